// The Solver link against the stand-in Solver of the clients' tests: what a check and a solve
// send, the messages of every outcome, the Solver of another build, the naming of a result and
// its files, packets that arrive while a message box is open, and a Solver that goes away.
#include "common/data_folders.h"
#include "common/registry.h"
#include "common/solv_exception.h"
#include "common/solver_lookup.h"
#include "common/storage.h"
#include "gui/core/mi_sync_packet.h"
#include "gui/core/result_file_names.h"
#include "gui/core/tests/solver_link_fixture.h"
#include "gui/input/orders_file.h"
#include "model/base/mem_manager.h"
#include "model/check_exception.h"
#include "model/param_codes.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/task_result_file.h"
#include "platform/endpoint.h"
#include "vestrel/tests/fake_solver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using linktest::InputBlocks;

CTaskReply ReplyTo(const SFakeReceived& task) {
    CTaskReply r;
    r.kind = 1;
    r.taskName = task.request.taskName;
    r.inputName = task.request.inputName;
    r.outputName = task.request.outputName;
    return r;
}

// Accepts every task; a check is answered with `checked`, a solve is left running.
CFakeSolver::Script AcceptAndCheck(CTaskResult checked) {
    return [checked](CFakeSolver& f, const SFakeReceived& t) {
        CTaskReply r = ReplyTo(t);
        f.Reply(t, READ_NOTIFICATION, r);
        if (t.request.action == TASK_ACTION_CHECK) {
            r.result = checked;
            f.Reply(t, CHECKED_NOTIFICATION, r);
        }
    };
}

int CountKind(CFakeSolver& fake, uint64_t kind) {
    int n = 0;
    for (const SFakeReceived& r : fake.Received())
        n += r.kind == kind ? 1 : 0;
    return n;
}

class SolverLinkFake : public ::testing::Test {
protected:
    std::string ResultsFolder() {
        std::string folder;
        GetResultsFolder(folder);
        return folder;
    }

    CClientTestHome home; // first: every endpoint, mapping and setting lives under it
    linktest::CLinkHarness h;
};

TEST_F(SolverLinkFake, RequestsCarryTheirFieldsAndTheInputItsBlocks) {
    CTaskResult checked;
    checked.physicalMemory = 1048575;
    checked.virtualMemoryWithoutCache = 1048576;
    checked.virtualMemoryWithCache = 2048;
    CFakeSolver fake(AcceptAndCheck(checked));
    h.document.in.EnableCache() = SWITCH_OFF;
    h.document.in.ParallelProcessing() = SWITCH_ON;
    h.document.in.NearZoneOut() = 1;
    const std::vector<uint8_t> input = h.document.InputBytes();
    const std::vector<uint8_t> plan = h.document.PlanBytes();

    h.link->OnCheck();
    ASSERT_TRUE(h.ServeUntil([&] { return h.Idle() && !h.link->HasInputMapping(); }));
    EXPECT_EQ(h.reporter.Texts(),
              std::vector<std::string>{"Input parameters have been checked successfully."});
    EXPECT_EQ(h.pane.lines,
              (std::vector<std::string>{
                  "Check finished!", "Approximate memory requirements for the task are:",
                  "Physical memory: 1023.999 Mb", "Virtual memory without cache: 1.000 Gb",
                  "Virtual memory with cache: 2.000 Mb"}));

    h.link->OnStart();
    ASSERT_TRUE(h.ServeUntil([&] { return !h.link->HasInputMapping(); }));
    EXPECT_TRUE(h.link->IsSolving());
    // A second Start while the first task runs submits nothing.
    h.link->OnStart();
    EXPECT_EQ(h.reporter.Texts().back(), "Task is already being solved");

    const std::vector<SFakeReceived> got = fake.Received();
    ASSERT_EQ(got.size(), 2u);
    struct Expected {
        uint16_t action;
        int32_t id; // both from the shared counter: the check's too
        uint8_t returnInputs;
        uint16_t contentMask, namesMask;
        std::string outputName;
        std::vector<std::vector<uint8_t>> blocks;
    };
    const Expected expected[] = {
        {TASK_ACTION_CHECK, 0, 0, 5, 1, "", {input, plan, {}}},
        {TASK_ACTION_SOLVE,
         1,
         1,
         13,
         3,
         "Lumavex Output File for Problem 1",
         {input, plan, h.document.tree}},
    };
    for (size_t i = 0; i < 2; ++i) {
        const CTaskRequest& q = got[i].request;
        const Expected& e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, NEW_TASK);
        EXPECT_EQ(got[i].wparam, h.frame->Handle());
        EXPECT_EQ(q.window, h.frame->Handle());
        EXPECT_EQ(q.id, e.id);
        EXPECT_EQ(q.kind, 1);
        EXPECT_EQ(q.returnInputs, e.returnInputs);
        EXPECT_EQ(q.enableCache, 0);
        EXPECT_EQ(q.parallel, 1);
        EXPECT_EQ(q.nearField, 1);
        EXPECT_EQ(q.action, e.action);
        EXPECT_EQ(q.contentMask, e.contentMask);
        EXPECT_EQ(q.namesMask, e.namesMask);
        EXPECT_EQ(q.clientType, CLIENT_INTERACTIVE);
        EXPECT_EQ(q.taskName, "Lumavex Problem " + std::to_string(e.id));
        EXPECT_EQ(q.inputName, "Lumavex Input File for Problem " + std::to_string(e.id));
        EXPECT_EQ(q.outputName, e.outputName);
        // nP + nS + 12 for a check (its last block empty), nP + nS + nT + 12 for a solve.
        size_t size = 12;
        for (const auto& block : e.blocks)
            size += block.size();
        EXPECT_EQ(got[i].input.size(), size);
        EXPECT_EQ(InputBlocks(got[i].input), e.blocks);
    }
    uint32_t counter = 0;
    EXPECT_TRUE(CRegistry().ReadDword(CRegistry::DwordSolvedTasks, &counter));
    EXPECT_EQ(counter, 2u);
}

TEST_F(SolverLinkFake, EveryOutcomeOfASolveHasItsMessage) {
    CTaskResult outcome;
    CFakeSolver fake([&outcome](CFakeSolver& f, const SFakeReceived& t) {
        CTaskReply r = ReplyTo(t);
        f.Reply(t, READ_NOTIFICATION, r);
        r.transferFlags = TRANSFER_MAPPING;
        r.result = outcome;
        f.Reply(t, OUTPUTREADY_NOTIFICATION, r);
    });
    auto failed = [](int category, int value) {
        CTaskResult r;
        r.ok = 0;
        r.category = category;
        r.value = value;
        return r;
    };
    // The first failing parameter: the wavelength, range 0, step 2; the second: the depth of
    // border 2, range 1, step 0.
    auto oneParameter = [](CTaskResult r) {
        r.group[0] = SCAN_GROUP_REAL;
        r.parameter[0] = SCAN_REAL_WAVELENGTH;
        r.range[0] = 0;
        r.step[0] = 2;
        r.contextCount = 1;
        return r;
    };
    auto twoParameters = [&](CTaskResult r) {
        r = oneParameter(r);
        r.group[1] = SCAN_GROUP_LB;
        r.parameter[1] = SCAN_LB_DEPTH;
        r.item[1] = 2;
        r.range[1] = 1;
        r.step[1] = 0;
        r.contextCount = 2;
        return r;
    };
    const std::string wavelength = "Parameter: Wavelength, Range: 0, Step: 2";
    const std::string depth =
        "Parameter: Trapezoid or sine trapezoid depth, Item: 2, Range: 1, Step: 0";
    struct Case {
        CTaskResult result;
        std::string text;
    };
    const Case cases[] = {
        {failed(6, 1), std::string("A memory error occurred during calculation.\nMemory "
                                   "exception: ") +
                           CMemException::GetMessageText(1)},
        {failed(7, 0), "Bad results!"},
        // One failing parameter: the second text is empty, the message ends in an empty line.
        {oneParameter(failed(8, 3)), std::string("Wrong input parameters.\n") +
                                         CCheckException::GetMessageText(3, -1) + "\n" +
                                         wavelength + "\n"},
        {twoParameters(failed(9, 2)), "An error occurred during calculation.\n" +
                                          CSolvException::GetMessageText(2) + "\n" + wavelength +
                                          "\n" + depth},
        {oneParameter(failed(11, 0)),
         "An error occurred during calculation.\nSolver failed to create output parameters!"},
        {failed(12, 0), "An error occurred during calculation.\nAll results are bad!"},
        // The outcome's category, not the transfer's (0 for every accepted task).
        {twoParameters(failed(3, 0)),
         "Calculation failed!\nError type: 3\n" + wavelength + "\n" + depth},
    };
    int acknowledged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        outcome = c.result;
        h.reporter.shown.clear();
        h.link->OnStart();
        ASSERT_TRUE(h.ServeUntil([&] { return CountKind(fake, OUTPUT_READ) > acknowledged; }));
        ++acknowledged;
        ASSERT_TRUE(h.ServeUntil([&] { return h.Idle(); }));
        ASSERT_EQ(h.reporter.shown.size(), 1u);
        EXPECT_EQ(h.reporter.shown[0].text, c.text);
        EXPECT_EQ(h.reporter.shown[0].caption, "Lumavex error");
        EXPECT_EQ(h.reporter.shown[0].icon, EMessageIcon::Warning);
        EXPECT_TRUE(h.reporter.shown[0].keepAbove);
        EXPECT_EQ(h.pane.lines.back(), "Calculation finished");
        EXPECT_EQ(h.window.Count("AskResultName"), 0);
    }
    // The acknowledgement names only the frame and the interactive client.
    CTaskRequest ack;
    ack.window = h.frame->Handle();
    ack.clientType = CLIENT_INTERACTIVE;
    for (const SFakeReceived& r : fake.Received()) {
        if (r.kind == OUTPUT_READ) {
            EXPECT_EQ(r.request, ack);
        }
    }

    // A stopped task: one message, the stopped text, and no acknowledgement.
    outcome = CTaskResult();
    outcome.stopped = 1;
    h.reporter.shown.clear();
    h.link->OnStart();
    ASSERT_TRUE(h.ServeUntil([&] { return h.Idle(); }));
    h.ServeFor(200ms);
    EXPECT_EQ(h.reporter.Texts(), std::vector<std::string>{"Calculation stopped!"});
    EXPECT_EQ(h.reporter.shown[0].caption, "Lumavex information");
    EXPECT_EQ(h.pane.lines.back(), "Calculation stopped");
    EXPECT_EQ(CountKind(fake, OUTPUT_READ), acknowledged);
    EXPECT_FALSE(h.link->HasInputMapping());
}

// A solve whose output the Solver could not hand over (its output mapping could not be made:
// a full /dev/shm) says so; nothing is read, asked for or acknowledged: the Solver has
// forgotten the task. Before, the link looked for the mapping's blocks and said only that the
// output could not be opened.
TEST_F(SolverLinkFake, AnOutputThatCouldNotBeHandedOverSaysWhy) {
    CFakeSolver fake([](CFakeSolver& f, const SFakeReceived& t) {
        CTaskReply r = ReplyTo(t);
        f.Reply(t, READ_NOTIFICATION, r);
        r.transferFlags = TRANSFER_MAPPING;
        r.transferResult.ok = 0;
        r.transferResult.category = CATEGORY_MAP_FILE;
        r.transferResult.value = ENOSPC;
        f.Reply(t, OUTPUTREADY_NOTIFICATION, r);
    });
    h.link->OnStart();
    ASSERT_TRUE(h.ServeUntil([&] { return h.Idle() && !h.link->IsSolving(); }));
    h.ServeFor(200ms);
    EXPECT_EQ(h.reporter.Texts(), std::vector<std::string>{"Failed to transfer output data.\n"
                                                           "Can't map file: the shared memory of "
                                                           "the system (/dev/shm) is full"});
    EXPECT_EQ(h.window.Count("AskResultName"), 0);
    EXPECT_EQ(CountKind(fake, OUTPUT_READ), 0);
}

TEST_F(SolverLinkFake, AMissingSolverThatCannotBeStartedIsSaidOnce) {
    // No Solver and no path value: the folder prompt (none here) counts as cancelled, and the
    // submission ends without a word.
    h.link->OnCheck();
    EXPECT_TRUE(h.reporter.shown.empty());
    // A path value that names no program: the failed start is said, the value is deleted so
    // that the next attempt asks for the folder, and that question is cancelled in turn.
    const std::string notAProgram = home.File("lumavex-solver");
    std::ofstream(notAProgram) << "not a program";
    ASSERT_TRUE(CRegistry().WritePath(CRegistry::PathSolver, notAProgram.c_str()));
    h.link->OnStart();
    EXPECT_EQ(h.reporter.Texts(), std::vector<std::string>{"Can't start Lumavex Solver"});
    EXPECT_EQ(h.reporter.shown[0].icon, EMessageIcon::Error);
    std::string path;
    EXPECT_FALSE(CRegistry().ReadPath(CRegistry::PathSolver, path));
    EXPECT_TRUE(h.Idle());
    EXPECT_FALSE(h.link->HasInputMapping());
    uint32_t counter = 0;
    EXPECT_FALSE(CRegistry().ReadDword(CRegistry::DwordSolvedTasks, &counter));
}

TEST_F(SolverLinkFake, ASolverOfAnotherBuildIsToldAndLeftRunning) {
    CFakeSolver fake(AcceptAndCheck(CTaskResult()), "Lumavex Solver Build (May, 2018; 09:00)");
    ASSERT_TRUE(CRegistry().WritePath(CRegistry::PathSolver, "/opt/lumavex/lumavex-solver"));
    h.link->OnStart();
    h.link->OnCheck();
    h.ServeFor(200ms);
    const std::string text =
        "Version of the Lumavex Solver doesn't match version of the Lumavex Interface.";
    EXPECT_EQ(h.reporter.Texts(), (std::vector<std::string>{text, text}));
    EXPECT_EQ(h.reporter.shown[0].caption, "Lumavex error");
    EXPECT_EQ(h.reporter.shown[0].icon, EMessageIcon::Error);
    EXPECT_TRUE(fake.Received().empty());
    EXPECT_TRUE(IsSolverAlive(fake.Handle()));
    std::string path;
    EXPECT_FALSE(CRegistry().ReadPath(CRegistry::PathSolver, path));
    EXPECT_TRUE(h.Idle());
    EXPECT_FALSE(h.link->HasInputMapping());
}

TEST_F(SolverLinkFake, ASolvedTaskIsNamedAndFiled) {
    CFakeSolver fake([](CFakeSolver& f, const SFakeReceived& t) {
        CTaskReply r = ReplyTo(t);
        f.Reply(t, READ_NOTIFICATION, r);
        CStatusReport s;
        s.steps = -1;
        s.sections = 1;
        s.section = 1;
        s.planeWaves = 5;
        s.planeWave = 2;
        s.stages = 2;
        s.stage = 1;
        s.percent = 50;
        s.elapsedSeconds = 3;
        f.Status(t, s);
        r.taskName = "Renamed";
        f.Reply(t, TASK_RENAMED_NOTIFICATION, r);
        f.SendSolvedOutput(t, 0.25, 100);
    });
    const std::string folder = ResultsFolder();
    std::ofstream(folder + "Taken.lvx") << "an earlier result";
    // "Don't save", then No: the prompt again; a taken name: the prompt again.
    h.window.names = {{false, ""}, {true, "Taken"}, {true, "Fresh"}};
    h.reporter.answers = {EMessageAnswer::No};
    h.document.in.PolarizationType() = OUT_POLARIZATION_TM;

    h.link->OnStart();
    ASSERT_TRUE(h.ServeUntil([&] { return h.Idle() && h.window.Count("AskResultName") == 3; }));
    // The reply's task name is proposed; the prompt comes back with the name as it was left.
    EXPECT_EQ(h.window.proposals,
              (std::vector<std::string>{"Lumavex Problem 0", "Lumavex Problem 0", "Taken"}));
    EXPECT_EQ(h.reporter.Texts(),
              (std::vector<std::string>{
                  "The calculations for your problem\nwill be lost, continue?",
                  "Results with specified name already exist.\nPlease specify another name"}));
    // The status pane tells the whole road of the task.
    EXPECT_EQ(h.pane.lines,
              (std::vector<std::string>{"Calculation started", "Task name: Lumavex Problem 0",
                                        "Task renamed. New task name: Renamed",
                                        "Calculation finished", "Total calculating time: 00:01:40",
                                        "Time of one section calculation: 00:01:40.00",
                                        "Time of one stage calculation: 00:00:50.00"}));

    EXPECT_EQ(h.document.store.GetNames(), std::vector<std::string>{"Fresh"});
    EXPECT_EQ(h.window.tab.added, std::vector<std::string>{"Fresh"});
    EXPECT_EQ(linktest::FolderFiles(folder),
              (std::vector<std::string>{"Fresh Orders.dat", "Fresh.lvx", "Taken.lvx"}));
    // The task file holds the input as the Solver returned it, its one step and the tree.
    STaskResultFile file;
    ASSERT_TRUE(ReadTaskResultFile(folder + "Fresh.lvx", &file));
    EXPECT_EQ(file.calculatingSeconds, 100);
    CLvxInParams input;
    CScanParams plan;
    std::vector<uint8_t> blob;
    bool blobPresent = false;
    ReadTaskResultPayload(file.payload, input, plan, &blob, &blobPresent);
    EXPECT_TRUE(blobPresent);
    EXPECT_EQ(blob, h.document.tree);
    EXPECT_EQ(plan.stepCounts[0], 1);
    // The default order settings of the input's polarization (TM, as it was sent).
    EXPECT_EQ(input.PolarizationType().GetValue(), OUT_POLARIZATION_TM);
    const std::string reference = home.File("reference Orders.dat");
    ASSERT_TRUE(WriteDefaultOrdersFile(reference, ORDER_POLARIZATION_TM));
    EXPECT_EQ(linktest::ReadFileText(folder + "Fresh Orders.dat"),
              linktest::ReadFileText(reference));
    EXPECT_EQ(h.window.Count("Beep"), 1);
    EXPECT_EQ(h.window.Count("RedockToolBars"), 1);
}

TEST_F(SolverLinkFake, ATaskFileThatCannotBeWrittenChangesNothing) {
    CFakeSolver fake([](CFakeSolver& f, const SFakeReceived& t) {
        f.Reply(t, READ_NOTIFICATION, ReplyTo(t));
        f.SendSolvedOutput(t, 0.5, 7);
    });
    const std::string folder = ResultsFolder();
    std::ofstream(folder + "Kept.lvx") << "an earlier result";
    const std::vector<std::string> before = linktest::FolderFiles(folder);
    // A name the file system refuses (beyond its 255 bytes a component), then "Don't save".
    h.window.names = {{true, std::string(300, 'n')}};

    h.link->OnStart();
    ASSERT_TRUE(h.ServeUntil([&] { return h.Idle() && h.window.Count("AskResultName") == 2; }));
    EXPECT_EQ(
        h.reporter.Texts(),
        (std::vector<std::string>{"Can't save binary results file",
                                  "The calculations for your problem\nwill be lost, continue?"}));
    EXPECT_TRUE(h.document.store.GetNames().empty());
    EXPECT_EQ(h.document.store.GetTaskName(), kNoResultName);
    EXPECT_EQ(linktest::FolderFiles(folder), before);
    EXPECT_TRUE(h.window.tab.added.empty());
}

TEST_F(SolverLinkFake, AResultWhoseStepRecordIsDamagedIsNotOffered) {
    CFakeSolver fake([](CFakeSolver& f, const SFakeReceived& t) {
        f.Reply(t, READ_NOTIFICATION, ReplyTo(t));
        f.SendSolvedOutput(t, 0.5, 7, 3);
    });
    const std::string folder = ResultsFolder();
    const std::vector<std::string> before = linktest::FolderFiles(folder);
    h.window.names = {{true, "Never"}};

    h.link->OnStart();
    ASSERT_TRUE(h.ServeUntil([&] { return h.Idle() && CountKind(fake, OUTPUT_READ) > 0; }));
    EXPECT_EQ(h.reporter.Texts(),
              std::vector<std::string>{
                  "The results of the task cannot be read: the record of its steps is damaged."});
    EXPECT_EQ(h.window.Count("AskResultName"), 0);
    EXPECT_TRUE(h.document.store.GetNames().empty());
    EXPECT_EQ(linktest::FolderFiles(folder), before);
    EXPECT_TRUE(h.window.tab.added.empty());
    // The times of the task are still told.
    EXPECT_EQ(h.pane.lines.back(), "Time of one stage calculation: 00:00:03.50");
}

TEST_F(SolverLinkFake, APlanWithALonely2DScanningIsNotedBeforeTheCheckResult) {
    CFakeSolver fake(AcceptAndCheck(CTaskResult()));
    struct Case {
        int secondKind; // -1: none
        bool noted;
    };
    // Scanning 1 (column 51) over the wavelength alone, then together with the polar angle.
    for (const Case c : {Case{-1, true}, Case{SCAN_REAL_POLAR_ANGLE, false}}) {
        SCOPED_TRACE(c.secondKind);
        h.document.plan = CScanParams();
        ASSERT_TRUE(ScanReal_InsertRange(&h.document.plan, SCAN_REAL_WAVELENGTH, 500, 600, 50, 100,
                                         50, false, false, 51, 1));
        if (c.secondKind >= 0) {
            ASSERT_TRUE(ScanReal_InsertRange(&h.document.plan, c.secondKind, 0, 10, 5, 100, 50,
                                             false, false, 51, 1));
        }
        h.reporter.shown.clear();
        h.link->OnCheck();
        ASSERT_TRUE(h.ServeUntil([&] { return h.Idle(); }));
        std::vector<std::string> expected;
        if (c.noted)
            expected.push_back("  One of 2Dscannings has only one parameter\n"
                               "  So this 2D scannings will be calculated as 1D scannings.");
        expected.push_back("Input parameters have been checked successfully.");
        EXPECT_EQ(h.reporter.Texts(), expected);
    }
}

TEST_F(SolverLinkFake, PacketsArrivingDuringAMessageBoxWaitAndKeepTheirOrder) {
    CTaskResult failedCheck;
    failedCheck.ok = 0;
    failedCheck.category = 13;
    CFakeSolver fake(AcceptAndCheck(failedCheck));
    std::vector<std::string> addedWhileOpen;
    h.reporter.during = [&](const SMessageBox&) {
        // Another instance tells of three results while the box is open; the box's modal loop
        // serves the sends and the posted REPLY_QUEUED.
        const uint64_t frame = h.frame->Handle();
        std::thread other([frame] {
            for (const char* name : {"A", "B", "C"})
                platform::SendCopyData(frame, 0, MISYNC_MESSAGE,
                                       CMISyncP_CommandAndString(1, name).ToBytes());
        });
        h.ServeUntil([&] { return h.link->QueuedPackets() == 3; });
        other.join();
        h.ServeFor(100ms);
        addedWhileOpen = h.window.tab.added;
    };
    h.link->OnCheck();
    ASSERT_TRUE(h.ServeUntil([&] { return h.window.tab.added.size() == 3; }));
    EXPECT_EQ(h.reporter.Texts(), std::vector<std::string>{"Check failed\nMeasurement error"});
    EXPECT_TRUE(addedWhileOpen.empty());
    EXPECT_EQ(h.window.tab.added, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(h.link->QueuedPackets(), 0u);
}

TEST_F(SolverLinkFake, ASolverThatGoesAwayEndsTheTask) {
    // The Solver goes away after it took the check: the link finds it gone and leaves the
    // checking state within a look or two.
    CFakeSolver checkedAway([](CFakeSolver& f, const SFakeReceived&) { f.Vanish(); });
    h.link->OnCheck();
    ASSERT_TRUE(h.link->IsChecking());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(h.ServeUntil([&] { return h.Idle(); }, 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(h.reporter.Texts(), std::vector<std::string>{"Can't find Lumavex Solver window"});
    EXPECT_FALSE(h.link->HasInputMapping());
}

// A Solver that keeps its window but serves nobody (hung, stopped, closing): the task's input is
// never read, and a Stop is never answered. Past the answer limit it is lost as a Solver that
// went away; the project stays as it was.
TEST_F(SolverLinkFake, ASolverThatStaysSilentIsLostAfterTheAnswerLimit) {
    h.link->SetAnswerLimit(300ms);
    auto silent = std::make_unique<CFakeSolver>([](CFakeSolver&, const SFakeReceived&) {});
    const std::vector<uint8_t> input = h.document.InputBytes();
    h.link->OnCheck();
    ASSERT_TRUE(h.link->IsChecking());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(h.ServeUntil([&] { return h.Idle(); }, 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(h.reporter.Texts(), std::vector<std::string>{"Can't find Lumavex Solver window"});
    EXPECT_FALSE(h.link->HasInputMapping());
    EXPECT_EQ(h.document.InputBytes(), input) << "the project is kept";

    // A solve whose input was read but whose Stop is never answered.
    h.reporter.shown.clear();
    silent.reset();
    CFakeSolver readsOnly(
        [](CFakeSolver& f, const SFakeReceived& t) { f.Reply(t, READ_NOTIFICATION, ReplyTo(t)); });
    h.link->OnStart();
    ASSERT_TRUE(h.ServeUntil([&] { return !h.link->HasInputMapping(); }));
    // Read: a long solve may be silent for as long as it runs.
    h.ServeFor(2500ms);
    EXPECT_TRUE(h.link->IsSolving());
    h.link->OnStop();
    ASSERT_TRUE(h.ServeUntil([&] { return h.Idle(); }, 10s));
    EXPECT_EQ(h.reporter.Texts(), std::vector<std::string>{"Can't find Lumavex Solver window"});
    EXPECT_EQ(h.pane.lines.back(), "Calculation stopped");
}

// Stop gives up a check at once, without asking the Solver anything; its late answer finds no
// check under way and shows nothing.
TEST_F(SolverLinkFake, StopGivesUpACheckAndItsLateAnswerIsIgnored) {
    // The check is answered, but late: after the person gave it up.
    CFakeSolver slow([](CFakeSolver& f, const SFakeReceived& t) {
        std::this_thread::sleep_for(500ms);
        CTaskReply late = ReplyTo(t);
        f.Reply(t, READ_NOTIFICATION, late);
        f.Reply(t, CHECKED_NOTIFICATION, late);
    });
    h.link->OnCheck();
    ASSERT_TRUE(slow.WaitFor(NEW_TASK, 5s));
    h.link->OnStop();
    EXPECT_TRUE(h.Idle());
    EXPECT_FALSE(h.link->HasInputMapping());
    EXPECT_TRUE(h.reporter.Texts().empty());
    EXPECT_EQ(h.pane.lines.back(), "Check stopped");
    h.ServeFor(1500ms);
    EXPECT_EQ(CountKind(slow, STOP_TASK), 0) << "nothing is asked of the Solver";
    EXPECT_TRUE(h.Idle());
    EXPECT_TRUE(h.reporter.Texts().empty()) << "the late answer shows nothing";
}

TEST_F(SolverLinkFake, StopWithoutASolverWindowEndsTheTaskStopped) {
    std::atomic<bool> read{false};
    auto fake = std::make_unique<CFakeSolver>([&read](CFakeSolver& f, const SFakeReceived& t) {
        f.Reply(t, READ_NOTIFICATION, ReplyTo(t));
        read = true;
    });
    h.link->OnStop();
    EXPECT_EQ(h.reporter.Texts(),
              std::vector<std::string>{"There are no tasks currently being solved"});
    h.link->OnStart();
    ASSERT_TRUE(h.ServeUntil([&] { return read.load() && !h.link->HasInputMapping(); }));
    // The Solver is closed by the user; Stop comes before the next look.
    fake.reset();
    h.reporter.shown.clear();
    h.link->OnStop();
    EXPECT_TRUE(h.Idle());
    EXPECT_EQ(h.reporter.Texts(), std::vector<std::string>{"Can't find Lumavex Solver window"});
    EXPECT_EQ(h.pane.lines.back(), "Calculation stopped");
}

} // namespace
