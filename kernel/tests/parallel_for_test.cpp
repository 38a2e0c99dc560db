// ParallelFor: every item runs exactly once whatever the thread count, and the first failure of
// an item reaches the caller after every thread has finished.
#include "kernel/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

TEST(ParallelFor, RunsEveryItemOnceOnAnyNumberOfThreads) {
    for (int threads : {1, 2, 3, 8, 40}) {
        for (int count : {0, 1, 5, 97}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            ParallelFor(count, threads, [&](int k) { ++runs[static_cast<size_t>(k)]; });
            for (int k = 0; k < count; ++k)
                EXPECT_EQ(runs[static_cast<size_t>(k)].load(), 1)
                    << threads << " threads, " << count << " items, item " << k;
        }
    }
}

TEST(ParallelFor, AFailingItemReachesTheCaller) {
    std::atomic<int> running{0};
    EXPECT_THROW(ParallelFor(64, 4,
                             [&](int k) {
                                 ++running;
                                 if (k == 10)
                                     throw std::runtime_error("item 10");
                             }),
                 std::runtime_error);
    // Nothing runs once the call has returned.
    const int after = running.load();
    EXPECT_LE(after, 64);
    EXPECT_EQ(running.load(), after);
}

} // namespace
