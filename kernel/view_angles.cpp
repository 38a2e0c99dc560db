/*
 * Converts degree angles to vector components and axis codes to factors, and folds angles with a
 * flag that the caller keeps for the way back.
 */
#include "kernel/view_angles.h"

#include "common/constants.h"

#include <cmath>

namespace {

// Reflects about 90 or −90 on the angle's own side, so 120 gives 60 and 60 gives 120.
double Mirror(double a) {
    return a >= 0.0 ? 180.0 - a : -180.0 - a;
}

} // namespace

double AngleVectorX(double a, double b, double r) {
    return r * std::cos(b * kRadiansPerDegree) * std::sin(a * kRadiansPerDegree);
}

double AngleVectorY(double, double b, double r) {
    return r * std::sin(b * kRadiansPerDegree);
}

double AngleVectorZ(double a, double b, double r) {
    return r * std::cos(b * kRadiansPerDegree) * std::cos(a * kRadiansPerDegree);
}

double AxisCodeSignX(double code) {
    if (code == 1.0 || code == 2.0)
        return -2.0;
    if (code == 3.0)
        return 2.0;
    return code;
}

double AxisCodeSignY(double code) {
    if (code == 1.0)
        return 2.0;
    if (code == 2.0 || code == 3.0)
        return -2.0;
    return code;
}

double AxisCodeSignZ(double code) {
    if (code == 2.0)
        return 2.0;
    if (code == 1.0 || code == 3.0)
        return -2.0;
    return code;
}

// The result lies within ±90 only for inputs up to ±270: 300 becomes −120.
void FoldAngleTo90(double* angle, int* flag) {
    if (std::fabs(*angle) <= 90.0) {
        *flag = 1;
        return;
    }
    *flag = 0;
    *angle = Mirror(*angle);
}

// Undoes the fold exactly for −180 < a ≤ 180; 200 folds to −20 and returns as −160, the same
// direction.
void MirrorAngleBeyond90(double* angle, int flag) {
    if (flag != 1 && std::fabs(*angle) <= 90.0)
        *angle = Mirror(*angle);
}
