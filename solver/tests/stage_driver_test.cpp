// What both stage drivers share: the analytic flat-border matrices, the flat-stack reference
// solve (against the characteristic-matrix method of thin-film optics and the closed form of a
// film at its critical angle), the Green-function cache flags of the media and the phase rule.

#include "kernel/grating.h"
#include "kernel/profile_sintra.h"
#include "solver/cmpl_matrix.h"
#include "solver/solver_progress.h"
#include "solver/stage_driver.h"
#include "solver/tests/stage_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stage_test;

namespace {

CStageDriver MakeDriver(CInParams& in, SStageSolverLink link = {}) {
    return CStageDriver(&in, nullptr, nullptr, nullptr, nullptr, nullptr, link, 0.0, 0.0);
}

struct SFlatCase {
    const char* name;
    std::vector<cd> n;
    std::vector<double> d; // nm
    double thetaDeg;
};

// One interface, a single film, a two-film coating, lossless and absorbing substrates.
const SFlatCase kFlatCases[] = {
    {"glass", {1.0, 1.5}, {}, 30.0},
    {"glass, grazing", {1.0, 1.5}, {}, 85.0},
    {"total reflection", {1.5, 1.0}, {}, 60.0},
    {"aluminium", {1.0, cd(1.2, 7.26)}, {}, 40.0},
    {"film on glass", {1.0, 2.1, 1.5}, {137.0}, 20.0},
    {"film on gold", {1.0, 1.38, cd(0.2, 3.3)}, {250.0}, 55.0},
    {"absorbing film", {1.0, cd(3.9, 0.4), 1.46}, {80.0}, 10.0},
    {"two films", {1.3, 2.3, 1.38, cd(0.13, 6.1)}, {110.0, 190.0}, 45.0},
    {"thick tunnel gap", {1.7, 1.0, 1.7}, {2000.0}, 50.0},
};

class FlatStack : public ::testing::TestWithParam<SFlatCase> {};

TEST_P(FlatStack, MatchesCharacteristicMatrix) {
    const SFlatCase& c = GetParam();
    const int media = static_cast<int>(c.n.size());
    StackInput s(media);
    for (int k = 0; k < media; ++k)
        s.SetMedium(k, c.n[k].real(), c.n[k].imag());
    for (int k = 1; k + 1 < media; ++k)
        s.SetThickness(k, c.d[k - 1]);
    CSolverProgress progress;
    SStageSolverLink link;
    link.progress = &progress;
    CStageDriver driver = MakeDriver(s.in, link);
    const double theta = c.thetaDeg * kRadiansPerDegree;
    const SFlatStackResult r = driver.SolveFlatStack(theta, 1.0);

    SFilmStack ref;
    ref.n = c.n;
    ref.d = c.d;
    ref.wavelength = 1000.0;
    ref.theta = theta;
    cd rTE, tTE, rTM, tTM;
    ref.Amplitudes(false, &rTE, &tTE);
    ref.Amplitudes(true, &rTM, &tTM);
    EXPECT_NEAR(r.reflectanceTE, std::norm(rTE), 1e-8) << c.name;
    EXPECT_NEAR(r.reflectanceTM, std::norm(rTM), 1e-8) << c.name;
    EXPECT_NEAR(r.transmissionTE, std::norm(tTE), 1e-8) << c.name;
    EXPECT_NEAR(r.transmissionTM, std::norm(tTM), 1e-8) << c.name;
    // β of medium 0 and of the substrate, in radians per period (period 300 nm).
    const double alpha = 2.0 * kPi / 1000.0 * c.n[0].real() * std::sin(theta);
    const cd b0 = ref.Beta(0, alpha) * 300.0, bs = ref.Beta(media - 1, alpha) * 300.0;
    EXPECT_NEAR(r.betaIncidence.re, b0.real(), 1e-9);
    EXPECT_NEAR(r.betaIncidence.im, b0.imag(), 1e-9);
    EXPECT_NEAR(r.betaSubstrate.re, bs.real(), 1e-9);
    EXPECT_NEAR(r.betaSubstrate.im, bs.imag(), 1e-9);
    // Every flat border advances the stage by 2.
    EXPECT_EQ(progress.GetStage(), 2 * (media - 1));

    // Energy: a lossless stack reflects and transmits everything,
    //   |r|² + |t|²·Re(β_s/p_s)/(β₀/p₀) = 1 (p = μ for TE, ε for TM).
    if (c.n.back().imag() == 0.0 && c.n[0].imag() == 0.0) {
        const double lossless = [&] {
            for (const cd& n : c.n)
                if (n.imag() != 0.0)
                    return 0.0;
            return 1.0;
        }();
        if (lossless == 1.0) {
            const double te = (bs / b0).real();
            const double tm = (bs / b0 * (c.n[0] * c.n[0]) / (c.n.back() * c.n.back())).real();
            EXPECT_NEAR(r.reflectanceTE + r.transmissionTE * te, 1.0, 1e-10) << c.name;
            EXPECT_NEAR(r.reflectanceTM + r.transmissionTM * tm, 1.0, 1e-10) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks, FlatStack, ::testing::ValuesIn(kFlatCases));

// A film whose propagation constant is zero: both half-spaces n = 2, film n = 1 of thickness
// 1/(π√3) μm, λ = 1 μm, 30°: α = k, β_film = 0, the field in the film is linear in y and the
// characteristic matrix is [[1, −i p d], [0, 1]]. With q₀d = 2 (TE) and 1/2 (TM):
//   TE: r = −i q₀d / (2 − i q₀d) → R = T = 1/2;   TM: R = 1/17, T = 16/17.
// The combination of the layer solves 1 − R↓ P R_tot P, which here is of the size of the
// rounded β of the film (~1e-8 of k, from sin 30° in doubles): its rounding error, ~1e-16
// relative to 1, is ~1e-8 relative to it. That bounds the agreement to some 1e-8.
TEST(FlatStackCriticalFilm, ClosedForm) {
    StackInput s(3);
    s.SetMedium(0, 2.0, 0.0);
    s.SetMedium(1, 1.0, 0.0);
    s.SetMedium(2, 2.0, 0.0);
    s.SetThickness(1, 1000.0 / (kPi * std::sqrt(3.0)));
    CStageDriver driver = MakeDriver(s.in);
    const SFlatStackResult r = driver.SolveFlatStack(30.0 * kRadiansPerDegree, 1.0);
    EXPECT_NEAR(r.reflectanceTE, 0.5, 3e-8);
    EXPECT_NEAR(r.transmissionTE, 0.5, 3e-8);
    EXPECT_NEAR(r.reflectanceTM, 1.0 / 17.0, 3e-8);
    EXPECT_NEAR(r.transmissionTM, 16.0 / 17.0, 3e-8);
}

// The scale multiplies the wave number: the stack at λ with scale c equals the stack at λ/c.
TEST(FlatStackScale, ScalesTheWaveNumber) {
    StackInput s(3);
    s.SetMedium(1, 2.1, 0.0);
    s.SetMedium(2, 1.5, 0.0);
    s.SetThickness(1, 137.0);
    CStageDriver driver = MakeDriver(s.in);
    const SFlatStackResult scaled = driver.SolveFlatStack(0.3, 0.8);
    s.in.Wavelength().SetValueIn(1250.0, LENGTH_UNIT_NM);
    const SFlatStackResult plain = driver.SolveFlatStack(0.3, 1.0);
    EXPECT_NEAR(scaled.reflectanceTE, plain.reflectanceTE, 1e-12);
    EXPECT_NEAR(scaled.transmissionTM, plain.transmissionTM, 1e-12);
}

// Over a perfect conductor everything is reflected and nothing transmitted, whatever the
// stack above; the perfect lowest border advances the stage by 1.
TEST(FlatStackPerfect, ReflectsEverything) {
    StackInput s(3);
    s.SetMedium(1, 1.6, 0.0);
    s.SetThickness(1, 333.0);
    s.in.NormalCalculationMode() = 0;
    CSolverProgress progress;
    SStageSolverLink link;
    link.progress = &progress;
    CStageDriver driver = MakeDriver(s.in, link);
    const SFlatStackResult r = driver.SolveFlatStack(0.4, 1.0);
    EXPECT_NEAR(r.reflectanceTE, 1.0, 1e-12);
    EXPECT_NEAR(r.reflectanceTM, 1.0, 1e-12);
    EXPECT_EQ(r.transmissionTE, 0.0);
    EXPECT_EQ(r.transmissionTM, 0.0);
    EXPECT_EQ(progress.GetStage(), 3);
}

// The flat interface of a border gives the Fresnel diagonal for every order, zero elsewhere.
TEST(FlatInterface, FresnelDiagonal) {
    StackInput s(2);
    s.SetMedium(1, 1.5, 0.1);
    CStageDriver driver = MakeDriver(s.in);
    std::unique_ptr<Grating> g = driver.CreateGrating(false, 0.5);
    Profile_sintra flat;
    flat.SetSinusoidal(0.0);
    flat.pointCount = 16;
    flat.Discretize();
    g->SetBorder(0, &flat, 0.0, 0.0);
    const double k = driver.GetKd();
    const double alpha = k * std::sin(0.2);
    g->SetIncidence(k, alpha);
    g->PrepareWaves();
    CmplMatrix m[8];
    driver.BuildFlatInterface(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], *g, 0, 2, false);
    for (int o = -2; o <= 2; ++o) {
        const double a = alpha + 2.0 * kPi * o;
        const cd na(1.0), nb(1.5, 0.1);
        auto beta = [&](cd n) {
            cd b = std::sqrt(k * k * n * n - a * a);
            return b.imag() < 0.0 ? -b : b;
        };
        for (int tm = 0; tm < 2; ++tm) {
            const cd xa = beta(na) / (tm ? na * na : cd(1.0));
            const cd xb = beta(nb) / (tm ? nb * nb : cd(1.0));
            const cd expect[4] = {(xa - xb) / (xa + xb), 2.0 * xa / (xa + xb),
                                  (xb - xa) / (xa + xb), 2.0 * xb / (xa + xb)};
            const CmplMatrix* got[4] = {&m[2 * tm], &m[2 * tm + 1], &m[4 + 2 * tm], &m[5 + 2 * tm]};
            for (int q = 0; q < 4; ++q) {
                const Cmpl z = got[q]->At(o + 2, o + 2);
                EXPECT_NEAR(z.re, expect[q].real(), 1e-12);
                EXPECT_NEAR(z.im, expect[q].imag(), 1e-12);
                const Cmpl off = got[q]->At(o + 2, (o + 3) % 5);
                EXPECT_EQ(off.re, 0.0);
                EXPECT_EQ(off.im, 0.0);
            }
        }
    }
}

// Cache flags of the media: tables (6, 7) are never cached; a trapezoid-family top border
// allows the others always, otherwise only the computation's cache flag does; an inner medium
// between two layers of one border slot has its cross values cached.
TEST(CacheFlags, ByProfileTypeAndCacheRequest) {
    StackInput s(4);
    s.in.GetLayerBorder(1)->ShapeType() = BORDER_LAMELLAR;
    s.in.GetLayerBorder(2)->ShapeType() = BORDER_POLYGONAL;
    s.in.GetLayerBorder(3)->ShapeType() = BORDER_SINUSOIDAL;
    SStageSolverLink link;
    link.cacheFlag = 0;
    CStageDriver d = MakeDriver(s.in, link);
    EXPECT_EQ(d.GetMediumCacheFlags(0), 2);
    EXPECT_EQ(d.GetMediumCacheFlags(1), 1);
    EXPECT_EQ(d.GetMediumCacheFlags(2), 2);
    EXPECT_EQ(d.GetMediumCacheFlags(3), 1);

    // A sinusoidal top border: the cache request decides.
    s.in.GetLayerBorder(1)->ShapeType() = BORDER_SINUSOIDAL;
    s.in.GetLayerBorder(2)->ShapeType() = BORDER_SINUSOIDAL;
    EXPECT_EQ(d.GetMediumCacheFlags(0), 0);
    EXPECT_EQ(d.GetMediumCacheFlags(1), 0);
    d.solver.cacheFlag = 1;
    EXPECT_EQ(d.GetMediumCacheFlags(0), 2);
    EXPECT_EQ(d.GetMediumCacheFlags(1), 1 | 2 | 4);

    // One border slot above and below medium 1: cross values cached without the request.
    d.solver.cacheFlag = 0;
    s.in.GetLayerBorder(1)->ShapeType() = BORDER_LAMELLAR;
    s.Layer(2).SetBorder(s.Layer(1).GetBorderIndex());
    EXPECT_EQ(d.GetMediumCacheFlags(1), 1 | 2 | 4);
}

TEST(Phase, QuadrantsAndWrap) {
    EXPECT_DOUBLE_EQ(PhaseOf(Cmpl(1.0, 1.0)), kPi / 4);
    EXPECT_DOUBLE_EQ(PhaseOf(Cmpl(-1.0, 1.0)), 3 * kPi / 4);
    EXPECT_DOUBLE_EQ(PhaseOf(Cmpl(-1.0, -1.0)), -3 * kPi / 4);
    EXPECT_DOUBLE_EQ(PhaseOf(Cmpl(-1.0, 0.0)), kPi);
    EXPECT_DOUBLE_EQ(PhaseOf(Cmpl(0.0, -2.0)), -kPi / 2);
    EXPECT_DOUBLE_EQ(PhaseOf(Cmpl(0.0, 0.0)), kPi / 2);
    EXPECT_DOUBLE_EQ(WrapPhase(4.0), 4.0 - 2 * kPi);
    EXPECT_DOUBLE_EQ(WrapPhase(-4.0), -4.0 + 2 * kPi);
    EXPECT_DOUBLE_EQ(WrapPhase(3.0), 3.0);
}

} // namespace
