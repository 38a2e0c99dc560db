// The task-protocol records as the Solver and its clients read them from a received packet: any
// bytes must give a refusal or a record, never a fault; an accepted record must write again.
#include "common/storage.h"
#include "common/task_records.h"

#include <cstddef>
#include <cstdint>

namespace {

template <class Record> void ReadOne(const uint8_t* data, size_t size) {
    CStorage in;
    in.Load(data, static_cast<int>(size));
    Record record;
    if (!record.Read(&in))
        return;
    CStorage out;
    record.Write(&out);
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
