// The section of one border in the input-parameter text report: the profile function, its
// defining values and, for a section-dependent border, the profile of every plane section with
// a listing of each profile used.
//
// A trapezoid-family border (functions 0 to 4) shows its dependent size recomputed from the
// other ones, for the groove the kernel builds: a lamellar groove has vertical walls, a
// triangular or sawtooth groove has no flats, and a sine trapezoid's dependent size is the one
// named by "depended parameter in sintra". The value is computed on a copy; the border keeps
// its own. When the size cannot be solved it is shown as "Not defined".
#pragma once

#include <cstdio>

class CInParams;

// The section of the border in pool slot `slot` of `in`; `unused` is not read. Always true.
bool WriteBorderReport(const CInParams& in, int slot, FILE* f, const CInParams* unused);

// The same on a block the report may change (a private copy): the solved dependent size is
// stored into its border, so that the height lines describe the profile as shown.
bool WriteBorderReportOnCopy(CInParams& copy, int slot, FILE* f);
