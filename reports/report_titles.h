// Report titles and step descriptions: how one computed step of a task ended (its status and
// result texts), and the title rows that open every spreadsheet report block of a step (who
// scanned what, in which range, at which value).
//
// These are operations of the step record; they live here, above the parameter model, because
// they write through the spreadsheet facade. The step is the first argument. The text-report
// titles of the same step belong in this file as well.
#pragma once

#include <string>

class CExcelFile;
class CScanParams;
class CStepOutParams;

// The text of the step's outcome category and value: "No errors", "Unknown error", ..., the
// message of the memory manager, parameter model, input check or solver code for categories 6
// to 9, "Output parameters creation failed", "Output parameters aren't filled"; empty for any
// other category.
std::string GetStatusText(const CStepOutParams& step);

// A failed step: "Calculation failed\r\n" and the status text. A computed step: the warnings,
// in this order, "Absorption = %.20lf\r\n" when the absorption is not >= 0, "Energy balance =
// %.20lf\r\n" when the energy balance lies outside [0.9, 1.1] (NaN included), "RI was
// extrapolated in layer #%d\r\n" when an index was extrapolated; empty when none applies or
// the step holds no far-field results. Numbers are written with '.' in every locale.
std::string GetResultText(const CStepOutParams& step);

// The spreadsheet title rows of a step, in column 0 below the sheet's last row:
//   without scanning plan  the title, then one blank row counted;
//   a scanning step        brief clear: the step title, then per scanned parameter its long
//                          name; brief set: "Scanning parameter: <name>"; then the layer
//                          interval or border number (when the kind has one), the range and
//                          the step value, each in its own row; the second parameter of a
//                          two-dimensional step after one empty row; then one blank row
//                          counted.
// `column` is the step's plan column (SquareScanIndex: 50 + n for two-dimensional scanning n),
// which selects the scanning of a layer or border item. False at the first cell write that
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
