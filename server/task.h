// CTask: one problem a client submitted, as the Solver keeps it from acceptance until it is
// forgotten; and CMapID, the record of which client window a task belongs to.
//
// A task value holds its names, its client, its flags, its progress counters and its outcome,
// and shares five parameter objects with every copy of it: the input, the far-field results,
// the transmitted-order results, the scanning plan and the near-field results. Tasks move
// between the Solver's lists and thread slots as copies; the parameter objects are used by one
// thread at a time (the user interface before the task is queued and after it finished, the
// check or solver thread in between). Exactly one holder calls FreeParams when the task is
// forgotten: that releases the objects' contents at once. The objects themselves go with the
// last copy, so a copy that is still around never points at freed memory.
//
// The task of a busy thread slot is the one value two threads use at once: its solver thread
// advances the progress counters while the user interface reads them for the display. Those
// counters are therefore relaxed atomic 32-bit values (a reader sees whole values, possibly of
// different moments, which the display tolerates).
#pragma once

#include "common/task_records.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSolveInParams;
class COutParams;
class COutParamsForTransmittedOrders;
class CScanParams;
class CNearFieldParams;
class CSolver;

namespace platform {
class SharedMapping;
}

// A 32-bit counter written by one thread and read by others; copying takes its value.
class CTaskCounter {
public:
    CTaskCounter(int32_t value = 0) : m_value(value) {}
    CTaskCounter(const CTaskCounter& other) : m_value(other.Get()) {}
    CTaskCounter& operator=(const CTaskCounter& other) {
        Set(other.Get());
        return *this;
    }
    CTaskCounter& operator=(int32_t value) {
        Set(value);
        return *this;
    }
    operator int32_t() const { return Get(); }
    int32_t Get() const { return m_value.load(std::memory_order_relaxed); }
    void Set(int32_t value) { m_value.store(value, std::memory_order_relaxed); }
    // The writer's own increment: a load and a store, there being one writer.
    int32_t operator++() {
        const int32_t v = Get() + 1;
        Set(v);
        return v;
    }
    // An increment by several writers at once (the scan-step workers of one task).
    int32_t Add(int32_t n) { return m_value.fetch_add(n, std::memory_order_relaxed) + n; }

private:
    std::atomic<int32_t> m_value;
};

class CTask {
public:
    CTask();
    // Copies share the parameter objects and the output mapping and copy everything else.
    CTask(const CTask& other) = default;
    CTask& operator=(const CTask& other) = default;
    // Frees the value's own names and blob only; the parameter objects stay with the other
    // copies (or go with the last one).
    virtual ~CTask();

    const std::string& GetInputName() const { return m_inputName; }
    void SetInputName(const std::string& name) { m_inputName = name; }
    const std::string& GetOutputName() const { return m_outputName; }
    void SetOutputName(const std::string& name) { m_outputName = name; }
    const std::string& GetTaskName() const { return m_taskName; }
    void SetTaskName(const std::string& name) { m_taskName = name; }
    // The near-field text file of a solve task, chosen when the task is accepted.
    const std::string& GetNearFieldFileName() const { return m_nearFieldFileName; }
    void SetNearFieldFileName(const std::string& name) { m_nearFieldFileName = name; }

    // Creates the input, the far-field results, empty transmitted-order results, an empty
    // scanning plan and empty near-field results, initialises the input and the results, and
    // stores them in this value; returns 1. The memory-manager and parameter-model errors of
    // the initialisation propagate (CMemException, CLvxException), the value then holding no
    // parameter objects. Objects the value held before are left to its other copies.
    int AllocParams();
    // Releases the input and the results, empties the transmitted-order and near-field results
    // and the scanning plan, drops this value's hold on the five objects and frees the blob;
    // returns 1. Nothing for objects that are absent.
    int FreeParams();
    bool HasParams() const { return m_input != nullptr; }

    CSolveInParams* GetInput() const { return m_input.get(); }
    COutParams* GetResults() const { return m_results.get(); }
    COutParamsForTransmittedOrders* GetTransmittedOrders() const {
        return m_transmittedOrders.get();
    }
    CScanParams* GetScanPlan() const { return m_scanPlan.get(); }
    CNearFieldParams* GetNearField() const { return m_nearField.get(); }

    // The client's opaque block (content-mask bit 8), returned with the results.
    const std::vector<uint8_t>& GetBlob() const { return m_blob; }
    void SetBlob(std::vector<uint8_t> blob) { m_blob = std::move(blob); }
    int32_t GetBlobLength() const { return static_cast<int32_t>(m_blob.size()); }

    // The Solver's hold on the output mapping while an interactive client has not read it.
    std::shared_ptr<platform::SharedMapping> outputMapping;
    uint64_t clientWindow = 0; // where replies go
    int32_t id = -1;           // unique task number of this Solver process
    int32_t slot = -1;         // the thread slot that runs the task
    CSolver* solver = nullptr; // the slot's computation while the task runs (not owned)
    uint8_t returnInputs = 1;  // return the inputs with the results
    uint16_t action = 0;       // TaskAction: 1 solve, 2 check
    uint16_t variant = 0;      // from the request; 1: results through a named output mapping
    int64_t startTime = 0;     // seconds since 1970
    int64_t elapsedTime = 0;   // seconds the check or solve took
    CTaskResult outcome;
    CTaskCounter scanning = 0;    // set at the start: the plan has at least one range
    CTaskCounter currentStep = 0; // 1-based number of the scan step being computed
    CTaskCounter stepCount = 0;   // steps of the plan
    CTaskCounter threads = 0;     // threads working on the task
    // Sent with the output notification: steps (-1 without scanning), plane sections,
    // plane waves and stages of the computation.
    CTaskCounter reportedSteps = 0;
    CTaskCounter reportedSections = 0;
    CTaskCounter reportedPlaneWaves = 0;
    CTaskCounter reportedStages = 0;
    CTaskCounter doneCounter = 0; // work units done, for the time estimate
    int32_t clientType = 0;       // TaskClientType: 1 interactive, 2 console
    uint8_t cacheFlag = 0;
    uint8_t parallelFlag = 1;
    uint8_t nearFieldFlag = 1;

private:
    std::string m_inputName;
    std::string m_outputName;
    std::string m_taskName;
    std::string m_nearFieldFileName;
    std::shared_ptr<CSolveInParams> m_input;
    std::shared_ptr<COutParams> m_results;
    std::shared_ptr<COutParamsForTransmittedOrders> m_transmittedOrders;
    std::shared_ptr<CScanParams> m_scanPlan;
    std::shared_ptr<CNearFieldParams> m_nearField;
    std::vector<uint8_t> m_blob;
};

// One accepted task of a client, kept in order of acceptance.
struct CMapID {
    int32_t taskId = -1;
    uint64_t clientWindow = 0;
    bool operator==(const CMapID&) const = default;
};
