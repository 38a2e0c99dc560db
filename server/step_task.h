// The steps of a scanning plan: CStepTask, the walk that lists them in order, and the two
// writers of a task's results into the plan's step records.
//
// A plan's ranges lie in 100 columns (their SquareScanIndex): columns 0-14 hold one-parameter
// ranges of the real kinds, 15-21 of the integer kinds, 22-37 of the layer/border kinds, and
// column 50 + n the two-parameter scanning n, which ranges of any family may join. Every
// computation of the plan is one step naming, for its one or two scanned parameters, the
// family (group), kind, item (layer or border number), range and step index it takes.
//
// Steps come column by column from 0 to 99. In a one-parameter column the ranges of its kind
// follow one another in range order, and for a layer/border kind the items of the kind follow
// one another in list order. In a two-parameter column the parameter found first (real kinds
// before integer kinds before layer/border kinds, lower kinds first) is parameter 0 and varies
// slowest; parameter 1 runs through all its positions for each position of parameter 0, so
// step s of the column is the plan's step record s of that column.
#pragma once

#include <list>

class CInParams;
class CScanParams;
class CStepOutParams;
class COutParams;
class COutParamsForTransmittedOrders;
class CNearFieldParams;

struct CStepTask {
    int count = 0;                    // scanned parameters: 1 or 2
    int group[2] = {0, 0};            // ScanGroup: 1 real, 2 integer, 3 layer/border
    int kind[2] = {0, 0};             // kind within the group
    int item[2] = {-1, -1};           // layer or border number (group 3); -1 for the other groups
    int range[2] = {0, 0};            // range index in the kind's table, or in the item's ranges
    int step[2] = {0, 0};             // step index within the range, from 0
    int column = 0;                   // SquareScanIndex of the step
    CInParams* input = nullptr;       // the step's own input copy, owned by the thread that
                                      // computes the step; null otherwise
    CStepOutParams* result = nullptr; // the step's record in the plan; null without one
    int ordinal = 0;                  // position in the list, from 1
};

using CStepTaskList = std::list<CStepTask>;

// Finds the first range of `column` for parameter dim (0 or 1) and sets its group, kind, item,
// range and step 0. For dim 1 the kind of parameter 0 is skipped. False when there is none.
bool InitStepParameter(CStepTask& step, CScanParams* plan, int column, int dim);
// Moves parameter dim to its next step: the next step of its range, the next range of its
// kind in the column, or (layer/border kinds) the first range of the next item of the kind in
// the column. False when it has none left.
bool AdvanceStepParameter(CStepTask& step, CScanParams* plan, int column, int dim);
// Empties the list and appends every step of the plan in order, numbered from 1. Each step is
// given its record in the plan (null when the plan has none for it); unless noStamp, the record
// is also stamped with the step's identity (parameter count, and per parameter its group, kind,
// item, range, step and scanning number). Returns true.
bool BuildStepList(CStepTaskList& list, CScanParams* plan, bool noStamp);

// The results of a task without scanning, kept as a one-step plan: a wavelength range from the
// input's wavelength to itself (with the input's N and L), its one record holding copies of
// the results; stamped with the incidence when usable; the plan marked as computed as a single
// point.
void StoreSinglePointResult(CScanParams* plan, CInParams* input, COutParams* output,
                            COutParamsForTransmittedOrders* transmittedOrders,
                            CNearFieldParams* nearFieldParams, bool usable);
// The incidence of a computed step in its record, in radians: the diffraction angle of the
// zeroth reflected order, minus the azimuth angle, the polarization angle and the phase
// difference of the step input.
void StampStepResult(CInParams* stepInput, CStepOutParams* record);
