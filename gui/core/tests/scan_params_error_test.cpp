// The scanning-plan error box: which failures reach the user, and in which words.
#include "gui/core/scan_params_error.h"

#include "common/message_reporter.h"
#include "model/scan_params.h"
#include "model/scan_real.h"

#include <gtest/gtest.h>

namespace {

struct SErrorCase {
    int result;
    int code;
    const char* shown; // null: no box
};

TEST(ScanParamsError, ShowsTheTextOfAFailureOnly) {
    const SErrorCase cases[] = {
        {1, SCAN_ERR_VALUE, nullptr},       // the call succeeded: an old code is no news
        {0, SCAN_ERR_ITEM_EXISTS, nullptr}, // an add that found its item
        {0, SCAN_ERR_RANGE_INDEX, nullptr}, // codes without text
        {0, SCAN_ERR_UNIT_GROUPS, nullptr},
        {0, SCAN_ERR_NO_ITEM, nullptr},
        {0, SCAN_ERR_READ_ONLY, nullptr},
        {0, SCAN_NO_ERROR, nullptr}, // "" is no text either
        {0, SCAN_ERR_VALUE, "Scanning parameters error:\nValue is out of range"},
        {0, SCAN_ERR_STEP_INDEX, "Scanning parameters error:\nInvalid step index"},
    };
    for (const SErrorCase& c : cases) {
        SCOPED_TRACE(c.code);
        CRecordingMessageReporter reporter;
        CScopedMessageReporter scope(&reporter);
        CScanParams plan;
        plan.errorCode = c.code;
        ReportScanParamsError(&plan, c.result);
        if (c.shown == nullptr) {
            EXPECT_TRUE(reporter.shown.empty());
            continue;
        }
        ASSERT_EQ(reporter.shown.size(), 1u);
        const SMessageBox& box = reporter.shown[0];
        EXPECT_EQ(box.text, c.shown);
        EXPECT_EQ(box.caption, "Lumavex");
        EXPECT_EQ(box.icon, EMessageIcon::Error);
        EXPECT_EQ(box.buttons, EMessageButtons::Ok);
        EXPECT_EQ(box.owner, EMessageOwner::None);
    }
}

TEST(ScanParamsError, ReportsWhatARealCallLeftInThePlan) {
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    CScanParams plan;
    int column = 0;
    ReportScanParamsError(&plan, ScanReal_GetRangeScanIndex(&plan, 15, 0, &column));
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Scanning parameters error:\nInvalid parameter identifier");
    // A missing range is error 11, which has no text: nothing more is shown.
    ReportScanParamsError(&plan, ScanReal_GetRangeScanIndex(&plan, 1, 5, &column));
    EXPECT_EQ(reporter.shown.size(), 1u);
    ReportScanParamsError(nullptr, 0);
    EXPECT_EQ(reporter.shown.size(), 1u);
}

} // namespace
