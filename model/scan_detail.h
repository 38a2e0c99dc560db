// Helpers shared by the scan-function families (scan_real.cpp, scan_int.cpp, scan_lb.cpp,
// scan_binary.cpp). Not part of the plan's public interface.
#pragma once

#include "model/scan_params.h"

#include <cstdint>

class CTaskResult;

namespace scan_detail {

// Keeps the code in the plan and returns false.
bool Fail(CScanParams* plan, int code);

// Kind checks (error 2).
bool RealKindOk(CScanParams* plan, int kind);
bool IntKindOk(CScanParams* plan, int kind);
bool LBKindOk(CScanParams* plan, int kind);
// A slot index 0..99 (error 11).
bool SlotOk(CScanParams* plan, int range);
// A slot index below the table's count (error 11).
bool BelowCountOk(CScanParams* plan, int range, int count);
// A scanning number 0..49 (error 1: its column would lie outside the step-record columns).
bool ScanningOk(CScanParams* plan, int scanning);

// Step counts of one range; each returns 0 or the error code that refuses the range
// (4 for a value that is not finite, 8 for more than kScanMaxSteps steps).
//
// Real rule: the values x = start, start + step, start + 2 step, ... with
// x <= end + 1e-5 step (start <= end) or x >= end + 1e-5 step (start > end); the step's sign
// is first made to follow the direction from start to end, and written back.
int RealStepCount(double start, double end, double* step, int* steps);
// Border/layer rule: the values start + k s (s the step's magnitude in the direction from
// start to end) that lie strictly before end + 1e-5 s in that direction; the step is kept.
int LBStepCount(double start, double end, double step, int* steps);
// Integer rule: 1 for a zero step or start = end; |end - start| / |step| + 1 when the step
// points from start to end, else 1.
int IntStepCount(int32_t start, int32_t end, int32_t step, int* steps);

// Text forms. A real value: a number (as strtod reads it in the "C" locale), optional blanks
// and tabs, optionally a unit name and blanks and tabs; *unit is -1 when no unit follows.
// Returns 0, 14 for a null text, 15 for other trailing text, 4 for a value that is not finite.
int ParseRealText(const char* text, double* value, int* unit);
// A decimal integer followed only by blanks and tabs (0, 14 or 15).
int ParseIntText(const char* text, int32_t* value);
// The leading decimal integer of a text, whatever follows it.
int32_t LeadingInt(const char* text);
// Printing into a caller's buffer: error 14 without a buffer, 16 when the text does not fit.
bool CopyText(CScanParams* plan, char* buffer, int size, const char* text);
// "%.*lf" with the given decimals (printf's rule: a negative count prints 6), "%lg" when
// shortForm.
bool PrintReal(CScanParams* plan, char* buffer, int size, double value, int decimals,
               bool shortForm);
bool PrintInt(CScanParams* plan, char* buffer, int size, int32_t value);
// Rounds to six significant digits, as printing with "%lg" and reading back does.
double RoundG(double value);

// Operations on a table of real ranges, shared by the real kinds and the border/layer items
// (info: the kind's row).
void ResetTable(ScanRealTable& table, const ScanKindInfo& info, bool keepSpare);
// Resets the 15 real and 7 integer tables of the plan.
void ResetPlanTables(CScanParams* plan);
// Adds a single-point range in the first unused slot (error 9 when none); number -1 gives it
// the number slot + 1.
bool TableAddRange(CScanParams* plan, ScanRealTable& table, const ScanKindInfo& info, int column,
                   int number);
// Stores a fully given range in the first unused slot. overlapCheck refuses, with error 10,
// a range that overlaps another range of the same column; lbRule counts its steps with the
// border/layer rule.
bool TableInsertRange(CScanParams* plan, ScanRealTable& table, const ScanRange& range,
                      bool overlapCheck, bool lbRule);
bool TableSetUnit(CScanParams* plan, ScanRealTable& table, const ScanKindInfo& info, int unit);
// which: 0 start, 1 end, 2 step.
bool TableSetValueText(CScanParams* plan, ScanRealTable& table, const ScanKindInfo& info, int range,
                       const char* text, int which);
bool TableGetValueText(CScanParams* plan, const ScanRealTable& table, const ScanKindInfo& info,
                       int range, char* buffer, int size, bool shortForm, int which);
// Values of a slot in another unit (error 12 for an unknown unit, 13 for another group).
bool TableValuesInUnit(CScanParams* plan, const ScanRealTable& table, const ScanKindInfo& info,
                       int range, int unit, double* start, double* end, double* step);
// (FreeSlot, CountScanningSlots and TableRemoveRange, for either table type, are in
// scan_range_table.h.)
// Total steps of the used slots [0, below) that lie in the column; 0 or an error code.
int TableStepsInColumn(const ScanRealTable& table, int column, int below, bool lbRule,
                       int64_t* steps);
// Step records (defined next to the records, in scan_step_outs.cpp).
CTaskResult* StatusOf(CStepOutParams* record);
// The record at an index of a column: error 1 for a column outside 0..99, 21 for an index
// outside its records.
CStepOutParams* RecordAt(CScanParams* plan, int column, int64_t index);
// Whether the column's first record names (group, kind) as its first scanned quantity.
bool IsFirstQuantity(const CScanParams* plan, int column, int group, int kind);
// The record of a point of a two-dimensional scanning: own and other are the two
// parameters' positions (offset of the range plus step) and total step counts.
CStepOutParams* Record2D(CScanParams* plan, int column, bool ownIsFirst, int64_t ownIndex,
                         int64_t ownTotal, int64_t otherIndex, int64_t otherTotal);

} // namespace scan_detail
