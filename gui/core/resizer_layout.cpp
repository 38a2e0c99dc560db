/*
 * Computes where a form's controls go when the pane is larger than the form. Add gathers the
 * bounds, one reference rectangle and the anchored items; Layout then works out the growth beyond
 * the bounds and applies it to each item by its flags. It starts from the registered rectangles
 * every time, so growth does not add up over repeated calls.
 */
#include "gui/core/resizer_layout.h"

#include <algorithm>

void CResizerLayout::Grow(const SLvxRect& rect) {
    // The bounds start as the empty rectangle at the origin, which every control then extends.
    m_bounds.left = std::min(m_bounds.left, rect.left);
    m_bounds.top = std::min(m_bounds.top, rect.top);
    m_bounds.right = std::max(m_bounds.right, rect.right);
    m_bounds.bottom = std::max(m_bounds.bottom, rect.bottom);
}

CResizerLayout::ERegistered CResizerLayout::Add(EResizerItemKind kind, const SLvxRect& rect,
                                                int flags) {
    if (kind == EResizerItemKind::ParamEdit && (flags & kAnchorReference))
        return Ignored;
    Grow(rect);
    if (flags == 0)
        return BoundsOnly;
    if (kind == EResizerItemKind::Window && (flags & kAnchorReference)) {
        m_hasReference = true;
        m_reference = rect;
        // A new reference has no earlier place to compare with, so the next Layout must not stop
        // at the unchanged test.
        m_placedOnce = false;
        return Reference;
    }
    m_items.push_back({kind, flags, rect});
    return Anchored;
}

void CResizerLayout::EnsureMinSize(int cx, int cy) {
    if (m_bounds.Width() < cx)
        m_bounds.right = m_bounds.left + cx;
    if (m_bounds.Height() < cy)
        m_bounds.bottom = m_bounds.top + cy;
}

bool CResizerLayout::Layout(int cx, int cy, int referenceLeft, int referenceTop,
                            SLvxRect& reference, std::vector<SLvxRect>& items) {
    if (!m_hasReference)
        return false;
    // Growth only: a pane smaller than the form scrolls instead of squeezing the controls.
    const int W = m_bounds.Width(), H = m_bounds.Height();
    // With bounds 300 wide, a pane of 360 gives dx 60 and a pane of 250 gives 0.
    const int dx = std::max(cx, W) - W;
    const int dy = std::max(cy, H) - H;
    const int scrollX = referenceLeft - m_reference.left;
    const int scrollY = referenceTop - m_reference.top;

    reference = m_reference;
    reference.right += dx;
    reference.bottom += dy;
    reference = reference.Offset(scrollX, scrollY);
    // The reference's size carries the growth and its corner the scroll offset, so an equal
    // rectangle means that both are unchanged.
    if (m_placedOnce && reference == m_lastPlaced)
        return false;
    m_placedOnce = true;
    m_lastPlaced = reference;

    items.clear();
    items.reserve(m_items.size());
    for (const SItem& item : m_items) {
        SLvxRect r = item.rect.Offset(scrollX, scrollY);
        // The flags are applied one after another and add up: with dx 60, edges 10 and 50 under 2
        // | 8 become 70 and 170.
        if (item.flags & kAnchorMoveRight) {
            r.left += dx;
            r.right += dx;
        }
        if (item.flags & kAnchorMoveDown) {
            r.top += dy;
            r.bottom += dy;
        }
        if (item.flags & kAnchorStretchRight)
            r.right += dx;
        if (item.flags & kAnchorStretchDown)
            r.bottom += dy;
        items.push_back(r);
    }
    return true;
}
