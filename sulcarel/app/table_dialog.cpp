#include "sulcarel/app/table_dialog.h"

#include "common/ui/wx_text.h"
#include "editors/common/text_table.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "sulcarel/app/sulcarel_document.h"
#include "sulcarel/profile_table_layout.h"

#include <algorithm>

bool ShowsVerticalScrollBar(const CListCtrlEx& list) {
    // The rows scroll once they no longer fit the page.
    return list.GetItemCount() > list.GetCountPerPage();
}

void SetProfileColumnWidths(CListCtrlEx& list, int type, int width, int scrollBar, int borders) {
    int w = width;
    if (ShowsVerticalScrollBar(list))
        w -= scrollBar;
    w -= borders;
    const std::vector<int> widths = ProfileColumnWidths(type, std::max(0, w));
    for (int column = 0; column < static_cast<int>(widths.size()); ++column)
        if (column < list.GetColumnCount())
            list.SetColumnWidth(column, widths[static_cast<size_t>(column)]);
}

CTableDialog::CTableDialog(wxWindow* parent, CSulcarelDocument& document)
    : wxPanel(parent, kDialogId, wxPoint(0, 0), parent->GetClientSize(), wxTAB_TRAVERSAL),
      m_document(document) {
    m_list = new CListCtrlEx(this, kListId, wxPoint(0, 0), GetClientSize());
    m_list->SetEditorId(kEditorId);
    CSulcarelDoc& doc = document.Core();
    m_list->SetEditFlag(doc.GetGraph().EditInProgressFlag());
    m_list->SetCellRule([&doc](int row, int column) { return doc.CanEditCell(row, column); });
    Bind(wxEVT_LIST_END_LABEL_EDIT, &CTableDialog::OnEndLabelEdit, this, kListId);
    Bind(wxEVT_SIZE, &CTableDialog::OnSize, this);
}

void CTableDialog::SetUpColumns(int type) {
    m_list->DeleteAllItems();
    m_list->DeleteAllColumns();
    const int width = ProfileInitialColumnWidth(type);
    int column = 0;
    for (const std::string& heading : ProfileColumnHeadings(type))
        m_list->InsertColumn(column++, ToWx(heading), wxLIST_FORMAT_LEFT, width);
}

void CTableDialog::ShowTable(const CTextTable& table) {
    const int rows = table.GetRowCount();
    const int columns = std::min(table.GetColumnCount(), m_list->GetColumnCount());
    // Before the columns are made (the file is still being read) there is nothing to show.
    if (columns == 0)
        return;
    if (m_list->GetItemCount() != rows) {
        const long selected = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        m_list->Freeze();
        m_list->DeleteAllItems();
        for (int row = 0; row < rows; ++row) {
            m_list->InsertItem(row, ToWx(table.GetCell(row, 0)));
            for (int column = 1; column < columns; ++column)
                m_list->SetItem(row, column, ToWx(table.GetCell(row, column)));
        }
        if (selected >= 0 && selected < rows)
            m_list->SetItemState(selected, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        m_list->Thaw();
        return;
    }
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            ShowCell(table, row, column);
}

void CTableDialog::ShowCell(const CTextTable& table, int row, int column) {
    if (row < 0 || row >= table.GetRowCount() || row >= m_list->GetItemCount() || column < 0 ||
        column >= table.GetColumnCount() || column >= m_list->GetColumnCount())
        return;
    const wxString text = ToWx(table.GetCell(row, column));
    if (m_list->GetItemText(row, column) != text)
        m_list->SetItem(row, column, text);
}

void CTableDialog::SetColumnWidths() {
    SetProfileColumnWidths(*m_list, m_document.Core().GetType(), GetClientSize().x);
}

void CTableDialog::ReopenEditor() {
    const int row = m_list->GetEditRow();
    const int column = m_list->GetEditColumn();
    // After the event that changed the rows: the list has laid the rows out anew by then.
    CallAfter([this, row, column] {
        if (row >= 0 && row < m_list->GetItemCount())
            m_list->EditSubLabel(row, column);
    });
}

void CTableDialog::OnEndLabelEdit(wxListEvent& event) {
    if (event.GetInt() != kEditorId) {
        event.Skip();
        return;
    }
    const std::string text = FromWx(event.GetLabel());
    // An edit ended with Escape carries no text: the cell keeps the one it had.
    m_document.Core().EndCellEdit(static_cast<int>(event.GetIndex()), event.GetColumn(),
                                  event.IsEditCancelled() ? nullptr : &text);
}

void CTableDialog::OnSize(wxSizeEvent& event) {
    event.Skip();
    CSulcarelDoc& doc = m_document.Core();
    if (!doc.GetGraph().IsProfileReady())
        return;
    const wxSize size = GetClientSize();
    m_list->SetSize(0, 0, size.x, size.y);
    SetColumnWidths();
    if (doc.GetGraph().IsEditInProgress())
        ReopenEditor();
}
