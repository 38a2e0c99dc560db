// Work done in a short-lived child process: what it writes comes back whole, and however it
// ends (a crash, an abort, a hang, too much output) this process learns it as a failure and
// lives on with its own state untouched.
#include "platform/child_process.h"
#include "platform/scoped_fd.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using platform::ChildResult;
using platform::RunInChildProcess;
using namespace std::chrono_literals;

TEST(ChildProcess, WhatTheChildWritesArrivesWholeWithItsExitCode) {
    std::string big(300000, 'x'); // more than a pipe holds at once
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    ChildResult r = RunInChildProcess(
        [&](int fd) { return platform::WriteAllToFd(fd, big.data(), big.size()) ? 7 : 1; }, 10s,
        1 << 20);
    EXPECT_EQ(r.end, ChildResult::End::Exited);
    EXPECT_EQ(r.code, 7);
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(std::string(r.output.begin(), r.output.end()), big);
}

// A child that dies does not take its parent along, and its faults write into its own copy
// of the memory only.
TEST(ChildProcess, CrashesOfTheWorkAreFailuresWithTheirSignal) {
    int parentValue = 1;
    struct SCase {
        const char* name;
        int signal;
        std::function<void()> fault;
    } cases[] = {
        {"segmentation fault", SIGSEGV,
         [] {
             volatile std::uintptr_t address = 16; // the first page is never mapped
             *reinterpret_cast<volatile int*>(address) = 1;
         }},
        {"abort", SIGABRT, [] { std::abort(); }},
        {"scribbled and killed", SIGKILL,
         [&parentValue] {
             parentValue = 99;
             ::raise(SIGKILL);
         }},
    };
    for (const SCase& c : cases) {
        ChildResult r = RunInChildProcess(
            [&](int fd) {
                platform::WriteAllToFd(fd, "partial", 7);
                c.fault();
                return 0;
            },
            10s, 1 << 20);
        EXPECT_EQ(r.end, ChildResult::End::Signalled) << c.name;
        EXPECT_EQ(r.code, c.signal) << c.name;
        EXPECT_FALSE(r.Succeeded()) << c.name;
        EXPECT_NE(r.Describe().find("signal " + std::to_string(c.signal)), std::string::npos)
            << r.Describe();
    }
    EXPECT_EQ(parentValue, 1);
}

TEST(ChildProcess, AHangingChildIsStoppedAtTheLimit) {
    const auto start = std::chrono::steady_clock::now();
    ChildResult r = RunInChildProcess(
        [](int) {
            for (;;)
                ::pause();
            return 0;
        },
        300ms, 1 << 20);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.end, ChildResult::End::TimedOut);
    EXPECT_LT(took, 5s);
    EXPECT_GE(took, 300ms);
}

TEST(ChildProcess, AChildThatWritesWithoutEndIsStopped) {
    ChildResult r = RunInChildProcess(
        [](int fd) {
            char block[4096] = {};
            while (platform::WriteAllToFd(fd, block, sizeof block)) {
            }
            return 0;
        },
        10s, 100000);
    EXPECT_EQ(r.end, ChildResult::End::OutputTooLong);
}

// The child keeps no descriptor of the program but its pipe: no socket, lock or mapping lives
// on in it.
TEST(ChildProcess, TheChildHoldsNoDescriptorOfTheProgram) {
    platform::ScopedFd mine(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(mine.Valid());
    const int fdNumber = mine.Get();
    ChildResult r = RunInChildProcess(
        [fdNumber](int fd) {
            const bool gone = ::fcntl(fdNumber, F_GETFD) < 0 || fdNumber == fd;
            const bool pipeOpen = ::fcntl(fd, F_GETFD) >= 0;
            return gone && pipeOpen ? 0 : 1;
        },
        10s, 1 << 20);
    EXPECT_TRUE(r.Succeeded()) << r.Describe();
}

TEST(ChildProcess, AnExceptionLeavingTheWorkIsAFailure) {
    ChildResult r =
        RunInChildProcess([](int) -> int { throw std::runtime_error("no"); }, 10s, 1 << 20);
    EXPECT_EQ(r.end, ChildResult::End::Exited);
    EXPECT_EQ(r.code, 125);
}

} // namespace
