// Quenchet: asks the running Solver to stop every console task of the name given on the
// command line. It sends one STOP_TASK_BY_NAME request and ends; the Solver answers nothing.
//
// Exit codes: 0 the request was delivered, 2 a refused command line, 3 no Solver of this
// build (or it went away before taking the request).
#pragma once

int QuenchetMain(int argc, const char* const* argv);
