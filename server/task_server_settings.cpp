// The settings of the task server that the Solver's window changes while it runs: the
// results folder, the number of thread slots, and who hears the window messages.
#include "server/task_server.h"

#include "common/log_session.h"

namespace {
constexpr const char* kLog = "Solver";
}

void CTaskServer::SetResultsFolder(const std::string& folder) {
    m_options.resultsFolder = folder;
}

bool CTaskServer::SetSlotCount(int count) {
    if (count < 1)
        return false;
    std::vector<std::unique_ptr<SSlot>> old;
    {
        std::lock_guard<std::mutex> lock(m_tasksMutex);
        for (const auto& slot : m_slots)
            if (slot->busy)
                return false;
        if (static_cast<int>(m_slots.size()) == count)
            return true;
        old.swap(m_slots);
        for (int i = 0; i < count; ++i)
            m_slots.push_back(std::make_unique<SSlot>());
        m_options.slots = count;
    }
    // The threads of the old slots have cleared their busy flags as their last use of the
    // slots; they end now, outside the lock.
    for (auto& slot : old)
        if (slot->thread.joinable())
            slot->thread.join();
    LVX_LOG_MESSAGE(kLog, "Thread slots: " << count);
    // Queued tasks may fit into the new slots.
    Post(DISPATCH_TASKS);
    return true;
}

void CTaskServer::SetWindowMessageHandler(std::function<void(uint32_t)> handler) {
    m_windowMessageHandler = std::move(handler);
}
