#include "solver/stage_driver_penetrating.h"

#include "common/constants.h"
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

constexpr int kOrderBound = 5000;

void Put(CRealBufParam& a, int k, double v) {
    a.GetAt(k).SetValue(v);
}

// q / ref, 0 for a reference too small to divide by.
Cmpl Quotient(const Cmpl& q, double ref) {
    return std::fabs(ref) <= kNullThreshold ? Cmpl(0.0, 0.0) : q / ref;
}
Cmpl Quotient(const Cmpl& q, const Cmpl& ref) {
    return ref.Abs() <= kNullThreshold ? Cmpl(0.0, 0.0) : q / ref;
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

// The kernel's amplitude A of kernel order n leaving border b, in the grating's own frame. The
// kernel projects the field on each border in that border's coordinates, which a horizontal
// offset h_b carries along (order n by exp(i2πn h_b)), and refers the incidence through its
// order c to border 0 (exp(−i2πc h_1)); the grating's frame, the separating driver's, is the
// one in which an offset moves the border: there a flat border's offset changes nothing, and
// the reflected orders of a grating moved sideways by s turn by exp(−i2πk s).
Cmpl InGratingFrame(const Cmpl& A, int n, int c, double borderOffset, double topOffset) {
    const double turn = kTwoPi * (n * borderOffset - c * topOffset);
    return A * Cmpl(std::cos(turn), -std::sin(turn));
}

// One penetrating solve, step by step: the grating and its incidence, the kernel's solve of
// the whole stack, then the reflected and transmitted orders, the energies and the near field.
class CPenetratingSolve {
public:
    CPenetratingSolve(CStageDriver& driver, CAbortFlagSlot* abortSlot)
        : d(driver), m_abortSlot(abortSlot), in(*driver.input), out(*driver.reflected) {}

    void Run();

private:
    void PrepareGrating();
    void SolveStack();
    void StoreReflectedOrders();
    void ClearOrdersNotComputed();
    void StoreTransmittedOrders();
    void StoreEnergies();
    void MarkGrazingTransmittedEnds();
    void StoreNearFields();

    CStageDriver& d;
    CAbortFlagSlot* m_abortSlot;
    CInParams& in;
    COutParams& out;

    int m_B = 0;
    double m_lowDepth = 0.0; // depth of the lowest border, in periods
    bool m_perfect = false;
    int m_points = 0;
    std::unique_ptr<Grating> m_grating;
    SMediumConstants m_top, m_sub;
    int m_c = 0; // the incident order
    int m_type = 0;
    bool m_wantTE = false, m_wantTM = false, m_both = false;
    GResults m_results;
    // The orders reported: at most Lo on either side.
    int m_Lo = 0;
    double m_cc = 0.0, m_ss = 0.0;
    bool m_conical = false;
    SConicalFactors m_f;
    Cmpl m_betaInc{0.0, 0.0};
    int m_kFirst = 0, m_kLast = -1;
    int m_inMinus = 0, m_inPlus = -1;
    int m_tFirst = 0, m_tLast = -1;
    // The energy sums per polarisation: balance, reflected, transmitted, absorbed.
    double m_S[2] = {0.0, 0.0}, m_R[2] = {0.0, 0.0}, m_T[2] = {0.0, 0.0};
    double m_absorption[2] = {0.0, 0.0};
};

void CPenetratingSolve::Run() {
    d.SetStepsInStage(100);
    d.SetStep(1);
    PrepareGrating();
    m_type = in.PolarizationType().GetValue();
    m_wantTE = m_type != OUT_POLARIZATION_TM;
    m_wantTM = m_type != OUT_POLARIZATION_TE;
    m_results.Bind(m_grating.get());
    m_results.SetOrders(true, m_c);
    m_results.SetPolarisations(m_wantTE, m_wantTM);
    d.CheckStop();
    SolveStack();

    // The orders reported: at most "General number of collocation points" on either side,
    // three quarters of it for a shallow top border.
    m_Lo = m_points;
    if (m_grating->profiles[0]->topY < 0.09)
        m_Lo = m_Lo * 3 / 4;
    const double psi = in.PolarizationAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    m_cc = std::cos(psi) * std::cos(psi);
    m_ss = std::sin(psi) * std::sin(psi);
    m_conical = std::fabs(d.azimuthAngle) > kNullThreshold;
    // The in-plane reference is the flat stack of the reduced problem the kernel solved, at
    // k·d·cos φ: at k·d its layers had other phase thicknesses than the grating's, and a film
    // of 150 nm n = 1.6 on glass lost 3 % of its TE reflectance at φ = 30° (10 % at 45°).
    if (m_conical)
        m_f = d.ComputeConicalFactors(d.lightPolarAngle, d.lightAzimuthAngle, d.polarAngle, psi,
                                      std::cos(d.azimuthAngle));
    m_both = m_type == OUT_POLARIZATION_NON_POLARIZED || m_type == OUT_POLARIZATION_GENERAL;

    StoreReflectedOrders();
    StoreTransmittedOrders();
    StoreEnergies();
    MarkGrazingTransmittedEnds();
    StoreNearFields();

    char line[96];
    const CSolverProgress* progress = d.solver.progress;
    std::snprintf(line, sizeof line, "stages = %d, stages amount=%d\n",
                  progress != nullptr ? progress->GetStage() : 0,
                  progress != nullptr ? progress->GetStages() : 0);
    DebuggerOutput(line);
}

void CPenetratingSolve::PrepareGrating() {
    const int nb = d.GetLayerCount();
    m_B = nb - 1;
    m_perfect = d.IsPerfectBottom(false);
    m_points = in.CollocationPoints().GetValue();
    const double ratio =
        m_points > 0 ? static_cast<double>(in.GreenTerms().GetValue()) / m_points : 0.0;
    m_grating = d.CreateGrating(m_perfect, ratio);

    // Border 0 at the horizontal offset h_1 and depth 0; border i at h_{i+1} and the summed
    // thicknesses of the layers above it. The profiles keep their own shifts.
    double depth = 0.0;
    for (int i = 0; i < m_B; ++i) {
        if (i >= 1)
            depth += d.GetThickness(i);
        m_grating->SetBorder(i, d.borderProfiles[i], d.GetHorizontalOffset(i + 1), depth);
    }
    m_lowDepth = depth;

    // The incidence: α₀ = sin θ · k·d·cos φ · Re N₀, split into the incident order c and the
    // reduced α₀ − 2πc the grating works with.
    const double kd = d.GetKd() * std::cos(d.azimuthAngle);
    m_top = d.GetMedium(0);
    m_sub = d.GetMedium(nb - 1);
    IncidenceGeometry incidence(kd, m_top.n, m_sub.n, m_top.mu, m_sub.mu, m_top.sign, m_sub.sign,
                                d.azimuthAngle, in.Period().GetValueIn(LENGTH_UNIT_NM),
                                in.Wavelength().GetValueIn(LENGTH_UNIT_NM));
    incidence.SetAngle(d.polarAngle * kDegreesPerRadian);
    m_c = incidence.GetIndex();
    m_grating->SetIncidence(kd, incidence.GetReducedAlpha());
    d.CheckStop();
    m_grating->PrepareWaves();
}

// The kernel's solve of the whole stack, with the abort flag published while it runs.
void CPenetratingSolve::SolveStack() {
    double cond = 0.0;
    {
        CmyMultilayerSolver kernel;
        kernel.SetSolver(d.solver.progress);
        kernel.SetPauseGate(d.solver.pause);
        CPublishedFlag published(m_abortSlot, kernel.AbortFlagAddress());
        kernel.Setup(m_grating.get(), &m_results);
        if (d.StopRequested()) {
            published.Clear();
            throw CStopException();
        }
        cond = kernel.Solve();
        published.Clear();
    }
    d.CheckStop();
    if (cond == 0.0)
        throw CSolvException(SOLV_ZERO_FLAG);
    out.ConditionNumber() = cond;
    out.CriticalAngles() = m_grating->CriticalAnglesParameter();
}

// Efficiency of order k: |A|²·Re(β_k/β_inc); in conical incidence rescaled by the flat-stack
// ratio ρ/ρ_in of the true incidence to the in-plane one.
void CPenetratingSolve::StoreReflectedOrders() {
    const OrderRange rr = m_results.GetOrderRange(false);
    const int M = std::max(rr.first, -m_Lo), N = std::min(rr.last, m_Lo);
    m_grating->SelectMedium(0, false);
    m_betaInc = m_grating->CurrentWave()->Beta(m_c);
    m_kFirst = std::max(M, -kOrderBound);
    m_kLast = std::min(N, kOrderBound);
    m_inMinus = in.ReflectedMinusOrder().GetValue();
    m_inPlus = in.ReflectedPlusOrder().GetValue();
    out.SetReflectedOrders(std::min(m_kFirst, m_inMinus), std::max(m_kLast, m_inPlus), m_both);
    out.UpdateSizes();

    const double rhoIn[2] = {m_f.inPlaneTE, m_f.inPlaneTM};
    const double rho[2] = {m_f.rhoTE, m_f.rhoTM};
    const ScalarPlaneWave* topWave = m_grating->CurrentWave();
    // Phases at the highest point of border 0, as the separating driver gives them.
    const Profile* top = m_grating->profiles[0];
    const double h1 = d.GetHorizontalOffset(1);
    for (int k = m_kFirst; k <= m_kLast; ++k) {
        const Cmpl Z = topWave->Beta(k + m_c) / m_betaInc;
        const double angle = m_results.GetAngle(false, k);
        Put(out.DiffractionAngle(), k, angle);
        out.OrderFlag().GetAt(k).SetValue(
            std::fabs(angle) < kGrazingDegrees ? ORDER_FLAG_PROPAGATING : ORDER_FLAG_RAYLEIGH);
        Cmpl term[2];
        for (int p = 0; p < 2; ++p) {
            if (!(p == 1 ? m_wantTM : m_wantTE))
                continue;
            const Cmpl A = m_results.GetAmplitude(p == 1, false, k);
            const double u = A.Norm() * Z.re;
            term[p] = Quotient(Z * A.Norm(), rhoIn[p]) * rho[p];
            const double eta = m_conical ? term[p].Abs() : u;
            m_S[p] += u;
            m_R[p] += eta;
            if (!m_both) {
                Put(out.Efficiency(), k, eta);
                Put(out.Amplitude(), k, A.Abs());
                const Cmpl a = ReferAmplitude(*topWave, k + m_c, top->topX, top->topY,
                                              InGratingFrame(A, k + m_c, m_c, h1, h1));
                Put(out.Phase(), k, PhaseDegrees(PhaseOf(a)));
            } else {
                Put(p == 1 ? out.EfficiencyTM() : out.EfficiencyTE(), k, eta);
            }
        }
        if (m_both) {
            const double e = m_conical
                                 ? (term[0] * m_cc + term[1] * m_ss).Abs()
                                 : m_cc * m_results.GetAmplitude(false, false, k).Norm() * Z.re +
                                       m_ss * m_results.GetAmplitude(true, false, k).Norm() * Z.re;
            Put(out.Efficiency(), k, e);
        }
    }
    double phase = m_results.IncidentPhase();
    if (phase > 180.0)
        phase -= 360.0;
    out.PhaseOfIncidence() = phase;
    for (int p = 0; p < 2; ++p)
        if (p == 1 ? m_wantTM : m_wantTE) {
            m_absorption[p] = m_results.GetFluxSum(p == 1);
            m_S[p] += m_absorption[p];
        }
    ClearOrdersNotComputed();
}

// Orders asked for but not computed.
void CPenetratingSolve::ClearOrdersNotComputed() {
    for (int k = std::min(m_kFirst, m_inMinus); k <= std::max(m_kLast, m_inPlus); ++k) {
        if (k >= m_kFirst && k <= m_kLast)
            continue;
        if (k < m_inMinus || k > m_inPlus)
            continue;
        out.OrderFlag().GetAt(k).SetValue(ORDER_FLAG_OMITTED);
        Put(out.Efficiency(), k, 0.0);
        Put(out.DiffractionAngle(), k, 0.0);
        if (!m_both) {
            Put(out.Amplitude(), k, 0.0);
            Put(out.Phase(), k, 0.0);
        } else {
            Put(out.EfficiencyTE(), k, 0.0);
            Put(out.EfficiencyTM(), k, 0.0);
        }
    }
}

// Transmitted orders, into the last medium: the power carries 1/μ (TE) or 1/ε (TM).
void CPenetratingSolve::StoreTransmittedOrders() {
    const OrderRange tr = m_results.GetOrderRange(true);
    const int tM = std::max(tr.first, -m_Lo), tN = std::min(tr.last, m_Lo);
    m_grating->SelectMedium(m_grating->mediaCount - 1, false);
    const ScalarPlaneWave* bottomWave = m_grating->CurrentWave();
    m_tFirst = std::max(tM, -kOrderBound);
    m_tLast = std::min(tN, kOrderBound);
    COutParamsForTransmittedOrders& to = *d.transmitted;
    to.Allocate(m_tFirst, m_tLast, m_both);
    const Cmpl ratioC[2] = {m_top.mu / m_sub.mu, m_top.eps / m_sub.eps};
    const double ratioR[2] = {m_top.mu.re / m_sub.mu.re, m_top.eps.re / m_sub.eps.re};
    const Cmpl iota[2] = {m_f.inPlaneTransmittanceTE, m_f.inPlaneTransmittanceTM};
    const Cmpl tau[2] = {m_f.tauTE, m_f.tauTM};
    // The kernel's transmitted amplitudes are those on the line y = 0 of the grating (the
    // baseline of border 0); the separating driver's, and the phases of both, are those on the
    // baseline of the lowest border, at the depth D of the layers above it, then referred to
    // that border's lowest point: A·exp(iβD) there. Without it the transmitted phase of a film
    // on glass differed between the drivers by β_sub·D (79 degrees for 150 nm of n = 1.6).
    const Profile* low = m_grating->profiles[m_B - 1];
    const double h1 = d.GetHorizontalOffset(1), hB = d.GetHorizontalOffset(m_B);
    for (int k = m_tFirst; k <= m_tLast; ++k) {
        to.SetPolarAngle(k, m_results.GetAngle(true, k));
        const Cmpl Z = bottomWave->Beta(k + m_c) / m_betaInc;
        Cmpl term[2];
        double u[2] = {0.0, 0.0};
        for (int p = 0; p < 2; ++p) {
            if (!(p == 1 ? m_wantTM : m_wantTE))
                continue;
            const Cmpl A = m_results.GetAmplitude(p == 1, true, k);
            u[p] = A.Norm() * Z.re * ratioR[p];
            term[p] = Quotient(Z * A.Norm() * ratioC[p], iota[p]) * tau[p];
            const double eta = m_conical ? term[p].Abs() : u[p];
            m_S[p] += u[p];
            m_T[p] += eta;
            if (!m_both) {
                to.SetEfficiency(k, eta);
                if (p == 1)
                    to.SetEfficiencyTM(k, eta);
                else
                    to.SetEfficiencyTE(k, eta);
                to.SetAmplitude(k, A.Abs());
                const Cmpl g =
                    ReferAmplitude(*bottomWave, k + m_c, low->bottomX, low->bottomY - m_lowDepth,
                                   InGratingFrame(A, k + m_c, m_c, hB, h1));
                to.SetPhase(k, PhaseDegrees(PhaseOf(g)));
            } else if (p == 1) {
                to.SetEfficiencyTM(k, eta);
            } else {
                to.SetEfficiencyTE(k, eta);
            }
        }
        if (m_both)
            to.SetEfficiency(k, m_conical ? (term[0] * m_cc + term[1] * m_ss).Abs()
                                          : m_cc * u[0] + m_ss * u[1]);
    }
}

// The energies, the balance first: one the energy test refuses fails the computation before
// any of them is stored. In conical incidence the absorption is what the rescaled efficiencies
// leave of the in-plane balance.
void CPenetratingSolve::StoreEnergies() {
    if (m_conical)
        for (int p = 0; p < 2; ++p)
            m_absorption[p] = m_S[p] - m_R[p] - m_T[p];
    if (!m_both) {
        const int p = m_wantTM ? 1 : 0;
        StoreEnergyBalance(out.EnergyBalance(), m_S[p]);
        out.ReflectedEnergy() = m_R[p];
        out.TransmittedEnergy() = m_T[p];
        out.Absorption() = m_absorption[p];
    } else {
        StoreEnergyBalance(out.EnergyBalanceTE(), m_S[0]);
        StoreEnergyBalance(out.EnergyBalanceTM(), m_S[1]);
        StoreEnergyBalance(out.EnergyBalance(), m_ss * m_S[1] + m_cc * m_S[0]);
        out.ReflectedEnergy() = m_ss * m_R[1] + m_cc * m_R[0];
        out.ReflectedEnergyTE() = m_R[0];
        out.ReflectedEnergyTM() = m_R[1];
        out.TransmittedEnergy() = m_ss * m_T[1] + m_cc * m_T[0];
        out.TransmittedEnergyTE() = m_T[0];
        out.TransmittedEnergyTM() = m_T[1];
        out.AbsorptionTE() = m_absorption[0];
        out.AbsorptionTM() = m_absorption[1];
        out.Absorption() = m_cc * m_absorption[0] + m_ss * m_absorption[1];
    }
}

// The outermost transmitted orders beyond grazing are marked so.
void CPenetratingSolve::MarkGrazingTransmittedEnds() {
    if (m_tLast < m_tFirst)
        return;
    COutParamsForTransmittedOrders& to = *d.transmitted;
    const bool first = std::fabs(m_results.GetAngle(true, m_tFirst)) > kGrazingDegrees;
    const bool last = std::fabs(m_results.GetAngle(true, m_tLast)) > kGrazingDegrees;
    if (first && last) {
        to.SetExists(m_tFirst, 2);
        to.SetExists(m_tLast, 2);
    } else if (first) {
        to.SetExists(m_tFirst, 2);
    } else if (last) {
        to.SetExists(m_tLast, 2);
    }
}

// Near field on the top side of border 0 (incident wave included) and, over a finite
// conductor, on the bottom side of the lowest border.
void CPenetratingSolve::StoreNearFields() {
    if (!d.solver.nearField || d.nearField == nullptr)
        return;
    CNearFieldParams& nf = *d.nearField;
    nf.filled = 1;
    StoreNearField(nf.upper, m_results, *m_grating, 0, 0, true, m_wantTE, m_wantTM);
    nf.twoSides = 0;
    if (in.ResonanceCalculationMode().GetValue() == CONDUCTIVITY_FINITE) {
        nf.twoSides = 1;
        StoreNearField(nf.lower, m_results, *m_grating, m_B - 1, 1, false, m_wantTE, m_wantTM);
    }
}

} // namespace

void SolvePenetratingStage(CStageDriver& d, CAbortFlagSlot* abortSlot) {
    CPenetratingSolve(d, abortSlot).Run();
}
