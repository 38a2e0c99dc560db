// Helpers of the scanning-plan tests: the step-count rules by repeated addition of the step,
// written out independently of the plan's arithmetic count, and plan builders.
#pragma once

#include "common/task_records.h"
#include "model/scan_params.h"
#include "model/step_out_params.h"

#include <cmath>
#include <cstddef>

// Real rule: x = start, start + s, ... while x <= end + 1e-5 s (x >= when falling).
inline int StepsByAddition(double start, double end, double step) {
    if (step == 0)
        return 1;
    const double s = start <= end ? std::fabs(step) : -std::fabs(step);
    const double limit = end + 1e-5 * s;
    int n = 0;
    for (double x = start; (s > 0 ? x <= limit : x >= limit) && n < 10000000; x += s)
        ++n;
    return n;
}

// Border/layer rule: the same values, strictly before end + 1e-5 s.
inline int StrictStepsByAddition(double start, double end, double step) {
    if (step == 0)
        return 1;
    const double s = start <= end ? std::fabs(step) : -std::fabs(step);
    const double limit = end + 1e-5 * s;
    int n = 0;
    for (double x = start; (s > 0 ? x < limit : x > limit) && n < 10000000; x += s)
        ++n;
    return n;
}

// Names (group, kind) as the first scanned quantity of a column's records, as the task server
// stamps them when it expands the plan.
inline void StampFirstQuantity(CScanParams& plan, int column, int group, int kind) {
    CTaskResult& s = plan.stepOuts[column][0].status;
    s.group[0] = group;
    s.parameter[0] = kind;
    s.contextCount = 2;
}

// The index of a record inside its column.
inline std::ptrdiff_t IndexOf(const CScanParams& plan, int column, const CStepOutParams* record) {
    if (!record || !plan.stepOuts[column])
        return -1;
    return record - &plan.stepOuts[column][0];
}
