#include "solver/g_results.h"

#include "common/constants.h"
#include "kernel/grating.h"
#include "kernel/profile.h"

#include <cmath>

namespace {} // namespace

GResults::GResults() = default;

GResults::~GResults() = default;

void GResults::Bind(Grating* g) {
    grating = g;
    grating->SelectMedium(0, false);
    topWave = grating->CurrentWave();
    topBorder = grating->LowerBorder();
    grating->SelectMedium(grating->mediaCount - 1, false);
    bottomBorder = grating->IsPerfectBottom() ? grating->LowerBorder() : grating->UpperBorder();
    bottomWave = grating->HasTransmission() ? grating->CurrentWave() : nullptr;
}

void GResults::SetOrders(bool relative, int incident) {
    incidentIndex = incident;
    orderOffset = relative ? incident : 0;
    const OrderRange top = grating->TopOrderRange();
    reflectedOrders = OrderRange(top.first - orderOffset, top.last - orderOffset, top.valid);
    const OrderRange bottom = grating->BottomOrderRange();
    transmittedOrders = bottom.IsEmpty() ? bottom
                                         : OrderRange(bottom.first - orderOffset,
                                                      bottom.last - orderOffset, bottom.valid);
    // The power of an order is |a|²·Re β per unit incident power Re β_inc, times the medium's
    // 1/μ for TE (the field is E_z, H follows from ∂E_z/μ) and its 1/ε for TM (the field is
    // H_z): a transmitted order's power in units of the incident one takes μ_top/μ_bottom (TE)
    // and ε_top/ε_bottom (TM), as the stage drivers' transmitted efficiencies do. Over a
    // magnetic substrate (k_top/k_bottom)² is neither.
    reflectionFactor = 1.0 / topWave->Beta(incidentIndex).re;
    teTransmissionFactor = tmTransmissionFactor = reflectionFactor;
    if (bottomWave != nullptr) {
        const int bottom = grating->mediaCount - 1;
        const Cmpl& n0 = grating->refractiveIndex[0];
        const Cmpl& nb = grating->refractiveIndex[bottom];
        teTransmissionFactor *= grating->permeability[0].re / grating->permeability[bottom].re;
        tmTransmissionFactor *= (n0 * n0).re / (nb * nb).re;
    }
}

void GResults::SetPolarisations(bool te, bool tm) {
    teOn = te ? 1 : 0;
    tmOn = tm ? 1 : 0;
    columns = 0;
    teColumn = tmColumn = -1;
    if (te)
        teColumn = columns++;
    if (tm)
        tmColumn = columns++;
}

int GResults::GetTopPointCount() const {
    return topBorder->pointCount;
}

int GResults::GetBottomPointCount() const {
    return bottomBorder->pointCount;
}

bool GResults::HasBottomValues() const {
    return !grating->IsPerfectBottom();
}

void GResults::AllocateBoundaryValues() {
    const int nr = reflectedOrders.IsEmpty() ? 0 : reflectedOrders.last - reflectedOrders.first + 1;
    reflectedAmplitudes = std::make_unique<CmplMatrix>(nr, columns);
    reflectedAmplitudes->Fill(Cmpl(0.0, 0.0));
    if (!transmittedOrders.IsEmpty()) {
        const int nt = transmittedOrders.last - transmittedOrders.first + 1;
        transmittedAmplitudes = std::make_unique<CmplMatrix>(nt, columns);
        transmittedAmplitudes->Fill(Cmpl(0.0, 0.0));
    }
    const int nTop = GetTopPointCount() + 1;
    topValues = std::make_unique<CmplMatrix>(nTop, columns);
    topDerivatives = std::make_unique<CmplMatrix>(nTop, columns);
    topValues->Fill(Cmpl(0.0, 0.0));
    topDerivatives->Fill(Cmpl(0.0, 0.0));
    if (HasBottomValues()) {
        const int nBottom = GetBottomPointCount() + 1;
        bottomValues = std::make_unique<CmplMatrix>(nBottom, columns);
        bottomDerivatives = std::make_unique<CmplMatrix>(nBottom, columns);
        bottomValues->Fill(Cmpl(0.0, 0.0));
        bottomDerivatives->Fill(Cmpl(0.0, 0.0));
    }
}

void GResults::StoreBoundaryValues(bool tm, bool bottom, const CmplMatrix* values,
                                   const CmplMatrix* derivatives) {
    CmplMatrix* v = bottom ? bottomValues.get() : topValues.get();
    CmplMatrix* d = bottom ? bottomDerivatives.get() : topDerivatives.get();
    if (v == nullptr || d == nullptr)
        return;
    const int c = Column(tm);
    const int points = bottom ? GetBottomPointCount() : GetTopPointCount();
    for (int k = 0; k < points; ++k) {
        v->At(k, c) = values->At(k, 0);
        d->At(k, c) = derivatives->At(k, 0);
    }
}

void GResults::ComputeAmplitudes() {
    // Rayleigh amplitude of order n leaving the border, from the boundary values (u, ∂_n u) of
    // the outgoing field with the conjugate order wave φ_n (its border depth included), n the
    // normal pointing up:
    //   upward (reflected):     a_n = +i/(2β_n) ∫ [u ∂_n φ_n − φ_n ∂_n u] ds,
    //   downward (transmitted): a_n = −i/(2β_n) ∫ [u ∂_n φ_n − φ_n ∂_n u] ds,
    // (the sign is that of the normal seen from the side the wave leaves to; with +i on both
    // sides a flat border would give −t instead of the Fresnel t), discretised as
    // ±i·(h/2)·(Πd(u) − Π(∂_n u)) / β_n, Π the grating's order projections Σ_k f_k φ_n(k) J(k).
    // The magnitude |Re β| + |Im β| stands for β: equal for propagating orders, and finite at
    // an anomaly.
    for (int tm = 0; tm < 2; ++tm) {
        const int c = Column(tm != 0);
        if (c < 0)
            continue;
        for (int side = 0; side < 2; ++side) {
            const bool transmitted = side == 1;
            if (transmitted && (bottomWave == nullptr || !transmittedAmplitudes))
                continue;
            grating->SelectMedium(transmitted ? grating->mediaCount - 1 : 0, false);
            const Profile* border = transmitted ? bottomBorder : topBorder;
            const ScalarPlaneWave* wave = transmitted ? bottomWave : topWave;
            const CmplMatrix& values = transmitted ? *bottomValues : *topValues;
            const CmplMatrix& derivatives = transmitted ? *bottomDerivatives : *topDerivatives;
            CmplMatrix& out = transmitted ? *transmittedAmplitudes : *reflectedAmplitudes;
            const OrderRange& range = transmitted ? transmittedOrders : reflectedOrders;
            // The border is medium 0's lower one, or the bottom medium's upper one.
            const bool upper = transmitted;
            const Cmpl ih2(0.0, transmitted ? -border->step / 2.0 : border->step / 2.0);
            for (int m = range.first; m <= range.last; ++m) {
                const int n = m + orderOffset;
                const Cmpl a1 =
                    grating->OrderProjectionDn(values, c, upper, n, !transmitted, true, true, true);
                const Cmpl a2 = grating->OrderProjection(derivatives, c, upper, n, !transmitted,
                                                         true, true, true);
                const Cmpl b = wave->Beta(n);
                out.At(m - range.first, c) = ih2 * (a1 - a2) / (std::fabs(b.re) + std::fabs(b.im));
            }
        }
    }
}

OrderRange GResults::GetOrderRange(bool transmitted) const {
    return transmitted ? transmittedOrders : reflectedOrders;
}

Cmpl GResults::GetAmplitude(bool tm, bool transmitted, int m) const {
    const CmplMatrix* a = transmitted ? transmittedAmplitudes.get() : reflectedAmplitudes.get();
    const OrderRange& range = transmitted ? transmittedOrders : reflectedOrders;
    const int c = Column(tm);
    if (a == nullptr || c < 0 || !range.Contains(m))
        return Cmpl(0.0, 0.0);
    return a->At(m - range.first, c);
}

double GResults::GetAngle(bool transmitted, int m) const {
    const ScalarPlaneWave* w = transmitted ? bottomWave : topWave;
    if (w == nullptr)
        return kNoValue;
    return w->Angle(m + orderOffset, false);
}

double GResults::GetEfficiency(bool tm, bool transmitted, int m) const {
    const ScalarPlaneWave* w = transmitted ? bottomWave : topWave;
    if (w == nullptr)
        return 0.0;
    const double factor = !transmitted ? reflectionFactor
                          : tm         ? tmTransmissionFactor
                                       : teTransmissionFactor;
    return GetAmplitude(tm, transmitted, m).Norm() * w->Beta(m + orderOffset).re * factor;
}

double GResults::GetEfficiencySum(bool tm, bool transmitted) const {
    if (tm)
        return transmitted ? sumTMTransmitted : sumTMReflected;
    return transmitted ? sumTETransmitted : sumTEReflected;
}

void GResults::ComputeEfficiencies() {
    for (int tm = 0; tm < 2; ++tm) {
        if (Column(tm != 0) < 0)
            continue;
        double r = 0.0;
        for (int m = reflectedOrders.first; m <= reflectedOrders.last; ++m)
            r += GetEfficiency(tm != 0, false, m);
        double t = 0.0;
        if (bottomWave != nullptr)
            for (int m = transmittedOrders.first; m <= transmittedOrders.last; ++m)
                t += GetEfficiency(tm != 0, true, m);
        (tm ? sumTMReflected : sumTEReflected) = r;
        (tm ? sumTMTransmitted : sumTETransmitted) = t;
    }
    ComputeFluxes();
}

double GResults::Flux(int column, bool bottom) const {
    // Time-averaged power through the border, per period, for unit incident amplitude:
    //   P = ∫ Im(u · conj(∂_n u)) ds   (n pointing up: positive for power flowing down),
    // the total field on the top border (scattered plus incident), the transmitted field on the
    // bottom one; normalised by the incident power Re β_inc.
    const Profile* p = bottom ? bottomBorder : topBorder;
    const CmplMatrix& values = bottom ? *bottomValues : *topValues;
    const CmplMatrix& derivatives = bottom ? *bottomDerivatives : *topDerivatives;
    const double alphaInc = topWave->Alpha(incidentIndex);
    const double betaInc = topWave->Beta(incidentIndex).re;
    const int n = p->pointCount;
    double s = 0.0;
    for (int k = 0; k < n; ++k) {
        Cmpl u = values.At(k, column);
        Cmpl d = derivatives.At(k, column);
        if (!bottom) {
            // The incident wave e^{i(α x − β y)} and its normal derivative i(α n_x − β n_y)·w.
            const Cmpl w = topWave->Wave(incidentIndex, topBorder, k, false);
            u += w;
            Cmpl f(0.0, alphaInc * p->NormalX(k) - betaInc * p->NormalY(k));
            d += f * w;
        }
        Cmpl prod = u;
        prod.MultiplyConjugate(d);
        s += p->Jacobian(k) * prod.im;
    }
    const double h = p->step;
    return bottom ? -s * h / betaInc : s * h / betaInc;
}

void GResults::ComputeFluxes() {
    fluxTETop = fluxTEBottom = fluxTMTop = fluxTMBottom = 0.0;
    if (losslessShortcut && grating->AllMediaLossless())
        return;
    for (int tm = 0; tm < 2; ++tm) {
        const int c = Column(tm != 0);
        if (c < 0)
            continue;
        const double top = Flux(c, false);
        double bottom = 0.0;
        if (bottomWave != nullptr && bottomValues) {
            // The power carries 1/μ (TE) or 1/ε (TM) of its medium: the bottom flux in units
            // of the top's takes the ratio of the transmitted efficiencies.
            bottom = Flux(c, true) * (tm ? tmTransmissionFactor : teTransmissionFactor) /
                     reflectionFactor;
        }
        (tm ? fluxTMTop : fluxTETop) = top;
        (tm ? fluxTMBottom : fluxTEBottom) = bottom;
    }
}

double GResults::GetFlux(bool tm, bool bottom) const {
    if (tm)
        return bottom ? fluxTMBottom : fluxTMTop;
    return bottom ? fluxTEBottom : fluxTETop;
}

double GResults::GetFluxSum(bool tm) const {
    return tm ? fluxTMTop + fluxTMBottom : fluxTETop + fluxTEBottom;
}

void GResults::PreparePhases() {
    // The stored values are the quasi-periodic field times e^{−iα₀x}, α₀ the grating's reduced
    // Bloch wave number (the incident order n = c already carries its e^{2πicx} in the stored
    // values and in Wave(c)); the near field needs the full field u = stored · e^{iα₀x}, and one
    // more row for the point one period on, u(x + 1) = u(x)·e^{iα₀}. The factor is therefore
    // e^{iα₀x}, not e^{i(α₀ + 2πc)x}: the latter would add a spurious e^{2πicx} to every value
    // whenever the incidence lies beyond the first Brillouin zone (c ≠ 0).
    phaseAlpha = topWave->alpha0;
    periodFactor.SetPhase(phaseAlpha);
    ApplyPhase(*topValues, *topDerivatives, topBorder);
    if (HasBottomValues() && bottomValues)
        ApplyPhase(*bottomValues, *bottomDerivatives, bottomBorder);
}

void GResults::ApplyPhase(CmplMatrix& values, CmplMatrix& derivatives, const Profile* border) {
    const int n = border->pointCount;
    for (int k = 0; k < n; ++k) {
        // The abscissa wrapped into one period, as the profile's own points are.
        double x = border->X(k);
        x -= std::floor(x);
        Cmpl f;
        f.SetPhase(phaseAlpha * x);
        for (int c = 0; c < values.Cols(); ++c) {
            values.At(k, c) *= f;
            derivatives.At(k, c) *= f;
        }
    }
    for (int c = 0; c < values.Cols(); ++c) {
        values.At(n, c) = values.At(0, c) * periodFactor;
        derivatives.At(n, c) = derivatives.At(0, c) * periodFactor;
    }
}

Cmpl GResults::FieldValue(bool tm, int side, int point, bool withIncident) const {
    const CmplMatrix* v = side == 0 ? topValues.get() : bottomValues.get();
    const int c = Column(tm);
    if (v == nullptr || c < 0)
        return Cmpl(0.0, 0.0);
    Cmpl r = v->At(point, c);
    if (side == 0 && withIncident) {
        Cmpl f;
        f.SetPhase(phaseAlpha * topBorder->X(point));
        r += topWave->Wave(incidentIndex, topBorder, point, false) * f;
    }
    return r;
}

Cmpl GResults::FieldNormalDerivative(bool tm, int side, int point, bool withIncident) const {
    const CmplMatrix* d = side == 0 ? topDerivatives.get() : bottomDerivatives.get();
    const int c = Column(tm);
    if (d == nullptr || c < 0)
        return Cmpl(0.0, 0.0);
    Cmpl r = d->At(point, c);
    if (side == 0 && withIncident) {
        Cmpl f;
        f.SetPhase(phaseAlpha * topBorder->X(point));
        r += topWave->WaveNormalDerivative(incidentIndex, topBorder, point, false) * f;
    }
    return r;
}

Cmpl GResults::FieldTangentialDerivative(bool tm, int side, int point, bool withIncident) const {
    // Central difference along the parameter: (v_{k+1} − v_{k−1}) / (2·h·J(k)), the point
    // before 0 being point N − 1 one period earlier.
    const Profile* p = side == 0 ? topBorder : bottomBorder;
    const int n = p->pointCount;
    const int k = point == n ? 0 : point;
    const Cmpl vp = FieldValue(tm, side, k + 1, withIncident);
    const Cmpl vm = k < 1 ? FieldValue(tm, side, n - 1, withIncident) / periodFactor
                          : FieldValue(tm, side, k - 1, withIncident);
    Cmpl r = (vp - vm) / (2.0 * p->step * p->Jacobian(k));
    if (point == n)
        r *= periodFactor;
    return r;
}

double GResults::IncidentPhase() const {
    const double alphaInc = topWave->Alpha(incidentIndex);
    const double betaInc = topWave->Beta(incidentIndex).re;
    const double x = grating->TopPhase(alphaInc, -betaInc) * kDegreesPerRadian;
    return x - std::floor(x / 360.0) * 360.0;
}
