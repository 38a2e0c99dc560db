/*
 * Completes one period of a grating profile whose top, bottom and two flanks must together fill
 * the period, computing the one or two quantities that the caller's selector names from the
 * remaining ones. One solver describes the flanks by angles in degrees and a depth, the other by
 * frequencies. Both copy the inputs first and write through the pointers only after the tests have
 * passed, so a false result leaves the caller's values unchanged.
 */
#include "kernel/shape_solvers.h"

#include "common/constants.h"

#include <algorithm>
#include <cmath>

namespace {

// The widest flank of a sine trapezoid is just under one period (a frequency of 0.5).
constexpr double kLowestFrequency = 0.5001;
// Least width a derived flank may have; it keeps the later division by 2w away from zero.
constexpr double kSintraWidth = 1e-14;

} // namespace

bool SolveTrapezoidShape(double* leftAngle, double* top, double* depth, double* rightAngle,
                         double* bottom, double period, int which) {
    constexpr double eps = kShapeSolverTolerance;
    const double P = period;
    const double T = *top, B = *bottom, H = *depth;
    const double L = *leftAngle, R = *rightAngle;
    const double tL = std::tan(L * kRadiansPerDegree), tR = std::tan(R * kRadiansPerDegree);
    switch (which) {
    case TRA_DERIVED_LEFT_ANGLE:
    case TRA_DERIVED_RIGHT_ANGLE: {
        // The flank that fills what the flats and the other flank leave: tan = H / width.
        const double tOther = which == TRA_DERIVED_LEFT_ANGLE ? tR : tL;
        double angle;
        if (H < eps) {
            // Without depth the other flank must be flat as well, and the derived angle is then 0.
            if (tOther > eps)
                return false;
            angle = 0.0;
        } else {
            // With P = 10, B = 2, T = 3, H = 2 and the other flank at 45°, w = 3 and the angle is
            // atan(2/3), about 33.7°.
            const double w = P - B - T - H / tOther;
            if (w < 0.0)
                return false;
            // A width of exactly 0 gets here: H / w is then infinite, atan yields 90° and the cap
            // applies.
            angle = std::min(std::atan(H / w) * kDegreesPerRadian, kGrazingDegrees);
        }
        (which == TRA_DERIVED_LEFT_ANGLE ? *leftAngle : *rightAngle) = angle;
        return true;
    }
    case TRA_DERIVED_RIDGE:
    case TRA_DERIVED_BOTTOM: {
        // The flat that remains: P − other flat − the two flank runs H·cot.
        const double r = P - (which == TRA_DERIVED_RIDGE ? B : T);
        if (r < 0.0)
            return false;
        double flat;
        if (H < eps) {
            if (tL > eps || tR > eps)
                return false;
            flat = r;
        } else {
            // A flank angle of 0 with a real depth makes its run infinite, so the negative flat is
            // refused below.
            flat = r - H / tL - H / tR;
            if (flat < 0.0)
                return false;
        }
        (which == TRA_DERIVED_RIDGE ? *top : *bottom) = flat;
        return true;
    }
    case TRA_DERIVED_DEPTH: {
        // H·(cot L + cot R) = r: H = r·sin L·sin R / sin(L + R), with sin(L + R) = sin(180° − L −
        // R).
        const double r = P - T - B;
        // r is the width left for both flanks: r = 6 with two 45° flanks gives H = 6 · 0.5 / 1 =
        // 3.
        if (r < 0.0)
            return false;
        if (r < eps) {
            if (tL >= eps || tR >= eps)
                return false;
            *depth = 0.0;
            return true;
        }
        *depth = r * std::sin(L * kRadiansPerDegree) * std::sin(R * kRadiansPerDegree) /
                 std::sin((180.0 - L - R) * kRadiansPerDegree);
        return true;
    }
    case TRA_SOLVE_BOTH_ANGLES: {
        // A right angle at the apex over the whole period: H = P·sin a·cos a = P·sin(2a)/2.
        if (T != 0.0 || B != 0.0 || H < eps)
            return false;
        const double e = 2.0 * H / P;
        // Depths above half the period have no solution; the negated test also refuses NaN.
        if (!(e <= 1.0))
            return false;
        // asin stays within 90°, so a is the smaller angle, at most 45°: H = 4 and P = 10 give e =
        // 0.8 and a ≈ 26.6°.
        const double a = std::asin(e) / 2.0 * kDegreesPerRadian;
        // The incoming angles only decide which side gets the smaller one; equal angles give it to
        // the right.
        if (L < R) {
            *leftAngle = a;
            *rightAngle = 90.0 - a;
        } else {
            *rightAngle = a;
            *leftAngle = 90.0 - a;
        }
        return true;
    }
    case TRA_SOLVE_RIGHT_ANGLE_AND_DEPTH:
    case TRA_SOLVE_LEFT_ANGLE_AND_DEPTH: {
        if (T != 0.0 || B != 0.0)
            return false;
        double left = L, right = R;
        if (which == TRA_SOLVE_RIGHT_ANGLE_AND_DEPTH)
            right = 90.0 - left;
        else
            left = 90.0 - right;
        *leftAngle = left;
        *rightAngle = right;
        *depth = P * std::sin(2.0 * std::min(left, right) * kRadiansPerDegree) / 2.0;
        return true;
    }
    default:
        return false;
    }
}

bool SolveSintraShape(double* leftFrequency, double* top, double* rightFrequency, double* bottom,
                      double period, int which) {
    const double P = period;
    const double T = *top, B = *bottom, a = *leftFrequency, b = *rightFrequency;
    switch (which) {
    case SINTRA_DERIVED_LEFT_FREQUENCY:
    case SINTRA_DERIVED_RIGHT_FREQUENCY: {
        // A flank of frequency f is P / (2f) wide: P = 10, T = 1, B = 2 and an other frequency of
        // 1 leave w = 2, hence f = 2.5.
        const double w = P - B - T - P / (2.0 * (which == SINTRA_DERIVED_LEFT_FREQUENCY ? b : a));
        if (!(w >= kSintraWidth))
            return false;
        const double f = std::max(P / (2.0 * w), kLowestFrequency);
        (which == SINTRA_DERIVED_LEFT_FREQUENCY ? *leftFrequency : *rightFrequency) = f;
        return true;
    }
    case SINTRA_DERIVED_RIDGE:
    case SINTRA_DERIVED_BOTTOM: {
        const double flat =
            P - (which == SINTRA_DERIVED_RIDGE ? B : T) - P / (2.0 * a) - P / (2.0 * b);
        // A flat of exactly 0 is accepted, while negative and NaN results are refused.
        if (!(flat >= 0.0))
            return false;
        (which == SINTRA_DERIVED_RIDGE ? *top : *bottom) = flat;
        return true;
    }
    default:
        return false;
    }
}
