/*
 * Keeps the border/layer items of a plan in one list per kind, where an item is keyed by (number,
 * scanning) and holds a small header and its own table of ranges. Calls turn the key into an item
 * through Item or FirstItem, then change the header or hand the table to shared routines. The key
 * has to stay unique within a kind, so code that renumbers an item or moves it to another scanning
 * asks KeyTaken first. The step lookups depend on list order: they add up the steps of earlier
 * items and ranges to reach a record.
 */
#include "model/scan_lb.h"

#include "common/task_records.h"
#include "model/scan_detail.h"
#include "model/scan_range_table.h"

#include <cmath>

using namespace scan_detail;

namespace {

using ItemList = std::vector<std::unique_ptr<ScanLBItem>>;

const ScanKindInfo& Info(int kind) {
    return kScanLBKindInfo[kind];
}

// The item (number, scanning), or null.
ScanLBItem* Find(CScanParams* plan, int kind, int number, int scanning) {
    for (auto& item : plan->lbItems[kind])
        if (item->number == number && item->scanning == scanning)
            return item.get();
    return nullptr;
}

// Matches on the number alone, so when several scannings hold an item of that number, the earliest
// in the list wins.
ScanLBItem* FindFirst(CScanParams* plan, int kind, int number) {
    for (auto& item : plan->lbItems[kind])
        if (item->number == number)
            return item.get();
    return nullptr;
}

// The item (number, scanning) of a valid kind, or null with error 2 or 17.
ScanLBItem* Item(CScanParams* plan, int kind, int number, int scanning) {
    if (!LBKindOk(plan, kind))
        return nullptr;
    ScanLBItem* item = Find(plan, kind, number, scanning);
    if (!item)
        Fail(plan, SCAN_ERR_NO_ITEM);
    return item;
}

// The counterpart of Item for calls that do not have the scanning; it reports a missing item in
// the same way.
ScanLBItem* FirstItem(CScanParams* plan, int kind, int number) {
    if (!LBKindOk(plan, kind))
        return nullptr;
    ScanLBItem* item = FindFirst(plan, kind, number);
    if (!item)
        Fail(plan, SCAN_ERR_NO_ITEM);
    return item;
}

// The ranges of a border/layer kind are those of one item, keyed by kind, number and scanning.
struct LBFamily {
    // Callers brace-initialise the key in this order. All three parts are ints, so a swapped pair
    // would still compile.
    struct Key {
        int kind;
        int number;
        int scanning;
    };
    using Table = ScanRealTable;
    using Range = ScanRange;
    // Read only by the table routines that border/layer ranges do not use.
    [[maybe_unused]] static constexpr int kGroup = SCAN_GROUP_LB;
    // The table is part of the item, so the pointer is good only until that item is removed. When
    // this returns null, Item has already recorded the error.
    static Table* Find(CScanParams* plan, const Key& key) {
        ScanLBItem* item = Item(plan, key.kind, key.number, key.scanning);
        return item ? &item->table : nullptr;
    }
    static bool KindOk(CScanParams* plan, int kind) { return LBKindOk(plan, kind); }
    static const ScanKindInfo& Info(int kind) { return kScanLBKindInfo[kind]; }
    static int OwnColumn(int kind) { return kScanLBColumnBase + kind; }
    static int CountSteps(const Range& r, int* steps) {
        return LBStepCount(r.start, r.end, r.step, steps);
    }
    // The fixed `true` is the argument that StepsOfItemsBefore and the step lookups pass as well,
    // so offsets computed on either path follow the same counting.
    static int StepsInColumn(const Table& t, int column, int below, int64_t* steps) {
        return TableStepsInColumn(t, column, below, true, steps);
    }
};
using Ranges = ScanRanges<LBFamily>;

// Another item than `self` already keyed (number, scanning).
bool KeyTaken(CScanParams* plan, int kind, const ScanLBItem* self, int number, int scanning) {
    // The item itself is skipped, so giving an item the key it already has is not a clash.
    for (auto& item : plan->lbItems[kind])
        if (item.get() != self && item->number == number && item->scanning == scanning)
            return true;
    return false;
}

// A stored scanning outside 0..100 comes from a damaged plan; the ranges say which it is.
void RepairScannings(CScanParams* plan, int kind) {
    // A scanning within 0..100 is kept even when the ranges say otherwise. A stored -7 whose first
    // used range lies in column kScan2DBase + 3 becomes 3.
    for (auto& item : plan->lbItems[kind])
        if (item->scanning < 0 || item->scanning > 100)
            item->scanning = ScanLB_ScanningFromRanges(item.get());
}

// Stores the value as given, so a header field with a limit needs its own setter, as
// ScanLB_SetItemStart is for the start.
bool WriteHeaderInt(CScanParams* plan, int kind, int number, int scanning,
                    int32_t ScanLBItem::*field, int value) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item)
        return false;
    item->*field = value;
    return true;
}

// A false result covers both a missing item and a failure to print into the buffer.
bool ReadHeaderText(CScanParams* plan, int kind, int number, int scanning,
                    int32_t ScanLBItem::*field, char* buffer, int size) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    return item && PrintInt(plan, buffer, size, item->*field);
}

// Steps of the items of a scanning in a column before `self` (all of them when self is null),
// in list order.
int StepsOfItemsBefore(CScanParams* plan, int kind, int scanning, int column,
                       const ScanLBItem* self, int64_t* steps) {
    int64_t total = 0;
    for (auto& item : plan->lbItems[kind]) {
        // The entries are non-null items, so a null `self` never matches here and the loop runs to
        // the end of the list, which gives the total for the scanning.
        if (item.get() == self)
            break;
        if (item->scanning != scanning)
            continue;
        int64_t n = 0;
        // The limit is the full table, because an earlier item counts with all its ranges in the
        // column.
        if (const int refused = TableStepsInColumn(item->table, column, kScanRanges, true, &n))
            return refused;
        total += n;
    }
    *steps = total;
    return 0;
}

} // namespace

// Returns the number of the item, or 0 when refused. An item already stored under the key counts
// as success and is left as it is. The first item of a list is numbered 1 whatever was asked for,
// so callers must go on with the returned number: asking for 4 in an empty list stores and returns
// 1.
int ScanLB_AddItem(CScanParams* plan, int kind, int scanning, int number) {
    if (!LBKindOk(plan, kind) || !ScanningOk(plan, scanning))
        return 0;
    ItemList& list = plan->lbItems[kind];
    // Looked up before the size test, so an existing item is still found when the list is full.
    if (Find(plan, kind, number, scanning))
        return number;
    if (list.size() >= static_cast<size_t>(kScanMaxItems)) {
        Fail(plan, SCAN_ERR_NO_FREE_RANGE);
        return 0;
    }
    if (list.empty())
        number = 1;
    auto item = std::make_unique<ScanLBItem>();
    item->number = number;
    item->scanning = scanning;
    // The header interval begins as the single value `number` with step 0. ScanLB_SetItemNumber
    // does not move it later.
    item->intervalStart = item->intervalEnd = number;
    item->intervalStep = 0;
    item->N = 100;
    item->L = plan->defaultL;
    item->nOwn = item->lOwn = false;
    ResetTable(item->table, Info(kind), false);
    list.push_back(std::move(item));
    return number;
}

// Erasing the list entry destroys the item with its ranges, so pointers to it or to its table must
// not be used afterwards. The remaining items keep their order, on which the step lookups rely.
bool ScanLB_RemoveItem(CScanParams* plan, int kind, int number, int scanning) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item)
        return false;
    ItemList& list = plan->lbItems[kind];
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == item) {
            // The erase invalidates `it`, so the loop has to end here.
            list.erase(it);
            break;
        }
    return true;
}

// Succeeds on an empty list too. The next item added to the kind is numbered 1 again.
bool ScanLB_RemoveAllItems(CScanParams* plan, int kind) {
    if (!LBKindOk(plan, kind))
        return false;
    plan->lbItems[kind].clear();
    return true;
}

// Resets the item's table and keeps its header and key. The kind is tested directly and Find is
// used in place of Item, so a missing item gives false without recording SCAN_ERR_NO_ITEM.
bool ScanLB_ClearItem(CScanParams* plan, int kind, int number, int scanning) {
    if (kind < 0 || kind >= kScanLBKinds)
        return false;
    ScanLBItem* item = Find(plan, kind, number, scanning);
    if (!item)
        return false;
    ResetTable(item->table, Info(kind), true);
    return true;
}

// Starts a walk that ScanLB_GetNextItem continues: the number and scanning returned here are the
// position to pass on. An empty list gives -1 and 0 along with the error.
bool ScanLB_GetFirstItem(CScanParams* plan, int kind, int* number, int* scanning) {
    if (!LBKindOk(plan, kind))
        return false;
    const ItemList& list = plan->lbItems[kind];
    if (list.empty()) {
        if (number)
            *number = -1;
        if (scanning)
            *scanning = 0;
        return Fail(plan, SCAN_ERR_NO_ITEM);
    }
    if (number)
        *number = list.front()->number;
    if (scanning)
        *scanning = list.front()->scanning;
    return true;
}

// `scanning` is both read and written: it supplies half of the current key and receives half of
// the next one. At the last item nextNumber becomes -1 and scanning keeps its value; for a key
// that is not in the list nothing is written. Both cases return false without calling Fail, so
// nextNumber is what tells them apart.
bool ScanLB_GetNextItem(CScanParams* plan, int kind, int number, int* nextNumber, int* scanning) {
    if (!LBKindOk(plan, kind) || !scanning)
        return false;
    const ItemList& list = plan->lbItems[kind];
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->number != number || list[i]->scanning != *scanning)
            continue;
        if (i + 1 == list.size()) {
            if (nextNumber)
                *nextNumber = -1;
            return false;
        }
        if (nextNumber)
            *nextNumber = list[i + 1]->number;
        *scanning = list[i + 1]->scanning;
        return true;
    }
    return false;
}

// The answer is in `found`; the return value is true even for a refused kind. A number of -1
// stands for the first item, so the answer is then the second one. With a null scanning any other
// number stays unmatched, because the key is incomplete.
bool ScanLB_GetNextItemEx(CScanParams* plan, int kind, int number, int* next, int* scanning,
                          bool* found) {
    bool ok = false;
    if (LBKindOk(plan, kind)) {
        const ItemList& list = plan->lbItems[kind];
        // The list size serves as the mark for no matching item, since it is never a valid index.
        size_t base = list.size();
        if (number == -1 && !list.empty())
            base = 0;
        else if (scanning)
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i]->number == number && list[i]->scanning == *scanning) {
                    base = i;
                    break;
                }
        // With three items, base 0 or 1 gives the following item, base 2 fails this test and sets
        // next to -1, and base 3 (no match) leaves both outputs untouched.
        if (base + 1 < list.size()) {
            if (next)
                *next = list[base + 1]->number;
            if (scanning)
                *scanning = list[base + 1]->scanning;
            ok = true;
        } else if (base < list.size() && next) {
            *next = -1;
        }
    }
    if (found)
        *found = ok;
    return true;
}

// Confirms that an item exists, or names the first one when number is -1. `scanning` is input for
// the lookup and output for the result, so a lookup by number fails when it is null. On an empty
// list, asking for the first item succeeds with -1 in both outputs, while asking for a given
// number is an error.
bool ScanLB_LocateItem(CScanParams* plan, int kind, int number, int* outNumber, int* scanning) {
    if (!LBKindOk(plan, kind))
        return false;
    // The repair precedes the lookup, since an item whose stored scanning is outside 0..100 could
    // not be matched by its repaired key before it.
    RepairScannings(plan, kind);
    const ItemList& list = plan->lbItems[kind];
    if (list.empty()) {
        if (outNumber)
            *outNumber = -1;
        if (scanning)
            *scanning = -1;
        return number == -1 || Fail(plan, SCAN_ERR_NO_ITEM);
    }
    const ScanLBItem* item = nullptr;
    if (number == -1)
        item = list.front().get();
    else if (scanning)
        item = Find(plan, kind, number, *scanning);
    if (!item)
        return Fail(plan, SCAN_ERR_NO_ITEM);
    if (outNumber)
        *outNumber = item->number;
    if (scanning)
        *scanning = item->scanning;
    return true;
}

bool ScanLB_GetNthItem(CScanParams* plan, int kind, int scanning, int n, int* number) {
    if (!LBKindOk(plan, kind))
        return false;
    int seen = 0;
    // `n` counts from 1 among the items of the scanning. The && skips ++seen for items of other
    // scannings: with scannings 0, 2, 0 in the list, n = 2 in scanning 0 gives the third item. An
    // n below 1 matches nothing and ends in the error.
    for (auto& item : plan->lbItems[kind])
        if (item->scanning == scanning && ++seen == n) {
            if (number)
                *number = item->number;
            return true;
        }
    return Fail(plan, SCAN_ERR_NO_ITEM);
}

bool ScanLB_GetMaxItemNumber(CScanParams* plan, int kind, int scanning, int* max) {
    if (!LBKindOk(plan, kind))
        return false;
    int best = 0;
    // Lets the first matching item set the maximum, so a lone item numbered -3 gives -3 and not
    // the initial 0. With no item in the scanning the result is 0 and the call still succeeds.
    bool any = false;
    for (auto& item : plan->lbItems[kind])
        if (item->scanning == scanning && (!any || item->number > best)) {
            best = item->number;
            any = true;
        }
    if (max)
        *max = best;
    return true;
}

// False means either that no item has the scanning or that the kind was refused; the plain absence
// of an item is not recorded as an error.
bool ScanLB_HasScanning(CScanParams* plan, int kind, int scanning) {
    if (!LBKindOk(plan, kind))
        return false;
    for (auto& item : plan->lbItems[kind])
        if (item->scanning == scanning)
            return true;
    return false;
}

// The first used range decides for the whole item; later ones are not looked at. Column
// kScan2DBase + 4 gives 4, while a column below kScan2DBase gives 0, as does an item without used
// ranges.
int ScanLB_ScanningFromRanges(const ScanLBItem* item) {
    if (!item)
        return 0;
    for (const ScanRange& r : item->table.ranges)
        if (r.used)
            return r.SquareScanIndex >= kScan2DBase ? r.SquareScanIndex - kScan2DBase : 0;
    return 0;
}

// Null out-pointers are skipped, so a caller can ask for single fields.
bool ScanLB_GetItemHeader(CScanParams* plan, int kind, int number, int scanning, int* start,
                          int* end, int* step, int* N, int* L, bool* nOwn, bool* lOwn) {
    const ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item)
        return false;
    if (start)
        *start = item->intervalStart;
    if (end)
        *end = item->intervalEnd;
    if (step)
        *step = item->intervalStep;
    if (N)
        *N = item->N;
    if (L)
        *L = item->L;
    if (nOwn)
        *nOwn = item->nOwn;
    if (lOwn)
        *lOwn = item->lOwn;
    return true;
}

bool ScanLB_SetItemStart(CScanParams* plan, int kind, int number, int scanning, int start) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item)
        return false;
    if (start < 0) // layers are numbered from 0
        return Fail(plan, SCAN_ERR_MIN);
    item->intervalStart = start;
    return true;
}

bool ScanLB_SetItemEnd(CScanParams* plan, int kind, int number, int scanning, int end) {
    return WriteHeaderInt(plan, kind, number, scanning, &ScanLBItem::intervalEnd, end);
}

bool ScanLB_SetItemStep(CScanParams* plan, int kind, int number, int scanning, int step) {
    return WriteHeaderInt(plan, kind, number, scanning, &ScanLBItem::intervalStep, step);
}

bool ScanLB_SetItemN(CScanParams* plan, int kind, int number, int scanning, int N) {
    return WriteHeaderInt(plan, kind, number, scanning, &ScanLBItem::N, N);
}

bool ScanLB_SetItemL(CScanParams* plan, int kind, int number, int scanning, int L) {
    return WriteHeaderInt(plan, kind, number, scanning, &ScanLBItem::L, L);
}

// The flag is a bool, so WriteHeaderInt with its int32_t member pointer cannot serve it.
bool ScanLB_SetItemNOwn(CScanParams* plan, int kind, int number, int scanning, bool own) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item)
        return false;
    item->nOwn = own;
    return true;
}

bool ScanLB_GetItemNOwn(CScanParams* plan, int kind, int number, int scanning, bool* own) {
    const ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item)
        return false;
    if (own)
        *own = item->nOwn;
    return true;
}

bool ScanLB_SetItemLOwn(CScanParams* plan, int kind, int number, int scanning, bool own) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item)
        return false;
    item->lOwn = own;
    return true;
}

bool ScanLB_GetItemLOwn(CScanParams* plan, int kind, int number, int scanning, bool* own) {
    const ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item)
        return false;
    if (own)
        *own = item->lOwn;
    return true;
}

// The parsed number goes through ScanLB_SetItemStart, so a negative start is refused here as well.
// A null text is reported before the kind and the key are looked at.
bool ScanLB_SetItemStartText(CScanParams* plan, int kind, int number, int scanning,
                             const char* text) {
    if (!text)
        return Fail(plan, SCAN_ERR_NULL);
    return ScanLB_SetItemStart(plan, kind, number, scanning, LeadingInt(text));
}

bool ScanLB_SetItemEndText(CScanParams* plan, int kind, int number, int scanning,
                           const char* text) {
    if (!text)
        return Fail(plan, SCAN_ERR_NULL);
    return ScanLB_SetItemEnd(plan, kind, number, scanning, LeadingInt(text));
}

bool ScanLB_SetItemStepText(CScanParams* plan, int kind, int number, int scanning,
                            const char* text) {
    if (!text)
        return Fail(plan, SCAN_ERR_NULL);
    return ScanLB_SetItemStep(plan, kind, number, scanning, LeadingInt(text));
}

// Like the other header text setters, this ends in the matching int setter, so typed and numeric
// input obey the same rules.
bool ScanLB_SetItemNText(CScanParams* plan, int kind, int number, int scanning, const char* text) {
    if (!text)
        return Fail(plan, SCAN_ERR_NULL);
    return ScanLB_SetItemN(plan, kind, number, scanning, LeadingInt(text));
}

bool ScanLB_SetItemLText(CScanParams* plan, int kind, int number, int scanning, const char* text) {
    if (!text)
        return Fail(plan, SCAN_ERR_NULL);
    return ScanLB_SetItemL(plan, kind, number, scanning, LeadingInt(text));
}

bool ScanLB_GetItemStartText(CScanParams* plan, int kind, int number, int scanning, char* buffer,
                             int size) {
    return ReadHeaderText(plan, kind, number, scanning, &ScanLBItem::intervalStart, buffer, size);
}

bool ScanLB_GetItemEndText(CScanParams* plan, int kind, int number, int scanning, char* buffer,
                           int size) {
    return ReadHeaderText(plan, kind, number, scanning, &ScanLBItem::intervalEnd, buffer, size);
}

bool ScanLB_GetItemStepText(CScanParams* plan, int kind, int number, int scanning, char* buffer,
                            int size) {
    return ReadHeaderText(plan, kind, number, scanning, &ScanLBItem::intervalStep, buffer, size);
}

bool ScanLB_GetItemNText(CScanParams* plan, int kind, int number, int scanning, char* buffer,
                         int size) {
    return ReadHeaderText(plan, kind, number, scanning, &ScanLBItem::N, buffer, size);
}

bool ScanLB_GetItemLText(CScanParams* plan, int kind, int number, int scanning, char* buffer,
                         int size) {
    return ReadHeaderText(plan, kind, number, scanning, &ScanLBItem::L, buffer, size);
}

// Moves an item to another scanning and one of its ranges to the matching column. On success the
// item's key has changed, so later calls must pass newScanning. The item's other ranges keep their
// columns.
bool ScanLB_SetScanning(CScanParams* plan, int kind, int number, int scanning, int range,
                        int newScanning) {
    if (!LBKindOk(plan, kind))
        return false;
    // A range of -1 moves nothing and counts as success once the kind is valid; the item is not
    // even looked up.
    if (range == -1)
        return true;
    ScanLBItem* item = Item(plan, kind, number, scanning);
    // Any used slot: after a removal the used slots of an item have gaps, and its ranges are
    // named by slot.
    if (!item || !SlotOk(plan, range) || !ScanningOk(plan, newScanning))
        return false;
    if (!item->table.ranges[range].used)
        return Fail(plan, SCAN_ERR_RANGE_INDEX);
    // Two items under one key would make every walk by (number, scanning) go round in circles.
    if (KeyTaken(plan, kind, item, number, newScanning))
        return Fail(plan, SCAN_ERR_ITEM_EXISTS);
    // Nothing has been written up to here, so the refusals above leave the item as it was.
    item->scanning = newScanning;
    ScanRange& r = item->table.ranges[range];
    // Above 0 the range joins the column of that 2D scanning. With 0, a range in a 2D column goes
    // back to the kind's own column, while one in a column below kScan2DBase stays where it is.
    if (newScanning > 0)
        r.SquareScanIndex = kScan2DBase + newScanning;
    else if (r.SquareScanIndex >= kScan2DBase)
        r.SquareScanIndex = kScanLBColumnBase + kind;
    return true;
}

// Changes half of the key, so later calls must use newNumber. The item keeps its place in the list
// and its header interval.
bool ScanLB_SetItemNumber(CScanParams* plan, int kind, int number, int scanning, int newNumber) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item)
        return false;
    // The items are keyed by (number, scanning): a second item under one key could never be
    // told apart from the first.
    if (KeyTaken(plan, kind, item, newNumber, scanning))
        return Fail(plan, SCAN_ERR_ITEM_EXISTS);
    item->number = newNumber;
    return true;
}

bool ScanLB_AddRange(CScanParams* plan, int kind, int number, int scanning, int rangeNumber) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item || !ScanningOk(plan, scanning))
        return false;
    // Scanning 0 selects the kind's own column, and 3 selects kScan2DBase + 3, which is the column
    // ScanLB_FindStepOut2D requires of a range in scanning 3.
    const int column = scanning != 0 ? kScan2DBase + scanning : kScanLBColumnBase + kind;
    return TableAddRange(plan, item->table, Info(kind), column, rangeNumber);
}

// Finds the item by number alone, taking the first in the list, and derives the scanning from the
// column. The item's key may change with it: item (1, 0) given column kScan2DBase + 2 becomes (1,
// 2). L goes into the header as well as into the range.
bool ScanLB_InsertRange(CScanParams* plan, int kind, int number, double start, double end,
                        double step, int N, int L, bool nOwn, bool lOwn, int squareScanIndex,
                        int rangeNumber) {
    ScanLBItem* item = FirstItem(plan, kind, number);
    if (!item)
        return false;
    if (squareScanIndex < 0 || squareScanIndex >= kScanColumns)
        return Fail(plan, SCAN_ERR_UNKNOWN);
    const int scanning = squareScanIndex > kScan2DBase ? squareScanIndex - kScan2DBase : 0;
    // Tested before the header is written, because another item of the same number may already
    // hold the new scanning.
    if (KeyTaken(plan, kind, item, number, scanning))
        return Fail(plan, SCAN_ERR_ITEM_EXISTS);
    item->L = L;
    item->scanning = scanning;
    ScanRange r;
    r.start = start;
    r.end = end;
    r.step = step;
    r.N = N;
    r.L = L;
    r.nOwn = nOwn;
    r.lOwn = lOwn;
    r.SquareScanIndex = squareScanIndex;
    r.number = rangeNumber;
    return TableInsertRange(plan, item->table, r, true, true);
}

bool ScanLB_RemoveRange(CScanParams* plan, int kind, int number, int scanning, int range) {
    return Ranges::RemoveRange(plan, {kind, number, scanning}, range);
}

// The column selects the item: -1 takes the first item with the number, and any other value is
// turned into a scanning. The slot need not be in use; `used` tells the caller whether the values
// belong to a live range.
bool ScanLB_GetRange(CScanParams* plan, int kind, int number, int range, double* start, double* end,
                     double* step, int* N, int* L, bool* nOwn, bool* lOwn, int squareScanIndex,
                     int* rangeNumber, bool* used) {
    ScanLBItem* item = nullptr;
    if (squareScanIndex == -1)
        item = FirstItem(plan, kind, number);
    else
        item = Item(plan, kind, number,
                    squareScanIndex > kScan2DBase ? squareScanIndex - kScan2DBase : 0);
    if (!item || !SlotOk(plan, range))
        return false;
    const ScanRange& r = item->table.ranges[range];
    // The column is passed as null, since squareScanIndex is an input of this call.
    Ranges::Read(plan, r, start, end, step, N, L, nOwn, lOwn, nullptr, rangeNumber);
    if (used)
        *used = r.used;
    return true;
}

bool ScanLB_GetRangeInUnit(CScanParams* plan, int kind, int number, int range, int unit,
                           double* start, double* end, double* step, int* N, int* L, bool* nOwn,
                           bool* lOwn, int scanning, int* rangeNumber) {
    // The kind is given twice, inside the key that finds the table and again by itself. The null
    // stands for the column, which this call does not report.
    return Ranges::GetRangeInUnit(plan, {kind, number, scanning}, kind, range, unit, start, end,
                                  step, N, L, nOwn, lOwn, nullptr, rangeNumber);
}

// For a missing item the count is set to 0 as well as false being returned.
bool ScanLB_GetRangeCount(CScanParams* plan, int kind, int number, int scanning, int* count) {
    const ScanLBItem* item = Item(plan, kind, number, scanning);
    if (count)
        *count = item ? item->table.count : 0;
    return item != nullptr;
}

// The kind is checked first because RepairScannings indexes the lists with it. The repair then
// precedes the lookup, so an item with a damaged scanning can be found under the repaired one.
// `scanning` serves both as part of the key and as the scanning to count.
bool ScanLB_CountScanningRanges(CScanParams* plan, int kind, int number, int scanning, int* count) {
    if (!LBKindOk(plan, kind))
        return false;
    RepairScannings(plan, kind);
    return Ranges::CountScanning(plan, {kind, number, scanning}, scanning, count);
}

bool ScanLB_GetFreeRangeSlot(CScanParams* plan, int kind, int number, int scanning, int* slot) {
    const ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item)
        return false;
    const int free = FreeSlot(item->table);
    // A full table also returns true and gives slot 0, so a caller needs the range count to tell
    // it from an empty one.
    if (slot)
        *slot = free < kScanRanges ? free : 0;
    return true;
}

// `scanning` plays no part: the first item with the number answers. Range -1 asks for the item's
// scanning and a range below the count for its column, so the meaning of `value` depends on the
// range passed.
bool ScanLB_GetRangeScanIndex(CScanParams* plan, int kind, int number, int scanning, int range,
                              int* value) {
    (void)scanning;
    const ScanLBItem* item = FirstItem(plan, kind, number);
    if (!item)
        return false;
    if (range == -1) {
        if (value)
            *value = item->scanning;
        return true;
    }
    if (!BelowCountOk(plan, range, item->table.count))
        return false;
    if (value)
        *value = item->table.ranges[range].SquareScanIndex;
    return true;
}

bool ScanLB_GetRangeStepCount(CScanParams* plan, int kind, int number, int scanning, int range,
                              int* steps, int* squareScanIndex) {
    return Ranges::GetStepCount(plan, {kind, number, scanning}, range, steps, squareScanIndex);
}

// The unit is held once per table, so it applies to all ranges of the item.
bool ScanLB_SetUnit(CScanParams* plan, int kind, int number, int scanning, int unit) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    return item && TableSetUnit(plan, item->table, Info(kind), unit);
}

bool ScanLB_GetUnit(CScanParams* plan, int kind, int number, int scanning, int* unit) {
    const ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item)
        return false;
    if (unit)
        *unit = item->table.unit;
    return true;
}

bool ScanLB_GetUnitName(CScanParams* plan, int kind, int number, int scanning, char* buffer,
                        int size) {
    const ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item)
        return false;
    const int unit = item->table.unit;
    // The name is copied before the group is judged, so the buffer is filled even when a unit of
    // unknown group makes the call return false.
    if (!CopyText(plan, buffer, size, Scan_GetUnitName(unit)))
        return false;
    return Scan_GetUnitGroup(plan, unit) != SCAN_UNIT_GROUP_UNKNOWN;
}

// There is no scanning parameter, so the first item with this number is the one changed.
bool ScanLB_SetRangeL(CScanParams* plan, int kind, int number, int range, int L) {
    ScanLBItem* item = FirstItem(plan, kind, number);
    if (!item || !SlotOk(plan, range))
        return false;
    item->table.ranges[range].L = L;
    return true;
}

// `scanning` comes before `number` here, the reverse of the neighbouring functions. Both are ints,
// so the compiler will not catch a swapped call.
bool ScanLB_SetRangeNumber(CScanParams* plan, int kind, int scanning, int number, int range,
                           int value) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item)
        return false;
    // One past the last slot is reported as a lack of free ranges and not as a bad index, so this
    // test has to come before SlotOk.
    if (range == kScanRanges)
        return Fail(plan, SCAN_ERR_NO_FREE_RANGE);
    if (!SlotOk(plan, range))
        return false;
    item->table.ranges[range].number = value;
    return true;
}

// The last argument of the shared routine picks the value: 0 for start, 1 for end and 2 for step,
// here and in the matching getters.
bool ScanLB_SetRangeStartText(CScanParams* plan, int kind, int number, int scanning, int range,
                              const char* text) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    return item && TableSetValueText(plan, item->table, Info(kind), range, text, 0);
}

bool ScanLB_SetRangeEndText(CScanParams* plan, int kind, int number, int scanning, int range,
                            const char* text) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    return item && TableSetValueText(plan, item->table, Info(kind), range, text, 1);
}

bool ScanLB_SetRangeStepText(CScanParams* plan, int kind, int number, int scanning, int range,
                             const char* text) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    return item && TableSetValueText(plan, item->table, Info(kind), range, text, 2);
}

// N is a plain integer field, so it goes through SetIntText and not through TableSetValueText,
// which works with the kind's info.
bool ScanLB_SetRangeNText(CScanParams* plan, int kind, int number, int scanning, int range,
                          const char* text) {
    return Ranges::SetIntText(plan, {kind, number, scanning}, range, text, &ScanRange::N);
}

bool ScanLB_SetRangeLText(CScanParams* plan, int kind, int number, int scanning, int range,
                          const char* text) {
    return Ranges::SetIntText(plan, {kind, number, scanning}, range, text, &ScanRange::L);
}

bool ScanLB_GetRangeStartText(CScanParams* plan, int kind, int number, int scanning, int range,
                              char* buffer, int size, bool shortForm) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    return item &&
           TableGetValueText(plan, item->table, Info(kind), range, buffer, size, shortForm, 0);
}

bool ScanLB_GetRangeEndText(CScanParams* plan, int kind, int number, int scanning, int range,
                            char* buffer, int size, bool shortForm) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    return item &&
           TableGetValueText(plan, item->table, Info(kind), range, buffer, size, shortForm, 1);
}

bool ScanLB_GetRangeStepText(CScanParams* plan, int kind, int number, int scanning, int range,
                             char* buffer, int size, bool shortForm) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    return item &&
           TableGetValueText(plan, item->table, Info(kind), range, buffer, size, shortForm, 2);
}

bool ScanLB_GetRangeNText(CScanParams* plan, int kind, int number, int scanning, int range,
                          char* buffer, int size) {
    return Ranges::GetNText(plan, {kind, number, scanning}, range, buffer, size);
}

bool ScanLB_GetRangeLText(CScanParams* plan, int kind, int number, int scanning, int range,
                          char* buffer, int size) {
    return Ranges::GetLText(plan, {kind, number, scanning}, range, buffer, size);
}

bool ScanLB_CheckRangeScanIndexText(CScanParams* plan, int kind, int number, int scanning,
                                    int range, const char* text) {
    return Ranges::CheckScanIndexText(plan, {kind, number, scanning}, range, text);
}

bool ScanLB_GetRangeScanIndexText(CScanParams* plan, int kind, int number, int scanning, int range,
                                  char* buffer, int size) {
    return Ranges::GetScanIndexText(plan, {kind, number, scanning}, range, buffer, size);
}

// This flag belongs to one range and is separate from the one in the item's header, which
// ScanLB_SetItemNOwn sets.
bool ScanLB_SetRangeNOwn(CScanParams* plan, int kind, int number, int scanning, int range,
                         bool own) {
    return Ranges::Set(plan, {kind, number, scanning}, range, &ScanRange::nOwn, own);
}

bool ScanLB_GetRangeNOwn(CScanParams* plan, int kind, int number, int scanning, int range,
                         bool* own) {
    return Ranges::Get(plan, {kind, number, scanning}, range, &ScanRange::nOwn, own);
}

bool ScanLB_SetRangeLOwn(CScanParams* plan, int kind, int number, int scanning, int range,
                         bool own) {
    return Ranges::Set(plan, {kind, number, scanning}, range, &ScanRange::lOwn, own);
}

bool ScanLB_GetRangeLOwn(CScanParams* plan, int kind, int number, int scanning, int range,
                         bool* own) {
    return Ranges::Get(plan, {kind, number, scanning}, range, &ScanRange::lOwn, own);
}

bool ScanLB_GetKindName(CScanParams* plan, int kind, char* buffer, int size) {
    return Ranges::GetKindName(plan, kind, buffer, size);
}

bool ScanLB_GetKindShortName(CScanParams* plan, int kind, char* buffer, int size) {
    return Ranges::GetKindShortName(plan, kind, buffer, size);
}

// NaN and the infinities are refused with SCAN_ERR_VALUES; limits of the kind are not applied
// here.
bool ScanLB_CheckValue(CScanParams* plan, int kind, double value) {
    if (!LBKindOk(plan, kind))
        return false;
    return std::isfinite(value) || Fail(plan, SCAN_ERR_VALUES);
}

// Finds the result record of one step. Records of a column are indexed by item, then range, then
// step, so the index is the number of steps before it: 5 from earlier items, 3 from earlier ranges
// and step 2 give 10. On success the record's status is stamped with this position, so the lookup
// also writes.
CStepOutParams* ScanLB_FindStepOut(CScanParams* plan, int kind, int number, int range, int step,
                                   int squareScanIndex) {
    const int scanning = squareScanIndex > kScan2DBase ? squareScanIndex - kScan2DBase : 0;
    ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item || !BelowCountOk(plan, range, item->table.count))
        return nullptr;
    // The column comes from the range itself; the squareScanIndex argument serves to find the
    // item.
    const int column = item->table.ranges[range].SquareScanIndex;
    int64_t earlierItems = 0, before = 0;
    int refused = StepsOfItemsBefore(plan, kind, scanning, column, item, &earlierItems);
    // `range` is an exclusive limit, so the steps of the range itself are not counted.
    if (!refused)
        refused = TableStepsInColumn(item->table, column, range, true, &before);
    if (refused) {
        Fail(plan, refused);
        return nullptr;
    }
    if (step < 0) {
        Fail(plan, SCAN_ERR_STEP_INDEX);
        return nullptr;
    }
    CStepOutParams* record = RecordAt(plan, column, earlierItems + before + step);
    if (!record)
        return nullptr;
    CTaskResult* status = StatusOf(record);
    status->item[0] = item->number;
    status->range[0] = range;
    status->step[0] = step;
    status->scan2D[0] = item->scanning;
    return record;
}

// Finds the record where a step of this parameter meets a step of the other one in a 2D scanning.
// The position along this parameter runs over its items in the scanning: with 4 steps in an
// earlier item, step 1 of this item's first range is position 5.
CStepOutParams* ScanLB_FindStepOut2D(CScanParams* plan, int kind, int number, int range, int step,
                                     int otherRange, int otherStep, int otherTotal, int otherOffset,
                                     int scanning, int otherItem) {
    ScanLBItem* item = Item(plan, kind, number, scanning);
    if (!item || !BelowCountOk(plan, range, item->table.count))
        return nullptr;
    // Scanning 0 can name an existing item but stands for no 2D scanning, so it is refused
    // although the lookup succeeded.
    if (scanning < 1 || scanning > kScanMax2D) {
        Fail(plan, SCAN_ERR_UNKNOWN);
        return nullptr;
    }
    const int column = kScan2DBase + scanning;
    // An item can hold ranges in other columns, because ScanLB_SetScanning moves one range at a
    // time.
    if (item->table.ranges[range].SquareScanIndex != column) {
        Fail(plan, SCAN_ERR_RANGE_INDEX);
        return nullptr;
    }
    // This parameter's ranges in the scanning: every item of the kind in it, in list order.
    int64_t earlierItems = 0, before = 0, total = 0;
    int refused = StepsOfItemsBefore(plan, kind, scanning, column, item, &earlierItems);
    if (!refused)
        refused = TableStepsInColumn(item->table, column, range, true, &before);
    // A null `self` runs through the whole list and gives the number of positions along this
    // parameter. Items of 4 and 3 steps give 7, whichever of them is asked for.
    if (!refused)
        refused = StepsOfItemsBefore(plan, kind, scanning, column, nullptr, &total);
    if (refused) {
        Fail(plan, refused);
        return nullptr;
    }
    if (step < 0) {
        Fail(plan, SCAN_ERR_STEP_INDEX);
        return nullptr;
    }
    // Whether this parameter is the first of the column is passed to Record2D and also decides
    // which entry of the status arrays it fills.
    const bool first = IsFirstQuantity(plan, column, SCAN_GROUP_LB, kind);
    // otherOffset is widened before the addition, so its sum with otherStep cannot overflow an
    // int.
    CStepOutParams* record = Record2D(plan, column, first, earlierItems + before + step, total,
                                      static_cast<int64_t>(otherOffset) + otherStep, otherTotal);
    if (!record)
        return nullptr;
    CTaskResult* status = StatusOf(record);
    // `own` and `other` are 0 and 1 in one order or the other, so the two parameters never
    // overwrite each other's entries.
    const int own = first ? 0 : 1;
    const int other = 1 - own;
    status->item[own] = item->number;
    status->range[own] = range;
    status->step[own] = step;
    status->item[other] = otherItem;
    status->range[other] = otherRange;
    status->step[other] = otherStep;
    // Both parameters belong to the same scanning, so both entries receive it; ScanLB_FindStepOut
    // fills entry 0 alone.
    status->scan2D[0] = status->scan2D[1] = scanning;
    return record;
}
