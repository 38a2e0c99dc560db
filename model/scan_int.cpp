#include "model/scan_int.h"

#include "common/task_records.h"
#include "model/scan_detail.h"

#include <climits>
#include <cstdint>
#include <string>
#include <utility>

using namespace scan_detail;

namespace {

ScanIntTable& Table(CScanParams* plan, int kind) {
    return plan->intTables[kind];
}
const ScanIntKindInfo& Info(int kind) {
    return kScanIntKindInfo[kind];
}

bool KindSlot(CScanParams* plan, int kind, int range) {
    return IntKindOk(plan, kind) && SlotOk(plan, range);
}

int FreeIntSlot(const ScanIntTable& t) {
    for (int i = 0; i < kScanRanges; ++i)
        if (!t.ranges[i].used)
            return i;
    return kScanRanges;
}

// Steps of the used slots [0, below) in a column: 0 or an error code.
int StepsInColumn(const ScanIntTable& t, int column, int below, int64_t* steps) {
    int64_t total = 0;
    for (int i = 0; i < below && i < kScanRanges; ++i) {
        const ScanIntRange& r = t.ranges[i];
        if (!r.used || r.SquareScanIndex != column)
            continue;
        int n = 0;
        if (const int refused = IntStepCount(r.start, r.end, r.step, &n))
            return refused;
        total += n;
    }
    *steps = total;
    return 0;
}

// Whether two integer intervals share more than an end point.
bool Overlap(int a0, int a1, int b0, int b1) {
    if (a0 > a1)
        std::swap(a0, a1);
    if (b0 > b1)
        std::swap(b0, b1);
    return a0 < b1 && b0 < a1;
}

bool SetParsed(CScanParams* plan, int kind, int range, const char* text,
               int32_t ScanIntRange::*field) {
    if (!KindSlot(plan, kind, range))
        return false;
    int32_t v = 0;
    if (const int refused = ParseIntText(text, &v))
        return Fail(plan, refused);
    Table(plan, kind).ranges[range].*field = v;
    return true;
}

} // namespace

bool ScanInt_AddRange(CScanParams* plan, int kind, int scanning) {
    if (!IntKindOk(plan, kind) || !ScanningOk(plan, scanning))
        return false;
    ScanIntTable& t = Table(plan, kind);
    const int i = FreeIntSlot(t);
    if (t.count >= kScanRanges || i >= kScanRanges)
        return Fail(plan, SCAN_ERR_NO_FREE_RANGE);
    ScanIntRange& r = t.ranges[i];
    if (i == 0) {
        // The maximal number of terms starts at the plan's own default rather than the row's.
        r.start = r.end = kind == 4 ? plan->defaultL : Info(kind).defaultValue;
        r.nOwn = r.lOwn = false;
    } else {
        const ScanIntRange& before = t.ranges[i - 1];
        r.start = r.end = before.end;
        r.nOwn = before.nOwn;
        r.lOwn = before.lOwn;
    }
    r.used = true;
    r.step = 0;
    r.N = plan->defaultN;
    r.L = plan->defaultL;
    r.reserved = 0;
    r.SquareScanIndex = scanning != 0 ? kScan2DBase + scanning : kScanIntColumnBase + kind;
    r.number = i + 1;
    ++t.count;
    return true;
}

bool ScanInt_InsertRange(CScanParams* plan, int kind, int start, int end, int step, int N, int L,
                         bool nOwn, bool lOwn, int squareScanIndex) {
    if (!IntKindOk(plan, kind))
        return false;
    const ScanIntKindInfo& info = Info(kind);
    if (start < info.minimum)
        return Fail(plan, SCAN_ERR_MIN);
    if (end > info.maximum)
        return Fail(plan, SCAN_ERR_MAX);
    if (squareScanIndex < 0 || squareScanIndex >= kScanColumns)
        return Fail(plan, SCAN_ERR_UNKNOWN);
    if (end < start && step > 0)
        step = -step;
    int steps = 0;
    if (const int refused = IntStepCount(start, end, step, &steps))
        return Fail(plan, refused);
    ScanIntTable& t = Table(plan, kind);
    const int i = FreeIntSlot(t);
    if (t.count >= kScanRanges || i >= kScanRanges)
        return Fail(plan, SCAN_ERR_NO_FREE_RANGE);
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
    if (!KindSlot(plan, kind, range))
        return false;
    ScanIntTable& t = Table(plan, kind);
    if (!t.ranges[range].used)
        return Fail(plan, SCAN_ERR_RANGE_INDEX);
    t.ranges[range].used = false;
    --t.count;
    return true;
}

bool ScanInt_ClearRanges(CScanParams* plan, int kind) {
    if (!IntKindOk(plan, kind))
        return false;
    ScanIntTable& t = Table(plan, kind);
    for (ScanIntRange& r : t.ranges)
        r = ScanIntRange{};
    t.count = 0;
    return true;
}

bool ScanInt_SetRangeScanning(CScanParams* plan, int kind, int range, int scanning) {
    if (!KindSlot(plan, kind, range) || !ScanningOk(plan, scanning))
        return false;
    ScanIntRange& r = Table(plan, kind).ranges[range];
    if (scanning > 0) {
        if (r.SquareScanIndex > 0)
            r.SquareScanIndex = kScan2DBase + scanning;
    } else if (r.SquareScanIndex >= kScan2DBase) {
        r.SquareScanIndex = kScanIntColumnBase + kind;
    }
    return true;
}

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
    return IntKindOk(plan, kind) && CopyText(plan, buffer, size, Info(kind).name);
}

bool ScanInt_GetKindShortName(CScanParams* plan, int kind, char* buffer, int size) {
    return IntKindOk(plan, kind) && CopyText(plan, buffer, size, Info(kind).shortName);
}

bool ScanInt_GetRange(CScanParams* plan, int kind, int range, int* start, int* end, int* step,
                      int* N, int* L, bool* nOwn, bool* lOwn, int* squareScanIndex, int* number) {
    if (!KindSlot(plan, kind, range))
        return false;
    const ScanIntRange& r = Table(plan, kind).ranges[range];
    if (start)
        *start = r.start;
    if (end)
        *end = r.end;
    if (step)
        *step = r.step;
    if (N)
        *N = r.nOwn ? r.N : plan->defaultN;
    if (L)
        *L = r.lOwn ? r.L : plan->defaultL;
    if (nOwn)
        *nOwn = r.nOwn;
    if (lOwn)
        *lOwn = r.lOwn;
    if (squareScanIndex)
        *squareScanIndex = r.SquareScanIndex;
    if (number)
        *number = r.number;
    return true;
}

bool ScanInt_GetRangeInUnit(CScanParams* plan, int kind, int range, int unit, int* start, int* end,
                            int* step, int* N, int* L, bool* nOwn, bool* lOwn, int* squareScanIndex,
                            int* number) {
    (void)unit;
    return ScanInt_GetRange(plan, kind, range, start, end, step, N, L, nOwn, lOwn, squareScanIndex,
                            number);
}

bool ScanInt_GetRangeCount(CScanParams* plan, int kind, int* count) {
    if (!IntKindOk(plan, kind))
        return false;
    if (count)
        *count = Table(plan, kind).count;
    return true;
}

bool ScanInt_CountScanningRanges(CScanParams* plan, int kind, int scanning, int* count) {
    if (!IntKindOk(plan, kind))
        return false;
    int n = 0;
    for (const ScanIntRange& r : Table(plan, kind).ranges)
        if (r.used && (scanning == 0 ? r.SquareScanIndex < kScan2DBase
                                     : r.SquareScanIndex == kScan2DBase + scanning))
            ++n;
    if (count)
        *count = n;
    return true;
}

bool ScanInt_GetFreeRangeSlot(CScanParams* plan, int kind, int* slot) {
    if (!IntKindOk(plan, kind))
        return false;
    if (slot)
        *slot = FreeIntSlot(Table(plan, kind));
    return true;
}

bool ScanInt_GetRangeScanIndex(CScanParams* plan, int kind, int range, int* squareScanIndex) {
    if (!IntKindOk(plan, kind))
        return false;
    const ScanIntTable& t = Table(plan, kind);
    if (!BelowCountOk(plan, range, t.count))
        return false;
    if (squareScanIndex)
        *squareScanIndex = t.ranges[range].SquareScanIndex;
    return true;
}

bool ScanInt_GetRangeStepCount(CScanParams* plan, int kind, int range, int* steps,
                               int* squareScanIndex) {
    if (!IntKindOk(plan, kind))
        return false;
    const ScanIntTable& t = Table(plan, kind);
    if (!BelowCountOk(plan, range, t.count))
        return false;
    const ScanIntRange& r = t.ranges[range];
    if (squareScanIndex)
        *squareScanIndex = r.SquareScanIndex;
    int n = 0;
    if (const int refused = IntStepCount(r.start, r.end, r.step, &n))
        return Fail(plan, refused);
    if (steps)
        *steps = n;
    return true;
}

bool ScanInt_SetRangeNOwn(CScanParams* plan, int kind, int range, bool own) {
    if (!KindSlot(plan, kind, range))
        return false;
    Table(plan, kind).ranges[range].nOwn = own;
    return true;
}

bool ScanInt_GetRangeNOwn(CScanParams* plan, int kind, int range, bool* own) {
    if (!KindSlot(plan, kind, range))
        return false;
    if (own)
        *own = Table(plan, kind).ranges[range].nOwn;
    return true;
}

bool ScanInt_SetRangeLOwn(CScanParams* plan, int kind, int range, bool own) {
    if (!KindSlot(plan, kind, range))
        return false;
    Table(plan, kind).ranges[range].lOwn = own;
    return true;
}

bool ScanInt_GetRangeLOwn(CScanParams* plan, int kind, int range, bool* own) {
    if (!KindSlot(plan, kind, range))
        return false;
    if (own)
        *own = Table(plan, kind).ranges[range].lOwn;
    return true;
}

bool ScanInt_SetRangeNumber(CScanParams* plan, int kind, int scanning, int range, int number) {
    (void)scanning;
    if (!IntKindOk(plan, kind))
        return false;
    if (Table(plan, kind).count >= kScanRanges || range == kScanRanges)
        return Fail(plan, SCAN_ERR_NO_FREE_RANGE);
    if (!SlotOk(plan, range))
        return false;
    Table(plan, kind).ranges[range].number = number;
    return true;
}

bool ScanInt_SetRangeStart(CScanParams* plan, int kind, int range, int start) {
    if (!KindSlot(plan, kind, range))
        return false;
    ScanIntTable& t = Table(plan, kind);
    if (range >= 1 && t.ranges[range - 1].used && t.ranges[range - 1].end > start)
        return Fail(plan, SCAN_ERR_INTERSECT);
    t.ranges[range].start = start;
    return true;
}

bool ScanInt_SetRangeEnd(CScanParams* plan, int kind, int range, int end) {
    if (!KindSlot(plan, kind, range))
        return false;
    ScanIntTable& t = Table(plan, kind);
    if (range < t.count - 1 && range + 1 < kScanRanges && t.ranges[range + 1].used &&
        t.ranges[range + 1].start < end)
        return Fail(plan, SCAN_ERR_INTERSECT);
    t.ranges[range].end = end;
    return true;
}

bool ScanInt_SetRangeN(CScanParams* plan, int kind, int range, int N) {
    if (!KindSlot(plan, kind, range))
        return false;
    Table(plan, kind).ranges[range].N = N;
    return true;
}

bool ScanInt_SetRangeL(CScanParams* plan, int kind, int range, int L) {
    if (!KindSlot(plan, kind, range))
        return false;
    Table(plan, kind).ranges[range].L = L;
    return true;
}

bool ScanInt_SetRangeStep(CScanParams* plan, int kind, int range, int step) {
    if (!KindSlot(plan, kind, range))
        return false;
    Table(plan, kind).ranges[range].step = step + 1;
    return true;
}

bool ScanInt_SetRangeStartText(CScanParams* plan, int kind, int range, const char* text) {
    return SetParsed(plan, kind, range, text, &ScanIntRange::start);
}

bool ScanInt_SetRangeEndText(CScanParams* plan, int kind, int range, const char* text) {
    return SetParsed(plan, kind, range, text, &ScanIntRange::end);
}

bool ScanInt_SetRangeStepText(CScanParams* plan, int kind, int range, const char* text) {
    if (!SetParsed(plan, kind, range, text, &ScanIntRange::step))
        return false;
    ScanIntRange& r = Table(plan, kind).ranges[range];
    int64_t magnitude = r.step < 0 ? -static_cast<int64_t>(r.step) : r.step;
    if (magnitude > INT32_MAX)
        magnitude = INT32_MAX; // -INT32_MIN has no 32-bit value
    r.step = static_cast<int32_t>(r.start <= r.end ? magnitude : -magnitude);
    return true;
}

bool ScanInt_SetRangeNText(CScanParams* plan, int kind, int range, const char* text) {
    return SetParsed(plan, kind, range, text, &ScanIntRange::N);
}

bool ScanInt_SetRangeLText(CScanParams* plan, int kind, int range, const char* text) {
    return SetParsed(plan, kind, range, text, &ScanIntRange::L);
}

bool ScanInt_GetRangeStartText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    return KindSlot(plan, kind, range) &&
           PrintInt(plan, buffer, size, Table(plan, kind).ranges[range].start);
}

bool ScanInt_GetRangeEndText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    return KindSlot(plan, kind, range) &&
           PrintInt(plan, buffer, size, Table(plan, kind).ranges[range].end);
}

bool ScanInt_GetRangeStepText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    if (!KindSlot(plan, kind, range))
        return false;
    const int64_t step = Table(plan, kind).ranges[range].step;
    return CopyText(plan, buffer, size, std::to_string(step < 0 ? -step : step).c_str());
}

bool ScanInt_GetRangeNText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    int N = 0;
    return ScanInt_GetRange(plan, kind, range, nullptr, nullptr, nullptr, &N, nullptr, nullptr,
                            nullptr, nullptr, nullptr) &&
           PrintInt(plan, buffer, size, N);
}

bool ScanInt_GetRangeLText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    int L = 0;
    return ScanInt_GetRange(plan, kind, range, nullptr, nullptr, nullptr, nullptr, &L, nullptr,
                            nullptr, nullptr, nullptr) &&
           PrintInt(plan, buffer, size, L);
}

bool ScanInt_CheckRangeScanIndexText(CScanParams* plan, int kind, int range, const char* text) {
    if (!KindSlot(plan, kind, range))
        return false;
    int32_t v = 0;
    if (const int refused = ParseIntText(text, &v))
        return Fail(plan, refused);
    return v >= 0 && v < kScanColumns;
}

bool ScanInt_GetRangeScanIndexText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    return KindSlot(plan, kind, range) &&
           PrintInt(plan, buffer, size, Table(plan, kind).ranges[range].SquareScanIndex);
}

CStepOutParams* ScanInt_FindStepOut(CScanParams* plan, int kind, int range, int step) {
    if (!IntKindOk(plan, kind))
        return nullptr;
    const ScanIntTable& t = Table(plan, kind);
    if (!BelowCountOk(plan, range, t.count))
        return nullptr;
    const int column = t.ranges[range].SquareScanIndex;
    int64_t before = 0;
    if (const int refused = StepsInColumn(t, column, range, &before)) {
        Fail(plan, refused);
        return nullptr;
    }
    if (step < 0) {
        Fail(plan, SCAN_ERR_STEP_INDEX);
        return nullptr;
    }
    CStepOutParams* record = RecordAt(plan, column, before + step);
    if (!record)
        return nullptr;
    CTaskResult* status = StatusOf(record);
    status->range[0] = range;
    status->step[0] = step;
    status->scan2D[0] = 0;
    return record;
}

CStepOutParams* ScanInt_FindStepOut2D(CScanParams* plan, int kind, int range, int step,
                                      int otherRange, int otherStep, int otherTotal,
                                      int otherOffset, int scanning, int otherItem) {
    if (!IntKindOk(plan, kind))
        return nullptr;
    const ScanIntTable& t = Table(plan, kind);
    if (!BelowCountOk(plan, range, t.count))
        return nullptr;
    if (scanning < 1 || scanning > kScanMax2D) {
        Fail(plan, SCAN_ERR_UNKNOWN);
        return nullptr;
    }
    const int column = kScan2DBase + scanning;
    if (t.ranges[range].SquareScanIndex != column) {
        Fail(plan, SCAN_ERR_RANGE_INDEX);
        return nullptr;
    }
    int64_t offset = 0, total = 0;
    int refused = StepsInColumn(t, column, range, &offset);
    if (!refused)
        refused = StepsInColumn(t, column, kScanRanges, &total);
    if (refused) {
        Fail(plan, refused);
        return nullptr;
    }
    if (step < 0) {
        Fail(plan, SCAN_ERR_STEP_INDEX);
        return nullptr;
    }
    const bool first = IsFirstQuantity(plan, column, SCAN_GROUP_INT, kind);
    CStepOutParams* record = Record2D(plan, column, first, offset + step, total,
                                      static_cast<int64_t>(otherOffset) + otherStep, otherTotal);
    if (!record)
        return nullptr;
    CTaskResult* status = StatusOf(record);
    const int own = first ? 0 : 1;
    const int other = 1 - own;
    status->range[own] = range;
    status->step[own] = step;
    status->range[other] = otherRange;
    status->item[other] = otherItem;
    status->step[other] = otherStep;
    return record;
}
