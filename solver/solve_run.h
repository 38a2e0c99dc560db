// CSolveRun: what the grids, the worker pools and the stage drivers of one computation read and
// write of it: the progress record, the stop request and the kernel's abort slot, the settings
// the work takes from the input (algorithm, cache flag, near-field name), the thread budget of
// the work inside one plane wave, the pause gate and the way worker threads are started.
//
// CSolver (solver/solver.h) is a CSolveRun that also binds, checks and solves a problem; each
// worker of a pool has a CSolveRun of its own, which the pool's coordinator reads and stops.
#pragma once

#include "kernel/thread_budget.h"
#include "solver/abort_flag_slot.h"
#include "solver/pause_gate.h"
#include "solver/solver_progress.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>

class CSolveRun {
public:
    CSolveRun() = default;
    virtual ~CSolveRun() = default;
    CSolveRun(const CSolveRun&) = delete;
    CSolveRun& operator=(const CSolveRun&) = delete;

    // Asks the computation to stop. True when the request also reached a running kernel solve.
    bool RequestStop();

    // The gate of the task this run computes for (not owned; null: never paused). It stays
    // across CSolver's Setup and Reset, and the worker runs of a pool take it over.
    void SetPauseGate(CPauseGate* gate) { m_pauseGate = gate; }
    CPauseGate* GetPauseGate() const { return m_pauseGate; }

    CSolverProgress& Progress() { return m_progress; }
    const CSolverProgress& Progress() const { return m_progress; }
    bool IsStopRequested() const { return m_stopRequested.load(std::memory_order_acquire) != 0; }
    const std::atomic<int32_t>* StopRequestedFlag() const { return &m_stopRequested; }
    bool IsStopped() const { return m_stopped != 0; }
    CAbortFlagSlot& AbortSlot() { return m_abortSlot; }
    int GetAlgorithm() const { return m_algorithm; }
    // The threads the work inside one plane wave may use while a serial Solve runs: the
    // workers it was given, raised to what the lender grants at each parallel loop.
    const CThreadBudget& GetThreadBudget() const { return m_budget; }
    // Who lends this computation threads beyond its own (the Solver's idle thread slots); an
    // empty lender lends none. It stays across CSolver's Setup and Reset.
    void SetThreadLender(CThreadBudget::Lender lender) { m_budget.SetLender(std::move(lender)); }
    int GetCacheFlag() const { return m_cacheFlag; }
    const char* GetNearFieldName() const {
        return m_hasNearFieldName ? m_nearFieldName.c_str() : nullptr;
    }
    // Worker runs of a pool take these from the computation's.
    void SetWorkerSettings(int algorithm, int cacheFlag, const char* nearFieldName);

    // How this computation's pools start their worker threads: std::thread, unless replaced
    // (tests replace it to see a thread that cannot be created, std::system_error, handled).
    using WorkerStarter = std::function<std::thread(std::function<void()>)>;
    void SetWorkerStarter(WorkerStarter starter);
    std::thread StartWorker(std::function<void()> body) const;

protected:
    void SetNearFieldName(const char* name);

    std::atomic<int32_t> m_stopRequested{0};
    int32_t m_stopped = 0;
    CAbortFlagSlot m_abortSlot;
    CSolverProgress m_progress;
    int32_t m_algorithm = 0;
    CThreadBudget m_budget;
    int32_t m_cacheFlag = 0;

private:
    bool m_hasNearFieldName = false;
    std::string m_nearFieldName;
    WorkerStarter m_workerStarter;
    CPauseGate* m_pauseGate = nullptr;
};
