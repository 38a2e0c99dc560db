// CTableDialog: the child dialog (152) that covers the table view of an Indexelle document: a
// report list (CListCtrlEx, control 1008) of the columns "No.", "Wavel.(nm)", "Re" and "Im".
//
// A left click on a cell of the last three columns opens the in-place editor (control 1009)
// there. The end of an edit goes to the document (CIndexelleDoc::EndCellEdit): the text, or
// the old one after Escape, read as a number and written back in "%.12lg", the document
// marked modified. Resizing lays the list over the whole dialog, sets the column widths anew
// and opens an editor that was open again on its cell. Enter and Escape in the table never
// close anything; the keys of the main window's accelerators reach its commands.
#pragma once

#include "editors/common/ui/editor_table_dialog.h"

class CIndexelleDocument;
class CListCtrlEx;
class CTextTable;

// The column widths of an Indexelle table `width` pixels wide: w = width, less 17 when the
// list shows its vertical scroll bar, less 4; then w/10, 2w/5, w/4 and w/4.
void SetRIColumnWidths(CListCtrlEx& list, int width);

class CTableDialog : public CEditorTableDialog {
public:
    static constexpr int kListId = 1008;
    static constexpr int kEditorId = 1009;

    CTableDialog(wxWindow* parent, CIndexelleDocument& document);

    // The list shows `table`: cell texts changed in place when the rows are the same in
    // number (the selection and the scroll position stay), else all rows anew.
    void ShowTable(const CTextTable& table);

private:
    bool IsTableReady() const override;
    // The column widths anew; an editor that was open opens again over its cell.
    void ListResized(int width) override;
    // To the document: the text, or the old one after Escape, is written back the same way.
    void EndCellEdit(int row, int column, const std::string* text) override;

    CIndexelleDocument& m_document;
};
