#include "solver/stage_driver.h"

#include "common/constants.h"
#include "common/solv_exception.h"
#include "kernel/grating.h"
#include "kernel/plane_wave.h"
#include "kernel/profile_sintra.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/units.h"
#include "solver/cmpl_matrix.h"
#include "solver/pause_gate.h"
#include "solver/solver_progress.h"
#include "solver/stop_exception.h"

#include <cmath>

namespace {

constexpr double kHalfPi = kPi / 2.0; // 1.5707963267948966

bool IsTableProfile(int type) {
    // Trigonometric and polygonal profiles never have cached Green-function values.
    return type == BORDER_TRIGONOMETRIC || type == BORDER_POLYGONAL;
}

// The diagonal of a square matrix of 2N + 1 orders; the matrix is given that shape and zeros.
void ShapeAndClear(CmplMatrix& m, int size) {
    if (m.Rows() != size || m.Cols() != size)
        m.Resize(size, size);
    m.Fill(Cmpl(0.0, 0.0));
}

} // namespace

Cmpl ExactBeta(const ScalarPlaneWave& waves, int m) {
    // The tabulated waves move β off an exact Rayleigh anomaly (β = 0) by i·sqrt(1e-15), which
    // the Green function's 1/β needs; an analytic flat border needs no such guard, and the
    // shift would act as a spurious loss of ~1e-8 in a film at its critical angle. The plain
    // plane wave's root is the exact one.
    return waves.ScalarPlaneWave::Beta(m);
}

Cmpl StackBeta(const ScalarPlaneWave& waves, int m, bool exact) {
    return exact ? ExactBeta(waves, m) : waves.Beta(m);
}

CStageDriver::CStageDriver(CInParams* input_, COutParams* reflected_,
                           COutParamsForTransmittedOrders* transmitted_,
                           CNearFieldParams* nearField_, Profile** borderProfiles_,
                           const bool* flatFlags_, const SStageSolverLink& solver_,
                           double polarAngle_, double azimuthAngle_)
    : input(input_), reflected(reflected_), transmitted(transmitted_), nearField(nearField_),
      borderProfiles(borderProfiles_), flatFlags(flatFlags_), solver(solver_),
      polarAngle(polarAngle_), azimuthAngle(azimuthAngle_), lightPolarAngle(polarAngle_),
      lightAzimuthAngle(azimuthAngle_) {}

// ---- input access

int CStageDriver::GetLayerCount() const {
    return input->BorderCount().GetValue();
}

CLayerParams* CStageDriver::GetLayer(int k) const {
    return input->GetLayerList().GetLayer(k);
}

SMediumConstants CStageDriver::GetMedium(int k) const {
    const CLayerParams* layer = GetLayer(k);
    SMediumConstants c;
    c.n = Cmpl(layer->RefractiveIndexRe().GetStoredValue(),
               layer->RefractiveIndexIm().GetStoredValue());
    c.mu = Cmpl(layer->PermeabilityRe().GetStoredValue(), layer->PermeabilityIm().GetStoredValue());
    c.eps = c.n * c.n;
    c.sign = layer->OpticalConstantSign().GetValue() != 0 ? -1 : 1;
    return c;
}

double CStageDriver::GetThickness(int k) const {
    return GetLayer(k)->Shift().GetValueIn(LENGTH_UNIT_NM) /
           input->Period().GetValueIn(LENGTH_UNIT_NM);
}

double CStageDriver::GetHorizontalOffset(int k) const {
    return GetLayer(k)->ProfileOffset().GetValueIn(LENGTH_UNIT_NM) /
           input->Period().GetValueIn(LENGTH_UNIT_NM);
}

double CStageDriver::GetKd() const {
    // k·d = 2π d / λ
    return kTwoPi / input->Wavelength().GetValueIn(LENGTH_UNIT_NM) *
           input->Period().GetValueIn(LENGTH_UNIT_NM);
}

Cmpl CStageDriver::GetIncidenceIndex() const {
    // N₀ = s₀ · sqrt(n₀² μ₀)
    const SMediumConstants m = GetMedium(0);
    return SqrtCmpl(m.eps * m.mu) * static_cast<double>(m.sign);
}

bool CStageDriver::IsPerfectBottom(bool separating) const {
    const int mode = separating ? input->NormalCalculationMode().GetValue()
                                : input->ResonanceCalculationMode().GetValue();
    return mode == CONDUCTIVITY_PERFECT;
}

// ---- Green-function cache flags

bool CStageDriver::IsGreenCacheAllowed(int borderTableIndex) const {
    const int type = input->GetBorderPool().GetAt(borderTableIndex)->ShapeType().GetValue();
    if (IsTableProfile(type))
        return false;
    const int topType = input->GetLayerBorder(1)->ShapeType().GetValue();
    if (topType >= 0 && topType <= 3)
        return true;
    return solver.cacheFlag != 0;
}

int CStageDriver::GetMediumCacheFlags(int medium) const {
    const int nb = GetLayerCount();
    // The border above medium k is the border of layer k, the one below that of layer k + 1.
    if (medium == 0)
        return IsGreenCacheAllowed(GetLayer(1)->GetBorderIndex()) ? 2 : 0;
    if (medium == nb - 1)
        return IsGreenCacheAllowed(GetLayer(nb - 1)->GetBorderIndex()) ? 1 : 0;
    const CLayerParams* above = GetLayer(medium);
    const CLayerParams* below = GetLayer(medium + 1);
    int flags = 0;
    if (IsGreenCacheAllowed(above->GetBorderIndex()))
        flags |= 1;
    if (IsGreenCacheAllowed(below->GetBorderIndex()))
        flags |= 2;
    if (above->GetBorderIndex() == below->GetBorderIndex()) {
        flags |= 4;
    } else {
        const int upperType = above->GetBorder()->ShapeType().GetValue();
        const int lowerType = below->GetBorder()->ShapeType().GetValue();
        if (!IsTableProfile(upperType) && !IsTableProfile(lowerType) && solver.cacheFlag != 0)
            flags |= 4;
    }
    return flags;
}

// ---- kernel set-up

std::unique_ptr<Grating> CStageDriver::CreateGrating(bool perfect, double orderFactor) const {
    const int nb = GetLayerCount();
    auto grating = std::make_unique<Grating>(nb - 1, perfect, 1, 1);
    // "Accelerating ?onvergence": 0 "Yes" switches every analytic term of the Green function on.
    const bool accelerate = input->AcceleratingConvergence().GetValue() == SWITCH_ON;
    grating->SetValueAsymptotics(accelerate);
    grating->SetCurvatureTerms(accelerate);
    grating->SetSeriesAcceleration(accelerate);
    grating->SetDerivativeAsymptotics(accelerate);
    grating->SetOrderFactor(orderFactor);
    for (int k = 0; k < grating->mediaCount; ++k) {
        const SMediumConstants m = GetMedium(k);
        grating->SetIndex(k, m.n);
        grating->SetPermeability(k, m.mu);
        grating->SetSign(k, m.sign);
        grating->SetCacheMode(k, GetMediumCacheFlags(k));
    }
    return grating;
}

// ---- progress and stop

bool CStageDriver::StopRequested() const {
    auto stop = [this] {
        return solver.stopRequested != nullptr &&
               solver.stopRequested->load(std::memory_order_relaxed) != 0;
    };
    // Every stop check is a point where a paused task waits.
    if (solver.pause != nullptr)
        solver.pause->WaitWhilePaused(stop);
    return stop();
}

void CStageDriver::CheckStop() const {
    if (StopRequested())
        throw CStopException();
}

void CStageDriver::AddStage(int n) const {
    if (solver.progress != nullptr)
        solver.progress->AddStage(n);
}

void CStageDriver::SetStep(int v) const {
    if (solver.progress != nullptr)
        solver.progress->SetStep(v);
}

void CStageDriver::AddSteps(int n) const {
    if (solver.progress != nullptr)
        solver.progress->AddSteps(n);
}

void CStageDriver::SetStepsInStage(int v) const {
    if (solver.progress != nullptr)
        solver.progress->SetStepsInStage(v);
}

// ---- flat borders

void CStageDriver::BuildFlatInterface(CmplMatrix& rAboveTE, CmplMatrix& tDownTE,
                                      CmplMatrix& rAboveTM, CmplMatrix& tDownTM,
                                      CmplMatrix& rBelowTE, CmplMatrix& tUpTE, CmplMatrix& rBelowTM,
                                      CmplMatrix& tUpTM, Grating& grating, int border, int N,
                                      bool perfect, bool exactBeta) {
    SetStep(1);
    const int size = 2 * N + 1;
    CmplMatrix* all[8] = {&rAboveTE, &tDownTE, &rAboveTM, &tDownTM,
                          &rBelowTE, &tUpTE,   &rBelowTM, &tUpTM};
    for (CmplMatrix* m : all)
        ShapeAndClear(*m, size);
    if (perfect) {
        // A perfect conductor reflects every order fully and transmits nothing.
        for (int j = 0; j < size; ++j) {
            rAboveTE.At(j, j) = rAboveTM.At(j, j) = Cmpl(1.0, 0.0);
            rBelowTE.At(j, j) = rBelowTM.At(j, j) = Cmpl(1.0, 0.0);
        }
        AddStage();
        return;
    }
    AddStage();
    const SMediumConstants a = GetMedium(border);
    const SMediumConstants b = GetMedium(border + 1);
    const ScalarPlaneWave& wa = *grating.waves[border];
    const ScalarPlaneWave& wb = *grating.waves[border + 1];
    for (int m = -N; m <= N; ++m) {
        const int j = m + N;
        const Cmpl ba = StackBeta(wa, m, exactBeta);
        const Cmpl bb = StackBeta(wb, m, exactBeta);
        // TE: x = β/μ; TM: y = β/ε. Continuity of the field and of ∂_y u/μ (TE), ∂_y u/ε (TM).
        for (int tm = 0; tm < 2; ++tm) {
            const Cmpl xa = ba / (tm ? a.eps : a.mu);
            const Cmpl xb = bb / (tm ? b.eps : b.mu);
            const Cmpl sum = xa + xb;
            (tm ? rAboveTM : rAboveTE).At(j, j) = (xa - xb) / sum;
            (tm ? tDownTM : tDownTE).At(j, j) = (xa * 2.0) / sum;
            (tm ? rBelowTM : rBelowTE).At(j, j) = (xb - xa) / sum;
            (tm ? tUpTM : tUpTE).At(j, j) = (xb * 2.0) / sum;
        }
    }
    AddStage();
}

void CStageDriver::SolveFlatStack(double angle, double scale, double* reflectanceTE,
                                  double* reflectanceTM, double* transmissionTE,
                                  double* transmissionTM, Cmpl* betaIncidence,
                                  Cmpl* betaSubstrate) {
    const bool separating = input->CalculationMode().GetValue() == CALCULATION_SEPARATING;
    const bool perfect = IsPerfectBottom(separating);
    const int nb = GetLayerCount();
    const int borders = nb - 1;
    std::unique_ptr<Grating> grating = CreateGrating(perfect, 50.0);

    // One flat profile serves every border: only its points enter the Green function's
    // attachment; the flat matrices need none of it.
    Profile_sintra flat;
    flat.SetSinusoidal(0.0);
    flat.pointCount = input->CollocationPoints().GetValue();
    flat.Discretize();
    double depth = 0.0;
    grating->SetBorder(0, &flat, GetHorizontalOffset(1), 0.0);
    for (int i = 1; i < borders; ++i) {
        depth += GetThickness(i);
        grating->SetBorder(i, &flat, GetHorizontalOffset(i + 1), depth);
    }

    const double k = GetKd() * scale;
    grating->SetIncidence(k, std::sin(angle) * k * GetIncidenceIndex().re);
    grating->PrepareWaves();

    // Running totals of the part of the stack below the current layer, 1 × 1 per polarisation.
    CmplMatrix rTot[2], tTot[2], rAbove[2], tDown[2], rBelow[2], tUp[2];
    BuildFlatInterface(rTot[0], tTot[0], rTot[1], tTot[1], rBelow[0], tUp[0], rBelow[1], tUp[1],
                       *grating, borders - 1, 0, perfect);
    CmplMatrix P(1, 1);
    for (int j = borders - 2; j >= 0; --j) {
        BuildFlatInterface(rAbove[0], tDown[0], rAbove[1], tDown[1], rBelow[0], tUp[0], rBelow[1],
                           tUp[1], *grating, j, 0, false);
        // Propagation through medium j + 1 of thickness t_{j+1}: P = exp(iβt).
        const Cmpl beta = ExactBeta(*grating->waves[j + 1], 0);
        P.At(0, 0) = ExpCmpl(Cmpl(0.0, 1.0) * beta * GetThickness(j + 1));
        for (int tm = 0; tm < 2; ++tm) {
            const double growth = CombineLayer(rTot[tm], tTot[tm], rAbove[tm], tDown[tm],
                                               rBelow[tm], tUp[tm], P, solver.algorithm == 1);
            if (growth == 0.0)
                throw CSolvException(SOLV_ZERO_FLAG);
        }
    }
    *reflectanceTE = rTot[0].At(0, 0).Norm();
    *reflectanceTM = rTot[1].At(0, 0).Norm();
    *transmissionTE = tTot[0].At(0, 0).Norm();
    *transmissionTM = tTot[1].At(0, 0).Norm();
    *betaIncidence = ExactBeta(*grating->waves[0], 0);
    *betaSubstrate = ExactBeta(*grating->waves[grating->mediaCount - 1], 0);
}

SFlatStackResult CStageDriver::SolveFlatStack(double angle, double scale) {
    SFlatStackResult r;
    SolveFlatStack(angle, scale, &r.reflectanceTE, &r.reflectanceTM, &r.transmissionTE,
                   &r.transmissionTM, &r.betaIncidence, &r.betaSubstrate);
    return r;
}

double CStageDriver::CombineLayer(CmplMatrix& rTot, CmplMatrix& tTot, const CmplMatrix& rAbove,
                                  const CmplMatrix& tDown, const CmplMatrix& rBelow,
                                  const CmplMatrix& tUp, const CmplMatrix& P, bool iterative) {
    // The stack below the layer (R_tot, T_tot referred to the lower border's baseline), the
    // layer's propagation P = diag exp(iβ_j t) and the upper border (R↑, T↑↓, R↓, T↓↑). With
    // d the downward amplitudes just below the upper border,
    //   d = T↑↓ a + R↓ P R_tot P d,
    // and with X = (I − P R↓ P R_tot)⁻¹ P, so that P d = X T↑↓ a,
    //   T_tot := T_tot X T↑↓,   R_tot := R↑ + T↓↑ P R_tot X T↑↓.
    // This is (Q − R↓ P R_tot)⁻¹ with Q = P⁻¹ written without Q, whose evanescent entries
    // exp(+|β|t) overflow for thick layers.
    const int n = P.Rows();
    CmplMatrix PR(n, n), W(n, n), X(n, n), tmp(n, n);
    PR.Multiply(P, rTot);     // P R_tot
    tmp.Multiply(rBelow, PR); // R↓ P R_tot
    W.Multiply(P, tmp);       // P R↓ P R_tot
    W.Scale(W, Cmpl(-1.0, 0.0));
    W.AddToDiagonal(Cmpl(1.0, 0.0)); // I − P R↓ P R_tot
    X.CopyFrom(P);
    const double growth = CmplMatrix::Solve(W, X, iterative);
    if (growth == 0.0)
        return 0.0;
    CmplMatrix XT(n, n);
    XT.Multiply(X, tDown); // X T↑↓
    tmp.Multiply(tTot, XT);
    tTot.CopyFrom(tmp); // T_tot X T↑↓
    W.Multiply(PR, XT); // P R_tot X T↑↓
    tmp.Multiply(tUp, W);
    rTot.Combine(rAbove, tmp, Cmpl(1.0, 0.0)); // R↑ + T↓↑ P R_tot X T↑↓
    return growth;
}

// ---- conical incidence

SConicalFactors CStageDriver::ComputeConicalFactors(double theta, double phi, double psi,
                                                    double inPlaneScale) {
    return ComputeConicalFactors(theta, phi, theta, psi, inPlaneScale);
}

SConicalFactors CStageDriver::ComputeConicalFactors(double lightTheta, double lightPhi,
                                                    double theta, double psi, double inPlaneScale) {
    SConicalFactors f;
    const double sphi = std::sin(lightPhi), cphi = std::cos(lightPhi), sth = std::sin(lightTheta);
    f.trueAngle = std::asin(std::sqrt(sphi * sphi + cphi * cphi * sth * sth));
    f.rotation = std::asin(sphi / std::sin(f.trueAngle));

    const int nb = GetLayerCount();
    const bool separating = input->CalculationMode().GetValue() == CALCULATION_SEPARATING;
    const int last = IsPerfectBottom(separating) ? nb - 2 : nb - 1;
    const SMediumConstants top = GetMedium(0);
    const SMediumConstants sub = GetMedium(last);

    const SFlatStackResult c = SolveFlatStack(f.trueAngle, 1.0);
    const Cmpl ratio = c.betaSubstrate / c.betaIncidence;
    const Cmpl teT = ratio * (top.mu / sub.mu) * c.transmissionTE;
    const Cmpl tmT = ratio * (top.eps / sub.eps) * c.transmissionTM;
    // ρ(χ) = cos²χ|R_TE|² + sin²χ|R_TM|²,  τ(χ) likewise over the transmittances.
    auto rho = [&](double chi) {
        const double cc = std::cos(chi) * std::cos(chi), ss = std::sin(chi) * std::sin(chi);
        return cc * c.reflectanceTE + ss * c.reflectanceTM;
    };
    auto tau = [&](double chi) {
        const double cc = std::cos(chi) * std::cos(chi), ss = std::sin(chi) * std::sin(chi);
        return teT * cc + tmT * ss;
    };
    f.rhoPsi = rho(psi - f.rotation);
    f.rhoTE = rho(-f.rotation);
    f.rhoTM = rho(kHalfPi - f.rotation);
    f.tauPsi = tau(psi - f.rotation);
    f.tauTE = tau(-f.rotation);
    f.tauTM = tau(kHalfPi - f.rotation);

    const SFlatStackResult r = SolveFlatStack(theta, inPlaneScale);
    const Cmpl inRatio = r.betaSubstrate / r.betaIncidence;
    f.inPlaneTE = r.reflectanceTE;
    f.inPlaneTM = r.reflectanceTM;
    f.inPlaneTransmittanceTE = inRatio * (top.mu / sub.mu) * r.transmissionTE;
    f.inPlaneTransmittanceTM = inRatio * (top.eps / sub.eps) * r.transmissionTM;
    return f;
}

// ---- plane waves at profile points

Cmpl WaveAtPoint(const ScalarPlaneWave& waves, const Profile& p, int m, int point, bool up) {
    // W = exp(i(α x_j + σ β y_j))
    const double s = up ? 1.0 : -1.0;
    const Cmpl phase = waves.Beta(m) * (s * p.Y(point)) + waves.Alpha(m) * p.X(point);
    return ExpCmpl(Cmpl(-phase.im, phase.re));
}

Cmpl WaveNormalDerivativeAtPoint(const ScalarPlaneWave& waves, const Profile& p, int m, int point,
                                 bool up) {
    // i(α n_x + σ β n_y) W
    const double s = up ? 1.0 : -1.0;
    const Cmpl f = waves.Beta(m) * (s * p.NormalY(point)) + waves.Alpha(m) * p.NormalX(point);
    return Cmpl(-f.im, f.re) * WaveAtPoint(waves, p, m, point, up);
}

Cmpl WaveTangentialDerivativeAtPoint(const ScalarPlaneWave& waves, const Profile& p, int m,
                                     int point, bool up) {
    // Along the tangent (n_y, −n_x): ∇W = i(α, σβ)W gives i(α n_y − σ β n_x) W.
    const double s = up ? 1.0 : -1.0;
    const Cmpl f = waves.Alpha(m) * p.NormalY(point) - waves.Beta(m) * (s * p.NormalX(point));
    return Cmpl(-f.im, f.re) * WaveAtPoint(waves, p, m, point, up);
}

double PhaseOf(const Cmpl& z) {
    const double a = z.re, b = z.im;
    if (a > 0.0)
        return std::atan(b / a);
    if (a < 0.0)
        return b < 0.0 ? std::atan(b / a) - kPi : std::atan(b / a) + kPi;
    return b < 0.0 ? -kHalfPi : kHalfPi;
}

double PhaseDegrees(double radians) {
    return std::remainder(radians, 2.0 * kPi) * kDegreesPerRadian;
}

Cmpl ReferAmplitude(const ScalarPlaneWave& w, int k, double x, double y, const Cmpl& a) {
    const Cmpl phase = w.Beta(k) * y + w.Alpha(k) * x;
    return ExpCmpl(Cmpl(phase.im, -phase.re)) * a;
}

double WrapPhase(double phase) {
    if (phase > kPi)
        return phase - 2.0 * kPi;
    if (phase < -kPi)
        return phase + 2.0 * kPi;
    return phase;
}
