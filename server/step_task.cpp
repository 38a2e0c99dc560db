/*
 * Turns a scanning plan into an ordered list of single steps and puts computed results into the
 * plan's records. BuildStepList visits the columns, InitStepParameter places each parameter on its
 * first position, and AdvanceStepParameter moves it on like an odometer: step, then range, then,
 * for layer/border kinds, item. A record is looked up by the number of steps already listed in its
 * column, so the order of the walk must match the order of the records. StoreSinglePointResult
 * serves a task without scanning by building a one-step plan, with StampStepResult filling in the
 * incidence.
 */
#include "server/step_task.h"

#include "common/storage.h"
#include "common/task_records.h"
#include "model/in_params.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/units.h"

namespace {

// The two-parameter scanning a column stands for: n for column 50 + n, 0 for the
// one-parameter columns.
int ScanningOfColumn(int column) {
    // Column 54 gives 4; column 25 gives 0.
    return column >= kScan2DBase ? column - kScan2DBase : 0;
}

// The column the ranges of an item lie in.
int ColumnOfItem(int kind, int scanning) {
    // Kind 3 lies in column 25 with scanning 0 and in column 54 with scanning 4, where the kind no
    // longer matters.
    return scanning == 0 ? kScanLBColumnBase + kind : kScan2DBase + scanning;
}

// A failed count is treated as no ranges, so the callers pass over the item instead of starting on
// a range 0 it does not have.
bool ItemHasRanges(CScanParams* plan, int kind, int number, int scanning) {
    int count = 0;
    return ScanLB_CountScanningRanges(plan, kind, number, scanning, &count) && count > 0;
}

void SetParameter(CStepTask& step, int dim, int group, int kind, int item, int range) {
    step.group[dim] = group;
    step.kind[dim] = kind;
    step.item[dim] = item;
    step.range[dim] = range;
    step.step[dim] = 0;
}

// The first range of a real (or integer) kind after `after` that lies in `column`.
template <class GetIndex>
bool NextRangeInColumn(CScanParams* plan, int kind, int count, int after, int column,
                       GetIndex getIndex, int* found) {
    // With ranges in columns 3, 51 and 3, `after` 0 and `column` 3, the result is index 2.
    for (int i = after + 1; i < count; ++i) {
        int index = -1;
        if (getIndex(plan, kind, i, &index) && index == column) {
            *found = i;
            return true;
        }
    }
    return false;
}

// The next item of a layer/border kind, after (number, scanning) in list order, that belongs
// to `column` and has ranges there.
bool NextItemInColumn(CScanParams* plan, int kind, int number, int scanning, int column,
                      int* nextNumber) {
    int current = number;
    int currentScanning = scanning;
    int next = -1;
    // Number and scanning together mark the place in the item list, so both move on in each turn,
    // even past items of other columns. *nextNumber is written only on success.
    while (ScanLB_GetNextItem(plan, kind, current, &next, &currentScanning)) {
        if (ColumnOfItem(kind, currentScanning) == column &&
            ItemHasRanges(plan, kind, next, currentScanning)) {
            *nextNumber = next;
            return true;
        }
        current = next;
    }
    return false;
}

// Entries from step.count on stay untouched, so contextCount tells how many are valid. The
// scanning number is derived from step.column, which must therefore be set before the call.
void Stamp(CStepOutParams* record, const CStepTask& step) {
    CTaskResult& status = record->status;
    status.contextCount = step.count;
    for (int d = 0; d < step.count; ++d) {
        status.group[d] = step.group[d];
        status.parameter[d] = step.kind[d];
        status.item[d] = step.item[d];
        status.range[d] = step.range[d];
        status.step[d] = step.step[d];
        status.scan2D[d] = ScanningOfColumn(step.column);
    }
}

// Looks up the record of step s of the column, stamps it unless noStamp, numbers the step and
// appends it.
void Emit(CStepTaskList& list, CScanParams* plan, CStepTask& step, int column, int s, bool noStamp,
          int& ordinal) {
    step.column = column;
    CStepOutParams* record = Scan_GetStepOut(plan, column, s);
    if (record != nullptr && !noStamp)
        Stamp(record, step);
    // A step without a record is still listed and numbered, so the ordinals have no gaps.
    step.result = record;
    step.ordinal = ++ordinal;
    // The list takes a copy, so the caller can go on advancing the same object.
    list.push_back(step);
}

} // namespace

// Tries the kinds in a fixed order and changes the step only on success. Parameter 0 took the
// first kind with a range in the column, so parameter 1 can only land on a later kind; a column
// used by a single kind has no parameter 1.
bool InitStepParameter(CStepTask& step, CScanParams* plan, int column, int dim) {
    // Real kinds, then integer kinds: the first range lying in the column.
    for (int c = 0; c < kScanRealKinds; ++c) {
        if (dim == 1 && step.group[0] == SCAN_GROUP_REAL && step.kind[0] == c)
            continue;
        int count = 0;
        if (!ScanReal_GetRangeCount(plan, c, &count))
            continue;
        for (int i = 0; i < count; ++i) {
            int index = -1;
            if (ScanReal_GetRangeScanIndex(plan, c, i, &index) && index == column) {
                SetParameter(step, dim, SCAN_GROUP_REAL, c, -1, i);
                return true;
            }
        }
    }
    for (int c = 0; c < kScanIntKinds; ++c) {
        if (dim == 1 && step.group[0] == SCAN_GROUP_INT && step.kind[0] == c)
            continue;
        int count = 0;
        if (!ScanInt_GetRangeCount(plan, c, &count))
            continue;
        for (int i = 0; i < count; ++i) {
            int index = -1;
            if (ScanInt_GetRangeScanIndex(plan, c, i, &index) && index == column) {
                SetParameter(step, dim, SCAN_GROUP_INT, c, -1, i);
                return true;
            }
        }
    }
    // Layer/border kinds: the first item of the column that has ranges there.
    for (int k = 0; k < kScanLBKinds; ++k) {
        if (dim == 1 && step.group[0] == SCAN_GROUP_LB && step.kind[0] == k)
            continue;
        int number = -1, scanning = 0;
        if (!ScanLB_GetFirstItem(plan, k, &number, &scanning))
            continue;
        for (;;) {
            if (ColumnOfItem(k, scanning) == column && ItemHasRanges(plan, k, number, scanning)) {
                // Range 0 here counts within the item's own ranges for this scanning, whereas the
                // real and integer branches store an index into the whole kind.
                SetParameter(step, dim, SCAN_GROUP_LB, k, number, 0);
                step.column = column;
                return true;
            }
            int next = -1;
            // scanning goes in with the current item and comes back with the next one, so number
            // has to follow before the pair is tested again.
            if (!ScanLB_GetNextItem(plan, k, number, &next, &scanning))
                break;
            number = next;
        }
    }
    return false;
}

// Tries the finest index first and resets the finer ones when a coarser one moves: a range of 3
// steps gives 0, 1, 2, then step 0 of the next range. On false the step is unchanged and still
// stands on its last position.
bool AdvanceStepParameter(CStepTask& step, CScanParams* plan, int column, int dim) {
    const int kind = step.kind[dim];
    switch (step.group[dim]) {
    case SCAN_GROUP_REAL: {
        int steps = 0, own = -1;
        if (ScanReal_GetRangeStepCount(plan, kind, step.range[dim], &steps, &own) &&
            step.step[dim] < steps - 1) {
            ++step.step[dim];
            return true;
        }
        // own is the column reported with the step count; while it is still -1 there is no column
        // to search, and the parameter ends here.
        int count = 0, next = -1;
        if (own < 0 || !ScanReal_GetRangeCount(plan, kind, &count) ||
            !NextRangeInColumn(plan, kind, count, step.range[dim], own, ScanReal_GetRangeScanIndex,
                               &next))
            return false;
        step.range[dim] = next;
        step.step[dim] = 0;
        return true;
    }
    case SCAN_GROUP_INT: {
        int steps = 0, own = -1;
        if (ScanInt_GetRangeStepCount(plan, kind, step.range[dim], &steps, &own) &&
            step.step[dim] < steps - 1) {
            ++step.step[dim];
            return true;
        }
        int count = 0, next = -1;
        if (own < 0 || !ScanInt_GetRangeCount(plan, kind, &count) ||
            !NextRangeInColumn(plan, kind, count, step.range[dim], own, ScanInt_GetRangeScanIndex,
                               &next))
            return false;
        step.range[dim] = next;
        step.step[dim] = 0;
        return true;
    }
    case SCAN_GROUP_LB: {
        const int scanning = ScanningOfColumn(column);
        const int number = step.item[dim];
        int steps = 0;
        if (ScanLB_GetRangeStepCount(plan, kind, number, scanning, step.range[dim], &steps,
                                     nullptr) &&
            step.step[dim] < steps - 1) {
            ++step.step[dim];
            return true;
        }
        int ranges = 0;
        if (ScanLB_CountScanningRanges(plan, kind, number, scanning, &ranges) &&
            step.range[dim] + 1 < ranges) {
            ++step.range[dim];
            step.step[dim] = 0;
            return true;
        }
        // The following items of the kind in the same column: in a one-parameter column the
        // items of scanning 0 follow one another, as the plan's step records of the column do.
        int next = -1;
        // Only items with ranges in the column are accepted, so range 0 exists for the new item.
        if (!NextItemInColumn(plan, kind, number, scanning, column, &next))
            return false;
        step.item[dim] = next;
        step.range[dim] = 0;
        step.step[dim] = 0;
        return true;
    }
    default:
        return false;
    }
}

bool BuildStepList(CStepTaskList& list, CScanParams* plan, bool noStamp) {
    list.clear();
    int ordinal = 0;
    for (int c = 0; c < kScanColumns; ++c) {
        // A fresh object for each column keeps the former column's second parameter from remaining
        // in a one-parameter step.
        CStepTask step;
        if (!InitStepParameter(step, plan, c, 0))
            continue;
        // Parameter 0 must be in place first, since the search for parameter 1 skips its kind.
        step.count = InitStepParameter(step, plan, c, 1) ? 2 : 1;
        // s restarts in each column because records are looked up by column, while ordinal runs on
        // through the whole plan.
        int s = 0;
        if (step.count == 1) {
            do {
                Emit(list, plan, step, c, s++, noStamp, ordinal);
            } while (AdvanceStepParameter(step, plan, c, 0));
            continue;
        }
        // An exhausted parameter 1 stays on its last position, so its start is kept and put back
        // for each position of parameter 0. Group and kind need no copy, as advancing never
        // changes them. With 2 positions of parameter 0 and 3 of parameter 1, s runs from 0 to 5,
        // and s = 4 is the second position of both.
        const int firstItem = step.item[1];
        const int firstRange = step.range[1];
        const int firstStep = step.step[1];
        do {
            step.item[1] = firstItem;
            step.range[1] = firstRange;
            step.step[1] = firstStep;
            do {
                Emit(list, plan, step, c, s++, noStamp, ordinal);
            } while (AdvanceStepParameter(step, plan, c, 1));
        } while (AdvanceStepParameter(step, plan, c, 0));
    }
    return true;
}

// The input is read without a test and must not be null; a null result block only means that its
// part of the record is not filled.
void StoreSinglePointResult(CScanParams* plan, CInParams* input, COutParams* output,
                            COutParamsForTransmittedOrders* transmittedOrders,
                            CNearFieldParams* nearFieldParams, bool usable) {
    const double wavelength = input->Wavelength().GetValueIn(LENGTH_UNIT_NM);
    const int N = input->CollocationPoints().GetValue();
    const int L = input->GreenTerms().GetValue();
    // The range has to be in the plan before the step records are created, and the lookup below
    // then asks for range 0, step 0 of the wavelength kind.
    ScanReal_InsertRange(plan, SCAN_REAL_WAVELENGTH, wavelength, wavelength, 0, N, L, false, false,
                         0, 0);
    Scan_CreateStepOuts(plan);
    CStepOutParams* record = ScanReal_FindStepOut(plan, SCAN_REAL_WAVELENGTH, 0, 0);
    if (record != nullptr) {
        // Every copy goes through the byte form: the record's objects are independent of the
        // task's, which the task frees when it is forgotten.
        CStorage stream(CStorage::kDefaultBlockSize);
        if (output != nullptr && record->outParams != nullptr) {
            output->Write(&stream);
            // Reading starts from the beginning of what was just written; the stream is then
            // emptied so the next block does not follow old bytes.
            stream.Rewind();
            record->outParams->Read(&stream);
            stream.Clear();
        }
        if (transmittedOrders != nullptr && record->transmittedOrders != nullptr) {
            transmittedOrders->Store(&stream);
            stream.Rewind();
            record->transmittedOrders->Load(&stream);
            stream.Clear();
        }
        if (nearFieldParams != nullptr && record->nearField != nullptr) {
            nearFieldParams->Store(&stream);
            stream.Rewind();
            record->nearField->Load(&stream);
            stream.Clear();
        }
        // Has to come after the output copy, because the polar angle is read from
        // record->outParams.
        if (usable)
            StampStepResult(input, record);
    }
    Scan_TestAndSetNoScanning(plan);
}

void StampStepResult(CInParams* stepInput, CStepOutParams* record) {
    if (stepInput == nullptr || record == nullptr)
        return;
    COutParams* out = record->outParams.get();
    if (out != nullptr && out->IsInitialized()) {
        // The buffer is indexed by diffraction order: first index -2 with count 5 covers -2 to 2
        // and passes the test, while -3 with count 3 ends at -1 and fails.
        CRealBufParam& angles = out->DiffractionAngle();
        // The zeroth order reflects at every incidence; a record without it keeps its angle.
        if (angles.GetFirstIndex() <= 0 && 0 < angles.GetFirstIndex() + angles.GetCount())
            record->polarAngle = angles.ElementAt(0).GetValueIn(ANGLE_UNIT_RADIAN);
    }
    // These three values come from the input alone, so they are stored even without initialised
    // output. An azimuth of 30 degrees becomes about -0.5236.
    record->minusAzimuth = -stepInput->AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    record->polarizationAngle = stepInput->PolarizationAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    record->phaseDifference = stepInput->PhaseDifference().GetValueIn(ANGLE_UNIT_RADIAN);
}
