// A document's table (CTextTable, editors/common/text_table.h) shown in the report list of its
// table view (CListCtrlEx), as both editors show it.
//
//   ShowTextTable(*list, doc.GetTable());  // after every change of the table
//   const int w = TableListWidth(*list, dialog->GetClientSize().x);  // shared among the columns
#pragma once

class CListCtrlEx;
class CTextTable;

// Whether the list's rows no longer fit its page (it shows its vertical scroll bar).
bool ShowsVerticalScrollBar(const CListCtrlEx& list);

// The width the columns of a list `width` pixels wide share: less `scrollBar` when the list
// shows its vertical scroll bar, less `borders`.
int TableListWidth(const CListCtrlEx& list, int width, int scrollBar = 17, int borders = 4);

// The list shows `table`: cell texts changed in place when the rows are the same in number
// (the selection and the scroll position stay), else all rows anew (the selected row stays
// selected while it is still there). Only the columns the list has are shown.
void ShowTextTable(CListCtrlEx& list, const CTextTable& table);
// One cell shows its text again (nothing outside the table or the list).
void ShowTextTableCell(CListCtrlEx& list, const CTextTable& table, int row, int column);
