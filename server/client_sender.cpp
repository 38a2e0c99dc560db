#include "server/client_sender.h"

#include "common/log_session.h"
#include "platform/endpoint.h"
#include "platform/thread_name.h"

#include <algorithm>

namespace {

constexpr const char* kLog = "Solver";

} // namespace

CClientSender::CClientSender(uint64_t sender) : m_sender(sender) {}

CClientSender::~CClientSender() {
    Shutdown(std::chrono::milliseconds(0));
}

void CClientSender::Queue(uint64_t window, uint32_t kind, std::vector<uint8_t> bytes,
                          int64_t replaceKey) {
    if (window == 0)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_stopping)
        return;
    ForgetIdleQueues();
    SClientQueue& queue = m_queues[window];
    if (replaceKey >= 0) {
        // The packet being delivered has left the queue: only a waiting one is replaced.
        auto waiting = std::find_if(queue.packets.begin(), queue.packets.end(), [&](const auto& p) {
            return p.kind == kind && p.replaceKey == replaceKey;
        });
        if (waiting != queue.packets.end()) {
            waiting->bytes = std::move(bytes);
            return;
        }
    }
    queue.packets.push_back(SPacket{kind, replaceKey, std::move(bytes)});
    if (queue.running)
        return;
    // The queue's previous thread, if any, has ended: it cleared `running` as its last step.
    if (queue.thread.joinable())
        queue.thread.join();
    try {
        queue.running = true;
        queue.thread = std::thread([this, window] {
            platform::NameThisThread("lvx-sender");
            DeliverProc(window);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the packets wait for the next Queue of this window.
        queue.running = false;
        LVX_LOG_MESSAGE(kLog, "No delivery thread for window " << window);
    }
}

void CClientSender::DropQueued(uint32_t kind) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& [window, queue] : m_queues)
        std::erase_if(queue.packets, [kind](const SPacket& p) { return p.kind == kind; });
}

void CClientSender::ForgetIdleQueues() {
    for (auto it = m_queues.begin(); it != m_queues.end();) {
        SClientQueue& queue = it->second;
        if (!queue.running && queue.packets.empty()) {
            if (queue.thread.joinable())
                queue.thread.join();
            it = m_queues.erase(it);
        } else {
            ++it;
        }
    }
}

void CClientSender::DeliverProc(uint64_t window) {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        SClientQueue& queue = m_queues[window];
        if (queue.packets.empty() || m_dropAll) {
            queue.packets.clear();
            queue.running = false;
            m_changed.notify_all();
            return;
        }
        SPacket packet = std::move(queue.packets.front());
        queue.packets.pop_front();
        lock.unlock();
        const platform::SendResult result =
            platform::SendCopyData(window, m_sender, packet.kind, packet.bytes);
        lock.lock();
        // The map may have changed meanwhile, but never loses an entry whose thread runs.
        if (!result.Ok()) {
            LVX_LOG_MESSAGE(kLog, "Packet of kind " << packet.kind << " to window " << window
                                                    << " could not be delivered");
            // A window that is gone takes nothing more; a hung one keeps its order and gets
            // the rest once it answers again.
            if (result.status == platform::SendStatus::NoReceiver ||
                result.status == platform::SendStatus::Refused)
                m_queues[window].packets.clear();
        }
    }
}

void CClientSender::Shutdown(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_stopping && m_queues.empty())
        return;
    m_stopping = true;
    m_changed.wait_for(lock, limit, [this] {
        return std::none_of(m_queues.begin(), m_queues.end(),
                            [](const auto& entry) { return entry.second.running; });
    });
    // What is left after the time waits for a client that does not answer: it is dropped,
    // and each thread ends after its send in progress.
    m_dropAll = true;
    for (auto& [window, queue] : m_queues)
        queue.packets.clear();
    std::vector<std::thread> threads;
    for (auto& [window, queue] : m_queues)
        if (queue.thread.joinable())
            threads.push_back(std::move(queue.thread));
    lock.unlock();
    for (std::thread& t : threads)
        t.join();
    lock.lock();
    m_queues.clear();
}
