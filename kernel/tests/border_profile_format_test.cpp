/*
 * Pins down the text layer of border profile files by comparing literal inputs with literal
 * results. It covers the step between file bytes and in-memory text, the scanner that walks that
 * text, the formatting of numbers, and the table that ties a type and subtype pair to a border
 * type. Scanner cases share a cursor within one object, so the order of calls in them matters. The
 * locale test alone changes process-wide state and puts the "C" locale back before it checks
 * anything.
 */
#include "kernel/border_profile_format.h"

#include "common/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(ProfileFileTextMode, CrLfAndABareLfEachEndOneLineAndWritingUsesCrLf) {
    EXPECT_EQ(ProfileTextFromBytes("0 3 - x\r\nPeriod: 1\n15\r\n"), "0 3 - x\nPeriod: 1\n15\n");
    // A CR not followed by LF is text, as a text-mode reader leaves it.
    EXPECT_EQ(ProfileTextFromBytes("a\rb\r\r\n"), "a\rb\r\n");
    EXPECT_EQ(ProfileBytesFromText("0 0\n1 0\n"), "0 0\r\n1 0\r\n");
    // The round trip is exact because the text holds bare LFs and no CR before them; a CR LF
    // already in the text would not be told apart from a line end.
    EXPECT_EQ(ProfileTextFromBytes(ProfileBytesFromText("x\ny\n")), "x\ny\n");
}

// Each conversion against what the C library's scanf gives in the "C" locale for the same text.
TEST(ProfileFileScanner, TheConversionsReadWhatScanfReads) {
    struct IntCase {
        const char* text;
        // The base matters: "010" is 8 with prefix detection and 10 without, and a decimal scan of
        // "0x1A" stops after the 0, at position 1.
        bool decimalOnly; // "%ld" instead of "%i"
        EProfileScan result;
        int32_t value;
        // Offset just past the last character consumed. It is compared for Read alone, so the
        // value and position in Mismatch and End rows are placeholders.
        size_t position;
    };
    // A number outside int32_t, such as 99999999999, must be a Mismatch and not a clamped value.
    // Text with nothing but white space is End, which lets a caller tell a finished file from a
    // bad token.
    const std::vector<IntCase> ints = {
        {"  42 7", false, EProfileScan::Read, 42, 4},
        {"\n-7x", false, EProfileScan::Read, -7, 3},
        {"0x1A", false, EProfileScan::Read, 26, 4},
        {"010", false, EProfileScan::Read, 8, 3},
        {"010", true, EProfileScan::Read, 10, 3},
        {"0x1A", true, EProfileScan::Read, 0, 1},
        {"+3", true, EProfileScan::Read, 3, 2},
        {"abc", false, EProfileScan::Mismatch, 0, 0},
        {"-", false, EProfileScan::Mismatch, 0, 0},
        {"99999999999", false, EProfileScan::Mismatch, 0, 0},
        {"", false, EProfileScan::End, 0, 0},
        {" \r\n\t", true, EProfileScan::End, 0, 4},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        CProfileTextScanner s(c.text);
        int32_t v = 0;
        EXPECT_EQ(c.decimalOnly ? s.ScanLong(v) : s.ScanInt(v), c.result);
        if (c.result == EProfileScan::Read) {
            EXPECT_EQ(v, c.value);
            EXPECT_EQ(s.GetPosition(), c.position);
        }
    }

    struct RealCase {
        const char* text;
        EProfileScan result;
        double value;
        size_t position;
    };
    // Unlike the integers, a real that overflows is still Read: "1e400" consumes all 5 characters
    // and gives HUGE_VAL, so a caller that needs a finite number must check for it.
    const std::vector<RealCase> reals = {
        {" 1.5e-3 ", EProfileScan::Read, 0.0015, 7},
        {"-.5", EProfileScan::Read, -0.5, 3},
        {"0,25", EProfileScan::Read, 0.0, 1}, // a comma ends the number
        {"1e400", EProfileScan::Read, HUGE_VAL, 5},
        {"x1", EProfileScan::Mismatch, 0, 0},
        {"\n", EProfileScan::End, 0, 1},
    };
    for (const RealCase& c : reals) {
        SCOPED_TRACE(c.text);
        CProfileTextScanner s(c.text);
        // No row expects -1, so a scan that reports Read without storing a value fails the
        // comparison.
        double v = -1;
        EXPECT_EQ(s.ScanReal(v), c.result);
        if (c.result == EProfileScan::Read) {
            EXPECT_EQ(v, c.value);
            EXPECT_EQ(s.GetPosition(), c.position);
        }
    }
    // "nan" is a number to scanf: range checks must refuse it themselves.
    CProfileTextScanner nan("nan");
    double v = 0;
    // Kept out of the table because NaN compares unequal to itself and EXPECT_EQ could not match
    // it.
    ASSERT_EQ(nan.ScanReal(v), EProfileScan::Read);
    EXPECT_TRUE(std::isnan(v));

    // "%c" takes white space too.
    CProfileTextScanner chars(" C");
    char c = 0;
    ASSERT_EQ(chars.ScanChar(c), EProfileScan::Read);
    EXPECT_EQ(c, ' ');
    ASSERT_EQ(chars.ScanChar(c), EProfileScan::Read);
    EXPECT_EQ(c, 'C');
    EXPECT_EQ(chars.ScanChar(c), EProfileScan::End);
}

TEST(ProfileFileScanner, LinesAreReadAsFgetsReadsThemAndSkipsStopAtTheEnd) {
    // One scanner serves the whole sequence, and each call starts where the one before it stopped.
    CProfileTextScanner s(" - Polygonal type (was converted)\nPeriod: 1 PSC: 2\n0 0\n");
    // A buffer too short keeps the rest of the line for the next read.
    EXPECT_EQ(s.ReadLine(10), " - Polygon");
    // The newline is part of the returned line. That is why the empty string further down can only
    // mean the end of the text: a blank line would come back as "\n".
    EXPECT_EQ(s.ReadLine(55), "al type (was converted)\n");
    EXPECT_TRUE(s.SkipPast(':'));
    EXPECT_EQ(s.Peek(), ' ');
    // Drops the rest of the current line, " 1 PSC: 2" with its newline, so the next read starts at
    // "0 0".
    EXPECT_TRUE(s.SkipLine());
    EXPECT_EQ(s.ReadLine(100), "0 0\n");
    EXPECT_EQ(s.ReadLine(100), "");
    EXPECT_FALSE(s.SkipLine());
    EXPECT_EQ(s.Peek(), -1);

    CProfileTextScanner noColon("Period 1");
    // The result is true although the text has no colon, and the scanner has run to the end. The
    // result therefore does not tell whether the character was found.
    EXPECT_TRUE(noColon.SkipPast(':'));
    EXPECT_TRUE(noColon.AtEnd());
}

TEST(ProfileFileNumbers, TheFormsArePrintfsAndTheExactFormFallsBackToTwelveDigits) {
    EXPECT_EQ(FormatProfileNumber(0.25, EProfileNumberForm::General), "0.25");
    // General keeps six significant digits, General12 twelve, and Fixed six decimals.
    EXPECT_EQ(FormatProfileNumber(1.23456789, EProfileNumberForm::General), "1.23457");
    EXPECT_EQ(FormatProfileNumber(1.0 / 3, EProfileNumberForm::General12), "0.333333333333");
    EXPECT_EQ(FormatProfileNumber(1000, EProfileNumberForm::Fixed), "1000.000000");
    EXPECT_EQ(FormatProfileInteger(-12), "-12");

    struct Case {
        double value;
        EProfileNumberForm form;
        const char* text;
    };
    // At 1.4e-6 the Fixed form would print 0.000001 and lose the 4, so the exact variant switches
    // to "1.4e-06"; 0.0051234 would likewise be cut to 0.005123.
    const std::vector<Case> cases = {
        // Ordinary values keep the form's bytes.
        {1, EProfileNumberForm::General, "1"},
        {0.25, EProfileNumberForm::General, "0.25"},
        {1000, EProfileNumberForm::Fixed, "1000.000000"},
        {1, EProfileNumberForm::Fixed, "1.000000"},
        // Values the form would cut come back whole.
        {1.23456789, EProfileNumberForm::General, "1.23456789"},
        {1.4e-6, EProfileNumberForm::General, "1.4e-06"},
        {1.4e-6, EProfileNumberForm::Fixed, "1.4e-06"},
        {0.0051234, EProfileNumberForm::Fixed, "0.0051234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = FormatProfileNumberExact(c.value, c.form);
        EXPECT_EQ(text, c.text);
        // Reading the text back must give the same double, bit for bit. The rows can promise this
        // because none has more than nine significant digits.
        EXPECT_EQ(ParseNumberC(text.c_str(), nullptr), c.value);
    }
}

TEST(ProfileFileNumbers, ADecimalCommaLocaleChangesNoText) {
    const char* const candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    const char* chosen = nullptr;
    for (const char* name : candidates)
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    if (!chosen)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::string general = FormatProfileNumber(1234.5, EProfileNumberForm::General);
    const std::string fixed = FormatProfileNumber(0.25, EProfileNumberForm::Fixed);
    CProfileTextScanner s("0.25 1,5");
    double a = 0, b = 0;
    // The declarators are evaluated left to right, so ra takes "0.25" and rb then reads "1,5",
    // stopping at the comma with 1.
    const EProfileScan ra = s.ScanReal(a), rb = s.ScanReal(b);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(general, "1234.5") << chosen;
    EXPECT_EQ(fixed, "0.250000");
    EXPECT_EQ(ra, EProfileScan::Read);
    EXPECT_EQ(a, 0.25);
    EXPECT_EQ(rb, EProfileScan::Read);
    EXPECT_EQ(b, 1.0);
}

TEST(ProfileFileTypes, ThePairsATypeTextAndABorderTypeComeFromOneTable) {
    struct Case {
        int type, subtype;
        int border; // −1: refused
        const char* text;
    };
    // The refused rows sit just past the accepted ones: subtype 4 after (0, 3), subtype 2 after
    // (1, 1), and type 5 after type 4.
    const std::vector<Case> cases = {
        {0, 0, 0, "Common trapezoidal type"},
        {0, 3, 3, "Sawtooth trapezoidal type"},
        {1, 0, 4, "Common sine trapezoidal type"},
        {1, 1, 5, "Sinusoidal sine trapezoidal type"},
        {2, 0, 6, "Trigonometric type"},
        {3, 0, 7, "Polygonal type"},
        {4, 0, 8, "Cubic spline type"},
        {0, 4, -1, nullptr},
        {1, 2, -1, nullptr},
        {2, 1, -1, nullptr},
        {3, 1, -1, nullptr},
        {5, 0, -1, nullptr},
        {-1, -1, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.subtype));
        EXPECT_EQ(BorderTypeOfProfileFile(c.type, c.subtype), c.border);
        EXPECT_EQ(IsProfileFileTypeAccepted(c.type, c.subtype), c.border >= 0);
        // A refused pair has a null text, not an empty one, so a caller must test the pointer
        // before printing it.
        if (c.text)
            EXPECT_STREQ(ProfileFileTypeText(c.type, c.subtype), c.text);
        else
            EXPECT_EQ(ProfileFileTypeText(c.type, c.subtype), nullptr);
    }
}

} // namespace
