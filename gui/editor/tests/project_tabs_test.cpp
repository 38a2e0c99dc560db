// The General and Layers tabs of the project pane in the real main frame, used with the mouse
// as a person uses them: the views the items show, the Layers tab's commands and their states,
// drags with their drop mark, hover and drops, the context menu, and the busy state of a task.
#include "gui/editor/tests/project_tabs_test_support.h"
#include "gui/shell/view_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lvxtest::ChildAt;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using lvxtest::TabsTest;

// The Layers tab current, with its tree.
class LayersTest : public TabsTest {
protected:
    void SetUp() override {
        TabsTest::SetUp();
        ShowTab(CProjectView::kLayersTab);
        layers = Layers();
        root = project.root.get();
    }

    // The new project's border 1 with a second layer on its slot, then border 2 with its own
    // layer: "Border 1" (Layer 1, Layer 2), "Border 2" (Layer 3).
    struct STwoBorders {
        CLBTreeBorder* first;
        CLBTreeLayer* shared;
        CLBTreeBorder* second;
    };
    STwoBorders TwoBorders() {
        STwoBorders t{};
        t.first = static_cast<CLBTreeBorder*>(ChildAt(root, 1));
        t.shared = t.first->AddLayer();
        t.second = root->AppendBorder();
        root->RenumberLayers();
        return t;
    }

    CLayersTab* layers = nullptr;
    CLBTreeGrating* root = nullptr;
};

wxTreeItemId ItemByText(CDragTreeCtrl* tree, const wxString& text) {
    std::function<wxTreeItemId(const wxTreeItemId&)> find = [&](const wxTreeItemId& at) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(at, cookie); c.IsOk();
             c = tree->GetNextChild(at, cookie)) {
            if (tree->GetItemText(c) == text)
                return c;
            if (wxTreeItemId below = find(c); below.IsOk())
                return below;
        }
        return wxTreeItemId();
    };
    return find(tree->GetTopLevel());
}

TEST_F(TabsTest, TheGeneralTabShowsItsFourViewsAgainAfterAnotherTabAndWhenDragged) {
    CGeneralTab* general = General();
    ASSERT_NE(general, nullptr);
    // At the start the first item is selected and its view shown.
    EXPECT_TRUE(PumpUntil([&] { return ShownView() == 4; }));
    EXPECT_EQ(general->GetSelection(), general->GetFirstTopItem());
    EXPECT_EQ(Dump(general), "Solver optimizing\nGrating working area\n"
                             "Beam and mounting geometry\nScanning options\n");
    const int views[] = {4, 2, 3, 5};
    const int icons[] = {135, 140, 136, 145};
    int i = 0;
    for (const auto& item : CGeneralTab::kItems) {
        const wxTreeItemId id = ItemByText(general, item.text);
        ASSERT_TRUE(id.IsOk()) << item.text;
        EXPECT_EQ(general->GetItemImage(id), Project()->GetImages().IndexOf(icons[i]));
        Select(general, id);
        EXPECT_EQ(ShownView(), views[i]) << item.text;
        ++i;
    }
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(Project()), "project_pane_general");

    // Back from the Layers tab, the General tab's item shows its view again.
    Select(general, ItemByText(general, "Grating working area"));
    ShowTab(CProjectView::kLayersTab);
    Select(Layers(), ItemOf(project.root.get()));
    EXPECT_EQ(ShownView(), 8) << "the Layers tab's root shows the folder view";
    ShowTab(CProjectView::kGeneralTab);
    EXPECT_EQ(ShownView(), 2);

    // "Scanning options" dragged into "Solver optimizing" becomes its child and still shows
    // the scanning view.
    Drag(general, ItemByText(general, "Scanning options"), ItemByText(general, "Solver optimizing"),
         kDropInto);
    const wxTreeItemId moved = ItemByText(general, "Scanning options");
    ASSERT_TRUE(moved.IsOk());
    EXPECT_EQ(general->GetItemParent(moved), ItemByText(general, "Solver optimizing"));
    EXPECT_EQ(general->GetSelection(), moved) << "the moved item is selected";
    EXPECT_TRUE(PumpUntil([&] { return ShownView() == 5; }));
    Select(general, ItemByText(general, "Grating working area"));
    Select(general, moved);
    EXPECT_EQ(ShownView(), 5);

    // F1 in the tab opens its topic.
    std::vector<std::string> topics;
    const auto previous = SetHelpTopicOpener([&](const std::string& topic) {
        topics.push_back(topic);
        return true;
    });
    for (CProjectTab* tab :
         {static_cast<CProjectTab*>(general), static_cast<CProjectTab*>(Layers())}) {
        wxKeyEvent f1(wxEVT_CHAR_HOOK);
        f1.m_keyCode = WXK_F1;
        f1.SetEventObject(tab);
        tab->GetEventHandler()->ProcessEvent(f1);
    }
    SetHelpTopicOpener(previous);
    EXPECT_EQ(topics, (std::vector<std::string>{"The-General-Tab.htm", "The Layers Tab.htm"}));
}

TEST_F(LayersTest, OnANewProjectNothingIsDeletedAndLayerZeroIsNotCloned) {
    EXPECT_EQ(Dump(layers), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n");
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(Project()), "project_pane_layers");
    const struct {
        CLBTreeElem* e;
        int view;
        int clone;
    } rows[] = {{root, 8, 0},
                {ChildAt(root, 0), 6, 0},
                {ChildAt(root, 1), 7, 1},
                {ChildAt(root, 1)->GetFirstChild(), 6, 1}};
    for (const auto& row : rows) {
        Select(layers, ItemOf(row.e));
        const std::string name = layers->GetItemText(ItemOf(row.e)).utf8_string();
        EXPECT_EQ(frame->GetCommandState(32783), 0) << "Delete of " << name;
        EXPECT_EQ(frame->GetCommandState(32784), row.clone) << "Clone of " << name;
        EXPECT_EQ(ShownView(), row.view) << name;
    }
    // Delete asked for all the same (a state left over from another item): refused, nothing
    // goes.
    Select(layers, ItemOf(ChildAt(root, 1)->GetFirstChild()));
    frame->SetCommandState(32783, 1);
    FrameCommand(32783);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Can't delete item");
    EXPECT_EQ(Dump(layers), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n");
    ExpectTreeHolds();
}

TEST_F(LayersTest, AddLayerGoesToTheLastBorderOrItsEmptyLastGroupAndNeedsABorder) {
    // A second border, inside a folder: the root's chain of last children ends there.
    CLBTreeFolder* folder = root->AppendFolder();
    CLBTreeBorder* inFolder = folder->AppendBorder();
    root->RenumberLayers();
    Select(layers, ItemOf(root));
    FrameCommand(32785);
    EXPECT_TRUE(reporter.shown.empty());
    EXPECT_EQ(Dump(layers), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n"
                            "  Folder\n    Border 2\n      Layer 2\n      Layer 3\n");
    EXPECT_EQ(SlotOf(inFolder->GetLastChild()), inFolder->GetBorderSlot());
    ExpectTreeHolds();

    // An empty group at the end of the last border takes the next one.
    Select(layers, ItemOf(inFolder));
    FrameCommand(32878);
    ASSERT_EQ(inFolder->GetLastChild()->GetType(), CLBTreeElem::kGroupType);
    Select(layers, ItemOf(root));
    FrameCommand(32785);
    EXPECT_EQ(Dump(layers), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n"
                            "  Folder\n    Border 2\n      Layer 2\n      Layer 3\n"
                            "      Layer group\n        Layer 4\n");
    ExpectTreeHolds();
    EXPECT_TRUE(reporter.shown.empty());

    // With "Layer 0" alone under the root there is no border to add a layer to.
    project.NewRoot();
    Select(layers, ItemOf(project.root.get()));
    FrameCommand(32785);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Can't add layer");
    EXPECT_EQ(Dump(layers), "Grating\n  Layer 0\n");
    EXPECT_TRUE(project.doc.modified) << "the command marks the project before it acts";
}

TEST_F(LayersTest, CloningABorderGivesANewSlotAtTheEndWithCopiesOfItsLayersAndGroups) {
    auto* border = static_cast<CLBTreeBorder*>(ChildAt(root, 1));
    border->AddLayer();
    CLBTreeGroup* group = border->AddGroup();
    group->AddLayer();
    root->AppendFolder();
    root->RenumberLayers();
    layers->Collapse(ItemOf(group));
    // Through the context menu: a right click on the border, then "Clone selected item".
    menuAnswers = {1001};
    ClickRight(layers, PointOn(layers, ItemOf(border)));
    ASSERT_EQ(menus.size(), 1u);
    // Two borders in use (border 1 and the last layer's): it cannot be deleted.
    EXPECT_EQ(menus[0], (std::vector<bool>{true, true, false, false, true}));
    EXPECT_TRUE(reporter.shown.empty());
    EXPECT_EQ(Dump(layers), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n    Layer 2\n"
                            "    Layer group\n      Layer 3\n  Folder\n"
                            "  Border 2\n    Layer 4\n    Layer 5\n    Layer group\n"
                            "      Layer 6\n");
    auto* copy = static_cast<CLBTreeBorder*>(root->GetLastChild());
    ASSERT_EQ(copy->GetType(), CLBTreeElem::kBorderType);
    EXPECT_NE(copy->GetBorderSlot(), border->GetBorderSlot());
    for (CLBTreeElem* e :
         {copy->GetFirstChild(), ChildAt(copy, 1), ChildAt(copy, 2)->GetFirstChild()})
        EXPECT_EQ(SlotOf(e), copy->GetBorderSlot());
    ExpectTreeHolds();
    // Cloning "Layer 0" is not offered, and refused when asked.
    menuAnswers = {1001};
    ClickRight(layers, PointOn(layers, ItemOf(ChildAt(root, 0))));
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[1], (std::vector<bool>{false, false, false, false, false}));
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Replication failed");
    ExpectTreeHolds();
}

TEST_F(LayersTest, ALayerDraggedIntoAnotherBorderTakesThatBordersSlot) {
    const auto [first, shared, second] = TwoBorders();
    ASSERT_EQ(Dump(layers), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n    Layer 2\n"
                            "  Border 2\n    Layer 3\n");
    Drag(layers, ItemOf(shared), ItemOf(second), kDropInto);
    EXPECT_EQ(Dump(layers), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n"
                            "  Border 2\n    Layer 2\n    Layer 3\n");
    EXPECT_EQ(shared->GetParent(), second);
    EXPECT_EQ(second->GetLastChild(), shared);
    EXPECT_EQ(SlotOf(shared), second->GetBorderSlot());
    EXPECT_EQ(layers->GetSelection(), ItemOf(shared));
    EXPECT_TRUE(project.doc.modified);
    ExpectTreeHolds();
    // Now alone on border 1, layer 1 cannot leave it: the drop is refused, nothing moves.
    Drag(layers, ItemOf(first->GetFirstChild()), ItemOf(second), kDropInto);
    EXPECT_EQ(first->GetChildCount(), 1);
    EXPECT_EQ(Dump(layers), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n"
                            "  Border 2\n    Layer 2\n    Layer 3\n");
    // A border dropped after "Layer 0" becomes the root's second child.
    Drag(layers, ItemOf(second), ItemOf(ChildAt(root, 0)), kDropAfter);
    EXPECT_EQ(Dump(layers), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n    Layer 2\n"
                            "  Border 2\n    Layer 3\n");
    EXPECT_EQ(ChildAt(root, 1), second);
    ExpectTreeHolds();
}

TEST_F(LayersTest, ADropIntoTheMiddleAppendsTheBranchWithEachItemsExpandedState) {
    CLBTreeBorder* border = root->AppendBorder();
    CLBTreeGroup* shut = border->AddGroup();
    shut->AddLayer();
    CLBTreeGroup* open = border->AddGroup();
    open->AddLayer();
    CLBTreeFolder* folder = root->AppendFolder();
    folder->AppendBorder();
    root->RenumberLayers();
    layers->Expand(ItemOf(folder));
    layers->Collapse(ItemOf(shut));
    layers->Expand(ItemOf(open));
    Drag(layers, ItemOf(border), ItemOf(folder), kDropInto);
    EXPECT_EQ(Dump(layers), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n  Folder\n"
                            "    Border 2\n      Layer 2\n    Border 3\n      Layer 3\n"
                            "      Layer group\n        Layer 4\n      Layer group\n"
                            "        Layer 5\n");
    EXPECT_EQ(folder->GetLastChild(), border);
    EXPECT_TRUE(layers->IsExpanded(ItemOf(border)));
    EXPECT_FALSE(layers->IsExpanded(ItemOf(shut)));
    EXPECT_TRUE(layers->IsExpanded(ItemOf(open)));
    EXPECT_EQ(shut->GetBorder(), border);
    ExpectTreeHolds();
}

TEST_F(LayersTest, HoveringOnACollapsedItemWithChildrenExpandsItOnce) {
    const auto [first, shared, second] = TwoBorders();
    layers->Collapse(ItemOf(second));
    layers->SetExpandDelay(150);
    Press(layers, PointOn(layers, ItemOf(shared)), PointOn(layers, ItemOf(second), kDropInto));
    ASSERT_TRUE(layers->IsDragging());
    EXPECT_EQ(layers->GetDropTargetItem(), ItemOf(second));
    EXPECT_TRUE(
        PumpUntil([&] { return layers->IsExpanded(ItemOf(second)); }, std::chrono::seconds(2)));
    // Resting there does not fold it again.
    Pump(std::chrono::milliseconds(600));
    EXPECT_TRUE(layers->IsExpanded(ItemOf(second)));
    // Released below every item: no target, nothing moves.
    wxUIActionSimulator mouse;
    mouse.MouseMove(layers->ClientToScreen(wxPoint(20, layers->GetClientSize().y - 4)));
    Pump(std::chrono::milliseconds(80));
    EXPECT_EQ(layers->GetCursorKind(), CDragTreeCtrl::kNoDropCursor);
    EXPECT_FALSE(layers->GetDropTargetItem().IsOk());
    Release();
    EXPECT_EQ(shared->GetParent(), first);
    EXPECT_FALSE(layers->IsDragging());
    EXPECT_EQ(layers->GetCursorKind(), CDragTreeCtrl::kArrowCursor);
    ExpectTreeHolds();
}

TEST_F(LayersTest, ARightClickOpensTheMenuOnAnItemAndOnAnEmptyTreeButNotBesideItems) {
    // Below the items of a tree that has some: nothing.
    ClickRight(layers, wxPoint(20, layers->GetClientSize().y - 4));
    EXPECT_TRUE(menus.empty());
    // On an item: its menu, the item selected.
    CLBTreeElem* border = ChildAt(project.root.get(), 1);
    ClickRight(layers, PointOn(layers, ItemOf(border)));
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(layers->GetSelection(), ItemOf(border));
    // An empty tree: the menu with no item, every command off.
    project.DestroyTree();
    ASSERT_EQ(layers->GetCount(), 0u);
    ClickRight(layers, wxPoint(30, 30));
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[1], (std::vector<bool>{false, false, false, false, false}));
}

TEST_F(LayersTest, WhileATaskRunsNoMenuOpensNoDropLandsAndResultsBringTheCommandsBack) {
    const auto [first, shared, second] = TwoBorders();
    CLBTreeGroup* group = first->AddGroup();
    const std::string before = Dump(layers);

    busy = true;
    ClickRight(layers, PointOn(layers, ItemOf(first)));
    EXPECT_TRUE(menus.empty());
    Press(layers, PointOn(layers, ItemOf(shared)), PointOn(layers, ItemOf(second), kDropInto));
    ASSERT_TRUE(layers->IsDragging());
    EXPECT_EQ(layers->GetCursorKind(), CDragTreeCtrl::kNoDropCursor);
    Release();
    EXPECT_EQ(Dump(layers), before);
    // A command that still shows available does nothing either.
    Select(layers, ItemOf(root));
    frame->SetCommandState(32786, 1);
    FrameCommand(32786);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Can't append folder");
    EXPECT_EQ(Dump(layers), before);

    // For every item: selected while busy, every command off; when the results arrive (the
    // frame's UpdateCommandStates), Add layer group is back exactly for borders and groups.
    std::vector<CLBTreeElem*> all = {
        root,   ChildAt(root, 0),       first, first->GetFirstChild(), shared, group,
        second, second->GetFirstChild()};
    for (CLBTreeElem* e : all) {
        busy = true;
        Select(layers, ItemOf(e));
        const std::string name = layers->GetItemText(ItemOf(e)).utf8_string();
        for (int command : CProjectView::kTreeCommands)
            EXPECT_EQ(frame->GetCommandState(command), 0) << command << " busy on " << name;
        busy = false;
        layers->UpdateCommandStates();
        const bool borderOrGroup =
            e->GetType() == CLBTreeElem::kBorderType || e->GetType() == CLBTreeElem::kGroupType;
        EXPECT_EQ(frame->GetCommandState(32878), borderOrGroup ? 1 : 0) << name;
    }
    ExpectTreeHolds();
}

TEST_F(LayersTest, TheDropMarkShowsTheBandOfTheThirdUnderThePointer) {
    const auto [first, shared, second] = TwoBorders();
    CLBTreeLayer* target = first->AddLayer();
    root->RenumberLayers();
    // The share of ink in each row of the target's text rectangle, read from the screen.
    auto inkRows = [&](wxImage& shot) {
        wxRect text;
        EXPECT_TRUE(layers->GetBoundingRect(ItemOf(target), text, true));
        std::vector<double> rows;
        for (int y = text.y; y < text.y + text.height; ++y) {
            int ink = 0;
            for (int x = text.x + 3; x < text.x + text.width - 3; ++x)
                ink += lvxtest::IsInk(shot, x, y) ? 1 : 0;
            rows.push_back(static_cast<double>(ink) / (text.width - 6));
        }
        return rows;
    };
    const wxPoint from = PointOn(layers, ItemOf(shared));
    struct SCase {
        int position;
        const char* name;
        int firstBandRow; // from the text's top
    };
    for (const SCase& c : {SCase{kDropAfter, "layers_drop_mark_after", -5},
                           SCase{kDropBefore, "layers_drop_mark_before", 1}}) {
        Press(layers, from, PointOn(layers, ItemOf(target), c.position));
        ASSERT_TRUE(layers->IsDragging());
        ASSERT_EQ(layers->GetDropTargetItem(), ItemOf(target)) << c.name;
        ASSERT_EQ(layers->GetDropPosition(), c.position) << c.name;
        Pump(std::chrono::milliseconds(100));
        wxImage shot = lvxtest::CaptureWindow(layers);
        lvxtest::SaveScreenshot(shot, c.name);
        const std::vector<double> rows = inkRows(shot);
        const int height = static_cast<int>(rows.size());
        const int top = c.firstBandRow < 0 ? height + c.firstBandRow : c.firstBandRow;
        // The band: four rows of ink across (the 2-pixel frame of a 4-pixel band), give or
        // take the odd pixel.
        for (int r = top; r < top + 4; ++r)
            EXPECT_GT(rows[r], 0.95) << c.name << " band row " << r;
        // The other third's band rows stay the text's: far from full.
        const int other = c.firstBandRow < 0 ? 1 : height - 5;
        for (int r = other; r < other + 4; ++r)
            EXPECT_LT(rows[r], 0.6) << c.name << " row " << r << " of the other band";
        // The 1-pixel frame: the text rectangle's own top and bottom rows.
        EXPECT_GT(rows[0], 0.95) << c.name;
        EXPECT_GT(rows[height - 1], 0.95) << c.name;
        // Away from the dragged branch and every target, no mark.
        wxUIActionSimulator mouse;
        mouse.MouseMove(layers->ClientToScreen(wxPoint(20, layers->GetClientSize().y - 4)));
        Pump(std::chrono::milliseconds(100));
        wxImage cleared = lvxtest::CaptureWindow(layers);
        const std::vector<double> after = inkRows(cleared);
        EXPECT_LT(after[0], 0.6) << c.name << ": the mark is gone";
        EXPECT_LT(after[top + 1], 0.6) << c.name << ": the band is gone";
        Release();
    }
    ExpectTreeHolds();
}

TEST_F(LayersTest, AStaleDeleteOfABordersOnlyLayerBesideAnEmptyGroupIsRefused) {
    CLBTreeBorder* border = root->AppendBorder();
    border->AddGroup();
    root->RenumberLayers();
    CLBTreeElem* only = border->GetFirstChild();
    // The state of another item (layer 1 of border 1 is not deletable either; the tab change
    // sets every tree command available) stays while layer 2 is selected.
    frame->EnableTreeCommands(1);
    layers->SelectItem(ItemOf(only));
    ASSERT_EQ(frame->GetCommandState(32783), 1) << "the state is stale until the view follows";
    const std::string before = Dump(layers);
    const int layersBefore = project.BorderCount();
    std::vector<int> slots;
    for (int i = 1; i < layersBefore; ++i)
        slots.push_back(project.doc.in.GetLayerList().GetLayer(i)->GetBorderIndex());
    project.doc.modified = false;
    FrameCommand(32783);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Can't delete item");
    EXPECT_EQ(Dump(layers), before);
    EXPECT_EQ(project.BorderCount(), layersBefore);
    for (int i = 1; i < layersBefore; ++i)
        EXPECT_EQ(project.doc.in.GetLayerList().GetLayer(i)->GetBorderIndex(), slots[i - 1]);
    EXPECT_TRUE(project.doc.modified) << "marked before the rule was asked";
    ExpectTreeHolds();
    // With a second layer on that border (Add layer puts it into the empty group) the same
    // command deletes it.
    Select(layers, ItemOf(border));
    FrameCommand(32785);
    Select(layers, ItemOf(only));
    EXPECT_EQ(frame->GetCommandState(32783), 1);
    FrameCommand(32783);
    EXPECT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(Dump(layers), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n"
                            "  Border 2\n    Layer group\n      Layer 2\n");
    ExpectTreeHolds();
}

} // namespace
