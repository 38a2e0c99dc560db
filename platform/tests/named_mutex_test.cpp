// Cross-process and cross-thread exclusion of the named mutex, and the safety checks of the
// runtime folder it lives in.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/named_mutex.h"
#include "platform/runtime_dir.h"
#include "platform/tests/other_user.h"
#include "platform/tests/temp_folder.h"

namespace {

// Runs `body` in a forked child and returns its exit code (or 128 + signal).
template <class F> int RunInChild(F body) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 1;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string UniqueName(const char* stem) {
    return std::string(stem) + " " + std::to_string(getpid());
}

} // namespace

TEST(RuntimeDir, IsPrivateFolderUnderXdgRuntimeDir) {
    const std::string dir = platform::RuntimeDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir, std::string(std::getenv("XDG_RUNTIME_DIR")) + "/lumavex");
    struct stat st {};
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(RuntimeDir, WidenedModeIsNarrowedAgain) {
    lvxtest::TempFolder tmp;
    lvxtest::ScopedEnv env("XDG_RUNTIME_DIR", tmp.Path());
    ASSERT_EQ(mkdir((tmp.Path() + "/lumavex").c_str(), 0777), 0);
    chmod((tmp.Path() + "/lumavex").c_str(), 0777);
    ASSERT_EQ(platform::RuntimeDir(), tmp.Path() + "/lumavex");
    struct stat st {};
    ASSERT_EQ(stat((tmp.Path() + "/lumavex").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(RuntimeDir, SymbolicLinkIsRefused) {
    lvxtest::TempFolder tmp;
    lvxtest::ScopedEnv env("XDG_RUNTIME_DIR", tmp.Path());
    ASSERT_EQ(mkdir((tmp.Path() + "/elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(symlink((tmp.Path() + "/elsewhere").c_str(), (tmp.Path() + "/lumavex").c_str()), 0);
    EXPECT_EQ(platform::RuntimeDir(), "");
    platform::NamedMutex m("refused");
    EXPECT_FALSE(m.IsOpen());
    EXPECT_FALSE(m.Lock(0));
}

// Without a session's runtime folder the folder lies in /tmp, open to every user: its name is
// drawn at random once and recorded in the user's own configuration folder, so that all the
// user's programs meet there and no one else can make it first.
TEST(RuntimeDir, WithoutAnXdgRuntimeDirItIsARecordedFolderOfARandomName) {
    lvxtest::TempFolder config;
    lvxtest::ScopedEnv configEnv("XDG_CONFIG_HOME", config.Path());
    const std::string stem = "/tmp/lumavex-" + std::to_string(geteuid()) + "-";
    std::string first;
    for (const char* value : {static_cast<const char*>(nullptr), "relative", "/nonexistent/run"}) {
        lvxtest::ScopedEnv env("XDG_RUNTIME_DIR", value);
        const std::string dir = platform::RuntimeDir();
        SCOPED_TRACE(value ? value : "unset");
        ASSERT_EQ(dir.size(), stem.size() + 16);
        ASSERT_EQ(dir.compare(0, stem.size(), stem), 0) << dir;
        if (first.empty())
            first = dir;
        EXPECT_EQ(dir, first);
    }
    lvxtest::ScopedEnv env("XDG_RUNTIME_DIR", nullptr);
    struct stat st {};
    ASSERT_EQ(lstat(first.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(lstat((config.Path() + "/lumavex").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Another program of the user finds the same folder, also after /tmp was emptied.
    std::filesystem::remove_all(first);
    EXPECT_EQ(RunInChild([&] { return platform::RuntimeDir() == first ? 0 : 2; }), 0);
    EXPECT_TRUE(std::filesystem::is_directory(first));

    // A recorded folder that cannot be used (here a symbolic link in its place) is given up
    // for a new name, recorded in its turn.
    std::filesystem::remove_all(first);
    ASSERT_EQ(symlink(config.Path().c_str(), first.c_str()), 0);
    const std::string second = platform::RuntimeDir();
    EXPECT_NE(second, first);
    EXPECT_EQ(second.compare(0, stem.size(), stem), 0) << second;
    EXPECT_EQ(RunInChild([&] { return platform::RuntimeDir() == second ? 0 : 2; }), 0);
    unlink(first.c_str());
    std::filesystem::remove_all(second);
}

// Another user who makes the folder of the old fixed name first cannot keep the user's
// programs from meeting.
TEST(RuntimeDir, AFolderAnotherUserMadeFirstIsNotInTheWay) {
    lvxtest::SOtherUser victim;
    std::string why;
    if (!lvxtest::GetTestUser(victim, why))
        GTEST_SKIP() << why;
    const std::string fixed = "/tmp/lumavex-" + std::to_string(victim.uid);
    bool planted = false;
    if (mkdir(fixed.c_str(), 0700) == 0) {
        planted = true;
    } else {
        struct stat st {};
        if (lstat(fixed.c_str(), &st) != 0 || st.st_uid == victim.uid)
            GTEST_SKIP() << fixed << " is the test user's own";
    }
    lvxtest::TempFolder config;
    ASSERT_EQ(chown(config.Path().c_str(), victim.uid, victim.gid), 0);
    lvxtest::ScopedEnv configEnv("XDG_CONFIG_HOME", config.Path());
    lvxtest::ScopedEnv env("XDG_RUNTIME_DIR", nullptr);
    const std::string stem = fixed + "-";
    const int code = RunInChild([&] {
        if (!lvxtest::BecomeUser(victim))
            return 90;
        std::string problem;
        const std::string dir = platform::RuntimeDir(&problem);
        if (dir.empty())
            return 2;
        struct stat st {};
        if (dir.compare(0, stem.size(), stem) != 0 || lstat(dir.c_str(), &st) != 0 ||
            st.st_uid != victim.uid)
            return 3;
        const int back = platform::RuntimeDir() == dir ? 0 : 4;
        std::filesystem::remove_all(dir);
        return back;
    });
    if (planted)
        rmdir(fixed.c_str());
    EXPECT_EQ(code, 0);
}

TEST(NamedMutex, NameWithSlashStaysInRuntimeFolder) {
    const std::string path = platform::NamedMutex::LockFilePath("a/../b");
    EXPECT_EQ(path, platform::RuntimeDir() + "/a_.._b.lock");
    EXPECT_EQ(platform::NamedMutex::LockFilePath(""), "");
}

TEST(NamedMutex, OtherProcessWaitsUntilReleaseAndTimesOut) {
    const std::string name = UniqueName("held by parent");
    platform::NamedMutex m(name);
    ASSERT_TRUE(m.Lock());
    // While the parent holds it, the child's timed wait must fail, and not early.
    EXPECT_EQ(RunInChild([&] {
                  platform::NamedMutex c(name);
                  const auto t0 = std::chrono::steady_clock::now();
                  if (c.Lock(150))
                      return 2;
                  return std::chrono::steady_clock::now() - t0 >= std::chrono::milliseconds(140)
                             ? 0
                             : 3;
              }),
              0);
    m.Unlock();
    EXPECT_EQ(RunInChild([&] {
                  platform::NamedMutex c(name);
                  return c.Lock(1000) ? 0 : 2;
              }),
              0);
}

TEST(NamedMutex, DeadHolderReleasesTheMutex) {
    const std::string name = UniqueName("abandoned");
    // The child takes the mutex and dies without unlocking (a crash).
    EXPECT_EQ(RunInChild([&] {
                  platform::NamedMutex c(name);
                  if (!c.Lock(0))
                      return 2;
                  abort();
                  return 0;
              }),
              128 + SIGABRT);
    platform::NamedMutex m(name);
    EXPECT_TRUE(m.Lock(0));
    m.Unlock();
}

TEST(NamedMutex, RecursiveForTheHoldingThread) {
    const std::string name = UniqueName("recursive");
    platform::NamedMutex m(name);
    ASSERT_TRUE(m.Lock(0));
    ASSERT_TRUE(m.Lock(0));
    m.Unlock();
    // One level still held: another process is kept out.
    EXPECT_EQ(RunInChild([&] {
                  platform::NamedMutex c(name);
                  return c.Lock(0) ? 2 : 0;
              }),
              0);
    m.Unlock();
    EXPECT_EQ(RunInChild([&] {
                  platform::NamedMutex c(name);
                  return c.Lock(0) ? 0 : 2;
              }),
              0);
}

TEST(NamedMutex, ThreadsSharingOneObjectAreSerialised) {
    platform::NamedMutex m(UniqueName("threads"));
    ASSERT_TRUE(m.IsOpen());
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                platform::NamedMutexLock lock(m);
                if (!lock.OwnsLock())
                    continue;
                if (inside.fetch_add(1) != 0)
                    overlaps.fetch_add(1);
                std::this_thread::yield();
                inside.fetch_sub(1);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(overlaps.load(), 0);
}

TEST(NamedMutex, UnlockByNonHolderDoesNothing) {
    const std::string name = UniqueName("non-holder");
    platform::NamedMutex m(name);
    ASSERT_TRUE(m.Lock(0));
    std::thread([&] { m.Unlock(); }).join();
    EXPECT_EQ(RunInChild([&] {
                  platform::NamedMutex c(name);
                  return c.Lock(0) ? 2 : 0;
              }),
              0);
    m.Unlock();
}
