// The scattering matrix of one border and its boundary-integral problems, checked against what
// nobody here wrote: the Fresnel coefficients of a flat border, total reflection by a perfect
// conductor, and conservation of energy (unitarity of the power-normalised scattering matrix)
// by a lossless corrugated border.

#include "common/constants.h"
#include "common/solv_exception.h"
#include "kernel/grating.h"
#include "kernel/profile_sintra.h"
#include "solver/interface_solver.h"
#include "solver/scat_matrix.h"
#include "solver/solver_progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace {

using cd = std::complex<double>;

cd ToStd(const Cmpl& z) {
    return {z.re, z.im};
}

// A medium: refractive index and permeability.
struct SMedium {
    cd n;
    cd mu;
};

// One border between two media (or over a perfect conductor), the grating and its matrix.
struct SBorderProblem {
    double wavelength = 0.7; // in periods
    double theta = 20.0;     // incidence angle in the medium above, degrees
    SMedium above{1.0, 1.0};
    SMedium below{1.5, 1.0};
    int points = 64;
    double depth = 0.0; // sinusoid (1 − cos 2πx)·depth/2; 0 flat
    int orders = 3;     // Rayleigh orders −orders … orders on both sides
    bool perfect = false;
    // Two borders: the border solved is the upper one of a grating with a flat border 0.3
    // periods further down, so medium b + 1 is an inner layer.
    bool inner = false;
    int waveKind = 1;

    std::unique_ptr<Profile_sintra> profile;
    std::unique_ptr<Profile_sintra> lowerProfile;
    std::unique_ptr<Grating> grating;
    ScatMatrix scat;
    CSolverProgress progress;

    double K0() const { return 2.0 * kPi / wavelength; }
    // Bloch wave number of the incidence from above.
    double Alpha() const { return K0() * above.n.real() * std::sin(theta * kRadiansPerDegree); }

    static std::unique_ptr<Profile_sintra> MakeProfile(int points, double depth) {
        auto p = std::make_unique<Profile_sintra>();
        EXPECT_TRUE(p->SetSinusoidal(depth));
        p->pointCount = points;
        p->Discretize();
        return p;
    }

    // Builds the grating and binds the scattering matrix with the flags as they are.
    void Build(bool fromBelowAtLast = true) {
        profile = MakeProfile(points, depth);
        const int borders = inner ? 2 : 1;
        grating = std::make_unique<Grating>(borders, perfect, waveKind, 1);
        grating->SetBorder(0, profile.get(), 0.0, 0.0);
        if (inner) {
            lowerProfile = MakeProfile(points, 0.0);
            grating->SetBorder(1, lowerProfile.get(), 0.0, 0.3 + depth);
        }
        const SMedium media[3] = {above, below, {1.2, 1.0}};
        for (int m = 0; m < grating->mediaCount; ++m) {
            grating->SetIndex(m, Cmpl(media[m].n.real(), media[m].n.imag()));
            grating->SetPermeability(m, Cmpl(media[m].mu.real(), media[m].mu.imag()));
            grating->SetSign(m, 1);
        }
        grating->SetIncidence(K0(), Alpha());
        grating->SetOrderFactor(0.5); // as the separating driver does
        grating->SetValueAsymptotics(true);
        grating->SetCurvatureTerms(true);
        grating->SetSeriesAcceleration(true);
        grating->SetDerivativeAsymptotics(true);
        grating->PrepareWaves();
        scat.Bind(grating.get(), 1, fromBelowAtLast);
    }

    double Solve(bool te = true, bool tm = true, bool fromAbove = true) {
        scat.te = te;
        scat.tm = tm;
        scat.fromAbove = fromAbove;
        scat.SetOrderRanges(-orders, orders, -orders, orders);
        InterfaceSolver solver;
        solver.Bind(&scat, &progress, false);
        return solver.Run();
    }

    cd KAbove() const { return K0() * std::sqrt(above.n * above.n * above.mu); }
    cd KBelow() const { return K0() * std::sqrt(below.n * below.n * below.mu); }
    static cd Beta(cd k, double a) {
        cd b = std::sqrt(k * k - a * a);
        return b.imag() < 0.0 ? -b : b;
    }
    double AlphaOf(int order) const { return Alpha() + 2.0 * kPi * order; }
};

// The flat-border reflection and transmission amplitudes of order o, with x = β/μ (TE) or
// x = β/ε, ε = n² (TM), for a wave from above (a) onto the medium below (b):
//   r = (x_a − x_b)/(x_a + x_b),  t = 2x_a/(x_a + x_b); from below a and b exchange.
struct SFresnel {
    cd rAbove, tDown, rBelow, tUp;
};

SFresnel Fresnel(const SBorderProblem& p, int order, bool tm) {
    const double a = p.AlphaOf(order);
    const cd ba = SBorderProblem::Beta(p.KAbove(), a);
    const cd bb = SBorderProblem::Beta(p.KBelow(), a);
    const cd xa = ba / (tm ? p.above.n * p.above.n : p.above.mu);
    const cd xb = bb / (tm ? p.below.n * p.below.n : p.below.mu);
    return {(xa - xb) / (xa + xb), 2.0 * xa / (xa + xb), (xb - xa) / (xa + xb),
            2.0 * xb / (xa + xb)};
}

// Largest deviation of the border's matrices from the Fresnel diagonal, over every computed
// order and both polarisations (off-diagonal entries must vanish: a flat border couples no
// orders).
double FresnelDeviation(SBorderProblem& p) {
    double worst = 0.0;
    const int count = 2 * p.orders + 1;
    for (bool tm : {false, true}) {
        const CmplMatrix* blocks[4] = {&p.scat.ReflectionAbove(tm), &p.scat.TransmissionDown(tm),
                                       &p.scat.ReflectionBelow(tm), &p.scat.TransmissionUp(tm)};
        for (int col = 0; col < count; ++col) {
            const SFresnel f = Fresnel(p, col - p.orders, tm);
            const cd expected[4] = {f.rAbove, f.tDown, f.rBelow, f.tUp};
            for (int k = 0; k < 4; ++k) {
                for (int row = 0; row < count; ++row) {
                    const cd want = row == col ? expected[k] : cd(0.0);
                    worst = std::max(worst, std::abs(ToStd(blocks[k]->At(row, col)) - want));
                }
            }
        }
    }
    return worst;
}

// ---- ScatMatrix bookkeeping ----

TEST(ScatMatrix, BindCountsBordersFromOneAndRefusesNumbersOutsideTheGrating) {
    Grating g(3, false, 1, 1);
    ScatMatrix s;
    for (int number : {0, 4, -1}) {
        s.Bind(&g, number, true);
        EXPECT_EQ(s.border, -1) << number;
        EXPECT_EQ(s.perfect, 0);
    }
    s.Bind(&g, 1, false);
    EXPECT_EQ(s.border, 0);
    EXPECT_EQ(s.fromBelow, 1); // not the last border: always from below
    s.Bind(&g, 3, false);
    EXPECT_EQ(s.border, 2);
    EXPECT_EQ(s.fromBelow, 0);
    s.Bind(&g, 3, true);
    EXPECT_EQ(s.fromBelow, 1);
    EXPECT_EQ(s.perfect, 0);

    Grating perfect(2, true, 1, 1);
    s.Bind(&perfect, 2, true);
    EXPECT_EQ(s.perfect, 1);
    EXPECT_EQ(s.fromBelow, 0); // no medium below a perfect conductor
    s.Bind(&perfect, 1, false);
    EXPECT_EQ(s.perfect, 0);
    EXPECT_EQ(s.fromBelow, 1);
}

TEST(ScatMatrix, BlockShapesFollowTheDirectionsAndPolarisations) {
    Grating g(2, false, 1, 1);
    ScatMatrix s;
    s.Bind(&g, 1, true);
    s.SetOrderRanges(-2, 2, -1, 1); // u = 5, l = 3
    EXPECT_EQ(s.upperCount, 5);
    EXPECT_EQ(s.lowerCount, 3);
    for (bool tm : {false, true}) {
        EXPECT_EQ(s.ReflectionAbove(tm).Rows(), 5);
        EXPECT_EQ(s.ReflectionAbove(tm).Cols(), 5);
        EXPECT_EQ(s.TransmissionDown(tm).Rows(), 3);
        EXPECT_EQ(s.TransmissionDown(tm).Cols(), 5);
        EXPECT_EQ(s.ReflectionBelow(tm).Rows(), 3);
        EXPECT_EQ(s.ReflectionBelow(tm).Cols(), 3);
        EXPECT_EQ(s.TransmissionUp(tm).Rows(), 5);
        EXPECT_EQ(s.TransmissionUp(tm).Cols(), 3);
    }
    EXPECT_EQ(s.upperBetas.Rows(), 5);
    EXPECT_EQ(s.lowerBetas.Rows(), 3);

    // From below clear (the last border): R↓ and T↓↑ keep l columns and no rows. TE off: its
    // blocks are left alone.
    s.Bind(&g, 2, false);
    s.te = 0;
    s.SetOrderRanges(-1, 1, -3, 3); // u = 3, l = 7
    EXPECT_EQ(s.ReflectionBelow(true).Rows(), 0);
    EXPECT_EQ(s.ReflectionBelow(true).Cols(), 7);
    EXPECT_EQ(s.TransmissionUp(true).Rows(), 0);
    EXPECT_EQ(s.TransmissionUp(true).Cols(), 7);
    EXPECT_EQ(s.TransmissionDown(true).Rows(), 7);
    EXPECT_EQ(s.TransmissionDown(true).Cols(), 3);
    EXPECT_EQ(s.ReflectionAbove(false).Rows(), 5); // TE kept its earlier shape

    // From above clear: R↑ and T↑↓ get no rows and l columns.
    s.fromAbove = 0;
    s.SetOrderRanges(-1, 1, -3, 3);
    EXPECT_EQ(s.ReflectionAbove(true).Rows(), 0);
    EXPECT_EQ(s.ReflectionAbove(true).Cols(), 7);
    EXPECT_EQ(s.TransmissionDown(true).Rows(), 0);
}

TEST(ScatMatrix, PerfectLastBorderHasOnlyReflectionFromAbove) {
    Grating g(1, true, 1, 1);
    ScatMatrix s;
    s.Bind(&g, 1, true);
    s.lowerOrders = OrderRange(-7, 7, 1);
    s.lowerCount = 15;
    s.SetOrderRanges(-2, 2, -1, 1);
    EXPECT_EQ(s.lowerOrders.first, -7); // kept: there is no medium below
    EXPECT_EQ(s.lowerCount, 15);
    for (bool tm : {false, true}) {
        EXPECT_EQ(s.ReflectionAbove(tm).Rows(), 5);
        EXPECT_EQ(s.ReflectionAbove(tm).Cols(), 5);
        EXPECT_EQ(s.TransmissionDown(tm).Count(), 0);
        EXPECT_EQ(s.ReflectionBelow(tm).Count(), 0);
        EXPECT_EQ(s.TransmissionUp(tm).Count(), 0);
    }
    EXPECT_EQ(s.upperBetas.Rows(), 5);
    EXPECT_EQ(s.lowerBetas.Count(), 0);
}

// ---- flat border: Fresnel ----

struct SFresnelCase {
    const char* name;
    SMedium above;
    SMedium below;
    double theta;
    bool inner;
    std::vector<int> points;
    double tolerance; // at the last point count
};

// With the separating driver's order factor (N/2 Rayleigh orders per series for N points) the
// series of neighbouring points on a flat border are cut where their terms still fall only as
// 1/n, so the border matrices converge at first order in 1/N: each doubling must take at least
// a third off the deviation. A metal's skin depth (here 1/Im k ≈ 0.035 period) needs more
// points before that regime starts. The permeabilities differ in two cases, which decides the
// TE projection of waves from below.
TEST(InterfaceSolver, FlatBorderApproachesFresnel) {
    const SFresnelCase cases[] = {
        {"glass", {1.0, 1.0}, {1.5, 1.0}, 20.0, false, {16, 32, 64, 128}, 1e-3},
        {"magnetic substrate", {1.0, 1.0}, {1.4, 1.8}, 30.0, false, {16, 32, 64, 128}, 1.5e-3},
        {"magnetic layer over a denser medium",
         {1.3, 0.7},
         {2.1, 1.6},
         10.0,
         true,
         {16, 32, 64, 128},
         2e-3},
        {"absorbing metal", {1.0, 1.0}, {cd(0.3, 3.2), 1.0}, 15.0, false, {64, 128, 256}, 1.2e-2},
    };
    for (const SFresnelCase& c : cases) {
        SCOPED_TRACE(c.name);
        double last = 1e300;
        for (int points : c.points) {
            SBorderProblem p;
            p.above = c.above;
            p.below = c.below;
            p.theta = c.theta;
            p.inner = c.inner;
            p.points = points;
            p.Build();
            EXPECT_GE(p.Solve(), 1.0);
            const double d = FresnelDeviation(p);
            EXPECT_LT(d, 0.67 * last) << points << " points";
            last = d;
        }
        EXPECT_LT(last, c.tolerance);
    }
}

// ---- perfect conductor ----

// Efficiency of reflected order o of incident order 0: |r|²·Re β_o / β_0.
double ReflectedPower(SBorderProblem& p, bool tm) {
    const CmplMatrix& R = p.scat.ReflectionAbove(tm);
    const double b0 = SBorderProblem::Beta(p.KAbove(), p.AlphaOf(0)).real();
    double sum = 0.0;
    for (int row = 0; row < R.Rows(); ++row) {
        const double b = SBorderProblem::Beta(p.KAbove(), p.AlphaOf(row - p.orders)).real();
        sum += std::norm(ToStd(R.At(row, p.orders))) * b / b0;
    }
    return sum;
}

TEST(InterfaceSolver, PerfectConductorReflectsEverything) {
    // Flat: r = −1 for TE (u = 0) and +1 for TM (∂_n u = 0) in the specular order.
    double last[2] = {1e300, 1e300};
    for (int points : {32, 64}) {
        SBorderProblem p;
        p.perfect = true;
        p.points = points;
        p.Build();
        EXPECT_GE(p.Solve(), 1.0);
        const double d[2] = {std::abs(ToStd(p.scat.reflectAboveTE.At(p.orders, p.orders)) + 1.0),
                             std::abs(ToStd(p.scat.reflectAboveTM.At(p.orders, p.orders)) - 1.0)};
        for (int tm : {0, 1}) {
            EXPECT_LT(d[tm], 0.67 * last[tm]) << points << " points";
            last[tm] = d[tm];
        }
    }
    EXPECT_LT(last[0], 1e-3);
    EXPECT_LT(last[1], 1e-3);
    // Corrugated (depth 0.2 period, four propagating orders): the reflected efficiencies sum
    // to 1 for either polarisation.
    for (int points : {100, 200}) {
        SBorderProblem p;
        p.perfect = true;
        p.wavelength = 0.45;
        p.theta = 10.0;
        p.depth = 0.2;
        p.points = points;
        p.orders = 4;
        p.Build();
        EXPECT_GE(p.Solve(), 1.0);
        EXPECT_LT(std::abs(ReflectedPower(p, false) - 1.0), 3e-5) << "TE " << points << " points";
        EXPECT_LT(std::abs(ReflectedPower(p, true) - 1.0), 3e-5) << "TM " << points << " points";
    }
}

// ---- lossless corrugated border: unitarity ----

// Deviation from unitarity, max |SᴴS − I|, of the power-normalised scattering matrix of the
// propagating orders on both sides: channel o of a medium carries the power |a|²·w_o with
// w_o = β_o/μ (TE) or β_o/ε (TM), and S(out, in)·sqrt(w_out / w_in) must be unitary when
// nothing is absorbed.
double UnitarityDeviation(SBorderProblem& p, bool tm) {
    struct SChannel {
        bool below;
        int index; // row/column in the border's blocks
        double weight;
    };
    std::vector<SChannel> channels;
    for (bool below : {false, true}) {
        const SMedium& m = below ? p.below : p.above;
        const cd k = below ? p.KBelow() : p.KAbove();
        for (int o = -p.orders; o <= p.orders; ++o) {
            const double a = p.AlphaOf(o);
            if (std::abs(a) >= k.real())
                continue;
            const double b = SBorderProblem::Beta(k, a).real();
            channels.push_back({below, o + p.orders, b / (tm ? (m.n * m.n).real() : m.mu.real())});
        }
    }
    const size_t c = channels.size();
    std::vector<cd> S(c * c);
    for (size_t out = 0; out < c; ++out) {
        for (size_t in = 0; in < c; ++in) {
            const SChannel& o = channels[out];
            const SChannel& i = channels[in];
            const CmplMatrix& block =
                i.below ? (o.below ? p.scat.ReflectionBelow(tm) : p.scat.TransmissionUp(tm))
                        : (o.below ? p.scat.TransmissionDown(tm) : p.scat.ReflectionAbove(tm));
            S[out * c + in] = ToStd(block.At(o.index, i.index)) * std::sqrt(o.weight / i.weight);
        }
    }
    double worst = 0.0;
    for (size_t a = 0; a < c; ++a) {
        for (size_t b = 0; b < c; ++b) {
            cd s = 0.0;
            for (size_t k = 0; k < c; ++k)
                s += std::conj(S[k * c + a]) * S[k * c + b];
            worst = std::max(worst, std::abs(s - (a == b ? 1.0 : 0.0)));
        }
    }
    return worst;
}

TEST(InterfaceSolver, LosslessCorrugatedBorderConservesFlux) {
    // A sinusoid of depth 0.2 period between vacuum and a magnetic glass at λ = 0.45 period:
    // four propagating orders above, six below. The deviation halves with every doubling of
    // the points (the separating driver's Green series of half an order per point): 4.5e-4,
    // 2.3e-4, 1.2e-4 (TE) and 4.9e-4, 2.4e-4, 1.2e-4 (TM), 6e-5 at 400 points.
    double last[2] = {1e300, 1e300};
    for (int points : {50, 100, 200}) {
        SBorderProblem p;
        p.wavelength = 0.45;
        p.theta = 10.0;
        p.below = {1.5, 1.3};
        p.depth = 0.2;
        p.points = points;
        p.orders = 4;
        p.Build();
        EXPECT_GE(p.Solve(), 1.0);
        for (bool tm : {false, true}) {
            const double d = UnitarityDeviation(p, tm);
            EXPECT_LT(d, last[tm]) << (tm ? "TM " : "TE ") << points << " points";
            last[tm] = d;
        }
    }
    EXPECT_LT(last[0], 1.5e-4);
    EXPECT_LT(last[1], 1.5e-4);
}

// ---- problem flow ----

TEST(InterfaceSolver, FromBelowAloneGivesTheMatricesOfTheFullProblem) {
    // The problem from below reuses the single-layer values of the problem from above: a run
    // from below only evaluates them afresh and must give the same matrices.
    SBorderProblem full;
    full.depth = 0.15;
    full.points = 40;
    full.below = {1.6, 1.2};
    full.Build();
    full.Solve();
    SBorderProblem alone; // the same problem, from below only
    alone.depth = full.depth;
    alone.points = full.points;
    alone.below = full.below;
    alone.Build();
    alone.Solve(true, true, false);
    EXPECT_EQ(alone.scat.ReflectionAbove(false).Rows(), 0);
    for (bool tm : {false, true}) {
        for (auto block : {&ScatMatrix::ReflectionBelow, &ScatMatrix::TransmissionUp}) {
            const CmplMatrix& a = (full.scat.*block)(tm);
            const CmplMatrix& b = (alone.scat.*block)(tm);
            ASSERT_EQ(a.Rows(), b.Rows());
            ASSERT_EQ(a.Cols(), b.Cols());
            for (int i = 0; i < a.Rows(); ++i)
                for (int j = 0; j < a.Cols(); ++j)
                    EXPECT_LT(std::abs(ToStd(a.At(i, j)) - ToStd(b.At(i, j))), 1e-12);
        }
    }
}

TEST(InterfaceSolver, StagesAndStepsOfOnePolarisationOrBoth) {
    struct SCase {
        bool te, tm;
        int steps;
    };
    for (const SCase& c :
         {SCase{true, false, 85}, SCase{false, true, 85}, SCase{true, true, 150}}) {
        SBorderProblem p;
        p.points = 16;
        p.Build();
        p.progress.SetStage(3);
        p.Solve(c.te, c.tm);
        EXPECT_EQ(p.progress.GetStage(), 5); // one stage per direction
        EXPECT_EQ(p.progress.GetStepsInStage(), c.steps);
        EXPECT_EQ(p.progress.GetStep(), c.steps);
    }
}

TEST(InterfaceSolver, WithoutFromBelowOnlyTheBlocksFromAboveAreFilled) {
    SBorderProblem p;
    p.points = 24;
    p.Build(false); // the last border, from below not asked for
    ASSERT_EQ(p.scat.fromBelow, 0);
    EXPECT_GE(p.Solve(), 1.0);
    for (bool tm : {false, true}) {
        EXPECT_EQ(p.scat.ReflectionBelow(tm).Rows(), 0);
        EXPECT_EQ(p.scat.TransmissionUp(tm).Rows(), 0);
        const SFresnel f = Fresnel(p, 0, tm);
        EXPECT_LT(std::abs(ToStd(p.scat.ReflectionAbove(tm).At(p.orders, p.orders)) - f.rAbove),
                  1e-2);
        EXPECT_LT(std::abs(ToStd(p.scat.TransmissionDown(tm).At(p.orders, p.orders)) - f.tDown),
                  1e-2);
    }
}

TEST(InterfaceSolver, PerfectBorderWithoutFromAboveSolvesNothing) {
    SBorderProblem p;
    p.perfect = true;
    p.points = 16;
    p.Build();
    p.progress.SetStage(2);
    EXPECT_EQ(p.Solve(true, true, false), 0.0);
    EXPECT_EQ(p.progress.GetStage(), 2);
    EXPECT_EQ(p.scat.ReflectionAbove(false).Rows(), 0);
}

// At an exact Rayleigh anomaly (an order grazing along the border, β = 0) the plain plane waves
// divide by zero: the system is not solvable, and the border must fail rather than hand on
// matrices with a conditioning figure.
TEST(InterfaceSolver, UnsolvableSystemFailsTheBorder) {
    for (bool perfect : {false, true}) {
        SBorderProblem p;
        p.wavelength = 1.0; // orders ±1 graze at normal incidence
        p.theta = 0.0;
        p.perfect = perfect;
        p.waveKind = 0;
        p.points = 16;
        p.Build();
        try {
            p.Solve();
            ADD_FAILURE() << "no failure, perfect " << perfect;
        } catch (const CSolvException& e) {
            EXPECT_EQ(e.GetCode(), 1);
        }
    }
}

} // namespace
