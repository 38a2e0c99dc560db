// The geometry of the order strip (CLvxOrderSelector) as plain integer code: one line of orders
// laid out as a horizontal strip of 40-pixel cells, one per order from the line's min order,
// and the part of it the control's client area shows.
//
// Strip coordinates: the cell of order o spans the strip pixels x(o) <= p < x(o) + 40 with
// x(o) = (o - min order) * 40; its centre is x(o) + 20. The view is centred on `viewCentre`
// (strip pixels) and reaches half the client width to either side; client column c shows strip
// pixel c + viewLeft. Scrolling holds the centre between the centres of the first and the last
// cell, x(min) + 20 and x(max) + 20.
//
//   COrderStripGeometry g;
//   g.SetLine(&line);                        // -5..5
//   g.ScrollToOrder(0);                      // centre 220
//   g.UpdateViewExtent(120, 20);             // view 160..280
//   g.XToOrder(0);                           // -1, the order under the first client column
#pragma once

#include "gui/input/order_selection_line.h"

#include <array>
#include <vector>

constexpr int kOrderCellWidth = 40;
// What XToOrder gives for a point left of the strip's first pixel: an order below every range
// that does not start at the span's lowest order.
constexpr int kOrderLeftOfStrip = -10000;

// How a cell is painted.
enum EOrderCellKind {
    ORDER_CELL_SHOWN = 0,   // raised frame, filled with the order's colour
    ORDER_CELL_PRESSED = 1, // the current order while the strip highlights it
    ORDER_CELL_HIDDEN = 2,  // flat frame, dark fill, the number in the order's colour
    ORDER_CELL_OUTSIDE = 3, // outside the line's range: the workspace colour, nothing else
};

// The desktop colours the strip paints with.
enum EOrderSysColor {
    ORDER_COLOR_3DHIGHLIGHT,
    ORDER_COLOR_3DLIGHT,
    ORDER_COLOR_3DFACE,
    ORDER_COLOR_3DSHADOW,
    ORDER_COLOR_3DDKSHADOW,
    ORDER_COLOR_APPWORKSPACE,
};

// One cell to paint: its order, its kind and its left edge in client coordinates.
struct SOrderCell {
    int order = 0;
    EOrderCellKind kind = ORDER_CELL_SHOWN;
    int left = 0;
};

// A run of pixels of one colour, left, top, width and height in client coordinates.
struct SOrderPixelRun {
    EOrderSysColor color = ORDER_COLOR_3DFACE;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The ten one-pixel lines of a cell's frame (kinds 0 to 2) for the cell rectangle l, t, r, b
// (right and bottom exclusive), in the order they are drawn: a later line covers an earlier
// one where they cross. Each line of the five pens c0..c4 runs from its first point to its
// second, the second excluded:
//   c2  pressed: (l+2, t+2)-(l+2, b-2), (l+2, t+2)-(r-2, t+2)
//       others:  (r-3, b-3)-(l+1, b-3), (r-3, b-3)-(r-3, t+1)
//   c0  (l, t)-(l, b-1), (l, t)-(r-1, t)
//   c1  (l+1, t+1)-(l+1, b-2), (l+1, t+1)-(r-2, t+1)
//   c3  (r-2, b-2)-(l, b-2), (r-2, b-2)-(r-2, t)
//   c4  (r-1, b-1)-(l-1, b-1), (r-1, b-1)-(r-1, t-1)
// with the pens (raised: light from the top left, pressed: the reverse, flat: a groove)
//   raised   3DHIGHLIGHT 3DLIGHT  3DFACE     3DSHADOW 3DDKSHADOW
//   pressed  3DDKSHADOW  3DSHADOW 3DFACE     3DLIGHT  3DHIGHLIGHT
//   flat     3DFACE      3DSHADOW 3DDKSHADOW 3DSHADOW 3DFACE
std::array<SOrderPixelRun, 10> OrderCellFrame(EOrderCellKind kind, int l, int t, int r, int b);

// Where the inner rectangle and the number of a cell go: the rectangle starts two pixels inside
// the cell (three for the pressed kind) and is (r - l - 5) by (b - t - 5); the number, of
// textWidth by textHeight, is centred in the cell, one pixel right and down when pressed.
struct SOrderCellText {
    int innerLeft = 0;
    int innerTop = 0;
    int innerWidth = 0;
    int innerHeight = 0;
    int textX = 0;
    int textY = 0;
};
SOrderCellText OrderCellTextPlace(EOrderCellKind kind, int left, int height, int textWidth,
                                  int textHeight);

// The fill of the pressed cell: each channel c of the order's colour becomes
// min(255, floor(4 * max(c, floor(a / 2)) / 3)), a the same channel of the workspace colour, so
// that a dark colour still lightens against the workspace.
ColorRef LightenedOrderColor(ColorRef color, ColorRef workspace);

class COrderStripGeometry {
public:
    // The centre a strip starts with: left of every first cell, so that the owner's first
    // synchronisation centres the strip on the current order.
    static constexpr int kUnsetCentre = -1;

    // The line shown; not owned. Without one the strip counts as an empty line.
    void SetLine(CLvxOrderSelectionLine* line) { m_line = line; }
    CLvxOrderSelectionLine* GetLine() const { return m_line; }
    bool HasOrders() const { return m_line != nullptr && !m_line->IsEmpty(); }

    // From the client rectangle: half = width / 2 (truncated), viewLeft = centre - half,
    // viewRight = centre + half.
    void UpdateViewExtent(int clientWidth, int clientHeight);

    int OrderToX(int order) const;
    // The order under client column c: floor((c + viewLeft) / 40) + min order, or
    // kOrderLeftOfStrip left of the strip.
    int XToOrder(int clientX) const;
    // Whether client column c shows a pixel of the strip rather than the room left of its first
    // cell. XToOrder gives kOrderLeftOfStrip there, which is an order of a line that starts at
    // the span's lowest order: the mouse handlers ask this first.
    bool IsOnStrip(int clientX) const { return clientX + viewLeft >= 0; }
    // Whether the cell of an order meets the view: x(o) + 40 >= viewLeft and x(o) <= viewRight.
    bool IsCellVisible(int order) const;
    // The order under the view centre: (centre - x(min) - 20) / 40 + min, truncated towards 0.
    int GetScrollPosition() const;
    // Whether the current order's cell meets the view (the extent as last updated).
    bool IsCurrentOrderVisible() const;
    // True when the centre lies left of the first cell's centre or right of the last one's.
    bool IsCentreOutOfRange() const;
    // Moves the centre by dx pixels, held between the first and the last cell's centre.
    void ScrollBy(int dx);
    // Centres the view on an order's cell, held the same way.
    void ScrollToOrder(int order);
    // Centres the view on the current order's cell, not held.
    void CentreOnCurrentOrder();
    // Makes a shown order current (CLvxOrderSelectionLine::SetCurrentOrder) and, when the
    // centre of its cell lies less than 40 pixels inside either edge of the view, centres the
    // view on it. An order that is not shown is ignored: false. The extent must be current.
    bool SelectOrder(int order);

    // How an order's cell is painted (a line without orders shows none).
    EOrderCellKind CellKind(int order, bool highlight) const;
    // The cells the view shows, left to right: from the order under client column 0, stepped
    // up to the first visible cell, while cells are visible. None for an empty line.
    std::vector<SOrderCell> VisibleCells(bool highlight) const;

    int viewCentre = kUnsetCentre;
    int viewLeft = 0;
    int viewRight = 0;
    int clientHeight = 0;

private:
    int FirstCentre() const { return OrderToX(m_line->minOrder) + kOrderCellWidth / 2; }
    int LastCentre() const { return OrderToX(m_line->maxOrder) + kOrderCellWidth / 2; }
    int Held(int centre) const;

    CLvxOrderSelectionLine* m_line = nullptr;
};
