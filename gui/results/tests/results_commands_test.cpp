// The results commands in the program's own setup (MakeLumavexSetup), on a results folder of
// the test's own filled with computed results (results_fixture.h), the dialogs driven while
// shown and the message boxes answered by script: the two "Add graph" dialogs (screenshots),
// adding, removing, loading graphs, deleting a result, the full reports and their workbooks,
// copying and obtaining results (with another running instance), restoring the input, and the
// 100 x 100 result.
#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/storage.h"
#include "gui/app/lumavex_views.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/core/tests/instance_test_support.h"
#include "gui/core/tests/results_fixture.h"
#include "gui/graphs/graph_dialog_rules.h"
#include "gui/graphs/lvx_graph_dialog.h"
#include "gui/results/results_tab.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/project_view.h"
#include "gui/shell/tests/app_test_support.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/param_stream.h"
#include "model/scan_params.h"
#include "model/step_out_params.h"
#include "platform/tests/write_failure.h"
#include "reports/tests/workbook_fixtures.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include <sys/stat.h>
#include <unistd.h>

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
namespace fs = std::filesystem;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The number of lines of a text that begin with `prefix`.
int CountLines(const std::string& text, const std::string& prefix) {
    int count = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (text.compare(at, prefix.size(), prefix) == 0)
            ++count;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return count;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file())
            files[e.path().filename().string()] = Read(e.path().string());
    return files;
}

class ResultsCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetResultsFolder(folder);
        fs::create_directories(folder);
        elsewhere = home.Path() + "/elsewhere/";
        fs::create_directories(elsewhere);
    }
    void TearDown() override {
        lvxtest::ForgetModalScript();
        if (app) {
            if (CProjectDoc* document = app->GetDocument())
                document->SetModifiedFlag(false);
            if (CLvxTaskParams* store = Store()) {
                store->SetGraphsModified(1, 1, 0);
                store->SetTablesModified(1, 1, 0);
                if (store->IsOrderSettingsModified() != 0)
                    store->SaveOrders(store->GetTaskName());
            }
            lvxtest::CloseApp(*app);
        }
    }
    void WriteResult(const std::string& name, int wavelengthSteps = 3, int indexSteps = 4) {
        std::string error;
        ASSERT_TRUE(WriteScanResult({name, wavelengthSteps, indexSteps}, &error)) << error;
    }
    // The program at 1280 x 1024, the Results tab shown and the first result open.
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
    Names Children(const Names& path) const {
        Names names;
        const wxTreeItemId parent = Item(path);
        if (!parent.IsOk())
            return names;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = Tab()->GetFirstChild(parent, cookie); c.IsOk();
             c = Tab()->GetNextChild(parent, cookie))
            names.push_back(Tab()->GetItemText(c).utf8_string());
        return names;
    }
    Names Told() {
        Names texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        reporter.shown.clear();
        return texts;
    }
    // Scripts the next "Add graph" dialog: `act` sees it while it is shown and ends it.
    static void OnGraphDialog(std::function<void(CLvxGraphDialogBase*)> act) {
        lvxtest::OnNextModal([act](wxDialog* d) {
            auto* dialog = dynamic_cast<CLvxGraphDialogBase*>(d);
            ASSERT_NE(dialog, nullptr) << "not an Add graph dialog";
            act(dialog);
        });
    }
    static void Cancel(wxDialog* d) { d->EndModal(wxID_CANCEL); }
    // Types a name into the dialog's name field as the keyboard does (focus, text) and
    // presses OK.
    static void TypeAndOk(CLvxGraphDialogBase* d, const std::string& name) {
        d->GetNameEdit()->SetFocus();
        Pump(30ms);
        d->GetNameEdit()->SetValue(wxString::FromUTF8(name));
        lvxtest::ClickButton(d, wxID_OK);
    }

    lvxtest::AppHome home;
    std::string folder;
    std::string elsewhere;
    std::unique_ptr<CProjectApp> app;
    CMainFrame* frame = nullptr;
    CRecordingMessageReporter reporter;
};

// ---- the graph dialogs

TEST_F(ResultsCommandsTest, BothGraphDialogsShowTheirTypesAndAreNotCutOff) {
    WriteResult("Shown");
    Start();
    Select(Item({"Shown", "Graphs"}));
    Names xTypes, zTypes;
    OnGraphDialog([&](CLvxGraphDialogBase* d) {
        Pump(100ms);
        lvxtest::ExpectNotCutOff(d);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "graph_dialog");
        for (unsigned i = 0; i < d->GetXList()->GetCount(); ++i)
            xTypes.push_back(d->GetXList()->GetString(i).utf8_string());
        EXPECT_EQ(d->GetYList()->GetCount(), 2u);
        EXPECT_EQ(d->GetNameEdit()->GetValue(), "<default>");
        Cancel(d);
    });
    EXPECT_TRUE(Tab()->AddGraph());
    // The fixture scans the wavelength by the real part of a layer's index.
    EXPECT_EQ(xTypes, (Names{"Length (A/nm/mkm/mm/m/relative)", "Real (no measurement unit)",
                             "Discrete", "Difraction angle (deg/radian/grad)"}));
    Select(Item({"Shown", "3D Graphs"}));
    OnGraphDialog([&](CLvxGraphDialogBase* d) {
        Pump(100ms);
        lvxtest::ExpectNotCutOff(d);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "graph_dialog_3d");
        ASSERT_NE(d->GetZList(), nullptr);
        for (unsigned i = 0; i < d->GetZList()->GetCount(); ++i)
            zTypes.push_back(d->GetZList()->GetString(i).utf8_string());
        Cancel(d);
    });
    EXPECT_TRUE(Tab()->AddGraph3D());
    EXPECT_EQ(zTypes, xTypes);
    EXPECT_EQ(Told(), Names{});
}

TEST_F(ResultsCommandsTest, AddGraphCancelledAddsNothingFromEitherMenu) {
    WriteResult("R1");
    Start();
    Select(Item({"R1", "Graphs"}));
    const Names before = Children({"R1", "Graphs"});
    const size_t graphs = Store()->GetGraphs().size();
    OnGraphDialog([](CLvxGraphDialogBase* d) { Cancel(d); });
    EXPECT_TRUE(frame->RunCommand(32844)); // the context menu's "&Add graph"
    OnGraphDialog([](CLvxGraphDialogBase* d) { Cancel(d); });
    EXPECT_TRUE(frame->RunCommand(32800)); // the main menu's "&Add"
    Pump(60ms);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u) << "a dialog was not shown";
    EXPECT_EQ(Children({"R1", "Graphs"}), before);
    EXPECT_EQ(Store()->GetGraphs().size(), graphs);
    EXPECT_EQ(Told(), Names{});
}

TEST_F(ResultsCommandsTest, NamesOfNewGraphsDefaultTakenAndOfAnotherCase) {
    WriteResult("R1");
    Start();
    ResetDefaultGraphNameCounters();
    Select(Item({"R1", "Graphs"}));
    // The default name; the item at the end of the folder, not selected.
    OnGraphDialog([](CLvxGraphDialogBase* d) { lvxtest::ClickButton(d, wxID_OK); });
    ASSERT_TRUE(Tab()->AddGraph());
    EXPECT_EQ(Children({"R1", "Graphs"}), (Names{kFixtureGraphName, "Real vs. length (0)"}));
    EXPECT_EQ(SelectedText(), "Graphs");
    const CFunctionSet& made =
        Store()->GetGraphs()[static_cast<size_t>(Store()->FindGraph("Real vs. length (0)"))];
    EXPECT_EQ(made.GetXType(), 0);
    EXPECT_EQ(made.GetYType(), 3);
    EXPECT_EQ(made.GetKind(), "Graph");

    // A name a graph (here a 3D one) has: told, the dialog stays open; then another case.
    bool stayed = false;
    OnGraphDialog([&](CLvxGraphDialogBase* d) {
        TypeAndOk(d, kFixtureGraph3DName);
        Pump(30ms);
        stayed = d->IsModal();
        TypeAndOk(d, "EFFICIENCY MAP");
    });
    ASSERT_TRUE(Tab()->AddGraph());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Told(),
              Names{"Graph \"Efficiency map\" already exists.\nPlease specify another name"});
    EXPECT_EQ(Children({"R1", "Graphs"}),
              (Names{kFixtureGraphName, "Real vs. length (0)", "EFFICIENCY MAP"}));

    // "<default>" typed after another name is a name of its own.
    OnGraphDialog([](CLvxGraphDialogBase* d) {
        d->GetNameEdit()->SetFocus();
        Pump(30ms);
        d->GetNameEdit()->SetValue("G");
        d->GetNameEdit()->SetValue("<default>");
        lvxtest::ClickButton(d, wxID_OK);
    });
    ASSERT_TRUE(Tab()->AddGraph());
    EXPECT_EQ(Children({"R1", "Graphs"}).back(), "<default>");

    // A 3D graph: kind "Graph 3D", its default name of three types.
    Select(Item({"R1", "3D Graphs"}));
    OnGraphDialog([](CLvxGraphDialogBase* d) { lvxtest::ClickButton(d, wxID_OK); });
    ASSERT_TRUE(Tab()->AddGraph3D());
    EXPECT_EQ(Children({"R1", "3D Graphs"}),
              (Names{kFixtureGraph3DName, "Real vs. length vs. length (0)"}));
    EXPECT_EQ(
        Store()
            ->GetGraphs()[static_cast<size_t>(Store()->FindGraph("Real vs. length vs. length (0)"))]
            .GetKind(),
        "Graph 3D");
    EXPECT_EQ(Told(), Names{});
}

TEST_F(ResultsCommandsTest, A3DGraphOverAFailedStepIsRefusedWithoutTheDialog) {
    WriteResult("Bad");
    Start();
    Select(Item({"Bad", "3D Graphs"}));
    // The first step of the 2D scanning failed.
    CScanParams* plan = Store()->GetScanParams();
    plan->stepOuts[kScan2DBase + 1][0].status.ok = 0;
    const size_t graphs = Store()->GetGraphs().size();
    OnGraphDialog([](CLvxGraphDialogBase* d) { Cancel(d); });
    EXPECT_TRUE(Tab()->AddGraph3D());
    EXPECT_EQ(lvxtest::PendingModalScript(), 1u) << "the dialog was shown";
    lvxtest::ForgetModalScript();
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].caption, "Lumavex error");
    EXPECT_EQ(Told(), Names{"An error occurred during calculation.\nResults are bad!"});
    EXPECT_EQ(Store()->GetGraphs().size(), graphs);
    plan->stepOuts[kScan2DBase + 1][0].status.ok = 1;
}

// ---- removing and loading graphs

TEST_F(ResultsCommandsTest, RemovingGraphsMovesTheSelectionAndEmptiesTheFolder) {
    WriteResult("R1");
    Start();
    for (const char* name : {"A", "B"}) {
        CFunctionSet g;
        g.SetName(name);
        ASSERT_EQ(Store()->AddGraph(g), 1);
    }
    Tab()->RebuildFolder(kGraphsFolderItem);
    // The middle one: the next; the last: the previous; the only one: the folder.
    Select(Item({"R1", "Graphs", "A"}));
    EXPECT_TRUE(frame->RunCommand(32852));
    EXPECT_EQ(SelectedText(), "B");
    EXPECT_TRUE(Tab()->RemoveGraph());
    EXPECT_EQ(SelectedText(), kFixtureGraphName);
    EXPECT_TRUE(Tab()->RemoveGraph());
    EXPECT_EQ(SelectedText(), "Graphs");
    EXPECT_EQ(Store()->FindGraph(kFixtureGraphName), CLvxTaskParams::kNoItem);
    EXPECT_NE(Store()->FindGraph(kFixtureGraph3DName), CLvxTaskParams::kNoItem);
    EXPECT_TRUE(Store()->AreGraphsModified() != 0);
    // "&Remove all graphs" on the empty folder: disabled, and false when called.
    Pump(60ms);
    EXPECT_FALSE(frame->IsCommandEnabled(32848));
    EXPECT_FALSE(Tab()->RemoveAllGraphs());
    // On the 3D folder it removes the 3D graph, and the folder keeps the selection.
    Select(Item({"R1", "3D Graphs", kFixtureGraph3DName}));
    EXPECT_TRUE(Tab()->RemoveAllGraphs3D());
    EXPECT_EQ(SelectedText(), "3D Graphs");
    EXPECT_EQ(Children({"R1", "3D Graphs"}), Names{});
    EXPECT_TRUE(Store()->GetGraphs().empty());
    EXPECT_EQ(Told(), Names{});
}

TEST_F(ResultsCommandsTest, LoadRestoresTheStoredGraphAndADamagedFileKeepsTheGraphs) {
    WriteResult("R1");
    Start();
    // Renamed and not saved: "&Load" brings back the stored version under its stored name.
    CFunctionSet& graph = Store()->GetGraphAt(Store()->FindGraph(kFixtureGraphName));
    graph.SetName("Renamed");
    Store()->SetCurrentGraphPosition(Store()->FindGraph("Renamed"));
    Store()->SetGraphsModified(0, 1, 1);
    Tab()->SetItemText(Item({"R1", "Graphs", kFixtureGraphName}), "Renamed");
    Select(Item({"R1", "Graphs", "Renamed"}));
    Pump(60ms);
    ASSERT_TRUE(frame->IsCommandEnabled(32851));
    EXPECT_TRUE(frame->RunCommand(32851));
    EXPECT_EQ(Children({"R1", "Graphs"}), Names{kFixtureGraphName});
    EXPECT_EQ(SelectedText(), kFixtureGraphName);
    EXPECT_NE(Store()->FindGraph(kFixtureGraphName), CLvxTaskParams::kNoItem);
    EXPECT_EQ(Store()->FindGraph("Renamed"), CLvxTaskParams::kNoItem);

    // "&Load all graphs" over a damaged file: the graphs and their items stay.
    CFunctionSet extra;
    extra.SetName("Extra");
    ASSERT_EQ(Store()->AddGraph(extra), 1);
    Store()->SetGraphsModified(1, 0, 1);
    Tab()->RebuildFolder(kGraphsFolderItem);
    std::ofstream(folder + MakeGraphsFileName("R1"), std::ios::binary)
        << "1\r\n Grating Efficiency Data\r\nFunctionSetBegin\r\ndamaged\r\n";
    Select(Item({"R1", "Graphs"}));
    Pump(60ms);
    EXPECT_FALSE(Tab()->LoadGraphs());
    EXPECT_EQ(Children({"R1", "Graphs"}), (Names{kFixtureGraphName, "Extra"}));
    EXPECT_NE(Store()->FindGraph("Extra"), CLvxTaskParams::kNoItem);
    EXPECT_EQ(Children({"R1", "3D Graphs"}), Names{kFixtureGraph3DName});
}

// ---- the result

TEST_F(ResultsCommandsTest, RemovingAResultAnsweredNoDeletesNothing) {
    WriteResult("R1");
    WriteResult("R2");
    Start();
    const auto before = Contents(folder);
    reporter.answers = {EMessageAnswer::No};
    Pump(60ms);
    ASSERT_TRUE(frame->IsCommandEnabled(32829));
    EXPECT_TRUE(frame->RunCommand(32829));
    EXPECT_EQ(Told(), Names{"\"R1\" will be deleted. Are you sure?"});
    EXPECT_EQ(Contents(folder), before);
    EXPECT_TRUE(Item({"R1"}).IsOk());
    EXPECT_TRUE(Item({"R2"}).IsOk());
}

TEST_F(ResultsCommandsTest, RestoreInputMakesAModifiedProjectOfTheResultsInput) {
    WriteResult("R1");
    Start();
    const std::string title = app->GetDocument()->GetTitle();
    Pump(60ms);
    ASSERT_TRUE(frame->IsCommandEnabled(32828));
    // The project shown at start is left unsaved.
    reporter.answers = {EMessageAnswer::No};
    app->GetDocument()->SetModifiedFlag(true);
    EXPECT_TRUE(frame->RunCommand(32828));
    Pump(200ms);
    EXPECT_EQ(Told(), Names{"Save changes to " + title + "?"});
    EXPECT_TRUE(app->GetDocument()->IsModified());
    // The result's layers and borders, each as it was (the layer tree of its blob sets the
    // editor's own fields of the parameters).
    CLvxInParams& restored = app->GetDocument()->GetInParams();
    CLvxInParams& result = Store()->GetInParams();
    ASSERT_EQ(restored.GetLayerList().GetCount(), result.GetLayerList().GetCount());
    EXPECT_EQ(restored.BorderCount().GetValue(), result.BorderCount().GetValue());
    for (int k = 1; k <= result.GetLayerList().GetCount(); ++k) {
        CStorage a, b;
        restored.GetLayerList().GetLayer(k)->GetBorder()->Write(&a);
        result.GetLayerList().GetLayer(k)->GetBorder()->Write(&b);
        EXPECT_EQ(a.GetBytes(), b.GetBytes()) << "border of layer " << k;
    }
    EXPECT_NE(app->GetDocument()->GetTreeRoot(), nullptr);
    EXPECT_GT(app->GetDocument()->GetInParams().GetLayerList().GetCount(), 0);
}

// ---- the full reports

TEST_F(ResultsCommandsTest, TheFullFarFieldReportAndWorkbookCoverEveryStep) {
    WriteResult("R1", 3, 4);
    Start();
    // Proposed in the results folder under the task's name.
    const std::string text = folder + "R1 Far Field Parameters.txt";
    lvxtest::AnswerNextFileDialog(text);
    EXPECT_TRUE(frame->RunCommand(32819));
    const std::string report = Read(text);
    ASSERT_FALSE(report.empty());
    // Two scanned parameters, each step titled by both.
    EXPECT_EQ(CountLines(report, "Step number:"), 2 * 3 * 4) << report.substr(0, 2000);

    const std::string book = elsewhere + "R1 Far Field Parameters.xlsx";
    lvxtest::AnswerNextFileDialog(book);
    EXPECT_TRUE(frame->RunCommand(32820));
    ASSERT_TRUE(fs::exists(book));
    const std::string python = FindOpenpyxlPython();
    if (python.empty())
        GTEST_SKIP() << "no Python with openpyxl to read the workbook back";
    const SProbeResult probe = ProbeWorkbook(python, book);
    ASSERT_TRUE(probe.ok) << probe.output;
    int titles = 0;
    for (const SProbeCell& cell : probe.cells)
        if (cell.value.rfind("Step number:", 0) == 0)
            ++titles;
    EXPECT_EQ(titles, 2 * 3 * 4) << probe.output.substr(0, 2000);
    EXPECT_EQ(Told(), Names{});
}

TEST_F(ResultsCommandsTest, AReportThatCannotBeWrittenLeavesNothing) {
    WriteResult("R1");
    Start();
    std::ofstream(elsewhere + "old.txt") << "old report";
    const auto before = Contents(elsewhere);
    {
        // The disk takes no more than a kilobyte of a file (root is not held to a folder's
        // permissions, a full disk holds everyone).
        lvxtest::ScopedFileSizeLimit limit(1024);
        lvxtest::AnswerNextFileDialog(elsewhere + "new.txt");
        EXPECT_TRUE(frame->RunCommand(32819));
        lvxtest::AnswerNextFileDialog(elsewhere + "old.txt");
        EXPECT_TRUE(frame->RunCommand(32819));
    }
    EXPECT_EQ(Contents(elsewhere), before);
    // And without a right to write the folder, for a user held to it.
    const std::string locked = elsewhere + "locked/";
    fs::create_directories(locked);
    ::chmod(locked.c_str(), 0555);
    if (::access(locked.c_str(), W_OK) != 0) {
        lvxtest::AnswerNextFileDialog(locked + "new.txt");
        EXPECT_TRUE(frame->RunCommand(32819));
        EXPECT_FALSE(fs::exists(locked + "new.txt"));
    }
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(Told(), Names{});
}

// ---- copies

TEST_F(ResultsCommandsTest, CopyOntoItselfIsRefusedAndThroughALinkLeavesEveryFile) {
    WriteResult("R1");
    Start();
    const auto before = Contents(folder);
    lvxtest::AnswerNextFileDialog(folder + "R1.lvx");
    EXPECT_TRUE(frame->RunCommand(32817));
    EXPECT_EQ(Told(), Names{"Can't copy files to themselves!"});
    EXPECT_EQ(Contents(folder), before);
    // The same folder through a link: every file stays byte for byte.
    const std::string alias = home.Path() + "/alias";
    fs::create_directory_symlink(fs::path(folder).parent_path(), alias);
    lvxtest::AnswerNextFileDialog(alias + "/R1.lvx");
    EXPECT_TRUE(frame->RunCommand(32817));
    EXPECT_EQ(Told(), Names{});
    EXPECT_EQ(Contents(folder), before);
}

TEST_F(ResultsCommandsTest, CopiesAddTheResultHereAndElsewhereAndDropStaleSideFiles) {
    WriteResult("R1");
    Start();
    {
        lvxtest::InstancePeer other;
        ASSERT_GE(other.Slot(), 0);
        // Its window is where the announcements go.
        ASSERT_NE(other.StoreWindow(), 0u);
        lvxtest::AnswerNextFileDialog(folder + "R2.lvx");
        EXPECT_TRUE(frame->RunCommand(32830)); // the context menu's "Co&py to..."
        EXPECT_TRUE(Item({"R2"}).IsOk());
        EXPECT_EQ(Read(folder + "R2.lvx"), Read(folder + "R1.lvx"));
        EXPECT_EQ(Read(folder + MakeTablesFileName("R2")), Read(folder + MakeTablesFileName("R1")));
        // The other instance was told: sync command 1 with "R2" (hex 52 32).
        const std::string packet = other.NextLine();
        EXPECT_EQ(packet.rfind("packet ", 0), 0u) << packet;
        EXPECT_NE(packet.find("01000000523200"), std::string::npos) << packet;
        EXPECT_EQ(other.End(), 0);
    }
    // Into another folder, where an older copy left a 3D graphs file the result lacks now.
    Select(Item({"R1", "3D Graphs", kFixtureGraph3DName}));
    ASSERT_TRUE(Tab()->RemoveGraph3D());
    ASSERT_EQ(Store()->SaveGraphs3D("R1"), 1);
    ASSERT_FALSE(fs::exists(folder + MakeGraphs3DFileName("R1")));
    std::ofstream(elsewhere + MakeGraphs3DFileName("Kept")) << "stale";
    lvxtest::AnswerNextFileDialog(elsewhere + "Kept.lvx");
    EXPECT_TRUE(frame->RunCommand(32817));
    EXPECT_TRUE(fs::exists(elsewhere + "Kept.lvx"));
    EXPECT_TRUE(fs::exists(elsewhere + MakeGraphsFileName("Kept")));
    EXPECT_FALSE(fs::exists(elsewhere + MakeGraphs3DFileName("Kept")));
    EXPECT_FALSE(Item({"Kept"}).IsOk());
    EXPECT_EQ(Told(), Names{});
    // A name the results folder cannot list: nothing copied, the frame's message.
    const auto before = Contents(folder);
    lvxtest::AnswerNextFileDialog(folder + "a?b.lvx");
    EXPECT_TRUE(frame->RunCommand(32817));
    EXPECT_EQ(Told(), Names{"Can't save file(s)!\nPlease check filenames"});
    EXPECT_EQ(Contents(folder), before);
}

TEST_F(ResultsCommandsTest, ObtainRefusesPresentNamesAndAFailedCopyListsNothing) {
    WriteResult("R1");
    Start();
    // A name already present.
    std::ofstream(elsewhere + "R1.lvx") << "another R1";
    const auto before = Contents(folder);
    lvxtest::AnswerNextFileDialog(elsewhere + "R1.lvx");
    EXPECT_TRUE(frame->RunCommand(32818));
    EXPECT_EQ(Told(), Names{"Specified file already exists in the results folder!"});
    EXPECT_EQ(Contents(folder), before);
    // "a?b.lvx": nothing copied.
    std::ofstream(elsewhere + "a?b.lvx") << "odd";
    lvxtest::AnswerNextFileDialog(elsewhere + "a?b.lvx");
    EXPECT_TRUE(frame->RunCommand(32818));
    EXPECT_EQ(Told(), Names{"Can't save file(s)!\nPlease check filenames"});
    EXPECT_EQ(Contents(folder), before);
    {
        lvxtest::InstancePeer other;
        ASSERT_GE(other.Slot(), 0);
        // Its window is where the announcements go.
        ASSERT_NE(other.StoreWindow(), 0u);
        // A copy that fails (the disk takes no whole task file): nothing listed anywhere.
        std::ofstream(elsewhere + "Cut.lvx") << std::string(4096, 't');
        {
            lvxtest::ScopedFileSizeLimit limit(1024);
            lvxtest::AnswerNextFileDialog(elsewhere + "Cut.lvx");
            EXPECT_TRUE(frame->RunCommand(32818));
        }
        EXPECT_EQ(Told(), Names{"Can't save file(s)!\nPlease check filenames"});
        EXPECT_FALSE(Item({"Cut"}).IsOk());
        EXPECT_EQ(Contents(folder), before);
        EXPECT_EQ(other.NextLine(500ms), "") << "the other instance was told";
        // A sound one arrives here and there.
        WriteResult("Sound");
        fs::rename(folder + "Sound.lvx", elsewhere + "Sound.lvx");
        ASSERT_TRUE(Tab()->GetSelection().IsOk());
        lvxtest::AnswerNextFileDialog(elsewhere + "Sound.lvx");
        EXPECT_TRUE(frame->RunCommand(32818));
        EXPECT_EQ(Told(), Names{});
        EXPECT_TRUE(Item({"Sound"}).IsOk());
        EXPECT_NE(other.NextLine().find("536f756e6400"), std::string::npos);
        EXPECT_EQ(other.End(), 0);
    }
}

// ---- large

TEST_F(ResultsCommandsTest, The100By100ResultGivesItsDialogsAndFullReports) {
    WriteResult("Large", 100, 100);
    Start();
    Select(Item({"Large", "Graphs"}));
    OnGraphDialog([](CLvxGraphDialogBase* d) { Cancel(d); });
    EXPECT_TRUE(Tab()->AddGraph());
    Select(Item({"Large", "3D Graphs"}));
    OnGraphDialog([](CLvxGraphDialogBase* d) { Cancel(d); });
    EXPECT_TRUE(Tab()->AddGraph3D());
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    const auto start = std::chrono::steady_clock::now();
    lvxtest::AnswerNextFileDialog(elsewhere + "large.txt");
    EXPECT_TRUE(frame->RunCommand(32819));
    const auto text = std::chrono::steady_clock::now();
    lvxtest::AnswerNextFileDialog(elsewhere + "large.xlsx");
    EXPECT_TRUE(frame->RunCommand(32820));
    const auto book = std::chrono::steady_clock::now();
    EXPECT_EQ(CountLines(Read(elsewhere + "large.txt"), "Step number:"), 2 * 100 * 100);
    EXPECT_TRUE(fs::exists(elsewhere + "large.xlsx"));
    EXPECT_LT(text - start, 10s);
    EXPECT_LT(book - text, 30s);
    EXPECT_EQ(Told(), Names{});
}

} // namespace
