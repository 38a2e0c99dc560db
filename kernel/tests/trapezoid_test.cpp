#include "kernel/trapezoid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

double Cot(double deg) {
    return 1.0 / std::tan(deg * std::numbers::pi / 180.0);
}

TEST(Trapezoid, FifteenSeventyFiveTriangleFromTheAngles) {
    Profile_tra t;
    ASSERT_TRUE(t.Set(15.0, 75.0, 0.0, 0.0, -1.0));
    // depth = 1/(cot 15° + cot 75°) = 1/4 exactly (cot 15° + tan 15° = 2/sin 30°).
    EXPECT_NEAR(t.depth, 0.25, 1e-15);
    // The foot of the falling wall lands on x = 1 and is the closing vertex: two vertices.
    EXPECT_EQ(t.vertexCount, 2);
    EXPECT_NEAR(t.vertexX[1], 0.25 * (2.0 + std::sqrt(3.0)), 1e-15); // 0.9330
    EXPECT_NEAR(t.vertexX[1], 0.9330, 5e-5);
    EXPECT_EQ(t.vertexY[1], 0.25);
    t.pointCount = 64;
    t.mode = 1;
    t.Discretize();
    EXPECT_EQ(t.vertexCount, 2);
    for (int i = 0; i < 64; ++i) {
        if (!t.IsCorner(i)) {
            EXPECT_NEAR(std::hypot(t.NormalX(i), t.NormalY(i)), 1.0, 1e-15) << i;
        }
    }
}

TEST(Trapezoid, BlazedThirtyDegrees) {
    Profile_tra t;
    ASSERT_TRUE(t.SetBlazed(30.0));
    // Right-angled apex: depth = sin 30°·cos 30° = √3/4, apex at cot 30°·depth = 3/4.
    EXPECT_NEAR(t.depth, std::sqrt(3.0) / 4.0, 1e-15);
    EXPECT_NEAR(t.depth, 0.4330, 5e-5);
    EXPECT_NEAR(t.vertexX[1], 0.75, 1e-15);
    EXPECT_NEAR(t.rightAngle, 60.0, 1e-12);
}

TEST(Trapezoid, DerivedSizesFillThePeriod) {
    struct Case {
        double l, r, ridge, land, depth;
    } cases[] = {{-1, 60, 0.2, 0.1, 0.3},
                 {45, -1, 0.2, 0.1, 0.3},
                 {45, 60, -1, 0.1, 0.3},
                 {45, 60, 0.2, -1, 0.3},
                 {45, 60, 0.2, 0.1, -1}};
    for (const Case& c : cases) {
        Profile_tra t;
        ASSERT_TRUE(t.Set(c.l, c.r, c.ridge, c.land, c.depth));
        EXPECT_NEAR(t.ridge + t.land + t.depth * (Cot(t.leftAngle) + Cot(t.rightAngle)), 1.0,
                    1e-12);
        EXPECT_EQ(t.vertexCount, 4);
        EXPECT_NEAR(t.vertexX[3], 1.0 - t.land, 1e-12);
    }
}

TEST(Trapezoid, ImpossibleAndNonFiniteShapesAreRefused) {
    Profile_tra t;
    ASSERT_TRUE(t.Set(45.0, 45.0, 0.2, 0.2, -1.0));
    const double depth = t.depth, x1 = t.shapeX[1];
    EXPECT_FALSE(t.Set(95.0, 45.0, 0.2, 0.2, -1.0)); // wall beyond the vertical
    EXPECT_FALSE(t.Set(45.0, 45.0, 0.6, 0.6, -1.0)); // flats longer than the period
    EXPECT_FALSE(t.Set(kNaN, 45.0, 0.2, 0.2, -1.0)); // NaN would pass "< 0" tests
    EXPECT_FALSE(t.Set(45.0, 45.0, kNaN, 0.2, -1.0));
    EXPECT_FALSE(t.Set(45.0, 45.0, 0.2, 0.2, kNaN));
    EXPECT_FALSE(t.Set(0.0, 45.0, 0.2, 0.2, 0.1)); // cot 0° is infinite
    EXPECT_FALSE(t.SetTriangular(kNaN, 45.0, -1.0));
    EXPECT_FALSE(t.SetTriangular(-1.0, 45.0, kNaN));
    EXPECT_FALSE(t.SetTriangular(-1.0, 45.0, 0.0));
    EXPECT_FALSE(t.SetBlazed(kNaN));
    EXPECT_FALSE(t.SetBlazed(0.0));
    EXPECT_FALSE(t.SetBlazed(90.0));
    EXPECT_FALSE(t.SetLamellar(kInf, 0.2));
    // A refused shape leaves the polygon and the sizes as they were.
    EXPECT_EQ(t.depth, depth);
    EXPECT_EQ(t.shapeX[1], x1);
    EXPECT_EQ(t.vertexCount, 4);
}

TEST(Trapezoid, LamellarWallsAndValidation) {
    Profile_tra t;
    ASSERT_TRUE(t.SetLamellar(0.5, 0.2));
    // Walls at 89.9999°: they lean by 0.2·cot 89.9999° ≈ 3.5e-7.
    EXPECT_NEAR(t.shapeX[1], 0.2 * std::tan(1e-4 * std::numbers::pi / 180.0), 1e-15);
    EXPECT_NEAR(t.shapeX[1], 3.5e-7, 1e-8);
    EXPECT_NEAR(t.shapeX[2] - t.shapeX[1], 0.5, 1e-15);
    EXPECT_EQ(t.vertexCount, 4);
    // A top that pushes the falling wall's foot beyond x = 1, a top that runs backwards, and
    // a depth that is not positive are refused.
    EXPECT_FALSE(t.SetLamellar(1.0, 0.2));
    EXPECT_FALSE(t.SetLamellar(-0.1, 0.2));
    EXPECT_FALSE(t.SetLamellar(0.5, 0.0));
    EXPECT_FALSE(t.SetLamellar(0.5, -0.2));
    EXPECT_FALSE(t.SetLamellar(0.5, kNaN));
    // A groove that just fills the period has no land vertex.
    const double c = 0.2 / std::tan(89.9999 * std::numbers::pi / 180.0);
    ASSERT_TRUE(t.SetLamellar(1.0 - 2 * c, 0.2));
    EXPECT_EQ(t.vertexCount, 3);
}

TEST(Trapezoid, DiscretisedTrapezoidTurnsByZero) {
    Profile_tra t;
    ASSERT_TRUE(t.Set(60.0, 40.0, 0.2, 0.3, -1.0));
    t.pointCount = 50;
    t.mode = 1;
    t.Discretize();
    double sum = 0.0;
    for (int i = 0; i < 50; ++i)
        if (t.IsCorner(i)) {
            double turn = t.CornerAngle(i) - std::numbers::pi;
            if (turn <= -std::numbers::pi)
                turn += 2 * std::numbers::pi;
            sum += turn;
        }
    EXPECT_NEAR(sum, 0.0, 1e-12);
    // Rising wall at 60°: corner of π − 60° at its top.
    EXPECT_NEAR(t.cornerAngle[1], (180.0 - 60.0) * std::numbers::pi / 180.0, 1e-12);
}

} // namespace
