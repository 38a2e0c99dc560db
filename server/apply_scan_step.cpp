/*
 * Carries a step's place in the plan over to the shared applier, lets it change the step's input,
 * then copies the resulting angles into the step's record if there is one.
 */
#include "server/apply_scan_step.h"

#include "kernel/scan_step_applier.h"
#include "model/in_params.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "server/step_task.h"

bool ApplyScanStep(CScanParams* plan, CStepTask& step, int* rangeNumber) {
    SScanStepPlace place;
    place.count = step.count;
    for (int dim = 0; dim < 2; ++dim) {
        place.group[dim] = step.group[dim];
        place.kind[dim] = step.kind[dim];
        place.item[dim] = step.item[dim];
        place.range[dim] = step.range[dim];
        place.step[dim] = step.step[dim];
        place.scanning[dim] = ScanningOfColumn(step.column);
    }
    CInParams& input = *step.input;
    const SScanStepApplied applied = ApplyScanStepToInput(plan, place, input);
    // A range number of 0 leaves the caller's value alone, so a caller looping over steps keeps
    // the last nonzero one.
    if (rangeNumber != nullptr && applied.rangeNumber != 0)
        *rangeNumber = applied.rangeNumber;
    if (CStepOutParams* record = step.result) {
        // Read only after the applier has run; the azimuth changes sign, so 0.3 rad is recorded as
        // -0.3.
        record->polarAngle = input.PolarAngle().GetValueIn(ANGLE_UNIT_RADIAN);
        record->minusAzimuth = -input.AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN);
        record->polarizationAngle = input.PolarizationAngle().GetValueIn(ANGLE_UNIT_RADIAN);
        record->phaseDifference = input.PhaseDifference().GetValueIn(ANGLE_UNIT_RADIAN);
    }
    return true;
}
