// CClientSender: the task server's sends to its clients, one ordered queue per client window.
//
// A send to a client window is synchronous: it waits until the client's handler has run, or
// until the send time-out when the client hangs (stopped in a debugger, swapped out, stuck).
// Made on the owner thread or on the status thread, one hung client would hold up the intake
// and the status records of every other client for the time-out, send after send. So the
// server only queues here: each window has its own queue, delivered in order by a thread of
// its own while the queue has packets, and a hung client delays nothing but its own queue.
//
// A packet queued with a replace key (>= 0) takes the place of a packet of the same window,
// kind and key that still waits in that window's queue: a progress record that has not gone
// out yet is superseded by the newer one, so a hung client's queue does not grow with them.
//
//   CClientSender sender(serverHandle);
//   sender.Queue(clientWindow, READ_NOTIFICATION, bytes);
//   sender.Queue(clientWindow, STATUS_INFO, statusBytes, taskId);
//   sender.Shutdown(timeout);             // delivers what it can, then ends the threads
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class CClientSender {
public:
    // `sender`: the handle the clients see as the sender of every packet (the server's).
    explicit CClientSender(uint64_t sender);
    // Shuts down with no time for the packets still queued.
    ~CClientSender();
    CClientSender(const CClientSender&) = delete;
    CClientSender& operator=(const CClientSender&) = delete;

    // Any thread. Queues the packet for `window` (0 is ignored) and returns at once; nothing
    // is queued after Shutdown has begun.
    void Queue(uint64_t window, uint32_t kind, std::vector<uint8_t> bytes, int64_t replaceKey = -1);
    // Drops the packets of a kind still waiting for every window (a packet in delivery goes
    // on).
    void DropQueued(uint32_t kind);

    // Lets the queues drain for at most `limit`; after it the packets still waiting are
    // dropped. Returns once every delivery thread has ended (a send in progress ends within
    // the send time-out). Later calls do nothing.
    void Shutdown(std::chrono::milliseconds limit);

private:
    struct SPacket {
        uint32_t kind = 0;
        int64_t replaceKey = -1;
        std::vector<uint8_t> bytes;
    };
    struct SClientQueue {
        std::deque<SPacket> packets;
        bool running = false; // its thread has not ended yet
        std::thread thread;
    };

    void DeliverProc(uint64_t window);
    // Joins and forgets the queues whose thread has ended with nothing left; under m_lock.
    void ForgetIdleQueues();

    const uint64_t m_sender;
    std::mutex m_lock;
    std::condition_variable m_changed; // a delivery thread has ended
    std::map<uint64_t, SClientQueue> m_queues;
    bool m_stopping = false;
    bool m_dropAll = false;
};
