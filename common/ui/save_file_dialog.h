// The save dialog of every interactive program, with the question the desktop's dialog cannot
// ask. The desktop asks before it replaces a file, but only for the name as typed; the
// programs add their file kind's ending to a name typed without one ("x" becomes "x.grt")
// after the dialog has closed, so the file that name then names is not covered. Here the
// question comes for that file too, worded as the desktop's own, and "No" opens the dialog
// again on the full name.
//
//   wxFileDialog dialog(parent, "Save As", folder, name, filter,
//                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
//   auto withEnding = [](const std::string& chosen, int) { return chosen + ".grt"; };
//   std::string path;
//   if (RunSaveFileDialog(dialog, withEnding, path))
//       write(path);
#pragma once

#include <functional>
#include <string>

class wxFileDialog;

// The path a chosen name becomes: the name with the ending the chosen filter (its index given)
// or the file kind adds, or the name itself.
using FSavePathOf = std::function<std::string(const std::string& chosen, int filterIndex)>;

// Shows `dialog` until the user gives a name that may be written: true with `path` set, false
// when the dialog was cancelled or gave no name. A name whose ending was added and that names
// an existing file is written only when the user agrees (the message reporter's box, the
// dialog's title as its caption).
bool RunSaveFileDialog(wxFileDialog& dialog, const FSavePathOf& pathOf, std::string& path);

// The desktop's question before a file is replaced: true for "Yes".
bool AskToReplaceFile(const std::string& path, const std::string& caption);
