// ApplyScanStep: turns a copy of a task's input into the input of one step of its scanning
// plan.
//
// For each scanned parameter of the step (one or two, in order) the step's value is written
// into the input, followed by the step's number of collocation points N and maximal number of
// terms or orders L (term_count_rule.h says how). Then the quantities that depend on what was
// scanned are brought up to date: the refractive indices of the layers at the step's
// wavelength, the incidence angle of the optical mounting, the beam footprint on the grating
// and the radius of a curved wave front. When the step has its record, the record receives the
// step's incidence.
//
// The value of a parameter at a step is start + step index × step of its range, for real and
// layer/border kinds in the unit the kind is written in (nm for lengths, degrees for angles),
// for integer kinds in integers.
#pragma once

struct CStepTask;
class CScanParams;

// Applies `step` to its input (step.input). The caller has set the plan's default N and L to
// the input's N and L. rangeNumber (may be null) receives the display number of each
// parameter's range in turn, so the last parameter's remains. Returns true.
//
// Failures propagate: CLvxException 11 for a real kind whose ranges have no unit (or a polar
// angle in micrometres), 3 for the value checks of the layer kinds, an L range whose N lies
// below its end, and any value outside its parameter's range; CCheckException 18 or 16 when
// the permittivity of the medium of incidence gives it a zero or an absorbing refractive
// index. The input is then partly updated and unfit for computing.
bool ApplyScanStep(CScanParams* plan, CStepTask& step, int* rangeNumber);
