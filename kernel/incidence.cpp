// The incidence of every plane section and plane wave of a curved grating lit by a shaped wave
// front, the weights of the sections and the count of propagating orders (CInParams
// operations).
//
// Indices of a count n are offsets from its central index (n − 1)/2 (integer division); a
// section's offset enters the angles as a fraction of the count, so that the sections split
// the grooved width W (meridional) and the groove height G (sagittal) evenly.

#include "common/constants.h"
#include "kernel/layer_media.h"
#include "kernel/mounting.h"
#include "kernel/ri_library_reader.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kBraggStep1 = 0.0017453292519943296;
constexpr double kBraggStep2 = 0.00017453292519943296;
constexpr double kBraggStep3 = 0.000017453292519943296;
// Orders are counted up to this number in each direction.
constexpr int kMaxOrder = 10000;

double Nm(const CRealParam& p) {
    return p.GetValueIn(LENGTH_UNIT_NM);
}

double Central(int count) {
    return static_cast<double>((count - 1) / 2);
}

// Echelle incidence (radians) in a medium of effective index η: the Littrow order of the
// facet, rounded half away from zero, returning along the incident wave.
double EchelleAngle(double phi, double lambda, double d, double eta, double beta) {
    const double m = std::round(-2.0 * std::cos(phi) * std::sin(beta) * d * eta / lambda);
    return std::asin(-m * lambda / (2.0 * d * std::cos(phi) * eta));
}

// The three Bragg passes without their failure: a pass that finds nothing keeps 0.
double BraggAngle(double eta0, double etaL, double phi, double delta, double lambda, double d,
                  int m) {
    double b1 = 0.0, b2 = 0.0, b3 = 0.0;
    MinimiseResidualOverAngle(-kPi / 2.0, kPi / 2.0, kBraggStep1, eta0, etaL, phi, delta, lambda, d,
                              m, &b1);
    MinimiseResidualOverAngle(b1 - kBraggStep1, b1 + kBraggStep1, kBraggStep2, eta0, etaL, phi,
                              delta, lambda, d, m, &b2);
    MinimiseResidualOverAngle(b2 - kBraggStep2, b2 + kBraggStep2, kBraggStep3, eta0, etaL, phi,
                              delta, lambda, d, m, &b3);
    return b3;
}

// An order bound from a real: NaN gives `empty`, values beyond ±kMaxOrder are clipped.
int ClippedOrder(double v, int empty) {
    if (std::isnan(v))
        return empty;
    return static_cast<int>(std::clamp(std::trunc(v), double(-kMaxOrder), double(kMaxOrder)));
}

} // namespace

double CInParams::ComputeIncidenceAngle(int wave, double step) const {
    const double theta = PolarRad(*this), phi = AzimuthRad(*this);
    const double lambda = WavelengthNm(*this), d = PeriodNm(*this);
    const int m = OrderNumber().GetValue();
    const double eta0 = GetTopMedium(*this).Effective().re;
    double base = theta;
    switch (MountingType().GetValue()) {
    case MOUNTING_CONSTANT_DEVIATION: {
        const double delta = DeviationAngle().GetValueIn(ANGLE_UNIT_RADIAN);
        base = std::asin(-m * lambda / (2.0 * d * eta0 * std::cos(phi) * std::cos(delta / 2.0))) +
               delta / 2.0;
        break;
    }
    case MOUNTING_BRAGG:
        base = BraggAngle(eta0, GetLastMedium(*this).Effective().re, phi,
                          DeviationAngle().GetValueIn(ANGLE_UNIT_RADIAN), lambda, d, m);
        break;
    case MOUNTING_ECHELLE:
        base = EchelleAngle(phi, lambda, d, eta0, LeftFacetAngle().GetValueIn(ANGLE_UNIT_RADIAN));
        break;
    case MOUNTING_BLAZED:
        base = 0.0;
        break;
    case MOUNTING_FIX_FOCUS:
        base = std::asin(
            FixFocusSine(m, FixFocusConst().GetStoredValue(), lambda, FrequencyPerNm(*this)));
        break;
    default:
        break;
    }
    return base + wave * step;
}

bool CInParams::GetSectionIncidence(int i, int j, int p, int q, double* polar, double* azimuth,
                                    int nM, int nS) const {
    if (nM == -1)
        nM = MeridionalSections().GetValue();
    if (nS == -1)
        nS = SagittalSections().GetValue();
    const int pM = WaveFrontMeridionalSections().GetValue();
    const int pS = WaveFrontSagittalSections().GetValue();
    if (i < 0 || i >= nM || j < 0 || j >= nS || p < 0 || p >= pM || q < 0 || q >= pS)
        return false;

    const double t = GetSourceDistance(i, j);
    const double di = i - Central(nM), dj = j - Central(nS);
    const double dp = p - Central(pM), dq = q - Central(pS);
    const double W = Nm(GroovedWidth()), G = Nm(GrooveHeight());
    const double RM = Nm(MeridionalRadius()), RS = Nm(SagittalRadius());
    const bool curved = GratingShapeType().GetValue() != GRATING_PLANE;
    const int concave = ConcaveShape().GetValue();
    const int front = WaveFrontShape().GetValue();

    double theta = ComputeIncidenceAngle(0, 0.0);
    double phi = AzimuthRad(*this);
    // A section of a curved grating faces the beam tilted by its angular offset on the
    // meridional circle: the chord W subtends 2·atan(W/(2·RM)).
    if (curved)
        theta += std::atan(W / (2.0 * RM)) * 2.0 * di / nM;
    // A diverging wave front reaches an off-centre section from a direction turned by the
    // section's offset over the source distance.
    if (front != WAVE_FRONT_PLANE)
        theta += W * std::cos(theta) / t * di / nM;
    if (curved && concave != CONCAVE_CYLINDRICAL) {
        const double R = concave == CONCAVE_SPHERICAL ? RM : RS;
        phi += std::atan(G / (2.0 * R)) * 2.0 * dj / nS;
    }
    if (front == WAVE_FRONT_SPHERICAL || front == WAVE_FRONT_GAUSSIAN)
        phi += G * std::cos(phi) / t * dj / nS;
    double azimuthStep = 0.0, polarStep = 0.0;
    GetWaveFrontSteps(&azimuthStep, &polarStep);
    *polar = theta + dp * polarStep;
    *azimuth = phi + dq * azimuthStep;
    return true;
}

void CInParams::GetWaveFrontSteps(double* azimuthStep, double* polarStep) const {
    const double rho = Nm(WaveFrontRadius());
    // The angle that a beam of size B subtends at the source at distance ρ, seen at angle x.
    auto spread = [rho](double B, double x) {
        return 2.0 * std::atan(B * std::cos(x) / (2.0 * rho));
    };
    *azimuthStep = 0.0;
    *polarStep = 0.0;
    const int front = WaveFrontShape().GetValue();
    if (front == WAVE_FRONT_PLANE)
        return;
    *polarStep =
        spread(Nm(BeamWidth()), PolarRad(*this)) / WaveFrontMeridionalSections().GetValue();
    if (front == WAVE_FRONT_SPHERICAL || front == WAVE_FRONT_GAUSSIAN)
        *azimuthStep =
            spread(Nm(BeamHeight()), AzimuthRad(*this)) / WaveFrontSagittalSections().GetValue();
}

double CInParams::GetSourceDistance(int i, int j) const {
    const double theta = PolarRad(*this), phi = AzimuthRad(*this);
    const double W = Nm(GroovedWidth()), G = Nm(GrooveHeight());
    double e = Nm(WaveFrontRadius());
    if (WaveFrontShape().GetValue() == WAVE_FRONT_GAUSSIAN) {
        // The source of a Gaussian beam: the point from which its divergence Θ spans the
        // projected grooved width.
        e = W * std::cos(theta) / std::tan(AngularDivergence().GetValueIn(ANGLE_UNIT_RADIAN) / 2.0);
    }
    double RM = kNoValue, RS = kNoValue;
    if (GratingShapeType().GetValue() != GRATING_PLANE) {
        RM = Nm(MeridionalRadius());
        const int concave = ConcaveShape().GetValue();
        RS = concave == CONCAVE_SPHERICAL    ? RM
             : concave == CONCAVE_ASPHERICAL ? Nm(SagittalRadius())
                                             : kNoValue;
    }
    const int nM = MeridionalSections().GetValue(), nS = SagittalSections().GetValue();
    const double u = i - Central(nM), v = j - Central(nS);
    // The section centre on the surface, as offsets X (meridional) and Y (sagittal) from the
    // grating centre in the plane tangent there.
    const double X = 2.0 * RM * std::tan(std::atan(W / (2.0 * RM)) * u / nM) *
                     std::cos(std::atan(W / (2.0 * RS)) * u / nM);
    const double Y = 2.0 * RS * std::tan(std::atan(G / (2.0 * RS)) * v / nS) *
                     std::cos(std::atan(G / (2.0 * RM)) * v / nS);
    // Law of cosines from the source at distance e in the direction (θ, φ).
    return std::sqrt(e * e + X * X + Y * Y + 2.0 * e * X * std::sin(theta) * std::cos(phi) +
                     2.0 * e * Y * std::sin(phi));
}

double CInParams::GetGaussianWeight(double theta, double phi, int i, int j, double waist,
                                    double factor, bool byPlaneWave) const {
    double t = theta, f = phi;
    if (byPlaneWave)
        GetSectionIncidence(0, 0, i, j, &t, &f);
    else
        GetSectionIncidence(i, j, 0, 0, &t, &f);
    // Distance of the two directions in the plane of the transverse wave-vector components.
    const double a = std::sin(theta) * std::cos(phi) - std::sin(t) * std::cos(f);
    const double b = std::sin(theta) - std::sin(t);
    return std::exp(-factor * (a * a + b * b)) / (2.0 * waist * waist);
}

void CInParams::ComputeWaveFrontWeights(double** rows, int rowCount, int rowLength,
                                        bool byPlaneWave) const {
    if (rows == nullptr)
        return;
    if (WaveFrontShape().GetValue() != WAVE_FRONT_GAUSSIAN) {
        for (int r = 0; r < rowCount; ++r)
            for (int c = 0; c < rowLength; ++c)
                rows[r][c] = 1.0;
        return;
    }
    const double eta0 = GetTopMedium(*this).Effective().re;
    // Waist of a Gaussian beam of far-field divergence Θ: w = λ/(π·n·tan(Θ/2)).
    const double waist =
        WavelengthNm(*this) /
        (std::tan(AngularDivergence().GetValueIn(ANGLE_UNIT_RADIAN) / 2.0) * kPi * eta0);
    const double factor = GetLayerList().GetLayer(0)->RefractiveIndexRe().GetStoredValue();
    const double theta = PolarRad(*this), phi = AzimuthRad(*this);
    double largest = 0.0;
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < rowLength; ++c) {
            rows[r][c] = GetGaussianWeight(theta, phi, r, c, waist, factor, byPlaneWave);
            largest = std::max(largest, rows[r][c]);
        }
    }
    if (byPlaneWave || !(largest > 0.0))
        return;
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < rowLength; ++c)
            rows[r][c] /= largest;
}

int CInParams::CountPropagatingOrders() const {
    const double lambda = WavelengthNm(*this), d = PeriodNm(*this);
    const double phi = AzimuthRad(*this);
    const int lastIndex = GetLastLayerIndex(*this);

    // The media from their stored constants or their library files at this wavelength; a file
    // that cannot be read leaves no index to count with.
    auto medium = [&](int index, SLayerMedium* out) {
        const CLayerParams& layer = *GetLayerList().GetLayer(index);
        *out = GetLayerMedium(layer);
        if (layer.UseCustomRI().GetValue() != 0)
            return true;
        double n = 0.0, k = 0.0;
        const int code =
            ReadRefractiveIndexFile(layer.FileName().GetString(), lambda, index, lastIndex, &n, &k,
                                    RIInterpolationKind(layer.InterpolationType().GetValue()));
        if (code != RI_READ_OK && code != RI_READ_EXTRAPOLATED)
            return false;
        out->n = n;
        out->k = k;
        return true;
    };
    SLayerMedium top, last;
    if (!medium(0, &top) || !medium(lastIndex, &last))
        return 0;
    const double eta0 = top.Effective().re;
    const Cmpl bottom = last.Effective();

    double v = 0.0; // incidence, degrees
    switch (MountingType().GetValue()) {
    case MOUNTING_GENERAL:
    case MOUNTING_FIX_FOCUS:
        v = PolarAngle().GetValueIn(ANGLE_UNIT_DEG);
        break;
    case MOUNTING_CONSTANT_DEVIATION:
        if (!ComputeConstantDeviationIncidence(&v))
            return 0;
        break;
    case MOUNTING_BRAGG:
        if (!ComputeBraggIncidence(&v))
            return 0;
        break;
    case MOUNTING_ECHELLE:
        v = EchelleAngle(phi, lambda, d, eta0, LeftFacetAngle().GetValueIn(ANGLE_UNIT_RADIAN)) *
            kDegreesPerRadian;
        break;
    case MOUNTING_BLAZED:
        v = 0.0;
        break;
    default:
        return 0;
    }
    const double sinV = std::sin(v * kRadiansPerDegree);

    // Reflected order n propagates when |sin θn| ≤ 1, sin θn = sin v + n·λ/(d·cos φ·Re N0).
    const double a = -lambda / (d * std::cos(phi) * eta0);
    int plus = 0, minus = 0;
    for (int n = 1; n <= kMaxOrder && std::fabs(n * a - sinV) <= 1.0; ++n)
        plus = n;
    for (int n = -1; n >= -kMaxOrder && std::fabs(n * a - sinV) <= 1.0; --n)
        minus = n;
    int largest = std::max(plus, -minus);

    // Transmitted orders leave only a lossless last medium that the computation lets light
    // into: sin θk = b + k·Y in it.
    const int mode = CalculationMode().GetValue();
    const bool transmits = (mode == CALCULATION_SEPARATING &&
                            NormalCalculationMode().GetValue() == CONDUCTIVITY_FINITE) ||
                           (mode == CALCULATION_PENETRATING &&
                            ResonanceCalculationMode().GetValue() == CONDUCTIVITY_FINITE);
    if (bottom.im == 0.0 && transmits) {
        const double etaL = bottom.re;
        const double b = sinV * eta0 / etaL;
        const double Y = lambda / (std::cos(phi) * d * etaL);
        int lo = ClippedOrder((-b - 1.0) / Y, 1), hi = ClippedOrder((1.0 - b) / Y, 0);
        if (lo > hi)
            std::swap(lo, hi);
        lo = std::max(lo - 1, -kMaxOrder);
        hi = std::min(hi + 1, kMaxOrder);
        for (int k = lo; k <= hi; ++k) {
            if (std::fabs(k * Y + b) <= 1.0) {
                largest = std::max(largest, std::abs(k));
                break;
            }
        }
        for (int k = hi; k >= lo; --k) {
            if (std::fabs(k * Y + b) <= 1.0) {
                largest = std::max(largest, std::abs(k));
                break;
            }
        }
    }
    return largest;
}

int CInParams::GetGreenTermCount(int base) const {
    const int count = GreenTerms().GetValue() + CountPropagatingOrders() - base;
    return count < 1 ? 0 : count;
}
