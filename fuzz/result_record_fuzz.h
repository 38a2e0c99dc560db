// The round trip of one result record of a step, shared by the targets of the three records.
#pragma once

#include "fuzz/model_refusal.h"
#include "fuzz/storage_bytes.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace fuzz {

template <class Record> struct SRecordStream;

template <> struct SRecordStream<COutParams> {
    static void Read(COutParams& r, CStorage* s) {
        r.Read(s);
        r.UpdateSizes();
    }
    static void Write(COutParams& r, CStorage* s) { r.Write(s); }
    static void Use(COutParams&) {}
};

template <> struct SRecordStream<COutParamsForTransmittedOrders> {
    static void Read(COutParamsForTransmittedOrders& r, CStorage* s) { r.Load(s); }
    static void Write(COutParamsForTransmittedOrders& r, CStorage* s) { r.Store(s); }
    // Reports and tables narrow the range to the existing orders first: an accepted record
    // must allow that walk at once.
    static void Use(COutParamsForTransmittedOrders& r) {
        int first = 0;
        int last = 0;
        r.GetExistingRange(&first, &last);
    }
};

template <> struct SRecordStream<CNearFieldParams> {
    static void Read(CNearFieldParams& r, CStorage* s) { r.Load(s); }
    static void Write(CNearFieldParams& r, CStorage* s) { r.Store(s); }
    static void Use(CNearFieldParams&) {}
};

template <class Record>
bool ReadAndWriteRecord(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    Record record;
    if constexpr (std::is_same_v<Record, COutParams>)
        record.Init();
    return AcceptedByTheModel([&] {
        CStorage s;
        LoadBytes(s, in);
        SRecordStream<Record>::Read(record, &s);
        SRecordStream<Record>::Use(record);
        CStorage written;
        SRecordStream<Record>::Write(record, &written);
        out = Bytes(written);
    });
}

// Reads the bytes; an accepted record is written, read again and written again, and both
// writes must be the same bytes.
template <class Record> void RecordRoundTrip(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return;
    CheckWritesBackTheSame(std::vector<uint8_t>(data, data + size), ReadAndWriteRecord<Record>);
}

} // namespace fuzz
