// A client's input mapping as the Solver reads it for a NEW_TASK: the length-prefixed blocks
// of the input parameters, the scanning plan and the client's blob. The first byte chooses
// the request's content mask; the rest is the mapping. Any bytes must give a task or the
// transfer failure the Solver reports (CLocalException, or the model's exceptions it turns
// into one), never a fault.
#include "common/task_records.h"
#include "fuzz/model_refusal.h"
#include "server/input_mapping.h"
#include "server/local_exception.h"
#include "server/task.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    CTask task;
    task.AllocParams();
    const uint16_t mask = data[0] & (CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN | CONTENT_EXTRA);
    try {
        fuzz::AcceptedByTheModel([&] { ReadInputBlocks(data + 1, size - 1, mask, task); });
    } catch (const CLocalException&) {
    }
    task.FreeParams();
    return 0;
}
