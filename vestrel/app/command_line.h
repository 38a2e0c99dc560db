// Vestrel's command line and the names of its files.
//
//   vestrel [-f] [-r] [-q] -(s|c) [-l:<log file name>] <input file> [<output file>]
//   vestrel -run
//
// A bare file name (no folder) with an extension names a file of the examples folder, whose
// results go beside it as "<name>_results.<ext>"; a name with a folder ("./in.xml",
// "/data/in.xml") is used as given and its results go beside it. A second file name is the
// output file.
#pragma once

#include <string>

enum EOutputNameMode { OUTPUT_NAME_RENAME = 0, OUTPUT_NAME_FORCE = 1, OUTPUT_NAME_DEFAULT = 2 };

// Fills the options and the file names of the common data; false when the program is to end
// (the exit code of the common data then tells a refusal from a help request).
bool ParseVestrelCommandLine(int argc, const char* const* argv);
void PrintVestrelUsage();
// "<local data>/BrenvikInc/Lumavex/VestrelExamples/"; neither created nor tested.
std::string GetExamplesFolder();
// The input and output file names made from one file name (rules above).
void NameVestrelFiles(const std::string& name, std::string& inputFileName,
                      std::string& outputFileName);
// The name under which the output is written: the name itself when it may be used in the
// mode, else the first free "<base> (k)<ext>", k = 1, 2, ... A candidate for which `keep` is
// true is never replaced, whatever the mode.
std::string MakeOutputFileName(const std::string& name, int mode,
                               bool (*keep)(const std::string&) = nullptr);
// True when the file is a result file of a solve: a "Solved_task" document with its Steps. A
// check writes no results and must not replace one.
bool IsSolveResultFile(const std::string& name);
// Whether the output file can be made: the name is not empty, names no folder and is one the
// system takes (a name of at most its longest, a path below its limit), its folder exists and a
// file can be created in it. False with the reason ("the folder ... does not exist", "it names
// a folder", the system's error) in *reason.
bool CanWriteOutputFile(const std::string& name, std::string* reason);
// The name as a full path from the root, the current folder in front of a relative one (the
// file need not exist): the form in which file errors name the file they tried.
std::string FullFileName(const std::string& name);
// Makes the file writable for its owner (Windows' read-only attribute), keeping the other
// mode bits; nothing when it does not exist.
void ClearReadOnly(const std::string& name);
