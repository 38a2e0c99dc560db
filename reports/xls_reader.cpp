#include "reports/xls_reader.h"

#include <freexl.h>

namespace {

// freexl_close must run even after a failed open (the library says so), and exactly once.
class CFreeXlHandle {
public:
    CFreeXlHandle() = default;
    ~CFreeXlHandle() {
        if (m_handle != nullptr) {
            freexl_close(m_handle);
        }
    }
    CFreeXlHandle(const CFreeXlHandle&) = delete;
    CFreeXlHandle& operator=(const CFreeXlHandle&) = delete;

    const void** Out() { return &m_handle; }
    const void* Get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

} // namespace

bool ReadXlsWorkbook(const std::string& path, CExcelSheet& sheet, std::string& error) {
    sheet.Clear();
    CFreeXlHandle handle;
    if (freexl_open(path.c_str(), handle.Out()) != FREEXL_OK || handle.Get() == nullptr) {
        error = "not a readable Excel 97-2003 workbook";
        return false;
    }
    unsigned int sheetCount = 0;
    if (freexl_get_info(handle.Get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK ||
        sheetCount == 0) {
        error = "the workbook has no worksheet";
        return false;
    }
    if (freexl_select_active_worksheet(handle.Get(), 0) != FREEXL_OK) {
        error = "the first worksheet cannot be selected";
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle.Get(), &rows, &columns) != FREEXL_OK) {
        error = "the worksheet has no dimensions";
        return false;
    }
    // A BIFF8 sheet has at most 65536 rows and 256 columns; anything larger is damage.
    if (rows > static_cast<unsigned int>(CExcelSheet::kMaxRows) ||
        columns > static_cast<unsigned short>(CExcelSheet::kMaxColumns)) {
        error = "the worksheet is larger than a sheet can be";
        return false;
    }
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle.Get(), row, column, &value) != FREEXL_OK) {
                sheet.Clear();
                error = "a cell of the worksheet cannot be read";
                return false;
            }
            CExcelCell cell;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell.kind = CExcelCell::Kind::Long;
                cell.integer = value.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                cell.kind = CExcelCell::Kind::Double;
                cell.number = value.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                // Dates and times come as ISO texts ("YYYY-MM-DD", "HH:MM:SS").
                if (value.value.text_value == nullptr) {
                    continue;
                }
                cell.kind = CExcelCell::Kind::Text;
                cell.text = SanitizeUtf8(value.value.text_value);
                break;
            default:
                continue;
            }
            sheet.Set(static_cast<int>(row), static_cast<int>(column), std::move(cell));
        }
    }
    return true;
}
