// The progress texts the link writes into the status pane: the line of each status report and
// the final times of a solved task.
#include "gui/core/tests/solver_link_fixture.h"

#include <gtest/gtest.h>

namespace {

CStatusReport Report(int32_t steps, int32_t planeWaves, int64_t elapsed, bool paused = false,
                     bool stopping = false) {
    CStatusReport r;
    r.steps = steps;
    r.step = 3;
    r.sections = 4;
    r.section = 2;
    r.planeWaves = planeWaves;
    r.planeWave = 3;
    r.stages = 2;
    r.stage = 1;
    r.percent = 40;
    r.elapsedSeconds = elapsed;
    r.paused = paused ? 1 : 0;
    r.stopping = stopping ? 1 : 0;
    return r;
}

TEST(SolverLinkStatus, EachReportRewritesTheLastLine) {
    linktest::CLinkHarness h;
    h.pane.lines = {"Calculation started", "Task name: T", "Checking..."};
    struct Case {
        CStatusReport report;
        const char* line;
    };
    // In this order: a paused report keeps the elapsed time of the report before it.
    const Case cases[] = {
        {Report(-1, 5, 65), "00:01:05, Section 2 of 4, plane wave 3 of 5, stage 1 of 2, 40%"},
        {Report(-1, -1, 66), "00:01:06, Section 2 of 4, stage 1 of 2, 40%"},
        {Report(10, -1, 67), "00:01:07, Step 3 of 10, section 2 of 4, stage 1 of 2, 40%"},
        {Report(10, 5, 68),
         "00:01:08, Step 3 of 10, section 2 of 4, plane wave 3 of 5, stage 1 of 2, 40%"},
        {Report(10, 5, 999, true), "00:01:08 Paused..."},
        {Report(10, 5, 120, false, true), "00:02:00 Trying to stop..."},
        {Report(10, 5, 121, true, true), "00:02:00 Paused..."},
        {Report(-1, -1, 86400), "1 day, 00:00:00, Section 2 of 4, stage 1 of 2, 40%"},
        {Report(-1, -1, 172800), "2 days, 00:00:00, Section 2 of 4, stage 1 of 2, 40%"},
    };
    for (const Case& c : cases) {
        h.link->ShowTaskStatus(&c.report, 1);
        ASSERT_EQ(h.pane.lines.size(), 3u);
        EXPECT_EQ(h.pane.lines.back(), c.line);
    }
    // The start and end of a task (modes 0 and 2) change no text.
    h.link->ShowTaskStatus(&cases[0].report, 0);
    h.link->ShowTaskStatus(&cases[0].report, 2);
    EXPECT_EQ(h.pane.lines.back(), cases[8].line);
}

TEST(SolverLinkStatus, FinalTimesLeaveOutTheUnitsNotCounted) {
    struct Case {
        int64_t elapsed;
        int32_t steps, sections, planeWaves, stages;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {100,
         3,
         1,
         -1,
         1,
         {"Total calculating time: 00:01:40", "Time of one step calculation: 00:00:33.33",
          "Time of one section calculation: 00:01:40.00",
          "Time of one stage calculation: 00:01:40.00"}},
        // Without steps the plane waves and stages of every section count.
        {100,
         -1,
         4,
         5,
         2,
         {"Total calculating time: 00:01:40", "Time of one section calculation: 00:00:25.00",
          "Time of one plane wave calculation: 00:00:05.00",
          "Time of one stage calculation: 00:00:02.50"}},
        // Counts of 0: no step, section or plane wave line, and no division by zero.
        {100,
         0,
         0,
         0,
         0,
         {"Total calculating time: 00:01:40", "Time of one stage calculation: 00:01:40.00"}},
        // Sections not counted: the plane waves times the sections make no divisor.
        {100,
         -1,
         -1,
         3,
         2,
         {"Total calculating time: 00:01:40", "Time of one stage calculation: 00:00:16.66"}},
        {2 * 86400 + 3,
         2,
         1,
         -1,
         1,
         {"Total calculating time: 2 days, 00:00:03",
          "Time of one step calculation: 1 day, 00:00:01.50",
          "Time of one section calculation: 2 days, 00:00:03.00",
          "Time of one stage calculation: 2 days, 00:00:03.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        linktest::CLinkHarness h;
        CStatusReport r;
        r.elapsedSeconds = c.elapsed;
        r.steps = c.steps;
        r.sections = c.sections;
        r.planeWaves = c.planeWaves;
        r.stages = c.stages;
        h.link->ShowTaskStatus(&r, 3);
        EXPECT_EQ(h.pane.lines, c.lines);
    }
}

} // namespace
