// CheckScanPlan: whether every parameter a scanning plan scans can be scanned for the task's
// input, decided before any step is built.
//
// A wave-front radius needs a curved wave front, a polar angle the general mounting, a layer
// kind layers that exist and carry the kind of optical constant scanned, a border kind a border
// of the groove type whose quantity it varies, and so on. The first violation raises a
// CCheckException whose code word holds the check code and, for layer and border kinds, the
// offending layer or border number; the caller makes it the task's outcome (category 8).
#pragma once

class CInParams;
class CScanParams;

// Returns normally when the plan is consistent with the input; nothing of either changes.
void CheckScanPlan(const CInParams* input, CScanParams* plan);
