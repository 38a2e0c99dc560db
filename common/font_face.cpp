/*
 * Picks a font family for a face name and rewrites Symbol text as Greek letters in UTF-8.
 * TextForFace joins the two: the name lookup sets a flag, and only with it set does the text go
 * byte by byte through the letter tables and the encoder.
 */
#include "common/font_face.h"

#include <cctype>

namespace {

std::string Lower(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // The bytes are taken as unsigned because std::tolower is undefined for negative values other
    // than EOF.
    for (unsigned char c : s)
        out += static_cast<char>(std::tolower(c));
    return out;
}

// The Greek letters of "a" .. "z" and "A" .. "Z" in the Symbol face's layout.
constexpr char32_t kLower[26] = {U'α', U'β', U'χ', U'δ', U'ε', U'φ', U'γ', U'η', U'ι',
                                 U'ϕ', U'κ', U'λ', U'μ', U'ν', U'ο', U'π', U'θ', U'ρ',
                                 U'σ', U'τ', U'υ', U'ϖ', U'ω', U'ξ', U'ψ', U'ζ'};
constexpr char32_t kUpper[26] = {U'Α', U'Β', U'Χ', U'Δ', U'Ε', U'Φ', U'Γ', U'Η', U'Ι',
                                 U'ϑ', U'Κ', U'Λ', U'Μ', U'Ν', U'Ο', U'Π', U'Θ', U'Ρ',
                                 U'Σ', U'Τ', U'Υ', U'ς', U'Ω', U'Ξ', U'Ψ', U'Ζ'};

void AppendUtf8(std::string& out, char32_t c) {
    // λ is U+03BB and takes the two-byte branch: 0xC0 | 0x0E, then 0x80 | 0x3B, giving CE BB. The
    // last branch reaches no further than U+FFFF.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

SFontFace MapFontFace(const std::string& faceName) {
    const std::string face = Lower(faceName);
    SFontFace f;
    if (face == "courier new")
        f.family = EFontFamily::Monospace;
    else if (face == "times new roman")
        f.family = EFontFamily::Serif;
    else if (face == "symbol")
        f.symbol = true;
    return f;
}

char32_t SymbolCharToUnicode(unsigned char c) {
    // The tables follow the Latin alphabet: 'q' has index 16, which holds θ.
    if (c >= 'a' && c <= 'z')
        return kLower[c - 'a'];
    if (c >= 'A' && c <= 'Z')
        return kUpper[c - 'A'];
    return c;
}

std::string SymbolTextToUtf8(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the unsigned type, bytes from 0x80 up could be negative and miss the test below.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // Already a character of its own (UTF-8): kept as it is.
            out += text[i];
            continue;
        }
        AppendUtf8(out, SymbolCharToUnicode(c));
    }
    return out;
}

std::string TextForFace(const std::string& faceName, const std::string& text) {
    return MapFontFace(faceName).symbol ? SymbolTextToUtf8(text) : text;
}
