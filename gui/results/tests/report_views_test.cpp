// The order report view (12) and the text report view (10) in the program's own setup
// (MakeLumavexSetup), on the computed-result fixture (results_fixture.h) in a results folder of
// the test's own. Message boxes are answered by script, the views' commands run as their
// buttons run them; pictures are read back from the screen. A second Lumavex process is this
// test program started again in the role of ReportViewsPeer (below), on the same display,
// settings, results folder and instance registry, driven through two pipes.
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
#include "gui/editor/lvx_order_adjust_dialog.h"
#include "gui/editor/lvx_orders_form_view.h"
#include "gui/editor/lvx_scanstep_tree.h"
#include "gui/editor/tests/editor_test_support.h"
#include "gui/input/order_selection.h"
#include "gui/results/lvx_rich_text_view.h"
#include "gui/results/lvx_tab_report_view.h"
#include "gui/results/order_report_rules.h"
#include "gui/results/results_tab.h"
#include "gui/results/tab_report_list.h"
#include "gui/results/table_view_rules.h"
#include "gui/results/text_report_printout.h"
#include "gui/shell/lvx_adjust_tr_dialog.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_app.h"
#include "gui/shell/project_view.h"
#include "gui/shell/tests/app_test_support.h"
#include "model/out_params.h"
#include "model/param_codes.h"
#include "model/step_out_params.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using Names = std::vector<std::string>;

void SelectResultItem(CResultsTab* tab, const Names& path);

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
    void Select(const Names& path) { SelectResultItem(Tab(), path); }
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
    // The program on the fixture's "Scan" of 3 x 4 steps, showing its order report.
    CLvxTabReportView* StartOnTheTableReport() {
        std::string error;
        EXPECT_TRUE(WriteScanResult({"Scan", 3, 4}, &error)) << error;
        Start();
        if (frame == nullptr || ::testing::Test::HasFatalFailure())
            return nullptr;
        Select({"Scan", "Orders", "Table report"});
        return ViewOf<CLvxTabReportView>();
    }

    static std::string PrivateFolder(const std::string& path) {
        std::filesystem::create_directories(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    lvxtest::AppHome home;
    // An instance registry of the test's own, in its home: the program's other tests run at
    // the same time on results of the same names, and what one announces ("Save settings",
    // "Save" of a text report) would reach the others.
    lvxtest::ScopedEnv runtime{"XDG_RUNTIME_DIR", PrivateFolder(home.Path() + "/run")};
    std::string folder;
    std::unique_ptr<CProjectApp> app;
    CMainFrame* frame = nullptr;
    CRecordingMessageReporter reporter;

private:
    FPrinterProbe m_probe;
};

// Selects the item of the results tab at `path` (texts from the top) as a person clicks it.
void SelectResultItem(CResultsTab* tab, const Names& path) {
    wxTreeItemId at = tab->GetTopLevel();
    for (const std::string& text : path) {
        wxTreeItemIdValue cookie;
        wxTreeItemId c = tab->GetFirstChild(at, cookie);
        while (c.IsOk() && tab->GetItemText(c).utf8_string() != text)
            c = tab->GetNextChild(at, cookie);
        if (!c.IsOk()) {
            std::string present;
            for (wxTreeItemId k = tab->GetFirstChild(at, cookie); k.IsOk();
                 k = tab->GetNextChild(at, cookie))
                present += " \"" + tab->GetItemText(k).utf8_string() + "\"";
            FAIL() << text << " is not among" << present;
        }
        at = c;
    }
    tab->SelectItem(at);
    PumpUntil([&] { return !tab->IsSelectionPending(); });
    Pump(80ms);
}

// One entry of a menu as a person reads it; a separator has id 0 and no text.
struct SMenuEntry {
    std::string text;
    int id = 0;
    bool enabled = false;
    bool operator==(const SMenuEntry&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SMenuEntry& e) {
    return out << "{\"" << e.text << "\", " << e.id << (e.enabled ? ", on}" : ", off}");
}
std::vector<SMenuEntry> EntriesOf(wxMenu& menu) {
    std::vector<SMenuEntry> entries;
    for (wxMenuItem* item : menu.GetMenuItems())
        entries.push_back(item->IsSeparator()
                              ? SMenuEntry{}
                              : SMenuEntry{item->GetItemLabelText().utf8_string(),
                                           ResourceIdOfWx(item->GetId()), item->IsEnabled()});
    return entries;
}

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

    // A "Save" whose writes fail (files of this process may not grow past 512 bytes, which
    // holds for root too, unlike a folder without write permission): no file, half written or
    // whole, and the view stays on "Temporary" with "Save" enabled.
    const auto files = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> before = files();
    {
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 512;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        view->OnSave();
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    }
    EXPECT_FALSE(std::filesystem::exists(folder + saved));
    for (const std::string& name : files())
        EXPECT_EQ(before.count(name), 1u) << name << " is new";
    EXPECT_EQ(file->GetValue().utf8_string(), "Temporary");
    EXPECT_TRUE(Enabled(view, CLvxRichTextView::kSave));
    EXPECT_EQ(Told(), Names{});
    view->BuildReport();
    EXPECT_NE(FromWx(report->GetValue()).find("Far Field"), std::string::npos);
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

// ---- the order report's menu, dialogs and preview

// The context menu of the list (popup "Table Report"), opened by a right click on the rows: its
// entries in order with the settings entries following the settings' state, what a chosen
// entry runs in the view, and one menu for one click of a person.
TEST_F(ReportViewsTest, OrderReportContextMenuRunsTheViewsCommands) {
    CLvxTabReportView* view = StartOnTheTableReport();
    ASSERT_NE(view, nullptr);
    CTabReportList* list = view->GetList();
    std::vector<std::vector<SMenuEntry>> menus;
    std::vector<int> answers;
    view->SetMenuTracker([&](wxMenu& menu, const wxPoint&) {
        menus.push_back(EntriesOf(menu));
        if (answers.empty())
            return static_cast<int>(wxID_NONE);
        const int answer = answers.front();
        answers.erase(answers.begin());
        return WxIdOfResource(answer);
    });
    const auto rightClick = [&](wxEventType type) {
        wxWindow* rows = list->GetRowsWindow();
        wxMouseEvent click(type);
        click.SetEventObject(rows);
        click.SetPosition(wxPoint(20, 10));
        rows->GetEventHandler()->ProcessEvent(click);
        Pump(30ms);
    };
    using V = CLvxTabReportView;
    const auto expected = [](bool settings) {
        return std::vector<SMenuEntry>{
            {"Adjust columns...", V::kAdjustColumns, true},
            {"Autosize columns", V::kAutosize, true},
            {},
            {"Zoom in", V::kZoomIn, true},
            {"Zoom out", V::kZoomOut, true},
            {},
            {"Export to XLS...", V::kExport, true},
            {},
            {"Adjust orders...", V::kAdjustOrders, true},
            {"Load settings", V::kLoadSettings, settings},
            {"Save settings", V::kSaveSettings, settings},
        };
    };

    // Unmodified settings: both settings entries disabled; "Zoom in" zooms.
    answers = {V::kZoomIn};
    rightClick(wxEVT_RIGHT_UP);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], expected(false));
    EXPECT_EQ(view->GetFontSize(), 120);
    // A disabled entry that reaches the view anyway runs nothing.
    answers = {V::kSaveSettings};
    rightClick(wxEVT_RIGHT_UP);
    EXPECT_EQ(Told(), Names{});

    // Modified settings: both enabled, "Save settings" saves them and disables both again.
    list->OnColumnClick(5);
    answers = {V::kSaveSettings};
    rightClick(wxEVT_RIGHT_UP);
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[2], expected(true));
    EXPECT_EQ(Store()->IsOrderSettingsModified(), 0);
    EXPECT_FALSE(Enabled(view, V::kSaveSettings));
    EXPECT_FALSE(Enabled(view, V::kLoadSettings));

    // A person's right click, on a row and below the rows: one menu each.
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(0, row));
    wxWindow* rowsWindow = list->GetRowsWindow();
    const wxPoint below(10, rowsWindow->GetClientSize().y - 10);
    for (const wxPoint& at : {list->ClientToScreen(wxPoint(row.x + 10, row.y + row.height / 2)),
                              rowsWindow->ClientToScreen(below)}) {
        const size_t shown = menus.size();
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        Pump(60ms);
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        Pump(300ms);
        EXPECT_EQ(menus.size(), shown + 1) << "at " << at.x << ", " << at.y;
    }

    // "Export to XLS..." from the menu asks for the file and writes it.
    const std::string exported = home.Documents() + "/menu_export.xlsx";
    lvxtest::AnswerNextFileDialog(exported);
    answers = {V::kExport};
    rightClick(wxEVT_RIGHT_UP);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(std::filesystem::exists(exported));
    EXPECT_EQ(Told(), Names{});

    // The menu as a person sees it: shown at the pointer, read from the screen, closed with
    // Escape; nothing is chosen.
    view->SetMenuTracker({});
    wxWindow* rows = list->GetRowsWindow();
    const wxPoint onScreen = rows->ClientToScreen(wxPoint(60, 20));
    wxUIActionSimulator().MouseMove(onScreen);
    Pump(100ms);
    wxImage menu;
    wxTimer timer;
    int attempts = 0;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxScreenDC screen;
        wxBitmap shot(320, 360);
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, 320, 360, &screen, onScreen.x - 10, onScreen.y - 10);
        memory.SelectObject(wxNullBitmap);
        menu = shot.ConvertToImage();
        wxUIActionSimulator().Char(WXK_ESCAPE);
        if (++attempts < 5)
            timer.StartOnce(500); // in case the key went elsewhere
    });
    timer.StartOnce(500);
    const int size = view->GetFontSize();
    view->ShowContextMenu(list->ScreenToClient(onScreen));
    timer.Stop();
    ASSERT_TRUE(menu.IsOk());
    lvxtest::SaveScreenshot(menu, "order_report_context_menu");
    EXPECT_GT(lvxtest::CountInk(menu, wxRect(10, 10, 200, 200)), 100);
    EXPECT_EQ(view->GetFontSize(), size);
    EXPECT_EQ(Told(), Names{});
}

// "Adjust columns..." and "Adjust..." run as their buttons run them, the dialogs answered as a
// person answers them; then the preview of the list and of the text report.
TEST_F(ReportViewsTest, OrderReportAdjustDialogsAndThePreviews) {
    CLvxTabReportView* view = StartOnTheTableReport();
    ASSERT_NE(view, nullptr);
    CTabReportList* list = view->GetList();
    using V = CLvxTabReportView;
    const Names before = Headers(list);

    // Cancelled, the columns stay.
    lvxtest::OnNextModal([](wxDialog* d) { lvxtest::ClickButton(d, wxID_CANCEL); });
    ASSERT_TRUE(lvxtest::ClickButton(view, V::kAdjustColumns));
    EXPECT_EQ(Headers(list), before);
    EXPECT_EQ(Store()->IsOrderSettingsModified(), 0);
    EXPECT_FALSE(Enabled(view, V::kSaveSettings));

    // "Eff.(TE)" moved to the hidden columns: the list loses it and the settings are modified.
    lvxtest::OnNextModal([](wxDialog* d) {
        auto* shown = lvxtest::FindChild<wxListBox>(d, CLvxAdjustTRDialog::kShownList);
        auto* hidden = lvxtest::FindChild<wxListBox>(d, CLvxAdjustTRDialog::kHiddenList);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(hidden, nullptr);
        const int at = shown->FindString("Eff.(TE)");
        ASSERT_NE(at, wxNOT_FOUND) << shown->GetStrings().size() << " shown";
        shown->SetSelection(at);
        lvxtest::ClickButton(d, CLvxAdjustTRDialog::kHideButton);
        EXPECT_EQ(shown->FindString("Eff.(TE)"), wxNOT_FOUND);
        EXPECT_NE(hidden->FindString("Eff.(TE)"), wxNOT_FOUND);
        lvxtest::ExpectNotCutOff(d);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "order_report_adjust_columns_dialog");
        lvxtest::ClickButton(d, wxID_OK);
    });
    ASSERT_TRUE(lvxtest::ClickButton(view, V::kAdjustColumns));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    Names less = before;
    less.erase(std::find(less.begin(), less.end(), "Eff.(TE)"));
    EXPECT_EQ(Headers(list), less);
    EXPECT_NE(Store()->IsOrderSettingsModified(), 0);
    EXPECT_TRUE(Enabled(view, V::kSaveSettings));
    EXPECT_TRUE(Enabled(view, V::kLoadSettings));

    // "Adjust...": the reflected line's dialog, order 0 alone shown.
    using D = CLvxOrderAdjustDialog;
    D::ForgetSavedStates();
    lvxtest::OnNextModal([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle().utf8_string(), "Adjust shown reflected orders");
        lvxtest::ClickRadio(d, D::kShow);
        lvxtest::SetFieldText(d, D::kMinOrder, "0");
        lvxtest::SetFieldText(d, D::kMaxOrder, "0");
        lvxtest::ClickButton(d, D::kModify);
        lvxtest::ExpectNotCutOff(d);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "order_report_adjust_orders_dialog");
        lvxtest::ClickButton(d, wxID_OK);
    });
    ASSERT_TRUE(lvxtest::ClickButton(view, V::kAdjustOrders));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(list->GetRows(), std::vector<int>{0});
    // The transmitted line gets its own caption; closed at once, it changes nothing.
    ASSERT_EQ(Store()->SaveOrders(Store()->GetTaskName()), 1);
    view->RefreshButtons();
    view->SetReportType(1);
    const std::vector<int> transmitted = list->GetRows();
    EXPECT_FALSE(transmitted.empty());
    lvxtest::OnNextModal([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle().utf8_string(), "Adjust shown transmitted orders");
        lvxtest::ClickButton(d, wxID_OK);
    });
    ASSERT_TRUE(lvxtest::ClickButton(view, V::kAdjustOrders));
    EXPECT_EQ(list->GetRows(), transmitted);
    EXPECT_EQ(Store()->IsOrderSettingsModified(), 0);
    D::ForgetSavedStates();
    EXPECT_EQ(Told(), Names{});

    // The print preview of each view, from the program's command: page 1 of at least one.
    const auto preview = [&](const char* shot) {
        ASSERT_TRUE(frame->RunCommand(57609)) << shot;
        ASSERT_TRUE(PumpUntil([] { return GetOpenPrintPreview() != nullptr; })) << shot;
        wxPreviewFrame* open = GetOpenPrintPreview();
        ASSERT_NE(GetPreviewPages(open), nullptr);
        EXPECT_EQ(GetPreviewPages(open)->GetCurrentPage(), 1) << shot;
        EXPECT_GE(GetPreviewPages(open)->GetMaxPage(), 1) << shot;
        Pump(300ms);
        lvxtest::ExpectNotCutOff(open);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(open), shot);
        open->Close(true);
        ASSERT_TRUE(PumpUntil([] { return GetOpenPrintPreview() == nullptr; })) << shot;
        EXPECT_TRUE(frame->IsEnabled()) << shot;
    };
    view->SetReportType(0);
    preview("order_report_print_preview");
    Select({"Scan", "Text reports"});
    ASSERT_EQ(ShownView(), CLvxRichTextView::kViewId);
    preview("text_report_print_preview");
    EXPECT_EQ(Told(), Names{});
}

// ---- the text report view without a step

// Nothing computed to show: the report is empty and "Save", "Delete" and "Export to XLS..." are
// disabled; what they run does nothing even when it is reached (no file, no message, no
// dialog). A step selected again gives them back.
TEST_F(ReportViewsTest, TextReportWithoutAStepHasNothingToSaveDeleteOrExport) {
    std::string error;
    ASSERT_TRUE(WriteScanResult({"Scan", 3, 4}, &error)) << error;
    Start();
    Select({"Scan", "Text reports"});
    auto* view = ViewOf<CLvxRichTextView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetStepResult(), nullptr);
    const auto files = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    };
    using V = CLvxRichTextView;
    view->GetStepTree()->GetModel().ClearCurrentStep(true, true);
    Pump(60ms);
    ASSERT_EQ(view->GetStepResult(), nullptr);
    EXPECT_TRUE(view->GetReport()->IsEmpty());
    for (int id : {V::kSave, V::kDelete, V::kExport})
        EXPECT_FALSE(Enabled(view, id)) << id;
    const std::set<std::string> before = files();
    view->OnSave();
    view->OnDelete();
    view->OnExportToSpreadsheet();
    Pump(60ms);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(Told(), Names{});
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);

    view->GetStepTree()->GetModel().ExpandFirstStep();
    Pump(60ms);
    ASSERT_NE(view->GetStepResult(), nullptr);
    EXPECT_TRUE(Enabled(view, V::kSave));
    EXPECT_TRUE(Enabled(view, V::kExport));
    EXPECT_FALSE(view->GetReport()->IsEmpty());
}

// ---- a second Lumavex process

namespace {

// Set in the second process: "<orders fd> <answers fd>".
constexpr const char* kPeerRole = "LVX_REPORT_VIEWS_PEER";
constexpr const char* kPeerTest = "ReportViewsPeer.DISABLED_ServesAsTheSecondInstance";

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// The second process as the test drives it: this test program started again in the peer's
// role with this process's environment (display, settings, results folder, runtime folder), an
// order a line on one pipe, an answer a line on the other. While the test waits for an answer
// this process's loop runs, so that what the other sends here is handled. `testHome` holds
// the folders of the environment; the test program's sandbox is told to keep them.
class CLumavexPeer {
public:
    explicit CLumavexPeer(const std::string& testHome) {
        int orders[2], answers[2];
        if (::pipe2(orders, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, orders[0], 3);
        posix_spawn_file_actions_adddup2(&actions, answers[1], 4);
        std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = std::string("--gtest_filter=") + kPeerTest;
        std::string disabled = "--gtest_also_run_disabled_tests";
        std::vector<char*> argv{program.data(), filter.data(), disabled.data(), nullptr};
        int rc = 0;
        {
            lvxtest::ScopedEnv role(kPeerRole, "3 4");
            lvxtest::ScopedEnv home("LVX_TEST_HOME", testHome);
            lvxtest::ScopedEnv keep("LVX_TEST_KEEP_FOLDERS", "1");
            rc = ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(orders[0]);
        ::close(answers[1]);
        m_out = orders[1];
        m_in = answers[0];
        if (rc != 0) {
            ADD_FAILURE() << "posix_spawn: " << rc;
            m_pid = -1;
        }
    }
    ~CLumavexPeer() { End(); }
    CLumavexPeer(const CLumavexPeer&) = delete;
    CLumavexPeer& operator=(const CLumavexPeer&) = delete;

    void Order(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(::write(m_out, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // The next answer; empty at the end of its output or after the time-out.
    std::string NextLine(std::chrono::milliseconds timeout = 20s) {
        std::string line;
        PumpUntil([&] { return TakeLine(line) || m_ended; }, timeout);
        return line;
    }
    std::string Ask(const std::string& order) {
        Order(order);
        return NextLine();
    }
    // Asks until the answer is `expected` (the other follows at its own pace); the last answer.
    std::string AskUntil(const std::string& order, const std::string& expected,
                         std::chrono::milliseconds timeout = 10s) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        std::string last;
        do {
            last = Ask(order);
            if (last == expected)
                break;
            Pump(50ms);
        } while (std::chrono::steady_clock::now() < until);
        return last;
    }
    // Closes its orders (it closes its window and ends) and waits for it; its exit status, -1
    // when it had to be killed.
    int End() {
        if (m_out >= 0)
            ::close(m_out);
        m_out = -1;
        int status = -1;
        if (m_pid > 0) {
            const bool ended = PumpUntil(
                [&] {
                    std::string ignored;
                    TakeLine(ignored);
                    return ::waitpid(m_pid, &status, WNOHANG) == m_pid;
                },
                30s);
            if (!ended) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, nullptr, 0);
                status = -1;
            } else {
                status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            m_pid = -1;
        }
        if (m_in >= 0)
            ::close(m_in);
        m_in = -1;
        return status;
    }

private:
    bool TakeLine(std::string& line) {
        pollfd ready{m_in, POLLIN, 0};
        while (!m_ended && m_in >= 0 && ::poll(&ready, 1, 0) > 0) {
            char chunk[4096];
            const ssize_t n = ::read(m_in, chunk, sizeof chunk);
            if (n <= 0) {
                m_ended = true;
                break;
            }
            m_buffer.append(chunk, static_cast<size_t>(n));
        }
        const size_t end = m_buffer.find('\n');
        if (end == std::string::npos)
            return false;
        line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_in = -1;
    bool m_ended = false;
    std::string m_buffer;
};

class ReportViewsTwoProcesses : public ReportViewsTest {};

} // namespace

// Both processes show the same step of one result. "Save" and "Delete" here reach the other
// through the real window message 32814: it shows the saved file with "Save" disabled, then
// "Temporary" again. "Save settings" here makes the other ask whether to load them: Yes reads
// them (its list shows the unit chosen here), No keeps its own and counts them modified.
TEST_F(ReportViewsTwoProcesses, TheOtherInstanceFollowsReportFilesAndOffersSavedSettings) {
    std::string error;
    ASSERT_TRUE(WriteScanResult({"Scan", 3, 4}, &error)) << error;
    Start();
    InstallLumavexMessageHandler(*frame);
    Select({"Scan", "Text reports"});
    auto* text = ViewOf<CLvxRichTextView>();
    ASSERT_NE(text, nullptr);
    const std::string saved = text->GetSavedName();
    ASSERT_FALSE(saved.empty());

    CLumavexPeer other(home.Path());
    const std::string ready = other.NextLine(60s);
    ASSERT_EQ(ready.rfind("ready ", 0), 0u) << "the other said: " << ready;
    EXPECT_NE(ready, "ready " + std::to_string(GetOwnInstanceSlot()));
    EXPECT_EQ(CountRunningInstances(), 2);
    EXPECT_EQ(other.Ask("select Scan|Text reports"), "selected 10");
    EXPECT_EQ(other.Ask("text"), "text 1 0 Temporary");

    using T = CLvxRichTextView;
    ASSERT_TRUE(lvxtest::ClickButton(text, T::kSave));
    EXPECT_EQ(other.AskUntil("text", "text 0 1 " + saved), "text 0 1 " + saved);
    ASSERT_TRUE(lvxtest::ClickButton(text, T::kDelete));
    EXPECT_EQ(other.AskUntil("text", "text 1 0 Temporary"), "text 1 0 Temporary");
    EXPECT_EQ(Told(), Names{});

    using V = CLvxTabReportView;
    const std::string asked = "asked " + Escaped("Settings of order reports have been updated "
                                                 "from another interface.\nLoad new version?");
    EXPECT_EQ(other.Ask("select Scan|Orders|Table report"), "selected 12");
    EXPECT_EQ(other.Ask("header 5"), "header 5 Az. angle, deg");
    Select({"Scan", "Orders", "Table report"});
    auto* report = ViewOf<CLvxTabReportView>();
    ASSERT_NE(report, nullptr);
    struct SCase {
        const char* answer;
        const char* header; // here, after the click
        const char* theirs; // there, after the question
        const char* settings;
    };
    const SCase cases[] = {
        {"yes", "Az. angle, radian", "header 5 Az. angle, radian", "settings 0 0 0"},
        {"no", "Az. angle, grad", "header 5 Az. angle, radian", "settings 1 1 1"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(other.Ask(std::string("answer ") + c.answer), "answering") << c.answer;
        report->GetList()->OnColumnClick(5);
        EXPECT_EQ(Headers(report->GetList())[5], c.header);
        ASSERT_TRUE(lvxtest::ClickButton(report, V::kSaveSettings));
        EXPECT_FALSE(Enabled(report, V::kSaveSettings));
        EXPECT_FALSE(Enabled(report, V::kLoadSettings));
        EXPECT_EQ(other.AskUntil("asked", asked), asked) << c.answer;
        EXPECT_EQ(other.AskUntil("header 5", c.theirs), c.theirs) << c.answer;
        EXPECT_EQ(other.Ask("settings"), c.settings) << c.answer;
    }
    EXPECT_EQ(Told(), Names{});
    EXPECT_EQ(other.End(), 0);
}

// The second process of ReportViewsTwoProcesses (it runs only when started in that role): the
// program as it starts, its window's message handler installed as the program installs it, the
// Results tab shown, orders obeyed until the orders end:
//   select <text>|<text>...  the results tab's item            -> "selected <view id>"
//   text                     the text report view             -> "text <save> <delete> <file>"
//   header <k>               the order report's title k       -> "header <k> <title>"
//   settings                 modified, "Load settings", "Save settings" -> "settings <m> <l> <s>"
//   answer yes|no            the answer to the next question  -> "answering"
//   asked                    the questions asked, " / " apart, cleared -> "asked <texts>"
TEST(ReportViewsPeer, DISABLED_ServesAsTheSecondInstance) {
    const char* role = std::getenv(kPeerRole);
    if (role == nullptr)
        GTEST_SKIP() << "the second process of ReportViewsTwoProcesses";
    int in = -1, out = -1;
    ASSERT_EQ(std::sscanf(role, "%d %d", &in, &out), 2);
    const auto say = [out](const std::string& line) {
        const std::string text = line + "\n";
        if (::write(out, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            ADD_FAILURE() << "the test stopped listening";
    };
    CProjectApp app(MakeLumavexSetup());
    if (!lvxtest::StartApp(app)) {
        say("not started");
        FAIL() << "the program did not start";
    }
    // After the start, which sets the program's own reporter.
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scopedReporter(&reporter);
    CMainFrame* frame = app.GetMainFrame();
    InstallLumavexMessageHandler(*frame);
    frame->SetSize(0, 0, 1280, 1024);
    Pump(150ms);
    CProjectView* project = frame->GetProjectView();
    project->SelectTab(CProjectView::kResultsTab);
    auto* tab = dynamic_cast<CResultsTab*>(project->GetTab(CProjectView::kResultsTab));
    ASSERT_NE(tab, nullptr);
    PumpUntil([&] { return !tab->IsSelectionPending(); });
    Pump(60ms);
    const auto viewOf = [&](int id) { return frame->GetMainSplitter()->GetView(id); };
    const auto on = [](wxWindow* view, int id) {
        wxWindow* control = view != nullptr ? view->FindWindow(id) : nullptr;
        return control != nullptr && control->IsEnabled() ? "1" : "0";
    };
    say("ready " + std::to_string(GetOwnInstanceSlot()));

    std::string buffer;
    for (;;) {
        pollfd ready{in, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0) {
            Pump(20ms);
            continue;
        }
        char chunk[1024];
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n <= 0)
            break;
        buffer.append(chunk, static_cast<size_t>(n));
        for (size_t end; (end = buffer.find('\n')) != std::string::npos;) {
            const std::string order = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            std::istringstream words(order);
            std::string verb;
            words >> verb;
            if (verb == "select") {
                std::string rest;
                std::getline(words >> std::ws, rest);
                Names path;
                std::istringstream parts(rest);
                for (std::string part; std::getline(parts, part, '|');)
                    path.push_back(part);
                SelectResultItem(tab, path);
                say("selected " +
                    std::to_string(frame->GetMainSplitter()->GetViewId(frame->GetRightPane())));
            } else if (verb == "text") {
                auto* view = dynamic_cast<CLvxRichTextView*>(viewOf(CLvxRichTextView::kViewId));
                auto* file =
                    view != nullptr
                        ? dynamic_cast<wxTextCtrl*>(view->FindWindow(CLvxRichTextView::kFileName))
                        : nullptr;
                say(std::string("text ") + on(view, CLvxRichTextView::kSave) + " " +
                    on(view, CLvxRichTextView::kDelete) + " " +
                    (file != nullptr ? file->GetValue().utf8_string() : "<no view>"));
            } else if (verb == "header") {
                int k = 0;
                words >> k;
                auto* view = dynamic_cast<CLvxTabReportView*>(viewOf(CLvxTabReportView::kViewId));
                std::string title = "<no view>";
                if (view != nullptr && k >= 0 && k < view->GetList()->GetColumnCount()) {
                    wxListItem item;
                    item.SetMask(wxLIST_MASK_TEXT);
                    view->GetList()->GetColumn(k, item);
                    title = item.GetText().utf8_string();
                }
                say("header " + std::to_string(k) + " " + title);
            } else if (verb == "settings") {
                wxWindow* view = viewOf(CLvxTabReportView::kViewId);
                CProjectDoc* document = app.GetDocument();
                const bool modified =
                    document != nullptr && document->GetTaskParams().IsOrderSettingsModified();
                say(std::string("settings ") + (modified ? "1" : "0") + " " +
                    on(view, CLvxTabReportView::kLoadSettings) + " " +
                    on(view, CLvxTabReportView::kSaveSettings));
            } else if (verb == "answer") {
                std::string answer;
                words >> answer;
                reporter.answers = {answer == "yes" ? EMessageAnswer::Yes : EMessageAnswer::No};
                say("answering");
            } else if (verb == "asked") {
                std::string texts;
                for (const SMessageBox& box : reporter.shown)
                    texts += (texts.empty() ? "" : " / ") + Escaped(box.text);
                reporter.shown.clear();
                say("asked " + texts);
            } else {
                say("unknown " + order);
            }
        }
    }
    // Leaves as the test's own instance leaves: nothing to save.
    if (CProjectDoc* document = app.GetDocument()) {
        document->SetModifiedFlag(false);
        document->GetTaskParams().SetTablesModified(1, 1, 0);
    }
    reporter.answers.clear();
    lvxtest::CloseApp(app);
}
