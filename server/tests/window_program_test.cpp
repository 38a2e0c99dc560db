// The Solver program started with a display: it shows its window and serves its clients from
// the toolkit's loop, and a second start hands over to it and ends.
#include "common/solver_identity.h"
#include "platform/shared_mapping.h"
#include "server/tests/solver_process.h"
#include "server/tests/test_client.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace std::chrono_literals;

namespace {

TEST(SolverWindowProgram, ServesFromItsWindowAndASecondStartHandsOver) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    CSolverTestHome home(true);
    CSolverProcess solver(home);
    const uint64_t window = WaitForSolverWindow(20s);
    ASSERT_NE(window, 0u) << solver.Output();
    CTestClient client;
    const std::string mapName = UniqueMappingName("window program");
    auto input = MakeInputMapping(mapName, {DefaultInputBytes(), EmptyPlanBytes()});
    ASSERT_TRUE(client
                    .Send(window, NEW_TASK,
                          MakeRequest(client.Handle(), "checked", TASK_ACTION_CHECK, mapName,
                                      CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN))
                    .Ok());
    ASSERT_TRUE(client.WaitReply(READ_NOTIFICATION, 10s));
    ASSERT_TRUE(client.WaitReply(CHECKED_NOTIFICATION, 20s));

    CSolverProcess second(home, {"-minimize"});
    EXPECT_EQ(second.WaitExit(20s), 0) << second.Output();
    EXPECT_TRUE(solver.Running());
    EXPECT_EQ(platform::FindEndpoint(solver_identity::kWindowTitle), window);
    EXPECT_EQ(solver.Output().find("without a window"), std::string::npos) << solver.Output();
    solver.Signal(SIGTERM);
    solver.WaitExit(10s);
}

// A session that ends takes nothing with it: the window closes on SIGTERM as its close dialog's
// preset answers would, without asking.
TEST(SolverWindowProgram, SigtermSavesSolvedTasksWithoutAsking) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    CSolverTestHome home(true);
    const std::string folder = UseAutosaveFolder(home);
    CSolverProcess solver(home);
    const uint64_t window = WaitForSolverWindow(20s);
    ASSERT_NE(window, 0u) << solver.Output();
    CTestClient client;
    const std::string mapName = UniqueMappingName("window program");
    auto input = MakeInputMapping(mapName, {QuickProblemBytes(), EmptyPlanBytes()});
    ASSERT_TRUE(client
                    .Send(window, NEW_TASK,
                          MakeRequest(client.Handle(), "grating", TASK_ACTION_SOLVE, mapName,
                                      CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN))
                    .Ok());
    ASSERT_TRUE(client.WaitReply(READ_NOTIFICATION, 10s));
    auto solved = client.WaitReply(OUTPUTREADY_NOTIFICATION, 30s);
    ASSERT_TRUE(solved);
    ASSERT_EQ(solved->result.ok, 1);
    solver.Signal(SIGTERM);
    ASSERT_EQ(solver.WaitExit(20s), 0) << solver.Output();
    EXPECT_EQ(solver.Output().find("without a window"), std::string::npos) << solver.Output();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"grating.lvx"}));
}

// As Lumavex starts it: shown minimised, with nothing to do. One SIGTERM ends it at once; an
// idle window used to sit on its closed frame until a pointer moved over it, keeping its
// endpoint and answering nobody, with a second SIGTERM ignored.
TEST(SolverWindowProgram, AnIdleMinimisedSolverEndsWithinTwoSecondsOfOneSigterm) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    CSolverTestHome home(true);
    CSolverProcess solver(home, {"/minimize"});
    ASSERT_NE(WaitForSolverWindow(20s), 0u) << solver.Output();
    // Settled: nothing left for the loop to do.
    std::this_thread::sleep_for(1s);
    const auto signalled = std::chrono::steady_clock::now();
    solver.Signal(SIGTERM);
    EXPECT_EQ(solver.WaitExit(2s), 0) << solver.Output();
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 2100ms);
    EXPECT_EQ(platform::FindEndpoint(solver_identity::kWindowTitle), 0u);
}

// A client whose task waits in a Solver fed nothing (started with "/stop") is told that its task
// went, and the Solver ends as quickly as an idle one.
TEST(SolverWindowProgram, SigtermTellsAWaitingClientAndEndsAtOnce) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    CSolverTestHome home(true);
    CSolverProcess solver(home, {"/minimize", "/stop"});
    const uint64_t window = WaitForSolverWindow(20s);
    ASSERT_NE(window, 0u) << solver.Output();
    CTestClient client;
    const std::string mapName = UniqueMappingName("waiting client");
    auto input = MakeInputMapping(mapName, {QuickProblemBytes(), EmptyPlanBytes()});
    ASSERT_TRUE(client
                    .Send(window, NEW_TASK,
                          MakeRequest(client.Handle(), "waiting", TASK_ACTION_SOLVE, mapName,
                                      CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN))
                    .Ok());
    ASSERT_TRUE(client.WaitReply(READ_NOTIFICATION, 10s));
    client.Pump(500ms);
    const auto signalled = std::chrono::steady_clock::now();
    solver.Signal(SIGTERM);
    EXPECT_TRUE(client.WaitReply(TASK_REMOVED_NOTIFICATION, 2s)) << solver.Output();
    EXPECT_EQ(solver.WaitExit(2s), 0) << solver.Output();
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 2100ms);
}

} // namespace
