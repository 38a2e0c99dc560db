// The complex matrix and its linear solvers. Solutions are judged by their residual against a
// copy of the system and by perturbation bounds from matrices of known singular values, never
// by re-running the code under test.
#include "solver/cmpl_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

void FillRandom(CmplMatrix& m, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < m.Rows(); ++i)
        for (int j = 0; j < m.Cols(); ++j)
            m.At(i, j) = Cmpl(u(rng), u(rng));
}

void CopyInto(CmplMatrix& to, const CmplMatrix& from) {
    to.Resize(from.Rows(), from.Cols());
    to.CopyFrom(from);
}

double ColumnNorm(const CmplMatrix& m, int c) {
    double s = 0.0;
    for (int i = 0; i < m.Rows(); ++i)
        s += m.At(i, c).Norm();
    return std::sqrt(s);
}

// ||b_c − A x_c||_2 for column c, by a plain loop of its own.
double ResidualNorm(const CmplMatrix& A, const CmplMatrix& X, const CmplMatrix& B, int c) {
    double s = 0.0;
    for (int i = 0; i < A.Rows(); ++i) {
        Cmpl sum = B.At(i, c);
        for (int j = 0; j < A.Cols(); ++j)
            sum -= A.At(i, j) * X.At(j, c);
        s += sum.Norm();
    }
    return std::sqrt(s);
}

double DifferenceNorm(const CmplMatrix& a, const CmplMatrix& b, int c) {
    double s = 0.0;
    for (int i = 0; i < a.Rows(); ++i)
        s += (a.At(i, c) - b.At(i, c)).Norm();
    return std::sqrt(s);
}

// A = I/2 + K, the form of a second-kind boundary-integral system: K_ij is a smooth periodic
// kernel exp(−(d_ij / 0.1)²) between points x = i/n of one period (d the periodic distance),
// with a phase e^{3πi (x_i + 2 x_j)}, scaled so that ||K||_2 <= sqrt(||K||_1 ||K||_inf) = 0.4.
// Its singular values decay like the kernel's Fourier coefficients, so Arnoldi cycles end after
// a few tens of steps, and every singular value of A lies in [0.1, 0.9]: κ(A) <= 9 in closed
// form.
constexpr double kKernelNorm = 0.4;
constexpr double kConditionBound = (0.5 + kKernelNorm) / (0.5 - kKernelNorm);

void BuildSecondKindSystem(CmplMatrix& A) {
    const int n = A.Rows();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double xi = static_cast<double>(i) / n, xj = static_cast<double>(j) / n;
            double d = std::fabs(xi - xj);
            d = std::min(d, 1.0 - d);
            Cmpl phase;
            phase.SetPhase(3.0 * std::numbers::pi * (xi + 2.0 * xj));
            A.At(i, j) = std::exp(-(d / 0.1) * (d / 0.1)) * phase;
        }
    double maxRow = 0.0, maxCol = 0.0;
    for (int i = 0; i < n; ++i) {
        double row = 0.0, col = 0.0;
        for (int j = 0; j < n; ++j) {
            row += A.At(i, j).Abs();
            col += A.At(j, i).Abs();
        }
        maxRow = std::max(maxRow, row);
        maxCol = std::max(maxCol, col);
    }
    A.Scale(A, kKernelNorm / std::sqrt(maxRow * maxCol));
    A.AddToDiagonal(0.5);
}

// ---- Gaussian elimination ----

class GaussRandomSystems : public ::testing::TestWithParam<int> {};

// Partial pivoting is backward stable in practice: the residual of a random system is a few
// hundred rounding units of ||b||, far below the 1e-10 required of every solve.
TEST_P(GaussRandomSystems, ResidualBelowRelativeBound) {
    const int n = GetParam();
    std::mt19937_64 rng(1000 + n);
    CmplMatrix A(n, n), B(n, 3), A0, B0;
    FillRandom(A, rng);
    FillRandom(B, rng);
    CopyInto(A0, A);
    CopyInto(B0, B);

    const double e = CmplMatrix::SolveGauss(A, B);
    EXPECT_GE(e, 1.0);
    for (int c = 0; c < B.Cols(); ++c)
        EXPECT_LT(ResidualNorm(A0, B, B0, c) / ColumnNorm(B0, c), 1e-10) << "column " << c;
}

INSTANTIATE_TEST_SUITE_P(Sizes, GaussRandomSystems, ::testing::Values(1, 50, 200, 800));

struct SGrowthCase {
    const char* name;
    std::vector<Cmpl> diagonal;
    double figure; // max(1, max over pivots of max(g, 1/g)), g = |re| + |im|
};

class GaussGrowthFigure : public ::testing::TestWithParam<SGrowthCase> {};

// On a diagonal system the pivots are the diagonal itself, so the figure has a closed form and
// the solution is b / d elementwise.
TEST_P(GaussGrowthFigure, DiagonalSystems) {
    const auto& d = GetParam().diagonal;
    const int n = static_cast<int>(d.size());
    CmplMatrix A(n, n), B(n, 1);
    A.Fill(0.0);
    for (int i = 0; i < n; ++i) {
        A.At(i, i) = d[static_cast<size_t>(i)];
        B.At(i, 0) = d[static_cast<size_t>(i)] * Cmpl(2.0, -1.0);
    }
    EXPECT_DOUBLE_EQ(CmplMatrix::SolveGauss(A, B), GetParam().figure);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(B.At(i, 0).re, 2.0, 1e-14);
        EXPECT_NEAR(B.At(i, 0).im, -1.0, 1e-14);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GaussGrowthFigure,
    ::testing::Values(SGrowthCase{"unit", {1.0, Cmpl(0.0, -1.0), -1.0}, 1.0},
                      SGrowthCase{"small_pivot", {3.0, 0.25, Cmpl(1.0, 1.0)}, 4.0},
                      SGrowthCase{"large_pivot", {Cmpl(-2.0, 3.0), 0.5}, 5.0},
                      // Tiny but non-zero is a pivot like any other: accepted, figure 1/g.
                      SGrowthCase{"tiny_pivot", {1.0, Cmpl(1e-300, 0.0), 2.0}, 1e300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Gauss, ExactlyZeroColumnIsSingular) {
    std::mt19937_64 rng(7);
    CmplMatrix A(60, 60), B(60, 2);
    FillRandom(A, rng);
    FillRandom(B, rng);
    for (int i = 0; i < 60; ++i)
        A.At(i, 17) = 0.0;
    EXPECT_EQ(CmplMatrix::SolveGauss(A, B), 0.0);
}

// Dependence that only elimination reveals: row 2 = 2 row 1 − 2 row 0, with every factor and
// difference of the elimination exact in binary, so the last pivot candidate is exactly zero.
TEST(Gauss, DependentRowsAreSingular) {
    CmplMatrix A(3, 3), B(3, 1);
    const Cmpl rows[3][3] = {{1.0, Cmpl(1.0, 1.0), Cmpl(0.0, 1.0)},
                             {2.0, 1.0, 2.0},
                             {2.0, Cmpl(0.0, -2.0), Cmpl(4.0, -2.0)}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            A.At(i, j) = rows[i][j];
    B.Fill(1.0);
    EXPECT_EQ(CmplMatrix::SolveGauss(A, B), 0.0);
}

TEST(Gauss, NanPivotIsNoSolution) {
    CmplMatrix A(2, 2), B(2, 1);
    A.Fill(1.0);
    A.At(0, 0) = Cmpl(std::nan(""), 0.0);
    A.At(1, 0) = Cmpl(std::nan(""), 0.0);
    B.Fill(1.0);
    EXPECT_EQ(CmplMatrix::SolveGauss(A, B), 0.0);
}

// Pivots are compared by |re| + |im|: 1 + i and 2 tie at 2 although their moduli differ, and
// the earlier row (1 + i) must win. Eliminating with it gives the second pivot
// |0 − (2 / (1 + i)) · 4| = |−4 + 4i| → 8; the other choice would give 4.
TEST(Gauss, TieInFirstColumnTakesEarlierRow) {
    CmplMatrix A(2, 2), B(2, 1);
    A.At(0, 0) = Cmpl(1.0, 1.0);
    A.At(0, 1) = 4.0;
    A.At(1, 0) = 2.0;
    A.At(1, 1) = 0.0;
    B.At(0, 0) = Cmpl(1.0, 1.0) + 4.0; // x = (1, 1)
    B.At(1, 0) = 2.0;
    EXPECT_DOUBLE_EQ(CmplMatrix::SolveGauss(A, B), 8.0);
    EXPECT_NEAR(B.At(0, 0).re, 1.0, 1e-15);
    EXPECT_NEAR(B.At(1, 0).re, 1.0, 1e-15);
}

// "Earliest" is in the current row order, not by row number: the first pivot (4, row 2)
// moves row 0 to the last position, so in column 1 the tie between row 1 (value 2) and row 0
// (value 1 + i) goes to row 1. Then the last pivot is 4 − ((1 + i)/2)·0 = 4 and the figure
// stays 4; taking row 0 would leave 0 − (2/(1 + i))·4 = −4 + 4i, figure 8.
TEST(Gauss, TieFollowsCurrentRowOrder) {
    CmplMatrix A(3, 3), B(3, 1), A0, B0;
    const Cmpl rows[3][3] = {{1.0, Cmpl(1.0, 1.0), 4.0}, {1.0, 2.0, 0.0}, {4.0, 0.0, 0.0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            A.At(i, j) = rows[i][j];
    B.At(0, 0) = 1.0;
    B.At(1, 0) = Cmpl(0.0, 2.0);
    B.At(2, 0) = -3.0;
    CopyInto(A0, A);
    CopyInto(B0, B);
    EXPECT_DOUBLE_EQ(CmplMatrix::SolveGauss(A, B), 4.0);
    EXPECT_LT(ResidualNorm(A0, B, B0, 0), 1e-14);
}

// ---- FOM and the choice of solver ----

// A = 5 I tells the two solvers apart by their results: elimination reports its growth figure
// 5, FOM its step count plus one: 3 for two right-hand sides, as the first Arnoldi step of each
// already spans its solution.
struct SDispatchCase {
    int rows;
    bool iterative;
    double result;
};

class SolveDispatch : public ::testing::TestWithParam<SDispatchCase> {};

TEST_P(SolveDispatch, IterativeOnlyAboveFourHundredRows) {
    const int n = GetParam().rows;
    std::mt19937_64 rng(n);
    CmplMatrix A(n, n), B(n, 2), B0;
    A.Fill(0.0);
    A.AddToDiagonal(5.0);
    FillRandom(B, rng);
    CopyInto(B0, B);
    EXPECT_DOUBLE_EQ(CmplMatrix::Solve(A, B, GetParam().iterative), GetParam().result);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(B.At(i, c).re, B0.At(i, c).re / 5.0, 1e-9);
            EXPECT_NEAR(B.At(i, c).im, B0.At(i, c).im / 5.0, 1e-9);
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, SolveDispatch,
                         ::testing::Values(SDispatchCase{400, true, 5.0},
                                           SDispatchCase{401, true, 3.0},
                                           SDispatchCase{401, false, 5.0}));

TEST(Fom, RightHandSideAlreadySolvedNeedsNoStep) {
    const int n = 5;
    CmplMatrix aug(n, n + 1);
    aug.Fill(0.0);
    aug.AddToDiagonal(1.0);
    std::vector<Cmpl*> rows;
    for (int i = 0; i < n; ++i) {
        aug.At(i, n) = Cmpl(i, -i);
        rows.push_back(&aug.At(i, 0));
    }
    EXPECT_EQ(CmplMatrix::SolveFom(rows.data(), n, n, 1), 1);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(aug.At(i, n).re, i);
        EXPECT_EQ(aug.At(i, n).im, -i);
    }
}

// For a real skew-symmetric A every Rayleigh quotient <A v, v> vanishes, so each diagonal of
// the Hessenberg matrix is (to rounding) zero and the reduction must pivot on the sub-diagonal
// at every step, carrying each interchange into the columns that arrive later. With n even
// and A invertible the one cycle spans the whole space and solves exactly: n steps, result
// n + 1.
TEST(Fom, ZeroDiagonalHessenbergNeedsInterchanges) {
    const int n = 12;
    std::mt19937_64 rng(12);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    CmplMatrix aug(n, n + 1), original(n, n + 1);
    std::vector<Cmpl*> rows;
    for (int i = 0; i < n; ++i) {
        aug.At(i, i) = 0.0;
        for (int j = i + 1; j < n; ++j) {
            const double a = u(rng);
            aug.At(i, j) = a;
            aug.At(j, i) = -a;
        }
        aug.At(i, n) = u(rng);
        rows.push_back(&aug.At(i, 0));
    }
    original.CopyFrom(aug);
    EXPECT_EQ(CmplMatrix::SolveFom(rows.data(), n, n, 1), n + 1);
    double residual = 0.0;
    for (int i = 0; i < n; ++i) {
        Cmpl sum = original.At(i, n);
        for (int j = 0; j < n; ++j)
            sum -= original.At(i, j) * aug.At(j, n);
        residual += sum.Norm();
    }
    EXPECT_LE(std::sqrt(residual), CmplMatrix::kFomTolerance);
}

// FOM stops at ||r|| <= 3e-7, so by the standard perturbation bound its solution may differ
// from the elimination's by ||δx|| / ||x|| <= κ(A) (3e-7 / ||b||), κ bounded in closed form.
TEST(Fom, AgreesWithGaussWithinToleranceTimesConditioning) {
    const int n = 420;
    std::mt19937_64 rng(42);
    CmplMatrix A(n, n), B(n, 3), A0, B0, Ag, Xg;
    BuildSecondKindSystem(A);
    FillRandom(B, rng);
    CopyInto(A0, A);
    CopyInto(B0, B);
    CopyInto(Ag, A);
    CopyInto(Xg, B);

    const double steps = CmplMatrix::Solve(A, B, true);
    ASSERT_GT(steps, 1.0);
    EXPECT_EQ(steps, std::floor(steps)); // a step count: the iteration, not the fallback, ran
    ASSERT_GE(CmplMatrix::SolveGauss(Ag, Xg), 1.0);
    for (int c = 0; c < 3; ++c) {
        const double b = ColumnNorm(B0, c);
        EXPECT_LE(ResidualNorm(A0, B, B0, c), CmplMatrix::kFomTolerance);
        EXPECT_LE(DifferenceNorm(B, Xg, c) / ColumnNorm(Xg, c),
                  kConditionBound * CmplMatrix::kFomTolerance / b)
            << "column " << c;
    }
}

// A = δ S (cyclic shift scaled by δ): every Arnoldi direction has norm δ, so each cycle ends
// after one step with a Galerkin "solution" that raises the residual. Solve must fall back to
// elimination, whose pivots are all δ: figure 1/δ, solution x_j = b_(j+1) / δ.
TEST(Fom, StagnationFallsBackToGauss) {
    const int n = 401;
    const double delta = 3e-4;
    std::mt19937_64 rng(3);
    CmplMatrix A(n, n), B(n, 1), B0;
    A.Fill(0.0);
    for (int i = 0; i < n; ++i)
        A.At(i, (i + n - 1) % n) = delta;
    FillRandom(B, rng);
    CopyInto(B0, B);
    EXPECT_DOUBLE_EQ(CmplMatrix::Solve(A, B, true), 1.0 / delta);
    for (int j = 0; j < n; ++j) {
        EXPECT_NEAR(B.At(j, 0).re, B0.At((j + 1) % n, 0).re / delta, 1e-9);
        EXPECT_NEAR(B.At(j, 0).im, B0.At((j + 1) % n, 0).im / delta, 1e-9);
    }
}

// A singular system has no solution to iterate to: the residual cannot fall below the part of
// b outside the range of A, the iteration gives up and elimination reports the singularity.
TEST(Fom, SingularSystemYieldsZeroThroughFallback) {
    const int n = 401;
    std::mt19937_64 rng(5);
    CmplMatrix A(n, n), B(n, 1);
    BuildSecondKindSystem(A);
    for (int i = 0; i < n; ++i)
        A.At(i, 100) = 0.0;
    FillRandom(B, rng);
    EXPECT_EQ(CmplMatrix::Solve(A, B, true), 0.0);
}

// ---- element operations ----

CmplMatrix Make(int rows, int cols, std::initializer_list<Cmpl> values) {
    CmplMatrix m(rows, cols);
    int k = 0;
    for (const Cmpl& z : values)
        m.Data()[k++] = z;
    return m;
}

void ExpectEqual(const CmplMatrix& a, const CmplMatrix& b) {
    ASSERT_EQ(a.Rows(), b.Rows());
    ASSERT_EQ(a.Cols(), b.Cols());
    for (int i = 0; i < a.Rows(); ++i)
        for (int j = 0; j < a.Cols(); ++j) {
            EXPECT_NEAR(a.At(i, j).re, b.At(i, j).re, 1e-12) << i << "," << j;
            EXPECT_NEAR(a.At(i, j).im, b.At(i, j).im, 1e-12) << i << "," << j;
        }
}

const Cmpl I(0.0, 1.0);

// [[1, i], [2, 3]] · [[i, 1], [0, 2]] = [[i, 1 + 2i], [2i, 8]]; squares worked by hand.
TEST(CmplMatrixOps, MultiplyOutOfPlaceAndInPlace) {
    const CmplMatrix a = Make(2, 2, {1.0, I, 2.0, 3.0});
    const CmplMatrix b = Make(2, 2, {I, 1.0, 0.0, 2.0});
    const CmplMatrix ab = Make(2, 2, {I, Cmpl(1.0, 2.0), Cmpl(0.0, 2.0), 8.0});

    CmplMatrix c(2, 2);
    c.Multiply(a, b);
    ExpectEqual(c, ab);

    CmplMatrix right = Make(2, 2, {1.0, I, 2.0, 3.0});
    right.Multiply(right, b);
    ExpectEqual(right, ab);

    CmplMatrix left = Make(2, 2, {I, 1.0, 0.0, 2.0});
    left.Multiply(a, left);
    ExpectEqual(left, ab);

    // a² = [[1 + 2i, 4i], [8, 9 + 2i]]
    CmplMatrix square = Make(2, 2, {1.0, I, 2.0, 3.0});
    square.Multiply(square, square);
    ExpectEqual(square, Make(2, 2, {Cmpl(1.0, 2.0), Cmpl(0.0, 4.0), 8.0, Cmpl(9.0, 2.0)}));
}

// Rectangular shapes: (2 x 3) · (3 x 1), and a non-square left factor multiplied in place
// from the right by a square matrix.
TEST(CmplMatrixOps, MultiplyRectangular) {
    const CmplMatrix a = Make(2, 3, {1.0, 2.0, 3.0, I, 0.0, -1.0});
    const CmplMatrix x = Make(3, 1, {1.0, I, 2.0});
    CmplMatrix y(2, 1);
    y.Multiply(a, x);
    ExpectEqual(y, Make(2, 1, {Cmpl(7.0, 2.0), Cmpl(-2.0, 1.0)}));

    CmplMatrix r = Make(2, 3, {1.0, 2.0, 3.0, I, 0.0, -1.0});
    const CmplMatrix cyc = Make(3, 3, {0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0});
    r.Multiply(r, cyc); // columns move right by one place
    ExpectEqual(r, Make(2, 3, {3.0, 1.0, 2.0, -1.0, I, 0.0}));
}

TEST(CmplMatrixOps, CombineAliasing) {
    const Cmpl z(0.5, -1.0);
    CmplMatrix m = Make(1, 2, {2.0, I});
    m.Combine(m, m, z); // (1 + z) m
    ExpectEqual(m, Make(1, 2, {Cmpl(3.0, -2.0), Cmpl(1.0, 1.5)}));

    const CmplMatrix a = Make(1, 2, {1.0, 1.0});
    CmplMatrix b = Make(1, 2, {2.0, I});
    b.Combine(a, b, z); // a + z b
    ExpectEqual(b, Make(1, 2, {Cmpl(2.0, -2.0), Cmpl(2.0, 0.5)}));

    CmplMatrix c(1, 2);
    c.Combine(a, Make(1, 2, {2.0, I}), z);
    ExpectEqual(c, b);
}

TEST(CmplMatrixOps, TransposeInPlaceAndInto) {
    CmplMatrix sq = Make(2, 2, {1.0, I, 2.0, 3.0});
    sq.Transpose(sq);
    ExpectEqual(sq, Make(2, 2, {1.0, 2.0, I, 3.0}));

    const CmplMatrix r = Make(2, 3, {1.0, 2.0, 3.0, 4.0, 5.0, I});
    CmplMatrix t(3, 2);
    t.Transpose(r);
    ExpectEqual(t, Make(3, 2, {1.0, 4.0, 2.0, 5.0, 3.0, I}));
}

TEST(CmplMatrixOps, ViewWritesReachTheSource) {
    CmplMatrix source(3, 4);
    source.Fill(0.0);
    {
        CmplMatrix view(source, 2, 4, 4); // rows 1 and 2
        view.At(0, 1) = I;
        view.At(1, 3) = 5.0;
        view.SetRow(1);
        EXPECT_EQ(view.RowElement(3).re, 5.0);
    }
    EXPECT_EQ(source.At(1, 1).im, 1.0);
    EXPECT_EQ(source.At(2, 3).re, 5.0);
    EXPECT_EQ(source.At(0, 1).im, 0.0);
}

TEST(CmplMatrixOps, FixedUseReshapesWithoutNewStorage) {
    CmplMatrix m;
    m.SetFixedAndResize(10, 10, 0);
    Cmpl* storage = m.Data();
    m.SetFixedAndResize(4, 25, 1);
    EXPECT_EQ(m.Data(), storage);
    EXPECT_EQ(m.Count(), 100);
    m.Resize(3, 3);
    EXPECT_EQ(m.Data(), storage);
    m.Release();
    EXPECT_EQ(m.Data(), nullptr);
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.IsFixed(), 0);
    // A matrix left in fixed use without Release frees its storage with it (no leak under
    // the sanitizer build).
    CmplMatrix kept(8, 8);
    kept.SetFixedAndResize(2, 2, 1);
}

TEST(CmplMatrixOps, AddToDiagonalOfRectangularMatrix) {
    CmplMatrix m(3, 2);
    m.Fill(0.0);
    m.AddToDiagonal(I);
    ExpectEqual(m, Make(3, 2, {I, 0.0, 0.0, I, 0.0, 0.0}));
}

} // namespace
