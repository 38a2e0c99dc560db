/*
 * Fills a task request from the input's switches and from the check flag, which decides the
 * action, the mapping names and whether inputs are returned.
 */
#include "model/task_request.h"

#include "model/in_params.h"
#include "model/param_codes.h"

CTaskRequest MakeTaskRequest(const CInParams& in, uint32_t problem, bool check,
                             const std::string& taskName, const std::string& inputName,
                             const std::string& outputName) {
    CTaskRequest request;
    request.id = static_cast<int32_t>(problem);
    request.kind = 1;
    request.returnInputs = check ? 0 : 1;
    request.enableCache = in.EnableCache().GetValue() == SWITCH_ON ? 1 : 0;
    request.parallel = in.ParallelProcessing().GetValue() == SWITCH_ON ? 1 : 0;
    request.nearField = in.NearZoneOut().GetValue() == 1 ? 1 : 0;
    request.action = check ? TASK_ACTION_CHECK : TASK_ACTION_SOLVE;
    request.namesMask = check ? NAMES_INPUT : (NAMES_INPUT | NAMES_OUTPUT);
    request.taskName = taskName;
    request.inputName = inputName;
    // A check drops the caller's output name, in step with namesMask, which then carries the input
    // bit alone.
    request.outputName = check ? std::string() : outputName;
    return request;
}
