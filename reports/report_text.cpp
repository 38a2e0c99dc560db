/*
 * Builds the header shared by the text reports and writes report text to a stream. The Format
 * functions only return strings; text reaches a file through PutText, directly or by way of
 * PrintC. Line ends are therefore settled in one place, whatever pieces a report is put together
 * from.
 */
#include "reports/report_text.h"

#include "common/elapsed_time.h"

#include <cstdarg>

const char kReportRule[] =
    "----------------------------------------------------------------------\n";
const char kReportProductTitle[] = "Lumavex 6.7.1";
const char kReportBannerNotice[] = " Grating Efficiency Data";

void PutText(FILE* f, std::string_view text) {
    size_t from = 0;
    // "a\r\nb" is written as "a", "\n", "b". A "\r" or "\n" that stands alone is part of the run
    // and goes out unchanged.
    while (from < text.size()) {
        const size_t cr = text.find("\r\n", from);
        const size_t end = cr == std::string_view::npos ? text.size() : cr;
        if (end > from)
            std::fwrite(text.data() + from, 1, end - from, f);
        if (cr == std::string_view::npos)
            break;
        std::fputc('\n', f);
        from = cr + 2;
    }
}

void PrintC(FILE* f, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out;
    VAppendC(out, format, args);
    va_end(args);
    PutText(f, out);
}

std::string FormatSolvedAt(std::time_t solvedAt) {
    std::tm local{};
    if (!localtime_r(&solvedAt, &local))
        return std::string();
    char buf[128];
    // strftime returns 0 when the text does not fit and then leaves buf undefined, so the string
    // is built from n and not from a terminator.
    const size_t n = std::strftime(buf, sizeof buf, "%x %X", &local);
    return std::string(buf, n);
}

std::string FormatCalculatingTime(int64_t seconds) {
    return "  Calculating time: " + FormatElapsedTime(seconds) + "\n";
}

std::string FormatReportHeader(const char* taskName, std::time_t solvedAt,
                               const int64_t* calculatingSeconds) {
    std::string out = kReportRule;
    out += kReportProductTitle;
    out += kReportBannerNotice;
    AppendC(out, "  %s\n", taskName ? taskName : "");
    AppendC(out, "  Solved at: %s\n", FormatSolvedAt(solvedAt).c_str());
    out += FormatCalculatingTime(calculatingSeconds ? *calculatingSeconds : 0);
    out += kReportRule;
    return out;
}
