// The graph view in the program's own setup under a display, on the computed-result fixture
// whose graph gets more functions along the index at other wavelength steps: the lists and the
// icon buttons read whole at 1280 x 1024, the toggles, the colour dialog (OK and cancelled),
// a function added through "&Add function..." and drawn at the pixels of its values, copy, a
// printed page, the preview, the chart export read back series by series (and one into a
// folder that cannot be written), removal down to nothing, the order efficiency dialog and the
// two commands that add the efficiencies of order -1 (on 1D results of the tests' own, one
// reflecting, one transmitting through a thin phase grating), and a graph of 100 functions of
// 100 points shown and exported.
#include "gui/graphs/lvx_graph_form_view.h"

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/task_records.h"
#include "common/ui/print_margins.h"
#include "common/ui/print_preview.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/toolkit_id_table.h"
#include "gui/app/lumavex_views.h"
#include "gui/core/function_key.h"
#include "gui/core/function_set.h"
#include "gui/core/item_ids.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/open_result.h"
#include "gui/core/plot.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/core/tests/results_fixture.h"
#include "gui/editor/lvx_owner_drawn_button.h"
#include "gui/graphs/draw_eff_dialog.h"
#include "gui/graphs/functions_wnd.h"
#include "gui/graphs/graph_menus.h"
#include "gui/graphs/lvx_plot_dialog.h"
#include "gui/graphs/plot_dialog_controls.h"
#include "gui/graphs/tests/plot_dialog_driving.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/order_selection.h"
#include "gui/input/orders_file.h"
#include "gui/results/results_tab.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_app.h"
#include "gui/shell/project_view.h"
#include "gui/shell/tests/app_test_support.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/param_codes.h"
#include "model/scan_lb.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "reports/tests/workbook_fixtures.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/colordlg.h>
#include <wx/listctrl.h>
#include <wx/print.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using Names = std::vector<std::string>;
using plotdialogtest::Choose;
using plotdialogtest::Click;
using plotdialogtest::ClickRow;
using plotdialogtest::Type;

constexpr int kReflectedEfficiency = 23;
constexpr const char* kLengths = "Lengths";
const char* const kWavelengthRange = "2d scanning 1/Wavelength/Scan range 1";

wxColour ColourOfRef(uint32_t ref) {
    return wxColour(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// The fixture's result with its graph holding the -1st order along the index at `functions`
// wavelength steps spread over the scanning.
bool WriteGraphResult(const SScanResultFixture& r, int functions, std::string* error) {
    if (!WriteScanResult(r, error))
        return false;
    CLvxTaskParams store;
    if (store.LoadAll(r.name) != RESULT_OK || store.LoadGraphs(r.name) != 1)
        return *error = "the result cannot be read back", false;
    CScopedOpenResult open(&store);
    const std::vector<CFunctionSet>& graphs = store.GetGraphs();
    for (size_t i = 0; i < graphs.size(); ++i)
        if (graphs[i].GetName() == kFixtureGraphName)
            store.SetCurrentGraphPosition(static_cast<int>(i));
    CFunctionSet* graph = store.GetCurrentGraph();
    if (graph == nullptr)
        return *error = "the fixture's graph", false;
    const int indexNode =
        static_cast<int>(PackItemId(kItemTypeLayer, 0, static_cast<uint32_t>(SCAN_LB_INDEX_RE), 0));
    graph->RemoveAllFunctions();
    for (int f = 0; f < functions; ++f) {
        CPlot curve;
        curve.BuildForRealScan(store.GetScanParams(), kReflectedEfficiency, SCAN_REAL_WAVELENGTH, 0,
                               0, 1, indexNode, -1, 0, 1, f * r.wavelengthSteps / functions);
        if (!curve.HasPoints())
            return *error = "a curve", false;
        curve.SetColorIndex(graph->TakeColorIndex());
        graph->AddCurveFunction(curve);
    }
    if (store.SaveGraphs(r.name) != 1)
        return *error = "the graphs", false;
    return true;
}

class GraphViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetResultsFolder(folder);
        std::filesystem::create_directories(folder);
        m_probe = SetPrinterProbe([] { return true; });
    }
    void TearDown() override {
        if (wxPreviewFrame* preview = GetOpenPrintPreview()) {
            preview->Close(true);
            Pump(100ms);
        }
        if (app) {
            if (CProjectDoc* document = app->GetDocument())
                document->SetModifiedFlag(false);
            if (CLvxTaskParams* store = Store())
                store->SetGraphsModified(1, 1, 0);
            lvxtest::CloseApp(*app);
        }
        SetMessageReporter(nullptr);
        SetPrinterProbe(m_probe);
    }
    void Start() {
        app = std::make_unique<CProjectApp>(MakeLumavexSetup());
        ASSERT_TRUE(lvxtest::StartApp(*app));
        frame = app->GetMainFrame();
        frame->SetSize(0, 0, 1280, 1024);
        SetMessageReporter(&reporter);
        Pump(150ms);
        Project()->SelectTab(CProjectView::kResultsTab);
        PumpUntil([&] { return !Tab()->IsSelectionPending(); });
        Pump(60ms);
    }
    CProjectView* Project() const { return frame->GetProjectView(); }
    CResultsTab* Tab() const {
        return dynamic_cast<CResultsTab*>(Project()->GetTab(CProjectView::kResultsTab));
    }
    CLvxTaskParams* Store() const {
        return app && app->GetDocument() != nullptr ? &app->GetDocument()->GetTaskParams()
                                                    : nullptr;
    }
    CLvxGraphFormView* View() const {
        return dynamic_cast<CLvxGraphFormView*>(frame->GetRightPane());
    }
    wxTreeItemId Item(const Names& path) const {
        wxTreeItemId at = Tab()->GetTopLevel();
        for (const std::string& text : path) {
            wxTreeItemIdValue cookie;
            wxTreeItemId c = Tab()->GetFirstChild(at, cookie);
            while (c.IsOk() && Tab()->GetItemText(c).utf8_string() != text)
                c = Tab()->GetNextChild(at, cookie);
            if (!c.IsOk())
                return c;
            at = c;
        }
        return at;
    }
    void ShowGraph(const std::string& result) {
        const wxTreeItemId item = Item({result, "Graphs", kFixtureGraphName});
        ASSERT_TRUE(item.IsOk());
        Tab()->SelectItem(item);
        PumpUntil([&] { return !Tab()->IsSelectionPending(); });
        Pump(60ms);
        ASSERT_EQ(frame->GetMainSplitter()->GetViewId(frame->GetRightPane()),
                  CLvxGraphFormView::kViewId);
        ASSERT_NE(View(), nullptr) << "the graph view, not a placeholder";
    }
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, WxIdOfResource(id));
        event.SetEventObject(View());
        View()->ProcessWindowEvent(event);
    }
    bool Checked(int id) const {
        auto* button = dynamic_cast<wxToggleButton*>(View()->GetControl(id));
        return button != nullptr && button->GetValue();
    }
    wxImage ColourButtonFace() {
        auto* button =
            dynamic_cast<CLvxOwnerDrawnButton*>(View()->GetControl(CLvxGraphFormView::kColor));
        EXPECT_NE(button, nullptr);
        return lvxtest::Render(button->GetClientSize(), [&](wxDC& dc) { button->Paint(dc); });
    }

    lvxtest::AppHome home;
    std::string folder;
    std::unique_ptr<CProjectApp> app;
    CMainFrame* frame = nullptr;
    CRecordingMessageReporter reporter;

private:
    FPrinterProbe m_probe;
};

TEST_F(GraphViewTest, AGraphOfThreeFunctionsShowsTogglesRecoloursCopiesPrintsAndExports) {
    std::string error;
    ASSERT_TRUE(WriteGraphResult({"Three", 6, 8}, 3, &error)) << error;
    Start();
    ShowGraph("Three");
    CLvxGraphFormView* view = View();
    CFunctionSet* graph = GetCurrentGraph();
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->GetFunctionCount(), 3);
    // One name, three captions; the last caption selected; its range named.
    EXPECT_EQ(view->GetYList()->GetCount(), 1u);
    EXPECT_EQ(view->GetXList()->GetCount(), 3u);
    EXPECT_EQ(view->GetXList()->GetSelection(), 2);
    EXPECT_NE(view->GetRangeText().find(view->GetXList()->GetStringSelection().utf8_string()),
              std::string::npos);
    EXPECT_NE(view->GetRangeText().find(" - from "), std::string::npos) << view->GetRangeText();
    for (int id : {CLvxGraphFormView::kColor, CLvxGraphFormView::kRemove,
                   CLvxGraphFormView::kExport, CLvxGraphFormView::kAddFunction})
        EXPECT_TRUE(view->GetControl(id)->IsEnabled()) << id;
    for (int id : {CLvxGraphFormView::kRearrange, CLvxGraphFormView::kLogY,
                   CLvxGraphFormView::kGrid, CLvxGraphFormView::kNodes, CLvxGraphFormView::kRanges,
                   CLvxGraphFormView::kLegend, CLvxGraphFormView::kReverseX}) {
        auto* button = dynamic_cast<wxToggleButton*>(view->GetControl(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->GetBitmap().IsOk()) << "the icon of " << id;
        EXPECT_EQ(button->GetToolTipText().utf8_string(), CLvxGraphFormView::ToolTipOf(id));
    }
    EXPECT_EQ(frame->GetCommandState(kCmdPictureRotate), 0);
    EXPECT_EQ(frame->GetCommandState(kCmdGrid), 1);
    lvxtest::ExpectNotCutOff(view);
    Pump(200ms);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "graph_view_three_functions");

    // Each switch flips with its check; log Y travels with the graph and marks it modified.
    CFunctionsWnd* window = view->GetGraphWindow();
    SGraphDisplayOptions& o = window->Options();
    const struct {
        int id;
        bool* flag;
    } toggles[] = {{kCmdGrid, &o.showGrid},
                   {kCmdNodes, &o.showNodes},
                   {kCmdRanges, &o.showRanges},
                   {kCmdLegend, &o.showLegend},
                   {kCmdReverse, &o.reverseX}};
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.id);
        const bool before = *t.flag;
        Command(t.id);
        EXPECT_EQ(*t.flag, !before);
        EXPECT_EQ(Checked(t.id), !before);
        Command(t.id);
        EXPECT_EQ(*t.flag, before);
    }
    EXPECT_FALSE(graph->IsModified()) << "display switches are not the graph's";
    Command(kCmdLogY);
    EXPECT_TRUE(graph->logY);
    EXPECT_TRUE(Checked(kCmdLogY));
    EXPECT_TRUE(graph->IsModified());
    Command(kCmdLogY);
    EXPECT_FALSE(graph->logY);
    graph->SetModified(false);

    // "&Change..." on the desktop's dialog, cancelled, keeps every colour and the flag; the
    // dialog offers the palette as its custom colours.
    std::vector<uint32_t> colours;
    for (const auto& [key, fn] : graph->GetEntries())
        colours.push_back(fn.GetColor());
    const auto palette = [](int i) { return ColourOfRef(kFunctionPalette[i]); };
    wxColour custom3;
    lvxtest::AnswerNextModal(wxID_CANCEL, [&](wxDialog* d) {
        auto* dialog = dynamic_cast<wxColourDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        custom3 = dialog->GetColourData().GetCustomColour(3);
    });
    view->OnChangeColor();
    EXPECT_EQ(custom3, palette(3));
    for (size_t i = 0; i < colours.size(); ++i)
        EXPECT_EQ(graph->GetEntries()[i].second.GetColor(), colours[i]);
    EXPECT_FALSE(graph->IsModified());
    // OK with a colour of the user's own: every function of the name takes it.
    const wxColour chosen(12, 200, 99);
    const uint32_t chosenRef = 0x0063C80C;
    ASSERT_LT(FindPaletteIndex(chosenRef), 0);
    wxColour initial;
    const auto kept = CLvxGraphFormView::SetColourChooser([&](wxWindow*, wxColourData& data) {
        initial = data.GetColour();
        data.SetColour(chosen);
        return true;
    });
    view->OnChangeColor();
    CLvxGraphFormView::SetColourChooser(kept);
    const uint32_t currentColour = colours.back();
    EXPECT_EQ(initial, ColourOfRef(currentColour)) << "the current function's colour first";
    for (const auto& [key, fn] : graph->GetEntries()) {
        EXPECT_EQ(fn.GetColor(), chosenRef);
        EXPECT_FALSE(fn.HasColor());
    }
    EXPECT_TRUE(graph->IsModified());
    const wxImage face = ColourButtonFace();
    EXPECT_EQ(lvxtest::PixelAt(face, face.GetWidth() / 2, face.GetHeight() / 2), chosen);

    // Copy: the window's own picture, at its size.
    EXPECT_TRUE(view->CanEditCopy());
    window->RedrawNow();
    Pump(100ms);
    const wxImage own = window->GetPictureImage();
    view->OnEditCopy();
    wxBitmapDataObject copied;
    ASSERT_TRUE(wxTheClipboard->Open());
    const bool got = wxTheClipboard->GetData(copied);
    wxTheClipboard->Close();
    ASSERT_TRUE(got);
    const wxImage pasted = copied.GetBitmap().ConvertToImage();
    ASSERT_EQ(pasted.GetSize(), window->GetClientSize());
    ASSERT_EQ(own.GetSize(), pasted.GetSize());
    int differing = 0;
    for (int y = 0; y < own.GetHeight(); y += 3)
        for (int x = 0; x < own.GetWidth(); x += 3)
            differing += lvxtest::PixelAt(own, x, y) != lvxtest::PixelAt(pasted, x, y);
    EXPECT_EQ(differing, 0);

    // A printed page: the header's titles above the graph; one page; the preview opens.
    wxPrintDialogData range;
    view->InitPrintPages(range);
    EXPECT_EQ(range.GetMinPage(), 1);
    EXPECT_EQ(range.GetMaxPage(), 1);
    const SDeviceMetrics sheet = MetricsOfSheet(100, 850, 1100);
    CPrintMargins margins;
    margins.SetMargins(SPrintRect{500, 500, 500, 500});
    const SPrintInfo info{DrawRectOf(sheet), 1, 1, 1};
    const auto page = [&](const STaskPrintTitles& titles) {
        margins.SetTitles(titles.title.c_str(), titles.subtitle.c_str());
        return lvxtest::Render(wxSize(850, 1100), [&](wxDC& dc) {
            PrintGraphPage(dc, sheet, *window, margins, info);
        });
    };
    const wxImage printed = page(Store()->GetPrintTitles());
    const wxImage untitled = page({});
    lvxtest::SaveScreenshot(printed, "graph_view_printed_page");
    const SPrintRect content = margins.GetPrintRect(sheet, info);
    const wxRect header(50, 50, 500, content.top - 50);
    EXPECT_GT(lvxtest::CountInk(printed, header), lvxtest::CountInk(untitled, header) + 50);
    EXPECT_GT(lvxtest::CountInk(printed, wxRect(content.left, content.top, content.Width(),
                                                content.bottom - content.top)),
              500)
        << "the graph";
    view->OnPrintPreview();
    ASSERT_TRUE(PumpUntil([] { return GetOpenPrintPreview() != nullptr; }));
    Pump(200ms);
    GetOpenPrintPreview()->Close(true);
    ASSERT_TRUE(PumpUntil([] { return GetOpenPrintPreview() == nullptr; }));

    // The export: one series a curve; into a folder without write permission nothing is left.
    graph->SetModified(false);
    // (The tests may run as root, whom permissions do not stop: the "folder" is a file.)
    const std::string locked = folder + "not a folder";
    {
        std::FILE* f = std::fopen(locked.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_FALSE(view->ExportChart(locked + "/graph.xlsx"));
    EXPECT_TRUE(std::filesystem::is_regular_file(locked));
    EXPECT_EQ(std::filesystem::file_size(locked), 0u);
    EXPECT_EQ(graph->GetFunctionCount(), 3);
    EXPECT_FALSE(graph->IsModified());
    const std::string path = folder + "graph.xlsx";
    lvxtest::AnswerNextFileDialog(path);
    view->OnExportToSpreadsheet();
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string python = FindOpenpyxlPython();
    if (!python.empty()) {
        const SProbeResult probe = ProbeWorkbook(python, path);
        ASSERT_TRUE(probe.ok) << probe.output;
        ASSERT_EQ(probe.charts.size(), 1u);
        EXPECT_EQ(probe.charts[0].series, 3);
        EXPECT_NE(probe.Find(probe.sheets.front(), 0, 0), nullptr) << "the task header";
    }

    // Removing every function empties the lists and leaves Copy and the buttons off.
    for (int i = 0; i < 3; ++i)
        view->OnRemoveFunction();
    EXPECT_TRUE(graph->IsEmpty());
    EXPECT_EQ(view->GetYList()->GetCount(), 0u);
    EXPECT_EQ(view->GetXList()->GetCount(), 0u);
    for (int id :
         {CLvxGraphFormView::kColor, CLvxGraphFormView::kRemove, CLvxGraphFormView::kExport})
        EXPECT_FALSE(view->GetControl(id)->IsEnabled()) << id;
    EXPECT_FALSE(view->CanEditCopy());
    EXPECT_EQ(lvxtest::PixelAt(ColourButtonFace(), 2, 2), wxColour(190, 190, 190));
    EXPECT_TRUE(reporter.shown.empty());
}

// A picture's pixel near `at` (within `radius`, inside the picture) that has the colour.
bool ColourNear(const wxImage& image, const wxPoint& at, const wxColour& colour, int radius = 2) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = at.x + dx, y = at.y + dy;
            if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
                continue;
            const wxColour c = lvxtest::PixelAt(image, x, y);
            if (std::abs(c.Red() - colour.Red()) <= 8 &&
                std::abs(c.Green() - colour.Green()) <= 8 &&
                std::abs(c.Blue() - colour.Blue()) <= 8)
                return true;
        }
    return false;
}

// The pixel of a point of the graph in the window's picture; a point on the plot's edge is
// drawn on its last row or column inside.
wxPoint PixelOf(const CFunctionsWnd& window, double x, double y) {
    const SPlotRect& p = window.GetPlotArea();
    return {std::clamp(window.ValueToColumn(x), p.left, p.right - 1),
            std::clamp(window.ValueToRow(y), p.top, p.bottom - 1)};
}

TEST_F(GraphViewTest, AFunctionAddedThroughTheDialogIsDrawnAtItsValuesAndExported) {
    const SScanResultFixture fixture{"Added", 6, 8};
    std::string error;
    ASSERT_TRUE(WriteGraphResult(fixture, 3, &error)) << error;
    Start();
    ShowGraph(fixture.name);
    CLvxGraphFormView* view = View();
    CFunctionSet* graph = GetCurrentGraph();
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->GetFunctionCount(), 3) << "wavelength steps 0, 2 and 4";
    CFunctionsWnd* window = view->GetGraphWindow();
    graph->SetModified(false);
    // The -1st reflected order along the index at wavelength step 3, between two curves of the
    // graph, so that the bounds stay and the picture before the add can be compared pixel for
    // pixel: chosen in the dialog as a person chooses it.
    const int step = 3;
    const auto valueAt = [&](int i) { return FixtureEfficiency(step, i, fixture); };
    const auto indexAt = [](int i) { return 1.3 + 0.01 * i; };
    window->RedrawNow();
    Pump(100ms);
    const wxImage before = window->GetPictureImage();
    std::vector<wxPoint> pixels;
    for (int i = 0; i < fixture.indexSteps; ++i)
        pixels.push_back(PixelOf(*window, indexAt(i), valueAt(i)));
    lvxtest::OnNextModal([&](wxDialog* d) {
        auto* dialog = dynamic_cast<CLvxPlotDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        Choose(dialog->GetFunctionList(), "Efficiency");
        Type(d, kPlotOrder, "-1");
        Click(dialog->GetTree(), kWavelengthRange);
        ASSERT_EQ(dialog->GetStepList()->GetItemCount(), fixture.wavelengthSteps);
        ClickRow(dialog->GetStepList(), step);
        lvxtest::ClickButton(d, wxID_OK);
    });
    ASSERT_TRUE(lvxtest::ClickButton(view, WxIdOfResource(CLvxGraphFormView::kAddFunction)));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    ASSERT_EQ(graph->GetFunctionCount(), 4);
    EXPECT_TRUE(graph->IsModified());
    EXPECT_TRUE(reporter.shown.empty());
    // The new function is the current one: its caption in the X list, its range described.
    const CFunction* added = graph->FindFunction(view->GetLists().GetSelectedKey());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(view->GetYList()->GetCount(), 1u);
    EXPECT_EQ(view->GetXList()->GetCount(), 4u);
    const std::string caption = view->GetXList()->GetStringSelection().utf8_string();
    EXPECT_EQ(view->GetRangeText().rfind(caption, 0), 0u) << view->GetRangeText();
    const std::vector<SFunctionPoint>& points = added->GetPoints()->points;
    ASSERT_EQ(points.size(), static_cast<size_t>(fixture.indexSteps));
    for (int i = 0; i < fixture.indexSteps; ++i) {
        EXPECT_NEAR(points[i].x, indexAt(i), 1e-9) << i;
        EXPECT_NEAR(points[i].y, valueAt(i), 1e-12) << i;
    }

    // Drawn in its name's colour at the pixels of its known values, where nothing of that
    // colour was before.
    window->RedrawNow();
    Pump(100ms);
    const wxImage image = window->GetPictureImage();
    lvxtest::SaveScreenshot(image, "graph_view_added_function");
    const wxColour colour = ColourOfRef(added->GetColor());
    for (int i = 0; i < fixture.indexSteps; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(PixelOf(*window, indexAt(i), valueAt(i)), pixels[i]) << "the bounds stayed";
        EXPECT_FALSE(ColourNear(before, pixels[i], colour));
        EXPECT_TRUE(ColourNear(image, pixels[i], colour));
    }

    // The chart: one series a function in the graph's order (one quantity: the sort keeps it),
    // each with its function's colour and values.
    const std::string python = FindOpenpyxlPython();
    if (python.empty())
        GTEST_SKIP() << "no openpyxl to read the chart back";
    const std::string path = folder + "added.xlsx";
    lvxtest::AnswerNextFileDialog(path);
    ASSERT_TRUE(lvxtest::ClickButton(view, WxIdOfResource(CLvxGraphFormView::kExport)));
    const SProbeResult probe = ProbeWorkbook(python, path);
    ASSERT_TRUE(probe.ok) << probe.output;
    ASSERT_EQ(probe.charts.size(), 1u) << probe.output;
    const std::vector<SProbeSeries>& series = probe.charts[0].seriesRead;
    ASSERT_EQ(series.size(), 4u) << probe.output;
    int ofTheAdded = -1;
    for (size_t k = 0; k < series.size(); ++k) {
        SCOPED_TRACE(k);
        const CFunction& fn = graph->GetEntries()[k].second;
        EXPECT_EQ(series[k].colour, ProbeColourOfColorRef(fn.GetColor()));
        ASSERT_EQ(series[k].x.size(), fn.GetPoints()->points.size());
        ASSERT_EQ(series[k].y.size(), fn.GetPoints()->points.size());
        // (The workbook keeps 16 significant digits.)
        for (size_t i = 0; i < series[k].y.size(); ++i) {
            EXPECT_DOUBLE_EQ(series[k].x[i], fn.GetPoints()->points[i].x);
            EXPECT_DOUBLE_EQ(series[k].y[i], fn.GetPoints()->points[i].y);
        }
        if (&fn == added)
            ofTheAdded = static_cast<int>(k);
    }
    ASSERT_GE(ofTheAdded, 0);
    for (int i = 0; i < fixture.indexSteps; ++i)
        EXPECT_NEAR(series[ofTheAdded].y[i], valueAt(i), 1e-12);
    EXPECT_NE(probe.Find(probe.sheets.front(), 0, 0), nullptr) << "the task header";
}

TEST_F(GraphViewTest, TheOrderEfficiencyDialogListsTheMarkedKindsInOrder) {
    Start();
    CScanParams plan;
    {
        DrawEffDialog empty(&plan, frame);
        lvxtest::OnNextModal([](wxDialog* d) {
            auto* dialog = dynamic_cast<DrawEffDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->GetList()->GetCount(), 0u);
            lvxtest::ClickButton(d, wxID_OK);
        });
        EXPECT_EQ(empty.ShowModal(), wxID_OK);
        EXPECT_EQ(empty.chosenClass, -1);
    }
    DrawEffDialog dialog(&plan, frame);
    dialog.candidates[1][SCAN_REAL_WAVELENGTH] = 1;
    dialog.candidates[2][0] = 1;
    lvxtest::OnNextModal([](wxDialog* d) {
        auto* shown = dynamic_cast<DrawEffDialog*>(d);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->GetList()->GetCount(), 2u);
        EXPECT_EQ(shown->GetList()->GetString(0), "Wavelength");
        EXPECT_EQ(shown->GetList()->GetString(1), "Number of meridional plane sections");
        EXPECT_EQ(shown->GetList()->GetSelection(), 0);
        shown->GetList()->SetSelection(1);
        lvxtest::ExpectNotCutOff(d);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "graph_view_draw_eff_dialog");
        lvxtest::ClickButton(d, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.chosenClass, 2);
    EXPECT_EQ(dialog.chosenKind, 0);
}

TEST_F(GraphViewTest, AGraphOfAHundredFunctionsOfAHundredPointsShowsAndExports) {
    std::string error;
    ASSERT_TRUE(WriteGraphResult({"Wide", 100, 100}, 100, &error)) << error;
    Start();
    const auto started = std::chrono::steady_clock::now();
    ShowGraph("Wide");
    const auto shown = std::chrono::steady_clock::now();
    CFunctionSet* graph = GetCurrentGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetFunctionCount(), 100);
    EXPECT_EQ(View()->GetXList()->GetCount(), 100u);
    View()->GetGraphWindow()->RedrawNow();
    Pump(100ms);
    EXPECT_GT(lvxtest::CountInk(View()->GetGraphWindow()->GetPictureImage(),
                                wxRect(wxPoint(0, 0), View()->GetGraphWindow()->GetClientSize())),
              1000);
    const std::string path = folder + "wide.xlsx";
    lvxtest::AnswerNextFileDialog(path);
    const auto exportStarted = std::chrono::steady_clock::now();
    View()->OnExportToSpreadsheet();
    const auto exported = std::chrono::steady_clock::now();
    EXPECT_TRUE(std::filesystem::exists(path));
    const auto ms = [](auto d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    std::printf("graph view of 100 x 100: shown in %lld ms, exported in %lld ms\n",
                static_cast<long long>(ms(shown - started)),
                static_cast<long long>(ms(exported - exportStarted)));
    // Far inside the test's time-out.
    EXPECT_LT(ms(exported - exportStarted), 60000);
}

// Range `range` of real kind `kind` in its own column, every step computed: the record
// stamped as the Solver stamps it, non-polarized, energy balances 1 (no balance warning),
// absorption 0, and the rest filled by `fill` (the step's index within its range).
bool ComputeRange(CScanParams& plan, int kind, int range,
                  const std::function<bool(COutParams&, CStepOutParams&, int)>& fill) {
    int steps = 0;
    if (!ScanReal_GetRangeStepCount(&plan, kind, range, &steps, nullptr) || steps < 1)
        return false;
    for (int s = 0; s < steps; ++s) {
        CStepOutParams* step = ScanReal_FindStepOut(&plan, kind, range, s);
        if (step == nullptr)
            return false;
        CTaskResult& status = step->status;
        status.ok = 1;
        status.category = CATEGORY_NO_ERRORS;
        status.contextCount = 1;
        status.group[0] = SCAN_GROUP_REAL;
        status.parameter[0] = kind;
        status.item[0] = -1;
        COutParams& out = *step->outParams;
        out.EnergyBalance().SetValue(1);
        out.EnergyBalanceTE().SetValue(1);
        out.EnergyBalanceTM().SetValue(1);
        out.Absorption().SetValue(0);
        out.PolarizationType().SetValue(OUT_POLARIZATION_NON_POLARIZED);
        if (!fill(out, *step, s))
            return false;
    }
    return true;
}

// Writes the result `name` of a computed one-dimensional plan as the program keeps one: the
// task file (non-polarized light at 500 nm), the default orders and the graph
// kFixtureGraphName of the energy balance along the wavelength's first range.
bool WriteOneDimensionalResult(const char* name, CScanParams& plan, std::string* error) {
    std::string folder;
    GetResultsFolder(folder);
    CLvxInParams input;
    input.Init();
    input.Wavelength().SetValueIn(500, LENGTH_UNIT_NM);
    input.PolarizationType() = OUT_POLARIZATION_NON_POLARIZED;
    std::error_code written;
    if (!CLvxTaskParams::WriteTaskFile(folder + MakeTaskFileName(name), input, plan, {}, 61,
                                       &written))
        return *error = "the task file: " + written.message(), false;
    if (!WriteDefaultOrdersFile(folder + MakeOrdersFileName(name), ORDER_POLARIZATION_NP))
        return *error = "the orders file", false;
    CLvxTaskParams store;
    if (store.LoadAll(name) != RESULT_OK)
        return *error = "the task file cannot be read back", false;
    CScopedOpenResult open(&store);
    CPlot curve;
    curve.BuildForRealScan(store.GetScanParams(), 0, SCAN_REAL_WAVELENGTH, 0, 0, 0, 0, 0, 0, 0, -1);
    CFunctionSet graph;
    graph.SetName(kFixtureGraphName);
    graph.SetAxisTypes(curve.xType, curve.yType);
    if (!curve.HasPoints() || !graph.AddCurveFunction(curve) || store.AddGraph(graph) != 1 ||
        store.SaveGraphs(name) != 1)
        return *error = "the graph", false;
    return true;
}

// A 1D result of three steps along the wavelength (500..520 nm) and three along the period
// (1..1.2 um), whose reflected order -1 has an efficiency; no order is transmitted.
bool WriteLengthsResult(std::string* error) {
    CScanParams plan;
    if (!ScanReal_SetUnit(&plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM) ||
        !ScanReal_InsertRange(&plan, SCAN_REAL_WAVELENGTH, 500, 520, 10, 100, 20, false, false,
                              SCAN_REAL_WAVELENGTH, 1) ||
        !ScanReal_SetUnit(&plan, SCAN_REAL_PERIOD, SCAN_UNIT_MKM) ||
        !ScanReal_InsertRange(&plan, SCAN_REAL_PERIOD, 1, 1.2, 0.1, 100, 20, false, false,
                              SCAN_REAL_PERIOD, 1) ||
        !Scan_CreateStepOuts(&plan))
        return *error = "the plan", false;
    for (int kind : {int(SCAN_REAL_WAVELENGTH), int(SCAN_REAL_PERIOD)})
        if (!ComputeRange(plan, kind, 0, [](COutParams& out, CStepOutParams&, int s) {
                out.SetReflectedOrders(-1, 0, true);
                out.Efficiency().GetAt(-1).SetValue(0.25 + 0.125 * s);
                out.Efficiency().GetAt(0).SetValue(0.5);
                return true;
            }))
            return *error = "the steps", false;
    return WriteOneDimensionalResult(kLengths, plan, error);
}

// A grating that transmits: a thin sinusoidal phase grating, whose order m takes J_m(phi)^2 of
// the light at the phase depth phi = 2 pi a / wavelength (the Raman-Nath regime), a the
// amplitude of the optical path. The amplitude differs for TE and TM so that the two curves
// stand apart; non-polarized light takes their mean.
constexpr const char* kTransmitting = "Transmitting";
constexpr double kPathTE = 150; // nm
constexpr double kPathTM = 90;  // nm
constexpr int kTransmittedEfficiency = 15, kTransmittedEfficiencyTE = 21,
              kTransmittedEfficiencyTM = 22;

double ThinGratingEfficiency(int order, double pathNm, double wavelengthNm) {
    const double j = std::cyl_bessel_j(std::abs(order), 2 * M_PI * pathNm / wavelengthNm);
    return j * j;
}

// The efficiency of transmitted order -1 that quantity `id` (15 total, 21 TE, 22 TM) plots.
double TransmittedMinusOne(int id, double wavelengthNm) {
    const double te = ThinGratingEfficiency(-1, kPathTE, wavelengthNm);
    const double tm = ThinGratingEfficiency(-1, kPathTM, wavelengthNm);
    return id == kTransmittedEfficiencyTE   ? te
           : id == kTransmittedEfficiencyTM ? tm
                                            : (te + tm) / 2;
}

// Two ranges of the wavelength in its own column, 500..560 and 600..640 nm by 20, over the
// grating above: the transmitted orders -1..1 computed, of the reflected ones only the zeroth.
const double kTransmittingRanges[2][3] = {{500, 560, 20}, {600, 640, 20}};

bool WriteTransmittingResult(std::string* error) {
    CScanParams plan;
    if (!ScanReal_SetUnit(&plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM))
        return *error = "the unit", false;
    for (int range : {0, 1}) {
        const double* r = kTransmittingRanges[range];
        if (!ScanReal_InsertRange(&plan, SCAN_REAL_WAVELENGTH, r[0], r[1], r[2], 100, 20, false,
                                  false, SCAN_REAL_WAVELENGTH, range + 1))
            return *error = "a range", false;
    }
    if (!Scan_CreateStepOuts(&plan))
        return *error = "the plan", false;
    for (int range : {0, 1})
        if (!ComputeRange(plan, SCAN_REAL_WAVELENGTH, range,
                          [range](COutParams& out, CStepOutParams& step, int s) {
                              const double wavelength =
                                  kTransmittingRanges[range][0] + kTransmittingRanges[range][2] * s;
                              out.SetReflectedOrders(0, 0, true);
                              out.Efficiency().GetAt(0).SetValue(0);
                              COutParamsForTransmittedOrders& t = *step.transmittedOrders;
                              if (!t.Allocate(-1, 1, true))
                                  return false;
                              for (int m = -1; m <= 1; ++m) {
                                  const double te = ThinGratingEfficiency(m, kPathTE, wavelength);
                                  const double tm = ThinGratingEfficiency(m, kPathTM, wavelength);
                                  t.SetEfficiencyTE(m, te);
                                  t.SetEfficiencyTM(m, tm);
                                  t.SetEfficiency(m, (te + tm) / 2);
                              }
                              return true;
                          }))
            return *error = "the steps", false;
    return WriteOneDimensionalResult(kTransmitting, plan, error);
}

TEST_F(GraphViewTest, OrderMinusOneAsksOnlyWhenSeveralParametersFit) {
    std::string error;
    ASSERT_TRUE(WriteLengthsResult(&error)) << error;
    Start();
    ShowGraph(kLengths);
    CFunctionSet* graph = GetCurrentGraph();
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->GetFunctionCount(), 1);
    EXPECT_TRUE(View()->GetControl(CLvxGraphFormView::kRefl)->IsEnabled());
    EXPECT_FALSE(View()->GetControl(CLvxGraphFormView::kTrans)->IsEnabled())
        << "no transmitted orders";
    // Transmitted: nothing fits, nothing changes, nothing is said.
    graph->SetModified(false);
    View()->OnEMinus1(false);
    EXPECT_EQ(graph->GetFunctionCount(), 1);
    EXPECT_FALSE(graph->IsModified());
    // Reflected: the wavelength and the period fit, so the dialog asks; the period chosen.
    bool asked = false;
    lvxtest::OnNextModal([&](wxDialog* d) {
        auto* dialog = dynamic_cast<DrawEffDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        asked = true;
        ASSERT_EQ(dialog->GetList()->GetCount(), 2u);
        dialog->GetList()->SetSelection(1);
        lvxtest::ClickButton(d, wxID_OK);
    });
    View()->OnEMinus1(true);
    EXPECT_TRUE(asked);
    // Total, TE and TM along the period's range, after the wavelength's energy balance.
    ASSERT_EQ(graph->GetFunctionCount(), 4);
    std::vector<int> ids;
    for (size_t i = 1; i < graph->GetEntries().size(); ++i) {
        const SFunctionKeyFields added = UnpackFunctionKey(graph->GetEntries()[i].second.firstKey);
        ids.push_back(added.id);
        EXPECT_EQ(added.kind, SCAN_REAL_PERIOD);
        EXPECT_EQ(added.orderOrStep, -1);
    }
    EXPECT_EQ(ids, (std::vector<int>{23, 29, 30}));
    EXPECT_TRUE(graph->IsModified());
    EXPECT_EQ(View()->GetYList()->GetCount(), 4u);
    // Cancelled: nothing more.
    lvxtest::OnNextModal([](wxDialog* d) { lvxtest::ClickButton(d, wxID_CANCEL); });
    View()->OnEMinus1(true);
    EXPECT_EQ(graph->GetFunctionCount(), 4);
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(GraphViewTest, TransmittedOrderMinusOneAddsTotalTeAndTmPerRangeWithoutAsking) {
    std::string error;
    ASSERT_TRUE(WriteTransmittingResult(&error)) << error;
    Start();
    ShowGraph(kTransmitting);
    CFunctionSet* graph = GetCurrentGraph();
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->GetFunctionCount(), 1);
    EXPECT_FALSE(View()->GetControl(CLvxGraphFormView::kRefl)->IsEnabled())
        << "no reflected order -1";
    EXPECT_TRUE(View()->GetControl(CLvxGraphFormView::kTrans)->IsEnabled());
    graph->SetModified(false);
    View()->OnEMinus1(true);
    EXPECT_EQ(graph->GetFunctionCount(), 1);
    EXPECT_FALSE(graph->IsModified());
    // The wavelength alone fits: added at once (a dialog nobody scripted fails the test).
    ASSERT_TRUE(lvxtest::ClickButton(View(), WxIdOfResource(CLvxGraphFormView::kTrans)));
    EXPECT_EQ(graph->GetFunctionCount(), 7);
    EXPECT_TRUE(graph->IsModified());
    EXPECT_TRUE(reporter.shown.empty());
    EXPECT_EQ(View()->GetYList()->GetCount(), 4u) << "the balance, total, TE and TM";

    // Total, TE and TM along each range, with the grating's efficiencies, each drawn in its
    // colour at the pixels of those values.
    CFunctionsWnd* window = View()->GetGraphWindow();
    window->RedrawNow();
    Pump(150ms);
    const wxImage image = window->GetPictureImage();
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "graph_view_transmitted_order");
    std::vector<std::pair<int, int>> added; // range, quantity
    for (const auto& [key, fn] : graph->GetEntries()) {
        const SFunctionKeyFields k = UnpackFunctionKey(fn.firstKey);
        if (k.id == 0)
            continue; // the graph's energy balance
        SCOPED_TRACE(testing::Message() << "range " << k.range << ", quantity " << k.id);
        added.emplace_back(k.range, k.id);
        EXPECT_EQ(k.orderOrStep, -1);
        EXPECT_EQ(k.kind, SCAN_REAL_WAVELENGTH);
        ASSERT_TRUE(k.range == 0 || k.range == 1);
        const double* r = kTransmittingRanges[k.range];
        const std::vector<SFunctionPoint>& points = fn.GetPoints()->points;
        ASSERT_EQ(points.size(), static_cast<size_t>(std::lround((r[1] - r[0]) / r[2])) + 1);
        const wxColour colour = ColourOfRef(fn.GetColor());
        for (size_t i = 0; i < points.size(); ++i) {
            const double wavelength = r[0] + r[2] * static_cast<double>(i);
            const double efficiency = TransmittedMinusOne(k.id, wavelength);
            EXPECT_NEAR(points[i].x, wavelength, 1e-9) << i;
            EXPECT_NEAR(points[i].y, efficiency, 1e-12) << i;
            EXPECT_TRUE(ColourNear(image, PixelOf(*window, wavelength, efficiency), colour)) << i;
        }
    }
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added, (std::vector<std::pair<int, int>>{{0, kTransmittedEfficiency},
                                                       {0, kTransmittedEfficiencyTE},
                                                       {0, kTransmittedEfficiencyTM},
                                                       {1, kTransmittedEfficiency},
                                                       {1, kTransmittedEfficiencyTE},
                                                       {1, kTransmittedEfficiencyTM}}));
    // Again: every function is on the graph already, nothing is added. The warn flags let
    // one refusal of each range speak: range 0's total, then (its additions having been
    // silent, which counts as done) range 1's TE.
    reporter.shown.clear();
    View()->OnEMinus1(false);
    EXPECT_EQ(graph->GetFunctionCount(), 7);
    ASSERT_EQ(reporter.shown.size(), 2u);
    for (const SMessageBox& box : reporter.shown)
        EXPECT_EQ(box.text, "This function is already on the graph");
}

} // namespace
