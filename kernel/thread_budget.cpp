/*
 * Keeps a per-thread chain of budget scopes and answers from its innermost entry how many threads
 * a loop may use and which pool serves it. The pool parks its helpers on a condition variable; a
 * run publishes the work and a new generation number under the lock, joins in itself, then waits
 * until the participating helpers have counted themselves out. Scopes must end in reverse order on
 * the thread that opened them, since each restores the pointer it found.
 */
#include "kernel/thread_budget.h"

#include "platform/thread_name.h"

#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <system_error>

namespace {
thread_local CThreadBudgetScope* t_scope = nullptr;
} // namespace

CThreadBudget::CThreadBudget(int fixed, Lender lender) : m_lender(std::move(lender)) {
    SetFixed(fixed);
}

int CThreadBudget::Threads() const {
    int n = m_fixed;
    if (m_lender) {
        const int granted = m_lender();
        // A grant can only raise the count: with 2 fixed, a grant of 6 gives 6 and a grant of 0
        // leaves 2.
        if (granted > n)
            n = granted;
    }
    return n > 1 ? n : 1;
}

// One loop at a time: `generation` counts the loops handed out, `wanted` how many helpers take
// part in the present one, `running` how many of those have not yet returned from it.
struct CLoopPool::SState {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable done;
    const std::function<void()>* work = nullptr;
    uint64_t generation = 0;
    int wanted = 0;
    int running = 0;
    bool stop = false;
};

CLoopPool::~CLoopPool() {
    if (!m_state)
        return;
    {
        // Set under the lock, so a helper between testing its condition and falling asleep cannot
        // miss the wake-up.
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->stop = true;
    }
    m_state->wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void CLoopPool::Grow(int helpers) {
    if (!m_state)
        m_state = std::make_unique<SState>();
    SState* st = m_state.get();
    while (static_cast<int>(m_threads.size()) < helpers) {
        const int index = static_cast<int>(m_threads.size());
        try {
            m_threads.emplace_back([st, index] {
                platform::NameThisThread("lvx-loop");
                // A helper added after earlier loops wakes at once on the old generation, but its
                // index is at least the old `wanted`, so it skips that loop.
                uint64_t seen = 0;
                std::unique_lock<std::mutex> guard(st->lock);
                for (;;) {
                    st->wake.wait(guard, [&] { return st->stop || st->generation != seen; });
                    if (st->stop)
                        return;
                    seen = st->generation;
                    if (index >= st->wanted)
                        continue;
                    const std::function<void()>* work = st->work;
                    guard.unlock();
                    (*work)();
                    guard.lock();
                    if (--st->running == 0)
                        st->done.notify_one();
                }
            });
        } catch (const std::system_error&) {
            return; // the loops make do with the helpers there are
        }
    }
}

void CLoopPool::Run(int helpers, const std::function<void()>& work) {
    if (helpers > 0)
        Grow(helpers);
    const int n = std::min(helpers, static_cast<int>(m_threads.size()));
    if (n <= 0) {
        work();
        return;
    }
    SState& st = *m_state;
    {
        std::lock_guard<std::mutex> guard(st.lock);
        // Only the address is kept; the callable stays alive because this call does not return
        // before `running` is 0.
        st.work = &work;
        st.wanted = n;
        st.running = n;
        ++st.generation;
    }
    st.wake.notify_all();
    work();
    std::unique_lock<std::mutex> guard(st.lock);
    st.done.wait(guard, [&] { return st.running == 0; });
    st.work = nullptr;
}

CThreadBudgetScope::CThreadBudgetScope(const CThreadBudget* budget)
    : m_budget(budget), m_previous(t_scope) {
    t_scope = this;
}

CThreadBudgetScope::~CThreadBudgetScope() {
    t_scope = m_previous;
}

int LoopThreads() {
    return t_scope != nullptr && t_scope->m_budget != nullptr ? t_scope->m_budget->Threads() : 1;
}

int LoopThreadsFor(double nanoseconds) {
    // Work below this, on one thread, is not worth a thread more.
    constexpr double kLeastPerThread = 40000.0;
    const int budget = LoopThreads();
    // The negated comparison also sends NaN to one thread.
    if (budget <= 1 || !(nanoseconds >= 2.0 * kLeastPerThread))
        return 1;
    const double worth = nanoseconds / kLeastPerThread;
    // 100000 ns is worth 2.5 shares, so 2 threads under a budget of 8. Comparing as double first
    // keeps a huge estimate from overflowing the cast.
    return worth >= budget ? budget : static_cast<int>(worth);
}

CLoopPool* CurrentLoopPool() {
    if (t_scope == nullptr || t_scope->m_budget == nullptr)
        return nullptr;
    if (!t_scope->m_pool)
        t_scope->m_pool = std::make_unique<CLoopPool>();
    return t_scope->m_pool.get();
}

int AvailableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return hw > 0 ? static_cast<int>(hw) : 1;
}
