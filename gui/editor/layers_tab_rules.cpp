#include "gui/editor/layers_tab_rules.h"

#include "gui/input/lb_tree_elem.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "gui/shell/drag_tree_rules.h"
#include "model/border_pool.h"
#include "model/layer_list.h"
#include "model/layer_params.h"

#include <memory>

namespace {

int TypeOf(const CLBTreeElem* e) {
    return e != nullptr ? e->GetType() : CLBTreeElem::kElemType;
}

bool IsBorder(const CLBTreeElem* e) {
    return TypeOf(e) == CLBTreeElem::kBorderType;
}
bool IsGroup(const CLBTreeElem* e) {
    return TypeOf(e) == CLBTreeElem::kGroupType;
}
bool IsLayer(const CLBTreeElem* e) {
    return TypeOf(e) == CLBTreeElem::kLayerType;
}
// A folder or the root (a root is a folder that holds layer 0 first).
bool IsFolderKind(const CLBTreeElem* e) {
    return TypeOf(e) == CLBTreeElem::kFolderType || TypeOf(e) == CLBTreeElem::kGratingType;
}
bool IsLayerZero(const CLBTreeElem* e) {
    return IsLayer(e) && TypeOf(e->GetParent()) == CLBTreeElem::kGratingType;
}

CLvxInParams* ParamsOf(const CLBTreeElem* e) {
    return e->GetContext() != nullptr ? e->GetContext()->params : nullptr;
}

// The element is its parent's only child and the parent a border: its border would be left
// without a layer of its own.
bool IsOnlyChildOfBorder(const CLBTreeElem* e) {
    const CLBTreeElem* parent = e->GetParent();
    return IsBorder(parent) && parent->GetFirstChild() == e && parent->GetChildCount() < 2;
}

// How many of the layers 1 … n − 1 lie on the border of a layer element (throws what the
// layer list throws for an index outside it).
int LayersSharingBorder(const CLBTreeElem* layer, int n) {
    CLvxInParams* in = ParamsOf(layer);
    const int slot = static_cast<const CLBTreeLayer*>(layer)->GetLayerParams()->GetBorderIndex();
    int sharing = 0;
    for (int i = 1; i < n; ++i)
        if (in->GetLayerList().GetLayer(i)->GetBorderIndex() == slot)
            ++sharing;
    return sharing;
}

// A layer may leave or go while another layer of 1 … n − 1 shares its border (n must exceed
// `minimum`); a failure to read the layers is shown and refuses.
bool IsBorderShared(const CLBTreeElem* layer, int minimum) {
    CLvxInParams* in = ParamsOf(layer);
    if (in == nullptr)
        return false;
    bool shared = false;
    RunReported([&] {
        const int n = in->BorderCount().GetValue();
        shared = n > minimum && LayersSharingBorder(layer, n) >= 2;
    });
    return shared;
}

} // namespace

bool CanClone(const CLBTreeElem* e, bool busy) {
    return !busy && e != nullptr && e->GetParent() != nullptr && !IsLayerZero(e);
}

bool CanAddLayer(const CLBTreeElem* e, bool busy) {
    if (busy || e == nullptr)
        return false;
    if (IsGroup(e))
        return true;
    if (!IsBorder(e) && !IsFolderKind(e))
        return false;
    for (const CLBTreeElem* last = e->GetLastChild(); last != nullptr;
         last = last->GetLastChild()) {
        if (IsLayer(last) || IsGroup(last))
            return true;
    }
    return false;
}

bool CanDelete(const CLBTreeElem* e, bool busy) {
    if (busy || e == nullptr)
        return false;
    CLvxInParams* in = ParamsOf(e);
    // Rules 1 and 2 read the parameters; when they cannot, the rules after them decide.
    bool decided = false;
    bool verdict = false;
    if (in != nullptr) {
        RunReported([&] {
            if (IsLayer(e)) {
                const int n = in->BorderCount().GetValue();
                // Layer 0 has no border of its own: no other layer shares it.
                verdict = n > 2 && !IsLayerZero(e) && LayersSharingBorder(e, n) >= 2;
                decided = true;
                return;
            }
            const int inUse = in->GetBorderPool().GetCount();
            if ((IsBorder(e) && inUse == 2) ||
                (TypeOf(e) == CLBTreeElem::kFolderType && inUse == e->CountBorders() + 1)) {
                verdict = false;
                decided = true;
            }
        });
    }
    if (decided)
        return verdict;
    const CLBTreeElem* parent = e->GetParent();
    if (parent == nullptr)
        return false;
    if (IsOnlyChildOfBorder(e))
        return false;
    if (TypeOf(parent) == CLBTreeElem::kGratingType) {
        if (parent->GetFirstChild() == e)
            return false;
        const CLBTreeElem* second = parent->GetFirstChild()->GetNextSibling();
        if (IsBorder(e) && e == second && e->GetNextSibling() == nullptr)
            return false;
    }
    return true;
}

bool CanAddFolder(const CLBTreeElem* e, bool busy) {
    return !busy && IsFolderKind(e);
}

bool CanAddLayerGroup(const CLBTreeElem* e, bool busy) {
    return !busy && (IsBorder(e) || IsGroup(e));
}

bool CanDropElement(const CLBTreeElem* dragged, const CLBTreeElem* target, int position,
                    bool busy) {
    if (busy || dragged == nullptr || target == nullptr)
        return false;
    if (dragged->GetParent() == nullptr)
        return false; // the root stays where it is
    if (target->GetParent() == nullptr && position != kDropInto)
        return false; // nothing lies beside the root
    const bool into = position == kDropInto;
    const bool beside = position == kDropBefore || position == kDropAfter;
    switch (dragged->GetType()) {
    case CLBTreeElem::kBorderType:
    case CLBTreeElem::kFolderType:
        return (into && IsFolderKind(target)) ||
               (beside && (IsBorder(target) || IsFolderKind(target))) ||
               (position == kDropAfter && IsLayerZero(target));
    case CLBTreeElem::kLayerType:
        if (IsLayerZero(dragged) || IsOnlyChildOfBorder(dragged) || !IsBorderShared(dragged, 1))
            return false;
        return (into && IsBorder(target)) || IsGroup(target) ||
               (beside && IsLayer(target) && !IsLayerZero(target));
    case CLBTreeElem::kGroupType:
        if (IsOnlyChildOfBorder(dragged))
            return false;
        if (IsGroup(target) || (into && IsBorder(target)))
            return true;
        if (!IsLayer(target) || IsLayerZero(target))
            return false;
        if (position == kDropAfter)
            return true;
        // Before a layer: never ahead of a border's first layer.
        return position == kDropBefore &&
               (target->GetParent()->GetFirstChild() != target || !IsBorder(target->GetParent()));
    default:
        return false;
    }
}

CLBTreeGrating* RootOf(CLBTreeElem* e) {
    while (e != nullptr && e->GetParent() != nullptr)
        e = e->GetParent();
    return e != nullptr && e->GetType() == CLBTreeElem::kGratingType
               ? static_cast<CLBTreeGrating*>(e)
               : nullptr;
}

bool CloneElement(CLBTreeElem* e) {
    if (e == nullptr || e->GetParent() == nullptr || IsLayerZero(e))
        return false;
    const bool copied = e->CopyTo(e->GetParent());
    // A copy that failed half way keeps what it made: the numbering follows the tree.
    if (CLBTreeGrating* root = RootOf(e))
        root->RenumberLayers();
    return copied;
}

bool AddLayerElement(CLBTreeElem* e) {
    if (e == nullptr)
        return false;
    CLBTreeLayer* made = nullptr;
    if (IsGroup(e)) {
        made = static_cast<CLBTreeGroup*>(e)->AddLayer();
    } else {
        if (!IsBorder(e) && !IsFolderKind(e))
            return false;
        CLBTreeElem* container = nullptr;
        for (CLBTreeElem* current = e; container == nullptr;) {
            CLBTreeElem* last = current->GetLastChild();
            if (last == nullptr)
                return false;
            if (IsLayer(last)) {
                container = current;
            } else if (IsGroup(last) && last->GetFirstChild() == nullptr) {
                container = last; // an empty group takes the layer itself
            } else {
                current = last;
            }
        }
        if (IsBorder(container))
            made = static_cast<CLBTreeBorder*>(container)->AddLayer();
        else if (IsGroup(container))
            made = static_cast<CLBTreeGroup*>(container)->AddLayer();
        else
            return false; // layer 0 under the root: no border to put a layer on
    }
    if (made == nullptr)
        return false;
    if (CLBTreeGrating* root = RootOf(e))
        root->RenumberLayers();
    return true;
}

bool DeleteElement(CLBTreeElem* e) {
    CLBTreeElem* parent = e != nullptr ? e->GetParent() : nullptr;
    CLBTreeGrating* root = RootOf(e);
    if (parent == nullptr)
        return false;
    parent->UnlinkChild(e).reset();
    if (root != nullptr)
        root->RenumberLayers();
    return true;
}

bool AddFolderElement(CLBTreeElem* e) {
    if (!IsFolderKind(e))
        return false;
    return static_cast<CLBTreeFolder*>(e)->AppendFolder() != nullptr;
}

bool AddLayerGroupElement(CLBTreeElem* e) {
    if (IsBorder(e))
        return static_cast<CLBTreeBorder*>(e)->AddGroup() != nullptr;
    if (IsGroup(e))
        return static_cast<CLBTreeGroup*>(e)->AddGroup() != nullptr;
    return false;
}

bool RelinkElement(CLBTreeElem* e, CLBTreeElem* newParent, CLBTreeElem* after, bool last) {
    if (e == nullptr || newParent == nullptr || e->GetParent() == nullptr)
        return false;
    if (!last && after == e)
        return true; // right after itself: where it is
    for (const CLBTreeElem* up = newParent; up != nullptr; up = up->GetParent())
        if (up == e)
            return false;
    if (!last && after != nullptr && after->GetParent() != newParent)
        return false;
    std::unique_ptr<CLBTreeElem> owned = e->GetParent()->UnlinkChild(e);
    if (last)
        newParent->AppendChild(std::move(owned));
    else
        newParent->InsertChildAfter(std::move(owned), after);
    if (IsGroup(e))
        RebindGroups(e, newParent);
    return true;
}
