// What every program of the suite does as it starts, before it talks to any other program:
// the shared-memory objects that killed processes of the user left behind are removed, and
// what in the user's environment keeps the suite from working as it should is found, so that
// the program can tell the user (a damaged settings file is otherwise only noticed as settings
// that never stick, a private folder that cannot be used as a Solver that cannot be found).
//
//   for (const std::string& problem : BeginSuiteProgram())
//       std::fprintf(stderr, "Lumavex Solver warning: %s\n", problem.c_str());
#pragma once

#include <string>
#include <vector>

// The problems found, one message each (full sentences naming the file or folder and what is
// wrong with it); empty when all is well.
std::vector<std::string> BeginSuiteProgram();
