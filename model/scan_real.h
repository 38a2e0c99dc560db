// ScanReal_: the ranges of the 15 real kinds of the scanning plan (scan_params.h).
//
// A kind has one table of 100 range slots. Adding a range takes the first unused slot;
// removing one marks its slot unused and lowers the count without moving the others (a plan
// written and read back has its ranges compacted into slots 0..count-1). Values are stored in
// the table's unit. N and L of a range are its own when the own flag is set, else the getters
// report the plan's defaults.
//
// Every function checks the kind (error 2) and returns false (or null) on failure with the
// code kept in the plan; out-pointers may be null where a caller does not want a value.
//
// Text forms: real values are a number, optional blanks and tabs and an optional unit name
// ("633 nm"); a unit name other than the table's first switches the table to it. Integers are
// decimal followed only by blanks and tabs. Getters print "%.*lf" with the kind's decimals plus
// the table's decimals shift, or "%lg" in the short form; steps print as absolute values.
#pragma once

#include "model/scan_params.h"

class CStepOutParams;

// A single-point range in the first unused slot: slot 0 starts at the kind's default value,
// a later slot at the end of the slot before it (whose own flags it copies); step 0; the
// plan's N and L; column 50 + scanning, or the kind's own column; number slot + 1. Error 9
// when all slots are used.
bool ScanReal_AddRange(CScanParams* plan, int kind, int scanning);
// A fully given range in the first unused slot (error 9 when none); a positive step is negated
// when start lies above end. Refused with error 4 for values that are not finite, 8 when it
// would have more than kScanMaxSteps steps, 1 for a column outside 0..99.
bool ScanReal_InsertRange(CScanParams* plan, int kind, double start, double end, double step, int N,
                          int L, bool nOwn, bool lOwn, int squareScanIndex, int number);
// Marks a used slot unused and lowers the count (error 11 for any other slot).
bool ScanReal_RemoveRange(CScanParams* plan, int kind, int range);
// Resets the table (all slots unused, default unit), keeping its spare word.
bool ScanReal_ClearRanges(CScanParams* plan, int kind);
// Moves a range into two-dimensional scanning n (column 50 + n); n = 0 moves a range of a
// two-dimensional scanning back to the kind's own column. A range of another kind's column 0
// (a single-point result) keeps its column. Error 1 for n outside 0..49.
bool ScanReal_SetRangeScanning(CScanParams* plan, int kind, int range, int scanning);
// Checks the kind; every finite value is accepted (error 4 for one that is not).
bool ScanReal_CheckValue(CScanParams* plan, int kind, double value);
// Changes the table's unit, converting the values of every used slot (rounded to six
// significant digits). Error 12 for an unknown unit; false without a new code for a unit of
// another group than the kind's; error 4 when a converted value leaves the doubles.
bool ScanReal_SetUnit(CScanParams* plan, int kind, int unit);
bool ScanReal_GetUnit(CScanParams* plan, int kind, int* unit);
// The table's unit name; "Unknown unit" and false for a code without a name.
bool ScanReal_GetUnitName(CScanParams* plan, int kind, char* buffer, int size);
bool ScanReal_GetKindName(CScanParams* plan, int kind, char* buffer, int size);
bool ScanReal_GetKindShortName(CScanParams* plan, int kind, char* buffer, int size);
bool ScanReal_GetRange(CScanParams* plan, int kind, int range, double* start, double* end,
                       double* step, int* N, int* L, bool* nOwn, bool* lOwn, int* squareScanIndex,
                       int* number);
// As ScanReal_GetRange with start, end and step converted into `unit` (error 12 for an unknown
// unit, 13 for a unit of another group).
bool ScanReal_GetRangeInUnit(CScanParams* plan, int kind, int range, int unit, double* start,
                             double* end, double* step, int* N, int* L, bool* nOwn, bool* lOwn,
                             int* squareScanIndex, int* number);
bool ScanReal_GetRangeCount(CScanParams* plan, int kind, int* count);
// Used slots of the one-dimensional column (scanning 0) or of two-dimensional scanning n.
bool ScanReal_CountScanningRanges(CScanParams* plan, int kind, int scanning, int* count);
// The first unused slot, 100 when all are used.
bool ScanReal_GetFreeRangeSlot(CScanParams* plan, int kind, int* slot);
// The column of a range below the count; -1 and error 11 otherwise.
bool ScanReal_GetRangeScanIndex(CScanParams* plan, int kind, int range, int* squareScanIndex);
// The steps of a range below the count (1 for a zero step; the stored step takes the sign of
// the direction from start to end). Error 11 for another range, 8 for a range with more than
// kScanMaxSteps steps, 4 for values that are not finite.
bool ScanReal_GetRangeStepCount(CScanParams* plan, int kind, int range, int* steps,
                                int* squareScanIndex);
bool ScanReal_SetRangeNOwn(CScanParams* plan, int kind, int range, bool own);
bool ScanReal_GetRangeNOwn(CScanParams* plan, int kind, int range, bool* own);
bool ScanReal_SetRangeLOwn(CScanParams* plan, int kind, int range, bool own);
bool ScanReal_GetRangeLOwn(CScanParams* plan, int kind, int range, bool* own);
// Stores L (the own flag is not changed).
bool ScanReal_SetRangeL(CScanParams* plan, int kind, int range, int L);
// The display number of a slot 0..99; error 9 when the kind has 100 ranges or range is 100.
bool ScanReal_SetRangeNumber(CScanParams* plan, int kind, int scanning, int range, int number);
bool ScanReal_SetRangeStartText(CScanParams* plan, int kind, int range, const char* text);
bool ScanReal_SetRangeEndText(CScanParams* plan, int kind, int range, const char* text);
// The step takes the sign of the direction from start to end.
bool ScanReal_SetRangeStepText(CScanParams* plan, int kind, int range, const char* text);
bool ScanReal_GetRangeStartText(CScanParams* plan, int kind, int range, char* buffer, int size,
                                bool shortForm);
bool ScanReal_GetRangeEndText(CScanParams* plan, int kind, int range, char* buffer, int size,
                              bool shortForm);
bool ScanReal_GetRangeStepText(CScanParams* plan, int kind, int range, char* buffer, int size,
                               bool shortForm);
bool ScanReal_SetRangeNText(CScanParams* plan, int kind, int range, const char* text);
bool ScanReal_SetRangeLText(CScanParams* plan, int kind, int range, const char* text);
bool ScanReal_GetRangeNText(CScanParams* plan, int kind, int range, char* buffer, int size);
bool ScanReal_GetRangeLText(CScanParams* plan, int kind, int range, char* buffer, int size);
// True for an integer 0..99 followed only by blanks and tabs; error 15 for other trailing
// text; false without a code for an integer outside 0..99. Stores nothing.
bool ScanReal_CheckRangeScanIndexText(CScanParams* plan, int kind, int range, const char* text);
bool ScanReal_GetRangeScanIndexText(CScanParams* plan, int kind, int range, char* buffer, int size);
// The record of step `step` of a one-dimensional range: element step + (steps of the kind's
// earlier ranges in the same column) of the range's column. Writes range[0] and step[0] of the
// record's scan context and clears its first 2D-scanning field. Errors 11, 21.
CStepOutParams* ScanReal_FindStepOut(CScanParams* plan, int kind, int range, int step);
// The record of a point of two-dimensional scanning `scanning`: this parameter's step in its
// range, and the other parameter's range, step in that range, total steps in the scanning and
// offset (steps of its ranges before that range). Both steps count over all ranges of their
// parameter in the scanning; with T2 the second parameter's total, the record of the pair
// (s1, s2) lies at s1 * T2 + s2, the second parameter varying fastest. This kind is the first
// parameter when the column's records name it as their first quantity. Errors 1, 11, 21.
CStepOutParams* ScanReal_FindStepOut2D(CScanParams* plan, int kind, int range, int step,
                                       int otherRange, int otherStep, int otherTotal,
                                       int otherOffset, int scanning, int otherItem);
