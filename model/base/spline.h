#pragma once

#include "model/base/cmpl.h"
#include "model/base/lvx6s_object.h"

#include <vector>

// Complex-valued cubic spline over a real abscissa (refractive-index tables over wavelength).
// The table has n + 1 points x[0] < … < x[n] with values y[0 .. n]; both arrays belong to the
// caller, who keeps them alive and unchanged while the spline is evaluated. The spline owns
// its coefficients: b, the first derivative at each point, and c, half the second derivative.
// Real and imaginary parts are independent real splines.
class spline : public lvx6s_Object {
public:
    explicit spline(int periodic);
    ~spline() = default;
    spline(const spline&) = delete;
    spline& operator=(const spline&) = delete;

    // Stores the table and computes b and c. n ≥ 1 makes a cubic; n = 0 a constant; n < 0
    // leaves the spline empty (its value is then 0).
    void Set(int n, const double* x, const Cmpl* y);
    // Value at t; outside the table the spline continues straight with its end slope.
    Cmpl Value(double t) const;
    // 0 when t ≤ x[0], n + 1 when t ≥ x[n], else the i in 1..n with x[i−1] < t ≤ x[i].
    int FindInterval(double t) const;

    int n = 0;
    const double* x = nullptr;
    const Cmpl* y = nullptr;
    std::vector<Cmpl> b;
    std::vector<Cmpl> c;
    int periodic;
};
