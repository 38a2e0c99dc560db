// ApplyScanStep: turns a copy of a task's input into the input of one step of its scanning
// plan, by the one applier of a scan step (kernel/scan_step_applier.h), which the reports use
// too. When the step has its record, the record receives the step's incidence.
#pragma once

struct CStepTask;
class CScanParams;

// Applies `step` to its input (step.input). The caller has set the plan's default N and L to
// the input's N and L. rangeNumber (may be null) receives the display number of each
// parameter's range in turn, so the last parameter's remains. Returns true.
//
// Failures propagate as ApplyScanStepToInput throws them; the input is then partly updated and
// unfit for computing.
bool ApplyScanStep(CScanParams* plan, CStepTask& step, int* rangeNumber);
