#include "server/task_server.h"

#include "common/log_session.h"
#include "common/solv_exception.h"
#include "common/storage.h"
#include "common/task_records.h"
#include "kernel/mem_manager.h"
#include "model/check_exception.h"
#include "model/lvx_exception.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "model/step_out_params.h"
#include "platform/message_queue.h"
#include "platform/shared_mapping.h"
#include "server/apply_scan_step.h"
#include "server/check_scan_plan.h"
#include "server/check_task.h"
#include "server/input_mapping.h"
#include "server/local_exception.h"
#include "server/output_mapping.h"
#include "server/solve_in_params.h"
#include "server/step_task.h"
#include "server/task_file_name.h"
#include "solver/stop_exception.h"
#include <ctime>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kLog = "Solver";

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

CTaskServer::CTaskServer(STaskServerOptions options)
    : m_options(std::move(options)),
      m_endpoint([this](const platform::Message& m) { return OnEndpointMessage(m); }) {
    platform::SetSendTimeout(m_options.sendTimeout);
    for (int i = 0; i < std::max(1, m_options.slots); ++i)
        m_slots.push_back(std::make_unique<SSlot>());
    if (!m_options.title.empty())
        m_endpoint.SetTitle(m_options.title);
    m_statusThread = std::thread([this] { StatusThreadProc(); });
}

CTaskServer::~CTaskServer() {
    {
        std::lock_guard<std::mutex> lock(m_statusMutex);
        m_statusStop = true;
    }
    m_statusWake.notify_all();
    if (m_statusThread.joinable())
        m_statusThread.join();
    StopCheckThreads();
    {
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        for (auto& slot : m_slots)
            if (slot->busy && slot->computation)
                slot->computation->RequestStop();
    }
    JoinSlotThreads();
}

void CTaskServer::JoinSlotThreads() {
    for (auto& slot : m_slots)
        if (slot->thread.joinable())
            slot->thread.join();
}

int CTaskServer::GetBusySlotCount() const {
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    int n = 0;
    for (const auto& slot : m_slots)
        n += slot->busy ? 1 : 0;
    return n;
}

bool CTaskServer::GetSlotTask(int slot, CTask* task) const {
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    if (slot < 0 || slot >= static_cast<int>(m_slots.size()) || !m_slots[slot]->busy)
        return false;
    if (task != nullptr)
        *task = m_slots[slot]->task;
    return true;
}

void CTaskServer::SetDispatching(bool enabled) {
    {
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        m_dispatching = enabled;
    }
    if (enabled)
        Post(DISPATCH_TASKS);
}

int CTaskServer::GetCheckThreadCount() const {
    std::lock_guard<std::mutex> lock(m_checkMutex);
    return static_cast<int>(m_checkThreads.size());
}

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

int64_t CTaskServer::OnEndpointMessage(const platform::Message& message) {
    switch (message.type) {
    case platform::MessageType::CopyData: {
        // Copy now: the bytes are valid only during this call, and the sender waits for it.
        const int32_t size = static_cast<int32_t>(message.data.size());
        m_packets.emplace_back(static_cast<int32_t>(message.kind & 0xffffffffu),
                               message.data.data(), size, message.peer);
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
            OnCalculationFinished(static_cast<int32_t>(message.wparam));
            break;
        default:
            break;
        }
        return 0;
    case platform::MessageType::Window:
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

CTaskReply CTaskServer::MakeReply(uint16_t variant, const std::string& taskName) const {
    CTaskReply reply;
    reply.window = m_endpoint.Handle();
    reply.kind = variant;
    reply.taskName = taskName;
    reply.id = -1;
    return reply;
}

bool CTaskServer::SendReply(uint64_t window, uint32_t kind, const CTaskReply& reply) {
    if (window == 0)
        return false;
    CStorage stream;
    reply.Write(&stream);
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
    if (!bytes.empty())
        stream.CopyTo(bytes.data());
    const platform::SendResult result =
        platform::SendCopyData(window, m_endpoint.Handle(), kind, bytes);
    if (!result.Ok())
        LVX_LOG_MESSAGE(kLog, "Reply of kind " << kind << " to window " << window
                                               << " could not be delivered");
    return result.Ok();
}

void CTaskServer::HandleNewTask(const CMessage&, const CTaskRequest& request) {
    CTaskReply reply = MakeReply(request.kind, request.taskName);

    CTask task;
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

    CTaskResult transfer;
    try {
        try {
            task.AllocParams();
            ReadInputMapping(task.GetInputName(), request.contentMask, task);
        } catch (const CLvxException& e) {
            throw CLocalException(CATEGORY_LVX, e.GetCode());
        } catch (const CMemException& e) {
            throw CLocalException(CATEGORY_MEMORY, e.GetCode());
        } catch (const std::bad_alloc&) {
            throw CLocalException(CATEGORY_MEMORY, 0);
        }
    } catch (const CLocalException& e) {
        transfer.ok = 0;
        transfer.category = e.GetCategory();
        transfer.value = e.GetValue();
    }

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

void CTaskServer::DropGoneConsoleOutputs() {
    std::erase_if(m_consoleOutputs, [](const SConsoleOutput& o) {
        // A handle carries its process id in the low 32 bits.
        platform::Peer owner;
        owner.uid = static_cast<uint32_t>(::getuid());
        owner.pid = static_cast<int32_t>(o.clientWindow & 0xffffffffu);
        return !platform::IsEndpointOfPeer(o.clientWindow, owner);
    });
}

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

void CTaskServer::RemoveQueuedTask(CTask task) {
    CTaskReply reply = MakeReply(task.variant, task.GetTaskName());
    reply.result.stopped = 1;
    SendReply(task.clientWindow, OUTPUTREADY_NOTIFICATION, reply);
    m_lists.ForgetTask(task);
    LVX_LOG_MESSAGE(kLog, "Task " << task.id
                                  << " is deleted from the ToSolve list. Outputready "
                                     "notification is sent");
}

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
    if (StopRunning(accept, true) > 0)
        return;
    CTask task;
    if (m_lists.toSolve.RemoveFirst(accept, &task)) {
        RemoveQueuedTask(task);
        return;
    }
    LVX_LOG_MESSAGE(kLog, "We cannot find the task to stop in the ToSolve list");
}

void CTaskServer::HandleStopTaskByName(const CTaskRequest& request) {
    const std::string name = request.taskName;
    const int32_t clientType = request.clientType;
    auto nameMatches = [&name](const CTask& t) { return EqualNoCase(t.GetTaskName(), name); };
    auto accept = [&](const CTask& t) { return nameMatches(t) && t.clientType == clientType; };
    const int bound = m_lists.toSolve.Count(nameMatches);
    for (int i = 0; i < bound; ++i) {
        CTask task;
        if (!m_lists.toSolve.RemoveFirst(accept, &task))
            break;
        RemoveQueuedTask(task);
    }
    StopRunning(accept, false);
}

int CTaskServer::StopRunning(const std::function<bool(const CTask&)>& accept, bool firstOnly) {
    int stopped = 0;
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    for (auto& slot : m_slots) {
        if (!slot->busy || !accept(slot->task))
            continue;
        LVX_LOG_MESSAGE(kLog, "StopSolving is called for task " << slot->task.id);
        // Only sets flags the solving thread polls; safe under the lock, and the slot's
        // computation cannot be handed to another task meanwhile.
        if (slot->computation)
            slot->computation->RequestStop();
        slot->stopRequested = true;
        ++stopped;
        if (firstOnly)
            break;
    }
    return stopped;
}

void CTaskServer::OnDispatchTasks() {
    CTask head;
    if (!m_lists.toSolve.GetAt(0, &head) || head.action == TASK_ACTION_CHECK)
        return;
    std::unique_lock<std::mutex> lock(m_tasksMutex);
    if (!m_dispatching)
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
    task.slot = index;
    task.startTime = static_cast<int64_t>(std::time(nullptr));
    task.scanning = Scan_CountAllRanges(task.GetScanPlan()) > 0 ? 1 : 0;
    task.outcome = CTaskResult{};
    try {
        if (slot.computation == nullptr && m_options.computationFactory)
            slot.computation = m_options.computationFactory();
        if (slot.computation == nullptr)
            throw std::runtime_error("no computation");
        slot.task = task;
        slot.busy = true;
        slot.paused = false;
        slot.stopRequested = false;
        slot.thread = std::thread([this, index] { SolverThreadProc(index); });
    } catch (...) {
        // The slot cannot run it: free the slot and answer the client with a failure.
        slot.busy = false;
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

namespace {

// The outcome of a failed computation (a stop sets only the stopped flag).
void StoreSolveFailure(CTaskResult& outcome) {
    try {
        throw;
    } catch (const CStopException&) {
        outcome.stopped = 1;
    } catch (const CMemException& e) {
        outcome.ok = 0;
        outcome.category = CATEGORY_MEMORY;
        outcome.value = e.GetCode();
    } catch (const CLvxException& e) {
        outcome.ok = 0;
        outcome.category = CATEGORY_LVX;
        outcome.value = e.GetCode();
    } catch (const CCheckException& e) {
        outcome.ok = 0;
        outcome.category = CATEGORY_CHECK;
        outcome.value = e.GetCode();
    } catch (const CSolvException& e) {
        outcome.ok = 0;
        outcome.category = CATEGORY_SOLVER;
        outcome.value = e.GetCode();
    } catch (...) {
        outcome.ok = 0;
        outcome.category = CATEGORY_UNKNOWN;
        outcome.value = 0;
    }
}

} // namespace

void CTaskServer::SolveSinglePoint(CTask& task, ITaskComputation& computation) {
    task.threads = 1;
    task.doneCounter = 0;
    const std::string nearFieldName = task.GetNearFieldFileName();
    try {
        computation.Setup(task.GetInput(), task.GetResults(), task.GetTransmittedOrders(),
                          task.GetNearField(), task.cacheFlag,
                          nearFieldName.empty() ? nullptr : nearFieldName.c_str());
        uint8_t separating = 1;
        computation.Check(&separating);
        task.outcome.separatingSolverUsable = separating;
        task.reportedSections = computation.GetSectionCount();
        task.reportedPlaneWaves = computation.GetPlaneWaveCount();
        computation.Solve(false, 1, false);
    } catch (...) {
        StoreSolveFailure(task.outcome);
    }
    StoreSinglePointResult(task.GetScanPlan(), task.GetInput(), task.GetResults(),
                           task.GetTransmittedOrders(), task.GetNearField(),
                           task.outcome.ok != 0 && task.outcome.stopped == 0);
    const STaskProgress progress = computation.GetProgress();
    task.reportedSteps = -1;
    task.reportedSections = progress.sections;
    task.reportedPlaneWaves = progress.planeWaves;
    task.reportedStages = progress.stages;
    task.elapsedTime = static_cast<int64_t>(std::time(nullptr)) - task.startTime;
}

bool CTaskServer::IsSlotStopRequested(int slot) const {
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    return m_slots[slot]->stopRequested;
}

namespace {

// Copies one step's results into the task's own output objects through their byte forms.
void CopyStepResults(CStepOutParams& record, CTask& task) {
    CStorage s;
    record.outParams->UpdateSizes();
    record.outParams->Write(&s);
    s.Rewind();
    task.GetResults()->Read(&s);
    s.Clear();
    record.transmittedOrders->Store(&s);
    s.Rewind();
    task.GetTransmittedOrders()->Load(&s);
    s.Clear();
    record.nearField->Store(&s);
    s.Rewind();
    task.GetNearField()->Load(&s);
}

} // namespace

// The steps of a scanning plan one after another in the slot: the plan is checked, every
// step's input is checked first (so that a bad step fails the task before hours of solving),
// then each step is solved on a fresh copy of the task's input into its own record.
void CTaskServer::SolveScanningSequential(CTask& task, ITaskComputation& computation, int slot) {
    CTask& shared = m_slots[slot]->task; // its counters are what the status thread reads
    CScanParams* plan = task.GetScanPlan();
    task.reportedSections = 0;
    task.reportedPlaneWaves = 0;
    task.threads = 1;
    try {
        CheckScanPlan(task.GetInput(), plan);
    } catch (...) {
        StoreSolveFailure(task.outcome);
        return;
    }
    CStepTaskList pending;
    BuildStepList(pending, plan, true);
    CStorage stream;
    task.GetInput()->Write(&stream);
    int rangeNumber = -1;
    // Check pass.
    for (CStepTask step : pending) {
        stream.Rewind();
        auto input = std::make_unique<CSolveInParams>();
        bool failed = false;
        try {
            input->Init();
            input->Read(&stream);
            step.input = input.get();
            plan->defaultN = input->CollocationPoints().GetValue();
            plan->defaultL = input->GreenTerms().GetValue();
            ApplyScanStep(plan, step, &rangeNumber);
            task.outcome = CTaskResult{};
            computation.Setup(input.get(), nullptr, nullptr, nullptr, task.cacheFlag, nullptr);
            uint8_t separating = 1;
            computation.Check(&separating);
            task.outcome.separatingSolverUsable = separating;
        } catch (...) {
            StoreSolveFailure(task.outcome);
            failed = true;
        }
        task.reportedSections = task.reportedSections + computation.GetSectionCount();
        task.reportedPlaneWaves = task.reportedPlaneWaves +
                                  computation.GetPlaneWaveCount() * computation.GetSectionCount();
        computation.Reset();
        if (failed) {
            task.outcome.contextCount = step.count;
            for (int d = 0; d < step.count && d < 2; ++d) {
                task.outcome.group[d] = step.group[d];
                task.outcome.parameter[d] = step.kind[d];
                task.outcome.item[d] = step.item[d];
                task.outcome.range[d] = rangeNumber;
                task.outcome.step[d] = step.step[d] + 1;
            }
            return;
        }
    }
    if (!Scan_CreateStepOuts(plan)) {
        task.outcome.ok = 0;
        task.outcome.category = CATEGORY_OUT_CREATION;
        return;
    }
    BuildStepList(pending, plan, false);
    shared.stepCount = static_cast<int32_t>(pending.size());
    task.stepCount = static_cast<int32_t>(pending.size());
    task.doneCounter = 0;
    task.reportedStages = 0;
    const std::string nearFieldName = task.GetNearFieldFileName();
    bool written = false;
    for (CStepTask step : pending) {
        if (IsSlotStopRequested(slot)) {
            task.outcome.stopped = 1;
            break;
        }
        stream.Rewind();
        shared.currentStep = step.ordinal;
        CStepOutParams* record = step.result;
        auto input = std::make_unique<CSolveInParams>();
        bool ok = false;
        try {
            input->Init();
            input->Read(&stream);
            step.input = input.get();
            plan->defaultN = input->CollocationPoints().GetValue();
            plan->defaultL = input->GreenTerms().GetValue();
            ApplyScanStep(plan, step, &rangeNumber);
            if (record == nullptr)
                throw std::logic_error("step without its record");
            record->status.ok = 1;
            record->status.stopped = 0;
            record->status.category = 0;
            record->status.value = 0;
            computation.Setup(input.get(), record->outParams.get(), record->transmittedOrders.get(),
                              record->nearField.get(), task.cacheFlag,
                              nearFieldName.empty() ? nullptr : nearFieldName.c_str());
            uint8_t separating = 1;
            computation.Check(&separating);
            record->status.separatingSolverUsable = separating;
            // A stop asked for while the step was set up (Setup clears the stop flags).
            if (IsSlotStopRequested(slot))
                computation.RequestStop();
            computation.Solve(false, 1, false);
            ok = true;
        } catch (...) {
            if (record != nullptr)
                StoreSolveFailure(record->status);
        }
        if (ok && !written) {
            CopyStepResults(*record, task);
            written = true;
        }
        if (ok)
            StampStepResult(input.get(), record);
        const STaskProgress progress = computation.GetProgress();
        task.doneCounter = task.doneCounter + progress.sections;
        task.reportedStages = progress.stages;
        computation.Reset();
        if (record != nullptr && record->status.stopped != 0) {
            task.outcome.stopped = 1;
            break;
        }
    }
    if (!written && task.outcome.stopped == 0) {
        task.outcome.ok = 0;
        task.outcome.category = CATEGORY_OUT_NOT_FILLED;
    }
    task.reportedSteps = task.stepCount;
}

void CTaskServer::SolverThreadProc(int index) {
    SSlot& slot = *m_slots[index];
    CTask task;
    ITaskComputation* computation = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        task = slot.task;
        computation = slot.computation.get();
    }
    LVX_LOG_MESSAGE(kLog, "Solving of task " << task.id);
    try {
        if (task.scanning != 0) {
            SolveScanningSequential(task, *computation, index);
        } else {
            SolveSinglePoint(task, *computation);
        }
    } catch (...) {
        StoreSolveFailure(task.outcome);
    }
    task.elapsedTime = static_cast<int64_t>(std::time(nullptr)) - task.startTime;
    m_lists.finishedTasks.AddTail(task);
    Post(CALCULATION_FINISHED, static_cast<uint64_t>(task.id));
    computation->Reset();
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    slot.task = CTask();
    slot.busy = false;
}

void CTaskServer::OnDispatchCheckTasks(uint64_t command) {
    switch (command & 0xffff) {
    case 1: {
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
            m_checkThreads.emplace_back([this] { CheckThreadProc(); });
            ++m_checkIdle;
        } catch (const std::system_error&) {
            LVX_LOG_MESSAGE(kLog, "A check thread cannot be started");
        }
    }
    LVX_LOG_MESSAGE(kLog, "Check dispatch - signaling");
    ++m_checkSignals;
    m_checkWake.notify_one();
}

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
            if (m_checkStop)
                return;
            --m_checkSignals;
        }
        --m_checkIdle;
        CTask task;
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
        m_lists.checked.AddTail(task);
        ++m_checkIdle;
        LVX_LOG_MESSAGE(kLog, "Check task " << task.id
                                            << " is put to the Checked list. Sending "
                                               "CHECKING_FINISHED");
        Post(CHECKING_FINISHED);
    }
}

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
        reply.transferResult.ok = 0;
        reply.transferResult.category = e.GetCategory();
        reply.transferResult.value = e.GetValue();
        SendReply(task.clientWindow, OUTPUTREADY_NOTIFICATION, reply);
        LVX_LOG_MESSAGE(kLog, "Outputready notification (after LocalException) is sent for task "
                                  << task.id);
        m_lists.ForgetTask(task);
        Post(DISPATCH_TASKS);
        return;
    }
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
        task.outputMapping.reset();
        m_lists.RemoveMapID(task.id);
        if (task.clientType != CLIENT_CONSOLE)
            task.FreeParams();
    }
    DropGoneConsoleOutputs();
}

std::vector<std::pair<uint64_t, CStatusReport>> CTaskServer::CollectStatus() {
    std::vector<std::pair<uint64_t, CStatusReport>> records;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    for (const auto& slot : m_slots) {
        if (!slot->busy || slot->computation == nullptr)
            continue;
        const CTask& task = slot->task;
        CStatusReport r;
        r.window = m_endpoint.Handle();
        r.elapsedSeconds = now - task.startTime;
        r.paused = slot->paused ? 1 : 0;
        r.stopping = slot->stopRequested ? 1 : 0;
        // The computation's progress record is read without a lock: whole values, maybe of
        // different moments, which a progress line tolerates.
        const STaskProgress p = slot->computation->GetProgress();
        const bool progressLine = !slot->paused && !slot->stopRequested;
        if (progressLine && p.sections <= 0)
            continue; // not available yet: no record
        r.sections = p.sections;
        r.section = p.section;
        r.planeWaves = p.planeWaves;
        r.planeWave = p.planeWave;
        r.stages = p.stages;
        r.stage = p.stage;
        // Percent of the current stage: step × 100 / steps in stage.
        r.percent = p.stepsInStage > 0 ? p.step * 100 / p.stepsInStage : 0;
        if (task.scanning != 0) {
            r.steps = task.stepCount;
            r.step = task.currentStep;
        } else {
            r.steps = -1;
            r.step = 0;
        }
        records.emplace_back(task.clientWindow, r);
    }
    return records;
}

void CTaskServer::StatusThreadProc() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_statusMutex);
            if (m_statusWake.wait_for(lock, m_options.statusPeriod,
                                      [this] { return m_statusStop; }))
                return;
        }
        if (!m_options.statusSending)
            continue;
        const auto records = CollectStatus();
        for (const auto& [window, report] : records) {
            CStorage stream;
            report.Write(&stream);
            std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
            stream.CopyTo(bytes.data());
            // A timed send: a hung client delays the next record by the time-out at most.
            platform::SendCopyData(window, m_endpoint.Handle(), STATUS_INFO, bytes);
        }
        if (!records.empty()) {
            Post(DISPATCH_TASKS);
            LVX_LOG_MESSAGE(kLog, "Dispatch: Status thread sending DISPATCH");
        }
    }
}
