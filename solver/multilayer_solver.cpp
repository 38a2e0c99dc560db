#include "solver/multilayer_solver.h"

#include "kernel/grating.h"
#include "kernel/profile.h"
#include "solver/g_results.h"

#include <algorithm>

// Jump relations used below (σ a density per unit parameter, single layer u = ∫ G σ dt,
// D′ the normal derivative at the first point, D at the second, both times h):
//   u is continuous;  ∂_n u from below = D′σ − σ/(2J),  from above = D′σ + σ/(2J);
//   the double layer ∫ v ∂G/∂n ds tends to PV + v/2 from below, PV − v/2 from above.
// Green's representation of a field v of medium m between border U above and L below
// (x inside the medium):
//   v(x) = ∫_U [v ∂G/∂n − G ∂_n v] ds − ∫_L [v ∂G/∂n − G ∂_n v] ds.
// The U integral is a field radiating downward below U: it is written as a single layer
// ∫_U G τ dt of new coefficients τ, which become the columns of the next state matrix.

namespace {

const Cmpl kZero(0.0, 0.0);
const Cmpl kOne(1.0, 0.0);
const Cmpl kMinusOne(-1.0, 0.0);

// A window of rows x cols elements at a linear offset of a matrix's storage.
std::unique_ptr<CmplMatrix> View(CmplMatrix& m, int rows, int cols, int64_t offset) {
    return std::make_unique<CmplMatrix>(m, rows, cols, offset);
}

} // namespace

MultilayerSolver::MultilayerSolver() = default;

MultilayerSolver::~MultilayerSolver() {
    ReleaseMatrices();
}

void MultilayerSolver::Setup(Grating* g, GResults* r) {
    grating = g;
    results = r;
    teOn = r->IsTE() ? 1 : 0;
    tmOn = r->IsTM() ? 1 : 0;
    borderCount = g->GetBorderCount();
    Allocate();
    ratio = kOne;
}

bool MultilayerSolver::HasTransfer() const {
    return borderCount >= 2 && !grating->IsPerfectBottom();
}

Cmpl MultilayerSolver::MediumRatio(int p) const {
    return p == 0 ? grating->PermeabilityRatio() : grating->PermittivityRatio();
}

void MultilayerSolver::Allocate() {
    const int N = grating->GetMaxPoints();
    const int nB = results->GetBottomPointCount();
    for (int p = 0; p < 2; ++p) {
        if (!On(p))
            continue;
        (p == 0 ? stateTE : stateTM) = std::make_unique<CmplMatrix>(2 * N, N);
        (p == 0 ? layerTE : layerTM) = std::make_unique<CmplMatrix>(N, N);
        (p == 0 ? poolTE : poolTM) = std::make_unique<CmplMatrix>(N, std::max(N, 5));
        CreateExcitationViews(p == 1);
    }
    work = std::make_unique<CmplMatrix>(N, 2 * N);
    if (!HasTransfer())
        return;
    if (teOn)
        transferTE = std::make_unique<CmplMatrix>(nB, N);
    if (tmOn)
        transferTM = std::make_unique<CmplMatrix>(nB, N);
    CreateResultMatrix();
}

void MultilayerSolver::CreateExcitationViews(bool tm) {
    const int p = tm ? 1 : 0;
    CmplMatrix& pool = *Pool(p);
    const int nT = results->GetTopPointCount();
    const int nB = results->GetBottomPointCount();
    const int64_t m = std::max(nT, nB);
    SExcitation& x = excitation[p];
    x.E = View(pool, static_cast<int>(2 * m), 1, 0);
    x.Y = View(pool, nT, 1, 2 * m);
    x.F = View(pool, 2 * nT, 1, 2 * m + nT);
    x.Fu = View(*x.F, nT, 1, nT);
    x.Fdn = View(*x.F, nT, 1, 0);
    x.Eu = View(*x.E, nB, 1, nB);
    x.Edn = View(*x.E, nB, 1, 0);
}

double MultilayerSolver::Solve() {
    if (OnProgress(0, 0, 0))
        return 0.0;
    double g = SolveBottom();
    if (OnProgress(1, 1, 0))
        return g;
    for (int m = borderCount - 1; m >= 1; --m) {
        grating->SelectMedium(m, true);
        const double v = SolveLayer();
        g = v == 0.0 ? 0.0 : std::max(g, v);
        if (OnProgress(9, m, 0))
            return g;
    }
    const double v = SolveTop();
    g = v == 0.0 ? 0.0 : std::max(g, v);
    if (OnProgress(10, 0, 0))
        return g;
    ComputeFields();
    if (OnProgress(11, 0, 0) == 0)
        StoreResults();
    return g;
}

double MultilayerSolver::SolveBottom() {
    const int n = results->GetBottomPointCount();
    for (int p = 0; p < 2; ++p) {
        if (!On(p))
            continue;
        State(p)->SetFixedAndResize(2 * n, n, 1);
        if (TransferOf(p) != nullptr)
            TransferOf(p)->SetFixedAndResize(n, n, 1);
        Layer(p)->SetFixedAndResize(0, 0, 1);
        Pool(p)->SetFixedAndResize(0, 0, 1);
    }
    work->SetFixedAndResize(0, 0, 1);

    if (grating->IsPerfectBottom()) {
        // u = 0 (TE): the normal derivative is free, [−∂_n u; u] = [I; 0];
        // ∂_n u = 0 (TM): the value is free, [0; I].
        for (int p = 0; p < 2; ++p) {
            if (!On(p))
                continue;
            CmplMatrix& M = *State(p);
            M.Fill(kZero);
            for (int i = 0; i < n; ++i)
                M.At(p == 0 ? i : n + i, i) = kOne;
        }
        return 1.0;
    }

    // The field of the bottom medium radiates downward from the bottom border: a single layer
    // u = Sσ of a density σ on it, whose normal derivative from below is
    //   ∂_n u = K σ,   K(i, j) = D′(i, j) − δ_ij/(2J(i)).
    // Its columns [−∂_n u; u] = [−K; S] span the admissible fields.
    OnStageSteps(n);
    grating->SelectMedium(grating->mediaCount - 1, true);
    auto S = View(*work, n, n, 0);
    auto K = View(*work, n, n, static_cast<int64_t>(n) * n);
    grating->GreenMatrices(0, 0, S->Data(), n, 1, K->Data(), n);
    for (int i = 0; i < n; ++i) {
        K->At(i, i) += grating->JumpUpper(i, -0.5);
        for (int p = 0; p < 2; ++p) {
            if (!On(p))
                continue;
            CmplMatrix& M = *State(p);
            for (int k = 0; k < n; ++k) {
                M.At(i, k) = -K->At(i, k);
                M.At(n + i, k) = S->At(i, k);
            }
        }
        OnStep();
    }
    if (OnProgress(1, 0, 0))
        return 0.0;

    double g = 1.0;
    if (borderCount >= 2) {
        // The transfer starts as σ → u on the bottom border (S); the result matrix is the
        // bottom medium's Dirichlet-to-Neumann map u → ∂_n u = K·S⁻¹, solved as Sᵀ Xᵀ = Kᵀ.
        for (int p = 0; p < 2; ++p)
            if (TransferOf(p) != nullptr)
                TransferOf(p)->CopyFrom(*S);
        S->Transpose(*S);
        K->Transpose(*K);
        g = CmplMatrix::Solve(*S, *K, false);
        K->Transpose(*K);
        CopyResultMatrix(K.get());
    }
    if (g == 0.0)
        abortFlag = 1;
    return g;
}

bool MultilayerSolver::BuildLowerGreens() {
    // The medium's equation on its lower border L, from above (x → L⁺):
    //   ½v + PV∫_L v ∂G/∂n ds − ∫_L G ∂_n v ds = ∫_U [v ∂G/∂n − G ∂_n v] ds =: w(x),
    // discretised as W·[−∂_n v; v] with
    //   W(j, i) = J(i)·S_LL(j, i),  W(j, n + i) = J(i)·D_LL(j, i) + ½δ_ij.
    // The state's columns are seen from the medium below: ∂_n v⁺ = ∂_n v⁻/ρ turns them into
    // this medium's, and T = W·M is the left side for every column.
    const Profile* L = grating->LowerBorder();
    const int n = L->pointCount;
    work->Resize(n, 2 * n);
    CmplMatrix& W = *work;
    OnStageSteps(n);
    grating->GreenMatrices(1, 1, &W.At(0, 0), 2 * n, 2, &W.At(0, n), 2 * n);
    for (int i = 0; i < n; ++i) {
        const double J = L->Jacobian(i);
        for (int j = 0; j < n; ++j) {
            W.At(j, i) *= J;
            W.At(j, n + i) *= J;
        }
        W.At(i, n + i) += 0.5;
        OnStep();
    }
    if (OnProgress(2, 0, 0))
        return false;
    for (int p = 0; p < 2; ++p) {
        if (!On(p))
            continue;
        ratio = MediumRatio(p);
        const Cmpl inv = kOne / ratio;
        CmplMatrix& M = *State(p);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < M.Cols(); ++k)
                M.At(i, k) *= inv;
        CmplMatrix& T = *Layer(p);
        T.Resize(n, n);
        T.Multiply(W, M);
        aliasT[p] = &T;
    }
    return true;
}

bool MultilayerSolver::BuildUpwardGreens() {
    // The lower border's part of the representation at the points of the upper border U:
    //   ∫_L [v ∂G/∂n − G ∂_n v] ds ≈ Σ_i J(i)·(S_UL(j, i)·(−∂_n v_i) + D_UL(j, i)·v_i),
    // i.e. U_p = W·M with W = [J·S_UL | J·D_UL] (n_U × 2n_L).
    const Profile* L = grating->LowerBorder();
    const int nL = L->pointCount;
    const int nU = grating->UpperBorder()->pointCount;
    work->Resize(nU, 2 * nL);
    CmplMatrix& W = *work;
    OnStageSteps(nL);
    grating->GreenMatrices(0, 1, &W.At(0, 0), 2 * nL, 2, &W.At(0, nL), 2 * nL);
    for (int i = 0; i < nL; ++i) {
        const double J = L->Jacobian(i);
        for (int j = 0; j < nU; ++j) {
            W.At(j, i) *= J;
            W.At(j, nL + i) *= J;
        }
        OnStep();
    }
    if (OnProgress(3, 0, 0))
        return false;
    for (int p = 0; p < 2; ++p) {
        if (!On(p))
            continue;
        CmplMatrix& U = *Pool(p);
        U.Resize(nU, nL);
        U.Multiply(W, *State(p));
        aliasU[p] = &U;
    }
    return true;
}

double MultilayerSolver::SolveDownwardGreen() {
    // The upper border's part w(x) at the points of L is the single layer of τ on U:
    // w = X·τ, X(i, j) = S_LU(i, j). The coefficients of the state columns that make the
    // field follow from T·c = X·τ: c = R·τ, R = T⁻¹X (n_L × n_U).
    const int nL = grating->LowerBorder()->pointCount;
    const int nU = grating->UpperBorder()->pointCount;
    auto XTE = View(*work, nL, nU, 0);
    auto XTM = View(*work, nL, nU, static_cast<int64_t>(nU) * nL);
    CmplMatrix& X = teOn ? *XTE : *XTM;
    OnStageSteps(nL);
    grating->GreenMatrices(1, 0, X.Data(), nU, 0, nullptr, 0);
    for (int i = 0; i < nL; ++i)
        OnStep();
    if (OnProgress(4, 0, 0))
        return 0.0;
    double g1 = 0.0, g2 = 0.0;
    if (teOn) {
        if (tmOn)
            XTM->CopyFrom(*XTE);
        g1 = CmplMatrix::Solve(*layerTE, *XTE, false);
        if (g1 == 0.0) {
            abortFlag = 1;
            return 0.0;
        }
        layerTE->Resize(nL, nU);
        layerTE->CopyFrom(*XTE);
        aliasR[0] = layerTE.get();
    }
    if (tmOn) {
        g2 = CmplMatrix::Solve(*layerTM, *XTM, false);
        if (g2 == 0.0) {
            abortFlag = 1;
            return 0.0;
        }
        layerTM->Resize(nL, nU);
        layerTM->CopyFrom(*XTM);
        aliasR[1] = layerTM.get();
    }
    return std::max(g1, g2);
}

void MultilayerSolver::Transfer() {
    // The bottom value of each column follows the change of coefficients: P := P·R.
    const int nB = results->GetBottomPointCount();
    const int nU = grating->UpperBorder()->pointCount;
    work->Resize(nB, nU);
    for (int p = 0; p < 2; ++p) {
        if (!On(p))
            continue;
        CmplMatrix& P = *TransferOf(p);
        work->Multiply(P, *Layer(p));
        P.Resize(nB, nU);
        P.CopyFrom(*work);
    }
}

double MultilayerSolver::SolveLayer() {
    // A stop inside a sub-step leaves the abort flag set: the next event ends the step.
    BuildLowerGreens();
    if (OnProgress(2, 1, 0))
        return 0.0;
    BuildUpwardGreens();
    if (OnProgress(3, 1, 0))
        return 0.0;
    const double d = SolveDownwardGreen();
    const double r = d > 0.0 ? d : 0.0;
    if (OnProgress(5, 0, 0))
        return r;
    if (!grating->IsPerfectBottom())
        Transfer();
    OnProgress(6, 0, 0);
    const double b = SolveTopResolvent();
    return b == 0.0 ? 0.0 : std::max(b, r);
}

double MultilayerSolver::SolveTopResolvent() {
    // The field v = S τ − U·R τ on U (single layer plus the lower border's part) and its
    // normal derivative from below follow from the representation at x → U⁻:
    //   v = (PV∫_U v ∂G/∂n ds + v/2) − ∫_U G ∂_n v ds + (lower border's part),
    // and since the U integral equals the single layer S τ there:
    //   S·J·∂_n v = (D·J + ½)·v − S τ  ⇒  J·∂_n v = S⁻¹(D + ½/J)·J·v − τ.
    // With D̃ = S⁻¹(D + ½/J)·diag(J):  −∂_n v = −diag(1/J)·(D̃·Mv − I)·τ.
    const Profile* U = grating->UpperBorder();
    const int n = U->pointCount;
    auto S = View(*work, n, n, 0);
    auto D = View(*work, n, n, static_cast<int64_t>(n) * n);
    OnStageSteps(n);
    grating->GreenMatrices(0, 0, S->Data(), n, 2, D->Data(), n);
    for (int i = 0; i < n; ++i) {
        D->At(i, i) += grating->JumpUpper(i, 0.5);
        OnStep();
    }
    if (OnProgress(7, 0, 0))
        return 0.0;
    std::unique_ptr<CmplMatrix> Mu[2], Mv[2];
    for (int p = 0; p < 2; ++p) {
        if (!On(p))
            continue;
        CmplMatrix& M = *State(p);
        Mu[p] = View(M, n, n, 0);
        Mv[p] = View(M, n, n, static_cast<int64_t>(n) * n);
        Mv[p]->Multiply(*Pool(p), *Layer(p));
        Mv[p]->Combine(*S, *Mv[p], kMinusOne);
    }
    const double g = CmplMatrix::Solve(*S, *D, false);
    if (g == 0.0) {
        abortFlag = 1;
        return g;
    }
    if (OnProgress(8, 0, 0) == 0) {
        grating->ScaleColumnsByJacobian(*D, true);
        for (int p = 0; p < 2; ++p) {
            if (!On(p))
                continue;
            CmplMatrix& mu = *Mu[p];
            mu.Multiply(*D, *Mv[p]);
            mu.AddToDiagonal(kMinusOne);
            grating->ScaleRowsByInverseJacobian(mu, true);
            mu.Scale(mu, kMinusOne);
            State(p)->Resize(2 * n, n);
        }
    }
    return g;
}

double MultilayerSolver::SolveTop() {
    // Medium 0: the total field v = u_s + u_inc on border 0 is a column combination M·Y, and
    // the scattered field radiates upward, so the equation of the lower border has no right
    // side for it: W·(M·Y − E) = 0 with E = [−∂_n u_inc; u_inc], i.e. T·Y = W·E.
    grating->SelectMedium(0, true);
    BuildLowerGreens();
    if (OnProgress(2, 1, 0))
        return 0.0;
    const int n = results->GetTopPointCount();
    const int o = results->GetIncidentOrder();
    const ScalarPlaneWave* wave = grating->CurrentWave();
    const Profile* top = grating->LowerBorder();
    const int first = teOn ? 0 : 1;
    SExcitation& x = excitation[first];
    for (int i = 0; i < n; ++i) {
        x.E->At(i, 0) = -wave->WaveNormalDerivative(o, top, i, incidenceDirection != 0);
        x.E->At(n + i, 0) = wave->Wave(o, top, i, incidenceDirection != 0);
    }
    x.Y->Multiply(*work, *x.E);
    double e = -1.0, f = -1.0;
    if (teOn) {
        if (tmOn) {
            excitation[1].E->CopyFrom(*excitation[0].E);
            excitation[1].Y->CopyFrom(*excitation[0].Y);
        }
        e = CmplMatrix::Solve(*layerTE, *excitation[0].Y, false);
    }
    if (tmOn)
        f = CmplMatrix::Solve(*layerTM, *excitation[1].Y, false);
    ReleaseLayerMatrices();
    if (e * f != 0.0)
        return std::max(e, f);
    abortFlag = 1;
    return 0.0;
}

void MultilayerSolver::ComputeFields() {
    for (int p = 0; p < 2; ++p) {
        if (!On(p))
            continue;
        SExcitation& x = excitation[p];
        ratio = MediumRatio(p);
        // Scattered field on border 0: F = M·Y − E.
        x.F->Multiply(*State(p), *x.Y);
        x.F->Combine(*x.F, *x.E, kMinusOne);
        if (borderCount == 1 && !grating->IsPerfectBottom()) {
            // One border: the transmitted field is the total field just below it, u the same,
            // ∂_n u⁻ = ρ·∂_n u⁺.
            x.E->Combine(*x.F, *x.E, kOne);
            x.Edn->Scale(*x.Edn, kMinusOne);
            x.Edn->Scale(*x.Edn, ratio);
        }
        x.Fdn->Scale(*x.Fdn, kMinusOne);
    }
    if (!HasTransfer())
        return;
    CmplMatrix* K = GetResultMatrix();
    for (int p = 0; p < 2; ++p) {
        if (!On(p))
            continue;
        SExcitation& x = excitation[p];
        // Transmitted field: u = P·Y on the bottom border, ∂_n u = K·u.
        x.Eu->Multiply(*TransferOf(p), *x.Y);
        x.Edn->Multiply(*K, *x.Eu);
    }
}

void MultilayerSolver::StoreResults() {
    results->AllocateBoundaryValues();
    for (int p = 0; p < 2; ++p) {
        if (!On(p))
            continue;
        SExcitation& x = excitation[p];
        results->StoreBoundaryValues(p == 1, false, x.Fu.get(), x.Fdn.get());
        if (!grating->IsPerfectBottom())
            results->StoreBoundaryValues(p == 1, true, x.Eu.get(), x.Edn.get());
    }
    results->ComputeAmplitudes();
    results->ComputeEfficiencies();
    results->PreparePhases();
}

void MultilayerSolver::ReleaseLayerMatrices() {
    work.reset();
    layerTE.reset();
    layerTM.reset();
    for (int p = 0; p < 2; ++p)
        aliasT[p] = aliasR[p] = nullptr;
}

void MultilayerSolver::ReleaseMatrices() {
    ReleaseLayerMatrices();
    stateTE.reset();
    stateTM.reset();
    transferTE.reset();
    transferTM.reset();
    MultilayerSolver::FreeResultMatrix();
    for (int p = 0; p < 2; ++p) {
        excitation[p] = SExcitation();
        aliasU[p] = nullptr;
    }
    poolTE.reset();
    poolTM.reset();
}

uint8_t MultilayerSolver::OnProgress(int event, int a, int b) {
    switch (event) {
    case 0:
        WriteTextLine("Starting solve...", a, b);
        break;
    case 1:
        WriteTextLine(a == 0 ? "Finite Conductivity Greens\n" : "Solver initialized\n", a, b);
        break;
    case 2:
        WriteTextLine(a == 0 ? "[bottom Greens" : "] ", a, b);
        break;
    case 3:
        WriteTextLine(a == 0 ? "[upward Greens" : "] ", a, b);
        break;
    case 4:
        WriteTextLine("[downward Green] ", a, b);
        break;
    case 5:
        WriteTextLine("[bottom resolvent] ", a, b);
        break;
    case 6:
        WriteTextLine("[transfer] ", a, b);
        break;
    case 7:
        WriteTextLine("[top Greens] ", a, b);
        break;
    case 8:
        WriteTextLine("[top resolvent] ", a, b);
        break;
    case 9:
        WriteText("  [Layer ", a, " passed]\n");
        break;
    case 10:
        WriteTextLine("[Solved] ", a, b);
        break;
    case 11:
        WriteTextLine("[Field calculated]\n", a, b);
        break;
    default:
        break;
    }
    return abortFlag.load(std::memory_order_relaxed);
}

void MultilayerSolver::OnStep() {}

void MultilayerSolver::OnStageSteps(int) {}

void MultilayerSolver::CreateResultMatrix() {
    const int nB = results->GetBottomPointCount();
    result = std::make_unique<CmplMatrix>(nB, nB);
}

void MultilayerSolver::CopyResultMatrix(CmplMatrix* m) {
    if (!result || result->Rows() != m->Rows() || result->Cols() != m->Cols())
        result = std::make_unique<CmplMatrix>(m->Rows(), m->Cols());
    result->CopyFrom(*m);
}

CmplMatrix* MultilayerSolver::GetResultMatrix() {
    return result.get();
}

void MultilayerSolver::FreeResultMatrix() {
    if (borderCount >= 2)
        result.reset();
}

void MultilayerSolver::WriteText(const char*, int, const char*) {}

void MultilayerSolver::WriteTextLine(const char*, int, int) {}
