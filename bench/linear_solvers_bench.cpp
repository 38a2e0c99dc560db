// Gaussian elimination against the restarted FOM iteration on second-kind boundary-integral
// systems of 400 to 2000 unknowns, the sizes where "Algorithm type" matters.
//
// The system is A = I/2 + K with K a smooth periodic kernel exp(−(d / 0.1)²) times a phase
// between the points of one period, scaled to ||K||_2 <= 0.4: the shape of the border
// operators, whose compact part makes Arnoldi cycles end after a few tens of steps. Eight
// right-hand sides stand for the incident orders of one border. Elimination costs about n³/3
// complex multiply-adds whatever the right-hand sides; FOM costs about (steps) n² per
// right-hand side, so it wins as n grows.
#include "solver/cmpl_matrix.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr int kRightHandSides = 8;

void BuildSystem(CmplMatrix& A, CmplMatrix& B) {
    const int n = A.Rows();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double xi = static_cast<double>(i) / n, xj = static_cast<double>(j) / n;
            double d = std::fabs(xi - xj);
            d = std::min(d, 1.0 - d);
            Cmpl phase;
            phase.SetPhase(3.0 * std::numbers::pi * (xi + 2.0 * xj));
            A.At(i, j) = std::exp(-(d / 0.1) * (d / 0.1)) * phase;
        }
    double maxRow = 0.0, maxCol = 0.0;
    for (int i = 0; i < n; ++i) {
        double row = 0.0, col = 0.0;
        for (int j = 0; j < n; ++j) {
            row += A.At(i, j).Abs();
            col += A.At(j, i).Abs();
        }
        maxRow = std::max(maxRow, row);
        maxCol = std::max(maxCol, col);
    }
    A.Scale(A, 0.4 / std::sqrt(maxRow * maxCol));
    A.AddToDiagonal(0.5);

    std::mt19937_64 rng(static_cast<uint64_t>(n));
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < B.Cols(); ++c)
            B.At(i, c) = Cmpl(u(rng), u(rng));
}

void RunSolve(benchmark::State& state, bool iterative) {
    const int n = static_cast<int>(state.range(0));
    CmplMatrix A0(n, n), B0(n, kRightHandSides), A(n, n), B(n, kRightHandSides);
    BuildSystem(A0, B0);
    double result = 0.0;
    for (auto _ : state) {
        state.PauseTiming(); // both solvers may overwrite their operands
        A.CopyFrom(A0);
        B.CopyFrom(B0);
        state.ResumeTiming();
        result = CmplMatrix::Solve(A, B, iterative);
        benchmark::DoNotOptimize(B.Data());
    }
    // Gauss: the growth figure; FOM: Arnoldi steps over all right-hand sides plus one.
    state.counters[iterative ? "steps+1" : "growth"] = result;
}

void BM_SolveGauss(benchmark::State& state) {
    RunSolve(state, false);
}
void BM_SolveFom(benchmark::State& state) {
    RunSolve(state, true);
}

BENCHMARK(BM_SolveGauss)
    ->Unit(benchmark::kMillisecond)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1200)
    ->Arg(1600)
    ->Arg(2000);
// 400 rows is the last size that still eliminates; 401 is the first that iterates.
BENCHMARK(BM_SolveFom)
    ->Unit(benchmark::kMillisecond)
    ->Arg(401)
    ->Arg(800)
    ->Arg(1200)
    ->Arg(1600)
    ->Arg(2000);

} // namespace
