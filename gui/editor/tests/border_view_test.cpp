// The border view (view 7) in the program's main frame, shown by selecting a border in the
// Layers tab: the profile type page with its six profile pages and the border profile files,
// the scanning modifiers page, the picture's redraws and tools, a task's locks, the layout and
// bad input in every field of the pages.
#include "common/ui/tests/gui_test_support.h"
#include "common/user_prompt.h"
#include "gui/editor/graph_wnd.h"
#include "gui/editor/lvx_border_dialog_view.h"
#include "gui/editor/lvx_border_pages.h"
#include "gui/editor/lvx_sect_property_page.h"
#include "gui/editor/lvx_tra_property_page.h"
#include "gui/editor/profile_page.h"
#include "gui/editor/tests/project_views_test_support.h"
#include "gui/input/border_profile_files.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/shell/drag_tree_ctrl.h"
#include "gui/shell/lvx_images.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/lvx_property_sheet.h"
#include "gui/shell/position_on_grating_dlg.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::CCountingPrompt;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using P = CLvxBrdProfilePropertyPage;
using Scan = CLvxBrdScanPropertyPage;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The grating's default tree with a second border: "Layer 0", "Border 1" with "Layer 1",
// "Border 2" with "Layer 2".
class BorderDialogViewTest : public lvxtest::ViewsTest {
protected:
    void RegisterViews(SViewFactories& views) override {
        views.rightPane[CLvxBorderDialogView::kViewId] = [](wxWindow* parent) {
            return new CLvxBorderDialogView(parent);
        };
    }
    void SetUp() override {
        m_expandedBefore = CPositionOnGratingDlg::IsExpanded();
        CPositionOnGratingDlg::SetExpanded(false);
        ViewsTest::SetUp();
        if (HasFatalFailure())
            return;
        CLBTreeGrating* root = document->GetTreeRoot();
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->AppendBorder(), nullptr);
        root->RenumberLayers();
        Project()->SelectTab(CProjectView::kLayersTab);
        PumpUntil([&] { return !Layers()->IsSelectionPending(); });
        Pump(50ms);
        ASSERT_GE(BorderElements().size(), 2u);
        reporter.shown.clear();
    }
    void TearDown() override {
        lvxtest::ForgetModalScript();
        ViewsTest::TearDown();
        CPositionOnGratingDlg::SetExpanded(m_expandedBefore);
    }

    std::vector<const CLBTreeBorder*> BorderElements() const {
        std::vector<const CLBTreeBorder*> found;
        std::function<void(const CLBTreeElem*)> walk = [&](const CLBTreeElem* e) {
            for (const CLBTreeElem* c = e->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
                if (auto* b = dynamic_cast<const CLBTreeBorder*>(c))
                    found.push_back(b);
                walk(c);
            }
        };
        walk(document->GetTreeRoot());
        return found;
    }
    CBorderParams& BorderAt(int k) const { return *BorderElements()[k]->GetBorderParams(); }
    // Selects border element k in the Layers tab as a click does and waits for the view.
    CLvxBorderDialogView* SelectBorder(int k) {
        CLayersTab* tab = Layers();
        const wxTreeItemId item = CDragTreeCtrl::ItemOf(BorderElements()[k]->GetItem());
        EXPECT_TRUE(item.IsOk());
        if (tab->GetSelection() == item)
            tab->Unselect();
        tab->SelectItem(item);
        PumpUntil([&] {
            return !tab->IsSelectionPending() && ShownView() == CLvxBorderDialogView::kViewId &&
                   Params().GetCurrentBorder() == BorderElements()[k]->GetBorderSlot();
        });
        Pump(80ms);
        EXPECT_EQ(ShownView(), CLvxBorderDialogView::kViewId);
        view = GetView<CLvxBorderDialogView>(CLvxBorderDialogView::kViewId);
        page = view != nullptr ? view->GetProfilePage() : nullptr;
        return view;
    }
    CBorderParams& Border() {
        return *Params().GetBorderPool().GetBorder(Params().GetCurrentBorder());
    }
    int Type() { return Border().ShapeType().GetValue(); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        return texts;
    }
    std::string StatusBarText() const {
        return frame->GetStatusBar()->GetStatusText(0).utf8_string();
    }
    // The profile of the current border as its file holds it.
    std::string ProfileText() {
        const std::string path = home.Path() + "/snapshot.ggp";
        EXPECT_TRUE(SaveBorderProfile(&Params(), Params().GetCurrentBorder(), path.c_str()));
        return ReadFile(path);
    }

    // A person's mouse.
    static void MoveTo(wxWindow* w, const wxPoint& p) {
        wxUIActionSimulator sim;
        sim.MouseMove(w->ClientToScreen(p));
        Pump(40ms);
    }
    static void ClickAt(wxWindow* w, const wxPoint& p) {
        MoveTo(w, p);
        wxUIActionSimulator sim;
        sim.MouseClick();
        Pump(80ms);
    }
    static void ClickWindow(wxWindow* w) {
        ClickAt(w, wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2));
    }
    // A point on tab `tab` of a sheet, as its hit test finds it in the top row.
    static bool TabPoint(CPropertySheetGood* sheet, int tab, wxPoint& point) {
        for (int y = 2; y < 30; y += 2)
            for (int x = 0; x < sheet->GetSize().x; x += 2) {
                long flags = 0;
                if (sheet->HitTest(wxPoint(x, y), &flags) == tab) {
                    point = wxPoint(x + 8, y + 3);
                    return true;
                }
            }
        return false;
    }
    // The user picks a tab with the mouse; true when it became the shown one.
    static bool ClickTab(CPropertySheetGood* sheet, int tab) {
        wxPoint point;
        EXPECT_TRUE(TabPoint(sheet, tab, point)) << "tab " << tab << " is shown";
        ClickAt(sheet, point);
        PumpUntil([&] { return sheet->GetSelection() == tab; }, 1500ms);
        Pump(80ms);
        return sheet->GetSelection() == tab;
    }
    wxToggleButton* Button(int id) const { return page->GetButton(id); }
    void ClickLoad() { ClickWindow(Button(P::kLoadButton)); }
    void ClickSave() { ClickWindow(Button(P::kSaveButton)); }

    // Focus into a field of a page and its text replaced, as typed.
    void Type(CLvxParamEdit* field, const std::string& text) {
        ClickAt(field->GetEdit(), wxPoint(4, field->GetEdit()->GetClientSize().y / 2));
        field->GetEdit()->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == field->GetEdit(); }, 2s));
        field->GetEdit()->SelectAll();
        field->GetEdit()->WriteText(wxString::FromUTF8(text));
    }
    // The focus leaves to the Load button; the field's check has run.
    void Leave() {
        wxWindow* away = Button(P::kLoadButton);
        const size_t shown = reporter.shown.size();
        away->SetFocus();
        PumpUntil([&] { return wxWindow::FindFocus() == away || reporter.shown.size() > shown; },
                  2s);
        Pump(150ms);
    }
    static bool WholeTextSelected(wxTextCtrl* edit) {
        long from = 0, to = 0;
        edit->GetSelection(&from, &to);
        return wxWindow::FindFocus() == edit && from == 0 && to == edit->GetLastPosition() &&
               to > 0;
    }
    // The fields of a page a person can type into.
    static std::vector<CLvxParamEdit*> EditableFields(wxWindow* w) {
        std::vector<CLvxParamEdit*> fields;
        for (CLvxParamEdit* f : lvxtest::ChildrenOf<CLvxParamEdit>(w))
            if (f->IsShownOnScreen() && f->IsEnabled() && f->GetEdit() != nullptr &&
                f->GetEdit()->IsEditable())
                fields.push_back(f);
        return fields;
    }

    // The picture above the sheet, both inside the pane, and nothing of the sheet cut off.
    // The picture's folded navigator lies partly outside it by design: the sheet is checked
    // whole, and the picture by its place.
    void ExpectFits() {
        Pump(100ms);
        const wxRect pane(view->GetClientSize());
        EXPECT_TRUE(pane.Contains(view->GetGraph()->GetRect()));
        EXPECT_TRUE(pane.Contains(view->GetSheet()->GetRect()));
        EXPECT_LT(view->GetGraph()->GetRect().GetBottom(), view->GetSheet()->GetRect().GetTop());
        lvxtest::ExpectNotCutOff(view->GetSheet());
    }

    CLvxBorderDialogView* view = nullptr;
    CLvxBrdProfilePropertyPage* page = nullptr;

private:
    bool m_expandedBefore = true;
};

// The program's bitmaps of the two buttons are drawn, and differ.
TEST(BorderViewBitmaps, LoadAndSaveHaveTheirOwnImages) {
    const wxBitmap load = LoadLvxBitmap(kLoadProfileBitmap);
    const wxBitmap save = LoadLvxBitmap(kSaveProfileBitmap);
    ASSERT_TRUE(load.IsOk());
    ASSERT_TRUE(save.IsOk());
    EXPECT_EQ(load.GetSize(), wxSize(24, 24));
    const wxImage a = load.ConvertToImage(), b = save.ConvertToImage();
    int differing = 0, inked = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            inked += a.GetAlpha(x, y) > 128 ? 1 : 0;
            differing += a.GetRed(x, y) != b.GetRed(x, y) || a.GetAlpha(x, y) != b.GetAlpha(x, y);
        }
    EXPECT_GT(inked, 100) << "an image, not a dot";
    EXPECT_LT(inked, 24 * 24) << "transparent around its ink";
    EXPECT_GT(differing, 60);
}

// A type-9 border asks before the file dialog; No opens nothing and marks nothing. Yes goes
// on to the dialog.
TEST_F(BorderDialogViewTest, ASectionDependentBorderAsksBeforeItsProfileIsReplaced) {
    BorderAt(0).ShapeType() = BORDER_SECTION_DEPENDENT;
    ASSERT_NE(SelectBorder(0), nullptr);
    ASSERT_EQ(page->GetActiveTab(), PROFILE_TAB_SECTION_DEPENDENT);
    document->SetModifiedFlag(false);
    reporter.shown.clear();
    reporter.answers = {EMessageAnswer::No};
    ClickLoad();
    ASSERT_EQ(Messages(), (std::vector<std::string>{P::kSectionLoadQuestion}));
    EXPECT_EQ(reporter.shown[0].buttons, EMessageButtons::YesNo);
    EXPECT_EQ(reporter.shown[0].defaultButton, EMessageAnswer::No);
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Question);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(Type(), BORDER_SECTION_DEPENDENT);
    EXPECT_FALSE(Button(P::kLoadButton)->GetValue()) << "the button is released";

    // Yes: the dialog, here cancelled; the load command marks the project before it opens.
    reporter.shown.clear();
    reporter.answers = {EMessageAnswer::Yes};
    lvxtest::AnswerNextFileDialog("");
    ClickLoad();
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u) << "the file dialog opened";
    EXPECT_EQ(Messages(), (std::vector<std::string>{P::kSectionLoadQuestion}));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(StatusBarText(), "Ready");
}

// A sinusoidal border shows the "Sine trapezoidal" tab; a trapezoid file loaded makes it
// trapezoidal, on the "Trapezoidal" tab; a saved profile reads back the same; a refused file
// and a cancelled dialog say so.
TEST_F(BorderDialogViewTest, LoadingAndSavingProfileFiles) {
    // A trapezoid file, written from the second border.
    BorderAt(1).ShapeType() = BORDER_TRAPEZOIDAL;
    BorderAt(1).Depth().SetValue(BorderAt(1).Depth().GetValue() * 1.5);
    const double depth = BorderAt(1).Depth().GetValueIn(LENGTH_UNIT_NM);
    const std::string trapezoid = home.Path() + "/trapezoid.ggp";
    ASSERT_TRUE(
        SaveBorderProfile(&Params(), BorderElements()[1]->GetBorderSlot(), trapezoid.c_str()));

    BorderAt(0).ShapeType() = BORDER_SINUSOIDAL;
    ASSERT_NE(SelectBorder(0), nullptr);
    EXPECT_EQ(page->GetActiveTab(), PROFILE_TAB_SINE_TRAPEZOIDAL);
    EXPECT_EQ(page->GetSheet()->GetPageText(page->GetActiveTab()), "Sine trapezoidal");
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "border_view_sinusoidal");

    lvxtest::AnswerNextFileDialog(trapezoid);
    ClickLoad();
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(Type(), BORDER_TRAPEZOIDAL);
    // The file keeps the sizes relative to the period; the border takes them in its unit.
    EXPECT_NEAR(Border().Depth().GetValueIn(LENGTH_UNIT_NM), depth, 1e-9 * depth);
    EXPECT_EQ(page->GetActiveTab(), PROFILE_TAB_TRAPEZOIDAL);
    EXPECT_EQ(StatusBarText(), "Profile loaded");
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(Button(P::kLoadButton)->GetValue());

    // Saved through the dialog, and the same profile in the file as the border has.
    const std::string saved = home.Path() + "/saved.ggp";
    lvxtest::AnswerNextFileDialog(saved);
    ClickSave();
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(StatusBarText(), "Profile saved");
    EXPECT_FALSE(Button(P::kSaveButton)->GetValue());
    EXPECT_EQ(ReadFile(saved), ReadFile(trapezoid));

    // A file that is no profile.
    const std::string bad = home.Path() + "/bad.ggp";
    std::ofstream(bad) << "no profile here\n";
    reporter.shown.clear();
    lvxtest::AnswerNextFileDialog(bad);
    ClickLoad();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error: can't load profile"}));
    if (!reporter.shown.empty()) {
        EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Error);
    }
    EXPECT_EQ(StatusBarText(), "Error loading profile");

    // A file that cannot be made (no file can be made there, whoever runs the test).
    reporter.shown.clear();
    lvxtest::AnswerNextFileDialog("/proc/lumavex-border-test.ggp");
    ClickSave();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error: can't save profile"}));
    EXPECT_EQ(StatusBarText(), "Error saving profile");

    // Cancelled: the status bar back to its idle text, the border as it was.
    const std::string before = ProfileText();
    frame->SetStatusText("something", 0);
    lvxtest::AnswerNextFileDialog("");
    ClickLoad();
    EXPECT_EQ(StatusBarText(), "Ready");
    frame->SetStatusText("something", 0);
    lvxtest::AnswerNextFileDialog("");
    ClickSave();
    EXPECT_EQ(StatusBarText(), "Ready");
    EXPECT_EQ(ProfileText(), before);
}

// The pointer over Load shows its prompt as tool tip and in the status bar; off it "Ready".
TEST_F(BorderDialogViewTest, TheButtonsNameTheirCommandsWhereThePointerIs) {
    ASSERT_NE(SelectBorder(0), nullptr);
    for (int id : {P::kLoadButton, P::kSaveButton}) {
        SCOPED_TRACE(id);
        wxToggleButton* button = Button(id);
        ASSERT_TRUE(button->IsEnabled());
        ASSERT_NE(button->GetToolTip(), nullptr);
        const std::string prompt = id == P::kLoadButton ? P::kLoadPrompt : P::kSavePrompt;
        EXPECT_EQ(button->GetToolTip()->GetTip().utf8_string(), prompt);
        MoveTo(button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
        PumpUntil([&] { return StatusBarText() == prompt; }, 1s);
        EXPECT_EQ(StatusBarText(), prompt);
        MoveTo(view->GetGraph(), wxPoint(20, 20));
        PumpUntil([&] { return StatusBarText() == "Ready"; }, 1s);
        EXPECT_EQ(StatusBarText(), "Ready");
    }
    EXPECT_EQ(std::string(P::kLoadPrompt), "Load border profile");
    EXPECT_EQ(std::string(P::kSavePrompt), "Save border profile");
}

// While a task runs every tab and both buttons are locked, and the tab of the border's type
// stays shown; the scanning modifiers radios are off too. The task's end frees them.
TEST_F(BorderDialogViewTest, WhileATaskRunsTheTabsAndButtonsAreLocked) {
    BorderAt(0).ShapeType() = BORDER_TRIGONOMETRIC;
    ASSERT_NE(SelectBorder(0), nullptr);
    ASSERT_EQ(page->GetActiveTab(), PROFILE_TAB_TRIGONOMETRIC);
    SetChecking(true);
    Pump(100ms);
    for (int tab = 0; tab < PROFILE_TAB_COUNT; ++tab)
        EXPECT_TRUE(page->GetSheet()->IsPageLocked(tab)) << tab;
    EXPECT_FALSE(Button(P::kLoadButton)->IsEnabled());
    EXPECT_FALSE(Button(P::kSaveButton)->IsEnabled());
    EXPECT_FALSE(page->IsLoadProfileButtonEnabled());
    EXPECT_FALSE(ClickTab(page->GetSheet(), PROFILE_TAB_POLYGONAL));
    EXPECT_EQ(page->GetActiveTab(), PROFILE_TAB_TRIGONOMETRIC);
    EXPECT_EQ(Type(), BORDER_TRIGONOMETRIC);
    // Another border selected while busy still shows the tab of its type.
    BorderAt(1).ShapeType() = BORDER_CUBIC_SPLINE;
    ASSERT_NE(SelectBorder(1), nullptr);
    EXPECT_EQ(page->GetActiveTab(), PROFILE_TAB_CUBIC_SPLINE);
    EXPECT_FALSE(Button(P::kLoadButton)->IsEnabled());
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "border_view_busy");
    // The scanning modifiers page: its radios are off.
    ASSERT_TRUE(ClickTab(view->GetSheet(), CLvxBorderDialogView::kScanTab));
    for (int id : {Scan::kWholeProfile, Scan::kDependentOnly})
        EXPECT_FALSE(view->GetScanPage()->FindWindow(id)->IsEnabled()) << id;
    SetChecking(false);
    Pump(100ms);
    for (int id : {Scan::kWholeProfile, Scan::kDependentOnly})
        EXPECT_TRUE(view->GetScanPage()->FindWindow(id)->IsEnabled()) << id;
    ASSERT_TRUE(ClickTab(view->GetSheet(), CLvxBorderDialogView::kProfileTab));
    for (int tab = 0; tab < PROFILE_TAB_COUNT; ++tab)
        EXPECT_FALSE(page->GetSheet()->IsPageLocked(tab)) << tab;
    EXPECT_TRUE(Button(P::kLoadButton)->IsEnabled());
    EXPECT_TRUE(ClickTab(page->GetSheet(), PROFILE_TAB_POLYGONAL));
    EXPECT_EQ(Type(), BORDER_POLYGONAL);
}

// The radios store 1 (whole profile) or 0 (dependent size only) and mark the project.
TEST_F(BorderDialogViewTest, TheScanningModifiersRadiosStoreTheirValue) {
    BorderAt(0).ResizingForScanning() = RESIZE_DEPENDENT_ONLY;
    ASSERT_NE(SelectBorder(0), nullptr);
    ASSERT_TRUE(ClickTab(view->GetSheet(), CLvxBorderDialogView::kScanTab));
    CLvxBrdScanPropertyPage* scan = view->GetScanPage();
    auto* whole = dynamic_cast<wxRadioButton*>(scan->FindWindow(Scan::kWholeProfile));
    auto* dependent = dynamic_cast<wxRadioButton*>(scan->FindWindow(Scan::kDependentOnly));
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(dependent, nullptr);
    EXPECT_TRUE(dependent->GetValue());
    EXPECT_FALSE(whole->GetValue());
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "border_view_scanning_modifiers");
    ExpectFits();
    const struct {
        wxRadioButton* radio;
        int value;
    } clicks[] = {{whole, RESIZE_WHOLE_PROFILE}, {dependent, RESIZE_DEPENDENT_ONLY}};
    for (const auto& c : clicks) {
        document->SetModifiedFlag(false);
        ClickWindow(c.radio);
        EXPECT_EQ(Border().ResizingForScanning().GetValue(), c.value);
        EXPECT_TRUE(document->IsModified());
        EXPECT_TRUE(c.radio->GetValue());
    }
    // Each border shows its own value.
    BorderAt(1).ResizingForScanning() = RESIZE_WHOLE_PROFILE;
    ASSERT_NE(SelectBorder(1), nullptr);
    EXPECT_TRUE(whole->GetValue());
    EXPECT_FALSE(dependent->GetValue());
}

// Opening the view on a section-dependent border the first time leaves its section profiles
// and type alone; the user's pick of another tab converts it.
TEST_F(BorderDialogViewTest, OnlyTheUsersPickOfATabConvertsTheBorder) {
    CBorderParams& border = BorderAt(0);
    border.ShapeType() = BORDER_SECTION_DEPENDENT;
    ASSERT_NE(border.GetSectionPolyProfile(0), nullptr);
    ASSERT_TRUE(border.IsSectionKindMade(SECTION_POLYGONAL));
    document->SetModifiedFlag(false);
    ASSERT_NE(SelectBorder(0), nullptr);
    EXPECT_EQ(page->GetActiveTab(), PROFILE_TAB_SECTION_DEPENDENT);
    EXPECT_EQ(Type(), BORDER_SECTION_DEPENDENT);
    EXPECT_TRUE(Border().IsSectionKindMade(SECTION_POLYGONAL)) << "the section profiles are kept";
    EXPECT_FALSE(document->IsModified());
    // Shown again: still untouched.
    ASSERT_NE(SelectBorder(1), nullptr);
    ASSERT_NE(SelectBorder(0), nullptr);
    EXPECT_EQ(Type(), BORDER_SECTION_DEPENDENT);
    EXPECT_FALSE(document->IsModified());

    // The user's choice: the border becomes the tab's family.
    const struct {
        int tab;
        int type;
    } picks[] = {{PROFILE_TAB_TRIGONOMETRIC, BORDER_TRIGONOMETRIC},
                 {PROFILE_TAB_SINE_TRAPEZOIDAL, BORDER_SINE_TRAPEZOIDAL},
                 {PROFILE_TAB_CUBIC_SPLINE, BORDER_CUBIC_SPLINE},
                 {PROFILE_TAB_TRAPEZOIDAL, BORDER_TRAPEZOIDAL},
                 {PROFILE_TAB_POLYGONAL, BORDER_POLYGONAL},
                 {PROFILE_TAB_SECTION_DEPENDENT, BORDER_SECTION_DEPENDENT}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.tab);
        document->SetModifiedFlag(false);
        ASSERT_TRUE(ClickTab(page->GetSheet(), p.tab));
        EXPECT_EQ(Type(), p.type);
        EXPECT_TRUE(document->IsModified());
        if (p.type != BORDER_SECTION_DEPENDENT) {
            EXPECT_FALSE(Border().IsSectionKindMade(SECTION_POLYGONAL))
                << "no section profiles survive a visit to another family";
        }
        // The next showing finds the new type on its tab.
        ASSERT_NE(SelectBorder(1), nullptr);
        ASSERT_NE(SelectBorder(0), nullptr);
        EXPECT_EQ(page->GetActiveTab(), p.tab);
    }
}

// With the scanning modifiers page in front the picture follows the selected border.
TEST_F(BorderDialogViewTest, BehindTheScanningPageThePictureFollowsTheBorder) {
    BorderAt(0).ShapeType() = BORDER_TRAPEZOIDAL;
    BorderAt(1).ShapeType() = BORDER_SINUSOIDAL;
    // What each border's own tab draws.
    ASSERT_NE(SelectBorder(1), nullptr);
    const wxImage sine = view->GetGraph()->GetPictureImage();
    ASSERT_NE(SelectBorder(0), nullptr);
    const wxImage trapezoid = view->GetGraph()->GetPictureImage();
    ASSERT_TRUE(sine.IsOk());
    ASSERT_TRUE(trapezoid.IsOk());
    const auto differing = [](const wxImage& a, const wxImage& b) {
        if (a.GetSize() != b.GetSize())
            return a.GetWidth() * a.GetHeight();
        int n = 0;
        for (int y = 0; y < a.GetHeight(); ++y)
            for (int x = 0; x < a.GetWidth(); ++x)
                n += lvxtest::IsInk(a, x, y) != lvxtest::IsInk(b, x, y);
        return n;
    };
    ASSERT_GT(differing(sine, trapezoid), 50) << "two profiles, two pictures";

    ASSERT_TRUE(ClickTab(view->GetSheet(), CLvxBorderDialogView::kScanTab));
    ASSERT_NE(SelectBorder(1), nullptr);
    EXPECT_LT(differing(view->GetGraph()->GetPictureImage(), sine), 10)
        << "the sinusoid in the picture";
    ASSERT_NE(SelectBorder(0), nullptr);
    EXPECT_LT(differing(view->GetGraph()->GetPictureImage(), trapezoid), 10)
        << "the trapezoid in the picture";
}

// A project whose tree is being rebuilt leaves the view empty and quiet.
TEST_F(BorderDialogViewTest, WithoutATreeTheViewDoesNothing) {
    ASSERT_NE(SelectBorder(0), nullptr);
    document->DestroyLayerTree();
    EXPECT_TRUE(view->UpdateData(false));
    EXPECT_TRUE(view->UpdateData(true));
    EXPECT_TRUE(page->UpdateData(false));
    EXPECT_TRUE(view->GetScanPage()->UpdateData(false));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    document->CreateDefaultLayerTree();
}

// The picture's commands: rotate and the 2D graph's switches unavailable; the tools reach the
// picture from the frame.
TEST_F(BorderDialogViewTest, TheFramesPictureToolsReachThePicture) {
    // Another view's commands first: the border view sets its own when it is shown.
    EnablePictureToolCommands(frame);
    ASSERT_NE(SelectBorder(0), nullptr);
    for (int id : {32782, 32780, 32781, 32794})
        EXPECT_EQ(frame->GetCommandState(id), 1) << id;
    for (int id : {32779, 32815, 32816, 32860, 32861, 1306})
        EXPECT_EQ(frame->GetCommandState(id), 0) << id;
    CGraphWnd* graph = view->GetGraph();
    const struct {
        int command;
        int mode;
    } tools[] = {{32781, CGraphWnd::MODE_ZOOM},
                 {32780, CGraphWnd::MODE_MOVE},
                 {32782, CGraphWnd::MODE_NONE}};
    for (const auto& t : tools) {
        EXPECT_TRUE(frame->RunCommand(t.command)) << t.command;
        PumpUntil([&] { return graph->GetMode() == t.mode; }, 1s);
        EXPECT_EQ(graph->GetMode(), t.mode) << t.command;
    }
    EXPECT_FALSE(frame->IsCommandEnabled(32779));
    // Zoom extents: the whole profile again.
    SGrooveView zoomed = graph->GetFullRange();
    zoomed.xMax = (zoomed.xMin + zoomed.xMax) / 2;
    graph->SetDisplayedRange(zoomed);
    EXPECT_TRUE(frame->RunCommand(32794));
    PumpUntil([&] { return graph->GetDisplayedRange().xMax == graph->GetFullRange().xMax; }, 1s);
    EXPECT_EQ(graph->GetDisplayedRange().xMax, graph->GetFullRange().xMax);
}

// A value the page in front refuses fails the view's save: Start and Check send nothing.
TEST_F(BorderDialogViewTest, ARefusedPageValueStopsStartAndCheck) {
    CCountingPrompt prompt;
    BorderAt(0).ShapeType() = BORDER_TRAPEZOIDAL;
    ASSERT_NE(SelectBorder(0), nullptr);
    frame->SetActiveView(view);
    frame->OnCheck();
    Pump(50ms);
    ASSERT_EQ(prompt.asked, 1) << "a check that is sent looks for the Solver";
    ASSERT_TRUE(Messages().empty()) << Messages().front();

    std::vector<CLvxParamEdit*> fields = EditableFields(page->GetTraPage());
    ASSERT_FALSE(fields.empty());
    Type(fields.front(), "abc");
    EXPECT_FALSE(view->UpdateData(true));
    reporter.shown.clear();
    frame->OnCheck();
    Pump(50ms);
    frame->OnStart();
    Pump(50ms);
    EXPECT_EQ(prompt.asked, 1) << "nothing sent";
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Illegal format", "Illegal format"}));
    EXPECT_FALSE(frame->IsChecking());
    EXPECT_FALSE(frame->IsSolving());
}

// Each of the six tabs and the scanning page inside the pane at 1280 x 1024, nothing cut off,
// the six tabs whole in one row.
TEST_F(BorderDialogViewTest, EveryPageFitsThePane) {
    ASSERT_NE(SelectBorder(0), nullptr);
    CPropertySheetGood* inner = page->GetSheet();
    int rowY = -1;
    for (int tab = 0; tab < PROFILE_TAB_COUNT; ++tab) {
        wxPoint point;
        ASSERT_TRUE(TabPoint(inner, tab, point)) << "tab " << tab << " is shown";
        if (rowY < 0)
            rowY = point.y;
        EXPECT_LT(std::abs(point.y - rowY), 6) << "tab " << tab << " in the first row";
    }
    const char* names[PROFILE_TAB_COUNT] = {"trapezoidal",   "sine_trapezoidal", "polygonal",
                                            "trigonometric", "cubic_spline",     "section"};
    const char* captions[PROFILE_TAB_COUNT] = {"Trapezoidal",  "Sine trapezoidal",
                                               "Polygonal",    "Trigonometric",
                                               "Cubic spline", "Section-dependent"};
    for (int tab = 0; tab < PROFILE_TAB_COUNT; ++tab) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(inner->GetPageText(tab).utf8_string(), captions[tab]);
        ASSERT_TRUE(ClickTab(inner, tab));
        ExpectFits();
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view),
                                std::string("border_view_") + names[tab]);
    }
}

// Bad text in every field of every page: its message, the border unchanged, the text selected;
// a tab change is refused while the field holds it.
TEST_F(BorderDialogViewTest, BadInputInEveryFieldGetsItsMessageAndLosesNothing) {
    ASSERT_NE(SelectBorder(0), nullptr);
    const struct {
        const char* text;
        const char* message;
    } inputs[] = {{"abc", "Illegal format"},
                  // A name that is no unit of the field's family is no format of it either.
                  {"5 parsec", "Illegal format"},
                  {"1e300", "Value out of range"}};
    int checked = 0;
    for (int tab = 0; tab < PROFILE_TAB_COUNT; ++tab) {
        ASSERT_TRUE(ClickTab(page->GetSheet(), tab));
        for (CLvxParamEdit* field : EditableFields(page->GetPage(tab))) {
            for (const auto& in : inputs) {
                SCOPED_TRACE(std::to_string(tab) + " " + std::to_string(field->GetId()) + " \"" +
                             in.text + "\"");
                const std::string profile = ProfileText();
                const std::string text = field->GetText();
                reporter.shown.clear();
                Type(field, in.text);
                Leave();
                EXPECT_EQ(Messages(), (std::vector<std::string>{in.message}));
                EXPECT_EQ(ProfileText(), profile) << "the border keeps its profile";
                EXPECT_EQ(field->GetText(), text);
                EXPECT_TRUE(WholeTextSelected(field->GetEdit()));
                ++checked;
            }
        }
        // Held in a field, bad text keeps the page in front.
        std::vector<CLvxParamEdit*> fields = EditableFields(page->GetPage(tab));
        if (fields.empty())
            continue;
        const std::string good = fields.front()->GetText();
        reporter.shown.clear();
        Type(fields.front(), "abc");
        const int other = tab == 0 ? 1 : 0;
        EXPECT_FALSE(ClickTab(page->GetSheet(), other)) << "tab " << tab;
        EXPECT_EQ(page->GetActiveTab(), tab);
        EXPECT_FALSE(Messages().empty());
        // Mended, the page lets go.
        fields.front()->GetEdit()->SelectAll();
        fields.front()->GetEdit()->WriteText(wxString::FromUTF8(good));
        reporter.shown.clear();
    }
    EXPECT_GT(checked, 0) << "the pages have fields to type into";
}

} // namespace
