// Text output helpers of the reports: locale-independent numbers, one line end for CR LF, the
// calculating-time forms of the header.
#include "reports/report_text.h"
#include "text_capture.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

TEST(ReportText, NumbersIgnoreTheProcessLocale) {
    // The test script provides a locale with a decimal comma.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string the pointer refers
    // to.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    char plain[16];
    std::snprintf(plain, sizeof plain, "%.1f", 1.5);
    // Formatted while the comma locale is active; the old locale is restored before any check
    // runs.
    const std::string formatted = FormatC("%.3lf|% .2lf|%6.1lf|%5lf", 1.5, -2.25, 3.0, 0.5);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_STREQ(plain, "1,5"); // the locale really has a comma
    // Width is only a minimum: 0.5 under %5lf keeps its six default decimals and takes eight
    // characters.
    EXPECT_EQ(formatted, "1.500|-2.25|   3.0|0.500000");
}

// The result has 1002 characters, so a small fixed buffer would cut it.
TEST(ReportText, LongTextsAreFormattedWhole) {
    const std::string word(1000, 'x');
    EXPECT_EQ(FormatC("<%s>", word.c_str()), "<" + word + ">");
}

TEST(ReportText, CarriageReturnLineFeedIsOneLineEnd) {
    CTextCapture out;
    // Only a carriage return directly before a line feed is dropped; in the reversed pair after
    // "No errors" both characters stay.
    PutText(out.File(), "Calculation failed\r\nNo errors\n\rtail\r\n");
    EXPECT_EQ(out.Text(), "Calculation failed\nNo errors\n\rtail\n");
}

struct TimeCase {
    int64_t seconds;
    const char* line;
};

class CalculatingTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(CalculatingTime, ChoosesTheDayForm) {
    EXPECT_EQ(FormatCalculatingTime(GetParam().seconds), GetParam().line);
}

// Cases sit on both sides of the day limit: 86399 s is the last time without days, and 90061 =
// 86400 + 3600 + 60 + 1 gives 1 day, 01:01:01.
INSTANTIATE_TEST_SUITE_P(
    Forms, CalculatingTime,
    ::testing::Values(TimeCase{0, "  Calculating time: 00:00:00\n"},
                      TimeCase{59, "  Calculating time: 00:00:59\n"},
                      TimeCase{86399, "  Calculating time: 23:59:59\n"},
                      TimeCase{86400, "  Calculating time: 1 day, 00:00:00\n"},
                      TimeCase{90061, "  Calculating time: 1 day, 01:01:01\n"},
                      TimeCase{2 * 86400, "  Calculating time: 2 days, 00:00:00\n"},
                      TimeCase{10 * 86400 + 3723, "  Calculating time: 10 days, 01:02:03\n"}));

TEST(ReportText, HeaderLinesInOrder) {
    const int64_t seconds = 3725;
    const std::time_t when = 0;
    const std::string header = FormatReportHeader("My task", when, &seconds);
    const std::string rule(70, '-');
    // 3725 s is 1 h 2 min 5 s. The date text comes from FormatSolvedAt, so its form is not fixed
    // here; the check below only ensures it is not empty.
    EXPECT_EQ(header, rule + "\nLumavex 6.7.1 Grating Efficiency Data  My task\n  Solved at: " +
                          FormatSolvedAt(when) + "\n  Calculating time: 01:02:05\n" + rule + "\n");
    EXPECT_FALSE(FormatSolvedAt(when).empty());
}

} // namespace
