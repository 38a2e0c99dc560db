// The threads one computation may use, read anew at each of its parallel loops.
//
// A computation runs on one thread: a solving slot's, a check's or a pool worker's. Its budget
// says how many threads a parallel loop started on that thread may use, the calling thread
// among them: a fixed count, raised to what a lender grants at that moment. The Solver's
// dispatcher lends the thread slots no task is using; because the budget is read at every loop
// and never kept, a computation gives lent slots back at its next loop once a task needs them.
//
// The threads a loop starts have no budget (one thread each), and the calling thread has none
// while the loop runs: the work of one item of a loop is never split again.
//
//   CThreadBudget budget(1, [&] { return server.LoopThreads(slot); });
//   CThreadBudgetScope scope(&budget);    // on the computation's thread
//   ... ParallelFor(count, LoopThreads(), body) inside ...
#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

class CThreadBudget {
public:
    // Threads granted now, including the computation's own; read at each loop (any thread).
    using Lender = std::function<int()>;

    CThreadBudget() = default;
    explicit CThreadBudget(int fixed, Lender lender = Lender());

    void SetFixed(int fixed) { m_fixed = fixed > 1 ? fixed : 1; }
    int GetFixed() const { return m_fixed; }
    void SetLender(Lender lender) { m_lender = std::move(lender); }
    bool HasLender() const { return static_cast<bool>(m_lender); }
    // The larger of the fixed count and the lender's grant; at least 1.
    int Threads() const;

private:
    int m_fixed = 1;
    Lender m_lender;
};

// The helper threads of one budget scope's loops: started when a loop first needs them, kept
// (asleep between loops) until the scope ends, so that a computation of many short loops does
// not pay a thread start in each. A loop runs on as many of them as its threads allow.
class CLoopPool {
public:
    CLoopPool() = default;
    ~CLoopPool(); // wakes and joins every helper
    CLoopPool(const CLoopPool&) = delete;
    CLoopPool& operator=(const CLoopPool&) = delete;

    // Runs work() on up to `helpers` helper threads and on the calling thread, and returns once
    // every one of them has returned from it. Helpers that cannot be started are done without.
    // work must not throw. One loop at a time (the scope's own thread calls it).
    void Run(int helpers, const std::function<void()>& work);
    int Size() const { return static_cast<int>(m_threads.size()); }

private:
    struct SState;
    void Grow(int helpers);
    std::unique_ptr<SState> m_state;
    std::vector<std::thread> m_threads;
};

// Makes a budget the calling thread's for the scope's lifetime (null: none), then restores the
// one before. The budget must outlive the scope. A scope with a budget owns the loop pool of
// the loops started under it.
class CThreadBudgetScope {
public:
    explicit CThreadBudgetScope(const CThreadBudget* budget);
    ~CThreadBudgetScope();
    CThreadBudgetScope(const CThreadBudgetScope&) = delete;
    CThreadBudgetScope& operator=(const CThreadBudgetScope&) = delete;

private:
    friend CLoopPool* CurrentLoopPool();
    friend int LoopThreads();
    const CThreadBudget* m_budget;
    CThreadBudgetScope* m_previous;
    std::unique_ptr<CLoopPool> m_pool;
};

// The threads a parallel loop started now on this thread may use: its budget's count, 1 on a
// thread without one.
int LoopThreads();

// The threads worth giving, within that budget, to a loop of about `nanoseconds` of work on one
// thread: none beyond the caller below some tens of microseconds a thread, which waking or
// starting one costs.
int LoopThreadsFor(double nanoseconds);

// The loop pool of this thread's budget scope (made at the first call); null without a budget.
CLoopPool* CurrentLoopPool();

// The processors this process may run on (its affinity mask), at least 1.
int AvailableProcessors();
