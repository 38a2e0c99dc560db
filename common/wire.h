// Little-endian field encoding over a CStorage.
//
// Wire and file forms are written field by field with fixed-width types, never as struct
// copies, so that they are the same on every machine. The reader keeps a sticky failure flag:
// once a field is short or a length is impossible, every later read fails too, so a parser can
// read a whole record and test the flag once.
#pragma once

#include <cstdint>
#include <string>

class CStorage;

void WireWriteU8(CStorage* s, uint8_t v);
void WireWriteU16(CStorage* s, uint16_t v);
void WireWriteI16(CStorage* s, int16_t v);
void WireWriteU32(CStorage* s, uint32_t v);
void WireWriteI32(CStorage* s, int32_t v);
void WireWriteU64(CStorage* s, uint64_t v);
void WireWriteI64(CStorage* s, int64_t v);
void WireWriteF64(CStorage* s, double v);
// The task-protocol string: an int32 count of characters plus one, the characters, a NUL.
void WireWriteZString(CStorage* s, const std::string& text);

class CWireReader {
public:
    explicit CWireReader(CStorage* s) : m_s(s) {}

    bool U8(uint8_t& v);
    bool U16(uint16_t& v);
    bool I16(int16_t& v);
    bool U32(uint32_t& v);
    bool I32(int32_t& v);
    bool U64(uint64_t& v);
    bool I64(int64_t& v);
    bool F64(double& v);
    // Reads a count n (characters plus one) and n bytes; the text is what precedes the first
    // NUL. Fails, reading nothing further, on a negative count or one beyond the bytes left.
    bool ZString(std::string& text);
    // Reads exactly n raw bytes.
    bool Bytes(void* destination, int n);

    bool Ok() const { return m_ok; }
    void Fail() { m_ok = false; }
    CStorage* Stream() const { return m_s; }

private:
    bool Raw(unsigned char* b, int n);

    CStorage* m_s;
    bool m_ok = true;
};
