/*
 * Splits a count of seconds into clock fields and puts the days in front once there are any.
 */
#include "common/elapsed_time.h"

#include <algorithm>
#include <cstdio>

std::string FormatElapsedTime(int64_t seconds, int hundredths) {
    // 93784 seconds give 1 day, 26 % 24 = 2 hours, 3 minutes and 4 seconds: "1 day, 02:03:04".
    const int64_t s = std::max<int64_t>(0, seconds);
    const int64_t days = s / 86400;
    const int hours = static_cast<int>(s / 3600 % 24);
    const int minutes = static_cast<int>(s / 60 % 60);
    const int secs = static_cast<int>(s % 60);
    char clock[48];
    // A negative value leaves the fraction out; values above 99 are capped to keep two digits.
    if (hundredths >= 0)
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d.%02d", hours, minutes, secs,
                      std::min(hundredths, 99));
    else
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", hours, minutes, secs);
    if (days == 0)
        return clock;
    char text[96];
    std::snprintf(text, sizeof text, "%lld %s, %s", static_cast<long long>(days),
                  days == 1 ? "day" : "days", clock);
    return text;
}
