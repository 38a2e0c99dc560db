#include "solver/interface_solver.h"

#include "common/solv_exception.h"
#include "kernel/grating.h"
#include "kernel/parallel_for.h"
#include "kernel/profile.h"
#include "kernel/thread_budget.h"
#include "solver/debugger_output.h"
#include "solver/scat_matrix.h"
#include "solver/solver_progress.h"

#include <algorithm>
#include <cmath>

// Representation formulas behind every matrix below (G with (Δ + k²)G = δ, n pointing up):
//
//   medium above, x above the border:  u_s(x) = −∫ [u_s ∂G/∂n_y − G ∂u_s/∂n_y] ds_y
//   medium below, x below the border:  u_s(x) = +∫ [u_s ∂G/∂n_y − G ∂u_s/∂n_y] ds_y
//
// (the incident wave, a solution without sources that comes from the far side, contributes
// nothing to either integral). On the border the double layer jumps by ∓u/2 (the limit from
// above is PV − u/2, from below PV + u/2), so with the pair [u; −∂_n u] of a field's value and
// negated normal derivative at the points:
//
//   above:  (½ + D⁺) u_s − S⁺ ∂_n u_s = 0,   i.e.  W⁺·[u_s; −∂_n u_s] = 0,  W⁺ = [½ + D⁺ | S⁺]
//   below:  (½ − D⁻) u_s + S⁻ ∂_n u_s = 0,   i.e.  W⁻·[u_s; −∂_n u_s] = 0,  W⁻ = [½ − D⁻ | −S⁻]
//
// (in the matrices ds = h·J(i), so D and S enter as J(i)·D(j, i), J(i)·S(j, i)). The field on
// the side away from the incidence is a single layer of a density σ per unit parameter t,
// u = ∫ G σ dt, whose normal derivative jumps by ±σ/(2J) (+ seen from above):
//
//   below:  u⁻ = S⁻σ,    −∂_n u⁻ = (−D′⁻ + ½/J) σ
//   above:  u⁺ = −S⁺σ,   −∂_n u⁺ = ( D′⁺ + ½/J) σ
//
// With the transmission conditions this gives the field [u; −∂_n u] of the incidence side as
// A·σ, and the border equation W·(A·σ − [ψ; −∂_n ψ]) = 0 for an incident wave ψ, solved as
// (W·A) σ = W·[ψ; −∂_n ψ].
//
// Rayleigh amplitudes. Expanding G in orders on either side of the source, the amplitude of
// order o leaving the border upward in the medium above (e^{i(α_o x + β_o y)}) and downward in
// the medium below (e^{i(α_o x − β_o y)}) are
//
//   up:    a_o = +i/(2β_o) ∫ [u ∂_n φ − φ ∂_n u] ds,   φ = e^{−i(α_o x + β_o y)}
//   down:  a_o = −i/(2β_o) ∫ [u ∂_n φ − φ ∂_n u] ds,   φ = e^{−i(α_o x − β_o y)}
//
// for the field that leaves that way (transmitted total field, or scattered field on the side
// of incidence). With [Z₁; Z₂] = [u; −∂_n u] at the points and Πd, Π the grating's order
// projections (Σ Z(i)·∂_n φ(i)·J(i), Σ Z(i)·φ(i)·J(i)), the integral is h·(Πd(Z₁) + Π(Z₂)).

namespace {

const Cmpl kOne(1.0, 0.0);

// Rough nanoseconds of one matrix element scaled or moved, and of one order wave evaluated.
constexpr double kElementNs = 1.0;
constexpr double kWaveNs = 50.0;

// Rows of a border's points (or any n items of equal cost, rowNs each) shared out over the
// computation's threads in consecutive bands; each row is computed alone, so nothing depends
// on the bands.
template <class FRow> void ForRows(int n, double rowNs, const FRow& row) {
    ParallelForRanges(n, LoopThreadsFor(n * rowNs), 16, [&](int first, int end) {
        for (int j = first; j < end; ++j)
            row(j);
    });
}

// Points of a border summed together in one piece of a projection.
constexpr int kProjectionRun = 64;

// The projections of every right-hand side k (the columns of z1, z2) on the orders
// first … first + orders − 1 of the selected medium, at the points of border p:
//   pd = Σ_i z1(i, k)·w′_i(o)·J(i),  pv = Σ_i z2(i, k)·w_i(o)·J(i),
// w the order wave with x negated and y negated when dir (Grating::OrderProjectionDn and
// OrderProjection in their order-wave form, without the depth factor). Each point's two terms
// are evaluated once for all right-hand sides. The points are summed in runs of a fixed length,
// and the runs in their order, so the sums do not depend on how the runs are shared out over
// the computation's threads. store(j, k, pd, pv) receives them.
template <class FStore>
void ProjectColumns(const Grating& g, const Profile* p, const CmplMatrix& z1, const CmplMatrix& z2,
                    int first, int orders, bool dir, const FStore& store) {
    const int n = p->pointCount;
    const int m = z1.Cols();
    if (orders <= 0 || m <= 0)
        return;
    const int runs = std::max(1, (n + kProjectionRun - 1) / kProjectionRun);
    // Per order and run, m sums of derivative terms, then m of value terms.
    std::vector<Cmpl> partial(static_cast<size_t>(orders) * runs * m * 2, Cmpl(0.0, 0.0));
    ParallelFor(orders * runs, LoopThreadsFor(2.0 * orders * n * kWaveNs), [&](int item) {
        const int j = item / runs, r = item % runs;
        const int o = first + j;
        Cmpl* pd = partial.data() + static_cast<size_t>(item) * m * 2;
        Cmpl* pv = pd + m;
        const int end = std::min(n, (r + 1) * kProjectionRun);
        for (int i = r * kProjectionRun; i < end; ++i) {
            const Cmpl td = g.ProjectionTerm(true, p, i, o, dir, true, true);
            const Cmpl tv = g.ProjectionTerm(false, p, i, o, dir, true, true);
            const Cmpl* d = &z1.At(i, 0);
            const Cmpl* v = &z2.At(i, 0);
            for (int k = 0; k < m; ++k) {
                pd[k].AddProduct(d[k], td);
                pv[k].AddProduct(v[k], tv);
            }
        }
    });
    for (int j = 0; j < orders; ++j)
        for (int k = 0; k < m; ++k) {
            Cmpl pd(0.0, 0.0), pv(0.0, 0.0);
            for (int r = 0; r < runs; ++r) {
                const Cmpl* run = partial.data() + (static_cast<size_t>(j) * runs + r) * m * 2;
                pd += run[k];
                pv += run[m + k];
            }
            store(j, k, pd, pv);
        }
}

} // namespace

InterfaceSolver::InterfaceSolver() = default;

InterfaceSolver::~InterfaceSolver() = default;

void InterfaceSolver::Bind(ScatMatrix* s, CSolverProgress* record, bool fom) {
    scat = s;
    progress = record;
    iterative = fom;
    grating = s != nullptr ? s->grating : nullptr;
}

int InterfaceSolver::AboveMedium() const {
    return scat->border;
}

void InterfaceSolver::NextStage() {
    if (progress == nullptr)
        return;
    progress->AddStage(1);
    progress->SetStep(0);
}

void InterfaceSolver::SetStageSteps(int steps) {
    if (progress != nullptr)
        progress->SetStepsInStage(steps);
}

void InterfaceSolver::AddSteps(int k) {
    if (progress != nullptr)
        progress->AddSteps(k);
}

double InterfaceSolver::Checked(double growth) {
    // Elimination reports a singular system by a zero growth figure; its "solution" is
    // unusable, and so would be every matrix projected from it.
    if (!(growth > 0.0))
        throw CSolvException(SOLV_ZERO_FLAG);
    return growth;
}

double InterfaceSolver::Run() {
    if (scat == nullptr || grating == nullptr || scat->border < 0)
        throw CSolvException(SOLV_UNKNOWN_ERROR);
    valueBlockComputed = 0;
    upperBetasStored = 0;
    lowerBetasStored = 0;
    borderProfile = grating->profiles[scat->border];
    n = borderProfile->pointCount;

    // The work storage goes on every way out, also when a solve fails or memory runs out.
    struct SRelease {
        InterfaceSolver* self;
        ~SRelease() { self->ReleaseWork(); }
    } release{this};

    if (scat->perfect)
        return scat->fromAbove ? SolveReflectionProblem() : 0.0;
    return SolveTransmissionProblem();
}

void InterfaceSolver::ReleaseWork() {
    W.Release();
    A.Release();
    RHS.Release();
    Q.Release();
    P.Release();
    Z.Release();
}

double InterfaceSolver::SolveSystem() {
    // (W·A) σ = W·[ψ; −∂_n ψ]
    P.Resize(n, n);
    P.Multiply(W, A);
    Q.Resize(n, RHS.Cols());
    Q.Multiply(W, RHS);
    return CmplMatrix::Solve(P, Q, iterative);
}

void InterfaceSolver::ScaleDerivativeBlock(const Cmpl& z, bool invert) {
    const Cmpl f = invert ? kOne / z : z;
    const int cols = A.Cols();
    ForRows(n, cols * kElementNs, [&](int j) {
        Cmpl* d = &A.At(n + j, 0);
        for (int i = 0; i < cols; ++i)
            d[i] *= f;
    });
}

void InterfaceSolver::BuildOrderExcitation(const OrderRange& orders, bool ySign) {
    // Column k: the incident wave ψ of order o = first + k, e^{i(2πo·x ± β_o y)}, as the pair
    // [ψ; −∂_n ψ] at the border points.
    const ScalarPlaneWave* wave = grating->CurrentWave();
    const int m = orders.IsEmpty() ? 0 : orders.last - orders.first + 1;
    RHS.Resize(2 * n, m);
    ForRows(n, 2.0 * m * kWaveNs, [&](int j) {
        for (int k = 0; k < m; ++k) {
            const int o = orders.first + k;
            RHS.At(j, k) = wave->OrderWave(o, borderProfile, j, true, ySign);
            RHS.At(n + j, k) = -wave->OrderWaveNormalDerivative(o, borderProfile, j, true, ySign);
        }
    });
}

void InterfaceSolver::BuildAboveOperator() {
    // Medium b selected, the border is its lower border. W⁺ = [½ + D⁺ | S⁺] with the arc-length
    // weights: W(j, i) = J(i)·D⁺(j, i) + ½δ_ji, W(j, n + i) = J(i)·S⁺(j, i), the discrete form of
    //   ½u(x_j) + ∫ u ∂G⁺(x_j, y)/∂n_y ds_y + ∫ G⁺(x_j, y)·(−∂_n u) ds_y.
    W.Resize(n, 2 * n);
    grating->GreenMatrices(1, 1, &W.At(0, n), 2 * n, 2, &W.At(0, 0), 2 * n);
    ForRows(n, 2.0 * n * kElementNs, [&](int j) {
        for (int i = 0; i < n; ++i) {
            const double J = borderProfile->Jacobian(i);
            W.At(j, i) *= J;
            W.At(j, n + i) *= J;
        }
        W.At(j, j) += 0.5;
    });
    valueBlockComputed = 1;
}

void InterfaceSolver::BuildBelowUnknowns() {
    // Medium b + 1 selected, the border is its upper border. The transmitted field is a single
    // layer below the border: u⁻ = S⁻σ and, from below, −∂_n u⁻ = −D′⁻σ + σ/(2J):
    //   A(j, i) = S⁻(j, i),  A(n + j, i) = −D′⁻(j, i) + ½/J(i)·δ_ji.
    A.Resize(2 * n, n);
    grating->GreenMatrices(0, 0, &A.At(0, 0), n, 1, &A.At(n, 0), n);
    ForRows(n, 2.0 * n * kElementNs, [&](int j) {
        for (int i = 0; i < n; ++i)
            A.At(n + j, i) = -A.At(n + j, i);
        A.At(n + j, j) += grating->JumpUpper(j, 0.5);
    });
}

void InterfaceSolver::ExchangeValueBlocks() {
    // After the problem from above, A's value block is S⁻ and W's is J·S⁺. The problem from
    // below needs the single layer of the medium above in A (u⁺ = −S⁺σ) and the value block
    // −J·S⁻ of W⁻: swap them with the factors instead of evaluating G again.
    ForRows(n, 2.0 * n * kElementNs, [&](int j) {
        for (int i = 0; i < n; ++i) {
            const double J = borderProfile->Jacobian(i);
            const Cmpl s = A.At(j, i);
            A.At(j, i) = -W.At(j, n + i) / J;
            W.At(j, n + i) = -J * s;
        }
    });
}

void InterfaceSolver::BuildAboveUnknowns() {
    // Medium b selected. The transmitted field of the problem from below is a single layer
    // above the border: u⁺ = −S⁺σ and, from above, −∂_n u⁺ = D′⁺σ + σ/(2J):
    //   A(j, i) = −S⁺(j, i)  (already there after ExchangeValueBlocks),
    //   A(n + j, i) = D′⁺(j, i) + ½/J(i)·δ_ji.
    if (A.Rows() != 2 * n || A.Cols() != n)
        A.Resize(2 * n, n);
    grating->GreenMatrices(1, 1, valueBlockComputed ? nullptr : &A.At(0, 0), n, 1, &A.At(n, 0), n);
    ForRows(n, 2.0 * n * kElementNs, [&](int j) {
        if (!valueBlockComputed)
            for (int i = 0; i < n; ++i)
                A.At(j, i) = -A.At(j, i);
        A.At(n + j, j) += grating->JumpLower(j, 0.5);
    });
}

void InterfaceSolver::BuildBelowOperator() {
    // Medium b + 1 selected. W⁻ = [½ − D⁻ | −S⁻]: W(j, i) = −J(i)·D⁻(j, i) + ½δ_ji,
    // W(j, n + i) = −J(i)·S⁻(j, i) (already there after ExchangeValueBlocks), the discrete form of
    //   ½u(x_j) − ∫ u ∂G⁻(x_j, y)/∂n_y ds_y − ∫ G⁻(x_j, y)·(−∂_n u) ds_y.
    if (W.Rows() != n || W.Cols() != 2 * n)
        W.Resize(n, 2 * n);
    grating->GreenMatrices(0, 0, valueBlockComputed ? nullptr : &W.At(0, n), 2 * n, 2, &W.At(0, 0),
                           2 * n);
    ForRows(n, 2.0 * n * kElementNs, [&](int j) {
        for (int i = 0; i < n; ++i) {
            const double J = borderProfile->Jacobian(i);
            W.At(j, i) *= -J;
            if (!valueBlockComputed)
                W.At(j, n + i) *= -J;
        }
        W.At(j, j) += 0.5;
    });
}

void InterfaceSolver::UpperBetas() {
    if (upperBetasStored)
        return;
    const ScalarPlaneWave* wave = grating->CurrentWave();
    for (int k = 0; k < scat->upperCount; ++k)
        scat->upperBetas.At(k, 0) = wave->Beta(scat->upperOrders.first + k);
    upperBetasStored = 1;
}

void InterfaceSolver::LowerBetas() {
    if (lowerBetasStored)
        return;
    const ScalarPlaneWave* wave = grating->CurrentWave();
    for (int k = 0; k < scat->lowerCount; ++k)
        scat->lowerBetas.At(k, 0) = wave->Beta(scat->lowerOrders.first + k);
    lowerBetasStored = 1;
}

void InterfaceSolver::ProjectOrders(const Cmpl& f, CmplMatrix& R, CmplMatrix& T, bool fromAbove) {
    const int b = AboveMedium();
    const int m = Q.Cols();
    const double h = borderProfile->step;
    // The field on the border, [u; −∂_n u] of the incidence side (the derivative block of A is
    // converted to the incidence medium); f converts it to the far medium's −∂_n u.
    Z.Resize(2 * n, m);
    Z.Multiply(A, Q);
    CmplMatrix z1(Z, n, m, 0);
    CmplMatrix z2(Z, n, m, static_cast<int64_t>(n) * m);

    // Transmitted orders, leaving downward into medium b + 1 (from above) or upward into
    // medium b (from below): a_o = ∓(i/2β_o)·h·(Πd(u) + Π(−∂_n u)), c = ±i·h/2.
    const Cmpl c = fromAbove ? Cmpl(0.0, h / 2.0) : Cmpl(0.0, -h / 2.0);
    const OrderRange& far = fromAbove ? scat->lowerOrders : scat->upperOrders;
    grating->SelectMedium(fromAbove ? b + 1 : b, false);
    // The border is the far medium's upper border from above, its lower border from below.
    const bool farUpper = fromAbove;
    const Profile* farBorder = farUpper ? grating->UpperBorder() : grating->LowerBorder();
    ProjectColumns(*grating, farBorder, z1, z2, far.first, T.Rows(), !fromAbove,
                   [&](int j, int k, const Cmpl& pd, const Cmpl& pv) {
                       T.At(j, k) = -(c / farBetas->At(j, 0)) * (pd + f * pv);
                   });

    // Scattered field on the incidence side, leaving upward into medium b (from above) or
    // downward into medium b + 1 (from below): a_o = ±(i/2β_o)·h·(Πd(u_s) + Π(−∂_n u_s)).
    Z.Combine(Z, RHS, Cmpl(-1.0, 0.0));
    const OrderRange& near = fromAbove ? scat->upperOrders : scat->lowerOrders;
    grating->SelectMedium(fromAbove ? b : b + 1, false);
    const bool nearUpper = !fromAbove;
    const Profile* nearBorder = nearUpper ? grating->UpperBorder() : grating->LowerBorder();
    ProjectColumns(*grating, nearBorder, z1, z2, near.first, R.Rows(), fromAbove,
                   [&](int j, int k, const Cmpl& pd, const Cmpl& pv) {
                       R.At(j, k) = (c / nearBetas->At(j, 0)) * (pd + pv);
                   });
}

void InterfaceSolver::ProjectTeAbove(const Cmpl& f) {
    ProjectOrders(f, scat->reflectAboveTE, scat->transmitDownTE, true);
}

void InterfaceSolver::ProjectTmAbove(const Cmpl& f) {
    ProjectOrders(f, scat->reflectAboveTM, scat->transmitDownTM, true);
}

void InterfaceSolver::ProjectTeBelow(const Cmpl& f) {
    ProjectOrders(f, scat->reflectBelowTE, scat->transmitUpTE, false);
}

void InterfaceSolver::ProjectTmBelow(const Cmpl& f) {
    ProjectOrders(f, scat->reflectBelowTM, scat->transmitUpTM, false);
}

double InterfaceSolver::SolveTransmissionProblem() {
    DebuggerOutput("solveTransmissionProblem\n");
    const int b = AboveMedium();
    const bool te = scat->te != 0;
    const bool tm = scat->tm != 0;
    const int stageSteps = 150 - 65 * (te ? 0 : 1) - 65 * (tm ? 0 : 1);

    // The operator assemblies select their medium with tabulated plane waves: each of the n²
    // Green values is then a ratio of table entries instead of complex exponentials (the same
    // values, several times faster). The projections use no Green function and select without.
    grating->SelectMedium(b, true);
    const Cmpl rhoTE = grating->PermeabilityRatio();
    const Cmpl rhoTM = grating->PermittivityRatio();
    scat->impedanceFactor = 1.0 / std::sqrt(rhoTM.re);
    NextStage();

    double r = 0.0;
    if (scat->fromAbove) {
        DebuggerOutput("incidence_from_above\n");
        SetStageSteps(stageSteps);
        BuildAboveOperator();
        BuildOrderExcitation(scat->upperOrders, false);
        UpperBetas();
        nearBetas = &scat->upperBetas;
        AddSteps(10);

        grating->SelectMedium(b + 1, true);
        BuildBelowUnknowns();
        LowerBetas();
        farBetas = &scat->lowerBetas;
        AddSteps(10);

        // The densities give u⁻ and ∂_n u⁻; the incidence side sees u⁺ = u⁻ and
        // ∂_n u⁺ = ∂_n u⁻ / ρ, so the derivative block is divided by ρ for the solve and the
        // reflected projection, and the transmitted projection multiplies it back by f = ρ.
        for (bool isTM : {false, true}) {
            if (!(isTM ? tm : te))
                continue;
            const Cmpl& rho = isTM ? rhoTM : rhoTE;
            ScaleDerivativeBlock(rho, true);
            AddSteps(10);
            const double g = Checked(SolveSystem());
            AddSteps(40);
            if (isTM)
                ProjectTmAbove(rho);
            else
                ProjectTeAbove(rho);
            ScaleDerivativeBlock(rho, false);
            AddSteps(15);
            r = std::max(r, g);
        }
    }

    NextStage();

    if (scat->fromBelow) {
        DebuggerOutput("incidence_from_below\n");
        SetStageSteps(stageSteps);
        grating->SelectMedium(b, true);
        if (valueBlockComputed)
            ExchangeValueBlocks();
        BuildAboveUnknowns();
        UpperBetas();
        farBetas = &scat->upperBetas;
        AddSteps(10);

        grating->SelectMedium(b + 1, true);
        BuildBelowOperator();
        BuildOrderExcitation(scat->lowerOrders, true);
        LowerBetas();
        nearBetas = &scat->lowerBetas;
        AddSteps(10);

        // The densities give u⁺ and ∂_n u⁺ of the medium above; the incidence side (below)
        // sees ∂_n u⁻ = ρ·∂_n u⁺. The derivative block is multiplied by ρ for the solve and
        // the reflected projection, and the transmitted projection converts it back to the
        // medium above with f = 1/ρ, for TE as for TM: only this factor keeps the power of
        // the transmitted orders, |a|²·Re β/μ (TE) or |a|²·Re β/ε (TM), consistent with the
        // field that was solved for when the two permeabilities differ.
        for (bool isTM : {false, true}) {
            if (!(isTM ? tm : te))
                continue;
            const Cmpl& rho = isTM ? rhoTM : rhoTE;
            ScaleDerivativeBlock(rho, false);
            AddSteps(10);
            const double g = Checked(SolveSystem());
            AddSteps(40);
            const Cmpl f = kOne / rho;
            if (isTM)
                ProjectTmBelow(f);
            else
                ProjectTeBelow(f);
            ScaleDerivativeBlock(rho, true);
            AddSteps(15);
            r = std::max(r, g);
        }
    }
    ReleaseWork();
    return r;
}

void InterfaceSolver::BuildDirichletOperator() {
    // The scattered field of a perfect conductor as a single layer in the medium above,
    // u_s = S⁺σ; TE (u = 0 on the border) asks u_s = −ψ:  −S⁺σ = ψ.
    A.Resize(n, n);
    grating->GreenMatrices(1, 1, A.Data(), n, 0, nullptr, 0);
    for (int64_t k = 0; k < A.Count(); ++k)
        A.Data()[k] = -A.Data()[k];
}

void InterfaceSolver::BuildNeumannOperator() {
    // The normal derivative of the same single layer from above, ∂_n u_s = (D′⁺ + ½/J)σ; TM
    // (∂_n u = 0 on the border) asks (D′⁺ + ½/J)σ = −∂_n ψ.
    A.Resize(n, n);
    grating->GreenMatrices(1, 1, nullptr, 0, 1, A.Data(), n);
    for (int j = 0; j < n; ++j)
        A.At(j, j) += grating->JumpLower(j, 0.5);
}

void InterfaceSolver::TakeExcitationBlock(int row) {
    Q.Resize(n, RHS.Cols());
    std::copy(RHS.Data() + static_cast<int64_t>(row) * RHS.Cols(),
              RHS.Data() + static_cast<int64_t>(row + n) * RHS.Cols(), Q.Data());
}

void InterfaceSolver::PutSolutionBlock(int row) {
    std::copy(Q.Data(), Q.Data() + Q.Count(), RHS.Data() + static_cast<int64_t>(row) * RHS.Cols());
}

void InterfaceSolver::ProjectReflection(int row, CmplMatrix& R, bool exchange) {
    // Q := A·σ, the block of the scattered field that the solve did not fix (∂_n u_s for TE,
    // −u_s for TM); with the other block it forms Z = [−u_s; ∂_n u_s] = −[u_s; −∂_n u_s] in
    // RHS, which the projection takes with c = −i·h/2 in place of +i·h/2.
    Q.Multiply(A, Q);
    Cmpl* block = RHS.Data() + static_cast<int64_t>(row) * RHS.Cols();
    if (exchange)
        std::swap_ranges(Q.Data(), Q.Data() + Q.Count(), block);
    else
        PutSolutionBlock(row);
    const int m = RHS.Cols();
    CmplMatrix z1(RHS, n, m, 0);
    CmplMatrix z2(RHS, n, m, static_cast<int64_t>(n) * m);
    const Cmpl c(0.0, -borderProfile->step / 2.0);
    ProjectColumns(*grating, grating->LowerBorder(), z1, z2, scat->upperOrders.first, R.Rows(),
                   true, [&](int j, int k, const Cmpl& pd, const Cmpl& pv) {
                       R.At(j, k) = (c / nearBetas->At(j, 0)) * (pd + pv);
                   });
}

double InterfaceSolver::SolveReflectionProblem() {
    DebuggerOutput("solveReflectionProblem\n");
    const bool te = scat->te != 0;
    const bool tm = scat->tm != 0;
    grating->SelectMedium(AboveMedium(), true);
    BuildOrderExcitation(scat->upperOrders, false);
    UpperBetas();
    nearBetas = &scat->upperBetas;
    Q.Resize(n, scat->upperCount);

    NextStage();
    SetStageSteps((te ? 3 : 0) + (tm ? (te ? 1 : 2) : 0));

    double r = 0.0;
    if (te) {
        BuildDirichletOperator();
        AddSteps(1);
        TakeExcitationBlock(0);
        r = Checked(CmplMatrix::Solve(A, Q, iterative));
        BuildNeumannOperator();
        AddSteps(2);
        // With TM to follow, the TE derivative block is swapped into RHS and −∂_n ψ kept in Q.
        ProjectReflection(n, scat->reflectAboveTE, tm);
    }
    if (tm) {
        if (te) {
            PutSolutionBlock(n); // −∂_n ψ back into RHS; Q keeps it as the right-hand side
        } else {
            BuildNeumannOperator();
            AddSteps(2);
            TakeExcitationBlock(n);
        }
        const double g = Checked(CmplMatrix::Solve(A, Q, iterative));
        BuildDirichletOperator();
        AddSteps(1);
        ProjectReflection(0, scat->reflectAboveTM, false);
        r = std::max(r, g);
    }
    ReleaseWork();
    return r;
}
