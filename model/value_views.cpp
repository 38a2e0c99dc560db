/*
 * Checks, changes, formats and streams integer, enumeration and string values through pointers to
 * storage that a parameter owns. Integers and enumerations share one range check, made before a
 * new value is stored by the setters, steps and Parse. Strings keep pointer and length in step by
 * changing both together. A default-constructed view has null pointers and must be bound before
 * use.
 */
#include "model/value_views.h"

#include "common/number_text.h"
#include "common/storage.h"
#include "model/lvx_exception.h"
#include "model/param_stream.h"

#include <charconv>
#include <cstring>
#include <new>

namespace {

thread_local char t_intBuffer[50];

// Takes 64 bits so that callers can pass a sum or a parsed number that does not fit the 32-bit
// value it is meant for.
void CheckIntRange(const SParamInfo* info, int64_t value) {
    // A parameter that was never initialised has no description: its block was not set up.
    if (!info->description)
        throw CLvxException(LVX_REGISTRATION);
    const SParamType& t = info->description->type;
    if (value < t.intMinimum || value > t.intMaximum)
        throw CLvxException(LVX_OUT_OF_RANGE);
}

} // namespace

// ---- CIntData

void CIntData::CheckRange(int64_t value) const {
    CheckIntRange(m_info, value);
}

void CIntData::Validate() const {
    CheckRange(*m_value);
}

void CIntData::SetValue(int value) {
    CheckRange(value);
    *m_value = value;
}

void CIntData::Increment() {
    // Widened before adding: at 2147483647 the check sees 2147483648 instead of a signed overflow.
    CheckRange(static_cast<int64_t>(*m_value) + 1);
    *m_value += 1;
}

void CIntData::Decrement() {
    CheckRange(static_cast<int64_t>(*m_value) - 1);
    *m_value -= 1;
}

void CIntData::Parse(const char* text) {
    if (!text)
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    const char* end = nullptr;
    const int64_t v = ParseIntegerC(text, &end);
    // Starts at the first character the number did not use: "12 " passes, "12 mm" throws with the
    // old value still in place.
    for (const char* p = end; *p; ++p) {
        if (*p != ' ' && *p != '\t')
            throw CLvxException(LVX_ILLEGAL_FORMAT);
    }
    // Checked in 64 bits, so a number beyond 32 bits is out of range rather than wrapped.
    CheckRange(v);
    *m_value = static_cast<int32_t>(v);
}

const char* CIntData::Format() const {
    // to_chars writes no terminator, so one byte is held back for it. The longest value,
    // -2147483648, takes 11 characters, so the conversion cannot run out of room.
    const auto r = std::to_chars(t_intBuffer, t_intBuffer + sizeof t_intBuffer - 1, *m_value);
    *r.ptr = '\0';
    return t_intBuffer;
}

void CIntData::Write(CStorage* stream) const {
    ParamWriteInt(stream, *m_value);
}

// Does no range check of its own; Validate tests the stored value afterwards.
void CIntData::Read(CStorage* stream) {
    ParamReadInt(stream, *m_value);
}

// ---- CEnumData

void CEnumData::CheckRange(int64_t value) const {
    CheckIntRange(m_info, value);
}

void CEnumData::Validate() const {
    CheckRange(*m_value);
}

void CEnumData::SetValue(int value) {
    CheckRange(value);
    *m_value = value;
}

void CEnumData::Write(CStorage* stream) const {
    ParamWriteInt(stream, *m_value);
}

void CEnumData::Read(CStorage* stream) {
    ParamReadInt(stream, *m_value);
}

// ---- CStrData

void CStrData::SetString(const char* text) {
    if (!text) {
        Free();
        return;
    }
    const size_t n = std::strlen(text);
    // The largest accepted length is 2147483646, so the length plus terminator still fits 32 bits.
    if (n > 0x7ffffffe)
        throw CLvxException(LVX_SYSTEM_ERROR);
    char* copy = new (std::nothrow) char[n + 1];
    if (!copy)
        throw CLvxException(LVX_SYSTEM_ERROR);
    std::memcpy(copy, text, n + 1);
    // Freed only after the copy is complete, so text may point into the old string itself.
    delete[] * m_text;
    *m_text = copy;
    *m_length = static_cast<int32_t>(n);
}

void CStrData::Allocate(int n) {
    if (n < 0)
        throw CLvxException(LVX_SYSTEM_ERROR);
    // Widened before the 1 is added, so the largest n does not overflow. The old characters are
    // not carried over.
    char* buffer = new (std::nothrow) char[static_cast<size_t>(n) + 1]();
    if (!buffer)
        throw CLvxException(LVX_SYSTEM_ERROR);
    delete[] * m_text;
    *m_text = buffer;
    *m_length = n;
}

void CStrData::Free() {
    delete[] * m_text;
    *m_text = nullptr;
    *m_length = 0;
}

void CStrData::Write(CStorage* stream) const {
    // Null and empty text both write length 0, so an empty string comes back from Read as null.
    const int32_t n = *m_text ? *m_length : 0;
    ParamWriteInt(stream, n);
    if (n > 0)
        StorageWrite(*m_text, 1, n, stream);
}

void CStrData::Read(CStorage* stream) {
    int32_t n = 0;
    ParamReadInt(stream, n);
    if (n <= 0) {
        // No text; a negative length only a damaged stream holds, and nothing of it is read.
        Free();
        return;
    }
    if (n > stream->GetRemaining())
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    Allocate(n);
    // The old text is already gone here. Zero bytes are kept as read, so GetLength can exceed what
    // strlen finds.
    StorageRead(*m_text, 1, n, stream);
    (*m_text)[n] = '\0';
}
