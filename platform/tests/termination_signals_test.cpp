// Termination signals turned into bytes on a pipe: nothing but the write happens in the
// handler, the loop reads them in order, the earlier dispositions come back, and after
// RestoreDefaultActions one more signal ends the process.
#include "platform/crash_handler.h"
#include "platform/system_info.h"
#include "platform/termination_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool Readable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1 && (p.revents & POLLIN) != 0;
}

TEST(TerminationSignals, SignalsArriveInOrderOnThePipe) {
    platform::TerminationSignals signals;
    ASSERT_TRUE(signals.Valid());
    EXPECT_FALSE(Readable(signals.Fd(), 0));
    EXPECT_TRUE(signals.Take().empty());
    ::raise(SIGTERM);
    ::raise(SIGINT);
    // A signal sent to the process lands on whichever thread takes it; the pipe is the same.
    std::thread([] { ::kill(::getpid(), SIGTERM); }).join();
    ASSERT_TRUE(Readable(signals.Fd(), 2000));
    std::vector<int> taken = signals.Take();
    for (int i = 0; taken.size() < 3 && i < 100; ++i) {
        Readable(signals.Fd(), 20);
        auto more = signals.Take();
        taken.insert(taken.end(), more.begin(), more.end());
    }
    EXPECT_EQ(taken, (std::vector<int>{SIGTERM, SIGINT, SIGTERM}));
    EXPECT_FALSE(Readable(signals.Fd(), 0));
}

TEST(TerminationSignals, TheEarlierDispositionsComeBack) {
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        platform::TerminationSignals signals;
        ASSERT_TRUE(signals.Valid());
        // One object at a time: a second one stays invalid and leaves the first in place.
        platform::TerminationSignals second;
        EXPECT_FALSE(second.Valid());
        ::raise(SIGTERM);
        EXPECT_TRUE(Readable(signals.Fd(), 2000));
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(TerminationSignals, AfterRestoringTheDefaultsOneMoreSignalEndsTheProcess) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::TerminationSignals signals;
        ::raise(SIGTERM); // taken by the pipe
        signals.RestoreDefaultActions();
        ::raise(SIGTERM); // ends the child
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

// The cleanup a program leaves for SIGINT and SIGTERM (its crash report's reservation): run
// before the signal ends the process, also for the signal a program's own orderly close gives
// up on.
TEST(TerminationSignals, TheCleanupRunsBeforeTheSignalEndsTheProcess) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    static int s_writeFd = -1;
    struct SCase {
        int signal;
        bool programTakesIt; // a TerminationSignals object, given up by RestoreDefaultActions
    };
    for (const SCase c : {SCase{SIGINT, false}, SCase{SIGTERM, false}, SCase{SIGTERM, true}}) {
        SCOPED_TRACE(testing::Message() << c.signal << " " << c.programTakesIt);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            s_writeFd = pipeFds[1];
            platform::InstallTerminationCleanup([] {
                const char byte = 'c';
                [[maybe_unused]] const ssize_t n = ::write(s_writeFd, &byte, 1);
            });
            if (c.programTakesIt) {
                platform::TerminationSignals signals;
                ::raise(c.signal); // the program's: no cleanup yet
                signals.RestoreDefaultActions();
                ::raise(c.signal);
            } else {
                ::raise(c.signal);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);
        ASSERT_TRUE(Readable(pipeFds[0], 1000));
        char bytes[4] = {};
        EXPECT_EQ(::read(pipeFds[0], bytes, sizeof bytes), 1) << "the cleanup ran once";
    }
    // An ignored signal stays ignored: no handler is put over it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGINT, SIG_IGN);
        platform::InstallTerminationCleanup([] {});
        ::raise(SIGINT);
        ::_exit(7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

TEST(SystemInfo, MemoryAndProcessorsAreKnown) {
    platform::SystemInfo info;
    platform::GatherSystemInfo(info);
    EXPECT_GT(info.physicalMemory, 0u);
    EXPECT_GT(info.availableMemory, 0u);
    EXPECT_LE(info.availableMemory, info.physicalMemory);
    EXPECT_EQ(info.physicalMemory, static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) *
                                       static_cast<uint64_t>(sysconf(_SC_PAGESIZE)));
}

} // namespace
