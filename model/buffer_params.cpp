#include "model/buffer_params.h"

#include "common/storage.h"
#include "model/lvx_exception.h"
#include "model/param_stream.h"
#include "model/params_block.h"
#include "model/scalar_params.h"

#include <algorithm>
#include <climits>

namespace {

// Size hint of the array heap; the memory manager ignores it.
constexpr int kHeapSizeHint = 20000;

void CheckArrayDesc(const SParamDesc* desc, int kind) {
    if (!desc || desc->Kind() != kind || !desc->IsArray())
        throw CLvxException(LVX_INIT_FAILED);
}

// The checks of an array read, made before anything is allocated: the count must be one the
// count member's table allows, and the stream must still hold its elements and first index.
void CheckReadable(CBufferSize& size, int elementBytes, CStorage* stream) {
    const int64_t n = size.GetWanted();
    if (n < 0 || n > size.GetLimit() || n * elementBytes + 4 > stream->GetRemaining()) {
        size.RestoreCountMember();
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    }
}

// Bounds of an element index, in 64 bits so that no first index can wrap.
int64_t CheckedOffset(int i, int first, int count) {
    const int64_t k = static_cast<int64_t>(i) - first;
    if (k < 0 || k >= count)
        throw CLvxException(LVX_OUT_OF_RANGE);
    return k;
}

// Brings an array to the length its count member asks for (nothing when unchanged); a length
// outside the count's range is code 3, an allocation failure code 6.
template <class T>
void ResizeBuffer(CBufferSize& size, MemHeap heap, T*& array, T* (*alloc)(MemHeap, int),
                  T* (*realloc)(MemHeap, T*, int)) {
    if (!size.Changed())
        return;
    const int64_t n = size.GetWanted();
    if (n < 0 || n > size.GetLimit())
        throw CLvxException(LVX_OUT_OF_RANGE);
    const int count = static_cast<int>(n);
    const int kept = array ? std::min(size.GetCount(), count) : 0;
    T* fresh = array ? realloc(heap, array, count) : alloc(heap, count);
    if (!fresh)
        throw CLvxException(LVX_SYSTEM_ERROR);
    // New elements start at zero: the block's byte form must never carry whatever the heap
    // held before (it travels to other processes and into files).
    std::fill(fresh + kept, fresh + count, T{});
    array = fresh;
    size.Accept(count);
}

} // namespace

// ---- CBufferSize

void CBufferSize::Bind(const SSizeSource* source, CParamsBlock* owner) {
    if (!owner)
        throw CLvxException(LVX_INIT_FAILED);
    m_source = source;
    m_fixed = true;
    m_fixedCount = 0;
    m_lastCount = 0;
    m_countMember = nullptr;
    if (source && source->kind == SIZE_FROM_MEMBER) {
        auto* member = dynamic_cast<CIntParam*>(owner->GetParamAt(source->value));
        if (!member)
            throw CLvxException(LVX_INIT_FAILED);
        m_countMember = member;
        m_fixed = false;
    }
}

void CBufferSize::Unbind() {
    m_source = nullptr;
    m_fixed = true;
    m_fixedCount = 0;
    m_lastCount = 0;
    m_countMember = nullptr;
}

int CBufferSize::GetCount() const {
    return m_fixed ? m_fixedCount : m_lastCount;
}

int64_t CBufferSize::GetWanted() const {
    if (m_fixed)
        return m_fixedCount;
    return static_cast<int64_t>(m_countMember->GetValue()) * m_source->factor + m_source->addend;
}

bool CBufferSize::Changed() const {
    return !m_fixed && GetWanted() != m_lastCount;
}

int64_t CBufferSize::GetLimit() const {
    if (m_fixed)
        return m_fixedCount;
    // The member's own description may not be bound yet when the member lies later in the
    // table; then only the 31-bit limit of the memory manager's arrays applies.
    const SParamDesc* desc = m_countMember->GetDesc();
    if (!desc)
        return INT_MAX;
    const int64_t lo = static_cast<int64_t>(desc->type.intMinimum) * m_source->factor;
    const int64_t hi = static_cast<int64_t>(desc->type.intMaximum) * m_source->factor;
    return (lo > hi ? lo : hi) + m_source->addend;
}

void CBufferSize::RestoreCountMember() {
    if (m_fixed || m_source->factor == 0)
        return;
    const int64_t diff = static_cast<int64_t>(m_lastCount) - m_source->addend;
    if (diff % m_source->factor == 0)
        m_countMember->m_value = static_cast<int32_t>(diff / m_source->factor);
}

// ---- CRealBufParam

CRealBufParam::CRealBufParam() {
    m_format.currentUnit = &m_unit;
}

CRealBufParam::~CRealBufParam() {
    Free();
}

void CRealBufParam::Free() {
    if (m_array)
        FreeArray(m_heap, m_array);
    m_array = nullptr;
    if (m_heap)
        DestroyArrayHeap(m_heap);
    m_heap = nullptr;
    m_size.Unbind();
}

void CRealBufParam::Init() {
    CheckArrayDesc(m_desc, PARAM_KIND_REAL);
    m_heap = CreateArrayHeap(8, kHeapSizeHint);
    m_size.Bind(&m_desc->shape.sources[0], m_owner);
    m_format.description = m_desc;
    m_format.precision = m_desc->type.precision;
    m_format.width = m_desc->type.width;
    m_format.scale = 1;
    m_unit = m_desc->type.baseUnit;
    m_firstIndex = 0;
    m_array = nullptr;
    Resize();
}

void CRealBufParam::Release() {
    Free();
}

void CRealBufParam::Resize() {
    ResizeBuffer(m_size, m_heap, m_array, AllocDoubleArray, ReallocDoubleArray);
}

void CRealBufParam::Validate() const {
    CRealData element(nullptr, const_cast<SRealFormat*>(&m_format));
    for (int k = 0; k < GetCount(); ++k) {
        element.SetPtr(&m_array[k]);
        element.Validate();
    }
}

CRealData CRealBufParam::GetAt(int i) {
    const int64_t k = CheckedOffset(i, m_firstIndex, GetCount());
    return CRealData(&m_array[k], &m_format);
}

void CRealBufParam::Write(CStorage* stream) {
    Resize();
    for (int k = 0; k < GetCount(); ++k)
        ParamWriteDouble(stream, m_array[k]);
    ParamWriteInt(stream, m_firstIndex);
}

void CRealBufParam::Read(CStorage* stream) {
    CheckReadable(m_size, 8, stream);
    Resize();
    for (int k = 0; k < GetCount(); ++k)
        ParamReadDouble(stream, m_array[k]);
    ParamReadInt(stream, m_firstIndex);
}

// ---- CEnumBufParam

CEnumBufParam::CEnumBufParam() {
    m_info.currentUnit = &m_unit;
}

CEnumBufParam::~CEnumBufParam() {
    Free();
}

void CEnumBufParam::Free() {
    if (m_array)
        FreeArray(m_heap, m_array);
    m_array = nullptr;
    if (m_heap)
        DestroyArrayHeap(m_heap);
    m_heap = nullptr;
    m_size.Unbind();
}

void CEnumBufParam::Init() {
    CheckArrayDesc(m_desc, PARAM_KIND_ENUM);
    m_heap = CreateArrayHeap(4, kHeapSizeHint);
    m_size.Bind(&m_desc->shape.sources[0], m_owner);
    m_info.description = m_desc;
    m_unit = m_desc->type.baseUnit;
    m_firstIndex = 0;
    m_array = nullptr;
    Resize();
}

void CEnumBufParam::Release() {
    Free();
}

void CEnumBufParam::Resize() {
    ResizeBuffer(m_size, m_heap, m_array, AllocIntArray, ReallocIntArray);
}

void CEnumBufParam::Validate() const {
    CEnumData element(nullptr, const_cast<SParamInfo*>(&m_info));
    for (int k = 0; k < GetCount(); ++k) {
        element.SetPtr(&m_array[k]);
        element.Validate();
    }
}

CEnumData CEnumBufParam::GetAt(int i) {
    const int64_t k = CheckedOffset(i, m_firstIndex, GetCount());
    return CEnumData(&m_array[k], &m_info);
}

void CEnumBufParam::Write(CStorage* stream) {
    Resize();
    for (int k = 0; k < GetCount(); ++k)
        ParamWriteInt(stream, m_array[k]);
    ParamWriteInt(stream, m_firstIndex);
}

void CEnumBufParam::Read(CStorage* stream) {
    CheckReadable(m_size, 4, stream);
    Resize();
    for (int k = 0; k < GetCount(); ++k)
        ParamReadInt(stream, m_array[k]);
    ParamReadInt(stream, m_firstIndex);
}
