// CScanPlanTree: the scanning plan (CScanParams) as the tree of its one-dimensional and 2D
// scannings, and the structural edits of the plan carried out on it: adding and removing
// parameters, layer groups and borders, ranges and 2D scannings. No toolkit: the tree control
// of the scanning view (CLvxScanningParameters) mirrors it through IScanTreeWindow, and the
// tests run it without a display.
//
//   1d scannings                                   type 9
//     Wavelength                                   a global parameter (type 1)
//       Scan range 1                               its ranges (type 5), index = the plan slot
//     Real part of refractive index                a layer parameter (type 2)
//       Layer group 1 (layers 1 to 1, step 0)      its layer groups (type 4), index = number
//         Scan range 1
//   2d scanning 1                                  type 8, at most two parameters
//     Polar angle
//       Scan range 1
//     Trapezoid or sine trapezoid depth            a border parameter (type 3)
//       Border 1                                   its borders (type 4)
//         Scan range 1
//
// Every edit changes the plan first and then the branch of the tree it touches; every plan call
// that fails goes to ReportScanParamsError and the edit goes on with what the call left, except
// that an add whose plan call fails adds no node. Parameters stand under each root in the order
// of the scannable-parameter table. The ranges of a parameter or item are its used slots in slot
// order: the plan leaves a removed range's slot free and a new range takes the lowest free slot.
//
// Selections: the tree selects items itself (silently, or as a user selection where the view
// must store the fields of the item it showed); a window says which node is selected, since a
// person selects there too. A tree built from a plan marked "No scanning" holds that single item
// and refuses every edit.
#pragma once

#include "gui/editor/scan_tree_items.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CScanParams;

// A node of the tree; 0 is none.
using ScanNode = int;
inline constexpr ScanNode kNoScanNode = 0;

// The images of the plan tree, indices into its image list of these icons, in this order.
enum EScanPlanImage {
    kScanImageParameter = 0,
    kScanImageRange = 1,
    kScanImageLayerGroup = 2,
    kScanImageBorder = 3,
    kScanImageNoScanning = 4,
    kScanImage2DRoot = 5,
    kScanImage1DRoot = 6,
};
inline constexpr int kScanPlanTreeIconIds[7] = {162, 163, 131, 132, 175, 261, 262};

// The failure reasons of CScanPlanTree::AddParameter.
enum EScanAddFailure {
    kScanAddNoFailure = 0,      // or a kind without a free range slot below 99
    kScanAddGlobalThere = 1,    // the global parameter already stands in the target scanning
    kScanAddTwoParameters = 2,  // the target 2D scanning already has two parameters
    kScanAddItemInScanning = 3, // the layer or border kind already has an item there
};

// The limits the editor keeps (the plan itself allows 100 range slots).
inline constexpr int kScanEditorMaxRanges = 99; // per global kind, and per layer/border item
inline constexpr int kScanEditorMaxItems = 100; // per layer/border kind
inline constexpr int kScanEditorMax2D = 49;

// What the window of the tree does when the tree changes. Each call comes after the model has
// changed, except NodeDeleting and AllNodesDeleting, which come before.
class IScanTreeWindow {
public:
    virtual ~IScanTreeWindow() = default;
    // A new node: its parent, its place among its siblings, label, image and id are the model's.
    virtual void NodeInserted(ScanNode node) = 0;
    // The node and its branch are about to go.
    virtual void NodeDeleting(ScanNode node) = 0;
    // Every node is about to go.
    virtual void AllNodesDeleting() = 0;
    virtual void NodeRelabelled(ScanNode node) = 0;
    // Selects the node (none: no selection). A silent selection is the tree's own; any other
    // is one the view treats as the user's (it stores the fields of the item it showed).
    virtual void SelectNode(ScanNode node, bool silent) = 0;
    // The node selected now (the person may have selected another).
    virtual ScanNode SelectedNode() const = 0;
    // Marks the node as the drop target without selecting it (none: no mark).
    virtual void DropHighlightNode(ScanNode node) = 0;
    virtual void ExpandNode(ScanNode node) = 0;
    virtual void CollapseNode(ScanNode node) = 0;
};

// The list of the parameters available for scanning, as the tree fills and reads it.
class IScanParamList {
public:
    virtual ~IScanParamList() = default;
    virtual void DeleteAllRows() = 0;
    virtual void AppendRow(const std::string& text, uint32_t itemId) = 0;
    virtual int GetRowCount() const = 0;
    virtual uint32_t GetRowItemId(int row) const = 0;
    // -1 when no row is selected.
    virtual int GetSelectedRow() const = 0;
    // -1 selects none.
    virtual void SelectRow(int row) = 0;
    // The row at the top of the visible part.
    virtual int GetTopRow() const = 0;
};

class CScanPlanTree {
public:
    CScanPlanTree();
    CScanPlanTree(const CScanPlanTree&) = delete;
    CScanPlanTree& operator=(const CScanPlanTree&) = delete;

    // The plan that every plan call goes to; set before the first build.
    void SetPlan(CScanParams* plan) { m_plan = plan; }
    CScanParams* GetPlan() const { return m_plan; }
    // The window that mirrors the tree (null: none); not owned.
    void SetWindow(IScanTreeWindow* window) { m_window = window; }

    // ---- the nodes

    // The hidden parent of the top-level items.
    static constexpr ScanNode kTop = 1;
    bool Exists(ScanNode node) const;
    ScanNode GetParent(ScanNode node) const;
    const std::vector<ScanNode>& GetChildren(ScanNode node) const;
    ScanNode GetFirstChild(ScanNode node) const;
    ScanNode GetNextSibling(ScanNode node) const;
    ScanNode GetPrevSibling(ScanNode node) const;
    // The place of a node among its siblings (-1 for none).
    int GetIndexInParent(ScanNode node) const;
    const std::string& GetLabel(ScanNode node) const;
    uint32_t GetItemId(ScanNode node) const;
    int GetImage(ScanNode node) const;
    bool IsExpanded(ScanNode node) const;
    // The node's item type, value kind and index (0 for none).
    int TypeOf(ScanNode node) const;
    int IndexOf(ScanNode node) const;
    ScanNode GetFirstTopItem() const { return GetFirstChild(kTop); }
    // The "1d scannings" root of the last full build (none after a "No scanning" build).
    ScanNode Get1DRoot() const { return m_root1D; }
    ScanNode GetSelection() const;
    ScanNode GetDropHighlight() const { return m_dropHighlight; }
    // Whether the last full build found the plan marked "No scanning": no edit is made then.
    bool IsNoScanningTree() const { return m_noScanning; }

    // ---- the nodes' own changes (mirrored into the window)

    // A new node at `index` among the parent's children (past the end: the last).
    ScanNode InsertNode(ScanNode parent, size_t index, const std::string& label, uint32_t itemId,
                        int image);
    ScanNode AppendNode(ScanNode parent, const std::string& label, uint32_t itemId, int image);
    void DeleteNode(ScanNode node);
    void DeleteChildren(ScanNode node);
    void DeleteAllNodes();
    void SetLabel(ScanNode node, const std::string& label);
    // A selection the view treats as the user's.
    void Select(ScanNode node);
    // A selection of the tree's own (none: no selection).
    void SelectSilently(ScanNode node);
    void SetDropHighlight(ScanNode node);
    void Expand(ScanNode node);
    void Collapse(ScanNode node);

    // ---- building

    // The full build of the whole tree from the plan. The scanning view calls it with all
    // three set; the graph dialogs without the one-dimensional part or without its layer
    // groups.
    void BuildSubtree(bool with1D, bool highlightOnly, bool with1DLayerGroups);
    // Rebuilds the children of a parameter, layer group or border in its scanning.
    void RebuildBranch(ScanNode node);
    // The 38 parameters of the table, in its order; the first row selected.
    void FillParameterList(IScanParamList& list) const;
    // Expands the first top-level item down along first children to the first item without
    // children and selects it silently, or only marks it as drop target.
    void SelectFirstLeaf(bool highlightOnly);
    // The same from the first 2D root (the top-level item after the first).
    void SelectFirst2DLeaf();

    // ---- queries

    // 0 in the one-dimensional scanning (and above every root), n below the root of 2D
    // scanning n (read from its label).
    int GetScanningNumber(ScanNode node) const;
    static bool HasListSelection(const IScanParamList& list);
    bool IsParameterSelected() const;
    bool CanAddRange() const;
    bool CanRemoveRange() const;
    bool CanAddLayerBorderItem() const;
    bool CanRemoveLayerBorderItem() const;
    bool CanAdd2DScanning() const;
    // The 2D roots at the top level.
    int Get2DScanningCount() const;
    // EScanAddFailure of the last AddParameter.
    int GetLastAddFailure() const { return m_lastAddFailure; }

    // ---- edits: the new node, or none (false) when refused; with `check` a guard is tested
    // first (the scanning view tests it itself and passes false)

    // The parameter of the list's selected row into the scanning of the selected item.
    ScanNode AddParameter(IScanParamList& list, bool check);
    // A layer group or border with the next number of its scanning.
    ScanNode AddLayerBorderItem(bool check);
    ScanNode AddRange(bool check);
    // The range (none: the selected item).
    bool RemoveRange(bool check, ScanNode range = kNoScanNode);
    // The layer group or border (none: the selected item) with its ranges.
    bool RemoveLayerBorderItem(bool check, ScanNode item = kNoScanNode);
    // The selected parameter (the first of a selected 2D root) with all it holds in its
    // scanning. 0; -1 when refused.
    int RemoveParameter(bool check);
    // An empty 2D root, numbered after the others, then Renumber2DScannings. None when the
    // plan has no room for another 2D scanning.
    ScanNode Add2DScanning();
    // Numbers the 2D roots 1 to N in tree order and moves their plan entries along.
    void Renumber2DScannings();
    // Labels the ranges below a node "Scan range 1", 2, ... in tree order and stores these
    // display numbers in the plan.
    void RenumberRanges(ScanNode node);

    // ---- helpers of the builds and edits

    // The first child of `parent` labelled as `source`, or a new last child with its label, id
    // and image 0.
    ScanNode FindOrCopyChild(ScanNode source, ScanNode parent);
    // The place among the children of `root` for a parameter of this id: after the last child
    // that stands before it in the table.
    size_t FindInsertPosition(uint32_t itemId, ScanNode root) const;
    bool HasChildNamed(ScanNode parent, const std::string& label) const;

private:
    struct SNode {
        ScanNode parent = kNoScanNode;
        std::vector<ScanNode> children;
        std::string label;
        uint32_t itemId = 0;
        int image = 0;
        bool expanded = false;
    };

    const SNode* Find(ScanNode node) const;
    SNode* Find(ScanNode node);
    void Forget(ScanNode node);
    bool IsInBranch(ScanNode ancestor, ScanNode node) const;
    void Select(ScanNode node, bool silent);
    void SetExpanded(ScanNode node, bool expanded);

    // The full build's parts.
    ScanNode RootOfColumn(int column);
    void BuildGlobalParameter(ScanNode parameter, bool with1D);
    void BuildLBParameter(ScanNode parameter, bool with1D, bool with1DLayerGroups);
    void BuildItemNode(ScanNode item, int scanning);
    // The node of an item of a layer/border parameter, appended under `parent`.
    ScanNode AppendItemNode(ScanNode parent, int kind, const SScanLBGroup& group);
    void AppendRangeNode(ScanNode parent, int number, int slot);

    // The parameter node above a node (itself for a parameter); none when there is none.
    ScanNode ParameterOf(ScanNode node) const;
    // Whether the plan holds anything of 2D scanning n.
    bool IsScanningUsed(int scanning) const;
    bool RootHoldsEntries(ScanNode root) const;
    // Moves the plan entries of a root's branch from scanning `from` to `to` (the label is
    // not changed).
    void MoveScanningToNumber(ScanNode root, int from, int to);
    // The total ranges of a global kind.
    int GlobalRangeCount(const SScanKindOf& of) const;
    int FreeGlobalSlot(const SScanKindOf& of) const;
    int LBRangeCount(int kind, int number, int scanning) const;
    bool Editable() const { return m_plan != nullptr && !m_noScanning; }

    CScanParams* m_plan = nullptr;
    IScanTreeWindow* m_window = nullptr;
    std::unordered_map<ScanNode, SNode> m_nodes;
    ScanNode m_nextNode = kTop + 1;
    ScanNode m_selected = kNoScanNode;
    ScanNode m_dropHighlight = kNoScanNode;
    ScanNode m_root1D = kNoScanNode;
    // The 2D roots of the last full build by column (51 to 99).
    ScanNode m_roots2D[100] = {};
    bool m_noScanning = false;
    int m_lastAddFailure = kScanAddNoFailure;
};
