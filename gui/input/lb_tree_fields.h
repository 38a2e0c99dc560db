// The two stored forms of the layer and border tree, each in both directions, behind one set of
// field operations, so that every record of the tree is written down once for both forms and
// both directions (lb_tree_forms.cpp). Not for use outside gui/input/.
//
// A field operation stores the field when the form is storing and loads it when it is loading.
// A field that cannot be read (the form ends, a count or length is impossible, a value is
// refused by its parameter) ends the record: the structural failures by SFormFailure or the
// archive's CArchiveException, the parameter model's by its CLvxException or CMemException.
// RunStoredForm turns them into the 0 of the tree's stored-form operations.
#pragma once

#include "common/wire.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class CArchive;
class CBorderPool;
class CEnumData;
class CIntData;
class CIntParam;
class CLBTreeElem;
class CRealBufParam;
class CRealData;
class CStorage;
class CStrData;

namespace lb_tree_detail {

// A form that ends before its record does, or holds a record that cannot be.
struct SFormFailure {};

// The ranges of the profiles' count parameters ("max index of cosine", "max index of sine",
// "spline nodes count"), which a stored count must lie in before anything is sized by it.
inline constexpr int32_t kMinCosineCount = 0;
inline constexpr int32_t kMinSineCount = 1;
inline constexpr int32_t kMinSplineNodes = 3;
inline constexpr int32_t kMaxProfileCount = 10000;

[[noreturn]] void Fail();

// Runs one stored-form operation: 1 when it completes; 0 when it fails, after the error box for
// a failure of the parameter model or of the memory manager.
int RunStoredForm(const std::function<void()>& body);

class CLBTreeFields {
public:
    explicit CLBTreeFields(bool loading) : m_loading(loading) {}
    virtual ~CLBTreeFields() = default;
    CLBTreeFields(const CLBTreeFields&) = delete;
    CLBTreeFields& operator=(const CLBTreeFields&) = delete;

    bool IsLoading() const { return m_loading; }

    virtual void Int(int32_t& value) = 0;
    virtual void Double(double& value) = 0;
    // A library file name by the library-name rule: the archive's text line or the blob's text.
    virtual void FileName(std::string& name) = 0;
    // The element's own record in this form and direction; fails the caller's record on 0.
    // Nesting deeper than kMaxLBTreeDepth fails.
    void Child(CLBTreeElem& element);

    // A count: loading refuses a value outside min … max or more items than the bytes left
    // can hold at bytesEach bytes per item, before anything is made for them.
    void Count(int32_t& n, int32_t min, int32_t max, int64_t bytesEach);

    // Parameters. An integer or enumeration is range-checked by its parameter when loading.
    void Enum(CEnumData value);
    void Integer(CIntData value);
    // A real in its display unit, loaded as it was stored (range-checked, not rounded to the
    // digits shown, so that a form read and written again keeps its bytes).
    void Real(CRealData value);
    // A unit field (the display unit's index in its family), then the real in that unit; the
    // unit is set before the value.
    void UnitReal(CRealData value);
    // A real in the base unit of its family, whatever unit shows it.
    void BaseReal(CRealData value);
    // A file-name parameter through FileName.
    void String(CStrData value);
    // A count parameter (min … max) and, per item, one element of each array in turn, in its
    // display unit (the polygon's x and y, the ten values of a spline node). Loading sizes the
    // arrays from the count just read.
    void Arrays(CIntParam& count, int32_t min, int32_t max,
                std::initializer_list<CRealBufParam*> arrays);

protected:
    // The bytes the form still holds when loading.
    virtual int64_t BytesLeft() = 0;
    virtual int ChildRecord(CLBTreeElem& element) = 0;

private:
    bool m_loading;
};

// The project archive.
class CArchiveFields : public CLBTreeFields {
public:
    explicit CArchiveFields(CArchive& ar);

    void Int(int32_t& value) override;
    void Double(double& value) override;
    void FileName(std::string& name) override;

protected:
    int64_t BytesLeft() override;
    int ChildRecord(CLBTreeElem& element) override;

private:
    CArchive& m_ar;
};

// The Solver blob.
class CBlobFields : public CLBTreeFields {
public:
    CBlobFields(CStorage* stream, bool loading);

    void Int(int32_t& value) override;
    void Double(double& value) override;
    void FileName(std::string& name) override;

protected:
    int64_t BytesLeft() override;
    int ChildRecord(CLBTreeElem& element) override;

private:
    CStorage* m_stream;
    CWireReader m_reader;
};

// While the root reads a blob, the border slots that were in use in the pool when it began
// (the task's borders): the only slots a border of the blob may name.
class CTaskSlots {
public:
    explicit CTaskSlots(const CBorderPool& pool);
    ~CTaskSlots();
    CTaskSlots(const CTaskSlots&) = delete;
    CTaskSlots& operator=(const CTaskSlots&) = delete;

    // Whether a border of a blob may name the slot: one of the task's slots while a root reads
    // its blob, else any slot in use in the pool.
    static bool Allows(const CBorderPool& pool, int slot);

private:
    std::vector<bool> m_used; // by slot
    const CTaskSlots* m_previous;
};

} // namespace lb_tree_detail
