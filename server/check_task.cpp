/*
 * Routes a task by the number of ranges in its plan. With none, the input goes straight through
 * set-up, check and memory estimate; otherwise the plan is tested first, then expanded into a list
 * of steps, and the input is serialised once so that each step can be read back from the same
 * bytes. The steps share one computation object, which is reset after each of them, and the first
 * failure ends the loop. The estimates grow to the maximum over the steps, while the other outcome
 * fields are overwritten step by step.
 */
#include "server/check_task.h"

#include "common/storage.h"
#include "common/task_records.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "server/apply_scan_step.h"
#include "server/check_scan_plan.h"
#include "server/solve_in_params.h"
#include "server/step_task.h"
#include "server/task.h"
#include "server/task_computation.h"
#include "server/task_failure.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <memory>

namespace {

void SingleCheck(CTask& task, ITaskComputation& computation) {
    CTaskResult& outcome = task.outcome;
    task.startTime = static_cast<int64_t>(std::time(nullptr));
    try {
        computation.Setup(task.GetInput(), task.GetResults(), task.GetTransmittedOrders(),
                          task.GetNearField(), 1, nullptr);
        uint8_t separating = 1;
        computation.Check(&separating);
        const STaskMemoryEstimate e = computation.EstimateMemory();
        outcome.physicalMemory = static_cast<int32_t>(e.physical);
        outcome.virtualMemoryWithoutCache = static_cast<int32_t>(e.virtualWithoutCache);
        outcome.separatingSolverUsable = separating;
        outcome.virtualMemoryWithCache = static_cast<int32_t>(e.virtualWithCache);
    } catch (...) {
        StoreTaskFailure(outcome, false);
    }
    // Taken after the catch, so a failed check gets its time as well; in whole seconds, so a quick
    // one can show 0.
    task.elapsedTime = static_cast<int64_t>(std::time(nullptr)) - task.startTime;
    computation.Reset();
}

// Raises a stored estimate (KB, unsigned on the wire) to the step's when that is larger.
void RaiseTo(int32_t& stored, uint32_t step) {
    // Compared as unsigned, because an estimate above 2147483647 is stored as a negative int32_t:
    // 3000000000 is held as -1294967296, and a signed comparison would let a later 1000 replace
    // it.
    if (step > static_cast<uint32_t>(stored))
        stored = static_cast<int32_t>(step);
}

void ScanningCheck(CTask& task, ITaskComputation& computation) {
    CTaskResult& outcome = task.outcome;
    CScanParams* plan = task.GetScanPlan();
    try {
        CheckScanPlan(task.GetInput(), plan);
    } catch (...) {
        StoreTaskFailure(outcome, false);
        // A plan that cannot be scanned ends here, before any step is built or the computation is
        // touched.
        return;
    }
    CStepTaskList steps;
    BuildStepList(steps, plan, true);
    CStorage stream;
    task.GetInput()->Write(&stream);

    // RaiseTo can only increase these, so without the zeros the estimates of an earlier check
    // could survive.
    outcome.physicalMemory = 0;
    outcome.virtualMemoryWithCache = 0;
    outcome.virtualMemoryWithoutCache = 0;
    int rangeNumber = -1;
    bool failed = false;
    while (!steps.empty() && !failed) {
        stream.Rewind();
        CStepTask step = steps.front();
        steps.pop_front();
        // Every step starts from the task's own input.
        auto input = std::make_unique<CSolveInParams>();
        try {
            input->Init();
            input->Read(&stream);
            step.input = input.get();
            // The defaults come from the input just read, so they are set between Read and
            // ApplyScanStep, anew for each step.
            plan->defaultN = input->CollocationPoints().GetValue();
            plan->defaultL = input->GreenTerms().GetValue();
            ApplyScanStep(plan, step, &rangeNumber);
            outcome.ok = 1;
            outcome.stopped = 0;
            outcome.category = 0;
            outcome.value = 0;
            computation.Setup(input.get(), nullptr, nullptr, nullptr, task.cacheFlag, nullptr);
            uint8_t separating = 1;
            computation.Check(&separating);
            outcome.separatingSolverUsable = separating;
            const STaskMemoryEstimate e = computation.EstimateMemory();
            RaiseTo(outcome.physicalMemory, e.physical);
            RaiseTo(outcome.virtualMemoryWithCache, e.virtualWithCache);
            RaiseTo(outcome.virtualMemoryWithoutCache, e.virtualWithoutCache);
        } catch (...) {
            StoreTaskFailure(outcome, false);
            failed = true;
        }
        // Setup received a raw pointer to this step's input, so the reset comes while that input
        // still exists; it is destroyed at the end of the loop body.
        computation.Reset();
        if (failed) {
            outcome.contextCount = step.count;
            for (int d = 0; d < step.count && d < 2; ++d) {
                outcome.group[d] = step.group[d];
                outcome.parameter[d] = step.kind[d];
                outcome.item[d] = step.item[d];
                outcome.range[d] = rangeNumber;
                // Step indices count from 0 in the list: index 4 is reported as 5.
                outcome.step[d] = step.step[d] + 1;
                // Columns from 50 up are reported less 50, so 53 gives 3; lower ones give 0.
                outcome.scan2D[d] = step.column >= 50 ? step.column - 50 : 0;
            }
        }
        // The destructor releases an initialised input.
    }
}

} // namespace

void CheckTask(CTask& task, ITaskComputation& computation) {
    try {
        if (task.GetInput() == nullptr || task.GetScanPlan() == nullptr)
            throw std::logic_error("task without parameter objects");
        if (Scan_CountAllRanges(task.GetScanPlan()) == 0)
            SingleCheck(task, computation);
        else
            ScanningCheck(task, computation);
    } catch (...) {
        // Expanding the plan or serialising the input failed: still an answer for the client.
        StoreTaskFailure(task.outcome, false);
    }
}
