#pragma once

#include "model/base/spline.h"

// Interpolation in a complex table (a refractive index n + ik over wavelength).
// kind 0: nearest table point; kind 3: natural cubic spline; any other kind: linear
// (1 is the one the system uses). Inside the table a negative imaginary part (an amplifying
// medium, an artefact of the interpolation) is cut to 0, except by the spline between complex
// values; see Value.
class CmplInterpolator : public spline {
public:
    explicit CmplInterpolator(int kind);

    void Set(int n, const double* x, const Cmpl* y);
    Cmpl Value(double t) const;

    int kind;
};
