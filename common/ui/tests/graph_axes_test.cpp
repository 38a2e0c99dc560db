// The axes of the graph windows without a display: where the ticks of an X, Y and logarithmic Y
// axis fall, what their labels read, the mappings between values and pixels, and that a tick
// loop ends over a range it cannot step through.
#include "common/ui/graph_axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const SPlotRect kPlot{60, 16, 560, 416}; // 500 by 400 pixels

// Every text `width` pixels wide and 10 high.
FTextMeasure FixedWidth(int width) {
    return [width](const std::string&) { return STextSize{width, 10}; };
}

std::vector<std::string> Labels(const std::vector<SAxisTick>& ticks) {
    std::vector<std::string> labels;
    for (const SAxisTick& t : ticks)
        labels.push_back(t.label);
    return labels;
}

int SignificantDigits(const std::string& label) {
    int digits = 0;
    bool leading = true;
    for (char c : label) {
        if (c == 'e')
            break;
        if (c < '0' || c > '9')
            continue;
        if (c == '0' && leading)
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

TEST(GraphAxes, XTickStepFollowsHowManyLabelsFit) {
    // "MMMMMMM" of width w: ten of them fit 500 pixels for w = 40 but a hundred do not; for
    // w = 60 not even ten fit; for w = 600 not even one.
    struct Case {
        int width;
        double step;
        size_t ticks;
    } cases[] = {{40, 100.0, 11}, {60, 1000.0, 2}, {600, 10000.0, 1}};
    for (const Case& c : cases) {
        SAxisRange range{0.0, 1000.0};
        const auto ticks = ComputeXAxisTicks(range, kPlot, false, false, FixedWidth(c.width));
        EXPECT_DOUBLE_EQ(XAxisTickStep(range, kPlot.Width(), c.width, false), c.step) << c.width;
        ASSERT_EQ(ticks.size(), c.ticks) << c.width;
        EXPECT_EQ(ticks.front().label, "0");
        EXPECT_EQ(ticks.front().pixel, kPlot.left);
        EXPECT_EQ(ticks.back().value, (c.ticks - 1) * c.step);
    }
    SAxisRange range{0.0, 1000.0};
    const auto ticks = ComputeXAxisTicks(range, kPlot, false, false, FixedWidth(40));
    EXPECT_EQ(Labels(ticks), (std::vector<std::string>{"0", "100", "200", "300", "400", "500",
                                                       "600", "700", "800", "900", "1000"}));
    EXPECT_EQ(ticks[5].pixel, 310);
}

TEST(GraphAxes, LabelsKeepTwelveDigitsAndZeroIsZero) {
    // Steps of 0.1 added up drift (0.30000000000000004, -5.55e-17 near 0): the labels do not.
    // The search of the first tick adds 0.1 to -0.4 and lands just below -0.3, so the first
    // tick is the next one.
    SAxisRange range{-0.3, 0.3};
    const auto ticks = ComputeXAxisTicks(range, kPlot, false, false, FixedWidth(40));
    EXPECT_EQ(Labels(ticks), (std::vector<std::string>{"-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}));
    for (const SAxisTick& t : ticks)
        EXPECT_LE(SignificantDigits(t.label), 12) << t.label;
    // A value of -1e-13 is a 0 on either axis.
    EXPECT_EQ(AxisTickValues({-1e-13, 1e-13}, 1e-13, 1e-13, 1e-12).front(), 0.0);
    SAxisRange y{-0.3, 0.3};
    const auto yTicks = ComputeYAxisTicks(y, kPlot, FixedWidth(10));
    bool zero = false;
    for (const SAxisTick& t : yTicks) {
        EXPECT_EQ(t.label.find('e'), std::string::npos) << t.label;
        zero = zero || t.label == "0";
    }
    EXPECT_TRUE(zero);
}

TEST(GraphAxes, DiscreteAxisTicksOnWholeNumbers) {
    SAxisRange range{0.0, 3.0};
    const auto limited = ComputeXAxisTicks(range, kPlot, false, true, FixedWidth(10));
    EXPECT_EQ(Labels(limited), (std::vector<std::string>{"0", "1", "2", "3"}));
    // The same range on a continuous axis is divided further.
    const auto free = ComputeXAxisTicks(range, kPlot, false, false, FixedWidth(10));
    EXPECT_GT(free.size(), limited.size());
}

TEST(GraphAxes, YTicksStopWhereLabelsFillTheHeight) {
    // 400 pixels, labels 10 high: 40 labels fit, 400 do not.
    SAxisRange range{0.0, 1000.0};
    EXPECT_DOUBLE_EQ(YAxisTickStep(range, kPlot.Height(), 10), 100.0);
    EXPECT_DOUBLE_EQ(YAxisTickStep(range, kPlot.Height(), 45), 1000.0);
    const auto ticks = ComputeYAxisTicks(range, kPlot, FixedWidth(10));
    ASSERT_EQ(ticks.size(), 11u);
    EXPECT_EQ(ticks.front().pixel, kPlot.bottom);
    EXPECT_EQ(ticks.back().pixel, kPlot.top);
    // A reversed range is swapped for the caller.
    SAxisRange reversed{1000.0, 0.0};
    ComputeYAxisTicks(reversed, kPlot, FixedWidth(10));
    EXPECT_EQ(reversed.v0, 0.0);
    EXPECT_EQ(reversed.v1, 1000.0);
}

TEST(GraphAxes, LogTicksOverTheDataDecades) {
    const SAxisRange data{0.02, 300.0};
    const SLogScale scale{2, -2, std::log10(2.0)};
    const auto ticks = ComputeLogYAxisTicks(data, kPlot, scale);
    std::vector<double> minor, major;
    std::vector<int> exponents;
    for (const SLogAxisTick& t : ticks) {
        if (t.major) {
            major.push_back(t.value);
            exponents.push_back(t.exponent);
        } else {
            minor.push_back(t.value);
        }
        EXPECT_GT(t.pixel, kPlot.top);
        EXPECT_LT(t.pixel, kPlot.bottom);
    }
    const std::vector<double> expectedMinor = {0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.1, 0.2,
                                               0.3,  0.4,  0.5,  0.6,  0.7,  0.8,  0.9,  1,   2,
                                               3,    4,    5,    6,    7,    8,    9,    10,  20,
                                               30,   40,   50,   60,   70,   80,   90,   100, 200};
    ASSERT_EQ(minor.size(), expectedMinor.size());
    for (size_t i = 0; i < minor.size(); ++i)
        EXPECT_NEAR(minor[i], expectedMinor[i], expectedMinor[i] * 1e-9) << i;
    ASSERT_EQ(major.size(), 4u);
    EXPECT_EQ(exponents, (std::vector<int>{-1, 0, 1, 2}));
    for (size_t i = 0; i < major.size(); ++i)
        EXPECT_NEAR(major[i], std::pow(10.0, exponents[i]), 1e-9 * major[i]);
    // The data's ends lie on the plot's edges.
    auto row = [&](double v) {
        return ValueToPixelY(v, kPlot, data, true, 2, -2, std::log10(2.0));
    };
    EXPECT_EQ(row(0.02), kPlot.bottom);
    EXPECT_EQ(row(300.0), kPlot.top);
    // Each decade takes the same height.
    EXPECT_NEAR(row(0.1) - row(1.0), row(1.0) - row(10.0), 1);
}

TEST(GraphAxes, MappingsAndTheirInverses) {
    const SAxisRange x{0.0, 10.0};
    EXPECT_EQ(ValueToPixelX(0.0, kPlot, x, false), kPlot.left);
    EXPECT_EQ(ValueToPixelX(10.0, kPlot, x, false), kPlot.right);
    EXPECT_EQ(ValueToPixelX(0.0, kPlot, x, true), kPlot.right);
    EXPECT_EQ(ValueToPixelX(2.5, kPlot, x, true), kPlot.right - 125);
    EXPECT_DOUBLE_EQ(PixelToValueX(310, kPlot, x), 5.0);
    const SAxisRange y{1.0, 21.0};
    EXPECT_EQ(ValueToPixelY(1.0, kPlot, y, false, 0, 0, 0), kPlot.bottom);
    EXPECT_EQ(ValueToPixelY(11.0, kPlot, y, false, 0, 0, 0), 216);
    EXPECT_DOUBLE_EQ(PixelToValueY(216, kPlot, y, false, 0, 0, 0), 11.0);
    // Logarithmic: the row of a value and back.
    const SAxisRange data{0.02, 300.0};
    const double l = std::log10(2.0);
    for (double v : {0.05, 1.0, 42.0}) {
        const int row = ValueToPixelY(v, kPlot, data, true, 2, -2, l);
        EXPECT_NEAR(PixelToValueY(row, kPlot, data, true, 2, -2, l), v, v * 0.03) << v;
    }
    // Values far outside the view stay drawable pixels.
    EXPECT_EQ(ValueToPixelX(1e300, kPlot, x, false), 1 << 30);
}

TEST(GraphAxes, TickLoopsEndWhereTheyCannotAdvance) {
    // Views a few 1e-11 wide around 1e6, where the doubles lie 1.16e-10 apart: a step below
    // the values' resolution does not move them.
    for (double span : {1e-11, 2e-11, 2.3e-10}) {
        for (int width : {0, 1, 40}) {
            SAxisRange x{1e6, 1e6 + span};
            const auto ticks = ComputeXAxisTicks(x, kPlot, false, false, FixedWidth(width));
            EXPECT_LT(ticks.size(), 100u) << span << " " << width;
            SAxisRange y{1e6, 1e6 + span};
            EXPECT_LT(ComputeYAxisTicks(y, kPlot, FixedWidth(width)).size(), 100u) << span;
        }
    }
    // Ranges that are not finite get no ticks.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (SAxisRange r :
         {SAxisRange{0.0, inf}, SAxisRange{-inf, inf}, SAxisRange{nan, 1.0},
          SAxisRange{-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()}}) {
        SAxisRange copy = r;
        EXPECT_TRUE(ComputeXAxisTicks(copy, kPlot, false, false, FixedWidth(40)).size() < 1000u);
        copy = r;
        EXPECT_TRUE(ComputeYAxisTicks(copy, kPlot, FixedWidth(10)).size() < 1000u);
        EXPECT_TRUE(ComputeLogYAxisTicks(r, kPlot, {2, -2, 0.0}).size() < 1000u);
    }
}

} // namespace
