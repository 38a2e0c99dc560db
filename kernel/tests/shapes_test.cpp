#include "common/constants.h"
#include "kernel/cubic_spline_curve.h"
#include "kernel/groove_shape.h"
#include "kernel/gt_polygon.h"
#include "model/check_exception.h"
#include "model/profile_params.h"
#include "platform/tests/write_failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

SGrooveShape Trapezoid45() {
    // depth 0.25 with 45° walls: each wall runs 0.25, ridge 0.3, land 0.2.
    SGrooveShape s;
    s.left = s.right = 45.0;
    s.ridge = 0.3;
    s.land = 0.2;
    s.depth = 0.25;
    return s;
}

bool Same(const SGrooveShape& a, const SGrooveShape& b) {
    return a.left == b.left && a.right == b.right && a.ridge == b.ridge && a.land == b.land &&
           a.depth == b.depth;
}

TEST(GrooveShape, TrapezoidAngleEditKeepsThePeriodFilled) {
    SGrooveShape s = Trapezoid45();
    EXPECT_TRUE(s.SetTrapezoidParameter(0, 45.0)); // its own value: nothing recomputed
    EXPECT_DOUBLE_EQ(s.ridge, 0.3);
    ASSERT_TRUE(s.SetTrapezoidParameter(0, 60.0));
    EXPECT_NEAR(s.ridge + s.land + s.GetLeftSlopeWidth() + s.GetRightSlopeWidth(), 1.0, 1e-12);
    // An angle whose wall leaves no room for the ridge is refused, the old angle restored.
    const SGrooveShape before = s;
    EXPECT_FALSE(s.SetTrapezoidParameter(1, 5.0));
    EXPECT_TRUE(Same(s, before));
    EXPECT_FALSE(s.SetTrapezoidParameter(1, 90.0));
    EXPECT_FALSE(s.SetTrapezoidParameter(1, kNaN));
    EXPECT_FALSE(s.SetTrapezoidParameter(7, 0.1));
    EXPECT_TRUE(Same(s, before));
}

TEST(GrooveShape, TrapezoidDepthScalesTheWallTangents) {
    SGrooveShape s = Trapezoid45();
    ASSERT_TRUE(s.SetTrapezoidParameter(4, 0.5));
    // tan' = tan·0.5/0.25 = 2: atan 2 = 63.43°; the wall runs, ridge and land stay.
    EXPECT_NEAR(s.left, std::atan(2.0) / kRadiansPerDegree, 1e-12);
    EXPECT_NEAR(s.left, 63.43, 5e-3);
    EXPECT_NEAR(s.right, s.left, 1e-12);
    EXPECT_DOUBLE_EQ(s.ridge, 0.3);
    EXPECT_DOUBLE_EQ(s.land, 0.2);
    EXPECT_NEAR(s.GetLeftSlopeWidth(), 0.25, 1e-12);
    EXPECT_FALSE(s.SetTrapezoidParameter(4, 101.0));
    EXPECT_FALSE(s.SetTrapezoidParameter(4, kNaN));
}

TEST(GrooveShape, TrapezoidRidgeAndLandEdits) {
    SGrooveShape s = Trapezoid45();
    ASSERT_TRUE(s.SetTrapezoidParameter(2, 0.4)); // the land gives the 0.1
    EXPECT_NEAR(s.land, 0.1, 1e-15);
    EXPECT_FALSE(s.SetTrapezoidParameter(2, 0.6)); // the land would turn negative
    EXPECT_NEAR(s.ridge, 0.4, 1e-15);
    // A new land is taken up by the right wall: tan right = 0.25/(1 − 0.2 − 0.4 − 0.25).
    ASSERT_TRUE(s.SetTrapezoidParameter(3, 0.2));
    EXPECT_NEAR(s.right, std::atan(0.25 / 0.15) / kRadiansPerDegree, 1e-12);
    EXPECT_FALSE(s.SetTrapezoidParameter(3, 0.4)); // no room left for the wall
    EXPECT_FALSE(s.SetTrapezoidParameter(3, kNaN));
    EXPECT_NEAR(s.land, 0.2, 1e-15);
}

TEST(GrooveShape, DependentDepthOfATriangle) {
    SGrooveShape s;
    s.left = 30.0;
    s.right = 60.0;
    ASSERT_TRUE(s.UpdateDependent(4));
    // Walls at 30° and 60° across one period: depth = sin 30°·cos 30°.
    EXPECT_NEAR(s.depth, std::sqrt(3.0) / 4.0, 1e-12);
    EXPECT_TRUE(s.UpdateDependent(0));
}

TEST(GrooveShape, SineTrapezoidEdits) {
    SGrooveShape s;
    s.left = s.right = 2.0; // two half cosines of 0.25
    s.ridge = 0.25;
    s.land = 0.25;
    s.depth = 0.1;
    EXPECT_FALSE(s.SetSineParameter(0, 0.5)); // below 0.5001
    EXPECT_FALSE(s.SetSineParameter(0, kNaN));
    ASSERT_TRUE(s.SetSineParameter(0, 4.0)); // flank 0.125: the ridge takes the rest
    EXPECT_NEAR(s.ridge, 0.375, 1e-15);
    ASSERT_TRUE(s.SetSineParameter(2, 0.2)); // the land follows
    EXPECT_NEAR(s.land, 0.425, 1e-15);
    // The falling flank takes up a new land: 1/(2 right) = 1 − 0.125 − 0.2 − 0.3.
    ASSERT_TRUE(s.SetSineParameter(3, 0.3));
    EXPECT_NEAR(s.GetRightSineWidth(), 0.375, 1e-12);
    EXPECT_FALSE(s.SetSineParameter(3, 0.9));
    EXPECT_TRUE(s.SetSineParameter(4, 0.05));
    EXPECT_FALSE(s.SetSineParameter(4, -1.0));
    EXPECT_FALSE(s.SetSineParameter(5, 0.1));
}

CGTPolygon Polygon(std::initializer_list<SGTNode> nodes) {
    CGTPolygon p;
    p.nodes = nodes;
    return p;
}

TEST(GTPolygon, CrossingIntoTheNeighbouringPeriod) {
    EXPECT_FALSE(Polygon({{0.0, 0.0}, {0.3, 0.2}, {0.7, -0.1}, {1.0, 0.0}}).HasWrapIntersection());
    EXPECT_FALSE(CGTPolygon().HasWrapIntersection());
    // The edge (−0.2, 0.5)–(0.5, 0), moved to (0.8, 0.5)–(1.5, 0), crosses (0, 0)–(0.9, 0.5).
    EXPECT_TRUE(Polygon({{0.9, 0.5}, {-0.2, 0.5}, {0.5, 0.0}, {1.0, 0.0}}).HasWrapIntersection());
    // The mirror image reaching beyond x = 1.
    EXPECT_TRUE(Polygon({{0.0, 0.0}, {0.5, 0.0}, {1.2, 0.5}, {0.1, 0.5}}).HasWrapIntersection());
    // A node beyond the period whose moved edge stays clear of the polygon.
    EXPECT_FALSE(Polygon({{0.0, 0.0}, {0.4, 0.1}, {1.05, 0.9}, {0.9, 0.95}, {1.0, 0.0}})
                     .HasWrapIntersection());
}

TEST(GTPolygon, SegmentTestCountsTouching) {
    const SGTNode a{0, 0}, b{1, 1}, c{1, 0}, d{0, 1}, e{2, 2}, f{1, 1.5};
    EXPECT_TRUE(SegmentsIntersect(a, b, c, d));
    EXPECT_TRUE(SegmentsIntersect(a, b, b, e)); // end points touch
    EXPECT_FALSE(SegmentsIntersect(a, c, d, f));
    EXPECT_FALSE(SegmentsIntersect(a, b, {0.0, 0.5}, {0.4, 0.9})); // parallel, apart
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lvx-gtpolygon-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string folder;
};

TEST_F(TempFolder, PolygonTextFormOfARandomisedPolygon) {
    CGTPolygon p = Polygon({{0.0, 0.0}, {0.5, 0.2}, {1.0, 0.0}});
    p.randomized = true;
    p.segmentsBeforeRandomization = 2;
    p.shiftFromBegin = 0.1;
    p.shiftFromEnd = 0.05;
    p.randomizedSections = 1;
    p.randomizedPoints = 10;
    p.rmsRoughness = 0.002;
    p.randomizationStep = 0.01;
    p.maxDeviationToRms = 3;
    const std::string path = folder + "/p.ggp";
    ASSERT_TRUE(p.SaveToFile(path, 1.0, 1000.0));
    EXPECT_EQ(Read(path), "3 0 - Polygonal type (was randomized)\r\n"
                          "Randomize options: 2 0.1 0.05 1 10 0.002 0.01 3\r\n"
                          "Period: 1000.000000 PSC: 1.000000\r\n"
                          "0 0\r\n"
                          "0.5 0.2\r\n"
                          "1 0\r\n");
}

TEST_F(TempFolder, PolygonTextFormEndPointsAndPlainHeader) {
    // End nodes within 1e-6 of x = 0 and x = 1 are written as the exact end points, whatever
    // their heights; a lone node is written once.
    CGTPolygon p = Polygon({{5e-7, 0.3}, {0.25, 0.123456789012345}, {1.0 - 5e-7, 0.4}});
    const std::string path = folder + "/q.ggp";
    ASSERT_TRUE(p.SaveToFile(path, 2.5, 833.333));
    EXPECT_EQ(Read(path), "3 0 - Polygonal type \r\n"
                          "Period: 833.333000 PSC: 2.500000\r\n"
                          "0 0\r\n"
                          "0.25 0.123456789012\r\n"
                          "1 0\r\n");
    CGTPolygon one = Polygon({{0.5, -0.1}});
    one.converted = true;
    ASSERT_TRUE(one.SaveToFile(path, 1.0, 1.0));
    EXPECT_EQ(Read(path), "3 0 - Polygonal type (was converted)\r\n"
                          "Period: 1.000000 PSC: 1.000000\r\n"
                          "0 0\r\n"
                          "0.5 -0.1\r\n"
                          "1 0\r\n");
    EXPECT_FALSE(one.SaveToFile(folder + "/missing/x.ggp", 1.0, 1.0));
}

TEST_F(TempFolder, PolygonSaveFailingPartWayLeavesTheOldFileAndNoTemporary) {
    const std::string path = folder + "/old.ggp";
    ASSERT_TRUE(Polygon({{0.5, 0.2}}).SaveToFile(path, 1.0, 1000.0));
    const lvxtest::FileState before = lvxtest::FileState::Of(path);
    CGTPolygon many;
    for (int i = 1; i < 2000; ++i)
        many.nodes.push_back({i / 2000.0, 0.1});
    {
        lvxtest::ScopedFileSizeLimit limit(before.bytes.size() + 16);
        EXPECT_FALSE(many.SaveToFile(path, 1.0, 1000.0));
    }
    EXPECT_EQ(lvxtest::FileState::Of(path), before);
}

TEST(CubicSplineCurve, PolygonOfAClosedCurve) {
    // Four nodes with chords 0.5, 0.5 and 0.3: total 1.3, so 650 polygon nodes.
    SCubicSplineCurve curve;
    curve.nodes = {{0.0, 0.0}, {0.3, 0.4}, {0.7, 0.1}, {1.0, 0.1}};
    curve.Build();
    const auto polygon = curve.ToPolygon();
    ASSERT_EQ(polygon->NodeCount(), 650);
    EXPECT_EQ(polygon->nodes.back().x, 1.0);
    EXPECT_EQ(polygon->nodes.back().y, 0.0);
    EXPECT_FALSE(polygon->randomized);
    EXPECT_FALSE(polygon->converted);
    // The first polygon node of each segment is its spline node (the last node is replaced by
    // the end of the period).
    EXPECT_NEAR(polygon->nodes[0].x, 0.0, 1e-15);
    for (int k = 0; k + 1 < curve.NodeCount(); ++k) {
        const SGTNode& node = curve.nodes[k];
        double nearest = 1.0;
        for (const SGTNode& q : polygon->nodes)
            nearest = std::min(nearest, std::hypot(q.x - node.x, q.y - node.y));
        EXPECT_LT(nearest, 1e-12) << node.x;
    }
    // Consecutive nodes lie close together along a smooth curve.
    for (int i = 0; i + 2 < 650; ++i)
        EXPECT_LT(std::hypot(polygon->nodes[i + 1].x - polygon->nodes[i].x,
                             polygon->nodes[i + 1].y - polygon->nodes[i].y),
                  0.01)
            << i;
}

TEST(CubicSplineCurve, CurveLongerThanAPolygonHoldsIsRefused) {
    // Three nodes along the x-axis, the middle one at `half`: a curve of length 2·half, which
    // asks for trunc(500·2·half) polygon nodes. A polygonal profile holds 10001; a curve that
    // needs more is refused as border parameters that give no usable profile, before any
    // count is made of it (2e7 periods would overflow an int, 1e6 ask for some 8 GB).
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double half;
        int nodes; // 0: refused
    } cases[] = {{10.0, 10000}, {10.001, 10001}, {10.01, 0}, {5e5, 0}, {1e7, 0}, {inf, 0}};
    ASSERT_EQ(CPolyProfile::kMaxSegmentCount, 10001);
    for (const Case& c : cases) {
        SCubicSplineCurve curve;
        curve.nodes = {{0.0, 0.0}, {c.half, 0.0}, {2.0 * c.half, 0.0}};
        curve.Build();
        if (c.nodes > 0) {
            const auto polygon = curve.ToPolygon();
            EXPECT_EQ(polygon->NodeCount(), c.nodes) << c.half;
            EXPECT_EQ(polygon->nodes.back().x, 1.0) << c.half;
            continue;
        }
        try {
            const auto polygon = curve.ToPolygon();
            ADD_FAILURE() << c.half << ": a polygon of " << polygon->NodeCount() << " nodes";
        } catch (const CCheckException& e) {
            EXPECT_EQ(e.GetCode(), CheckCode_Make(2, kCheckNoNumber)) << c.half;
        }
    }
}

} // namespace
