// RunSpreadsheetExport: the steps every spreadsheet export of tables, reports and graphs takes
// through the workbook facade (reports/excel_file.h).
//
//   1. A new CExcelFile, CreateNew(file). Only the 3D chart export stops when that fails
//      (ending without Close); the others go on, and their first cell write then fails.
//   2. The task header (the open result's WriteTaskSheetHeader): false stops the writing.
//   3. The body below GetMaxRow: cells until the first that fails, or the charts added and
//      saved (the body then answers what SaveCharts or SaveCharts3D answered).
//   4. Save only when the header and the body succeeded.
//   5. Close, and the facade goes with the scope.
// The facade writes synchronously, so nothing waits between the steps, and a workbook that is
// not saved leaves no file (Close without Save writes nothing). No step shows a message: the
// caller is told success or failure only.
#pragma once

#include <functional>
#include <string>

class CExcelFile;

// Writes a part of the workbook; false at the first facade call that answered 0.
using SpreadsheetWriter = std::function<bool(CExcelFile&)>;

enum class ESpreadsheetExport {
    Cells,   // tables, reports and 2D charts
    Chart3D, // the 3D chart export: a workbook that cannot be created ends the export at once
};

// The task header of the open result (open_result.h); false without one.
bool WriteOpenResultTaskHeader(CExcelFile& xls);

// True only when the header, the body, Save and Close all succeeded. `writtenFile`, when
// given, receives the name the facade writes (GetFileName: ".xls" becomes ".xlsx").
bool RunSpreadsheetExport(const std::string& fileName, const SpreadsheetWriter& header,
                          const SpreadsheetWriter& body,
                          ESpreadsheetExport kind = ESpreadsheetExport::Cells,
                          std::string* writtenFile = nullptr);
