// The bytes of a CStorage as one vector, and a stream over given bytes: how the fuzz targets
// compare what a writer made of an accepted input.
#pragma once

#include "common/storage.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace fuzz {

inline std::vector<uint8_t> Bytes(const CStorage& s) {
    std::vector<uint8_t> bytes(static_cast<size_t>(s.GetSize()));
    if (!bytes.empty())
        s.CopyTo(bytes.data());
    return bytes;
}

inline void LoadBytes(CStorage& s, const std::vector<uint8_t>& bytes) {
    s.Load(bytes.data(), static_cast<int>(bytes.size()));
}

// Ends the run with a crash that libFuzzer reports with the input: an invariant did not hold.
inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

// The round trip of a reader and its writer: `readAndWrite` reads bytes and writes what it read
// (false when it refuses them). What it wrote of accepted bytes is their normal form: read
// again it is accepted and written as the same bytes.
template <class ReadAndWrite>
void CheckWritesBackTheSame(const std::vector<uint8_t>& in, ReadAndWrite readAndWrite) {
    std::vector<uint8_t> first;
    if (!readAndWrite(in, first))
        return;
    std::vector<uint8_t> second;
    Check(readAndWrite(first, second));
    Check(second == first);
}

} // namespace fuzz
