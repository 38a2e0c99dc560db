// What an endpoint receives: the three kinds of message of the suite's message transport.
//
// An endpoint stands for a window of the programs: it has an 8-byte handle (the "window" field
// of the task-protocol records) and one handler, called on the thread that created the
// endpoint. It receives
//   - copy-data packets: a kind, the sender's handle as the message parameter and a block of
//     bytes, sent synchronously from any process of the same user;
//   - plain window messages: an id and two integer parameters, sent the same way;
//   - posted messages: an id and two integer parameters that a thread of the owning process
//     put into the endpoint's queue; they are handled by the owner's loop, in order.
// For the two sent kinds the handler's return value travels back to the sender as the result
// of its send.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace platform {

// Handle of an endpoint. The low 32 bits are the id of the process that owns it, the high 32
// bits a number of that process (never 0), so a handle is never 0 and is unique among the
// live processes of the machine. 0 means "no endpoint".
using EndpointHandle = uint64_t;

// The sending process as the kernel reported it for the connection (not what the message
// says about itself).
struct Peer {
    uint32_t uid = 0;
    int32_t pid = 0;
};

enum class MessageType {
    CopyData, // kind, wparam (the sender's handle), data
    Window,   // id, wparam, lparam
    Posted,   // id, wparam, lparam, from this process's own queue
};

struct Message {
    MessageType type = MessageType::Window;
    EndpointHandle target = 0; // the endpoint that receives it
    uint32_t id = 0;           // window and posted messages
    uint64_t wparam = 0;
    int64_t lparam = 0;
    uint64_t kind = 0;             // copy-data packets
    std::span<const uint8_t> data; // copy-data packets; valid only during the call
    Peer peer;                     // the sending process (this process for posted messages)
};

// Returns the result of a sent message; ignored for posted ones.
using MessageHandler = std::function<int64_t(const Message&)>;

} // namespace platform
