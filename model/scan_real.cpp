#include "model/scan_real.h"

#include "common/task_records.h"
#include "model/scan_detail.h"

#include <cmath>

using namespace scan_detail;

namespace {

ScanRealTable& Table(CScanParams* plan, int kind) {
    return plan->realTables[kind];
}
const ScanKindInfo& Info(int kind) {
    return kScanRealKindInfo[kind];
}

bool KindSlot(CScanParams* plan, int kind, int range) {
    return RealKindOk(plan, kind) && SlotOk(plan, range);
}

} // namespace

bool ScanReal_AddRange(CScanParams* plan, int kind, int scanning) {
    if (!RealKindOk(plan, kind) || !ScanningOk(plan, scanning))
        return false;
    const int column = scanning != 0 ? kScan2DBase + scanning : kind;
    return TableAddRange(plan, Table(plan, kind), Info(kind), column, -1);
}

bool ScanReal_InsertRange(CScanParams* plan, int kind, double start, double end, double step, int N,
                          int L, bool nOwn, bool lOwn, int squareScanIndex, int number) {
    if (!RealKindOk(plan, kind))
        return false;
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
    return RealKindOk(plan, kind) && TableRemoveRange(plan, Table(plan, kind), range);
}

bool ScanReal_ClearRanges(CScanParams* plan, int kind) {
    if (!RealKindOk(plan, kind))
        return false;
    ResetTable(Table(plan, kind), Info(kind), true);
    return true;
}

bool ScanReal_SetRangeScanning(CScanParams* plan, int kind, int range, int scanning) {
    if (!KindSlot(plan, kind, range) || !ScanningOk(plan, scanning))
        return false;
    ScanRange& r = Table(plan, kind).ranges[range];
    if (scanning > 0) {
        // Column 0 is the own column of kind 0; for any other kind it holds the single point
        // of a task computed without scanning, which stays where it is.
        if (r.SquareScanIndex > 0 || kind == 0)
            r.SquareScanIndex = kScan2DBase + scanning;
    } else if (r.SquareScanIndex >= kScan2DBase) {
        r.SquareScanIndex = kind;
    }
    return true;
}

bool ScanReal_CheckValue(CScanParams* plan, int kind, double value) {
    if (!RealKindOk(plan, kind))
        return false;
    return std::isfinite(value) || Fail(plan, SCAN_ERR_VALUES);
}

bool ScanReal_SetUnit(CScanParams* plan, int kind, int unit) {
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
    const int unit = Table(plan, kind).unit;
    if (!CopyText(plan, buffer, size, Scan_GetUnitName(unit)))
        return false;
    return Scan_GetUnitGroup(plan, unit) != SCAN_UNIT_GROUP_UNKNOWN;
}

bool ScanReal_GetKindName(CScanParams* plan, int kind, char* buffer, int size) {
    return RealKindOk(plan, kind) && CopyText(plan, buffer, size, Info(kind).name);
}

bool ScanReal_GetKindShortName(CScanParams* plan, int kind, char* buffer, int size) {
    return RealKindOk(plan, kind) && CopyText(plan, buffer, size, Info(kind).shortName);
}

bool ScanReal_GetRange(CScanParams* plan, int kind, int range, double* start, double* end,
                       double* step, int* N, int* L, bool* nOwn, bool* lOwn, int* squareScanIndex,
                       int* number) {
    if (!KindSlot(plan, kind, range))
        return false;
    const ScanRange& r = Table(plan, kind).ranges[range];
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

bool ScanReal_GetRangeInUnit(CScanParams* plan, int kind, int range, int unit, double* start,
                             double* end, double* step, int* N, int* L, bool* nOwn, bool* lOwn,
                             int* squareScanIndex, int* number) {
    if (!KindSlot(plan, kind, range))
        return false;
    double s = 0, e = 0, d = 0;
    if (!TableValuesInUnit(plan, Table(plan, kind), Info(kind), range, unit, &s, &e, &d))
        return false;
    ScanReal_GetRange(plan, kind, range, nullptr, nullptr, nullptr, N, L, nOwn, lOwn,
                      squareScanIndex, number);
    if (start)
        *start = s;
    if (end)
        *end = e;
    if (step)
        *step = d;
    return true;
}

bool ScanReal_GetRangeCount(CScanParams* plan, int kind, int* count) {
    if (!RealKindOk(plan, kind))
        return false;
    if (count)
        *count = Table(plan, kind).count;
    return true;
}

bool ScanReal_CountScanningRanges(CScanParams* plan, int kind, int scanning, int* count) {
    if (!RealKindOk(plan, kind))
        return false;
    if (count)
        *count = CountScanningSlots(Table(plan, kind), scanning);
    return true;
}

bool ScanReal_GetFreeRangeSlot(CScanParams* plan, int kind, int* slot) {
    if (!RealKindOk(plan, kind))
        return false;
    if (slot)
        *slot = FreeSlot(Table(plan, kind));
    return true;
}

bool ScanReal_GetRangeScanIndex(CScanParams* plan, int kind, int range, int* squareScanIndex) {
    if (!RealKindOk(plan, kind))
        return false;
    const ScanRealTable& t = Table(plan, kind);
    if (!BelowCountOk(plan, range, t.count)) {
        if (squareScanIndex)
            *squareScanIndex = -1;
        return false;
    }
    if (squareScanIndex)
        *squareScanIndex = t.ranges[range].SquareScanIndex;
    return true;
}

bool ScanReal_GetRangeStepCount(CScanParams* plan, int kind, int range, int* steps,
                                int* squareScanIndex) {
    if (!RealKindOk(plan, kind))
        return false;
    ScanRealTable& t = Table(plan, kind);
    if (!BelowCountOk(plan, range, t.count))
        return false;
    ScanRange& r = t.ranges[range];
    if (squareScanIndex)
        *squareScanIndex = r.SquareScanIndex;
    int n = 0;
    if (const int refused = RealStepCount(r.start, r.end, &r.step, &n))
        return Fail(plan, refused);
    if (steps)
        *steps = n;
    return true;
}

bool ScanReal_SetRangeNOwn(CScanParams* plan, int kind, int range, bool own) {
    if (!KindSlot(plan, kind, range))
        return false;
    Table(plan, kind).ranges[range].nOwn = own;
    return true;
}

bool ScanReal_GetRangeNOwn(CScanParams* plan, int kind, int range, bool* own) {
    if (!KindSlot(plan, kind, range))
        return false;
    if (own)
        *own = Table(plan, kind).ranges[range].nOwn;
    return true;
}

bool ScanReal_SetRangeLOwn(CScanParams* plan, int kind, int range, bool own) {
    if (!KindSlot(plan, kind, range))
        return false;
    Table(plan, kind).ranges[range].lOwn = own;
    return true;
}

bool ScanReal_GetRangeLOwn(CScanParams* plan, int kind, int range, bool* own) {
    if (!KindSlot(plan, kind, range))
        return false;
    if (own)
        *own = Table(plan, kind).ranges[range].lOwn;
    return true;
}

bool ScanReal_SetRangeL(CScanParams* plan, int kind, int range, int L) {
    if (!KindSlot(plan, kind, range))
        return false;
    Table(plan, kind).ranges[range].L = L;
    return true;
}

bool ScanReal_SetRangeNumber(CScanParams* plan, int kind, int scanning, int range, int number) {
    (void)scanning;
    if (!RealKindOk(plan, kind))
        return false;
    if (Table(plan, kind).count >= kScanRanges || range == kScanRanges)
        return Fail(plan, SCAN_ERR_NO_FREE_RANGE);
    if (!SlotOk(plan, range))
        return false;
    Table(plan, kind).ranges[range].number = number;
    return true;
}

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
    if (!KindSlot(plan, kind, range))
        return false;
    int32_t v = 0;
    if (const int refused = ParseIntText(text, &v))
        return Fail(plan, refused);
    Table(plan, kind).ranges[range].N = v;
    return true;
}

bool ScanReal_SetRangeLText(CScanParams* plan, int kind, int range, const char* text) {
    if (!KindSlot(plan, kind, range))
        return false;
    int32_t v = 0;
    if (const int refused = ParseIntText(text, &v))
        return Fail(plan, refused);
    Table(plan, kind).ranges[range].L = v;
    return true;
}

bool ScanReal_GetRangeNText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    int N = 0;
    return ScanReal_GetRange(plan, kind, range, nullptr, nullptr, nullptr, &N, nullptr, nullptr,
                             nullptr, nullptr, nullptr) &&
           PrintInt(plan, buffer, size, N);
}

bool ScanReal_GetRangeLText(CScanParams* plan, int kind, int range, char* buffer, int size) {
    int L = 0;
    return ScanReal_GetRange(plan, kind, range, nullptr, nullptr, nullptr, nullptr, &L, nullptr,
                             nullptr, nullptr, nullptr) &&
           PrintInt(plan, buffer, size, L);
}

bool ScanReal_CheckRangeScanIndexText(CScanParams* plan, int kind, int range, const char* text) {
    if (!KindSlot(plan, kind, range))
        return false;
    int32_t v = 0;
    if (const int refused = ParseIntText(text, &v))
        return Fail(plan, refused);
    return v >= 0 && v < kScanColumns;
}

bool ScanReal_GetRangeScanIndexText(CScanParams* plan, int kind, int range, char* buffer,
                                    int size) {
    return KindSlot(plan, kind, range) &&
           PrintInt(plan, buffer, size, Table(plan, kind).ranges[range].SquareScanIndex);
}

CStepOutParams* ScanReal_FindStepOut(CScanParams* plan, int kind, int range, int step) {
    if (!RealKindOk(plan, kind))
        return nullptr;
    const ScanRealTable& t = Table(plan, kind);
    if (!BelowCountOk(plan, range, t.count))
        return nullptr;
    const int column = t.ranges[range].SquareScanIndex;
    int64_t before = 0;
    if (const int refused = TableStepsInColumn(t, column, range, false, &before)) {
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

CStepOutParams* ScanReal_FindStepOut2D(CScanParams* plan, int kind, int range, int step,
                                       int otherRange, int otherStep, int otherTotal,
                                       int otherOffset, int scanning, int otherItem) {
    if (!RealKindOk(plan, kind))
        return nullptr;
    const ScanRealTable& t = Table(plan, kind);
    if (!BelowCountOk(plan, range, t.count))
        return nullptr;
    if (scanning < 1 || scanning > kScanMax2D) {
        Fail(plan, SCAN_ERR_UNKNOWN);
        return nullptr;
    }
    const int column = kScan2DBase + scanning;
    if (t.ranges[range].SquareScanIndex != column) {
        Fail(plan, SCAN_ERR_RANGE_INDEX); // the range takes no part in this scanning
        return nullptr;
    }
    int64_t offset = 0, total = 0;
    int refused = TableStepsInColumn(t, column, range, false, &offset);
    if (!refused)
        refused = TableStepsInColumn(t, column, kScanRanges, false, &total);
    if (refused) {
        Fail(plan, refused);
        return nullptr;
    }
    if (step < 0) {
        Fail(plan, SCAN_ERR_STEP_INDEX);
        return nullptr;
    }
    const bool first = IsFirstQuantity(plan, column, SCAN_GROUP_REAL, kind);
    CStepOutParams* record = Record2D(plan, column, first, offset + step, total,
                                      static_cast<int64_t>(otherOffset) + otherStep, otherTotal);
    if (!record)
        return nullptr;
    CTaskResult* status = StatusOf(record);
    const int own = first ? 0 : 1;
    const int other = 1 - own;
    status->range[own] = range;
    status->step[own] = step;
    status->scan2D[own] = scanning;
    status->range[other] = otherRange;
    status->item[other] = otherItem;
    status->step[other] = otherStep;
    return record;
}
