#pragma once

#include "kernel/profile_pwl.h"

#include "common/constants.h"

// The trapezoid family of grooves (trapezoid, lamellar, triangular, blazed) given by a few
// dimensions in period units and wall angles in degrees. The shape starts at the origin at
// height 0, rises to depth, and ends the period at height 0; the setters turn it into a polygon
// of 2 to 4 vertices and hand it to SetVertices. After Set and SetTriangular
//   ridge + land + depth·(cot leftAngle + cot rightAngle) = 1.
// A setter that returns false (an impossible shape) leaves the dimensions and the polygon
// as they were.
class Trapezoid : public PiecewiseLinear0 {
public:
    // One of the first four values passed as negative is derived from the others (the depth
    // is derived when none is).
    virtual bool Set(double leftAngle, double rightAngle, double ridge, double land, double depth);
    // Rectangular groove: walls at 89.9999° (a finite slope), top `width` wide.
    virtual bool SetLamellar(double width, double depth);
    // Triangle; a negative angle is derived with the depth, otherwise the depth follows.
    virtual bool SetTriangular(double leftAngle, double rightAngle, double depth);
    // Right-angled triangle with the blaze angle on the left wall.
    virtual bool SetBlazed(double blazeAngle);

    // The angle of a lamellar groove's walls, which stand for vertical ones (the 1e-4° they
    // lean keeps their slope finite). A wall at least this steep is vertical.
    static constexpr double kVerticalWallAngle = kGrazingDegrees;
    // A wall of the last successful setter is vertical: it has no extent along x.
    bool HasVerticalWall() const;

    double leftAngle = 0.0;
    double rightAngle = 0.0;
    double ridge = 0.0;
    double land = 0.0;
    double depth = 0.0;
    double shapeX[4] = {0.0, 0.0, 0.0, 0.0};
    double shapeY[4] = {0.0, 0.0, 0.0, 0.0};

protected:
    // Stores the polygon of count vertices (as they came from a setter) and hands it over.
    void CommitShape(int count, const double* x, const double* y);
};

// Trapezoid-family profile: the polygon of the trapezoid, discretised as a polygon profile.
// Its vertex arrays are shapeX and shapeY inside the object itself.
class Profile_tra : public Trapezoid, public Profile_pwl {
public:
    Profile_tra() = default;
    // Both the shape setter and the vertex-list setter are reachable by their arguments.
    using PiecewiseLinear::Set;
    using Trapezoid::Set;
    void SetVertices(int count, double* x, double* y) override;
};
