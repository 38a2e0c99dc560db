/*
 * Holds the results of a task as a tree, scannings down to single computed steps, and keeps the
 * selected step, the current step and, in a 2D scanning, the partner step it is paired with. Build
 * reads the plan and appends nodes whose indices are the plan's own, so GetStepResult and
 * GetStepResult2D can find a record again by walking up from a step. Select runs OnSelChanging,
 * tells the window, then runs OnSelChanged, which remembers the record and hands the node to
 * SelectStep for images, host and result text. A build requested while a selection is being
 * handled waits until the outermost EndSelection.
 */
#include "gui/editor/scan_step_tree.h"

#include "common/number_text.h"
#include "common/task_records.h"
#include "gui/core/item_ids.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/plottable_function.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/core/scan_params_error.h"
#include "gui/core/scan_steps.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "reports/step_result_text.h"

#include <algorithm>

namespace {

// GetChildren and GetLabel return references; for an unknown node they refer to these shared
// empties, so callers can chain lookups without testing each node.
const std::vector<StepNode> kNoChildren;
const std::string kNoLabel;

// The energy balance a step's results must lie in to count as computed at all (beyond it the
// solution diverged): the limits of the tables' valid rows.
bool IsPairRecordValid(const CStepOutParams* record) {
    // outParams is tested before status and balance because the balance is read through it below.
    if (record == nullptr || !record->outParams || !record->status.ok)
        return false;
    const double balance = record->outParams->EnergyBalance().GetValue();
    // Both limits count as valid: 0.1 and 9.99 pass, 0.05 and 12 do not. A NaN balance fails both
    // comparisons and so is invalid too.
    return 0.1 <= balance && balance <= 9.99;
}

// The current form of a step image, and the plain form of a current one.
int CurrentFormOf(int image) {
    // Expects a plain image. A form that is already current falls to the default and would come
    // back as the computed one, losing a warning or bad mark.
    switch (image) {
    case kStepImageBad:
        return kStepImageBadCurrent;
    case kStepImageWarning:
        return kStepImageWarningCurrent;
    default:
        return kStepImageComputedCurrent;
    }
}

// RefreshPartnerImages asks this before it replaces an image, so that repainting a marked step
// keeps its mark.
bool IsCurrentImage(int image) {
    return image == kStepImageComputedCurrent || image == kStepImageWarningCurrent ||
           image == kStepImageBadCurrent;
}

// A failed name lookup gives an empty unit instead of whatever the buffer holds; the step labels
// then end in the blank of their format.
std::string UnitText(bool named, const char* name) {
    return named ? std::string(name) : std::string();
}

} // namespace

// ---- the remembered step

CRememberedStep& CRememberedStep::Instance() {
    // Built on first use and shared by every tree of the process, so a step chosen in one tree is
    // the remembered step of the others as well.
    static CRememberedStep remembered;
    return remembered;
}

void CRememberedStep::CheckReset(CLvxTaskParams* store) {
    // A load has freed the records the remembered one was among: forget it before any use.
    if (store != nullptr && store->stepSelectionResetPending != 0) {
        // The pointer is dropped without being read, since its record may already be gone.
        // Clearing the flag afterwards makes one load cost one reset.
        m_step = nullptr;
        store->stepSelectionResetPending = 0;
    }
}

// The pending reset is handled before the pointer is returned, so a caller gets null after a load
// rather than a record of the old results.
const CStepOutParams* CRememberedStep::Get(CLvxTaskParams* store) {
    CheckReset(store);
    return m_step;
}

// The reset must come first: left pending, it would wipe the newly stored step at the next Get.
void CRememberedStep::Remember(CLvxTaskParams* store, const CStepOutParams* step) {
    CheckReset(store);
    m_step = step;
}

// ---- the nodes

CScanStepTree::CScanStepTree()
    : m_results([]() -> CLvxTaskParams* {
          // The document is looked up at every call and not kept, so the tree follows a change of
          // the active document; without one there are no results and Build leaves an empty tree.
          CProjectDoc* document = GetActiveProjectDoc();
          return document != nullptr ? &document->GetTaskParams() : nullptr;
      }) {
    // The hidden parent must be there before the first append, because AppendNodeWithId refuses a
    // parent it cannot find.
    m_nodes[kTop] = SNode{};
}

// An empty source function counts as having no results.
CLvxTaskParams* CScanStepTree::GetResults() const {
    return m_results ? m_results() : nullptr;
}

CScanParams* CScanStepTree::GetPlan() const {
    CLvxTaskParams* store = GetResults();
    return store != nullptr ? store->GetScanParams() : nullptr;
}

const CScanStepTree::SNode* CScanStepTree::Find(StepNode node) const {
    const auto at = m_nodes.find(node);
    return at == m_nodes.end() ? nullptr : &at->second;
}

CScanStepTree::SNode* CScanStepTree::Find(StepNode node) {
    const auto at = m_nodes.find(node);
    return at == m_nodes.end() ? nullptr : &at->second;
}

// kTop is in the map but is no item of the tree. Excluding it here keeps deletion, selection,
// images and expansion away from it and ends the upward walks.
bool CScanStepTree::Exists(StepNode node) const {
    return node != kTop && Find(node) != nullptr;
}

StepNode CScanStepTree::GetParent(StepNode node) const {
    const SNode* n = Find(node);
    return n != nullptr ? n->parent : kNoStepNode;
}

// This is the live list, not a copy. Loops that delete nodes or call out to the window while
// walking have to copy it first.
const std::vector<StepNode>& CScanStepTree::GetChildren(StepNode node) const {
    const SNode* n = Find(node);
    return n != nullptr ? n->children : kNoChildren;
}

StepNode CScanStepTree::GetFirstChild(StepNode node) const {
    const std::vector<StepNode>& children = GetChildren(node);
    return children.empty() ? kNoStepNode : children.front();
}

// An unknown node has no parent, so the search runs over the empty list and gives -1. The search
// is linear, which also makes each step to a neighbour linear in the number of siblings.
int CScanStepTree::GetIndexInParent(StepNode node) const {
    const std::vector<StepNode>& siblings = GetChildren(GetParent(node));
    const auto at = std::find(siblings.begin(), siblings.end(), node);
    return at == siblings.end() ? -1 : static_cast<int>(at - siblings.begin());
}

StepNode CScanStepTree::GetNextSibling(StepNode node) const {
    const int at = GetIndexInParent(node);
    const std::vector<StepNode>& siblings = GetChildren(GetParent(node));
    return at >= 0 && at + 1 < static_cast<int>(siblings.size()) ? siblings[at + 1] : kNoStepNode;
}

StepNode CScanStepTree::GetPrevSibling(StepNode node) const {
    const int at = GetIndexInParent(node);
    return at > 0 ? GetChildren(GetParent(node))[at - 1] : kNoStepNode;
}

const std::string& CScanStepTree::GetLabel(StepNode node) const {
    const SNode* n = Find(node);
    return n != nullptr ? n->label : kNoLabel;
}

uint32_t CScanStepTree::GetItemId(StepNode node) const {
    const SNode* n = Find(node);
    return n != nullptr ? n->itemId : 0;
}

int CScanStepTree::GetImage(StepNode node) const {
    const SNode* n = Exists(node) ? Find(node) : nullptr;
    return n != nullptr ? n->image : -1;
}

bool CScanStepTree::IsExpanded(StepNode node) const {
    const SNode* n = Find(node);
    return n != nullptr && n->expanded;
}

// Type 0 stands for no node, so callers can compare the type of a parent or child that may be
// missing without checking it first.
int CScanStepTree::TypeOf(StepNode node) const {
    return Exists(node) ? static_cast<int>(ItemIdType(GetItemId(node))) : 0;
}

int CScanStepTree::SubtypeOf(StepNode node) const {
    return Exists(node) ? static_cast<int>(ItemIdSubtype(GetItemId(node))) : 0;
}

// Reads the index stored in the node, not the one packed into its id. AppendNode puts the same
// number in both, but AppendNodeWithId takes them separately, so its callers must pass an index
// that fits the id.
int CScanStepTree::IndexOf(StepNode node) const {
    const SNode* n = Exists(node) ? Find(node) : nullptr;
    return n != nullptr ? n->index : 0;
}

// Starts with the node itself, so a parameter is its own answer. The type test spans the global,
// layer and border parameters; a root ends the walk, since no parameter stands above one.
StepNode CScanStepTree::ParameterOf(StepNode node) const {
    for (StepNode at = node; Exists(at); at = GetParent(at)) {
        const int type = TypeOf(at);
        if (type >= kItemTypeGlobal && type <= kItemTypeBorder)
            return at;
        if (type == kScanItem1DRoot || type == kScanItem2DRoot)
            return kNoStepNode;
    }
    return kNoStepNode;
}

// Climbs until the parent is kTop, so a top-level node is its own root.
StepNode CScanStepTree::RootOf(StepNode node) const {
    StepNode at = node;
    while (Exists(at) && GetParent(at) != kTop)
        at = GetParent(at);
    return Exists(at) ? at : kNoStepNode;
}

// The number comes from the root's label, so the text made by Scan2DRootLabel has to stay readable
// by ScanningNumberOfLabel: a step anywhere below the root of 2D scanning 2 gives 2. Any other
// root gives 0.
int CScanStepTree::GetScanningNumber(StepNode node) const {
    const StepNode root = RootOf(node);
    return TypeOf(root) == kScanItem2DRoot ? ScanningNumberOfLabel(GetLabel(root)) : 0;
}

StepNode CScanStepTree::AppendNodeWithId(StepNode parent, const std::string& label, uint32_t itemId,
                                         int index, int image) {
    SNode* p = Find(parent);
    if (p == nullptr)
        return kNoStepNode;
    // Numbers are not reused, not even after DeleteAllNodes. A node number kept from before a
    // rebuild therefore fails Exists instead of naming some new item.
    const StepNode node = m_nextNode++;
    p->children.push_back(node);
    // The label may refer to the text of another node, as it does when FindOrCopyChild calls, so
    // adding an entry to m_nodes must not move the entries already there.
    SNode& n = m_nodes[node];
    n.parent = parent;
    n.label = label;
    n.itemId = itemId;
    n.index = index;
    n.image = image;
    // The window is told last, when the node is linked and filled, because it reads the label,
    // image and parent back from the tree.
    if (m_window != nullptr)
        m_window->NodeInserted(node);
    return node;
}

StepNode CScanStepTree::AppendNode(StepNode parent, const std::string& label, int type, int subtype,
                                   int index, int image) {
    const uint32_t id = PackItemId(static_cast<uint32_t>(type), static_cast<uint32_t>(subtype),
                                   static_cast<uint32_t>(index), 0);
    return AppendNodeWithId(parent, label, id, index, image);
}

// Erases a whole branch, children before their parent, and clears the selected, current and
// partner step if they lie in it. The parent's child list is left to the caller, which must unlink
// the node itself.
void CScanStepTree::Forget(StepNode node) {
    SNode* n = Find(node);
    if (n == nullptr)
        return;
    for (StepNode child : n->children)
        Forget(child);
    if (node == m_selected)
        m_selected = kNoStepNode;
    if (node == m_current)
        m_current = kNoStepNode;
    if (node == m_partner)
        m_partner = kNoStepNode;
    m_nodes.erase(node);
}

void CScanStepTree::DeleteNode(StepNode node) {
    if (!Exists(node))
        return;
    // The window hears first, while the branch can still be read.
    if (m_window != nullptr)
        m_window->NodeDeleting(node);
    std::vector<StepNode>& siblings = Find(GetParent(node))->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    Forget(node);
}

void CScanStepTree::DeleteAllNodes() {
    if (m_window != nullptr)
        m_window->AllNodesDeleting();
    for (StepNode child : std::vector<StepNode>(GetChildren(kTop)))
        Forget(child);
    // kTop stays as the parent of the next build. Its list is emptied by hand because Forget does
    // not unlink.
    Find(kTop)->children.clear();
}

void CScanStepTree::SetImage(StepNode node, int image) {
    SNode* n = Exists(node) ? Find(node) : nullptr;
    // An unchanged image is not reported, which spares the window needless redraws when a whole
    // range is repainted.
    if (n == nullptr || n->image == image)
        return;
    n->image = image;
    if (m_window != nullptr)
        m_window->NodeImageChanged(node);
}

void CScanStepTree::Expand(StepNode node) {
    SNode* n = Exists(node) ? Find(node) : nullptr;
    if (n == nullptr || n->children.empty())
        return;
    n->expanded = true;
    if (m_window != nullptr)
        m_window->NodeExpanded(node);
}

// ---- building

StepNode CScanStepTree::RootOfColumn(int column) {
    // A 2D root is made when the first range or item of its column turns up, so the roots stand in
    // order of first use, not of number. Column kScan2DBase + 1 is 2D scanning 1. The Exists test
    // also covers an entry whose node has since been deleted.
    StepNode& root = m_roots2D[column];
    if (!Exists(root))
        root = AppendNode(kTop, Scan2DRootLabel(column - kScan2DBase), kScanItem2DRoot,
                          kItemSubtypeLength, column - kScan2DBase, kStepImage2DRoot);
    return root;
}

// Matching by label gathers all ranges or items a parameter has in one 2D scanning under a single
// node there. The copy keeps the source's id and index, so record lookups below it work as they do
// under the one-dimensional root.
StepNode CScanStepTree::FindOrCopyChild(StepNode source, StepNode parent) {
    const std::string& label = GetLabel(source);
    for (StepNode child : GetChildren(parent))
        if (GetLabel(child) == label)
            return child;
    return AppendNodeWithId(parent, label, GetItemId(source), IndexOf(source), kStepImageParameter);
}

void CScanStepTree::RemoveDuplicateSteps(StepNode range) {
    // A copy is walked, since DeleteNode changes the live list.
    const std::vector<StepNode> steps = GetChildren(range);
    StepNode kept = kNoStepNode;
    for (StepNode step : steps) {
        // Each step is compared with the last one kept only, so equal labels must be neighbours to
        // be merged: 1, 1, 2, 1 leaves 1, 2, 1.
        if (kept != kNoStepNode && GetLabel(step) == GetLabel(kept))
            DeleteNode(step);
        else
            kept = step;
    }
}

// A missing record and a failed computation look the same in the tree: both are bad.
int CScanStepTree::StepImageOf(const CStepOutParams* record) {
    if (record == nullptr || !record->status.ok)
        return kStepImageBad;
    return HasBalanceWarning(*record) ? kStepImageWarning : kStepImageComputed;
}

void CScanStepTree::AppendSteps(StepNode range, int steps,
                                const std::function<std::string(int)>& label, bool twoDimensional,
                                const std::function<CStepOutParams*(int)>& record) {
    const int subtype = SubtypeOf(range);
    std::string last;
    for (int j = 0; j < steps; ++j) {
        const std::string text = label(j);
        // Values that print alike with ten decimals are one step to the reader: the first of
        // them stands for all (what removing the later duplicates leaves).
        if (j > 0 && text == last)
            continue;
        last = text;
        // A step of a 2D scanning is good or bad only in a pair: it shows as computed until
        // it is chosen. Its own lookup would only read a record of another pair.
        const int image = twoDimensional ? kStepImageComputed : StepImageOf(record(j));
        // The index is j, the plan's step number, and not the position in the tree. If steps 0 and
        // 1 print alike, the nodes carry the indices 0, 2, 3 and still find their own records.
        AppendNode(range, text, kScanItemStep, subtype, j, image);
    }
}

void CScanStepTree::Build() {
    // This test comes before the one for a selection, so a request from a notification sent by the
    // build itself is dropped and not queued.
    if (m_building)
        return; // the build under way shows the plan as it is
    if (m_selecting > 0) {
        // The host rebuilds from a notification of the selection being handled: the nodes of
        // that selection stay until it is done.
        m_buildPending = true;
        return;
    }
    m_building = true;
    m_buildPending = false;
    // Must run while the old nodes still exist, because it finds the record of the current step
    // through them. The images are not restored, as their nodes go next.
    ClearCurrentStep(true, false);
    SetSelection(kNoStepNode);
    DeleteAllNodes();
    // Clearing the current step keeps the partner when its record belongs to a pair, so it is
    // reset separately here.
    m_partner = kNoStepNode;
    std::fill(std::begin(m_roots2D), std::end(m_roots2D), kNoStepNode);
    m_root1D = kNoStepNode;

    if (CScanParams* plan = GetPlan()) {
        if (Scan_GetNoScanning(plan)) {
            // An unscanned plan has one result, stored as step 0 of range 0 of the wavelength. It
            // becomes a step directly under kTop, without range or parameter, and m_root1D stays
            // none.
            const CStepOutParams* record = ScanReal_FindStepOut(plan, SCAN_REAL_WAVELENGTH, 0, 0);
            AppendNode(kTop, kScanNoScanningLabel, kScanItemStep, kItemSubtypeLength, 0,
                       StepImageOf(record));
        } else {
            m_root1D = AppendNode(kTop, kScan1DRootLabel, kScanItem1DRoot, kItemSubtypeLength, 0,
                                  kStepImage1DRoot);
            // Walking the table row by row fixes the order of the parameters under the root.
            for (int p = 0; p < kScanParamItemRows; ++p) {
                const SScanParamItem& row = kScanParamItems[p];
                const uint32_t id = GetScanParamItemId(p);
                if (row.type == kItemTypeGlobal) {
                    int count = 0;
                    const bool counted = row.subtype == kItemSubtypeInteger
                                             ? ScanInt_GetRangeCount(plan, row.index, &count)
                                             : ScanReal_GetRangeCount(plan, row.index, &count);
                    ReportScanParamsError(plan, counted);
                    // The node is put under the one-dimensional root before it is known whether
                    // any range belongs there; BuildGlobalParameter uses it as the pattern for the
                    // 2D copies and removes it if it stays without a range.
                    if (count >= 1)
                        BuildGlobalParameter(AppendNodeWithId(m_root1D,
                                                              ScanParameterLabel(plan, id), id,
                                                              row.index, kStepImageParameter));
                } else if (row.type == kItemTypeLayer || row.type == kItemTypeBorder) {
                    // The number stays at -1 when the lookup finds nothing, and that is the test
                    // for a kind without items.
                    int number = -1, scanning = -1;
                    // An empty list is no failure: the lookup of a kind without items.
                    ScanLB_GetFirstItem(plan, row.index, &number, &scanning);
                    if (number >= 0)
                        BuildLBParameter(AppendNodeWithId(m_root1D, ScanParameterLabel(plan, id),
                                                          id, row.index, kStepImageParameter));
                }
            }
        }
    }
    // Still inside the build: the selection made here notifies the host, and a rebuild it asks for
    // in return must meet the guard at the top.
    ExpandFirstStep();
    m_building = false;
}

// Spreads the ranges of one global parameter over the scannings: each goes by its column under the
// given node or under a copy of it in a 2D root. The given node is deleted in the end if no range
// stayed with it, so the caller must not use it afterwards.
void CScanStepTree::BuildGlobalParameter(StepNode parameter) {
    CScanParams* plan = GetPlan();
    const SScanKindOf of = ScanKindOf(GetItemId(parameter));
    const int kind = IndexOf(parameter);
    std::string unit;
    // Plain integer and real kinds have no unit; the others ask the plan for the name of theirs.
    if (of.valueKind != kItemSubtypeInteger && of.valueKind != kItemSubtypeReal) {
        char name[100] = "";
        const bool named = ScanReal_GetUnitName(plan, kind, name, sizeof name);
        ReportScanParamsError(plan, named);
        unit = UnitText(named, name);
    }
    int count = 0;
    ReportScanParamsError(plan, of.IsInteger() ? ScanInt_GetRangeCount(plan, kind, &count)
                                               : ScanReal_GetRangeCount(plan, kind, &count));
    bool oneDimensional = false;
    for (int i = 0; i < count; ++i) {
        double start = 0, step = 0;
        int intStart = 0, intStep = 0, column = 0, number = 0;
        bool read = false;
        if (of.IsInteger()) {
            read = ScanInt_GetRange(plan, kind, i, &intStart, nullptr, &intStep, nullptr, nullptr,
                                    nullptr, nullptr, &column, &number);
        } else {
            read = ScanReal_GetRange(plan, kind, i, &start, nullptr, &step, nullptr, nullptr,
                                     nullptr, nullptr, &column, &number);
        }
        ReportScanParamsError(plan, read);
        StepNode parent = parameter;
        // Columns up to kScan2DBase are one-dimensional, those above it and below kScanColumns
        // belong to a 2D scanning. The upper bound also keeps the index that RootOfColumn uses in
        // range.
        if (column <= kScan2DBase)
            oneDimensional = true;
        else if (column < kScanColumns)
            parent = FindOrCopyChild(parameter, RootOfColumn(column));
        else
            continue; // no column of the plan holds such a range's steps
        // The label shows the display number stored in the plan, while the index is i, the number
        // the plan calls take. The two may differ.
        const StepNode range = AppendNode(parent, ScanRangeLabel(number), kScanItemRange,
                                          of.valueKind, i, kStepImageRange);
        int steps = 0;
        ReportScanParamsError(
            plan, of.IsInteger() ? ScanInt_GetRangeStepCount(plan, kind, i, &steps, nullptr)
                                 : ScanReal_GetRangeStepCount(plan, kind, i, &steps, nullptr));
        const bool twoDimensional = column > kScan2DBase;
        if (of.IsInteger()) {
            AppendSteps(
                range, steps,
                [&](int j) { return FormatC("%i %s", intStart + j * intStep, unit.c_str()); },
                twoDimensional, [&](int j) { return ScanInt_FindStepOut(plan, kind, i, j); });
        } else {
            AppendSteps(
                range, steps,
                [&](int j) { return FormatC("%.10lf %s", start + j * step, unit.c_str()); },
                twoDimensional, [&](int j) { return ScanReal_FindStepOut(plan, kind, i, j); });
        }
    }
    if (!oneDimensional)
        DeleteNode(parameter);
}

// Does for layer and border kinds what BuildGlobalParameter does for global ones, but a whole item
// goes to one scanning, with all its ranges below it. Here too the given node is gone afterwards
// if no item is one-dimensional.
void CScanStepTree::BuildLBParameter(StepNode parameter) {
    CScanParams* plan = GetPlan();
    const int kind = IndexOf(parameter);
    const int subtype = SubtypeOf(parameter);
    const std::vector<SScanLBGroup> groups = ScanLBGroupsOf(plan, kind);
    bool oneDimensional = false;
    for (const SScanLBGroup& group : groups) {
        StepNode parent = parameter;
        int column = ScanLBItemColumn(kind, group.scanning);
        if (group.scanning == 0)
            oneDimensional = true;
        else if (column < kScanColumns)
            parent = FindOrCopyChild(parameter, RootOfColumn(column));
        else
            continue;
        // The item's index is its number in the plan, which GetStepResult passes back to find the
        // records, so it must not become a mere position among the siblings.
        const StepNode item = AppendNode(
            parent, ScanLBGroupLabel(kind, group), kScanItemLBItem, subtype, group.number,
            kind < kScanFirstBorderKind ? kStepImageLayerGroup : kStepImageBorder);
        BuildItemNode(item, kind, subtype, group.number, column);
    }
    if (!oneDimensional)
        DeleteNode(parameter);
}

void CScanStepTree::BuildItemNode(StepNode item, int kind, int subtype, int number, int column) {
    CScanParams* plan = GetPlan();
    // Turns the column back into a scanning number: kScan2DBase + 2 gives 2, and a column not
    // above the base gives 0.
    int scanning = column >= kScan2DBase ? column - kScan2DBase : 0;
    int count = 0;
    std::string unit;
    if (subtype == kItemSubtypeReal) {
        ReportScanParamsError(plan, ScanLB_GetRangeCount(plan, kind, number, scanning, &count));
    } else {
        int located = number;
        // The call may replace the scanning number, which is why the count, the unit and the
        // column of each range are taken from it afterwards and not from the column passed in.
        ReportScanParamsError(plan, ScanLB_LocateItem(plan, kind, number, &located, &scanning));
        ReportScanParamsError(plan,
                              ScanLB_CountScanningRanges(plan, kind, number, scanning, &count));
        char name[100] = "";
        const bool named = ScanLB_GetUnitName(plan, kind, number, scanning, name, sizeof name);
        ReportScanParamsError(plan, named);
        unit = UnitText(named, name);
    }
    for (int r = 0; r < count; ++r) {
        const int rangeColumn = ScanLBItemColumn(kind, scanning);
        double start = 0, step = 0;
        int display = 0;
        ReportScanParamsError(plan, ScanLB_GetRange(plan, kind, number, r, &start, nullptr, &step,
                                                    nullptr, nullptr, nullptr, nullptr, rangeColumn,
                                                    &display, nullptr));
        const StepNode range =
            AppendNode(item, ScanRangeLabel(display), kScanItemRange, subtype, r, kStepImageRange);
        // The step count call can change this column, and both the 2D test and the record lookup
        // below use the result.
        int steps = 0, stepColumn = rangeColumn;
        ReportScanParamsError(
            plan, ScanLB_GetRangeStepCount(plan, kind, number, scanning, r, &steps, &stepColumn));
        AppendSteps(
            range, steps,
            [&](int j) { return FormatC("%.10lf %s", start + j * step, unit.c_str()); },
            stepColumn > kScan2DBase,
            [&](int j) { return ScanLB_FindStepOut(plan, kind, number, r, j, stepColumn); });
    }
}

void CScanStepTree::ExpandFirstStep() {
    if (m_buildPending)
        return; // the build to come selects it
    StepNode first = GetFirstTopItem();
    if (first == kNoStepNode)
        return;
    // The one-dimensional root stands first even when every parameter is in a 2D scanning. It is
    // then empty, and the search starts at the root after it.
    if (GetChildren(first).empty()) {
        const StepNode next = GetNextSibling(first);
        if (next != kNoStepNode)
            first = next;
    }
    if (ExpandToFirstStep(first))
        Expand(first);
}

// Searches depth first for a leaf that is not bad and selects it. The nodes above it are expanded
// on the way back, so branches holding only bad steps stay closed. If every leaf is bad, nothing
// is selected.
bool CScanStepTree::ExpandToFirstStep(StepNode node) {
    if (!Exists(node))
        return false;
    const std::vector<StepNode>& children = GetChildren(node);
    if (!children.empty()) {
        // Walks a copy because selecting a step below calls out to the window, which may change
        // the tree.
        for (StepNode child : std::vector<StepNode>(children))
            if (ExpandToFirstStep(child)) {
                Expand(child);
                return true;
            }
        return false;
    }
    if (GetImage(node) == kStepImageBad)
        return false;
    Select(node);
    // Select does nothing for a node that is already selected, so the step is made current here as
    // well; if Select has done it, SelectStep returns at once. The node is checked again because a
    // notification may have removed it.
    if (TypeOf(node) == kScanItemStep && Exists(node))
        SelectStep(node);
    return true;
}

// Looks for the leaf whose record is this very object, compared by address, in the node, its later
// siblings and their branches; earlier siblings are not searched. A null record matches the first
// leaf without a record.
bool CScanStepTree::SelectStepByResult(StepNode node, const CStepOutParams* record) {
    if (!Exists(node))
        return false;
    // The siblings walked from the node on, as they stand now (a range may hold many steps).
    const std::vector<StepNode>& all = GetChildren(GetParent(node));
    const auto from = std::find(all.begin(), all.end(), node);
    const std::vector<StepNode> siblings(from, all.end());
    for (StepNode at : siblings) {
        if (!Exists(at))
            return false;
        if (!GetChildren(at).empty()) {
            if (SelectStepByResult(GetFirstChild(at), record))
                return true;
            continue;
        }
        if (GetStepResult(at) != record)
            continue;
        const StepNode parent = GetParent(at);
        // The single item of an unscanned plan stands directly under kTop. It counts as found but
        // is not selected here.
        if (parent != kTop) {
            Expand(parent);
            Select(at);
            if (Exists(at))
                SelectStep(at);
        }
        return true;
    }
    return false;
}

// ---- selection

void CScanStepTree::SetSelection(StepNode node) {
    // Taking the selection away is a change of the selection as any other: the status bar and
    // the result window hear of it.
    BeginSelection();
    // OnSelChanged is not called from here, so neither the current step nor the remembered one
    // changes; Build clears the current step itself.
    OnSelChanging(node);
    m_selected = node;
    if (m_window != nullptr)
        m_window->NodeSelected(node);
    EndSelection();
}

void CScanStepTree::Select(StepNode node) {
    // Selecting the selected node again is no change and sends no notifications.
    if (!Exists(node) || node == m_selected)
        return;
    BeginSelection();
    OnSelChanging(node);
    // Set before the window is told, so that a handler asking for the selection gets the new node.
    m_selected = node;
    if (m_window != nullptr)
        m_window->NodeSelected(node);
    OnSelChanged(node);
    EndSelection();
}

void CScanStepTree::EndSelection() {
    // Selections nest, since Select calls OnSelChanging and OnSelChanged, which open their own.
    // The count must drop at every end, and only the last one may start the waiting build.
    if (--m_selecting > 0 || !m_buildPending)
        return;
    if (m_window != nullptr) {
        // Posted, so that the build runs after the host's own handler has returned. The flag is
        // tested again because another build may have run by then. The posted call uses this tree,
        // which must still exist when it runs.
        m_window->RunLater([this] {
            if (m_buildPending)
                Build();
        });
    } else {
        Build();
    }
}

void CScanStepTree::OnSelChanging(StepNode node) {
    BeginSelection();
    const int image = GetImage(node);
    if (image == kStepImageBad) {
        const CStepOutParams* record = GetStepResult(node);
        if (m_window != nullptr)
            m_window->ShowStatusText(record != nullptr ? "Bad step: " + GetStatusText(*record)
                                                       : std::string(kBadStepText));
    } else if (m_window != nullptr) {
        m_window->ShowIdleStatusText();
    }
    // Relies on the order of the image values: an image added between these two would also send
    // its text to the result window.
    if (m_resultWindow != nullptr && image >= kStepImageComputed &&
        image <= kStepImageWarningCurrent) {
        const CStepOutParams* record = GetStepResult(node);
        m_resultWindow->SetResultText(record != nullptr ? GetResultText(*record)
                                                        : std::string(kBadStepText));
    }
    EndSelection();
}

void CScanStepTree::OnSelChanged(StepNode node) {
    BeginSelection();
    m_selected = Exists(node) ? node : kNoStepNode;
    if (TypeOf(node) == kScanItemStep) {
        // Remembered before SelectStep, because that notifies the host, whose handler may ask for
        // the remembered step.
        CRememberedStep::Instance().Remember(GetResults(), GetStepResult(node));
        SelectStep(node);
    }
    EndSelection();
}

// A record computed for two scanned parameters at once is what makes a step half of a pair; the
// partner logic runs only for such records.
bool CScanStepTree::IsTwoParameterRecord(const CStepOutParams* record) {
    return record != nullptr && record->status.contextCount == 2;
}

StepNode CScanStepTree::OtherParameterFirstStep(StepNode step) const {
    const StepNode parameter = ParameterOf(step);
    // Only a 2D scanning has another parameter; the parameters under "1d scannings" are
    // scanned one at a time, whatever a damaged record claims.
    if (parameter == kNoStepNode || TypeOf(RootOf(parameter)) != kScanItem2DRoot)
        return kNoStepNode;
    // A 2D scanning holds at most two parameters, so the other one is either the next or the
    // previous sibling.
    StepNode other = GetNextSibling(parameter);
    if (other == kNoStepNode)
        other = GetPrevSibling(parameter);
    // Two levels down from a global parameter is a step, by way of the range. From a layer or
    // border parameter it is still a range, by way of the item, and one more level is needed. A
    // missing child gives no node at each stage, and the type test at the end catches it.
    StepNode first = GetFirstChild(GetFirstChild(other));
    if (TypeOf(first) == kScanItemRange)
        first = GetFirstChild(first);
    return TypeOf(first) == kScanItemStep ? first : kNoStepNode;
}

// Decides which step the new one is paired with. Say a1 of parameter A is current with partner b1
// of B. Choosing a2 keeps b1; choosing b3 makes a1 the partner; choosing a step in another
// scanning, or having no earlier pair, leaves none, and SelectStep then picks a default.
void CScanStepTree::UpdatePartnerStep(StepNode newStep, StepNode oldCurrent) {
    const StepNode oldParameter = ParameterOf(oldCurrent);
    const StepNode partnerParameter = ParameterOf(m_partner);
    const StepNode newParameter = ParameterOf(newStep);
    if (oldParameter == kNoStepNode || partnerParameter == kNoStepNode ||
        newParameter == kNoStepNode || RootOf(newParameter) != RootOf(partnerParameter)) {
        m_partner = kNoStepNode;
    } else if (newParameter == partnerParameter) {
        // The person went over to the other parameter of the pair.
        m_partner = oldCurrent;
    } else if (newParameter != oldParameter) {
        m_partner = kNoStepNode;
    }
}

void CScanStepTree::RefreshPartnerImages(StepNode newStep) {
    const StepNode first = OtherParameterFirstStep(newStep);
    if (first == kNoStepNode)
        return;
    for (StepNode s : GetChildren(GetParent(first))) {
        // The steps of the other parameter are judged together with the new step, so their images
        // change each time a different step is chosen here.
        const CStepOutParams* pair = GetStepResult2D(newStep, s);
        int image = kStepImageComputed;
        if (!IsPairRecordValid(pair))
            image = kStepImageBad;
        else if (HasBalanceWarning(*pair))
            image = kStepImageWarning;
        // The mark of a current step survives the repaint; only its state is renewed.
        if (IsCurrentImage(GetImage(s)))
            image = CurrentFormOf(image);
        SetImage(s, image);
    }
}

void CScanStepTree::TellResult(const CStepOutParams* record) {
    if (m_resultWindow != nullptr)
        m_resultWindow->SetResultText(record != nullptr ? GetResultText(*record)
                                                        : std::string(kBadStepText));
}

void CScanStepTree::SelectStep(StepNode node) {
    // Choosing the current step again is ignored, so the host is not told twice when both Select
    // and its caller ask for it.
    if (!Exists(node) || node == m_current)
        return;
    BeginSelection();
    const CStepOutParams* record = GetStepResult(node);
    // Kept because ClearCurrentStep resets m_current, and UpdatePartnerStep needs the old step to
    // see whether the selection went over to the other parameter.
    const StepNode oldCurrent = m_current;
    // The host hears of the new step once it is in place (below): telling it of the gap
    // between the two would only have it draw a picture without a step.
    ClearCurrentStep(false, true);
    const bool pair = IsTwoParameterRecord(record);
    if (pair) {
        UpdatePartnerStep(node, oldCurrent);
        RefreshPartnerImages(node);
    }
    m_current = node;
    const CStepOutParams* shown = record;
    if (pair) {
        // Without a partner from the previous choice the pair is completed with the first step of
        // the other parameter, so a pair can be shown after a single click.
        if (m_partner == kNoStepNode)
            m_partner = OtherParameterFirstStep(node);
        // Without another parameter the step shows its own record.
        if (m_partner != kNoStepNode)
            shown = GetStepResult2D(node, m_partner);
    }
    const int image = GetImage(node);
    if (image == kStepImageBad || image == kStepImageBadCurrent) {
        // A bad step stays bad when it becomes current, and its partner is not marked.
        SetImage(node, kStepImageBadCurrent);
    } else {
        const int current = shown != nullptr && HasBalanceWarning(*shown)
                                ? kStepImageWarningCurrent
                                : kStepImageComputedCurrent;
        SetImage(node, current);
        // Both steps of a pair get the same image, since the warning belongs to their common
        // record.
        if (pair && m_partner != kNoStepNode)
            SetImage(m_partner, current);
    }
    // The current step, its partner and the images are all final by now, so the host can read them
    // from its handler. A rebuild it asks for waits for the EndSelection below.
    if (m_window != nullptr)
        m_window->NotifyStepChanged();
    TellResult(shown);
    EndSelection();
}

void CScanStepTree::ClearCurrentStep(bool notify, bool restoreImage) {
    if (m_current == kNoStepNode)
        return;
    // Read before m_current is reset, as the lookup starts from that node.
    const CStepOutParams* record = GetStepResult(m_current);
    const bool pair = IsTwoParameterRecord(record);
    if (restoreImage) {
        const int image = GetImage(m_current);
        const StepNode range = GetParent(m_current);
        if (image == kStepImageBad || image == kStepImageBadCurrent) {
            SetImage(m_current, kStepImageBad);
        } else if (TypeOf(range) == kScanItemRange && ParameterOf(range) != kNoStepNode) {
            // A step of a pair goes back to the state of the record it was shown with, the pair's
            // own, so a warning remains visible after the step is left.
            const CStepOutParams* shown =
                pair && m_partner != kNoStepNode ? GetStepResult2D(m_current, m_partner) : record;
            const int own = shown != nullptr && HasBalanceWarning(*shown) ? kStepImageWarning
                                                                          : kStepImageComputed;
            SetImage(m_current, own);
            if (pair && m_partner != kNoStepNode)
                SetImage(m_partner, own);
        } else {
            SetImage(m_current, kStepImageComputed);
        }
    }
    m_current = kNoStepNode;
    // For a pair the partner outlives the current step on purpose: SelectStep calls
    // UpdatePartnerStep right afterwards, which reads it.
    if (!pair)
        m_partner = kNoStepNode;
    if (notify && m_window != nullptr)
        m_window->NotifyStepChanged();
}

// ---- records

CStepOutParams* CScanStepTree::GetStepResult(StepNode node) const {
    CScanParams* plan = GetPlan();
    if (plan == nullptr || !Exists(node))
        return nullptr;
    // Without scanning every existing node stands for the one result, read from the same place as
    // in Build.
    if (Scan_GetNoScanning(plan))
        return ScanReal_FindStepOut(plan, SCAN_REAL_WAVELENGTH, 0, 0);
    if (TypeOf(node) != kScanItemStep)
        return nullptr;
    // The place in the tree is the address of the record: step, range, then either the parameter
    // or a layer or border item with its parameter above it. A node outside this shape has no
    // record.
    const StepNode range = GetParent(node);
    if (TypeOf(range) != kScanItemRange)
        return nullptr;
    const int step = IndexOf(node);
    const int rangeIndex = IndexOf(range);
    const StepNode above = GetParent(range);
    if (TypeOf(above) == kScanItemLBItem) {
        const StepNode parameter = GetParent(above);
        const int kind = IndexOf(parameter);
        // Integer layer and border kinds give no record here.
        if (SubtypeOf(parameter) == kItemSubtypeInteger)
            return nullptr;
        // Items of one kind are told apart by scanning as well, so the column is worked out from
        // the root the item stands under.
        const int column = ScanLBItemColumn(kind, GetScanningNumber(above));
        return ScanLB_FindStepOut(plan, kind, IndexOf(above), rangeIndex, step, column);
    }
    const SScanKindOf of = ScanKindOf(GetItemId(above));
    if (of.IsInteger())
        return ScanInt_FindStepOut(plan, IndexOf(above), rangeIndex, step);
    if (of.IsReal())
        return ScanReal_FindStepOut(plan, IndexOf(above), rangeIndex, step);
    return nullptr;
}

// The record is looked up in the plan's store for the kind of a, with b given as a position among
// the steps of its parameter. The arguments are therefore not interchangeable, and both steps must
// lie in the same 2D scanning, as only a's number is used.
CStepOutParams* CScanStepTree::GetStepResult2D(StepNode a, StepNode b) const {
    CScanParams* plan = GetPlan();
    if (plan == nullptr || !Exists(a))
        return nullptr;
    if (Scan_GetNoScanning(plan))
        return ScanReal_FindStepOut(plan, SCAN_REAL_WAVELENGTH, 0, 0);
    const StepNode rangeA = GetParent(a);
    const StepNode rangeB = GetParent(b);
    if (!Exists(b) || TypeOf(rangeA) != kScanItemRange || TypeOf(rangeB) != kScanItemRange)
        return nullptr;
    const int scanning = GetScanningNumber(a);

    // Side B: its steps over the scanning, and those before its range.
    const int stepB = IndexOf(b);
    const int rangeIndexB = IndexOf(rangeB);
    const StepNode aboveB = GetParent(rangeB);
    // A global parameter has no item, so itemB stays 0 for it. If B has two ranges of 5 and 4
    // steps, a step in the second goes with total 9 and before 5.
    int itemB = 0, total = 0, before = 0;
    if (TypeOf(aboveB) == kScanItemLBItem) {
        itemB = IndexOf(aboveB);
        CountScanningSteps(plan, SCAN_GROUP_LB, IndexOf(GetParent(aboveB)), itemB, rangeIndexB,
                           scanning, false, &total, &before);
    } else {
        const SScanKindOf of = ScanKindOf(GetItemId(aboveB));
        CountScanningSteps(plan, of.IsInteger() ? SCAN_GROUP_INT : SCAN_GROUP_REAL, IndexOf(aboveB),
                           0, rangeIndexB, scanning, false, &total, &before);
    }

    // Side A: the pair's record.
    const int stepA = IndexOf(a);
    const int rangeIndexA = IndexOf(rangeA);
    const StepNode aboveA = GetParent(rangeA);
    if (TypeOf(aboveA) == kScanItemLBItem)
        return ScanLB_FindStepOut2D(plan, IndexOf(GetParent(aboveA)), IndexOf(aboveA), rangeIndexA,
                                    stepA, rangeIndexB, stepB, total, before, scanning, itemB);
    const SScanKindOf of = ScanKindOf(GetItemId(aboveA));
    if (of.IsInteger())
        return ScanInt_FindStepOut2D(plan, IndexOf(aboveA), rangeIndexA, stepA, rangeIndexB, stepB,
                                     total, before, scanning, itemB);
    if (of.IsReal())
        return ScanReal_FindStepOut2D(plan, IndexOf(aboveA), rangeIndexA, stepA, rangeIndexB, stepB,
                                      total, before, scanning, itemB);
    return nullptr;
}

// Goes through Get and not straight to the pointer, so a load since the last selection gives null.
const CStepOutParams* CScanStepTree::GetRememberedStep() const {
    return CRememberedStep::Instance().Get(GetResults());
}

void CScanStepTree::ForgetSelectedStep() {
    // There is one remembered step for the whole process, so this clears it for every tree.
    CRememberedStep::Instance().Forget();
}

// ---- report names

std::string CScanStepTree::ReportName(const char* kindText, const char* extension) const {
    CLvxTaskParams* store = GetResults();
    CScanParams* plan = GetPlan();
    // The name follows the current step, which can differ from the selected node when a range or
    // parameter is selected. Without a current step or a plan the name is empty, and callers have
    // to expect that.
    if (store == nullptr || plan == nullptr || !Exists(m_current))
        return std::string();
    const std::string& task = store->GetTaskName();
    // With a single result there is no step to tell apart, so the task name and the kind of report
    // are enough.
    if (Scan_GetNoScanning(plan))
        return MakeResultFileName(task, kindText, extension);
    const StepNode range = GetParent(m_current);
    if (TypeOf(range) != kScanItemRange)
        return std::string();
    const int step = IndexOf(m_current);
    const int rangeIndex = IndexOf(range);
    const StepNode above = GetParent(range);
    // A layer or border step needs the item number as well as the range and step, since each item
    // has ranges of its own.
    if (TypeOf(above) == kScanItemLBItem)
        return MakeItemStepFileName(plan, task, kindText, IndexOf(GetParent(above)), IndexOf(above),
                                    rangeIndex, step, extension);
    const SScanKindOf of = ScanKindOf(GetItemId(above));
    if (of.IsInteger())
        return MakeIntStepFileName(plan, task, kindText, IndexOf(above), rangeIndex, step,
                                   extension);
    if (of.IsReal())
        return MakeRealStepFileName(plan, task, kindText, IndexOf(above), rangeIndex, step,
                                    extension);
    return std::string();
}

// This and the accessors below differ only in the kind and extension they pass on, so the
// conditions under which ReportName gives an empty string hold for each of them.
std::string CScanStepTree::GetFarFieldReportFileName() const {
    return ReportName(kFarFieldReportKind, kTextReportExtension);
}

std::string CScanStepTree::GetFarFieldReportExportName() const {
    return ReportName(kFarFieldReportKind, "");
}

std::string CScanStepTree::GetInputReportFileName() const {
    return ReportName(kInputReportKind, kTextReportExtension);
}

std::string CScanStepTree::GetInputReportExportName() const {
    return ReportName(kInputReportKind, "");
}

std::string CScanStepTree::GetNearFieldReportFileName() const {
    return ReportName(kNearFieldReportKind, kTextReportExtension);
}

std::string CScanStepTree::GetNearFieldReportExportName() const {
    return ReportName(kNearFieldReportKind, "");
}

std::string CScanStepTree::GetReflectedOrdersExportName() const {
    return ReportName(kReflectedOrdersReportKind, "");
}

std::string CScanStepTree::GetTransmittedOrdersExportName() const {
    return ReportName(kTransmittedOrdersReportKind, "");
}
