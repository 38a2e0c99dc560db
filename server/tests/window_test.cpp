// The Solver's window under Xvfb, driven in-process: its three lists follow the tasks a test
// client submits; the list commands (Up and Down wrapping, Delete, Rename, Pause, Stop,
// feeding); the menu commands; and the close with its choices: automatic and manual saving
// into numbered task result files, "Try to stop" waiting for the running tasks, the forced
// close, Cancel.
#include "common/registry.h"
#include "model/task_result_file.h"
#include "server/solve_in_params.h"
#include "server/tests/solve_fixture.h"
#include "server/tests/window_fixture.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

namespace {

// A computation that reports progress until it is stopped (or, with `ignoreStop`, until it is
// released); `ticks` counts its progress reports, which a paused task stops making.
struct SProgressScript {
    std::atomic<int> ticks{0};
    std::atomic<bool> release{false};
};

void RunUntilStopped(SFakeScript& script, std::shared_ptr<SProgressScript> p,
                     bool ignoreStop = false) {
    script.progress.sections = 1;
    script.progress.section = 1;
    script.progress.stages = 1;
    script.progress.stage = 1;
    script.onSolveCall = [p, ignoreStop](SFakeSolve& call) {
        while (!p->release && (ignoreStop || !*call.stop)) {
            call.progress();
            ++p->ticks;
            std::this_thread::sleep_for(1ms);
        }
    };
}

// A computation of scan steps: each step makes `reports` progress reports and ends.
void RunSteps(SFakeScript& script, std::shared_ptr<SProgressScript> p, int reports) {
    script.progress.sections = 1;
    script.progress.section = 1;
    script.onSolveCall = [p, reports](SFakeSolve& call) {
        for (int i = 0; i < reports && !*call.stop; ++i) {
            call.progress();
            ++p->ticks;
            std::this_thread::sleep_for(1ms);
        }
    };
}

class WindowTest : public SolverWindowTest {
protected:
    std::shared_ptr<SProgressScript> progress = std::make_shared<SProgressScript>();

    ~WindowTest() override { progress->release = true; }

    // The stage text of a running task's row.
    std::string Stage(int32_t id) {
        const CTaskListCtrl& list = View().List(EViewList::Solving);
        const int row = list.FindRow(id);
        return row < 0 ? "<no row>" : list.Rows()[row].columns.at(4);
    }
    bool Enabled(ESolverViewControl id) { return View().Button(id)->IsEnabled(); }
    std::string Caption(ESolverViewControl id) {
        return std::string(View().Button(id)->GetLabel().utf8_str());
    }
    bool Holds(const std::function<bool()>& done) { return PumpUntil(done); }
    // Pumps for a while and tells whether the counter moved meanwhile.
    bool Moves(std::atomic<int>& counter, std::chrono::milliseconds span = 300ms) {
        Pump(50ms); // what was under way settles
        const int before = counter;
        Pump(span);
        return counter != before;
    }
    std::string AutosaveFolder() {
        const std::string folder = home.File("autosave") + "/";
        std::filesystem::create_directories(folder);
        CRegistry key;
        EXPECT_TRUE(key.WritePath(CRegistry::PathSolverAutosave, folder.c_str()));
        return folder;
    }
    std::vector<std::string> FilesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(WindowTest, TheThreeListsFollowTheClientsTasks) {
    RunUntilStopped(*script, progress, true);
    // The first task runs until released, the second until the test lets the others go.
    auto later = std::make_shared<std::atomic<bool>>(false);
    script->onSolve = [this, later](const std::atomic<bool>&) {
        if (script->solves > 1)
            while (!*later)
                std::this_thread::sleep_for(1ms);
    };
    Start(1);
    Submit("first");
    Submit("second");
    Submit("third");
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solving).size() == 1; }));
    EXPECT_EQ(Names(EViewList::Solving), (std::vector<std::string>{"first"}));
    EXPECT_EQ(Names(EViewList::ToSolve), (std::vector<std::string>{"second", "third"}));
    EXPECT_TRUE(Names(EViewList::Solved).empty());
    EXPECT_EQ(Frame().MakeTrayTip(), "Lumavex Solver (3 tasks)");

    // The progress tick fills the running task's columns: once the task computes (its thread
    // count is set when its solver thread starts, not at the dispatch).
    ASSERT_TRUE(Holds([&] { return progress->ticks > 0; }));
    Frame().OnProgressTimer();
    const STaskRow& row = View().List(EViewList::Solving).Rows().at(0);
    EXPECT_EQ(row.columns.at(1), "1");
    EXPECT_EQ(row.columns.at(2).size(), 8u); // "00:00:00"
    EXPECT_EQ(row.columns.at(4), "Section 1 of 1, plane wave 0 of 1, stage 1 of 1, 0%");

    // The first ends and waits for its client; the next one starts.
    progress->release = true;
    ASSERT_TRUE(Holds([&] {
        return Names(EViewList::Solved) == std::vector<std::string>{"first"} &&
               Names(EViewList::Solving) == std::vector<std::string>{"second"};
    }));
    // Its computing time, in the form "%02d:%02d:%02d".
    EXPECT_EQ(View().List(EViewList::Solved).Rows().at(0).columns.at(1).substr(0, 7), "00:00:0");
    ASSERT_TRUE(WaitReply(OUTPUTREADY_NOTIFICATION));
    *later = true;
    // Between the second's end and the third's start the running list is empty too: wait for
    // all three to be solved.
    ASSERT_TRUE(Holds([&] {
        return Names(EViewList::Solving).empty() && Names(EViewList::ToSolve).empty() &&
               Names(EViewList::Solved).size() == 3;
    }));
    EXPECT_EQ(Names(EViewList::Solved), (std::vector<std::string>{"first", "second", "third"}));
    // Solved tasks are not counted in the tip.
    EXPECT_EQ(Frame().MakeTrayTip(), "Lumavex Solver");
}

TEST_F(WindowTest, UpAndDownWrapAroundAndKeepTheMovedTaskSelected) {
    Start(1, false);
    for (const char* name : {"a", "b", "c"})
        Submit(name);
    ASSERT_TRUE(Holds([&] { return Names(EViewList::ToSolve).size() == 3; }));
    CTaskListCtrl& list = View().List(EViewList::ToSolve);
    View().ClickList(EViewList::ToSolve, 0);
    EXPECT_TRUE(Enabled(ID_MOVE_UP));
    View().OnMoveUp(); // the first goes to the end
    EXPECT_EQ(Names(EViewList::ToSolve), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(list.GetSelectedRow(), 2);
    View().OnMoveDown(); // the last goes to the top
    EXPECT_EQ(Names(EViewList::ToSolve), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.GetSelectedRow(), 0);
    View().ClickList(EViewList::ToSolve, 1);
    View().OnMoveUp();
    EXPECT_EQ(Names(EViewList::ToSolve), (std::vector<std::string>{"b", "a", "c"}));
    View().OnMoveDown();
    View().OnMoveDown();
    EXPECT_EQ(Names(EViewList::ToSolve), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(list.GetSelectedRow(), 2);
    // The server's queue is in the same order: that is the order in which they start.
    std::vector<std::string> queued;
    for (const CTask& t : Server().Lists().toSolve.GetAll())
        queued.push_back(t.GetTaskName());
    EXPECT_EQ(queued, Names(EViewList::ToSolve));
}

TEST_F(WindowTest, DeleteTellsTheClientAndMovesTheSelection) {
    Start(1, false);
    for (const char* name : {"a", "b", "c"})
        Submit(name);
    ASSERT_TRUE(Holds([&] { return Names(EViewList::ToSolve).size() == 3; }));
    CTaskListCtrl& list = View().List(EViewList::ToSolve);
    View().ClickList(EViewList::ToSolve, 2);
    View().OnDeleteQueued(); // the last row: the new last one is selected
    auto removed = WaitReply(TASK_REMOVED_NOTIFICATION);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->taskName, "c");
    EXPECT_EQ(removed->inputsIncluded, 0);
    EXPECT_EQ(Names(EViewList::ToSolve), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(list.GetSelectedRow(), 1);
    View().ClickList(EViewList::ToSolve, 0);
    View().OnDeleteQueued(); // the row that takes its place is selected
    EXPECT_EQ(WaitReply(TASK_REMOVED_NOTIFICATION)->taskName, "a");
    EXPECT_EQ(list.GetSelectedRow(), 0);
    EXPECT_TRUE(Enabled(ID_DELETE_QUEUED));
    View().OnDeleteQueued(); // the only row: the list's buttons go off
    EXPECT_EQ(WaitReply(TASK_REMOVED_NOTIFICATION)->taskName, "b");
    EXPECT_TRUE(Names(EViewList::ToSolve).empty());
    EXPECT_FALSE(Enabled(ID_DELETE_QUEUED));
    EXPECT_FALSE(Enabled(ID_MOVE_UP));
    EXPECT_FALSE(Enabled(ID_MOVE_DOWN));
    EXPECT_TRUE(Server().Lists().GetMapIDs().empty());

    // A solved task too.
    View().OnFeeding();
    Submit("solved");
    ASSERT_TRUE(WaitReply(OUTPUTREADY_NOTIFICATION));
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solved).size() == 1; }));
    View().ClickList(EViewList::Solved, 0);
    View().OnDeleteSolved();
    EXPECT_EQ(WaitReply(TASK_REMOVED_NOTIFICATION)->taskName, "solved");
    EXPECT_TRUE(Names(EViewList::Solved).empty());
    EXPECT_FALSE(Enabled(ID_DELETE_SOLVED));
}

TEST_F(WindowTest, RenameTellsTheClientAndARunningTaskGoesOn) {
    RunUntilStopped(*script, progress);
    Start(1);
    Submit("running");
    Submit("queued");
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solving).size() == 1; }));

    View().ClickList(EViewList::ToSolve, 0);
    EXPECT_TRUE(Frame().CanRenameTask());
    dialogs.renameAnswers.push_back(std::string("queued, renamed"));
    View().OnRenameToSolve();
    auto renamed = WaitReply(TASK_RENAMED_NOTIFICATION);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->taskName, "queued, renamed");
    EXPECT_EQ(Names(EViewList::ToSolve), (std::vector<std::string>{"queued, renamed"}));
    EXPECT_EQ(dialogs.asked.back(), "rename:queued");

    // The running task computes on while its rename dialog is open.
    View().ClickList(EViewList::Solving, 0);
    bool movedWhileAsking = false;
    dialogs.whileAsking = [&] { movedWhileAsking = Moves(progress->ticks); };
    dialogs.renameAnswers.push_back(std::string("running, renamed"));
    View().OnRenameSolving();
    dialogs.whileAsking = nullptr;
    EXPECT_TRUE(movedWhileAsking);
    EXPECT_EQ(WaitReply(TASK_RENAMED_NOTIFICATION)->taskName, "running, renamed");
    EXPECT_EQ(Names(EViewList::Solving), (std::vector<std::string>{"running, renamed"}));
    Frame().OnProgressTimer();
    EXPECT_EQ(Names(EViewList::Solving), (std::vector<std::string>{"running, renamed"}));

    // Cancel changes nothing and tells nobody.
    dialogs.renameAnswers.push_back(std::nullopt);
    View().OnRenameSolving();
    EXPECT_FALSE(WaitReply(TASK_RENAMED_NOTIFICATION, 100ms));

    // A task that ends while its dialog is open is renamed where it is then.
    progress->release = true;
    dialogs.whileAsking = [&] { PumpUntil([&] { return Names(EViewList::Solved).size() == 1; }); };
    dialogs.renameAnswers.push_back(std::string("finished, renamed"));
    View().OnRenameSolving();
    dialogs.whileAsking = nullptr;
    EXPECT_EQ(WaitReply(TASK_RENAMED_NOTIFICATION)->taskName, "finished, renamed");
    ASSERT_TRUE(Holds([&] {
        const auto solved = Names(EViewList::Solved);
        return !solved.empty() && solved[0] == "finished, renamed";
    }));

    // The frame's menu command renames in the list that has the focus; none has it here.
    View().ClickList(EViewList::Solved, 0);
    View().List(EViewList::Solved).SetFocus();
    dialogs.renameAnswers.push_back(std::string("by the menu"));
    Frame().OnRenameTask();
    Pump(20ms);
    EViewList focused;
    if (View().GetFocusedList(&focused)) {
        EXPECT_EQ(WaitReply(TASK_RENAMED_NOTIFICATION)->taskName, "by the menu");
    }
}

TEST_F(WindowTest, PauseShowsPausedAndTheTaskStopsProgressing) {
    RunUntilStopped(*script, progress);
    Start(1);
    const int32_t id = Submit("paused");
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solving).size() == 1; }));
    View().ClickList(EViewList::Solving, 0);
    EXPECT_EQ(Caption(ID_PAUSE), "&Pause");
    EXPECT_TRUE(Moves(progress->ticks));

    View().OnPause();
    EXPECT_EQ(Caption(ID_PAUSE), "Run");
    EXPECT_EQ(Stage(id), "Paused");
    EXPECT_FALSE(Moves(progress->ticks));
    Frame().OnProgressTimer(); // the tick keeps the text
    EXPECT_EQ(Stage(id), "Paused");
    EXPECT_TRUE(Server().IsTaskPaused(id));

    View().OnPause();
    EXPECT_EQ(Caption(ID_PAUSE), "&Pause");
    EXPECT_EQ(Stage(id), "");
    EXPECT_TRUE(Moves(progress->ticks));

    // Stop on a paused task resumes it so that it can end.
    View().OnPause();
    EXPECT_FALSE(Moves(progress->ticks));
    View().OnStop();
    auto stopped = WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->result.stopped, 1);
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solving).empty(); }));
    EXPECT_FALSE(Enabled(ID_PAUSE));
    EXPECT_FALSE(Enabled(ID_STOP));
}

TEST_F(WindowTest, PauseHoldsEveryThreadOfAParallelScan) {
    RunSteps(*script, progress, 40);
    Start(3);
    const int32_t id =
        Submit("parallel scan", CLIENT_INTERACTIVE, {}, servertest::WavelengthTask(200));
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solving).size() == 1; }));
    ASSERT_TRUE(Holds([&] {
        Frame().OnProgressTimer();
        const auto& rows = View().List(EViewList::Solving).Rows();
        return !rows.empty() && rows[0].columns.at(1) == "3";
    })) << "the scan does not run on three threads";
    ASSERT_TRUE(Moves(progress->ticks));
    View().ClickList(EViewList::Solving, 0);
    View().OnPause();
    EXPECT_EQ(Stage(id), "Paused");
    EXPECT_FALSE(Moves(progress->ticks, 500ms));
    View().OnPause();
    EXPECT_TRUE(Moves(progress->ticks));
    View().OnStop();
    auto stopped = WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->result.stopped, 1);
}

TEST_F(WindowTest, StopShowsTryingToStopUntilTheTaskEnds) {
    RunUntilStopped(*script, progress, true);
    Start(1);
    const int32_t id = Submit("stubborn");
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solving).size() == 1; }));
    View().ClickList(EViewList::Solving, 0);
    EXPECT_TRUE(Enabled(ID_STOP));
    View().OnStop();
    Frame().OnProgressTimer();
    EXPECT_EQ(Stage(id), "Trying to stop...");
    EXPECT_EQ(Names(EViewList::Solving), (std::vector<std::string>{"stubborn"}));
    progress->release = true;
    auto stopped = WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->result.stopped, 1);
    EXPECT_EQ(stopped->taskName, "stubborn");
}

TEST_F(WindowTest, FeedingOffKeepsQueuedTasksAndOnStartsThem) {
    Start(2, false);
    EXPECT_FALSE(View().IsFeedingShown());
    EXPECT_FALSE(Frame().IsTimerRunning(1)); // started with dispatching off
    Submit("a");
    Submit("b");
    Pump(200ms);
    EXPECT_EQ(Names(EViewList::ToSolve), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(script->solves, 0);
    View().OnFeeding();
    EXPECT_TRUE(View().IsFeedingShown());
    EXPECT_TRUE(Frame().IsTimerRunning(1));
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solved).size() == 2; }));
    EXPECT_TRUE(Names(EViewList::ToSolve).empty());
    View().OnFeeding();
    EXPECT_FALSE(View().IsFeedingShown());
    EXPECT_FALSE(Server().IsDispatching());
}

TEST_F(WindowTest, DocumentKeysLeaveTheListsAlone) {
    Start(1, false);
    Submit("kept");
    ASSERT_TRUE(Holds([&] { return Names(EViewList::ToSolve).size() == 1; }));
    // What Ctrl+N and Ctrl+O would send in a document program.
    for (int id : {wxID_NEW, wxID_OPEN}) {
        wxCommandEvent e(wxEVT_MENU, id);
        Frame().ProcessWindowEvent(e);
    }
    Pump(50ms);
    EXPECT_EQ(Names(EViewList::ToSolve), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(Server().Lists().toSolve.GetCount(), 1);
}

TEST_F(WindowTest, OptionsApplyAndAreStoredNoLockIsHeldWhileTheyAreOpen) {
    RunUntilStopped(*script, progress);
    Start(1);
    const std::string results = home.File("results");
    const std::string autosave = home.File("saved");
    std::filesystem::create_directories(results);
    std::filesystem::create_directories(autosave);
    SOptionsAnswer answer;
    answer.enableReset = true;
    answer.threads = 3;
    answer.resultsFolder = results; // typed without the final separator
    answer.autosaveFolder = autosave;
    dialogs.optionsAnswers.push_back(answer);
    // The server goes on while the dialog is open: a task submitted meanwhile is accepted.
    dialogs.whileAsking = [&] { Submit("during the options"); };
    Frame().OnOptions();
    dialogs.whileAsking = nullptr;
    ASSERT_EQ(dialogs.threadsEditable.size(), 1u);
    EXPECT_TRUE(dialogs.threadsEditable[0]);
    // A task started while the dialog was open: the number of threads stays.
    EXPECT_EQ(Server().GetSlotCount(), 1);
    EXPECT_EQ(dialogs.messages.back(),
              "WARNING! The 'Amount of threads...' parameter change will not be applied!");
    EXPECT_TRUE(settings.enableReset);
    EXPECT_EQ(settings.resultsFolder, results + "/");
    EXPECT_EQ(settings.autosaveFolder, autosave + "/");
    CRegistry key;
    std::string stored;
    ASSERT_TRUE(key.ReadPath(CRegistry::PathSolverAutosave, stored));
    EXPECT_EQ(stored, autosave + "/");
    int value = 0;
    ASSERT_TRUE(key.ExchangeDword(false, "Solver.EnableReset", &value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(key.ExchangeDword(false, "Solver.SolversAmount", &value));
    EXPECT_EQ(value, 1);

    // With no slot busy the number is taken.
    progress->release = true;
    ASSERT_TRUE(Holds([&] { return Server().GetBusySlotCount() == 0; }));
    dialogs.optionsAnswers.push_back(answer);
    Frame().OnOptions();
    EXPECT_TRUE(dialogs.threadsEditable.back());
    EXPECT_EQ(Server().GetSlotCount(), 3);
    ASSERT_TRUE(key.ExchangeDword(false, "Solver.SolversAmount", &value));
    EXPECT_EQ(value, 3);

    // While a slot is busy the number cannot be changed at all.
    progress->release = false;
    Submit("busy");
    ASSERT_TRUE(Holds([&] { return Server().GetBusySlotCount() > 0; }));
    dialogs.optionsAnswers.push_back(std::nullopt);
    Frame().OnOptions();
    EXPECT_FALSE(dialogs.threadsEditable.back());
}

TEST_F(WindowTest, MissingOptionsFoldersAreFound) {
    SOptionsAnswer answer;
    answer.resultsFolder = home.Path();
    answer.autosaveFolder = home.Path();
    EXPECT_EQ(FindMissingOptionsFolder(answer), 0);
    answer.autosaveFolder = home.File("gone");
    EXPECT_EQ(FindMissingOptionsFolder(answer), 2);
    answer.resultsFolder = home.File("gone");
    EXPECT_EQ(FindMissingOptionsFolder(answer), 1);
}

TEST_F(WindowTest, ResetTaskCounterAsksAndFollowsTheEnableResetSetting) {
    RunUntilStopped(*script, progress);
    Start(1);
    CRegistry key;
    ASSERT_TRUE(key.WriteDword(CRegistry::DwordSolvedTasks, 41));
    EXPECT_TRUE(Frame().CanResetTaskCounter());
    dialogs.yesNoAnswers.push_back(false);
    Frame().OnResetTaskCounter();
    EXPECT_EQ(dialogs.asked.back(), "yesno:Do you really want to reset the task counter?");
    int value = 0;
    ASSERT_TRUE(key.ExchangeDword(false, "Amount of solved tasks", &value));
    EXPECT_EQ(value, 41);
    dialogs.yesNoAnswers.push_back(true);
    Frame().OnResetTaskCounter();
    ASSERT_TRUE(key.ExchangeDword(false, "Amount of solved tasks", &value));
    EXPECT_EQ(value, 0);
    // A running task: offered only with the setting on.
    Submit("running");
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solving).size() == 1; }));
    EXPECT_FALSE(Frame().CanResetTaskCounter());
    settings.enableReset = true;
    EXPECT_TRUE(Frame().CanResetTaskCounter());
}

TEST_F(WindowTest, HelpAndStatusSending) {
    Start(1);
    Frame().OnHelpTopics();
    wxCommandEvent f1(wxEVT_MENU, wxID_HELP);
    Frame().ProcessWindowEvent(f1);
    EXPECT_EQ(dialogs.helpTopics, (std::vector<std::string>{kHelpMainWindow, kHelpMainWindow}));
    EXPECT_TRUE(Server().IsStatusSending());
    Frame().OnEnableStatusSending();
    EXPECT_FALSE(Server().IsStatusSending());
    EXPECT_TRUE(CloseFrame());
    CRegistry key;
    int value = -1;
    ASSERT_TRUE(key.ExchangeDword(false, "Solver.SendStatus", &value));
    EXPECT_EQ(value, 0);
}

// ---- closing

TEST_F(WindowTest, WithoutTasksTheWindowClosesAtOnceWithoutADialog) {
    Start(1);
    Frame().Move(40, 50);
    EXPECT_TRUE(CloseFrame());
    EXPECT_TRUE(dialogs.asked.empty());
    CRegistry key;
    int value = -1;
    ASSERT_TRUE(key.ExchangeDword(false, "Solver.top", &value));
    EXPECT_GE(value, 0);
    ASSERT_TRUE(key.ExchangeDword(false, "Solver.SendStatus", &value));
    EXPECT_EQ(value, 1);
}

TEST_F(WindowTest, CancelLeavesEveryTaskAsItWas) {
    Start(1, false);
    Submit("queued");
    dialogs.closeAnswers.push_back(std::nullopt);
    EXPECT_FALSE(CloseFrame());
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"close"}));
    EXPECT_EQ(Names(EViewList::ToSolve), (std::vector<std::string>{"queued"}));
    EXPECT_FALSE(Frame().IsClosing());
    EXPECT_FALSE(WaitReply(TASK_REMOVED_NOTIFICATION, 100ms));
}

TEST_F(WindowTest, AutomaticSaveWritesNumberedFilesOfInteractiveTasksOnly) {
    const std::string folder = AutosaveFolder();
    Start(2);
    const std::vector<uint8_t> blob = {7, 7, 7};
    for (int i = 0; i < 3; ++i) {
        Submit("grating", CLIENT_INTERACTIVE, blob);
        ASSERT_TRUE(WaitReply(OUTPUTREADY_NOTIFICATION));
    }
    Submit("console", CLIENT_CONSOLE);
    ASSERT_TRUE(WaitReply(OUTPUTREADY_NOTIFICATION));
    Submit("queued", CLIENT_INTERACTIVE);
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solved).size() == 4; }));
    View().OnFeeding(); // off
    Submit("waiting");
    dialogs.closeAnswers.push_back(SCloseDialogAnswer{0, 0, 0});
    EXPECT_TRUE(CloseFrame());
    // The dialog came preset: automatic save, try to stop, delete all.
    EXPECT_EQ(dialogs.lastClosePreset.solved, 0);
    EXPECT_EQ(dialogs.lastClosePreset.running, 0);
    EXPECT_EQ(dialogs.lastClosePreset.queued, 0);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"grating (1).lvx", "grating (2).lvx",
                                                         "grating.lvx", "queued.lvx"}));
    EXPECT_EQ(WaitReply(TASK_REMOVED_NOTIFICATION)->taskName, "waiting");
    STaskResultFile file;
    ASSERT_TRUE(ReadTaskResultFile(folder + "grating (2).lvx", &file));
    EXPECT_TRUE(file.markedTime);
    CSolveInParams input;
    CScanParams plan;
    std::vector<uint8_t> readBlob;
    bool present = false;
    ReadTaskResultPayload(file.payload, input, plan, &readBlob, &present);
    EXPECT_TRUE(present);
    EXPECT_EQ(readBlob, blob);
    input.Release();
}

TEST_F(WindowTest, ManualSaveAsksForANameAndNeverOverwrites) {
    const std::string folder = AutosaveFolder();
    std::ofstream(folder + "taken.lvx") << "the user's";
    Start(1);
    Submit("first");
    ASSERT_TRUE(WaitReply(OUTPUTREADY_NOTIFICATION));
    Submit("second");
    ASSERT_TRUE(WaitReply(OUTPUTREADY_NOTIFICATION));
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solved).size() == 2; }));
    dialogs.closeAnswers.push_back(SCloseDialogAnswer{1, 0, 0});
    dialogs.saveAnswers = {std::string("taken"), std::string("chosen"), std::nullopt};
    EXPECT_TRUE(CloseFrame());
    EXPECT_EQ(dialogs.asked,
              (std::vector<std::string>{"close", "save:first", "save:taken", "save:second"}));
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"The file already exists. Please, select another name."}));
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"chosen.lvx", "taken.lvx"}));
    std::ifstream taken(folder + "taken.lvx");
    std::string text;
    std::getline(taken, text);
    EXPECT_EQ(text, "the user's");
}

TEST_F(WindowTest, TryToStopWaitsForTheRunningTasksThenTellsTheirClients) {
    RunUntilStopped(*script, progress);
    // A stop takes a moment to be noticed.
    script->onSolve = [](const std::atomic<bool>& stop) {
        while (!stop)
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(300ms);
    };
    Start(2);
    CTestClient second; // the second task comes from another client window
    Submit("one");
    Submit("two", CLIENT_INTERACTIVE, {}, {}, &second);
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solving).size() == 2; }));
    dialogs.closeAnswers.push_back(SCloseDialogAnswer{0, 0, 0});
    EXPECT_FALSE(CloseFrame()); // the window stays while the tasks end
    EXPECT_TRUE(Frame().IsClosing());
    EXPECT_FALSE(Frame().IsClosePermitted());
    EXPECT_TRUE(Frame().IsTimerRunning(2));
    for (ESolverViewControl id : {ID_DELETE_SOLVED, ID_STOP, ID_PAUSE, ID_DELETE_QUEUED, ID_MOVE_UP,
                                  ID_MOVE_DOWN, ID_FEEDING})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(View().IsFeedingShown());
    EXPECT_FALSE(Frame().CanOptions());
    // Clicks on the lists do nothing now.
    View().ClickList(EViewList::Solving, 0);
    EXPECT_FALSE(View().IsRowSelected());

    // Timer 2 closes the window about a second after the tasks have ended, without asking again.
    ASSERT_TRUE(PumpUntil([&] { return IsShutDown(); }, 5s));
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"close"}));
    // Each client hears of its own task once.
    auto one = WaitReply(TASK_REMOVED_NOTIFICATION);
    auto two = WaitReply(TASK_REMOVED_NOTIFICATION, 10s, &second);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->taskName, "one");
    EXPECT_EQ(two->taskName, "two");
    EXPECT_NE(one->id, two->id);
    EXPECT_FALSE(WaitReply(TASK_REMOVED_NOTIFICATION, 50ms));
    EXPECT_FALSE(WaitReply(OUTPUTREADY_NOTIFICATION, 50ms));
    EXPECT_FALSE(WaitReply(OUTPUTREADY_NOTIFICATION, 50ms, &second));
}

TEST_F(WindowTest, ClosingAgainWhileWaitingAsksWhetherToForce) {
    RunUntilStopped(*script, progress, true); // does not stop until released
    Start(1);
    Submit("stubborn");
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solving).size() == 1; }));
    dialogs.closeAnswers.push_back(SCloseDialogAnswer{0, 0, 0});
    EXPECT_FALSE(CloseFrame());
    Frame().OnClosingTimer(); // the task still runs
    EXPECT_FALSE(IsShutDown());
    dialogs.yesNoAnswers = {false, true};
    EXPECT_FALSE(CloseFrame()); // No: it keeps waiting
    EXPECT_EQ(dialogs.asked.back(), "yesno:Do you really want to force closing Lumavex Solver?");
    EXPECT_FALSE(WaitReply(OUTPUTREADY_NOTIFICATION, 50ms));
    EXPECT_TRUE(CloseFrame()); // Yes: dropped, the client told at once
    auto dropped = WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->result.stopped, 1);
    EXPECT_EQ(dropped->taskName, "stubborn");
    EXPECT_EQ(std::count(dialogs.asked.begin(), dialogs.asked.end(), "close"), 1);
}

TEST_F(WindowTest, DeleteAllRunningAnswersStoppedAndDoesNotWait) {
    RunUntilStopped(*script, progress, true);
    Start(1);
    Submit("dropped");
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solving).size() == 1; }));
    dialogs.closeAnswers.push_back(SCloseDialogAnswer{2, 1, 0});
    EXPECT_TRUE(CloseFrame());
    auto dropped = WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->result.stopped, 1);
    EXPECT_EQ(dropped->taskName, "dropped");
}

TEST_F(WindowTest, ATerminationSignalClosesWithThePresetChoicesWithoutAsking) {
    const std::string folder = AutosaveFolder();
    Start(2);
    Submit("kept");
    ASSERT_TRUE(WaitReply(OUTPUTREADY_NOTIFICATION));
    Submit("console", CLIENT_CONSOLE);
    ASSERT_TRUE(WaitReply(OUTPUTREADY_NOTIFICATION));
    ASSERT_TRUE(
        Holds([&] { return Names(EViewList::Solved) == std::vector<std::string>{"kept"}; }));
    // Now one task runs until it is asked to stop, and one waits.
    RunUntilStopped(*script, progress);
    CTestClient second;
    Submit("running", CLIENT_INTERACTIVE, {}, {}, &second);
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solving).size() == 1; }));
    View().OnFeeding(); // off: the next one stays queued
    Submit("queued");

    Frame().OnTerminationSignal();
    // Nobody is asked: the solved interactive task is saved, the queued one removed, the running
    // one stopped and, once it has ended, removed too.
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(WaitReply(TASK_REMOVED_NOTIFICATION)->taskName, "queued");
    ASSERT_TRUE(PumpUntil([&] { return IsShutDown(); }, 5s));
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"kept.lvx"}));
    auto removed = WaitReply(TASK_REMOVED_NOTIFICATION, 10s, &second);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->taskName, "running");
    EXPECT_FALSE(WaitReply(OUTPUTREADY_NOTIFICATION, 50ms, &second));
}

TEST_F(WindowTest, ASecondTerminationSignalForcesTheClose) {
    RunUntilStopped(*script, progress, true); // does not stop until released
    Start(1);
    Submit("stubborn");
    ASSERT_TRUE(Holds([&] { return Names(EViewList::Solving).size() == 1; }));
    Frame().OnTerminationSignal();
    Pump(200ms);
    EXPECT_FALSE(IsShutDown()); // it waits for the running task
    Frame().OnTerminationSignal();
    EXPECT_TRUE(IsShutDown());
    EXPECT_TRUE(dialogs.asked.empty());
    auto dropped = WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->result.stopped, 1);
}

} // namespace

// ---- the real dialogs, answered while they are shown

using lvxtest::ChildrenOf;
using lvxtest::ClickButton;
using lvxtest::OnNextModal;

TEST_F(WindowTest, TheRealDialogsGiveTheirAnswers) {
    Start(1);
    CSolverDialogs real(&Frame());

    OnNextModal([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Rename task");
        auto texts = ChildrenOf<wxTextCtrl>(d);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->GetValue(), "old name");
        texts[0]->SetValue("new name");
        ClickButton(d, wxID_OK);
    });
    std::string name = "old name";
    EXPECT_TRUE(real.AskRenameTask(name));
    EXPECT_EQ(name, "new name");

    OnNextModal([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Lumavex problem saving");
        EXPECT_EQ(d->FindWindow(wxID_CANCEL)->GetLabel(), "Don't save");
        ClickButton(d, wxID_CANCEL);
    });
    EXPECT_FALSE(real.AskSaveTaskName(name));

    OnNextModal([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Lumavex Solver closing");
        auto groups = ChildrenOf<wxRadioBox>(d);
        ASSERT_EQ(groups.size(), 3u);
        // Preset: automatic save, try to stop, delete all.
        EXPECT_EQ(groups[0]->GetSelection(), 0);
        EXPECT_EQ(groups[1]->GetSelection(), 0);
        groups[0]->SetSelection(2);
        groups[1]->SetSelection(1);
        ClickButton(d, wxID_OK);
    });
    SCloseDialogAnswer answer;
    EXPECT_TRUE(real.AskCloseChoices(answer));
    EXPECT_EQ(answer.solved, 2);
    EXPECT_EQ(answer.running, 1);
    EXPECT_EQ(answer.queued, 0);

    OnNextModal([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Lumavex Solver options");
        auto texts = ChildrenOf<wxTextCtrl>(d);
        ASSERT_EQ(texts.size(), 3u); // threads, results, autosave
        EXPECT_EQ(texts[0]->GetValue(), "2");
        EXPECT_FALSE(texts[0]->IsEnabled()); // a task runs
        ClickButton(d, wxID_OK);
    });
    SOptionsAnswer options;
    options.threads = 2;
    options.resultsFolder = home.Path();
    options.autosaveFolder = home.Path();
    EXPECT_TRUE(real.AskOptions(options, false));
    EXPECT_EQ(options.threads, 2);

    OnNextModal([](wxDialog* d) {
        auto texts = ChildrenOf<wxTextCtrl>(d);
        ASSERT_EQ(texts.size(), 3u);
        texts[0]->SetValue("5");
        ClickButton(d, wxID_OK);
    });
    EXPECT_TRUE(real.AskOptions(options, true));
    EXPECT_EQ(options.threads, 5);

    // About, and from it the system information of our own.
    OnNextModal([](wxDialog* about) {
        EXPECT_EQ(about->GetTitle(), "About Lumavex Solver");
        wxButton* info = nullptr;
        for (wxButton* b : ChildrenOf<wxButton>(about))
            if (b->GetLabel() == "System Info...")
                info = b;
        ASSERT_NE(info, nullptr);
        OnNextModal([](wxDialog* system) {
            auto lists = ChildrenOf<wxListCtrl>(system);
            ASSERT_EQ(lists.size(), 1u);
            bool memory = false;
            for (long i = 0; i < lists[0]->GetItemCount(); ++i)
                memory = memory || lists[0]->GetItemText(i) == "Memory";
            EXPECT_TRUE(memory);
            system->EndModal(wxID_OK);
        });
        ClickButton(about, info->GetId()); // returns once the system information is closed
        about->EndModal(wxID_OK);
    });
    real.ShowAbout();
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
}
