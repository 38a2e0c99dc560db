#include "indexelle/ri_table_import.h"

#include "common/number_text.h"
#include "editors/common/table_exchange.h"

#include <cmath>
#include <string>

namespace {

// Powers of ten from Angstrom up to metres: a nanometre is ten Angstrom, a micrometre a
// thousand nanometres.
constexpr double kNmPerUnit[kWavelengthUnitCount] = {0.1, 1.0, 1e3, 1e6, 1e9};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The cell begins with a number, as a formatted scan of a double reads one (leading white
// space skipped): a data row rather than a heading.
bool BeginsWithNumber(const std::string& text) {
    const char* end = nullptr;
    ParseNumberC(text.c_str(), &end);
    return end != text.c_str();
}

// The cell holds one finite number and nothing else but blanks.
bool OneNumber(const std::string& text, double& value) {
    const char* begin = text.c_str();
    const char* end = nullptr;
    value = ParseNumberC(begin, &end);
    if (end == begin || !std::isfinite(value))
        return false;
    const char* const last = begin + text.size(); // a zero byte inside the cell is no blank
    for (; end != last; ++end)
        if (!IsBlank(*end))
            return false;
    return true;
}

} // namespace

double ConvertWavelengthToNm(double value, int unit) {
    if (unit < 0 || unit >= kWavelengthUnitCount || unit == kUnitNanometers)
        return value;
    // One rounding for the product (the power itself is exact), then the fifteen digits of a
    // cell: the value came from a decimal text of at most a few more digits, whose product
    // with the power of ten is what the user means.
    const double nm = unit == kUnitAngstrom ? value / 10.0 : value * kNmPerUnit[unit];
    return std::isfinite(nm) ? RICellValue(nm) : nm;
}

ERIImport MakeImportedRIVersion(const CTextTable& rows, int count, int unit,
                                SRITableVersion& version) {
    version.Clear();
    if (count == kImportTooManyRows || count == kImportTooLarge)
        return ERIImport::TooLarge;
    if (count < 0)
        return ERIImport::ReadFailed;
    if (rows.GetColumnCount() < kRIImportColumns || count > rows.GetRowCount())
        return ERIImport::ReadFailed;
    for (int row = 0; row < count; ++row) {
        if (!BeginsWithNumber(rows.GetCell(row, 0)))
            continue; // a heading
        double cells[kRIImportColumns] = {};
        for (int column = 0; column < kRIImportColumns; ++column)
            if (!OneNumber(rows.GetCell(row, column), cells[column])) {
                version.Clear();
                return ERIImport::BadCell;
            }
        if (version.GetRowCount() + 1 >= kRIMaxRows) {
            version.Clear();
            return ERIImport::TooLarge;
        }
        version.AddRow(ConvertWavelengthToNm(cells[0], unit), cells[1], cells[2]);
    }
    return version.IsEmpty() ? ERIImport::NoRows : ERIImport::Ready;
}
