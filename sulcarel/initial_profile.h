// The profile a Sulcarel document starts with when it has no file (a new document, or one whose
// file was refused), for the working period 1:
//   trapezoid   common      45°, 45°, ridge, land and depth 0.25
//               lamellar    89.9999° twice, land 0.5, depth 0.25, the ridge that closes the
//                           period (0.499999)
//               triangular  25° twice, no ridge or land, the depth of the two walls (0.233154)
//               sawtooth    15° and 75°, no ridge or land, depth sin 15° · cos 15° (0.250000)
//   sine trap.  common      frequencies 2 and 2, ridge, land and depth 0.25
//               sinusoidal  frequencies 1 and 1, no ridge or land, depth 0.25
//   series      C 0 0.0001, S 1 0.07, C 1 −0.0001
//   polygon     (0, 0), (0.375, 0.0625), (0.625, 0.25), (1, 0); a spline through the same nodes
// A value that follows from the others is shown with six decimals ("%lf"), the angles with a
// degree sign. Every record has the document's default randomisation settings
// (DefaultDocumentRandomizeOptions) and proposes 20 harmonics for a conversion to a series.
#pragma once

#include "editors/common/text_table.h"
#include "sulcarel/profile_record.h"

// Sets `table` up for `type` (profile_table.h), fills it with the initial profile of `type`
// and `subtype`, and answers its record; none (and a table without rows or columns) for type 5
// or an unknown type.
CProfileRecord MakeInitialProfile(int type, int subtype, CTextTable& table);
