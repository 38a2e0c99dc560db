// The Solver program started without a display, as a child process in a private home: the
// single-instance rule and the published build, the "stop" switch, serving a client, and the
// close on a termination signal.
#include "common/solver_identity.h"
#include "common/storage.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "platform/shared_mapping.h"
#include "server/tests/solver_process.h"
#include "server/tests/test_client.h"
#include "solver/tests/stage_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

using namespace std::chrono_literals;

namespace {

std::vector<uint8_t> Bytes(CStorage& s) {
    std::vector<uint8_t> out(static_cast<size_t>(s.GetSize()));
    if (!out.empty())
        s.CopyTo(out.data());
    return out;
}

// Air over glass with one shallow sinusoid: a problem the Solver solves in a few milliseconds.
std::vector<uint8_t> QuickProblemBytes() {
    stage_test::StackInput stack(2);
    stack.SetMedium(1, 1.5, 0.0);
    stack.in.GreenTerms() = 8;
    stack.in.GetLayerBorder(1)->SintraDepth().SetValueIn(60.0, LENGTH_UNIT_NM);
    // A new block's offset is its range minimum, which the input check refuses.
    stack.Layer(1).ProfileOffset().SetValueIn(0.0, LENGTH_UNIT_NM);
    CStorage s;
    stack.in.Write(&s);
    return Bytes(s);
}

// A client of the Solver program in this test process.
class SolverProgramTest : public ::testing::Test {
protected:
    CSolverTestHome home;
    std::vector<std::unique_ptr<platform::SharedMapping>> inputs;

    // Submits a task and waits for its READ_NOTIFICATION; the reply's task id.
    int32_t Submit(CTestClient& client, uint64_t solver, const std::string& name,
                   uint16_t action = TASK_ACTION_SOLVE,
                   std::vector<uint8_t> input = QuickProblemBytes()) {
        const std::string mapName = UniqueMappingName("program");
        inputs.push_back(MakeInputMapping(mapName, {input, EmptyPlanBytes()}));
        CTaskRequest r = MakeRequest(client.Handle(), name, action, mapName,
                                     CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN);
        EXPECT_TRUE(client.Send(solver, NEW_TASK, r).Ok());
        auto read = client.WaitReply(READ_NOTIFICATION, 10s);
        EXPECT_TRUE(read && read->transferResult.ok == 1);
        return read ? read->id : -1;
    }
};

TEST_F(SolverProgramTest, TheVersionMappingHoldsExactlyTheBuildText) {
    CSolverProcess solver(home);
    ASSERT_NE(WaitForSolverWindow(), 0u) << solver.Output();
    auto mapping = platform::SharedMapping::Open(solver_identity::kVersionMappingName,
                                                 platform::SharedMapping::Access::ReadOnly);
    ASSERT_NE(mapping, nullptr);
    ASSERT_EQ(mapping->Size(), 1024u);
    const char* build = "Lumavex Solver Build (June, 2019; 17:22)";
    ASSERT_EQ(std::strlen(build), 40u);
    EXPECT_EQ(std::memcmp(mapping->Data(), build, 40), 0);
    for (size_t i = 40; i < 1024; ++i)
        ASSERT_EQ(mapping->Data()[i], 0) << "byte " << i;
    mapping.reset();
    solver.Signal(SIGTERM);
    EXPECT_EQ(solver.WaitExit(10s), 0) << solver.Output();
    // The token goes with the program: the next start is a first instance again.
    EXPECT_EQ(platform::SharedMapping::Open(solver_identity::kVersionMappingName,
                                            platform::SharedMapping::Access::ReadOnly),
              nullptr);
}

TEST_F(SolverProgramTest, ASecondStartEndsAndLeavesTheFirstRunning) {
    CSolverProcess first(home);
    const uint64_t window = WaitForSolverWindow();
    ASSERT_NE(window, 0u) << first.Output();
    CSolverProcess second(home, {"/minimize"});
    EXPECT_EQ(second.WaitExit(10s), 0) << second.Output();
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(platform::FindEndpoint(solver_identity::kWindowTitle), window);
    auto mapping = platform::SharedMapping::Open(solver_identity::kVersionMappingName,
                                                 platform::SharedMapping::Access::ReadOnly);
    ASSERT_NE(mapping, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(mapping->Data()), solver_identity::kBuildText);
    // The first one still serves.
    CTestClient client;
    Submit(client, window, "after the second start", TASK_ACTION_CHECK);
    EXPECT_TRUE(client.WaitReply(CHECKED_NOTIFICATION, 20s));
}

TEST_F(SolverProgramTest, OfStartsAtTheSameMomentExactlyOneRemains) {
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<CSolverProcess>> starts;
        for (int i = 0; i < 3; ++i)
            starts.push_back(std::make_unique<CSolverProcess>(home));
        ASSERT_NE(WaitForSolverWindow(), 0u);
        // The others end by themselves; the survivor is the one that still runs.
        std::this_thread::sleep_for(1500ms);
        int running = 0;
        for (auto& s : starts)
            running += s->Running() ? 1 : 0;
        EXPECT_EQ(running, 1) << "round " << round;
        for (auto& s : starts)
            if (s->Running()) {
                s->Signal(SIGTERM);
                EXPECT_EQ(s->WaitExit(10s), 0);
            } else {
                EXPECT_EQ(s->WaitExit(0ms), 0) << s->Output();
            }
    }
}

TEST_F(SolverProgramTest, ServesAClientWithoutADisplay) {
    CSolverProcess solver(home);
    const uint64_t window = WaitForSolverWindow();
    ASSERT_NE(window, 0u) << solver.Output();
    CTestClient client;
    Submit(client, window, "checked", TASK_ACTION_CHECK);
    auto checked = client.WaitReply(CHECKED_NOTIFICATION, 20s);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->result.ok, 1) << checked->result.category << " " << checked->result.value;
    EXPECT_GT(checked->result.physicalMemory, 0);

    Submit(client, window, "solved");
    auto solved = client.WaitReply(OUTPUTREADY_NOTIFICATION, 30s);
    ASSERT_TRUE(solved);
    EXPECT_EQ(solved->result.ok, 1) << solved->result.category << " " << solved->result.value;
    EXPECT_EQ(solved->taskName, "solved");
    EXPECT_NE(platform::SharedMapping::Open(solved->outputName,
                                            platform::SharedMapping::Access::ReadOnly),
              nullptr);
    solver.Signal(SIGTERM);
    EXPECT_EQ(solver.WaitExit(10s), 0) << solver.Output();
}

TEST_F(SolverProgramTest, StopStartsWithDispatchingOff) {
    CSolverProcess solver(home, {"-Stop"});
    const uint64_t window = WaitForSolverWindow();
    ASSERT_NE(window, 0u) << solver.Output();
    CTestClient client;
    Submit(client, window, "waits");
    // Accepted and queued, but never started.
    EXPECT_FALSE(client.WaitReply(OUTPUTREADY_NOTIFICATION, 2500ms));
    EXPECT_FALSE(client.Wait(STATUS_INFO, 10ms));
    solver.Signal(SIGTERM);
    EXPECT_EQ(solver.WaitExit(10s), 0) << solver.Output();
}

} // namespace
