// CTextTable: the table of cell texts an editor document holds, rows by columns.
//
// Both editors keep what the user sees as text: the readers of their files and of imported
// tables fill one, the report list on screen mirrors it cell for cell, and the writers and
// exports take it back. Keeping the texts (not numbers) means a cell shows and saves exactly
// what was read or typed, degree signs and all; the numbers are parsed where a value is needed.
//
// Every row has the table's column count of cells, so a row can be inserted, deleted or handed
// to a writer without checking its length. Rows and columns count from 0. Cells are UTF-8.
// A row or column outside the table is a caller's fault and throws std::out_of_range; the
// readers check what they read from files against the table's size before storing it.
#pragma once

#include <string>
#include <vector>

class CTextTable {
public:
    // A table of no rows and no columns.
    CTextTable() = default;
    // `rowCount` rows of `columnCount` empty texts (the form a reader fills). Negative counts
    // throw std::invalid_argument.
    CTextTable(int rowCount, int columnCount);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return m_columnCount; }

    const std::string& GetCell(int row, int column) const;
    void SetCell(int row, int column, std::string text);
    // The cells of one row, GetColumnCount() of them.
    const std::vector<std::string>& GetRow(int row) const;

    // A row of empty texts before `row` (0 to GetRowCount(); GetRowCount() appends).
    void InsertRow(int row);
    // The row with the given cells before `row`; `cells` must hold GetColumnCount() texts,
    // else std::invalid_argument.
    void InsertRow(int row, std::vector<std::string> cells);
    void DeleteRow(int row);

    // Keeps the first `rowCount` rows, or appends rows of empty texts up to it (a reader that
    // filled fewer rows than were prepared gives the rest back this way).
    void SetRowCount(int rowCount);
    // `rowCount` rows of `columnCount` empty texts, whatever the table held.
    void Reset(int rowCount, int columnCount);

    bool operator==(const CTextTable&) const = default;

private:
    void CheckRow(int row) const;
    void CheckCell(int row, int column) const;

    int m_columnCount = 0;
    std::vector<std::vector<std::string>> m_rows;
};
