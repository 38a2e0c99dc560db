#include "kernel/mounting.h"

#include "common/constants.h"
#include "kernel/layer_media.h"
#include "model/in_params.h"
#include "model/units.h"

#include <cmath>
#include <limits>

namespace {

// Steps of the three Bragg passes: 0.1, 0.01 and 0.001 degree in radians.
constexpr double kBraggStep1 = 0.0017453292519943296;
constexpr double kBraggStep2 = 0.00017453292519943296;
constexpr double kBraggStep3 = 0.000017453292519943296;
// A fixed-focus constant this close to 1 is the Littrow case c = 1, where cos β = cos α holds
// for every order: the relation fixes no angle.
constexpr double kFixFocusUnit = 1e-11;
// Relative residual allowed in cos²β = c²·cos²α at the computed fixed-focus root: the root is
// formed to a few ulps, a wrong root misses by order 1.
constexpr double kFixFocusCheck = 1e-9;
// asin arguments beyond ±1 by no more than rounding are ±1.
constexpr double kSineRounding = 1e-15;

bool WithinSine(double x) {
    return std::fabs(x) <= kMountingSineLimit; // false for NaN
}

bool WithinAngle(double degrees) {
    return std::fabs(degrees) <= kMountingAngleLimit;
}

// An order number from a real, truncated or floored by the caller; out-of-range and NaN values
// cannot be an order and give 0 or the nearest representable bound.
int ToOrder(double v) {
    if (!std::isfinite(v))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (v <= lo)
        return std::numeric_limits<int>::min();
    if (v >= hi)
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

} // namespace

int OpticalConstantSign(int flag) {
    return flag == 0 ? 1 : -1;
}

Cmpl EffectiveIndex(double n, double k, double muRe, double muIm, int signFlag) {
    const Cmpl root = SqrtCmpl(SquareCmpl(Cmpl(n, k)) * Cmpl(muRe, muIm));
    return OpticalConstantSign(signFlag) == 1 ? root : -root;
}

bool DeviationAngleHolds(double thetaDegrees, double shift, double deltaDegrees) {
    double x = std::sin(thetaDegrees * kRadiansPerDegree) + shift;
    if (x > 1.0 && x <= 1.0 + kSineRounding)
        x = 1.0;
    if (x < -1.0 && x >= -1.0 - kSineRounding)
        x = -1.0;
    const double thetaM = std::asin(x) * kDegreesPerRadian;
    const double sum = thetaDegrees + thetaM;
    return sum >= deltaDegrees - kDeviationAngleTolerance &&
           sum <= deltaDegrees + kDeviationAngleTolerance;
}

bool SolveConstantDeviation(double phi, double lambda, double d, double n, double k, double muRe,
                            double muIm, int s, double delta, int m, double* angle) {
    const double eta = EffectiveIndex(n, k, muRe, muIm, s).re;
    // sin θ + sin(θ − δ) = −m·λ/(d·η·cos φ) gives 2·sin(θ − δ/2)·cos(δ/2) = −m·λ/(d·η·cos φ).
    const double t = -m * lambda / (2.0 * d * eta * std::cos(phi) * std::cos(delta / 2.0));
    if (!WithinSine(t))
        return false;
    const double theta = (std::asin(t) + delta / 2.0) * kDegreesPerRadian;
    *angle = theta;
    if (!WithinAngle(theta))
        return false;
    return DeviationAngleHolds(theta, m * lambda / (d * eta * std::cos(phi)),
                               delta * kDegreesPerRadian);
}

bool GratingEquationResidual(double eta0, double etaL, double theta, double phi, double delta,
                             double lambda, double d, int m, double* residual) {
    // The azimuth and the polar angle refracted into the last medium.
    const double sinPhiT = eta0 * std::sin(phi) / etaL;
    if (!(sinPhiT >= -1.0 && sinPhiT <= 1.0))
        return false;
    const double cosPhiT = std::cos(std::asin(sinPhiT));
    const double sinThetaT = eta0 * std::sin(theta) * std::cos(phi) / (etaL * cosPhiT);
    if (!(sinThetaT >= -1.0 && sinThetaT <= 1.0))
        return false;
    const double thetaT = std::asin(sinThetaT);
    // Order m of the refracted wave leaves at δ − θt in the last medium.
    *residual = std::fabs(eta0 * std::sin(theta) * std::cos(phi) -
                          etaL * std::sin(delta - thetaT) * cosPhiT + m * lambda / d);
    return true;
}

bool MinimiseResidualOverAngle(double from, double to, double step, double eta0, double etaL,
                               double phi, double delta, double lambda, double d, int m,
                               double* best) {
    bool found = false;
    double bestResidual = 0.0, bestAngle = 0.0;
    if (!(step > 0.0))
        return false;
    for (double x = from; x < to; x += step) {
        double r = 0.0;
        if (!GratingEquationResidual(eta0, etaL, x, phi, delta, lambda, d, m, &r))
            continue;
        if (!found || r < bestResidual) {
            found = true;
            bestResidual = r;
            bestAngle = x;
        }
    }
    if (found)
        *best = bestAngle;
    return found;
}

bool SolveBraggIncidence(double phi, double lambda, double d, double n0, double k0, double nL,
                         double kL, double mu0Re, double mu0Im, double muLRe, double muLIm, int s0,
                         int sL, double delta, int m, double* angle) {
    const Cmpl top = EffectiveIndex(n0, k0, mu0Re, mu0Im, s0);
    const Cmpl last = EffectiveIndex(nL, kL, muLRe, muLIm, sL);
    if (last.im != 0.0)
        return false; // no transmitted order leaves an absorbing medium
    const double eta0 = top.re, etaL = last.re;
    double b1 = 0.0, b2 = 0.0, b3 = 0.0;
    if (!MinimiseResidualOverAngle(-kPi / 2.0, kPi / 2.0, kBraggStep1, eta0, etaL, phi, delta,
                                   lambda, d, m, &b1))
        return false;
    if (!MinimiseResidualOverAngle(b1 - kBraggStep1, b1 + kBraggStep1, kBraggStep2, eta0, etaL, phi,
                                   delta, lambda, d, m, &b2))
        return false;
    if (!MinimiseResidualOverAngle(b2 - kBraggStep2, b2 + kBraggStep2, kBraggStep3, eta0, etaL, phi,
                                   delta, lambda, d, m, &b3))
        return false;
    *angle = b3 * kDegreesPerRadian;
    return true;
}

int GetLittrowOrder(double phi, double lambda, double d, double n, double k, double muRe,
                    double muIm, int s, double beta) {
    const double eta = EffectiveIndex(n, k, muRe, muIm, s).re;
    // The order that returns along the incident wave for a facet at β: m·λ = −2·d·η·sin β·cos φ,
    // rounded half upwards.
    return ToOrder(std::floor(-std::sin(beta) * std::cos(phi) * 2.0 * d * eta / lambda + 0.5));
}

bool SolveLittrowAngle(double phi, double lambda, double d, double n, double k, double muRe,
                       double muIm, int s, double beta, double* angle) {
    const int m = GetLittrowOrder(phi, lambda, d, n, k, muRe, muIm, s, beta);
    const double eta = EffectiveIndex(n, k, muRe, muIm, s).re;
    // 2·sin θ = −m·λ/(d·η·cos φ): order m returns at −θ.
    const double t = -m * lambda / (2.0 * d * std::cos(phi) * eta);
    if (!WithinSine(t))
        return false;
    const double theta = std::asin(t) * kDegreesPerRadian;
    *angle = theta;
    return WithinAngle(theta);
}

int ComputeBlazeOrder(double phi, double lambda, double d, double n1, double n2, double n3,
                      double mu1Re, double mu2Re, double mu3Re, double k1, double k2, double k3,
                      double mu1Im, double mu2Im, double mu3Im, int s1, int s2, int s3,
                      double beta) {
    const double eta1 = EffectiveIndex(n1, k1, mu1Re, mu1Im, s1).re;
    const double eta2 = EffectiveIndex(n2, k2, mu2Re, mu2Im, s2).re;
    const double eta3 = EffectiveIndex(n3, k3, mu3Re, mu3Im, s3).re;
    double phi2 = 0.0, phi3 = 0.0, phi23 = 0.0;
    if (!SnellAngle(phi, eta1, eta2, &phi2) || !SnellAngle(phi, eta1, eta3, &phi3) ||
        !SnellAngle(phi2, eta2, eta3, &phi23))
        return 0;
    // The facet normal tilted by β refracts the ray of medium 2 into medium 3 at γ; the order
    // that leaves along the refracted ray is the blaze order.
    const double gamma =
        std::asin(eta2 * std::sin(beta) * std::cos(phi2) / (eta3 * std::cos(phi3)));
    return ToOrder(std::trunc(std::sin(beta - gamma) * std::cos(phi3) * d * eta3 / lambda));
}

double FixFocusSine(int m, double c, double lambda, double sigma) {
    const double K = -m * lambda * sigma;
    // With sin β = sin α − K, cos²β = c²·cos²α is the quadratic
    //   (c² − 1)·s² + 2K·s + (1 − K² − c²) = 0,  s = sin α,
    // whose root s = K·(R − 1)/(c² − 1), R = sqrt(c² + (c² − 1)²/K²), is the incidence on the
    // side of the grating normal that lets the order leave. R − 1 = (R² − 1)/(R + 1) turns it
    // into (K + (c² − 1)/K)/(R + 1), free of the cancellation of R − 1 near c = 1.
    const double c2m1 = (c - 1.0) * (c + 1.0);
    const double R = std::sqrt(c * c + (c2m1 / K) * (c2m1 / K));
    return (K + c2m1 / K) / (R + 1.0);
}

bool SolveFixFocusAngle(int m, double c, double lambda, double sigma, double* angle) {
    if (m == 0 || std::fabs(c - 1.0) < kFixFocusUnit)
        return false;
    const double K = -m * lambda * sigma;
    const double s = FixFocusSine(m, c, lambda, sigma);
    if (!WithinSine(s))
        return false;
    const double alpha = std::asin(s);
    const double cosAlpha = std::cos(alpha);
    if (!WithinSine(c * cosAlpha))
        return false; // cos β = c·cos α must be a cosine
    // Both defining relations at the root: the grating equation gives sin β = sin α − K, which
    // must be a sine, and the fixed focus cos²β = c²·cos²α (cos β ≥ 0 as c·cos α > 0).
    const double sinBeta = s - K;
    if (!(std::fabs(sinBeta) <= 1.0))
        return false;
    const double cos2Beta = (1.0 - sinBeta) * (1.0 + sinBeta);
    const double cos2Focus = c * c * (1.0 - s) * (1.0 + s);
    const double scale = c * c > 1.0 ? c * c : 1.0;
    if (!(std::fabs(cos2Beta - cos2Focus) <= kFixFocusCheck * scale))
        return false;
    *angle = alpha * kDegreesPerRadian;
    return true;
}

bool SnellAngle(double angle, double n1, double n2, double* refracted) {
    const double x = n1 * std::sin(angle) / n2;
    if (!(x >= -1.0 && x <= 1.0))
        return false;
    *refracted = std::asin(x);
    return true;
}

// ---- block-reading forms

bool CInParams::ComputeConstantDeviationIncidence(double* angle) const {
    const SLayerMedium top = GetTopMedium(*this);
    return SolveConstantDeviation(AzimuthRad(*this), WavelengthNm(*this), PeriodNm(*this), top.n,
                                  top.k, top.muRe, top.muIm, top.signFlag,
                                  DeviationAngle().GetValueIn(ANGLE_UNIT_RADIAN),
                                  OrderNumber().GetValue(), angle);
}

bool CInParams::ComputeBraggIncidence(double* angle) const {
    double azimuth = 0.0;
    if (!GetTransmittedAzimuth(&azimuth, nullptr))
        return false;
    const SLayerMedium top = GetTopMedium(*this);
    const SLayerMedium last = GetLastMedium(*this);
    double found = 0.0;
    if (!SolveBraggIncidence(AzimuthRad(*this), WavelengthNm(*this), PeriodNm(*this), top.n, top.k,
                             last.n, last.k, top.muRe, top.muIm, last.muRe, last.muIm, top.signFlag,
                             last.signFlag, DeviationAngle().GetValueIn(ANGLE_UNIT_RADIAN),
                             OrderNumber().GetValue(), &found))
        return false;
    *angle = found;
    return true;
}

bool CInParams::ComputeFixFocusIncidence(int order, double constant, double* angle) const {
    return SolveFixFocusAngle(order, constant, WavelengthNm(*this), FrequencyPerNm(*this), angle);
}

bool CInParams::GetTransmittedAzimuth(double* angle, const CInParams* source) const {
    const CInParams& media = source != nullptr ? *source : *this;
    const double eta0 = GetTopMedium(media).Effective().re;
    const double etaL = GetLastMedium(media).Effective().re;
    const double x = std::sin(AzimuthRad(*this)) * eta0 / etaL;
    if (!(std::fabs(x) <= 1.0))
        return false;
    *angle = std::asin(x);
    return true;
}

bool CInParams::GetTransmittedPolar(double* angle, const CInParams* source) const {
    double phiT = 0.0;
    if (!GetTransmittedAzimuth(&phiT, source))
        return false;
    const double x = std::sin(PolarRad(*this)) * std::cos(AzimuthRad(*this)) / std::cos(phiT);
    if (!(std::fabs(x) <= 1.0))
        return false;
    *angle = std::asin(x);
    return true;
}
