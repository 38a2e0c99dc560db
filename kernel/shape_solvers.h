// The one dependent size of a trapezoidal or sine-trapezoidal groove from the others.
//
// A trapezoid of period P has a top (ridge) of width T, a bottom (land) of width B, a depth H
// and flanks at the left angle L and the right angle R (degrees):
//   T + B + H·(cot L + cot R) = P.
// A sine trapezoid has a rising half-cosine flank P/(2a) wide and a falling one P/(2b) wide:
//   T + B + P/(2a) + P/(2b) = P.
// The solvers write only on success; lengths are in the period's unit.
#pragma once

#include "model/border_params.h"

// What SolveTrapezoidShape derives besides one size of a border's own code (TraDependentCode):
// the sizes a groove with a right angle at its apex (T = B = 0) takes from one given size.
enum TraSolvePairCode : int {
    TRA_SOLVE_BOTH_ANGLES = 5,           // both angles from the depth
    TRA_SOLVE_RIGHT_ANGLE_AND_DEPTH = 6, // from the left angle
    TRA_SOLVE_LEFT_ANGLE_AND_DEPTH = 7,  // from the right angle
};

// Tolerance of the trapezoid solver: depths and tangents below it are zero.
constexpr double kShapeSolverTolerance = 1e-14;

// which: a TraDependentCode (the left or right angle, the top, the bottom or the depth) or a
// TraSolvePairCode. False for an impossible shape or another `which`.
bool SolveTrapezoidShape(double* leftAngle, double* top, double* depth, double* rightAngle,
                         double* bottom, double period, int which);

// which: a SintraDependentCode: the left frequency a or the right one b (each at least
// 0.5001), the top or the bottom.
bool SolveSintraShape(double* leftFrequency, double* top, double* rightFrequency, double* bottom,
                      double period, int which);
