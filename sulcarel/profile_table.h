// The document table of a Sulcarel profile as its view sets it up before a file is read.
//   types 0 and 1: "Parameter", "Value": five named rows (left, right, ridge, land, depth)
//   type 2:        "No.", letter ("C" or "S"), harmonic number, coefficient
//   types 3 and 4: "No.", X, Y
// Column 0 of types 2, 3 and 4 holds the row number counted from 1.
#pragma once

#include "editors/common/text_table.h"

// The columns of a table of `type`; 0 for none or an unknown type.
int ProfileTableColumnCount(int type);
// `table` as set up for `type`: the five named rows of types 0 and 1 ("Left angle", "Right
// angle", "Ridge", "Land", "Depth"; "Left freq.", "Right freq.", "Ridge", "Land", "Depth"), the
// two numbered rows "1" and "2" of types 2, 3 and 4; no rows and no columns for none.
void SetUpProfileTable(int type, CTextTable& table);
