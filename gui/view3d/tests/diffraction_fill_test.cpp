// The result's diffraction picture filled into the real scene: every order, the incident
// radiation, the selection and the texts that a recording picture receives from the same call
// end up in the scene's slots, labels and figure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/core/diffraction_picture.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/tests/diffraction_step_fixture.h"
#include "gui/input/tests/input_test_support.h"
#include "gui/view3d/lvx3d_diffraction.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/tests/test_font_owner.h"
#include "kernel/view_angles.h"

namespace {

using lvxtest::MakeStep;
using lvxtest::RecordingScene;

// Runs FillDiffractionPicture on a recording picture and on the real scene with equal inputs, then
// compares the two. The recording serves as the expected result, so the tests state inputs and
// hardly any expected numbers.
class DiffractionFillTest : public lvxtest::DiffractionResultTest {
protected:
    void SetUp() override {
        DiffractionResultTest::SetUp();
        plain.Create(&owner, "MS Sans Serif", 120, 129, 127);
        greek.Create(&owner, "Symbol", 160, 1, 127);
        small.Create(&owner, "MS Sans Serif", 90, 385, 127);
        greekWindow.Create(&owner, "Symbol", 120, 257, 127);
        // The orders view: with the information texts.
        scene.Build(true, 1.0, 1.2, &plain, &greek, &small, &greekWindow);
    }

    // Fills both pictures from the same store and step.
    void Fill() {
        // Only the recording starts empty. The scene keeps what the previous fill left in it, so
        // an order that should have gone shows up as a difference.
        recorded = RecordingScene{};
        FillDiffractionPicture(store, recorded, step.get());
        FillDiffractionPicture(store, scene, step.get());
    }

    // The scene holds what the recording picture was told, and nothing else.
    void ExpectSameAsRecorded() {
        int count = 0;
        // Walks the whole slot range on both sides, because the loop over the recorded orders
        // below could not notice a slot that is filled but was not recorded.
        for (int side : {CLvx3DDiffraction::kReflected, CLvx3DDiffraction::kTransmitted})
            for (int n = -CLvx3DDiffraction::kMaxOrder; n <= CLvx3DDiffraction::kMaxOrder; ++n)
                count += scene.GetOrder(n, side) != nullptr;
        EXPECT_EQ(count, int(recorded.orders.size()));
        for (const RecordingScene::Order& o : recorded.orders) {
            SCOPED_TRACE(testing::Message()
                         << (o.reflected ? "reflected " : "transmitted ") << o.order);
            const CLvx3DOrder* order = scene.GetOrder(o.order, o.reflected ? 1 : 0);
            ASSERT_NE(order, nullptr);
            const SDiffractionOrder& d = o.description;
            double phi = d.azimuth;
            // The recording holds the azimuth as it was passed, while the scene turns a
            // transmitted order to the far side of the grating plane: 30 is built as 150. An
            // azimuth already beyond 90 stays as it is.
            if (!o.reflected && std::fabs(phi) <= 90)
                MirrorAngleBeyond90(&phi, 0);
            EXPECT_DOUBLE_EQ(order->GetTheta(), d.polar);
            EXPECT_DOUBLE_EQ(order->GetPhi(), phi);
            EXPECT_DOUBLE_EQ(order->GetDelta(), d.polarizationAngle);
            EXPECT_DOUBLE_EQ(order->GetPsi(), d.phaseDifference);
            EXPECT_DOUBLE_EQ(order->GetRelativeEfficiency(), d.relativeEfficiency);
            EXPECT_EQ(order->GetRay().GetColour(), d.colour);
            EXPECT_EQ(order->HasText(), o.label);
            if (o.label) {
                EXPECT_EQ(order->GetText(), std::to_string(o.order));
            }
        }
        EXPECT_DOUBLE_EQ(scene.GetIncidentRadiation().GetTheta(), recorded.incidentPolar);
        EXPECT_DOUBLE_EQ(scene.GetIncidentRadiation().GetPhi(), recorded.incidentAzimuth);
        EXPECT_EQ(scene.GetIncidentRadiation().GetRay().GetColour(), recorded.incidentColour);

        // The selection is the last beam the picture was told to select, and only that beam
        // shows its figure.
        int32_t selection = 0;
        // The starting values stand for a picture that got no select call: code 0, the incident
        // radiation.
        const CLvx3DOrder* selected = &scene.GetIncidentRadiation();
        for (const std::string& call : recorded.calls) {
            int n = 0, side = 0;
            if (std::sscanf(call.c_str(), "Select %d %d", &n, &side) == 2) {
                // The offset keeps the codes off 0, which means the incident radiation. Reflected
                // order 1 gives 10002 and transmitted order -1 gives -10000, so the sign tells the
                // side.
                selection = side == 1 ? n + 10001 : -(n + 10001);
                selected = scene.GetOrder(n, side);
            } else if (call == "SelectIncident") {
                selection = 0;
                selected = &scene.GetIncidentRadiation();
            }
        }
        EXPECT_EQ(scene.GetSelection(), selection);
        ASSERT_NE(selected, nullptr);
        EXPECT_NE(selected->GetFigure(), nullptr);
        int figures = scene.GetIncidentRadiation().GetFigure() != nullptr;
        // The slots can be dereferenced here: a recorded order without one has already ended this
        // function at the ASSERT_NE in the loop above.
        for (const RecordingScene::Order& o : recorded.orders)
            figures += scene.GetOrder(o.order, o.reflected ? 1 : 0)->GetFigure() != nullptr;
        EXPECT_EQ(figures, 1);

        ASSERT_EQ(recorded.angles.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(scene.GetValueLabel(i).GetText(), recorded.angles[i]) << i;
        // The ten texts run row by row in two columns: k = 5 is column 1, row 2.
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(scene.GetInfoLabel(k % 2, k / 2).GetText(), recorded.info[k]) << k;
    }

    RecordingScene recorded;
    lvxtest::CTestFontOwner owner;
    CLvx3DFont plain, greek, small, greekWindow;
    CLvx3DDiffraction scene;
};

TEST_F(DiffractionFillTest, AStepsOrdersFillTheScene) {
    // The last case has 250 orders, enough for a label step of 5; its current order -120 is a
    // multiple of that step.
    const struct {
        const char* name;
        int first, last, polarization, mode, current;
    } cases[] = {
        {"a reflected order selected, TE", -2, 2, OUT_POLARIZATION_TE, ORDER_MODE_REFLECTED, 1},
        {"a transmitted order selected, general", -1, 3, OUT_POLARIZATION_GENERAL,
         ORDER_MODE_TRANSMITTED, -1},
        {"the incident radiation selected", -1, 1, OUT_POLARIZATION_TM, ORDER_MODE_INCIDENT, 0},
        {"250 orders, every fifth labelled", -125, 124, OUT_POLARIZATION_TE, ORDER_MODE_REFLECTED,
         -120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.GetInParams().PolarizationType() = c.polarization;
        step = MakeStep(c.first, c.last, c.polarization, true);
        Fill(); // the order lines take the step's ranges
        CLvxOrderSelection& selection = store.GetOrderSelection();
        selection.mode = c.mode;
        selection.reflected.SetCurrentOrder(c.current);
        selection.transmitted.SetCurrentOrder(c.current);
        Fill();
        // Keeps the comparison from passing on two empty pictures.
        ASSERT_FALSE(recorded.orders.empty());
        ExpectSameAsRecorded();
        // A refresh with fewer orders leaves none of the old ones behind.
        step = MakeStep(0, 0, c.polarization, false);
        Fill();
        ExpectSameAsRecorded();
    }
}

TEST_F(DiffractionFillTest, WithoutAStepOnlyTheIncidentRadiation) {
    store.GetInParams().MountingType() = MOUNTING_GENERAL;
    store.GetInParams().PolarAngle().SetValueIn(33, ANGLE_UNIT_DEG);
    // A fill with a step comes first, so that the fill without one has three orders a side to
    // clear away.
    step = MakeStep(-1, 1, OUT_POLARIZATION_TE, true);
    Fill();
    step.reset();
    Fill();
    EXPECT_TRUE(recorded.orders.empty());
    ExpectSameAsRecorded();
    // The polar angle changes sign on its way to the picture: 33 degrees in the parameters is -33
    // in the scene.
    EXPECT_DOUBLE_EQ(scene.GetIncidentRadiation().GetTheta(), -33);
}

} // namespace
