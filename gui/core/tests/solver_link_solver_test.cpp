// The Solver link against the built Solver program lumavex-solver, headless, started as the
// clients' end-to-end tests start it: a check's memory estimates, a scanned solve to its task
// file, its order settings and the other instances, and a Solver killed in the middle.
#include "common/data_folders.h"
#include "common/registry.h"
#include "common/storage.h"
#include "common/task_records.h"
#include "gui/core/instance_registry.h"
#include "gui/core/mi_sync_packet.h"
#include "gui/core/result_file_names.h"
#include "gui/core/tests/instance_test_support.h"
#include "gui/core/tests/solver_link_fixture.h"
#include "gui/input/orders_file.h"
#include "model/param_codes.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/task_result_file.h"
#include "platform/endpoint.h"
#include "platform/process.h"
#include "server/tests/solver_process.h"
#include "solver/memory_estimate.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text;
}

// Each test gets a Solver process, home and link of its own. Members are destroyed in reverse
// order: the link first, then the Solver, and the home last.
class SolverLinkSolver : public ::testing::Test {
protected:
    void SetUp() override {
        solver = std::make_unique<CSolverProcess>(home);
        ASSERT_GT(solver->Pid(), 0);
        // The link must meet a Solver that is already up, so the window is awaited first; if it
        // doesn't appear, the Solver's output goes into the failure.
        ASSERT_NE(WaitForSolverWindow(20s), 0u) << solver->Output();
        link = std::make_unique<linktest::CLinkHarness>();
        // The project: the quick problem of the Solver's tests, in TM.
        const std::vector<uint8_t> bytes = QuickProblemBytes();
        CStorage s;
        s.Load(bytes.data(), static_cast<int>(bytes.size()));
        CLvxInParams& in = link->document.in;
        // Clears the defaults set by the document's constructor before the problem is read in.
        in.Release();
        in.Init();
        in.Read(&s);
        in.PolarizationType() = OUT_POLARIZATION_TM;
    }

    CSolverTestHome home;
    std::unique_ptr<CSolverProcess> solver;
    std::unique_ptr<linktest::CLinkHarness> link;
};

TEST_F(SolverLinkSolver, ACheckGivesTheMemoryEstimates) {
    link->link->OnCheck();
    ASSERT_TRUE(link->link->IsChecking());
    ASSERT_TRUE(link->ServeUntil([&] { return link->Idle(); }, 60s)) << solver->Output();
    EXPECT_EQ(link->reporter.Texts(),
              std::vector<std::string>{"Input parameters have been checked successfully."});
    CLvxInParams& in = link->document.in;
    std::vector<std::string> expected = {"Check finished!"};
    // The line on the Separating solver is optional: the pane holds five lines without it and six
    // with it. The count only decides whether to expect it; the comparison of all lines still
    // fixes its text and its place.
    if (link->pane.lines.size() == 6)
        expected.push_back("You can use Separating solver to solve current problem!");
    expected.push_back("Approximate memory requirements for the task are:");
    // The estimates are computed in this process from the same input, so the pane must agree with
    // them as formatted.
    expected.push_back(
        FormatMemorySize("Physical memory", static_cast<uint32_t>(EstimatePhysicalMemoryKB(in))));
    expected.push_back(FormatMemorySize("Virtual memory without cache",
                                        static_cast<uint32_t>(EstimateVirtualMemoryKB(in, false))));
    expected.push_back(FormatMemorySize("Virtual memory with cache",
                                        static_cast<uint32_t>(EstimateVirtualMemoryKB(in, true))));
    EXPECT_EQ(link->pane.lines, expected);
    EXPECT_FALSE(link->link->HasInputMapping());
}

// Follows one result to each place it must reach: the task file, the order settings, the results
// tab, the document's list and a second instance. Both instances store their windows before the
// solve starts.
TEST_F(SolverLinkSolver, AScannedSolveIsFiledAndAnnouncedToTheOtherInstances) {
    CInstanceRegistry& self = GetProgramInstanceRegistry();
    ASSERT_TRUE(self.RegisterInstance());
    ASSERT_TRUE(self.StoreInstanceWindow(link->frame->Handle()));
    lvxtest::InstancePeer other;
    ASSERT_GE(other.Slot(), 0);
    ASSERT_NE(other.StoreWindow(), 0u);

    // Three wavelengths: 500, 510 and 520 nm.
    ASSERT_TRUE(ScanReal_InsertRange(&link->document.plan, SCAN_REAL_WAVELENGTH, 500, 520, 10, 32,
                                     8, true, true, SCAN_REAL_WAVELENGTH, 1));
    link->window.names = {{true, "Three steps"}};
    link->link->OnStart();
    ASSERT_TRUE(link->link->IsSolving());
    // Being idle alone would not show that the result was offered for saving, so the name prompt
    // is awaited as well.
    ASSERT_TRUE(link->ServeUntil(
        [&] { return link->Idle() && link->window.Count("AskResultName") == 1; }, 120s))
        << solver->Output();
    // The streamed text is evaluated only on failure, when at least one box exists, so index 0 is
    // valid.
    EXPECT_TRUE(link->reporter.shown.empty()) << link->reporter.Texts()[0];

    std::string folder;
    GetResultsFolder(folder);
    STaskResultFile file;
    ASSERT_TRUE(ReadTaskResultFile(folder + "Three steps.lvx", &file));
    CLvxInParams input;
    CScanParams plan;
    std::vector<uint8_t> blob;
    bool blobPresent = false;
    ReadTaskResultPayload(file.payload, input, plan, &blob, &blobPresent);
    // (520 - 500) / 10 + 1 = 3, taken from the plan in the file and not from the document's.
    EXPECT_EQ(plan.stepCounts[SCAN_REAL_WAVELENGTH], 3);
    EXPECT_TRUE(blobPresent);
    EXPECT_EQ(blob, link->document.tree);
    EXPECT_EQ(input.PolarizationType().GetValue(), OUT_POLARIZATION_TM);

    // The default order settings, of the TM columns alone.
    const std::string orders = linktest::ReadFileText(folder + "Three steps Orders.dat");
    EXPECT_EQ(orders.size(), 4220u);
    const std::string tm = home.File("tm Orders.dat"), any = home.File("any Orders.dat");
    // Both reference files go into the test's home. Matching the TM one and differing from the
    // other shows that the columns follow the polarization set in SetUp; equality alone would
    // prove little if the two were the same.
    ASSERT_TRUE(WriteDefaultOrdersFile(tm, ORDER_POLARIZATION_TM));
    ASSERT_TRUE(WriteDefaultOrdersFile(any, ORDER_POLARIZATION_ANY));
    EXPECT_EQ(orders, linktest::ReadFileText(tm));
    EXPECT_NE(orders, linktest::ReadFileText(any));

    EXPECT_EQ(link->window.tab.added, std::vector<std::string>{"Three steps"});
    EXPECT_EQ(link->document.store.GetNames(), std::vector<std::string>{"Three steps"});
    // The other instance is told of the new result: command 1 with its name.
    EXPECT_EQ(other.NextLine(),
              "packet ffff 1 " + Hex(CMISyncP_CommandAndString(1, "Three steps").ToBytes()));
    EXPECT_EQ(other.End(), 0);
    // The registry is shared by the whole program, so the slot is given back before another test
    // runs.
    EXPECT_TRUE(self.ReleaseInstance());
}

// The range gives (999.5 - 500) / 0.5 + 1 = 1000 steps.
TEST_F(SolverLinkSolver, ASolverKilledInTheMiddleReturnsTheLinkToIdle) {
    // A thousand steps: long enough to be still at work when it is killed.
    ASSERT_TRUE(ScanReal_InsertRange(&link->document.plan, SCAN_REAL_WAVELENGTH, 500, 999.5, 0.5,
                                     32, 8, true, true, SCAN_REAL_WAVELENGTH, 1));
    link->link->OnStart();
    ASSERT_TRUE(link->link->IsSolving());
    // The link lets go of the input mapping while the solve goes on. Waiting for that, then
    // checking IsSolving again, puts the kill after the hand-over of the input and before the end
    // of the task.
    ASSERT_TRUE(link->ServeUntil([&] { return !link->link->HasInputMapping(); }, 60s))
        << solver->Output();
    ASSERT_TRUE(link->link->IsSolving());
    solver->Signal(SIGKILL);
    // A process ended by a signal is reported as 128 plus its number, here 128 + 9 = 137.
    ASSERT_EQ(solver->WaitExit(10s), 128 + SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(link->ServeUntil([&] { return link->Idle(); }, 10s));
    // Tighter than the 10 s allowed above: a link that notices the loss after 7 s fails here, yet
    // the texts below are still checked.
    EXPECT_LT(std::chrono::steady_clock::now() - killed, 5s);
    EXPECT_EQ(link->reporter.Texts(), std::vector<std::string>{"Can't find Lumavex Solver window"});
    EXPECT_EQ(link->pane.lines.back(), "Calculation stopped");
}

// Uses no fixture, because SetUp would already have started a Solver; the first assertion makes
// sure that none is running.
TEST(SolverLinkStart, ASolverThatDoesNotRunIsStartedFromItsPath) {
    CSolverTestHome home;
    ASSERT_EQ(platform::FindEndpoint("Lumavex Solver"), 0u);
    ASSERT_TRUE(CRegistry().WritePath(CRegistry::PathSolver, LUMAVEX_SOLVER_PROGRAM));
    linktest::CLinkHarness h;
    const std::vector<uint8_t> bytes = QuickProblemBytes();
    CStorage s;
    s.Load(bytes.data(), static_cast<int>(bytes.size()));
    h.document.in.Release();
    h.document.in.Init();
    h.document.in.Read(&s);
    h.link->OnCheck();
    ASSERT_TRUE(h.link->IsChecking());
    // Read before any serving, so OnCheck itself must have started the Solver and found its
    // window, with the wait cursor switched on and off once meanwhile.
    const uint64_t started = h.link->GetSolverWindow();
    ASSERT_NE(started, 0u);
    EXPECT_EQ(h.window.Count("WaitCursor"), 1);
    EXPECT_EQ(h.window.Count("NoWaitCursor"), 1);
    EXPECT_TRUE(h.ServeUntil([&] { return h.Idle(); }, 60s));
    EXPECT_EQ(h.reporter.Texts(),
              std::vector<std::string>{"Input parameters have been checked successfully."});
    // The Solver started here is ended as a user ends it.
    const auto pid = static_cast<int>(started & 0xffffffffu);
    ::kill(pid, SIGTERM);
    // Polls for about 10 s at most (1000 times 10 ms); the expectation after the loop reports a
    // Solver that is still running.
    for (int i = 0; i < 1000 && !platform::HasProcessEnded(pid); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(platform::HasProcessEnded(pid));
}

} // namespace
