/*
 * Evaluates a complex table at any abscissa, leaving the cubic case to the base spline and
 * handling nearest and linear here. Set must come first; until it has a usable table, Value
 * returns zero.
 */
#include "kernel/cmpl_interpolator.h"

CmplInterpolator::CmplInterpolator(int kind_) : spline(0), kind(kind_) {}

void CmplInterpolator::Set(int n_, const double* x_, const Cmpl* y_) {
    if (kind == 3) {
        spline::Set(n_, x_, y_);
        return;
    }
    b.clear();
    c.clear();
    if (n_ < 0 || !x_ || !y_) {
        n = 0;
        x = nullptr;
        y = nullptr;
        return;
    }
    // n is the index of the last point, so the table holds n + 1. Only the pointers are kept for
    // these kinds, so the caller's arrays must outlive the use.
    n = n_;
    x = x_;
    y = y_;
}

Cmpl CmplInterpolator::Value(double t) const {
    if (!x || !y)
        return Cmpl(0.0, 0.0);
    if (kind == 3) {
        Cmpl v = spline::Value(t);
        const int i = FindInterval(t);
        if (i == 0 || i == n + 1) {
            if (v.im < 0.0)
                v.im = 0.0;
        } else if (y[i - 1].im == 0.0 && y[i].im == 0.0) {
            // Between two real table values the medium is lossless: keep it real.
            v.im = 0.0;
        }
        return v;
    }
    // A single point has no interval to divide by, so it serves as a constant.
    if (n == 0)
        return y[0];
    const int i = FindInterval(t);
    if (i >= 1 && i <= n) {
        const double f = (t - x[i - 1]) / (x[i] - x[i - 1]);
        if (kind == 0)
            return f < 0.5 ? y[i - 1] : y[i];
        Cmpl v = y[i - 1] + f * (y[i] - y[i - 1]);
        if (v.im < 0.0)
            v.im = 0.0;
        return v;
    }
    if (kind == 0)
        return i == 0 ? y[0] : y[n];
    // Straight continuation through the two end points; no clamping outside the table.
    if (i == 0)
        return y[1] - (y[1] - y[0]) * ((x[1] - t) / (x[1] - x[0]));
    // With points (1, 10) and (2, 20) last, t = 3 gives 10 + 10 · 2 = 30.
    return y[n - 1] - (y[n - 1] - y[n]) * ((x[n - 1] - t) / (x[n - 1] - x[n]));
}
