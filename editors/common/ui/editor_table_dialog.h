// CEditorTableDialog: the child dialog that covers the table view of an editor's document: a
// report list (CListCtrlEx) edited in place, laid over the whole dialog whenever it is resized
// while the document's table is ready. The end of an edit of the list's editor goes to the
// program (EndCellEdit): the text, or none after Escape.
//
//   class CTableDialog : public CEditorTableDialog {
//       CTableDialog(wxWindow* parent, CSulcarelDocument& document)
//           : CEditorTableDialog(parent, 178, 1055, 1056, document.Core().EditFlag()) {}
//       ...
//   };
#pragma once

#include <wx/panel.h>

#include <string>

class CListCtrlEx;
class wxListEvent;
class wxSizeEvent;

class CEditorTableDialog : public wxPanel {
public:
    // The dialog's id (wxID_ANY: the toolkit's), the list's and its editor's, and the flag
    // the list keeps up while an edit is in progress.
    CEditorTableDialog(wxWindow* parent, int dialogId, int listId, int editorId, bool* editFlag);

    CListCtrlEx* GetList() const { return m_list; }

protected:
    // The document's table is there to show (a resize before then changes nothing).
    virtual bool IsTableReady() const = 0;
    // The list has been laid over the dialog, `width` pixels wide.
    virtual void ListResized(int width) = 0;
    // The end of an edit of the cell: its text, null after Escape.
    virtual void EndCellEdit(int row, int column, const std::string* text) = 0;

    CListCtrlEx* m_list = nullptr;

private:
    void OnEndLabelEdit(wxListEvent& event);
    void OnSize(wxSizeEvent& event);

    int m_editorId;
};
