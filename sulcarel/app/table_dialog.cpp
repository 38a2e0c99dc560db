/*
 * Shows the document's profile table in a list and hands finished cell edits back to the document.
 * SetUpColumns has to come before ShowTable, which does nothing while the list has no columns.
 * Cell texts flow from the table to the list; an edit returns through EndCellEdit. The
 * edit-in-progress flag belongs to the document's graph, and a resize reads it to decide whether
 * to reopen the editor.
 */
#include "sulcarel/app/table_dialog.h"

#include "common/ui/wx_text.h"
#include "editors/common/text_table.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "editors/common/ui/table_list.h"
#include "sulcarel/app/sulcarel_document.h"
#include "sulcarel/profile_table_layout.h"

#include <algorithm>

void SetProfileColumnWidths(CListCtrlEx& list, int type, int width, int scrollBar, int borders) {
    const int w = TableListWidth(list, width, scrollBar, borders);
    // A very narrow window can leave a negative width after the deductions, so it counts as 0.
    const std::vector<int> widths = ProfileColumnWidths(type, std::max(0, w));
    for (int column = 0; column < static_cast<int>(widths.size()); ++column)
        if (column < list.GetColumnCount())
            list.SetColumnWidth(column, widths[static_cast<size_t>(column)]);
}

CTableDialog::CTableDialog(wxWindow* parent, CSulcarelDocument& document)
    : CEditorTableDialog(parent, kDialogId, kListId, kEditorId,
                         document.Core().GetGraph().EditInProgressFlag()),
      m_document(document) {
    CSulcarelDoc& doc = document.Core();
    // The rule refers to the document's core without owning it, so the core must outlive the
    // rule's use.
    m_list->SetCellRule([&doc](int row, int column) { return doc.CanEditCell(row, column); });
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
    // Before the columns are made (the file is still being read) there is nothing to show.
    if (m_list->GetColumnCount() == 0 || table.GetColumnCount() == 0)
        return;
    ShowTextTable(*m_list, table);
}

void CTableDialog::ShowCell(const CTextTable& table, int row, int column) {
    ShowTextTableCell(*m_list, table, row, column);
}

void CTableDialog::SetColumnWidths() {
    SetProfileColumnWidths(*m_list, m_document.Core().GetType(), GetClientSize().x);
}

void CTableDialog::ReopenEditor() {
    const int row = m_list->GetEditRow();
    const int column = m_list->GetEditColumn();
    // After the event that changed the rows: the list has laid the rows out anew by then.
    CallAfter([this, row, column] {
        // The row is checked when the deferred call runs, as rows may have gone meanwhile: row 5
        // of a list now holding 5 rows is dropped.
        if (row >= 0 && row < m_list->GetItemCount())
            m_list->EditSubLabel(row, column);
    });
}

void CTableDialog::EndCellEdit(int row, int column, const std::string* text) {
    // An edit ended with Escape carries no text: the cell keeps the one it had.
    m_document.Core().EndCellEdit(row, column, text);
}

bool CTableDialog::IsTableReady() const {
    return m_document.Core().GetGraph().IsProfileReady();
}

void CTableDialog::ListResized(int) {
    // Widths come first, so the editor reopens over the resized cell.
    SetColumnWidths();
    if (m_document.Core().GetGraph().IsEditInProgress())
        ReopenEditor();
}
