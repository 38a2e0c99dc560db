// The binary form of the scanning plan, and the walks over the whole plan.
//
// The form travels inside the input mapping of a task (without results), back from the task
// server and in the task-result and project files (with the record of every step). Fields are
// little-endian without padding or tags (i32 4 bytes, f64 8, u8 1):
//
//   f64 period, f64 wavelength, i32 single-step flag, i32 no-scanning flag
//   100 column blocks: i32 record count, then (with results only) one step block per record:
//       the record's CTaskResult (67 bytes)
//       i32 a, a bytes: the output block (COutParams stream form), a = 0 when absent
//       i32 b, b bytes: the transmitted orders (COutParamsForTransmittedOrders), or b = 0
//       i32 n, n bytes: the near field (u8 two sides, u8 filled, upper side, lower side only
//                       with two sides), or n = 0
//       f64 polarization angle, f64 phase difference, f64 azimuth (sign reversed), f64 polar
//   15 real tables: i32 unit, i32 spare, i32 count, f64 factor, i32 decimals shift, then count
//       range records of 43 bytes: f64 start, end, step, i32 N, L, u8 nOwn, lOwn, used,
//       i32 SquareScanIndex, number
//   7 integer tables: i32 spare, i32 count, then count records of 31 bytes (i32 start, end,
//       step, N, L, u8 nOwn, lOwn, used, i32 SquareScanIndex, number)
//   16 item lists: i32 item count, then per item i32 number, interval start, end, step, N, L,
//       u8 nOwn, lOwn, i32 count, unit, spare, f64 factor, i32 decimals shift, scanning, then
//       count range records of 43 bytes
//
// Without results every column count is written as 0. Only used range slots are written, in
// slot order, so a plan read back has its ranges compacted into slots 0..count-1. The defaults
// N and L, the error code and the read-only flag are not part of the form.
#pragma once

#include "model/scan_params.h"

class CStorage;

// Appends the binary form; returns the number of bytes written. `keep` is accepted for the
// callers that pass it (always 1): writing never changes the plan.
int Scan_Write(CScanParams* plan, CStorage* stream, bool withResults, int keep = 1);
// Scan_Reset, then reads the form from the stream's cursor; returns the bytes read. Every count
// is bounded by its table limit (100 ranges, kScanMaxItems items, kScanMaxSteps records) and
// by the bytes present; each payload of a step block is read from exactly the bytes its length
// announces. A payload whose object cannot be built (or does not take exactly those bytes)
// leaves that result absent and reading goes on. A damaged form (a count out of bounds, a
// column or unit that does not exist, a value that is not finite, a stream that ends early)
// leaves the plan reset with error 1 and returns 0. When the records of a column cannot be
// allocated, reading stops there with error 20 (later columns and all tables stay reset).
// A plan that received any result is marked read-only.
int Scan_Read(CScanParams* plan, CStorage* stream);
// Copies the plan without its results into target (through the binary form); a target that
// then holds a single-point result (no-scanning flag) is reset. Returns 1.
bool Scan_CopyPlan(CScanParams* plan, CScanParams* target);
// The number of ranges of all real and integer tables and all items.
int Scan_CountAllRanges(CScanParams* plan);
// Scan_SetDefaultL, then L of every range of every table and item, own-L ranges included.
bool Scan_SetAllRangesL(CScanParams* plan, int L);
