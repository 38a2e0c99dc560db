// Whether the two borders of a layer touch, how close they come and how far apart they lie, on
// stacks whose borders are flat or a smooth bump of known height: the distances follow from the
// geometry of the two curves.
#include "gui/editor/border_intersection.h"

#include "gui/editor/tests/layer_stack_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace lvxtest;

// Layers 0 … 3: layer 1 lies between the borders of layers 1 and 2, layer 2 between those of
// layers 2 and 3; layer 3 is the substrate.
class BorderIntersectionTest : public testing::Test {
protected:
    void SetUp() override {
        NewStack(in, 4);
        for (int k = 1; k <= 3; ++k)
            SetFlat(in, k);
    }
    int Slot(int k) { return Layer(in, k).GetBorderIndex(); }

    CLvxInParams in;
};

// The kernel keeps the distance in single precision.
constexpr double kSingle = 1e-6;
// The sampling's columns are 1/500 of a period apart; on the bump y = d/2 (1 − cos 2πx) the
// height changes by at most π·d/500 from one column to the next.
double ColumnResolution(double d) {
    return std::numbers::pi * d / 500.0;
}

TEST_F(BorderIntersectionTest, FlatBordersTouchWithoutShiftAndLieTheShiftApartWithOne) {
    double distance = -1.0;
    EXPECT_EQ(MeasureBorderGap(in, Slot(1), Slot(2), 0.0, 0.0, 0.0, &distance), 1);
    EXPECT_EQ(distance, 0.0);
    for (double s : {0.05, 0.3, 2.0}) {
        SCOPED_TRACE(s);
        SetShift(in, 1, s);
        EXPECT_EQ(TestLayerBorderIntersection(in, 1, &distance), 0);
        // Two parallel lines s apart.
        EXPECT_NEAR(distance, s, s * kSingle);
        EXPECT_NEAR(GetLayerMinThickness(in, 1), s, s * kSingle);
        EXPECT_NEAR(GetLayerMaxVerticalDistance(in, 1), s, 1e-9);
        // Parallel lines need no shift to lie apart.
        EXPECT_NEAR(GetLayerSeparatingShift(in, 1), 0.0, 1e-12);
    }
}

TEST_F(BorderIntersectionTest, AFlatBorderOverABumpMeetsItBelowTheBumpsHeight) {
    const double d = 0.2;
    SetBump(in, 2, d);
    const struct {
        double shift;
        int intersect;
        double thickness; // the bump's crest lies straight below: its curvature radius,
                          // 1/(2π²d) ≈ 0.25, exceeds the gap
    } cases[] = {{0.05, 1, 0.0},  {0.15, 1, 0.0},  {0.199, 1, 0.0},
                 {0.21, 0, 0.01}, {0.25, 0, 0.05}, {0.35, 0, 0.15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        SetShift(in, 1, c.shift);
        EXPECT_EQ(TestLayerBorderIntersection(in, 1), c.intersect);
        EXPECT_NEAR(GetLayerMinThickness(in, 1), c.thickness, 1e-5);
        // The separating shift does not depend on the layer's own shift: the bump's height.
        EXPECT_NEAR(GetLayerSeparatingShift(in, 1), d, ColumnResolution(d));
    }
    // At its own shift the largest gap is over the bump's foot, the whole shift.
    SetShift(in, 1, 0.35);
    EXPECT_NEAR(GetLayerMaxVerticalDistance(in, 1), 0.35, ColumnResolution(d));
    // Given that shift the two borders lie apart.
    SetShift(in, 1, GetLayerSeparatingShift(in, 1) + 0.001);
    EXPECT_EQ(TestLayerBorderIntersection(in, 1), 0);
}

TEST_F(BorderIntersectionTest, EqualProfilesWithEqualOffsetsNeverMeetAtAPositiveShift) {
    const struct {
        const char* name;
        void (*set)(CLvxInParams&, int);
    } profiles[] = {
        {"bump", [](CLvxInParams& p, int k) { SetBump(p, k, 0.3); }},
        {"trapezoid", [](CLvxInParams& p, int k) { SetCommonTrapezoid(p, k); }},
        {"sinusoid", [](CLvxInParams& p, int k) { SetSinusoid(p, k); }},
        {"sawtooth polygon",
         [](CLvxInParams& p, int k) {
             SetPolygon(p, k, {{0, 0}, {0.7, 0.35}, {1, 0}});
         }},
    };
    for (const auto& p : profiles) {
        for (double offset : {0.0, 0.3, -0.45}) {
            SCOPED_TRACE(testing::Message() << p.name << " offset " << offset);
            p.set(in, 1);
            p.set(in, 2);
            SetOffset(in, 1, offset);
            SetOffset(in, 2, offset);
            SetShift(in, 1, 0.01);
            EXPECT_EQ(TestLayerBorderIntersection(in, 1), 0);
            // One curve is the other moved 0.01 up: no point of it is farther from the other.
            const double t = GetLayerMinThickness(in, 1);
            EXPECT_GT(t, 0.0);
            EXPECT_LE(t, 0.01 * (1 + kSingle));
            EXPECT_NEAR(GetLayerMaxVerticalDistance(in, 1), 0.01, 1e-9);
        }
    }
}

TEST_F(BorderIntersectionTest, AnOffsetOfMinusAQuarterIsThreeQuartersOfAPeriod) {
    // An asymmetric groove under a flat border, so that the offset matters.
    SetPolygon(in, 1, {{0, 0}, {0.2, 0.1}, {1, 0}});
    SetPolygon(in, 2, {{0, 0}, {0.7, 0.35}, {1, 0}});
    SetShift(in, 1, 0.3);
    SetOffset(in, 2, 0.75);
    const double thickness = GetLayerMinThickness(in, 1);
    const double largest = GetLayerMaxVerticalDistance(in, 1);
    const double separating = GetLayerSeparatingShift(in, 1);
    SetOffset(in, 2, -0.25);
    EXPECT_NEAR(GetLayerMinThickness(in, 1), thickness, 1e-6);
    EXPECT_NEAR(GetLayerMaxVerticalDistance(in, 1), largest, 1e-9);
    EXPECT_NEAR(GetLayerSeparatingShift(in, 1), separating, 1e-9);
    // And the offset does change them: at no offset the two apexes come closer together.
    SetOffset(in, 2, 0.0);
    EXPECT_GT(std::fabs(GetLayerSeparatingShift(in, 1) - separating), 0.01);
}

TEST_F(BorderIntersectionTest, TheOuterMediaHaveNoPairOfBorders) {
    SetBump(in, 2, 0.2); // layers 1 and 2 intersect at a shift of a tenth of a nanometre
    SetShift(in, 1, 1e-4);
    SetShift(in, 2, 1e-4);
    ASSERT_EQ(TestLayerBorderIntersection(in, 1), 1);
    for (int layer : {0, 3, 4, -1}) {
        SCOPED_TRACE(layer);
        double distance = -7.0;
        EXPECT_EQ(TestLayerBorderIntersection(in, layer, &distance), 0);
        EXPECT_EQ(distance, -7.0) << "nothing written";
        EXPECT_EQ(GetLayerMinThickness(in, layer), 0.0);
        EXPECT_EQ(GetLayerMaxVerticalDistance(in, layer), 0.0);
        EXPECT_EQ(GetLayerSeparatingShift(in, layer), 0.0);
    }
}

TEST_F(BorderIntersectionTest, TheResultIsWrittenWhereAsked) {
    SetBump(in, 2, 0.2);
    double result = -1.0;
    const double gap = ComputeVerticalDistances(in, Slot(1), Slot(2), 0.0, 0.0, &result, 0.5);
    EXPECT_EQ(result, gap);
    EXPECT_NEAR(gap, 0.5, ColumnResolution(0.2));
}

// ---- the columns

TEST(BorderColumns, ASegmentSamplesTheColumnsStrictlyInsideItsSpan) {
    const struct {
        double x0, y0, x1, y1;
        std::vector<int> columns; // in the order they are filled
        std::vector<double> heights;
    } cases[] = {
        // 500·x from 150.5 to 153.5: columns 151, 152, 153 on the line y = (g − 150.5)/3.
        {0.301, 0.0, 0.307, 1.0, {151, 152, 153}, {0.5 / 3, 1.5 / 3, 2.5 / 3}},
        // Ending on a column: 150 … 152 holds 151 only.
        {0.300, 0.0, 0.304, 2.0, {151}, {1.0}},
        // Backwards (an overhang): from the a end.
        {0.307, 1.0, 0.301, 0.0, {153, 152, 151}, {2.5 / 3, 1.5 / 3, 0.5 / 3}},
        // Across the period's seam: 499.5 … 501.5 gives 0 and 1.
        {0.999, 0.0, 1.003, 2.0, {0, 1}, {0.5, 1.5}},
        // A vertical wall adds nothing, nor does a point.
        {0.3, 0.0, 0.3, 1.0, {}, {}},
        {0.3, 0.5, 0.3, 0.5, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << " → " << c.x1);
        CBorderColumns columns;
        columns.AddSegment(c.x0, c.y0, c.x1, c.y1, CBorderColumns::kLowerTag);
        EXPECT_EQ(columns.CountSamples(), static_cast<int>(c.columns.size()));
        for (size_t i = 0; i < c.columns.size(); ++i) {
            const auto& samples = columns.Column(c.columns[i]);
            ASSERT_EQ(samples.size(), 1u) << c.columns[i];
            EXPECT_NEAR(samples[0].height, c.heights[i], 1e-9) << c.columns[i];
        }
    }
}

TEST(BorderColumns, TheGapIsTakenBetweenNeighboursOfDifferentBorders) {
    CBorderColumns columns;
    // Column 101: lower samples at 0 and 0.5, an upper one at 0.7, another lower one at 2.
    for (double y : {0.0, 0.5, 2.0})
        columns.AddSegment(0.201, y, 0.203, y, CBorderColumns::kLowerTag);
    columns.AddSegment(0.201, 0.7, 0.203, 0.7, CBorderColumns::kUpperTag);
    // 0.5 → 0.7 and 0.7 → 2; the 1.5 between the lower samples 0.5 and 2 is no gap.
    EXPECT_NEAR(columns.LargestTaggedGap(), 1.3, 1e-12);
    // A column of one border only gives nothing.
    CBorderColumns single;
    single.AddSegment(0.201, 0.0, 0.203, 5.0, CBorderColumns::kUpperTag);
    EXPECT_EQ(single.LargestTaggedGap(), 0.0);
}

} // namespace
