#pragma once

#include "kernel/profile.h"

// Groove given as a parametric cubic spline through K knots of one period, from
// (knotX[0], knotY[0]) to the last knot at the end of the period; it may overhang. On segment k
// (knot k to knot k + 1)
//   x(t) = ax[k] + bx[k]·t + cx[k]·t² + dx[k]·t³,   y(t) likewise,
// for t from 0 to the chord length between the two knots. Knots and coefficients are the
// builder's arrays, read only while Discretize runs.
//
// At a point with derivatives x', y', x'', y'':
//   slope = y'/x',  normal = (−y', x')/|(x', y')| (left of the direction of travel),
//   curvature = −(x'·y'' − x''·y')/(x'² + y'²)^1.5 (positive on a crest).
class Profile_cubicSpline : public Profile {
public:
    Profile_cubicSpline();
    // Mode 0: PlacePointsByX; mode 1: PlaceArcLengthPoints; other modes build nothing.
    void Discretize() override;
    // Points on the grid x_i = i/n (needs increasing knot abscissas).
    void PlacePointsByX(int n);
    // Points a constant arc length apart.
    void PlaceArcLengthPoints(int n);

    double DX(int k, double t) const;
    double DY(int k, double t) const;
    double D2X(int k, double t) const;
    double D2Y(int k, double t) const;
    double XAt(int k, double t) const;
    double YAt(int k, double t) const;

    const double* knotX = nullptr;
    const double* knotY = nullptr;
    int knotCount = 0;
    const double* ax = nullptr;
    const double* bx = nullptr;
    const double* cx = nullptr;
    const double* dx = nullptr;
    const double* ay = nullptr;
    const double* by = nullptr;
    const double* cy = nullptr;
    const double* dy = nullptr;

private:
    void AllocatePoints(int n);
    // Slope, normal and curvature of point i from the derivatives at (segment k, t).
    void SetLocalGeometry(int i, int k, double t);
    void UpdateExtremes(int i);
};
