/*
 * Turns input text into a 32-bit integer or a finite double, and compares words without regard to
 * case. Both parsers cut the surrounding blanks, check the characters that remain, and then
 * require the number parser to consume them all. On failure they return false and leave the
 * caller's value untouched.
 */
#include "vestrel/xml_input_text.h"

#include "common/number_text.h"

#include <cmath>
#include <cstdint>
#include <strings.h>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text between its leading and trailing blanks; false when nothing is left.
bool Trimmed(const std::string& text, std::string* out) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b]))
        ++b;
    while (e > b && IsSpace(text[e - 1]))
        --e;
    if (b == e)
        return false;
    out->assign(text, b, e - b);
    return true;
}

} // namespace

bool ParseXmlInteger(const std::string& text, int* value) {
    std::string t;
    if (!Trimmed(text, &t))
        return false;
    // A sign may lead but needs a digit after it: "-" alone is refused.
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size())
        return false;
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9')
            return false;
    // Parsing in 64 bits lets 2147483648 be seen as one past INT32_MAX and refused instead of
    // wrapping.
    const char* end = nullptr;
    const int64_t v = ParseIntegerC(t.c_str(), &end);
    if (end != t.c_str() + t.size() || v < INT32_MIN || v > INT32_MAX)
        return false;
    *value = static_cast<int>(v);
    return true;
}

bool ParseXmlReal(const std::string& text, double* value) {
    std::string t;
    if (!Trimmed(text, &t))
        return false;
    // Decimal notation only: no hexadecimal forms, no "inf" or "nan".
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
            return false;
    const char* end = nullptr;
    const double v = ParseNumberC(t.c_str(), &end);
    // "1-2" passes the character check, but parsing stops at the second sign, so the end test
    // refuses it.
    if (end != t.c_str() + t.size() || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool EqualsNoCase(const std::string& a, const char* b) {
    return b != nullptr && strcasecmp(a.c_str(), b) == 0;
}
