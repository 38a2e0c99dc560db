// Helpers for the tests of the grating input: little-endian field readers over stored bytes
// and small builders of borders and stacks.
#pragma once

#include "model/border_params.h"
#include "model/in_params.h"
#include "stream_bytes.h"

#include <cstdint>
#include <cstring>

inline int32_t GetI32(const Bytes& b, size_t at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(b.at(at + i)) << (8 * i);
    return static_cast<int32_t>(u);
}

inline double GetF64(const Bytes& b, size_t at) {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<uint64_t>(b.at(at + i)) << (8 * i);
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

inline Bytes WrittenBytes(CParamsBlock& block) {
    CStorage s;
    block.Write(&s);
    return StoredBytes(s);
}

// Sets a real array element k (counted from the first index) through its setter.
inline void SetElement(CRealBufParam& array, int k, double v) {
    array.GetAt(array.GetFirstIndex() + k).SetValue(v);
}

inline double Element(CRealBufParam& array, int k) {
    return array.GetAt(array.GetFirstIndex() + k).GetStoredValue();
}

// A polygon of n points (x = k/(n − 1), y = 0.01·k) with a file name.
inline void FillPolygon(CPolyProfile& p, int n, const char* name) {
    p.SegmentCount() = n;
    p.UpdateSizes();
    for (int k = 0; k < n; ++k) {
        SetElement(p.X(), k, n > 1 ? double(k) / (n - 1) : 0.0);
        SetElement(p.Y(), k, 0.01 * k);
    }
    p.FileName().SetString(name);
}
