// Locale-free number text: what printf and strtod give in the "C" locale, whatever locale the
// process runs in.
#include "common/number_text.h"

#include <clocale>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

// Runs the process in a locale with a decimal comma for the fixture's life (the test script
// provides de_DE.UTF-8); `comma` tells whether the switch succeeded.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_saved = old != nullptr ? old : "C";
        comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    void TearDown() override {
        std::setlocale(LC_ALL, m_saved.c_str());
        if (!comma)
            GTEST_SKIP() << "no locale with a decimal comma installed; checked in the C locale";
    }
    bool comma = false;

private:
    std::string m_saved;
};

TEST_F(CommaLocale, PrintfFormsInEveryLocale) {
    struct Case {
        double value;
        bool exponential;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {0.5, false, 3, "0.500"},  {1234.5, true, 2, "1.23e+03"},  {-0.00015, true, 1, "-1.5e-04"},
        {2.5, false, 0, "2"},      {1e300, true, 3, "1.000e+300"}, {632.8, false, 1, "632.8"},
        {-0.0, false, 2, "-0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.exponential ? FormatScientificC(c.value, c.precision)
                                : FormatFixedC(c.value, c.precision),
                  c.text)
            << c.value;
}

TEST_F(CommaLocale, EveryFormMatchesCPrintf) {
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {FormatGeneralC(0.1), "0.1"},
        {FormatGeneralC(1234567.0), "1.23457e+06"},
        {FormatGeneralC(1.0 / 3.0, 12), "0.333333333333"},
        {FormatGeneralC(2.5, 0), "2"},               // printf counts precision 0 as 1
        {FormatGeneralC(1.0 / 3.0, -1), "0.333333"}, // a negative precision is the default
        {FormatScientificC(0.5, -1), "5.000000e-01"},
        {FormatFixedC(0.25, -3), "0"},
        {FormatFixedC(-1e20, 1), "-100000000000000000000.0"},
        {FormatFixedC(1e300, 0).substr(0, 4), "1000"}, // 301 digits, none cut off
        {FormatC("%.3lf|%g|%5.1e", 1.5, 0.25, 1234.0), "1.500|0.25|1.2e+03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(FormatFixedC(1e300, 0).size(), 301u);
    std::string appended = "x=";
    AppendC(appended, "%.2f", 0.125);
    EXPECT_EQ(appended, "x=0.12"); // round half to even, as printf
}

TEST_F(CommaLocale, ParsersReadAPointNotAComma) {
    const char* end = nullptr;
    const char text[] = "  -2.5e3,7";
    EXPECT_EQ(ParseNumberC(text, &end), -2500.0);
    EXPECT_EQ(*end, ',');
    const char none[] = "abc";
    EXPECT_EQ(ParseNumberC(none, &end), 0.0);
    EXPECT_EQ(end, none); // nothing read: end stays at the start
}

TEST(NumberText, IntegerBasesAndLimits) {
    struct Case {
        const char* text;
        int base;
        int64_t value;
        char stop;
    };
    const Case cases[] = {
        {" +42x", 10, 42, 'x'},
        {"-17", 10, -17, '\0'},
        {"ff;", 16, 255, ';'},
        {"0x1F", 0, 31, '\0'},
        {"017", 0, 15, '\0'},
        {"101", 2, 5, '\0'},
        {"99999999999999999999", 10, INT64_MAX, '\0'},
        {"-99999999999999999999", 10, INT64_MIN, '\0'},
    };
    for (const Case& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(ParseIntegerC(c.text, &end, c.base), c.value) << c.text;
        EXPECT_EQ(*end, c.stop) << c.text;
    }
    EXPECT_EQ(ParseIntegerC("12", nullptr), 12);
}

TEST(NumberText, ExactFormsKeepShortTextsAndNeverCutAValue) {
    struct Case {
        double value;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {500, 6, "500"},
        {0.01, 6, "0.01"},
        {1500000, 6, "1.5e+06"},
        {1e-7, 6, "1e-07"},
        {1.23456789, 6, "1.23456789"}, // twelve digits suffice
        {1000.001, 6, "1000.001"},
        {0.333333333333333, 6, "0.333333333333333"}, // fifteen
        {1.0 / 3.0, 6, "0.33333333333333331"},       // seventeen
        {0.1 + 0.2, 12, "0.30000000000000004"},
        {2.5, 1, "2.5"}, // a form shorter than twelve digits goes on at twelve
    };
    for (const Case& c : cases) {
        const std::string text = FormatGeneralExactC(c.value, c.precision);
        EXPECT_EQ(text, c.text) << c.text;
        EXPECT_EQ(ParseNumberC(text.c_str(), nullptr), c.value) << c.text;
    }
    // What "reads back" means is the caller's: a column of 1 - n holds 0.2 for n = 0.8 though
    // 1 - 0.8 is a little below 0.2.
    const double n = 0.8;
    EXPECT_EQ(FormatGeneralExactC(1.0 - n, 6, [n](double x) { return 1.0 - x == n; }), "0.2");
    EXPECT_EQ(FormatGeneralExactC(1.0 - n, 6), "0.19999999999999996");
    // Nothing reads back: the seventeen digits.
    EXPECT_EQ(FormatGeneralExactC(0.25, 6, [](double) { return false; }), "0.25");
    EXPECT_EQ(FormatGeneralExactC(1.0 / 3.0, 6, [](double) { return false; }),
              "0.33333333333333331");
}

TEST_F(CommaLocale, ScopeSwitchesOnlyForItsLife) {
    char inside[16];
    char after[16];
    {
        const CCLocaleScope scope;
        std::snprintf(inside, sizeof inside, "%.1f", 1.5);
    }
    std::snprintf(after, sizeof after, "%.1f", 1.5);
    EXPECT_STREQ(inside, "1.5");
    if (comma) {
        EXPECT_STREQ(after, "1,5");
    }
}

} // namespace
