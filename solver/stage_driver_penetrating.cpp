#include "solver/stage_driver_penetrating.h"

#include "common/solv_exception.h"
#include "kernel/grating.h"
#include "kernel/incidence_geometry.h"
#include "kernel/plane_wave.h"
#include "kernel/profile.h"
#include "model/in_params.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/units.h"
#include "solver/abort_flag_slot.h"
#include "solver/debugger_output.h"
#include "solver/g_results.h"
#include "solver/my_multilayer_solver.h"
#include "solver/solver.h"
#include "solver/solver_progress.h"
#include "solver/stage_driver.h"
#include "solver/stop_exception.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kGrazing = 89.9999; // degrees: from here on an order counts as grazing
constexpr double kNull = 3.162277660168e-8;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kOrderBound = 5000;

void Put(CRealBufParam& a, int k, double v) {
    a.GetAt(k).SetValue(v);
}

// q / ref, 0 for a reference too small to divide by.
Cmpl Quotient(const Cmpl& q, double ref) {
    return std::fabs(ref) <= kNull ? Cmpl(0.0, 0.0) : q / ref;
}
Cmpl Quotient(const Cmpl& q, const Cmpl& ref) {
    return ref.Abs() <= kNull ? Cmpl(0.0, 0.0) : q / ref;
}

// Keeps the abort flag published only while the kernel solve runs, on every way out.
class CPublishedFlag {
public:
    CPublishedFlag(CAbortFlagSlot* s, std::atomic<uint8_t>* flag) : slot(s) {
        if (slot != nullptr)
            slot->Publish(flag);
    }
    ~CPublishedFlag() { Clear(); }
    CPublishedFlag(const CPublishedFlag&) = delete;
    CPublishedFlag& operator=(const CPublishedFlag&) = delete;
    void Clear() {
        if (slot != nullptr)
            slot->Clear();
        slot = nullptr;
    }

private:
    CAbortFlagSlot* slot;
};

void StoreNearField(CNearFieldSideParams& side, const GResults& results, const Grating& grating,
                    int border, int resultSide, bool withIncident, bool te, bool tm) {
    const int n = grating.profiles[border]->pointCount;
    side.Allocate(n, te ? 1 : 0, tm ? 1 : 0);
    for (int j = 0; j <= n; ++j) {
        side.collocationX.SetAt(grating.PointX(border, j), j + 1);
        side.collocationY.SetAt(grating.PointY(border, j), j + 1);
        for (int p = 0; p < 2; ++p) {
            if (!(p == 1 ? tm : te))
                continue;
            const bool isTM = p == 1;
            const Cmpl u = results.FieldValue(isTM, resultSide, j, withIncident);
            const Cmpl dn = results.FieldNormalDerivative(isTM, resultSide, j, withIncident);
            const Cmpl dt = results.FieldTangentialDerivative(isTM, resultSide, j, withIncident);
            SNearFieldPolarization& a = isTM ? side.tm : side.te;
            a.amplitudeRe.SetAt(u.re, j + 1);
            a.amplitudeIm.SetAt(u.im, j + 1);
            a.normalDerivativeRe.SetAt(dn.re, j + 1);
            a.normalDerivativeIm.SetAt(dn.im, j + 1);
            a.tangentialDerivativeRe.SetAt(dt.re, j + 1);
            a.tangentialDerivativeIm.SetAt(dt.im, j + 1);
        }
    }
}

} // namespace

void SolvePenetratingStage(CStageDriver& d, CAbortFlagSlot* abortSlot) {
    CInParams& in = *d.input;
    COutParams& out = *d.reflected;
    d.SetStepsInStage(100);
    d.SetStep(1);

    const int nb = d.GetLayerCount();
    const int B = nb - 1;
    const bool perfect = d.IsPerfectBottom(false);
    const int points = in.CollocationPoints().GetValue();
    const double ratio =
        points > 0 ? static_cast<double>(in.GreenTerms().GetValue()) / points : 0.0;
    std::unique_ptr<Grating> grating = d.CreateGrating(perfect, ratio);

    // Border 0 at the horizontal offset h_1 and depth 0; border i at h_{i+1} and the summed
    // thicknesses of the layers above it. The profiles keep their own shifts.
    double depth = 0.0;
    for (int i = 0; i < B; ++i) {
        if (i >= 1)
            depth += d.GetThickness(i);
        grating->SetBorder(i, d.borderProfiles[i], d.GetHorizontalOffset(i + 1), depth);
    }

    // The incidence: α₀ = sin θ · k·d·cos φ · Re N₀, split into the incident order c and the
    // reduced α₀ − 2πc the grating works with.
    const double kd = d.GetKd() * std::cos(d.azimuthAngle);
    const SMediumConstants top = d.GetMedium(0);
    const SMediumConstants sub = d.GetMedium(nb - 1);
    IncidenceGeometry incidence(kd, top.n, sub.n, top.mu, sub.mu, top.sign, sub.sign,
                                d.azimuthAngle, in.Period().GetValueIn(LENGTH_UNIT_NM),
                                in.Wavelength().GetValueIn(LENGTH_UNIT_NM));
    incidence.SetAngle(d.polarAngle * kDegreesPerRadian);
    const int c = incidence.GetIndex();
    grating->SetIncidence(kd, incidence.GetReducedAlpha());
    d.CheckStop();
    grating->PrepareWaves();

    const int type = in.PolarizationType().GetValue();
    const bool wantTE = type != 1, wantTM = type != 0;
    GResults results;
    results.Bind(grating.get());
    results.SetOrders(true, c);
    results.SetPolarisations(wantTE, wantTM);
    d.CheckStop();

    double cond = 0.0;
    {
        CmyMultilayerSolver kernel;
        kernel.SetSolver(d.solver.progress);
        kernel.SetPauseGate(d.solver.pause);
        CPublishedFlag published(abortSlot, kernel.AbortFlagAddress());
        kernel.Setup(grating.get(), &results);
        if (d.StopRequested()) {
            published.Clear();
            throw CStopException();
        }
        cond = kernel.Solve();
        published.Clear();
    }
    d.CheckStop();
    if (cond == 0.0)
        throw CSolvException(1);

    out.ConditionNumber() = cond;
    out.CriticalAngles() = grating->CriticalAnglesParameter();

    // The orders reported: at most "General number of collocation points" on either side,
    // three quarters of it for a shallow top border.
    int Lo = points;
    if (grating->profiles[0]->topY < 0.09)
        Lo = Lo * 3 / 4;
    const OrderRange rr = results.GetOrderRange(false);
    const int M = std::max(rr.first, -Lo), N = std::min(rr.last, Lo);

    const double psi = in.PolarizationAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    const double cc = std::cos(psi) * std::cos(psi), ss = std::sin(psi) * std::sin(psi);
    const bool conical = std::fabs(d.azimuthAngle) > kNull;
    SConicalFactors f;
    if (conical)
        f = d.ComputeConicalFactors(d.lightPolarAngle, d.lightAzimuthAngle, d.polarAngle, psi, 1.0);

    grating->SelectMedium(0, false);
    const Cmpl betaInc = grating->CurrentWave()->Beta(c);

    const int kFirst = std::max(M, -kOrderBound), kLast = std::min(N, kOrderBound);
    const int inMinus = in.ReflectedMinusOrder().GetValue();
    const int inPlus = in.ReflectedPlusOrder().GetValue();
    const bool both = type == 2 || type == 3;
    out.SetReflectedOrders(std::min(kFirst, inMinus), std::max(kLast, inPlus), both);
    out.UpdateSizes();

    // Efficiency of order k: |A|²·Re(β_k/β_inc); in conical incidence rescaled by the flat-stack
    // ratio ρ/ρ_in of the true incidence to the in-plane one.
    double S[2] = {0.0, 0.0}, R[2] = {0.0, 0.0}, T[2] = {0.0, 0.0};
    double absorption[2] = {0.0, 0.0};
    const double rhoIn[2] = {f.inPlaneTE, f.inPlaneTM};
    const double rho[2] = {f.rhoTE, f.rhoTM};
    const ScalarPlaneWave* topWave = grating->CurrentWave();
    for (int k = kFirst; k <= kLast; ++k) {
        const Cmpl Z = topWave->Beta(k + c) / betaInc;
        const double angle = results.GetAngle(false, k);
        Put(out.DiffractionAngle(), k, angle);
        out.OrderFlag().GetAt(k).SetValue(std::fabs(angle) < kGrazing ? 1 : 0);
        Cmpl term[2];
        for (int p = 0; p < 2; ++p) {
            if (!(p == 1 ? wantTM : wantTE))
                continue;
            const Cmpl A = results.GetAmplitude(p == 1, false, k);
            const double u = A.Norm() * Z.re;
            term[p] = Quotient(Z * A.Norm(), rhoIn[p]) * rho[p];
            const double eta = conical ? term[p].Abs() : u;
            S[p] += u;
            R[p] += eta;
            if (!both) {
                Put(out.Efficiency(), k, eta);
                Put(out.Amplitude(), k, A.Abs());
                Put(out.Phase(), k, A.Arg());
            } else {
                Put(p == 1 ? out.EfficiencyTM() : out.EfficiencyTE(), k, eta);
            }
        }
        if (both) {
            const double e = conical ? (term[0] * cc + term[1] * ss).Abs()
                                     : cc * results.GetAmplitude(false, false, k).Norm() * Z.re +
                                           ss * results.GetAmplitude(true, false, k).Norm() * Z.re;
            Put(out.Efficiency(), k, e);
        }
    }
    double phase = results.IncidentPhase();
    if (phase > 180.0)
        phase -= 360.0;
    out.PhaseOfIncidence() = phase;
    for (int p = 0; p < 2; ++p)
        if (p == 1 ? wantTM : wantTE) {
            absorption[p] = results.GetFluxSum(p == 1);
            S[p] += absorption[p];
        }
    // Orders asked for but not computed.
    for (int k = std::min(kFirst, inMinus); k <= std::max(kLast, inPlus); ++k) {
        if (k >= kFirst && k <= kLast)
            continue;
        if (k < inMinus || k > inPlus)
            continue;
        out.OrderFlag().GetAt(k).SetValue(3);
        Put(out.Efficiency(), k, 0.0);
        Put(out.DiffractionAngle(), k, 0.0);
        if (!both) {
            Put(out.Amplitude(), k, 0.0);
            Put(out.Phase(), k, 0.0);
        } else {
            Put(out.EfficiencyTE(), k, 0.0);
            Put(out.EfficiencyTM(), k, 0.0);
        }
    }

    // Transmitted orders, into the last medium: the power carries 1/μ (TE) or 1/ε (TM).
    const OrderRange tr = results.GetOrderRange(true);
    const int tM = std::max(tr.first, -Lo), tN = std::min(tr.last, Lo);
    grating->SelectMedium(grating->mediaCount - 1, false);
    const ScalarPlaneWave* bottomWave = grating->CurrentWave();
    const int tFirst = std::max(tM, -kOrderBound), tLast = std::min(tN, kOrderBound);
    COutParamsForTransmittedOrders& to = *d.transmitted;
    to.Allocate(tFirst, tLast, both);
    const Cmpl ratioC[2] = {top.mu / sub.mu, top.eps / sub.eps};
    const double ratioR[2] = {top.mu.re / sub.mu.re, top.eps.re / sub.eps.re};
    const Cmpl iota[2] = {f.inPlaneTransmittanceTE, f.inPlaneTransmittanceTM};
    const Cmpl tau[2] = {f.tauTE, f.tauTM};
    for (int k = tFirst; k <= tLast; ++k) {
        to.SetPolarAngle(k, results.GetAngle(true, k));
        const Cmpl Z = bottomWave->Beta(k + c) / betaInc;
        Cmpl term[2];
        double u[2] = {0.0, 0.0};
        for (int p = 0; p < 2; ++p) {
            if (!(p == 1 ? wantTM : wantTE))
                continue;
            const Cmpl A = results.GetAmplitude(p == 1, true, k);
            u[p] = A.Norm() * Z.re * ratioR[p];
            term[p] = Quotient(Z * A.Norm() * ratioC[p], iota[p]) * tau[p];
            const double eta = conical ? term[p].Abs() : u[p];
            S[p] += u[p];
            T[p] += eta;
            if (!both) {
                to.SetEfficiency(k, eta);
                if (p == 1)
                    to.SetEfficiencyTM(k, eta);
                else
                    to.SetEfficiencyTE(k, eta);
                to.SetAmplitude(k, A.Abs());
                to.SetPhase(k, A.Arg() * kDegreesPerRadian);
            } else if (p == 1) {
                to.SetEfficiencyTM(k, eta);
            } else {
                to.SetEfficiencyTE(k, eta);
            }
        }
        if (both)
            to.SetEfficiency(k,
                             conical ? (term[0] * cc + term[1] * ss).Abs() : cc * u[0] + ss * u[1]);
    }
    // The energies, the balance first: one the energy test refuses fails the computation
    // before any of them is stored. In conical incidence the absorption is what the rescaled
    // efficiencies leave of the in-plane balance.
    if (conical)
        for (int p = 0; p < 2; ++p)
            absorption[p] = S[p] - R[p] - T[p];
    if (!both) {
        const int p = wantTM ? 1 : 0;
        StoreEnergyBalance(out.EnergyBalance(), S[p]);
        out.ReflectedEnergy() = R[p];
        out.TransmittedEnergy() = T[p];
        out.Absorption() = absorption[p];
    } else {
        StoreEnergyBalance(out.EnergyBalanceTE(), S[0]);
        StoreEnergyBalance(out.EnergyBalanceTM(), S[1]);
        StoreEnergyBalance(out.EnergyBalance(), ss * S[1] + cc * S[0]);
        out.ReflectedEnergy() = ss * R[1] + cc * R[0];
        out.ReflectedEnergyTE() = R[0];
        out.ReflectedEnergyTM() = R[1];
        out.TransmittedEnergy() = ss * T[1] + cc * T[0];
        out.TransmittedEnergyTE() = T[0];
        out.TransmittedEnergyTM() = T[1];
        out.AbsorptionTE() = absorption[0];
        out.AbsorptionTM() = absorption[1];
        out.Absorption() = cc * absorption[0] + ss * absorption[1];
    }
    if (tLast >= tFirst) {
        const bool first = std::fabs(results.GetAngle(true, tFirst)) > kGrazing;
        const bool last = std::fabs(results.GetAngle(true, tLast)) > kGrazing;
        if (first && last) {
            to.SetExists(tFirst, 2);
            to.SetExists(tLast, 2);
        } else if (first) {
            to.SetExists(tFirst, 2);
        } else if (last) {
            to.SetExists(tLast, 2);
        }
    }

    // Near field on the top side of border 0 (incident wave included) and, over a finite
    // conductor, on the bottom side of the lowest border.
    if (d.solver.nearField && d.nearField != nullptr) {
        CNearFieldParams& nf = *d.nearField;
        nf.filled = 1;
        StoreNearField(nf.upper, results, *grating, 0, 0, true, wantTE, wantTM);
        nf.twoSides = 0;
        if (in.ResonanceCalculationMode().GetValue() == 1) {
            nf.twoSides = 1;
            StoreNearField(nf.lower, results, *grating, B - 1, 1, false, wantTE, wantTM);
        }
    }

    char line[96];
    const CSolverProgress* progress = d.solver.progress;
    std::snprintf(line, sizeof line, "stages = %d, stages amount=%d\n",
                  progress != nullptr ? progress->GetStage() : 0,
                  progress != nullptr ? progress->GetStages() : 0);
    DebuggerOutput(line);
}
