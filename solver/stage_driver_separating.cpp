// The separating stage driver: every border of the stack is a scattering problem of its own.
// Its reflection and transmission matrices in the basis of Rayleigh orders −L … L come from
// the analytic formulas (flat borders), from the border cache (a border equal to one already
// solved in this call) or from the border's boundary-integral problem; they are combined from
// the lowest border upwards with the propagation through each layer, and the zero-order
// columns of the total matrices give the efficiencies, energies, near field and absorption.

#include "common/constants.h"
#include "common/solv_exception.h"
#include "kernel/grating.h"
#include "kernel/plane_wave.h"
#include "kernel/profile.h"
#include "model/in_params.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/units.h"
#include "solver/border_cash.h"
#include "solver/cash_border_tree.h"
#include "solver/cmpl_matrix.h"
#include "solver/debugger_output.h"
#include "solver/interface_solver.h"
#include "solver/scat_matrix.h"
#include "solver/solver.h"
#include "solver/solver_progress.h"
#include "solver/stage_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

void Put(CRealBufParam& a, int k, double v) {
    a.GetAt(k).SetValue(v);
}

// The four matrices of one border and polarisation.
struct SBorderBlocks {
    CmplMatrix rAbove, tDown, rBelow, tUp;
};

void CopyMatrix(CmplMatrix& to, const CmplMatrix& from) {
    to.SetFixedAndResize(from.Rows(), from.Cols(), 0);
    if (from.Count() > 0)
        to.CopyFrom(from);
}

// A matrix of the computed orders with the zero-order column as a vector.
std::vector<Cmpl> ZeroOrderColumn(const CmplMatrix& m, int L) {
    std::vector<Cmpl> v(static_cast<size_t>(2 * L + 1), Cmpl(0.0, 0.0));
    if (m.Rows() == 2 * L + 1 && m.Cols() == 2 * L + 1)
        for (int k = -L; k <= L; ++k)
            v[static_cast<size_t>(k + L)] = m.At(k + L, L);
    return v;
}

// The flux ∫₀¹ Im(u·∂_y ū) dx through one period of the line at height y (in the coordinates of
// border 0's profile) of the field above border 0,
//   u = e^{i(α₀x − β₀y)} + Σ_k r_k e^{i(α_k x + β_k y)}.
// The orders are orthogonal over the period, so the integral is Σ_k Im(u_k·conj(∂_y u_k)) of
// each order's part u_k(y) alone: exact, with no quadrature.
double LineFluxAbove(const ScalarPlaneWave& w, const std::vector<Cmpl>& r, int L, double y) {
    double flux = 0.0;
    for (int k = -L; k <= L; ++k) {
        const Cmpl b = w.Beta(k);
        const Cmpl ib(-b.im, b.re);
        const Cmpl up = r[static_cast<size_t>(k + L)] * ExpCmpl(ib * y);
        Cmpl u = up, du = ib * up;
        if (k == 0) {
            const Cmpl down = ExpCmpl(ib * -y);
            u += down;
            du -= ib * down;
        }
        u.MultiplyConjugate(du);
        flux += u.im;
    }
    return flux;
}

// The same below the lowest border, at height y of its profile, for the transmitted field
// v = Σ_k t_k e^{i(α_k x − β_k y)}, each order's Im(v_k·conj(∂_y v_k)) scaled by the medium
// ratio that refers the substrate's flux to medium 0's (μ₀/μ_sub for TE, ε₀/ε_sub for TM, as
// in the transmitted efficiencies).
double LineFluxBelow(const ScalarPlaneWave& w, const std::vector<Cmpl>& t, int L, double y,
                     const Cmpl& ratio) {
    double flux = 0.0;
    for (int k = -L; k <= L; ++k) {
        const Cmpl b = w.Beta(k);
        const Cmpl ib(-b.im, b.re);
        Cmpl v = t[static_cast<size_t>(k + L)] * ExpCmpl(ib * -y);
        const Cmpl dv = ib * v * -1.0;
        v.MultiplyConjugate(dv);
        flux += (v * ratio).im;
    }
    return flux;
}

// How one polarisation's efficiency of an order is formed.
enum class OrderMode {
    Plain,   // the order's own amplitude
    Swapped, // polar and azimuth angle exchanged: the other polarisation's amplitude
    Conical, // the in-plane amplitude rescaled by the conical factors
};

// One polarisation's efficiency of one order (reflected or transmitted), added to its energy
// sum: the plain value, the other polarisation's with exchanged angles, or in conical incidence
// the rescaled in-plane value (0 where the in-plane reference vanishes) while the sum counts the
// in-plane value itself.
Cmpl OrderEfficiency(OrderMode mode, const Cmpl& plain, const Cmpl& swapped, const Cmpl& inPlane,
                     bool referenceNull, const Cmpl& rescaled, double& sum) {
    switch (mode) {
    case OrderMode::Swapped:
        sum += swapped.Abs();
        return swapped;
    case OrderMode::Conical: {
        const Cmpl e = referenceNull ? Cmpl(0.0, 0.0) : rescaled;
        sum += inPlane.Abs();
        return e;
    }
    default:
        sum += plain.Abs();
        return plain;
    }
}

// One separating solve, step by step: the grating and its order tables, the border stack from
// the lowest border up, then the efficiencies of the reflected and transmitted orders, the
// energies and the near field.
class CSeparatingSolve {
public:
    CSeparatingSolve(CStageDriver& driver, int sectionM, int sectionS, bool anglesSwapped);

    void Run();

private:
    void PrepareGrating();
    void PrepareReflectedOrders();
    void PrepareTransmittedOrders();
    void PrepareMatrices();
    double SolveBorder(int border, bool fromBelowAtLast);
    void TakeBorder(bool lowest);
    CBorderCash CacheEntry(const CmplMatrix& rA0, const CmplMatrix& tD0, const CmplMatrix& rA1,
                           const CmplMatrix& tD1);
    void SolveLowestBorder(CCashBorderTree& cache);
    void SolveUpperBorder(int m, CCashBorderTree& cache);
    void StoreReflectedOrders();
    void StoreTransmittedOrders();
    void StoreEnergies();
    void StoreNearField();

    OrderMode Mode() const {
        return m_anglesSwapped ? OrderMode::Swapped
                               : (m_conical ? OrderMode::Conical : OrderMode::Plain);
    }
    Cmpl At(const std::vector<Cmpl>& v, int k) const { return v[static_cast<size_t>(k + m_L)]; }

    CStageDriver& d;
    const int m_sectionM, m_sectionS;
    const bool m_anglesSwapped;

    // The switches of the solve.
    int m_B = 0;
    bool m_perfect = false;
    int m_L = 0;
    int m_size = 0;
    int m_type = 0;
    bool m_wantTE = false, m_wantTM = false, m_both = false;
    double m_psi = 0.0, m_cc = 0.0, m_ss = 0.0;
    bool m_conical = false;
    bool m_ownTM = false;
    bool m_exactBeta = false;
    bool m_doTE = false, m_doTM = false;
    bool m_iterative = false;

    // The grating and the orders of its top and bottom media.
    std::unique_ptr<Grating> m_grating;
    const ScalarPlaneWave* m_top = nullptr;
    const ScalarPlaneWave* m_sub = nullptr;
    int m_lastMedium = 0;
    int m_krFirst = 0, m_krLast = -1;
    int m_ktFirst = 0, m_ktLast = -1;

    // Running totals below the current layer, the current border's matrices, per polarisation.
    CmplMatrix m_rTot[2], m_tTot[2];
    SBorderBlocks m_cur[2];
    CmplMatrix m_P;
    ScatMatrix m_scat;
    InterfaceSolver m_problem;
    double m_condition = 1.0;
    bool m_everyFlat = true;

    // The zero-order columns of the totals, and the figures the results are made of.
    std::vector<Cmpl> m_rTE, m_tTE, m_rTM, m_tTM;
    const Profile* m_topProfile = nullptr;
    const Profile* m_lowProfile = nullptr;
    SConicalFactors m_f;
    SMediumConstants m_m0, m_ms;
    Cmpl m_betaInc{0.0, 0.0};
    double m_reflTE = 0.0, m_reflTM = 0.0, m_transTE = 0.0, m_transTM = 0.0;
    double m_sumTE = 0.0, m_sumTM = 0.0;
    Cmpl m_e0{0.0, 0.0}, m_c0{0.0, 0.0}, m_d0{0.0, 0.0}, m_b0{0.0, 0.0};
};

CSeparatingSolve::CSeparatingSolve(CStageDriver& driver, int sectionM, int sectionS,
                                   bool anglesSwapped)
    : d(driver), m_sectionM(sectionM), m_sectionS(sectionS), m_anglesSwapped(anglesSwapped) {}

void CSeparatingSolve::Run() {
    d.SetStepsInStage(100);
    d.SetStep(1);
    const int nb = d.GetLayerCount();
    m_B = nb - 1;
    m_perfect = d.IsPerfectBottom(true);
    m_L = d.input->GreenTerms().GetValue();
    m_size = 2 * m_L + 1;
    m_type = d.input->PolarizationType().GetValue();
    m_wantTE = m_type != OUT_POLARIZATION_TM;
    m_wantTM = m_type != OUT_POLARIZATION_TE;
    m_both = m_type == OUT_POLARIZATION_NON_POLARIZED || m_type == OUT_POLARIZATION_GENERAL;
    m_psi = d.input->PolarizationAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    m_cc = std::cos(m_psi) * std::cos(m_psi);
    m_ss = std::sin(m_psi) * std::sin(m_psi);
    m_conical = std::fabs(d.azimuthAngle) > kNullThreshold;
    // Over a perfect conductor with some border solved by its problem the conical TM reflection
    // corrects with its own amplitudes, else with the TE ones (a border served by the cache was
    // solved by its problem, so "some" is decided by the flat flags).
    bool everyBorderFlagged = true;
    for (int i = 0; i < m_B; ++i)
        everyBorderFlagged = everyBorderFlagged && d.flatFlags[i];
    m_ownTM = m_perfect && !everyBorderFlagged;
    // Which root of β every matrix of the combination takes (StackBeta).
    m_exactBeta = everyBorderFlagged;
    // With polar and azimuth exchanged the TE columns are read from TM results and back; the
    // conical TM correction reads the TE amplitudes, which a TM-only run needs as well.
    m_doTE = m_wantTE || m_anglesSwapped || (m_conical && m_wantTM && !m_ownTM);
    m_doTM = m_wantTM || m_anglesSwapped;
    m_iterative = d.solver.algorithm == 1;

    PrepareGrating();
    PrepareReflectedOrders();
    PrepareTransmittedOrders();
    PrepareMatrices();

    // ---- the lowest border, then the borders above, each combined with the layer below it
    d.AddStage();
    d.SetStep(1);
    d.SetStepsInStage(50);
    CCashBorderTree cache(d.input, m_sectionM, m_sectionS);
    cache.Build(m_B - (m_perfect ? 1 : 0));
    SolveLowestBorder(cache);
    for (int m = m_B - 2; m >= 0; --m)
        SolveUpperBorder(m, cache);
    d.AddStage();
    d.SetStepsInStage(100);
    d.SetStep(0);

    // ---- results
    m_rTE = ZeroOrderColumn(m_rTot[0], m_L);
    m_tTE = ZeroOrderColumn(m_tTot[0], m_L);
    m_rTM = ZeroOrderColumn(m_rTot[1], m_L);
    m_tTM = ZeroOrderColumn(m_tTot[1], m_L);
    m_grating->SelectMedium(0, false);
    m_topProfile = m_grating->LowerBorder();
    m_lowProfile = d.borderProfiles[m_B - 1];
    d.AddSteps(15);
    d.AddSteps(15);
    if (m_conical) {
        m_f = d.ComputeConicalFactors(d.lightPolarAngle, d.lightAzimuthAngle, d.polarAngle, m_psi,
                                      std::cos(d.azimuthAngle));
        d.AddSteps(30);
    }
    m_m0 = d.GetMedium(0);
    m_ms = d.GetMedium(m_lastMedium);
    m_betaInc = ExactBeta(*m_top, 0);
    StoreReflectedOrders();
    StoreTransmittedOrders();
    // Phase of the incident wave at the highest point of border 0 (which lies at depth 0), in
    // degrees as the block keeps it.
    d.reflected->PhaseOfIncidence() =
        PhaseDegrees(m_grating->TopPhase(m_top->Alpha(0), -m_betaInc.re));
    d.AddSteps(10);
    StoreEnergies();
    StoreNearField();

    d.SetStep(49 * m_topProfile->pointCount);
    if (d.solver.progress != nullptr) {
        char text[96];
        std::snprintf(text, sizeof text, "stages = %d, stages amount=%d\n",
                      d.solver.progress->GetStage(), d.solver.progress->GetStages());
        DebuggerOutput(text);
    }
}

void CSeparatingSolve::PrepareGrating() {
    m_grating = d.CreateGrating(m_perfect, 0.5);
    // Every border carries its horizontal offset in its profile's own shift: the border
    // matrices see offsets only through it, so no border is placed with an x-offset of its own.
    double depth = 0.0;
    for (int i = 0; i < m_B; ++i) {
        if (i >= 1)
            depth += d.GetThickness(i);
        d.borderProfiles[i]->SetHorizontalShift(d.GetHorizontalOffset(i + 1));
        m_grating->SetBorder(i, d.borderProfiles[i], 0.0, depth);
    }
    // In conical incidence the grating is solved in the plane of incidence with k·d·cos φ.
    const double kd = d.GetKd() * std::cos(d.azimuthAngle);
    m_grating->SetIncidence(kd, std::sin(d.polarAngle) * kd * d.GetIncidenceIndex().re);
    d.CheckStop();
    m_grating->PrepareWaves();
    d.SetStep(50);
}

// The reflected side's orders cleared and flagged, with their angles.
void CSeparatingSolve::PrepareReflectedOrders() {
    COutParams* reflected = d.reflected;
    m_grating->SelectMedium(0, false);
    m_top = m_grating->CurrentWave();
    const OrderRange topRange = m_top->OrderRange();
    const int inMinus = d.input->ReflectedMinusOrder().GetValue();
    const int inPlus = d.input->ReflectedPlusOrder().GetValue();
    reflected->SetReflectedOrders(std::min(std::max(topRange.first, -5000), inMinus),
                                  std::max(std::min(topRange.last, 5000), inPlus), m_both);
    reflected->UpdateSizes();
    reflected->ConditionNumber() = 0.0;
    for (int k = inMinus; k <= inPlus; ++k) {
        if (m_both) {
            Put(reflected->Efficiency(), k, 0.0);
            Put(reflected->EfficiencyTE(), k, 0.0);
            Put(reflected->EfficiencyTM(), k, 0.0);
        } else {
            Put(reflected->Efficiency(), k, 0.0);
            Put(reflected->Amplitude(), k, 0.0);
            Put(reflected->Phase(), k, 0.0);
        }
        Put(reflected->DiffractionAngle(), k, 0.0);
        reflected->OrderFlag().GetAt(k).SetValue(ORDER_FLAG_OMITTED);
    }
    for (CRealParam* v :
         {&reflected->Absorption(), &reflected->AbsorptionTE(), &reflected->AbsorptionTM(),
          &reflected->EnergyBalance(), &reflected->EnergyBalanceTE(), &reflected->EnergyBalanceTM(),
          &reflected->ReflectedEnergy(), &reflected->ReflectedEnergyTE(),
          &reflected->ReflectedEnergyTM(), &reflected->TransmittedEnergy(),
          &reflected->TransmittedEnergyTE(), &reflected->TransmittedEnergyTM(),
          &reflected->PhaseOfIncidence(), &reflected->ConditionNumber(),
          &reflected->CriticalAngles()})
        *v = 0.0;

    m_krFirst = std::max({-m_L, topRange.first, -5000});
    m_krLast = std::min({topRange.last, 5000, m_L});
    for (int k = m_krFirst; k <= m_krLast; ++k) {
        const double angle = m_top->Angle(k, false);
        if (angle == kNoValue) {
            // No real angle: the order is flagged beyond grazing; its angle stays 0, the
            // parameter's range holds no marker value.
            reflected->OrderFlag().GetAt(k).SetValue(ORDER_FLAG_RAYLEIGH);
            continue;
        }
        reflected->OrderFlag().GetAt(k).SetValue(
            std::fabs(angle) > kGrazingDegrees ? ORDER_FLAG_RAYLEIGH : ORDER_FLAG_PROPAGATING);
        Put(reflected->DiffractionAngle(), k, angle);
    }
    d.AddSteps(25);
}

// The transmitted side's orders (none over a perfect conductor), cleared, with their angles.
void CSeparatingSolve::PrepareTransmittedOrders() {
    m_lastMedium = m_grating->mediaCount - 1;
    m_grating->SelectMedium(m_lastMedium, false);
    m_sub = m_grating->CurrentWave();
    const OrderRange subRange = m_sub->OrderRange();
    m_ktFirst = std::max({-m_L, subRange.first, -5000});
    m_ktLast = std::min({subRange.last, 5000, m_L});
    if (m_perfect) {
        m_ktFirst = 0;
        m_ktLast = -1;
    }
    COutParamsForTransmittedOrders* transmitted = d.transmitted;
    transmitted->Allocate(m_ktFirst, m_ktLast, m_both);
    for (int l = m_ktFirst; l <= m_ktLast; ++l) {
        transmitted->SetEfficiency(l, 0.0);
        transmitted->SetEfficiencyTE(l, 0.0);
        transmitted->SetEfficiencyTM(l, 0.0);
        transmitted->SetPolarAngle(l, 0.0);
        transmitted->SetAmplitude(l, 0.0);
        transmitted->SetPhase(l, 0.0);
        const double angle = m_sub->Angle(l, false);
        transmitted->SetExists(l, std::fabs(angle) > kGrazingDegrees ? 2 : 1);
        if (angle != kNoValue)
            transmitted->SetPolarAngle(l, angle);
    }
    d.CheckStop();
    d.AddSteps(25);
}

void CSeparatingSolve::PrepareMatrices() {
    for (int tm = 0; tm < 2; ++tm) {
        for (CmplMatrix* m : {&m_rTot[tm], &m_tTot[tm], &m_cur[tm].rAbove, &m_cur[tm].tDown,
                              &m_cur[tm].rBelow, &m_cur[tm].tUp}) {
            m->Resize(m_size, m_size);
            m->Fill(Cmpl(0.0, 0.0));
        }
    }
    m_P.Resize(m_size, m_size);
    d.CheckStop();
}

// The border's own boundary-integral problem; returns its growth figure.
double CSeparatingSolve::SolveBorder(int border, bool fromBelowAtLast) {
    m_grating->SelectMedium(border, false);
    m_scat.Bind(m_grating.get(), border + 1, fromBelowAtLast);
    m_scat.te = m_doTE ? 1 : 0;
    m_scat.tm = m_doTM ? 1 : 0;
    m_scat.SetOrderRanges(-m_L, m_L, -m_L, m_L);
    d.AddSteps(4);
    m_problem.Bind(&m_scat, d.solver.progress, m_iterative);
    d.AddSteps(45);
    const double growth = m_problem.Run();
    d.CheckStop();
    m_everyFlat = false;
    return growth;
}

// The solved border's matrices as the current border's (the lowest one's reflection and
// transmission from above start the totals).
void CSeparatingSolve::TakeBorder(bool lowest) {
    for (int tm = 0; tm < 2; ++tm) {
        if (!(tm ? m_doTM : m_doTE))
            continue;
        CopyMatrix(lowest ? m_rTot[tm] : m_cur[tm].rAbove, m_scat.ReflectionAbove(tm));
        if (!(lowest && m_perfect))
            CopyMatrix(lowest ? m_tTot[tm] : m_cur[tm].tDown, m_scat.TransmissionDown(tm));
        CopyMatrix(m_cur[tm].rBelow, m_scat.ReflectionBelow(tm));
        CopyMatrix(m_cur[tm].tUp, m_scat.TransmissionUp(tm));
    }
}

CBorderCash CSeparatingSolve::CacheEntry(const CmplMatrix& rA0, const CmplMatrix& tD0,
                                         const CmplMatrix& rA1, const CmplMatrix& tD1) {
    const CmplMatrix* slots[CBorderCash::kSlotCount] = {
        &rA0, &m_cur[0].rBelow, &tD0, &m_cur[0].tUp, &rA1, &m_cur[1].rBelow, &tD1, &m_cur[1].tUp};
    return CBorderCash(slots);
}

void CSeparatingSolve::SolveLowestBorder(CCashBorderTree& cache) {
    bool lowestFromBelow = true;
    if (d.flatFlags[m_B - 1]) {
        d.BuildFlatInterface(m_rTot[0], m_tTot[0], m_rTot[1], m_tTot[1], m_cur[0].rBelow,
                             m_cur[0].tUp, m_cur[1].rBelow, m_cur[1].tUp, *m_grating, m_B - 1, m_L,
                             m_perfect, m_exactBeta);
        d.AddSteps(98);
        d.CheckStop();
        m_condition = 1.0;
    } else {
        // The lowest border's response from below matters only to an equal border higher up;
        // FOM runs skip it.
        lowestFromBelow = !m_iterative;
        m_condition = std::max(SolveBorder(m_B - 1, lowestFromBelow), 1.0);
        TakeBorder(true);
    }
    if (!m_perfect) {
        CBorderCash* unused = nullptr;
        cache.Get(m_B - 1, unused);
        if (lowestFromBelow) {
            const CBorderCash entry = CacheEntry(m_rTot[0], m_tTot[0], m_rTot[1], m_tTot[1]);
            cache.Store(&entry);
        } else {
            // Without its matrices from below the border cannot serve another: the next border
            // of its class is solved itself.
            cache.Store(nullptr);
        }
    }
}

// Border m from the cache, as a flat border or by its problem, then combined with the layer
// below it and the totals under that.
void CSeparatingSolve::SolveUpperBorder(int m, CCashBorderTree& cache) {
    d.AddStage();
    d.SetStep(1);
    d.SetStepsInStage(50);
    CBorderCash* hit = nullptr;
    const bool found = cache.Get(m, hit);
    if (found) {
        for (int tm = 0; tm < 2; ++tm) {
            if (!(tm ? m_doTM : m_doTE))
                continue;
            const int o = tm ? CBorderCash::kReflectAboveTM : CBorderCash::kReflectAboveTE;
            CopyMatrix(m_cur[tm].rAbove, hit->GetMatrix(o + 0));
            CopyMatrix(m_cur[tm].rBelow, hit->GetMatrix(o + 1));
            CopyMatrix(m_cur[tm].tDown, hit->GetMatrix(o + 2));
            CopyMatrix(m_cur[tm].tUp, hit->GetMatrix(o + 3));
        }
        d.AddStage(2);
    } else {
        if (d.flatFlags[m]) {
            d.BuildFlatInterface(m_cur[0].rAbove, m_cur[0].tDown, m_cur[1].rAbove, m_cur[1].tDown,
                                 m_cur[0].rBelow, m_cur[0].tUp, m_cur[1].rBelow, m_cur[1].tUp,
                                 *m_grating, m, m_L, false, m_exactBeta);
            d.AddSteps(99);
            d.CheckStop();
            m_condition = std::max(1.0, m_condition);
        } else {
            m_condition = std::max(SolveBorder(m, false), m_condition);
            TakeBorder(false);
        }
        const CBorderCash entry =
            CacheEntry(m_cur[0].rAbove, m_cur[0].tDown, m_cur[1].rAbove, m_cur[1].tDown);
        cache.Store(&entry);
    }
    d.AddStage();
    d.SetStep(1);
    d.SetStepsInStage(100);
    // Propagation through medium m + 1 of thickness t_{m+1}: P = diag exp(iβ_j t), with the
    // β of the stack's matrices.
    const ScalarPlaneWave& layer = *m_grating->waves[m + 1];
    const double t = d.GetThickness(m + 1);
    m_P.Fill(Cmpl(0.0, 0.0));
    for (int j = -m_L; j <= m_L; ++j) {
        const Cmpl b = StackBeta(layer, j, m_exactBeta);
        m_P.At(j + m_L, j + m_L) = ExpCmpl(Cmpl(-b.im * t, b.re * t));
    }
    d.AddSteps(19);
    for (int tm = 0; tm < 2; ++tm) {
        if (!(tm ? m_doTM : m_doTE))
            continue;
        if (CStageDriver::CombineLayer(m_rTot[tm], m_tTot[tm], m_cur[tm].rAbove, m_cur[tm].tDown,
                                       m_cur[tm].rBelow, m_cur[tm].tUp, m_P, m_iterative) == 0.0)
            throw CSolvException(SOLV_ZERO_FLAG);
        d.AddSteps(tm ? 10 : 70);
    }
    if (found)
        cache.Store(nullptr);
}

void CSeparatingSolve::StoreReflectedOrders() {
    COutParams* reflected = d.reflected;
    const double rhoIn = m_f.inPlaneTE;
    const bool rhoNull = std::fabs(rhoIn) <= kNullThreshold;
    const OrderMode mode = Mode();
    for (int k = m_krFirst; k <= m_krLast; ++k) {
        const Cmpl Z = ExactBeta(*m_top, k) / m_betaInc;
        const double nTE = At(m_rTE, k).Norm(), nTM = At(m_rTM, k).Norm();
        const double nQ = m_ownTM ? nTM : nTE;
        Cmpl e(0.0, 0.0), c(0.0, 0.0);
        if (m_wantTE)
            e = OrderEfficiency(mode, Z * nTE, Z * nTM, Z * nTE, rhoNull,
                                Z * (nTE / rhoIn * m_f.rhoTE), m_sumTE);
        // The TM balance sums the TM problem's own in-plane orders, whichever amplitudes the
        // conical TM correction reads: with the TE ones summed, a lossless flat film at
        // θ = 20°, φ = 30° balanced to 1.02 (and, its borders solved by their border problems,
        // "absorbed" 0.02 of TM light).
        if (m_wantTM)
            c = OrderEfficiency(mode, Z * nTM, Z * nTE, Z * nTM, rhoNull,
                                Z * (nQ / rhoIn * m_f.rhoTM), m_sumTM);
        m_reflTE += e.Abs();
        m_reflTM += c.Abs();
        if (k == 0) {
            m_e0 = e;
            m_c0 = c;
        }
        if (m_type == OUT_POLARIZATION_TE || m_type == OUT_POLARIZATION_TM) {
            const std::vector<Cmpl>& r = m_type == OUT_POLARIZATION_TE ? m_rTE : m_rTM;
            const Cmpl a =
                ReferAmplitude(*m_top, k, m_topProfile->topX, m_topProfile->topY, At(r, k));
            Put(reflected->Efficiency(), k, (m_type == OUT_POLARIZATION_TE ? e : c).Abs());
            Put(reflected->Amplitude(), k, a.Abs());
            Put(reflected->Phase(), k, PhaseDegrees(PhaseOf(a)));
        } else {
            Put(reflected->EfficiencyTE(), k, e.Abs());
            Put(reflected->EfficiencyTM(), k, c.Abs());
            double eff = (e * m_cc + c * m_ss).Abs();
            if (m_conical && !m_anglesSwapped && m_everyFlat && k == 0)
                eff = m_f.rhoPsi;
            Put(reflected->Efficiency(), k, eff);
        }
    }
    d.AddSteps(15);
}

void CSeparatingSolve::StoreTransmittedOrders() {
    COutParamsForTransmittedOrders* transmitted = d.transmitted;
    const Cmpl teRatio = m_m0.mu / m_ms.mu, tmRatio = m_m0.eps / m_ms.eps;
    const bool iotaTENull = m_f.inPlaneTransmittanceTE.Abs() <= kNullThreshold;
    const bool iotaTMNull = m_f.inPlaneTransmittanceTM.Abs() <= kNullThreshold;
    const OrderMode mode = Mode();
    for (int l = m_ktFirst; l <= m_ktLast; ++l) {
        const Cmpl Z = ExactBeta(*m_sub, l) / m_betaInc;
        const double nTE = At(m_tTE, l).Norm(), nTM = At(m_tTM, l).Norm();
        Cmpl dd(0.0, 0.0), b(0.0, 0.0);
        if (m_wantTE)
            dd = OrderEfficiency(
                mode, Z * teRatio * nTE, Z * tmRatio * nTM, Z * teRatio * nTE, iotaTENull,
                Z * teRatio * nTE / m_f.inPlaneTransmittanceTE * m_f.tauTE, m_sumTE);
        if (m_wantTM)
            b = OrderEfficiency(
                mode, Z * tmRatio * nTM, Z * teRatio * nTE, Z * tmRatio * nTM, iotaTMNull,
                Z * tmRatio * nTM / m_f.inPlaneTransmittanceTM * m_f.tauTM, m_sumTM);
        m_transTE += dd.Abs();
        m_transTM += b.Abs();
        if (l == 0) {
            m_d0 = dd;
            m_b0 = b;
        }
        // Transmitted amplitudes carry the substrate's own α and β.
        if (m_type == OUT_POLARIZATION_TE || m_type == OUT_POLARIZATION_TM) {
            const std::vector<Cmpl>& t = m_type == OUT_POLARIZATION_TE ? m_tTE : m_tTM;
            const Cmpl g =
                ReferAmplitude(*m_sub, l, m_lowProfile->bottomX, m_lowProfile->bottomY, At(t, l));
            const double eff = (m_type == OUT_POLARIZATION_TE ? dd : b).Abs();
            transmitted->SetEfficiency(l, eff);
            if (m_type == OUT_POLARIZATION_TE)
                transmitted->SetEfficiencyTE(l, eff);
            else
                transmitted->SetEfficiencyTM(l, eff);
            transmitted->SetAmplitude(l, g.Abs());
            transmitted->SetPhase(l, PhaseDegrees(PhaseOf(g)));
        } else {
            transmitted->SetEfficiencyTE(l, dd.Abs());
            transmitted->SetEfficiencyTM(l, b.Abs());
            transmitted->SetEfficiency(l, (dd * m_cc + b * m_ss).Abs());
        }
    }
    d.AddSteps(15);
}

// The flux through the top and the lowest border, absorption and balance.
void CSeparatingSolve::StoreEnergies() {
    const bool lossless = m_grating->AllMediaLossless();
    const bool transmission = m_grating->HasTransmission();
    double absorbedTE = 0.0, absorbedTM = 0.0;
    if (!lossless) {
        // Absorbed power = flux into the stack through border 0 − flux out of it through the
        // lowest border, each over the incident flux Re β_inc. The Rayleigh expansions of the
        // reflected and the transmitted field hold above the highest point of border 0 and
        // below the lowest point of the lowest border; on the borders themselves they diverge
        // wherever the groove has corners (their coefficients grow like e^{|β_k|·depth}). So
        // each flux is taken through the horizontal line at that point, which by the
        // divergence theorem carries the same flux as the border: only medium 0 (lossless, as
        // the input check requires) lies between the line and border 0, and the flux at the
        // bottom is counted only when the substrate is lossless. The absorption is then what
        // the reflected orders (and, over a lossless substrate, the transmitted ones) leave of
        // the incident light, as the flux on the border gives wherever its expansion converges
        // (on smooth grooves the two agree to 1e-7).
        const Cmpl bottomTE = m_m0.mu / m_ms.mu, bottomTM = m_m0.eps / m_ms.eps;
        double fluxTop[2] = {0.0, 0.0}, fluxBottom[2] = {0.0, 0.0};
        for (int tm = 0; tm < 2; ++tm) {
            if (!(tm ? m_wantTM : m_wantTE))
                continue;
            fluxTop[tm] =
                LineFluxAbove(*m_top, tm ? m_rTM : m_rTE, m_L, m_topProfile->topY) / m_betaInc.re;
            if (transmission)
                fluxBottom[tm] = -LineFluxBelow(*m_sub, tm ? m_tTM : m_tTE, m_L,
                                                m_lowProfile->bottomY, tm ? bottomTM : bottomTE) /
                                 m_betaInc.re;
        }
        absorbedTE = fluxTop[0] + fluxBottom[0];
        absorbedTM = fluxTop[1] + fluxBottom[1];
    }
    m_sumTE += absorbedTE;
    m_sumTM += absorbedTM;

    double absTE, absTM;
    if (m_everyFlat) {
        absTE = 1.0 - m_e0.re - m_d0.re;
        absTM = 1.0 - m_c0.re - m_b0.re;
    } else if (m_conical) {
        absTE = m_sumTE - m_reflTE - m_transTE;
        absTM = m_sumTM - m_reflTM - m_transTM;
    } else {
        absTE = absorbedTE;
        absTM = absorbedTM;
    }
    // One polarisation (types 0, 1) has its own figures only; types 2 and 3 weigh TE and TM by
    // cos²ψ and sin²ψ.
    auto combined = [&](double te, double tm) {
        return m_type == OUT_POLARIZATION_TE   ? te
               : m_type == OUT_POLARIZATION_TM ? tm
                                               : m_cc * te + m_ss * tm;
    };
    COutParams* reflected = d.reflected;
    // The balances first: one the energy test refuses fails the computation before any
    // other figure is stored.
    StoreEnergyBalance(reflected->EnergyBalanceTE(), m_sumTE);
    StoreEnergyBalance(reflected->EnergyBalanceTM(), m_sumTM);
    StoreEnergyBalance(reflected->EnergyBalance(), combined(m_sumTE, m_sumTM));

    const int Np = m_topProfile->pointCount;
    d.AddStage();
    d.SetStepsInStage(50 * Np);
    d.SetStep(1);
    reflected->CriticalAngles() = m_grating->CriticalAnglesParameter();
    reflected->ConditionNumber() = m_condition;
    reflected->ReflectedEnergyTE() = m_reflTE;
    reflected->ReflectedEnergyTM() = m_reflTM;
    reflected->ReflectedEnergy() = combined(m_reflTE, m_reflTM);
    reflected->TransmittedEnergyTE() = m_transTE;
    reflected->TransmittedEnergyTM() = m_transTM;
    reflected->TransmittedEnergy() = combined(m_transTE, m_transTM);
    reflected->AbsorptionTE() = absTE;
    reflected->AbsorptionTM() = absTM;
    reflected->Absorption() = combined(absTE, absTM);
}

// The near field on the top side of border 0 and the bottom side of the lowest border.
void CSeparatingSolve::StoreNearField() {
    CNearFieldParams* nearField = d.nearField;
    if (!d.solver.nearField || nearField == nullptr)
        return;
    const int Np = m_topProfile->pointCount;
    const ScalarPlaneWave& top = *m_top;
    const ScalarPlaneWave& sub = *m_sub;
    const Profile& topProfile = *m_topProfile;
    const Profile& lowProfile = *m_lowProfile;
    nearField->filled = 1;
    nearField->upper.Allocate(Np, m_wantTE ? 1 : 0, m_wantTM ? 1 : 0);
    nearField->twoSides = 0;
    const bool lowerSide = d.input->NormalCalculationMode().GetValue() == CONDUCTIVITY_FINITE;
    if (lowerSide) {
        nearField->twoSides = 1;
        nearField->lower.Allocate(Np, m_wantTE ? 1 : 0, m_wantTM ? 1 : 0);
    }
    auto store = [](SNearFieldPolarization& a, int j, const Cmpl& u, const Cmpl& dn,
                    const Cmpl& dt) {
        a.amplitudeRe.SetAt(u.re, j);
        a.amplitudeIm.SetAt(u.im, j);
        a.normalDerivativeRe.SetAt(dn.re, j);
        a.normalDerivativeIm.SetAt(dn.im, j);
        a.tangentialDerivativeRe.SetAt(dt.re, j);
        a.tangentialDerivativeIm.SetAt(dt.im, j);
    };
    const int L = m_L;
    for (int j = 0; j <= Np; ++j) {
        nearField->upper.collocationX.SetAt(m_grating->PointX(0, j), j + 1);
        nearField->upper.collocationY.SetAt(m_grating->PointY(0, j), j + 1);
        for (int tm = 0; tm < 2; ++tm) {
            if (!(tm ? m_wantTM : m_wantTE))
                continue;
            const std::vector<Cmpl>& r = tm ? m_rTM : m_rTE;
            // Above border 0: U = incident order 0 going down + Σ_k r(k)·order k going up.
            Cmpl U = WaveAtPoint(top, topProfile, 0, j, false);
            Cmpl dU = WaveNormalDerivativeAtPoint(top, topProfile, 0, j, false);
            Cmpl tU = WaveTangentialDerivativeAtPoint(top, topProfile, 0, j, false);
            for (int k = -L; k <= L; ++k) {
                U.AddProduct(At(r, k), WaveAtPoint(top, topProfile, k, j, true));
                dU.AddProduct(At(r, k), WaveNormalDerivativeAtPoint(top, topProfile, k, j, true));
                tU.AddProduct(At(r, k),
                              WaveTangentialDerivativeAtPoint(top, topProfile, k, j, true));
            }
            d.AddSteps(10);
            store(tm ? nearField->upper.tm : nearField->upper.te, j + 1, U, dU, tU);
        }
        if (lowerSide) {
            nearField->lower.collocationX.SetAt(m_grating->PointX(m_B - 1, j), j + 1);
            nearField->lower.collocationY.SetAt(m_grating->PointY(m_B - 1, j), j + 1);
        }
        for (int tm = 0; tm < 2; ++tm) {
            if (!(tm ? m_wantTM : m_wantTE))
                continue;
            const std::vector<Cmpl>& t = tm ? m_tTM : m_tTE;
            // Below the lowest border: V = Σ_k t(k)·order k going down in the substrate.
            Cmpl V(0.0, 0.0), dV(0.0, 0.0), tV(0.0, 0.0);
            if (!m_perfect)
                for (int k = -L; k <= L; ++k) {
                    V.AddProduct(At(t, k), WaveAtPoint(sub, lowProfile, k, j, false));
                    dV.AddProduct(At(t, k),
                                  WaveNormalDerivativeAtPoint(sub, lowProfile, k, j, false));
                    tV.AddProduct(At(t, k),
                                  WaveTangentialDerivativeAtPoint(sub, lowProfile, k, j, false));
                }
            d.AddSteps(10);
            if (lowerSide)
                store(tm ? nearField->lower.tm : nearField->lower.te, j + 1, V, dV, tV);
        }
    }
}

} // namespace

void CStageDriver::SolveSeparating(int sectionM, int sectionS, bool anglesSwapped) {
    CSeparatingSolve(*this, sectionM, sectionS, anglesSwapped).Run();
}
