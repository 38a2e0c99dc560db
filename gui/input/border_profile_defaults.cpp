/*
 * Fills a border's profile groups with starting values and switches a polygon to a flat plane and
 * back. The shape setters fetch the border, derive lengths from the grating period and write them
 * through one shared helper per profile group, together with the marker of the quantity that
 * follows the others. The reset functions hand the border's own polygon, series or spline to the
 * model's default setters. The plane switch and its undo work as a pair: the first parks the
 * polygon in the profile's backup, the second consumes it, so their state lives in the profile and
 * not here.
 */
#include "gui/input/border_profile_defaults.h"

#include "common/constants.h"
#include "gui/input/lvx_in_params.h"
#include "kernel/layer_media.h"
#include "kernel/shape_solvers.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

CBorderParams* BorderOf(CLvxInParams* in, int border) {
    return in ? in->GetBorderPool().GetBorder(border) : nullptr;
}

// The value in nanometres (degrees for an angle), which becomes the display unit.
void SetLength(CRealParam& length, double nm) {
    // The unit goes first so that the number set next is taken in nanometres, not in the unit the
    // field had before.
    length.SetUnit(LENGTH_UNIT_NM);
    length.SetValue(nm);
}

void SetAngle(CRealParam& angle, double degrees) {
    angle.SetUnit(ANGLE_UNIT_DEG);
    angle.SetValue(degrees);
}

// Filled by position in brace lists, so the member order matters: two angles, then ridge, land and
// depth.
struct STrapezoid {
    double left, right;      // degrees
    double ridge, land, top; // nm; `top` is the depth
};

// Stores the five values as given and solves nothing, so the caller must pass a set that already
// closes the period for the chosen dependent quantity.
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
    // With cot 45° = 1 the ridge closes the period: for P = 1000 nm, 1000 − 250 − 250·(1 + 1) =
    // 250, which is P/4.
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
    // The solver works through pointers, so it gets copies; only the ridge is taken back and the
    // other four values stay exactly as chosen.
    double left = t.left, right = t.right, depth = t.top, land = t.land, ridge = t.ridge;
    // The argument order differs from STrapezoid's. For P = 1000 nm the flanks take about 0.0009
    // nm, giving a ridge near 499.9991; if the solver fails, the ridge stays P/2.
    if (SolveTrapezoidShape(&left, &ridge, &depth, &right, &land, p, TRA_DERIVED_RIDGE))
        t.ridge = ridge;
    SetTrapezoid(*b, t, TRA_DERIVED_RIDGE);
}

void SetDefaultTriangularProfile(CLvxInParams* in, int border) {
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return;
    const double p = PeriodNm(*in);
    // Each flank spans P/2 at 25°: P = 1000 nm gives 0.4663 · 500, about 233.2 nm. std::tan needs
    // radians.
    const double depth = std::tan(25.0 * kRadiansPerDegree) * p / 2;
    SetTrapezoid(*b, {25, 25, 0, 0, depth}, TRA_DERIVED_DEPTH);
}

void SetDefaultTrapezoidProfile(CLvxInParams* in, int border) {
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return;
    const double p = PeriodNm(*in);
    // cot 15° + cot 75° = 4, so a depth of P/4 makes the two flanks fill the period exactly, with
    // nothing left for ridge or land.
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
    // The coefficient scales the polygon's heights, so one left over from a loaded file would
    // distort the default shape.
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

namespace {

// Needs x and y of equal length, since x alone sets the loop's bound. The count must be set before
// UpdateSize, which fits the arrays to it; it holds the number of points, so two points give 2.
void SetPoints(CPolyProfile& p, const std::vector<double>& x, const std::vector<double>& y) {
    p.SegmentCount() = static_cast<int>(x.size());
    p.X().UpdateSize();
    p.Y().UpdateSize();
    for (size_t k = 0; k < x.size(); ++k) {
        p.X().GetAt(p.X().GetFirstIndex() + static_cast<int>(k)).SetValue(x[k]);
        p.Y().GetAt(p.Y().GetFirstIndex() + static_cast<int>(k)).SetValue(y[k]);
    }
}

} // namespace

void MakeAbsolutePlanePolygon(CPolyProfile& p) {
    // Filled locally and moved into the profile last; the copying must come before SetPoints,
    // which overwrites the same arrays.
    SPolyPlaneBackup kept;
    p.X().UpdateSize();
    p.Y().UpdateSize();
    // Every point is kept: a polygon whose wall stands at x = 1 before its last point would
    // otherwise come back joined to whatever followed in the arrays.
    const int n = std::min(p.X().GetCount(), p.Y().GetCount());
    for (int k = 0; k < n; ++k) {
        kept.x.push_back(p.X().GetAt(p.X().GetFirstIndex() + k).GetValue());
        kept.y.push_back(p.Y().GetAt(p.Y().GetFirstIndex() + k).GetValue());
    }
    kept.segmentCount = p.SegmentCount().GetValue();
    kept.randomizedPointCount = p.RandomizedPointCount().GetValue();
    kept.shiftFromBegin = p.RandomShiftFromBegin().GetValue();
    kept.shiftFromEnd = p.RandomShiftFromEnd().GetValue();
    kept.rmsRoughness = p.RmsRoughness().GetValue();
    kept.totalPointCount = p.TotalPointCount().GetValue();
    kept.segmentsBeforeRandomization = p.SegmentsBeforeRandomization().GetValue();
    kept.randomizedSectionCount = p.RandomizedSectionCount().GetValue();
    kept.randomizationStep = p.RandomizationStep().GetValue();
    kept.maxDeviationToRms = p.MaxDeviationToRms().GetValue();

    SetPoints(p, {0.0, 1.0}, {0.0, 0.0});
    p.TotalPointCount() = 0;
    p.RandomizedPointCount() = 0;
    p.RandomShiftFromBegin() = 0;
    p.RandomShiftFromEnd() = 0;
    p.RmsRoughness() = 0;
    p.SegmentsBeforeRandomization() = 0;
    p.RandomizedSectionCount() = 0;
    p.RandomizationStep() = 0;
    p.MaxDeviationToRms() = 0;
    p.UpdateSizes();
    p.AbsolutePlane() = 1;
    // A second switch replaces the first one's backup: appended, the two polygons would come
    // back as one.
    p.PlaneBackup() = std::move(kept);
}

bool EndAbsolutePlanePolygon(CPolyProfile& p) {
    // A reference into the profile, so emptying it below clears the stored backup itself.
    SPolyPlaneBackup& kept = p.PlaneBackup();
    bool restored = false;
    // Kept points are the only sign that a backup exists.
    if (!kept.x.empty()) {
        // The segment count is set again from the number of kept points.
        SetPoints(p, kept.x, kept.y);
        p.RandomizedPointCount() = kept.randomizedPointCount;
        p.RandomShiftFromBegin() = kept.shiftFromBegin;
        p.RandomShiftFromEnd() = kept.shiftFromEnd;
        p.RmsRoughness() = kept.rmsRoughness;
        p.TotalPointCount() = kept.totalPointCount;
        p.SegmentsBeforeRandomization() = kept.segmentsBeforeRandomization;
        p.RandomizedSectionCount() = kept.randomizedSectionCount;
        p.RandomizationStep() = kept.randomizationStep;
        p.MaxDeviationToRms() = kept.maxDeviationToRms;
        p.UpdateSizes();
        // Once emptied, a further call takes the default branch instead of restoring the same
        // polygon twice.
        kept = SPolyPlaneBackup();
        restored = true;
    } else {
        SetDefaultPolyProfile(p);
    }
    p.AbsolutePlane() = 0;
    return restored;
}
