// The quenchet program: the one request it sends, its texts and exit codes.
#include "common/task_records.h"
#include "vestrel/tests/fake_solver.h"

#include <gtest/gtest.h>

namespace {

// Matches the program's output byte for byte; the rule is 32 signs, the 30 of the banner text plus
// two.
const char* const kBanner = "================================\n"
                            " Lumavex Quenchet Version 6.7.1\n"
                            "================================\n\n";

// Runs the real program as a child process, so the tests see what a user sees: its output and exit
// code.
class Quenchet : public ::testing::Test {
protected:
    SProgramRun Run(std::vector<std::string> args) { return RunProgram(QUENCHET_PROGRAM, args); }
    // As a fixture member it is built anew before each test body and outlives the solvers declared
    // inside it.
    CClientTestHome home;
};

TEST_F(Quenchet, SendsOneStopByNameRequest) {
    // The handler does nothing, because the request expects no answer; the fake solver only
    // records what arrives.
    CFakeSolver solver([](CFakeSolver&, const SFakeReceived&) {});
    SProgramRun run = Run({"/data/My Task_results.xml"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, std::string(kBanner) + "Stop command has been successfully sent.\n");
    ASSERT_TRUE(solver.WaitFor(STOP_TASK_BY_NAME));
    auto received = solver.Received();
    // Asserted rather than expected, since the lines below index the first element.
    ASSERT_EQ(received.size(), 1u);
    ASSERT_TRUE(received[0].parsed);
    const CTaskRequest& q = received[0].request;
    EXPECT_EQ(received[0].wparam, 0u);
    EXPECT_EQ(q.window, 0u);
    EXPECT_EQ(q.id, -1);
    EXPECT_EQ(q.kind, 1);
    EXPECT_EQ(q.clientType, CLIENT_CONSOLE);
    // QuenchetMain does not set the fields from here to parallel, so these values pin the defaults
    // that travel with the request.
    EXPECT_EQ(q.action, 0);
    EXPECT_EQ(q.contentMask, 0);
    EXPECT_EQ(q.namesMask, 0);
    EXPECT_EQ(q.enableCache, 1);
    EXPECT_EQ(q.parallel, 1);
    // The name contains a space and must arrive unsplit and unchanged.
    EXPECT_EQ(q.taskName, "/data/My Task_results.xml");
    EXPECT_TRUE(q.inputName.empty() && q.outputName.empty());
    EXPECT_EQ(q.result, CTaskResult());
}

TEST_F(Quenchet, RefusesAnythingButOneArgument) {
    // A solver is present during both runs, so the refusal can only come from the command line.
    CFakeSolver solver([](CFakeSolver&, const SFakeReceived&) {});
    const std::string refusal = std::string(kBanner) +
                                "ERROR: Bad command line.\n\nThe format of the Quenchet command "
                                "line:\n\tQuenchet.exe <task name>\n";
    // No argument and two arguments: the counts on either side of the accepted one.
    for (std::vector<std::string> args :
         {std::vector<std::string>{}, std::vector<std::string>{"My", "Task"}}) {
        SProgramRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.output, refusal);
    }
    EXPECT_TRUE(solver.Received().empty());
}

TEST_F(Quenchet, WithoutASolverOfThisBuild) {
    // No fake solver exists yet, so the search itself must fail.
    SProgramRun none = Run({"task"});
    EXPECT_EQ(none.exitCode, 3);
    EXPECT_EQ(none.output, std::string(kBanner) + "ERROR: Cannot find Lumavex Solver.\n");

    // A solver is now running but under another build's name, which must count as no solver at
    // all.
    CFakeSolver other([](CFakeSolver&, const SFakeReceived&) {},
                      "Lumavex Solver Build (June, 2019; 17:23)");
    SProgramRun run = Run({"task"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, std::string(kBanner) + "ERROR: Cannot find Lumavex Solver.\n");
    // The other build must not receive the request either, whatever the exit code says.
    EXPECT_TRUE(other.Received().empty());
}

} // namespace
