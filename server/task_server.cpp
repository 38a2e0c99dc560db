/*
 * Serves solve and check requests from client windows: it turns packets into tasks, runs them on
 * slot or check threads and sends the replies. A request is copied into m_packets and handled on a
 * posted message; its task enters a list, a thread takes it, and a further message brings the
 * finished task back to be answered through m_sender. Slots are guarded by m_tasksMutex, while the
 * check, status and tick threads each have their own mutex and wake condition. The message
 * handlers use m_packets, m_consoleOutputs and m_taskCounter without a lock, so they must all run
 * on one thread.
 */
#include "server/task_server.h"

#include "common/log_session.h"
#include "common/solv_exception.h"
#include "common/storage.h"
#include "common/task_records.h"
#include "kernel/thread_budget.h"
#include "model/base/mem_manager.h"
#include "model/check_exception.h"
#include "model/lvx_exception.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "model/step_out_params.h"
#include "platform/message_queue.h"
#include "platform/process.h"
#include "platform/shared_mapping.h"
#include "platform/thread_name.h"
#include "server/apply_scan_step.h"
#include "server/check_scan_plan.h"
#include "server/check_task.h"
#include "server/input_mapping.h"
#include "server/local_exception.h"
#include "server/output_mapping.h"
#include "server/solve_in_params.h"
#include "server/step_task.h"
#include "server/task_failure.h"
#include "server/task_file_name.h"
#include "solver/stop_exception.h"
#include <ctime>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kLog = "Solver";

// The sizes are compared first because this form of std::equal reads as many characters of b as a
// has. The casts matter because std::tolower is undefined for negative char values.
bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// m_sender is built from the endpoint's handle, so m_endpoint has to be declared before it in the
// class. The threads start last, when the slots and options they use are in place.
CTaskServer::CTaskServer(STaskServerOptions options)
    : m_options(std::move(options)),
      m_endpoint([this](const platform::Message& m) { return OnEndpointMessage(m); }),
      m_sender(m_endpoint.Handle()) {
    platform::SetSendTimeout(m_options.sendTimeout);
    m_statusSending = m_options.statusSending;
    m_processors = AvailableProcessors();
    // There is at least one slot, even when the options ask for zero or fewer.
    for (int i = 0; i < std::max(1, m_options.slots); ++i)
        m_slots.push_back(std::make_unique<SSlot>());
    if (!m_options.title.empty())
        m_endpoint.SetTitle(m_options.title);
    m_statusThread = std::thread([this] {
        platform::NameThisThread("lvx-status");
        StatusThreadProc();
    });
    // A period of zero means no tick thread at all, which is why the destructor tests joinable()
    // before it joins.
    if (m_options.progressTickPeriod.count() > 0)
        m_tickThread = std::thread([this] {
            platform::NameThisThread("lvx-tick");
            TickThreadProc();
        });
}

// The order matters: the helper threads that post messages end first, then the check threads, then
// the computations, and the sender last because the earlier steps may still leave answers in it.
CTaskServer::~CTaskServer() {
    {
        // The flag is set under the mutex so that the tick thread cannot test it, miss the
        // notification and then wait out another period.
        std::lock_guard<std::mutex> lock(m_tickMutex);
        m_tickStop = true;
    }
    m_tickWake.notify_all();
    if (m_tickThread.joinable())
        m_tickThread.join();
    StopStatusThread();
    if (m_statusThread.joinable())
        m_statusThread.join();
    // Waits for checks in progress to run to their end; they are not asked to stop.
    StopCheckThreads();
    {
        // Every computation still running is stopped; a paused one is let go first.
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        for (auto& slot : m_slots)
            if (slot->RunsTask())
                StopSlot(*slot);
    }
    // Joined only after m_tasksMutex is released. A running computation may call LoopThreads,
    // which takes that mutex, so joining while holding it would deadlock.
    JoinSlotThreads();
    // The last answers (a close's notices among them) still reach the clients that answer;
    // one that hangs is given up after a send time-out.
    m_sender.Shutdown(m_options.sendTimeout);
}

// A thread whose function has returned is still joinable, and destroying or overwriting it
// unjoined would terminate the process. Slots that finished long ago are therefore joined here
// too.
void CTaskServer::JoinSlotThreads() {
    for (auto& slot : m_slots)
        if (slot->thread.joinable())
            slot->thread.join();
}

// Progress not yet sent is thrown away in both places where it waits, the thread's own queue and
// the sender's. The thread itself is joined by the destructor.
void CTaskServer::StopStatusThread() {
    {
        std::lock_guard<std::mutex> lock(m_statusMutex);
        m_statusStop = true;
        m_statusQueue.clear();
    }
    m_statusWake.notify_all();
    m_sender.DropQueued(STATUS_INFO);
}

int CTaskServer::GetBusySlotCount() const {
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    int n = 0;
    for (const auto& slot : m_slots)
        n += slot->busy ? 1 : 0;
    return n;
}

// Tells a computation how many threads its loops may use at this moment: its own number plus a
// share of the free slots, limited by the processors. The answer changes as slots fill and empty,
// so it holds only for the moment of the call. A slot that runs no task gets 1.
int CTaskServer::LoopThreads(int slot) const {
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    if (slot < 0 || slot >= static_cast<int>(m_slots.size()) || !m_slots[slot]->RunsTask())
        return 1;
    const int own = std::max(1, static_cast<int>(m_slots[slot]->task.threads));
    // A queued task takes the free slots: nothing is lent while one waits.
    if (m_lists.toSolve.GetCount() > 0)
        return own;
    // `rank` counts the running tasks in earlier slots. `running` is at least 1, because the slot
    // asked about was found running under this same lock, so the division below is sound. With 3
    // free slots and 2 running tasks, the first is lent 2 and the second 1.
    int free = 0, busy = 0, running = 0, rank = 0;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const SSlot& s = *m_slots[i];
        if (!s.busy) {
            ++free;
            continue;
        }
        ++busy;
        if (s.RunsTask()) {
            if (static_cast<int>(i) < slot)
                ++rank;
            ++running;
        }
    }
    // The free slots shared out over the running tasks, the first ones in slot order taking
    // one more where they do not divide evenly.
    const int share = free / running + (rank < free % running ? 1 : 0);
    // Leaves one processor for each busy slot beyond the task's own threads, but never goes below
    // those own threads. With 4 processors, 8 slots and 2 running tasks of one thread each, the
    // share is 3 and own + share is 4, but the cap is 4 - (2 - 1) = 3, so the result is 3.
    const int cap = std::max(own, m_processors - (busy - own));
    return std::min(own + share, cap);
}

// Gives out a copy, since the slot's task may change once the lock is released. With a null `task`
// the call just tells whether the slot runs one.
bool CTaskServer::GetSlotTask(int slot, CTask* task) const {
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    if (slot < 0 || slot >= static_cast<int>(m_slots.size()) || !m_slots[slot]->RunsTask())
        return false;
    if (task != nullptr)
        *task = m_slots[slot]->task;
    return true;
}

// Switching off only holds back new starts; running tasks go on. Switching on posts a dispatch,
// because tasks queued in the meantime would otherwise wait for some other event to start them.
void CTaskServer::SetDispatching(bool enabled) {
    {
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        m_dispatching = enabled;
    }
    if (enabled)
        Post(DISPATCH_TASKS);
}

bool CTaskServer::IsDispatching() const {
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    return m_dispatching;
}

void CTaskServer::SetStatusSending(bool enabled) {
    m_statusSending = enabled;
}

bool CTaskServer::IsStatusSending() const {
    return m_statusSending.load();
}

int CTaskServer::GetCheckThreadCount() const {
    std::lock_guard<std::mutex> lock(m_checkMutex);
    return static_cast<int>(m_checkThreads.size());
}

// The joins run without the mutex, which the threads need in order to wake and see the flag. The
// vector can be walked unlocked because OnDispatchCheckTasks starts no thread once m_checkStop is
// set.
void CTaskServer::StopCheckThreads() {
    {
        std::lock_guard<std::mutex> lock(m_checkMutex);
        m_checkStop = true;
    }
    m_checkWake.notify_all();
    for (std::thread& t : m_checkThreads)
        if (t.joinable())
            t.join();
}

int CTaskServer::Run() {
    return platform::MessageQueue::ForThisThread()->Run();
}

void CTaskServer::Quit(int code) {
    m_endpoint.PostQuit(code);
}

void CTaskServer::Post(uint32_t id, uint64_t wparam, int64_t lparam) {
    m_endpoint.Post(id, wparam, lparam);
}

// Copied data is only stored here and answered with 1, so the sending client is released before
// its request is parsed. The real work happens on the posted messages.
int64_t CTaskServer::OnEndpointMessage(const platform::Message& message) {
    switch (message.type) {
    case platform::MessageType::CopyData: {
        // Copy now: the bytes are valid only during this call, and the sender waits for it.
        const int32_t size = static_cast<int32_t>(message.data.size());
        m_packets.emplace_back(static_cast<int32_t>(message.kind & 0xffffffffu),
                               message.data.data(), size, message.peer);
        // One message is posted for each packet, and OnMessageQueued takes one packet for each
        // message, so the two counts stay in step.
        Post(MESSAGE_QUEUED);
        return 1;
    }
    case platform::MessageType::Posted:
        switch (message.id) {
        case MESSAGE_QUEUED:
            OnMessageQueued();
            break;
        case DISPATCH_TASKS:
            OnDispatchTasks();
            break;
        case DISPATCH_CHECK_TASKS:
            OnDispatchCheckTasks(message.wparam);
            break;
        case CHECKING_FINISHED:
            OnCheckingFinished();
            break;
        case CALCULATION_FINISHED:
            // The id was widened to an unsigned 64-bit value for posting and is narrowed back
            // here.
            OnCalculationFinished(static_cast<int32_t>(message.wparam));
            break;
        case PROGRESS_TICK:
            OnProgressTick();
            break;
        default:
            break;
        }
        return 0;
    case platform::MessageType::Window:
        if (m_windowMessageHandler)
            m_windowMessageHandler(message.id);
        return 0;
    }
    return 0;
}

void CTaskServer::OnMessageQueued() {
    if (m_packets.empty())
        return;
    DropGoneConsoleOutputs();
    CMessage packet = std::move(m_packets.front());
    m_packets.pop_front();
    LVX_LOG_MESSAGE(kLog, "New message is extacted from the queue, type = " << packet.kind);

    // Kinds other than these four are dropped before their contents are parsed, so the default
    // case of the switch below is not reached.
    if (packet.kind != NEW_TASK && packet.kind != OUTPUT_READ && packet.kind != STOP_TASK &&
        packet.kind != STOP_TASK_BY_NAME)
        return;

    CStorage stream;
    if (packet.size > 0)
        stream.Load(packet.data.data(), packet.size);
    CTaskRequest request;
    if (!request.Read(&stream)) {
        LVX_LOG_MESSAGE(kLog, "Malformed request of kind " << packet.kind << " from process "
                                                           << packet.peer.pid << " is dropped");
        return;
    }
    // The reply address must be a window of the process that sent the request; a stop by
    // name names none and is answered to nobody.
    const bool nullAllowed = packet.kind == STOP_TASK_BY_NAME && request.window == 0;
    if (!nullAllowed && !platform::IsEndpointOfPeer(request.window, packet.peer)) {
        LVX_LOG_MESSAGE(kLog, "Request of kind " << packet.kind << " from process "
                                                 << packet.peer.pid
                                                 << " names a window not its own; dropped");
        return;
    }

    switch (packet.kind) {
    case NEW_TASK:
        HandleNewTask(packet, request);
        break;
    case OUTPUT_READ:
        HandleOutputRead(packet, request);
        break;
    case STOP_TASK:
        HandleStopTask(packet, request);
        break;
    case STOP_TASK_BY_NAME:
        HandleStopTaskByName(request);
        break;
    default:
        break;
    }
}

// The id of -1 names no task; SendTaskNotice overwrites it with a real one.
CTaskReply CTaskServer::MakeReply(uint16_t variant, const std::string& taskName) const {
    CTaskReply reply;
    reply.window = m_endpoint.Handle();
    reply.kind = variant;
    reply.taskName = taskName;
    reply.id = -1;
    return reply;
}

// A zero window means there is nobody to answer, as with a stop by name. The reply is serialized
// here and its bytes are moved into the sender's queue, so the caller may change or drop the reply
// straight afterwards.
void CTaskServer::SendReply(uint64_t window, uint32_t kind, const CTaskReply& reply) {
    if (window == 0)
        return;
    CStorage stream;
    reply.Write(&stream);
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
    if (!bytes.empty())
        stream.CopyTo(bytes.data());
    m_sender.Queue(window, kind, std::move(bytes));
}

void CTaskServer::SendTaskNotice(const CTask& task, uint32_t kind) {
    // The notices of the window and of the close name the task by its id as well.
    CTaskReply reply = MakeReply(task.variant, task.GetTaskName());
    reply.id = task.id;
    reply.inputsIncluded = 0;
    SendReply(task.clientWindow, kind, reply);
}

// Registers the task, reads its input, tells the client how that went and then queues the task.
// The window record is added first, so the exits that give the task up go through ForgetTask,
// which removes the record again.
void CTaskServer::HandleNewTask(const CMessage&, const CTaskRequest& request) {
    CTaskReply reply = MakeReply(request.kind, request.taskName);

    CTask task;
    // The number is used up even if reading the input fails, so a later task does not get the same
    // one.
    task.id = m_taskCounter;
    m_lists.AddMapID(task.id, request.window);
    ++m_taskCounter;
    task.returnInputs = request.returnInputs;
    task.action = request.action;
    task.clientWindow = request.window;
    task.clientType = request.clientType;
    task.cacheFlag = request.enableCache;
    task.parallelFlag = request.parallel;
    task.nearFieldFlag = request.nearField;
    task.variant = request.kind;
    // Names are taken from the request only for kind 1; for other kinds the task keeps the names
    // it was created with. Without the NAMES_OUTPUT bit an input name of "job" gives the output
    // name "job.out".
    if (request.kind == 1) {
        if ((request.namesMask & NAMES_INPUT) != 0)
            task.SetInputName(request.inputName);
        task.SetOutputName((request.namesMask & NAMES_OUTPUT) != 0 ? request.outputName
                                                                   : request.inputName + ".out");
        task.SetTaskName(request.taskName);
    }
    LVX_LOG_MESSAGE(kLog,
                    "New task parameters. Name=\""
                        << task.GetTaskName() << "\", ID=" << task.id << ", "
                        << (task.action == TASK_ACTION_SOLVE ? "Action=Solve" : "Action=Check"));

    // The inner handlers turn model, memory and allocation errors into a CLocalException, and the
    // outer one turns that into the result for the client. A CLocalException thrown directly while
    // reading takes the same way out.
    CTaskResult transfer;
    try {
        try {
            task.AllocParams();
            ReadInputMapping(task.GetInputName(), request.contentMask, task);
        } catch (const CLvxException& e) {
            LogTaskFailure(CATEGORY_LVX, e.GetCode(), e.GetOrigin());
            throw CLocalException(CATEGORY_LVX, e.GetCode());
        } catch (const CMemException& e) {
            LogTaskFailure(CATEGORY_MEMORY, e.GetCode(), e.GetOrigin());
            throw CLocalException(CATEGORY_MEMORY, e.GetCode());
        } catch (const std::bad_alloc&) {
            throw CLocalException(CATEGORY_MEMORY, MEM_OUT_OF_MEMORY);
        }
    } catch (const CLocalException& e) {
        transfer.ok = 0;
        transfer.category = e.GetCategory();
        transfer.value = e.GetValue();
    }

    // Sent on success as well as on failure, and queued before the task enters a list, so it goes
    // to the sender ahead of any result of the same task.
    reply.transferResult = transfer;
    SendReply(task.clientWindow, READ_NOTIFICATION, reply);
    if (transfer.ok == 0) {
        LVX_LOG_MESSAGE(kLog,
                        "Read notification about errors for task " << request.id << " is sent");
        m_lists.ForgetTask(task);
        return;
    }
    LVX_LOG_MESSAGE(kLog, "Read notification for task " << request.id << " is sent");

    if (task.action == TASK_ACTION_CHECK) {
        m_lists.toCheck.AddTail(task);
        LVX_LOG_MESSAGE(kLog, "Task " << task.id
                                      << " is added to ToCheck list. Sending DISPATCH_CHECK_TASKS");
        // Posted after AddTail, because the thread woken by it looks for a task in the list. The 0
        // is the command to start a check; 1 would shut the check threads down.
        Post(DISPATCH_CHECK_TASKS, 0);
    } else if (task.action == TASK_ACTION_SOLVE) {
        if (task.nearFieldFlag != 0)
            task.SetNearFieldFileName(
                ChooseNearFieldFileName(m_options.resultsFolder, task.GetTaskName()));
        m_lists.toSolve.AddTail(task);
        LVX_LOG_MESSAGE(kLog,
                        "Task " << task.id << " is added to ToSolve list. Sending DISPATCH_TASKS");
        Post(DISPATCH_TASKS);
    } else {
        m_lists.ForgetTask(task);
    }
}

// Reads and changes slots without locking, so the caller must hold m_tasksMutex. Slots already
// asked to stop are passed over, which keeps repeated calls from stopping and logging the same
// task again.
void CTaskServer::StopTasksOfGoneConsoleClients() {
    for (auto& slotPtr : m_slots) {
        SSlot& slot = *slotPtr;
        if (!slot.RunsTask() || slot.stopRequested || slot.task.clientType != CLIENT_CONSOLE)
            continue;
        // A handle carries its process id in the low 32 bits.
        const auto pid = static_cast<int32_t>(slot.task.clientWindow & 0xffffffffu);
        if (!platform::HasProcessEnded(pid))
            continue;
        LVX_LOG_MESSAGE(kLog, "The client of task " << slot.task.id << " (process " << pid
                                                    << ") has ended; the task is stopped");
        StopSlot(slot);
    }
}

// Lets go of output mappings whose client window no longer exists, since no OUTPUT_READ will come
// for them. The owner is assumed to run under the server's own user id. A handle of 0x700001234
// gives the process id 0x1234.
void CTaskServer::DropGoneConsoleOutputs() {
    std::erase_if(m_consoleOutputs, [](const SConsoleOutput& o) {
        // A handle carries its process id in the low 32 bits.
        platform::Peer owner;
        owner.uid = static_cast<uint32_t>(::getuid());
        owner.pid = static_cast<int32_t>(o.clientWindow & 0xffffffffu);
        return !platform::IsEndpointOfPeer(o.clientWindow, owner);
    });
}

// An acknowledgement ends the server's hold on a result: a console client's mapping is in
// m_consoleOutputs, an interactive client's task is in the solved list. An interactive client that
// reports a failed read leaves its task in that list.
void CTaskServer::HandleOutputRead(const CMessage&, const CTaskRequest& request) {
    if (request.clientType == CLIENT_CONSOLE) {
        // The console client has read its output: the oldest mapping of its window goes.
        auto it =
            std::find_if(m_consoleOutputs.begin(), m_consoleOutputs.end(),
                         [&](const SConsoleOutput& o) { return o.clientWindow == request.window; });
        if (it != m_consoleOutputs.end())
            m_consoleOutputs.erase(it);
        return;
    }
    if (request.clientType != CLIENT_INTERACTIVE || request.result.ok == 0)
        return;
    // The request names no task: of the window's solved tasks, the one notified last is the
    // one the client has just read (an older one whose client never acknowledged it must not
    // catch every later acknowledgement).
    int32_t id = -1;
    // There is no break, so the last match wins. If the list holds tasks 4, 7 and 9, and 4 and 9
    // belong to this window, id ends as 9.
    for (const CTask& t : m_lists.solved.GetAll())
        if (t.clientWindow == request.window)
            id = t.id;
    CTask task;
    if (id < 0 || !m_lists.solved.RemoveById(id, &task))
        return;
    task.outputMapping.reset();
    LVX_LOG_MESSAGE(kLog, "Task " << task.id << " is deleted from the Solved list");
    m_lists.ForgetTask(task);
}

// The caller must already have taken the task out of the toSolve list. The client gets the same
// kind of notification, with the stopped flag, as for a task stopped while running.
void CTaskServer::RemoveQueuedTask(CTask task) {
    CTaskReply reply = MakeReply(task.variant, task.GetTaskName());
    reply.result.stopped = 1;
    SendReply(task.clientWindow, OUTPUTREADY_NOTIFICATION, reply);
    m_lists.ForgetTask(task);
    LVX_LOG_MESSAGE(kLog, "Task " << task.id
                                  << " is deleted from the ToSolve list. Outputready "
                                     "notification is sent");
}

// When the window has no record at all, the client is still sent a stopped notification, so it is
// not left waiting for one.
void CTaskServer::HandleStopTask(const CMessage&, const CTaskRequest& request) {
    CMapID record;
    if (!m_lists.FindMapIDByWindow(request.window, &record)) {
        CTaskReply reply = MakeReply(request.kind, std::string());
        reply.result.stopped = 1;
        SendReply(request.window, OUTPUTREADY_NOTIFICATION, reply);
        LVX_LOG_MESSAGE(kLog, "Outputready notification is sent - we cannot find a task to stop");
        return;
    }
    // The window's running or queued task, by name when the request names one: a solved task
    // still waiting for its acknowledgement must not hide the task the client wants stopped.
    const uint64_t window = request.window;
    const std::string name = request.taskName;
    auto accept = [window, name](const CTask& t) {
        return t.clientWindow == window && (name.empty() || t.GetTaskName() == name);
    };
    // Running tasks are searched before queued ones, and only one task is stopped. Nothing is sent
    // for a running one here; its answer follows from OnCalculationFinished when its thread has
    // ended.
    if (StopRunning(accept, true) > 0)
        return;
    CTask task;
    if (m_lists.toSolve.RemoveFirst(accept, &task)) {
        RemoveQueuedTask(task);
        return;
    }
    LVX_LOG_MESSAGE(kLog, "We cannot find the task to stop in the ToSolve list");
}

// Unlike HandleStopTask, this ignores case and the window and acts on every queued or running task
// that has the name and the client type.
void CTaskServer::HandleStopTaskByName(const CTaskRequest& request) {
    const std::string name = request.taskName;
    const int32_t clientType = request.clientType;
    auto nameMatches = [&name](const CTask& t) { return EqualNoCase(t.GetTaskName(), name); };
    auto accept = [&](const CTask& t) { return nameMatches(t) && t.clientType == clientType; };
    // An upper limit that keeps the loop finite, counted by name alone. With three queued tasks of
    // that name, one of them from another client type, the limit is 3; two are removed and the
    // third attempt finds nothing and breaks off.
    const int bound = m_lists.toSolve.Count(nameMatches);
    for (int i = 0; i < bound; ++i) {
        CTask task;
        if (!m_lists.toSolve.RemoveFirst(accept, &task))
            break;
        RemoveQueuedTask(task);
    }
    StopRunning(accept, false);
}

// `accept` is called with m_tasksMutex held, so it must not call a method that locks this mutex,
// such as GetSlotTask.
int CTaskServer::StopRunning(const std::function<bool(const CTask&)>& accept, bool firstOnly) {
    int stopped = 0;
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    for (auto& slot : m_slots) {
        if (!slot->RunsTask() || !accept(slot->task))
            continue;
        StopSlot(*slot);
        ++stopped;
        if (firstOnly)
            break;
    }
    return stopped;
}

// The caller must hold m_tasksMutex. This only asks: the slot stays busy until its thread has seen
// the request and ended.
void CTaskServer::StopSlot(SSlot& slot) {
    // A paused task must run again to see the request.
    if (slot.paused) {
        slot.paused = false;
        slot.pauseGate.SetPaused(false);
    }
    LVX_LOG_MESSAGE(kLog, "StopSolving is called for task " << slot.task.id);
    // Only sets flags the computations poll; safe under the lock, and neither the slot's
    // computation nor its workers' can go away meanwhile.
    if (slot.computation)
        slot.computation->RequestStop();
    // Workers are separate computations helping with the slot's task, so the request has to reach
    // each of them as well.
    for (ITaskComputation* worker : slot.workers)
        worker->RequestStop();
    slot.stopRequested = true;
}

// Takes no lock, so the caller must hold m_tasksMutex, and the index is good only while it does.
// The result is -1 when no slot runs the task.
int CTaskServer::FindRunningSlot(int32_t taskId) const {
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i]->RunsTask() && m_slots[i]->task.id == taskId)
            return static_cast<int>(i);
    return -1;
}

// Starts at most one task for each message and posts another after a success. The chain ends when
// the list is empty, no slot is free or dispatching is off.
void CTaskServer::OnDispatchTasks() {
    CTask head;
    // This copy of the head is only for looking. The task is taken later with RemoveHead, which
    // can still fail, because the list has its own lock and may change in between.
    if (!m_lists.toSolve.GetAt(0, &head) || head.action == TASK_ACTION_CHECK)
        return;
    std::unique_lock<std::mutex> lock(m_tasksMutex);
    // A closing Solver starts nothing more.
    if (!m_dispatching || m_closing)
        return;
    int index = -1;
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (!m_slots[i]->busy) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        // The end of a running task posts the next DISPATCH_TASKS: no polling here.
        LVX_LOG_MESSAGE(kLog, "Dispatch: all solvers are busy");
        return;
    }
    SSlot& slot = *m_slots[index];
    CTask task;
    if (!m_lists.toSolve.RemoveHead(&task))
        return;
    if (slot.thread.joinable())
        slot.thread.join(); // the slot's previous thread has ended: it cleared busy last
    // Filled in on the local task before it is copied into the slot, so the failure path below
    // returns a task with the same values.
    task.slot = index;
    task.startTime = static_cast<int64_t>(std::time(nullptr));
    task.scanning = Scan_CountAllRanges(task.GetScanPlan()) > 0 ? 1 : 0;
    task.outcome = CTaskResult{};
    // Covers the factory as well as the thread, since the std::thread constructor throws when the
    // system cannot start one. A slot's computation is created on first use and kept for later
    // tasks.
    try {
        if (slot.computation == nullptr && m_options.computationFactory)
            slot.computation = m_options.computationFactory();
        if (slot.computation == nullptr)
            throw std::runtime_error("no computation");
        slot.computation->SetPauseGate(&slot.pauseGate);
        // The computation calls this from its own threads during the run. LoopThreads locks
        // m_tasksMutex, so a call made early in the new thread waits until this method has
        // released it.
        slot.computation->SetThreadLender([this, index] { return LoopThreads(index); });
        slot.pauseGate.SetPaused(false);
        // All of the slot's state is reset before its thread exists, so the thread cannot meet
        // leftovers of the previous task such as a stop request or old workers.
        slot.task = task;
        slot.busy = true;
        slot.lentTo = -1;
        slot.paused = false;
        slot.stopRequested = false;
        slot.abandoned = false;
        slot.sequence = ++m_dispatchCount;
        slot.workers.clear();
        slot.averaged = false;
        slot.estimated.clear();
        slot.thread = std::thread([this, index] {
            platform::NameThisThread("lvx-slot");
            SolverThreadProc(index);
        });
    } catch (...) {
        // The slot cannot run it: free the slot and answer the client with a failure.
        slot.busy = false;
        // Unlocked first, as the list may call an observer that asks the server about its slots.
        // The failed task then takes the normal way back through finishedTasks, so
        // OnCalculationFinished answers the client.
        lock.unlock();
        task.outcome.ok = 0;
        task.outcome.category = CATEGORY_UNKNOWN;
        m_lists.finishedTasks.AddTail(task);
        Post(CALCULATION_FINISHED, static_cast<uint64_t>(task.id));
        return;
    }
    LVX_LOG_MESSAGE(kLog, "Dispatch: solver thread started for task " << task.id);
    lock.unlock();
    // More queued tasks may fit into further free slots.
    Post(DISPATCH_TASKS);
}

// The command is in the low 16 bits: 0 asks for a check, 1 stops the check threads, and other
// values are ignored. For example, 0x10001 also means stop.
void CTaskServer::OnDispatchCheckTasks(uint64_t command) {
    switch (command & 0xffff) {
    case 1: {
        // Sets the flag and wakes the threads without waiting for them; StopCheckThreads joins
        // them later.
        std::lock_guard<std::mutex> lock(m_checkMutex);
        m_checkStop = true;
        m_checkWake.notify_all();
        return;
    }
    case 0:
        break;
    default:
        return;
    }
    if (m_lists.toCheck.IsEmpty())
        return;
    std::lock_guard<std::mutex> lock(m_checkMutex);
    if (m_checkStop)
        return;
    // One more thread whenever none waits: their number grows to the largest number of
    // checks waiting at one moment.
    if (m_checkIdle.load() == 0) {
        try {
            m_checkThreads.emplace_back([this] {
                platform::NameThisThread("lvx-check");
                CheckThreadProc();
            });
            // Counted here and not in the new thread, which may not have run yet when the next
            // dispatch looks at the number.
            ++m_checkIdle;
        } catch (const std::system_error&) {
            LVX_LOG_MESSAGE(kLog, "A check thread cannot be started");
        }
    }
    LVX_LOG_MESSAGE(kLog, "Check dispatch - signaling");
    // The counter remembers the request when no thread is waiting, where a bare notification would
    // be lost. A check thread that becomes free sees it before it goes to sleep.
    ++m_checkSignals;
    m_checkWake.notify_one();
}

// Each check thread makes one computation and uses it for all its checks. If that fails, the
// thread goes on and answers its tasks with a failure; an exception leaving the thread function
// would end the process.
void CTaskServer::CheckThreadProc() {
    std::unique_ptr<ITaskComputation> computation;
    try {
        if (m_options.computationFactory)
            computation = m_options.computationFactory();
    } catch (...) {
        computation.reset();
    }
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_checkMutex);
            m_checkWake.wait(lock, [this] { return m_checkStop || m_checkSignals > 0; });
            // Stopping comes before pending signals, so tasks still in the toCheck list are left
            // unchecked.
            if (m_checkStop)
                return;
            --m_checkSignals;
        }
        --m_checkIdle;
        CTask task;
        // The list may be empty by now, since signals and tasks are counted separately. The thread
        // then counts itself idle again and waits.
        if (!m_lists.toCheck.RemoveHead(&task)) {
            ++m_checkIdle;
            continue;
        }
        LVX_LOG_MESSAGE(kLog, "Check task " << task.id << " is removed from ToCheck list");
        if (computation != nullptr) {
            CheckTask(task, *computation);
        } else {
            task.outcome.ok = 0;
            task.outcome.category = CATEGORY_UNKNOWN;
            task.outcome.value = 0;
        }
        // Added before the message is posted, so that OnCheckingFinished has a task to take.
        m_lists.checked.AddTail(task);
        ++m_checkIdle;
        LVX_LOG_MESSAGE(kLog, "Check task " << task.id
                                            << " is put to the Checked list. Sending "
                                               "CHECKING_FINISHED");
        Post(CHECKING_FINISHED);
    }
}

// Takes whichever checked task is first, not necessarily the one whose thread posted this message.
// One message comes with each task, so the counts still match.
void CTaskServer::OnCheckingFinished() {
    CTask task;
    if (!m_lists.checked.RemoveHead(&task))
        return;
    LVX_LOG_MESSAGE(kLog, "Checked task " << task.id << " is removed from Checked list");
    CTaskReply reply = MakeReply(task.variant, task.GetTaskName());
    reply.result = task.outcome;
    SendReply(task.clientWindow, CHECKED_NOTIFICATION, reply);
    m_lists.ForgetTask(task);
    LVX_LOG_MESSAGE(kLog, "CHECKED_NOTIFICATION is sent for task " << task.id);
}

// Answers a task whose thread has ended, looked up by id because several slots may finish close
// together. There are three ways out: stopped, output that could not be written, and output handed
// over. A computation that failed without being stopped still goes through WriteOutputMapping.
void CTaskServer::OnCalculationFinished(int32_t taskId) {
    CTask task;
    if (!m_lists.finishedTasks.RemoveById(taskId, &task))
        return;
    LVX_LOG_MESSAGE(kLog, "Calculation finished for task " << task.id);
    CTaskReply reply = MakeReply(task.variant, task.GetTaskName());
    reply.result = task.outcome;
    reply.elapsedSeconds = task.elapsedTime;
    reply.steps = task.reportedSteps;
    reply.sections = task.reportedSections;
    reply.planeWaves = task.reportedPlaneWaves;
    reply.stages = task.reportedStages;

    if (task.outcome.stopped != 0) {
        SendReply(task.clientWindow, OUTPUTREADY_NOTIFICATION, reply);
        m_lists.ForgetTask(task);
        Post(DISPATCH_TASKS);
        LVX_LOG_MESSAGE(kLog, "Outputready notification is sent for stopped task " << task.id);
        return;
    }
    try {
        task.outputMapping = WriteOutputMapping(task, reply);
    } catch (const CLocalException& e) {
        // The failure to write goes into transferResult, while `result` keeps the outcome of the
        // computation itself, so the client can tell the two apart.
        reply.transferResult.ok = 0;
        reply.transferResult.category = e.GetCategory();
        reply.transferResult.value = e.GetValue();
        // No mapping holds any block: a client must not go looking for them.
        reply.contentMask = 0;
        reply.inputsIncluded = 0;
        SendReply(task.clientWindow, OUTPUTREADY_NOTIFICATION, reply);
        LVX_LOG_MESSAGE(kLog, "Outputready notification (after LocalException) is sent for task "
                                  << task.id);
        m_lists.ForgetTask(task);
        Post(DISPATCH_TASKS);
        return;
    }
    // An interactive client's task waits in the solved list, with its parameters and its hold on
    // the mapping, until HandleOutputRead removes it. A console client's task needs only the
    // mapping from here on.
    if (task.clientType == CLIENT_INTERACTIVE)
        m_lists.solved.AddTail(task);
    else if (task.clientType == CLIENT_CONSOLE)
        task.FreeParams();
    LVX_LOG_MESSAGE(kLog, "Sending DISPATCH_TASKS");
    Post(DISPATCH_TASKS);
    SendReply(task.clientWindow, OUTPUTREADY_NOTIFICATION, reply);
    LVX_LOG_MESSAGE(kLog, "Outputready notification is sent for task " << task.id);
    if (task.clientType != CLIENT_INTERACTIVE) {
        // The console client reads the mapping while it handles the notification, or later:
        // the mapping stays until its OUTPUT_READ or until its window is gone.
        if (task.clientType == CLIENT_CONSOLE && task.outputMapping != nullptr)
            m_consoleOutputs.push_back({task.id, task.clientWindow, task.outputMapping});
        // Gives up this copy's hold. For a console client the entry just added keeps the mapping
        // alive; for other client types nothing was added here.
        task.outputMapping.reset();
        // Without the record, a later STOP_TASK from this window no longer finds this task.
        m_lists.RemoveMapID(task.id);
        if (task.clientType != CLIENT_CONSOLE)
            task.FreeParams();
    }
    // Runs after the new entry is added, so a mapping whose client has gone in the meantime is let
    // go at once.
    DropGoneConsoleOutputs();
}

// Takes one progress record at a time and serializes it outside the lock, so threads adding
// records do not wait for that work. A stop is tested before the queue is read, so waiting records
// are dropped.
void CTaskServer::StatusThreadProc() {
    for (;;) {
        SStatusRecord record;
        {
            std::unique_lock<std::mutex> lock(m_statusMutex);
            m_statusWake.wait(lock, [this] { return m_statusStop || !m_statusQueue.empty(); });
            if (m_statusStop)
                return;
            record = m_statusQueue.front();
            m_statusQueue.pop_front();
        }
        CStorage stream;
        record.report.Write(&stream);
        std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
        stream.CopyTo(bytes.data());
        // Into the client's own queue: a hung client delays no other client's records.
        m_sender.Queue(record.clientWindow, STATUS_INFO, std::move(bytes), record.taskId);
        // Each record sent also prompts a dispatch, which does nothing when no task is waiting or
        // no slot is free.
        Post(DISPATCH_TASKS);
        LVX_LOG_MESSAGE(kLog, "Dispatch: Status thread sending DISPATCH");
    }
}

// wait_for gives back the value of the predicate: false after a full period, which posts a tick,
// and true once the destructor has set m_tickStop, which ends the loop without waiting for the
// period to run out.
void CTaskServer::TickThreadProc() {
    std::unique_lock<std::mutex> lock(m_tickMutex);
    while (!m_tickWake.wait_for(lock, m_options.progressTickPeriod, [this] { return m_tickStop; }))
        Post(PROGRESS_TICK);
}
