// CLvxScanningParameters: the tree control of the scanning plan (the scanning view's control
// 1036, and the graph dialogs' picker of a 2D scanning). It shows a CScanPlanTree (the tree and
// its edits, scan_plan_tree.h) on the toolkit's tree: every item of the model is one item of the
// control, with the model's label, image and packed id, in the model's order, and every change
// of the model (a build, an edit, a selection, an expansion) reaches the control as it happens.
//
// The control handles none of its notifications: its owner does (selection changes, label
// edits, deletions). A selection the control makes itself clears the user-selection flag while
// its notifications run; the scanning view stores the fields of the item it showed only on a
// selection change made while the flag is set.
//
//   auto* tree = new CLvxScanningParameters(view, 1036);
//   tree->SetPlan(&document.plan);
//   tree->BuildSubtree(true, true, true);
//   tree->FillParameterList(list);
//   view->Bind(wxEVT_TREE_SEL_CHANGING, [&](wxTreeEvent& e) {
//       if (tree->IsUserSelection()) ...   // store the fields of e.GetOldItem()
//   }, 1036);
//
// Items are made only through the control's operations; Delete, DeleteChildren, DeleteAllItems
// and SetItemText keep the model in step, so that the owner may delete a 2D root or relabel a
// layer group through the toolkit's calls.
#pragma once

#include "gui/editor/scan_plan_tree.h"

#include <wx/treectrl.h>

#include <memory>
#include <unordered_map>

class CLvxImages;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

// The value fields of the scanning view that ShowSelectedItemValues fills: the edits of start
// (1118), step (1119), end (1120), N (1130) and L (1131), the own-value check boxes (1354, 1355)
// and the five captions (1121, 1122, 1123 of the values, 1128 of N, 1129 of L). A field left
// null is passed by.
struct SScanValueFields {
    wxTextCtrl* start = nullptr;
    wxTextCtrl* step = nullptr;
    wxTextCtrl* end = nullptr;
    wxTextCtrl* n = nullptr;
    wxTextCtrl* l = nullptr;
    wxCheckBox* ownN = nullptr;
    wxCheckBox* ownL = nullptr;
    wxStaticText* startLabel = nullptr;
    wxStaticText* stepLabel = nullptr;
    wxStaticText* endLabel = nullptr;
    wxStaticText* nLabel = nullptr;
    wxStaticText* lLabel = nullptr;
};

class CLvxScanningParameters : public wxTreeCtrl, private IScanTreeWindow {
public:
    // No label editing of its own: the scanning view adds it for the numbers of layer groups
    // and borders.
    static constexpr long kDefaultStyle =
        wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE;

    CLvxScanningParameters(wxWindow* parent, wxWindowID id,
                           const wxPoint& position = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = kDefaultStyle);
    ~CLvxScanningParameters() override;

    void SetPlan(CScanParams* plan) { m_tree.SetPlan(plan); }
    CScanParams* GetPlan() const { return m_tree.GetPlan(); }
    // The model the control shows.
    CScanPlanTree& GetModel() { return m_tree; }
    const CScanPlanTree& GetModel() const { return m_tree; }
    // The image list of the seven icons (kScanPlanTreeIconIds); the full build attaches it when
    // the control has none.
    CLvxImages* GetImages() const { return m_images.get(); }

    // The hidden root, parent of the top-level items.
    wxTreeItemId GetTopLevel() const { return m_topLevel; }
    ScanNode NodeOf(const wxTreeItemId& item) const;
    wxTreeItemId ItemOf(ScanNode node) const;
    // The packed id of an item (gui/core/item_ids.h; 0 for none).
    uint32_t GetItemPackedId(const wxTreeItemId& item) const;

    // Set, except while the control changes the selection itself.
    bool IsUserSelection() const { return m_userSelection; }
    void SelectSilently(const wxTreeItemId& item);

    // ---- building
    void BuildSubtree(bool with1D, bool highlightOnly, bool with1DLayerGroups);
    void RebuildBranch(const wxTreeItemId& item);
    // Fills the list (a single-selection list control; a report view without a column gets
    // one) with the 38 parameters, the first selected.
    void FillParameterList(wxListCtrl* list);
    void SelectFirstLeaf(bool highlightOnly);
    void SelectFirst2DLeaf();

    // ---- queries
    int GetScanningNumber(const wxTreeItemId& item) const;
    static bool HasListSelection(wxListCtrl* list);
    bool IsParameterSelected() const { return m_tree.IsParameterSelected(); }
    bool CanAddRange() const { return m_tree.CanAddRange(); }
    bool CanRemoveRange() const { return m_tree.CanRemoveRange(); }
    bool CanAddLayerBorderItem() const { return m_tree.CanAddLayerBorderItem(); }
    bool CanRemoveLayerBorderItem() const { return m_tree.CanRemoveLayerBorderItem(); }
    bool CanAdd2DScanning() const { return m_tree.CanAdd2DScanning(); }
    int Get2DScanningCount() const { return m_tree.Get2DScanningCount(); }
    int GetLastAddFailure() const { return m_tree.GetLastAddFailure(); }

    // ---- edits (CScanPlanTree's); an invalid item stands for the selected one
    wxTreeItemId AddParameter(wxListCtrl* list, bool check);
    wxTreeItemId AddLayerBorderItem(bool check);
    wxTreeItemId AddRange(bool check);
    bool RemoveRange(bool check, const wxTreeItemId& range = wxTreeItemId());
    bool RemoveLayerBorderItem(bool check, const wxTreeItemId& item = wxTreeItemId());
    int RemoveParameter(bool check);
    wxTreeItemId Add2DScanning();
    void Renumber2DScannings() { m_tree.Renumber2DScannings(); }
    void RenumberRanges(const wxTreeItemId& item);

    // ---- the scanning view's fields for the selected item (`enable`: the view's enabled flag)

    // A range: its values as the plan formats them (the step's magnitude), N, L and its own
    // flags, all shown; N and L editable only with their own flag (N never for a range of
    // "Number of collocation points", L and its flag never for one of "Maximal number of
    // +/- terms or orders"). A layer group: its layer interval, with N, L and the flags hidden
    // but filled. Anything else: every field emptied, disabled and hidden.
    void ShowSelectedItemValues(const SScanValueFields& fields, bool enable);
    // The units of the selected global parameter, layer group or border (a range's: its
    // parent's) with its current unit selected; empty and disabled for anything else and for
    // kinds without unit; disabled while a range is selected.
    void FillUnitCombo(wxChoice* combo, bool enable);

    // ---- the toolkit's changes, through the model
    void Delete(const wxTreeItemId& item) override;
    void DeleteChildren(const wxTreeItemId& item) override;
    void DeleteAllItems() override;
    void SetItemText(const wxTreeItemId& item, const wxString& text) override;

private:
    // IScanTreeWindow
    void NodeInserted(ScanNode node) override;
    void NodeDeleting(ScanNode node) override;
    void AllNodesDeleting() override;
    void NodeRelabelled(ScanNode node) override;
    void SelectNode(ScanNode node, bool silent) override;
    ScanNode SelectedNode() const override;
    void DropHighlightNode(ScanNode node) override;
    void ExpandNode(ScanNode node) override;
    void CollapseNode(ScanNode node) override;

    // Forgets the items of a node's branch.
    void ForgetBranch(ScanNode node);
    // Takes the selection away silently when it lies in the item's branch, so that the toolkit
    // does not select the parent by itself once the item is gone.
    void UnselectInBranch(const wxTreeItemId& item);

    CScanPlanTree m_tree;
    std::unique_ptr<CLvxImages> m_images;
    wxTreeItemId m_topLevel;
    std::unordered_map<ScanNode, wxTreeItemId> m_items;
    wxTreeItemId m_dropHighlighted;
    bool m_userSelection = true;
};
