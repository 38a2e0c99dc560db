/*
 * Restores the input and the scanning plan of a solved task from two byte blocks, each read
 * through its own memory stream. The input goes first, so an exception there leaves the plan
 * unread.
 */
#include "gui/core/returned_task.h"

#include "common/storage.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"

namespace {

constexpr int kBlockSize = 8192;

} // namespace

bool LoadReturnedTask(std::span<const uint8_t> input, std::span<const uint8_t> plan,
                      CLvxInParams& inParams, CScanParams& scanParams) {
    try {
        inParams.Init();
        if (!input.empty()) {
            CStorage stream(kBlockSize);
            stream.Load(input.data(), static_cast<int>(input.size()));
            inParams.Read(&stream);
        }
        if (!plan.empty()) {
            CStorage stream(kBlockSize);
            stream.Load(plan.data(), static_cast<int>(plan.size()));
            // Only a zero from Scan_Read gives false; an exception caught below is reported and
            // still ends in true.
            if (Scan_Read(&scanParams, &stream) == 0)
                return false;
        }
    } catch (const CLvxException& e) {
        ReportKernelException(e);
    } catch (const CMemException& e) {
        ReportMemException(e);
    }
    return true;
}
