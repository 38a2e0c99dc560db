// The Solver program started without a display, as a child process in a private home: the
// single-instance rule and the published build, the refusal of the "stop" switch without a
// window, serving a client, and the close on a termination signal.
#include "common/registry.h"
#include "common/solver_identity.h"
#include "common/storage.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/units.h"
#include "platform/shared_mapping.h"
#include "server/solve_in_params.h"
#include "server/solver_settings.h"
#include "server/tests/solve_fixture.h"
#include "server/tests/solver_process.h"
#include "server/tests/test_client.h"
#include "solver/tests/stage_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

using namespace std::chrono_literals;

namespace {

using servertest::Bytes;
using servertest::U32;

// A client of the Solver program in this test process.
class SolverProgramTest : public ::testing::Test {
protected:
    CSolverTestHome home;
    std::vector<std::unique_ptr<platform::SharedMapping>> inputs;

    // Submits a task and waits for its READ_NOTIFICATION; the reply's task id.
    int32_t Submit(CTestClient& client, uint64_t solver, const std::string& name,
                   uint16_t action = TASK_ACTION_SOLVE,
                   std::vector<uint8_t> input = QuickProblemBytes(),
                   std::vector<uint8_t> plan = EmptyPlanBytes()) {
        const std::string mapName = UniqueMappingName("program");
        inputs.push_back(MakeInputMapping(mapName, {input, plan}));
        CTaskRequest r = MakeRequest(client.Handle(), name, action, mapName,
                                     CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN);
        EXPECT_TRUE(client.Send(solver, NEW_TASK, r).Ok());
        auto read = client.WaitReply(READ_NOTIFICATION, 10s);
        EXPECT_TRUE(read && read->transferResult.ok == 1);
        return read ? read->id : -1;
    }
};

// The names of the threads of a process (/proc/<pid>/task/<tid>/comm).
std::vector<std::string> ThreadNames(pid_t pid) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

// The thread sanitizer's runtime keeps a thread of its own in each process, named as the
// program.
#if defined(__SANITIZE_THREAD__)
constexpr int kRuntimeThreads = 1;
#else
constexpr int kRuntimeThreads = 0;
#endif

// Every thread the Solver runs is one it started and named ("lvx-..."), beside the main thread:
// a library's threads (a threaded BLAS starts one per processor before main) would carry the
// program's own name. A fresh Solver, and one that has solved a task, whose loops' threads are
// gone with the computation.
TEST_F(SolverProgramTest, RunsNoThreadItDidNotStart) {
    CSolverProcess solver(home);
    const uint64_t window = WaitForSolverWindow();
    ASSERT_NE(window, 0u) << solver.Output();
    auto expectOwnThreads = [&](const char* when) -> size_t {
        SCOPED_TRACE(when);
        const std::vector<std::string> names = ThreadNames(solver.Pid());
        EXPECT_FALSE(names.empty());
        int main = 0;
        for (const std::string& name : names) {
            if (name == "lumavex-solver")
                ++main;
            else
                EXPECT_EQ(name.rfind("lvx-", 0), 0u) << name;
        }
        EXPECT_LE(main, 1 + kRuntimeThreads);
        EXPECT_GE(main, 1);
        return names.size();
    };
    const size_t fresh = expectOwnThreads("fresh");
    EXPECT_LE(fresh, 3u + kRuntimeThreads); // the main, status and tick threads
    CTestClient client;
    Submit(client, window, "solved");
    auto solved = client.WaitReply(OUTPUTREADY_NOTIFICATION, 30s);
    ASSERT_TRUE(solved);
    EXPECT_EQ(solved->result.ok, 1);
    // The slot thread ends just after it has handed the task over.
    EXPECT_TRUE(servertest::WaitFor([&] {
        for (const std::string& name : ThreadNames(solver.Pid()))
            if (name == "lvx-slot" || name == "lvx-loop")
                return false;
        return true;
    }));
    expectOwnThreads("after a solve");
    solver.Signal(SIGTERM);
    EXPECT_EQ(solver.WaitExit(10s), 0) << solver.Output();
}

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
        // The others end by themselves (in moments, or seconds on a busy machine); the
        // survivor is the one that still runs.
        int running = 0;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        do {
            std::this_thread::sleep_for(50ms);
            running = 0;
            for (auto& s : starts)
                running += s->Running() ? 1 : 0;
        } while (running > 1 && std::chrono::steady_clock::now() < deadline);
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

TEST_F(SolverProgramTest, StopIsRefusedWithoutADisplay) {
    // Feeding off can be switched on only from the window: without one the tasks would wait
    // for ever, so the start is refused and says why.
    CSolverProcess solver(home, {"-Stop"});
    EXPECT_EQ(solver.WaitExit(10s), 1) << solver.Output();
    EXPECT_NE(solver.Output().find("Lumavex Solver error: \"/stop\" starts the Solver with "
                                   "feeding off"),
              std::string::npos)
        << solver.Output();
    EXPECT_EQ(platform::FindEndpoint(solver_identity::kWindowTitle), 0u);
    // Nothing was claimed: a plain start right after it serves.
    CSolverProcess next(home);
    EXPECT_NE(WaitForSolverWindow(), 0u) << next.Output();
    next.Signal(SIGTERM);
    EXPECT_EQ(next.WaitExit(10s), 0) << next.Output();
}

} // namespace

namespace {

// A task that runs for a while if nothing stops it (tens of seconds on one or two slots): few
// steps, so that the check of every step before the first solve ends soon even on a busy
// machine, each a slower solve of the quick problem (200 points: some 0.1 s on one thread).
// On the thirteen slots of a Solver on fourteen processors the 300 steps of 100 points took
// under a second: a test that needs the task running gives the Solver few slots.
constexpr int kLongScanSteps = 300;
std::vector<uint8_t> SlowProblemBytes() {
    return QuickProblemBytes(200);
}

// Waits for the first progress record of a long task, which comes once every step has been
// checked. A task that has ended before it is too short for the test that needs it running:
// that is said at once, not after the whole wait.
::testing::AssertionResult WaitForProgress(CTestClient& client, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (client.Wait(STATUS_INFO, 100ms))
            return ::testing::AssertionSuccess();
        if (auto ended = client.WaitReply(OUTPUTREADY_NOTIFICATION, 0ms))
            return ::testing::AssertionFailure()
                   << "the task ended before its first progress record (ok "
                   << static_cast<int>(ended->result.ok) << ", " << ended->steps << " steps)";
    }
    return ::testing::AssertionFailure() << "no progress record in " << timeout.count() << " s";
}

// A plan scanning `steps` wavelengths from 500 nm in steps of 1 nm.

std::vector<uint8_t> LongScanPlanBytes(int steps) {
    CScanParams plan;
    EXPECT_TRUE(
        ScanReal_InsertRange(&plan, 1, 500, 500 + (steps - 1), 1, 32, 8, false, false, 1, 1));
    CStorage s;
    Scan_Write(&plan, &s, false);
    return Bytes(s);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

TEST_F(SolverProgramTest, SigtermRemovesQueuedTasksAndTellsTheirClients) {
    // One thread slot, taken by a long scan: the next tasks wait in the queue.
    ASSERT_TRUE(Settings_WriteDword(kSettingSolversAmount, 1));
    CSolverProcess solver(home);
    const uint64_t window = WaitForSolverWindow();
    ASSERT_NE(window, 0u) << solver.Output();
    CTestClient running, first, second;
    Submit(running, window, "long scan", TASK_ACTION_SOLVE, SlowProblemBytes(),
           LongScanPlanBytes(kLongScanSteps));
    // Its progress comes once every step has been checked.
    ASSERT_TRUE(WaitForProgress(running, 60s)) << solver.Output();
    Submit(first, window, "queued one");
    Submit(second, window, "queued two");
    solver.Signal(SIGTERM);
    for (auto [client, name] : {std::pair{&first, "queued one"}, {&second, "queued two"}}) {
        auto removed = client->WaitReply(TASK_REMOVED_NOTIFICATION, 10s);
        ASSERT_TRUE(removed) << name;
        EXPECT_EQ(removed->taskName, name);
        EXPECT_EQ(removed->inputsIncluded, 0);
        EXPECT_EQ(removed->window, window);
        // Exactly one each.
        EXPECT_FALSE(client->WaitReply(TASK_REMOVED_NOTIFICATION, 100ms));
    }
    EXPECT_EQ(solver.WaitExit(10s), 0) << solver.Output();
    EXPECT_EQ(platform::FindEndpoint(solver_identity::kWindowTitle), 0u);
}

TEST_F(SolverProgramTest, SigtermSavesSolvedInteractiveTasksUnderNumberedNames) {
    const std::string folder = UseAutosaveFolder(home);
    CSolverProcess solver(home);
    const uint64_t window = WaitForSolverWindow();
    ASSERT_NE(window, 0u) << solver.Output();
    CTestClient client;
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    // Two interactive tasks of one name, neither collected, and a console client's task.
    for (int i = 0; i < 2; ++i) {
        Submit(client, window, "grating");
        auto solved = client.WaitReply(OUTPUTREADY_NOTIFICATION, 30s);
        ASSERT_TRUE(solved);
        ASSERT_EQ(solved->result.ok, 1);
    }
    {
        const std::string mapName = UniqueMappingName("console");
        inputs.push_back(MakeInputMapping(mapName, {QuickProblemBytes(), EmptyPlanBytes()}));
        CTaskRequest r = MakeRequest(client.Handle(), "console", TASK_ACTION_SOLVE, mapName,
                                     CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN, CLIENT_CONSOLE);
        ASSERT_TRUE(client.Send(window, NEW_TASK, r).Ok());
        ASSERT_TRUE(client.WaitReply(OUTPUTREADY_NOTIFICATION, 30s));
    }
    solver.Signal(SIGTERM);
    ASSERT_EQ(solver.WaitExit(20s), 0) << solver.Output();

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<std::string>{"grating (1).lvx", "grating.lvx"}));
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> file = ReadFile(folder + name);
        ASSERT_GE(file.size(), 26u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "LVBTPF");
        const uint32_t n = U32(file.data() + 6);
        ASSERT_EQ(file.size(), size_t(n) + 26);
        EXPECT_EQ(U32(file.data() + 10 + n), 0x8000000Au);
        int64_t saved = 0;
        for (int i = 7; i >= 0; --i)
            saved = saved << 8 | file[14 + n + i];
        EXPECT_GE(saved, before);
        EXPECT_LE(saved, after);
        const int32_t seconds = static_cast<int32_t>(U32(file.data() + 22 + n));
        EXPECT_GE(seconds, 0);
        EXPECT_LE(seconds, after - before);
        // The payload: the task's input, its plan with results, and an empty blob.
        CStorage payload;
        payload.Load(file.data() + 10, static_cast<int>(n));
        CSolveInParams read;
        read.Init();
        EXPECT_GT(read.Read(&payload), 0);
        EXPECT_EQ(read.Wavelength().GetValueIn(LENGTH_UNIT_NM), 1000.0);
        EXPECT_EQ(read.GetLayerList().GetLayer(1)->RefractiveIndexRe().GetValue(), 1.5);
        read.Release();
        CScanParams plan;
        EXPECT_GT(Scan_Read(&plan, &payload), 0);
        uint8_t blobLength[4] = {1, 1, 1, 1};
        EXPECT_EQ(payload.Read(blobLength, 1, 4), 4);
        EXPECT_EQ(U32(blobLength), 0u);
        EXPECT_EQ(payload.GetRemaining(), 0);
    }
}

TEST_F(SolverProgramTest, SigtermStopsRunningTasksWaitsAndTellsTheirClients) {
    // Two slots whatever the processors: the scan runs on two scan-step workers, as long on a
    // large machine as on a small one.
    ASSERT_TRUE(Settings_WriteDword(kSettingSolversAmount, 2));
    CSolverProcess solver(home);
    const uint64_t window = WaitForSolverWindow();
    ASSERT_NE(window, 0u) << solver.Output();
    CTestClient client;
    const std::string mapName = UniqueMappingName("scan");
    inputs.push_back(
        MakeInputMapping(mapName, {SlowProblemBytes(), LongScanPlanBytes(kLongScanSteps)}));
    CTaskRequest r = MakeRequest(client.Handle(), "long scan", TASK_ACTION_SOLVE, mapName,
                                 CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN);
    ASSERT_TRUE(client.Send(window, NEW_TASK, r).Ok());
    ASSERT_TRUE(client.WaitReply(READ_NOTIFICATION, 10s));
    // Running: its progress comes once a second after every step has been checked.
    ASSERT_TRUE(WaitForProgress(client, 60s)) << solver.Output();
    solver.Signal(SIGTERM);
    auto removed = client.WaitReply(TASK_REMOVED_NOTIFICATION, 20s);
    ASSERT_TRUE(removed) << solver.Output();
    EXPECT_EQ(removed->taskName, "long scan");
    EXPECT_EQ(solver.WaitExit(10s), 0) << solver.Output();
    // Stopped and removed, never announced as finished.
    EXPECT_FALSE(client.WaitReply(OUTPUTREADY_NOTIFICATION, 10ms));
}

} // namespace

namespace {

TEST_F(SolverProgramTest, WithoutAUsableRuntimeFolderTheStartFailsWithItsMessage) {
    // A file where the runtime folder should be: no mapping, no endpoint can be made.
    std::ofstream(home.File("run/lumavex")) << "not a folder";
    CSolverProcess solver(home);
    EXPECT_EQ(solver.WaitExit(10s), 1);
    EXPECT_NE(solver.Output().find("Lumavex Solver error: Cannot create MMF!"), std::string::npos)
        << solver.Output();
}

} // namespace
