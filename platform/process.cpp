/*
 * Starts child programs and follows them to their end. Both start functions go through Spawn,
 * which builds the argument vector, resets the child's signals and, when detached, leaves a thread
 * to collect the child. Otherwise WaitProgram must take the status. HasProcessEnded only looks,
 * through kill and /proc, so it collects nothing and also works for processes that are not
 * children.
 */
#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

bool Spawn(const std::string& program, const std::vector<std::string>& arguments, bool search,
           bool detached, int* pidOut, int* errorOut) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The child starts with default signal dispositions and an empty signal mask, whatever
    // this process (for instance its crash handler) has installed.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const int rc = search
                       ? posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ)
                       : posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns its error number instead of relying on errno, so rc is handed on as it
    // is; 0 means started.
    if (errorOut != nullptr)
        *errorOut = rc;
    if (rc != 0)
        return false;
    if (pidOut != nullptr)
        *pidOut = pid;
    if (detached) {
        // pid is copied because the thread outlives this call; an interrupted waitpid is repeated,
        // or the zombie would stay.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    return true;
}

} // namespace

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  bool detached, int* pid, int* error) {
    return Spawn(program, arguments, false, detached, pid, error);
}

bool StartProgramFromPath(const std::string& program, const std::vector<std::string>& arguments,
                          bool detached, int* pid, int* error) {
    return Spawn(program, arguments, true, detached, pid, error);
}

bool HasProcessEnded(int pid) {
    if (pid <= 0)
        return true;
    // Signal 0 delivers nothing and only tests the id. Another failure, such as EPERM for another
    // user's process, still means that the id is in use.
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    // The state is the first field after the command in parentheses, which may itself hold
    // blanks and parentheses: it follows the last ')'.
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (f == nullptr)
        return false;
    char text[512];
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = '\0';
    const char* close = std::strrchr(text, ')');
    if (close == nullptr || close[1] != ' ')
        return false;
    // In "42 (a) b) Z 1" the last ')' is followed by a blank and the state, so close[2] is 'Z', a
    // zombie.
    return close[2] == 'Z' || close[2] == 'X';
}

bool WaitProgram(int pid, int* exitCode) {
    int status = 0;
    pid_t r;
    while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (r != pid)
        return false;
    // A child that exits with 3 gives 3; one ended by SIGKILL, signal 9, gives 137.
    if (exitCode != nullptr)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

} // namespace platform
