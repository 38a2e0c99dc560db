// Tasks that use more than their own slot: a scanning plan computed by scan-step workers in
// the free slots, its stop, the results it reports; sections and plane waves over borrowed
// slots; the dispatcher while slots are lent.
#include "common/solv_exception.h"
#include "kernel/thread_budget.h"
#include "model/step_out_params.h"
#include "server/tests/solve_fixture.h"

#include <set>

using namespace servertest;

namespace {

class ScanRunTest : public SolveFixture {};

// The plan returned in an output mapping.
void ReadPlan(const std::vector<uint8_t>& block, CScanParams& plan) {
    CStorage s;
    s.Load(block.data(), static_cast<int>(block.size()));
    ASSERT_GT(Scan_Read(&plan, &s), 0);
}

double ResultMark(const std::vector<uint8_t>& block) {
    CStorage s;
    s.Load(block.data(), static_cast<int>(block.size()));
    COutParams out;
    out.Init();
    EXPECT_GT(out.Read(&s), 0);
    const double mark = out.ConditionNumber().GetValue();
    out.Release();
    return mark;
}

TEST_F(ScanRunTest, TwentyStepsRunOverFourSlotsIntoTheirOwnRecords) {
    std::mutex lock;
    std::set<std::thread::id> threads;
    std::atomic<int> busySeen{0};
    script->onSolveCall = [&](SFakeSolve& call) {
        {
            std::lock_guard<std::mutex> guard(lock);
            threads.insert(std::this_thread::get_id());
        }
        // Each worker holds its first step until all four hold one: on a busy machine a worker
        // that starts late would otherwise find the steps taken by the others.
        WaitFor(
            [&] {
                std::lock_guard<std::mutex> guard(lock);
                return threads.size() >= 4;
            },
            10s);
        const int nm = WavelengthNm(call.input);
        // The first step fails, the second is slow: the third finishes first.
        if (nm == 500)
            throw CSolvException(SOLV_ZERO_FLAG);
        std::this_thread::sleep_for(nm == 510 ? 300ms : 20ms);
        busySeen = std::max(busySeen.load(), server->Server().GetBusySlotCount());
        call.output->ConditionNumber().SetValue(nm);
    };
    Start(4);
    SSubmit s;
    s.name = "twenty";
    s.blocks = WavelengthTask(20);
    const std::string outName = Submit(s);
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION, 10s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.ok, 1);
    EXPECT_EQ(reply->result.stopped, 0);
    EXPECT_EQ(reply->steps, 20);
    EXPECT_EQ(script->solves.load(), 20);
    EXPECT_EQ(threads.size(), 4u);
    EXPECT_EQ(busySeen.load(), 4);
    {
        std::lock_guard<std::mutex> guard(script->argsLock);
        for (const SFakeSolveArgs& a : script->solveArgs)
            EXPECT_EQ(a, (SFakeSolveArgs{false, 1, false})); // each step on one thread
    }

    const auto blocks = OutputBlocks(outName);
    ASSERT_EQ(blocks.size(), 6u);
    // The task reports its first step, in step order, that produced results.
    EXPECT_EQ(ResultMark(blocks[3]), 510);
    CScanParams plan;
    ReadPlan(blocks[1], plan);
    ASSERT_EQ(plan.stepCounts[1], 20);
    EXPECT_EQ(plan.stepOuts[1][0].status.ok, 0);
    EXPECT_EQ(plan.stepOuts[1][0].status.category, CATEGORY_SOLVER);
    for (int k = 1; k < 20; ++k) {
        SCOPED_TRACE(k);
        const CStepOutParams& step = plan.stepOuts[1][k];
        EXPECT_EQ(step.status.ok, 1);
        EXPECT_EQ(step.status.step[0], k);
        ASSERT_NE(step.outParams, nullptr);
        EXPECT_EQ(step.outParams->ConditionNumber().GetValue(), 500 + 10 * k);
    }
    EXPECT_TRUE(WaitFor([&] { return server->Server().GetBusySlotCount() == 0; }));
}

TEST_F(ScanRunTest, AStopMidScanEndsTheRunAtOnce) {
    std::atomic<int> started{0};
    script->onSolveCall = [&](SFakeSolve& call) {
        ++started;
        while (!*call.stop)
            std::this_thread::sleep_for(1ms);
    };
    Start(4);
    SSubmit s;
    s.name = "stopped";
    s.blocks = WavelengthTask(20);
    Submit(s);
    ASSERT_TRUE(WaitFor([&] { return started.load() == 4; }));
    const auto asked = std::chrono::steady_clock::now();
    SendStop(client);
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
    EXPECT_EQ(reply->result.stopped, 1);
    EXPECT_EQ(reply->contentMask, 0);
    EXPECT_EQ(started.load(), 4); // no step was begun after the stop
    EXPECT_TRUE(WaitFor([&] { return server->Server().GetBusySlotCount() == 0; }));

    // The slots serve the next task.
    script->onSolveCall = nullptr;
    Submit("next");
    auto next = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->taskName, "next");
    EXPECT_EQ(next->result.ok, 1);
}

TEST_F(ScanRunTest, AStopDuringTheCheckOfEveryStepEndsItAtOnce) {
    // Every step's input is checked before the first is solved; on a long plan that pass
    // alone takes seconds (here at least 2000 × 2 ms).
    constexpr int kSteps = 2000;
    script->onCheck = [](int, CInParams*) { std::this_thread::sleep_for(2ms); };
    Start(1);
    CStack stack(3);
    CStorage in;
    stack.in.Write(&in);
    CScanParams plan;
    ASSERT_TRUE(
        ScanReal_InsertRange(&plan, 1, 500, 500 + kSteps - 1, 1, 100, 20, false, false, 1, 1));
    CStorage ps;
    Scan_Write(&plan, &ps, false);
    SSubmit s;
    s.name = "long plan";
    s.blocks = {Bytes(in), Bytes(ps)};
    Submit(s);
    ASSERT_TRUE(WaitFor([&] { return script->checks.load() >= 10; }));
    const auto asked = std::chrono::steady_clock::now();
    SendStop(client);
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION, 10s);
    ASSERT_TRUE(reply);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 2s);
    EXPECT_EQ(reply->result.stopped, 1);
    EXPECT_LT(script->checks.load(), kSteps / 2);
    EXPECT_EQ(script->solves.load(), 0);
}

TEST_F(ScanRunTest, AStopWhileWorkersEndOnTheirOwnStillEndsTheRun) {
    // Every step stops by itself, with no stop asked for: the run must end, not wait.
    script->onSolveCall = [&](SFakeSolve&) { throw CStopException(); };
    Start(3);
    SSubmit s;
    s.name = "self-stopping";
    s.blocks = WavelengthTask(6);
    Submit(s);
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.stopped, 1);
}

TEST_F(ScanRunTest, WithoutTheParallelFlagOrWithOneStepTheScanStaysInItsSlot) {
    std::atomic<int> busyMax{0};
    script->onSolveCall = [&](SFakeSolve&) {
        busyMax = std::max(busyMax.load(), server->Server().GetBusySlotCount());
    };
    Start(4);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        SSubmit s;
        s.name = "serial";
        s.parallel = run == 0 ? 0 : 1;
        s.blocks = WavelengthTask(run == 0 ? 5 : 1);
        Submit(s);
        auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result.ok, 1);
        EXPECT_EQ(busyMax.load(), 1);
    }
}

TEST_F(ScanRunTest, SectionsAndPlaneWavesBorrowTheFreeSlots) {
    struct Case {
        const char* name;
        int sections, planeWaves;
        uint8_t parallel;
        SFakeSolveArgs args;
        int busy; // slots held while the task solves
    };
    const Case cases[] = {
        {"sections over the free slots", 6, 1, 1, {true, 3, false}, 3},
        {"fewer sections than slots", 2, 1, 1, {true, 2, false}, 2},
        {"plane waves of one section", 1, 9, 1, {true, 3, true}, 3},
        // Without the parallel flag the plane waves hold the slots but run on one thread.
        {"plane waves without the flag", 1, 9, 0, {false, 1, false}, 3},
        {"one section, one wave", 1, 1, 1, {false, 1, false}, 1},
    };
    std::atomic<int> busy{0};
    script->onSolveCall = [&](SFakeSolve&) { busy = server->Server().GetBusySlotCount(); };
    Start(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script->sections = c.sections;
        script->planeWaves = c.planeWaves;
        {
            std::lock_guard<std::mutex> guard(script->argsLock);
            script->solveArgs.clear();
        }
        SSubmit s;
        s.parallel = c.parallel;
        Submit(s);
        auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result.ok, 1);
        std::lock_guard<std::mutex> guard(script->argsLock);
        ASSERT_EQ(script->solveArgs.size(), 1u);
        EXPECT_EQ(script->solveArgs[0], c.args);
        EXPECT_EQ(busy.load(), c.busy);
        EXPECT_TRUE(WaitFor([&] { return server->Server().GetBusySlotCount() == 0; }));
    }
}

// A computation that holds one slot is lent the free ones for its loops while nothing waits; a
// task that arrives is dispatched into a lent slot at once, and the first task's next loop gets
// only its share; while a task is queued nothing is lent. Never more than the processors.
TEST_F(ScanRunTest, FreeSlotsAreLentToTheLoopsOfARunningComputation) {
    const int processors = AvailableProcessors();
    std::atomic<int> stage{0};
    std::atomic<int> firstAlone{-1}, firstQueued{-1}, firstShared{-1}, second{-1};
    std::atomic<int> busyWhileSecond{-1};
    script->onSolveCall = [&](SFakeSolve& call) {
        if (call.call == 1) {
            firstAlone = call.loopThreads();
            stage = 1;
            while (stage.load() < 2) // a task waits in ToSolve
                std::this_thread::sleep_for(1ms);
            firstQueued = call.loopThreads();
            stage = 3;
            while (stage.load() < 4) // the second task runs beside this one
                std::this_thread::sleep_for(1ms);
            firstShared = call.loopThreads();
            stage = 5;
        } else {
            second = call.loopThreads();
            busyWhileSecond = server->Server().GetBusySlotCount();
            stage = 4;
            while (stage.load() < 5)
                std::this_thread::sleep_for(1ms);
        }
    };
    Start(4);
    Submit("first");
    ASSERT_TRUE(WaitFor([&] { return stage.load() == 1; }));
    EXPECT_EQ(server->Server().GetBusySlotCount(), 1); // lent slots stay free
    server->Server().SetDispatching(false);
    Submit("second");
    ASSERT_EQ(server->Server().Lists().toSolve.GetCount(), 1);
    stage = 2;
    ASSERT_TRUE(WaitFor([&] { return stage.load() == 3; }));
    server->Server().SetDispatching(true);
    ASSERT_TRUE(WaitFor([&] { return stage.load() == 5; }, 10s));
    for (int i = 0; i < 2; ++i) {
        auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result.ok, 1);
    }
    // Alone: its own slot and the three free ones, within the processors.
    EXPECT_EQ(firstAlone.load(), std::min(4, processors));
    EXPECT_EQ(firstQueued.load(), 1);
    // Two tasks and two free slots: one each, the other task's slot not counted.
    EXPECT_EQ(busyWhileSecond.load(), 2);
    EXPECT_EQ(firstShared.load(), std::max(1, std::min(2, processors - 1)));
    EXPECT_EQ(second.load(), std::max(1, std::min(2, processors - 1)));
}

TEST_F(ScanRunTest, AQueuedTaskWaitsForLentSlotsAndStartsWhenTheyAreBack) {
    std::atomic<bool> release{false};
    std::atomic<int> solving{0};
    script->sections = 4;
    script->onSolveCall = [&](SFakeSolve& call) {
        ++solving;
        if (call.call == 1)
            while (!release)
                std::this_thread::sleep_for(1ms);
    };
    Start(2);
    Submit("wide"); // takes both slots for its sections
    ASSERT_TRUE(WaitFor([&] { return solving.load() == 1; }));
    EXPECT_EQ(server->Server().GetBusySlotCount(), 2);
    SSubmit s;
    s.name = "waiting";
    s.blocks = WavelengthTask(0);
    Submit(s);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server->Server().Lists().toSolve.GetCount(), 1);
    release = true;
    // The lent slot is back as soon as the solve returns: either task may be answered first.
    std::set<std::string> names;
    for (int i = 0; i < 2; ++i) {
        auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
        ASSERT_TRUE(reply);
        names.insert(reply->taskName);
    }
    EXPECT_EQ(names, (std::set<std::string>{"wide", "waiting"}));
}

} // namespace
