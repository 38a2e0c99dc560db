// The spreadsheet reports of a whole task: the same walk as the text reports, one empty row
// between two steps, the base input of the input report written from a copy.
#include "reports/step_reports.h"

#include "reports/excel_file.h"
#include "reports/tests/workbook_fixtures.h"
#include "text_report_fixtures.h"

#include <gtest/gtest.h>

namespace {

// The rows whose column 0 holds `text`.
std::vector<int> RowsOf(const CExcelFile& xls, const std::string& text) {
    std::vector<int> rows;
    for (int r = 0; r <= xls.GetMaxRow(); ++r) {
        const CExcelCell* c = xls.GetCell(r, 0);
        if (c && c->kind == CExcelCell::Kind::Text && c->text == text)
            rows.push_back(r);
    }
    return rows;
}

struct SPlanFixture {
    std::unique_ptr<CInParams> in = MakeGrating();
    CScanParams plan;
    CTempFolder folder;
    CExcelFile xls;

    SPlanFixture() {
        AddRealRange(plan, 1, SCAN_UNIT_NM, 500, 700, 100, 100, 20, false, false);
        CreateAndStampRecords(plan);
        EXPECT_NE(xls.CreateNew(folder.File("report.xlsx")), 0);
    }
};

TEST(StepReportsXls, FarAndNearFieldGiveEveryStepItsTitleRows) {
    SPlanFixture f;
    EXPECT_TRUE(ExportFarFieldReportXls(&f.plan, &f.xls));
    const std::vector<int> far = RowsOf(f.xls, "Far Field Parameters Report for scanning step");
    ASSERT_EQ(far.size(), 3u) << "every step with its full title rows";
    EXPECT_EQ(RowsOf(f.xls, "Step number: 3 (Wavelength = 700.000000 nm)").size(), 1u);
    // One empty row stands between the blocks of two steps.
    EXPECT_EQ(f.xls.GetCell(far[1] - 1, 0), nullptr);
    EXPECT_NE(f.xls.GetCell(far[1] - 2, 0), nullptr);

    CExcelFile near;
    ASSERT_NE(near.CreateNew(f.folder.File("near.xlsx")), 0);
    EXPECT_TRUE(ExportNearFieldReportXls(&f.plan, &near));
    EXPECT_EQ(RowsOf(near, "Near Field Parameters Report for scanning step").size(), 3u);
}

TEST(StepReportsXls, InputReportWithTheBaseInputLeavesItAsItIs) {
    SPlanFixture f;
    // A border whose dependent size the spreadsheet rows recompute and store.
    CBorderParams& b = *f.in->GetLayerList().GetLayer(1)->GetBorder();
    b.TraDependent().SetValue(4);
    b.Depth().SetValueIn(150, LENGTH_UNIT_NM);
    const auto before = BytesOf(*f.in);
    EXPECT_TRUE(ExportInputParamsReportXls(&f.plan, f.in.get(), &f.xls, true));
    EXPECT_EQ(BytesOf(*f.in), before);
    const std::vector<int> heading = RowsOf(f.xls, "Input Parameters Report");
    ASSERT_EQ(heading.size(), 1u);
    EXPECT_EQ(heading[0], 0);
    EXPECT_EQ(RowsOf(f.xls, "Input Parameters Report for scanning step").size(), 3u);
    EXPECT_FALSE(ExportInputParamsReportXls(&f.plan, nullptr, &f.xls, true));
    EXPECT_FALSE(ExportInputParamsReportXls(&f.plan, f.in.get(), nullptr, false));
}

} // namespace
