/*
 * Gives a test its own home folder and runs the Solver in it as a child process. The home points
 * this process's environment at its folders, and a child started afterwards inherits that
 * environment through environ, so the home has to exist first and outlive the child. The child's
 * state is read by polling: Running() collects the exit status once, and Signal(), WaitExit() and
 * the destructor build on it. When a signal ended the child, the empty report it reserved is swept
 * from the program's folder. The remaining helpers find the Solver's endpoint, build a small
 * problem and set the autosave folder.
 */
#include "server/tests/solver_process.h"

#include "common/registry.h"
#include "common/solver_identity.h"
#include "common/storage.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/units.h"
#include "platform/endpoint.h"
#include "platform/shared_mapping.h"
#include "server/tests/solve_fixture.h"
#include "solver/tests/stage_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace std::chrono_literals;

CSolverTestHome::CSolverTestHome(bool keepDisplay) {
    for (const char* sub : {"run", "config", "data", "documents"})
        std::filesystem::create_directories(File(sub));
    // The XDG base directory rules ask for a runtime folder that only its owner can access (mode
    // 0700).
    std::filesystem::permissions(File("run"), std::filesystem::perms::owner_all);
    m_env.push_back(std::make_unique<lvxtest::ScopedEnv>("XDG_RUNTIME_DIR", File("run")));
    m_env.push_back(std::make_unique<lvxtest::ScopedEnv>("XDG_CONFIG_HOME", File("config")));
    m_env.push_back(std::make_unique<lvxtest::ScopedEnv>("XDG_DATA_HOME", File("data")));
    m_env.push_back(std::make_unique<lvxtest::ScopedEnv>("XDG_DOCUMENTS_DIR", File("documents")));
    if (!keepDisplay) {
        m_env.push_back(std::make_unique<lvxtest::ScopedEnv>("DISPLAY", nullptr));
        m_env.push_back(std::make_unique<lvxtest::ScopedEnv>("WAYLAND_DISPLAY", nullptr));
    }
}

CSolverTestHome::~CSolverTestHome() {
    // The destructor's body runs before the members go, so the environment still names this home's
    // runtime folder and the folder still exists during the sweep.
    platform::SharedMapping::RemoveStale();
}

CSolverProcess::CSolverProcess(const CSolverTestHome& home,
                               const std::vector<std::string>& arguments) {
    // Counts over the whole test program, so two Solvers started in one home write to solver-1.out
    // and solver-2.out instead of truncating each other's output.
    static int serial = 0;
    m_output = home.File("solver-" + std::to_string(++serial) + ".out");
    const int fd = ::open(m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not carry the close-on-exec flag, so the child keeps descriptors
    // 1 and 2 while the original closes at the exec.
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    std::vector<std::string> args = {LUMAVEX_SOLVER_PROGRAM};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // These pointers refer into the strings of `args`, which must be complete by now: a later
    // insertion could move them.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);
}

void RemoveStaleSolverReports() {
    // Every running Solver holds a lock on the report file it reserved at its start; an empty
    // one nobody holds belongs to a Solver that ended by a signal and never reported.
    const std::filesystem::path folder =
        std::filesystem::path(LUMAVEX_SOLVER_PROGRAM).parent_path();
    const std::string prefix = "Lumavex Solver Crash Report_";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || entry.path().extension() != ".txt" ||
            !entry.is_regular_file(error) || entry.file_size(error) != 0)
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // The lock is tried without waiting: a running Solver's lock makes it fail at once and the
        // report stays.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

CSolverProcess::~CSolverProcess() {
    if (m_pid <= 0 || !Running())
        return;
    // Ended as a user ends it: the first signal closes it, the second forces the close. A
    // killed program never removes its reserved crash report, which would stay in the build
    // folder; only one that ignores both is killed.
    for (int signal : {SIGTERM, SIGTERM}) {
        ::kill(m_pid, signal);
        if (WaitExit(10s) >= 0)
            return;
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    // The wait above bypasses Running(), so the sweep is made here, after the child is gone and
    // its lock with it.
    RemoveStaleSolverReports();
}

// Polls without blocking. The status can be collected only once, so `m_reaped` and `m_status` keep
// it for later calls.
bool CSolverProcess::Running() {
    if (m_pid <= 0 || m_reaped)
        return false;
    if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
        m_reaped = true;
        // Ended by a signal (a test's SIGKILL, a signal before its handlers were set up): its
        // reserved crash report is left behind empty.
        if (WIFSIGNALED(m_status))
            RemoveStaleSolverReports();
        return false;
    }
    return true;
}

// Asking Running() first keeps the signal from a process id already collected, which the system
// may have given to another process.
void CSolverProcess::Signal(int signal) {
    if (Running())
        ::kill(m_pid, signal);
}

// The child is polled before the deadline is checked, so a zero time-out still notices one that
// has ended.
int CSolverProcess::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(10ms);
    }
    // Reached without a collected status when the start failed: there is no exit code to give.
    if (!m_reaped)
        return -1;
    // A child ended by SIGKILL (9) gives 137, as a shell reports it.
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : 128 + WTERMSIG(m_status);
}

std::string CSolverProcess::Output() const {
    std::ifstream in(m_output);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Searches by title alone, so it is not tied to a particular CSolverProcess.
uint64_t WaitForSolverWindow(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const uint64_t handle = platform::FindEndpoint(solver_identity::kWindowTitle);
        if (handle != 0 || std::chrono::steady_clock::now() >= deadline)
            return handle;
        std::this_thread::sleep_for(20ms);
    }
}

std::vector<uint8_t> QuickProblemBytes(int points) {
    stage_test::StackInput stack(2);
    stack.in.CollocationPoints() = points;
    stack.SetMedium(1, 1.5, 0.0);
    stack.in.GreenTerms() = 8;
    stack.in.GetLayerBorder(1)->SintraDepth().SetValueIn(60.0, LENGTH_UNIT_NM);
    // A new block's offset is its range minimum, which the input check refuses.
    stack.Layer(1).ProfileOffset().SetValueIn(0.0, LENGTH_UNIT_NM);
    CStorage s;
    stack.in.Write(&s);
    return servertest::Bytes(s);
}

std::string UseAutosaveFolder(const CSolverTestHome& home) {
    const std::string folder = home.File("autosave") + "/";
    std::filesystem::create_directories(folder);
    CRegistry key;
    EXPECT_TRUE(key.WritePath(CRegistry::PathSolverAutosave, folder.c_str()));
    return folder;
}
