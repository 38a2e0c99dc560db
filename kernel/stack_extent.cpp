/*
 * Measures how tall a border or a run of layers is, and how thick a layer is at right angles to
 * the groove facets. The height queries take a border's bottom and top from GetBorderExtent and
 * work in fractions of the period, so layer shifts in nanometres are divided by the period before
 * they are added. The facet query works in nanometres and radians: it first requires the borders
 * above and below the layer to have matching grooves, then turns their relative displacement into
 * one normal distance per flank.
 */
#include "kernel/stack_extent.h"

#include "common/constants.h"
#include "kernel/layer_media.h"
#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/units.h"

#include <cmath>

namespace {

bool Near(double a, double b) {
    return std::fabs(a - b) <= kFacetLayerSizeTolerance;
}

double Nm(const CRealParam& p) {
    return p.GetValueIn(LENGTH_UNIT_NM);
}

double Grad(const CRealParam& p) {
    return p.GetValueIn(ANGLE_UNIT_GRAD);
}

// The independent sizes of two trapezoid-family borders of one type and one dependent code.
bool SameGroove(const CBorderParams& u, const CBorderParams& w, int type, int dependent) {
    // The size named by the dependent code is left out of the comparison because it follows from
    // the others.
    if (type == BORDER_SAWTOOTH) {
        // A sawtooth is fixed by its one given size.
        switch (dependent) {
        case 0:
            return Near(Grad(u.LeftAngle()), Grad(w.LeftAngle()));
        case 1:
            return Near(Grad(u.RightAngle()), Grad(w.RightAngle()));
        case 4:
            return Near(Nm(u.Depth()), Nm(w.Depth()));
        default:
            return true;
        }
    }
    if (dependent != 4 && !Near(Nm(u.Depth()), Nm(w.Depth())))
        return false;
    if (dependent != 0 && !Near(Grad(u.LeftAngle()), Grad(w.LeftAngle())))
        return false;
    if (dependent != 1 && !Near(Grad(u.RightAngle()), Grad(w.RightAngle())))
        return false;
    if (dependent != 2 && !Near(Nm(u.RidgeWidth()), Nm(w.RidgeWidth())))
        return false;
    if (dependent != 3 && !Near(Nm(u.BottomWidth()), Nm(w.BottomWidth())))
        return false;
    return true;
}

} // namespace

bool FacetNormalDistance(double h, double beta, double dy, double dx, double* distance) {
    const double e = std::sqrt(dx * dx + dy * dy);
    // The quotient loses the quadrant, so adding π to a negative result brings g into [0, π). With
    // dx = 0 and dy > 0 the quotient is infinite and g ends as π/2 for either sign of zero.
    double g = std::atan(dy / -dx);
    if (g < 0.0)
        g += kPi;
    const double eta = g - beta;
    const double facet = h / std::sin(beta);
    // The comparison is negated so that NaN is refused too: dx = dy = 0 gives 0/0 and ends here.
    // For h = 200, β = 45°, dx = 0 and dy = 100, η is 45°, the foot lies at 70.7 of 282.8, and the
    // distance is 70.7.
    if (!(std::fabs(e * std::cos(eta)) <= facet) || eta <= 0.0 || eta >= kPi)
        return false;
    *distance = e * std::sin(eta);
    return true;
}

// On failure the output is left unwritten.
bool CInParams::GetProfileHeight(int border, int i, int j, double* height) const {
    double bottom = 0.0, top = 0.0;
    if (!GetBorderExtent(border, i, j, true, &bottom, &top))
        return false;
    *height = top - bottom;
    return true;
}

// A return of 0 is ambiguous: only `ok` tells a failed border from an empty range, which counts as
// success.
double CInParams::GetVerticalShift(int a, int b, int i, int j, bool* ok) const {
    if (ok != nullptr)
        *ok = true;
    if (a > b)
        return 0.0;
    // −1 selects the middle section, rounded down: index 2 of 5, index 1 of 4.
    if (i == -1)
        i = (MeridionalSections().GetValue() - 1) / 2;
    if (j == -1)
        j = (SagittalSections().GetValue() - 1) / 2;
    const int e = GetLastLayerIndex(*this);
    const double period = PeriodNm(*this);

    auto extent = [&](int layer, double* bottom, double* top) {
        if (GetBorderExtent(GetLayerList().GetLayer(layer)->GetBorderIndex(), i, j, true, bottom,
                            top))
            return true;
        if (ok != nullptr)
            *ok = false;
        return false;
    };

    double bottom = 0.0, top = 0.0;
    if (a == 0 && (b == 0 || (b == 1 && e == 1))) {
        // The stack holds one border: its own height.
        if (!extent(1, &bottom, &top))
            return 0.0;
        return top - bottom;
    }
    // The outermost layers, 0 and e, add no thickness, so the range is cut to the layers between
    // them. With e = 3, the range 0..3 becomes 1..2, bounded by the borders of layers 1 and 3.
    if (a == e)
        return 0.0;
    if (a == 0)
        a = 1;
    if (b == e)
        b = e - 1;
    double upperBottom = 0.0, upperTop = 0.0;
    if (!extent(a, &upperBottom, &upperTop))
        return 0.0;
    double lowerBottom = 0.0, lowerTop = 0.0;
    if (!extent(b + 1, &lowerBottom, &lowerTop))
        return 0.0;
    double thickness = 0.0;
    for (int k = a; k <= b; ++k)
        thickness += GetLayerList().GetLayer(k)->Shift().GetValueIn(LENGTH_UNIT_NM) / period;
    // Top 0.2, thickness 0.5 and lower bottom −0.1 give 0.8 periods.
    return upperTop + thickness - lowerBottom;
}

bool CInParams::GetFacetLayerThickness(double* left, double* right, int layer) const {
    const int a = layer;
    // The layer needs a border on both sides, its own and that of layer a + 1.
    if (a < 1 || a > GetLastLayerIndex(*this) - 1)
        return false;
    const CBorderParams& u = *GetLayerBorder(a);
    const CBorderParams& w = *GetLayerBorder(a + 1);
    const int type = u.ShapeType().GetValue();
    const int dependent = u.TraDependent().GetValue();
    if (type != w.ShapeType().GetValue() || type < BORDER_TRAPEZOIDAL || type > BORDER_SAWTOOTH ||
        u.ProfileChanging().GetValue() != w.ProfileChanging().GetValue() ||
        dependent != w.TraDependent().GetValue())
        return false;
    if (!SameGroove(u, w, type, dependent))
        return false;

    *left = 0.0;
    *right = 0.0;
    const CLayerParams& upper = *GetLayerList().GetLayer(a);
    const CLayerParams& lower = *GetLayerList().GetLayer(a + 1);
    // The lower border is the upper one moved down by the layer's thickness and sideways by the
    // difference of the two profile offsets; the layer's thickness normal to a facet is the
    // normal distance of that displacement from the facet.
    const double dx = Nm(lower.ProfileOffset()) - Nm(upper.ProfileOffset());
    const double dy = Nm(upper.Shift());
    const double h = Nm(u.Depth());
    const double leftAngle = u.LeftAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    const double rightAngle = u.RightAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    const bool haveLeft = FacetNormalDistance(h, leftAngle, dy, dx, left);
    // The right flank is handled as a mirrored left one, hence the negated dx.
    const bool haveRight = FacetNormalDistance(h, rightAngle, dy, -dx, right);
    // −1 marks a flank without a distance; one valid flank is enough for success. The earlier
    // refusals leave both outputs untouched.
    if (!haveLeft)
        *left = -1.0;
    if (!haveRight)
        *right = -1.0;
    return haveLeft || haveRight;
}
