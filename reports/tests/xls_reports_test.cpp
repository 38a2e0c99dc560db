// Spreadsheet result reports and the step title rows: labels and values in their rows and
// columns, the status and result texts of a step, and the rule that a failing title or status
// row stops the writer while the result blocks ignore their cell results.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "reports/excel_file.h"
#include "reports/report_titles.h"
#include "reports/tests/workbook_fixtures.h"
#include "reports/xls_result_reports.h"
#include "reports/xls_row_writers.h"

namespace {

// Reports are written into one workbook and then read back cell by cell, so a wrong label, value,
// row or cell kind shows up as a failed comparison. The fixture's readers give a sentinel for a
// missing cell or one of another kind, while MakeStep supplies a computed step whose numbers can
// be traced to their columns. Title and report writers append below the workbook's row counter, so
// the rows a test expects depend on the calls made before it in that test. The title tests add a
// scan plan and describe a step by context entries holding group, parameter, range and step index.
constexpr int kWavelengthKind = 1; // real kind "Wavelength"
constexpr int kDepthKind = 8;      // border kind "Trapezoid or sine trapezoid depth"

// A workbook kept in memory for the duration of a test (never saved).
class XlsReports : public testing::Test {
protected:
    // CreateNew answers 0 on failure. An ASSERT that fails here keeps gtest from running the test
    // body, so no test works on a workbook that was not created.
    void SetUp() override { ASSERT_NE(m_xls.CreateNew(m_folder.File("report.xlsx")), 0); }

    std::string Text(int row, int column) {
        const CExcelCell* cell = m_xls.GetCell(row, column);
        return cell != nullptr && cell->kind == CExcelCell::Kind::Text ? cell->text : "<none>";
    }
    // NAN equals nothing, not even itself, so EXPECT_EQ fails for whatever number was expected
    // when the cell is missing or is not a Double.
    double Number(int row, int column) {
        const CExcelCell* cell = m_xls.GetCell(row, column);
        return cell != nullptr && cell->kind == CExcelCell::Kind::Double ? cell->number : NAN;
    }
    // The kind must be Long: an order number stored as a Double reads as -999999, which no test
    // here expects.
    int64_t Integer(int row, int column) {
        const CExcelCell* cell = m_xls.GetCell(row, column);
        return cell != nullptr && cell->kind == CExcelCell::Kind::Long ? cell->integer : -999999;
    }
    // True when there is no cell object at all. A cell that exists with an empty text is not empty
    // by this check.
    bool Empty(int row, int column) { return m_xls.GetCell(row, column) == nullptr; }

    // Declared before m_xls, so the folder exists before the workbook and is destroyed after it.
    CTempFolder m_folder;
    CExcelFile m_xls;
};

// A computed step of one polarization (TE) or of both, reflected orders -1 .. 1.
std::unique_ptr<CStepOutParams> MakeStep(bool both) {
    auto step = std::make_unique<CStepOutParams>();
    step->outParams = std::make_unique<COutParams>();
    COutParams& out = *step->outParams;
    out.Init();
    // The order range is set before the loop below, which indexes the per-order arrays by m from
    // -1 to 1.
    out.SetReflectedOrders(-1, 1, both);
    out.PolarizationType() = both ? OUT_POLARIZATION_NON_POLARIZED : OUT_POLARIZATION_TE;
    out.EnergyBalance() = 1.0;
    out.Absorption() = 0.0;
    // 0.75 reflected and 0.25 transmitted add up to the energy balance of 1.0. These values are
    // exact in binary, so the tests can compare with EXPECT_EQ and need no tolerance.
    out.ReflectedEnergy() = 0.75;
    out.TransmittedEnergy() = 0.25;
    out.EnergyBalanceTE() = 0.5;
    out.EnergyBalanceTM() = 0.5;
    out.PhaseOfIncidence() = 45;
    out.ConditionNumber() = 12.5;
    out.CriticalAngles() = 0.125;
    out.AzimuthReflected() = 10;
    out.AzimuthTransmitted() = -20;
    // Indexed by m + 1: order -1 is Rayleigh, order 0 propagating and order 1 omitted.
    const int flags[3] = {ORDER_FLAG_RAYLEIGH, ORDER_FLAG_PROPAGATING, ORDER_FLAG_OMITTED};
    for (int m = -1; m <= 1; ++m) {
        // The factor m + 2 runs 1, 2, 3, which gives 0.125, 0.25 and 0.375. No order gets zero,
        // and the TE and TM values use other factors, so a swapped row or column is noticed.
        out.Efficiency().GetAt(m).SetValue(0.125 * (m + 2));
        out.DiffractionAngle().GetAt(m).SetValue(30.0 * m);
        out.EfficiencyTE().GetAt(m).SetValue(0.0625 * (m + 2));
        out.EfficiencyTM().GetAt(m).SetValue(0.03125 * (m + 2));
        out.OrderFlag().GetAt(m).SetValue(flags[m + 1]);
        // Phase and amplitude are set for one polarization alone. With both, the report has the TE
        // and TM efficiencies in columns 3 and 4 instead.
        if (!both) {
            out.Phase().GetAt(m).SetValue(90.0 + m);
            out.Amplitude().GetAt(m).SetValue(0.5 * (m + 2));
        }
    }
    return step;
}

TEST_F(XlsReports, FarFieldOfOnePolarization) {
    CScanParams plan;
    // Without scanning the title is a single row with no step description, which fixes the start
    // of the result block at row 2.
    plan.noScanning = 1;
    auto step = MakeStep(false);
    ASSERT_TRUE(ExportFarFieldXls(*step, &plan, &m_xls, 0, false));

    // Row 0 the title, row 1 blank, the block from row 2.
    EXPECT_EQ(Text(0, 0), "Far Field Parameters Report");
    const std::vector<std::pair<std::string, double>> head = {
        {"Energy balance (TE)", 1.0},
        {"Absorption (TE)", 0.0},
        {"Reflected energy (TE)", 0.75},
        {"Transmitted energy (TE)", 0.25},
        {"Phase of incident radiation, deg", 45.0},
        {"Condition number", 12.5},
        {"Critical angles parameter", 0.125},
    };
    for (size_t i = 0; i < head.size(); ++i) {
        // The seven entries take rows 2 to 8, which puts the extrapolation line at row 9.
        const int row = 2 + static_cast<int>(i);
        EXPECT_EQ(Text(row, 0), head[i].first);
        EXPECT_EQ(Number(row, 1), head[i].second) << head[i].first;
    }
    EXPECT_EQ(Text(9, 0), "RI was extrapolated");
    EXPECT_EQ(Text(9, 1), "No");
    // No TE and TM energy block: an empty row, the heading, an empty row, the header.
    EXPECT_TRUE(Empty(10, 0));
    EXPECT_EQ(Text(11, 0), "Reflected orders:");
    EXPECT_TRUE(Empty(12, 0));
    const char* header[7] = {"Order number", "Efficiency (TE)", "Theta, deg", "Phase TE, deg",
                             "Amplitude TE", "Phi, deg",        "Comment"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(Text(13, c), header[c]);
    }
    // Every order, the omitted one (flag 3) too.
    for (int m = -1; m <= 1; ++m) {
        // Order -1 lands on row 14, order 0 on row 15 and order 1 on row 16.
        const int row = 14 + m + 1;
        EXPECT_EQ(Integer(row, 0), m);
        EXPECT_EQ(Number(row, 1), 0.125 * (m + 2));
        EXPECT_EQ(Number(row, 2), 30.0 * m);
        EXPECT_EQ(Number(row, 3), 90.0 + m);
        EXPECT_EQ(Number(row, 4), 0.5 * (m + 2));
        // The azimuth is one value for the whole step, so it repeats on each reflected order's
        // row.
        EXPECT_EQ(Number(row, 5), 10.0);
    }
    // The remark depends on the order's flag: the Rayleigh order at row 14 has one, while the
    // propagating and the omitted order leave column 6 without a cell.
    EXPECT_EQ(Text(14, 6), "This order is rayleigh");
    EXPECT_TRUE(Empty(15, 6));
    EXPECT_TRUE(Empty(16, 6));
    // No transmitted orders: the block ends with the last reflected order.
    EXPECT_EQ(m_xls.GetMaxRow(), 16);
}

TEST_F(XlsReports, FarFieldOfBothPolarizationsWithTransmittedOrders) {
    CScanParams plan;
    plan.noScanning = 1;
    auto step = MakeStep(true);
    // With the flag set, the row that said "No" names the layer in a third cell, column 2, as an
    // integer.
    step->outParams->ExtrapolationFlag() = 1;
    step->outParams->FirstExtrapolatedLayer() = 3;
    // Replaces the propagating flag that MakeStep gave order 0. Its remark is expected at row 23,
    // the middle one of the reflected rows 22 to 24.
    step->outParams->OrderFlag().GetAt(0).SetValue(ORDER_FLAG_NOT_IN_CENTRAL);
    step->transmittedOrders = std::make_unique<COutParamsForTransmittedOrders>();
    COutParamsForTransmittedOrders& t = *step->transmittedOrders;
    ASSERT_TRUE(t.Allocate(0, 1, true));
    for (int m = 0; m <= 1; ++m) {
        t.SetEfficiency(m, 0.1 * (m + 1));
        t.SetEfficiencyTE(m, 0.05 * (m + 1));
        t.SetEfficiencyTM(m, 0.02 * (m + 1));
        t.SetPolarAngle(m, 5.0 * m);
        // Order 1 gets the value 2, which the report turns into the Rayleigh remark at row 30.
        // Order 0 gets 1 and has no remark.
        t.SetExists(m, m == 1 ? 2 : 1);
    }
    ASSERT_TRUE(ExportFarFieldXls(*step, &plan, &m_xls, 0, false));

    // With both polarizations the head labels lose their "(TE)" suffix, since the separate TE and
    // TM values follow in rows of their own.
    EXPECT_EQ(Text(2, 0), "Energy balance");
    EXPECT_EQ(Text(5, 0), "Transmitted energy");
    EXPECT_EQ(Text(9, 1), "Yes, layer number:");
    EXPECT_EQ(Integer(9, 2), 3);
    const char* split[8] = {"Energy balance TE",     "Absorption TE",        "Reflected energy TE",
                            "Transmitted energy TE", "Energy balance TM",    "Absorption TM",
                            "Reflected energy TM",   "Transmitted energy TM"};
    // Eight split rows take 10 to 17, so the reflected heading moves from row 11 to row 19 and its
    // header from row 13 to row 21.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Text(10 + i, 0), split[i]);
    }
    EXPECT_EQ(Number(10, 1), 0.5);
    EXPECT_EQ(Text(19, 0), "Reflected orders:");
    EXPECT_EQ(Text(21, 1), "Efficiency");
    EXPECT_EQ(Text(21, 3), "Efficiency TE");
    EXPECT_EQ(Text(21, 4), "Efficiency TM");
    EXPECT_EQ(Number(22, 3), 0.0625);
    EXPECT_EQ(Number(22, 4), 0.03125);
    EXPECT_EQ(Text(23, 6), "This order does not exist for central section and central plane wave");
    // Transmitted orders below the reflected ones.
    EXPECT_EQ(Text(26, 0), "Transmitted orders:");
    EXPECT_EQ(Text(28, 0), "Order number");
    EXPECT_EQ(Integer(29, 0), 0);
    EXPECT_EQ(Number(29, 1), 0.1);
    EXPECT_EQ(Number(30, 2), 5.0);
    EXPECT_EQ(Number(30, 3), 0.1);
    // Order 1 gives 0.02 * 2 = 0.04. Multiplying by 1 or 2 does not round, so these products equal
    // the literals exactly.
    EXPECT_EQ(Number(30, 4), 0.04);
    // A Rayleigh transmitted order keeps its azimuth and carries the remark.
    EXPECT_EQ(Number(30, 5), -20.0);
    EXPECT_EQ(Text(30, 6), "This order is rayleigh");
    EXPECT_TRUE(Empty(29, 6));
}

TEST_F(XlsReports, FailedStepGivesTitleAndOneStatusRow) {
    CScanParams plan;
    plan.noScanning = 1;
    // The step carries neither far nor near field results, so both writers have to decide from the
    // status before they touch any result.
    CStepOutParams step;
    step.status.ok = 0;
    step.status.category = CATEGORY_LVX;
    step.status.value = 3;
    ASSERT_TRUE(ExportFarFieldXls(step, &plan, &m_xls, 0, false));
    EXPECT_EQ(Text(0, 0), "Far Field Parameters Report");
    EXPECT_EQ(Text(2, 0), "Calculation failed: Value out of range");
    EXPECT_EQ(m_xls.GetMaxRow(), 2);
    // The second report goes below the first: the last row used was 2, so its title is at row 3
    // and its status at row 5, again with one blank row between.
    ASSERT_TRUE(ExportNearFieldXls(step, &plan, &m_xls, 0, false));
    EXPECT_EQ(Text(3, 0), "Near Field Parameters Report");
    EXPECT_EQ(Text(5, 0), "Calculation failed: Value out of range");
}

TEST_F(XlsReports, FailingTitleOrStatusRowStopsTheWriter) {
    CScanParams plan;
    plan.noScanning = 1;
    auto computed = MakeStep(false);
    CStepOutParams failed;
    failed.status.ok = 0;

    // No workbook: the title row cannot be written.
    CExcelFile none;
    // A computed step is used here so that the status row cannot be the cause of the failure.
    EXPECT_FALSE(ExportFarFieldXls(*computed, &plan, &none, 0, false));
    EXPECT_FALSE(ExportNearFieldXls(*computed, &plan, &none, 0, false));

    // At the foot of the sheet the title still fits, the status row does not.
    m_xls.IncMaxRow(CExcelSheet::kMaxRows - 2);
    // The title takes row kMaxRows - 2 and the blank row kMaxRows - 1, the last row of the sheet.
    // The status row would be kMaxRows, one past the end.
    EXPECT_FALSE(ExportFarFieldXls(failed, &plan, &m_xls, 0, false));
    EXPECT_EQ(Text(CExcelSheet::kMaxRows - 2, 0), "Far Field Parameters Report");
}

TEST_F(XlsReports, ResultBlocksIgnoreTheirCellResults) {
    CScanParams plan;
    plan.noScanning = 1;
    auto step = MakeStep(false);
    // The title fits in the last rows, the result block runs off the sheet.
    m_xls.IncMaxRow(CExcelSheet::kMaxRows - 6);
    // Title at kMaxRows - 6, blank row, then the block from kMaxRows - 4. Four of its rows fit, up
    // to "Transmitted energy (TE)", and the lost rest does not change the result.
    EXPECT_TRUE(ExportFarFieldXls(*step, &plan, &m_xls, 0, false));
    EXPECT_EQ(Text(CExcelSheet::kMaxRows - 6, 0), "Far Field Parameters Report");
    EXPECT_EQ(Text(CExcelSheet::kMaxRows - 4, 0), "Energy balance (TE)");
    EXPECT_EQ(Text(CExcelSheet::kMaxRows - 1, 0), "Transmitted energy (TE)");
}

TEST_F(XlsReports, NearFieldOfBothSides) {
    CScanParams plan;
    plan.noScanning = 1;
    CStepOutParams step;
    step.nearField = std::make_unique<CNearFieldParams>();
    CNearFieldParams& nf = *step.nearField;
    nf.filled = 1;
    nf.twoSides = 1;
    // Allocate gives 0 on success here, the reverse of the transmitted orders' Allocate, which is
    // checked for true.
    ASSERT_EQ(nf.upper.Allocate(1, 1, 1), 0); // points 1 .. 2, TE and TM
    ASSERT_EQ(nf.lower.Allocate(1, 0, 1), 0); // points 1 .. 2, TM only
    for (int p = 1; p <= 2; ++p) {
        // SetAt takes the value first and the index second. Points count from 1.
        nf.upper.collocationX.SetAt(0.25 * p, p);
        nf.upper.collocationY.SetAt(-0.5 * p, p);
        // For TE and for TM the first column (Campl, Re) and the last one (Tder, Im) get values,
        // so the checks at columns 3, 8, 9 and 14 pin both ends of each group.
        nf.upper.te.amplitudeRe.SetAt(1.0 + p, p);
        nf.upper.te.tangentialDerivativeIm.SetAt(2.0 + p, p);
        nf.upper.tm.amplitudeRe.SetAt(3.0 + p, p);
        nf.upper.tm.tangentialDerivativeIm.SetAt(4.0 + p, p);
    }
    nf.lower.tm.normalDerivativeIm.SetAt(7.5, 1);
    ASSERT_TRUE(ExportNearFieldXls(step, &plan, &m_xls, 0, false));

    EXPECT_EQ(Text(2, 0), "Upper border, top side");
    EXPECT_EQ(Text(3, 0), "Collocation points from");
    EXPECT_EQ(Integer(3, 1), 1);
    EXPECT_EQ(Text(3, 2), "to");
    EXPECT_EQ(Integer(3, 3), 2);
    EXPECT_EQ(Text(4, 1), "TE and TM");
    const char* header[15] = {"Number of point", "X coordinate", "Y coordinate", "Campl TE, Re",
                              "Campl TE, Im",    "Nder TE, Re",  "Nder TE, Im",  "Tder TE, Re",
                              "Tder TE, Im",     "Campl TM, Re", "Campl TM, Im", "Nder TM, Re",
                              "Nder TM, Im",     "Tder TM, Re",  "Tder TM, Im"};
    for (int c = 0; c < 15; ++c) {
        EXPECT_EQ(Text(5, c), header[c]);
    }
    EXPECT_TRUE(Empty(5, 15));
    // The header is at row 5, so point 1 is at row 6 and point 2 at row 7. Point 2 has X = 0.25 *
    // 2 = 0.5 and Y = -0.5 * 2 = -1.0.
    EXPECT_EQ(Integer(7, 0), 2);
    EXPECT_EQ(Number(7, 1), 0.5);
    EXPECT_EQ(Number(7, 2), -1.0);
    EXPECT_EQ(Number(7, 3), 3.0);
    EXPECT_EQ(Number(7, 8), 4.0);
    EXPECT_EQ(Number(7, 9), 5.0);
    EXPECT_EQ(Number(7, 14), 6.0);
    EXPECT_TRUE(Empty(7, 15));
    // The lower side after one empty row, with its own polarization.
    EXPECT_TRUE(Empty(8, 0));
    EXPECT_EQ(Text(9, 0), "Lower border, bottom side");
    EXPECT_EQ(Integer(10, 3), 2);
    EXPECT_EQ(Text(11, 1), "TM");
    EXPECT_EQ(Text(12, 3), "Campl TM, Re");
    // Without TE the TM group moves left to start at column 3, so Nder TM, Im is at column 6. The
    // group's six columns end at 8, which leaves column 9 empty.
    EXPECT_EQ(Number(13, 6), 7.5);
    EXPECT_TRUE(Empty(13, 9));
}

// A plan with a wavelength range 500 .. 600 nm by 25 (column 1) and a depth range of border 2
// in two-dimensional scanning 1 together with a second wavelength range.
class XlsStepTitles : public XlsReports {
protected:
    void SetUp() override {
        // This override replaces the base SetUp, so the workbook has to be created by calling it
        // explicitly.
        XlsReports::SetUp();
        ASSERT_TRUE(ScanReal_InsertRange(&m_plan, kWavelengthKind, 500, 600, 25, 100, 50, false,
                                         false, kWavelengthKind, 1));
    }
    CScanParams m_plan;
};

TEST_F(XlsStepTitles, OneDimensionalStep) {
    CStepOutParams step;
    step.status.contextCount = 1;
    step.status.group[0] = SCAN_GROUP_REAL;
    step.status.parameter[0] = kWavelengthKind;
    // Range and step are stored counting from 0 and printed counting from 1. Step 2 is shown as
    // "Step number: 3", with the value 500 + 2 * 25 = 550.
    step.status.range[0] = 0;
    step.status.step[0] = 2;
    char start[64];
    char end[64];
    char by[64];
    // The range limits are fetched as text from the plan, so the expected row tests how the title
    // is put together and not how these numbers are formatted.
    ScanReal_GetRangeStartText(&m_plan, kWavelengthKind, 0, start, 64, false);
    ScanReal_GetRangeEndText(&m_plan, kWavelengthKind, 0, end, 64, false);
    ScanReal_GetRangeStepText(&m_plan, kWavelengthKind, 0, by, 64, false);
    const std::string range =
        std::string("Range number: 1 (from ") + start + " nm to " + end + " nm by " + by + " nm)";

    ASSERT_TRUE(ExportFarFieldTitleXls(step, &m_plan, &m_xls, kWavelengthKind, false));
    EXPECT_EQ(Text(0, 0), "Far Field Parameters Report for scanning step");
    EXPECT_EQ(Text(1, 0), "Wavelength");
    EXPECT_EQ(Text(2, 0), range);
    EXPECT_EQ(Text(3, 0), "Step number: 3 (Wavelength = 550.000000 nm)");
    EXPECT_EQ(m_xls.GetMaxRow(), 4); // one blank row counted

    // The brief form: the parameter's name in one row, no step title.
    ASSERT_TRUE(ExportInputTitleXls(step, &m_plan, &m_xls, kWavelengthKind, true));
    // The blank row 4 was already counted, so the brief title starts at row 5.
    EXPECT_EQ(Text(5, 0), "Scanning parameter: Wavelength");
    EXPECT_EQ(Text(6, 0), range);
    EXPECT_EQ(Text(7, 0), "Step number: 3 (Wavelength = 550.000000 nm)");
}

TEST_F(XlsStepTitles, TwoDimensionalStepWithBorderKind) {
    ASSERT_TRUE(
        ScanReal_InsertRange(&m_plan, kWavelengthKind, 700, 800, 50, 100, 50, false, false, 51, 2));
    ASSERT_EQ(ScanLB_AddItem(&m_plan, kDepthKind, 1, 2), 1); // the first item is numbered 1
    ASSERT_TRUE(
        ScanLB_InsertRange(&m_plan, kDepthKind, 1, 100, 200, 50, 100, 50, false, false, 51, 1));
    CStepOutParams step;
    step.status.contextCount = 2;
    // The wavelength range added here is the second one after that of SetUp, hence index 1 and
    // "Range number: 2". Step 1 gives 700 + 1 * 50 = 750.
    step.status.group[0] = SCAN_GROUP_REAL;
    step.status.parameter[0] = kWavelengthKind;
    step.status.range[0] = 1;
    step.status.step[0] = 1;
    step.status.group[1] = SCAN_GROUP_LB;
    step.status.parameter[1] = kDepthKind;
    step.status.item[1] = 1;
    step.status.range[1] = 0;
    // The depth is 100 + 2 * 50 = 200, printed as step 3.
    step.status.step[1] = 2;
    ASSERT_TRUE(ExportOrdersTitleXls(step, &m_plan, &m_xls, false, 51, false));
    EXPECT_EQ(Text(0, 0), "Transmitted Order Report for scanning step");
    EXPECT_EQ(Text(1, 0), "Wavelength");
    // rfind with position 0 can match at the start alone, so a result of 0 means that the text
    // begins with this prefix.
    EXPECT_EQ(Text(2, 0).rfind("Range number: 2 (from ", 0), 0u);
    EXPECT_EQ(Text(3, 0), "Step number: 2 (Wavelength = 750.000000 nm)");
    // The border item row belongs to the second block only, after one empty row.
    EXPECT_TRUE(Empty(4, 0));
    char name[128];
    ScanLB_GetKindName(&m_plan, kDepthKind, name, 128);
    EXPECT_EQ(Text(5, 0), name);
    EXPECT_EQ(Text(6, 0), "Border number: 1");
    EXPECT_EQ(Text(7, 0).rfind("Range number: 1 (from ", 0), 0u);
    EXPECT_EQ(Text(8, 0).rfind(std::string("Step number: 3 (") + name + " = 200.000000", 0), 0u);
    EXPECT_EQ(m_xls.GetMaxRow(), 9);
}

// Column -1 reads the scanning the step's own context names: a layer group scanned in
// two-dimensional scanning 1 is found there, not in the one-dimensional scanning.
TEST_F(XlsStepTitles, LayerGroupOfTheStepsOwnScanning) {
    constexpr int kShiftKind = SCAN_LB_SHIFT;
    ASSERT_EQ(ScanLB_AddItem(&m_plan, kShiftKind, 0, 1), 1);
    ASSERT_TRUE(ScanLB_SetItemStart(&m_plan, kShiftKind, 1, 0, 5));
    ASSERT_TRUE(ScanLB_SetItemEnd(&m_plan, kShiftKind, 1, 0, 7));
    ASSERT_TRUE(ScanLB_SetItemStep(&m_plan, kShiftKind, 1, 0, 1));
    // The range's column moves the item into scanning 1.
    ASSERT_TRUE(
        ScanLB_InsertRange(&m_plan, kShiftKind, 1, 40, 60, 10, 100, 50, false, false, 51, 1));
    CStepOutParams step;
    step.status.contextCount = 1;
    step.status.group[0] = SCAN_GROUP_LB;
    step.status.parameter[0] = kShiftKind;
    step.status.item[0] = 1;
    step.status.range[0] = 0;
    step.status.step[0] = 1;
    // Names two-dimensional scanning 1 as the place of this context. The column -1 passed below
    // relies on it to find the layer group.
    step.status.scan2D[0] = 1;
    char name[128];
    ScanLB_GetKindName(&m_plan, kShiftKind, name, 128);
    char start[64];
    ASSERT_TRUE(ScanLB_GetRangeStartText(&m_plan, kShiftKind, 1, 1, 0, start, 64, false));

    ASSERT_TRUE(ExportOrdersTitleXls(step, &m_plan, &m_xls, true, -1, false));
    EXPECT_EQ(Text(0, 0), "Reflected Order Report for scanning step");
    EXPECT_EQ(Text(1, 0), name);
    // The line break at the end is part of the cell's text, so the comparison has to include it.
    EXPECT_EQ(Text(2, 0), "Layer interval from 5 to 7 by 1\n");
    EXPECT_EQ(Text(3, 0).rfind(std::string("Range number: 1 (from ") + start, 0), 0u) << Text(3, 0);
    // Step index 1 gives 40 + 1 * 10 = 50 and is printed as step 2.
    EXPECT_EQ(Text(4, 0).rfind(std::string("Step number: 2 (") + name + " = 50.000000", 0), 0u)
        << Text(4, 0);
}

TEST_F(XlsStepTitles, NoScanningGivesTheTitleAndAFailedCellStops) {
    CStepOutParams step;
    m_plan.noScanning = 1;
    ASSERT_TRUE(ExportOrdersTitleXls(step, &m_plan, &m_xls, true, 0, false));
    EXPECT_EQ(Text(0, 0), "Reflected Orders Report");
    // Row 0 holds the title and row 1 is the blank row counted after it.
    EXPECT_EQ(m_xls.GetMaxRow(), 1);

    // A step title too long for a cell: nothing is written, the counter does not move.
    m_plan.noScanning = 0;
    step.status.contextCount = 1;
    step.status.group[0] = SCAN_GROUP_REAL;
    step.status.parameter[0] = kWavelengthKind;
    step.status.range[0] = 0;
    step.status.step[0] = 0;
    // One byte over the limit, so the length alone makes the cell fail.
    const std::string huge(CExcelSheet::kMaxTextBytes + 1, 'x');
    EXPECT_FALSE(WriteStepTitle(step, &m_plan, "t", huge, &m_xls, kWavelengthKind, false));
    EXPECT_EQ(m_xls.GetMaxRow(), 1);
    // With the counter at 1 the next title would begin at row 2, so rows 2 and 3 are where
    // leftovers of the failed call would show.
    EXPECT_TRUE(Empty(2, 0));
    EXPECT_TRUE(Empty(3, 0));
}

TEST_F(XlsReports, ValueAndRelativeRows) {
    // The row and the first column are given by the caller and do not come from the row counter.
    // Name, value and unit go to columns 1, 2 and 3, and 1 is the result on success.
    EXPECT_EQ(ExcelWriteValueRow(&m_xls, 3, 1, "Wavelength", 632.8, "nm"), 1);
    // The relative form adds the relative value at column 4 and the word "Rel" at column 5.
    EXPECT_EQ(ExcelWriteValueRelRow(&m_xls, 4, 1, "Depth", 0.25, "mkm", 0.25), 1);
    EXPECT_EQ(ExcelWriteValueRow(&m_xls, 5, 1, "Fix focus const", 2.0, ""), 1);
    EXPECT_EQ(Text(3, 1), "Wavelength");
    EXPECT_EQ(Number(3, 2), 632.8);
    EXPECT_EQ(Text(3, 3), "nm");
    EXPECT_TRUE(Empty(3, 4));
    EXPECT_EQ(Text(4, 1), "Depth");
    EXPECT_EQ(Number(4, 2), 0.25);
    EXPECT_EQ(Text(4, 3), "mkm");
    EXPECT_EQ(Number(4, 4), 0.25);
    EXPECT_EQ(Text(4, 5), "Rel");
    // An empty unit leaves its cell empty.
    EXPECT_TRUE(Empty(5, 3));
    EXPECT_EQ(m_xls.GetMaxRow(), 5);
}

} // namespace
