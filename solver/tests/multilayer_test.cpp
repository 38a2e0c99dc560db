// The whole-stack solver checked against what nobody here wrote: Fresnel and thin-film (Airy)
// formulas on flat stacks, conservation of energy by lossless gratings, the flux balance of
// absorbing ones, total reflection by a perfect conductor, mirror symmetry and reciprocity.
// Every convergence check prints its sequence on failure.

#include "solver/tests/multilayer_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace lvxtest;

namespace {

const int kPoints[] = {32, 64, 128};

// ---- flat stacks ----

struct SFlatCase {
    const char* name;
    std::vector<cd> index;
    std::vector<double> thickness;
    double theta;
    double tolerance; // on R and T at 128 points
};

class FlatStackTest : public ::testing::TestWithParam<SFlatCase> {};

TEST_P(FlatStackTest, ConvergesToThinFilmFormulas) {
    const SFlatCase& c = GetParam();
    for (bool tm : {false, true}) {
        SStack s;
        s.index = c.index;
        s.thickness = c.thickness;
        s.theta = c.theta;
        s.borders.assign(c.index.size() - 1, SBorder{});
        const SAiry ref = Airy(s, tm, s.Alpha());
        SSequence seq;
        std::vector<double> errors;
        for (int p : kPoints) {
            s.points = p;
            ASSERT_GT(s.Solve(), 0.0);
            // Into an absorbing substrate nothing is transmitted as an order: what enters it is
            // absorbed, and the flux sum measures it.
            const double t =
                s.results->GetOrderRange(true).IsEmpty() ? s.results->GetFluxSum(tm) : s.T(tm, 0);
            seq.Add(p, s.R(tm, 0), t);
            errors.push_back(std::max(std::fabs(s.R(tm, 0) - ref.R), std::fabs(t - ref.T)));
        }
        const std::string msg = std::string(c.name) + (tm ? " TM" : " TE") + ", R T expected " +
                                std::to_string(ref.R) + " " + std::to_string(ref.T) + ":\n" +
                                seq.Str();
        EXPECT_LT(errors.back(), c.tolerance) << msg;
        EXPECT_LT(errors.back(), errors.front()) << msg;
        // No other order: a flat stack couples none.
        EXPECT_NEAR(s.SumR(tm), s.R(tm, 0), 1e-8) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, FlatStackTest,
    ::testing::Values(SFlatCase{"glass", {1.0, 1.5}, {}, 30.0, 1e-6},
                      SFlatCase{"metal", {1.0, cd(0.2, 3.5)}, {}, 30.0, 1e-4},
                      SFlatCase{"film", {1.0, 2.0, 1.5}, {0.3}, 30.0, 2e-5},
                      SFlatCase{"absorbing film", {1.0, cd(1.8, 0.3), 1.5}, {0.25}, 15.0, 5e-5},
                      SFlatCase{"two films", {1.0, 1.4, 2.2, 1.5}, {0.2, 0.35}, 40.0, 5e-5}),
    [](const ::testing::TestParamInfo<SFlatCase>& info) {
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST(MultilayerSolverTest, FlatInterfaceAmplitudesAreFresnelCoefficients) {
    // The complex amplitudes, phase included: r and t of the flat border at depth 0.
    for (bool tm : {false, true}) {
        SStack s;
        s.index = {1.0, 1.5};
        s.theta = 35.0;
        s.points = 128;
        ASSERT_GT(s.Solve(), 0.0);
        const SAiry ref = Airy(s, tm, s.Alpha());
        const cd r = ToStd(s.results->GetAmplitude(tm, false, 0));
        const cd t = ToStd(s.results->GetAmplitude(tm, true, 0));
        EXPECT_LT(std::abs(r - ref.r), 1e-3) << (tm ? "TM" : "TE") << " r " << r << " vs " << ref.r;
        EXPECT_LT(std::abs(t - ref.t), 1e-3) << (tm ? "TM" : "TE") << " t " << t << " vs " << ref.t;
    }
}

TEST(MultilayerSolverTest, TransmittedOrdersOfADeepFilmCarryItsDepth) {
    // A thick film: the bottom border lies 0.6 periods down, and its transmitted amplitude
    // keeps Airy's modulus (the projection takes the border's depth into account).
    SStack s;
    s.index = {1.0, 2.0, 1.5};
    s.borders = {SBorder{}, SBorder{}};
    s.thickness = {0.6};
    s.theta = 20.0;
    s.points = 128;
    ASSERT_GT(s.Solve(), 0.0);
    for (bool tm : {false, true}) {
        const SAiry ref = Airy(s, tm, s.Alpha());
        EXPECT_NEAR(s.T(tm, 0), ref.T, 5e-5) << (tm ? "TM" : "TE");
        EXPECT_NEAR(std::abs(ToStd(s.results->GetAmplitude(tm, true, 0))), std::abs(ref.t), 1e-3);
    }
}

// ---- gratings ----

struct SGratingCase {
    const char* name;
    std::vector<cd> index;
    std::vector<SBorder> borders;
    std::vector<double> thickness;
    bool perfect;
    int points[3];
    double tolerance; // on |1 − ΣR − ΣT| at the last point count
};

class LosslessGratingTest : public ::testing::TestWithParam<SGratingCase> {};

TEST_P(LosslessGratingTest, ConservesEnergy) {
    const SGratingCase& c = GetParam();
    SStack s;
    s.index = c.index;
    s.borders = c.borders;
    s.thickness = c.thickness;
    s.perfect = c.perfect;
    s.wavelength = 0.55;
    s.theta = 15.0;
    SSequence seq;
    std::vector<double> balance[2];
    for (int p : c.points) {
        s.points = p;
        ASSERT_GT(s.Solve(), 0.0);
        seq.Add(p, s.Balance(false), s.Balance(true));
        for (int tm = 0; tm < 2; ++tm)
            balance[tm].push_back(std::fabs(s.Balance(tm != 0)));
    }
    const std::string msg = std::string(c.name) + ", 1 − ΣR − ΣT of TE and TM:\n" + seq.Str();
    for (bool tm : {false, true}) {
        const std::vector<double>& b = balance[tm ? 1 : 0];
        EXPECT_LT(b.back(), c.tolerance) << (tm ? "TM " : "TE ") << msg;
        EXPECT_LT(b[1], b[0]) << (tm ? "TM " : "TE ") << msg;
        EXPECT_LT(b[2], b[1]) << (tm ? "TM " : "TE ") << msg;
        // More than the specular order carries power: the test is not a flat one.
        EXPECT_GT(s.SumR(tm) + s.SumT(tm) - s.R(tm, 0) - (c.perfect ? 0.0 : s.T(tm, 0)), 1e-4)
            << msg;
        // A lossless stack absorbs nothing, and the fluxes are not even computed.
        EXPECT_EQ(s.results->GetFluxSum(tm), 0.0);
    }
}

SBorder Echelette(double blaze) {
    SBorder b;
    b.kind = SBorder::kEchelette;
    b.blaze = blaze;
    return b;
}

// Measured at the last point count (TE, TM): sinusoid 1.1e-6, 3.2e-7; lamellar 4.4e-7,
// 1.8e-5; echelette 7.6e-5, 5.9e-5; two borders 3.2e-6, 1.3e-6; perfect conductor 3.0e-7,
// 2.6e-7; coated conductor 3.8e-5, 2.3e-6. The corners of the lamellar groove and of the
// echelette converge at second order (the echelette 1.2e-3, 3.1e-4, 7.6e-5 for TE), the smooth
// borders at third. A point sits on every vertex, where the Green function's corner term gives
// the double layer's jump the angle of the corner; the lamellar balance with the points
// crowded towards the vertices and none on them was 2.6e-3, 7.4e-4, 2.4e-4, 9.6e-5 (TE) and
// 3.7e-3, 1.2e-3, 3.2e-4, 3.4e-5 (TM) from 64 to 512 points.
INSTANTIATE_TEST_SUITE_P(
    Gratings, LosslessGratingTest,
    ::testing::Values(
        SGratingCase{
            "sinusoid", {1.0, 1.5}, {SBorder{SBorder::kSine, 0.3}}, {}, false, {32, 64, 128}, 5e-6},
        SGratingCase{"lamellar",
                     {1.0, 1.5},
                     {SBorder{SBorder::kLamellar, 0.3, 0.5}},
                     {},
                     false,
                     {64, 128, 256},
                     5e-5},
        SGratingCase{"echelette", {1.0, 1.5}, {Echelette(20.0)}, {}, false, {32, 64, 128}, 1e-4},
        SGratingCase{"two borders",
                     {1.0, 1.5, 2.0},
                     {SBorder{SBorder::kSine, 0.2}, SBorder{SBorder::kSine, 0.2, 0.5, 0.3}},
                     {0.4},
                     false,
                     {32, 64, 128},
                     1e-5},
        SGratingCase{"perfect conductor",
                     {1.0},
                     {SBorder{SBorder::kSine, 0.3}},
                     {},
                     true,
                     {32, 64, 128},
                     1e-6},
        SGratingCase{"coated conductor",
                     {1.0, 1.5},
                     {SBorder{SBorder::kSine, 0.3}, SBorder{SBorder::kSine, 0.2}},
                     {0.5},
                     true,
                     {32, 64, 128},
                     1e-4}),
    [](const ::testing::TestParamInfo<SGratingCase>& info) {
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST(MultilayerSolverTest, AbsorbedFluxEqualsTheMissingEnergy) {
    // Poynting's theorem: what enters through the top border and does not leave through the
    // bottom is absorbed, so the flux sum equals 1 − ΣR − ΣT, here for a metal sinusoid and an
    // absorbing film over glass (light is also transmitted).
    struct SCase {
        std::vector<cd> index;
        std::vector<SBorder> borders;
        std::vector<double> thickness;
    } cases[] = {{{1.0, cd(0.2, 3.5)}, {SBorder{SBorder::kSine, 0.3}}, {}},
                 {{1.0, cd(1.8, 0.3), 1.5}, {SBorder{SBorder::kSine, 0.2}, SBorder{}}, {0.3}}};
    for (const SCase& c : cases) {
        SStack s;
        s.index = c.index;
        s.borders = c.borders;
        s.thickness = c.thickness;
        s.points = 128;
        ASSERT_GT(s.Solve(), 0.0);
        for (bool tm : {false, true}) {
            const double absorbed = s.results->GetFluxSum(tm);
            EXPECT_GT(absorbed, 0.01);
            EXPECT_NEAR(absorbed, s.Balance(tm), 2e-4)
                << (tm ? "TM" : "TE") << " media " << c.index.size() << " R " << s.SumR(tm) << " T "
                << s.SumT(tm);
        }
    }
}

TEST(MultilayerSolverTest, SymmetricProfileAtNormalIncidenceGivesEqualOrderPairs) {
    // A sinusoid is mirror-symmetric about x = 0: at normal incidence orders +m and −m carry
    // the same power, up to the discretisation (the points are not placed symmetrically).
    SStack s;
    s.index = {1.0, 1.5};
    s.borders = {SBorder{SBorder::kSine, 0.3}};
    s.theta = 0.0;
    s.wavelength = 0.4;
    s.points = 96;
    ASSERT_GT(s.Solve(), 0.0);
    for (bool tm : {false, true}) {
        for (int m = 1; m <= 2; ++m) {
            EXPECT_NEAR(s.R(tm, m), s.R(tm, -m), 1e-6) << m;
            EXPECT_NEAR(s.T(tm, m), s.T(tm, -m), 1e-6) << m;
        }
        EXPECT_GT(s.T(tm, 1), 1e-3);
    }
}

TEST(MultilayerSolverTest, ReflectedOrderIsReciprocal) {
    // Reciprocity: order m at the incidence α has the efficiency of order m at the reversed
    // diffracted direction, α' = −(α + 2πm).
    const int m = -1;
    SStack s;
    s.index = {1.0, 1.5};
    s.borders = {SBorder{SBorder::kSine, 0.3}};
    s.wavelength = 0.4;
    s.points = 128;
    s.theta = 10.0;
    const double am = s.Alpha() + 2.0 * kPi * m;
    ASSERT_GT(s.Solve(), 0.0);
    const double te = s.R(false, m), tm = s.R(true, m);
    s.theta = std::asin(-am / s.K0()) * kDegreesPerRadian;
    ASSERT_GT(s.Solve(), 0.0);
    EXPECT_NEAR(s.R(false, m), te, 1e-6 + 1e-4 * te) << s.theta;
    EXPECT_NEAR(s.R(true, m), tm, 1e-6 + 1e-4 * tm) << s.theta;
    EXPECT_GT(te, 1e-3);
}

TEST(MultilayerSolverTest, IncidenceBeyondTheFirstZoneReadsShiftedOrders) {
    // sin θ·d/λ > 1/2: the incident index c is 1 and order m reads kernel order m + c; the
    // flat answer is still Fresnel's specular order, and the grating equation places the
    // orders: angle of order m = asin(sin θ + m λ/d).
    SStack s;
    s.index = {1.0, 1.5};
    s.borders = {SBorder{SBorder::kSine, 0.2}};
    s.wavelength = 0.6;
    s.theta = 60.0;
    s.points = 96;
    ASSERT_GT(s.Solve(), 0.0);
    ASSERT_EQ(s.incident, 1);
    EXPECT_NEAR(s.results->GetAngle(false, 0), 60.0, 1e-9);
    const double a1 = std::asin(std::sin(60.0 * kRadiansPerDegree) - 0.6) * kDegreesPerRadian;
    EXPECT_NEAR(s.results->GetAngle(false, -1), a1, 1e-9);
    EXPECT_LT(std::fabs(s.Balance(false)), 1e-4);
    EXPECT_LT(std::fabs(s.Balance(true)), 1e-4);
}

TEST(MultilayerSolverTest, SinglePolarisationUsesColumnZero) {
    SStack both;
    both.borders = {SBorder{SBorder::kSine, 0.3}};
    both.points = 64;
    ASSERT_GT(both.Solve(), 0.0);
    SStack tmOnly;
    tmOnly.borders = both.borders;
    tmOnly.points = both.points;
    tmOnly.te = false;
    ASSERT_GT(tmOnly.Solve(), 0.0);
    EXPECT_EQ(tmOnly.results->tmColumn, 0);
    EXPECT_EQ(tmOnly.results->teColumn, -1);
    EXPECT_NEAR(tmOnly.SumR(true), both.SumR(true), 1e-12);
    EXPECT_NEAR(tmOnly.SumT(true), both.SumT(true), 1e-12);
}

TEST(MultilayerSolverTest, PerfectBottomHasNoTransmittedSide) {
    // Over a perfect conductor there is no bottom medium: no bottom boundary values, no
    // transmitted orders, and an absorbing film's flux sum is its top flux alone.
    SStack s;
    s.index = {1.0, cd(1.6, 0.2)};
    s.borders = {SBorder{SBorder::kSine, 0.2}, SBorder{}};
    s.thickness = {0.3};
    s.perfect = true;
    s.points = 64;
    ASSERT_GT(s.Solve(), 0.0);
    EXPECT_FALSE(s.results->bottomValues);
    EXPECT_FALSE(s.results->transmittedAmplitudes);
    EXPECT_TRUE(s.results->GetOrderRange(true).IsEmpty());
    for (bool tm : {false, true}) {
        EXPECT_EQ(s.results->GetFlux(tm, true), 0.0);
        EXPECT_NEAR(s.results->GetFluxSum(tm), 1.0 - s.SumR(tm), 2e-4) << tm;
        EXPECT_GT(s.results->GetFluxSum(tm), 0.01);
    }
}

// The solver with a stop request: the abort flag set before the solve ends it at once.
class CStoppingSolver : public MultilayerSolver {
public:
    int events = 0;
    int stopAt = 0;
    uint8_t OnProgress(int event, int a, int b) override {
        ++events;
        if (events == stopAt)
            abortFlag = 1;
        return MultilayerSolver::OnProgress(event, a, b);
    }
};

TEST(MultilayerSolverTest, StopRequestEndsTheSolve) {
    SStack s;
    s.borders = {SBorder{SBorder::kSine, 0.3}, SBorder{}};
    s.index = {1.0, 1.5, 2.0};
    s.thickness = {0.3};
    s.points = 32;
    ASSERT_GT(s.Solve(), 0.0);
    // A stop when the bottom step is done (event 1, a = 1): its figure comes back.
    CStoppingSolver solver;
    solver.stopAt = 3;
    solver.Setup(s.grating.get(), s.results.get());
    EXPECT_GE(solver.Solve(), 1.0);
    EXPECT_EQ(solver.events, 3);
    // A stop inside the bottom step (its operators built, event 1, a = 0): nothing finished.
    CStoppingSolver inside;
    inside.stopAt = 2;
    inside.Setup(s.grating.get(), s.results.get());
    EXPECT_EQ(inside.Solve(), 0.0);
    EXPECT_EQ(inside.events, 3);
    // Stopped through the address handed out for the stop request, before anything ran.
    CStoppingSolver first;
    first.Setup(s.grating.get(), s.results.get());
    *first.AbortFlagAddress() = 1;
    EXPECT_EQ(first.Solve(), 0.0);
    EXPECT_EQ(first.events, 1);
}

} // namespace
