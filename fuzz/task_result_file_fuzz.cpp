// The task result file (".lvx") as Lumavex reads one: the frame of magic, payload and times,
// then the payload's input, plan with step results and blob. Any bytes must give the task or a
// refusal, never a fault; an accepted file writes a file that reads back to the same payload.
#include "fuzz/model_refusal.h"
#include "fuzz/storage_bytes.h"
#include "model/in_params.h"
#include "model/scan_params.h"
#include "model/task_result_file.h"

#include <cstddef>
#include <cstdint>

namespace {

// The payload read into a task and made again from it; false when the model refuses it.
bool ReadAndMake(const std::vector<uint8_t>& payload, std::vector<uint8_t>& again) {
    CInParams input;
    input.Init();
    CScanParams plan;
    std::vector<uint8_t> blob;
    bool blobPresent = false;
    return fuzz::AcceptedByTheModel([&] {
        ReadTaskResultPayload(payload, input, plan, &blob, &blobPresent);
        input.UpdateSizes();
        again = MakeTaskResultPayload(input, plan, blob);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    STaskResultFile file;
    if (!ParseTaskResultFile(data, size, &file))
        return 0;
    // The frame around the payload is written back as it was read.
    const std::vector<uint8_t> framed =
        MakeTaskResultFile(file.payload, file.saveTime, file.calculatingSeconds);
    STaskResultFile back;
    fuzz::Check(ParseTaskResultFile(framed.data(), framed.size(), &back));
    fuzz::Check(back.payload == file.payload && back.saveTime == file.saveTime &&
                back.calculatingSeconds == file.calculatingSeconds && back.markedTime);

    fuzz::CheckWritesBackTheSame(file.payload, ReadAndMake);
    return 0;
}
