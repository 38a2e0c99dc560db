// The Results tab in the program's own setup (MakeLumavexSetup, started as the program starts),
// on a results folder of the test's own filled with computed results (results_fixture.h), the
// message boxes answered by script: the list and the opening of results, the views of the
// items, leaving a modified result, renames, drags, the context menu through the frame, another
// instance's announcements (a second process) and New from the Layers tab; screenshots of the
// tab and of its graph popup; the 100 x 100 result opened from the tab.
#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "gui/app/lumavex_views.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/core/tests/instance_test_support.h"
#include "gui/core/tests/results_fixture.h"
#include "gui/editor/tests/project_tabs_test_support.h"
#include "gui/results/results_tab.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_view.h"
#include "gui/shell/tests/app_test_support.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::DumpTree;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using Names = std::vector<std::string>;

// What a small fixture result holds, open.
std::string OpenResultDump(const std::string& name) {
    return name + "\n  Text reports\n  Orders\n    Table report\n    Picture\n  Graphs\n    " +
           kFixtureGraphName + "\n  Tables\n    " + kFixtureTableName + "\n  3D Graphs\n    " +
           kFixtureGraph3DName + "\n";
}

class ResultsTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetResultsFolder(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        if (app) {
            if (CProjectDoc* document = app->GetDocument())
                document->SetModifiedFlag(false);
            // Nothing unsaved is asked about on the way out.
            if (CLvxTaskParams* store = Store()) {
                store->SetGraphsModified(1, 1, 0);
                store->SetTablesModified(1, 1, 0);
                if (store->IsOrderSettingsModified() != 0)
                    store->SaveOrders(store->GetTaskName());
            }
            if (wxUIActionSimulator mouse; Tab() != nullptr && Tab()->IsDragging())
                mouse.MouseUp();
            lvxtest::CloseApp(*app);
        }
    }

    // A small computed result, or one of the given steps.
    void WriteResult(const std::string& name, int wavelengthSteps = 3, int indexSteps = 4) {
        std::string error;
        ASSERT_TRUE(WriteScanResult({name, wavelengthSteps, indexSteps}, &error)) << error;
    }
    // The program started, its window at the top left at 1280 x 1024, its boxes answered here.
    void Start() {
        app = std::make_unique<CProjectApp>(MakeLumavexSetup());
        ASSERT_TRUE(lvxtest::StartApp(*app));
        frame = app->GetMainFrame();
        frame->SetSize(0, 0, 1280, 1024);
        // From here on the boxes are the test's; the program's shut-down puts back what was
        // there before it started.
        SetMessageReporter(&reporter);
        Pump(150ms);
        Tab()->SetMenuTracker([this](wxMenu& menu, const wxPoint& at) { return Track(menu, at); });
    }

    CProjectView* Project() const { return frame->GetProjectView(); }
    CResultsTab* Tab() const {
        return frame != nullptr
                   ? dynamic_cast<CResultsTab*>(Project()->GetTab(CProjectView::kResultsTab))
                   : nullptr;
    }
    CLvxTaskParams* Store() const {
        return app && app->GetDocument() != nullptr ? &app->GetDocument()->GetTaskParams()
                                                    : nullptr;
    }
    int ShownView() const { return frame->GetMainSplitter()->GetViewId(frame->GetRightPane()); }
    void ShowTab(int tab) {
        Project()->SelectTab(tab);
        PumpUntil([&] { return !Project()->GetTab(tab)->IsSelectionPending(); });
        Pump(60ms);
    }
    // The item of a path of texts from the top level.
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
    // Selects an item as a click does and lets its view come.
    void Select(const wxTreeItemId& item) {
        ASSERT_TRUE(item.IsOk());
        Tab()->SelectItem(item);
        PumpUntil([&] { return !Tab()->IsSelectionPending(); });
        Pump(30ms);
    }
    std::string SelectedText() const {
        const wxTreeItemId s = Tab()->GetSelection();
        return s.IsOk() ? Tab()->GetItemText(s).utf8_string() : std::string();
    }
    // The label editor on an item, given a text and closed with Enter.
    void Rename(const wxTreeItemId& item, const std::string& text) {
        ASSERT_TRUE(item.IsOk());
        Tab()->EditLabel(item);
        ASSERT_NE(Tab()->GetEditControl(), nullptr) << "the label editor did not start";
        Pump(30ms);
        Tab()->GetEditControl()->SetValue(wxString::FromUTF8(text));
        Tab()->EndEditLabel(item, false);
        Pump(60ms);
    }
    bool Exists(const std::string& file) const { return std::filesystem::exists(folder + file); }
    // The texts of the boxes shown since the last call.
    Names Told() {
        Names texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        reporter.shown.clear();
        return texts;
    }

    // ---- the mouse

    wxPoint PointOn(const wxTreeItemId& item, int position = kDropInto) const {
        Pump(30ms);
        wxRect text;
        EXPECT_TRUE(Tab()->GetBoundingRect(item, text, true));
        const int y = position == kDropBefore  ? text.y + text.height / 6
                      : position == kDropAfter ? text.y + text.height - 1 - text.height / 6
                                               : text.y + text.height / 2;
        return wxPoint(text.x + std::min(text.width / 2, 20), y);
    }
    void Drag(const wxTreeItemId& from, const wxTreeItemId& to, int position) {
        const wxPoint a = PointOn(from);
        const wxPoint b = PointOn(to, position);
        wxUIActionSimulator mouse;
        mouse.MouseMove(Tab()->ClientToScreen(a));
        Pump(40ms);
        mouse.MouseDown();
        Pump(40ms);
        for (int i = 1; i <= 8; ++i) {
            mouse.MouseMove(Tab()->ClientToScreen(a + (b - a) * i / 8));
            Pump(25ms);
        }
        Pump(60ms);
        EXPECT_TRUE(Tab()->IsDragging()) << "the drag did not begin";
        mouse.MouseUp();
        Pump(150ms);
    }
    void ClickRight(const wxTreeItemId& item) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(Tab()->ClientToScreen(PointOn(item)));
        Pump(40ms);
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        Pump(150ms);
    }

    // ---- the context menus: what each showed (texts and states of its entries), answered
    // from menuAnswers (none left: dismissed)

    struct SShownMenu {
        std::vector<std::string> texts;
        std::map<int, bool> enabled; // command id -> enabled
    };
    int Track(wxMenu& menu, const wxPoint& at) {
        SShownMenu shown;
        std::function<void(wxMenu&)> walk = [&](wxMenu& m) {
            for (wxMenuItem* item : m.GetMenuItems()) {
                if (item->IsSeparator())
                    continue;
                shown.texts.push_back(item->GetItemLabel().utf8_string());
                if (item->IsSubMenu())
                    walk(*item->GetSubMenu());
                else
                    shown.enabled[ResourceIdOfWx(item->GetId())] = item->IsEnabled();
            }
        };
        walk(menu);
        menus.push_back(shown);
        if (showRealMenu)
            return ShowAndShoot(menu, at);
        if (menuAnswers.empty())
            return wxID_NONE;
        const int answer = menuAnswers.front();
        menuAnswers.erase(menuAnswers.begin());
        return WxIdOfResource(answer);
    }
    // The desktop's own popup, photographed from the screen while it is open, then dismissed.
    int ShowAndShoot(wxMenu& menu, const wxPoint& at) {
        wxTimer shoot;
        shoot.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxScreenDC screen;
            const wxSize size = wxGetDisplaySize();
            wxBitmap bitmap(size);
            {
                wxMemoryDC memory(bitmap);
                memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
            }
            screenshot = bitmap.ConvertToImage();
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        shoot.StartOnce(600);
        return Tab()->GetPopupMenuSelectionFromUser(menu, at);
    }

    // Settings, data and documents of the test's own, the results folder among them.
    lvxtest::AppHome home;
    std::string folder;
    std::unique_ptr<CProjectApp> app;
    CMainFrame* frame = nullptr;
    CRecordingMessageReporter reporter;
    std::vector<SShownMenu> menus;
    std::vector<int> menuAnswers;
    bool showRealMenu = false;
    wxImage screenshot;
};

TEST_F(ResultsTabTest, AnEmptyFolderGivesAnEmptyTreeAndTheBlankView) {
    Start();
    ASSERT_NE(Tab(), nullptr) << "the program registers the Results tab";
    EXPECT_EQ(DumpTree(Tab()), "");
    EXPECT_FALSE(Tab()->HasOpenResult());
    EXPECT_EQ(Store()->GetTaskName(), kNoResultName);
    ShowTab(CProjectView::kResultsTab);
    EXPECT_TRUE(PumpUntil([&] { return ShownView() == CMainFrame::kEmptyViewId; }));

    // A right click on the empty tree offers the results folder's popup: with nothing open only
    // a result can be taken in.
    wxUIActionSimulator mouse;
    mouse.MouseMove(Tab()->ClientToScreen(wxPoint(40, 40)));
    Pump(40ms);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return !menus.empty(); }));
    EXPECT_EQ(menus[0].texts,
              (Names{"Restore &input", "Re&name", "&Copy to...", "&Obtain from...", "&Remove"}));
    for (const auto& [id, enabled] : menus[0].enabled)
        EXPECT_EQ(enabled, id == 32831) << id;
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(ResultsTabTest, ResultsAreListedInTheStoresOrderAndTheCurrentOneOpens) {
    for (const char* name : {"Gamma", "Alpha", "Beta"})
        WriteResult(name);
    Start();
    // The store lists the folder by name; the first loaded is the current one.
    EXPECT_EQ(Store()->GetNames(), (Names{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(DumpTree(Tab()), OpenResultDump("Alpha") + "Beta\nGamma\n");
    EXPECT_TRUE(Tab()->IsExpanded(Item({"Alpha"})));
    EXPECT_TRUE(Tab()->IsExpanded(Item({"Alpha", "Orders"})));
    for (const char* group : {"Graphs", "Tables", "3D Graphs"})
        EXPECT_FALSE(Tab()->IsExpanded(Item({"Alpha", group}))) << group;
    EXPECT_EQ(Tab()->GetOpenResultItem(), Item({"Alpha"}));

    // Another result opens in its place; the first closes.
    ShowTab(CProjectView::kResultsTab);
    Select(Item({"Beta"}));
    EXPECT_EQ(Store()->GetTaskName(), "Beta");
    EXPECT_EQ(DumpTree(Tab()), "Alpha\n" + OpenResultDump("Beta") + "Gamma\n");
    EXPECT_EQ(ShownView(), CMainFrame::kEmptyViewId);

    // A result deleted outside the program loses its item silently; the blank view shows.
    std::filesystem::remove(folder + MakeTaskFileName("Gamma"));
    Select(Item({"Gamma"}));
    EXPECT_EQ(DumpTree(Tab()), "Alpha\n" + OpenResultDump("Beta"));
    EXPECT_EQ(Store()->GetNames(), (Names{"Alpha", "Beta"}));
    EXPECT_EQ(Store()->GetTaskName(), "Beta");
    EXPECT_EQ(ShownView(), CMainFrame::kEmptyViewId);
    EXPECT_EQ(Told(), Names{});

    // The current result made unreadable is left out after a refresh and stays on disk; the
    // next one opens, and since a result could be loaded nothing is said.
    std::ofstream(folder + MakeTaskFileName("Beta"), std::ios::trunc) << "not a task file";
    Tab()->RefreshResultsList();
    Pump(100ms);
    EXPECT_EQ(Told(), Names{});
    EXPECT_EQ(DumpTree(Tab()), OpenResultDump("Alpha"));
    EXPECT_EQ(Store()->GetNames(), Names{"Alpha"});
    EXPECT_EQ(Store()->GetTaskName(), "Alpha");
    EXPECT_TRUE(Exists(MakeTaskFileName("Beta")));

    // With no result readable one message names each file passed over; both stay on disk.
    std::ofstream(folder + MakeTaskFileName("Alpha"), std::ios::trunc) << "not a task file";
    Tab()->RefreshResultsList();
    Pump(100ms);
    ASSERT_EQ(reporter.shown.size(), 1u);
    const std::string& text = reporter.shown[0].text;
    EXPECT_EQ(text.rfind("Error: can't refresh the results list", 0), 0u) << text;
    for (const char* name : {"Alpha", "Beta"})
        EXPECT_NE(text.find(MakeTaskFileName(name)), std::string::npos) << text;
    EXPECT_TRUE(reporter.shown[0].keepAbove);
    reporter.shown.clear();
    EXPECT_EQ(DumpTree(Tab()), "");
    EXPECT_TRUE(Exists(MakeTaskFileName("Alpha")));
    EXPECT_TRUE(Exists(MakeTaskFileName("Beta")));
}

TEST_F(ResultsTabTest, TheItemsShowTheirViewsAndARefreshElsewhereLeavesTheRightPane) {
    WriteResult("Scan");
    Start();
    ShowTab(CProjectView::kResultsTab);
    struct SCase {
        Names path;
        int view;
    };
    const SCase cases[] = {
        {{"Scan", "Graphs", kFixtureGraphName}, 11},
        {{"Scan", "Tables", kFixtureTableName}, 13},
        {{"Scan", "Text reports"}, 10},
        {{"Scan", "3D Graphs", kFixtureGraph3DName}, 14},
        {{"Scan", "Orders", "Picture"}, 9},
        {{"Scan", "Orders", "Table report"}, 12},
        {{"Scan", "Tables"}, 1},
        {{"Scan"}, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.path.back());
        Select(Item(c.path));
        EXPECT_EQ(ShownView(), c.view);
    }
    // The graph or table selected last is the store's current one.
    Select(Item({"Scan", "3D Graphs", kFixtureGraph3DName}));
    ASSERT_NE(Store()->GetCurrentGraph(), nullptr);
    EXPECT_EQ(Store()->GetCurrentGraph()->GetName(), kFixtureGraph3DName);
    Select(Item({"Scan", "Tables", kFixtureTableName}));
    ASSERT_NE(Store()->GetCurrentTable(), nullptr);
    EXPECT_EQ(Store()->GetCurrentTable()->GetName(), kFixtureTableName);
    // The group icons follow: the tables folder open while its table is selected.
    const auto* images = dynamic_cast<const CLvxImages*>(Tab()->GetImageList());
    EXPECT_EQ(Tab()->GetItemImage(Item({"Scan", "Tables"})), images->IndexOf(174));
    EXPECT_EQ(Tab()->GetItemImage(Item({"Scan", "Graphs"})), images->IndexOf(173));

    // The Results tab with its open result, as a person sees it.
    Select(Item({"Scan", "Graphs", kFixtureGraphName}));
    Tab()->Expand(Item({"Scan", "Graphs"}));
    Tab()->Expand(Item({"Scan", "Tables"}));
    Tab()->Expand(Item({"Scan", "3D Graphs"}));
    Pump(100ms);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "results_tab_open_result");
    // No item's text is cut off by the pane.
    const int width = Tab()->GetClientSize().x;
    std::function<void(const wxTreeItemId&)> fits = [&](const wxTreeItemId& at) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = Tab()->GetFirstChild(at, cookie); c.IsOk();
             c = Tab()->GetNextChild(at, cookie)) {
            wxRect text;
            if (Tab()->GetBoundingRect(c, text, true)) {
                EXPECT_LE(text.GetRight(), width) << Tab()->GetItemText(c);
            }
            fits(c);
        }
    };
    fits(Tab()->GetTopLevel());

    // A refresh while the General tab is current opens the result and leaves the right pane.
    ShowTab(CProjectView::kGeneralTab);
    const int general = ShownView();
    ASSERT_NE(general, CMainFrame::kEmptyViewId);
    Tab()->RefreshResultsList();
    Pump(300ms);
    EXPECT_TRUE(Tab()->HasOpenResult());
    EXPECT_EQ(DumpTree(Tab()), OpenResultDump("Scan"));
    EXPECT_EQ(ShownView(), general);
    EXPECT_EQ(Told(), Names{});
}

TEST_F(ResultsTabTest, LeavingAResultWithOnlyA3DGraphChangedAsksAndSavesBothGraphFiles) {
    WriteResult("A");
    WriteResult("B");
    Start();
    ShowTab(CProjectView::kResultsTab);
    ASSERT_EQ(Store()->GetTaskName(), "A");
    const std::string question = "Graphs have been modified. Save?";
    auto modify3D = [&] {
        const int at = Store()->FindGraph(kFixtureGraph3DName);
        ASSERT_NE(at, CLvxTaskParams::kNoItem);
        Store()->GetGraphAt(at).SetModified(true);
        // The files are written again only by the save: they are gone until then.
        std::filesystem::remove(folder + MakeGraphsFileName(Store()->GetTaskName()));
        std::filesystem::remove(folder + MakeGraphs3DFileName(Store()->GetTaskName()));
    };

    // Yes: both graph side files written, and B opens.
    modify3D();
    reporter.answers = {EMessageAnswer::Yes};
    Select(Item({"B"}));
    EXPECT_EQ(Told(), Names{question});
    EXPECT_TRUE(Exists(MakeGraphsFileName("A")));
    EXPECT_TRUE(Exists(MakeGraphs3DFileName("A")));
    EXPECT_EQ(Store()->GetTaskName(), "B");
    EXPECT_EQ(Tab()->GetOpenResultItem(), Item({"B"}));

    // Cancel: nothing written, B stays open and selected.
    modify3D();
    reporter.answers = {EMessageAnswer::Cancel};
    Tab()->SelectItem(Item({"A"}));
    Pump(150ms);
    EXPECT_EQ(Told(), Names{question});
    EXPECT_FALSE(Exists(MakeGraphsFileName("B")));
    EXPECT_FALSE(Exists(MakeGraphs3DFileName("B")));
    EXPECT_EQ(SelectedText(), "B");
    EXPECT_EQ(Store()->GetTaskName(), "B");

    // A save that fails (a folder in the way of the 3D graphs file): B stays selected.
    std::filesystem::create_directory(folder + MakeGraphs3DFileName("B"));
    reporter.answers = {EMessageAnswer::Yes};
    Tab()->SelectItem(Item({"A"}));
    Pump(150ms);
    EXPECT_EQ(Told(), (Names{question, "Can't save graphs 3D!"}));
    EXPECT_EQ(SelectedText(), "B");
    EXPECT_EQ(Store()->GetTaskName(), "B");
    EXPECT_EQ(Tab()->GetOpenResultItem(), Item({"B"}));
    std::filesystem::remove(folder + MakeGraphs3DFileName("B"));
}

TEST_F(ResultsTabTest, RenamesTakeTheFilesAlongAndRefuseNamesThatAreNoFileNames) {
    WriteResult("Old");
    WriteResult("Other");
    Start();
    ShowTab(CProjectView::kResultsTab);
    Select(Item({"Old"}));

    // The open result renamed: its task file and four side files, and the store's name.
    Rename(Item({"Old"}), "New");
    EXPECT_EQ(Told(), Names{});
    for (auto make : {&MakeTaskFileName, &MakeGraphsFileName, &MakeGraphs3DFileName,
                      &MakeOrdersFileName, &MakeTablesFileName}) {
        EXPECT_TRUE(Exists(make("New"))) << make("New");
        EXPECT_FALSE(Exists(make("Old"))) << make("Old");
    }
    EXPECT_EQ(Store()->GetTaskName(), "New");
    EXPECT_EQ(Store()->GetNames(), (Names{"New", "Other"}));
    EXPECT_EQ(DumpTree(Tab()), OpenResultDump("New") + "Other\n");

    // A taken name, and names that are no file names, change nothing inside or beside.
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& at : {std::filesystem::path(folder), std::filesystem::path(folder) / ".."})
            for (const auto& e : std::filesystem::directory_iterator(at))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = listing();
    const std::string invalid = "Invalid file name, please specify another name for results";
    const std::pair<std::string, std::string> refused[] = {
        {"Other", "Results with specified name already exist!"},
        {"../x", invalid},
        {"a?b", invalid},
        {".", invalid},
    };
    for (const auto& [name, told] : refused) {
        SCOPED_TRACE(name);
        Rename(Item({"New"}), name);
        EXPECT_EQ(Told(), Names{told});
        EXPECT_EQ(listing(), before);
        EXPECT_EQ(Store()->GetTaskName(), "New");
        EXPECT_TRUE(Item({"New"}).IsOk());
    }

    // A graph named as the 3D graph is refused; as a new name it is taken, and modified.
    Select(Item({"New", "Graphs", kFixtureGraphName}));
    Rename(Item({"New", "Graphs", kFixtureGraphName}), kFixtureGraph3DName);
    EXPECT_EQ(Told(), Names{"Graph with specified name already exists!"});
    EXPECT_TRUE(Item({"New", "Graphs", kFixtureGraphName}).IsOk());
    Rename(Item({"New", "Graphs", kFixtureGraphName}), "Curve");
    EXPECT_TRUE(Item({"New", "Graphs", "Curve"}).IsOk());
    EXPECT_NE(Store()->FindGraph("Curve"), CLvxTaskParams::kNoItem);
    EXPECT_EQ(Store()->AreGraphsModified(), 1);
    // A table the same way.
    Select(Item({"New", "Tables", kFixtureTableName}));
    Rename(Item({"New", "Tables", kFixtureTableName}), "Steps");
    EXPECT_TRUE(Item({"New", "Tables", "Steps"}).IsOk());
    EXPECT_NE(Store()->FindTable("Steps"), CLvxTaskParams::kNoItem);
    EXPECT_EQ(Told(), Names{});
}

TEST_F(ResultsTabTest, AGraphDroppedBeforeTheFirstIsFirstInTheStoreAndTheNextSideFile) {
    WriteResult("Drag");
    Start();
    ShowTab(CProjectView::kResultsTab);
    // A second graph in the store, shown in the folder.
    CFunctionSet second;
    second.SetName("Second");
    ASSERT_EQ(Store()->AddGraph(second), 1);
    Tab()->RebuildFolder(kGraphsFolderItem);
    Tab()->Expand(Item({"Drag", "Tables"}));
    Pump(60ms);
    const Names start{kFixtureGraphName, "Second"};
    auto graphs = [&] {
        Names names;
        for (const CFunctionSet& g : Store()->GetGraphs())
            if (g.GetKind() == kGraphKind2D)
                names.push_back(g.GetName());
        return names;
    };
    ASSERT_EQ(graphs(), start);

    // Onto the graphs folder, onto a table: refused, nothing moves.
    for (const Names& target :
         {Names{"Drag", "Graphs"}, Names{"Drag", "Tables", kFixtureTableName}}) {
        SCOPED_TRACE(target.back());
        Store()->SetGraphsModified(1, 1, 0);
        Drag(Item({"Drag", "Graphs", "Second"}), Item(target), kDropAfter);
        EXPECT_EQ(graphs(), start);
        EXPECT_EQ(Store()->AreGraphsModified(), 0);
    }
    // Before the first graph: first in the folder, in the store and the next side file.
    Drag(Item({"Drag", "Graphs", "Second"}), Item({"Drag", "Graphs", kFixtureGraphName}),
         kDropBefore);
    EXPECT_EQ(graphs(), (Names{"Second", kFixtureGraphName}));
    EXPECT_EQ(DumpTree(Tab()).find("  Graphs\n    Second\n    " + std::string(kFixtureGraphName)) !=
                  std::string::npos,
              true)
        << DumpTree(Tab());
    EXPECT_EQ(SelectedText(), "Second");
    ASSERT_NE(Store()->GetCurrentGraph(), nullptr);
    EXPECT_EQ(Store()->GetCurrentGraph()->GetName(), "Second");
    EXPECT_EQ(Store()->AreGraphsModified(), 1);
    ASSERT_EQ(Store()->SaveGraphs("Drag"), 1);
    std::ifstream in(folder + MakeGraphsFileName("Drag"), std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_LT(written.find("\r\nSecond\r\n"),
              written.find(std::string("\r\n") + kFixtureGraphName));
}

TEST_F(ResultsTabTest, ARightClickOpensThePopupAndRenameComesBackThroughTheFrame) {
    WriteResult("Menu");
    Start();
    ShowTab(CProjectView::kResultsTab);
    // The graph's popup as the desktop shows it.
    Tab()->Expand(Item({"Menu", "Graphs"}));
    showRealMenu = true;
    ClickRight(Item({"Menu", "Graphs", kFixtureGraphName}));
    ASSERT_TRUE(PumpUntil([&] { return screenshot.IsOk(); }));
    showRealMenu = false;
    lvxtest::SaveScreenshot(screenshot, "results_tab_graph_popup");
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].texts,
              (Names{"&Save", "&Load", "&Print", "Print pre&view", "&Add empty graph", "&Remove"}));
    EXPECT_EQ(SelectedText(), kFixtureGraphName) << "the click selected the item first";
    // An unmodified graph is neither saved nor loaded; Print and Print preview reach the graph
    // view the right pane shows, which prints.
    for (const auto& [id, enabled] : menus[0].enabled)
        EXPECT_EQ(enabled, id == 32852 || id == 32856 || id == 57607 || id == 57609) << id;

    // The open result's popup: Re&name through the frame starts the label editor on it.
    menus.clear();
    menuAnswers = {CResultsTab::kRenameCommand};
    ClickRight(Item({"Menu"}));
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].texts,
              (Names{"Restore &input", "Re&name", "&Copy to...", "&Obtain from...", "&Remove"}));
    EXPECT_TRUE(menus[0].enabled[CResultsTab::kRenameCommand]);
    EXPECT_EQ(SelectedText(), "Menu");
    ASSERT_TRUE(PumpUntil([&] { return Tab()->GetEditControl() != nullptr; }));
    Pump(60ms);
    EXPECT_EQ(Tab()->GetEditControl()->GetValue(), "Menu");
    Tab()->EndEditLabel(Item({"Menu"}), true);
    Pump(60ms);
    // The frame asks the tab the same for its own enabling.
    EXPECT_TRUE(frame->IsCommandEnabled(CResultsTab::kRenameCommand));
    EXPECT_TRUE(frame->IsCommandEnabled(32831));
    EXPECT_FALSE(frame->IsCommandEnabled(32852)) << "no graph is selected";
    EXPECT_EQ(Told(), Names{});
}

TEST_F(ResultsTabTest, TheHundredByHundredResultOpensFromTheTab) {
    WriteResult("Small");
    WriteResult("Wide", 100, 100);
    Start();
    ShowTab(CProjectView::kResultsTab);
    ASSERT_EQ(Store()->GetTaskName(), "Small");
    const auto start = std::chrono::steady_clock::now();
    Select(Item({"Wide"}));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(Store()->GetTaskName(), "Wide");
    EXPECT_EQ(Store()->GetScanParams()->stepCounts[kScan2DBase + 1], 10000);
    EXPECT_EQ(DumpTree(Tab()), "Small\n" + OpenResultDump("Wide"));
    // Far inside the test's time-out; the figure comes from bench_results.
    EXPECT_LT(seconds, 30.0);
    Select(Item({"Wide", "3D Graphs", kFixtureGraph3DName}));
    EXPECT_EQ(ShownView(), 14);
    EXPECT_EQ(Told(), Names{});
}

// ---- another instance

TEST_F(ResultsTabTest, AnotherInstancesAnnouncementsAddTheResultAndReloadItsGraphs) {
    WriteResult("Mine");
    Start();
    ShowTab(CProjectView::kResultsTab);
    {
        lvxtest::InstancePeer other;
        ASSERT_GE(other.Slot(), 0);
        // Its new result, announced: listed and added at the end, unselected.
        // The packets are read by the window's loop, which runs while the peer sends.
        auto announce = [&](const std::string& order, const std::function<bool()>& done) {
            other.Order(order);
            EXPECT_TRUE(PumpUntil(done)) << order;
            EXPECT_EQ(other.NextLine(), "sent 1") << order;
        };
        WriteResult("Theirs");
        announce("sync 1 0 Theirs", [&] { return Item({"Theirs"}).IsOk(); });
        EXPECT_EQ(DumpTree(Tab()), OpenResultDump("Mine") + "Theirs\n");
        EXPECT_EQ(SelectedText(), "Mine");
        EXPECT_EQ(Store()->GetNames(), (Names{"Mine", "Theirs"}));
        // A name that is no result name is refused.
        announce("sync 1 0 ../elsewhere", [] {
            Pump(300ms);
            return true;
        });
        EXPECT_EQ(DumpTree(Tab()), OpenResultDump("Mine") + "Theirs\n");

        // Its graphs saved for the result shown here, answered Yes: the folder is reloaded.
        {
            CLvxTaskParams writer;
            ASSERT_EQ(writer.LoadAll("Mine"), RESULT_OK);
            CFunctionSet added;
            added.SetName("From there");
            ASSERT_EQ(writer.AddGraph(added), 1);
            ASSERT_EQ(writer.SaveGraphs("Mine"), 1);
        }
        reporter.answers = {EMessageAnswer::Yes};
        announce("sync 2 0 Mine", [&] { return Item({"Mine", "Graphs", "From there"}).IsOk(); });
        EXPECT_EQ(Told(),
                  Names{"Graphs have been updated from another interface.\nLoad new version?"});
        EXPECT_EQ(SelectedText(), "Graphs");
        EXPECT_TRUE(Tab()->IsExpanded(Item({"Mine", "Graphs"})));

        // A damaged graphs file: the store keeps its list, the 3D graphs keep their items.
        std::ofstream(folder + MakeGraphsFileName("Mine"), std::ios::binary)
            << "1\r\n Grating Efficiency Data\r\nFunctionSetBegin\r\ndamaged\r\n";
        reporter.answers = {EMessageAnswer::Yes};
        announce("sync 2 0 Mine", [&] { return !reporter.shown.empty(); });
        Pump(200ms);
        EXPECT_EQ(Told(),
                  Names{"Graphs have been updated from another interface.\nLoad new version?"});
        EXPECT_TRUE(Item({"Mine", "3D Graphs", kFixtureGraph3DName}).IsOk());
        EXPECT_NE(Store()->FindGraph(kFixtureGraph3DName), CLvxTaskParams::kNoItem);
        EXPECT_TRUE(Item({"Mine", "Graphs", "From there"}).IsOk());
        EXPECT_NE(Store()->FindGraph("From there"), CLvxTaskParams::kNoItem);
        EXPECT_EQ(other.End(), 0);
    }
    // Alone again: the announced result opens and is renamed, files and the store's name.
    Select(Item({"Theirs"}));
    ASSERT_EQ(Store()->GetTaskName(), "Theirs");
    Rename(Item({"Theirs"}), "Ours");
    EXPECT_EQ(Told(), Names{});
    EXPECT_TRUE(Exists(MakeTaskFileName("Ours")));
    EXPECT_TRUE(Exists(MakeGraphsFileName("Ours")));
    EXPECT_FALSE(Exists(MakeTaskFileName("Theirs")));
    EXPECT_EQ(Store()->GetTaskName(), "Ours");
    EXPECT_EQ(Store()->GetNames(), (Names{"Mine", "Ours"}));
}

TEST_F(ResultsTabTest, NewFromTheLayersTabAsksAboutUnsavedGraphsAndFollowsTheStore) {
    WriteResult("Kept");
    Start();
    ShowTab(CProjectView::kResultsTab);
    // A graph put into the store and not saved, with its item.
    CFunctionSet unsaved;
    unsaved.SetName("Unsaved");
    ASSERT_EQ(Store()->AddGraph(unsaved), 1);
    Store()->SetGraphsModified(1, 0, 1);
    Tab()->RebuildFolder(kGraphsFolderItem);
    ASSERT_TRUE(Item({"Kept", "Graphs", "Unsaved"}).IsOk());
    const std::string question =
        "Trying to close results named \"Kept\".\n\nGraphs have been modified. Save?";

    ShowTab(CProjectView::kLayersTab);
    app->GetDocument()->SetModifiedFlag(false);
    const std::string title = app->GetDocument()->GetTitle();
    // Cancel: New ends, nothing changed.
    reporter.answers = {EMessageAnswer::Cancel};
    EXPECT_TRUE(frame->RunCommand(kResFileNew));
    Pump(100ms);
    EXPECT_EQ(Told(), Names{question});
    EXPECT_NE(Store()->FindGraph("Unsaved"), CLvxTaskParams::kNoItem);
    EXPECT_TRUE(Item({"Kept", "Graphs", "Unsaved"}).IsOk());
    EXPECT_EQ(Store()->AreGraphsModified(), 1);

    // No: the new project lists the folder again; the tab lists only the store's graphs.
    reporter.answers = {EMessageAnswer::No};
    EXPECT_TRUE(frame->RunCommand(kResFileNew));
    Pump(200ms);
    EXPECT_EQ(Told(), Names{question});
    EXPECT_EQ(Store()->FindGraph("Unsaved"), CLvxTaskParams::kNoItem);
    EXPECT_EQ(DumpTree(Tab()), OpenResultDump("Kept"));
    std::ifstream in(folder + MakeGraphsFileName("Kept"), std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(saved.find("Unsaved"), std::string::npos) << "nothing was saved";
    EXPECT_EQ(app->GetDocument()->GetTitle(), title);
}

} // namespace
