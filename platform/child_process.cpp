#include "platform/child_process.h"

#include "platform/address_sanitizer.h"
#include "platform/scoped_fd.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef LVX_UNDER_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The child's half: quiet crash signals, no descriptor but the pipe, the work, _exit.
[[noreturn]] void RunChild(int fd, const std::function<int(int)>& work) {
    // A crash of the work ends the child by its signal: no handler of the program (its crash
    // report, a fuzzer's or sanitizer's report of the parent's input) runs for it.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE}) {
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        sigaction(sig, &dfl, nullptr);
    }
    sigset_t all;
    sigemptyset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
#ifdef LVX_UNDER_ADDRESS_SANITIZER
    // A sanitizer's finding in the child is reported (on stderr) and ends the child; the
    // death callback a fuzzer installed for its own inputs must not run here.
    __sanitizer_set_death_callback(nullptr);
#endif
    // Keep the pipe as descriptor 3 and nothing above it: no socket, lock or mapping of the
    // program lives on in the child.
    if (fd != 3) {
        if (::dup2(fd, 3) < 0)
            ::_exit(126);
        fd = 3;
    }
    ::close_range(4, ~0u, 0);
    int code = 125;
    try {
        code = work(fd);
    } catch (...) {
        code = 125;
    }
    ::_exit(code & 0xff);
}

void KillAndReap(pid_t pid) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool WriteAllToFd(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string ChildResult::Describe() const {
    switch (end) {
    case End::Exited:
        return "exited with code " + std::to_string(code);
    case End::Signalled: {
        const char* name = ::strsignal(code);
        return "ended by signal " + std::to_string(code) +
               (name ? std::string(" (") + name + ")" : "");
    }
    case End::TimedOut:
        return "took too long and was stopped";
    case End::OutputTooLong:
        return "gave more output than expected and was stopped";
    case End::NotStarted:
        return std::string("could not be started: ") + std::strerror(code);
    }
    return std::string();
}

ChildResult RunInChildProcess(const std::function<int(int fd)>& work,
                              std::chrono::milliseconds limit, size_t maxOutput) {
    ChildResult result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.code = errno;
        return result;
    }
    ScopedFd readEnd(fds[0]);
    ScopedFd writeEnd(fds[1]);
    const pid_t pid = ::fork();
    if (pid < 0) {
        result.code = errno;
        return result;
    }
    if (pid == 0)
        RunChild(writeEnd.Get(), work);
    writeEnd.Reset();

    const Clock::time_point deadline = Clock::now() + limit;
    uint8_t buffer[65536];
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            KillAndReap(pid);
            result.end = ChildResult::End::TimedOut;
            return result;
        }
        // Rounded up: a wait cut to whole milliseconds would end the limit up to one early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        pollfd p{readEnd.Get(), POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR) {
            result.code = errno;
            KillAndReap(pid);
            return result;
        }
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(readEnd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // the child closed its end: it is ending
        if (result.output.size() + static_cast<size_t>(n) > maxOutput) {
            KillAndReap(pid);
            result.end = ChildResult::End::OutputTooLong;
            return result;
        }
        result.output.insert(result.output.end(), buffer, buffer + n);
    }
    // The pipe closes as the child ends; a child that closed it early still has the rest of
    // the time to end.
    int status = 0;
    for (;;) {
        const pid_t waited = ::waitpid(pid, &status, WNOHANG);
        if (waited == pid)
            break;
        if (waited < 0 && errno != EINTR) {
            result.code = errno;
            return result;
        }
        if (Clock::now() >= deadline) {
            KillAndReap(pid);
            result.end = ChildResult::End::TimedOut;
            result.output.clear();
            return result;
        }
        ::usleep(500);
    }
    if (WIFSIGNALED(status)) {
        result.end = ChildResult::End::Signalled;
        result.code = WTERMSIG(status);
    } else {
        result.end = ChildResult::End::Exited;
        result.code = WEXITSTATUS(status);
    }
    return result;
}

} // namespace platform
