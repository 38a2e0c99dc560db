#include "kernel/profile.h"

#include <cmath>

namespace {
// Two shifts closer than this (in periods) are the same shift.
constexpr double kSameShift = 1e-12;
} // namespace

int Profile::RotatedIndex(int i) const {
    const int n = pointCount;
    int k = i + startIndex;
    if (n > 0 && k >= n)
        k %= n;
    return k;
}

double Profile::NormalX(int i) const {
    return normalX[RotatedIndex(i)];
}
double Profile::NormalY(int i) const {
    return normalY[RotatedIndex(i)];
}
double Profile::Curvature(int i) const {
    return curvature[RotatedIndex(i)];
}
double Profile::Slope(int i) const {
    return slope[RotatedIndex(i)];
}
void Profile::SetEquidistant(bool on) {
    equidistant = on;
}
bool Profile::IsCorner(int) const {
    return false;
}
double Profile::CornerAngle(int) const {
    return 0.0;
}

double Profile::Jacobian(int i) const {
    return mode != 0 ? 1.0 : 1.0 / NormalY(i);
}
double Profile::InverseJacobian(int i) const {
    return mode != 0 ? 1.0 : NormalY(i);
}

double Profile::X(int i) const {
    const int n = pointCount;
    // Point N closes the period: it is point 0 one period on, whatever the rotation by the
    // start index (reducing N + startIndex would land on point 0 itself).
    if (i == n && n > 0 && startIndex != 0)
        return X(0) + 1.0;
    int k = i + startIndex;
    if (k > n)
        k %= n; // k = N itself stays: point 0 one period later
    const double r = k < n ? pointX[k] : pointX[0] + 1.0;
    if (shift == 0.0)
        return r;
    // The stored points from startIndex on (and point 0 one period later, k = N) were carried
    // across the period boundary by the shift: they come one period down. The others keep
    // their shifted place. For points in [0, 1) this is (r + shift) reduced into [0, 1), and
    // the curve stays continuous for an overhang reaching beyond the period.
    return k >= startIndex ? r + shift - 1.0 : r + shift;
}

double Profile::Y(int i) const {
    const int n = pointCount;
    int k = i + startIndex;
    if (k > n)
        k %= n;
    return k < n ? pointY[k] : pointY[0];
}

double Profile::SetHorizontalShift(double s) {
    // A shift by whole periods is no shift.
    s -= std::floor(s);
    if (!(s < 1.0))
        s = 0.0; // rounding of a tiny negative shift, or a non-finite one
    const int n = pointCount;
    // Profiles shared by several plane waves are shifted again by each: the same shift (to
    // rounding of the reduction) keeps the profile as it is.
    if (shift != 0.0 && n > 0 && std::fabs(s - shift) < kSameShift)
        return (startIndex < n ? pointX[startIndex] : pointX[n - 1]) + shift;
    // The shift is absolute: start again from the stored points.
    startIndex = 0;
    shift = 0.0;
    if (std::fabs(s) < 1e-10 || n <= 0)
        return 1e-10;
    int j = 0;
    while (j < n && pointX[j] + s < 1.0)
        ++j;
    startIndex = j;
    shift = s;
    return (j < n ? pointX[j] : pointX[n - 1]) + s;
}
