// Starting the sibling programs (the Solver, Sulcarel, Indexelle) and opening help topics.
#pragma once

#include <string>

// Result of LaunchHelperProgram.
enum ELaunchResult {
    LaunchCancelled = 0, // the user cancelled the folder prompt
    LaunchStarted = 1,
    LaunchFailed = 2, // callers report it, delete the path value and call again
};

// Starts a sibling program whose place is path value `pathIndex` of the settings key.
//
// With `programFile`, the value is the program's folder and the program is that folder plus
// `programFile`; without it the value is the program's full path (the Solver's value 0, which
// the Solver writes itself). When the value is absent, the program (`programFile`, else
// `requiredFile`) is looked for beside the running program, as an install places it, and
// started from there when it is; else the user is asked for a folder that holds
// `requiredFile` (dialog title `browseTitle`, or "Choose folder"); a folder chosen for a
// `programFile` is stored after a successful start. The program must be an executable regular
// file; it is started with `arguments` split at blanks into separate arguments, never through
// a shell. Returns an ELaunchResult.
int LaunchHelperProgram(int pathIndex, const char* programFile, const char* arguments,
                        const char* requiredFile, const char* browseTitle);
// The same with the folder of the running program given (tests).
int LaunchHelperProgramBeside(const std::string& ownFolder, int pathIndex, const char* programFile,
                              const char* arguments, const char* requiredFile,
                              const char* browseTitle);

// Opens `topic` (a page of the help, optionally with "#anchor") in the desktop's viewer. The
// pages of the help named `helpName` lie in the folder "<helpName>/" of the help folder: path
// value 7 "Lumavex Help Path", or the program's data folder when it is absent. False when the
// page does not exist (the user is then told so, ReportHelpMissing) or no viewer could be
// started.
bool ShowHelpTopic(const char* topic, const char* helpName = "Lumavex Help");

// The help folder (with trailing '/'): path value 7, else the program's data folder.
std::string GetHelpFolder();
// The message for a help page that is not there (`page`: the file looked for), naming the
// README that comes with the programs; ReportHelpMissing shows it (caption "Help",
// information icon) through the program's message reporter.
std::string HelpMissingText(const std::string& page);
void ReportHelpMissing(const std::string& page);

// The page file and the URL handed to the viewer, for a help folder (with trailing '/').
bool ResolveHelpTopic(const std::string& helpFolder, const char* topic, const char* helpName,
                      std::string& url);
