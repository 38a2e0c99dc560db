/*
 * Connects the project's layer tree to the tree control and carries out the commands that change
 * it. CreateTreeContext puts the control, the right pane, the view ids and the image indices into
 * the document's context, where the elements find them. A command from the frame or the context
 * menu goes through RunOperation, which tests the rule before it changes the model. A drag goes
 * through CanDrop and MoveItem, which relinks the elements before it moves the items. Item and
 * element refer to each other, and a move must keep both directions right.
 */
#include "gui/editor/layers_tab.h"

#include "common/message_reporter.h"
#include "common/status_pane.h"
#include "gui/editor/layers_tab_rules.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/report_exception.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_images.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_view.h"

#include <wx/menu.h>

// The tree interface of the tree model on this control: an element's item is the control's
// item, the item's value the element's address; the model's top level is the hidden root.
class CLayersTab::CTreeControl : public ILBTreeControl {
public:
    explicit CTreeControl(CLayersTab& tab) : m_tab(tab) {}

    LBTreeItem InsertItem(const std::string& text, int image, LBTreeItem parent, LBTreeItem after,
                          bool expandParent) override {
        const wxTreeItemId under = parent == kLBTreeNoItem ? m_tab.GetTopLevel() : ItemOf(parent);
        if (!under.IsOk())
            return kLBTreeNoItem;
        // `after` is either an item's handle or one of two marks for first and last place; the
        // marks replace the place assumed here.
        STreePlace place = STreePlace::After(after);
        if (after == kLBTreeFirst)
            place = STreePlace::First();
        else if (after == kLBTreeLast)
            place = STreePlace::Last();
        const wxTreeItemId item =
            m_tab.InsertItemAt(under, place, wxString::FromUTF8(text), image, image, 0);
        // An insertion at the top level expands nothing, since its parent there is the hidden
        // root.
        if (item.IsOk() && expandParent && parent != kLBTreeNoItem)
            m_tab.Expand(under);
        return HandleOf(item);
    }
    void DeleteItem(LBTreeItem item) override {
        if (item != kLBTreeNoItem)
            m_tab.Delete(ItemOf(item));
    }
    void SetItemText(LBTreeItem item, const std::string& text) override {
        if (item != kLBTreeNoItem)
            m_tab.SetItemText(ItemOf(item), wxString::FromUTF8(text));
    }
    // The item only refers to the element and does not own it: deleting the item leaves the
    // element alive.
    void SetItemData(LBTreeItem item, CLBTreeElem* element) override {
        if (item != kLBTreeNoItem)
            m_tab.SetItemValue(ItemOf(item), reinterpret_cast<std::uintptr_t>(element));
    }
    CLBTreeElem* GetItemData(LBTreeItem item) const override {
        return item != kLBTreeNoItem ? m_tab.ElementOf(ItemOf(item)) : nullptr;
    }
    LBTreeItem GetSelectedItem() const override { return HandleOf(m_tab.GetSelection()); }
    // A frozen tree only notes that it must lay itself out again, and does so once when it
    // thaws: every expansion of a new border would otherwise lay out the whole tree.
    void BeginUpdate() override { m_tab.Freeze(); }
    void EndUpdate() override {
        // wxWidgets counts Freeze calls and expects each Thaw to match one, so an EndUpdate
        // without a BeginUpdate is ignored.
        if (m_tab.IsFrozen())
            m_tab.Thaw();
    }

private:
    CLayersTab& m_tab;
};

// The right pane of the frame, as the elements show their views in it.
class CLayersTab::CRightPane : public ILBTreeSplitter {
public:
    void ShowView(int viewId) override {
        if (m_splitter != nullptr)
            m_splitter->ShowView(viewId);
    }
    void SetSplitter(AW_CMultiViewSplitter* splitter) { m_splitter = splitter; }

private:
    AW_CMultiViewSplitter* m_splitter = nullptr;
};

// The adapter gets `*this` during construction, which works because it only stores the reference.
// The menu has ids of its own; the frame's resource ids are turned into wx ids for binding, and
// OnFrameCommand turns them back.
CLayersTab::CLayersTab(CProjectView* parent, wxWindowID id, long style, FTreeContextSource document)
    : CProjectTab(parent, id, style), m_document(std::move(document)),
      m_control(std::make_unique<CTreeControl>(*this)), m_rightPane(std::make_unique<CRightPane>()),
      m_menu(std::make_unique<wxMenu>()) {
    SetHelpTopic(kHelpTopic);
    for (const SCommand& command : kCommands) {
        m_menu->Append(command.menuId, command.menuText);
        Bind(wxEVT_MENU, &CLayersTab::OnFrameCommand, this, WxIdOfResource(command.frameCommand));
    }
}

CLayersTab::~CLayersTab() {
    // The elements outlive the control: from now on they touch no item and show no view.
    if (SLBTreeContext* context = GetContext()) {
        // Only pointers to this tab's own objects are cleared: the context may by now hold another
        // control or pane, which must stay.
        if (context->tree == m_control.get())
            context->tree = nullptr;
        if (context->splitter == m_rightPane.get())
            context->splitter = nullptr;
    }
}

SLBTreeContext* CLayersTab::GetContext() const {
    return m_document ? m_document() : nullptr;
}

void CLayersTab::CreateTreeContext(int layerViewId, int borderViewId, int folderViewId,
                                   FTreeContextSource document, AW_CMultiViewSplitter* splitter) {
    // The source is stored first because GetContext reads it. Without a context the source and the
    // splitter are kept, but the view ids are not remembered for a later one.
    m_document = std::move(document);
    m_rightPane->SetSplitter(splitter);
    SLBTreeContext* context = GetContext();
    if (context == nullptr)
        return;
    context->layerViewId = layerViewId;
    context->borderViewId = borderViewId;
    context->folderViewId = folderViewId;
    context->tree = m_control.get();
    const auto* images = dynamic_cast<const CLvxImages*>(GetImageList());
    // An image list of another class, or none, gives -1 for all four images.
    auto indexOf = [images](int icon) { return images != nullptr ? images->IndexOf(icon) : -1; };
    context->layerImage = indexOf(kLayerIcon);
    context->borderImage = indexOf(kBorderIcon);
    context->folderImage = indexOf(kFolderIcon);
    context->groupImage = indexOf(kGroupIcon);
    context->splitter = m_rightPane.get();
}

void CLayersTab::SetTreeContext(int layerViewId, int borderViewId, int folderViewId,
                                AW_CMultiViewSplitter* splitter) {
    // The by-value parameter takes a copy of m_document before the callee moves it back, so the
    // source is not lost.
    CreateTreeContext(layerViewId, borderViewId, folderViewId, m_document, splitter);
}

CLBTreeElem* CLayersTab::ElementOf(const wxTreeItemId& item) const {
    return reinterpret_cast<CLBTreeElem*>(GetItemValue(item));
}

CLBTreeElem* CLayersTab::GetSelectedElement() const {
    return ElementOf(GetSelection());
}

bool CLayersTab::IsBusy() const {
    // A state source that was set replaces the frame's answer entirely; the two are not combined.
    if (m_busy)
        return m_busy();
    return IsFrameBusy(this);
}

bool CLayersTab::IsOperationEnabled(EOperation operation, const CLBTreeElem* element) const {
    const bool busy = IsBusy();
    switch (operation) {
    case kClone:
        return CanClone(element, busy);
    case kAddLayer:
        return CanAddLayer(element, busy);
    case kDelete:
        return CanDelete(element, busy);
    case kAddFolder:
        return CanAddFolder(element, busy);
    case kAddLayerGroup:
        return CanAddLayerGroup(element, busy);
    }
    return false;
}

void CLayersTab::PublishCommandStates(const CLBTreeElem* element) {
    auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this));
    if (frame == nullptr)
        return;
    for (int op = 0; op < kOperationCount; ++op) {
        // The loop number serves as both operation and table index, so kCommands must keep the
        // order of EOperation: 2 is kDelete and also the entry with 32783.
        const bool enabled = IsOperationEnabled(static_cast<EOperation>(op), element);
        frame->SetCommandState(kCommands[op].frameCommand, enabled ? 1 : 0);
    }
}

void CLayersTab::OnSelectionChanged() {
    auto* view = dynamic_cast<CProjectView*>(GetParent());
    if (view == nullptr || view->GetCurSel() != CProjectView::kLayersTab)
        return;
    CLBTreeElem* element = GetSelectedElement();
    // With nothing selected the published states stay as they were, whereas UpdateCommandStates
    // passes the null on and turns them all off.
    if (element == nullptr)
        return;
    PublishCommandStates(element);
    element->Select();
}

void CLayersTab::UpdateCommandStates() {
    PublishCommandStates(GetSelectedElement());
}

bool CLayersTab::DoOperation(EOperation operation, CLBTreeElem* element) {
    switch (operation) {
    case kClone:
        return CloneElement(element);
    case kAddLayer:
        return AddLayerElement(element);
    case kDelete: {
        // The last of several children hands the selection to the one before it.
        CLBTreeElem* parent = element->GetParent();
        // With children A, B and C, deleting C selects B; deleting B changes nothing here, as C
        // follows it, and an only child has no neighbour to select.
        if (parent != nullptr && element->GetNextSibling() == nullptr &&
            parent->GetFirstChild() != element) {
            // Siblings are linked forwards only as used here, so the walk starts at the first
            // child. It must end, because the test above ensures that `element` comes later in the
            // chain. The selection moves before DeleteElement destroys the element.
            CLBTreeElem* previous = parent->GetFirstChild();
            while (previous->GetNextSibling() != element)
                previous = previous->GetNextSibling();
            const wxTreeItemId item = ItemOf(previous->GetItem());
            if (item.IsOk())
                SelectItem(item);
        }
        return DeleteElement(element);
    }
    case kAddFolder:
        return AddFolderElement(element);
    case kAddLayerGroup:
        return AddLayerGroupElement(element);
    }
    return false;
}

bool CLayersTab::RunOperation(EOperation operation, bool fromMenu) {
    SLBTreeContext* context = GetContext();
    if (context != nullptr && context->document != nullptr)
        context->document->SetModifiedFlag(true);
    CLBTreeElem* element = GetSelectedElement();
    bool done = false;
    {
        // The inner scope ends the status pane block before a failure message can appear.
        CStatusPaneBlock block;
        // The rule is evaluated now: a state the command showed may be stale (another tab
        // was current, or a task started since).
        RunReported([&] {
            // The rule must come first: it refuses a null element, which the delete case of
            // DoOperation would dereference. If something throws, `done` stays false and the
            // failure message follows the reported error.
            done = IsOperationEnabled(operation, element) && DoOperation(operation, element);
        });
    }
    if (!done) {
        const SCommand& command = kCommands[operation];
        ReportMessage(fromMenu ? command.menuFailure : command.frameFailure, "Lumavex",
                      EMessageIcon::Warning);
    }
    // The selection is looked up again, since `element` may have been deleted. A refused frame
    // command leaves the view as it is.
    if (done || fromMenu)
        OnSelectionChanged();
    return done;
}

void CLayersTab::OnFrameCommand(wxCommandEvent& event) {
    const int id = ResourceIdOfWx(event.GetId());
    for (int op = 0; op < kOperationCount; ++op)
        if (kCommands[op].frameCommand == id)
            RunOperation(static_cast<EOperation>(op), false);
}

void CLayersTab::OnContextMenu(const wxPoint& screenPoint, const wxTreeItemId& item) {
    if (IsBusy())
        return;
    const CLBTreeElem* element = ElementOf(item);
    for (int op = 0; op < kOperationCount; ++op)
        m_menu->Enable(kCommands[op].menuId,
                       IsOperationEnabled(static_cast<EOperation>(op), element));
    // A result that matches no menuId runs nothing. A chosen command works on the selected
    // element, and RunOperation tests its rule again.
    const int chosen = TrackPopupMenu(*m_menu, ScreenToClient(screenPoint));
    for (int op = 0; op < kOperationCount; ++op)
        if (kCommands[op].menuId == chosen)
            RunOperation(static_cast<EOperation>(op), true);
}

bool CLayersTab::CanDrop(const wxTreeItemId& target, int position) {
    if (IsBusy() || !CProjectTab::CanDrop(target, position))
        return false;
    // The busy state was tested above, so the rule is told false.
    return CanDropElement(ElementOf(GetDraggedItem()), ElementOf(target), position, false);
}

wxTreeItemId CLayersTab::MoveItem(const wxTreeItemId& item, const wxTreeItemId& newParent,
                                  const STreePlace& place) {
    // Dropping an item right after itself ends here, before the project is marked as modified.
    if (place.kind == STreePlace::kAfter && place.after == HandleOf(item))
        return item;
    CLBTreeElem* element = ElementOf(item);
    CLBTreeElem* parent = ElementOf(newParent);
    CLBTreeElem* after =
        place.kind == STreePlace::kAfter ? ElementOf(ItemOf(place.after)) : nullptr;
    // For first place `after` stays null and is valid; for a place after an item, null means that
    // the item has no element, and the move is refused.
    if (element == nullptr || parent == nullptr || (place.kind == STreePlace::kAfter && !after))
        return wxTreeItemId();
    SLBTreeContext* context = GetContext();
    if (context != nullptr && context->document != nullptr)
        context->document->SetModifiedFlag(true);
    // The model goes first because it can still refuse, for instance a move into the element's own
    // branch; no item has moved by then.
    if (!RelinkElement(element, parent, after, place.kind == STreePlace::kLast))
        return wxTreeItemId();
    const wxTreeItemId moved = CProjectTab::MoveItem(item, newParent, place);
    // The branch's items are copies: each element takes its new item.
    std::function<void(const wxTreeItemId&)> rebind = [&](const wxTreeItemId& at) {
        // Without this the elements would keep the handles of the old items. Moving a border with
        // two layers rebinds three items. Each level has its own cookie, so the recursion does not
        // disturb the enumeration above it.
        if (CLBTreeElem* e = ElementOf(at))
            e->SetItem(HandleOf(at));
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(at, cookie); child.IsOk();
             child = GetNextChild(at, cookie))
            rebind(child);
    };
    if (moved.IsOk())
        rebind(moved);
    // Numbering comes last, when the elements already hold their new items. If it throws, the
    // error is shown and the move stands.
    if (CLBTreeGrating* root = RootOf(element)) {
        CStatusPaneBlock block;
        RunReported([root] { root->RenumberLayers(); });
    }
    return moved;
}
