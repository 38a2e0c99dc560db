// The Solver program's main flow: the start-up, then the window when a display is there, or
// the same server without a window when there is none.
#pragma once

// True when the environment names a display (DISPLAY or WAYLAND_DISPLAY not empty).
bool HasDisplay();

// Runs the whole program; the exit code (0 also for a second instance that handed over to
// the running Solver, 1 when the start failed).
int SolverMain(int argc, const char* const* argv);
