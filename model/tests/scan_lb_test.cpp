// The border/layer scan functions: items, their ranges and units, the strict step rule and
// the step-record lookups over items.

#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "scan_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the ScanLB functions on small plans and checks their answers together with the plan's
// stored state and its errorCode. An item is found by its kind, number and scanning, and its
// ranges occupy fixed slots of a table inside the item. A range's column follows from the
// scanning: 22 + kind when scanning is 0, 50 + scanning otherwise. The lookup tests insert the
// ranges first, then call Scan_CreateStepOuts, and only then search the records, since the search
// works on the records that call lays out. Refused calls are expected to set an error code and
// leave the item as it was.
constexpr int kDepth = 8;
constexpr int kShift = 0;

// Returns -1 when the plan refuses the count, a value that no valid range gives, so a refusal
// cannot pass for a result. Number comes before scanning here, as in most item functions, while
// ScanLB_AddItem takes the scanning first.
int LBSteps(CScanParams& plan, int kind, int number, int scanning, int range) {
    int steps = -1;
    if (!ScanLB_GetRangeStepCount(&plan, kind, number, scanning, range, &steps, nullptr))
        return -1;
    return steps;
}

TEST(ScanLB, ItemsAreKeyedByNumberAndScanning) {
    CScanParams plan;
    EXPECT_EQ(ScanLB_AddItem(&plan, kDepth, 0, 3), 1); // the first item is always number 1
    int start = 0, end = 0;
    ASSERT_TRUE(ScanLB_GetItemHeader(&plan, kDepth, 1, 0, &start, &end, nullptr, nullptr, nullptr,
                                     nullptr, nullptr));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(ScanLB_AddItem(&plan, kDepth, 0, 3), 3);
    // Adding a key that exists returns its number and appends nothing, so the list still has two
    // items.
    EXPECT_EQ(ScanLB_AddItem(&plan, kDepth, 0, 3), 3);
    EXPECT_EQ(plan.lbItems[kDepth].size(), 2u);
    EXPECT_EQ(ScanLB_AddItem(&plan, kDepth, 2, 3), 3); // another scanning: another item
    EXPECT_EQ(plan.lbItems[kDepth].size(), 3u);

    // Removing the middle item leaves the first and the last linked.
    ASSERT_TRUE(ScanLB_RemoveItem(&plan, kDepth, 3, 0));
    int next = 0, scanning = 0;
    // The scanning argument works both ways: it goes in as part of the key (1, 0) and comes back
    // as the scanning of the item found. The next call therefore asks for (3, 2), which is the
    // last item and gives -1.
    ASSERT_TRUE(ScanLB_GetNextItem(&plan, kDepth, 1, &next, &scanning));
    EXPECT_EQ(next, 3);
    EXPECT_EQ(scanning, 2);
    EXPECT_FALSE(ScanLB_GetNextItem(&plan, kDepth, 3, &next, &scanning));
    EXPECT_EQ(next, -1);
    next = 99;
    scanning = 5;
    EXPECT_FALSE(ScanLB_GetNextItem(&plan, kDepth, 7, &next, &scanning)); // absent: untouched
    EXPECT_EQ(next, 99);
    EXPECT_EQ(scanning, 5);
    EXPECT_FALSE(ScanLB_RemoveItem(&plan, kDepth, 3, 0));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_NO_ITEM);
    // A missing item sets its code but has no message text, so callers must be ready for a null
    // pointer.
    EXPECT_EQ(Scan_GetErrorText(&plan), nullptr);

    bool found = false;
    scanning = 0;
    // A number of -1 stands for the first item, so with items 1 and 3 left the answer is 3. This
    // variant returns true even at the end of the list or for a bad kind; found is what tells
    // whether there was a next item.
    EXPECT_TRUE(ScanLB_GetNextItemEx(&plan, kDepth, -1, &next, &scanning, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(next, 3);
    EXPECT_TRUE(ScanLB_GetNextItemEx(&plan, kDepth, 3, &next, &scanning, &found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(ScanLB_GetNextItemEx(&plan, 16, -1, &next, &scanning, &found));
    EXPECT_FALSE(found);
    EXPECT_EQ(plan.errorCode, SCAN_ERR_KIND);

    int number = 0;
    ASSERT_TRUE(ScanLB_GetFirstItem(&plan, kDepth, &number, &scanning));
    EXPECT_EQ(number, 1);
    EXPECT_FALSE(ScanLB_GetFirstItem(&plan, 9, &number, &scanning));
    // An empty kind reports number -1 but scanning 0, unlike ScanLB_LocateItem, which reports -1
    // for both.
    EXPECT_EQ(number, -1);
    EXPECT_EQ(scanning, 0);
}

TEST(ScanLB, ItemsOfAScanningAreCountedInListOrder) {
    CScanParams plan;
    ScanLB_AddItem(&plan, kShift, 0, 1);
    ScanLB_AddItem(&plan, kShift, 2, 5);
    ScanLB_AddItem(&plan, kShift, 0, 7);
    ScanLB_AddItem(&plan, kShift, 2, 4);
    int number = 0;
    // The position counts from 1 and only over items of the given scanning, in the order they were
    // added. Scanning 2 holds 5 and then 4, so the second is 4, while the largest number is 5.
    ASSERT_TRUE(ScanLB_GetNthItem(&plan, kShift, 2, 2, &number));
    EXPECT_EQ(number, 4);
    EXPECT_FALSE(ScanLB_GetNthItem(&plan, kShift, 2, 3, &number));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_NO_ITEM);
    ASSERT_TRUE(ScanLB_GetMaxItemNumber(&plan, kShift, 2, &number));
    EXPECT_EQ(number, 5);
    ASSERT_TRUE(ScanLB_GetMaxItemNumber(&plan, kShift, 3, &number));
    // A scanning without items is no error for the maximum: the call succeeds with 0.
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(ScanLB_HasScanning(&plan, kShift, 2));
    EXPECT_FALSE(ScanLB_HasScanning(&plan, kShift, 3));

    // A damaged scanning number is taken back from the item's ranges.
    ASSERT_TRUE(ScanLB_AddRange(&plan, kShift, 5, 2, 1));
    // The range added above carries column 52, and 52 - 50 gives back scanning 2. The repaired
    // value is written into the item and not only returned.
    plan.lbItems[kShift][1]->scanning = 400;
    int outNumber = 0, scanning = 2;
    ASSERT_TRUE(ScanLB_LocateItem(&plan, kShift, 5, &outNumber, &scanning));
    EXPECT_EQ(outNumber, 5);
    EXPECT_EQ(plan.lbItems[kShift][1]->scanning, 2);
    scanning = 0;
    // Here too -1 asks for the first item. For a kind without items the call below still succeeds
    // and answers -1 for both outputs.
    ASSERT_TRUE(ScanLB_LocateItem(&plan, kShift, -1, &outNumber, &scanning));
    EXPECT_EQ(outNumber, 1);
    ASSERT_TRUE(ScanLB_LocateItem(&plan, 3, -1, &outNumber, &scanning));
    EXPECT_EQ(outNumber, -1);
    EXPECT_EQ(scanning, -1);
}

TEST(ScanLB, HeaderSettersAndTexts) {
    CScanParams plan;
    ASSERT_EQ(ScanLB_AddItem(&plan, kShift, 0, 1), 1);
    EXPECT_FALSE(ScanLB_SetItemStart(&plan, kShift, 1, 0, -1));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_MIN);
    // Layer numbers are read from the leading digits and the rest is ignored, so this becomes 12.
    // Range texts are stricter: an unknown unit word behind the number is refused below.
    ASSERT_TRUE(ScanLB_SetItemStartText(&plan, kShift, 1, 0, "12abc"));
    ASSERT_TRUE(ScanLB_SetItemEndText(&plan, kShift, 1, 0, "20"));
    ASSERT_TRUE(ScanLB_SetItemStepText(&plan, kShift, 1, 0, "2 layers"));
    char text[16];
    ASSERT_TRUE(ScanLB_GetItemStartText(&plan, kShift, 1, 0, text, sizeof text));
    EXPECT_STREQ(text, "12");
    ASSERT_TRUE(ScanLB_GetItemStepText(&plan, kShift, 1, 0, text, sizeof text));
    EXPECT_STREQ(text, "2");
    EXPECT_FALSE(ScanLB_SetItemL(&plan, kShift, 2, 0, 5));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_NO_ITEM);

    ASSERT_TRUE(ScanLB_AddRange(&plan, kShift, 1, 0, 1));
    EXPECT_FALSE(ScanLB_SetRangeEndText(&plan, kShift, 1, 0, 0, "0.3 xyz"));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_UNIT_TEXT);
    // A unit in the text switches the whole table to that unit, not just the edited value. The
    // untouched start is converted with it, from 200 nm to 0.2.
    ASSERT_TRUE(ScanLB_SetRangeEndText(&plan, kShift, 1, 0, 0, "0.3 mkm"));
    EXPECT_EQ(plan.lbItems[kShift][0]->table.unit, SCAN_UNIT_MKM);
    EXPECT_EQ(plan.lbItems[kShift][0]->table.ranges[0].start, 0.2); // 200 nm
    EXPECT_EQ(plan.lbItems[kShift][0]->table.ranges[0].end, 0.3);
    // The longest text expected here has 39 characters, so 40 bytes hold it with its terminator
    // and nothing to spare.
    char name[40];
    ASSERT_TRUE(ScanLB_GetKindName(&plan, 7, name, sizeof name));
    EXPECT_STREQ(name, "Imaginary part of magnetic permeability");
}

TEST(ScanLB, RangesOfAnItemStartAtTheKindsDefault) {
    CScanParams plan;
    ASSERT_EQ(ScanLB_AddItem(&plan, kDepth, 0, 1), 1);
    ASSERT_TRUE(ScanLB_AddRange(&plan, kDepth, 1, 0, 1));
    double start = 0, end = 0;
    int number = 0;
    bool used = false;
    ASSERT_TRUE(ScanLB_GetRange(&plan, kDepth, 1, 0, &start, &end, nullptr, nullptr, nullptr,
                                nullptr, nullptr, -1, &number, &used));
    EXPECT_EQ(start, 250);
    EXPECT_EQ(end, 250);
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(used);
    int column = 0;
    ASSERT_TRUE(ScanLB_GetRangeScanIndex(&plan, kDepth, 1, 0, 0, &column));
    EXPECT_EQ(column, 30); // 22 + 8
    int slot = -1;
    ASSERT_TRUE(ScanLB_GetFreeRangeSlot(&plan, kDepth, 1, 0, &slot));
    EXPECT_EQ(slot, 1);
    // Fills the remaining slots 1 to 99 with the range numbers 2 to 100.
    for (int i = 1; i < 100; ++i)
        ASSERT_TRUE(ScanLB_AddRange(&plan, kDepth, 1, 0, i + 1));
    ASSERT_TRUE(ScanLB_GetFreeRangeSlot(&plan, kDepth, 1, 0, &slot));
    // With a full table the call still succeeds and answers 0, so a result of 0 does not prove
    // that slot 0 is free. The refusal comes from ScanLB_AddRange.
    EXPECT_EQ(slot, 0);
    EXPECT_FALSE(ScanLB_AddRange(&plan, kDepth, 1, 0, 101));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_NO_FREE_RANGE);
}

TEST(ScanLB, StepsSurviveAUnitChange) {
    CScanParams plan;
    ScanLB_AddItem(&plan, kDepth, 0, 1);
    ASSERT_TRUE(ScanLB_InsertRange(&plan, kDepth, 1, 100, 300, 50, 100, 40, 0, 0, 30, 1));
    EXPECT_EQ(LBSteps(plan, kDepth, 1, 0, 0), 5);
    ASSERT_TRUE(ScanLB_SetUnit(&plan, kDepth, 1, 0, SCAN_UNIT_MKM));
    const ScanRange& r = plan.lbItems[kDepth][0]->table.ranges[0];
    // The converted values are compared exactly: conversion has to give the same double as the
    // written decimal, or the error would build up over repeated unit changes.
    EXPECT_EQ(r.start, 0.1);
    EXPECT_EQ(r.end, 0.3);
    EXPECT_EQ(r.step, 0.05);
    // Repeated addition of 0.05 need not land exactly on 0.3. The margin of 1e-5 steps beyond the
    // end keeps the fifth value in the count despite such rounding.
    EXPECT_EQ(LBSteps(plan, kDepth, 1, 0, 0), 5);
    EXPECT_EQ(plan.lbItems[kDepth][0]->L, 40); // the insertion sets the item's L
}

TEST(ScanLB, StrictStepCountsAgreeWithRepeatedAddition) {
    const double starts[] = {0, 0.1, 1, 250, -49.5, 1e-3};
    const double spans[] = {0, 0.3, 0.5, 1, 2.5, 10, 300};
    const double steps[] = {0.1, 0.25, 0.3, 0.5, 1, 3, 7, 0.01, 0.2, 0.05};
    int compared = 0;
    // The grid has 6 x 7 x 10 x 2 = 840 cases. For example, 0.1 added three times to 0 gives
    // slightly more than 0.3, yet it lies below 0.3 + 1e-6, so the range 0 to 0.3 by 0.1 has 4
    // steps.
    for (double start : starts)
        for (double span : spans)
            for (double step : steps)
                for (int direction : {1, -1}) {
                    const double end = start + direction * span;
                    const int expected = StrictStepsByAddition(start, end, step);
                    // Leaves out only span 300 with steps 0.01 and 0.05, 24 cases in all, because
                    // the comparison by addition grows with the step count.
                    if (expected > 5000)
                        continue;
                    CScanParams plan;
                    ScanLB_AddItem(&plan, kDepth, 0, 1);
                    plan.lbItems[kDepth][0]->table.ranges[0] = ScanRange{};
                    // The slot is filled directly and not through ScanLB_InsertRange, so the step
                    // reaches the count exactly as given, positive even when the range falls. The
                    // used mark and the table's count must then be set by hand.
                    ScanRange& r = plan.lbItems[kDepth][0]->table.ranges[0];
                    r.used = true;
                    r.start = start;
                    r.end = end;
                    r.step = step; // the border/layer count keeps the stored sign
                    plan.lbItems[kDepth][0]->table.count = 1;
                    EXPECT_EQ(LBSteps(plan, kDepth, 1, 0, 0), expected)
                        << start << " .. " << end << " by " << step;
                    EXPECT_EQ(r.step, step);
                    ++compared;
                }
    // Makes sure the skip above has not emptied the test; 816 cases are expected to get this far.
    EXPECT_GT(compared, 700);

    CScanParams plan;
    ScanLB_AddItem(&plan, kDepth, 0, 1);
    // A span of 1 at this step would need about 1e300 steps, far beyond an int, so the insertion
    // is refused with the step's code.
    EXPECT_FALSE(ScanLB_InsertRange(&plan, kDepth, 1, 0, 1, 1e-300, 100, 50, 0, 0, 30, 1));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_STEP);
}

TEST(ScanLB, OneDimensionalLookupWithinAndAcrossItems) {
    CScanParams plan;
    const int column = 22 + kDepth;
    ScanLB_AddItem(&plan, kDepth, 0, 1);
    ScanLB_InsertRange(&plan, kDepth, 1, 100, 300, 50, 100, 50, 0, 0, column, 1); // 5 steps
    ScanLB_InsertRange(&plan, kDepth, 1, 400, 500, 50, 100, 50, 0, 0, column, 2); // 3 steps
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    ASSERT_EQ(plan.stepCounts[column], 8);
    CStepOutParams* record = ScanLB_FindStepOut(&plan, kDepth, 1, 1, 2, column);
    // Range 1 begins behind the five records of range 0, so its step 2 is record 5 + 2 = 7. Ranges
    // and steps count from 0, items by their own number.
    EXPECT_EQ(IndexOf(plan, column, record), 7);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->status.item[0], 1);
    EXPECT_EQ(record->status.range[0], 1);
    EXPECT_EQ(record->status.step[0], 2);
    EXPECT_EQ(record->status.scan2D[0], 0);

    // A second item of the column has records of its own behind the first item's.
    ScanLB_AddItem(&plan, kDepth, 0, 4);
    ScanLB_InsertRange(&plan, kDepth, 4, 10, 20, 10, 100, 50, 0, 0, column, 1); // 2 steps
    // The records have to be laid out again after the plan has grown. Item 4 comes second in the
    // list, so its step 1 is record 8 + 1 = 9.
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    ASSERT_EQ(plan.stepCounts[column], 10);
    EXPECT_EQ(IndexOf(plan, column, ScanLB_FindStepOut(&plan, kDepth, 4, 0, 1, column)), 9);
    EXPECT_EQ(IndexOf(plan, column, ScanLB_FindStepOut(&plan, kDepth, 1, 0, 0, column)), 0);
    // The range has steps 0 and 1 only. A step too far and a missing item are told apart by their
    // codes.
    EXPECT_EQ(ScanLB_FindStepOut(&plan, kDepth, 4, 0, 2, column), nullptr);
    EXPECT_EQ(plan.errorCode, SCAN_ERR_STEP_INDEX);
    EXPECT_EQ(ScanLB_FindStepOut(&plan, kDepth, 5, 0, 0, column), nullptr);
    EXPECT_EQ(plan.errorCode, SCAN_ERR_NO_ITEM);
}

// Two depth items in scanning 1 as its first parameter (3 and 2 steps) against a second
// parameter of 4 steps: the second item's step 1 with the other's step 2 is (3 + 1) x 4 + 2.
TEST(ScanLB, TwoDimensionalLookupCountsEveryItemOfTheScanning) {
    CScanParams plan;
    const int scanning = 1, column = 51;
    ScanLB_AddItem(&plan, kDepth, scanning, 1);
    ScanLB_AddItem(&plan, kDepth, scanning, 2);
    ASSERT_TRUE(ScanLB_InsertRange(&plan, kDepth, 1, 100, 120, 10, 100, 50, 0, 0, column, 1));
    ASSERT_TRUE(ScanLB_InsertRange(&plan, kDepth, 2, 200, 210, 10, 100, 50, 0, 0, column, 1));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 2, 10, 40, 10, 100, 50, 0, 0, column, 1));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    ASSERT_EQ(plan.stepCounts[column], 20); // (3 + 2) x 4
    // Names the depth as the first parameter, the one that varies slowest in the column. Without
    // it the lookup could not tell which of the two step numbers to multiply.
    StampFirstQuantity(plan, column, SCAN_GROUP_LB, kDepth);

    CStepOutParams* a = ScanLB_FindStepOut2D(&plan, kDepth, 2, 0, 1, 0, 2, 4, 0, scanning, -1);
    EXPECT_EQ(IndexOf(plan, column, a), 18);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->status.item[0], 2);
    EXPECT_EQ(a->status.scan2D[0], scanning);
    EXPECT_EQ(a->status.scan2D[1], scanning);
    // From the polar angle's side: the depth's step 4 of 5, counted over both items.
    CStepOutParams* b = ScanReal_FindStepOut2D(&plan, 2, 0, 2, 0, 1, 5, 3, scanning, 2);
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->status.item[0], 2);
}

TEST(ScanLB, MovingAnItemOntoAnExistingKeyIsRefused) {
    CScanParams plan;
    ScanLB_AddItem(&plan, kDepth, 0, 1);
    ScanLB_AddItem(&plan, kDepth, 0, 2);
    ScanLB_AddItem(&plan, kDepth, 3, 2);
    ASSERT_TRUE(ScanLB_AddRange(&plan, kDepth, 2, 0, 1));
    EXPECT_TRUE(ScanLB_SetScanning(&plan, kDepth, 2, 0, -1, 3)); // no range: nothing
    EXPECT_FALSE(ScanLB_SetScanning(&plan, kDepth, 2, 0, 0, 3));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_ITEM_EXISTS);
    // The clash with item 2 of scanning 3 is found before anything changes, so the item keeps its
    // old scanning.
    EXPECT_EQ(plan.lbItems[kDepth][1]->scanning, 0);
    ASSERT_TRUE(ScanLB_SetScanning(&plan, kDepth, 2, 0, 0, 4));
    EXPECT_EQ(plan.lbItems[kDepth][1]->scanning, 4);
    // A move also rewrites the column of the ranges: 50 + 4 = 54 here, and back to 22 + 8 = 30
    // when the scanning returns to 0.
    EXPECT_EQ(plan.lbItems[kDepth][1]->table.ranges[0].SquareScanIndex, 54);
    ASSERT_TRUE(ScanLB_SetScanning(&plan, kDepth, 2, 4, 0, 0));
    EXPECT_EQ(plan.lbItems[kDepth][1]->table.ranges[0].SquareScanIndex, 30);
    EXPECT_FALSE(ScanLB_SetScanning(&plan, kDepth, 2, 0, 1, 5));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_RANGE_INDEX);
}

// Removing a range leaves its slot free and the others where they are: an item whose first
// range went holds its ranges in slots 1 and 2 with a count of 2, and both must move.
TEST(ScanLB, EveryUsedSlotMovesWithItsItem) {
    CScanParams plan;
    ScanLB_AddItem(&plan, kDepth, 2, 1);
    for (int r = 0; r < 3; ++r)
        ASSERT_TRUE(ScanLB_AddRange(&plan, kDepth, 1, 2, r + 1));
    ASSERT_TRUE(ScanLB_RemoveRange(&plan, kDepth, 1, 2, 0));
    ASSERT_TRUE(ScanLB_SetScanning(&plan, kDepth, 1, 2, 1, 3));
    // The first call has already put the item under scanning 3, so it must be looked up there.
    // Moving it to the scanning it already has must not count as a clash with itself.
    ASSERT_TRUE(ScanLB_SetScanning(&plan, kDepth, 1, 3, 2, 3)) << plan.errorCode;
    // This is a reference into the list, so the later checks see the item's current state after
    // each refused call.
    const ScanLBItem& item = *plan.lbItems[kDepth][0];
    EXPECT_EQ(item.scanning, 3);
    EXPECT_EQ(item.table.ranges[1].SquareScanIndex, 53);
    EXPECT_EQ(item.table.ranges[2].SquareScanIndex, 53);
    // The free slot is no range.
    EXPECT_FALSE(ScanLB_SetScanning(&plan, kDepth, 1, 3, 0, 4));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_RANGE_INDEX);
    EXPECT_EQ(item.scanning, 3);
    // kScanRanges is one past the last slot and must be refused before it is used as an index.
    EXPECT_FALSE(ScanLB_SetScanning(&plan, kDepth, 1, 3, kScanRanges, 4));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_RANGE_INDEX);
}

// A layer group or border renamed in place: the key (number, scanning) changes and nothing
// else, so the item keeps its place in the list, its scanning, interval and every range.
TEST(ScanLB, ANewItemNumberKeepsEverythingElse) {
    CScanParams plan;
    ScanLB_AddItem(&plan, kShift, 0, 1);
    ScanLB_AddItem(&plan, kShift, 0, 2);
    ScanLB_AddItem(&plan, kShift, 3, 2);
    ASSERT_TRUE(ScanLB_SetItemStart(&plan, kShift, 2, 0, 4));
    ASSERT_TRUE(ScanLB_SetItemEnd(&plan, kShift, 2, 0, 9));
    ASSERT_TRUE(ScanLB_SetItemNOwn(&plan, kShift, 2, 0, true));
    ASSERT_TRUE(ScanLB_SetUnit(&plan, kShift, 2, 0, SCAN_UNIT_MKM));
    for (int r = 0; r < 3; ++r)
        ASSERT_TRUE(ScanLB_AddRange(&plan, kShift, 2, 0, r + 1));
    ASSERT_TRUE(ScanLB_RemoveRange(&plan, kShift, 2, 0, 1));
    ASSERT_TRUE(ScanLB_SetRangeStartText(&plan, kShift, 2, 0, 2, "0.25"));
    ASSERT_TRUE(ScanLB_SetRangeNOwn(&plan, kShift, 2, 0, 2, true));
    ASSERT_TRUE(ScanLB_SetRangeNText(&plan, kShift, 2, 0, 2, "321"));
    // A copy by value, so the comparisons below measure the live item against its state before any
    // renaming.
    const ScanLBItem before = *plan.lbItems[kShift][1];

    // The number another item of the same scanning holds is refused; the same number in
    // another scanning is free.
    EXPECT_FALSE(ScanLB_SetItemNumber(&plan, kShift, 2, 0, 1));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_ITEM_EXISTS);
    EXPECT_FALSE(ScanLB_SetItemNumber(&plan, kShift, 7, 0, 8));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_NO_ITEM);
    EXPECT_FALSE(ScanLB_SetItemNumber(&plan, kShift, 2, 1, 8)) << "no item 2 in scanning 1";
    EXPECT_EQ(plan.errorCode, SCAN_ERR_NO_ITEM);
    // Renaming to its own number succeeds and changes nothing. The comparison that follows also
    // shows that the three refused calls left the item alone.
    EXPECT_TRUE(ScanLB_SetItemNumber(&plan, kShift, 2, 0, 2));
    EXPECT_EQ(*plan.lbItems[kShift][1], before);

    // Zero is accepted as a new number here, although ScanLB_AddItemWithNumber refuses to add an
    // item under 0.
    ASSERT_TRUE(ScanLB_SetItemNumber(&plan, kShift, 2, 0, 0)) << plan.errorCode;
    ScanLBItem expected = before;
    expected.number = 0;
    EXPECT_EQ(*plan.lbItems[kShift][1], expected);
    EXPECT_EQ(plan.lbItems[kShift][2]->number, 2) << "the other scanning's item 2 stays";
    int start = 0, end = 0;
    ASSERT_TRUE(ScanLB_GetItemHeader(&plan, kShift, 0, 0, &start, &end, nullptr, nullptr, nullptr,
                                     nullptr, nullptr));
    // The layer interval does not follow the number: it stays at 4 to 9 after the rename, so the
    // two must not be taken for the same value.
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 9);
    int second = 0;
    ASSERT_TRUE(ScanLB_GetNthItem(&plan, kShift, 0, 2, &second));
    EXPECT_EQ(second, 0) << "its place in the list";
    EXPECT_FALSE(ScanLB_SetItemNumber(&plan, 16, 0, 0, 1));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_KIND);
}

} // namespace
