// CArchive loading outside bytes, as every file form of the interactive programs is read: any
// sequence of typed, exact, "up to" and line reads must deliver the bytes in their order
// (little-endian fields), count exactly what is left, refuse writes, and throw kEndOfFile -
// never read past the data - when a read needs more bytes than are left.
//
// The input: one byte n, then n operation bytes (the low three bits say which read, the
// others its size), then the bytes the archive loads.
#include "common/archive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

uint64_t LittleEndian(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// Runs `read`, which must throw kEndOfFile because fewer than `needed` bytes are left.
template <class Read> void ExpectEndOfFile(Read read) {
    try {
        read();
    } catch (const CArchiveException& e) {
        Check(e.GetCause() == CArchiveException::kEndOfFile);
        return;
    }
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20))
        return 0;
    const size_t opCount = std::min<size_t>(data[0], size - 1);
    const uint8_t* ops = data + 1;
    const uint8_t* bytes = ops + opCount;
    const size_t length = size - 1 - opCount;

    CArchive in = CArchive::LoadFromMemory(bytes, length);
    Check(in.IsLoading() && !in.IsStoring());
    size_t at = 0;
    for (size_t i = 0; i < opCount; ++i) {
        const int op = ops[i] & 7;
        const size_t arg = static_cast<size_t>(ops[i] >> 3);
        const size_t left = length - at;
        switch (op) {
        case 0: // int32
            if (left < 4) {
                ExpectEndOfFile([&] { in.ReadInt32(); });
                return 0;
            }
            Check(in.ReadInt32() == static_cast<int32_t>(LittleEndian(bytes + at, 4)));
            at += 4;
            break;
        case 1: { // double, compared by its bits (a NaN is a NaN of the same bits)
            if (left < 8) {
                ExpectEndOfFile([&] { in.ReadDouble(); });
                return 0;
            }
            const double v = in.ReadDouble();
            uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            Check(bits == LittleEndian(bytes + at, 8));
            at += 8;
            break;
        }
        case 2: // flag: any byte but 0 is true
            if (left < 1) {
                ExpectEndOfFile([&] { in.ReadFlag(); });
                return 0;
            }
            Check(in.ReadFlag() == (bytes[at] != 0));
            at += 1;
            break;
        case 3: { // exact block, up to 961 bytes
            const size_t n = arg * arg;
            std::vector<uint8_t> got(n);
            if (left < n) {
                ExpectEndOfFile([&] { in.ReadExact(got.data(), n); });
                return 0;
            }
            in.ReadExact(got.data(), n);
            Check(std::equal(got.begin(), got.end(), bytes + at));
            at += n;
            break;
        }
        case 4: { // "up to": what is left, never more; the rest of the buffer kept
            const size_t n = arg * arg;
            std::vector<uint8_t> got(n + 1, 0xa5);
            const size_t read = in.Read(got.data(), n);
            Check(read == std::min(n, left));
            Check(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(read),
                             bytes + at));
            Check(std::all_of(got.begin() + static_cast<std::ptrdiff_t>(read), got.end(),
                              [](uint8_t b) { return b == 0xa5; }));
            at += read;
            break;
        }
        case 5: { // line: up to LF, without the LF and one CR at its end
            std::string line = "stale";
            const bool got = in.ReadLine(line);
            Check(got == (left > 0));
            if (!got) {
                Check(line.empty());
                break;
            }
            const uint8_t* end = std::find(bytes + at, bytes + length, uint8_t{'\n'});
            std::string expected(bytes + at, end);
            if (!expected.empty() && expected.back() == '\r')
                expected.pop_back();
            Check(line == expected);
            at = static_cast<size_t>(end - bytes) + (end != bytes + length ? 1 : 0);
            break;
        }
        case 6:
            Check(in.GetBytesLeft() == static_cast<int64_t>(left));
            break;
        case 7: // a write on a loading archive changes nothing
            try {
                in.WriteInt32(static_cast<int32_t>(arg));
                std::abort();
            } catch (const CArchiveException& e) {
                Check(e.GetCause() == CArchiveException::kReadOnly);
            }
            Check(in.GetBytesLeft() == static_cast<int64_t>(left));
            break;
        }
    }
    Check(in.GetBytesLeft() == static_cast<int64_t>(length - at));
    return 0;
}
