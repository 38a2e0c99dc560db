// Numbers in text, independent of the process locale: the decimal point is always '.'.
//
// Every number this system writes into a file, a report, a packet or the settings, and every
// number it reads back, goes through here, so that a user running under a locale with a
// decimal comma reads and writes the same files as everyone else.
//
// The parsers read exactly what the C library's strtod / strtoll read in the "C" locale:
// leading white space, a sign, then the number; `end` (may be null) receives the first
// character not used (the start of the text when there is no number at all, the value then
// being 0). The formatters write what printf writes in the "C" locale; the fixed, scientific
// and general forms never touch a locale at all.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <locale.h>
#include <string>

#if defined(__GNUC__)
#define LVX_PRINTF_LIKE(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define LVX_PRINTF_LIKE(fmt, args)
#endif

// strtod in the "C" locale.
double ParseNumberC(const char* text, const char** end);
// strtoll in the "C" locale, in `base` (2 to 36, or 0 for the C prefixes "0x" and "0");
// out-of-range integers give INT64_MIN or INT64_MAX, as strtoll does.
int64_t ParseIntegerC(const char* text, const char** end, int base = 10);

// printf "%.<decimals>f"; a negative count of decimals writes none.
std::string FormatFixedC(double value, int decimals);
// printf "%.<decimals>e"; a negative count of decimals is printf's default, 6.
std::string FormatScientificC(double value, int decimals);
// A value as tables and reports show one: FormatScientificC when exponential, else
// FormatFixedC, `digits` being the digits after the point.
std::string FormatReal(double value, bool exponential, int digits);
// printf "%.<precision>g" (significant digits; 0 counts as 1, a negative count as 6).
std::string FormatGeneralC(double value, int precision = 6);
// A number for a text file that must give back what was stored: "%.<precision>g" when that
// text reads back (ParseNumberC) to the same double, otherwise the fewest significant digits
// of 12, 15 and 17 that do. Files of ordinary values keep the bytes of their own form, and no
// value is cut: 17 digits give back every finite double.
std::string FormatGeneralExactC(double value, int precision = 6);
// The same where `readsBack` says whether the number a text parses to gives the stored value
// back (a column kept as 1 - n reads back when 1 - x is n again); when no text does, the
// 17-digit one.
std::string FormatGeneralExactC(double value, int precision,
                                const std::function<bool(double parsed)>& readsBack);

// printf in the "C" locale, for forms that mix numbers with text.
std::string FormatC(const char* format, ...) LVX_PRINTF_LIKE(1, 2);
void AppendC(std::string& to, const char* format, ...) LVX_PRINTF_LIKE(2, 3);
// AppendC with the arguments of a variadic caller (as vprintf takes them).
void VAppendC(std::string& to, const char* format, va_list args) LVX_PRINTF_LIKE(2, 0);

// Runs the calling thread in the "C" locale for the scope's life, for libraries that print
// numbers with printf themselves; other threads keep theirs (the switch is per thread).
class CCLocaleScope {
public:
    CCLocaleScope();
    ~CCLocaleScope();
    CCLocaleScope(const CCLocaleScope&) = delete;
    CCLocaleScope& operator=(const CCLocaleScope&) = delete;

private:
    locale_t m_previous; // the thread's locale before the scope; 0 when none was switched
};
