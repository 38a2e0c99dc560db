// Assembly of every Green-function value and normal derivative of one medium: the matrix
// elements of a layer between a trapezoidal border and a sine-trapezoidal border below it
// (both with equally spaced abscissas, flat ridges and lands), for borders of 128 to 1024
// points, with the plain Green function and with the offset cache element by element, and as
// whole matrices formed by matrix products (GreenFunction::FillScaledMatrices).
//
// Per border of N points: N² values, N² derivatives at the first and N² at the second point;
// across the layer 2·N² values and N² derivatives, 9·N² elements in all. Points at equal height
// (the trapezoid's ridge and land) sum their series to the order limit, which the cache turns
// into one sum per distinct offset.
#include "kernel/grating.h"
#include "kernel/profile_sintra.h"
#include "kernel/trapezoid.h"

#include <benchmark/benchmark.h>

#include <numbers>
#include <tuple>
#include <vector>

namespace {

// Rayleigh orders per border point of the series (the solver's order factor).
constexpr double kOrderFactor = 1.0;

void GreenAssembly(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // 0 GreenFunction, 1 GF_withCache (element by element), 2 the matrices as products.
    const int greenKind = static_cast<int>(state.range(1));
    Profile_tra upper;
    upper.Set(60.0, 60.0, 0.3, -1.0, 0.2);
    upper.pointCount = n;
    upper.mode = 0;
    upper.SetEquidistant(true);
    upper.Discretize();
    Profile_sintra lower;
    lower.Set(4.0, 2.0, 0.25, -1.0, 0.15); // flanks of 1/8 and 1/4 period, ridge 0.25
    lower.pointCount = n;
    lower.mode = 0;
    lower.Discretize();

    Grating g(2, false, greenKind == 2 ? 1 : 0, greenKind == 2 ? 0 : greenKind);
    g.SetBorder(0, &upper, 0.0, 0.0);
    g.SetBorder(1, &lower, 0.3, 0.5);
    g.SetIndex(1, Cmpl(1.5, 0.0));
    g.SetIndex(2, Cmpl(1.2, 0.05));
    g.SetIncidence(2.0 * std::numbers::pi / 0.7, 1.1);
    g.SetOrderFactor(kOrderFactor);
    g.PrepareWaves();

    if (greenKind == 2) {
        // The whole matrices as products, on one thread: the same nine families.
        std::vector<Cmpl> v(static_cast<size_t>(n) * n), d(v.size());
        for (auto _ : state) {
            g.SelectMedium(1, true);
            Cmpl sum(0.0, 0.0);
            for (const auto& [a, b, kind] :
                 {std::tuple{0, 0, 1}, std::tuple{0, 0, 2}, std::tuple{1, 1, 1},
                  std::tuple{1, 1, 2}, std::tuple{0, 1, 2}, std::tuple{1, 0, 0}}) {
                g.GreenMatrices(a, b, kind == 2 && a == b ? nullptr : v.data(), n, kind,
                                kind == 0 ? nullptr : d.data(), n);
                sum += v[1] + d[1];
            }
            benchmark::DoNotOptimize(sum);
        }
        state.counters["elements"] = 9.0 * n * n;
        return;
    }
    for (auto _ : state) {
        g.SelectMedium(1, false); // a fresh attachment: the cache starts empty
        Cmpl sum(0.0, 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                sum += g.ValueUpper(i, j);
                sum += g.DnFirstUpper(i, j);
                sum += g.DnSecondUpper(i, j);
                sum += g.ValueLower(i, j);
                sum += g.DnFirstLower(i, j);
                sum += g.DnSecondLower(i, j);
                sum += g.ValueUpperLower(i, j);
                sum += g.DnSecondUpperLower(i, j);
                sum += g.ValueLowerUpper(i, j);
            }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["elements"] = 9.0 * n * n;
    if (auto* c = dynamic_cast<GF_withCache*>(g.green.get()))
        state.counters["cached"] =
            static_cast<double>(c->valueCache.size() + c->derivativeCache.size());
}

BENCHMARK(GreenAssembly)
    ->ArgNames({"points", "cache"})
    ->ArgsProduct({{128, 256, 512, 1024}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
