/*
 * Adds up the steps a parameter contributes to one 2D scanning, over all its ranges and over those
 * before a given range. Real and integer kinds share a template that takes their plan functions as
 * arguments and filters ranges by column; layer and border items are queried by scanning number
 * and need no filter. Both sums are accumulated, so the entry function zeroes them before it picks
 * a branch.
 */
#include "gui/core/scan_steps.h"

#include "common/task_records.h"
#include "gui/core/scan_params_error.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"

namespace {

// A kind may have ranges in its own 1D column and in 2D scannings, in any slot order: only
// the ranges in the scanning's column take part in its records.
template <class RangeCount, class StepCount, class ScanIndex>
void CountKindSteps(CScanParams* plan, int kind, int column, int below, RangeCount rangeCount,
                    StepCount stepCount, ScanIndex scanIndex, bool report, int* total,
                    int* before) {
    // Starts at 0, so a failed call that leaves it alone means no ranges to visit.
    int count = 0;
    const bool counted = rangeCount(plan, kind, &count);
    if (report)
        ReportScanParamsError(plan, counted);
    for (int r = 0; r < count; ++r) {
        int index = -1;
        const bool found = scanIndex(plan, kind, r, &index);
        if (report)
            ReportScanParamsError(plan, found);
        if (!found || index != column)
            continue;
        int steps = 0;
        const bool stepped = stepCount(plan, kind, r, &steps, nullptr);
        if (report)
            ReportScanParamsError(plan, stepped);
        *total += steps;
        // r numbers the kind's ranges across all columns, skipped ones included. With ranges of 3,
        // 4 and 5 steps, the second in another column, and below = 2, total grows by 8 and before
        // by 3.
        if (r < below)
            *before += steps;
    }
}

} // namespace

void CountScanningSteps(CScanParams* plan, int group, int kind, int item, int range, int scanning,
                        bool reportErrors, int* total, int* before) {
    *total = 0;
    *before = 0;
    // Scanning 0 sits in column kScan2DBase itself, and later ones follow it.
    const int column = kScan2DBase + scanning;
    switch (group) {
    case SCAN_GROUP_REAL:
        CountKindSteps(plan, kind, column, range, ScanReal_GetRangeCount,
                       ScanReal_GetRangeStepCount, ScanReal_GetRangeScanIndex, reportErrors, total,
                       before);
        return;
    case SCAN_GROUP_INT:
        CountKindSteps(plan, kind, column, range, ScanInt_GetRangeCount, ScanInt_GetRangeStepCount,
                       ScanInt_GetRangeScanIndex, reportErrors, total, before);
        return;
    case SCAN_GROUP_LB: {
        int count = 0;
        const bool counted = ScanLB_CountScanningRanges(plan, kind, item, scanning, &count);
        if (reportErrors)
            ReportScanParamsError(plan, counted);
        for (int r = 0; r < count; ++r) {
            int steps = 0;
            const bool stepped =
                ScanLB_GetRangeStepCount(plan, kind, item, scanning, r, &steps, nullptr);
            if (reportErrors)
                ReportScanParamsError(plan, stepped);
            *total += steps;
            if (r < range)
                *before += steps;
        }
        return;
    }
    default:
        return;
    }
}
