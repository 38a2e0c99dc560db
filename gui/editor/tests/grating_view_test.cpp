// The grating view in the real main frame, over the program's project document, as a person
// uses it: a new project's plane grating, the curved shapes with the radii they are given, the
// sagittal field of a sphere, the plane-section spins, the beam's outline and the grooved area
// it lights, the Fix Focus mounting, the profiles along the aperture, the picture by its pixels
// and by its rebuilds, a task's busy state, the layout and bad input in every field.
#include "gui/editor/grating_view_rules.h"
#include "gui/editor/lvx_grating_dialog_view.h"
#include "gui/editor/lvx_scanning_view.h"
#include "gui/editor/tests/project_views_test_support.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/lvx_up_down.h"
#include "gui/view3d/lvx3d_full_grating.h"
#include "gui/view3d/picture/lvx3d_picture.h"
#include "model/border_params.h"
#include "model/param_codes.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using V = CLvxGratingDialogView;

constexpr double kPi = 3.14159265358979323846;

class GratingView : public lvxtest::ViewsTest {
protected:
    // Beside the scanning view, as in the program.
    void RegisterViews(SViewFactories& views) override {
        views.rightPane[CLvxScanningView::kViewId] = [](wxWindow* parent) {
            return new CLvxScanningView(parent);
        };
        views.rightPane[V::kViewId] = [](wxWindow* parent) { return new V(parent); };
    }
    void SetUp() override {
        ViewsTest::SetUp();
        if (HasFatalFailure())
            return;
        view = ShowGrating();
        ASSERT_NE(view, nullptr);
        Pump(100ms);
        // A new project posts notices of its own making; they are not this view's.
        reporter.shown.clear();
        frame->ClearStatusView();
    }

    // "Grating working area".
    V* ShowGrating() { return ShowGeneralItem<V>(1); }

    CLvxParamEdit* Field(int id) const { return view->GetField(id); }
    std::string Text(int id) const { return Field(id)->GetText(); }
    bool Editable(int id) const { return Field(id)->GetEdit()->IsEditable(); }
    wxRadioButton* Button(int id) const { return view->GetButton(id); }
    double Mm(const CRealParam& p) const { return p.GetValueIn(LENGTH_UNIT_MM); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        return texts;
    }

    // A click on a radio button: it is checked, then its handler runs.
    void Click(int id) {
        wxRadioButton* button = Button(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->IsEnabled()) << id;
        button->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, id);
        click.SetEventObject(button);
        click.SetInt(1);
        button->ProcessWindowEvent(click);
        Pump(30ms);
    }
    // Focus into a field and its text replaced, as typed; then the focus goes to a button.
    void Type(int id, const std::string& text) {
        CLvxParamEdit* field = Field(id);
        field->GetEdit()->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == field->GetEdit(); }, 2s));
        field->GetEdit()->SelectAll();
        field->GetEdit()->WriteText(wxString::FromUTF8(text));
    }
    void Leave() {
        wxRadioButton* away =
            Button(GratingShapeOf(Params()) == kShapePlane ? kGratingPlane : kGratingCylindrical);
        const size_t messages = reporter.shown.size();
        away->SetFocus();
        PumpUntil([&] { return wxWindow::FindFocus() == away || reporter.shown.size() > messages; },
                  2s);
        Pump(150ms);
    }
    void TypeAndLeave(int id, const std::string& text) {
        Type(id, text);
        Leave();
    }
    // A grooved area of exactly 100 by 10 mm: the beam at normal incidence.
    void GroovedArea100By10() {
        Params().PolarAngle().SetValueIn(0, ANGLE_UNIT_DEG);
        TypeAndLeave(kGratingBeamWidth, "100");
        TypeAndLeave(kGratingBeamHeight, "10");
        ASSERT_DOUBLE_EQ(Mm(Params().GroovedWidth()), 100.0);
        ASSERT_DOUBLE_EQ(Mm(Params().GrooveHeight()), 10.0);
    }
    bool WholeTextSelected(int id) const {
        wxTextCtrl* edit = Field(id)->GetEdit();
        long from = 0, to = 0;
        edit->GetSelection(&from, &to);
        return wxWindow::FindFocus() == edit && from == 0 && to == edit->GetLastPosition() &&
               to > 0;
    }
    wxImage Picture() { return view->GetPicture()->GetPictureImage(400, 500); }

    V* view = nullptr;
};

// The number of pixels of two images of one size that differ by more than `tolerance` in a
// channel.
int CountDifferent(const wxImage& a, const wxImage& b, int tolerance) {
    int count = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (std::abs(a.GetRed(x, y) - b.GetRed(x, y)) > tolerance ||
                std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) > tolerance ||
                std::abs(a.GetBlue(x, y) - b.GetBlue(x, y)) > tolerance)
                ++count;
    return count;
}

// The pixels of an image near the colour 0x00BBGGRR.
int CountColour(const wxImage& image, uint32_t colour, int tolerance) {
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (std::abs(image.GetRed(x, y) - r) <= tolerance &&
                std::abs(image.GetGreen(x, y) - g) <= tolerance &&
                std::abs(image.GetBlue(x, y) - b) <= tolerance)
                ++count;
    return count;
}

TEST_F(GratingView, ANewProjectShowsAPlaneGratingAndOffersThePictureTools) {
    EXPECT_EQ(ShownView(), V::kViewId);
    EXPECT_TRUE(Button(kGratingPlane)->GetValue());
    EXPECT_TRUE(Button(kGratingRectangular)->GetValue());
    for (int id : {kGratingMeridionalRadius, kGratingSagittalRadius}) {
        EXPECT_EQ(Text(id), "Infinity") << id;
        EXPECT_FALSE(Editable(id)) << id;
    }
    // The grooved area is the footprint of the 10 by 10 mm beam at 40°.
    EXPECT_NEAR(Mm(Params().GroovedWidth()), 10.0 / std::cos(40 * kPi / 180), 1e-5);
    EXPECT_NEAR(Mm(Params().GrooveHeight()), 10.0, 1e-5);
    EXPECT_EQ(Text(kGratingGroovedWidth).rfind("13.054", 0), 0u) << Text(kGratingGroovedWidth);
    for (int id : {kGratingGroovedWidth, kGratingGrooveHeight})
        EXPECT_FALSE(Editable(id)) << id;
    for (int id : {kGratingBeamWidth, kGratingBeamHeight, kGratingBeamTurn,
                   kGratingMeridionalSections, kGratingSagittalSections})
        EXPECT_TRUE(Editable(id)) << id;
    EXPECT_EQ(Text(kGratingMeridionalSections), "1");
    EXPECT_EQ(Text(kGratingSagittalSections), "1");
    EXPECT_FALSE(view->GetScene()->IsNoShape());

    // The picture tools go to the picture, and showing the view puts them back to none.
    for (int id : {32782, 32779, 32780, 32781, 32794})
        EXPECT_EQ(frame->GetCommandState(id), 1) << id;
    CLvx3DPicture* picture = view->GetPicture();
    frame->RunCommand(CLvx3DPicture::kCommandRotate);
    ASSERT_TRUE(PumpUntil([&] { return picture->GetToolMode() == CLvx3DPicture::kToolRotate; }));
    wxAuiToolBar* bar = frame->GetToolBar(CMainFrame::kPictureBar);
    EXPECT_TRUE(bar->GetToolToggled(WxIdOfResource(CLvx3DPicture::kCommandRotate)));
    ShowView(CMainFrame::kEmptyViewId);
    frame->DisablePictureCommands();
    ShowGrating();
    for (int id : {32782, 32779, 32780, 32781, 32794})
        EXPECT_EQ(frame->GetCommandState(id), 1) << id;
    EXPECT_TRUE(bar->GetToolToggled(WxIdOfResource(CLvx3DPicture::kCommandNoTool)))
        << "\"Take no action\"";
    EXPECT_FALSE(bar->GetToolToggled(WxIdOfResource(CLvx3DPicture::kCommandRotate)));
    EXPECT_EQ(picture->GetToolMode(), CLvx3DPicture::kToolNone);

    Pump(200ms);
    lvxtest::ExpectNotCutOff(view);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "grating_view_plane");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// A curved shape whose surface would not span the grooved area (W <= 2 |R|, H <= 2 |R|) gets
// radii that make it span it, stored at the radius's precision of 5 decimals in mm.
TEST_F(GratingView, ACurvedShapeKeepsRadiiThatFitAndMendsOnesThatDoNot) {
    GroovedArea100By10();
    struct Case {
        int button;
        double rm, rs;                 // mm, before
        double expectedRm, expectedRs; // mm, after
    };
    const double sphere = std::sqrt((100.0 * 100.0 + 10.0 * 10.0) / 2.0); // 71.063352...
    const Case cases[] = {
        {kGratingCylindrical, 40, 50, 70.71068, 50}, // 100 / sqrt(2) = 70.7106781...
        {kGratingCylindrical, 60, 50, 60, 50},
        {kGratingCylindrical, -60, 50, -60, 50}, // a convex one as well
        {kGratingSpherical, 40, 50, 71.06335, 50},
        {kGratingSpherical, 60, 4, 60, 4},
        {kGratingAspherical, 60, 4, 71.06335, 71.06335}, // H > 2 Rs
        {kGratingAspherical, 60, 6, 60, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " from Rm " + std::to_string(c.rm) + ", Rs " +
                     std::to_string(c.rs));
        Click(kGratingPlane);
        Params().MeridionalRadius().SetValueIn(c.rm, LENGTH_UNIT_MM);
        Params().SagittalRadius().SetValueIn(c.rs, LENGTH_UNIT_MM);
        Click(c.button);
        EXPECT_NEAR(Mm(Params().MeridionalRadius()), c.expectedRm, 1e-9);
        EXPECT_NEAR(Mm(Params().SagittalRadius()), c.expectedRs, 1e-9);
        EXPECT_TRUE(CheckGratingShape(&Params()));
        EXPECT_TRUE(Button(c.button)->GetValue());
        EXPECT_TRUE(Editable(kGratingMeridionalRadius));
        EXPECT_EQ(Text(kGratingMeridionalRadius).rfind(c.expectedRm < 0 ? "-" : "", 0), 0u);
        EXPECT_NEAR(std::stod(Text(kGratingMeridionalRadius)), c.expectedRm, 1e-9);
    }
    EXPECT_NEAR(sphere, 71.06335, 1e-5);
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(GratingView, ASphereShowsItsRadiusInTheSagittalFieldAndTheAsphericalShapeTakesBoth) {
    Params().SagittalRadius().SetUnit(LENGTH_UNIT_M);
    Params().MeridionalRadius().SetValueIn(70, LENGTH_UNIT_MM);
    Click(kGratingSpherical);
    EXPECT_TRUE(Editable(kGratingMeridionalRadius));
    EXPECT_FALSE(Editable(kGratingSagittalRadius));
    EXPECT_EQ(Text(kGratingSagittalRadius), "0.07") << "70 mm in the field's own unit";
    EXPECT_EQ(Field(kGratingSagittalRadius)->GetUnitText(), "m");
    // The sagittal field follows the meridional radius typed.
    TypeAndLeave(kGratingMeridionalRadius, "80");
    EXPECT_EQ(Text(kGratingSagittalRadius), "0.08");

    Click(kGratingAspherical);
    EXPECT_TRUE(Editable(kGratingMeridionalRadius));
    EXPECT_TRUE(Editable(kGratingSagittalRadius));
    EXPECT_EQ(Text(kGratingSagittalRadius).rfind("0.05", 0), 0u) << "its own 50 mm";
    TypeAndLeave(kGratingSagittalRadius, "0.06");
    EXPECT_NEAR(Mm(Params().SagittalRadius()), 60.0, 1e-9);
    TypeAndLeave(kGratingMeridionalRadius, "90");
    EXPECT_NEAR(Mm(Params().MeridionalRadius()), 90.0, 1e-9);
    EXPECT_NEAR(Mm(Params().SagittalRadius()), 60.0, 1e-9);

    // Back to the cylinder: no sagittal radius.
    Click(kGratingCylindrical);
    EXPECT_FALSE(Editable(kGratingSagittalRadius));
    EXPECT_EQ(Text(kGratingSagittalRadius), "Infinity");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(GratingView, TheSectionSpinsGiveOddCountsAndKeepTheCurrentSectionInside) {
    TypeAndLeave(kGratingSagittalSections, "5");
    ASSERT_EQ(Params().SagittalSections().GetValue(), 5);
    Params().SetCurrentSections(0, 2);
    ASSERT_EQ(Params().GetCurrentSagittalSection(), 2);
    CLvxUpDown* spin = Field(kGratingSagittalSections)->GetSpin();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetValue(), 2);
    spin->Step(-1);
    Pump(30ms);
    EXPECT_EQ(Params().SagittalSections().GetValue(), 3);
    EXPECT_EQ(Text(kGratingSagittalSections), "3");
    EXPECT_EQ(Params().GetCurrentSagittalSection(), 1) << "within -1 ... 1";
    EXPECT_TRUE(document->IsModified());

    // The meridional spin: from 1 down stays 1, then 3, 5 up; the field shows the count.
    CLvxUpDown* meridional = Field(kGratingMeridionalSections)->GetSpin();
    meridional->Step(-1);
    Pump(30ms);
    EXPECT_EQ(Params().MeridionalSections().GetValue(), 1);
    EXPECT_EQ(Text(kGratingMeridionalSections), "1");
    for (int expected : {3, 5}) {
        meridional->Step(+1);
        Pump(30ms);
        EXPECT_EQ(Params().MeridionalSections().GetValue(), expected);
        EXPECT_EQ(Text(kGratingMeridionalSections), std::to_string(expected));
    }
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// The grooved area is the footprint of the beam: a rectangle w by h turned by τ spans
// w cos τ + h sin τ across, an ellipse sqrt(w² cos² τ + h² sin² τ), each stretched by 1 / cos θ
// in the plane of incidence (θ = 40°).
TEST_F(GratingView, TheBeamsOutlineBringsTheGroovedAreaInLine) {
    TypeAndLeave(kGratingBeamTurn, "45");
    const double stretch = 1.0 / std::cos(40 * kPi / 180);
    EXPECT_NEAR(Mm(Params().GroovedWidth()), 10 * std::sqrt(2.0) * stretch, 1e-4);
    EXPECT_NEAR(Mm(Params().GrooveHeight()), 10 * std::sqrt(2.0), 1e-4);
    Click(kGratingElliptical);
    EXPECT_EQ(Params().BeamShapeType().GetValue(), BEAM_ELLIPTICAL);
    EXPECT_TRUE(Button(kGratingElliptical)->GetValue());
    // The outline is a polygon of 50 points on the ellipse: within 0.1 %.
    EXPECT_NEAR(Mm(Params().GroovedWidth()), 10 * stretch, 10 * stretch * 1e-3);
    EXPECT_NEAR(Mm(Params().GrooveHeight()), 10, 10 * 1e-3);
    EXPECT_NEAR(std::stod(Text(kGratingGroovedWidth)), Mm(Params().GroovedWidth()), 1e-5);
    EXPECT_NEAR(std::stod(Text(kGratingGrooveHeight)), Mm(Params().GrooveHeight()), 1e-5);
    for (int id : {kGratingGroovedWidth, kGratingGrooveHeight})
        EXPECT_FALSE(Editable(id)) << id;
    Click(kGratingRectangular);
    EXPECT_NEAR(Mm(Params().GroovedWidth()), 10 * std::sqrt(2.0) * stretch, 1e-4);
    for (int id : {kGratingGroovedWidth, kGratingGrooveHeight})
        EXPECT_FALSE(Editable(id)) << id;
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(GratingView, ACurvedShapeTakesTheFixFocusMountingAwayAndAPlaneOneGivesItBack) {
    const int fixFocus = CLvxInParams::FLAG_MOUNTING_FIX_FOCUS;
    ASSERT_EQ(Params().GetControlFlag(fixFocus), 1);
    Params().MountingType().SetValue(MOUNTING_FIX_FOCUS);
    Click(kGratingCylindrical);
    EXPECT_EQ(Params().GetControlFlag(fixFocus), 0);
    EXPECT_EQ(Params().MountingType().GetValue(), MOUNTING_GENERAL);
    for (const char* notice : {"A Fix Focus optical mounting is not available now.",
                               "Optical mounting has been automatically set to General"})
        EXPECT_NE(StatusText().find(notice), std::string::npos) << notice << " in " << StatusText();

    Click(kGratingPlane);
    EXPECT_EQ(Params().GetControlFlag(fixFocus), 1);
    EXPECT_NE(StatusText().find("Now you are enabled to select a Fix Focus optical mounting."),
              std::string::npos)
        << StatusText();
    // In conical diffraction a plane grating does not give it back.
    Click(kGratingSpherical);
    Params().DiffractionType().SetValue(DIFFRACTION_CONICAL);
    Click(kGratingPlane);
    EXPECT_EQ(Params().GetControlFlag(fixFocus), 0);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(GratingView, APlaneGratingHasTheSameProfileAllAlongTheAperture) {
    for (int i = 0; i < 2; ++i)
        document->GetTreeRoot()->AppendBorder();
    document->GetTreeRoot()->RenumberLayers();
    const int layers = Params().GetLayerList().GetCount();
    ASSERT_GE(layers, 4);
    Click(kGratingCylindrical);
    for (int layer = 1; layer < layers; ++layer)
        Params().GetLayerBorder(layer)->ProfileChanging().SetValue(PROFILE_CLASSICAL_RULED);
    Click(kGratingPlane);
    for (int layer = 1; layer < layers; ++layer)
        EXPECT_EQ(Params().GetLayerBorder(layer)->ProfileChanging().GetValue(),
                  PROFILE_IDEAL_HOLOGRAPHIC)
            << layer;
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(GratingView, ThePictureIsBuiltAgainOnlyWhenOneOfItsValuesChanges) {
    CLvx3DPicture* picture = view->GetPicture();
    Pump(200ms);
    const int rebuilds = view->GetPictureRebuilds();
    const auto frames = [&] {
        const CLvx3DPicture::SPaintCounts& c = picture->GetPaintCounts();
        return c.bitmapFrames + c.directFrames;
    };
    const int drawn = frames();
    for (int i = 0; i < 3; ++i)
        view->UpdateData(false);
    // The wavelength is none of the picture's values.
    Params().Wavelength().SetValueIn(500, LENGTH_UNIT_NM);
    view->UpdateData(false);
    Pump(200ms);
    EXPECT_EQ(view->GetPictureRebuilds(), rebuilds);
    EXPECT_EQ(frames(), drawn) << "nothing rendered again";

    TypeAndLeave(kGratingMeridionalSections, "3");
    Pump(200ms);
    EXPECT_EQ(view->GetPictureRebuilds(), rebuilds + 1);
    EXPECT_GT(frames(), drawn);
    EXPECT_EQ(view->GetScene()->GetGrating().GetSectionsAcross(), 3u);
}

// A sphere and the aspherical shape with a second radius unlike the first are different
// surfaces: the picture is built again and shows the other one.
TEST_F(GratingView, SphericalAndAsphericalWithTwoRadiiDrawTwoSurfaces) {
    Params().MeridionalRadius().SetValueIn(15, LENGTH_UNIT_MM);
    Params().SagittalRadius().SetValueIn(6, LENGTH_UNIT_MM);
    Click(kGratingSpherical);
    ASSERT_TRUE(CheckGratingShape(&Params()));
    Pump(200ms);
    const wxImage sphere = Picture();
    ASSERT_TRUE(sphere.IsOk());
    const int rebuilds = view->GetPictureRebuilds();

    Click(kGratingAspherical);
    ASSERT_TRUE(CheckGratingShape(&Params())) << "W 13.05 <= 30, H 10 <= 12";
    ASSERT_NEAR(Mm(Params().SagittalRadius()), 6.0, 1e-9);
    Pump(200ms);
    EXPECT_EQ(view->GetPictureRebuilds(), rebuilds + 1);
    const wxImage aspherical = Picture();
    EXPECT_GT(CountDifferent(sphere, aspherical, 24), 500) << "another surface";
    lvxtest::SaveScreenshot(sphere, "grating_picture_spherical");
    lvxtest::SaveScreenshot(aspherical, "grating_picture_aspherical");
    lvxtest::ExpectNotCutOff(view);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "grating_view_aspherical");

    // And back.
    Click(kGratingSpherical);
    Pump(200ms);
    EXPECT_LT(CountDifferent(sphere, Picture(), 24), 50);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(GratingView, AShapeThatDoesNotExistShowsTheLabelInsteadOfTheSurface) {
    const wxImage plane = Picture();
    EXPECT_LT(CountColour(plane, CLvx3DFullGrating::kNoShapeColour, 30), 5);
    Click(kGratingCylindrical);
    // 13.05 mm of grooved width on a cylinder of radius 5 mm.
    TypeAndLeave(kGratingMeridionalRadius, "5");
    ASSERT_FALSE(CheckGratingShape(&Params()));
    EXPECT_TRUE(Messages().empty()) << "not refused here: Start and Check refuse it";
    EXPECT_TRUE(view->GetScene()->IsNoShape());
    Pump(200ms);
    const wxImage none = Picture();
    EXPECT_GT(CountColour(none, CLvx3DFullGrating::kNoShapeColour, 30), 30) << "the red text";
    EXPECT_GT(CountDifferent(plane, none, 24), 1000) << "no surface";
    lvxtest::SaveScreenshot(none, "grating_picture_no_shape");

    TypeAndLeave(kGratingMeridionalRadius, "50");
    EXPECT_FALSE(view->GetScene()->IsNoShape());
    EXPECT_LT(CountColour(Picture(), CLvx3DFullGrating::kNoShapeColour, 30), 5);
}

TEST_F(GratingView, WhileATaskRunsEveryControlIsDisabled) {
    Click(kGratingAspherical);
    SetChecking(true);
    Pump(50ms);
    for (int id : kGratingShapeButtons)
        EXPECT_FALSE(Button(id)->IsEnabled()) << id;
    for (int id : {kGratingRectangular, kGratingElliptical})
        EXPECT_FALSE(Button(id)->IsEnabled()) << id;
    for (int id : {kGratingBeamWidth, kGratingBeamHeight, kGratingBeamTurn, kGratingGroovedWidth,
                   kGratingGrooveHeight, kGratingMeridionalRadius, kGratingSagittalRadius,
                   kGratingMeridionalSections, kGratingSagittalSections})
        EXPECT_FALSE(Editable(id)) << id;
    EXPECT_FALSE(Field(kGratingSagittalSections)->GetSpin()->IsEnabled());
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "grating_view_busy");

    SetChecking(false);
    Pump(50ms);
    for (int id : kGratingShapeButtons)
        EXPECT_TRUE(Button(id)->IsEnabled()) << id;
    for (int id : {kGratingBeamWidth, kGratingMeridionalRadius, kGratingSagittalRadius,
                   kGratingSagittalSections})
        EXPECT_TRUE(Editable(id)) << id;
    EXPECT_FALSE(Editable(kGratingGroovedWidth));
}

// One bad text in one field: the message it gets.
struct SBadInput {
    int id;
    const char* text;
    const char* message;
};

// A name after the number that is no unit of the parameter's family is a format error, as a
// text that is no number.
TEST_F(GratingView, BadInputInEveryFieldGetsItsMessageAndLosesNothing) {
    Click(kGratingAspherical);
    constexpr const char* kFormat = "Illegal format";
    constexpr const char* kRange = "Value out of range";
    constexpr const char* kOdd = "Please enter odd value";
    const SBadInput cases[] = {
        {kGratingBeamWidth, "abc", kFormat},
        {kGratingBeamWidth, "5 parsec", kFormat},
        {kGratingBeamWidth, "5 deg", kFormat},
        {kGratingBeamWidth, "0", kRange},
        {kGratingBeamHeight, "abc", kFormat},
        {kGratingBeamHeight, "5 parsec", kFormat},
        {kGratingBeamHeight, "-1", kRange},
        {kGratingBeamTurn, "abc", kFormat},
        {kGratingBeamTurn, "5 mm", kFormat},
        {kGratingBeamTurn, "95", kRange},
        {kGratingMeridionalRadius, "abc", kFormat},
        {kGratingMeridionalRadius, "5 parsec", kFormat},
        {kGratingMeridionalRadius, "1e400", kRange},
        {kGratingSagittalRadius, "abc", kFormat},
        {kGratingSagittalRadius, "5 parsec", kFormat},
        {kGratingSagittalRadius, "-1e400", kRange},
        {kGratingMeridionalSections, "abc", kFormat},
        {kGratingMeridionalSections, "4", kOdd},
        {kGratingMeridionalSections, "101", kRange},
        {kGratingSagittalSections, "abc", kFormat},
        {kGratingSagittalSections, "2", kOdd},
        {kGratingSagittalSections, "0", kRange},
    };
    for (const SBadInput& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " \"" + c.text + "\"");
        CLvxParamEdit* field = Field(c.id);
        ASSERT_TRUE(Editable(c.id));
        const std::string before = Text(c.id);
        const std::string unitBefore = field->GetUnitText();
        const SGratingPictureKey key = MakeGratingPictureKey(Params());
        reporter.shown.clear();
        TypeAndLeave(c.id, c.text);
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
        // Nothing lost: the stored value shows again with its unit, its text selected.
        EXPECT_EQ(Text(c.id), before);
        EXPECT_EQ(field->GetUnitText(), unitBefore);
        EXPECT_TRUE(MakeGratingPictureKey(Params()) == key) << "every value as it was";
        EXPECT_TRUE(WholeTextSelected(c.id));
    }
}

} // namespace
