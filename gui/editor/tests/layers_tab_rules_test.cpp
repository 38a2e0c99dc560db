// When the Layers tab's five commands are available and where a dragged element may land, over
// a new project and over a tree with folders, shared borders and groups: tables of elements and
// their answers.
#include "gui/editor/layers_tab_rules.h"
#include "gui/input/tests/lb_tree_test_support.h"
#include "gui/shell/drag_tree_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lvxtest::ChildAt;
using lvxtest::TreeProject;

// Grating
//   Layer 0
//   Border 1: Layer 1, Layer 2, Layer group (Layer 3)     one slot for layers 1 to 3
//   Folder: Border 2 (Layer 4), Folder (empty)
//   Border 3: Layer 5, Layer group (empty)
struct SRichTree {
    CLBTreeElem *root, *layer0, *border1, *layer1, *layer2, *group1, *layer3;
    CLBTreeElem *folder, *border2, *layer4, *innerFolder, *border3, *layer5, *group3;
};

SRichTree BuildRichTree(TreeProject& p) {
    p.NewProject();
    SRichTree t{};
    t.root = p.root.get();
    t.layer0 = ChildAt(t.root, 0);
    auto* b1 = static_cast<CLBTreeBorder*>(ChildAt(t.root, 1));
    t.border1 = b1;
    t.layer1 = b1->GetFirstChild();
    t.layer2 = b1->AddLayer();
    auto* g1 = b1->AddGroup();
    t.group1 = g1;
    t.layer3 = g1->AddLayer();
    auto* folder = p.root->AppendFolder();
    t.folder = folder;
    t.border2 = folder->AppendBorder();
    t.layer4 = t.border2->GetFirstChild();
    t.innerFolder = folder->AppendFolder();
    auto* b3 = p.root->AppendBorder();
    t.border3 = b3;
    t.layer5 = b3->GetFirstChild();
    t.group3 = b3->AddGroup();
    p.root->RenumberLayers();
    lvxtest::ExpectTreeMatchesParams(p);
    return t;
}

struct SRules {
    bool clone, addLayer, remove, addFolder, addGroup;
};

void ExpectRules(const CLBTreeElem* e, const SRules& r, const std::string& name) {
    EXPECT_EQ(CanClone(e, false), r.clone) << name << " clone";
    EXPECT_EQ(CanAddLayer(e, false), r.addLayer) << name << " add layer";
    EXPECT_EQ(CanDelete(e, false), r.remove) << name << " delete";
    EXPECT_EQ(CanAddFolder(e, false), r.addFolder) << name << " add folder";
    EXPECT_EQ(CanAddLayerGroup(e, false), r.addGroup) << name << " add group";
    // A task under way takes every command away.
    EXPECT_FALSE(CanClone(e, true) || CanAddLayer(e, true) || CanDelete(e, true) ||
                 CanAddFolder(e, true) || CanAddLayerGroup(e, true))
        << name << " while busy";
}

TEST(LayersTabRules, ANewProjectDeletesNothingAndClonesNotLayerZero) {
    TreeProject p;
    p.NewProject();
    CLBTreeElem* root = p.root.get();
    // n = 2 for the layer, two borders in use for the border, layer 0 and the root always.
    const struct {
        const CLBTreeElem* e;
        const char* name;
        SRules rules;
    } rows[] = {
        {root, "Grating", {false, true, false, true, false}},
        {ChildAt(root, 0), "Layer 0", {false, false, false, false, false}},
        {ChildAt(root, 1), "Border 1", {true, true, false, false, true}},
        {ChildAt(root, 1)->GetFirstChild(), "Layer 1", {true, false, false, false, false}},
    };
    for (const auto& row : rows)
        ExpectRules(row.e, row.rules, row.name);
    EXPECT_FALSE(CanClone(nullptr, false) || CanAddLayer(nullptr, false) ||
                 CanDelete(nullptr, false) || CanAddFolder(nullptr, false) ||
                 CanAddLayerGroup(nullptr, false))
        << "no element, no command";
    EXPECT_TRUE(p.reporter.shown.empty());
}

TEST(LayersTabRules, TheFiveRulesOverFoldersSharedBordersAndGroups) {
    TreeProject p;
    const SRichTree t = BuildRichTree(p);
    ASSERT_EQ(p.BorderCount(), 6);
    ASSERT_EQ(p.Pool().GetCount(), 4);
    const struct {
        const CLBTreeElem* e;
        const char* name;
        SRules rules;
    } rows[] = {
        // The root's last children lead to the empty group of border 3.
        {t.root, "Grating", {false, true, false, true, false}},
        {t.layer0, "Layer 0", {false, false, false, false, false}},
        {t.border1, "Border 1", {true, true, true, false, true}},
        // Layers 1 to 3 share border 1; layers 4 and 5 have a border each.
        {t.layer1, "Layer 1", {true, false, true, false, false}},
        {t.layer3, "Layer 3 (in a group)", {true, false, true, false, false}},
        {t.layer4, "Layer 4", {true, false, false, false, false}},
        {t.layer5, "Layer 5", {true, false, false, false, false}},
        {t.group1, "Layer group", {true, true, true, false, true}},
        {t.group3, "empty Layer group", {true, true, true, false, true}},
        // The folder's last child is an empty folder: no layer down that way.
        {t.folder, "Folder", {true, false, true, true, false}},
        {t.innerFolder, "empty Folder", {true, false, true, true, false}},
        // A folder's only border may go: the parent is no border.
        {t.border2, "Border 2 (in the folder)", {true, true, true, false, true}},
        {t.border3, "Border 3", {true, true, true, false, true}},
    };
    for (const auto& row : rows)
        ExpectRules(row.e, row.rules, row.name);
    EXPECT_TRUE(p.reporter.shown.empty());
}

TEST(LayersTabRules, AFolderHoldingEveryBorderStays) {
    TreeProject p;
    p.NewRoot();
    CLBTreeFolder* folder = p.root->AppendFolder();
    CLBTreeBorder* first = folder->AppendBorder();
    folder->AppendBorder();
    p.root->RenumberLayers();
    ASSERT_EQ(p.Pool().GetCount(), 3);
    EXPECT_FALSE(CanDelete(folder, false)) << "the folder's two borders are all the tree has";
    EXPECT_TRUE(CanDelete(first, false)) << "three borders in use: one may go";
    EXPECT_FALSE(CanAddLayerGroup(folder, false));
}

TEST(LayersTabRules, WhereEachKindMayBeDropped) {
    TreeProject p;
    const SRichTree t = BuildRichTree(p);
    const struct {
        const CLBTreeElem* dragged;
        const CLBTreeElem* target;
        int position;
        bool allowed;
        const char* why;
    } rows[] = {
        // Borders and folders go among borders and folders, or right after layer 0.
        {t.border3, t.layer0, kDropAfter, true, "a border after Layer 0"},
        {t.border3, t.layer0, kDropBefore, false, "a border before Layer 0"},
        {t.border3, t.border1, kDropInto, false, "a border into a border"},
        {t.border3, t.border1, kDropBefore, true, "a border before a border"},
        {t.border3, t.folder, kDropInto, true, "a border into a folder"},
        {t.border3, t.root, kDropInto, true, "a border into the root"},
        {t.border3, t.root, kDropAfter, false, "nothing beside the root"},
        {t.border3, t.group1, kDropInto, false, "a border into a group"},
        {t.border3, t.layer1, kDropAfter, false, "a border after a layer"},
        {t.folder, t.border1, kDropAfter, true, "a folder after a border"},
        {t.folder, t.border1, kDropInto, false, "a folder into a border"},
        // A layer moves only while another layer shares its border.
        {t.layer2, t.border2, kDropInto, true, "a shared layer into another border"},
        {t.layer2, t.layer4, kDropBefore, true, "a shared layer before a layer"},
        {t.layer2, t.group3, kDropInto, true, "a shared layer into a group"},
        {t.layer2, t.group3, kDropAfter, true, "a shared layer after a group"},
        {t.layer2, t.layer0, kDropAfter, false, "a layer after Layer 0"},
        {t.layer2, t.folder, kDropInto, false, "a layer into a folder"},
        {t.layer2, t.border2, kDropAfter, false, "a layer beside a border"},
        {t.layer4, t.border1, kDropInto, false, "the only layer of its border"},
        {t.layer5, t.group3, kDropInto, false, "the only layer of its border, into a group"},
        {t.layer0, t.border1, kDropInto, false, "Layer 0"},
        // Groups: among groups, into a border, beside layers but not ahead of a border's first.
        {t.group1, t.border2, kDropInto, true, "a group into a border"},
        {t.group1, t.group3, kDropInto, true, "a group into a group"},
        {t.group1, t.layer4, kDropAfter, true, "a group after a layer"},
        {t.group1, t.layer4, kDropBefore, false, "a group ahead of a border's first layer"},
        {t.group3, t.layer2, kDropBefore, true, "a group before a border's second layer"},
        {t.group3, t.layer3, kDropBefore, true, "a group before a group's first layer"},
        {t.group1, t.layer0, kDropAfter, false, "a group after Layer 0"},
        {t.group1, t.folder, kDropInto, false, "a group into a folder"},
        {t.group1, t.border2, kDropAfter, false, "a group beside a border"},
        {t.root, t.folder, kDropInto, false, "the root"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CanDropElement(row.dragged, row.target, row.position, false), row.allowed)
            << row.why;
        EXPECT_FALSE(CanDropElement(row.dragged, row.target, row.position, true))
            << row.why << ", while busy";
    }
    EXPECT_TRUE(p.reporter.shown.empty());
}

TEST(LayersTabRules, AGroupThatIsItsBordersOnlyChildStays) {
    TreeProject p;
    p.NewProject();
    auto* border = static_cast<CLBTreeBorder*>(ChildAt(p.root.get(), 1));
    CLBTreeGroup* group = border->AddGroup();
    group->AddLayer();
    // The border's own first layer goes: the group, holding layer 2, is all it has.
    ASSERT_TRUE(DeleteElement(border->GetFirstChild()));
    CLBTreeBorder* other = p.root->AppendBorder();
    p.root->RenumberLayers();
    lvxtest::ExpectTreeMatchesParams(p);
    ASSERT_EQ(border->GetFirstChild(), group);
    EXPECT_FALSE(CanDropElement(group, other, kDropInto, false));
    // With a layer beside it, it may go.
    border->AddLayer();
    p.root->RenumberLayers();
    EXPECT_TRUE(CanDropElement(group, other, kDropInto, false));
}

TEST(LayersTabRules, RelinkingAnElementRightAfterItselfLeavesTheTreeAsItWas) {
    TreeProject p;
    const SRichTree t = BuildRichTree(p);
    const std::string before = p.tree.Dump();
    EXPECT_TRUE(RelinkElement(t.layer2, t.border1, t.layer2, false));
    EXPECT_EQ(t.layer1->GetNextSibling(), t.layer2);
    EXPECT_EQ(t.layer2->GetParent(), t.border1);
    // Into its own branch: refused, nothing moves.
    EXPECT_FALSE(RelinkElement(t.border1, t.group1, nullptr, true));
    EXPECT_EQ(t.border1->GetParent(), t.root);
    p.root->RenumberLayers();
    EXPECT_EQ(p.tree.Dump(), before);
    lvxtest::ExpectTreeMatchesParams(p);
}

} // namespace
