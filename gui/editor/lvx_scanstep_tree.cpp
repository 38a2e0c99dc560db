/*
 * Mirrors a step model in a toolkit tree control and carries changes both ways. The model owns the
 * nodes and the selection; the control keeps a map from node to item, and an item below the hidden
 * root carries its node for the way back. A click passes through the two selection handlers into
 * the model, which answers through the window callbacks. While such a callback may move the
 * control's selection, m_following is set, so the events it raises do not run the model's handlers
 * again.
 */
#include "gui/editor/lvx_scanstep_tree.h"

#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_images.h"
#include "gui/shell/main_frame.h"
#include "model/step_out_params.h"

#include <wx/textctrl.h>

namespace {

// What an item of the control carries: its node in the model and the packed id.
class CStepItemData : public wxTreeItemData {
public:
    CStepItemData(StepNode node, uint32_t itemId) : node(node), itemId(itemId) {}
    StepNode node;
    uint32_t itemId;
};

} // namespace

// The hidden root has to exist before the model learns its window, because NodeInserted hangs the
// top-level nodes under m_topLevel. wxTR_HIDE_ROOT is added whatever style the caller passes.
CLvxScanstepTree::CLvxScanstepTree(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size, long style)
    : wxTreeCtrl(parent, id, position, size, style | wxTR_HIDE_ROOT),
      m_images(std::make_unique<CLvxImages>(kScanStepTreeIconIds)) {
    m_topLevel = wxTreeCtrl::AddRoot(wxString());
    m_tree.SetWindow(this);
    Bind(wxEVT_TREE_SEL_CHANGING, &CLvxScanstepTree::OnSelChanging, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &CLvxScanstepTree::OnSelChanged, this);
}

// The model is cut off first, so that it cannot call into a control that is going. m_images is
// freed before the wxTreeCtrl base is destroyed, so the base must let go of that list here.
CLvxScanstepTree::~CLvxScanstepTree() {
    m_tree.SetWindow(nullptr);
    m_tree.SetResultWindow(nullptr);
    if (GetImageList() == m_images.get())
        SetImageList(nullptr);
}

// The hidden root gives kNoStepNode although ItemOf(kTop) returns it: the two mappings are each
// other's inverse only below the root.
StepNode CLvxScanstepTree::NodeOf(const wxTreeItemId& item) const {
    if (!item.IsOk() || item == m_topLevel)
        return kNoStepNode;
    const auto* data = dynamic_cast<const CStepItemData*>(GetItemData(item));
    return data ? data->node : kNoStepNode;
}

wxTreeItemId CLvxScanstepTree::ItemOf(StepNode node) const {
    if (node == CScanStepTree::kTop)
        return m_topLevel;
    const auto at = m_items.find(node);
    return at == m_items.end() ? wxTreeItemId() : at->second;
}

uint32_t CLvxScanstepTree::GetItemPackedId(const wxTreeItemId& item) const {
    if (!item.IsOk() || item == m_topLevel)
        return 0;
    const auto* data = dynamic_cast<const CStepItemData*>(GetItemData(item));
    return data ? data->itemId : 0;
}

void CLvxScanstepTree::SetResultWindow(wxTextCtrl* edit) {
    // The reference is weak: once the edit is destroyed it reads as null and SetResultText does
    // nothing.
    m_resultEdit = edit;
    m_tree.SetResultWindow(edit != nullptr ? static_cast<IStepResultWindow*>(this) : nullptr);
}

void CLvxScanstepTree::Build() {
    if (GetImageList() == nullptr)
        SetImageList(m_images.get());
    m_tree.Build();
}

bool CLvxScanstepTree::SelectStepByResult(const wxTreeItemId& item, const CStepOutParams* record) {
    const StepNode node = item.IsOk() ? NodeOf(item) : m_tree.GetFirstTopItem();
    return m_tree.SelectStepByResult(node, record);
}

CStepOutParams* CLvxScanstepTree::GetShownStepResult() const {
    const StepNode current = m_tree.GetCurrentStep();
    CStepOutParams* record = m_tree.GetStepResult(current);
    if (record != nullptr && record->status.contextCount == 2 &&
        m_tree.GetPartnerStep() != kNoStepNode)
        return m_tree.GetStepResult2D(current, m_tree.GetPartnerStep());
    return record;
}

// ---- a person's selection

void CLvxScanstepTree::OnSelChanging(wxTreeEvent& event) {
    if (!m_following)
        m_tree.OnSelChanging(NodeOf(event.GetItem()));
    event.Skip();
}

void CLvxScanstepTree::OnSelChanged(wxTreeEvent& event) {
    if (!m_following)
        m_tree.OnSelChanged(NodeOf(event.GetItem()));
    event.Skip();
}

// ---- the model's changes

void CLvxScanstepTree::NodeInserted(StepNode node) {
    // Parents must be inserted before their children. A node whose parent has no item gets none
    // either.
    const wxTreeItemId parent = ItemOf(m_tree.GetParent(node));
    if (!parent.IsOk())
        return;
    const int image = m_tree.GetImage(node);
    m_items[node] = wxTreeCtrl::AppendItem(parent, wxString::FromUTF8(m_tree.GetLabel(node)), image,
                                           image, new CStepItemData(node, m_tree.GetItemId(node)));
}

void CLvxScanstepTree::ForgetBranch(StepNode node) {
    // The children are read from the model, so the branch must still be there when NodeDeleting is
    // called.
    for (StepNode child : m_tree.GetChildren(node))
        ForgetBranch(child);
    m_items.erase(node);
}

void CLvxScanstepTree::UnselectInBranch(const wxTreeItemId& item) {
    // Walks from the selected item up through its parents; meeting the item proves that the
    // selection lies in its branch.
    for (wxTreeItemId at = GetSelection(); at.IsOk(); at = GetItemParent(at))
        if (at == item) {
            m_following = true;
            Unselect();
            m_following = false;
            return;
        }
}

void CLvxScanstepTree::NodeDeleting(StepNode node) {
    const wxTreeItemId item = ItemOf(node);
    if (!item.IsOk())
        return;
    // The selection leaves while the item still exists, and the map entries go before the handles
    // they hold become stale.
    UnselectInBranch(item);
    ForgetBranch(node);
    m_following = true;
    wxTreeCtrl::Delete(item);
    m_following = false;
}

void CLvxScanstepTree::AllNodesDeleting() {
    m_following = true;
    if (GetSelection().IsOk())
        Unselect();
    // The hidden root is not in the map and survives, ready for the next Build.
    m_items.clear();
    wxTreeCtrl::DeleteChildren(m_topLevel);
    m_following = false;
}

void CLvxScanstepTree::NodeImageChanged(StepNode node) {
    const wxTreeItemId item = ItemOf(node);
    if (!item.IsOk())
        return;
    const int image = m_tree.GetImage(node);
    SetItemImage(item, image, wxTreeItemIcon_Normal);
    SetItemImage(item, image, wxTreeItemIcon_Selected);
}

void CLvxScanstepTree::NodeSelected(StepNode node) {
    m_following = true;
    const wxTreeItemId item = ItemOf(node);
    if (item.IsOk() && item != m_topLevel) {
        SelectItem(item);
        EnsureVisible(item);
    } else if (GetSelection().IsOk()) {
        Unselect();
    }
    m_following = false;
}

void CLvxScanstepTree::NodeExpanded(StepNode node) {
    const wxTreeItemId item = ItemOf(node);
    if (item.IsOk() && item != m_topLevel && ItemHasChildren(item))
        wxTreeCtrl::Expand(item);
}

void CLvxScanstepTree::ShowStatusText(const std::string& text) {
    // In a dialog the top-level parent is not the main frame, so the text is dropped.
    if (auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this)))
        if (frame->GetStatusBar() != nullptr)
            frame->SetStatusText(wxString::FromUTF8(text), 0);
}

void CLvxScanstepTree::ShowIdleStatusText() {
    ::ShowIdleStatusText(dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this)));
}

void CLvxScanstepTree::NotifyStepChanged() {
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    wxCommandEvent changed(wxEVT_MENU, WxIdOfResource(kStepChangedCommand));
    changed.SetEventObject(this);
    // The parent's handlers run before this call returns.
    parent->GetEventHandler()->ProcessEvent(changed);
}

void CLvxScanstepTree::RunLater(std::function<void()> work) {
    // The work waits for the event loop; if the control is destroyed first, it is dropped.
    CallAfter([work = std::move(work)] { work(); });
}

void CLvxScanstepTree::SetResultText(const std::string& text) {
    if (!m_resultEdit)
        return;
    // The result texts end their lines with CR LF; the edit shows a line per LF.
    std::string shown;
    shown.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            shown += c;
    // ChangeValue, unlike SetValue, sends no text event.
    m_resultEdit->ChangeValue(wxString::FromUTF8(shown));
}
