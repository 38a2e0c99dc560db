// The vestrel program where the terminal and the Solver's process matter: the status line
// rewritten in place on a terminal, and a Solver process that dies in the middle of a task.
#include "common/task_records.h"
#include "model/in_params.h"
#include "model/scan_params.h"
#include "reports/in_params_xml_saver.h"
#include "vestrel/tests/fake_solver.h"
#include "vestrel/tests/xml_input_fixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string WriteInput(const CClientTestHome& home) {
    std::string input = home.File("grating.xml");
    CInParams in;
    BuildInput(in, SInputCase{});
    CScanParams plan;
    EXPECT_TRUE(CInParamsXMLSaver::SaveToFile(input.c_str(), &in, &plan));
    in.Release();
    return input;
}

// Spawns `argv` with its standard output (and error) on `fd`; the pid.
pid_t Spawn(std::vector<std::string> args, int outFd, int inFd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, outFd, 2);
    if (inFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, inFd, 0);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reads from fd until `text` has appeared, EOF, or the time-out; what was read.
std::string ReadUntil(int fd, const std::string& text, std::chrono::milliseconds timeout,
                      std::string sofar = {}) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    while (sofar.find(text) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        sofar.append(buffer, static_cast<size_t>(n));
    }
    return sofar;
}

int WaitExit(pid_t pid, std::chrono::seconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(VestrelTerminal, StatusTextsOverwriteOneLine) {
    CClientTestHome home;
    std::string input = WriteInput(home);
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        CTaskReply accepted;
        accepted.kind = 1;
        s.Reply(task, READ_NOTIFICATION, accepted);
        CStatusReport status;
        status.sections = 1;
        status.section = 1;
        status.stages = 2;
        status.stage = 1;
        status.elapsedSeconds = 1;
        s.Status(task, status);
        status.stage = 2;
        status.elapsedSeconds = 2;
        s.Status(task, status);
        s.SendSolvedOutput(task, 0.5, 2);
    });
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    pid_t pid = Spawn({VESTREL_PROGRAM, "-s", input}, slave);
    ::close(slave);
    ASSERT_GT(pid, 0);
    std::string screen = ReadUntil(master, "Total calculating time", 30s);
    screen = ReadUntil(master, "\x01", 2s, screen); // the rest, until the program ends
    EXPECT_EQ(WaitExit(pid, 30s), 0) << screen;
    ::close(master);
    // The terminal turns "\n" into "\r\n". The waiting text stays open; each status text
    // returns to column 0 and erases the row before it writes.
    EXPECT_NE(screen.find("waiting for status information...\r\x1b[K"
                          "00:00:01, Section 1 of 1, stage 1 of 2, 0%\r\x1b[K"
                          "00:00:02, Section 1 of 1, stage 2 of 2, 0%\r\x1b[K"
                          "Calculation finished\r\n"),
              std::string::npos)
        << screen;
}

TEST(VestrelSolverProcess, DeathOfTheSolverEndsTheWait) {
    CClientTestHome home;
    std::string input = WriteInput(home);
    int toPeer[2], fromPeer[2];
    ASSERT_EQ(::pipe(fromPeer), 0);
    ASSERT_EQ(::pipe(toPeer), 0);
    pid_t peer = Spawn({FAKE_SOLVER_PEER}, fromPeer[1], toPeer[0]);
    ::close(fromPeer[1]);
    ::close(toPeer[0]);
    ASSERT_GT(peer, 0);
    std::string said = ReadUntil(fromPeer[0], "ready\n", 20s);
    ASSERT_NE(said.find("ready\n"), std::string::npos);

    int outFd = ::open(home.File("vestrel.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t vestrel = Spawn({VESTREL_PROGRAM, "-s", input}, outFd);
    ::close(outFd);
    ASSERT_GT(vestrel, 0);
    said = ReadUntil(fromPeer[0], "accepted\n", 20s, said);
    ASSERT_NE(said.find("accepted\n"), std::string::npos);
    // The Solver dies without a word; its socket file stays behind.
    ::kill(peer, SIGKILL);
    ::waitpid(peer, nullptr, 0);
    EXPECT_EQ(WaitExit(vestrel, 20s), 3);
    int in = ::open(home.File("vestrel.out").c_str(), O_RDONLY);
    std::string out = ReadUntil(in, "\x01", 1s);
    ::close(in);
    ::close(fromPeer[0]);
    ::close(toPeer[1]);
    EXPECT_NE(out.find("ERROR: Connection to Lumavex Solver lost.\n"), std::string::npos) << out;
}

} // namespace
