#include "server/app/headless_solver.h"

#include "common/log_session.h"
#include "platform/message_queue.h"
#include "platform/termination_signals.h"
#include "server/app/close_saving.h"
#include "server/task_server.h"

#include <cstdio>
#include <poll.h>

namespace {
constexpr const char* kLog = "Solver";
}

CHeadlessSolver::CHeadlessSolver(CTaskServer& server, SSolverSettings& settings)
    : m_server(server), m_settings(settings) {}

int CHeadlessSolver::Run(platform::TerminationSignals* signals) {
    m_signals = signals;
    auto queue = platform::MessageQueue::ForThisThread();
    using Clock = std::chrono::steady_clock;
    Clock::time_point nextTick = Clock::now() + kTickPeriod;
    int code = 0;
    while (!m_done) {
        pollfd fds[2] = {{queue->WaitFd(), POLLIN, 0}, {-1, POLLIN, 0}};
        nfds_t count = 1;
        if (signals != nullptr && signals->Valid()) {
            fds[1].fd = signals->Fd();
            count = 2;
        }
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - Clock::now());
        ::poll(fds, count, static_cast<int>(std::max<int64_t>(0, wait.count())));
        if (count == 2 && (fds[1].revents & POLLIN) != 0) {
            for ([[maybe_unused]] int s : signals->Take()) {
                if (!m_done)
                    OnTerminationSignal();
            }
        }
        if (!m_done && queue->DispatchPending(&code)) {
            Finish(); // a quit posted to the server ends the Solver as a close does
            break;
        }
        if (!m_done && Clock::now() >= nextTick) {
            OnTick();
            nextTick = Clock::now() + kTickPeriod;
        }
    }
    return code;
}

void CHeadlessSolver::OnTerminationSignal() {
    if (m_done)
        return;
    ++m_signalCount;
    LVX_LOG_MESSAGE(kLog, "Termination signal " << m_signalCount << " received");
    if (m_signalCount == 1) {
        m_closeChoices = PresetCloseChoices();
        RunClose();
        return;
    }
    // Asked again while it waits for running tasks: the forced close drops everything (the
    // clients of running tasks get a stopped answer) and ends without waiting. Should even
    // that not end the process, one more signal does at once.
    if (m_signals != nullptr)
        m_signals->RestoreDefaultActions();
    m_closeChoices = SCloseChoices{};
    m_server.CloseTasks(m_closeChoices, nullptr);
    Finish();
}

void CHeadlessSolver::OnTick() {
    // The progress of running tasks: the status records their clients show.
    m_server.OnProgressTick();
    if (m_waiting && m_server.GetBusySlotCount() == 0)
        RunClose(); // the tasks asked to stop have ended: the close runs again
}

void CHeadlessSolver::RunClose() {
    const TaskSaver saver = [](CTask& task, ESolvedTasksChoice) {
        std::string failure;
        if (!AutosaveSolvedTask(task, &failure))
            std::fprintf(stderr, "Lumavex Solver error: %s\n", failure.c_str());
    };
    m_waiting = m_server.CloseTasks(m_closeChoices, saver);
    if (m_waiting) {
        LVX_LOG_MESSAGE(kLog, "Closing waits for the running tasks");
        return;
    }
    Finish();
}

void CHeadlessSolver::Finish() {
    if (m_done)
        return;
    m_settings.sendStatus = m_server.IsStatusSending();
    SaveSolverSettingsOnClose(m_settings);
    m_done = true;
}
