// Adding a border/layer scan item under the number a stored plan names.
#include "model/scan_lb.h"
#include "model/scan_lb_item.h"
#include "model/scan_params.h"

#include <gtest/gtest.h>

namespace {

TEST(ScanLBAddItemWithNumber, TheFirstItemKeepsItsNumber) {
    CScanParams plan;
    ASSERT_EQ(ScanLB_AddItemWithNumber(&plan, 8, 0, 3), 3);
    ASSERT_EQ(plan.lbItems[8].size(), 1u);
    EXPECT_EQ(plan.lbItems[8][0]->number, 3);
    EXPECT_EQ(plan.lbItems[8][0]->intervalStart, 3);
    EXPECT_EQ(plan.lbItems[8][0]->intervalEnd, 3);
    // The item is found under that number by the other functions.
    int count = -1;
    EXPECT_TRUE(ScanLB_GetRangeCount(&plan, 8, 3, 0, &count));
    EXPECT_EQ(count, 0);
    // Asking again finds it; another number appends.
    EXPECT_EQ(ScanLB_AddItemWithNumber(&plan, 8, 0, 3), 3);
    EXPECT_EQ(ScanLB_AddItemWithNumber(&plan, 8, 0, 1), 1);
    EXPECT_EQ(plan.lbItems[8].size(), 2u);
    // The editor's rule stays: its first item of an empty kind is 1.
    EXPECT_EQ(ScanLB_AddItem(&plan, 9, 0, 3), 1);
}

TEST(ScanLBAddItemWithNumber, RefusalsKeepTheirCodes) {
    CScanParams plan;
    EXPECT_EQ(ScanLB_AddItemWithNumber(&plan, 16, 0, 2), 0);
    EXPECT_EQ(plan.errorCode, SCAN_ERR_KIND);
    EXPECT_EQ(ScanLB_AddItemWithNumber(&plan, -1, 0, 2), 0);
    EXPECT_EQ(ScanLB_AddItemWithNumber(&plan, 8, 0, 0), 0);
    EXPECT_EQ(plan.errorCode, SCAN_ERR_VALUE);
    EXPECT_TRUE(plan.lbItems[8].empty());
    EXPECT_EQ(ScanLB_AddItemWithNumber(nullptr, 8, 0, 2), 0);
}

} // namespace
