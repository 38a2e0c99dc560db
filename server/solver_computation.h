// CSolverComputation: the task computation of the Solver, one CSolver run by a check thread or
// a thread slot.
#pragma once
#include "server/task_computation.h"
#include "solver/solver.h"

#include <functional>
#include <utility>

class CSolverComputation : public ITaskComputation {
public:
    CSolverComputation() = default;
    void Setup(CInParams* input, COutParams* output, COutParamsForTransmittedOrders* transmitted,
               CNearFieldParams* nearField, int cacheFlag, const char* nearFieldName) override;
    void Check(uint8_t* separating) override;
    // The closed-form estimates over the bound input (physical, virtual with and without the
    // Green-function cache).
    STaskMemoryEstimate EstimateMemory() override;
    void Solve(bool parallel, int workers, bool overPlaneWaves) override;
    bool RequestStop() override;
    void Reset() override;
    STaskProgress GetProgress() const override;
    int GetSectionCount() const override;
    int GetPlaneWaveCount() const override;
    void SetPauseGate(CPauseGate* gate) override { m_solver.SetPauseGate(gate); }
    void SetThreadLender(std::function<int()> lender) override {
        m_solver.SetThreadLender(std::move(lender));
    }

    CSolver& GetSolver() { return m_solver; }

private:
    CSolver m_solver;
    CInParams* m_input = nullptr;
};

// The factory of the Solver's computations, for STaskServerOptions.
TaskComputationFactory SolverComputationFactory();
