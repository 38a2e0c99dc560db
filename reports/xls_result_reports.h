// Spreadsheet result reports: the far-field and the near-field results of one computed step
// as rows of a workbook. The export commands create the workbook, write the task rows, call a
// step writer for every step with an empty row between steps, save only when every writer
// succeeded, and close.
//
// Every block starts in the row below the sheet's last row; labels stand in column 0, numbers
// in the columns after it as reals or 64-bit integers.
#pragma once

class CExcelFile;
class CNearFieldParams;
class COutParams;
class COutParamsForTransmittedOrders;
class CScanParams;
class CStepOutParams;

// The step's title rows, then for a failed step one row holding the result text with its
// first line break replaced by ": " ("Calculation failed: <status>"), else the far-field
// block of its results (a computed step without results gets its title only). False when the
// title rows or the failure row cannot be written; the result block ignores its cell results.
bool ExportFarFieldXls(const CStepOutParams& step, CScanParams* plan, CExcelFile* xls, int column,
                       bool brief);
// The same with the near-field block.
bool ExportNearFieldXls(const CStepOutParams& step, CScanParams* plan, CExcelFile* xls, int column,
                        bool brief);

// The far-field block: the energies (with "(TE)" or "(TM)" for light of one polarization),
// phase of incidence, condition number, critical-angles parameter, the extrapolation row, for
// light of both polarizations the TE and TM energies; then the table of the reflected orders
// and, when there are any, of the transmitted orders (`transmitted` may be null). Always 1.
int ExportXls(COutParams& out, CExcelFile* xls, const COutParamsForTransmittedOrders* transmitted);
// The near-field block: per side (the lower one after an empty row, when the record has it)
// its heading, the point range, the polarization, a header row and one row per point with the
// coordinates and the real and imaginary parts of the amplitude and of its normal and
// tangential derivatives for each polarization present. The record's has-data flag is the
// caller's to test. Always 1.
int ExportXls(const CNearFieldParams& nearField, CExcelFile* xls);
