// What Indexelle's table imports make of the rows they read, without the toolkit (the
// commands, their dialogs and messages are the main window's).
//
// An import reads three columns, wavelength, n and k, from delimited text or from a workbook's
// first sheet, in a wavelength unit the user chooses. Its rows become the committed version of
// a new library file: wavelengths converted to nanometres, n and k as they stand, the second
// column as read (so a new ".ari" file is read as holding 1 - n). Before anything is written:
// - a row whose first cell does not begin with a number is a heading and is left out;
// - every other row must hold one finite number in each of its three cells (blanks around it
//   allowed): a cell with a word, two numbers or nothing refuses the table, since the library
//   file would otherwise end at that line and lose the rest without a word;
// - a table of no data rows, one the reader could not read whole, and one of kRIMaxRows data
//   rows or more (no library file holds it) are refused.
// Values out of range and wavelengths out of order are left to the library file's reader,
// which says so when the new file is opened.
#pragma once

#include "editors/common/text_table.h"
#include "indexelle/ri_table.h"

// The rows an import prepares: delimited text is read into this many and refused beyond, a
// workbook's sheet likewise. Both lie beyond kRIMaxRows, so that a table too large for a
// library file is told apart from one that is cut short.
inline constexpr int kRICsvImportRows = 10001;
inline constexpr int kRIWorkbookImportRows = 2000;
inline constexpr int kRIImportColumns = 3;

// The wavelength units of the unit dialog, in its order; "Nanometers" is preselected.
enum EWavelengthUnit : int {
    kUnitAngstrom = 0,
    kUnitNanometers = 1,
    kUnitMicrometers = 2,
    kUnitMillimeters = 3,
    kUnitMeters = 4,
};
inline constexpr int kWavelengthUnitCount = 5;
inline constexpr const char* kWavelengthUnitNames[kWavelengthUnitCount] = {
    "Angstrom", "Nanometers", "Micrometers", "Millimeters", "Meters"};

// `value` in `unit` (an index of the unit dialog) as nanometres: one tenth of an Angstrom value,
// a thousand times a micrometre value, and so on; an index outside the list counts as
// nanometres. The result is the number nearest the decimal value times its power of ten, to
// fifteen digits, as a library file's cell holds it: 0.6328 micrometres is 632.8 nm, not the
// 632.8000000000001 that the product of the two doubles gives.
double ConvertWavelengthToNm(double value, int unit);

enum class ERIImport {
    Ready,     // the version holds the data rows
    NoRows,    // nothing read, or headings only
    BadCell,   // a data row with a cell that is not one finite number
    TooLarge,  // kRIMaxRows data rows or more, or more than the reader took
    ReadFailed // the file could not be read (a workbook that cannot be opened)
};

// The committed version of the new library file from the first `count` rows of `rows` (three
// columns), `count` as ImportTableFromCsv or ImportTableFromExcel answered it (negative: their
// refusals).
ERIImport MakeImportedRIVersion(const CTextTable& rows, int count, int unit,
                                SRITableVersion& version);
