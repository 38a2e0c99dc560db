/*
 * Turns 32-bit integers and doubles into fixed-width byte arrays by shifting and hands those to
 * StorageWrite or StorageRead, so the machine's own byte order never reaches the stream.
 */
#include "model/param_stream.h"

#include "common/storage.h"

#include <cstring>

namespace {

// Lowest byte first: 0x0102 in four bytes becomes 02 01 00 00, and GetLE undoes exactly that.
template <int N> void PutLE(unsigned char (&b)[N], uint64_t v) {
    for (int i = 0; i < N; ++i)
        b[i] = static_cast<unsigned char>(v >> (8 * i));
}

template <int N> uint64_t GetLE(const unsigned char (&b)[N]) {
    uint64_t v = 0;
    for (int i = 0; i < N; ++i)
        v |= static_cast<uint64_t>(b[i]) << (8 * i);
    return v;
}

} // namespace

void ParamWriteInt(CStorage* stream, int32_t value) {
    unsigned char b[4];
    PutLE(b, static_cast<uint32_t>(value));
    StorageWrite(b, 1, 4, stream);
}

void ParamWriteDouble(CStorage* stream, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    unsigned char b[8];
    PutLE(b, bits);
    StorageWrite(b, 1, 8, stream);
}

void ParamReadInt(CStorage* stream, int32_t& value) {
    // The old value's bytes stand wherever the stream delivers none.
    unsigned char b[4];
    PutLE(b, static_cast<uint32_t>(value));
    StorageRead(b, 1, 4, stream);
    value = static_cast<int32_t>(static_cast<uint32_t>(GetLE(b)));
}

void ParamReadDouble(CStorage* stream, double& value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    unsigned char b[8];
    // Filled from the old value before the read, as in ParamReadInt, so a short read mixes in
    // known bytes.
    PutLE(b, bits);
    StorageRead(b, 1, 8, stream);
    bits = GetLE(b);
    std::memcpy(&value, &bits, sizeof value);
}
