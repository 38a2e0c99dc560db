// Dense complex linear algebra on OpenBLAS: the matrix product, the LU factorisation with row
// interchanges and the triangular solves that the Green-function matrices and the solver's
// systems are built from.
//
// Every matrix is an array of `Cmpl` (consecutive (re, im) pairs, the layout of a BLAS double
// complex). Unless said otherwise storage is row-major: element (i, j) at a[i * ld + j].
//
// Threads. The pthread build of OpenBLAS is loaded with one thread (cmake/LvxBlas.cmake,
// dense_algebra.cpp): it starts no thread of its own, and every BLAS call runs on the thread that
// makes it. A large product (by bands of rows) and a large factorisation (by bands of the
// columns right of each panel) are split over the threads of the calling thread's budget
// (thread_budget.h), each piece one BLAS call; what every element computes does not depend on
// the pieces, so the results are the same to the bit on any number of threads. The triangular
// solves run on the calling thread. Several threads may call these routines at once. The
// routines throw std::runtime_error when the library cannot be loaded.
#pragma once

#include "model/base/cmpl.h"

#include <cstdint>

namespace dense {

// The threading of the OpenBLAS build the process runs with (0 serial, 1 pthreads, 2 OpenMP),
// and the threads it runs a call on.
int BlasThreading();
int BlasThreads();

// C := alpha · op(A) · op(B) + beta · C (ZGEMM), all row-major.
//   transA, transB  op(X) = Xᵀ when set (no conjugation), X otherwise.
//   m, n, k         op(A) is m × k, op(B) is k × n, C is m × n; nothing happens when m or n
//                   is 0; with k = 0, C := beta · C.
//   a, lda          A with its row stride (lda ≥ its column count).
//   b, ldb          B likewise.
//   c, ldc          C (in/out); must not overlap A or B.
void Gemm(bool transA, bool transB, int m, int n, int k, const Cmpl& alpha, const Cmpl* a,
          int64_t lda, const Cmpl* b, int64_t ldb, const Cmpl& beta, Cmpl* c, int64_t ldc);

// LU factorisation with partial pivoting of the n × n matrix A held COLUMN-major (element
// (i, j) at a[i + j * lda]): A = P·L·U, L unit lower, U upper, both written over A; ipiv[f]
// (0-based) is the row interchanged with row f at step f. The pivot of each column is the first
// candidate of largest |re| + |im| in the current row order (IZAMAX). ZGETRF itself below 128
// equations; above, right-looking by panels of 64 columns (each by ZGETRF) with the columns
// right of a panel shared over the budget's threads. Returns 0, or f + 1 when U(f, f) is
// exactly zero (the factorisation is still completed).
int Getrf(int n, Cmpl* a, int64_t lda, int* ipiv);

// Solves op(T) · X = B in place of B (ZTRSM, left side, alpha 1) for a triangular T held
// COLUMN-major and B row-major (n × k, row stride ldb).
//   lower     T is lower (else upper) triangular in its column-major storage.
//   unit      T has a unit diagonal (not read).
//   trans     op(T) = Tᵀ (no conjugation), else T.
void TriangularSolve(bool lower, bool unit, bool trans, int n, int k, const Cmpl* t, int64_t ldt,
                     Cmpl* b, int64_t ldb);

} // namespace dense
