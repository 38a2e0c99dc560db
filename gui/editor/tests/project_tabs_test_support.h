// Test support of the project pane's tree tabs: the main frame made with the General and
// Layers tabs over a project document, and the person's mouse on a tree (clicks, drags held
// over a third of an item's row).
#pragma once

#include "common/ui/tests/gui_test_support.h"
#include "gui/editor/general_tab.h"
#include "gui/editor/layers_tab.h"
#include "gui/input/tests/lb_tree_test_support.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_view.h"
#include "gui/shell/tests/app_test_support.h"

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>

namespace lvxtest {

// The texts of a tree's items below its hidden top level (a project tab, the scanning plan's
// tree), one line each, two blanks of indent per level.
template <class Tree> std::string DumpTree(Tree* tree) {
    std::string out;
    std::function<void(const wxTreeItemId&, int)> walk = [&](const wxTreeItemId& at, int depth) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(at, cookie); c.IsOk();
             c = tree->GetNextChild(at, cookie)) {
            out += std::string(static_cast<size_t>(2 * depth), ' ') +
                   tree->GetItemText(c).utf8_string() + "\n";
            walk(c, depth + 1);
        }
    };
    walk(tree->GetTopLevel(), 0);
    return out;
}

// The main frame with the two tabs over a project document that owns its tree as the
// program's does (TreeProject: its message boxes recorded; the tab becomes its tree's
// control), views 2 to 14 placeholders, shown at the top left of the screen.
class TabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SViewFactories views;
        views.generalTab = [](CProjectView* parent, int id, long style) {
            return new CGeneralTab(parent, id, style);
        };
        views.layersTab = [this](CProjectView* parent, int id, long style) {
            return new CLayersTab(parent, id, style, [this] { return &project.context; });
        };
        frame = new CMainFrame;
        ASSERT_TRUE(frame->Create(views));
        frame->SetPosition(wxPoint(0, 0));
        frame->SetSize(1000, 720);
        frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
        project.NewProject();
        frame->InitialUpdateViews();
        Pump(std::chrono::milliseconds(150));
        Layers()->SetBusyState([this] { return busy; });
        Layers()->SetMenuTracker([this](wxMenu& menu, const wxPoint&) { return Track(menu); });
    }
    void TearDown() override {
        if (Layers() != nullptr && Layers()->IsDragging())
            wxUIActionSimulator().MouseUp();
        if (frame != nullptr)
            frame->Destroy();
        PumpUntil([] { return wxTopLevelWindows.empty(); }, std::chrono::seconds(2));
    }

    CProjectView* Project() const { return frame->GetProjectView(); }
    CGeneralTab* General() const {
        return dynamic_cast<CGeneralTab*>(Project()->GetTab(CProjectView::kGeneralTab));
    }
    CLayersTab* Layers() const {
        return frame != nullptr
                   ? dynamic_cast<CLayersTab*>(Project()->GetTab(CProjectView::kLayersTab))
                   : nullptr;
    }
    AW_CMultiViewSplitter* Split() const { return frame->GetMainSplitter(); }
    // The view id the right pane shows.
    int ShownView() const { return Split()->GetViewId(frame->GetRightPane()); }

    // Turns to a tab as a click on it does, and lets its selection show its view.
    void ShowTab(int tab) {
        Project()->SelectTab(tab);
        PumpUntil([&] { return !Project()->GetTab(tab)->IsSelectionPending(); });
        Pump(std::chrono::milliseconds(30));
    }
    // Selects an item (again, when it is selected) and waits until its view is shown.
    void Select(CProjectTab* tab, const wxTreeItemId& item) {
        if (tab->GetSelection() == item)
            tab->Unselect();
        tab->SelectItem(item);
        PumpUntil([&] { return !tab->IsSelectionPending(); });
    }
    static wxTreeItemId ItemOf(const CLBTreeElem* e) { return CDragTreeCtrl::ItemOf(e->GetItem()); }

    // A frame command as the frame's menus and buttons give it: through the project view to
    // the current tab.
    void FrameCommand(int commandId) {
        wxCommandEvent command(wxEVT_MENU, WxIdOfResource(commandId));
        command.SetEventObject(frame);
        Project()->GetEventHandler()->ProcessEvent(command);
        Pump(std::chrono::milliseconds(60));
    }

    // The menus the Layers tab showed: the enabled state of each item, in order, and the
    // answers given (front first; none left: dismissed).
    int Track(wxMenu& menu) {
        std::vector<bool> enabled;
        for (wxMenuItem* item : menu.GetMenuItems())
            enabled.push_back(item->IsEnabled());
        menus.push_back(enabled);
        if (menuAnswers.empty())
            return wxID_NONE;
        const int answer = menuAnswers.front();
        menuAnswers.erase(menuAnswers.begin());
        return answer;
    }

    std::string Dump(CDragTreeCtrl* tree) const { return DumpTree(tree); }

    // The tree and the parameters agree (the tree model's invariants), and the control's items
    // mirror the elements: each element's item carries it, children in the same order.
    void ExpectTreeHolds() {
        ASSERT_TRUE(project.root);
        ExpectTreeMatchesParams(*project.root, project.doc.in);
        CLayersTab* tab = Layers();
        std::function<void(const CLBTreeElem&)> mirror = [&](const CLBTreeElem& e) {
            const wxTreeItemId item = ItemOf(&e);
            ASSERT_TRUE(item.IsOk()) << "an element without its item";
            EXPECT_EQ(tab->ElementOf(item), &e);
            std::vector<wxTreeItemId> children;
            for (const CLBTreeElem* c = e.GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
                children.push_back(ItemOf(c));
                mirror(*c);
            }
            std::vector<wxTreeItemId> items;
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = tab->GetFirstChild(item, cookie); c.IsOk();
                 c = tab->GetNextChild(item, cookie))
                items.push_back(c);
            EXPECT_EQ(items, children) << "the items under " << tab->GetItemText(item);
        };
        mirror(*project.root);
    }

    // ---- the mouse

    // A point of an item's text for a drop position (before: its upper third, into: its
    // middle, after: its lower third), once the tree has laid out the items it was given (it
    // does at idle time).
    static wxPoint PointOn(CDragTreeCtrl* tree, const wxTreeItemId& item,
                           int position = kDropInto) {
        Pump(std::chrono::milliseconds(30));
        wxRect text;
        EXPECT_TRUE(tree->GetBoundingRect(item, text, true));
        const int y = position == kDropBefore  ? text.y + text.height / 6
                      : position == kDropAfter ? text.y + text.height - 1 - text.height / 6
                                               : text.y + text.height / 2;
        return wxPoint(text.x + std::min(text.width / 2, 20), y);
    }

    // Presses the left button on `from` and moves, in steps, to `to`; the button stays down.
    void Press(CDragTreeCtrl* tree, const wxPoint& from, const wxPoint& to) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(tree->ClientToScreen(from));
        Pump(std::chrono::milliseconds(40));
        mouse.MouseDown();
        Pump(std::chrono::milliseconds(40));
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            const wxPoint at(from.x + (to.x - from.x) * i / steps,
                             from.y + (to.y - from.y) * i / steps);
            mouse.MouseMove(tree->ClientToScreen(at));
            Pump(std::chrono::milliseconds(25));
        }
        Pump(std::chrono::milliseconds(60));
    }
    void Release() {
        wxUIActionSimulator().MouseUp();
        Pump(std::chrono::milliseconds(150));
    }
    // A whole drag from one item to a third of another.
    void Drag(CDragTreeCtrl* tree, const wxTreeItemId& from, const wxTreeItemId& to, int position) {
        Press(tree, PointOn(tree, from), PointOn(tree, to, position));
        EXPECT_TRUE(tree->IsDragging()) << "the drag did not begin";
        Release();
    }
    void ClickRight(CDragTreeCtrl* tree, const wxPoint& at) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(tree->ClientToScreen(at));
        Pump(std::chrono::milliseconds(40));
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        Pump(std::chrono::milliseconds(120));
    }

    // The layer slot of a layer element.
    static int SlotOf(CLBTreeElem* layer) {
        return static_cast<CLBTreeLayer*>(layer)->GetLayerParams()->GetBorderIndex();
    }

    AppHome home;
    TreeProject project;
    CRecordingMessageReporter& reporter = project.reporter;
    CMainFrame* frame = nullptr;
    bool busy = false;
    std::vector<std::vector<bool>> menus;
    std::vector<int> menuAnswers;
};

} // namespace lvxtest
