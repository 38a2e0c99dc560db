/*
 * Draws a task number from the shared settings counter and falls back to one built from the
 * process id and a process-wide atomic count.
 */
#include "common/problem_number.h"

#include "common/registry.h"

#include <atomic>
#include <unistd.h>

namespace {

constexpr uint32_t kProcessNumberBit = 0x80000000u;
constexpr uint32_t kPidBits = 22;  // PID_MAX_LIMIT on 64-bit Linux is 2^22
constexpr uint32_t kCountBits = 9; // 31 - kPidBits

std::atomic<uint32_t> g_processTasks{0};

} // namespace

uint32_t TakeProcessProblemNumber() {
    const auto pid = static_cast<uint32_t>(::getpid()) & ((1u << kPidBits) - 1);
    const uint32_t count = g_processTasks.fetch_add(1) & ((1u << kCountBits) - 1);
    // Process id 5 with count 3 gives 0x80000A03; the mask wraps count 512 back to 0.
    return kProcessNumberBit | pid << kCountBits | count;
}

uint32_t TakeProblemNumber() {
    CRegistry registry;
    uint32_t counted = 0;
    if (registry.IncrementDword(CRegistry::DwordSolvedTasks, &counted) &&
        (counted & kProcessNumberBit) == 0)
        return counted;
    return TakeProcessProblemNumber();
}
