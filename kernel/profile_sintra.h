#pragma once

#include "kernel/profile.h"

// Sine-trapezoid groove: a rising half cosine, a flat top, a falling half cosine and a flat
// bottom, with points, slopes, normals and curvatures computed analytically. With
// a = 2π·leftFrequency, b = 2π·rightFrequency and the joins X1 = 0.5/leftFrequency,
// X2 = X1 + ridge, X3 = 1 − land:
//   0 ≤ x < X1:   y = (1 − cos(a·x))·depth/2
//   X1 ≤ x < X2:  y = depth
//   X2 ≤ x < X3:  y = (1 − cos(b·(X3 − x)))·depth/2
//   X3 ≤ x < 1:   y = 0
// and 0.5/leftFrequency + ridge + 0.5/rightFrequency + land = 1.
class Profile_sintra : public Profile {
public:
    Profile_sintra();

    // One of the first four values passed as negative is derived (land when none is). A depth
    // of exactly 0 gives a flat profile and leaves the other dimensions as they were.
    bool Set(double leftFrequency, double rightFrequency, double ridge, double land, double depth);
    // y = (1 − cos 2πx)·depth/2.
    bool SetSinusoidal(double depth);
    void Discretize() override;

    // Shape and its first and second derivatives at x.
    void Evaluate(double x, double* y, double* dy, double* d2y) const;
    // Arc-length table of one flank y = (1 − cos(a·x))·halfDepth over x ∈ [0, π/a] in m equal
    // pieces: out[0] = 0, out[k] = out[k−1] + chord from sample k−1 to k. Returns the flank
    // length out[m]; out holds m + 1 values.
    static double CosineArcLengths(double a, double halfDepth, double* out, int m);
    // Places the abscissas by arc length and returns the step.
    double PlaceArcLengthPoints();

    double leftFrequency = 1.0;
    double rightFrequency = 1.0;
    double ridge = 0.0;
    double land = 0.0;
    double depth = 0.0;
};
