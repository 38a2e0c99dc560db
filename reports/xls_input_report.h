// Spreadsheet input report: every input parameter of a computation as rows of a workbook,
// section by section (accuracy, grating working area, incident light, grating, optical
// mounting, then the layers and borders from the top layer down).
//
// Rows go below the sheet's last row: a section heading in column 0, an item's label in column
// 1 and its value in column 2 (reals with their unit name in column 3, and a length's ratio to
// the period in column 4 followed by "Rel"); integers are 64-bit integer cells, choices texts.
// A choice whose value is none of its listed ones writes its label only, and the next item
// takes over its row.
#pragma once

class CExcelFile;
class CInParams;
class CScanParams;
class CStepOutParams;

// The whole input block. The input is not changed: the report works on a private copy, into
// whose borders the recomputed dependent sizes go (xls_border_report.h). Cell results are not
// looked at; always 1. The parameter model's exceptions (a missing layer: code 6; a copy that
// cannot be made) pass to the caller.
int ExportInParamsXls(const CInParams* in, CExcelFile* xls);
// The same on a block the report may change (a private copy).
int ExportInParamsXlsOnCopy(CInParams* copy, CExcelFile* xls);
// The block of layer `layer` (0 the medium of incidence). Always 1.
int ExportLayersXls(CInParams* in, int layer, CExcelFile* xls);

// The input block of one step of a scanning task: the step's title rows; for a failed step
// "Invalid step" in column 0 of the next row (the result is that write's); with the brief
// flag the title rows alone; otherwise the step's own input (the task input with the step's
// scanned values applied) through ExportInParamsXls. False when the title rows or the
// "Invalid step" row cannot be written. Exceptions while the step's input is built pass to
// the caller.
bool ExportInputXls(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                    CExcelFile* xls, int column, bool brief);
