/*
 * Rebuilds the input of one computed step by copying the task input and applying the step's place
 * in the plan to that copy. MakeStepInParams hands the copy to the caller; the count functions
 * drop it and keep only the numbers. A null plan or input throws in the former and gives empty
 * counts in the latter.
 */
#include "reports/step_in_params.h"

#include "model/base/mem_manager.h"
#include "model/check_exception.h"
#include "model/in_params.h"
#include "model/lvx_exception.h"
#include "model/step_out_params.h"
#include "reports/in_params_copy.h"

std::unique_ptr<CInParams> MakeStepInParams(const CStepOutParams& step, CScanParams* plan,
                                            const CInParams* input, int column,
                                            SStepTermCounts* counts) {
    if (!plan || !input)
        throw CLvxException(LVX_SYSTEM_ERROR);
    std::unique_ptr<CInParams> copy = CopyInParams(*input);
    const SScanStepApplied applied =
        ApplyScanStepToInput(plan, ScanStepPlaceOf(step.status, column), *copy);
    // Reached only when the step was applied, so after an exception the caller's counts still hold
    // their old values.
    if (counts)
        *counts = applied.counts;
    return copy;
}

SStepTermCounts ComputeStepTermCounts(const CStepOutParams& step, CScanParams* plan,
                                      const CInParams* input, int column) {
    return ComputeStepTermCounts(step.status, plan, input, column);
}

SStepTermCounts ComputeStepTermCounts(const CTaskResult& context, CScanParams* plan,
                                      const CInParams* input, int column) {
    if (!plan || !input)
        return SStepTermCounts{};
    // Worked out before the try block because the fallback at the end needs the same place.
    const SScanStepPlace place = ScanStepPlaceOf(context, column);
    try {
        std::unique_ptr<CInParams> copy = CopyInParams(*input);
        return ApplyScanStepToInput(plan, place, *copy).counts;
    } catch (const CLvxException&) {
    } catch (const CMemException&) {
    } catch (const CCheckException&) {
    }
    return ScanStepTermCounts(plan, place, *input);
}
