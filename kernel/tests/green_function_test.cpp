#include "common/constants.h"
#include "ewald_reference.h"
#include "kernel/grating.h"
#include "kernel/green_function.h"
#include "kernel/plane_wave.h"
#include "kernel/profile_sintra.h"
#include "kernel/trapezoid.h"
#include "table_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using C = std::complex<double>;

C Std(const Cmpl& z) {
    return {z.re, z.im};
}

// Splitting parameter of the Ewald sum: √π, larger for strongly absorbing media so that the
// series in (k/2E)² stays short.
double Splitting(C k) {
    return std::fmax(std::sqrt(kPi), std::abs(k) / 4.0);
}

// The kernel's Green function and its two normal derivatives from the Ewald reference, for
// the offset (dx, dy) of the first point from the second; normals at the first and the second
// point.
struct Reference {
    C value, atFirst, atSecond;
};

Reference FromEwald(C k, double alpha0, double dx, double dy, double n1x, double n1y, double n2x,
                    double n2y) {
    const EwaldSum s = EwaldLatticeSum(k, alpha0, dx, dy, Splitting(k));
    // G = −e^{−iα₀dx} S; ∂/∂n₁ G = −e^{−iα₀dx} n₁·∇S; ∂/∂n₂ G = +e^{−iα₀dx} n₂·∇S.
    const C bloch = std::exp(C(0.0, -alpha0 * dx));
    return {-bloch * s.value, -bloch * (n1x * s.dx + n1y * s.dy),
            bloch * (n2x * s.dx + n2y * s.dy)};
}

TEST(EwaldReference, AgreesWithALatticeSumOfModifiedBesselFunctions) {
    // For k = iκ the lattice sum (i/4)H₀⁽¹⁾(iκR) = K₀(κR)/2π converges exponentially, and
    // libstdc++'s cyl_bessel_k evaluates it independently of the Ewald splitting.
    const double kappa = 3.0, alpha0 = 0.7;
    for (auto [x, y] : {std::pair{0.23, 0.4}, std::pair{0.61, 0.0}, std::pair{0.9, -1.3}}) {
        C direct = 0.0;
        for (int m = -40; m <= 40; ++m)
            direct += std::exp(C(0.0, alpha0 * m)) *
                      std::cyl_bessel_k(0.0, kappa * std::hypot(x - m, y)) / kTwoPi;
        const C ewald = EwaldLatticeSum(C(0.0, kappa), alpha0, x, y).value;
        EXPECT_LT(std::abs(ewald - direct), 1e-13 * std::abs(direct)) << x << " " << y;
    }
}

TEST(EwaldReference, DoesNotDependOnTheSplittingParameter) {
    for (C k : {C(kTwoPi * 1.37, 0.0), C(7.5, 1.9)})
        for (auto [x, y] : {std::pair{0.13, 0.0}, std::pair{0.31, 0.45}, std::pair{0.77, 3.0}}) {
            const EwaldSum a = EwaldLatticeSum(k, 1.3, x, y, std::sqrt(kPi));
            const EwaldSum b = EwaldLatticeSum(k, 1.3, x, y, 1.4 * std::sqrt(kPi));
            EXPECT_LT(std::abs(a.value - b.value), 1e-12 * std::abs(a.value));
            EXPECT_LT(std::abs(a.dx - b.dx), 1e-12 * std::abs(a.dx));
            EXPECT_LE(std::abs(a.dy - b.dy), 1e-12 * std::abs(a.dy));
        }
}

// ---- the Rayleigh series against the Ewald sum ----

struct MediumCase {
    const char* what;
    C k;
    double alpha0;
};

// A medium between two explicitly placed borders: same-border offsets with |dy| from 0 (two
// points at equal height on each border) to 1.1, cross offsets from 1.7 to 3 periods.
class GreenAgainstEwald : public testing::TestWithParam<MediumCase> {};

TEST_P(GreenAgainstEwald, ValuesAndBothNormalDerivatives) {
    const MediumCase& mc = GetParam();
    TableProfile upper({0.0, 0.13, 0.31, 0.5, 0.77}, {0.0, 0.0, 0.45, -0.2, 0.9});
    upper.Normals({-0.3, 0.0, 0.5, 0.2, -0.7}, {1.0, 1.0, 0.8, 1.0, 0.6});
    TableProfile lower({0.05, 0.4, 0.62, 0.9}, {0.0, 0.3, -0.1, 0.0});
    lower.Normals({0.1, -0.4, 0.3, 0.0}, {1.0, 0.9, 1.0, 1.0});
    Grating g(2, false, 0, 0);
    g.SetBorder(0, &upper, 0.2, 0.0);
    g.SetBorder(1, &lower, 0.57, 2.1);
    // k₀ = 1 and the index n = k of the middle medium.
    g.SetIndex(1, Cmpl(mc.k.real(), mc.k.imag()));
    g.SetIncidence(1.0, mc.alpha0);
    g.PrepareWaves();
    g.SelectMedium(1, false);
    GreenFunction& G = *g.green;
    ASSERT_EQ(G.orders[0], 5000); // 1000 orders per point
    ASSERT_EQ(G.orders[1], 4000);

    const Profile* border[2] = {&upper, &lower};
    int checked = 0;
    double worst = 0.0;
    const auto check = [&](int A, int i, int B, int j) {
        const double dx = g.PointX(A, i) - g.PointX(B, j);
        const double dy = g.PointY(A, i) - g.PointY(B, j);
        const Reference r =
            FromEwald(mc.k, mc.alpha0, dx, dy, border[A]->NormalX(i), border[A]->NormalY(i),
                      border[B]->NormalX(j), border[B]->NormalY(j));
        Cmpl v, d1, d2;
        if (A == B) {
            v = G.Value(A, i, j);
            d1 = G.DerivativeAtFirst(A, i, j);
            d2 = G.DerivativeAtSecond(A, i, j);
        } else if (A == 0) {
            v = G.Value01(i, j);
            d1 = G.DerivativeAtFirst01(i, j);
            d2 = G.DerivativeAtSecond01(i, j);
        } else {
            v = G.Value10(i, j);
            d1 = G.DerivativeAtFirst10(i, j);
            d2 = G.DerivativeAtSecond10(i, j);
        }
        // 1e-8 relative; the series stops at terms below 1e-12, which bounds the absolute
        // accuracy of the values that are themselves that small (a metal at 3 periods).
        const auto ok = [&](const Cmpl& got, C want, const char* what) {
            const double err = std::abs(Std(got) - want);
            if (std::abs(want) > 1e-6)
                worst = std::max(worst, err / std::abs(want));
            EXPECT_LE(err, 1e-8 * std::abs(want) + 2e-12)
                << what << " A" << A << " i" << i << " B" << B << " j" << j << " dy " << dy << ": "
                << Std(got) << " vs " << want;
        };
        ok(v, r.value, "value");
        ok(d1, r.atFirst, "derivative at the first point");
        ok(d2, r.atSecond, "derivative at the second point");
        ++checked;
    };
    for (int A = 0; A < 2; ++A)
        for (int i = 0; i < border[A]->pointCount; ++i)
            for (int B = 0; B < 2; ++B)
                for (int j = 0; j < border[B]->pointCount; ++j)
                    if (A != B || i != j)
                        check(A, i, B, j);
    EXPECT_EQ(checked, 20 + 12 + 2 * 20);
    RecordProperty("worst_relative_error", testing::PrintToString(worst));
}

INSTANTIATE_TEST_SUITE_P(
    Media, GreenAgainstEwald,
    testing::Values(MediumCase{"lossless", C(kTwoPi * 1.37, 0.0), 1.3},
                    MediumCase{"lossless_alpha_near_minus_pi", C(kTwoPi * 1.37, 0.0), -2.9},
                    MediumCase{"absorbing", C(7.5, 1.9), 1.3},
                    MediumCase{"metal", C(0.9, 12.0), 0.6}),
    [](const testing::TestParamInfo<MediumCase>& info) { return std::string(info.param.what); });

// ---- the series controls ----

TEST(GreenFunction, TailEstimateSumsTheSlowHalfSeries) {
    // Two points at the same height: the terms fall off only like 1/n, and the geometric tail
    // beyond a short order limit recovers what the truncation loses.
    TableProfile flat({0.0, 0.3}, {0.0, 0.0});
    const C k(kTwoPi * 1.37, 0.0);
    ScalarPlaneWave w;
    w.Setup(Cmpl(k.real(), 0.0), 1.3);
    GreenFunction G;
    G.Attach(&w, &flat, nullptr, 40, 0);
    const C ref = FromEwald(k, 1.3, -0.3, 0.0, 0, 1, 0, 1).value;
    const double withTail = std::abs(Std(G.Value(0, 0, 1)) - ref);
    G.noTailEstimate = 1;
    const double without = std::abs(Std(G.Value(0, 0, 1)) - ref);
    EXPECT_GT(without, 1e-4); // truncated after order 40
    EXPECT_LT(withTail, 1e-6);
    // With no order limit at all the orders −1, 0 and 1 are still summed.
    G.Attach(&w, &flat, nullptr, 0, 0);
    Cmpl t =
        w.GreenTermAt(0, -0.3, 0.0) + w.GreenTermAt(-1, -0.3, 0.0) + w.GreenTermAt(1, -0.3, 0.0);
    const Cmpl expected(0.5 * t.im, -0.5 * t.re); // −(i/2)·Σ
    const Cmpl got = G.Value(0, 0, 1);
    EXPECT_NEAR(got.re, expected.re, 1e-15);
    EXPECT_NEAR(got.im, expected.im, 1e-15);
}

// ---- diagonal values ----

TEST(GreenFunction, DiagonalValueIsTheRegularPartAtTheCellsLogarithm) {
    // G(r) = ln r / 2π + R + O(r² ln r) near the source; the diagonal value R + ln(h·J)/2π is
    // G at the distance h·J/2π along the border (averaged over both sides: the odd part of
    // e^{−iα₀dx}G is of order r).
    const C k(6.1, 0.4);
    const double alpha0 = 0.9;
    for (double tilt : {0.0, 0.5}) {
        const int n = 2048;
        TableProfile p({0.0}, {0.0});
        p.pointX.assign(n, 0.0);
        p.pointY.assign(n, 0.0);
        p.normalX.assign(n, -std::sin(tilt));
        p.normalY.assign(n, std::cos(tilt));
        p.curvature.assign(n, 0.0);
        p.pointCount = n;
        p.step = 1.0 / n;
        p.mode = 0; // parametrised by x: J = 1/n_y
        ScalarPlaneWave w;
        w.Setup(Cmpl(k.real(), k.imag()), alpha0);
        GreenFunction G;
        G.Attach(&w, &p, nullptr, 200000, 0);
        const double r = p.step * p.Jacobian(0) / kTwoPi;
        const double dx = r * std::cos(tilt), dy = r * std::sin(tilt);
        const C ref = 0.5 * (FromEwald(k, alpha0, dx, dy, 0, 1, 0, 1).value +
                             FromEwald(k, alpha0, -dx, -dy, 0, 1, 0, 1).value);
        const Cmpl diag = G.Value(0, 7, 7);
        EXPECT_LT(std::abs(Std(diag) - ref), 1e-7 * std::abs(ref)) << tilt;
    }
}

// Richardson limit of the kernel K(i, i ± m) at the point itself: with a = mean of the two
// neighbours at distance m, K(i, i) = (4·a(1) − a(2))/3 + O(h⁴) on a smooth border.
template <class F> C NeighbourLimit(F kernel, int i) {
    const C a1 = 0.5 * (Std(kernel(i, i + 1)) + Std(kernel(i, i - 1)));
    const C a2 = 0.5 * (Std(kernel(i, i + 2)) + Std(kernel(i, i - 2)));
    return (4.0 * a1 - a2) / 3.0;
}

TEST(GreenFunction, DiagonalDerivativesContinueTheKernelAlongACurvedBorder) {
    // On a smooth border the double-layer kernel is continuous at the source: its diagonal
    // value is the limit of its neighbours. The curvature term κ/4π and the α₀ term of the
    // derivative constant are what make it so.
    Profile_sintra p;
    ASSERT_TRUE(p.SetSinusoidal(0.12));
    p.pointCount = 512;
    p.mode = 0;
    p.Discretize();
    const C k(0.5, 0.0);
    const double alpha0 = 0.4;
    ScalarPlaneWave w;
    w.Setup(Cmpl(k.real(), 0.0), alpha0);
    GreenFunction G;
    G.Attach(&w, &p, nullptr, 20000, 0);
    for (int i : {64, 200, 256, 300}) {
        const C first =
            NeighbourLimit([&](int a, int b) { return G.DerivativeAtFirst(0, a, b); }, i);
        const C second =
            NeighbourLimit([&](int a, int b) { return G.DerivativeAtSecond(0, a, b); }, i);
        EXPECT_LT(std::abs(Std(G.DerivativeAtFirst(0, i, i)) - first), 2e-4) << i;
        EXPECT_LT(std::abs(Std(G.DerivativeAtSecond(0, i, i)) - second), 2e-4) << i;
        // Without the α₀ term the diagonal misses (α₀/2π)·n_x.
        if (std::fabs(p.NormalX(i)) > 0.1) {
            G.noAlpha0Term = 1;
            G.PrepareSelfTerms(0);
            EXPECT_GT(std::abs(Std(G.DerivativeAtFirst(0, i, i)) - first), 2e-3) << i;
            G.noAlpha0Term = 0;
            G.PrepareSelfTerms(0);
        }
    }
}

TEST(GreenFunction, DiagonalDerivativesOnAStraightFacet) {
    // Mid-facet points of a triangular groove: no curvature, and the tangential part of the
    // kernel (with its α₀ term) is continuous along the facet.
    Profile_tra t;
    ASSERT_TRUE(t.SetTriangular(30.0, 60.0, -1.0));
    t.pointCount = 400;
    t.mode = 0;
    t.Discretize();
    const C k(kTwoPi * 0.8, 0.05);
    const double alpha0 = -1.1;
    ScalarPlaneWave w;
    w.Setup(Cmpl(k.real(), k.imag()), alpha0);
    GreenFunction G;
    G.Attach(&w, &t, nullptr, 20000, 0);
    for (int i : {60, 150, 330}) {
        ASSERT_FALSE(t.IsCorner(i));
        const C first =
            NeighbourLimit([&](int a, int b) { return G.DerivativeAtFirst(0, a, b); }, i);
        EXPECT_LT(std::abs(Std(G.DerivativeAtFirst(0, i, i)) - first), 1e-5) << i;
        const C second =
            NeighbourLimit([&](int a, int b) { return G.DerivativeAtSecond(0, a, b); }, i);
        EXPECT_LT(std::abs(Std(G.DerivativeAtSecond(0, i, i)) - second), 1e-5) << i;
    }
}

TEST(GreenFunction, DiagonalsTakeNoSeriesAndDifferOnlyInTheConstantsSign) {
    Profile_sintra p;
    ASSERT_TRUE(p.SetSinusoidal(0.1));
    p.pointCount = 64;
    p.mode = 1;
    p.Discretize();
    ScalarPlaneWave w;
    w.Setup(Cmpl(5.0, 0.0), 0.3);
    GreenFunction G;
    G.Attach(&w, &p, nullptr, 100, 0);
    for (int i : {0, 10, 32}) {
        const Cmpl v = G.Value(0, i, i);
        EXPECT_NEAR(v.re, G.valueConst[0].re + std::log(p.Jacobian(i)) / kTwoPi, 1e-15);
        EXPECT_EQ(v.im, G.valueConst[0].im);
        // ∂/∂n at the first point minus at the second: 2·(D/2)·n_x; their sum: 2·κ/4π.
        const Cmpl d1 = G.DerivativeAtFirst(0, i, i), d2 = G.DerivativeAtSecond(0, i, i);
        const Cmpl diff = d1 - d2, sum = d1 + d2;
        EXPECT_NEAR(diff.re, 2 * G.derivConst[0].re * p.NormalX(i), 1e-14);
        EXPECT_NEAR(diff.im, 2 * G.derivConst[0].im * p.NormalX(i), 1e-14);
        EXPECT_NEAR(sum.re, 2 * p.Curvature(i) / (4 * kPi), 1e-14);
        EXPECT_NEAR(sum.im, 0.0, 1e-15);
    }
}

} // namespace
