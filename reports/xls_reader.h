// ReadXlsWorkbook: the cells of the first worksheet of a binary Excel 97-2003 workbook (.xls),
// read through libfreexl.
#pragma once

#include <string>

#include "reports/excel_sheet.h"

// Fills `sheet` (cleared first) and returns true; false with a short reason in `error` for a
// file that libfreexl cannot read (damaged, encrypted, not a workbook). `sheet` is left empty
// on failure.
bool ReadXlsWorkbook(const std::string& path, CExcelSheet& sheet, std::string& error);
