/*
 * Exercises CTextTable's shape, cell access, row edits, refusals and copies through its public
 * methods. One helper builds a table whose texts name the row they started in, and another reads
 * the first column back, so a moved row is recognised by its text. The edit and refusal tests run
 * lists of lambdas, each on a table of its own, so one case cannot affect the next.
 */
#include "editors/common/text_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Column 0 of every row, top to bottom: shows where rows went after an insert or delete.
std::vector<std::string> FirstColumn(const CTextTable& table) {
    std::vector<std::string> texts;
    for (int row = 0; row < table.GetRowCount(); ++row)
        texts.push_back(table.GetCell(row, 0));
    return texts;
}

// Rows "r0", "r1", ... with the second column "r<i>b".
CTextTable NumberedRows(int rows) {
    // The texts are fixed when the table is filled and do not follow later moves: with 3 rows,
    // "r2" and "r2b" start in row 2 and are found in row 1 once the top row is deleted.
    CTextTable table(rows, 2);
    for (int row = 0; row < rows; ++row) {
        table.SetCell(row, 0, "r" + std::to_string(row));
        table.SetCell(row, 1, "r" + std::to_string(row) + "b");
    }
    return table;
}

TEST(TextTable, APreparedTableHoldsEmptyTextsAndKeepsWhatIsSet) {
    // 10001 rows run from 0 to 10000, so (10000, 1) is the last valid cell; the writes below reach
    // both the first and the last row.
    CTextTable table(10001, 2);
    EXPECT_EQ(table.GetRowCount(), 10001);
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(table.GetCell(10000, 1), "");
    ASSERT_EQ(table.GetRow(5000).size(), 2u);

    table.SetCell(0, 0, "15°");
    table.SetCell(10000, 1, "0.499999");
    EXPECT_EQ(table.GetCell(0, 0), "15°");
    EXPECT_EQ(table.GetCell(10000, 1), "0.499999");
    // Catches a write that spills into its neighbour: (0, 0) was set, (0, 1) was not.
    EXPECT_EQ(table.GetCell(0, 1), "");

    const CTextTable none;
    EXPECT_EQ(none.GetRowCount(), 0);
    EXPECT_EQ(none.GetColumnCount(), 0);
}

TEST(TextTable, InsertAndDeleteMoveTheRowsBelowAndKeepTheirCells) {
    // `column0` is the first column expected after `edit` has run on the rows r0, r1, r2; an empty
    // text marks a row that was added blank.
    struct Case {
        const char* what;
        std::function<void(CTextTable&)> edit;
        std::vector<std::string> column0;
    };
    const std::vector<Case> cases = {
        {"insert at the top", [](CTextTable& t) { t.InsertRow(0); }, {"", "r0", "r1", "r2"}},
        {"insert in the middle", [](CTextTable& t) { t.InsertRow(2); }, {"r0", "r1", "", "r2"}},
        {"append", [](CTextTable& t) { t.InsertRow(3); }, {"r0", "r1", "r2", ""}},
        {"insert given cells",
         [](CTextTable& t) {
             t.InsertRow(1, {"x", "y"});
         },
         {"r0", "x", "r1", "r2"}},
        {"delete the top", [](CTextTable& t) { t.DeleteRow(0); }, {"r1", "r2"}},
        {"delete the middle", [](CTextTable& t) { t.DeleteRow(1); }, {"r0", "r2"}},
        {"delete the last", [](CTextTable& t) { t.DeleteRow(2); }, {"r0", "r1"}},
        {"shorten", [](CTextTable& t) { t.SetRowCount(1); }, {"r0"}},
        {"lengthen", [](CTextTable& t) { t.SetRowCount(5); }, {"r0", "r1", "r2", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTextTable table = NumberedRows(3);
        c.edit(table);
        EXPECT_EQ(FirstColumn(table), c.column0);
        EXPECT_EQ(table.GetColumnCount(), 2);
        // Whole rows move: the second column stays with the first.
        for (int row = 0; row < table.GetRowCount(); ++row) {
            // The references point into the table and stay valid because the loop edits nothing.
            // The first text decides what its partner must be: "r2" needs "r2b", an added blank
            // row needs a blank, and "x" needs "y".
            const std::string& first = table.GetCell(row, 0);
            const std::string& second = table.GetCell(row, 1);
            if (first == "x")
                EXPECT_EQ(second, "y");
            else if (first.empty())
                EXPECT_EQ(second, "");
            else
                EXPECT_EQ(second, first + "b");
        }
    }
}

TEST(TextTable, AnythingOutsideTheTableThrowsAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(CTextTable&)> edit;
    };
    // With three rows and two columns, row 3 and column 2 are the first ones outside. An insert
    // has one more valid place, before row 3 as an append, so its first refused row is 4.
    const std::vector<Case> outOfRange = {
        {"read row -1", [](CTextTable& t) { (void)t.GetCell(-1, 0); }},
        {"read row past the end", [](CTextTable& t) { (void)t.GetCell(3, 0); }},
        {"read column past the end", [](CTextTable& t) { (void)t.GetCell(0, 2); }},
        {"read column -1", [](CTextTable& t) { (void)t.GetCell(0, -1); }},
        {"row past the end", [](CTextTable& t) { (void)t.GetRow(3); }},
        {"write past the end", [](CTextTable& t) { t.SetCell(3, 0, "x"); }},
        {"write column past the end", [](CTextTable& t) { t.SetCell(0, 2, "x"); }},
        {"insert before -1", [](CTextTable& t) { t.InsertRow(-1); }},
        {"insert past the end", [](CTextTable& t) { t.InsertRow(4); }},
        {"delete -1", [](CTextTable& t) { t.DeleteRow(-1); }},
        {"delete past the end", [](CTextTable& t) { t.DeleteRow(3); }},
    };
    // The inserts here name the valid row 0, so it is the number of cells that is refused, with a
    // different exception type from a bad position.
    const std::vector<Case> invalid = {
        {"insert too few cells", [](CTextTable& t) { t.InsertRow(0, {"x"}); }},
        {"insert too many cells",
         [](CTextTable& t) {
             t.InsertRow(0, {"x", "y", "z"});
         }},
        {"negative row count", [](CTextTable& t) { t.SetRowCount(-1); }},
        {"reset to negative rows", [](CTextTable& t) { t.Reset(-1, 2); }},
        {"reset to negative columns", [](CTextTable& t) { t.Reset(2, -1); }},
    };
    // Serves as the source of each case's copy and as the yardstick afterwards. The comparison
    // covers the column count and the cells, so an edit that altered the table before throwing
    // would fail.
    const CTextTable before = NumberedRows(3);
    for (const Case& c : outOfRange) {
        SCOPED_TRACE(c.what);
        CTextTable table = before;
        EXPECT_THROW(c.edit(table), std::out_of_range);
        EXPECT_EQ(table, before);
    }
    for (const Case& c : invalid) {
        SCOPED_TRACE(c.what);
        CTextTable table = before;
        EXPECT_THROW(c.edit(table), std::invalid_argument);
        EXPECT_EQ(table, before);
    }
    EXPECT_THROW(CTextTable(-1, 2), std::invalid_argument);
    // An empty table has no row 0 to delete, but takes a first row.
    CTextTable empty(0, 3);
    EXPECT_THROW(empty.DeleteRow(0), std::out_of_range);
    empty.InsertRow(0);
    // The table keeps its column count of 3 even without rows, and the new row takes its width
    // from there.
    EXPECT_EQ(empty.GetRow(0), std::vector<std::string>(3));
}

TEST(TextTable, ResetGivesAFreshTableOfTheNewShape) {
    CTextTable table = NumberedRows(3);
    // Fewer rows but more columns than before (3 by 2 becomes 2 by 4), so a reset that kept old
    // rows would show as leftover texts or rows of the wrong width.
    table.Reset(2, 4);
    EXPECT_EQ(table, CTextTable(2, 4));
    EXPECT_EQ(table.GetRow(1), std::vector<std::string>(4));
    // A copy is deep: changing it leaves the original as it was.
    CTextTable copy = table;
    copy.SetCell(0, 0, "changed");
    EXPECT_EQ(table.GetCell(0, 0), "");
    EXPECT_NE(copy, table);
}

} // namespace
