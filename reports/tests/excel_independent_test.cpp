// Our workbooks through a reader we did not write (openpyxl), and a workbook written by
// openpyxl through our reader: the format is the standard one, not merely self-consistent.
#include <gtest/gtest.h>

#include <cmath>

#include "reports/excel_file.h"
#include "reports/tests/workbook_fixtures.h"

namespace {

class ExcelIndependent : public testing::Test {
protected:
    void SetUp() override {
        m_python = FindOpenpyxlPython();
        // scripts/test installs python3-openpyxl; without it this check cannot be made, and
        // that must show as a failure rather than pass unseen.
        ASSERT_FALSE(m_python.empty()) << "no Python interpreter with openpyxl";
    }
    std::string m_python;
};

void ExpectCell(const SProbeResult& probe, const std::string& sheet, int row, int column,
                const std::string& kind, const std::string& value) {
    const SProbeCell* cell = probe.Find(sheet, row, column);
    ASSERT_NE(cell, nullptr) << sheet << " " << row << "," << column << "\n" << probe.output;
    EXPECT_EQ(cell->kind, kind) << sheet << " " << row << "," << column;
    EXPECT_EQ(cell->value, value) << sheet << " " << row << "," << column;
}

TEST_F(ExcelIndependent, FindsCellsSheetsAndCharts) {
    CTempFolder folder;
    CExcelFile xls;
    ASSERT_NE(xls.CreateNew(folder.File("report.xls")), 0);
    const std::string path = xls.GetFileName();
    ASSERT_NE(xls.SetCellString(0, 0, "Lumavex 6.7.1 Grating Efficiency Data"), 0);
    ASSERT_NE(xls.SetCellString(3, 0, "Calculating time"), 0);
    ASSERT_NE(xls.SetCellStringCalc(3, 1, "1 day, 01:01:01"), 0);
    ASSERT_NE(xls.SetCellDouble(4, 1, 0.8125), 0);
    ASSERT_NE(xls.SetCellLong(4, 2, -3), 0);
    ASSERT_NE(xls.SetCellString(4, 3, "tab\there"), 0);

    // A 2D chart of two curves; the second has an invalid point.
    const double x[] = {400.0, 500.0, 600.0};
    const double y1[] = {0.1, 0.2, 0.3};
    const double y2[] = {0.5, 0.6, 0.7};
    const uint8_t valid2[] = {1, 0, 1};
    ASSERT_NE(xls.AddChart("Efficiency (order: -1)", "TE", 3, x, y1, nullptr), 0);
    ASSERT_NE(xls.AddChart("Efficiency (order: -1)", "TM", 3, x, y2, valid2), 0);
    const int32_t colours[] = {0x0000FF, 0xFF0000}; // red and blue as 0x00BBGGRR
    ASSERT_NE(xls.SaveCharts("Graph", "Wavelength, nm", "Efficiency", 1, 1, 0, 1, 0, 400.0, 1.0,
                             600.0, 0.0, colours),
              0);

    // A 3D chart of a 2 x 3 grid (columns outer in the arrays), one invalid point.
    const double gx[] = {1.0, 2.0, 3.0};
    const double gz[] = {10.0, 20.0};
    const double gy[] = {0.11, 0.12, 0.21, 0.22, 0.31, 0.32};
    const uint8_t invalid[] = {0, 0, 0, 1, 0, 0};
    ASSERT_NE(xls.AddChart3D("Eff.", "Wav.", "Pol.", 2, 3, gx, gy, gz, invalid), 0);
    std::string legends[CExcelFile::kChart3DTableSize];
    int columns[CExcelFile::kChart3DTableSize];
    int rows[CExcelFile::kChart3DTableSize];
    int32_t gridColours[CExcelFile::kChart3DTableSize] = {};
    for (int i = 0; i < CExcelFile::kChart3DTableSize; ++i) {
        columns[i] = -1;
        rows[i] = -1;
    }
    legends[0] = "Eff. Wav. Pol.";
    columns[0] = 3;
    rows[0] = 2;
    gridColours[0] = 0x00FF00;
    ASSERT_NE(xls.SaveCharts3D(legends, "Wavelength", "Efficiency", "Polar angle", 1, 1, 0, 0, 0, 1,
                               columns, 0, rows, gridColours),
              0);
    ASSERT_NE(xls.Save(), 0);

    const SProbeResult probe = ProbeWorkbook(m_python, path);
    ASSERT_TRUE(probe.ok) << probe.output;
    ASSERT_EQ(probe.sheets.size(), 2u) << probe.output;
    EXPECT_EQ(probe.sheets[0], "Sheet1");
    EXPECT_EQ(probe.sheets[1], "Chart data");
    ExpectCell(probe, "Sheet1", 0, 0, "text", "Lumavex 6.7.1 Grating Efficiency Data");
    ExpectCell(probe, "Sheet1", 3, 1, "duration", "90061");
    ExpectCell(probe, "Sheet1", 4, 1, "number", "0.8125");
    ExpectCell(probe, "Sheet1", 4, 2, "integer", "-3");
    ExpectCell(probe, "Sheet1", 4, 3, "text", "tab\there");

    // Two charts on the report sheet: the scatter chart with one series a curve and the grid
    // chart with one series a grid row.
    ASSERT_EQ(probe.charts.size(), 2u) << probe.output;
    EXPECT_EQ(probe.charts[0].sheet, "Sheet1");
    EXPECT_EQ(probe.charts[0].kind, "ScatterChart");
    EXPECT_EQ(probe.charts[0].series, 2);
    EXPECT_EQ(probe.charts[1].series, 2);

    // The numbers behind the 2D chart: columns 0 and 1 for the first curve, 2 and 3 for the
    // second, points from row 3; the invalid point has no y.
    ExpectCell(probe, "Chart data", 3, 0, "integer", "400");
    ExpectCell(probe, "Chart data", 5, 1, "number", "0.3");
    ExpectCell(probe, "Chart data", 3, 3, "number", "0.5");
    EXPECT_EQ(probe.Find("Chart data", 4, 3), nullptr);
    ExpectCell(probe, "Chart data", 5, 3, "number", "0.7");
    // The grid block follows in column 4: x along row 1, z down column 4, y in the body; the
    // point of column 1 and row 1 (array index 1 * 2 + 1) is invalid.
    ExpectCell(probe, "Chart data", 0, 4, "text", "Eff. Wav. Pol.");
    ExpectCell(probe, "Chart data", 1, 5, "integer", "1");
    ExpectCell(probe, "Chart data", 3, 4, "integer", "20");
    ExpectCell(probe, "Chart data", 2, 5, "number", "0.11");
    ExpectCell(probe, "Chart data", 3, 5, "number", "0.12");
    ExpectCell(probe, "Chart data", 2, 6, "number", "0.21");
    EXPECT_EQ(probe.Find("Chart data", 3, 6), nullptr);
    ExpectCell(probe, "Chart data", 3, 7, "number", "0.32");
}

TEST_F(ExcelIndependent, ReadsAWorkbookWrittenByAnotherProgram) {
    CTempFolder folder;
    const std::string path = folder.File("foreign.xlsx");
    ASSERT_TRUE(ProbeWriteForeignWorkbook(m_python, path));
    CExcelFile in;
    ASSERT_NE(in.OpenExisting(path), 0) << in.GetLastError();
    struct SExpected {
        int row;
        int column;
        std::string text;
    };
    const std::vector<SExpected> expected = {
        {0, 0, "x"},
        {0, 1, "y"},
        {1, 0, "0.25"},
        {1, 1, "0.1"},
        {2, 0, "1"},
        {2, 1, "-2.5e-07"},
        {3, 0, "Wavelength, nm"},
        {3, 1, ""},
        {3, 2, "TRUE"},
        {4, 0, "  leading and trailing  "},
        {5, 1, "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB8\xD0\xBE\xD0\xB4"},
    };
    for (const SExpected& e : expected) {
        ASSERT_NE(in.ObtainCellString(e.row, e.column), 0);
        EXPECT_EQ(CExcelFile::GetCellString(), e.text) << e.row << "," << e.column;
    }
    // Only the first sheet is read.
    EXPECT_EQ(in.GetMaxRow(), 5);
}

} // namespace
