// Where a drop lands and what the tree does while the pointer moves, as plain rules: rows split
// in thirds, the destination for each position, the branch of the dragged item refused, the
// band the drop mark shows and the bands near the edges that scroll.
#include "gui/shell/drag_tree_rules.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(DragTreeRules, ARowSplitsInThirdsBeforeIntoAfter) {
    // A row 18 pixels high from y = 20: (y - 20) * 3 / 18 in integers.
    const struct {
        int y;
        int position;
    } cases[] = {{20, kDropBefore}, {25, kDropBefore}, {26, kDropInto},
                 {31, kDropInto},   {32, kDropAfter},  {37, kDropAfter}};
    for (const auto& c : cases)
        EXPECT_EQ(DropPositionInItem(c.y, 20, 38), c.position) << c.y;
    // A row of 2 pixels: the upper pixel before, the lower (y - top = 1: 3 / 2) into.
    EXPECT_EQ(DropPositionInItem(10, 10, 12), kDropBefore);
    EXPECT_EQ(DropPositionInItem(11, 10, 12), kDropInto);
    // No height (no row): into.
    EXPECT_EQ(DropPositionInItem(5, 5, 5), kDropInto);
}

TEST(DragTreeRules, TheDestinationOfEachPositionWithAndWithoutAPreviousSibling) {
    const TreeHandle target = 7, parent = 3, top = 1, previous = 6;
    const struct {
        int position;
        TreeHandle parent;
        TreeHandle previous;
        SDropDestination to;
    } cases[] = {
        {kDropInto, parent, previous, {target, STreePlace::Last()}},
        {kDropInto, kNoTreeItem, kNoTreeItem, {target, STreePlace::Last()}},
        {kDropAfter, parent, previous, {parent, STreePlace::After(target)}},
        {kDropAfter, parent, kNoTreeItem, {parent, STreePlace::After(target)}},
        {kDropBefore, parent, previous, {parent, STreePlace::After(previous)}},
        {kDropBefore, parent, kNoTreeItem, {parent, STreePlace::First()}},
        // A top-level target: beside it at the top level.
        {kDropBefore, kNoTreeItem, kNoTreeItem, {top, STreePlace::First()}},
        {kDropAfter, kNoTreeItem, previous, {top, STreePlace::After(target)}},
    };
    for (const auto& c : cases) {
        const SDropDestination to =
            GetDropDestination(c.position, target, c.parent, top, c.previous);
        EXPECT_EQ(to, c.to) << "position " << c.position << " parent " << c.parent << " previous "
                            << c.previous;
    }
}

TEST(DragTreeRules, TheDraggedBranchIsNeverATarget) {
    // 1 holds 2 and 4; 2 holds 3; 5 lies at the top level.
    const std::map<TreeHandle, TreeHandle> parents = {{1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 0}};
    const FTreeParent parentOf = [&](TreeHandle h) { return parents.at(h); };
    const TreeHandle dragged = 2;
    EXPECT_FALSE(CanDropOnTarget(dragged, kNoTreeItem, parentOf)) << "no target";
    EXPECT_FALSE(CanDropOnTarget(dragged, 2, parentOf)) << "itself";
    EXPECT_FALSE(CanDropOnTarget(dragged, 3, parentOf)) << "its child";
    EXPECT_TRUE(CanDropOnTarget(dragged, 1, parentOf)) << "its parent";
    EXPECT_TRUE(CanDropOnTarget(dragged, 4, parentOf)) << "its sibling";
    EXPECT_TRUE(CanDropOnTarget(dragged, 5, parentOf)) << "another top-level item";
    EXPECT_FALSE(CanDropOnTarget(1, 3, parentOf)) << "a grandchild";
}

TEST(DragTreeRules, TheMarkBandLiesAtTheTopInsideOrAtTheBottomOfTheText) {
    const SPixelRect text{10, 20, 50, 18}; // rows 20 to 37
    EXPECT_EQ(DropMarkBand(text, kDropBefore), (SPixelRect{11, 21, 48, 4}));
    EXPECT_EQ(DropMarkBand(text, kDropInto), (SPixelRect{11, 21, 48, 16}));
    EXPECT_EQ(DropMarkBand(text, kDropAfter), (SPixelRect{11, 33, 48, 4}));
    // The bands before and after lie 1 pixel inside the text rectangle's top and bottom.
    EXPECT_EQ(DropMarkBand(text, kDropAfter).Bottom(), text.Bottom() - 1);
}

TEST(DragTreeRules, ThePointerNearAnEdgeScrollsUnlessRowsAreTooLarge) {
    // 300 x 200 client, rows of 18: bands of min(200 / 4, 36) = 36 and min(300 / 4, 36) = 36.
    const struct {
        int x, y, w, h, row;
        SAutoScroll scroll;
    } cases[] = {
        {150, 100, 300, 200, 18, {0, 0}},
        {150, 164, 300, 200, 18, {1, 0}},
        {150, 163, 300, 200, 18, {0, 0}},
        {150, 35, 300, 200, 18, {2, 0}},
        {150, 36, 300, 200, 18, {0, 0}},
        {264, 100, 300, 200, 18, {0, 3}},
        {35, 100, 300, 200, 18, {0, 4}},
        {290, 190, 300, 200, 18, {1, 3}},
        // Rows of 70 or more are a third of 200: no vertical scrolling; the band across is
        // then min(75, 140) = 75.
        {150, 190, 300, 200, 70, {0, 0}},
        {226, 100, 300, 200, 70, {0, 3}},
        // A small tree (h / 4 below two rows): the band is a quarter of the height.
        {50, 95, 300, 100, 20, {1, 0}},
        {50, 74, 300, 100, 20, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetAutoScroll(c.x, c.y, c.w, c.h, c.row), c.scroll)
            << c.x << "," << c.y << " in " << c.w << "x" << c.h << " rows " << c.row;
}

} // namespace
