// The separating stage driver: every border of the stack is a scattering problem of its own.
// Its reflection and transmission matrices in the basis of Rayleigh orders −L … L come from
// the analytic formulas (flat borders), from the border cache (a border equal to one already
// solved in this call) or from the border's boundary-integral problem; they are combined from
// the lowest border upwards with the propagation through each layer, and the zero-order
// columns of the total matrices give the efficiencies, energies, near field and absorption.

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

constexpr double kGrazing = 89.9999;        // degrees: beyond it an order counts as grazing
constexpr double kNoAngle = 9.987654321e24; // ScalarPlaneWave::Angle of an order without one
constexpr double kNull = 3.162277660168e-8;
constexpr double kDegreesPerRadian = 57.29577951308232;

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

} // namespace

void CStageDriver::SolveSeparating(int sectionM, int sectionS, bool anglesSwapped) {
    SetStepsInStage(100);
    SetStep(1);
    const int nb = GetLayerCount();
    const int B = nb - 1;
    const bool perfect = IsPerfectBottom(true);
    const int L = input->GreenTerms().GetValue();
    const int size = 2 * L + 1;
    const int type = input->PolarizationType().GetValue();
    const bool wantTE = type != 1, wantTM = type != 0;
    const bool both = type == 2 || type == 3;
    const double psi = input->PolarizationAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    const double cc = std::cos(psi) * std::cos(psi), ss = std::sin(psi) * std::sin(psi);
    const bool conical = std::fabs(azimuthAngle) > kConicalThreshold;
    // Over a perfect conductor with some border solved by its problem the conical TM reflection
    // corrects with its own amplitudes, else with the TE ones (a border served by the cache was
    // solved by its problem, so "some" is decided by the flat flags).
    bool everyBorderFlagged = true;
    for (int i = 0; i < B; ++i)
        everyBorderFlagged = everyBorderFlagged && flatFlags[i];
    const bool ownTM = perfect && !everyBorderFlagged;
    // Which root of β every matrix of the combination takes (StackBeta).
    const bool exactBeta = everyBorderFlagged;
    // With polar and azimuth exchanged the TE columns are read from TM results and back; the
    // conical TM correction reads the TE amplitudes, which a TM-only run needs as well.
    const bool doTE = wantTE || anglesSwapped || (conical && wantTM && !ownTM);
    const bool doTM = wantTM || anglesSwapped;
    const bool iterative = solver.algorithm == 1;

    // ---- set-up
    std::unique_ptr<Grating> grating = CreateGrating(perfect, 0.5);
    // Every border carries its horizontal offset in its profile's own shift: the border
    // matrices see offsets only through it, so no border is placed with an x-offset of its own.
    double depth = 0.0;
    for (int i = 0; i < B; ++i) {
        if (i >= 1)
            depth += GetThickness(i);
        borderProfiles[i]->SetHorizontalShift(GetHorizontalOffset(i + 1));
        grating->SetBorder(i, borderProfiles[i], 0.0, depth);
    }
    // In conical incidence the grating is solved in the plane of incidence with k·d·cos φ.
    const double kd = GetKd() * std::cos(azimuthAngle);
    grating->SetIncidence(kd, std::sin(polarAngle) * kd * GetIncidenceIndex().re);
    CheckStop();
    grating->PrepareWaves();
    SetStep(50);

    grating->SelectMedium(0, false);
    const ScalarPlaneWave& top = *grating->CurrentWave();
    const OrderRange topRange = top.OrderRange();
    const int inMinus = input->ReflectedMinusOrder().GetValue();
    const int inPlus = input->ReflectedPlusOrder().GetValue();
    reflected->SetReflectedOrders(std::min(std::max(topRange.first, -5000), inMinus),
                                  std::max(std::min(topRange.last, 5000), inPlus), both);
    reflected->UpdateSizes();
    reflected->ConditionNumber() = 0.0;
    for (int k = inMinus; k <= inPlus; ++k) {
        if (both) {
            Put(reflected->Efficiency(), k, 0.0);
            Put(reflected->EfficiencyTE(), k, 0.0);
            Put(reflected->EfficiencyTM(), k, 0.0);
        } else {
            Put(reflected->Efficiency(), k, 0.0);
            Put(reflected->Amplitude(), k, 0.0);
            Put(reflected->Phase(), k, 0.0);
        }
        Put(reflected->DiffractionAngle(), k, 0.0);
        reflected->OrderFlag().GetAt(k).SetValue(3);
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

    const int krFirst = std::max({-L, topRange.first, -5000});
    const int krLast = std::min({topRange.last, 5000, L});
    for (int k = krFirst; k <= krLast; ++k) {
        const double angle = top.Angle(k, false);
        if (angle == kNoAngle) {
            // No real angle: the order is flagged beyond grazing; its angle stays 0, the
            // parameter's range holds no marker value.
            reflected->OrderFlag().GetAt(k).SetValue(0);
            continue;
        }
        reflected->OrderFlag().GetAt(k).SetValue(std::fabs(angle) > kGrazing ? 0 : 1);
        Put(reflected->DiffractionAngle(), k, angle);
    }
    AddSteps(25);

    const int lastMedium = grating->mediaCount - 1;
    grating->SelectMedium(lastMedium, false);
    const ScalarPlaneWave& sub = *grating->CurrentWave();
    const OrderRange subRange = sub.OrderRange();
    int ktFirst = std::max({-L, subRange.first, -5000});
    int ktLast = std::min({subRange.last, 5000, L});
    if (perfect) {
        ktFirst = 0;
        ktLast = -1;
    }
    transmitted->Allocate(ktFirst, ktLast, both);
    for (int l = ktFirst; l <= ktLast; ++l) {
        transmitted->SetEfficiency(l, 0.0);
        transmitted->SetEfficiencyTE(l, 0.0);
        transmitted->SetEfficiencyTM(l, 0.0);
        transmitted->SetPolarAngle(l, 0.0);
        transmitted->SetAmplitude(l, 0.0);
        transmitted->SetPhase(l, 0.0);
        const double angle = sub.Angle(l, false);
        transmitted->SetExists(l, std::fabs(angle) > kGrazing ? 2 : 1);
        if (angle != kNoAngle)
            transmitted->SetPolarAngle(l, angle);
    }
    CheckStop();
    AddSteps(25);

    // Running totals below the current layer, the current border's matrices, per polarisation.
    CmplMatrix rTot[2], tTot[2];
    SBorderBlocks cur[2];
    for (int tm = 0; tm < 2; ++tm) {
        for (CmplMatrix* m : {&rTot[tm], &tTot[tm], &cur[tm].rAbove, &cur[tm].tDown,
                              &cur[tm].rBelow, &cur[tm].tUp}) {
            m->Resize(size, size);
            m->Fill(Cmpl(0.0, 0.0));
        }
    }
    CmplMatrix P(size, size);
    ScatMatrix scat;
    InterfaceSolver problem;
    CheckStop();

    double condition = 1.0;
    bool everyFlat = true;
    auto solveBorder = [&](int border, bool fromBelowAtLast) {
        grating->SelectMedium(border, false);
        scat.Bind(grating.get(), border + 1, fromBelowAtLast);
        scat.te = doTE ? 1 : 0;
        scat.tm = doTM ? 1 : 0;
        scat.SetOrderRanges(-L, L, -L, L);
        AddSteps(4);
        problem.Bind(&scat, solver.progress, iterative);
        AddSteps(45);
        const double growth = problem.Run();
        CheckStop();
        everyFlat = false;
        return growth;
    };
    auto takeBorder = [&](bool lowest) {
        for (int tm = 0; tm < 2; ++tm) {
            if (!(tm ? doTM : doTE))
                continue;
            CopyMatrix(lowest ? rTot[tm] : cur[tm].rAbove, scat.ReflectionAbove(tm));
            if (!(lowest && perfect))
                CopyMatrix(lowest ? tTot[tm] : cur[tm].tDown, scat.TransmissionDown(tm));
            CopyMatrix(cur[tm].rBelow, scat.ReflectionBelow(tm));
            CopyMatrix(cur[tm].tUp, scat.TransmissionUp(tm));
        }
    };
    auto cacheEntry = [&](const CmplMatrix& rA0, const CmplMatrix& tD0, const CmplMatrix& rA1,
                          const CmplMatrix& tD1) {
        const CmplMatrix* slots[CBorderCash::kSlotCount] = {
            &rA0, &cur[0].rBelow, &tD0, &cur[0].tUp, &rA1, &cur[1].rBelow, &tD1, &cur[1].tUp};
        return CBorderCash(slots);
    };

    // ---- the lowest border
    AddStage();
    SetStep(1);
    SetStepsInStage(50);
    CCashBorderTree cache(input, sectionM, sectionS);
    cache.Build(B - (perfect ? 1 : 0));
    bool lowestFromBelow = true;
    if (flatFlags[B - 1]) {
        BuildFlatInterface(rTot[0], tTot[0], rTot[1], tTot[1], cur[0].rBelow, cur[0].tUp,
                           cur[1].rBelow, cur[1].tUp, *grating, B - 1, L, perfect, exactBeta);
        AddSteps(98);
        CheckStop();
        condition = 1.0;
    } else {
        // The lowest border's response from below matters only to an equal border higher up;
        // FOM runs skip it.
        lowestFromBelow = !iterative;
        condition = std::max(solveBorder(B - 1, lowestFromBelow), 1.0);
        takeBorder(true);
    }
    if (!perfect) {
        CBorderCash* unused = nullptr;
        cache.Get(B - 1, unused);
        if (lowestFromBelow) {
            const CBorderCash entry = cacheEntry(rTot[0], tTot[0], rTot[1], tTot[1]);
            cache.Store(&entry);
        } else {
            // Without its matrices from below the border cannot serve another: the next border
            // of its class is solved itself.
            cache.Store(nullptr);
        }
    }

    // ---- the borders above, each combined with the layer below it
    for (int m = B - 2; m >= 0; --m) {
        AddStage();
        SetStep(1);
        SetStepsInStage(50);
        CBorderCash* hit = nullptr;
        const bool found = cache.Get(m, hit);
        if (found) {
            for (int tm = 0; tm < 2; ++tm) {
                if (!(tm ? doTM : doTE))
                    continue;
                const int o = tm ? CBorderCash::kReflectAboveTM : CBorderCash::kReflectAboveTE;
                CopyMatrix(cur[tm].rAbove, hit->GetMatrix(o + 0));
                CopyMatrix(cur[tm].rBelow, hit->GetMatrix(o + 1));
                CopyMatrix(cur[tm].tDown, hit->GetMatrix(o + 2));
                CopyMatrix(cur[tm].tUp, hit->GetMatrix(o + 3));
            }
            AddStage(2);
        } else {
            if (flatFlags[m]) {
                BuildFlatInterface(cur[0].rAbove, cur[0].tDown, cur[1].rAbove, cur[1].tDown,
                                   cur[0].rBelow, cur[0].tUp, cur[1].rBelow, cur[1].tUp, *grating,
                                   m, L, false, exactBeta);
                AddSteps(99);
                CheckStop();
                condition = std::max(1.0, condition);
            } else {
                condition = std::max(solveBorder(m, false), condition);
                takeBorder(false);
            }
            const CBorderCash entry =
                cacheEntry(cur[0].rAbove, cur[0].tDown, cur[1].rAbove, cur[1].tDown);
            cache.Store(&entry);
        }
        AddStage();
        SetStep(1);
        SetStepsInStage(100);
        // Propagation through medium m + 1 of thickness t_{m+1}: P = diag exp(iβ_j t), with the
        // β of the stack's matrices.
        const ScalarPlaneWave& layer = *grating->waves[m + 1];
        const double t = GetThickness(m + 1);
        P.Fill(Cmpl(0.0, 0.0));
        for (int j = -L; j <= L; ++j) {
            const Cmpl b = StackBeta(layer, j, exactBeta);
            P.At(j + L, j + L) = ExpCmpl(Cmpl(-b.im * t, b.re * t));
        }
        AddSteps(19);
        for (int tm = 0; tm < 2; ++tm) {
            if (!(tm ? doTM : doTE))
                continue;
            if (CombineLayer(rTot[tm], tTot[tm], cur[tm].rAbove, cur[tm].tDown, cur[tm].rBelow,
                             cur[tm].tUp, P, iterative) == 0.0)
                throw CSolvException(1);
            AddSteps(tm ? 10 : 70);
        }
        if (found)
            cache.Store(nullptr);
    }
    AddStage();
    SetStepsInStage(100);
    SetStep(0);

    // ---- results
    const std::vector<Cmpl> rTE = ZeroOrderColumn(rTot[0], L), tTE = ZeroOrderColumn(tTot[0], L);
    const std::vector<Cmpl> rTM = ZeroOrderColumn(rTot[1], L), tTM = ZeroOrderColumn(tTot[1], L);
    auto at = [L](const std::vector<Cmpl>& v, int k) { return v[static_cast<size_t>(k + L)]; };

    grating->SelectMedium(0, false);
    const Profile& topProfile = *grating->LowerBorder();
    const Profile& lowProfile = *borderProfiles[B - 1];
    // Amplitudes referred to the highest point of border 0 (reflected) and the lowest point
    // of the lowest border (transmitted): a·exp(−i(α_k x + β_k y)), with the α and β of the
    // medium each order travels in.
    auto refer = [](const ScalarPlaneWave& w, int k, double x, double y, const Cmpl& a) {
        const Cmpl phase = w.Beta(k) * y + w.Alpha(k) * x;
        return ExpCmpl(Cmpl(phase.im, -phase.re)) * a;
    };
    AddSteps(15);
    AddSteps(15);

    SConicalFactors f;
    if (conical) {
        f = ComputeConicalFactors(lightPolarAngle, lightAzimuthAngle, polarAngle, psi,
                                  std::cos(azimuthAngle));
        AddSteps(30);
    }
    const double rhoIn = f.inPlaneTE;
    const bool rhoNull = std::fabs(rhoIn) <= kNull;

    const SMediumConstants m0 = GetMedium(0);
    const SMediumConstants ms = GetMedium(lastMedium);
    const Cmpl betaInc = ExactBeta(top, 0);
    double reflTE = 0.0, reflTM = 0.0, transTE = 0.0, transTM = 0.0, sumTE = 0.0, sumTM = 0.0;
    Cmpl e0(0.0, 0.0), c0(0.0, 0.0), d0(0.0, 0.0), b0(0.0, 0.0);
    for (int k = krFirst; k <= krLast; ++k) {
        const Cmpl Z = ExactBeta(top, k) / betaInc;
        const double nTE = at(rTE, k).Norm(), nTM = at(rTM, k).Norm();
        const double nQ = ownTM ? nTM : nTE;
        Cmpl e(0.0, 0.0), c(0.0, 0.0);
        if (wantTE) {
            if (anglesSwapped) {
                e = Z * nTM;
                sumTE += e.Abs();
            } else if (conical) {
                e = rhoNull ? Cmpl(0.0, 0.0) : Z * (nTE / rhoIn * f.rhoTE);
                sumTE += (Z * nTE).Abs();
            } else {
                e = Z * nTE;
                sumTE += e.Abs();
            }
        }
        if (wantTM) {
            if (anglesSwapped) {
                c = Z * nTE;
                sumTM += c.Abs();
            } else if (conical) {
                c = rhoNull ? Cmpl(0.0, 0.0) : Z * (nQ / rhoIn * f.rhoTM);
                sumTM += (Z * nQ).Abs();
            } else {
                c = Z * nTM;
                sumTM += c.Abs();
            }
        }
        reflTE += e.Abs();
        reflTM += c.Abs();
        if (k == 0) {
            e0 = e;
            c0 = c;
        }
        if (type == 0) {
            const Cmpl a = refer(top, k, topProfile.topX, topProfile.topY, at(rTE, k));
            Put(reflected->Efficiency(), k, e.Abs());
            Put(reflected->Amplitude(), k, a.Abs());
            Put(reflected->Phase(), k, WrapPhase(PhaseOf(a)));
        } else if (type == 1) {
            const Cmpl a = refer(top, k, topProfile.topX, topProfile.topY, at(rTM, k));
            Put(reflected->Efficiency(), k, c.Abs());
            Put(reflected->Amplitude(), k, a.Abs());
            Put(reflected->Phase(), k, WrapPhase(PhaseOf(a)));
        } else {
            Put(reflected->EfficiencyTE(), k, e.Abs());
            Put(reflected->EfficiencyTM(), k, c.Abs());
            double eff = (e * cc + c * ss).Abs();
            if (conical && !anglesSwapped && everyFlat && k == 0)
                eff = f.rhoPsi;
            Put(reflected->Efficiency(), k, eff);
        }
    }
    AddSteps(15);

    const Cmpl teRatio = m0.mu / ms.mu, tmRatio = m0.eps / ms.eps;
    const bool iotaTENull = f.inPlaneTransmittanceTE.Abs() <= kNull;
    const bool iotaTMNull = f.inPlaneTransmittanceTM.Abs() <= kNull;
    for (int l = ktFirst; l <= ktLast; ++l) {
        const Cmpl Z = ExactBeta(sub, l) / betaInc;
        const double nTE = at(tTE, l).Norm(), nTM = at(tTM, l).Norm();
        Cmpl d(0.0, 0.0), b(0.0, 0.0);
        if (wantTE) {
            if (anglesSwapped) {
                d = Z * tmRatio * nTM;
                sumTE += d.Abs();
            } else if (conical) {
                d = iotaTENull ? Cmpl(0.0, 0.0)
                               : Z * teRatio * nTE / f.inPlaneTransmittanceTE * f.tauTE;
                sumTE += (Z * teRatio * nTE).Abs();
            } else {
                d = Z * teRatio * nTE;
                sumTE += d.Abs();
            }
        }
        if (wantTM) {
            if (anglesSwapped) {
                b = Z * teRatio * nTE;
                sumTM += b.Abs();
            } else if (conical) {
                b = iotaTMNull ? Cmpl(0.0, 0.0)
                               : Z * tmRatio * nTM / f.inPlaneTransmittanceTM * f.tauTM;
                sumTM += (Z * tmRatio * nTM).Abs();
            } else {
                b = Z * tmRatio * nTM;
                sumTM += b.Abs();
            }
        }
        transTE += d.Abs();
        transTM += b.Abs();
        if (l == 0) {
            d0 = d;
            b0 = b;
        }
        // Transmitted amplitudes carry the substrate's own α and β.
        if (type == 0) {
            const Cmpl g = refer(sub, l, lowProfile.bottomX, lowProfile.bottomY, at(tTE, l));
            transmitted->SetEfficiency(l, d.Abs());
            transmitted->SetEfficiencyTE(l, d.Abs());
            transmitted->SetAmplitude(l, g.Abs());
            transmitted->SetPhase(l, WrapPhase(PhaseOf(g)) * kDegreesPerRadian);
        } else if (type == 1) {
            const Cmpl g = refer(sub, l, lowProfile.bottomX, lowProfile.bottomY, at(tTM, l));
            transmitted->SetEfficiency(l, b.Abs());
            transmitted->SetEfficiencyTM(l, b.Abs());
            transmitted->SetAmplitude(l, g.Abs());
            transmitted->SetPhase(l, WrapPhase(PhaseOf(g)) * kDegreesPerRadian);
        } else {
            transmitted->SetEfficiencyTE(l, d.Abs());
            transmitted->SetEfficiencyTM(l, b.Abs());
            transmitted->SetEfficiency(l, (d * cc + b * ss).Abs());
        }
    }
    AddSteps(15);

    // Phase of the incident wave at the highest point of border 0 (which lies at depth 0).
    reflected->PhaseOfIncidence() = WrapPhase(grating->TopPhase(top.Alpha(0), -betaInc.re));
    AddSteps(10);

    // ---- the flux through the top and the lowest border, absorption and balance
    const bool lossless = grating->AllMediaLossless();
    const bool transmission = grating->HasTransmission();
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
        const Cmpl bottomTE = m0.mu / ms.mu, bottomTM = m0.eps / ms.eps;
        double fluxTop[2] = {0.0, 0.0}, fluxBottom[2] = {0.0, 0.0};
        for (int tm = 0; tm < 2; ++tm) {
            if (!(tm ? wantTM : wantTE))
                continue;
            fluxTop[tm] = LineFluxAbove(top, tm ? rTM : rTE, L, topProfile.topY) / betaInc.re;
            if (transmission)
                fluxBottom[tm] = -LineFluxBelow(sub, tm ? tTM : tTE, L, lowProfile.bottomY,
                                                tm ? bottomTM : bottomTE) /
                                 betaInc.re;
        }
        absorbedTE = fluxTop[0] + fluxBottom[0];
        absorbedTM = fluxTop[1] + fluxBottom[1];
    }
    sumTE += absorbedTE;
    sumTM += absorbedTM;

    double absTE, absTM;
    if (everyFlat) {
        absTE = 1.0 - e0.re - d0.re;
        absTM = 1.0 - c0.re - b0.re;
    } else if (conical) {
        absTE = sumTE - reflTE - transTE;
        absTM = sumTM - reflTM - transTM;
    } else {
        absTE = absorbedTE;
        absTM = absorbedTM;
    }
    // One polarisation (types 0, 1) has its own figures only; types 2 and 3 weigh TE and TM by
    // cos²ψ and sin²ψ.
    auto combined = [&](double te, double tm) {
        return type == 0 ? te : type == 1 ? tm : cc * te + ss * tm;
    };
    // The balances first: one the energy test refuses fails the computation before any
    // other figure is stored.
    StoreEnergyBalance(reflected->EnergyBalanceTE(), sumTE);
    StoreEnergyBalance(reflected->EnergyBalanceTM(), sumTM);
    StoreEnergyBalance(reflected->EnergyBalance(), combined(sumTE, sumTM));

    const int Np = topProfile.pointCount;
    AddStage();
    SetStepsInStage(50 * Np);
    SetStep(1);
    reflected->CriticalAngles() = grating->CriticalAnglesParameter();
    reflected->ConditionNumber() = condition;
    reflected->ReflectedEnergyTE() = reflTE;
    reflected->ReflectedEnergyTM() = reflTM;
    reflected->ReflectedEnergy() = combined(reflTE, reflTM);
    reflected->TransmittedEnergyTE() = transTE;
    reflected->TransmittedEnergyTM() = transTM;
    reflected->TransmittedEnergy() = combined(transTE, transTM);
    reflected->AbsorptionTE() = absTE;
    reflected->AbsorptionTM() = absTM;
    reflected->Absorption() = combined(absTE, absTM);

    // ---- near field on the top side of border 0 and the bottom side of the lowest border
    if (solver.nearField && nearField != nullptr) {
        nearField->filled = 1;
        nearField->upper.Allocate(Np, wantTE ? 1 : 0, wantTM ? 1 : 0);
        nearField->twoSides = 0;
        const bool lowerSide = input->NormalCalculationMode().GetValue() == 1;
        if (lowerSide) {
            nearField->twoSides = 1;
            nearField->lower.Allocate(Np, wantTE ? 1 : 0, wantTM ? 1 : 0);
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
        for (int j = 0; j <= Np; ++j) {
            nearField->upper.collocationX.SetAt(grating->PointX(0, j), j + 1);
            nearField->upper.collocationY.SetAt(grating->PointY(0, j), j + 1);
            for (int tm = 0; tm < 2; ++tm) {
                if (!(tm ? wantTM : wantTE))
                    continue;
                const std::vector<Cmpl>& r = tm ? rTM : rTE;
                // Above border 0: U = incident order 0 going down + Σ_k r(k)·order k going up.
                Cmpl U = WaveAtPoint(top, topProfile, 0, j, false);
                Cmpl dU = WaveNormalDerivativeAtPoint(top, topProfile, 0, j, false);
                Cmpl tU = WaveTangentialDerivativeAtPoint(top, topProfile, 0, j, false);
                for (int k = -L; k <= L; ++k) {
                    U.AddProduct(at(r, k), WaveAtPoint(top, topProfile, k, j, true));
                    dU.AddProduct(at(r, k),
                                  WaveNormalDerivativeAtPoint(top, topProfile, k, j, true));
                    tU.AddProduct(at(r, k),
                                  WaveTangentialDerivativeAtPoint(top, topProfile, k, j, true));
                }
                AddSteps(10);
                store(tm ? nearField->upper.tm : nearField->upper.te, j + 1, U, dU, tU);
            }
            if (lowerSide) {
                nearField->lower.collocationX.SetAt(grating->PointX(B - 1, j), j + 1);
                nearField->lower.collocationY.SetAt(grating->PointY(B - 1, j), j + 1);
            }
            for (int tm = 0; tm < 2; ++tm) {
                if (!(tm ? wantTM : wantTE))
                    continue;
                const std::vector<Cmpl>& t = tm ? tTM : tTE;
                // Below the lowest border: V = Σ_k t(k)·order k going down in the substrate.
                Cmpl V(0.0, 0.0), dV(0.0, 0.0), tV(0.0, 0.0);
                if (!perfect)
                    for (int k = -L; k <= L; ++k) {
                        V.AddProduct(at(t, k), WaveAtPoint(sub, lowProfile, k, j, false));
                        dV.AddProduct(at(t, k),
                                      WaveNormalDerivativeAtPoint(sub, lowProfile, k, j, false));
                        tV.AddProduct(at(t, k), WaveTangentialDerivativeAtPoint(sub, lowProfile, k,
                                                                                j, false));
                    }
                AddSteps(10);
                if (lowerSide)
                    store(tm ? nearField->lower.tm : nearField->lower.te, j + 1, V, dV, tV);
            }
        }
    }

    SetStep(49 * Np);
    if (solver.progress != nullptr) {
        char text[96];
        std::snprintf(text, sizeof text, "stages = %d, stages amount=%d\n",
                      solver.progress->GetStage(), solver.progress->GetStages());
        DebuggerOutput(text);
    }
}
