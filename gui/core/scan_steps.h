// The steps of a parameter of a two-dimensional scanning, as the plan's 2D lookups
// (ScanReal_FindStepOut2D and its kin) want them for "the other parameter".
#pragma once

class CScanParams;

// The steps of the parameter (group: 1 real, 2 integer, 3 layer/border; kind; item of a
// layer/border kind) in 2D scanning n: over all its ranges in the scanning's plan column
// (total), and over those before range `range` (before). A layer/border item (number, n) holds
// the ranges of that scanning only. Group 4 and unknown groups have no steps. With
// reportErrors every failing plan call goes to ReportScanParamsError.
void CountScanningSteps(CScanParams* plan, int group, int kind, int item, int range, int scanning,
                        bool reportErrors, int* total, int* before);
