#include "indexelle/app/table_dialog.h"

#include "common/ui/wx_text.h"
#include "editors/common/text_table.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "indexelle/app/indexelle_document.h"
#include "indexelle/ri_table.h"

#include <algorithm>

namespace {

// Room the list's vertical scroll bar takes, and the list's borders.
constexpr int kScrollBarWidth = 17;
constexpr int kBorders = 4;

bool ShowsVerticalScrollBar(const CListCtrlEx& list) {
    // The rows scroll once they no longer fit the page.
    return list.GetItemCount() > list.GetCountPerPage();
}

} // namespace

void SetRIColumnWidths(CListCtrlEx& list, int width) {
    int w = width;
    if (ShowsVerticalScrollBar(list))
        w -= kScrollBarWidth;
    w -= kBorders;
    if (list.GetColumnCount() < kRIColumnCount)
        return;
    list.SetColumnWidth(kRIColumnNumber, w / 10);
    list.SetColumnWidth(kRIColumnWavelength, 2 * w / 5);
    list.SetColumnWidth(kRIColumnRe, w / 4);
    list.SetColumnWidth(kRIColumnIm, w / 4);
}

CTableDialog::CTableDialog(wxWindow* parent, CIndexelleDocument& document)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), parent->GetClientSize(), wxTAB_TRAVERSAL),
      m_document(document) {
    m_list = new CListCtrlEx(this, kListId, wxPoint(0, 0), GetClientSize());
    m_list->SetEditorId(kEditorId);
    m_list->SetEditFlag(document.Core().EditInProgressFlag());
    Bind(wxEVT_LIST_END_LABEL_EDIT, &CTableDialog::OnEndLabelEdit, this, kListId);
    Bind(wxEVT_SIZE, &CTableDialog::OnSize, this);
}

void CTableDialog::ShowTable(const CTextTable& table) {
    const int rows = table.GetRowCount();
    const int columns = std::min(table.GetColumnCount(), m_list->GetColumnCount());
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
        for (int column = 0; column < columns; ++column) {
            const wxString text = ToWx(table.GetCell(row, column));
            if (m_list->GetItemText(row, column) != text)
                m_list->SetItem(row, column, text);
        }
}

void CTableDialog::OnEndLabelEdit(wxListEvent& event) {
    if (event.GetInt() != kEditorId) {
        event.Skip();
        return;
    }
    const std::string text = FromWx(event.GetLabel());
    // An edit ended with Escape carries no text: the old one is written back the same way.
    m_document.Core().EndCellEdit(static_cast<int>(event.GetIndex()), event.GetColumn(),
                                  event.IsEditCancelled() ? nullptr : &text);
}

void CTableDialog::OnSize(wxSizeEvent& event) {
    event.Skip();
    CIndexelleDoc& doc = m_document.Core();
    if (!doc.IsTableReady())
        return;
    const wxSize size = GetClientSize();
    m_list->SetSize(0, 0, size.x, size.y);
    SetRIColumnWidths(*m_list, size.x);
    if (doc.IsEditInProgress()) {
        // The editor stood over a cell that has moved: it opens again over that cell.
        const int row = m_list->GetEditRow();
        const int column = m_list->GetEditColumn();
        CallAfter([this, row, column] { m_list->EditSubLabel(row, column); });
    }
}
