// The main frame and the built Solver program lumavex-solver, headless, as a person uses them:
// Check of a new project with its memory estimates in the status pane, Start of a scanned
// project with its progress and final times and the name prompt whose Save files the result,
// Stop in the middle of a long scan, and Delete results of the filed result; a Check that waits
// on a Solver that no longer answers, given up with Stop or lost after the answer limit. The
// commands go through the frame's buttons (the frame's rules decide them), the Solver's replies
// come in at the frame's endpoint and are served by the program's loop.
#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/status_pane.h"
#include "common/storage.h"
#include "common/ui/message_queue_bridge.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/wx_text.h"
#include "gui/core/instance_registry.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/core/results_tab.h"
#include "gui/core/solver_link.h"
#include "gui/core/solver_link_document.h"
#include "gui/input/lvx_in_params.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_task_received_dialog.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/project_tab.h"
#include "gui/shell/project_view.h"
#include "gui/shell/status_view.h"
#include "model/param_codes.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/task_result_file.h"
#include "platform/endpoint.h"
#include "server/tests/solver_process.h"
#include "solver/memory_estimate.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/textctrl.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using lvxtest::PumpUntil;

// The project the frame submits: a new project of the program's document whose input is the
// quick problem of the Solver's tests, with an empty plan. Its layer tree goes with a solve in
// its storage form, which the Solver returns unchanged.
struct SSolverProject {
    SSolverProject() {
        EXPECT_TRUE(doc.OnNewDocument());
        const std::vector<uint8_t> bytes = QuickProblemBytes();
        CStorage s;
        s.Load(bytes.data(), static_cast<int>(bytes.size()));
        in.Read(&s);
        in.PolarizationType() = OUT_POLARIZATION_TM;
        Scan_Reset(&plan);
    }
    std::vector<uint8_t> TreeBlob() {
        CStorage s;
        doc.WriteLayerTree(s);
        std::vector<uint8_t> bytes(static_cast<size_t>(s.GetSize()));
        s.CopyTo(bytes.data());
        return bytes;
    }

    CProjectDoc doc;
    CLvxInParams& in = doc.GetInParams();
    CScanParams& plan = doc.GetScanParams();
    CLvxTaskParams& store = doc.GetTaskParams();
};

// The Results tree as the link and the frame's commands see it: one item per filed result.
class CFiledResultsTab : public CProjectTab, public IResultsTab {
public:
    CFiledResultsTab(CProjectView* parent, wxWindowID id, long style)
        : CProjectTab(parent, id, style) {
        AddRoot("Results");
    }
    void AddResultItem(const std::string& name) override {
        added.push_back(name);
        AppendItem(GetRootItem(), ToWx(name));
    }
    void ReloadGraphsItems() override {}
    void ReloadGraphs3DItems() override {}
    void ReloadOrderReportItems() override {}
    void ReloadTablesItems() override {}
    void RefreshResultsList() override { ++refreshes; }
    std::vector<std::string> added;
    int refreshes = 0;
};

class FrameSolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        solver = std::make_unique<CSolverProcess>(home);
        ASSERT_GT(solver->Pid(), 0);
        ASSERT_NE(WaitForSolverWindow(20s), 0u) << solver->Output();
        static const bool registered = RegisterInstance();
        ASSERT_TRUE(registered);

        SViewFactories views;
        views.resultsTab = [this](CProjectView* parent, int id, long style) {
            results = new CFiledResultsTab(parent, id, style);
            return results;
        };
        frame = new CMainFrame;
        ASSERT_TRUE(frame->Create(views));
        frame->SetSize(1000, 700);
        frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
        frame->InitialUpdateViews();
        SetStatusPane(frame->GetStatusView());
        bridge = std::make_unique<CMessageQueueBridge>();
        ASSERT_TRUE(bridge->IsWatching());
    }
    void TearDown() override {
        SetActiveProjectDoc(nullptr);
        SetStatusPane(nullptr);
        bridge.reset();
        if (frame != nullptr)
            frame->Destroy();
        PumpUntil([] { return wxTopLevelWindows.empty(); }, 2s);
    }

    void UseDocument() {
        document = std::make_unique<SSolverProject>();
        SetActiveProjectDoc(&document->doc);
    }
    // Three wavelengths: 500, 510 and 520 nm; or `steps` of them from 500 nm, 0.5 nm apart.
    // Each step with `points` collocation points: more make each step slower.
    void ScanWavelength(int steps = 3, int points = 32) {
        const double step = steps == 3 ? 10 : 0.5;
        ASSERT_TRUE(ScanReal_InsertRange(&document->plan, SCAN_REAL_WAVELENGTH, 500,
                                         500 + step * (steps - 1), step, points, 8, true, true,
                                         SCAN_REAL_WAVELENGTH, 1));
    }
    // A click on a button of the Calculations & Results toolbar, as the toolbar gives it.
    void Click(int command) {
        wxAuiToolBar* bar = frame->GetToolBar(CMainFrame::kCalculationsBar);
        wxCommandEvent click(wxEVT_TOOL, WxIdOfResource(command));
        click.SetEventObject(bar);
        bar->ProcessWindowEvent(click);
    }
    // The button's state as the toolbar shows it after its idle update.
    bool ButtonEnabled(int command) {
        wxAuiToolBar* bar = frame->GetToolBar(CMainFrame::kCalculationsBar);
        lvxtest::Pump(60ms);
        return bar->GetToolEnabled(WxIdOfResource(command));
    }
    bool Busy() const { return frame->IsSolving() || frame->IsChecking(); }
    std::vector<std::string> StatusLines() const {
        std::vector<std::string> lines;
        std::istringstream in(frame->GetStatusView()->GetTextUtf8());
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        return texts;
    }

    CSolverTestHome home;
    std::unique_ptr<CSolverProcess> solver;
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scopedReporter{&reporter};
    std::unique_ptr<SSolverProject> document;
    CMainFrame* frame = nullptr;
    CFiledResultsTab* results = nullptr;
    std::unique_ptr<CMessageQueueBridge> bridge;
};

TEST_F(FrameSolverTest, CheckOfANewProjectShowsTheMemoryEstimates) {
    UseDocument();
    ASSERT_TRUE(ButtonEnabled(32792));
    Click(32792);
    ASSERT_TRUE(frame->IsChecking());
    // Busy: no second task from this window, and no other project. (The check of a new
    // project may end before the toolbar's next idle update, so the rule is asked directly.)
    for (int id : {32792, 32775, 57600, 57601, 32783, 32785})
        EXPECT_FALSE(frame->IsCommandEnabled(id)) << id;
    ASSERT_TRUE(PumpUntil([&] { return !Busy(); }, 60s)) << solver->Output();

    EXPECT_EQ(Shown(),
              std::vector<std::string>{"Input parameters have been checked successfully."});
    std::vector<std::string> expected = {"Check finished!"};
    if (StatusLines().size() == 6)
        expected.push_back("You can use Separating solver to solve current problem!");
    expected.push_back("Approximate memory requirements for the task are:");
    CLvxInParams& in = document->in;
    expected.push_back(
        FormatMemorySize("Physical memory", static_cast<uint32_t>(EstimatePhysicalMemoryKB(in))));
    expected.push_back(FormatMemorySize("Virtual memory without cache",
                                        static_cast<uint32_t>(EstimateVirtualMemoryKB(in, false))));
    expected.push_back(FormatMemorySize("Virtual memory with cache",
                                        static_cast<uint32_t>(EstimateVirtualMemoryKB(in, true))));
    EXPECT_EQ(StatusLines(), expected);
    EXPECT_TRUE(ButtonEnabled(32792));
    EXPECT_TRUE(ButtonEnabled(32775));
}

TEST_F(FrameSolverTest, StartShowsTheProgressAndFilesTheResultUnderTheNameGiven) {
    // Steps slow enough for the Solver's progress reports (one a second) to come in.
    UseDocument();
    ScanWavelength(3, 800);
    EXPECT_FALSE(ButtonEnabled(32790));
    Click(32775);
    ASSERT_TRUE(frame->IsSolving());
    const std::string task = frame->GetSolverLink()->GetTaskName();
    ASSERT_EQ(task.rfind("Lumavex Problem ", 0), 0u) << task;
    const std::vector<std::string> started = StatusLines();
    ASSERT_GE(started.size(), 2u);
    EXPECT_EQ(started[0], "Calculation started");
    EXPECT_EQ(started[1], "Task name: " + task);
    EXPECT_TRUE(ButtonEnabled(32790));
    EXPECT_FALSE(ButtonEnabled(32775));
    EXPECT_FALSE(ButtonEnabled(32792));

    // While it runs, the last line follows the Solver's reports; at the prompt, the task has
    // finished and its times are there.
    std::set<std::string> progress;
    std::string proposed;
    std::vector<std::string> atPrompt;
    bool prompted = false;
    lvxtest::OnNextModal([&](wxDialog* d) {
        prompted = true;
        atPrompt = StatusLines();
        auto* field = lvxtest::FindChild<wxTextCtrl>(d, CLvxTaskReceivedDialog::kNameEditId);
        ASSERT_NE(field, nullptr);
        proposed = FromWx(field->GetValue());
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "frame_solver_result");
        field->SetValue("Three steps");
        lvxtest::ClickButton(d, wxID_OK);
    });
    ASSERT_TRUE(PumpUntil(
        [&] {
            const std::vector<std::string> lines = StatusLines();
            if (!prompted && lines.size() == 3)
                progress.insert(lines.back());
            return prompted && !Busy();
        },
        120s))
        << solver->Output();
    EXPECT_EQ(proposed, task);
    progress.erase("Checking parameters and waiting for status information...");
    EXPECT_FALSE(progress.empty()) << "no progress was shown";
    for (const std::string& line : progress)
        EXPECT_NE(line.find("plane wave"), std::string::npos) << line;
    ASSERT_GE(atPrompt.size(), 4u);
    EXPECT_EQ(atPrompt[0], "Calculation started");
    EXPECT_EQ(atPrompt[1], "Task name: " + task);
    EXPECT_EQ(atPrompt[2], "Calculation finished");
    EXPECT_EQ(atPrompt[3].rfind("Total calculating time: ", 0), 0u) << atPrompt[3];
    EXPECT_NE(std::find_if(atPrompt.begin(), atPrompt.end(),
                           [](const std::string& l) {
                               return l.rfind("Time of one step calculation", 0) == 0;
                           }),
              atPrompt.end());
    EXPECT_TRUE(Shown().empty()) << Shown()[0];

    // Saved: the task file with the three steps and the tree, the default order settings,
    // the name in the store and in the Results tree.
    std::string folder;
    GetResultsFolder(folder);
    STaskResultFile file;
    ASSERT_TRUE(ReadTaskResultFile(folder + MakeTaskFileName("Three steps"), &file));
    CLvxInParams input;
    CScanParams plan;
    std::vector<uint8_t> blob;
    bool blobPresent = false;
    ReadTaskResultPayload(file.payload, input, plan, &blob, &blobPresent);
    EXPECT_EQ(plan.stepCounts[SCAN_REAL_WAVELENGTH], 3);
    EXPECT_EQ(blob, document->TreeBlob());
    EXPECT_GT(blob.size(), 8u) << "the project's tree";
    EXPECT_TRUE(std::filesystem::exists(folder + MakeOrdersFileName("Three steps")));
    EXPECT_EQ(results->added, std::vector<std::string>{"Three steps"});
    EXPECT_EQ(document->store.GetNames(), std::vector<std::string>{"Three steps"});
    EXPECT_TRUE(ButtonEnabled(32775));
    EXPECT_FALSE(ButtonEnabled(32790));

    // Delete results on the Results tab, with the result selected: asked, then deleted.
    ASSERT_EQ(document->store.GetTaskName(), "Three steps");
    frame->GetProjectView()->SelectTab(CProjectView::kResultsTab);
    wxTreeItemIdValue cookie;
    results->SelectItem(results->GetFirstChild(results->GetRootItem(), cookie));
    ASSERT_TRUE(ButtonEnabled(32810));
    const int refreshes = results->refreshes;
    reporter.answers = {EMessageAnswer::Yes};
    Click(32810);
    EXPECT_EQ(Shown(), std::vector<std::string>{"\"Three steps\" will be deleted. Are you sure?"});
    EXPECT_FALSE(std::filesystem::exists(folder + MakeTaskFileName("Three steps")));
    EXPECT_FALSE(std::filesystem::exists(folder + MakeOrdersFileName("Three steps")));
    EXPECT_TRUE(document->store.GetNames().empty());
    EXPECT_EQ(results->refreshes, refreshes + 1);
}

TEST_F(FrameSolverTest, StopInTheMiddleOfALongScanEndsTheTask) {
    UseDocument();
    ScanWavelength(1000, 256);
    Click(32775);
    ASSERT_TRUE(frame->IsSolving());
    // The Solver has taken the input and reports its progress.
    ASSERT_TRUE(PumpUntil(
        [&] {
            const std::vector<std::string> lines = StatusLines();
            return !frame->GetSolverLink()->HasInputMapping() && lines.size() == 3 &&
                   lines.back().find("plane wave") != std::string::npos;
        },
        60s))
        << solver->Output();
    ASSERT_TRUE(frame->IsSolving());
    ASSERT_TRUE(ButtonEnabled(32790));
    Click(32790);
    ASSERT_TRUE(PumpUntil([&] { return !Busy(); }, 60s)) << solver->Output();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Calculation stopped!"});
    EXPECT_EQ(StatusLines().back(), "Calculation stopped");
    EXPECT_TRUE(document->store.GetNames().empty());
    EXPECT_TRUE(results->added.empty());
    EXPECT_FALSE(ButtonEnabled(32790));
}

} // namespace

// A Solver that stops answering (a hung process: here one stopped by SIGSTOP) while a Check
// waits for it. Sends to it fail after a short time-out; the Solver goes on again at the end.
class FrameSilentSolverTest : public FrameSolverTest {
protected:
    void SetUp() override {
        FrameSolverTest::SetUp();
        m_timeout = platform::GetSendTimeout();
        platform::SetSendTimeout(500ms);
    }
    void TearDown() override {
        platform::SetSendTimeout(m_timeout);
        if (m_stopped)
            solver->Signal(SIGCONT);
        FrameSolverTest::TearDown();
    }
    void SilenceSolver() {
        solver->Signal(SIGSTOP);
        m_stopped = true;
    }

private:
    std::chrono::milliseconds m_timeout{};
    bool m_stopped = false;
};

TEST_F(FrameSilentSolverTest, StopIsEnabledWhileACheckWaitsAndGivesTheCheckUp) {
    UseDocument();
    const double wavelength = document->in.Wavelength().GetValue();
    SilenceSolver();
    Click(32792);
    ASSERT_TRUE(frame->IsChecking());
    EXPECT_TRUE(ButtonEnabled(32790)) << "Stop, while the Check waits";
    EXPECT_FALSE(ButtonEnabled(32792));
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "frame_check_waiting_stop_enabled");
    Click(32790);
    EXPECT_TRUE(PumpUntil([&] { return !Busy(); }, 5s));
    EXPECT_EQ(StatusLines().back(), "Check stopped");
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(ButtonEnabled(32792)) << "a new Check may be asked for";
    EXPECT_FALSE(ButtonEnabled(32790));
    // The project is as it was.
    EXPECT_EQ(GetActiveProjectDoc(), &document->doc);
    EXPECT_EQ(document->in.Wavelength().GetValue(), wavelength);
}

TEST_F(FrameSilentSolverTest, ASolverSilentPastTheLimitIsReportedLostAndTheProjectKept) {
    UseDocument();
    frame->GetSolverLink()->SetAnswerLimit(2s);
    const double wavelength = document->in.Wavelength().GetValue();
    SilenceSolver();
    Click(32792);
    ASSERT_TRUE(frame->IsChecking());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return !Busy(); }, 15s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2s) << "not before the limit";
    EXPECT_EQ(Shown(), std::vector<std::string>{"Can't find Lumavex Solver window"});
    EXPECT_TRUE(ButtonEnabled(32792));
    EXPECT_FALSE(ButtonEnabled(32790));
    EXPECT_EQ(GetActiveProjectDoc(), &document->doc);
    EXPECT_EQ(document->in.Wavelength().GetValue(), wavelength);
}
