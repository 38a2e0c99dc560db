#include "kernel/parallel_for.h"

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
