// Starting other programs: posix_spawn with an argument vector, never through a shell, so no
// character of a path or an argument can change what is run.
#pragma once

#include <string>
#include <vector>

namespace platform {

// True when `path` names a regular file (after following links) that the user may execute.
bool IsExecutableFile(const std::string& path);

// Starts `program` (a path; no search along PATH) with argv = {program, arguments...} and the
// caller's environment. Detached: a background thread reaps the child when it ends, so no
// zombie is left behind; *pid (when given) is informative only. Not detached: the caller
// must collect the child with WaitProgram. False, with errno-style `error` when given, when the
// system refuses the start (missing file, no permission, not an executable format).
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  bool detached, int* pid = nullptr, int* error = nullptr);

// As StartProgram, but `program` is looked up along PATH when it contains no '/'.
bool StartProgramFromPath(const std::string& program, const std::vector<std::string>& arguments,
                          bool detached, int* pid = nullptr, int* error = nullptr);

// True when no live process has this id any more: none has it, or the one that had it has
// ended and waits only to be collected by its parent (a zombie, which still answers kill 0).
bool HasProcessEnded(int pid);

// Waits for a child started without detaching. exitCode: the exit status, or 128 + the
// signal that ended it. False when pid is not a child of ours.
bool WaitProgram(int pid, int* exitCode);

} // namespace platform
