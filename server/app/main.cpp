// The Solver: the task server of the suite. It accepts grating problems from Lumavex, Vestrel
// and Quenchet, checks and solves them in its thread slots and hands the results back. The
// program's parts live in server/app/, the server core in server/.
#include "common/log_session.h"
#include "common/unhandled_exception_filter.h"
#include "server/app/solver_main.h"

namespace {
// Made before main and gone after it, in this order: the crash report first, so that the
// start of everything else is covered.
CUnhandledExceptionFilter g_crashReport("Lumavex Solver Crash Report");
CLogSession g_log("Solver");
} // namespace

int main(int argc, char** argv) {
    return SolverMain(argc, argv);
}
