#include "common/constants.h"
#include "kernel/cmpl_interpolator.h"
#include "model/base/numerics.h"
#include "model/base/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct PeriodicCoefficients {
    std::vector<double> a, b, c, d;
    explicit PeriodicCoefficients(int n) : a(n), b(n), c(n), d(n) {}
};

PeriodicCoefficients Periodic(const std::vector<double>& x, const std::vector<double>& y) {
    const int n = static_cast<int>(x.size());
    PeriodicCoefficients k(n);
    PeriodicCubicSplineCoefficients(n, x.data(), y.data(), k.a.data(), k.b.data(), k.c.data(),
                                    k.d.data());
    return k;
}

// A coordinate that advances by one period (the abscissa of a groove curve over its chord
// length) is a straight line: no curvature terms, the line's slope everywhere.
TEST(PeriodicSpline, LineAdvancingOnePeriodStaysALine) {
    for (int n : {3, 4, 7}) {
        std::vector<double> t(n), x(n);
        for (int i = 0; i < n; ++i) {
            t[i] = 0.3 * i + 0.05 * (i % 2); // uneven parameter steps
            x[i] = 2.0 * t[i] + 0.1;
        }
        const auto k = Periodic(t, x);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(k.b[i], 2.0, 1e-12) << n << " " << i;
            EXPECT_NEAR(k.c[i], 0.0, 1e-12);
            EXPECT_NEAR(k.d[i], 0.0, 1e-12);
        }
    }
}

// The derivatives join across the period boundary: the end of the last interval has the
// slope and curvature of the start of the first; and the curve interpolates a smooth periodic
// function with the fourth-order accuracy of a cubic spline.
TEST(PeriodicSpline, JoinsAcrossThePeriodAndInterpolatesCosine) {
    double previousError = 0.0;
    for (int n : {9, 17, 33}) {
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = static_cast<double>(i) / (n - 1);
            y[i] = std::cos(2 * kPi * x[i]) + 0.3 * std::sin(4 * kPi * x[i]);
        }
        const auto k = Periodic(x, y);
        const int last = n - 2;
        const double h = x[n - 1] - x[last];
        EXPECT_NEAR(k.a[last] + k.b[last] * h + k.c[last] * h * h + k.d[last] * h * h * h, y[n - 1],
                    1e-12);
        EXPECT_NEAR(k.b[last] + 2 * k.c[last] * h + 3 * k.d[last] * h * h, k.b[0], 1e-10);
        EXPECT_NEAR(2 * k.c[last] + 6 * k.d[last] * h, 2 * k.c[0], 1e-9);
        double error = 0.0;
        for (int i = 0; i + 1 < n; ++i) {
            const double s = 0.5 * (x[i + 1] - x[i]);
            const double xm = x[i] + s;
            const double v = k.a[i] + s * (k.b[i] + s * (k.c[i] + s * k.d[i]));
            error = std::max(error,
                             std::fabs(v - std::cos(2 * kPi * xm) - 0.3 * std::sin(4 * kPi * xm)));
        }
        if (previousError > 0.0) {
            EXPECT_LT(error, previousError / 10.0) << n; // about 1/16 per halving
        }
        previousError = error;
    }
}

TEST(PeriodicSpline, ThreePointClosedFormMatchesTheCyclicSystem) {
    // With three points the two unknowns meet each other twice in each row; the closed form
    // must agree with solving 2H·c1 + H·c2 = r1, H·c1 + 2H·c2 = r2 by hand.
    const std::vector<double> x = {0.0, 0.4, 1.0}, y = {0.0, 0.3, 0.1};
    const auto k = Periodic(x, y);
    const double h0 = 0.4, h1 = 0.6, H = h0 + h1;
    const double r1 = 3 * (0.1 - 0.3) / h1 - 3 * (0.3 - 0.0) / h0;
    const double r2 = 3 * (0.3 - 0.0) / h0 - 3 * (0.1 - 0.3) / h1;
    const double c2 = (r2 - r1 / 2) / (2 * H - H / 2);
    const double c1 = (r1 - H * c2) / (2 * H);
    EXPECT_NEAR(k.c[1], c1, 1e-12);
    EXPECT_NEAR(k.c[2], c2, 1e-12);
    EXPECT_DOUBLE_EQ(k.c[0], k.c[2]);
}

TEST(TrigSeries, ValueAndDerivativeAgreeWithDirectSums) {
    const int n = 3;
    const double coef[7] = {0.1, 0.05, -0.02, 0.01, 0.03, 0.0, -0.015};
    for (double u : {0.0, 0.7, 2.5, -1.2, 6.0}) {
        double v = coef[0], dv = 0.0;
        for (int k = 1; k <= n; ++k) {
            v += coef[k] * std::cos(k * u) + coef[n + k] * std::sin(k * u);
            dv += k * (coef[n + k] * std::cos(k * u) - coef[k] * std::sin(k * u));
        }
        EXPECT_NEAR(EvalTrigSeries(n, coef, u, 0), v, 1e-15);
        EXPECT_NEAR(EvalTrigSeries(n, coef, u, 1), dv, 1e-15);
    }
    const double c0 = 0.25;
    EXPECT_EQ(EvalTrigSeries(0, &c0, 1.0, 0), 0.25);
    EXPECT_EQ(EvalTrigSeries(0, &c0, 1.0, 1), 0.0);
}

TEST(Helpers, DistanceToIntegerAndMinInt) {
    EXPECT_NEAR(DistanceToInteger(2.3), 0.3, 1e-15);
    EXPECT_NEAR(DistanceToInteger(-0.7), 0.3, 1e-15);
    EXPECT_DOUBLE_EQ(DistanceToInteger(0.5), 0.5);
    EXPECT_EQ(MinInt(3, -2), -2);
}

// Natural spline through (0,0), (1,1), (2,0): on [0, 1] it is 1.5x − 0.5x³ (zero curvature at
// the ends, continuous curvature at x = 1), a closed form worked out by hand.
TEST(ComplexSpline, NaturalSplineMatchesHandSolution) {
    const double x[3] = {0.0, 1.0, 2.0};
    const Cmpl y[3] = {Cmpl(0.0, 0.0), Cmpl(1.0, 2.0), Cmpl(0.0, 0.0)};
    spline s(0);
    s.Set(2, x, y);
    for (double t : {0.25, 0.5, 0.9}) {
        const double exact = 1.5 * t - 0.5 * t * t * t;
        const Cmpl v = s.Value(t);
        EXPECT_NEAR(v.re, exact, 1e-14);
        EXPECT_NEAR(v.im, 2.0 * exact, 1e-14); // parts are independent real splines
        const Cmpl w = s.Value(2.0 - t);       // symmetric table
        EXPECT_NEAR(w.re, exact, 1e-14);
    }
    EXPECT_NEAR(s.c[0].re, 0.0, 0.0);
    EXPECT_NEAR(s.c[1].re, -1.5, 1e-14); // half of S''(1) = −3
    // Straight continuation with the end slope S'(2) = −1.5 outside the table.
    EXPECT_NEAR(s.Value(3.0).re, -1.5, 1e-14);
    EXPECT_NEAR(s.Value(-1.0).re, -1.5, 1e-14);
}

TEST(ComplexSpline, NaturalSplineIsTwiceContinuouslyDifferentiable) {
    const int n = 6;
    const double x[n + 1] = {0.0, 0.3, 0.5, 1.1, 1.2, 2.0, 2.4};
    Cmpl y[n + 1];
    for (int i = 0; i <= n; ++i)
        y[i] = Cmpl(std::sin(x[i]), std::exp(-x[i]));
    spline s(0);
    s.Set(n, x, y);
    const double e = 1e-5;
    for (int i = 1; i < n; ++i) {
        // One-sided second differences on both sides of each knot agree.
        const Cmpl l = (s.Value(x[i]) - 2.0 * s.Value(x[i] - e) + s.Value(x[i] - 2 * e)) / (e * e);
        const Cmpl r = (s.Value(x[i] + 2 * e) - 2.0 * s.Value(x[i] + e) + s.Value(x[i])) / (e * e);
        EXPECT_NEAR(l.re, r.re, 1e-3) << i;
        EXPECT_NEAR(l.im, r.im, 1e-3) << i;
        EXPECT_NEAR(s.Value(x[i]).re, y[i].re, 1e-14);
    }
}

TEST(ComplexSpline, PeriodicFlagJoinsTheEnds) {
    const int n = 8;
    double x[n + 1];
    Cmpl y[n + 1];
    for (int i = 0; i <= n; ++i) {
        x[i] = static_cast<double>(i) / n + (i % 3 == 1 ? 0.02 : 0.0);
        y[i] = Cmpl(std::cos(2 * kPi * x[i]), std::sin(2 * kPi * x[i]));
    }
    x[n] = 1.0;
    y[n] = y[0];
    spline s(1);
    s.Set(n, x, y);
    EXPECT_NEAR(s.b[0].re, s.b[n].re, 1e-12);
    EXPECT_NEAR(s.b[0].im, s.b[n].im, 1e-12);
    EXPECT_NEAR(s.c[0].im, s.c[n].im, 1e-12);
    EXPECT_NEAR(s.b[0].im, 2 * kPi, 0.05); // d/dx sin 2πx at 0
}

TEST(ComplexSpline, FindIntervalAtTheEnds) {
    const double x[3] = {1.0, 2.0, 3.0};
    const Cmpl y[3] = {Cmpl(5.0, 0.0), Cmpl(6.0, 0.0), Cmpl(8.0, 0.0)};
    spline s(0);
    s.Set(2, x, y);
    EXPECT_EQ(s.FindInterval(1.0), 0);
    EXPECT_EQ(s.FindInterval(3.0), 3);
    EXPECT_EQ(s.FindInterval(2.0), 1);
    EXPECT_EQ(s.FindInterval(2.5), 2);
    EXPECT_EQ(s.Value(1.0).re, 5.0);
    EXPECT_EQ(s.Value(3.0).re, 8.0);
}

TEST(Interpolator, NearestLinearAndSplineKinds) {
    const double x[4] = {0.0, 1.0, 2.0, 3.0};
    const Cmpl y[4] = {Cmpl(0.9, 0.0), Cmpl(1.1, -0.2), Cmpl(1.3, 0.0), Cmpl(1.4, 0.0)};

    CmplInterpolator nearest(0);
    nearest.Set(3, x, y);
    EXPECT_EQ(nearest.Value(0.5).re, 1.1); // a tie goes to the right point
    EXPECT_EQ(nearest.Value(0.49).re, 0.9);
    EXPECT_EQ(nearest.Value(-5.0).re, 0.9);
    EXPECT_EQ(nearest.Value(9.0).re, 1.4);

    CmplInterpolator linear(1);
    linear.Set(3, x, y);
    for (double t = 0.05; t < 3.0; t += 0.1)
        EXPECT_GE(linear.Value(t).im, 0.0) << t;
    EXPECT_NEAR(linear.Value(0.5).re, 1.0, 1e-15);
    // Beyond the table the straight line through the two end points is not clamped.
    EXPECT_NEAR(linear.Value(-1.0).im, 0.2, 1e-15);
    CmplInterpolator linear2(1);
    const Cmpl y2[2] = {Cmpl(0.9, 0.0), Cmpl(1.1, -0.2)};
    linear2.Set(1, x, y2);
    EXPECT_NEAR(linear2.Value(2.0).im, -0.4, 1e-15);

    CmplInterpolator cubic(3);
    cubic.Set(3, x, y);
    EXPECT_EQ(cubic.Value(2.5).im, 0.0); // between two real values
    EXPECT_NE(cubic.Value(1.5).im, 0.0); // next to a complex value
    EXPECT_GE(cubic.Value(-0.5).im, 0.0);
}

} // namespace
