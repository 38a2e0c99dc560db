// The close of the Solver without its dialogs: queued tasks removed with a notice to each
// client, running tasks dropped at once or stopped and waited for, solved tasks saved or
// dropped, the finished tasks of a waiting close removed on the next pass.
#include "model/task_result_file.h"
#include "platform/tests/temp_folder.h"
#include "server/task_autosave.h"
#include "server/tests/solve_fixture.h"

#include <filesystem>

using namespace servertest;

namespace {

// Brings tasks into the queued, running, finished or solved state by real submits and then closes
// the server with chosen options. The result of Close steers the procedure: true means that
// running tasks were asked to stop and a later Close must finish the work, false that there is
// nothing to wait for. After it the tests look at both sides, the notices each client gets and the
// server's lists, which must end up empty. Pumping a client for 100 ms and finding nothing
// received shows that no further notice came.
class CloseTest : public SolveFixture {
protected:
    bool Close(const SCloseChoices& choices, TaskSaver saver = nullptr) {
        return server->Invoke([=](CTaskServer& s) { return s.CloseTasks(choices, saver); });
    }
    // Solves that run until stopped.
    void RunUntilStopped() {
        // Once the flag ends this loop, the fake's Solve throws CStopException, so the task ends
        // as stopped and not as solved. The call to progress() is where a paused task waits, and a
        // stop releases it from there too.
        script->onSolveCall = [](SFakeSolve& call) {
            while (!*call.stop) {
                call.progress();
                std::this_thread::sleep_for(1ms);
            }
        };
    }
};

TEST_F(CloseTest, QueuedTasksOfTwoClientsAreRemovedWithOneNoticeEach) {
    Start();
    // With dispatching off, both tasks stay in the queue; otherwise a free slot would start one of
    // them before the close.
    server->Invoke([](CTaskServer& s) {
        s.SetDispatching(false);
        return 0;
    });
    CTestClient other;
    Submit("mine");
    SSubmit s;
    s.name = "theirs";
    Submit(s, &other);
    ASSERT_TRUE(WaitFor([&] { return QueuedIds().size() == 2; }));
    // Taken before the close, which empties the queue. The order is that of submission, so ids[0]
    // is "mine" and ids[1] is "theirs".
    const std::vector<int32_t> ids = QueuedIds();
    EXPECT_TRUE(server->Invoke([](CTaskServer& t) { return t.HasAnyTask(); }));
    EXPECT_FALSE(Close(SCloseChoices{}));
    EXPECT_TRUE(server->Server().IsClosing());
    auto mine = client.WaitReply(TASK_REMOVED_NOTIFICATION);
    auto theirs = other.WaitReply(TASK_REMOVED_NOTIFICATION);
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(mine->id, ids[0]);
    EXPECT_EQ(mine->taskName, "mine");
    EXPECT_EQ(theirs->id, ids[1]);
    EXPECT_EQ(theirs->taskName, "theirs");
    client.Pump(100ms);
    other.Pump(100ms);
    EXPECT_TRUE(client.received.empty());
    EXPECT_TRUE(other.received.empty());
    EXPECT_TRUE(server->Server().Lists().GetMapIDs().empty());
    EXPECT_FALSE(server->Invoke([](CTaskServer& t) { return t.HasAnyTask(); }));
}

TEST_F(CloseTest, DroppedRunningTasksAreAnsweredAtOnceAndEndUnannounced) {
    RunUntilStopped();
    Start();
    Submit("dropped");
    // The count rises when Solve is entered, so from here on the task is running and no longer
    // queued.
    ASSERT_TRUE(WaitFor([&] { return script->solves.load() == 1; }));
    const int32_t id = RunningId();
    // Pausing makes the case harder: the computation sits in progress() and does not look at its
    // stop flag until the close lets it go.
    server->Invoke([=](CTaskServer& s) { return s.SetTaskPaused(id, true); });
    EXPECT_FALSE(Close(SCloseChoices{})); // delete all: nothing to wait for
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.stopped, 1);
    EXPECT_EQ(reply->taskName, "dropped");
    // The answer names the task but gives -1 as its id, unlike the removal notices of queued
    // tasks, which carry the real one.
    EXPECT_EQ(reply->id, -1);
    // The paused computation was let go: it ends, and nobody hears of it again.
    EXPECT_TRUE(WaitFor([&] { return server->Server().GetBusySlotCount() == 0; }));
    // A second pass after the computation has ended must neither wait nor send the client another
    // answer.
    EXPECT_FALSE(Close(SCloseChoices{}));
    client.Pump(100ms);
    EXPECT_TRUE(client.received.empty());
    EXPECT_TRUE(WaitFor([&] { return server->Server().Lists().GetMapIDs().empty(); }));
}

TEST_F(CloseTest, TryToStopWaitsAndTheNextPassRemovesTheStoppedTasks) {
    RunUntilStopped();
    // Two slots, so that both tasks run at the same time and the close has to stop both.
    Start(2);
    CTestClient other;
    Submit("one");
    SSubmit s;
    s.name = "two";
    Submit(s, &other);
    ASSERT_TRUE(WaitFor([&] { return script->solves.load() == 2; }));
    SCloseChoices choices;
    choices.running = ERunningTasksChoice::TryToStop;
    EXPECT_TRUE(Close(choices)); // wait for them
    // Free slots do not mean removed tasks: the stopped ones stay in the finished list until the
    // next Close.
    EXPECT_TRUE(WaitFor([&] { return server->Server().GetBusySlotCount() == 0; }));
    // They ended unannounced; a task arriving meanwhile is not started.
    client.Pump(100ms);
    other.Pump(100ms);
    EXPECT_TRUE(client.received.empty());
    EXPECT_TRUE(other.received.empty());
    Submit("late");
    // Leaves time for a wrongly started task to show up as a busy slot.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(server->Server().GetBusySlotCount(), 0);
    // Only "one" and "two" count here; "late" was never started and is still queued.
    EXPECT_EQ(server->Server().Lists().finishedTasks.GetCount(), 2);

    // This pass removes the two finished tasks and the queued "late" together, and as nothing runs
    // any more it returns false.
    EXPECT_FALSE(Close(SCloseChoices{}));
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i) {
        auto r = client.WaitReply(TASK_REMOVED_NOTIFICATION);
        ASSERT_TRUE(r);
        names.push_back(r->taskName);
    }
    // This client is told of a finished and of a queued task, and the test does not depend on
    // which notice comes first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"late", "one"}));
    auto two = other.WaitReply(TASK_REMOVED_NOTIFICATION);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->taskName, "two");
    EXPECT_TRUE(server->Server().Lists().GetMapIDs().empty());
}

TEST_F(CloseTest, SolvedTasksOfInteractiveClientsAreSavedUnderFreeNames) {
    lvxtest::TempFolder dir;
    const std::string folder = dir.Path() + "/";
    Start();
    for (int i = 0; i < 3; ++i)
        Submit("same");
    SSubmit console;
    console.name = "console";
    console.clientType = CLIENT_CONSOLE;
    Submit(console);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(client.WaitReply(OUTPUTREADY_NOTIFICATION));
    // Four tasks were answered but three are kept: the console client's task does not stay among
    // the solved ones. The wait is needed because a reply can reach the client before the list has
    // settled.
    ASSERT_TRUE(WaitFor([&] { return server->Server().Lists().solved.GetCount() == 3; }));

    std::vector<std::string> saved;
    SCloseChoices choices;
    choices.solved = ESolvedTasksChoice::AutomaticSave;
    // The saver is called while Close is still in progress, so it may use the test's locals by
    // reference, and saved is complete when Close returns.
    EXPECT_FALSE(Close(choices, [&](CTask& task, ESolvedTasksChoice mode) {
        EXPECT_EQ(mode, ESolvedTasksChoice::AutomaticSave);
        EXPECT_EQ(task.clientType, CLIENT_INTERACTIVE);
        std::string path;
        // Each file is written before the next task is handed over, so the second "same" finds
        // same.lvx taken and becomes "same (1).lvx", the third "same (2).lvx".
        EXPECT_TRUE(AutosaveTask(task, folder, &path));
        saved.push_back(path);
    }));
    EXPECT_EQ(saved, (std::vector<std::string>{folder + "same.lvx", folder + "same (1).lvx",
                                               folder + "same (2).lvx"}));
    for (const std::string& path : saved) {
        STaskResultFile file;
        EXPECT_TRUE(ReadTaskResultFile(path, &file)) << path;
    }
    // No client is told of saved tasks.
    client.Pump(100ms);
    EXPECT_TRUE(client.received.empty());
    EXPECT_TRUE(server->Server().Lists().solved.IsEmpty());
    EXPECT_TRUE(server->Server().Lists().GetMapIDs().empty());
}

TEST_F(CloseTest, DeleteAllDropsSolvedTasksUnsaved) {
    Start();
    Submit("solved");
    ASSERT_TRUE(client.WaitReply(OUTPUTREADY_NOTIFICATION));
    ASSERT_TRUE(WaitFor([&] { return server->Server().Lists().solved.GetCount() == 1; }));
    int calls = 0;
    // A saver is passed although the default choices delete everything, so that the count of 0
    // shows it was left uncalled and not merely absent.
    EXPECT_FALSE(Close(SCloseChoices{}, [&](CTask&, ESolvedTasksChoice) { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(server->Server().Lists().solved.IsEmpty());
}

} // namespace
