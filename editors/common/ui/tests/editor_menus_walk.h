// The menus walk of an editor's main window (common/ui/tests/menu_walk.h) without a document
// and with one open: what the window shows is its title, its documents, the active document's
// table, modified flag and file, the bar between its panes, the clipboard, its bars and
// whatever the program adds (its picture's state). The help opens as the program opens it (no
// help is installed in a test: a message says so), and every message is counted. Before each
// item the program's `prepare` sets up what a person does before choosing it (a row selected,
// the picture zoomed, a row on the clipboard); after it a Split in progress ends and the
// documents it made close.
#pragma once

#include "common/helper_programs.h"
#include "common/message_reporter.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/tests/menu_walk.h"
#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"
#include "editors/common/framework_commands.h"
#include "editors/common/ui/editor_child_frame.h"
#include "editors/common/ui/editor_main_frame.h"
#include "editors/common/ui/list_ctrl_ex.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/listctrl.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

namespace lvxtest {

template <class TRunning>
std::string DescribeEditorFrame(TRunning& run, const std::function<std::string()>& extra) {
    std::ostringstream text;
    CEditorMainFrame* frame = run.Frame();
    text << "title " << FromWx(frame->GetTitle()) << " documents " << run.DocumentCount() << "\n";
    if (wxDocument* document = frame->GetActiveEditorDocument()) {
        text << "active " << FromWx(document->GetFilename()) << " modified "
             << document->IsModified() << "\n";
        // A Save of an unmodified document writes its file again.
        std::error_code error;
        const auto written =
            std::filesystem::last_write_time(FromWx(document->GetFilename()), error);
        text << "written " << written.time_since_epoch().count() << "\n";
    }
    if (CEditorChildFrame* child = frame->GetActiveEditorChild())
        text << "splitting " << child->IsSplitting() << " sash "
             << child->GetSplitter()->GetSashPosition() << "\n";
    text << "clipboard " << GetClipboardText().value_or("(none)") << "\n";
    if (CListCtrlEx* list = run.List()) {
        text << "rows " << list->GetItemCount() << " selected "
             << list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) << "\n";
        for (const auto& row : run.Rows())
            for (const std::string& cell : row)
                text << cell << " ";
        text << "\n";
    }
    for (int bar = 0;; ++bar) {
        wxAuiToolBar* tools = frame->GetToolBar(bar);
        if (tools == nullptr)
            break;
        text << "bar " << bar << " " << frame->GetPaneManager().GetPane(tools).IsShown() << "\n";
    }
    text << "status bar " << (frame->GetStatusBar() != nullptr && frame->GetStatusBar()->IsShown())
         << "\n";
    if (extra)
        text << extra();
    return text.str();
}

// Walks the menu bar a person sees (the active document window's, else the main window's);
// the items chosen are printed for the test's log. Failures and the help's message are
// checked here. `skipCommands`: commands of the program's table not to choose.
template <class TRunning>
void ExpectEveryEnabledItemDoesSomething(TRunning& run, const std::function<std::string()>& extra,
                                         const std::function<void(int command)>& prepare,
                                         const std::set<int>& skipCommands,
                                         const CToolkitIdTable& ids) {
    run.Frame()->SetHelpOpener([](const std::string& topic) { ShowHelpTopic(topic.c_str()); });
    SMenuWalk walk;
    // A document's window brings its own menus; their commands reach it first.
    walk.frame = run.Frame();
    if (CEditorChildFrame* child = run.Frame()->GetActiveEditorChild()) {
        walk.frame = child;
        walk.bar = child->GetMenuBar();
    }
    walk.state = [&run, &extra] { return DescribeEditorFrame(run, extra); };
    walk.messages = [&run] { return run.messages.shown.size(); };
    // After each item: a Split in progress ends as Escape ends it, and documents an item made
    // (New) close again, so that the next item meets the document the walk began with.
    std::vector<wxDocument*> documents;
    for (wxDocument* document : run.Manager()->GetDocumentsVector())
        documents.push_back(document);
    CEditorChildFrame* const first = run.Frame()->GetActiveEditorChild();
    walk.restore = [&run, documents, first] {
        if (CEditorChildFrame* child = run.Frame()->GetActiveEditorChild())
            if (child->IsSplitting()) {
                wxKeyEvent escape(wxEVT_KEY_DOWN);
                escape.m_keyCode = WXK_ESCAPE;
                escape.SetEventObject(child->GetSplitter());
                child->GetSplitter()->HandleWindowEvent(escape);
            }
        for (wxDocument* document : run.Manager()->GetDocumentsVector())
            if (std::find(documents.begin(), documents.end(), document) == documents.end()) {
                document->Modify(false);
                run.Manager()->CloseDocument(document, true);
            }
        Pump(std::chrono::milliseconds(30));
        if (first != nullptr && run.Frame()->GetActiveChild() != first)
            first->Activate();
    };
    walk.prepare = [&prepare, &ids](int id) {
        if (prepare)
            prepare(ids.ToCommand(id));
    };
    walk.skip.insert(ids.ToToolkit(kCmdAppExit));
    for (int command : skipCommands)
        walk.skip.insert(ids.ToToolkit(command));
    run.ForgetMessages();
    const SMenuWalkResult result = WalkMenus(walk);
    EXPECT_EQ(result.failures, std::vector<std::string>{});
    EXPECT_GT(result.chosen.size(), 3u);
    std::string chosen;
    for (const std::string& line : result.chosen)
        chosen += line + "\n";
    std::cout << chosen;
    bool helpSaysSo = false;
    for (const SMessageBox& box : run.messages.shown)
        helpSaysSo =
            helpSaysSo || (box.text.find("The help is not installed") != std::string::npos &&
                           box.text.find("README") != std::string::npos);
    EXPECT_TRUE(helpSaysSo) << "Help Topics tells that the help is not installed";
}

} // namespace lvxtest
