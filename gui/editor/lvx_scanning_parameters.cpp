/*
 * Shows the scan plan as a tree control kept in step with a separate model, m_tree. Calls that
 * query or edit the plan turn a toolkit item into a node, go to the model and turn a resulting
 * node back into an item. The model reports its changes through callbacks such as NodeInserted,
 * NodeDeleting and SelectNode, and these change the toolkit's items. m_items leads from node to
 * item, and the data on each item leads back. The control also fills a parameter list through an
 * adapter and shows the selected item's values and units in fields the caller passes in.
 */
#include "gui/editor/lvx_scanning_parameters.h"

#include "gui/editor/scan_item_fields.h"
#include "gui/shell/lvx_images.h"
#include "model/scan_params.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// What an item of the control carries: its node in the model and the packed id.
class CScanTreeItemData : public wxTreeItemData {
public:
    CScanTreeItemData(ScanNode node, uint32_t itemId) : node(node), itemId(itemId) {}
    ScanNode node;
    uint32_t itemId;
};

// The parameter list on the toolkit's list control.
class CScanParamListCtrl final : public IScanParamList {
public:
    explicit CScanParamListCtrl(wxListCtrl* list) : m_list(list) {}
    void DeleteAllRows() override {
        m_list->DeleteAllItems();
        // A report view shows nothing without a column.
        if (m_list->InReportView() && m_list->GetColumnCount() == 0) {
            m_list->AppendColumn(wxString());
            // Remembers that the column was made here, so FitColumn leaves the width of a column
            // from elsewhere alone.
            m_madeColumn = true;
        }
    }
    void AppendRow(const std::string& text, uint32_t itemId) override {
        // The returned index is used rather than the count, since a sorting list may place the row
        // elsewhere; a negative index means the insertion failed and there is no row to carry the
        // id.
        const long row = m_list->InsertItem(m_list->GetItemCount(), wxString::FromUTF8(text));
        if (row >= 0)
            m_list->SetItemData(row, static_cast<long>(itemId));
    }
    int GetRowCount() const override { return m_list->GetItemCount(); }
    uint32_t GetRowItemId(int row) const override {
        return static_cast<uint32_t>(m_list->GetItemData(row));
    }
    int GetSelectedRow() const override {
        // The search from -1 begins at the first row, so this is the topmost selected row, or -1
        // when nothing is selected.
        return static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    }
    void SelectRow(int row) override {
        if (row >= 0) {
            m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            return;
        }
        // A negative row clears the selection. Each search goes on from the row just cleared, so
        // the loop ends once no selected row is left.
        for (long at = -1;
             (at = m_list->GetNextItem(at, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
            m_list->SetItemState(at, 0, wxLIST_STATE_SELECTED);
    }
    int GetTopRow() const override { return static_cast<int>(m_list->GetTopItem()); }
    // A column the list was given here is as wide as its longest row.
    void FitColumn() {
        if (m_madeColumn)
            m_list->SetColumnWidth(0, wxLIST_AUTOSIZE);
    }

private:
    wxListCtrl* m_list;
    bool m_madeColumn = false;
};

} // namespace

CLvxScanningParameters::CLvxScanningParameters(wxWindow* parent, wxWindowID id,
                                               const wxPoint& position, const wxSize& size,
                                               long style)
    : wxTreeCtrl(parent, id, position, size, style | wxTR_HIDE_ROOT),
      m_images(std::make_unique<CLvxImages>(kScanPlanTreeIconIds)) {
    // The hidden root stands for the model's top node. It has no item data and no entry in
    // m_items, which is why the lookups below treat it separately.
    m_topLevel = wxTreeCtrl::AddRoot(wxString());
    // Attached after the root exists, because NodeInserted needs it as the parent of the first
    // level.
    m_tree.SetWindow(this);
}

CLvxScanningParameters::~CLvxScanningParameters() {
    // The model lets go of this control before the members are destroyed.
    m_tree.SetWindow(nullptr);
    // Members are destroyed before the wxTreeCtrl base, and SetImageList does not take ownership,
    // so the base must not be left pointing at m_images.
    if (GetImageList() == m_images.get())
        SetImageList(nullptr);
}

// The root and an invalid item both give kNoScanNode, so a method for which the root has a meaning
// must compare with m_topLevel itself, as Delete does.
ScanNode CLvxScanningParameters::NodeOf(const wxTreeItemId& item) const {
    if (!item.IsOk() || item == m_topLevel)
        return kNoScanNode;
    const auto* data = dynamic_cast<const CScanTreeItemData*>(GetItemData(item));
    return data ? data->node : kNoScanNode;
}

// Unlike NodeOf, this does map the top node to the root, so first-level nodes find their parent. A
// node without an entry gives an invalid item.
wxTreeItemId CLvxScanningParameters::ItemOf(ScanNode node) const {
    if (node == CScanPlanTree::kTop)
        return m_topLevel;
    const auto at = m_items.find(node);
    return at == m_items.end() ? wxTreeItemId() : at->second;
}

uint32_t CLvxScanningParameters::GetItemPackedId(const wxTreeItemId& item) const {
    if (!item.IsOk() || item == m_topLevel)
        return 0;
    const auto* data = dynamic_cast<const CScanTreeItemData*>(GetItemData(item));
    return data ? data->itemId : 0;
}

void CLvxScanningParameters::SelectSilently(const wxTreeItemId& item) {
    m_tree.SelectSilently(NodeOf(item));
}

// ---- building and queries

void CLvxScanningParameters::BuildSubtree(bool with1D, bool highlightOnly, bool with1DLayerGroups) {
    // The icons are attached at the first build; an image list that is already set stays.
    if (GetImageList() == nullptr)
        SetImageList(m_images.get());
    m_tree.BuildSubtree(with1D, highlightOnly, with1DLayerGroups);
}

void CLvxScanningParameters::RebuildBranch(const wxTreeItemId& item) {
    m_tree.RebuildBranch(NodeOf(item));
}

void CLvxScanningParameters::FillParameterList(wxListCtrl* list) {
    if (list == nullptr)
        return;
    CScanParamListCtrl rows(list);
    m_tree.FillParameterList(rows);
    // Fitted after the rows are in, because the automatic width is measured from the rows present.
    rows.FitColumn();
}

void CLvxScanningParameters::SelectFirstLeaf(bool highlightOnly) {
    m_tree.SelectFirstLeaf(highlightOnly);
}

void CLvxScanningParameters::SelectFirst2DLeaf() {
    m_tree.SelectFirst2DLeaf();
}

int CLvxScanningParameters::GetScanningNumber(const wxTreeItemId& item) const {
    return m_tree.GetScanningNumber(NodeOf(item));
}

bool CLvxScanningParameters::HasListSelection(wxListCtrl* list) {
    if (list == nullptr)
        return false;
    return CScanPlanTree::HasListSelection(CScanParamListCtrl(list));
}

// ---- edits

wxTreeItemId CLvxScanningParameters::AddParameter(wxListCtrl* list, bool check) {
    if (list == nullptr)
        return {};
    CScanParamListCtrl rows(list);
    // ItemOf can find the new node only because NodeInserted enters it in m_items while the model
    // is adding it.
    return ItemOf(m_tree.AddParameter(rows, check));
}

wxTreeItemId CLvxScanningParameters::AddLayerBorderItem(bool check) {
    return ItemOf(m_tree.AddLayerBorderItem(check));
}

wxTreeItemId CLvxScanningParameters::AddRange(bool check) {
    return ItemOf(m_tree.AddRange(check));
}

bool CLvxScanningParameters::RemoveRange(bool check, const wxTreeItemId& range) {
    return m_tree.RemoveRange(check, NodeOf(range));
}

bool CLvxScanningParameters::RemoveLayerBorderItem(bool check, const wxTreeItemId& item) {
    return m_tree.RemoveLayerBorderItem(check, NodeOf(item));
}

int CLvxScanningParameters::RemoveParameter(bool check) {
    return m_tree.RemoveParameter(check);
}

wxTreeItemId CLvxScanningParameters::Add2DScanning() {
    return ItemOf(m_tree.Add2DScanning());
}

void CLvxScanningParameters::RenumberRanges(const wxTreeItemId& item) {
    m_tree.RenumberRanges(NodeOf(item));
}

// ---- the scanning view's fields

namespace {

void ShowField(wxWindow* field, bool shown, bool enabled) {
    if (field == nullptr)
        return;
    field->Show(shown);
    field->Enable(enabled);
}

void SetEditText(wxTextCtrl* edit, const std::string& text) {
    // ChangeValue sends no text event, so filling a field is not mistaken for typing.
    if (edit != nullptr)
        edit->ChangeValue(wxString::FromUTF8(text));
}

void SetCaption(wxStaticText* label, const char* text) {
    if (label != nullptr)
        label->SetLabel(text);
}

} // namespace

// Picks one of three layouts by the selected item: all fields hidden for anything that is neither
// a range nor a layer group, start, step and end for a layer group, and the full set for a range.
// `enable` decides only whether shown fields can be changed, not which are shown.
void CLvxScanningParameters::ShowSelectedItemValues(const SScanValueFields& f, bool enable) {
    CScanParams* plan = GetPlan();
    const SScanItemRef item =
        plan != nullptr ? ScanItemRefOf(m_tree, m_tree.GetSelection()) : SScanItemRef();
    const bool range = item.item == EScanFieldItem::kRange;
    const bool group = item.item == EScanFieldItem::kLayerGroup;
    // The two arrays run in parallel: edits[i] shows the value of fields[i], so their order must
    // change together.
    wxTextCtrl* edits[5] = {f.start, f.step, f.end, f.n, f.l};
    const EScanField fields[5] = {kScanFieldStart, kScanFieldStep, kScanFieldEnd, kScanFieldN,
                                  kScanFieldL};
    if (!range && !group) {
        for (wxTextCtrl* edit : edits) {
            SetEditText(edit, std::string());
            ShowField(edit, false, false);
        }
        for (wxCheckBox* check : {f.ownN, f.ownL}) {
            if (check != nullptr)
                check->SetValue(false);
            ShowField(check, false, false);
        }
        // A hidden label keeps the enabled state it has. The null test is needed here because
        // IsEnabled is evaluated before ShowField can check the pointer.
        for (wxStaticText* label : {f.startLabel, f.stepLabel, f.endLabel, f.nLabel, f.lLabel})
            ShowField(label, false, label != nullptr && label->IsEnabled());
        return;
    }
    for (int i = 0; i < 5; ++i) {
        // Declared inside the loop so that one field's text cannot carry over into the next.
        std::string text;
        GetScanFieldText(plan, item, fields[i], &text);
        SetEditText(edits[i], text);
    }
    std::string own;
    // The flag counts only if the call succeeds and the text is "1". As `own` is used twice,
    // dropping the success test could let the "1" read for N pass for L.
    const bool ownN = GetScanFieldText(plan, item, kScanFieldOwnN, &own) && own == "1";
    const bool ownL = GetScanFieldText(plan, item, kScanFieldOwnL, &own) && own == "1";
    if (f.ownN != nullptr)
        f.ownN->SetValue(ownN);
    if (f.ownL != nullptr)
        f.ownL->SetValue(ownL);

    if (group) {
        SetCaption(f.startLabel, "Layer interval start value");
        SetCaption(f.stepLabel, "Layer interval step value");
        SetCaption(f.endLabel, "Layer interval end value");
        SetCaption(f.nLabel, "");
        SetCaption(f.lLabel, "");
        for (wxStaticText* label : {f.startLabel, f.stepLabel, f.endLabel})
            ShowField(label, true, true);
        for (wxStaticText* label : {f.nLabel, f.lLabel})
            ShowField(label, false, true);
        for (wxTextCtrl* edit : {f.start, f.step, f.end})
            ShowField(edit, true, enable);
        ShowField(f.n, false, ownN && enable);
        ShowField(f.l, false, ownL && enable);
        ShowField(f.ownN, false, enable);
        ShowField(f.ownL, false, enable);
        return;
    }
    SetCaption(f.startLabel, "Scan range start value");
    SetCaption(f.stepLabel, "Scan range step value");
    SetCaption(f.endLabel, "Scan range end value");
    SetCaption(f.nLabel, "Scan range number of collocation points");
    SetCaption(f.lLabel, "Scan range maximal number of terms/orders");
    for (wxStaticText* label : {f.startLabel, f.stepLabel, f.endLabel})
        ShowField(label, true, true);
    // A range of the collocation points scans N itself, one of the term count L itself.
    const bool scansN = item.kind.IsInteger() && item.kind.kind == SCAN_INT_COLLOCATION_POINTS;
    const bool scansL = item.kind.IsInteger() && item.kind.kind == SCAN_INT_TERM_COUNT;
    ShowField(f.nLabel, true, enable && !scansN);
    ShowField(f.lLabel, true, enable && !scansL);
    for (wxTextCtrl* edit : {f.start, f.step, f.end})
        ShowField(edit, true, enable);
    // N and L can be edited only when their own-value flag is set and the range does not scan that
    // quantity. For example, with `enable` true and both flags set, a range of collocation points
    // shows N greyed and L editable.
    ShowField(f.n, true, ownN && enable && !scansN);
    ShowField(f.l, true, ownL && enable && !scansL);
    ShowField(f.ownN, true, enable);
    ShowField(f.ownL, true, enable && !scansL);
}

void CLvxScanningParameters::FillUnitCombo(wxChoice* combo, bool enable) {
    if (combo == nullptr)
        return;
    combo->Clear();
    CScanParams* plan = GetPlan();
    const SScanItemRef selected =
        plan != nullptr ? ScanItemRefOf(m_tree, m_tree.GetSelection()) : SScanItemRef();
    const SScanItemRef unitItem = ScanUnitItemOf(selected);
    const std::vector<std::string> units = ScanUnitChoices(unitItem);
    // An item without units leaves the box empty and disabled.
    if (units.empty()) {
        combo->Disable();
        return;
    }
    for (const std::string& unit : units)
        combo->Append(wxString::FromUTF8(unit));
    // If the current unit is not among the choices, nothing is selected, since Clear has dropped
    // the earlier selection. SetSelection sends no event.
    const std::string current = ScanUnitNameOf(plan, unitItem);
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i] == current)
            combo->SetSelection(static_cast<int>(i));
    // A range's unit is its parameter's or item's: it is chosen there.
    combo->Enable(enable && selected.item != EScanFieldItem::kRange);
}

// ---- the toolkit's changes

void CLvxScanningParameters::Delete(const wxTreeItemId& item) {
    // Toolkit deletions are sent through the model, which keeps the plan, m_items and the items
    // together. The root has no node, so it is tested first; deleting it empties the tree, while
    // the root item itself stays. For other items kNoScanNode must count as false, so that an
    // unknown item is ignored.
    if (item == m_topLevel)
        m_tree.DeleteAllNodes();
    else if (ScanNode node = NodeOf(item))
        m_tree.DeleteNode(node);
}

void CLvxScanningParameters::DeleteChildren(const wxTreeItemId& item) {
    if (item == m_topLevel)
        m_tree.DeleteAllNodes();
    else if (ScanNode node = NodeOf(item))
        m_tree.DeleteChildren(node);
}

void CLvxScanningParameters::DeleteAllItems() {
    m_tree.DeleteAllNodes();
}

void CLvxScanningParameters::SetItemText(const wxTreeItemId& item, const wxString& text) {
    // The label is changed in the model; NodeRelabelled is what writes it to the item.
    if (ScanNode node = NodeOf(item))
        m_tree.SetLabel(node, text.utf8_string());
}

// ---- the model's changes

void CLvxScanningParameters::NodeInserted(ScanNode node) {
    // A parent must be inserted before its children: a node whose parent has no item is skipped
    // and gets no entry in m_items.
    const wxTreeItemId parent = ItemOf(m_tree.GetParent(node));
    if (!parent.IsOk())
        return;
    const int image = m_tree.GetImage(node);
    // The position comes from the model, so siblings stand in the model's order. The control takes
    // ownership of the item data and deletes it with the item.
    const wxTreeItemId item =
        wxTreeCtrl::InsertItem(parent, static_cast<size_t>(m_tree.GetIndexInParent(node)),
                               wxString::FromUTF8(m_tree.GetLabel(node)), image, image,
                               new CScanTreeItemData(node, m_tree.GetItemId(node)));
    m_items[node] = item;
}

void CLvxScanningParameters::ForgetBranch(ScanNode node) {
    // Reads the children from the model, so it has to run while the model still holds the branch.
    for (ScanNode child : m_tree.GetChildren(node))
        ForgetBranch(child);
    m_items.erase(node);
}

void CLvxScanningParameters::UnselectInBranch(const wxTreeItemId& item) {
    // Climbs from the selection towards the root. Meeting the item on the way means that the
    // selection is the item or lies somewhere below it, and would be lost with it.
    for (wxTreeItemId at = GetSelection(); at.IsOk(); at = GetItemParent(at))
        if (at == item) {
            SelectNode(kNoScanNode, true);
            return;
        }
}

void CLvxScanningParameters::NodeDeleting(ScanNode node) {
    const wxTreeItemId item = ItemOf(node);
    if (!item.IsOk())
        return;
    // The selection is cleared while the items still exist, because the events sent for it name
    // the old item and a handler may look it up.
    UnselectInBranch(item);
    // The same climb for the drop highlight; otherwise DropHighlightNode would later try to clear
    // the mark on a deleted item.
    for (wxTreeItemId at = m_dropHighlighted; at.IsOk(); at = GetItemParent(at))
        if (at == item) {
            m_dropHighlighted = wxTreeItemId();
            break;
        }
    ForgetBranch(node);
    // The base class is named on purpose: the override would send the deletion back to the model.
    wxTreeCtrl::Delete(item);
}

// Keeps the order of NodeDeleting: selection, highlight, map, then the items. Only the root's
// children go, because m_topLevel is set just once, in the constructor.
void CLvxScanningParameters::AllNodesDeleting() {
    if (GetSelection().IsOk())
        SelectNode(kNoScanNode, true);
    m_dropHighlighted = wxTreeItemId();
    m_items.clear();
    wxTreeCtrl::DeleteChildren(m_topLevel);
}

void CLvxScanningParameters::NodeRelabelled(ScanNode node) {
    const wxTreeItemId item = ItemOf(node);
    if (item.IsOk())
        wxTreeCtrl::SetItemText(item, wxString::FromUTF8(m_tree.GetLabel(node)));
}

void CLvxScanningParameters::SelectNode(ScanNode node, bool silent) {
    // m_userSelection is false while the events of a silent change run, so code reached from them
    // can tell the change from the user's. Putting back the earlier value instead of true keeps an
    // outer silent change silent after a nested call.
    const bool wasUser = m_userSelection;
    if (silent)
        m_userSelection = false;
    const wxTreeItemId item = ItemOf(node);
    // SelectItem sends its own changing and changed events. The hidden root cannot be selected, so
    // the top node clears the selection just as an unknown node does.
    if (item.IsOk() && item != m_topLevel) {
        SelectItem(item);
    } else {
        // The toolkit takes a selection away without a word; the owner hears of it as of any
        // other change of the selection, with no new item.
        const wxTreeItemId old = GetSelection();
        if (old.IsOk()) {
            // The outcome of this event is not consulted, so a veto does not keep the selection;
            // NodeDeleting counts on it being gone afterwards.
            wxTreeEvent changing(wxEVT_TREE_SEL_CHANGING, this, wxTreeItemId());
            changing.SetOldItem(old);
            GetEventHandler()->ProcessEvent(changing);
            Unselect();
            wxTreeEvent changed(wxEVT_TREE_SEL_CHANGED, this, wxTreeItemId());
            changed.SetOldItem(old);
            GetEventHandler()->ProcessEvent(changed);
        }
    }
    m_userSelection = wasUser;
}

ScanNode CLvxScanningParameters::SelectedNode() const {
    return NodeOf(GetSelection());
}

void CLvxScanningParameters::DropHighlightNode(ScanNode node) {
    // The old mark is removed before the new one is set, so at most one item is marked through
    // here. An unknown node or the top node just clears it.
    if (m_dropHighlighted.IsOk())
        SetItemDropHighlight(m_dropHighlighted, false);
    m_dropHighlighted = ItemOf(node);
    if (m_dropHighlighted.IsOk() && m_dropHighlighted != m_topLevel)
        SetItemDropHighlight(m_dropHighlighted, true);
    else
        m_dropHighlighted = wxTreeItemId();
}

void CLvxScanningParameters::ExpandNode(ScanNode node) {
    const wxTreeItemId item = ItemOf(node);
    // The toolkit does not allow a hidden root to be expanded or collapsed, so the top node is
    // left out here and in CollapseNode.
    if (item.IsOk() && item != m_topLevel && ItemHasChildren(item))
        wxTreeCtrl::Expand(item);
}

void CLvxScanningParameters::CollapseNode(ScanNode node) {
    const wxTreeItemId item = ItemOf(node);
    if (item.IsOk() && item != m_topLevel && ItemHasChildren(item))
        wxTreeCtrl::Collapse(item);
}
