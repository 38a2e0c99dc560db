// The two generators of rough profiles: the window, the node counts and settings they record,
// the bounds of their deviations, the refusals, and the crossing tests of a polygon that runs
// backwards.
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/plain_randomization.h"
#include "sulcarel/profile_record.h"
#include "sulcarel/profile_sampling.h"
#include "sulcarel/randgen_norm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::vector<SGTNode> kDefaultNodes = {{0.375, 0.0625}, {0.625, 0.25}};

CProfileRecord PolygonRecord(const std::vector<SGTNode>& nodes) {
    auto polygon = std::make_unique<CGTPolygon>();
    polygon->nodes = nodes;
    return CProfileRecord(std::move(polygon));
}

CGTPolygon Polygon(const std::vector<SGTNode>& nodes) {
    CGTPolygon p;
    p.nodes = nodes;
    return p;
}

// The height of the straight segment a–b at x.
double LineAt(const SGTNode& a, const SGTNode& b, double x) {
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

bool SameNode(const SGTNode& a, const SGTNode& b) {
    return a.x == b.x && a.y == b.y;
}

// The text of a file written by a polygon, with its CR LF pairs as they are.
std::string WrittenText(const CGTPolygon& polygon, const std::string& name) {
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path dir =
        std::filesystem::path(data ? data : ::testing::TempDir()) / "rough";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(polygon.SaveToFile(path, 1.0, 1.0));
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first two lines of a text.
std::string Head(const std::string& text) {
    const size_t first = text.find('\n');
    return text.substr(0, text.find('\n', first + 1) + 1);
}

// ---- correlation length

TEST(Randomize, AStraightSourceBecomesOneRoughSegmentOfPNodes) {
    CGTPolygonCLengthRand rough;
    RandgenNorm g(1234, 1);
    ASSERT_TRUE(rough.Randomize(CGTPolygon(), g, 0.0, 0.0));
    const int P = rough.GetPointsPerPeriod();
    ASSERT_EQ(rough.NodeCount(), P);
    EXPECT_TRUE(SameNode(rough.nodes.front(), {0.0, 0.0}));
    EXPECT_TRUE(SameNode(rough.nodes.back(), {1.0, 0.0}));
    const double D = rough.GetMaxDeviationToRms() * rough.GetRmsRoughness();
    int moved = 0;
    for (int i = 0; i < P; ++i) {
        EXPECT_NEAR(rough.nodes[i].x, static_cast<double>(i) / (P - 1), 1e-15);
        EXPECT_LT(std::fabs(rough.nodes[i].y), D);
        moved += rough.nodes[i].y != 0.0;
    }
    EXPECT_GT(moved, P / 2);
    // Settings 1 to 5: the completed source (0, 0), (1, 0) had one segment, the window is it.
    EXPECT_EQ(rough.segmentsBeforeRandomization, 1);
    EXPECT_EQ(rough.shiftFromBegin, 0.0);
    EXPECT_EQ(rough.shiftFromEnd, 0.0);
    EXPECT_EQ(rough.randomizedSections, 1);
    EXPECT_EQ(rough.randomizedPoints, P);
    EXPECT_TRUE(rough.randomized);
}

TEST(Randomize, KeepsTheNodesOutsideTheWindowAndStaysNearItsSegments) {
    // (0, 0), (0.2, 0.05), (0.45, 0.15), (0.7, 0.1), (0.85, 0.12), (1, 0) with the window from
    // 0.25 to 0.75: its start snaps to (0.2, 0.05) (0.25 is nearer to 0.2 than to 0.45), its
    // end to (0.7, 0.1): two window segments.
    const std::vector<SGTNode> nodes = {{0.2, 0.05}, {0.45, 0.15}, {0.7, 0.1}, {0.85, 0.12}};
    CGTPolygonCLengthRand rough;
    ASSERT_TRUE(rough.SetPointsPerPeriod(31));
    RandgenNorm g(99, 7);
    ASSERT_TRUE(rough.Randomize(Polygon(nodes), g, 0.25, 0.25));
    // Before the window (0, 0); the 31 new nodes from (0.2, 0.05) to (0.7, 0.1); after it
    // (0.85, 0.12), (1, 0).
    ASSERT_EQ(rough.NodeCount(), 1 + 31 + 2);
    EXPECT_TRUE(SameNode(rough.nodes[0], {0.0, 0.0}));
    EXPECT_TRUE(SameNode(rough.nodes[1], nodes[0]));
    EXPECT_TRUE(SameNode(rough.nodes[31], nodes[2]));
    EXPECT_TRUE(SameNode(rough.nodes[32], nodes[3]));
    EXPECT_TRUE(SameNode(rough.nodes[33], {1.0, 0.0}));
    const double D = rough.GetMaxDeviationToRms() * rough.GetRmsRoughness();
    for (int i = 2; i < 31; ++i) {
        const SGTNode& p = rough.nodes[i];
        const double line =
            p.x <= nodes[1].x ? LineAt(nodes[0], nodes[1], p.x) : LineAt(nodes[1], nodes[2], p.x);
        EXPECT_LT(std::fabs(p.y - line), D) << "node " << i;
        EXPECT_GT(p.x, rough.nodes[i - 1].x) << "node " << i;
    }
    EXPECT_EQ(rough.segmentsBeforeRandomization, 5);
    EXPECT_EQ(rough.shiftFromBegin, 0.25);
    EXPECT_EQ(rough.shiftFromEnd, 0.25);
    EXPECT_EQ(rough.randomizedSections, 2);
    EXPECT_EQ(rough.randomizedPoints, 31);
}

TEST(Randomize, TheFileCarriesTheCorrelationLengthInItsSettings) {
    CGTPolygonCLengthRand rough;
    ASSERT_TRUE(rough.SetPointsPerPeriod(11));
    rough.SetCorrelationLength(0.05);
    RandgenNorm g(2, 2);
    ASSERT_TRUE(rough.Randomize(Polygon(kDefaultNodes), g, 0.1, 0.2));
    // Settings 1 … 8: 3 segments, the shifts, 2 window segments (the window snaps to (0, 0)
    // and (0.625, 0.25)), 11 points, rms 0.008, the correlation length in the step's place,
    // largest deviation 3.
    EXPECT_EQ(Head(WrittenText(rough, "correlated.ggp")),
              "3 0 - Polygonal type (was randomized)\r\n"
              "Randomize options: 3 0.1 0.2 2 11 0.008 0.05 3 \r\n");
}

TEST(Randomize, APolygonCanBeRoughenedAgainFromItsOwnNodes) {
    CGTPolygonCLengthRand rough, twice;
    RandgenNorm g(21, 21), h(21, 21);
    rough.nodes = kDefaultNodes;
    twice.nodes = kDefaultNodes;
    ASSERT_TRUE(rough.Randomize(rough, g, 0.0, 0.0));
    ASSERT_TRUE(twice.Randomize(Polygon(kDefaultNodes), h, 0.0, 0.0));
    ASSERT_EQ(rough.NodeCount(), twice.NodeCount());
    for (int i = 0; i < rough.NodeCount(); ++i)
        EXPECT_TRUE(SameNode(rough.nodes[i], twice.nodes[i])) << "node " << i;
}

TEST(Randomize, FixedSeedsRepeatTheNodes) {
    CGTPolygonCLengthRand a, b, c;
    RandgenNorm ga(5, 5), gb(5, 5), gc(6, 5);
    ASSERT_TRUE(a.Randomize(Polygon(kDefaultNodes), ga, 0.0, 0.0));
    ASSERT_TRUE(b.Randomize(Polygon(kDefaultNodes), gb, 0.0, 0.0));
    ASSERT_TRUE(c.Randomize(Polygon(kDefaultNodes), gc, 0.0, 0.0));
    ASSERT_EQ(a.NodeCount(), b.NodeCount());
    bool differs = false;
    for (int i = 0; i < a.NodeCount(); ++i) {
        EXPECT_TRUE(SameNode(a.nodes[i], b.nodes[i])) << "node " << i;
        differs = differs || !SameNode(a.nodes[i], c.nodes[i]);
    }
    EXPECT_TRUE(differs);
}

TEST(Randomize, RefusesWindowsItCannotFill) {
    // Each fails before it draws a number: the generator's state shows it.
    struct SCase {
        const char* what;
        std::vector<SGTNode> nodes;
        double b, e, xi;
        bool fails;
    };
    // Window segment (0.3, 0) – (0.6, y) alone, between the shifts 0.3 and 0.4.
    const std::vector<SCase> cases = {
        {"upright window segment", {{0.3, 0.1}, {0.3, 0.4}, {0.7, 0.2}}, 0.0, 0.0, 0.015, true},
        {"window segment of no length",
         {{0.3, 0.1}, {0.3, 0.1}, {0.7, 0.2}},
         0.0,
         0.0,
         0.015,
         true},
        {"rising segment shorter than the length", {{0.3, 0.0}, {0.6, 0.1}}, 0.3, 0.4, 0.35, true},
        {"rising segment longer than the length", {{0.3, 0.0}, {0.6, 0.1}}, 0.3, 0.4, 0.25, false},
        {"falling segment, length below 1", {{0.3, 0.0}, {0.6, -0.1}}, 0.3, 0.4, 0.5, false},
        {"falling segment, length 1", {{0.3, 0.0}, {0.6, -0.1}}, 0.3, 0.4, 1.0, true},
        {"level segment, any length", {{0.3, 0.0}, {0.6, 0.0}}, 0.3, 0.4, 5.0, false},
        // Shifts that pass each other: the window's end snaps before its start.
        {"backwards window", kDefaultNodes, 0.6, 0.6, 0.015, true},
    };
    for (const SCase& c : cases) {
        CGTPolygonCLengthRand rough;
        ASSERT_TRUE(rough.SetPointsPerPeriod(5));
        rough.SetCorrelationLength(c.xi);
        RandgenNorm g(42, 1);
        const int before = g.state;
        const bool ok = rough.Randomize(Polygon(c.nodes), g, c.b, c.e);
        EXPECT_EQ(g.state == before, c.fails) << c.what;
        if (c.fails) {
            EXPECT_FALSE(ok) << c.what;
            EXPECT_EQ(rough.NodeCount(), 0) << c.what;
        }
    }
}

TEST(Randomize, APolygonRunningBackwardsKeepsItsNewEdgesOffTheOthers) {
    // (0, 0), (0.6, 0), (0.45, 0.1), (0.9, 0.12), (1, 0): the second segment runs back in x
    // and the third passes 0.1 above the first, within reach of deviations up to 0.06, so the
    // polygon is no function of x and points that would cross must come back onto their
    // segment.
    const std::vector<SGTNode> nodes = {{0.6, 0.0}, {0.45, 0.1}, {0.9, 0.12}};
    const CGTPolygon source = Polygon(nodes);
    ASSERT_FALSE(source.IsFunction());
    const std::vector<SGTNode> w = {{0.0, 0.0}, {0.6, 0.0}, {0.45, 0.1}, {0.9, 0.12}, {1.0, 0.0}};
    const int S = 4;
    int onSegment = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        CGTPolygonCLengthRand rough;
        ASSERT_TRUE(rough.SetRmsRoughness(0.02));
        RandgenNorm g(static_cast<int>(seed), seed);
        ASSERT_TRUE(rough.Randomize(source, g, 0.0, 0.0)) << "seed " << seed;
        const std::vector<SGTNode>& out = rough.nodes;
        ASSERT_EQ(rough.NodeCount(), rough.GetPointsPerPeriod());
        // Where each window segment starts among the output nodes.
        std::vector<int> start;
        for (int t = 0, i = 0; t <= S; ++t) {
            while (i < rough.NodeCount() && !SameNode(out[i], w[t]))
                ++i;
            ASSERT_LT(i, rough.NodeCount()) << "seed " << seed << ", window node " << t;
            start.push_back(i);
        }
        for (int t = 0; t < S; ++t) {
            const int G = start[t];
            // The edges to the points placed on segment t (its last point is the next window
            // node), against every output edge before the previous segment's last one and
            // every later window segment but the last.
            for (int i = G; i + 1 < start[t + 1]; ++i) {
                for (int k = 0; k <= G - 2; ++k)
                    EXPECT_FALSE(SegmentsIntersect(out[i], out[i + 1], out[k], out[k + 1]))
                        << "seed " << seed << ", edge " << i << " meets output edge " << k;
                for (int k = t + 1; k <= S - 2; ++k)
                    EXPECT_FALSE(SegmentsIntersect(out[i], out[i + 1], w[k], w[k + 1]))
                        << "seed " << seed << ", edge " << i << " meets window edge " << k;
                // Never farther from the segment than the largest deviation, measured upright.
                const SGTNode& p = out[i + 1];
                const double off = std::fabs(p.y - LineAt(w[t], w[t + 1], p.x));
                EXPECT_LT(off, 3 * 0.02 + 1e-15);
                onSegment += off < 1e-15;
            }
        }
    }
    // The crossing tests took part: some points were put back onto their segment.
    EXPECT_GT(onSegment, 0);
}

TEST(Randomize, TheProfileLengthIsThatOfThePathBetweenTheEnds) {
    const double want =
        std::hypot(0.375, 0.0625) + std::hypot(0.25, 0.1875) + std::hypot(0.375, 0.25);
    EXPECT_NEAR(CGTPolygonCLengthRand::GetProfileLength(Polygon(kDefaultNodes)), want, 1e-15);
    EXPECT_DOUBLE_EQ(CGTPolygonCLengthRand::GetProfileLength(CGTPolygon()), 1.0);
}

// ---- plain randomisation

TEST(BuildRandomizedPolygon, EffectNodesOnlyMovesTheNodesInsideTheWindow) {
    const std::vector<SGTNode> nodes = {
        {0.1, 0.02}, {0.3, 0.1}, {0.5, 0.2}, {0.7, 0.1}, {0.9, 0.03}};
    RandgenNorm g(3, 3);
    const auto p = BuildRandomizedPolygon(PolygonRecord(nodes), 0, 51, 0.01, 0.2, 0.25, 3, true, g);
    ASSERT_TRUE(p);
    // The five nodes between the two ends.
    ASSERT_EQ(p->NodeCount(), 7);
    EXPECT_TRUE(SameNode(p->nodes.front(), {0.0, 0.0}));
    EXPECT_TRUE(SameNode(p->nodes.back(), {1.0, 0.0}));
    for (int i = 0; i < 5; ++i) {
        const SGTNode& q = p->nodes[i + 1];
        EXPECT_EQ(q.x, nodes[i].x);
        const bool inside = nodes[i].x >= 0.2 && nodes[i].x <= 0.75;
        if (inside) {
            EXPECT_NE(q.y, nodes[i].y) << "node " << i;
            EXPECT_LE(std::fabs(q.y - nodes[i].y), 0.03 + 1e-15) << "node " << i;
        } else {
            EXPECT_EQ(q.y, nodes[i].y) << "node " << i;
        }
    }
    EXPECT_EQ(p->segmentsBeforeRandomization, 6);
    EXPECT_EQ(p->randomizedSections, 6);
    EXPECT_EQ(p->randomizedPoints, 2 + 3);
    EXPECT_EQ(p->randomizationStep, -1.0);
    EXPECT_EQ(p->rmsRoughness, 0.01);
    EXPECT_EQ(p->maxDeviationToRms, 3);
    EXPECT_TRUE(p->randomized);
}

TEST(BuildRandomizedPolygon, ALimitOfOneRmsClipsManyDeviationsToExactlyOneRms) {
    // Nodes on the base line, so each new height is the deviation itself. A normal deviate
    // lies beyond one standard deviation with the probability 0.3173.
    std::vector<SGTNode> nodes;
    const int n = 400;
    for (int i = 1; i <= n; ++i)
        nodes.push_back({static_cast<double>(i) / (n + 1), 0.0});
    const double sigma = 0.01;
    RandgenNorm g(77, 77);
    const auto p = BuildRandomizedPolygon(PolygonRecord(nodes), 0, 51, sigma, 0.0, 0.0, 1, true, g);
    ASSERT_TRUE(p);
    int clipped = 0, plus = 0;
    for (int i = 1; i <= n; ++i) {
        const double y = p->nodes[i].y;
        EXPECT_LE(std::fabs(y), sigma);
        clipped += std::fabs(y) == sigma;
        plus += y == sigma;
    }
    // Four standard errors of the binomial count, √(400·0.317·0.683) ≈ 9.3.
    EXPECT_NEAR(clipped, 0.3173 * n, 37);
    EXPECT_NEAR(plus, clipped / 2.0, 4 * std::sqrt(clipped / 4.0));
}

TEST(BuildRandomizedPolygon, ShiftsThatPassEachOtherGiveNoPolygon) {
    // On the default polygon both ends of the window snap to 0.375.
    RandgenNorm g(1, 1);
    EXPECT_FALSE(
        BuildRandomizedPolygon(PolygonRecord(kDefaultNodes), 0, 51, 0.008, 0.6, 0.6, 3, false, g));
    EXPECT_TRUE(
        BuildRandomizedPolygon(PolygonRecord(kDefaultNodes), 0, 51, 0.008, 0.3, 0.3, 3, false, g));
}

TEST(BuildRandomizedPolygon, ResamplesAPolygonInsideTheSnappedWindow) {
    // The window from 0.4 to 0.8 on the default polygon: (0.375, 0.0625) lies before it, so its
    // start snaps to 0.375; (0.625, 0.25) lies inside, its end stays at 1. Nd = int(50 / 0.625)
    // = 80 steps of x, and the 49 rough points are the points 31 … 79 of them.
    const int P = 51;
    RandgenNorm g(10, 10);
    const auto p =
        BuildRandomizedPolygon(PolygonRecord(kDefaultNodes), 0, P, 0.008, 0.4, 0.2, 3, false, g);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->NodeCount(), 2 + (P - 2) + 1);
    EXPECT_TRUE(SameNode(p->nodes[0], {0.0, 0.0}));
    EXPECT_TRUE(SameNode(p->nodes[1], kDefaultNodes[0]));
    EXPECT_TRUE(SameNode(p->nodes.back(), {1.0, 0.0}));
    const std::vector<SGTNode> path = {{0.0, 0.0}, kDefaultNodes[0], kDefaultNodes[1], {1.0, 0.0}};
    for (int r = 1; r <= P - 2; ++r) {
        const SGTNode& q = p->nodes[1 + r];
        const double x = (30.0 + r) / 80.0;
        EXPECT_NEAR(q.x, x, 1e-12) << "point " << r;
        const double line = x <= 0.625 ? LineAt(path[1], path[2], x) : LineAt(path[2], path[3], x);
        EXPECT_LT(std::fabs(q.y - line), 3 * 0.008 + 1e-12) << "point " << r;
    }
    // Setting 7: the step along the polyline, its length over Nd.
    EXPECT_NEAR(p->randomizationStep, PathLength(path) / 80.0, 1e-15);
    EXPECT_EQ(p->segmentsBeforeRandomization, 3);
    EXPECT_EQ(p->randomizedSections, 2);
    EXPECT_EQ(p->randomizedPoints, P);
    EXPECT_EQ(p->shiftFromBegin, 0.4);
    EXPECT_EQ(p->shiftFromEnd, 0.2);
}

TEST(BuildRandomizedPolygon, TheFileCarriesTheSettings) {
    RandgenNorm g(4, 4);
    const auto p =
        BuildRandomizedPolygon(PolygonRecord(kDefaultNodes), 0, 21, 0.005, 0.25, 0.5, 2, true, g);
    ASSERT_TRUE(p);
    // Three segments before; nodes only: randomised segments = 3, points 2 + the one node
    // inside [0.25, 0.5], step −1.
    EXPECT_EQ(Head(WrittenText(*p, "plain.ggp")),
              "3 0 - Polygonal type (was randomized)\r\n"
              "Randomize options: 3 0.25 0.5 3 3 0.005 -1 2\r\n");
}

TEST(BuildRandomizedPolygon, EveryProfileTypeRunsFromTheOriginToTheEndOfThePeriod) {
    STrapezoidProfile trapezoid;
    trapezoid.left = trapezoid.right = 45.0;
    trapezoid.ridge = trapezoid.land = trapezoid.depth = 0.25;
    SSineTrapezoidProfile sine;
    sine.left = sine.right = 2.0;
    sine.ridge = sine.land = sine.depth = 0.25;
    STrigProfile series;
    series.terms = {{true, 0, 0.0001}, {false, 1, 0.07}, {true, 1, -0.0001}};
    SCubicSplineCurve curve;
    curve.nodes = {{0.0, 0.0}, kDefaultNodes[0], kDefaultNodes[1], {1.0, 0.0}};
    curve.Build();
    std::vector<CProfileRecord> records;
    records.emplace_back(trapezoid);
    records.emplace_back(sine);
    records.emplace_back(series);
    records.push_back(PolygonRecord(kDefaultNodes));
    records.emplace_back(curve);
    for (const CProfileRecord& record : records) {
        RandgenNorm g(8, 8);
        const auto p = BuildRandomizedPolygon(record, 0, 21, 0.008, 0.1, 0.1, 3, false, g);
        ASSERT_TRUE(p) << "type " << record.GetType();
        EXPECT_TRUE(SameNode(p->nodes.front(), {0.0, 0.0})) << "type " << record.GetType();
        EXPECT_TRUE(SameNode(p->nodes.back(), {1.0, 0.0})) << "type " << record.GetType();
        EXPECT_TRUE(p->randomized);
        if (record.GetType() != kSulcarelPolygonal) {
            // 19 points at the steps of twentieths between the two ends.
            ASSERT_EQ(p->NodeCount(), 21) << "type " << record.GetType();
            for (int r = 1; r <= 19; ++r)
                EXPECT_NEAR(p->nodes[r].x, r / 20.0, 1e-12) << "type " << record.GetType();
            EXPECT_EQ(p->segmentsBeforeRandomization, 0);
            EXPECT_EQ(p->randomizedSections, 0);
            EXPECT_EQ(p->randomizationStep, 0.0);
        }
    }
}

TEST(BuildRandomizedPolygon, OtherProfilesKeepTheirHeightsOutsideTheWindow) {
    // A sinusoid of depth 0.25 at twentieths: outside [0.3, 0.6] the heights are the profile's.
    SSineTrapezoidProfile sine;
    sine.left = sine.right = 1.0;
    sine.depth = 0.25;
    RandgenNorm g(12, 12);
    const auto p =
        BuildRandomizedPolygon(CProfileRecord(sine), 1, 21, 0.008, 0.3, 0.4, 3, false, g);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->NodeCount(), 21);
    for (int r = 1; r <= 19; ++r) {
        const double x = r / 20.0;
        const double y = 0.125 * (1.0 - std::cos(2.0 * 3.141592653589793 * x));
        if (x < 0.3 - 1e-12 || x > 0.6 + 1e-12)
            EXPECT_NEAR(p->nodes[r].y, y, 1e-12) << "x = " << x;
        else
            EXPECT_LE(std::fabs(p->nodes[r].y - y), 0.024 + 1e-12) << "x = " << x;
    }
}

} // namespace
