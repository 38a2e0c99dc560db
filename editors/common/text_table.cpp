/*
 * Stores the table as a vector of row vectors, with the column count held beside it so that a
 * table without rows still knows its width. Public methods check their arguments before they touch
 * the rows, and the methods that add rows give them exactly that width. This is why CheckCell can
 * test a column against the count alone.
 */
#include "editors/common/text_table.h"

#include <stdexcept>
#include <utility>

namespace {

// Must run before a count is cast to size_t, where -1 would turn into a huge size.
void CheckCount(int count, const char* what) {
    if (count < 0)
        throw std::invalid_argument(std::string("CTextTable: negative ") + what);
}

} // namespace

CTextTable::CTextTable(int rowCount, int columnCount) {
    Reset(rowCount, columnCount);
}

void CTextTable::CheckRow(int row) const {
    if (row < 0 || row >= GetRowCount())
        throw std::out_of_range("CTextTable: row " + std::to_string(row) + " of " +
                                std::to_string(GetRowCount()));
}

void CTextTable::CheckCell(int row, int column) const {
    CheckRow(row);
    if (column < 0 || column >= m_columnCount)
        throw std::out_of_range("CTextTable: column " + std::to_string(column) + " of " +
                                std::to_string(m_columnCount));
}

const std::string& CTextTable::GetCell(int row, int column) const {
    CheckCell(row, column);
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void CTextTable::SetCell(int row, int column, std::string text) {
    CheckCell(row, column);
    m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(text);
}

const std::vector<std::string>& CTextTable::GetRow(int row) const {
    CheckRow(row);
    return m_rows[static_cast<size_t>(row)];
}

void CTextTable::InsertRow(int row) {
    InsertRow(row, std::vector<std::string>(static_cast<size_t>(m_columnCount)));
}

// `row` may equal the row count, unlike in CheckRow: with 3 rows, 3 appends and 4 throws. Both
// checks come before the insert, so a refused row leaves the table as it was.
void CTextTable::InsertRow(int row, std::vector<std::string> cells) {
    if (row < 0 || row > GetRowCount())
        throw std::out_of_range("CTextTable: insert before row " + std::to_string(row) + " of " +
                                std::to_string(GetRowCount()));
    if (cells.size() != static_cast<size_t>(m_columnCount))
        throw std::invalid_argument("CTextTable: a row of " + std::to_string(cells.size()) +
                                    " cells for " + std::to_string(m_columnCount) + " columns");
    m_rows.insert(m_rows.begin() + row, std::move(cells));
}

void CTextTable::DeleteRow(int row) {
    CheckRow(row);
    m_rows.erase(m_rows.begin() + row);
}

void CTextTable::SetRowCount(int rowCount) {
    CheckCount(rowCount, "row count");
    // The blank row is used only when the table grows: from 3 rows to 5 it is copied twice, from 3
    // to 1 not at all.
    m_rows.resize(static_cast<size_t>(rowCount),
                  std::vector<std::string>(static_cast<size_t>(m_columnCount)));
}

void CTextTable::Reset(int rowCount, int columnCount) {
    // Both counts are checked before either member changes, so Reset(2, -1) throws with the old
    // table intact.
    CheckCount(rowCount, "row count");
    CheckCount(columnCount, "column count");
    m_columnCount = columnCount;
    m_rows.assign(static_cast<size_t>(rowCount),
                  std::vector<std::string>(static_cast<size_t>(columnCount)));
}
