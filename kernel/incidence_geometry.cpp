#include "kernel/incidence_geometry.h"

#include "common/constants.h"
#include "kernel/mounting.h"

#include "kernel/plane_wave.h"

#include <cmath>

namespace {
// Steps of the angle search: 0.1°, 0.01° and 0.001° in radians.
constexpr double kCoarseStep = 0.0017453292519943296;
constexpr double kMediumStep = 0.00017453292519943296;
constexpr double kFineStep = 1.7453292519943296e-05;

// k = s·sqrt(n²·μ)
Cmpl MediumWaveNumber(const Cmpl& n, const Cmpl& mu, int32_t s) {
    return SqrtCmpl(SquareCmpl(n) * mu) * static_cast<double>(s);
}

// asin that reports an argument outside [−1, 1].
bool CheckedAsin(double x, double* out) {
    if (!(x >= -1.0 && x <= 1.0))
        return false;
    *out = std::asin(x);
    return true;
}
} // namespace

IncidenceGeometry::IncidenceGeometry(double k0_, const Cmpl& nTop, const Cmpl& nBottom,
                                     const Cmpl& muTop, const Cmpl& muBottom, int32_t above,
                                     int32_t below, double psi, double b_, double a_)
    : k0(k0_), signAbove(above), signBelow(below), kTop(MediumWaveNumber(nTop, muTop, above)),
      kBottom(MediumWaveNumber(nBottom, muBottom, below)), polarAngle(psi), a(a_), b(b_) {}

bool IncidenceGeometry::SetAngle(double thetaDegrees) {
    angle = thetaDegrees;
    // Tangential wave number of the incident wave: α = k₀·Re k_top·sin θ.
    const double alpha = std::sin(thetaDegrees * kRadiansPerDegree) * kTop.re * k0;
    index = NearestOrder(alpha);
    alphaReduced = alpha - kTwoPi * index;
    return true;
}

bool IncidenceGeometry::SetLittrowAngle(double thetaDegrees) {
    // In Littrow order d the diffracted wave returns along the incident one:
    // 2·K·sin θ = −2πd, i.e. sin θ = −d/A with A = K/π, K = Re k_top·k₀. The order nearest to
    // the requested angle is taken, stepped towards 0 until the angle exists.
    const double A = kTop.re * k0 / kPi;
    double d = -std::round(A * std::sin(thetaDegrees * kRadiansPerDegree));
    while (d != 0.0 && !(std::fabs(d / A) < 1.0))
        d += d > 0.0 ? -1.0 : 1.0;
    SetAngle(std::asin(-d / A) * kDegreesPerRadian);
    return true;
}

bool IncidenceGeometry::SetDeviationAngle(int order, double deltaDegrees) {
    // Order p leaves at θ_r with K(sin θ + sin θ_r) = −2πp (K = Re k_top·k₀); a deviation
    // θ − θ_r = δ gives, with the mean angle θ − δ/2,
    //   2K·sin(θ − δ/2)·cos(δ/2) = −2πp,  sin(θ − δ/2) = −πp / (K cos(δ/2)).
    const double K = kTop.re * k0;
    const double p = order;
    const double s = -kPi * p / (K * std::cos(deltaDegrees * 0.5 * kRadiansPerDegree));
    if (!(std::fabs(s) < 1.0))
        return false;
    const double theta = std::asin(s) * kDegreesPerRadian + deltaDegrees * 0.5;
    // The deviation actually reached by order p at that incidence, θ + asin(sin θ + 2πp/K),
    // must be δ, within the tolerance the input check and the mounting dialogs share.
    if (!DeviationAngleHolds(theta, kTwoPi * p / K, deltaDegrees))
        return false;
    return SetAngle(theta);
}

bool IncidenceGeometry::FindAngle(int order, double phiDegrees) {
    if (kBottom.im != 0.0)
        return false;
    const double phi = phiDegrees * kRadiansPerDegree; // the residual mixes φ with arcsines
    const double K1 = kTop.re, K2 = kBottom.re, psi = polarAngle;
    const double p = order;
    // Residual of the grating equation at trial angle t (radians):
    //   R(t) = |h − sin(φ − asin q)·K₂·g + p·a/b|,
    // h = sin t·K₁·cos ψ, g = cos(asin f), f = sin ψ·K₁/K₂ (the conical refraction of the
    // section into the bottom medium), q = h/(g K₂). Invalid when an arcsine does not exist.
    const auto residual = [&](double t, double* r) {
        double af, aq;
        if (!CheckedAsin(std::sin(psi) * K1 / K2, &af))
            return false;
        const double g = std::cos(af);
        const double h = std::sin(t) * K1 * std::cos(psi);
        if (!CheckedAsin(h / (g * K2), &aq))
            return false;
        *r = std::fabs(h - std::sin(phi - aq) * K2 * g + p * a / b);
        return true;
    };
    // One stage of the search: the valid angle of smallest residual (the first of equal ones)
    // over [from, to) in the given step.
    const auto stage = [&](double from, double to, double step, double* best) {
        bool found = false;
        double bestR = 0.0;
        for (int m = 0;; ++m) {
            const double t = from + m * step;
            if (!(t < to))
                break;
            double r;
            if (residual(t, &r) && (!found || r < bestR)) {
                found = true;
                bestR = r;
                *best = t;
            }
        }
        return found;
    };
    double t = 0.0;
    if (!stage(-kPi / 2.0, kPi / 2.0, kCoarseStep, &t))
        return false;
    double t2 = 0.0;
    if (!stage(t - kCoarseStep, t + kCoarseStep, kMediumStep, &t2))
        return false;
    double t3 = 0.0;
    if (!stage(t2 - kMediumStep, t2 + kMediumStep, kFineStep, &t3))
        return false;
    return SetAngle(t3 * kDegreesPerRadian);
}

int IncidenceGeometry::FixedFocusOrder(double phiDegrees, const Cmpl& n1, const Cmpl& mu1,
                                       const Cmpl& n2, const Cmpl& mu2, const Cmpl&, const Cmpl&,
                                       int32_t s2, int32_t) const {
    const Cmpl k1 = MediumWaveNumber(n1, mu1, 1);
    const Cmpl k2 = MediumWaveNumber(n2, mu2, s2);
    const double psi = polarAngle, Kb = kBottom.re;
    const double phi = phiDegrees * kRadiansPerDegree;
    // Refraction of the section's polar angle into medium 2 and into the bottom medium.
    double theta1, theta2, check, beta;
    if (!CheckedAsin(std::sin(psi) * k1.re / k2.re, &theta1))
        return 0;
    if (!CheckedAsin(std::sin(psi) * k1.re / Kb, &theta2))
        return 0;
    if (!CheckedAsin(std::sin(theta1) * k2.re / Kb, &check))
        return 0;
    // The facet normal at φ refracted from medium 2 into the bottom medium.
    if (!CheckedAsin(std::sin(phi) * k2.re * std::cos(theta1) / (std::cos(theta2) * Kb), &beta))
        return 0;
    // Order of the grating equation at the deviation φ − β: trunc(sin(φ − β)·cos θ₂·b·K_b/a).
    return static_cast<int>(std::trunc(std::sin(phi - beta) * std::cos(theta2) * b * Kb / a));
}
