// CListCtrlEx: the report list of the editors' tables (a wxListCtrl in report view with grid
// lines), whose cells are edited in place. Column 0 holds the row label and is never edited;
// a click on any other cell that the host's rule allows opens a CInPlaceEdit over it, and
// ending the edit sends the list's parent a wxEVT_LIST_END_LABEL_EDIT event with the row, the
// column and the new text (in_place_edit.h), where the host validates it.
//
//   auto* list = new CListCtrlEx(panel, 1055);
//   list->SetCellRule([doc](int row, int column) { return doc->MayEdit(row, column); });
//   list->SetEditorId(1009);                 // Indexelle's editor; 1056 by default
//   panel->Bind(wxEVT_LIST_END_LABEL_EDIT, &CTable::OnEndLabelEdit, this, 1055);
//
// Points given to HitTestEx and positions of the editor are in the coordinates of the window
// that shows the rows (GetRowsWindow()): in the toolkit's own list the header is a window of its
// own above it, and the mouse events of the rows arrive there.
//
// The edit-in-progress flag tells the host's other windows that an editor is open. The list sets
// it when it opens one; the host clears it when it gets the end-of-edit event (or lets the list
// keep its own flag when nobody else needs it). A scroll of the list or a click on its header
// during an edit ends the edit with its text first.
#pragma once

#include "editors/common/ui/in_place_edit.h"

#include <wx/listctrl.h>
#include <wx/weakref.h>

#include <functional>

class CListCtrlEx : public wxListCtrl {
public:
    // The control id of the in-place editor unless the host sets another.
    static constexpr int kDefaultEditorId = 1056;
    // Narrower columns are not edited: the field would show nothing of the text.
    static constexpr int kMinEditableWidth = 5;

    // Whether the cell (row, column >= 1) may be edited.
    using FCellRule = std::function<bool(int row, int column)>;

    CListCtrlEx(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~CListCtrlEx() override;

    // The host's rule; without one every cell after the label column may be edited.
    void SetCellRule(FCellRule rule) { m_cellRule = std::move(rule); }
    void SetEditorId(int id) { m_editorId = id; }
    int GetEditorId() const { return m_editorId; }

    // The flag that an edit is in progress: the host's (a document's), or, when `flag` is null,
    // the list's own. Not owned; it must outlive the list or be replaced first.
    void SetEditFlag(bool* flag) { m_editFlag = flag != nullptr ? flag : &m_ownEditFlag; }
    bool IsEditInProgress() const { return *m_editFlag; }
    void SetEditInProgress(bool on) { *m_editFlag = on; }

    // The row and the column under `point` (rows window coordinates); -1 when no row is there.
    int HitTestEx(const wxPoint& point, int* column) const;
    // Opens the editor over the cell; null when the cell cannot be edited here (label column,
    // no such row or column, column narrower than kMinEditableWidth). Any open editor is ended
    // with its text first.
    CInPlaceEdit* EditSubLabel(int row, int column);
    // The header's columns after the label column.
    int GetDataColumnCount() const;

    // The open editor (null when none) and the cell of the last edit started by a click.
    CInPlaceEdit* GetInPlaceEdit() const;
    int GetEditRow() const { return m_editRow; }
    int GetEditColumn() const { return m_editColumn; }
    // Ends the open editor (with its text unless `cancel`); false when none was open.
    bool EndEdit(bool cancel = false);

    // The window that shows the rows: it gets their mouse events and holds the editor.
    wxWindow* GetRowsWindow() const;
    // The window of the column headings above the rows; null when the list has none of its own.
    wxWindow* GetHeaderWindow() const;
    // The bounding rectangle of a row in rows window coordinates (left shifted by the
    // horizontal scroll).
    bool GetRowRect(int row, wxRect& rect) const;

private:
    friend class CInPlaceEdit;

    void OnRowsLeftDown(wxMouseEvent& event);
    void OnRowsWheel(wxMouseEvent& event);
    void OnHeaderClick(wxMouseEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    // Called by the editor as it ends.
    void EditorEnded(CInPlaceEdit* editor);
    // Moves the view horizontally so that `left` (rows window x) comes to lie at 0 or just
    // right of it; the list scrolls in whole units of its own.
    void ScrollLeftEdgeTo(int left);

    FCellRule m_cellRule;
    int m_editorId = kDefaultEditorId;
    wxWeakRef<CInPlaceEdit> m_editor;
    int m_editRow = -1;
    int m_editColumn = -1;
    bool m_ownEditFlag = false;
    bool* m_editFlag = &m_ownEditFlag;
};
