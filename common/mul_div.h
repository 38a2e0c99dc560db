// MulDiv: number * numerator / denominator with a 64-bit intermediate product, rounded to the
// nearest integer (halves away from zero).
//
// The printing code converts lengths between points, thousandths of an inch and device pixels
// with it (MulDiv(30, pixels per inch, 72) is a 30-point header in pixels); rounding to the
// nearest keeps a conversion and its inverse within one unit of each other. A zero denominator
// or a result outside the 32-bit range gives -1, so a caller can tell a failure from a size.
#pragma once

#include <cstdint>

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);
