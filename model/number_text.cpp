#include "model/number_text.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <stdlib.h>

namespace {

// One "C" locale object for the whole process, made on first use and never changed; the
// *_l conversions read it without touching the process or thread locale.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

double ParseNumberC(const char* text, const char** end) {
    char* stop = nullptr;
    const double v = strtod_l(text, &stop, CLocale());
    if (end)
        *end = stop;
    return v;
}

int64_t ParseIntegerC(const char* text, const char** end) {
    char* stop = nullptr;
    const long long v = strtoll_l(text, &stop, 10, CLocale());
    if (end)
        *end = stop;
    return static_cast<int64_t>(v);
}

std::string FormatFixedC(double value, int decimals) {
    // A double has at most 309 integer digits; room for them, a sign, the point and decimals.
    std::string out(static_cast<size_t>(320 + (decimals > 0 ? decimals : 0)), '\0');
    const auto r = std::to_chars(out.data(), out.data() + out.size(), value,
                                 std::chars_format::fixed, decimals > 0 ? decimals : 0);
    out.resize(static_cast<size_t>(r.ptr - out.data()));
    return out;
}

std::string FormatGeneralC(double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}
