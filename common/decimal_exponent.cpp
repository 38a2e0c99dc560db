#include "common/decimal_exponent.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The exponent of the numbers that have none (0, negative, NaN, infinity).
constexpr int kNoExponent = -10;

bool HasExponent(double x) {
    return std::isfinite(x) && x > 0.0;
}

// Exponent and mantissa of a finite positive x as it reads with the 15 significant digits a
// double holds (DBL_DIG): the C library rounds the decimal text once, the exponent is read from
// it and the mantissa from its digits. So every decade is found from both sides (the double
// nearest 1e-307 lies just below it, 1e-12 just above), where repeated multiplication by 10
// rounds at every step and puts 1e-12 a decade low (exponent -13, mantissa 9.999999999999998).
void Split(double x, int& exponent, double& mantissa) {
    char text[64];
    std::snprintf(text, sizeof text, "%.14e", x);
    char* e = std::strchr(text, 'e');
    exponent = std::atoi(e + 1);
    *e = '\0';
    mantissa = std::strtod(text, nullptr);
}

} // namespace

int DecimalExponent(double x) {
    if (!HasExponent(x))
        return kNoExponent;
    int exponent = 0;
    double mantissa = 1.0;
    Split(x, exponent, mantissa);
    return exponent;
}

double DecimalMantissa(double x) {
    if (!HasExponent(x))
        return 1.0;
    int exponent = 0;
    double mantissa = 1.0;
    Split(x, exponent, mantissa);
    return mantissa;
}
