// Opening a large result from the Results tab: the computed 2D scanning of 100 x 100 steps of
// the results fixture (gui/core/tests/results_fixture.h), with its graph, table and 3D graph,
// loaded by the results store (its task file and the four side files) and its five groups
// built under the result's item, as selecting the result does. The tree is the tab's tree
// abstraction in memory, so the figure is the program's work without the toolkit's drawing.
//
// Also timed: the folder's rescan that lists the results and loads the current one (the tab's
// refresh), with ten small results beside the large one; the add-function dialogs of the
// graphs on the large result: opening each (the rules of its function list and the full builds
// of its plan trees, with the 100 steps of a wavelength range listed in the 2D dialog) and
// building a function (a curve of 100 points, the 3D grid of 100 x 100); and the user table
// view's work on a table of all 10 000 steps of the large result: the rows "Add rows" collects
// from its step tree (each wavelength step made current and the index's steps paired with it)
// appended to the table, the texts and colours of one screen of 40 rows at the table's end (what
// the list asks for a repaint; the toolkit's drawing comes on top), and the export to a workbook;
// the "Add graph" dialogs' search of the axis types the large result offers, and its full
// far-field report of all 10 000 steps as a text file and as a workbook (the results commands'
// writing, under the wait cursor in the program); the report views' first step of the large
// result (step tree, order cells, far-field text report) and the order report of a step of
// 2001 orders.
//
// Under a display it also paints the 2D graph window (the screen path, into its off-screen
// surface's size) with 100 curves of 100 points each and their markers and legend: the frame
// time of a zoom or move step on such a graph.
//
// The results folder is a temporary one, stored in settings of the benchmark's own and
// removed at the end.
#include "gui/core/function.h"
#include "gui/core/function_key.h"
#include "gui/core/function_set.h"
#include "gui/core/graph_display.h"
#include "gui/core/item_ids.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/open_result.h"
#include "gui/core/plot.h"
#include "gui/core/project_doc.h"
#include "gui/core/spreadsheet_export.h"
#include "gui/core/table.h"
#include "gui/core/tests/results_fixture.h"
#include "gui/editor/scan_step_tree.h"
#include "gui/graphs/functions_wnd.h"
#include "gui/graphs/graph_dialog_rules.h"
#include "gui/graphs/lvx_graph_form_view.h"
#include "gui/graphs/plot_dialog_rules.h"
#include "gui/graphs3d/graph3d_rules.h"
#include "gui/graphs3d/lvx_graph_2d_scanning.h"
#include "gui/input/order_selection.h"
#include "gui/results/memory_results_tree.h"
#include "gui/results/order_report_rules.h"
#include "gui/results/results_commands_rules.h"
#include "gui/results/results_tab_rules.h"
#include "gui/results/table_view_rules.h"
#include "gui/view3d/graphs/lvx3d_picture_2d.h"
#include "gui/view3d/osmesa_context.h"
#include "model/in_params.h"
#include "model/out_params.h"
#include "model/param_codes.h"
#include "model/scan_lb.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "reports/far_field_text_report.h"

#include "common/data_folders.h"
#include "common/registry.h"
#include "platform/tests/temp_folder.h"
#include "reports/step_reports.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const SScanResultFixture kLarge{"Scan 100 x 100", 100, 100};

void BM_OpenResult100x100(benchmark::State& state) {
    for (auto _ : state) {
        CLvxTaskParams store;
        CMemoryResultsTree tree;
        const TreeHandle result = tree.AddTop(kLarge.name);
        if (store.LoadAll(kLarge.name) != RESULT_OK) {
            state.SkipWithError("the result did not load");
            break;
        }
        BuildResultChildren(tree, result, store);
        benchmark::DoNotOptimize(tree.FirstChild(result));
    }
}
BENCHMARK(BM_OpenResult100x100)->Unit(benchmark::kMillisecond);

void BM_RefreshFolderOfElevenResults(benchmark::State& state) {
    for (auto _ : state) {
        CLvxTaskParams store;
        // The large result sorts first and is the one loaded.
        if (store.LoadTaskResults() != RESULT_OK || store.GetTaskName() != kLarge.name) {
            state.SkipWithError("the folder did not load");
            break;
        }
        CMemoryResultsTree tree;
        TreeHandle open = kNoTreeItem;
        for (const std::string& name : store.GetNames()) {
            const TreeHandle item = tree.AddTop(name);
            if (name == store.GetTaskName())
                open = item;
        }
        BuildResultChildren(tree, open, store);
        benchmark::DoNotOptimize(tree.FirstChild(open));
    }
}
BENCHMARK(BM_RefreshFolderOfElevenResults)->Unit(benchmark::kMillisecond);

// The large result loaded and registered as the open one, as the graph windows find it.
class CLargeResultOpen {
public:
    CLargeResultOpen() : m_loaded(m_store.LoadAll(kLarge.name) == RESULT_OK), m_open(&m_store) {}
    bool Loaded() const { return m_loaded; }
    CScanParams* Plan() { return m_store.GetScanParams(); }

private:
    CLvxTaskParams m_store;
    bool m_loaded;
    CScopedOpenResult m_open;
};

// The tree node at a path of labels beginning so ("a/b/c").
ScanNode NodeAt(const CScanPlanTree& tree, const std::string& path) {
    ScanNode at = CScanPlanTree::kTop;
    size_t from = 0;
    while (at != kNoScanNode && from <= path.size()) {
        const size_t end = std::min(path.find('/', from), path.size());
        const std::string part = path.substr(from, end - from);
        ScanNode next = kNoScanNode;
        for (ScanNode child : tree.GetChildren(at))
            if (tree.GetLabel(child).rfind(part, 0) == 0) {
                next = child;
                break;
            }
        at = next;
        from = end + 1;
    }
    return at;
}

constexpr int kLengthAxis = 0;
constexpr int kRealAxis = 3;
constexpr int kNonPolarized = 2;
const char* const kWavelengthRange = "2d scanning 1/Wavelength/Scan range 1";
const char* const kIndexRange = "2d scanning 1/Real part of refractive index/Layer group 1/Scan";

void BM_OpenPlotDialog100x100(benchmark::State& state) {
    CLargeResultOpen result;
    if (!result.Loaded()) {
        state.SkipWithError("the result did not load");
        return;
    }
    for (auto _ : state) {
        CPlotDialogRules rules;
        rules.InitForGraph(kLengthAxis, kRealAxis, kNonPolarized, result.Plan());
        CScanPlanTree tree;
        tree.SetPlan(result.Plan());
        tree.BuildSubtree(kPlotTreeBuild.with1D, kPlotTreeBuild.highlightOnly,
                          kPlotTreeBuild.with1DLayerGroups);
        tree.SelectFirstLeaf(false);
        const std::vector<std::string> steps = rules.StepRows(tree, NodeAt(tree, kWavelengthRange));
        benchmark::DoNotOptimize(rules.AllowedRows().size() + steps.size());
    }
}
BENCHMARK(BM_OpenPlotDialog100x100)->Unit(benchmark::kMillisecond);

void BM_OpenPlotDialog3D100x100(benchmark::State& state) {
    CLargeResultOpen result;
    if (!result.Loaded()) {
        state.SkipWithError("the result did not load");
        return;
    }
    for (auto _ : state) {
        CPlotDialog3DRules rules;
        rules.InitForGraph(kLengthAxis, kRealAxis, kRealAxis, kNonPolarized, result.Plan());
        CScanPlanTree left, right;
        for (CScanPlanTree* tree : {&left, &right}) {
            tree->SetPlan(result.Plan());
            tree->BuildSubtree(kPlotTree3DBuild.with1D, kPlotTree3DBuild.highlightOnly,
                               kPlotTree3DBuild.with1DLayerGroups);
        }
        left.SelectFirstLeaf(true);
        CPlotDialog3DRules::SelectRightTreeStart(right);
        benchmark::DoNotOptimize(rules.AllowedRows().size() + right.GetSelection());
    }
}
BENCHMARK(BM_OpenPlotDialog3D100x100)->Unit(benchmark::kMillisecond);

// OK of the 2D dialog: "Efficiency" of order -1 along the index at wavelength step 50.
void BM_BuildPlotDialogCurve100x100(benchmark::State& state) {
    CLargeResultOpen result;
    if (!result.Loaded()) {
        state.SkipWithError("the result did not load");
        return;
    }
    CPlotDialogRules rules;
    rules.InitForGraph(kLengthAxis, kRealAxis, kNonPolarized, result.Plan());
    CScanPlanTree tree;
    tree.SetPlan(result.Plan());
    tree.BuildSubtree(true, true, true);
    tree.Select(NodeAt(tree, kWavelengthRange));
    for (auto _ : state) {
        CPlot plot;
        CPlotBuilder builder(plot, result.Plan());
        if (!rules.Accept(tree, {15, -1, true}, 50, builder) || !plot.HasPoints()) {
            state.SkipWithError("no curve");
            break;
        }
        benchmark::DoNotOptimize(plot.GetPoints());
    }
}
BENCHMARK(BM_BuildPlotDialogCurve100x100)->Unit(benchmark::kMillisecond);

// OK of the 3D dialog: the grid of "Efficiency" of order -1, the index picked in the left tree.
void BM_BuildPlotDialog3DGrid100x100(benchmark::State& state) {
    CLargeResultOpen result;
    if (!result.Loaded()) {
        state.SkipWithError("the result did not load");
        return;
    }
    CPlotDialog3DRules rules;
    rules.InitForGraph(kLengthAxis, kRealAxis, kRealAxis, kNonPolarized, result.Plan());
    CScanPlanTree left, right;
    for (CScanPlanTree* tree : {&left, &right}) {
        tree->SetPlan(result.Plan());
        tree->BuildSubtree(false, true, false);
    }
    left.Select(NodeAt(left, kIndexRange));
    right.Select(NodeAt(right, kWavelengthRange));
    for (auto _ : state) {
        CPlot plot;
        CPlotBuilder builder(plot, result.Plan());
        if (!rules.Accept(left, right, {15, -1, true}, builder) || !plot.HasGrid()) {
            state.SkipWithError("no grid");
            break;
        }
        benchmark::DoNotOptimize(plot.GetPoints());
    }
}
BENCHMARK(BM_BuildPlotDialog3DGrid100x100)->Unit(benchmark::kMillisecond);

// The large result loaded, its table "Balance" current, and its step tree built.
class CLargeTable {
public:
    bool Load() {
        if (m_store.LoadAll(kLarge.name) != RESULT_OK)
            return false;
        m_store.SetCurrentTablePosition(m_store.FindTable(kFixtureTableName));
        m_tree.SetResultsSource([this] { return &m_store; });
        CScanStepTree::ForgetSelectedStep();
        m_tree.Build();
        return Table() != nullptr && Find({"2d scanning 1", "Wavelength", "Scan range 1"}) != 0;
    }
    CTable* Table() { return m_store.GetCurrentTable(); }
    CLvxTaskParams& Store() { return m_store; }
    // Every step of the result as "Add rows" collects it when a person makes each wavelength
    // step current and presses "<" on the index; the number of rows.
    size_t AddAllRows() {
        const StepNode range = Find({"2d scanning 1", "Wavelength", "Scan range 1"});
        const StepNode wavelength = Find({"2d scanning 1", "Wavelength"});
        StepNode index = kNoStepNode;
        for (StepNode parameter : m_tree.GetChildren(Find({"2d scanning 1"})))
            if (parameter != wavelength)
                index = parameter;
        CPendingTableRows pending;
        const std::vector<StepNode> steps = m_tree.GetChildren(range);
        for (StepNode step : steps) {
            m_tree.Select(step);
            CollectTableRows(m_tree, index, pending);
        }
        CTable& table = *Table();
        table.Rows().clear();
        table.Rows().reserve(pending.Size());
        for (size_t i = 0; i < pending.Size(); ++i)
            table.Rows().push_back(STableRow{pending.First()[i], pending.Second()[i]});
        return table.Rows().size();
    }
    ~CLargeTable() { CScanStepTree::ForgetSelectedStep(); }

private:
    StepNode Find(const std::vector<std::string>& labels) const {
        StepNode at = CScanStepTree::kTop;
        for (const std::string& label : labels) {
            StepNode next = kNoStepNode;
            for (StepNode child : m_tree.GetChildren(at))
                if (m_tree.GetLabel(child) == label)
                    next = child;
            if (next == kNoStepNode)
                return kNoStepNode;
            at = next;
        }
        return at;
    }

    CLvxTaskParams m_store;
    CScanStepTree m_tree;
};

void BM_TableAddAllRows100x100(benchmark::State& state) {
    CLargeTable large;
    if (!large.Load()) {
        state.SkipWithError("the result did not load");
        return;
    }
    for (auto _ : state)
        if (large.AddAllRows() != 10000) {
            state.SkipWithError("not every step was added");
            break;
        }
}
BENCHMARK(BM_TableAddAllRows100x100)->Unit(benchmark::kMillisecond);

void BM_TableScreenOfCells100x100(benchmark::State& state) {
    CLargeTable large;
    if (!large.Load() || large.AddAllRows() != 10000) {
        state.SkipWithError("the table was not made");
        return;
    }
    const CTable& table = *large.Table();
    CScanParams* plan = large.Store().GetScanParams();
    const CInParams* in = &large.Store().GetInParams();
    const int rows = static_cast<int>(table.Rows().size());
    const int columns = static_cast<int>(table.Columns().size());
    for (auto _ : state)
        for (int r = rows - 40; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                benchmark::DoNotOptimize(TableCellText(table, r, c, plan, in));
                benchmark::DoNotOptimize(TableCellLook(plan, table.Rows()[static_cast<size_t>(r)],
                                                       table.Columns()[static_cast<size_t>(c)]));
            }
}
BENCHMARK(BM_TableScreenOfCells100x100)->Unit(benchmark::kMillisecond);

void BM_TableExport100x100(benchmark::State& state) {
    CLargeTable large;
    if (!large.Load() || large.AddAllRows() != 10000) {
        state.SkipWithError("the table was not made");
        return;
    }
    CScopedOpenResult open(&large.Store());
    std::string folder;
    GetResultsFolder(folder);
    const std::string path = folder + "table.xlsx";
    for (auto _ : state)
        if (!large.Table()->ExportToSpreadsheet(large.Store().GetScanParams(),
                                                &large.Store().GetInParams(), path)) {
            state.SkipWithError("the export failed");
            break;
        }
    std::filesystem::remove(path);
}
BENCHMARK(BM_TableExport100x100)->Unit(benchmark::kMillisecond);

bool g_display = false;

// One frame of the 2D graph window: 100 curves of 100 points, nodes and legend on.
void BM_PaintGraphWindow100Curves(benchmark::State& state) {
    if (!g_display) {
        state.SkipWithError("no display");
        return;
    }
    CProjectDoc doc;
    doc.OnNewDocument();
    SetActiveProjectDoc(&doc);
    CFunctionSet graph;
    graph.SetName("Bench graph");
    for (int row = 0; row < 100; ++row) {
        CFunction fn;
        fn.firstKey = PackFunctionKeyReal(14, 1, 0, 0, row - 50, 0, -1);
        fn.secondKey = fn.firstKey;
        fn.xType = 0;
        fn.zType = 0;
        fn.AllocatePoints(100, 1, 1);
        fn.GetPoints()->xUnit = 2;
        for (int k = 0; k < 100; ++k) {
            fn.GetPoints()->points[static_cast<size_t>(k)].x = 400.0 + k;
            fn.GetPoints()->points[static_cast<size_t>(k)].y = std::sin(k * 0.1 + row * 0.05);
        }
        fn.SetColorIndex(row % 16);
        graph.AddCurveFunction(fn);
    }
    doc.GetTaskParams().AddGraph(graph);
    doc.GetTaskParams().SetCurrentGraphPosition(0);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* window =
        new CFunctionsWnd(frame, CFunctionsWnd::kControlId, wxPoint(0, 0), wxSize(1000, 800));
    window->Options().showLegend = true;
    window->ResetBounds();
    window->RecomputeBounds();
    wxBitmap bitmap(window->GetClientSize());
    wxMemoryDC dc(bitmap);
    for (auto _ : state)
        window->DrawGraph(dc, nullptr);
    dc.SelectObject(wxNullBitmap);
    frame->Destroy();
    SetActiveProjectDoc(nullptr);
}
BENCHMARK(BM_PaintGraphWindow100Curves)->Unit(benchmark::kMillisecond);

// The large result loaded once, for the full reports.
class CLargeResult {
public:
    bool Load() { return m_store.LoadAll(kLarge.name) == RESULT_OK; }
    CLvxTaskParams& Store() { return m_store; }

private:
    CLvxTaskParams m_store;
};

void BM_GraphDialogArgumentTypes100x100(benchmark::State& state) {
    CLargeResult large;
    if (!large.Load()) {
        state.SkipWithError("the result did not load");
        return;
    }
    CScanParams* plan = large.Store().GetScanParams();
    for (auto _ : state) {
        benchmark::DoNotOptimize(OfferedGraphArguments(plan));
        benchmark::DoNotOptimize(OfferedGraph3DArguments(plan));
    }
}
BENCHMARK(BM_GraphDialogArgumentTypes100x100)->Unit(benchmark::kMillisecond);

void BM_FullFarFieldTextReport100x100(benchmark::State& state) {
    CLargeResult large;
    if (!large.Load()) {
        state.SkipWithError("the result did not load");
        return;
    }
    CLvxTaskParams& store = large.Store();
    std::string folder;
    GetResultsFolder(folder);
    const std::string path = folder + "far field.txt";
    for (auto _ : state)
        if (!WriteTextReportFile(path, [&](FILE* f) {
                return WriteFarFieldReport(
                    store.GetScanParams(), &store.GetInParams(), f, store.GetTaskName().c_str(),
                    static_cast<std::time_t>(store.GetSaveTime()), store.GetCalculatingTime());
            })) {
            state.SkipWithError("the report was not written");
            break;
        }
    std::filesystem::remove(path);
}
BENCHMARK(BM_FullFarFieldTextReport100x100)->Unit(benchmark::kMillisecond);

void BM_FullFarFieldWorkbook100x100(benchmark::State& state) {
    CLargeResult large;
    if (!large.Load()) {
        state.SkipWithError("the result did not load");
        return;
    }
    CLvxTaskParams& store = large.Store();
    std::string folder;
    GetResultsFolder(folder);
    const std::string path = folder + "far field.xlsx";
    for (auto _ : state)
        if (!RunSpreadsheetExport(
                path, [&](CExcelFile& xls) { return store.WriteTaskSheetHeader(&xls); },
                [&](CExcelFile& xls) {
                    return ExportFarFieldReportXls(store.GetScanParams(), &xls);
                })) {
            state.SkipWithError("the workbook was not written");
            break;
        }
    std::filesystem::remove(path);
}
BENCHMARK(BM_FullFarFieldWorkbook100x100)->Unit(benchmark::kMillisecond)->Iterations(1);
// The two report views on opening the large result: the step tree built and its first step (a
// pair of the 2D scanning) shown, as each view does, the order ranges taken from it, every
// cell of its reflected line and its far-field text report written to the temporary file.
void BM_ReportViewsFirstStep100x100(benchmark::State& state) {
    CLvxTaskParams store;
    if (store.LoadAll(kLarge.name) != RESULT_OK) {
        state.SkipWithError("the result did not load");
        return;
    }
    CScanStepTree tree;
    tree.SetResultsSource([&store] { return &store; });
    std::string folder;
    GetResultsFolder(folder);
    const std::string path = folder + "report1.tmp";
    const int64_t seconds = store.GetCalculatingTime();
    for (auto _ : state) {
        CScanStepTree::ForgetSelectedStep();
        tree.Build();
        tree.ExpandFirstStep();
        CStepOutParams* step =
            tree.GetPartnerStep() != kNoStepNode
                ? tree.GetStepResult2D(tree.GetCurrentStep(), tree.GetPartnerStep())
                : tree.GetStepResult(tree.GetCurrentStep());
        if (step == nullptr) {
            state.SkipWithError("no step was shown");
            break;
        }
        store.UpdateOrderRanges(step);
        const SOrderReport report{&store.GetOrderSelection(), step, &store.GetInParams(), true};
        const std::vector<int> ids = OrderReportColumns(report, 800).ids;
        for (int order : OrderReportRows(report))
            for (size_t k = 0; k < ids.size(); ++k)
                benchmark::DoNotOptimize(
                    OrderReportCellText(report, ids, order, static_cast<int>(k)));
        std::FILE* f = std::fopen(path.c_str(), "w");
        const bool written =
            WriteFarFieldReport(*step, store.GetScanParams(), &store.GetInParams(), f,
                                store.GetTaskName().c_str(), 0, &seconds, -1, false);
        if (f != nullptr)
            std::fclose(f);
        if (!written) {
            state.SkipWithError("the report was not written");
            break;
        }
    }
    CScanStepTree::ForgetSelectedStep();
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReportViewsFirstStep100x100)->Unit(benchmark::kMillisecond);

// The order report of a step of 2001 reflected orders (-1000 … 1000, mixed light, every column
// shown): its rows filled and the text of every cell, what the list asks when all of it is
// drawn or exported.
void BM_OrderReport2001Orders(benchmark::State& state) {
    CStepOutParams step;
    step.outParams = std::make_unique<COutParams>();
    COutParams& out = *step.outParams;
    out.Init();
    out.SetReflectedOrders(-1000, 1000, true);
    out.PolarizationType().SetValue(OUT_POLARIZATION_NON_POLARIZED);
    for (int m = -1000; m <= 1000; ++m) {
        out.Efficiency().GetAt(m).SetValue(1.0 / 2001);
        out.OrderFlag().GetAt(m).SetValue(m % 7 == 0 ? ORDER_FLAG_RAYLEIGH
                                                     : ORDER_FLAG_PROPAGATING);
    }
    CInParams in;
    in.Init();
    in.PolarizationType().SetValue(OUT_POLARIZATION_NON_POLARIZED);
    CLvxOrderSelection selection;
    selection.reflected.SetRange(-1000, 1000);
    const SOrderReport report{&selection, &step, &in, true};
    const std::vector<int> ids = OrderReportColumns(report, 1300).ids;
    for (auto _ : state) {
        const std::vector<int> rows = OrderReportRows(report);
        if (rows.size() != 2001) {
            state.SkipWithError("not every order was listed");
            break;
        }
        for (int order : rows) {
            benchmark::DoNotOptimize(IsOrderReportHighlighted(report, order));
            for (size_t k = 0; k < ids.size(); ++k)
                benchmark::DoNotOptimize(
                    OrderReportCellText(report, ids, order, static_cast<int>(k)));
        }
    }
}
BENCHMARK(BM_OrderReport2001Orders)->Unit(benchmark::kMillisecond);

// ---- the graph view on a graph of 100 functions
//
// The graph view (view 11) over the large result's graph refilled with 100 functions of 100
// points (the -1st reflected order along the index at every wavelength step), run under a
// display: showing the view (its lists and key table filled, the bounds, the zoom extents and
// the graph window painted at once, as its show handler does) and its chart export (100 series
// of 100 points on the task header, written into a workbook).

// The project document made active over the large result, its graph holding 100 functions.
class CLargeGraphDocument {
public:
    CLargeGraphDocument() {
        m_doc.OnNewDocument();
        SetActiveProjectDoc(&m_doc);
        CLvxTaskParams& store = m_doc.GetTaskParams();
        if (store.LoadAll(kLarge.name) != RESULT_OK || store.LoadGraphs(kLarge.name) != 1)
            return;
        m_open = std::make_unique<CScopedOpenResult>(&store);
        const int at = store.FindGraph(kFixtureGraphName);
        if (at == CLvxTaskParams::kNoItem)
            return;
        store.SetCurrentGraphPosition(at);
        CFunctionSet* graph = store.GetCurrentGraph();
        graph->RemoveAllFunctions();
        const int indexNode = static_cast<int>(
            PackItemId(kItemTypeLayer, 0, static_cast<uint32_t>(SCAN_LB_INDEX_RE), 0));
        for (int step = 0; step < kLarge.wavelengthSteps; ++step) {
            CPlot curve;
            curve.BuildForRealScan(store.GetScanParams(), 23, SCAN_REAL_WAVELENGTH, 0, 0, 1,
                                   indexNode, -1, 0, 1, step);
            curve.SetColorIndex(graph->TakeColorIndex());
            if (!curve.HasPoints() || !graph->AddCurveFunction(curve))
                return;
        }
        m_ready = graph->GetFunctionCount() == kLarge.wavelengthSteps;
    }
    ~CLargeGraphDocument() {
        m_open.reset();
        SetActiveProjectDoc(nullptr);
    }
    bool Ready() const { return m_ready; }

private:
    CProjectDoc m_doc;
    std::unique_ptr<CScopedOpenResult> m_open;
    bool m_ready = false;
};

// The view in a frame of 1000 x 900 pixels (about the right pane of a maximised window at
// 1280 x 1024), shown and initialised as the main frame initialises its views; the graph
// window has painted once when it is made.
class CGraphViewFrame {
public:
    CGraphViewFrame() {
        m_frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1000, 900));
        view = new CLvxGraphFormView(m_frame);
        m_frame->Show();
        view->OnInitialUpdate();
        // Until the desktop has mapped the frame and the graph window painted once.
        for (int i = 0; i < 300 && !view->GetGraphWindow()->GetPictureImage().IsOk(); ++i) {
            view->GetGraphWindow()->Refresh(false);
            wxYield();
            wxMilliSleep(10);
        }
    }
    ~CGraphViewFrame() { m_frame->Destroy(); }

    CLvxGraphFormView* view = nullptr;

private:
    wxFrame* m_frame = nullptr;
};

// False, the case skipped with the reason, without a display or the graph.
bool LargeGraphViewReady(benchmark::State& state, const CLargeGraphDocument& document) {
    if (!g_display)
        state.SkipWithError("no display");
    else if (!document.Ready())
        state.SkipWithError("the graph of 100 functions was not made");
    return g_display && document.Ready();
}

void BM_ShowGraphView100Functions(benchmark::State& state) {
    CLargeGraphDocument document;
    if (!LargeGraphViewReady(state, document))
        return;
    CGraphViewFrame frame;
    if (!frame.view->GetGraphWindow()->GetPictureImage().IsOk()) {
        state.SkipWithError("the graph window is not painted");
        return;
    }
    for (auto _ : state)
        frame.view->OnShowView();
    if (frame.view->GetXList()->GetCount() != 100)
        state.SkipWithError("the X list does not hold the 100 functions");
}
BENCHMARK(BM_ShowGraphView100Functions)->Unit(benchmark::kMillisecond);

void BM_ExportGraphChart100Functions(benchmark::State& state) {
    CLargeGraphDocument document;
    if (!LargeGraphViewReady(state, document))
        return;
    CGraphViewFrame frame;
    frame.view->OnShowView();
    std::string folder;
    GetResultsFolder(folder);
    const std::string path = folder + "graph chart.xlsx";
    for (auto _ : state)
        if (!frame.view->ExportChart(path)) {
            state.SkipWithError("the chart was not written");
            break;
        }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportGraphChart100Functions)->Unit(benchmark::kMillisecond);

// ---- the 3D graph view (CLvxGraph2DScanning) over the large result's 3D graph, with a second
// surface 0.05 above the first (under the keys of another range): two grids of 100 x 100.

// The large result open in a document whose current graph is its 3D graph with two surfaces.
class CLargeGraph3D {
public:
    bool Open() {
        CLvxTaskParams& store = m_document.GetTaskParams();
        if (store.LoadAll(kLarge.name) != RESULT_OK || store.LoadGraphs3D(kLarge.name) != 1)
            return false;
        const std::vector<CFunctionSet>& graphs = store.GetGraphs();
        for (size_t i = 0; i < graphs.size(); ++i)
            if (graphs[i].GetName() == kFixtureGraph3DName)
                store.SetCurrentGraphPosition(static_cast<int>(i));
        CFunctionSet* graph = store.GetCurrentGraph();
        if (graph == nullptr || graph->IsEmpty())
            return false;
        CFunction first = graph->GetEntries()[0].second;
        first.SetColorIndex(graph->TakeColorIndex());
        graph->ReplaceFunction(first);
        // Points of its own: copies of a function share theirs.
        const SFunctionGrid& grid = *first.GetGrid();
        CFunction raised;
        raised.AllocatePoints(grid.columns * grid.rows, grid.columns, grid.rows);
        raised.GetPoints()->points = first.GetPoints()->points;
        for (SFunctionPoint& p : raised.GetPoints()->points)
            p.y += 0.05;
        raised.GetPoints()->xUnit = first.GetPoints()->xUnit;
        raised.GetPoints()->yUnit = first.GetPoints()->yUnit;
        raised.GetPoints()->zUnit = first.GetPoints()->zUnit;
        raised.xType = first.xType;
        raised.yType = first.yType;
        raised.zType = first.zType;
        raised.quantityId = first.quantityId;
        const SFunctionKeyFields x = UnpackFunctionKey(first.firstKey);
        const SFunctionKeyFields z = UnpackFunctionKey(first.secondKey);
        raised.firstKey = PackFunctionKeyReal(x.id, x.kind, x.scanning, x.range + 1, x.orderOrStep,
                                              x.variant, x.fixedStep);
        raised.secondKey = PackFunctionKeyItem(z.id, z.kind, z.item, z.scanning, z.range + 1,
                                               z.orderOrStep, z.variant, z.fixedStep);
        raised.SetColorIndex(graph->TakeColorIndex());
        if (!graph->AddGridFunction(raised) || graph->GetEntries().size() != 4)
            return false;
        SetActiveProjectDoc(&m_document);
        return true;
    }
    ~CLargeGraph3D() { SetActiveProjectDoc(nullptr); }
    CFunctionSet* Graph() { return m_document.GetTaskParams().GetCurrentGraph(); }

private:
    CProjectDoc m_document;
};

// The view in a frame of 1280 x 1024, initialised as the main frame initialises its views.
class CGraph3DViewFrame {
public:
    CGraph3DViewFrame() {
        m_frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1280, 1024));
        m_view = new CLvxGraph2DScanning(m_frame);
        m_view->SetSize(m_frame->GetClientSize());
        m_view->OnInitialUpdate();
    }
    ~CGraph3DViewFrame() { m_frame->Destroy(); }
    CLvxGraph2DScanning& View() { return *m_view; }
    // One frame of the picture at its size, off screen.
    bool Frame() {
        const wxSize size = m_view->GetPicture()->GetClientSize();
        m_image = m_view->GetPicture()->GetPictureImage(size.x, size.y);
        benchmark::DoNotOptimize(m_image.GetData());
        return m_image.IsOk();
    }
    // The pixels of the last frame in colour `c` (0x00BBGGRR): that the surfaces were drawn.
    int PixelsOf(uint32_t c) const {
        int n = 0;
        for (int y = 0; y < m_image.GetHeight(); ++y)
            for (int x = 0; x < m_image.GetWidth(); ++x)
                n += m_image.GetRed(x, y) == (c & 0xFF) &&
                     m_image.GetGreen(x, y) == ((c >> 8) & 0xFF) &&
                     m_image.GetBlue(x, y) == ((c >> 16) & 0xFF);
        return n;
    }

private:
    wxFrame* m_frame = nullptr;
    CLvxGraph2DScanning* m_view = nullptr;
    wxImage m_image;
};

// Whether the view can be drawn here (a display, off-screen rendering) and the graph opened.
bool CanDrawGraph3D(benchmark::State& state, CLargeGraph3D& large) {
    if (!g_display || !CLvxOSMesaContext::IsAvailable()) {
        state.SkipWithError("no display or no off-screen rendering");
        return false;
    }
    if (!large.Open()) {
        state.SkipWithError("the result's 3D graph did not open");
        return false;
    }
    return true;
}

// Showing the view for the graph (lists, legend, bounds, scene) and its first frame.
void BM_Graph3DViewShow100x100(benchmark::State& state) {
    CLargeGraph3D large;
    if (!CanDrawGraph3D(state, large))
        return;
    CGraph3DViewFrame frame;
    for (auto _ : state) {
        frame.View().OnShowView(true);
        if (!frame.Frame()) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.PauseTiming();
        frame.View().OnShowView(false);
        state.ResumeTiming();
    }
    for (const auto& entry : large.Graph()->GetEntries())
        if (frame.PixelsOf(entry.second.GetColor()) < 100)
            state.SkipWithError("a surface was not drawn");
}
BENCHMARK(BM_Graph3DViewShow100x100)->Unit(benchmark::kMillisecond);

// A turn of 15 degrees and the frame it draws.
void BM_Graph3DViewTurn100x100(benchmark::State& state) {
    CLargeGraph3D large;
    if (!CanDrawGraph3D(state, large))
        return;
    CGraph3DViewFrame frame;
    frame.View().OnShowView(true);
    frame.Frame();
    for (auto _ : state) {
        frame.View().GetPicture()->Rotate(15, 0, false);
        if (!frame.Frame()) {
            state.SkipWithError("no frame was drawn");
            break;
        }
    }
}
BENCHMARK(BM_Graph3DViewTurn100x100)->Unit(benchmark::kMillisecond);

// "Export to XLS": the task header, both grids and their chart written to a workbook.
void BM_Graph3DExport100x100(benchmark::State& state) {
    CLargeGraph3D large;
    if (!large.Open()) {
        state.SkipWithError("the result's 3D graph did not open");
        return;
    }
    CScopedOpenResult open(&GetActiveProjectDoc()->GetTaskParams());
    const std::string path = std::filesystem::temp_directory_path().string() + "/bench_graph3d_" +
                             std::to_string(std::time(nullptr)) + ".xlsx";
    const CFunctionSet graph = *large.Graph();
    SGraphDisplayOptions options;
    for (auto _ : state) {
        const bool written = RunSpreadsheetExport(
            path, WriteOpenResultTaskHeader,
            [&](CExcelFile& xls) { return WriteGraph3DChart(xls, graph, options, false); },
            ESpreadsheetExport::Chart3D);
        if (!written) {
            state.SkipWithError("the workbook was not written");
            break;
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_Graph3DExport100x100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The toolkit for the window's frame, when there is a display to draw on.
    std::unique_ptr<wxInitializer> toolkit;
    if (std::getenv("DISPLAY") != nullptr) {
        wxApp::SetInstance(new wxApp());
        toolkit = std::make_unique<wxInitializer>(argc, argv);
        g_display = toolkit->IsOk();
    }
    lvxtest::TempFolder temp;
    lvxtest::ScopedEnv config("XDG_CONFIG_HOME", temp.Path() + "/config");
    const std::string folder = temp.Path() + "/Results/";
    std::filesystem::create_directories(folder);
    CRegistry registry;
    if (!registry.WritePath(CRegistry::PathResults, folder.c_str())) {
        std::fprintf(stderr, "the results folder could not be stored in the settings\n");
        return 1;
    }
    std::string error;
    bool written = WriteScanResult(kLarge, &error);
    for (int i = 0; written && i < 10; ++i)
        written = WriteScanResult({"Small " + std::to_string(i), 10, 10}, &error);
    if (!written) {
        std::fprintf(stderr, "the results could not be written: %s\n", error.c_str());
        return 1;
    }
    std::uintmax_t bytes = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder))
        if (file.path().filename().string().starts_with(kLarge.name))
            bytes += file.file_size();
    std::printf("%s: %ju bytes in its five files\n", kLarge.name.c_str(), bytes);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
