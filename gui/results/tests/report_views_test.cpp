// The order report view (12) and the text report view (10) in the program's own setup
// (MakeLumavexSetup), on the computed-result fixture (results_fixture.h) in a results folder of
// the test's own. Message boxes are answered by script, the views' commands run as their
// buttons run them; pictures are read back from the screen.
#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/ui/print_margins.h"
#include "common/ui/print_preview.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/wx_text.h"
#include "gui/app/lumavex_views.h"
#include "gui/core/instance_registry.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/core/tests/results_fixture.h"
#include "gui/editor/lvx_orders_form_view.h"
#include "gui/editor/lvx_scanstep_tree.h"
#include "gui/input/order_selection.h"
#include "gui/results/lvx_rich_text_view.h"
#include "gui/results/lvx_tab_report_view.h"
#include "gui/results/order_report_rules.h"
#include "gui/results/results_tab.h"
#include "gui/results/tab_report_list.h"
#include "gui/results/table_view_rules.h"
#include "gui/results/text_report_printout.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_app.h"
#include "gui/shell/project_view.h"
#include "gui/shell/tests/app_test_support.h"
#include "model/out_params.h"
#include "model/param_codes.h"
#include "model/step_out_params.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using Names = std::vector<std::string>;

class ReportViewsTest : public ::testing::Test {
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
                store->SetTablesModified(1, 1, 0);
            lvxtest::CloseApp(*app);
        }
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
    int ShownView() const { return frame->GetMainSplitter()->GetViewId(frame->GetRightPane()); }
    template <class View> View* ViewOf() const {
        return dynamic_cast<View*>(frame->GetMainSplitter()->GetView(View::kViewId));
    }
    void Select(const Names& path) {
        wxTreeItemId at = Tab()->GetTopLevel();
        for (const std::string& text : path) {
            wxTreeItemIdValue cookie;
            wxTreeItemId c = Tab()->GetFirstChild(at, cookie);
            while (c.IsOk() && Tab()->GetItemText(c).utf8_string() != text)
                c = Tab()->GetNextChild(at, cookie);
            if (!c.IsOk()) {
                std::string present;
                for (wxTreeItemId k = Tab()->GetFirstChild(at, cookie); k.IsOk();
                     k = Tab()->GetNextChild(at, cookie))
                    present += " \"" + Tab()->GetItemText(k).utf8_string() + "\"";
                FAIL() << text << " is not among" << present;
            }
            at = c;
        }
        Tab()->SelectItem(at);
        PumpUntil([&] { return !Tab()->IsSelectionPending(); });
        Pump(80ms);
    }
    Names Told() {
        Names texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        reporter.shown.clear();
        return texts;
    }
    Names Headers(CTabReportList* list) const {
        Names titles;
        for (int c = 0; c < list->GetColumnCount(); ++c) {
            wxListItem item;
            item.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(c, item);
            titles.push_back(item.GetText().utf8_string());
        }
        return titles;
    }
    bool Enabled(wxWindow* view, int id) const { return view->FindWindow(id)->IsEnabled(); }

    lvxtest::AppHome home;
    std::string folder;
    std::unique_ptr<CProjectApp> app;
    CMainFrame* frame = nullptr;
    CRecordingMessageReporter reporter;

private:
    FPrinterProbe m_probe;
};

int BluePixels(const wxImage& image, const wxRect& area) {
    int count = 0;
    for (int y = std::max(0, area.y); y < std::min(image.GetHeight(), area.GetBottom()); ++y)
        for (int x = std::max(0, area.x); x < std::min(image.GetWidth(), area.GetRight()); ++x) {
            const wxColour c = lvxtest::PixelAt(image, x, y);
            count += c.Blue() > 150 && c.Red() < 90 && c.Green() < 90 ? 1 : 0;
        }
    return count;
}

} // namespace

TEST_F(ReportViewsTest, OrderReportZoomsKeepsWidthsListsLinesAndSavesSettings) {
    std::string error;
    ASSERT_TRUE(WriteScanResult({"Scan", 3, 4}, &error)) << error;
    Start();
    Select({"Scan", "Orders", "Table report"});
    ASSERT_EQ(ShownView(), CLvxTabReportView::kViewId);
    auto* view = ViewOf<CLvxTabReportView>();
    ASSERT_NE(view, nullptr);
    CTabReportList* list = view->GetList();
    ASSERT_NE(list, nullptr);
    CStepOutParams* step = view->GetStepTree()->GetShownStepResult();
    ASSERT_NE(step, nullptr);
    // The fixture's non-polarized steps: reflected orders 0 and -1, highest first, in the
    // default columns of such a result (no phases or amplitudes of one polarization).
    EXPECT_EQ(list->GetRows(), (std::vector<int>{0, -1}));
    const Names headers = Headers(list);
    EXPECT_EQ(headers,
              (Names{"Order #", "Eff.", "Eff.(TE)", "Eff.(TM)", "Diffr. angle, deg",
                     "Az. angle, deg", "Polariz. angle, deg", "Phase diff., deg", "Comment"}));
    ASSERT_EQ(headers.size(), 9u);
    lvxtest::ExpectNotCutOff(view);
    for (int c = 0; c < list->GetColumnCount(); ++c)
        EXPECT_GE(list->GetColumnWidth(c), 24) << headers[c];
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "order_report_view");

    // Zoom: eight steps up to 26 points, the ninth refused; widths follow the size.
    int width = list->GetColumnWidth(1);
    for (int i = 0; i < 8; ++i) {
        view->OnZoomIn();
        width = TableZoomedWidth(width, 120 + 20 * i, 100 + 20 * i);
    }
    EXPECT_EQ(view->GetFontSize(), 260);
    EXPECT_EQ(list->GetColumnWidth(1), width);
    view->OnZoomIn();
    EXPECT_EQ(view->GetFontSize(), 260);
    for (int i = 0; i < 12; ++i)
        view->OnZoomOut();
    EXPECT_EQ(view->GetFontSize(), 80);

    // A column dragged narrower than 24 pixels.
    list->SetColumnWidth(2, 5);
    wxListEvent drag(wxEVT_LIST_COL_END_DRAG, list->GetId());
    drag.SetEventObject(list);
    drag.m_col = 2;
    list->GetEventHandler()->ProcessEvent(drag);
    EXPECT_EQ(list->GetColumnWidth(2), 24);

    // A Rayleigh order's number and comment in blue, on the screen.
    step->outParams->OrderFlag().GetAt(-1).SetValue(ORDER_FLAG_RAYLEIGH);
    view->UpdateData(false);
    Pump(60ms);
    EXPECT_EQ(list->GetItemText(1, 8).utf8_string(), "Rayleigh order");
    list->SetColumnWidth(8, 120);
    list->GetRowsWindow()->Refresh();
    list->GetRowsWindow()->Update();
    const wxImage shot = lvxtest::CaptureWindow(list->GetRowsWindow());
    wxRect number, comment, other;
    list->GetSubItemRect(1, 0, number);
    list->GetSubItemRect(1, 8, comment);
    list->GetSubItemRect(1, 1, other);
    // The list gives its cells in its own coordinates, above which lies the header.
    for (wxRect* cell : {&number, &comment, &other})
        cell->Offset(-list->GetRowsWindow()->GetPosition());
    EXPECT_GT(BluePixels(shot, number), 3);
    EXPECT_GT(BluePixels(shot, comment), 3);
    EXPECT_EQ(BluePixels(shot, other), 0);

    // The settings: a header click marks them; saving disables both buttons again.
    EXPECT_FALSE(Enabled(view, CLvxTabReportView::kSaveSettings));
    list->OnColumnClick(5);
    EXPECT_EQ(Headers(list)[5], "Az. angle, radian");
    EXPECT_TRUE(Store()->IsOrderSettingsModified());
    EXPECT_TRUE(Enabled(view, CLvxTabReportView::kSaveSettings));
    EXPECT_TRUE(Enabled(view, CLvxTabReportView::kLoadSettings));
    view->OnSaveSettings();
    EXPECT_EQ(Told(), Names{});
    EXPECT_FALSE(Enabled(view, CLvxTabReportView::kSaveSettings));
    EXPECT_FALSE(Enabled(view, CLvxTabReportView::kLoadSettings));

    // The transmitted line of a step without transmitted output: nothing, and nothing to
    // export.
    step->transmittedOrders.reset();
    view->SetReportType(1);
    EXPECT_FALSE(view->IsReflected());
    EXPECT_EQ(list->GetItemCount(), 0);
    view->OnExport();
    EXPECT_EQ(Told(), Names{"Nothing to export!"});
}

TEST_F(ReportViewsTest, TextReportSavesDeletesSelectsAllAndKeepsWhatItCannotChange) {
    std::string error;
    ASSERT_TRUE(WriteScanResult({"Scan", 3, 4}, &error)) << error;
    Start();
    Select({"Scan", "Text reports"});
    ASSERT_EQ(ShownView(), CLvxRichTextView::kViewId);
    auto* view = ViewOf<CLvxRichTextView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetStepResult(), nullptr);
    auto* file = dynamic_cast<wxTextCtrl*>(view->FindWindow(CLvxRichTextView::kFileName));
    ASSERT_NE(file, nullptr);
    wxTextCtrl* report = view->GetReport();
    EXPECT_EQ(file->GetValue().utf8_string(), "Temporary");
    EXPECT_TRUE(Enabled(view, CLvxRichTextView::kSave));
    EXPECT_FALSE(Enabled(view, CLvxRichTextView::kDelete));
    const std::string temporary = FromWx(report->GetValue());
    EXPECT_NE(temporary.find("Far Field"), std::string::npos) << temporary.substr(0, 300);
    EXPECT_TRUE(std::filesystem::exists(folder + TemporaryReportName(GetOwnInstanceSlot())));
    lvxtest::ExpectNotCutOff(view);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "text_report_view");

    // Select All of the frame selects the whole report.
    frame->RunCommand(32882);
    long from = 0, to = 0;
    report->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, report->GetLastPosition());

    // "Save" shows the saved file, "Delete" the temporary report again.
    const std::string saved = view->GetSavedName();
    view->OnSave();
    EXPECT_EQ(file->GetValue().utf8_string(), saved);
    EXPECT_TRUE(std::filesystem::exists(folder + saved));
    EXPECT_FALSE(Enabled(view, CLvxRichTextView::kSave));
    EXPECT_TRUE(Enabled(view, CLvxRichTextView::kDelete));
    view->OnDelete();
    EXPECT_EQ(file->GetValue().utf8_string(), "Temporary");
    EXPECT_FALSE(std::filesystem::exists(folder + saved));
    EXPECT_EQ(Told(), Names{});

    // "Near field parameters", the second item, is report code 0 with code 0's names.
    view->SetReportTypeItem(1);
    EXPECT_EQ(view->GetReportType(), 0);
    EXPECT_EQ(view->GetSavedName(), view->GetStepTree()->GetNearFieldReportFileName());
    view->SetReportTypeItem(0);

    // A save that cannot replace its target (a folder of that name) leaves the temporary
    // report; a saved report that cannot be deleted is told and stays.
    std::filesystem::create_directories(folder + saved + "/inside");
    view->OnSave();
    EXPECT_TRUE(std::filesystem::is_directory(folder + saved));
    view->OnDelete();
    EXPECT_EQ(Told(), Names{"Can't delete file " + saved});
    EXPECT_EQ(file->GetValue().utf8_string(), saved);
    std::filesystem::remove_all(folder + saved);
    view->BuildReport();
    EXPECT_EQ(file->GetValue().utf8_string(), "Temporary");
}

// Pages of a printed report: as many as its lines need on the sheet, one for an empty report,
// nothing beyond them.
TEST_F(ReportViewsTest, TextReportPrintsWholeLinesAPage) {
    const SDeviceMetrics sheet = MetricsOfSheet(100, 850, 1100);
    CPrintMargins margins;
    margins.SetHeader(false);
    margins.SetFooter(false);
    const wxImage probe = lvxtest::Render(wxSize(850, 1100), [&](wxDC& dc) {
        const std::vector<int> starts = LayoutTextReport(dc, sheet, margins, 0);
        EXPECT_EQ(starts, std::vector<int>{0});
        const std::vector<int> one = LayoutTextReport(dc, sheet, margins, 1000);
        ASSERT_GT(one.size(), 1u);
        const int perPage = one[1];
        EXPECT_EQ(static_cast<int>(one.size()), (1000 + perPage - 1) / perPage);
        std::vector<std::string> lines(1000, "Efficiency 0.12345678");
        EXPECT_TRUE(
            PrintTextReportPage(dc, sheet, margins, lines, one, static_cast<int>(one.size())));
        EXPECT_FALSE(
            PrintTextReportPage(dc, sheet, margins, lines, one, static_cast<int>(one.size()) + 1));
    });
    EXPECT_GT(lvxtest::CountInk(probe, wxRect(0, 0, 850, 1100)), 100);
}

// A second result opened after both views showed the first: the orders view and the order
// report each rebuild their step trees from it, whichever shows first.
TEST_F(ReportViewsTest, BothStepViewsFollowTheNextResult) {
    std::string error;
    ASSERT_TRUE(WriteScanResult({"Scan", 3, 4}, &error)) << error;
    ASSERT_TRUE(WriteScanResult({"Other", 5, 2}, &error)) << error;
    Start();
    const auto steps = [](CLvxScanstepTree* tree) {
        wxTreeItemId at = tree->GetTopLevel();
        for (const char* text : {"2d scanning 1", "Wavelength", "Scan range 1"}) {
            wxTreeItemIdValue cookie;
            wxTreeItemId c = tree->GetFirstChild(at, cookie);
            while (c.IsOk() && tree->GetItemText(c).utf8_string() != text)
                c = tree->GetNextChild(at, cookie);
            if (!c.IsOk())
                return -1;
            at = c;
        }
        return static_cast<int>(tree->GetChildrenCount(at, false));
    };
    // The result written last is the one open at the start.
    Select({"Other", "Orders", "Table report"});
    Select({"Other", "Orders", "Picture"});
    auto* orders = ViewOf<CLvxOrdersFormView>();
    auto* report = ViewOf<CLvxTabReportView>();
    ASSERT_NE(orders, nullptr);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(steps(orders->GetStepTree()), 5);
    EXPECT_EQ(steps(report->GetStepTree()), 5);
    Select({"Scan"});
    EXPECT_EQ(Told(), Names{});
    Select({"Scan", "Orders", "Picture"});
    EXPECT_EQ(steps(orders->GetStepTree()), 3);
    Select({"Scan", "Orders", "Table report"});
    EXPECT_EQ(steps(report->GetStepTree()), 3);
    ASSERT_NE(report->GetStepTree()->GetShownStepResult(), nullptr);
    EXPECT_EQ(report->GetList()->GetRows(), (std::vector<int>{0, -1}));
}

// The 100 x 100 fixture: both views build their step trees and show a step; the order report
// of a step of 2001 orders fills. (Their times are bench_results' cases.)
TEST_F(ReportViewsTest, LargeResultAndAStepOf2001Orders) {
    std::string error;
    ASSERT_TRUE(WriteScanResult({"Scan 100 x 100", 100, 100}, &error)) << error;
    Start();
    Select({"Scan 100 x 100", "Text reports"});
    auto* text = ViewOf<CLvxRichTextView>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetStepResult(), nullptr);
    EXPECT_FALSE(text->GetReport()->IsEmpty());
    Select({"Scan 100 x 100", "Orders", "Table report"});
    auto* view = ViewOf<CLvxTabReportView>();
    ASSERT_NE(view, nullptr);
    CStepOutParams* step = view->GetStepTree()->GetShownStepResult();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(view->GetList()->GetRows().size(), 2u);
    COutParams& out = *step->outParams;
    out.SetReflectedOrders(-1000, 1000, true);
    for (int m = -1000; m <= 1000; ++m)
        out.OrderFlag().GetAt(m).SetValue(ORDER_FLAG_PROPAGATING);
    view->UpdateData(false);
    Pump(100ms);
    EXPECT_EQ(view->GetList()->GetRows().size(), 2001u);
    EXPECT_EQ(view->GetList()->GetItemText(0, 0).utf8_string(), "1000");
}
