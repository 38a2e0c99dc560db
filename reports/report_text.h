// Text output of the plain-text reports: printf-style formatting that ignores the process
// locale, writing into a stream opened in text mode, and the shared pieces of every report's
// header (the rule, the product banner, the solving date and the calculating time).
//
// Numbers in reports are always written with '.' as the decimal point, whatever locale the
// program runs in. The reports' texts were made for a text-mode stream of a system whose text
// mode turns "\n" into CR LF; some of them hold a CR LF pair themselves (the result text of a
// step). Linux has one line end, so PutText writes such a pair as a single "\n".
#pragma once

#include "common/number_text.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

// The rule that separates the blocks of a report: 70 dashes and a line end.
extern const char kReportRule[];
// The product title and the text that follows it on the first line of every report header
// (the task name comes after it on the same line).
extern const char kReportProductTitle[];
extern const char kReportBannerNotice[];

// printf in the "C" locale: FormatC and AppendC of common/number_text.h.
// Writes text into a text-mode stream, every CR LF pair as one "\n".
void PutText(FILE* f, std::string_view text);
// FormatC, then PutText.
void PrintC(FILE* f, const char* format, ...) LVX_PRINTF_LIKE(2, 3);

// The date and time of a report header, "%x %X" of the local time (the locale's date and
// time forms).
std::string FormatSolvedAt(std::time_t solvedAt);
// "  Calculating time: %02d:%02d:%02d\n" under one day, "  Calculating time: %d day, ..." for
// one day and "... %d days, ..." from two days on (hours then counted within the day).
std::string FormatCalculatingTime(int64_t seconds);
// rule; product title, notice and "  %s\n" with the task name; "  Solved at: %s\n"; the
// calculating time line; rule. A null task name counts as empty, a null time as 0 seconds.
std::string FormatReportHeader(const char* taskName, std::time_t solvedAt,
                               const int64_t* calculatingSeconds);
