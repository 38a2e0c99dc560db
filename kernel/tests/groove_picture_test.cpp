// The groove pictures' mapping, hover tests and drags, without a window: one scale for both
// axes, the handles where the outline has them, and drags that keep the groove closed over the
// period or change nothing.
#include "common/constants.h"
#include "kernel/groove_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// The outline starts at x = 0 with the left flank. A run is depth / tan(angle) = 0.25 / tan 45° =
// 0.25, so the corners lie at 0.25, 0.5 and 0.75. The hover and drag tests below count on these
// positions.
SGrooveShape Trapezoid45() {
    // 45° flanks, ridge = land = depth = P/4: the flanks run 0.25 each.
    SGrooveShape s;
    // The angles are in degrees here. For the sine kind the same two fields hold frequencies, see
    // SineTrapezoid.
    s.left = s.right = 45.0;
    s.ridge = s.land = s.depth = 0.25;
    return s;
}

// The flanks meet at a right angle, so only the left angle is free. With left = 30° over a period
// of 1, the left run is cos² 30° = 0.75 and the depth is sin 30° · cos 30° = 0.433.
SGrooveShape Sawtooth(double left) {
    SGrooveShape s;
    s.left = left;
    s.right = 90.0 - left;
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not compile
    // in a function that returns a shape.
    EXPECT_TRUE(s.UpdateDependent(4));
    return s;
}

// A frequency f gives a half cosine 1 / (2f) wide, so a larger value means a narrower flank; f = 2
// gives 0.25. The corners fall where those of Trapezoid45 do.
SGrooveShape SineTrapezoid() {
    // Frequencies 2: each half cosine 0.25 wide; ridge = land = 0.25.
    SGrooveShape s;
    s.left = s.right = 2.0;
    s.ridge = s.land = s.depth = 0.25;
    return s;
}

// The sum must stay 1, the period. The flank runs follow from depth and angle, so a drag that
// changes the depth alone would break it.
double TrapezoidClosure(const SGrooveShape& s) {
    return s.ridge + s.land + s.GetLeftSlopeWidth() + s.GetRightSlopeWidth();
}

// The sine flanks take their width from the frequency, so a change of depth leaves this sum as it
// is.
double SineClosure(const SGrooveShape& s) {
    return s.ridge + s.land + s.GetLeftSineWidth() + s.GetRightSineWidth();
}

// The comparison is exact on purpose: a refused drag must leave all five fields untouched, and a
// tolerance would let a small change through. A shape holding a NaN compares unequal even to
// itself.
bool Same(const SGrooveShape& a, const SGrooveShape& b) {
    return a.left == b.left && a.right == b.right && a.ridge == b.ridge && a.land == b.land &&
           a.depth == b.depth;
}

// Catches a NaN or infinity left by a division by a zero run or depth, which a closure check on
// other fields could miss.
bool AllFinite(const SGrooveShape& s) {
    return std::isfinite(s.left) && std::isfinite(s.right) && std::isfinite(s.ridge) &&
           std::isfinite(s.land) && std::isfinite(s.depth);
}

// The rectangle is left, top, right, bottom. The view keeps its default range of −0.1 to 1.1 on
// both axes, from which the tests below derive their pixel numbers.
SGrooveMapping Window(int width, int height) {
    SGrooveMapping m;
    m.rect = {0, 0, width, height};
    return m;
}

TEST(GroovePictureMapping, OneScaleForBothAxesOverTheFullRange) {
    const SGrooveMapping m = Window(500, 300);
    // The scale comes from the width alone, 500 pixels over a span of 1.2. The height of 300 then
    // shows only 0.72 of a period, measured up from the bottom.
    EXPECT_DOUBLE_EQ(m.Scale(), 500.0 / 1.2);
    // One period is 416 pixels wide, and as high: the picture is not stretched.
    EXPECT_EQ(m.ToPixelX(0.0), 41); // 0.1 · 416.67, truncated
    EXPECT_EQ(m.ToPixelX(1.0), 458);
    // 458.33 and 41.67 are truncated separately, so a period of 416.67 pixels comes out as 417.
    EXPECT_EQ(m.ToPixelX(1.0) - m.ToPixelX(0.0), 417);
    EXPECT_EQ(m.ToPixelY(0.0), 258); // 300 − 41.67, truncated
    // Each end loses its fraction on its own, so two equal lengths may differ by one pixel on the
    // two axes.
    EXPECT_NEAR((m.ToPixelY(0.0) - m.ToPixelY(1.0)) - (m.ToPixelX(1.0) - m.ToPixelX(0.0)), 0, 1);
    // A pixel maps back to the point it shows, within a pixel.
    for (double x : {-0.1, 0.0, 0.37, 1.0})
        EXPECT_NEAR(m.ToWorldX(m.ToPixelX(x)), x, 1.0 / m.Scale());
    // y = 1.05 lies above the top of this window: the mapping does not clip to the rectangle.
    for (double y : {-0.1, 0.0, 0.25, 1.05})
        EXPECT_NEAR(m.ToWorldY(m.ToPixelY(y)), y, 1.0 / m.Scale());
}

TEST(GroovePictureMapping, ARectangleOffTheOriginAndACentredPicture) {
    SGrooveMapping m;
    m.rect = {100, 50, 340, 290}; // 240 wide: one period 200 pixels
    // The margin of 0.1 is 20 pixels at 200 pixels per period: 100 + 20 from the left edge, and
    // 290 − 20 from the bottom edge for y.
    EXPECT_EQ(m.ToPixelX(0.0), 120);
    EXPECT_EQ(m.ToPixelY(0.0), 270);
    EXPECT_DOUBLE_EQ(m.ToWorldX(320), 1.0);
    EXPECT_DOUBLE_EQ(m.ToWorldY(70), 1.0);
    // A series swings about zero: the middle of the y range sits at the middle of the
    // rectangle.
    m.centreVertically = true;
    m.view.yMin = -0.6;
    m.view.yMax = 0.6;
    // The middle is (50 + 290) / 2 = 170, and y = 0.5 lies 0.5 · 200 = 100 pixels above it, at 70.
    EXPECT_EQ(m.ToPixelY(0.0), 170);
    EXPECT_EQ(m.ToPixelY(0.5), 70);
    EXPECT_DOUBLE_EQ(m.ToWorldY(70), 0.5);
}

TEST(GroovePictureMapping, FarOffPointsAndEmptyRangesStayOnIntegers) {
    SGrooveMapping m = Window(500, 300);
    // Converting a double outside the range of int is undefined behaviour in C++, so the mapping
    // has to clamp before it converts.
    EXPECT_EQ(m.ToPixelX(1e300), SGrooveMapping::kPixelLimit);
    // Pixel rows count downwards, so a point far up ends at the negative limit.
    EXPECT_EQ(m.ToPixelY(1e300), -SGrooveMapping::kPixelLimit);
    // NaN has no integer value either, and it passes through a clamp that only asks whether it is
    // too large or too small. It is given the lower limit.
    EXPECT_EQ(m.ToPixelX(std::nan("")), -SGrooveMapping::kPixelLimit);
    m.view.xMax = m.view.xMin; // an empty range has no scale
    EXPECT_EQ(m.Scale(), 0.0);
    // With a scale of 0 the inverse mapping must not divide by it.
    EXPECT_TRUE(std::isfinite(m.ToWorldX(10)));
}

TEST(GroovePictureTools, ZoomStepsAFiftiethOfEachSpanUpToTheLimits) {
    SGrooveView v;
    // The second argument is the current size of a period in pixels, which decides whether the
    // step is allowed; the last one is true for zooming out.
    ASSERT_TRUE(ZoomGrooveView(v, 416.0, false));
    // Each side moves in by 1/50 of the span: the range shrinks by 4 %.
    EXPECT_NEAR(v.xMax - v.xMin, 1.2 * 0.96, 1e-12);
    EXPECT_NEAR(v.yMax - v.yMin, 1.2 * 0.96, 1e-12);
    // 1.2 / 50 = 0.024 on each side, so the span goes from 1.2 to 1.152.
    EXPECT_NEAR(v.xMin, -0.1 + 0.024, 1e-12);
    const SGrooveView before = v;
    EXPECT_FALSE(ZoomGrooveView(v, 10000.0, false)) << "a period of 10000 pixels stops zooming in";
    // A refused step leaves the view as it was, and the zoom out below starts from the same range.
    EXPECT_TRUE(v == before);
    EXPECT_FALSE(ZoomGrooveView(v, 2.0, true)) << "a period of 2 pixels stops zooming out";
    EXPECT_TRUE(ZoomGrooveView(v, 2.5, true));
    // A step out does not undo a step in: 0.96 · 1.04 = 0.9984, since each step is a share of the
    // current span.
    EXPECT_NEAR(v.xMax - v.xMin, 1.2 * 0.96 * 1.04, 1e-12);
}

TEST(GroovePictureTools, PanPutsTheOriginOnThePixel) {
    SGrooveMapping m = Window(500, 300);
    PanGrooveView(m, 200.0, 100.0);
    // Within the pixel the truncation of the mapping leaves.
    EXPECT_NEAR(m.ToPixelX(0.0), 200, 1);
    EXPECT_NEAR(m.ToPixelY(0.0), 100, 1);
    // The inverse mapping works in doubles and truncates nothing, so it can be held to rounding
    // where the pixels above cannot.
    EXPECT_NEAR(m.ToWorldX(200.0), 0.0, 1e-12);
    EXPECT_NEAR(m.ToWorldY(100.0), 0.0, 1e-12);
    EXPECT_NEAR(m.view.xMax - m.view.xMin, 1.2, 1e-12) << "panning keeps the scale";
}

// ---- hover

TEST(GroovePictureHover, TheCommonTrapezoidsHandlesInTheirColumns) {
    const SGrooveMapping m = Window(500, 300);
    const SGrooveShape s = Trapezoid45();
    // The three inner corners, near columns 145, 250 and 354. The cases are written relative to
    // them, so they follow the mapping's truncation.
    const int x0 = m.ToPixelX(0.25), x1 = m.ToPixelX(0.5), x2 = m.ToPixelX(0.75);
    struct SCase {
        int px;
        int mode;
        int handle;
    };
    // A corner is gripped within 2 pixels on either side, and between the first two corners the
    // ridge is the depth handle. Near the third corner the right flank still wins at x2 − 2, so
    // the land's grip begins only at x2 − 1. The cases pin both sides of each boundary.
    const SCase cases[] = {
        {x0 - 2, GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_LEFT_FLANK_END},
        {x0 + 2, GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_LEFT_FLANK_END},
        {x0 + 3, GROOVE_HOVER_DEPTH, GROOVE_HANDLE_DEPTH},
        {(x0 + x1) / 2, GROOVE_HOVER_DEPTH, GROOVE_HANDLE_DEPTH},
        {x1 - 3, GROOVE_HOVER_DEPTH, GROOVE_HANDLE_DEPTH},
        {x1 - 2, GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_RIGHT_FLANK_START},
        {x1 + 2, GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_RIGHT_FLANK_START},
        {x1 + 3, GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_RIGHT_FLANK},
        {x2 - 3, GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_RIGHT_FLANK},
        {x2 - 2, GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_RIGHT_FLANK},
        {x2 - 1, GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_LAND_START},
        {x2 + 2, GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_LAND_START},
        {x2 + 3, GROOVE_HOVER_NONE, GROOVE_HANDLE_NONE}, // on the land
        {x0 - 3, GROOVE_HOVER_NONE, GROOVE_HANDLE_NONE}, // on the left flank
    };
    for (const SCase& c : cases) {
        // Only the column is passed, so the handle found does not depend on how high the pointer
        // is.
        const SGrooveHover h = FindGrooveHandle(s, kGrooveKindTrapezoid, 0, m, c.px);
        EXPECT_EQ(h.mode, c.mode) << "column " << c.px;
        EXPECT_EQ(h.handle, c.handle) << "column " << c.px;
    }
}

TEST(GroovePictureHover, EachVariantHasOnlyItsOwnHandles) {
    const SGrooveMapping m = Window(500, 300);
    SGrooveShape lamellar = Trapezoid45();
    // Just short of upright, the tangent stays finite: the run is 0.25 / tan 89.9999°, about
    // 4.4e-7 of a period and far below a pixel.
    lamellar.left = lamellar.right = 89.9999;
    SGrooveShape sinusoidal;
    // Frequency 1 makes each half cosine 0.5 wide, so the two fill the period and the top lies at
    // x = 0.5.
    sinusoidal.left = sinusoidal.right = 1.0;
    sinusoidal.depth = 0.25;
    struct SCase {
        const char* name;
        SGrooveShape shape;
        int kind;
        int variant;
        std::set<int> handles;
    };
    // The numbers 7 to 11 are the sine kind's own handles, apart from those of the trapezoid. Kind
    // 2 is a series, which has none.
    const SCase cases[] = {
        {"lamellar",
         lamellar,
         kGrooveKindTrapezoid,
         1,
         {GROOVE_HANDLE_DEPTH, GROOVE_HANDLE_RIGHT_FLANK}},
        {"triangular", Sawtooth(45.0), kGrooveKindTrapezoid, 2, {GROOVE_HANDLE_DEPTH}},
        {"sawtooth", Sawtooth(30.0), kGrooveKindTrapezoid, 3, {GROOVE_HANDLE_DEPTH}},
        {"sine trapezoid", SineTrapezoid(), kGrooveKindSineTrapezoid, 0, {7, 8, 9, 10, 11}},
        {"sinusoidal", sinusoidal, kGrooveKindSineTrapezoid, 1, {GROOVE_HANDLE_SINE_DEPTH}},
        {"a series", Trapezoid45(), 2, 0, {}},
    };
    for (const SCase& c : cases) {
        // Sweeping every column and comparing whole sets tests two things: each expected handle
        // can be reached somewhere, and no other one turns up.
        std::set<int> found;
        for (int px = 0; px < 500; ++px) {
            const SGrooveHover h = FindGrooveHandle(c.shape, c.kind, c.variant, m, px);
            if (h.handle != GROOVE_HANDLE_NONE)
                found.insert(h.handle);
        }
        EXPECT_EQ(found, c.handles) << c.name;
    }
    // The apex is a corner the pointer must reach: mode 5 there, nothing beside it.
    const SGrooveShape tooth = Sawtooth(30.0);
    // For a left angle of 30° the apex is at x = 0.75, not in the middle.
    const int apex = m.ToPixelX(tooth.GetLeftSlopeWidth());
    EXPECT_EQ(FindGrooveHandle(tooth, kGrooveKindTrapezoid, 3, m, apex).mode, GROOVE_HOVER_APEX);
    EXPECT_EQ(FindGrooveHandle(tooth, kGrooveKindTrapezoid, 3, m, apex + 3).mode,
              GROOVE_HOVER_NONE);
    // The sinusoid's top is its depth handle.
    EXPECT_EQ(FindGrooveHandle(sinusoidal, kGrooveKindSineTrapezoid, 1, m, m.ToPixelX(0.5)).mode,
              GROOVE_HOVER_DEPTH);
}

// ---- drags

TEST(GroovePictureDrags, TheLeftFlanksEndMovedRightLowersTheAngleAndTheRidgeTakesItUp) {
    SGrooveShape s = Trapezoid45();
    ASSERT_TRUE(DragGrooveHandle(s, kGrooveKindTrapezoid, 0, 2, 0.3, 0.25));
    // The pointer at (0.3, 0.25) gives atan(0.25 / 0.3) = 39.8°. The run grows by 0.05, and the
    // ridge gives up the same 0.05.
    EXPECT_NEAR(s.left, std::atan(0.25 / 0.3) * kDegreesPerRadian, 1e-9);
    EXPECT_LT(s.left, 45.0);
    EXPECT_NEAR(s.GetLeftSlopeWidth(), 0.3, 1e-12) << "the flank ends under the pointer";
    EXPECT_NEAR(s.ridge, 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(s.land, 0.25);
    EXPECT_DOUBLE_EQ(s.depth, 0.25);
    EXPECT_NEAR(TrapezoidClosure(s), 1.0, 1e-12);

    // On to the right: the ridge shrinks to nothing at x = 0.5, and past it the shape stops.
    double lastAccepted = 0.3;
    // The same shape is carried from step to step, so a refused step that altered it would spoil
    // the ones after it. Summing 0.02 also gathers rounding error, and the step nearest 0.5 may
    // fall on either side of it.
    for (double x = 0.32; x < 0.7; x += 0.02) {
        const SGrooveShape before = s;
        if (DragGrooveHandle(s, kGrooveKindTrapezoid, 0, 2, x, 0.25)) {
            lastAccepted = x;
            EXPECT_GE(s.ridge, 0.0);
            EXPECT_NEAR(TrapezoidClosure(s), 1.0, 1e-12);
        } else {
            EXPECT_TRUE(Same(s, before)) << "a refused step at x = " << x << " changes nothing";
        }
    }
    // Whether the step at 0.5 itself is taken depends on that rounding, hence the tolerance above
    // and the looser bound of 0.45 below.
    EXPECT_LE(lastAccepted, 0.5 + 1e-9);
    EXPECT_GT(lastAccepted, 0.45);
    // After the refused steps the flank still ends where the last accepted step put it.
    EXPECT_NEAR(s.GetLeftSlopeWidth(), lastAccepted, 1e-9);
}

TEST(GroovePictureDrags, EveryCommonTrapezoidHandleKeepsTheGrooveClosed) {
    struct SCase {
        int handle;
        double x;
        double y;
        const char* check;
    };
    const SCase cases[] = {
        {GROOVE_HANDLE_LEFT_FLANK_END, 0.2, 0.25, "left flank run 0.2"},
        {GROOVE_HANDLE_DEPTH, 0.4, 0.35, "depth 0.35, the runs kept"},
        {GROOVE_HANDLE_RIGHT_FLANK_START, 0.45, 0.25, "right flank from 0.45"},
        {GROOVE_HANDLE_RIGHT_FLANK, 0.65, 0.125, "flank through (0.65, 0.125)"},
        {GROOVE_HANDLE_LAND_START, 0.8, 0.0, "land 0.2"},
    };
    for (const SCase& c : cases) {
        // Each case starts from a new shape, so the expected values do not depend on the order of
        // the cases.
        SGrooveShape s = Trapezoid45();
        ASSERT_TRUE(DragGrooveHandle(s, kGrooveKindTrapezoid, 0, c.handle, c.x, c.y)) << c.check;
        EXPECT_NEAR(TrapezoidClosure(s), 1.0, 1e-12) << c.check;
        switch (c.handle) {
        case GROOVE_HANDLE_LEFT_FLANK_END:
            EXPECT_NEAR(s.GetLeftSlopeWidth(), 0.2, 1e-12);
            break;
        case GROOVE_HANDLE_DEPTH:
            EXPECT_DOUBLE_EQ(s.depth, 0.35);
            // Keeping the run of 0.25 at depth 0.35 means steeper flanks: atan(0.35 / 0.25) =
            // 54.5° instead of 45°.
            EXPECT_NEAR(s.GetLeftSlopeWidth(), 0.25, 1e-12);
            EXPECT_NEAR(s.GetRightSlopeWidth(), 0.25, 1e-12);
            break;
        case GROOVE_HANDLE_RIGHT_FLANK_START:
            // The 0.25 is the left flank's run, which this drag leaves alone. The ridge drops to
            // 0.2 and the right flank widens to 0.3, so the land can stay.
            EXPECT_NEAR(0.25 + s.ridge, 0.45, 1e-12);
            EXPECT_DOUBLE_EQ(s.land, 0.25);
            break;
        case GROOVE_HANDLE_RIGHT_FLANK:
            // Halfway down, the flank ran through x = 0.625: it moved 0.025 to the right.
            EXPECT_NEAR(s.ridge, 0.275, 1e-12);
            EXPECT_NEAR(s.land, 0.225, 1e-12);
            break;
        case GROOVE_HANDLE_LAND_START:
            // The land runs from the pointer to the end of the period, 1 − 0.8 = 0.2. The right
            // flank takes up the difference, as the ridge is kept.
            EXPECT_NEAR(s.land, 0.2, 1e-12);
            EXPECT_DOUBLE_EQ(s.ridge, 0.25);
            break;
        default:
            break;
        }
    }
}

TEST(GroovePictureDrags, TheSawtoothApexStaysOnTheHalfCircle) {
    // The pointers lie inside and outside the circle and on both sides of its centre, because only
    // their direction from the centre counts, not their distance.
    for (const double px : {0.1, 0.3, 0.5, 0.62, 0.9}) {
        for (const double py : {0.05, 0.3, 0.7}) {
            SGrooveShape s = Sawtooth(30.0);
            ASSERT_TRUE(DragGrooveHandle(s, kGrooveKindTrapezoid, 3, GROOVE_HANDLE_DEPTH, px, py))
                << px << ", " << py;
            EXPECT_NEAR(s.left + s.right, 90.0, 1e-12);
            // The apex (wL, depth) lies on the circle of diameter (0, 0)–(1, 0), where the
            // pointer's ray from its centre meets it.
            const double ax = s.GetLeftSlopeWidth(), ay = s.depth;
            // A right angle over the base (0, 0)–(1, 0) lies on the circle around (0.5, 0) with
            // radius 0.5, hence 0.5² = 0.25.
            EXPECT_NEAR((ax - 0.5) * (ax - 0.5) + ay * ay, 0.25, 1e-9) << px << ", " << py;
            // atan2 copes with px = 0.5, where a quotient of y over x would divide by zero.
            EXPECT_NEAR(std::atan2(ay, ax - 0.5), std::atan2(py, px - 0.5), 1e-9);
            EXPECT_NEAR(TrapezoidClosure(s), 1.0, 1e-9);
        }
    }
    // Straight above the centre: the symmetric tooth.
    SGrooveShape s = Sawtooth(30.0);
    ASSERT_TRUE(DragGrooveHandle(s, kGrooveKindTrapezoid, 3, GROOVE_HANDLE_DEPTH, 0.5, 0.2));
    EXPECT_NEAR(s.left, 45.0, 1e-12);
    EXPECT_NEAR(s.depth, 0.5, 1e-12);
    // At the centre and below the base line there is no apex.
    for (const auto& p : {std::pair{0.5, 0.0}, std::pair{0.3, -0.1}, std::pair{0.0, 0.0}}) {
        // The first point has no direction from the centre, the second points below the base, and
        // the third lies on the base line, where the depth would be 0.
        SGrooveShape t = Sawtooth(30.0);
        EXPECT_FALSE(
            DragGrooveHandle(t, kGrooveKindTrapezoid, 3, GROOVE_HANDLE_DEPTH, p.first, p.second));
        EXPECT_TRUE(Same(t, Sawtooth(30.0)));
    }
}

TEST(GroovePictureDrags, TheTriangularApexFollowsThePointer) {
    SGrooveShape s = Sawtooth(45.0); // the isosceles triangle of depth 0.5
    // The apex angle is free in this variant. Moving the apex to (0.4, 0.5) gives atan(0.5 / 0.4)
    // = 51.3° on the left and atan(0.5 / 0.6) = 39.8° on the right, which no longer add up to 90°.
    ASSERT_TRUE(DragGrooveHandle(s, kGrooveKindTrapezoid, 2, GROOVE_HANDLE_DEPTH, 0.4, 0.5));
    // The old depth reaches x = 0.4; the new depth is the pointer's; the right flank closes.
    EXPECT_NEAR(s.GetLeftSlopeWidth(), 0.4, 1e-12);
    EXPECT_DOUBLE_EQ(s.depth, 0.5);
    EXPECT_NEAR(s.GetLeftSlopeWidth() + s.GetRightSlopeWidth(), 1.0, 1e-12);
    const SGrooveShape before = s;
    // Left of the origin the left run would be negative; the next call asks for more than the 100
    // periods a depth may have.
    EXPECT_FALSE(DragGrooveHandle(s, kGrooveKindTrapezoid, 2, GROOVE_HANDLE_DEPTH, -0.1, 0.5));
    EXPECT_FALSE(DragGrooveHandle(s, kGrooveKindTrapezoid, 2, GROOVE_HANDLE_DEPTH, 0.4, 101.0));
    EXPECT_TRUE(Same(s, before));
}

TEST(GroovePictureDrags, TheSineTrapezoidsHandlesKeepItClosed) {
    struct SCase {
        int handle;
        double x;
        double y;
    };
    const SCase cases[] = {
        {GROOVE_HANDLE_SINE_LEFT_FLANK_END, 0.2, 0.25},
        {GROOVE_HANDLE_SINE_DEPTH, 0.4, 0.4},
        {GROOVE_HANDLE_SINE_RIGHT_FLANK_START, 0.45, 0.25},
        {GROOVE_HANDLE_SINE_RIGHT_FLANK, 0.65, 0.125},
        {GROOVE_HANDLE_SINE_LAND_START, 0.8, 0.0},
    };
    for (const SCase& c : cases) {
        SGrooveShape s = SineTrapezoid();
        ASSERT_TRUE(DragGrooveHandle(s, kGrooveKindSineTrapezoid, 0, c.handle, c.x, c.y))
            << "handle " << c.handle;
        // Closure is the check shared by all five handles. The land start at 0.8, for example,
        // leaves a land of 0.2 and a right half cosine of 0.3, while the other two widths stay
        // 0.25.
        EXPECT_NEAR(SineClosure(s), 1.0, 1e-12) << "handle " << c.handle;
    }
    SGrooveShape s = SineTrapezoid();
    ASSERT_TRUE(DragGrooveHandle(s, kGrooveKindSineTrapezoid, 0, 7, 0.2, 0.25));
    EXPECT_NEAR(s.left, 2.5, 1e-12); // 1 / (2 · 0.2)
    // The sinusoid has its depth handle alone.
    SGrooveShape sine;
    sine.left = sine.right = 1.0;
    sine.depth = 0.25;
    // Handles 2 and 5 belong to the plain trapezoid, so this also checks that a handle of the
    // other kind is refused.
    for (int handle : {7, 9, 10, 11, 2, 5}) {
        const SGrooveShape before = sine;
        EXPECT_FALSE(DragGrooveHandle(sine, kGrooveKindSineTrapezoid, 1, handle, 0.4, 0.3));
        EXPECT_TRUE(Same(sine, before)) << "handle " << handle;
    }
    ASSERT_TRUE(DragGrooveHandle(sine, kGrooveKindSineTrapezoid, 1, 8, 0.5, 0.3));
    // Only the depth changes. The frequency stays 1, so the half cosines still fill the period.
    EXPECT_DOUBLE_EQ(sine.depth, 0.3);
    EXPECT_DOUBLE_EQ(sine.left, 1.0);
}

TEST(GroovePictureDrags, AFlatGrooveAndPointsOffTheMapChangeNothing) {
    SGrooveShape flat = Trapezoid45();
    flat.depth = 0.0; // the flanks have no run: the ridge and land fill half the period
    for (int variant : {0, 1, 2, 3}) {
        for (int handle = 2; handle <= 6; ++handle) {
            for (const auto& p : {std::pair{0.0, 0.0}, std::pair{0.3, 0.0}, std::pair{0.6, 0.2},
                                  std::pair{1.0, 0.1}}) {
                SGrooveShape s = flat;
                // The result is ignored because some of these combinations are accepted and others
                // refused. What counts is the shape left behind, where 0 / 0 from a flat flank
                // would show up as NaN.
                DragGrooveHandle(s, kGrooveKindTrapezoid, variant, handle, p.first, p.second);
                EXPECT_TRUE(AllFinite(s)) << "variant " << variant << ", handle " << handle;
                // (A lamellar depth and a sawtooth apex are set by the pointer alone.)
                if (variant == 0 || variant == 2) {
                    EXPECT_TRUE(Same(s, flat)) << "variant " << variant << ", handle " << handle;
                }
            }
        }
    }
    // A pointer that maps to nothing (an empty range) moves no handle.
    SGrooveShape s = Trapezoid45();
    // Comparisons with NaN are false, so a test that only refuses values below or above a limit
    // would let it through.
    EXPECT_FALSE(DragGrooveHandle(s, kGrooveKindTrapezoid, 0, 2, std::nan(""), 0.2));
    EXPECT_FALSE(DragGrooveHandle(s, kGrooveKindTrapezoid, 0, 3, 0.4, INFINITY));
    EXPECT_FALSE(DragGrooveHandle(s, 2, 0, 3, 0.4, 0.2)) << "a series has no handles";
    EXPECT_FALSE(DragGrooveHandle(s, kGrooveKindTrapezoid, 0, GROOVE_HANDLE_LOCKED, 0.4, 0.2));
    // The four refused drags share one shape, so this single comparison covers them all.
    EXPECT_TRUE(Same(s, Trapezoid45()));
}

TEST(GroovePictureDrags, ValuesBeyondTheirRangesAreRefused) {
    struct SCase {
        const char* what;
        int handle;
        double x;
        double y;
    };
    // Each case would push one value out of its range: a run of 0 or less, a depth outside 0 to
    // 100, a right flank starting at 0.8 behind the land's start at 0.75, or a land of 1.01.
    const SCase cases[] = {
        {"an upright left flank", GROOVE_HANDLE_LEFT_FLANK_END, 0.0, 0.25},
        {"a left flank leaning back", GROOVE_HANDLE_LEFT_FLANK_END, -0.1, 0.25},
        {"a depth above 100 periods", GROOVE_HANDLE_DEPTH, 0.4, 120.0},
        {"a negative depth", GROOVE_HANDLE_DEPTH, 0.4, -0.1},
        {"a right flank past the land", GROOVE_HANDLE_RIGHT_FLANK_START, 0.8, 0.25},
        {"a land of the whole period", GROOVE_HANDLE_LAND_START, -0.01, 0.0},
    };
    for (const SCase& c : cases) {
        SGrooveShape s = Trapezoid45();
        EXPECT_FALSE(DragGrooveHandle(s, kGrooveKindTrapezoid, 0, c.handle, c.x, c.y)) << c.what;
        EXPECT_TRUE(Same(s, Trapezoid45())) << c.what;
    }
    // The lamellar depth follows the pointer, nothing else.
    SGrooveShape lamellar = Trapezoid45();
    lamellar.left = lamellar.right = 89.9999;
    // Unlike the common trapezoid, this variant keeps its angles when the depth changes, so the
    // flanks stay nearly upright.
    ASSERT_TRUE(DragGrooveHandle(lamellar, kGrooveKindTrapezoid, 1, GROOVE_HANDLE_DEPTH, 0.4, 0.6));
    EXPECT_DOUBLE_EQ(lamellar.depth, 0.6);
    EXPECT_DOUBLE_EQ(lamellar.left, 89.9999);
    EXPECT_DOUBLE_EQ(lamellar.ridge, 0.25);
    EXPECT_FALSE(
        DragGrooveHandle(lamellar, kGrooveKindTrapezoid, 1, GROOVE_HANDLE_DEPTH, 0.4, 100.5));
    // The refused 100.5 leaves the 0.6 set by the accepted drag before it.
    EXPECT_DOUBLE_EQ(lamellar.depth, 0.6);
}

} // namespace
