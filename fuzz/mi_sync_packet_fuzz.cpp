// A sync packet as an instance reads it from another instance's MISYNC_MESSAGE: any bytes must
// give a refusal or a packet, never a fault; an accepted packet must write bytes that read back
// to the same packet.
#include "gui/core/mi_sync_packet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<CMISyncPacket> packet = CMISyncPacket::FromBuffer(data, size);
    if (!packet)
        return 0;
    const std::vector<uint8_t> bytes = packet->ToBytes();
    if (bytes.size() != 4 + packet->GetPayloadSize())
        std::abort();
    std::unique_ptr<CMISyncPacket> again = CMISyncPacket::FromBuffer(bytes.data(), bytes.size());
    if (!again || again->GetKind() != packet->GetKind() || again->ToBytes() != bytes)
        std::abort();
    return 0;
}
