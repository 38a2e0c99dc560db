// The outline of the incident beam, its footprint on the grating and the coverage of the
// grating's plane sections by it.
//
// The beam's cross-section is a rectangle (shape 0) or an ellipse (shape 1) of width w and
// height h, turned by τ (radians) about the beam axis; on the grating a point (x, y) of the
// cross-section lands at (x / cos polar, y / cos azimuth). Sizes come in and go out in one
// unit of the caller's choice.
#pragma once

class CInParams;

// Points of the elliptical outline.
constexpr int kEllipseOutlinePoints = 50;

// Corner k (0 … 3) of the rectangle, in the order (+, +), (−, +), (−, −), (+, −) of
// (w/2, h/2), turned by τ when τ ≠ 0.
void RectangleCorner(double width, double height, double turn, int corner, double* x, double* y);
// Point k of n on the ellipse: (cos f·w/2, sin f·h/2) with f = 2πk/n, turned by τ.
void EllipsePoint(double width, double height, double turn, int k, int count, double* x, double* y);
// (x / cos polar, y / cos azimuth).
void ProjectOntoGrating(double x, double y, double polar, double azimuth, double* px, double* py);
// The outline on the grating: 4 corners for shape 0 (x, y hold 4 values), `count` ellipse
// points for shape 1 (count values), nothing for any other shape.
void BeamOutline(double width, double height, double turn, int shape, double polar, double azimuth,
                 int count, double* x, double* y);
// The bounding box of the points and the origin (the extremes start at 0).
void PolygonBounds(int count, const double* x, const double* y, double* minX, double* maxX,
                   double* minY, double* maxY);
// Even-odd rule; an edge counts when py lies in [lower end, upper end) of its ordinates, and
// toggles when px lies right of the crossing. No vertices: nothing is inside.
bool PointInPolygon(int count, const double* x, const double* y, double px, double py);
// Width and height of the footprint's bounding box (4 or 50 outline points, 0 by 0 for another
// shape).
void ComputeBeamFootprint(double width, double height, double turn, int shape, double polar,
                          double azimuth, double* footprintWidth, double* footprintHeight);
// Sets "grooved width" and "groove height" (millimetres) to the footprint of the block's beam
// at its polar and azimuth angles.
void FitGroovedAreaToBeam(CInParams* block);
