#include "server/app/solver_main.h"

#include "common/log_session.h"
#include "common/program_start.h"
#include "platform/termination_signals.h"
#include "server/app/headless_solver.h"
#include "server/app/solver_startup.h"
#include "server/solver_computation.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

constexpr const char* kLog = "Solver";

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

void ReportStartError(const std::string& text) {
    std::fprintf(stderr, "Lumavex Solver error: %s\n", text.c_str());
    LVX_LOG_MESSAGE(kLog, "Start failed: " << text);
}

int RunHeadless(CSolverStartup& startup) {
    // Before any thread of the server exists, so that every signal finds the pipe.
    platform::TerminationSignals signals;
    std::unique_ptr<CTaskServer> server;
    try {
        server = startup.CreateServer(SolverComputationFactory());
    } catch (const std::exception& e) {
        ReportStartError(std::string("Cannot create the task server: ") + e.what());
        return 1;
    }
    LVX_LOG_MESSAGE(kLog, "Solver runs without a window");
    CHeadlessSolver solver(*server, startup.Settings());
    return solver.Run(&signals);
}

} // namespace

bool HasDisplay() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

int SolverMain(int argc, const char* const* argv, const SSolverWindowHooks& window) {
    for (const std::string& problem : BeginSuiteProgram()) {
        std::fprintf(stderr, "Lumavex Solver warning: %s\n", problem.c_str());
        LVX_LOG_MESSAGE(kLog, "Start: " << problem);
    }
    CSolverStartup startup;
    switch (startup.Begin(argc, argv)) {
    case EStartup::SecondInstance:
        return 0;
    case EStartup::Failed:
        if (window.showStartError == nullptr || !HasDisplay() ||
            !window.showStartError(startup.GetFailureText()))
            ReportStartError(startup.GetFailureText());
        return 1;
    case EStartup::Run:
        break;
    }
    if (window.run != nullptr && HasDisplay()) {
        bool noDisplay = false;
        const int code = window.run(startup, argc, argv, &noDisplay);
        if (!noDisplay)
            return code;
        // A display is named but cannot be opened: the Solver serves without a window.
        std::fprintf(stderr, "Lumavex Solver: the display cannot be opened; running without "
                             "a window\n");
    }
    return RunHeadless(startup);
}
