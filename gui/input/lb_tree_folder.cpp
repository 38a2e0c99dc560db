// The folder and root elements: the borders and folders added under them, their copy and
// selection, the default tree, the tree built from an input's layers, and the renumbering.
#include "gui/input/input_edit.h"
#include "gui/input/lb_tree_detail.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "model/layer_params.h"
#include "model/units.h"

using namespace lb_tree_detail;

namespace {

// Whether the item lies at or below the element's item.
bool HoldsItem(const CLBTreeElem& element, LBTreeItem item) {
    if (element.GetItem() == item)
        return true;
    for (const CLBTreeElem* c = element.GetFirstChild(); c != nullptr; c = c->GetNextSibling())
        if (HoldsItem(*c, item))
            return true;
    return false;
}

} // namespace

// ---- CLBTreeFolder

CLBTreeFolder::CLBTreeFolder(SLBTreeContext* context) : CLBTreeElem(context) {}

int CLBTreeFolder::GetFirstLayerIndex() const {
    return FirstLayerOfChildren(*this);
}

int CLBTreeFolder::GetLastLayerIndex() const {
    return LastLayerOfChildren(*this);
}

// The border starts with slot -1, which names no border of the pool, and CreateFirstLayer
// completes it. The child list owns the element; the returned pointer does not.
CLBTreeBorder* CLBTreeFolder::AppendBorder() {
    auto* border =
        static_cast<CLBTreeBorder*>(AppendChild(std::make_unique<CLBTreeBorder>(GetContext(), -1)));
    border->InsertTreeItem("Border", GetItem(), kLBTreeLast, true);
    if (border->CreateFirstLayer() == nullptr) {
        // A border is made with its first layer or not at all.
        UnlinkChild(border);
        // The unique_ptr that UnlinkChild returns was discarded, which destroyed the element, so
        // border dangles here and must not be used.
        return nullptr;
    }
    border->SetDefaultValues();
    return border;
}

CLBTreeFolder* CLBTreeFolder::AppendFolder() {
    auto* folder =
        static_cast<CLBTreeFolder*>(AppendChild(std::make_unique<CLBTreeFolder>(GetContext())));
    folder->InsertTreeItem("Folder", GetItem(), kLBTreeLast, true);
    return folder;
}

// A folder cannot go into itself or below itself: the copy would become part of the branch that
// CopyChildren is still walking.
bool CLBTreeFolder::CopyTo(CLBTreeElem* target) {
    if (target == nullptr || IsWithin(target, this))
        return false;
    // The root derives from CLBTreeFolder, so the cast below holds for both accepted types.
    if (target->GetType() != kFolderType && target->GetType() != kGratingType)
        return false;
    CLBTreeFolder* copy = static_cast<CLBTreeFolder*>(target)->AppendFolder();
    return CopyChildren(*this, copy, 0);
}

void CLBTreeFolder::Select() {
    SelectLayerRange(*this);
}

// ---- CLBTreeGrating

CLBTreeGrating::CLBTreeGrating(SLBTreeContext* context) : CLBTreeFolder(context) {}

// Works on a root without children only. SetDefaultValues gives layer 0 the index 1 + 10i of a
// lossy layer, so the values for the medium of incidence are written over it afterwards.
bool CLBTreeGrating::CreateDefaultTree() {
    if (GetFirstChild() != nullptr)
        return false;
    InsertTreeItem("Grating", kLBTreeNoItem, kLBTreeLast, false);
    auto* top =
        static_cast<CLBTreeLayer*>(AppendChild(std::make_unique<CLBTreeLayer>(GetContext(), 0)));
    top->InsertTreeItem("Layer 0", GetItem(), kLBTreeLast, true);
    if (!top->SetDefaultValues())
        return false;
    // The medium of incidence starts as vacuum.
    CLayerParams* layer = nullptr;
    if (!RunReported([&] {
            layer = top->GetLayerParams();
            layer->RefractiveIndexRe().SetValueIn(1.0, REAL_UNIT_PLAIN);
            layer->RefractiveIndexIm().SetValueIn(0.0, REAL_UNIT_PLAIN);
            layer->PermeabilityRe().SetValueIn(1.0, REAL_UNIT_PLAIN);
            layer->PermeabilityIm().SetValueIn(0.0, REAL_UNIT_PLAIN);
            layer->OpticalConstantSign() = 0;
        }))
        return false;
    // The permittivity still follows the index 1 + 10i from SetDefaultValues and has to be derived
    // again from the new one.
    return UpdatePermittivityFromIndex(layer);
}

// Wraps layer records that already exist and creates none. Folders and groups are not rebuilt: the
// result is layer 0 followed by a flat row of borders.
bool CLBTreeGrating::BuildFromParams() {
    if (GetFirstChild() != nullptr)
        return false;
    SLBTreeContext* context = GetContext();
    InsertTreeItem("Grating", kLBTreeNoItem, kLBTreeLast, false);
    auto* top = AppendChild(std::make_unique<CLBTreeLayer>(context, 0));
    top->InsertTreeItem("Layer 0", GetItem(), kLBTreeLast, true);
    return RunReported([&] {
        const CLayerList& layers = Params(context).GetLayerList();
        const int n = layers.GetCount();
        CLBTreeBorder* border = nullptr;
        int number = 0;
        // Layers 1 … n − 1 are nodes 0 … n − 2; the last node is the layer with index n.
        CLayerNode* node = layers.First();
        for (int k = 1; k < n && node != nullptr; ++k, node = node->next) {
            const int slot = node->layer.GetBorderIndex();
            // A new border element starts wherever the slot differs from the previous layer's.
            // Layers 1 to 4 on slots 3, 3, 5, 3 give Border 1 with layers 1 and 2, Border 2 with
            // layer 3 and Border 3 with layer 4.
            if (border == nullptr || slot != border->GetBorderSlot()) {
                border = static_cast<CLBTreeBorder*>(
                    AppendChild(std::make_unique<CLBTreeBorder>(context, slot)));
                border->InsertTreeItem(NumberedLabel("Border", ++number), GetItem(), kLBTreeLast,
                                       true);
            }
            CLBTreeElem* layer = border->AppendChild(std::make_unique<CLBTreeLayer>(context, k));
            layer->InsertTreeItem(NumberedLabel("Layer", k), border->GetItem(), kLBTreeLast, true);
        }
    });
}

void CLBTreeGrating::Clear() {
    SLBTreeContext* context = GetContext();
    const LBTreeItem selected = context != nullptr && context->tree != nullptr
                                    ? context->tree->GetSelectedItem()
                                    : kLBTreeNoItem;
    // The branch that holds the selected item goes last, so that the selection never moves
    // onto an item that is about to go.
    std::unique_ptr<CLBTreeElem> holdingSelection;
    // Taking the second child each time leaves the first one, layer 0, in place.
    while (GetFirstChild() != nullptr && GetFirstChild()->GetNextSibling() != nullptr) {
        std::unique_ptr<CLBTreeElem> child = UnlinkChild(GetFirstChild()->GetNextSibling());
        if (selected != kLBTreeNoItem && !holdingSelection && HoldsItem(*child, selected))
            holdingSelection = std::move(child);
    }
    // Released by hand, since the held branch would otherwise live until the function returns,
    // past the renumbering.
    holdingSelection.reset();
    RenumberLayers();
}

namespace {

// The item of `element` under `parent`, then those of its children: depth first, as the
// renumbering counts the borders.
void InsertItemsOf(CLBTreeElem& element, LBTreeItem parent, int& borders) {
    std::string text;
    switch (element.GetType()) {
    case CLBTreeElem::kGratingType:
        text = "Grating";
        break;
    case CLBTreeElem::kLayerType:
        text = NumberedLabel("Layer", static_cast<CLBTreeLayer&>(element).GetLayerIndex());
        break;
    case CLBTreeElem::kBorderType:
        // The counter is shared through the recursion, so numbers run on across folders: after a
        // first folder with two borders the next one is Border 3.
        text = NumberedLabel("Border", ++borders);
        break;
    case CLBTreeElem::kGroupType:
        text = "Layer group";
        break;
    default:
        text = "Folder";
        break;
    }
    // The element's own item comes first because its children use GetItem() as their parent.
    element.InsertTreeItem(text, parent, kLBTreeLast, parent != kLBTreeNoItem);
    for (CLBTreeElem* c = element.GetFirstChild(); c != nullptr; c = c->GetNextSibling())
        InsertItemsOf(*c, element.GetItem(), borders);
}

} // namespace

void CLBTreeGrating::InsertTreeItems() {
    ILBTreeControl* tree = GetContext() != nullptr ? GetContext()->tree : nullptr;
    if (tree == nullptr)
        return;
    tree->BeginUpdate();
    int borders = 0;
    InsertItemsOf(*this, kLBTreeNoItem, borders);
    tree->EndUpdate();
}

// Layer 0 keeps its number, so the walk starts at the second child and the first layer met becomes
// 1. If layer 2 of 3 was removed, the map gets 1 to 1 and 3 to 2, with no entry for 2.
void CLBTreeGrating::RenumberLayers() {
    ILBTreeDocument* document = GetContext() != nullptr ? GetContext()->document : nullptr;
    if (document == nullptr)
        return;
    document->ResetLayerMap();
    document->SetLayerMapEntry(0, 0);
    int layers = 0, borders = 0;
    CLBTreeElem* top = GetFirstChild();
    for (CLBTreeElem* c = top != nullptr ? top->GetNextSibling() : nullptr; c != nullptr;
         c = c->GetNextSibling())
        c->Renumber(layers, borders);
    // Renumber has already given the layer elements their new indices, while the reorder is
    // applied only here; between the two, GetLayerParams would look up by an index the list does
    // not follow yet.
    document->ApplyLayerReorder();
}
