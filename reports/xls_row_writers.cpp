/*
 * Writes a labelled value, with or without a relative figure after it, as neighbouring cells of
 * one row; the longer form calls the shorter, so both share their first three columns.
 */
#include "reports/xls_row_writers.h"

#include "reports/excel_file.h"

int ExcelWriteValueRow(CExcelFile* xls, int row, int c, const std::string& label, double value,
                       const std::string& unit) {
    xls->SetCellString(row, c, label);
    xls->SetCellDouble(row, c + 1, value);
    xls->SetCellString(row, c + 2, unit);
    return 1;
}

int ExcelWriteValueRelRow(CExcelFile* xls, int row, int c, const std::string& label, double value,
                          const std::string& unit, double relative) {
    ExcelWriteValueRow(xls, row, c, label, value, unit);
    xls->SetCellDouble(row, c + 3, relative);
    xls->SetCellString(row, c + 4, "Rel");
    return 1;
}
