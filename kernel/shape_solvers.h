// The one dependent size of a trapezoidal or sine-trapezoidal groove from the others.
//
// A trapezoid of period P has a top (ridge) of width T, a bottom (land) of width B, a depth H
// and flanks at the left angle L and the right angle R (degrees):
//   T + B + H·(cot L + cot R) = P.
// A sine trapezoid has a rising half-cosine flank P/(2a) wide and a falling one P/(2b) wide:
//   T + B + P/(2a) + P/(2b) = P.
// The solvers write only on success; lengths are in the period's unit.
#pragma once

// Tolerance of the trapezoid solver: depths and tangents below it are zero.
constexpr double kShapeSolverTolerance = 1e-14;

// which: 0 left angle, 1 right angle, 2 top, 3 bottom, 4 depth; 5 both angles from the depth
// (a right angle at the apex, T = B = 0), 6 right angle and depth from the left angle, 7 left
// angle and depth from the right angle. False for an impossible shape or another `which`.
bool SolveTrapezoidShape(double* leftAngle, double* top, double* depth, double* rightAngle,
                         double* bottom, double period, int which);

// which: 0 left frequency a, 1 right frequency b (each at least 0.5001), 2 top, 3 bottom.
bool SolveSintraShape(double* leftFrequency, double* top, double* rightFrequency, double* bottom,
                      double period, int which);
