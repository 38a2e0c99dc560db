// The one day form of a duration, with and without hundredths, and the final times of a task
// built over it.
#include "common/elapsed_time.h"
#include "common/task_records.h"
#include "common/task_times.h"

#include <gtest/gtest.h>

namespace {

TEST(ElapsedTime, DayFormAtTheDayBoundaries) {
    struct Case {
        int64_t seconds;
        int hundredths;
        const char* text;
    };
    const Case cases[] = {
        {0, -1, "00:00:00"},
        {86399, -1, "23:59:59"},
        {86400, -1, "1 day, 00:00:00"},
        {2 * 86400 - 1, -1, "1 day, 23:59:59"},
        {2 * 86400, -1, "2 days, 00:00:00"},
        {-1, -1, "00:00:00"},
        {33, 33, "00:00:33.33"},
        {86400, 0, "1 day, 00:00:00.00"},
        {3 * 86400 + 3661, 7, "3 days, 01:01:01.07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatElapsedTime(c.seconds, c.hundredths), c.text) << c.seconds;
}

TEST(ElapsedTime, UnitTimeCutsTheHundredthsAndNeverDividesByZero) {
    // 100 s over 3 steps: 33 s and a third.
    EXPECT_EQ(FormatUnitTime("Time of one step calculation", 100, 3),
              "Time of one step calculation: 00:00:33.33");
    // 2 s over 3: 0.666... s shows as 0.66, cut.
    EXPECT_EQ(FormatUnitTime("Time of one stage calculation", 2, 3),
              "Time of one stage calculation: 00:00:00.66");
    EXPECT_EQ(FormatUnitTime("Time of one stage calculation", 5, 0),
              "Time of one stage calculation: 00:00:05.00");
    // A divisor beyond 32 bits (stages x plane waves x sections) is no overflow.
    EXPECT_EQ(FormatUnitTime("Time of one stage calculation", 2000000000, int64_t(1) << 40),
              "Time of one stage calculation: 00:00:00.00");
    CTaskReply reply;
    reply.elapsedSeconds = 90061;
    EXPECT_EQ(FormatCalculatingTime(reply), "Total calculating time: 1 day, 01:01:01");
}

} // namespace
