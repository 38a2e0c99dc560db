// The grating equations of the optical mountings: the incidence that a mounting implies
// (constant deviation, Bragg, Littrow for echelle and blazed gratings, fixed focus), the order
// of the Littrow and blaze conditions, and Snell's law.
//
// Conventions shared by every relation:
// - Angles in radians unless a name or line says degrees; results of the Solve functions are
//   in degrees. Lengths (wavelength λ, period d) in one unit of the caller's choice; the
//   frequency σ in lines per that unit.
// - The diffraction order m leaves at θm with sin θm = sin θ + m·λ/(d·Re N·cos φ): the grating
//   equation of a conical mounting at azimuth φ in a medium of effective index N.
// - The effective index of a medium with index n + ik, permeability μ′ + iμ″ and the stored
//   "optical constant sign" flag s (0 gives +1, any other value −1) is
//   N = ±sqrt((n + ik)²·(μ′ + iμ″)), the root with non-negative imaginary part; the relations
//   use Re N.
// - Every relation reports an impossible configuration through its flag and never throws.
#pragma once

#include "model/base/cmpl.h"

// Sines beyond this count as ±1: no angle of incidence or diffraction exists there.
constexpr double kMountingSineLimit = 0.999999999999;
// Angles (degrees) beyond this are grazing: no incidence is possible there.
constexpr double kMountingAngleLimit = 89.999999999999;

// Tolerance, in degrees, of the consistency test of a constant-deviation mounting: the
// direction of the order recomputed through asin from the incidence must meet the deviation
// angle within it. asin(x) near x = 1 turns the rounding of x (a few 1e-16) into up to
// sqrt(2·1e-15) ≈ 4e-8 rad ≈ 2.2e-6 degrees, so a tighter test refuses valid mountings near
// grazing diffraction; an order on the wrong side of grazing (|θm| beyond 90°) still misses by
// twice its excess angle. The Solver's input check and the mounting dialogs use the same test,
// DeviationAngleHolds, so what one accepts the other accepts.
constexpr double kDeviationAngleTolerance = 1e-5;

// The test itself: θm = asin(sin θ + shift) in degrees, with shift = m·λ/(d·Re N·cos φ); true
// when δ − tol ≤ θ + θm ≤ δ + tol (θ and δ in degrees). An argument of asin beyond ±1 by no
// more than rounding (1e-15) is taken as ±1.
bool DeviationAngleHolds(double thetaDegrees, double shift, double deltaDegrees);

// ±1 from a stored "optical constant sign" flag.
int OpticalConstantSign(int flag);
// s·SqrtCmpl((n + ik)²·(μ′ + iμ″)), s from the stored flag.
Cmpl EffectiveIndex(double n, double k, double muRe, double muIm, int signFlag);

// Constant deviation: θ = asin(−m·λ / (2·d·Re N·cos φ·cos(δ/2))) + δ/2, so that θ + θm = δ.
// The angle (degrees) is written once it is formed, also when a later check fails; false
// when the sine passes kMountingSineLimit, |θ| passes kMountingAngleLimit or the
// consistency test (DeviationAngleHolds) fails.
bool SolveConstantDeviation(double phi, double lambda, double d, double n, double k, double muRe,
                            double muIm, int s, double delta, int m, double* angle);

// Residual of the Bragg condition at θ: with sin φt = η₀·sin φ/ηL and
// sin θt = η₀·sin θ·cos φ/(ηL·cos φt), |η₀·sin θ·cos φ − ηL·sin(δ − θt)·cos φt + m·λ/d|.
// False (nothing written) when a sine lies outside [−1, 1].
bool GratingEquationResidual(double eta0, double etaL, double theta, double phi, double delta,
                             double lambda, double d, int m, double* residual);
// Grid search over x = from, from + step, … while x < to (by repeated addition): the first
// defined residual sets the best angle, only a strictly smaller one replaces it (ties keep the
// smaller angle). False, nothing written, when no residual was defined.
bool MinimiseResidualOverAngle(double from, double to, double step, double eta0, double etaL,
                               double phi, double delta, double lambda, double d, int m,
                               double* best);
// Bragg mounting: passes of 0.1°, 0.01° and 0.001° of MinimiseResidualOverAngle, each around
// the best angle of the one before (the first over [−π/2, π/2)); the result in degrees is the
// best angle of the last pass, within 0.001° of the grid minimum. False when the last medium
// absorbs (Im NL ≠ 0) or a pass finds no defined residual.
bool SolveBraggIncidence(double phi, double lambda, double d, double n0, double k0, double nL,
                         double kL, double mu0Re, double mu0Im, double muLRe, double muLIm, int s0,
                         int sL, double delta, int m, double* angle);

// Littrow order of a facet angle β: floor(−sin β·cos φ·2·d·Re N/λ + 0.5) (halves upwards).
int GetLittrowOrder(double phi, double lambda, double d, double n, double k, double muRe,
                    double muIm, int s, double beta);
// Littrow incidence of that order: θ = asin(−m·λ/(2·d·cos φ·Re N)) in degrees, so θm = −θ.
// The angle is written before the grazing check; false when the sine or the angle passes its
// limit.
bool SolveLittrowAngle(double phi, double lambda, double d, double n, double k, double muRe,
                       double muIm, int s, double beta, double* angle);

// Blaze order of a facet angle β between media 1 (incidence), 2 (the facet's medium) and 3:
// with φ₂, φ₃ the azimuths refracted from medium 1, γ = asin(Re N₂·sin β·cos φ₂/(Re N₃·cos φ₃))
// and the order sin(β − γ)·cos φ₃·d·Re N₃/λ truncated towards zero; 0 when a refraction does
// not exist.
int ComputeBlazeOrder(double phi, double lambda, double d, double n1, double n2, double n3,
                      double mu1Re, double mu2Re, double mu3Re, double k1, double k2, double k3,
                      double mu1Im, double mu2Im, double mu3Im, int s1, int s2, int s3,
                      double beta);

// Fixed focus: the incidence α (degrees) at which order m leaves at β with cos β = c·cos α and
// sin β = sin α + m·λ·σ. With K = −m·λ·σ the root is
//   sin α = K·(R − 1)/(c² − 1),  R = sqrt(c² + (c² − 1)²/K²),
// evaluated as (K + (c² − 1)/K)/(R + 1), the same value without the cancellation of R − 1 for
// c near 1. False when m = 0, |c − 1| < 1e-11, the sine passes kMountingSineLimit, |c·cos α|
// passes it (no diffracted angle) or the two defining relations do not hold at the result;
// the angle is written only on success.
bool SolveFixFocusAngle(int m, double c, double lambda, double sigma, double* angle);
// sin α of the fixed-focus root above (no checks; not finite for m = 0).
double FixFocusSine(int m, double c, double lambda, double sigma);

// Snell's law: x = n₁·sin(angle)/n₂; false outside [−1, 1], else refracted = asin x.
bool SnellAngle(double angle, double n1, double n2, double* refracted);
