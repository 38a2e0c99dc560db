// CStorage against a plain byte vector: every sequence of writes, reads, loads, rewinds and
// clears, over blocks of any size, must deliver the bytes in the order they were written,
// count what it delivers and what is left, and copy out exactly what it holds.
#include "common/storage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The model: the bytes written since the last clear and the read position. `blocks` says that
// the stream holds storage (a read on a stream that never held any delivers nothing), `past`
// that a read ran past the end (nothing more is delivered until a rewind or a load),
// `cleared` that the stream was cleared since the last rewind or load: it is read only after
// one of them (its first new block is read from the old read offset), so what such reads
// deliver is not checked, only that they stay inside the stream.
struct SModel {
    std::vector<uint8_t> bytes;
    size_t cursor = 0;
    bool blocks = false;
    bool past = false;
    bool cleared = false;

    size_t Remaining() const { return blocks && !past ? bytes.size() - cursor : 0; }
};

class CInput {
public:
    CInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t Length() {
        // Mostly short requests, some across several blocks (up to 8191 bytes).
        const uint8_t b = Byte();
        return (b & 0x80) ? (static_cast<uint32_t>(b & 0x7f) << 6 | (Byte() & 0x3f)) : b;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CInput in(data, size);
    const uint8_t sizeByte = in.Byte();
    const int blockSize = sizeByte == 0 ? CStorage::kDefaultBlockSize : sizeByte;
    CStorage s(blockSize);
    SModel m;
    uint8_t next = 0; // the bytes written count up, so a byte out of order shows
    std::vector<uint8_t> buffer;
    for (int op = 0; op < 1024 && !in.Empty(); ++op) {
        switch (in.Byte() % 6) {
        case 0:
        case 1: { // write
            const uint32_t n = in.Length();
            buffer.resize(n);
            for (uint8_t& b : buffer)
                b = next++;
            Check(s.Write(buffer.data(), 1, static_cast<int>(n)) == static_cast<int>(n));
            m.bytes.insert(m.bytes.end(), buffer.begin(), buffer.end());
            if (n > 0 && !m.blocks) {
                m.blocks = true;
                m.cursor = 0;
            }
            break;
        }
        case 2: { // read
            const uint32_t n = in.Length();
            buffer.assign(n, 0xEE);
            const int got = s.Read(buffer.data(), 1, static_cast<int>(n));
            if (m.cleared) {
                Check(got >= 0 && static_cast<uint32_t>(got) <= n);
                break;
            }
            const size_t expect = std::min<size_t>(n, m.Remaining());
            Check(got == static_cast<int>(expect));
            Check(std::equal(buffer.begin(), buffer.begin() + static_cast<long>(expect),
                             m.bytes.begin() + static_cast<long>(m.cursor)));
            // What was not delivered keeps its content.
            Check(std::all_of(buffer.begin() + static_cast<long>(expect), buffer.end(),
                              [](uint8_t b) { return b == 0xEE; }));
            if (m.blocks && !m.past) {
                m.cursor += expect;
                if (n > expect)
                    m.past = true;
            }
            break;
        }
        case 3: // rewind
            s.Rewind();
            m.cursor = 0;
            m.past = false;
            m.cleared = false;
            break;
        case 4: { // load: a write and a rewind
            const uint32_t n = in.Length();
            buffer.resize(n);
            for (uint8_t& b : buffer)
                b = next++;
            s.Load(buffer.data(), static_cast<int>(n));
            m.bytes.insert(m.bytes.end(), buffer.begin(), buffer.end());
            m.blocks = m.blocks || n > 0;
            m.cursor = 0;
            m.past = false;
            m.cleared = false;
            break;
        }
        case 5: // clear
            s.Clear();
            m = SModel();
            m.cleared = true;
            break;
        }
        Check(s.GetSize() == static_cast<int>(m.bytes.size()));
        if (!m.cleared)
            Check(s.GetRemaining() == static_cast<int>(m.Remaining()));
    }
    std::vector<uint8_t> flat(m.bytes.size() + 1, 0xEE);
    s.CopyTo(flat.data());
    Check(std::equal(m.bytes.begin(), m.bytes.end(), flat.begin()));
    Check(flat.back() == 0xEE);
    return 0;
}
