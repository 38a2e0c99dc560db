// The Solver program's main flow: the start-up, then the window when a display is there, or
// the same server without a window when there is none.
#pragma once

// True when the environment names a display (DISPLAY or WAYLAND_DISPLAY not empty).
bool HasDisplay();

class CSolverStartup;

// Runs the Solver with its window; sets *noDisplay (having made nothing) when the display
// cannot be opened.
using SolverWindowRunner = int (*)(CSolverStartup& startup, int argc, const char* const* argv,
                                   bool* noDisplay);

// Runs the whole program; the exit code (0 also for a second instance that handed over to
// the running Solver, 1 when the start failed). With a display and a `window` runner (the
// program built with its window) the window runs, otherwise the server runs without one.
int SolverMain(int argc, const char* const* argv, SolverWindowRunner window = nullptr);
