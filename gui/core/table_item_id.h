// TableItemId: the 64-bit id of one step of one scanned parameter, one side of a table row.
//
//   bit 0       scan flag: 1 a step of a scanning; 0 the task's unscanned result (the other
//               fields are then ignored); the same bit test as ColumnId_IsScanStep
//   bits 1-2    group - 1: 1 real kinds, 2 integer kinds, 3 layer/border kinds, 4 reserved
//   bits 3-6    kind within its group (real 0..14, integer 0..6, layer/border 0..15)
//   bits 7-19   layer or border number of a layer/border kind; 0 in the other groups
//   bits 20-26  range index of the kind
//   bits 27-31  0
//   bits 32-63  step index within the range, signed
//
// A row of a 1D scanning and the unscanned row hold the same id twice; a row of a 2D scanning
// holds the step of each of its two parameters. Table records store an id as "%x,%x": the
// high word (the step) first, then the low word, lower-case hexadecimal without leading zeros.
#pragma once

#include <cstdint>
#include <string>

using TableItemId = uint64_t;

// Masks every field to its width; group 0 becomes 3 in bits 1-2, so the id of the unscanned
// result, PackTableItemId(false, 0, 0, 0, 0, 0), is 6. The step fills the high word.
TableItemId PackTableItemId(bool scan, int group, int kind, int item, int range, int step);

bool TableItemIdIsScan(TableItemId id);
int TableItemIdA(TableItemId id); // group, 1..4
int TableItemIdB(TableItemId id); // kind
int TableItemIdC(TableItemId id); // item
int TableItemIdD(TableItemId id); // range
int TableItemIdE(TableItemId id); // step (signed)

// "%x,%x" of the high and the low word.
void FormatTableItemId(TableItemId id, std::string& text);
// What "%x,%x" scanning reads: high << 32 | low, each word as ColumnId_FromHexText reads a
// key (0 for a missing word).
TableItemId ParseTableItemId(const std::string& text);
// The written form only: two runs of 1 to 8 hexadecimal digits joined by ','. False, the id
// untouched, for anything else (the table reader refuses such a record).
bool ParseTableItemIdStrict(const std::string& text, TableItemId* id);
