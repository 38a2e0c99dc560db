// ScanInt_: the ranges of the 7 integer kinds of the scanning plan (scan_params.h).
//
// The same shapes as the real family (scan_real.h) with 32-bit values. Integer kinds have no
// unit: ScanInt_GetUnit gives 0, ScanInt_GetUnitName an empty name, and
// ScanInt_GetRangeInUnit ignores its unit. Every function checks the kind (0..6, error 2).
#pragma once

#include "model/scan_params.h"

class CStepOutParams;

// As ScanReal_AddRange; slot 0 starts at the kind's default (kind 4, the maximal number of
// terms, at the plan's default L); the kind's own column is 15 + kind.
bool ScanInt_AddRange(CScanParams* plan, int kind, int scanning);
// A fully given range, appended in the first unused slot (error 9 when none): error 6 when
// start is below the kind's minimum, 7 when end is above its maximum, 10 when it overlaps
// (more than at an end point) another range of the same column, 8 when it would have more
// than kScanMaxSteps steps, 1 for a column outside 0..99. A positive step is negated when end
// lies below start.
bool ScanInt_InsertRange(CScanParams* plan, int kind, int start, int end, int step, int N, int L,
                         bool nOwn, bool lOwn, int squareScanIndex);
bool ScanInt_RemoveRange(CScanParams* plan, int kind, int range);
bool ScanInt_ClearRanges(CScanParams* plan, int kind);
bool ScanInt_SetRangeScanning(CScanParams* plan, int kind, int range, int scanning);
bool ScanInt_CheckValue(CScanParams* plan, int kind, int value);
bool ScanInt_GetUnit(CScanParams* plan, int kind, int* unit);
bool ScanInt_GetUnitName(CScanParams* plan, int kind, char* buffer, int size);
bool ScanInt_GetKindName(CScanParams* plan, int kind, char* buffer, int size);
bool ScanInt_GetKindShortName(CScanParams* plan, int kind, char* buffer, int size);
bool ScanInt_GetRange(CScanParams* plan, int kind, int range, int* start, int* end, int* step,
                      int* N, int* L, bool* nOwn, bool* lOwn, int* squareScanIndex, int* number);
bool ScanInt_GetRangeInUnit(CScanParams* plan, int kind, int range, int unit, int* start, int* end,
                            int* step, int* N, int* L, bool* nOwn, bool* lOwn, int* squareScanIndex,
                            int* number);
bool ScanInt_GetRangeCount(CScanParams* plan, int kind, int* count);
bool ScanInt_CountScanningRanges(CScanParams* plan, int kind, int scanning, int* count);
bool ScanInt_GetFreeRangeSlot(CScanParams* plan, int kind, int* slot);
// The column of a range below the count; error 11 (the out-value untouched) otherwise.
bool ScanInt_GetRangeScanIndex(CScanParams* plan, int kind, int range, int* squareScanIndex);
// 1 for a zero step or start = end; |end - start| / |step| + 1 when the step points from start
// to end; else 1. Error 11 for a range not below the count, 8 beyond kScanMaxSteps.
bool ScanInt_GetRangeStepCount(CScanParams* plan, int kind, int range, int* steps,
                               int* squareScanIndex);
bool ScanInt_SetRangeNOwn(CScanParams* plan, int kind, int range, bool own);
bool ScanInt_GetRangeNOwn(CScanParams* plan, int kind, int range, bool* own);
bool ScanInt_SetRangeLOwn(CScanParams* plan, int kind, int range, bool own);
bool ScanInt_GetRangeLOwn(CScanParams* plan, int kind, int range, bool* own);
bool ScanInt_SetRangeNumber(CScanParams* plan, int kind, int scanning, int range, int number);
// Start is refused with error 10 when the previous slot's range ends above it; end when the
// next range (below the count) starts below it.
bool ScanInt_SetRangeStart(CScanParams* plan, int kind, int range, int start);
bool ScanInt_SetRangeEnd(CScanParams* plan, int kind, int range, int end);
bool ScanInt_SetRangeN(CScanParams* plan, int kind, int range, int N);
bool ScanInt_SetRangeL(CScanParams* plan, int kind, int range, int L);
// Stores step + 1 (its callers pass 0 to give a range the unit step), without a sign rule.
bool ScanInt_SetRangeStep(CScanParams* plan, int kind, int range, int step);
bool ScanInt_SetRangeStartText(CScanParams* plan, int kind, int range, const char* text);
bool ScanInt_SetRangeEndText(CScanParams* plan, int kind, int range, const char* text);
// The step takes the sign of the direction from start to end.
bool ScanInt_SetRangeStepText(CScanParams* plan, int kind, int range, const char* text);
bool ScanInt_SetRangeNText(CScanParams* plan, int kind, int range, const char* text);
bool ScanInt_SetRangeLText(CScanParams* plan, int kind, int range, const char* text);
bool ScanInt_GetRangeStartText(CScanParams* plan, int kind, int range, char* buffer, int size);
bool ScanInt_GetRangeEndText(CScanParams* plan, int kind, int range, char* buffer, int size);
bool ScanInt_GetRangeStepText(CScanParams* plan, int kind, int range, char* buffer, int size);
bool ScanInt_GetRangeNText(CScanParams* plan, int kind, int range, char* buffer, int size);
bool ScanInt_GetRangeLText(CScanParams* plan, int kind, int range, char* buffer, int size);
bool ScanInt_CheckRangeScanIndexText(CScanParams* plan, int kind, int range, const char* text);
bool ScanInt_GetRangeScanIndexText(CScanParams* plan, int kind, int range, char* buffer, int size);
// As ScanReal_FindStepOut and ScanReal_FindStepOut2D (the integer 2D lookup leaves the
// 2D-scanning fields of the record's status as they are).
CStepOutParams* ScanInt_FindStepOut(CScanParams* plan, int kind, int range, int step);
CStepOutParams* ScanInt_FindStepOut2D(CScanParams* plan, int kind, int range, int step,
                                      int otherRange, int otherStep, int otherTotal,
                                      int otherOffset, int scanning, int otherItem);
