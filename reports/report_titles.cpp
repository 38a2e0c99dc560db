/*
 * Writes the rows that head a spreadsheet block of one step. WriteStepTitle places the rows,
 * DescribeParameter turns the step's scan context and the plan's ranges into texts, and
 * WriteParameterRows puts those texts into cells. The exported functions at the end only choose
 * the titles. Rows are placed relative to the sheet's last row, so blocks must be written in the
 * order they are to appear.
 */
#include "reports/report_titles.h"

#include <algorithm>
#include <cstdint>

#include "common/number_text.h"
#include "common/task_records.h"
#include "kernel/scan_step_applier.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "reports/excel_file.h"

namespace {

// Size of each local text buffer; the same constant is passed to the plan's text queries as their
// limit.
constexpr int kTextSize = 256;

// Layer kinds whose item is a layer interval, and border kinds whose item is a border number.
bool IsLayerIntervalKind(int kind) {
    return kind == SCAN_LB_SHIFT || kind == SCAN_LB_INDEX_RE || kind == SCAN_LB_INDEX_IM ||
           kind == SCAN_LB_PROFILE_OFFSET || kind == SCAN_LB_PERMEABILITY_RE ||
           kind == SCAN_LB_PERMEABILITY_IM;
}
bool IsBorderKind(int kind) {
    return kind >= kScanFirstBorderKind && kind < kScanLBKinds;
}

// The title texts of one scanned parameter.
struct SParameterTexts {
    // An empty item means that the parameter has no item row; the other three texts are filled for
    // every parameter that DescribeParameter accepts.
    std::string name;
    std::string item;
    std::string range;
    std::string step;
};

std::string RangeText(int range, const char* start, const char* end, const char* step,
                      const std::string& unit) {
    // Ranges count from 0 in the plan and from 1 in the report. Range 0 with "400", "700", "10"
    // and "nm" gives "Range number: 1 (from 400 nm to 700 nm by 10 nm)"; without a unit it gives
    // "(from 400 to 700 by 10)".
    std::string text = "Range number: " + std::to_string(range + 1) + " (from " + start;
    if (unit.empty()) {
        return text + " to " + end + " by " + step + ")";
    }
    return text + " " + unit + " to " + end + " " + unit + " by " + step + " " + unit + ")";
}

std::string RealStepText(int step, const std::string& name, double value, const std::string& unit) {
    // "%lf": six decimals, written with '.' in every locale.
    std::string text =
        "Step number: " + std::to_string(step + 1) + " (" + name + " = " + FormatFixedC(value, 6);
    return text + (unit.empty() ? std::string() : " " + unit) + ")";
}

// False when the record names a group the plan has no queries for (group 4 and anything
// else): such a parameter gets no rows.
bool DescribeParameter(const CStepOutParams& step, int i, CScanParams* plan, int column,
                       SParameterTexts& out) {
    // The status arrays run in parallel: entry i of group, parameter, range, step and item belongs
    // to the same scanned parameter. The caller keeps i below 2.
    const CTaskResult& status = step.status;
    const int kind = status.parameter[i];
    const int range = status.range[i];
    const int stepIndex = status.step[i];
    // The buffers start as empty strings, so a query that writes nothing leaves an empty text, and
    // an empty unit selects the form without units.
    char name[kTextSize] = "";
    char start[kTextSize] = "";
    char end[kTextSize] = "";
    char stepText[kTextSize] = "";
    char unit[kTextSize] = "";
    switch (status.group[i]) {
    case SCAN_GROUP_REAL: {
        ScanReal_GetKindName(plan, kind, name, kTextSize);
        double first = 0.0;
        double increment = 0.0;
        // Only the start and the increment are needed as numbers, to work out the step's value;
        // the range row uses the plan's own texts instead. Null is passed for the outputs not
        // wanted.
        ScanReal_GetRange(plan, kind, range, &first, nullptr, &increment, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr);
        ScanReal_GetRangeStartText(plan, kind, range, start, kTextSize, false);
        ScanReal_GetRangeEndText(plan, kind, range, end, kTextSize, false);
        ScanReal_GetRangeStepText(plan, kind, range, stepText, kTextSize, false);
        ScanReal_GetUnitName(plan, kind, unit, kTextSize);
        out.name = name;
        out.range = RangeText(range, start, end, stepText, unit);
        // The value is recomputed from the range, not read from the step's results: start 400,
        // increment 10 and step index 3 give 430, shown as "Step number: 4 (... = 430.000000 nm)".
        out.step = RealStepText(stepIndex, out.name, first + stepIndex * increment, unit);
        return true;
    }
    case SCAN_GROUP_INT: {
        ScanInt_GetKindName(plan, kind, name, kTextSize);
        int first = 0;
        int increment = 0;
        ScanInt_GetRange(plan, kind, range, &first, nullptr, &increment, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr);
        ScanInt_GetRangeStartText(plan, kind, range, start, kTextSize);
        ScanInt_GetRangeEndText(plan, kind, range, end, kTextSize);
        ScanInt_GetRangeStepText(plan, kind, range, stepText, kTextSize);
        out.name = name;
        // Integer kinds have no unit query here, so the empty string makes RangeText leave the
        // units out.
        out.range = RangeText(range, start, end, stepText, std::string());
        // Integer kinds step in int arithmetic; 64 bits keep a damaged record from overflowing.
        const int64_t value = static_cast<int64_t>(first) +
                              static_cast<int64_t>(stepIndex) * static_cast<int64_t>(increment);
        out.step = "Step number: " + std::to_string(stepIndex + 1) + " (" + out.name + " = " +
                   std::to_string(value) + ")";
        return true;
    }
    case SCAN_GROUP_LB: {
        const int item = status.item[i];
        // Column -1 names the scanning of the step's own context, as the text reports read
        // it; the range lookup then takes that scanning's column.
        const int scanning = ScanStepPlaceOf(status, column).scanning[i];
        // A column given by the caller wins. With column -1, scanning 2 gives 52 and scanning 0
        // gives 0.
        const int squareScanIndex = column >= 0 ? column : (scanning > 0 ? 50 + scanning : 0);
        ScanLB_GetKindName(plan, kind, name, kTextSize);
        out.name = name;
        // A kind that is in neither group leaves out.item empty, and WriteParameterRows then skips
        // that row.
        if (IsLayerIntervalKind(kind)) {
            int from = 0;
            int to = 0;
            int by = 0;
            ScanLB_GetItemHeader(plan, kind, item, scanning, &from, &to, &by, nullptr, nullptr,
                                 nullptr, nullptr);
            out.item = "Layer interval from " + std::to_string(from) + " to " + std::to_string(to) +
                       " by " + std::to_string(by) + "\n";
        } else if (IsBorderKind(kind)) {
            out.item = "Border number: " + std::to_string(item);
        }
        double first = 0.0;
        double increment = 0.0;
        // The scanning is named in two ways: this query takes the column, the text queries below
        // take the scanning number. Both must stand for the same scanning, or the step value would
        // not belong to the range shown beside it.
        ScanLB_GetRange(plan, kind, item, range, &first, nullptr, &increment, nullptr, nullptr,
                        nullptr, nullptr, squareScanIndex, nullptr, nullptr);
        ScanLB_GetRangeStartText(plan, kind, item, scanning, range, start, kTextSize, false);
        ScanLB_GetRangeEndText(plan, kind, item, scanning, range, end, kTextSize, false);
        ScanLB_GetRangeStepText(plan, kind, item, scanning, range, stepText, kTextSize, false);
        ScanLB_GetUnitName(plan, kind, item, scanning, unit, kTextSize);
        out.range = RangeText(range, start, end, stepText, unit);
        out.step = RealStepText(stepIndex, out.name, first + stepIndex * increment, unit);
        return true;
    }
    default:
        return false;
    }
}

bool WriteParameterRows(CExcelFile* xls, int& row, const SParameterTexts& texts) {
    // row is the caller's counter and moves on with each attempted cell, so after success it
    // stands just below the step row. The skipped item row takes up no number.
    if (!texts.item.empty() && xls->SetCellString(row++, 0, texts.item) == 0) {
        return false;
    }
    return xls->SetCellString(row++, 0, texts.range) != 0 &&
           xls->SetCellString(row++, 0, texts.step) != 0;
}

} // namespace

bool WriteStepTitle(const CStepOutParams& step, CScanParams* plan, const std::string& title,
                    const std::string& stepTitle, CExcelFile* xls, int column, bool brief) {
    if (xls == nullptr || plan == nullptr) {
        return false;
    }
    // Without scanning there is no parameter to describe, so stepTitle, column and brief have no
    // effect.
    if (Scan_GetNoScanning(plan) != 0) {
        if (xls->SetCellString(xls->GetMaxRow() + 1, 0, title) == 0) {
            return false;
        }
        xls->IncMaxRow(1);
        return true;
    }
    // Caps the loop at two parameters, whatever count the record carries; a count of 0 or less
    // writes no parameter rows.
    const int count = std::min(step.status.contextCount, 2);
    int row = xls->GetMaxRow() + 1;
    if (!brief && xls->SetCellString(row++, 0, stepTitle) == 0) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        SParameterTexts texts;
        // A parameter of an unknown group is passed over without failing the title, so the other
        // one is still written.
        if (!DescribeParameter(step, i, plan, column, texts)) {
            continue;
        }
        if (i > 0) {
            // The sheet's last row is read again here, after the first parameter's cells: if it is
            // 10, row 11 stays empty and the second parameter starts in row 12.
            row = xls->GetMaxRow() + 2; // one empty row between the two parameters
        }
        const std::string head = brief ? "Scanning parameter: " + texts.name : texts.name;
        if (xls->SetCellString(row++, 0, head) == 0 || !WriteParameterRows(xls, row, texts)) {
            return false;
        }
    }
    // Counts one row past the last text, so a block that starts at GetMaxRow() + 1 leaves a blank
    // row above itself.
    xls->IncMaxRow(1);
    return true;
}

bool ExportFarFieldTitleXls(const CStepOutParams& step, CScanParams* plan, CExcelFile* xls,
                            int column, bool brief) {
    return WriteStepTitle(step, plan, "Far Field Parameters Report",
                          "Far Field Parameters Report for scanning step", xls, column, brief);
}

bool ExportInputTitleXls(const CStepOutParams& step, CScanParams* plan, CExcelFile* xls, int column,
                         bool brief) {
    return WriteStepTitle(step, plan, "Input Parameters Report",
                          "Input Parameters Report for scanning step", xls, column, brief);
}

bool ExportNearFieldTitleXls(const CStepOutParams& step, CScanParams* plan, CExcelFile* xls,
                             int column, bool brief) {
    return WriteStepTitle(step, plan, "Near Field Parameters Report",
                          "Near Field Parameters Report for scanning step", xls, column, brief);
}

bool ExportOrdersTitleXls(const CStepOutParams& step, CScanParams* plan, CExcelFile* xls,
                          bool reflected, int column, bool brief) {
    if (reflected) {
        return WriteStepTitle(step, plan, "Reflected Orders Report",
                              "Reflected Order Report for scanning step", xls, column, brief);
    }
    return WriteStepTitle(step, plan, "Transmitted Orders Report",
                          "Transmitted Order Report for scanning step", xls, column, brief);
}
