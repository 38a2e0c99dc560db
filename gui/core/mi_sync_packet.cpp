/*
 * Converts sync packets to and from a block of bytes: a 4-byte kind, then a payload laid out by
 * the packet's class. Reading runs from FromBuffer through Create, which picks the class, to that
 * class's Parse. Sending runs from Send through ToBytes to the virtual GetKind, GetPayloadSize and
 * WritePayload. A new kind also needs a case in Create, or FromBuffer returns null for it.
 */
#include "gui/core/mi_sync_packet.h"

#include "common/little_endian.h"
#include "gui/core/instance_registry.h"

#include <cstring>

bool CMISyncPacket::Parse(const uint8_t*, size_t) {
    return true;
}

void CMISyncPacket::WritePayload(uint8_t*) const {}

std::unique_ptr<CMISyncPacket> CMISyncPacket::Create(uint32_t kind) {
    switch (kind) {
    case 0:
        return std::make_unique<CMISyncPacket>();
    case 1:
        return std::make_unique<CMISyncP_CommandAndString>();
    default:
        return nullptr;
    }
}

std::unique_ptr<CMISyncPacket> CMISyncPacket::FromBuffer(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size < 4)
        return nullptr;
    std::unique_ptr<CMISyncPacket> packet =
        Create(static_cast<uint32_t>(LoadLittleEndian(bytes, 4)));
    if (!packet || !packet->Parse(bytes + 4, size - 4))
        return nullptr;
    return packet;
}

std::vector<uint8_t> CMISyncPacket::ToBytes() const {
    // WritePayload is given no length, so GetPayloadSize must count exactly the bytes it writes.
    std::vector<uint8_t> bytes(4 + GetPayloadSize());
    StoreLittleEndian(bytes.data(), GetKind(), 4);
    WritePayload(bytes.data() + 4);
    return bytes;
}

bool CMISyncPacket::Send(bool includeSelf) const {
    const std::vector<uint8_t> bytes = ToBytes();
    return BroadcastToInstances(bytes.data(), bytes.size(), includeSelf);
}

CMISyncP_CommandAndString::CMISyncP_CommandAndString(int32_t command, const std::string& text)
    : m_command(command), m_text(text.substr(0, text.find('\0'))) {}

bool CMISyncP_CommandAndString::Parse(const uint8_t* payload, size_t size) {
    if (payload == nullptr || size < 4)
        return false;
    const uint8_t* text = payload + 4;
    // The search stays inside the payload; a size of 4 leaves nothing to search and is refused.
    // Both members are set only after this check, so a refused payload leaves them unchanged.
    const void* zero = std::memchr(text, 0, size - 4);
    if (zero == nullptr)
        return false;
    m_command = static_cast<int32_t>(static_cast<uint32_t>(LoadLittleEndian(payload, 4)));
    m_text.assign(reinterpret_cast<const char*>(text),
                  static_cast<size_t>(static_cast<const uint8_t*>(zero) - text));
    return true;
}

size_t CMISyncP_CommandAndString::GetPayloadSize() const {
    return 4 + m_text.size() + 1;
}

void CMISyncP_CommandAndString::WritePayload(uint8_t* buffer) const {
    StoreLittleEndian(buffer, static_cast<uint32_t>(m_command), 4);
    std::memcpy(buffer + 4, m_text.data(), m_text.size());
    buffer[4 + m_text.size()] = 0;
}
