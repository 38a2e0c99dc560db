// The scanning plan object: units of the plan, error texts, defaults, step-record lookups by
// column, reset and copies.

#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "scan_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TEST(ScanUnits, FactorsConvertBetweenTheUnitsOfAGroup) {
    CScanParams plan;
    // The two 1/x units are relative, so their factors depend on these fields. With a period of
    // 1000 nm and a wavelength of 500 nm, one wavelength is 0.5 of a period and one period is 2
    // wavelengths.
    plan.period = 1e-6;     // 1 mkm
    plan.wavelength = 5e-7; // 500 nm
    const double pi = std::acos(-1.0);
    // The factor is what a value given in `from` is multiplied by to get the value in `to`: 5 nm
    // times 0.001 is 0.005 mkm.
    struct Case {
        int from, to, group;
        double factor;
    } const cases[] = {
        {SCAN_UNIT_NM, SCAN_UNIT_MKM, 0, 0.001},
        {SCAN_UNIT_A, SCAN_UNIT_NM, 0, 0.1},
        {SCAN_UNIT_NM, SCAN_UNIT_A, 0, 10},
        {SCAN_UNIT_MM, SCAN_UNIT_M, 0, 0.001},
        {SCAN_UNIT_A, SCAN_UNIT_M, 0, 1e-10},
        {SCAN_UNIT_NM, SCAN_UNIT_PER_PERIOD, 0, 0.001}, // 1 nm is 1/1000 of 1 mkm
        {SCAN_UNIT_PER_PERIOD, SCAN_UNIT_NM, 0, 1000},
        {SCAN_UNIT_NM, SCAN_UNIT_PER_WAVELENGTH, 0, 0.002}, // 1 nm of 500 nm
        {SCAN_UNIT_PER_WAVELENGTH, SCAN_UNIT_PER_PERIOD, 0, 0.5},
        {SCAN_UNIT_PER_PERIOD, SCAN_UNIT_PER_WAVELENGTH, 0, 2},
        {SCAN_UNIT_DEG, SCAN_UNIT_RADIAN, 1, 0.017453292519943295},
        {SCAN_UNIT_RADIAN, SCAN_UNIT_DEG, 1, 180 / pi},
        {SCAN_UNIT_DEG, SCAN_UNIT_GRAD, 1, 10.0 / 9.0},
        {SCAN_UNIT_GRAD, SCAN_UNIT_RADIAN, 1, pi / 200},
        {SCAN_UNIT_RADIAN, SCAN_UNIT_GRAD, 1, 200 / pi},
        {SCAN_UNIT_PER_MM, SCAN_UNIT_PER_MM, 2, 1},
        {SCAN_UNIT_NM, SCAN_UNIT_MKM, -1, 1}, // an unknown group converts nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // The tolerance is relative because the factors run from 1e-10 to 1000. A fixed tolerance
        // of 1e-15 would be too strict for 1000 and too loose for 1e-10.
        EXPECT_NEAR(Scan_GetUnitFactor(&plan, c.from, c.to, c.group), c.factor, 1e-15 * c.factor);
    }
    // nm -> mkm is exactly the decimal 0.001, as the plan's unit changes rely on.
    EXPECT_EQ(Scan_GetUnitFactor(&plan, SCAN_UNIT_NM, SCAN_UNIT_MKM, 0), 0.001);
    // A round trip through any pair of one group gives back the value.
    for (int a = 1; a <= 7; ++a)
        for (int b = 1; b <= 7; ++b)
            EXPECT_NEAR(Scan_GetUnitFactor(&plan, a, b, 0) * Scan_GetUnitFactor(&plan, b, a, 0), 1,
                        1e-14);
}

TEST(ScanUnits, DigitShiftsGroupsAndNames) {
    CScanParams plan;
    // The shift is the change in printed decimals that goes with a change of unit. Shifts add up
    // along a path: 8 to 10 gives 2 and 10 to 9 gives -2, so 8 to 9 gives 0. Units of different
    // groups, such as 2 and 8, give 0 as well.
    struct Case {
        int from, to, shift;
    } const cases[] = {{2, 1, -1},  {1, 2, 1}, {2, 3, 3}, {8, 10, 2},
                       {10, 9, -2}, {8, 9, 0}, {2, 8, 0}, {5, 2, -9}};
    for (const Case& c : cases)
        EXPECT_EQ(Scan_GetUnitDigitShift(&plan, c.from, c.to), c.shift) << c.from << c.to;

    // Indexed by unit code. Codes 1 to 7 share group 0, 8 to 10 share group 1, and 12 is the first
    // code past the known units, so its group is -1.
    const int groups[] = {3, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, -1};
    for (int code = 0; code <= 12; ++code)
        EXPECT_EQ(Scan_GetUnitGroup(&plan, code), groups[code]) << code;
    // A negative code must be caught as well as one that is too large.
    EXPECT_EQ(Scan_GetUnitGroup(&plan, -1), -1);

    int code = 0;
    EXPECT_TRUE(Scan_ParseUnit(&plan, &code, "1/d"));
    EXPECT_EQ(code, SCAN_UNIT_PER_PERIOD);
    EXPECT_TRUE(Scan_ParseUnit(&plan, &code, "1/period"));
    EXPECT_EQ(code, SCAN_UNIT_PER_PERIOD);
    EXPECT_TRUE(Scan_ParseUnit(&plan, &code, "mkm"));
    EXPECT_EQ(code, SCAN_UNIT_MKM);
    // Parsing needs an exact match, with no trimming and no folding of case. The empty name of the
    // "none" unit and the placeholder for unknown codes do not parse back into a code.
    for (const char* bad : {"NM", " nm", "nm ", "", "Unknown unit"}) {
        // Set to 0 first so that the -1 below can only come from the failing call, which
        // overwrites the output instead of leaving it alone.
        code = 0;
        EXPECT_FALSE(Scan_ParseUnit(&plan, &code, bad)) << '"' << bad << '"';
        EXPECT_EQ(code, -1);
    }
    EXPECT_STREQ(Scan_GetUnitName(SCAN_UNIT_NONE), "");
    EXPECT_STREQ(Scan_GetUnitName(SCAN_UNIT_PER_PERIOD), "1/period");
    EXPECT_STREQ(Scan_GetUnitName(12), "Unknown unit");
}

TEST(ScanPlan, ErrorTextsFollowTheKeptCode) {
    CScanParams plan;
    // Code 0 has an empty text, not a null one.
    EXPECT_STREQ(Scan_GetErrorText(&plan), "");
    plan.errorCode = SCAN_ERR_NO_FREE_RANGE;
    EXPECT_STREQ(Scan_GetErrorText(&plan), "There is no more free ranges");
    plan.errorCode = SCAN_ERR_STEP_INDEX;
    EXPECT_STREQ(Scan_GetErrorText(&plan), "Invalid step index");
    // These codes have no text at all and yield a null pointer, so a caller has to test the result
    // before printing it.
    for (int silent : {11, 13, 17, 19, 22, -1}) {
        plan.errorCode = silent;
        EXPECT_EQ(Scan_GetErrorText(&plan), nullptr) << silent;
    }
    // A failing call keeps its code; a later success leaves it.
    EXPECT_FALSE(ScanReal_AddRange(&plan, 15, 0));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_KIND);
    EXPECT_TRUE(ScanReal_AddRange(&plan, 1, 0));
    // Since success does not clear the code, only the return value tells whether a call worked.
    // Code that wants to read the error of one call sets the field to 0 beforehand.
    EXPECT_EQ(plan.errorCode, SCAN_ERR_KIND);
    EXPECT_STREQ(Scan_GetErrorText(&plan), "Invalid parameter identifier");
}

TEST(ScanPlan, DefaultsReachEveryRangeWithoutItsOwnValues) {
    CScanParams plan;
    ASSERT_TRUE(ScanReal_AddRange(&plan, 1, 0));
    ASSERT_TRUE(ScanReal_AddRange(&plan, 1, 0));
    // Range 1 is marked as having its own N and gets 321, while range 0 keeps following the plan.
    // The difference shows in the checks after the default changes.
    ASSERT_TRUE(ScanReal_SetRangeNOwn(&plan, 1, 1, true));
    ASSERT_TRUE(ScanReal_SetRangeNText(&plan, 1, 1, "321"));
    ASSERT_TRUE(ScanInt_AddRange(&plan, 2, 0));
    ASSERT_EQ(ScanLB_AddItem(&plan, 8, 0, 1), 1);
    ASSERT_TRUE(ScanLB_AddRange(&plan, 8, 1, 0, 1));
    ASSERT_EQ(ScanLB_AddItem(&plan, 3, 2, 1), 1);
    ASSERT_TRUE(ScanLB_AddRange(&plan, 3, 1, 2, 1));

    // The new default is written into the stored ranges and items at once, not looked up when they
    // are read, so the checks can look straight at the fields.
    ASSERT_TRUE(Scan_SetDefaultN(&plan, 200));
    EXPECT_EQ(plan.realTables[1].ranges[0].N, 200);
    EXPECT_EQ(plan.realTables[1].ranges[1].N, 321); // its own N stays
    EXPECT_EQ(plan.intTables[2].ranges[0].N, 200);
    // An item holds an N of its own beside those of the ranges in its table, and both have to
    // follow the default.
    EXPECT_EQ(plan.lbItems[8][0]->N, 200);
    EXPECT_EQ(plan.lbItems[8][0]->table.ranges[0].N, 200);
    EXPECT_EQ(plan.lbItems[3][0]->N, 200);
    EXPECT_EQ(plan.lbItems[3][0]->table.ranges[0].N, 200);
    int N = 0;
    // Outputs the caller does not want may be passed as null.
    ASSERT_TRUE(ScanReal_GetRange(&plan, 1, 0, nullptr, nullptr, nullptr, &N, nullptr, nullptr,
                                  nullptr, nullptr, nullptr));
    EXPECT_EQ(N, 200);

    // A range behind a gap left by a removal gets the defaults too.
    ASSERT_TRUE(ScanReal_AddRange(&plan, 1, 0));
    ASSERT_TRUE(ScanReal_RemoveRange(&plan, 1, 0));
    // Slot 2 is in use although the count is only 2, because slot 0 is empty. A loop that stopped
    // at the count would visit slots 0 and 1 and miss this range.
    ASSERT_TRUE(Scan_SetDefaultL(&plan, 77));
    EXPECT_EQ(plan.realTables[1].ranges[2].L, 77);
}

TEST(ScanPlan, StepRecordsAreFoundByColumnAndIndexOnly) {
    CScanParams plan;
    // The values after the kind are start, end, step, N, L, the two own-value flags, the column
    // and the range number. This range takes the five values 500, 525, 550, 575 and 600.
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 25, 100, 50, false, false, 1, 1));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 2, 0, 10, 5, 100, 50, false, false, 51, 1));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 400, 401, 1, 100, 50, false, false, 51, 2));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    EXPECT_EQ(plan.stepCounts[1], 5);
    EXPECT_EQ(plan.stepCounts[51], 6); // 3 polar angles by 2 wavelengths
    ASSERT_NE(plan.stepOuts[1][4].outParams, nullptr);
    EXPECT_TRUE(plan.stepOuts[1][4].outParams->IsInitialized());

    CStepOutParams* record = Scan_GetStepOut(&plan, 1, 4);
    ASSERT_EQ(record, &plan.stepOuts[1][4]);
    // A record of a one-dimensional column carries scanning number 0.
    EXPECT_EQ(record->status.scan2D[0], 0);
    record = Scan_GetStepOut(&plan, 51, 5);
    ASSERT_EQ(record, &plan.stepOuts[51][5]);
    // Two-dimensional scanning n lives in column 50 + n, so records of column 51 carry scanning
    // number 1 for both of their quantities.
    EXPECT_EQ(record->status.scan2D[0], 1);
    EXPECT_EQ(record->status.scan2D[1], 1);

    // A column outside 0 to 99 is reported differently from a bad index within a valid column.
    EXPECT_EQ(Scan_GetStepOut(&plan, 100, 0), nullptr);
    EXPECT_EQ(plan.errorCode, SCAN_ERR_UNKNOWN);
    EXPECT_EQ(Scan_GetStepOut(&plan, -1, 0), nullptr);
    EXPECT_EQ(plan.errorCode, SCAN_ERR_UNKNOWN);
    // Index 5 is the first one past the five records of column 1. The code is cleared in each
    // round so that the earlier round cannot satisfy the check.
    for (int bad : {-1, 5}) {
        plan.errorCode = 0;
        EXPECT_EQ(Scan_GetStepOut(&plan, 1, bad), nullptr);
        EXPECT_EQ(plan.errorCode, SCAN_ERR_STEP_INDEX);
    }
    plan.errorCode = 0;
    EXPECT_EQ(Scan_GetStepOut(&plan, 2, 0), nullptr); // a column without records
    EXPECT_EQ(plan.errorCode, SCAN_ERR_STEP_INDEX);
}

TEST(ScanPlan, CreationRefusesColumnsBeyondTheCap) {
    // 1001 x 1001 steps in one two-dimensional scanning: a million records and more.
    CScanParams plan;
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 0, 1000, 1, 100, 50, false, false, 51, 1));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 2, 0, 1000, 1, 100, 50, false, false, 51, 1));
    // Each range passes on its own with 1001 steps. Only their product, 1,002,001 records, is too
    // much, so the refusal has to come when the records are created.
    EXPECT_FALSE(Scan_CreateStepOuts(&plan));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_VALUES);
    // A refused creation must not leave a count behind, since lookups take the count as the bound
    // for valid indices.
    for (int c = 0; c < kScanColumns; ++c)
        EXPECT_EQ(plan.stepCounts[c], 0);
}

TEST(ScanPlan, ResetEmptiesThePlanButKeepsItsSettings) {
    CScanParams plan;
    plan.period = 2e-6;
    plan.wavelength = 6.328e-7;
    Scan_SetDefaultN(&plan, 150);
    ScanReal_AddRange(&plan, 1, 0);
    ScanInt_AddRange(&plan, 3, 0);
    ScanLB_AddItem(&plan, 8, 0, 1);
    // Moves the table away from its initial unit so that the return to nm after the reset can be
    // seen.
    ScanReal_SetUnit(&plan, 1, SCAN_UNIT_MKM);
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    plan.readOnly = plan.singleStep = 1;
    // The call returns the value the flag had before it was set, so the first caller sees 0 and
    // later ones see 1 until the reset clears it.
    EXPECT_EQ(Scan_TestAndSetNoScanning(&plan), 0);
    EXPECT_EQ(Scan_TestAndSetNoScanning(&plan), 1);
    plan.errorCode = 9;

    ASSERT_TRUE(Scan_Reset(&plan));
    // An untouched plan serves as the reference, so the emptied tables are compared as whole
    // objects and not field by field.
    const CScanParams fresh;
    for (int k = 0; k < kScanRealKinds; ++k)
        EXPECT_EQ(plan.realTables[k], fresh.realTables[k]) << k;
    for (int k = 0; k < kScanIntKinds; ++k)
        EXPECT_EQ(plan.intTables[k], fresh.intTables[k]) << k;
    for (int k = 0; k < kScanLBKinds; ++k)
        EXPECT_TRUE(plan.lbItems[k].empty());
    for (int c = 0; c < kScanColumns; ++c) {
        EXPECT_EQ(plan.stepCounts[c], 0);
        EXPECT_EQ(plan.stepOuts[c], nullptr);
    }
    EXPECT_EQ(plan.realTables[1].unit, SCAN_UNIT_NM);
    EXPECT_EQ(plan.readOnly, 0);
    EXPECT_EQ(plan.singleStep, 0);
    EXPECT_EQ(Scan_GetNoScanning(&plan), 0);
    EXPECT_EQ(plan.errorCode, 0);
    // These three are settings and not plan content. They must come through unchanged, hence the
    // exact comparison.
    EXPECT_EQ(plan.period, 2e-6);
    EXPECT_EQ(plan.wavelength, 6.328e-7);
    EXPECT_EQ(plan.defaultN, 150);
}

TEST(ScanPlan, CopiesAreIndependentOfTheirSource) {
    CScanParams plan;
    // The three steps 500, 550 and 600 make index 2 the last record of column 1.
    ScanReal_InsertRange(&plan, 1, 500, 600, 50, 100, 50, false, false, 1, 1);
    ScanLB_AddItem(&plan, 8, 0, 1);
    ScanLB_AddRange(&plan, 8, 1, 0, 1);
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    plan.stepOuts[1][2].outParams->SetReflectedOrders(-1, 1, false);
    plan.stepOuts[1][2].outParams->Efficiency().GetAt(1).SetValue(0.125);
    plan.stepOuts[1][2].polarAngle = 0.5;

    // Held by pointer so that the copy can be destroyed in the middle of the test while its source
    // is still in use.
    auto copy = std::make_unique<CScanParams>(plan);
    // Editing the copy leaves the source alone, and the other way round.
    ScanReal_RemoveRange(copy.get(), 1, 0);
    ScanLB_RemoveItem(copy.get(), 8, 1, 0);
    // The record's results sit behind a pointer of their own. A copy that shared it would turn the
    // source's 0.125 into 0.5.
    copy->stepOuts[1][2].outParams->Efficiency().GetAt(1).SetValue(0.5);
    EXPECT_EQ(plan.realTables[1].count, 1);
    ASSERT_EQ(plan.lbItems[8].size(), 1u);
    EXPECT_DOUBLE_EQ(plan.stepOuts[1][2].outParams->Efficiency().GetAt(1).GetValue(), 0.125);
    EXPECT_EQ(copy->stepOuts[1][2].polarAngle, 0.5);
    EXPECT_EQ(copy->stepOuts[1][2].outParams->GetMaxReflectedOrder(), 1);

    CScanParams assigned;
    assigned = plan;
    copy.reset(); // the source's records outlive the dropped copy
    EXPECT_DOUBLE_EQ(plan.stepOuts[1][2].outParams->Efficiency().GetAt(1).GetValue(), 0.125);
    EXPECT_DOUBLE_EQ(assigned.stepOuts[1][2].outParams->Efficiency().GetAt(1).GetValue(), 0.125);
    EXPECT_EQ(assigned.lbItems[8][0]->table, plan.lbItems[8][0]->table);
    // Equal tables in distinct objects: the item itself was duplicated, not just the pointer to
    // it.
    EXPECT_NE(assigned.lbItems[8][0].get(), plan.lbItems[8][0].get());

    // A move hands the very records over and leaves the source without any.
    const CStepOutParams* record = &assigned.stepOuts[1][2];
    CScanParams moved(std::move(assigned));
    EXPECT_EQ(&moved.stepOuts[1][2], record);
    // Pointer and count must be cleared together, because a count left at 3 with a null pointer
    // would let a lookup index into nothing.
    EXPECT_EQ(assigned.stepOuts[1], nullptr);
    EXPECT_EQ(assigned.stepCounts[1], 0);
    EXPECT_TRUE(assigned.lbItems[8].empty());
    // The target already holds records and an item of its own. They are replaced and not added to,
    // so one item remains at the end.
    plan = std::move(moved);
    EXPECT_EQ(&plan.stepOuts[1][2], record);
    EXPECT_DOUBLE_EQ(plan.stepOuts[1][2].outParams->Efficiency().GetAt(1).GetValue(), 0.125);
    EXPECT_EQ(plan.lbItems[8].size(), 1u);
}

} // namespace
