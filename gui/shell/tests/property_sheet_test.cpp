// The embedded property sheet in a view: locked tabs, the keyboard between the sheet and the
// view around it, validation on leaving a page or a field, and the help topics of the pages.
#include "common/ui_switches.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_property_page.h"
#include "gui/shell/lvx_property_sheet.h"
#include "gui/shell/tests/shell_test_support.h"
#include "gui/shell/view_help.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/textctrl.h>

namespace {

using lvxtest::CRecordingView;
using lvxtest::CViewFrame;
using lvxtest::FocusReaches;

// A page whose exchange is recorded; `fail` refuses a store.
class CTestPage : public CLvxPropertyPage {
public:
    CTestPage(wxWindow* sheet, int templateId)
        : CLvxPropertyPage(sheet, templateId, PageTemplate()) {
        // The pages' own leave-field handlers call OnEditKillFocus.
        for (int id : {1401, 1402})
            FindWindow(id)->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
                // With the kill-focus switch on, this stores the page and then loads it again; the
                // switch test below counts both.
                OnEditKillFocus();
                // Without Skip the control's own focus handling would not run.
                e.Skip();
            });
    }
    // Static because the constructor calls it to build the argument of the base class, before the
    // page itself exists.
    static SDialogTemplate PageTemplate() {
        SDialogTemplate t;
        t.width = 150;
        t.height = 50;
        t.controls = {At(DlgEdit(1401), 5, 5, 60, 12), At(DlgEdit(1402), 5, 22, 60, 12)};
        return t;
    }
    // Counts refused stores too. A set `fail` affects stores alone, so loads keep succeeding.
    bool UpdateData(bool save) override {
        (save ? stores : loads)++;
        return !(save && fail);
    }
    int stores = 0;
    int loads = 0;
    bool fail = false;
};

// A view: an edit before the sheet, the sheet over a placeholder, a button after it.
struct CSheetView : CRecordingView {
    CSheetView(wxWindow* parent) : CRecordingView(parent, 101, Form()) {}
    static SDialogTemplate Form() {
        SDialogTemplate t;
        t.width = 220;
        t.height = 130;
        t.controls = {At(DlgEdit(1201), 5, 5, 60, 12), At(DlgText("", 1202), 5, 22, 200, 80),
                      At(DlgButton(1203, "Apply"), 5, 108, 50, 14)};
        return t;
    }
    // The order counts: the base update comes first because the placeholder is looked up
    // afterwards, and the pages are added before the sheet is embedded. The sheet then takes the
    // placeholder's rectangle and stretches with the view's width.
    void OnInitialUpdateSafe() override {
        CFormViewEx::OnInitialUpdateSafe();
        sheet = new CPropertySheetGood(this);
        for (int k = 0; k < 3; ++k) {
            pages[k] = new CTestPage(sheet, 104 + k);
            sheet->AddPage(pages[k], wxString::Format("Page %d", k + 1));
        }
        wxWindow* placeholder = FindWindow(1202);
        sheet->EmbedInParent(true, true, placeholder);
        sheet->SetSize(placeholder->GetRect());
        GetResizer().AddWindow(sheet, kAnchorStretchRight);
    }
    CPropertySheetGood* sheet = nullptr;
    CTestPage* pages[3] = {};
};

// The sheet and its pages are null until OnInitialUpdate has run, so the view must not be handed
// out earlier.
CSheetView* MakeSheetView(wxWindow* parent) {
    auto* view = new CSheetView(parent);
    view->OnInitialUpdate();
    return view;
}

// In wxWidgets a char hook event starts at the focused window and travels up through its parents,
// so the sheet and the view can act on it. As no real key is pressed, a change of focus comes from
// their handlers and not from native Tab handling.
void PressTab(wxWindow* focused, bool shift) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_TAB;
    key.m_shiftDown = shift;
    key.SetEventObject(focused);
    focused->GetEventHandler()->ProcessEvent(key);
}

// Two things can hold a page change back: a lock on the target page, or a failed store on the page
// being left. The test tries them separately and then shows that the change goes through once both
// are lifted.
TEST(PropertySheet, ALockedTabLeavesThePreviousPage) {
    CViewFrame<CSheetView> view(MakeSheetView);
    CPropertySheetGood* sheet = view->sheet;
    sheet->EnablePage(2, false);
    EXPECT_TRUE(sheet->IsPageLocked(2));
    // ChangeSelection switches without sending page change events, which makes page 1 the plain
    // starting point.
    sheet->ChangeSelection(1);
    EXPECT_EQ(sheet->SetSelection(2), 1) << "SetSelection gives the old page";
    lvxtest::Pump(std::chrono::milliseconds(50));
    EXPECT_EQ(sheet->GetSelection(), 1) << "the locked page is refused";
    EXPECT_EQ(sheet->GetPreviousPage(), 1);
    sheet->SetSelection(0);
    EXPECT_EQ(sheet->GetSelection(), 0) << "an unlocked page is taken";
    // A lower bound, since the refused move to page 2 may already have stored page 1 before the
    // accepted move to page 0.
    EXPECT_GE(view->pages[1]->stores, 1) << "the page left validated its fields";
    // A page whose fields fail keeps the focus on it.
    view->pages[0]->fail = true;
    sheet->SetSelection(1);
    EXPECT_EQ(sheet->GetSelection(), 0);
    view->pages[0]->fail = false;
    // `fail` was cleared before this, as page 0 would otherwise refuse to be left and hide the
    // effect of the unlocking.
    sheet->EnablePage(2, true);
    sheet->SetSelection(2);
    EXPECT_EQ(sheet->GetSelection(), 2);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view.Frame()), "property_sheet");
}

TEST(PropertySheet, TabAndShiftTabLeaveTheSheetToTheView) {
    CViewFrame<CSheetView> view(MakeSheetView);
    CPropertySheetGood* sheet = view->sheet;
    wxWindow* before = view->FindWindow(1201);
    wxWindow* after = view->FindWindow(1203);
    wxWindow* lastOfPage = view->pages[0]->FindWindow(1402);

    lastOfPage->SetFocus();
    ASSERT_TRUE(FocusReaches(lastOfPage));
    // The page has no control after 1402, so Tab must leave both page and sheet and land on the
    // view's button.
    PressTab(lastOfPage, false);
    EXPECT_TRUE(FocusReaches(after)) << "Tab on the page's last control";

    sheet->SetFocus();
    ASSERT_TRUE(FocusReaches(sheet));
    PressTab(sheet, true);
    EXPECT_TRUE(FocusReaches(before)) << "Shift+Tab on the tab control";
}

// The way in mirrors the way out: going forward the sheet's first stop is the tab row, going
// backward it is the last control of the page shown. Navigate asks wxWidgets for the ordinary tab
// order move from a control of the view.
TEST(PropertySheet, EnteringWithTabFocusesTheTabsAndWithShiftTabThePagesLastControl) {
    CViewFrame<CSheetView> view(MakeSheetView);
    CPropertySheetGood* sheet = view->sheet;
    wxWindow* before = view->FindWindow(1201);
    wxWindow* after = view->FindWindow(1203);

    before->SetFocus();
    ASSERT_TRUE(FocusReaches(before));
    before->Navigate(wxNavigationKeyEvent::IsForward);
    EXPECT_TRUE(FocusReaches(sheet)) << "Tab from the control before the sheet";

    after->SetFocus();
    ASSERT_TRUE(FocusReaches(after));
    after->Navigate(wxNavigationKeyEvent::IsBackward);
    EXPECT_TRUE(FocusReaches(view->pages[0]->FindWindow(1402)))
        << "Shift+Tab from the control after the sheet";
}

TEST(PropertySheet, LeavingAFieldStoresOnlyWhileTheKillFocusSwitchIsOn) {
    CViewFrame<CSheetView> view(MakeSheetView);
    CTestPage* page = view->pages[0];
    wxWindow* first = page->FindWindow(1401);
    wxWindow* second = page->FindWindow(1402);
    // The first argument tells whether the value is set: with false the call just reports the
    // current setting, which is kept for the end of the test.
    const int saved = KillFocusCheckEnabled(false, 0);

    KillFocusCheckEnabled(true, 0);
    first->SetFocus();
    ASSERT_TRUE(FocusReaches(first));
    second->SetFocus();
    ASSERT_TRUE(FocusReaches(second));
    EXPECT_EQ(page->stores, 0) << "switch off: leaving a field stores nothing";

    KillFocusCheckEnabled(true, 1);
    // Focus is on the second edit from the step before, so this move makes that edit lose it and
    // store once.
    first->SetFocus();
    ASSERT_TRUE(FocusReaches(first));
    EXPECT_EQ(page->stores, 1);
    EXPECT_GE(page->loads, 1) << "and shows the stored values again";
    // The setting outlives the test, so the saved value goes back for the tests that follow.
    KillFocusCheckEnabled(true, saved);
}

// A page's topic follows from its template id, while the sheet has a topic of its own that can be
// replaced. The opener records the names in place of showing help.
TEST(PropertySheet, HelpTopicsOfPagesAndSheet) {
    std::vector<std::string> opened;
    const FHelpTopicOpener old = SetHelpTopicOpener([&](const std::string& topic) {
        opened.push_back(topic);
        return true;
    });
    const std::pair<int, const char*> pages[] = {
        {104, "The-Light-and-Optical-Geometry-Item.html"},
        {108, "The-Light-and-Optical-Geometry-Item.html"},
        {109, "The-Borders-Item.html"},
        {114, "The-Borders-Item.html"},
        {170, "The-Borders-Item.html"},
        {252, "The-Main-Application.html"}, // the cubic-spline page
        {255, "The-Main-Application.html"}, // the fix-focus page
        {100, "The-Main-Application.html"},
    };
    CViewFrame<CSheetView> view(MakeSheetView);
    for (const auto& [id, topic] : pages) {
        opened.clear();
        // The page is built on the sheet but not added to it, so nothing except its id can decide
        // the topic. It is destroyed at the end of each turn.
        CTestPage page(view->sheet, id);
        page.OnHelp();
        EXPECT_EQ(opened, std::vector<std::string>{topic}) << id;
    }
    opened.clear();
    view->sheet->OnHelp();
    view->sheet->SetHelpTopic("The Borders Item.htm");
    view->sheet->OnHelp();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"The Main Application.htm", "The Borders Item.htm"}));
    // The recording opener refers to the local vector, so the former one must be back before that
    // vector is gone.
    SetHelpTopicOpener(old);
}

} // namespace
