// The texts of the "Solving" list: elapsed and estimated times and the progress line, and the
// estimate of a task's whole computing time.
#include "server/progress_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressText, ElapsedTimeFoldsWholeDaysAndSaysDayOrDays) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00:00"},
        {59, "00:00:59"},
        {3661, "01:01:01"},
        {86399, "23:59:59"},
        {86400, "1 day, 00:00:00"},
        {25 * 3600, "1 day, 01:00:00"},
        {49 * 3600, "2 days, 01:00:00"},
        {-5, "00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatElapsedTime(c.seconds), c.text) << c.seconds;
}

TEST(ProgressText, EstimatedTimeKeepsTheHoursUnfolded) {
    EXPECT_EQ(FormatEstimatedTime(5), "00:00:05");
    EXPECT_EQ(FormatEstimatedTime(25 * 3600 + 61), "25:01:01");
    EXPECT_EQ(FormatEstimatedTime(1000 * 3600), "1000:00:00");
}

SEstimateInputs Inputs(double T, int e, int n, int W, int D, int s, int g, int k, int p, int q) {
    SEstimateInputs in;
    in.elapsed = T;
    in.currentStep = e;
    in.stepCount = n;
    in.reportedSections = W;
    in.doneCounter = D;
    in.progress.section = s;
    in.progress.stages = g;
    in.progress.stage = k;
    in.progress.step = p;
    in.progress.stepsInStage = q;
    return in;
}

TEST(ProgressText, TheEstimateIsTheLargestOfThreeAndNeverBelowElapsedPlusFive) {
    struct Case {
        const char* name;
        SEstimateInputs in;
        int64_t seconds;
    };
    const Case cases[] = {
        // Nothing done yet: every divisor is 0, so the estimate is T + 5.
        {"nothing done", Inputs(10, 0, 0, 4, 0, 0, 3, 0, 0, 0), 15},
        {"no steps in the stage", Inputs(10, 0, 0, 1, 0, 1, 1, 1, 0, 0), 15},
        // Without scanning E1 is 0; M = (0 + 2 − 1)·4 + 3 − 1 = 6, E2 = 100·4·8/6 = 533.3,
        // P = 600 + 50 = 650, E3 = 100·100·8·4/650 = 492.3: S = 533.
        {"half way", Inputs(100, 0, 0, 8, 0, 2, 4, 3, 5, 10), 533},
        // Scanning, step 3 of 10 with 2 sections done before and section 1 now:
        // E1 = 60·2·10/((2 + 1)·3) = 133.3; M = 2·1 + 1 − 1 = 2, E2 = 60·1·20/2 = 600;
        // P = 200 + 0 = 200, E3 = 60·100·20·1/200 = 600: S = 600.
        {"scanning", Inputs(60, 3, 10, 20, 2, 1, 1, 1, 0, 4), 600},
        // A second section begun: E2 = 1000·1·1/1 = 1000, E3 = 1000·100/199 = 502.5, none
        // above T + 5, which wins.
        {"below elapsed plus five", Inputs(1000, 0, 0, 1, 0, 2, 1, 1, 99, 100), 1005},
        // Truncation at every stage: E1 = 7.5·1·3/((1 + 1)·1) = 11.25 → 11.
        {"truncated", Inputs(7.5, 1, 3, 0, 1, 1, 0, 0, 0, 0), 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EstimateTaskSeconds(c.in), c.seconds) << c.name;
}

TEST(ProgressText, TheProgressLineCarriesTheCountersAndTheStagePercent) {
    STaskProgress p;
    p.section = 2;
    p.sections = 4;
    p.planeWave = 1;
    p.planeWaves = 3;
    p.stage = 2;
    p.stages = 5;
    p.step = 3;
    p.stepsInStage = 7;
    EXPECT_EQ(StagePercent(p), 42); // 3 × 100 / 7 in integers
    EXPECT_EQ(FormatProgressLine(p, false, 0, 0),
              "Section 2 of 4, plane wave 1 of 3, stage 2 of 5, 42%");
    EXPECT_EQ(FormatProgressLine(p, true, 6, 20),
              "Step 6 of 20, section 2 of 4, plane wave 1 of 3, stage 2 of 5, 42%");
    p.stepsInStage = 0;
    EXPECT_EQ(StagePercent(p), 0);
}

} // namespace
