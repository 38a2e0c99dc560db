// CmplMatrix: the dense complex matrix of the multilayer solver and its two linear solvers.
//
// Every boundary-integral system, scattering block, state matrix and excitation vector of the
// solver is one of these. Products and eliminations run on BLAS and LAPACK (dense_algebra.h).
// Storage is row-major and contiguous (element (i, j) at data[i * cols + j]) so that a sub-block
// can be addressed as a view on another matrix's storage and whole-matrix operations run as one
// linear loop. Vectors are one-column matrices.
#pragma once

#include "model/base/cmpl.h"
#include "model/base/lvx6s_object.h"

#include <cstdint>
#include <memory>

class CmplMatrix : public lvx6s_Object {
public:
    // Above this many equations "FOM" systems are first tried iteratively; at or below it
    // elimination is cheaper than any Krylov cycle.
    static constexpr int kIterativeMinRows = 400;
    // Absolute bound of the FOM iteration: residual norm for convergence, squared norm of the
    // new Arnoldi direction for the end of a cycle, squared diagonal magnitude for a row
    // interchange in the reduced Hessenberg system.
    static constexpr double kFomTolerance = 3e-7;

    // Empty (0 x 0), owning, no storage.
    CmplMatrix() = default;
    // With fixed = 0: owns new storage of rows x cols elements (values unset). With fixed != 0
    // only the shape is recorded and no storage is attached.
    CmplMatrix(int rows, int cols, int fixed = 0);
    // A rows x cols window on source's storage starting at the linear element offset; writes go
    // to the source. Valid only while the source keeps that storage; never frees it.
    CmplMatrix(CmplMatrix& source, int rows, int cols, int64_t offset);
    ~CmplMatrix() = default;

    CmplMatrix(const CmplMatrix&) = delete;
    CmplMatrix& operator=(const CmplMatrix&) = delete;
    CmplMatrix(CmplMatrix&& other) noexcept;
    CmplMatrix& operator=(CmplMatrix&& other) noexcept;

    // Frees the storage this matrix allocated (also after it was switched to fixed use) and
    // makes it empty and owning. On a view it only detaches the view.
    void Release();
    // Sets the shape. An owning matrix (fixed flag 0) replaces its storage by rows x cols new
    // elements; a fixed one keeps its storage, which must hold rows x cols elements.
    void Resize(int rows, int cols);
    void SetFixedAndResize(int rows, int cols, int fixed);

    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    int64_t Count() const { return static_cast<int64_t>(m_rows) * m_cols; }
    int IsFixed() const { return m_fixed; }
    Cmpl* Data() { return m_data; }
    const Cmpl* Data() const { return m_data; }

    Cmpl& At(int i, int j) { return m_data[static_cast<int64_t>(i) * m_cols + j]; }
    const Cmpl& At(int i, int j) const { return m_data[static_cast<int64_t>(i) * m_cols + j]; }
    // Row cursor for loops that read one row many times.
    void SetRow(int i) { m_row = m_data + static_cast<int64_t>(i) * m_cols; }
    Cmpl& RowElement(int j) { return m_row[j]; }

    // Element k := m element k for k < Count(); m must hold at least Count() elements.
    void CopyFrom(const CmplMatrix& m);
    void Fill(const Cmpl& z);
    // (i, i) += z along the main diagonal.
    void AddToDiagonal(const Cmpl& z);
    // this := a * b. this may be a (b then square of size Cols()), b (a then square of size
    // Rows()) or both; otherwise this already has the shape a.Rows() x b.Cols().
    void Multiply(const CmplMatrix& a, const CmplMatrix& b);
    // Element k := m element k * z for k < Count().
    void Scale(const CmplMatrix& m, const Cmpl& z);
    // Element k := a element k + z * b element k for k < Count(); a and b may be this matrix.
    void Combine(const CmplMatrix& a, const CmplMatrix& b, const Cmpl& z);
    // this := transpose of m; in place (m is this) for square matrices only, otherwise this
    // already has the shape m.Cols() x m.Rows().
    void Transpose(const CmplMatrix& m);

    // SolveGauss: solves A X = B by Gaussian elimination with partial pivoting (LAPACK's
    // blocked LU, ZGETRF, for a square A).
    //   A  (in/out) n x m system matrix, m <= n unknowns; overwritten by its eliminated form
    //      (for a square A its LU factors, held column-major).
    //   B  (in/out) n x k right-hand sides; replaced by the solutions X = A^-1 B.
    // Pivots are chosen by the magnitude |re| + |im|; of equal candidates the earliest in the
    // current row order wins. Returns the growth figure e = max(1, max over pivots g of
    // max(g, 1/g)), the solver's conditioning figure of the system, or 0 when a pivot column
    // has only exact zeros (or a NaN pivot) left: A is singular and B is unusable.
    static double SolveGauss(CmplMatrix& A, CmplMatrix& B);

    // SolveFom: restarted full orthogonalisation (FOM) with Arnoldi cycles.
    //   rows  (in/out) n row arrays; row i holds the n coefficients of equation i followed by
    //         its k right-hand-side values [A row | B row]. The coefficients stay unchanged; on
    //         success the right-hand sides are replaced by the solutions.
    //   n     number of equations.
    //   m     number of unknowns; must equal n (other shapes fail with 0).
    //   k     number of right-hand sides.
    // Each right-hand side b starts from x = b and runs cycles until ||b - A x||_2 <= 3e-7.
    // Returns the total number of Arnoldi steps plus one, or 0 when a cycle did not lower the
    // residual norm: that right-hand side is set to zero and the call stops there (later
    // right-hand sides keep their values).
    static int SolveFom(Cmpl** rows, int n, int m, int k);

    // Solve: B := A^-1 B with the solver chosen by "Algorithm type". With iterative set and
    // more than 400 rows in B, FOM runs on a copy first and its step count (as a double) is
    // returned on success; otherwise, and when the iteration fails, SolveGauss(A, B) on the
    // untouched A and B gives the result.
    static double Solve(CmplMatrix& A, CmplMatrix& B, bool iterative);

private:
    void Allocate(int64_t count);

    int32_t m_rows = 0;
    int32_t m_cols = 0;
    Cmpl* m_data = nullptr;
    // 0: the storage is the matrix's own and Resize replaces it; non-zero: Resize only
    // reshapes (a view, or a matrix switched to reshape-only use).
    int32_t m_fixed = 0;
    Cmpl* m_row = nullptr;

    // The allocation this matrix made, if any: freed with the matrix whatever the fixed flag,
    // so a matrix switched to reshape-only use cannot leak its storage. Views own nothing.
    std::unique_ptr<Cmpl[]> m_store;
    int64_t m_capacity = 0; // elements reachable from m_data
};
