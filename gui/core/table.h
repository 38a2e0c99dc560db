// CTable: a user table, the chosen output quantities of chosen computed steps of one task.
//
// Every row stands for one computed step of the task's scanning plan (or for the task's single
// result when it was computed without scanning), every column for one output quantity in one
// display format; column 0 is the scan-step column that tells which step a row is. A table
// holds ids only: the cell texts are computed when asked, from the plan and the step records
// of the open task result (model/scan_params.h, model/step_out_params.h).
//
// Rows are pairs of TableItemId (table_item_id.h), columns ColumnId keys (model/column_id.h).
//
// The text record of a table, one line each, CR LF line ends:
//   TableBegin
//   <name>
//   Columns = <n>            then n lines  "Column <i> -> CID = <ColumnId, %x>"
//   Rows = <n>               then n lines  "Row <i> -> RID = <first id, %x,%x>"
//   Rows2 = <n>              then n lines  "Row2 <i> -> RID = <second id>"
//   TableEnd
// The tables side file around the records is the result store's.
#pragma once

#include "gui/core/spreadsheet_export.h"
#include "gui/core/table_item_id.h"
#include "model/column_id.h"

#include <string>
#include <vector>

class CArchive;
class CExcelFile;
class CInParams;
class CScanParams;
class CStepOutParams;

// One row: the step of the row's first scanned parameter and of its second (the same id for a
// row of a 1D scanning and for the unscanned row).
struct STableRow {
    TableItemId first = 0;
    TableItemId second = 0;
    bool operator==(const STableRow&) const = default;
};

// What GetCellText makes of the scan-step column: the text the view and the printout show,
// or, for the spreadsheet export, the parameter names with their units and the values apart.
enum ETableCellMode : int {
    TABLE_CELL_VIEW = 0,
    TABLE_CELL_SCAN_NAMES = 1,
    TABLE_CELL_SCAN_VALUES = 2,
};

class CTable {
public:
    // "Noname", no columns, no rows, not modified, never saved.
    CTable();
    // Copies are whole: modified flag and saved name included.
    CTable(const CTable&) = default;
    CTable& operator=(const CTable&) = default;
    virtual ~CTable();

    // The table the add-table dialogs create: the name and the single scan-step column with 8
    // digits after the point.
    static CTable MakeNew(const std::string& name);
    // The scan-step column of a new table.
    static ColumnId ScanStepColumn();

    // Empties the name, the columns and the rows; keeps the modified flag and the saved name.
    void Clear();

    // Appends the record; the saved name becomes the name. Always true; a failing stream
    // throws CArchiveException.
    virtual bool Write(CArchive& file);
    // Reads the next record into the table. False, with the table cleared, for a malformed
    // record: no "TableBegin", a count or entry line off its pattern, an entry index outside
    // 0..count-1 or given twice, a missing entry, a "Rows2" count other than the "Rows" count,
    // a count the bytes left cannot hold, no "TableEnd", or the end of the file. On success the
    // saved name becomes the name and the modified flag is cleared.
    virtual bool Read(CArchive& file);

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    // The name under which the record was last read or written; empty: never saved.
    const std::string& GetSavedName() const { return m_savedName; }
    void SetSavedName(const std::string& name) { m_savedName = name; }
    bool IsModified() const { return m_modified != 0; }
    void SetModified(bool modified) { m_modified = modified ? 1 : 0; }

    std::vector<ColumnId>& Columns() { return m_columns; }
    const std::vector<ColumnId>& Columns() const { return m_columns; }
    std::vector<STableRow>& Rows() { return m_rows; }
    const std::vector<STableRow>& Rows() const { return m_rows; }

    // The step record of a row in the plan, or null (a step the plan does not hold). Failing
    // scan-index lookups of real and integer ids are reported by ReportScanParamsError.
    static CStepOutParams* GetRowResult(CScanParams* plan, TableItemId first, TableItemId second);
    // The same in the plan of the open result (open_result.h): a table needs no link to its
    // task. Null without an open result.
    static CStepOutParams* GetRowResult(TableItemId first, TableItemId second);

    // Sets or extends the text of one cell. The scan-step column appends to `text` (callers
    // start from an empty text, so its parts begin with a blank); an output quantity replaces
    // it with the value, or "--" for a step computed with an error, a quantity the task's
    // polarization does not offer, or an order the step did not compute. A row without step
    // record leaves the text as it is. Modes other than 1 and 2 act as 0.
    static void GetCellText(TableItemId first, ColumnId column, CScanParams* plan,
                            const CInParams* in, std::string& text, int mode, TableItemId second);

    // The row checks that colour rows: a step record with far-field results, computed
    // without error, with 0.1 <= energy balance <= 9.99; then 0.9 <= energy balance <= 1.1;
    // absorption >= 0 (the last two are asked for valid rows only).
    static bool IsRowResultValid(CScanParams* plan, TableItemId first, TableItemId second);
    static bool IsEnergyBalanceNearOne(CScanParams* plan, TableItemId first, TableItemId second);
    static bool IsAbsorptionNonNegative(CScanParams* plan, TableItemId first, TableItemId second);
    // The same checks in the plan of the open result.
    static bool IsRowResultValid(TableItemId first, TableItemId second);
    static bool IsEnergyBalanceNearOne(TableItemId first, TableItemId second);
    static bool IsAbsorptionNonNegative(TableItemId first, TableItemId second);

    // Writes the table below the task header: the captions row (its column 0 empty, table
    // column 0 captioned "Scan Step"), then row t in the t-th row after it, the scan-step
    // column split into the parameter names (spreadsheet column 0) and the values (column
    // 1), column j >= 1 in spreadsheet column j + 1. False at the first cell that fails.
    bool WriteSpreadsheetBody(CExcelFile& xls, CScanParams* plan, const CInParams* in) const;
    // The export of the table into a workbook through the export steps every export takes
    // (spreadsheet_export.h), `header` writing the task header. False, and no file, for a
    // table without columns; else true only when the header, every cell, Save and Close
    // succeeded. Shows no message.
    bool ExportToSpreadsheet(CScanParams* plan, const CInParams* in, const std::string& fileName,
                             const SpreadsheetWriter& header) const;
    // The export with the open result's task header; without an open result nothing is
    // written and the export fails.
    bool ExportToSpreadsheet(CScanParams* plan, const CInParams* in,
                             const std::string& fileName) const;

private:
    std::string m_name;
    std::vector<STableRow> m_rows;
    std::vector<ColumnId> m_columns;
    uint8_t m_modified = 0;
    std::string m_savedName;
};
