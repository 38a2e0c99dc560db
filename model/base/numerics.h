#pragma once

// Small numerical helpers of the grating kernel: the periodic cubic spline of the groove
// curves, the trigonometric series of a groove profile, and two scalar helpers.

// Cubic spline through n points (x[i], y[i]), x increasing, with periodic end conditions:
// first and second derivatives at the last point equal those at the first. Point n − 1 is
// point 0 one period later, and the interval after it is taken as long as the first one.
// Only differences of the values enter, so y[n−1] may differ from y[0]: the abscissa of a
// groove curve parametrised by chord length advances by one period and still joins smoothly.
//
// On interval i the curve is a[i] + b[i]·s + c[i]·s² + d[i]·s³ with s = t − x[i]
// (a: value, b: slope, c: half the second derivative, d: a sixth of the third derivative).
// a, b, c, d: caller-owned arrays of n doubles each, filled here.
// n ≥ 3 gives the periodic spline; n = 2 gives the straight line through the two points and
// n = 1 a constant; n ≤ 0 fills nothing.
void PeriodicCubicSplineCoefficients(int n, const double* x, const double* y, double* a, double* b,
                                     double* c, double* d);

// Trigonometric series over coef[0 .. 2n]: coef[0] the constant term, coef[1..n] the cosine and
// coef[n+1..2n] the sine coefficients.
//   derivative == 0:  coef[0] + Σ_{k=1..n} (coef[k]·cos ku + coef[n+k]·sin ku)
//   derivative != 0:  Σ_{k=1..n} k·(coef[n+k]·cos ku − coef[k]·sin ku)     (d/du of the above)
// u is already scaled by the caller (2π times the abscissa in periods for a groove profile).
// n < 1 gives coef[0], or 0 with the derivative flag.
double EvalTrigSeries(int n, const double* coef, double u, int derivative);

// |v − r| with r the integer nearest to v (halves rounded away from zero).
double DistanceToInteger(double v);

int MinInt(int a, int b);
