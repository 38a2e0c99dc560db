// Test support of the right-pane views: the main frame made as the program makes it, over the
// program's project document, with the views under test where the frame shows them.
//
// ViewsTest is beside TabsTest (project_tabs_test_support.h): the frame at 1280 x 1024 (the
// whole screen of the tests' display) with the General and Layers tabs, over a CProjectDoc with
// a new project that is the active project document (SetActiveProjectDoc) and the frame's; the
// views of a derived fixture in SViewFactories::rightPane, placeholders for the other ids; the
// form views' initial update as after a new project. As in the program, the status pane is the
// frame's status view and the fields validate as they are left (the kill-focus switch);
// messages go to `reporter`. Each of these is put back at the end.
//
//   class OpticsViewTest : public lvxtest::ViewsTest {
//   protected:
//       void RegisterViews(SViewFactories& views) override {
//           views.rightPane[3] = [](wxWindow* parent) { return new CLvxOpticsDialogView(parent); };
//       }
//   };
//   TEST_F(OpticsViewTest, ...) {
//       auto* view = ShowGeneralItem<CLvxOpticsDialogView>(2); // "Beam and mounting geometry"
//       lvxtest::ExpectNotCutOff(view);
//       SetChecking(true);   // busy as a task makes it; the right pane is shown again
//       ...
//       SetChecking(false);  // the task's end: the first refresh after it
//   }
#pragma once

#include "common/message_reporter.h"
#include "common/status_pane.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui_switches.h"
#include "common/user_prompt.h"
#include "gui/core/project_doc.h"
#include "gui/core/solver_link.h"
#include "gui/editor/general_tab.h"
#include "gui/editor/layers_tab.h"
#include "gui/input/lvx_in_params.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_view.h"
#include "gui/shell/status_view.h"
#include "gui/shell/tests/app_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace lvxtest {

// A folder prompt that counts its questions and gives up: the Solver link asks it for the
// Solver's folder when it is about to send a task and finds no Solver, so a Start or Check
// that a view stopped asks nothing. The prompt before it is put back at the end.
class CCountingPrompt : public IUserPrompt {
public:
    CCountingPrompt() : m_before(GetUserPrompt()) { SetUserPrompt(this); }
    ~CCountingPrompt() override { SetUserPrompt(m_before); }
    EFolderChoice ChooseFolder(const std::string&, const std::string&,
                               const std::function<bool(const std::string&)>&,
                               std::string&) override {
        ++asked;
        return EFolderChoice::Cancelled;
    }
    int asked = 0;

private:
    IUserPrompt* m_before;
};

class ViewsTest : public ::testing::Test {
protected:
    // The size of the frame: the whole screen of the tests' display.
    static constexpr int kFrameWidth = 1280;
    static constexpr int kFrameHeight = 1024;

    // The views under test, by view id (2 to 14), as the program registers its subsystems'.
    virtual void RegisterViews(SViewFactories& views) = 0;

    void SetUp() override {
        m_killFocusBefore = KillFocusCheckEnabled(false, 0);
        m_statusBefore = GetStatusPane();
        document = std::make_unique<CProjectDoc>();
        SetActiveProjectDoc(document.get());

        SViewFactories views;
        views.generalTab = [](CProjectView* parent, int id, long style) {
            return new CGeneralTab(parent, id, style);
        };
        // The Layers tab shows the tree of the active project, as the program's does.
        views.layersTab = [](CProjectView* parent, int id, long style) {
            return new CLayersTab(parent, id, style, []() -> SLBTreeContext* {
                CProjectDoc* active = GetActiveProjectDoc();
                return active != nullptr ? &active->GetTreeContext() : nullptr;
            });
        };
        RegisterViews(views);
        frame = new CMainFrame;
        ASSERT_TRUE(frame->Create(views));
        SetStatusPane(frame->GetStatusView());
        document->SetMainFrame(frame);
        ASSERT_TRUE(document->OnNewDocument());
        KillFocusCheckEnabled(true, 1);
        frame->SetPosition(wxPoint(0, 0));
        frame->SetSize(kFrameWidth, kFrameHeight);
        frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
        frame->InitialUpdateViews();
        Pump(std::chrono::milliseconds(150));
    }
    void TearDown() override {
        SetStatusPane(m_statusBefore);
        if (frame != nullptr) {
            document->SetMainFrame(nullptr);
            // The frame goes while the project is still active: the Layers tab lets go of
            // the project's tree as it goes.
            frame->Destroy();
            PumpUntil([] { return wxTopLevelWindows.empty(); }, std::chrono::seconds(2));
            frame = nullptr;
        }
        document->OnCloseDocument();
        SetActiveProjectDoc(nullptr);
        document.reset();
        KillFocusCheckEnabled(true, m_killFocusBefore);
    }

    CProjectView* Project() const { return frame->GetProjectView(); }
    CGeneralTab* General() const {
        return dynamic_cast<CGeneralTab*>(Project()->GetTab(CProjectView::kGeneralTab));
    }
    CLayersTab* Layers() const {
        return dynamic_cast<CLayersTab*>(Project()->GetTab(CProjectView::kLayersTab));
    }
    AW_CMultiViewSplitter* Split() const { return frame->GetMainSplitter(); }
    CLvxInParams& Params() const { return document->GetInParams(); }

    // The view made for an id, when it is a View (null: another kind, or none).
    template <class View = wxWindow> View* GetView(int viewId) const {
        return dynamic_cast<View*>(Split()->GetView(viewId));
    }
    // The view id the right pane shows.
    int ShownView() const { return Split()->GetViewId(frame->GetRightPane()); }

    // Selects item `item` (0 to 3, CGeneralTab::kItems) of the General tab as a click does and
    // waits until the right pane shows its view; that view, when it is a View.
    template <class View = wxWindow> View* ShowGeneralItem(int item) {
        Project()->SelectTab(CProjectView::kGeneralTab);
        PumpUntil([&] { return !General()->IsSelectionPending(); });
        const std::string text = CGeneralTab::kItems[item].text;
        const int viewId = CGeneralTab::kItems[item].viewId;
        wxTreeItemIdValue cookie;
        wxTreeItemId found;
        for (wxTreeItemId c = General()->GetFirstChild(General()->GetTopLevel(), cookie); c.IsOk();
             c = General()->GetNextChild(General()->GetTopLevel(), cookie))
            if (General()->GetItemText(c).utf8_string() == text)
                found = c;
        EXPECT_TRUE(found.IsOk()) << "no item \"" << text << "\" in the General tab";
        if (!found.IsOk())
            return nullptr;
        if (General()->GetSelection() == found)
            General()->Unselect();
        General()->SelectItem(found);
        PumpUntil([&] { return !General()->IsSelectionPending() && ShownView() == viewId; });
        Pump(std::chrono::milliseconds(60));
        EXPECT_EQ(ShownView(), viewId) << "the item \"" << text << "\" shows its view";
        return GetView<View>(viewId);
    }
    // Shows a view by its id in the right pane, as the tree items of the Layers tab do.
    template <class View = wxWindow> View* ShowView(int viewId) {
        Split()->ShowView(viewId);
        PumpUntil([&] { return ShownView() == viewId; });
        Pump(std::chrono::milliseconds(60));
        return GetView<View>(viewId);
    }

    // A task of the frame as the Solver link makes it: checking (false: its end). Each change
    // shows the right pane's fields again. The link looks every two seconds whether the Solver
    // it submitted to is alive, and without one ends the task with a message: keep a busy span
    // shorter, or expect that message in `reporter`.
    void SetChecking(bool on) { frame->GetSolverLink()->SetChecking(on); }
    // The text of the frame's status view.
    std::string StatusText() const { return frame->GetStatusView()->GetTextUtf8(); }

    AppHome home;
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scopedReporter{&reporter};
    std::unique_ptr<CProjectDoc> document;
    CMainFrame* frame = nullptr;

private:
    int m_killFocusBefore = 0;
    IStatusPane* m_statusBefore = nullptr;
};

} // namespace lvxtest
