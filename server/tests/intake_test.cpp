// The server side of the task protocol over the real transport: a test client submits,
// stops and acknowledges tasks and checks the replies and the server's lists.
#include "server/tests/fake_computation.h"
#include "server/tests/test_client.h"

#include "common/storage.h"
#include "server/solve_in_params.h"
#include "server/task_file_name.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Waits until the server's list reaches a count (the server thread works concurrently).
bool WaitCount(CTaskList& list, int count, std::chrono::milliseconds timeout = 5s) {
    // The deadline is fixed once on the steady clock, so a change of the system time neither cuts
    // the wait short nor stretches it.
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The count must match exactly: a list that jumps past `count` between two looks runs into the
    // timeout. The list is looked at before the clock, so a count already reached succeeds even
    // with a zero timeout.
    while (list.GetCount() != count) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Waits for the server's thread to reach a state; replies are sent before the lists change.
template <class F> bool WaitFor(F done, std::chrono::milliseconds timeout = 5s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // `done` runs on the test thread, about every 5 ms until it holds, so it must bear being
    // called many times and must not consume what it looks for.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Tests reach the server by its handle, so it needs no title. No computation factory is set here:
// a test that needs one adds it to the returned copy before it starts its server.
STaskServerOptions TestOptions() {
    STaskServerOptions o;
    o.title.clear();
    o.sendTimeout = 2000ms;
    return o;
}

// Each test gets a fresh server and client, which is why the tests can expect exact task counters
// and lists that start empty.
class IntakeTest : public ::testing::Test {
protected:
    // Declared before the client, so it is destroyed after it: the client never outlives the
    // server it talks to.
    CServerThread server{TestOptions()};
    CTestClient client;

    // Solve tasks stay queued here: these tests look at the intake alone.
    void SetUp() override { server.Server().SetDispatching(false); }

    // Submits a task whose input mapping holds a default input and an empty plan.
    CTaskReply Submit(const std::string& name, uint16_t action,
                      uint16_t clientType = CLIENT_INTERACTIVE) {
        const std::string mapName = UniqueMappingName("input");
        // The mapping is held until this function returns, which is after the read notification or
        // its timeout; dropped before the reply, it could be gone when the server opens it.
        auto mapping = MakeInputMapping(mapName, {DefaultInputBytes(), EmptyPlanBytes()});
        // The checks here are EXPECT, not ASSERT: a fatal assertion returns without a value and
        // does not compile in a function that returns one.
        EXPECT_NE(mapping, nullptr);
        CTaskRequest r = MakeRequest(client.Handle(), name, action, mapName,
                                     CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN, clientType);
        EXPECT_TRUE(client.Send(server.Handle(), NEW_TASK, r).Ok());
        auto reply = client.WaitReply(READ_NOTIFICATION);
        EXPECT_TRUE(reply.has_value());
        // On a timeout the caller gets a default reply instead of reading an empty optional; the
        // failure is already recorded.
        return reply.value_or(CTaskReply{});
    }
};

TEST_F(IntakeTest, NewTaskReadsTheInputMappingAndQueuesByAction) {
    const std::string mapName = UniqueMappingName("input");
    const std::vector<uint8_t> blob = {1, 2, 3, 4, 5};
    auto mapping = MakeInputMapping(mapName, {DefaultInputBytes(), EmptyPlanBytes(), blob});
    ASSERT_NE(mapping, nullptr);
    // The three mask bits announce the three blocks of the mapping. The extra one must come back
    // byte for byte as the queued task's blob.
    CTaskRequest r = MakeRequest(client.Handle(), "Grating A", TASK_ACTION_SOLVE, mapName,
                                 CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN | CONTENT_EXTRA);
    ASSERT_TRUE(client.Send(server.Handle(), NEW_TASK, r).Ok());
    auto reply = client.WaitReply(READ_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->transferResult.ok, 1);
    EXPECT_EQ(reply->transferResult.category, 0);
    EXPECT_EQ(reply->taskName, "Grating A");
    EXPECT_EQ(reply->window, server.Handle());
    EXPECT_EQ(reply->id, -1);
    ASSERT_TRUE(WaitCount(server.Server().Lists().toSolve, 1));
    CTask queued;
    ASSERT_TRUE(server.Server().Lists().toSolve.GetAt(0, &queued));
    EXPECT_EQ(queued.GetBlob(), blob);
    // The output name is derived from the input mapping's name, so the client can tell it in
    // advance.
    EXPECT_EQ(queued.GetOutputName(), mapName + ".out");
    EXPECT_EQ(queued.clientWindow, client.Handle());
    ASSERT_TRUE(queued.HasParams());

    // A check goes to the check threads, not to ToSolve; with no computation configured it
    // is still answered, as an unknown failure.
    Submit("Check me", TASK_ACTION_CHECK);
    auto checked = client.WaitReply(CHECKED_NOTIFICATION);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->result.category, CATEGORY_UNKNOWN);
    EXPECT_EQ(server.Server().Lists().toSolve.GetCount(), 1);

    // Any other action is answered and forgotten.
    CTaskReply other = Submit("Other", 3);
    EXPECT_EQ(other.transferResult.ok, 1);
    // Solve, check and the other action each took a number: three in all, although one task alone
    // is queued.
    EXPECT_EQ(server.Server().GetTaskCounter(), 3);
    // The check and the other action lose their window records once answered, and the queued solve
    // keeps its own. The records change after the replies, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return server.Server().Lists().GetMapIDs().size() == 1u; }));
}

TEST_F(IntakeTest, RefusedInputsAnswerCategoryFiveAndTheServerGoesOn) {
    // `size` makes the mapping shorter than its blocks need or sets its exact end; `value` is the
    // error number expected in the reply.
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> blocks;
        size_t size; // 0: as written
        uint16_t mask;
        bool create;
        int32_t value;
    };
    const std::vector<uint8_t> input = DefaultInputBytes();
    // Low byte first this is 0x7fffffff, or 2147483647, the largest length a signed 32-bit field
    // can hold.
    std::vector<uint8_t> hugeLength = {0xff, 0xff, 0xff, 0x7f};
    // A 2-byte mapping cannot hold even the 4-byte length field. With input.size() + 4 there is
    // room for the input and the length in front of it, so the mapping ends where the plan would
    // begin.
    const std::vector<Case> cases = {
        {"missing mapping", {}, 0, CONTENT_INPUT_PARAMS, false, ENOENT},
        {"input cut short", {input}, input.size() / 2, CONTENT_INPUT_PARAMS, true, EINVAL},
        {"length field cut", {}, 2, CONTENT_INPUT_PARAMS, true, EINVAL},
        {"plan block absent",
         {input},
         input.size() + 4,
         CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN,
         true,
         EINVAL},
        {"damaged plan",
         {input, {1, 2, 3}},
         0,
         CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN,
         true,
         EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string mapName = UniqueMappingName("bad");
        // Declared outside the `if` so that it lasts until the reply has come. For the missing
        // mapping it stays null and nothing exists under the name.
        std::unique_ptr<platform::SharedMapping> mapping;
        if (c.create)
            mapping = MakeInputMapping(mapName, c.blocks, c.size);
        CTaskRequest r = MakeRequest(client.Handle(), c.what, TASK_ACTION_SOLVE, mapName, c.mask);
        ASSERT_TRUE(client.Send(server.Handle(), NEW_TASK, r).Ok());
        auto reply = client.WaitReply(READ_NOTIFICATION);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->transferResult.ok, 0);
        EXPECT_EQ(reply->transferResult.category, CATEGORY_MAP_FILE);
        // The category is the same for every case; the value tells a mapping that cannot be opened
        // (ENOENT) from content that cannot be read (EINVAL).
        EXPECT_EQ(reply->transferResult.value, c.value);
    }
    // A length field announcing 2 GB in a 12-byte mapping.
    {
        const std::string mapName = UniqueMappingName("huge");
        // Twelve bytes are the length field and 8 bytes of content. Adding the 4 bytes of the
        // field to the announced length no longer fits a signed 32-bit number, so a bounds check
        // in that type would overflow.
        auto mapping = platform::SharedMapping::Create(mapName, 12);
        ASSERT_NE(mapping, nullptr);
        std::copy(hugeLength.begin(), hugeLength.end(), mapping->WritableData());
        CTaskRequest r =
            MakeRequest(client.Handle(), "huge", TASK_ACTION_SOLVE, mapName, CONTENT_EXTRA);
        ASSERT_TRUE(client.Send(server.Handle(), NEW_TASK, r).Ok());
        auto reply = client.WaitReply(READ_NOTIFICATION);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->transferResult.category, CATEGORY_MAP_FILE);
    }
    // Refused tasks took their ids and left no record; the server still serves.
    EXPECT_TRUE(WaitFor([&] { return server.Server().Lists().GetMapIDs().empty(); }));
    EXPECT_EQ(server.Server().Lists().toSolve.GetCount(), 0);
    EXPECT_EQ(Submit("fine", TASK_ACTION_SOLVE).transferResult.ok, 1);
    // A refused task still takes a number: five cases, the huge length and the accepted "fine"
    // make 7, which is cases.size() + 2.
    EXPECT_EQ(server.Server().GetTaskCounter(), static_cast<int32_t>(cases.size()) + 2);
}

TEST_F(IntakeTest, MalformedPacketsAndForgedWindowsAreDropped) {
    // Cut-off request records and unknown kinds get no reply.
    CStorage s;
    MakeRequest(client.Handle(), "cut", TASK_ACTION_SOLVE, "x", 0).Write(&s);
    std::vector<uint8_t> bytes(static_cast<size_t>(s.GetSize()));
    s.CopyTo(bytes.data());
    // Half of a well-formed record: it begins correctly and ends early, so the reader has to
    // notice the end itself.
    bytes.resize(bytes.size() / 2);
    // Ok tells of the delivery, not of acceptance: these packets arrive and are then dropped,
    // which shows only in the missing replies.
    ASSERT_TRUE(client.SendBytes(server.Handle(), NEW_TASK, bytes).Ok());
    ASSERT_TRUE(client.SendBytes(server.Handle(), NEW_TASK, {}).Ok());
    ASSERT_TRUE(client.SendBytes(server.Handle(), 42, {1, 2, 3}).Ok());

    // A request naming a window that is not the sender's: nothing goes to that window and no
    // task is accepted. The handle names this process but no endpoint of it.
    const uint64_t forged = (uint64_t(0x7fff0000) << 32) | uint32_t(::getpid());
    const std::string mapName = UniqueMappingName("forged");
    auto mapping = MakeInputMapping(mapName, {DefaultInputBytes()});
    CTaskRequest r =
        MakeRequest(forged, "forged", TASK_ACTION_SOLVE, mapName, CONTENT_INPUT_PARAMS);
    ASSERT_TRUE(client.Send(server.Handle(), NEW_TASK, r).Ok());
    ASSERT_TRUE(client.Send(server.Handle(), STOP_TASK, r).Ok());
    // A reply that must not come can only be waited out: the queue is pumped for 200 ms, then
    // nothing of any kind may have arrived.
    client.Pump(200ms);
    EXPECT_TRUE(client.received.empty());
    // Unlike a task with a refused input, a dropped packet takes no task number.
    EXPECT_EQ(server.Server().GetTaskCounter(), 0);
    EXPECT_EQ(server.Server().Lists().toSolve.GetCount(), 0);

    // The server keeps serving, in the order of arrival.
    Submit("first", TASK_ACTION_SOLVE);
    // Submit returns after the read notification, so "first" has been taken in before "second" is
    // sent.
    Submit("second", TASK_ACTION_SOLVE);
    ASSERT_TRUE(WaitCount(server.Server().Lists().toSolve, 2));
    CTask t;
    ASSERT_TRUE(server.Server().Lists().toSolve.GetAt(0, &t));
    EXPECT_EQ(t.GetTaskName(), "first");
}

TEST_F(IntakeTest, StopTaskRemovesTheWindowsQueuedTask) {
    Submit("one", TASK_ACTION_SOLVE);
    Submit("two", TASK_ACTION_SOLVE);
    ASSERT_TRUE(WaitCount(server.Server().Lists().toSolve, 2));

    // By name, the second; then without a name, the window's first queued task.
    CTaskRequest stop = MakeRequest(client.Handle(), "two", 0, "", 0);
    ASSERT_TRUE(client.Send(server.Handle(), STOP_TASK, stop).Ok());
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->taskName, "two");
    EXPECT_EQ(reply->result.stopped, 1);
    // Stopped is not failed: `ok` is 1 together with `stopped`, and the empty content mask says
    // that there is no output to fetch.
    EXPECT_EQ(reply->result.ok, 1);
    EXPECT_EQ(reply->contentMask, 0);
    stop.taskName.clear();
    ASSERT_TRUE(client.Send(server.Handle(), STOP_TASK, stop).Ok());
    reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->taskName, "one");
    EXPECT_TRUE(WaitCount(server.Server().Lists().toSolve, 0));
    EXPECT_TRUE(WaitFor([&] { return server.Server().Lists().GetMapIDs().empty(); }));

    // No task of this window left: a stopped reply with an empty name.
    ASSERT_TRUE(client.Send(server.Handle(), STOP_TASK, stop).Ok());
    reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->taskName, "");
    EXPECT_EQ(reply->result.stopped, 1);
}

// This test does not use the fixture: the factory must be in the options before the server starts,
// and without one a check is answered at once as an unknown failure.
TEST(Intake, StopTaskForACheckingTaskIsOnlyLogged) {
    auto script = std::make_shared<SFakeScript>();
    // Both flags are shared with the thread that runs the check. Declared before the server, they
    // are still there while it shuts down.
    std::atomic<bool> release{false};
    std::atomic<bool> entered{false};
    script->onCheck = [&](int, CInParams*) {
        entered = true;
        // The loop gives up after 500 rounds of 5 ms, some 2.5 s, so an assertion that leaves the
        // test before `release` is set does not block the server's end for ever.
        for (int i = 0; i < 500 && !release; ++i)
            std::this_thread::sleep_for(5ms);
    };
    STaskServerOptions o = TestOptions();
    o.computationFactory = FakeFactory(script);
    CServerThread server(o);
    CTestClient client;
    const std::string mapName = UniqueMappingName("input");
    auto mapping = MakeInputMapping(mapName, {DefaultInputBytes()});
    ASSERT_TRUE(client
                    .Send(server.Handle(), NEW_TASK,
                          MakeRequest(client.Handle(), "checking", TASK_ACTION_CHECK, mapName,
                                      CONTENT_INPUT_PARAMS))
                    .Ok());
    ASSERT_TRUE(client.WaitReply(READ_NOTIFICATION));
    // The stop must meet a check that is already running, not one still waiting to start.
    ASSERT_TRUE(WaitFor([&] { return entered.load(); }));
    CTaskRequest stop = MakeRequest(client.Handle(), "", 0, "", 0);
    ASSERT_TRUE(client.Send(server.Handle(), STOP_TASK, stop).Ok());
    client.Pump(200ms);
    // The pump above has given a reply its time; a zero timeout only looks at what has come.
    EXPECT_FALSE(client.Wait(OUTPUTREADY_NOTIFICATION, 0ms));
    release = true;
    auto checked = client.WaitReply(CHECKED_NOTIFICATION);
    ASSERT_TRUE(checked);
    // The check ends with its normal result: the stop did not change it.
    EXPECT_EQ(checked->result.ok, 1);
}

TEST_F(IntakeTest, StopByNameIgnoresCaseAndKeepsTheOtherClientType) {
    Submit("Scan Run", TASK_ACTION_SOLVE, CLIENT_CONSOLE);
    Submit("scan run", TASK_ACTION_SOLVE, CLIENT_INTERACTIVE);
    Submit("SCAN RUN", TASK_ACTION_SOLVE, CLIENT_CONSOLE);
    Submit("other", TASK_ACTION_SOLVE, CLIENT_CONSOLE);
    ASSERT_TRUE(WaitCount(server.Server().Lists().toSolve, 4));

    // A console stop names no window.
    CTaskRequest stop = MakeRequest(0, "scan RUN", 0, "", 0, CLIENT_CONSOLE);
    // The stop comes from another client than the tasks, to show that the stopped replies go to
    // the window that submitted them and not to the sender.
    CTestClient quenchet;
    ASSERT_TRUE(quenchet.Send(server.Handle(), STOP_TASK_BY_NAME, stop).Ok());
    auto first = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    auto second = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(first && second);
    // The replies follow the queue: the first and third tasks match. The second has the name but
    // the other client type, and the fourth has another name.
    EXPECT_EQ(first->taskName, "Scan Run");
    EXPECT_EQ(second->taskName, "SCAN RUN");
    EXPECT_EQ(first->result.stopped, 1);
    ASSERT_TRUE(WaitCount(server.Server().Lists().toSolve, 2));
    // The two tasks left keep their order in the queue.
    auto left = server.Server().Lists().toSolve.GetAll();
    EXPECT_EQ(left[0].GetTaskName(), "scan run");
    EXPECT_EQ(left[1].GetTaskName(), "other");
    quenchet.Pump(100ms);
    EXPECT_TRUE(quenchet.received.empty());
}

TEST_F(IntakeTest, OutputReadForgetsTheTaskNotifiedLast) {
    // Two solved tasks of one window, as the completion leaves them.
    CTaskLists& lists = server.Server().Lists();
    for (int id : {100, 101}) {
        CTask t;
        t.id = id;
        t.clientWindow = client.Handle();
        t.clientType = CLIENT_INTERACTIVE;
        t.AllocParams();
        // A task is kept in two places, the window records and the solved list, and reading its
        // output must clear it from both.
        lists.AddMapID(id, client.Handle());
        lists.solved.AddTail(t);
    }
    CTaskRequest ack = MakeRequest(client.Handle(), "", 0, "", 0, CLIENT_CONSOLE);
    ASSERT_TRUE(client.Send(server.Handle(), OUTPUT_READ, ack).Ok()); // console: ignored
    ack.clientType = CLIENT_INTERACTIVE;
    ack.result.ok = 0;
    ASSERT_TRUE(client.Send(server.Handle(), OUTPUT_READ, ack).Ok()); // not read: ignored
    ack.result.ok = 1;
    ASSERT_TRUE(client.Send(server.Handle(), OUTPUT_READ, ack).Ok());
    ASSERT_TRUE(WaitCount(lists.solved, 1));
    CTask stays;
    ASSERT_TRUE(lists.solved.GetAt(0, &stays));
    // Task 101 was added last, so it is the one forgotten; removal from the front would have left
    // 101 instead of 100.
    EXPECT_EQ(stays.id, 100);
    ASSERT_EQ(lists.GetMapIDs().size(), 1u);
    EXPECT_EQ(lists.GetMapIDs()[0].taskId, 100);
}

TEST(TaskFileName, StaysOneComponentInsideTheFolder) {
    // Each slash becomes an underscore and the dots stay: without separators they no longer lead
    // out of the folder.
    EXPECT_EQ(MakeSafeFileComponent("../../etc/passwd"), ".._.._etc_passwd");
    // With no slash to replace, this name would still mean the parent folder, so an underscore is
    // put in front.
    EXPECT_EQ(MakeSafeFileComponent(".."), "_..");
    EXPECT_EQ(MakeSafeFileComponent(""), "_");
    EXPECT_EQ(MakeSafeFileComponent("a\nb"), "a_b");
    EXPECT_EQ(MakeSafeFileComponent("Grating (TE) 1"), "Grating (TE) 1");
    // Long UTF-8 names are cut at a character boundary within the component limit.
    std::string cyr;
    // Each character takes two bytes in UTF-8, so the name is 400 bytes long.
    for (int i = 0; i < 200; ++i)
        cyr += "\xd0\x96";
    // The 40 bytes are kept free for what the caller appends: 255 less 40 leaves 215.
    const std::string cut = MakeSafeFileComponent(cyr, 40);
    EXPECT_LE(cut.size(), 215u);
    // 215 is odd, so a cut at exactly that byte would split the 108th character; an even size
    // shows that whole characters remain.
    EXPECT_EQ(cut.size() % 2, 0u);
}

TEST(TaskFileName, NearFieldNamesAreNumberedPastExistingFiles) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("h16-nf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The folder is joined to the file name as it is, so it must end in a slash.
    const std::string folder = dir.string() + "/";
    const std::string first = ChooseNearFieldFileName(folder, "a/b");
    EXPECT_EQ(first, folder + "a_b Near Field Parameters.txt");
    // Choosing a name creates no file, so the test does. The temporary stream closes at the end of
    // the statement, and the file exists before the next choice.
    std::ofstream(first).put('x');
    std::ofstream(folder + "a_b (1) Near Field Parameters.txt").put('x');
    // The plain name and number 1 are taken, so the first free number is 2.
    EXPECT_EQ(ChooseNearFieldFileName(folder, "a/b"), folder + "a_b (2) Near Field Parameters.txt");
    // The checks above do not end the test when they fail, so the folder is removed in that case
    // too.
    std::filesystem::remove_all(dir);
}

} // namespace
