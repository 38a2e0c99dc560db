#include "platform/file_lock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace platform {

FileLock::~FileLock() {
    Close();
}

bool FileLock::Open(const std::string& path) {
    Close();
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    return m_fd >= 0;
}

void FileLock::Close() {
    if (m_fd >= 0) {
        Unlock();
        ::close(m_fd);
        m_fd = -1;
    }
}

bool FileLock::Lock(uint32_t timeoutMs, bool shared) {
    if (m_fd < 0)
        return false;
    if (m_locked)
        return true;
    const int op = shared ? LOCK_SH : LOCK_EX;
    if (timeoutMs == kInfinite) {
        // A blocking wait queues us in the kernel, which hands the lock over fairly.
        for (;;) {
            if (::flock(m_fd, op) == 0)
                return m_locked = true;
            if (errno != EINTR)
                return false;
        }
    }
    // flock has no timed form: poll with a short back-off. The sleeps stay at a few
    // milliseconds so that a waiter finds the gaps between another writer's short holds.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(m_fd, op | LOCK_NB) == 0)
            return m_locked = true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        const auto now = Clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::microseconds(2000));
    }
}

void FileLock::Unlock() {
    if (m_fd >= 0 && m_locked) {
        ::flock(m_fd, LOCK_UN);
        m_locked = false;
    }
}

} // namespace platform
