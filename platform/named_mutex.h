// NamedMutex: a mutex shared between processes by name.
//
// Each name is a lock file "<name>.lock" in the per-user runtime folder, locked with flock.
// The lock is released by the kernel when its holder dies, so the next waiter gets it (what
// Windows calls an abandoned mutex counts as acquired). Like a Windows mutex it is recursive
// for the thread that holds it: the thread must unlock as often as it locked. Threads of one
// process that share one NamedMutex object are serialised by an in-process mutex in front of
// the file lock, because flock alone would let them all in through the same open file.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/file_lock.h"

namespace platform {

class NamedMutex {
public:
    static constexpr uint32_t kInfinite = FileLock::kInfinite;

    NamedMutex() = default;
    // Creates or opens the mutex `name`; test IsOpen() for the outcome.
    explicit NamedMutex(const std::string& name) { Open(name); }
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Creates or opens the lock file of `name`. False when the runtime folder is unusable or
    // the name is empty. Must not be called while the mutex is held.
    bool Open(const std::string& name);
    bool IsOpen() const { return m_file.IsOpen(); }

    // Waits at most timeoutMs milliseconds (kInfinite: without limit); true when the calling
    // thread holds the mutex. A thread that already holds it gets it again at once.
    bool Lock(uint32_t timeoutMs = kInfinite);
    // Releases one level of the calling thread's hold; does nothing for a thread that does not
    // hold the mutex.
    void Unlock();

    // The lock file behind a name (empty when the runtime folder is unusable). Characters that
    // cannot appear in a file name ('/' and NUL) are replaced by '_'.
    static std::string LockFilePath(const std::string& name);

private:
    // The threads' side: the owner and its depth under a plain mutex, waited for through a
    // condition (a timed wait the thread sanitizer follows, which it does not for the timed
    // lock of a recursive mutex).
    std::mutex m_lock;
    std::condition_variable m_released;
    std::thread::id m_owner; // set while a thread holds the mutex or waits for the file
    int m_depth = 0;         // 0 while the owner waits for the file
    FileLock m_file;
};

// Holds a NamedMutex for a scope.
class NamedMutexLock {
public:
    NamedMutexLock(NamedMutex& mutex, uint32_t timeoutMs = NamedMutex::kInfinite)
        : m_mutex(mutex), m_owns(mutex.Lock(timeoutMs)) {}
    ~NamedMutexLock() {
        if (m_owns)
            m_mutex.Unlock();
    }
    NamedMutexLock(const NamedMutexLock&) = delete;
    NamedMutexLock& operator=(const NamedMutexLock&) = delete;
    bool OwnsLock() const { return m_owns; }

private:
    NamedMutex& m_mutex;
    bool m_owns;
};

} // namespace platform
