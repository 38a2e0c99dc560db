#include "indexelle/app/table_dialog.h"

#include "common/ui/wx_text.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "editors/common/ui/table_list.h"
#include "indexelle/app/indexelle_document.h"
#include "indexelle/ri_table.h"

void SetRIColumnWidths(CListCtrlEx& list, int width) {
    const int w = TableListWidth(list, width);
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
    ShowTextTable(*m_list, table);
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
