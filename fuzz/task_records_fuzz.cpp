// The task-protocol records as the Solver and its clients read them from a received packet: any
// bytes must give a refusal or a record, never a fault. What a record accepted from a packet
// writes is its normal form: read again it is accepted and writes the same bytes (the first
// write may differ from the packet, as time spans are normalised into days, hours, minutes and
// seconds when written).
#include "common/storage.h"
#include "common/task_records.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const CStorage& s) {
    std::vector<uint8_t> bytes(static_cast<size_t>(s.GetSize()));
    if (!bytes.empty())
        s.CopyTo(bytes.data());
    return bytes;
}

template <class Record> void ReadOne(const uint8_t* data, size_t size) {
    CStorage in;
    in.Load(data, static_cast<int>(size));
    Record record;
    if (!record.Read(&in))
        return;
    CStorage first;
    record.Write(&first);
    const std::vector<uint8_t> normal = Bytes(first);

    CStorage again;
    again.Load(normal.data(), static_cast<int>(normal.size()));
    Record back;
    if (!back.Read(&again))
        std::abort(); // a record we wrote is refused
    if (again.GetRemaining() != 0)
        std::abort(); // ... or read from fewer bytes than we wrote
    CStorage second;
    back.Write(&second);
    if (Bytes(second) != normal)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    ReadOne<CTaskRequest>(data, size);
    ReadOne<CTaskReply>(data, size);
    ReadOne<CStatusReport>(data, size);
    return 0;
}
