// Solve tasks through the server: dispatch into a thread slot, completion with the output
// mapping and OUTPUTREADY_NOTIFICATION, stops of running tasks, the client's acknowledgement.
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/units.h"
#include "server/tests/fake_computation.h"
#include "server/tests/server_fixtures.h"
#include "server/tests/test_client.h"

#include "common/storage.h"
#include "model/check_exception.h"
#include "model/out_params.h"
#include "server/solve_in_params.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Assembles the value byte by byte, lowest byte first, so it works at any alignment. Block lengths
// in an output mapping need that: after a 3-byte block the next length starts at an odd distance.
// The caller must make sure that four bytes are readable.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Polls on the test's thread. The condition is tested before the clock, so it is evaluated at
// least once even with a zero timeout; false means the time ran out while it still did not hold.
template <class F> bool WaitFor(F done, std::chrono::milliseconds timeout = 5s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Each test sets the hooks of the script, then calls Start, submits and reads the replies in
// order. Members are destroyed in reverse order, so the input mappings and the client go before
// the server, and the fixture's own reference to the script goes last.
class SolveTest : public ::testing::Test {
protected:
    std::shared_ptr<SFakeScript> script = std::make_shared<SFakeScript>();
    std::unique_ptr<CServerThread> server;
    CTestClient client;
    // Input mappings belong to the client side and are kept here until the test ends, so their
    // names stay alive while the server opens them.
    std::vector<std::unique_ptr<platform::SharedMapping>> inputs;

    // Hooks and progress values go into the script before this call, because the server thread may
    // read them from then on. With the default single slot, tasks run one after another.
    void Start(int slots = 1, std::chrono::milliseconds statusPeriod = 1000ms) {
        STaskServerOptions o;
        o.progressTickPeriod = statusPeriod;
        o.title.clear();
        o.slots = slots;
        o.sendTimeout = 2000ms;
        o.computationFactory = FakeFactory(script);
        server = std::make_unique<CServerThread>(o);
    }

    // Returns once the server has confirmed reading the input, so the next reply to expect is the
    // output notification. The result is the name under which the output will appear: the input
    // mapping's name plus ".out". The checks are EXPECT because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    std::string Submit(const std::string& name, uint8_t returnInputs,
                       const std::vector<uint8_t>& blob = {}) {
        const std::string mapName = UniqueMappingName("solve");
        std::vector<std::vector<uint8_t>> blocks = {DefaultInputBytes(), EmptyPlanBytes()};
        uint16_t mask = CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN;
        // The mask must describe exactly the blocks in the mapping: without a blob there is
        // neither a third block nor its CONTENT_EXTRA bit.
        if (!blob.empty()) {
            blocks.push_back(blob);
            mask |= CONTENT_EXTRA;
        }
        inputs.push_back(MakeInputMapping(mapName, blocks));
        CTaskRequest r = MakeRequest(client.Handle(), name, TASK_ACTION_SOLVE, mapName, mask);
        r.returnInputs = returnInputs;
        EXPECT_TRUE(client.Send(server->Handle(), NEW_TASK, r).Ok());
        auto read = client.WaitReply(READ_NOTIFICATION);
        // An empty reply (the wait timed out) fails the check here instead of being dereferenced.
        EXPECT_TRUE(read && read->transferResult.ok == 1);
        return mapName + ".out";
    }
};

TEST_F(SolveTest, TheOutputMappingHoldsInputsPlanBlobAndResults) {
    Start();
    const std::vector<uint8_t> blob = {9, 8, 7};
    const std::string outName = Submit("solved", 1, blob);
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.ok, 1);
    EXPECT_EQ(reply->result.stopped, 0);
    EXPECT_EQ(reply->transferResult.ok, 1);
    EXPECT_EQ(reply->inputsIncluded, 1);
    EXPECT_EQ(reply->contentMask,
              CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN | CONTENT_EXTRA | CONTENT_RESULTS);
    EXPECT_EQ(reply->transferFlags, TRANSFER_MAPPING);
    EXPECT_EQ(reply->outputName, outName);
    // A task with an empty plan reports -1 steps, not 0 or 1; a scan reports its real number.
    EXPECT_EQ(reply->steps, -1);

    auto out = platform::SharedMapping::Open(outName, platform::SharedMapping::Access::ReadOnly);
    ASSERT_NE(out, nullptr);
    const uint8_t* p = out->Data();
    size_t offset = 0;
    std::vector<std::vector<uint8_t>> blocks;
    // Each block is a 4-byte length followed by that many bytes; the 3-byte blob, for example,
    // moves the offset by 4 + 3 = 7. Both bounds are asserted before the bytes are touched, so a
    // wrong length stops the test rather than reading past the mapping.
    for (int i = 0; i < 6; ++i) {
        ASSERT_LE(offset + 4, out->Size());
        const uint32_t n = U32(p + offset);
        offset += 4;
        ASSERT_LE(offset + n, out->Size());
        blocks.emplace_back(p + offset, p + offset + n);
        offset += n;
    }
    EXPECT_EQ(offset, out->Size()); // with inputs the size is exactly the data written
    // The input block reads back, and its parameter part is the client's.
    {
        // Only the leading kParameterBytes have to equal what was sent; what follows them in the
        // returned block may differ.
        const std::vector<uint8_t> sent = DefaultInputBytes();
        ASSERT_GE(blocks[0].size(), size_t(CInParams::kParameterBytes));
        EXPECT_TRUE(
            std::equal(sent.begin(), sent.begin() + CInParams::kParameterBytes, blocks[0].begin()));
        CStorage in;
        in.Load(blocks[0].data(), static_cast<int>(blocks[0].size()));
        CSolveInParams params;
        params.Init();
        EXPECT_GT(params.Read(&in), 0);
    }
    // The order in the mapping is input, plan, blob, results; the last two blocks are only walked
    // over for the size check.
    EXPECT_EQ(blocks[2], blob);
    CStorage s;
    s.Load(blocks[3].data(), static_cast<int>(blocks[3].size()));
    COutParams results;
    results.Init();
    EXPECT_GT(results.Read(&s), 0);

    // The interactive client's acknowledgement forgets the task and closes the mapping.
    EXPECT_EQ(server->Server().Lists().solved.GetCount(), 1);
    CTaskRequest ack = MakeRequest(client.Handle(), "", 0, "", 0);
    ASSERT_TRUE(client.Send(server->Handle(), OUTPUT_READ, ack).Ok());
    // The server works on its own thread, so its lists are polled instead of being checked right
    // after the send.
    EXPECT_TRUE(WaitFor([&] { return server->Server().Lists().solved.IsEmpty(); }));
    EXPECT_TRUE(WaitFor([&] { return server->Server().Lists().GetMapIDs().empty(); }));
}

TEST_F(SolveTest, WithoutReturnedInputsOnlyTheResultBlocksFollow) {
    Start();
    const std::string outName = Submit("bare", 0);
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->inputsIncluded, 0);
    EXPECT_EQ(reply->contentMask, CONTENT_RESULTS);
    auto out = platform::SharedMapping::Open(outName, platform::SharedMapping::Access::ReadOnly);
    ASSERT_NE(out, nullptr);
    const uint8_t* p = out->Data();
    // The input, plan and blob blocks are left out altogether, not written as empty ones, so the
    // first length in the mapping is already that of the results.
    const uint32_t l4 = U32(p);
    const uint32_t l5 = U32(p + 4 + l4);
    const uint32_t l6 = U32(p + 8 + l4 + l5);
    // Three lengths take 3 × 4 = 12 bytes, then come the contents, and the mapping is 4 bytes
    // larger than that. With returned inputs there is no such excess.
    EXPECT_EQ(out->Size(), 12u + l4 + l5 + l6 + 4u);
}

TEST_F(SolveTest, AFailedSolveSendsEmptyBlocksAndItsCategory) {
    // The exception leaves the check, which comes before the solve, so the task fails without any
    // results.
    script->onCheck = [](int, CInParams*) { throw CCheckException(3); };
    Start();
    const std::string outName = Submit("failing", 1);
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.ok, 0);
    EXPECT_EQ(reply->result.category, CATEGORY_CHECK);
    EXPECT_EQ(reply->contentMask, 0);
    // Solving and handing over have separate outcomes: the solve failed, yet the mapping was made
    // and delivered.
    EXPECT_EQ(reply->transferResult.ok, 1);
    auto out = platform::SharedMapping::Open(outName, platform::SharedMapping::Access::ReadOnly);
    ASSERT_NE(out, nullptr);
    // The same layout with nothing in it: 12 bytes of lengths plus the 4 extra bytes. Inputs were
    // asked for, but a failed task does not return them.
    EXPECT_EQ(out->Size(), 16u);
    EXPECT_EQ(U32(out->Data()) + U32(out->Data() + 4) + U32(out->Data() + 8), 0u);
}

TEST_F(SolveTest, StopTaskStopsTheRunningTaskWithoutAMapping) {
    std::atomic<bool> running{false};
    script->onSolve = [&](const std::atomic<bool>& stop) {
        running = true;
        // The hold is bounded at 1000 × 5 ms, about 5 s, so a stop that never arrives ends in a
        // failed check and not in a hanging thread.
        for (int i = 0; i < 1000 && !stop; ++i)
            std::this_thread::sleep_for(5ms);
    };
    Start();
    Submit("long", 1);
    // Without this wait the stop could reach the task while it is still queued, which is a
    // different path.
    ASSERT_TRUE(WaitFor([&] { return running.load(); }));
    EXPECT_EQ(server->Server().GetBusySlotCount(), 1);
    CTaskRequest stop = MakeRequest(client.Handle(), "", 0, "", 0);
    ASSERT_TRUE(client.Send(server->Handle(), STOP_TASK, stop).Ok());
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.stopped, 1);
    EXPECT_EQ(reply->taskName, "long");
    EXPECT_EQ(reply->transferFlags, 0);
    EXPECT_EQ(reply->contentMask, 0);
    EXPECT_TRUE(WaitFor([&] { return server->Server().Lists().GetMapIDs().empty(); }));
    EXPECT_TRUE(WaitFor([&] { return server->Server().GetBusySlotCount() == 0; }));
}

TEST_F(SolveTest, AnOutputNameInUseFailsTheNewTaskAndKeepsTheOldMapping) {
    Start();
    const std::string mapName = UniqueMappingName("reused");
    // The mapping of an older task under the same name, still held.
    auto old = platform::SharedMapping::Create(mapName + ".out", 8);
    ASSERT_NE(old, nullptr);
    // A marker in the old mapping: if the new task wrote into it, the check of this byte at the
    // end would show it.
    old->WritableData()[0] = 0x5a;
    inputs.push_back(MakeInputMapping(mapName, {DefaultInputBytes()}));
    CTaskRequest r =
        MakeRequest(client.Handle(), "again", TASK_ACTION_SOLVE, mapName, CONTENT_INPUT_PARAMS);
    ASSERT_TRUE(client.Send(server->Handle(), NEW_TASK, r).Ok());
    ASSERT_TRUE(client.WaitReply(READ_NOTIFICATION));
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    // The computation itself succeeds; only the creation of the output mapping is refused.
    EXPECT_EQ(reply->result.ok, 1);
    EXPECT_EQ(reply->transferResult.ok, 0);
    EXPECT_EQ(reply->transferResult.category, CATEGORY_MAP_FILE);
    EXPECT_EQ(old->Data()[0], 0x5a);
    EXPECT_EQ(old->Size(), 8u);
    // No acknowledgement is sent here: with no output handed over, the server has to drop the
    // task's mapping entry by itself.
    EXPECT_TRUE(WaitFor([&] { return server->Server().Lists().GetMapIDs().empty(); }));
}

TEST_F(SolveTest, QueuedTasksRunInFreeSlotsAndAQueuedOneStops) {
    std::atomic<int> running{0};
    std::atomic<bool> release{false};
    script->onSolve = [&](const std::atomic<bool>& stop) {
        // Counts the solves begun and is never lowered, so a value of 2 means that both slots have
        // been filled.
        ++running;
        for (int i = 0; i < 1000 && !stop && !release; ++i)
            std::this_thread::sleep_for(5ms);
    };
    Start(2);
    Submit("a", 0);
    Submit("b", 0);
    Submit("c", 0);
    ASSERT_TRUE(WaitFor([&] { return running.load() == 2; }));
    EXPECT_TRUE(WaitFor([&] { return server->Server().Lists().toSolve.GetCount() == 1; }));
    // "c" waits: stopping it by name answers it as stopped at once.
    CTaskRequest stop = MakeRequest(client.Handle(), "c", 0, "", 0);
    ASSERT_TRUE(client.Send(server->Handle(), STOP_TASK, stop).Ok());
    // "a" and "b" are still held by the hook, so the first output notification can only be that of
    // "c".
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->taskName, "c");
    EXPECT_EQ(reply->result.stopped, 1);
    release = true;
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i) {
        auto done = client.WaitReply(OUTPUTREADY_NOTIFICATION);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->result.stopped, 0);
        names.push_back(done->taskName);
    }
    // The two slots finish in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SolveTest, RunningTasksReportTheirProgressPeriodically) {
    script->progress.sections = 4;
    script->progress.section = 2;
    script->progress.planeWaves = 3;
    script->progress.planeWave = 1;
    script->progress.stages = 5;
    script->progress.stage = 2;
    script->progress.stepsInStage = 7;
    script->progress.step = 3;
    std::atomic<bool> running{false};
    script->onSolve = [&](const std::atomic<bool>& stop) {
        running = true;
        for (int i = 0; i < 1000 && !stop; ++i)
            std::this_thread::sleep_for(5ms);
    };
    // A short period lets two reports arrive well within the roughly 5 s for which the hook holds
    // the task.
    Start(1, 50ms);
    Submit("watched", 0);
    ASSERT_TRUE(WaitFor([&] { return running.load(); }));
    // Two packets are needed to show that the report repeats and is not sent just once.
    for (int i = 0; i < 2; ++i) {
        auto packet = client.Wait(STATUS_INFO);
        ASSERT_TRUE(packet);
        EXPECT_EQ(packet->sender, server->Handle());
        CStorage s;
        s.Load(packet->data.data(), static_cast<int>(packet->data.size()));
        CStatusReport r;
        ASSERT_TRUE(r.Read(&s));
        EXPECT_EQ(r.window, server->Handle());
        EXPECT_EQ(r.steps, -1);
        EXPECT_EQ(r.sections, 4);
        EXPECT_EQ(r.section, 2);
        EXPECT_EQ(r.planeWaves, 3);
        EXPECT_EQ(r.stages, 5);
        EXPECT_EQ(r.stage, 2);
        EXPECT_EQ(r.percent, 42); // 3 × 100 / 7 in integers
        EXPECT_EQ(r.stopping, 0);
        EXPECT_GE(r.elapsedSeconds, 0);
    }
    CTaskRequest stop = MakeRequest(client.Handle(), "", 0, "", 0);
    ASSERT_TRUE(client.Send(server->Handle(), STOP_TASK, stop).Ok());
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.stopped, 1);
}

TEST_F(SolveTest, AClientGoneMidTaskLeavesTheServerServingOthers) {
    std::atomic<int> solving{0};
    std::atomic<bool> release{false};
    // The stop flag is ignored on purpose, so the task outlives its client's window and ends only
    // by `release` or the time limit.
    script->onSolve = [&](const std::atomic<bool>&) {
        ++solving;
        for (int i = 0; i < 1000 && !release; ++i)
            std::this_thread::sleep_for(5ms);
    };
    Start(1);
    std::string goneOut;
    {
        // A client whose window disappears while its task runs.
        CTestClient gone;
        const std::string mapName = UniqueMappingName("gone");
        inputs.push_back(MakeInputMapping(mapName, {DefaultInputBytes()}));
        CTaskRequest r =
            MakeRequest(gone.Handle(), "gone", TASK_ACTION_SOLVE, mapName, CONTENT_INPUT_PARAMS);
        ASSERT_TRUE(gone.Send(server->Handle(), NEW_TASK, r).Ok());
        ASSERT_TRUE(gone.WaitReply(READ_NOTIFICATION));
        // The task must already be solving when the block ends and its client disappears.
        ASSERT_TRUE(WaitFor([&] { return solving.load() == 1; }));
    }
    // The only slot is still taken by "gone", so this task is read and queued behind it.
    Submit("stays", 0);
    release = true;
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->taskName, "stays");
    EXPECT_EQ(reply->result.ok, 1);
    // Both tasks reached the solve, the one of the vanished client included.
    EXPECT_EQ(solving.load(), 2);
}

TEST_F(SolveTest, AConsoleClientsOutputWaitsForItsAcknowledgement) {
    Start();
    const std::string mapName = UniqueMappingName("console");
    inputs.push_back(MakeInputMapping(mapName, {DefaultInputBytes()}));
    CTaskRequest r = MakeRequest(client.Handle(), "console", TASK_ACTION_SOLVE, mapName,
                                 CONTENT_INPUT_PARAMS, CLIENT_CONSOLE);
    ASSERT_TRUE(client.Send(server->Handle(), NEW_TASK, r).Ok());
    ASSERT_TRUE(client.WaitReply(READ_NOTIFICATION));
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.ok, 1);
    // Read after the notification has returned: the server still holds the mapping.
    std::this_thread::sleep_for(50ms);
    auto late =
        platform::SharedMapping::Open(reply->outputName, platform::SharedMapping::Access::ReadOnly);
    ASSERT_NE(late, nullptr);
    EXPECT_GE(late->Size(), 16u);
    // The test's own view is closed first, so that from here on only the server keeps the mapping.
    late.reset();
    // Unlike an interactive client's task, this one is not listed as solved and leaves no mapping
    // ID, although its output can still be opened.
    EXPECT_TRUE(server->Server().Lists().solved.IsEmpty());
    EXPECT_TRUE(WaitFor([&] { return server->Server().Lists().GetMapIDs().empty(); }));

    // The acknowledgement lets it go.
    CTaskRequest ack = MakeRequest(client.Handle(), "", 0, "", 0, CLIENT_CONSOLE);
    ASSERT_TRUE(client.Send(server->Handle(), OUTPUT_READ, ack).Ok());
    // Once the server has let go, the name can no longer be opened; that is the only visible sign
    // of the release.
    EXPECT_TRUE(WaitFor([&] {
        std::error_code e;
        return platform::SharedMapping::Open(
                   reply->outputName, platform::SharedMapping::Access::ReadOnly, &e) == nullptr;
    }));
}

// A grating of period 1000 nm in air at 600 nm (N = 100, L = 20) scanned over the
// wavelengths 500, 550 and 600 nm.
std::vector<std::vector<uint8_t>> ThreeStepTask() {
    servertest::CStack stack(3);
    stack.in.Wavelength().SetValueIn(600, LENGTH_UNIT_NM);
    stack.in.Period().SetValueIn(1000, LENGTH_UNIT_NM);
    stack.in.CollocationPoints() = 100;
    stack.in.GreenTerms() = 20;
    CStorage in;
    stack.in.Write(&in);
    CScanParams plan;
    // From 500 to 600 nm in steps of 50 nm gives (600 − 500) / 50 + 1 = 3 steps, both ends
    // included.
    EXPECT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 50, 100, 20, false, false, 1, 1));
    CStorage ps;
    Scan_Write(&plan, &ps, false);
    std::vector<uint8_t> a(static_cast<size_t>(in.GetSize())), b(static_cast<size_t>(ps.GetSize()));
    in.CopyTo(a.data());
    ps.CopyTo(b.data());
    return {a, b};
}

TEST_F(SolveTest, AScanRunsEveryStepAndAStopEndsIt) {
    std::atomic<bool> holdSecond{false};
    script->onSolve = [&](const std::atomic<bool>& stop) {
        // The first run passes straight through. In the second run the hook holds only once the
        // solve count has reached 2, so the stop lands in the middle of the scan.
        if (!holdSecond || script->solves.load() < 2)
            return;
        for (int i = 0; i < 1000 && !stop; ++i)
            std::this_thread::sleep_for(5ms);
    };
    Start();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Both runs share one script, so the count starts again at 0. The checks are not reset and
        // are therefore compared only in the first run.
        script->solves = 0;
        holdSecond = run == 1;
        const std::string mapName = UniqueMappingName("scan");
        inputs.push_back(MakeInputMapping(mapName, ThreeStepTask()));
        CTaskRequest r = MakeRequest(client.Handle(), "scan", TASK_ACTION_SOLVE, mapName,
                                     CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN);
        r.returnInputs = 1;
        ASSERT_TRUE(client.Send(server->Handle(), NEW_TASK, r).Ok());
        ASSERT_TRUE(client.WaitReply(READ_NOTIFICATION));
        if (run == 1) {
            ASSERT_TRUE(WaitFor([&] { return script->solves.load() == 2; }));
            CTaskRequest stop = MakeRequest(client.Handle(), "", 0, "", 0);
            ASSERT_TRUE(client.Send(server->Handle(), STOP_TASK, stop).Ok());
        }
        auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
        ASSERT_TRUE(reply);
        if (run == 0) {
            EXPECT_EQ(reply->result.ok, 1);
            EXPECT_EQ(reply->result.stopped, 0);
            EXPECT_EQ(reply->steps, 3);
            EXPECT_EQ(script->solves.load(), 3);
            EXPECT_EQ(script->checks.load(), 6); // the check pass, then each solved step
            EXPECT_NE(reply->contentMask & CONTENT_SCAN_PLAN, 0);
            // Acknowledged so that the first run's output is not left waiting when the second run
            // starts.
            ASSERT_TRUE(
                client
                    .Send(server->Handle(), OUTPUT_READ, MakeRequest(client.Handle(), "", 0, "", 0))
                    .Ok());
        } else {
            EXPECT_EQ(reply->result.stopped, 1);
            EXPECT_EQ(script->solves.load(), 2); // the third step never started
        }
    }
}

} // namespace
