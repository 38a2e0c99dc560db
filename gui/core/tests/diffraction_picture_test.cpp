// The diffraction picture of the loaded result: what a picture is told for a step and without
// one, the rays, labels and relative lengths, the selection and its angle and information texts.
#include "gui/core/diffraction_picture.h"

#include "gui/core/lvx_task_params.h"
#include "gui/core/tests/diffraction_step_fixture.h"
#include "gui/core/tests/results_folder_fixture.h"
#include "gui/input/tests/input_test_support.h"

#include "common/constants.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/step_out_params.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using lvxtest::RecordingScene;
using Texts = IDiffractionScene::InfoTexts;
using lvxtest::MakeStep;

// Drives FillDiffractionPicture against a scene that records what it is told, and compares the
// recorded calls, rays and texts with numbers that follow from MakeStep. A test arranges the
// store's input, its order selection and the step, calls Fill, then reads the scene. The selection
// lives in the store and outlasts a fill, so several tests fill twice: the first fill gives the
// order lines the step's range, and only then are orders hidden or chosen for the second. The
// scene is replaced before the fill under test, so that what is compared comes from that fill
// alone.
class DiffractionPictureTest : public lvxtest::DiffractionResultTest {
public:
    CLvxOrderSelection& Selection() { return store.GetOrderSelection(); }
    // An empty `step` passes a null pointer, which is how the tests ask for the picture without a
    // step.
    void Fill() { FillDiffractionPicture(store, scene, step.get()); }
    // The recorded orders of a side.
    std::vector<RecordingScene::Order> Side(bool reflected) const {
        // The copies keep the order in which the scene was told of them, so index 0 is the first
        // ray drawn on that side.
        std::vector<RecordingScene::Order> side;
        for (const RecordingScene::Order& o : scene.orders)
            if (o.reflected == reflected)
                side.push_back(o);
        return side;
    }

    RecordingScene scene;
};

// The cases run one after the other on a single fixture, so the loop at the end puts back what
// they share before each arrange.
TEST_F(DiffractionPictureTest, EdgeCasesOfTheResultAndTheStep) {
    struct SCase {
        const char* name;
        std::function<void(DiffractionPictureTest&)> arrange;
        std::function<void(DiffractionPictureTest&)> check;
    };
    // The 33° would show up if the polar angle were used despite the blazed mounting, and the
    // reflected mode makes the fall-back to the incident radiation visible.
    auto noStep = [](DiffractionPictureTest& t) {
        t.store.GetInParams().MountingType() = MOUNTING_BLAZED;
        t.store.GetInParams().PolarAngle().SetValueIn(33, ANGLE_UNIT_DEG);
        t.Selection().mode = ORDER_MODE_REFLECTED;
    };
    const SCase cases[] = {
        {"no result at all leaves the picture untouched",
         [](DiffractionPictureTest& t) {
             // SetUp has already added the result, so it is taken away here; the step is still
             // supplied, so that the missing result alone must stop the fill.
             ASSERT_EQ(t.store.ForgetTaskName("Result 1"), RESULT_OK);
             t.step = MakeStep(-1, 1, OUT_POLARIZATION_TE, true);
         },
         [](DiffractionPictureTest& t) {
             EXPECT_TRUE(t.scene.calls.empty());
             EXPECT_EQ(t.Selection().mode, ORDER_MODE_INCIDENT);
         }},
        {"without a step no ray, the incident radiation, blazed at normal incidence", noStep,
         [](DiffractionPictureTest& t) {
             EXPECT_TRUE(t.scene.orders.empty());
             EXPECT_EQ(t.scene.incidentPolar, 0.0) << "blazed: θ = 0, whatever the polar angle";
             // Without a step the azimuth comes from the input, which SetUp sets to 10°.
             EXPECT_EQ(t.scene.incidentAzimuth, 10.0);
             EXPECT_EQ(t.Selection().mode, ORDER_MODE_INCIDENT);
             // The second call is compared with itself, which leaves its text open; the number of
             // calls, the other four and their order are fixed.
             EXPECT_EQ(t.scene.calls, (std::vector<std::string>{"Remove", t.scene.calls[1], "Clear",
                                                                "SelectIncident", "Angles"}));
             // The first text is the blazed 0°, the other three are the azimuth, polarization
             // angle and phase difference that SetUp puts into the input.
             EXPECT_EQ(t.scene.angles,
                       (std::vector<std::string>{"0 deg", "10 deg", "45 deg", "90 deg"}));
             EXPECT_EQ(t.scene.info, Texts{}) << "no step: an empty panel";
         }},
        {"250 reflected orders label every fifth number",
         [](DiffractionPictureTest& t) {
             // From -125 to 124 there are 250 orders with 0 among them; together with the next
             // case this encloses the count at which labels start to be thinned out.
             t.step = MakeStep(-125, 124, OUT_POLARIZATION_TE, false);
         },
         [](DiffractionPictureTest& t) {
             ASSERT_EQ(t.Side(true).size(), 250u);
             // The remainder of a negative order is zero or negative in C++, so comparing it with
             // 0 works on both sides: -125 and 120 carry a label, -124 and 124 do not.
             for (const RecordingScene::Order& o : t.Side(true))
                 EXPECT_EQ(o.label, o.order % 5 == 0) << o.order;
         }},
        {"200 reflected orders label every number",
         [](DiffractionPictureTest& t) { t.step = MakeStep(-100, 99, OUT_POLARIZATION_TE, false); },
         [](DiffractionPictureTest& t) {
             ASSERT_EQ(t.Side(true).size(), 200u);
             for (const RecordingScene::Order& o : t.Side(true))
                 EXPECT_TRUE(o.label) << o.order;
         }},
        {"efficiencies that are all 0 give every ray length 0",
         [](DiffractionPictureTest& t) {
             // MakeStep gives 0.01, 0.02 and 0.03, which the loop overwrites with 0, so the
             // largest efficiency to divide by is 0 as well.
             t.step = MakeStep(-1, 1, OUT_POLARIZATION_TE, false);
             for (int k = -1; k <= 1; ++k)
                 t.step->outParams->Efficiency().GetAt(k).SetValue(0.0);
         },
         [](DiffractionPictureTest& t) {
             ASSERT_EQ(t.Side(true).size(), 3u);
             // A plain 0/0 would give NaN, which compares unequal to 0.0 and would fail here.
             for (const RecordingScene::Order& o : t.Side(true))
                 EXPECT_EQ(o.description.relativeEfficiency, 0.0) << o.order;
         }},
        {"an order of kind 2 is not drawn, the others keep their labels",
         [](DiffractionPictureTest& t) {
             // Five orders, -2 to 2, of which order 1 loses its propagating flag; four rays have
             // to remain.
             t.step = MakeStep(-2, 2, OUT_POLARIZATION_TE, false);
             t.step->outParams->OrderFlag().GetAt(1).SetValue(ORDER_FLAG_NOT_IN_CENTRAL);
         },
         [](DiffractionPictureTest& t) {
             EXPECT_EQ(t.scene.Find(1, true), nullptr);
             ASSERT_EQ(t.Side(true).size(), 4u);
             for (const RecordingScene::Order& o : t.Side(true))
                 EXPECT_TRUE(o.label) << o.order;
         }},
        {"a transmitted selection without transmitted orders goes to the incident radiation",
         [](DiffractionPictureTest& t) {
             // The step has no transmitted block, so the selected mode has nothing to point at.
             t.step = MakeStep(-1, 1, OUT_POLARIZATION_TE, false);
             t.Selection().mode = ORDER_MODE_TRANSMITTED;
         },
         [](DiffractionPictureTest& t) {
             EXPECT_EQ(t.Selection().mode, ORDER_MODE_INCIDENT);
             EXPECT_TRUE(t.Side(false).empty());
             // The fall-back must also reach the scene: the incident ray is selected and its
             // angles are written last.
             EXPECT_EQ(t.scene.calls.back(), "Angles");
             EXPECT_EQ(t.scene.calls[t.scene.calls.size() - 2], "SelectIncident");
         }},
        {"a zero azimuth reads 0 deg, never -0 deg",
         [](DiffractionPictureTest& t) {
             t.step = MakeStep(-1, 1, OUT_POLARIZATION_TE, false);
             t.step->minusAzimuth = -0.0;
             t.Selection().mode = ORDER_MODE_INCIDENT;
         },
         [](DiffractionPictureTest& t) {
             // The polar text is the step's 20° without the minus sign that the incident ray has
             // in the scene.
             EXPECT_EQ(t.scene.angles,
                       (std::vector<std::string>{"20 deg", "0 deg", "45 deg", "90 deg"}));
         }},
        {"a step without an output block gives an empty incident-radiation panel",
         [](DiffractionPictureTest& t) {
             // The last argument leaves out the output block while the transmitted orders remain,
             // so the two sides can be told apart.
             t.step = MakeStep(-1, 1, OUT_POLARIZATION_TE, true, false);
             t.Selection().mode = ORDER_MODE_REFLECTED;
             // The transmitted azimuth then comes from the input: vacuum above and below.
             lvxtest::SetVacuum(t.store.GetInParams().GetLayerList().GetLayer(0));
         },
         [](DiffractionPictureTest& t) {
             EXPECT_EQ(t.Selection().mode, ORDER_MODE_INCIDENT);
             EXPECT_EQ(t.scene.info, Texts{});
             EXPECT_TRUE(t.Side(true).empty());
             ASSERT_EQ(t.Side(false).size(), 3u) << "the transmitted block still draws";
             // With an output block the azimuth would be its -7.5°; here it follows from the
             // input's 10°, which equal media leave unchanged apart from the sign.
             EXPECT_DOUBLE_EQ(t.Side(false)[0].description.azimuth, -10.0);
         }},
    };
    // The loop restores the scene, step, result name, mounting and mode. Other input a case
    // changes stays for the cases after it: the 33° polar angle does no harm because those cases
    // bring a step, and the vacuum layer is set in the last one.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        DiffractionPictureTest& t = *this;
        t.scene = RecordingScene{};
        t.step.reset();
        // Needed after the first case, which forgets the only result; without it the later fills
        // would leave the picture untouched.
        if (t.store.GetNames().empty()) {
            ASSERT_EQ(t.store.AddTaskName("Result 1"), RESULT_OK);
        }
        t.store.GetInParams().MountingType() = MOUNTING_GENERAL;
        t.Selection().mode = ORDER_MODE_INCIDENT;
        c.arrange(t);
        t.Fill();
        c.check(t);
    }
}

// Four orders, -1 to 2, with reflected efficiencies 0.01 to 0.04, are followed from the step to
// the rays on both sides.
TEST_F(DiffractionPictureTest, RaysOfAStepFollowItsIncidenceAndEfficiencies) {
    step = MakeStep(-1, 2, OUT_POLARIZATION_TE, true);
    Fill(); // the lines take the step's ranges
    // Hiding has to wait for the first fill, which gives the line its range -1 to 2.
    Selection().reflected.SetOrderHidden(0, 1);
    // Set by hand so that the check for 0 below proves that a fill clears the flag.
    Selection().changed = 1;
    scene = RecordingScene{};
    Fill();

    // The step's incidence: θ and the input's azimuth (the step keeps it negated), in degrees.
    EXPECT_DOUBLE_EQ(scene.incidentPolar, -20.0);
    EXPECT_DOUBLE_EQ(scene.incidentAzimuth, 10.0);
    EXPECT_EQ(scene.incidentColour, 0x64C8FFu);
    EXPECT_EQ(Selection().changed, 0);
    // Both start at 0, so neither expected bound can come from the initial values.
    int min = 0, max = 0;
    Selection().reflected.GetRange(min, max);
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, 2);

    EXPECT_EQ(scene.Find(0, true), nullptr) << "a hidden order is not drawn";
    // Orders -1, 1 and 2 remain of the four once order 0 is hidden.
    ASSERT_EQ(Side(true).size(), 3u);
    for (const RecordingScene::Order& o : Side(true)) {
        SCOPED_TRACE(o.order);
        EXPECT_DOUBLE_EQ(o.description.polar, 0.5 * o.order);
        EXPECT_DOUBLE_EQ(o.description.azimuth, -10.0) << "reflected orders leave mirrored";
        EXPECT_DOUBLE_EQ(o.description.polarizationAngle, 45.0);
        EXPECT_DOUBLE_EQ(o.description.phaseDifference, 90.0);
        // Efficiencies 1 … 4 / 100 over the largest of the range, 4 / 100 (also when hidden).
        EXPECT_DOUBLE_EQ(o.description.relativeEfficiency, (o.order + 2) / 4.0);
        EXPECT_EQ(o.description.colour, Selection().reflected.GetColor(o.order));
    }
    // Hiding reflected order 0 leaves the transmitted line alone, so all four orders are drawn.
    ASSERT_EQ(Side(false).size(), 4u);
    for (const RecordingScene::Order& o : Side(false)) {
        SCOPED_TRACE(o.order);
        // MakeStep stores 5·k degrees and the ray gets the negated value: order 2 is stored as 10
        // and drawn at -10.
        EXPECT_DOUBLE_EQ(o.description.polar, -5.0 * o.order) << "below the grating plane";
        EXPECT_DOUBLE_EQ(o.description.azimuth, -7.5) << "the output's transmitted azimuth";
        // Each side is scaled by its own largest efficiency. The transmitted ones run from 0.005
        // to 0.02, so order -1 gets 0.25 and order 2 gets 1; over the reflected maximum of 0.04
        // order 2 would get only 0.5.
        EXPECT_DOUBLE_EQ(o.description.relativeEfficiency, (o.order + 2) / 4.0);
        EXPECT_EQ(o.description.colour, Selection().transmitted.GetColor(o.order));
    }

    // A transmitted order beyond grazing is not drawn.
    step->transmittedOrders->SetExists(2, 2);
    scene = RecordingScene{};
    Fill();
    EXPECT_EQ(scene.Find(2, false), nullptr);
    // The neighbour still drawn shows that one order was dropped and not the whole side.
    EXPECT_NE(scene.Find(1, false), nullptr);
}

TEST_F(DiffractionPictureTest, TheIncidenceWithoutAStepFollowsTheMounting) {
    // Top medium vacuum: the echelle returns order m = round(−2·d·sin β/λ) along itself,
    // sin θ = −m·λ/(2·d); with d = 1000 nm, λ = 600 nm, β = 30°: m = −2, sin θ = 0.6.
    CLvxInParams& in = store.GetInParams();
    lvxtest::SetVacuum(in.GetLayerList().GetLayer(0));
    in.Period().SetValueIn(1000, LENGTH_UNIT_NM);
    in.Wavelength().SetValueIn(600, LENGTH_UNIT_NM);
    // Replaces the 10° of SetUp; the azimuth formula of the echelle case is thereby reduced to the
    // plane one, and the text below must read 0.
    in.AzimuthAngle().SetValueIn(0, ANGLE_UNIT_DEG);
    in.LeftFacetAngle().SetValueIn(30, ANGLE_UNIT_DEG);
    in.PolarAngle().SetValueIn(12.5, ANGLE_UNIT_DEG);
    struct SCase {
        int mounting;
        double theta;
    };
    // The first two mountings take the 12.5° as entered, while the last two ignore it. For the
    // echelle asin(0.6) is about 36.87°.
    const SCase cases[] = {
        {MOUNTING_GENERAL, 12.5},
        {MOUNTING_FIX_FOCUS, 12.5},
        {MOUNTING_BLAZED, 0.0},
        {MOUNTING_ECHELLE, std::asin(0.6) / kRadiansPerDegree},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mounting);
        in.MountingType() = c.mounting;
        scene = RecordingScene{};
        Fill();
        // The scene receives the incident angle negated, as it does with a step. The tolerance
        // allows for the rounding of the computed echelle angle.
        EXPECT_NEAR(scene.incidentPolar, -c.theta, 1e-9);
        EXPECT_EQ(scene.angles.at(1), "0 deg");
    }
}

// Checks the four angle texts, the panel and the selected ray for a reflected order, a transmitted
// order and the incident radiation; then the notes that a reflected or transmitted order's kind
// adds to the panel.
TEST_F(DiffractionPictureTest, TheSelectedItemsAnglesAndPanelByPolarization) {
    struct SCase {
        int polarization;
        int mode;
        // Polar angle, azimuth, polarization angle and phase difference, in that order.
        std::vector<std::string> angles;
        // Ten texts: five pairs of a label and its value, with unused pairs left empty.
        Texts info;
        // The scene's record of the selection: the order, then 1 for reflected or 0 for
        // transmitted.
        const char* select;
    };
    // Order 1 of -1 to 1 has efficiency 3/100 reflected and 3/200 transmitted. One polarization
    // shows amplitude and phase, two show the TE and TM shares instead. The incident panel rounds
    // totals to three decimals and shares to two, so 0.126 and 0.123 read 0.13 and 0.12, and an
    // absorption share of 0.001 reads 0.00.
    const SCase cases[] = {
        {OUT_POLARIZATION_TE,
         ORDER_MODE_REFLECTED,
         {"0.5 deg", "-10 deg", "45 deg", "90 deg"},
         {"Eff TE", "0.03", "Ampl.TE", "0.5", "Phase TE", "30 deg", "", "", "", ""},
         "Select 1 1"},
        {OUT_POLARIZATION_TM,
         ORDER_MODE_TRANSMITTED,
         {"5 deg", "-7.5 deg", "45 deg", "90 deg"},
         {"Eff TM", "0.015", "Ampl. TM", "0.25", "Phase TM", "60 deg", "", "", "", ""},
         "Select 1 0"},
        {OUT_POLARIZATION_NON_POLARIZED,
         ORDER_MODE_REFLECTED,
         {"0.5 deg", "-10 deg", "45 deg", "90 deg"},
         {"Eff", "0.03", "Eff TE", "0.25", "Eff TM", "0.125", "", "", "", ""},
         "Select 1 1"},
        {OUT_POLARIZATION_GENERAL,
         ORDER_MODE_TRANSMITTED,
         {"5 deg", "-7.5 deg", "45 deg", "90 deg"},
         {"Eff", "0.015", "Eff TE", "0.0625", "Eff TM", "0.03125", "", "", "", ""},
         "Select 1 0"},
        {OUT_POLARIZATION_TE,
         ORDER_MODE_INCIDENT,
         {"20 deg", "10 deg", "45 deg", "90 deg"},
         {"Phase of i.r.", "12.5 deg", "Balance", "TE 1.000", "Absorption", "TE 0.002",
          "Refl. eng.", "TE 0.750", "Trans. eng.", "TE 0.248"},
         "SelectIncident"},
        {OUT_POLARIZATION_GENERAL,
         ORDER_MODE_INCIDENT,
         {"20 deg", "10 deg", "45 deg", "90 deg"},
         {"Phase of i.r.", "12.5 deg", "Balance", "1.000 (TE 0.50/TM 0.50)", "Absorption",
          "0.002 (TE 0.00/TM 0.00)", "Refl. eng.", "0.750 (TE 0.25/TM 0.50)", "Trans. eng.",
          "0.248 (TE 0.13/TM 0.12)"},
         "SelectIncident"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "polarization " << c.polarization << " mode " << c.mode);
        // The input and the step are given the same polarization, as a computed result would have.
        store.GetInParams().PolarizationType() = c.polarization;
        step = MakeStep(-1, 1, c.polarization, true);
        Fill(); // the lines take the step's ranges
        // Mode and current order are set after the first fill, once both lines cover order 1. Both
        // lines get the same order, so the mode alone decides which side is reported.
        Selection().mode = c.mode;
        Selection().reflected.SetCurrentOrder(1);
        Selection().transmitted.SetCurrentOrder(1);
        scene = RecordingScene{};
        Fill();
        EXPECT_EQ(Selection().mode, c.mode);
        EXPECT_EQ(scene.angles, c.angles);
        EXPECT_EQ(scene.info, c.info);
        // Stops the case before the indices below could wrap around on a short list.
        ASSERT_GE(scene.calls.size(), 3u);
        // The old selection is cleared before the new one is made; one more call, the angles,
        // follows.
        EXPECT_EQ(scene.calls[scene.calls.size() - 3], "Clear");
        EXPECT_EQ(scene.calls[scene.calls.size() - 2], c.select);
    }

    // The notes of an order's kind.
    store.GetInParams().PolarizationType() = OUT_POLARIZATION_TE;
    // Order 1 of kind 2 inside the range, which its neighbour 2 ends.
    step = MakeStep(-1, 2, OUT_POLARIZATION_TE, true);
    // Gives the lines the range -1 to 2 while the orders still have MakeStep's kinds; the changes
    // below are picked up by the fills in the loop.
    Fill();
    step->outParams->OrderFlag().GetAt(0).SetValue(ORDER_FLAG_RAYLEIGH);
    step->outParams->OrderFlag().GetAt(1).SetValue(ORDER_FLAG_NOT_IN_CENTRAL);
    // The transmitted side has its own marker: the value 2 here yields the Rayleigh note, while
    // order 1 keeps its state from MakeStep and gets none.
    step->transmittedOrders->SetExists(0, 2);
    const struct {
        int mode, order;
        const char* note;
    } notes[] = {{ORDER_MODE_REFLECTED, 0, "Rayleigh order"},
                 {ORDER_MODE_REFLECTED, 1, "Additional order"},
                 {ORDER_MODE_REFLECTED, -1, ""},
                 {ORDER_MODE_TRANSMITTED, 0, "Rayleigh order"},
                 {ORDER_MODE_TRANSMITTED, 1, ""}};
    for (const auto& n : notes) {
        SCOPED_TRACE(testing::Message() << "mode " << n.mode << " order " << n.order);
        Selection().mode = n.mode;
        (n.mode == ORDER_MODE_REFLECTED ? Selection().reflected : Selection().transmitted)
            .SetCurrentOrder(n.order);
        scene = RecordingScene{};
        Fill();
        // With TE the efficiency, amplitude and phase pairs occupy texts 0 to 5, so the note is
        // the label of the fourth pair, and its value stays empty.
        EXPECT_EQ(scene.info[6], n.note);
        EXPECT_EQ(scene.info[7], "");
    }
}

} // namespace
