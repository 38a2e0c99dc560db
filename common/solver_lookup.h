// How a client finds the running Solver: its endpoint by the window title, accepted only when
// the version mapping it publishes holds this build's text (solver_identity.h); and whether the
// Solver it talks to is still there.
#pragma once

#include <cstdint>

// True when a Solver runs and publishes this build's text, its zero included, in its version
// mapping. solverWindow receives the endpoint found by the title (0 when there is none),
// whatever its build.
bool FindSolver(uint64_t& solverWindow);

// False when the Solver's process has ended or its endpoint is gone. A client asks it while it
// waits for a reply: a long solve may send nothing for hours, so silence alone says nothing,
// but a Solver that is gone will never answer.
bool IsSolverAlive(uint64_t solverWindow);
