// A solved task's output mapping as Lumavex reads it when the Solver reports the output ready:
// the counted blocks of the content mask, then the returned input (with the editor's block)
// and the plan with the record of every step. The first byte chooses the content mask (bits 1,
// 4 and 8); the rest is the mapping. Any bytes must give the objects or a reported error, never
// a fault.
#include "common/message_reporter.h"
#include "common/task_mappings.h"
#include "gui/core/returned_task.h"
#include "gui/input/lvx_in_params.h"
#include "model/scan_params.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    // Errors are shown through the reporter: recorded here, not printed.
    static CRecordingMessageReporter* reporter = [] {
        auto* r = new CRecordingMessageReporter;
        SetMessageReporter(r);
        return r;
    }();
    reporter->shown.clear();
    STaskOutputBlocks blocks;
    ReadTaskOutputBlocks(std::span<const uint8_t>(data + 1, size - 1), data[0] & 13, blocks);
    CLvxInParams input;
    CScanParams plan;
    LoadReturnedTask(blocks.input, blocks.plan, input, plan);
    return 0;
}
