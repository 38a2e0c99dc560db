// A /dev/shm of the test's own: a small tmpfs mounted over /dev/shm in a mount namespace that
// only this process and the children it starts see, so that a test can fill the system's
// shared memory as any local user could, without touching the machine's.
//
// Call EnterPrivateSharedMemory from main before any thread starts (a user namespace can only
// be entered by a single-threaded process):
//
//   int main(int argc, char** argv) {
//       lvxtest::PrivateSharedMemory() = lvxtest::EnterPrivateSharedMemory(256 * 1024);
//       ::testing::InitGoogleTest(&argc, argv);
//       return RUN_ALL_TESTS();
//   }
//
// and in each test: if (!lvxtest::PrivateSharedMemory().empty()) GTEST_SKIP() << ...;
// Root enters a mount namespace alone; another user a user namespace as well, mapped to its
// own uid, which gives it the right to mount there (and nowhere else).
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace lvxtest {

inline constexpr const char* kSharedMemoryFolder = "/dev/shm";

// Empty when the private /dev/shm is in place, else why the tests cannot run.
inline std::string& PrivateSharedMemory() {
    static std::string why = "EnterPrivateSharedMemory was not called";
    return why;
}

namespace detail {

inline bool WriteText(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

inline std::string Failure(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

} // namespace detail

// Mounts a tmpfs of `bytes` over /dev/shm for this process and its children; empty on success,
// else the reason (the process then sees the system's /dev/shm as before).
inline std::string EnterPrivateSharedMemory(size_t bytes) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0 || ::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return detail::Failure("no private mount namespace (unshare)");
        // The process keeps its own ids inside; groups cannot be changed there.
        if (!detail::WriteText("/proc/self/setgroups", "deny") ||
            !detail::WriteText("/proc/self/uid_map",
                               std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !detail::WriteText("/proc/self/gid_map",
                               std::to_string(gid) + " " + std::to_string(gid) + " 1"))
            return detail::Failure("no id map in the user namespace");
    }
    // Nothing mounted here may reach the system's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return detail::Failure("the mounts cannot be made private");
    const std::string options = "size=" + std::to_string(bytes) + ",mode=1777";
    if (::mount("tmpfs", kSharedMemoryFolder, "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        return detail::Failure("no tmpfs over /dev/shm");
    return std::string();
}

// The bytes the private /dev/shm can still give.
inline size_t SharedMemoryLeft() {
    struct statvfs st {};
    if (::statvfs(kSharedMemoryFolder, &st) != 0)
        return 0;
    return static_cast<size_t>(st.f_bavail) * st.f_frsize;
}

// What another user does with one dd: a file in /dev/shm that takes every page left (all but
// `spare` bytes), removed again when the object goes.
class CSharedMemoryFiller {
public:
    explicit CSharedMemoryFiller(size_t spare = 0) {
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        const size_t left = SharedMemoryLeft();
        const size_t take = left > spare ? left - spare : 0;
        // Written, not reserved: the pages are taken as a plain dd takes them.
        std::vector<char> block(64 * 1024, 'x');
        size_t written = 0;
        while (written < take) {
            const size_t n = std::min(block.size(), take - written);
            const ssize_t w = ::write(m_fd, block.data(), n);
            if (w <= 0)
                break;
            written += static_cast<size_t>(w);
        }
    }
    ~CSharedMemoryFiller() { Release(); }
    CSharedMemoryFiller(const CSharedMemoryFiller&) = delete;
    CSharedMemoryFiller& operator=(const CSharedMemoryFiller&) = delete;

    bool Made() const { return m_fd >= 0; }
    // Frees the pages: the shared memory is usable again.
    void Release() {
        if (m_fd < 0)
            return;
        ::close(m_fd);
        ::unlink(m_path.c_str());
        m_fd = -1;
    }

private:
    std::string m_path = std::string(kSharedMemoryFolder) + "/filler-" + std::to_string(::getpid());
    int m_fd = -1;
};

} // namespace lvxtest
