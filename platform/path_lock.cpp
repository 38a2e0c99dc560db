#include "platform/path_lock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

bool PathLock::Acquire(const std::string& path, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    m_fd.Reset();
    const auto deadline = Clock::now() + timeout;
    auto pause = std::chrono::microseconds(100);
    for (;;) {
        ScopedFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd.Valid())
            return false;
        // flock has no timed form: try, then sleep a little, a few milliseconds at most so
        // that the short holds of other processes leave gaps to come in.
        for (;;) {
            if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
                break;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return false;
            const auto now = Clock::now();
            if (now >= deadline) {
                errno = EWOULDBLOCK;
                return false;
            }
            std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
            pause = std::min(pause * 2, std::chrono::microseconds(2000));
        }
        struct stat held {
        }, named{};
        if (::fstat(fd.Get(), &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = std::move(fd);
            m_path = path;
            return true;
        }
        // The holder before us removed the file: lock the one that is there now.
    }
}

void PathLock::Unlink() {
    if (m_fd.Valid())
        ::unlink(m_path.c_str());
}

} // namespace platform
