#include "platform/termination_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// The write end the handler uses; -1 while no object is installed. Read in signal context, so
// a lock-free atomic.
std::atomic<int> g_writeFd{-1};
struct sigaction g_oldTerm {};
struct sigaction g_oldInt {};

extern "C" void OnTerminationSignal(int signal) {
    const int savedErrno = errno;
    const int fd = g_writeFd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        // A full pipe drops the byte: enough signals are waiting to be taken already.
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    ScopedFd read(fds[0]);
    ScopedFd write(fds[1]);
    int expected = -1;
    if (!g_writeFd.compare_exchange_strong(expected, write.Get()))
        return; // another object is installed
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls restart: the loop learns of the signal through the pipe.
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, &g_oldTerm) != 0) {
        g_writeFd = -1;
        return;
    }
    if (::sigaction(SIGINT, &action, &g_oldInt) != 0) {
        ::sigaction(SIGTERM, &g_oldTerm, nullptr);
        g_writeFd = -1;
        return;
    }
    m_installed = true;
    m_read = std::move(read);
    m_write = std::move(write);
}

TerminationSignals::~TerminationSignals() {
    if (!m_installed)
        return;
    ::sigaction(SIGTERM, &g_oldTerm, nullptr);
    ::sigaction(SIGINT, &g_oldInt, nullptr);
    g_writeFd = -1;
}

std::vector<int> TerminationSignals::Take() {
    std::vector<int> signals;
    if (!m_read.Valid())
        return signals;
    unsigned char buffer[64];
    for (;;) {
        const ssize_t n = ::read(m_read.Get(), buffer, sizeof buffer);
        if (n > 0) {
            signals.insert(signals.end(), buffer, buffer + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // empty (EAGAIN) or closed
    }
    return signals;
}

void TerminationSignals::RestoreDefaultActions() {
    if (!m_installed)
        return;
    // A handler that was there before (the crash report's cleanup, which then ends the
    // process by the signal) comes back; otherwise, and for an ignored signal, the default.
    for (auto [signal, old] : {std::pair{SIGTERM, &g_oldTerm}, std::pair{SIGINT, &g_oldInt}}) {
        const bool handler = (old->sa_flags & SA_SIGINFO) != 0 ||
                             (old->sa_handler != SIG_DFL && old->sa_handler != SIG_IGN);
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, handler ? old : &action, nullptr);
    }
}

} // namespace platform
