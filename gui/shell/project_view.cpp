/*
 * Builds the three project trees and passes menu commands on to the window that should carry them
 * out. Tree commands go to the current tab's tree, results commands to the Results tree whichever
 * tab is current, and print commands to whatever the frame's right pane holds at that moment.
 * Handlers get toolkit ids and translate them back to resource ids before passing them on.
 */
#include "gui/shell/project_view.h"

#include "gui/core/frame_command_rules.h"
#include "gui/shell/command_forwarding.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/project_tab.h"

CProjectView::CProjectView(wxWindow* parent, wxWindowID id, const SViewFactories& factories)
    : CTabView(parent, id) {
    SetTabStyle(kTabsBottom | kFixedWidth);
    SetImageList(&m_images);
    SetPadding(wxSize(0, 4));
    SetMinTabWidth(0);
    // Buttons, lines, lines at the root; a sunken edge.
    const long style = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN;
    // The trees must exist before AddTab takes their pointers; MakeTab never returns null, so all
    // three entries are filled from here on.
    m_tabs[kGeneralTab] = MakeTab(factories.generalTab, "Grating", kGeneralTreeId, style);
    m_tabs[kLayersTab] = MakeTab(factories.layersTab, "Layers", kLayersTreeId, style);
    m_tabs[kResultsTab] = MakeTab(factories.resultsTab, "Results", kResultsTreeId, style);
    AddTab(-1, "General", m_tabs[kGeneralTab], m_images.IndexOf(kGeneralIcon));
    AddTab(-1, "Layers", m_tabs[kLayersTab], m_images.IndexOf(kLayersIcon));
    AddTab(-1, "Results", m_tabs[kResultsTab], m_images.IndexOf(kResultsIcon));

    // These ids overlap the results range bound below: 32878 is a tree command, 32911 and 32912
    // are print commands. The toolkit tries the handler bound last first, so OnResultsCommand sees
    // them before these handlers do and has to skip them.
    for (int command : kTreeCommands)
        Bind(wxEVT_MENU, &CProjectView::OnTreeCommand, this, WxIdOfResource(command));
    for (int command : kPrintCommands)
        Bind(wxEVT_MENU, &CProjectView::OnPrintCommand, this, WxIdOfResource(command));
    // The results tree's menu commands, which the frame hands to the project view.
    Bind(wxEVT_MENU, &CProjectView::OnResultsCommand, this, WxIdOfResource(32828),
         WxIdOfResource(32914));
    for (int command : {57607, 57609, 32911})
        Bind(wxEVT_UPDATE_UI, &CProjectView::OnUpdatePrint, this, WxIdOfResource(command));
}

// An empty factory and one that returns null both lead to the placeholder. The tree leaves here
// hidden, and while hidden its selection changes start no view switch.
CProjectTab* CProjectView::MakeTab(const FProjectTabFactory& factory, const char* placeholderRoot,
                                   int id, long style) {
    CProjectTab* tab = factory ? factory(this, id, style) : nullptr;
    if (tab == nullptr) {
        // Until its subsystem registers the tree: one item, which shows the blank view.
        tab = new CProjectTab(this, id, style);
        const int icon = m_images.IndexOf(id == kResultsTreeId ? 139 : 133);
        tab->AppendItem(tab->GetTopLevel(), placeholderRoot, icon, icon);
    }
    tab->Hide();
    return tab;
}

// An index outside 0 to 2 gives null, so callers can pass GetCurSel() unchecked and test the
// result.
CProjectTab* CProjectView::GetTab(int tab) const {
    return tab >= 0 && tab < 3 ? m_tabs[tab] : nullptr;
}

void CProjectView::SetTreeContext(int layerViewId, int borderViewId, int folderViewId,
                                  AW_CMultiViewSplitter* splitter) {
    if (m_tabs[kLayersTab] != nullptr)
        m_tabs[kLayersTab]->SetTreeContext(layerViewId, borderViewId, folderViewId, splitter);
}

// The cast truncates: a pane of 250 pixels gives tabs of 78, together 234, so the three never
// exceed the width.
void CProjectView::OnResizeTabs() {
    // A pane 320 pixels wide gets tabs of 100.
    SetItemSize(wxSize(static_cast<int>(GetClientSize().x / 3.2), 0));
}

void CProjectView::OnTabChanged(int index) {
    if (auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this)))
        frame->OnProjectTabChanged(index);
}

void CProjectView::OnInitialUpdate() {
    if (auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this)))
        frame->EnableTreeCommands(0);
    CProjectTab* tree = GetTab(GetCurSel());
    if (tree == nullptr)
        return;
    // The tree takes the focus only for the update; a window that had it before gets it back at
    // the end. If the tree itself had it, there is nothing to restore.
    wxWindow* focus = wxWindow::FindFocus();
    if (focus == tree)
        focus = nullptr;
    tree->SetFocus();
    const wxTreeItemId selected = tree->GetSelection();
    if (selected.IsOk()) {
        // Called directly because the selection does not change, so no event would start the
        // timer. In the other branch SelectItem raises the change event, and the view follows
        // after the tree's delay.
        tree->OnSelectionChanged();
    } else {
        const wxTreeItemId root = tree->GetFirstTopItem();
        if (root.IsOk())
            tree->SelectItem(root);
    }
    if (focus != nullptr)
        focus->SetFocus();
}

bool CProjectView::IsPrintEnabled() const {
    auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(const_cast<CProjectView*>(this)));
    if (frame == nullptr)
        return false;
    auto* form = dynamic_cast<CFormViewEx*>(frame->GetRightPane());
    return form != nullptr && form->CanPrint();
}

void CProjectView::OnUpdatePrint(wxUpdateUIEvent& event) {
    event.Enable(IsPrintEnabled());
}

void CProjectView::OnTreeCommand(wxCommandEvent& event) {
    if (CProjectTab* tree = GetTab(GetCurSel()))
        PostCommandTo(tree, ResourceIdOfWx(event.GetId()), wxGetTopLevelParent(this));
}

void CProjectView::OnResultsCommand(wxCommandEvent& event) {
    // The range holds commands of other owners (the header switch, a tree command, the 3D
    // graphs' print): those go on to their handlers.
    const int id = ResourceIdOfWx(event.GetId());
    // SendCommandTo's result decides whether the event counts as handled here, which is why this
    // path does not post as the other two do.
    if (!IsForwardedResultsCommand(id) ||
        !SendCommandTo(GetTab(kResultsTab), id, event.GetEventObject()))
        event.Skip();
}

void CProjectView::OnPrintCommand(wxCommandEvent& event) {
    auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this));
    if (frame != nullptr)
        PostCommandTo(frame->GetRightPane(), ResourceIdOfWx(event.GetId()), frame);
}
