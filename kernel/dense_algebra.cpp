#include "kernel/dense_algebra.h"

#include <cblas.h>

#include <atomic>
#include <mutex>

// The LAPACK routine of the same library, through its Fortran interface (all arguments by
// address, 32-bit integers: the interface of a non-ILP64 OpenBLAS).
extern "C" void zgetrf_(const int* m, const int* n, void* a, const int* lda, int* ipiv, int* info);

namespace dense {

namespace {
std::atomic<bool> g_singleThreaded{false};
std::mutex g_threadsMutex;
} // namespace

void UseCallerThreadOnly() {
    if (g_singleThreaded.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(g_threadsMutex);
    if (!g_singleThreaded.load(std::memory_order_relaxed)) {
        openblas_set_num_threads(1);
        g_singleThreaded.store(true, std::memory_order_release);
    }
}

void Gemm(bool transA, bool transB, int m, int n, int k, const Cmpl& alpha, const Cmpl* a,
          int64_t lda, const Cmpl* b, int64_t ldb, const Cmpl& beta, Cmpl* c, int64_t ldc) {
    if (m <= 0 || n <= 0)
        return;
    UseCallerThreadOnly();
    // A zero inner dimension still scales C; BLAS requires valid leading dimensions then too.
    const int la = static_cast<int>(lda > 0 ? lda : 1);
    const int lb = static_cast<int>(ldb > 0 ? ldb : 1);
    cblas_zgemm(CblasRowMajor, transA ? CblasTrans : CblasNoTrans,
                transB ? CblasTrans : CblasNoTrans, m, n, k, &alpha, a, la, b, lb, &beta, c,
                static_cast<int>(ldc));
}

int Getrf(int n, Cmpl* a, int64_t lda, int* ipiv) {
    if (n <= 0)
        return 0;
    UseCallerThreadOnly();
    const int ld = static_cast<int>(lda);
    int info = 0;
    zgetrf_(&n, &n, a, &ld, ipiv, &info);
    // Fortran pivots count from 1.
    for (int f = 0; f < n; ++f)
        --ipiv[f];
    return info > 0 ? info : 0;
}

void TriangularSolve(bool lower, bool unit, bool trans, int n, int k, const Cmpl* t, int64_t ldt,
                     Cmpl* b, int64_t ldb) {
    if (n <= 0 || k <= 0)
        return;
    UseCallerThreadOnly();
    // Row-major B is the column-major Bᵀ (k × n): op(T)·X = B is Xᵀ·op(T)ᵀ = Bᵀ, a right-side
    // solve on the column-major Bᵀ with the transposition flag flipped.
    const Cmpl one(1.0, 0.0);
    cblas_ztrsm(CblasColMajor, CblasRight, lower ? CblasLower : CblasUpper,
                trans ? CblasNoTrans : CblasTrans, unit ? CblasUnit : CblasNonUnit, k, n, &one, t,
                static_cast<int>(ldt), b, static_cast<int>(ldb));
}

} // namespace dense
