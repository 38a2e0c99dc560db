/*
 * Converts frame headers and replies between structs and their fixed byte layout. The encoders
 * fill a caller's buffer of kFrameHeaderSize or kReplySize bytes, and the decoders read as many
 * without a length check, so the whole block must have arrived first.
 */
#include "platform/endpoint_frame.h"

namespace platform {

namespace {

constexpr uint32_t kFrameMagic = 0x4D58564C; // "LVXM" read as little-endian bytes
constexpr uint32_t kReplyMagic = 0x5258564C; // "LVXR"

// Shifting the value makes the result independent of the host's byte order and of alignment:
// 0x4D58564C is stored as 4C 56 58 4D.
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutU64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

uint64_t GetU64(const uint8_t* p) {
    uint64_t v = 0;
    // Widened before the shift, since a byte promotes only to int and shifts of 32 or more would
    // be undefined.
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

} // namespace

void EncodeFrameHeader(const FrameHeader& header, uint8_t* out) {
    PutU32(out + 0, kFrameMagic);
    out[4] = static_cast<uint8_t>(header.type);
    out[5] = out[6] = out[7] = 0;
    PutU64(out + 8, header.target);
    PutU32(out + 16, header.id);
    PutU64(out + 20, header.wparam);
    PutU64(out + 28, static_cast<uint64_t>(header.lparam));
    PutU64(out + 36, header.kind);
    PutU32(out + 44, header.size);
}

bool DecodeFrameHeader(const uint8_t* in, FrameHeader& header) {
    if (GetU32(in) != kFrameMagic || in[5] != 0 || in[6] != 0 || in[7] != 0)
        return false;
    if (in[4] != static_cast<uint8_t>(FrameType::CopyData) &&
        in[4] != static_cast<uint8_t>(FrameType::Window))
        return false;
    header.type = static_cast<FrameType>(in[4]);
    header.target = GetU64(in + 8);
    header.id = GetU32(in + 16);
    header.wparam = GetU64(in + 20);
    header.lparam = static_cast<int64_t>(GetU64(in + 28));
    header.kind = GetU64(in + 36);
    header.size = GetU32(in + 44);
    // Exactly kMaxPacketBytes still passes. The header is already overwritten here, so its fields
    // count only after a true result.
    if (header.size > kMaxPacketBytes)
        return false;
    if (header.type == FrameType::Window && header.size != 0)
        return false;
    return true;
}

void EncodeReply(ReplyStatus status, int64_t value, uint8_t* out) {
    PutU32(out + 0, kReplyMagic);
    out[4] = static_cast<uint8_t>(status);
    PutU64(out + 5, static_cast<uint64_t>(value));
}

bool DecodeReply(const uint8_t* in, ReplyStatus& status, int64_t& value) {
    // Status bytes 0 to 2 pass and 3 fails, so the cast below yields a named enumerator; on
    // failure both outputs stay untouched.
    if (GetU32(in) != kReplyMagic || in[4] > static_cast<uint8_t>(ReplyStatus::NoEndpoint))
        return false;
    status = static_cast<ReplyStatus>(in[4]);
    value = static_cast<int64_t>(GetU64(in + 5));
    return true;
}

} // namespace platform
