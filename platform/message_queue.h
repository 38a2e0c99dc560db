// MessageQueue: the message queue and loop of one thread.
//
// Every thread that owns endpoints or sends messages has one queue (made at its first use).
// The queue serves the endpoints that the thread created: it accepts their incoming sends,
// reads each packet completely without blocking the thread, calls the endpoint's handler and
// answers the sender with the handler's result. Posted messages wait in the queue, in order,
// until the thread's loop takes them.
//
// How a program drives it:
//   - a console program (the Solver without display, Vestrel) calls Run(), which returns when
//     a quit posted with Endpoint::PostQuit is reached;
//   - a GUI program lets the toolkit's main loop watch WaitFd() (wxWidgets:
//     wxEventLoopBase::AddSourceForFD with a handler whose OnReadWaiting calls
//     DispatchPending()), so that packets and posted messages are handled on the wx main thread
//     between the toolkit's own events;
//   - a thread waiting in a send (SendCopyData, SendWindowMessage) keeps handling the sends
//     addressed to its own endpoints until its answer comes (the Solver takes a client's
//     acknowledgement while its own notification to that client is still waiting). Posted
//     messages are not handled during that wait; they stay queued for the loop.
#pragma once

#include "platform/endpoint_frame.h"
#include "platform/message.h"
#include "platform/scoped_fd.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

class MessageQueue {
public:
    using Clock = std::chrono::steady_clock;

    // The queue of the calling thread, made at the first call on that thread.
    static std::shared_ptr<MessageQueue> ForThisThread();

    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Handles sent and posted messages of this thread's endpoints until a quit is taken from
    // the queue; returns the quit's code. Must be called on the queue's own thread.
    int Run();

    // Handles whatever is ready now (incoming sends, then the posted messages present at the
    // call) and returns without waiting. True when a quit was taken; *quitCode gets its code.
    bool DispatchPending(int* quitCode = nullptr);

    // Readable whenever DispatchPending has work: for a toolkit loop to watch.
    int WaitFd() const { return m_loopEpoll.Get(); }

    // ---- used by Endpoint and the send functions (endpoint.h) ----

    // Serves `listener` (a listening socket) as the endpoint `handle`, calling `handler` for
    // what it receives. Owner thread only.
    void Attach(EndpointHandle handle, ScopedFd listener,
                std::shared_ptr<const MessageHandler> handler);
    // Stops serving the endpoint and closes its socket; messages still queued for it are
    // dropped. Owner thread only.
    void Detach(EndpointHandle handle);
    bool Owns(EndpointHandle handle) const { return m_endpoints.count(handle) != 0; }

    // Any thread.
    void Post(EndpointHandle target, uint32_t id, uint64_t wparam, int64_t lparam);
    void PostQuit(int code);

    // Calls the target endpoint's handler for a sent message after the transport's checks:
    // the target must be an endpoint of this queue, and a copy-data packet's wparam, the
    // handle the receiver may answer to, must be 0, the receiver itself or an endpoint of the
    // sending process. Owner thread only.
    int64_t Deliver(const Message& message, ReplyStatus& status);

    // Waits until `fd` reports one of `events` (poll(2) flags) or the deadline passes, handling
    // the sends addressed to this thread's endpoints meanwhile. Returns the reported flags, 0
    // at the deadline. A negative fd only serves until the deadline.
    short WaitServing(int fd, short events, Clock::time_point deadline);

private:
    struct Entry {
        std::shared_ptr<const MessageHandler> handler;
        int listenFd = -1;
    };
    struct Posted {
        EndpointHandle target = 0;
        uint32_t id = 0;
        uint64_t wparam = 0;
        int64_t lparam = 0;
        bool quit = false;
        int code = 0;
    };
    struct Incoming;

    MessageQueue();
    void PushPosted(const Posted& posted);
    void DrainWake();
    void RewakeIfPending();
    void ServeIo();
    void Accept(int listenFd, EndpointHandle target);
    enum class ReadProgress { More, Complete, Drop, NeedRoom };
    // Reads a connection within the bound of bytes in flight, making room from idle ones.
    ReadProgress Advance(Incoming& connection);
    void Answer(Incoming& connection);
    // Closes connections whose senders have stopped sending, the longest silent first, until
    // `connections` of them and `bytes` of their buffers are freed; false when there are not
    // enough such connections (those there are are closed all the same).
    bool DropIdle(size_t connections, size_t bytes);
    // Watches again the connections that waited for room, as far as there is room.
    void ResumePaused();
    void Forget(std::map<int, std::unique_ptr<Incoming>>::iterator it);
    bool DispatchPosted(int* quitCode);
    void ExpireIncoming();
    int TimeoutMs(Clock::time_point limit) const;

    ScopedFd m_ioEpoll;   // listening sockets and connections being read
    ScopedFd m_wake;      // eventfd: something was posted
    ScopedFd m_loopEpoll; // m_ioEpoll and m_wake, for loops that also take posted messages
    std::map<EndpointHandle, Entry> m_endpoints;
    std::map<int, EndpointHandle> m_listeners;
    std::map<int, std::unique_ptr<Incoming>> m_incoming;
    size_t m_inFlight = 0; // bytes of the buffers of m_incoming
    std::mutex m_postLock;
    std::deque<Posted> m_posted;
};

} // namespace platform
