// The key table of the graph views' function lists.

#include "gui/core/function_color.h"
#include "gui/core/tests/open_result_fixture.h"
#include "model/scan_real.h"
#include "reports/tests/text_report_fixtures.h"

#include <gtest/gtest.h>

TEST(FunctionColorTest, RowsKeepTheirKeysInCaptionOrder) {
    CFixtureOpenResult result;
    for (int r = 0; r < 3; ++r)
        AddRealRange(result.plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 400 + 200 * r, 500 + 200 * r,
                     50, 100, 20, false, false);
    CreateAndStampRecords(result.plan);
    // Ranges #1..#3 of the wavelength: the captions "-1Wav. - Range #n" order by n.
    const FunctionKey k1 = PackFunctionKeyReal(23, SCAN_REAL_WAVELENGTH, 0, 0, 0, 0, -1);
    const FunctionKey k2 = PackFunctionKeyReal(23, SCAN_REAL_WAVELENGTH, 0, 1, 0, 0, -1);
    const FunctionKey k3 = PackFunctionKeyReal(23, SCAN_REAL_WAVELENGTH, 0, 2, 0, 0, -1);

    CFunctionColor table;
    table.AddRow();
    table.AddRow();
    table.currentRow = 1;
    table.InsertKey(k3);
    EXPECT_EQ(table.GetRow(1), std::vector<FunctionKey>({k3}));
    EXPECT_EQ(table.GetCurrentItem(), k3);
    table.InsertKey(k1);
    table.InsertKey(k2);
    EXPECT_EQ(table.GetRow(1), std::vector<FunctionKey>({k1, k2, k3}));
    EXPECT_EQ(table.GetCurrentItem(), k2);
    EXPECT_TRUE(table.GetRow(0).empty());

    table.RemoveKeyAt(1);
    EXPECT_EQ(table.GetRow(1), std::vector<FunctionKey>({k1, k3}));
    EXPECT_EQ(table.GetCurrentItem(), k1);
    table.RemoveKeyAt(0);
    table.SetCurrentItem(k2);
    // The only key of a row: the row empties and the current key stays.
    table.RemoveKeyAt(0);
    EXPECT_TRUE(table.GetRow(1).empty());
    EXPECT_EQ(table.GetCurrentItem(), k2);

    table.RemoveRow(0);
    EXPECT_EQ(table.GetRowCount(), 1);
    table.Clear();
    EXPECT_EQ(table.GetRowCount(), 0);
    table.InsertKey(k1); // no current row: nothing
    EXPECT_EQ(table.GetRowCount(), 0);
}
