/*
 * Ties the kernel solver's callbacks to the bound progress record: events and steps only move its
 * counters, while a progress event may also wait at the pause gate before it answers with the
 * abort flag.
 */
#include "solver/my_multilayer_solver.h"

#include "solver/pause_gate.h"
#include "solver/solver_progress.h"

uint8_t CmyMultilayerSolver::OnProgress(int, int, int) {
    if (solver != nullptr) {
        solver->AddStage(1);
        solver->SetStep(1);
    }
    if (pause != nullptr)
        pause->WaitWhilePaused(
            [this] { return AbortFlagAddress()->load(std::memory_order_relaxed) != 0; });
    // Loaded again after the wait, because a stop may have come in while the gate was closed.
    return AbortFlagAddress()->load(std::memory_order_relaxed);
}

void CmyMultilayerSolver::OnStep() {
    if (solver != nullptr)
        solver->AddSteps(1);
}

void CmyMultilayerSolver::OnStageSteps(int n) {
    if (solver != nullptr) {
        solver->SetStepsInStage(n + 1);
        solver->SetStep(1);
    }
}
