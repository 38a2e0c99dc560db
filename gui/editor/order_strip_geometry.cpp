/*
 * Works out which part of a strip of 40-pixel order cells the client area shows and how each cell
 * is framed and labelled. Scrolling and selecting change only viewCentre; viewLeft and viewRight
 * are a snapshot that UpdateViewExtent takes from it, so call that after a move and before
 * XToOrder, the visibility tests or VisibleCells. VisibleCells gives the kinds and left edges from
 * which a painter can ask for the frame and text places.
 */
#include "gui/editor/order_strip_geometry.h"

#include <algorithm>

namespace {

// A line from (x1, y1) to (x2, y2), the second point excluded, as the pixels it sets; the
// lines of a frame are horizontal or vertical.
SOrderPixelRun Run(EOrderSysColor color, int x1, int y1, int x2, int y2) {
    SOrderPixelRun run;
    run.color = color;
    if (y1 == y2) {
        // Drawn leftwards, x1 is the rightmost pixel and x2 is left out, so the run starts at x2 +
        // 1: from 37 to 1 gives left 2 and width 36, pixels 2 to 37.
        run.left = x2 > x1 ? x1 : x2 + 1;
        run.top = y1;
        run.width = x2 > x1 ? x2 - x1 : x1 - x2;
        run.height = 1;
    } else {
        run.left = x1;
        run.top = y2 > y1 ? y1 : y2 + 1;
        run.width = 1;
        run.height = y2 > y1 ? y2 - y1 : y1 - y2;
    }
    return run;
}

int Channel(ColorRef color, int shift) {
    return static_cast<int>((color >> shift) & 0xFF);
}

} // namespace

std::array<SOrderPixelRun, 10> OrderCellFrame(EOrderCellKind kind, int l, int t, int r, int b) {
    static const EOrderSysColor kPens[3][5] = {
        {ORDER_COLOR_3DHIGHLIGHT, ORDER_COLOR_3DLIGHT, ORDER_COLOR_3DFACE, ORDER_COLOR_3DSHADOW,
         ORDER_COLOR_3DDKSHADOW},
        {ORDER_COLOR_3DDKSHADOW, ORDER_COLOR_3DSHADOW, ORDER_COLOR_3DFACE, ORDER_COLOR_3DLIGHT,
         ORDER_COLOR_3DHIGHLIGHT},
        {ORDER_COLOR_3DFACE, ORDER_COLOR_3DSHADOW, ORDER_COLOR_3DDKSHADOW, ORDER_COLOR_3DSHADOW,
         ORDER_COLOR_3DFACE},
    };
    // ORDER_CELL_OUTSIDE also takes row 0, which keeps the index inside the table; a caller that
    // wants no frame there must not ask for one.
    const int frame = kind == ORDER_CELL_PRESSED ? 1 : kind == ORDER_CELL_HIDDEN ? 2 : 0;
    const EOrderSysColor* c = kPens[frame];
    std::array<SOrderPixelRun, 10> lines;
    if (kind == ORDER_CELL_PRESSED) {
        lines[0] = Run(c[2], l + 2, t + 2, l + 2, b - 2);
        lines[1] = Run(c[2], l + 2, t + 2, r - 2, t + 2);
    } else {
        lines[0] = Run(c[2], r - 3, b - 3, l + 1, b - 3);
        lines[1] = Run(c[2], r - 3, b - 3, r - 3, t + 1);
    }
    // The c0 lines stop one pixel short of the far corners, which belong to c4: in a 40 by 20 cell
    // at 0, 0 the left line covers rows 0 to 18 and pixel (0, 19) is c4's.
    lines[2] = Run(c[0], l, t, l, b - 1);
    lines[3] = Run(c[0], l, t, r - 1, t);
    lines[4] = Run(c[1], l + 1, t + 1, l + 1, b - 2);
    lines[5] = Run(c[1], l + 1, t + 1, r - 2, t + 1);
    lines[6] = Run(c[3], r - 2, b - 2, l, b - 2);
    lines[7] = Run(c[3], r - 2, b - 2, r - 2, t);
    lines[8] = Run(c[4], r - 1, b - 1, l - 1, b - 1);
    lines[9] = Run(c[4], r - 1, b - 1, r - 1, t - 1);
    return lines;
}

SOrderCellText OrderCellTextPlace(EOrderCellKind kind, int left, int height, int textWidth,
                                  int textHeight) {
    const int pressed = kind == ORDER_CELL_PRESSED ? 1 : 0;
    SOrderCellText place;
    place.innerLeft = left + 2 + pressed;
    place.innerTop = 2 + pressed;
    place.innerWidth = kOrderCellWidth - 5;
    place.innerHeight = height - 5;
    place.textX = left + (kOrderCellWidth - textWidth) / 2 + pressed;
    // The + 1 puts an odd spare pixel above the number: height 20 and text 13 give 4 rows above
    // and 3 below.
    place.textY = (height - textHeight + 1) / 2 + pressed;
    return place;
}

ColorRef LightenedOrderColor(ColorRef color, ColorRef workspace) {
    int out[3];
    for (int i = 0; i < 3; ++i) {
        const int c = Channel(color, 8 * i);
        const int a = Channel(workspace, 8 * i);
        // Multiplying before dividing keeps the precision: c = 30 with a = 171 gives 4 * 85 / 3 =
        // 113, while c = 200 gives 266 and is cut to 255.
        out[i] = std::min(255, 4 * std::max(c, a / 2) / 3);
    }
    return MakeRgb(out[0], out[1], out[2]);
}

void COrderStripGeometry::UpdateViewExtent(int clientWidth, int clientHeight) {
    const int half = clientWidth / 2;
    viewLeft = viewCentre - half;
    viewRight = viewCentre + half;
    this->clientHeight = clientHeight;
}

int COrderStripGeometry::OrderToX(int order) const {
    const int min = m_line ? m_line->minOrder : 0;
    return (order - min) * kOrderCellWidth;
}

int COrderStripGeometry::XToOrder(int clientX) const {
    const int p = clientX + viewLeft;
    // Tested before dividing, since -1 / 40 truncates to 0 and would pass for the first order.
    // There is no such test on the right, where orders above the maximum come out.
    if (p < 0)
        return kOrderLeftOfStrip;
    return p / kOrderCellWidth + (m_line ? m_line->minOrder : 0);
}

bool COrderStripGeometry::IsCellVisible(int order) const {
    const int x = OrderToX(order);
    // Both ends are inclusive, so a cell that merely touches the view counts: in view 160..280 the
    // cell at 280 is visible.
    return x + kOrderCellWidth >= viewLeft && x <= viewRight;
}

// The result steps up when the centre reaches the next cell's centre, not its edge: with min -5,
// centres 220 to 259 all give 0.
int COrderStripGeometry::GetScrollPosition() const {
    const int min = m_line ? m_line->minOrder : 0;
    // C++ division truncates towards zero, as the position is defined.
    return (viewCentre - OrderToX(min) - kOrderCellWidth / 2) / kOrderCellWidth + min;
}

bool COrderStripGeometry::IsCurrentOrderVisible() const {
    return m_line != nullptr && IsCellVisible(m_line->GetCurrentOrder());
}

bool COrderStripGeometry::IsCentreOutOfRange() const {
    if (!HasOrders())
        return true;
    return viewCentre < FirstCentre() || viewCentre > LastCentre();
}

// Reads m_line unchecked, so callers test HasOrders first.
int COrderStripGeometry::Held(int centre) const {
    return std::max(FirstCentre(), std::min(centre, LastCentre()));
}

void COrderStripGeometry::ScrollBy(int dx) {
    if (HasOrders())
        viewCentre = Held(viewCentre + dx);
}

void COrderStripGeometry::ScrollToOrder(int order) {
    if (HasOrders())
        viewCentre = Held(OrderToX(order) + kOrderCellWidth / 2);
}

void COrderStripGeometry::CentreOnCurrentOrder() {
    if (m_line)
        viewCentre = OrderToX(m_line->GetCurrentOrder()) + kOrderCellWidth / 2;
}

bool COrderStripGeometry::SelectOrder(int order) {
    if (!m_line || !m_line->IsOrderShown(order))
        return false;
    m_line->SetCurrentOrder(order);
    const int centre = OrderToX(order) + kOrderCellWidth / 2;
    // With view 100..340 and min -5, cell centres 140 to 300 (orders -2 to 2) leave the view
    // alone, while order 3 at 340 recentres it.
    if (centre < viewLeft + kOrderCellWidth || centre > viewRight - kOrderCellWidth)
        CentreOnCurrentOrder();
    return true;
}

EOrderCellKind COrderStripGeometry::CellKind(int order, bool highlight) const {
    if (!HasOrders() || !m_line->IsOrderInRange(order))
        return ORDER_CELL_OUTSIDE;
    // Tested before the highlight, so a hidden current order stays flat.
    if (m_line->IsOrderHidden(order))
        return ORDER_CELL_HIDDEN;
    if (highlight && order == m_line->GetCurrentOrder())
        return ORDER_CELL_PRESSED;
    return ORDER_CELL_SHOWN;
}

std::vector<SOrderCell> COrderStripGeometry::VisibleCells(bool highlight) const {
    std::vector<SOrderCell> cells;
    if (!HasOrders())
        return cells;
    int order = XToOrder(0);
    // Left of the strip the walk starts at the lowest order of the span: the first visible
    // cell lies at most the span's width of orders further on.
    const int last = kHighestOrder + (viewRight - viewLeft) / kOrderCellWidth + 2;
    // The bound ends the walk even if no cell meets the view. With min -5 and viewLeft -50 it
    // stops at order -7, so -7 and -6 are returned as ORDER_CELL_OUTSIDE.
    while (!IsCellVisible(order) && order < last)
        ++order;
    for (; IsCellVisible(order) && order <= last; ++order)
        cells.push_back({order, CellKind(order, highlight), OrderToX(order) - viewLeft});
    return cells;
}
