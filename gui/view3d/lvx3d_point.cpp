/*
 * Plain component arithmetic on points, returning new values and leaving the operands unchanged.
 */
#include "gui/view3d/lvx3d_point.h"

#include <cmath>

SLvx3DPoint operator+(const SLvx3DPoint& a, const SLvx3DPoint& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

SLvx3DPoint operator-(const SLvx3DPoint& a, const SLvx3DPoint& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

SLvx3DPoint operator*(const SLvx3DPoint& a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}

double Dot(const SLvx3DPoint& a, const SLvx3DPoint& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Right-handed: x cross y gives z, and swapping the operands flips the sign.
SLvx3DPoint Cross(const SLvx3DPoint& a, const SLvx3DPoint& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length(const SLvx3DPoint& a) {
    return std::sqrt(Dot(a, a));
}

SLvx3DPoint WithLength(const SLvx3DPoint& a, double length) {
    const double l = Length(a);
    // (3, 4, 0) to length 10 is scaled by 2 to (6, 8, 0); the test avoids dividing by zero.
    return l > 0.0 ? a * (length / l) : SLvx3DPoint{};
}
