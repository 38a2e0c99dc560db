/*
 * Turns a scan plan into a byte stream and back, and copies a plan by doing both. The form holds,
 * in fixed order, two doubles and two integers, the step records of each column, the real tables,
 * the integer tables and the item lists. Fields are found by position alone, so writer and reader
 * must change together. Reading fills a freshly reset plan in place and checks counts, units and
 * indices on the way; damage resets the plan again and reports an error. Two helpers at the end
 * count the ranges of a plan and set L in its used slots.
 */
#include "model/scan_binary.h"

#include "common/storage.h"
#include "common/task_records.h"
#include "common/wire.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "model/scan_detail.h"
#include "model/step_out_params.h"

#include <cmath>
#include <new>
#include <set>
#include <utility>
#include <vector>

using namespace scan_detail;

namespace {

// Three doubles, four integers and three flag bytes: 3 * 8 + 4 * 4 + 3 = 43. This must match
// WriteRange, because Count divides the remaining bytes by it.
constexpr int kRangeRecordBytes = 43;
// Seven integers and three flag bytes: 7 * 4 + 3 = 31.
constexpr int kIntRangeRecordBytes = 31;
// Eleven integers, one double and two flag bytes: 11 * 4 + 8 + 2 = 54. The ranges of the item come
// on top.
constexpr int kItemHeaderBytes = 54;
// Status, three payload lengths and four angles: the least a step block can take.
constexpr int kStepBlockMinBytes = CTaskResult::kWireSize + 3 * 4 + 4 * 8;

// ---- writing --------------------------------------------------------------------------------

void WriteBool(CStorage* s, bool v) {
    WireWriteU8(s, v ? 1 : 0);
}

// A payload is written from its own stream so that its length can precede it.
void WritePayload(CStorage* s, const CStorage& payload) {
    // A length of 0 stands for an absent result; no bytes follow it.
    const int n = payload.GetSize();
    WireWriteI32(s, n);
    if (n > 0) {
        std::vector<unsigned char> bytes(static_cast<size_t>(n));
        payload.CopyTo(bytes.data());
        s->Write(bytes.data(), 1, n);
    }
}

void WriteStepBlock(CStorage* s, CStepOutParams& record) {
    record.status.Write(s);

    CStorage out(CStorage::kDefaultBlockSize);
    // A block that exists but was not initialised is written like a missing one, as an empty
    // payload.
    if (record.outParams && record.outParams->IsInitialized()) {
        record.outParams->UpdateSizes();
        record.outParams->Write(&out);
    }
    WritePayload(s, out);

    CStorage transmitted(CStorage::kDefaultBlockSize);
    if (record.transmittedOrders)
        record.transmittedOrders->Store(&transmitted);
    WritePayload(s, transmitted);

    CStorage near(CStorage::kDefaultBlockSize);
    if (record.nearField)
        record.nearField->Store(&near);
    WritePayload(s, near);

    // The angles follow the payloads unconditionally, so they survive even when all three results
    // are absent.
    WireWriteF64(s, record.polarizationAngle);
    WireWriteF64(s, record.phaseDifference);
    WireWriteF64(s, record.minusAzimuth);
    WireWriteF64(s, record.polarAngle);
}

void WriteRange(CStorage* s, const ScanRange& r) {
    WireWriteF64(s, r.start);
    WireWriteF64(s, r.end);
    WireWriteF64(s, r.step);
    WireWriteI32(s, r.N);
    WireWriteI32(s, r.L);
    WriteBool(s, r.nOwn);
    WriteBool(s, r.lOwn);
    WriteBool(s, r.used);
    WireWriteI32(s, r.SquareScanIndex);
    WireWriteI32(s, r.number);
}

void WriteIntRange(CStorage* s, const ScanIntRange& r) {
    WireWriteI32(s, r.start);
    WireWriteI32(s, r.end);
    WireWriteI32(s, r.step);
    WireWriteI32(s, r.N);
    WireWriteI32(s, r.L);
    WriteBool(s, r.nOwn);
    WriteBool(s, r.lOwn);
    WriteBool(s, r.used);
    WireWriteI32(s, r.SquareScanIndex);
    WireWriteI32(s, r.number);
}

// Counts the flags over all slots instead of relying on t.count.
int UsedSlots(const ScanRealTable& t) {
    int n = 0;
    for (const ScanRange& r : t.ranges)
        n += r.used ? 1 : 0;
    return n;
}

// The used slots in slot order; the count written is theirs, so that a gap left by a removal
// cannot make the count and the records disagree.
void WriteRanges(CStorage* s, const ScanRealTable& t) {
    // Gaps close on the way: if slots 0 and 2 are used, two records are written, and reading puts
    // them into slots 0 and 1.
    for (const ScanRange& r : t.ranges)
        if (r.used)
            WriteRange(s, r);
}

// ---- reading --------------------------------------------------------------------------------

class CPlanReader {
public:
    CPlanReader(CScanParams* plan, CStorage* s) : m_plan(plan), m_s(s), m_r(s) {}

    // False on a damaged form; an allocation failure of a column's records sets outOfMemory.
    bool Read();
    bool outOfMemory = false;

private:
    // Reads a count and refuses it if the rest of the stream cannot hold that many records, before
    // anything is allocated or indexed with it. With 100 bytes left and records of 43, 100 / 43
    // gives 2, so a count of 3 fails. Passing is no promise that the records fit, since other
    // fields may come first; their own reads still have to succeed.
    bool Count(int32_t& n, int limit, int recordBytes) {
        return m_r.I32(n) && n >= 0 && n <= limit && n <= m_s->GetRemaining() / recordBytes;
    }
    bool Flag(bool& v) {
        uint8_t b = 0;
        const bool ok = m_r.U8(b);
        // Any non-zero byte counts as true, though the writer puts out only 0 and 1.
        v = b != 0;
        return ok;
    }
    bool Columns();
    bool StepBlock(CStepOutParams& record);
    // Reads the next payload length and bytes into `payload`; false on a damaged length.
    bool Payload(CStorage& payload, bool& present);
    bool Range(ScanRange& r);
    bool IntRange(ScanIntRange& r);
    bool RealTable(ScanRealTable& t, const ScanKindInfo& info);
    bool IntTable(ScanIntTable& t);
    bool ItemList(int kind);

    CScanParams* m_plan;
    CStorage* m_s;
    // Works on the same stream as m_s. Calls through either one advance it, so they must stay in
    // the order of the fields.
    CWireReader m_r;
};

bool CPlanReader::Read() {
    int32_t singleStep = 0, noScanning = 0;
    if (!m_r.F64(m_plan->period) || !m_r.F64(m_plan->wavelength) || !m_r.I32(singleStep) ||
        !m_r.I32(noScanning))
        return false;
    m_plan->singleStep = singleStep;
    m_plan->noScanning = noScanning;
    if (!Columns())
        return false;
    if (outOfMemory)
        return true; // the tables stay reset
    for (int k = 0; k < kScanRealKinds; ++k)
        if (!RealTable(m_plan->realTables[k], kScanRealKindInfo[k]))
            return false;
    for (ScanIntTable& t : m_plan->intTables)
        if (!IntTable(t))
            return false;
    for (int k = 0; k < kScanLBKinds; ++k)
        if (!ItemList(k))
            return false;
    return true;
}

bool CPlanReader::Columns() {
    // Each column has its own count, even when it is 0, so the number of columns is part of the
    // form.
    for (int c = 0; c < kScanColumns; ++c) {
        int32_t n = 0;
        if (!Count(n, kScanMaxSteps, kStepBlockMinBytes))
            return false;
        if (n == 0)
            continue;
        std::unique_ptr<CStepOutParams[]> records;
        try {
            records = std::make_unique<CStepOutParams[]>(static_cast<size_t>(n));
        } catch (const std::bad_alloc&) {
            // This is not damage, hence the true: the rest of the stream stays unread, and
            // Scan_Read keeps the columns built so far and reports a different error.
            outOfMemory = true;
            return true;
        }
        // The column holds its records as they arrive, so that a damaged block in the middle
        // releases what was built before it with the plan.
        m_plan->stepOuts[c] = std::move(records);
        m_plan->stepCounts[c] = n;
        for (int i = 0; i < n; ++i)
            if (!StepBlock(m_plan->stepOuts[c][i]))
                return false;
    }
    return true;
}

bool CPlanReader::Payload(CStorage& payload, bool& present) {
    int32_t n = 0;
    if (!m_r.I32(n) || n < 0 || n > m_s->GetRemaining())
        return false;
    // An absent payload is a success with present false; the caller then leaves its pointer alone.
    present = n > 0;
    if (!present)
        return true;
    std::vector<unsigned char> bytes(static_cast<size_t>(n));
    if (!m_r.Bytes(bytes.data(), n))
        return false;
    payload.Load(bytes.data(), n);
    // Set as soon as one payload arrives, even if no object can be built from it afterwards. A
    // plan without payloads keeps the value it had after the reset.
    m_plan->readOnly = 1;
    return true;
}

// Takes the fields in the order of WriteStepBlock. Only a short status, a bad payload length or
// missing bytes make the whole plan fail; a result that cannot be rebuilt merely becomes a null
// pointer.
bool CPlanReader::StepBlock(CStepOutParams& record) {
    if (record.status.Read(m_s) != CTaskResult::kWireSize)
        return false;
    // Each result is read from exactly the bytes its length announces: an object that cannot
    // be built from them, or that leaves some of them over, is dropped and the next field is
    // still found where the writer put it.
    auto build = [](auto make, CStorage& payload) {
        // The payload is passed by reference, so its read position afterwards tells whether make
        // used all of it. The three exception types caught here end in the empty pointer below;
        // any other type passes through to the caller.
        try {
            auto object = make(payload);
            return payload.GetRemaining() == 0 ? std::move(object) : decltype(object){};
        } catch (const CLvxException&) {
        } catch (const CMemException&) {
        } catch (const std::bad_alloc&) {
        }
        return decltype(make(payload)){};
    };
    CStorage out(CStorage::kDefaultBlockSize);
    bool present = false;
    if (!Payload(out, present))
        return false;
    if (present)
        record.outParams = build(
            [](CStorage& p) {
                auto block = std::make_unique<COutParams>();
                block->Init();
                block->Read(&p);
                return block;
            },
            out);
    CStorage transmitted(CStorage::kDefaultBlockSize);
    if (!Payload(transmitted, present))
        return false;
    if (present)
        record.transmittedOrders = build(
            [](CStorage& p) {
                auto orders = std::make_unique<COutParamsForTransmittedOrders>();
                orders->Load(&p);
                return orders;
            },
            transmitted);
    CStorage near(CStorage::kDefaultBlockSize);
    if (!Payload(near, present))
        return false;
    if (present)
        record.nearField = build(
            [](CStorage& p) {
                auto field = std::make_unique<CNearFieldParams>();
                field->Load(&p);
                return field;
            },
            near);
    return m_r.F64(record.polarizationAngle) && m_r.F64(record.phaseDifference) &&
           m_r.F64(record.minusAzimuth) && m_r.F64(record.polarAngle);
}

bool CPlanReader::Range(ScanRange& r) {
    // The flag is read only to step over its byte; its value is not used.
    bool used = false;
    if (!m_r.F64(r.start) || !m_r.F64(r.end) || !m_r.F64(r.step) || !m_r.I32(r.N) ||
        !m_r.I32(r.L) || !Flag(r.nOwn) || !Flag(r.lOwn) || !Flag(used) ||
        !m_r.I32(r.SquareScanIndex) || !m_r.I32(r.number))
        return false;
    r.used = true; // only used slots are written
    r.reserved = 0;
    // NaN and infinity are refused in the three doubles, and SquareScanIndex must lie in 0 to
    // kScanColumns - 1.
    return std::isfinite(r.start) && std::isfinite(r.end) && std::isfinite(r.step) &&
           r.SquareScanIndex >= 0 && r.SquareScanIndex < kScanColumns;
}

bool CPlanReader::IntRange(ScanIntRange& r) {
    bool used = false;
    if (!m_r.I32(r.start) || !m_r.I32(r.end) || !m_r.I32(r.step) || !m_r.I32(r.N) ||
        !m_r.I32(r.L) || !Flag(r.nOwn) || !Flag(r.lOwn) || !Flag(used) ||
        !m_r.I32(r.SquareScanIndex) || !m_r.I32(r.number))
        return false;
    r.used = true;
    r.reserved = 0;
    return r.SquareScanIndex >= 0 && r.SquareScanIndex < kScanColumns;
}

// The count is limited to kScanRanges before the loop uses it as an index into t.ranges. The
// factor and the decimals shift lie between the count and the records, so they are read before the
// loop starts.
bool CPlanReader::RealTable(ScanRealTable& t, const ScanKindInfo& info) {
    int32_t count = 0;
    if (!m_r.I32(t.unit) || !m_r.I32(t.spare) || !Count(count, kScanRanges, kRangeRecordBytes) ||
        !m_r.F64(t.factor) || !m_r.I32(t.decimalsShift))
        return false;
    // A unit of another group would convert the values with a meaningless factor.
    if (Scan_GetUnitGroup(m_plan, t.unit) != info.unitGroup || !std::isfinite(t.factor))
        return false;
    // Records fill the table from slot 0 without gaps, so after reading, the count equals the
    // number of used slots.
    for (int i = 0; i < count; ++i)
        if (!Range(t.ranges[i]))
            return false;
    t.count = count;
    return true;
}

bool CPlanReader::IntTable(ScanIntTable& t) {
    int32_t count = 0;
    // An integer table has no unit, factor or decimals shift, so its header is just these two
    // integers.
    if (!m_r.I32(t.spare) || !Count(count, kScanRanges, kIntRangeRecordBytes))
        return false;
    for (int i = 0; i < count; ++i)
        if (!IntRange(t.ranges[i]))
            return false;
    t.count = count;
    return true;
}

bool CPlanReader::ItemList(int kind) {
    int32_t items = 0;
    if (!Count(items, kScanMaxItems, kItemHeaderBytes))
        return false;
    // Numbers may repeat within a kind as long as scanning differs: (2, 0) and (2, 1) can stand
    // together, but a second (2, 0) fails the plan. The set is local to the call, so the same key
    // may occur again under another kind.
    std::set<std::pair<int32_t, int32_t>> keys;
    for (int i = 0; i < items; ++i) {
        // The item belongs to this pointer until every check has passed; a failure on the way
        // frees it and the list never holds a half-read item.
        auto item = std::make_unique<ScanLBItem>();
        ScanRealTable& t = item->table;
        int32_t count = 0;
        if (!m_r.I32(item->number) || !m_r.I32(item->intervalStart) ||
            !m_r.I32(item->intervalEnd) || !m_r.I32(item->intervalStep) || !m_r.I32(item->N) ||
            !m_r.I32(item->L) || !Flag(item->nOwn) || !Flag(item->lOwn) ||
            !Count(count, kScanRanges, kRangeRecordBytes) || !m_r.I32(t.unit) ||
            !m_r.I32(t.spare) || !m_r.F64(t.factor) || !m_r.I32(t.decimalsShift) ||
            !m_r.I32(item->scanning))
            return false;
        if (Scan_GetUnitGroup(m_plan, t.unit) != kScanLBKindInfo[kind].unitGroup ||
            !std::isfinite(t.factor))
            return false;
        // Items are found by (number, scanning): two under one key would send every walk
        // from item to item round in circles.
        if (!keys.insert({item->number, item->scanning}).second)
            return false;
        for (int j = 0; j < count; ++j)
            if (!Range(t.ranges[j]))
                return false;
        t.count = count;
        m_plan->lbItems[kind].push_back(std::move(item));
    }
    return true;
}

} // namespace

// Appends to the stream and returns the number of bytes by which it grew. The argument keep has no
// effect.
int Scan_Write(CScanParams* plan, CStorage* stream, bool withResults, int keep) {
    (void)keep;
    const int before = stream->GetSize();
    WireWriteF64(stream, plan->period);
    WireWriteF64(stream, plan->wavelength);
    WireWriteI32(stream, plan->singleStep);
    WireWriteI32(stream, plan->noScanning);
    for (int c = 0; c < kScanColumns; ++c) {
        const int n = plan->stepCounts[c];
        // Blocks need both a positive count and an existing array. Otherwise the column is written
        // with count 0, so a plan saved without results also loses its step counts in the stream.
        const bool blocks = withResults && n > 0 && plan->stepOuts[c];
        WireWriteI32(stream, blocks ? n : 0);
        if (blocks)
            for (int i = 0; i < n; ++i)
                WriteStepBlock(stream, plan->stepOuts[c][i]);
    }
    for (const ScanRealTable& t : plan->realTables) {
        WireWriteI32(stream, t.unit);
        WireWriteI32(stream, t.spare);
        WireWriteI32(stream, UsedSlots(t));
        WireWriteF64(stream, t.factor);
        WireWriteI32(stream, t.decimalsShift);
        WriteRanges(stream, t);
    }
    for (const ScanIntTable& t : plan->intTables) {
        // Counted from the flags, as UsedSlots does for the real tables, so that count and records
        // agree.
        int used = 0;
        for (const ScanIntRange& r : t.ranges)
            used += r.used ? 1 : 0;
        WireWriteI32(stream, t.spare);
        WireWriteI32(stream, used);
        for (const ScanIntRange& r : t.ranges)
            if (r.used)
                WriteIntRange(stream, r);
    }
    for (const auto& list : plan->lbItems) {
        WireWriteI32(stream, static_cast<int32_t>(list.size()));
        for (const auto& item : list) {
            const ScanRealTable& t = item->table;
            WireWriteI32(stream, item->number);
            WireWriteI32(stream, item->intervalStart);
            WireWriteI32(stream, item->intervalEnd);
            WireWriteI32(stream, item->intervalStep);
            WireWriteI32(stream, item->N);
            WireWriteI32(stream, item->L);
            WriteBool(stream, item->nOwn);
            WriteBool(stream, item->lOwn);
            // Here the count comes before unit and spare, while a real table writes it after them.
            // ItemList and RealTable each follow their own order.
            WireWriteI32(stream, UsedSlots(t));
            WireWriteI32(stream, t.unit);
            WireWriteI32(stream, t.spare);
            WireWriteF64(stream, t.factor);
            WireWriteI32(stream, t.decimalsShift);
            WireWriteI32(stream, item->scanning);
            WriteRanges(stream, t);
        }
    }
    return stream->GetSize() - before;
}

int Scan_Read(CScanParams* plan, CStorage* stream) {
    // The tables are filled in place and slots without a record are not touched, so old contents
    // would show through without this reset.
    Scan_Reset(plan);
    const int before = stream->GetRemaining();
    CPlanReader reader(plan, stream);
    if (!reader.Read()) {
        // Drops everything read before the damage. The stream is not moved back; it stays where
        // reading stopped.
        Scan_Reset(plan);
        Fail(plan, SCAN_ERR_UNKNOWN);
        return 0;
    }
    // The plan is kept in this case, and the result counts only the bytes consumed before the
    // allocation failed.
    if (reader.outOfMemory)
        Fail(plan, SCAN_ERR_OUT_CREATION);
    return before - stream->GetRemaining();
}

bool Scan_CopyPlan(CScanParams* plan, CScanParams* target) {
    CStorage stream(CStorage::kDefaultBlockSize);
    // Results are left out, so the target receives the settings and ranges but no step records.
    Scan_Write(plan, &stream, false);
    stream.Rewind();
    Scan_Read(target, &stream);
    // A plan marked noScanning is not copied with its tables: the target ends up in the reset
    // state.
    if (target->noScanning)
        Scan_Reset(target);
    return true;
}

// Adds up the stored counts and does not look at the used flags, unlike the writer.
int Scan_CountAllRanges(CScanParams* plan) {
    int n = 0;
    for (const ScanRealTable& t : plan->realTables)
        n += t.count;
    for (const ScanIntTable& t : plan->intTables)
        n += t.count;
    for (const auto& list : plan->lbItems)
        for (const auto& item : list)
            n += item->table.count;
    return n;
}

bool Scan_SetAllRangesL(CScanParams* plan, int L) {
    // Sets the default as well as the slots below, which are changed whether or not lOwn is set;
    // the flag itself stays as it is.
    Scan_SetDefaultL(plan, L);
    // The lists are walked directly: a walk by item number would reach only the first item
    // of each number.
    for (ScanRealTable& t : plan->realTables)
        for (ScanRange& r : t.ranges)
            if (r.used)
                r.L = L;
    for (ScanIntTable& t : plan->intTables)
        for (ScanIntRange& r : t.ranges)
            if (r.used)
                r.L = L;
    for (auto& list : plan->lbItems)
        for (auto& item : list)
            for (ScanRange& r : item->table.ranges)
                if (r.used)
                    r.L = L;
    return true;
}
