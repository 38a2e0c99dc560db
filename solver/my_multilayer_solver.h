// CmyMultilayerSolver: the whole-stack kernel solver with its progress hooks tied to the
// progress record of the computation that runs it.
//
//   progress event  → stage += 1, step := 1, and the abort flag is returned (a non-zero flag
//                     ends the kernel solve at that event);
//   step event      → step += 1;
//   n steps announced → steps in stage := n + 1, step := 1.
// The event number and its two values are not looked at, and no text is written.
//
// A pause gate set on the bridge holds the kernel solve at its progress events while the gate
// is closed; a stop request (the abort flag) ends the wait.
//
// The abort flag is an atomic byte read anew at every event: the stop request of the
// computation writes it from another thread, through MultilayerSolver::AbortFlagAddress, for
// as long as the driver keeps that address published.
#pragma once

#include "solver/multilayer_solver.h"

#include <cstdint>

class CSolverProgress;
class CPauseGate;

class CmyMultilayerSolver : public MultilayerSolver {
public:
    CmyMultilayerSolver() = default;
    // Frees nothing of the bound record.
    virtual ~CmyMultilayerSolver() = default;
    CmyMultilayerSolver(const CmyMultilayerSolver&) = delete;
    CmyMultilayerSolver& operator=(const CmyMultilayerSolver&) = delete;

    // The record the hooks write (not owned; null: the hooks count nothing).
    void SetSolver(CSolverProgress* progress) { solver = progress; }
    // The task's pause (not owned; null: never paused).
    void SetPauseGate(CPauseGate* gate) { pause = gate; }

    uint8_t OnProgress(int event, int a, int b) override;
    void OnStep() override;
    void OnStageSteps(int n) override;

private:
    CSolverProgress* solver = nullptr;
    CPauseGate* pause = nullptr;
};
