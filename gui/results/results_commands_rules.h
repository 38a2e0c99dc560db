// What the results commands of the Results tab decide and do on the disk, without the toolkit:
// where the selection goes when an item is removed, the copy of the open result's files to a
// folder ("Co&py to..."), the taking of a result's files into the results folder ("&Obtain
// from...") and the writing of a full text report. Every file they write is a whole-file write
// (platform/whole_file.h): a failed one leaves the old file, or none.
//
//   const SResultCopy copy = CopyResultFiles(folder, "R1", "/home/u/keep/R2.lvx");
//   if (copy.toItself) ... "Can't copy files to themselves!" ...
//   if (copy.announce) ... sync command 1 with copy.newName, and its item ...
#pragma once

#include "gui/results/results_tab_rules.h"

#include <cstdio>
#include <functional>
#include <string>

// The item that takes the selection when `item` is removed: its next sibling, else its previous
// one, else its parent (kNoTreeItem at the top level).
TreeHandle SelectionAfterRemoval(const IResultsTree& tree, TreeHandle item);

// The folder of a path (with its trailing '/'; empty for a bare name), its file name and that
// name without its last extension.
std::string FolderOfPath(const std::string& path);
std::string FileNameOfPath(const std::string& path);
std::string StemOfPath(const std::string& path);

// How a copy of the open result's files went.
struct SResultCopy {
    // The chosen path is the open result's own task file: nothing was copied.
    bool toItself = false;
    // The new name cannot name a result of the results folder: nothing was copied.
    bool refused = false;
    // Every copy made succeeded (and the stale side files were removed).
    bool ok = false;
    // The copy made a new result in the results folder: the other instances are to be told.
    bool announce = false;
    std::string newName;
};
// Copies the task file of result `name` of `resultsFolder` (ending with '/') to `chosenPath`,
// and each of its side files that exists to the chosen folder under the new name (the chosen
// file name without its extension); a side file the result lacks is deleted there, so that the
// copy carries no stale one. A copy into the results folder under a name IsValidResultName
// refuses copies nothing.
SResultCopy CopyResultFiles(const std::string& resultsFolder, const std::string& name,
                            const std::string& chosenPath);

struct SResultObtain {
    // The name cannot name a result: nothing was copied.
    bool refused = false;
    // The results folder already holds a task file of that name: nothing was copied.
    bool exists = false;
    // The task file arrived in the results folder (the result can be listed).
    bool arrived = false;
    // Every copy made succeeded.
    bool ok = false;
    std::string name;
};
// Takes the result of the chosen file (its name without extension) from the chosen file's
// folder into `resultsFolder`: its task file, then each side file of that name there.
SResultObtain ObtainResultFiles(const std::string& resultsFolder, const std::string& chosenPath);

// Writes a text report into `path` through `write` (false: the report failed); the file is
// replaced only when the whole report was written. False when it could not be.
bool WriteTextReportFile(const std::string& path, const std::function<bool(FILE*)>& write);
