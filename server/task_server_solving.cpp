// The solver thread of a thread slot: the single-point road, the scanning road with its
// sequential and parallel runs, and the scan-step workers of a parallel run.
#include "server/task_server.h"

#include "common/log_session.h"
#include "common/storage.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/scan_params.h"
#include "model/step_out_params.h"
#include "platform/thread_name.h"
#include "server/apply_scan_step.h"
#include "server/check_scan_plan.h"
#include "server/near_field_file.h"
#include "server/solve_in_params.h"
#include "server/step_task.h"
#include "server/task_failure.h"
#include "solver/stop_exception.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr const char* kLog = "Solver";

// How often the coordinator of a parallel run refreshes the averaged progress and looks at
// the stop request while no step completes.
constexpr std::chrono::milliseconds kCoordinatorSlice{250};

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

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

// A step's own input: a fresh block read from the task's serialised input.
std::unique_ptr<CSolveInParams> ReadStepInput(CStorage& stream) {
    stream.Rewind();
    auto input = std::make_unique<CSolveInParams>();
    input->Init();
    input->Read(&stream);
    return input;
}

// The near-field file of a computed step or task, when the task asked for the near field.
void WriteComputedNearField(const std::string& name, const CNearFieldParams* nearField) {
    if (name.empty() || nearField == nullptr)
        return;
    if (!WriteNearFieldFile(name, *nearField))
        LVX_LOG_MESSAGE(kLog, "The near-field file \"" << name << "\" cannot be written");
}

} // namespace

bool CTaskServer::IsSlotStopRequested(int slot) const {
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    return m_slots[slot]->stopRequested;
}

std::vector<int> CTaskServer::BorrowSlots(int slot, int n) {
    std::vector<int> marked{slot};
    std::lock_guard<std::mutex> lock(m_tasksMutex);
    int threads = 1;
    for (size_t i = 0; i < m_slots.size(); ++i)
        threads += (static_cast<int>(i) != slot && !m_slots[i]->busy) ? 1 : 0;
    threads = std::max(1, std::min(threads, n));
    // The own slot is counted first, so the marked slots are exactly the task's threads.
    for (size_t i = 0; i < m_slots.size() && static_cast<int>(marked.size()) < threads; ++i) {
        SSlot& other = *m_slots[i];
        if (static_cast<int>(i) == slot || other.busy)
            continue;
        other.busy = true;
        other.lentTo = slot;
        marked.push_back(static_cast<int>(i));
    }
    m_slots[slot]->task.threads = static_cast<int32_t>(marked.size());
    return marked;
}

void CTaskServer::ReleaseSlots(int slot, const std::vector<int>& marked) {
    bool released = false;
    {
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        for (int i : marked) {
            if (i == slot)
                continue;
            m_slots[i]->busy = false;
            m_slots[i]->lentTo = -1;
            released = true;
        }
    }
    // A queued task may take the slots given back.
    if (released)
        Post(DISPATCH_TASKS);
}

void CTaskServer::SolveSectionsOnBorrowedSlots(ITaskComputation& computation, int slot,
                                               int sections, std::vector<int>* marked) {
    *marked = BorrowSlots(slot, sections);
    const int threads = static_cast<int>(marked->size());
    if (threads < 2)
        computation.Solve(false, 1, false);
    else
        computation.Solve(true, threads, false);
}

void CTaskServer::SolveSinglePoint(CTask& task, ITaskComputation& computation, int slot) {
    CTask& shared = m_slots[slot]->task; // its counters are what the progress tick reads
    shared.threads = 1;
    shared.doneCounter = 0;
    const std::string nearFieldName = task.GetNearFieldFileName();
    std::vector<int> marked;
    try {
        computation.Setup(task.GetInput(), task.GetResults(), task.GetTransmittedOrders(),
                          task.GetNearField(), task.cacheFlag,
                          nearFieldName.empty() ? nullptr : nearFieldName.c_str());
        // A stop asked for between the dispatch and the set-up (which clears the stop flags).
        if (IsSlotStopRequested(slot))
            computation.RequestStop();
        uint8_t separating = 1;
        computation.Check(&separating);
        task.outcome.separatingSolverUsable = separating;
        const int sections = computation.GetSectionCount();
        const int waves = computation.GetPlaneWaveCount();
        task.reportedSections = sections;
        task.reportedPlaneWaves = waves;
        shared.reportedSections = sections;
        const bool parallel = task.parallelFlag != 0;
        if (sections > 1 && parallel) {
            SolveSectionsOnBorrowedSlots(computation, slot, sections, &marked);
        } else {
            // The plane waves of the single section: the slots are held even without the
            // parallel flag, as the task's thread count shows.
            marked = BorrowSlots(slot, waves);
            const int threads = static_cast<int>(marked.size());
            if (waves > 1 && parallel && threads >= 2)
                computation.Solve(true, threads, true);
            else
                computation.Solve(false, 1, false);
        }
    } catch (...) {
        StoreTaskFailure(task.outcome, true);
    }
    ReleaseSlots(slot, marked);
    const bool usable = task.outcome.ok != 0 && task.outcome.stopped == 0;
    if (usable)
        WriteComputedNearField(nearFieldName, task.GetNearField());
    StoreSinglePointResult(task.GetScanPlan(), task.GetInput(), task.GetResults(),
                           task.GetTransmittedOrders(), task.GetNearField(), usable);
    const STaskProgress progress = computation.GetProgress();
    task.reportedSteps = -1;
    task.reportedSections = progress.sections;
    task.reportedPlaneWaves = progress.planeWaves;
    task.reportedStages = progress.stages;
    task.elapsedTime = Now() - task.startTime;
}

// The scanning road: the plan is checked, every step's input is checked first (so that a bad
// step fails the task before hours of solving), the step records are made, then the steps are
// solved, each on a fresh copy of the task's input into its own record: one after another in
// the slot, or by scan-step workers in the slots the task borrows.
void CTaskServer::SolveScanning(CTask& task, ITaskComputation& computation, int slot) {
    CTask& shared = m_slots[slot]->task;
    CScanParams* plan = task.GetScanPlan();
    task.reportedSections = 0;
    task.reportedPlaneWaves = 0;
    shared.threads = 1;
    try {
        CheckScanPlan(task.GetInput(), plan);
    } catch (...) {
        StoreTaskFailure(task.outcome, true);
        return;
    }
    CStepTaskList steps;
    BuildStepList(steps, plan, true);
    CStorage stream;
    task.GetInput()->Write(&stream);
    int rangeNumber = -1;
    for (CStepTask step : steps) {
        // The pass over a long plan takes seconds: a stop must not wait for its end.
        if (IsSlotStopRequested(slot)) {
            task.outcome = CTaskResult{};
            task.outcome.stopped = 1;
            return;
        }
        std::unique_ptr<CSolveInParams> input;
        bool failed = false;
        try {
            input = ReadStepInput(stream);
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
            StoreTaskFailure(task.outcome, true);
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
    shared.reportedSections = task.reportedSections;
    if (!Scan_CreateStepOuts(plan)) {
        task.outcome.ok = 0;
        task.outcome.category = CATEGORY_OUT_CREATION;
        return;
    }
    BuildStepList(steps, plan, false);
    const int count = static_cast<int>(steps.size());
    shared.stepCount = count;
    task.stepCount = count;
    shared.doneCounter = 0;
    task.reportedStages = 0;
    if (count == 1 || task.parallelFlag == 0)
        SolveScanningSequential(task, computation, slot, stream, steps);
    else
        SolveScanningParallel(task, slot, stream, steps);
    task.reportedSteps = task.stepCount;
}

void CTaskServer::SolveScanningSequential(CTask& task, ITaskComputation& computation, int slot,
                                          CStorage& stream, CStepTaskList& steps) {
    CTask& shared = m_slots[slot]->task;
    CPauseGate& pause = m_slots[slot]->pauseGate;
    CScanParams* plan = task.GetScanPlan();
    const std::string base = task.GetNearFieldFileName();
    bool written = false;
    int rangeNumber = -1;
    for (CStepTask step : steps) {
        // Between two steps is a progress report too.
        pause.WaitWhilePaused([&] { return IsSlotStopRequested(slot); });
        if (IsSlotStopRequested(slot)) {
            task.outcome.stopped = 1;
            break;
        }
        shared.currentStep = step.ordinal;
        CStepOutParams* record = step.result;
        std::unique_ptr<CSolveInParams> input;
        std::vector<int> marked;
        std::string nearFieldName;
        bool ok = false;
        try {
            input = ReadStepInput(stream);
            step.input = input.get();
            plan->defaultN = input->CollocationPoints().GetValue();
            plan->defaultL = input->GreenTerms().GetValue();
            ApplyScanStep(plan, step, &rangeNumber);
            if (record == nullptr)
                throw std::logic_error("step without its record");
            if (!base.empty())
                nearFieldName = StepNearFieldFileName(base, plan, step);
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
            const int sections = computation.GetSectionCount();
            if (sections > 1 && task.parallelFlag != 0) {
                SolveSectionsOnBorrowedSlots(computation, slot, sections, &marked);
            } else {
                computation.Solve(false, 1, false);
            }
            ok = true;
        } catch (...) {
            if (record != nullptr)
                StoreTaskFailure(record->status, true);
        }
        ReleaseSlots(slot, marked);
        if (ok && !written) {
            CopyStepResults(*record, task);
            written = true;
        }
        if (ok) {
            StampStepResult(input.get(), record);
            WriteComputedNearField(nearFieldName, record->nearField.get());
        }
        const STaskProgress progress = computation.GetProgress();
        shared.doneCounter.Add(progress.sections);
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
}

// What the scan-step workers of one parallel run share. The steps not yet taken and the
// counters are guarded by `lock`; the task's serialised input, whose read cursor every
// worker moves, by `inputLock`; the plan (the step application sets its default N and L and
// reads its ranges) by `planLock`. No worker holds two of them at once.
struct CTaskServer::SScanRun {
    int slot = -1;
    CTask* task = nullptr; // the solver thread's copy: cache flag, plan, near-field base name
    CStorage* input = nullptr;
    std::mutex lock;
    std::condition_variable changed;
    CStepTaskList pending;
    std::vector<char> computedOk; // by ordinal − 1: the step produced results
    int processed = 0;
    int liveWorkers = 0;
    bool stepStopped = false; // a worker's step ended stopped
    std::mutex inputLock;
    std::mutex planLock;
    // The workers' computations and threads (the coordinator's own).
    std::vector<std::unique_ptr<ITaskComputation>> computations;
    std::vector<std::thread> workers;
};

void CTaskServer::ScanStepThreadProc(SScanRun& run, ITaskComputation& computation) {
    CTask& task = *run.task;
    CScanParams* plan = task.GetScanPlan();
    const std::string base = task.GetNearFieldFileName();
    for (;;) {
        CStepTask step;
        {
            std::lock_guard<std::mutex> lock(run.lock);
            if (run.stepStopped || run.pending.empty())
                break;
            step = run.pending.front();
            run.pending.pop_front();
        }
        CStepOutParams* record = step.result;
        std::unique_ptr<CSolveInParams> input;
        std::string nearFieldName;
        int sections = 0;
        bool ok = false;
        try {
            {
                std::lock_guard<std::mutex> lock(run.inputLock);
                input = ReadStepInput(*run.input);
            }
            step.input = input.get();
            {
                std::lock_guard<std::mutex> lock(run.planLock);
                plan->defaultN = input->CollocationPoints().GetValue();
                plan->defaultL = input->GreenTerms().GetValue();
                ApplyScanStep(plan, step, nullptr);
                if (!base.empty())
                    nearFieldName = StepNearFieldFileName(base, plan, step);
            }
            if (record == nullptr)
                throw std::logic_error("step without its record");
            record->status.ok = 1;
            record->status.stopped = 0;
            record->status.category = 0;
            record->status.value = 0;
            if (IsSlotStopRequested(run.slot))
                throw CStopException();
            computation.Setup(input.get(), record->outParams.get(), record->transmittedOrders.get(),
                              record->nearField.get(), task.cacheFlag,
                              nearFieldName.empty() ? nullptr : nearFieldName.c_str());
            // A stop that came while the step was set up (Setup clears the stop flags).
            if (IsSlotStopRequested(run.slot))
                computation.RequestStop();
            uint8_t separating = 1;
            computation.Check(&separating);
            record->status.separatingSolverUsable = separating;
            computation.Solve(false, 1, false);
            sections = computation.GetSectionCount();
            ok = true;
        } catch (...) {
            if (record != nullptr)
                StoreTaskFailure(record->status, true);
        }
        if (ok) {
            StampStepResult(input.get(), record);
            WriteComputedNearField(nearFieldName, record->nearField.get());
        }
        input.reset();
        computation.Reset();
        std::lock_guard<std::mutex> lock(run.lock);
        if (record != nullptr && record->status.stopped != 0) {
            // A stopped step ends the run; it is not counted as processed.
            run.stepStopped = true;
            run.changed.notify_all();
            break;
        }
        m_slots[run.slot]->task.doneCounter.Add(sections);
        if (step.ordinal >= 1 && step.ordinal <= static_cast<int>(run.computedOk.size()))
            run.computedOk[static_cast<size_t>(step.ordinal - 1)] = ok ? 1 : 0;
        ++run.processed;
        run.changed.notify_all();
    }
    std::lock_guard<std::mutex> lock(run.lock);
    --run.liveWorkers;
    run.changed.notify_all();
}

namespace {

// The results of the plan's first step, in step order, that produced them; a run without any
// leaves its outcome "not filled".
void TakeFirstStepResults(CTask& task, const std::vector<char>& computedOk,
                          const CStepTaskList& steps) {
    if (task.outcome.stopped != 0)
        return;
    for (const CStepTask& step : steps) {
        const size_t k = static_cast<size_t>(step.ordinal - 1);
        if (k < computedOk.size() && computedOk[k] && step.result != nullptr) {
            CopyStepResults(*step.result, task);
            return;
        }
    }
    task.outcome.ok = 0;
    task.outcome.category = CATEGORY_OUT_NOT_FILLED;
}

} // namespace

// One computation and one thread per borrowed slot. False when not every worker could be made:
// the ones started are asked to stop, nothing more is handed out, and the task has failed.
bool CTaskServer::StartScanWorkers(SScanRun& run, size_t count) {
    const int slot = run.slot;
    CTask& shared = m_slots[slot]->task;
    try {
        for (size_t i = 0; i < count; ++i) {
            run.computations.push_back(m_options.computationFactory());
            if (run.computations.back() == nullptr)
                throw std::runtime_error("no computation");
            run.computations.back()->SetPauseGate(&m_slots[slot]->pauseGate);
        }
        {
            std::lock_guard<std::mutex> lock(m_tasksMutex);
            for (auto& c : run.computations)
                m_slots[slot]->workers.push_back(c.get());
            if (m_slots[slot]->stopRequested)
                for (auto& c : run.computations)
                    c->RequestStop();
        }
        shared.threads = static_cast<int32_t>(run.computations.size());
        shared.doneCounter = 0;
        for (auto& c : run.computations) {
            {
                std::lock_guard<std::mutex> lock(run.lock);
                ++run.liveWorkers;
            }
            ITaskComputation* computation = c.get();
            try {
                run.workers.emplace_back([this, &run, computation] {
                    platform::NameThisThread("lvx-scan-step");
                    ScanStepThreadProc(run, *computation);
                });
            } catch (...) {
                std::lock_guard<std::mutex> lock(run.lock);
                --run.liveWorkers;
                throw;
            }
        }
    } catch (...) {
        StoreTaskFailure(run.task->outcome, true);
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        for (ITaskComputation* c : m_slots[slot]->workers)
            c->RequestStop();
        std::lock_guard<std::mutex> runLock(run.lock);
        run.pending.clear();
        return false;
    }
    return true;
}

// The progress of the slot: the averages over the workers that have a grid.
void CTaskServer::PublishAveragedProgress(SScanRun& run) {
    STaskProgress sum{0, 0, 0, 0, 0, 0, 0, 0};
    int counted = 0;
    for (auto& c : run.computations) {
        const STaskProgress p = c->GetProgress();
        if (p.sections <= 0)
            continue;
        sum.stages += p.stages;
        sum.stage += p.stage;
        sum.sections += p.sections;
        sum.section += p.section;
        sum.planeWaves += p.planeWaves;
        sum.planeWave += p.planeWave;
        sum.stepsInStage += p.stepsInStage;
        sum.step += p.step;
        ++counted;
    }
    std::lock_guard<std::mutex> slotLock(m_tasksMutex);
    if (counted > 0) {
        SSlot& s = *m_slots[run.slot];
        s.averagedProgress = STaskProgress{sum.stages / counted,       sum.stage / counted,
                                           sum.sections / counted,     sum.section / counted,
                                           sum.planeWaves / counted,   sum.planeWave / counted,
                                           sum.stepsInStage / counted, sum.step / counted};
        s.averaged = true;
    }
}

// Coordinates until every worker has ended or a stop came (from the task or from a worker's
// step); true for a stop, after which nothing more is handed out.
bool CTaskServer::WatchScanWorkers(SScanRun& run, int stepCount) {
    CTask& shared = m_slots[run.slot]->task;
    shared.currentStep = 1;
    bool stopped = false;
    std::unique_lock<std::mutex> lock(run.lock);
    for (;;) {
        if (run.stepStopped) {
            stopped = true;
            break;
        }
        if (run.liveWorkers == 0)
            break;
        lock.unlock();
        if (IsSlotStopRequested(run.slot)) {
            stopped = true;
            lock.lock();
            break;
        }
        PublishAveragedProgress(run);
        lock.lock();
        shared.currentStep = std::min(run.processed + 1, stepCount);
        run.changed.wait_for(lock, kCoordinatorSlice);
    }
    if (stopped) {
        // Nothing more is taken; the steps in hand are asked to stop by the caller.
        run.pending.clear();
        run.stepStopped = true;
    }
    return stopped;
}

// The steps of a plan computed by one scan-step worker per borrowed slot, each worker with its
// own computation and one thread. This thread coordinates: it shows the workers' averaged
// progress as the slot's, passes a stop on to every worker, and ends the run when every worker
// has ended or a stop came; it always joins the workers before the task is finished. The task
// then takes the results of its first computed step in step order.
void CTaskServer::SolveScanningParallel(CTask& task, int slot, CStorage& stream,
                                        CStepTaskList& steps) {
    CTask& shared = m_slots[slot]->task;
    SScanRun run;
    run.slot = slot;
    run.task = &task;
    run.input = &stream;
    run.pending = steps;
    run.computedOk.assign(steps.size(), 0);

    const std::vector<int> marked = BorrowSlots(slot, static_cast<int>(steps.size()));
    const bool started = StartScanWorkers(run, marked.size());
    const bool stopped = WatchScanWorkers(run, static_cast<int>(steps.size()));
    if (stopped) {
        if (started)
            task.outcome.stopped = 1;
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        for (ITaskComputation* c : m_slots[slot]->workers)
            c->RequestStop();
    }
    for (std::thread& t : run.workers)
        t.join();
    {
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        SSlot& s = *m_slots[slot];
        s.workers.clear();
        if (s.averaged)
            task.reportedStages = s.averagedProgress.stages;
    }
    ReleaseSlots(slot, marked);
    shared.currentStep = static_cast<int32_t>(steps.size());
    if (started)
        TakeFirstStepResults(task, run.computedOk, steps);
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
        if (task.scanning != 0)
            SolveScanning(task, *computation, index);
        else
            SolveSinglePoint(task, *computation, index);
    } catch (...) {
        StoreTaskFailure(task.outcome, true);
    }
    task.elapsedTime = Now() - task.startTime;
    computation->Reset();

    bool abandoned = false;
    {
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        abandoned = slot.abandoned;
        // A rename while the task ran.
        task.SetTaskName(slot.task.GetTaskName());
    }
    if (abandoned) {
        // The close dropped the task and has answered its client already.
        m_lists.ForgetTask(task);
    } else {
        m_lists.finishedTasks.AddTail(task);
        LVX_LOG_MESSAGE(kLog, "Task " << task.id << " is put into the FinishedTasks list");
    }
    std::string renamed;
    {
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        if (slot.task.GetTaskName() != task.GetTaskName())
            renamed = slot.task.GetTaskName();
        slot.task = CTask();
        slot.busy = false;
        slot.paused = false;
        slot.stopRequested = false;
        slot.averaged = false;
        slot.workers.clear();
        slot.pauseGate.SetPaused(false);
    }
    if (!renamed.empty() && !abandoned) {
        const int position = m_lists.finishedTasks.Find(task.id);
        if (position >= 0)
            m_lists.finishedTasks.Rename(position, renamed);
    }
    // While the Solver closes, ended tasks wait in FinishedTasks for the close's next pass.
    if (!abandoned && !m_closing) {
        LVX_LOG_MESSAGE(kLog, "Sending CALCULATION_FINISHED");
        Post(CALCULATION_FINISHED, static_cast<uint64_t>(task.id));
    }
}
