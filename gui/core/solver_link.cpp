// CSolverLink: construction, message routing, the task states and the requests.
#include "gui/core/solver_link.h"

#include "common/helper_programs.h"
#include "common/message_reporter.h"
#include "common/problem_number.h"
#include "common/registry.h"
#include "common/solver_identity.h"
#include "common/solver_lookup.h"
#include "common/status_pane.h"
#include "common/storage.h"
#include "common/task_mappings.h"
#include "gui/core/solver_link_document.h"
#include "gui/core/solver_link_messages.h"
#include "gui/core/solver_link_window.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "model/scan_binary.h"
#include "model/task_request.h"
#include "platform/endpoint.h"
#include "platform/message_queue.h"
#include "platform/shared_mapping.h"

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kBlockSize = 8192;
// The Solver program: the file the folder prompt looks for, and the prompt's title.
constexpr const char* kSolverProgram = "lumavex-solver";
constexpr const char* kSolverFolderTitle =
    "Select folder containing Lumavex Solver (lumavex-solver)";

std::string TaskNameOf(uint32_t problem) {
    char text[64];
    std::snprintf(text, sizeof text, "Lumavex Problem %u", static_cast<unsigned>(problem));
    return text;
}

// The Solver's endpoint once it exists, looked for every kSolverStartPollMs up to
// kSolverStartWaitMs. Meanwhile the sends addressed to this program are served (the packets
// they bring are only queued), so that its peers are not held up by the wait.
uint64_t WaitForSolverEndpoint() {
    const auto start = std::chrono::steady_clock::now();
    const auto limit = start + std::chrono::milliseconds(kSolverStartWaitMs);
    std::shared_ptr<platform::MessageQueue> queue = platform::MessageQueue::ForThisThread();
    for (;;) {
        if (uint64_t solver = platform::FindEndpoint(solver_identity::kWindowTitle))
            return solver;
        const auto now = std::chrono::steady_clock::now();
        if (now >= limit)
            return 0;
        queue->WaitServing(-1, 0,
                           std::min(limit, now + std::chrono::milliseconds(kSolverStartPollMs)));
    }
}

} // namespace

// Posts SOLVER_ALIVE_PROBE to the frame every kSolverAliveProbeMs while it lives; the look
// itself is taken on the frame's thread, when the probe is handled.
class CSolverLink::CAliveProbe {
public:
    explicit CAliveProbe(platform::EndpointHandle target) {
        m_thread = std::thread([this, target] { Run(target); });
    }
    ~CAliveProbe() {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    CAliveProbe(const CAliveProbe&) = delete;
    CAliveProbe& operator=(const CAliveProbe&) = delete;

private:
    void Run(platform::EndpointHandle target) {
        std::unique_lock<std::mutex> lock(m_lock);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(kSolverAliveProbeMs),
                                [this] { return m_stop; }))
            platform::PostToEndpoint(target, SOLVER_ALIVE_PROBE);
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

CSolverLink::CSolverLink(ISolverLinkWindow& window, DocumentSource activeDocument)
    : m_window(window), m_document(std::move(activeDocument)) {}

CSolverLink::~CSolverLink() = default;

void CSolverLink::Attach(platform::EndpointHandle frame) {
    m_frame = frame;
    UpdateProbe();
}

bool CSolverLink::HandleMessage(const platform::Message& message, int64_t* answer) {
    int64_t result = 0;
    bool mine = true;
    if (message.type == platform::MessageType::CopyData)
        result = OnCopyData(message);
    else if (message.type == platform::MessageType::Posted && message.id == REPLY_QUEUED)
        result = OnReplyQueued();
    else if (message.type == platform::MessageType::Posted && message.id == SOLVER_ALIVE_PROBE)
        OnSolverAliveProbe();
    else
        mine = false;
    if (answer != nullptr)
        *answer = result;
    return mine;
}

// ---- task states

void CSolverLink::SetSolving(bool on, int how) {
    if (m_solving == on)
        return;
    if (on)
        StartTaskStatus();
    else
        EndTaskStatus(how == 1 ? "Calculation stopped" : "Calculation finished");
    m_solving = on;
    UpdateProbe();
    m_window.ReloadRightPane();
}

void CSolverLink::SetChecking(bool on) {
    if (m_checking == on)
        return;
    m_checking = on;
    UpdateProbe();
    m_window.ReloadRightPane();
}

void CSolverLink::UpdateProbe() {
    const bool busy = m_solving || m_checking;
    if (busy && !m_probe && m_frame != 0)
        m_probe = std::make_unique<CAliveProbe>(m_frame);
    else if (!busy)
        m_probe.reset();
    if (!busy)
        m_awaitingSince.reset();
}

void CSolverLink::CloseInputMapping() {
    m_inputMapping.reset();
}

void CSolverLink::OnSolverAliveProbe() {
    // A reply being handled decides the state itself; the next look comes soon enough.
    if (m_handling || !(m_solving || m_checking))
        return;
    if (!IsSolverAlive(m_submittedTo)) {
        EndWithoutSolver();
        return;
    }
    // Alive, but it has not read the input or answered a Stop in all that time: a Solver
    // that no longer serves (a hung or stopped process) would keep the task waiting for ever.
    if (m_awaitingSince && std::chrono::steady_clock::now() - *m_awaitingSince > m_answerLimit)
        EndWithoutSolver();
}

void CSolverLink::EndWithoutSolver() {
    m_awaitingSince.reset();
    ShowLinkMessage("Can't find Lumavex Solver window", kLinkErrorCaption, EMessageIcon::Warning);
    SetSolving(false, 1);
    SetChecking(false);
    CloseInputMapping();
}

// ---- finding and starting the Solver

bool CSolverLink::CheckSolverVersion() {
    uint64_t solver = 0;
    return FindSolver(solver);
}

bool CSolverLink::EnsureSolverRunning() {
    for (;;) {
        m_solverWindow = 0;
        uint64_t solver = 0;
        FindSolver(solver);
        if (solver == 0) {
            const int started = LaunchHelperProgram(CRegistry::PathSolver, nullptr, "/minimize",
                                                    kSolverProgram, kSolverFolderTitle);
            if (started == LaunchCancelled)
                return false;
            if (started == LaunchStarted) {
                m_window.SetWaitCursor(true);
                solver = WaitForSolverEndpoint();
                m_window.SetWaitCursor(false);
            }
            if (solver == 0) {
                ShowLinkMessage("Can't start Lumavex Solver", kLinkErrorCaption,
                                EMessageIcon::Error);
                CRegistry().DeletePath(CRegistry::PathSolver);
                continue;
            }
        }
        m_solverWindow = solver;
        if (!CheckSolverVersion()) {
            // A Solver of another build is left running: it may be serving other clients, and
            // one without a window would close with its preset choices, dropping their tasks.
            ShowLinkMessage(
                "Version of the Lumavex Solver doesn't match version of the Lumavex Interface.",
                kLinkErrorCaption, EMessageIcon::Error);
            CRegistry().DeletePath(CRegistry::PathSolver);
            m_solverWindow = 0;
            return false;
        }
        return true;
    }
}

// ---- submitting

bool CSolverLink::StoreAndValidate(ISolverLinkDocument& document, bool scanningViewFirst) {
    if (!m_window.StoreRightPane())
        return false;
    if (scanningViewFirst)
        m_window.StoreScanningView();
    if (!m_window.StoreMountingPage())
        return false;
    if (!CheckGratingShape(&document.GetInParams())) {
        ShowLinkMessage("Invalid grating shape\nPlease specify existing shape", kLinkPlainCaption,
                        EMessageIcon::Warning);
        return false;
    }
    if (!scanningViewFirst)
        m_window.StoreScanningView();
    return true;
}

void CSolverLink::WriteInput(ISolverLinkDocument& document, CStorage& params) {
    try {
        CLvxInParams& in = document.GetInParams();
        in.UpdateSizes();
        in.Write(&params);
    } catch (const CLvxException& e) {
        ReportKernelException(e);
    } catch (const CMemException& e) {
        ReportMemException(e);
    }
}

void CSolverLink::OnCheck() {
    ISolverLinkDocument* document = m_document ? m_document() : nullptr;
    if (document == nullptr || m_solving || m_checking)
        return;
    if (!StoreAndValidate(*document, true) || !EnsureSolverRunning())
        return;
    Submit(*document, true);
}

void CSolverLink::OnStart() {
    if (m_solving || m_inputMapping) {
        ShowLinkMessage("Task is already being solved", kLinkInfoCaption,
                        EMessageIcon::Information);
        return;
    }
    ISolverLinkDocument* document = m_document ? m_document() : nullptr;
    if (document == nullptr || m_checking)
        return;
    if (!StoreAndValidate(*document, false) || !EnsureSolverRunning())
        return;
    Submit(*document, false);
}

void CSolverLink::Submit(ISolverLinkDocument& document, bool check) {
    // Every client's task takes its number from the shared counter, checks too: the number
    // names the task's mappings, which no two live tasks of any clients may share.
    const uint32_t problem = TakeProblemNumber();
    CStorage params(kBlockSize);
    CStorage plan(kBlockSize);
    CStorage tree(kBlockSize);
    WriteInput(document, params);
    Scan_Write(&document.GetScanParams(), &plan, true, 1);
    if (!check)
        document.WriteLayerTree(tree);

    const std::string taskName = TaskNameOf(problem);
    const std::string inputName = TaskInputMappingName(problem);
    const std::string outputName = TaskOutputMappingName(problem);
    std::error_code mappingError;
    m_inputMapping =
        CreateTaskInputMapping(inputName, {&params, &plan, check ? nullptr : &tree}, &mappingError);
    if (!m_inputMapping) {
        std::string text = check ? "Can't create memory-mapped file!\nCheck aborted."
                                 : "Can't create memory-mapped file!\nCalculation aborted.";
        if (mappingError == std::errc::no_space_on_device) {
            std::string why = platform::SharedMapping::DescribeError(mappingError);
            why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
            text += "\n" + why + ".";
        }
        ShowLinkMessage(text, kLinkErrorCaption, EMessageIcon::Error);
        return;
    }

    CTaskRequest request =
        MakeTaskRequest(document.GetInParams(), problem, check, taskName, inputName, outputName);
    request.window = m_frame;
    request.contentMask = check ? (CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN)
                                : (CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN | CONTENT_EXTRA);
    request.clientType = CLIENT_INTERACTIVE;
    CStorage packet(kBlockSize);
    request.Write(&packet);
    const platform::SendResult sent =
        platform::SendCopyData(m_solverWindow, m_frame, NEW_TASK, packet.GetBytes());
    if (sent.status == platform::SendStatus::NoReceiver) {
        // The Solver went away after it was found: no reply would ever come.
        CloseInputMapping();
        ShowLinkMessage("Can't find Lumavex Solver window", kLinkErrorCaption,
                        EMessageIcon::Warning);
        return;
    }
    m_problem = problem;
    m_taskName = taskName;
    m_inputName = inputName;
    m_outputName = check ? std::string() : outputName;
    m_submittedTo = m_solverWindow;
    m_awaitingSince = std::chrono::steady_clock::now();
    if (check)
        SetChecking(true);
    else
        SetSolving(true, 0);
}

void CSolverLink::OnStop() {
    if (m_checking && !m_solving) {
        // A check is given up here and now: nothing is asked of a Solver that may not answer,
        // and its late answer finds no check under way.
        m_awaitingSince.reset();
        SetChecking(false);
        CloseInputMapping();
        WriteStatusPane("Check stopped", 1);
        WriteStatusPane(nullptr, 2);
        return;
    }
    if (!m_solving) {
        ShowLinkMessage("There are no tasks currently being solved", kLinkInfoCaption,
                        EMessageIcon::Information);
        return;
    }
    const uint64_t solver = platform::FindEndpoint(solver_identity::kWindowTitle);
    if (solver == 0) {
        EndWithoutSolver();
        return;
    }
    CTaskRequest request;
    request.window = m_frame;
    request.id = static_cast<int32_t>(m_problem);
    request.kind = 1;
    request.clientType = CLIENT_INTERACTIVE;
    request.taskName = m_taskName;
    CStorage packet(kBlockSize);
    request.Write(&packet);
    // The task stays under way: the Solver answers with TASK_REMOVED_NOTIFICATION or with a
    // stopped OUTPUTREADY_NOTIFICATION, and meanwhile with progress records of the stopping.
    m_awaitingSince = std::chrono::steady_clock::now();
    platform::SendCopyData(solver, m_frame, STOP_TASK, packet.GetBytes());
}
