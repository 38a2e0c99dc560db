// The main frame as a person uses it: the right pane's views switched by id, the blank view's
// colour, the project pane's tabs and their keys, print only beside a view that prints, the
// status pane's text, its keys and its hiding, wheel turns kept inside the frame.
#include "common/message_reporter.h"
#include "gui/core/solver_link.h"
#include "gui/shell/empty_view.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_tab.h"
#include "gui/shell/project_view.h"
#include "gui/shell/status_pane_split.h"
#include "gui/shell/status_view.h"
#include "gui/shell/tests/app_test_support.h"
#include "gui/shell/tests/shell_test_support.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace {

using lvxtest::AppHome;
using lvxtest::PumpUntil;

SDialogTemplate InputForm() {
    SDialogTemplate t;
    t.width = 200;
    t.height = 80;
    t.controls = {At(DlgText("Wavelength"), 5, 7, 60, 8), At(DlgEdit(1201), 70, 5, 60, 12)};
    return t;
}

// A right-pane view that prints (a table view).
class CPrintingView : public lvxtest::CRecordingView {
public:
    using CRecordingView::CRecordingView;
    bool CanPrint() const override { return true; }
};

// A frame made as the application makes it, with an input view as view 2 and a printing view
// as view 13; the other ids show placeholders.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        SViewFactories views;
        views.rightPane[2] = [](wxWindow* parent) {
            return new lvxtest::CRecordingView(parent, 102, InputForm());
        };
        views.rightPane[13] = [](wxWindow* parent) {
            return new CPrintingView(parent, 186, InputForm());
        };
        frame = new CMainFrame;
        ASSERT_TRUE(frame->Create(views));
        frame->SetSize(1100, 760);
        frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
        frame->InitialUpdateViews();
        lvxtest::Pump(std::chrono::milliseconds(150));
    }
    void TearDown() override {
        if (frame != nullptr)
            frame->Destroy();
        PumpUntil([] { return wxTopLevelWindows.empty(); }, std::chrono::seconds(2));
    }

    AW_CMultiViewSplitter* Split() const { return frame->GetMainSplitter(); }

    AppHome home;
    CMainFrame* frame = nullptr;
};

TEST_F(FrameTest, EveryViewIdShowsItsViewAndNothingElseChangesTheShownOne) {
    for (int id = 1; id <= CMainFrame::kRightPaneViewCount; ++id) {
        Split()->ShowView(id);
        wxWindow* view = Split()->GetView(id);
        ASSERT_NE(view, nullptr) << id;
        EXPECT_EQ(frame->GetRightPane(), view) << id;
        EXPECT_TRUE(view->IsShown()) << id;
        EXPECT_EQ(Split()->GetPane(0, 1), view) << id;
        for (int other = 1; other <= CMainFrame::kRightPaneViewCount; ++other) {
            if (other != id) {
                EXPECT_FALSE(Split()->GetView(other)->IsShown()) << other << " beside " << id;
            }
        }
        // Ids without a registered view stand in with a placeholder.
        if (id != 1 && id != 2 && id != 13) {
            EXPECT_NE(dynamic_cast<CPlaceholderView*>(view), nullptr) << id;
        }
    }
    Split()->ShowView(6);
    wxWindow* shown = frame->GetRightPane();
    const wxRect place = shown->GetRect();
    for (int never : {0, -1, 15, 99})
        Split()->ShowView(never);
    EXPECT_EQ(frame->GetRightPane(), shown);
    EXPECT_TRUE(shown->IsShown());
    Split()->ShowView(6); // the shown view again: in place
    EXPECT_EQ(frame->GetRightPane(), shown);
    EXPECT_TRUE(shown->IsShown());
    EXPECT_EQ(shown->GetRect(), place);
    EXPECT_EQ(Split()->GetView(99), nullptr);

    // A view that cannot be made leaves the shown one where it was.
    EXPECT_EQ(Split()->AddView(0, 1, [](wxWindow*) -> wxWindow* { return nullptr; }), -1);
    EXPECT_EQ(frame->GetRightPane(), shown);
    EXPECT_TRUE(shown->IsShown());
    EXPECT_EQ(shown->GetId(), CSplitterWndEx::IdFromRowCol(0, 1));
}

TEST_F(FrameTest, TheBlankViewPaintsTheMenuColourAndTakesThePictureToolsAway) {
    frame->SetCommandState(32779, 1);
    frame->SetCommandState(32785, 1);
    frame->SelectToolRotate();
    Split()->ShowView(3);
    Split()->ShowView(CMainFrame::kEmptyViewId);
    wxWindow* blank = frame->GetRightPane();
    lvxtest::Pump(std::chrono::milliseconds(100));
    const wxImage picture = lvxtest::CaptureWindow(blank);
    ASSERT_TRUE(picture.IsOk());
    const wxColour menu = wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
    for (const wxPoint& p :
         {wxPoint(1, 1), wxPoint(picture.GetWidth() / 2, picture.GetHeight() / 2),
          wxPoint(picture.GetWidth() - 2, picture.GetHeight() - 2)})
        EXPECT_EQ(lvxtest::PixelAt(picture, p.x, p.y), menu) << p.x << ", " << p.y;
    EXPECT_EQ(frame->GetCommandState(32779), 0);
    EXPECT_EQ(frame->GetCommandState(32785), 0);
    // The picture tools the blank view took away are disabled and none stays pressed, the
    // one it selected neither: unavailable tools show no check mark.
    wxAuiToolBar* tools = frame->GetToolBar(CMainFrame::kPictureBar);
    ASSERT_TRUE(PumpUntil([&] { return !tools->GetToolEnabled(WxIdOfResource(32782)); }));
    for (int tool : {32782, 32779, 32780, 32781, 32794}) {
        EXPECT_FALSE(tools->GetToolEnabled(WxIdOfResource(tool))) << tool;
        EXPECT_FALSE(tools->GetToolToggled(WxIdOfResource(tool))) << tool;
    }
}

TEST_F(FrameTest, APictureViewGetsItsToolsWhateverToolWasCheckedBefore) {
    const int available[] = {32782, 32779, 32780, 32781, 32794};
    // A picture has no grid: the grid toggle goes with the other toggles of a 2D graph.
    const int unavailable[] = {32815, 32816, 32860, 32861, 1306};
    const int tools[] = {32782, 32779, 32780, 32781};
    struct SBefore {
        std::function<void(CMainFrame&)> select;
        int checked;
    };
    const SBefore before[] = {{[](CMainFrame& f) { f.SelectToolNone(); }, 32782},
                              {[](CMainFrame& f) { f.SelectToolRotate(); }, 32779},
                              {[](CMainFrame& f) { f.SelectToolMove(); }, 32780},
                              {[](CMainFrame& f) { f.SelectToolZoom(); }, 32781}};
    wxAuiToolBar* bar = frame->GetToolBar(CMainFrame::kPictureBar);
    ASSERT_NE(bar, nullptr);
    for (const SBefore& b : before) {
        SCOPED_TRACE(b.checked);
        // Every state the other way round: what a graph view leaves behind, and worse.
        for (int id : available)
            frame->SetCommandState(id, 0);
        for (int id : unavailable)
            frame->SetCommandState(id, 1);
        b.select(*frame);
        ASSERT_TRUE(bar->GetToolToggled(WxIdOfResource(b.checked)));

        EnablePictureToolCommands(frame);
        for (int id : available)
            EXPECT_EQ(frame->GetCommandState(id), 1) << id;
        for (int id : unavailable)
            EXPECT_EQ(frame->GetCommandState(id), 0) << id;
        for (int id : tools)
            EXPECT_EQ(bar->GetToolToggled(WxIdOfResource(id)), id == 32782) << id;
    }
    // As a person sees it: the buttons follow the map at the next idle time.
    lvxtest::Pump(std::chrono::milliseconds(150));
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(bar), "picture_toolbar_tools_on");
    EnablePictureToolCommands(nullptr); // no frame: nothing to do, and no crash
}

TEST_F(FrameTest, TheIdleTextComesBackToTheFirstPaneOfTheStatusBar) {
    wxStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    // What a view put there, and a tool button's prompt: the idle text replaces either.
    for (const char* told : {"Bad step: Unknown error", "Zoom extents"}) {
        frame->SetStatusText(told, 0);
        ASSERT_EQ(bar->GetStatusText(0).utf8_string(), told);
        ShowIdleStatusText(frame);
        EXPECT_EQ(bar->GetStatusText(0).utf8_string(), "Ready");
    }
    ShowIdleStatusText(nullptr); // no frame: nothing to do, and no crash
    EXPECT_EQ(bar->GetStatusText(0).utf8_string(), "Ready");
}

// A key as the keyboard gives it to the focused window.
void PressKey(wxWindow* focused, int key, bool shift = false, bool control = false) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.m_shiftDown = shift;
    event.m_controlDown = control;
    event.SetEventObject(focused);
    focused->GetEventHandler()->ProcessEvent(event);
}

TEST_F(FrameTest, TabsSitAtTheBottomAndTheKeysGoRoundThem) {
    CProjectView* project = frame->GetProjectView();
    ASSERT_EQ(project->GetItemCount(), 3);
    const wxWindow* tree = project->GetTabWindow(project->GetCurSel());
    EXPECT_GE(project->GetItemRect(0).GetTop(), tree->GetRect().GetBottom())
        << "the tabs lie below the tree";

    project->SelectTab(CProjectView::kResultsTab);
    wxWindow* results = project->GetTabWindow(CProjectView::kResultsTab);
    ASSERT_TRUE(lvxtest::FocusReaches(results));
    PressKey(results, WXK_TAB);
    EXPECT_EQ(project->GetCurSel(), CProjectView::kGeneralTab);
    wxWindow* general = project->GetTabWindow(CProjectView::kGeneralTab);
    EXPECT_TRUE(general->IsShown());
    EXPECT_FALSE(results->IsShown());
    ASSERT_TRUE(lvxtest::FocusReaches(general));
    PressKey(general, WXK_TAB, true);
    EXPECT_EQ(project->GetCurSel(), CProjectView::kResultsTab);
    PressKey(results, WXK_PAGEDOWN, false, true);
    EXPECT_EQ(project->GetCurSel(), CProjectView::kGeneralTab);
    PressKey(general, WXK_PAGEUP, false, true);
    EXPECT_EQ(project->GetCurSel(), CProjectView::kResultsTab);
    // The layer-tree commands are there on the Layers tab only.
    project->SelectTab(CProjectView::kLayersTab);
    EXPECT_EQ(frame->GetCommandState(32785), 1);
    project->SelectTab(CProjectView::kGeneralTab);
    EXPECT_EQ(frame->GetCommandState(32785), 0);

    // Tabs share the pane's width: a pane 320 pixels wide has tabs of 100.
    const int edge = project->GetSize().x - project->GetClientSize().x;
    Split()->SetColumnInfo(0, 320 + edge, 0);
    Split()->RecalcLayout();
    ASSERT_TRUE(PumpUntil([&] { return project->GetClientSize().x == 320; }));
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ(project->GetItemRect(tab).width, 100) << tab;
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(project), "project_pane");
}

TEST_F(FrameTest, EnterInATreeMakesTheRightPaneActiveAndSelectionShowsItsView) {
    CProjectView* project = frame->GetProjectView();
    Split()->ShowView(2);
    CProjectTab* tree = project->GetTab(project->GetCurSel());
    tree->SetFocus();
    ASSERT_TRUE(lvxtest::FocusReaches(tree));
    frame->SetActiveView(project);
    wxKeyEvent enter(wxEVT_KEY_DOWN);
    enter.m_keyCode = WXK_RETURN;
    enter.SetEventObject(tree);
    tree->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(frame->GetActiveView(), frame->GetRightPane());
    // The base tree's item shows the blank view, a moment after it is selected.
    const wxTreeItemId root = tree->GetFirstTopItem();
    ASSERT_TRUE(root.IsOk());
    tree->Unselect();
    tree->SelectItem(root);
    EXPECT_TRUE(PumpUntil([&] { return frame->GetRightPane() == Split()->GetView(1); }));
}

TEST_F(FrameTest, PrintIsThereOnlyBesideAViewThatPrints) {
    CProjectView* project = frame->GetProjectView();
    auto printEnabled = [&](int command) {
        wxUpdateUIEvent update(WxIdOfResource(command));
        update.SetEventObject(project);
        project->GetEventHandler()->ProcessEvent(update);
        return update.GetEnabled();
    };
    Split()->ShowView(2); // an input view
    EXPECT_FALSE(printEnabled(57607));
    EXPECT_FALSE(printEnabled(57609));
    Split()->ShowView(13); // a table view
    EXPECT_TRUE(printEnabled(57607));
    EXPECT_TRUE(printEnabled(57609));
    EXPECT_TRUE(printEnabled(32911));
    Split()->ShowView(1);
    EXPECT_FALSE(printEnabled(57607));
}

TEST_F(FrameTest, TheStatusViewShowsItsTextAndRefusesTyping) {
    CStatusView* status = frame->GetStatusView();
    int beeps = 0;
    const auto previous = CStatusView::SetBeep([&] { ++beeps; });
    const struct {
        std::function<void()> edit;
        const char* shown;
    } steps[] = {
        {[&] { status->AppendText("abc"); }, "abc\n"},
        {[&] { status->AppendText("Calculation started\nStep 1 of 3"); },
         "abc\nCalculation started\nStep 1 of 3\n"},
        {[&] { status->ReplaceLastLine("Step 2 of 3"); },
         "abc\nCalculation started\nStep 2 of 3\n"},
        {[&] { status->SetText("Checked"); }, "Checked\n"},
    };
    for (const auto& step : steps) {
        step.edit();
        EXPECT_EQ(status->GetTextUtf8(), step.shown);
        EXPECT_EQ(std::string(status->GetEdit()->GetValue().utf8_str()), step.shown);
    }
    // Typing: a beep, and the text as it was.
    status->SetFocus();
    ASSERT_TRUE(lvxtest::FocusReaches(status->GetEdit()));
    wxKeyEvent typed(wxEVT_CHAR);
    typed.m_keyCode = 'x';
    typed.m_uniChar = 'x';
    typed.SetEventObject(status->GetEdit());
    status->GetEdit()->GetEventHandler()->ProcessEvent(typed);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(std::string(status->GetEdit()->GetValue().utf8_str()), "Checked\n");
    EXPECT_FALSE(status->GetEdit()->IsEditable());

    // A notice shows a hidden pane again, with its text and, when asked, a beep.
    frame->GetStatusSplitter()->ShowStatusPane(false);
    ASSERT_FALSE(status->IsShown());
    static_cast<IStatusPane*>(status)->ShowNotice("Calculation finished", true);
    EXPECT_TRUE(frame->GetStatusSplitter()->IsStatusPaneShown());
    EXPECT_TRUE(status->IsShown());
    EXPECT_EQ(status->GetTextUtf8(), "Calculation finished\n");
    EXPECT_EQ(beeps, 2);
    CStatusView::SetBeep(previous);
}

TEST_F(FrameTest, HidingTheActiveStatusPaneGivesTheViewBeforeItBack) {
    Split()->ShowView(2);
    wxWindow* input = frame->GetRightPane();
    frame->SetActiveView(input);
    CStatusView* status = frame->GetStatusView();
    // A click into the status pane makes it the active view.
    status->GetEdit()->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return frame->GetActiveView() == status; }));
    EXPECT_EQ(status->GetViewActiveBefore(), input);

    const int height = frame->GetStatusSplitter()->GetClientSize().y;
    frame->GetStatusSplitter()->ShowStatusPane(false);
    EXPECT_EQ(frame->GetActiveView(), input);
    EXPECT_FALSE(status->IsShown());
    EXPECT_FALSE(frame->GetStatusSplitter()->IsStatusPaneShown());
    int upper = 0, minimum = 0;
    frame->GetStatusSplitter()->GetRowInfo(0, upper, minimum);
    EXPECT_EQ(upper, height) << "the upper pane takes the whole height";
    frame->GetStatusSplitter()->ShowStatusPane(true);
    EXPECT_EQ(status->GetSize().y, 100) << "the pane comes back at its height";
}

TEST_F(FrameTest, TheStatusPaneKeepsItsHeightAndABarDragMovesIt) {
    CStatusPaneSplit* split = frame->GetStatusSplitter();
    CStatusView* status = frame->GetStatusView();
    EXPECT_EQ(status->GetSize().y, 100);
    frame->SetSize(1000, 900);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetSize() == wxSize(1000, 900); }));
    lvxtest::Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(status->GetSize().y, 100);
    // The bar dragged 30 pixels up.
    int upper = 0, minimum = 0;
    split->GetRowInfo(0, upper, minimum);
    split->TrackRowSize(upper - 30, 0);
    split->RecalcLayout();
    EXPECT_EQ(status->GetSize().y, 130);
    EXPECT_EQ(split->GetRowIdealHeight(1), 130);
}

TEST_F(FrameTest, WheelTurnsGoOnlyToWindowsOfTheFrame) {
    wxWindow* inside = frame->GetProjectView()->GetTabWindow(0);
    EXPECT_EQ(frame->RouteWheel(inside), inside);
    EXPECT_EQ(frame->RouteWheel(frame->GetStatusView()->GetEdit()),
              frame->GetStatusView()->GetEdit());
    auto* other = new wxFrame(nullptr, wxID_ANY, "another program");
    EXPECT_EQ(frame->RouteWheel(other), nullptr);
    EXPECT_EQ(frame->RouteWheel(nullptr), nullptr);
    other->Destroy();
}

TEST_F(FrameTest, AWindowIsBusyWhileItsFrameSolvesOrChecks) {
    // The link's liveness look would end a task without a Solver after two seconds: its
    // message is recorded, and the busy spans below are shorter.
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scoped(&reporter);
    Split()->ShowView(2);
    wxWindow* edit = Split()->GetView(2)->FindWindow(1201);
    ASSERT_NE(edit, nullptr);
    auto* owned = new wxDialog(frame, wxID_ANY, "owned by the frame");
    auto* inOwned = new wxButton(owned, wxID_ANY, "OK");
    auto* elsewhere = new wxFrame(nullptr, wxID_ANY, "another window");
    auto* inElsewhere = new wxButton(elsewhere, wxID_ANY, "OK");
    const std::vector<const wxWindow*> inside = {frame, frame->GetProjectView(), edit, owned,
                                                 inOwned};
    const auto busyOf = [&](const std::vector<const wxWindow*>& windows) {
        std::vector<bool> busy;
        for (const wxWindow* w : windows)
            busy.push_back(IsFrameBusy(w));
        return busy;
    };
    const std::vector<bool> none(inside.size(), false), all(inside.size(), true);
    EXPECT_EQ(busyOf(inside), none);

    // As a task makes it, through the link's two states.
    CSolverLink* link = frame->GetSolverLink();
    link->SetChecking(true);
    EXPECT_EQ(busyOf(inside), all);
    EXPECT_FALSE(IsFrameBusy(elsewhere));
    EXPECT_FALSE(IsFrameBusy(inElsewhere));
    EXPECT_FALSE(IsFrameBusy(nullptr));
    link->SetChecking(false);
    EXPECT_EQ(busyOf(inside), none);
    link->SetSolving(true, 0);
    EXPECT_EQ(busyOf(inside), all);
    EXPECT_FALSE(IsFrameBusy(inElsewhere));
    link->SetSolving(false, 0);
    EXPECT_EQ(busyOf(inside), none);
    EXPECT_TRUE(reporter.shown.empty());
    owned->Destroy();
    elsewhere->Destroy();
}

TEST_F(FrameTest, Screenshot) {
    Split()->ShowView(2);
    frame->GetStatusView()->AppendText("Calculation started\nTask name: Lumavex Problem 17");
    lvxtest::Pump(std::chrono::milliseconds(300));
    EXPECT_FALSE(lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "main_frame").empty());
    // The whole window with its menu bar and status bar, as it is on the screen.
    const wxRect outer = frame->GetScreenRect();
    wxBitmap bitmap(outer.GetSize());
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, outer.width, outer.height, &screen, outer.x, outer.y);
    }
    EXPECT_FALSE(lvxtest::SaveScreenshot(bitmap.ConvertToImage(), "main_frame_window").empty());
}

} // namespace
