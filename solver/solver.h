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
#include "solver/solve_run.h"

#include <cstdint>

class CInParams;
class CNearFieldParams;

class CSolver : public CSolveRun {
public:
    CSolver();
    ~CSolver() override;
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
    // Unbinds everything; the progress record as after Setup, the section count 0.
    void Reset();

    int GetSectionCount() const { return m_meridionalSections * m_sagittalSections; }
    int GetPlaneWaveCount() const { return m_meridionalWaves * m_sagittalWaves; }
    // ---- the bound blocks
    CInParams* GetInput() const { return m_input; }
    COutParams* GetOutput() const { return m_output; }
    COutParamsForTransmittedOrders* GetTransmittedOutput() const { return m_transmitted; }
    CNearFieldParams* GetNearField() const { return m_nearField; }

private:
    void ResetProgress();
    void CacheCounts();
    void ReleaseWorkResults();
    void CopyResults();

    int32_t m_meridionalSections = 0;
    int32_t m_sagittalSections = 0;
    int32_t m_meridionalWaves = 0;
    int32_t m_sagittalWaves = 0;
    COutParams* m_output = nullptr;
    CInParams* m_input = nullptr;
    COutParamsForTransmittedOrders* m_transmitted = nullptr;
    COutParams m_workResults;
    COutParamsForTransmittedOrders m_workTransmitted;
    bool m_workInitialised = false;
    CNearFieldParams* m_nearField = nullptr;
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
