/*
 * Hosts an editable list that fills the panel. The list's end-of-edit event is turned into a row,
 * a column and a text for EndCellEdit, and a resize lays the list out again before ListResized
 * hears the new width.
 */
#include "editors/common/ui/editor_table_dialog.h"

#include "common/ui/wx_text.h"
#include "editors/common/ui/list_ctrl_ex.h"

CEditorTableDialog::CEditorTableDialog(wxWindow* parent, int dialogId, int listId, int editorId,
                                       bool* editFlag)
    : wxPanel(parent, dialogId, wxPoint(0, 0), parent->GetClientSize(), wxTAB_TRAVERSAL),
      m_editorId(editorId) {
    m_list = new CListCtrlEx(this, listId, wxPoint(0, 0), GetClientSize());
    m_list->SetEditorId(editorId);
    m_list->SetEditFlag(editFlag);
    Bind(wxEVT_LIST_END_LABEL_EDIT, &CEditorTableDialog::OnEndLabelEdit, this, listId);
    Bind(wxEVT_SIZE, &CEditorTableDialog::OnSize, this);
}

void CEditorTableDialog::OnEndLabelEdit(wxListEvent& event) {
    // Edits that carry another control id are left to other handlers.
    if (event.GetInt() != m_editorId) {
        event.Skip();
        return;
    }
    const std::string text = FromWx(event.GetLabel());
    // The pointer is to a local string, so EndCellEdit must copy a text it wants to keep.
    EndCellEdit(static_cast<int>(event.GetIndex()), event.GetColumn(),
                event.IsEditCancelled() ? nullptr : &text);
}

void CEditorTableDialog::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (!IsTableReady())
        return;
    const wxSize size = GetClientSize();
    m_list->SetSize(0, 0, size.x, size.y);
    ListResized(size.x);
}
