// The array parameter kinds and their length tracker.
//
//   CRealBufParam  description kind 0 with the array flag; elements 8 bytes each
//   CEnumBufParam  description kind 2 with the array flag; elements 4 bytes each
//
// An array's length is the value of an integer parameter of the same block, its count member
// (× factor + addend of the size source; every table uses 1 and 0). The array follows the
// member lazily: after the member changes, the next UpdateSize, Write or the block's
// UpdateSizes reallocates it, keeping the leading elements; new elements are not initialised.
// Code that sets a count and then fills the array calls UpdateSize in between.
//
// Element k is addressed by index i = first index + k (k = 0 … count − 1); the first index
// (0 after Init) lets result arrays be indexed by diffraction order.
//
// Byte form: the elements in order, then the first index (4 bytes); the count itself is not
// stored, it comes from the count member, which every table places earlier.
//
// Element storage comes from the kernel's memory manager; its failures arrive as CMemException.
#pragma once

#include "model/base/mem_manager.h"
#include "model/param.h"
#include "model/real_data.h"
#include "model/value_views.h"

class CIntParam;

// The length tracker of an array parameter.
class CBufferSize {
public:
    // Binds to the size source of the owner block: a SIZE_FROM_MEMBER source makes the
    // CIntParam at its member offset the count member (CLvxException 0 when there is no owner
    // block or no integer parameter there); the last count becomes 0.
    void Bind(const SSizeSource* source, CParamsBlock* owner);
    // The fixed count (0) when not bound to a member, else the count of the existing array.
    int GetCount() const;
    // The count the member asks for now (member value × factor + addend), or the fixed count.
    int64_t GetWanted() const;
    // True when the wanted count differs from the last count (always false when fixed).
    bool Changed() const;
    // Records that the array now has n elements.
    void Accept(int n) { m_lastCount = n; }
    // The largest count the member's table range allows.
    int64_t GetLimit() const;
    // After a refused read: sets the count member back to the count of the existing array, so
    // the block goes on describing the array it really holds.
    void RestoreCountMember();
    void Unbind();

private:
    const SSizeSource* m_source = nullptr;
    bool m_fixed = true;
    int m_fixedCount = 0;
    int m_lastCount = 0;
    CIntParam* m_countMember = nullptr;
};

// The array parameter of one element type, shared by both kinds: T the element (8-byte double
// or 4-byte integer), View the element view GetAt returns, Format the description the views of
// all elements share (their unit among it).
template <class T, class View, class Format> class CBufParam : public CParam {
public:
    // Frees the array if the block was not released.
    ~CBufParam() override;

    void Release() override;
    void Validate() const override;
    void UpdateSize() override { Resize(); }
    void Write(CStorage* stream) override;
    void Read(CStorage* stream) override;

    // Reallocates the array when its count member changed. CLvxException 3 for a count below
    // 0 or beyond the member's table range; on any failure the array and its count stay.
    void Resize();
    int GetCount() const { return m_size.GetCount(); }
    int GetFirstIndex() const { return m_firstIndex; }
    void SetFirstIndex(int first) { m_firstIndex = first; }
    // A view of element i; CLvxException 3 unless first index ≤ i < first index + count.
    View GetAt(int i);
    View ElementAt(int i) { return GetAt(i); }

protected:
    CBufParam();
    // The two parts of Init both kinds share. BindArray: the description must be of `kind`
    // with the array flag (CLvxException 0 otherwise); the heap and the count member.
    // StartArray: the base unit, first index 0 and the array of the member's count.
    void BindArray(int kind);
    void StartArray();

    Format m_format;

private:
    void Free();

    T* m_array = nullptr;
    MemHeap m_heap = nullptr;
    CBufferSize m_size;
    int32_t m_firstIndex = 0;
    CUnitId m_unit;
};

class CRealBufParam : public CBufParam<double, CRealData, SRealFormat> {
public:
    void Init() override;
    // The display unit shared by all elements (SetUnit through any element view changes it).
    const SRealFormat& GetFormat() const { return m_format; }
};

class CEnumBufParam : public CBufParam<int32_t, CEnumData, SParamInfo> {
public:
    void Init() override;
};
