// A client that stops answering (a stopped process, one held in a debugger) costs only itself:
// while every send to it waits, another client's task is accepted at once and its progress
// records keep coming; once the hung client answers again it gets all of its own packets, in
// order.
#include "server/tests/solve_fixture.h"

#include <algorithm>
#include <future>
#include <thread>

using namespace servertest;

namespace {

TEST(HungClient, CostsOnlyItself) {
    auto script = std::make_shared<SFakeScript>();
    script->progress.sections = 1;
    script->progress.section = 1;
    script->progress.stages = 1;
    script->progress.stage = 1;
    std::atomic<bool> release{false};
    script->onSolve = [&release](const std::atomic<bool>& stop) {
        while (!stop && !release)
            std::this_thread::sleep_for(1ms);
    };
    STaskServerOptions o;
    o.title.clear();
    o.slots = 2;
    // Far longer than the waits below: a send that waited for the hung client would show.
    o.sendTimeout = 30s;
    o.progressTickPeriod = 100ms;
    o.computationFactory = FakeFactory(script);
    CServerThread server(o);

    // The hung client: submits, then serves nothing until told to go on.
    std::promise<void> submitted;
    std::atomic<bool> resume{false};
    std::vector<uint64_t> hungKinds;
    std::thread hung([&] {
        CTestClient c;
        const std::string mapName = UniqueMappingName("hung");
        auto input = MakeInputMapping(mapName, {DefaultInputBytes(), EmptyPlanBytes()});
        const bool sent = c.Send(server.Handle(), NEW_TASK,
                                 MakeRequest(c.Handle(), "hung", TASK_ACTION_SOLVE, mapName,
                                             CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN))
                              .Ok();
        submitted.set_value();
        if (!sent)
            return;
        while (!resume)
            std::this_thread::sleep_for(5ms);
        auto done = [&c] {
            return std::any_of(c.received.begin(), c.received.end(), [](const SReceived& r) {
                return r.kind == OUTPUTREADY_NOTIFICATION;
            });
        };
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < until)
            c.Pump(20ms);
        for (const SReceived& r : c.received)
            hungKinds.push_back(r.kind);
    });
    submitted.get_future().wait();
    // Its task is accepted: its read notification now waits for it. (The counter is the
    // server thread's: it is read there.)
    ASSERT_TRUE(WaitFor(
        [&] { return server.Invoke([](CTaskServer& s) { return s.GetTaskCounter(); }) == 1; }));

    // Another client is answered at once and sees its progress while the hung one's wait.
    CTestClient live;
    const std::string mapName = UniqueMappingName("live");
    auto input = MakeInputMapping(mapName, {DefaultInputBytes(), EmptyPlanBytes()});
    ASSERT_TRUE(live.Send(server.Handle(), NEW_TASK,
                          MakeRequest(live.Handle(), "live", TASK_ACTION_SOLVE, mapName,
                                      CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN))
                    .Ok());
    EXPECT_TRUE(live.WaitReply(READ_NOTIFICATION, 10s));
    int records = 0;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (records < 3 && std::chrono::steady_clock::now() < end)
        records += live.Wait(STATUS_INFO, 100ms) ? 1 : 0;
    EXPECT_EQ(records, 3);

    // Both tasks end; the hung client, answering again, gets everything of its own in order.
    resume = true;
    release = true;
    EXPECT_TRUE(live.WaitReply(OUTPUTREADY_NOTIFICATION, 10s));
    hung.join();
    ASSERT_GE(hungKinds.size(), 2u);
    EXPECT_EQ(hungKinds.front(), READ_NOTIFICATION);
    EXPECT_EQ(std::count(hungKinds.begin(), hungKinds.end(), OUTPUTREADY_NOTIFICATION), 1);
    EXPECT_EQ(std::count(hungKinds.begin(), hungKinds.end(), STATUS_INFO),
              static_cast<std::ptrdiff_t>(hungKinds.size()) - 2);
}

} // namespace
