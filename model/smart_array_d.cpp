/*
 * Keeps the elements in a zero-based vector and finds index i at slot i minus m_lo. The vector's
 * size has to match the bounds, so Allocate and Free change them together, and Read relies on both
 * before it fills the elements.
 */
#include "model/smart_array_d.h"

#include "common/storage.h"
#include "model/lvx_exception.h"
#include "model/param_stream.h"

#include <new>

double CSmartArrayD::GetAt(int i) const {
    if (IsEmpty() || i < m_lo || i > m_hi)
        return 0.0;
    // With m_lo at -2, index 1 is slot 3. The subtraction is done in 64 bits because a wide range
    // can exceed an int.
    return m_data[static_cast<size_t>(static_cast<int64_t>(i) - m_lo)];
}

int CSmartArrayD::SetAt(double value, int i) {
    if (IsEmpty() || i < m_lo || i > m_hi)
        return 1;
    m_data[static_cast<size_t>(static_cast<int64_t>(i) - m_lo)] = value;
    return 0;
}

int CSmartArrayD::Allocate(int first, int last) {
    Free();
    if (first > last)
        return 1;
    try {
        m_data.assign(static_cast<size_t>(static_cast<int64_t>(last) - first + 1), 0.0);
    } catch (const std::bad_alloc&) {
        Free();
        throw CLvxException(LVX_SYSTEM_ERROR);
    }
    m_lo = first;
    m_hi = last;
    return 0;
}

void CSmartArrayD::Free() {
    // Swapping with a temporary gives the memory back; clear would keep the capacity.
    std::vector<double>().swap(m_data);
    m_lo = 0;
    m_hi = -1;
}

void CSmartArrayD::Write(CStorage* stream) const {
    ParamWriteInt(stream, m_lo);
    ParamWriteInt(stream, m_hi);
    for (double v : m_data)
        ParamWriteDouble(stream, v);
}

void CSmartArrayD::Read(CStorage* stream) {
    Free();
    int32_t lo = 0;
    int32_t hi = -1;
    ParamReadInt(stream, lo);
    ParamReadInt(stream, hi);
    if (hi < lo) {
        // Empty, with the bounds as stored.
        m_lo = lo;
        m_hi = hi;
        return;
    }
    const int64_t n = static_cast<int64_t>(hi) - lo + 1;
    if (n * 8 > stream->GetRemaining())
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    Allocate(lo, hi);
    for (double& v : m_data)
        ParamReadDouble(stream, v);
}
