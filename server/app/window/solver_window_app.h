// The Solver with its window: the wx application around the task server core.
#pragma once

#include <string>

class CSolverStartup;

// Runs the Solver's window until it closes; the exit code. *noDisplay is set (and nothing is
// made) when the toolkit cannot open the display, so that the caller can run without a window.
int RunSolverWindow(CSolverStartup& startup, int argc, const char* const* argv, bool* noDisplay);

// A failed start in a message box captioned "Lumavex Solver error"; false when the display
// cannot be opened.
bool ShowSolverStartError(const std::string& text);
