#include "solver/cmpl_matrix.h"

#include "kernel/dense_algebra.h"
#include "kernel/parallel_for.h"
#include "kernel/thread_budget.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

CmplMatrix::CmplMatrix(int rows, int cols, int fixed) : m_rows(rows), m_cols(cols), m_fixed(fixed) {
    if (!fixed)
        Allocate(Count());
}

CmplMatrix::CmplMatrix(CmplMatrix& source, int rows, int cols, int64_t offset)
    : m_rows(rows), m_cols(cols), m_data(source.m_data + offset), m_fixed(1),
      m_capacity(source.m_capacity - offset) {
    assert(offset >= 0 && Count() <= m_capacity);
}

CmplMatrix::CmplMatrix(CmplMatrix&& other) noexcept
    : m_rows(other.m_rows), m_cols(other.m_cols), m_data(other.m_data), m_fixed(other.m_fixed),
      m_row(other.m_row), m_store(std::move(other.m_store)), m_capacity(other.m_capacity) {
    other.m_rows = other.m_cols = 0;
    other.m_data = other.m_row = nullptr;
    other.m_fixed = 0;
    other.m_capacity = 0;
}

CmplMatrix& CmplMatrix::operator=(CmplMatrix&& other) noexcept {
    if (this != &other) {
        m_rows = other.m_rows;
        m_cols = other.m_cols;
        m_data = other.m_data;
        m_fixed = other.m_fixed;
        m_row = other.m_row;
        m_store = std::move(other.m_store);
        m_capacity = other.m_capacity;
        other.m_rows = other.m_cols = 0;
        other.m_data = other.m_row = nullptr;
        other.m_fixed = 0;
        other.m_capacity = 0;
    }
    return *this;
}

void CmplMatrix::Allocate(int64_t count) {
    // Cmpl's default constructor leaves its parts unset: new storage is not initialised.
    m_store.reset(count > 0 ? new Cmpl[static_cast<size_t>(count)] : nullptr);
    m_data = m_store.get();
    m_capacity = count > 0 ? count : 0;
    m_row = nullptr;
}

void CmplMatrix::Release() {
    m_store.reset();
    m_data = m_row = nullptr;
    m_rows = m_cols = 0;
    m_fixed = 0;
    m_capacity = 0;
}

void CmplMatrix::Resize(int rows, int cols) {
    m_rows = rows;
    m_cols = cols;
    if (!m_fixed)
        Allocate(Count());
    else
        assert(!m_data || Count() <= m_capacity); // a shape-only matrix has no storage
}

void CmplMatrix::SetFixedAndResize(int rows, int cols, int fixed) {
    m_fixed = fixed;
    Resize(rows, cols);
}

void CmplMatrix::CopyFrom(const CmplMatrix& m) {
    if (&m != this)
        std::copy(m.m_data, m.m_data + Count(), m_data);
}

void CmplMatrix::Fill(const Cmpl& z) {
    std::fill(m_data, m_data + Count(), z);
}

void CmplMatrix::AddToDiagonal(const Cmpl& z) {
    const int n = std::min(m_rows, m_cols);
    for (int i = 0; i < n; ++i)
        At(i, i) += z;
}

void CmplMatrix::Multiply(const CmplMatrix& a, const CmplMatrix& b) {
    const Cmpl one(1.0, 0.0), zero(0.0, 0.0);
    if (&a == this && &b == this) {
        // this := this²: both factors are overwritten as the product forms, so multiply a copy.
        CmplMatrix copy(m_rows, m_cols);
        copy.CopyFrom(*this);
        Multiply(copy, copy);
        return;
    }
    // In place, the factor that is this matrix is copied a band at a time (rows for a right
    // multiplication, columns for a left one), so the work storage stays a small multiple of
    // one band whatever the size.
    constexpr int kBand = 64;
    if (&a == this) {
        // Right multiplication: rows r … r + h − 1 := (those rows) · b, b square of size cols.
        std::vector<Cmpl> band(static_cast<size_t>(std::min(kBand, std::max(m_rows, 1))) *
                               static_cast<size_t>(m_cols));
        for (int r = 0; r < m_rows; r += kBand) {
            const int h = std::min(kBand, m_rows - r);
            Cmpl* rows = m_data + static_cast<int64_t>(r) * m_cols;
            std::copy(rows, rows + static_cast<int64_t>(h) * m_cols, band.data());
            dense::Gemm(false, false, h, m_cols, m_cols, one, band.data(), m_cols, b.m_data,
                        b.m_cols, zero, rows, m_cols);
        }
        return;
    }
    if (&b == this) {
        // Left multiplication: columns c … c + w − 1 := a · (those columns), a square of size
        // rows.
        std::vector<Cmpl> band(static_cast<size_t>(m_rows) *
                               static_cast<size_t>(std::min(kBand, std::max(m_cols, 1))));
        for (int c = 0; c < m_cols; c += kBand) {
            const int w = std::min(kBand, m_cols - c);
            for (int i = 0; i < m_rows; ++i) {
                const Cmpl* src = m_data + static_cast<int64_t>(i) * m_cols + c;
                std::copy(src, src + w, band.data() + static_cast<int64_t>(i) * w);
            }
            dense::Gemm(false, false, m_rows, w, m_rows, one, a.m_data, a.m_cols, band.data(), w,
                        zero, m_data + c, m_cols);
        }
        return;
    }
    // (i, j) := Σ_k a(i, k) b(k, j) over the shape this matrix already has.
    dense::Gemm(false, false, m_rows, m_cols, a.m_cols, one, a.m_data, a.m_cols, b.m_data, b.m_cols,
                zero, m_data, m_cols);
}

void CmplMatrix::Scale(const CmplMatrix& m, const Cmpl& z) {
    const int64_t n = Count();
    for (int64_t k = 0; k < n; ++k)
        m_data[k].SetProduct(m.m_data[k], z);
}

void CmplMatrix::Combine(const CmplMatrix& a, const CmplMatrix& b, const Cmpl& z) {
    const int64_t n = Count();
    if (&a == this && &b == this) {
        const Cmpl factor = 1.0 + z;
        for (int64_t k = 0; k < n; ++k)
            m_data[k] *= factor;
    } else if (&b == this) {
        for (int64_t k = 0; k < n; ++k) {
            m_data[k] *= z;
            m_data[k] += a.m_data[k];
        }
    } else {
        for (int64_t k = 0; k < n; ++k) {
            const Cmpl ak = a.m_data[k];
            m_data[k] = ak;
            m_data[k].AddProduct(z, b.m_data[k]);
        }
    }
}

void CmplMatrix::Transpose(const CmplMatrix& m) {
    if (&m == this) {
        assert(m_rows == m_cols);
        // By tiles: tile row I swaps each tile (I, J), J > I, with the transpose of tile (J, I)
        // and transposes its diagonal tile. No two tile rows touch one element, so they are
        // shared out (one at a time, as their lengths differ).
        constexpr int kTile = 32;
        const int n = m_rows;
        const int tiles = (n + kTile - 1) / kTile;
        ParallelFor(tiles, LoopThreadsFor(static_cast<double>(n) * n), [this, n, tiles](int I) {
            const int i0 = I * kTile, i1 = std::min(n, i0 + kTile);
            for (int J = I; J < tiles; ++J) {
                const int k0 = J * kTile, k1 = std::min(n, k0 + kTile);
                for (int i = i0; i < i1; ++i)
                    for (int k = std::max(k0, i + 1); k < k1; ++k)
                        std::swap(At(k, i), At(i, k));
            }
        });
        return;
    }
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_cols; ++j)
            At(i, j) = m.At(j, i);
}

namespace {

// 1 / z with Smith's scaling: the plain conj(z) / |z|² underflows |z|² for |z| below about
// 1e-154 and would turn a tiny but valid pivot into 0 / 0.
Cmpl ScaledInverse(const Cmpl& z) {
    if (std::fabs(z.re) >= std::fabs(z.im)) {
        const double r = z.im / z.re;
        const double d = z.re + z.im * r;
        return Cmpl(1.0 / d, -r / d);
    }
    const double r = z.re / z.im;
    const double d = z.re * r + z.im;
    return Cmpl(r / d, -1.0 / d);
}

// Elimination with the pivot permutation kept as an index (rows of A and B never move), for
// systems of more equations than unknowns, which LAPACK's square factorisation does not serve:
// the pivot rule, growth figure and singular outcome are those of SolveGauss.
double EliminateByRows(Cmpl* aData, int n, int unknowns, Cmpl* bData, int nb) {

    // p[f]: the row of A (and B) that holds equation position f; rows are never moved.
    std::vector<int> p(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        p[static_cast<size_t>(i)] = i;
    auto rowA = [&](int position) {
        return aData + static_cast<int64_t>(p[static_cast<size_t>(position)]) * unknowns;
    };
    auto rowB = [&](int position) {
        return bData + static_cast<int64_t>(p[static_cast<size_t>(position)]) * nb;
    };

    double e = 1.0;
    for (int f = 0; f < unknowns; ++f) {
        // Partial pivoting by |re| + |im|; a candidate must be strictly larger to win, so of
        // equal magnitudes the earliest position in the current order is kept.
        int best = f;
        double g =
            f < n ? aData[static_cast<int64_t>(p[static_cast<size_t>(f)]) * unknowns + f].AbsSum()
                  : 0.0;
        for (int r = f + 1; r < n; ++r) {
            const double magnitude = rowA(r)[f].AbsSum();
            if (magnitude > g) {
                g = magnitude;
                best = r;
            }
        }
        // No non-zero candidate (or a NaN pivot): the column is linearly dependent on those
        // already eliminated, A is singular.
        if (!(g > 0.0))
            return 0.0;
        std::swap(p[static_cast<size_t>(f)], p[static_cast<size_t>(best)]);
        // Growth figure: the largest pivot or inverse pivot met so far.
        e = std::max(1.0 / g, std::max(g, e));

        Cmpl* pivotA = rowA(f);
        Cmpl* pivotB = rowB(f);
        const Cmpl inverse = ScaledInverse(pivotA[f]);
        for (int k = f + 1; k < n; ++k) {
            // Equation k := equation k − factor · pivot equation, factor = a_kf / a_ff; the
            // eliminated element itself is never read again and is not written.
            Cmpl* ak = rowA(k);
            Cmpl* bk = rowB(k);
            const Cmpl factor = ak[f] * inverse;
            for (int l = f + 1; l < unknowns; ++l)
                ak[l].SubtractProduct(factor, pivotA[l]);
            for (int l = 0; l < nb; ++l)
                bk[l].SubtractProduct(factor, pivotB[l]);
        }
        // Pivot equation divided by its pivot: unit diagonal for the back substitution.
        for (int l = f + 1; l < unknowns; ++l)
            pivotA[l] *= inverse;
        for (int l = 0; l < nb; ++l)
            pivotB[l] *= inverse;
    }

    // Back substitution on the unit upper triangle, column by column from the last unknown:
    // x_k −= u_kj x_j for every earlier position k.
    for (int j = unknowns - 1; j >= 1; --j) {
        const Cmpl* bj = rowB(j);
        for (int k = 0; k < j; ++k) {
            const Cmpl ukj = rowA(k)[j];
            Cmpl* bk = rowB(k);
            for (int l = 0; l < nb; ++l)
                bk[l].SubtractProduct(ukj, bj[l]);
        }
    }

    // Unknown k sits in row p[k]; put the rows of B into natural order by following the
    // cycles of p with one spare row.
    std::vector<Cmpl> spare(static_cast<size_t>(nb));
    std::vector<char> placed(static_cast<size_t>(n), 0);
    auto rowOf = [&](int r) { return bData + static_cast<int64_t>(r) * nb; };
    for (int start = 0; start < n; ++start) {
        if (placed[static_cast<size_t>(start)])
            continue;
        std::copy(rowOf(start), rowOf(start) + nb, spare.begin());
        int k = start;
        for (;;) {
            placed[static_cast<size_t>(k)] = 1;
            const int from = p[static_cast<size_t>(k)];
            if (from == start) {
                std::copy(spare.begin(), spare.end(), rowOf(k));
                break;
            }
            std::copy(rowOf(from), rowOf(from) + nb, rowOf(k));
            k = from;
        }
    }
    return e;
}

} // namespace

double CmplMatrix::SolveGauss(CmplMatrix& A, CmplMatrix& B) {
    const int n = A.m_rows;
    const int unknowns = A.m_cols;
    const int nb = B.m_cols;
    assert(B.m_rows == n && unknowns <= n);
    if (unknowns != n)
        return EliminateByRows(A.m_data, n, unknowns, B.m_data, nb);
    if (n == 0)
        return 1.0;

    // LAPACK factors column-major storage: transposed in place, the row-major A is A held
    // column-major, so ZGETRF's row interchanges are the row pivoting of the elimination (its
    // pivot is the first candidate of largest |re| + |im| in the current row order, as here).
    A.Transpose(A);
    std::vector<int> pivots(static_cast<size_t>(n));
    dense::Getrf(n, A.m_data, n, pivots.data());

    // The pivots are U's diagonal, each the value its column had when it was chosen. The
    // growth figure is the largest pivot or inverse pivot; a pivot column with only exact zeros
    // (or a NaN) left leaves an exact zero (or a NaN) there: A is singular.
    double e = 1.0;
    for (int f = 0; f < n; ++f) {
        const double g = A.m_data[static_cast<int64_t>(f) * n + f].AbsSum();
        if (!(g > 0.0))
            return 0.0;
        e = std::max(1.0 / g, std::max(g, e));
    }

    // B := U⁻¹ L⁻¹ Pᵀ B: the interchanges in their order, then the two triangles.
    for (int f = 0; f < n; ++f) {
        const int r = pivots[static_cast<size_t>(f)];
        if (r != f)
            std::swap_ranges(B.m_data + static_cast<int64_t>(f) * nb,
                             B.m_data + static_cast<int64_t>(f + 1) * nb,
                             B.m_data + static_cast<int64_t>(r) * nb);
    }
    dense::TriangularSolve(true, true, false, n, nb, A.m_data, n, B.m_data, nb);
    dense::TriangularSolve(false, false, false, n, nb, A.m_data, n, B.m_data, nb);
    return e;
}

namespace {

double SquaredNorm(const std::vector<Cmpl>& v) {
    double s = 0.0;
    for (const Cmpl& z : v)
        s += z.Norm();
    return s;
}

// r := b − A x for right-hand side c of the augmented rows; returns ||r||_2.
double Residual(Cmpl** rows, int n, int c, const std::vector<Cmpl>& x, std::vector<Cmpl>& r) {
    for (int i = 0; i < n; ++i) {
        const Cmpl* ai = rows[i];
        Cmpl sum = ai[n + c];
        for (int j = 0; j < n; ++j)
            sum.SubtractProduct(ai[j], x[static_cast<size_t>(j)]);
        r[static_cast<size_t>(i)] = sum;
    }
    return std::sqrt(SquaredNorm(r));
}

} // namespace

int CmplMatrix::SolveFom(Cmpl** rows, int n, int m, int k) {
    if (m != n || n < 0 || k < 0)
        return 0;
    const double tol = kFomTolerance;
    const size_t un = static_cast<size_t>(n);

    std::vector<Cmpl> x(un), r(un), w(un);
    // Krylov basis v_0, v_1, ... and the columns of the Hessenberg matrix H (column j holds
    // rows 0 … j + 1), both grown as a cycle needs them and reused by the next cycles.
    std::vector<std::vector<Cmpl>> v;
    std::vector<std::vector<Cmpl>> h;
    std::vector<Cmpl> mult(un), g(un + 1), y(un);
    std::vector<char> swapped(un);

    int64_t steps = 0;
    for (int c = 0; c < k; ++c) {
        for (int i = 0; i < n; ++i)
            x[static_cast<size_t>(i)] = rows[i][n + c];
        double beta = Residual(rows, n, c, x, r);
        while (beta > tol) {
            const double beta0 = beta;
            if (v.empty())
                v.emplace_back(un);
            for (size_t i = 0; i < un; ++i)
                v[0][i] = r[i] / beta;
            std::fill(g.begin(), g.end(), Cmpl(0.0, 0.0));
            g[0] = beta;

            // Arnoldi: A V_j = V_{j+1} H_j. The Galerkin condition of FOM, H_j y = β e_1 on the
            // square part, is reduced to upper-triangular form as the columns arrive, by
            // elimination of each sub-diagonal entry with a row interchange when the diagonal
            // is too small to divide by.
            int last = -1;
            for (int kk = 0; kk < m; ++kk) {
                ++steps;
                const std::vector<Cmpl>& vk = v[static_cast<size_t>(kk)];
                for (int i = 0; i < n; ++i) {
                    const Cmpl* ai = rows[i];
                    Cmpl sum(0.0, 0.0);
                    for (int j = 0; j < n; ++j)
                        sum.AddProduct(ai[j], vk[static_cast<size_t>(j)]);
                    w[static_cast<size_t>(i)] = sum;
                }
                if (h.size() <= static_cast<size_t>(kk))
                    h.emplace_back(static_cast<size_t>(kk) + 2);
                std::vector<Cmpl>& hk = h[static_cast<size_t>(kk)];
                std::fill(hk.begin(), hk.end(), Cmpl(0.0, 0.0));
                // Modified Gram-Schmidt: h_jk = <w, v_j>, w −= h_jk v_j.
                for (int j = 0; j <= kk; ++j) {
                    const std::vector<Cmpl>& vj = v[static_cast<size_t>(j)];
                    Cmpl dot(0.0, 0.0);
                    for (size_t i = 0; i < un; ++i) {
                        Cmpl t = w[i];
                        dot += t.MultiplyConjugate(vj[i]);
                    }
                    hk[static_cast<size_t>(j)] = dot;
                    for (size_t i = 0; i < un; ++i)
                        w[i].SubtractProduct(dot, vj[i]);
                }
                const double s = SquaredNorm(w);
                // The interchanges and eliminations of the earlier columns, in their order.
                for (int i = 0; i < kk; ++i) {
                    const size_t ui = static_cast<size_t>(i);
                    if (swapped[ui])
                        std::swap(hk[ui], hk[ui + 1]);
                    hk[ui + 1].SubtractProduct(hk[ui], mult[ui]);
                }
                if (s <= tol || kk == m - 1) {
                    last = kk; // (nearly) invariant subspace, or the whole space
                    break;
                }
                const double hnext = std::sqrt(s);
                const size_t uk = static_cast<size_t>(kk);
                hk[uk + 1] = hnext;
                if (v.size() <= uk + 1)
                    v.emplace_back(un);
                for (size_t i = 0; i < un; ++i)
                    v[uk + 1][i] = w[i] / hnext;
                // With a tiny diagonal, pivot on the sub-diagonal entry √s instead: rows kk and
                // kk + 1 trade places in this and (as they arrive) every later column and in g.
                // The multiplier then eliminates the former diagonal now below the pivot.
                swapped[uk] = hk[uk].Norm() <= tol;
                if (swapped[uk]) {
                    std::swap(hk[uk], hk[uk + 1]);
                    std::swap(g[uk], g[uk + 1]);
                }
                mult[uk] = hk[uk + 1] / hk[uk];
                hk[uk + 1] = 0.0;
                g[uk + 1].SubtractProduct(g[uk], mult[uk]);
            }

            // Back substitution U y = g on the reduced system of this cycle.
            bool solvable = true;
            for (int i = last; i >= 0; --i) {
                const size_t ui = static_cast<size_t>(i);
                Cmpl sum = g[ui];
                for (int j = i + 1; j <= last; ++j)
                    sum.SubtractProduct(h[static_cast<size_t>(j)][ui], y[static_cast<size_t>(j)]);
                const Cmpl& diagonal = h[ui][ui];
                if (diagonal == 0.0) {
                    solvable = false; // the Galerkin system of this cycle is singular
                    break;
                }
                y[ui] = sum / diagonal;
            }
            if (solvable) {
                // x := x + V y
                for (int j = 0; j <= last; ++j) {
                    const std::vector<Cmpl>& vj = v[static_cast<size_t>(j)];
                    const Cmpl yj = y[static_cast<size_t>(j)];
                    for (size_t i = 0; i < un; ++i)
                        x[i].AddProduct(yj, vj[i]);
                }
                beta = Residual(rows, n, c, x, r);
            }
            // A cycle that does not lower the residual norm (or ends in NaN) means the
            // iteration stagnates: give up on this system.
            if (!solvable || !(beta < beta0)) {
                for (int i = 0; i < n; ++i)
                    rows[i][n + c] = 0.0;
                return 0;
            }
        }
        for (int i = 0; i < n; ++i)
            rows[i][n + c] = x[static_cast<size_t>(i)];
    }
    return static_cast<int>(std::min<int64_t>(steps + 1, INT_MAX));
}

double CmplMatrix::Solve(CmplMatrix& A, CmplMatrix& B, bool iterative) {
    if (iterative && B.m_rows > kIterativeMinRows && A.m_rows == A.m_cols && A.m_rows == B.m_rows) {
        const int n = A.m_rows;
        const int nb = B.m_cols;
        // [A | B] in one temporary block, one row array per equation.
        CmplMatrix augmented(n, n + nb);
        std::vector<Cmpl*> rows(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            Cmpl* row = &augmented.At(i, 0);
            std::copy(&A.At(i, 0), &A.At(i, 0) + n, row);
            std::copy(&B.At(i, 0), &B.At(i, 0) + nb, row + n);
            rows[static_cast<size_t>(i)] = row;
        }
        const int steps = SolveFom(rows.data(), n, n, nb);
        if (steps > 0) {
            for (int i = 0; i < n; ++i)
                std::copy(rows[static_cast<size_t>(i)] + n, rows[static_cast<size_t>(i)] + n + nb,
                          &B.At(i, 0));
            return steps;
        }
    }
    return SolveGauss(A, B);
}
