// A stand-in for the Solver in the tests of the command-line clients: an endpoint titled
// "Lumavex Solver" on a thread of its own, with the version mapping of a given build. It
// records every request it receives (with the task input read from the input mapping) and
// runs the test's script for each new task on its own thread, outside the request's handler,
// as the real server does after queueing.
//
// Tests that use it give the process a private runtime, config and data folder first
// (CClientTestHome), and run the client programs as child processes.
#pragma once

#include "common/task_records.h"
#include "platform/endpoint.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {
class SharedMapping;
}

extern const char* const kFakeSolverBuild;

struct SFakeReceived {
    uint64_t kind = 0;
    uint64_t wparam = 0;
    CTaskRequest request;
    bool parsed = false;
    std::vector<uint8_t> input; // the input mapping of a NEW_TASK, as it was
};

class CFakeSolver {
public:
    using Script = std::function<void(CFakeSolver&, const SFakeReceived&)>;

    explicit CFakeSolver(Script onNewTask, std::string build = kFakeSolverBuild);
    ~CFakeSolver();
    CFakeSolver(const CFakeSolver&) = delete;
    CFakeSolver& operator=(const CFakeSolver&) = delete;

    uint64_t Handle() const { return m_handle; }

    // ---- on the fake's thread, from the script
    platform::SendResult Reply(const SFakeReceived& task, uint32_t kind, const CTaskReply& reply);
    platform::SendResult Status(const SFakeReceived& task, const CStatusReport& report);
    // OUTPUTREADY_NOTIFICATION of a solved task: the output mapping holds the task's input
    // parameters, its plan with one computed step whose TE order-0 efficiency is `efficiency`
    // and, when the request's content mask asked for it, the client's blob, laid out as the
    // server lays it out. The mapping lives until the fake ends or vanishes. A plan cut to
    // `planBytesKept` bytes stands for a damaged record of the steps.
    platform::SendResult SendSolvedOutput(const SFakeReceived& task, double efficiency,
                                          int64_t elapsedSeconds, size_t planBytesKept = SIZE_MAX);
    // The endpoint goes away, as when the Solver's window closes.
    void Vanish();

    // ---- any thread
    std::vector<SFakeReceived> Received();
    // Waits until a request of `kind` has come; false after the time-out.
    bool WaitFor(uint64_t kind, std::chrono::milliseconds timeout = std::chrono::seconds(20));

private:
    void Main(std::string build);

    Script m_script;
    std::thread m_thread;
    std::unique_ptr<platform::Endpoint> m_endpoint;
    std::unique_ptr<platform::SharedMapping> m_version;
    std::vector<std::unique_ptr<platform::SharedMapping>> m_outputs; // the fake's thread only
    uint64_t m_handle = 0;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<SFakeReceived> m_received;
    bool m_ready = false;
};

// A private home for one test: runtime, config, data folders under a fresh temporary folder,
// set in this process's environment (the children inherit it). Removed by the destructor.
class CClientTestHome {
public:
    CClientTestHome();
    ~CClientTestHome();
    CClientTestHome(const CClientTestHome&) = delete;
    CClientTestHome& operator=(const CClientTestHome&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

struct SProgramRun {
    int exitCode = -1;
    std::string output; // standard output and standard error
};

// Runs a program with the arguments, its output into a file; a program still running after
// the time-out is killed (exit code -1).
SProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       std::chrono::seconds timeout = std::chrono::seconds(60));
