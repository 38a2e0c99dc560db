/*
 * Edits and reads the integer scanning ranges that a plan keeps in one fixed-size table per kind,
 * `plan->intTables[kind]`. IntFamily tells the shared ScanRanges template where such a table lives
 * and how its steps are counted, and many of the entry points simply forward to it. Adding,
 * inserting, clearing and the checks against neighbouring ranges are written out here. A call
 * passes the kind check, finds a slot, and then changes that range in place. Code that fills or
 * resets slots directly must keep the table's `count` in line with its `used` flags, since both
 * are consulted.
 */
#include "model/scan_int.h"

#include "common/task_records.h"
#include "model/scan_detail.h"
#include "model/scan_range_table.h"

#include <climits>
#include <cstdint>
#include <string>
#include <utility>

using namespace scan_detail;

namespace {

// Describes the integer kinds to ScanRanges. The key is the kind alone, because a kind has a
// single table; border/layer ranges need a three-part key instead.
struct IntFamily {
    using Key = int; // the kind
    using Table = ScanIntTable;
    using Range = ScanIntRange;
    static constexpr int kGroup = SCAN_GROUP_INT;
    // The kind is tested before the array is indexed, so a refused kind comes back as null and
    // never reaches intTables.
    static Table* Find(CScanParams* plan, int kind) {
        return IntKindOk(plan, kind) ? &plan->intTables[kind] : nullptr;
    }
    static bool KindOk(CScanParams* plan, int kind) { return IntKindOk(plan, kind); }
    // Indexes without a check, so the kind must have passed IntKindOk first.
    static const ScanIntKindInfo& Info(int kind) { return kScanIntKindInfo[kind]; }
    static int OwnColumn(int kind) { return kScanIntColumnBase + kind; }
    static int CountSteps(const Range& r, int* steps) {
        return IntStepCount(r.start, r.end, r.step, steps);
    }
    // Adds up the steps of the used ranges in slots 0 to below - 1 that scan into `column`. With
    // 1..5 step 1 (5 steps) and 5..9 step 2 (3 steps) in one column, below = 2 gives 8. A return
    // of 0 means success; a refused count is passed on as its error code and leaves *steps
    // unwritten.
    static int StepsInColumn(const Table& t, int column, int below, int64_t* steps) {
        // Kept in 64 bits so that the sum of several int counts cannot overflow.
        int64_t total = 0;
        // The second bound keeps a `below` larger than the table from reading past the last slot.
        for (int i = 0; i < below && i < kScanRanges; ++i) {
            const ScanIntRange& r = t.ranges[i];
            if (!r.used || r.SquareScanIndex != column)
                continue;
            int n = 0;
            if (const int refused = CountSteps(r, &n))
                return refused;
            total += n;
        }
        *steps = total;
        return 0;
    }
};
using Ranges = ScanRanges<IntFamily>;

ScanIntTable& Table(CScanParams* plan, int kind) {
    return plan->intTables[kind];
}

// Whether two integer intervals share more than an end point.
bool Overlap(int a0, int a1, int b0, int b1) {
    // A descending range has its start above its end, so both pairs are put in ascending order
    // before they are compared.
    if (a0 > a1)
        std::swap(a0, a1);
    if (b0 > b1)
        std::swap(b0, b1);
    // Strict comparisons let ranges touch: 1..5 and 5..9 give 1 < 9 but not 5 < 5. A single point
    // inside the other range does overlap, as 3..3 against 1..5 gives 3 < 5 and 1 < 3.
    return a0 < b1 && b0 < a1;
}

} // namespace

// Fills the first free slot with a single value (start = end, step 0), to be widened later by the
// setters. A slot above 0 continues from the end of the slot before it, so after 1..5 the new
// range is 5..5.
bool ScanInt_AddRange(CScanParams* plan, int kind, int scanning) {
    if (!IntKindOk(plan, kind) || !ScanningOk(plan, scanning))
        return false;
    ScanIntTable& t = Table(plan, kind);
    const int i = FreeSlot(t);
    // The index test protects the array access below even if `count` disagrees with the `used`
    // flags.
    if (t.count >= kScanRanges || i >= kScanRanges)
        return Fail(plan, SCAN_ERR_NO_FREE_RANGE);
    ScanIntRange& r = t.ranges[i];
    if (i == 0) {
        // The maximal number of terms starts at the plan's own default rather than the row's.
        r.start = r.end =
            kind == SCAN_INT_TERM_COUNT ? plan->defaultL : IntFamily::Info(kind).defaultValue;
        r.nOwn = r.lOwn = false;
    } else {
        // Slot i is the first free one, so slot i - 1 is in use and its end is meaningful.
        const ScanIntRange& before = t.ranges[i - 1];
        r.start = r.end = before.end;
        r.nOwn = before.nOwn;
        r.lOwn = before.lOwn;
    }
    r.used = true;
    r.step = 0;
    // The own flags are carried over from the previous range, but the N and L values are taken
    // from the plan.
    r.N = plan->defaultN;
    r.L = plan->defaultL;
    r.reserved = 0;
    // A non-zero scanning puts the range in the column of that 2D scanning; 0 puts it in the
    // kind's own column.
    r.SquareScanIndex = scanning != 0 ? kScan2DBase + scanning : kScanIntColumnBase + kind;
    // Range numbers count from 1, slots from 0.
    r.number = i + 1;
    ++t.count;
    return true;
}

// All checks run before the slot is written, so a refused range leaves the table unchanged.
bool ScanInt_InsertRange(CScanParams* plan, int kind, int start, int end, int step, int N, int L,
                         bool nOwn, bool lOwn, int squareScanIndex) {
    if (!IntKindOk(plan, kind))
        return false;
    const ScanIntKindInfo& info = IntFamily::Info(kind);
    if (start < info.minimum)
        return Fail(plan, SCAN_ERR_MIN);
    if (end > info.maximum)
        return Fail(plan, SCAN_ERR_MAX);
    if (squareScanIndex < 0 || squareScanIndex >= kScanColumns)
        return Fail(plan, SCAN_ERR_UNKNOWN);
    // The sign is turned before the steps are counted, because a step pointing away from the end
    // counts as a single step. For 10..4 with step 2 it becomes -2, which gives 6 / 2 + 1 = 4
    // steps.
    if (end < start && step > 0)
        step = -step;
    int steps = 0;
    if (const int refused = IntStepCount(start, end, step, &steps))
        return Fail(plan, refused);
    ScanIntTable& t = Table(plan, kind);
    const int i = FreeSlot(t);
    if (t.count >= kScanRanges || i >= kScanRanges)
        return Fail(plan, SCAN_ERR_NO_FREE_RANGE);
    // Ranges in different columns may cover the same values, so the comparison is limited to the
    // column of the new range.
    for (const ScanIntRange& o : t.ranges)
        if (o.used && o.SquareScanIndex == squareScanIndex && Overlap(start, end, o.start, o.end))
            return Fail(plan, SCAN_ERR_INTERSECT);
    ScanIntRange& r = t.ranges[i];
    r.used = true;
    r.start = start;
    r.end = end;
    r.step = step;
    r.N = N;
    r.L = L;
    r.nOwn = nOwn;
    r.lOwn = lOwn;
    r.reserved = 0;
    r.SquareScanIndex = squareScanIndex;
    r.number = i + 1;
    ++t.count;
    return true;
}

bool ScanInt_RemoveRange(CScanParams* plan, int kind, int range) {
    return Ranges::RemoveRange(plan, kind, range);
}

bool ScanInt_ClearRanges(CScanParams* plan, int kind) {
    if (!IntKindOk(plan, kind))
        return false;
    ScanIntTable& t = Table(plan, kind);
    // The slots and the count are reset together, as the code that adds ranges consults both.
    for (ScanIntRange& r : t.ranges)
        r = ScanIntRange{};
    t.count = 0;
    return true;
}

bool ScanInt_SetRangeScanning(CScanParams* plan, int kind, int range, int scanning) {
    return Ranges::SetScanning(plan, kind, range, scanning);
}

// Any int passes for a valid kind; the kind's minimum and maximum are applied in
// ScanInt_InsertRange.
bool ScanInt_CheckValue(CScanParams* plan, int kind, int value) {
    (void)value;
    return IntKindOk(plan, kind);
}

bool ScanInt_GetUnit(CScanParams* plan, int kind, int* unit) {
    if (!IntKindOk(plan, kind))
        return false;
    if (unit)
        *unit = SCAN_UNIT_NONE;
    return true;
}

bool ScanInt_GetUnitName(CScanParams* plan, int kind, char* buffer, int size) {
    return IntKindOk(plan, kind) && CopyText(plan, buffer, size, "");
}

bool ScanInt_GetKindName(CScanParams* plan, int kind, char* buffer, int size) {
    return Ranges::GetKindName(plan, kind, buffer, size);
}

bool ScanInt_GetKindShortName(CScanParams* plan, int kind, char* buffer, int size) {
    return Ranges::GetKindShortName(plan, kind, buffer, size);
}

bool ScanInt_GetRange(CScanParams* plan, int kind, int range, int* start, int* end, int* step,
                      int* N, int* L, bool* nOwn, bool* lOwn, int* squareScanIndex, int* number) {
    return Ranges::GetRange(plan, kind, range, start, end, step, N, L, nOwn, lOwn, squareScanIndex,
                            number);
}

bool ScanInt_GetRangeInUnit(CScanParams* plan, int kind, int range, int unit, int* start, int* end,
                            int* step, int* N, int* L, bool* nOwn, bool* lOwn, int* squareScanIndex,
                            int* number) {
    (void)unit;
    return ScanInt_GetRange(plan, kind, range, start, end, step, N, L, nOwn, lOwn, squareScanIndex,
                            number);
}

bool ScanInt_GetRangeCount(CScanParams* plan, int kind, int* count) {
    return Ranges::GetCount(plan, kind, count);
}

bool ScanInt_CountScanningRanges(CScanParams* plan, int kind, int scanning, int* count) {
    return Ranges::CountScanning(plan, kind, scanning, count);
}

bool ScanInt_GetFreeRangeSlot(CScanParams* plan, int kind, int* slot) {
    return Ranges::GetFreeSlot(plan, kind, slot);
}

bool ScanInt_GetRangeScanIndex(CScanParams* plan, int kind, int range, int* squareScanIndex) {
    const ScanIntRange* r = Ranges::Counted(plan, kind, range);
    // The result does not depend on the out-pointer, so a null one turns the call into a test for
    // the range.
    if (r && squareScanIndex)
        *squareScanIndex = r->SquareScanIndex;
    return r != nullptr;
}

bool ScanInt_GetRangeStepCount(CScanParams* plan, int kind, int range, int* steps,
                               int* squareScanIndex) {
    return Ranges::GetStepCount(plan, kind, range, steps, squareScanIndex);
}

// The member pointer picks the field, so the nOwn and lOwn accessors share the template's Set and
// Get.
bool ScanInt_SetRangeNOwn(CScanParams* plan, int kind, int range, bool own) {
    return Ranges::Set(plan, kind, range, &ScanIntRange::nOwn, own);
}

bool ScanInt_GetRangeNOwn(CScanParams* plan, int kind, int range, bool* own) {
    return Ranges::Get(plan, kind, range, &ScanIntRange::nOwn, own);
}

bool ScanInt_SetRangeLOwn(CScanParams* plan, int kind, int range, bool own) {
    return Ranges::Set(plan, kind, range, &ScanIntRange::lOwn, own);
}

bool ScanInt_GetRangeLOwn(CScanParams* plan, int kind, int range, bool* own) {
    return Ranges::Get(plan, kind, range, &ScanIntRange::lOwn, own);
}

// The slot alone identifies the range; `scanning` has no effect.
bool ScanInt_SetRangeNumber(CScanParams* plan, int kind, int scanning, int range, int number) {
    (void)scanning;
    return Ranges::SetNumber(plan, kind, range, number);
}

bool ScanInt_SetRangeStart(CScanParams* plan, int kind, int range, int start) {
    if (!Ranges::Slot(plan, kind, range))
        return false;
    ScanIntTable& t = Table(plan, kind);
    // The slot directly before is compared, and touching is allowed: after 1..5 a start of 5 is
    // accepted and 4 is refused. Slot 0 has no predecessor, so range >= 1 must be tested before
    // indexing.
    if (range >= 1 && t.ranges[range - 1].used && t.ranges[range - 1].end > start)
        return Fail(plan, SCAN_ERR_INTERSECT);
    t.ranges[range].start = start;
    return true;
}

bool ScanInt_SetRangeEnd(CScanParams* plan, int kind, int range, int end) {
    if (!Ranges::Slot(plan, kind, range))
        return false;
    ScanIntTable& t = Table(plan, kind);
    // The last counted range has no successor to respect. The kScanRanges test must precede the
    // access to slot range + 1, which lies outside the array for the last slot. An end equal to
    // the next start is accepted.
    if (range < t.count - 1 && range + 1 < kScanRanges && t.ranges[range + 1].used &&
        t.ranges[range + 1].start < end)
        return Fail(plan, SCAN_ERR_INTERSECT);
    t.ranges[range].end = end;
    return true;
}

bool ScanInt_SetRangeN(CScanParams* plan, int kind, int range, int N) {
    return Ranges::Set(plan, kind, range, &ScanIntRange::N, static_cast<int32_t>(N));
}

bool ScanInt_SetRangeL(CScanParams* plan, int kind, int range, int L) {
    return Ranges::Set(plan, kind, range, &ScanIntRange::L, static_cast<int32_t>(L));
}

// Callers pass one less than the step they want: 0 stores 1 and 4 stores 5.
// ScanInt_SetRangeStepText takes the step itself.
bool ScanInt_SetRangeStep(CScanParams* plan, int kind, int range, int step) {
    return Ranges::Set(plan, kind, range, &ScanIntRange::step, static_cast<int32_t>(step + 1));
}

bool ScanInt_SetRangeStartText(CScanParams* plan, int kind, int range, const char* text) {
    return Ranges::SetIntText(plan, kind, range, text, &ScanIntRange::start);
}

bool ScanInt_SetRangeEndText(CScanParams* plan, int kind, int range, const char* text) {
    return Ranges::SetIntText(plan, kind, range, text, &ScanIntRange::end);
}

// The number is first stored as typed, then its sign is replaced. With 10..4 a typed 2 ends up as
// -2; with start = end the step stays positive. Set start and end before the step, since
// ScanInt_SetRangeStart and ScanInt_SetRangeEnd do not adjust its sign afterwards.
bool ScanInt_SetRangeStepText(CScanParams* plan, int kind, int range, const char* text) {
    if (!Ranges::SetIntText(plan, kind, range, text, &ScanIntRange::step))
        return false;
    ScanIntRange& r = Table(plan, kind).ranges[range];
    // Widened before negating, because -INT32_MIN would overflow in 32 bits.
    int64_t magnitude = r.step < 0 ? -static_cast<int64_t>(r.step) : r.step;
    if (magnitude > INT32_MAX)
        magnitude = INT32_MAX; // -INT32_MIN has no 32-bit value
    r.step = static_cast<int32_t>(r.start <= r.end ? magnitude : -magnitude);
    return true;
}

bool ScanInt_SetRangeNText(CScanParams* plan, int kind, int range, const char* text) {
    return Ranges::SetIntText(plan, kind, range, text, &ScanIntRange::N);
}

bool ScanInt_SetRangeLText(CScanParams* plan, int kind, int range, const char* text) {
    return Ranges::SetIntText(plan, kind, range, text, &ScanIntRange::L);
}

bool ScanInt_GetRangeStartText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    const ScanIntRange* r = Ranges::Slot(plan, kind, range);
    return r && PrintInt(plan, buffer, size, r->start);
}

bool ScanInt_GetRangeEndText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    const ScanIntRange* r = Ranges::Slot(plan, kind, range);
    return r && PrintInt(plan, buffer, size, r->end);
}

bool ScanInt_GetRangeStepText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    const ScanIntRange* r = Ranges::Slot(plan, kind, range);
    if (!r)
        return false;
    // Shows the magnitude without its sign, so a stored -2 reads as 2, in keeping with the text
    // setter that derives the sign from the direction. The 64-bit copy lets INT32_MIN print as
    // 2147483648.
    const int64_t step = r->step;
    return CopyText(plan, buffer, size, std::to_string(step < 0 ? -step : step).c_str());
}

bool ScanInt_GetRangeNText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    return Ranges::GetNText(plan, kind, range, buffer, size);
}

bool ScanInt_GetRangeLText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    return Ranges::GetLText(plan, kind, range, buffer, size);
}

bool ScanInt_CheckRangeScanIndexText(CScanParams* plan, int kind, int range, const char* text) {
    return Ranges::CheckScanIndexText(plan, kind, range, text);
}

bool ScanInt_GetRangeScanIndexText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    return Ranges::GetScanIndexText(plan, kind, range, buffer, size);
}

CStepOutParams* ScanInt_FindStepOut(CScanParams* plan, int kind, int range, int step) {
    return Ranges::FindStepOut(plan, kind, range, step);
}

CStepOutParams* ScanInt_FindStepOut2D(CScanParams* plan, int kind, int range, int step,
                                      int otherRange, int otherStep, int otherTotal,
                                      int otherOffset, int scanning, int otherItem) {
    // The kind is passed twice because the template takes the key of the table and the kind
    // separately; in this family they are the same value.
    return Ranges::FindStepOut2D(plan, kind, kind, range, step, otherRange, otherStep, otherTotal,
                                 otherOffset, scanning, otherItem);
}
