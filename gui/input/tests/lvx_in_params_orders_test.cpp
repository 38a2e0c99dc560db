// The editor's input against the grating equation: the table of propagating orders and the
// Green terms it gives the separating method, the availability of the Bragg and Blazed
// mountings with their notices, the echelle and blaze candidates, and the diffraction scene.
#include "common/constants.h"
#include "common/number_text.h"
#include "input_test_support.h"
#include "kernel/mounting.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lvxtest;

namespace {

// The argument must lie within [-1, 1]: beyond it std::asin gives NaN, and an EXPECT_NEAR against
// NaN fails. So callers pass it only sines of orders that propagate, such as sin 40° - 1.6 =
// -0.957.
double AsinDeg(double x) {
    return std::asin(x) / kRadiansPerDegree;
}

// The defaults with a substrate (layer 1) of index n + ik under air.
void Project(CLvxInParams& in, double n, double k) {
    // Two media make layer 0 the air and layer 1 the last medium, whose index the tests vary to
    // switch transmitted orders on (k = 0) or off (k > 0).
    NewProject(in, 2);
    SetIndex(in.GetLayerList().GetLayer(1), n, k);
}

TEST(LvxInParamsOrders, ReflectedAndTransmittedOrdersFollowTheGratingEquation) {
    // λ 800 nm, d 1000 nm, θ 40°: sin θm = sin 40° + 0.8 m reflected; in a lossless substrate
    // of index 1.5, 1.5 sin θ′m = sin 40° + 0.8 m.
    struct Case {
        const char* name;
        double n, k;
        // Both are flags. `separating` is the inverse of the stored calculation mode, where 0 is
        // Separating and 1 is Penetrating.
        int separating, finite;
        // A transmitted range of 10000 to -10000 is the empty range: its minimum exceeds its
        // maximum, so a loop from one to the other makes no pass.
        int reflectedMin, reflectedMax, transmittedMin, transmittedMax, greenTerms;
    };
    // With sin 40° = 0.643, order -2 gives -0.957 and order 1 gives 1.443. Reflection needs a sine
    // within 1, hence -2 to 0; the substrate allows up to 1.5, hence -2 to 1. The 3 Green terms
    // equal the largest |m| plus one, while Penetrating expects 50 for the same orders.
    const Case cases[] = {
        {"absorbing substrate, Separating", 1.0, 10.0, 1, 0, -2, 0, 10000, -10000, 3},
        {"lossless substrate, finite conductivity", 1.5, 0.0, 1, 1, -2, 0, -2, 1, 3},
        {"lossless substrate, perfect conductor", 1.5, 0.0, 1, 0, -2, 0, 10000, -10000, 3},
        {"lossless substrate, Penetrating", 1.5, 0.0, 0, 1, -2, 0, -2, 1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLvxInParams in;
        Project(in, c.n, c.k);
        in.CalculationMode() = c.separating ? 0 : 1;
        // Separating reads the normal conductivity and Penetrating the resonance one, so setting
        // both makes `finite` count in either mode.
        in.NormalCalculationMode() = c.finite;
        in.ResonanceCalculationMode() = c.finite;
        ASSERT_TRUE(in.ComputeOrderTable(40.0));
        int lo = 0, hi = 0;
        in.GetReflectedRange(lo, hi);
        EXPECT_EQ(lo, c.reflectedMin);
        EXPECT_EQ(hi, c.reflectedMax);
        // Exact equality is meant: order 0 has to return the incidence itself, without the
        // rounding of a trip through sine and arcsine.
        EXPECT_EQ(in.GetOrderDirection(0, true), 40.0);
        for (int m = lo; m <= hi; ++m)
            EXPECT_NEAR(in.GetOrderDirection(m, true),
                        AsinDeg(std::sin(40 * kRadiansPerDegree) + 0.8 * m), 1e-10)
                << m;
        in.GetTransmittedRange(lo, hi);
        EXPECT_EQ(lo, c.transmittedMin);
        EXPECT_EQ(hi, c.transmittedMax);
        // Multiplying by 1.5 undoes the refraction, so both sides are the sine in air. The two
        // rows with the empty range skip this loop, and the absorbing one has no index of 1.5 to
        // compare with.
        for (int m = lo; m <= hi; ++m)
            EXPECT_NEAR(1.5 * std::sin(in.GetOrderDirection(m, false) * kRadiansPerDegree),
                        std::sin(40 * kRadiansPerDegree) + 0.8 * m, 1e-12)
                << m;
        in.UpdateGreenTerms();
        EXPECT_EQ(in.GreenTerms().GetValue(), c.greenTerms);
        // Updating the Green terms leaves the stale flag down; the staleness test below relies on
        // this to start from 0.
        EXPECT_EQ(in.GetOrderTableStale(), 0);
    }
}

TEST(LvxInParamsOrders, OnlySpecularReflectionLeavesTheIncidenceAlone) {
    CLvxInParams in;
    Project(in, 1.0, 10.0);
    // At 12.5° the sine is 0.216, so order -1 would need 0.216 - 2.67 = -2.45 and order 1 would
    // need 2.88.
    in.Period().SetValueIn(300, LENGTH_UNIT_NM); // λ/d = 2.67: no order but 0 propagates
    in.CalculationMode() = 0;
    ASSERT_TRUE(in.ComputeOrderTable(12.5));
    // Both start at 1, not the expected 0, so a call that wrote nothing would fail the checks.
    int lo = 1, hi = 1;
    in.GetReflectedRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
    EXPECT_EQ(in.GetOrderDirection(0, true), 12.5);
    EXPECT_EQ(in.GetMaxPropagatingOrder(), 0);
    in.UpdateGreenTerms();
    // One term remains for order 0 alone. The mode has to be Separating for the count to follow
    // the orders.
    EXPECT_EQ(in.GreenTerms().GetValue(), 1);
}

TEST(LvxInParamsOrders, AConicalMountingSpreadsTheOrdersBy1OverCosPhi) {
    // At azimuth φ the orders step by λ/(d·cos φ): at 60°, 1.6 per order, so only −1 and 0.
    CLvxInParams in;
    Project(in, 1.0, 10.0);
    in.AzimuthAngle().SetValueIn(60, ANGLE_UNIT_DEG);
    // 0.8 / cos 60° = 1.6, so order -1 has the sine 0.643 - 1.6 = -0.957, while -2 (-2.557) and 1
    // (2.243) fall outside the unit range.
    ASSERT_TRUE(in.ComputeOrderTable(40.0));
    int lo = 0, hi = 0;
    in.GetReflectedRange(lo, hi);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 0);
    EXPECT_NEAR(in.GetOrderDirection(-1, true), AsinDeg(std::sin(40 * kRadiansPerDegree) - 1.6),
                1e-10);
}

TEST(LvxInParamsOrders, TheTableIsStaleWhenAnInputMoved) {
    CLvxInParams in;
    Project(in, 1.5, 0.0);
    in.CalculationMode() = 0;
    in.ComputeOrderTable(40.0);
    in.UpdateGreenTerms();
    EXPECT_FALSE(in.IsOrderTableStale(40.0));
    // The incidence is compared with a tolerance, so rounding noise from a unit conversion doesn't
    // force a new table.
    EXPECT_FALSE(in.IsOrderTableStale(40.0 + 1e-12));
    EXPECT_EQ(in.GetOrderTableStale(), 0);
    // The query has a side effect: finding a moved incidence, it also raises the flag checked
    // next, which GetOrderTableStale only reports.
    EXPECT_TRUE(in.IsOrderTableStale(41.0));
    EXPECT_EQ(in.GetOrderTableStale(), 1) << "the Green terms follow the incidence";

    // Brings the flag down again after the 41° query; otherwise the last check couldn't tell an
    // old mark from one set by the medium.
    in.UpdateGreenTerms();
    SetIndex(in.GetLayerList().GetLayer(1), 1.6, 0.0);
    EXPECT_TRUE(in.IsOrderTableStale(40.0));
    EXPECT_EQ(in.GetOrderTableStale(), 0) << "a medium changes the picture, not the term count";
}

TEST(LvxInParamsMountings, BraggAndBlazedNeedFiniteConductivityAndALosslessLastMedium) {
    struct Case {
        const char* name;
        double k;
        int mode, normal, resonance;
    };
    // Each row breaks one condition and keeps the others. In the second the resonance flag stays
    // at 1 and in the third the normal flag does, which shows that each mode looks at its own
    // conductivity flag only.
    const Case unavailable[] = {
        {"absorbing last medium", 0.5, 1, 1, 1},
        {"Separating, perfect conductor", 0.0, 0, 0, 1},
        {"Penetrating, perfect conductor", 0.0, 1, 1, 0},
    };
    for (const Case& c : unavailable) {
        SCOPED_TRACE(c.name);
        RecordingStatusPane pane;
        CLvxInParams in;
        Project(in, 1.5, 0.0);
        // The first update starts from a lossless substrate and default modes, which qualify, so
        // both mountings become available and each posts one notice.
        in.UpdateMountingAvailability();
        EXPECT_EQ(pane.Count("Now you are enabled to select a Bragg optical mounting."), 1);
        EXPECT_EQ(pane.Count("Now you are enabled to select a Blazed optical mounting."), 1);
        in.UpdateMountingAvailability();
        EXPECT_EQ(pane.lines.size(), 2u) << "only a change posts a notice";
        // A mounting that depends on the conditions about to be broken, so the fall back to 0
        // (General) can be seen.
        in.MountingType() = 4;

        // Drops the two enabling notices, because the comparison below is of the whole list, order
        // included.
        pane.lines.clear();
        SetIndex(in.GetLayerList().GetLayer(1), 1.5, c.k);
        in.CalculationMode() = c.mode;
        in.NormalCalculationMode() = c.normal;
        in.ResonanceCalculationMode() = c.resonance;
        in.UpdateMountingAvailability();
        EXPECT_EQ(pane.lines, (std::vector<std::string>{
                                  "A Bragg optical mounting is not available now.",
                                  "A Blazed optical mounting is not available now.",
                                  "Optical mounting has been automatically set to General"}));
        EXPECT_EQ(in.MountingType().GetValue(), 0);
        EXPECT_EQ(in.GetControlFlag(CLvxInParams::FLAG_MOUNTING_BRAGG), 0);
        EXPECT_EQ(in.GetControlFlag(CLvxInParams::FLAG_MOUNTING_BLAZED), 0);
    }
}

// Air, two layers of index 1.5 and 1.2 and a substrate of 1.5, the borders of layers 1 and 2
// trapezoidal with facets of 30° and 40°; layer 3 is on the border of layer 2.
struct CandidateProject {
    // NewProject gives layers 0 to 2. The inserted layer 3 takes the border index of layer 2, so
    // the two share one border object, and layer 3 must exist before its index can be set.
    CandidateProject() {
        NewProject(in, 3);
        CLayerList& layers = in.GetLayerList();
        SetVacuum(layers.InsertLayerWithBorder(3, layers.GetLayer(2)->GetBorderIndex()));
        SetIndex(layers.GetLayer(1), 1.5, 0.0);
        SetIndex(layers.GetLayer(2), 1.2, 0.0);
        SetIndex(layers.GetLayer(3), 1.5, 0.0);
        // Layer 3 needs no pass of its own: the 40° facet set through layer 2 is also its facet.
        for (int i : {1, 2}) {
            CBorderParams* b = in.GetLayerBorder(i);
            b->ShapeType() = BORDER_TRAPEZOIDAL;
            b->LeftAngle().SetValueIn(i == 1 ? 30 : 40, ANGLE_UNIT_DEG);
        }
    }
    CLvxInParams in;
};

TEST(LvxInParamsCandidates, ABorderSharedByTwoLayersIsOneEchelleAndTwoBlazeEntries) {
    CandidateProject p;
    CLvxInParams& in = p.in;
    ASSERT_EQ(in.GetLayerList().GetCount(), 4);
    in.UpdateEchelleBlazeLists();

    const auto& echelle = in.GetEchelleEntries();
    ASSERT_EQ(echelle.size(), 2u);
    EXPECT_EQ(echelle[0].number, 1);
    // An echelle entry's index is a border index, so the shared border gives one entry; a blaze
    // entry's index is a layer number, so layers 2 and 3 both appear.
    EXPECT_EQ(echelle[0].index, in.GetLayerList().GetLayer(1)->GetBorderIndex());
    EXPECT_EQ(echelle[1].number, 2);
    EXPECT_EQ(echelle[1].index, in.GetLayerList().GetLayer(2)->GetBorderIndex());
    // Littrow: the order −m leaves back along the incidence, 2·d·sin θ = |m|·λ; the facet of
    // 30° takes order −1 (sin θ = 0.4), that of 40° order −2 (the nearest to 2·d·sin β/λ).
    EXPECT_NEAR(echelle[0].value, AsinDeg(0.4), 1e-9);
    // For 40°, 2·1000·0.643/800 = 1.61 is nearest to 2, so sin θ = 2·800/2000 = 0.8. For 30° the
    // quotient is 1.25, nearest to 1, giving 0.4.
    EXPECT_NEAR(echelle[1].value, AsinDeg(0.8), 1e-9);

    const auto& blaze = in.GetBlazeEntries();
    ASSERT_EQ(blaze.size(), 3u);
    for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(blaze[static_cast<size_t>(e)].number, e + 1);
        EXPECT_EQ(blaze[static_cast<size_t>(e)].index, e + 1) << "one per layer";
    }
    EXPECT_EQ(in.GetControlFlag(CLvxInParams::FLAG_MOUNTING_ECHELLE), 1);
    EXPECT_EQ(in.GetControlFlag(CLvxInParams::FLAG_MOUNTING_BLAZED), 1);
    EXPECT_EQ(in.GetEchelleSelection().number, 1);
    EXPECT_EQ(in.GetBlazeSelection().number, 1);

    const CLvxInParams::SComboContent combo = in.FillBlazeCombo();
    ASSERT_EQ(combo.items.size(), 3u);
    EXPECT_EQ(combo.items[2],
              "(3) " + std::string(in.GetLayerBorder(3)->LeftAngle().FormatWithUnit()));
    // `selected` is a 0-based place in the combo, while the number in brackets and in the
    // selection starts at 1: entry 3 is place 2.
    EXPECT_EQ(combo.selected, 0);
    ASSERT_TRUE(in.SelectBlazeEntry(combo.items[2]));
    EXPECT_EQ(in.OrderNumber().GetValue(), 3) << "the blazed layer";
    EXPECT_NEAR(in.LeftFacetAngle().GetValueIn(ANGLE_UNIT_DEG), 40.0, 1e-12);
    EXPECT_EQ(in.FillBlazeCombo().selected, 2);
    // Neither text leads to an entry, the first because only 3 exist. A refused choice returns
    // false and leaves the earlier selection, 3, as it was.
    EXPECT_FALSE(in.SelectBlazeEntry("(7) 10 deg"));
    EXPECT_FALSE(in.SelectEchelleEntry("no number"));
    EXPECT_EQ(in.GetBlazeSelection().number, 3);

    // An absorbing layer above a border takes its blaze entry away.
    SetIndex(in.GetLayerList().GetLayer(1), 1.5, 0.1);
    // Layer 1 lies above the border of layer 2, so layer 2 drops out. Layer 3 moves up to the
    // second place but keeps its layer number as index, so place and index no longer run together.
    in.UpdateEchelleBlazeLists();
    EXPECT_EQ(in.GetBlazeEntries().size(), 2u);
    EXPECT_EQ(in.GetBlazeEntries()[1].index, 3);
}

TEST(LvxInParamsCandidates, AVanishedEchelleBorderGivesWayToTheFirstNoticedOnlyForEchelle) {
    for (int mounting : {0, 3}) {
        SCOPED_TRACE(mounting == 3 ? "Echelle" : "General");
        CandidateProject p;
        CLvxInParams& in = p.in;
        in.UpdateEchelleBlazeLists();
        const CLvxInParams::SComboContent combo = in.FillEchelleCombo();
        ASSERT_EQ(combo.items.size(), 2u);
        // Chooses the second entry, the one whose border is about to lose its facet; with the
        // first chosen, nothing would have to give way.
        ASSERT_TRUE(in.SelectEchelleEntry(combo.items[1]));
        EXPECT_EQ(in.FillEchelleCombo().selected, 1);
        in.MountingType() = mounting;

        RecordingStatusPane pane;
        // Layers 2 and 3 share this border, so the change removes the 40° facet for both and
        // leaves only the 30° one of layer 1.
        in.GetLayerBorder(2)->ShapeType() = BORDER_SINUSOIDAL; // no longer a facet
        in.UpdateEchelleBlazeLists();
        ASSERT_EQ(in.GetEchelleEntries().size(), 1u);
        EXPECT_EQ(in.GetEchelleSelection().number, 1);
        EXPECT_EQ(pane.Count("Border 1 has been automatically chosen for Echelle mounting"),
                  mounting == 3 ? 1 : 0);
        // The facet angle is checked only for Echelle, where it must follow the replacement border
        // from 40° to 30°.
        if (mounting == 3) {
            EXPECT_NEAR(in.LeftFacetAngle().GetValueIn(ANGLE_UNIT_DEG), 30.0, 1e-12);
        }
        EXPECT_EQ(in.MountingType().GetValue(), mounting);

        // No facet left at all: Echelle goes, and an Echelle project falls back.
        pane.lines.clear();
        in.GetLayerBorder(1)->ShapeType() = BORDER_SINUSOIDAL;
        in.UpdateEchelleBlazeLists();
        // Losing the mounting's availability is announced whichever mounting is in use; only the
        // fall back to General depends on Echelle being the current one.
        EXPECT_EQ(pane.Count("An Echelle optical mounting is not available now."), 1);
        EXPECT_EQ(pane.Count("Optical mounting has been automatically set to General"),
                  mounting == 3 ? 1 : 0);
        EXPECT_EQ(in.MountingType().GetValue(), 0);
    }
}

TEST(LvxInParamsScene, DrawsTheIncidenceAndTheShownOrdersAndMovesTheHighlight) {
    CLvxInParams in;
    Project(in, 1.5, 0.0);
    CLvxOrderSelection& selection = in.GetOrderSelection();
    OrderPalette reflectedColours, transmittedColours;
    selection.AttachPalettes(&reflectedColours, &transmittedColours);
    selection.reflected.SetRange(-2, 0);
    // The order is hidden after the range that contains it is set. Only -2 and 0 are then left to
    // draw among the reflected orders.
    selection.reflected.SetOrderHidden(-1, 1);
    RecordingScene scene;

    ASSERT_TRUE(in.BuildDiffractionScene(&scene));
    EXPECT_EQ(scene.calls.front(), "Remove");
    // The scene takes the incident ray with its sign reversed, while the angle text below shows
    // the plain 40 deg.
    EXPECT_EQ(scene.incidentPolar, -40.0);
    EXPECT_EQ(scene.incidentColour, 0x0064C8FFu);
    EXPECT_EQ(scene.Find(-1, true), nullptr) << "a hidden order is not drawn";
    ASSERT_NE(scene.Find(-2, true), nullptr);
    EXPECT_NEAR(scene.Find(-2, true)->description.polar,
                AsinDeg(std::sin(40 * kRadiansPerDegree) - 1.6), 1e-10);
    EXPECT_EQ(scene.Find(-2, true)->description.colour, selection.reflected.GetColor(-2));
    EXPECT_TRUE(scene.Find(-2, true)->label);
    // The transmitted side has no hidden order, so all four are expected. Their angles are
    // negated: order 1 has sin θ′ = 1.443/1.5 = 0.962 and is drawn at about -74°.
    for (int m = -2; m <= 1; ++m) {
        ASSERT_NE(scene.Find(m, false), nullptr) << m;
        EXPECT_NEAR(-std::sin(scene.Find(m, false)->description.polar * kRadiansPerDegree) * 1.5,
                    std::sin(40 * kRadiansPerDegree) + 0.8 * m, 1e-12)
            << "transmitted rays point below the grating, " << m;
    }
    EXPECT_EQ(scene.calls.back(), "Angles");
    EXPECT_EQ(scene.angles, (std::vector<std::string>{"40 deg", "0 deg", "45 deg", "0 deg"}));
    // A build lowers the selection's change mark, so the second call has nothing to do and returns
    // false.
    EXPECT_EQ(selection.changed, 0);

    scene.calls.clear();
    EXPECT_FALSE(in.BuildDiffractionScene(&scene)) << "nothing changed";
    EXPECT_TRUE(scene.calls.empty());

    selection.mode = ORDER_MODE_REFLECTED;
    selection.reflected.SetCurrentOrder(-2);
    ASSERT_TRUE(in.BuildDiffractionScene(&scene));
    // Moving the highlight to reflected order -2 must not remove and redraw the rays. The first
    // angle text then shows that order's direction instead of the incidence.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"Select -2 1", "Angles"}))
        << "only the highlight moves";
    EXPECT_EQ(scene.angles[0],
              FormatGeneralC(AsinDeg(std::sin(40 * kRadiansPerDegree) - 1.6)) + " deg");

    // The polarization is drawn: a new angle rebuilds the scene.
    scene.calls.clear();
    in.PolarizationAngle().SetValueIn(30, ANGLE_UNIT_DEG);
    ASSERT_TRUE(in.BuildDiffractionScene(&scene));
    EXPECT_EQ(scene.calls.front(), "Remove");
    EXPECT_EQ(scene.angles[2], "30 deg");

    // Without transmitted orders a highlighted transmitted order gives way to the incidence.
    selection.mode = ORDER_MODE_TRANSMITTED;
    // Absorption in the last medium ends the transmitted orders just after the mode was set to
    // highlight one, so the build itself has to reset the mode to the incidence.
    SetIndex(in.GetLayerList().GetLayer(1), 1.5, 0.2);
    scene.calls.clear();
    ASSERT_TRUE(in.BuildDiffractionScene(&scene));
    EXPECT_EQ(selection.mode, ORDER_MODE_INCIDENT);
    EXPECT_EQ(scene.Find(0, false), nullptr);
    EXPECT_EQ(scene.calls.back(), "Angles");
    EXPECT_EQ(scene.angles[0], "40 deg");
}

TEST(LvxInParamsScene, LabelsThinOutOnWideLines) {
    // The pairs stand on both sides of each limit, and the limit belongs to the finer step: 200
    // still labels every order, 201 only every fifth.
    const std::pair<int, int> steps[] = {{0, 1},     {200, 1},   {201, 5},  {1000, 5},
                                         {1001, 10}, {2500, 10}, {2501, 50}};
    for (auto [range, step] : steps)
        EXPECT_EQ(DiffractionOrderLabelStep(range), step) << range;
}

} // namespace
