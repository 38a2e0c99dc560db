#include "server/app/headless_solver.h"

#include "common/log_session.h"
#include "platform/message_queue.h"
#include "platform/termination_signals.h"
#include "server/task_server.h"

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
                OnTerminationSignal();
            }
        }
        if (queue->DispatchPending(&code)) {
            Finish(); // a quit posted to the server ends the Solver as a close does
            break;
        }
        if (Clock::now() >= nextTick) {
            OnTick();
            nextTick = Clock::now() + kTickPeriod;
        }
    }
    return code;
}

void CHeadlessSolver::OnTerminationSignal() {
    ++m_signalCount;
    LVX_LOG_MESSAGE(kLog, "Termination signal " << m_signalCount << " received");
    if (m_signalCount >= 2 && m_signals != nullptr)
        m_signals->RestoreDefaultActions();
    Finish();
}

void CHeadlessSolver::OnTick() {}

void CHeadlessSolver::Finish() {
    if (m_done)
        return;
    SaveSolverSettingsOnClose(m_settings);
    m_done = true;
}
