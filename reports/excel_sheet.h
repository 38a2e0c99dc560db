// CExcelCell, CExcelSheet: the cells of one worksheet as the spreadsheet facade keeps them
// between the first cell write and the moment the workbook is written, or after a workbook
// has been read.
//
// A sheet is sparse: rows are kept in index order, each row as the cells it holds in column
// order, so that a report of many short rows costs little, a cell far to the right costs no
// more than any other (a workbook read from elsewhere may put one in column 16383 of every
// row), and the writer can emit rows and cells in file order.
// Indices are those of the sheet grid of the workbook format: rows 0 .. 1048575, columns
// 0 .. 16383; the sheet refuses anything outside.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct CExcelCell {
    enum class Kind : uint8_t {
        Empty,
        Text,
        Double,
        // A 64-bit integer; stored in the workbook as a number with the integer format "0",
        // which is how a reader tells it from a real.
        Long,
        // A calculating time: `number` holds the whole seconds, `text` the text it was given
        // (or, after reading, the text rebuilt from the seconds). Stored as a time value with
        // the elapsed-hours format "[h]:mm:ss", so that a spreadsheet can compute with it.
        Duration,
        Boolean, // only in workbooks read from elsewhere; `number` is 0 or 1
        Error,   // only in workbooks read from elsewhere; `text` is the error word ("#N/A")
    };

    Kind kind = Kind::Empty;
    double number = 0.0;
    int64_t integer = 0;
    std::string text;

    // The cell as text: a number in its shortest form that reads back to the same value, in
    // every locale with a '.'; an integer in decimal; a duration as its text; a boolean as
    // "TRUE" or "FALSE"; an empty cell as "".
    std::string ToText() const;
};

class CExcelSheet {
public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    // The longest text a cell of the workbook format may hold (characters; we count bytes of
    // UTF-8, which is never fewer).
    static constexpr size_t kMaxTextBytes = 32767;

    explicit CExcelSheet(std::string name) : m_name(std::move(name)) {}

    const std::string& GetName() const { return m_name; }

    static bool IsValidCell(int row, int column) {
        return row >= 0 && row < kMaxRows && column >= 0 && column < kMaxColumns;
    }

    // Stores the cell; false (nothing changed) outside the grid. Storing an empty cell erases.
    bool Set(int row, int column, CExcelCell cell);
    // The cell, or null when nothing is stored there.
    const CExcelCell* Find(int row, int column) const;

    // Index of the last row that holds a cell, -1 for an empty sheet.
    int GetLastRow() const;
    // Index of the last column used in any row, -1 for an empty sheet.
    int GetLastColumn() const;
    size_t GetCellCount() const { return m_cellCount; }

    // The cells of one row by column; never an empty cell.
    using Row = std::map<int, CExcelCell>;
    const std::map<int, Row>& GetRows() const { return m_rows; }

    void Clear();

private:
    std::string m_name;
    std::map<int, Row> m_rows;
    size_t m_cellCount = 0;
};

// The calculating-time texts: "HH:MM:SS", "D day, HH:MM:SS" for one day, "D days, HH:MM:SS"
// from two days on (hours below 24 once days are split off). Parsing also accepts hours of any
// size without a day part ("49:00:00"); minutes and seconds have two digits each. False for
// anything else, or minutes or seconds past 59.
bool ParseDurationText(const std::string& text, int64_t& seconds);
std::string FormatDurationText(int64_t seconds);

// Makes a text safe for the workbook's XML: bytes that are not well-formed UTF-8 become
// U+FFFD, so a text from an old file in a single-byte code page cannot corrupt the workbook.
std::string SanitizeUtf8(const std::string& text);

// The shortest decimal text that reads back to exactly `value`, always with '.'.
std::string FormatShortestDouble(double value);
