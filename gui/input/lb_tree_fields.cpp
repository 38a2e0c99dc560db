/*
 * Moves single fields of the layer and border tree between the parameter model and either an
 * archive or a blob, with one call serving both saving and loading. The parameter operations
 * convert and check values, then hand plain ints, doubles and names to the virtual primitives of
 * the form in use. Child goes back into the tree for a nested element, so the records recurse
 * through the elements' own operations. The nesting depth and the set of permitted border slots
 * are kept per thread, because they must span those nested calls. Failures travel as exceptions up
 * to the nearest RunStoredForm.
 */
#include "gui/input/lb_tree_fields.h"

#include "common/archive.h"
#include "common/data_folders.h"
#include "common/storage.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/report_exception.h"
#include "model/base/mem_manager.h"
#include "model/border_pool.h"
#include "model/buffer_params.h"
#include "model/lvx_exception.h"
#include "model/param_stream.h"
#include "model/real_data.h"
#include "model/scalar_params.h"
#include "model/value_views.h"

#include <istream>
#include <new>
#include <ostream>

namespace lb_tree_detail {

namespace {

// How deep the records being read or written are nested: each level is one element's own
// operation on the stack.
thread_local int t_depth = 0;

// The task's slots of the blob being read (null: none is being read).
thread_local const CTaskSlots* t_taskSlots = nullptr;

class CDepth {
public:
    CDepth() {
        // The check comes before the increment because a constructor that throws gets no
        // destructor call; counting first would leave the depth one too high for later loads on
        // this thread.
        if (t_depth >= kMaxLBTreeDepth)
            Fail();
        ++t_depth;
    }
    ~CDepth() { --t_depth; }
    CDepth(const CDepth&) = delete;
    CDepth& operator=(const CDepth&) = delete;
};

// Stores a value given in base units as it is: through the value's byte form, so that nothing
// rounds it to the digits shown. The range is checked first; a refused value leaves the old.
void SetStoredValue(CRealData& value, double stored) {
    value.CheckRange(stored, false);
    CStorage bytes(16);
    ParamWriteDouble(&bytes, stored);
    bytes.Rewind();
    value.Read(&bytes);
}

} // namespace

void Fail() {
    throw SFormFailure{};
}

// In a nested record the innermost call catches the error and shows the box; Child then turns the
// 0 into an SFormFailure, which the outer levels pass up silently, so one fault gives one box.
// Exception types not listed here pass through.
int RunStoredForm(const std::function<void()>& body) {
    try {
        body();
        return 1;
    } catch (const SFormFailure&) {
    } catch (const CArchiveException&) {
    } catch (const std::bad_alloc&) {
    } catch (const CLvxException& e) {
        ReportKernelException(e);
    } catch (const CMemException& e) {
        ReportMemException(e);
    }
    return 0;
}

// ---- CLBTreeFields

void CLBTreeFields::Child(CLBTreeElem& element) {
    // Lives until the child's record is finished, so it counts the levels open at the moment, not
    // the elements handled so far.
    CDepth depth;
    if (ChildRecord(element) != 1)
        Fail();
}

void CLBTreeFields::Count(int32_t& n, int32_t min, int32_t max, int64_t bytesEach) {
    Int(n);
    if (!m_loading)
        return;
    // With two arrays of doubles an item takes 16 bytes, so a count of 1000 needs 16000 bytes
    // left. The product is taken in 64 bits, so a huge count cannot wrap round and pass.
    if (n < min || n > max || static_cast<int64_t>(n) * bytesEach > BytesLeft())
        Fail();
}

void CLBTreeFields::Enum(CEnumData value) {
    int32_t v = value.GetValue();
    Int(v);
    if (m_loading)
        value.SetValue(v);
}

void CLBTreeFields::Integer(CIntData value) {
    int32_t v = value.GetValue();
    Int(v);
    if (m_loading)
        value.SetValue(v);
}

void CLBTreeFields::Real(CRealData value) {
    double v = value.GetValue();
    Double(v);
    // The division turns the display value into base units: with a scale of 1000, a recorded 250
    // becomes 0.25. The scale is that of the unit set at this moment.
    if (m_loading)
        SetStoredValue(value, v / value.GetFormat()->scale);
}

void CLBTreeFields::UnitReal(CRealData value) {
    int32_t unit = value.GetUnit();
    Int(unit);
    // Must precede Real, which divides by the current unit's scale; a later change would convert
    // the number with the old unit.
    if (m_loading)
        value.SetUnit(unit); // CLvxException 2 for an index outside the family
    Real(value);
}

void CLBTreeFields::BaseReal(CRealData value) {
    double v = value.GetStoredValue();
    Double(v);
    if (m_loading)
        SetStoredValue(value, v);
}

void CLBTreeFields::String(CStrData value) {
    const char* text = value.GetString();
    std::string name = text != nullptr ? text : "";
    FileName(name);
    if (m_loading)
        value.SetString(name.c_str());
}

// Items are interleaved, not stored array by array: for x and y with a count of 2 the order is x0,
// y0, x1, y1. On loading, the count parameter is set before Resize, since the arrays take their
// size from it.
void CLBTreeFields::Arrays(CIntParam& count, int32_t min, int32_t max,
                           std::initializer_list<CRealBufParam*> arrays) {
    int32_t n = count.GetValue();
    Count(n, min, max, 8 * static_cast<int64_t>(arrays.size()));
    if (m_loading)
        count.SetValue(n);
    for (CRealBufParam* a : arrays)
        a->Resize();
    for (int32_t k = 0; k < n; ++k)
        for (CRealBufParam* a : arrays)
            Real(a->GetAt(a->GetFirstIndex() + k));
}

// ---- CArchiveFields

CArchiveFields::CArchiveFields(CArchive& ar) : CLBTreeFields(ar.IsLoading()), m_ar(ar) {}

void CArchiveFields::Int(int32_t& value) {
    if (IsLoading())
        value = m_ar.ReadInt32();
    else
        m_ar.WriteInt32(value);
}

void CArchiveFields::Double(double& value) {
    if (IsLoading())
        value = m_ar.ReadDouble();
    else
        m_ar.WriteDouble(value);
}

void CArchiveFields::FileName(std::string& name) {
    if (IsLoading()) {
        std::istream& in = m_ar.GetInputStream();
        SerializeRIFileName(in, name);
        // Nothing left to read: the line is missing, not empty.
        if (in.fail()) {
            // Clears the error state before throwing, so the archive's stream is not left failed.
            in.clear();
            throw CArchiveException(CArchiveException::kEndOfFile, m_ar.GetFileName());
        }
        return;
    }
    std::ostream& out = m_ar.GetOutputStream();
    SerializeRIFileName(out, name);
    if (!out)
        throw CArchiveException(CArchiveException::kGeneric, m_ar.GetFileName());
}

int64_t CArchiveFields::BytesLeft() {
    return m_ar.GetBytesLeft();
}

int CArchiveFields::ChildRecord(CLBTreeElem& element) {
    return IsLoading() ? element.Load(m_ar, 0) : element.Store(m_ar, 0);
}

// ---- CBlobFields

CBlobFields::CBlobFields(CStorage* stream, bool loading)
    : CLBTreeFields(loading), m_stream(stream), m_reader(stream) {
    // Throws from the constructor, so the object has to be created inside the body given to
    // RunStoredForm for a null stream to end as 0.
    if (stream == nullptr)
        Fail();
}

void CBlobFields::Int(int32_t& value) {
    if (!IsLoading())
        WireWriteI32(m_stream, value);
    else if (!m_reader.I32(value))
        Fail();
}

void CBlobFields::Double(double& value) {
    if (!IsLoading())
        WireWriteF64(m_stream, value);
    else if (!m_reader.F64(value))
        Fail();
}

void CBlobFields::FileName(std::string& name) {
    // Loading refuses a negative length and one beyond the bytes left.
    if (!ExchangeRIFileName(m_stream, name, !IsLoading()))
        Fail();
}

int64_t CBlobFields::BytesLeft() {
    return m_stream->GetRemaining();
}

int CBlobFields::ChildRecord(CLBTreeElem& element) {
    return IsLoading() ? element.ReadFromStorage(m_stream) : element.WriteToStorage(m_stream);
}

// ---- CTaskSlots

CTaskSlots::CTaskSlots(const CBorderPool& pool) : m_previous(t_taskSlots) {
    // A snapshot is needed because reference counts can change during the read: if only slots 1
    // and 2 are in use now and slot 3 is taken later, a record naming 3 is still refused.
    m_used.resize(static_cast<size_t>(pool.GetCapacity()));
    for (int slot = 0; slot < pool.GetCapacity(); ++slot)
        m_used[static_cast<size_t>(slot)] = pool.GetRefCount(slot) > 0;
    t_taskSlots = this;
}

CTaskSlots::~CTaskSlots() {
    // Restores the enclosing set, so these objects must end in reverse order of creation, on the
    // thread that made them.
    t_taskSlots = m_previous;
}

bool CTaskSlots::Allows(const CBorderPool& pool, int slot) {
    // Tested even when a snapshot exists, since a slot in use at the start may have been released
    // since.
    if (pool.GetRefCount(slot) <= 0)
        return false;
    if (t_taskSlots == nullptr)
        return true;
    const std::vector<bool>& used = t_taskSlots->m_used;
    return slot >= 0 && static_cast<size_t>(slot) < used.size() && used[static_cast<size_t>(slot)];
}

} // namespace lb_tree_detail
