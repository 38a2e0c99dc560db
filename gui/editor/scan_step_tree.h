// CScanStepTree: the computed steps of the open result (the results store's loaded result, its
// plan and the record of every step), as the tree in which the result views pick the step
// they show: one step, or a pair of steps of a 2D scanning. No toolkit: the tree control of the
// views (CLvxScanstepTree) mirrors it through IScanStepTreeWindow, and the tests run it without
// a display.
//
//   1d scannings                                   type 9, image 11
//     Wavelength                                   a global parameter (type 1), image 0
//       Scan range 1                               its ranges (type 5), index = range index
//         400.0000000000 nm                        the steps (type 6), index = step index
//     Real part of refractive index                a layer parameter (type 2)
//       Layer group 1 (layers 1 to 1, step 0)      its layer groups (type 4), index = number
//         Scan range 1
//           1.3000000000                           (a value without unit ends with a blank)
//   2d scanning 1                                  type 8, index = the scanning's number
//     Polar angle                                  the scanning's two parameters, each with
//       Scan range 1                               the ranges it has in this scanning
//         ...
//
// A result computed without scanning gives the single step "No scanning" (type 6) at the top.
// Labels, item types and the grouping of layer groups and borders are the plan tree's
// (scan_tree_items.h). A plan that was read is compacted (the ranges of a kind or item lie in
// slots 0 .. count - 1), so the ranges are read by index. Steps whose values print alike with
// ten decimals are listed once, under the first of them.
//
// Images of the steps: 4 computed, 7 computed with a balance warning (HasBalanceWarning), 6
// not computed or failed; the current step (and, in a 2D scanning, the partner that forms the
// pair with it) shows 5, 8 or 9 in their place. A step of a 2D scanning shows 4 until it
// is chosen: its pairs decide, and choosing it marks the steps of the first range of the other
// parameter by the pairs they form with it.
//
// The current step changes only through SelectStep (a person's selection, ExpandToFirstStep,
// SelectStepByResult) and ClearCurrentStep; each change tells the host (command 32813,
// NotifyStepChanged). A build asked for while a selection is being handled (the host rebuilds
// from its notification) runs once the selection is done.
//
// The step last selected in any step tree of the program is remembered (CRememberedStep) for
// the views that select it again; the remembered record is only compared with records, and is
// forgotten when the store loads another result.
//
//   CScanStepTree tree;                    // the active project's store by default
//   tree.SetWindow(&control);
//   tree.Build();                          // selects the first computed step
//   CStepOutParams* step = tree.GetStepResult(tree.GetCurrentStep());
//   std::string name = tree.GetFarFieldReportFileName();
#pragma once

#include "gui/editor/scan_tree_items.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class CLvxTaskParams;
class CScanParams;
class CStepOutParams;

// A node of the tree; 0 is none.
using StepNode = int;
inline constexpr StepNode kNoStepNode = 0;

// The images of the step tree, indices into its list of kScanStepTreeIconIds.
enum EScanStepImage {
    kStepImageParameter = 0,
    kStepImageRange = 1,
    kStepImageLayerGroup = 2,
    kStepImageBorder = 3,
    kStepImageComputed = 4,
    kStepImageComputedCurrent = 5,
    kStepImageBad = 6,
    kStepImageWarning = 7,
    kStepImageWarningCurrent = 8,
    kStepImageBadCurrent = 9,
    kStepImage2DRoot = 10,
    kStepImage1DRoot = 11,
};
inline constexpr int kScanStepTreeIconIds[12] = {162, 163, 131, 132, 175, 176,
                                                 228, 178, 231, 250, 261, 262};

// The command the tree sends its host whenever the current step changes.
inline constexpr int kStepChangedCommand = 32813;

// The texts the tree writes.
inline constexpr char kBadStepText[] = "Bad step";

// What the window of the tree does when the tree changes, and what the tree asks of the
// program around it. NodeDeleting and AllNodesDeleting come before the change, the others after.
class IScanStepTreeWindow {
public:
    virtual ~IScanStepTreeWindow() = default;
    // A new node, always the last child of its parent: its parent, label, image and id are the
    // model's.
    virtual void NodeInserted(StepNode node) = 0;
    virtual void NodeDeleting(StepNode node) = 0;
    virtual void AllNodesDeleting() = 0;
    virtual void NodeImageChanged(StepNode node) = 0;
    // The tree selected the node (none: no selection) and has run its selection handlers.
    virtual void NodeSelected(StepNode node) = 0;
    virtual void NodeExpanded(StepNode node) = 0;
    // Pane 0 of the main window's status bar: a text, or the idle text.
    virtual void ShowStatusText(const std::string& text) = 0;
    virtual void ShowIdleStatusText() = 0;
    // Command 32813 to the host.
    virtual void NotifyStepChanged() = 0;
    // Runs `work` at the next turn of the loop (a build asked for during a selection).
    virtual void RunLater(std::function<void()> work) = 0;
};

// The window that shows the result text of the chosen step (the orders view's notes).
class IStepResultWindow {
public:
    virtual ~IStepResultWindow() = default;
    virtual void SetResultText(const std::string& text) = 0;
};

// The step result last selected in any step tree: one for the whole program. A load of another
// result (the store's stepSelectionResetPending) makes it forget the step, which is looked at
// before every use; the flag is then cleared.
class CRememberedStep {
public:
    static CRememberedStep& Instance();
    // The remembered record, null when none (or when the store has loaded another result since).
    const CStepOutParams* Get(CLvxTaskParams* store);
    void Remember(CLvxTaskParams* store, const CStepOutParams* step);
    void Forget() { m_step = nullptr; }

private:
    void CheckReset(CLvxTaskParams* store);
    const CStepOutParams* m_step = nullptr;
};

class CScanStepTree {
public:
    // The results store the tree shows (null: none): asked anew at every use.
    using FResultsSource = std::function<CLvxTaskParams*()>;

    // On the active project's store (GetActiveProjectDoc()->GetTaskParams()).
    CScanStepTree();
    CScanStepTree(const CScanStepTree&) = delete;
    CScanStepTree& operator=(const CScanStepTree&) = delete;

    void SetResultsSource(FResultsSource source) { m_results = std::move(source); }
    // The store of that source (null without one), and its plan (null without a store).
    CLvxTaskParams* GetResults() const;
    CScanParams* GetPlan() const;
    // The window that mirrors the tree (null: none); not owned.
    void SetWindow(IScanStepTreeWindow* window) { m_window = window; }
    // The window of the chosen step's result text (null: none); not owned.
    void SetResultWindow(IStepResultWindow* window) { m_resultWindow = window; }
    IStepResultWindow* GetResultWindow() const { return m_resultWindow; }

    // ---- the nodes

    // The hidden parent of the top-level items.
    static constexpr StepNode kTop = 1;
    bool Exists(StepNode node) const;
    StepNode GetParent(StepNode node) const;
    const std::vector<StepNode>& GetChildren(StepNode node) const;
    StepNode GetFirstChild(StepNode node) const;
    StepNode GetNextSibling(StepNode node) const;
    StepNode GetPrevSibling(StepNode node) const;
    int GetIndexInParent(StepNode node) const;
    const std::string& GetLabel(StepNode node) const;
    uint32_t GetItemId(StepNode node) const;
    int GetImage(StepNode node) const;
    bool IsExpanded(StepNode node) const;
    // The node's item type, value kind and index (0 for none); the index in full (an item id
    // keeps its low 16 bits only).
    int TypeOf(StepNode node) const;
    int SubtypeOf(StepNode node) const;
    int IndexOf(StepNode node) const;
    StepNode GetFirstTopItem() const { return GetFirstChild(kTop); }
    // The node selected (none: none).
    StepNode GetSelection() const { return m_selected; }
    // The current step and its partner in a 2D scanning (none: none).
    StepNode GetCurrentStep() const { return m_current; }
    StepNode GetPartnerStep() const { return m_partner; }
    // The parameter above a step, range or layer group (the item above a layer group or border
    // where there is one); none when there is none.
    StepNode ParameterOf(StepNode node) const;
    // The top-level item above a node (itself for a top-level item).
    StepNode RootOf(StepNode node) const;
    // n below the root of 2D scanning n, 0 elsewhere.
    int GetScanningNumber(StepNode node) const;

    // ---- building

    // Rebuilds the whole tree from the open result and selects its first computed step.
    void Build();
    // Selects and expands down to the first computed step of the first root with children
    // (the first root when none has).
    void ExpandFirstStep();
    // The recursive part: true when a step (or another leaf) below or at `node` was selected.
    bool ExpandToFirstStep(StepNode node);
    // Walks `node` and its following siblings for the step whose record is `record`, selects
    // it and makes it current; true when found (a top-level step found stays unselected).
    bool SelectStepByResult(StepNode node, const CStepOutParams* record);
    // The first child of `parent` labelled as `source`, or a new last child with its label, id
    // and image 0.
    StepNode FindOrCopyChild(StepNode source, StepNode parent);
    // Deletes every child of the range whose label equals that of the child kept before it.
    void RemoveDuplicateSteps(StepNode range);

    // ---- selection

    // Selects the node as a person does: the tree's handlers run, the window follows.
    void Select(StepNode node);
    // What the window reports of a person's selection: before and after the change.
    void OnSelChanging(StepNode node);
    void OnSelChanged(StepNode node);
    // Makes a step the current step.
    void SelectStep(StepNode node);
    // No current step: with `restoreImage` the step (and its partner) get their own images
    // back; with `notify` the host is told.
    void ClearCurrentStep(bool notify, bool restoreImage);

    // ---- records

    // The record of a step node (for a plan without scanning, its single record, whatever the
    // node); null when there is none.
    CStepOutParams* GetStepResult(StepNode node) const;
    // The record of the pair (a, b) of steps of one 2D scanning; null when there is none.
    CStepOutParams* GetStepResult2D(StepNode a, StepNode b) const;
    // The step last selected in any step tree, as the tree's store allows it.
    const CStepOutParams* GetRememberedStep() const;
    static void ForgetSelectedStep();

    // ---- report names of the current step (empty without one, or when its kind has no name)

    std::string GetFarFieldReportFileName() const;
    std::string GetFarFieldReportExportName() const;
    std::string GetInputReportFileName() const;
    std::string GetInputReportExportName() const;
    std::string GetNearFieldReportFileName() const;
    std::string GetNearFieldReportExportName() const;
    std::string GetReflectedOrdersExportName() const;
    std::string GetTransmittedOrdersExportName() const;

private:
    struct SNode {
        StepNode parent = kNoStepNode;
        std::vector<StepNode> children;
        std::string label;
        uint32_t itemId = 0;
        int index = 0;
        int image = 0;
        bool expanded = false;
    };

    const SNode* Find(StepNode node) const;
    SNode* Find(StepNode node);
    StepNode AppendNode(StepNode parent, const std::string& label, int type, int subtype, int index,
                        int image);
    StepNode AppendNodeWithId(StepNode parent, const std::string& label, uint32_t itemId, int index,
                              int image);
    void DeleteNode(StepNode node);
    void DeleteAllNodes();
    void Forget(StepNode node);
    void SetImage(StepNode node, int image);
    void Expand(StepNode node);
    void SetSelection(StepNode node);

    // The build's parts.
    StepNode RootOfColumn(int column);
    void BuildGlobalParameter(StepNode parameter);
    void BuildLBParameter(StepNode parameter);
    void BuildItemNode(StepNode item, int kind, int subtype, int number, int column);
    // The steps of a range, values start + j step printed with the unit; the records of the
    // one-dimensional steps looked up by `record` (2D steps show image 4 until chosen).
    void AppendSteps(StepNode range, int steps, const std::function<std::string(int)>& label,
                     bool twoDimensional, const std::function<CStepOutParams*(int)>& record);
    static int StepImageOf(const CStepOutParams* record);

    // The selection's parts.
    void UpdatePartnerStep(StepNode newStep, StepNode oldCurrent);
    void RefreshPartnerImages(StepNode newStep);
    // The first step of the other parameter of a step's 2D scanning; none when the scanning
    // has no other parameter (or the step stands in no 2D scanning).
    StepNode OtherParameterFirstStep(StepNode step) const;
    static bool IsTwoParameterRecord(const CStepOutParams* record);
    void TellResult(const CStepOutParams* record);
    void BeginSelection() { ++m_selecting; }
    void EndSelection();

    std::string ReportName(const char* kindText, const char* extension) const;

    FResultsSource m_results;
    IScanStepTreeWindow* m_window = nullptr;
    IStepResultWindow* m_resultWindow = nullptr;
    std::unordered_map<StepNode, SNode> m_nodes;
    StepNode m_nextNode = kTop + 1;
    StepNode m_selected = kNoStepNode;
    StepNode m_current = kNoStepNode;
    StepNode m_partner = kNoStepNode;
    StepNode m_root1D = kNoStepNode;
    // The 2D roots by plan column (51 to 99), cleared at every build.
    StepNode m_roots2D[100] = {};
    int m_selecting = 0;
    bool m_building = false;
    bool m_buildPending = false;
};
