// The folder view's "Check for" and "Remove" without a display: the first layer whose borders
// meet, the outer media never counted, the layers Remove has nothing to do for, and a shift
// after Remove that really separates the borders, no more than a small margin above the sampled
// separating shift.
#include "gui/editor/folder_intersections.h"

#include "gui/editor/border_intersection.h"
#include "gui/editor/tests/layer_stack_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using namespace lvxtest;

// The largest margin Remove may add, in periods.
const double kLargestMargin = kSeparationMargin * std::ldexp(1.0, kSeparationDoublings);

// Four media; inner layers 1 and 2, each one period thick over flat borders, the last medium
// 3. Layer 2's lower border (the border of layer 3) is a ridge a quarter period high whose tip
// lies between two of the 500 sampling columns, so that sampling misses it by a little.
class FolderIntersectionTest : public testing::Test {
protected:
    void SetUp() override {
        NewStack(in, 4);
        for (int k = 1; k <= 4; ++k)
            SetFlat(in, k);
        SetPolygon(in, 3, {{0.0, 0.0}, {0.5011, 0.25}, {1.0, 0.0}});
    }
    CLvxInParams in;
};

TEST_F(FolderIntersectionTest, TheFirstLayerWhoseBordersMeetIsFoundInOrder) {
    EXPECT_EQ(FindIntersectingLayer(in, 0, 3), -1) << "one period apart, nothing meets";
    SetShift(in, 2, 0.1); // the ridge reaches 0.15 periods above layer 2's upper border
    EXPECT_EQ(FindIntersectingLayer(in, 0, 3), 2);
    EXPECT_EQ(FindIntersectingLayer(in, 1, 1), -1) << "a folder of layer 1 alone";
    // Layer 1 now meets a bump 0.3 periods high below it, 0.2 periods down.
    SetBump(in, 2, 0.3);
    SetShift(in, 1, 0.2);
    EXPECT_EQ(FindIntersectingLayer(in, 0, 3), 1) << "the first in order";
    EXPECT_EQ(FindIntersectingLayer(in, -1, -1), -1) << "no folder selected";
}

TEST_F(FolderIntersectionTest, TheOuterMediaAreNeverTested) {
    // The last medium's shift and the border of the node below it would cross if the last
    // medium had a pair of borders.
    SetBump(in, 4, 0.25);
    SetShift(in, 3, 0.000001);
    ASSERT_EQ(MeasureBorderGap(in, Layer(in, 3).GetBorderIndex(), Layer(in, 4).GetBorderIndex(),
                               0.0, 0.0, 0.000001),
              1)
        << "the pair a careless check would take";
    EXPECT_EQ(FindIntersectingLayer(in, 0, 3), -1);
    EXPECT_TRUE(RemoveFolderIntersections(in, 0, 3).empty());
    EXPECT_NEAR(Layer(in, 3).Shift().GetValueIn(LENGTH_UNIT_NM), 0.001, 1e-9) << "kept";
}

TEST_F(FolderIntersectionTest, RemoveSeparatesTheBordersWithinItsMarginOfTheSeparatingShift) {
    SetShift(in, 2, 0.1);
    in.Period().SetUnit(LENGTH_UNIT_MKM);
    const double separating = GetLayerSeparatingShift(in, 2);
    // The ridge rises to 0.25 periods at x = 0.5011; the columns at 250 and 251 see less.
    EXPECT_LT(separating, 0.25);
    EXPECT_NEAR(separating, 0.25, 1e-3);
    // With the separating shift itself the tip still pokes through: Remove tests again.
    SetShift(in, 2, separating);
    ASSERT_EQ(TestLayerBorderIntersection(in, 2), 1);
    SetShift(in, 2, 0.1);

    const std::vector<int> changed = RemoveFolderIntersections(in, 0, 3);
    EXPECT_EQ(changed, std::vector<int>{2});
    EXPECT_EQ(FindIntersectingLayer(in, 0, 3), -1);
    CRealParam& shift = Layer(in, 2).Shift();
    EXPECT_EQ(shift.GetUnit(), LENGTH_UNIT_MKM) << "shown in the period's unit";
    const double period = in.Period().GetValueIn(LENGTH_UNIT_MKM);
    EXPECT_GT(shift.GetValue(), separating * period);
    EXPECT_LE(shift.GetValue(), (separating + kLargestMargin) * period + 1e-9);
    // The tip lies 0.25 periods up: a shift just past it is enough, no more than a few of the
    // margins past it.
    EXPECT_LT(shift.GetValue(), 0.25 * period + 0.002 * period);
    // Layers whose borders do not meet keep their shifts.
    EXPECT_NEAR(Layer(in, 1).Shift().GetValueIn(LENGTH_UNIT_NM), kStackPeriodNm, 1e-9);
    EXPECT_EQ(Layer(in, 1).Shift().GetUnit(), LENGTH_UNIT_NM);
}

TEST_F(FolderIntersectionTest, RemoveHasNothingToDoForTheMediaAlone) {
    const struct {
        int first, last;
        bool layers;
    } cases[] = {{0, 0, false}, {0, 1, false}, {0, 2, true},  {3, 3, false},
                 {1, 1, true},  {2, 3, true},  {-1, -1, true}};
    for (const auto& c : cases)
        EXPECT_EQ(HasLayersToSeparate(in, c.first, c.last), c.layers) << c.first << " " << c.last;
    // A folder of layer 1 alone: layer 2 meets its ridge and stays so.
    SetShift(in, 2, 0.1);
    EXPECT_TRUE(RemoveFolderIntersections(in, 1, 1).empty());
    EXPECT_EQ(TestLayerBorderIntersection(in, 2), 1);
    EXPECT_TRUE(RemoveFolderIntersections(in, -1, -1).empty()) << "no folder selected";
}

} // namespace
