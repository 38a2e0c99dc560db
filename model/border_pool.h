// CBorderPool: the reference-counted table of the borders of one input block.
//
// Layers name their border by its slot in this table, so several layers can share one border;
// each layer holds one reference. A border lives from NewBorder until its last reference is
// released. Freed slots go on a free list and are reused last-in first-out; the table grows by
// 10 slots when the list runs empty, the new slots chained in increasing order.
//
// Stream form (Write):
//   capacity (int32), count (int32),
//   for every slot in use, in increasing order: slot (int32), references (int32), the border
// Read replaces the whole pool. It refuses (CLvxException 1) a capacity beyond the table's
// limit, a count beyond the capacity or beyond what the bytes left can hold, a slot outside the
// capacity or named twice, a reference count below 1 and a cut stream; a refused stream
// leaves the pool exactly as it was. After a read every slot the stream did not name is free,
// pushed on the free list in increasing order, so that the highest free slot is reused first.
//
// The slot table is allocated through the kernel's memory manager (CMemException on failure).
// A pool is not copied; an input block is copied through its byte form.
#pragma once

#include "model/base/mem_manager.h"

#include <cstdint>

class CBorderParams;
class CStorage;

struct SBorderSlot {
    int32_t nextFree;      // following slot of the free list, −1 at its end
    CBorderParams* border; // owned; null while the slot is free
    int32_t refCount;      // 0 while the slot is free
};

class CBorderPool {
public:
    // The slot table's limit: the largest layer count an input block allows (100000), each
    // layer holding one reference, plus one growth step.
    static constexpr int kMaxCapacity = 100010;
    static constexpr int kGrowth = 10;

    CBorderPool();
    // Deletes the borders still in use and frees the slot table.
    ~CBorderPool();
    CBorderPool(const CBorderPool&) = delete;
    CBorderPool& operator=(const CBorderPool&) = delete;

    // Takes a free slot (growing the table when none is left), creates and initialises a
    // border in it with one reference and returns the slot. CLvxException 6 when the border
    // cannot be allocated or the table is at its limit; the pool is then unchanged.
    int NewBorder();
    // Negative slot: nothing, 0. Slot in use: one more reference, the new count. Otherwise
    // CLvxException 6.
    int AddRef(int slot);
    // Negative slot: nothing. Slot in use: one reference less; at the last one the border is
    // released and deleted and the slot becomes the head of the free list. Otherwise 6.
    void Release(int slot);
    // The border of a slot in use; CLvxException 3 for a negative slot, 6 for a free slot or
    // one beyond the capacity.
    CBorderParams* GetBorder(int slot) const;
    CBorderParams* GetAt(int slot) const { return GetBorder(slot); }
    // False for a negative slot, true for a slot in use; CLvxException 6 otherwise.
    bool IsValid(int slot) const;
    // When the table has no slot yet, creates the border of slot 0; CLvxException 6 when that
    // border did not get slot 0.
    void EnsureOne();
    // Releases and deletes every border in use; every slot becomes free (the capacity stays),
    // chained so that the next borders take slots 0, 1, 2, … again.
    void Clear() noexcept;

    void Write(CStorage* stream) const;
    void Read(CStorage* stream);

    int GetCapacity() const { return m_capacity; }
    // Number of borders in use.
    int GetCount() const { return m_count; }
    // References of a slot; 0 for a free slot and for any slot outside the table.
    int GetRefCount(int slot) const;
    // Exchanges the whole content of two pools (slot tables, free lists, borders).
    void Swap(CBorderPool& other) noexcept;

private:
    bool InUse(int slot) const;
    int TakeSlot();
    void FreeSlot(int slot);
    void EnsureFreeSlot();
    void Reserve(int n);
    // Fills an empty pool from the stream (Read builds into a scratch pool with it).
    void ReadInto(CStorage* stream);

    MemHeap m_heap = nullptr;
    SBorderSlot* m_slots = nullptr;
    int m_freeHead = -1;
    int m_capacity = 0;
    int m_allocated = 0; // slots the table's memory holds, m_capacity or more
    int m_count = 0;
};
