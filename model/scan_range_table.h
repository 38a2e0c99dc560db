// The range operations the three scan-function families share (ScanReal_, ScanInt_, ScanLB_),
// written once over a family description. Not part of the plan's public interface.
//
// A family says where the range table of a key lies (a real or an integer kind: the kind's own
// table; a border/layer kind: the table of one item, found by kind, number and scanning), the
// type of its ranges, the column a kind's one-dimensional ranges take, and how a range counts
// its steps. Every operation first finds the table (failing with the family's code when the
// key has none), then checks the range index as the operation needs it: a slot (0 … 99, error
// 11) or a range below the table's count (error 11).
//
//   struct Family {
//       using Key = ...;        // int kind, or a border/layer item's key
//       using Table = ...;      // ScanRealTable or ScanIntTable
//       using Range = ...;      // ScanRange or ScanIntRange
//       static constexpr int kGroup = ...;  // SCAN_GROUP_REAL, _INT or _LB
//       static Table* Find(CScanParams* plan, const Key& key);
//       static bool KindOk(CScanParams* plan, int kind);
//       static const auto& Info(int kind);  // the kind's table row (names, default value)
//       static int OwnColumn(int kind);
//       // 0 or the refusing code; may correct the stored step's sign.
//       static int CountSteps(Range& r, int* steps);
//       // Steps of the used slots [0, below) of a column: 0 or the refusing code.
//       static int StepsInColumn(const Table& t, int column, int below, int64_t* steps);
//   };
#pragma once

#include "common/task_records.h"
#include "model/scan_detail.h"
#include "model/scan_params.h"

#include <cstdint>

namespace scan_detail {

// ---- one table, of either range type

// The first unused slot, kScanRanges when there is none.
template <class Table> int FreeSlot(const Table& table) {
    for (int i = 0; i < kScanRanges; ++i)
        if (!table.ranges[i].used)
            return i;
    return kScanRanges;
}

// Used slots of the one-dimensional columns (scanning 0: columns below 50) or of scanning n.
template <class Table> int CountScanningSlots(const Table& table, int scanning) {
    int n = 0;
    for (const auto& r : table.ranges)
        if (r.used && (scanning == 0 ? r.SquareScanIndex < kScan2DBase
                                     : r.SquareScanIndex == kScan2DBase + scanning))
            ++n;
    return n;
}

template <class Table> bool TableRemoveRange(CScanParams* plan, Table& table, int range) {
    if (!SlotOk(plan, range))
        return false;
    // An unused slot is not counted: removing it again must not lower the count.
    if (!table.ranges[range].used)
        return Fail(plan, SCAN_ERR_RANGE_INDEX);
    table.ranges[range].used = false;
    --table.count;
    return true;
}

// ---- the operations of a family

template <class Family> struct ScanRanges {
    using Key = typename Family::Key;
    using Table = typename Family::Table;
    using Range = typename Family::Range;
    using Value = decltype(Range::start);

    // The range in slot `range` of the key's table; null (with the failure kept) otherwise.
    static Range* Slot(CScanParams* plan, const Key& key, int range) {
        Table* t = Family::Find(plan, key);
        return t && SlotOk(plan, range) ? &t->ranges[range] : nullptr;
    }
    // The range `range` below the count of the key's table; null otherwise.
    static Range* Counted(CScanParams* plan, const Key& key, int range) {
        Table* t = Family::Find(plan, key);
        return t && BelowCountOk(plan, range, t->count) ? &t->ranges[range] : nullptr;
    }

    // The collocation points and terms of a range's steps: its own, or the plan's defaults.
    static int32_t StepN(const CScanParams* plan, const Range& r) {
        return r.nOwn ? r.N : plan->defaultN;
    }
    static int32_t StepL(const CScanParams* plan, const Range& r) {
        return r.lOwn ? r.L : plan->defaultL;
    }

    // A field of the range in a slot.
    template <class T>
    static bool Set(CScanParams* plan, const Key& key, int range, T Range::*field, T value) {
        Range* r = Slot(plan, key, range);
        if (!r)
            return false;
        r->*field = value;
        return true;
    }
    template <class T>
    static bool Get(CScanParams* plan, const Key& key, int range, T Range::*field, T* value) {
        const Range* r = Slot(plan, key, range);
        if (!r)
            return false;
        if (value)
            *value = r->*field;
        return true;
    }
    // An integer field from its text (a decimal integer and trailing blanks, errors 14, 15).
    static bool SetIntText(CScanParams* plan, const Key& key, int range, const char* text,
                           int32_t Range::*field) {
        Range* r = Slot(plan, key, range);
        if (!r)
            return false;
        int32_t v = 0;
        if (const int refused = ParseIntText(text, &v))
            return Fail(plan, refused);
        r->*field = v;
        return true;
    }

    // The values of a slot; every out-pointer may be null.
    static void Read(const CScanParams* plan, const Range& r, Value* start, Value* end, Value* step,
                     int* N, int* L, bool* nOwn, bool* lOwn, int* squareScanIndex, int* number) {
        if (start)
            *start = r.start;
        if (end)
            *end = r.end;
        if (step)
            *step = r.step;
        if (N)
            *N = StepN(plan, r);
        if (L)
            *L = StepL(plan, r);
        if (nOwn)
            *nOwn = r.nOwn;
        if (lOwn)
            *lOwn = r.lOwn;
        if (squareScanIndex)
            *squareScanIndex = r.SquareScanIndex;
        if (number)
            *number = r.number;
    }
    static bool GetRange(CScanParams* plan, const Key& key, int range, Value* start, Value* end,
                         Value* step, int* N, int* L, bool* nOwn, bool* lOwn, int* squareScanIndex,
                         int* number) {
        const Range* r = Slot(plan, key, range);
        if (!r)
            return false;
        Read(plan, *r, start, end, step, N, L, nOwn, lOwn, squareScanIndex, number);
        return true;
    }
    // The values converted to `unit` (errors 12, 13), the rest as they are.
    static bool GetRangeInUnit(CScanParams* plan, const Key& key, int kind, int range, int unit,
                               Value* start, Value* end, Value* step, int* N, int* L, bool* nOwn,
                               bool* lOwn, int* squareScanIndex, int* number) {
        Table* t = Family::Find(plan, key);
        if (!t || !SlotOk(plan, range))
            return false;
        Value s = 0, e = 0, d = 0;
        if (!TableValuesInUnit(plan, *t, Family::Info(kind), range, unit, &s, &e, &d))
            return false;
        Read(plan, t->ranges[range], nullptr, nullptr, nullptr, N, L, nOwn, lOwn, squareScanIndex,
             number);
        if (start)
            *start = s;
        if (end)
            *end = e;
        if (step)
            *step = d;
        return true;
    }

    // The range's step count, or its refusing code (error 4 or 8) kept in the plan.
    static bool GetStepCount(CScanParams* plan, const Key& key, int range, int* steps,
                             int* squareScanIndex) {
        Range* r = Counted(plan, key, range);
        if (!r)
            return false;
        if (squareScanIndex)
            *squareScanIndex = r->SquareScanIndex;
        int n = 0;
        if (const int refused = Family::CountSteps(*r, &n))
            return Fail(plan, refused);
        if (steps)
            *steps = n;
        return true;
    }

    static bool GetCount(CScanParams* plan, const Key& key, int* count) {
        const Table* t = Family::Find(plan, key);
        if (!t)
            return false;
        if (count)
            *count = t->count;
        return true;
    }
    static bool CountScanning(CScanParams* plan, const Key& key, int scanning, int* count) {
        const Table* t = Family::Find(plan, key);
        if (!t)
            return false;
        if (count)
            *count = CountScanningSlots(*t, scanning);
        return true;
    }
    static bool GetFreeSlot(CScanParams* plan, const Key& key, int* slot) {
        const Table* t = Family::Find(plan, key);
        if (!t)
            return false;
        if (slot)
            *slot = FreeSlot(*t);
        return true;
    }
    static bool RemoveRange(CScanParams* plan, const Key& key, int range) {
        Table* t = Family::Find(plan, key);
        return t && TableRemoveRange(plan, *t, range);
    }

    // The display number of a slot: error 9 when the table is full or the slot is the one
    // past the last.
    static bool SetNumber(CScanParams* plan, const Key& key, int range, int number) {
        Table* t = Family::Find(plan, key);
        if (!t)
            return false;
        if (t->count >= kScanRanges || range == kScanRanges)
            return Fail(plan, SCAN_ERR_NO_FREE_RANGE);
        if (!SlotOk(plan, range))
            return false;
        t->ranges[range].number = number;
        return true;
    }

    // Moves a range into scanning n (its column 50 + n) or, with 0, back to its kind's own
    // column. Column 0 is a kind's own column only for real kind 0; for any other kind a range
    // there holds the single point of a task computed without scanning, which stays.
    static bool SetScanning(CScanParams* plan, int kind, int range, int scanning) {
        Range* r = Slot(plan, kind, range);
        if (!r || !ScanningOk(plan, scanning))
            return false;
        const int own = Family::OwnColumn(kind);
        if (scanning > 0) {
            if (r->SquareScanIndex > 0 || own == 0)
                r->SquareScanIndex = kScan2DBase + scanning;
        } else if (r->SquareScanIndex >= kScan2DBase) {
            r->SquareScanIndex = own;
        }
        return true;
    }

    // The step count of a range shown as text (its own, or the plan's default).
    static bool GetNText(CScanParams* plan, const Key& key, int range, char* buffer, int size) {
        const Range* r = Slot(plan, key, range);
        return r && PrintInt(plan, buffer, size, StepN(plan, *r));
    }
    static bool GetLText(CScanParams* plan, const Key& key, int range, char* buffer, int size) {
        const Range* r = Slot(plan, key, range);
        return r && PrintInt(plan, buffer, size, StepL(plan, *r));
    }
    static bool CheckScanIndexText(CScanParams* plan, const Key& key, int range, const char* text) {
        if (!Slot(plan, key, range))
            return false;
        int32_t v = 0;
        if (const int refused = ParseIntText(text, &v))
            return Fail(plan, refused);
        return v >= 0 && v < kScanColumns;
    }
    static bool GetScanIndexText(CScanParams* plan, const Key& key, int range, char* buffer,
                                 int size) {
        const Range* r = Slot(plan, key, range);
        return r && PrintInt(plan, buffer, size, r->SquareScanIndex);
    }

    static bool GetKindName(CScanParams* plan, int kind, char* buffer, int size) {
        return Family::KindOk(plan, kind) && CopyText(plan, buffer, size, Family::Info(kind).name);
    }
    static bool GetKindShortName(CScanParams* plan, int kind, char* buffer, int size) {
        return Family::KindOk(plan, kind) &&
               CopyText(plan, buffer, size, Family::Info(kind).shortName);
    }

    // The step record of step `step` of a one-dimensional range: after the steps of the slots
    // before it in its column.
    static CStepOutParams* FindStepOut(CScanParams* plan, const Key& key, int range, int step) {
        const Table* t = Family::Find(plan, key);
        if (!t || !BelowCountOk(plan, range, t->count))
            return nullptr;
        const int column = t->ranges[range].SquareScanIndex;
        int64_t before = 0;
        if (const int refused = Family::StepsInColumn(*t, column, range, &before)) {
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

    // The step record of a point of two-dimensional scanning `scanning`: this range's step
    // with the other parameter's (its range, step, total steps and offset of its range). The
    // real kinds also mark the scanning in their half of the status; the integer kinds leave
    // it as the record holds it.
    static CStepOutParams* FindStepOut2D(CScanParams* plan, const Key& key, int kind, int range,
                                         int step, int otherRange, int otherStep, int otherTotal,
                                         int otherOffset, int scanning, int otherItem) {
        const Table* t = Family::Find(plan, key);
        if (!t || !BelowCountOk(plan, range, t->count))
            return nullptr;
        if (scanning < 1 || scanning > kScanMax2D) {
            Fail(plan, SCAN_ERR_UNKNOWN);
            return nullptr;
        }
        const int column = kScan2DBase + scanning;
        if (t->ranges[range].SquareScanIndex != column) {
            Fail(plan, SCAN_ERR_RANGE_INDEX); // the range takes no part in this scanning
            return nullptr;
        }
        int64_t offset = 0, total = 0;
        int refused = Family::StepsInColumn(*t, column, range, &offset);
        if (!refused)
            refused = Family::StepsInColumn(*t, column, kScanRanges, &total);
        if (refused) {
            Fail(plan, refused);
            return nullptr;
        }
        if (step < 0) {
            Fail(plan, SCAN_ERR_STEP_INDEX);
            return nullptr;
        }
        const bool first = IsFirstQuantity(plan, column, Family::kGroup, kind);
        CStepOutParams* record =
            Record2D(plan, column, first, offset + step, total,
                     static_cast<int64_t>(otherOffset) + otherStep, otherTotal);
        if (!record)
            return nullptr;
        CTaskResult* status = StatusOf(record);
        const int own = first ? 0 : 1;
        const int other = 1 - own;
        status->range[own] = range;
        status->step[own] = step;
        if (Family::kGroup == SCAN_GROUP_REAL)
            status->scan2D[own] = scanning;
        status->range[other] = otherRange;
        status->item[other] = otherItem;
        status->step[other] = otherStep;
        return record;
    }
};

} // namespace scan_detail
