// The Solver program as a child process of a test: a private home (runtime, config, data and
// documents folders under a fresh temporary folder, set in this process's environment so that
// the test's own client and the child share them; no display), and the started program with
// its output in a file of that home.
#pragma once

#include "platform/tests/temp_folder.h"

#include <chrono>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class CSolverTestHome {
public:
    // `keepDisplay`: the display of the test stays named (the Solver then shows its window).
    explicit CSolverTestHome(bool keepDisplay = false);
    // Sweeps what killed programs left in shared memory under the home's runtime folder: once
    // the folder is gone, no program's sweep would ever find those objects again.
    ~CSolverTestHome();
    CSolverTestHome(const CSolverTestHome&) = delete;
    CSolverTestHome& operator=(const CSolverTestHome&) = delete;
    const std::string& Path() const { return m_folder.Path(); }
    std::string File(const std::string& name) const { return Path() + "/" + name; }

private:
    lvxtest::TempFolder m_folder;
    std::vector<std::unique_ptr<lvxtest::ScopedEnv>> m_env;
};

class CSolverProcess {
public:
    // Starts the program with `arguments`; Pid() is -1 when the start failed.
    CSolverProcess(const CSolverTestHome& home, const std::vector<std::string>& arguments = {});
    // Ends the child when it still runs: by its close signals, killed only when they fail.
    ~CSolverProcess();
    CSolverProcess(const CSolverProcess&) = delete;
    CSolverProcess& operator=(const CSolverProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    bool Running();
    void Signal(int signal);
    // The exit code (128 + signal when a signal ended it), -1 when it still ran after the
    // time-out.
    int WaitExit(std::chrono::milliseconds timeout);
    // Standard output and error so far.
    std::string Output() const;

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_status = 0;
    std::string m_output;
};

// Removes the empty crash reports that Solver programs ended by a signal left beside the
// program (a running Solver's own reserved report is locked and stays).
void RemoveStaleSolverReports();

// The endpoint titled "Lumavex Solver" once it exists; 0 after the time-out.
uint64_t WaitForSolverWindow(std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Air over glass with one shallow sinusoid, as an input block's bytes: with the default 32
// collocation points a problem the Solver solves in a few milliseconds. More points make each
// solve slower (the dense system's solve grows as the cube of the points).
std::vector<uint8_t> QuickProblemBytes(int points = 32);
// The Solver's autosave folder in the home, set before the Solver starts; with its final '/'.
std::string UseAutosaveFolder(const CSolverTestHome& home);
