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
// sent the request. Replies and status records are queued per client window and delivered by
// that window's own thread (client_sender.h): neither the owner thread nor the status thread
// ever waits for a client, so a hung client delays only what goes to itself.
//
// Threads: the owner thread creates the server and must run its queue (Run, or a toolkit
// loop over platform::MessageQueue::ForThisThread()->WaitFd()); all list handling described
// above runs there, and so do the operations of the Solver's window (move, delete, rename,
// pause, stop, the progress tick and the close).
//
// Progress: OnProgressTick, called once a second on the owner thread (by the window's timer,
// or by PROGRESS_TICK messages the server posts to itself when progressTickPeriod is set),
// formats the "Solving" rows and queues one STATUS_INFO record per running task; the status
// thread hands the queued records to the clients' queues, where a record not yet delivered is
// replaced by its task's next one.
//
// A task runs in a thread slot. A task that can use more threads (plane sections, plane waves,
// the steps of a scanning plan) borrows the slots that are free when it starts its work: a
// borrowed slot counts as busy and takes no task of its own until it is given back. Besides,
// while nothing is queued, the slots that are free are lent to the inner loops of the running
// computations (LoopThreads): a lent slot stays free, so a task that arrives is dispatched into
// it at once, and the computation that used it gives it back at its next loop.
//
//   CTaskServer server(options);
//   server.Run();                       // until Quit
#pragma once
#include "common/message.h"
#include "common/task_records.h"
#include "platform/endpoint.h"
#include "server/client_sender.h"
#include "server/step_task.h"
#include "server/task_computation.h"
#include "server/task_lists.h"
#include "solver/pause_gate.h"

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
class CStorage;

// Messages the server posts to its own endpoint.
enum TaskServerMessage : uint32_t {
    DISPATCH_TASKS = 0x464,
    MESSAGE_QUEUED = 0x465,
    CALCULATION_FINISHED = 0x466, // wparam: task id
    DISPATCH_CHECK_TASKS = 0x468, // wparam 0: wake a check thread; 1: stop the check threads
    CHECKING_FINISHED = 0x469,
    PROGRESS_TICK = 0x46a, // run OnProgressTick (the rows are dropped)
};

// One row of the "Solving" list: a running task as the progress tick shows it.
struct SSolvingRow {
    int32_t taskId = -1;
    std::string taskName;
    std::string threads;   // "Threads amount"
    std::string elapsed;   // "Elapsed time"
    std::string estimated; // "Estimated time": recomputed every fifth tick, kept in between
    std::string stage;     // "Stage": "Paused", "Trying to stop...", "Not available", the progress
    bool paused = false;
};

// What the close does with each group of tasks; the defaults are those of a forced close.
enum class ESolvedTasksChoice { AutomaticSave, ManualSave, DeleteAll };
enum class ERunningTasksChoice { TryToStop, DeleteAll };
enum class EQueuedTasksChoice { DeleteAll };
struct SCloseChoices {
    ESolvedTasksChoice solved = ESolvedTasksChoice::DeleteAll;
    ERunningTasksChoice running = ERunningTasksChoice::DeleteAll;
    EQueuedTasksChoice queued = EQueuedTasksChoice::DeleteAll;
};

// Saves one solved task of an interactive client while the Solver closes, in the mode chosen
// (automatic or manual save); it names and writes the file and reports its own failures. It
// may rename the task (a manual save asks for the name). The task is forgotten afterwards.
using TaskSaver = std::function<void(CTask& task, ESolvedTasksChoice mode)>;

struct STaskServerOptions {
    std::string title = "Lumavex Solver";        // empty: no title (tests find it by handle)
    std::string resultsFolder;                   // near-field files; with its final '/'
    int slots = 1;                               // thread slots ("Solver.SolversAmount")
    std::chrono::milliseconds sendTimeout{5000}; // of every reply (process-wide setting)
    TaskComputationFactory computationFactory;   // what checks and slots compute with
    bool statusSending = true;                   // STATUS_INFO to the clients of running tasks
    // > 0: the server posts PROGRESS_TICK to itself at this period (a Solver without window);
    // 0: whoever drives the owner thread calls OnProgressTick once a second itself.
    std::chrono::milliseconds progressTickPeriod{0};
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
    // Check threads started so far (they wait for work until the server ends).
    int GetCheckThreadCount() const;
    // Slots busy now: those running a task and those lent to a running task.
    int GetBusySlotCount() const;
    // The threads the computation of the task in `slot` may use in a parallel loop it starts
    // now: the slots it holds (its own and those it borrowed) and, while no task is queued, its
    // share of the free slots, within the processors the process may run on less the slots the
    // other tasks hold. 1 for a slot that runs no task. Any thread.
    int LoopThreads(int slot) const;
    int GetSlotCount() const { return static_cast<int>(m_slots.size()); }
    // A copy of the task of a slot running one; false for a free or lent slot or an index
    // outside.
    bool GetSlotTask(int slot, CTask* task) const;
    // Dispatching on (default) or off: queued tasks wait while it is off.
    void SetDispatching(bool enabled);
    bool IsDispatching() const;
    // STATUS_INFO records on (the option's value at start) or off.
    void SetStatusSending(bool enabled);
    bool IsStatusSending() const;

    // ---- the operations of the Solver's window (owner thread) ----
    // Moves a queued task one place up or down; the first moves up to the end, the last down
    // to the head. False when the task is not queued.
    bool MoveQueuedTask(int32_t taskId, bool up);
    // Deletes a queued or a solved task: its client gets TASK_REMOVED_NOTIFICATION, the task
    // is forgotten (a solved task's output mapping closes). False when it is not there.
    bool DeleteQueuedTask(int32_t taskId);
    bool DeleteSolvedTask(int32_t taskId);
    // Renames a queued, running or solved task; its client gets TASK_RENAMED_NOTIFICATION. A
    // running task goes on computing meanwhile. False when there is no such task.
    bool RenameTask(int32_t taskId, const std::string& name);
    // Pauses or resumes a running task: all its computations wait at their next progress
    // report. False when the task is not running.
    bool SetTaskPaused(int32_t taskId, bool paused);
    bool IsTaskPaused(int32_t taskId) const;
    // Asks a running task to stop (a paused one is resumed first). False when it is not
    // running.
    bool StopRunningTask(int32_t taskId);
    // Once a second: counts the tick, formats a row per running task (in the order they were
    // started) and, while status sending is on, queues each task's STATUS_INFO record.
    std::vector<SSolvingRow> OnProgressTick();

    // ---- closing (owner thread) ----
    // A task anywhere the close must ask about: a busy slot, a queued or a solved task.
    bool HasAnyTask() const;
    bool IsClosing() const { return m_closing.load(); }
    // The close of the Solver without its dialogs: stops the check threads and the status
    // records, then removes the queued tasks (TASK_REMOVED_NOTIFICATION), stops the running
    // ones (try to stop: asked to stop and waited for; delete all: asked to stop, answered
    // with a stopped OUTPUTREADY_NOTIFICATION and left to end unannounced), hands the solved
    // tasks of interactive clients to `saver` in the save modes (console clients' are
    // dropped), and removes the finished tasks not yet completed (TASK_REMOVED_NOTIFICATION).
    // From the first call on, tasks that end are kept unannounced for the next call. True when
    // the close must wait for running tasks: call again once GetBusySlotCount() is 0.
    bool CloseTasks(const SCloseChoices& choices, const TaskSaver& saver);

    // ---- the window's settings (owner thread) ----
    // The folder of the near-field files of the tasks accepted from now on, with its final '/'.
    void SetResultsFolder(const std::string& folder);
    // Another number of thread slots, taken only while no slot is busy: false (the slots
    // unchanged) when one is, or for a count below 1.
    bool SetSlotCount(int count);
    // Window messages sent to the endpoint go to this handler with their id; empty: ignored.
    void SetWindowMessageHandler(std::function<void(uint32_t)> handler);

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

    // Queues a reply record as a copy-data packet of `kind` for `window`, the server's handle
    // as the sender; it goes out after what was queued for that window before, from the
    // window's own delivery thread (a failed delivery is logged).
    void SendReply(uint64_t window, uint32_t kind, const CTaskReply& reply);

protected:
    // Asks the running tasks that `accept` chooses (the first only, or all) to stop; returns
    // how many were asked.
    virtual int StopRunning(const std::function<bool(const CTask&)>& accept, bool firstOnly);

private:
    struct SSlot;
    struct SScanRun;
    void HandleNewTask(const CMessage& packet, const CTaskRequest& request);
    void HandleOutputRead(const CMessage& packet, const CTaskRequest& request);
    void HandleStopTask(const CMessage& packet, const CTaskRequest& request);
    void HandleStopTaskByName(const CTaskRequest& request);
    void RemoveQueuedTask(CTask task);
    CTaskReply MakeReply(uint16_t variant, const std::string& taskName) const;
    void CheckThreadProc();
    void StopCheckThreads();
    void SendTaskNotice(const CTask& task, uint32_t kind);
    void SolverThreadProc(int slot);
    void SolveSinglePoint(CTask& task, ITaskComputation& computation, int slot);
    void SolveScanning(CTask& task, ITaskComputation& computation, int slot);
    void SolveScanningSequential(CTask& task, ITaskComputation& computation, int slot,
                                 CStorage& stream, CStepTaskList& steps);
    void SolveScanningParallel(CTask& task, int slot, CStorage& stream, CStepTaskList& steps);
    bool StartScanWorkers(SScanRun& run, size_t count);
    bool WatchScanWorkers(SScanRun& run, int stepCount);
    void PublishAveragedProgress(SScanRun& run);
    void ScanStepThreadProc(SScanRun& run, ITaskComputation& computation);
    // Marks the own slot and up to n - 1 free slots busy for the task of `slot`; the number
    // of marked slots is the task's thread count. Releasing gives the lent slots back.
    std::vector<int> BorrowSlots(int slot, int n);
    void ReleaseSlots(int slot, const std::vector<int>& marked);
    // Solves the computation's sections in a pool over the slots it can borrow (serially when
    // none is free); *marked receives the borrowed slots before the solve, for ReleaseSlots
    // also after a failure.
    void SolveSectionsOnBorrowedSlots(ITaskComputation& computation, int slot, int sections,
                                      std::vector<int>* marked);
    bool IsSlotStopRequested(int slot) const;
    // The slot running the task with that id; -1 for none. Under m_tasksMutex.
    int FindRunningSlot(int32_t taskId) const;
    // Stops the task of a slot that runs one (resumed first); under m_tasksMutex.
    void StopSlot(SSlot& slot);
    void DropGoneConsoleOutputs();
    // Stops the running tasks whose console client has ended: nobody would read their
    // results. Under m_tasksMutex.
    void StopTasksOfGoneConsoleClients();
    void JoinSlotThreads();
    void StatusThreadProc();
    void TickThreadProc();
    void StopStatusThread();

    // A thread slot: the task it runs (or the slot whose task it is lent to), the computation
    // it runs it with, the task's pause, its thread.
    struct SSlot {
        bool busy = false;   // runs a task, or is lent to one
        int lentTo = -1;     // the slot whose task borrowed this one; -1 when not lent
        bool paused = false; // what the window shows; the gate holds the computations
        bool stopRequested = false;
        bool abandoned = false; // the close dropped the task: it ends unannounced
        uint64_t sequence = 0;  // order of dispatch, for the "Solving" rows
        CTask task;
        std::unique_ptr<ITaskComputation> computation;
        CPauseGate pauseGate;
        // The scan-step workers' computations of a parallel run, so that a stop reaches them
        // at once; and the progress averaged over them, which the slot shows meanwhile.
        std::vector<ITaskComputation*> workers;
        bool averaged = false;
        STaskProgress averagedProgress;
        std::string estimated; // the last "Estimated time" text
        std::thread thread;
        bool RunsTask() const { return busy && lentTo < 0; }
    };

    STaskServerOptions m_options;
    platform::Endpoint m_endpoint;
    CClientSender m_sender; // every packet to a client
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
    uint64_t m_dispatchCount = 0;
    int m_processors = 1; // what this process may run on, at its start

    // The progress tick (owner thread) and the status queue the status thread sends from.
    int64_t m_tickCount = 0;
    std::atomic<bool> m_statusSending{true};
    std::mutex m_statusMutex;
    std::condition_variable m_statusWake;
    struct SStatusRecord {
        uint64_t clientWindow = 0;
        int32_t taskId = -1; // a record waiting for delivery is replaced by its task's next one
        CStatusReport report;
    };
    std::deque<SStatusRecord> m_statusQueue;
    bool m_statusStop = false;
    std::thread m_statusThread;
    // PROGRESS_TICK poster, when the options ask for one.
    std::mutex m_tickMutex;
    std::condition_variable m_tickWake;
    bool m_tickStop = false;
    std::thread m_tickThread;

    std::function<void(uint32_t)> m_windowMessageHandler; // owner thread

    // Set by the first CloseTasks: ended tasks then wait in FinishedTasks unannounced.
    std::atomic<bool> m_closing{false};
    // Running tasks the close dropped: their clients have had their answer (owner thread).
    std::vector<int32_t> m_abandonedIds;
};
