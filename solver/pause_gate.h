// CPauseGate: the cooperative pause of one task's computations.
//
// A paused task is not suspended from outside: every thread computing for it (its solving
// thread, the scan-step workers of a parallel run, the worker copies of a pool) passes the
// gate where it reports progress or polls its stop request, and waits there while the gate is
// closed. A stop must always get through, so the wait also ends as soon as the waiter's own
// stop test says so; it looks at that test every few milliseconds, so a stop request that
// does not open the gate is still seen.
//
//   CPauseGate gate;                      // open
//   solver.SetPauseGate(&gate);
//   gate.SetPaused(true);                 // the computation waits at its next progress call
//   gate.SetPaused(false);                // and goes on
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class CPauseGate {
public:
    CPauseGate() = default;
    CPauseGate(const CPauseGate&) = delete;
    CPauseGate& operator=(const CPauseGate&) = delete;

    // Closes (true) or opens (false) the gate; opening wakes every waiter at once.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused.load(std::memory_order_acquire); }

    // Returns at once while the gate is open; otherwise waits until it opens or `stopped()`
    // answers true.
    template <class StopTest> void WaitWhilePaused(StopTest stopped) {
        if (!IsPaused())
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (IsPaused() && !stopped())
            m_wake.wait_for(lock, kStopPoll);
    }

private:
    // How often a waiter looks at its stop test while the gate stays closed.
    static constexpr std::chrono::milliseconds kStopPoll{20};

    std::atomic<bool> m_paused{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
};
