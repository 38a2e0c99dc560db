// The text that names one failing scan parameter of a task's outcome (CTaskResult): the
// parameter, its range and its step as the Solver reported them, with the kind's long name
// looked up in the scanning plan of the task.
#pragma once

#include <string>

class CScanParams;
class CTaskResult;

// The text of failing parameter `index` (0 or 1) of `result`:
//   group 1 (real kind), 2 (integer kind)   "Parameter: %s, Range: %d, Step: %d"
//   group 3 (layer or border kind), 4       "Parameter: %s, Item: %d, Range: %d, Step: %d"
// with the kind's long name (ScanReal_GetKindName, ScanInt_GetKindName, ScanLB_GetKindName);
// the fourth group has no members and so no name, and a lookup that fails gives an empty name.
// Any other group, and an index outside 0..1, give an empty text.
std::string Scan_GetFailingParameterText(CScanParams* plan, const CTaskResult& result, int index);
