/*
 * Maps a groove profile between world units, where one period runs from x = 0 to 1, and screen
 * pixels, and lets a pointer reshape it. FindGrooveHandle compares a pointer column with the
 * profile's corners in pixels and returns a mode and a handle. DragGrooveHandle takes that handle
 * with a pointer position in world units and turns it into a new angle, width or depth. Kind and
 * variant must be the same in both calls, since they decide which handles exist and what a handle
 * means. Refused edits, zooms and drags are reported by returning false.
 */
#include "kernel/groove_picture.h"

#include "common/constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Degrees. Both ends stay clear of 0 and 90, so the tangent of an accepted angle is finite and
// above zero and can be divided by.
constexpr double kMinAngle = 1e-6, kMaxAngle = 89.999999;
constexpr double kMaxDepth = 100.0;

// Written so that NaN fails.
bool Within(double v, double lo, double hi) {
    return v >= lo && v <= hi;
}

bool IsAngle(double degrees) {
    return Within(degrees, kMinAngle, kMaxAngle);
}

// A division by zero upstream gives an infinite t and hence 90 degrees, which IsAngle then
// refuses; a negative t gives a negative angle, refused as well.
double AtanDegrees(double t) {
    return std::atan(t) * kDegreesPerRadian;
}

int Clamped(double pixel) {
    // NaN lands on the left or top edge of the range: it has no place of its own.
    if (!(pixel > -SGrooveMapping::kPixelLimit))
        return -SGrooveMapping::kPixelLimit;
    // Both limits are applied before the cast, because converting a double outside the range of
    // int is undefined.
    if (pixel > SGrooveMapping::kPixelLimit)
        return SGrooveMapping::kPixelLimit;
    return static_cast<int>(pixel);
}

bool Near(int px, int column) {
    return std::abs(px - column) <= kGrooveHandleReach;
}

// Strictly inside the ridge's columns moved inwards by the reach.
bool OnRidge(int px, int first, int last) {
    // Empty when the columns are no more than twice the reach apart. With a reach of 3, columns
    // 100 and 200 leave 104 to 196.
    return px > first + kGrooveHandleReach && px < last - kGrooveHandleReach;
}

} // namespace

// Pixels per world unit, taken from the width alone and used for both axes, so angles keep their
// look. An empty or NaN span or an empty rectangle gives 0, which the inverse mappings test before
// dividing.
double SGrooveMapping::Scale() const {
    const double span = view.xMax - view.xMin;
    const int width = rect.right - rect.left;
    if (!(span > 0.0) || width <= 0)
        return 0.0;
    return width / span;
}

int SGrooveMapping::ToPixelX(double x) const {
    return Clamped(rect.left + Scale() * (x - view.xMin));
}

int SGrooveMapping::ToPixelY(double y) const {
    const double s = Scale();
    // Pixel rows grow downwards, so y is subtracted. Centred, the middle of the y range sits at
    // the middle of the rectangle; otherwise yMin sits on the bottom edge and yMax has no
    // influence. With bottom 200, scale 100 and yMin 0, y = 0.5 lands on row 150.
    if (centreVertically)
        return Clamped(rect.top + (rect.bottom - rect.top) / 2.0 -
                       s * (y - (view.yMin + view.yMax) / 2.0));
    return Clamped(rect.bottom - s * (y - view.yMin));
}

double SGrooveMapping::ToWorldX(double px) const {
    const double s = Scale();
    return s > 0.0 ? view.xMin + (px - rect.left) / s : view.xMin;
}

double SGrooveMapping::ToWorldY(double py) const {
    const double s = Scale();
    if (!(s > 0.0))
        return view.yMin;
    if (centreVertically)
        return (view.yMin + view.yMax) / 2.0 + (rect.top + (rect.bottom - rect.top) / 2.0 - py) / s;
    return view.yMin + (rect.bottom - py) / s;
}

// Moves each edge by a fraction k of the current span, so the span is multiplied by 1 + 2k going
// out and 1 - 2k going in. One step each way therefore does not restore the view exactly. The
// limit is tested against the size before the step, so the last step may pass it.
bool ZoomGrooveView(SGrooveView& view, double pixelsPerPeriod, bool out) {
    const double dx = (view.xMax - view.xMin) * kGrooveZoomStep;
    const double dy = (view.yMax - view.yMin) * kGrooveZoomStep;
    if (out) {
        if (!(pixelsPerPeriod > kGrooveMinPeriodPixels))
            return false;
        view.xMin -= dx;
        view.xMax += dx;
        view.yMin -= dy;
        view.yMax += dy;
    } else {
        if (!(pixelsPerPeriod < kGrooveMaxPeriodPixels))
            return false;
        view.xMin += dx;
        view.xMax -= dx;
        view.yMin += dy;
        view.yMax -= dy;
    }
    return true;
}

void PanGrooveView(SGrooveMapping& mapping, double px, double py) {
    // The point now under (px, py) is where the origin goes: shifting the range by it puts
    // the origin there, whatever the scale.
    const double x = mapping.ToWorldX(px), y = mapping.ToWorldY(py);
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    // Both coordinates were read before this, as ToWorldX and ToWorldY depend on the edges changed
    // here. A view of 0 to 1 with the pointer at x = 0.25 becomes -0.25 to 0.75; the span, and so
    // the scale, is unchanged.
    mapping.view.xMin -= x;
    mapping.view.xMax -= x;
    mapping.view.yMin -= y;
    mapping.view.yMax -= y;
}

SGrooveHover FindGrooveHandle(const SGrooveShape& shape, int kind, int variant,
                              const SGrooveMapping& mapping, int px) {
    const auto hit = [](int mode, int handle) { return SGrooveHover{mode, handle}; };
    if (kind == kGrooveKindTrapezoid) {
        const double wL = shape.GetLeftSlopeWidth();
        const int leftTop = mapping.ToPixelX(wL);
        const int rightTop = mapping.ToPixelX(wL + shape.ridge);
        const int landStart = mapping.ToPixelX(1.0 - shape.land);
        switch (variant) {
        case 0:
            // Order decides where zones overlap: on a narrow ridge the left corner wins over the
            // right one.
            if (Near(px, leftTop))
                return hit(GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_LEFT_FLANK_END);
            if (OnRidge(px, leftTop, rightTop))
                return hit(GROOVE_HOVER_DEPTH, GROOVE_HANDLE_DEPTH);
            if (Near(px, rightTop))
                return hit(GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_RIGHT_FLANK_START);
            // The column exactly one reach before landStart belongs to the flank here, whereas the
            // sine branch, using OnRidge, gives it to the land start.
            if (px >= rightTop + kGrooveHandleReach && px <= landStart - kGrooveHandleReach)
                return hit(GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_RIGHT_FLANK);
            if (Near(px, landStart))
                return hit(GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_LAND_START);
            break;
        case 1:
            if (OnRidge(px, leftTop, rightTop))
                return hit(GROOVE_HOVER_DEPTH, GROOVE_HANDLE_DEPTH);
            if (px >= rightTop && px <= landStart)
                return hit(GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_RIGHT_FLANK);
            break;
        case 2:
        case 3:
            // These variants reuse the depth handle, but with the apex mode; DragGrooveHandle
            // picks the apex routine from the variant.
            if (Near(px, leftTop))
                return hit(GROOVE_HOVER_APEX, GROOVE_HANDLE_DEPTH);
            break;
        default:
            break;
        }
    } else if (kind == kGrooveKindSineTrapezoid) {
        const double wL = shape.GetLeftSineWidth();
        const int leftTop = mapping.ToPixelX(wL);
        const int rightTop = mapping.ToPixelX(wL + shape.ridge);
        const int landStart = mapping.ToPixelX(1.0 - shape.land);
        if (variant == 0) {
            if (Near(px, leftTop))
                return hit(GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_SINE_LEFT_FLANK_END);
            if (OnRidge(px, leftTop, rightTop))
                return hit(GROOVE_HOVER_DEPTH, GROOVE_HANDLE_SINE_DEPTH);
            if (Near(px, rightTop))
                return hit(GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_SINE_RIGHT_FLANK_START);
            if (OnRidge(px, rightTop, landStart))
                return hit(GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_SINE_RIGHT_FLANK);
            if (Near(px, landStart))
                return hit(GROOVE_HOVER_HORIZONTAL, GROOVE_HANDLE_SINE_LAND_START);
        } else if (variant == 1 && Near(px, leftTop)) {
            return hit(GROOVE_HOVER_DEPTH, GROOVE_HANDLE_SINE_DEPTH);
        }
    }
    return {};
}

// The circle has centre (0.5, 0) and radius 0.5, so (0.5, 2) projects to (0.5, 0.5). At the centre
// there is no direction, and the outputs are left unwritten.
bool ProjectOnApexCircle(double x, double y, double* apexX, double* apexY) {
    const double o = x - 0.5;
    const double r = std::sqrt(o * o + y * y);
    if (!(r > 0.0))
        return false;
    *apexX = 0.5 + 0.5 * o / r;
    *apexY = 0.5 * y / r;
    return true;
}

namespace {

// The apex of a triangle over the period at the pointer: the left flank keeps the old depth's
// reach to x, the depth follows y, and the right flank closes the period.
bool DragTriangularApex(SGrooveShape& s, double x, double y) {
    const double left = AtanDegrees(s.depth / x);
    if (!IsAngle(left) || !Within(y, 0.0, kMaxDepth))
        return false;
    // The left flank uses y / tan(left) of the period and the right one gets the rest. With depth
    // 0.5, the pointer at (0.5, 0.25) gives left 45, a remaining width of 0.75 and right about
    // 18.4 degrees. If nothing remains, the result is 90 or negative and is refused, as is y = 0.
    const double right = AtanDegrees(y / (1.0 - y / std::tan(left * kRadiansPerDegree)));
    if (!IsAngle(right))
        return false;
    s.left = left;
    s.right = right;
    s.depth = y;
    return true;
}

// The apex of a right-angled tooth lies on the half circle over the period (Thales): the left
// angle is the direction from (0, 0) to the pointer's projection on it, atan(ay / ax), which
// equals atan2(y, o + r) with o = x − ½ and r the distance from the centre, also at x = ½.
bool DragSawtoothApex(SGrooveShape& s, double x, double y) {
    double ax = 0.0, ay = 0.0;
    if (!ProjectOnApexCircle(x, y, &ax, &ay))
        return false;
    const double o = x - 0.5;
    // Only the direction from the centre counts, not the distance: (0.5, 2) gives atan2(2, 2), so
    // 45 degrees on both sides.
    const double left = std::atan2(y, o + std::sqrt(o * o + y * y)) * kDegreesPerRadian;
    if (!IsAngle(left) || !IsAngle(90.0 - left))
        return false;
    // UpdateDependent works on the new angles, so they are written first and the whole shape is
    // put back if it refuses.
    const SGrooveShape before = s;
    s.left = left;
    s.right = 90.0 - left;
    if (!s.UpdateDependent(4)) {
        s = before;
        return false;
    }
    return true;
}

// ridge := x − wL − wR·(1 − y / depth): the right flank moved so that it runs through the
// pointer; a flat groove has no flank to move.
double RidgeThroughPointer(const SGrooveShape& s, double wL, double wR, double x, double y) {
    // Callers must ensure depth > 0. With wL 0.2, wR 0.3, depth 0.5 and the pointer at (0.75,
    // 0.25), the ridge becomes 0.4: the flank then falls from x = 0.6 to 0.9 and is at half depth
    // at 0.75.
    return x - wL - wR * (1.0 - y / s.depth);
}

} // namespace

bool DragGrooveHandle(SGrooveShape& s, int kind, int variant, int handle, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    if (kind == kGrooveKindTrapezoid) {
        const bool common = variant == 0, lamellar = variant == 1;
        switch (handle) {
        case GROOVE_HANDLE_LEFT_FLANK_END:
            // The flank starts at (0, 0) and must reach the depth at x: depth 0.5 at x = 0.5 asks
            // for 45 degrees. The pointer's y plays no part.
            return common && s.SetTrapezoidParameter(0, AtanDegrees(s.depth / x));
        case GROOVE_HANDLE_DEPTH:
            if (common)
                return s.SetTrapezoidParameter(4, y);
            if (lamellar) {
                if (!Within(y, 0.0, kMaxDepth))
                    return false;
                // Writes the depth directly, without SetTrapezoidParameter, and accepts 0; the
                // right flank handle then refuses to move until the depth is positive again.
                s.depth = y;
                return true;
            }
            if (variant == 2)
                return DragTriangularApex(s, x, y);
            if (variant == 3)
                return DragSawtoothApex(s, x, y);
            return false;
        case GROOVE_HANDLE_RIGHT_FLANK_START:
            // The run is what lies between the pointer and the land: depth 0.2, land 0.1 and x =
            // 0.7 leave 0.2, hence 45 degrees.
            return common && s.SetTrapezoidParameter(1, AtanDegrees(s.depth / (1.0 - s.land - x)));
        case GROOVE_HANDLE_RIGHT_FLANK:
            if (!(common || lamellar) || !(s.depth > 0.0))
                return false;
            return s.SetTrapezoidParameter(
                2, RidgeThroughPointer(s, s.GetLeftSlopeWidth(), s.GetRightSlopeWidth(), x, y));
        case GROOVE_HANDLE_LAND_START:
            return common && s.SetTrapezoidParameter(3, 1.0 - x);
        default:
            return false;
        }
    }
    if (kind == kGrooveKindSineTrapezoid) {
        const bool common = variant == 0;
        switch (handle) {
        case GROOVE_HANDLE_SINE_LEFT_FLANK_END:
            // Sine flanks are set by the reciprocal of twice their width, not by an angle: a flank
            // ending at x = 0.25 gives 2.
            return common && s.SetSineParameter(0, 1.0 / (2.0 * x));
        case GROOVE_HANDLE_SINE_DEPTH:
            return (common || variant == 1) && s.SetSineParameter(4, y);
        case GROOVE_HANDLE_SINE_RIGHT_FLANK_START:
            return common && s.SetSineParameter(1, 1.0 / (2.0 * (1.0 - x - s.land)));
        case GROOVE_HANDLE_SINE_RIGHT_FLANK:
            if (!common || !(s.depth > 0.0))
                return false;
            return s.SetSineParameter(
                2, RidgeThroughPointer(s, s.GetLeftSineWidth(), s.GetRightSineWidth(), x, y));
        case GROOVE_HANDLE_SINE_LAND_START:
            return common && s.SetSineParameter(3, 1.0 - x);
        default:
            return false;
        }
    }
    return false;
}
