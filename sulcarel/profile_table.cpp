/*
 * Gives the document table its starting shape for a profile type. SetUpProfileTable takes the
 * column count from ProfileTableColumnCount, resets the table and fills column 0 with its labels.
 */
#include "sulcarel/profile_table.h"

#include "sulcarel/profile_records.h"

#include <string>

int ProfileTableColumnCount(int type) {
    switch (type) {
    case kSulcarelTrapezoidal:
    case kSulcarelSineTrapezoidal:
        return 2;
    case kSulcarelTrigonometric:
        return 4;
    case kSulcarelPolygonal:
    case kSulcarelCubicSpline:
        return 3;
    default:
        return 0;
    }
}

void SetUpProfileTable(int type, CTextTable& table) {
    static const char* const kTrapezoidRows[] = {"Left angle", "Right angle", "Ridge", "Land",
                                                 "Depth"};
    static const char* const kSineRows[] = {"Left freq.", "Right freq.", "Ridge", "Land", "Depth"};
    const int columns = ProfileTableColumnCount(type);
    // Both name arrays have exactly five entries, so a further parameter must change the arrays,
    // the Reset and the loop bound together.
    if (type == kSulcarelTrapezoidal || type == kSulcarelSineTrapezoidal) {
        table.Reset(5, columns);
        const char* const* names = type == kSulcarelTrapezoidal ? kTrapezoidRows : kSineRows;
        for (int row = 0; row < 5; ++row)
            table.SetCell(row, 0, names[row]);
        return;
    }
    // Leaves before the labels are written, since they need a column 0.
    if (columns == 0) {
        table.Reset(0, 0);
        return;
    }
    table.Reset(2, columns);
    table.SetCell(0, 0, "1");
    table.SetCell(1, 0, "2");
}
