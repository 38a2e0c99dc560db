/*
 * Copies a text table into a report list and works out the width its columns can share. A changed
 * row count rebuilds the list; otherwise each cell goes through ShowTextTableCell, which writes
 * only texts that differ.
 */
#include "editors/common/ui/table_list.h"

#include "common/ui/wx_text.h"
#include "editors/common/text_table.h"
#include "editors/common/ui/list_ctrl_ex.h"

#include <algorithm>

bool ShowsVerticalScrollBar(const CListCtrlEx& list) {
    // The rows scroll once they no longer fit the page.
    return list.GetItemCount() > list.GetCountPerPage();
}

int TableListWidth(const CListCtrlEx& list, int width, int scrollBar, int borders) {
    // With the defaults, a width of 300 gives 279 when the bar shows (300 - 17 - 4) and 296 when
    // it does not.
    int w = width;
    if (ShowsVerticalScrollBar(list))
        w -= scrollBar;
    return w - borders;
}

void ShowTextTable(CListCtrlEx& list, const CTextTable& table) {
    const int rows = table.GetRowCount();
    const int columns = std::min(table.GetColumnCount(), list.GetColumnCount());
    if (list.GetItemCount() != rows) {
        // DeleteAllItems drops the selection, so its row number is read beforehand. Only the first
        // selected row is remembered.
        const long selected = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        list.Freeze();
        list.DeleteAllItems();
        for (int row = 0; row < rows; ++row) {
            // InsertItem creates the row with its column 0 text; SetItem can fill the other
            // columns only after that.
            list.InsertItem(row, ToWx(table.GetCell(row, 0)));
            for (int column = 1; column < columns; ++column)
                list.SetItem(row, column, ToWx(table.GetCell(row, column)));
        }
        if (selected >= 0 && selected < rows)
            list.SetItemState(selected, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list.Thaw();
        return;
    }
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            ShowTextTableCell(list, table, row, column);
}

void ShowTextTableCell(CListCtrlEx& list, const CTextTable& table, int row, int column) {
    if (row < 0 || row >= table.GetRowCount() || row >= list.GetItemCount() || column < 0 ||
        column >= table.GetColumnCount() || column >= list.GetColumnCount())
        return;
    const wxString text = ToWx(table.GetCell(row, column));
    // An unchanged cell is not written, which spares its repaint.
    if (list.GetItemText(row, column) != text)
        list.SetItem(row, column, text);
}
