/*
 * Builds a message from a received packet, setting its size to 0 without bytes.
 */
#include "common/message.h"

CMessage::CMessage(int32_t kind_, const uint8_t* bytes, int32_t size_, const platform::Peer& peer_)
    : size(size_ > 0 ? size_ : 0), kind(kind_), peer(peer_) {
    if (size > 0 && bytes != nullptr)
        data.assign(bytes, bytes + size);
    else
        size = 0;
}
