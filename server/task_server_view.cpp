// The operations of the Solver's window on the task server: the list commands (move, delete,
// rename, pause, stop), the progress tick that fills the "Solving" list and queues the status
// records, and the close.
#include "server/task_server.h"

#include "common/log_session.h"
#include "common/storage.h"
#include "server/progress_text.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr const char* kLog = "Solver";

} // namespace

// Finds the task's position and swaps nothing itself: the target index is worked out here and the
// list does the move. With three queued tasks, up from 0 gives 2 and down from 2 gives 0; up from
// 2 gives 1. An unknown id, such as a task dispatched meanwhile, gives false.
bool CTaskServer::MoveQueuedTask(int32_t taskId, bool up) {
    const int from = m_lists.toSolve.Find(taskId);
    if (from < 0)
        return false;
    const int last = m_lists.toSolve.GetCount() - 1;
    // A single task has nowhere to go, as both directions would wrap to its own position 0; this
    // counts as success.
    if (last == 0)
        return true;
    // The move wraps around: up from the head goes to the end, down from the end to the head.
    const int to = up ? (from == 0 ? last : from - 1) : (from == last ? 0 : from + 1);
    return m_lists.toSolve.Move(from, to);
}

// The removal decides: a task that has left the queue meanwhile is not found, so its client gets
// no notice. The removed entry is kept in a local copy because the notice still needs its client
// data.
bool CTaskServer::DeleteQueuedTask(int32_t taskId) {
    CTask task;
    if (!m_lists.toSolve.RemoveById(taskId, &task))
        return false;
    SendTaskNotice(task, TASK_REMOVED_NOTIFICATION);
    m_lists.ForgetTask(task);
    LVX_LOG_MESSAGE(kLog, "Queued task " << taskId << " is deleted");
    return true;
}

bool CTaskServer::DeleteSolvedTask(int32_t taskId) {
    CTask task;
    if (!m_lists.solved.RemoveById(taskId, &task))
        return false;
    // The local copy lets go of its output mapping before the client hears of the removal.
    task.outputMapping.reset();
    SendTaskNotice(task, TASK_REMOVED_NOTIFICATION);
    m_lists.ForgetTask(task);
    LVX_LOG_MESSAGE(kLog, "Solved task " << taskId << " is deleted");
    return true;
}

// Looks in the queue and the solved list, then in the running slots, then among the finished
// tasks, and sends one notice from whichever held the id. The notice goes out after m_tasksMutex
// is released.
bool CTaskServer::RenameTask(int32_t taskId, const std::string& name) {
    CTask task;
    bool found = false;
    for (CTaskList* list : {&m_lists.toSolve, &m_lists.solved}) {
        const int position = list->Find(taskId);
        if (position >= 0 && list->Rename(position, name) && list->GetAt(position, &task)) {
            found = true;
            break;
        }
    }
    if (!found) {
        // A running task takes the name while it goes on computing.
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        // The lock spans the search and the write, because SolverThreadProc empties the slot under
        // the same mutex.
        const int slot = FindRunningSlot(taskId);
        if (slot >= 0) {
            // The solver thread works on its own copy of the task, so the name is left in the
            // slot. SolverThreadProc picks it up before it adds the task to finishedTasks and
            // compares once more afterwards, which catches a rename that falls between the two.
            m_slots[slot]->task.SetTaskName(name);
            task.id = taskId;
            task.clientWindow = m_slots[slot]->task.clientWindow;
            task.variant = m_slots[slot]->task.variant;
            task.SetTaskName(name);
            found = true;
        }
    }
    if (!found) {
        // It has just ended and waits for its completion.
        const int position = m_lists.finishedTasks.Find(taskId);
        // SolverThreadProc adds the task to finishedTasks before it empties the slot. Looking in
        // the slots first and here second therefore leaves no gap between them.
        found = position >= 0 && m_lists.finishedTasks.Rename(position, name) &&
                m_lists.finishedTasks.GetAt(position, &task);
    }
    if (!found)
        return false;
    SendTaskNotice(task, TASK_RENAMED_NOTIFICATION);
    return true;
}

bool CTaskServer::SetTaskPaused(int32_t taskId, bool paused) {
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    const int slot = FindRunningSlot(taskId);
    if (slot < 0)
        return false;
    // The flag is what the window and the status records show; the gate is what holds the
    // computation. The scan-step workers of a parallel run are given this same gate, so one pause
    // reaches all of them.
    m_slots[slot]->paused = paused;
    m_slots[slot]->pauseGate.SetPaused(paused);
    LVX_LOG_MESSAGE(kLog, "Task " << taskId << (paused ? " is paused" : " is resumed"));
    return true;
}

bool CTaskServer::IsTaskPaused(int32_t taskId) const {
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    const int slot = FindRunningSlot(taskId);
    return slot >= 0 && m_slots[slot]->paused;
}

// True means that the running task was found and asked to stop, not that it has ended; its slot is
// freed later by its own solver thread.
bool CTaskServer::StopRunningTask(int32_t taskId) {
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    const int slot = FindRunningSlot(taskId);
    if (slot < 0)
        return false;
    StopSlot(*m_slots[slot]);
    return true;
}

// Rows and records are gathered under m_tasksMutex, and the records are queued under m_statusMutex
// only after the first lock is released, so this method never holds both.
std::vector<SSolvingRow> CTaskServer::OnProgressTick() {
    ++m_tickCount;
    // The estimate is renewed on ticks 5, 10, 15 and so on; in between, the rows repeat the text
    // kept in the slot.
    const bool estimate = m_tickCount % 5 == 0;
    const bool sending = m_statusSending.load() && !m_closing.load();
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    std::vector<std::pair<uint64_t, SSolvingRow>> ordered; // dispatch order, row
    std::vector<SStatusRecord> records;
    {
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        StopTasksOfGoneConsoleClients();
        for (auto& slotPtr : m_slots) {
            SSlot& slot = *slotPtr;
            if (!slot.RunsTask() || slot.computation == nullptr)
                continue;
            const CTask& task = slot.task;
            // The progress records are read without a lock: whole values, maybe of different
            // moments, which a progress line tolerates.
            const STaskProgress p =
                slot.averaged ? slot.averagedProgress : slot.computation->GetProgress();
            const int64_t elapsed = now - task.startTime;
            SSolvingRow row;
            row.taskId = task.id;
            row.taskName = task.GetTaskName();
            row.threads = std::to_string(task.threads.Get());
            row.elapsed = FormatElapsedTime(elapsed);
            if (estimate && p.sections > 0) {
                SEstimateInputs in;
                in.elapsed = static_cast<double>(elapsed);
                in.currentStep = task.scanning != 0 ? task.currentStep.Get() : 0;
                in.stepCount = task.stepCount;
                in.reportedSections = task.reportedSections;
                in.doneCounter = task.doneCounter;
                in.progress = p;
                slot.estimated = FormatEstimatedTime(EstimateTaskSeconds(in));
            }
            row.estimated = slot.estimated;

            CStatusReport r;
            r.window = m_endpoint.Handle();
            r.reserved = 0;
            r.elapsedSeconds = elapsed;
            bool due = true;
            // Pause and stop are tested before the progress, so they are reported even while there
            // is no grid yet. A task both paused and asked to stop shows as paused.
            if (slot.paused) {
                row.paused = true;
                row.stage = "Paused";
                r.paused = 1;
            } else if (slot.stopRequested) {
                row.stage = "Trying to stop...";
                r.stopping = 1;
            } else if (p.sections == 0) {
                row.stage = "Not available";
                due = false;
            } else if (p.sections == -1) {
                due = false; // set up, not started: an empty column
            } else {
                row.stage =
                    FormatProgressLine(p, task.scanning != 0, task.currentStep, task.stepCount);
            }
            r.sections = p.sections;
            r.section = p.section;
            r.planeWaves = p.planeWaves;
            r.planeWave = p.planeWave;
            r.stages = p.stages;
            r.stage = p.stage;
            r.percent = StagePercent(p);
            // Steps of -1 with step 0 mark a single-point task.
            r.steps = task.scanning != 0 ? task.stepCount.Get() : -1;
            r.step = task.scanning != 0 ? task.currentStep.Get() : 0;
            if (due && sending)
                records.push_back({task.clientWindow, task.id, r});
            ordered.emplace_back(slot.sequence, std::move(row));
        }
    }
    if (!records.empty()) {
        {
            std::lock_guard<std::mutex> lock(m_statusMutex);
            if (!m_statusStop)
                for (auto& record : records)
                    m_statusQueue.push_back(record);
        }
        m_statusWake.notify_one();
    }
    // Slots are reused, so their order is not the dispatch order: slot 0 with sequence 7 comes
    // after slot 1 with sequence 4.
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SSolvingRow> rows;
    rows.reserve(ordered.size());
    for (auto& entry : ordered)
        rows.push_back(std::move(entry.second));
    return rows;
}

bool CTaskServer::HasAnyTask() const {
    return GetBusySlotCount() > 0 || !m_lists.toSolve.IsEmpty() || !m_lists.solved.IsEmpty();
}

// True means that running tasks were asked to stop and another pass is needed to collect them from
// finishedTasks. Dropped tasks are not waited for, so false can be returned while their threads
// are still ending.
bool CTaskServer::CloseTasks(const SCloseChoices& choices, const TaskSaver& saver) {
    // Set before anything else, so that a task ending from here on posts no CALCULATION_FINISHED.
    m_closing = true;
    // No more checks and no more status records: nobody will be answered by them.
    {
        std::lock_guard<std::mutex> lock(m_checkMutex);
        m_checkStop = true;
    }
    m_checkWake.notify_all();
    StopStatusThread();

    // Queued tasks.
    if (choices.queued == EQueuedTasksChoice::DeleteAll)
        for (CTask& task : m_lists.toSolve.RemoveAll()) {
            SendTaskNotice(task, TASK_REMOVED_NOTIFICATION);
            m_lists.ForgetTask(task);
        }

    // Running tasks.
    bool wait = false;
    // Filled under the lock and answered after it, so no reply is sent while m_tasksMutex is held.
    std::vector<CTask> dropped;
    {
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        for (auto& slotPtr : m_slots) {
            SSlot& slot = *slotPtr;
            if (!slot.RunsTask())
                continue;
            if (choices.running == ERunningTasksChoice::TryToStop) {
                StopSlot(slot);
                wait = true;
                continue;
            }
            // Dropped: stopped, not waited for; the client is answered now and the task ends
            // without a word. A paused one is let go so that it can end (it still shows
            // paused).
            slot.pauseGate.SetPaused(false);
            if (slot.computation)
                slot.computation->RequestStop();
            // A parallel scan solves in the workers' computations, which the slot's own
            // computation does not reach. The pointers are valid here because the list is cleared
            // under this mutex before the computations are destroyed.
            for (ITaskComputation* worker : slot.workers)
                worker->RequestStop();
            // Needed besides RequestStop, since a computation's Setup clears its stop flags; the
            // solving code looks at this flag again after Setup.
            slot.stopRequested = true;
            slot.abandoned = true;
            // The solver thread may have read the abandoned flag just before it was set and still
            // add the task to finishedTasks. The id kept here lets the last loop recognise it.
            m_abandonedIds.push_back(slot.task.id);
            CTask notice;
            notice.id = slot.task.id;
            notice.clientWindow = slot.task.clientWindow;
            notice.variant = slot.task.variant;
            notice.SetTaskName(slot.task.GetTaskName());
            dropped.push_back(notice);
        }
    }
    for (const CTask& task : dropped) {
        CTaskReply reply = MakeReply(task.variant, task.GetTaskName());
        reply.result.stopped = 1;
        SendReply(task.clientWindow, OUTPUTREADY_NOTIFICATION, reply);
    }

    // Solved tasks: saved (interactive clients' only) or dropped; no client is told.
    const bool save = choices.solved != ESolvedTasksChoice::DeleteAll;
    for (CTask& task : m_lists.solved.RemoveAll()) {
        // The saver runs before the output mapping is released below. Without a saver the task is
        // dropped unsaved.
        if (save && task.clientType == CLIENT_INTERACTIVE && saver)
            saver(task, choices.solved);
        task.outputMapping.reset();
        m_lists.ForgetTask(task);
    }

    // Finished tasks not yet completed, among them those that ended since the last pass.
    for (CTask& task : m_lists.finishedTasks.RemoveAll()) {
        // A dropped task has had its stopped reply already, so it is forgotten without a second
        // message.
        const bool answered = std::find(m_abandonedIds.begin(), m_abandonedIds.end(), task.id) !=
                              m_abandonedIds.end();
        if (!answered)
            SendTaskNotice(task, TASK_REMOVED_NOTIFICATION);
        m_lists.ForgetTask(task);
    }
    LVX_LOG_MESSAGE(kLog, "Closing: " << (wait ? "waiting for the running tasks" : "done"));
    return wait;
}
