#include "solver/solve_run.h"

#include <utility>

bool CSolveRun::RequestStop() {
    // The abort slot serialises this write against the driver publishing and clearing the
    // kernel's flag, so the write never reaches a kernel solver that is gone.
    const bool wasRequested = m_stopRequested.exchange(1, std::memory_order_acq_rel) != 0;
    if (wasRequested)
        return false;
    return m_abortSlot.RequestStop();
}

void CSolveRun::SetNearFieldName(const char* name) {
    m_hasNearFieldName = name != nullptr;
    m_nearFieldName = name != nullptr ? name : "";
}

void CSolveRun::SetWorkerSettings(int algorithm, int cacheFlag, const char* nearFieldName) {
    m_algorithm = algorithm;
    m_cacheFlag = cacheFlag;
    SetNearFieldName(nearFieldName);
}

void CSolveRun::SetWorkerStarter(WorkerStarter starter) {
    m_workerStarter = std::move(starter);
}

std::thread CSolveRun::StartWorker(std::function<void()> body) const {
    if (m_workerStarter)
        return m_workerStarter(std::move(body));
    return std::thread(std::move(body));
}
