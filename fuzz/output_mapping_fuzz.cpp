// A task's output mapping as Vestrel reads it when the Solver reports the output ready: the
// length-prefixed blocks of the input parameters and of the scanning plan with its results.
// The first byte chooses the reply's content mask and whether inputs are included; the rest
// is the mapping. Any bytes must end the conversation with the results or an error, never a
// fault.
#include "common/task_records.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/storage_bytes.h"
#include "platform/shared_mapping.h"
#include "vestrel/app/common_data.h"
#include "vestrel/app/solver_link.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20))
        return 0;
    fuzz::ScratchFolder();
    const char* name = "Lumavex Output File for Problem 1";
    auto mapping = platform::SharedMapping::Create(name, size - 1);
    fuzz::Check(mapping != nullptr);
    std::memcpy(mapping->WritableData(), data + 1, size - 1);

    CCommonData& c = GetCommonData();
    c.Reset();
    c.quiet = true;
    c.inParams.Init();
    CTaskReply reply;
    reply.kind = 1;
    reply.transferFlags = TRANSFER_MAPPING;
    reply.contentMask = data[0] & (CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN | CONTENT_RESULTS);
    reply.inputsIncluded = (data[0] & 0x80) != 0 ? 1 : 0;
    reply.outputName = name;
    OnOutputReady(reply);
    fuzz::Check(c.finished);
    c.Reset();
    return 0;
}
