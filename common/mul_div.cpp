/*
 * Takes the quotient of the magnitudes and restores the sign at the end, so one rounding step
 * serves both signs.
 */
#include "common/mul_div.h"

#include <limits>

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(number) * numerator;
    // Round the magnitude: |p| / |d| + 1/2, then give it the quotient's sign.
    const bool negative = (product < 0) != (denominator < 0);
    const uint64_t p = product < 0 ? 0 - static_cast<uint64_t>(product) : product;
    const uint64_t d = denominator < 0
                           ? 0 - static_cast<uint64_t>(static_cast<int64_t>(denominator))
                           : static_cast<uint64_t>(denominator);
    // MulDiv(-5, 1, 2) has p = 5 and d = 2, so q = (5 + 1) / 2 = 3 and the result is -3. p is at
    // most 2^62, so the sum cannot overflow.
    const uint64_t q = (p + d / 2) / d;
    const int64_t result = negative ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
    if (result > std::numeric_limits<int32_t>::max() ||
        result < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(result);
}
