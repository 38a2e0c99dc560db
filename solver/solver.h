// CSolver: one computation of one problem.
//
// It binds a task's input block and the result blocks the task owns (none of them owned
// here), checks the input, estimates nothing itself (the estimates are closed formulas over
// the input, memory_estimate.h) and solves: the grid of plane sections and plane waves, run in
// sequence or on worker threads, merged into the work blocks, then copied into the caller's
// blocks. While it runs it carries the progress record and the stop request that other threads
// read and write.
//
// Typical use by a solving slot:
//
//   solver.Setup(&in, &out, &transmitted, &nearField, cacheFlag, nearFieldName);
//   uint8_t separating = 1;
//   solver.Check(&separating);            // CCheckException on a refused input
//   int sections = solver.GetSectionCount(), waves = solver.GetPlaneWaveCount();
//   solver.Solve(parallel, workers, overPlaneWaves);
//   ... take sections, plane waves and stages from solver.Progress() ...
//   solver.Reset();
//
// RequestStop may be called from any thread while a solve runs. A pause gate set on the solver
// holds the computation at its next progress report while the gate is closed.
#pragma once

#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "solver/abort_flag_slot.h"
#include "solver/pause_gate.h"
#include "solver/solver_progress.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

class CInParams;
class CNearFieldParams;

class CSolver {
public:
    CSolver();
    virtual ~CSolver();
    CSolver(const CSolver&) = delete;
    CSolver& operator=(const CSolver&) = delete;

    // Binds the blocks (not owned), clears the stop flags, keeps a copy of the near-field name
    // (may be null) and caches the section, wave and algorithm settings of the input.
    void Setup(CInParams* input, COutParams* output, COutParamsForTransmittedOrders* transmitted,
               CNearFieldParams* nearField, int cacheFlag, const char* nearFieldName);
    // The input check. *separating, preset to 1 by the caller, is cleared when the separating
    // solver cannot serve the problem. Resolves the refractive index of every layer into the
    // input and caches the section counts actually needed. Throws CCheckException.
    void Check(uint8_t* separating);
    // The computation: serial (false, 1, false); one plane wave at a time with the work inside
    // it (the Green-function matrices) on N threads (false, N, false); sections over N workers
    // (true, N, false); the plane waves of a single section over N workers (true, N, true),
    // each plane wave then on one thread.
    void Solve(bool parallel, int workers, bool overPlaneWaves);
    // Asks the computation to stop. True when the request also reached a running kernel solve.
    bool RequestStop();
    // Unbinds everything; the progress record as after Setup, the section count 0.
    void Reset();

    int GetSectionCount() const { return m_meridionalSections * m_sagittalSections; }
    int GetPlaneWaveCount() const { return m_meridionalWaves * m_sagittalWaves; }
    // The gate of the task this solver computes for (not owned; null: never paused). It stays
    // across Setup and Reset, and the worker copies of a pool take it over.
    void SetPauseGate(CPauseGate* gate) { m_pauseGate = gate; }
    CPauseGate* GetPauseGate() const { return m_pauseGate; }

    // ---- state read and written by the grids, pools and drivers ----
    CSolverProgress& Progress() { return m_progress; }
    const CSolverProgress& Progress() const { return m_progress; }
    bool IsStopRequested() const { return m_stopRequested.load(std::memory_order_acquire) != 0; }
    const std::atomic<int32_t>* StopRequestedFlag() const { return &m_stopRequested; }
    bool IsStopped() const { return m_stopped != 0; }
    CAbortFlagSlot& AbortSlot() { return m_abortSlot; }
    int GetAlgorithm() const { return m_algorithm; }
    // Threads the work inside one plane wave may use: the workers of a serial Solve, else 1.
    int GetInnerThreads() const { return m_innerThreads; }
    int GetCacheFlag() const { return m_cacheFlag; }
    const char* GetNearFieldName() const {
        return m_hasNearFieldName ? m_nearFieldName.c_str() : nullptr;
    }
    // Worker copies of a pool take these from the computation's solver.
    void SetWorkerSettings(int algorithm, int cacheFlag, const char* nearFieldName);
    CInParams* GetInput() const { return m_input; }
    COutParams* GetOutput() const { return m_output; }
    COutParamsForTransmittedOrders* GetTransmittedOutput() const { return m_transmitted; }
    CNearFieldParams* GetNearField() const { return m_nearField; }

    // How this computation's pools start their worker threads: std::thread, unless replaced
    // (tests replace it to see a thread that cannot be created, std::system_error, handled).
    using WorkerStarter = std::function<std::thread(std::function<void()>)>;
    void SetWorkerStarter(WorkerStarter starter);
    std::thread StartWorker(std::function<void()> body) const;

private:
    void ResetProgress();
    void FreeNearFieldName();
    void CacheCounts();
    void ReleaseWorkResults();
    void CopyResults();

    std::atomic<int32_t> m_stopRequested{0};
    int32_t m_stopped = 0;
    CAbortFlagSlot m_abortSlot;
    CSolverProgress m_progress;
    int32_t m_meridionalSections = 0;
    int32_t m_sagittalSections = 0;
    int32_t m_meridionalWaves = 0;
    int32_t m_sagittalWaves = 0;
    int32_t m_algorithm = 0;
    int32_t m_innerThreads = 1;
    int32_t m_cacheFlag = 0;
    bool m_hasNearFieldName = false;
    std::string m_nearFieldName;
    COutParams* m_output = nullptr;
    CInParams* m_input = nullptr;
    COutParamsForTransmittedOrders* m_transmitted = nullptr;
    COutParams m_workResults;
    COutParamsForTransmittedOrders m_workTransmitted;
    bool m_workInitialised = false;
    CNearFieldParams* m_nearField = nullptr;
    WorkerStarter m_workerStarter;
    CPauseGate* m_pauseGate = nullptr;
};

// The energy test of a finished computation: an energy balance within [0.1, 10], bounds
// included, is accepted; outside it (or NaN) the solve has lost or made light.
constexpr double kEnergyBalanceLowest = 0.1;
constexpr double kEnergyBalanceHighest = 10.0;
bool IsEnergyBalanceAccepted(double balance);

// Stores one plane wave's balance (or its TE or TM part) into its "energy balance" parameter,
// which holds [0, 10]. A balance outside that range, or not a number, is one the energy test
// refuses, so it fails the computation here with the test's CSolvException 1 rather than with
// the parameter's range error (CLvxException 3). A balance in [0, 0.1) is stored: the test
// itself judges the balance of the whole computation, which weighs every plane wave.
void StoreEnergyBalance(CRealParam& target, double balance);
