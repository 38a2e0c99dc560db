// The bytes of one send on an endpoint's socket, and of its answer.
//
// A send is one stream connection to the receiving endpoint's socket: the sender writes one
// frame (a fixed header, then for a copy-data packet its bytes), the receiver writes one reply
// and closes. All fields little-endian, no padding:
//
//   frame header, 48 bytes            reply, 13 bytes
//   0  u32 magic "LVXM"               0  u32 magic "LVXR"
//   4  u8  type (1 copy-data,         4  u8  status (0 handled, 1 refused,
//          2 window message)                 2 no such endpoint)
//   5  3 bytes 0                      5  i64 the handler's result
//   8  u64 target handle
//   16 u32 message id (window messages)
//   20 u64 wparam
//   28 i64 lparam
//   36 u64 copy-data kind
//   44 u32 copy-data byte count n, then n bytes
#pragma once

#include "platform/message.h"

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr size_t kFrameHeaderSize = 48;
inline constexpr size_t kReplySize = 13;
// Copy-data packets carry records; bulk data travels in named mappings. The bound keeps a
// confused or hostile sender from making a receiver allocate without limit.
inline constexpr uint32_t kMaxPacketBytes = 16u << 20;

enum class FrameType : uint8_t { CopyData = 1, Window = 2 };
enum class ReplyStatus : uint8_t { Handled = 0, Refused = 1, NoEndpoint = 2 };

struct FrameHeader {
    FrameType type = FrameType::Window;
    EndpointHandle target = 0;
    uint32_t id = 0;
    uint64_t wparam = 0;
    int64_t lparam = 0;
    uint64_t kind = 0;
    uint32_t size = 0;
};

void EncodeFrameHeader(const FrameHeader& header, uint8_t* out);
// False for bytes that are no frame of ours: wrong magic or type, reserved bytes set, a byte
// count above kMaxPacketBytes, or a window message with bytes.
bool DecodeFrameHeader(const uint8_t* in, FrameHeader& header);

void EncodeReply(ReplyStatus status, int64_t value, uint8_t* out);
bool DecodeReply(const uint8_t* in, ReplyStatus& status, int64_t& value);

} // namespace platform
