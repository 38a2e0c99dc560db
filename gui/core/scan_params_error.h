// ReportScanParamsError: the one box that tells the user a call on the scanning plan failed.
//
// The plan's functions keep the code of their last failure in the plan instead of throwing
// (model/scan_params.h). The scanning-plan tree, the step tree, the user tables and the plot
// builders pass the success flag of each call here and go on with whatever the call left.
#pragma once

class CScanParams;

// Nothing when `result` is non-zero (the call succeeded), when the plan is null, or when the
// plan's last code has no text (11, 13, 17, 19: lookups that simply find nothing) or its text
// is "Item already exists" (an add that found the item in place, which is no failure to the
// user). Otherwise the box "Scanning parameters error:\n<text>", caption "Lumavex", error icon,
// OK, owned by no window, through the program's message reporter.
void ReportScanParamsError(const CScanParams* plan, int result);
