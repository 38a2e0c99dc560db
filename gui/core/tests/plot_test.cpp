// The plot builders over fixture plans: a 1D wavelength range with a failed step, the orders of
// a computation without scanning, and a 3 x 4 two-dimensional scanning.
#include "gui/core/plot.h"

#include "common/message_reporter.h"
#include "gui/core/function_key.h"
#include "gui/core/function_units.h"
#include "gui/core/item_ids.h"
#include "gui/core/plottable_function.h"
#include "reports/tests/text_report_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Plottable quantities used here.
constexpr int kEnergyBalance = 0;
// These ids index kPlottableFunctions; 23 and 38 read the same efficiency, but 38 is plotted
// against the diffraction angle.
constexpr int kAbsorption = 3;
constexpr int kReflectedEfficiency = 23;
constexpr int kReflectedEfficiencyVsTheta = 38;

// The packed tree item id of a global parameter node of the scanning-plan tree (type 1,
// subtype 0 for a real kind; index the kind).
int RealParameterNode(int kind) {
    return static_cast<int>(PackItemId(1, 0, static_cast<uint32_t>(kind), 0));
}

// The plan's records of a range with a plain, sound result: balance 1, absorption 0.
void SetSound(CStepOutParams& step) {
    // HasBalanceWarning weighs the TE or TM balance next to the total one, depending on the
    // polarization, so all three have to be 1 for a record that must raise no warning.
    step.outParams->EnergyBalance().SetValue(1);
    step.outParams->EnergyBalanceTE().SetValue(1);
    step.outParams->EnergyBalanceTM().SetValue(1);
    step.outParams->Absorption().SetValue(0);
}

// Copies the x values in stored order, so a comparison checks the sequence of the points as well
// as their values. It dereferences GetPoints(), so a test asserts HasPoints() first.
std::vector<double> Xs(const CPlot& plot) {
    std::vector<double> xs;
    for (const SFunctionPoint& p : plot.GetPoints()->points)
        xs.push_back(p.x);
    return xs;
}

TEST(PlotBuilders, RealRangeGivesAPointPerStepAndMarksTheFailedOne) {
    CRecordingMessageReporter reporter;
    // Declared after the reporter, so it is destroyed first and never outlives the object it
    // points to.
    CScopedMessageReporter scope(&reporter);
    CScanParams plan;
    // 400 to 800 by 100 makes (800 - 400) / 100 + 1 = 5 steps, numbered 0 to 4.
    AddRealRange(plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 400, 800, 100, 100, 20, false, false);
    // The records are made from the ranges, so this follows the range and precedes the lookups
    // below, which dereference the record they find.
    CreateAndStampRecords(plan);
    for (int s = 0; s < 5; ++s)
        ScanReal_FindStepOut(&plan, SCAN_REAL_WAVELENGTH, 0, s)
            ->outParams->EnergyBalance()
            .SetValue(0.95 + s / 100.0);
    // The failed step keeps the balance 0.97 set above, so only its status can make its point
    // invalid.
    ScanReal_FindStepOut(&plan, SCAN_REAL_WAVELENGTH, 0, 2)->status.ok = 0;

    CPlot plot;
    // The last argument is the fixed step of a two-dimensional scanning; -1 means that none is
    // fixed.
    plot.BuildForRealScan(&plan, kEnergyBalance, SCAN_REAL_WAVELENGTH, 0, 0, 0, 0, 0, 0, 0, -1);
    ASSERT_TRUE(plot.HasPoints());
    EXPECT_FALSE(plot.HasGrid());
    EXPECT_EQ(Xs(plot), (std::vector<double>{400, 500, 600, 700, 800}));
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        const SFunctionPoint& p = plot.GetPoints()->points[static_cast<size_t>(s)];
        // The failed step still takes its place at 600 nm, so point index and step index stay
        // equal; its y is not checked.
        EXPECT_EQ(p.IsInvalid(), s == 2);
        if (s != 2) {
            EXPECT_DOUBLE_EQ(p.y, 0.95 + s / 100.0);
        }
    }
    EXPECT_EQ(plot.xType, AXIS_TYPE_LENGTH);
    EXPECT_EQ(plot.yType, AXIS_TYPE_REAL);
    EXPECT_EQ(plot.GetPoints()->xUnit, AXIS_UNIT_NM);
    // The literal 1 is the wavelength's kind. The last field stays -1 when no step is fixed, and
    // is not turned into step + 1 = 0.
    EXPECT_EQ(plot.firstKey, PackFunctionKeyReal(kEnergyBalance, 1, 0, 0, 0, 0, -1));
    // No other parameter: its key is an integer-class key of kind 0 and range 0.
    EXPECT_EQ(plot.secondKey, PackFunctionKeyInt(kEnergyBalance, 0, 0, 0, 0, 0, -1));
    EXPECT_TRUE(reporter.shown.empty());
}

TEST(PlotBuilders, IntegerAndBorderRangesUseTheirFamilies) {
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    CScanParams plan;
    AddIntRange(plan, SCAN_INT_COLLOCATION_POINTS, 100, 130, 10, 100, 20, false, false);
    // Neither 0.01 nor the ends 0.1 and 0.13 are exact in binary, so this range also tests that
    // rounding does not lose the last of the 4 steps.
    AddLBRange(plan, SCAN_LB_DEPTH, 1, SCAN_UNIT_MKM, 0.1, 0.13, 0.01, 100, 20, false, false);
    CreateAndStampRecords(plan);

    CPlot integer;
    integer.BuildForIntScan(&plan, kEnergyBalance, SCAN_INT_COLLOCATION_POINTS, 0, 0, 0, 0, 0, 0, 0,
                            -1);
    ASSERT_TRUE(integer.HasPoints());
    EXPECT_EQ(Xs(integer), (std::vector<double>{100, 110, 120, 130}));
    EXPECT_EQ(integer.xType, AXIS_TYPE_DISCRETE);
    EXPECT_EQ(integer.GetPoints()->xUnit, AXIS_UNIT_NONE);
    EXPECT_EQ(integer.firstKey,
              PackFunctionKeyInt(kEnergyBalance, SCAN_INT_COLLOCATION_POINTS, 0, 0, 0, 0, -1));

    CPlot border;
    // An item range is found by kind and item number together: the 1 after the kind is the one
    // given to AddLBRange, and it returns in the key below.
    border.BuildForItemScan(&plan, kEnergyBalance, SCAN_LB_DEPTH, 1, 0, 0, 0, 0, 0, 0, 0, -1);
    ASSERT_TRUE(border.HasPoints());
    const std::vector<double> xs = Xs(border);
    // The loop below runs over whatever xs holds, so a missing point would go unnoticed without
    // this check.
    ASSERT_EQ(xs.size(), 4u);
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], 0.1 + 0.01 * static_cast<double>(i), 1e-12);
    EXPECT_EQ(border.xType, AXIS_TYPE_LENGTH);
    EXPECT_EQ(border.GetPoints()->xUnit, AXIS_UNIT_MKM);
    EXPECT_EQ(border.firstKey,
              PackFunctionKeyItem(kEnergyBalance, SCAN_LB_DEPTH, 1, 0, 0, 0, 0, -1));
    EXPECT_TRUE(reporter.shown.empty());
}

// A computation without scanning: its single result holds the reflected orders -3..2 with
// diffraction angles 10 m degrees; -3 and 2 are past grazing (state 2).
struct SOrdersPlan {
    CScanParams plan;

    SOrdersPlan() {
        // Equal ends and a zero step give a single step, hence the single record that holds the
        // result.
        AddRealRange(plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 600, 600, 0, 100, 20, false, false);
        CreateAndStampRecords(plan);
        // The flag makes the plan count as unscanned, yet its result is still reached as step 0 of
        // the wavelength's range 0.
        plan.noScanning = 1;
        CStepOutParams& step = *ScanReal_FindStepOut(&plan, SCAN_REAL_WAVELENGTH, 0, 0);
        SetSound(step);
        COutParams& out = *step.outParams;
        // Sets the span of orders before GetAt(m) is used with negative numbers.
        out.SetReflectedOrders(-3, 2, true);
        for (int m = -3; m <= 2; ++m) {
            // Runs from 0.1 at order -3 to 0.6 at order 2, so a value tells which order it came
            // from.
            out.Efficiency().GetAt(m).SetValue(0.1 * (m + 4));
            out.DiffractionAngle().GetAt(m).SetValue(10.0 * m);
            out.OrderFlag().GetAt(m) = (m == -3 || m == 2) ? 2 : 1;
        }
    }
};

TEST(PlotBuilders, OrdersOfTheUnscannedResult) {
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    SOrdersPlan f;
    // Against the order number: every reflected order.
    CPlot byOrder;
    // The curve takes in all orders of the record, so the order argument 0 does not narrow it to
    // order 0.
    byOrder.BuildForRealScan(&f.plan, kReflectedEfficiency, SCAN_REAL_WAVELENGTH, 0, 0, 0, 0, 0,
                             PLOT_VS_ORDER, 0, -1);
    ASSERT_TRUE(byOrder.HasPoints());
    EXPECT_EQ(Xs(byOrder), (std::vector<double>{-3, -2, -1, 0, 1, 2}));
    for (const SFunctionPoint& p : byOrder.GetPoints()->points) {
        // State 2 does not matter here: orders -3 and 2 are valid points when the axis is the
        // order number.
        EXPECT_FALSE(p.IsInvalid());
        EXPECT_NEAR(p.y, 0.1 * (p.x + 4), 1e-12);
    }
    EXPECT_EQ(byOrder.xType, AXIS_TYPE_DISCRETE);
    EXPECT_EQ(byOrder.GetPoints()->xUnit, AXIS_UNIT_NONE);
    EXPECT_FALSE(byOrder.HasGrid());

    // Against the diffraction angle: the evanescent orders at both ends are left out.
    CPlot byAngle;
    byAngle.BuildForRealScan(&f.plan, kReflectedEfficiencyVsTheta, SCAN_REAL_WAVELENGTH, 0, 0, 0, 0,
                             0, PLOT_VS_ANGLE, 0, -1);
    ASSERT_TRUE(byAngle.HasPoints());
    // Orders -2 to 1 remain. Order -3 would be at -30 and order 2 at 20.
    EXPECT_EQ(Xs(byAngle), (std::vector<double>{-20, -10, 0, 10}));
    // The first point is now order -2, with 0.1 * (-2 + 4) = 0.2.
    EXPECT_NEAR(byAngle.GetPoints()->points[0].y, 0.2, 1e-12);
    EXPECT_EQ(byAngle.xType, AXIS_TYPE_DIFFRACTION_ANGLE);
    EXPECT_EQ(byAngle.GetPoints()->xUnit, AXIS_UNIT_DEG);
    EXPECT_EQ(byAngle.firstKey,
              PackFunctionKeyReal(kReflectedEfficiencyVsTheta, 1, 0, 0, 0, PLOT_VS_ANGLE, -1));
    EXPECT_TRUE(reporter.shown.empty());

    // A failed step: keys, but no points.
    ScanReal_FindStepOut(&f.plan, SCAN_REAL_WAVELENGTH, 0, 0)->status.ok = 0;
    // Built into the plot that already holds six points, so this also shows that a build drops the
    // points of the one before.
    byOrder.BuildForRealScan(&f.plan, kReflectedEfficiency, SCAN_REAL_WAVELENGTH, 0, 0, 0, 0, 0,
                             PLOT_VS_ORDER, 0, -1);
    EXPECT_FALSE(byOrder.HasPoints());
    EXPECT_EQ(byOrder.firstKey,
              PackFunctionKeyReal(kReflectedEfficiency, 1, 0, 0, 0, PLOT_VS_ORDER, -1));
}

// Wavelength 400..600 nm by 100 (3 steps) by polar angle 0..30 deg by 10 (4 steps) in 2D
// scanning 1. The record of (s1, s2) has absorption 10 s1 + s2 and reflected orders -1..1
// with efficiency (10 s1 + s2 + m + 1) / 100; the record (1, 2) has a balance of 1.5.
struct S2DPlan {
    CScanParams plan;

    S2DPlan() {
        // ScanReal_InsertRange takes no unit, so each kind's unit is set apart from the numbers of
        // its range.
        EXPECT_TRUE(ScanReal_SetUnit(&plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM));
        EXPECT_TRUE(ScanReal_SetUnit(&plan, SCAN_REAL_POLAR_ANGLE, SCAN_UNIT_DEG));
        // Both ranges carry kScan2DBase + 1, which ties them into one scanning and is also the
        // index of its records in stepOuts.
        EXPECT_TRUE(ScanReal_InsertRange(&plan, SCAN_REAL_WAVELENGTH, 400, 600, 100, 100, 20, false,
                                         false, kScan2DBase + 1, 1));
        EXPECT_TRUE(ScanReal_InsertRange(&plan, SCAN_REAL_POLAR_ANGLE, 0, 30, 10, 100, 20, false,
                                         false, kScan2DBase + 1, 1));
        CreateAndStampRecords(plan);
        // The step counts 3 and 4 go in the order of Record(s1, s2): wavelength first, polar angle
        // second.
        Stamp2D(plan, 1, SCAN_GROUP_REAL, SCAN_REAL_WAVELENGTH, -1, 3, SCAN_GROUP_REAL,
                SCAN_REAL_POLAR_ANGLE, -1, 4);
        for (int s1 = 0; s1 < 3; ++s1)
            for (int s2 = 0; s2 < 4; ++s2) {
                CStepOutParams& step = Record(s1, s2);
                // Sets the absorption to 0, so it has to come before the line that stores the
                // record's own absorption.
                SetSound(step);
                // The two digits name the record: 12 is wavelength step 1 and polar step 2.
                step.outParams->Absorption().SetValue(10 * s1 + s2);
                step.outParams->SetReflectedOrders(-1, 1, true);
                // The efficiency tells the order too: record (2, 3) holds 0.23, 0.24 and 0.25 for
                // orders -1, 0 and 1.
                for (int m = -1; m <= 1; ++m)
                    step.outParams->Efficiency().GetAt(m).SetValue((10 * s1 + s2 + m + 1) / 100.0);
            }
        // Has to follow the loops, where SetSound would put the balance back to 1. 1.5 is outside
        // 0.9..1.1 but below 10, so it gives a warning.
        Record(1, 2).outParams->EnergyBalance().SetValue(1.5);
    }

    // The second parameter runs fastest: (1, 2) is index 6 and (2, 3) is 11, the last of 12. The 4
    // is the number of polar steps and must change with that range.
    CStepOutParams& Record(int s1, int s2) { return plan.stepOuts[kScan2DBase + 1][s1 * 4 + s2]; }
};

TEST(PlotBuilders, WholeTwoDimensionalScanningIsAGridRowByRow) {
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    S2DPlan f;
    CPlot plot;
    // With another parameter named and the fixed step at -1, the build covers both ranges in full.
    plot.BuildForRealScan(&f.plan, kAbsorption, SCAN_REAL_WAVELENGTH, 0, 0, 0,
                          RealParameterNode(SCAN_REAL_POLAR_ANGLE), 0, 0, 1, -1);
    ASSERT_TRUE(plot.HasPoints());
    ASSERT_TRUE(plot.HasGrid());
    EXPECT_EQ(plot.GetGrid()->columns, 3);
    EXPECT_EQ(plot.GetGrid()->rows, 4);
    ASSERT_EQ(plot.GetPoints()->GetCount(), 12);
    int warnings = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(10 * i + j);
            // The points run the other way round from the records: here the wavelength is fastest.
            // Record (1, 2) has record index 6 but becomes point 2 * 3 + 1 = 7.
            const SFunctionPoint& p = plot.GetPoints()->points[static_cast<size_t>(j * 3 + i)];
            EXPECT_DOUBLE_EQ(p.x, 400 + 100 * i);
            EXPECT_DOUBLE_EQ(p.z, 10 * j);
            EXPECT_FALSE(p.IsInvalid());
            EXPECT_DOUBLE_EQ(p.y, 10 * i + j);
            // A balance warning is only a flag on the point, which stays valid and keeps its y.
            EXPECT_EQ(p.secondFlags != 0, HasBalanceWarning(f.Record(i, j)));
            warnings += p.secondFlags != 0;
        }
    // The comparison in the loop would also hold if no record ever gave a warning, so the count is
    // checked on its own.
    EXPECT_EQ(warnings, 1); // the record (1, 2) alone
    EXPECT_EQ(plot.xType, AXIS_TYPE_LENGTH);
    EXPECT_EQ(plot.zType, AXIS_TYPE_ANGLE);
    EXPECT_EQ(plot.GetPoints()->xUnit, AXIS_UNIT_NM);
    EXPECT_EQ(plot.GetPoints()->zUnit, AXIS_UNIT_DEG);
    EXPECT_EQ(plot.GetOtherParameter().parameterClass, FUNCTION_KEY_CLASS_REAL);
    EXPECT_EQ(plot.GetOtherParameter().kind, SCAN_REAL_POLAR_ANGLE);
    EXPECT_EQ(plot.GetOtherParameter().step, 10);
    // The third field is the number of the two-dimensional scanning. The first key belongs to the
    // x axis, the wavelength, and the second to the polar angle, kind 2.
    EXPECT_EQ(plot.firstKey, PackFunctionKeyReal(kAbsorption, 1, 1, 0, 0, 0, -1));
    EXPECT_EQ(plot.secondKey, PackFunctionKeyReal(kAbsorption, 2, 1, 0, 0, 0, -1));
    EXPECT_TRUE(reporter.shown.empty());
}

TEST(PlotBuilders, CurveAlongTheOtherParameterAtAFixedStep) {
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    S2DPlan f;
    CPlot plot;
    // The last argument fixes wavelength step 1, which is 500 nm, and leaves the polar angle to
    // run along x.
    plot.BuildForRealScan(&f.plan, kAbsorption, SCAN_REAL_WAVELENGTH, 0, 0, 0,
                          RealParameterNode(SCAN_REAL_POLAR_ANGLE), 0, 0, 1, 1);
    ASSERT_TRUE(plot.HasPoints());
    EXPECT_EQ(Xs(plot), (std::vector<double>{0, 10, 20, 30}));
    for (int j = 0; j < 4; ++j)
        EXPECT_DOUBLE_EQ(plot.GetPoints()->points[static_cast<size_t>(j)].y, 10 + j);
    EXPECT_EQ(plot.xType, AXIS_TYPE_ANGLE);
    EXPECT_EQ(plot.GetPoints()->xUnit, AXIS_UNIT_DEG);
    // Filed under the other parameter's key; both keys carry the fixed step + 1.
    EXPECT_EQ(plot.firstKey, PackFunctionKeyReal(kAbsorption, 2, 1, 0, 0, 0, 2));
    // The wavelength has moved to the second key, the reverse of the whole grid, because it is now
    // the fixed parameter.
    EXPECT_EQ(plot.secondKey, PackFunctionKeyReal(kAbsorption, 1, 1, 0, 0, 0, 2));
    EXPECT_TRUE(reporter.shown.empty());
}

TEST(PlotBuilders, OrderFunctionOfATwoDimensionalScanningNeedsAFixedStepInRange) {
    S2DPlan f;
    // The polar angle has steps 0 to 3: 4 is one past the last, -1 fixes nothing and 7 is far
    // outside.
    for (int fixedStep : {4, -1, 7}) {
        SCOPED_TRACE(fixedStep);
        // A new reporter for each value, so that the count of one message below belongs to a
        // single build.
        CRecordingMessageReporter reporter;
        CScopedMessageReporter scope(&reporter);
        CPlot plot;
        plot.BuildForRealScan(&f.plan, kReflectedEfficiency, SCAN_REAL_WAVELENGTH, 0, 0, 0,
                              RealParameterNode(SCAN_REAL_POLAR_ANGLE), 2, PLOT_VS_ORDER, 1,
                              fixedStep);
        EXPECT_FALSE(plot.HasPoints());
        // A refused build leaves both keys at 0, unlike a failed step of an unscanned result,
        // which still gets its first key.
        EXPECT_EQ(plot.firstKey, 0);
        EXPECT_EQ(plot.secondKey, 0);
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_EQ(reporter.shown[0].text, "Can't create plot. Please specify correct parameters");
        EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Information);
    }
    // A fixed step of the other parameter's range: the orders of the record (2, 3).
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    CPlot plot;
    // Here the 2 after the node is the wavelength step, so the record is (2, 3). Fixed step 3
    // would be out of range for the wavelength's three steps, so the limit is the polar angle's.
    plot.BuildForRealScan(&f.plan, kReflectedEfficiency, SCAN_REAL_WAVELENGTH, 0, 0, 0,
                          RealParameterNode(SCAN_REAL_POLAR_ANGLE), 2, PLOT_VS_ORDER, 1, 3);
    ASSERT_TRUE(plot.HasPoints());
    EXPECT_EQ(Xs(plot), (std::vector<double>{-1, 0, 1}));
    // Order -1 of record (2, 3): (10 * 2 + 3 - 1 + 1) / 100 = 0.23.
    EXPECT_NEAR(plot.GetPoints()->points[0].y, 0.23, 1e-12);
    ASSERT_TRUE(plot.HasGrid());
    EXPECT_EQ(plot.GetGrid()->columns, 3);
    EXPECT_EQ(plot.GetGrid()->rows, 1);
    EXPECT_EQ(plot.zType, AXIS_TYPE_DISCRETE);
    EXPECT_EQ(plot.secondKey, PackFunctionKeyReal(kReflectedEfficiency, 1, 1, 0, 2, 1, 4));
    // The order number is no scanned parameter, so its key is an integer-class one of kind 0,
    // while the wavelength goes to the second key. The final 4 is fixed step 3 plus 1.
    EXPECT_EQ(plot.firstKey, PackFunctionKeyInt(kReflectedEfficiency, 0, 1, 0, 2, 1, 4));
    EXPECT_TRUE(reporter.shown.empty());
}

TEST(PlotBuilders, PlanErrorsAreReportedAndTheBuildGoesOn) {
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    CScanParams plan;
    AddRealRange(plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 400, 800, 100, 100, 20, false, false);
    CreateAndStampRecords(plan);
    CPlot plot;
    // Kind 15 is no real kind: every range query fails with "Invalid parameter identifier".
    plot.BuildForRealScan(&plan, kEnergyBalance, 15, 0, 0, 0, 0, 0, 0, 0, -1);
    // Several queries may fail in one build, so only the first message is checked and not their
    // number.
    ASSERT_FALSE(reporter.shown.empty());
    EXPECT_EQ(reporter.shown[0].text, "Scanning parameters error:\nInvalid parameter identifier");
    // The points object exists but is empty, so HasPoints() alone does not promise a point to
    // read.
    ASSERT_TRUE(plot.HasPoints());
    EXPECT_EQ(plot.GetPoints()->GetCount(), 0);
    EXPECT_EQ(plot.firstKey, PackFunctionKeyReal(kEnergyBalance, 15, 0, 0, 0, 0, -1));
}

} // namespace
