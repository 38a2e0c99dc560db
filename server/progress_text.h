// The texts of the "Solving" list: elapsed time, the estimate of a task's whole computing
// time, and the progress line of a running computation.
#pragma once

#include "common/elapsed_time.h"
#include "server/task_computation.h"

#include <cstdint>
#include <string>

// The elapsed time of a task is FormatElapsedTime (common/elapsed_time.h).

// "%02d:%02d:%02d" with the hours not folded into days.
std::string FormatEstimatedTime(int64_t seconds);

// "%02d:%02d:%02d" with the hours within the day (whole days are not shown): the computing
// time of a task in the "Solved tasks" list.
std::string FormatSolvedTime(int64_t seconds);

// What the estimate of a running task is made of.
struct SEstimateInputs {
    double elapsed = 0;           // T: seconds since the task started
    int32_t currentStep = 0;      // e: the scan step being computed (0 without scanning)
    int32_t stepCount = 0;        // n: steps of the plan
    int32_t reportedSections = 0; // W: plane sections of the whole task
    int32_t doneCounter = 0;      // D: sections of the steps finished before
    STaskProgress progress;       // s, g, k, p, q: section, stages, stage, step, stepsInStage
};

// The estimated whole computing time S in seconds. Three estimates, each 0 when its divisor
// is not positive:
//   E1 = T·D·n / ((D + s)·e)                      by the steps done
//   E2 = T·g·W / M,  M = (D + s − 1)·g + k − 1    by the stages done in the whole task
//   E3 = T·100·W·g / P,  P = 100·M + ⌊100·p / q⌋  by the stages done, in hundredths
// combined as S = ⌊max(⌊max(⌊max(T, E1)⌋, E2)⌋, E3)⌋, and never below T + 5.
int64_t EstimateTaskSeconds(const SEstimateInputs& in);

// The percent of the current stage: ⌊step · 100 / steps in stage⌋, 0 without steps.
int32_t StagePercent(const STaskProgress& progress);

// "Section %d of %d, plane wave %d of %d, stage %d of %d, %d%%", for a scanning task with
// "Step %d of %d, " before it.
std::string FormatProgressLine(const STaskProgress& progress, bool scanning, int32_t step,
                               int32_t steps);
