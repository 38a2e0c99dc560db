// The derived values of the editor's input: the Green terms, the beam footprint, the Gaussian
// wave-front radius, the table of propagating orders and the diffraction scene built from it.
//
// Order directions follow the grating equation of a conical mounting at azimuth φ: reflected
// order m leaves at θm with
//     sin θm = sin θ + m·λ / (cos φ · d · Re N0),
// transmitted order m, in the last medium at the refracted azimuth φt, at
//     sin θ′m = E + m·F,   E = sin θt · Re N0 / Re NL,   F = λ / (cos φt · d · Re NL),
// where sin φt = sin φ · Re N0 / Re NL and sin θt = sin θ · cos φ / cos φt (so that
// Re NL · sin θ′0 = Re N0 · sin θ · cos φ / cos φt: Snell's law for the specular order).
// Transmitted orders exist only for a lossless last medium under a solver type that lets light
// through the lowest border.
#include "common/constants.h"
#include "gui/input/diffraction_scene.h"
#include "gui/input/editor_app.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/lvx_in_params_detail.h"
#include "kernel/beam_footprint.h"
#include "kernel/layer_media.h"
#include "kernel/mounting.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>

using namespace lvx_input_detail;

namespace {

// Two order-table inputs closer than this are the same input.
constexpr double kInputTolerance = 1e-10;

// The largest m ≥ 1 and the smallest m ≤ −1 with |s + m·u| ≤ 1, counting from ±1 and stopping
// at the first m that fails (0 when ±1 fails already).
void ReflectedRange(double s, double u, int* minOrder, int* maxOrder) {
    *maxOrder = 0;
    for (int m = 1; m <= CLvxInParams::kMaxOrder && std::fabs(s + m * u) <= 1.0; ++m)
        *maxOrder = m;
    *minOrder = 0;
    for (int m = -1; m >= -CLvxInParams::kMaxOrder && std::fabs(s + m * u) <= 1.0; --m)
        *minOrder = m;
}

// An order bound from a real, clipped into ±kMaxOrder before it is turned into an int.
int ClampedOrder(double v) {
    const double limit = CLvxInParams::kMaxOrder;
    return static_cast<int>(std::trunc(std::clamp(v, -limit, limit)));
}

// The candidates of the transmitted orders: from trunc((−E − 1)/F) − 1 to trunc((1 − E)/F) + 1,
// ordered and clamped, one order beyond each bound the division gives.
void TransmittedCandidates(double e, double f, int* lo, int* hi) {
    int a = ClampedOrder((-e - 1.0) / f) - 1;
    int b = ClampedOrder((1.0 - e) / f) + 1;
    if (a > b)
        std::swap(a, b);
    *lo = std::max(a, -CLvxInParams::kMaxOrder);
    *hi = std::min(b, CLvxInParams::kMaxOrder);
}

} // namespace

// ---- incidence and media

bool CLvxInParams::GetMountingIncidence(double* angle) const {
    switch (MountingType().GetValue()) {
    case MOUNTING_GENERAL:
        *angle = PolarAngle().GetValueIn(ANGLE_UNIT_DEG);
        return true;
    case MOUNTING_CONSTANT_DEVIATION:
        return ComputeConstantDeviationIncidence(angle);
    case MOUNTING_BRAGG:
        return ComputeBraggIncidence(angle);
    case MOUNTING_ECHELLE:
        *angle = m_echelleSelection.value;
        return true;
    case MOUNTING_BLAZED:
        *angle = m_blazeSelection.value;
        return true;
    case MOUNTING_FIX_FOCUS:
        return ComputeFixFocusIncidence(m_memory.fixFocusOrder, m_memory.fixFocusConstant, angle);
    default:
        return false;
    }
}

namespace {

// E and F of the transmitted orders for the incidence θ (degrees), and the refracted azimuth
// φt (radians); false when the light cannot refract into the last medium.
bool TransmittedLine(const CInParams& in, double theta, double etaTop, double etaLast, double* e,
                     double* f, double* phiT) {
    if (!in.GetTransmittedAzimuth(phiT, nullptr))
        return false;
    // GetTransmittedPolar at the polar angle θ, without changing the block's polar angle.
    const double sinThetaT =
        std::sin(theta * kRadiansPerDegree) * std::cos(AzimuthRad(in)) / std::cos(*phiT);
    if (!(std::fabs(sinThetaT) <= 1.0))
        return false;
    *e = sinThetaT * etaTop / etaLast;
    *f = WavelengthNm(in) / (std::cos(*phiT) * PeriodNm(in) * etaLast);
    return std::isfinite(*e) && std::isfinite(*f) && *f != 0.0;
}

} // namespace

int CLvxInParams::GetMaxPropagatingOrder() const {
    const double phi = AzimuthRad(*this);
    const double lambda = WavelengthNm(*this), d = PeriodNm(*this);
    const Cmpl top = GetTopMedium(*this).Effective();
    const Cmpl last = GetLastMedium(*this).Effective();
    double theta = 0.0;
    if (!GetMountingIncidence(&theta))
        return 0;

    int reflectedMin = 0, reflectedMax = 0;
    ReflectedRange(std::sin(theta * kRadiansPerDegree), lambda / (std::cos(phi) * d * top.re),
                   &reflectedMin, &reflectedMax);
    int largest = std::max(reflectedMax, -reflectedMin);

    double e = 0.0, f = 0.0, phiT = 0.0;
    if (last.im == 0.0 && IsFiniteConductivity() &&
        TransmittedLine(*this, theta, top.re, last.re, &e, &f, &phiT)) {
        int lo = 0, hi = 0;
        TransmittedCandidates(e, f, &lo, &hi);
        for (int m = lo; m <= hi; ++m)
            if (std::fabs(m * f + e) <= 1.0)
                largest = std::max(largest, std::abs(m));
    }
    return largest;
}

// ---- derived values

void CLvxInParams::UpdateGreenTerms() {
    // The scanning plan keeps its own default L, which follows this parameter: the view's
    // edits must reach the plan before the parameter changes under it.
    CLvxEditorApp::Get().StoreScanningView();
    // The separating method expands the Green function in the propagating orders and one more.
    if (CalculationMode().GetValue() == CALCULATION_SEPARATING)
        GreenTerms() = std::min(CollocationPoints().GetValue(), GetMaxPropagatingOrder() + 1);
    m_orderTableStale = 0;
}

bool CLvxInParams::UpdateGreenTermsFromOrderTable() {
    if (CalculationMode().GetValue() != CALCULATION_SEPARATING || m_orderTableStale == 0)
        return false;
    double theta = 0.0;
    if (!GetMountingIncidence(&theta))
        return false;
    // The plan's default L follows this parameter: its view's edits go first.
    CLvxEditorApp::Get().StoreScanningView();
    const bool recompute = IsOrderTableStale(theta);
    if (recompute) {
        ComputeOrderTable(theta);
        UpdateOrderSelectionRanges();
    }
    // An empty transmitted range (min kMaxOrder, max -kMaxOrder) adds nothing here.
    const int largest =
        std::max({m_reflectedMax, -m_reflectedMin, m_transmittedMax, -m_transmittedMin});
    // This rule reads the order table; the accuracy view's Separating button counts the
    // kernel's orders instead, and the penetrating solver takes half of N.
    GreenTerms() = std::min(largest + 1, CollocationPoints().GetValue());
    m_orderTableStale = 0;
    if (recompute)
        m_cached.topIndexRe -= 1.0;
    return true;
}

void CLvxInParams::UpdateBeamFootprint(int) {
    double theta = 0.0; // radians
    bool found = true;
    switch (MountingType().GetValue()) {
    case MOUNTING_CONSTANT_DEVIATION:
    case MOUNTING_BRAGG: {
        double degrees = 0.0;
        found = MountingType().GetValue() == MOUNTING_BRAGG
                    ? ComputeBraggIncidence(&degrees)
                    : ComputeConstantDeviationIncidence(&degrees);
        theta = degrees * kRadiansPerDegree;
        break;
    }
    case MOUNTING_ECHELLE: {
        double degrees = 0.0;
        found = ComputeEchelleIncidence(m_echelleSelection.index, &degrees);
        theta = degrees * kRadiansPerDegree;
        break;
    }
    case MOUNTING_BLAZED:
        theta = 0.0;
        break;
    default: // General, Fix Focus
        theta = PolarRad(*this);
        break;
    }
    if (found) {
        double width = 0.0, height = 0.0;
        ::ComputeBeamFootprint(BeamWidth().GetValueIn(LENGTH_UNIT_MM),
                               BeamHeight().GetValueIn(LENGTH_UNIT_MM),
                               BeamTurn().GetValueIn(ANGLE_UNIT_RADIAN), BeamShapeType().GetValue(),
                               theta, AzimuthRad(*this), &width, &height);
        GroovedWidth().SetValueIn(width, LENGTH_UNIT_MM);
        GrooveHeight().SetValueIn(height, LENGTH_UNIT_MM);
    }
    UpdateGaussianWaveFrontRadius();
}

void CLvxInParams::UpdateGaussianWaveFrontRadius() {
    CLvxEditorApp& app = CLvxEditorApp::Get();
    const int shape = WaveFrontShape().GetValue();
    if (shape == WAVE_FRONT_GAUSSIAN) {
        if (app.GetLastWaveFrontShape() != WAVE_FRONT_GAUSSIAN)
            app.SaveWaveFrontRadius(WaveFrontRadius());
        // The beam of divergence α that spreads over the grooved width W seen at θ: its radius
        // is the width across the beam, W·cos θ, over 2·tan α.
        const double radius = GroovedWidth().GetValueIn(LENGTH_UNIT_NM) *
                              std::cos(PolarRad(*this)) /
                              (2.0 * std::tan(AngularDivergence().GetValueIn(ANGLE_UNIT_RADIAN)));
        WaveFrontRadius().SetValueIn(radius, LENGTH_UNIT_NM);
    } else if (app.GetLastWaveFrontShape() == WAVE_FRONT_GAUSSIAN) {
        app.RestoreWaveFrontRadius(WaveFrontRadius());
    }
    app.SetLastWaveFrontShape(shape);
}

// ---- order table

CLvxInParams::SOrderTableInputs CLvxInParams::CurrentOrderTableInputs(double incidence) const {
    const SLayerMedium top = GetTopMedium(*this);
    const SLayerMedium last = GetLastMedium(*this);
    SOrderTableInputs v;
    v.incidence = incidence;
    v.azimuth = AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG);
    v.wavelength = WavelengthNm(*this);
    v.period = PeriodNm(*this);
    v.topIndexRe = top.n;
    v.topIndexIm = top.k;
    v.lastIndexRe = last.n;
    v.lastIndexIm = last.k;
    v.topMuRe = top.muRe;
    v.topMuIm = top.muIm;
    v.lastMuRe = last.muRe;
    v.lastMuIm = last.muIm;
    v.topSign = OpticalConstantSign(top.signFlag);
    v.lastSign = OpticalConstantSign(last.signFlag);
    return v;
}

void CLvxInParams::CacheOrderTableInputs(double incidence) {
    m_cached = CurrentOrderTableInputs(incidence);
}

bool CLvxInParams::IsOrderTableStale(double incidence) {
    const SOrderTableInputs now = CurrentOrderTableInputs(incidence);
    const SOrderTableInputs& c = m_cached;
    auto moved = [](double a, double b) { return !(std::fabs(a - b) < kInputTolerance); };
    const bool geometry = moved(now.incidence, c.incidence) || moved(now.azimuth, c.azimuth) ||
                          moved(now.wavelength, c.wavelength) || moved(now.period, c.period);
    // The separating method's number of Green function terms follows the propagating orders.
    if (CalculationMode().GetValue() == CALCULATION_SEPARATING && geometry)
        m_orderTableStale = 1;
    return geometry || now.topIndexRe != c.topIndexRe || now.topIndexIm != c.topIndexIm ||
           now.lastIndexRe != c.lastIndexRe || now.lastIndexIm != c.lastIndexIm ||
           now.topMuRe != c.topMuRe || now.topMuIm != c.topMuIm || now.lastMuRe != c.lastMuRe ||
           now.lastMuIm != c.lastMuIm || now.topSign != c.topSign || now.lastSign != c.lastSign;
}

bool CLvxInParams::ComputeOrderTable(double incidence) {
    CacheOrderTableInputs(incidence);
    const SOrderTableInputs& c = m_cached;
    const Cmpl top =
        EffectiveIndex(c.topIndexRe, c.topIndexIm, c.topMuRe, c.topMuIm, c.topSign == 1 ? 0 : 1);
    const Cmpl last = EffectiveIndex(c.lastIndexRe, c.lastIndexIm, c.lastMuRe, c.lastMuIm,
                                     c.lastSign == 1 ? 0 : 1);

    const double s = std::sin(incidence * kRadiansPerDegree);
    const double u = c.wavelength / (std::cos(c.azimuth * kRadiansPerDegree) * c.period * top.re);
    m_orderTable[kReflectedZero] = incidence;
    ReflectedRange(s, u, &m_reflectedMin, &m_reflectedMax);
    for (int m = m_reflectedMin; m <= m_reflectedMax; ++m)
        if (m != 0)
            m_orderTable[static_cast<size_t>(kReflectedZero + m)] =
                std::asin(s + m * u) / kRadiansPerDegree;

    m_transmittedMin = kMaxOrder;
    m_transmittedMax = -kMaxOrder;
    if (last.im != 0.0 || !IsFiniteConductivity())
        return true;
    double e = 0.0, f = 0.0, phiT = 0.0;
    if (!TransmittedLine(*this, incidence, top.re, last.re, &e, &f, &phiT))
        return false;
    int lo = 0, hi = 0;
    TransmittedCandidates(e, f, &lo, &hi);
    for (int m = lo; m <= hi; ++m) {
        const double x = m * f + e;
        if (!(std::fabs(x) <= 1.0))
            continue;
        m_orderTable[static_cast<size_t>(kTransmittedZero + m)] = std::asin(x) / kRadiansPerDegree;
        m_transmittedMin = std::min(m_transmittedMin, m);
        m_transmittedMax = std::max(m_transmittedMax, m);
    }
    return true;
}

void CLvxInParams::UpdateOrderSelectionRanges() {
    m_orderSelection.reflected.SetRange(m_reflectedMin, m_reflectedMax);
    m_orderSelection.transmitted.SetRange(m_transmittedMin, m_transmittedMax);
}

double CLvxInParams::GetOrderDirection(int order, bool reflected) const {
    if (order < -kMaxOrder || order > kMaxOrder)
        return 0.0;
    return m_orderTable[static_cast<size_t>((reflected ? kReflectedZero : kTransmittedZero) +
                                            order)];
}

void CLvxInParams::GetReflectedRange(int& min, int& max) const {
    min = m_reflectedMin;
    max = m_reflectedMax;
}

void CLvxInParams::GetTransmittedRange(int& min, int& max) const {
    min = m_transmittedMin;
    max = m_transmittedMax;
}

// ---- scene

bool CLvxInParams::BuildDiffractionScene(IDiffractionScene* scene) {
    double theta = 0.0;
    if (!GetMountingIncidence(&theta))
        return false;
    CLvxOrderSelection& selection = m_orderSelection;
    const double delta = PolarizationAngle().GetValueIn(ANGLE_UNIT_DEG);
    const double psi = PhaseDifference().GetValueIn(ANGLE_UNIT_DEG);
    const int conductivity = GetConductivityMode();

    const bool rebuild = IsOrderTableStale(theta) || delta != m_drawnPolarizationAngle ||
                         psi != m_drawnPhaseDifference || selection.changed != 0 ||
                         conductivity != m_drawnConductivityMode;
    if (rebuild) {
        ComputeOrderTable(theta);
        UpdateOrderSelectionRanges();
        scene->RemoveAllOrders();
        scene->SetIncidentRadiation(-theta, m_cached.azimuth, delta, psi, kIncidentRadiationColor);
        SDiffractionOrder order;
        order.polarizationAngle = delta;
        order.phaseDifference = psi;
        // Reflected orders leave on the mirrored side of the plane of incidence.
        order.azimuth = m_cached.azimuth == 0.0 ? 0.0 : -m_cached.azimuth;
        const CLvxOrderSelectionLine& reflected = selection.reflected;
        int step = scene->GetOrderLabelStep(m_reflectedMax - m_reflectedMin);
        for (int m = m_reflectedMin; m <= m_reflectedMax; ++m) {
            if (reflected.IsOrderHidden(m))
                continue;
            order.polar = GetOrderDirection(m, true);
            order.colour = reflected.GetColor(m);
            scene->SetOrder(m, step < 2 || m % step == 0, order, true);
        }
        double phiT = 0.0;
        if (GetTransmittedAzimuth(&phiT, nullptr)) {
            const CLvxOrderSelectionLine& transmitted = selection.transmitted;
            order.azimuth = phiT == 0.0 ? 0.0 : -phiT / kRadiansPerDegree;
            step = scene->GetOrderLabelStep(m_transmittedMax - m_transmittedMin);
            for (int m = m_transmittedMin; m <= m_transmittedMax; ++m) {
                if (transmitted.IsOrderHidden(m))
                    continue;
                // Transmitted rays point below the grating plane.
                order.polar = -GetOrderDirection(m, false);
                order.colour = transmitted.GetColor(m);
                scene->SetOrder(m, step < 2 || m % step == 0, order, false);
            }
        }
        selection.changed = 0;
        m_drawnPolarizationAngle = delta;
        m_drawnPhaseDifference = psi;
        m_drawnConductivityMode = conductivity;
    }

    if (m_transmittedMax < m_transmittedMin && selection.mode == ORDER_MODE_TRANSMITTED)
        selection.mode = ORDER_MODE_INCIDENT;
    const int mode = selection.mode;
    // The incident radiation has no current order: only the orders' lines move the highlight.
    int current = m_drawnCurrentOrder;
    if (mode == ORDER_MODE_REFLECTED)
        current = selection.reflected.GetCurrentOrder();
    else if (mode == ORDER_MODE_TRANSMITTED)
        current = selection.transmitted.GetCurrentOrder();
    if (!rebuild && mode == m_drawnMode && current == m_drawnCurrentOrder)
        return false;

    std::string first, second;
    if (mode == ORDER_MODE_REFLECTED) {
        scene->SelectOrder(current, 1);
        first = DiffractionAngleText(GetOrderDirection(current, true));
        second = DiffractionAngleText(-AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG));
    } else if (mode == ORDER_MODE_TRANSMITTED) {
        scene->SelectOrder(current, 0);
        first = DiffractionAngleText(GetOrderDirection(current, false));
        double phiT = 0.0;
        second = DiffractionAngleText(
            GetTransmittedAzimuth(&phiT, nullptr) ? -phiT / kRadiansPerDegree : 0.0);
    } else {
        scene->SelectIncidentRadiation();
        first = DiffractionAngleText(theta);
        second = DiffractionAngleText(AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG));
    }
    scene->SetAngleValues(first, second, DiffractionAngleText(delta), DiffractionAngleText(psi));
    m_drawnCurrentOrder = current;
    m_drawnMode = mode;
    return true;
}
