// The Solver without a window, driven in-process: the close a termination signal starts
// (the preset choices: try to stop and wait, then remove), the forced close of a second
// signal, and the settings a close stores.
#include "common/registry.h"
#include "server/app/headless_solver.h"
#include "server/tests/fake_computation.h"
#include "server/tests/solver_process.h"
#include "server/tests/test_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace {

class HeadlessCloseTest : public ::testing::Test {
protected:
    HeadlessCloseTest() {
        STaskServerOptions o;
        o.title.clear();
        o.slots = 2;
        o.sendTimeout = 2000ms;
        o.computationFactory = FakeFactory(script);
        server = std::make_unique<CTaskServer>(o);
        settings.sendStatus = true;
        headless = std::make_unique<CHeadlessSolver>(*server, settings);
    }
    ~HeadlessCloseTest() override {
        release = true;
        headless.reset();
        server.reset();
    }

    void Submit(const std::string& name) {
        const std::string mapName = UniqueMappingName("headless");
        inputs.push_back(MakeInputMapping(mapName, {DefaultInputBytes(), EmptyPlanBytes()}));
        CTaskRequest r = MakeRequest(client.Handle(), name, TASK_ACTION_SOLVE, mapName,
                                     CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN);
        ASSERT_TRUE(client.Send(server->Handle(), NEW_TASK, r).Ok());
        ASSERT_TRUE(client.WaitReply(READ_NOTIFICATION));
    }
    // Pumps the test thread's queue (the server's and the client's) until `done`.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            client.Pump(10ms);
        }
        return true;
    }

    CSolverTestHome home;
    std::shared_ptr<SFakeScript> script = std::make_shared<SFakeScript>();
    std::atomic<bool> release{false};
    SSolverSettings settings;
    CTestClient client;
    std::unique_ptr<CTaskServer> server;
    std::unique_ptr<CHeadlessSolver> headless;
    std::vector<std::unique_ptr<platform::SharedMapping>> inputs;
};

TEST_F(HeadlessCloseTest, WithoutTasksTheCloseEndsAtOnceAndStoresTheSettings) {
    server->SetStatusSending(false);
    settings.left = -20;
    settings.top = 30;
    headless->OnTerminationSignal();
    EXPECT_TRUE(headless->IsDone());
    CRegistry key;
    int value = -1;
    ASSERT_TRUE(key.ExchangeDword(false, "Solver.SendStatus", &value));
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(key.ExchangeDword(false, "Solver.left", &value));
    EXPECT_EQ(value, -20);
}

TEST_F(HeadlessCloseTest, TryToStopWaitsForTheRunningTaskThenRemovesIt) {
    script->onSolve = [](const std::atomic<bool>& stop) {
        while (!stop)
            std::this_thread::sleep_for(2ms);
    };
    Submit("running");
    ASSERT_TRUE(PumpUntil([&] { return server->GetBusySlotCount() == 1; }));
    headless->OnTerminationSignal();
    EXPECT_FALSE(headless->IsDone()); // it waits for the task
    ASSERT_TRUE(PumpUntil([&] { return server->GetBusySlotCount() == 0; }));
    EXPECT_FALSE(client.WaitReply(TASK_REMOVED_NOTIFICATION, 50ms));
    headless->OnTick(); // the tick sees the slots free and runs the close again
    EXPECT_TRUE(headless->IsDone());
    auto removed = client.WaitReply(TASK_REMOVED_NOTIFICATION);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->taskName, "running");
    EXPECT_FALSE(client.WaitReply(OUTPUTREADY_NOTIFICATION, 50ms));
}

TEST_F(HeadlessCloseTest, ASecondSignalDropsATaskThatDoesNotStop) {
    // A computation that does not notice the stop for now.
    script->onSolve = [this](const std::atomic<bool>&) {
        while (!release)
            std::this_thread::sleep_for(2ms);
    };
    Submit("stubborn");
    ASSERT_TRUE(PumpUntil([&] { return server->GetBusySlotCount() == 1; }));
    headless->OnTerminationSignal();
    headless->OnTick();
    EXPECT_FALSE(headless->IsDone());
    headless->OnTerminationSignal();
    EXPECT_TRUE(headless->IsDone());
    // The client is answered at once: stopped.
    auto answer = client.WaitReply(OUTPUTREADY_NOTIFICATION);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result.stopped, 1);
    EXPECT_EQ(answer->taskName, "stubborn");
    // The task still runs; when it ends, nobody is told again.
    release = true;
    ASSERT_TRUE(PumpUntil([&] { return server->GetBusySlotCount() == 0; }));
    client.Pump(50ms);
    EXPECT_FALSE(client.WaitReply(TASK_REMOVED_NOTIFICATION, 10ms));
    EXPECT_FALSE(client.WaitReply(OUTPUTREADY_NOTIFICATION, 10ms));
}

} // namespace
