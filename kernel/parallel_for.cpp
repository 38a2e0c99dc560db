#include "kernel/parallel_for.h"

#include "kernel/thread_budget.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void ParallelFor(int count, int threads, const std::function<void(int)>& body) {
    if (count <= 0)
        return;
    const int n = std::min(threads, count);
    // The helpers of the calling thread's budget scope, when it has one; else threads of this
    // loop alone.
    CLoopPool* pool = n > 1 ? CurrentLoopPool() : nullptr;
    // The items' own loops stay on their thread: the helpers start without a budget, and the
    // calling thread gives its up for the loop.
    CThreadBudgetScope serialItems(nullptr);
    if (n <= 1) {
        for (int k = 0; k < count; ++k)
            body(k);
        return;
    }
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr first;
    std::mutex firstMutex;
    auto work = [&] {
        for (int k = next++; k < count && !failed.load(std::memory_order_relaxed); k = next++) {
            try {
                body(k);
            } catch (...) {
                std::lock_guard<std::mutex> lock(firstMutex);
                if (!first)
                    first = std::current_exception();
                failed = true;
            }
        }
    };
    if (pool != nullptr) {
        const std::function<void()> loop = work;
        pool->Run(n - 1, loop);
        if (first)
            std::rethrow_exception(first);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<size_t>(n - 1));
    try {
        for (int t = 1; t < n; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // A thread that cannot be started leaves its share to the others.
    }
    work();
    for (std::thread& h : helpers)
        h.join();
    if (first)
        std::rethrow_exception(first);
}

void ParallelForRanges(int count, int threads, int grain,
                       const std::function<void(int begin, int end)>& body) {
    if (count <= 0)
        return;
    // Ranges per thread: taken one at a time, they even out threads that run late.
    constexpr int kRangesPerThread = 4;
    const int g = grain > 1 ? grain : 1;
    int ranges = count / g > 1 ? count / g : 1;
    const int most = threads > 1 ? kRangesPerThread * threads : 1;
    if (ranges > most)
        ranges = most;
    if (ranges <= 1) {
        CThreadBudgetScope serialItems(nullptr);
        body(0, count);
        return;
    }
    ParallelFor(ranges, threads, [&](int r) {
        const int begin = static_cast<int>(static_cast<long long>(count) * r / ranges);
        const int end = static_cast<int>(static_cast<long long>(count) * (r + 1) / ranges);
        if (begin < end)
            body(begin, end);
    });
}
