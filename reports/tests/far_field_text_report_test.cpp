// Far-field and near-field text reports of a step.
#include "reports/far_field_text_report.h"

#include "model/near_field_params.h"
#include "text_capture.h"
#include "text_report_fixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Checks the text written for one computed step. SStepFixture prepares the input parameters, a
// one-point plan and the step's results; the report functions write them to a CTextCapture, and
// Body cuts off the title block so that the rest can be compared exactly or by fragments in order.
// The energies, efficiencies and amplitudes are binary fractions such as 0.0625, which print with
// twenty decimals and no rounding tail. Each test may change the step after the fixture is built
// and before the report is written.
const int64_t kSeconds = 1;

// A computed step of a one-point plan whose far field lists the reflected orders -1 … 1 with
// the given flags, and transmitted orders -1 … 1 with the given existence values.
struct SStepFixture {
    std::unique_ptr<CInParams> in = MakeGrating();
    CScanParams plan;
    // Points into the records owned by plan, so it is valid only while the plan lives and its
    // records stay where they are.
    CStepOutParams* step = nullptr;

    // Polarization 0 gives the TE labels, 1 the TM labels, and 2 or more both sets. The arrays
    // hold orders -1, 0 and 1 at positions 0, 1 and 2, hence the index m + 1 below.
    SStepFixture(int polarization, const int flags[3], const int exists[3]) {
        AddRealRange(plan, 1, SCAN_UNIT_NM, 600, 600, 0, 100, 20, false, false);
        // The records have to exist before the address of the step is taken from them further
        // down.
        CreateAndStampRecords(plan);
        Scan_TestAndSetNoScanning(&plan);
        step = &plan.stepOuts[1][0];
        COutParams& o = *step->outParams;
        const bool both = polarization >= 2;
        // Sets the order range first, since the loop below addresses the values by order number
        // from -1 to 1.
        o.SetReflectedOrders(-1, 1, both);
        o.PolarizationType().SetValue(polarization);
        // Each balance is the sum of its three parts: 0.25 + 0.5 + 0.25 = 1 here, 0.0625 + 0.5 +
        // 0.1875 = 0.75 for TE and 0.0625 + 0.03125 + 0.03125 = 0.125 for TM.
        o.EnergyBalance().SetValue(1.0);
        o.Absorption().SetValue(0.25);
        o.ReflectedEnergy().SetValue(0.5);
        o.TransmittedEnergy().SetValue(0.25);
        o.EnergyBalanceTE().SetValue(0.75);
        o.AbsorptionTE().SetValue(0.0625);
        o.ReflectedEnergyTE().SetValue(0.5);
        o.TransmittedEnergyTE().SetValue(0.1875);
        o.EnergyBalanceTM().SetValue(0.125);
        o.AbsorptionTM().SetValue(0.0625);
        o.ReflectedEnergyTM().SetValue(0.03125);
        o.TransmittedEnergyTM().SetValue(0.03125);
        o.PhaseOfIncidence().SetValueIn(10, ANGLE_UNIT_DEG);
        o.ConditionNumber().SetValue(2);
        o.CriticalAngles().SetValue(0.5);
        o.AzimuthReflected().SetValueIn(5, ANGLE_UNIT_DEG);
        o.AzimuthTransmitted().SetValueIn(-5, ANGLE_UNIT_DEG);
        for (int m = -1; m <= 1; ++m) {
            // Gives 0.125, 0.25 and 0.375 for orders -1, 0 and 1, so a value printed under the
            // wrong order is noticed.
            o.Efficiency().GetAt(m).SetValue(0.25 + 0.125 * m);
            o.EfficiencyTE().GetAt(m).SetValue(0.5);
            o.EfficiencyTM().GetAt(m).SetValue(0.0625);
            o.DiffractionAngle().GetAt(m).SetValueIn(30 * m, ANGLE_UNIT_DEG);
            o.OrderFlag().GetAt(m).SetValue(flags[m + 1]);
            // Phase and amplitude are filled only for a single polarization; the report for both
            // polarizations is expected to have no such lines.
            if (!both) {
                o.Phase().GetAt(m).SetValueIn(90, ANGLE_UNIT_DEG);
                o.Amplitude().GetAt(m).SetValue(0.5);
            }
        }
        COutParamsForTransmittedOrders& t = *step->transmittedOrders;
        t.Allocate(-1, 1, both);
        for (int m = -1; m <= 1; ++m) {
            t.SetEfficiency(m, 0.125);
            t.SetEfficiencyTE(m, 0.25);
            t.SetEfficiencyTM(m, 0.375);
            // These setters take plain degrees: 20 * m is printed as 20 deg for order 1. The
            // reflected angles above name their unit instead.
            t.SetPolarAngle(m, 20 * m);
            t.SetPhase(m, 45);
            t.SetAmplitude(m, 0.75);
            t.SetExists(m, exists[m + 1]);
        }
        // Held in radians and printed in degrees, as 45 and 90. Both belong to the step and not to
        // an order, so the same two lines recur under each listed order.
        step->polarizationAngle = std::numbers::pi / 4;
        step->phaseDifference = std::numbers::pi / 2;
    }

    std::string Report(bool continued = false) {
        CTextCapture out;
        // An expectation, because the fatal assertions of gtest need a function returning void. A
        // failed write therefore still returns whatever text was captured.
        EXPECT_TRUE(WriteFarFieldReport(*step, &plan, in.get(), out.File(), "Task", 0, &kSeconds, 1,
                                        continued));
        return out.Text();
    }
};

// The report after its title block.
std::string Body(const std::string& report) {
    // The title block ends with a rule of 70 dashes and a blank line. Searching from the end skips
    // earlier rules of that kind; when none is found the whole report comes back, so the
    // comparison shows what was written.
    const std::string marker = std::string(70, '-') + "\n\n";
    const size_t at = report.rfind(marker);
    return at == std::string::npos ? report : report.substr(at + marker.size());
}

TEST(FarFieldTextReport, OnePolarization) {
    // Reflected flag 1 prints an order plainly, 0 adds the rayleigh line and 3 leaves the order
    // out, so order 1 is not listed. The transmitted codes differ: 0 leaves out, 1 is plain and 2
    // is rayleigh, which drops order -1 and marks order 1.
    const int flags[3] = {1, 0, 3};
    const int exists[3] = {0, 1, 2};
    SStepFixture f(0, flags, exists);
    // A snapshot of the input parameters, compared again after the report: writing it must not
    // alter them.
    const auto before = BytesOf(*f.in);
    // Within an order the equals signs line up behind the longest label, "Polarization angle".
    // They sit one column further right for order -1 than for order 0, because the minus sign
    // lengthens every label.
    EXPECT_EQ(Body(f.Report()), "Energy balance (TE)             = 1.00000000000000000000\n"
                                "Absorption (TE)                 = 0.25000000000000000000\n"
                                "Reflected energy (TE)           = 0.50000000000000000000\n"
                                "Transmitted energy (TE)         = 0.25000000000000000000\n"
                                "Phase of incident radiation     = 10.00000000000000000000 deg\n"
                                "Condition number                = 2.00000000000000000000\n"
                                "Critical angles parameter       = 0.50000000000000000000\n"
                                "\nReflected orders:\n"
                                "\n"
                                "Efficiency (TE) (order: -1)    = 0.12500000000000000000\n"
                                "Phase (TE) (order: -1)         = 90.00000000000000000000 deg\n"
                                "Amplitude (TE) (order: -1)     = 0.50000000000000000000\n"
                                "Polar angle (order: -1)        = -30.00000000000000000000 deg\n"
                                "Azimuth angle (order: -1)      = 5.00000000000000000000 deg\n"
                                "Polarization angle (order: -1) = 45.00000000000000000000 deg\n"
                                "Phase difference (order: -1)   = 90.00000000000000000000 deg\n"
                                "\n"
                                "Efficiency (TE) (order: 0)    = 0.25000000000000000000\n"
                                "Phase (TE) (order: 0)         = 90.00000000000000000000 deg\n"
                                "Amplitude (TE) (order: 0)     = 0.50000000000000000000\n"
                                "Polar angle (order: 0)        = 0.00000000000000000000 deg\n"
                                "Azimuth angle (order: 0)      = 5.00000000000000000000 deg\n"
                                "Polarization angle (order: 0) = 45.00000000000000000000 deg\n"
                                "Phase difference (order: 0)   = 90.00000000000000000000 deg\n"
                                "This order is rayleigh\n"
                                "\nTransmitted orders:\n"
                                "\n"
                                "Efficiency (TE) (order: 0)    = 0.12500000000000000000\n"
                                "Phase (TE) (order: 0)         = 45.00000000000000000000 deg\n"
                                "Amplitude (TE) (order: 0)     = 0.75000000000000000000\n"
                                "Polar angle (order: 0)        = 0.00000000000000000000 deg\n"
                                "Azimuth angle (order: 0)      = -5.00000000000000000000 deg\n"
                                "Polarization angle (order: 0) = 45.00000000000000000000 deg\n"
                                "Phase difference (order: 0)   = 90.00000000000000000000 deg\n"
                                "\n"
                                "Efficiency (TE) (order: 1)    = 0.12500000000000000000\n"
                                "Phase (TE) (order: 1)         = 45.00000000000000000000 deg\n"
                                "Amplitude (TE) (order: 1)     = 0.75000000000000000000\n"
                                "Polar angle (order: 1)        = 20.00000000000000000000 deg\n"
                                "Azimuth angle (order: 1)      = -5.00000000000000000000 deg\n"
                                "Polarization angle (order: 1) = 45.00000000000000000000 deg\n"
                                "Phase difference (order: 1)   = 90.00000000000000000000 deg\n"
                                "This order is rayleigh\n");
    EXPECT_EQ(BytesOf(*f.in), before);
}

TEST(FarFieldTextReport, BothPolarizations) {
    // Reflected flag 2 and transmitted value 3 both stand for the note about the central plane
    // section, here on order -1 of either side. Transmitted value 0 removes order 1.
    const int flags[3] = {2, 1, 1};
    const int exists[3] = {3, 1, 0};
    SStepFixture f(2, flags, exists);
    const std::string body = Body(f.Report());
    // Only the listed fragments and their sequence are checked; other lines may stand between
    // them. The sequence matters as several labels, such as the one for order -1, occur on both
    // the reflected and the transmitted side.
    EXPECT_TRUE(ContainsInOrder(
        body, {"Energy balance                  = 1.00000000000000000000",
               "Transmitted energy              = 0.25000000000000000000",
               "Critical angles parameter       = 0.50000000000000000000",
               "Energy balance TE               = 0.75000000000000000000",
               "Absorption TE                   = 0.06250000000000000000",
               "Reflected energy TE             = 0.50000000000000000000",
               "Transmitted energy TE           = 0.18750000000000000000",
               "Energy balance TM               = 0.12500000000000000000",
               "Absorption TM                   = 0.06250000000000000000",
               "Reflected energy TM             = 0.03125000000000000000",
               "Transmitted energy TM           = 0.03125000000000000000",
               "Reflected orders:",
               "Efficiency (order: -1)         = 0.12500000000000000000",
               "Efficiency (TE) (order: -1)    = 0.50000000000000000000",
               "Efficiency (TM) (order: -1)    = 0.06250000000000000000",
               "Polar angle (order: -1)        = -30.00000000000000000000 deg",
               "This order does not exist for the central plane section and central plane wave",
               "Efficiency (order: 1)         = 0.37500000000000000000",
               "Transmitted orders:",
               "Efficiency (order: -1)         = 0.12500000000000000000",
               "Efficiency (TE) (order: -1)    = 0.25000000000000000000",
               "Efficiency (TM) (order: -1)    = 0.37500000000000000000",
               "This order does not exist for the central plane section and central plane wave",
               "Efficiency (order: 0)         = 0.12500000000000000000"}));
    // The prefix covers the TE and the TM label at once but does not match "Phase difference" or
    // "Phase of incident radiation".
    EXPECT_EQ(body.find("Phase (T"), std::string::npos);
    // Reflected order 1 has the same label with 0.375, so the search includes the start of the
    // transmitted value, 0.125, to tell the two apart.
    EXPECT_EQ(body.find("(order: 1)         = 0.125"), std::string::npos)
        << "transmitted order 1 does not exist";
}

TEST(FarFieldTextReport, TmAndNoTransmittedOrders) {
    const int flags[3] = {1, 1, 1};
    const int exists[3] = {0, 0, 0};
    SStepFixture f(1, flags, exists);
    const std::string body = Body(f.Report());
    EXPECT_TRUE(
        ContainsInOrder(body, {"Energy balance (TM)             = 1.00000000000000000000",
                               "Phase (TM) (order: 0)         = 90.00000000000000000000 deg"}));
    // When no transmitted order exists the heading goes too, instead of standing above an empty
    // list.
    EXPECT_EQ(body.find("Transmitted orders"), std::string::npos);
}

TEST(FarFieldTextReport, ExtrapolationLineAndFailedStep) {
    const int flags[3] = {1, 1, 1};
    const int exists[3] = {0, 1, 0};
    SStepFixture f(0, flags, exists);
    // Set after the fixture is built, as the line about the refractive index appears only with
    // this flag. The layer number is printed as stored: 2 becomes "#2".
    f.step->outParams->ExtrapolationFlag().SetValue(1);
    f.step->outParams->FirstExtrapolatedLayer().SetValue(2);
    EXPECT_TRUE(ContainsInOrder(Body(f.Report()),
                                {"Critical angles parameter       = 0.50000000000000000000",
                                 "RI was extrapolated in layer #2", "", "Reflected orders:"}));
    // A step that is not ok loses its whole body, orders and extrapolation line included. Category
    // and value together select the text that follows "Calculation failed".
    f.step->status.ok = 0;
    f.step->status.category = 7;
    f.step->status.value = 3;
    // One line end for the result text's CR LF, then the line end of the report.
    EXPECT_EQ(Body(f.Report()), "Calculation failed\nValue out of range\n");
}

TEST(FarFieldTextReport, NullFile) {
    const int flags[3] = {1, 1, 1};
    const int exists[3] = {0, 1, 0};
    SStepFixture f(0, flags, exists);
    // The step, plan and inputs are complete, so the null file is the only reason for the result.
    // Both writers answer it with false.
    EXPECT_FALSE(
        WriteFarFieldReport(*f.step, &f.plan, f.in.get(), nullptr, "Task", 0, &kSeconds, 1, false));
    EXPECT_FALSE(WriteNearFieldReport(*f.step, &f.plan, f.in.get(), nullptr, "Task", 0, &kSeconds,
                                      1, false));
}

// Allocation comes first, because SetAt writes into existing places. SetAt takes the value and
// then the index, counted from 1: with x = 0.25 the two points are 0.25 and 1.25.
void FillSide(CNearFieldSideParams& side, double x) {
    side.Allocate(1, 1, 0);
    side.collocationX.SetAt(x, 1);
    side.collocationX.SetAt(x + 1, 2);
}

TEST(NearFieldTextReport, SidesAsRecorded) {
    const int flags[3] = {1, 1, 1};
    const int exists[3] = {0, 1, 0};
    SStepFixture f(0, flags, exists);
    CNearFieldParams& nf = *f.step->nearField;
    CTextCapture empty;
    // The filled mark is not yet set, and without it the sides are skipped, headings included.
    WriteNearFieldSides(&nf, empty.File());
    EXPECT_EQ(empty.Text(), "") << "no data, nothing written";

    nf.filled = 1;
    FillSide(nf.upper, 0.25);
    CTextCapture one;
    EXPECT_TRUE(WriteNearFieldReport(*f.step, &f.plan, f.in.get(), one.File(), "Task", 0, &kSeconds,
                                     1, false));
    CTextCapture upper;
    // The expected text comes from the side's own WriteText, so this test covers headings, order
    // and blank lines but not the layout of the numbers.
    nf.upper.WriteText(upper.File());
    EXPECT_EQ(Body(one.Text()), "Upper border, top side:\n" + upper.Text());
    // Looks at the complete text, since Body would have removed the title.
    EXPECT_TRUE(ContainsInOrder(one.Text(), {"Near Field Parameters Report"}));

    // The lower side is written only with this mark set. It follows the upper one after a blank
    // line.
    nf.twoSides = 1;
    FillSide(nf.lower, 0.5);
    CTextCapture two, lower;
    nf.lower.WriteText(lower.File());
    // Called directly, this writes no title block, so the text is compared without Body.
    WriteNearFieldSides(&nf, two.File());
    EXPECT_EQ(two.Text(), "Upper border, top side:\n" + upper.Text() +
                              "\nLower border, bottom side:\n" + lower.Text());
}

TEST(NearFieldTextReport, FailedStepShowsItsResultText) {
    const int flags[3] = {1, 1, 1};
    const int exists[3] = {0, 1, 0};
    SStepFixture f(0, flags, exists);
    // Near-field data is present on purpose: the failed status must win, and nothing of the side
    // may be printed.
    f.step->nearField->filled = 1;
    FillSide(f.step->nearField->upper, 0.25);
    // Only ok is changed. Category and value keep what the fixture left there, which is why the
    // reason reads "No errors" beneath "Calculation failed".
    f.step->status.ok = 0;
    CTextCapture out;
    WriteNearFieldReport(*f.step, &f.plan, f.in.get(), out.File(), "Task", 0, &kSeconds, 1, false);
    EXPECT_EQ(Body(out.Text()), "Calculation failed\nNo errors\n");
}

} // namespace
