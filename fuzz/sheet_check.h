// What every sheet a workbook reader accepted must be: cells inside the grid, found where they
// are kept, as many as it counts, each with a text.
#pragma once

#include "fuzz/storage_bytes.h"
#include "reports/excel_sheet.h"

#include <string>

namespace fuzz {

// Checks a sheet that a reader read, or, when it refused the file, that it gave a reason and
// kept nothing.
inline void CheckReadSheet(bool read, const CExcelSheet& sheet, const std::string& error) {
    if (!read) {
        Check(!error.empty() && sheet.GetCellCount() == 0);
        return;
    }
    size_t cells = 0;
    for (const auto& [row, columns] : sheet.GetRows())
        for (const auto& [column, cell] : columns) {
            Check(CExcelSheet::IsValidCell(row, column));
            Check(sheet.Find(row, column) == &cell);
            cell.ToText();
            ++cells;
        }
    Check(cells == sheet.GetCellCount());
}

} // namespace fuzz
