// Cross-method check of the whole-stack integral solver against a rigorous coupled-wave solver
// written for the tests (tests/rcwa_reference.h): lamellar gratings, a dielectric and a
// metallic one, TE and TM, every propagating order within 1e-3; and an echelette against the
// limit of its staircase within 5e-5.
//
// Both methods converge slowest for TM on the metal, whose field is singular at the corners.
// The integral method converges there to first order in the point count (R₁ is 1.1e-3 from
// its limit at 256 points, 8.9e-4 at 320, 5.3e-4 at 512, 2.9e-4 at 1024), and so does the
// coupled-wave method in the number of harmonics (R₁ 0.42115, 0.42258, 0.42303, 0.42327 at 20,
// 40, 60, 80: differences falling as 1/N), so that case compares with the coupled-wave limit
// 2R(N) − R(N/2). The two methods' limits agree within 3e-4 on every order.

#include "solver/tests/multilayer_fixture.h"
#include "solver/tests/rcwa_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace lvxtest;

namespace {

struct SCrossCase {
    const char* name;
    cd index;
    double depth;
    bool tm;
    int points;       // of the integral method
    int harmonics;    // N of the coupled-wave reference
    bool extrapolate; // compare with 2R(N) − R(N/2), the limit of a 1/N convergence
    double tolerance;
};

class LamellarCrossMethodTest : public ::testing::TestWithParam<SCrossCase> {};

TEST_P(LamellarCrossMethodTest, AgreesWithCoupledWaveMethod) {
    const SCrossCase& c = GetParam();
    SStack s;
    s.index = {1.0, c.index};
    s.wavelength = 0.55;
    s.theta = 15.0;
    s.borders = {SBorder{SBorder::kLamellar, c.depth, 0.5}};
    s.te = !c.tm;
    s.tm = c.tm;
    s.points = c.points;
    ASSERT_GT(s.Solve(), 0.0);

    // The same ridge: its walls (at 89.9999 degrees) taken at their mid-height abscissas.
    const auto* p = dynamic_cast<const Profile_tra*>(s.profiles[0].get());
    ASSERT_NE(p, nullptr);
    rcwa::SStaircase g;
    g.wavelength = s.wavelength;
    g.theta = s.theta * kRadiansPerDegree;
    g.epsSubstrate = c.index * c.index;
    g.tm = c.tm;
    g.layers = {rcwa::SLayer{0.5 * (p->shapeX[0] + p->shapeX[1]),
                             0.5 * (p->shapeX[2] + p->shapeX[3]), c.depth}};
    g.harmonics = c.harmonics;
    const rcwa::SResult full = rcwa::Solve(g);
    rcwa::SResult half;
    if (c.extrapolate) {
        g.harmonics = c.harmonics / 2;
        half = rcwa::Solve(g);
    }
    // Efficiency of order m of the reference.
    const auto reference = [&](const std::vector<double> rcwa::SResult::*side, int m) {
        const double v = (full.*side)[static_cast<size_t>(m + c.harmonics)];
        if (!c.extrapolate)
            return v;
        return 2.0 * v - (half.*side)[static_cast<size_t>(m + c.harmonics / 2)];
    };

    std::ostringstream text;
    double worst = 0.0;
    for (int m = -2; m <= 2; ++m) {
        const double r = s.R(c.tm, m), rr = reference(&rcwa::SResult::R, m);
        const double t = s.T(c.tm, m), tr = reference(&rcwa::SResult::T, m);
        text << "  order " << m << ": R " << r << " (" << rr << ")  T " << t << " (" << tr << ")\n";
        worst = std::max({worst, std::fabs(r - rr), std::fabs(t - tr)});
    }
    EXPECT_LT(worst, c.tolerance) << c.name << (c.tm ? " TM" : " TE") << " at " << c.points
                                  << " points, integral (coupled-wave):\n"
                                  << text.str();
    EXPECT_GT(s.SumR(c.tm) + s.SumT(c.tm) - s.R(c.tm, 0) - s.T(c.tm, 0), 0.05);
}

// Measured largest differences: dielectric TE 2.5e-4, TM 2.0e-4, metal TE 2.2e-4 (128 points),
// metal TM 9.1e-4 (320 points).
INSTANTIATE_TEST_SUITE_P(
    Lamellar, LamellarCrossMethodTest,
    ::testing::Values(SCrossCase{"dielectric", 1.5, 0.3, false, 128, 15, false, 1e-3},
                      SCrossCase{"dielectric", 1.5, 0.3, true, 128, 15, false, 1e-3},
                      SCrossCase{"metal", cd(1.2, 7.0), 0.15, false, 128, 30, false, 1e-3},
                      SCrossCase{"metal", cd(1.2, 7.0), 0.15, true, 320, 40, true, 1e-3}),
    [](const ::testing::TestParamInfo<SCrossCase>& info) {
        return std::string(info.param.name) + (info.param.tm ? "_TM" : "_TE");
    });

// An echelette (blaze 20°, apex 90°) on glass against the coupled-wave method on its staircase:
// S lamellar layers cut at the facets' mid-heights, whose limit S → ∞ follows from 80 and 160
// layers at the staircase's second order (R₋₁ TE 0.0286096, 0.0286291, 0.0286340 at 80, 160,
// 320). The integral method puts a point on every vertex and converges to that limit: R₋₁ TE
// 0.0286246, 0.0286283, 0.0286311, 0.0286328, 0.0286339 from 100 to 1600 points against
// 0.0286356. With the points crowded towards the vertices and none on them it went to 0.028676
// instead (4e-5 off at 400 points, and 7e-5 on T₁). Measured largest differences at 200 points:
// TE 1.5e-5, TM 2.3e-5.
class EchelletteCrossMethodTest : public ::testing::TestWithParam<bool> {};

TEST_P(EchelletteCrossMethodTest, AgreesWithTheStaircaseLimit) {
    const bool tm = GetParam();
    SStack s;
    s.index = {1.0, 1.5};
    s.wavelength = 0.6;
    s.theta = 20.0;
    SBorder b;
    b.kind = SBorder::kEchelette;
    b.blaze = 20.0;
    s.borders = {b};
    s.te = !tm;
    s.tm = tm;
    s.points = 200;
    ASSERT_GT(s.Solve(), 0.0);

    const auto* p = dynamic_cast<const Profile_tra*>(s.profiles[0].get());
    ASSERT_NE(p, nullptr);
    const double apexX = p->shapeX[1], depth = p->shapeY[1];
    const int N = 15;
    rcwa::SResult steps[2];
    for (int k = 0; k < 2; ++k) {
        rcwa::SStaircase g;
        g.harmonics = N;
        g.wavelength = s.wavelength;
        g.theta = s.theta * kRadiansPerDegree;
        g.epsSubstrate = 2.25;
        g.tm = tm;
        const int layers = k ? 160 : 80;
        for (int l = 0; l < layers; ++l) {
            // Glass below the facets: x from the rising facet to the falling one at height y.
            const double y = (l + 0.5) * depth / layers;
            g.layers.push_back(
                rcwa::SLayer{apexX * y / depth, 1.0 - (1.0 - apexX) * y / depth, depth / layers});
        }
        steps[k] = rcwa::Solve(g);
    }
    const auto limit = [&](const std::vector<double> rcwa::SResult::*side, int m) {
        const size_t i = static_cast<size_t>(m + N);
        return (4.0 * (steps[1].*side)[i] - (steps[0].*side)[i]) / 3.0;
    };
    std::ostringstream text;
    double worst = 0.0;
    for (int m = -2; m <= 2; ++m) {
        const double r = s.R(tm, m), rr = limit(&rcwa::SResult::R, m);
        const double t = s.T(tm, m), tr = limit(&rcwa::SResult::T, m);
        text << "  order " << m << ": R " << r << " (" << rr << ")  T " << t << " (" << tr << ")\n";
        worst = std::max({worst, std::fabs(r - rr), std::fabs(t - tr)});
    }
    EXPECT_LT(worst, 5e-5) << (tm ? "TM" : "TE") << ", integral (staircase limit):\n" << text.str();
}

INSTANTIATE_TEST_SUITE_P(Echelette, EchelletteCrossMethodTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TM" : "TE");
                         });

} // namespace
