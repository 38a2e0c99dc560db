/*
 * Keeps a tree of nodes that mirrors the scan plan, and edits both together. The nodes live in one
 * map keyed by handle, under a permanent top node; each carries a packed id from which the edits
 * read kind, item number or slot, while the scanning number is found by climbing to the root.
 * Additions of parameters, items and ranges go to the plan first and get nodes only when it
 * accepts them. If a window is attached, it is told of each change to the nodes and is asked for
 * the selection. After adding, RenumberRanges makes labels and plan numbers agree.
 */
#include "gui/editor/scan_plan_tree.h"

#include "gui/core/item_ids.h"
#include "gui/core/scan_params_error.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"

#include <algorithm>

namespace {

// GetChildren and GetLabel return references, so for an unknown node they need something that
// outlives the call to refer to.
const std::vector<ScanNode> kNoScanChildren;
const std::string kNoScanLabel;

// The id holds the slot in the plan, while the label shows the display number. Edits therefore
// still reach the right range after the labels have been renumbered.
uint32_t RangeId(int valueKind, int slot) {
    return PackItemId(kScanItemRange, static_cast<uint32_t>(valueKind), static_cast<uint32_t>(slot),
                      0);
}

// Reads the table directly, without a plan call or a test: the kind must have passed
// ScanKindInRange and the slot must lie below kScanRanges.
bool GlobalSlotUsed(const CScanParams* plan, const SScanKindOf& of, int slot) {
    return of.IsInteger() ? plan->intTables[of.kind].ranges[slot].used
                          : plan->realTables[of.kind].ranges[slot].used;
}

// The column and display number of a used slot of a global kind.
bool GetGlobalRange(CScanParams* plan, const SScanKindOf& of, int slot, int* column, int* number) {
    // The null arguments are values the tree does not use. RebuildBranch also passes null for the
    // display number, as it counts its own.
    const bool ok = of.IsInteger()
                        ? ScanInt_GetRange(plan, of.kind, slot, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, column, number)
                        : ScanReal_GetRange(plan, of.kind, slot, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, column, number);
    ReportScanParamsError(plan, ok);
    return ok;
}

// Whether a range's column belongs to scanning s: its 2D column, or any one-dimensional one.
bool ColumnInScanning(int column, int scanning) {
    // Scanning 3 matches just column kScan2DBase + 3, while scanning 0 matches every column up to
    // and including kScan2DBase.
    return scanning > 0 ? column == kScan2DBase + scanning : column <= kScan2DBase;
}

} // namespace

// The top node exists from the start, so nodes can be added under it before the first build.
CScanPlanTree::CScanPlanTree() {
    m_nodes[kTop] = SNode{};
}

// ---- the nodes

const CScanPlanTree::SNode* CScanPlanTree::Find(ScanNode node) const {
    const auto at = m_nodes.find(node);
    return at == m_nodes.end() ? nullptr : &at->second;
}

CScanPlanTree::SNode* CScanPlanTree::Find(ScanNode node) {
    const auto at = m_nodes.find(node);
    return at == m_nodes.end() ? nullptr : &at->second;
}

bool CScanPlanTree::Exists(ScanNode node) const {
    return node != kNoScanNode && Find(node) != nullptr;
}

ScanNode CScanPlanTree::GetParent(ScanNode node) const {
    const SNode* n = Find(node);
    return n ? n->parent : kNoScanNode;
}

// The reference points into the node's own list. Code that adds or deletes children while walking
// them must take a copy or fetch the list again, as Forget and DeleteChildren do.
const std::vector<ScanNode>& CScanPlanTree::GetChildren(ScanNode node) const {
    const SNode* n = Find(node);
    return n ? n->children : kNoScanChildren;
}

ScanNode CScanPlanTree::GetFirstChild(ScanNode node) const {
    const std::vector<ScanNode>& children = GetChildren(node);
    return children.empty() ? kNoScanNode : children.front();
}

// Gives -1 for the top and for unknown nodes; the sibling functions below take that as having no
// neighbour.
int CScanPlanTree::GetIndexInParent(ScanNode node) const {
    if (node == kTop || !Exists(node))
        return -1;
    const std::vector<ScanNode>& siblings = GetChildren(GetParent(node));
    const auto at = std::find(siblings.begin(), siblings.end(), node);
    return at == siblings.end() ? -1 : static_cast<int>(at - siblings.begin());
}

ScanNode CScanPlanTree::GetNextSibling(ScanNode node) const {
    const int index = GetIndexInParent(node);
    if (index < 0)
        return kNoScanNode;
    const std::vector<ScanNode>& siblings = GetChildren(GetParent(node));
    return static_cast<size_t>(index) + 1 < siblings.size() ? siblings[index + 1] : kNoScanNode;
}

// Zero or less covers both cases without a predecessor: the first child and a node that has no
// index.
ScanNode CScanPlanTree::GetPrevSibling(ScanNode node) const {
    const int index = GetIndexInParent(node);
    if (index <= 0)
        return kNoScanNode;
    return GetChildren(GetParent(node))[index - 1];
}

const std::string& CScanPlanTree::GetLabel(ScanNode node) const {
    const SNode* n = Find(node);
    return n ? n->label : kNoScanLabel;
}

uint32_t CScanPlanTree::GetItemId(ScanNode node) const {
    const SNode* n = Find(node);
    return n ? n->itemId : 0;
}

int CScanPlanTree::GetImage(ScanNode node) const {
    const SNode* n = Find(node);
    return n ? n->image : -1;
}

bool CScanPlanTree::IsExpanded(ScanNode node) const {
    const SNode* n = Find(node);
    return n && n->expanded;
}

int CScanPlanTree::TypeOf(ScanNode node) const {
    return node == kTop ? 0 : static_cast<int>(ItemIdType(GetItemId(node)));
}

// What the index means depends on the node's type: the kind for a parameter, the number for a
// layer or border item, the slot for a range and the plan column for a 2D root.
int CScanPlanTree::IndexOf(ScanNode node) const {
    return static_cast<int>(ItemIdIndex(GetItemId(node)));
}

// With a window attached its selection counts, not m_selected. The answer is checked against the
// map, so a handle that is gone, or the top, reads as no selection.
ScanNode CScanPlanTree::GetSelection() const {
    const ScanNode selected = m_window ? m_window->SelectedNode() : m_selected;
    return Exists(selected) && selected != kTop ? selected : kNoScanNode;
}

// Climbs from the node upwards and counts the node itself as part of its own branch; DeleteNode
// depends on that to drop a selection on the very node it deletes.
bool CScanPlanTree::IsInBranch(ScanNode ancestor, ScanNode node) const {
    for (ScanNode at = node; at != kNoScanNode; at = GetParent(at))
        if (at == ancestor)
            return true;
    return false;
}

// An index beyond the end is cut to the end: 9 in a list of two children inserts at 2. An unknown
// parent gives kNoScanNode and changes nothing.
ScanNode CScanPlanTree::InsertNode(ScanNode parent, size_t index, const std::string& label,
                                   uint32_t itemId, int image) {
    SNode* p = Find(parent);
    if (!p)
        return kNoScanNode;
    // Handles come from a counter and are not given back on deletion, so an old handle fails
    // Exists instead of naming a newer node.
    const ScanNode node = m_nextNode++;
    index = std::min(index, p->children.size());
    p->children.insert(p->children.begin() + static_cast<std::ptrdiff_t>(index), node);
    SNode& n = m_nodes[node];
    n.parent = parent;
    n.label = label;
    n.itemId = itemId;
    n.image = image;
    // Told last, when the node is linked and filled in, so that the window can query it during the
    // call.
    if (m_window)
        m_window->NodeInserted(node);
    return node;
}

ScanNode CScanPlanTree::AppendNode(ScanNode parent, const std::string& label, uint32_t itemId,
                                   int image) {
    return InsertNode(parent, GetChildren(parent).size(), label, itemId, image);
}

// Erases a whole branch from the map, children first. It neither tells the window nor unlinks the
// node from its parent's list; both are left to the caller.
void CScanPlanTree::Forget(ScanNode node) {
    SNode* n = Find(node);
    if (!n)
        return;
    const std::vector<ScanNode> children = n->children;
    for (ScanNode child : children)
        Forget(child);
    // A remembered root must not outlive its node, or RootOfColumn and others would hold a dead
    // handle.
    if (node == m_root1D)
        m_root1D = kNoScanNode;
    for (ScanNode& root : m_roots2D)
        if (root == node)
            root = kNoScanNode;
    m_nodes.erase(node);
}

void CScanPlanTree::DeleteNode(ScanNode node) {
    if (node == kTop) {
        DeleteAllNodes();
        return;
    }
    if (!Exists(node))
        return;
    // The window hears of the deletion while the branch is still complete, so it can look up the
    // nodes it has to remove.
    if (m_window)
        m_window->NodeDeleting(node);
    // Selection and drop highlight are dropped when they lie anywhere in the branch, not just on
    // its head. This has to happen before Forget, because IsInBranch climbs through parents that
    // are erased there.
    if (m_selected != kNoScanNode && IsInBranch(node, m_selected))
        m_selected = kNoScanNode;
    if (m_dropHighlight != kNoScanNode && IsInBranch(node, m_dropHighlight))
        m_dropHighlight = kNoScanNode;
    std::vector<ScanNode>& siblings = Find(GetParent(node))->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    Forget(node);
}

void CScanPlanTree::DeleteChildren(ScanNode node) {
    if (node == kTop) {
        DeleteAllNodes();
        return;
    }
    // The first child is fetched anew in each pass because DeleteNode shortens the list. An
    // unknown node has no children, so the loop ends at once.
    while (ScanNode child = GetFirstChild(node))
        DeleteNode(child);
}

// The window gets a single call for the whole tree instead of one per node. The top node stays in
// the map with an empty list.
void CScanPlanTree::DeleteAllNodes() {
    if (m_window)
        m_window->AllNodesDeleting();
    const std::vector<ScanNode> top = m_nodes[kTop].children;
    for (ScanNode child : top)
        Forget(child);
    m_nodes[kTop].children.clear();
    m_selected = kNoScanNode;
    m_dropHighlight = kNoScanNode;
}

// An unchanged label causes no window call, which lets RenumberRanges set the labels of all
// children without a test of its own.
void CScanPlanTree::SetLabel(ScanNode node, const std::string& label) {
    SNode* n = Find(node);
    if (!n || node == kTop || n->label == label)
        return;
    n->label = label;
    if (m_window)
        m_window->NodeRelabelled(node);
}

// kNoScanNode is accepted and clears the selection; the top and unknown nodes are ignored and
// leave it as it is.
void CScanPlanTree::Select(ScanNode node, bool silent) {
    if (node != kNoScanNode && (!Exists(node) || node == kTop))
        return;
    m_selected = node;
    if (m_window)
        m_window->SelectNode(node, silent);
}

void CScanPlanTree::Select(ScanNode node) {
    Select(node, false);
}

void CScanPlanTree::SelectSilently(ScanNode node) {
    Select(node, true);
}

void CScanPlanTree::SetDropHighlight(ScanNode node) {
    if (node != kNoScanNode && !Exists(node))
        return;
    m_dropHighlight = node;
    if (m_window)
        m_window->DropHighlightNode(node);
}

// The state is stored even without a window, so IsExpanded answers the same either way.
void CScanPlanTree::SetExpanded(ScanNode node, bool expanded) {
    SNode* n = Find(node);
    if (!n || node == kTop)
        return;
    n->expanded = expanded;
    if (!m_window)
        return;
    if (expanded)
        m_window->ExpandNode(node);
    else
        m_window->CollapseNode(node);
}

void CScanPlanTree::Expand(ScanNode node) {
    SetExpanded(node, true);
}

void CScanPlanTree::Collapse(ScanNode node) {
    SetExpanded(node, false);
}

// ---- building

ScanNode CScanPlanTree::RootOfColumn(int column) {
    // Column kScan2DBase itself still counts as one-dimensional, so the first column with a root
    // is kScan2DBase + 1, which belongs to scanning 1.
    if (column <= kScan2DBase || column >= kScanColumns)
        return kNoScanNode;
    // A root is made when its column is first met and goes to the end of the top level. The order
    // of the 2D roots thus follows the order in which entries are found, not their numbers.
    if (!Exists(m_roots2D[column]))
        m_roots2D[column] = AppendNode(
            kTop, Scan2DRootLabel(column - kScan2DBase),
            PackItemId(kScanItem2DRoot, kItemSubtypeLength, static_cast<uint32_t>(column), 0),
            kScanImage2DRoot);
    return m_roots2D[column];
}

// The range takes its value kind from the parent's id, so the parent must be a global parameter or
// a layer or border item.
void CScanPlanTree::AppendRangeNode(ScanNode parent, int number, int slot) {
    AppendNode(parent, ScanRangeLabel(number),
               RangeId(static_cast<int>(ItemIdSubtype(GetItemId(parent))), slot), kScanImageRange);
}

// The item's number goes into the id as its index, from where later edits read it back to address
// the plan.
ScanNode CScanPlanTree::AppendItemNode(ScanNode parent, int kind, const SScanLBGroup& group) {
    const uint32_t itemId = PackItemId(kScanItemLBItem, ItemIdSubtype(GetItemId(parent)),
                                       static_cast<uint32_t>(group.number), 0);
    return AppendNode(parent, ScanLBGroupLabel(kind, group), itemId,
                      kind < kScanFirstBorderKind ? kScanImageLayerGroup : kScanImageBorder);
}

void CScanPlanTree::BuildSubtree(bool with1D, bool highlightOnly, bool with1DLayerGroups) {
    // Selection and highlight are cleared before the nodes go, and silently, because the nodes
    // they name are about to disappear.
    SelectSilently(kNoScanNode);
    SetDropHighlight(kNoScanNode);
    DeleteAllNodes();
    std::fill(std::begin(m_roots2D), std::end(m_roots2D), kNoScanNode);
    m_root1D = kNoScanNode;
    m_noScanning = false;
    if (!m_plan)
        return;
    if (Scan_GetNoScanning(m_plan)) {
        m_noScanning = true;
        // This line is typed as a range in slot 0 but hangs directly under the top. Code that
        // handles ranges tells it apart by its parent, whose type is 0.
        AppendNode(kTop, kScanNoScanningLabel, PackItemId(kScanItemRange, kItemSubtypeLength, 0, 0),
                   kScanImageNoScanning);
        SelectFirstLeaf(highlightOnly);
        return;
    }
    m_root1D = AppendNode(kTop, kScan1DRootLabel,
                          PackItemId(kScanItem1DRoot, kItemSubtypeLength, 0, 0), kScanImage1DRoot);
    // The rows of the parameter table set the order of the parameters under the one-dimensional
    // root; FindInsertPosition keeps to the same order for later additions.
    for (int p = 0; p < kScanParamItemRows; ++p) {
        const uint32_t id = GetScanParamItemId(p);
        const SScanKindOf of = ScanKindOf(id);
        if (!ScanKindInRange(of))
            continue;
        bool present = false;
        if (of.IsLayerOrBorder()) {
            // The number starts at -1 so that a lookup which finds no item leaves the parameter
            // marked as absent.
            int number = -1, scanning = 0;
            ReportScanParamsError(m_plan, ScanLB_GetFirstItem(m_plan, of.kind, &number, &scanning));
            present = number >= 0;
        } else {
            int count = 0;
            ReportScanParamsError(m_plan, of.IsInteger()
                                              ? ScanInt_GetRangeCount(m_plan, of.kind, &count)
                                              : ScanReal_GetRangeCount(m_plan, of.kind, &count));
            present = count >= 1;
        }
        if (!present)
            continue;
        // The node goes under the one-dimensional root even if the parameter has only 2D entries:
        // the copies under the 2D roots take their label and id from it. The two build functions
        // delete it afterwards if it is not wanted there.
        const ScanNode parameter =
            AppendNode(m_root1D, ScanParameterLabel(m_plan, id), id, kScanImageParameter);
        if (of.IsLayerOrBorder())
            BuildLBParameter(parameter, with1D, with1DLayerGroups);
        else
            BuildGlobalParameter(parameter, with1D);
    }
    SelectFirstLeaf(false);
}

// Sorts the used slots by column: one-dimensional ranges go under the given node, 2D ranges under
// a copy of it in their scanning's root. A kind with one range in each of scannings 0 and 2 ends
// up as two parameter nodes with one range each.
void CScanPlanTree::BuildGlobalParameter(ScanNode parameter, bool with1D) {
    const SScanKindOf of = ScanKindOf(GetItemId(parameter));
    bool has1D = false;
    for (int slot = 0; slot < kScanRanges; ++slot) {
        if (!GlobalSlotUsed(m_plan, of, slot))
            continue;
        int column = 0, number = 0;
        if (!GetGlobalRange(m_plan, of, slot, &column, &number))
            continue;
        ScanNode parent = kNoScanNode;
        if (column <= kScan2DBase) {
            parent = parameter;
            has1D = true;
        } else if (ScanNode root = RootOfColumn(column)) {
            parent = FindOrCopyChild(parameter, root);
        } else {
            continue; // a column no scanning has
        }
        AppendRangeNode(parent, number, slot);
    }
    // Deleting comes last because FindOrCopyChild reads label and id from this node. When with1D
    // is false it goes even if it has ranges, having served as the pattern for the copies.
    if (!has1D || !with1D)
        DeleteNode(parameter);
}

// Does for items what BuildGlobalParameter does for ranges: groups with scanning 0 go under the
// given node, the others under a copy in their 2D root.
void CScanPlanTree::BuildLBParameter(ScanNode parameter, bool with1D, bool with1DLayerGroups) {
    const int kind = IndexOf(parameter);
    bool has1D = false;
    for (const SScanLBGroup& group : ScanLBGroupsOf(m_plan, kind)) {
        if (group.scanning < 0 || group.scanning > kScanMax2D)
            continue; // a scanning no column has
        // The parent is found or made before the group is known to be listed, so an unlisted group
        // in a 2D scanning still brings up its root and parameter node.
        const ScanNode parent =
            group.scanning == 0
                ? parameter
                : FindOrCopyChild(parameter, RootOfColumn(kScan2DBase + group.scanning));
        const bool listed = ScanLBGroupListed(kind, group, with1DLayerGroups);
        // A one-dimensional layer group counts even when the tree does not list it; a border
        // without range does not.
        if (group.scanning == 0 && (listed || kind < kScanFirstBorderKind))
            has1D = true;
        if (!listed)
            continue;
        BuildItemNode(AppendItemNode(parent, kind, group), group.scanning);
    }
    if (!has1D || !with1D)
        DeleteNode(parameter);
}

void CScanPlanTree::BuildItemNode(ScanNode item, int scanning) {
    const int kind = IndexOf(ParameterOf(GetParent(item)));
    const int number = IndexOf(item);
    const int column = ScanLBItemColumn(kind, scanning);
    // Used slots need not lie next to each other, so the loop looks at each slot and skips the
    // free ones instead of stopping there.
    for (int slot = 0; slot < kScanRanges; ++slot) {
        int display = 0;
        bool used = false;
        const bool ok =
            ScanLB_GetRange(m_plan, kind, number, slot, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, column, &display, &used);
        ReportScanParamsError(m_plan, ok);
        if (!ok)
            break; // no such item: no slot of it can be read
        if (used)
            AppendRangeNode(item, display, slot);
    }
}

// Refills one parameter or item from the plan without touching the rest of the tree. Ranges are
// numbered here by their order, 1, 2, 3, whereas the full build shows the display numbers stored
// in the plan.
void CScanPlanTree::RebuildBranch(ScanNode node) {
    if (!Exists(node) || node == kTop || !m_plan)
        return;
    Collapse(node);
    DeleteChildren(node);
    const int type = TypeOf(node);
    const SScanKindOf of = ScanKindOf(GetItemId(node));
    const int scanning = GetScanningNumber(node);
    if (type == kItemTypeGlobal && ScanKindInRange(of)) {
        int count = 0;
        ReportScanParamsError(
            m_plan, of.IsInteger()
                        ? ScanInt_CountScanningRanges(m_plan, of.kind, scanning, &count)
                        : ScanReal_CountScanningRanges(m_plan, of.kind, scanning, &count));
        int listed = 0;
        // Stops as soon as the counted number of ranges is listed. With slots 0 and 4 used in this
        // scanning the count is 2: the labels get numbers 1 and 2, the ids slots 0 and 4.
        for (int slot = 0; slot < kScanRanges && listed < count; ++slot) {
            int column = 0;
            if (!GlobalSlotUsed(m_plan, of, slot) ||
                !GetGlobalRange(m_plan, of, slot, &column, nullptr))
                continue;
            if (ColumnInScanning(column, scanning))
                AppendNode(node, ScanRangeLabel(++listed), RangeId(of.valueKind, slot),
                           kScanImageRange);
        }
    } else if (of.IsLayerOrBorder() && ScanKindInRange(of)) {
        // The list holds the kind's items of all scannings, so its size is just an upper limit for
        // n. For one scanning the loop often ends earlier, at the first n that is not found. The
        // count starts at 1.
        const size_t items = m_plan->lbItems[of.kind].size();
        for (int n = 1; static_cast<size_t>(n) <= items; ++n) {
            int number = 0;
            const bool found = ScanLB_GetNthItem(m_plan, of.kind, scanning, n, &number);
            ReportScanParamsError(m_plan, found); // the end of the list: code 17, no box
            if (!found)
                break;
            SScanLBGroup group;
            group.number = number;
            group.scanning = scanning;
            ReportScanParamsError(m_plan,
                                  ScanLB_GetItemHeader(m_plan, of.kind, number, scanning,
                                                       &group.start, &group.end, &group.step,
                                                       nullptr, nullptr, nullptr, nullptr));
            // The call goes one level down: the new node is an item, so it is filled by the last
            // branch, which makes ranges and does not recurse.
            RebuildBranch(AppendItemNode(node, of.kind, group));
        }
    } else if (type == kScanItemLBItem) {
        const int kind = IndexOf(GetParent(node));
        const int number = IndexOf(node);
        const int column = ScanLBItemColumn(kind, scanning);
        int listed = 0;
        for (int slot = 0; slot < kScanRanges; ++slot) {
            bool used = false;
            const bool ok =
                ScanLB_GetRange(m_plan, kind, number, slot, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, column, nullptr, &used);
            ReportScanParamsError(m_plan, ok);
            if (!ok)
                break;
            if (used)
                AppendNode(node, ScanRangeLabel(++listed),
                           RangeId(static_cast<int>(ItemIdSubtype(GetItemId(node))), slot),
                           kScanImageRange);
        }
    }
}

void CScanPlanTree::FillParameterList(IScanParamList& list) const {
    // The names are the plan's kind tables; a tree not yet given its plan reads them all the same.
    CScanParams names;
    CScanParams* plan = m_plan ? m_plan : &names;
    list.DeleteAllRows();
    for (int p = 0; p < kScanParamItemRows; ++p) {
        // Rows of type 0 are left out, so a list row need not equal its table row. The id goes
        // along with each row, and AddParameter reads it from there.
        if (kScanParamItems[p].type == 0)
            continue;
        const uint32_t id = GetScanParamItemId(p);
        list.AppendRow(ScanParameterLabel(plan, id), id);
    }
    // A negative top row is raised to 0, so a filled list ends up with a selected row.
    if (list.GetRowCount() > 0)
        list.SelectRow(std::max(0, list.GetTopRow()));
}

// Follows the first child down and expands each node it passes, so that the leaf is visible. A
// root without children is itself the leaf.
void CScanPlanTree::SelectFirstLeaf(bool highlightOnly) {
    ScanNode node = GetFirstTopItem();
    if (!node)
        return;
    while (ScanNode child = GetFirstChild(node)) {
        Expand(node);
        node = child;
    }
    if (highlightOnly)
        SetDropHighlight(node);
    else
        SelectSilently(node);
}

void CScanPlanTree::SelectFirst2DLeaf() {
    // The first 2D root follows "1d scannings" at the top level.
    ScanNode node = GetNextSibling(GetFirstTopItem());
    // Without a second top-level item there is no 2D scanning, and the selection stays as it was.
    if (!node)
        return;
    while (ScanNode child = GetFirstChild(node)) {
        Expand(node);
        node = child;
    }
    SelectSilently(node);
}

// ---- queries

int CScanPlanTree::GetScanningNumber(ScanNode node) const {
    // Climbs until it meets a root, so it works for the root itself as well as for parameters,
    // items and ranges. Nodes outside a root give 0, the same as one-dimensional ones.
    for (ScanNode at = node; at != kNoScanNode && at != kTop; at = GetParent(at)) {
        const int type = TypeOf(at);
        if (type == kScanItem1DRoot)
            return 0;
        // The number is read from the label, not from the column in the id: renumbering rewrites
        // the labels and leaves the ids as they were made.
        if (type == kScanItem2DRoot)
            return ScanningNumberOfLabel(GetLabel(at));
    }
    return 0;
}

bool CScanPlanTree::HasListSelection(const IScanParamList& list) {
    return list.GetSelectedRow() >= 0;
}

bool CScanPlanTree::IsParameterSelected() const {
    if (!Editable())
        return false;
    const int type = TypeOf(GetSelection());
    return type == kItemTypeGlobal || type == kItemTypeLayer || type == kItemTypeBorder;
}

// The node itself counts if it is a parameter. A range of a layer group is two steps below its
// parameter, a global range one.
ScanNode CScanPlanTree::ParameterOf(ScanNode node) const {
    for (ScanNode at = node; at != kNoScanNode && at != kTop; at = GetParent(at)) {
        const int type = TypeOf(at);
        if (type == kItemTypeGlobal || type == kItemTypeLayer || type == kItemTypeBorder)
            return at;
    }
    return kNoScanNode;
}

int CScanPlanTree::GlobalRangeCount(const SScanKindOf& of) const {
    int count = 0;
    ReportScanParamsError(m_plan, of.IsInteger() ? ScanInt_GetRangeCount(m_plan, of.kind, &count)
                                                 : ScanReal_GetRangeCount(m_plan, of.kind, &count));
    return count;
}

// The value set beforehand is one past the last slot index and stands for no free slot.
int CScanPlanTree::FreeGlobalSlot(const SScanKindOf& of) const {
    int slot = kScanRanges;
    ReportScanParamsError(m_plan, of.IsInteger()
                                      ? ScanInt_GetFreeRangeSlot(m_plan, of.kind, &slot)
                                      : ScanReal_GetFreeRangeSlot(m_plan, of.kind, &slot));
    return slot;
}

int CScanPlanTree::LBRangeCount(int kind, int number, int scanning) const {
    int count = 0;
    ReportScanParamsError(m_plan, ScanLB_GetRangeCount(m_plan, kind, number, scanning, &count));
    return count;
}

// With a range selected, its owner is judged. For a global kind the limit covers the ranges of all
// scannings together, since they share one set of slots; for an item it covers that item's ranges.
bool CScanPlanTree::CanAddRange() const {
    if (!Editable())
        return false;
    ScanNode node = GetSelection();
    if (TypeOf(node) == kScanItemRange)
        node = GetParent(node);
    const SScanKindOf of = ScanKindOf(GetItemId(node));
    if (TypeOf(node) == kItemTypeGlobal && ScanKindInRange(of))
        return GlobalRangeCount(of) < kScanEditorMaxRanges;
    if (TypeOf(node) == kScanItemLBItem)
        return LBRangeCount(IndexOf(GetParent(node)), IndexOf(node), GetScanningNumber(node)) <
               kScanEditorMaxRanges;
    return false;
}

// At least one range has to stay with its owner. For a global kind the count is taken per
// scanning: with one one-dimensional range and two in 2D scanning 1, the former cannot be removed
// but either of the latter can.
bool CScanPlanTree::CanRemoveRange() const {
    if (!Editable())
        return false;
    const ScanNode range = GetSelection();
    if (TypeOf(range) != kScanItemRange)
        return false;
    const ScanNode parent = GetParent(range);
    const SScanKindOf of = ScanKindOf(GetItemId(parent));
    const int scanning = GetScanningNumber(parent);
    if (TypeOf(parent) == kItemTypeGlobal && ScanKindInRange(of)) {
        int count = 0;
        ReportScanParamsError(
            m_plan, of.IsInteger()
                        ? ScanInt_CountScanningRanges(m_plan, of.kind, scanning, &count)
                        : ScanReal_CountScanningRanges(m_plan, of.kind, scanning, &count));
        return count > 1;
    }
    if (TypeOf(parent) == kScanItemLBItem)
        return LBRangeCount(IndexOf(GetParent(parent)), IndexOf(parent), scanning) > 1;
    return false;
}

bool CScanPlanTree::CanAddLayerBorderItem() const {
    if (!Editable())
        return false;
    ScanNode node = GetSelection();
    if (TypeOf(node) == kScanItemLBItem)
        node = GetParent(node);
    const SScanKindOf of = ScanKindOf(GetItemId(node));
    if (!of.IsLayerOrBorder() || !ScanKindInRange(of))
        return false;
    // The limit applies to the kind's items in all scannings together, because the plan keeps them
    // in one list.
    return m_plan->lbItems[of.kind].size() < static_cast<size_t>(kScanEditorMaxItems);
}

// An item without siblings stays: with it the parameter would lose its last entry, and removing
// that is the task of RemoveParameter.
bool CScanPlanTree::CanRemoveLayerBorderItem() const {
    if (!Editable())
        return false;
    const ScanNode item = GetSelection();
    return TypeOf(item) == kScanItemLBItem && (GetPrevSibling(item) || GetNextSibling(item));
}

bool CScanPlanTree::CanAdd2DScanning() const {
    return Editable() && Get2DScanningCount() < kScanEditorMax2D;
}

int CScanPlanTree::Get2DScanningCount() const {
    int count = 0;
    for (ScanNode root : GetChildren(kTop))
        if (TypeOf(root) == kScanItem2DRoot)
            ++count;
    return count;
}

// ---- helpers

ScanNode CScanPlanTree::FindOrCopyChild(ScanNode source, ScanNode parent) {
    // Labels decide, so several ranges of one parameter in the same scanning share one copy. The
    // copy takes over the source's id and with it the kind. A missing parent gives kNoScanNode.
    for (ScanNode child : GetChildren(parent))
        if (GetLabel(child) == GetLabel(source))
            return child;
    return AppendNode(parent, GetLabel(source), GetItemId(source), kScanImageParameter);
}

// Returns the place after the last child that comes earlier in the parameter table. With children
// at table positions 2, 5 and 9, an item at position 7 gets index 2. Children that are not in the
// table do not count.
size_t CScanPlanTree::FindInsertPosition(uint32_t itemId, ScanNode root) const {
    const int position = ScanParamTablePosition(itemId);
    const std::vector<ScanNode>& children = GetChildren(root);
    size_t index = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const int p = ScanParamTablePosition(GetItemId(children[i]));
        if (p >= 0 && p < position)
            index = i + 1;
    }
    return index;
}

bool CScanPlanTree::HasChildNamed(ScanNode parent, const std::string& label) const {
    for (ScanNode child : GetChildren(parent))
        if (GetLabel(child) == label)
            return true;
    return false;
}

// ---- edits

ScanNode CScanPlanTree::AddParameter(IScanParamList& list, bool check) {
    // Reset on each call. Only the refusals that have a reason of their own set it again; other
    // failures return kNoScanNode and leave it at kScanAddNoFailure.
    m_lastAddFailure = kScanAddNoFailure;
    if (!Editable() || (check && !HasListSelection(list)))
        return kNoScanNode;
    // The target scanning follows the selected item.
    const ScanNode selected = GetSelection();
    ScanNode target = kNoScanNode;
    switch (TypeOf(selected)) {
    case kItemTypeGlobal:
        target = GetParent(selected);
        break;
    // The way up to the root depends on the owner: a global range passes its parameter, while a
    // layer or border range passes item and parameter.
    case kScanItemRange: {
        const ScanNode parent = GetParent(selected);
        target = GetParent(TypeOf(parent) == kScanItemLBItem ? GetParent(parent) : parent);
        break;
    }
    case kScanItem2DRoot:
        target = selected;
        break;
    default:
        target = GetFirstTopItem();
        break;
    }
    if (!target || target == kTop)
        return kNoScanNode;
    // A 2D scanning takes two parameters, one for each dimension, so a third is refused before the
    // plan is asked.
    if (TypeOf(target) == kScanItem2DRoot && GetChildren(target).size() >= 2) {
        m_lastAddFailure = kScanAddTwoParameters;
        return kNoScanNode;
    }
    const int row = list.GetSelectedRow();
    if (row < 0)
        return kNoScanNode;
    const uint32_t id = list.GetRowItemId(row);
    const SScanKindOf of = ScanKindOf(id);
    if (ScanParamTablePosition(id) < 0 || !ScanKindInRange(of))
        return kNoScanNode;
    // Keeps the row unless it is the last one: of five rows, row 2 stays 2 and row 4 becomes 3.
    const int rowAfter = row + 1 < list.GetRowCount() ? row : row - 1;
    const int scanning = GetScanningNumber(target);
    const std::string label = ScanParameterLabel(m_plan, id);

    if (of.IsLayerOrBorder()) {
        // A layer or border kind may occur once per scanning as a parameter; further items are
        // added below it through AddLayerBorderItem.
        if (ScanLB_HasScanning(m_plan, of.kind, scanning)) {
            m_lastAddFailure = kScanAddItemInScanning;
            return kNoScanNode;
        }
        const int number = ScanLB_AddItem(m_plan, of.kind, scanning, 1);
        ReportScanParamsError(m_plan, number != 0);
        if (number == 0)
            return kNoScanNode;
        const bool ranged = ScanLB_AddRange(m_plan, of.kind, number, scanning, 1);
        ReportScanParamsError(m_plan, ranged);
        // An item without a range must not stay behind in the plan, so the one just added is taken
        // out again before giving up.
        if (!ranged) {
            ReportScanParamsError(m_plan, ScanLB_RemoveItem(m_plan, of.kind, number, scanning));
            return kNoScanNode;
        }
        const ScanNode parameter =
            InsertNode(target, FindInsertPosition(id, target), label, id, kScanImageParameter);
        list.SelectRow(rowAfter);
        // The new node has no children yet; they are read back from the plan, which by now holds
        // the item and its range.
        RebuildBranch(parameter);
        SelectSilently(parameter);
        Expand(parameter);
        if (ScanNode first = GetFirstChild(parameter)) {
            Expand(first);
            RenumberRanges(first);
        }
        return parameter;
    }

    if (HasChildNamed(target, label)) {
        m_lastAddFailure = kScanAddGlobalThere;
        return kNoScanNode;
    }
    // The plan's add functions report only success, not the slot they fill. The free slot is
    // therefore asked for beforehand, and the new node is made for it.
    const int slot = FreeGlobalSlot(of);
    if (slot >= kScanEditorMaxRanges)
        return kNoScanNode;
    const bool added = of.IsInteger() ? ScanInt_AddRange(m_plan, of.kind, scanning)
                                      : ScanReal_AddRange(m_plan, of.kind, scanning);
    ReportScanParamsError(m_plan, added);
    if (!added)
        return kNoScanNode;
    const ScanNode parameter =
        InsertNode(target, FindInsertPosition(id, target), label, id, kScanImageParameter);
    AppendNode(parameter, ScanRangeLabel(slot + 1), RangeId(of.valueKind, slot), kScanImageRange);
    list.SelectRow(rowAfter);
    SelectSilently(parameter);
    Expand(parameter);
    // The label made from the slot is provisional. If slot 3 was the free one, the range is first
    // labelled 4 and becomes 1 here, in the tree and in the plan.
    RenumberRanges(parameter);
    return parameter;
}

// Numbers the new item one above the highest in the same scanning: after items 1 and 3 comes 4,
// and the gap stays open. It is then added with a first range, or not at all.
ScanNode CScanPlanTree::AddLayerBorderItem(bool check) {
    if (!Editable() || (check && !CanAddLayerBorderItem()))
        return kNoScanNode;
    ScanNode parameter = GetSelection();
    if (TypeOf(parameter) == kScanItemLBItem)
        parameter = GetParent(parameter);
    const SScanKindOf of = ScanKindOf(GetItemId(parameter));
    if (!of.IsLayerOrBorder() || !ScanKindInRange(of))
        return kNoScanNode;
    const int scanning = GetScanningNumber(parameter);
    int highest = 0;
    ReportScanParamsError(m_plan, ScanLB_GetMaxItemNumber(m_plan, of.kind, scanning, &highest));
    const int wanted = highest + 1;
    const int number = ScanLB_AddItem(m_plan, of.kind, scanning, wanted);
    ReportScanParamsError(m_plan, number != 0);
    if (number == 0)
        return kNoScanNode;
    const bool ranged = ScanLB_AddRange(m_plan, of.kind, number, scanning, wanted);
    ReportScanParamsError(m_plan, ranged);
    // Undoes the first step when the second fails, so that plan and tree both stay without the
    // item.
    if (!ranged) {
        ReportScanParamsError(m_plan, ScanLB_RemoveItem(m_plan, of.kind, number, scanning));
        return kNoScanNode;
    }
    SScanLBGroup group;
    group.number = number;
    group.scanning = scanning;
    // The interval is read back from the plan, because the item's label is made from what is
    // stored there.
    ReportScanParamsError(m_plan, ScanLB_GetItemHeader(m_plan, of.kind, number, scanning,
                                                       &group.start, &group.end, &group.step,
                                                       nullptr, nullptr, nullptr, nullptr));
    const ScanNode item = AppendItemNode(parameter, of.kind, group);
    RebuildBranch(item);
    SelectSilently(item);
    Expand(item);
    RenumberRanges(item);
    return item;
}

ScanNode CScanPlanTree::AddRange(bool check) {
    if (!Editable() || (check && !CanAddRange()))
        return kNoScanNode;
    ScanNode owner = GetSelection();
    if (TypeOf(owner) == kScanItemRange)
        owner = GetParent(owner);
    const int scanning = GetScanningNumber(owner);
    int slot = kScanRanges;
    if (TypeOf(owner) == kItemTypeGlobal) {
        const SScanKindOf of = ScanKindOf(GetItemId(owner));
        if (!ScanKindInRange(of))
            return kNoScanNode;
        // Asked before adding, as in AddParameter, because the node's id needs the slot.
        slot = FreeGlobalSlot(of);
        if (slot >= kScanEditorMaxRanges)
            return kNoScanNode;
        const bool added = of.IsInteger() ? ScanInt_AddRange(m_plan, of.kind, scanning)
                                          : ScanReal_AddRange(m_plan, of.kind, scanning);
        ReportScanParamsError(m_plan, added);
        if (!added)
            return kNoScanNode;
    } else if (TypeOf(owner) == kScanItemLBItem) {
        const int kind = IndexOf(GetParent(owner));
        const int number = IndexOf(owner);
        // The plan names slot 0 as the free slot of a full item.
        if (LBRangeCount(kind, number, scanning) >= kScanRanges)
            return kNoScanNode;
        const bool free = ScanLB_GetFreeRangeSlot(m_plan, kind, number, scanning, &slot);
        ReportScanParamsError(m_plan, free);
        if (!free || slot >= kScanEditorMaxRanges)
            return kNoScanNode;
        const bool added = ScanLB_AddRange(m_plan, kind, number, scanning, slot + 1);
        ReportScanParamsError(m_plan, added);
        if (!added)
            return kNoScanNode;
    } else {
        return kNoScanNode;
    }
    const ScanNode range = AppendNode(
        owner, ScanRangeLabel(slot + 1),
        RangeId(static_cast<int>(ItemIdSubtype(GetItemId(owner))), slot), kScanImageRange);
    // The node was appended last, while its slot may lie between others. With slots 0 and 2 in use
    // and 1 free, the children hold slots 0, 2 and 1 and get the numbers 1, 2 and 3 in that order,
    // in the plan as well.
    RenumberRanges(owner);
    SelectSilently(range);
    return range;
}

// Numbers the ranges by their order in the tree and writes each number to the plan under the
// range's slot. The node must be the direct owner of ranges, because each child gets a range
// label.
void CScanPlanTree::RenumberRanges(ScanNode node) {
    if (!Editable() || !Exists(node))
        return;
    const int type = TypeOf(node);
    const int scanning = GetScanningNumber(node);
    const SScanKindOf of = ScanKindOf(GetItemId(node));
    const std::vector<ScanNode> children = GetChildren(node);
    int number = 0;
    for (ScanNode child : children) {
        ++number;
        SetLabel(child, ScanRangeLabel(number));
        const int slot = IndexOf(child);
        if (type == kItemTypeGlobal && ScanKindInRange(of))
            ReportScanParamsError(
                m_plan, of.IsInteger()
                            ? ScanInt_SetRangeNumber(m_plan, of.kind, scanning, slot, number)
                            : ScanReal_SetRangeNumber(m_plan, of.kind, scanning, slot, number));
        else if (type == kScanItemLBItem)
            ReportScanParamsError(m_plan,
                                  ScanLB_SetRangeNumber(m_plan, IndexOf(GetParent(node)), scanning,
                                                        IndexOf(node), slot, number));
    }
}

// Without a range argument the selected one is removed. With check false even an owner's last
// range can go, which is what the removal of whole items and parameters needs.
bool CScanPlanTree::RemoveRange(bool check, ScanNode range) {
    if (!Editable() || (check && !CanRemoveRange()))
        return false;
    if (range == kNoScanNode)
        range = GetSelection();
    if (TypeOf(range) != kScanItemRange || !Exists(range))
        return false;
    const ScanNode parent = GetParent(range);
    const int slot = IndexOf(range);
    if (TypeOf(parent) == kItemTypeGlobal) {
        const SScanKindOf of = ScanKindOf(GetItemId(parent));
        if (!ScanKindInRange(of))
            return false;
        // A failure of the plan is reported but does not end the removal; the node goes in either
        // case.
        ReportScanParamsError(m_plan, of.IsInteger() ? ScanInt_RemoveRange(m_plan, of.kind, slot)
                                                     : ScanReal_RemoveRange(m_plan, of.kind, slot));
    } else if (TypeOf(parent) == kScanItemLBItem) {
        ReportScanParamsError(m_plan,
                              ScanLB_RemoveRange(m_plan, IndexOf(GetParent(parent)),
                                                 IndexOf(parent), GetScanningNumber(parent), slot));
    } else {
        return false;
    }
    // The neighbours have to be looked up while the range is still in its parent's list.
    const ScanNode next = GetNextSibling(range);
    SelectSilently(next ? next : GetPrevSibling(range));
    // As the user's: the view stores the fields of the range it showed.
    Select(parent);
    // The selection has moved to the parent by now, so it does not lie on the node being deleted.
    // The remaining ranges keep their numbers; nothing is renumbered here.
    DeleteNode(range);
    return true;
}

bool CScanPlanTree::RemoveLayerBorderItem(bool check, ScanNode item) {
    if (!Editable() || (check && !CanRemoveLayerBorderItem()))
        return false;
    if (item == kNoScanNode)
        item = GetSelection();
    if (TypeOf(item) != kScanItemLBItem)
        return false;
    const ScanNode parameter = GetParent(item);
    // The item to select afterwards is chosen before anything is deleted: the next one, or for the
    // last item the one before it.
    const ScanNode next = GetNextSibling(item);
    const ScanNode neighbour = next ? next : GetPrevSibling(item);
    // If a range cannot be removed in the regular way, its node is deleted directly. Without that
    // the same first child would come up again and the loop would not end.
    while (ScanNode range = GetFirstChild(item))
        if (!RemoveRange(false, range))
            DeleteNode(range);
    ReportScanParamsError(m_plan, ScanLB_RemoveItem(m_plan, IndexOf(parameter), IndexOf(item),
                                                    GetScanningNumber(parameter)));
    // RemoveRange leaves the selection on the range's parent, which is this item, so it is cleared
    // before the node goes.
    if (GetSelection() == item)
        SelectSilently(kNoScanNode);
    DeleteNode(item);
    SelectSilently(neighbour);
    Select(parameter);
    return true;
}

// Returns 0 when the parameter is gone and -1 when there was none to remove. The entries are
// removed from the leaves upwards, so the plan loses ranges before items and the tree loses the
// parameter last.
int CScanPlanTree::RemoveParameter(bool check) {
    if (!Editable() || (check && !IsParameterSelected()))
        return -1;
    ScanNode parameter = GetSelection();
    // With a 2D root selected its first parameter is meant. Only a call with check false gets this
    // far, since the test above demands a selected parameter.
    if (TypeOf(parameter) == kScanItem2DRoot)
        parameter = GetFirstChild(parameter);
    const int type = TypeOf(parameter);
    if (type != kItemTypeGlobal && type != kItemTypeLayer && type != kItemTypeBorder)
        return -1;
    if (type == kItemTypeGlobal) {
        while (ScanNode range = GetFirstChild(parameter))
            if (!RemoveRange(false, range))
                DeleteNode(range);
    } else {
        // The same rule as for ranges holds at both levels: each pass has to take the first child
        // away, by the regular removal or by deleting its node.
        while (ScanNode item = GetFirstChild(parameter)) {
            while (ScanNode range = GetFirstChild(item))
                if (!RemoveRange(false, range))
                    DeleteNode(range);
            if (!RemoveLayerBorderItem(false, item))
                DeleteNode(item);
        }
    }
    if (GetSelection() == parameter)
        SelectSilently(kNoScanNode);
    DeleteNode(parameter);
    return 0;
}

ScanNode CScanPlanTree::Add2DScanning() {
    // A 50th scanning would have no column in the plan: nothing could ever be added to it.
    if (!CanAdd2DScanning())
        return kNoScanNode;
    const int number = Get2DScanningCount() + 1;
    const ScanNode root = AppendNode(kTop, Scan2DRootLabel(number),
                                     PackItemId(kScanItem2DRoot, kItemSubtypeLength,
                                                static_cast<uint32_t>(kScan2DBase + number), 0),
                                     kScanImage2DRoot);
    // The new number is one above the count and may already be taken. With roots 1 and 3 the new
    // one is also labelled 3; renumbering then moves the old 3 to 2, and the labels read 1, 2, 3.
    Renumber2DScannings();
    return root;
}

// Asks the plan and not the tree, so entries that no node shows count as well. Renumber2DScannings
// depends on this to find numbers that are really free.
bool CScanPlanTree::IsScanningUsed(int scanning) const {
    for (int kind = 0; kind < kScanRealKinds; ++kind) {
        int count = 0;
        ScanReal_CountScanningRanges(m_plan, kind, scanning, &count);
        if (count > 0)
            return true;
    }
    for (int kind = 0; kind < kScanIntKinds; ++kind) {
        int count = 0;
        ScanInt_CountScanningRanges(m_plan, kind, scanning, &count);
        if (count > 0)
            return true;
    }
    for (int kind = 0; kind < kScanLBKinds; ++kind)
        if (ScanLB_HasScanning(m_plan, kind, scanning))
            return true;
    return false;
}

// A parameter counts only if it has children. A root without entries has nothing in the plan to
// move and just needs a new label.
bool CScanPlanTree::RootHoldsEntries(ScanNode root) const {
    for (ScanNode parameter : GetChildren(root))
        if (!GetChildren(parameter).empty())
            return true;
    return false;
}

// Moves the entries in the plan only; nodes and labels stay as they are. Global ranges are
// addressed by slot and do not need the old scanning, layer and border items do.
void CScanPlanTree::MoveScanningToNumber(ScanNode root, int from, int to) {
    for (ScanNode parameter : GetChildren(root)) {
        const SScanKindOf of = ScanKindOf(GetItemId(parameter));
        if (!ScanKindInRange(of))
            continue;
        if (of.type == kItemTypeGlobal) {
            for (ScanNode range : GetChildren(parameter)) {
                const int slot = IndexOf(range);
                ReportScanParamsError(
                    m_plan, of.IsInteger() ? ScanInt_SetRangeScanning(m_plan, of.kind, slot, to)
                                           : ScanReal_SetRangeScanning(m_plan, of.kind, slot, to));
            }
            continue;
        }
        for (ScanNode item : GetChildren(parameter)) {
            // The item changes its scanning with its first range that moves.
            int at = from;
            for (ScanNode range : GetChildren(item)) {
                const bool moved =
                    ScanLB_SetScanning(m_plan, of.kind, IndexOf(item), at, IndexOf(range), to);
                ReportScanParamsError(m_plan, moved);
                // From the first move on, the item is found under its new scanning. Going from 3
                // to 2 with two ranges, the first call looks for the item in 3, the second in 2. A
                // failed move leaves the key as it was.
                if (moved)
                    at = to;
            }
        }
    }
}

void CScanPlanTree::Renumber2DScannings() {
    if (!Editable())
        return;
    // A copy, from which the one-dimensional root is taken out. What remains gives the new
    // numbers: the root at position 0 becomes scanning 1.
    std::vector<ScanNode> roots = GetChildren(kTop);
    if (!roots.empty() && GetLabel(roots.front()) == kScan1DRootLabel)
        roots.erase(roots.begin());

    // The plan keys a layer or border item by number and scanning and refuses to move an item
    // onto a key another item holds, while it moves the ranges of global kinds by slot without
    // such a test. A root moved straight onto a number that a later root still uses would
    // therefore split: its global ranges move, its items stay and the two scannings exchange
    // items. So a root moves only onto a number nothing in the plan uses; when every target is
    // taken the moves form cycles, and one root of a cycle first moves aside onto a free number.
    struct SMove {
        ScanNode root;
        int at; // the scanning its entries are in now
        int to;
    };
    std::vector<SMove> pending;
    for (size_t i = 0; i < roots.size(); ++i) {
        const int to = static_cast<int>(i) + 1;
        // Read from the current label, which is why the labels must not change before all moves
        // are done.
        const int at = GetScanningNumber(roots[i]);
        if (at != to && RootHoldsEntries(roots[i]))
            pending.push_back({roots[i], at, to});
    }
    // Finds the waiting root whose entries sit in the given scanning, or the end if none does.
    const auto heldBy = [&](int scanning) {
        return std::find_if(pending.begin(), pending.end(),
                            [&](const SMove& m) { return m.at == scanning; });
    };
    // Every round moves a root onto its target or breaks a cycle; the bound is a safety net.
    for (int round = 0; !pending.empty() && round < 4 * kScanMax2D; ++round) {
        // A free target is taken first, and each such move may free the next. Roots 2 and 3 with
        // targets 1 and 2: 2 moves to 1, which empties 2 for the root from 3.
        const auto free = std::find_if(pending.begin(), pending.end(),
                                       [&](const SMove& m) { return !IsScanningUsed(m.to); });
        if (free != pending.end()) {
            MoveScanningToNumber(free->root, free->at, free->to);
            pending.erase(free);
            continue;
        }
        // A root on a cycle: following the holders of the targets leads back to it.
        auto onCycle = pending.end();
        // Two roots labelled 2 and 1 show the cycle: they want 1 and 2, and neither is free. With
        // 3 unused the first goes to 3, then the second to 2, then the first from 3 to 1.
        for (auto m = pending.begin(); m != pending.end() && onCycle == pending.end(); ++m) {
            auto at = heldBy(m->to);
            // The number of steps is limited because the walk can run into a cycle that does not
            // contain its starting root and would then circle without end.
            for (size_t step = 0; at != pending.end() && step < pending.size(); ++step) {
                if (at == m) {
                    onCycle = m;
                    break;
                }
                at = heldBy(at->to);
            }
        }
        // A number that is some root's target is no use as a parking place, since it would block
        // that root. Zero means that nothing was found.
        int spare = 0;
        for (int n = 1; n <= kScanMax2D && spare == 0; ++n)
            if (!IsScanningUsed(n) && std::none_of(pending.begin(), pending.end(),
                                                   [&](const SMove& m) { return m.to == n; }))
                spare = n;
        if (onCycle == pending.end() || spare == 0)
            break; // held by entries no root shows: moved below as the plan allows
        MoveScanningToNumber(onCycle->root, onCycle->at, spare);
        // The root stays in the list with its target unchanged; the next rounds move it on from
        // the spare number.
        onCycle->at = spare;
    }
    // Reached with entries only if the loop gave up; each remaining root is then moved directly,
    // and the plan decides which items it accepts.
    for (const SMove& m : pending)
        MoveScanningToNumber(m.root, m.at, m.to);
    // The labels come last, for empty roots too. From here on GetScanningNumber returns the new
    // numbers, which must match where the plan's entries are by now.
    for (size_t i = 0; i < roots.size(); ++i)
        SetLabel(roots[i], Scan2DRootLabel(static_cast<int>(i) + 1));
}
