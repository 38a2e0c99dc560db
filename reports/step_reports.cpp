/*
 * Writes the far field, input and near field reports of a whole scanning task, as text or as
 * spreadsheet rows. Each report function hands a small writer to Walk, and CPlanWalk calls it once
 * for each step record it finds in the plan. Real kinds come first, then integer kinds, then layer
 * and border kinds; two-parameter scannings are written where their first parameter turns up. A
 * writer that returns false ends the walk, and the steps written before it stay in the output.
 */
#include "reports/step_reports.h"

#include "model/in_params.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "reports/excel_file.h"
#include "reports/far_field_text_report.h"
#include "reports/in_params_text_report.h"
#include "reports/report_text.h"
#include "reports/xls_input_report.h"
#include "reports/xls_result_reports.h"

#include <functional>
#include <vector>

namespace {

// The per-step writer: the record, its column and whether a step was written before.
using StepWriter = std::function<bool(CStepOutParams& step, int column, bool writtenBefore)>;

// One range of the second parameter of a two-parameter scanning.
struct SSecondRange {
    // Stays -1 for real and integer kinds, which have no item; Walk2D then leaves the record's
    // item[1] alone.
    int item = -1;
    int range = 0;
    int steps = 0;
};

// Number and scanning together pick out an item, since the range queries take both. Scanning 0
// marks a one-parameter scanning.
struct SItem {
    int number = 0;
    int scanning = 0;
};

// Serves one Run only: m_written and the counters in m_taken carry on from range to range and are
// not set back at the start of Run.
class CPlanWalk {
public:
    CPlanWalk(CScanParams* plan, StepWriter writer, bool restartPerSection)
        : m_plan(plan), m_writer(std::move(writer)), m_restart(restartPerSection) {}

    bool Run() {
        // The real kinds form one section: with m_restart set, the flag is cleared for each
        // integer, layer and border kind but not between real kinds.
        for (int k = 0; k < kScanRealKinds; ++k)
            if (!WalkTableKind(SCAN_GROUP_REAL, k))
                return false;
        for (int k = 0; k < kScanIntKinds; ++k) {
            // The first step written in this kind then gets writtenBefore false, as the very first
            // step of the report does.
            if (m_restart)
                m_written = false;
            if (!WalkTableKind(SCAN_GROUP_INT, k))
                return false;
        }
        for (int k = 0; k < kScanLBKinds; ++k) {
            if (m_restart)
                m_written = false;
            if (!WalkLBKind(k))
                return false;
        }
        return true;
    }

private:
    bool Visit(CStepOutParams* record, int column) {
        // A step without a record is passed over as a success, and m_written stays as it was, so
        // no separator is written on its account.
        if (!record)
            return true;
        if (!m_writer(*record, column, m_written))
            return false;
        // Set after the writer has run, so the flag it receives speaks of earlier steps and not of
        // the current one.
        m_written = true;
        return true;
    }

    int RangeCount(int group, int kind) {
        int count = 0;
        // A group other than real is taken as integer, so callers must not pass layer or border
        // kinds. A failed query counts as no ranges.
        const bool ok = group == SCAN_GROUP_REAL ? ScanReal_GetRangeCount(m_plan, kind, &count)
                                                 : ScanInt_GetRangeCount(m_plan, kind, &count);
        return ok ? count : 0;
    }

    bool RangeSteps(int group, int kind, int range, int* steps, int* column) {
        *steps = 0;
        *column = -1;
        const bool ok = group == SCAN_GROUP_REAL
                            ? ScanReal_GetRangeStepCount(m_plan, kind, range, steps, column)
                            : ScanInt_GetRangeStepCount(m_plan, kind, range, steps, column);
        // On false the column may not be settled yet, so callers test the result before they use
        // it.
        if (!ok)
            return false;
        return group == SCAN_GROUP_REAL ? ScanReal_GetRangeScanIndex(m_plan, kind, range, column)
                                        : ScanInt_GetRangeScanIndex(m_plan, kind, range, column);
    }

    bool WalkTableKind(int group, int kind) {
        const int count = RangeCount(group, kind);
        for (int j = 0; j < count; ++j) {
            int steps = 0, column = -1;
            // A range that cannot be read or has no steps is skipped, and the walk goes on with
            // the next one.
            if (!RangeSteps(group, kind, j, &steps, &column) || steps < 1)
                continue;
            // Below kScan2DBase each step is looked up by its own range and step index. From
            // kScan2DBase on, the column holds combinations of two parameters, which Walk2D reads
            // by position; -1 says that a table kind has no item.
            if (column < kScan2DBase) {
                for (int s = 0; s < steps; ++s) {
                    CStepOutParams* r = group == SCAN_GROUP_REAL
                                            ? ScanReal_FindStepOut(m_plan, kind, j, s)
                                            : ScanInt_FindStepOut(m_plan, kind, j, s);
                    if (!Visit(r, column))
                        return false;
                }
            } else if (!Walk2D(group, kind, -1, j, steps, column)) {
                return false;
            }
        }
        return true;
    }

    std::vector<SItem> Items(int kind) {
        std::vector<SItem> items;
        // kind is used as an index here, so it must lie in 0 to kScanLBKinds - 1; SecondRanges
        // checks this first because its kind comes from a record.
        if (m_plan->lbItems[kind].empty())
            return items;
        SItem item;
        if (!ScanLB_GetFirstItem(m_plan, kind, &item.number, &item.scanning))
            return items;
        for (;;) {
            items.push_back(item);
            int next = -1;
            // Goes in with the current item's scanning and comes back with that of the next item,
            // so the pair pushed in the next pass belongs together.
            int scanning = item.scanning;
            if (!ScanLB_GetNextItem(m_plan, kind, item.number, &next, &scanning))
                break;
            item = {next, scanning};
        }
        return items;
    }

    bool WalkLBKind(int kind) {
        for (const SItem& item : Items(kind)) {
            int count = 0;
            if (!ScanLB_GetRangeCount(m_plan, kind, item.number, item.scanning, &count))
                continue;
            for (int r = 0; r < count; ++r) {
                int steps = 0, column = -1;
                if (!ScanLB_GetRangeStepCount(m_plan, kind, item.number, item.scanning, r, &steps,
                                              &column) ||
                    steps < 1)
                    continue;
                if (item.scanning == 0) {
                    // For one-parameter scannings the column follows from the kind alone, so the
                    // one returned with the step count is not used.
                    const int oneD = kScanLBColumnBase + kind;
                    for (int s = 0; s < steps; ++s)
                        if (!Visit(ScanLB_FindStepOut(m_plan, kind, item.number, r, s, oneD), oneD))
                            return false;
                } else if (!Walk2D(SCAN_GROUP_LB, kind, item.number, r, steps,
                                   kScan2DBase + item.scanning)) {
                    return false;
                }
            }
        }
        return true;
    }

    // The second parameter's ranges in scanning n, in the order the plan stores their steps.
    std::vector<SSecondRange> SecondRanges(int group, int kind, int column) {
        std::vector<SSecondRange> ranges;
        const int n = column - kScan2DBase;
        if (group == SCAN_GROUP_REAL || group == SCAN_GROUP_INT) {
            const int count = RangeCount(group, kind);
            for (int r = 0; r < count; ++r) {
                int steps = 0, c = -1;
                // Ranges of the same kind that belong to another column are left out; counting
                // them would shift the position of every later record in Walk2D.
                if (RangeSteps(group, kind, r, &steps, &c) && c == column)
                    ranges.push_back({-1, r, steps});
            }
        } else if (group == SCAN_GROUP_LB && kind >= 0 && kind < kScanLBKinds) {
            for (const SItem& item : Items(kind)) {
                // An item can belong to another scanning of the same kind, and its ranges have no
                // records in this column.
                if (item.scanning != n)
                    continue;
                int count = 0;
                if (!ScanLB_CountScanningRanges(m_plan, kind, item.number, n, &count))
                    continue;
                for (int r = 0; r < count; ++r) {
                    int steps = 0, c = -1;
                    if (ScanLB_GetRangeStepCount(m_plan, kind, item.number, n, r, &steps, &c))
                        ranges.push_back({item.number, r, steps});
                }
            }
        }
        return ranges;
    }

    // A two-parameter scanning is walked with its first parameter, which the column's first
    // record names; the ranges of any other parameter in the column are left to it.
    bool Walk2D(int group, int kind, int item, int j, int steps, int column) {
        // Record 0 tells which two parameters the column combines. Without it nothing can be
        // matched, and the column is passed over without an error.
        CStepOutParams* first = Scan_GetStepOut(m_plan, column, 0);
        if (!first)
            return true;
        const CTaskResult& context = first->status;
        // The walk also meets the second parameter's ranges, which lead to this same column.
        // Returning here keeps the column from being written twice.
        if (context.group[0] != group || context.parameter[0] != kind)
            return true;
        const std::vector<SSecondRange> second =
            SecondRanges(context.group[1], context.parameter[1], column);
        const int n = column - kScan2DBase;
        // The second parameter runs fastest. With 2 first steps and second ranges of 3 and 2 steps
        // the column holds 10 records for this range: s1 = 1, second range 1, s2 = 0 is record 5 +
        // 3 = 8, and the next first range goes on at record 10.
        for (int s1 = 0; s1 < steps; ++s1)
            for (const SSecondRange& r : second)
                for (int s2 = 0; s2 < r.steps; ++s2) {
                    // The counter moves on even when the record is missing, so the records after a
                    // gap keep their right place.
                    CStepOutParams* record = Scan_GetStepOut(m_plan, column, m_taken[column]++);
                    if (!record)
                        continue;
                    // This is the plan's own record, not a copy, so the place written here stays
                    // in it after the report. Group and parameter are left alone, which keeps the
                    // test against record 0 valid for later ranges of the column.
                    CTaskResult& s = record->status;
                    s.range[0] = j;
                    s.step[0] = s1;
                    s.range[1] = r.range;
                    s.step[1] = s2;
                    // A real or integer first parameter has no item, so item[0] keeps what it
                    // held.
                    if (group == SCAN_GROUP_LB)
                        s.item[0] = item;
                    if (r.item >= 0)
                        s.item[1] = r.item;
                    // The scanning's number, which the layer and border lookups of the step
                    // titles select by.
                    s.scan2D[0] = s.scan2D[1] = n;
                    if (!Visit(record, column))
                        return false;
                }
        return true;
    }

    CScanParams* m_plan;
    StepWriter m_writer;
    bool m_restart;
    bool m_written = false;
    int m_taken[kScanColumns] = {}; // records of each column visited so far
};

bool Walk(CScanParams* plan, StepWriter writer, bool restartPerSection) {
    if (!plan)
        return false;
    // A new walker for each report starts its record counters at 0, so several reports can be
    // written from the same plan.
    return CPlanWalk(plan, std::move(writer), restartPerSection).Run();
}

} // namespace

bool WriteReportHeader(FILE* f, const char* taskName, std::time_t solvedAt,
                       int64_t calculatingSeconds) {
    if (!f)
        return false;
    PutText(f, FormatReportHeader(taskName, solvedAt, &calculatingSeconds));
    return true;
}

bool WriteFarFieldReport(CScanParams* plan, const CInParams* baseInput, FILE* f,
                         const char* taskName, std::time_t solvedAt, int64_t calculatingSeconds) {
    if (!f)
        return false;
    // The writer captures by reference, which holds because Walk calls it only before it returns.
    // This report alone asks for a restart in each integer, layer and border kind.
    return Walk(
        plan,
        [&](CStepOutParams& step, int column, bool before) {
            if (before)
                PutText(f, "\n");
            return WriteFarFieldReport(step, plan, baseInput, f, taskName, solvedAt,
                                       &calculatingSeconds, column, before);
        },
        true);
}

bool WriteInputParamsReport(CScanParams* plan, const CInParams* baseInput, FILE* f,
                            const char* taskName, std::time_t solvedAt, int64_t calculatingSeconds,
                            bool withBaseInput) {
    if (!f)
        return false;
    // The task's own input goes ahead of the steps and needs baseInput. Without this part a null
    // baseInput is not refused here but passed on to the step writer.
    if (withBaseInput) {
        if (!baseInput || !WriteReportHeader(f, taskName, solvedAt, calculatingSeconds))
            return false;
        PutText(f, "\nInput Parameters Report\n");
        WriteReport(*baseInput, f, baseInput);
        // Separates the task input from the first step, which gets before = false and so adds no
        // blank line itself.
        PutText(f, "\n");
    }
    return Walk(
        plan,
        [&](CStepOutParams& step, int column, bool before) {
            if (before)
                PutText(f, "\n");
            return WriteInputReport(step, plan, baseInput, f, taskName, solvedAt,
                                    &calculatingSeconds, column, withBaseInput);
        },
        false);
}

bool WriteNearFieldReport(CScanParams* plan, const CInParams* baseInput, FILE* f,
                          const char* taskName, std::time_t solvedAt, int64_t calculatingSeconds) {
    if (!f)
        return false;
    return Walk(
        plan,
        [&](CStepOutParams& step, int column, bool before) {
            if (before)
                PutText(f, "\n");
            return WriteNearFieldReport(step, plan, baseInput, f, taskName, solvedAt,
                                        &calculatingSeconds, column, before);
        },
        false);
}

bool ExportFarFieldReportXls(CScanParams* plan, CExcelFile* xls) {
    if (!xls)
        return false;
    // Here the separator is a counted row, not a written one: IncMaxRow moves the sheet's last
    // row, and the next block is placed below it.
    return Walk(
        plan,
        [&](CStepOutParams& step, int column, bool before) {
            if (before)
                xls->IncMaxRow(1);
            return ExportFarFieldXls(step, plan, xls, column, false);
        },
        false);
}

bool ExportInputParamsReportXls(CScanParams* plan, const CInParams* baseInput, CExcelFile* xls,
                                bool withBaseInput) {
    if (!xls)
        return false;
    // As in the text report, baseInput is required only when the task's own input is to be shown.
    if (withBaseInput) {
        if (!baseInput)
            return false;
        xls->SetCellString(xls->GetMaxRow() + 1, 0, "Input Parameters Report");
        xls->IncMaxRow(1);
        if (!ExportInParamsXls(baseInput, xls))
            return false;
        // Makes the gap before the first step, for which the writer below adds none.
        xls->IncMaxRow(1);
    }
    return Walk(
        plan,
        [&](CStepOutParams& step, int column, bool before) {
            if (before)
                xls->IncMaxRow(1);
            return ExportInputXls(step, plan, baseInput, xls, column, false);
        },
        false);
}

bool ExportNearFieldReportXls(CScanParams* plan, CExcelFile* xls) {
    if (!xls)
        return false;
    // Steps are numbered through as one section, so every step after the first one written gets a
    // separating row, also across kinds.
    return Walk(
        plan,
        [&](CStepOutParams& step, int column, bool before) {
            if (before)
                xls->IncMaxRow(1);
            return ExportNearFieldXls(step, plan, xls, column, false);
        },
        false);
}
