#include "common/number_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>
#include <vector>

namespace {

// One "C" locale object for the whole process, made on first use and never changed; the *_l
// conversions read it without touching the process or thread locale.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// to_chars never consults the locale and writes exactly what printf writes in the "C" locale
// ("1.23e+03", "0.500", "inf", "-nan"). A double has at most 309 integer digits: room for
// them, a sign, the point, an exponent and the digits asked for.
std::string ToChars(double value, std::chars_format form, int digits) {
    constexpr int kRoom = 330;
    char small[kRoom + 64];
    std::vector<char> big;
    char* first = small;
    size_t size = sizeof small;
    if (digits > 64) {
        big.resize(static_cast<size_t>(kRoom + digits));
        first = big.data();
        size = big.size();
    }
    const auto r = std::to_chars(first, first + size, value, form, digits);
    if (r.ec != std::errc())
        return std::string();
    return std::string(first, r.ptr);
}

} // namespace

double ParseNumberC(const char* text, const char** end) {
    char* stop = nullptr;
    const double v = strtod_l(text, &stop, CLocale());
    if (end)
        *end = stop;
    return v;
}

int64_t ParseIntegerC(const char* text, const char** end, int base) {
    char* stop = nullptr;
    const long long v = strtoll_l(text, &stop, base, CLocale());
    if (end)
        *end = stop;
    return static_cast<int64_t>(v);
}

std::string FormatFixedC(double value, int decimals) {
    return ToChars(value, std::chars_format::fixed, decimals > 0 ? decimals : 0);
}

std::string FormatScientificC(double value, int decimals) {
    return ToChars(value, std::chars_format::scientific, decimals >= 0 ? decimals : 6);
}

std::string FormatGeneralC(double value, int precision) {
    return ToChars(value, std::chars_format::general, precision >= 0 ? precision : 6);
}

std::string FormatGeneralExactC(double value, int precision) {
    return FormatGeneralExactC(value, precision,
                               [value](double parsed) { return parsed == value; });
}

std::string FormatGeneralExactC(double value, int precision,
                                const std::function<bool(double parsed)>& readsBack) {
    // 17 significant digits tell every pair of doubles apart; 15 are the most that every
    // decimal text of that many digits keeps through a double and back.
    const int longer[] = {12, 15, 17};
    std::string text = FormatGeneralC(value, precision);
    if (readsBack(ParseNumberC(text.c_str(), nullptr)))
        return text;
    const int first = precision < 0 ? 6 : precision;
    for (int digits : longer) {
        if (digits <= first)
            continue;
        text = FormatGeneralC(value, digits);
        if (readsBack(ParseNumberC(text.c_str(), nullptr)))
            return text;
    }
    return text;
}

void VAppendC(std::string& to, const char* format, va_list args) {
    CCLocaleScope scope;
    va_list probe;
    va_copy(probe, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, format, probe);
    va_end(probe);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof small) {
        to.append(small, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    to.append(big.data(), static_cast<size_t>(n));
}

std::string FormatC(const char* format, ...) {
    std::string out;
    va_list args;
    va_start(args, format);
    VAppendC(out, format, args);
    va_end(args);
    return out;
}

void AppendC(std::string& to, const char* format, ...) {
    va_list args;
    va_start(args, format);
    VAppendC(to, format, args);
    va_end(args);
}

CCLocaleScope::CCLocaleScope() : m_previous(static_cast<locale_t>(nullptr)) {
    const locale_t c = CLocale();
    if (c != static_cast<locale_t>(nullptr))
        m_previous = uselocale(c);
}

CCLocaleScope::~CCLocaleScope() {
    if (m_previous != static_cast<locale_t>(nullptr))
        uselocale(m_previous);
}

std::string FormatReal(double value, bool exponential, int digits) {
    return exponential ? FormatScientificC(value, digits) : FormatFixedC(value, digits);
}
