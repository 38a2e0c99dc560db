// The trapezoidal and sine-trapezoidal pages in a border view with a stand-in of the profile type
// page: what a visit to a tab does to the current border, the dependent sizes and the labels that
// choose them, the enabling of the fields and buttons, the preview of a classical-ruled groove,
// a depth dragged in the picture, shapes that cannot close, bad input in every field, and the
// activations that must leave the border alone.
#include "gui/editor/tests/border_view_test_support.h"

#include "gui/shell/lvx_param_edit.h"
#include "kernel/layer_media.h"
#include "model/param_codes.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/tglbtn.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::CTestBorderView;
using lvxtest::CTestProfileHost;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using T = CLvxTraPropertyPage;
using S = CLvxSintraPropertyPage;

constexpr double kPeriodNm = 1000.0; // a new project's period, 1 µm

double Nm(const CRealParam& p) {
    return p.GetValueIn(LENGTH_UNIT_NM);
}
double Deg(const CRealParam& p) {
    return p.GetValueIn(ANGLE_UNIT_DEG);
}

// The activation rule as a table: only a visit by the user (not busy, the host built) frees
// the section profiles and converts; a busy frame only draws a missing preview.
TEST(ProfileActivationTest, OnlyAVisitByTheUserFreesAndConverts) {
    struct SCase {
        bool busy, initialised, pagesType, previewShown;
        bool discard, convert, reload, busyPreview;
    };
    const SCase cases[] = {
        {false, true, false, false, true, true, true, false},
        {false, true, true, true, true, false, true, false},
        {false, false, false, false, false, false, true, false},
        {false, false, true, false, false, false, true, false},
        {true, true, false, false, false, false, false, false},
        {true, true, true, false, false, false, false, true},
        {true, true, true, true, false, false, false, false},
        {true, false, false, false, false, false, false, false},
    };
    for (const SCase& c : cases) {
        const SProfileActivation a =
            DecideProfileActivation(c.busy, c.initialised, c.pagesType, c.previewShown);
        SCOPED_TRACE(testing::Message()
                     << "busy " << c.busy << ", initialised " << c.initialised << ", own type "
                     << c.pagesType << ", preview " << c.previewShown);
        EXPECT_EQ(a.discardSectionProfiles, c.discard);
        EXPECT_EQ(a.convert, c.convert);
        EXPECT_EQ(a.reload, c.reload);
        EXPECT_EQ(a.busyPreview, c.busyPreview);
    }
}

TEST(ProfileSelectorTest, FieldsAndSelectorsMapBothWays) {
    const std::pair<int, int> trapezoid[] = {
        {T::kLeftAngle, 0}, {T::kRightAngle, 1}, {T::kRidge, 2}, {T::kLand, 3}, {T::kDepth, 4}};
    for (const auto& [id, selector] : trapezoid) {
        EXPECT_EQ(ControlToTrapezoidSelector(id), selector) << id;
        EXPECT_EQ(TrapezoidSelectorToControl(selector), id) << selector;
    }
    EXPECT_EQ(ControlToTrapezoidSelector(T::kClassicalRuled), 0);
    EXPECT_EQ(TrapezoidSelectorToControl(5), 0);
    EXPECT_EQ(TrapezoidSelectorToControl(-1), 0);
    const std::pair<int, int> sine[] = {
        {S::kLeftFrequency, 0}, {S::kRightFrequency, 1}, {S::kRidge, 2}, {S::kLand, 3}};
    for (const auto& [id, selector] : sine) {
        EXPECT_EQ(ControlToSintraSelector(id), selector) << id;
        EXPECT_EQ(SintraSelectorToControl(selector), id) << selector;
    }
    EXPECT_EQ(ControlToSintraSelector(S::kDepth), 0) << "the depth has no selector";
    EXPECT_EQ(SintraSelectorToControl(4), 0);
}

class PagesTest : public lvxtest::ProfilePagesTest {
protected:
    CLvxTraPropertyPage* Tra() const { return host->tra; }
    CLvxSintraPropertyPage* Sintra() const { return host->sintra; }
    // The current border as a common trapezoid: the user visits the sine page, then the
    // trapezoidal one.
    void MakeCommonTrapezoid() {
        ClickTab(CTestProfileHost::kSineTab);
        ClickTab(CTestProfileHost::kTrapezoidTab);
        ASSERT_EQ(Type(), BORDER_TRAPEZOIDAL);
        reporter.shown.clear();
    }
    // The sizes of the current border in nm and degrees, in field order.
    std::vector<double> TrapezoidSizes() {
        CBorderParams& b = Border();
        return {Nm(b.RidgeWidth()), Nm(b.BottomWidth()), Nm(b.Depth()), Deg(b.LeftAngle()),
                Deg(b.RightAngle())};
    }
    std::vector<double> SineSizes() {
        CBorderParams& b = Border();
        return {Nm(b.SintraRidgeWidth()), Nm(b.SintraBottomWidth()), Nm(b.SintraDepth()),
                b.LeftSineFrequency().GetStoredValue(), b.RightSineFrequency().GetStoredValue()};
    }
    // A curved grating of `sections` meridional sections, of meridional radius `radius` mm.
    void MakeConcave(int sections, double radius) {
        CLvxInParams& in = Params();
        in.GratingShapeType() = GRATING_CONCAVE;
        in.MeridionalSections() = sections;
        in.MeridionalRadius().SetValueIn(radius, LENGTH_UNIT_MM);
    }
};

// The user picks the Trapezoidal (or the Sine trapezoidal) tab of a polygonal border with
// section profiles: the border takes the page's default and loses its section profiles.
TEST_F(PagesTest, PickingAPagesTabConvertsABorderOfAnotherFamily) {
    struct SCase {
        int tab;
        int type;
    };
    const SCase cases[] = {{CTestProfileHost::kTrapezoidTab, BORDER_TRAPEZOIDAL},
                           {CTestProfileHost::kSineTab, BORDER_SINE_TRAPEZOIDAL}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tab);
        ClickTab(CTestProfileHost::kOtherTab);
        Border().ShapeType() = BORDER_POLYGONAL;
        ASSERT_NE(Border().GetSectionPolyProfile(0), nullptr);
        ASSERT_TRUE(Border().IsSectionKindMade(SECTION_POLYGONAL));
        document->SetModifiedFlag(false);
        const int enables = host->saveEnables;
        ClickTab(c.tab);
        EXPECT_EQ(Type(), c.type);
        EXPECT_FALSE(Border().IsSectionKindMade(SECTION_POLYGONAL)) << "section profiles freed";
        EXPECT_TRUE(document->IsModified());
        EXPECT_GT(host->saveEnables, enables) << "the host's \"Save\" is offered";
        EXPECT_TRUE(view->graph->HasShape());
        EXPECT_EQ(view->graph->GetShapeKind(), c.tab == CTestProfileHost::kTrapezoidTab ? 0 : 1);
    }
    // The common trapezoid: a quarter period for ridge, land and depth, 45° flanks; the fields
    // show it.
    ClickTab(CTestProfileHost::kOtherTab);
    Border().ShapeType() = BORDER_POLYGONAL;
    Border().GetSectionPolyProfile(0);
    ClickTab(CTestProfileHost::kTrapezoidTab);
    const std::vector<double> expected = {kPeriodNm / 4, kPeriodNm / 4, kPeriodNm / 4, 45, 45};
    const std::vector<double> sizes = TrapezoidSizes();
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_NEAR(sizes[i], expected[i], 1e-6) << i;
    EXPECT_EQ(Field(Tra(), T::kDepth)->GetText(), "250.0000");
    EXPECT_EQ(Field(Tra(), T::kLeftAngle)->GetText(), "45.000000");
    EXPECT_TRUE(wxDynamicCast(Tra()->FindWindow(T::kGeneralButton), wxToggleButton)->GetValue());
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// A new project's border is a sawtooth with its left angle free (selector 0): typing 30°
// there solves the right angle and the depth.
TEST_F(PagesTest, ASawtoothWithItsLeftAngleFreeSolvesTheOtherTwo) {
    ASSERT_EQ(Type(), BORDER_SAWTOOTH);
    ASSERT_EQ(Border().TraDependent().GetValue(), TRA_DERIVED_LEFT_ANGLE);
    EXPECT_TRUE(Editable(Tra(), T::kLeftAngle));
    EXPECT_FALSE(Editable(Tra(), T::kRightAngle));
    EXPECT_FALSE(Editable(Tra(), T::kDepth));
    EXPECT_TRUE(Enabled(Tra(), T::kDepth)) << "dependent fields are read-only, not off";
    EXPECT_FALSE(Enabled(Tra(), T::kRidge));
    EXPECT_FALSE(Enabled(Tra(), T::kLand));
    TypeAndLeave(Tra(), T::kLeftAngle, "30");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_NEAR(Deg(Border().LeftAngle()), 30.0, 1e-9);
    EXPECT_NEAR(Deg(Border().RightAngle()), 60.0, 1e-6);
    const double depth =
        kPeriodNm * std::sin(std::numbers::pi / 6) * std::cos(std::numbers::pi / 6);
    EXPECT_NEAR(Nm(Border().Depth()), depth, 1e-3);
    EXPECT_EQ(Field(Tra(), T::kRightAngle)->GetText(), "60.000000");
    EXPECT_EQ(Field(Tra(), T::kDepth)->GetText(), "433.0127");
    // The picture shows the new tooth.
    EXPECT_NEAR(Tra()->GetPreviewRecord().left, 30.0, 1e-9);
    EXPECT_NEAR(Tra()->GetPreviewRecord().depth, depth / kPeriodNm, 1e-6);
}

// A right click on a label chooses the dependent size: the sawtooth's depth becomes the free
// one; a common trapezoid's land becomes the dependent one; a lamellar depth and the sine
// page's depth offer no choice.
TEST_F(PagesTest, ARightClickOnALabelChoosesTheDependentSize) {
    document->SetModifiedFlag(false);
    RightClickLabel(Tra(), T::kDepth);
    EXPECT_EQ(Border().TraDependent().GetValue(), TRA_DERIVED_DEPTH);
    EXPECT_TRUE(Editable(Tra(), T::kDepth));
    EXPECT_FALSE(Editable(Tra(), T::kLeftAngle));
    EXPECT_FALSE(Editable(Tra(), T::kRightAngle));
    EXPECT_TRUE(document->IsModified()) << "the choice is stored";
    // The free depth solves both angles: 300 nm of a 1000 nm period.
    TypeAndLeave(Tra(), T::kDepth, "300");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    const double left = Deg(Border().LeftAngle()), right = Deg(Border().RightAngle());
    EXPECT_NEAR(left + right, 90.0, 1e-6);
    EXPECT_NEAR(kPeriodNm * std::sin(left * std::numbers::pi / 180) *
                    std::cos(left * std::numbers::pi / 180),
                300.0, 1e-3);

    MakeCommonTrapezoid();
    ASSERT_EQ(Border().TraDependent().GetValue(), TRA_DERIVED_RIDGE);
    RightClickLabel(Tra(), T::kLand);
    EXPECT_EQ(Border().TraDependent().GetValue(), TRA_DERIVED_BOTTOM);
    EXPECT_FALSE(Editable(Tra(), T::kLand));
    EXPECT_TRUE(Editable(Tra(), T::kRidge));

    ClickWindow(Tra()->FindWindow(T::kLamellarButton));
    ASSERT_EQ(Type(), BORDER_LAMELLAR);
    const int lamellarSelector = Border().TraDependent().GetValue();
    RightClickLabel(Tra(), T::kDepth);
    EXPECT_EQ(Border().TraDependent().GetValue(), lamellarSelector);
    EXPECT_TRUE(Editable(Tra(), T::kDepth));

    ClickTab(CTestProfileHost::kSineTab);
    ASSERT_EQ(Type(), BORDER_SINE_TRAPEZOIDAL);
    const int sineSelector = Border().SintraDependent().GetValue();
    const int dependent = SintraSelectorToControl(sineSelector);
    RightClickLabel(Sintra(), S::kDepth);
    EXPECT_EQ(Border().SintraDependent().GetValue(), sineSelector);
    EXPECT_EQ(Sintra()->GetDependentControl(), dependent);
    EXPECT_TRUE(Editable(Sintra(), S::kDepth));
    for (int id : {S::kRidge, S::kLand, S::kLeftFrequency, S::kRightFrequency})
        EXPECT_EQ(Editable(Sintra(), id), id != dependent) << id;
    // Another size's label does choose.
    RightClickLabel(Sintra(), S::kRidge);
    EXPECT_EQ(Border().SintraDependent().GetValue(), SINTRA_DERIVED_RIDGE);
    EXPECT_FALSE(Editable(Sintra(), S::kRidge));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// Which fields each subtype offers, and the classical-ruled box only on a curved grating and
// not for a lamellar groove.
TEST_F(PagesTest, TheSubtypesAndTheGratingDecideWhatCanBeEdited) {
    struct SCase {
        int button;
        int type;
        bool concave;
        bool sizes[5]; // ridge, land, depth, left, right enabled
        bool depthLabel;
        bool box;
    };
    const SCase cases[] = {
        {T::kGeneralButton, BORDER_TRAPEZOIDAL, false, {true, true, true, true, true}, true, false},
        {T::kGeneralButton, BORDER_TRAPEZOIDAL, true, {true, true, true, true, true}, true, true},
        {T::kLamellarButton,
         BORDER_LAMELLAR,
         false,
         {true, true, true, false, false},
         false,
         false},
        {T::kLamellarButton, BORDER_LAMELLAR, true, {true, true, true, false, false}, false, false},
        {T::kTriangularButton,
         BORDER_TRIANGULAR,
         true,
         {false, false, true, true, true},
         true,
         true},
        {T::kSawtoothButton, BORDER_SAWTOOTH, false, {false, false, true, true, true}, true, false},
    };
    const int sizes[] = {T::kRidge, T::kLand, T::kDepth, T::kLeftAngle, T::kRightAngle};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << (c.concave ? " concave" : " plane"));
        if (c.concave)
            MakeConcave(1, 500.0);
        else
            Params().GratingShapeType() = GRATING_PLANE;
        ClickTab(CTestProfileHost::kSineTab);
        ClickTab(CTestProfileHost::kTrapezoidTab);
        ClickWindow(Tra()->FindWindow(c.button));
        ASSERT_EQ(Type(), c.type);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Enabled(Tra(), sizes[i]), c.sizes[i]) << sizes[i];
        EXPECT_EQ(Field(Tra(), T::kDepth)->GetLabelPart()->IsEnabled(), c.depthLabel);
        EXPECT_EQ(Tra()->FindWindow(T::kClassicalRuled)->IsEnabled(), c.box);
        for (int button :
             {T::kGeneralButton, T::kTriangularButton, T::kLamellarButton, T::kSawtoothButton})
            EXPECT_EQ(wxDynamicCast(Tra()->FindWindow(button), wxToggleButton)->GetValue(),
                      button == c.button)
                << button;
    }
    // The sine page: a sinusoid keeps only its depth.
    ClickTab(CTestProfileHost::kSineTab);
    ClickWindow(Sintra()->FindWindow(S::kSinusoidalButton));
    ASSERT_EQ(Type(), BORDER_SINUSOIDAL);
    for (int id : {S::kRidge, S::kLand, S::kLeftFrequency, S::kRightFrequency})
        EXPECT_FALSE(Enabled(Sintra(), id)) << id;
    EXPECT_TRUE(Editable(Sintra(), S::kDepth));
    EXPECT_EQ(view->graph->GetShapeVariant(), 1);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// Away from the central section the sizes are shown, not edited; the subtype buttons work.
TEST_F(PagesTest, OffTheCentralSectionTheSizesAreLockedButTheSubtypesAreNot) {
    MakeConcave(3, 500.0);
    MakeCommonTrapezoid();
    AtSection(1);
    ASSERT_EQ(Params().GetCurrentMeridionalSection(), 1);
    for (int id : {T::kRidge, T::kLand, T::kDepth, T::kLeftAngle, T::kRightAngle})
        EXPECT_FALSE(Enabled(Tra(), id)) << id;
    EXPECT_FALSE(Tra()->FindWindow(T::kClassicalRuled)->IsEnabled());
    EXPECT_FALSE(Tra()->IsCentralMeridionalSection());
    for (int button :
         {T::kGeneralButton, T::kTriangularButton, T::kLamellarButton, T::kSawtoothButton})
        EXPECT_TRUE(Tra()->FindWindow(button)->IsEnabled()) << button;
    ClickWindow(Tra()->FindWindow(T::kTriangularButton));
    EXPECT_EQ(Type(), BORDER_TRIANGULAR);
    ClickTab(CTestProfileHost::kSineTab);
    for (int id : {S::kRidge, S::kLand, S::kDepth, S::kLeftFrequency, S::kRightFrequency})
        EXPECT_FALSE(Enabled(Sintra(), id)) << id;
    ClickWindow(Sintra()->FindWindow(S::kSinusoidalButton));
    EXPECT_EQ(Type(), BORDER_SINUSOIDAL);
    AtSection(0);
    EXPECT_TRUE(Editable(Sintra(), S::kDepth));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// A classical-ruled groove on a curved grating: the facets turn with the section. At a
// section tilted by 12° a 10° left facet would lean backwards: no profile.
TEST_F(PagesTest, AClassicalRuledFacetTurnsWithTheSection) {
    MakeConcave(3, 500.0);
    MakeCommonTrapezoid();
    // The grooved width follows the beam; the radius makes asin(W / 2Rm) = 18°, so that
    // section ±1 of 3 is tilted by 18° · 2/3 = 12°.
    const double width = Params().GroovedWidth().GetValueIn(LENGTH_UNIT_MM);
    ASSERT_GT(width, 0.0);
    MakeConcave(3, width / (2.0 * std::sin(18.0 * std::numbers::pi / 180)));
    // Left angle 10°, right 45°, depth 50 nm, land 250 nm; the ridge closes the period.
    TypeAndLeave(Tra(), T::kDepth, "50");
    TypeAndLeave(Tra(), T::kLeftAngle, "10");
    ASSERT_TRUE(Messages().empty()) << Messages().front();
    ASSERT_NEAR(Deg(Border().LeftAngle()), 10.0, 1e-9);
    const double ridge = Nm(Border().RidgeWidth()), land = Nm(Border().BottomWidth());
    auto* box = wxDynamicCast(Tra()->FindWindow(T::kClassicalRuled), wxCheckBox);
    ASSERT_TRUE(box->IsEnabled());
    document->SetModifiedFlag(false);
    ClickWindow(box, wxPoint(8, box->GetClientSize().y / 2));
    ASSERT_EQ(Border().ProfileChanging().GetValue(), PROFILE_CLASSICAL_RULED);
    EXPECT_TRUE(box->GetValue());
    EXPECT_TRUE(document->IsModified()) << "the toggle is stored";
    // The central section shows the groove as it is.
    EXPECT_TRUE(view->graph->HasShape());
    EXPECT_NEAR(Tra()->GetPreviewRecord().left, 10.0, 1e-9);

    AtSection(1);
    EXPECT_FALSE(view->graph->HasShape()) << "a 10° facet turned by 12°";
    const wxImage notice = view->graph->GetPictureImage();
    ASSERT_EQ(view->graph->GetLabels().size(), 1u);
    EXPECT_EQ(view->graph->GetLabels()[0].text, "Profile doesn't exist");
    EXPECT_TRUE(lvxtest::IsInk(notice, view->graph->GetLabels()[0].place.GetX() + 2,
                               view->graph->GetLabels()[0].place.GetY() +
                                   view->graph->GetLabels()[0].place.GetHeight() / 2) ||
                lvxtest::CountInk(notice, view->graph->GetLabels()[0].place) > 10);

    // The other side turns the facets the other way: 22° and 33°, ridge and land kept.
    AtSection(-1);
    ASSERT_TRUE(view->graph->HasShape());
    const SGrooveShape& turned = Tra()->GetPreviewRecord();
    EXPECT_NEAR(turned.left, 22.0, 1e-6);
    EXPECT_NEAR(turned.right, 33.0, 1e-6);
    EXPECT_NEAR(turned.ridge, ridge / kPeriodNm, 1e-9);
    EXPECT_NEAR(turned.land, land / kPeriodNm, 1e-9);
    EXPECT_NEAR(turned.depth * (1 / std::tan(22.0 * std::numbers::pi / 180) +
                                1 / std::tan(33.0 * std::numbers::pi / 180)) +
                    turned.ridge + turned.land,
                1.0, 1e-6)
        << "the turned groove closes";
    // The border itself is untouched.
    EXPECT_NEAR(Deg(Border().LeftAngle()), 10.0, 1e-9);
    EXPECT_NEAR(Nm(Border().Depth()), 50.0, 1e-6);

    // A lamellar groove has no facets to turn: choosing it ends the flag.
    AtSection(0);
    ClickWindow(Tra()->FindWindow(T::kLamellarButton));
    EXPECT_EQ(Border().ProfileChanging().GetValue(), PROFILE_IDEAL_HOLOGRAPHIC);
    EXPECT_FALSE(box->GetValue());
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// The depth dragged in the picture: every step goes into the border and its field, and the
// picture gets no second preview from the page.
TEST_F(PagesTest, ADepthDraggedInThePictureAppearsInItsField) {
    MakeCommonTrapezoid();
    CGraphWnd* graph = view->graph;
    ASSERT_TRUE(graph->HasShape());
    const SGrooveShape& shown = Tra()->GetPreviewRecord();
    const SGrooveMapping& m = graph->GetMapping();
    // The middle of the ridge, on its black line.
    const double x = shown.GetLeftSlopeWidth() + shown.ridge / 2;
    const wxPoint from(m.ToPixelX(x), m.ToPixelY(shown.depth));
    const double before = Nm(Border().Depth());
    const int previews = Tra()->GetPreviewCount();
    document->SetModifiedFlag(false);
    MoveTo(graph, from);
    EXPECT_EQ(graph->GetCursorId(), kLvxDepthCursor) << "the pointer is on the depth handle";
    Drag(graph, from, from + wxPoint(0, -30), 6);
    const double after = Nm(Border().Depth());
    EXPECT_GT(after, before + 10.0) << "dragged up, the groove is deeper";
    EXPECT_NEAR(after / kPeriodNm, shown.depth, 1e-6);
    EXPECT_EQ(Field(Tra(), T::kDepth)->GetText(),
              wxString::Format("%.4f", Border().Depth().GetValue()).utf8_string());
    EXPECT_EQ(Tra()->GetPreviewCount(), previews) << "no second preview";
    EXPECT_TRUE(document->IsModified());
    // The groove still closes over the period: the dependent ridge followed.
    const std::vector<double> s = TrapezoidSizes();
    EXPECT_NEAR(s[2] * (1 / std::tan(s[3] * std::numbers::pi / 180) +
                        1 / std::tan(s[4] * std::numbers::pi / 180)) +
                    s[0] + s[1],
                kPeriodNm, 1e-3);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// Sizes that cannot close are refused with the page's message; the border keeps its shape and
// the picture its last one.
TEST_F(PagesTest, SizesThatCannotCloseAreRefusedAndTheBorderKeepsItsShape) {
    MakeCommonTrapezoid();
    const std::vector<double> trapezoid = TrapezoidSizes();
    TypeAndLeave(Tra(), T::kDepth, "900");
    EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: Trapezoid impossible"});
    EXPECT_EQ(TrapezoidSizes(), trapezoid);
    EXPECT_EQ(Field(Tra(), T::kDepth)->GetText(), "250.0000");
    EXPECT_TRUE(view->graph->HasShape());
    EXPECT_NEAR(Tra()->GetPreviewRecord().depth, 0.25, 1e-9);

    ClickTab(CTestProfileHost::kSineTab);
    ASSERT_EQ(Type(), BORDER_SINE_TRAPEZOIDAL);
    reporter.shown.clear();
    const std::vector<double> sine = SineSizes();
    const int dependent = Sintra()->GetDependentControl();
    // A ridge of a whole period leaves no room for the flanks.
    const int typed = dependent == S::kRidge ? S::kLand : S::kRidge;
    TypeAndLeave(Sintra(), typed, "1000");
    EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: Sine trapezoid impossible"});
    EXPECT_EQ(SineSizes(), sine);
    EXPECT_TRUE(view->graph->HasShape());
    EXPECT_EQ(view->graph->GetShapeKind(), 1);
}

// One bad text in one field and the message it gets.
struct SBadInput {
    int tab;
    int id;
    const char* text;
    const char* message;
};

TEST_F(PagesTest, BadInputInEveryFieldGetsItsMessageAndLosesNothing) {
    constexpr const char* kFormat = "Illegal format";
    // A name that is no unit of the field's family is no format of the field either.
    constexpr const char* kUnit = "Illegal format";
    constexpr const char* kRange = "Value out of range";
    constexpr int kTra = CTestProfileHost::kTrapezoidTab;
    constexpr int kSine = CTestProfileHost::kSineTab;
    std::vector<SBadInput> cases;
    for (int id : {T::kRidge, T::kLand, T::kDepth})
        for (const auto& [text, message] :
             {std::pair{"abc", kFormat}, std::pair{"5 parsec", kUnit}, std::pair{"-5", kRange}})
            cases.push_back({kTra, id, text, message});
    for (int id : {T::kLeftAngle, T::kRightAngle})
        for (const auto& [text, message] :
             {std::pair{"abc", kFormat}, std::pair{"5 parsec", kUnit}, std::pair{"95", kRange}})
            cases.push_back({kTra, id, text, message});
    for (int id : {S::kRidge, S::kLand, S::kDepth})
        for (const auto& [text, message] :
             {std::pair{"abc", kFormat}, std::pair{"5 parsec", kUnit}, std::pair{"-5", kRange}})
            cases.push_back({kSine, id, text, message});
    for (int id : {S::kLeftFrequency, S::kRightFrequency})
        for (const auto& [text, message] :
             {std::pair{"abc", kFormat}, std::pair{"5 parsec", kUnit}, std::pair{"0.1", kRange}})
            cases.push_back({kSine, id, text, message});

    MakeCommonTrapezoid();
    for (const SBadInput& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " \"" + c.text + "\"");
        const bool trapezoid = c.tab == kTra;
        if (host->ActiveTab() != c.tab)
            ClickTab(c.tab);
        wxWindow* page = trapezoid ? static_cast<wxWindow*>(Tra()) : Sintra();
        // Another size is the dependent one, so that this field is edited.
        if (trapezoid)
            Border().TraDependent() = c.id == T::kRidge ? TRA_DERIVED_BOTTOM : TRA_DERIVED_RIDGE;
        else
            Border().SintraDependent() =
                c.id == S::kRidge ? SINTRA_DERIVED_BOTTOM : SINTRA_DERIVED_RIDGE;
        view->UpdateData(false);
        Pump(30ms);
        CLvxParamEdit* field = Field(page, c.id);
        ASSERT_TRUE(Editable(page, c.id));
        const std::string before = field->GetText();
        const std::string unitBefore = field->GetUnitText();
        const std::vector<double> sizes = trapezoid ? TrapezoidSizes() : SineSizes();
        reporter.shown.clear();
        TypeAndLeave(page, c.id, c.text);
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(trapezoid ? TrapezoidSizes() : SineSizes(), sizes)
            << "the border keeps its sizes";
        EXPECT_EQ(field->GetText(), before);
        EXPECT_EQ(field->GetUnitText(), unitBefore);
        EXPECT_TRUE(WholeTextSelected(field->GetEdit())) << "the text is selected for mending";
    }
}

// A section-dependent border, shown while its view's sheet is built, keeps its section
// profiles and its type; and so while a task runs, whichever tab is shown.
TEST_F(PagesTest, BuildingTheSheetLeavesASectionDependentBorderAlone) {
    // A second view, built with such a border current.
    Border().ShapeType() = BORDER_SECTION_DEPENDENT;
    ASSERT_NE(Border().GetSectionPolyProfile(0), nullptr);
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "Border", wxPoint(0, 0), wxSize(1100, 900));
    auto* built = new CTestBorderView(other);
    other->Show();
    PumpUntil([&] { return other->IsShownOnScreen(); });
    built->SetSize(other->GetClientSize());
    built->OnInitialUpdate();
    Pump(50ms);
    ASSERT_NE(built->host, nullptr);
    EXPECT_FALSE(built->host->activations.empty()) << "building the sheet activates a page";
    EXPECT_EQ(Type(), BORDER_SECTION_DEPENDENT);
    EXPECT_TRUE(Border().IsSectionKindMade(SECTION_POLYGONAL));
    built->UpdateData(false);
    Pump(50ms);
    EXPECT_EQ(built->host->ActiveTab(), CTestProfileHost::kSectionTab);
    EXPECT_EQ(Type(), BORDER_SECTION_DEPENDENT);
    EXPECT_TRUE(Border().IsSectionKindMade(SECTION_POLYGONAL));
    other->Destroy();
    Pump(50ms);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(PagesTest, WhileATaskRunsShowingAPageChangesNothing) {
    Border().ShapeType() = BORDER_SECTION_DEPENDENT;
    ASSERT_NE(Border().GetSectionPolyProfile(0), nullptr);
    view->UpdateData(false);
    Pump(50ms);
    ASSERT_EQ(host->ActiveTab(), CTestProfileHost::kSectionTab);
    document->SetModifiedFlag(false);
    SetChecking(true);
    Pump(50ms);
    for (int tab : {CTestProfileHost::kTrapezoidTab, CTestProfileHost::kSineTab}) {
        SCOPED_TRACE(tab);
        // The tabs are locked; the host itself may still show a page.
        host->ShowTab(tab);
        Pump(50ms);
        EXPECT_EQ(Type(), BORDER_SECTION_DEPENDENT);
        EXPECT_TRUE(Border().IsSectionKindMade(SECTION_POLYGONAL));
        EXPECT_FALSE(document->IsModified());
    }
    // Nor do the subtype buttons and the labels while busy.
    Tra()->OnSubtype(BORDER_LAMELLAR);
    Tra()->OnParamEditLabelClick(0, 0, 1, Field(Tra(), T::kDepth));
    EXPECT_EQ(Type(), BORDER_SECTION_DEPENDENT);
    EXPECT_FALSE(document->IsModified());
    SetChecking(false);
    Pump(50ms);
    EXPECT_EQ(Type(), BORDER_SECTION_DEPENDENT);
    EXPECT_TRUE(Border().IsSectionKindMade(SECTION_POLYGONAL));
    // A visit by the user afterwards converts, as it should.
    ClickTab(CTestProfileHost::kOtherTab);
    ClickTab(CTestProfileHost::kTrapezoidTab);
    EXPECT_EQ(Type(), BORDER_TRAPEZOIDAL);
    EXPECT_FALSE(Border().IsSectionKindMade(SECTION_POLYGONAL));
}

// Both pages in their host at the border view's size in the 1280 × 1024 frame: every control
// whole and apart from the others; screenshots of each.
TEST_F(PagesTest, BothPagesFitTheirHost) {
    struct SCase {
        int tab;
        int type;
        const char* name;
    };
    const SCase cases[] = {
        {CTestProfileHost::kTrapezoidTab, BORDER_SAWTOOTH, "sawtooth"},
        {CTestProfileHost::kTrapezoidTab, BORDER_TRAPEZOIDAL, "trapezoid"},
        {CTestProfileHost::kSineTab, BORDER_SINE_TRAPEZOIDAL, "sine_trapezoid"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type == BORDER_TRAPEZOIDAL)
            MakeCommonTrapezoid();
        else if (host->ActiveTab() != c.tab)
            ClickTab(c.tab);
        ASSERT_EQ(Type(), c.type);
        Pump(150ms);
        // The navigator of the picture above lies partly outside it by design; the host is
        // checked whole.
        lvxtest::ExpectNotCutOff(host);
        lvxtest::ExpectNotCutOff(
            c.tab == CTestProfileHost::kTrapezoidTab ? static_cast<wxWindow*>(Tra()) : Sintra());
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view),
                                std::string("border_pages_") + c.name);
    }
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

} // namespace
