#pragma once

#include "kernel/gf_with_cache.h"
#include "kernel/grating_geometry.h"
#include "kernel/green_function.h"
#include "kernel/plane_wave.h"
#include "model/base/cmpl.h"
#include "model/base/lvx6s_object.h"

#include <memory>
#include <vector>

// The object one computation runs on: the placed borders of the geometry, one plane-wave
// object per medium and one Green-function object, all owned by the grating (the profiles stay
// the caller's and must outlive it).
//
// Media are numbered from 0 at the top: medium m lies between border m − 1 and border m; there
// are borderCount + 1 media, or borderCount when the lowest border is perfectly conducting.
// The wave number of medium m is
//   k_m = waveNumber · constantSign[m] · sqrt(refractiveIndex[m]² · permeability[m])
// (vacuum wave number in radians per period, the root on the branch Im ≥ 0).
//
// Typical use by the solver:
//   Grating g(borders, false, 1, 1);
//   g.SetBorder(b, profile_b, xShift_b, depth_b);            // every border
//   g.SetIndex(m, n_m); g.SetPermeability(m, mu_m); g.SetSign(m, s_m);   // every medium
//   g.SetIncidence(k0, alpha0); g.SetOrderFactor(x); g.PrepareWaves();
//   g.SelectMedium(m, prepare);  then ValueUpper(i, j), DnSecondLower(i, j), ...
class Grating : public GratingGeometry, public lvx6s_Object {
public:
    // waveKind 1: SPW_Optimized plane waves, else ScalarPlaneWave; greenKind 1: GF_withCache
    // (cache mode 7 for every medium), else GreenFunction.
    Grating(int borders, bool perfectBottom, int waveKind, int greenKind);
    virtual ~Grating();
    Grating(const Grating&) = delete;
    Grating& operator=(const Grating&) = delete;

    // ---- set-up ----
    // Vacuum wave number k₀ (radians per period) and tangential wave number α of the incidence.
    void SetIncidence(double k0, double alpha);
    void SetIndex(int m, const Cmpl& n) { refractiveIndex[m] = n; }
    void SetPermeability(int m, const Cmpl& mu) { permeability[m] = mu; }
    void SetSign(int m, int s) { constantSign[m] = s; }
    void SetCacheMode(int m, int mode);
    // Orders of a border of N points: trunc(N · x).
    void SetOrderFactor(double x) { green->ordersPerPoint = x; }
    // The Green function's terms, each switched on by its argument: the asymptotic subtraction
    // and logarithm of the diagonal values; the curvature and corner terms of the diagonal
    // derivatives; the tail estimate of the series; the α₀/π term of the derivative constant.
    void SetValueAsymptotics(bool on) { green->noSingularTerms = on ? 0 : 1; }
    void SetCurvatureTerms(bool on) { green->noCurvatureTerm = on ? 0 : 1; }
    void SetSeriesAcceleration(bool on) { green->noTailEstimate = on ? 0 : 1; }
    void SetDerivativeAsymptotics(bool on) { green->noAlpha0Term = on ? 0 : 1; }
    // Threads the Green-function matrices of one medium are filled on; 0 (the default): the
    // thread budget of the calling thread at each fill.
    void SetThreads(int n) { green->threads = n > 0 ? n : 0; }
    // Sets up every medium's plane waves for the present materials and incidence, gives each
    // inner medium its layer thickness and horizontal offset, and leaves no medium selected.
    void PrepareWaves();

    // ---- queries ----
    Cmpl WaveNumber(int m) const;
    // No medium below the top one absorbs.
    bool AllMediaLossless() const;
    bool IsPerfectBottom() const { return perfectBottom; }
    // Light leaves through the bottom medium: it exists and does not absorb.
    bool HasTransmission() const;
    ::OrderRange TopOrderRange() const;
    ::OrderRange BottomOrderRange() const;
    // (depth of border 0 + height of its highest point)·b + a·(abscissa of that point).
    double TopPhase(double a, double b) const;
    // Σ over the media with e = −log₁₀(anomaly distance) > 2 (100 at an anomaly) of min(e, 7):
    // how close the incidence is to Rayleigh anomalies.
    double CriticalAnglesParameter() const;

    // ---- the selected medium ----
    // Detaches the Green function, releases the tables of the medium selected before, tabulates
    // medium m's plane waves when prepare is set (and the waves are the optimised kind) and
    // attaches the Green function to medium m with trunc(points · order factor) orders per
    // border.
    void SelectMedium(int m, bool prepare);
    const Profile* UpperBorder() const;
    const Profile* LowerBorder() const;
    ScalarPlaneWave* CurrentWave() const;
    // μ_{m+1}/μ_m and n_{m+1}²/n_m² (1 for the last medium).
    Cmpl PermeabilityRatio() const;
    Cmpl PermittivityRatio() const;

    // Green-function values of the selected medium times the step of the border that carries
    // the second point (upper: the medium's upper border, lower: its lower border).
    Cmpl ValueUpper(int i, int j) { return green->ScaledValue(0, i, j); }
    Cmpl ValueLower(int i, int j) { return green->ScaledValue(1, i, j); }
    Cmpl DnFirstUpper(int i, int j) { return green->ScaledDnFirst(0, i, j); }
    Cmpl DnFirstLower(int i, int j) { return green->ScaledDnFirst(1, i, j); }
    Cmpl DnSecondUpper(int i, int j) { return green->ScaledDnSecond(0, i, j); }
    Cmpl DnSecondLower(int i, int j) { return green->ScaledDnSecond(1, i, j); }
    Cmpl ValueUpperLower(int i, int j) { return green->ScaledValue01(i, j); }
    Cmpl DnSecondUpperLower(int i, int j) { return green->ScaledDnSecond01(i, j); }
    Cmpl ValueLowerUpper(int i, int j) { return green->ScaledValue10(i, j); }
    // Whole matrices of these values at once (GreenFunction::FillScaledMatrices): rows are the
    // points of border a, columns those of border b (0 the selected medium's upper border, 1
    // its lower border); values and the derivatives of kind 1 (normal at the row's point) or 2
    // (at the column's point), each row-major with its row stride, either may be null.
    void GreenMatrices(int a, int b, Cmpl* values, int64_t valueStride, int derivativeKind,
                       Cmpl* derivatives, int64_t derivativeStride) {
        green->FillScaledMatrices(a, b, values, valueStride, derivativeKind, derivatives,
                                  derivativeStride);
    }
    double JumpUpper(int i, double x) const { return green->CornerCorrection(0, i, x); }
    double JumpLower(int i, double x) const { return green->CornerCorrection(1, i, x); }

    // Column i (row i) of M times the Jacobian (inverse Jacobian) at point i of the selected
    // medium's upper or lower border. Matrix: the solver's complex matrix (At(row, column),
    // Rows(), Cols()).
    template <class Matrix> void ScaleColumnsByJacobian(Matrix& M, bool upper) const;
    template <class Matrix> void ScaleRowsByInverseJacobian(Matrix& M, bool upper) const;

    // Projection of column c of M (one value per point of the upper or lower border) on order
    // n of the selected medium:
    //   s = Σ_i M(i, c) · w_i(n) [· J(i) with jacobian],
    // w_i the order wave (OrderProjection) or its normal derivative (OrderProjectionDn):
    // with orderWaveForm the order wave with x negated and y negated when dir
    // (e^{i(−2πn·X ∓ β_n·Y)}), otherwise the conjugate of the plane wave going up when dir
    // (down when not); with shift the border's depth y enters as s·e^{±iβ_n·y} (+ when dir).
    template <class Matrix>
    Cmpl OrderProjectionDn(const Matrix& M, int c, bool upper, int n, bool dir, bool jacobian,
                           bool shift, bool orderWaveForm) const;
    template <class Matrix>
    Cmpl OrderProjection(const Matrix& M, int c, bool upper, int n, bool dir, bool jacobian,
                         bool shift, bool orderWaveForm) const;

    // One term of the projections at point i (without the matrix element) and the depth factor.
    Cmpl ProjectionTerm(bool derivative, const Profile* p, int i, int n, bool dir, bool jacobian,
                        bool orderWaveForm) const;
    Cmpl ProjectionShift(const Cmpl& s, bool upper, int n, bool dir) const;

    int mediaCount;
    std::vector<Cmpl> refractiveIndex;
    std::vector<Cmpl> permeability;
    std::vector<int> constantSign;
    double alpha0 = 0.0;
    double waveNumber = 0.0;
    bool perfectBottom;
    std::vector<std::unique_ptr<ScalarPlaneWave>> waves;
    int currentLayer = -1;
    std::unique_ptr<GreenFunction> green;
    // Per medium the cache mode of GF_withCache; empty with the plain Green function.
    std::vector<int> cacheMode;
    int waveKind;
    int greenKind;
    bool prepareWaves;

private:
    const Profile* SelectedBorder(bool upper) const {
        return upper ? UpperBorder() : LowerBorder();
    }
};

template <class Matrix> void Grating::ScaleColumnsByJacobian(Matrix& M, bool upper) const {
    const Profile* p = SelectedBorder(upper);
    for (int i = 0; i < p->pointCount; ++i) {
        const double J = p->Jacobian(i);
        for (int r = 0; r < M.Rows(); ++r)
            M.At(r, i) *= J;
    }
}

template <class Matrix> void Grating::ScaleRowsByInverseJacobian(Matrix& M, bool upper) const {
    const Profile* p = SelectedBorder(upper);
    for (int i = 0; i < p->pointCount; ++i) {
        const double J = p->InverseJacobian(i);
        for (int c = 0; c < M.Cols(); ++c)
            M.At(i, c) *= J;
    }
}

template <class Matrix>
Cmpl Grating::OrderProjectionDn(const Matrix& M, int c, bool upper, int n, bool dir, bool jacobian,
                                bool shift, bool orderWaveForm) const {
    const Profile* p = SelectedBorder(upper);
    Cmpl s(0.0, 0.0);
    for (int i = 0; i < p->pointCount; ++i)
        s.AddProduct(M.At(i, c), ProjectionTerm(true, p, i, n, dir, jacobian, orderWaveForm));
    return shift ? ProjectionShift(s, upper, n, dir) : s;
}

template <class Matrix>
Cmpl Grating::OrderProjection(const Matrix& M, int c, bool upper, int n, bool dir, bool jacobian,
                              bool shift, bool orderWaveForm) const {
    const Profile* p = SelectedBorder(upper);
    Cmpl s(0.0, 0.0);
    for (int i = 0; i < p->pointCount; ++i)
        s.AddProduct(M.At(i, c), ProjectionTerm(false, p, i, n, dir, jacobian, orderWaveForm));
    return shift ? ProjectionShift(s, upper, n, dir) : s;
}
