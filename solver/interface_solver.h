// InterfaceSolver: the boundary-integral problems of one border, which fill its ScatMatrix.
//
// Border b separates medium b (above) from medium b + 1 (below). Per polarisation the field u
// (E_z for TE, H_z for TM) solves Δu + k²u = 0 in each medium, with the transmission
// conditions on the border
//   u⁺ = u⁻,   ∂_n u⁺ = ∂_n u⁻ / ρ,   ρ_TE = μ_{b+1}/μ_b,  ρ_TM = n_{b+1}²/n_b²,
// (n the unit normal pointing up, into medium b; + the side above, − the side below), and the
// scattered field radiating away from the border (outgoing or decaying Rayleigh orders). A
// perfectly conducting last border has no medium below; there u = 0 (TE) or ∂_n u = 0 (TM).
//
// Each problem is solved for a plane wave of every Rayleigh order of the medium of incidence
// at once (one right-hand side per order) at the border's n collocation points, and the
// boundary field is projected onto the Rayleigh orders of both media. Operators are those of
// the selected medium's quasi-periodic Green function G, (Δ + k²)G = δ, G ≈ ln r / 2π near the
// source; the grating's accessors return them times the parameter step h, and h·J(i) = ds is
// the arc-length weight of point i (J the Jacobian of the profile parameter):
//   S(j, i)  = h·G(x_j, x_i)            single layer
//   D(j, i)  = h·∂G(x_j, x_i)/∂n_i      double layer (normal at the second point)
//   D′(j, i) = h·∂G(x_j, x_i)/∂n_j      its adjoint (normal at the first point)
// with the medium above the border marked ⁺ and the one below ⁻.
//
// Work storage lives for one Run; a singular system fails the border with CSolvException 1.
#pragma once

#include "kernel/plane_wave.h"
#include "model/base/cmpl.h"
#include "model/base/lvx6s_object.h"
#include "solver/cmpl_matrix.h"

#include <cstdint>

class Grating;
class Profile;
class ScatMatrix;
class CSolverProgress;

class InterfaceSolver : public lvx6s_Object {
public:
    InterfaceSolver();
    ~InterfaceSolver();
    InterfaceSolver(const InterfaceSolver&) = delete;
    InterfaceSolver& operator=(const InterfaceSolver&) = delete;

    // Binds the scattering matrix to fill (bound to its grating and border, order ranges set)
    // and the progress record of the computation (may be null). iterative: the computation's
    // "type of algorithm" is FOM (CmplMatrix::Solve).
    void Bind(ScatMatrix* scat, CSolverProgress* progress, bool iterative);

    // Solves the border's problems into the bound scattering matrix: the reflection problem for
    // a perfect last border (nothing when its from-above byte is clear), else the transmission
    // problem. Returns the largest growth figure of the linear solves (≥ 1), 0 when none was
    // made. A zero growth figure (a singular system) in any solve throws CSolvException 1.
    // The work storage is released on every way out.
    double Run();
    // Frees the six work matrices.
    void ReleaseWork();

    // ---- the steps of the two problems (see the source for the equations) ----
    double SolveTransmissionProblem();
    double SolveReflectionProblem();
    // P := W·A, Q := W·RHS, Q := P⁻¹Q; the growth figure of the solve.
    double SolveSystem();
    // Rows n … 2n − 1 of A (the normal-derivative block) times z, or divided by z.
    void ScaleDerivativeBlock(const Cmpl& z, bool invert);
    // RHS := [ψ_o; −∂_n ψ_o] for the orders of the range, ψ_o = e^{i(2πo·x ± β_o y)} of the
    // selected medium, + when ySign.
    void BuildOrderExcitation(const OrderRange& orders, bool ySign);
    void BuildAboveOperator();
    void BuildBelowUnknowns();
    void ExchangeValueBlocks();
    void BuildAboveUnknowns();
    void BuildBelowOperator();
    void UpperBetas();
    void LowerBetas();
    // Z := A·Q, projected into T (far medium) and, after Z −= RHS, into R (near medium); f
    // turns the derivative block of Z into the far medium's normal derivative.
    void ProjectOrders(const Cmpl& f, CmplMatrix& R, CmplMatrix& T, bool fromAbove);
    void ProjectTeAbove(const Cmpl& f);
    void ProjectTmAbove(const Cmpl& f);
    void ProjectTeBelow(const Cmpl& f);
    void ProjectTmBelow(const Cmpl& f);
    void BuildDirichletOperator();
    void BuildNeumannOperator();
    // Q := rows row … row + n − 1 of RHS.
    void TakeExcitationBlock(int row);
    // Rows row … row + n − 1 of RHS := Q.
    void PutSolutionBlock(int row);
    void ProjectReflection(int row, CmplMatrix& R, bool exchange);

    Grating* grating = nullptr;
    const Profile* borderProfile = nullptr;
    ScatMatrix* scat = nullptr;
    int32_t n = 0;
    CmplMatrix W;   // operator rows of the incidence side, n × 2n
    CmplMatrix A;   // densities → field of the other side, 2n × n (n × n for reflection)
    CmplMatrix RHS; // incident order waves, 2n × orders
    CmplMatrix Q;   // right-hand side, then the densities, n × orders
    CmplMatrix P;   // W·A, n × n
    CmplMatrix Z;   // field on the border, 2n × orders
    CmplMatrix* nearBetas = nullptr;
    CmplMatrix* farBetas = nullptr;
    uint8_t valueBlockComputed = 0;
    uint8_t upperBetasStored = 0;
    uint8_t lowerBetasStored = 0;
    CSolverProgress* progress = nullptr;
    bool iterative = false;

private:
    int AboveMedium() const;
    // Progress helpers; no-ops without a progress record.
    void NextStage();
    void AddSteps(int k);
    void SetStageSteps(int steps);
    // Throws CSolvException 1 for a zero growth figure.
    static double Checked(double growth);
};
