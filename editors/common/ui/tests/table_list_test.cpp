// A document's table shown in the report list of its table view, as both editors show it:
// texts changed in place or all rows anew, the selection kept, only the list's columns, and
// the width the columns share.
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/wx_text.h"
#include "editors/common/text_table.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "editors/common/ui/table_list.h"
#include "editors/common/ui/tests/table_edit_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lvxtest::CTableEditFixture;

// Together 370 wide, more than the fixture's default list width of 320.
const std::vector<int> kWidths = {40, 110, 110, 110};

// A table whose cells read "<tag><row>.<column>".
CTextTable Table(int rows, int columns, const std::string& tag) {
    CTextTable table(rows, columns);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            table.SetCell(row, column, tag + std::to_string(row) + "." + std::to_string(column));
    return table;
}

std::string Text(const CListCtrlEx& list, int row, int column) {
    return FromWx(list.GetItemText(row, column));
}

// The search starts before row 0, so this gives the first selected row, or -1 when none is
// selected.
long Selected(const CListCtrlEx& list) {
    return list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

TEST(TableList, TheSameRowCountChangesTheTextsInPlaceAndKeepsTheSelection) {
    CTableEditFixture t(kWidths, 3);
    CListCtrlEx& list = *t.List();
    list.SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The list already holds three rows, so the row count matches and row 1 must stay selected
    // while its texts change.
    ShowTextTable(list, Table(3, 4, "a"));
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(Text(list, 0, 0), "a0.0");
    EXPECT_EQ(Text(list, 2, 3), "a2.3");
    EXPECT_EQ(Selected(list), 1);
}

TEST(TableList, AnotherRowCountShowsAllRowsAnewAndKeepsASelectionStillThere) {
    CTableEditFixture t(kWidths, 3);
    CListCtrlEx& list = *t.List();
    list.SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Going from three rows to five changes the count, yet row 2 exists in both tables, so its
    // selection must survive.
    ShowTextTable(list, Table(5, 4, "b"));
    ASSERT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(Text(list, 4, 0), "b4.0");
    EXPECT_EQ(Text(list, 4, 3), "b4.3");
    EXPECT_EQ(Selected(list), 2);

    // The selected row is gone: nothing is selected.
    list.SetItemState(4, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Selected reports the lowest selected row, so row 2 is cleared to leave row 4 as the one
    // whose loss is tested.
    list.SetItemState(2, 0, wxLIST_STATE_SELECTED);
    ShowTextTable(list, Table(2, 4, "c"));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(Text(list, 1, 2), "c1.2");
    EXPECT_EQ(Selected(list), -1);
}

TEST(TableList, OnlyTheListsColumnsAreShownAndACellOutsideIsLeftAlone) {
    CTableEditFixture t(kWidths, 2);
    CListCtrlEx& list = *t.List();
    // The table has six columns and the list four: columns 4 and 5 must be dropped, not added to
    // the list.
    ShowTextTable(list, Table(2, 6, "d"));
    EXPECT_EQ(list.GetColumnCount(), 4);
    EXPECT_EQ(Text(list, 1, 3), "d1.3");

    CTextTable table = Table(2, 4, "d");
    table.SetCell(0, 2, "new");
    ShowTextTableCell(list, table, 0, 2);
    EXPECT_EQ(Text(list, 0, 2), "new");
    EXPECT_EQ(Text(list, 0, 1), "d0.1");
    // Each call is just outside the list: row 2 of rows 0 to 1, column 4 of columns 0 to 3, then
    // row -1. None may add a row.
    ShowTextTableCell(list, table, 2, 0);
    ShowTextTableCell(list, table, 0, 4);
    ShowTextTableCell(list, table, -1, 0);
    EXPECT_EQ(list.GetItemCount(), 2);
}

TEST(TableList, TheColumnsShareTheWidthLessTheBordersAndAShownScrollBar) {
    CTableEditFixture t(kWidths, 2);
    CListCtrlEx& list = *t.List();
    ASSERT_FALSE(ShowsVerticalScrollBar(list));
    EXPECT_EQ(TableListWidth(list, 300), 296);
    // Without a scroll bar the 20 has no effect, and the 6 replaces the default 4 for the borders:
    // 300 - 6 = 294.
    EXPECT_EQ(TableListWidth(list, 300, 20, 6), 294);

    // Five rows more than fit on a page force the vertical scroll bar to appear.
    ShowTextTable(list, Table(list.GetCountPerPage() + 5, 4, "e"));
    ASSERT_TRUE(ShowsVerticalScrollBar(list));
    // Now the bar counts too: 300 - 4 - 17 = 279 with the defaults, and 300 - 6 - 20 = 274 with
    // the given widths.
    EXPECT_EQ(TableListWidth(list, 300), 279);
    EXPECT_EQ(TableListWidth(list, 300, 20, 6), 274);
}

} // namespace
