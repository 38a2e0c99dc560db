// The graph's state without its window: a new graph's switches and tool, the value axis's
// exponents, the spline through the table against its closed form, and the ranges that zooming
// out and "Normal size" give.
#include "indexelle/broken_line_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

TEST(BrokenLineGraph, ANewGraphHasItsDefaultsAndNoToolUntilCreated) {
    CBrokenLineGraph graph;
    EXPECT_EQ(graph.Switches(), (SBrokenLineSwitches{true, true, false, true, true}));
    EXPECT_FALSE(graph.IsCreated());
    EXPECT_EQ(graph.GetToolMode(), kBrokenLineNoTool);
    EXPECT_EQ(graph.GetLogMantissa(), 1.0);
    EXPECT_EQ(graph.GetLowerExponent(), 0);
    EXPECT_EQ(graph.GetPointCount(), 0);
    EXPECT_FALSE(graph.SetToolMode(kBrokenLineZoom)) << "no window, no tool";

    const double x[] = {100}, n[] = {1}, k[] = {0};
    graph.Create(1, x, n, k, SRIRange{100, 0, 100, 1});
    EXPECT_TRUE(graph.IsCreated());
    EXPECT_EQ(graph.GetToolMode(), kBrokenLineAim);
    EXPECT_TRUE(graph.SetToolMode(kBrokenLineCentre));
    EXPECT_FALSE(graph.SetToolMode(4));
    EXPECT_EQ(graph.GetToolMode(), kBrokenLineCentre);
}

TEST(BrokenLineGraph, CreateTakesTheExponentsOfTheValueBounds) {
    struct SCase {
        double y0, y1;
        int lower, upper;
        double mantissa; // of y0
    } cases[] = {
        {0.025, 350, -2, 2, 2.5},
        {1.5, 9.99, 0, 0, 1.5},
        // 0 has no decade: it counts as 1e-10, the bottom of the logarithmic axis.
        {0, 1, -10, 0, 1},
    };
    for (const SCase& c : cases) {
        CBrokenLineGraph graph;
        const double x[] = {400, 500}, n[] = {c.y0, c.y1}, k[] = {c.y0, c.y0};
        graph.Create(2, x, n, k, SRIRange{400, c.y0, 500, c.y1});
        EXPECT_EQ(graph.GetLowerExponent(), c.lower) << c.y0;
        EXPECT_EQ(graph.GetUpperExponent(), c.upper) << c.y1;
        EXPECT_NEAR(graph.GetLogMantissa(), std::log10(c.mantissa), 1e-12) << c.y0;
        EXPECT_EQ(graph.GetFullRange(), graph.GetCurrentRange());
    }
}

TEST(BrokenLineGraph, TheSplineIsTheNaturalCubicThroughTheRowsAndStraightBeyond) {
    // n over t = (x - 500) / 100 at t = 0, 1, 2 is 1, 2, 1: the natural cubic spline has the
    // second derivative M1 = -3 at t = 1 (from 4 M1 = 6 (s1 - s0) with slopes s0 = 1,
    // s1 = -1), so on [0, 1] n = 1 - t³/2 + 3t/2 and the end slopes are ±3/2. k lies on a
    // straight line, which a cubic spline gives back exactly, also beyond the ends.
    std::vector<double> x = {500, 600, 700}, n = {1, 2, 1}, k = {0.5, 0.75, 1.0};
    CBrokenLineGraph graph;
    graph.SetPoints(3, x.data(), n.data(), k.data());
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(graph.SplineValue(x[i]).re, n[i], 1e-12);
        EXPECT_NEAR(graph.SplineValue(x[i]).im, k[i], 1e-12);
    }
    struct SPoint {
        double x, n, k;
    } expected[] = {
        {550, 1.6875, 0.625}, {650, 1.6875, 0.875}, // inside, symmetric about 600
        {400, -0.5, 0.25},    {300, -2.0, 0.0},     // before the first row: slope 3/2 per 100
        {800, -0.5, 1.25},    {900, -2.0, 1.5},     // after the last: slope -3/2
    };
    for (const SPoint& p : expected) {
        EXPECT_NEAR(graph.SplineValue(p.x).re, p.n, 1e-12) << p.x;
        EXPECT_NEAR(graph.SplineValue(p.x).im, p.k, 1e-12) << p.x;
    }

    // Taking the points away empties the spline; a count below 1 is no spline at all.
    graph.SetPoints(0, nullptr, nullptr, nullptr);
    EXPECT_EQ(graph.GetPointCount(), 0);
    EXPECT_EQ(graph.SplineValue(550).re, 0.0);
    EXPECT_THROW(graph.SetSplineNodes(0, x.data(), n.data(), k.data()), std::invalid_argument);
}

TEST(BrokenLineGraph, ZoomOutNeverPassesTheFullRangeAndReturnsToIt) {
    const double x[] = {400, 700}, n[] = {0, 2}, k[] = {0, 0};
    CBrokenLineGraph graph;
    const SRIRange full{400, 0, 700, 2};
    graph.Create(2, x, n, k, full);
    graph.SetCurrentRange(SRIRange{500, 0.5, 550, 1});
    // Each step doubles a span about its middle while that stays strictly inside; an axis that
    // would reach a bound takes the full range's bounds.
    const SRIRange steps[] = {
        {475, 0.25, 575, 1.25},
        {425, 0, 625, 2},
        {400, 0, 700, 2},
        {400, 0, 700, 2},
    };
    for (const SRIRange& step : steps) {
        graph.ZoomOut();
        EXPECT_EQ(graph.GetCurrentRange(), step);
    }
    EXPECT_EQ(graph.GetFullRange(), full);

    // A range given upside down (a zoom rectangle dragged backwards) widens as its axis.
    graph.SetCurrentRange(SRIRange{550, 1, 500, 0.5});
    graph.ZoomOut();
    EXPECT_EQ(graph.GetCurrentRange(), (SRIRange{475, 0.25, 575, 1.25}));
    // A range shown beside the table (after a centring click) comes back at once.
    graph.SetCurrentRange(SRIRange{650, 1.5, 800, 3});
    graph.ZoomOut();
    EXPECT_EQ(graph.GetCurrentRange(), full);
}

TEST(BrokenLineGraph, NormalSizeRestoresExactlyTheFullRange) {
    const double x[] = {400, 700}, n[] = {1.5, 1.4}, k[] = {0, 0.01};
    CBrokenLineGraph graph;
    graph.Create(2, x, n, k, SRIRange{400, 0, 700, 1.5});
    const SRIRange refreshed{400.125, 0.001, 699.875, 1.4999999};
    graph.SetRange(refreshed);
    EXPECT_EQ(graph.GetCurrentRange(), refreshed);
    graph.SetCurrentRange(SRIRange{500, 0.1, 510, 0.2});
    graph.ZoomOut();
    graph.RestoreFullRange();
    EXPECT_EQ(graph.GetCurrentRange(), refreshed);
    EXPECT_EQ(graph.GetFullRange(), refreshed);

    // The exponents follow the shown range when the drawing asks for them.
    graph.SetCurrentRange(SRIRange{500, 0.05, 510, 20});
    graph.UpdateExponents();
    EXPECT_EQ(graph.GetLowerExponent(), -2);
    EXPECT_EQ(graph.GetUpperExponent(), 1);
    EXPECT_NEAR(graph.GetLogMantissa(), std::log10(5.0), 1e-12);
}

TEST(BrokenLineGraph, DestroyLeavesNoPointsNoSplineAndNoTool) {
    const double x[] = {400, 700}, n[] = {1.5, 1.4}, k[] = {0, 0.01};
    CBrokenLineGraph graph;
    graph.Create(2, x, n, k, SRIRange{400, 0, 700, 1.5});
    graph.Switches().nodes = true;
    graph.Destroy();
    EXPECT_FALSE(graph.IsCreated());
    EXPECT_EQ(graph.GetPointCount(), 0);
    EXPECT_EQ(graph.GetWavelengths(), nullptr);
    EXPECT_EQ(graph.SplineValue(500).re, 0.0);
    // The switches belong to the document's graph, not to its window.
    EXPECT_TRUE(graph.Switches().nodes);
}

} // namespace
