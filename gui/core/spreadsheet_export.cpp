/*
 * Builds a workbook by passing one CExcelFile first to the header writer and then to the body
 * writer. The first failure skips the remaining writing and Save, but not Close.
 */
#include "gui/core/spreadsheet_export.h"

#include "gui/core/open_result.h"
#include "reports/excel_file.h"

bool WriteOpenResultTaskHeader(CExcelFile& xls) {
    IOpenResult* result = GetOpenResult();
    return result != nullptr && result->WriteTaskSheetHeader(&xls);
}

bool RunSpreadsheetExport(const std::string& fileName, const SpreadsheetWriter& header,
                          const SpreadsheetWriter& body, ESpreadsheetExport kind,
                          std::string* writtenFile) {
    CExcelFile xls;
    const int created = xls.CreateNew(fileName);
    // Set before any failure is acted on, so the caller learns the name even when the export
    // fails.
    if (writtenFile != nullptr)
        *writtenFile = xls.GetFileName();
    if (created == 0 && kind == ESpreadsheetExport::Chart3D)
        return false;
    // An empty writer counts as a failure; calling it would throw std::bad_function_call.
    bool ok = header && header(xls);
    ok = ok && body && body(xls);
    ok = ok && xls.Save() != 0;
    // Closing without Save writes nothing: a failed export leaves no file behind.
    const bool closed = xls.Close() != 0;
    return ok && closed;
}
