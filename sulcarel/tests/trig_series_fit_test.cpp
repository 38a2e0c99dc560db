// The Fourier series of piecewise-linear outlines against closed forms and against
// Gauss–Legendre quadrature of the defining integrals a_k = 2∫f cos 2πkx, b_k = 2∫f sin 2πkx.
#include "sulcarel/trig_series_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

struct SPoint {
    double x, y;
};

struct SSeries {
    double a0 = 0.0;
    std::vector<double> a, b; // a[k], b[k] for k = 1 .. H (index 0 unused)
};

SSeries Fit(const std::vector<SPoint>& points, int harmonics) {
    std::vector<double> x, y;
    for (const SPoint& p : points) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    std::vector<double> c(2 * harmonics + 1, -7.0);
    SSeries s;
    s.a0 = FitTrigSeries(harmonics, c.data(), static_cast<int>(points.size()), x.data(), y.data());
    EXPECT_EQ(s.a0, c[0]);
    s.a.assign(harmonics + 1, 0.0);
    s.b.assign(harmonics + 1, 0.0);
    for (int k = 1; k <= harmonics; ++k) {
        s.a[k] = c[k];
        s.b[k] = c[harmonics + k];
    }
    return s;
}

// Nodes and weights of the n-point Gauss–Legendre rule on [−1, 1], by Newton's method on P_n.
void GaussLegendre(int n, std::vector<double>& t, std::vector<double>& w) {
    t.resize(n);
    w.resize(n);
    for (int i = 0; i < n; ++i) {
        double z = std::cos(kPi * (i + 0.75) / (n + 0.5)), dp = 0.0;
        for (int iter = 0; iter < 100; ++iter) {
            double p0 = 1.0, p1 = z;
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            dp = n * (z * p1 - p0) / (z * z - 1.0);
            const double dz = p1 / dp;
            z -= dz;
            if (std::fabs(dz) < 1e-16)
                break;
        }
        t[i] = z;
        w[i] = 2.0 / ((1.0 - z * z) * dp * dp);
    }
}

// The defining integrals over the closed outline, each segment of some width split into
// pieces of at most 1/64 period and integrated with 12 points: exact to rounding for the
// harmonics tested here. Upright segments have no width and add nothing.
SSeries Quadrature(const std::vector<SPoint>& points, int harmonics) {
    std::vector<double> t, w;
    GaussLegendre(12, t, w);
    std::vector<SPoint> p = points;
    p.push_back({points[0].x + 1.0, points[0].y});
    SSeries s;
    s.a.assign(harmonics + 1, 0.0);
    s.b.assign(harmonics + 1, 0.0);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const double x0 = p[i].x, x1 = p[i + 1].x;
        if (!(x1 - x0 > 1e-15))
            continue;
        const int pieces = static_cast<int>(std::ceil((x1 - x0) * 64.0));
        for (int q = 0; q < pieces; ++q) {
            const double lo = x0 + (x1 - x0) * q / pieces, hi = x0 + (x1 - x0) * (q + 1) / pieces;
            for (size_t g = 0; g < t.size(); ++g) {
                const double x = 0.5 * (lo + hi) + 0.5 * (hi - lo) * t[g];
                const double f = p[i].y + (p[i + 1].y - p[i].y) * (x - x0) / (x1 - x0);
                const double weight = 0.5 * (hi - lo) * w[g];
                s.a0 += weight * f;
                for (int k = 1; k <= harmonics; ++k) {
                    s.a[k] += 2.0 * weight * f * std::cos(2.0 * kPi * k * x);
                    s.b[k] += 2.0 * weight * f * std::sin(2.0 * kPi * k * x);
                }
            }
        }
    }
    return s;
}

void ExpectSameSeries(const SSeries& got, const SSeries& want, double tolerance,
                      const std::string& what) {
    ASSERT_TRUE(std::isfinite(got.a0)) << what;
    EXPECT_NEAR(got.a0, want.a0, tolerance) << what;
    for (size_t k = 1; k < want.a.size(); ++k) {
        ASSERT_TRUE(std::isfinite(got.a[k]) && std::isfinite(got.b[k])) << what << ", k = " << k;
        EXPECT_NEAR(got.a[k], want.a[k], tolerance) << what << ", a_" << k;
        EXPECT_NEAR(got.b[k], want.b[k], tolerance) << what << ", b_" << k;
    }
}

TEST(FitTrigSeries, TriangleWaveHasTheOddCosineSeries) {
    // f(x) = 2x on [0, ½], 2 − 2x on [½, 1]: a_0 = ½, a_k = −4/(πk)² for odd k.
    const int h = 25;
    const SSeries s = Fit({{0.0, 0.0}, {0.5, 1.0}}, h);
    EXPECT_NEAR(s.a0, 0.5, 1e-15);
    for (int k = 1; k <= h; ++k) {
        const double want = k % 2 == 1 ? -4.0 / (kPi * k * kPi * k) : 0.0;
        EXPECT_NEAR(s.a[k], want, 1e-14) << "a_" << k;
        EXPECT_NEAR(s.b[k], 0.0, 1e-14) << "b_" << k;
    }
}

TEST(FitTrigSeries, SquareWaveHasTheOddSineSeries) {
    // 1 on (0, ½), 0 on (½, 1), with upright steps at 0 and ½: b_k = 2/(πk) for odd k.
    const int h = 25;
    const SSeries s = Fit({{0.0, 0.0}, {0.0, 1.0}, {0.5, 1.0}, {0.5, 0.0}}, h);
    EXPECT_NEAR(s.a0, 0.5, 1e-15);
    for (int k = 1; k <= h; ++k) {
        EXPECT_NEAR(s.a[k], 0.0, 1e-14) << "a_" << k;
        EXPECT_NEAR(s.b[k], k % 2 == 1 ? 2.0 / (kPi * k) : 0.0, 1e-14) << "b_" << k;
    }
}

TEST(FitTrigSeries, RandomPolylinesAgreeWithQuadrature) {
    std::mt19937 engine(4711);
    std::uniform_real_distribution<double> height(-0.5, 0.8);
    for (int trial = 0; trial < 6; ++trial) {
        const int n = 2 + trial * 3;
        // Rising abscissas from a start that is not always 0 to below one period later.
        const double start = trial % 2 == 0 ? 0.0 : 0.13 * trial;
        std::uniform_real_distribution<double> cut(0.0, 1.0);
        std::vector<double> xs;
        for (int i = 1; i < n; ++i)
            xs.push_back(cut(engine));
        std::sort(xs.begin(), xs.end());
        std::vector<SPoint> points{{start, height(engine)}};
        for (double x : xs)
            points.push_back({start + x, height(engine)});
        ExpectSameSeries(Fit(points, 12), Quadrature(points, 12), 1e-12,
                         "polyline " + std::to_string(trial));
    }
}

TEST(FitTrigSeries, RepeatedPointsAndUprightSegmentsGiveTheSeriesOfTheOutline) {
    // The outlines of a trapezoid conversion and of polygons the editor allows: a repeated
    // point or an upright segment has no slope of its own.
    struct SCase {
        const char* what;
        std::vector<SPoint> points;
    };
    const double d = 0.2, wl = 0.2, ridge = 0.3;
    const std::vector<SCase> cases = {
        // Land 0: the foot of the falling wall is the closing point (1, 0) itself.
        {"trapezoid with land 0", {{0, 0}, {wl, d}, {wl + ridge, d}, {1.0, 0.0}}},
        // Ridge 0: the top of the rising wall is also the end of the ridge.
        {"trapezoid with ridge 0", {{0, 0}, {wl, d}, {wl, d}, {0.9, 0.0}}},
        {"polygon whose first node is (0, 0.5)", {{0, 0}, {0.0, 0.5}, {0.4, 0.3}, {0.7, 0.6}}},
        {"polygon whose last node is (1, 0.3)", {{0, 0}, {0.5, 0.4}, {1.0, 0.3}}},
        {"steps up and down in the middle",
         {{0, 0}, {0.3, 0.1}, {0.3, 0.6}, {0.6, 0.6}, {0.6, -0.2}}},
    };
    for (const SCase& c : cases)
        ExpectSameSeries(Fit(c.points, 16), Quadrature(c.points, 16), 1e-12, c.what);
}

TEST(FitTrigSeries, NoHarmonicsGivesTheMeanHeight) {
    double c = -1.0;
    const double x[] = {0.0, 0.25, 0.5}, y[] = {0.0, 0.4, 0.0};
    EXPECT_NEAR(FitTrigSeries(0, &c, 3, x, y), 0.1, 1e-15);
    EXPECT_NEAR(c, 0.1, 1e-15);
}

} // namespace
