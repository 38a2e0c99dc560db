// FileLock: an advisory whole-file lock (flock) on a lock file, with a time-out.
//
// flock locks belong to an open file description, so every FileLock opens its own
// description: two FileLock objects exclude each other even inside one process. The kernel
// drops the lock when its holder dies, so a crashed holder never blocks the others for good.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class FileLock {
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens (creating with mode 0600) the lock file; false when it cannot be opened.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_fd >= 0; }
    void Close();

    // Takes the lock exclusively (or shared), waiting at most timeoutMs milliseconds
    // (kInfinite: without limit). True when the lock is held.
    bool Lock(uint32_t timeoutMs, bool shared = false);
    void Unlock();
    bool IsLocked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

} // namespace platform
