// How a client finds the running Solver: its endpoint by the window title, accepted only when
// the version mapping it publishes holds this build's text (solver_identity.h).
#pragma once

#include <cstdint>

// True when a Solver runs and publishes this build's text, its zero included, in its version
// mapping. solverWindow receives the endpoint found by the title (0 when there is none),
// whatever its build.
bool FindSolver(uint64_t& solverWindow);
