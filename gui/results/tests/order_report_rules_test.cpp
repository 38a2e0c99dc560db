#include "gui/core/spreadsheet_export.h"
#include "gui/input/order_selection.h"
#include "gui/results/order_report_rules.h"
#include "model/in_params.h"
#include "model/out_params.h"
#include "model/param_codes.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "reports/excel_file.h"
#include "reports/tests/workbook_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A step of reflected orders -2..1 (order -1 a Rayleigh order, 1 an additional one) and
// transmitted orders -1..1 (order 0 beyond grazing), with values that tell the fields apart.
std::unique_ptr<CStepOutParams> MakeStep(int polarization, bool farField = true) {
    auto step = std::make_unique<CStepOutParams>();
    step->status.ok = 1;
    const bool both = polarization >= 2;
    if (farField) {
        step->outParams = std::make_unique<COutParams>();
        COutParams& out = *step->outParams;
        out.Init();
        out.SetReflectedOrders(-2, 1, both);
        for (int m = -2; m <= 1; ++m) {
            out.Efficiency().GetAt(m).SetValue(0.1 + 0.01 * m);
            out.EfficiencyTE().GetAt(m).SetValue(0.2);
            out.EfficiencyTM().GetAt(m).SetValue(0.3);
            out.DiffractionAngle().GetAt(m).SetValue(90.0);
            out.OrderFlag().GetAt(m).SetValue(ORDER_FLAG_PROPAGATING);
            if (!both) {
                out.Amplitude().GetAt(m).SetValue(0.5);
                out.Phase().GetAt(m).SetValue(180.0);
            }
        }
        out.OrderFlag().GetAt(-1).SetValue(ORDER_FLAG_RAYLEIGH);
        out.OrderFlag().GetAt(1).SetValue(ORDER_FLAG_NOT_IN_CENTRAL);
        out.AzimuthReflected().SetValue(45.0);
        out.AzimuthTransmitted().SetValue(30.0);
        out.PolarizationType().SetValue(polarization);
    }
    step->transmittedOrders = std::make_unique<COutParamsForTransmittedOrders>();
    COutParamsForTransmittedOrders& t = *step->transmittedOrders;
    t.Allocate(-3, 1, both);
    for (int m = -3; m <= 1; ++m) {
        t.SetEfficiency(m, 0.05);
        t.SetPolarAngle(m, 180.0);
        t.SetPhase(m, 90.0);
        t.SetAmplitude(m, 0.8);
    }
    t.SetExists(0, 2);
    return step;
}

struct Report {
    explicit Report(int polarization, bool farField = true)
        : step(MakeStep(polarization, farField)) {
        in.Init();
        in.PolarizationType().SetValue(polarization);
        in.PolarizationAngle().SetValue(90.0);
        in.PhaseDifference().SetValue(30.0);
        selection.reflected.SetRange(-2, 1);
        selection.transmitted.SetRange(-3, 1);
    }
    SOrderReport Get(bool reflected = true) { return {&selection, step.get(), &in, reflected}; }
    std::vector<std::string> Row(int order, bool reflected = true) {
        const SOrderReport r = Get(reflected);
        const std::vector<int> ids = OrderReportColumns(r, 1300).ids;
        std::vector<std::string> texts;
        for (size_t k = 0; k < ids.size(); ++k)
            texts.push_back(OrderReportCellText(r, ids, order, static_cast<int>(k)));
        return texts;
    }
    CLvxOrderSelection selection;
    std::unique_ptr<CStepOutParams> step;
    CInParams in;
};

using Texts = std::vector<std::string>;

} // namespace

// Which cells hold values, by the input's polarization; TE light leaves out "Eff." but its
// width is still counted.
TEST(OrderReportRules, ColumnsAndCellsFollowThePolarization) {
    struct Case {
        int polarization;
        std::vector<int> ids;
        Texts row; // reflected order 0, all columns at 8 digits
    };
    const std::string e = "0.10000000";
    const std::string te = "0.20000000", tm = "0.30000000", ph = "180.00000000", am = "0.50000000",
                      an = "90.00000000", az = "45.00000000", pa = "90.00000000",
                      pd = "30.00000000";
    const Case cases[] = {
        {0,
         {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {"0", te, "--", ph, "--", am, "--", an, az, pa, pd, ""}},
        {1,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {"0", e, "--", tm, "--", ph, "--", am, an, az, pa, pd, ""}},
        {2,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {"0", e, te, tm, "--", "--", "--", "--", an, az, pa, pd, ""}},
        {3,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {"0", e, te, tm, "--", "--", "--", "--", an, az, pa, pd, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.polarization);
        Report report(c.polarization);
        const SOrderReportColumns columns = OrderReportColumns(report.Get(), 1300);
        EXPECT_EQ(columns.ids, c.ids);
        EXPECT_EQ(columns.width, 100); // 1300 / (1 + 12), "Eff." counted even for TE
        EXPECT_EQ(report.Row(0), c.row);
    }
}

TEST(OrderReportRules, CommentsAndHighlightOfBothLines) {
    Report report(1);
    EXPECT_EQ(report.Row(-1).back(), "Rayleigh order");
    EXPECT_EQ(report.Row(1).back(), "Additional order");
    EXPECT_EQ(report.Row(-2).back(), "");
    EXPECT_TRUE(IsOrderReportHighlighted(report.Get(), -1));
    EXPECT_FALSE(IsOrderReportHighlighted(report.Get(), 1));
    EXPECT_FALSE(IsOrderReportHighlighted(report.Get(), 0));
    // The transmitted line: existence flag 2 is the Rayleigh order.
    EXPECT_EQ(report.Row(0, false).back(), "Rayleigh order");
    EXPECT_TRUE(IsOrderReportHighlighted(report.Get(false), 0));
    EXPECT_FALSE(IsOrderReportHighlighted(report.Get(false), 1));
}

// Transmitted orders below the reflected arrays, and a step without far-field output, still
// show their transmitted values; the columns then follow the input's polarization.
TEST(OrderReportRules, TransmittedLineWithoutFarFieldOrBelowIt) {
    Report report(0);
    EXPECT_EQ(report.Row(-3, false)[1], "0.00000000"); // TE efficiency of the record: 0
    EXPECT_EQ(report.Row(-3, false)[0], "-3");
    EXPECT_EQ(report.Row(-3, false)[3], "90.00000000"); // "Phase TE" in degrees
    // Reflected order -3 lies below the far-field arrays: no text.
    EXPECT_EQ(OrderReportCellText(report.Get(), {0, 1}, -3, 0), "");

    Report noFarField(0, false);
    const SOrderReport r = noFarField.Get(false);
    EXPECT_EQ(OrderReportColumns(r, 1300).ids.front(), 0);
    EXPECT_EQ(OrderReportColumns(r, 1300).ids[1], 2); // TE from the input: no "Eff."
    EXPECT_EQ(OrderReportRows(r), (std::vector<int>{1, 0, -1, -2, -3}));
    const Texts row = noFarField.Row(-3, false);
    EXPECT_EQ(row[0], "-3");
    EXPECT_EQ(row[8], "--"); // the transmitted azimuth is a far-field value
    EXPECT_EQ(row[9], "90.00000000");
    // Its reflected line has nothing to show.
    EXPECT_TRUE(OrderReportRows(noFarField.Get(true)).empty());
}

TEST(OrderReportRules, RowsRunDownAndSkipHiddenOrders) {
    Report report(1);
    report.selection.reflected.SetOrderHidden(0, 1);
    EXPECT_EQ(OrderReportRows(report.Get()), (std::vector<int>{1, -1, -2}));
    report.selection.reflected = CLvxOrderSelectionLine(); // min 10000 above max -10000
    EXPECT_TRUE(OrderReportRows(report.Get()).empty());
    // Without a step, an input or a selection: nothing, and the order number column alone.
    SOrderReport none;
    EXPECT_TRUE(OrderReportRows(none).empty());
    EXPECT_EQ(OrderReportColumns(none, 500).ids, std::vector<int>{0});
}

// Three clicks on "Az. angle": radian, grad, degrees; the angle is converted each time.
TEST(OrderReportRules, HeaderClickCyclesTheAngleUnit) {
    Report report(1);
    const std::vector<int> ids = OrderReportColumns(report.Get(), 1300).ids;
    const Texts titles = {"Az. angle, radian", "Az. angle, grad", "Az. angle, deg"};
    const Texts values = {"0.78539816", "50.00000000", "45.00000000"};
    for (size_t click = 0; click < 3; ++click) {
        ASSERT_TRUE(CycleOrderReportUnit(report.selection, 9));
        EXPECT_EQ(OrderReportColumnTitle(report.selection, 8), titles[click]);
        EXPECT_EQ(OrderReportCellText(report.Get(), ids, 0, 9), values[click]);
    }
    for (int id : {0, 1, 2, 3, 6, 7, 12})
        EXPECT_FALSE(CycleOrderReportUnit(report.selection, id)) << id;
    EXPECT_EQ(OrderReportColumnTitle(report.selection, 0), "Eff.");
    EXPECT_EQ(OrderReportColumnTitle(report.selection, 12), "--");
    EXPECT_EQ(OrderReportColumnTitle(report.selection, 3), "Phase TE, deg");
}

// A column's format is that of the record numbered like its position: hiding "Eff.(TE)" gives
// "Eff.(TM)" the format set on the column before it.
TEST(OrderReportRules, FormatFollowsThePosition) {
    Report report(2);
    EXPECT_EQ(OrderReportFormatRecord(2, 3), 2);
    report.selection.columns[2].digits = 3;
    report.selection.columns[2].exponential = true;
    EXPECT_EQ(report.Row(0)[2], "2.000e-01"); // "Eff.(TE)" at position 2
    EXPECT_EQ(report.Row(0)[3], "0.30000000");
    report.selection.columns[1].visible = false;
    EXPECT_EQ(report.Row(0)[2], "3.000e-01"); // "Eff.(TM)" moved to position 2
    // No menu on the order number or the comment.
    EXPECT_EQ(OrderReportFormatRecord(0, 0), -1);
    EXPECT_EQ(OrderReportFormatRecord(11, 12), -1);
    EXPECT_EQ(OrderReportFormatRecord(12, 12), -1);
}

TEST(OrderReportRules, TextReportSource) {
    const STextReportSource temporary = TextReportSource("/r/", "a FF.txt", false, 0);
    EXPECT_EQ(temporary.path, "/r/report1.tmp");
    EXPECT_EQ(temporary.shownName, "Temporary");
    EXPECT_TRUE(temporary.canSave);
    EXPECT_FALSE(temporary.canDelete);
    const STextReportSource saved = TextReportSource("/r/", "a FF.txt", true, 4);
    EXPECT_EQ(saved.path, "/r/a FF.txt");
    EXPECT_EQ(saved.shownName, "a FF.txt");
    EXPECT_FALSE(saved.canSave);
    EXPECT_TRUE(saved.canDelete);
    EXPECT_EQ(TemporaryReportName(2), "report3.tmp");
}

namespace {

// The order report of `report` on the plan with the columns "Order #", "Eff." and "Comment",
// written through the export's call pattern under a one-row task header and read back by the
// independent reader; each cell as "<kind>:<value>", "<empty>" for none.
class CExportedReport {
public:
    CExportedReport(Report& report, CScanParams& plan) {
        const std::string python = FindOpenpyxlPython();
        if (python.empty())
            return;
        const SOrderReport r = report.Get();
        const std::vector<int> ids = {0, 1, 12};
        const std::vector<int> rows = OrderReportRows(r);
        const auto header = [](CExcelFile& xls) {
            const bool ok = xls.SetCellString(0, 0, "Lumavex task") != 0;
            xls.IncMaxRow(1);
            return ok;
        };
        written = RunSpreadsheetExport(m_folder.File("orders.xls"), header, [&](CExcelFile& xls) {
            return WriteOrderReportXls(xls, r, &plan, ids, {kOrderNumberTitle, "Eff.", "Comment"},
                                       rows);
        });
        m_probe = ProbeWorkbook(python, m_folder.File("orders.xlsx"));
        readerFound = true;
    }
    std::string Cell(int row, int column) const {
        if (m_probe.sheets.empty())
            return "<no sheet>";
        const SProbeCell* c = m_probe.Find(m_probe.sheets.at(0), row, column);
        return c != nullptr ? c->kind + ":" + c->value : std::string("<empty>");
    }
    bool Read() const { return m_probe.ok; }
    const std::string& ReaderOutput() const { return m_probe.output; }

    bool readerFound = false;
    bool written = false;

private:
    CTempFolder m_folder;
    SProbeResult m_probe;
};

} // namespace

// The workbook of a reflected report on a wavelength step, read back by the independent reader:
// the task header, the step's title rows, the column titles and the orders as integers.
TEST(OrderReportRules, ExportedWorkbook) {
    constexpr int kWavelengthKind = 1;
    CScanParams plan;
    ASSERT_TRUE(ScanReal_InsertRange(&plan, kWavelengthKind, 500, 600, 25, 100, 50, false, false,
                                     kWavelengthKind, 1));
    Report report(1);
    report.step->status.contextCount = 1;
    report.step->status.group[0] = SCAN_GROUP_REAL;
    report.step->status.parameter[0] = kWavelengthKind;
    report.step->status.range[0] = 0;
    report.step->status.step[0] = 2;
    report.selection.reflected.SetOrderHidden(0, 1);
    const CExportedReport exported(report, plan);
    if (!exported.readerFound)
        GTEST_SKIP() << "no Python with openpyxl";
    ASSERT_TRUE(exported.written);
    ASSERT_TRUE(exported.Read()) << exported.ReaderOutput();
    const auto cell = [&](int row, int column) { return exported.Cell(row, column); };
    EXPECT_EQ(cell(0, 0), "text:Lumavex task");
    EXPECT_EQ(cell(2, 0), "text:Reflected Order Report for scanning step");
    EXPECT_EQ(cell(3, 0), "text:Wavelength");
    EXPECT_EQ(cell(5, 0), "text:Step number: 3 (Wavelength = 550.000000 nm)");
    EXPECT_EQ(cell(7, 0), "text:Order #");
    EXPECT_EQ(cell(7, 2), "text:Comment");
    const std::vector<std::string> orders = {"1", "-1", "-2"};
    for (size_t i = 0; i < orders.size(); ++i)
        EXPECT_EQ(cell(8 + static_cast<int>(i), 0), "integer:" + orders[i]);
    EXPECT_EQ(cell(9, 1), "text:0.09000000");
    EXPECT_EQ(cell(9, 2), "text:Rayleigh order");
    EXPECT_EQ(cell(11, 0), "<empty>");
}

// A step of a one-dimensional scanning of a layer group's vertical shift: the title rows name
// that group's layer interval and its range (the item is kept under scanning 0, which a fixed
// column of two-dimensional scanning 1 would miss).
TEST(OrderReportRules, ExportedWorkbookOfALayerGroupsOneDimensionalScanning) {
    constexpr int kShiftKind = SCAN_LB_SHIFT;
    CScanParams plan;
    ASSERT_EQ(ScanLB_AddItem(&plan, kShiftKind, 0, 1), 1);
    ASSERT_TRUE(ScanLB_SetItemStart(&plan, kShiftKind, 1, 0, 2));
    ASSERT_TRUE(ScanLB_SetItemEnd(&plan, kShiftKind, 1, 0, 4));
    ASSERT_TRUE(ScanLB_SetItemStep(&plan, kShiftKind, 1, 0, 1));
    // The kind's own column: the range belongs to the one-dimensional scannings.
    ASSERT_TRUE(ScanLB_InsertRange(&plan, kShiftKind, 1, 40, 60, 10, 100, 50, false, false,
                                   22 + kShiftKind, 1));
    Report report(2);
    CTaskResult& status = report.step->status;
    status.contextCount = 1;
    status.group[0] = SCAN_GROUP_LB;
    status.parameter[0] = kShiftKind;
    status.item[0] = 1;
    status.range[0] = 0;
    status.step[0] = 1;
    status.scan2D[0] = 0;
    char name[128];
    ScanLB_GetKindName(&plan, kShiftKind, name, 128);
    char start[64], end[64], by[64], unit[64];
    ASSERT_TRUE(ScanLB_GetRangeStartText(&plan, kShiftKind, 1, 0, 0, start, 64, false));
    ASSERT_TRUE(ScanLB_GetRangeEndText(&plan, kShiftKind, 1, 0, 0, end, 64, false));
    ASSERT_TRUE(ScanLB_GetRangeStepText(&plan, kShiftKind, 1, 0, 0, by, 64, false));
    ASSERT_TRUE(ScanLB_GetUnitName(&plan, kShiftKind, 1, 0, unit, 64));
    const std::string u = unit[0] != '\0' ? std::string(" ") + unit : std::string();

    const CExportedReport exported(report, plan);
    if (!exported.readerFound)
        GTEST_SKIP() << "no Python with openpyxl";
    ASSERT_TRUE(exported.written);
    ASSERT_TRUE(exported.Read()) << exported.ReaderOutput();
    EXPECT_EQ(exported.Cell(0, 0), "text:Lumavex task");
    EXPECT_EQ(exported.Cell(2, 0), "text:Reflected Order Report for scanning step");
    EXPECT_EQ(exported.Cell(3, 0), std::string("text:") + name);
    EXPECT_EQ(exported.Cell(4, 0), "text:Layer interval from 2 to 4 by 1\n");
    EXPECT_EQ(exported.Cell(5, 0), std::string("text:Range number: 1 (from ") + start + u + " to " +
                                       end + u + " by " + by + u + ")");
    EXPECT_EQ(exported.Cell(6, 0).rfind(std::string("text:Step number: 2 (") + name + " = 50.0", 0),
              0u)
        << exported.Cell(6, 0);
    EXPECT_EQ(exported.Cell(8, 0), "text:Order #");
    EXPECT_EQ(exported.Cell(9, 0), "integer:1");
}
