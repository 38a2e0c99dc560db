// CStageDriver: the solve of the whole layer stack for one incident plane wave on one plane
// section, and what its two methods share.
//
// Numbering (nb = "number of borders" of the input, which counts the layers including the
// medium of incidence and the substrate): layer k of the input (CLayerList::GetLayer) is
// medium k of the kernel grating; the grating has B = nb − 1 borders, border i separating
// medium i above from medium i + 1 below, border 0 on top. Over a perfectly conducting lowest
// border the substrate is no medium of the grating, which then has nb − 1 media.
//
// Per medium k:  n_k refractive index, μ_k permeability, ε_k = n_k², s_k = −1 when
// "optical constant sign" is set (else +1), t_k = "shift"/"period" the thickness in periods
// (1 ≤ k ≤ nb − 2), h_k = "profile horizontal offset"/"period" the horizontal offset of border
// k − 1 in periods. Only ratios of lengths enter; they are all read in nanometres.
//
// The driver owns nothing of its context: the input copy, the output blocks and the border
// profiles belong to the caller; every kernel object a driver call creates is destroyed before
// the call returns or throws.
//
// The computation that runs the driver is reached through SStageSolverLink: its progress
// record, its stop-requested flag and the three of its settings that the drivers read.
#pragma once

#include "model/base/cmpl.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CInParams;
class COutParams;
class COutParamsForTransmittedOrders;
class CNearFieldParams;
class CLayerParams;
class CmplMatrix;
class CSolverProgress;
class CPauseGate;
class Grating;
class Profile;
class ScalarPlaneWave;

// What a stage driver needs of the computation that runs it.
struct SStageSolverLink {
    CSolverProgress* progress = nullptr;                 // stage and step counters (may be null)
    const std::atomic<int32_t>* stopRequested = nullptr; // polled at the stop checks (may be null)
    int algorithm = 0;                                   // "type of algorithm": 0 Gauss, 1 FOM
    int cacheFlag = 0;           // the task's cache request (Green-function caches of the media)
    bool nearField = false;      // the computation has a near-field name: compute the near field
    CPauseGate* pause = nullptr; // the task's pause, passed at every stop check (may be null)
};

// The flat-stack reference: squared moduli of the zero-order total reflection and
// transmission amplitudes of the stack with every border flat, and the zero-order
// propagation constants of medium 0 and of the last medium of that grating.
struct SFlatStackResult {
    double reflectanceTE = 0.0;   // |R_TE|²
    double reflectanceTM = 0.0;   // |R_TM|²
    double transmissionTE = 0.0;  // |T_TE|²
    double transmissionTM = 0.0;  // |T_TM|²
    Cmpl betaIncidence{0.0, 0.0}; // β₀ of medium 0
    Cmpl betaSubstrate{0.0, 0.0}; // β₀ of the last medium
};

// The correction of conical incidence: the grating is solved in the plane of incidence with the
// wave number k·d·cos φ, and the efficiencies are rescaled by flat-stack ratios.
struct SConicalFactors {
    double trueAngle = 0.0; // θ_c = asin sqrt(sin²φ + cos²φ sin²θ)
    double rotation = 0.0;  // γ = asin(sin φ / sin θ_c)
    double rhoPsi = 0.0;    // ρ(ψ − γ)
    double rhoTE = 0.0;     // ρ(−γ)
    double rhoTM = 0.0;     // ρ(π/2 − γ)
    Cmpl tauPsi{0.0, 0.0};  // τ(ψ − γ)
    Cmpl tauTE{0.0, 0.0};   // τ(−γ)
    Cmpl tauTM{0.0, 0.0};   // τ(π/2 − γ)
    // The in-plane reference (flat stack at θ): |R_TE|², |R_TM|² and the complex in-plane
    // transmittances |T|²·(β_sub/β_inc)·(μ₀/μ_sub) (TE) and ·(ε₀/ε_sub) (TM).
    double inPlaneTE = 0.0;
    double inPlaneTM = 0.0;
    Cmpl inPlaneTransmittanceTE{0.0, 0.0};
    Cmpl inPlaneTransmittanceTM{0.0, 0.0};
};

// The constants of medium k read from layer k.
struct SMediumConstants {
    Cmpl n;   // refractive index
    Cmpl mu;  // permeability
    Cmpl eps; // n²
    int sign = 1;
};

class CStageDriver {
public:
    CStageDriver(CInParams* input, COutParams* reflected,
                 COutParamsForTransmittedOrders* transmitted, CNearFieldParams* nearField,
                 Profile** borderProfiles, const bool* flatFlags, const SStageSolverLink& solver,
                 double polarAngle, double azimuthAngle);

    // The separating method: one scattering matrix per border, combined down the stack, with
    // the border cache. sectionM, sectionS: the plane section (for the cache keys);
    // anglesSwapped: the caller exchanged polar and azimuth angle, so TE and TM columns change
    // roles.
    void SolveSeparating(int sectionM, int sectionS, bool anglesSwapped);

    // Whether the Green-function values on the border of pool slot borderTableIndex may be
    // cached: never for trigonometric (6) and polygonal (7) profiles; otherwise always when the
    // top border is of the trapezoid family (0 … 3), else only with the computation's cache flag.
    bool IsGreenCacheAllowed(int borderTableIndex) const;
    // The cache-mode bits of medium k: 1 border above, 2 border below, 4 cross values.
    int GetMediumCacheFlags(int medium) const;

    // The analytic matrices of flat border `border` for orders −N … N (square, 2N + 1, only the
    // diagonals non-zero), with x = β/μ (TE) or β/ε (TM) of the media above (a) and below (b):
    //   R↑ = (x_a − x_b)/(x_a + x_b), T↑↓ = 2x_a/(x_a + x_b),
    //   R↓ = (x_b − x_a)/(x_a + x_b), T↓↑ = 2x_b/(x_a + x_b).
    // Over a perfect conductor the reflections are the identity and the transmissions 0.
    // Each matrix is given its shape (an owning matrix gets new storage when it has another).
    // exactBeta: β is the exact root (StackBeta); false in a stack whose other borders are
    // solved by their border problems, which work with the plane waves' regularised β.
    void BuildFlatInterface(CmplMatrix& rAboveTE, CmplMatrix& tDownTE, CmplMatrix& rAboveTM,
                            CmplMatrix& tDownTM, CmplMatrix& rBelowTE, CmplMatrix& tUpTE,
                            CmplMatrix& rBelowTM, CmplMatrix& tUpTM, Grating& grating, int border,
                            int N, bool perfect, bool exactBeta = true);

    // The stack with every border flat, zero order only, at incidence `angle` (radians) and
    // the wave number k·d·scale.
    void SolveFlatStack(double angle, double scale, double* reflectanceTE, double* reflectanceTM,
                        double* transmissionTE, double* transmissionTM, Cmpl* betaIncidence,
                        Cmpl* betaSubstrate);
    SFlatStackResult SolveFlatStack(double angle, double scale);

    // One layer of the stack: the part below it (rTot, tTot, referred to its top border's
    // baseline) seen through the layer's propagation P = diag exp(iβ_j t) and the border above
    // it (rAbove = R↑, tDown = T↑↓, rBelow = R↓, tUp = T↓↑) becomes the part below the layer
    // above. Returns the growth figure of the linear solve, 0 when it is singular (the caller
    // throws CSolvException 1).
    static double CombineLayer(CmplMatrix& rTot, CmplMatrix& tTot, const CmplMatrix& rAbove,
                               const CmplMatrix& tDown, const CmplMatrix& rBelow,
                               const CmplMatrix& tUp, const CmplMatrix& P, bool iterative);

    // The conical factors for θ, φ and ψ (radians); the in-plane reference is the flat stack
    // at θ with the wave number scaled by inPlaneScale.
    SConicalFactors ComputeConicalFactors(double theta, double phi, double psi,
                                          double inPlaneScale);
    // The same for light incident at (lightTheta, lightPhi) on a grating solved in the plane of
    // incidence at the polar angle theta: ρ and τ (true angle and rotation) come from the
    // light's incidence, the in-plane reference from theta.
    SConicalFactors ComputeConicalFactors(double lightTheta, double lightPhi, double theta,
                                          double psi, double inPlaneScale);

    // ---- shared helpers of both drivers ----
    int GetLayerCount() const;           // nb
    CLayerParams* GetLayer(int k) const; // CLvxException 6 outside the list
    SMediumConstants GetMedium(int k) const;
    double GetThickness(int k) const;        // t_k in periods
    double GetHorizontalOffset(int k) const; // h_k in periods
    double GetKd() const;                    // k·d = 2π·"period"/"wavelength"
    // The effective index of the medium of incidence N₀ = s₀·sqrt(n₀²μ₀).
    Cmpl GetIncidenceIndex() const;
    // The perfect flag of a solver type: "normal calculation mode" (separating) or "resonance
    // calculation mode" (penetrating) is 0 "Perfect".
    bool IsPerfectBottom(bool separating) const;
    // The grating of B = nb − 1 borders with SPW_Optimized waves and the cached Green function,
    // its switches by "Accelerating ?onvergence", the order ratio, and the constants and cache
    // flags of its media. Borders and incidence are the caller's.
    std::unique_ptr<Grating> CreateGrating(bool perfect, double orderFactor) const;
    // Throws CStopException when the computation asked to stop.
    void CheckStop() const;
    bool StopRequested() const;
    // Progress helpers (no-ops without a progress record).
    void AddStage(int n = 1) const;
    void SetStep(int v) const;
    void AddSteps(int n) const;
    void SetStepsInStage(int v) const;

    // ---- the context, in its order ----
    CInParams* input;
    COutParams* reflected;
    COutParamsForTransmittedOrders* transmitted;
    CNearFieldParams* nearField;
    Profile** borderProfiles;
    const bool* flatFlags;
    SStageSolverLink solver;
    double polarAngle;
    double azimuthAngle;
    // The incidence of the light in medium 0 (radians), from which the conical correction
    // takes the true angle of incidence and the rotation of the plane of incidence; the
    // constructor sets the plane wave's angles. A second pass that solves the grating at the
    // angles refracted into the substrate keeps the light's own: its transmitted efficiencies
    // are those of that light.
    double lightPolarAngle;
    double lightAzimuthAngle;
};

// The plane wave of order m of `waves` at point j of profile p in the profile's own
// coordinates (x_j, y_j), σ = +1 going up, −1 otherwise:
//   W = exp(i(α x_j + σ β y_j)),
//   ∂W/∂n = i(α n_x + σ β n_y)·W,   ∂W/∂t = i(α n_y − σ β n_x)·W along the tangent
//   (n_y, −n_x), the derivative of the same wave for either direction.
Cmpl WaveAtPoint(const ScalarPlaneWave& waves, const Profile& p, int m, int point, bool up);
Cmpl WaveNormalDerivativeAtPoint(const ScalarPlaneWave& waves, const Profile& p, int m, int point,
                                 bool up);
Cmpl WaveTangentialDerivativeAtPoint(const ScalarPlaneWave& waves, const Profile& p, int m,
                                     int point, bool up);

// β of order m of a medium's plane waves without the guard at an exact Rayleigh anomaly (the
// root the flat-border formulas take).
Cmpl ExactBeta(const ScalarPlaneWave& waves, int m);

// β of order m as the separating combination of a stack takes it, in the flat-border matrices
// and the layer propagation alike: the exact root when every border of the stack is an analytic
// flat one, else the plane waves' own β, with which the border problems are solved.
//
// At an exact Rayleigh anomaly of a layer (β_m = 0) the order's two waves coincide, and the
// combination (I − P R↓ P R_tot)⁻¹ of that layer is a 0/0 whose limit is right only when every
// matrix and P refer to the same pair of waves. The border problems work with the regularised
// β = i·sqrt(1e-15) (their Green function needs 1/β); their amplitudes of that order are of
// size 1/|β|, so P = exp(iβt) with the exact β = 0 beside them is off by |β|t ≈ 1e-8 relative,
// which those amplitudes turn into an error of order 1 (R + T = 3.1 for a film of n = 1 between
// n = 2 at its critical angle). Away from an exact anomaly both roots are the same number.
Cmpl StackBeta(const ScalarPlaneWave& waves, int m, bool exact);

// The phase of z = a + ib in (−π, π]: atan(b/a) for a > 0, shifted by ∓π for a < 0 (− when
// b < 0), ±π/2 for a = 0 (− when b < 0).
double PhaseOf(const Cmpl& z);
// A phase brought into [−π, π] by one step of ±2π where it lies outside.
double WrapPhase(double phase);
// A phase in radians as the result blocks keep every phase: in degrees, brought into
// [−180, 180] by as many turns as it takes.
double PhaseDegrees(double radians);

// The amplitude a of order k referred to the point (x, y) as both drivers report its phase:
// a·exp(−i(α_k x + β_k y)), with the α and β of the medium the order travels in, a being the
// amplitude on the baseline of the border it leaves (border 0 for reflected orders, the lowest
// border for transmitted ones) and (x, y) a point of that border's profile in its own
// coordinates: its highest point for reflected orders, its lowest point for transmitted ones.
// On a flat stack both points are the borders' origins: the reflected phase is that of the
// stack's reflection coefficient at the top border, the transmitted one that of its
// transmission coefficient from the top border to the lowest.
Cmpl ReferAmplitude(const ScalarPlaneWave& w, int k, double x, double y, const Cmpl& a);
