// PathLock: an exclusive flock on the lock file that is at a path, for lock files that their
// holder may delete.
//
// A lock file that is removed while others wait on it would split the waiters: those that
// opened the old file lock an orphan, later ones lock a new file. So after locking, the holder
// checks that the path still names the very file it locked, and starts over when it does not.
// A holder may then remove the file (Unlink) while it holds the lock, and waiters move on to
// the next file under that path.
#pragma once

#include "platform/scoped_fd.h"

#include <chrono>
#include <string>

namespace platform {

class PathLock {
public:
    PathLock() = default;
    ~PathLock() = default; // closing the descriptor releases the lock
    PathLock(PathLock&&) = default;
    PathLock& operator=(PathLock&&) = default;

    // Creates (mode 0600) and locks the file at `path`, waiting at most `timeout` (0: one
    // try). False, with errno set (EWOULDBLOCK after the time-out), when it is not held.
    bool Acquire(const std::string& path, std::chrono::milliseconds timeout);
    bool Held() const { return m_fd.Valid(); }

    // Removes the lock file while still holding it.
    void Unlink();
    void Release() { m_fd.Reset(); }

private:
    ScopedFd m_fd;
    std::string m_path;
};

} // namespace platform
