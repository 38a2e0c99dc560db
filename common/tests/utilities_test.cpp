// The decimal helpers of logarithmic axes, MulDiv, the font faces and the string table.
#include "common/decimal_exponent.h"
#include "common/font_face.h"
#include "common/mul_div.h"
#include "common/string_resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

struct SDecimalCase {
    double x;
    int exponent;
    double mantissa;
};

TEST(DecimalHelpers, ExponentAndMantissaOfTheAxisValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const SDecimalCase cases[] = {
        {12345, 4, 1.2345},
        {0.004, -3, 4},
        {1, 0, 1},
        {9.5, 0, 9.5},
        {10, 1, 1},
        {0.1, -1, 1},
        {0.999, -1, 9.99},
        {-5, -10, 1},
        {0, -10, 1},
        {-0.0, -10, 1},
        {nan, -10, 1},
        {inf, -10, 1},
        {-inf, -10, 1},
        {1e300, 300, 1},
        {1e-300, -300, 1},
        // Decades that repeated multiplication by 10 would put a decade too low, and the
        // double just below one, which is that decade to a double's 15 digits; a number a
        // little further below belongs to the decade under it.
        {1e-12, -12, 1},
        {1e-14, -14, 1},
        {std::nextafter(1e-12, 0.0), -12, 1},
        {9.9999999999999e-13, -13, 9.9999999999999},
        {4.9406564584124654e-324, -324, 4.94065645841247}, // the smallest subnormal
    };
    for (const SDecimalCase& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(DecimalExponent(c.x), c.exponent);
        EXPECT_NEAR(DecimalMantissa(c.x), c.mantissa, 4e-15 * c.mantissa);
    }
}

TEST(DecimalHelpers, MantissaTimesThePowerGivesTheNumberBackOverTheWholeRange) {
    // From the largest double down to the smallest subnormal the pair describes the number,
    // x = m * 10^e with 1 <= m < 10, and every exact decade of the range is found.
    for (double x = std::numeric_limits<double>::max(); x > 0; x /= 7.3) {
        const int e = DecimalExponent(x);
        const double m = DecimalMantissa(x);
        ASSERT_GE(m, 1.0) << x;
        ASSERT_LT(m, 10.0) << x;
        // Subnormal numbers carry fewer digits; the relation holds to their own precision.
        const double tolerance = x < std::numeric_limits<double>::min() ? 1e-3 : 1e-12;
        ASSERT_NEAR(std::log10(m) + e, std::log10(x), tolerance) << x;
    }
    for (int e = -307; e <= 308; ++e) { // the decades a normal double holds to 15 digits
        const double decade = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        ASSERT_EQ(DecimalExponent(decade), e);
        ASSERT_DOUBLE_EQ(DecimalMantissa(decade), 1.0) << e;
    }
}

struct SMulDivCase {
    int32_t number, numerator, denominator, result;
};

TEST(MulDiv, RoundsToTheNearestAndReportsWhatCannotBeRepresented) {
    const int32_t big = std::numeric_limits<int32_t>::max();
    const SMulDivCase cases[] = {
        {30, 600, 72, 250},      // a 30-point page header at 600 pixels per inch
        {14, 600, 72, 117},      // 116.67: the footer
        {3, 600, 504, 4},        // 3.57: the header rule
        {2, 600, 504, 2},        // 2.38: the footer rule
        {250, 600, 1000, 150},   // a quarter inch
        {5, 1, 2, 3},            // halves away from zero
        {-5, 1, 2, -3},          // ... whatever the signs
        {5, -1, 2, -3},          //
        {-5, -1, -2, -3},        //
        {1, 1, 3, 0},            // a third down
        {2, 1, 3, 1},            // two thirds up
        {big, 3, 4, 1610612735}, // the product needs 64 bits, the quotient not
        {big, 2, 1, -1},         // the quotient does not fit
        {7, 7, 0, -1},           // nothing to divide by
    };
    for (const SMulDivCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.number << " * " << c.numerator << " / " << c.denominator);
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result);
    }
}

TEST(FontFaces, TheWindowsFacesMapToTheDesktopsFamilies) {
    struct SCase {
        const char* face;
        EFontFamily family;
        bool symbol;
    };
    const SCase cases[] = {
        {"MS Sans Serif", EFontFamily::SansSerif, false},
        {"Microsoft Sans Serif", EFontFamily::SansSerif, false},
        {"Arial", EFontFamily::SansSerif, false},
        {"Courier New", EFontFamily::Monospace, false},
        {"courier NEW", EFontFamily::Monospace, false},
        {"Times New Roman", EFontFamily::Serif, false},
        {"Symbol", EFontFamily::SansSerif, true},
        {"Wingdings", EFontFamily::SansSerif, false}, // unknown: the dialog face
        {"", EFontFamily::SansSerif, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.face);
        const SFontFace f = MapFontFace(c.face);
        EXPECT_EQ(f.family, c.family);
        EXPECT_EQ(f.symbol, c.symbol);
    }
}

TEST(FontFaces, SymbolTextBecomesTheGreekLettersItStandsFor) {
    // The texts the windows draw in the Symbol face: the wavelength, the angles, theta.
    EXPECT_EQ(SymbolTextToUtf8("1/l"), "1/λ");
    EXPECT_EQ(SymbolTextToUtf8("(l)"), "(λ)");
    EXPECT_EQ(SymbolTextToUtf8("q"), "θ");
    EXPECT_EQ(SymbolTextToUtf8("zjdy"), "ζϕδψ");
    EXPECT_EQ(SymbolTextToUtf8("abcdefghijklmnopqrstuvwxyz"), "αβχδεφγηιϕκλμνοπθρστυϖωξψζ");
    EXPECT_EQ(SymbolTextToUtf8("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ");
    EXPECT_EQ(SymbolTextToUtf8("2 + 3 = 5, (x)"), "2 + 3 = 5, (ξ)");
    EXPECT_EQ(SymbolTextToUtf8("°"), "°"); // a character of its own stays
    EXPECT_EQ(SymbolCharToUnicode('l'), U'λ');
    EXPECT_EQ(SymbolCharToUnicode('2'), U'2');
    EXPECT_EQ(TextForFace("Symbol", "l"), "λ");
    EXPECT_EQ(TextForFace("MS Sans Serif", "l"), "l");
}

TEST(StringResources, EntriesAreFoundByNumberAndReplaced) {
    ClearStringResources();
    std::string text = "unchanged";
    EXPECT_FALSE(LoadStringResource(1266, text));
    EXPECT_EQ(text, "unchanged");
    SetStringResource(1266, "http://example.invalid/");
    SetStringResource(1266, "https://example.invalid/");
    ASSERT_TRUE(LoadStringResource(1266, text));
    EXPECT_EQ(text, "https://example.invalid/");
    ClearStringResources();
    EXPECT_FALSE(LoadStringResource(1266, text));
}

} // namespace
