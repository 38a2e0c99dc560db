// CMessage: one copy-data packet a program received, kept in its intake queue until its
// user-interface thread handles it. The Solver queues every request this way (one packet per
// MESSAGE_QUEUED), and so does Lumavex with the Solver's replies and the sync packets of other
// instances (one packet per REPLY_QUEUED): a receiver never works inside the send, so a sender
// is never held up by a message box or a long operation of the receiver.
//
// The packet keeps the connecting peer as the transport reported it: the client of a request
// is that process, and a window handle inside the request is used as a reply address only when
// it belongs to it.
#pragma once
#include "platform/message.h"
#include <cstdint>
#include <vector>

class CMessage {
public:
    CMessage() = default;
    CMessage(int32_t kind, const uint8_t* data, int32_t size, const platform::Peer& peer);
    // Copies own their bytes (the vector copies them).
    CMessage(const CMessage&) = default;
    CMessage& operator=(const CMessage&) = default;
    ~CMessage() = default;

    int32_t size = 0; // bytes of the packet
    int32_t kind = 0; // low 32 bits of the packet kind
    std::vector<uint8_t> data;
    platform::Peer peer;
};
