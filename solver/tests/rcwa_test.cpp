// Cross-method check of the whole-stack integral solver: lamellar gratings against a rigorous
// coupled-wave solver written for the tests (tests/rcwa_reference.h), a dielectric and a
// metallic one, TE and TM, every propagating order within 1e-3 (2e-3 for TM on the metal: the
// field is singular at the metal's corners, and at 256 points the integral method is still
// 1e-3 from its limit there, the coupled-wave method some 3e-4 at 81 harmonics).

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
    int harmonics; // of the coupled-wave reference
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
    s.points = 256;
    ASSERT_GT(s.Solve(), 0.0);

    // The same ridge: its walls (at 89.9999 degrees) taken at their mid-height abscissas.
    const auto* p = dynamic_cast<const Profile_tra*>(s.profiles[0].get());
    ASSERT_NE(p, nullptr);
    rcwa::SLamellar g;
    g.harmonics = c.harmonics;
    g.wavelength = s.wavelength;
    g.theta = s.theta * kPi / 180.0;
    g.epsSubstrate = c.index * c.index;
    g.depth = c.depth;
    g.tm = c.tm;
    g.x1 = 0.5 * (p->shapeX[0] + p->shapeX[1]);
    g.x2 = 0.5 * (p->shapeX[2] + p->shapeX[3]);
    const rcwa::SResult ref = rcwa::Solve(g);

    std::ostringstream text;
    double worst = 0.0;
    const int N = g.harmonics;
    for (int m = -2; m <= 2; ++m) {
        const double r = s.R(c.tm, m), rr = ref.R[static_cast<size_t>(m + N)];
        const double t = s.T(c.tm, m), tr = ref.T[static_cast<size_t>(m + N)];
        text << "  order " << m << ": R " << r << " (" << rr << ")  T " << t << " (" << tr << ")\n";
        worst = std::max({worst, std::fabs(r - rr), std::fabs(t - tr)});
    }
    EXPECT_LT(worst, c.tolerance) << c.name << (c.tm ? " TM" : " TE")
                                  << ", integral (coupled-wave):\n"
                                  << text.str();
    EXPECT_GT(s.SumR(c.tm) + s.SumT(c.tm) - s.R(c.tm, 0) - s.T(c.tm, 0), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Lamellar, LamellarCrossMethodTest,
                         ::testing::Values(SCrossCase{"dielectric", 1.5, 0.3, false, 15, 1e-3},
                                           SCrossCase{"dielectric", 1.5, 0.3, true, 15, 1e-3},
                                           SCrossCase{"metal", cd(1.2, 7.0), 0.15, false, 30, 1e-3},
                                           SCrossCase{"metal", cd(1.2, 7.0), 0.15, true, 40, 2e-3}),
                         [](const ::testing::TestParamInfo<SCrossCase>& info) {
                             return std::string(info.param.name) + (info.param.tm ? "_TM" : "_TE");
                         });

} // namespace
