// The element base of the layer and border tree: its links, items, selection and the helpers
// the element kinds share.
#include "gui/input/lb_tree_elem.h"

#include "gui/input/lb_tree_detail.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "model/lvx_exception.h"

#include <cstdio>
#include <vector>

namespace lb_tree_detail {

// The shared base of the layer and border tree: elements linked by parent, first-child and
// next-sibling pointers, each parent deleting its children, mirrored item by item in a tree
// control reached through the shared context. A new element is first linked under its parent and
// only then given its item. Layer indices and border counts are gathered by recursion through the
// children. The helpers find the project's input, add layers to it and pass a selection on to the
// right pane. Without a control the links still work and the item steps are skipped.
std::string NumberedLabel(const char* word, int number) {
    char text[48];
    std::snprintf(text, sizeof text, "%s %i", word, number);
    return text;
}

CLvxInParams& Params(const SLBTreeContext* context) {
    if (context == nullptr || context->params == nullptr)
        throw CLvxException(LVX_SYSTEM_ERROR);
    return *context->params;
}

void ShowView(const SLBTreeContext* context, int viewId) {
    if (context == nullptr || context->splitter == nullptr)
        return;
    if (context->document != nullptr && context->document->IsTreeBuilding())
        return;
    context->splitter->ShowView(viewId);
}

CLBTreeLayer* AppendLayer(CLBTreeElem& container, int slot) {
    SLBTreeContext* context = container.GetContext();
    int index = -1;
    const bool made = RunReported([&] {
        // The count is read before the insertion, which raises it. With a count of 3 the new layer
        // becomes index 3 and the former layer 3 moves to 4.
        CLayerList& layers = Params(context).GetLayerList();
        // The new layer takes index n, the place of the layer that must stay last.
        index = layers.GetCount();
        layers.InsertLayerWithBorder(index, slot);
    });
    // The layer list goes first, so a refusal leaves neither an element nor an item behind.
    if (!made)
        return nullptr;
    auto* layer = static_cast<CLBTreeLayer*>(
        container.AppendChild(std::make_unique<CLBTreeLayer>(context, index)));
    layer->InsertTreeItem(NumberedLabel("Layer", index), container.GetItem(), kLBTreeLast, true);
    layer->SetDefaultValues();
    return layer;
}

// Containers answer by calling this on themselves, so the search runs depth first. An empty group
// answers −1 and is passed over: an empty group followed by layer 4 gives 4.
int FirstLayerOfChildren(const CLBTreeElem& element) {
    for (const CLBTreeElem* c = element.GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        const int index = c->GetFirstLayerIndex();
        if (index >= 0)
            return index;
    }
    return -1;
}

// Siblings are linked forward only, so every child is asked and a later answer replaces an earlier
// one: 2, 5, −1 gives 5. The result is the last in tree order, not the largest index.
int LastLayerOfChildren(const CLBTreeElem& element) {
    int last = -1;
    for (const CLBTreeElem* c = element.GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        const int index = c->GetLastLayerIndex();
        if (index >= 0)
            last = index;
    }
    return last;
}

void SelectLayerRange(const CLBTreeElem& element) {
    SLBTreeContext* context = element.GetContext();
    if (context != nullptr && context->params != nullptr) {
        const int first = element.GetFirstLayerIndex();
        context->params->SetFolderLayers(first, first >= 0 ? element.GetLastLayerIndex() : -1);
    }
    // ShowView returns on a null context before it uses the id, so the 0 never reaches the
    // splitter.
    ShowView(context, context != nullptr ? context->folderViewId : 0);
}

bool CopyChildren(const CLBTreeElem& from, CLBTreeElem* to, int first) {
    // The list is taken first: a copy never lands among the children being copied, but a
    // target inside `from` would otherwise grow the list while it is walked.
    std::vector<CLBTreeElem*> children;
    for (CLBTreeElem* c = from.GetFirstChild(); c != nullptr; c = c->GetNextSibling())
        children.push_back(c);
    // A border passes 1 because it has already copied its first child itself. When there are no
    // more than `first` children, nothing is copied and the result is true. Copies made before a
    // failure stay in the target.
    for (size_t i = static_cast<size_t>(first); i < children.size(); ++i)
        if (!children[i]->CopyTo(to))
            return false;
    return true;
}

// Climbs the parent links, starting with the element itself. The CopyTo methods use it to refuse a
// target inside the element being copied.
bool IsWithin(const CLBTreeElem* element, const CLBTreeElem* other) {
    for (; element != nullptr; element = element->GetParent())
        if (element == other)
            return true;
    return false;
}

} // namespace lb_tree_detail

using namespace lb_tree_detail;

// ---- CLBTreeElem

CLBTreeElem::CLBTreeElem(SLBTreeContext* context) : m_context(context) {}

// The descendants go first because DeleteItem also removes the items below; in the other order
// they would delete items already gone. The parent's links are not touched here, so a linked
// element has to leave through its parent or UnlinkChild.
CLBTreeElem::~CLBTreeElem() {
    DeleteDescendants();
    if (m_item != kLBTreeNoItem && m_context != nullptr && m_context->tree != nullptr)
        m_context->tree->DeleteItem(m_item);
}

int CLBTreeElem::WriteToStorage(CStorage*) {
    return 0;
}

int CLBTreeElem::Store(CArchive&, int) {
    return 0;
}

int CLBTreeElem::ReadFromStorage(CStorage*) {
    return 0;
}

int CLBTreeElem::Load(CArchive&, int) {
    return 0;
}

int CLBTreeElem::GetFirstLayerIndex() const {
    return -1;
}

int CLBTreeElem::GetLastLayerIndex() const {
    return -1;
}

// The counters are passed by reference through the whole walk, so numbering continues from one
// branch to the next in tree order.
void CLBTreeElem::Renumber(int& layerCounter, int& borderCounter) {
    for (CLBTreeElem* c = m_firstChild; c != nullptr; c = c->m_nextSibling)
        c->Renumber(layerCounter, borderCounter);
}

bool CLBTreeElem::CopyTo(CLBTreeElem*) {
    return false;
}

int CLBTreeElem::GetType() const {
    return kElemType;
}

void CLBTreeElem::Select() {
    ShowView(m_context, SLBTreeContext::kEmptyViewId);
}

LBTreeItem CLBTreeElem::InsertTreeItem(const std::string& text, LBTreeItem parent, LBTreeItem after,
                                       bool expandParent) {
    ILBTreeControl* tree = m_context != nullptr ? m_context->tree : nullptr;
    if (tree == nullptr)
        return kLBTreeNoItem;
    const LBTreeItem item = tree->InsertItem(text, GetImage(), parent, after, expandParent);
    if (item != kLBTreeNoItem) {
        tree->SetItemData(item, this);
        m_item = item;
    }
    return item;
}

int CLBTreeElem::GetChildCount() const {
    int count = 0;
    for (const CLBTreeElem* c = m_firstChild; c != nullptr; c = c->m_nextSibling)
        ++count;
    return count;
}

int CLBTreeElem::CountBorders() const {
    int count = 0;
    // A border counts as 1 and is not entered; other elements are searched. Two borders beside a
    // folder holding one give 3.
    for (const CLBTreeElem* c = m_firstChild; c != nullptr; c = c->m_nextSibling)
        count += c->GetType() == kBorderType ? 1 : c->CountBorders();
    return count;
}

CLBTreeElem* CLBTreeElem::AppendChild(std::unique_ptr<CLBTreeElem> child) {
    return InsertChildAfter(std::move(child), m_lastChild);
}

CLBTreeElem* CLBTreeElem::InsertChildAfter(std::unique_ptr<CLBTreeElem> child, CLBTreeElem* after) {
    // A refused child is still owned by the unique_ptr and is destroyed on return.
    if (!child || (after != nullptr && after->m_parent != this))
        return nullptr;
    CLBTreeElem* c = child.release();
    c->m_parent = this;
    if (after == nullptr) {
        c->m_nextSibling = m_firstChild;
        m_firstChild = c;
    } else {
        c->m_nextSibling = after->m_nextSibling;
        after->m_nextSibling = c;
    }
    // Covers both branches, including the first child of an empty parent, where AppendChild passes
    // a null `after`.
    if (c->m_nextSibling == nullptr)
        m_lastChild = c;
    return c;
}

std::unique_ptr<CLBTreeElem> CLBTreeElem::UnlinkChild(CLBTreeElem* child) {
    if (child == nullptr || child->m_parent != this)
        return nullptr;
    CLBTreeElem* previous = nullptr;
    // The parent check above guarantees that the child is in this list, so the walk ends.
    for (CLBTreeElem* c = m_firstChild; c != child; c = c->m_nextSibling)
        previous = c;
    (previous != nullptr ? previous->m_nextSibling : m_firstChild) = child->m_nextSibling;
    if (m_lastChild == child)
        m_lastChild = previous;
    child->m_nextSibling = nullptr;
    child->m_parent = nullptr;
    return std::unique_ptr<CLBTreeElem>(child);
}

void CLBTreeElem::DeleteChildren() {
    DeleteDescendants();
}

void CLBTreeElem::DeleteDescendants() {
    // Each child deletes its own descendants before its item, so the items go deepest first.
    CLBTreeElem* c = m_firstChild;
    // The list is detached before the first deletion, so this element already counts as childless
    // while its children are destroyed.
    m_firstChild = m_lastChild = nullptr;
    while (c != nullptr) {
        CLBTreeElem* next = c->m_nextSibling;
        c->m_nextSibling = nullptr;
        c->m_parent = nullptr;
        delete c;
        c = next;
    }
}

void CLBTreeElem::SetItemText(const std::string& text) {
    if (m_item != kLBTreeNoItem && m_context != nullptr && m_context->tree != nullptr)
        m_context->tree->SetItemText(m_item, text);
}

int CLBTreeElem::GetImage() const {
    if (m_context == nullptr)
        return -1;
    switch (GetType()) {
    case kLayerType:
        return m_context->layerImage;
    case kBorderType:
        return m_context->borderImage;
    case kGroupType:
        return m_context->groupImage;
    default:
        return m_context->folderImage;
    }
}

// ---- group rebinding

void RebindGroups(CLBTreeElem* first, CLBTreeElem* parent) {
    // A group is rebound before its children are visited, so a nested group takes the border its
    // parent group has just received. Groups under any other parent, or under none, keep their
    // border.
    for (CLBTreeElem* e = first; e != nullptr; e = e->GetNextSibling()) {
        if (e->GetType() == CLBTreeElem::kGroupType && parent != nullptr) {
            auto* group = static_cast<CLBTreeGroup*>(e);
            if (parent->GetType() == CLBTreeElem::kBorderType)
                group->SetBorder(static_cast<CLBTreeBorder*>(parent));
            else if (parent->GetType() == CLBTreeElem::kGroupType)
                group->SetBorder(static_cast<CLBTreeGroup*>(parent)->GetBorder());
        }
        RebindGroups(e->GetFirstChild(), e);
    }
}
