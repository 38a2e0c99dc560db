/*
 * Keeps the results of a contiguous range of orders in parallel arrays, one slot per order, and
 * moves them to and from a stream. Allocate fixes the range and the polarization mode; the
 * per-order accessors then turn an order into an index through Slot. Where Slot refuses an order,
 * getters give 0 and setters false. Phase and amplitude exist only in records allocated with both
 * clear. Store and Load must keep the same field order, and Load goes through Allocate so that the
 * arrays have their lengths before they are filled.
 */
#include "model/out_params_for_transmitted_orders.h"

#include "common/storage.h"
#include "model/lvx_exception.h"
#include "model/param_stream.h"

#include <new>

namespace {

// The orders the existing-range walk may reach on either side.
constexpr int kOrderLimit = 10000;

int WriteByte(CStorage* stream, uint8_t value) {
    return StorageWrite(&value, 1, 1, stream);
}

int ReadByte(CStorage* stream, uint8_t& value) {
    return StorageRead(&value, 1, 1, stream);
}

void WriteDoubles(CStorage* stream, const std::vector<double>& values) {
    for (double v : values)
        ParamWriteDouble(stream, v);
}

void ReadDoubles(CStorage* stream, std::vector<double>& values) {
    for (double& v : values)
        ParamReadDouble(stream, v);
}

// Refuses only a negative slot and does not check the upper end, so the array must hold one
// element per order. That is why SetPhase and SetAmplitude test the polarization mode first: their
// arrays are empty when both is set.
bool StoreAt(std::vector<double>& values, int64_t slot, double value) {
    if (slot < 0)
        return false;
    values[static_cast<size_t>(slot)] = value;
    return true;
}

} // namespace

COutParamsForTransmittedOrders::~COutParamsForTransmittedOrders() {
    Free();
}

bool COutParamsForTransmittedOrders::Allocate(int first, int last, bool both) {
    if (last < first) {
        Free();
        return false;
    }
    if (m_allocated)
        Free();
    // Widened to 64 bits because the difference of two distant int bounds can overflow; -2 … 3
    // gives 6 slots.
    const auto count = static_cast<size_t>(static_cast<int64_t>(last) - first + 1);
    m_lastOrder = last;
    m_bothPolarizations = both ? 1 : 0;
    m_firstOrder = first;
    m_allocated = 1;
    try {
        m_efficiency.assign(count, 0.0);
        m_efficiencyTE.assign(count, 0.0);
        m_efficiencyTM.assign(count, 0.0);
        if (!both) {
            m_phase.assign(count, 0.0);
            m_amplitude.assign(count, 0.0);
        }
        m_polarAngle.assign(count, 0.0);
        // Each order starts out as existing; SetExists with 0 takes one out.
        m_exists.assign(count, 1);
    } catch (const std::bad_alloc&) {
        // Some arrays may already have their length here; Free returns the record to its
        // unallocated state before the error leaves.
        Free();
        throw CLvxException(LVX_SYSTEM_ERROR);
    }
    return true;
}

bool COutParamsForTransmittedOrders::Free() {
    // Every array is given back, whatever the polarization mode that allocated it.
    std::vector<double>().swap(m_efficiency);
    // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<double>().swap(m_efficiencyTE);
    std::vector<double>().swap(m_efficiencyTM);
    std::vector<double>().swap(m_polarAngle);
    std::vector<double>().swap(m_phase);
    std::vector<double>().swap(m_amplitude);
    std::vector<int32_t>().swap(m_exists);
    // m_bothPolarizations keeps its old value, which has no effect while m_allocated is 0: Slot
    // then gives -1 and Store stops after its first byte.
    m_allocated = 0;
    m_firstOrder = 0;
    m_lastOrder = -1;
    m_reserved = 0;
    return true;
}

// Index of an order in the arrays, or -1. For the range -2 … 3, order -2 is slot 0 and order 3 is
// slot 5.
int64_t COutParamsForTransmittedOrders::Slot(int order) const {
    if (!m_allocated || !IsInRange(order))
        return -1;
    return static_cast<int64_t>(order) - m_firstOrder;
}

double COutParamsForTransmittedOrders::ValueAt(const std::vector<double>& values, int64_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= values.size())
        return 0.0;
    return values[static_cast<size_t>(slot)];
}

double COutParamsForTransmittedOrders::GetEfficiency(int order) const {
    return ValueAt(m_efficiency, Slot(order));
}

double COutParamsForTransmittedOrders::GetEfficiencyTE(int order) const {
    return ValueAt(m_efficiencyTE, Slot(order));
}

double COutParamsForTransmittedOrders::GetEfficiencyTM(int order) const {
    return ValueAt(m_efficiencyTM, Slot(order));
}

double COutParamsForTransmittedOrders::GetPolarAngle(int order) const {
    return ValueAt(m_polarAngle, Slot(order));
}

double COutParamsForTransmittedOrders::GetPhase(int order) const {
    return m_bothPolarizations ? 0.0 : ValueAt(m_phase, Slot(order));
}

double COutParamsForTransmittedOrders::GetAmplitude(int order) const {
    return m_bothPolarizations ? 0.0 : ValueAt(m_amplitude, Slot(order));
}

int COutParamsForTransmittedOrders::Exists(int order) const {
    const int64_t slot = Slot(order);
    return slot < 0 ? 0 : m_exists[static_cast<size_t>(slot)];
}

bool COutParamsForTransmittedOrders::SetEfficiency(int order, double value) {
    return StoreAt(m_efficiency, Slot(order), value);
}

bool COutParamsForTransmittedOrders::SetEfficiencyTE(int order, double value) {
    return StoreAt(m_efficiencyTE, Slot(order), value);
}

bool COutParamsForTransmittedOrders::SetEfficiencyTM(int order, double value) {
    return StoreAt(m_efficiencyTM, Slot(order), value);
}

bool COutParamsForTransmittedOrders::SetPolarAngle(int order, double value) {
    return StoreAt(m_polarAngle, Slot(order), value);
}

bool COutParamsForTransmittedOrders::SetPhase(int order, double value) {
    return !m_bothPolarizations && StoreAt(m_phase, Slot(order), value);
}

bool COutParamsForTransmittedOrders::SetAmplitude(int order, double value) {
    return !m_bothPolarizations && StoreAt(m_amplitude, Slot(order), value);
}

bool COutParamsForTransmittedOrders::SetExists(int order, int value) {
    const int64_t slot = Slot(order);
    if (slot < 0)
        return false;
    m_exists[static_cast<size_t>(slot)] = value;
    return true;
}

// Trims orders with a zero flag from both ends of the range; gaps inside stay. With -2 … 3
// allocated and only 0 and 2 existing, the result is 0 … 2. When no order exists the result is
// false with the empty range 0 … -1.
bool COutParamsForTransmittedOrders::GetExistingRange(int* first, int* last) const {
    if (!m_allocated) {
        *first = 0;
        *last = -1;
        return false;
    }
    int lo = m_firstOrder;
    int hi = m_lastOrder;
    // Exists also gives 0 beyond the allocated range, so if no order exists it is kOrderLimit that
    // ends both walks, leaving lo above the limit and hi below its negative.
    while (!Exists(lo) && lo <= kOrderLimit)
        ++lo;
    while (!Exists(hi) && hi >= -kOrderLimit)
        --hi;
    if (lo <= kOrderLimit && hi >= -kOrderLimit && hi >= lo) {
        *first = lo;
        *last = hi;
        return true;
    }
    *first = 0;
    *last = -1;
    return false;
}

int COutParamsForTransmittedOrders::Store(CStorage* stream) const {
    // An unallocated record is this single zero byte, and Load stops after it too.
    int last = WriteByte(stream, m_allocated);
    if (!m_allocated)
        return last;
    ParamWriteInt(stream, m_firstOrder);
    ParamWriteInt(stream, m_lastOrder);
    WriteByte(stream, m_bothPolarizations);
    WriteDoubles(stream, m_efficiency);
    WriteDoubles(stream, m_efficiencyTE);
    WriteDoubles(stream, m_efficiencyTM);
    if (!m_bothPolarizations) {
        WriteDoubles(stream, m_phase);
        WriteDoubles(stream, m_amplitude);
    }
    WriteDoubles(stream, m_polarAngle);
    for (int32_t e : m_exists)
        ParamWriteInt(stream, e);
    last = WriteByte(stream, m_reserved);
    return last;
}

int COutParamsForTransmittedOrders::Load(CStorage* stream) {
    Free();
    uint8_t allocated = 0;
    int last = ReadByte(stream, allocated);
    if (!allocated)
        return last;
    int32_t first = 0;
    int32_t lastOrder = -1;
    uint8_t both = 0;
    ParamReadInt(stream, first);
    ParamReadInt(stream, lastOrder);
    ReadByte(stream, both);
    // Orders lie within −10000 … 10000 (the input's order limits); the readers walk a range
    // order by order, and a range out to ±2^31 would hold them for seconds a record.
    if (first < -kOrderLimit || first > kOrderLimit || lastOrder < -kOrderLimit ||
        lastOrder > kOrderLimit)
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    // A writer stores only allocated records, whose range is never empty; an empty range
    // still has its reserved byte behind it.
    const int64_t count = static_cast<int64_t>(lastOrder) - first + 1;
    // Bytes per order: four or six doubles plus a 4-byte flag, so 36 or 52. The range -2 … 3 with
    // phase and amplitude needs 6 * 52 + 1 = 313 bytes, the 1 being the reserved byte.
    const int64_t perOrder = both ? 4 * 8 + 4 : 6 * 8 + 4;
    const int64_t need = (count > 0 ? count * perOrder : 0) + 1;
    // Tested before Allocate, so that a damaged range cannot claim memory for data the stream does
    // not hold.
    if (need > stream->GetRemaining())
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    // Allocate refuses an empty range; the reserved byte is still read, into a local that is no
    // longer needed, so that the stream stands behind the record.
    if (!Allocate(first, lastOrder, both != 0))
        return ReadByte(stream, allocated);
    ReadDoubles(stream, m_efficiency);
    ReadDoubles(stream, m_efficiencyTE);
    ReadDoubles(stream, m_efficiencyTM);
    if (!m_bothPolarizations) {
        ReadDoubles(stream, m_phase);
        ReadDoubles(stream, m_amplitude);
    }
    ReadDoubles(stream, m_polarAngle);
    for (int32_t& e : m_exists)
        ParamReadInt(stream, e);
    last = ReadByte(stream, m_reserved);
    return last;
}
