// The layer and border tree as the Layers tab and the document drive it: the new project, the
// operations that change its structure and the renumbering behind them, copies, selection, and
// the tree built from an input without one.
#include "common/archive.h"
#include "common/storage.h"
#include "gui/input/input_edit.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/tests/lb_tree_test_support.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lvxtest::ExpectTreeMatchesParams;
using lvxtest::TreeProject;

// The byte form of a block: two blocks with equal bytes hold equal values.
std::vector<uint8_t> BytesOf(CParamsBlock& block) {
    CStorage s;
    block.Write(&s);
    std::vector<uint8_t> bytes(static_cast<size_t>(s.GetSize()));
    s.CopyTo(bytes.data());
    return bytes;
}

CLBTreeBorder* BorderAt(CLBTreeElem& parent, int n) {
    CLBTreeElem* e = parent.GetFirstChild();
    for (int i = 0; i < n && e != nullptr; ++i)
        e = e->GetNextSibling();
    return e != nullptr && e->GetType() == CLBTreeElem::kBorderType ? static_cast<CLBTreeBorder*>(e)
                                                                    : nullptr;
}

// Unlinks a child and deletes it with everything below it, as the Layers tab's Delete does.
void Delete(CLBTreeElem* element) {
    element->GetParent()->UnlinkChild(element).reset();
}

TEST(LBTreeModel, NewProjectIsGratingLayerZeroAndOneBorderWithOneLayer) {
    TreeProject p;
    p.NewProject();

    EXPECT_EQ(p.tree.Dump(), "Grating\n  Layer 0\n  Border 1\n    Layer 1\n");
    EXPECT_EQ(p.BorderCount(), 2);
    // Layers 0, 1 and 2; the tree names 0 and 1, the last layer stays without item.
    EXPECT_NO_THROW(p.Layers().GetLayer(2));
    EXPECT_EQ(p.root->GetLastLayerIndex(), 1);
    EXPECT_EQ(p.Pool().GetCount(), 2);
    ExpectTreeMatchesParams(p);
    EXPECT_TRUE(p.reporter.shown.empty());

    const auto& items = p.tree.items;
    EXPECT_EQ(items.at(p.root->GetItem()).image, 133);
    EXPECT_TRUE(items.at(p.root->GetItem()).expanded);
    CLBTreeBorder* border = BorderAt(*p.root, 1);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(items.at(border->GetItem()).image, 132);
    EXPECT_EQ(items.at(border->GetFirstChild()->GetItem()).image, 131);

    // The medium of incidence is vacuum; a new layer is a lossy index 1 + 10i a fifth of the
    // 1 mkm period thick, shown in nm, with ε = n² = (1 + 10i)² = −99 + 20i.
    CLayerParams* top = p.Layers().GetLayer(0);
    EXPECT_DOUBLE_EQ(top->RefractiveIndexRe().GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(top->RefractiveIndexIm().GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(top->PermittivityRe().GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(top->PermeabilityRe().GetValue(), 1.0);
    CLayerParams* layer = p.Layers().GetLayer(1);
    EXPECT_DOUBLE_EQ(layer->RefractiveIndexIm().GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(layer->PermittivityRe().GetValue(), -99.0);
    EXPECT_DOUBLE_EQ(layer->PermittivityIm().GetValue(), 20.0);
    EXPECT_DOUBLE_EQ(layer->Shift().GetValueIn(LENGTH_UNIT_NM), 200.0);
    EXPECT_EQ(layer->Shift().GetUnit(), LENGTH_UNIT_NM);
    EXPECT_STREQ(layer->FileName().GetString(), "none");
    EXPECT_EQ(layer->UseCustomRI().GetValue(), 1);
    EXPECT_EQ(layer->InterpolationType().GetValue(), 1);

    // A new border is a sawtooth, resized as a whole, every section on the common polygon.
    CBorderParams* b = border->GetBorderParams();
    EXPECT_EQ(b->ShapeType().GetValue(), BORDER_SAWTOOTH);
    EXPECT_EQ(b->ResizingForScanning().GetValue(), 1);
    EXPECT_DOUBLE_EQ(b->LeftAngle().GetValueIn(ANGLE_UNIT_DEG), 15.0);
    EXPECT_DOUBLE_EQ(b->Depth().GetValueIn(LENGTH_UNIT_NM), 250.0);
    for (int row : {0, 49, 98}) {
        EXPECT_EQ(b->GetCell(row, row)->kind, SECTION_POLYGONAL);
        EXPECT_EQ(b->GetCell(row, 98 - row)->index, -1);
    }
    EXPECT_FALSE(b->IsSectionKindMade(SECTION_POLYGONAL));
}

TEST(LBTreeModel, EveryStepOfAnEditingSessionKeepsTheTreeAndTheParametersInStep) {
    TreeProject p;
    p.NewProject();
    auto step = [&](const char* what) {
        SCOPED_TRACE(what);
        p.root->RenumberLayers();
        ExpectTreeMatchesParams(p);
    };
    CLBTreeBorder* first = BorderAt(*p.root, 1);

    ASSERT_NE(first->AddLayer(), nullptr);
    step("a second layer on the first border");
    CLBTreeGroup* group = first->AddGroup();
    step("an empty group");
    ASSERT_NE(group->AddLayer(), nullptr);
    ASSERT_NE(group->AddGroup()->AddLayer(), nullptr);
    step("layers in the group and a nested group");
    CLBTreeFolder* folder = p.root->AppendFolder();
    CLBTreeBorder* inFolder = folder->AppendBorder();
    ASSERT_NE(inFolder, nullptr);
    step("a border in a folder");
    EXPECT_EQ(p.tree.Dump(), "Grating\n"
                             "  Layer 0\n"
                             "  Border 1\n"
                             "    Layer 1\n"
                             "    Layer 2\n"
                             "    Layer group\n"
                             "      Layer 3\n"
                             "      Layer group\n"
                             "        Layer 4\n"
                             "  Folder\n"
                             "    Border 2\n"
                             "      Layer 5\n");

    ASSERT_TRUE(first->CopyTo(p.root.get()));
    step("the first border cloned");
    ASSERT_TRUE(folder->CopyTo(p.root.get()));
    step("the folder cloned");
    ASSERT_TRUE(group->GetFirstChild()->CopyTo(group));
    step("a layer of the group cloned");
    EXPECT_EQ(p.BorderCount(), 12);

    Delete(first->GetFirstChild());
    step("a layer that shares its border deleted");
    Delete(group);
    step("a group with its layers deleted");
    Delete(folder);
    step("a folder with its border deleted");

    // A layer moved into another border takes that border's slot; its values go with it.
    CLBTreeBorder* target = BorderAt(*p.root, 2);
    ASSERT_NE(target, nullptr);
    CLBTreeElem* moving = target->GetFirstChild();
    const int slotBefore = static_cast<CLBTreeLayer*>(moving)->GetLayerParams()->GetBorderIndex();
    static_cast<CLBTreeLayer*>(moving)->GetLayerParams()->Shift().SetValueIn(777, LENGTH_UNIT_NM);
    CLBTreeElem* copied = p.root->GetLastChild();
    auto* copiedBorder = static_cast<CLBTreeBorder*>(copied->GetFirstChild());
    copiedBorder->InsertChildAfter(target->UnlinkChild(moving), copiedBorder->GetFirstChild());
    p.tree.DeleteItem(moving->GetItem());
    moving->InsertTreeItem("moved", copiedBorder->GetItem(),
                           copiedBorder->GetFirstChild()->GetItem(), false);
    step("a layer moved between borders");
    auto* moved = static_cast<CLBTreeLayer*>(moving);
    EXPECT_NE(moved->GetLayerParams()->GetBorderIndex(), slotBefore);
    EXPECT_DOUBLE_EQ(moved->GetLayerParams()->Shift().GetValueIn(LENGTH_UNIT_NM), 777.0);

    // Saved and opened again, then sent with a task and restored from its results.
    const std::string shape = p.tree.Dump();
    CArchive out = CArchive::StoreToMemory();
    ASSERT_EQ(p.root->Store(out, 0), 1);
    const std::vector<uint8_t> file = out.GetStoredBytes();
    p.NewRoot();
    CArchive in = CArchive::LoadFromMemory(file.data(), file.size());
    ASSERT_EQ(p.root->Load(in, 0), 1);
    step("the project opened again");
    EXPECT_EQ(p.tree.Dump(), shape);
    CStorage blob;
    ASSERT_EQ(p.root->WriteToStorage(&blob), 1);
    CLvxInParams task;
    task.Init();
    task.CopyFrom(p.doc.in);
    p.DestroyTree();
    p.doc.in.CopyFrom(task);
    p.NewRoot();
    ASSERT_EQ(p.root->ReadFromStorage(&blob), 1);
    step("the task's input restored");
    EXPECT_EQ(p.tree.Dump(), shape);

    p.root->Clear();
    step("cleared");
    EXPECT_EQ(p.tree.Dump(), "Grating\n  Layer 0\n");
    EXPECT_EQ(p.BorderCount(), 1);
    EXPECT_TRUE(p.reporter.shown.empty());
}

TEST(LBTreeModel, AMovedGroupRebindsToItsNewBorder) {
    TreeProject p;
    p.NewProject();
    CLBTreeBorder* a = BorderAt(*p.root, 1);
    CLBTreeBorder* b = p.root->AppendBorder();
    CLBTreeGroup* group = a->AddGroup();
    group->AddGroup()->AddLayer();
    group->AddLayer();
    p.root->RenumberLayers();

    b->AppendChild(a->UnlinkChild(group));
    p.tree.DeleteItem(group->GetItem());
    std::vector<CLBTreeElem*> branch = {group, group->GetFirstChild(),
                                        group->GetFirstChild()->GetFirstChild(),
                                        group->GetLastChild()};
    // The new items of the branch, as the control's move makes them.
    group->InsertTreeItem("Layer group", b->GetItem(), kLBTreeLast, false);
    branch[1]->InsertTreeItem("Layer group", group->GetItem(), kLBTreeLast, false);
    branch[2]->InsertTreeItem("Layer", branch[1]->GetItem(), kLBTreeLast, false);
    branch[3]->InsertTreeItem("Layer", group->GetItem(), kLBTreeLast, false);
    RebindGroups(group, b);
    p.root->RenumberLayers();

    EXPECT_EQ(group->GetBorder(), b);
    EXPECT_EQ(static_cast<CLBTreeGroup*>(branch[1])->GetBorder(), b);
    ExpectTreeMatchesParams(p);
}

TEST(LBTreeModel, ACloneHasItsOwnBorderWithEqualValuesAndCopiesOfEveryChild) {
    TreeProject p;
    p.NewProject();
    CLBTreeBorder* source = BorderAt(*p.root, 1);
    // The border starts with a group: the clone must not keep a first layer of its own.
    CLBTreeGroup* group = source->AddGroup();
    group->AddLayer();
    source->AddLayer();
    Delete(source->GetFirstChild());
    p.root->RenumberLayers();
    source->GetBorderParams()->ShapeType() = BORDER_LAMELLAR;
    source->GetBorderParams()->Depth().SetValueIn(123, LENGTH_UNIT_NM);
    static_cast<CLBTreeLayer*>(group->GetFirstChild())
        ->GetLayerParams()
        ->RefractiveIndexRe()
        .SetValueIn(1.45, REAL_UNIT_PLAIN);

    ASSERT_TRUE(source->CopyTo(p.root.get()));
    p.root->RenumberLayers();
    ExpectTreeMatchesParams(p);

    auto* clone = static_cast<CLBTreeBorder*>(p.root->GetLastChild());
    ASSERT_NE(clone, source);
    EXPECT_NE(clone->GetBorderSlot(), source->GetBorderSlot());
    EXPECT_EQ(BytesOf(*clone->GetBorderParams()), BytesOf(*source->GetBorderParams()));
    EXPECT_EQ(p.tree.Dump(), "Grating\n  Layer 0\n"
                             "  Border 1\n    Layer group\n      Layer 1\n    Layer 2\n"
                             "  Border 2\n    Layer group\n      Layer 3\n    Layer 4\n");
    for (int k = 1; k <= 2; ++k)
        EXPECT_EQ(BytesOf(*p.Layers().GetLayer(k)), BytesOf(*p.Layers().GetLayer(k + 2))) << k;

    // Editing the clone leaves the source as it was.
    clone->GetBorderParams()->Depth().SetValueIn(5, LENGTH_UNIT_NM);
    EXPECT_DOUBLE_EQ(source->GetBorderParams()->Depth().GetValueIn(LENGTH_UNIT_NM), 123.0);
}

TEST(LBTreeModel, CopiesThatCannotBeMadeChangeNothing) {
    TreeProject p;
    p.NewProject();
    CLBTreeBorder* border = BorderAt(*p.root, 1);
    CLBTreeFolder* folder = p.root->AppendFolder();
    const std::string before = p.tree.Dump();

    // Onto a kind that cannot hold it, or into itself.
    EXPECT_FALSE(border->GetFirstChild()->CopyTo(folder));
    EXPECT_FALSE(border->CopyTo(border));
    EXPECT_FALSE(folder->CopyTo(folder));
    EXPECT_FALSE(p.root->GetFirstChild()->CopyTo(p.root.get()));
    EXPECT_EQ(p.tree.Dump(), before);

    // A border whose slot is gone: the list refuses the layer, the error box says why, and no
    // element is made for it.
    const int layers = p.BorderCount();
    border->SetBorderSlot(57);
    EXPECT_EQ(border->AddLayer(), nullptr);
    EXPECT_EQ(border->GetChildCount(), 1);
    EXPECT_EQ(p.BorderCount(), layers);
    ASSERT_EQ(p.reporter.shown.size(), 1u);
    EXPECT_EQ(p.reporter.shown[0].text.rfind("LVX Kernel ERROR:\n", 0), 0u);
}

TEST(LBTreeModel, SelectingAnElementMakesItCurrentAndShowsItsView) {
    TreeProject p;
    p.NewProject();
    CLBTreeBorder* border = BorderAt(*p.root, 1);
    border->AddLayer();
    CLBTreeFolder* folder = p.root->AppendFolder();
    folder->AppendBorder();
    CLBTreeFolder* empty = p.root->AppendFolder();
    p.root->RenumberLayers();
    p.doc.in.SetPreviewShown(1);

    static_cast<CLBTreeLayer*>(border->GetLastChild())->Select();
    EXPECT_EQ(p.doc.in.GetCurrentLayer(), 2);
    border->Select();
    EXPECT_EQ(p.doc.in.GetCurrentBorder(), border->GetBorderSlot());
    EXPECT_EQ(p.doc.in.GetPreviewShown(), 0);
    folder->Select();
    EXPECT_EQ(p.doc.in.GetFolderFirstLayer(), 3);
    EXPECT_EQ(p.doc.in.GetFolderLastLayer(), 3);
    p.root->Select();
    EXPECT_EQ(p.doc.in.GetFolderFirstLayer(), 0);
    EXPECT_EQ(p.doc.in.GetFolderLastLayer(), 3);
    empty->Select();
    EXPECT_EQ(p.doc.in.GetFolderFirstLayer(), -1);
    EXPECT_EQ(p.doc.in.GetFolderLastLayer(), -1);
    EXPECT_EQ(p.splitter.shown, (std::vector<int>{6, 7, 8, 8, 8}));

    // While the document builds its tree the selection changes the editor but no view.
    p.doc.building = true;
    border->GetFirstChild()->Select();
    CLBTreeElem plain(&p.context);
    plain.Select();
    EXPECT_EQ(p.doc.in.GetCurrentLayer(), 1);
    EXPECT_EQ(p.splitter.shown.size(), 5u);
    p.doc.building = false;
    plain.Select();
    EXPECT_EQ(p.splitter.shown.back(), SLBTreeContext::kEmptyViewId);
}

TEST(LBTreeModel, ClearingDeletesTheSelectedBranchLastAndLeavesLayerZero) {
    TreeProject p;
    p.NewProject();
    CLBTreeFolder* folder = p.root->AppendFolder();
    folder->AppendBorder()->AddLayer();
    p.root->AppendBorder();
    p.root->RenumberLayers();
    // The selection lies inside the folder, the root's second of three further children.
    p.tree.selected = folder->GetFirstChild()->GetLastChild()->GetItem();

    struct Watch : lvxtest::RecordingTree {
        void DeleteItem(LBTreeItem item) override {
            // The selected item must outlive every other item that goes.
            if (items.count(selected) == 0)
                ++afterSelection;
            RecordingTree::DeleteItem(item);
        }
        int afterSelection = 0;
    };
    Watch watch;
    watch.items = p.tree.items;
    watch.top = p.tree.top;
    watch.selected = p.tree.selected;
    p.context.tree = &watch;
    p.root->Clear();

    EXPECT_EQ(watch.afterSelection, 2) << "only the folder's border and the folder follow it";
    EXPECT_EQ(watch.Dump(), "Grating\n  Layer 0\n");
    EXPECT_EQ(p.BorderCount(), 1);
    EXPECT_EQ(p.Pool().GetCount(), 1);
    p.context.tree = &p.tree;
    p.tree.items = watch.items;
    p.tree.top = watch.top;
}

TEST(LBTreeModel, AnInputWithoutTreeGetsOneBorderPerRunOfEqualSlots) {
    TreeProject p;
    CLayerList& layers = p.Layers();
    // Layers 1 … 5 on the slots a a b b c, then the last layer on its own border.
    const int a = layers.GetLayer(1)->GetBorderIndex();
    const int b = layers.InsertLayer(2)->GetBorderIndex();
    layers.InsertLayerWithBorder(1, a);
    layers.InsertLayerWithBorder(3, b);
    const int c = layers.InsertLayer(5)->GetBorderIndex();
    layers.InsertLayer(6);
    layers.GetLayer(0)->Shift().SetValueIn(33, LENGTH_UNIT_NM);
    ASSERT_EQ(p.BorderCount(), 6);
    ASSERT_EQ(layers.GetLayer(4)->GetBorderIndex(), b);

    p.root = std::make_unique<CLBTreeGrating>(&p.context);
    ASSERT_TRUE(p.root->BuildFromParams());

    EXPECT_EQ(p.tree.Dump(), "Grating\n  Layer 0\n"
                             "  Border 1\n    Layer 1\n    Layer 2\n"
                             "  Border 2\n    Layer 3\n    Layer 4\n"
                             "  Border 3\n    Layer 5\n");
    EXPECT_EQ(BorderAt(*p.root, 1)->GetBorderSlot(), a);
    EXPECT_EQ(BorderAt(*p.root, 3)->GetBorderSlot(), c);
    // Layer 0 keeps its values.
    EXPECT_DOUBLE_EQ(layers.GetLayer(0)->Shift().GetValueIn(LENGTH_UNIT_NM), 33.0);
    ExpectTreeMatchesParams(p);
    // Only on an empty root.
    EXPECT_FALSE(p.root->BuildFromParams());
    EXPECT_FALSE(p.root->CreateDefaultTree());
}

TEST(LBTreeModel, LayerRangesAndBorderCountsOfContainers) {
    TreeProject p;
    p.NewProject();
    CLBTreeFolder* outer = p.root->AppendFolder();
    CLBTreeFolder* inner = outer->AppendFolder();
    inner->AppendBorder()->AddLayer();
    outer->AppendBorder();
    outer->AppendFolder();
    p.root->RenumberLayers();

    EXPECT_EQ(outer->CountBorders(), 2);
    EXPECT_EQ(p.root->CountBorders(), 3);
    EXPECT_EQ(inner->GetFirstLayerIndex(), 2);
    EXPECT_EQ(inner->GetLastLayerIndex(), 3);
    EXPECT_EQ(outer->GetFirstLayerIndex(), 2);
    EXPECT_EQ(outer->GetLastLayerIndex(), 4);
    EXPECT_EQ(outer->GetLastChild()->GetLastLayerIndex(), -1);
    EXPECT_EQ(p.root->GetFirstLayerIndex(), 0);
    EXPECT_EQ(outer->GetChildCount(), 3);
}

TEST(LBTreeModel, TheCurrentSectionProfileIsThatOfTheEditorsSection) {
    TreeProject p;
    p.NewProject();
    CLBTreeBorder* border = BorderAt(*p.root, 1);
    CBorderParams* b = border->GetBorderParams();
    p.doc.in.MeridionalSections() = 3;
    b->ShapeType() = BORDER_SECTION_DEPENDENT;
    // Meridional section 2 of 3 (one off the centre) on the absolute plane, the others on the
    // common polygon, which rises a quarter of the period.
    b->SetSection(2, 0, 3, 1, SECTION_POLYGONAL, 0);
    b->GetSectionPolyProfile(0);

    double bottom = -1, top = -1;
    p.doc.in.SetCurrentSections(0, 0);
    ASSERT_TRUE(p.doc.in.GetCurrentSectionProfile(border->GetBorderSlot(), &bottom, &top));
    const double centre = top - bottom;
    p.doc.in.SetCurrentSections(1, 0);
    ASSERT_TRUE(p.doc.in.GetCurrentSectionProfile(border->GetBorderSlot(), &bottom, &top));
    EXPECT_NEAR(top - bottom, 0.0, 1e-12);
    EXPECT_GT(centre, 0.2);
}

} // namespace
