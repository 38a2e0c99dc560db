// Speed of the solver on the fixed set of benchmark gratings (benchmark_gratings.h):
//   BM_Solve         one computation (set-up, input check, solve) at 100 to 800 points on 1, 2,
//                    4, 8 and all the threads the process may run on (threads 0), all of them
//                    inside the one computation as a serial Solve gives them (its budget: the
//                    Green-function matrices, the products, the elimination, the wave tables
//                    and the order projections); the ratio to one thread is the "speedup"
//                    counter of the rows after the one-thread row of the same case;
//   BM_Solve1024     the aluminium lamellar TM solve at 1024 points, on 1, 2, 4, 8 and all
//                    threads (run alone under /usr/bin/time -v for its peak memory);
//   BM_DenseSolve    CmplMatrix::SolveGauss of an n × n system with 21 right-hand sides (the
//                    orders of a border problem at 10 terms), GFLOP/s counted as
//                    8/3·n³ + 8·n²·k, beside ZGETRF alone (8/3·n³) at the same size;
//   BM_Scan46        a wavelength scan of 46 steps (450 – 900 nm) of the aluminium lamellar
//                    TM grating at 400 points, the steps shared by 1, 2, 4 or 8 threads as the
//                    scan-step workers share them, with the parallel efficiency T₁/(N·T_N).
// Timings on a machine that runs other work are noisy: run with --benchmark_repetitions and
// take the minimum.
#include "bench/benchmark_gratings.h"
#include "kernel/thread_budget.h"
#include "solver/cmpl_matrix.h"
#include "solver/solver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#if __has_include("kernel/dense_algebra.h")
#include "kernel/dense_algebra.h"
#define LVX_HAVE_LAPACK 1
#endif

namespace {

int AllThreads() {
    return AvailableProcessors();
}

int ThreadsArg(int64_t arg) {
    return arg == 0 ? AllThreads() : static_cast<int>(arg);
}

// One computation on `threads` threads, all of them inside it (a serial Solve with workers).
double SolveOnce(CInParams& in, int threads) {
    COutParams out;
    out.Init();
    COutParamsForTransmittedOrders transmitted;
    CSolver solver;
    solver.Setup(&in, &out, &transmitted, nullptr, in.EnableCache().GetValue(), nullptr);
    uint8_t separating = 1;
    solver.Check(&separating);
    solver.Solve(false, threads, false);
    const double r = out.EnergyBalance().GetValue();
    out.Release();
    return r;
}

// The fastest one-thread time of each case so far, for the speedup of its other rows.
std::map<std::pair<int, int>, double> g_oneThread;

void TimeSolves(benchmark::State& state, int g, int points, int threads) {
    const int polarization = g == bench_gratings::kFiveBorderStack ? 0 : 1;
    auto s = bench_gratings::Make(g, points, polarization);
    double balance = 0.0;
    double fastest = 1e300;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        balance = SolveOnce(s->in, threads);
        fastest = std::min(
            fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    const std::pair<int, int> key{g, points};
    if (threads == 1)
        g_oneThread[key] = fastest;
    const auto one = g_oneThread.find(key);
    if (one != g_oneThread.end() && threads > 1)
        state.counters["speedup"] = one->second / fastest;
    state.counters["balance"] = balance;
    state.counters["threads"] = threads;
    state.SetLabel(bench_gratings::Name(g));
}

void BM_Solve(benchmark::State& state) {
    TimeSolves(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               ThreadsArg(state.range(2)));
}

BENCHMARK(BM_Solve)
    ->ArgNames({"grating", "points", "threads"})
    ->ArgsProduct({{0, 1, 2, 3}, {100, 200, 400, 800}, {1, 2, 4, 8, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The aluminium lamellar TM solve at 1024 points; alone (--benchmark_filter=BM_Solve1024/1)
// under /usr/bin/time -v for its peak memory.
void BM_Solve1024(benchmark::State& state) {
    TimeSolves(state, bench_gratings::kAluminiumLamellar, 1024, ThreadsArg(state.range(0)));
}

BENCHMARK(BM_Solve1024)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// A second-kind system like the border operators: I/2 plus a smooth kernel of norm below 1/2.
void BuildSystem(CmplMatrix& A, CmplMatrix& B) {
    const int n = A.Rows();
    std::mt19937_64 rng(static_cast<uint64_t>(n));
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            A.At(i, j) = Cmpl(u(rng), u(rng)) * (0.4 / n);
    A.AddToDiagonal(0.5);
    for (int i = 0; i < B.Rows(); ++i)
        for (int c = 0; c < B.Cols(); ++c)
            B.At(i, c) = Cmpl(u(rng), u(rng));
}

constexpr int kRightHandSides = 21;

void BM_DenseSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CmplMatrix A0(n, n), B0(n, kRightHandSides), A(n, n), B(n, kRightHandSides);
    BuildSystem(A0, B0);
    double growth = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        A.CopyFrom(A0);
        B.CopyFrom(B0);
        state.ResumeTiming();
        growth = CmplMatrix::SolveGauss(A, B);
        benchmark::DoNotOptimize(B.Data());
    }
    const double flops = 8.0 / 3.0 * n * static_cast<double>(n) * n +
                         8.0 * n * static_cast<double>(n) * kRightHandSides;
    state.counters["GFLOPs"] =
        benchmark::Counter(flops * 1e-9, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["growth"] = growth;
}

BENCHMARK(BM_DenseSolve)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond);

#ifdef LVX_HAVE_LAPACK
void BM_Zgetrf(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CmplMatrix A0(n, n), B0(n, 1), A(n, n);
    BuildSystem(A0, B0);
    std::vector<int> pivots(static_cast<size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        A.CopyFrom(A0);
        state.ResumeTiming();
        dense::Getrf(n, A.Data(), n, pivots.data());
        benchmark::DoNotOptimize(A.Data());
    }
    state.counters["GFLOPs"] = benchmark::Counter(8.0 / 3.0 * n * static_cast<double>(n) * n * 1e-9,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Zgetrf)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(
    benchmark::kMillisecond);
#endif

// The scan: its steps handed out one at a time to the threads, each step a computation of its
// own on its own input, as the scan-step workers of a task run them.
double g_scanOneThread = 0.0;

void BM_Scan46(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    constexpr int kSteps = 46;
    std::vector<std::unique_ptr<stage_test::StackInput>> steps;
    for (int k = 0; k < kSteps; ++k) {
        steps.push_back(bench_gratings::Make(bench_gratings::kAluminiumLamellar, 400, 1));
        steps.back()->in.Wavelength().SetValueIn(450.0 + 10.0 * k, LENGTH_UNIT_NM);
    }
    double seconds = 0.0;
    for (auto _ : state) {
        std::atomic<int> next{0};
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (int k = next++; k < kSteps; k = next++)
                    SolveOnce(steps[static_cast<size_t>(k)]->in, 1);
            });
        for (std::thread& t : pool)
            t.join();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
    }
    if (threads == 1)
        g_scanOneThread = seconds;
    if (g_scanOneThread > 0.0)
        state.counters["efficiency"] = g_scanOneThread / (threads * seconds);
}

BENCHMARK(BM_Scan46)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace
