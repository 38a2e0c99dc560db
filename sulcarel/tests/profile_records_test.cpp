// The profile records of a Sulcarel document and their editing rules: the checks that keep a
// polygon from crossing itself, a series' terms in range and a spline's start fixed, the
// function tests the randomisation relies on, the holder's ownership and the correlation
// polygon's guarded settings.
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/profile_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Exercises the profile records from the bottom up: first the polygon, spline and series as bare
// values, then the holder that owns one of them, then the polygon with correlation length
// settings. Small builders make a fresh record, a test edits it through its setters, and both the
// returned flag and the stored fields are checked. The shared rule is that a refused edit returns
// false and leaves the record as it was. The tests share no mutable state, so they may run in any
// order.
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The list holds only the inner nodes. The ends (0, 0) and (1, 0) are implied, and the crossing
// tests count the edges to them as well.
CGTPolygon Polygon(std::vector<SGTNode> nodes) {
    CGTPolygon p;
    p.nodes = std::move(nodes);
    return p;
}

TEST(SulcarelPolygon, ANewPolygonProposesTwentyHarmonics) {
    EXPECT_EQ(CGTPolygon().typeTextNumber, 20);
}

TEST(SulcarelPolygon, AMoveWhoseNewEdgeCrossesTheRestIsRefused) {
    // The new edge from (0, 0) to (0.9, 0.8) crosses the edge from (0.5, 0.5) to (0.8, 0.5).
    CGTPolygon p = Polygon({{0.2, 0.5}, {0.5, 0.5}, {0.8, 0.5}});
    EXPECT_TRUE(p.WouldSelfIntersect(0, {0.9, 0.8}));
    EXPECT_FALSE(p.SetNode(0, 0.9, 0.8));
    // The refused move must not leave half a change behind, so both coordinates are compared with
    // their old values.
    EXPECT_EQ(p.nodes[0].x, 0.2);
    EXPECT_EQ(p.nodes[0].y, 0.5);
    // A move that stays on its side is taken.
    EXPECT_TRUE(p.SetNode(0, 0.3, 0.7));
    EXPECT_EQ(p.nodes[0].x, 0.3);
    EXPECT_EQ(p.nodes[0].y, 0.7);
}

TEST(SulcarelPolygon, TheSecondNewEdgeAndTheLastNodeAreTestedToo) {
    // Node 1 moved to the left of the first edge: its edge to node 2 crosses the edge from
    // (0, 0) to node 0.
    CGTPolygon p = Polygon({{0.2, 0.4}, {0.5, 0.4}, {0.1, 0.1}});
    // On the first edge y = 2x. The point (0.05, 0.5) lies above that line and node 2 at (0.1,
    // 0.1) below it, so the edge between them crosses near (0.09, 0.18).
    EXPECT_TRUE(p.WouldSelfIntersect(1, {0.05, 0.5}));
    // The last node dragged across the first edge: its edge to (1, 0) crosses it.
    CGTPolygon q = Polygon({{0.3, 0.6}, {0.6, 0.2}});
    // The edge from (-0.2, 0.3) to (1, 0) meets the line y = 2x near (0.11, 0.22), which lies on
    // the first edge from (0, 0) to (0.3, 0.6).
    EXPECT_TRUE(q.WouldSelfIntersect(1, {-0.2, 0.3}));
    EXPECT_FALSE(q.WouldSelfIntersect(1, {0.9, 0.1}));
}

TEST(SulcarelPolygon, ALoneNodeTakesAnyMoveInItsRanges) {
    CGTPolygon p = Polygon({{0.5, 0.5}});
    // With a single node the polygon has just two edges and both end in it, so no other edge is
    // left to cross. The corners show that the limits -1 to 2 for x and -100 to 100 for y are
    // themselves allowed.
    for (const SGTNode& to : {SGTNode{-1.0, -100.0}, SGTNode{2.0, 100.0}, SGTNode{0.5, 0.0}})
        EXPECT_TRUE(p.SetNode(0, to.x, to.y)) << to.x << ", " << to.y;
    EXPECT_FALSE(p.WouldSelfIntersect(0, {1.7, -3}));
}

TEST(SulcarelPolygon, CoordinatesOutOfRangeOrOutsideTheNodesAreRefused) {
    CGTPolygon p = Polygon({{0.4, 0.1}, {0.6, 0.1}});
    const struct {
        int index, which;
        double value;
    } refused[] = {{0, 0, -1.0000001}, {0, 0, 2.0000001}, {0, 1, 100.001},
                   {1, 1, -100.001},   {0, 0, kNan},      {0, 1, kInf},
                   {2, 0, 0.5},        {-1, 0, 0.5},      {0, 2, 0.5}};
    // Column 0 is x and column 1 is y. Besides values just past a limit, the rows cover NaN and
    // infinity, a node index one past the end, a negative index and a third coordinate that does
    // not exist.
    for (const auto& r : refused) {
        EXPECT_FALSE(p.SetNodeCoordinate(r.index, r.which, r.value))
            << r.index << " " << r.which << " " << r.value;
    }
    EXPECT_EQ(p.nodes[0].x, 0.4);
    EXPECT_EQ(p.nodes[1].y, 0.1);
    // An index outside the list answers false here, so a false result alone does not prove that
    // the move is possible; the setters refuse such an index themselves.
    EXPECT_FALSE(p.WouldSelfIntersect(5, {0.5, 0.5}));
    EXPECT_TRUE(p.SetNodeCoordinate(1, 1, -100.0));
    EXPECT_EQ(p.nodes[1].y, -100.0);
}

// The growth in x is required between stored nodes only: a node at x = 0 or x = 1 shares its x
// with an implied end and still passes. An empty list is the straight line and counts as a
// function.
TEST(SulcarelPolygon, IsAFunctionOnlyWithStrictlyGrowingXInsideThePeriod) {
    const struct {
        std::vector<SGTNode> nodes;
        bool function;
    } cases[] = {
        {{}, true},
        {{{0.0, 0.1}, {0.5, 0.2}, {1.0, 0.1}}, true},
        {{{0.5, 0.2}, {0.5, 0.3}}, false}, // upright edge
        {{{0.6, 0.2}, {0.4, 0.3}}, false}, // doubling back
        {{{-0.1, 0.2}, {0.4, 0.3}}, false},
        {{{0.2, 0.2}, {1.1, 0.3}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Polygon(c.nodes).IsFunction(), c.function) << c.nodes.size();
}

SCubicSplineCurve Curve(std::vector<SGTNode> nodes) {
    SCubicSplineCurve c;
    c.nodes = std::move(nodes);
    // The coefficients are derived from the nodes, so they must be built after the list is
    // assigned; without them IsFunction answers false.
    c.Build();
    return c;
}

TEST(SulcarelSpline, TheFirstNodeStaysWhereItIs) {
    SCubicSplineCurve c = Curve({{0, 0}, {0.375, 0.0625}, {0.625, 0.25}, {1, 0}});
    // Node 0 is refused even when the target is its present position, so the refusal depends on
    // the index and not on the distance moved.
    EXPECT_FALSE(c.SetNode(0, 0.0, 0.0));
    EXPECT_FALSE(c.SetNode(4, 0.9, 0.0));
    EXPECT_FALSE(c.SetNode(1, 2.5, 0.0));
    EXPECT_FALSE(c.SetNode(1, 0.3, kNan));
    EXPECT_EQ(c.nodes[1].x, 0.375);
    // A copy of the old y slopes, taken before the edit, is what later shows that SetNode
    // recomputed the coefficients and did not merely store the node.
    const std::vector<double> before = c.by;
    ASSERT_TRUE(c.SetNode(1, 0.3, 0.2));
    EXPECT_EQ(c.nodes[1].x, 0.3);
    EXPECT_EQ(c.nodes[1].y, 0.2);
    // The curve was rebuilt through the new node.
    EXPECT_NE(c.by, before);
    // Each segment is parametrised by its chord length. The first one runs from (0, 0) to the
    // moved node, so its cubic in x, evaluated at hypot(0.3, 0.2) ≈ 0.361, must arrive at x = 0.3.
    const double t = std::hypot(0.3, 0.2);
    EXPECT_NEAR(c.ax[0] + t * (c.bx[0] + t * (c.cx[0] + t * c.dx[0])), 0.3, 1e-12);
}

TEST(SulcarelSpline, ACurveDoublingBackInXIsNoFunction) {
    EXPECT_TRUE(Curve({{0, 0}, {0.375, 0.0625}, {0.625, 0.25}, {1, 0}}).IsFunction());
    EXPECT_TRUE(Curve({{0, 0}}).IsFunction());
    // Nodes in order of x, but a tall narrow bump whose spline swings back between them.
    EXPECT_FALSE(Curve({{0, 0}, {0.45, 0.0}, {0.5, 0.6}, {0.55, 0.0}, {1, 0}}).IsFunction());
    // Nodes that go back in x.
    EXPECT_FALSE(Curve({{0, 0}, {0.6, 0.2}, {0.4, 0.3}, {1, 0}}).IsFunction());
    // A node list without its coefficients says nothing about the curve.
    SCubicSplineCurve unbuilt;
    unbuilt.nodes = {{0, 0}, {0.5, 0.1}, {1, 0}};
    EXPECT_FALSE(unbuilt.IsFunction());
}

TEST(SulcarelSpline, TheSlopeTestFindsADipInsideASegment) {
    // x(t) = 0.4·t − 1.2·t² + 1.0·t³ on a chord of 1: x′ = 0.4 − 2.4 t + 3 t², positive at both
    // ends, negative at t* = 0.4 (−0.08).
    SCubicSplineCurve c;
    // The second node is placed so that the chord is 1: 0.2² + (1 - 0.04) = 1. The cubic also ends
    // on it, since 0.4 - 1.2 + 1.0 = 0.2. The coefficients are set by hand, without Build, to fix
    // the slope exactly.
    c.nodes = {{0, 0}, {0.2, std::sqrt(1 - 0.04)}};
    c.ax = {0, 0.2};
    c.bx = {0.4, 0};
    c.cx = {-1.2, 0};
    c.dx = {1.0, 0};
    c.ay = c.by = c.cy = c.dy = {0, 0};
    EXPECT_FALSE(c.IsFunction());
    c.bx[0] = 0.5; // x′(t*) = 0.02
    EXPECT_TRUE(c.IsFunction());
}

// Each term is cosine flag, harmonic, coefficient. The converted flag starts out true so that a
// test can see an accepted edit clear it and a refused one leave it.
STrigProfile Series() {
    STrigProfile s;
    s.terms = {{true, 0, 0.0001}, {false, 1, 0.07}, {true, 1, -0.0001}};
    s.converted = true;
    return s;
}

// A cosine term may have harmonic 0, a sine term starts at 1, and 10001 is the largest taken. The
// range applies to the value and not to the text's length: 21 digits that mean 7 pass, while
// twenty nines, too large for 64 bits, must be refused and not wrap round into the range.
TEST(SulcarelSeries, HarmonicTextsAreDigitsInTheRangeOfTheTermsKind) {
    const struct {
        int index;
        std::string text;
        bool taken;
    } cases[] = {
        {0, "1a", false},
        {0, "0", true},
        {1, "0", false},
        {1, "1", true},
        {0, "10001", true},
        {0, "10002", false},
        {0, "", false},
        {0, "-1", false},
        {0, " 5", false},
        {0, "000000000000000000007", true},
        {1, "99999999999999999999", false},
    };
    for (const auto& c : cases) {
        STrigProfile s = Series();
        EXPECT_EQ(s.SetCell(c.index, 2, c.text), c.taken) << c.index << " '" << c.text << "'";
        // An accepted text clears the flag even if it repeats the old value, as "0" does for term
        // 0.
        EXPECT_EQ(s.converted, !c.taken) << c.text;
        if (!c.taken) {
            EXPECT_EQ(s.terms, Series().terms) << c.text;
        }
    }
    STrigProfile s = Series();
    ASSERT_TRUE(s.SetCell(0, 2, "000000000000000000007"));
    EXPECT_EQ(s.terms[0].harmonic, 7);
}

TEST(SulcarelSeries, LettersChangeTheKindOnlyWhereTheHarmonicFits) {
    STrigProfile s = Series();
    // The constant term (harmonic 0) cannot become a sine term.
    EXPECT_FALSE(s.SetCell(0, 1, "S"));
    EXPECT_TRUE(s.terms[0].cosine);
    EXPECT_TRUE(s.SetCell(1, 1, "C"));
    EXPECT_TRUE(s.terms[1].cosine);
    // Only the exact capital letter counts. Term 2 is already a cosine term, so these refusals
    // come from the text and not from its harmonic.
    for (const char* text : {"c", "Cos", "", " C"})
        EXPECT_FALSE(s.SetCell(2, 1, text)) << text;
}

TEST(SulcarelSeries, CoefficientsLieWithinFifty) {
    const struct {
        std::string text;
        bool taken;
        double value;
    } cases[] = {{"50", true, 50},      {"-50", true, -50},   {"50.0000001", false, 0},
                 {"51", false, 0},      {"nan", false, 0},    {"inf", false, 0},
                 {"0.25 ", true, 0.25}, {"1e-3", true, 1e-3}, {"abc", false, 0},
                 {"0.5x", false, 0}};
    for (const auto& c : cases) {
        STrigProfile s = Series();
        EXPECT_EQ(s.SetCell(1, 3, c.text), c.taken) << c.text;
        // The limits ±50 are included. A trailing blank is tolerated, but trailing letters, NaN
        // and infinity are not, and after a refusal the term still holds 0.07.
        EXPECT_EQ(s.terms[1].coefficient, c.taken ? c.value : 0.07) << c.text;
    }
    STrigProfile s = Series();
    // Three refusals by position: a term past the last, then the columns on either side of the
    // editable ones, which are 1 for the kind, 2 for the harmonic and 3 for the coefficient.
    EXPECT_FALSE(s.SetCell(3, 3, "1"));
    EXPECT_FALSE(s.SetCell(0, 0, "1"));
    EXPECT_FALSE(s.SetCell(0, 4, "1"));
    EXPECT_TRUE(s.converted);
}

TEST(SulcarelRecord, HoldsOneRecordOfItsTypeAndFreesOnlyThatType) {
    // Type 5 is a valid type without any of the five records: every getter returns null, yet the
    // holder reports 5 until it is freed with that type.
    for (int type = 0; type <= 5; ++type) {
        CProfileRecord r(type);
        EXPECT_EQ(r.GetType(), type);
        EXPECT_EQ(r.GetTrapezoid() != nullptr, type == 0);
        EXPECT_EQ(r.GetSineTrapezoid() != nullptr, type == 1);
        EXPECT_EQ(r.GetTrig() != nullptr, type == 2);
        EXPECT_EQ(r.GetPolygon() != nullptr, type == 3);
        EXPECT_EQ(r.GetSpline() != nullptr, type == 4);
        // Another type is not freed.
        FreeProfileRecord(&r, type == 0 ? 1 : 0);
        EXPECT_EQ(r.GetType(), type);
        FreeProfileRecord(&r, type);
        EXPECT_TRUE(r.IsEmpty());
    }
    // Freeing through a null holder must be harmless, and an unknown type or a null polygon
    // pointer must give an empty holder.
    FreeProfileRecord(nullptr, 3);
    EXPECT_TRUE(CProfileRecord(7).IsEmpty());
    EXPECT_TRUE(CProfileRecord(std::unique_ptr<CGTPolygon>()).IsEmpty());
}

TEST(SulcarelRecord, TheDefaultsOfEveryRecordsSettings) {
    const SRandomizeSettings d;
    EXPECT_EQ(d.rmsRoughness, 0.008);
    EXPECT_EQ(d.randomizedPoints, 51);
    EXPECT_EQ(d.shiftFromBegin, 0.0);
    EXPECT_EQ(d.shiftFromEnd, 0.0);
    EXPECT_EQ(d.maxDeviationToRms, 3);
    EXPECT_EQ(STrapezoidProfile().typeTextNumber, 20);
    EXPECT_EQ(STrigProfile().randomize, d);
}

TEST(SulcarelRecord, ACopyIsDeepAndKeepsTheCorrelationPolygonsClass) {
    auto correlated = std::make_unique<CGTPolygonCLengthRand>();
    correlated->nodes = {{0.5, 0.1}};
    ASSERT_TRUE(correlated->SetCorrelationLength(0.2));
    ASSERT_TRUE(correlated->SetPointsPerPeriod(9));
    CProfileRecord a(std::move(correlated));
    CProfileRecord b(a);
    ASSERT_NE(b.GetPolygon(), a.GetPolygon());
    ASSERT_TRUE(b.GetPolygon()->IsCorrelationLengthRandomized());
    // The cast to a reference throws if the copy was cut down to the base polygon, which is why
    // the class is asserted first.
    const auto& copy = dynamic_cast<const CGTPolygonCLengthRand&>(*b.GetPolygon());
    EXPECT_EQ(copy.GetCorrelationLength(), 0.2);
    EXPECT_EQ(copy.GetPointsPerPeriod(), 9);
    // Changing the source after the copy shows that the nodes are not shared.
    a.GetPolygon()->nodes[0].y = 0.3;
    EXPECT_EQ(b.GetPolygon()->nodes[0].y, 0.1);

    STrigProfile s = Series();
    CProfileRecord series(s);
    CProfileRecord other(0);
    // The target already holds a trapezoid, so the assignment has to replace a record of another
    // type.
    other = series;
    other.GetTrig()->terms.clear();
    EXPECT_EQ(series.GetTrig()->TermCount(), 3);
    other = CProfileRecord();
    EXPECT_TRUE(other.IsEmpty());
}

TEST(CorrelationPolygon, DefaultsAndGuardedSettings) {
    CGTPolygonCLengthRand p;
    EXPECT_TRUE(p.IsCorrelationLengthRandomized());
    EXPECT_FALSE(CGTPolygon().IsCorrelationLengthRandomized());
    EXPECT_EQ(p.NodeCount(), 0);
    EXPECT_EQ(p.GetRmsRoughness(), 0.008);
    EXPECT_EQ(p.GetMaxDeviationToRms(), 3);
    EXPECT_EQ(p.GetPointsPerPeriod(), 51);
    EXPECT_EQ(p.GetCorrelationLength(), 0.015);
    EXPECT_EQ(p.typeTextNumber, 20);
    EXPECT_FALSE(p.randomized);
    EXPECT_FALSE(p.converted);
    EXPECT_EQ(p.segmentsBeforeRandomization, 0);
    // The count of randomised points stays 0 until a randomisation fills it; the 51 above is the
    // separate setting of points per period.
    EXPECT_EQ(p.randomizedPoints, 0);
    EXPECT_EQ(p.randomizationStep, 0.0);

    // Both limits are excluded: 0 and 10 are refused while 9.99 is taken. The deviation limit
    // below is a closed range from 1 to 7.
    for (double rms : {0.0, 10.0, -1.0, kNan, kInf})
        EXPECT_FALSE(p.SetRmsRoughness(rms)) << rms;
    EXPECT_EQ(p.GetRmsRoughness(), 0.008);
    EXPECT_TRUE(p.SetRmsRoughness(9.99));
    EXPECT_EQ(p.rmsRoughness, 9.99);
    for (int m : {0, 8, -3})
        EXPECT_FALSE(p.SetMaxDeviationToRms(m)) << m;
    EXPECT_TRUE(p.SetMaxDeviationToRms(1));
    EXPECT_TRUE(p.SetMaxDeviationToRms(7));
    EXPECT_EQ(p.maxDeviationToRms, 7);
    EXPECT_FALSE(p.SetPointsPerPeriod(2));
    EXPECT_TRUE(p.SetPointsPerPeriod(3));
    EXPECT_EQ(p.GetPointsPerPeriod(), 3);
    EXPECT_TRUE(p.SetCorrelationLength(-2.0));
    EXPECT_EQ(p.GetCorrelationLength(), -2.0);
}

} // namespace
