// The thread budget of a computation: read anew at every loop, never passed on to the items of
// a loop, its helper threads kept for the scope's loops and gone with the scope; and the
// dense algebra on any budget gives the same bits as on one thread, on the serial BLAS.
#include "kernel/dense_algebra.h"
#include "kernel/parallel_for.h"
#include "kernel/thread_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dirent.h>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

int ThreadsOfThisProcess() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            n += e->d_name[0] != '.' ? 1 : 0;
        closedir(d);
    }
    return n;
}

TEST(ThreadBudget, FixedCountRaisedByTheLenderAtEveryRead) {
    EXPECT_EQ(LoopThreads(), 1); // no budget on this thread
    std::atomic<int> granted{1};
    CThreadBudget budget(2, [&] { return granted.load(); });
    CThreadBudgetScope scope(&budget);
    struct Case {
        int granted, expected;
    };
    for (const Case c : {Case{1, 2}, Case{6, 6}, Case{3, 3}, Case{0, 2}, Case{-4, 2}}) {
        granted = c.granted;
        EXPECT_EQ(LoopThreads(), c.expected) << "granted " << c.granted;
    }
    budget.SetFixed(0);
    granted = 0;
    EXPECT_EQ(LoopThreads(), 1);
    EXPECT_EQ(LoopThreadsFor(1e3), 1); // too little work for a second thread
    granted = 8;
    EXPECT_EQ(LoopThreadsFor(1e12), 8);
}

TEST(ThreadBudget, ScopesNestAndRestore) {
    CThreadBudget outer(3), inner(5);
    {
        CThreadBudgetScope a(&outer);
        EXPECT_EQ(LoopThreads(), 3);
        {
            CThreadBudgetScope b(&inner);
            EXPECT_EQ(LoopThreads(), 5);
            CThreadBudgetScope none(nullptr);
            EXPECT_EQ(LoopThreads(), 1);
            EXPECT_EQ(CurrentLoopPool(), nullptr);
        }
        EXPECT_EQ(LoopThreads(), 3);
    }
    EXPECT_EQ(LoopThreads(), 1);
}

// Every item of a loop runs on one thread: neither the helpers nor the calling thread see the
// budget inside an item, so a loop in an item never splits again.
TEST(ThreadBudget, ItemsOfALoopHaveNoBudget) {
    CThreadBudget budget(4);
    CThreadBudgetScope scope(&budget);
    std::atomic<int> seenAbove1{0}, items{0};
    ParallelFor(64, LoopThreads(), [&](int) {
        ++items;
        if (LoopThreads() != 1 || CurrentLoopPool() != nullptr)
            ++seenAbove1;
    });
    EXPECT_EQ(items.load(), 64);
    EXPECT_EQ(seenAbove1.load(), 0);
    EXPECT_EQ(LoopThreads(), 4); // and the calling thread has its budget back
}

TEST(ThreadBudget, HelpersAreKeptForTheScopesLoopsAndEndWithIt) {
    // The thread sanitizer's runtime starts its own thread at the first thread a process makes;
    // one made and joined first keeps that thread out of the count.
    std::thread([] {}).join();
    const int before = ThreadsOfThisProcess();
    std::set<std::thread::id> helpers;
    {
        CThreadBudget budget(4);
        CThreadBudgetScope scope(&budget);
        std::mutex lock;
        for (int loop = 0; loop < 50; ++loop)
            ParallelFor(8, 4, [&](int) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                std::lock_guard<std::mutex> guard(lock);
                helpers.insert(std::this_thread::get_id());
            });
        // The calling thread and at most three helpers ran all fifty loops.
        EXPECT_LE(helpers.size(), 4u);
        EXPECT_GE(helpers.size(), 2u);
        ASSERT_NE(CurrentLoopPool(), nullptr);
        EXPECT_LE(CurrentLoopPool()->Size(), 3);
        EXPECT_EQ(ThreadsOfThisProcess(), before + CurrentLoopPool()->Size());
    }
    EXPECT_EQ(ThreadsOfThisProcess(), before);
}

TEST(ThreadBudget, AFailingItemOfAPooledLoopReachesTheCaller) {
    CThreadBudget budget(3);
    CThreadBudgetScope scope(&budget);
    for (int loop = 0; loop < 3; ++loop) {
        EXPECT_THROW(ParallelFor(40, 3,
                                 [](int k) {
                                     if (k == 17)
                                         throw std::runtime_error("item 17");
                                 }),
                     std::runtime_error);
        std::atomic<int> runs{0};
        ParallelFor(40, 3, [&](int) { ++runs; }); // the pool serves the next loop
        EXPECT_EQ(runs.load(), 40);
    }
}

TEST(ParallelForRanges, CoversEveryItemOnceInRangesOfTheGrain) {
    for (int threads : {1, 3, 8}) {
        for (int count : {0, 1, 31, 32, 100, 1000}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            std::mutex lock;
            std::vector<std::pair<int, int>> ranges;
            ParallelForRanges(count, threads, 32, [&](int b, int e) {
                for (int k = b; k < e; ++k)
                    ++runs[static_cast<size_t>(k)];
                std::lock_guard<std::mutex> guard(lock);
                ranges.emplace_back(b, e);
            });
            for (int k = 0; k < count; ++k)
                ASSERT_EQ(runs[static_cast<size_t>(k)].load(), 1) << threads << " " << count;
            for (const auto& [b, e] : ranges)
                EXPECT_TRUE(e - b >= 32 || ranges.size() == 1u)
                    << b << ".." << e << " of " << count;
            if (threads == 1) {
                EXPECT_LE(ranges.size(), 1u);
            }
        }
    }
}

std::vector<Cmpl> RandomMatrix(size_t count, uint64_t seed, double scale = 1.0) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<Cmpl> m(count);
    for (Cmpl& z : m)
        z = Cmpl(u(rng) * scale, u(rng) * scale);
    return m;
}

bool SameBits(const std::vector<Cmpl>& a, const std::vector<Cmpl>& b) {
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].re != b[k].re || a[k].im != b[k].im)
            return false;
    return a.size() == b.size();
}

// The shares of a product, a factorisation or a solve are each one serial BLAS call: on any
// budget every element is the same sum as on one thread.
TEST(DenseAlgebraThreads, TheSameBitsOnAnyBudget) {
    const int m = 300, n = 260, k = 410;
    const auto a = RandomMatrix(static_cast<size_t>(m) * k, 1);
    const auto b = RandomMatrix(static_cast<size_t>(k) * n, 2);
    const int order = 333; // five panels and a part, above the single-call size
    auto system = RandomMatrix(static_cast<size_t>(order) * order, 3, 0.4 / order);
    for (int i = 0; i < order; ++i)
        system[static_cast<size_t>(i) * order + i] += 0.5;
    const auto rhs = RandomMatrix(static_cast<size_t>(order) * 21, 4);
    const auto wide = RandomMatrix(static_cast<size_t>(700) * 300, 5);
    const Cmpl one(1.0, 0.0), half(0.5, -0.25);

    struct SResult {
        std::vector<Cmpl> nn, tn, nt, lu, x;
        std::vector<int> pivots;
        int info = -1;
    };
    auto run = [&](int threads) {
        CThreadBudget budget(threads);
        CThreadBudgetScope scope(&budget);
        SResult r;
        r.nn.assign(static_cast<size_t>(m) * n, Cmpl(0.0, 0.0));
        r.tn = r.nn;
        dense::Gemm(false, false, m, n, k, one, a.data(), k, b.data(), n, Cmpl(0.0, 0.0),
                    r.nn.data(), n);
        // Aᵀ as a k × m matrix read transposed; C = Aᵀᵀ·B plus half of what C held.
        std::vector<Cmpl> at(static_cast<size_t>(k) * m);
        for (int i = 0; i < m; ++i)
            for (int p = 0; p < k; ++p)
                at[static_cast<size_t>(p) * m + i] = a[static_cast<size_t>(i) * k + p];
        r.tn = r.nn;
        dense::Gemm(true, false, m, n, k, one, at.data(), m, b.data(), n, half, r.tn.data(), n);
        // A wide product (the columns split): 20 × 300 · (700 × 300)ᵀ.
        r.nt.assign(static_cast<size_t>(20) * 700, Cmpl(0.0, 0.0));
        dense::Gemm(false, true, 20, 700, 300, one, a.data(), 300, wide.data(), 300, Cmpl(0.0, 0.0),
                    r.nt.data(), 700);
        r.lu = system;
        r.pivots.assign(order, -1);
        r.info = dense::Getrf(order, r.lu.data(), order, r.pivots.data());
        r.x = rhs;
        dense::TriangularSolve(true, true, false, order, 21, r.lu.data(), order, r.x.data(), 21);
        dense::TriangularSolve(false, false, false, order, 21, r.lu.data(), order, r.x.data(), 21);
        return r;
    };
    const SResult one1 = run(1);
    EXPECT_EQ(one1.info, 0);
    for (int threads : {2, 3, 8}) {
        SCOPED_TRACE(threads);
        const SResult r = run(threads);
        EXPECT_TRUE(SameBits(r.nn, one1.nn));
        EXPECT_TRUE(SameBits(r.tn, one1.tn));
        EXPECT_TRUE(SameBits(r.nt, one1.nt));
        EXPECT_TRUE(SameBits(r.lu, one1.lu));
        EXPECT_EQ(r.pivots, one1.pivots);
        EXPECT_TRUE(SameBits(r.x, one1.x));
    }
}

// Textbook elimination with partial pivoting, column by column: the pivot the first of largest
// |re| + |im| in the column (the rule of IZAMAX).
std::vector<int> ReferencePivots(int n, std::vector<Cmpl> a) {
    std::vector<int> piv(n);
    for (int j = 0; j < n; ++j) {
        int p = j;
        for (int i = j + 1; i < n; ++i)
            if (a[static_cast<size_t>(j) * n + i].AbsSum() >
                a[static_cast<size_t>(j) * n + p].AbsSum())
                p = i;
        piv[j] = p;
        for (int c = 0; c < n; ++c)
            std::swap(a[static_cast<size_t>(c) * n + j], a[static_cast<size_t>(c) * n + p]);
        const Cmpl d = a[static_cast<size_t>(j) * n + j];
        for (int i = j + 1; i < n; ++i) {
            const Cmpl l = a[static_cast<size_t>(j) * n + i] / d;
            a[static_cast<size_t>(j) * n + i] = l;
            for (int c = j + 1; c < n; ++c)
                a[static_cast<size_t>(c) * n + i] -= l * a[static_cast<size_t>(c) * n + j];
        }
    }
    return piv;
}

// The factors by panels are those of the whole matrix: P·L·U gives back A, and the pivots are
// those of elimination column by column (the largest |re| + |im| of each column, the earliest
// of equal ones).
TEST(DenseAlgebraThreads, PanelFactorsReproduceTheMatrix) {
    const int n = 200;
    auto a0 = RandomMatrix(static_cast<size_t>(n) * n, 7); // column-major, no dominant diagonal
    const std::vector<int> reference = ReferencePivots(n, a0);
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        CThreadBudget budget(threads);
        CThreadBudgetScope scope(&budget);
        auto lu = a0;
        std::vector<int> piv(n);
        ASSERT_EQ(dense::Getrf(n, lu.data(), n, piv.data()), 0);
        // Column j of L·U, then the interchanges undone in reverse order, is column j of A;
        // an interchange in the wrong place would leave an error of order 1.
        double worst = 0.0;
        for (int j = 0; j < n; ++j) {
            std::vector<Cmpl> col(n, Cmpl(0.0, 0.0));
            for (int i = 0; i < n; ++i)
                for (int p = 0; p <= std::min(i, j); ++p) {
                    const Cmpl l = p == i ? Cmpl(1.0, 0.0) : lu[static_cast<size_t>(p) * n + i];
                    col[i] += l * lu[static_cast<size_t>(j) * n + p];
                }
            for (int f = n - 1; f >= 0; --f)
                std::swap(col[f], col[piv[f]]);
            for (int i = 0; i < n; ++i) {
                const Cmpl d = col[i] - a0[static_cast<size_t>(j) * n + i];
                worst = std::max(worst, d.AbsSum());
            }
        }
        EXPECT_LT(worst, 1e-12);
        EXPECT_EQ(piv, reference);
    }
}

// The library is loaded with one thread: it started none of its own, and it runs each call on
// the caller's thread.
TEST(DenseAlgebraThreads, TheBlasStartsNoThread) {
    EXPECT_EQ(dense::BlasThreads(), 1);
    EXPECT_EQ(dense::BlasThreading(), 1); // the pthread build
    // The thread sanitizer's runtime keeps a thread of its own; a linked pthread build would
    // have added one per processor less one.
#if defined(__SANITIZE_THREAD__)
    EXPECT_LE(ThreadsOfThisProcess(), 2);
#else
    EXPECT_EQ(ThreadsOfThisProcess(), 1);
#endif
}

// Products made at the same moment on many threads are each the product made alone (the
// serial build of the library shares one work area between its callers, and corrupts them).
TEST(DenseAlgebraThreads, ProductsAtOnceOnManyThreadsAreThoseMadeAlone) {
    const int threads = 12, n = 300;
    std::vector<std::vector<Cmpl>> a, b, alone;
    const Cmpl one(1.0, 0.0), zero(0.0, 0.0);
    for (int t = 0; t < threads; ++t) {
        a.push_back(RandomMatrix(static_cast<size_t>(n) * n, 100 + t));
        b.push_back(RandomMatrix(static_cast<size_t>(n) * n, 200 + t));
        alone.emplace_back(static_cast<size_t>(n) * n);
        dense::Gemm(false, false, n, n, n, one, a[t].data(), n, b[t].data(), n, zero,
                    alone[t].data(), n);
    }
    std::atomic<int> wrong{0};
    for (int round = 0; round < 10; ++round) {
        std::vector<std::thread> running;
        for (int t = 0; t < threads; ++t)
            running.emplace_back([&, t] {
                std::vector<Cmpl> c(static_cast<size_t>(n) * n);
                for (int rep = 0; rep < 3; ++rep) {
                    dense::Gemm(false, false, n, n, n, one, a[t].data(), n, b[t].data(), n, zero,
                                c.data(), n);
                    if (!SameBits(c, alone[t]))
                        ++wrong;
                }
            });
        for (std::thread& r : running)
            r.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
