/*
 * Keeps the numbers of the refractive-index table and converts them to and from cell texts.
 * RITextTableOf turns a committed version into texts through FormatRIRowNumber and FormatRICell,
 * and ParseRICell reads a cell back as a number. AddRow grows the three columns together, because
 * GetValueRange and RITextTableOf rely on their equal length.
 */
#include "indexelle/ri_table.h"

#include "common/number_text.h"

#include <algorithm>

bool IsRIWavelengthInRange(double wavelength) {
    return wavelength >= kRIMinWavelength && wavelength <= kRIMaxWavelength;
}

bool IsRIConstantInRange(double value) {
    return value >= 0.0 && value <= kRIMaxConstant;
}

void SRITableVersion::Clear() {
    wavelength.clear();
    n.clear();
    k.clear();
}

void SRITableVersion::AddRow(double w, double nn, double kk) {
    wavelength.push_back(w);
    n.push_back(nn);
    k.push_back(kk);
}

SRIRange SRITableVersion::GetValueRange() const {
    SRIRange range;
    // On an empty column minmax_element gives the end iterator, which must not be dereferenced, so
    // a version without rows leaves here with the zero range.
    if (IsEmpty())
        return range;
    const auto [wMin, wMax] = std::minmax_element(wavelength.begin(), wavelength.end());
    const auto [nMin, nMax] = std::minmax_element(n.begin(), n.end());
    const auto [kMin, kMax] = std::minmax_element(k.begin(), k.end());
    range.x0 = *wMin;
    range.x1 = *wMax;
    range.y0 = std::min(*nMin, *kMin);
    range.y1 = std::max(*nMax, *kMax);
    return range;
}

std::string FormatRICell(double value) {
    return FormatGeneralC(value, 15);
}

double RICellValue(double value) {
    // For example 632.8000000000001 is written as 632.8 and comes back as 632.8.
    return ParseRICell(FormatRICell(value));
}

std::string FormatRIEditedCell(double value) {
    return FormatGeneralC(value, 12);
}

std::string FormatRIRowNumber(int row) {
    return FormatC("%i", row + 1);
}

double ParseRICell(const std::string& text) {
    return ParseNumberC(text.c_str(), nullptr);
}

CTextTable MakeRITextTable() {
    return CTextTable(0, kRIColumnCount);
}

CTextTable RITextTableOf(const SRITableVersion& version) {
    CTextTable table(version.GetRowCount(), kRIColumnCount);
    for (int row = 0; row < version.GetRowCount(); ++row) {
        const size_t i = static_cast<size_t>(row);
        table.SetCell(row, kRIColumnNumber, FormatRIRowNumber(row));
        table.SetCell(row, kRIColumnWavelength, FormatRICell(version.wavelength[i]));
        table.SetCell(row, kRIColumnRe, FormatRICell(version.n[i]));
        table.SetCell(row, kRIColumnIm, FormatRICell(version.k[i]));
    }
    return table;
}

void RenumberRITable(CTextTable& table, int firstRow) {
    // A negative first row counts as 0; one at or past the end changes nothing.
    for (int row = std::max(firstRow, 0); row < table.GetRowCount(); ++row)
        table.SetCell(row, kRIColumnNumber, FormatRIRowNumber(row));
}
