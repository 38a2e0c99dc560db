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

// Feeding off, the start of "stop", is switched on only from the Solver's window: without one
// the Solver would accept tasks that never run, and its clients would wait for ever.
constexpr const char* kStopNeedsWindow =
    "\"/stop\" starts the Solver with feeding off, and only the Solver's window can switch "
    "feeding on; without a display the tasks would wait for ever. Start it without \"/stop\".";

int RunHeadless(CSolverStartup& startup) {
    if (!startup.GetCommandLine().run) {
        ReportStartError(kStopNeedsWindow);
        return 1;
    }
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
    // Refused before the instance token is taken: a start that hands over to this process
    // must find a Solver that stays.
    CCommandLine commandLine;
    commandLine.Parse(argc, argv);
    if (!commandLine.run && (window.run == nullptr || !HasDisplay())) {
        ReportStartError(kStopNeedsWindow);
        return 1;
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
