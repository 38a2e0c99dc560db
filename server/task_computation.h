// ITaskComputation: the one computation a check or a thread slot runs for a task, behind a
// small interface so that the server's threads do not depend on how it is computed (the
// Solver binds it to CSolver; tests bind it to a scripted stand-in).
//
// One object serves one thread at a time; RequestStop may be called from any thread while
// Check or Solve runs, and must make Solve end soon by throwing CStopException. A pause gate
// given to the computation holds Solve at its progress reports while the gate is closed.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CInParams;
class COutParams;
class COutParamsForTransmittedOrders;
class CNearFieldParams;
class CPauseGate;

// A snapshot of the progress record of a running computation (all counters 1-based, as the
// status records carry them).
struct STaskProgress {
    int32_t stages = 1;
    int32_t stage = 0;
    int32_t sections = 1;
    int32_t section = 0;
    int32_t planeWaves = 1;
    int32_t planeWave = 0;
    int32_t stepsInStage = 0;
    int32_t step = 0;
};

// Memory estimates of a checked input, in KB.
struct STaskMemoryEstimate {
    uint32_t physical = 0;
    uint32_t virtualWithCache = 0;
    uint32_t virtualWithoutCache = 0;
};

class ITaskComputation {
public:
    virtual ~ITaskComputation() = default;
    // Binds the blocks (not owned); results and near field may be null for a check.
    virtual void Setup(CInParams* input, COutParams* output,
                       COutParamsForTransmittedOrders* transmitted, CNearFieldParams* nearField,
                       int cacheFlag, const char* nearFieldName) = 0;
    // The input check; *separating (preset to 1) is cleared when the separating solver cannot
    // serve the input. Throws CCheckException, CLvxException, CMemException.
    virtual void Check(uint8_t* separating) = 0;
    virtual STaskMemoryEstimate EstimateMemory() = 0;
    // Throws CStopException when stopped, the kernel's and solver's exceptions on failure.
    virtual void Solve(bool parallel, int workers, bool overPlaneWaves) = 0;
    virtual bool RequestStop() = 0;
    virtual void Reset() = 0;
    virtual STaskProgress GetProgress() const = 0;
    virtual int GetSectionCount() const = 0;
    virtual int GetPlaneWaveCount() const = 0;
    // The gate of the task the computation serves (not owned; null: never paused). It stays
    // until replaced. A computation that cannot pause ignores it.
    virtual void SetPauseGate(CPauseGate*) {}
    // Who tells a serial Solve, at each of its parallel loops, how many threads it may use now
    // (its own included): the thread slots lend the ones no task is using. It stays until
    // replaced; empty: none lent. A computation that runs on one thread ignores it.
    virtual void SetThreadLender(std::function<int()>) {}
};

using TaskComputationFactory = std::function<std::unique_ptr<ITaskComputation>()>;
