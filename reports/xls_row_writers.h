// The two row writers of the spreadsheet input and border reports.
#pragma once

#include <string>

class CExcelFile;

// A value row: the label in column c, the value (in the parameter's display unit) as a real
// in c + 1, the unit's name in c + 2. The cell results are not looked at; always 1.
int ExcelWriteValueRow(CExcelFile* xls, int row, int c, const std::string& label, double value,
                       const std::string& unit);
// A relative row: as a value row, then `relative` (the value in nm over the period in nm) as
// a real in c + 3 and the text "Rel" in c + 4. Always 1.
int ExcelWriteValueRelRow(CExcelFile* xls, int row, int c, const std::string& label, double value,
                          const std::string& unit, double relative);
