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

// ---- CBufParam

namespace {

// What differs between the element types: their memory-manager arrays and their byte form.
template <class T> struct SElements;

template <> struct SElements<double> {
    static constexpr auto Alloc = AllocDoubleArray;
    static constexpr auto Realloc = ReallocDoubleArray;
    static void Write(CStorage* stream, double v) { ParamWriteDouble(stream, v); }
    static void Read(CStorage* stream, double& v) { ParamReadDouble(stream, v); }
};

template <> struct SElements<int32_t> {
    static constexpr auto Alloc = AllocIntArray;
    static constexpr auto Realloc = ReallocIntArray;
    static void Write(CStorage* stream, int32_t v) { ParamWriteInt(stream, v); }
    static void Read(CStorage* stream, int32_t& v) { ParamReadInt(stream, v); }
};

} // namespace

template <class T, class View, class Format> CBufParam<T, View, Format>::CBufParam() {
    m_format.currentUnit = &m_unit;
}

template <class T, class View, class Format> CBufParam<T, View, Format>::~CBufParam() {
    Free();
}

template <class T, class View, class Format> void CBufParam<T, View, Format>::Free() {
    if (m_array)
        FreeArray(m_heap, m_array);
    m_array = nullptr;
    if (m_heap)
        DestroyArrayHeap(m_heap);
    m_heap = nullptr;
    m_size.Unbind();
}

template <class T, class View, class Format> void CBufParam<T, View, Format>::BindArray(int kind) {
    CheckArrayDesc(m_desc, kind);
    m_heap = CreateArrayHeap(static_cast<int>(sizeof(T)), kHeapSizeHint);
    m_size.Bind(&m_desc->shape.sources[0], m_owner);
    m_format.description = m_desc;
}

template <class T, class View, class Format> void CBufParam<T, View, Format>::StartArray() {
    m_unit = m_desc->type.baseUnit;
    m_firstIndex = 0;
    m_array = nullptr;
    Resize();
}

template <class T, class View, class Format> void CBufParam<T, View, Format>::Release() {
    Free();
}

template <class T, class View, class Format> void CBufParam<T, View, Format>::Resize() {
    ResizeBuffer<T>(m_size, m_heap, m_array, SElements<T>::Alloc, SElements<T>::Realloc);
}

template <class T, class View, class Format> void CBufParam<T, View, Format>::Validate() const {
    View element(nullptr, const_cast<Format*>(&m_format));
    for (int k = 0; k < GetCount(); ++k) {
        element.SetPtr(&m_array[k]);
        element.Validate();
    }
}

template <class T, class View, class Format> View CBufParam<T, View, Format>::GetAt(int i) {
    const int64_t k = CheckedOffset(i, m_firstIndex, GetCount());
    return View(&m_array[k], &m_format);
}

template <class T, class View, class Format>
void CBufParam<T, View, Format>::Write(CStorage* stream) {
    Resize();
    for (int k = 0; k < GetCount(); ++k)
        SElements<T>::Write(stream, m_array[k]);
    ParamWriteInt(stream, m_firstIndex);
}

template <class T, class View, class Format>
void CBufParam<T, View, Format>::Read(CStorage* stream) {
    CheckReadable(m_size, static_cast<int>(sizeof(T)), stream);
    Resize();
    for (int k = 0; k < GetCount(); ++k)
        SElements<T>::Read(stream, m_array[k]);
    ParamReadInt(stream, m_firstIndex);
}

template class CBufParam<double, CRealData, SRealFormat>;
template class CBufParam<int32_t, CEnumData, SParamInfo>;

// ---- CRealBufParam

void CRealBufParam::Init() {
    BindArray(PARAM_KIND_REAL);
    // The display form starts in the description's base unit with its own precision.
    m_format.precision = m_desc->type.precision;
    m_format.width = m_desc->type.width;
    m_format.scale = 1;
    StartArray();
}

// ---- CEnumBufParam

void CEnumBufParam::Init() {
    BindArray(PARAM_KIND_ENUM);
    StartArray();
}
