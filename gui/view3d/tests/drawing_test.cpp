// The shared drawing functions against their geometry: segments, triangles, arcs, arrows, the
// stitched strip and the plane grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <tuple>

#include "gui/view3d/lvx3d_drawing.h"
#include "gui/view3d/tests/recording_fixture.h"

using lvxtest::At;
using lvxtest::Recording;

namespace {

// Checks what the shared drawing functions send to GL by reading back the batches recorded in the
// fixture's gl. The segment, triangle, arc and arrow take their points from the globals g_Lvx3DP1
// to g_Lvx3DP3, so a test sets those before the call; the strip is fed one vertex at a time and
// the grids take no input. Tests that loop over cases clear the events first, so that each case's
// batches start at index 0. AngleBetween clamps the cosine because a value rounded just past 1
// would make acos return NaN.
double AngleBetween(const SLvx3DPoint& a, const SLvx3DPoint& b) {
    return std::acos(std::clamp(Dot(a, b) / (Length(a) * Length(b)), -1.0, 1.0));
}

} // namespace

class DrawingTest : public Recording {};

TEST_F(DrawingTest, SegmentAndTriangle) {
    // P2 differs from P1 in x and y alone and P3 from P1 in z alone, so the two edges are
    // perpendicular and the normal is easy to work out by hand.
    g_Lvx3DP1 = {1, 2, 3};
    g_Lvx3DP2 = {4, 6, 3};
    g_Lvx3DP3 = {1, 2, 7};
    // These two functions only emit vertices, so the caller opens and closes the batch in the
    // matching mode. The arc and the arrow open their own.
    gl.Begin(GL_LINES);
    Draw3DSegment();
    gl.End();
    gl.Begin(GL_TRIANGLES);
    Draw3DTriangle();
    gl.End();
    const auto batches = gl.Batches();
    ASSERT_EQ(batches.size(), 2u);
    ASSERT_EQ(batches[0]->vertices.size(), 2u);
    EXPECT_POINT_NEAR(At(batches[0]->vertices[0]), 1, 2, 3, 0);
    EXPECT_POINT_NEAR(At(batches[0]->vertices[1]), 4, 6, 3, 0);
    EXPECT_EQ(batches[0]->vertices[0].normal, (std::array<double, 3>{0, 1, 0}));
    // (P1 - P2) × (P3 - P1) = (-3, -4, 0) × (0, 0, 4) = (-16, 12, 0), not normalised.
    ASSERT_EQ(batches[1]->vertices.size(), 3u);
    // One face normal serves all three vertices. Swapping the two factors of the cross product
    // would give (16, -12, 0), facing the other way.
    for (const SLvxGLVertex& v : batches[1]->vertices)
        EXPECT_EQ(v.normal, (std::array<double, 3>{-16, 12, 0}));
    EXPECT_POINT_NEAR(At(batches[1]->vertices[2]), 1, 2, 7, 0);
}

TEST_F(DrawingTest, ArcRunsAtTheRadiusFromTheDirectionOfP2ToThatOfP3) {
    // Angles between the two directions from 20° to 170°, legs of different lengths, centres
    // off the origin and planes in every orientation.
    const struct {
        SLvx3DPoint p1, p2, p3;
        double radius;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.19},
        {{0, 0, 0}, {2, 0, 0}, {std::cos(0.35), std::sin(0.35), 0}, 0.5},
        {{1, -2, 3}, {1, 5, 3}, {1 + 3 * std::sin(2.9), -2 + 3 * std::cos(2.9), 3}, 1.3},
        {{0.5, 0.5, 0.5}, {1.5, 1.5, 0.5}, {0.5, 1.5, 2.0}, 0.15},
        {{-1, 0, 2}, {-1, 0, 0}, {0, 3, 2.5}, 2.0},
    };
    for (const auto& c : cases) {
        gl.ClearEvents();
        g_Lvx3DP1 = c.p1;
        g_Lvx3DP2 = c.p2;
        g_Lvx3DP3 = c.p3;
        Draw3DArc(c.radius);
        const auto batches = gl.Batches();
        ASSERT_EQ(batches.size(), 1u);
        EXPECT_EQ(batches[0]->args[0], GL_LINE_STRIP);
        const std::vector<SLvxGLVertex>& v = batches[0]->vertices;
        // Eleven points make ten steps. The spacing of the steps is not checked, only their order
        // and their two ends.
        ASSERT_EQ(v.size(), 11u);
        const SLvx3DPoint a = c.p2 - c.p1, b = c.p3 - c.p1;
        // Its length is |a| |b| sin(angle), which stays well above zero because no case has
        // parallel legs; the division by it below relies on that.
        const SLvx3DPoint normal = Cross(a, b);
        // Below any result of acos, so the first point passes the comparison whatever its
        // rounding.
        double previous = -1;
        for (size_t k = 0; k < v.size(); ++k) {
            const SLvx3DPoint d = (At(v[k]) - c.p1);
            EXPECT_NEAR(Length(d), c.radius, 1e-12) << k;
            EXPECT_NEAR(Dot(d, normal) / (Length(d) * Length(normal)), 0, 1e-12) << "in the plane";
            // The angle from P2's direction grows monotonically up to the angle between them.
            const double angle = AngleBetween(a, d);
            // The slack lets rounding through, so equal neighbours would pass too.
            EXPECT_GT(angle, previous - 1e-12) << k;
            EXPECT_LE(angle, AngleBetween(a, b) + 1e-9) << k;
            previous = angle;
            EXPECT_EQ(v[k].normal, (std::array<double, 3>{0, 1, 0}));
        }
        // The tolerance is wider here because acos is steep near 1: an error of 1e-16 in the
        // cosine already shows as an angle of about 1.4e-8.
        EXPECT_NEAR(AngleBetween(a, At(v.front()) - c.p1), 0, 1e-7);
        // AngleBetween has no sign, so an arc turning away from P3 would pass the checks in the
        // loop. Its last point would miss P3's direction, which this line catches.
        EXPECT_NEAR(AngleBetween(b, At(v.back()) - c.p1), 0, 1e-7);
    }
}

TEST_F(DrawingTest, ArrowBarbsAreOrthogonalToTheShaftAndToEachOther) {
    // Head and tip are percentages of the shaft's length: head is how far the barbs reach back,
    // tip is where along the shaft they meet.
    const struct {
        SLvx3DPoint p1, p2;
        double head, tip;
    } cases[] = {
        {{0, 0, 0}, {2, 0, 0}, 4, 100},   // the ray's defaults
        {{0, 0, 0}, {0, 3, 0}, 4, 100},   // along +y: the auxiliary direction is x
        {{1, 1, 1}, {1, -2, 1}, 10, 90},  // along -y, off the origin
        {{0, 0, 0}, {0, 0, -1.5}, 5, 45}, // the order scene's head midway
        {{-1, 2, 0.5}, {1.5, -0.5, 2.5}, 10, 100},
        {{0.3, 0.2, 0.1}, {0.3, 0.2, 0.1 + 1e-3}, 4, 100}, // a short one
    };
    for (const auto& c : cases) {
        gl.ClearEvents();
        g_Lvx3DP1 = c.p1;
        g_Lvx3DP2 = c.p2;
        Draw3DArrow(c.head, c.tip);
        const auto batches = gl.Batches();
        // The shaft comes first as a batch of its own, then the three barbs as separate lines that
        // share their start.
        ASSERT_EQ(batches.size(), 2u);
        ASSERT_EQ(batches[0]->vertices.size(), 2u);
        EXPECT_POINT_NEAR(At(batches[0]->vertices[0]), c.p1.x, c.p1.y, c.p1.z, 0);
        EXPECT_POINT_NEAR(At(batches[0]->vertices[1]), c.p2.x, c.p2.y, c.p2.z, 0);
        const std::vector<SLvxGLVertex>& barbs = batches[1]->vertices;
        ASSERT_EQ(barbs.size(), 6u);
        EXPECT_EQ(batches[1]->args[0], GL_LINES);

        const SLvx3DPoint v = c.p2 - c.p1;
        // For the first case, length 2 with head 4 and tip 100 gives h = 0.04 and p = 1: the tip
        // is at x = 2, the base at x = 1.92, and the spread is 0.3 * 0.04 * 2 = 0.024.
        const double length = Length(v), h = c.head / 100, p = c.tip / 100;
        const SLvx3DPoint tip = c.p1 + v * p;
        const SLvx3DPoint base = c.p1 + v * (p - h);
        for (int i = 0; i < 3; ++i) {
            const SLvx3DPoint t = At(barbs[2 * i]);
            EXPECT_POINT_NEAR(t, tip.x, tip.y, tip.z, 1e-12);
        }
        // Barb ends: B + 0.866 S1, B - 0.5 S1 - 0.866 S2, B - 0.5 S1 + 0.866 S2.
        const SLvx3DPoint e0 = At(barbs[1]), e1 = At(barbs[3]), e2 = At(barbs[5]);
        // The factor has to be the drawing function's own rounded 0.8660254. With more digits of
        // half the root of 3 the length would be off by about 4e-9 of itself, more than the
        // tolerance allows in most cases.
        const SLvx3DPoint s1 = (e0 - base) * (1 / 0.8660254);
        // In e2 - e1 the S1 parts cancel and 2 * 0.8660254 * S2 is left.
        const SLvx3DPoint s2 = (e2 - e1) * (1 / (2 * 0.8660254));
        // In the mean of these two ends the S2 parts cancel and -0.5 S1 is left, which ties them
        // to the S1 found from the first barb alone.
        const SLvx3DPoint mid = ((e1 - base) + (e2 - base)) * 0.5;
        const double spread = 0.3 * h * length, tolerance = 1e-12 * std::max(1.0, length);
        EXPECT_POINT_NEAR(mid, -0.5 * s1.x, -0.5 * s1.y, -0.5 * s1.z, tolerance);
        EXPECT_NEAR(Length(s1), spread, tolerance);
        EXPECT_NEAR(Length(s2), spread, tolerance);
        EXPECT_NEAR(Dot(s1, v), 0, tolerance * length);
        EXPECT_NEAR(Dot(s2, v), 0, tolerance * length);
        EXPECT_NEAR(Dot(s1, s2), 0, tolerance * spread);
    }
}

TEST_F(DrawingTest, StitchedStripPairsTheRowsAndEndsWithBothRows) {
    // (short count, long count, emitted vertices).
    const std::tuple<unsigned, unsigned, size_t> cases[] = {{2, 5, 10}, {3, 5, 10}, {4, 4, 8},
                                                            {3, 8, 16}, {2, 2, 4},  {5, 17, 34}};
    // The emitted count is twice the long row's: each long vertex gets a partner on the short
    // side, interpolated where the short row has no point of its own.
    for (const auto& [a, b, emitted] : cases) {
        SCOPED_TRACE(testing::Message() << a << " and " << b << " points");
        gl.ClearEvents();
        // The short row along x at z = 0, the long row along x at z = 1, both over [0, 1].
        unsigned nextShort = 0, nextLong = 0;
        // The return value names the row that must supply the next vertex: 2 for the long one, 1
        // for the short one, 0 when the strip is complete.
        int want = BeginStitchedStrip(a, b);
        ASSERT_EQ(want, 2);
        while (want != 0) {
            // Ends the loop if the strip keeps asking for vertices after both rows are used up.
            ASSERT_LT(nextShort + nextLong, a + b) << "asked beyond both rows";
            if (want == 2) {
                ASSERT_LT(nextLong, b);
                want = AddStitchedStripVertex(double(nextLong++) / (b - 1), 0, 1);
            } else {
                ASSERT_LT(nextShort, a);
                want = AddStitchedStripVertex(double(nextShort++) / (a - 1), 0, 0);
            }
        }
        EXPECT_EQ(nextLong, b) << "every long-row vertex is fed";
        EXPECT_EQ(nextShort, a) << "every short-row vertex is fed";
        const auto batches = gl.Batches();
        ASSERT_EQ(batches.size(), 1u);
        EXPECT_EQ(batches[0]->args[0], GL_TRIANGLE_STRIP);
        const std::vector<SLvxGLVertex>& v = batches[0]->vertices;
        ASSERT_EQ(v.size(), emitted);
        // Even positions: the long row in order; odd: points advancing along the short row,
        // from its first to its last point.
        for (size_t i = 0; i < v.size(); i += 2) {
            EXPECT_EQ(v[i].z, 1);
            EXPECT_NEAR(v[i].x, double(i / 2) / (b - 1), 1e-15);
            EXPECT_EQ(v[i + 1].z, 0);
            // The first pair has no earlier short-side vertex; from then on v[i - 1] is the one
            // before.
            if (i > 0) {
                EXPECT_GE(v[i + 1].x, v[i - 1].x - 1e-15);
            }
        }
        EXPECT_EQ(v[1].x, 0);
        EXPECT_NEAR(v.back().x, 1, 1e-15);
        EXPECT_EQ(v[0].normal, (std::array<double, 3>{0, 1, 0}));
    }
}

TEST_F(DrawingTest, StitchedStripOfTwoAndFivePointsCutsTheShortSegmentInQuarters) {
    ASSERT_EQ(BeginStitchedStrip(2, 5), 2);
    // Both short points are asked for before the second long one, since the segment between them
    // must be known before it can be cut at 0.25, 0.5 and 0.75.
    EXPECT_EQ(AddStitchedStripVertex(0, 0, 1), 1);
    EXPECT_EQ(AddStitchedStripVertex(0, 0, 0), 1);
    EXPECT_EQ(AddStitchedStripVertex(1, 0, 0), 2);
    EXPECT_EQ(AddStitchedStripVertex(0.25, 0, 1), 2);
    EXPECT_EQ(AddStitchedStripVertex(0.5, 0, 1), 2);
    EXPECT_EQ(AddStitchedStripVertex(0.75, 0, 1), 2);
    EXPECT_EQ(AddStitchedStripVertex(1, 0, 1), 0);
    // A call after the end returns 0 again and must add no vertex: the count below stays at ten.
    EXPECT_EQ(AddStitchedStripVertex(1, 0, 1), 0) << "finished";
    const std::vector<SLvxGLVertex>& v = gl.Batches().at(0)->vertices;
    const double shortX[5] = {0, 0.25, 0.5, 0.75, 1};
    ASSERT_EQ(v.size(), 10u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(v[2 * i].x, shortX[i]);
        EXPECT_DOUBLE_EQ(v[2 * i + 1].x, shortX[i]);
    }
}

TEST_F(DrawingTest, StitchedStripOfOnePointDrawsNothing) {
    // A row of one point has no segment to stitch, so either count being 1 refuses the strip
    // before a batch is opened, and a vertex offered afterwards is ignored.
    EXPECT_EQ(BeginStitchedStrip(1, 7), 0);
    EXPECT_EQ(AddStitchedStripVertex(0, 0, 0), 0);
    EXPECT_EQ(BeginStitchedStrip(4, 1), 0);
    EXPECT_TRUE(gl.Events().empty());
}

TEST_F(DrawingTest, AxisPlaneGridsAreElevenByElevenInEachCoordinatePlane) {
    // Switched on beforehand, then cleared from the record, so that the two events left are the
    // function's own.
    gl.Enable(GL_LINE_STIPPLE);
    gl.ClearEvents();
    DrawAxisPlaneGrids();
    ASSERT_EQ(gl.Events().size(), 2u);
    EXPECT_EQ(gl.Events()[0].call, "glDisable");
    EXPECT_EQ(gl.Events()[0].args[0], GL_LINE_STIPPLE);
    const SLvxGLEvent& batch = gl.Events()[1];
    EXPECT_EQ(batch.args[0], GL_LINES);
    ASSERT_EQ(batch.vertices.size(), 2u * 6 * 11);
    // In each plane x = 0, y = 0, z = 0: 11 lines along each of its two axes, across [-2, 2],
    // 0.4 apart. (The axes themselves belong to two planes and appear twice.)
    using Segment = std::array<long, 6>; // end points in units of 0.1
    // Rounding to tenths absorbs errors such as 0.4 * 3 = 1.2000000000000002, which becomes 12.
    const auto key = [](double x0, double y0, double z0, double x1, double y1, double z1) {
        Segment s = {std::lround(x0 * 10), std::lround(y0 * 10), std::lround(z0 * 10),
                     std::lround(x1 * 10), std::lround(y1 * 10), std::lround(z1 * 10)};
        // Puts the smaller end first, so a line compares equal whichever way it was drawn: (20, 0,
        // 0, -20, 0, 0) becomes (-20, 0, 0, 20, 0, 0).
        if (std::lexicographical_compare(s.begin() + 3, s.end(), s.begin(), s.begin() + 3))
            std::rotate(s.begin(), s.begin() + 3, s.end());
        return s;
    };
    // Multisets keep the count of equal lines; plain sets would not notice an axis drawn once
    // instead of twice.
    std::multiset<Segment> expected, drawn;
    for (int plane = 0; plane < 3; ++plane) {
        for (int along = 0; along < 3; ++along) {
            if (along == plane)
                continue;
            // The three axis indices add up to 3, so this is the remaining one: plane 0 and along
            // 1 leave 2.
            const int across = 3 - plane - along;
            for (int i = -5; i <= 5; ++i) {
                double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
                a[along] = -2;
                b[along] = 2;
                a[across] = b[across] = 0.4 * i;
                expected.insert(key(a[0], a[1], a[2], b[0], b[1], b[2]));
            }
        }
    }
    for (size_t i = 0; i < batch.vertices.size(); i += 2) {
        const SLvxGLVertex& a = batch.vertices[i];
        const SLvxGLVertex& b = batch.vertices[i + 1];
        EXPECT_EQ(a.colour, (std::array<GLubyte, 4>{255, 255, 255, 255}));
        EXPECT_EQ(a.normal, (std::array<double, 3>{0, 1, 0}));
        drawn.insert(key(a.x, a.y, a.z, b.x, b.y, b.z));
    }
    EXPECT_EQ(drawn, expected);
}
