// WriteXlsxWorkbook: renders sheets and charts kept by the spreadsheet facade into an Office
// Open XML workbook (.xlsx) through libxlsxwriter.
#pragma once

#include <string>
#include <vector>

#include "reports/excel_chart.h"
#include "reports/excel_sheet.h"

// Writes the workbook to `path` (created or replaced). The sheets are written in order; the
// charts are placed on the first sheet. False when the library refuses a cell or cannot write
// the file; a partly written file is then left at `path` for the caller to remove.
bool WriteXlsxWorkbook(const std::string& path, const std::vector<const CExcelSheet*>& sheets,
                       const std::vector<CExcelChart>& charts);
