// CTableDialog: the child dialog (178) that covers the table view of a Sulcarel document: a
// report list (CListCtrlEx, control 1055, its in-place editor 1056) of the document's table
// with grid lines, the columns of its profile type (profile_table_layout.h).
//
// A left click on a cell that the document lets be edited (CSulcarelDoc::CanEditCell) opens
// the in-place editor there. The end of the edit goes to the document's cell protocol
// (CSulcarelDoc::EndCellEdit: BeginCellEdit, the text into the cell, ValidateCell), which takes
// the value, rewrites the cells that follow from it, or puts the old text back with its
// warning. Resizing lays the list over the whole dialog, shares its width among the columns
// and opens an editor that was open again on its cell. Enter and Escape in the table never
// close anything.
#pragma once

#include "editors/common/ui/table_list.h"

#include "editors/common/ui/editor_table_dialog.h"

class CListCtrlEx;
class CSulcarelDocument;
class CTextTable;

// The column widths of a table of `type` in a list `width` pixels wide, less `scrollBar` when
// the list shows its vertical scroll bar, less `borders`.
void SetProfileColumnWidths(CListCtrlEx& list, int type, int width, int scrollBar = 17,
                            int borders = 4);

class CTableDialog : public CEditorTableDialog {
public:
    static constexpr int kDialogId = 178;
    static constexpr int kListId = 1055;
    static constexpr int kEditorId = 1056;

    CTableDialog(wxWindow* parent, CSulcarelDocument& document);

    // The columns of the document's type, made anew with their initial widths.
    void SetUpColumns(int type);
    // The list shows `table`: cell texts changed in place when the rows are the same in number
    // (the selection and the scroll position stay), else all rows anew.
    void ShowTable(const CTextTable& table);
    // One cell shows its text again.
    void ShowCell(const CTextTable& table, int row, int column);
    // The columns share the dialog's width.
    void SetColumnWidths();
    // An editor that was open opens again on the cell the list remembers.
    void ReopenEditor();

private:
    bool IsTableReady() const override;
    // The columns share the width anew; an editor that was open opens again on its cell.
    void ListResized(int width) override;
    // To the document's cell protocol: the text, or none after Escape (the cell keeps the one
    // it had).
    void EndCellEdit(int row, int column, const std::string* text) override;

    CSulcarelDocument& m_document;
};
