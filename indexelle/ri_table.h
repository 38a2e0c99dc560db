// The refractive-index table of an Indexelle document: its columns of texts, its limits, and
// the committed version, the last valid state of the table in numbers.
//
// What the user sees and edits is a CTextTable of four columns, "No.", "Wavel.(nm)", "Re" and
// "Im": the row number and the wavelength in nanometres, n and k of the complex index n + ik,
// all as texts. Edits change only the texts. The committed version is what the graph draws and
// the save writes; it changes when the texts pass the commit step (every row within the
// limits, the wavelengths strictly increasing) and is put back into the texts when they do not.
#pragma once

#include "editors/common/text_table.h"

#include <string>
#include <vector>

// Columns of the table.
inline constexpr int kRIColumnNumber = 0;
inline constexpr int kRIColumnWavelength = 1;
inline constexpr int kRIColumnRe = 2;
inline constexpr int kRIColumnIm = 3;
inline constexpr int kRIColumnCount = 4;
// Their headings, as the list shows them.
inline constexpr const char* kRIColumnHeadings[kRIColumnCount] = {"No.", "Wavel.(nm)", "Re", "Im"};

// Limits of a valid table, all bounds included.
inline constexpr double kRIMinWavelength = 0.01;  // nm
inline constexpr double kRIMaxWavelength = 1e11;  // nm
inline constexpr double kRIMaxConstant = 10000.0; // n and k; both at least 0
// A library file of this many rows is refused: the kernel's table and the files people keep
// stay below it.
inline constexpr int kRIMaxRows = 2000;
// An extinction coefficient below this is no absorption at all: committed as 0, so a value
// left over from rounding does not show as a decade on the logarithmic axis.
inline constexpr double kRIZeroK = 1e-10;

// "Lies within" tests: NaN lies nowhere, so "nan" typed or read is refused; so is "inf".
bool IsRIWavelengthInRange(double wavelength);
bool IsRIConstantInRange(double value);

// The four bounds of a range: wavelength minimum x0, value minimum y0, wavelength maximum x1,
// value maximum y1 (the value axis shows n and k together).
struct SRIRange {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;

    bool operator==(const SRIRange&) const = default;
};

// The committed version: one entry per row in each column, wavelengths strictly increasing.
struct SRITableVersion {
    std::vector<double> wavelength; // nm
    std::vector<double> n;
    std::vector<double> k;

    int GetRowCount() const { return static_cast<int>(wavelength.size()); }
    bool IsEmpty() const { return wavelength.empty(); }
    void Clear();
    void AddRow(double w, double nn, double kk);
    // {smallest wavelength, smallest of all n and k, largest wavelength, largest of all n and
    // k}; all 0 for no rows.
    SRIRange GetValueRange() const;

    bool operator==(const SRITableVersion&) const = default;
};

// A number as the table's cells hold it after reading, inserting or restoring: "%.15lg", the
// digits a double keeps through any text of that many digits.
std::string FormatRICell(double value);
// The number a "%.15lg" cell gives back. Wavelengths are in order when these are: a file
// holds them as the reader's cells do, so two that differ only beyond fifteen digits would
// read back as one.
double RICellValue(double value);
// A number as a cell holds it after an in-place edit: "%.12lg".
std::string FormatRIEditedCell(double value);
// A row number: "%i" of `row` + 1.
std::string FormatRIRowNumber(int row);
// A cell's text as a number: the longest leading number, 0 when there is none (as the C
// library's atof reads it, with a decimal point whatever the locale).
double ParseRICell(const std::string& text);

// The table of no rows and the four columns.
CTextTable MakeRITextTable();
// The texts of a version: row numbers and the three numbers in "%.15lg".
CTextTable RITextTableOf(const SRITableVersion& version);
// Rewrites the numbers of the rows from `firstRow` to the end after an insertion or deletion.
void RenumberRITable(CTextTable& table, int firstRow);
