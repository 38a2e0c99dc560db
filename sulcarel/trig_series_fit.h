// The exact Fourier series of a periodic piecewise-linear groove outline, the trigonometric
// form into which Sulcarel converts trapezoids and polygons.
#pragma once

// Fills `coefficients` (2·harmonics + 1 values) with the Fourier series of the periodic outline
// through the `count` points (x[i], y[i]) of one period, closed from the last point to
// (x[0] + 1, y[0]):
//   f(x) = a_0 + Σ_{k=1..harmonics} (a_k cos 2πkx + b_k sin 2πkx),
// a_0 at position 0, a_k at position k, b_k at position harmonics + k. Answers a_0, the mean
// height. x rises within the period; a point may repeat and a segment may stand upright (a
// trapezoid without ridge or land, a polygon node at x = 0 or 1 above the base line).
//
// On a segment the outline is linear, so f'' is a sum of deltas at the corners and, where the
// outline steps up by J at x_s, f' holds J·δ(x − x_s). Integrating 2∫f cos and 2∫f sin twice by
// parts gives, with d_j = s_before − s_after the drop of the slope at corner x_j,
//   a_k = 2/(2πk)² Σ_j d_j cos 2πkx_j − Σ_s J_s sin(2πkx_s)/(πk)
//   b_k = 2/(2πk)² Σ_j d_j sin 2πkx_j + Σ_s J_s cos(2πkx_s)/(πk),
// and a_0 is the trapezoid rule over the segments, exact for a linear outline.
double FitTrigSeries(int harmonics, double* coefficients, int count, const double* x,
                     const double* y);
