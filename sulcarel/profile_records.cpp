#include "sulcarel/profile_records.h"

#include "common/number_text.h"

#include <string_view>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The harmonic number of a text of decimal digits only; false for any other text and for a
// number above the largest harmonic (so that no run of digits overflows).
bool ParseHarmonic(const std::string& text, int& harmonic) {
    if (text.empty())
        return false;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        if (value > STrigProfile::kMaxHarmonic)
            return false;
    }
    harmonic = static_cast<int>(value);
    return true;
}

// The number a text holds, blanks around it allowed and nothing else.
bool ParseWholeNumber(const std::string& text, double& value) {
    const char* start = text.c_str();
    const char* end = nullptr;
    const double v = ParseNumberC(start, &end);
    if (end == start)
        return false;
    for (; *end != '\0'; ++end)
        if (!IsBlank(*end))
            return false;
    value = v;
    return true;
}

bool HarmonicFits(bool cosine, int harmonic) {
    return harmonic >= (cosine ? 0 : 1) && harmonic <= STrigProfile::kMaxHarmonic;
}

} // namespace

bool STrigProfile::SetCell(int index, int column, const std::string& text) {
    if (index < 0 || index >= TermCount())
        return false;
    STrigTerm& term = terms[static_cast<size_t>(index)];
    switch (column) {
    case 1: {
        if (text != "C" && text != "S")
            return false;
        const bool cosine = text == "C";
        if (!HarmonicFits(cosine, term.harmonic))
            return false;
        term.cosine = cosine;
        break;
    }
    case 2: {
        int harmonic = 0;
        if (!ParseHarmonic(text, harmonic) || !HarmonicFits(term.cosine, harmonic))
            return false;
        term.harmonic = harmonic;
        break;
    }
    case 3: {
        double value = 0.0;
        // "Lies within": NaN and the infinities fail.
        if (!ParseWholeNumber(text, value) ||
            !(-kMaxCoefficient <= value && value <= kMaxCoefficient))
            return false;
        term.coefficient = value;
        break;
    }
    default:
        return false;
    }
    converted = false;
    return true;
}
