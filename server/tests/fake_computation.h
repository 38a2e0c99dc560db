// A scripted stand-in for the computation of a task, so that the server's threads can be
// tested without solving: each call of Check and Solve can be made to fail, take time, wait
// for a stop, write results, or report progress (where a paused task waits).
#pragma once
#include "model/in_params.h"
#include "server/task_computation.h"
#include "solver/pause_gate.h"
#include "solver/stop_exception.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// What one Solve call of a fake sees.
struct SFakeSolve {
    int call = 0; // 1-based over all fakes of the script
    CInParams* input = nullptr;
    COutParams* output = nullptr;
    CNearFieldParams* nearField = nullptr;
    const char* nearFieldName = nullptr;
    const std::atomic<bool>* stop = nullptr;
    // A progress report: waits here while the task is paused (until resumed or stopped).
    std::function<void()> progress;
    // The threads a parallel loop started now could use, as the slots lend them (1 when no
    // lender was given).
    std::function<int()> loopThreads;
};

// The arguments of one Solve call.
struct SFakeSolveArgs {
    bool parallel = false;
    int workers = 0;
    bool overPlaneWaves = false;
    bool operator==(const SFakeSolveArgs&) const = default;
};

struct SFakeScript {
    // Called with the 1-based number of the Check call over all fakes of the script and the
    // input; may throw.
    std::function<void(int, CInParams*)> onCheck;
    std::function<STaskMemoryEstimate(int, CInParams*)> estimate;
    // Called by Solve with the stop flag; may throw or wait for the flag.
    std::function<void(const std::atomic<bool>&)> onSolve;
    // Called by Solve after onSolve, with everything the call sees; may throw.
    std::function<void(SFakeSolve&)> onSolveCall;
    uint8_t separating = 1;
    STaskProgress progress; // what GetProgress reports; set before the server starts
    int sections = 1;       // what GetSectionCount and GetPlaneWaveCount report
    int planeWaves = 1;
    std::atomic<int> checks{0};
    std::atomic<int> solves{0};
    std::mutex argsLock;
    std::vector<SFakeSolveArgs> solveArgs;
};

class CFakeComputation : public ITaskComputation {
public:
    explicit CFakeComputation(std::shared_ptr<SFakeScript> script) : m_script(std::move(script)) {}
    void Setup(CInParams* input, COutParams* output, COutParamsForTransmittedOrders*,
               CNearFieldParams* nearField, int, const char* nearFieldName) override {
        m_input = input;
        m_output = output;
        m_nearField = nearField;
        m_nearFieldName = nearFieldName ? nearFieldName : "";
        m_hasNearFieldName = nearFieldName != nullptr;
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
    void Solve(bool parallel, int workers, bool overPlaneWaves) override {
        SFakeSolve call;
        call.call = ++m_script->solves;
        {
            std::lock_guard<std::mutex> lock(m_script->argsLock);
            m_script->solveArgs.push_back({parallel, workers, overPlaneWaves});
        }
        if (m_script->onSolve)
            m_script->onSolve(m_stop);
        if (m_script->onSolveCall) {
            call.input = m_input;
            call.output = m_output;
            call.nearField = m_nearField;
            call.nearFieldName = m_hasNearFieldName ? m_nearFieldName.c_str() : nullptr;
            call.stop = &m_stop;
            call.progress = [this] {
                if (m_gate != nullptr)
                    m_gate->WaitWhilePaused([this] { return m_stop.load(); });
            };
            call.loopThreads = [this] { return m_lender ? m_lender() : 1; };
            m_script->onSolveCall(call);
        }
        if (m_stop)
            throw CStopException();
    }
    bool RequestStop() override {
        m_stop = true;
        return true;
    }
    void Reset() override { m_input = nullptr; }
    STaskProgress GetProgress() const override { return m_script->progress; }
    int GetSectionCount() const override { return m_script->sections; }
    int GetPlaneWaveCount() const override { return m_script->planeWaves; }
    void SetPauseGate(CPauseGate* gate) override { m_gate = gate; }
    void SetThreadLender(std::function<int()> lender) override { m_lender = std::move(lender); }

private:
    std::function<int()> m_lender;
    std::shared_ptr<SFakeScript> m_script;
    CInParams* m_input = nullptr;
    COutParams* m_output = nullptr;
    CNearFieldParams* m_nearField = nullptr;
    std::string m_nearFieldName;
    bool m_hasNearFieldName = false;
    CPauseGate* m_gate = nullptr;
    std::atomic<bool> m_stop{false};
    int m_call = 0;
};

inline TaskComputationFactory FakeFactory(std::shared_ptr<SFakeScript> script) {
    return [script]() -> std::unique_ptr<ITaskComputation> {
        return std::make_unique<CFakeComputation>(script);
    };
}
