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
    : CEditorTableDialog(parent, wxID_ANY, kListId, kEditorId,
                         document.Core().EditInProgressFlag()),
      m_document(document) {}

void CTableDialog::ShowTable(const CTextTable& table) {
    ShowTextTable(*m_list, table);
}

void CTableDialog::EndCellEdit(int row, int column, const std::string* text) {
    // An edit ended with Escape carries no text: the old one is written back the same way.
    m_document.Core().EndCellEdit(row, column, text);
}

bool CTableDialog::IsTableReady() const {
    return m_document.Core().IsTableReady();
}

void CTableDialog::ListResized(int width) {
    SetRIColumnWidths(*m_list, width);
    if (m_document.Core().IsEditInProgress()) {
        // The editor stood over a cell that has moved: it opens again over that cell.
        const int row = m_list->GetEditRow();
        const int column = m_list->GetEditColumn();
        CallAfter([this, row, column] { m_list->EditSubLabel(row, column); });
    }
}
