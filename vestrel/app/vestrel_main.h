// Vestrel's main flow: command line, banner, then either starting the Solver ("-run") or
// reading the input, the conversation with the Solver and writing the result file.
#pragma once

// Runs the whole program; returns the exit code (see EVestrelExitCode).
int VestrelMain(int argc, const char* const* argv);
// "-run": starts the Solver program recorded as "Lumavex Solver Path" with "/minimize".
void StartSolver();
// The banner framed by two lines of "=" two characters longer than the text.
void PrintBanner(const char* text, bool throughVestrelPrint);
