// The line that names a failing scan parameter: the form of each group, the kind's long name
// from the plan, and nothing for a group the protocol does not know.
#include "common/task_records.h"
#include "model/scan_failure_text.h"
#include "model/scan_params.h"

#include <gtest/gtest.h>

namespace {

TEST(ScanFailureText, EachGroupHasItsForm) {
    struct Case {
        int group, kind, item, range, step;
        const char* text;
    };
    const Case cases[] = {
        {SCAN_GROUP_REAL, SCAN_REAL_WAVELENGTH, 7, 2, 3,
         "Parameter: Wavelength, Range: 2, Step: 3"},
        {SCAN_GROUP_INT, SCAN_INT_COLLOCATION_POINTS, -1, 0, 9,
         "Parameter: Number of collocation points, Range: 0, Step: 9"},
        {SCAN_GROUP_LB, SCAN_LB_DEPTH, 4, 1, 0,
         "Parameter: Trapezoid or sine trapezoid depth, Item: 4, Range: 1, Step: 0"},
        // The fourth group has no members and so no names.
        {SCAN_GROUP_4, 0, 2, 5, 6, "Parameter: , Item: 2, Range: 5, Step: 6"},
        // A kind outside its table gives an empty name, not a refusal.
        {SCAN_GROUP_REAL, 99, 0, 1, 1, "Parameter: , Range: 1, Step: 1"},
        {-1, 0, 0, 0, 0, ""},
        {5, 0, 0, 0, 0, ""},
    };
    CScanParams plan;
    for (const Case& c : cases) {
        CTaskResult r;
        r.group[1] = c.group;
        r.parameter[1] = c.kind;
        r.item[1] = c.item;
        r.range[1] = c.range;
        r.step[1] = c.step;
        EXPECT_EQ(Scan_GetFailingParameterText(&plan, r, 1), c.text) << c.group << " " << c.kind;
        EXPECT_EQ(Scan_GetFailingParameterText(&plan, r, 2), "");
    }
}

} // namespace
