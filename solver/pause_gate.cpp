/*
 * Changes the flag under the waiters' mutex, so an opening cannot slip unnoticed between a
 * waiter's test and its wait.
 */
#include "solver/pause_gate.h"

void CPauseGate::SetPaused(bool paused) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paused.store(paused, std::memory_order_release);
    }
    if (!paused)
        m_wake.notify_all();
}
