// The rules of dragging an item in a tree control (CDragTreeCtrl), as plain code over item
// handles and rectangles: where in the item under the pointer a drop lands, where the item then
// goes, which items a drop may never land on, the drop mark's band, and when the pointer near
// an edge scrolls the tree.
//
// Items are opaque handles (TreeHandle, 0 for none); what a tree knows of them comes in as
// arguments or as the parent function.
//
//   const int position = DropPositionInItem(point.y, row.top, row.bottom);   // 0, 1 or 2
//   const SDropDestination to = GetDropDestination(position, target, parentOf(target),
//                                                  topLevel, previousSibling(target));
#pragma once

#include <cstdint>
#include <functional>

using TreeHandle = std::uintptr_t;
inline constexpr TreeHandle kNoTreeItem = 0;

// Where a drop lands relative to the item under the pointer.
enum EDropPosition : int {
    kDropBefore = 0, // among the target's siblings, just before it
    kDropInto = 1,   // the target's last child
    kDropAfter = 2,  // among the target's siblings, just after it
};

// The position of a point at height y in an item's full-width row [top, bottom): the upper
// third is before, the middle third into and the lower third after the item, in integer
// arithmetic: (y − top) · 3 / (bottom − top). A row without height counts as into.
int DropPositionInItem(int y, int top, int bottom);

// Where an item goes among its new parent's children.
struct STreePlace {
    enum EKind { kFirst, kLast, kAfter };
    EKind kind = kLast;
    TreeHandle after = kNoTreeItem; // the child it follows, for kAfter
    static STreePlace First() { return {kFirst, kNoTreeItem}; }
    static STreePlace Last() { return {kLast, kNoTreeItem}; }
    static STreePlace After(TreeHandle item) { return {kAfter, item}; }
    bool operator==(const STreePlace&) const = default;
};

struct SDropDestination {
    TreeHandle parent = kNoTreeItem;
    STreePlace place;
    bool operator==(const SDropDestination&) const = default;
};

// Where a drop at `position` on `target` puts the dragged item: into, the target's last child;
// otherwise among the target's siblings under its parent (`topLevel` when it has none): after
// the target, or before it, that is after its previous sibling or first when it has none.
SDropDestination GetDropDestination(int position, TreeHandle target, TreeHandle targetParent,
                                    TreeHandle topLevel, TreeHandle previousSibling);

// The parent of an item, kNoTreeItem for a top-level item.
using FTreeParent = std::function<TreeHandle(TreeHandle)>;

// True when walking from `item` up through its parents meets `ancestor` (the item itself
// included).
bool IsInBranch(TreeHandle ancestor, TreeHandle item, const FTreeParent& parentOf);

// The rule every tree keeps: a drop needs a target, and never lands on the dragged item or
// anywhere inside its branch (an item cannot become its own descendant).
bool CanDropOnTarget(TreeHandle dragged, TreeHandle target, const FTreeParent& parentOf);

// A rectangle of client pixels.
struct SPixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool operator==(const SPixelRect&) const = default;
};

// The band of the drop mark inside the target's text rectangle, one pixel in from its left
// and right: for before the pixels 1 to 5 below the text's top, for into the text rectangle
// less one pixel on every side, for after the pixels 5 to 1 above its bottom. The mark frames
// it with a 2-pixel line, and the text rectangle itself with a 1-pixel line.
SPixelRect DropMarkBand(const SPixelRect& text, int position);

// Which of the scroll timers a pointer starts: 1 scroll down, 2 up, 3 right, 4 left (0 none).
struct SAutoScroll {
    int vertical = 0;
    int horizontal = 0;
    bool operator==(const SAutoScroll&) const = default;
};

// For a pointer at (x, y) in a client area of width w and height h with rows `rowHeight`
// high: only when rows are lower than a third of the height, a band of min(h / 4, 2 rows) at
// the bottom scrolls down, else one at the top scrolls up; only when rows are narrower than a
// third of the width (the row height stands for a column too), a band of min(w / 4, 2 rows) at
// the right scrolls right, else one at the left scrolls left.
SAutoScroll GetAutoScroll(int x, int y, int w, int h, int rowHeight);
