// The grating equations of the mountings, checked by putting each computed incidence back into
// the relation that defines it; the shape solvers against the period relation of a trapezoid;
// the facet and stack geometry against closed forms.

#include "common/constants.h"
#include "kernel/mounting.h"
#include "kernel/shape_solvers.h"
#include "kernel/stack_extent.h"
#include "kernel/view_angles.h"
#include "optics_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kDeg = kRadiansPerDegree;

// sin θm = sin θ + m·λ/(d·η·cos φ): the direction of order m, degrees (NaN when it does not
// propagate).
double OrderAngle(double thetaDeg, int m, double lambda, double d, double eta, double phi) {
    return std::asin(std::sin(thetaDeg * kDeg) + m * lambda / (d * eta * std::cos(phi))) / kDeg;
}

struct SDeviationCase {
    double lambda, d, n, phiDeg, deltaDeg;
    int m;
};

TEST(ConstantDeviation, IncidencePlusOrderAngleIsTheDeviation) {
    const SDeviationCase cases[] = {
        {500, 1000, 1.0, 0, 30, -1},   {632.8, 1666.7, 1.0, 0, 10, 1},
        {1000, 800, 1.33, 5, 45, -1},  {400, 300, 1.0, 0, 60, -1},
        {500, 1200, 1.5, 20, -40, 2},  {250, 2000, 1.0, 0, 0, -3}, // δ = 0: Littrow
        {700, 1000, 1.0, 10, 100, -1}, {26.1, 3000, 1.0, 0, 170, 1},
    };
    for (const auto& c : cases) {
        double theta = 0;
        ASSERT_TRUE(SolveConstantDeviation(c.phiDeg * kDeg, c.lambda, c.d, c.n, 0, 1, 0, 0,
                                           c.deltaDeg * kDeg, c.m, &theta))
            << c.lambda << " " << c.deltaDeg;
        const double thetaM = OrderAngle(theta, c.m, c.lambda, c.d, c.n, c.phiDeg * kDeg);
        EXPECT_NEAR(theta + thetaM, c.deltaDeg, 1e-10) << c.lambda << " " << c.deltaDeg;
    }
    // δ = 0 is the Littrow condition θ = asin(−m·λ/(2·d·η·cos φ)).
    double theta = 0;
    ASSERT_TRUE(SolveConstantDeviation(0, 250, 2000, 1, 0, 1, 0, 0, 0, -3, &theta));
    EXPECT_NEAR(theta, std::asin(3 * 250.0 / 4000.0) / kDeg, 1e-12);
}

TEST(ConstantDeviation, ValidMountingsNearGrazingDiffractionPass) {
    // The order leaves ever closer to 90°: asin near 1 amplifies rounding far beyond 1e-12
    // degrees, yet every one of these mountings is valid and must be accepted, by the shared
    // test and by the relation.
    for (int e = 3; e <= 12; ++e) {
        const double thetaM = 90.0 - std::pow(10.0, -e);
        const double theta = 20.0, delta = theta + thetaM;
        // m = 1: λ/d = sin θm − sin θ in a medium of index 1 at φ = 0.
        const double d = 1000.0;
        const double lambda = (std::sin(thetaM * kDeg) - std::sin(theta * kDeg)) * d;
        double found = 0;
        EXPECT_TRUE(SolveConstantDeviation(0, lambda, d, 1, 0, 1, 0, 0, delta * kDeg, 1, &found))
            << "θm = 90 − 1e-" << e;
        EXPECT_TRUE(DeviationAngleHolds(found, lambda / d, delta));
    }
}

TEST(ConstantDeviation, AnOrderBeyondGrazingIsRefused) {
    // δ = 179°, order 1 with t = −0.1: the formula's θ = 83.76°, but the order would have to
    // leave at δ − θ = 95.2°, beyond grazing; asin returns 84.8° and the test catches it.
    const double t = -0.1, delta = 179.0;
    const double lambda = -t * 2.0 * 1000.0 * std::cos(delta / 2 * kDeg);
    double theta = 0;
    EXPECT_FALSE(SolveConstantDeviation(0, lambda, 1000, 1, 0, 1, 0, 0, delta * kDeg, 1, &theta));
    // The angle is written before the test.
    EXPECT_NEAR(theta, (std::asin(t) / kDeg) + delta / 2, 1e-9);
    // So is a wrong deviation by a little more than the tolerance.
    EXPECT_FALSE(DeviationAngleHolds(30.0, std::sin(20 * kDeg) - std::sin(30 * kDeg),
                                     50.0 + 2 * kDeviationAngleTolerance));
    EXPECT_TRUE(DeviationAngleHolds(30.0, std::sin(20 * kDeg) - std::sin(30 * kDeg), 50.0));
}

TEST(ConstantDeviation, NoIncidenceWhenTheSineExceedsOne) {
    double theta = 123;
    EXPECT_FALSE(SolveConstantDeviation(0, 1500, 500, 1, 0, 1, 0, 0, 0, 1, &theta));
    EXPECT_EQ(theta, 123);
}

TEST(Littrow, TheOrderReturnsAlongTheIncidentWave) {
    struct {
        double lambda, d, n, phiDeg, betaDeg;
    } cases[] = {{500, 1000, 1, 0, 30},
                 {632.8, 10000, 1, 0, 63.4},
                 {1064, 3333, 1.2, 15, 40},
                 {400, 833, 1, 0, 17.5}};
    for (const auto& c : cases) {
        double theta = 0;
        const double phi = c.phiDeg * kDeg, beta = c.betaDeg * kDeg;
        ASSERT_TRUE(SolveLittrowAngle(phi, c.lambda, c.d, c.n, 0, 1, 0, 0, beta, &theta));
        const int m = GetLittrowOrder(phi, c.lambda, c.d, c.n, 0, 1, 0, 0, beta);
        EXPECT_EQ(m, static_cast<int>(std::floor(
                         -std::sin(beta) * std::cos(phi) * 2 * c.d * c.n / c.lambda + 0.5)));
        EXPECT_NEAR(OrderAngle(theta, m, c.lambda, c.d, c.n, phi), -theta, 1e-10);
    }
}

TEST(Littrow, HalfwayOrdersRoundUpwards) {
    // The facet angle whose sine is 0.5 exactly, so that −sin β·2·d·η/λ = −2.5 exactly:
    // order −2 (half upwards), where rounding half away from zero would give −3.
    double beta = std::asin(0.5);
    while (std::sin(beta) < 0.5)
        beta = std::nextafter(beta, 1.0);
    ASSERT_EQ(std::sin(beta), 0.5);
    EXPECT_EQ(GetLittrowOrder(0, 400, 1000, 1, 0, 1, 0, 0, beta), -2);
    EXPECT_EQ(GetLittrowOrder(0, 400, 1000, 1, 0, 1, 0, 0, -beta), 3);
}

TEST(BlazeOrder, TruncatesTowardsZero) {
    // Media 1.5 above the facet and 1 below: γ = asin(1.5·sin β), order sin(β − γ)·d/λ.
    const double beta = 20 * kDeg;
    const double gamma = std::asin(1.5 * std::sin(beta));
    const double lambda = std::sin(beta - gamma) * 1000.0 / -2.7;
    EXPECT_EQ(
        ComputeBlazeOrder(0, lambda, 1000, 1.5, 1.5, 1.0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, beta),
        -2);
    // A refraction that does not exist: 0.
    EXPECT_EQ(ComputeBlazeOrder(80 * kDeg, 500, 1000, 2.0, 1.0, 1.0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,
                                0, 0, beta),
              0);
}

struct SFixFocusCase {
    int m;
    double c, lambda, sigma;
};

TEST(FixFocus, TheRootMeetsBothRelations) {
    // cos β = c·cos α and sin β = sin α + m·λ·σ. The last cases have c < 1 and
    // |m·λ·σ| > sqrt(1 − c²), where the root formula taken with |R − 1| gives no root.
    const SFixFocusCase cases[] = {
        {1, 1.5, 500, 1e-3},  {-1, 1.2, 632.8, 6e-4},   {2, 0.8, 400, 5e-4},
        {1, 2.0, 300, 1e-3},  {-1, 0.9, 550, 1.2e-3},   {1, 0.95, 500, 1e-3},
        {-2, 0.7, 400, 1e-3}, {1, 1 + 1e-9, 500, 1e-3},
    };
    for (const auto& c : cases) {
        double alpha = 0;
        ASSERT_TRUE(SolveFixFocusAngle(c.m, c.c, c.lambda, c.sigma, &alpha)) << c.m << " " << c.c;
        const double a = alpha * kDeg;
        const double beta = std::asin(std::sin(a) + c.m * c.lambda * c.sigma);
        EXPECT_NEAR(std::cos(beta), c.c * std::cos(a), 1e-10) << c.m << " " << c.c;
    }
}

TEST(FixFocus, TheAbsoluteValueOfTheRootFormulaIsNoRoot) {
    // c = 0.9, K = −m·λ·σ = 0.66 > sqrt(1 − 0.81): R < 1, and |R − 1| flips the sign of the
    // root. The angle it gives passes |c·cos α| < 1, but cos β ≠ c·cos α there.
    const int m = -1;
    const double c = 0.9, lambda = 550, sigma = 1.2e-3, K = -m * lambda * sigma;
    const double R = std::sqrt(c * c + (c * c - 1) * (c * c - 1) / (K * K));
    ASSERT_LT(R, 1.0);
    const double wrong = std::asin(std::fabs(R - 1) * K / (c * c - 1));
    const double wrongBeta = std::asin(std::sin(wrong) + m * lambda * sigma);
    EXPECT_GT(std::fabs(std::cos(wrongBeta) - c * std::cos(wrong)), 1e-3);
    double alpha = 0;
    ASSERT_TRUE(SolveFixFocusAngle(m, c, lambda, sigma, &alpha));
    EXPECT_NE(alpha * kDeg, wrong);
    EXPECT_NEAR(std::sin(alpha * kDeg), K * (R - 1) / (c * c - 1), 1e-12);
}

TEST(FixFocus, RefusedCases) {
    double alpha = 77;
    EXPECT_FALSE(SolveFixFocusAngle(0, 1.5, 500, 1e-3, &alpha));
    EXPECT_FALSE(SolveFixFocusAngle(1, 1.0, 500, 1e-3, &alpha));
    EXPECT_FALSE(SolveFixFocusAngle(1, 1.0 + 5e-12, 500, 1e-3, &alpha));
    // |m·λ·σ| = 3: sin α − sin β = 3 has no solution.
    EXPECT_FALSE(SolveFixFocusAngle(-6, 1.5, 500, 1e-3, &alpha));
    EXPECT_EQ(alpha, 77);
}

// The signed Bragg relation, whose zero the search looks for.
double BraggRelation(double eta0, double etaL, double theta, double phi, double delta,
                     double lambda, double d, int m) {
    const double cosPhiT = std::cos(std::asin(eta0 * std::sin(phi) / etaL));
    const double thetaT = std::asin(eta0 * std::sin(theta) * std::cos(phi) / (etaL * cosPhiT));
    return eta0 * std::sin(theta) * std::cos(phi) - etaL * std::sin(delta - thetaT) * cosPhiT +
           m * lambda / d;
}

TEST(Bragg, TheSearchEndsWithinItsGridOfTheRoot) {
    struct {
        double lambda, d, n0, nL, phiDeg, deltaDeg;
        int m;
    } cases[] = {{500, 1000, 1.0, 1.5, 0, 0, 1},
                 {633, 800, 1.0, 1.46, 0, 10, 1},
                 {400, 1200, 1.2, 1.8, 5, -5, -1},
                 {1000, 2000, 1.0, 1.0, 0, 0, 1}};
    for (const auto& c : cases) {
        double theta = 0;
        const double phi = c.phiDeg * kDeg, delta = c.deltaDeg * kDeg;
        ASSERT_TRUE(SolveBraggIncidence(phi, c.lambda, c.d, c.n0, 0, c.nL, 0, 1, 0, 1, 0, 0, 0,
                                        delta, c.m, &theta));
        // The residual changes sign within one final grid step of the found angle.
        const double t = theta * kDeg, step = 0.001 * kDeg;
        const double lo = BraggRelation(c.n0, c.nL, t - step, phi, delta, c.lambda, c.d, c.m);
        const double hi = BraggRelation(c.n0, c.nL, t + step, phi, delta, c.lambda, c.d, c.m);
        EXPECT_LE(lo * hi, 0.0) << c.lambda;
        // Bisection for the root, then the grid bound.
        double a = t - step, b = t + step;
        for (int k = 0; k < 100; ++k) {
            const double mid = (a + b) / 2;
            if (BraggRelation(c.n0, c.nL, mid, phi, delta, c.lambda, c.d, c.m) * lo <= 0)
                b = mid;
            else
                a = mid;
        }
        EXPECT_LE(std::fabs(theta - a / kDeg), 0.001) << c.lambda;
    }
}

TEST(Bragg, AnAbsorbingLastMediumHasNoTransmittedOrder) {
    double theta = 5;
    EXPECT_FALSE(
        SolveBraggIncidence(0, 500, 1000, 1, 0, 1.5, 0.01, 1, 0, 1, 0, 0, 0, 0, 1, &theta));
    EXPECT_EQ(theta, 5);
    double best = 9;
    EXPECT_FALSE(MinimiseResidualOverAngle(0.1, 0.1, 0.01, 1, 1, 0, 0, 500, 1000, 1, &best));
    EXPECT_EQ(best, 9);
}

TEST(Snell, RefractionAndTotalReflection) {
    double r = 0;
    ASSERT_TRUE(SnellAngle(30 * kDeg, 1.0, 1.5, &r));
    EXPECT_NEAR(1.5 * std::sin(r), 0.5, 1e-15);
    EXPECT_FALSE(SnellAngle(60 * kDeg, 1.5, 1.0, &r));
}

TEST(EffectiveIndex, RootWithTheStoredSign) {
    const Cmpl n = EffectiveIndex(1.5, 0.1, 1, 0, 0);
    EXPECT_NEAR(n.re, 1.5, 1e-15);
    EXPECT_NEAR(n.im, 0.1, 1e-15);
    const Cmpl m = EffectiveIndex(1.5, 0.1, 1, 0, 1);
    EXPECT_NEAR(m.re, -1.5, 1e-15);
    // μ = 4: N = 2n.
    EXPECT_NEAR(EffectiveIndex(1.5, 0, 4, 0, 0).re, 3.0, 1e-15);
}

// ---- shape solvers

// P − T − B − H·(cot L + cot R): zero for a consistent trapezoid.
double TrapezoidResidual(double L, double T, double H, double R, double B, double P) {
    return P - T - B - H * (1 / std::tan(L * kDeg) + 1 / std::tan(R * kDeg));
}

TEST(TrapezoidShape, EachSolvedSizeClosesThePeriod) {
    const double P = 2.0, L = 50, R = 70, T = 0.4, B = 0.6;
    const double H = (P - T - B) / (1 / std::tan(L * kDeg) + 1 / std::tan(R * kDeg));
    for (int which = 0; which <= 4; ++which) {
        double l = L, t = T, h = H, r = R, b = B;
        (which == 0 ? l : which == 1 ? r : which == 2 ? t : which == 3 ? b : h) = -99;
        if (which == 0)
            l = 10; // the solver reads nothing of the size it solves except as a start
        ASSERT_TRUE(SolveTrapezoidShape(&l, &t, &h, &r, &b, P, which)) << which;
        EXPECT_NEAR(TrapezoidResidual(l, t, h, r, b, P), 0.0, 1e-12) << which;
    }
}

TEST(TrapezoidShape, EdgeCases) {
    // which 0 with w = 0: a vertical flank, clamped to 89.9999°.
    double l = 10, t = 0.5, h = 0.3, r = 45, b = 0.2 - 1e-14;
    ASSERT_TRUE(SolveTrapezoidShape(&l, &t, &h, &r, &b, 1.0, 0));
    EXPECT_EQ(l, 89.9999);
    // which 5 with equal angles: the half-arcsine goes into the right angle.
    l = 40, r = 40, t = 0, b = 0, h = 0.25;
    ASSERT_TRUE(SolveTrapezoidShape(&l, &t, &h, &r, &b, 1.0, 5));
    EXPECT_NEAR(r, 15.0, 1e-12);
    EXPECT_NEAR(l, 75.0, 1e-12);
    // which 5: deeper than half a period has no right-angled apex.
    h = 0.6;
    EXPECT_FALSE(SolveTrapezoidShape(&l, &t, &h, &r, &b, 1.0, 5));
    // which 4 with P = T + B: depth 0 only for flat flanks.
    l = 1e-15, r = 1e-15, t = 0.5, b = 0.5, h = 9;
    ASSERT_TRUE(SolveTrapezoidShape(&l, &t, &h, &r, &b, 1.0, 4));
    EXPECT_EQ(h, 0.0);
    l = 30, h = 9;
    EXPECT_FALSE(SolveTrapezoidShape(&l, &t, &h, &r, &b, 1.0, 4));
    EXPECT_EQ(h, 9.0); // written only on success
    // which 6: right angle and depth from the left angle.
    l = 30, r = 0, t = 0, b = 0, h = 0;
    ASSERT_TRUE(SolveTrapezoidShape(&l, &t, &h, &r, &b, 1.0, 6));
    EXPECT_EQ(r, 60.0);
    EXPECT_NEAR(TrapezoidResidual(l, t, h, r, b, 1.0), 0.0, 1e-12);
    EXPECT_FALSE(SolveTrapezoidShape(&l, &t, &h, &r, &b, 1.0, 8));
}

TEST(SintraShape, FrequenciesAndFlats) {
    const double P = 1.0;
    double a = 2, t = 0.1, bf = 4, land = 0.3;
    // 1/(2a) + T + 1/(2b) + B = P after each solve.
    ASSERT_TRUE(SolveSintraShape(&a, &t, &bf, &land, P, 0));
    EXPECT_NEAR(P / (2 * a) + t + P / (2 * bf) + land, P, 1e-14);
    ASSERT_TRUE(SolveSintraShape(&a, &t, &bf, &land, P, 3));
    EXPECT_NEAR(P / (2 * a) + t + P / (2 * bf) + land, P, 1e-14);
    // A frequency that would be 0.3 becomes 0.5001.
    a = 1, t = -2.0 / 3.0, bf = 1e12, land = 0;
    ASSERT_TRUE(SolveSintraShape(&a, &t, &bf, &land, P, 0));
    EXPECT_EQ(a, 0.5001);
    // No width left for the flank.
    a = 1, t = 0.5, bf = 1, land = 0.1;
    EXPECT_FALSE(SolveSintraShape(&a, &t, &bf, &land, P, 0));
    EXPECT_EQ(a, 1);
}

// ---- facet layers and the stack

TEST(FacetNormalDistance, AConformalLayerIsThinnerAlongTheFacetNormal) {
    // A layer of vertical thickness t over a facet at β has the normal thickness t·cos β.
    for (double beta : {20.0, 45.0, 70.0}) {
        double dist = 0;
        ASSERT_TRUE(FacetNormalDistance(100, beta * kDeg, 30, 0, &dist));
        EXPECT_NEAR(dist, 30 * std::cos(beta * kDeg), 1e-12);
    }
    double dist = 0;
    // A point behind the facet (η ≤ 0).
    EXPECT_FALSE(FacetNormalDistance(100, 45 * kDeg, 1, -10, &dist));
}

TEST(FacetLayer, ThicknessBetweenTwoEqualTrapezoids) {
    OpticsInput t(4); // every layer has a border of its own
    // Depth (1 − 0.2 − 0.3)/(cot 30° + cot 60°) periods, stored as the groove has it.
    const double depth = 500.0 / (1 / std::tan(30 * kDeg) + 1 / std::tan(60 * kDeg));
    for (int layer : {1, 2}) {
        MakeTrapezoid(t.Border(layer), 30, 60, 0.2, 0.3);
        t.Border(layer).Depth().SetValueIn(depth, LENGTH_UNIT_NM);
    }
    t.Layer(1).Shift().SetValueIn(50, LENGTH_UNIT_NM);
    double left = 0, right = 0;
    ASSERT_TRUE(t.in.GetFacetLayerThickness(&left, &right, 1));
    EXPECT_NEAR(left, 50 * std::cos(30 * kDeg), 1e-9);
    EXPECT_NEAR(right, 50 * std::cos(60 * kDeg), 1e-9);
    // Not between two equal grooves, and outside 1 … L − 2.
    t.Border(2).RightAngle() = 61;
    EXPECT_FALSE(t.in.GetFacetLayerThickness(&left, &right, 1));
    EXPECT_FALSE(t.in.GetFacetLayerThickness(&left, &right, 3));
    MakeLamellar(t.Border(2), 0.4, 0.1);
    EXPECT_FALSE(t.in.GetFacetLayerThickness(&left, &right, 1));
    // Two sawtooth borders given by their depth: only the depths are compared.
    for (int layer : {1, 2}) {
        CBorderParams& b = t.Border(layer);
        b.ShapeType() = BORDER_SAWTOOTH;
        b.TraDependent() = 4;
        b.Depth().SetValueIn(250, LENGTH_UNIT_NM);
        b.LeftAngle() = layer == 1 ? 15 : 40;
    }
    EXPECT_TRUE(t.in.GetFacetLayerThickness(&left, &right, 1));
}

TEST(VerticalShift, StackOfLamellarBorders) {
    OpticsInput t(4); // media 0 … 3, borders of layers 1, 2, 3
    MakeLamellar(t.Border(1), 0.5, 0.2);
    MakeLamellar(t.Border(2), 0.5, 0.1);
    MakeLamellar(t.Border(3), 0.5, 0.3);
    t.Layer(1).Shift().SetValueIn(400, LENGTH_UNIT_NM);
    t.Layer(2).Shift().SetValueIn(700, LENGTH_UNIT_NM);
    bool ok = false;
    // Top of border 1, the layers 1 and 2, down to the bottom of border 3 (at height 0).
    EXPECT_NEAR(t.in.GetVerticalShift(0, 3, -1, -1, &ok), 0.2 + 0.4 + 0.7, 1e-12);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(t.in.GetVerticalShift(0, 0, -1, -1), 0.2, 1e-12);
    EXPECT_NEAR(t.in.GetVerticalShift(2, 2, -1, -1), 0.1 + 0.7, 1e-12);
    EXPECT_EQ(t.in.GetVerticalShift(2, 1, -1, -1, &ok), 0.0);
    EXPECT_TRUE(ok);
    double h = 0;
    ASSERT_TRUE(t.in.GetProfileHeight(t.BorderSlot(3), 0, 0, &h));
    EXPECT_NEAR(h, 0.3, 1e-12);
    // A border that cannot be built: the 0 is told apart from a real one.
    CBorderParams& bad = t.Border(3);
    bad.ShapeType() = BORDER_SAWTOOTH;
    bad.TraDependent() = 4;
    bad.Depth().SetValueIn(600, LENGTH_UNIT_NM);
    EXPECT_EQ(t.in.GetVerticalShift(0, 3, -1, -1, &ok), 0.0);
    EXPECT_FALSE(ok);
}

TEST(VerticalShift, TwoMediaGiveTheHeightOfTheirBorder) {
    OpticsInput t(2);
    MakeLamellar(t.Border(1), 0.5, 0.25);
    EXPECT_NEAR(t.in.GetVerticalShift(0, 1, -1, -1), 0.25, 1e-12);
    EXPECT_NEAR(t.in.GetVerticalShift(0, 0, -1, -1), 0.25, 1e-12);
}

// ---- view angles

TEST(ViewAngles, FoldAndMirror) {
    double a = 120;
    int flag = 7;
    FoldAngleTo90(&a, &flag);
    EXPECT_EQ(a, 60);
    EXPECT_EQ(flag, 0);
    a = -100;
    FoldAngleTo90(&a, &flag);
    EXPECT_EQ(a, -80);
    a = 30;
    FoldAngleTo90(&a, &flag);
    EXPECT_EQ(flag, 1);
    MirrorAngleBeyond90(&a, 0);
    EXPECT_EQ(a, 150);
    a = 30;
    MirrorAngleBeyond90(&a, 1);
    EXPECT_EQ(a, 30);
    EXPECT_EQ(AxisCodeSignX(2), -2);
    EXPECT_EQ(AxisCodeSignY(1), 2);
    EXPECT_EQ(AxisCodeSignZ(3), -2);
    EXPECT_EQ(AxisCodeSignZ(5.5), 5.5);
    // A unit direction.
    const double x = AngleVectorX(30, 40, 1), y = AngleVectorY(30, 40, 1),
                 z = AngleVectorZ(30, 40, 1);
    EXPECT_NEAR(x * x + y * y + z * z, 1.0, 1e-15);
}

} // namespace
