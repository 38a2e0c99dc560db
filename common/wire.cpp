/*
 * Turns numbers and strings into bytes on a CStorage, lowest byte first, and back again. Signed
 * and floating values travel as the unsigned integer of the same width, so one pair of byte
 * helpers serves all the number types. On the reading side every field passes through Raw, which
 * checks the length and keeps the failure flag. A typed read assigns its variable only after the
 * whole field has arrived, so a failed read leaves the old value there.
 */
#include "wire.h"

#include "little_endian.h"
#include "storage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// n is at most 8, the size of the buffer.
void WriteLE(CStorage* s, uint64_t v, int n) {
    unsigned char b[8];
    StoreLittleEndian(b, v, n);
    s->Write(b, 1, n);
}

uint64_t FromLE(const unsigned char* b, int n) {
    return LoadLittleEndian(b, n);
}

} // namespace

void WireWriteU8(CStorage* s, uint8_t v) {
    WriteLE(s, v, 1);
}
void WireWriteU16(CStorage* s, uint16_t v) {
    WriteLE(s, v, 2);
}
// The cast keeps the bit pattern: -2 becomes 0xFFFE and goes out as FE FF.
void WireWriteI16(CStorage* s, int16_t v) {
    WriteLE(s, static_cast<uint16_t>(v), 2);
}
void WireWriteU32(CStorage* s, uint32_t v) {
    WriteLE(s, v, 4);
}
void WireWriteI32(CStorage* s, int32_t v) {
    WriteLE(s, static_cast<uint32_t>(v), 4);
}
void WireWriteU64(CStorage* s, uint64_t v) {
    WriteLE(s, v, 8);
}
void WireWriteI64(CStorage* s, int64_t v) {
    WriteLE(s, static_cast<uint64_t>(v), 8);
}

void WireWriteF64(CStorage* s, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteLE(s, bits, 8);
}

// "abc" takes eight bytes: the count 4, three characters and the NUL. An empty text is the count 1
// and a NUL.
void WireWriteZString(CStorage* s, const std::string& text) {
    WireWriteI32(s, static_cast<int32_t>(text.size() + 1));
    s->Write(text.data(), 1, static_cast<int>(text.size()));
    WireWriteU8(s, 0);
}

bool CWireReader::Raw(unsigned char* b, int n) {
    if (!m_ok)
        return false;
    // The length is tested first, so a field that is too short takes nothing from the stream.
    if (m_s->GetRemaining() < n || m_s->Read(b, 1, n) != n)
        m_ok = false;
    return m_ok;
}

bool CWireReader::U8(uint8_t& v) {
    unsigned char b[1];
    if (!Raw(b, 1))
        return false;
    v = b[0];
    return true;
}

bool CWireReader::U16(uint16_t& v) {
    unsigned char b[2];
    if (!Raw(b, 2))
        return false;
    v = static_cast<uint16_t>(FromLE(b, 2));
    return true;
}

bool CWireReader::I16(int16_t& v) {
    uint16_t u;
    if (!U16(u))
        return false;
    v = static_cast<int16_t>(u);
    return true;
}

bool CWireReader::U32(uint32_t& v) {
    unsigned char b[4];
    if (!Raw(b, 4))
        return false;
    v = static_cast<uint32_t>(FromLE(b, 4));
    return true;
}

bool CWireReader::I32(int32_t& v) {
    uint32_t u;
    if (!U32(u))
        return false;
    v = static_cast<int32_t>(u);
    return true;
}

bool CWireReader::U64(uint64_t& v) {
    unsigned char b[8];
    if (!Raw(b, 8))
        return false;
    v = FromLE(b, 8);
    return true;
}

bool CWireReader::I64(int64_t& v) {
    uint64_t u;
    if (!U64(u))
        return false;
    v = static_cast<int64_t>(u);
    return true;
}

bool CWireReader::F64(double& v) {
    uint64_t bits;
    if (!U64(bits))
        return false;
    std::memcpy(&v, &bits, sizeof v);
    return true;
}

bool CWireReader::ZString(std::string& text) {
    int32_t n;
    if (!I32(n))
        return false;
    // Tested before the buffer is made, so a damaged count cannot ask for more memory than the
    // stream has bytes left.
    if (n < 0 || n > m_s->GetRemaining()) {
        m_ok = false;
        return false;
    }
    std::vector<char> buf(static_cast<size_t>(n));
    if (n > 0 && !Raw(reinterpret_cast<unsigned char*>(buf.data()), n))
        return false;
    // Without a NUL among the n bytes, all of them are the text; a count of 0 gives an empty text.
    const auto end = std::find(buf.begin(), buf.end(), '\0');
    text.assign(buf.begin(), end);
    return true;
}

bool CWireReader::Bytes(void* destination, int n) {
    if (n < 0) {
        m_ok = false;
        return false;
    }
    // Zero bytes leave the destination untouched but still report an earlier failure.
    return n == 0 ? m_ok : Raw(static_cast<unsigned char*>(destination), n);
}
