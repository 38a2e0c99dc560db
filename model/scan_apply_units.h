// The plan units in which the Solver sets the scanned values of a step into the input: lengths in
// nanometres, angles in degrees, SCAN_UNIT_NONE (the kind's own unit) for the frequency and the
// unitless kinds. The task server applies steps with them and Vestrel recomputes what a step
// used with them, so both read one table.
#pragma once

// Real kinds 0..14.
int ScanReal_GetApplyUnit(int kind);
// Layer and border kinds 0..15.
int ScanLB_GetApplyUnit(int kind);
