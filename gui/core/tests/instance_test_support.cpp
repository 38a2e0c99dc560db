/*
 * Runs a helper program as a child process with pipes on its stdin and stdout, so that a test can
 * send it lines and read its answers. The constructor starts the child and waits for its first
 * line. After that, orders go out through one pipe, and answers collect in a buffer that is handed
 * out line by line. Closing the input pipe asks the child to finish, and a process id of -1 marks
 * a child that was never started or is already reaped.
 */
#include "gui/core/tests/instance_test_support.h"

#include "platform/tests/private_runtime_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lvxtest {

namespace {

using Clock = std::chrono::steady_clock;

// The variable exists for its initialiser, which registers the environment before main runs;
// GoogleTest then owns the object.
[[maybe_unused]] ::testing::Environment* const g_runtime =
    ::testing::AddGlobalTestEnvironment(new lvxtest::PrivateRuntimeFolder("lvx-instances"));

} // namespace

InstancePeer::InstancePeer(std::chrono::milliseconds sendTimeout) {
    int in[2], out[2];
    // Close-on-exec keeps these ends out of peers started later. A copy of in[1] held by another
    // peer would keep this one from seeing end of input.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string program = INSTANCE_PEER;
    std::string timeout = std::to_string(sendTimeout.count());
    std::vector<char*> argv{program.data(), timeout.data(), nullptr};
    int rc = ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    m_in = in[1];
    m_out = out[0];
    if (rc != 0) {
        ADD_FAILURE() << "posix_spawn: " << std::strerror(rc);
        m_pid = -1;
        return;
    }
    std::string first = NextLine();
    if (std::sscanf(first.c_str(), "slot %d", &m_slot) != 1)
        ADD_FAILURE() << "the instance said: " << first;
}

InstancePeer::~InstancePeer() {
    if (m_in >= 0)
        ::close(m_in);
    m_in = -1;
    // Polls for about 5 seconds (500 rounds of 10 ms); Kill() then does nothing if the child was
    // reaped.
    for (int i = 0; i < 500 && m_pid > 0; ++i) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            m_pid = -1;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    if (m_out >= 0)
        ::close(m_out);
}

void InstancePeer::Order(const std::string& line) {
    std::string text = line + "\n";
    ASSERT_EQ(::write(m_in, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

std::string InstancePeer::NextLine(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Bytes after the newline stay for the next call: "slot 3\nsto" gives "slot 3" and keeps
        // "sto".
        if (size_t nl = m_buffer.find('\n'); nl != std::string::npos) {
            std::string line = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || m_out < 0)
            return std::string();
        pollfd p{m_out, POLLIN, 0};
        // A time-out or an interrupted poll goes back to the deadline check, which ends the loop.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char chunk[512];
        ssize_t n = ::read(m_out, chunk, sizeof chunk);
        if (n <= 0)
            return std::string();
        m_buffer.append(chunk, static_cast<size_t>(n));
    }
}

std::string InstancePeer::Ask(const std::string& line) {
    Order(line);
    return NextLine();
}

uint64_t InstancePeer::StoreWindow() {
    std::string answer = Ask("store");
    int ok = 0;
    unsigned long long handle = 0;
    if (std::sscanf(answer.c_str(), "stored %d %llx", &ok, &handle) != 2 || ok != 1) {
        ADD_FAILURE() << "store: " << answer;
        return 0;
    }
    return handle;
}

// Returns the raw wait status, or -1 if there was no child left to wait for.
int InstancePeer::End() {
    if (m_in >= 0)
        ::close(m_in);
    m_in = -1;
    int status = -1;
    if (m_pid > 0)
        ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return status;
}

void InstancePeer::Kill() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

} // namespace lvxtest
