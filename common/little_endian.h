// Little-endian byte order of the suite's wire and file forms, independent of the machine's.
#pragma once

#include <cstdint>

// Stores the low n bytes (n = 1..8) of v at b, least significant byte first.
inline void StoreLittleEndian(unsigned char* b, uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The value of the n bytes (n = 1..8) at b, least significant byte first.
inline uint64_t LoadLittleEndian(const unsigned char* b, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= static_cast<uint64_t>(b[i]) << (8 * i);
    return v;
}
