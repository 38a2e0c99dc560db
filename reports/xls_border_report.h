// Spreadsheet border report: the block of one border in the spreadsheet input report.
#pragma once

class CExcelFile;
class CInParams;

// The border of pool slot `slot` below the sheet's last row: "BORDER", "Number" and the
// running number (1, 2, ... in the order the report meets the borders), the profile function,
// the aperture type, the profile's values (labels in column 1, values from column 2), for a
// section-dependent border the grid of the profiles each plane section uses and the listing of
// every profile used, then the size-change rule. For a trapezoid-family border the dependent
// value(s) are recomputed from the others (border_dependent.h) and shown; one that cannot be
// solved is shown as "Not defined". The input is not changed: the report works on a copy.
// Cell results are not looked at; always 1. A bad slot raises the border pool's exception,
// and the parameter model's exceptions while values are read or the copy is made pass to the
// caller.
int ExportBorderXls(const CInParams* in, int slot, CExcelFile* xls, int number);

// The same on a block the report may change (a private copy): the solved dependent value is
// stored into its border, so that the height rows describe the profile as shown.
int ExportBorderXlsOnCopy(CInParams* copy, int slot, CExcelFile* xls, int number);
