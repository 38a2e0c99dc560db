// ReadXlsxWorkbook: the cells of the first worksheet of an Office Open XML workbook (.xlsx),
// read through minizip and libxml2.
//
// Everything in the file is outside data: part sizes are capped before they are inflated,
// the XML parts may not carry a document type (no entity tricks), every cell reference and
// shared-string index is checked against the sheet grid and the string table, and a part
// whose checksum does not match makes the whole read fail.
#pragma once

#include <string>

#include "reports/excel_sheet.h"

// Fills `sheet` (cleared first) and returns true; false with a short reason in `error` for a
// file that is not a readable workbook. `sheet` is left empty on failure.
bool ReadXlsxWorkbook(const std::string& path, CExcelSheet& sheet, std::string& error);
