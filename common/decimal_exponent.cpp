#include "common/decimal_exponent.h"

#include "common/number_text.h"

#include <cmath>
#include <string>

namespace {

// The exponent of the numbers that have none (0, negative, NaN, infinity).
constexpr int kNoExponent = -10;

bool HasExponent(double x) {
    return std::isfinite(x) && x > 0.0;
}

// Exponent and mantissa of a finite positive x as it reads with the 15 significant digits a
// double holds (DBL_DIG): the decimal text is rounded once, in any locale, the exponent is read
// from it and the mantissa from its digits. So every decade is found from both sides (the double
// nearest 1e-307 lies just below it, 1e-12 just above), where repeated multiplication by 10
// rounds at every step and puts 1e-12 a decade low (exponent -13, mantissa 9.999999999999998).
void Split(double x, int& exponent, double& mantissa) {
    const std::string text = FormatScientificC(x, 14);
    const size_t e = text.find('e');
    exponent = static_cast<int>(ParseIntegerC(text.c_str() + e + 1, nullptr));
    mantissa = ParseNumberC(text.substr(0, e).c_str(), nullptr);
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
