/*
 * Shows rows of text in a virtual list control: the control holds only a row count and asks
 * OnGetItemText for each cell it paints. The rows live in m_rows, so a change there must be
 * followed by a new count or a repaint. The control tracks selection by position, while callers
 * think in task ids; SetRows translates between the two.
 */
#include "server/app/window/task_list_ctrl.h"

CTaskListCtrl::CTaskListCtrl(wxWindow* parent, wxWindowID id, const std::vector<SColumn>& columns,
                             const wxSize& size)
    : wxListCtrl(parent, id, wxDefaultPosition, size,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_NO_SORT_HEADER |
                     wxBORDER_SUNKEN) {
    // The client width is not known before the list is shown; the requested width stands in.
    const int width = size.GetWidth() > 0 ? size.GetWidth() - 4 : 400;
    // Integer arithmetic: a requested width of 720 gives 716, and a 50 percent column gets 358.
    for (const SColumn& c : columns)
        AppendColumn(c.caption, wxLIST_FORMAT_LEFT, width * c.percent / 100);
    SetItemCount(0);
}

void CTaskListCtrl::SetRows(std::vector<STaskRow> rows) {
    // Read before the rows are replaced, because the id is looked up in the old ones.
    const int32_t selected = GetSelectedTaskId();
    m_rows = std::move(rows);
    SetItemCount(static_cast<long>(m_rows.size()));
    // Moves the selection to the task's new position, or clears it when the task is gone and
    // FindRow gives -1.
    SelectRow(FindRow(selected));
    if (!m_rows.empty())
        RefreshItems(0, static_cast<long>(m_rows.size()) - 1);
    Refresh();
}

bool CTaskListCtrl::SetRowText(int32_t taskId, size_t column, const std::string& text) {
    const int row = FindRow(taskId);
    if (row < 0)
        return false;
    std::vector<std::string>& columns = m_rows[static_cast<size_t>(row)].columns;
    // A row may hold fewer texts than there are columns; the gap is filled with empty ones.
    if (columns.size() <= column)
        columns.resize(column + 1);
    columns[column] = text;
    RefreshItem(row);
    return true;
}

int CTaskListCtrl::GetSelectedRow() const {
    const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // The bound matters while m_rows is already replaced but the control still has its old
    // selection.
    return row >= 0 && row < static_cast<long>(m_rows.size()) ? static_cast<int>(row) : -1;
}

int32_t CTaskListCtrl::GetSelectedTaskId() const {
    const int row = GetSelectedRow();
    return row >= 0 ? m_rows[static_cast<size_t>(row)].taskId : -1;
}

// Clears the old selection first; -1 or a row out of range then selects nothing.
void CTaskListCtrl::SelectRow(int row) {
    const int old = GetSelectedRow();
    if (old >= 0 && old != row)
        SetItemState(old, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        EnsureVisible(row);
    }
}

int CTaskListCtrl::FindRow(int32_t taskId) const {
    // Negative ids mean "no task", so they match no row.
    if (taskId < 0)
        return -1;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].taskId == taskId)
            return static_cast<int>(i);
    return -1;
}

// Called by the control while painting; a missing row or column yields a blank cell.
wxString CTaskListCtrl::OnGetItemText(long item, long column) const {
    if (item < 0 || item >= static_cast<long>(m_rows.size()) || column < 0)
        return wxString();
    const std::vector<std::string>& columns = m_rows[static_cast<size_t>(item)].columns;
    if (static_cast<size_t>(column) >= columns.size())
        return wxString();
    return wxString::FromUTF8(columns[static_cast<size_t>(column)].c_str());
}
