// The geometry of the form views' resizer, as plain code over rectangles: which controls of a
// form follow the right and bottom edges when the pane grows beyond the form's size. CLvxResizer
// (gui/shell/lvx_resizer.h) registers the windows and applies the rectangles computed here.
//
// Anchor flags of a registered control (they combine: 4 | 8 moves a control down and widens
// it, 8 | 0x10 stretches it both ways, 2 | 8 moves the left edge by the growth and the right
// edge by twice the growth); flags 0 only count the control into the bounds.
#pragma once

#include <vector>

inline constexpr int kAnchorReference = 0x1;    // takes up all growth in both directions
inline constexpr int kAnchorMoveRight = 0x2;    // moves right by the horizontal growth
inline constexpr int kAnchorMoveDown = 0x4;     // moves down by the vertical growth
inline constexpr int kAnchorStretchRight = 0x8; // right edge moves by the horizontal growth
inline constexpr int kAnchorStretchDown = 0x10; // bottom edge moves by the vertical growth

// A rectangle as left, top, right and bottom edges (right and bottom exclusive).
struct SLvxRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    SLvxRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const SLvxRect&) const = default;
};

// The kind of a registered control: a plain window is moved and sized, a parameter edit field
// (which is several windows) only moved.
enum class EResizerItemKind { Window = 0, ParamEdit = 1 };

class CResizerLayout {
public:
    // What a registration became.
    enum ERegistered { Ignored, BoundsOnly, Reference, Anchored };

    // Registers a control with its rectangle in the owner's client coordinates. A plain window
    // always counts into the bounds; flag 1 makes it the reference window. A parameter edit
    // field with flag 1 is ignored entirely (it can be no reference window).
    ERegistered Add(EResizerItemKind kind, const SLvxRect& rect, int flags);
    // Widens the bounds to at least cx by cy from their top-left: the growth is then counted
    // from the form's own size, not from the extent of the registered controls.
    void EnsureMinSize(int cx, int cy);

    struct SItem {
        EResizerItemKind kind;
        int flags;
        SLvxRect rect; // at registration
    };
    const std::vector<SItem>& Items() const { return m_items; }
    const SLvxRect& Bounds() const { return m_bounds; }
    bool HasReference() const { return m_hasReference; }
    const SLvxRect& ReferenceRect() const { return m_reference; }
    void ForgetReference() { m_hasReference = false; }

    // The places for an owner of cx by cy whose reference window's top-left is now at
    // (referenceLeft, referenceTop) (it differs from the registered one by the form's scroll
    // offset). `reference` is always filled; `items` (one per Items() entry) only when the
    // result is true: false when there is no reference window or when the reference lands where
    // the previous call put it, so nothing else can have changed either.
    bool Layout(int cx, int cy, int referenceLeft, int referenceTop, SLvxRect& reference,
                std::vector<SLvxRect>& items);

private:
    void Grow(const SLvxRect& rect);

    SLvxRect m_bounds;
    bool m_hasReference = false;
    SLvxRect m_reference;
    bool m_placedOnce = false;
    SLvxRect m_lastPlaced;
    std::vector<SItem> m_items;
};
