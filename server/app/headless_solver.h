// The Solver without a window: the task server core driven by a loop of its own on the main
// thread, which also watches the termination signals and keeps the once-a-second tick of the
// window's timers.
//
// SIGTERM or SIGINT closes the Solver as its close dialog would with the choices it presets
// (automatic save, try to stop, delete all): queued tasks are removed and their clients told,
// running tasks are asked to stop and waited for, solved tasks of the interactive program are
// saved as task result files into the autosave folder. A second signal forces the close: it
// drops everything without waiting; one more ends the process at once.
#pragma once

#include "server/solver_settings.h"
#include "server/task_server.h"

#include <chrono>

namespace platform {
class TerminationSignals;
}

class CHeadlessSolver {
public:
    CHeadlessSolver(CTaskServer& server, SSolverSettings& settings);
    CHeadlessSolver(const CHeadlessSolver&) = delete;
    CHeadlessSolver& operator=(const CHeadlessSolver&) = delete;

    // Runs until the Solver has closed; the exit code. `signals` may be null (then only a
    // quit posted to the server ends the loop).
    int Run(platform::TerminationSignals* signals);

    // ---- the loop's events (public so that a test can drive them in-process)
    // A termination signal arrived.
    void OnTerminationSignal();
    // Once a second.
    void OnTick();
    // The close is complete: the loop ends.
    bool IsDone() const { return m_done; }

    static constexpr std::chrono::milliseconds kTickPeriod{1000};

private:
    void RunClose();
    void Finish();

    CTaskServer& m_server;
    SSolverSettings& m_settings;
    platform::TerminationSignals* m_signals = nullptr;
    int m_signalCount = 0;
    SCloseChoices m_closeChoices;
    bool m_waiting = false; // for the running tasks the close asked to stop
    bool m_done = false;
};
