/*
 * Adapts one CSolver to the interface through which the server runs a task. Running, stopping and
 * progress calls are forwarded to the solver, while memory estimates are computed from the input
 * pointer that Setup keeps. Setup therefore comes before EstimateMemory, and Reset ends the
 * binding to the input.
 */
#include "server/solver_computation.h"

#include "model/in_params.h"
#include "solver/memory_estimate.h"

void CSolverComputation::Setup(CInParams* input, COutParams* output,
                               COutParamsForTransmittedOrders* transmitted,
                               CNearFieldParams* nearField, int cacheFlag,
                               const char* nearFieldName) {
    // A borrowed pointer: the input must stay alive until Reset or the next Setup, because
    // EstimateMemory reads through it.
    m_input = input;
    m_solver.Setup(input, output, transmitted, nearField, cacheFlag, nearFieldName);
}

void CSolverComputation::Check(uint8_t* separating) {
    m_solver.Check(separating);
}

STaskMemoryEstimate CSolverComputation::EstimateMemory() {
    STaskMemoryEstimate e;
    // Before Setup and after Reset the estimate keeps the defaults of STaskMemoryEstimate.
    if (m_input == nullptr)
        return e;
    // The estimates travel as unsigned KB counts.
    e.physical = static_cast<uint32_t>(EstimatePhysicalMemoryKB(*m_input));
    e.virtualWithCache = static_cast<uint32_t>(EstimateVirtualMemoryKB(*m_input, true));
    e.virtualWithoutCache = static_cast<uint32_t>(EstimateVirtualMemoryKB(*m_input, false));
    return e;
}

void CSolverComputation::Solve(bool parallel, int workers, bool overPlaneWaves) {
    m_solver.Solve(parallel, workers, overPlaneWaves);
}

bool CSolverComputation::RequestStop() {
    return m_solver.RequestStop();
}

void CSolverComputation::Reset() {
    m_solver.Reset();
    m_input = nullptr;
}

STaskProgress CSolverComputation::GetProgress() const {
    const CSolverProgress& p = m_solver.Progress();
    // Copies the solver's counters into the server's own record, so the progress texts need not
    // know the solver's types.
    STaskProgress s;
    s.stages = p.GetStages();
    s.stage = p.GetStage();
    s.sections = p.GetSections();
    s.section = p.GetSection();
    s.planeWaves = p.GetPlaneWaves();
    s.planeWave = p.GetPlaneWave();
    s.stepsInStage = p.GetStepsInStage();
    s.step = p.GetStep();
    return s;
}

int CSolverComputation::GetSectionCount() const {
    return m_solver.GetSectionCount();
}

int CSolverComputation::GetPlaneWaveCount() const {
    return m_solver.GetPlaneWaveCount();
}

TaskComputationFactory SolverComputationFactory() {
    // Each call makes a fresh object with a CSolver of its own, so two computations do not share
    // one solver.
    return []() -> std::unique_ptr<ITaskComputation> {
        return std::make_unique<CSolverComputation>();
    };
}
