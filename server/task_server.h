// CTaskServer: the Solver's task server core, the same with or without the Solver's window.
//
// It owns the endpoint the clients find by its title ("Lumavex Solver"), the intake queue of
// received packets, the task lists and the task counter. Every packet a client sends is
// copied into the queue together with its connecting peer, and MESSAGE_QUEUED is posted to
// the endpoint's own queue, so that the client's synchronous send returns at once; each
// MESSAGE_QUEUED then handles one packet on the owner thread:
//   NEW_TASK          read the request and its input mapping, answer READ_NOTIFICATION,
//                     queue the task in ToCheck (check) or ToSolve (solve)
//   OUTPUT_READ       the interactive client read its solved task: forget it
//   STOP_TASK         stop the sending window's running or queued task
//   STOP_TASK_BY_NAME stop every task of a name and client type (no reply)
//
// Replies go to the window a request names only when that window belongs to the process that
// sent the request; every reply is a timed synchronous send, so a hung client holds nothing
// for long.
//
// Threads: the owner thread creates the server and must run its queue (Run, or a toolkit
// loop over platform::MessageQueue::ForThisThread()->WaitFd()); all list handling described
// above runs there.
//
//   CTaskServer server(options);
//   server.Run();                       // until Quit
#pragma once
#include "common/task_records.h"
#include "platform/endpoint.h"
#include "server/message.h"
#include "server/task_computation.h"
#include "server/task_lists.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CTaskRequest;
class CTaskReply;
class CStatusReport;

// Messages the server posts to its own endpoint.
enum TaskServerMessage : uint32_t {
    DISPATCH_TASKS = 0x464,
    MESSAGE_QUEUED = 0x465,
    CALCULATION_FINISHED = 0x466, // wparam: task id
    DISPATCH_CHECK_TASKS = 0x468, // wparam 0: wake a check thread; 1: stop the check threads
    CHECKING_FINISHED = 0x469,
};

struct STaskServerOptions {
    std::string title = "Lumavex Solver";        // empty: no title (tests find it by handle)
    std::string resultsFolder;                   // near-field files; with its final '/'
    int slots = 1;                               // thread slots ("Solver.SolversAmount")
    std::chrono::milliseconds sendTimeout{5000}; // of every reply (process-wide setting)
    TaskComputationFactory computationFactory;   // what checks and slots compute with
    bool statusSending = true;                   // STATUS_INFO to the clients of running tasks
    std::chrono::milliseconds statusPeriod{1000};
};

class CTaskServer {
public:
    // Creates the endpoint on the calling thread, which becomes the owner thread. Throws
    // std::system_error when the endpoint cannot be made.
    explicit CTaskServer(STaskServerOptions options);
    // Stops and joins the check threads; on the owner thread.
    virtual ~CTaskServer();
    CTaskServer(const CTaskServer&) = delete;
    CTaskServer& operator=(const CTaskServer&) = delete;

    platform::EndpointHandle Handle() const { return m_endpoint.Handle(); }
    CTaskLists& Lists() { return m_lists; }
    const STaskServerOptions& GetOptions() const { return m_options; }
    int32_t GetTaskCounter() const { return m_taskCounter; }
    size_t GetQueuedPacketCount() const { return m_packets.size(); }
    // Console clients' output mappings still held (owner thread).
    size_t GetConsoleOutputCount() const { return m_consoleOutputs.size(); }
    // Check threads started so far (they wait for work until the server ends).
    int GetCheckThreadCount() const;
    // Slots running a task now.
    int GetBusySlotCount() const;
    // A copy of the task of a busy slot; false for a free slot or an index outside.
    bool GetSlotTask(int slot, CTask* task) const;
    // Dispatching on (default) or off: queued tasks wait while it is off.
    void SetDispatching(bool enabled);

    // Runs the owner thread's queue until Quit; returns the quit code.
    int Run();
    // Any thread: ends Run once the messages posted before have been handled.
    void Quit(int code = 0);
    // Any thread: posts one of the TaskServerMessage values to the endpoint.
    void Post(uint32_t id, uint64_t wparam = 0, int64_t lparam = 0);

    // ---- owner-thread handlers (public for a window that drives them itself) ----
    // The endpoint's handler: queues copy-data packets, runs posted messages.
    int64_t OnEndpointMessage(const platform::Message& message);
    // Handles the head packet of the queue; nothing for an empty queue.
    void OnMessageQueued();
    // Starts queued solve tasks in free slots (no-op until slots exist).
    virtual void OnDispatchTasks();
    virtual void OnDispatchCheckTasks(uint64_t command);
    virtual void OnCheckingFinished();
    virtual void OnCalculationFinished(int32_t taskId);

    // Sends a reply record as a copy-data packet of `kind` to `window`, the server's handle
    // as the sender. False when the send failed (gone, hung past the time-out, refused).
    bool SendReply(uint64_t window, uint32_t kind, const CTaskReply& reply);

protected:
    // Asks the running tasks that `accept` chooses (the first only, or all) to stop; returns
    // how many were asked.
    virtual int StopRunning(const std::function<bool(const CTask&)>& accept, bool firstOnly);

private:
    void HandleNewTask(const CMessage& packet, const CTaskRequest& request);
    void HandleOutputRead(const CMessage& packet, const CTaskRequest& request);
    void HandleStopTask(const CMessage& packet, const CTaskRequest& request);
    void HandleStopTaskByName(const CTaskRequest& request);
    void RemoveQueuedTask(CTask task);
    CTaskReply MakeReply(uint16_t variant, const std::string& taskName) const;
    void CheckThreadProc();
    void StopCheckThreads();
    void SolverThreadProc(int slot);
    void SolveSinglePoint(CTask& task, ITaskComputation& computation);
    void SolveScanningSequential(CTask& task, ITaskComputation& computation, int slot);
    bool IsSlotStopRequested(int slot) const;
    void DropGoneConsoleOutputs();
    void JoinSlotThreads();
    void StatusThreadProc();
    std::vector<std::pair<uint64_t, CStatusReport>> CollectStatus();

    // A thread slot: the task it runs, the computation it runs it with, its thread.
    struct SSlot {
        bool busy = false;
        bool paused = false;
        bool stopRequested = false;
        CTask task;
        std::unique_ptr<ITaskComputation> computation;
        std::thread thread;
    };

    STaskServerOptions m_options;
    platform::Endpoint m_endpoint;
    CTaskLists m_lists;
    std::deque<CMessage> m_packets; // owner thread only
    int32_t m_taskCounter = 0;

    // Output mappings of console clients' tasks, kept until the client's OUTPUT_READ or until
    // its window is gone, so that a slow client never loses its results. Owner thread only.
    struct SConsoleOutput {
        int32_t taskId = -1;
        uint64_t clientWindow = 0;
        std::shared_ptr<platform::SharedMapping> mapping;
    };
    std::vector<SConsoleOutput> m_consoleOutputs;

    // Check threads: a wake-up count in place of the check semaphore, a stop flag that ends
    // them all, and the number of them waiting for work.
    mutable std::mutex m_checkMutex;
    std::condition_variable m_checkWake;
    int m_checkSignals = 0;
    bool m_checkStop = false;
    std::atomic<int> m_checkIdle{0};
    std::vector<std::thread> m_checkThreads;

    // The tasks lock: the slots and every move of a task between ToSolve and a slot.
    mutable std::mutex m_tasksMutex;
    std::vector<std::unique_ptr<SSlot>> m_slots;
    bool m_dispatching = true;

    // The status thread: once a period, a STATUS_INFO to the client of every running task.
    std::mutex m_statusMutex;
    std::condition_variable m_statusWake;
    bool m_statusStop = false;
    std::thread m_statusThread;
};
