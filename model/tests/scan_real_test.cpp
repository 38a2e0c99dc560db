// The real and integer scan functions: adding, inserting and removing ranges, step counts,
// unit changes, text forms and the step-record lookups of one- and two-dimensional scannings.

#include "model/scan_int.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "scan_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

namespace {

// For the real kinds the kind number is also the column of their one-dimensional scanning, which
// is why this constant appears below both as a kind and as a column.
constexpr int kWavelength = 1;
constexpr int kPolarAngle = 2;

// Gives -1 when the count is refused. A valid range has at least one step, so -1 cannot be
// mistaken for a count.
int RealSteps(CScanParams& plan, int kind, int range) {
    int steps = -1, column = -1;
    if (!ScanReal_GetRangeStepCount(&plan, kind, range, &steps, &column))
        return -1;
    return steps;
}

// Returns a marker that no number prints as, so a refused call shows up as a mismatch in the
// comparing test.
std::string StartText(CScanParams& plan, int kind, int range, bool shortForm) {
    char text[64] = {};
    if (!ScanReal_GetRangeStartText(&plan, kind, range, text, sizeof text, shortForm))
        return "(failed)";
    return text;
}

TEST(ScanReal, AddedRangesContinueWhereThePreviousEnded) {
    CScanParams plan;
    plan.defaultN = 120;
    plan.defaultL = 30;
    ASSERT_TRUE(ScanReal_AddRange(&plan, kWavelength, 0));
    // The outputs start with values that differ from the expected ones, so a field the getter
    // forgot to write would be noticed.
    double start = 0, end = 0, step = -1;
    int N = 0, L = 0, column = -1, number = 0;
    bool nOwn = true, lOwn = true;
    ASSERT_TRUE(ScanReal_GetRange(&plan, kWavelength, 0, &start, &end, &step, &N, &L, &nOwn, &lOwn,
                                  &column, &number));
    // A new range is a single value: start and end are both the kind's default and the step is 0.
    // Passing 0 as the scanning puts it into the kind's own column.
    EXPECT_EQ(start, 800);
    EXPECT_EQ(end, 800);
    EXPECT_EQ(step, 0);
    EXPECT_EQ(N, 120);
    EXPECT_EQ(L, 30);
    EXPECT_FALSE(nOwn);
    EXPECT_FALSE(lOwn);
    EXPECT_EQ(column, kWavelength);
    EXPECT_EQ(number, 1);

    // Moves the end away from the start, so that the next range can show which of the two it
    // continues from.
    ASSERT_TRUE(ScanReal_SetRangeEndText(&plan, kWavelength, 0, "900"));
    ASSERT_TRUE(ScanReal_SetRangeLOwn(&plan, kWavelength, 0, true));
    ASSERT_TRUE(ScanReal_AddRange(&plan, kWavelength, 3));
    ASSERT_TRUE(ScanReal_GetRange(&plan, kWavelength, 1, &start, &end, &step, &N, &L, &nOwn, &lOwn,
                                  &column, &number));
    EXPECT_EQ(start, 900);
    EXPECT_EQ(end, 900);
    EXPECT_TRUE(lOwn); // copied from the slot before
    // Scanning 3 is stored as column 50 + 3.
    EXPECT_EQ(column, 53);
    EXPECT_EQ(number, 2);

    // The first range of a table shown in another unit starts at the default in that unit.
    ASSERT_TRUE(ScanReal_SetUnit(&plan, 8, SCAN_UNIT_NM)); // Period, default 1 mkm
    ASSERT_TRUE(ScanReal_AddRange(&plan, 8, 0));
    EXPECT_EQ(plan.realTables[8].ranges[0].start, 1000);
}

TEST(ScanReal, SlotsAreKeptAcrossRemovalsAndTheTableFillsUp) {
    CScanParams plan;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ScanReal_AddRange(&plan, kWavelength, 0));
    // Removal only marks the slot as unused. Ranges behind it are not moved up, so slot numbers
    // held elsewhere stay valid, but the used slots may have gaps.
    ASSERT_TRUE(ScanReal_RemoveRange(&plan, kWavelength, 1));
    EXPECT_TRUE(plan.realTables[1].ranges[0].used);
    EXPECT_FALSE(plan.realTables[1].ranges[1].used);
    EXPECT_TRUE(plan.realTables[1].ranges[2].used);
    EXPECT_EQ(plan.realTables[1].count, 2);
    // Removing an unused slot again cannot push the count below the used slots.
    EXPECT_FALSE(ScanReal_RemoveRange(&plan, kWavelength, 1));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_RANGE_INDEX);
    EXPECT_EQ(plan.realTables[1].count, 2);
    // Slots run from 0 to 99, so 100 lies just outside the table.
    EXPECT_FALSE(ScanReal_RemoveRange(&plan, kWavelength, 100));
    int slot = -1;
    ASSERT_TRUE(ScanReal_GetFreeRangeSlot(&plan, kWavelength, &slot));
    // The lowest free slot is offered first, so the gap is filled before slot 3 is touched.
    EXPECT_EQ(slot, 1);

    // Two used slots plus 98 new ranges fill the table to its 100 slots.
    for (int i = 0; i < 98; ++i)
        ASSERT_TRUE(ScanReal_AddRange(&plan, kWavelength, 0));
    // On a full table the lookup still succeeds and gives 100, one past the last slot. A caller
    // has to compare the result with the table size before using it as an index.
    ASSERT_TRUE(ScanReal_GetFreeRangeSlot(&plan, kWavelength, &slot));
    EXPECT_EQ(slot, 100);
    EXPECT_FALSE(ScanReal_AddRange(&plan, kWavelength, 0));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_NO_FREE_RANGE);
    EXPECT_FALSE(ScanReal_InsertRange(&plan, kWavelength, 1, 2, 1, 100, 50, 0, 0, 1, 1));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_NO_FREE_RANGE);
    // This call is refused on a full table too, with the same code as adding and inserting.
    EXPECT_FALSE(ScanReal_SetRangeNumber(&plan, kWavelength, 0, 5, 7));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_NO_FREE_RANGE);

    // The integer tables have the same 100 slots and the same way of reporting that none is free.
    CScanParams ints;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(ScanInt_AddRange(&ints, 3, 0));
    ASSERT_TRUE(ScanInt_GetFreeRangeSlot(&ints, 3, &slot));
    EXPECT_EQ(slot, 100);
    EXPECT_FALSE(ScanInt_AddRange(&ints, 3, 0));
    EXPECT_EQ(ints.errorCode, SCAN_ERR_NO_FREE_RANGE);
}

TEST(ScanReal, StepCountsOfRisingFallingUnevenAndSingleValueRanges) {
    CScanParams plan;
    ScanReal_InsertRange(&plan, kWavelength, 500, 600, 25, 100, 50, 0, 0, 1, 1);
    // The step is passed as a magnitude. Insertion gives it the sign of the direction, so 600 down
    // to 500 by 25 is stored with -25.
    ScanReal_InsertRange(&plan, kWavelength, 600, 500, 25, 100, 50, 0, 0, 1, 2);
    ScanReal_InsertRange(&plan, kWavelength, 500, 510, 3, 100, 50, 0, 0, 1, 3);
    // Equal start and end make one step, even with a step of 0, so the count must not divide by
    // the step here.
    ScanReal_InsertRange(&plan, kWavelength, 700, 700, 0, 100, 50, 0, 0, 1, 4);
    EXPECT_EQ(RealSteps(plan, kWavelength, 0), 5);
    EXPECT_EQ(plan.realTables[1].ranges[1].step, -25);
    EXPECT_EQ(RealSteps(plan, kWavelength, 1), 5);
    EXPECT_EQ(RealSteps(plan, kWavelength, 2), 4); // 500, 503, 506, 509
    EXPECT_EQ(RealSteps(plan, kWavelength, 3), 1);
    // A step whose sign disagrees with the direction is corrected by the count.
    plan.realTables[1].ranges[0].step = -25;
    EXPECT_EQ(RealSteps(plan, kWavelength, 0), 5);
    // Asking for the count changes the plan: the corrected sign is stored in the range, not just
    // used for the calculation.
    EXPECT_EQ(plan.realTables[1].ranges[0].step, 25);
    int steps = 0;
    // Slot 4 was never filled, so it is refused like an index outside the table. The column output
    // may be null.
    EXPECT_FALSE(ScanReal_GetRangeStepCount(&plan, kWavelength, 4, &steps, nullptr));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_RANGE_INDEX);
}

TEST(ScanReal, StepCountsAgreeWithRepeatedAdditionOnOrdinaryRanges) {
    // Values such as 0.1 or 632.8 have no exact binary form, so the last step may fall just short
    // of the end or just beyond it. The count has to settle these cases the same way as the
    // stepwise addition does.
    const double starts[] = {0, 0.1, 1, 380, 632.8, -5, 1e-3, -89.9999};
    const double spans[] = {0, 0.3, 0.5, 1, 2.5, 10, 300};
    const double steps[] = {0.1, 0.25, 0.3, 0.5, 1, 3, 7, 0.01, 0.2, 0.05};
    int compared = 0;
    for (double start : starts)
        for (double span : spans)
            for (double step : steps)
                for (int direction : {1, -1}) {
                    // For the falling direction the end lies below the start while the step stays
                    // positive. Insertion supplies the sign.
                    const double end = start + direction * span;
                    const int expected = StepsByAddition(start, end, step);
                    // Leaves out the very long ranges, for example a span of 300 by 0.01 with
                    // about 30,000 steps.
                    if (expected > 5000)
                        continue;
                    // A fresh plan per case keeps the range under test in slot 0.
                    CScanParams plan;
                    ASSERT_TRUE(ScanReal_InsertRange(&plan, kWavelength, start, end, step, 100, 50,
                                                     0, 0, 1, 1));
                    EXPECT_EQ(RealSteps(plan, kWavelength, 0), expected)
                        << start << " .. " << end << " by " << step;
                    ++compared;
                }
    // Guards against a loop that skips nearly everything and passes without testing. There are 8 x
    // 7 x 10 x 2 = 1120 combinations, and only the span of 300 with steps 0.01 and 0.05 is
    // skipped, which leaves 1088.
    EXPECT_GT(compared, 1000);
}

TEST(ScanReal, RangesWithTooManyStepsAreRefusedAtOnce) {
    // The clock is read again at the end. Refusals have to come from a calculation, since stepping
    // through such a range one value at a time would not finish in five seconds.
    const auto began = std::chrono::steady_clock::now();
    CScanParams plan;
    // 1e-300 over [0, 1] would be 1e300 steps; 1e-12 from 1e6 lies below the resolution of
    // the start, so adding it would never move.
    EXPECT_FALSE(ScanReal_InsertRange(&plan, kWavelength, 0, 1, 1e-300, 100, 50, 0, 0, 1, 1));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_STEP);
    EXPECT_FALSE(ScanReal_InsertRange(&plan, kWavelength, 1e6, 2e6, 1e-12, 100, 50, 0, 0, 1, 1));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_STEP);
    // A refused insertion takes no slot.
    EXPECT_EQ(plan.realTables[1].count, 0);
    // Exactly the cap is allowed, one more step is not.
    EXPECT_TRUE(ScanReal_InsertRange(&plan, kWavelength, 1, kScanMaxSteps, 1, 100, 50, 0, 0, 1, 1));
    // Counting from 1 to the cap by 1 gives exactly the cap. Starting at 0 instead, as in the next
    // call, adds one step and is refused.
    EXPECT_EQ(RealSteps(plan, kWavelength, 0), kScanMaxSteps);
    EXPECT_FALSE(
        ScanReal_InsertRange(&plan, kWavelength, 0, kScanMaxSteps, 1, 100, 50, 0, 0, 1, 2));

    // The same range built through the editor's texts is refused by its count.
    ASSERT_TRUE(ScanReal_AddRange(&plan, kPolarAngle, 0));
    ASSERT_TRUE(ScanReal_SetRangeStartText(&plan, kPolarAngle, 0, "0"));
    ASSERT_TRUE(ScanReal_SetRangeEndText(&plan, kPolarAngle, 0, "1"));
    ASSERT_TRUE(ScanReal_SetRangeStepText(&plan, kPolarAngle, 0, "1e-300"));
    EXPECT_EQ(RealSteps(plan, kPolarAngle, 0), -1);
    EXPECT_EQ(plan.errorCode, SCAN_ERR_STEP);
    // Creating the records counts the steps first, so the refusal of one range stops the whole
    // creation and its code is passed on.
    EXPECT_FALSE(Scan_CreateStepOuts(&plan));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_STEP);

    // Values that are not numbers never enter the plan.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(ScanReal_InsertRange(&plan, 3, nan, 1, 0.1, 100, 50, 0, 0, 3, 1));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_VALUES);
    EXPECT_FALSE(ScanReal_InsertRange(&plan, 3, 0, inf, 0.1, 100, 50, 0, 0, 3, 1));
    // The text is read as a number but is not finite, so the error is about the value and not
    // about the text.
    EXPECT_FALSE(ScanReal_SetRangeEndText(&plan, kPolarAngle, 0, "inf"));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_VALUES);
    EXPECT_FALSE(ScanReal_CheckValue(&plan, kPolarAngle, nan));
    // The end still has the 1 set earlier, so the refused text did not overwrite it.
    EXPECT_EQ(plan.realTables[2].ranges[0].end, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
}

TEST(ScanReal, UnitChangesConvertToSixSignificantDigits) {
    CScanParams plan;
    ASSERT_TRUE(
        ScanReal_InsertRange(&plan, kWavelength, 632.8, 1234.56789, 10, 100, 50, 0, 0, 1, 1));
    // Changing the unit rewrites the stored numbers. 1234.56789 nm becomes 1.23456789 mkm and is
    // kept as 1.23457, so changing back would give 1234.57 and not the original value.
    ASSERT_TRUE(ScanReal_SetUnit(&plan, kWavelength, SCAN_UNIT_MKM));
    // A reference and not a copy, so the later checks see the table as the following calls leave
    // it.
    const ScanRealTable& t = plan.realTables[1];
    EXPECT_EQ(t.ranges[0].start, 0.6328);
    EXPECT_EQ(t.ranges[0].end, 1.23457);
    EXPECT_EQ(t.ranges[0].step, 0.01);
    EXPECT_EQ(t.unit, SCAN_UNIT_MKM);
    EXPECT_EQ(t.factor, 1000); // mkm back to the kind's nm
    EXPECT_EQ(t.decimalsShift, 3);
    EXPECT_EQ(StartText(plan, kWavelength, 0, false), "0.6328000"); // 4 + 3 decimals
    // The short form drops the trailing zeros of the full one.
    EXPECT_EQ(StartText(plan, kWavelength, 0, true), "0.6328");
    char name[16];
    ASSERT_TRUE(ScanReal_GetUnitName(&plan, kWavelength, name, sizeof name));
    EXPECT_STREQ(name, "mkm");

    double start = 0, end = 0;
    // This getter converts only what it hands out; the table stays in mkm. 0.6328 mkm is 6328 A.
    ASSERT_TRUE(ScanReal_GetRangeInUnit(&plan, kWavelength, 0, SCAN_UNIT_A, &start, &end, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(start, 6328);
    // An angle unit cannot express a length, and the getter reports the mismatch with a code of
    // its own.
    EXPECT_FALSE(ScanReal_GetRangeInUnit(&plan, kWavelength, 0, SCAN_UNIT_DEG, &start, &end,
                                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_UNIT_GROUPS);

    // Refusals leave the table as it was.
    plan.errorCode = 0;
    // Setting a unit of another group fails without touching the error code, unlike the getter
    // above, so the caller must look at the return value.
    EXPECT_FALSE(ScanReal_SetUnit(&plan, kWavelength, SCAN_UNIT_DEG)); // another group
    EXPECT_EQ(plan.errorCode, 0);
    EXPECT_FALSE(ScanReal_SetUnit(&plan, kWavelength, 40));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_UNIT);
    plan.period = 0; // "1/period" of a zero period has no finite values
    EXPECT_FALSE(ScanReal_SetUnit(&plan, kWavelength, SCAN_UNIT_PER_PERIOD));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_VALUES);
    // The impossible conversion has to be noticed before the first number is replaced, or the
    // table would be left half in one unit and half in another.
    EXPECT_EQ(t.ranges[0].start, 0.6328);
    EXPECT_EQ(t.unit, SCAN_UNIT_MKM);
    EXPECT_TRUE(ScanReal_SetUnit(&plan, kWavelength, SCAN_UNIT_MKM)); // same unit: no change
}

TEST(ScanReal, UnitChangeReachesRangesBehindAGap) {
    CScanParams plan;
    for (double start : {100.0, 200.0, 300.0})
        ScanReal_InsertRange(&plan, kWavelength, start, start, 0, 100, 50, 0, 0, 1, 1);
    // Leaves slots 0 and 2 in use with a count of 2. A conversion that stopped at the count would
    // leave 300 in a table that says mkm.
    ASSERT_TRUE(ScanReal_RemoveRange(&plan, kWavelength, 1));
    ASSERT_TRUE(ScanReal_SetUnit(&plan, kWavelength, SCAN_UNIT_MKM));
    EXPECT_EQ(plan.realTables[1].ranges[2].start, 0.3);
}

TEST(ScanReal, TextsCarryUnitsAndRefuseAnythingElse) {
    CScanParams plan;
    ASSERT_TRUE(ScanReal_InsertRange(&plan, kWavelength, 600, 700, 10, 100, 50, 0, 0, 1, 1));
    ASSERT_TRUE(ScanReal_SetUnit(&plan, kWavelength, SCAN_UNIT_MKM));
    // A unit in the text switches the whole table, not just the edited value. The start, held as
    // 0.6 mkm, becomes 600 again, and the end is stored as 633 in nm.
    ASSERT_TRUE(ScanReal_SetRangeEndText(&plan, kWavelength, 0, "633 nm "));
    EXPECT_EQ(plan.realTables[1].unit, SCAN_UNIT_NM);
    EXPECT_EQ(plan.realTables[1].ranges[0].start, 600);
    EXPECT_EQ(plan.realTables[1].ranges[0].end, 633);

    // The unit is checked before the number is stored, so an unknown one leaves the end at 633.
    EXPECT_FALSE(ScanReal_SetRangeEndText(&plan, kWavelength, 0, "633 km"));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_UNIT_TEXT);
    EXPECT_EQ(plan.realTables[1].ranges[0].end, 633);
    EXPECT_FALSE(ScanReal_SetRangeStartText(&plan, kWavelength, 0, nullptr));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_NULL);
    // Blanks and tabs around the number are skipped. Without a unit in the text, the number counts
    // in the table's current unit, here nm.
    ASSERT_TRUE(ScanReal_SetRangeStartText(&plan, kWavelength, 0, "\t610.5\t"));
    EXPECT_EQ(plan.realTables[1].ranges[0].start, 610.5);

    // The step takes the direction from start to end and prints as its magnitude.
    ASSERT_TRUE(ScanReal_SetRangeStartText(&plan, kWavelength, 0, "700"));
    ASSERT_TRUE(ScanReal_SetRangeStepText(&plan, kWavelength, 0, "5"));
    EXPECT_EQ(plan.realTables[1].ranges[0].step, -5);
    char text[32];
    ASSERT_TRUE(ScanReal_GetRangeStepText(&plan, kWavelength, 0, text, sizeof text, false));
    EXPECT_STREQ(text, "5.0000");
    // "5.0000" needs seven characters with its terminator. A buffer that is too small is an error
    // and not a reason to cut the text short.
    EXPECT_FALSE(ScanReal_GetRangeStepText(&plan, kWavelength, 0, text, 3, false));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_OUTPUT);
    EXPECT_FALSE(ScanReal_GetRangeStepText(&plan, kWavelength, 0, nullptr, 3, false));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_NULL);

    ASSERT_TRUE(ScanReal_SetRangeNText(&plan, kWavelength, 0, "250 \t"));
    EXPECT_EQ(plan.realTables[1].ranges[0].N, 250);
    // Trailing blanks are accepted after a whole number, but other characters make the text
    // invalid.
    EXPECT_FALSE(ScanReal_SetRangeLText(&plan, kWavelength, 0, "25x"));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_UNIT_TEXT);
    ASSERT_TRUE(ScanReal_SetRangeNOwn(&plan, kWavelength, 0, true));
    ASSERT_TRUE(ScanReal_GetRangeNText(&plan, kWavelength, 0, text, sizeof text));
    EXPECT_STREQ(text, "250");

    plan.errorCode = 0;
    // The check only answers whether the text would do. The range keeps its column, as the last
    // line of this block shows.
    EXPECT_TRUE(ScanReal_CheckRangeScanIndexText(&plan, kWavelength, 0, "51 "));
    // A well-formed number outside the columns is a plain "no" without an error code, while text
    // that is not a number sets one.
    EXPECT_FALSE(ScanReal_CheckRangeScanIndexText(&plan, kWavelength, 0, "100"));
    EXPECT_EQ(plan.errorCode, 0);
    EXPECT_FALSE(ScanReal_CheckRangeScanIndexText(&plan, kWavelength, 0, "5a"));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_UNIT_TEXT);
    EXPECT_EQ(plan.realTables[1].ranges[0].SquareScanIndex, 1);

    ASSERT_TRUE(ScanReal_GetKindName(&plan, 11, text, sizeof text));
    EXPECT_STREQ(text, "Incedent beam width");
    EXPECT_FALSE(ScanReal_GetKindName(&plan, 15, text, sizeof text));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_KIND);
}

TEST(ScanReal, ScanningMovesRangesBetweenColumns) {
    CScanParams plan;
    ScanReal_AddRange(&plan, kWavelength, 0);
    ScanReal_AddRange(&plan, 0, 0);
    ScanReal_InsertRange(&plan, 3, 1, 1, 0, 100, 50, 0, 0, 0, 0); // a single-point column 0
    // Scanning 4 moves the range to column 50 + 4. Scanning 0 takes it back to the column of its
    // kind.
    ASSERT_TRUE(ScanReal_SetRangeScanning(&plan, kWavelength, 0, 4));
    EXPECT_EQ(plan.realTables[1].ranges[0].SquareScanIndex, 54);
    ASSERT_TRUE(ScanReal_SetRangeScanning(&plan, kWavelength, 0, 0));
    EXPECT_EQ(plan.realTables[1].ranges[0].SquareScanIndex, kWavelength);
    ASSERT_TRUE(ScanReal_SetRangeScanning(&plan, 0, 0, 2)); // kind 0's own column is 0
    EXPECT_EQ(plan.realTables[0].ranges[0].SquareScanIndex, 52);
    // A range that sits in column 0 as a single point stays there. The call still reports success,
    // so the caller cannot tell from the result that nothing moved.
    ASSERT_TRUE(ScanReal_SetRangeScanning(&plan, 3, 0, 2));
    EXPECT_EQ(plan.realTables[3].ranges[0].SquareScanIndex, 0);
    // Scanning 50 would mean column 100, one past the last column.
    EXPECT_FALSE(ScanReal_SetRangeScanning(&plan, kWavelength, 0, 50));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_UNKNOWN);
    int count = 0;
    // The only range of kind 0 was moved to column 52 above, so it counts for scanning 2 and no
    // longer for scanning 0.
    ASSERT_TRUE(ScanReal_CountScanningRanges(&plan, 0, 2, &count));
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(ScanReal_CountScanningRanges(&plan, 0, 0, &count));
    EXPECT_EQ(count, 0);
}

TEST(ScanReal, OneDimensionalLookupCountsTheEarlierRangesOfTheColumn) {
    CScanParams plan;
    ScanReal_InsertRange(&plan, kWavelength, 500, 600, 25, 100, 50, 0, 0, 1, 1); // 5 steps
    ScanReal_InsertRange(&plan, kWavelength, 800, 800, 0, 100, 50, 0, 0, 51, 2); // elsewhere
    ScanReal_InsertRange(&plan, kWavelength, 700, 720, 10, 100, 50, 0, 0, 1, 3); // 3 steps
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    ASSERT_EQ(plan.stepCounts[1], 8);
    CStepOutParams* record = ScanReal_FindStepOut(&plan, kWavelength, 2, 0);
    // Of the two earlier slots only slot 0 belongs to column 1 and adds its 5 steps. Slot 1 is in
    // column 51 and adds nothing, so the first step of slot 2 has index 5 + 0.
    EXPECT_EQ(IndexOf(plan, 1, record), 5);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->status.range[0], 2);
    EXPECT_EQ(record->status.step[0], 0);
    EXPECT_EQ(record->status.scan2D[0], 0);
    // The last of the three steps: 5 + 2 = 7, which is also the last of the eight records.
    EXPECT_EQ(IndexOf(plan, 1, ScanReal_FindStepOut(&plan, kWavelength, 2, 2)), 7);
    // The step is checked against its own range, which has steps 0 to 2.
    EXPECT_EQ(ScanReal_FindStepOut(&plan, kWavelength, 2, 3), nullptr);
    EXPECT_EQ(plan.errorCode, SCAN_ERR_STEP_INDEX);
    EXPECT_EQ(ScanReal_FindStepOut(&plan, kWavelength, 2, -1), nullptr);
    EXPECT_EQ(plan.errorCode, SCAN_ERR_STEP_INDEX);
    // An unused slot is a range error, even though the step number alone would be fine.
    EXPECT_EQ(ScanReal_FindStepOut(&plan, kWavelength, 3, 0), nullptr);
    EXPECT_EQ(plan.errorCode, SCAN_ERR_RANGE_INDEX);
}

// First parameter: two ranges of 2 and 3 steps; second: two ranges of 1 and 2 steps. The
// column holds 15 records, the second parameter varying fastest.
TEST(ScanReal, TwoDimensionalRecordsPairEveryStepWithEveryStep) {
    CScanParams plan;
    const int scanning = 1, column = 51;
    ScanReal_InsertRange(&plan, kWavelength, 500, 510, 10, 100, 50, 0, 0, column, 1); // 2
    ScanReal_InsertRange(&plan, kWavelength, 600, 620, 10, 100, 50, 0, 0, column, 2); // 3
    ScanReal_InsertRange(&plan, kPolarAngle, 10, 10, 0, 100, 50, 0, 0, column, 1);    // 1
    ScanReal_InsertRange(&plan, kPolarAngle, 20, 25, 5, 100, 50, 0, 0, column, 2);    // 2
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    // The counts of each quantity are added over its ranges and then multiplied: (2 + 3) x (1 + 2)
    // = 15.
    ASSERT_EQ(plan.stepCounts[column], 15);
    StampFirstQuantity(plan, column, SCAN_GROUP_REAL, kWavelength);

    const int firstSteps[] = {2, 3}, secondSteps[] = {1, 2};
    const int secondTotal = 3, firstTotal = 5;
    // `expected` runs through the column in storage order. The offsets hold the number of steps in
    // the earlier ranges of the same quantity.
    int expected = 0, firstOffset = 0;
    for (int r1 = 0; r1 < 2; ++r1) {
        for (int s1 = 0; s1 < firstSteps[r1]; ++s1) {
            int secondOffset = 0;
            for (int r2 = 0; r2 < 2; ++r2) {
                for (int s2 = 0; s2 < secondSteps[r2]; ++s2, ++expected) {
                    SCOPED_TRACE(testing::Message() << r1 << s1 << r2 << s2);
                    // The index is (firstOffset + s1) x secondTotal + secondOffset + s2. For r1 =
                    // 1, s1 = 2, r2 = 1, s2 = 0 this is (2 + 2) x 3 + 1 + 0 = 13.
                    CStepOutParams* a =
                        ScanReal_FindStepOut2D(&plan, kWavelength, r1, s1, r2, s2, secondTotal,
                                               secondOffset, scanning, -1);
                    EXPECT_EQ(IndexOf(plan, column, a), expected);
                    ASSERT_NE(a, nullptr);
                    EXPECT_EQ(a->status.range[0], r1);
                    EXPECT_EQ(a->status.step[0], s1);
                    EXPECT_EQ(a->status.range[1], r2);
                    EXPECT_EQ(a->status.step[1], s2);
                    EXPECT_EQ(a->status.scan2D[0], scanning);
                    // The same point asked for from the second quantity. The caller always
                    // describes the other quantity, so here the total is 5 and the offset is that
                    // of the first one, yet the record must be the same.
                    CStepOutParams* b = ScanReal_FindStepOut2D(
                        &plan, kPolarAngle, r2, s2, r1, s1, firstTotal, firstOffset, scanning, -1);
                    EXPECT_EQ(b, a);
                    EXPECT_EQ(b->status.scan2D[1], scanning);
                }
                // Must follow the inner loop, since the offset counts only the ranges already
                // finished.
                secondOffset += secondSteps[r2];
            }
        }
        firstOffset += firstSteps[r1];
    }
    // Range 1 of the wavelength has steps 0 to 2, so step 3 is refused and does not run on into
    // another record.
    EXPECT_EQ(ScanReal_FindStepOut2D(&plan, kWavelength, 1, 3, 0, 0, 3, 0, scanning, -1), nullptr);
    EXPECT_EQ(plan.errorCode, SCAN_ERR_STEP_INDEX);
    EXPECT_EQ(ScanReal_FindStepOut2D(&plan, kWavelength, 0, 0, 0, 0, 3, 0, 2, -1), nullptr);
    EXPECT_EQ(plan.errorCode, SCAN_ERR_RANGE_INDEX); // the range is not in scanning 2
}

TEST(ScanReal, TwoDimensionalPointFromEitherSide) {
    CScanParams plan;
    ScanReal_InsertRange(&plan, kWavelength, 500, 520, 10, 100, 50, 0, 0, 52, 1); // 3 steps
    // A two-dimensional scanning may pair a real quantity with an integer one. 100, 110, 120 and
    // 130 are the four steps, which makes 3 x 4 = 12 records.
    ScanInt_InsertRange(&plan, 3, 100, 130, 10, 100, 50, 0, 0, 52);               // 4 steps
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    ASSERT_EQ(plan.stepCounts[52], 12);
    StampFirstQuantity(plan, 52, SCAN_GROUP_REAL, kWavelength);
    // Each side passes the step total of the other: 4 from the real side, 3 from the integer side.
    // Swapping them would change the computed index.
    CStepOutParams* a = ScanReal_FindStepOut2D(&plan, kWavelength, 0, 2, 0, 1, 4, 0, 2, -1);
    CStepOutParams* b = ScanInt_FindStepOut2D(&plan, 3, 0, 1, 0, 2, 3, 0, 2, -1);
    EXPECT_EQ(IndexOf(plan, 52, a), 9); // 2 x 4 + 1
    EXPECT_EQ(b, a);
}

TEST(ScanInt, StepCountsAndSetters) {
    CScanParams plan;
    // A count of -1 marks a refused case. 100 down to 10 by -30 takes 100, 70, 40 and 10. A step
    // of 0 or one pointing away from the end gives a single step; here the sign is not corrected
    // as it is for real ranges.
    struct Case {
        int start, end, step, steps;
    } const cases[] = {{10, 100, 10, 10}, {100, 10, -30, 4}, {10, 100, -10, 1},     {5, 5, 3, 1},
                       {7, 9, 0, 1},      {100, 10, 30, 1},  {0, 2000000000, 1, -1}};
    for (const Case& c : cases) {
        // Empties the table so that the added range lands in slot 0 in each round.
        ScanInt_ClearRanges(&plan, 2);
        ASSERT_TRUE(ScanInt_AddRange(&plan, 2, 0));
        // The fields are written directly, because insertion would fix the sign of the step and
        // check the limits before the count could see these values.
        plan.intTables[2].ranges[0].start = c.start;
        plan.intTables[2].ranges[0].end = c.end;
        plan.intTables[2].ranges[0].step = c.step;
        int steps = -1;
        EXPECT_EQ(ScanInt_GetRangeStepCount(&plan, 2, 0, &steps, nullptr), c.steps > 0);
        if (c.steps > 0)
            EXPECT_EQ(steps, c.steps) << c.start << " " << c.end << " " << c.step;
        else
            EXPECT_EQ(plan.errorCode, SCAN_ERR_STEP);
    }

    // The editor gives a range the unit step by passing 0.
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 3, 100, 1000, 0, 100, 50, 0, 0, 18));
    // With a step of 1 from 100 to 1000 both ends count, which gives 1000 - 100 + 1 = 901 steps.
    ASSERT_TRUE(ScanInt_SetRangeStep(&plan, 3, 0, 0));
    int steps = 0;
    ASSERT_TRUE(ScanInt_GetRangeStepCount(&plan, 3, 0, &steps, nullptr));
    EXPECT_EQ(steps, 901);
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 3, 2000, 2000, 0, 100, 50, 0, 0, 18));
    // For a range whose start equals its end, the same call still leaves a single step.
    ASSERT_TRUE(ScanInt_SetRangeStep(&plan, 3, 1, 0));
    ASSERT_TRUE(ScanInt_GetRangeStepCount(&plan, 3, 1, &steps, nullptr));
    EXPECT_EQ(steps, 1);

    // Neighbours may touch but not cross.
    EXPECT_FALSE(ScanInt_SetRangeStart(&plan, 3, 1, 999));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_INTERSECT);
    // The neighbour in the same column ends at 1000. Sharing that value is allowed, while 999
    // would reach into it.
    EXPECT_TRUE(ScanInt_SetRangeStart(&plan, 3, 1, 1000));
    // Now the second range starts at 1000, so the first one cannot grow past it. The rule holds
    // from both sides.
    EXPECT_FALSE(ScanInt_SetRangeEnd(&plan, 3, 0, 1001));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_INTERSECT);
    EXPECT_TRUE(ScanInt_SetRangeEnd(&plan, 3, 0, 1000));

    // The first range of kind 4 starts at the plan's default L.
    plan.defaultL = 37;
    ASSERT_TRUE(ScanInt_AddRange(&plan, 4, 0));
    EXPECT_EQ(plan.intTables[4].ranges[0].start, 37);
    // The columns of the integer kinds start at 15, after those of the real kinds, so kind 4 has
    // column 15 + 4.
    EXPECT_EQ(plan.intTables[4].ranges[0].SquareScanIndex, 19);
    char name[64];
    ASSERT_TRUE(ScanInt_GetKindName(&plan, 4, name, sizeof name));
    EXPECT_STREQ(name, "Maximal number of  +/- terms or orders");
    // A quantity without a unit is not an error: the call succeeds and gives an empty text.
    ASSERT_TRUE(ScanInt_GetUnitName(&plan, 4, name, sizeof name));
    EXPECT_STREQ(name, "");
}

TEST(ScanInt, InsertionChecksTheKindsLimitsAndNeighbours) {
    CScanParams plan;
    // The start is below the smallest value kind 0 allows. The next call breaks the upper limit
    // instead, and each limit has its own code.
    EXPECT_FALSE(ScanInt_InsertRange(&plan, 0, 0, 5, 1, 100, 50, 0, 0, 15));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_MIN);
    EXPECT_FALSE(ScanInt_InsertRange(&plan, 0, 1, 100, 1, 100, 50, 0, 0, 15));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_MAX);
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 0, 1, 5, 1, 100, 50, 0, 0, 15));
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 0, 5, 9, 2, 100, 50, 0, 0, 15)); // touches
    // 8 to 20 overlaps the range 5 to 9 of the same column.
    EXPECT_FALSE(ScanInt_InsertRange(&plan, 0, 8, 20, 1, 100, 50, 0, 0, 15));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_INTERSECT);
    // The same values pass here, because only ranges of the same column are compared with each
    // other.
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 0, 8, 20, 1, 100, 50, 0, 0, 51)); // another column
    // A falling range is accepted, and the step given as 2 is stored as -2.
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 0, 30, 25, 2, 100, 50, 0, 0, 15));
    EXPECT_EQ(plan.intTables[0].ranges[3].step, -2);
    // Only the four accepted ranges count; the refused ones took no slot.
    EXPECT_EQ(plan.intTables[0].count, 4);

    // Integer texts: decimal integers only; the step follows the direction.
    ASSERT_TRUE(ScanInt_SetRangeStepText(&plan, 0, 3, " 3 "));
    EXPECT_EQ(plan.intTables[0].ranges[3].step, -3);
    // A fraction is refused as a whole and not cut down to 2, so the end stays at 25.
    EXPECT_FALSE(ScanInt_SetRangeEndText(&plan, 0, 3, "2.5"));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_UNIT_TEXT);
    EXPECT_EQ(plan.intTables[0].ranges[3].end, 25);
    char text[16];
    // As with the real kinds, the step prints without its sign: -3 is shown as "3".
    ASSERT_TRUE(ScanInt_GetRangeStepText(&plan, 0, 3, text, sizeof text));
    EXPECT_STREQ(text, "3");
}

} // namespace
