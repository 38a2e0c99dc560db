// ScopedFd: sole owner of one file descriptor, closed when the owner goes.
#pragma once

#include <unistd.h>
#include <utility>

namespace platform {

class ScopedFd {
public:
    ScopedFd() = default;
    explicit ScopedFd(int fd) : m_fd(fd) {}
    ~ScopedFd() { Reset(); }
    ScopedFd(ScopedFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    ScopedFd& operator=(ScopedFd&& other) noexcept {
        // The source is emptied before Reset closes the descriptor held here, so at no point do
        // two owners hold the same one.
        if (this != &other)
            Reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // Gives up ownership without closing: the caller must close the result.
    int Release() { return std::exchange(m_fd, -1); }
    // fd must not be the descriptor already held, which would be closed and then kept.
    void Reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

} // namespace platform
