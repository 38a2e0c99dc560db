// The whole-stack integral solver on a fixed set of gratings at 100, 200, 400 and 800
// collocation points per border: the time per solve and, as counters, the efficiency of the
// first diffracted order and the energy balance, so that speed can be judged at equal
// accuracy. The set: an aluminium lamellar grating (TM), a gold sinusoid (TM), an echelette
// (TE), and a five-border stack of sinusoidal films over glass (TE).

#include "common/constants.h"
#include "kernel/grating.h"
#include "kernel/profile_sintra.h"
#include "kernel/trapezoid.h"
#include "solver/g_results.h"
#include "solver/multilayer_solver.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct SCase {
    const char* name;
    std::vector<Cmpl> index; // media 0 … B
    int borders;
    int shape; // 0 lamellar, 1 sinusoid, 2 echelette
    double depth;
    double thickness; // of the inner layers, periods
    double wavelength;
    double theta;
    bool tm;
};

const SCase kCases[] = {
    {"aluminium lamellar TM", {Cmpl(1.0), Cmpl(1.2, 7.0)}, 1, 0, 0.2, 0.0, 0.6, 10.0, true},
    {"gold sinusoid TM", {Cmpl(1.0), Cmpl(0.25, 3.0)}, 1, 1, 0.25, 0.0, 0.6, 10.0, true},
    {"echelette TE", {Cmpl(1.0), Cmpl(1.5)}, 1, 2, 0.0, 0.0, 0.6, 20.0, false},
    {"five-border stack TE",
     {Cmpl(1.0), Cmpl(1.46), Cmpl(2.1), Cmpl(1.46), Cmpl(2.1), Cmpl(1.5)},
     5,
     1,
     0.1,
     0.25,
     0.6,
     10.0,
     false},
};

// Points spaced as the input's profile builder spaces them for steps of arc length with
// accelerating convergence on: no half step, equal steps along each polygon segment and a
// point on every vertex.
std::unique_ptr<Profile> MakeProfile(const SCase& c, int points) {
    std::unique_ptr<Profile> p;
    if (c.shape == 1) {
        auto s = std::make_unique<Profile_sintra>();
        s->SetSinusoidal(c.depth);
        p = std::move(s);
    } else {
        auto t = std::make_unique<Profile_tra>();
        if (c.shape == 0)
            t->SetLamellar(0.5, c.depth);
        else
            t->SetBlazed(20.0);
        p = std::move(t);
    }
    p->pointCount = points;
    p->mode = 1;
    p->Discretize();
    return p;
}

void BM_Penetrating(benchmark::State& state) {
    const SCase& c = kCases[state.range(0)];
    const int points = static_cast<int>(state.range(1));
    state.SetLabel(c.name);
    double first = 0.0, balance = 0.0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Profile>> profiles;
        Grating g(c.borders, false, 1, 1);
        for (int b = 0; b < c.borders; ++b) {
            profiles.push_back(MakeProfile(c, points));
            g.SetBorder(b, profiles.back().get(), 0.0, b * (c.thickness + c.depth));
        }
        for (int m = 0; m < g.mediaCount; ++m) {
            g.SetIndex(m, c.index[m]);
            g.SetPermeability(m, Cmpl(1.0));
            g.SetSign(m, 1);
        }
        const double k0 = 2.0 * kPi / c.wavelength;
        const double alpha = k0 * std::sin(c.theta * kRadiansPerDegree);
        const int inc = NearestOrder(alpha);
        g.SetIncidence(k0, alpha - 2.0 * kPi * inc);
        g.SetOrderFactor(2.0);
        g.SetValueAsymptotics(true);
        g.SetCurvatureTerms(true);
        g.SetSeriesAcceleration(true);
        g.SetDerivativeAsymptotics(true);
        g.PrepareWaves();
        GResults r;
        r.Bind(&g);
        r.SetOrders(true, inc);
        r.SetPolarisations(!c.tm, c.tm);
        MultilayerSolver solver;
        solver.Setup(&g, &r);
        benchmark::DoNotOptimize(solver.Solve());
        first = r.GetEfficiency(c.tm, false, -1);
        balance = 1.0 - r.GetEfficiencySum(c.tm, false) - r.GetEfficiencySum(c.tm, true) -
                  r.GetFluxSum(c.tm);
    }
    state.counters["eff(-1)"] = first;
    state.counters["1-R-T-A"] = balance;
}

void Arguments(benchmark::internal::Benchmark* b) {
    for (int c = 0; c < 4; ++c)
        for (int points : {100, 200, 400, 800})
            b->Args({c, points});
}

BENCHMARK(BM_Penetrating)->Apply(Arguments)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
