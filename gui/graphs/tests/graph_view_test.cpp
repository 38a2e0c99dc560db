// The graph view in the program's own setup under a display, on the computed-result fixture
// whose graph gets more functions along the index at other wavelength steps: the lists and the
// icon buttons read whole at 1280 x 1024, the toggles, the colour dialog (OK and cancelled),
// copy, a printed page, the preview, the chart export (and one into a folder that cannot be
// written), removal down to nothing, the order efficiency dialog and the two commands that
// add the efficiencies of order -1, and a graph of 100 functions of 100 points shown and
// exported.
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
#include <wx/print.h>
#include <wx/tglbtn.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using Names = std::vector<std::string>;

constexpr int kReflectedEfficiency = 23;
constexpr const char* kLengths = "Lengths";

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
    const auto palette = [](int i) {
        return wxColour(kFunctionPalette[i] & 0xFF, (kFunctionPalette[i] >> 8) & 0xFF,
                        (kFunctionPalette[i] >> 16) & 0xFF);
    };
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
    EXPECT_EQ(initial, wxColour(currentColour & 0xFF, (currentColour >> 8) & 0xFF,
                                (currentColour >> 16) & 0xFF))
        << "the current function's colour first";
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

// A 1D result of three steps along the wavelength (500..520 nm) and three along the period
// (1..1.2 um), non-polarized, whose reflected order -1 has an efficiency; its graph "Lengths"
// holds the energy balance along the wavelength.
bool WriteLengthsResult(std::string* error) {
    std::string folder;
    GetResultsFolder(folder);
    CLvxInParams input;
    input.Init();
    input.Wavelength().SetValueIn(500, LENGTH_UNIT_NM);
    input.PolarizationType() = OUT_POLARIZATION_NON_POLARIZED;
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
        for (int s = 0; s < 3; ++s) {
            CStepOutParams& step = plan.stepOuts[kind][s];
            CTaskResult& status = step.status;
            status.ok = 1;
            status.category = CATEGORY_NO_ERRORS;
            status.contextCount = 1;
            status.group[0] = SCAN_GROUP_REAL;
            status.parameter[0] = kind;
            status.item[0] = -1;
            status.step[0] = s;
            COutParams& out = *step.outParams;
            out.SetReflectedOrders(-1, 0, true);
            out.Efficiency().GetAt(-1).SetValue(0.25 + 0.125 * s);
            out.Efficiency().GetAt(0).SetValue(0.5);
            out.EnergyBalance().SetValue(1);
            out.Absorption().SetValue(0);
            out.PolarizationType().SetValue(OUT_POLARIZATION_NON_POLARIZED);
        }
    std::error_code written;
    if (!CLvxTaskParams::WriteTaskFile(folder + MakeTaskFileName(kLengths), input, plan, {}, 61,
                                       &written))
        return *error = "the task file: " + written.message(), false;
    if (!WriteDefaultOrdersFile(folder + MakeOrdersFileName(kLengths), ORDER_POLARIZATION_NP))
        return *error = "the orders file", false;
    CLvxTaskParams store;
    if (store.LoadAll(kLengths) != RESULT_OK)
        return *error = "the task file cannot be read back", false;
    CScopedOpenResult open(&store);
    CPlot curve;
    curve.BuildForRealScan(store.GetScanParams(), 0, SCAN_REAL_WAVELENGTH, 0, 0, 0, 0, 0, 0, 0, -1);
    CFunctionSet graph;
    graph.SetName(kFixtureGraphName);
    graph.SetAxisTypes(curve.xType, curve.yType);
    if (!curve.HasPoints() || !graph.AddCurveFunction(curve) || store.AddGraph(graph) != 1 ||
        store.SaveGraphs(kLengths) != 1)
        return *error = "the graph", false;
    return true;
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

} // namespace
