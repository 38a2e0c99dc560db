#include "model/border_pool.h"

#include "common/storage.h"
#include "model/border_params.h"
#include "model/lvx_exception.h"
#include "model/param_stream.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// Size hint of the slot table's heap; the memory manager ignores it.
constexpr int kHeapSizeHint = 10;

// A slot header in the stream: index and reference count.
constexpr int kSlotHeaderBytes = 8;

} // namespace

CBorderPool::CBorderPool() : m_heap(CreateArrayHeap(sizeof(SBorderSlot), kHeapSizeHint)) {}

CBorderPool::~CBorderPool() {
    Clear();
    if (m_slots)
        FreeArray(m_heap, m_slots);
    if (m_heap)
        DestroyArrayHeap(m_heap);
}

void CBorderPool::Swap(CBorderPool& other) noexcept {
    std::swap(m_heap, other.m_heap);
    std::swap(m_slots, other.m_slots);
    std::swap(m_freeHead, other.m_freeHead);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_allocated, other.m_allocated);
    std::swap(m_count, other.m_count);
}

bool CBorderPool::InUse(int slot) const {
    return slot >= 0 && slot < m_capacity && m_slots[slot].refCount > 0;
}

int CBorderPool::GetRefCount(int slot) const {
    return InUse(slot) ? m_slots[slot].refCount : 0;
}

// ---- slot table

void CBorderPool::Reserve(int n) {
    if (n <= m_allocated)
        return;
    // The table grows ten slots at a time, but its memory by doubling: a pool filled border
    // by border (a project of thousands being read) would otherwise copy its table at every
    // tenth border.
    const int allocate = std::max(n, std::min(kMaxCapacity, 2 * m_allocated));
    auto* grown = static_cast<SBorderSlot*>(
        m_slots ? ReallocArray(m_heap, m_slots, sizeof(SBorderSlot), allocate)
                : AllocArray(m_heap, sizeof(SBorderSlot), allocate));
    for (int i = m_allocated; i < allocate; ++i)
        grown[i] = SBorderSlot{-1, nullptr, 0};
    m_slots = grown;
    m_allocated = allocate;
}

void CBorderPool::EnsureFreeSlot() {
    if (m_freeHead >= 0)
        return;
    if (m_capacity > kMaxCapacity - kGrowth)
        throw CLvxException(LVX_SYSTEM_ERROR);
    const int first = m_capacity;
    Reserve(first + kGrowth);
    // The new slots in increasing order, the first of them at the head.
    for (int i = first; i < first + kGrowth; ++i)
        m_slots[i].nextFree = i + 1 < first + kGrowth ? i + 1 : -1;
    m_freeHead = first;
    m_capacity = first + kGrowth;
}

int CBorderPool::TakeSlot() {
    EnsureFreeSlot();
    const int slot = m_freeHead;
    m_freeHead = m_slots[slot].nextFree;
    m_slots[slot].nextFree = -1;
    return slot;
}

void CBorderPool::FreeSlot(int slot) {
    m_slots[slot] = SBorderSlot{m_freeHead, nullptr, 0};
    m_freeHead = slot;
}

// ---- borders

int CBorderPool::NewBorder() {
    const int slot = TakeSlot();
    auto* border = new (std::nothrow) CBorderParams;
    if (!border) {
        FreeSlot(slot);
        throw CLvxException(LVX_SYSTEM_ERROR);
    }
    try {
        border->Init();
    } catch (...) {
        delete border;
        FreeSlot(slot);
        throw;
    }
    m_slots[slot].border = border;
    m_slots[slot].refCount = 1;
    ++m_count;
    return slot;
}

int CBorderPool::AddRef(int slot) {
    if (slot < 0)
        return 0;
    if (!InUse(slot))
        throw CLvxException(LVX_SYSTEM_ERROR);
    return ++m_slots[slot].refCount;
}

void CBorderPool::Release(int slot) {
    if (slot < 0)
        return;
    if (!InUse(slot))
        throw CLvxException(LVX_SYSTEM_ERROR);
    if (--m_slots[slot].refCount > 0)
        return;
    CBorderParams* border = m_slots[slot].border;
    FreeSlot(slot);
    --m_count;
    if (border) {
        border->Release();
        delete border;
    }
}

CBorderParams* CBorderPool::GetBorder(int slot) const {
    if (slot < 0)
        throw CLvxException(LVX_OUT_OF_RANGE);
    if (!InUse(slot) || !m_slots[slot].border)
        throw CLvxException(LVX_SYSTEM_ERROR);
    return m_slots[slot].border;
}

bool CBorderPool::IsValid(int slot) const {
    if (slot < 0)
        return false;
    if (!InUse(slot))
        throw CLvxException(LVX_SYSTEM_ERROR);
    return true;
}

void CBorderPool::EnsureOne() {
    if (m_capacity > 0)
        return;
    if (NewBorder() != 0)
        throw CLvxException(LVX_SYSTEM_ERROR);
}

void CBorderPool::Clear() noexcept {
    for (int i = 0; i < m_capacity; ++i) {
        if (CBorderParams* border = m_slots[i].border) {
            border->Release();
            delete border;
        }
    }
    // Chained from the highest slot down, so that slot 0 ends at the head and a cleared pool
    // hands out its slots in the order of a fresh one.
    m_freeHead = -1;
    for (int i = m_capacity - 1; i >= 0; --i) {
        m_slots[i] = SBorderSlot{m_freeHead, nullptr, 0};
        m_freeHead = i;
    }
    m_count = 0;
}

// ---- stream form

void CBorderPool::Write(CStorage* stream) const {
    for (int i = 0; i < m_capacity; ++i) {
        if (m_slots[i].refCount > 0 && !m_slots[i].border)
            throw CLvxException(LVX_SYSTEM_ERROR);
    }
    ParamWriteInt(stream, m_capacity);
    ParamWriteInt(stream, m_count);
    for (int i = 0; i < m_capacity; ++i) {
        if (m_slots[i].refCount <= 0)
            continue;
        ParamWriteInt(stream, i);
        ParamWriteInt(stream, m_slots[i].refCount);
        m_slots[i].border->Write(stream);
    }
}

void CBorderPool::Read(CStorage* stream) {
    // Everything is built in a scratch pool first: a stream refused half-way leaves this pool
    // untouched, and the scratch pool's destructor takes back what was built.
    CBorderPool fresh;
    fresh.ReadInto(stream);
    Swap(fresh);
}

void CBorderPool::ReadInto(CStorage* stream) {
    if (stream->GetRemaining() < 8)
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    int32_t capacity = 0;
    int32_t count = 0;
    ParamReadInt(stream, capacity);
    ParamReadInt(stream, count);
    // Every named slot carries a header and at least the shortest border form; a count the
    // bytes left cannot hold is refused before anything is allocated for it.
    const int64_t needed =
        static_cast<int64_t>(count) * (kSlotHeaderBytes + CBorderParams::kMinStreamBytes);
    if (capacity < 0 || capacity > kMaxCapacity || count < 0 || count > capacity ||
        needed > stream->GetRemaining())
        throw CLvxException(LVX_ILLEGAL_FORMAT);

    Reserve(capacity);
    m_capacity = capacity;
    for (int k = 0; k < count; ++k) {
        int32_t slot = -1;
        int32_t references = 0;
        if (stream->GetRemaining() < kSlotHeaderBytes)
            throw CLvxException(LVX_ILLEGAL_FORMAT);
        ParamReadInt(stream, slot);
        ParamReadInt(stream, references);
        if (slot < 0 || slot >= capacity || m_slots[slot].refCount > 0 || references < 1)
            throw CLvxException(LVX_ILLEGAL_FORMAT);
        auto* border = new (std::nothrow) CBorderParams;
        if (!border)
            throw CLvxException(LVX_SYSTEM_ERROR);
        // In its slot before it is read, so that a failure below leaves it to Clear.
        m_slots[slot] = SBorderSlot{-1, border, references};
        ++m_count;
        border->Init();
        border->Read(stream);
    }
    // The slots the stream did not name, pushed in increasing order: the highest free slot
    // ends at the head of the free list.
    m_freeHead = -1;
    for (int i = 0; i < capacity; ++i) {
        if (m_slots[i].refCount > 0)
            continue;
        m_slots[i].nextFree = m_freeHead;
        m_freeHead = i;
    }
}
