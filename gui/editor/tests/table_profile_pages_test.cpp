// The polygonal, trigonometric and cubic-spline pages in a border view with a stand-in of the
// profile type page: what a visit to their tabs does to the current border (and what a visit
// that is none must not do), the values they show, the absolute-plane switch with its backup and
// the host's "Save profile", the previews in the border graph, bad input in the scaling
// coefficients, read-only fields, the busy state, and the pages' fit in their host.
#include "gui/editor/tests/border_view_test_support.h"

#include "gui/input/border_profile_defaults.h"
#include "gui/input/border_profile_files.h"
#include "model/param_codes.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::CTestBorderView;
using lvxtest::CTestProfileHost;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using U = CLvxUserdefPropertyPage;
using G = CLvxTrigPropertyPage;
using C = CLvxCubicSplinePropertyPage;

class TablePagesTest : public lvxtest::ProfilePagesTest {
protected:
    std::string Text(wxWindow* page, int id) {
        wxWindow* w = page->FindWindow(id);
        if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
            return edit->GetValue().utf8_string();
        return w != nullptr ? w->GetLabel().utf8_string() : std::string("(no control)");
    }
    bool Shown(wxWindow* page, int id) { return page->FindWindow(id)->IsShown(); }
    // The border's own polygon set to these points.
    void SetPolygon(const std::vector<std::pair<double, double>>& nodes) {
        CPolyProfile& p = Border().PolyProfile();
        p.SegmentCount() = static_cast<int>(nodes.size());
        p.UpdateSizes();
        for (size_t k = 0; k < nodes.size(); ++k) {
            p.X().GetAt(static_cast<int>(k)).SetValue(nodes[k].first);
            p.Y().GetAt(static_cast<int>(k)).SetValue(nodes[k].second);
        }
    }
    std::vector<std::pair<double, double>> Polygon() {
        CPolyProfile& p = Border().PolyProfile();
        std::vector<std::pair<double, double>> nodes;
        for (int k = 0; k < p.SegmentCount().GetValue(); ++k)
            nodes.push_back({p.X().GetAt(k).GetValue(), p.Y().GetAt(k).GetValue()});
        return nodes;
    }
    // The current border polygonal with section profiles of every kind, as a section-dependent
    // border that has been filled leaves them.
    void MakeSectionProfiles() {
        ASSERT_NE(Border().GetSectionPolyProfile(0), nullptr);
        ASSERT_NE(Border().GetSectionTrigProfile(0), nullptr);
        ASSERT_NE(Border().GetSectionSplineProfile(0), nullptr);
    }
    bool HasSectionProfiles() {
        return Border().IsSectionKindMade(SECTION_POLYGONAL) &&
               Border().IsSectionKindMade(SECTION_TRIGONOMETRIC) &&
               Border().IsSectionKindMade(SECTION_CUBIC_SPLINE);
    }
    CLvxTableProfilePage* PageOfTab(int tab) {
        switch (tab) {
        case CTestProfileHost::kPolygonalTab:
            return host->poly;
        case CTestProfileHost::kTrigonometricTab:
            return host->trig;
        default:
            return host->spline;
        }
    }
    // Whether the graph's last picture has the profile's black (not the spline's grey control
    // polygon) within a pixel of the mapped point.
    bool BlackNear(double x, double y) {
        const wxImage image = view->graph->GetPictureImage();
        const SGrooveMapping& m = view->graph->GetMapping();
        const int px = m.ToPixelX(x), py = m.ToPixelY(y);
        EXPECT_TRUE(px >= 0 && py >= 0 && px < image.GetWidth() && py < image.GetHeight())
            << "(" << x << ", " << y << ") maps to pixel (" << px << ", " << py << ") of "
            << image.GetWidth() << "x" << image.GetHeight();
        return lvxtest::CountInk(image, wxRect(px - 1, py - 1, 3, 3), 60) > 0;
    }
};

// The table as the cases say: each tab's type, and the profile kind its preview hands over.
struct SPageCase {
    int tab;
    int type;
    int kind;
};
constexpr SPageCase kPages[] = {
    {CTestProfileHost::kPolygonalTab, BORDER_POLYGONAL, 3},
    {CTestProfileHost::kTrigonometricTab, BORDER_TRIGONOMETRIC, 2},
    {CTestProfileHost::kCubicSplineTab, BORDER_CUBIC_SPLINE, 4},
};

// A visit to the Trigonometric tab makes a polygonal border trigonometric and marks the
// project; a second activation of the same page changes nothing. The page shows the border's
// default series: two cosine terms, one sine term, its height 2·sqrt(0.07² + 0.0001²).
TEST_F(TablePagesTest, TheTrigonometricTabMakesAPolygonalBorderTrigonometricOnce) {
    ClickTab(CTestProfileHost::kPolygonalTab);
    ASSERT_EQ(Type(), BORDER_POLYGONAL);
    Border().ProfileChanging() = PROFILE_CLASSICAL_RULED;
    document->SetModifiedFlag(false);
    ClickTab(CTestProfileHost::kTrigonometricTab);
    EXPECT_EQ(Type(), BORDER_TRIGONOMETRIC);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(Border().ProfileChanging().GetValue(), PROFILE_IDEAL_HOLOGRAPHIC);
    EXPECT_EQ(Text(host->trig, G::kEvenHarmonics), "2");
    EXPECT_EQ(Text(host->trig, G::kOddHarmonics), "1");
    EXPECT_EQ(Text(host->trig, G::kConverted), "No");
    EXPECT_EQ(Text(host->trig, G::kFileName), kDefaultProfileFileName);
    EXPECT_NEAR(host->trig->GetHeight(), 2 * std::hypot(0.07, 0.0001), 2e-4);
    EXPECT_EQ(Text(host->trig, G::kHeight), "0.14");
    EXPECT_EQ(Field(host->trig, G::kScale)->GetText(), Border().ScaleCoeffTrig().Format());

    document->SetModifiedFlag(false);
    host->ShowTab(CTestProfileHost::kTrigonometricTab);
    Pump(50ms);
    EXPECT_EQ(Type(), BORDER_TRIGONOMETRIC);
    EXPECT_FALSE(document->IsModified()) << "a border of the page's own type is left as it is";
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// The user's pick of one of the three tabs on a section-dependent border drops its section
// profiles; the same page shown by the sheet's construction, or while a task runs, keeps them.
TEST_F(TablePagesTest, OnlyTheUsersPickOfATabDropsTheSectionProfiles) {
    for (const SPageCase& c : kPages) {
        SCOPED_TRACE(c.tab);
        ClickTab(CTestProfileHost::kSectionTab);
        ASSERT_EQ(Type(), BORDER_SECTION_DEPENDENT);
        MakeSectionProfiles();
        ClickTab(c.tab);
        EXPECT_EQ(Type(), c.type);
        EXPECT_FALSE(Border().IsSectionKindMade(SECTION_POLYGONAL));
        EXPECT_FALSE(Border().IsSectionKindMade(SECTION_TRIGONOMETRIC));
        EXPECT_FALSE(Border().IsSectionKindMade(SECTION_CUBIC_SPLINE));
    }

    // A view built with the page's tab shown: the activation of the sheet's construction.
    for (const SPageCase& c : kPages) {
        SCOPED_TRACE(c.tab);
        Border().ShapeType() = BORDER_SECTION_DEPENDENT;
        MakeSectionProfiles();
        wxFrame* other = new wxFrame(nullptr, wxID_ANY, "Border", wxPoint(0, 0), wxSize(1100, 900));
        auto* built = new CTestBorderView(other, c.tab);
        other->Show();
        PumpUntil([&] { return other->IsShownOnScreen(); });
        built->SetSize(other->GetClientSize());
        built->OnInitialUpdate();
        Pump(50ms);
        ASSERT_NE(built->host, nullptr);
        ASSERT_FALSE(built->host->activations.empty());
        EXPECT_EQ(built->host->activations.front(), c.tab);
        EXPECT_EQ(Type(), BORDER_SECTION_DEPENDENT);
        EXPECT_TRUE(HasSectionProfiles());
        other->Destroy();
        Pump(50ms);
    }

    // While a task runs the host shows the tab of the current border's type: a polygonal
    // border's section profiles stay (they are the project's until a person changes it).
    for (const SPageCase& c : kPages) {
        SCOPED_TRACE(c.tab);
        ClickTab(CTestProfileHost::kTrapezoidTab);
        document->SetModifiedFlag(false);
        SetChecking(true);
        Pump(50ms);
        Border().ShapeType() = c.type;
        MakeSectionProfiles();
        view->UpdateData(false);
        Pump(50ms);
        EXPECT_EQ(host->ActiveTab(), c.tab);
        EXPECT_EQ(Type(), c.type);
        EXPECT_TRUE(HasSectionProfiles());
        EXPECT_FALSE(document->IsModified());
        SetChecking(false);
        Pump(50ms);
    }
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// The record of a randomized polygon: a correlation-length polygon shows its length where
// another shows its step, and a negative step reads "Varied".
TEST_F(TablePagesTest, ThePolygonalPageShowsHowItsPolygonWasRandomized) {
    ClickTab(CTestProfileHost::kPolygonalTab);
    CPolyProfile& p = Border().PolyProfile();
    SetPolygon({{0, 0}, {0.2, 0.05}, {0.4, 0.1}, {0.6, 0.05}, {1, 0}});
    p.RandomizedPointCount() = 3;
    p.TotalPointCount() = 5;
    p.SegmentsBeforeRandomization() = 2;
    p.RandomizedSectionCount() = 2;
    p.RandomShiftFromBegin() = 0.125;
    p.RandomShiftFromEnd() = 0.25;
    p.RmsRoughness() = 0.01;
    p.MaxDeviationToRms() = 3;
    p.WasCorrLengthRandomized() = 1;
    p.CorrelationLength() = 0.05;
    p.RandomizationStep() = -1;
    view->UpdateData(false);
    Pump(50ms);
    CLvxUserdefPropertyPage* page = host->poly;
    EXPECT_TRUE(Shown(page, U::kCorrelationLengthLabel));
    EXPECT_TRUE(Shown(page, U::kCorrelationLength));
    EXPECT_FALSE(Shown(page, U::kStepLabel));
    EXPECT_FALSE(Shown(page, U::kStep));
    EXPECT_EQ(Text(page, U::kCorrelationLengthLabel), "Correlation length (rel.):");
    EXPECT_EQ(Text(page, U::kCorrelationLength), "0.05");
    const std::pair<int, const char*> record[] = {
        {U::kSegmentsBefore, "2"},   {U::kTotalPoints, "5"},
        {U::kRandomizedPoints, "3"}, {U::kRandomizedSegments, "2"},
        {U::kShiftBegin, "0.125"},   {U::kShiftEnd, "0.25"},
        {U::kRms, "0.01"},           {U::kMaxDeviation, "3"}};
    for (const auto& [id, text] : record)
        EXPECT_EQ(Text(page, id), text) << id;

    // A polygon randomized by steps of their own, and one never randomized: its segments are
    // its points less one.
    p.WasCorrLengthRandomized() = 0;
    p.RandomizedPointCount() = 0;
    view->UpdateData(false);
    Pump(50ms);
    EXPECT_FALSE(Shown(page, U::kCorrelationLength));
    EXPECT_TRUE(Shown(page, U::kStep));
    EXPECT_EQ(Text(page, U::kStepLabel), "Step of randomization (rel.):");
    EXPECT_EQ(Text(page, U::kStep), "Varied");
    EXPECT_EQ(Text(page, U::kSegmentsBefore), "4");
    p.RandomizationStep() = 0.5;
    view->UpdateData(false);
    Pump(50ms);
    EXPECT_EQ(Text(page, U::kStep), "0.5");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// "Absolute plane border" with the mouse: ticked, the border is flat and "Save profile" off;
// cleared, the polygon and its record come back. Cleared without a backup: the default
// polygon. A second tick after the polygon changed gives back, when cleared, what that tick
// found, never the two polygons joined.
TEST_F(TablePagesTest, TheAbsolutePlaneSwitchKeepsThePolygonAndTheSaveButtonFollows) {
    ClickTab(CTestProfileHost::kPolygonalTab);
    CLvxUserdefPropertyPage* page = host->poly;
    auto* box = wxDynamicCast(page->FindWindow(U::kAbsolutePlane), wxCheckBox);
    ASSERT_NE(box, nullptr);
    const std::vector<std::pair<double, double>> first = {{0, 0}, {0.3, 0.2}, {0.8, 0.1}, {1, 0}};
    SetPolygon(first);
    Border().PolyProfile().RmsRoughness() = 0.02;
    Border().PolyProfile().RandomizedPointCount() = 2;
    view->UpdateData(false);
    Pump(50ms);
    ASSERT_TRUE(host->IsSaveEnabled());
    document->SetModifiedFlag(false);

    ClickWindow(box, wxPoint(8, box->GetClientSize().y / 2));
    ASSERT_TRUE(box->GetValue());
    EXPECT_EQ(Polygon(), (std::vector<std::pair<double, double>>{{0, 0}, {1, 0}}));
    EXPECT_EQ(Border().PolyProfile().AbsolutePlane().GetValue(), 1);
    EXPECT_FALSE(host->IsSaveEnabled());
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(Text(page, U::kRms), "0");
    // The host's reload offers "Save" and the page takes it back; so does a new visit.
    view->UpdateData(false);
    Pump(50ms);
    EXPECT_FALSE(host->IsSaveEnabled());
    host->ShowTab(CTestProfileHost::kPolygonalTab);
    EXPECT_FALSE(host->IsSaveEnabled());
    ASSERT_EQ(page->GetPreviewPolygon().nodes.size(), 2u) << "the preview is flat too";

    ClickWindow(box, wxPoint(8, box->GetClientSize().y / 2));
    EXPECT_FALSE(box->GetValue());
    EXPECT_EQ(Polygon(), first);
    EXPECT_DOUBLE_EQ(Border().PolyProfile().RmsRoughness().GetValue(), 0.02);
    EXPECT_EQ(Border().PolyProfile().RandomizedPointCount().GetValue(), 2);
    EXPECT_TRUE(host->IsSaveEnabled());
    EXPECT_EQ(Text(page, U::kRms), "0.02");

    // A loaded absolute plane profile has no backup.
    SetPolygon({{0, 0}, {1, 0}});
    Border().PolyProfile().AbsolutePlane() = 1;
    view->UpdateData(false);
    Pump(50ms);
    ASSERT_TRUE(box->GetValue());
    ClickWindow(box, wxPoint(8, box->GetClientSize().y / 2));
    EXPECT_EQ(Polygon(), (std::vector<std::pair<double, double>>{
                             {0, 0}, {0.375, 0.0625}, {0.625, 0.25}, {1, 0}}));
    EXPECT_EQ(Border().PolyProfile().TotalPointCount().GetValue(), 4);

    // Ticked, then another polygon arrives with the flag clear (as a file loaded over it), then
    // ticked and cleared again.
    ClickWindow(box, wxPoint(8, box->GetClientSize().y / 2));
    const std::vector<std::pair<double, double>> second = {{0, 0}, {0.5, 0.4}, {1, 0}};
    SetPolygon(second);
    Border().PolyProfile().AbsolutePlane() = 0;
    view->UpdateData(false);
    Pump(50ms);
    ASSERT_FALSE(box->GetValue());
    ClickWindow(box, wxPoint(8, box->GetClientSize().y / 2));
    ClickWindow(box, wxPoint(8, box->GetClientSize().y / 2));
    EXPECT_EQ(Polygon(), second);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// Each page's preview in the graph's off-screen picture: the profile's black at the mapped
// points of its nodes (the polygon's ordinates times its scaling coefficient), and at points of
// the series y(x).
TEST_F(TablePagesTest, ThePreviewsDrawTheBordersProfile) {
    ClickTab(CTestProfileHost::kPolygonalTab);
    const std::vector<std::pair<double, double>> nodes = {
        {0, 0}, {0.25, 0.15}, {0.5, 0.3}, {0.75, 0.05}, {1, 0}};
    SetPolygon(nodes);
    Border().ScaleCoeffPoly() = 1.5;
    view->UpdateData(false);
    Pump(50ms);
    ASSERT_EQ(view->graph->GetShapeKind(), 3);
    ASSERT_EQ(host->poly->GetPreviewPolygon().nodes.size(), nodes.size());
    for (size_t k = 0; k < nodes.size(); ++k) {
        const auto [x, y] = nodes[k];
        EXPECT_DOUBLE_EQ(host->poly->GetPreviewPolygon().nodes[k].y, 1.5 * y);
        EXPECT_TRUE(BlackNear(x, 1.5 * y)) << x;
    }
    // Half way between two nodes lies on the polyline too; the unscaled height does not.
    EXPECT_TRUE(BlackNear(0.375, 1.5 * 0.225));
    EXPECT_FALSE(BlackNear(0.5, 0.3));
    EXPECT_TRUE(Params().GetPreviewShown() != 0);

    ClickTab(CTestProfileHost::kTrigonometricTab);
    ASSERT_EQ(view->graph->GetShapeKind(), 2);
    CTrigProfile& series = Border().TrigProfile();
    const double scale = Border().ScaleCoeffTrig().GetValue();
    const auto y = [&](double x) {
        return scale * (0.0001 - 0.0001 * std::cos(2 * std::numbers::pi * x) +
                        0.07 * std::sin(2 * std::numbers::pi * x));
    };
    ASSERT_EQ(series.SineCount().GetValue(), 1);
    for (double x : {0.1, 0.25, 0.5, 0.75, 0.9})
        EXPECT_TRUE(BlackNear(x, y(x))) << x;
    EXPECT_FALSE(BlackNear(0.25, -y(0.25)));
    const std::vector<SGraphHarmonic>& terms = host->trig->GetPreviewTerms();
    ASSERT_EQ(terms.size(), 3u);
    EXPECT_TRUE(terms[0].cosine);
    EXPECT_EQ(terms[0].harmonic, 0);
    EXPECT_FALSE(terms[2].cosine);
    EXPECT_EQ(terms[2].harmonic, 1) << "the first sine is harmonic 1";

    ClickTab(CTestProfileHost::kCubicSplineTab);
    ASSERT_EQ(view->graph->GetShapeKind(), 4);
    const SCubicSplineCurve& curve = host->spline->GetPreviewCurve();
    ASSERT_EQ(curve.NodeCount(), Border().SplineProfile().NodeCount().GetValue());
    // The curve passes through its nodes.
    for (const SGTNode& n : curve.nodes)
        EXPECT_TRUE(BlackNear(n.x, n.y)) << n.x;
    EXPECT_EQ(Text(host->spline, C::kSegments),
              std::to_string(Border().SplineProfile().NodeCount().GetValue() - 1));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// Bad text in a scaling coefficient gets its message and loses nothing; the read-only fields
// take no typing.
TEST_F(TablePagesTest, BadInputInTheScalingCoefficientsIsRefusedAndReadOnlyFieldsTakeNothing) {
    struct SCase {
        int tab;
        int id;
        const char* text;
        const char* message;
    };
    const SCase cases[] = {
        {CTestProfileHost::kPolygonalTab, U::kScale, "abc", "Illegal format"},
        {CTestProfileHost::kPolygonalTab, U::kScale, "2e6", "Value out of range"},
        {CTestProfileHost::kPolygonalTab, U::kScale, "0", "Value out of range"},
        {CTestProfileHost::kTrigonometricTab, G::kScale, "1,5", "Illegal format"},
        {CTestProfileHost::kTrigonometricTab, G::kScale, "-1", "Value out of range"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " \"" + c.text + "\"");
        if (host->ActiveTab() != c.tab)
            ClickTab(c.tab);
        wxWindow* page = PageOfTab(c.tab);
        CLvxParamEdit* field = Field(page, c.id);
        ASSERT_TRUE(Editable(page, c.id));
        const std::string before = field->GetText();
        const double poly = Border().ScaleCoeffPoly().GetValue();
        const double trig = Border().ScaleCoeffTrig().GetValue();
        reporter.shown.clear();
        TypeAndLeave(page, c.id, c.text);
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(Border().ScaleCoeffPoly().GetValue(), poly);
        EXPECT_EQ(Border().ScaleCoeffTrig().GetValue(), trig);
        EXPECT_EQ(field->GetText(), before);
        EXPECT_TRUE(WholeTextSelected(field->GetEdit())) << "the text is selected for mending";
    }
    // A good value is taken, and the preview follows it.
    ClickTab(CTestProfileHost::kPolygonalTab);
    reporter.shown.clear();
    TypeAndLeave(host->poly, U::kScale, "0.5");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_DOUBLE_EQ(Border().ScaleCoeffPoly().GetValue(), 0.5);

    // Typing into the read-only fields changes nothing.
    const std::pair<int, int> readOnly[] = {
        {CTestProfileHost::kPolygonalTab, U::kFileName},
        {CTestProfileHost::kPolygonalTab, U::kTotalPoints},
        {CTestProfileHost::kTrigonometricTab, G::kHeight},
        {CTestProfileHost::kCubicSplineTab, C::kSegments},
    };
    for (const auto& [tab, id] : readOnly) {
        SCOPED_TRACE(id);
        if (host->ActiveTab() != tab)
            ClickTab(tab);
        auto* edit = wxDynamicCast(PageOfTab(tab)->FindWindow(id), wxTextCtrl);
        ASSERT_NE(edit, nullptr);
        const wxString before = edit->GetValue();
        ClickAt(edit, wxPoint(4, edit->GetClientSize().y / 2));
        wxUIActionSimulator sim;
        sim.Text("77");
        sim.Char(WXK_BACK);
        Pump(60ms);
        EXPECT_EQ(edit->GetValue(), before);
    }
}

// While a task runs the scaling coefficients and the switch take nothing.
TEST_F(TablePagesTest, WhileATaskRunsNothingCanBeEdited) {
    ClickTab(CTestProfileHost::kPolygonalTab);
    document->SetModifiedFlag(false);
    SetChecking(true);
    Pump(60ms);
    EXPECT_FALSE(Editable(host->poly, U::kScale));
    EXPECT_FALSE(host->poly->FindWindow(U::kAbsolutePlane)->IsEnabled());
    EXPECT_FALSE(host->IsSaveEnabled());
    host->ShowTab(CTestProfileHost::kPolygonalTab);
    EXPECT_FALSE(host->IsSaveEnabled()) << "no Save while the Load of the host is off";
    // A click that reached the handler changes nothing.
    auto* box = wxDynamicCast(host->poly->FindWindow(U::kAbsolutePlane), wxCheckBox);
    box->SetValue(true);
    host->poly->OnAbsolutePlane();
    EXPECT_EQ(Border().PolyProfile().AbsolutePlane().GetValue(), 0);
    EXPECT_FALSE(box->GetValue());
    host->ShowTab(CTestProfileHost::kTrigonometricTab);
    EXPECT_EQ(Type(), BORDER_POLYGONAL);
    EXPECT_FALSE(Editable(host->trig, G::kScale));
    EXPECT_FALSE(document->IsModified());
    SetChecking(false);
    Pump(60ms);
    EXPECT_EQ(host->ActiveTab(), CTestProfileHost::kPolygonalTab);
    EXPECT_TRUE(Editable(host->poly, U::kScale));
}

// The three pages in their host at the border view's size in the 1280 × 1024 frame: every
// control whole and apart from the others; a screenshot of each with its profile shown.
TEST_F(TablePagesTest, TheThreePagesFitTheirHost) {
    struct SCase {
        int tab;
        bool correlation;
        const char* name;
    };
    const SCase cases[] = {
        {CTestProfileHost::kPolygonalTab, false, "border_page_polygonal"},
        {CTestProfileHost::kPolygonalTab, true, "border_page_polygonal_correlation"},
        {CTestProfileHost::kTrigonometricTab, false, "border_page_trigonometric"},
        {CTestProfileHost::kCubicSplineTab, false, "border_page_cubic_spline"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (host->ActiveTab() != c.tab)
            ClickTab(c.tab);
        if (c.tab == CTestProfileHost::kPolygonalTab) {
            CPolyProfile& p = Border().PolyProfile();
            SetPolygon({{0, 0}, {0.1, 0.08}, {0.3, 0.02}, {0.45, 0.2}, {0.7, 0.1}, {1, 0}});
            p.FileName().SetString("rough groove of the test.ggp");
            p.RandomizedPointCount() = 4;
            p.TotalPointCount() = 6;
            p.RmsRoughness() = 0.0125;
            p.RandomizationStep() = 0.015625;
            p.WasCorrLengthRandomized() = c.correlation ? 1 : 0;
            p.CorrelationLength() = 0.0625;
            view->UpdateData(false);
        }
        Pump(150ms);
        ASSERT_TRUE(view->graph->HasShape());
        lvxtest::ExpectNotCutOff(host);
        lvxtest::ExpectNotCutOff(PageOfTab(c.tab));
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), c.name);
    }
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

} // namespace
