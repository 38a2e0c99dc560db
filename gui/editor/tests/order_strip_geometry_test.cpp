// The order strip's geometry without a window: where the view lies, which order a click hits,
// which cells are painted in which kind, how scrolling stops at the ends, and when selecting
// an order moves the view; and the colours the adjust dialog's gradients give.
#include "gui/editor/lvx_order_adjust_dialog.h"
#include "gui/editor/order_strip_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A line of orders min..max, every order shown, current 0 (or the order nearest it).
CLvxOrderSelectionLine Line(int min, int max) {
    CLvxOrderSelectionLine line;
    line.SetRange(min, max);
    line.SetCurrentOrder(0);
    return line;
}

TEST(OrderStripGeometry, AViewOf120PixelsOnOrder0OfMinus5ShowsMinus1To2) {
    CLvxOrderSelectionLine line = Line(-5, 5);
    COrderStripGeometry g;
    g.SetLine(&line);
    g.ScrollToOrder(0);
    g.UpdateViewExtent(120, 20);
    EXPECT_EQ(g.viewCentre, 220);
    EXPECT_EQ(g.viewLeft, 160);
    EXPECT_EQ(g.viewRight, 280);
    EXPECT_EQ(g.XToOrder(0), -1);
    std::vector<int> orders, lefts;
    for (const SOrderCell& c : g.VisibleCells(false)) {
        orders.push_back(c.order);
        lefts.push_back(c.left);
    }
    EXPECT_EQ(orders, (std::vector<int>{-1, 0, 1, 2}));
    // -1, 0 and 1 fill the client area; the cell of 2 begins at its right edge.
    EXPECT_EQ(lefts, (std::vector<int>{0, 40, 80, 120}));
    EXPECT_EQ(g.GetScrollPosition(), 0);
}

TEST(OrderStripGeometry, AClickInTheFirstCellGivesMinAndLeftOfItNoOrder) {
    CLvxOrderSelectionLine line = Line(-5, 5);
    COrderStripGeometry g;
    g.SetLine(&line);
    g.ScrollToOrder(-5); // the first cell centred: view -40..80 of a 120-pixel client
    g.UpdateViewExtent(120, 20);
    ASSERT_EQ(g.viewLeft, -40);
    struct SCase {
        int clientX;
        int order;
    };
    // Client column 40 is the strip's first pixel.
    const SCase cases[] = {
        {40, -5}, {59, -5}, {79, -5}, {80, -4}, {39, kOrderLeftOfStrip}, {0, kOrderLeftOfStrip}};
    for (const SCase& c : cases)
        EXPECT_EQ(g.XToOrder(c.clientX), c.order) << c.clientX;
    EXPECT_FALSE(line.IsOrderShown(g.XToOrder(0))) << "nothing happens left of the strip";
    // Left of the strip the client area shows cells outside the range.
    int atZero = 0, atForty = 0;
    for (const SOrderCell& c : g.VisibleCells(false)) {
        if (c.left == 0) {
            EXPECT_EQ(c.order, -6);
            EXPECT_EQ(c.kind, ORDER_CELL_OUTSIDE);
            ++atZero;
        }
        if (c.left == 40) {
            EXPECT_EQ(c.order, -5);
            EXPECT_EQ(c.kind, ORDER_CELL_SHOWN);
            ++atForty;
        }
    }
    EXPECT_EQ(atZero, 1);
    EXPECT_EQ(atForty, 1);
}

TEST(OrderStripGeometry, ScrollingPastEitherEndStopsWithTheEndCellCentred) {
    CLvxOrderSelectionLine line = Line(-5, 5);
    COrderStripGeometry g;
    g.SetLine(&line);
    g.UpdateViewExtent(120, 20);
    EXPECT_TRUE(g.IsCentreOutOfRange()) << "a new strip is centred by its owner first";
    g.ScrollToOrder(0);
    EXPECT_FALSE(g.IsCentreOutOfRange());
    for (int step : {-200, -200, -40, -40}) // 480 pixels left from 220
        g.ScrollBy(step);
    EXPECT_EQ(g.viewCentre, 20);
    EXPECT_EQ(g.GetScrollPosition(), -5);
    g.ScrollBy(100000);
    EXPECT_EQ(g.viewCentre, 10 * 40 + 20);
    EXPECT_EQ(g.GetScrollPosition(), 5);
    g.ScrollToOrder(-9);
    EXPECT_EQ(g.GetScrollPosition(), -5);
    g.ScrollBy(-39); // within the first cell's half width: no order further left
    EXPECT_EQ(g.viewCentre, 20);
    // The position truncates: 39 pixels right of a cell's centre is still that cell.
    g.ScrollBy(39);
    EXPECT_EQ(g.GetScrollPosition(), -5);
    g.ScrollBy(1);
    EXPECT_EQ(g.GetScrollPosition(), -4);
}

TEST(OrderStripGeometry, SelectingAnOrderWellInsideTheViewKeepsTheView) {
    struct SCase {
        int order;
        int centreAfter; // 220: the view stays
    };
    // View 100..340 (240 pixels on order 0 of -5..5): cells whose centre lies 40 pixels or
    // more inside both edges (140..300) leave it; the others are centred.
    const SCase cases[] = {{0, 220}, {-2, 220}, {2, 220}, {3, 8 * 40 + 20}, {-3, 2 * 40 + 20}};
    for (const SCase& c : cases) {
        CLvxOrderSelectionLine line = Line(-5, 5);
        COrderStripGeometry g;
        g.SetLine(&line);
        g.ScrollToOrder(0);
        g.UpdateViewExtent(240, 20);
        EXPECT_TRUE(g.SelectOrder(c.order)) << c.order;
        EXPECT_EQ(line.GetCurrentOrder(), c.order);
        EXPECT_EQ(g.viewCentre, c.centreAfter) << c.order;
    }
}

TEST(OrderStripGeometry, SelectingAnOrderThatIsNotShownChangesNothing) {
    CLvxOrderSelectionLine line = Line(-5, 5);
    line.SetOrderHidden(4, 1);
    COrderStripGeometry g;
    g.SetLine(&line);
    g.ScrollToOrder(0);
    g.UpdateViewExtent(120, 20);
    for (int order : {4, 6, -7}) {
        EXPECT_FALSE(g.SelectOrder(order)) << order;
        EXPECT_EQ(line.GetCurrentOrder(), 0);
        EXPECT_EQ(g.viewCentre, 220);
    }
}

TEST(OrderStripGeometry, CellKindsFollowRangeHiddenSetAndHighlight) {
    CLvxOrderSelectionLine line = Line(-3, 3);
    line.SetOrderHidden(1, 1);
    line.SetCurrentOrder(-2);
    COrderStripGeometry g;
    g.SetLine(&line);
    struct SCase {
        int order;
        EOrderCellKind off, on; // highlight off, on
    };
    const SCase cases[] = {
        {-4, ORDER_CELL_OUTSIDE, ORDER_CELL_OUTSIDE}, {-3, ORDER_CELL_SHOWN, ORDER_CELL_SHOWN},
        {-2, ORDER_CELL_SHOWN, ORDER_CELL_PRESSED},   {1, ORDER_CELL_HIDDEN, ORDER_CELL_HIDDEN},
        {3, ORDER_CELL_SHOWN, ORDER_CELL_SHOWN},      {4, ORDER_CELL_OUTSIDE, ORDER_CELL_OUTSIDE},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(g.CellKind(c.order, false), c.off) << c.order;
        EXPECT_EQ(g.CellKind(c.order, true), c.on) << c.order;
    }
}

TEST(OrderStripGeometry, AnEmptyLineHasNoCellsAndNoScrolling) {
    CLvxOrderSelectionLine empty;
    COrderStripGeometry g;
    g.SetLine(&empty);
    g.UpdateViewExtent(120, 20);
    EXPECT_TRUE(g.VisibleCells(true).empty());
    EXPECT_TRUE(g.IsCentreOutOfRange());
    g.ScrollBy(400);
    g.ScrollToOrder(3);
    EXPECT_EQ(g.viewCentre, COrderStripGeometry::kUnsetCentre);
    EXPECT_FALSE(g.SelectOrder(0));
}

TEST(OrderStripGeometry, TheCurrentOrderIsVisibleWhileItsCellMeetsTheView) {
    CLvxOrderSelectionLine line = Line(-20, 20);
    COrderStripGeometry g;
    g.SetLine(&line);
    g.ScrollToOrder(0);
    g.UpdateViewExtent(120, 20); // view 760..880 over the cells of -2..2
    struct SCase {
        int current;
        bool visible;
    };
    const SCase cases[] = {{0, true}, {-2, true}, {1, true}, {2, true}, {3, false}, {-3, false}};
    for (const SCase& c : cases) {
        line.SetCurrentOrder(c.current);
        EXPECT_EQ(g.IsCurrentOrderVisible(), c.visible) << c.current;
    }
    g.CentreOnCurrentOrder();
    EXPECT_EQ(g.GetScrollPosition(), -3);
}

TEST(OrderStripGeometry, ThePressedFillLightensAgainstTheWorkspace) {
    struct SCase {
        ColorRef color, workspace, lightened;
    };
    // Channel by channel min(255, floor(4 * max(c, floor(a / 2)) / 3)).
    const SCase cases[] = {
        {MakeRgb(200, 100, 10), MakeRgb(128, 128, 128), MakeRgb(255, 133, 85)},
        {MakeRgb(0, 0, 0), MakeRgb(171, 171, 171), MakeRgb(113, 113, 113)},
        {MakeRgb(90, 191, 255), MakeRgb(0, 0, 255), MakeRgb(120, 254, 255)},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(LightenedOrderColor(c.color, c.workspace), c.lightened) << std::hex << c.color;
}

TEST(OrderGradient, LightDarkLightAndDarkLightDarkOverMinus2To2) {
    const ColorRef base = MakeRgb(200, 100, 50);
    const ColorRef dark = MakeRgb(80, 40, 20);  // two fifths of the base
    const ColorRef half = MakeRgb(140, 70, 35); // two fifths plus half of three fifths
    struct SCase {
        int order;
        ColorRef lightDarkLight, darkLightDark;
    };
    const SCase cases[] = {
        {-2, base, dark}, {-1, half, half}, {0, dark, base}, {1, half, half}, {2, base, dark}};
    for (const SCase& c : cases) {
        EXPECT_EQ(CLvxOrderAdjustDialog::GradientColor(base, 2, -2, 2, c.order), c.lightDarkLight)
            << c.order;
        EXPECT_EQ(CLvxOrderAdjustDialog::GradientColor(base, 3, -2, 2, c.order), c.darkLightDark)
            << c.order;
        EXPECT_EQ(CLvxOrderAdjustDialog::GradientColor(base, 1, -2, 2, c.order), base)
            << "same for all";
    }
}

TEST(OrderGradient, ARangeOfOneOrderAndShadesOutsideZeroToOneKeepTheColour) {
    const ColorRef base = MakeRgb(10, 200, 255);
    for (int mode : {1, 2, 3})
        EXPECT_EQ(CLvxOrderAdjustDialog::GradientColor(base, mode, 4, 4, 4), base) << mode;
    EXPECT_EQ(CLvxOrderAdjustDialog::ShadeColor(base, -0.01), base);
    EXPECT_EQ(CLvxOrderAdjustDialog::ShadeColor(base, 1.01), base);
    // floor(0.25 * floor(3c / 5)) + floor(2c / 5): 1 + 4, 30 + 80, 38 + 102.
    EXPECT_EQ(CLvxOrderAdjustDialog::ShadeColor(base, 0.25), MakeRgb(5, 110, 140));
}

} // namespace
