// The plottable quantities read from stored step results, the balance warning of a step, and
// the legend and scan-step names.

#include "gui/core/function_units.h"
#include "gui/core/plottable_function.h"
#include "gui/core/tests/open_result_fixture.h"
#include "model/out_params.h"
#include "model/output_quantity.h"
#include "model/step_out_params.h"
#include "reports/tests/text_report_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

namespace {

// A computed TM step: reflected orders -2..1, transmitted orders -1..1, with values that tell
// every field apart.
CStepOutParams MakeStep(bool bothPolarizations = false) {
    // Callers change single fields of this step, so what it holds by default decides the expected
    // values of the tests below.
    CStepOutParams step;
    // With any failed status GetPlottableValue gives 0 and HasBalanceWarning gives false, whatever
    // is stored.
    step.status.ok = 1;
    step.outParams = std::make_unique<COutParams>();
    COutParams& out = *step.outParams;
    out.Init();
    // Sets the span of orders before the loop reaches them by number.
    out.SetReflectedOrders(-2, 1, bothPolarizations);
    for (int m = -2; m <= 1; ++m) {
        // The three efficiencies stay in separate bands, 0.08..0.11, 0.18..0.21 and 0.28..0.31, so
        // reading the wrong one cannot give the expected value.
        out.Efficiency().GetAt(m).SetValue(0.1 + 0.01 * m);
        out.EfficiencyTE().GetAt(m).SetValue(0.2 + 0.01 * m);
        out.EfficiencyTM().GetAt(m).SetValue(0.3 + 0.01 * m);
        out.DiffractionAngle().GetAt(m).SetValue(10.0 * m);
        // One amplitude and one phase per order are set only for a step computed with a single
        // polarization.
        if (!bothPolarizations) {
            out.Amplitude().GetAt(m).SetValue(0.5 + 0.01 * m);
            out.Phase().GetAt(m).SetValue(45.0 + m);
        }
    }
    out.EnergyBalance().SetValue(0.999);
    out.Absorption().SetValue(0.001);
    out.PhaseOfIncidence().SetValue(90.0);
    out.ConditionNumber().SetValue(1234.5);
    // 0 is TE, 1 is TM and 2 is both, so the default step is a TM one.
    out.PolarizationType().SetValue(bothPolarizations ? 2 : 1);
    step.transmittedOrders = std::make_unique<COutParamsForTransmittedOrders>();
    COutParamsForTransmittedOrders& t = *step.transmittedOrders;
    // The span is one order shorter than the reflected one: order -2 exists only in reflection,
    // which shows up a mix-up of the two sides.
    t.Allocate(-1, 1, bothPolarizations);
    for (int m = -1; m <= 1; ++m) {
        t.SetEfficiency(m, 0.05 + 0.001 * m);
        t.SetEfficiencyTE(m, 0.06);
        t.SetEfficiencyTM(m, 0.07);
        t.SetPolarAngle(m, 30.0 + m);
        // Called for a step with both polarizations as well, but reading the phase or amplitude
        // back from such a step is refused, as a test below checks.
        t.SetPhase(m, -20.0);
        t.SetAmplitude(m, 0.8);
    }
    return step;
}

} // namespace

TEST(PlottableFunctionTest, TablesHoldTheirRows) {
    for (int id = 0; id < kPlottableFunctionCount; ++id) {
        // A row's id is its index, which is why tests can write kPlottableFunctions[23] for
        // quantity 23.
        EXPECT_EQ(kPlottableFunctions[id].id, id);
        int kind = -1, unit = -1;
        ASSERT_TRUE(FindPlottableFunction(id, &kind, &unit));
        // Angles are in degrees, numbers have no unit.
        EXPECT_EQ(unit, kind == AXIS_TYPE_ANGLE ? AXIS_UNIT_DEG : AXIS_UNIT_NONE) << id;
    }
    // 7 is a mark: a failed lookup must leave the kind as it was.
    int kind = 7, unit = 7;
    // The valid ids end at 44, so 45 is the first one past the table.
    EXPECT_FALSE(FindPlottableFunction(45, &kind, &unit));
    EXPECT_FALSE(FindPlottableFunction(-1, &kind, &unit));
    EXPECT_EQ(kind, 7);
    EXPECT_STREQ(kPlottableFunctions[9].name, "Transmited energy");
    EXPECT_STREQ(kPlotMenuItems[52].name, "Diffraction angle vs. trans. order number");
    // A menu row's index is not its quantity: row 52 plots quantity 20.
    EXPECT_EQ(kPlotMenuItems[52].id, 20);
    // Each menu row is offered for a computation its quantity makes sense for: a phase or an
    // amplitude only for the polarization it was computed with.
    for (const SPlotMenuItem& row : kPlotMenuItems) {
        const std::string name = row.name;
        // find() == 0 accepts the text only at the start of the name, so a name that has it
        // further on is not held to the rule.
        const bool te = name.find("Phase (TE)") == 0 || name.find("Amplitude (TE)") == 0;
        const bool tm = name.find("Phase (TM)") == 0 || name.find("Amplitude (TM)") == 0;
        if (te || tm) {
            EXPECT_EQ(row.polarizationMask, OutputQuantity_PolarizationBit(te ? 0 : 1)) << name;
        }
    }
    EXPECT_TRUE(IsPlotMenuItemOffered(kPlotMenuItems[1], 0)); // "Energy balance (TE)" for TE
    // The second argument is the type of polarization, so the TE balance is not offered for a TM
    // computation.
    EXPECT_FALSE(IsPlotMenuItemOffered(kPlotMenuItems[1], 1));
    EXPECT_TRUE(IsPlotMenuItemOffered(kPlotMenuItems[0], 2));
    // Row 0 is offered for type 2, but an unknown type such as 7 gets nothing.
    EXPECT_FALSE(IsPlotMenuItemOffered(kPlotMenuItems[0], 7));
    // For the transmitted side 23 becomes 15 and 30 becomes 22, both 8 lower, while 38 comes back
    // unchanged.
    EXPECT_EQ(GetOrderSideId(23, false), 15);
    EXPECT_EQ(GetOrderSideId(30, false), 22);
    EXPECT_EQ(GetOrderSideId(38, false), 38);
    EXPECT_EQ(GetOrderSideId(23, true), 23);
    EXPECT_STREQ(kOrderSides[0].name, "refl.");
    EXPECT_TRUE(kOrderSides[0].reflected);
}

TEST(PlottableValueTest, ReadsTheStepsResults) {
    CStepOutParams step = MakeStep();
    struct SCase {
        const char* what;
        unsigned id;
        int unit;
        int order;
        bool ok;
        double expected;
    };
    // Expected values follow from MakeStep: the incidence phase of 90 degrees is 100 grad, and the
    // transmitted angle of order 1 is 30 + 1 = 31. With a unit that is no angle unit the call
    // returns false, yet still writes the unconverted 31, so a changed value does not prove
    // success.
    const SCase cases[] = {
        {"energy balance", 0, 0, 0, true, 0.999},
        {"absorption", 3, 0, 0, true, 0.001},
        {"condition number", 13, 0, 0, true, 1234.5},
        {"phase of incidence in grad", 12, AXIS_UNIT_GRAD, 0, true, 100.0},
        {"trans. polar angle in deg", 20, AXIS_UNIT_DEG, 1, true, 31.0},
        {"trans. polar angle in radian", 20, AXIS_UNIT_RADIAN, 1, true, 31.0 * M_PI / 180.0},
        {"trans. polar angle in no angle unit", 20, AXIS_UNIT_NM, 1, false, 31.0},
        {"trans. efficiency", 15, 0, -1, true, 0.049},
        {"trans. TE efficiency vs. theta", 36, 0, 0, true, 0.06},
        {"trans. phase of one polarization", 17, AXIS_UNIT_DEG, 0, true, -20.0},
        {"trans. amplitude", 19, 0, 0, true, 0.8},
        {"refl. efficiency", 23, 0, -2, true, 0.08},
        {"refl. TM efficiency vs. theta", 44, 0, 1, true, 0.31},
        {"refl. amplitude", 27, 0, 0, true, 0.5},
        {"refl. phase in radian", 25, AXIS_UNIT_RADIAN, -1, true, 44.0 * M_PI / 180.0},
        {"refl. diffraction angle", 28, AXIS_UNIT_DEG, -2, true, -20.0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case to a number that no case expects, so a value left unwritten is
        // noticed.
        double value = -99;
        EXPECT_EQ(GetPlottableValue(nullptr, &step, c.id, &value, c.unit, c.order), c.ok);
        EXPECT_NEAR(value, c.expected, 1e-12);
    }
}

TEST(PlottableValueTest, RefusesWhatTheStepDoesNotHold) {
    CStepOutParams step = MakeStep();
    double value = -99;
    // An order one past the last reflected one, or outside the transmitted ones: the value
    // stays untouched.
    EXPECT_FALSE(GetPlottableValue(nullptr, &step, 23, &value, 0, 2));
    // A missing order leaves the output alone, so a caller that ignores the result would go on
    // with its old number.
    EXPECT_EQ(value, -99);
    EXPECT_FALSE(GetPlottableValue(nullptr, &step, 15, &value, 0, 2));
    // Order -2 exists in reflection, so this shows that the limits of the transmitted orders are
    // the ones used.
    EXPECT_FALSE(GetPlottableValue(nullptr, &step, 15, &value, 0, -2));
    EXPECT_EQ(value, -99);
    // An id beyond the table: 0.
    EXPECT_FALSE(GetPlottableValue(nullptr, &step, 45, &value, 0, 0));
    // Unlike a missing order, an unknown id overwrites the output. Only the returned false is
    // common to both.
    EXPECT_EQ(value, 0);

    // A non-polarized computation keeps no phase or amplitude of the transmitted orders.
    CStepOutParams both = MakeStep(true);
    // These are the phases and amplitudes of the transmitted orders, in two blocks of four ids.
    for (unsigned id : {16u, 17u, 18u, 19u, 32u, 33u, 34u, 35u}) {
        value = -99;
        EXPECT_FALSE(GetPlottableValue(nullptr, &both, id, &value, AXIS_UNIT_DEG, 0)) << id;
        EXPECT_EQ(value, -99) << id;
    }
    // The efficiency of the same order is still read, so the refusals above concern the quantity
    // and not the step or the order.
    EXPECT_TRUE(GetPlottableValue(nullptr, &both, 15, &value, 0, 0));

    // A failed step gives 0 and false for every id, the global ones included.
    step.status.ok = 0;
    for (unsigned id = 0; id < kPlottableFunctionCount; ++id) {
        // Put back before each id, since the 0 left by the previous pass would hide a call that
        // writes nothing.
        value = -99;
        EXPECT_FALSE(GetPlottableValue(nullptr, &step, id, &value, 10, 0)) << id;
        EXPECT_EQ(value, 0) << id;
    }
}

TEST(BalanceWarningTest, FollowsTheBalanceAbsorptionAndPolarization) {
    struct SCase {
        double balance;
        double absorption;
        int polarization;
        double te;
        double tm;
        bool warning;
    };
    // Polarization type aside, a row moves at most one number off its sound value, so that number
    // decides the result. The total balance warns outside 0.9..1.1, but only from 0.1 up to just
    // below 10: 0.1 warns and 10.0 does not. The polarized balance is TE for type 0 and TM for the
    // other types.
    const SCase cases[] = {
        {0.1, 0.0, 0, 1.0, 1.0, true}, // in range, but far from 1
        {9.99, 0.0, 0, 1.0, 1.0, true},
        {0.09, 0.0, 0, 1.0, 1.0, false}, // so far off that the step is no warning but wrong
        {10.0, 0.0, 0, 1.0, 1.0, false},
        {0.9, 0.0, 0, 1.0, 1.0, false}, // bounds inclusive
        {1.1, 0.0, 0, 1.0, 1.0, false},
        {0.8999, 0.0, 0, 1.0, 1.0, true}, // just outside the band
        {1.1001, 0.0, 0, 1.0, 1.0, true},
        {1.0, 0.0, 0, 0.9, 1.0, false}, // the polarized balance's band, inclusive
        {1.0, 0.0, 0, 1.1, 1.0, false},
        {1.0, 0.0, 0, 0.8999, 1.0, true},
        {1.0, 0.0, 0, 1.1001, 1.0, true},
        {1.0, 0.0, 1, 1.0, 0.9, false},
        {1.0, 0.0, 1, 1.0, 1.1, false},
        {1.0, 0.0, 1, 1.0, 0.8999, true},
        {1.0, 0.0, 1, 1.0, 1.1001, true},
        {1.0, -1e-9, 0, 1.0, 1.0, true}, // absorption below 0
        {1.0, 0.0, 0, 1.2, 1.0, true},   // TE balance off in a TE computation
        {1.0, 0.0, 0, 1.0, 1.2, false},  // TM balance does not count there
        {1.0, 0.0, 1, 1.2, 1.0, false},
        {1.0, 0.0, 1, 1.0, 0.8, true}, // TM balance off in a TM computation
        {1.0, 0.0, 2, 1.0, 0.8, true}, // and in every other type of polarization
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balance << " " << c.absorption << " " << c.polarization
                                        << " " << c.te << " " << c.tm);
        // A new step for each row, so nothing carries over from the row before.
        CStepOutParams step = MakeStep();
        step.outParams->EnergyBalance().SetValue(c.balance);
        step.outParams->Absorption().SetValue(c.absorption);
        step.outParams->PolarizationType().SetValue(c.polarization);
        // MakeStep sets neither polarized balance, so both are given here, including the one that
        // should not count.
        step.outParams->EnergyBalanceTE().SetValue(c.te);
        step.outParams->EnergyBalanceTM().SetValue(c.tm);
        EXPECT_EQ(HasBalanceWarning(step), c.warning);
    }
    CStepOutParams failed = MakeStep();
    // 5.0 would give a warning in a successful step, so the false below comes from the status
    // alone.
    failed.outParams->EnergyBalance().SetValue(5.0);
    failed.status.ok = 0;
    EXPECT_FALSE(HasBalanceWarning(failed));
    // A step as constructed, with no results given to it, must be accepted too and give no
    // warning.
    CStepOutParams none;
    EXPECT_FALSE(HasBalanceWarning(none));
}

TEST(FunctionNameTest, NamesTheLegend) {
    // Against the order number one curve covers many orders, so the name becomes a plural and the
    // order 0 is left out.
    EXPECT_EQ(GetFunctionName(23, 1, 0, AXIS_TYPE_DISCRETE, AXIS_TYPE_REAL),
              std::string(kPlottableFunctions[23].name) + "s");
    EXPECT_EQ(GetFunctionName(20, 1, 0, AXIS_TYPE_DISCRETE, AXIS_TYPE_ANGLE),
              "Diffraction angle of trans. orders");
    EXPECT_EQ(GetFunctionName(38, 2, 3, AXIS_TYPE_DIFFRACTION_ANGLE, AXIS_TYPE_REAL),
              std::string(kPlottableFunctions[38].name) + " #3");
    // For a single order the number goes in after the words "refl. order", sign included.
    EXPECT_EQ(GetFunctionName(23, 0, -1, AXIS_TYPE_LENGTH, AXIS_TYPE_REAL),
              "Efficiency of refl. order #-1");
    // Absorption does not belong to an order, so the 7 is dropped and the plain table name
    // remains.
    EXPECT_EQ(GetFunctionName(5, 1, 7, AXIS_TYPE_DISCRETE, AXIS_TYPE_REAL), "Absorption (TM)");
    EXPECT_EQ(GetFunctionName(45, 0, 0, 0, 3), "Unnamed");
}

TEST(ScanStepCaptionTest, NamesParameterRangeAndStep) {
    // Has to come before the fixture below, which registers itself as the open result; until then
    // there is no plan to name.
    EXPECT_EQ(GetScanStepCaption(SCAN_REAL_WAVELENGTH, 1, 1, 0, 0, -1, 0, false, 0, ""),
              "No scanning");
    CFixtureOpenResult result;
    // A range of another kind added first shows that ranges are numbered within their kind: the
    // wavelength ranges are still #1 and #2.
    AddRealRange(result.plan, SCAN_REAL_POLAR_ANGLE, SCAN_UNIT_DEG, 0, 10, 5, 100, 20, false,
                 false);
    AddRealRange(result.plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 400, 500, 50, 100, 20, false,
                 false);
    AddRealRange(result.plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 600, 700, 50, 100, 20, false,
                 false);
    CreateAndStampRecords(result.plan);
    char shortName[40];
    ScanReal_GetKindShortName(&result.plan, SCAN_REAL_WAVELENGTH, shortName, sizeof shortName);
    // The expected captions below spell this short name out, so the test stops here if it differs.
    ASSERT_STREQ(shortName, "Wav.");
    // With the flag true the caption is the short name and "@", and the range is not named.
    EXPECT_EQ(GetScanStepCaption(SCAN_REAL_WAVELENGTH, 1, 0, 1, 0, -1, 0, true, 0, ""), "Wav.@");
    // Range and step are passed from 0 and shown from 1, so range 1 and step 0 read "Range #2,
    // Step #1". The text in the last argument is not used while the sixth is -1.
    EXPECT_EQ(GetScanStepCaption(SCAN_REAL_WAVELENGTH, 1, 1, 1, 0, -1, 0, false, 0, "ignored"),
              "Wav. - Range #2, Step #1");
    // The third argument switches the step on: with 0 the step 4 does not appear.
    EXPECT_EQ(GetScanStepCaption(SCAN_REAL_WAVELENGTH, 1, 0, 0, 4, -1, 0, false, 0, ""),
              "Wav. - Range #1");
    // A sixth argument other than -1 puts the last argument's text and a step in front. This 3 is
    // shown as it is, without adding 1.
    EXPECT_EQ(GetScanStepCaption(SCAN_REAL_WAVELENGTH, 1, 0, 0, 0, 3, 0, false, 0, "P"),
              "P Step #3Wav. - Range #1");
    // Computed as a single point: "No scanning" again.
    result.plan.noScanning = 1;
    // The kind, range and step that gave "Range #2, Step #1" above, so only the flag makes the
    // difference.
    EXPECT_EQ(GetScanStepCaption(SCAN_REAL_WAVELENGTH, 1, 1, 1, 0, -1, 0, false, 0, ""),
              "No scanning");
}
