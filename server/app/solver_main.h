// The Solver program's main flow: the start-up, then the window when a display is there, or
// the same server without a window when there is none.
#pragma once

// True when the environment names a display (DISPLAY or WAYLAND_DISPLAY not empty).
bool HasDisplay();

class CSolverStartup;

#include <string>

// What the program built with its window adds.
struct SSolverWindowHooks {
    // Runs the Solver with its window; sets *noDisplay (having made nothing) when the display
    // cannot be opened.
    int (*run)(CSolverStartup& startup, int argc, const char* const* argv,
               bool* noDisplay) = nullptr;
    // Shows a failed start in a message box; false when there is no display to show it on.
    bool (*showStartError)(const std::string& text) = nullptr;
};

// Runs the whole program; the exit code (0 also for a second instance that handed over to
// the running Solver, 1 when the start failed). With a display and the window's hooks (the
// program built with its window) the window runs, otherwise the server runs without one.
int SolverMain(int argc, const char* const* argv, const SSolverWindowHooks& window = {});
