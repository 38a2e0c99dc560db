// The input parameters of one computed step of a scanning task.
//
// A task keeps one input and, per computed step, only the step's place in the scanning plan
// (the scan context of its outcome record: kind group, kind, item, range and step index of each
// of its one or two scanned parameters). The reports of a step's input rebuild the input the
// step had: a copy of the task input with the value of every scanned parameter written in, and
// with the step's numbers of collocation points and of ±terms set by the same rule the task
// server applies when it computes the step (model/term_count_rule.h).
//
// What a scanned kind writes into the copy (v = range start + step index × range step; lengths
// in nm, angles in degrees, other values in their own unit):
//   real kinds        "wave front radius", "wavelength", "polar angle", "azimuth angle",
//                     "polarization angle", "phase difference", "meridional radius", "sagittal
//                     radius"; 8 "period" = v and "frequency" = 10⁶/v (1/mm); 9 "frequency" =
//                     v and "period" = 10⁶/v nm, both rescaling the trapezoid and sine-trapezoid
//                     widths and depths of the borders marked "resizing for scanning" by new
//                     period / old period; "deviation angle", "Incident beam width", "Incident
//                     beam height", "Beam turn", "angular divergence".
//   integer kinds     the plane sections, "order number", N itself (3), L itself (4), the plane
//                     waves of the wave front.
//   layer kinds 0–7   "shift", the refractive index, the electric permittivity, "profile
//                     horizontal offset", the magnetic permeability of every layer of the
//                     item's layer interval (its start layer alone when the interval step is 0).
//   border kinds 8–15 of border number "item" (CInParams::GetBorderIndexByNumber): "depth",
//                     "ridge width", "plane bottom width" of both the trapezoid and the sine
//                     trapezoid, "left angle", "right angle", the two sine frequencies, both
//                     profile scaling coefficients.
// Then what depends on the values follows them: the layers' refractive indices at the step's
// wavelength, the incidence of the mounting, the grooved area fitted to the beam and the radius
// of a curved wave front (kernel/scan_step_dependents.h). The step is applied by the one applier of
// a scan step (kernel/scan_step_applier.h), which the task server computes it with.
#pragma once

#include "kernel/scan_step_applier.h"

#include <memory>

class CInParams;
class CScanParams;
class CStepOutParams;
class CTaskResult;

// The input of the step: a new block owned by the caller. `column` is the step's plan column
// (50 + n for two-dimensional scanning n), which selects the scanning of a layer or border
// item; -1 takes the scanning from the step's scan context. The counts, when asked for, receive
// the step's numbers. A step the task server refuses throws as ApplyScanStepToInput does (a
// value outside its parameter's range CLvxException 3, a layer outside the list code 6);
// nothing is left over then. The task input is not changed.
std::unique_ptr<CInParams> MakeStepInParams(const CStepOutParams& step, CScanParams* plan,
                                            const CInParams* input, int column = -1,
                                            SStepTermCounts* counts = nullptr);

// Only the counts of the step. When the step's values cannot be written (the step failed for
// that reason), the rule is applied without the change in the number of propagating orders.
SStepTermCounts ComputeStepTermCounts(const CStepOutParams& step, CScanParams* plan,
                                      const CInParams* input, int column);
// The same for a step named by its scan context alone (the group, kind, item, range and step
// index of each scanned parameter, contextCount of them, and for column -1 their scan2D), as a
// step record's outcome carries it: for callers that walk the plan's ranges themselves. Without
// a plan or an input the counts are 0.
SStepTermCounts ComputeStepTermCounts(const CTaskResult& context, CScanParams* plan,
                                      const CInParams* input, int column);
