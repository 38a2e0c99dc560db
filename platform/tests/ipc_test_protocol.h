// What the message tests and their peer process agree on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Copy-data kinds the peer understands.
inline constexpr uint64_t kKindSum = 1;         // returns the sum of the bytes
inline constexpr uint64_t kKindCallBack = 2;    // sends the bytes back as kKindSum to wparam,
                                                // returns that result + 1
inline constexpr uint64_t kKindHang = 4;        // never returns
inline constexpr uint64_t kKindReadMapping = 5; // bytes name a mapping; returns size<<20 ^ sum

// Window message that ends the peer's loop (every window message returns wparam + 2 lparam).
inline constexpr uint32_t kMsgQuit = 0x465;

inline int64_t ByteSum(std::span<const uint8_t> bytes) {
    int64_t sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    return sum;
}

// A pattern with period 251 (prime), so that a block shifted by any page-sized offset differs.
inline void FillPattern(uint8_t* data, size_t size, int seed) {
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>((i % 251) + static_cast<size_t>(seed));
}
