// SLvx3DPoint: a point or vector of the 3D views, in the scene's own units, with the vector
// arithmetic the primitives and scenes share.
#pragma once

struct SLvx3DPoint {
    double x = 0, y = 0, z = 0;
};

SLvx3DPoint operator+(const SLvx3DPoint& a, const SLvx3DPoint& b);
SLvx3DPoint operator-(const SLvx3DPoint& a, const SLvx3DPoint& b);
SLvx3DPoint operator*(const SLvx3DPoint& a, double k);
double Dot(const SLvx3DPoint& a, const SLvx3DPoint& b);
SLvx3DPoint Cross(const SLvx3DPoint& a, const SLvx3DPoint& b);
double Length(const SLvx3DPoint& a);
// a scaled to `length`; a null vector stays null.
SLvx3DPoint WithLength(const SLvx3DPoint& a, double length);
