// CExcelFile: the spreadsheet workbook facade through which every report, table and graph
// export of the suite writes, and the editors read tables back.
//
// One object serves one workbook for one command:
//
//   CExcelFile xls;
//   xls.CreateNew(path);                  // the workbook is kept in memory until Save
//   int r = xls.GetMaxRow() + 1;          // -1 on an empty sheet: the first block is row 0
//   ok = xls.SetCellString(r, 0, "ACCURACY") && ...;
//   xls.IncMaxRow(1);                     // the next block leaves an empty row
//   if (ok) xls.Save();                   // writes the file (GetFileName: the name used)
//   xls.Close();                          // always; closing without Save writes nothing
//
// Import: OpenExisting, then ObtainCellString / GetCellString cell by cell, Close.
//
// Files. Workbooks are written in the Office Open XML form (.xlsx) through libxlsxwriter.
// A name ending in ".xls" (the old binary form, which we do not write) is changed to end in
// ".xlsx"; any other name that does not end in ".xlsx" gets ".xlsx" appended. So the content
// of a file always matches its ending; GetFileName tells the caller the name used. Save
// writes a temporary file beside the target and renames it over the target only when it is
// complete, so an old file of that name survives a failed save. OpenExisting reads .xlsx
// (minizip + libxml2) and .xls (libfreexl), chosen by the file's first bytes, not its name.
//
// Cells. Writes go to the report sheet ("Sheet1"); rows and columns count from 0 and must lie
// in the sheet grid (1048576 rows, 16384 columns). A text longer than a cell may hold (32767)
// fails the write; bytes that are not UTF-8 are replaced by U+FFFD. A real that is not finite
// cannot be a number cell and is written as the text "NaN", "Infinity" or "-Infinity"; a real
// keeps 16 significant digits (libxlsxwriter's form; a spreadsheet shows 15). A
// 64-bit integer is a number cell with the integer format (exact up to 2^53, like every
// number of the format). SetCellStringCalc stores a calculating time ("HH:MM:SS",
// "D day, HH:MM:SS", "D days, HH:MM:SS") as a time value with the "[h]:mm:ss" format; a text
// of another form is stored as plain text.
//
// Charts. AddChart queues one curve; SaveCharts writes the queued curves as one scatter chart
// with straight lines placed on the report sheet below its last row, with the numbers on the
// data sheet "Chart data" (two columns a curve). AddChart3D queues one grid function;
// SaveCharts3D writes each grid on the data sheet (x along a row, z down a column, y in the
// body) and draws it as a chart of one line series per grid row, y over x (the workbook
// format has no surface chart that libxlsxwriter writes).
//
// Colours are Windows colour values as the graphs keep them, 0x00BBGGRR.
//
// Results. Every operation but IncMaxRow and GetCellString returns an int, nonzero meaning
// success. Nothing throws; nothing shows a message. Not thread-safe: one object, one thread.
// The current cell of ObtainCellString is per thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "reports/excel_chart.h"
#include "reports/excel_sheet.h"

// What SetCell takes (the callers pass texts, as "Not defined").
using CExcelVariant = std::variant<std::string, double, int64_t>;

class CExcelFile {
public:
    // Entries of the per-graph tables that SaveCharts3D reads when its count is 0.
    static constexpr int kChart3DTableSize = 100;
    // Rows a chart covers on the report sheet; the row counter moves past them.
    static constexpr int kChartRows = 24;

    CExcelFile();
    virtual ~CExcelFile();
    CExcelFile(const CExcelFile&) = delete;
    CExcelFile& operator=(const CExcelFile&) = delete;

    // A new empty workbook bound to the file (see Files above). 0 for an empty name, a folder
    // that does not exist or cannot be written, or a name that is a folder. A workbook open
    // before is dropped without saving.
    int CreateNew(const std::string& fileName);
    // Reads the first worksheet of an existing workbook for ObtainCellString. 0 (and nothing
    // open) for a missing, unreadable, truncated or foreign file.
    int OpenExisting(const std::string& fileName);
    // The name of the file the workbook is written to or was read from.
    const std::string& GetFileName() const { return m_fileName; }
    // Why the last CreateNew, OpenExisting or Save failed, for logs.
    const std::string& GetLastError() const { return m_lastError; }

    // Index of the last row in use on the report sheet, -1 when none is.
    int GetMaxRow() const { return m_maxRow; }
    // Counts `count` more rows as used (blank rows before the next block); negative counts
    // are ignored.
    void IncMaxRow(int count);

    int SetCellString(int row, int column, const std::string& text);
    int SetCellDouble(int row, int column, double value);
    int SetCellLong(int row, int column, int64_t value);
    int SetCell(int row, int column, const CExcelVariant& value);
    int SetCellStringCalc(int row, int column, const std::string& duration);

    // Makes (row, column) of the open workbook the current cell: nonzero when a workbook is
    // open and the cell lies in the sheet grid, also when the cell is empty. GetCellString then
    // gives its text ("" for an empty cell, and after a failed ObtainCellString).
    int ObtainCellString(int row, int column);
    static std::string GetCellString();
    // The cell with its kind, or null when it is empty or nothing is open (for readers that
    // need more than the text).
    const CExcelCell* GetCell(int row, int column) const;

    // One curve of the next 2D chart: `count` points of x, y and one flag byte a point (1 the
    // point is valid, 0 it is left out of the line; null: all valid). 0 for a negative count,
    // missing arrays or more points than a sheet column holds.
    int AddChart(const std::string& name, const std::string& caption, int count, const double* x,
                 const double* y, const uint8_t* valid);
    // The chart of the queued curves. Options: grid lines, legend, logarithmic y axis, point
    // markers, reversed x axis. The limits (x minimum, y maximum, x maximum, y minimum) are
    // used when they are finite and in order (and y positive on a logarithmic axis).
    // `colours` holds one colour a queued curve (null: the default colour). 0 when nothing is
    // queued or no workbook is created; the queue is emptied either way.
    int SaveCharts(const std::string& title, const std::string& xTitle, const std::string& yTitle,
                   uint8_t showGrid, uint8_t showLegend, uint8_t logY, uint8_t showNodes,
                   uint8_t reverseX, double xMin, double yMax, double xMax, double yMin,
                   const int32_t* colours);

    // One grid function of the next 3D chart: `rows` by `columns` points; `x` has `columns`
    // values (the first grid row), `z` has `rows` values (the first grid column), `y` and
    // `invalid` have rows * columns entries with the columns as the outer loop (point of
    // column i and row j at i * rows + j); a nonzero `invalid` byte leaves the point out
    // (null: all valid).
    int AddChart3D(const std::string& yName, const std::string& xName, const std::string& zName,
                   int rows, int columns, const double* x, const double* y, const double* z,
                   const uint8_t* invalid);
    // The charts of the queued grids. The tables are those of the 3D graph export: per graph
    // function a legend text, a column count (below 1: the function was not exported), a row
    // count and a colour; the used entries belong, in order, to the grids queued. `count` is
    // the number of table entries, 0 for kChart3DTableSize; no entry past a table's size is
    // read. Options: grid lines, legend, logarithmic y axis, point markers, reversed x axis,
    // and the 3D picture's node switch (markers too). 0 when nothing is queued or no workbook
    // is created; the queue is emptied either way.
    int SaveCharts3D(std::span<const std::string> legends, const std::string& xTitle,
                     const std::string& yTitle, const std::string& zTitle, uint8_t showGrid,
                     uint8_t showLegend, uint8_t logY, uint8_t showNodes, uint8_t reverseX,
                     uint8_t nodeSwitch, std::span<const int> columnCounts, int count,
                     std::span<const int> rowCounts, std::span<const int32_t> colours);

    // Writes the workbook to its file. 0 when no workbook was created here or the file
    // cannot be written (an existing file of that name is then left as it was).
    int Save();
    // Drops the workbook (without writing it). 0 when nothing was open.
    int Close();

private:
    struct SCurve {
        std::string name;
        std::string caption;
        std::vector<double> x;
        std::vector<double> y;
        std::vector<uint8_t> valid;
    };
    struct SGrid {
        std::string yName;
        std::string xName;
        std::string zName;
        int rows = 0;
        int columns = 0;
        std::vector<double> x;
        std::vector<double> y;
        std::vector<double> z;
        std::vector<uint8_t> invalid;
    };
    enum class Mode { Closed, Writing, Reading };

    int Put(int row, int column, CExcelCell cell);
    bool CanWrite() const { return m_mode == Mode::Writing; }
    // The data sheet's next free column for a block of `width` columns; -1 when it is full.
    int ReserveDataColumns(int width);
    CExcelChartText DataText(int row, int column, const std::string& text);
    void PlaceChart(CExcelChart& chart);

    Mode m_mode = Mode::Closed;
    std::string m_fileName;
    std::string m_lastError;
    int m_maxRow = -1;
    std::unique_ptr<CExcelSheet> m_sheet;
    std::unique_ptr<CExcelSheet> m_data;
    int m_dataColumns = 0;
    std::vector<CExcelChart> m_charts;
    std::vector<SCurve> m_curves;
    std::vector<SGrid> m_grids;
};
