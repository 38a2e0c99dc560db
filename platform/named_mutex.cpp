/*
 * Takes a lock in two stages: first a turn among the threads sharing the object, kept in m_owner
 * and m_depth, then the file lock that keeps other processes out. Lock claims the turn before
 * waiting for the file, and Unlock gives up the file before the turn. Open must have succeeded
 * first, since Lock refuses without an open file.
 */
#include "platform/named_mutex.h"

#include <chrono>

#include "platform/runtime_dir.h"

namespace platform {

NamedMutex::~NamedMutex() {
    // A holder that forgets to unlock still leaves a released file: closing drops the flock.
    m_file.Close();
}

std::string NamedMutex::LockFilePath(const std::string& name) {
    if (name.empty())
        return std::string();
    const std::string folder = RuntimeDir();
    if (folder.empty())
        return std::string();
    std::string file = name;
    // Names that differ only in these characters share one lock: "a/b" and "a_b" both give
    // a_b.lock.
    for (char& c : file) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    return folder + "/" + file + ".lock";
}

bool NamedMutex::Open(const std::string& name) {
    const std::string path = LockFilePath(name);
    if (path.empty())
        return false;
    return m_file.Open(path);
}

bool NamedMutex::Lock(uint32_t timeoutMs) {
    if (!m_file.IsOpen())
        return false;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_owner == me && m_depth > 0) {
        ++m_depth;
        return true;
    }
    const auto free = [this] { return m_owner == std::thread::id(); };
    if (timeoutMs == kInfinite)
        m_released.wait(guard, free);
    else if (!m_released.wait_until(guard, start + std::chrono::milliseconds(timeoutMs), free))
        return false;
    // The thread's turn; the file lock is waited for without holding the others up in m_lock.
    m_owner = me;
    guard.unlock();
    uint32_t left = kInfinite;
    if (timeoutMs != kInfinite) {
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        // With timeoutMs 500 and 200 ms spent on the turn, 300 remain for the file; once 500 or
        // more are spent, left is 0 instead of wrapping round.
        left = spent >= timeoutMs ? 0u : timeoutMs - static_cast<uint32_t>(spent);
    }
    const bool locked = m_file.Lock(left);
    guard.lock();
    if (!locked) {
        // The turn was claimed before the file, so a failure must hand it back or the other
        // threads would wait on.
        m_owner = std::thread::id();
        guard.unlock();
        m_released.notify_one();
        return false;
    }
    m_depth = 1;
    return true;
}

void NamedMutex::Unlock() {
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_owner != std::this_thread::get_id() || m_depth == 0)
        return;
    if (--m_depth > 0)
        return;
    m_file.Unlock();
    m_owner = std::thread::id();
    guard.unlock();
    m_released.notify_one();
}

} // namespace platform
