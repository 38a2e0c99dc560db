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
    if (timeoutMs == kInfinite) {
        m_threads.lock();
    } else if (!m_threads.try_lock_until(start + std::chrono::milliseconds(timeoutMs))) {
        return false;
    }
    if (m_depth == 0) {
        uint32_t left = kInfinite;
        if (timeoutMs != kInfinite) {
            const auto spent =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            left = spent >= timeoutMs ? 0u : timeoutMs - static_cast<uint32_t>(spent);
        }
        if (!m_file.Lock(left)) {
            m_threads.unlock();
            return false;
        }
        m_owner.store(std::this_thread::get_id());
    }
    ++m_depth;
    return true;
}

void NamedMutex::Unlock() {
    if (m_owner.load() != std::this_thread::get_id() || m_depth == 0)
        return;
    if (--m_depth == 0) {
        m_owner.store(std::thread::id());
        m_file.Unlock();
    }
    m_threads.unlock();
}

} // namespace platform
