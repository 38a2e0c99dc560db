// Byte helpers for stream tests: the stored bytes of a CStorage, and little-endian fields
// written out independently of the code under test.
#pragma once

#include "common/storage.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline Bytes StoredBytes(const CStorage& s) {
    Bytes out(static_cast<size_t>(s.GetSize()));
    if (!out.empty())
        s.CopyTo(out.data());
    return out;
}

inline void PutI32(Bytes& b, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

inline void PutF64(Bytes& b, double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

inline void PutText(Bytes& b, const std::string& t) {
    b.insert(b.end(), t.begin(), t.end());
}

// A stream holding exactly these bytes, its cursor at the first.
inline void LoadBytes(CStorage& s, const Bytes& b) {
    s.Load(b.data(), static_cast<int>(b.size()));
}
