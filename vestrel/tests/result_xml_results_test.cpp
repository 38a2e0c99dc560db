// The results under a Step: Far_field and its reflected and transmitted Order elements, the
// near field, and the Error of a step without result, each checked against the records they
// came from.

#include "model/check_exception.h"
#include "model/scan_real.h"
#include "result_xml_fixtures.h"

#include <cmath>
#include <numbers>

namespace {

using Names = std::vector<std::string>;

// Checks what the writer puts below a single Step by filling the calculation records by hand and
// reading the XML back. SetUp builds a plan with one successful step, a test changes the record
// through Reflected or the record pointer, and WriteStep then writes the plan and returns the
// Step's children. The plan, reply, state and file are members, so a test can change the record
// and write again. Names are compared as whole ordered lists, so a missing, extra or moved
// attribute fails a test.
class ResultOfStep : public ResultXmlTest {
protected:
    // The base SetUp runs first, then a range with start and end both 500 and step 0 gives exactly
    // one step. Its records land in group 1, the second-last argument, hence stepOuts[1][0] below.
    void SetUp() override {
        ResultXmlTest::SetUp();
        ScanReal_InsertRange(&plan, 1, 500, 500, 0, 100, 50, false, false, 1, 1);
        // This must precede the next line, because the records do not exist before it. As a fatal
        // assertion in SetUp it also keeps the test body from running with a null record.
        ASSERT_TRUE(Scan_CreateStepOuts(&plan));
        // This points into the plan and owns nothing; it is valid only until the step records are
        // freed or created anew.
        record = &plan.stepOuts[1][0];
        // Marks the step as computed. With 0 here the writer puts out an Error element instead of
        // the results, as the failed-step test shows.
        record->status.ok = 1;
    }

    // Writes the one-step plan and returns the Step element's children.
    std::vector<xmlNode*> WriteStep() {
        // The reply is renewed on each call and the state is built on the addresses of the input
        // and the reply, which is why both are members and not locals of this method.
        reply = SolvedReply();
        state = State(&input.in, &reply);
        Write(&plan, &state, file);
        const auto steps = file.Steps();
        // An ASSERT macro returns without a value and so cannot be used in a method that returns a
        // vector. The check is therefore non-fatal, and the empty vector below keeps steps[0] from
        // being read when there is no Step; the caller's own size check then fails.
        EXPECT_EQ(steps.size(), 1u);
        return steps.empty() ? std::vector<xmlNode*>() : ResultFile::Children(steps[0]);
    }

    // Reflected orders lo … hi of light of polarization pol, efficiency 0.1 + 0.01 n.
    COutParams& Reflected(int pol, int lo, int hi) {
        // Writes into the existing record, so a test may call it repeatedly with another
        // polarization. The result is returned by reference to let the test overwrite flags or add
        // energies afterwards.
        COutParams& o = *record->outParams;
        // Relies on the numeric order of the constants: everything from
        // OUT_POLARIZATION_NON_POLARIZED upwards counts as light with both polarizations. Such
        // orders get no phase or amplitude below.
        const bool both = pol >= OUT_POLARIZATION_NON_POLARIZED;
        // The range has to be set before the loop, which addresses the arrays by order number,
        // negative ones included.
        o.SetReflectedOrders(lo, hi, both);
        o.PolarizationType() = pol;
        for (int n = lo; n <= hi; ++n) {
            // The three efficiencies start from different bases so that a mixed-up column is
            // noticed: order -1 has 0.09, 0.19 for TE and 0.29 for TM.
            o.Efficiency().GetAt(n).SetValue(0.1 + 0.01 * n);
            o.EfficiencyTE().GetAt(n).SetValue(0.2 + 0.01 * n);
            o.EfficiencyTM().GetAt(n).SetValue(0.3 + 0.01 * n);
            o.DiffractionAngle().GetAt(n).SetValue(5.0 * n);
            o.OrderFlag().GetAt(n).SetValue(ORDER_FLAG_PROPAGATING);
            if (!both) {
                o.Phase().GetAt(n).SetValue(-20.0 * n);
                o.Amplitude().GetAt(n).SetValue(0.4 + 0.01 * n);
            }
        }
        return o;
    }

    TaskInput input;
    CScanParams plan;
    CStepOutParams* record = nullptr;
    CTaskReply reply;
    SVestrelResultState state;
    ResultFile file;
};

// The names of an Order's attributes in file order, cut where the polarization matters: the
// efficiency goes between these two lists, and the phase and amplitude or the separate
// efficiencies follow the second.
const Names kCommonOrderStart{"Order_number"};
const Names kOrderMiddle{"Polar_angle",      "Azimuth_angle", "Polarization_angle",
                         "Phase_difference", "IsTransmitted", "Comment"};

// Joins start, first, middle and last into the full expected list. For TE that is 1 + 1 + 6 + 2 =
// 10 names, from Order_number to Amplitude_TE.
Names OrderNames(const Names& first, const Names& last) {
    Names n = kCommonOrderStart;
    n.insert(n.end(), first.begin(), first.end());
    n.insert(n.end(), kOrderMiddle.begin(), kOrderMiddle.end());
    n.insert(n.end(), last.begin(), last.end());
    return n;
}

// The energies agree with each other: 0.75 reflected and 0.2499 transmitted give the balance
// 0.9999, which leaves 0.0001 absorbed. Every value differs, so an attribute filled from the wrong
// field fails its check.
TEST_F(ResultOfStep, TEResultHasTheTEAttributesOnly) {
    COutParams& o = Reflected(OUT_POLARIZATION_TE, -1, 1);
    o.EnergyBalanceTE() = 0.9999;
    o.AbsorptionTE() = 0.0001;
    o.ReflectedEnergyTE() = 0.75;
    o.TransmittedEnergyTE() = 0.2499;
    o.PhaseOfIncidence() = 12.5;
    o.ConditionNumber() = 123.25;
    o.CriticalAngles() = 0.125;
    o.AzimuthReflected() = 7.5;
    const auto children = WriteStep();
    ASSERT_EQ(children.size(), 1u);
    xmlNode* far = children[0];
    ASSERT_EQ(ResultFile::Name(far), "Far_field");
    EXPECT_EQ(ResultFile::AttrNames(far),
              (Names{"Polarization", "Phase_of_incident_radiation", "Condition_number",
                     "Critical_angles_parameter", "Energy_balance_TE", "Absorption_TE",
                     "Reflected_energy_TE", "Transmitted_energy_TE"}));
    EXPECT_EQ(ResultFile::AttrOr(far, "Polarization"), "TE");
    EXPECT_NEAR(ResultFile::Number(far, "Energy_balance_TE"), 0.9999, 1e-15);
    EXPECT_NEAR(ResultFile::Number(far, "Absorption_TE"), 0.0001, 1e-15);
    EXPECT_NEAR(ResultFile::Number(far, "Reflected_energy_TE"), 0.75, 1e-15);
    EXPECT_NEAR(ResultFile::Number(far, "Transmitted_energy_TE"), 0.2499, 1e-15);
    EXPECT_NEAR(ResultFile::Number(far, "Condition_number"), 123.25, 1e-12);
    EXPECT_NEAR(ResultFile::Number(far, "Phase_of_incident_radiation"), 12.5, 1e-12);
    EXPECT_NEAR(ResultFile::Number(far, "Critical_angles_parameter"), 0.125, 1e-15);

    const auto orders = ResultFile::Children(far, "Order");
    ASSERT_EQ(orders.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The Order elements come in ascending order number starting at -1, so element 0 is order
        // -1 with polar angle -5 and phase 20.
        const int n = k - 1;
        xmlNode* order = orders[k];
        EXPECT_EQ(ResultFile::AttrNames(order),
                  OrderNames({"Efficiency_TE"}, {"Phase_TE", "Amplitude_TE"}));
        EXPECT_EQ(ResultFile::AttrOr(order, "Order_number"), std::to_string(n));
        EXPECT_NEAR(ResultFile::Number(order, "Efficiency_TE"), 0.2 + 0.01 * n, 1e-15);
        EXPECT_NEAR(ResultFile::Number(order, "Polar_angle"), 5.0 * n, 1e-12);
        EXPECT_NEAR(ResultFile::Number(order, "Phase_TE"), -20.0 * n, 1e-12);
        EXPECT_NEAR(ResultFile::Number(order, "Amplitude_TE"), 0.4 + 0.01 * n, 1e-15);
        // The azimuth of the reflected orders is one value, shown with six decimals.
        EXPECT_EQ(ResultFile::AttrOr(order, "Azimuth_angle"), "7.500000");
        EXPECT_EQ(ResultFile::AttrOr(order, "IsTransmitted"), "false");
        // The name list above has already proved that Comment is present, so the empty text is its
        // value and not a substitute for a missing attribute. A propagating order has nothing to
        // remark.
        EXPECT_EQ(ResultFile::AttrOr(order, "Comment"), "");
    }
}

// The total energies stand before the phase, and the separate ones follow with TM ahead of TE. The
// Order elements do it the other way round, with Efficiency_TE before Efficiency_TM, so the two
// lists cannot share one order.
TEST_F(ResultOfStep, GeneralResultHasEnergiesThenTMThenTE) {
    COutParams& o = Reflected(OUT_POLARIZATION_GENERAL, 0, 0);
    o.EnergyBalance() = 1.0;
    o.EnergyBalanceTM() = 0.5;
    o.EnergyBalanceTE() = 0.25;
    const auto children = WriteStep();
    ASSERT_EQ(children.size(), 1u);
    xmlNode* far = children[0];
    EXPECT_EQ(ResultFile::AttrNames(far),
              (Names{"Polarization", "Energy_balance", "Absorption", "Reflected_energy",
                     "Transmitted_energy", "Phase_of_incident_radiation", "Condition_number",
                     "Critical_angles_parameter", "Energy_balance_TM", "Absorption_TM",
                     "Reflected_energy_TM", "Transmitted_energy_TM", "Energy_balance_TE",
                     "Absorption_TE", "Reflected_energy_TE", "Transmitted_energy_TE"}));
    EXPECT_EQ(ResultFile::AttrOr(far, "Polarization"), "General");
    // Compared as text to pin the twenty decimals; 1.0 has an exact binary value, so no rounding
    // digits appear.
    EXPECT_EQ(ResultFile::AttrOr(far, "Energy_balance"), "1.00000000000000000000");
    EXPECT_NEAR(ResultFile::Number(far, "Energy_balance_TM"), 0.5, 1e-15);
    EXPECT_NEAR(ResultFile::Number(far, "Energy_balance_TE"), 0.25, 1e-15);
    const auto orders = ResultFile::Children(far, "Order");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(ResultFile::AttrNames(orders[0]),
              OrderNames({"Efficiency"}, {"Efficiency_TE", "Efficiency_TM"}));
    EXPECT_NEAR(ResultFile::Number(orders[0], "Efficiency"), 0.1, 1e-15);
    EXPECT_NEAR(ResultFile::Number(orders[0], "Efficiency_TE"), 0.2, 1e-15);
    EXPECT_NEAR(ResultFile::Number(orders[0], "Efficiency_TM"), 0.3, 1e-15);
}

// Both cases run on the same record: Reflected sets the range and polarization again and WriteStep
// writes the file again, so nothing of the TM case may show in the non-polarized one.
TEST_F(ResultOfStep, TMAndNonPolarizedNameTheirPolarization) {
    const struct {
        int pol;
        const char* name;
        Names first, last;
    } cases[] = {
        {OUT_POLARIZATION_TM, "TM", {"Efficiency_TM"}, {"Phase_TM", "Amplitude_TM"}},
        {OUT_POLARIZATION_NON_POLARIZED, "NP", {"Efficiency"}, {"Efficiency_TE", "Efficiency_TM"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reflected(c.pol, 0, 0);
        const auto children = WriteStep();
        ASSERT_EQ(children.size(), 1u);
        EXPECT_EQ(ResultFile::AttrOr(children[0], "Polarization"), c.name);
        // TM light has no TE energies, non-polarized light all of them.
        EXPECT_EQ(ResultFile::Attr(children[0], "Energy_balance_TE").has_value(),
                  c.pol != OUT_POLARIZATION_TM);
        EXPECT_TRUE(ResultFile::Attr(children[0], "Energy_balance_TM").has_value());
        const auto orders = ResultFile::Children(children[0], "Order");
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(ResultFile::AttrNames(orders[0]), OrderNames(c.first, c.last));
    }
}

// Orders -3 to 2 get the flags 3, 3, 1, 0, 1, 3. Cutting the 3s from both ends leaves -1, 0 and 1;
// order 0 has flag 0, which is written as the rayleigh comment, while flag 1 gives an empty one.
TEST_F(ResultOfStep, OmittedOrdersAreDroppedFromTheEndsOnly) {
    COutParams& o = Reflected(OUT_POLARIZATION_TE, -3, 2);
    const int flags[] = {3, 3, 1, 0, 1, 3};
    for (int n = -3; n <= 2; ++n)
        o.OrderFlag().GetAt(n).SetValue(flags[n + 3]);
    const auto children = WriteStep();
    ASSERT_EQ(children.size(), 1u);
    const auto orders = ResultFile::Children(children[0], "Order");
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(ResultFile::AttrOr(orders[0], "Order_number"), "-1");
    EXPECT_EQ(ResultFile::AttrOr(orders[1], "Order_number"), "0");
    EXPECT_EQ(ResultFile::AttrOr(orders[2], "Order_number"), "1");
    EXPECT_EQ(ResultFile::AttrOr(orders[1], "Comment"), "This order is rayleigh");
    EXPECT_EQ(ResultFile::AttrOr(orders[0], "Comment"), "");
    EXPECT_EQ(ResultFile::AttrOr(orders[2], "Comment"), "");
}

// Only omitted orders are cut, and only from the ends. Order 0 is omitted but lies between two
// kept ones, so three elements remain; order 1 sits at the end with another flag and is kept with
// its explanation.
TEST_F(ResultOfStep, AnOmittedOrderInsideTheRangeStaysAndFlag2IsNamed) {
    COutParams& o = Reflected(OUT_POLARIZATION_TE, -1, 1);
    o.OrderFlag().GetAt(0).SetValue(ORDER_FLAG_OMITTED);
    o.OrderFlag().GetAt(1).SetValue(ORDER_FLAG_NOT_IN_CENTRAL);
    const auto children = WriteStep();
    // The at call throws when the Step has no children, which GoogleTest reports as a failure,
    // whereas an index would read past the end of the vector.
    const auto orders = ResultFile::Children(children.at(0), "Order");
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(ResultFile::AttrOr(orders[2], "Comment"),
              "This order does not exist for the central plane section and central plane wave");
}

// The limit of the trimming: cutting from both ends uses up the whole range. The Far_field element
// is still written, just without Order children.
TEST_F(ResultOfStep, OnlyOmittedOrdersGiveNoReflectedOrder) {
    COutParams& o = Reflected(OUT_POLARIZATION_TE, -1, 1);
    for (int n = -1; n <= 1; ++n)
        o.OrderFlag().GetAt(n).SetValue(ORDER_FLAG_OMITTED);
    const auto children = WriteStep();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_TRUE(ResultFile::Children(children[0], "Order").empty());
}

// Both angles belong to the step record and not to its far field. They are held in radians and
// written in degrees: pi/4 becomes 45 and -pi/2 becomes -90, the same in each order.
TEST_F(ResultOfStep, StepAnglesInDegreesInEveryOrder) {
    Reflected(OUT_POLARIZATION_TE, -1, 1);
    record->polarizationAngle = std::numbers::pi / 4;
    record->phaseDifference = -std::numbers::pi / 2;
    const auto children = WriteStep();
    for (xmlNode* order : ResultFile::Children(children.at(0), "Order")) {
        EXPECT_EQ(ResultFile::AttrOr(order, "Polarization_angle"), "45.000000");
        EXPECT_EQ(ResultFile::AttrOr(order, "Phase_difference"), "-90.000000");
    }
}

TEST_F(ResultOfStep, TransmittedOrdersFollowTheReflectedOnes) {
    Reflected(OUT_POLARIZATION_TE, 0, 0);
    // The azimuth of the transmitted orders is taken from the far field record, not from the
    // transmitted orders' own one, and applies to all of them.
    record->outParams->AzimuthTransmitted() = -2.5;
    COutParamsForTransmittedOrders& t = *record->transmittedOrders;
    // The last argument asks for a single polarization, matching the TE result set above. The
    // range must be allocated before any value is set by order number.
    ASSERT_TRUE(t.Allocate(-3, 2, false));
    for (int n = -3; n <= 2; ++n) {
        // 0.0625 is 1/16, so each value is exact in binary, for example 0.375 for order -2. That
        // is what lets the check below use 1e-18, which amounts to equality.
        t.SetEfficiencyTE(n, 0.5 + 0.0625 * n);
        t.SetPolarAngle(n, 10.0 * n);
        t.SetPhase(n, 3.0 * n);
        t.SetAmplitude(n, 0.25);
    }
    // Negative flags at the ends are dropped, one inside stays; 2 and 3 are named.
    t.SetExists(-3, -1);
    t.SetExists(-2, 2);
    t.SetExists(-1, -1);
    // The flags differ from those of the reflected orders: here 2 is written as rayleigh and 3 as
    // not existing in the central plane section, while there 0 and ORDER_FLAG_NOT_IN_CENTRAL do
    // this.
    t.SetExists(1, 3);
    t.SetExists(2, -1);
    const auto children = WriteStep();
    ASSERT_EQ(children.size(), 1u);
    const auto orders = ResultFile::Children(children[0], "Order");
    ASSERT_EQ(orders.size(), 5u); // reflected 0, transmitted -2 … 1
    EXPECT_EQ(ResultFile::AttrOr(orders[0], "IsTransmitted"), "false");
    const int expected[] = {-2, -1, 0, 1};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Element 0 is the reflected order, so the transmitted ones are shifted by one: k = 0
        // reads element 1, which is order -2.
        xmlNode* order = orders[k + 1];
        const int n = expected[k];
        EXPECT_EQ(ResultFile::AttrNames(order),
                  OrderNames({"Efficiency_TE"}, {"Phase_TE", "Amplitude_TE"}));
        EXPECT_EQ(ResultFile::AttrOr(order, "Order_number"), std::to_string(n));
        EXPECT_EQ(ResultFile::AttrOr(order, "IsTransmitted"), "true");
        EXPECT_NEAR(ResultFile::Number(order, "Efficiency_TE"), 0.5 + 0.0625 * n, 1e-18);
        EXPECT_NEAR(ResultFile::Number(order, "Polar_angle"), 10.0 * n, 1e-12);
        EXPECT_NEAR(ResultFile::Number(order, "Phase_TE"), 3.0 * n, 1e-12);
        EXPECT_EQ(ResultFile::AttrOr(order, "Amplitude_TE"), "0.250000");
        EXPECT_EQ(ResultFile::AttrOr(order, "Azimuth_angle"), "-2.500000");
    }
    EXPECT_EQ(ResultFile::AttrOr(orders[3], "Efficiency_TE"), "0.50000000000000000000");
    EXPECT_EQ(ResultFile::AttrOr(orders[1], "Comment"), "This order is rayleigh");
    EXPECT_EQ(ResultFile::AttrOr(orders[4], "Comment"),
              "This order does not exist for the central plane section and central plane wave");
    // Element 2 is transmitted order -1. Its flag is negative but it lies inside the kept range,
    // so it is written with an empty comment.
    EXPECT_EQ(ResultFile::AttrOr(orders[2], "Comment"), "");
}

TEST_F(ResultOfStep, TransmittedOrdersOfBothPolarizations) {
    Reflected(OUT_POLARIZATION_NON_POLARIZED, 0, 0);
    COutParamsForTransmittedOrders& t = *record->transmittedOrders;
    // True allocates the separate TE and TM efficiencies, as a non-polarized result needs. The
    // three values set below differ, so a swapped attribute shows.
    ASSERT_TRUE(t.Allocate(0, 0, true));
    t.SetEfficiency(0, 0.5);
    t.SetEfficiencyTE(0, 0.25);
    t.SetEfficiencyTM(0, 0.75);
    const auto children = WriteStep();
    const auto orders = ResultFile::Children(children.at(0), "Order");
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(ResultFile::AttrNames(orders[1]),
              OrderNames({"Efficiency"}, {"Efficiency_TE", "Efficiency_TM"}));
    EXPECT_EQ(ResultFile::AttrOr(orders[1], "Efficiency"), "0.50000000000000000000");
    EXPECT_EQ(ResultFile::AttrOr(orders[1], "Efficiency_TM"), "0.75000000000000000000");
}

// Index 0 of the arrays is filled but not written. Allocate(2, …) here yields the points 1 to 3,
// so points[0] must be point 1 with x = 0.125 and a real amplitude of 2.
TEST_F(ResultOfStep, NearFieldPointsFromIndexOne) {
    Reflected(OUT_POLARIZATION_TE, 0, 0);
    CNearFieldParams& nf = *record->nearField;
    nf.filled = 1;
    nf.twoSides = 0;
    // This Allocate returns 0 on success, unlike the one of the transmitted orders, which returns
    // true. The last two arguments select the TE and TM data; here only TE.
    ASSERT_EQ(nf.upper.Allocate(2, 1, 0), 0);
    for (int p = 0; p <= 3; ++p) {
        // SetAt takes the value first and the index second. The six field columns start from 1 to
        // 6, so at one point no two of them are equal.
        nf.upper.collocationX.SetAt(0.125 * p, p);
        nf.upper.collocationY.SetAt(-0.5 * p, p);
        nf.upper.te.amplitudeRe.SetAt(1.0 + p, p);
        nf.upper.te.amplitudeIm.SetAt(2.0 + p, p);
        nf.upper.te.normalDerivativeRe.SetAt(3.0 + p, p);
        nf.upper.te.normalDerivativeIm.SetAt(4.0 + p, p);
        nf.upper.te.tangentialDerivativeRe.SetAt(5.0 + p, p);
        nf.upper.te.tangentialDerivativeIm.SetAt(6.0 + p, p);
    }
    const auto children = WriteStep();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(ResultFile::Name(children[1]), "Near_field");
    EXPECT_TRUE(ResultFile::AttrNames(children[1]).empty());
    const auto sides = ResultFile::Children(children[1]);
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_EQ(ResultFile::Name(sides[0]), "Upper_border");
    const auto points = ResultFile::Children(sides[0], "Point");
    ASSERT_EQ(points.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int p = k + 1;
        EXPECT_EQ(ResultFile::AttrNames(points[k]),
                  (Names{"Point_number", "X_coordinate", "Y_coordinate", "TE_amplitude_real",
                         "TE_amplitude_imaginary", "TE_normal_derivative_real",
                         "TE_normal_derivative_imaginary", "TE_tangential_derivative_real",
                         "TE_tangential_derivative_imaginary"}));
        EXPECT_EQ(ResultFile::AttrOr(points[k], "Point_number"), std::to_string(p));
        EXPECT_NEAR(ResultFile::Number(points[k], "X_coordinate"), 0.125 * p, 1e-6);
        EXPECT_NEAR(ResultFile::Number(points[k], "Y_coordinate"), -0.5 * p, 1e-6);
        EXPECT_NEAR(ResultFile::Number(points[k], "TE_amplitude_real"), 1.0 + p, 1e-6);
        EXPECT_NEAR(ResultFile::Number(points[k], "TE_tangential_derivative_imaginary"), 6.0 + p,
                    1e-6);
    }
}

// A point with both polarizations has 3 + 6 + 6 = 15 attributes: number and coordinates, then six
// values each for TE and TM. With twoSides set, the Lower_border element is written even though it
// has no points.
TEST_F(ResultOfStep, NearFieldOfBothSidesAndBothPolarizations) {
    Reflected(OUT_POLARIZATION_GENERAL, 0, 0);
    CNearFieldParams& nf = *record->nearField;
    nf.filled = 1;
    nf.twoSides = 1;
    ASSERT_EQ(nf.upper.Allocate(1, 1, 1), 0);
    // Array index 2 is the second written point, hence points[1] below.
    nf.upper.tm.amplitudeIm.SetAt(-7.25, 2);
    // The lower side has no points.
    const auto children = WriteStep();
    ASSERT_EQ(children.size(), 2u);
    const auto sides = ResultFile::Children(children[1]);
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(ResultFile::Name(sides[1]), "Lower_border");
    EXPECT_TRUE(ResultFile::Children(sides[1]).empty());
    const auto points = ResultFile::Children(sides[0], "Point");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(ResultFile::AttrNames(points[1]).size(), 15u);
    EXPECT_EQ(ResultFile::AttrOr(points[1], "TM_amplitude_imaginary"), "-7.250000");
}

// The filled flag alone decides: the arrays are allocated here, yet no Near_field element follows
// the far field.
TEST_F(ResultOfStep, NearFieldWithoutDataIsNotWritten) {
    Reflected(OUT_POLARIZATION_TE, 0, 0);
    record->nearField->filled = 0;
    ASSERT_EQ(record->nearField->upper.Allocate(2, 1, 0), 0);
    const auto children = WriteStep();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(ResultFile::Name(children[0]), "Far_field");
}

// A far field is filled in beforehand, so the test also shows that status.ok = 0 keeps existing
// results out of the file. Where the table has no text, the expected one comes from
// GetTaskCategoryText.
TEST_F(ResultOfStep, FailedStepGetsItsStatusTextAndNothingElse) {
    const struct {
        int category, value;
        const char* text;
    } cases[] = {{CATEGORY_LVX, 3, "Value out of range"},
                 {CATEGORY_OUT_NOT_FILLED, 0, "Output parameters aren't filled"},
                 {CATEGORY_CHECK, CheckCode_Make(5, -1), nullptr},
                 {CATEGORY_MEMORY, 1, nullptr}};
    Reflected(OUT_POLARIZATION_TE, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        record->status.ok = 0;
        record->status.category = c.category;
        record->status.value = c.value;
        const auto children = WriteStep();
        ASSERT_EQ(children.size(), 1u);
        EXPECT_EQ(ResultFile::Name(children[0]), "Error");
        const std::string text = ResultFile::Text(children[0]);
        // Needed for the rows without a literal text: without it, two empty strings would compare
        // equal and pass.
        EXPECT_FALSE(text.empty());
        if (c.text)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_EQ(text, GetTaskCategoryText(c.category, c.value));
    }
}

// Covers the two ways a step can lack a result without a recorded failure: no record at all, and a
// record with ok = 1 but no far field. Both end in the same general text.
TEST_F(ResultOfStep, StepWithoutRecordOrFarFieldIsAnError) {
    // No step records at all: the plan read from the input file, never computed.
    Scan_FreeStepOuts(&plan);
    auto children = WriteStep();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(ResultFile::Text(children[0]), "Error during calculation step");

    // A record that claims success without a far field.
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    plan.stepOuts[1][0].status.ok = 1;
    plan.stepOuts[1][0].outParams.reset();
    // The second write goes to its own file object, so the steps are taken from there instead of
    // through WriteStep, which uses the member file.
    ResultFile again;
    reply = SolvedReply();
    state = State(&input.in, &reply);
    Write(&plan, &state, again);
    const auto steps = again.Steps();
    ASSERT_EQ(steps.size(), 1u);
    children = ResultFile::Children(steps[0]);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(ResultFile::Name(children[0]), "Error");
    EXPECT_EQ(ResultFile::Text(children[0]), "Error during calculation step");
}

// 1e30 has 31 digits before the point; with the point and twenty decimals that makes 52
// characters. Reading the number back then shows that no digit was lost.
TEST_F(ResultOfStep, AHugeConditionNumberIsWrittenWhole) {
    // 1e30 with twenty decimals needs more room than the model's 49-character text.
    COutParams& o = Reflected(OUT_POLARIZATION_TE, 0, 0);
    o.ConditionNumber() = 1e30;
    const auto children = WriteStep();
    ASSERT_EQ(children.size(), 1u);
    const std::string text = ResultFile::AttrOr(children[0], "Condition_number");
    ASSERT_GT(text.size(), 49u);
    EXPECT_EQ(text.substr(text.find('.')), ".00000000000000000000");
    EXPECT_DOUBLE_EQ(ResultFile::Number(children[0], "Condition_number"), 1e30);
}

} // namespace
