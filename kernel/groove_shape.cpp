/*
 * Edits one size of a groove and adjusts another so that ridge, land and both walls still fill
 * exactly one period. Most edits work out the dependent size in a local, test it against the
 * limits and store only when everything passes, so a refusal leaves the shape untouched. The
 * trapezoid and sine setters share the same five fields but read left and right as degrees or as
 * frequencies, so the caller must pick the setter that suits the shape.
 */
#include "kernel/groove_shape.h"

#include "common/constants.h"

#include <cmath>

namespace {

constexpr double kMinAngle = 1e-6, kMaxAngle = 89.999999;
constexpr double kMaxWidth = 0.9999;
constexpr double kMaxDepth = 100.0;
// The lower limit keeps a half cosine just under one period wide: 1 / (2·0.5001) ≈ 0.9998.
constexpr double kMinFrequency = 0.5001, kMaxFrequency = 99999.9999;

// Range tests written so that NaN fails them.
bool Within(double v, double lo, double hi) {
    return v >= lo && v <= hi;
}
bool IsAngle(double v) {
    return Within(v, kMinAngle, kMaxAngle);
}
bool IsWidth(double v) {
    return Within(v, 0.0, kMaxWidth);
}
bool IsFrequency(double v) {
    return Within(v, kMinFrequency, kMaxFrequency);
}

} // namespace

double SGrooveShape::GetLeftSlopeWidth() const {
    return depth / std::tan(left * kRadiansPerDegree);
}
double SGrooveShape::GetRightSlopeWidth() const {
    return depth / std::tan(right * kRadiansPerDegree);
}
double SGrooveShape::GetLeftSineWidth() const {
    return 1.0 / (2.0 * left);
}
double SGrooveShape::GetRightSineWidth() const {
    return 1.0 / (2.0 * right);
}

// Derives one size from the stored fields and writes it only if it is in range. For two 45° walls,
// case 4 gives depth 1·1 / (1 + 1) = 0.5, without reading ridge or land.
bool SGrooveShape::UpdateDependent(int which) {
    if (which == 2) {
        const double r = 1.0 - land - GetLeftSlopeWidth() - GetRightSlopeWidth();
        if (!IsWidth(r))
            return false;
        ridge = r;
        return true;
    }
    if (which == 4) {
        // Triangle spanning the period: depth·(cot left + cot right) = 1.
        const double tl = std::tan(left * kRadiansPerDegree),
                     tr = std::tan(right * kRadiansPerDegree);
        const double d = tl * tr / (tl + tr);
        if (!Within(d, 0.0, kMaxDepth))
            return false;
        depth = d;
        return true;
    }
    return true;
}

bool SGrooveShape::SetTrapezoidParameter(int which, double value) {
    switch (which) {
    case 0:
    case 1: {
        double& angle = which == 0 ? left : right;
        // An unchanged angle succeeds before any range test, and the ridge is not recomputed.
        if (value == angle)
            return true;
        if (!IsAngle(value))
            return false;
        const double old = angle, oldRidge = ridge;
        // The new angle must be stored first, because UpdateDependent reads the wall runs from the
        // fields; a ridge out of range then rolls it back.
        angle = value;
        if (!UpdateDependent(2)) {
            angle = old;
            ridge = oldRidge;
            return false;
        }
        return true;
    }
    case 2: {
        // The ridge grows at the expense of the land.
        if (!IsWidth(value))
            return false;
        // The walls keep their runs, so ridge + land is constant: from 0.3 and 0.2, a ridge of 0.4
        // leaves land 0.1, while 0.6 would need −0.1 and is refused.
        const double newLand = land + ridge - value;
        if (!IsWidth(newLand))
            return false;
        ridge = value;
        land = newLand;
        return true;
    }
    case 3: {
        // The right wall takes up what the new land leaves:
        //   tan right = depth / (1 − land − ridge − depth/tan left).
        if (!IsWidth(value))
            return false;
        const double run = 1.0 - value - ridge - GetLeftSlopeWidth();
        // A run of zero gives 90° and a negative run a negative angle, so IsAngle refuses a land
        // that leaves the wall no room.
        const double newRight = std::atan(depth / run) / kRadiansPerDegree;
        if (!IsAngle(newRight))
            return false;
        land = value;
        right = newRight;
        return true;
    }
    case 4: {
        // Scaling the depth scales the tangents of both walls, so the wall runs stay.
        if (!Within(value, 0.0, kMaxDepth))
            return false;
        // At 45°, going from depth 0.2 to 0.4 doubles the tangent, giving about 63.43° and the
        // same run of 0.2. A new depth of 0 passes the range test but flattens the angles to 0,
        // which IsAngle refuses.
        const double newLeft =
            std::atan(std::tan(left * kRadiansPerDegree) * value / depth) / kRadiansPerDegree;
        const double newRight =
            std::atan(std::tan(right * kRadiansPerDegree) * value / depth) / kRadiansPerDegree;
        if (!IsAngle(newLeft) || !IsAngle(newRight))
            return false;
        left = newLeft;
        right = newRight;
        depth = value;
        return true;
    }
    default:
        return false;
    }
}

bool SGrooveShape::SetSineParameter(int which, double value) {
    switch (which) {
    case 0:
    case 1: {
        if (!IsFrequency(value))
            return false;
        const double other = which == 0 ? right : left;
        // The ridge absorbs the change while land stays: with right 2 and land 0.25, a left of 1
        // gives 1 − 0.25 − 0.5 − 0.25 = 0, which is still accepted.
        const double newRidge = 1.0 - 1.0 / (2.0 * other) - 1.0 / (2.0 * value) - land;
        if (!IsWidth(newRidge))
            return false;
        (which == 0 ? left : right) = value;
        ridge = newRidge;
        return true;
    }
    case 2: {
        if (!IsWidth(value))
            return false;
        const double newLand = 1.0 - GetLeftSineWidth() - value - GetRightSineWidth();
        if (!IsWidth(newLand))
            return false;
        ridge = value;
        land = newLand;
        return true;
    }
    case 3: {
        if (!IsWidth(value))
            return false;
        // The falling half cosine takes up what is left: 1/(2·right) = 1 − 1/(2·left) − ridge −
        // land.
        const double newRight = 1.0 / (2.0 * (1.0 - GetLeftSineWidth() - ridge - value));
        // Also catches a land that leaves no width, since the quotient is then infinite or
        // negative.
        if (!IsFrequency(newRight))
            return false;
        land = value;
        right = newRight;
        return true;
    }
    // Depth has no part in the sine widths, so nothing else needs adjusting and 0 is accepted.
    case 4:
        if (!Within(value, 0.0, kMaxDepth))
            return false;
        depth = value;
        return true;
    default:
        return false;
    }
}
