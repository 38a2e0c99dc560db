#pragma once

#include "kernel/plane_wave.h"
#include "kernel/profile.h"
#include "model/base/cmpl.h"
#include "model/base/lvx6s_object.h"

#include <cstdint>

// The quasi-periodic Green function of one medium between the collocation points of the
// medium's upper border (border 0, or null for the top medium) and lower border (border 1, or
// null for the bottom medium), summed as a Rayleigh series over the diffraction orders with the
// terms of the medium's plane-wave object.
//
// As everywhere in the kernel the values are those of the full function multiplied by
// e^{−iα₀(x − x′)}. With (dx, dy) the offset of the first point from the second,
//   G       = −(i/2) · Σ_n e^{i(2πn·dx + β_n|dy|)} / β_n,
//   ∂G/∂n   =  (1/2) · Σ_n e^{i(2πn·dx + β_n|dy|)} · (n_x·α_n/β_n + n_y·sgn dy),
// the normal taken at the first point (derivative at the first point) or negated at the second
// point (derivative at the second point). This is e^{−iα₀dx} times the lattice sum
//   −(i/4) · Σ_m e^{iα₀m} H₀⁽¹⁾(k·|r − r′ − m·e_x|),
// the Green function of (Δ + k²)G = δ with the Bloch phase of the incidence.
//
// When the two points coincide the value comes from constants prepared per border at Attach,
// regularised by logarithmic, curvature and corner terms. Nothing is validated: a slot that
// needs a border that was not attached is a caller error. The border profiles and the
// plane-wave object must outlive the attachment; one thread uses an object at a time.
class GreenFunction : public lvx6s_Object {
public:
    GreenFunction();
    virtual ~GreenFunction();
    GreenFunction(const GreenFunction&) = delete;
    GreenFunction& operator=(const GreenFunction&) = delete;

    // Attaches the medium: its plane waves, its two borders (either may be null) and the order
    // limit of each border's series; the cross terms use the larger limit. Prepares the
    // diagonal constants of each border given.
    virtual void Attach(ScalarPlaneWave* waves, const Profile* border0, const Profile* border1,
                        int orders0, int orders1);
    virtual void Detach();
    // Same border b: G, derivative along the normal at the second point j, at the first point i.
    virtual Cmpl Value(int b, int i, int j);
    virtual Cmpl DerivativeAtSecond(int b, int i, int j);
    virtual Cmpl DerivativeAtFirst(int b, int i, int j);
    // Point i on the upper border, point j on the lower one.
    virtual Cmpl Value01(int i, int j);
    virtual Cmpl DerivativeAtSecond01(int i, int j);
    virtual Cmpl DerivativeAtFirst01(int i, int j);
    // Point i on the lower border, point j on the upper one.
    virtual Cmpl Value10(int i, int j);
    virtual Cmpl DerivativeAtSecond10(int i, int j);
    virtual Cmpl DerivativeAtFirst10(int i, int j);

    // The series between point i of border a and point j of border b with order limit L;
    // kind 0 values, 1 derivatives at the first point, 2 at the second point.
    Cmpl Evaluate(int kind, int orders, int borderA, int i, int borderB, int j) const;
    // Diagonal value (kind 0) or normal derivative (kinds 1, 2) at point i of border b.
    Cmpl SelfTerm(int kind, int b, int i) const;
    void PrepareSelfTerms(int b);
    // x times the inverse Jacobian at point i of border b.
    double CornerCorrection(int b, int i, double x) const;

    // The slots above multiplied by the parameter step of the border that carries the second
    // point: the quadrature weights of the integral method.
    Cmpl ScaledValue(int b, int i, int j);
    Cmpl ScaledDnFirst(int b, int i, int j);
    Cmpl ScaledDnSecond(int b, int i, int j);
    Cmpl ScaledValue01(int i, int j);
    Cmpl ScaledDnSecond01(int i, int j);
    Cmpl ScaledValue10(int i, int j);

    // FillScaledMatrices: whole matrices of one pair of the attached borders at once, the
    // scaled slots above for every point i of border a (rows) and every point j of border b
    // (columns):
    //   values       (out) row-major, row stride valueStride: the scaled value of (i, j)
    //                (ScaledValue for a = b, ScaledValue01 for a = 0, b = 1, ScaledValue10
    //                for a = 1, b = 0); null when not wanted.
    //   derivativeKind  1 the normal derivative at the first point, 2 at the second.
    //   derivatives  (out) row-major, row stride derivativeStride: that derivative times the
    //                step of border b; null when not wanted.
    // The sums over the orders run as matrix products (green_function_matrix.cpp); diagonal
    // values and tails are those of Evaluate. The same values as the slots, to rounding and
    // to terms below the series' cut-off, which the products sum where the series stops.
    virtual void FillScaledMatrices(int a, int b, Cmpl* values, int64_t valueStride,
                                    int derivativeKind, Cmpl* derivatives,
                                    int64_t derivativeStride);
    // The same matrices from the virtual slots, element by element (a cache answers through
    // them).
    void FillScaledByElements(int a, int b, Cmpl* values, int64_t valueStride, int derivativeKind,
                              Cmpl* derivatives, int64_t derivativeStride);
    // The virtual slot of kind 0 (value), 1 or 2 (derivatives) for points i of a and j of b.
    Cmpl Slot(int kind, int a, int i, int b, int j);

    const Profile* Border(int b) const { return b == 0 ? border0 : border1; }

    // Options, each switching a term off when non-zero: the logarithmic terms and the
    // subtraction of the series asymptotics in the diagonal values; the curvature and corner
    // terms of the diagonal derivatives; the geometric tail estimate of each half-series; the
    // α₀ term of the diagonal derivative constant.
    int noSingularTerms = 0;
    int noCurvatureTerm = 0;
    int noTailEstimate = 0;
    int noAlpha0Term = 0;
    // Threads the whole-matrix fills may use (the computation's own, this one included); 0: the
    // thread budget of the calling thread at each fill (thread_budget.h).
    int threads = 0;
    // Rayleigh orders per border point; the grating attaches with trunc(points · this).
    double ordersPerPoint = 1000.0;
    // Order limits of border 0, border 1 and the cross terms.
    int orders[3] = {0, 0, 0};
    const Profile* border0 = nullptr;
    const Profile* border1 = nullptr;
    ScalarPlaneWave* waves = nullptr;
    Cmpl valueConst[2];
    Cmpl derivConst[2];
};
