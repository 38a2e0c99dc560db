#include "kernel/profile_pwl.h"

#include "common/constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A polygon profile over vertex arrays the test keeps alive.
struct Polygon {
    std::vector<double> x, y;
    Profile_pwl p;
    Polygon(std::vector<double> x_, std::vector<double> y_, int n, int mode, bool halfStep = false,
            bool equidistant = false)
        : x(std::move(x_)), y(std::move(y_)) {
        p.Set(static_cast<int>(x.size()), x.data(), y.data());
        p.pointCount = n;
        p.mode = mode;
        p.halfStep = halfStep;
        p.startIndex = 0;
        p.shift = 0.0;
        p.SetEquidistant(equidistant);
        p.Discretize();
    }
};

Polygon SquareWave(int n = 100, int mode = 1, bool halfStep = false, bool equidistant = false) {
    return Polygon({0.0, 0.25, 0.25, 0.75, 0.75}, {0.0, 0.0, 1.0, 1.0, 0.0}, n, mode, halfStep,
                   equidistant);
}

// The turning of the tangent over one period: Σ curvature·J·step plus, at each corner, the
// turn CornerAngle − π brought into (−π, π]. A periodic curve turns by 0.
double TotalTurning(const Profile& p) {
    double sum = 0.0;
    for (int i = 0; i < p.pointCount; ++i) {
        sum += p.Curvature(i) * p.Jacobian(i) * p.step;
        if (p.IsCorner(i)) {
            double turn = p.CornerAngle(i) - kPi;
            while (turn > kPi)
                turn -= 2 * kPi;
            while (turn <= -kPi)
                turn += 2 * kPi;
            sum += turn;
        }
    }
    return sum;
}

TEST(PolygonProfile, SquareWavePointDistributionAndCorners) {
    Polygon sq = SquareWave();
    const Profile_pwl& p = sq.p;
    EXPECT_DOUBLE_EQ(p.step, 0.03);
    const std::vector<int> expected = {0, 8, 42, 59, 92, 100};
    EXPECT_EQ(p.vertexPoint, expected); // 8, 34, 17, 33, 8 points
    EXPECT_EQ(p.slope[1], 9.987654321e24);
    EXPECT_EQ(p.slope[3], -9.987654321e24);
    const double angles[5] = {kPi, -kPi / 2, kPi / 2, kPi / 2, -kPi / 2};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(p.cornerAngle[k], angles[k], 1e-15) << k;
        EXPECT_TRUE(p.IsCorner(p.vertexPoint[k]));
        EXPECT_NEAR(p.CornerAngle(p.vertexPoint[k]), angles[k], 1e-15);
    }
    EXPECT_FALSE(p.IsCorner(9));
    EXPECT_NEAR(TotalTurning(p), 0.0, 1e-12);
    // Extremes from the vertices: the first of equal heights wins.
    EXPECT_EQ(p.topX, 0.25);
    EXPECT_EQ(p.topY, 1.0);
    EXPECT_EQ(p.bottomY, 0.0);
    // Equal spacing along each segment: the points of the wall rise by 1/34.
    EXPECT_NEAR(p.pointY[9] - p.pointY[8], 1.0 / 34, 1e-15);
    EXPECT_NEAR(p.Jacobian(20), (1.0 / 34) / 0.03, 1e-14);
    // At a vertex: the Jacobian is the average of the neighbouring segments'; the normal
    // weighs theirs by their spacings (8 points on the first quarter, 34 on the wall) and is
    // not renormalised.
    const double j0 = (0.25 / 8) / 0.03, j1 = (1.0 / 34) / 0.03;
    EXPECT_NEAR(p.Jacobian(8), 0.5 * (j0 + j1), 1e-14);
    EXPECT_NEAR(p.NormalX(8), -j1 / (j0 + j1), 1e-15);
    EXPECT_NEAR(p.NormalY(8), j0 / (j0 + j1), 1e-15);
}

// The quadrature weights h·J and the normals integrate n ds over the period exactly, as a
// polygon's straight segments allow: ∫ n ds = ∫ (−dy, dx) = (0, 1). The point on a vertex
// carries the two half cells of its segments with their own normals.
TEST(PolygonProfile, WeightedNormalsIntegrateExactly) {
    struct SCase {
        Polygon polygon;
        const char* name;
    } cases[] = {{SquareWave(100, 1), "square wave by arc length"},
                 {SquareWave(37, 1), "square wave, 37 points"},
                 {Polygon({0.0, 0.3}, {0.0, 0.2}, 50, 0), "triangle by abscissa"},
                 {Polygon({0.0, 0.3}, {0.0, 0.2}, 50, 1, true), "triangle, half step"}};
    for (const SCase& c : cases) {
        const Profile_pwl& p = c.polygon.p;
        double nx = 0.0, ny = 0.0;
        for (int i = 0; i < p.pointCount; ++i) {
            nx += p.Jacobian(i) * p.step * p.NormalX(i);
            ny += p.Jacobian(i) * p.step * p.NormalY(i);
        }
        EXPECT_NEAR(nx, 0.0, 1e-13) << c.name;
        EXPECT_NEAR(ny, 1.0, 1e-13) << c.name;
    }
}

TEST(PolygonProfile, HalfStepPutsNoPointOnACorner) {
    Polygon sq = SquareWave(100, 1, true);
    for (int i = 0; i <= 100; ++i) {
        EXPECT_FALSE(sq.p.IsCorner(i));
        EXPECT_EQ(sq.p.CornerAngle(i), 0.0);
    }
    // Quadrature weights add up to the length of the period's curve (3).
    double length = 0.0;
    for (int i = 0; i < 100; ++i)
        length += sq.p.Jacobian(i) * sq.p.step;
    EXPECT_NEAR(length, 3.0, 1e-12);
}

// Spacing by abscissa: the weights J·step still add up to the arc length.
TEST(PolygonProfile, ModeZeroWeightsGiveArcLength) {
    Polygon tri({0.0, 0.3}, {0.0, 0.2}, 50, 0, true);
    double length = 0.0;
    for (int i = 0; i < 50; ++i)
        length += tri.p.Jacobian(i) * tri.p.step;
    EXPECT_NEAR(length, std::hypot(0.3, 0.2) + std::hypot(0.7, 0.2), 1e-12);
    EXPECT_DOUBLE_EQ(tri.p.step, 1.0 / 50);
}

TEST(PolygonProfile, AccessorsFollowTheHorizontalShift) {
    Polygon sq = SquareWave();
    Profile_pwl& p = sq.p;
    int expectedStart = 0;
    while (p.pointX[expectedStart] + 0.3 < 1.0)
        ++expectedStart;
    const double r = p.SetHorizontalShift(0.3);
    // Point 0 becomes the first stored point that the shift carries across x = 1.
    EXPECT_EQ(p.startIndex, expectedStart);
    EXPECT_GT(expectedStart, 42); // on the flat top, before the falling wall
    EXPECT_DOUBLE_EQ(r, p.pointX[expectedStart] + 0.3);
    const int s = p.startIndex;
    for (int i : {0, 1, 5, 100 - s - 1, 100 - s, 100 - s + 1, 99}) {
        const int stored = (i + s) % 100;
        bool atVertex;
        const int k = p.FindSegment(stored, &atVertex);
        EXPECT_EQ(p.IsCorner(i), atVertex) << i;
        EXPECT_EQ(p.Slope(i), atVertex ? 0.5 * (p.slope[(k + 4) % 5] + p.slope[k]) : p.slope[k]);
        const int before = (k + 4) % 5;
        const double a = p.jacobian[before], b = p.jacobian[k];
        EXPECT_DOUBLE_EQ(p.NormalX(i), atVertex
                                           ? (a * p.normalX[before] + b * p.normalX[k]) / (a + b)
                                           : p.normalX[k]);
    }
    EXPECT_TRUE(p.IsCorner(100 - s)); // stored point 0, vertex 0
    EXPECT_NEAR(p.CornerAngle(100 - s), kPi, 1e-15);
    // The rotated abscissas increase through [0, 1): point 0 one step after the seam.
    for (int i = 0; i + 1 < 100; ++i)
        EXPECT_LE(p.X(i), p.X(i + 1)) << i;
    EXPECT_GE(p.X(0), 0.0);
    EXPECT_LT(p.X(99), 1.0);
    EXPECT_DOUBLE_EQ(p.X(100 - s), 0.3);
    EXPECT_EQ(p.Y(100 - s), 0.0);
}

TEST(PolygonProfile, HorizontalShiftReduction) {
    struct Case {
        double s;
        int start;
        double shift;
    } cases[] = {{1.25, 75, 0.25}, {-0.75, 75, 0.25}, {1e-11, 0, 0.0}, {3.0, 0, 0.0}};
    for (const Case& c : cases) {
        // Equal steps of x: point j at j/100.
        Polygon flat({0.0}, {0.0}, 100, 0);
        const double r = flat.p.SetHorizontalShift(c.s);
        EXPECT_EQ(flat.p.startIndex, c.start) << c.s;
        EXPECT_NEAR(flat.p.shift, c.shift, 1e-15) << c.s;
        if (c.shift == 0.0) {
            EXPECT_EQ(r, 1e-10);
        }
    }
}

// Later plane waves shift shared profiles again: the same value changes nothing, and the
// shift is not accumulated.
TEST(PolygonProfile, RepeatedShiftIsIdempotent) {
    Polygon sq = SquareWave();
    const double first = sq.p.SetHorizontalShift(0.3);
    const int start = sq.p.startIndex;
    std::vector<double> xs;
    for (int i = 0; i < 100; ++i)
        xs.push_back(sq.p.X(i));
    EXPECT_EQ(sq.p.SetHorizontalShift(0.3), first);
    EXPECT_EQ(sq.p.SetHorizontalShift(1.3), first);
    EXPECT_EQ(sq.p.startIndex, start);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(sq.p.X(i), xs[i]);
}

TEST(PolygonProfile, TooManyVerticesLoseTheFlattest) {
    // Six vertices, four points. Distances from the chords of the neighbours: vertex 0.2 lies
    // 0.022 from its chord and goes first; then vertex 0.4 lies 0.045 from the new chord
    // (0, 0)–(0.6, 0.3) and goes too.
    std::vector<double> x = {0.0, 0.2, 0.4, 0.6, 0.8, 0.9};
    std::vector<double> y = {0.0, 0.1, 0.25, 0.3, 0.6, 0.1};
    Profile_pwl p;
    p.Set(6, x.data(), y.data());
    p.pointCount = 4;
    p.mode = 1;
    p.Discretize();
    EXPECT_EQ(p.vertexCount, 4);
    const std::vector<double> left = {0.0, 0.6, 0.8, 0.9};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(x[i], left[i]) << i; // the caller's arrays are shortened in place
    for (int k = 0; k < 4; ++k)
        EXPECT_GE(p.vertexPoint[k + 1] - p.vertexPoint[k], 1);
}

// Coincident vertices would make a segment of no length with a normal from rounding noise;
// they are merged, so every point lies on a real segment with a unit normal.
TEST(PolygonProfile, DegenerateSegmentsAreDropped) {
    Polygon p({0.0, 0.3, 0.3 + 1e-16, 0.7, 1.0 - 1e-14}, {0.0, 0.2, 0.2, 0.2, 0.0}, 40, 1);
    EXPECT_EQ(p.p.vertexCount, 3);
    for (int i = 0; i < 40; ++i) {
        if (!p.p.IsCorner(i)) {
            EXPECT_NEAR(std::hypot(p.p.NormalX(i), p.p.NormalY(i)), 1.0, 1e-12);
            EXPECT_GT(p.p.NormalY(i), 0.0);
        }
        EXPECT_TRUE(std::isfinite(p.p.Jacobian(i)));
    }
    EXPECT_NEAR(TotalTurning(p.p), 0.0, 1e-12);
}

TEST(PolygonProfile, ClusteredModeJacobian) {
    Polygon tri({0.0, 0.5}, {0.0, 0.25}, 40, 2);
    const Profile_pwl& p = tri.p;
    const int n0 = p.vertexPoint[1];
    ASSERT_EQ(n0, 20);
    // Near the middle of a segment the spacing is π/2 times the mean spacing.
    EXPECT_NEAR(p.Jacobian(10), p.jacobian[0] * kPi / 2, 0.01);
    EXPECT_LT(p.Jacobian(0), p.Jacobian(5));
    EXPECT_LT(p.Jacobian(19), p.Jacobian(14));
    // The points crowd towards both ends: the first lies within 1% of the segment.
    EXPECT_LT(p.pointX[0], 0.005);
    // The weights add up to the arc length to the midpoint rule's accuracy for the sine
    // profile of the spacing, π²/(24 n²) relative with n = 20.
    double length = 0.0;
    for (int i = 0; i < 40; ++i)
        length += p.Jacobian(i) * p.step;
    const double exact = 2 * std::hypot(0.5, 0.25);
    EXPECT_NEAR(length, exact, 1.5 * kPi * kPi / (24 * 400) * exact);
}

// Crowding towards the vertices places no point on one, half step or not: the first point of
// each segment is a point of that segment, with its normal and no corner term.
TEST(PolygonProfile, ClusteredModeHasNoPointOnAVertex) {
    for (bool halfStep : {false, true}) {
        Polygon sq = SquareWave(100, 2, halfStep);
        const Profile_pwl& p = sq.p;
        for (int k = 0; k < 5; ++k) {
            const int i = p.vertexPoint[k];
            EXPECT_FALSE(p.IsCorner(i)) << k;
            EXPECT_EQ(p.CornerAngle(i), 0.0) << k;
            EXPECT_EQ(p.NormalX(i), p.normalX[k]) << k;
            EXPECT_EQ(p.NormalY(i), p.normalY[k]) << k;
            EXPECT_GT(std::hypot(p.pointX[i] - p.vertexX[k], p.pointY[i] - p.vertexY[k]), 0.0);
        }
    }
}

// Equal steps over the whole period: a segment shorter than a step may get no point. The point
// after it belongs to the segment it lies on, not to the empty one.
TEST(PolygonProfile, EquidistantPointsOnTheRightSegment) {
    // A narrow ridge (0.01 wide, segment 2) between two walls; 20 points, step about 0.06.
    Polygon p({0.0, 0.1, 0.4, 0.41}, {0.0, 0.0, 0.4, 0.4}, 20, 1, true, true);
    const Profile_pwl& q = p.p;
    int empty = 0;
    for (int k = 0; k < 4; ++k)
        empty += q.vertexPoint[k + 1] == q.vertexPoint[k];
    EXPECT_GE(empty, 1);
    for (int i = 0; i < 20; ++i) {
        // Point i lies on the line of the segment whose normal it reports.
        bool atVertex;
        const int k = q.FindSegment(i, &atVertex);
        const double x0 = q.vertexX[k], y0 = q.vertexY[k];
        const double off = (q.pointX[i] - x0) * q.normalX[k] + (q.pointY[i] - y0) * q.normalY[k];
        EXPECT_NEAR(off, 0.0, 1e-12) << i;
    }
    // Equal arc-length steps between consecutive points on one segment.
    for (int i = 0; i + 1 < 20; ++i) {
        bool atVertex;
        if (q.FindSegment(i, &atVertex) == q.FindSegment(i + 1, &atVertex)) {
            EXPECT_NEAR(std::hypot(q.pointX[i + 1] - q.pointX[i], q.pointY[i + 1] - q.pointY[i]),
                        q.step, 1e-12);
        }
    }
}

// A polygon that runs backwards (an overhang) still turns by zero over the period.
TEST(PolygonProfile, OverhangCornersTurnTheRightWay) {
    Polygon p({0.0, 0.6, 0.4, 0.8}, {0.0, 0.2, 0.5, 0.1}, 60, 1);
    EXPECT_NEAR(TotalTurning(p.p), 0.0, 1e-12);
    // At (0.6, 0.2) the path coming in at atan(1/3) turns back up-left along the direction
    // π − atan(1.5): a left turn of π − atan(1.5) − atan(1/3). The angle on the side below the
    // path is π plus that turn, 285.3°, which is −74.7° in (−π, π].
    EXPECT_NEAR(p.p.cornerAngle[1], -(std::atan(1.5) + std::atan(1.0 / 3.0)), 1e-12);
    // The backward segment's normal points to the left of travel (downwards here).
    EXPECT_LT(p.p.normalY[1], 0.0);
}

} // namespace

namespace {

// A profile whose points the test writes itself.
class FixedPoints : public Profile {
public:
    explicit FixedPoints(std::vector<double> x) {
        pointCount = static_cast<int>(x.size());
        pointX = std::move(x);
        pointY.assign(pointX.size(), 0.0);
        for (std::size_t i = 0; i < pointY.size(); ++i)
            pointY[i] = 0.01 * static_cast<double>(i);
    }
    void Discretize() override {}
};

TEST(ProfileAbscissa, UnshiftedPointsAreReadAsStored) {
    // An overhanging curve may reach beyond the period on both sides.
    FixedPoints p({0.0005, 0.3, 1.02, 0.6, -0.02, 0.9});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p.X(i), p.pointX[i]);
    EXPECT_DOUBLE_EQ(p.X(6), 1.0005); // point 0 one period later
    EXPECT_EQ(p.Y(6), p.pointY[0]);
}

TEST(ProfileAbscissa, ShiftedPointsComeOutInOrderWithinThePeriod) {
    FixedPoints p({0.0, 0.2, 0.5, 0.8});
    p.SetHorizontalShift(0.3);
    ASSERT_EQ(p.startIndex, 3);      // 0.8 + 0.3 is the first to reach 1
    EXPECT_NEAR(p.X(0), 0.1, 1e-15); // stored 0.8
    EXPECT_NEAR(p.X(1), 0.3, 1e-15); // stored 0.0, at the shift
    EXPECT_NEAR(p.X(3), 0.8, 1e-15); // stored 0.5
    // Point N closes the period one period after point 0, with point 0's height.
    EXPECT_NEAR(p.X(4), p.X(0) + 1.0, 1e-15);
    EXPECT_EQ(p.Y(4), p.Y(0));
    EXPECT_EQ(p.Y(1), p.pointY[0]);
    EXPECT_EQ(p.Y(0), p.pointY[3]);
    // A point that the shift carries exactly onto the seam is the start of the period.
    FixedPoints q({0.0, 0.25, 0.5, 0.75});
    q.SetHorizontalShift(0.25);
    EXPECT_EQ(q.startIndex, 3);
    EXPECT_EQ(q.X(0), 0.0);
    for (int i = 0; i + 1 < 4; ++i)
        EXPECT_LT(q.X(i), q.X(i + 1));
}

} // namespace
