// Speed of one computation through the Solver program, sent as Vestrel sends it: a headless
// Solver with its default thread slots in a private home, the task's input parameters and an
// empty scanning plan in an input mapping, NEW_TASK, and the time until the Solver announces
// the results (OUTPUTREADY_NOTIFICATION: the input read and checked, the solve, the results
// written):
//   BM_SolverRoad     the benchmark gratings (benchmark_gratings.h) at 400 and 1024 points, the
//                     Solver started for each row on the first 1, 2, 4, 8 or all (threads 0)
//                     of the processors this benchmark may run on; its one task takes the free
//                     slots for its loops, so the "speedup" counter (the row's time against the
//                     one-processor row's) is what threads buy a user who solves one
//                     configuration;
//   BM_QueuedBehind   a 1024-point task lent every slot, and a small task sent while it runs:
//                     "queued_start_s", the seconds from the small task's READ_NOTIFICATION
//                     to its results, against "alone_s", the same task on an idle Solver;
//   BM_SmallTask      the fixed cost of a 25-point task: through the Solver ("road_s") against
//                     the same computation in this process ("library_s").
// Timings on a machine that runs other work are noisy: pin the benchmark (taskset) and take the
// minimum of --benchmark_repetitions.
#include "bench/benchmark_gratings.h"
#include "common/storage.h"
#include "model/out_params.h"
#include "server/tests/solve_fixture.h"
#include "server/tests/solver_process.h"
#include "server/tests/test_client.h"
#include "solver/solver.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The processors this benchmark was started on, in order.
const std::vector<int>& StartProcessors() {
    static const std::vector<int> cpus = [] {
        std::vector<int> list;
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof(set), &set) == 0)
            for (int c = 0; c < CPU_SETSIZE; ++c)
                if (CPU_ISSET(c, &set))
                    list.push_back(c);
        return list;
    }();
    return cpus;
}

// Runs this thread (and so the programs it starts) on the first `count` start processors.
void RunOn(int count) {
    cpu_set_t set;
    CPU_ZERO(&set);
    const std::vector<int>& cpus = StartProcessors();
    for (int k = 0; k < count && k < static_cast<int>(cpus.size()); ++k)
        CPU_SET(cpus[k], &set);
    sched_setaffinity(0, sizeof(set), &set);
}

std::vector<uint8_t> InputBytes(int grating, int points) {
    const int polarization = grating == bench_gratings::kFiveBorderStack ? 0 : 1;
    auto s = bench_gratings::Make(grating, points, polarization);
    s->in.UpdateSizes();
    CStorage st;
    s->in.Write(&st);
    return servertest::Bytes(st);
}

// A headless Solver on the first `processors` start processors, and a client of it.
class CRoad {
public:
    explicit CRoad(int processors) {
        RunOn(processors);
        m_solver = std::make_unique<CSolverProcess>(m_home);
        RunOn(static_cast<int>(StartProcessors().size()));
        m_window = WaitForSolverWindow(std::chrono::seconds(20));
        if (m_window == 0)
            throw std::runtime_error("the Solver did not start: " + m_solver->Output());
    }

    // Sends a task; returns once the Solver has read it (READ_NOTIFICATION).
    void Send(const std::vector<uint8_t>& input) {
        const std::string map = UniqueMappingName("road");
        m_inputs.push_back(MakeInputMapping(map, {input, EmptyPlanBytes()}));
        CTaskRequest r =
            MakeRequest(m_client.Handle(), "road " + std::to_string(++m_tasks), TASK_ACTION_SOLVE,
                        map, CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN, CLIENT_CONSOLE);
        if (!m_client.Send(m_window, NEW_TASK, r).Ok())
            throw std::runtime_error("the task was not sent");
        auto read = m_client.WaitReply(READ_NOTIFICATION, std::chrono::seconds(60));
        if (!read || read->transferResult.ok != 1)
            throw std::runtime_error("the Solver did not read the task");
    }

    // Waits for the next task's results.
    void WaitSolved() {
        auto solved = m_client.WaitReply(OUTPUTREADY_NOTIFICATION, std::chrono::seconds(600));
        if (!solved || solved->result.ok != 1)
            throw std::runtime_error("the task was not solved");
        m_inputs.erase(m_inputs.begin());
    }

    double Solve(const std::vector<uint8_t>& input) {
        const auto t0 = Clock::now();
        Send(input);
        WaitSolved();
        return Seconds(t0);
    }

private:
    CSolverTestHome m_home;
    std::unique_ptr<CSolverProcess> m_solver;
    uint64_t m_window = 0;
    CTestClient m_client;
    std::vector<std::unique_ptr<platform::SharedMapping>> m_inputs;
    int m_tasks = 0;
};

int ProcessorsArg(int64_t arg) {
    const int all = static_cast<int>(StartProcessors().size());
    return arg == 0 || arg > all ? all : static_cast<int>(arg);
}

std::map<std::pair<int, int>, double> g_oneProcessor;

void BM_SolverRoad(benchmark::State& state) {
    const int g = static_cast<int>(state.range(0));
    const int points = static_cast<int>(state.range(1));
    const int processors = ProcessorsArg(state.range(2));
    const std::vector<uint8_t> input = InputBytes(g, points);
    CRoad road(processors);
    double fastest = 1e300;
    for (auto _ : state) {
        const double t = road.Solve(input);
        state.SetIterationTime(t);
        fastest = std::min(fastest, t);
    }
    const std::pair<int, int> key{g, points};
    if (processors == 1)
        g_oneProcessor[key] = fastest;
    else if (g_oneProcessor.count(key) != 0)
        state.counters["speedup"] = g_oneProcessor[key] / fastest;
    state.counters["processors"] = processors;
    state.SetLabel(bench_gratings::Name(g));
}

BENCHMARK(BM_SolverRoad)
    ->ArgNames({"grating", "points", "processors"})
    ->ArgsProduct({{bench_gratings::kAluminiumLamellar}, {400, 1024}, {1, 2, 4, 8, 0}})
    ->Args({bench_gratings::kGoldSinusoid, 400, 1})
    ->Args({bench_gratings::kGoldSinusoid, 400, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

void BM_QueuedBehind(benchmark::State& state) {
    const std::vector<uint8_t> big = InputBytes(bench_gratings::kAluminiumLamellar, 1024);
    const std::vector<uint8_t> small = InputBytes(bench_gratings::kAluminiumLamellar, 100);
    CRoad road(static_cast<int>(StartProcessors().size()));
    double alone = 1e300, queued = 0.0;
    for (auto _ : state) {
        alone = std::min(alone, road.Solve(small));
        road.Send(big);
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // well into its loops
        const auto t0 = Clock::now();
        road.Send(small);
        const double read = Seconds(t0);
        road.WaitSolved(); // the small one, solved while the big one runs on
        const double t = Seconds(t0) - read;
        queued = std::max(queued, t);
        state.SetIterationTime(t);
        road.WaitSolved();
    }
    state.counters["alone_s"] = alone;
    state.counters["queued_start_s"] = queued;
}

BENCHMARK(BM_QueuedBehind)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_SmallTask(benchmark::State& state) {
    const std::vector<uint8_t> input = InputBytes(bench_gratings::kAluminiumLamellar, 25);
    auto s = bench_gratings::Make(bench_gratings::kAluminiumLamellar, 25, 1);
    CRoad road(1);
    double roadBest = 1e300, libraryBest = 1e300;
    for (auto _ : state) {
        roadBest = std::min(roadBest, road.Solve(input));
        const auto t0 = Clock::now();
        COutParams out;
        out.Init();
        COutParamsForTransmittedOrders transmitted;
        CSolver solver;
        solver.Setup(&s->in, &out, &transmitted, nullptr, s->in.EnableCache().GetValue(), nullptr);
        uint8_t separating = 1;
        solver.Check(&separating);
        solver.Solve(false, 1, false);
        out.Release();
        libraryBest = std::min(libraryBest, Seconds(t0));
        state.SetIterationTime(roadBest);
    }
    state.counters["road_s"] = roadBest;
    state.counters["library_s"] = libraryBest;
}

BENCHMARK(BM_SmallTask)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace
