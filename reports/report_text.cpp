#include "reports/report_text.h"

#include <cstdarg>

const char kReportRule[] =
    "----------------------------------------------------------------------\n";
const char kReportProductTitle[] = "Lumavex 6.7.1";
const char kReportBannerNotice[] = " Grating Efficiency Data";

void PutText(FILE* f, std::string_view text) {
    size_t from = 0;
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
    const size_t n = std::strftime(buf, sizeof buf, "%x %X", &local);
    return std::string(buf, n);
}

std::string FormatCalculatingTime(int64_t seconds) {
    // Whole days, then the hours of the last day, minutes and seconds.
    const int64_t d = seconds / 86400;
    const int64_t h = seconds / 3600;
    const int64_t m = seconds / 60 - 60 * h;
    const int64_t s = seconds % 60;
    if (d == 0)
        return FormatC("  Calculating time: %02d:%02d:%02d\n", static_cast<int>(h),
                       static_cast<int>(m), static_cast<int>(s));
    return FormatC(d == 1 ? "  Calculating time: %d day, %02d:%02d:%02d\n"
                          : "  Calculating time: %d days, %02d:%02d:%02d\n",
                   static_cast<int>(d), static_cast<int>(h - 24 * d), static_cast<int>(m),
                   static_cast<int>(s));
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
