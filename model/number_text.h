// Numbers in text, independent of the process locale: the decimal point is always '.'.
//
// The parsers read exactly what the C library's strtod / strtoll (base 10) read in the "C"
// locale: leading white space, a sign, then the number; `end` receives the first character
// not used (the start of the text when there is no number at all, the value then being 0).
// The formatters write what printf writes in the "C" locale.
#pragma once

#include <cstdint>
#include <string>

double ParseNumberC(const char* text, const char** end);
// Out-of-range integers give INT64_MIN or INT64_MAX, as strtoll does.
int64_t ParseIntegerC(const char* text, const char** end);

// printf "%.<decimals>f" and "%g".
std::string FormatFixedC(double value, int decimals);
std::string FormatGeneralC(double value);
