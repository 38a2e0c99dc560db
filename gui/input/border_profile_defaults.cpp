#include "gui/input/border_profile_defaults.h"

#include "common/constants.h"
#include "gui/input/lvx_in_params.h"
#include "kernel/layer_media.h"
#include "kernel/shape_solvers.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <cmath>

namespace {

CBorderParams* BorderOf(CLvxInParams* in, int border) {
    return in ? in->GetBorderPool().GetBorder(border) : nullptr;
}

// The value in nanometres (degrees for an angle), which becomes the display unit.
void SetLength(CRealParam& length, double nm) {
    length.SetUnit(LENGTH_UNIT_NM);
    length.SetValue(nm);
}

void SetAngle(CRealParam& angle, double degrees) {
    angle.SetUnit(ANGLE_UNIT_DEG);
    angle.SetValue(degrees);
}

struct STrapezoid {
    double left, right;      // degrees
    double ridge, land, top; // nm; `top` is the depth
};

void SetTrapezoid(CBorderParams& b, const STrapezoid& t, int dependent) {
    SetAngle(b.LeftAngle(), t.left);
    SetAngle(b.RightAngle(), t.right);
    SetLength(b.RidgeWidth(), t.ridge);
    SetLength(b.BottomWidth(), t.land);
    SetLength(b.Depth(), t.top);
    b.TraDependent() = dependent;
}

void SetSineTrapezoid(CBorderParams& b, double frequency, double ridge, double land, double depth) {
    b.LeftSineFrequency() = frequency;
    b.RightSineFrequency() = frequency;
    SetLength(b.SintraRidgeWidth(), ridge);
    SetLength(b.SintraBottomWidth(), land);
    SetLength(b.SintraDepth(), depth);
    b.SintraDependent() = SINTRA_DERIVED_BOTTOM;
}

} // namespace

void SetDefaultCommonTrapezoidProfile(CLvxInParams* in, int border) {
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return;
    const double p = PeriodNm(*in);
    SetTrapezoid(*b, {45, 45, p / 4, p / 4, p / 4}, TRA_DERIVED_RIDGE);
}

void SetDefaultLamellarProfile(CLvxInParams* in, int border) {
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return;
    const double p = PeriodNm(*in);
    // Nearly vertical walls: 89.9999° is the steepest angle a border takes. The ridge closes
    // the period, T = P − B − H·(cot L + cot R), a hair under P/2.
    STrapezoid t{89.9999, 89.9999, p / 2, p / 2, p / 4};
    double left = t.left, right = t.right, depth = t.top, land = t.land, ridge = t.ridge;
    if (SolveTrapezoidShape(&left, &ridge, &depth, &right, &land, p, TRA_DERIVED_RIDGE))
        t.ridge = ridge;
    SetTrapezoid(*b, t, TRA_DERIVED_RIDGE);
}

void SetDefaultTriangularProfile(CLvxInParams* in, int border) {
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return;
    const double p = PeriodNm(*in);
    const double depth = std::tan(25.0 * kRadiansPerDegree) * p / 2;
    SetTrapezoid(*b, {25, 25, 0, 0, depth}, TRA_DERIVED_DEPTH);
}

void SetDefaultTrapezoidProfile(CLvxInParams* in, int border) {
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return;
    const double p = PeriodNm(*in);
    SetTrapezoid(*b, {15, 75, 0, 0, p / 4}, TRA_DERIVED_LEFT_ANGLE);
}

void SetDefaultSineTrapezoidProfile(CLvxInParams* in, int border) {
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return;
    const double p = PeriodNm(*in);
    SetSineTrapezoid(*b, 2, p / 4, p / 4, p / 4);
}

void SetDefaultSinusoidalProfile(CLvxInParams* in, int border) {
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return;
    const double p = PeriodNm(*in);
    SetSineTrapezoid(*b, 1, 0, 0, p / 4);
}

void ResetBorderPolyProfile(CLvxInParams* in, int border) {
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return;
    b->ScaleCoeffPoly() = 1;
    SetDefaultPolyProfile(b->PolyProfile());
}

void ResetBorderTrigProfile(CLvxInParams* in, int border) {
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return;
    b->ScaleCoeffTrig() = 1;
    SetDefaultTrigProfile(b->TrigProfile());
}

void ResetBorderCubicSplineProfile(CLvxInParams* in, int border) {
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return;
    SetDefaultCubicSplineProfile(b->SplineProfile());
}
