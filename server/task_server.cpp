#include "server/task_server.h"

#include "common/log_session.h"
#include "common/storage.h"
#include "common/task_records.h"
#include "kernel/mem_manager.h"
#include "model/lvx_exception.h"
#include "platform/message_queue.h"
#include "server/check_task.h"
#include "server/input_mapping.h"
#include "server/local_exception.h"
#include "server/task_file_name.h"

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
    if (!m_options.title.empty())
        m_endpoint.SetTitle(m_options.title);
}

CTaskServer::~CTaskServer() {
    StopCheckThreads();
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

void CTaskServer::HandleOutputRead(const CMessage&, const CTaskRequest& request) {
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

int CTaskServer::StopRunning(const std::function<bool(const CTask&)>&, bool) {
    return 0;
}

void CTaskServer::OnDispatchTasks() {}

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

void CTaskServer::OnCalculationFinished(int32_t) {}
