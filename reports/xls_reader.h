// ReadXlsWorkbook: the cells of the first worksheet of a binary Excel 97-2003 workbook (.xls),
// read through libfreexl in a short-lived child process (platform/child_process.h): the
// library is not sound on every crafted file, and its faults must not reach the program.
#pragma once

#include <string>

#include "reports/excel_sheet.h"

// Fills `sheet` (cleared first) and returns true; false with a short reason in `error` for a
// file that libfreexl cannot read (damaged, encrypted, not a workbook), on which it faulted or
// took too long, or that holds more cells than can be read. `sheet` is left empty on failure.
bool ReadXlsWorkbook(const std::string& path, CExcelSheet& sheet, std::string& error);
