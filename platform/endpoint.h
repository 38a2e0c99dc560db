// Message endpoints: the suite's stand-in for windows that programs find by title and send
// copy-data packets and window messages to.
//
// Each endpoint is a Unix domain socket in the per-user runtime folder (RuntimeDir()), named
// after its handle; a title is a small file beside it. A send opens one connection to the
// receiver's socket, writes the message and waits for the handler's result:
//   - it fails at once when the receiver is gone (no socket, nobody listening, or the
//     connection closes before the answer: the receiving process died);
//   - it fails after the send time-out (SetSendTimeout, 30 s by default) when the receiver
//     does not answer;
//   - while it waits, the sending thread handles the sends addressed to its own endpoints, so
//     two programs can answer each other from inside their handlers.
// Who sent a message is taken from the connection (the kernel's user and process ids), never
// from the message. Connections of another user are refused. A copy-data packet's wparam is
// the handle the receiver may answer to: it must be 0, the receiving endpoint itself, or an
// endpoint of the sending process; any other value is refused as a forged reply address. The
// sender checks in turn that the socket it reached belongs to the process named in the handle.
//
// Typical use:
//   platform::Endpoint window([&](const platform::Message& m) -> int64_t { ... });
//   window.SetTitle("Lumavex Solver");
//   platform::EndpointHandle solver = platform::FindEndpoint("Lumavex Solver");
//   platform::SendResult r = platform::SendCopyData(solver, window.Handle(), kind, bytes);
//   window.Post(MESSAGE_QUEUED);                 // handled later by the owner's loop
//   platform::MessageQueue::ForThisThread()->Run();   // until window.PostQuit(code)
#pragma once

#include "platform/message.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

class MessageQueue;

enum class SendStatus {
    Ok,         // the receiver's handler returned `value`
    NoReceiver, // no such endpoint, or its process ended before answering
    TimedOut,   // no answer within the send time-out
    Refused,    // another user's socket, an impostor, or a forged reply address
    Failed,     // no runtime folder, no descriptors, a packet above the size bound
};

struct SendResult {
    SendStatus status = SendStatus::Failed;
    int64_t value = 0;
    bool Ok() const { return status == SendStatus::Ok; }
};

// One endpoint. It belongs to the thread that creates it: its handler runs on that thread,
// from that thread's MessageQueue, and it must be destroyed there too.
class Endpoint {
public:
    // Throws std::system_error when the runtime folder or the socket cannot be made.
    explicit Endpoint(MessageHandler handler);
    ~Endpoint();
    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;

    EndpointHandle Handle() const { return m_handle; }

    // Registers the title under which FindEndpoint finds this endpoint, replacing an earlier
    // one; an empty title removes it. False when the title cannot be stored (longer than
    // 4096 bytes, or the runtime folder refuses the file).
    bool SetTitle(const std::string& title);
    const std::string& Title() const { return m_title; }

    // Queues a message for this endpoint's handler; any thread of this process may post.
    void Post(uint32_t id, uint64_t wparam = 0, int64_t lparam = 0);
    // Ends the owner thread's MessageQueue::Run with `code` once the messages posted before
    // it have been handled.
    void PostQuit(int code = 0);

private:
    std::shared_ptr<MessageQueue> m_queue;
    EndpointHandle m_handle = 0;
    std::string m_title;
};

// The endpoint registered under exactly this title, 0 when no live one has it. When several
// have it, the one with the lowest handle. Entries of ended processes are removed on the way.
EndpointHandle FindEndpoint(const std::string& title);

// Synchronous sends; see the top of this file for the failure rules.
SendResult SendCopyData(EndpointHandle to, EndpointHandle sender, uint64_t kind,
                        std::span<const uint8_t> data);
SendResult SendWindowMessage(EndpointHandle to, uint32_t id, uint64_t wparam, int64_t lparam);

// Posts to an endpoint of this process by its handle; false when this process has none of
// that handle.
bool PostToEndpoint(EndpointHandle to, uint32_t id, uint64_t wparam = 0, int64_t lparam = 0);

// True when `handle` is a live endpoint of the process `peer`: the test that a window handle
// a peer hands in (in a record) may be used as the address of a reply to it.
bool IsEndpointOfPeer(EndpointHandle handle, const Peer& peer);

// The send time-out of this process (default 30 s); also bounds how long a receiver waits for
// the rest of a packet whose sender stalls.
void SetSendTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds GetSendTimeout();

} // namespace platform
