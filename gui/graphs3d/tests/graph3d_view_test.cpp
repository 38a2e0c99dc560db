// The 3D graph view in the program's own setup under a display, on the computed-result fixture
// whose 3D graph gets a second surface (the first one's values raised, under other keys): the
// view shown through the Results tab, its opening view, its lists and legend, the buttons it
// enables, the mesh number, the unit menus, the order -1 additions and the 3D side file, hiding
// and showing again, an add through the dialog, and screenshots of the view and of its picture.
#include "gui/graphs3d/lvx_graph_2d_scanning.h"

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/ui/print_margins.h"
#include "common/ui/print_preview.h"
#include "common/ui/tests/gui_test_support.h"
#include "gui/app/lumavex_views.h"
#include "gui/core/function_key.h"
#include "gui/core/function_set.h"
#include "gui/core/function_units.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "gui/core/tests/results_fixture.h"
#include "gui/editor/lvx_scanning_parameters.h"
#include "gui/graphs/lvx_plot_dialog_3d_graph_2d_scan.h"
#include "gui/graphs/plot_dialog_controls.h"
#include "gui/results/results_tab.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_app.h"
#include "gui/shell/project_view.h"
#include "gui/shell/tests/app_test_support.h"
#include "gui/view3d/graphs/lvx3d_picture_2d.h"
#include "gui/view3d/osmesa_context.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "reports/tests/workbook_fixtures.h"

#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/colourdata.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <gtest/gtest.h>

#include <algorithm>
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
using V = CLvxGraph2DScanning;

// The fixture's result with its 3D graph's surface coloured and a second one 0.05 above it,
// filed under the keys of another range.
bool WriteTwoSurfaceResult(const SScanResultFixture& r, std::string* error) {
    if (!WriteScanResult(r, error))
        return false;
    CLvxTaskParams store;
    if (store.LoadAll(r.name) != RESULT_OK)
        return *error = "the result cannot be read back", false;
    store.LoadGraphs3D(r.name);
    const std::vector<CFunctionSet>& graphs = store.GetGraphs();
    for (size_t i = 0; i < graphs.size(); ++i)
        if (graphs[i].GetName() == kFixtureGraph3DName)
            store.SetCurrentGraphPosition(static_cast<int>(i));
    CFunctionSet* graph = store.GetCurrentGraph();
    if (graph == nullptr || graph->IsEmpty())
        return *error = "the fixture's 3D graph", false;
    CFunction first = graph->GetEntries()[0].second;
    first.SetColorIndex(graph->TakeColorIndex());
    graph->ReplaceFunction(first);
    const SFunctionGrid& grid = *first.GetGrid();
    CFunction raised;
    raised.AllocatePoints(grid.columns * grid.rows, grid.columns, grid.rows);
    for (int i = 0; i < grid.columns * grid.rows; ++i) {
        raised.GetPoints()->points[size_t(i)] = first.GetPoints()->points[size_t(i)];
        raised.GetPoints()->points[size_t(i)].y += 0.05;
    }
    raised.GetPoints()->xUnit = first.GetPoints()->xUnit;
    raised.GetPoints()->yUnit = first.GetPoints()->yUnit;
    raised.GetPoints()->zUnit = first.GetPoints()->zUnit;
    const SFunctionKeyFields k = UnpackFunctionKey(first.firstKey);
    raised.firstKey = PackFunctionKeyReal(k.id, k.kind, k.scanning, k.range + 1, k.orderOrStep,
                                          k.variant, k.fixedStep);
    const SFunctionKeyFields z = UnpackFunctionKey(first.secondKey);
    raised.secondKey = z.parameterClass == FUNCTION_KEY_CLASS_ITEM
                           ? PackFunctionKeyItem(z.id, z.kind, z.item, z.scanning, z.range + 1,
                                                 z.orderOrStep, z.variant, z.fixedStep)
                           : PackFunctionKeyReal(z.id, z.kind, z.scanning, z.range + 1,
                                                 z.orderOrStep, z.variant, z.fixedStep);
    raised.xType = first.xType;
    raised.yType = first.yType;
    raised.zType = first.zType;
    raised.quantityId = first.quantityId;
    raised.SetColorIndex(graph->TakeColorIndex());
    if (!graph->AddGridFunction(raised) || graph->GetEntries().size() != 4)
        return *error = "the second surface", false;
    if (store.SaveGraphs3D(r.name) != 1)
        return *error = "the 3D graphs", false;
    return true;
}

class Graph3DViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!CLvxOSMesaContext::IsAvailable(&why))
            GTEST_SKIP() << why;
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
    V* View() const { return dynamic_cast<V*>(frame->GetRightPane()); }
    wxTreeItemId Item(const Names& path) const {
        wxTreeItemId at = Tab()->GetTopLevel();
        for (const std::string& text : path) {
            if (at != Tab()->GetRootItem()) {
                Tab()->Expand(at);
                Pump(30ms);
            }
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
        const wxTreeItemId item = Item({result, "3D Graphs", kFixtureGraph3DName});
        ASSERT_TRUE(item.IsOk());
        Tab()->SelectItem(item);
        PumpUntil([&] { return !Tab()->IsSelectionPending(); });
        Pump(100ms);
        ASSERT_EQ(frame->GetMainSplitter()->GetViewId(frame->GetRightPane()), V::kViewId);
        ASSERT_NE(View(), nullptr) << "the 3D graph view, not a placeholder";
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
    bool Enabled(int id) const { return View()->GetControl(id)->IsEnabled(); }

    lvxtest::AppHome home;
    std::string folder;
    std::unique_ptr<CProjectApp> app;
    CMainFrame* frame = nullptr;
    CRecordingMessageReporter reporter;
    FPrinterProbe m_probe;
};

TEST_F(Graph3DViewTest, TwoSurfacesShowWithTheirListsLegendAndOpeningView) {
    std::string error;
    ASSERT_TRUE(WriteTwoSurfaceResult({"Surfaces", 3, 4}, &error)) << error;
    Start();
    ShowGraph("Surfaces");
    V* view = View();
    CLvx3DPicture2D* picture = view->GetPicture();
    ASSERT_NE(picture, nullptr);
    CFunctionSet* graph = GetCurrentGraph();
    ASSERT_NE(graph, nullptr);
    // Two functions, each filed under both keys.
    ASSERT_EQ(graph->GetEntries().size(), 4u);

    // A graph never turned opens at the picture's first view, from a distance that shows the
    // whole cube.
    EXPECT_DOUBLE_EQ(picture->GetState().GetAzimuth(), 320.0);
    EXPECT_DOUBLE_EQ(picture->GetState().GetElevation(), 10.0);
    EXPECT_DOUBLE_EQ(picture->GetState().GetCamera()[0], 0.0);
    EXPECT_DOUBLE_EQ(picture->GetState().GetCamera()[1], 0.0);
    EXPECT_DOUBLE_EQ(picture->GetState().GetCamera()[2], V::kFirstCameraZ);

    // One quantity; its two pieces in the X list, the first selected.
    EXPECT_EQ(view->GetList(EGraph3DList::Y)->GetCount(), 1u);
    EXPECT_EQ(view->GetList(EGraph3DList::X)->GetCount(), 2u);
    EXPECT_GE(view->GetList(EGraph3DList::X)->GetSelection(), 0);
    EXPECT_FALSE(view->GetScanningText().empty());
    EXPECT_NE(view->GetScanningText().find(" - from "), std::string::npos)
        << view->GetScanningText();

    // Every exchange to the controls (the last step of showing the view) disables colour,
    // remove and export; the control's next frame with surfaces enables them again.
    view->UpdateData(false);
    for (int id : {V::kColor, V::kRemove, V::kExport})
        EXPECT_FALSE(Enabled(id)) << id;
    Command(V::kGrid);
    EXPECT_TRUE(Checked(V::kGrid));
    EXPECT_TRUE(picture->Display().grid);
    EXPECT_TRUE(view->GetOptions().showGrid);
    for (int id : {V::kColor, V::kRemove, V::kExport})
        EXPECT_TRUE(Enabled(id)) << id;

    // The legend lists both surfaces in their colours.
    Command(V::kLegend);
    EXPECT_TRUE(Checked(V::kLegend));
    EXPECT_EQ(view->GetLegend().rows, 2);
    EXPECT_NE(view->GetLegend().colours[0], view->GetLegend().colours[1]);
    for (int row = 0; row < 2; ++row) {
        bool known = false;
        for (const auto& entry : graph->GetEntries())
            known = known || entry.second.GetColor() == view->GetLegend().colours[row];
        EXPECT_TRUE(known) << row;
    }
    // The bounds the scene was built with enclose the values.
    EXPECT_LT(view->GetOptions().dataBounds.yMin, view->GetOptions().dataBounds.yMax);

    // The view fits the screen; the picture shows both surfaces' colours.
    lvxtest::ExpectNotCutOff(view);
    Pump(300ms);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "graph3d_view_two_surfaces");
    const wxSize size = picture->GetClientSize();
    const wxImage image = picture->GetPictureImage(size.x, size.y);
    ASSERT_TRUE(image.IsOk());
    lvxtest::SaveScreenshot(image, "graph3d_view_picture");
    for (const auto& entry : graph->GetEntries()) {
        const uint32_t c = entry.second.GetColor();
        int n = 0;
        for (int y = 0; y < image.GetHeight(); y += 2)
            for (int x = 0; x < image.GetWidth(); x += 2)
                n += image.GetRed(x, y) == (c & 0xFF) &&
                     image.GetGreen(x, y) == ((c >> 8) & 0xFF) &&
                     image.GetBlue(x, y) == ((c >> 16) & 0xFF);
        EXPECT_GT(n, 50) << "colour " << std::hex << c;
    }
    // Black from the colour dialog becomes a dark grey the background does not hide; the
    // legend follows.
    const auto previous = V::SetColourChooser([](wxWindow*, wxColourData& data) {
        data.SetColour(*wxBLACK);
        return true;
    });
    Command(V::kColor);
    V::SetColourChooser(previous);
    int dark = 0;
    for (const auto& entry : graph->GetEntries())
        dark += entry.second.GetColor() == kGraph3DNearBlack;
    EXPECT_EQ(dark, 2) << "one function, under both keys";
    EXPECT_TRUE(view->GetLegend().colours[0] == kGraph3DNearBlack ||
                view->GetLegend().colours[1] == kGraph3DNearBlack);
    // The export through the file dialog: the task header and the grids.
    const std::string path = folder + "surfaces.xlsx";
    lvxtest::AnswerNextFileDialog(path);
    view->OnExportToSpreadsheet();
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string python = FindOpenpyxlPython();
    if (!python.empty()) {
        const SProbeResult probe = ProbeWorkbook(python, path);
        ASSERT_TRUE(probe.ok) << probe.output;
        EXPECT_NE(probe.Find(probe.sheets.front(), 0, 0), nullptr) << "the task header";
        EXPECT_EQ(probe.charts.size(), 2u) << "a chart a grid";
    }

    // Copy is offered for a graph with functions.
    EXPECT_TRUE(view->CanEditCopy());

    // A printed page: the header's titles and the picture; one page; the preview opens and
    // leaves on the clipboard what the user put there.
    wxPrintDialogData range;
    view->InitPrintPages(range);
    EXPECT_EQ(range.GetMinPage(), 1);
    EXPECT_EQ(range.GetMaxPage(), 1);
    const SDeviceMetrics sheet = MetricsOfSheet(100, 850, 1100);
    CPrintMargins margins;
    margins.SetMargins(SPrintRect{500, 500, 500, 500});
    const SPrintInfo info{DrawRectOf(sheet), 1, 1, 1};
    const auto page = [&](const STaskPrintTitles& titles, const wxImage& picture) {
        margins.SetTitles(titles.title.c_str(), titles.subtitle.c_str());
        return lvxtest::Render(wxSize(850, 1100), [&](wxDC& dc) {
            PrintGraph3DPage(dc, sheet, picture, margins, info);
        });
    };
    const wxImage printed = page(Store()->GetPrintTitles(), image);
    const wxImage untitled = page({}, image);
    const wxImage blank = page(Store()->GetPrintTitles(), wxImage());
    lvxtest::SaveScreenshot(printed, "graph3d_view_printed_page");
    const wxRect all(0, 0, 850, 1100);
    EXPECT_GT(lvxtest::CountInk(printed, all), lvxtest::CountInk(untitled, all) + 50)
        << "the titles";
    EXPECT_GT(lvxtest::CountInk(printed, all), lvxtest::CountInk(blank, all) + 5000)
        << "the picture";
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("kept"));
    wxTheClipboard->Close();
    view->OnPrintPreview();
    ASSERT_TRUE(PumpUntil([] { return GetOpenPrintPreview() != nullptr; }));
    Pump(200ms);
    GetOpenPrintPreview()->Close(true);
    ASSERT_TRUE(PumpUntil([] { return GetOpenPrintPreview() == nullptr; }));
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), "kept");
}

TEST_F(Graph3DViewTest, UnitMenusFollowTheScanningAndRefuseRelativeUnits) {
    std::string error;
    ASSERT_TRUE(WriteTwoSurfaceResult({"Units", 3, 4}, &error)) << error;
    Start();
    ShowGraph("Units");
    V* view = View();
    CFunctionSet* graph = GetCurrentGraph();
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->GetXType(), AXIS_TYPE_LENGTH);
    std::vector<std::pair<std::string, bool>> items;
    V::SetUnitMenuHookForTesting([&](wxMenu& menu) {
        for (wxMenuItem* item : menu.GetMenuItems())
            items.emplace_back(item->GetItemLabelText().utf8_string(), item->IsEnabled());
    });
    // The wavelength is scanned: "1/wavelength" grayed, "eV" offered, "1/period" offered.
    Command(V::kUnitX);
    const std::vector<std::pair<std::string, bool>> length = {
        {"A", true}, {"nm", true},       {"mkm", true},           {"mm", true},
        {"m", true}, {"1/period", true}, {"1/wavelength", false}, {"eV", true}};
    EXPECT_EQ(items, length);
    EXPECT_FALSE(Checked(V::kUnitX));
    // The index axis has no units: no menu, the button up again.
    items.clear();
    ASSERT_NE(graph->GetZType(), AXIS_TYPE_LENGTH);
    Command(V::kUnitZ);
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(Checked(V::kUnitZ));
    // A length on Z: its own popup, grayed and offered as the X one.
    const int zType = graph->GetZType();
    graph->SetAxisTypes3(graph->GetXType(), graph->GetYType(), AXIS_TYPE_LENGTH);
    Command(V::kUnitZ);
    graph->SetAxisTypes3(graph->GetXType(), graph->GetYType(), zType);
    std::vector<std::pair<std::string, bool>> lengthZ = length;
    lengthZ.back().first = "eVz";
    EXPECT_EQ(items, lengthZ);
    EXPECT_FALSE(Checked(V::kUnitZ));
    V::SetUnitMenuHookForTesting({});

    // "1/wavelength" while the wavelength is scanned: refused, unit and values kept.
    const int unit = graph->GetXUnit();
    const double x0 = graph->GetEntries()[0].second.GetPoints()->points[0].x;
    reporter.shown.clear();
    view->ChangeAxisUnit(9, 0);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, V::kUnitRelativeError);
    EXPECT_EQ(graph->GetXUnit(), unit);
    EXPECT_EQ(graph->GetEntries()[0].second.GetPoints()->points[0].x, x0);
    // Micrometres: every point in the new unit, the caption with it.
    Command(32867);
    EXPECT_EQ(graph->GetXUnit(), AXIS_UNIT_MKM);
    EXPECT_NEAR(graph->GetEntries()[0].second.GetPoints()->points[0].x, x0 / 1000, 1e-12);
    EXPECT_NE(view->GetAxisCaptions()[0].find(GetAxisUnitName(AXIS_UNIT_MKM)), std::string::npos)
        << view->GetAxisCaptions()[0];

    // The period scanned as well: "1/period" grayed too, and refused with the same message.
    ASSERT_TRUE(ScanReal_InsertRange(Store()->GetScanParams(), SCAN_REAL_PERIOD, 1000, 1200, 100,
                                     100, 20, false, false, SCAN_REAL_PERIOD, 1));
    items.clear();
    V::SetUnitMenuHookForTesting([&](wxMenu& menu) {
        for (wxMenuItem* item : menu.GetMenuItems())
            items.emplace_back(item->GetItemLabelText().utf8_string(), item->IsEnabled());
    });
    Command(V::kUnitX);
    V::SetUnitMenuHookForTesting({});
    std::vector<std::pair<std::string, bool>> both = length;
    both[5].second = false;
    EXPECT_EQ(items, both);
    const double x1 = graph->GetEntries()[0].second.GetPoints()->points[0].x;
    reporter.shown.clear();
    view->ChangeAxisUnit(8, 0);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, V::kUnitRelativeError);
    EXPECT_EQ(graph->GetXUnit(), AXIS_UNIT_MKM);
    EXPECT_EQ(graph->GetEntries()[0].second.GetPoints()->points[0].x, x1);
}

// Both sides' efficiencies of order -1 over the fixture's scanning (the wavelength by the index,
// one range each); the transmitted grid saved in the 3D side file and read back.
TEST_F(Graph3DViewTest, OrderMinusOneAddsTheScanningsGridsThatTheSideFileKeeps) {
    const SScanResultFixture fixture{"Orders", 3, 4};
    std::string error;
    ASSERT_TRUE(WriteTwoSurfaceResult(fixture, &error)) << error;
    Start();
    ShowGraph("Orders");
    V* view = View();
    CFunctionSet* graph = GetCurrentGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(Enabled(V::kRefl));
    EXPECT_TRUE(Enabled(V::kTrans));
    const size_t before = graph->GetEntries().size();

    reporter.shown.clear();
    Command(V::kTrans);
    EXPECT_TRUE(reporter.shown.empty());
    const CFunction* trans = nullptr;
    for (const auto& entry : graph->GetEntries())
        if (UnpackFunctionKey(entry.second.firstKey).id == 15)
            trans = &entry.second;
    ASSERT_NE(trans, nullptr) << "the transmitted efficiency";
    const SFunctionKeyFields x = UnpackFunctionKey(trans->firstKey);
    const SFunctionKeyFields z = UnpackFunctionKey(trans->secondKey);
    EXPECT_EQ(x.parameterClass, FUNCTION_KEY_CLASS_REAL);
    EXPECT_EQ(x.kind, SCAN_REAL_WAVELENGTH);
    EXPECT_EQ(x.orderOrStep, -1);
    EXPECT_EQ(z.parameterClass, FUNCTION_KEY_CLASS_ITEM);
    EXPECT_EQ(z.kind, SCAN_LB_INDEX_RE);
    // What the axis captions are made of: the quantity, the real X and the layer Z parameter.
    EXPECT_EQ(trans->quantityId, 15);
    EXPECT_EQ(trans->xScanKind, 2);
    EXPECT_EQ(trans->xScanIndex, SCAN_REAL_WAVELENGTH);
    EXPECT_EQ(trans->zScanKind, 3);
    ASSERT_NE(trans->GetGrid(), nullptr);
    ASSERT_EQ(trans->GetGrid()->columns, 3);
    ASSERT_EQ(trans->GetGrid()->rows, 4);
    // Each transmitted order takes 0.3 of what the -1st reflected one leaves.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(trans->GetPoints()->points[size_t(3 * j + i)].y,
                        0.3 * (1 - FixtureEfficiency(i, j, fixture)), 1e-12)
                << i << ", " << j;
    // Total, TE and TM (the unpolarized light has both), each under its two keys.
    EXPECT_EQ(graph->GetEntries().size(), before + 6);
    EXPECT_EQ(view->GetList(EGraph3DList::Y)->GetCount(), 4u);
    EXPECT_NE(Store()->AreGraphsModified(), 0);

    // The reflected total is the fixture's own grid: refused with the one message of the
    // command; TE and TM are added quietly.
    reporter.shown.clear();
    Command(V::kRefl);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, CLvx3DPicture2D::kAlreadyMessage);
    EXPECT_EQ(graph->GetEntries().size(), before + 10);
    EXPECT_EQ(view->GetList(EGraph3DList::Y)->GetCount(), 6u);

    Command(V::kLegend);
    EXPECT_EQ(view->GetLegend().rows, 7);
    Pump(300ms);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "graph3d_view_order_minus_one");

    // The side file: every grid again under both of its keys, with its values; of the graph's
    // view state only the logarithmic Y flag.
    graph->logY = true;
    graph->cameraZ = 6.5;
    ASSERT_EQ(Store()->SaveGraphs3D(fixture.name), 1);
    CLvxTaskParams reread;
    ASSERT_EQ(reread.LoadAll(fixture.name), RESULT_OK);
    reread.LoadGraphs3D(fixture.name);
    const CFunctionSet* saved = nullptr;
    for (const CFunctionSet& g : reread.GetGraphs())
        if (g.GetName() == kFixtureGraph3DName)
            saved = &g;
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetEntries().size(), graph->GetEntries().size());
    EXPECT_TRUE(saved->logY);
    EXPECT_EQ(saved->cameraZ, 1.0);
    for (FunctionKey key : {trans->firstKey, trans->secondKey}) {
        const CFunction* back = saved->FindFunction(key);
        ASSERT_NE(back, nullptr) << std::hex << key;
        ASSERT_NE(back->GetGrid(), nullptr);
        EXPECT_EQ(back->GetGrid()->columns, 3);
        EXPECT_EQ(back->GetGrid()->rows, 4);
        ASSERT_EQ(back->GetPoints()->GetCount(), 12);
        for (int i = 0; i < 12; ++i)
            EXPECT_DOUBLE_EQ(back->GetPoints()->points[size_t(i)].y,
                             trans->GetPoints()->points[size_t(i)].y);
        EXPECT_EQ(back->GetColor(), trans->GetColor());
    }
}

// Hidden by another item's view and shown again: the legend is back, and the view the graph
// holds (here one set while it was shown) is where the picture opens.
TEST_F(Graph3DViewTest, TheLegendAndTheGraphsViewComeBackWhenShownAgain) {
    std::string error;
    ASSERT_TRUE(WriteTwoSurfaceResult({"Again", 3, 4}, &error)) << error;
    Start();
    ShowGraph("Again");
    V* view = View();
    CLvx3DPicture2D* picture = view->GetPicture();
    Command(V::kLegend);
    ASSERT_TRUE(Checked(V::kLegend));
    ASSERT_EQ(view->GetLegend().rows, 2);
    CFunctionSet* graph = GetCurrentGraph();
    graph->rotationY = 200;
    graph->rotationX = 30;
    graph->cameraX = 0.5;
    graph->cameraY = -0.25;
    graph->cameraZ = 6.5;

    const wxTreeItemId other = Item({"Again", "Graphs", kFixtureGraphName});
    ASSERT_TRUE(other.IsOk());
    Tab()->SelectItem(other);
    PumpUntil([&] { return !Tab()->IsSelectionPending(); });
    Pump(100ms);
    ASSERT_NE(frame->GetRightPane(), view);
    EXPECT_FALSE(view->IsShownOnScreen());
    EXPECT_EQ(picture->Display().hostByte, 0);
    EXPECT_FALSE(dynamic_cast<wxToggleButton*>(view->GetControl(V::kLegend))->GetValue());

    ShowGraph("Again");
    ASSERT_EQ(View(), view);
    EXPECT_TRUE(Checked(V::kLegend));
    EXPECT_EQ(picture->Display().hostByte, 1);
    EXPECT_TRUE(view->GetOptions().showLegend);
    EXPECT_EQ(view->GetLegend().rows, 2);
    EXPECT_DOUBLE_EQ(picture->GetState().GetAzimuth(), 200.0);
    EXPECT_DOUBLE_EQ(picture->GetState().GetElevation(), 30.0);
    EXPECT_DOUBLE_EQ(picture->GetState().GetCamera()[0], 0.5);
    EXPECT_DOUBLE_EQ(picture->GetState().GetCamera()[1], -0.25);
    EXPECT_DOUBLE_EQ(picture->GetState().GetCamera()[2], 6.5) << "a stored camera Z is kept";
}

void Choose(wxChoice* list, const std::string& entry) {
    const int at = list->FindString(wxString::FromUTF8(entry));
    ASSERT_NE(at, wxNOT_FOUND) << entry;
    list->SetSelection(at);
    wxCommandEvent chosen(wxEVT_CHOICE, list->GetId());
    chosen.SetEventObject(list);
    chosen.SetInt(at);
    list->ProcessWindowEvent(chosen);
}

// The node of the plan tree at a path of label beginnings ("a/b/c") selected.
void Click(CLvxScanningParameters* tree, const std::string& path) {
    ScanNode at = CScanPlanTree::kTop;
    const CScanPlanTree& model = tree->GetModel();
    size_t from = 0;
    while (from <= path.size()) {
        const size_t end = std::min(path.find('/', from), path.size());
        const std::string part = path.substr(from, end - from);
        ScanNode next = kNoScanNode;
        for (ScanNode child : model.GetChildren(at))
            if (model.GetLabel(child).rfind(part, 0) == 0) {
                next = child;
                break;
            }
        ASSERT_NE(next, kNoScanNode) << path;
        at = next;
        from = end + 1;
    }
    tree->SelectItem(tree->ItemOf(at));
    Pump(20ms);
}

// "Add function" answered in its dialog: the zeroth reflected order's efficiency over the
// scanning, a grid the graph does not have yet.
TEST_F(Graph3DViewTest, AFunctionAddedThroughTheDialogIsListedAndDrawn) {
    const SScanResultFixture fixture{"Added", 3, 4};
    std::string error;
    ASSERT_TRUE(WriteTwoSurfaceResult(fixture, &error)) << error;
    Start();
    ShowGraph("Added");
    V* view = View();
    CFunctionSet* graph = GetCurrentGraph();
    const size_t before = graph->GetEntries().size();
    bool shown = false;
    lvxtest::OnNextModal([&](wxDialog* d) {
        auto* dialog = dynamic_cast<CLvxPlotDialog3DGraph2DScan*>(d);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        Click(dialog->GetLeftTree(), "2d scanning 1/Real part of refractive index/Layer group 1 "
                                     "(layers 1 to 1, step 1)/Scan range 1");
        Choose(dialog->GetFunctionList(), "Efficiency");
        auto* order = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(kPlotOrder));
        ASSERT_NE(order, nullptr);
        order->SetValue("0");
        lvxtest::ClickButton(dialog, wxID_OK);
        if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    });
    reporter.shown.clear();
    Command(V::kAddFunction);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(reporter.shown.empty()) << reporter.shown.front().text;
    ASSERT_EQ(graph->GetEntries().size(), before + 2) << "one grid under both keys";
    const CFunction* added = nullptr;
    for (const auto& entry : graph->GetEntries())
        if (UnpackFunctionKey(entry.second.firstKey).orderOrStep == 0)
            added = &entry.second;
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->GetPoints()->GetCount(), 12);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(added->GetPoints()->points[size_t(3 * j + i)].y,
                        0.1 * (1 - FixtureEfficiency(i, j, fixture)), 1e-12);
    // Listed, selectable, removable; the log Y button follows the graph.
    EXPECT_EQ(view->GetList(EGraph3DList::Y)->GetCount(), 2u);
    for (int id : {V::kColor, V::kRemove, V::kExport})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_EQ(Checked(V::kLogY), graph->logY);
    // Drawn in its colour.
    const wxSize size = view->GetPicture()->GetClientSize();
    const wxImage image = view->GetPicture()->GetPictureImage(size.x, size.y);
    ASSERT_TRUE(image.IsOk());
    lvxtest::SaveScreenshot(image, "graph3d_view_added_through_dialog");
    const uint32_t c = added->GetColor();
    int n = 0;
    for (int y = 0; y < image.GetHeight(); y += 2)
        for (int x = 0; x < image.GetWidth(); x += 2)
            n += image.GetRed(x, y) == (c & 0xFF) && image.GetGreen(x, y) == ((c >> 8) & 0xFF) &&
                 image.GetBlue(x, y) == ((c >> 16) & 0xFF);
    EXPECT_GT(n, 50) << "colour " << std::hex << c;
}

// Two surfaces of 100 x 100 points: shown, turned and exported without a hang; the times are
// printed for the record (a user accepts some 2 s to show, 0.2 s a turn, 30 s the export).
TEST_F(Graph3DViewTest, ALargeGraphShowsTurnsAndExports) {
    using Clock = std::chrono::steady_clock;
    std::string error;
    ASSERT_TRUE(WriteTwoSurfaceResult({"Large", 100, 100}, &error)) << error;
    Start();
    const auto t0 = Clock::now();
    ShowGraph("Large");
    CLvx3DPicture2D* picture = View()->GetPicture();
    ASSERT_NE(picture, nullptr);
    const auto frames = [picture] {
        return picture->GetPaintCounts().bitmapFrames + picture->GetPaintCounts().directFrames;
    };
    ASSERT_TRUE(PumpUntil([&] { return frames() >= 1; }));
    const double show = std::chrono::duration<double>(Clock::now() - t0).count();
    const auto t1 = Clock::now();
    const int before = frames();
    picture->Rotate(15, 0, true);
    ASSERT_TRUE(PumpUntil([&] { return frames() > before; }));
    const double turn = std::chrono::duration<double>(Clock::now() - t1).count();
    EXPECT_DOUBLE_EQ(GetCurrentGraph()->rotationY, picture->GetState().GetAzimuth());
    const auto t2 = Clock::now();
    EXPECT_TRUE(View()->ExportChart(folder + "large.xlsx"));
    const double exported = std::chrono::duration<double>(Clock::now() - t2).count();
    std::printf("100 x 100, two surfaces: shown in %.2f s, a turn %.3f s, exported in %.2f s\n",
                show, turn, exported);
    EXPECT_LT(show, 20.0);
    EXPECT_LT(turn, 5.0);
    EXPECT_LT(exported, 120.0);
}

TEST_F(Graph3DViewTest, TheMeshNumberWarnsOnceAboveItsLimit) {
    std::string error;
    ASSERT_TRUE(WriteTwoSurfaceResult({"Mesh", 3, 4}, &error)) << error;
    Start();
    ShowGraph("Mesh");
    wxTextCtrl* mesh = EditTextOf(View()->GetControl(V::kMesh));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetValue(), "3");
    const struct {
        const char* text;
        int number;
        size_t messages;
    } cases[] = {{"12000", 10000, 1}, {" 25 ", 25, 0}, {"", 0, 0}, {"a1", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        reporter.shown.clear();
        mesh->SetValue(c.text);
        Pump(30ms);
        EXPECT_EQ(View()->GetMeshNumber(), c.number);
        EXPECT_EQ(reporter.shown.size(), c.messages);
        if (c.messages == 1) {
            EXPECT_EQ(reporter.shown[0].text, " warning \n too many lines");
            EXPECT_EQ(mesh->GetValue(), "10000");
        }
    }
}

} // namespace
