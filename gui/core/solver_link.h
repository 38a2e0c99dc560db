// CSolverLink: Lumavex's whole conversation with the Solver, without a window. The main frame
// owns one, routes the messages of its endpoint to it and binds its commands to it: Check,
// Start and Stop; the replies of the Solver and the sync packets of other instances; the
// progress texts of the status pane; and the intake of a result.
//
// The conversation of one task:
//   check  NEW_TASK (input mapping: input parameters, plan, a 32-bit 0) -> READ_NOTIFICATION
//          (the mapping is closed) -> CHECKED_NOTIFICATION (memory estimates, or the failure)
//   solve  NEW_TASK (input parameters, plan, layer tree) -> READ_NOTIFICATION -> any number of
//          STATUS_INFO and TASK_RENAMED_NOTIFICATION -> OUTPUTREADY_NOTIFICATION (the output
//          mapping is read, OUTPUT_READ acknowledges it, the user names the result, its task
//          file and default order settings go into the results folder) or, for a queued task
//          that was stopped, TASK_REMOVED_NOTIFICATION
//   stop   STOP_TASK; the Solver answers with one of the two ends of a solve
// The link is idle, checking or solving: one task of this window at a time.
//
// Nothing is done inside a send. Every copy-data packet the frame's endpoint receives is copied
// into a CMessage and queued, and REPLY_QUEUED is posted to the same endpoint; each REPLY_QUEUED
// then handles one packet, in arrival order. A handler that shows a message box runs a modal
// loop in which further REPLY_QUEUED arrive: their packets wait until it has returned, so the
// packets are still handled one at a time and in order.
//
// A Solver that ends while a task is under way will never answer: while busy the link looks
// every two seconds whether the Solver it submitted to is still alive, and when it is gone the
// task ends as a Stop without a Solver window would end it. A long solve may send nothing for
// hours, but two answers come at once from a Solver that serves: the reading of a task's
// input (READ_NOTIFICATION) and the answer to a Stop. A Solver silent past kSolverAnswerLimitMs
// after either request is lost as one that has gone, and the project stays as it is.
//
// Stop serves both tasks: it asks the Solver to stop a solve, and it gives up a check (whose
// late answer is then ignored).
//
//   CSolverLink link(frameWindow, []() -> ISolverLinkDocument* { return GetActiveProjectDoc(); });
//   platform::Endpoint frame([&](const platform::Message& m) {
//       int64_t answer = 0;
//       link.HandleMessage(m, &answer);
//       return answer;
//   });
//   link.Attach(frame.Handle());
//   ... link.OnStart();
#pragma once

#include "common/message.h"
#include "common/task_records.h"
#include "platform/message.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CScanParams;
class CStorage;
class ISolverLinkDocument;
class ISolverLinkWindow;

namespace platform {
class SharedMapping;
}

// The private window message the frame posts itself, one per queued packet (WM_USER + 100).
inline constexpr uint32_t REPLY_QUEUED = 0x464;
// The private message of the liveness look at the Solver while a task is under way.
inline constexpr uint32_t SOLVER_ALIVE_PROBE = 0x465;
// How often that look is taken.
inline constexpr int kSolverAliveProbeMs = 2000;
// How long a Solver may stay silent after a task was sent to it (until it has read the input)
// and after a Stop (until its next packet).
inline constexpr int kSolverAnswerLimitMs = 20000;
// After the Solver was started: how long and how often it is looked for.
inline constexpr int kSolverStartWaitMs = 5000;
inline constexpr int kSolverStartPollMs = 100;

class CSolverLink {
public:
    using DocumentSource = std::function<ISolverLinkDocument*()>;

    CSolverLink(ISolverLinkWindow& window, DocumentSource activeDocument);
    ~CSolverLink();
    CSolverLink(const CSolverLink&) = delete;
    CSolverLink& operator=(const CSolverLink&) = delete;

    // The frame's endpoint: the sender of every request and the address of every reply.
    void Attach(platform::EndpointHandle frame);
    platform::EndpointHandle GetFrameWindow() const { return m_frame; }

    // A message of the frame's endpoint: copy-data packets, REPLY_QUEUED and the liveness
    // look are the link's (true, with the handler's answer in *answer); others are not.
    bool HandleMessage(const platform::Message& message, int64_t* answer);

    // ---- requests

    // The commands Check, Start and Stop.
    void OnCheck();
    void OnStart();
    void OnStop();
    // The silence a Solver is allowed after a request that it answers at once (tests shorten
    // it).
    void SetAnswerLimit(std::chrono::milliseconds limit) { m_answerLimit = limit; }
    // The Solver's endpoint is known and the Solver has this build; the Solver is started
    // when none runs. False when the user gave up choosing its folder or its build differs.
    bool EnsureSolverRunning();
    // The running Solver publishes this build's text.
    bool CheckSolverVersion();
    // The task states. Leaving the solving state ends the status texts with "Calculation
    // stopped" (how 1) or "Calculation finished"; every change reloads the right pane.
    void SetSolving(bool on, int how);
    void SetChecking(bool on);

    // ---- replies

    // Queues a copy-data packet and posts REPLY_QUEUED; answers 0.
    int64_t OnCopyData(const platform::Message& message);
    // Handles the first queued packet by its kind: the handler's answer, 0 when nothing was
    // handled (an empty queue, an empty packet, an unknown kind or a damaged record).
    int OnReplyQueued();
    int OnReadNotification(const CTaskReply& reply);
    int OnCheckedNotification(const CTaskReply& reply);
    int OnOutputReady(const CTaskReply& reply);
    int OnTaskRemoved(const CTaskReply& reply);
    int OnTaskRenamed(const CTaskReply& reply);
    int OnStatusInfo(const CStatusReport& report);
    // The liveness look (SOLVER_ALIVE_PROBE).
    void OnSolverAliveProbe();

    // ---- progress texts of the status pane

    // mode 1: a progress report replaces the last line (the elapsed time, kept from the
    //         report before when this one is paused, and the progress part);
    // mode 3: the final times of a solved task are appended;
    // mode 4: the task was renamed;
    // modes 0 and 2 change nothing.
    void ShowTaskStatus(const CStatusReport* report, int mode);
    void StartTaskStatus();
    void EndTaskStatus(const char* text);

    // ---- state

    bool IsSolving() const { return m_solving; }
    bool IsChecking() const { return m_checking; }
    bool HasInputMapping() const { return m_inputMapping != nullptr; }
    uint64_t GetSolverWindow() const { return m_solverWindow; }
    uint32_t GetProblemNumber() const { return m_problem; }
    const std::string& GetTaskName() const { return m_taskName; }
    const std::string& GetInputMappingName() const { return m_inputName; }
    const std::string& GetOutputMappingName() const { return m_outputName; }
    size_t QueuedPackets() const { return m_queue.size(); }

private:
    class CAliveProbe;

    // Submits the document's input as a check or a solve task.
    void Submit(ISolverLinkDocument& document, bool check);
    // The common first steps of Check and Start: the views store their controls and the
    // grating shape is checked. False when the submission ends there.
    bool StoreAndValidate(ISolverLinkDocument& document, bool scanningViewFirst);
    // Serialises the input parameters; an error of the model or the memory manager is shown
    // and what was written so far is sent.
    void WriteInput(ISolverLinkDocument& document, CStorage& params);
    int HandleOnePacket();
    void CloseInputMapping();
    // The Solver is gone: the task ends as a Stop without a Solver window ends it.
    void EndWithoutSolver();
    void UpdateProbe();
    // The texts of the failing scan parameters of a result, at most two, empty where none.
    void FailingParameterTexts(const CTaskResult& result, std::string& first, std::string& second);
    // The one note about a plan whose two-dimensional scanning has only one parameter.
    void ShowSingleParameter2DNote();
    // The failure message of a solve.
    void ShowSolveFailure(const CTaskResult& result);
    // After a successful solve: the returned objects, the final times and the naming loop.
    void TakeResult(const CTaskReply& reply, const std::vector<uint8_t>& input,
                    const std::vector<uint8_t>& plan, const std::vector<uint8_t>& blob);

    ISolverLinkWindow& m_window;
    DocumentSource m_document;
    platform::EndpointHandle m_frame = 0;

    // Frame state of the current task.
    uint64_t m_solverWindow = 0;
    std::string m_inputName;
    std::string m_outputName;
    std::string m_taskName;
    std::unique_ptr<platform::SharedMapping> m_inputMapping;
    bool m_solving = false;
    bool m_checking = false;
    uint32_t m_problem = 0;
    // The Solver the current task went to, whose life the liveness look follows.
    uint64_t m_submittedTo = 0;
    // Since when an answer is awaited that a serving Solver gives at once (none: not set).
    std::optional<std::chrono::steady_clock::time_point> m_awaitingSince;
    std::chrono::milliseconds m_answerLimit{kSolverAnswerLimitMs};

    std::deque<CMessage> m_queue;
    bool m_handling = false; // a packet's handler runs (maybe inside a modal loop)
    int m_deferred = 0;      // REPLY_QUEUED that came meanwhile, for the packets they posted

    // The elapsed time of the last report that was not paused; kept for the program's run.
    std::string m_elapsedText = "00:00:00";

    std::unique_ptr<CAliveProbe> m_probe;
};
