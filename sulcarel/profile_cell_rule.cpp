#include "sulcarel/profile_cell_rule.h"

namespace {

// The profile types, subtypes and rows the rule tells apart.
constexpr int kTrapezoidal = 0;
constexpr int kSineTrapezoidal = 1;
constexpr int kPolygonal = 3;
constexpr int kCubicSpline = 4;
constexpr int kLamellar = 1;
constexpr int kTriangular = 2;
constexpr int kSawtooth = 3;
constexpr int kSinusoidal = 1;
constexpr int kLeftRow = 0;
constexpr int kRightRow = 1;
constexpr int kRidgeRow = 2;
constexpr int kLandRow = 3;

} // namespace

bool CanEditProfileCell(int type, int subtype, int row, int rowCount) {
    switch (type) {
    case kTrapezoidal:
        if (subtype == kLamellar)
            return row != kLeftRow && row != kRightRow;
        if (subtype == kTriangular || subtype == kSawtooth)
            return row != kRidgeRow && row != kLandRow;
        return true;
    case kSineTrapezoidal:
        // The sinusoid's frequencies, ridge and land are fixed; only its depth is free.
        return subtype != kSinusoidal || row > kLandRow;
    case kPolygonal:
    case kCubicSpline:
        return row != 0 && row != rowCount - 1;
    default:
        return true;
    }
}
