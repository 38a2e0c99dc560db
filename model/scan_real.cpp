/*
 * Range functions of the real kinds, written as a thin layer over code shared with other families.
 * Some calls check the kind here and hand the plan's table to the Table... helpers; the rest go to
 * the ScanRanges template, which reaches the same table through RealFamily. Nothing is kept here
 * between calls: edits land in plan->realTables, so a range's slot number is the only handle a
 * caller holds. The two step lookups at the end also need the records in plan->stepOuts, which
 * Scan_CreateStepOuts builds from the ranges beforehand.
 */
#include "model/scan_real.h"

#include "common/task_records.h"
#include "model/scan_detail.h"
#include "model/scan_range_table.h"

#include <cmath>

using namespace scan_detail;

namespace {

// Tells ScanRanges where this family's ranges live and how their steps are counted. All members
// are static, so the template uses the type itself and no object is made.
struct RealFamily {
    using Key = int; // the kind
    using Table = ScanRealTable;
    using Range = ScanRange;
    static constexpr int kGroup = SCAN_GROUP_REAL;
    // The check runs before the array is indexed, and null is the template's sign that the kind
    // was refused.
    static Table* Find(CScanParams* plan, int kind) {
        return RealKindOk(plan, kind) ? &plan->realTables[kind] : nullptr;
    }
    static bool KindOk(CScanParams* plan, int kind) { return RealKindOk(plan, kind); }
    static const ScanKindInfo& Info(int kind) { return kScanRealKindInfo[kind]; }
    // One-dimensional ranges lie in the column numbered like their kind, so kind 3 uses column 3.
    static int OwnColumn(int kind) { return kind; }
    // The range is not const because RealStepCount gets the address of its step and can correct
    // the sign. A range from 10 to 0 with step 2 has -2 stored after counting.
    static int CountSteps(Range& r, int* steps) {
        return RealStepCount(r.start, r.end, &r.step, steps);
    }
    // `below` is the slot where counting stops: a range's own slot gives the steps of the ranges
    // before it. The false is the same rule flag that ColumnRecordCount passes for real tables, so
    // offsets found here agree with the number of records created there.
    static int StepsInColumn(const Table& t, int column, int below, int64_t* steps) {
        return TableStepsInColumn(t, column, below, false, steps);
    }
};
using Ranges = ScanRanges<RealFamily>;

// Indexes without a check, so RealKindOk must have accepted the kind first. The reference is to
// the plan's own table, and changes made through it take effect at once.
ScanRealTable& Table(CScanParams* plan, int kind) {
    return plan->realTables[kind];
}
const ScanKindInfo& Info(int kind) {
    return kScanRealKindInfo[kind];
}

} // namespace

bool ScanReal_AddRange(CScanParams* plan, int kind, int scanning) {
    if (!RealKindOk(plan, kind) || !ScanningOk(plan, scanning))
        return false;
    // Scanning 0 selects the kind's own column; scanning 3 gives column 50 + 3 = 53, whatever the
    // kind.
    const int column = scanning != 0 ? kScan2DBase + scanning : kind;
    return TableAddRange(plan, Table(plan, kind), Info(kind), column, -1);
}

bool ScanReal_InsertRange(CScanParams* plan, int kind, double start, double end, double step, int N,
                          int L, bool nOwn, bool lOwn, int squareScanIndex, int number) {
    if (!RealKindOk(plan, kind))
        return false;
    // Filled without testing any value, since the refusals listed in the header come from
    // TableInsertRange. As r is a local, the plan is unchanged up to that call.
    ScanRange r;
    r.start = start;
    r.end = end;
    r.step = step;
    r.N = N;
    r.L = L;
    r.nOwn = nOwn;
    r.lOwn = lOwn;
    r.SquareScanIndex = squareScanIndex;
    r.number = number;
    return TableInsertRange(plan, Table(plan, kind), r, false, false);
}

bool ScanReal_RemoveRange(CScanParams* plan, int kind, int range) {
    return Ranges::RemoveRange(plan, kind, range);
}

bool ScanReal_ClearRanges(CScanParams* plan, int kind) {
    if (!RealKindOk(plan, kind))
        return false;
    // ResetTable gets the table but not the plan, so step records made from the old ranges stay
    // until Scan_CreateStepOuts or Scan_FreeStepOuts is called.
    ResetTable(Table(plan, kind), Info(kind), true);
    return true;
}

bool ScanReal_SetRangeScanning(CScanParams* plan, int kind, int range, int scanning) {
    return Ranges::SetScanning(plan, kind, range, scanning);
}

bool ScanReal_CheckValue(CScanParams* plan, int kind, double value) {
    if (!RealKindOk(plan, kind))
        return false;
    // Fail runs only for NaN or an infinity; a finite value leaves the plan's error code alone.
    return std::isfinite(value) || Fail(plan, SCAN_ERR_VALUES);
}

bool ScanReal_SetUnit(CScanParams* plan, int kind, int unit) {
    // The order around && matters: Table must not be evaluated for a refused kind. The start, end
    // and step text functions below depend on the same order.
    return RealKindOk(plan, kind) && TableSetUnit(plan, Table(plan, kind), Info(kind), unit);
}

bool ScanReal_GetUnit(CScanParams* plan, int kind, int* unit) {
    if (!RealKindOk(plan, kind))
        return false;
    if (unit)
        *unit = Table(plan, kind).unit;
    return true;
}

bool ScanReal_GetUnitName(CScanParams* plan, int kind, char* buffer, int size) {
    if (!RealKindOk(plan, kind))
        return false;
    // The name is copied before the group is looked up, so for a code without a name the caller
    // finds the placeholder text in the buffer although the result is false.
    const int unit = Table(plan, kind).unit;
    if (!CopyText(plan, buffer, size, Scan_GetUnitName(unit)))
        return false;
    return Scan_GetUnitGroup(plan, unit) != SCAN_UNIT_GROUP_UNKNOWN;
}

bool ScanReal_GetKindName(CScanParams* plan, int kind, char* buffer, int size) {
    return Ranges::GetKindName(plan, kind, buffer, size);
}

bool ScanReal_GetKindShortName(CScanParams* plan, int kind, char* buffer, int size) {
    return Ranges::GetKindShortName(plan, kind, buffer, size);
}

bool ScanReal_GetRange(CScanParams* plan, int kind, int range, double* start, double* end,
                       double* step, int* N, int* L, bool* nOwn, bool* lOwn, int* squareScanIndex,
                       int* number) {
    return Ranges::GetRange(plan, kind, range, start, end, step, N, L, nOwn, lOwn, squareScanIndex,
                            number);
}

bool ScanReal_GetRangeInUnit(CScanParams* plan, int kind, int range, int unit, double* start,
                             double* end, double* step, int* N, int* L, bool* nOwn, bool* lOwn,
                             int* squareScanIndex, int* number) {
    // The kind goes in twice, as the table's key and as the kind itself. For this family both are
    // the same number.
    return Ranges::GetRangeInUnit(plan, kind, kind, range, unit, start, end, step, N, L, nOwn, lOwn,
                                  squareScanIndex, number);
}

bool ScanReal_GetRangeCount(CScanParams* plan, int kind, int* count) {
    return Ranges::GetCount(plan, kind, count);
}

bool ScanReal_CountScanningRanges(CScanParams* plan, int kind, int scanning, int* count) {
    return Ranges::CountScanning(plan, kind, scanning, count);
}

bool ScanReal_GetFreeRangeSlot(CScanParams* plan, int kind, int* slot) {
    return Ranges::GetFreeSlot(plan, kind, slot);
}

bool ScanReal_GetRangeScanIndex(CScanParams* plan, int kind, int range, int* squareScanIndex) {
    // Unlike the other families, a range outside the count reads as column −1.
    if (!RealKindOk(plan, kind))
        return false;
    // Counted gives null for a range outside the count, and -1 is then written so that the caller
    // does not read an old column. A refused kind has returned earlier and leaves the caller's
    // variable untouched.
    const ScanRange* r = Ranges::Counted(plan, kind, range);
    if (squareScanIndex)
        *squareScanIndex = r ? r->SquareScanIndex : -1;
    return r != nullptr;
}

bool ScanReal_GetRangeStepCount(CScanParams* plan, int kind, int range, int* steps,
                                int* squareScanIndex) {
    return Ranges::GetStepCount(plan, kind, range, steps, squareScanIndex);
}

bool ScanReal_SetRangeNOwn(CScanParams* plan, int kind, int range, bool own) {
    // The pointer to member picks the field, so one template function serves several setters.
    return Ranges::Set(plan, kind, range, &ScanRange::nOwn, own);
}

bool ScanReal_GetRangeNOwn(CScanParams* plan, int kind, int range, bool* own) {
    return Ranges::Get(plan, kind, range, &ScanRange::nOwn, own);
}

bool ScanReal_SetRangeLOwn(CScanParams* plan, int kind, int range, bool own) {
    return Ranges::Set(plan, kind, range, &ScanRange::lOwn, own);
}

bool ScanReal_GetRangeLOwn(CScanParams* plan, int kind, int range, bool* own) {
    return Ranges::Get(plan, kind, range, &ScanRange::lOwn, own);
}

bool ScanReal_SetRangeL(CScanParams* plan, int kind, int range, int L) {
    return Ranges::Set(plan, kind, range, &ScanRange::L, static_cast<int32_t>(L));
}

bool ScanReal_SetRangeNumber(CScanParams* plan, int kind, int scanning, int range, int number) {
    (void)scanning;
    // The number belongs to the slot, so the result is the same for whatever scanning is passed.
    return Ranges::SetNumber(plan, kind, range, number);
}

// The last argument selects the value: 0 is the start, 1 the end and 2 the step. The text getters
// use the same numbering, so setters and getters must change together.
bool ScanReal_SetRangeStartText(CScanParams* plan, int kind, int range, const char* text) {
    return RealKindOk(plan, kind) &&
           TableSetValueText(plan, Table(plan, kind), Info(kind), range, text, 0);
}

bool ScanReal_SetRangeEndText(CScanParams* plan, int kind, int range, const char* text) {
    return RealKindOk(plan, kind) &&
           TableSetValueText(plan, Table(plan, kind), Info(kind), range, text, 1);
}

bool ScanReal_SetRangeStepText(CScanParams* plan, int kind, int range, const char* text) {
    return RealKindOk(plan, kind) &&
           TableSetValueText(plan, Table(plan, kind), Info(kind), range, text, 2);
}

bool ScanReal_GetRangeStartText(CScanParams* plan, int kind, int range, char* buffer, int size,
                                bool shortForm) {
    return RealKindOk(plan, kind) && TableGetValueText(plan, Table(plan, kind), Info(kind), range,
                                                       buffer, size, shortForm, 0);
}

bool ScanReal_GetRangeEndText(CScanParams* plan, int kind, int range, char* buffer, int size,
                              bool shortForm) {
    return RealKindOk(plan, kind) && TableGetValueText(plan, Table(plan, kind), Info(kind), range,
                                                       buffer, size, shortForm, 1);
}

bool ScanReal_GetRangeStepText(CScanParams* plan, int kind, int range, char* buffer, int size,
                               bool shortForm) {
    return RealKindOk(plan, kind) && TableGetValueText(plan, Table(plan, kind), Info(kind), range,
                                                       buffer, size, shortForm, 2);
}

bool ScanReal_SetRangeNText(CScanParams* plan, int kind, int range, const char* text) {
    return Ranges::SetIntText(plan, kind, range, text, &ScanRange::N);
}

bool ScanReal_SetRangeLText(CScanParams* plan, int kind, int range, const char* text) {
    return Ranges::SetIntText(plan, kind, range, text, &ScanRange::L);
}

bool ScanReal_GetRangeNText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    return Ranges::GetNText(plan, kind, range, buffer, size);
}

bool ScanReal_GetRangeLText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    return Ranges::GetLText(plan, kind, range, buffer, size);
}

bool ScanReal_CheckRangeScanIndexText(CScanParams* plan, int kind, int range, const char* text) {
    return Ranges::CheckScanIndexText(plan, kind, range, text);
}

bool ScanReal_GetRangeScanIndexText(CScanParams* plan, int kind, int range, char* buffer,
                                    int size) {
    return Ranges::GetScanIndexText(plan, kind, range, buffer, size);
}

CStepOutParams* ScanReal_FindStepOut(CScanParams* plan, int kind, int range, int step) {
    // If the earlier ranges in the column have 5 and 3 steps, step 2 of the third range is record
    // 5 + 3 + 2 = 10. The offset follows the present ranges while the records date from
    // Scan_CreateStepOuts, so create them again after editing ranges.
    return Ranges::FindStepOut(plan, kind, range, step);
}

CStepOutParams* ScanReal_FindStepOut2D(CScanParams* plan, int kind, int range, int step,
                                       int otherRange, int otherStep, int otherTotal,
                                       int otherOffset, int scanning, int otherItem) {
    // The kind again serves as key and kind. The returned pointer leads into the plan's own array
    // and dies with the next Scan_FreeStepOuts, which creating, resetting or assigning to the plan
    // also calls.
    return Ranges::FindStepOut2D(plan, kind, kind, range, step, otherRange, otherStep, otherTotal,
                                 otherOffset, scanning, otherItem);
}
