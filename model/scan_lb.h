// ScanLB_: the 16 border/layer kinds of the scanning plan (scan_params.h).
//
// Kinds 0..7 vary a parameter of a group of layers (vertical shift, refractive index,
// permittivity, profile offset, permeability), kinds 8..15 one of a border (depth, ridge,
// land, facet angles, sine-trapezoid frequencies, scaling coefficient). Their ranges are kept
// per item: each kind has a list of items in order of creation, one per border or layer group
// scanned, each with its own 100 range slots, unit, N, L and scanning number (0 for
// one-dimensional, n for two-dimensional scanning n). An item is found by (number, scanning)
// unless a function says it takes the first item with that number. The items refer to layers
// and borders of the input only by number.
//
// The range functions are those of the real family (scan_real.h) with the item key after the
// kind. Every function checks the kind (0..15, error 2); an absent item is error 17, except for
// ScanLB_ClearItem and the next-item functions, which report no code.
#pragma once

#include "model/scan_params.h"

class CStepOutParams;

// The item (number, scanning) when it exists: its number, nothing changed. Otherwise a new
// item is appended (interval start = end = its number, step 0, N 100, L the plan's default,
// no ranges, the kind's default unit) and its number returned; the first item of an empty
// list is numbered 1 whatever number was asked for. 0 on failure (error 2; 1 for a scanning
// outside 0..49; 9 when the kind holds kScanMaxItems items).
int ScanLB_AddItem(CScanParams* plan, int kind, int scanning, int number);
bool ScanLB_RemoveItem(CScanParams* plan, int kind, int number, int scanning);
bool ScanLB_RemoveAllItems(CScanParams* plan, int kind);
// Empties the item's ranges and resets its unit; silent for an absent item or a bad kind.
bool ScanLB_ClearItem(CScanParams* plan, int kind, int number, int scanning);
// The first item; -1 and 0 (error 17, false) for an empty list.
bool ScanLB_GetFirstItem(CScanParams* plan, int kind, int* number, int* scanning);
// The item after (number, *scanning): true with its number and scanning; false with
// *nextNumber -1 after the last item; false, nothing written, for an absent item.
bool ScanLB_GetNextItem(CScanParams* plan, int kind, int number, int* nextNumber, int* scanning);
// As ScanLB_GetNextItem, number -1 standing for the first item; *found tells the outcome and
// the result is always true.
bool ScanLB_GetNextItemEx(CScanParams* plan, int kind, int number, int* next, int* scanning,
                          bool* found);
// The item (number, *scanning), or the first item for number -1: its number and scanning.
// Items whose stored scanning lies outside 0..100 get it back from their ranges first. An
// empty list gives -1 and -1 (true for number -1).
bool ScanLB_LocateItem(CScanParams* plan, int kind, int number, int* outNumber, int* scanning);
// The number of the n-th item (from 1, in list order) of a scanning; error 17 when fewer.
bool ScanLB_GetNthItem(CScanParams* plan, int kind, int scanning, int n, int* number);
// The highest number among the items of a scanning; 0 when none.
bool ScanLB_GetMaxItemNumber(CScanParams* plan, int kind, int scanning, int* max);
bool ScanLB_HasScanning(CScanParams* plan, int kind, int scanning);
// The scanning the item's first used slot implies: its column - 50 for a column of 50 or
// above, else 0 (0 without ranges).
int ScanLB_ScanningFromRanges(const ScanLBItem* item);
bool ScanLB_GetItemHeader(CScanParams* plan, int kind, int number, int scanning, int* start,
                          int* end, int* step, int* N, int* L, bool* nOwn, bool* lOwn);
// Error 6 for a negative start.
bool ScanLB_SetItemStart(CScanParams* plan, int kind, int number, int scanning, int start);
bool ScanLB_SetItemEnd(CScanParams* plan, int kind, int number, int scanning, int end);
bool ScanLB_SetItemStep(CScanParams* plan, int kind, int number, int scanning, int step);
bool ScanLB_SetItemN(CScanParams* plan, int kind, int number, int scanning, int N);
bool ScanLB_SetItemL(CScanParams* plan, int kind, int number, int scanning, int L);
bool ScanLB_SetItemNOwn(CScanParams* plan, int kind, int number, int scanning, bool own);
bool ScanLB_GetItemNOwn(CScanParams* plan, int kind, int number, int scanning, bool* own);
bool ScanLB_SetItemLOwn(CScanParams* plan, int kind, int number, int scanning, bool own);
bool ScanLB_GetItemLOwn(CScanParams* plan, int kind, int number, int scanning, bool* own);
// The leading decimal integer of the text, whatever follows, through the numeric setter.
bool ScanLB_SetItemStartText(CScanParams* plan, int kind, int number, int scanning,
                             const char* text);
bool ScanLB_SetItemEndText(CScanParams* plan, int kind, int number, int scanning, const char* text);
bool ScanLB_SetItemStepText(CScanParams* plan, int kind, int number, int scanning,
                            const char* text);
bool ScanLB_SetItemNText(CScanParams* plan, int kind, int number, int scanning, const char* text);
bool ScanLB_SetItemLText(CScanParams* plan, int kind, int number, int scanning, const char* text);
bool ScanLB_GetItemStartText(CScanParams* plan, int kind, int number, int scanning, char* buffer,
                             int size);
bool ScanLB_GetItemEndText(CScanParams* plan, int kind, int number, int scanning, char* buffer,
                           int size);
bool ScanLB_GetItemStepText(CScanParams* plan, int kind, int number, int scanning, char* buffer,
                            int size);
bool ScanLB_GetItemNText(CScanParams* plan, int kind, int number, int scanning, char* buffer,
                         int size);
bool ScanLB_GetItemLText(CScanParams* plan, int kind, int number, int scanning, char* buffer,
                         int size);
// Moves the item (number, scanning) to newScanning and, for newScanning > 0, its range to
// column 50 + newScanning (newScanning 0 brings a range of a 2D column back to 22 + kind).
// Range -1 changes nothing. Errors 11 for a range that is not a used slot, 1 for newScanning
// outside 0..49, 18 when another item already is (number, newScanning).
bool ScanLB_SetScanning(CScanParams* plan, int kind, int number, int scanning, int range,
                        int newScanning);
// Gives the item (number, scanning) the number newNumber and changes nothing else: it keeps
// its place in the list, its scanning, layer interval, unit, N, L, own flags and every range
// with its values and display number. Error 17 for an absent item, 18 when another item of the
// kind already is (newNumber, scanning); the same number is a success that changes nothing.
bool ScanLB_SetItemNumber(CScanParams* plan, int kind, int number, int scanning, int newNumber);

// As ScanReal_AddRange on the item, with column 50 + scanning or 22 + kind and the given
// display number.
bool ScanLB_AddRange(CScanParams* plan, int kind, int number, int scanning, int rangeNumber);
// A fully given range for the first item with that number. Before anything else the item's L
// becomes L and its scanning squareScanIndex - 50 (for a column above 50, else 0); then as
// ScanReal_InsertRange, refused also with error 10 when the range overlaps another of the
// item's ranges in the same column.
bool ScanLB_InsertRange(CScanParams* plan, int kind, int number, double start, double end,
                        double step, int N, int L, bool nOwn, bool lOwn, int squareScanIndex,
                        int rangeNumber);
bool ScanLB_RemoveRange(CScanParams* plan, int kind, int number, int scanning, int range);
// The item is the first with that number for squareScanIndex -1, else (number, scanning) with
// scanning = squareScanIndex - 50 for a column above 50 and 0 otherwise.
bool ScanLB_GetRange(CScanParams* plan, int kind, int number, int range, double* start, double* end,
                     double* step, int* N, int* L, bool* nOwn, bool* lOwn, int squareScanIndex,
                     int* rangeNumber, bool* used);
bool ScanLB_GetRangeInUnit(CScanParams* plan, int kind, int number, int range, int unit,
                           double* start, double* end, double* step, int* N, int* L, bool* nOwn,
                           bool* lOwn, int scanning, int* rangeNumber);
// 0 with error 17 for an absent item.
bool ScanLB_GetRangeCount(CScanParams* plan, int kind, int number, int scanning, int* count);
bool ScanLB_CountScanningRanges(CScanParams* plan, int kind, int number, int scanning, int* count);
// The first unused slot; 0 when all are used (the add then fails with error 9).
bool ScanLB_GetFreeRangeSlot(CScanParams* plan, int kind, int number, int scanning, int* slot);
// For the first item with that number: range -1 gives the item's scanning, else the range's
// column (error 11 for a range not below the count).
bool ScanLB_GetRangeScanIndex(CScanParams* plan, int kind, int number, int scanning, int range,
                              int* value);
// The values start + k s (s the step's magnitude towards end) strictly before end + 1e-5 s;
// 1 for a zero step. The stored step is kept. Errors 11, 8 (beyond kScanMaxSteps), 4.
bool ScanLB_GetRangeStepCount(CScanParams* plan, int kind, int number, int scanning, int range,
                              int* steps, int* squareScanIndex);
bool ScanLB_SetUnit(CScanParams* plan, int kind, int number, int scanning, int unit);
bool ScanLB_GetUnit(CScanParams* plan, int kind, int number, int scanning, int* unit);
bool ScanLB_GetUnitName(CScanParams* plan, int kind, int number, int scanning, char* buffer,
                        int size);
// For the first item with that number.
bool ScanLB_SetRangeL(CScanParams* plan, int kind, int number, int range, int L);
bool ScanLB_SetRangeNumber(CScanParams* plan, int kind, int scanning, int number, int range,
                           int value);
bool ScanLB_SetRangeStartText(CScanParams* plan, int kind, int number, int scanning, int range,
                              const char* text);
bool ScanLB_SetRangeEndText(CScanParams* plan, int kind, int number, int scanning, int range,
                            const char* text);
bool ScanLB_SetRangeStepText(CScanParams* plan, int kind, int number, int scanning, int range,
                             const char* text);
bool ScanLB_SetRangeNText(CScanParams* plan, int kind, int number, int scanning, int range,
                          const char* text);
bool ScanLB_SetRangeLText(CScanParams* plan, int kind, int number, int scanning, int range,
                          const char* text);
bool ScanLB_GetRangeStartText(CScanParams* plan, int kind, int number, int scanning, int range,
                              char* buffer, int size, bool shortForm);
bool ScanLB_GetRangeEndText(CScanParams* plan, int kind, int number, int scanning, int range,
                            char* buffer, int size, bool shortForm);
bool ScanLB_GetRangeStepText(CScanParams* plan, int kind, int number, int scanning, int range,
                             char* buffer, int size, bool shortForm);
bool ScanLB_GetRangeNText(CScanParams* plan, int kind, int number, int scanning, int range,
                          char* buffer, int size);
bool ScanLB_GetRangeLText(CScanParams* plan, int kind, int number, int scanning, int range,
                          char* buffer, int size);
bool ScanLB_CheckRangeScanIndexText(CScanParams* plan, int kind, int number, int scanning,
                                    int range, const char* text);
bool ScanLB_GetRangeScanIndexText(CScanParams* plan, int kind, int number, int scanning, int range,
                                  char* buffer, int size);
bool ScanLB_SetRangeNOwn(CScanParams* plan, int kind, int number, int scanning, int range,
                         bool own);
bool ScanLB_GetRangeNOwn(CScanParams* plan, int kind, int number, int scanning, int range,
                         bool* own);
bool ScanLB_SetRangeLOwn(CScanParams* plan, int kind, int number, int scanning, int range,
                         bool own);
bool ScanLB_GetRangeLOwn(CScanParams* plan, int kind, int number, int scanning, int range,
                         bool* own);
bool ScanLB_GetKindName(CScanParams* plan, int kind, char* buffer, int size);
bool ScanLB_GetKindShortName(CScanParams* plan, int kind, char* buffer, int size);
bool ScanLB_CheckValue(CScanParams* plan, int kind, double value);
// The record of a step of a one-dimensional range of the item (number, scanning), scanning
// being squareScanIndex - 50 for a column above 50, else 0. The records of a one-dimensional
// column 22 + kind hold the items of scanning 0 one after the other in list order, so the
// index is step + the steps of the item's earlier ranges in the column + the steps of the
// earlier items' ranges there. Writes item[0], range[0], step[0] and the first 2D-scanning
// field (the item's scanning). Errors 17, 11, 21.
CStepOutParams* ScanLB_FindStepOut(CScanParams* plan, int kind, int number, int range, int step,
                                   int squareScanIndex);
// As ScanReal_FindStepOut2D for the item (number, scanning); this parameter's steps count over
// the ranges of every item of the kind in the scanning, item after item in list order. Both
// quantities of the scan context receive item, range and step, both 2D-scanning fields the
// scanning number.
CStepOutParams* ScanLB_FindStepOut2D(CScanParams* plan, int kind, int number, int range, int step,
                                     int otherRange, int otherStep, int otherTotal, int otherOffset,
                                     int scanning, int otherItem);
