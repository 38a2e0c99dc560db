// One step of a scanning plan applied to a copy of a task's input: the one place that reads the
// ranges of a step, writes the step's values, refuses the values no computation takes, brings
// the numbers of collocation points N and of ±terms L up to date (model/term_count_rule.h) and
// then the quantities that depend on what was scanned (kernel/scan_step_dependents.h). The
// Solver applies it to compute a step; the reports and Lumavex apply it to show the input a
// step was computed with, so the two cannot differ.
//
// For each scanned parameter of the step (one or two, in order) the step's value is written
// into the input, followed by the step's N and L. The value of a parameter at a step is
// start + step index × step of its range, for real and layer/border kinds in the unit the kind
// is applied in (nm for lengths, degrees for angles, model/scan_apply_units.h), for integer
// kinds in integers. A range whose own N or L flag is clear takes the task input's N or L.
#pragma once

#include "model/term_count_rule.h"

class CInParams;
class CScanParams;
class CTaskResult;

// Where a step stands in its plan: for each of its one or two scanned parameters the family
// (ScanGroup), kind, item (layer or border number; -1 for the other families), range and step
// index, and the scanning it belongs to (0 for a one-dimensional column, n for column 50 + n).
struct SScanStepPlace {
    int count = 0;
    int group[2] = {0, 0};
    int kind[2] = {0, 0};
    int item[2] = {-1, -1};
    int range[2] = {0, 0};
    int step[2] = {0, 0};
    int scanning[2] = {0, 0};
};

// The scanning of a plan column (its SquareScanIndex): n for column 50 + n, else 0.
int ScanningOfColumn(int column);
// The place of a step named by its scan context, as a step record's outcome carries it: in
// plan column `column` (50 + n for two-dimensional scanning n), or for column -1 in the
// scanning the context names.
SScanStepPlace ScanStepPlaceOf(const CTaskResult& context, int column);

// What the range of one scanned parameter holds.
struct SScanStepRange {
    double start = 0, end = 0, step = 0;
    int N = 0, L = 0;
    bool nOwn = false, lOwn = false;
    int column = 0; // the plan column of the range (for a layer or border kind: of its scanning)
    int number = 0; // the range's display number
};

// The unit a range is read in: the one the step's value is written in, or the plan table's own.
enum class EScanRangeUnit { Applied, Table };

// Reads the range of parameter `dim` of the step. False for a family without ranges or a range
// the plan does not hold.
bool ReadScanStepRange(CScanParams* plan, const SScanStepPlace& place, int dim, EScanRangeUnit unit,
                       SScanStepRange* out);

// The numbers of collocation points and terms of a step: `current` is what the step is computed
// with, `withoutOwnL` the same rule with every range's own L ignored (the number a report calls
// the default).
struct SStepTermCounts {
    STermCounts current;
    STermCounts withoutOwnL;
};

struct SScanStepApplied {
    SStepTermCounts counts;
    int rangeNumber = 0; // the display number of the last applied parameter's range
};

// Applies the step to `input`, a copy of the task input (the plan's default N and L are the
// task input's). A parameter whose family has no ranges, or whose range the plan does not
// hold, is passed over.
//
// Throws, leaving the input partly updated and unfit for computing: CLvxException 11 for a
// real kind whose ranges have no unit (or a polar angle in micrometres), 3 for a value outside
// its parameter's range, a layer kind that would make the medium of incidence (or a substrate
// whose other part is 0 too) optically void, and an L range whose N lies below its end;
// CCheckException 18 or 16 when the permittivity of the medium of incidence gives it a zero or
// an absorbing refractive index.
SScanStepApplied ApplyScanStepToInput(CScanParams* plan, const SScanStepPlace& place,
                                      CInParams& input);

// Only the counts of the step on the task input, without writing its values: for a step whose
// values cannot be written (the step failed for that reason), the rule applied without the
// change in the number of propagating orders.
SStepTermCounts ScanStepTermCounts(CScanParams* plan, const SScanStepPlace& place,
                                   const CInParams& input);
