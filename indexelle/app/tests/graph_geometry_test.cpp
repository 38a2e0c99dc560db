// The graph window's arithmetic without a display: the transforms against their formulas in
// both views, the zoom and centre rules and the status text, and the value axis's ticks with
// this program's zero.
#include "common/ui/graph_axes.h"
#include "indexelle/app/broken_line_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectRange(const SRIRange& r, const SRIRange& expected) {
    EXPECT_NEAR(r.x0, expected.x0, 1e-9);
    EXPECT_NEAR(r.y0, expected.y0, 1e-12);
    EXPECT_NEAR(r.x1, expected.x1, 1e-9);
    EXPECT_NEAR(r.y1, expected.y1, 1e-12);
}

// Three rows from 400 to 900 nm with n from 1 to 2 and k from 0.01 to 0.5.
class GraphGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        m_graph.Create(3, m_x, m_n, m_k, SRIRange{400, 1, 900, 2});
        m_graph.Switches().logarithmic = false;
    }
    void Show(const SRIRange& r, bool logarithmic) {
        m_graph.SetCurrentRange(r);
        m_graph.Switches().logarithmic = logarithmic;
        m_graph.UpdateExponents();
    }

    const double m_x[3] = {400, 650, 900};
    const double m_n[3] = {1, 1.5, 2};
    const double m_k[3] = {0.01, 0.1, 0.5};
    CBrokenLineGraph m_graph;
    // 500 columns for 500 nm, 100 rows for the value span.
    const SPlotRect m_plot{100, 50, 600, 150};
};

TEST_F(GraphGeometry, LinearTransformsFollowTheirFormulasAndInvertWithinAPixel) {
    for (double x : {400.0, 437.3, 650.0, 899.9}) {
        const int px = BrokenLineWavelengthToPixel(m_graph, m_plot, x);
        EXPECT_EQ(px, static_cast<int>(std::trunc(100 + (x - 400) * (500.0 / 500.0)))) << x;
        EXPECT_NEAR(BrokenLinePixelToWavelength(m_graph, m_plot, px), x, 1.0) << x;
    }
    for (double y : {1.0, 1.237, 1.45, 2.0}) {
        const int py = BrokenLineValueToPixel(m_graph, m_plot, y);
        EXPECT_EQ(py, static_cast<int>(std::trunc(150 - 100.0 / 1.0 * (y - 1)))) << y;
        EXPECT_NEAR(BrokenLinePixelToValue(m_graph, m_plot, py), y, 1.0 / 100) << y;
    }
}

TEST_F(GraphGeometry, LogarithmicTransformsMapDecadesAndCountZeroAsTenToTheMinusTen) {
    Show({400, 0.01, 900, 10}, true); // three decades over 100 rows
    auto expected = [](double y) {
        const double l = y > 0 ? std::log10(y) : -10.0;
        return 150 - static_cast<int>(std::trunc((l - -2.0) * 100.0 / 3.0));
    };
    for (double y : {0.01, 0.05, 1.0, 3.0, 10.0, 0.0})
        EXPECT_EQ(BrokenLineValueToPixel(m_graph, m_plot, y), expected(y)) << y;
    for (int py : {150, 117, 84, 50})
        EXPECT_NEAR(BrokenLinePixelToValue(m_graph, m_plot, py),
                    std::pow(10.0, -2.0 + (150 - py) * 3.0 / 100.0), 1e-12 * std::pow(10, 2));

    // A lower bound of 0 puts the axis's bottom at 1e-10.
    Show({400, 0.0, 900, 10}, true);
    EXPECT_EQ(BrokenLineValueToPixel(m_graph, m_plot, 1e-10), 150);
    EXPECT_NEAR(BrokenLinePixelToValue(m_graph, m_plot, 150), 1e-10, 1e-22);
}

TEST_F(GraphGeometry, NegativeValuesLieOnThePlotsLowerEdgeInBothViews) {
    for (bool logarithmic : {false, true}) {
        Show({400, 0.01, 900, 2}, logarithmic);
        const wxPoint p = BrokenLineDataToPoint(m_graph, m_plot, 650, -0.3);
        EXPECT_EQ(p, wxPoint(350, 150)) << logarithmic;
        EXPECT_FALSE(BrokenLineInside(m_plot, p)) << "the bottom row lies outside";
    }
}

TEST_F(GraphGeometry, TheZoomRectangleGivesOneRangeWhicheverWayItIsDragged) {
    const wxPoint a(200, 60), b(300, 110);
    const auto forward = BrokenLineZoomRange(m_graph, m_plot, a, b);
    const auto backward = BrokenLineZoomRange(m_graph, m_plot, b, a);
    const auto across = BrokenLineZoomRange(m_graph, m_plot, {200, 110}, {300, 60});
    ASSERT_TRUE(forward.has_value());
    ExpectRange(*forward, {500, 1.4, 600, 1.9});
    ASSERT_TRUE(backward.has_value());
    EXPECT_EQ(*backward, *forward);
    ASSERT_TRUE(across.has_value());
    EXPECT_EQ(*across, *forward);
    EXPECT_FALSE(BrokenLineZoomRange(m_graph, m_plot, a, a).has_value()) << "a click";
    EXPECT_FALSE(BrokenLineZoomRange(m_graph, m_plot, a, {300, 60}).has_value()) << "flat";
}

TEST_F(GraphGeometry, ZoomAndCentreAreRefusedWhereTheLogarithmicLowerEdgeReaches1eMinus9) {
    Show({400, 0.0, 900, 10}, true); // the bottom edge is 1e-10
    // A rectangle down to the bottom edge, and one ending well above it.
    EXPECT_FALSE(BrokenLineZoomRange(m_graph, m_plot, {200, 60}, {300, 150}).has_value());
    const auto above = BrokenLineZoomRange(m_graph, m_plot, {200, 60}, {300, 100});
    ASSERT_TRUE(above.has_value());
    EXPECT_GT(above->y0, 1e-9);
    // A centre click whose lower half-window reaches the bottom, and one high enough.
    EXPECT_FALSE(BrokenLineCentreRange(m_graph, m_plot, {350, 110}).has_value());
    const auto high = BrokenLineCentreRange(m_graph, m_plot, {350, 60});
    ASSERT_TRUE(high.has_value());
    EXPECT_GT(high->y0, 1e-9);
}

TEST_F(GraphGeometry, CentringInLinearViewBelowZeroShowsZeroToTheCurrentUpperBound) {
    Show({400, 0.0, 900, 2}, false);
    const auto r = BrokenLineCentreRange(m_graph, m_plot, {250, 120});
    ASSERT_TRUE(r.has_value());
    ExpectRange(*r, {400 + 150 - 250, 0.0, 400 + 150 + 250, 2.0});
    // Above zero the click is the new centre on both axes.
    Show({400, 1, 900, 2}, false);
    const auto c = BrokenLineCentreRange(m_graph, m_plot, {350, 80});
    ASSERT_TRUE(c.has_value());
    ExpectRange(*c, {400, 1.2, 900, 2.2});
}

TEST_F(GraphGeometry, TheStatusTextShowsTheValuesOverThePlotAndNothingOverTheMargins) {
    EXPECT_EQ(BrokenLineStatusText(m_graph, m_plot, {200, 105}), "500.000000, 1.450000");
    EXPECT_EQ(BrokenLineStatusText(m_graph, m_plot, {600, 150}), "900.000000, 1.000000");
    for (wxPoint p : {wxPoint(99, 100), wxPoint(601, 100), wxPoint(300, 49), wxPoint(300, 151)})
        EXPECT_EQ(BrokenLineStatusText(m_graph, m_plot, p), "") << p.x << "," << p.y;
}

TEST(GraphGeometryLayout, ThePlotRectangleLiesInsideTheMarginsAtTheTargetsResolution) {
    const SPlotRect screen = BrokenLinePlotRect(wxRect(0, 0, 800, 600), wxSize(72, 72));
    EXPECT_EQ(screen.left, 45);
    EXPECT_EQ(screen.top, 10);
    EXPECT_EQ(screen.right, 780);
    EXPECT_EQ(screen.bottom, 570);
    const SPlotRect page = BrokenLinePlotRect(wxRect(100, 200, 4000, 3000), wxSize(600, 300));
    EXPECT_EQ(page.left, 100 + 375);
    EXPECT_EQ(page.top, 200 + 42); // MulDiv rounds
    EXPECT_EQ(page.right, 4100 - 167);
    EXPECT_EQ(page.bottom, 3200 - 125);
}

TEST(GraphGeometryTicks, ValueTicksWithin1eMinus7OfZeroReadZeroAndAdvanceByAtLeast1eMinus7) {
    // This program's value axis takes anything within 1e-7 of 0 for 0 and never steps by less;
    // the other graph windows use 1e-11 for both.
    const SPlotRect plot{40, 0, 400, 400};
    auto measure = [](const std::string& s) { return STextSize{6 * int(s.size()), 12}; };
    auto labels = [&](SAxisRange range, double zero) {
        std::vector<std::string> out;
        for (const SAxisTick& t : ComputeYAxisTicks(range, plot, measure, zero))
            out.push_back(t.label);
        return out;
    };
    EXPECT_EQ(labels({3e-8, 3.5e-8}, 1e-7), std::vector<std::string>{"0"});
    const std::vector<std::string> fine = labels({3e-8, 3.5e-8}, 1e-11);
    ASSERT_GT(fine.size(), 1u);
    EXPECT_EQ(fine.front(), "3e-08");
    // An ordinary axis is the same with either zero.
    EXPECT_EQ(labels({-0.3, 0.3}, 1e-7), labels({-0.3, 0.3}, 1e-11));
}

} // namespace
