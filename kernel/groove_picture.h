// The picture of one period of a groove, without a window: how the pictures of the groove
// profile (Lumavex's border graph, Sulcarel's profile graph) map period units to pixels, which
// part of a trapezoid or sine-trapezoid outline lies under the pointer, and what dragging that
// part does to the SGrooveShape, through its validating setters.
//
// One scale serves both axes, so a groove keeps its proportions on the screen: with the
// drawing rectangle (left, top, right, bottom) and the range shown (x and y from minimum to
// maximum, period units), s = (right − left) / (x max − x min) pixels per period and
//   X = left + s·(x − x min),   Y = bottom − s·(y − y min)        (truncated to integers);
// the y range only places the picture vertically. A picture centred vertically (Sulcarel's
// trigonometric series, which swings about zero) puts the middle of the y range at the middle
// of the rectangle instead: Y = top + (bottom − top)/2 − s·(y − (y min + y max)/2).
//
// Handles (the numbers both pictures give them; 0 none, 1 the lock of a drag that may not edit):
//   common trapezoid       2 end of the left flank, 3 the ridge (depth), 4 start of the right
//                          flank, 5 the right flank, 6 start of the land
//   lamellar               3 the ridge (depth), 5 the right wall
//   triangular, sawtooth   3 the apex
//   common sine trapezoid  7 end of the left flank, 8 the ridge (depth), 9 start of the right
//                          flank, 10 the right flank, 11 start of the land
//   sinusoidal             8 the top (depth)
// The hover modes: 3 a horizontal handle, 4 a depth handle, 5 the apex.
//
//   SGrooveMapping map{{0, 0, 500, 300}, SGrooveView{}};
//   const SGrooveHover hover = FindGrooveHandle(shape, 0, 0, map, px);  // px on the outline
//   if (hover.handle != 0 && DragGrooveHandle(shape, 0, 0, hover.handle,
//                                             map.ToWorldX(px), map.ToWorldY(py)))
//       ...;                                                           // the shape changed
#pragma once

#include "kernel/groove_shape.h"

// A range of the picture in period units.
struct SGrooveView {
    double xMin = -0.1;
    double yMin = -0.1;
    double xMax = 1.1;
    double yMax = 1.1;

    bool operator==(const SGrooveView&) const = default;
};

// A rectangle in pixels by its edges; right and bottom are the first pixels outside.
struct SGroovePixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct SGrooveMapping {
    SGroovePixelRect rect;
    SGrooveView view;
    // The middle of the y range at the middle of the rectangle (see above).
    bool centreVertically = false;

    // Pixels per period unit, on both axes; 0 for an empty x range or rectangle.
    double Scale() const;
    // The pixel of a point; values beyond ±kPixelLimit are held there, so that a picture
    // panned or zoomed far off still maps to integers.
    int ToPixelX(double x) const;
    int ToPixelY(double y) const;
    // The point of a pixel (window coordinates, the rectangle's origin included).
    double ToWorldX(double px) const;
    double ToWorldY(double py) const;

    static constexpr int kPixelLimit = 1 << 28;
};

// The zoom and pan steps of the pictures' tools.
inline constexpr double kGrooveZoomStep = 1.0 / 50.0; // of each span, to either side
inline constexpr double kGrooveMinPeriodPixels = 2.0;
inline constexpr double kGrooveMaxPeriodPixels = 10000.0;

// One step of the zoom tool: `out` widens each side of the range by kGrooveZoomStep of its span
// while one period is wider than kGrooveMinPeriodPixels; otherwise it narrows them while a
// period is narrower than kGrooveMaxPeriodPixels. False, the range kept, at those limits.
bool ZoomGrooveView(SGrooveView& view, double pixelsPerPeriod, bool out);
// The pan tool: the range shifted so that the point (0, 0) lands on the pixel (px, py).
void PanGrooveView(SGrooveMapping& mapping, double px, double py);

// ---- handles

enum EGrooveHandle : int {
    GROOVE_HANDLE_NONE = 0,
    GROOVE_HANDLE_LOCKED = 1,
    GROOVE_HANDLE_LEFT_FLANK_END = 2,
    GROOVE_HANDLE_DEPTH = 3, // also the apex of a triangular or sawtooth groove
    GROOVE_HANDLE_RIGHT_FLANK_START = 4,
    GROOVE_HANDLE_RIGHT_FLANK = 5,
    GROOVE_HANDLE_LAND_START = 6,
    GROOVE_HANDLE_SINE_LEFT_FLANK_END = 7,
    GROOVE_HANDLE_SINE_DEPTH = 8,
    GROOVE_HANDLE_SINE_RIGHT_FLANK_START = 9,
    GROOVE_HANDLE_SINE_RIGHT_FLANK = 10,
    GROOVE_HANDLE_SINE_LAND_START = 11,
};

enum EGrooveHoverMode : int {
    GROOVE_HOVER_NONE = 0,
    GROOVE_HOVER_HORIZONTAL = 3,
    GROOVE_HOVER_DEPTH = 4,
    GROOVE_HOVER_APEX = 5,
};

// Kinds of shape the handles belong to: 0 the trapezoid family (variant 0 common, 1 lamellar,
// 2 triangular, 3 sawtooth; left and right in degrees), 1 the sine trapezoids (variant 0
// common, 1 sinusoidal; left and right the flank frequencies).
inline constexpr int kGrooveKindTrapezoid = 0;
inline constexpr int kGrooveKindSineTrapezoid = 1;

struct SGrooveHover {
    int mode = GROOVE_HOVER_NONE;
    int handle = GROOVE_HANDLE_NONE;
};

// How near the pointer must be to a handle's column, in pixels.
inline constexpr int kGrooveHandleReach = 2;

// The handle at pixel column px of a pointer that lies on the outline (the caller has found the
// profile's ink under it), tested in the pictures' order: common trapezoid 2, 3, 4, 5, 6;
// lamellar 3, 5; triangular and sawtooth the apex; common sine trapezoid 7, 8, 9, 10, 11;
// sinusoidal 8. "At x = a" means within kGrooveHandleReach pixels of X(a); the ridges count
// strictly between their corners' columns moved 2 pixels inwards, the right flanks between
// those columns (the lamellar wall with them). No match, or another kind: mode 0, handle 0.
SGrooveHover FindGrooveHandle(const SGrooveShape& shape, int kind, int variant,
                              const SGrooveMapping& mapping, int px);

// The point on the upper half of the circle over the period (diameter (0, 0) to (1, 0)) nearest
// to (x, y): where the apex of a tooth whose flanks meet at a right angle can lie. False at the
// circle's centre, which has no nearest point.
bool ProjectOnApexCircle(double x, double y, double* apexX, double* apexY);

// Dragging `handle` of the shape to the point (x, y) in period units: the new value through the
// shape's setters, which refuse what would not close the period or leaves its range. True when
// the value was accepted (the shape may then be as it was, for a value equal to the old one);
// false leaves the shape as it was. A handle that does not belong to the shape is refused.
//   2  left angle := atan(depth / x)                  4  right angle := atan(depth / (1 − l − x))
//   3  depth := y (common: both flanks keep their runs; lamellar: nothing else changes)
//   5  ridge := x − wL − wR·(1 − y / depth), the land the opposite way
//   6  land := 1 − x, the right angle taking up the rest
//   3 (triangular) left := atan(depth / x) with the old depth, depth := y,
//                  right := atan(y / (1 − y / tan left))
//   3 (sawtooth)   the pointer projected on the apex circle: left := atan2(y, x − ½ + r) (r the
//                  pointer's distance from (½, 0)), right := 90° − left, depth from the angles
//   7  left frequency := 1 / (2x)                    9  right frequency := 1 / (2 (1 − x − l))
//   8  depth := y                                    10 ridge as 5, the land taking up the rest
//   11 land := 1 − x, the right frequency taking up the rest
bool DragGrooveHandle(SGrooveShape& shape, int kind, int variant, int handle, double x, double y);
