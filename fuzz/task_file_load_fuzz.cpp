// A task file in Lumavex's results folder as the program takes it in: the listing and loading
// of the folder at a new project (CLvxTaskParams::LoadTaskResults, which passes refused files
// over with a reason and no message) and the reading of one task file on its own
// (LoadTaskFile). Any bytes must give the result or its refusal, never a fault; the two ways
// agree; a result loaded is written as a task file again and that file loads to the same
// payload.
#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/storage_bytes.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/result_file_names.h"
#include "model/task_result_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> PayloadOf(CLvxTaskParams& store) {
    return MakeTaskResultPayload(store.GetInParams(), *store.GetScanParams(), store.GetBlob());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    static CRecordingMessageReporter reporter;
    static CScopedMessageReporter scope(&reporter);
    static const std::string folder = [] {
        fuzz::ScratchFolder(); // the settings and data folders are the scratch folder's
        std::string results;
        GetResultsFolder(results);
        return results;
    }();
    reporter.shown.clear();
    const std::string name = "Fuzzed";
    const std::string path = folder + MakeTaskFileName(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    fuzz::Check(f != nullptr);
    fuzz::Check(size == 0 || std::fwrite(data, 1, size, f) == size);
    fuzz::Check(std::fclose(f) == 0);

    CLvxTaskParams store;
    std::vector<CLvxTaskParams::SPassedOverResult> passedOver;
    const int listed = store.LoadTaskResults(&passedOver);
    fuzz::Check(reporter.shown.empty());
    const bool loaded = listed == RESULT_OK;
    if (loaded) {
        fuzz::Check(store.GetTaskName() == name && passedOver.empty());
    } else {
        fuzz::Check(listed == RESULT_READ_FAILED && store.GetTaskName() == kNoResultName);
        fuzz::Check(passedOver.size() == 1 && passedOver[0].file == MakeTaskFileName(name) &&
                    !passedOver[0].why.empty());
    }

    CLvxTaskParams single;
    fuzz::Check(single.LoadTaskFile(path) == loaded);
    if (loaded) {
        // Written again, the result reads back to what it wrote.
        const std::string again = folder + "again.lvx";
        std::remove(again.c_str());
        fuzz::Check(CLvxTaskParams::WriteTaskFile(again, single.GetInParams(),
                                                  *single.GetScanParams(), single.GetBlob(), 1));
        CLvxTaskParams back;
        fuzz::Check(back.LoadTaskFile(again));
        const std::vector<uint8_t> first = PayloadOf(back);
        std::remove(again.c_str());
        fuzz::Check(CLvxTaskParams::WriteTaskFile(again, back.GetInParams(), *back.GetScanParams(),
                                                  back.GetBlob(), 1));
        CLvxTaskParams third;
        fuzz::Check(third.LoadTaskFile(again));
        fuzz::Check(PayloadOf(third) == first);
        std::remove(again.c_str());
    }
    std::remove(path.c_str());
    reporter.shown.clear();
    return 0;
}
