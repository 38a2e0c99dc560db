#include "kernel/dense_algebra.h"

#include "kernel/parallel_for.h"
#include "kernel/thread_budget.h"

#include <cblas.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace dense {

namespace {

// The routines of the library, found when it is loaded. The LAPACK ones through their Fortran
// interface (all arguments by address, 32-bit integers: the interface of a non-ILP64 OpenBLAS).
struct SBlas {
    decltype(&cblas_zgemm) zgemm = nullptr;
    decltype(&cblas_ztrsm) ztrsm = nullptr;
    void (*zgetrf)(const int* m, const int* n, void* a, const int* lda, int* ipiv,
                   int* info) = nullptr;
    void (*zlaswp)(const int* n, void* a, const int* lda, const int* k1, const int* k2,
                   const int* ipiv, const int* incx) = nullptr;
    int (*getParallel)() = nullptr;
    int (*getThreads)() = nullptr;
    std::string error; // why it could not be loaded; empty when it was
};

template <class F> bool Find(void* library, const char* name, F& f, std::string& error) {
    f = reinterpret_cast<F>(dlsym(library, name));
    if (f == nullptr && error.empty())
        error = std::string("OpenBLAS has no ") + name;
    return f != nullptr;
}

// The pthread build of OpenBLAS is loaded here, not linked: it reads OPENBLAS_NUM_THREADS once,
// as it is loaded, and starts that many threads less one (else one per processor), which it
// then keeps. With the variable at 1 for the load it starts none, and every call runs on its
// caller's thread, so the only threads of a computation are those the suite starts for it. The
// caller's value of the variable is put back at once, for the processes it starts. (The serial
// build starts no threads either, but its calls share one work area unguarded: two threads that
// multiply at once corrupt each other's products.)
SBlas Load() {
    SBlas b;
    const char* name = "OPENBLAS_NUM_THREADS";
    const char* was = std::getenv(name);
    const std::string before = was != nullptr ? was : "";
    setenv(name, "1", 1);
    void* library = dlopen(LVX_OPENBLAS_FILE, RTLD_NOW | RTLD_LOCAL);
    if (was != nullptr)
        setenv(name, before.c_str(), 1);
    else
        unsetenv(name);
    if (library == nullptr) {
        const char* why = dlerror();
        b.error = std::string("OpenBLAS cannot be loaded: ") + (why != nullptr ? why : "");
        return b;
    }
    Find(library, "cblas_zgemm", b.zgemm, b.error);
    Find(library, "cblas_ztrsm", b.ztrsm, b.error);
    Find(library, "zgetrf_", b.zgetrf, b.error);
    Find(library, "zlaswp_", b.zlaswp, b.error);
    Find(library, "openblas_get_parallel", b.getParallel, b.error);
    Find(library, "openblas_get_num_threads", b.getThreads, b.error);
    return b;
}

const SBlas& Blas() {
    static const SBlas blas = Load();
    if (!blas.error.empty())
        throw std::runtime_error(blas.error);
    return blas;
}

// Loaded before main, while the process has one thread: changing the environment is safe only
// while no other thread may read it.
[[maybe_unused]] const bool g_loadedEarly = [] {
    try {
        Blas();
    } catch (const std::exception&) {
        // said again at the first call
    }
    return true;
}();

void Zgemm(CBLAS_ORDER order, CBLAS_TRANSPOSE ta, CBLAS_TRANSPOSE tb, int m, int n, int k,
           const void* alpha, const void* a, int lda, const void* b, int ldb, const void* beta,
           void* c, int ldc) {
    Blas().zgemm(order, ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
}

void Ztrsm(CBLAS_ORDER order, CBLAS_SIDE side, CBLAS_UPLO uplo, CBLAS_TRANSPOSE ta, CBLAS_DIAG diag,
           int m, int n, const void* alpha, const void* a, int lda, void* b, int ldb) {
    Blas().ztrsm(order, side, uplo, ta, diag, m, n, alpha, a, lda, b, ldb);
}

void Zgetrf(const int* m, const int* n, void* a, const int* lda, int* ipiv, int* info) {
    Blas().zgetrf(m, n, a, lda, ipiv, info);
}

void Zlaswp(const int* n, void* a, const int* lda, const int* k1, const int* k2, const int* ipiv,
            const int* incx) {
    Blas().zlaswp(n, a, lda, k1, k2, ipiv, incx);
}

} // namespace

int BlasThreading() {
    return Blas().getParallel();
}

int BlasThreads() {
    return Blas().getThreads();
}

namespace {

// Nanoseconds of one complex multiply-add in a product near the BLAS peak (some 45 GFLOP/s).
constexpr double kMultiplyAddNs = 0.2;
// The fewest rows or columns one piece of a product holds: enough that each piece still runs
// near the BLAS peak.
constexpr int kLeastShare = 32;

// Threads worth giving to `work` multiply-adds within the calling thread's budget.
int ThreadsFor(double work) {
    return LoopThreadsFor(work * kMultiplyAddNs);
}

void SerialGemm(bool transA, bool transB, int m, int n, int k, const Cmpl& alpha, const Cmpl* a,
                int la, const Cmpl* b, int lb, const Cmpl& beta, Cmpl* c, int lc) {
    Zgemm(CblasRowMajor, transA ? CblasTrans : CblasNoTrans, transB ? CblasTrans : CblasNoTrans, m,
          n, k, &alpha, a, la, b, lb, &beta, c, lc);
}

} // namespace

void Gemm(bool transA, bool transB, int m, int n, int k, const Cmpl& alpha, const Cmpl* a,
          int64_t lda, const Cmpl* b, int64_t ldb, const Cmpl& beta, Cmpl* c, int64_t ldc) {
    if (m <= 0 || n <= 0)
        return;
    // A zero inner dimension still scales C; BLAS requires valid leading dimensions then too.
    const int la = static_cast<int>(lda > 0 ? lda : 1);
    const int lb = static_cast<int>(ldb > 0 ? ldb : 1);
    const int lc = static_cast<int>(ldc);
    const int threads =
        m >= 2 * kLeastShare ? ThreadsFor(static_cast<double>(m) * n * std::max(k, 1)) : 1;
    if (threads <= 1) {
        SerialGemm(transA, transB, m, n, k, alpha, a, la, b, lb, beta, c, lc);
        return;
    }
    // Rows of C (rows of op(A)) in bands, one product per band: every element is the same sum
    // over the same k whatever the bands, so the product does not depend on the thread count.
    // (Bands of columns would not keep that: the BLAS treats the last columns of a product by
    // another kernel.) One band a thread, as each band packs all of op(B) again; bands start at
    // multiples of kLeastShare rows. The products of the solver are tall; a wide one stays on
    // one thread.
    const int units = (m + kLeastShare - 1) / kLeastShare;
    const int bands = std::min(threads, units);
    ParallelFor(bands, bands, [&](int band) {
        const int r0 = std::min(m, units * band / bands * kLeastShare);
        const int r1 = std::min(m, units * (band + 1) / bands * kLeastShare);
        if (r0 >= r1)
            return;
        const Cmpl* ar = transA ? a + r0 : a + static_cast<int64_t>(r0) * la;
        SerialGemm(transA, transB, r1 - r0, n, k, alpha, ar, la, b, lb, beta,
                   c + static_cast<int64_t>(r0) * lc, lc);
    });
}

namespace {

// Columns of one panel of the blocked factorisation. Systems below two panels are factored by
// ZGETRF in one call.
constexpr int kPanel = 64;

// The trailing columns [c0, c1) of the column-major n × n matrix after the panel of columns
// [j, j + w) was factored: the panel's row interchanges, U12 := L11⁻¹·A12 and
// A22 −= L21·U12. Each column's values depend only on the panel, not on how the columns are
// shared out.
void UpdateTrailing(int n, Cmpl* a, int ld, int j, int w, const int* ipiv, int c0, int c1) {
    const int cols = c1 - c0;
    Cmpl* block = a + static_cast<int64_t>(c0) * ld;
    const int k1 = j + 1, k2 = j + w, inc = 1;
    Zlaswp(&cols, block, &ld, &k1, &k2, ipiv, &inc);
    const Cmpl one(1.0, 0.0), minusOne(-1.0, 0.0);
    const Cmpl* l11 = a + j + static_cast<int64_t>(j) * ld;
    Ztrsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, w, cols, &one, l11, ld,
          block + j, ld);
    const int below = n - j - w;
    if (below > 0)
        Zgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, below, cols, w, &minusOne, l11 + w, ld,
              block + j, ld, &one, block + j + w, ld);
}

} // namespace

int Getrf(int n, Cmpl* a, int64_t lda, int* ipiv) {
    if (n <= 0)
        return 0;
    const int ld = static_cast<int>(lda);
    int info = 0;
    if (n < 2 * kPanel) {
        Zgetrf(&n, &n, a, &ld, ipiv, &info);
    } else {
        // Right-looking by panels of kPanel columns, the same steps whatever the threads: a
        // panel by ZGETRF (its pivots are those of the whole column: the rows below are all in
        // the panel), then the columns right of it. The next panel is brought up to date and
        // factored first, while the other threads update the columns beyond it (a look-ahead
        // of one panel), so the panels do not leave the threads waiting. The interchanges of
        // later panels reach the columns left of them at the end, in their order.
        std::vector<int> local(kPanel);
        auto factorPanel = [&](int j) {
            const int w = std::min(kPanel, n - j);
            const int rows = n - j;
            int panelInfo = 0;
            Zgetrf(&rows, &w, a + j + static_cast<int64_t>(j) * ld, &ld, local.data(), &panelInfo);
            for (int f = 0; f < w; ++f)
                ipiv[j + f] = local[static_cast<size_t>(f)] + j; // 1-based, whole-matrix rows
            if (panelInfo > 0 && info == 0)
                info = panelInfo + j;
        };
        factorPanel(0);
        for (int j = 0; j + kPanel < n; j += kPanel) {
            const int w = kPanel;
            const int next = j + w;
            const int nextWidth = std::min(kPanel, n - next);
            const int beyond = next + nextWidth;
            const int rest = n - beyond;
            const int pieces = rest > 0 ? (rest + kLeastShare - 1) / kLeastShare : 0;
            const double work = static_cast<double>(n - j) * (n - next) * w;
            const int threads = ThreadsFor(work);
            const int perThread = std::max(1, (pieces + 4 * threads - 1) / (4 * threads));
            const int items = 1 + (pieces + perThread - 1) / perThread;
            ParallelFor(items, threads, [&](int item) {
                if (item == 0) {
                    UpdateTrailing(n, a, ld, j, w, ipiv, next, beyond);
                    factorPanel(next);
                    return;
                }
                const int c0 = beyond + (item - 1) * perThread * kLeastShare;
                const int c1 = std::min(n, c0 + perThread * kLeastShare);
                if (c0 < c1)
                    UpdateTrailing(n, a, ld, j, w, ipiv, c0, c1);
            });
        }
        for (int j = kPanel; j < n; j += kPanel) {
            const int w = std::min(kPanel, n - j);
            const int k1 = j + 1, k2 = j + w, inc = 1;
            Zlaswp(&j, a, &ld, &k1, &k2, ipiv, &inc);
        }
    }
    // Fortran pivots count from 1.
    for (int f = 0; f < n; ++f)
        --ipiv[f];
    return info > 0 ? info : 0;
}

void TriangularSolve(bool lower, bool unit, bool trans, int n, int k, const Cmpl* t, int64_t ldt,
                     Cmpl* b, int64_t ldb) {
    if (n <= 0 || k <= 0)
        return;
    // Row-major B is the column-major Bᵀ (k × n): op(T)·X = B is Xᵀ·op(T)ᵀ = Bᵀ, a right-side
    // solve on the column-major Bᵀ with the transposition flag flipped. One call, on this
    // thread: shared out by right-hand sides its results would depend on the shares, and with
    // the few right-hand sides of the solver it is a small part of a solve.
    const Cmpl one(1.0, 0.0);
    Ztrsm(CblasColMajor, CblasRight, lower ? CblasLower : CblasUpper,
          trans ? CblasNoTrans : CblasTrans, unit ? CblasUnit : CblasNonUnit, k, n, &one, t,
          static_cast<int>(ldt), b, static_cast<int>(ldb));
}

} // namespace dense
