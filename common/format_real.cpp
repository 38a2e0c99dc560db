#include "common/format_real.h"

#include <charconv>

std::string FormatReal(double value, bool exponential, int precision) {
    if (precision < 0)
        precision = 6; // what printf does with a negative precision
    // to_chars never consults the locale and prints exactly what printf does in the C
    // locale ("1.23e+03", "0.500", "inf", "-nan").
    char buffer[400];
    const auto result = std::to_chars(
        buffer, buffer + sizeof buffer, value,
        exponential ? std::chars_format::scientific : std::chars_format::fixed, precision);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}
