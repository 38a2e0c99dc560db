// Which rows of each profile type's table may be typed into: the rows a shape fixes are
// closed, every other row is open.
#include "sulcarel/profile_cell_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Profile types and subtypes as the document numbers them.
constexpr int kTrapezoidal = 0, kSineTrapezoidal = 1, kTrigonometric = 2, kPolygonal = 3,
              kCubicSpline = 4;
constexpr int kCommon = 0, kLamellar = 1, kTriangular = 2, kSawtooth = 3, kSinusoidal = 1;

struct SRuleCase {
    const char* shape;
    int type;
    int subtype;
    int rowCount;
    std::string open; // one character a row: 'e' editable, '-' fixed
};

// Trapezoid and sine-trapezoid rows: left, right, ridge, land, depth.
const SRuleCase kCases[] = {
    {"common trapezoid", kTrapezoidal, kCommon, 5, "eeeee"},
    {"lamellar", kTrapezoidal, kLamellar, 5, "--eee"},
    {"triangular", kTrapezoidal, kTriangular, 5, "ee--e"},
    {"sawtooth", kTrapezoidal, kSawtooth, 5, "ee--e"},
    {"sine trapezoid", kSineTrapezoidal, kCommon, 5, "eeeee"},
    {"sinusoidal", kSineTrapezoidal, kSinusoidal, 5, "----e"},
    {"trigonometric", kTrigonometric, 0, 4, "eeee"},
    {"polygon", kPolygonal, 0, 5, "-eee-"},
    {"polygon of its end points", kPolygonal, 0, 2, "--"},
    {"cubic spline", kCubicSpline, 0, 4, "-ee-"},
};

TEST(ProfileCellRule, OpensEveryRowButTheOnesTheShapeFixes) {
    for (const SRuleCase& c : kCases) {
        std::string got;
        for (int row = 0; row < c.rowCount; ++row)
            got += CanEditProfileCell(c.type, c.subtype, row, c.rowCount) ? 'e' : '-';
        EXPECT_EQ(got, c.open) << c.shape;
    }
}

} // namespace
