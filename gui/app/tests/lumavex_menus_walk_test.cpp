// Lumavex's menus walked as a new user walks them: with the program's own views, on each tab
// of the project pane, every enabled item of the menu bar opens a window, changes what the
// window shows or shows a message; Help Topics and the About box's help link, with no help
// installed, say so and name the README.
#include "common/ui/about_dialog.h"
#include "common/ui/static_link.h"
#include "common/ui/tests/menu_walk.h"
#include "gui/app/lumavex_views.h"
#include "gui/core/project_doc.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_tab.h"
#include "gui/shell/project_view.h"
#include "gui/shell/status_pane_split.h"
#include "gui/shell/status_view.h"
#include "gui/shell/tests/app_test_support.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace {

using lvxtest::AppHome;
using lvxtest::CloseApp;
using lvxtest::StartApp;

// What the main window shows besides its menus' check marks.
std::string DescribeFrame(CMainFrame* frame) {
    std::ostringstream text;
    text << "title " << frame->GetTitle().utf8_str() << "\n";
    if (CProjectDoc* document = GetActiveProjectDoc())
        text << "modified " << document->IsModified() << " path " << document->GetPathName()
             << "\n";
    CProjectView* project = frame->GetProjectView();
    text << "tab " << (project != nullptr ? project->GetCurSel() : -1) << "\n";
    int shown = -1;
    frame->GetMainSplitter()->GetCurrentView(0, 1, &shown);
    text << "right view " << shown << " active " << frame->GetActiveView() << "\n";
    if (project != nullptr)
        if (auto* tree = dynamic_cast<wxTreeCtrl*>(project->GetTab(project->GetCurSel()))) {
            text << "tree items " << tree->GetCount();
            const wxTreeItemId selected = tree->GetSelection();
            if (selected.IsOk())
                text << " selected " << tree->GetItemText(selected).utf8_str();
            text << "\n";
        }
    for (int bar = 0; bar < CMainFrame::kToolBarCount; ++bar) {
        wxAuiToolBar* tools = frame->GetToolBar(bar);
        if (tools == nullptr)
            continue;
        text << "bar " << bar << " shown " << frame->GetPaneManager().GetPane(tools).IsShown();
        for (size_t i = 0; i < tools->GetToolCount(); ++i)
            if (wxAuiToolBarItem* tool = tools->FindToolByIndex(static_cast<int>(i)))
                text << (tools->GetToolToggled(tool->GetId()) ? " +" : " -");
        text << "\n";
    }
    text << "status bar " << (frame->GetStatusBar() != nullptr && frame->GetStatusBar()->IsShown())
         << " status pane " << frame->GetStatusSplitter()->IsStatusPaneShown() << "\n";
    text << "status text " << frame->GetStatusView()->GetTextUtf8() << "\n";
    return text.str();
}

TEST(LumavexMenus, EveryEnabledItemOnEveryTabDoesSomethingAPersonSees) {
    AppHome home;
    InstallLumavexHooks(); // as the program's start does
    CProjectApp app(MakeLumavexSetup());
    ASSERT_TRUE(StartApp(app));
    CMainFrame* frame = app.GetMainFrame();
    CProjectView* project = frame->GetProjectView();
    ASSERT_NE(project, nullptr);

    lvxtest::SMenuWalk walk;
    walk.frame = frame;
    walk.state = [frame] { return DescribeFrame(frame); };
    walk.skip = {WxIdOfResource(kResAppExit)};
    // New is chosen over a project taken from a file, as a person would have it: a new project
    // over the unchanged new one would look the same.
    const std::string opened = home.Documents() + "/opened.grt";
    walk.prepare = [&opened](int id) {
        if (id == WxIdOfResource(kResFileNew))
            if (CProjectDoc* document = GetActiveProjectDoc())
                document->SetPathName(opened);
    };
    bool helpSaysSo = false;
    for (int tab :
         {CProjectView::kGeneralTab, CProjectView::kLayersTab, CProjectView::kResultsTab}) {
        SCOPED_TRACE(tab);
        project->SelectTab(tab);
        frame->SetActiveView(project);
        lvxtest::Pump(std::chrono::milliseconds(150));
        const lvxtest::SMenuWalkResult result = lvxtest::WalkMenus(walk);
        EXPECT_EQ(result.failures, std::vector<std::string>{});
        EXPECT_GT(result.chosen.size(), 10u);
        for (const auto& [path, dialog] : result.modals)
            if (path == "Help > Help topics")
                helpSaysSo = helpSaysSo || (dialog.find("not installed") != std::string::npos &&
                                            dialog.find("README") != std::string::npos);
        std::string chosen;
        for (const std::string& line : result.chosen)
            chosen += line + "\n";
        std::cout << "tab " << tab << ":\n" << chosen;
        // Whatever the items changed, the next tab starts from a frame a person would have.
        if (CProjectDoc* document = GetActiveProjectDoc())
            document->SetModifiedFlag(false);
    }
    EXPECT_TRUE(helpSaysSo) << "Help Topics tells that the help is not installed";
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "lumavex_after_menus_walk");
    EXPECT_EQ(CloseApp(app), 0);
}

TEST(LumavexMenus, TheAboutBoxsHelpLinkSaysTheHelpIsNotInstalled) {
    AppHome home;
    CProjectApp app(MakeLumavexSetup());
    ASSERT_TRUE(StartApp(app));
    std::string told;
    lvxtest::OnNextModal([&](wxDialog* about) {
        auto* link = lvxtest::FindChild<CStaticLink>(about, 1266);
        ASSERT_NE(link, nullptr);
        lvxtest::OnNextModal([&](wxDialog* box) {
            // The box wraps its text: read as one line.
            for (wxStaticText* text : lvxtest::ChildrenOf<wxStaticText>(box))
                told += std::string(text->GetLabel().utf8_str()) + " ";
            std::replace(told.begin(), told.end(), '\n', ' ');
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(box), "lumavex_help_not_installed");
            box->EndModal(wxID_OK);
        });
        link->OpenNow();
        about->EndModal(wxID_OK);
    });
    app.OnAppAbout();
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_NE(told.find("The help is not installed"), std::string::npos) << told;
    EXPECT_NE(told.find("README"), std::string::npos) << told;
    EXPECT_NE(told.find("Lumavex Help/The-Main-Application.html"), std::string::npos) << told;
    EXPECT_EQ(CloseApp(app), 0);
}

} // namespace
