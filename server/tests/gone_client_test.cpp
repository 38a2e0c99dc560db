// A task whose console client has ended is computed for nobody: the server stops it at its
// next progress tick. A task of an interactive client runs on (its results are kept for the
// client, or saved when the Solver closes).
#include "platform/process.h"
#include "platform/shared_mapping.h"
#include "platform/tests/temp_folder.h"
#include "server/tests/solve_fixture.h"

#include <atomic>
#include <csignal>
#include <filesystem>

using namespace servertest;

namespace {

class GoneClientTest : public SolveFixture {
protected:
    std::atomic<bool> stopSeen{false};
    std::atomic<bool> release{false};

    void SetUp() override {
        script->onSolve = [this](const std::atomic<bool>& stop) {
            for (int i = 0; i < 4000 && !stop && !release; ++i)
                std::this_thread::sleep_for(5ms);
            stopSeen = stop.load();
        };
        Start(1, 50ms);
    }

    // Starts a client process of that kind with a running task, then kills it.
    void KillClientMidTask(bool console) {
        lvxtest::TempFolder dir;
        const std::string ready = dir.Path() + "/ready";
        std::vector<std::string> args = {std::to_string(server->Handle()), ready};
        if (console)
            args.push_back("console");
        int pid = -1;
        ASSERT_TRUE(platform::StartProgram(LVX_SERVER_CLIENT_CHILD, args, false, &pid));
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(ready); }, 10s));
        ASSERT_TRUE(WaitFor([&] { return script->solves.load() == 1; }));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int code = 0;
        ASSERT_TRUE(platform::WaitProgram(pid, &code));
        // What the killed client left behind goes with the sweep every program makes at start.
        platform::SharedMapping::RemoveStale();
    }
};

TEST_F(GoneClientTest, TheTaskOfAConsoleClientThatEndedIsStoppedAtTheNextTick) {
    KillClientMidTask(true);
    EXPECT_TRUE(WaitFor([&] { return stopSeen.load(); }, 3s))
        << "the task was computed on for a client that is gone";
    EXPECT_TRUE(WaitFor([&] { return server->Server().GetBusySlotCount() == 0; }));
    // The slot serves the next client.
    Submit("next");
    release = true;
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION, 5s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->taskName, "next");
    EXPECT_EQ(reply->result.ok, 1);
}

TEST_F(GoneClientTest, TheTaskOfAnInteractiveClientThatEndedRunsOn) {
    KillClientMidTask(false);
    std::this_thread::sleep_for(500ms); // ten ticks
    EXPECT_FALSE(stopSeen.load());
    EXPECT_EQ(server->Server().GetBusySlotCount(), 1);
    release = true;
    EXPECT_TRUE(WaitFor([&] { return server->Server().GetBusySlotCount() == 0; }));
    EXPECT_FALSE(stopSeen.load());
}

} // namespace
