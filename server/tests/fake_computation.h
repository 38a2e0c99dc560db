// A scripted stand-in for the computation of a task, so that the server's threads can be
// tested without solving: each call of Check and Solve can be made to fail, take time, or
// wait for a stop.
#pragma once
#include "model/in_params.h"
#include "server/task_computation.h"
#include "solver/stop_exception.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct SFakeScript {
    // Called with the 1-based number of the Check call over all fakes of the script and the
    // input; may throw.
    std::function<void(int, CInParams*)> onCheck;
    std::function<STaskMemoryEstimate(int, CInParams*)> estimate;
    // Called by Solve with the stop flag; may throw or wait for the flag.
    std::function<void(const std::atomic<bool>&)> onSolve;
    uint8_t separating = 1;
    STaskProgress progress; // what GetProgress reports; set before the server starts
    std::atomic<int> checks{0};
    std::atomic<int> solves{0};
};

class CFakeComputation : public ITaskComputation {
public:
    explicit CFakeComputation(std::shared_ptr<SFakeScript> script) : m_script(std::move(script)) {}
    void Setup(CInParams* input, COutParams*, COutParamsForTransmittedOrders*, CNearFieldParams*,
               int, const char*) override {
        m_input = input;
        m_stop = false;
    }
    void Check(uint8_t* separating) override {
        m_call = ++m_script->checks;
        if (m_script->onCheck)
            m_script->onCheck(m_call, m_input);
        *separating = m_script->separating;
    }
    STaskMemoryEstimate EstimateMemory() override {
        return m_script->estimate ? m_script->estimate(m_call, m_input) : STaskMemoryEstimate{};
    }
    void Solve(bool, int, bool) override {
        ++m_script->solves;
        if (m_script->onSolve)
            m_script->onSolve(m_stop);
        if (m_stop)
            throw CStopException();
    }
    bool RequestStop() override {
        m_stop = true;
        return true;
    }
    void Reset() override { m_input = nullptr; }
    STaskProgress GetProgress() const override { return m_script->progress; }
    int GetSectionCount() const override { return 1; }
    int GetPlaneWaveCount() const override { return 1; }

private:
    std::shared_ptr<SFakeScript> m_script;
    CInParams* m_input = nullptr;
    std::atomic<bool> m_stop{false};
    int m_call = 0;
};

inline TaskComputationFactory FakeFactory(std::shared_ptr<SFakeScript> script) {
    return [script]() -> std::unique_ptr<ITaskComputation> {
        return std::make_unique<CFakeComputation>(script);
    };
}
