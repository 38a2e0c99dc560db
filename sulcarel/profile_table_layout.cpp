/*
 * Supplies the headings, first width and shared widths of the table's columns by profile type.
 * Headings and widths must have the same number of entries for each type.
 */
#include "sulcarel/profile_table_layout.h"

#include "sulcarel/profile_records.h"

std::vector<std::string> ProfileColumnHeadings(int type) {
    switch (type) {
    case kSulcarelTrapezoidal:
    case kSulcarelSineTrapezoidal:
        return {"Parameter", "Value"};
    case kSulcarelTrigonometric:
        return {"No.", "Even.", "Harm.#", "Fourier coef."};
    case kSulcarelPolygonal:
    case kSulcarelCubicSpline:
        return {"No.", "X", "Y"};
    default:
        return {};
    }
}

int ProfileInitialColumnWidth(int type) {
    switch (type) {
    case kSulcarelTrigonometric:
        return 50;
    case kSulcarelPolygonal:
    case kSulcarelCubicSpline:
        return 70;
    default:
        return 100;
    }
}

// Rounding down can leave a few pixels over: for type 2 a width of 99 gives 9, 19, 19 and 49, 96
// in all. Multiplying before dividing loses less: 2 * 99 / 5 is 39.
std::vector<int> ProfileColumnWidths(int type, int width) {
    const int w = width;
    switch (type) {
    case kSulcarelTrapezoidal:
    case kSulcarelSineTrapezoidal:
        return {w / 2, w / 2};
    case kSulcarelTrigonometric:
        return {w / 10, w / 5, w / 5, w / 2};
    case kSulcarelPolygonal:
    case kSulcarelCubicSpline:
        return {w / 5, 2 * w / 5, 2 * w / 5};
    default:
        return {};
    }
}
