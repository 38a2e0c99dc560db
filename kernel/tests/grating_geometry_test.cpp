/*
 * Checks the geometry between neighbouring grating borders: crossing segments, the least distance
 * and greatest height difference of two borders, and where shifted points end up. The usual path
 * places profiles with SetBorder (border number, profile, horizontal shift, depth) and then asks
 * GetMinDistance(b) for the gap between borders b − 1 and b. maxGap[b] is read after that call,
 * because a gap is measured on demand and kept until a border next to it is set again. Profiles
 * repeat with period 1, so distances count across the seam too.
 */
#include "kernel/grating.h"
#include "kernel/grating_geometry.h"
#include "kernel/trapezoid.h"
#include "table_profile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct SegmentCase {
    const char* what;
    // Four points, x before y: the first segment runs from (s[0], s[1]) to (s[2], s[3]), the
    // second from (s[4], s[5]) to (s[6], s[7]).
    double s[8];
    bool expected;
};

TEST(GratingGeometry, SegmentIntersectionCases) {
    // One shared point is enough for an intersection. The last case is false although the boxes
    // overlap, since (0.6, 0.5) and (1, 0) both lie below the line y = x.
    const SegmentCase cases[] = {
        {"crossing diagonals", {0, 0, 1, 1, 0, 1, 1, 0}, true},
        {"touching end points", {0, 0, 1, 0, 1, 0, 2, 1}, true},
        {"end point on the other segment", {0, 0, 2, 0, 1, 0, 1, 1}, true},
        {"collinear overlap", {0, 0, 2, 0, 1, 0, 3, 0}, true},
        {"collinear apart", {0, 0, 1, 0, 2, 0, 3, 0}, false},
        {"parallel", {0, 0, 1, 0, 0, 0.1, 1, 0.1}, false},
        {"boxes overlap, no crossing", {0, 0, 1, 1, 0.6, 0.5, 1, 0}, false},
    };
    for (const auto& c : cases) {
        const double* s = c.s;
        EXPECT_EQ(
            GratingGeometry::SegmentsIntersect(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]),
            c.expected)
            << c.what;
        // Neither the order of the segments nor of their end points matters.
        EXPECT_EQ(
            GratingGeometry::SegmentsIntersect(s[6], s[7], s[4], s[5], s[2], s[3], s[0], s[1]),
            c.expected)
            << c.what;
    }
}

TEST(GratingGeometry, FlatBordersThreeTenthsApart) {
    TableProfile upper({0.0, 0.25, 0.5, 0.75}, {0, 0, 0, 0});
    TableProfile lower({0.0, 0.25, 0.5, 0.75}, {0, 0, 0, 0});
    GratingGeometry g(2);
    g.SetBorder(0, &upper, 0.0, 0.0);
    g.SetBorder(1, &lower, 0.0, 0.3);
    EXPECT_NEAR(g.GetMinDistance(1), 0.3, 1e-7);
    EXPECT_NEAR(g.maxGap[1], 0.3f, 1e-7);
}

TEST(GratingGeometry, LowerBorderRisingThroughTheUpperOneTouches) {
    // The lower border peaks 0.2 above the flat upper border between the upper points.
    TableProfile upper({0.1, 0.35, 0.6, 0.85}, {0, 0, 0, 0});
    TableProfile lower({0.0, 0.25, 0.5, 0.75}, {0, 0, 0.5, 0});
    GratingGeometry g(2);
    g.SetBorder(0, &upper, 0.0, 0.0);
    g.SetBorder(1, &lower, 0.0, 0.3);
    // Exactly zero needs the segment test: the peak at (0.5, 0.2) is still about 0.22 away from
    // the nearest upper point (0.6, 0), so point distances alone would miss the crossing.
    EXPECT_EQ(g.GetMinDistance(1), 0.0);
    // The largest height of an upper point above its horizontally nearest lower point.
    EXPECT_NEAR(g.maxGap[1], 0.3f, 1e-7);
}

TEST(GratingGeometry, WholePeriodOffsetsChangeNothing) {
    TableProfile upper({0.0, 0.2, 0.5, 0.7}, {0.1, 0.3, 0.0, -0.1});
    TableProfile lower({0.05, 0.4, 0.6, 0.9}, {0.0, 0.2, 0.1, 0.0});
    GratingGeometry a(2), b(2);
    a.SetBorder(0, &upper, 0.0, 0.0);
    a.SetBorder(1, &lower, 0.25, 0.6);
    // The lower border's shift relative to the upper one is 0.25 in a and 2.25 + 3 = 5.25 in b,
    // five whole periods more.
    b.SetBorder(0, &upper, -3.0, 0.0);
    b.SetBorder(1, &lower, 2.25, 0.6);
    EXPECT_GT(a.GetMinDistance(1), 0.0);
    EXPECT_FLOAT_EQ(static_cast<float>(a.GetMinDistance(1)),
                    static_cast<float>(b.GetMinDistance(1)));
    EXPECT_FLOAT_EQ(a.maxGap[1], b.maxGap[1]);
}

TEST(GratingGeometry, DistanceAcrossThePeriodSeam) {
    // Points at x = 0.98 and x = 0.01 are 0.03 apart across the seam, not 0.97.
    TableProfile upper({0.98}, {0.0});
    TableProfile lower({0.01, 0.5}, {0.0, 0.0});
    GratingGeometry g(2);
    g.SetBorder(0, &upper, 0.0, 0.0);
    g.SetBorder(1, &lower, 0.0, 0.04);
    // The 0.05 is √(0.03² + 0.04²), a distance from point to point; the straight line joining the
    // lower points passes only 0.04 below the upper point.
    EXPECT_NEAR(g.GetMinDistance(1), 0.05, 1e-7);
    EXPECT_NEAR(g.maxGap[1], 0.04f, 1e-7);
}

TEST(GratingGeometry, SettingABorderRemeasuresBothItsGapsOnly) {
    TableProfile flat({0.0, 0.5}, {0.0, 0.0});
    TableProfile raised({0.0, 0.5}, {0.1, 0.1});
    GratingGeometry g(4);
    for (int b = 0; b < 4; ++b)
        g.SetBorder(b, &flat, 0.0, 0.5 * b);
    // Asking for the distances marks the gaps as known, which the gapKnown checks after the next
    // SetBorder rely on.
    for (int b = 1; b < 4; ++b)
        EXPECT_NEAR(g.GetMinDistance(b), 0.5, 1e-7);
    g.SetBorder(2, &raised, 0.0, 1.0);
    EXPECT_FALSE(g.gapKnown[2]);
    EXPECT_FALSE(g.gapKnown[3]);
    EXPECT_TRUE(g.gapKnown[1]);
    EXPECT_NEAR(g.GetMinDistance(2), 0.4, 1e-7); // raised border 2 comes closer to border 1
    EXPECT_NEAR(g.GetMinDistance(3), 0.6, 1e-7); // and moves away from border 3
    EXPECT_NEAR(g.GetMinDistance(1), 0.5, 1e-7);
}

TEST(GratingGeometry, UpperBorderWithoutPointsIsUnboundedlyFar) {
    TableProfile empty({}, {});
    TableProfile flat({0.0, 0.5}, {0.0, 0.0});
    // Both start values differ from the expected results, so an output that MeasureGap leaves
    // unwritten fails the test.
    float d = 0.0f, gap = 1.0f;
    GratingGeometry::MeasureGap(&empty, &flat, 0.0, 0.2, &d, &gap);
    EXPECT_EQ(d, static_cast<float>(9.987654321e24));
    EXPECT_EQ(gap, 0.0f);
}

TEST(GratingGeometry, PlacedPointsAndCounts) {
    TableProfile a({0.0, 0.5}, {0.2, -0.1});
    TableProfile b({0.1, 0.4, 0.7}, {0.0, 0.0, 0.3});
    GratingGeometry g(2);
    EXPECT_EQ(g.GetBorderCount(), 2);
    EXPECT_EQ(g.GetMaxPoints(), 0);
    g.SetBorder(0, &a, 0.25, 0.0);
    g.SetBorder(1, &b, 0.5, 1.5);
    EXPECT_EQ(g.GetMaxPoints(), 3);
    // Horizontal shift added, depth subtracted.
    EXPECT_DOUBLE_EQ(g.PointX(1, 2), 1.2);
    EXPECT_DOUBLE_EQ(g.PointY(1, 2), 0.3 - 1.5);
    EXPECT_DOUBLE_EQ(g.PointX(0, 1), 0.75);
    EXPECT_DOUBLE_EQ(g.PointY(0, 0), 0.2);
}

TEST(GratingGeometry, LayerIntersectionCheckOfTwoTrapezoids) {
    // The check of a layer: two borders, the lower one lowered by the layer's thickness; they
    // intersect when the minimal distance is at most 1e-12.
    Profile_tra upper, lower;
    ASSERT_TRUE(upper.Set(45.0, 45.0, 0.3, -1.0, 0.2));
    ASSERT_TRUE(lower.Set(45.0, 45.0, 0.3, -1.0, 0.2));
    // Equal point counts and modes give each upper point a partner at the same place when the
    // thickness is 0.
    upper.pointCount = lower.pointCount = 40;
    upper.mode = lower.mode = 1;
    upper.Discretize();
    lower.Discretize();
    // Lowering a 45° flank by t leaves a perpendicular distance of t·√0.5, about 0.071 for t =
    // 0.1; the bound below asks for half of that.
    for (double thickness : {0.0, 0.1, 0.25}) {
        Grating g(2, false, 1, 1);
        g.SetBorder(0, &upper, 0.0, 0.0);
        g.SetBorder(1, &lower, 0.0, thickness);
        const double d = g.GetMinDistance(1);
        if (thickness == 0.0)
            EXPECT_LE(d, 1e-12); // the same groove: the borders coincide
        else
            EXPECT_GT(d, 0.5 * thickness * std::sqrt(0.5)) << thickness;
    }
}

} // namespace
