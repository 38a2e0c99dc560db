// The separating stage driver on whole stacks: flat stacks on the analytic path against the
// characteristic-matrix method, flat borders solved by their integral problems converging to
// the same values, energy conservation of lossless gratings, the Green-function cache switch,
// and the border cache serving equal borders.

#include "solver/tests/stage_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

using namespace stage_test;

namespace {

struct SFlatDriverCase {
    const char* name;
    std::vector<cd> n;
    std::vector<double> d; // nm
    double thetaDeg;
};

const SFlatDriverCase kFlatDriverCases[] = {
    {"glass", {1.0, 1.5}, {}, 30.0},
    {"silicon film on glass", {1.0, 3.5, 1.45}, {90.0}, 15.0},
    {"aluminium", {1.0, cd(1.2, 7.26)}, {}, 20.0},
    {"two films on gold", {1.0, 1.38, 2.3, cd(0.2, 3.3)}, {120.0, 60.0}, 40.0},
    {"critical film", {2.0, 1.0, 2.0}, {1000.0 / (kPi * 1.7320508075688772)}, 30.0},
};

class FlatDriver : public ::testing::TestWithParam<SFlatDriverCase> {};

// Every border flagged flat: the analytic path, no border problem, R, T and absorption of the
// characteristic matrix.
TEST_P(FlatDriver, MatchesCharacteristicMatrix) {
    const SFlatDriverCase& c = GetParam();
    const int media = static_cast<int>(c.n.size());
    DriverRun run(media, 16, 2);
    for (int k = 0; k < media; ++k)
        run.s.SetMedium(k, c.n[k].real(), c.n[k].imag());
    for (int k = 1; k + 1 < media; ++k)
        run.s.SetThickness(k, c.d[k - 1]);
    run.s.in.PolarAngle() = c.thetaDeg;
    for (auto& b : run.shapes)
        b.flagFlat = true;
    SFilmStack ref;
    ref.n = c.n;
    ref.d = c.d;
    ref.wavelength = 1000.0;
    ref.theta = c.thetaDeg * kRadiansPerDegree;
    const double alpha = 2.0 * kPi / 1000.0 * c.n[0].real() * std::sin(ref.theta);
    const cd b0 = ref.Beta(0, alpha), bs = ref.Beta(media - 1, alpha);
    const bool lossySub = c.n.back().imag() != 0.0;
    for (int tm = 0; tm < 2; ++tm) {
        run.Run(tm);
        cd r, t;
        ref.Amplitudes(tm == 1, &r, &t);
        const cd p0 = tm ? c.n[0] * c.n[0] : cd(1.0), ps = tm ? c.n.back() * c.n.back() : cd(1.0);
        const double T = std::norm(t) * (bs / ps / (b0 / p0)).real();
        EXPECT_NEAR(run.R(0), std::norm(r), 3e-8) << c.name << " tm " << tm;
        if (!lossySub) {
            EXPECT_NEAR(run.T(0), T, 3e-8) << c.name << " tm " << tm;
        }
        const double absorbed = 1.0 - std::norm(r) - (lossySub ? 0.0 : T);
        const double a = tm ? run.out.AbsorptionTM().GetValue() : run.out.AbsorptionTE().GetValue();
        EXPECT_NEAR(a, absorbed, 3e-8) << c.name << " tm " << tm;
        EXPECT_EQ(run.out.ConditionNumber().GetValue(), 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks, FlatDriver, ::testing::ValuesIn(kFlatDriverCases));

// A flat border that is not flagged flat goes through its boundary-integral problem; its
// reflectance and transmittance converge to the characteristic matrix's as the points grow,
// at first order.
struct SFlatIntegralCase {
    const char* name;
    std::vector<cd> n;
    std::vector<double> d; // nm
    double thetaDeg;
    double bound; // on |ΔR| and |ΔT| at 128 points
};

class FlatIntegralPath : public ::testing::TestWithParam<SFlatIntegralCase> {};

TEST_P(FlatIntegralPath, ConvergesToTheCharacteristicMatrix) {
    const SFlatIntegralCase& c = GetParam();
    const int media = static_cast<int>(c.n.size());
    const bool lossySub = c.n.back().imag() != 0.0;
    for (int tm = 0; tm < 2; ++tm) {
        SFilmStack ref;
        ref.n = c.n;
        ref.d = c.d;
        ref.wavelength = 1000.0;
        ref.theta = c.thetaDeg * kRadiansPerDegree;
        cd r, t;
        ref.Amplitudes(tm == 1, &r, &t);
        const double alpha = 2.0 * kPi / 1000.0 * c.n[0].real() * std::sin(ref.theta);
        const cd p0 = tm ? c.n[0] * c.n[0] : cd(1.0), ps = tm ? c.n.back() * c.n.back() : cd(1.0);
        const double T =
            std::norm(t) * (ref.Beta(media - 1, alpha) / ps / (ref.Beta(0, alpha) / p0)).real();
        double err[2];
        std::ostringstream seq;
        for (int p = 0; p < 2; ++p) {
            DriverRun run(media, p ? 128 : 64, 4);
            for (int k = 0; k < media; ++k)
                run.s.SetMedium(k, c.n[k].real(), c.n[k].imag());
            for (int k = 1; k + 1 < media; ++k)
                run.s.SetThickness(k, c.d[k - 1]);
            run.s.in.PolarAngle() = c.thetaDeg;
            run.Run(tm);
            err[p] = std::fabs(run.R(0) - std::norm(r));
            if (!lossySub)
                err[p] = std::max(err[p], std::fabs(run.T(0) - T));
            seq << (p ? 128 : 64) << ": R " << run.R(0) << " T " << (lossySub ? 0.0 : run.T(0))
                << "; ";
        }
        const std::string msg = std::string(c.name) + (tm ? " TM " : " TE ") + seq.str() +
                                "expected R " + std::to_string(std::norm(r)) + " T " +
                                std::to_string(lossySub ? 0.0 : T);
        EXPECT_LT(err[1], c.bound) << msg;
        EXPECT_LT(err[1], err[0]) << msg;
    }
}

// Measured largest errors at 128 points: glass 1.6e-8, aluminium 3.2e-5, the film 4.8e-5, the
// film between n = 2 a hundredth of a degree from its light line 1.6e-4 (3.2e-4 at 64), and
// the same film on its light line, where the order's propagation constant in the film is 0
// (TE R = T = 1/2, TM R = 1/17), 1.6e-4 (3.2e-4 at 64). On the light line the border problems
// work with the regularised β = i·sqrt(1e-15) of the film's order; the layer between them must
// propagate with that same β, or the combination's 0/0 comes out as R + T = 3.1 (TE).
INSTANTIATE_TEST_SUITE_P(
    Stacks, FlatIntegralPath,
    ::testing::Values(
        SFlatIntegralCase{"glass", {1.0, 1.5}, {}, 30.0, 1e-7},
        SFlatIntegralCase{"aluminium", {1.0, cd(1.2, 7.26)}, {}, 30.0, 1e-4},
        SFlatIntegralCase{"film", {1.0, 2.0, 1.5}, {150.0}, 25.0, 2e-4},
        SFlatIntegralCase{
            "near light line", {2.0, 1.0, 2.0}, {1000.0 / (kPi * 1.7320508075688772)}, 29.99, 3e-4},
        SFlatIntegralCase{"on the light line",
                          {2.0, 1.0, 2.0},
                          {1000.0 / (kPi * 1.7320508075688772)},
                          30.0,
                          3e-4}),
    [](const ::testing::TestParamInfo<SFlatIntegralCase>& info) {
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// The near field of a flat interface: above it U = (1 + r)·e^{iαx}, below V = t·e^{iαx}; the
// field is continuous (TE: E_z, TM: H_z), and so are ∂u/∂n / μ (TE) and ∂u/∂n / ε (TM).
TEST(SeparatingNearField, FlatInterfaceFieldsMatch) {
    const cd nb(1.6, 0.05);
    for (int tm = 0; tm < 2; ++tm) {
        DriverRun run(2, 16, 2);
        run.s.SetMedium(1, nb.real(), nb.imag());
        run.s.in.PolarAngle() = 25.0;
        run.s.Layer(1).ProfileOffset().SetValueIn(75.0, LENGTH_UNIT_NM); // a quarter period
        run.shapes[0].flagFlat = true;
        run.nearFieldOn = true;
        run.Run(tm);
        ASSERT_EQ(run.nearField.filled, 1);
        ASSERT_EQ(run.nearField.twoSides, 1);
        const CNearFieldSideParams& up = run.nearField.upper;
        const CNearFieldSideParams& low = run.nearField.lower;
        ASSERT_EQ(up.lastPoint, 16);
        const SNearFieldPolarization& a = tm ? up.tm : up.te;
        const SNearFieldPolarization& b = tm ? low.tm : low.te;
        SFilmStack ref;
        ref.n = {1.0, nb};
        ref.wavelength = 1000.0;
        ref.theta = 25.0 * kRadiansPerDegree;
        cd r, t;
        ref.Amplitudes(tm == 1, &r, &t);
        const double alpha = 2.0 * kPi * 0.3 * std::sin(ref.theta); // per period
        const cd eps = nb * nb;
        for (int j = 1; j <= 17; ++j) {
            const double x = up.collocationX.GetAt(j);
            const cd U(a.amplitudeRe.GetAt(j), a.amplitudeIm.GetAt(j));
            const cd V(b.amplitudeRe.GetAt(j), b.amplitudeIm.GetAt(j));
            const cd dU(a.normalDerivativeRe.GetAt(j), a.normalDerivativeIm.GetAt(j));
            const cd dV(b.normalDerivativeRe.GetAt(j), b.normalDerivativeIm.GetAt(j));
            const cd expected = (1.0 + r) * std::exp(cd(0.0, alpha * x));
            EXPECT_NEAR(std::abs(U - expected), 0.0, 1e-10) << "point " << j;
            EXPECT_NEAR(std::abs(U - V), 0.0, 1e-10) << "point " << j;
            EXPECT_NEAR(std::abs(dU - dV / (tm ? eps : cd(1.0))), 0.0, 1e-10) << "point " << j;
            EXPECT_NEAR(low.collocationX.GetAt(j), x, 1e-15);
        }
        // The border's offset lives in its profile only: the shifted profile starts again at the
        // point the shift brought nearest x = 0; an x-offset of the border's own would move
        // every point on by the quarter period.
        EXPECT_NEAR(up.collocationX.GetAt(1), 0.0, 1e-12);
        EXPECT_NEAR(up.collocationX.GetAt(2), 1.0 / 16.0, 1e-12);
    }
}

// Lossless gratings conserve energy: Σ R + Σ T = 1, the energy balance 1, to discretisation
// error that shrinks with the point count.
struct SBalanceCase {
    const char* name;
    bool lamellar;
    double depth;
    int tm;
    double nSub;
    int points[2];
    double bound; // |1 − ΣR − ΣT| at the larger point count
};

class Balance : public ::testing::TestWithParam<SBalanceCase> {};

TEST_P(Balance, LosslessGratingConservesEnergy) {
    const SBalanceCase& c = GetParam();
    std::ostringstream seq;
    double errors[2];
    const int* points = c.points;
    for (int p = 0; p < 2; ++p) {
        DriverRun run(2, points[p], 8);
        run.s.in.Period().SetValueIn(1500.0, LENGTH_UNIT_NM);
        run.s.in.PolarAngle() = 20.0;
        run.s.SetMedium(1, c.nSub, 0.0);
        run.shapes[0].depth = c.depth;
        run.shapes[0].lamellar = c.lamellar;
        run.Run(c.tm);
        errors[p] = std::fabs(1.0 - run.SumR() - run.SumT());
        const double balance =
            c.tm ? run.out.EnergyBalanceTM().GetValue() : run.out.EnergyBalanceTE().GetValue();
        seq << points[p] << ": R " << run.SumR() << " T " << run.SumT() << " balance " << balance
            << "; ";
        EXPECT_NEAR(balance, run.SumR() + run.SumT(), 1e-12);
    }
    EXPECT_LT(errors[1], c.bound) << seq.str();
    EXPECT_LT(errors[1], errors[0] + 1e-12) << seq.str();
}

// Measured at 64 and 128 points: sinusoid 1.5e-6, 5.9e-7 (TE) and 3.6e-6, 1.8e-6 (TM);
// lamellar 1.3e-4, 1.9e-5 (TE) and 4.2e-5, 1.3e-5 (TM). The lamellar walls and flats get
// different point spacings (the rounding of 15 and 49 points), which the points on the corners
// weigh in their normals; with the plain average of the two normals the lamellar balance was
// 2.7e-4 at 128 points and 1.2e-4 at 256.
INSTANTIATE_TEST_SUITE_P(
    Gratings, Balance,
    ::testing::Values(SBalanceCase{"sinusoid TE", false, 0.2, 0, 1.5, {64, 128}, 1e-5},
                      SBalanceCase{"sinusoid TM", false, 0.2, 1, 1.5, {64, 128}, 1e-5},
                      SBalanceCase{"lamellar TE", true, 0.15, 0, 1.5, {64, 128}, 5e-5},
                      SBalanceCase{"lamellar TM", true, 0.15, 1, 1.5, {64, 128}, 5e-5}));

// The Green-function caches change only how values are obtained, not the values.
TEST(SeparatingCache, GreenCacheOnAndOffAgree) {
    double r[2][2];
    for (int flag = 0; flag < 2; ++flag) {
        DriverRun run(3, 48, 4);
        run.s.SetMedium(1, 1.6, 0.0);
        run.s.SetMedium(2, 1.45, 0.0);
        run.s.SetThickness(1, 400.0);
        run.s.in.Period().SetValueIn(1500.0, LENGTH_UNIT_NM);
        run.shapes[0].depth = 0.1;
        run.shapes[1].depth = 0.1;
        run.cacheFlag = flag;
        run.Run(0);
        r[flag][0] = run.R(0);
        r[flag][1] = run.T(1);
    }
    EXPECT_NEAR(r[0][0], r[1][0], 1e-10);
    EXPECT_NEAR(r[0][1], r[1][1], 1e-10);
}

// The border cache decides by the input's border parameters; the profiles the driver solves
// are its caller's. Handing the driver different profiles under equal parameters shows which
// borders were served from the cache: they give exactly the result of the stack whose profiles
// repeat the solved ones.
double ReflectanceOf(const std::vector<double>& n, const std::vector<double>& depths,
                     bool equalKeys) {
    const int media = static_cast<int>(n.size());
    DriverRun run(media, 24, 2);
    run.s.in.Period().SetValueIn(1500.0, LENGTH_UNIT_NM);
    for (int k = 0; k < media; ++k)
        run.s.SetMedium(k, n[k], 0.0);
    for (int k = 1; k + 1 < media; ++k)
        run.s.SetThickness(k, 300.0);
    for (int k = 1; k < media; ++k)
        run.s.in.GetLayerBorder(k)->SintraDepth().SetValueIn(equalKeys ? 100.0 : 100.0 + k,
                                                             LENGTH_UNIT_NM);
    for (int i = 0; i + 1 < media; ++i)
        run.shapes[static_cast<size_t>(i)].depth = depths[static_cast<size_t>(i)];
    run.Run(0);
    return run.R(0) + 0.37 * run.R(-1);
}

TEST(SeparatingCache, EqualBordersAreSolvedOnce) {
    const std::vector<double> equal(5, 1.5);
    const double solvedOnce = ReflectanceOf(equal, {0.05, 0.05, 0.05, 0.05}, true);
    // Borders 0 … 2 served with border 3's matrices whatever their own profiles.
    EXPECT_EQ(ReflectanceOf(equal, {0.01, 0.02, 0.03, 0.05}, true), solvedOnce);
    // Different keys: every border solved with its own profile.
    EXPECT_GT(std::fabs(ReflectanceOf(equal, {0.01, 0.02, 0.03, 0.05}, false) - solvedOnce), 1e-6);
}

TEST(SeparatingCache, AlternatingMediaSolveTwoBorders) {
    const std::vector<double> abab = {1.0, 1.5, 1.0, 1.5, 1.0};
    // Classes {3, 1} and {2, 0}: borders 3 and 2 are solved, 1 and 0 served.
    const double solvedTwice = ReflectanceOf(abab, {0.04, 0.06, 0.04, 0.06}, true);
    EXPECT_EQ(ReflectanceOf(abab, {0.01, 0.02, 0.04, 0.06}, true), solvedTwice);
    EXPECT_GT(std::fabs(ReflectanceOf(abab, {0.01, 0.02, 0.04, 0.06}, false) - solvedTwice), 1e-6);
}

} // namespace
