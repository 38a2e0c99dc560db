#include "common/constants.h"
#include "kernel/profile_cubic_spline.h"
#include "kernel/profile_sintra.h"
#include "kernel/profile_trig.h"
#include "model/base/numerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// ∫_a^b f by composite Gauss–Legendre (5 nodes per piece): the reference the chord tables of
// the profiles are checked against.
double Integrate(const std::function<double(double)>& f, double a, double b, int pieces = 400) {
    static const double node[5] = {0.0, -0.5384693101056831, 0.5384693101056831,
                                   -0.9061798459386640, 0.9061798459386640};
    static const double weight[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                     0.2369268850561891, 0.2369268850561891};
    const double h = (b - a) / pieces;
    double sum = 0.0;
    for (int p = 0; p < pieces; ++p) {
        const double mid = a + (p + 0.5) * h;
        for (int k = 0; k < 5; ++k)
            sum += weight[k] * f(mid + 0.5 * h * node[k]);
    }
    return 0.5 * h * sum;
}

double TotalTurning(const Profile& p) {
    double sum = 0.0;
    for (int i = 0; i < p.pointCount; ++i)
        sum += p.Curvature(i) * p.Jacobian(i) * p.step;
    return sum;
}

std::unique_ptr<Profile_trig> MakeTrig(const double* coef, int harmonics, int n, int mode,
                                       bool halfStep = false) {
    auto p = std::make_unique<Profile_trig>();
    p->harmonicCount = harmonics;
    p->coefficients = coef;
    p->pointCount = n;
    p->mode = mode;
    p->halfStep = halfStep;
    p->Discretize();
    return p;
}

// ---- trigonometric profile ----

TEST(TrigProfile, CurvatureOfACosineAtCrestAndTrough) {
    const double coef[3] = {0.0, 0.05, 0.0}; // y = 0.05 cos 2πx
    const auto owned = MakeTrig(coef, 1, 64, 0);
    const Profile_trig& p = *owned;
    // At a crest of a graph, curvature = −y'' = 0.05 (2π)² = 1.974 (y' = 0 there).
    const double k = 0.05 * 4 * kPi * kPi;
    EXPECT_NEAR(p.Curvature(0), k, 2e-3 * k);
    EXPECT_NEAR(p.Curvature(32), -k, 2e-3 * k);
    EXPECT_EQ(p.topY, 0.05);
    EXPECT_EQ(p.topX, 0.0);
    EXPECT_NEAR(p.bottomY, -0.05, 1e-15);
    EXPECT_NEAR(p.bottomX, 0.5, 1e-15);
}

TEST(TrigProfile, CurvatureAgainstTheClosedFormEverywhere) {
    // y = 0.04 cos 2πx + 0.02 sin 4πx: κ = −y''/(1 + y'²)^1.5 at every point.
    const double coef[5] = {0.0, 0.04, 0.0, 0.0, 0.02};
    const auto owned = MakeTrig(coef, 2, 128, 0);
    const Profile_trig& p = *owned;
    for (int i = 0; i < 128; i += 7) {
        const double x = p.pointX[i], w = 2 * kPi;
        const double d1 = -0.04 * w * std::sin(w * x) + 0.02 * 2 * w * std::cos(2 * w * x);
        const double d2 = -0.04 * w * w * std::cos(w * x) - 0.02 * 4 * w * w * std::sin(2 * w * x);
        const double exact = -d2 / std::pow(1 + d1 * d1, 1.5);
        EXPECT_NEAR(p.Curvature(i), exact, 2e-3) << i;
        EXPECT_NEAR(p.Slope(i), d1, 1e-14);
    }
    EXPECT_NEAR(TotalTurning(p), 0.0, 1e-10);
}

TEST(TrigProfile, ConstantSeriesIsFlat) {
    const double coef[1] = {0.1};
    const auto owned = MakeTrig(coef, 0, 16, 0);
    const Profile_trig& p = *owned;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(p.pointY[i], 0.1);
        EXPECT_EQ(p.NormalY(i), 1.0);
        EXPECT_EQ(p.Slope(i), 0.0);
        EXPECT_EQ(p.Curvature(i), 0.0);
    }
    EXPECT_EQ(p.topY, 0.1);
    EXPECT_EQ(p.bottomY, 0.1);
}

// The arc-length mode measures the period's curve with a chord table; N·step must approach
// ∫_0^1 sqrt(1 + y'²) dx, the closer the more points (the table has N²/2 samples).
TEST(TrigProfile, ArcLengthConvergesToTheIntegral) {
    const double coef[3] = {0.0, 0.15, 0.0}; // y = 0.15 cos 2πx, length ≈ 1.2
    const double exact = Integrate(
        [](double x) {
            const double d = -0.15 * 2 * kPi * std::sin(2 * kPi * x);
            return std::sqrt(1 + d * d);
        },
        0.0, 1.0);
    for (int n : {8, 16, 32, 64}) {
        const auto owned = MakeTrig(coef, 1, n, 1);
        const Profile_trig& p = *owned;
        const double length = p.step * n;
        EXPECT_LT(length, exact); // chords are shorter than the arc
        EXPECT_NEAR(length, exact, 4.0 / (static_cast<double>(n) * n * n * n)) << n;
        // Consecutive points are one step of arc apart.
        for (int j = 0; j + 1 < n; ++j) {
            const double arc = Integrate(
                [](double x) {
                    const double d = -0.15 * 2 * kPi * std::sin(2 * kPi * x);
                    return std::sqrt(1 + d * d);
                },
                p.pointX[j], p.pointX[j + 1], 8);
            EXPECT_NEAR(arc, p.step, 20.0 / (static_cast<double>(n) * n * n)) << n << " " << j;
        }
    }
}

TEST(TrigProfile, HalfStepInArcModeKeepsPointsOffTheOrigin) {
    const double coef[3] = {0.0, 0.1, 0.0};
    const auto owned = MakeTrig(coef, 1, 32, 1, true);
    const Profile_trig& p = *owned;
    for (int i = 0; i < 32; ++i)
        EXPECT_GT(p.pointX[i], 0.0);
    EXPECT_LT(p.pointX[31], 1.0);
}

// ---- sine-trapezoidal profile ----

TEST(SineTrapezoid, SettersDeriveTheFreeSize) {
    Profile_sintra p;
    EXPECT_TRUE(p.Set(2, 2, 0.25, 0.25, 0.1));
    EXPECT_NEAR(p.land, 0.25, 1e-15);
    EXPECT_TRUE(p.Set(2, 2, 0.25, 0.5, 0.1)); // land recomputed
    EXPECT_NEAR(p.land, 0.25, 1e-15);
    EXPECT_TRUE(p.Set(-1, 2, 0.25, 0.25, 0.1));
    EXPECT_NEAR(p.leftFrequency, 2.0, 1e-14);
    EXPECT_FALSE(p.Set(1, 1, 0.25, 0.25, 0.1)); // flanks alone fill the period
    EXPECT_FALSE(p.Set(2, 2, 0.25, 0.25, -0.1));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(p.Set(nan, 2, 0.25, 0.25, 0.1));
    EXPECT_FALSE(p.Set(2, 2, 0.25, 0.25, nan));
    EXPECT_FALSE(p.Set(2, 0.0, 0.25, 0.25, 0.1)); // a zero frequency has an infinite flank
    // A refused shape keeps the last good one.
    EXPECT_NEAR(p.leftFrequency, 2.0, 1e-14);
    EXPECT_EQ(p.depth, 0.1);
}

TEST(SineTrapezoid, ZeroDepthIsFlat) {
    Profile_sintra p;
    ASSERT_TRUE(p.Set(2, 2, 0.25, 0.25, 0.0));
    p.pointCount = 10;
    p.mode = 1;
    p.Discretize();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(p.NormalY(i), 1.0);
        EXPECT_EQ(p.pointY[i], 0.0);
        EXPECT_DOUBLE_EQ(p.pointX[i], i / 10.0);
    }
}

TEST(SineTrapezoid, ModeZeroPointsAndJoinCorrections) {
    Profile_sintra p;
    ASSERT_TRUE(p.Set(2, 2, 0.25, 0.25, 0.1));
    p.pointCount = 40;
    p.mode = 0;
    p.Discretize();
    const double a = 4 * kPi, hA = a * a * 0.05 / 2;
    EXPECT_EQ(p.pointX[0], 0.0);
    EXPECT_EQ(p.pointY[0], 0.0);
    EXPECT_EQ(p.Slope(0), 0.0);
    EXPECT_NEAR(p.Curvature(0), -hA, 1e-12 * hA); // half the jump: point 0 is on the join
    EXPECT_EQ(p.topX, 0.25);
    EXPECT_EQ(p.topY, 0.1);
    // Mid-flank the curvature is the closed form −y''/(1 + y'²)^1.5.
    const int i = 3;
    const double x = p.pointX[i];
    const double d1 = 0.05 * a * std::sin(a * x), d2 = 0.05 * a * a * std::cos(a * x);
    EXPECT_NEAR(p.Curvature(i), -d2 / std::pow(1 + d1 * d1, 1.5), 1e-12);
}

TEST(SineTrapezoid, ArcLengthConvergesAndTheNormalTurnsByZero) {
    const double lf = 2.0, rf = 4.0 / 3.0, ridge = 0.2, depth = 0.15;
    Profile_sintra shape;
    ASSERT_TRUE(shape.Set(lf, rf, ridge, -1, depth));
    auto flank = [depth](double f) {
        return Integrate(
            [f, depth](double x) {
                const double a = 2 * kPi * f, d = 0.5 * depth * a * std::sin(a * x);
                return std::sqrt(1 + d * d);
            },
            0.0, 0.5 / f);
    };
    const double exact = flank(lf) + flank(rf) + ridge + shape.land;
    for (int n : {16, 32, 64, 128}) {
        for (bool halfStep : {false, true}) {
            Profile_sintra p;
            ASSERT_TRUE(p.Set(lf, rf, ridge, -1, depth));
            p.pointCount = n;
            p.mode = 1;
            p.halfStep = halfStep;
            p.Discretize();
            EXPECT_NEAR(p.step * n, exact, 4.0 / (static_cast<double>(n) * n * n * n)) << n;
            for (int j = 0; j + 1 < n; ++j)
                EXPECT_LT(p.pointX[j], p.pointX[j + 1]) << n << " " << j;
            // The curvature jumps at the four joins; with the join corrections the sampled
            // turning still vanishes like h² (without them, or with point 0 given the curvature
            // of the join when it lies half a step into the flank, it falls only like h).
            EXPECT_LT(std::fabs(TotalTurning(p)), 12.0 / (static_cast<double>(n) * n))
                << n << " " << halfStep;
        }
    }
}

// ---- cubic-spline profile ----

// Knots on y = 0.08 sin 2πx + 0.03 cos 4πx, splined over the chord length as the builders do.
struct SplineCurve {
    std::vector<double> kx, ky, s, ax, bx, cx, dx, ay, by, cy, dy;
    explicit SplineCurve(const std::vector<double>& x, const std::vector<double>& y)
        : kx(x), ky(y), s(x.size()), ax(x.size()), bx(x.size()), cx(x.size()), dx(x.size()),
          ay(x.size()), by(x.size()), cy(x.size()), dy(x.size()) {
        const int k = static_cast<int>(x.size());
        for (int i = 1; i < k; ++i)
            s[i] = s[i - 1] + std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]);
        PeriodicCubicSplineCoefficients(k, s.data(), kx.data(), ax.data(), bx.data(), cx.data(),
                                        dx.data());
        PeriodicCubicSplineCoefficients(k, s.data(), ky.data(), ay.data(), by.data(), cy.data(),
                                        dy.data());
    }
    void Attach(Profile_cubicSpline& p) const {
        p.knotX = kx.data();
        p.knotY = ky.data();
        p.knotCount = static_cast<int>(kx.size());
        p.ax = ax.data();
        p.bx = bx.data();
        p.cx = cx.data();
        p.dx = dx.data();
        p.ay = ay.data();
        p.by = by.data();
        p.cy = cy.data();
        p.dy = dy.data();
    }
    // Height of the curve at abscissa x, by bisection of x(t) on the segment (independent of
    // the profile's own parameter search).
    double HeightAt(double x) const {
        int k = 0;
        while (k + 2 < static_cast<int>(kx.size()) && x > kx[k + 1])
            ++k;
        double lo = 0.0, hi = s[k + 1] - s[k];
        for (int it = 0; it < 100; ++it) {
            const double t = 0.5 * (lo + hi);
            const double xt = ax[k] + t * (bx[k] + t * (cx[k] + t * dx[k]));
            (xt < x ? lo : hi) = t;
        }
        const double t = 0.5 * (lo + hi);
        return ay[k] + t * (by[k] + t * (cy[k] + t * dy[k]));
    }
};

SplineCurve WavyKnots(int k) {
    std::vector<double> x(k + 1), y(k + 1);
    for (int i = 0; i <= k; ++i) {
        x[i] = static_cast<double>(i) / k;
        y[i] = 0.08 * std::sin(2 * kPi * x[i]) + 0.03 * std::cos(4 * kPi * x[i]);
    }
    return SplineCurve(x, y);
}

TEST(CubicSplineProfile, ModeZeroPointsOnTheGridAndOnTheCurve) {
    const SplineCurve curve = WavyKnots(16);
    Profile_cubicSpline p;
    curve.Attach(p);
    p.pointCount = 200;
    p.mode = 0;
    p.Discretize();
    for (int i = 0; i < 200; ++i) {
        EXPECT_DOUBLE_EQ(p.pointX[i], i / 200.0);
        EXPECT_NEAR(p.pointY[i], curve.HeightAt(p.pointX[i]), 1e-12) << i;
        EXPECT_NEAR(std::hypot(p.NormalX(i), p.NormalY(i)), 1.0, 1e-14);
        EXPECT_NEAR(p.NormalX(i), -p.Slope(i) * p.NormalY(i), 1e-14);
    }
    // The spline follows the wave it was built from.
    EXPECT_NEAR(p.pointY[20], 0.08 * std::sin(2 * kPi * 0.1) + 0.03 * std::cos(4 * kPi * 0.1),
                2e-3);
    // The spline's curvature has kinks at the knots, so the sum converges like h²: about 1e-4
    // with 200 points.
    EXPECT_NEAR(TotalTurning(p), 0.0, 5e-4);
}

TEST(CubicSplineProfile, ArcModeStartsAtTheFirstKnotWithEqualSteps) {
    const SplineCurve curve = WavyKnots(16);
    Profile_cubicSpline p;
    curve.Attach(p);
    const int n = 200;
    p.pointCount = n;
    p.mode = 1;
    p.Discretize();
    EXPECT_EQ(p.pointX[0], 0.0);
    EXPECT_EQ(p.pointY[0], curve.ky[0]);
    // Consecutive points are one step of arc apart; with 200 points the chord falls short of
    // the arc by κ²h²/24 < 1e-4 relative. The gap from the last point to the end of the period
    // is one step too: the step is the whole length of the curve over N.
    for (int i = 0; i + 1 < n; ++i)
        EXPECT_NEAR(std::hypot(p.pointX[i + 1] - p.pointX[i], p.pointY[i + 1] - p.pointY[i]),
                    p.step, 2e-4 * p.step)
            << i;
    EXPECT_NEAR(std::hypot(1.0 - p.pointX[n - 1], curve.ky[16] - p.pointY[n - 1]), p.step,
                2e-4 * p.step);
    EXPECT_NEAR(TotalTurning(p), 0.0, 5e-4);
}

// A knot sequence that turns back (an overhang) is spaced by arc length; its normals keep
// pointing to the left of the direction of travel, also where the tangent is vertical.
TEST(CubicSplineProfile, OverhangNormalsPointLeftOfTravel) {
    const SplineCurve curve({0.0, 0.3, 0.6, 0.45, 0.8, 1.0}, {0.0, 0.05, 0.2, 0.35, 0.3, 0.0});
    Profile_cubicSpline p;
    curve.Attach(p);
    p.pointCount = 60;
    p.mode = 1;
    p.halfStep = true;
    p.Discretize();
    bool backwards = false;
    for (int i = 1; i + 1 < 60; ++i) {
        const double tx = p.pointX[i + 1] - p.pointX[i - 1], ty = p.pointY[i + 1] - p.pointY[i - 1];
        backwards |= tx < 0.0;
        EXPECT_GT(tx * p.NormalY(i) - ty * p.NormalX(i), 0.0) << i;
        EXPECT_TRUE(std::isfinite(p.NormalX(i)));
        EXPECT_NEAR(std::hypot(p.NormalX(i), p.NormalY(i)), 1.0, 1e-14);
    }
    EXPECT_TRUE(backwards);
}

} // namespace
