/*
 * Pure arithmetic and parent walks that turn a pointer position into a drag decision. The third of
 * the row chosen by DropPositionInItem feeds both GetDropDestination, which names the new parent
 * and place, and DropMarkBand, which shapes the mark. CanDropOnTarget vetoes targets through
 * IsInBranch, and GetAutoScroll works separately from the client size. No state is kept between
 * calls.
 */
#include "gui/shell/drag_tree_rules.h"

#include <algorithm>

int DropPositionInItem(int y, int top, int bottom) {
    if (bottom <= top)
        return kDropInto;
    // For a row from 100 to 120, y = 106 gives 18 / 20 = 0 (before) and y = 107 gives 21 / 20 = 1
    // (into). The clamp catches points outside the row, such as y = 120, which gives 3.
    const int position = (y - top) * 3 / (bottom - top);
    return std::clamp(position, static_cast<int>(kDropBefore), static_cast<int>(kDropAfter));
}

SDropDestination GetDropDestination(int position, TreeHandle target, TreeHandle targetParent,
                                    TreeHandle topLevel, TreeHandle previousSibling) {
    if (position == kDropInto)
        return {target, STreePlace::Last()};
    const TreeHandle parent = targetParent != kNoTreeItem ? targetParent : topLevel;
    if (position == kDropAfter)
        return {parent, STreePlace::After(target)};
    return {parent, previousSibling != kNoTreeItem ? STreePlace::After(previousSibling)
                                                   : STreePlace::First()};
}

bool IsInBranch(TreeHandle ancestor, TreeHandle item, const FTreeParent& parentOf) {
    for (TreeHandle walk = item; walk != kNoTreeItem; walk = parentOf(walk))
        if (walk == ancestor)
            return true;
    return false;
}

bool CanDropOnTarget(TreeHandle dragged, TreeHandle target, const FTreeParent& parentOf) {
    return target != kNoTreeItem && !IsInBranch(dragged, target, parentOf);
}

SPixelRect DropMarkBand(const SPixelRect& text, int position) {
    const int left = text.left + 1;
    const int width = text.width - 2;
    switch (position) {
    case kDropBefore:
        return {left, text.top + 1, width, 4};
    case kDropAfter:
        return {left, text.Bottom() - 5, width, 4};
    default:
        return {left, text.top + 1, width, text.height - 2};
    }
}

// With h = 300 and rows of 20 the band is min(75, 40) = 40, so y >= 260 scrolls down and y < 40
// scrolls up. The quarter limit keeps opposite bands from overlapping.
SAutoScroll GetAutoScroll(int x, int y, int w, int h, int rowHeight) {
    SAutoScroll scroll;
    if (rowHeight < h / 3) {
        const int band = std::min(h / 4, 2 * rowHeight);
        if (y >= h - band)
            scroll.vertical = 1;
        else if (y < band)
            scroll.vertical = 2;
    }
    if (rowHeight < w / 3) {
        const int band = std::min(w / 4, 2 * rowHeight);
        if (x >= w - band)
            scroll.horizontal = 3;
        else if (x < band)
            scroll.horizontal = 4;
    }
    return scroll;
}
