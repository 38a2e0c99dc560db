#pragma once

#include "model/base/lvx6s_object.h"

#include <vector>

// One period of a discretised groove profile, in period units (the period is 1, abscissas run
// over [0, 1), heights in the same unit). A concrete profile turns its shape into N points with,
// at every point (per segment for polygons), the slope, the unit normal, the curvature where the
// shape is smooth, and the Jacobian of the point parameter; the integral method integrates over
// these points.
//
// Life: constructed → builder fields set (mode, pointCount, halfStep, startIndex = shift = 0,
// optionally SetEquidistant) → Discretize once → optionally SetHorizontalShift → read-only use,
// also from several threads.
//
// Accessors take a point index 0 ≤ i ≤ N; they read the stored point (i + startIndex) mod N,
// so i = N is point 0 one period later.
class Profile : public lvx6s_Object {
public:
    Profile() = default;
    virtual ~Profile() = default;
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    virtual double NormalX(int i) const;
    virtual double NormalY(int i) const;
    virtual double Curvature(int i) const;
    virtual double Slope(int i) const;
    virtual void SetEquidistant(bool on);
    virtual bool IsCorner(int i) const;
    virtual double CornerAngle(int i) const;
    // Ratio of arc length to parameter length at point i: 1 when the parameter is arc length,
    // ds/dx = sqrt(1 + y'²) = 1/ny when it is the abscissa (mode 0).
    virtual double Jacobian(int i) const;
    virtual double InverseJacobian(int i) const;
    virtual void Discretize() = 0;

    // Abscissa and height of point i after the start-index rotation and the horizontal shift.
    double X(int i) const;
    double Y(int i) const;

    // Shifts the discretised profile horizontally by s periods (s brought into [0, 1)): point 0
    // becomes the first stored point that the shift carries across the period boundary. The
    // shift is absolute: calling it again with the same value changes nothing, another value
    // replaces the earlier shift. Returns the shifted abscissa of the new point 0, or 1e-10
    // when the shift is below 1e-10 (no shift).
    double SetHorizontalShift(double s);

    // (i + startIndex) reduced by the point count; N stands for point 0.
    int RotatedIndex(int i) const;

    // How points are spaced: 0 equal steps of x, 1 of arc length, 2 arc length with the
    // points of each polygon segment crowded towards its two vertices.
    int mode = 0;
    int pointCount = 0;
    std::vector<double> pointX, pointY;
    std::vector<double> slope;
    // Unit normal (−dy, dx)/|(dx, dy)|, pointing to the side above the profile.
    std::vector<double> normalX, normalY;
    std::vector<double> curvature;
    // Parameter step: length of the period (along x in mode 0, along the curve otherwise) / N.
    double step = 0.0;
    double topX = 0.0, topY = 0.0;
    double bottomX = 0.0, bottomY = 0.0;
    // Every point half a step after the start of its step, so no point falls on a vertex.
    bool halfStep = false;
    // Equal steps over the whole period instead of a whole number of steps per segment.
    bool equidistant = false;
    int startIndex = 0;
    double shift = 0.0;
};
