// The input of a computed step: the scanned values, the step's numbers of collocation points and
// terms and what the Solver derives from them for the step; the task input left as it was.
#include "reports/step_in_params.h"

#include "common/storage.h"
#include "kernel/scan_step_dependents.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "text_report_fixtures.h"

#include <gtest/gtest.h>

namespace {

// The record of step s of the first range of a one-dimensional real column.
CStepOutParams& RealStep(CScanParams& plan, int kind, int s) {
    return plan.stepOuts[kind][s];
}

TEST(MakeStepInParams, WavelengthStepWithOwnL) {
    auto in = MakeGrating();
    const auto before = BytesOf(*in);
    CScanParams plan;
    AddRealRange(plan, 1, SCAN_UNIT_NM, 500, 700, 100, 150, 33, true, true);
    CreateAndStampRecords(plan);

    SStepTermCounts counts;
    auto copy = MakeStepInParams(RealStep(plan, 1, 2), &plan, in.get(), -1, &counts);
    EXPECT_DOUBLE_EQ(copy->Wavelength().GetValueIn(LENGTH_UNIT_NM), 700);
    EXPECT_EQ(copy->GreenTerms().GetValue(), 33);
    EXPECT_EQ(copy->CollocationPoints().GetValue(), 150);
    EXPECT_EQ(counts.current, (STermCounts{150, 33}));
    EXPECT_EQ(BytesOf(*in), before) << "the task input changed";

    // Apart from these three values and what the Solver derives from them for the step (the
    // optics at the wavelength, the incidence, the grooved area fitted to the beam) the copy is
    // the task input.
    in->Wavelength().SetValueIn(700, LENGTH_UNIT_NM);
    in->GreenTerms().SetValue(33);
    in->CollocationPoints().SetValue(150);
    UpdateScanStepDependents(*in);
    EXPECT_EQ(BytesOf(*copy), BytesOf(*in));
}

TEST(MakeStepInParams, PeriodScanRescalesOnlyMarkedBorders) {
    auto in = MakeGrating(4); // borders on layers 1, 2, 3
    CBorderParams& marked = *in->GetLayerList().GetLayer(1)->GetBorder();
    marked.ResizingForScanning().SetValue(1);
    marked.SintraDepth().SetValueIn(150, LENGTH_UNIT_NM);
    CBorderParams& kept = *in->GetLayerList().GetLayer(2)->GetBorder();
    kept.ResizingForScanning().SetValue(0);
    const auto before = BytesOf(*in);
    CScanParams plan;
    AddRealRange(plan, 8, SCAN_UNIT_NM, 1000, 2000, 1000, 100, 20, false, false);
    CreateAndStampRecords(plan);

    auto copy = MakeStepInParams(RealStep(plan, 8, 1), &plan, in.get());
    EXPECT_DOUBLE_EQ(copy->Period().GetValueIn(LENGTH_UNIT_NM), 2000);
    EXPECT_DOUBLE_EQ(copy->Frequency().GetValue(), 500);
    const CBorderParams& m = *copy->GetLayerList().GetLayer(1)->GetBorder();
    EXPECT_DOUBLE_EQ(m.Depth().GetValueIn(LENGTH_UNIT_NM), 400);
    EXPECT_DOUBLE_EQ(m.RidgeWidth().GetValueIn(LENGTH_UNIT_NM), 600);
    EXPECT_DOUBLE_EQ(m.BottomWidth().GetValueIn(LENGTH_UNIT_NM), 600);
    EXPECT_DOUBLE_EQ(m.SintraDepth().GetValueIn(LENGTH_UNIT_NM), 300);
    EXPECT_DOUBLE_EQ(m.LeftAngle().GetValueIn(ANGLE_UNIT_DEG), 45) << "angles keep the shape";
    const CBorderParams& k = *copy->GetLayerList().GetLayer(2)->GetBorder();
    EXPECT_DOUBLE_EQ(k.Depth().GetValueIn(LENGTH_UNIT_NM), 200);
    EXPECT_DOUBLE_EQ(k.RidgeWidth().GetValueIn(LENGTH_UNIT_NM), 300);
    EXPECT_EQ(BytesOf(*in), before);
}

TEST(MakeStepInParams, AStepAtTheInputsOwnPeriodLeavesTheGroovesExactlyAsStored) {
    auto in = MakeGrating(4);
    CBorderParams& marked = *in->GetLayerList().GetLayer(1)->GetBorder();
    marked.ResizingForScanning().SetValue(1);
    // A length as a stored input may carry it, with digits below those an entry is rounded to:
    // rescaling by 1 would round it away.
    const double stored = 300.000012345678;
    CStorage raw;
    raw << stored;
    raw.Rewind();
    marked.RidgeWidth().Read(&raw);
    in->Period().SetValueIn(1000, LENGTH_UNIT_NM);
    in->Frequency().SetValue(1000);
    CScanParams plan;
    AddRealRange(plan, 8, SCAN_UNIT_NM, 1000, 1000, 0, 100, 20, false, false);
    CreateAndStampRecords(plan);

    auto copy = MakeStepInParams(RealStep(plan, 8, 0), &plan, in.get());
    EXPECT_EQ(
        copy->GetLayerList().GetLayer(1)->GetBorder()->RidgeWidth().GetValueIn(LENGTH_UNIT_NM),
        stored);
    UpdateScanStepDependents(*in);
    EXPECT_EQ(BytesOf(*copy), BytesOf(*in)) << "the step is the input itself";
}

TEST(MakeStepInParams, SharedBorderIsRescaledOnce) {
    // Layers 1 and 3 hold one border, layer 2 another: the walk over the border numbers meets
    // the first border twice, but it is one groove and grows once.
    auto in = MakeGrating(3);
    CLayerList& list = in->GetLayerList();
    list.InsertLayerWithBorder(3, list.GetLayer(1)->GetBorderIndex());
    ASSERT_EQ(list.GetCount(), 4);
    CBorderParams& shared = *list.GetLayer(1)->GetBorder();
    shared.ResizingForScanning().SetValue(1);
    CScanParams plan;
    AddRealRange(plan, 8, SCAN_UNIT_NM, 1000, 2000, 1000, 100, 20, false, false);
    CreateAndStampRecords(plan);
    auto copy = MakeStepInParams(RealStep(plan, 8, 1), &plan, in.get());
    EXPECT_DOUBLE_EQ(
        copy->GetLayerList().GetLayer(3)->GetBorder()->Depth().GetValueIn(LENGTH_UNIT_NM), 400);
}

TEST(MakeStepInParams, SeparatingSolverFollowsThePropagatingOrders) {
    // Period 1000 nm at normal incidence in air: orders up to |m| = 1 at 600 nm, 2 at 400 nm.
    auto in = MakeGrating();
    in->CalculationMode().SetValue(0);
    ASSERT_EQ(in->CountPropagatingOrders(), 1);
    CScanParams plan;
    AddRealRange(plan, 1, SCAN_UNIT_NM, 600, 400, 200, 100, 20, false, false);
    CreateAndStampRecords(plan);

    SStepTermCounts counts;
    auto first = MakeStepInParams(RealStep(plan, 1, 0), &plan, in.get(), -1, &counts);
    EXPECT_EQ(first->GreenTerms().GetValue(), 20);
    auto second = MakeStepInParams(RealStep(plan, 1, 1), &plan, in.get(), -1, &counts);
    EXPECT_EQ(second->GreenTerms().GetValue(), 21) << "one more order, one more term";
    EXPECT_EQ(counts.current, (STermCounts{100, 21}));
    EXPECT_EQ(counts.withoutOwnL, counts.current);

    // Never more terms than collocation points: N = 20 caps the 21.
    CScanParams capped;
    AddRealRange(capped, 1, SCAN_UNIT_NM, 600, 400, 200, 20, 20, true, false);
    CreateAndStampRecords(capped);
    auto c = MakeStepInParams(RealStep(capped, 1, 1), &capped, in.get());
    EXPECT_EQ(c->GreenTerms().GetValue(), 20);
    EXPECT_EQ(c->CollocationPoints().GetValue(), 20);
}

TEST(MakeStepInParams, PenetratingSolverScalesTermsWithPoints) {
    auto in = MakeGrating();
    in->CalculationMode().SetValue(1);
    CScanParams plan;
    AddRealRange(plan, 3, SCAN_UNIT_DEG, 0, 10, 10, 250, 99, true, false);
    CreateAndStampRecords(plan);
    SStepTermCounts counts;
    auto copy = MakeStepInParams(RealStep(plan, 3, 1), &plan, in.get(), -1, &counts);
    // L = 20 · 250 / 100 = 50
    EXPECT_EQ(copy->GreenTerms().GetValue(), 50);
    EXPECT_EQ(copy->CollocationPoints().GetValue(), 250);
    EXPECT_DOUBLE_EQ(copy->AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG), 10);
}

TEST(MakeStepInParams, OwnLIsCurrentButNotDefault) {
    auto in = MakeGrating();
    in->CalculationMode().SetValue(1);
    CScanParams plan;
    AddRealRange(plan, 5, SCAN_UNIT_DEG, 0, 90, 90, 200, 77, true, true);
    CreateAndStampRecords(plan);
    SStepTermCounts counts;
    MakeStepInParams(RealStep(plan, 5, 1), &plan, in.get(), -1, &counts);
    EXPECT_EQ(counts.current, (STermCounts{200, 77}));
    EXPECT_EQ(counts.withoutOwnL, (STermCounts{200, 40})); // 20 · 200 / 100
}

TEST(MakeStepInParams, IntegerKindsSetPointsAndTerms) {
    auto in = MakeGrating();
    in->CalculationMode().SetValue(1);
    CScanParams plan;
    AddIntRange(plan, 3, 100, 300, 200, 200, 20, true, false); // the number of points itself
    AddIntRange(plan, 4, 10, 30, 20, 180, 20, true, false);    // the number of terms itself
    AddIntRange(plan, 0, 1, 3, 2, 100, 20, false, false);      // meridional sections
    CreateAndStampRecords(plan);
    // Points: reference N = 200, N = 300, L = 20 · 300 / 200 = 30.
    auto points = MakeStepInParams(plan.stepOuts[kScanIntColumnBase + 3][1], &plan, in.get());
    EXPECT_EQ(points->CollocationPoints().GetValue(), 300);
    EXPECT_EQ(points->GreenTerms().GetValue(), 30);
    // Terms: L = 30, N from the range, 180.
    auto terms = MakeStepInParams(plan.stepOuts[kScanIntColumnBase + 4][1], &plan, in.get());
    EXPECT_EQ(terms->GreenTerms().GetValue(), 30);
    EXPECT_EQ(terms->CollocationPoints().GetValue(), 180);
    auto sections = MakeStepInParams(plan.stepOuts[kScanIntColumnBase + 0][1], &plan, in.get());
    EXPECT_EQ(sections->MeridionalSections().GetValue(), 3);
}

TEST(MakeStepInParams, LayerKindWritesTheItemsInterval) {
    auto in = MakeGrating(4);
    CScanParams plan;
    AddLBRange(plan, 0, 1, SCAN_UNIT_NM, 50, 150, 100, 100, 20, false, false);
    ASSERT_TRUE(ScanLB_SetItemEnd(&plan, 0, 1, 0, 2));
    ASSERT_TRUE(ScanLB_SetItemStep(&plan, 0, 1, 0, 1));
    CreateAndStampRecords(plan);
    auto copy = MakeStepInParams(plan.stepOuts[kScanLBColumnBase + 0][1], &plan, in.get());
    EXPECT_DOUBLE_EQ(copy->GetLayerList().GetLayer(1)->Shift().GetValueIn(LENGTH_UNIT_NM), 150);
    EXPECT_DOUBLE_EQ(copy->GetLayerList().GetLayer(2)->Shift().GetValueIn(LENGTH_UNIT_NM), 150);
    EXPECT_DOUBLE_EQ(copy->GetLayerList().GetLayer(3)->Shift().GetValueIn(LENGTH_UNIT_NM), 100);
}

TEST(MakeStepInParams, PermittivityKindWritesThePermittivity) {
    auto in = MakeGrating();
    CScanParams plan;
    AddLBRange(plan, 3, 1, -1, 2, 4, 2, 100, 20, false, false);
    CreateAndStampRecords(plan);
    auto copy = MakeStepInParams(plan.stepOuts[kScanLBColumnBase + 3][1], &plan, in.get());
    EXPECT_DOUBLE_EQ(copy->GetLayerList().GetLayer(1)->PermittivityRe().GetValue(), 4);
}

TEST(MakeStepInParams, BorderKindWritesBothGrooveFamilies) {
    auto in = MakeGrating(4);
    CScanParams plan;
    AddLBRange(plan, 8, 2, SCAN_UNIT_NM, 100, 300, 200, 100, 20, false, false);
    CreateAndStampRecords(plan);
    auto copy = MakeStepInParams(plan.stepOuts[kScanLBColumnBase + 8][1], &plan, in.get());
    const CBorderParams& b = *copy->GetLayerList().GetLayer(2)->GetBorder();
    EXPECT_DOUBLE_EQ(b.Depth().GetValueIn(LENGTH_UNIT_NM), 300);
    EXPECT_DOUBLE_EQ(b.SintraDepth().GetValueIn(LENGTH_UNIT_NM), 300);
    EXPECT_DOUBLE_EQ(
        copy->GetLayerList().GetLayer(1)->GetBorder()->Depth().GetValueIn(LENGTH_UNIT_NM), 200);
}

TEST(MakeStepInParams, TwoParameterStepRaisesOnly) {
    auto in = MakeGrating();
    in->CalculationMode().SetValue(1);
    CScanParams plan;
    ASSERT_TRUE(ScanReal_SetUnit(&plan, 3, SCAN_UNIT_DEG));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 3, 0, 10, 10, 300, 20, true, false, 51, 1));
    ASSERT_TRUE(ScanReal_SetUnit(&plan, 5, SCAN_UNIT_DEG));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 5, 0, 20, 10, 150, 20, true, false, 51, 1));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    Stamp2D(plan, 1, SCAN_GROUP_REAL, 3, -1, 2, SCAN_GROUP_REAL, 5, -1, 3);
    SStepTermCounts counts;
    auto copy = MakeStepInParams(plan.stepOuts[51][5], &plan, in.get(), 51, &counts);
    EXPECT_DOUBLE_EQ(copy->AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG), 10);
    EXPECT_DOUBLE_EQ(copy->PhaseDifference().GetValueIn(ANGLE_UNIT_DEG), 20);
    // First: N 300, L 20 · 300/100 = 60; second: its N 150 is lower and stays out, its scale
    // 60 · 150 / 300 = 30 is lower too.
    EXPECT_EQ(counts.current, (STermCounts{300, 60}));
}

TEST(MakeStepInParams, ValueOutOfRangePassesAndLeavesTheInput) {
    auto in = MakeGrating();
    const auto before = BytesOf(*in);
    CScanParams plan;
    // A polarization angle beyond 90 degrees.
    AddRealRange(plan, 4, SCAN_UNIT_DEG, 80, 100, 20, 100, 20, false, false);
    CreateAndStampRecords(plan);
    EXPECT_THROW(MakeStepInParams(RealStep(plan, 4, 1), &plan, in.get()), CLvxException);
    EXPECT_EQ(BytesOf(*in), before);
    // The counts still come, from the rule alone.
    const SStepTermCounts counts = ComputeStepTermCounts(RealStep(plan, 4, 1), &plan, in.get(), -1);
    EXPECT_EQ(counts.current.N, 100);
}

} // namespace
