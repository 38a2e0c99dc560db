#include "common/constants.h"
#include "kernel/incidence_geometry.h"
#include "model/base/cmpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

constexpr double kDeg = kRadiansPerDegree;

IncidenceGeometry Vacuum(double k0, double psi = 0.0, double b = 1.0, double a = 1.0,
                         Cmpl nBottom = Cmpl(1.0, 0.0)) {
    return IncidenceGeometry(k0, Cmpl(1.0, 0.0), nBottom, Cmpl(1.0, 0.0), Cmpl(1.0, 0.0), 1, 1, psi,
                             b, a);
}

TEST(IncidenceGeometry, GrazingIncidenceSplitsTheBlochWaveNumber) {
    IncidenceGeometry g = Vacuum(kTwoPi * 2.4);
    EXPECT_EQ(g.GetAngle(), 0.0);
    EXPECT_EQ(g.GetReducedAlpha(), 0.0);
    EXPECT_EQ(g.GetIndex(), 0);
    ASSERT_TRUE(g.SetAngle(90.0));
    // α = 4.8π: order 2 and the reduced remainder 0.8π.
    EXPECT_EQ(g.GetIndex(), 2);
    EXPECT_NEAR(g.GetReducedAlpha(), 0.8 * kPi, 1e-13);
    EXPECT_EQ(g.GetAngle(), 90.0);
    ASSERT_TRUE(g.SetNormalIncidence());
    EXPECT_EQ(g.GetReducedAlpha(), 0.0);
}

TEST(IncidenceGeometry, MediaWaveNumbersCarryTheirSigns) {
    IncidenceGeometry g(3.0, Cmpl(1.5, 0.0), Cmpl(2.0, 0.5), Cmpl(1.0, 0.0), Cmpl(1.2, 0.0), 1, -1,
                        0.0, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(g.kTop.re, 1.5);
    // k_bottom = −sqrt(n²·μ)
    const std::complex<double> kb = -std::sqrt(std::pow(std::complex<double>(2.0, 0.5), 2) * 1.2);
    EXPECT_NEAR(g.kBottom.re, kb.real(), 1e-14);
    EXPECT_NEAR(g.kBottom.im, kb.imag(), 1e-14);
}

TEST(IncidenceGeometry, LittrowOrderStepsBackInsideTheLightCone) {
    // A = K/π = 2.6: at 90° the nearest order 3 would need sin θ = 3/2.6; order 2 returns.
    IncidenceGeometry g = Vacuum(2.6 * kPi);
    ASSERT_TRUE(g.SetLittrowAngle(90.0));
    const double alpha = std::sin(g.GetAngle() * kDeg) * 2.6 * kPi;
    // Order d = −2 goes back along the incidence: α + 2πd = −α.
    EXPECT_NEAR(alpha + kTwoPi * -2, -alpha, 1e-12);
    ASSERT_TRUE(g.SetLittrowAngle(30.0)); // 2.6·0.5 = 1.3 → order −1
    EXPECT_NEAR(std::sin(g.GetAngle() * kDeg), 1.0 / 2.6, 1e-14);
}

TEST(IncidenceGeometry, ConstantDeviationLeavesTheOrderAtTheDeviation) {
    const double K = kTwoPi * 1.6;
    IncidenceGeometry g = Vacuum(K);
    for (int p : {-1, 1, -2})
        for (double delta : {10.0, 20.0, 35.0}) {
            ASSERT_TRUE(g.SetDeviationAngle(p, delta)) << p << " " << delta;
            // Order p leaves at θ_p with sin θ_p = sin θ + 2πp/K; θ + θ_p is the deviation.
            const double t = g.GetAngle() * kDeg;
            const double tp = std::asin(std::sin(t) + kTwoPi * p / K);
            EXPECT_NEAR((t + tp) / kDeg, delta, 1e-9) << p << " " << delta;
        }
    EXPECT_FALSE(g.SetDeviationAngle(-4, 20.0)); // |πp/(K cos δ/2)| > 1
}

TEST(IncidenceGeometry, FindAngleSolvesTheGratingEquation) {
    // ψ = 0 and equal media: R(t) = |sin t − sin(φ − t) + p·a/b|.
    IncidenceGeometry g = Vacuum(kTwoPi, 0.0, 2.0, 1.0);
    ASSERT_TRUE(g.FindAngle(0, 0.6 / kDeg));
    EXPECT_NEAR(g.GetAngle(), 0.3 / kDeg, 1e-3); // t = φ/2, to the search's 0.001°
    ASSERT_TRUE(g.FindAngle(1, 0.6 / kDeg));
    // sin t − sin(0.6 − t) = −0.5, solved by bisection.
    double lo = -kPi / 2, hi = 0.3;
    for (int it = 0; it < 100; ++it) {
        const double m = 0.5 * (lo + hi);
        (std::sin(m) - std::sin(0.6 - m) + 0.5 > 0.0 ? hi : lo) = m;
    }
    EXPECT_NEAR(g.GetAngle(), lo / kDeg, 1e-3);
    IncidenceGeometry lossy = Vacuum(kTwoPi, 0.0, 2.0, 1.0, Cmpl(1.5, 0.01));
    EXPECT_FALSE(lossy.FindAngle(1, 0.6 / kDeg));
    EXPECT_EQ(lossy.GetAngle(), 0.0);
}

TEST(IncidenceGeometry, FixedFocusOrder) {
    IncidenceGeometry g = Vacuum(kTwoPi, 0.0, 10.0, 1.0);
    const Cmpl one(1.0, 0.0), glass(1.5, 0.0);
    // ψ = 0: β = asin(1.5 sin φ), order trunc(sin(φ − β)·b·K_b/a).
    const double beta = std::asin(1.5 * std::sin(0.3));
    EXPECT_EQ(g.FixedFocusOrder(0.3 / kDeg, one, one, glass, one, one, one, 1, 1),
              static_cast<int>(std::trunc(std::sin(0.3 - beta) * 10.0)));
    EXPECT_EQ(g.FixedFocusOrder(0.3 / kDeg, one, one, glass, one, one, one, 1, 1), -1);
    // 1.5 sin 1.0 > 1: the refraction does not exist.
    EXPECT_EQ(g.FixedFocusOrder(1.0 / kDeg, one, one, glass, one, one, one, 1, 1), 0);
}

TEST(CmplPolarForm, ArgumentOfANegativeRealAndOfZero) {
    EXPECT_DOUBLE_EQ(Cmpl(-2.0, 0.0).Arg(), kPi);
    double r = 1.0, phi = 1.0;
    Cmpl(0.0, 0.0).ToPolar(r, phi);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(phi, 0.0);
    EXPECT_TRUE(Cmpl(3.0, 0.0) == 3.0);
}

} // namespace
