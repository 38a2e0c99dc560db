/*
 * Keeps several child windows for a splitter pane and shows one of them at a time. AddView records
 * a new window and its pane under a fresh id, and ShowView later finds both by that id. Both go
 * through HidePaneView and then ShowPaneView, in that order, because the old window must give up
 * the pane's id before the new one takes it. The maps hold plain pointers and no entry is removed
 * here, so the windows must live as long as the splitter uses them.
 */
#include "gui/shell/multi_view_splitter.h"

AW_CMultiViewSplitter::AW_CMultiViewSplitter(wxWindow* parent, int rows, int columns, wxWindowID id)
    : CSplitterWndEx(parent, rows, columns, id) {}

int AW_CMultiViewSplitter::AddView(int row, int column, const FViewFactory& make) {
    const int previous = HidePaneView(row, column);
    wxWindow* view = make ? make(this) : nullptr;
    if (view == nullptr) {
        if (previous != -1)
            ShowPaneView(row, column, previous);
        return -1;
    }
    view->SetSize(0, 0, 10, 10);
    const int id = m_nextId;
    m_viewPane[id] = PackPane(row, column);
    m_views[id] = view;
    ShowPaneView(row, column, id);
    Refresh();
    Update();
    // Reached only after a view was made, so a failed factory uses up no id.
    ++m_nextId;
    return id;
}

void AW_CMultiViewSplitter::ShowView(int viewId) {
    const auto pane = m_viewPane.find(viewId);
    if (pane == m_viewPane.end())
        return;
    // Undoes PackPane: row 0, column 1 is packed as 0x00010000, whose low half gives 0 and high
    // half 1.
    const int row = static_cast<int>(pane->second & 0xFFFF);
    const int column = static_cast<int>(pane->second >> 16);
    HidePaneView(row, column);
    ShowPaneView(row, column, viewId);
}

wxWindow* AW_CMultiViewSplitter::GetView(int viewId) const {
    const auto v = m_views.find(viewId);
    return v != m_views.end() ? v->second : nullptr;
}

void AW_CMultiViewSplitter::GetViewPane(int viewId, int& row, int& column) const {
    row = column = -1;
    const auto pane = m_viewPane.find(viewId);
    if (pane == m_viewPane.end())
        return;
    row = static_cast<int>(pane->second & 0xFFFF);
    column = static_cast<int>(pane->second >> 16);
}

wxWindow* AW_CMultiViewSplitter::GetCurrentView(int row, int column, int* viewId) const {
    const auto current = m_paneCurrent.find(PackPane(row, column));
    const int id = current != m_paneCurrent.end() ? current->second : -1;
    if (viewId != nullptr)
        *viewId = id;
    return GetView(id);
}

int AW_CMultiViewSplitter::GetViewId(const wxWindow* view) const {
    for (const auto& [id, window] : m_views)
        if (window == view)
            return id;
    return -1;
}

int AW_CMultiViewSplitter::HidePaneView(int row, int column) {
    int id = -1;
    wxWindow* view = GetCurrentView(row, column, &id);
    if (view == nullptr)
        return -1;
    // Without the pane's id the layout no longer takes it for the pane's window.
    view->SetId(0);
    view->Hide();
    return id;
}

void AW_CMultiViewSplitter::ShowPaneView(int row, int column, int viewId) {
    wxWindow* view = GetView(viewId);
    if (view == nullptr)
        return;
    // Recorded before the layout and the callback, so GetCurrentView already answers the new view
    // there. The pane's id must also be set before RecalcLayout, which finds the pane's window by
    // it.
    m_paneCurrent[PackPane(row, column)] = viewId;
    view->SetId(IdFromRowCol(row, column));
    RecalcLayout();
    view->Show();
    if (m_onShown)
        m_onShown(viewId, view);
}
