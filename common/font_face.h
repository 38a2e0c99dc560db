// The suite's font faces on this system: every face name the windows ask for maps to a font
// family the desktop has, and text meant for the "Symbol" face becomes the Greek letters it
// stands for.
//
// The windows were drawn with the faces of another desktop: "MS Sans Serif" and "Microsoft Sans
// Serif" (the dialog face), "Arial", "Courier New", "Times New Roman", and "Symbol", a face
// whose Latin letters are drawn as Greek ones ("l" is lambda, "q" theta). Here a face is
// taken by its family, so the fontconfig aliases choose an installed font (DejaVu Sans, Serif
// and Sans Mono on a plain system), and "Symbol" text is converted to real Greek letters drawn
// with the sans-serif face. Point sizes stay as given. common/ui/fonts.h makes the toolkit's
// fonts from this; code without the toolkit (the 3D view's glyph lists) uses it directly.
//
//   SFontFace f = MapFontFace("Symbol");          // family SansSerif, symbol true
//   std::string text = SymbolTextToUtf8("1/l");   // "1/λ"
#pragma once

#include <string>

enum class EFontFamily {
    SansSerif, // "MS Sans Serif", "Microsoft Sans Serif", "Arial", "Symbol", and unknown faces
    Serif,     // "Times New Roman"
    Monospace, // "Courier New"
};

struct SFontFace {
    EFontFamily family = EFontFamily::SansSerif;
    // The face draws its Latin letters as Greek ones: convert the text with SymbolTextToUtf8.
    bool symbol = false;
};

// The family of a face name (compared without regard to case; an unknown face is sans-serif,
// as the desktop's dialog face is).
SFontFace MapFontFace(const std::string& faceName);

// The character a byte of "Symbol" text stands for, as a Unicode code point: the Latin letters
// become the Greek letters of the face's layout (a α, b β, c χ, d δ, e ε, f φ, g γ, h η, i ι,
// j ϕ, k κ, l λ, m μ, n ν, o ο, p π, q θ, r ρ, s σ, t τ, u υ, v ϖ, w ω, x ξ, y ψ, z ζ and the
// capitals likewise, J ϑ, V ς); every other byte stands for itself.
char32_t SymbolCharToUnicode(unsigned char c);

// "Symbol" text as UTF-8 with its letters converted.
std::string SymbolTextToUtf8(const std::string& text);

// Text for a face: converted when the face is "Symbol", else unchanged.
std::string TextForFace(const std::string& faceName, const std::string& text);
