// Panel 1318, the section navigator, inside a picture of the test's own (standing in for the
// layer and border pictures) inside a view: the buttons, the typed indices, the grating and
// section texts, the fold button.
#include "gui/shell/position_on_grating_dlg.h"

#include "common/ui/tests/gui_test_support.h"
#include "gui/core/active_project_input.h"
#include "gui/input/tests/input_test_support.h"
#include "gui/shell/data_exchange_base.h"
#include "gui/shell/tests/shell_test_support.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using D = CPositionOnGratingDlg;

// The view of a picture: it counts the times it is asked to show its data.
class CTestView : public wxPanel, public CDataExchangeBase {
public:
    explicit CTestView(wxWindow* parent) : wxPanel(parent) {}
    bool UpdateData(bool save) override {
        (save ? stores : loads)++;
        return true;
    }
    int loads = 0, stores = 0;
};

// The picture: it lays the navigator out as the layer and border pictures do, in its lower
// right corner (LayoutInPicture), and keeps it there when its size changes.
class CTestPicture : public wxPanel, public IPositionPanelHost {
public:
    explicit CTestPicture(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
        SetBackgroundColour(*wxWHITE);
        panel = new CPositionOnGratingDlg(this);
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            panel->MoveToPlace();
            e.Skip();
        });
        LayoutPositionPanel();
    }
    void LayoutPositionPanel() override {
        ++layouts;
        panel->LayoutInPicture();
    }
    CPositionOnGratingDlg* panel = nullptr;
    int layouts = 0;
};

class SectionNavigatorTest : public testing::Test {
protected:
    void SetUp() override {
        lvxtest::NewProject(in, 3);
        in.MeridionalSections() = 5;
        in.SagittalSections() = 3;
        in.Period().SetValueIn(1, LENGTH_UNIT_MKM);
        in.SetCurrentSections(0, 0);
        // The navigator unfolded, as a person unfolds it; the flag goes back at the end.
        D::SetExpanded(true);
        frame = new wxFrame(nullptr, wxID_ANY, "navigator", wxDefaultPosition, wxSize(520, 420));
        view = new CTestView(frame);
        picture = new CTestPicture(view);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(picture, 1, wxEXPAND);
        view->SetSizer(sizer);
        frame->Show();
        frame->Raise();
        lvxtest::PumpUntil([&] { return frame->IsShownOnScreen(); });
        lvxtest::Pump(std::chrono::milliseconds(100));
        Panel()->UpdateData(false);
    }
    void TearDown() override {
        frame->Destroy();
        D::SetExpanded(m_wasExpanded);
    }

    D* Panel() const { return picture->panel; }
    std::string Text(int id) const {
        wxWindow* w = Panel()->FindWindow(id);
        if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
            return edit->GetValue().utf8_string();
        return w != nullptr ? w->GetLabel().utf8_string() : "<none>";
    }
    std::pair<int, int> Current() const {
        return {in.GetCurrentMeridionalSection(), in.GetCurrentSagittalSection()};
    }
    // Types an index into its field and leaves the field, as a person does.
    void Type(int id, const std::string& text) {
        auto* edit = lvxtest::FindChild<wxTextCtrl>(Panel(), id);
        ASSERT_NE(edit, nullptr);
        edit->SetFocus();
        ASSERT_TRUE(lvxtest::FocusReaches(edit));
        edit->SelectAll();
        edit->WriteText(wxString::FromUTF8(text.c_str()));
        wxWindow* other =
            Panel()->FindWindow(id == D::kMeridionalEdit ? D::kSagittalEdit : D::kMeridionalEdit);
        other->SetFocus();
        ASSERT_TRUE(lvxtest::FocusReaches(other));
        lvxtest::Pump(std::chrono::milliseconds(20));
    }

    const bool m_wasExpanded = D::IsExpanded();
    CLvxInParams in;
    CScopedActiveProjectInput active{[this] { return &in; }};
    wxFrame* frame = nullptr;
    CTestView* view = nullptr;
    CTestPicture* picture = nullptr;
};

TEST_F(SectionNavigatorTest, TheButtonsMoveTheSectionWithinItsNumbers) {
    const wxImage shot = lvxtest::CaptureWindow(Panel());
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "section_navigator_1318");
    EXPECT_EQ(Text(D::kGratingText), "Plane 5 x 3");
    EXPECT_EQ(Text(D::kSectionText), "(0, 0)");
    // Every control lies inside the panel and can be seen.
    for (wxWindow* child : Panel()->GetChildren()) {
        EXPECT_TRUE(child->IsShownOnScreen()) << child->GetId();
        EXPECT_TRUE(wxRect(Panel()->GetClientSize()).Contains(child->GetRect())) << child->GetId();
    }
    const struct {
        int button;
        const char* tip;
    } tips[] = {{D::kPreviousButton, "Go to previous meridional section"},
                {D::kNextButton, "Go to next meridional section"},
                {D::kLowerButton, "Go to previous sagittal section"},
                {D::kUpperButton, "Go to next sagittal section"},
                {D::kCentralButton, "Go to central section"},
                {D::kFoldButton, "Show/hide navigation pane"}};
    for (const auto& t : tips) {
        auto* button = lvxtest::FindChild<wxButton>(Panel(), t.button);
        ASSERT_NE(button, nullptr) << t.button;
        ASSERT_NE(button->GetToolTip(), nullptr) << t.button;
        EXPECT_EQ(button->GetToolTip()->GetTip(), t.tip);
        if (t.button != D::kFoldButton) {
            EXPECT_TRUE(button->GetBitmap().IsOk()) << t.button;
        }
        // A button too narrow for the desktop's frame shows neither label nor picture.
        EXPECT_GT(lvxtest::CountInk(shot, button->GetRect().Deflate(4)), 0) << t.button;
    }
    EXPECT_EQ(lvxtest::FindChild<wxStaticText>(Panel(), D::kGratingText)->GetToolTip(), nullptr);

    // With 5 meridional sections the indices reach ±2, with 3 sagittal ones ±1.
    const struct {
        int button;
        std::pair<int, int> section;
    } steps[] = {{D::kNextButton, {1, 0}},    {D::kNextButton, {2, 0}},
                 {D::kNextButton, {2, 0}},    {D::kUpperButton, {2, 1}},
                 {D::kUpperButton, {2, 1}},   {D::kLowerButton, {2, 0}},
                 {D::kLowerButton, {2, -1}},  {D::kPreviousButton, {1, -1}},
                 {D::kCentralButton, {0, 0}}, {D::kPreviousButton, {-1, 0}}};
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "button " << s.button);
        const std::pair<int, int> before = Current();
        in.SetPreviewShown(1);
        const int loads = view->loads;
        ASSERT_TRUE(lvxtest::ClickButton(Panel(), s.button));
        EXPECT_EQ(Current(), s.section);
        // The section-dependent data are no longer ready once the section moved.
        EXPECT_EQ(in.GetPreviewShown(), before == s.section ? 1 : 0);
        EXPECT_EQ(Text(D::kSectionText), "(" + std::to_string(s.section.first) + ", " +
                                             std::to_string(s.section.second) + ")");
        EXPECT_EQ(Text(D::kMeridionalEdit), std::to_string(s.section.first));
        EXPECT_EQ(Text(D::kSagittalEdit), std::to_string(s.section.second));
        EXPECT_EQ(view->loads, loads + 1) << "the picture's view shows its data again";
    }
}

TEST_F(SectionNavigatorTest, ATypedIndexOutsideTheSectionsKeepsTheCurrentOneAndIsClamped) {
    in.SetCurrentSections(1, 0);
    Panel()->UpdateData(false);
    const struct {
        int field;
        const char* text;
        std::pair<int, int> section;
    } cases[] = {
        {D::kMeridionalEdit, "7", {1, 0}}, // beyond ±5: the current index stays
        {D::kMeridionalEdit, "4", {2, 0}}, // taken, then clamped to (5 − 1) / 2
        {D::kMeridionalEdit, "-5", {-2, 0}},
        {D::kMeridionalEdit, "x", {-2, 0}}, // no number: the current index stays
        {D::kSagittalEdit, "-1", {-2, -1}},
        {D::kSagittalEdit, "4", {-2, -1}}, // beyond ±3
        {D::kSagittalEdit, "3", {-2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Type(c.field, c.text);
        EXPECT_EQ(Current(), c.section);
        // The field shows the index taken.
        EXPECT_EQ(Text(c.field), std::to_string(c.field == D::kMeridionalEdit ? c.section.first
                                                                              : c.section.second));
    }
}

TEST_F(SectionNavigatorTest, SectionValuesOnlyWhenEveryBorderIsSectionDependent) {
    // A varied-line-space grating: the period grows by B·x at x from the centre, x = k·W/n.
    // With W = 10 mm and n = 5, section 2 lies 4000 µm out; B = 1e-5 adds 0.04 µm to 1 µm.
    in.GroovedWidth().SetValueIn(10, LENGTH_UNIT_MM);
    in.PeriodA().SetValue(0);
    in.PeriodB().SetValue(1e-5);
    in.PeriodFrequencyChoice() = VARY_PERIOD;
    in.SetCurrentSections(2, 0);
    for (int k = 1; k < in.GetLayerList().GetCount(); ++k)
        in.GetLayerBorder(k)->ShapeType() = BORDER_SECTION_DEPENDENT;
    Panel()->UpdateData(false);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "section_navigator_1318_values");
    EXPECT_EQ(Text(D::kSectionLabel), "Section period");
    EXPECT_EQ(Text(D::kAbsoluteLabel), "Absolute:");
    EXPECT_EQ(Text(D::kAbsoluteText), "1.0400 mkm");
    EXPECT_EQ(Text(D::kRelativeLabel), "Relative to central:");
    EXPECT_EQ(Text(D::kRelativeText), "1.0400");

    in.GratingShapeType() = GRATING_CONCAVE;
    in.ConcaveShape() = CONCAVE_SPHERICAL;
    in.GetLayerBorder(in.GetLayerList().GetCount() - 1)->ShapeType() = BORDER_TRAPEZOIDAL;
    Panel()->UpdateData(false);
    EXPECT_EQ(Text(D::kGratingText), "Spherical 5 x 3");
    for (int id : {D::kSectionLabel, D::kAbsoluteLabel, D::kAbsoluteText, D::kRelativeLabel,
                   D::kRelativeText})
        EXPECT_EQ(Text(id), "") << id;
}

TEST_F(SectionNavigatorTest, TheFoldButtonFoldsEveryNavigatorThroughItsPicture) {
    const int layouts = picture->layouts;
    const wxSize client = picture->GetClientSize();
    const wxSize size = Panel()->GetSize();
    // Unfolded: the whole panel in the lower right corner, 4 pixels of its margin outside.
    EXPECT_EQ(Panel()->GetPosition(), wxPoint(client.x - size.x + 4, client.y - size.y + 4));
    EXPECT_EQ(Text(D::kFoldButton), ">>");
    ASSERT_TRUE(lvxtest::ClickButton(Panel(), D::kFoldButton));
    EXPECT_FALSE(D::IsExpanded());
    EXPECT_EQ(picture->layouts, layouts + 1);
    EXPECT_EQ(Text(D::kFoldButton), "<<");
    // Folded: the panel keeps its size, its upper left 220 by 30 pixels inside the picture.
    EXPECT_EQ(Panel()->GetSize(), size);
    EXPECT_EQ(Panel()->GetPosition(), wxPoint(client.x - 220, client.y - 30));
    ASSERT_TRUE(lvxtest::ClickButton(Panel(), D::kFoldButton));
    EXPECT_TRUE(D::IsExpanded());
    EXPECT_EQ(picture->layouts, layouts + 2);
    EXPECT_EQ(Text(D::kFoldButton), ">>");
    EXPECT_EQ(Panel()->GetPosition(), wxPoint(client.x - size.x + 4, client.y - size.y + 4));
}

} // namespace
