// Report titles and step descriptions: the title rows that open every spreadsheet report block
// of a step (who scanned what, in which range, at which value). The status and result texts of
// a step are in step_result_text.h.
//
// These are operations of the step record; they live here, above the parameter model, because
// they write through the spreadsheet facade. The step is the first argument. The text-report
// titles of the same step belong in this file as well.
#pragma once

#include <string>

class CExcelFile;
class CScanParams;
class CStepOutParams;

// The spreadsheet title rows of a step, in column 0 below the sheet's last row:
//   without scanning plan  the title, then one blank row counted;
//   a scanning step        brief clear: the step title, then per scanned parameter its long
//                          name; brief set: "Scanning parameter: <name>"; then the layer
//                          interval or border number (when the kind has one), the range and
//                          the step value, each in its own row; the second parameter of a
//                          two-dimensional step after one empty row; then one blank row
//                          counted.
// `column` is the step's plan column (SquareScanIndex: 50 + n for two-dimensional scanning n),
// which selects the scanning of a layer or border item; -1 takes the scanning the step's own
// scan context names, as the text reports do. False at the first cell write that
// fails; nothing more is written then.
bool WriteStepTitle(const CStepOutParams& step, CScanParams* plan, const std::string& title,
                    const std::string& stepTitle, CExcelFile* xls, int column, bool brief);

// WriteStepTitle with the title pair of each report.
bool ExportFarFieldTitleXls(const CStepOutParams& step, CScanParams* plan, CExcelFile* xls,
                            int column, bool brief);
bool ExportInputTitleXls(const CStepOutParams& step, CScanParams* plan, CExcelFile* xls, int column,
                         bool brief);
bool ExportNearFieldTitleXls(const CStepOutParams& step, CScanParams* plan, CExcelFile* xls,
                             int column, bool brief);
// Reflected or transmitted orders report.
bool ExportOrdersTitleXls(const CStepOutParams& step, CScanParams* plan, CExcelFile* xls,
                          bool reflected, int column, bool brief);
