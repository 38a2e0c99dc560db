// The expansion of a scanning plan into steps: order, ordinals, the records the steps are tied
// to and the identity stamped into them.
#include "server/step_task.h"

#include "common/constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/task_records.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "server/tests/server_fixtures.h"

using servertest::AddItem;
using servertest::AddItemRange;

namespace {

// Gives the position of a step's record within its own column by subtracting the address of the
// column's first record. It returns -1 when the step has no record or the column has no array. The
// null test comes first, so the column of a step without a record is never used as an index.
std::ptrdiff_t RecordIndex(const CScanParams& plan, const CStepTask& step) {
    if (step.result == nullptr || !plan.stepOuts[step.column])
        return -1;
    return step.result - &plan.stepOuts[step.column][0];
}

// The records are created before the list is built, because a step can only be tied to a record
// that exists. The returned steps hold plain pointers into the plan, so the plan must outlive
// them. The checks are EXPECT and not ASSERT because a function that returns a value cannot use
// ASSERT.
std::vector<CStepTask> Build(CScanParams& plan, bool noStamp = false) {
    EXPECT_TRUE(Scan_CreateStepOuts(&plan));
    CStepTaskList list;
    EXPECT_TRUE(BuildStepList(list, &plan, noStamp));
    return std::vector<CStepTask>(list.begin(), list.end());
}

TEST(StepList, APlanWithoutRangesHasNoSteps) {
    CScanParams plan;
    CStepTaskList list;
    // A leftover step is put in first, so the empty list at the end shows that BuildStepList
    // replaces the old content and does not append to it.
    list.push_back(CStepTask());
    EXPECT_TRUE(BuildStepList(list, &plan, false));
    EXPECT_TRUE(list.empty());
}

TEST(StepList, OneParameterRangesFollowEachOtherInRangeOrder) {
    CScanParams plan;
    // Two wavelength ranges of the wavelength's own column, then a single polar angle.
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 50, 100, 50, false, false, 1, 1));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 700, 710, 10, 100, 50, false, false, 1, 2));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 2, 10, 10, 0, 100, 50, false, false, 2, 1));
    int steps = 0;
    ASSERT_TRUE(ScanReal_GetRangeStepCount(&plan, 1, 0, &steps, nullptr));
    ASSERT_EQ(steps, 3);
    const std::vector<CStepTask> s = Build(plan);
    // Three wavelengths (500, 550, 600), two more (700, 710) and one angle make 3 + 2 + 1 = 6
    // steps. An equal start and end with step 0 still counts as one step.
    ASSERT_EQ(s.size(), 6u);
    // Records are numbered through a column, not through a range: range 1 of the wavelength starts
    // at record 3 because range 0 used 0 to 2. The polar angle has its own column, so its record
    // number starts again at 0.
    const struct {
        int kind, range, step, column, record;
    } expected[] = {{1, 0, 0, 1, 0}, {1, 0, 1, 1, 1}, {1, 0, 2, 1, 2},
                    {1, 1, 0, 1, 3}, {1, 1, 1, 1, 4}, {2, 0, 0, 2, 0}};
    for (size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        // Ordinals count from 1 and run on across ranges and columns, while range, step and record
        // numbers count from 0.
        EXPECT_EQ(s[i].ordinal, static_cast<int>(i) + 1);
        EXPECT_EQ(s[i].count, 1);
        EXPECT_EQ(s[i].group[0], SCAN_GROUP_REAL);
        EXPECT_EQ(s[i].kind[0], expected[i].kind);
        EXPECT_EQ(s[i].range[0], expected[i].range);
        EXPECT_EQ(s[i].step[0], expected[i].step);
        EXPECT_EQ(s[i].column, expected[i].column);
        EXPECT_EQ(RecordIndex(plan, s[i]), expected[i].record);
        EXPECT_EQ(s[i].input, nullptr);
        // The stamp sits inside the plan's record, so this reads back what BuildStepList wrote
        // through the step's pointer.
        const CTaskResult& stamp = s[i].result->status;
        EXPECT_EQ(stamp.contextCount, 1);
        EXPECT_EQ(stamp.group[0], SCAN_GROUP_REAL);
        EXPECT_EQ(stamp.parameter[0], expected[i].kind);
        EXPECT_EQ(stamp.range[0], expected[i].range);
        EXPECT_EQ(stamp.step[0], expected[i].step);
        // A column of one parameter is stamped 0 here; the two-parameter columns 52 and 53 in the
        // tests below are stamped 2 and 3.
        EXPECT_EQ(stamp.scan2D[0], 0);
        // The second parameter's entries are not touched.
        EXPECT_EQ(stamp.group[1], -1);
    }
}

TEST(StepList, WavelengthByPolarAngleVariesTheWavelengthSlowest) {
    CScanParams plan;
    // A one-parameter wavelength first (column 1), then scanning 2 (column 52): wavelength
    // 500, 600 by polar angle 0, 10 (range 0) and 20 (range 1).
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 400, 400, 0, 100, 50, false, false, 1, 1));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 100, 100, 50, false, false, 52, 2));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 2, 0, 10, 10, 100, 50, false, false, 52, 1));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 2, 20, 20, 0, 100, 50, false, false, 52, 2));
    const std::vector<CStepTask> s = Build(plan);
    // One step at 400, then 2 wavelengths times 3 polar positions: 1 + 2 * 3 = 7.
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0].column, 1);
    EXPECT_EQ(s[0].count, 1);

    // (wavelength range, step) x (polar range, step), the polar angle running fastest.
    const struct {
        int wStep, pRange, pStep;
    } expected[] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The offset skips the single step at 400. Ordinals therefore start at 2 here, while the
        // record numbers start at 0 because column 52 has its own array.
        const CStepTask& t = s[i + 1];
        EXPECT_EQ(t.ordinal, static_cast<int>(i) + 2);
        EXPECT_EQ(t.column, 52);
        EXPECT_EQ(t.count, 2);
        EXPECT_EQ(t.group[0], SCAN_GROUP_REAL);
        EXPECT_EQ(t.kind[0], 1);
        // The range number counts all ranges of the kind whatever their column: the 400 range is
        // 0, so the scanned wavelengths are range 1.
        EXPECT_EQ(t.range[0], 1);
        EXPECT_EQ(t.step[0], expected[i].wStep);
        EXPECT_EQ(t.kind[1], 2);
        // For the record number, polar positions are counted across both ranges: 0 and 10 are s1 =
        // 0 and 1, and 20 is s1 = 2 although it is step 0 of range 1. Wavelength 600 with angle 20
        // is then record 1 * 3 + 2 = 5, the last one.
        EXPECT_EQ(t.range[1], expected[i].pRange);
        EXPECT_EQ(t.step[1], expected[i].pStep);
        // Record s0 * T1 + s1 of the column, T1 = 3 polar positions.
        EXPECT_EQ(RecordIndex(plan, t), static_cast<std::ptrdiff_t>(i));
        const CTaskResult& stamp = t.result->status;
        EXPECT_EQ(stamp.contextCount, 2);
        EXPECT_EQ(stamp.parameter[0], 1);
        EXPECT_EQ(stamp.parameter[1], 2);
        EXPECT_EQ(stamp.step[0], expected[i].wStep);
        EXPECT_EQ(stamp.range[1], expected[i].pRange);
        EXPECT_EQ(stamp.step[1], expected[i].pStep);
        // Both parameters carry the scanning number, so either entry alone tells which scan the
        // step belongs to.
        EXPECT_EQ(stamp.scan2D[0], 2);
        EXPECT_EQ(stamp.scan2D[1], 2);
    }
}

TEST(StepList, AOneParameterLayerColumnVisitsEveryItem) {
    // Vertical shift of three layer groups in the kind's own column: items 1, 2, 3 with 1, 2
    // and 1 steps. Every item's steps are computed, in list order.
    CScanParams plan;
    for (int n = 1; n <= 3; ++n) {
        AddItem(plan, 0, n, 0, n, n, 0);
        // Item 2 runs from 100 to 200 by 100, which is two steps. The others start and end at 100
        // and have one step, even though their increment is not 0.
        ASSERT_TRUE(AddItemRange(plan, 0, n, 0, 100, n == 2 ? 200 : 100, 100));
    }
    const std::vector<CStepTask> s = Build(plan);
    ASSERT_EQ(s.size(), 4u);
    // Read the two arrays in pairs: the step number starts again at 0 with each item, while the
    // ordinal below keeps rising.
    const int items[] = {1, 2, 2, 3};
    const int steps[] = {0, 0, 1, 0};
    for (size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i].group[0], SCAN_GROUP_LB);
        EXPECT_EQ(s[i].item[0], items[i]);
        EXPECT_EQ(s[i].step[0], steps[i]);
        EXPECT_EQ(s[i].column, kScanLBColumnBase);
        EXPECT_EQ(s[i].ordinal, static_cast<int>(i) + 1);
        // The same record the plan's own lookup names for that item's step.
        EXPECT_EQ(s[i].result,
                  ScanLB_FindStepOut(&plan, 0, items[i], 0, steps[i], kScanLBColumnBase));
        EXPECT_EQ(s[i].result->status.item[0], items[i]);
        EXPECT_EQ(s[i].result->status.group[0], SCAN_GROUP_LB);
    }
}

TEST(StepList, TwoItemsOfOneKindInATwoParameterColumnGiveOneParameterSteps) {
    // The second search skips the kind of the first parameter, so the column has one scanned
    // parameter, walked over both items.
    CScanParams plan;
    AddItem(plan, 8, 1, 3);
    AddItem(plan, 8, 2, 3);
    ASSERT_TRUE(AddItemRange(plan, 8, 1, 3, 100, 200, 100));
    ASSERT_TRUE(AddItemRange(plan, 8, 2, 3, 300, 300, 0));
    const std::vector<CStepTask> s = Build(plan);
    // The items add up and do not multiply: 100 and 200 for item 1 plus 300 for item 2 give 3
    // steps, where a product would give 2 * 1 = 2.
    ASSERT_EQ(s.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The count follows the parameters actually scanned, so it is 1 even in this two-parameter
        // column, while the stamp still carries scanning 3.
        EXPECT_EQ(s[i].count, 1);
        EXPECT_EQ(s[i].column, 53);
        EXPECT_EQ(s[i].item[0], i < 2 ? 1 : 2);
        EXPECT_EQ(RecordIndex(plan, s[i]), static_cast<std::ptrdiff_t>(i));
        EXPECT_EQ(s[i].result->status.scan2D[0], 3);
    }
}

TEST(StepList, WithoutStampTheRecordsAreNamedButNotWritten) {
    CScanParams plan;
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 50, 100, 50, false, false, 1, 1));
    const std::vector<CStepTask> s = Build(plan, true);
    ASSERT_EQ(s.size(), 3u);
    for (const CStepTask& t : s) {
        ASSERT_NE(t.result, nullptr);
        // A stamped one-parameter record would hold 1 and the step number here, so -1 shows that
        // the record was left as created.
        EXPECT_EQ(t.result->status.contextCount, -1);
        EXPECT_EQ(t.result->status.step[0], -1);
    }

    // Before the records exist the steps are listed without them.
    CScanParams bare;
    ASSERT_TRUE(ScanReal_InsertRange(&bare, 1, 500, 600, 50, 100, 50, false, false, 1, 1));
    CStepTaskList list;
    // Stamping is asked for although there are no records, so the builder has to list the steps
    // without writing through a null pointer.
    BuildStepList(list, &bare, false);
    ASSERT_EQ(list.size(), 3u);
    for (const CStepTask& t : list)
        EXPECT_EQ(t.result, nullptr);
}

// Holds the input and results of one finished calculation for both tests below. The values differ
// from one another where a mix-up would matter, so a record filled from the wrong field shows up.
class SinglePointTest : public ::testing::Test {
protected:
    void SetUp() override {
        in.Init();
        in.Wavelength() = 632.8;
        in.CollocationPoints() = 200;
        in.GreenTerms() = 30;
        in.AzimuthAngle() = 10;
        in.PolarizationAngle() = 45;
        in.PhaseDifference() = -90;
        out.Init();
        out.SetReflectedOrders(-1, 1, true);
        // No polar angle is set in the input; the 30 degrees expected in the record come from this
        // result.
        out.DiffractionAngle().ElementAt(0).SetValue(30);
        out.EnergyBalance() = 0.97;
        transmitted.Allocate(-2, 2, true);
        transmitted.SetEfficiency(1, 0.25);
    }
    CInParams in;
    COutParams out;
    COutParamsForTransmittedOrders transmitted;
    CNearFieldParams nearField;
};

TEST_F(SinglePointTest, TheResultsBecomeTheOneStepOfAWavelengthRange) {
    CScanParams plan;
    StoreSinglePointResult(&plan, &in, &out, &transmitted, &nearField, true);
    EXPECT_EQ(Scan_GetNoScanning(&plan), 1);
    // The starting values are all different from the expected ones, so a value that GetRange does
    // not fill in fails the checks.
    double start = 0, end = 0, step = -1;
    int N = 0, L = 0, column = -1;
    bool nOwn = true, lOwn = true;
    ASSERT_TRUE(ScanReal_GetRange(&plan, 1, 0, &start, &end, &step, &N, &L, &nOwn, &lOwn, &column,
                                  nullptr));
    EXPECT_DOUBLE_EQ(start, 632.8);
    EXPECT_DOUBLE_EQ(end, 632.8);
    EXPECT_EQ(step, 0);
    EXPECT_FALSE(nOwn);
    EXPECT_FALSE(lOwn);
    EXPECT_EQ(column, 0);
    // The range takes its N and L from the input's collocation points and Green terms, although
    // both own flags are false.
    EXPECT_EQ(plan.realTables[1].ranges[0].N, 200);
    EXPECT_EQ(plan.realTables[1].ranges[0].L, 30);

    CStepOutParams* record = ScanReal_FindStepOut(&plan, 1, 0, 0);
    ASSERT_NE(record, nullptr);
    // Copies, not the task's own objects.
    out.EnergyBalance() = 0.5;
    EXPECT_DOUBLE_EQ(record->outParams->EnergyBalance().GetValue(), 0.97);
    EXPECT_DOUBLE_EQ(record->transmittedOrders->GetEfficiency(1), 0.25);
    // The input and results hold degrees and the record holds radians, with the azimuth negated:
    // 10 degrees becomes about -0.1745 and 30 becomes about 0.5236.
    const double rad = kRadiansPerDegree;
    EXPECT_NEAR(record->polarAngle, 30 * rad, 1e-12);
    EXPECT_NEAR(record->minusAzimuth, -10 * rad, 1e-12);
    EXPECT_NEAR(record->polarizationAngle, 45 * rad, 1e-12);
    EXPECT_NEAR(record->phaseDifference, -90 * rad, 1e-12);
}

TEST_F(SinglePointTest, AFailedTaskKeepsItsResultsButNoIncidence) {
    CScanParams plan;
    StoreSinglePointResult(&plan, &in, &out, &transmitted, &nearField, false);
    CStepOutParams* record = ScanReal_FindStepOut(&plan, 1, 0, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_DOUBLE_EQ(record->outParams->EnergyBalance().GetValue(), 0.97);
    // The fixture's 30 and 45 degrees would give non-zero angles, so 0 shows that they were not
    // stored for the failed task.
    EXPECT_EQ(record->polarAngle, 0);
    EXPECT_EQ(record->polarizationAngle, 0);
}

} // namespace
