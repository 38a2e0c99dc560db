// The whole road, headless: the built vestrel and quenchet programs against the built Solver
// program lumavex-solver, each started by the test in a private home without a display.
// Vestrel solves every example and writes its result file, whose steps must carry what the
// Solver's computation gives for the same input in this process (and, for a lossless grating,
// an energy balance of 1); a check prints the Solver's memory estimates of the input; Quenchet
// stops a running wavelength scan by its task name, which Vestrel reports as a failure; with no
// Solver running, "vestrel -run" starts the program that the Solver recorded as its path.
#include "common/registry.h"
#include "common/task_records.h"
#include "model/in_params.h"
#include "model/scan_params.h"
#include "platform/endpoint.h"
#include "server/tests/solver_process.h"
#include "solver/memory_estimate.h"
#include "solver/solver.h"
#include "vestrel/in_params_xml_loader.h"
#include "vestrel/tests/example_inputs.h"
#include "vestrel/tests/fake_solver.h"
#include "vestrel/tests/result_xml_fixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// As in the in-process test: the examples' point counts leave the balance within 1e-3 of 1.
constexpr double kBalanceTolerance = 1e-3;
// The Solver program computes exactly what the in-process computation does; the result file
// prints efficiencies with 20 decimals.
constexpr double kEfficiencyTolerance = 1e-9;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ExamplePath(const char* name) {
    for (const std::string& f : ExampleFiles())
        if (ExampleName(f) == name)
            return f;
    ADD_FAILURE() << "no example " << name;
    return std::string();
}

// The Step elements of every step container of the document, in document order.
std::vector<xmlNode*> AllSteps(const ResultFile& file) {
    std::vector<xmlNode*> steps;
    for (xmlNode* container : ResultFile::Children(file.Root())) {
        const auto inner = ResultFile::Children(container, "Step");
        steps.insert(steps.end(), inner.begin(), inner.end());
    }
    return steps;
}

// A Solver program running for the test, in the test's private home.
class SolverEndToEnd : public ::testing::Test {
protected:
    void StartSolver() {
        solver = std::make_unique<CSolverProcess>(home);
        ASSERT_GT(solver->Pid(), 0);
        ASSERT_NE(WaitForSolverWindow(20s), 0u) << solver->Output();
    }

    CSolverTestHome home;
    std::unique_ptr<CSolverProcess> solver;
};

class ExampleEndToEnd : public SolverEndToEnd, public ::testing::WithParamInterface<std::string> {};

TEST_P(ExampleEndToEnd, VestrelWritesWhatTheSolverComputes) {
    const std::string name = ExampleName(GetParam());
    SolvedSteps expected = SolveExample(GetParam());
    ASSERT_FALSE(expected.empty());
    StartSolver();
    const std::string output = home.File(name + "_results.xml");
    SProgramRun run = RunProgram(VESTREL_PROGRAM, {"-s", GetParam(), output}, 180s);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Task solved successfully!\n"), std::string::npos) << run.output;

    ResultFile file;
    ASSERT_TRUE(file.Load(output)) << run.output;
    EXPECT_TRUE(ResultFile::Children(file.Root(), "Error").empty());
    const std::vector<xmlNode*> steps = AllSteps(file);
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(name + ", step " + std::to_string(i + 1));
        SSolvedStep& want = *expected[i];
        const auto far = ResultFile::Children(steps[i], "Far_field");
        ASSERT_EQ(far.size(), 1u) << ResultFile::Text(steps[i]);
        // The points the file says the step was computed with.
        if (ResultFile::Attr(steps[i], "Current_number_of_collocation_points")) {
            EXPECT_EQ(ResultFile::AttrOr(steps[i], "Current_number_of_collocation_points"),
                      std::to_string(want.in->CollocationPoints().GetValue()));
        }
        if (IsLossless(*want.in)) {
            // Energy_balance for both polarisations, the TE and TM balances for each.
            int balances = 0;
            for (const char* attribute :
                 {"Energy_balance", "Energy_balance_TE", "Energy_balance_TM"})
                if (ResultFile::Attr(far[0], attribute)) {
                    EXPECT_NEAR(ResultFile::Number(far[0], attribute), 1.0, kBalanceTolerance)
                        << attribute;
                    ++balances;
                }
            EXPECT_GT(balances, 0);
        }
        // Every order of the file with the efficiency of the same order computed here.
        const bool both = ResultFile::Attr(far[0], "Energy_balance").has_value();
        int reflected = 0;
        for (xmlNode* order : ResultFile::Children(far[0], "Order")) {
            const int m = static_cast<int>(ResultFile::Number(order, "Order_number"));
            const bool transmitted = ResultFile::AttrOr(order, "IsTransmitted") == "true";
            const double efficiency =
                ResultFile::Number(order, both ? "Efficiency" : "Efficiency_TE");
            const double computed = transmitted ? (both ? want.transmitted.GetEfficiency(m)
                                                        : want.transmitted.GetEfficiencyTE(m))
                                                : (both ? want.R(m) : want.RTE(m));
            EXPECT_NEAR(efficiency, computed, kEfficiencyTolerance)
                << (transmitted ? "transmitted " : "reflected ") << m;
            reflected += transmitted ? 0 : 1;
        }
        EXPECT_GE(reflected, 1);
    }
    solver->Signal(SIGTERM);
    EXPECT_EQ(solver->WaitExit(20s), 0) << solver->Output();
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    return ExampleName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleEndToEnd, ::testing::ValuesIn(ExampleFiles()), TestName);

TEST_F(SolverEndToEnd, CheckPrintsTheSolversMemoryEstimates) {
    const std::string input = ExamplePath("multilayer_dielectric_grating_1740");
    // The estimates are those of the input after the Solver's input check.
    std::string estimates;
    {
        CInParams in;
        CScanParams plan;
        CInParamsXMLLoader::LoadFromFile(input.c_str(), &in, &plan);
        CSolver check;
        check.Setup(&in, nullptr, nullptr, nullptr, 1, nullptr);
        uint8_t separating = 1;
        check.Check(&separating);
        estimates =
            FormatMemorySize("Physical memory", EstimatePhysicalMemoryKB(in)) + "\n" +
            FormatMemorySize("Virtual memory without cache", EstimateVirtualMemoryKB(in, false)) +
            "\n" +
            FormatMemorySize("Virtual memory with cache", EstimateVirtualMemoryKB(in, true)) + "\n";
        check.Reset();
        in.Release();
    }
    StartSolver();
    const std::string output = home.File("check.xml");
    SProgramRun run = RunProgram(VESTREL_PROGRAM, {"-c", input, output});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Input parameters have been checked successfully.\n"
                              "Approximate memory requirements for the task are:\n" +
                              estimates),
              std::string::npos)
        << run.output << "\nexpected:\n"
        << estimates;
    ResultFile file;
    ASSERT_TRUE(file.Load(output));
    const auto check = ResultFile::Children(file.Root(), "Check");
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(ResultFile::Text(check[0]), "Input parameters have been checked successfully.");
}

TEST_F(SolverEndToEnd, QuenchetStopsARunningWavelengthScan) {
    // The example's scan with a hundred times as many steps: minutes of work if nothing stops
    // it.
    std::string text = ReadFile(ExamplePath("wavelength_scan_echelette_littrow"));
    const std::string step = "Step_value=\"50.0\"";
    const size_t at = text.find(step);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, step.size(), "Step_value=\"0.5\"");
    const std::string input = home.File("long_scan.xml");
    std::ofstream(input) << text;

    StartSolver();
    // The task's name is its output file name.
    const std::string output = home.File("long_scan_results.xml");
    const std::string console = home.File("vestrel.out");
    const int fd = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    std::vector<std::string> args = {VESTREL_PROGRAM, "-s", input, output};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t vestrel = -1;
    ASSERT_EQ(posix_spawn(&vestrel, args[0].c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);

    // Running: the Solver's status names the steps of the scan.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (ReadFile(console).find(" of 901") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_NE(ReadFile(console).find(" of 901"), std::string::npos) << ReadFile(console);

    SProgramRun quenchet = RunProgram(QUENCHET_PROGRAM, {output});
    EXPECT_EQ(quenchet.exitCode, 0) << quenchet.output;
    EXPECT_NE(quenchet.output.find("Stop command has been successfully sent.\n"), std::string::npos)
        << quenchet.output;

    int status = 0;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (::waitpid(vestrel, &status, WNOHANG) != vestrel) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(vestrel, SIGKILL);
            ::waitpid(vestrel, &status, 0);
            FAIL() << "Vestrel still waits after the stop:\n" << ReadFile(console);
        }
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5) << ReadFile(console);
    EXPECT_NE(ReadFile(console).find("Solving stopped!\n"), std::string::npos) << ReadFile(console);
    ResultFile file;
    ASSERT_TRUE(file.Load(output));
    const auto error = ResultFile::Children(file.Root(), "Error");
    ASSERT_EQ(error.size(), 1u);
    EXPECT_EQ(ResultFile::Text(error[0]), "Solving stopped!");
    // The Solver goes on serving.
    EXPECT_TRUE(solver->Running());
}

// True once the process has ended (an ended process that nobody has collected yet included).
bool ProcessGone(pid_t pid) {
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z';
}

// Ends the Solver that "-run" started (not a child of the test) and waits until it is gone.
void EndStartedSolver(uint64_t window) {
    // The endpoint handle carries its owner's process id in its low half.
    const pid_t pid = static_cast<pid_t>(window & 0xffffffffu);
    if (window == 0 || pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 400 && !ProcessGone(pid); ++i)
        std::this_thread::sleep_for(25ms);
    if (!ProcessGone(pid)) {
        ::kill(pid, SIGKILL);
        for (int i = 0; i < 400 && !ProcessGone(pid); ++i)
            std::this_thread::sleep_for(25ms);
        RemoveStaleSolverReports();
    }
}

TEST_F(SolverEndToEnd, RunStartsTheSolverItRecordedAndVestrelSolvesWithIt) {
    // A first start records the program as "Lumavex Solver Path"; then it is closed.
    StartSolver();
    solver->Signal(SIGTERM);
    ASSERT_EQ(solver->WaitExit(20s), 0) << solver->Output();
    ASSERT_EQ(platform::FindEndpoint("Lumavex Solver"), 0u);
    std::string recorded;
    ASSERT_TRUE(CRegistry().ReadPath(CRegistry::PathSolver, recorded));
    EXPECT_FALSE(recorded.empty());

    SProgramRun run = RunProgram(VESTREL_PROGRAM, {"-run"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Lumavex Solver should be started successfully.\n"),
              std::string::npos)
        << run.output;
    const uint64_t window = WaitForSolverWindow(20s);
    ASSERT_NE(window, 0u) << run.output;
    const std::string output = home.File("holographic.xml");
    run = RunProgram(VESTREL_PROGRAM,
                     {"-s", ExamplePath("holographic_sinusoid_1800_littrow"), output});
    EndStartedSolver(window);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ResultFile file;
    ASSERT_TRUE(file.Load(output));
    EXPECT_EQ(AllSteps(file).size(), 1u);
}

} // namespace
