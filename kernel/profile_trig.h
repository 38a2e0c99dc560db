#pragma once

#include "kernel/profile.h"

// Groove given by a trigonometric series over one period,
//   y(x) = c0 + Σ_{k=1..n} (c_k cos 2πkx + c_{n+k} sin 2πkx),
// in the coefficient layout of EvalTrigSeries. The coefficients are the builder's array, read
// only while Discretize runs.
class Profile_trig : public Profile {
public:
    Profile_trig();
    void Discretize() override;
    // Places the abscissas by arc length and returns the step.
    double PlaceArcLengthPoints();

    int harmonicCount = 0;
    const double* coefficients = nullptr;
};
