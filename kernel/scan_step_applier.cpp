#include "kernel/scan_step_applier.h"

#include "common/task_records.h"
#include "kernel/scan_step_dependents.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/scan_apply_units.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/scan_step_values.h"

#include <algorithm>

namespace {

// The plan column a layer or border kind's ranges are looked up in: its scanning's, or the
// kind's own one-dimensional column.
int LayerBorderColumn(int kind, int scanning) {
    return scanning > 0 ? kScan2DBase + scanning : kScanLBColumnBase + kind;
}

// The ranges of a real kind must carry a unit, and a polar angle one of the angle units.
void CheckRealUnit(CScanParams* plan, int kind) {
    int tableUnit = SCAN_UNIT_NONE;
    ScanReal_GetUnit(plan, kind, &tableUnit);
    if (tableUnit == SCAN_UNIT_NONE ||
        (kind == SCAN_REAL_POLAR_ANGLE && tableUnit == SCAN_UNIT_MKM))
        throw CLvxException(LVX_SCAN_UNIT);
}

// A scan may not make the medium of incidence, or a substrate whose other part is 0 too,
// optically void: the range's first value is what is tested, on the layers start..end of the
// item's interval.
void CheckLayerKind(CInParams& in, int kind, int start, int end, double rangeStart) {
    const bool zeroStart = rangeStart == 0;
    const bool endIsSubstrate = in.BorderCount().GetValue() == end + 1;
    auto substratePart = [&](CRealParam& (CLayerParams::*part)()) {
        return (in.GetLayerList().GetLayer(end)->*part)().GetValue();
    };
    bool voidLayer = false;
    switch (kind) {
    case SCAN_LB_INDEX_RE:
        voidLayer =
            (start == 0 && zeroStart) ||
            (endIsSubstrate && zeroStart && substratePart(&CLayerParams::RefractiveIndexIm) == 0);
        break;
    case SCAN_LB_INDEX_IM:
        voidLayer =
            endIsSubstrate && zeroStart && substratePart(&CLayerParams::RefractiveIndexRe) == 0;
        break;
    case SCAN_LB_PERMEABILITY_RE:
        voidLayer =
            (start == 0 && zeroStart) ||
            (endIsSubstrate && zeroStart && substratePart(&CLayerParams::PermeabilityIm) == 0);
        break;
    case SCAN_LB_PERMEABILITY_IM:
        voidLayer =
            endIsSubstrate && zeroStart && substratePart(&CLayerParams::PermeabilityRe) == 0;
        break;
    default:
        break;
    }
    if (voidLayer)
        throw CLvxException(LVX_OUT_OF_RANGE);
}

// Writes the value of a layer or border kind: into every layer of the item's interval (its
// start layer alone when the interval step is 0), or into the border of the item's number.
void WriteLayerBorderValue(CScanParams* plan, const SScanStepPlace& place, int dim,
                           const SScanStepRange& r, double value, CInParams& in) {
    const int kind = place.kind[dim];
    const int item = place.item[dim];
    if (kind >= kScanFirstBorderKind) {
        // A border number beyond the stack: the pool refuses the negative slot (code 3).
        WriteScanBorderValue(*in.GetBorderPool().GetAt(in.GetBorderIndexByNumber(item)), kind,
                             value);
        return;
    }
    int start = item, end = item, step = 0;
    if (!ScanLB_GetItemHeader(plan, kind, item, place.scanning[dim], &start, &end, &step, nullptr,
                              nullptr, nullptr, nullptr))
        start = end = item, step = 0;
    CheckLayerKind(in, kind, start, end, r.start);
    WriteScanLayerInterval(in, kind, start, end, step, value);
}

// The step's parameters applied to `target` (null: the counts alone, nothing written and no
// orders counted), starting from the task input's N and L.
SScanStepApplied RunStep(CScanParams* plan, const SScanStepPlace& place, const CInParams& input,
                         CInParams* target) {
    const int mode = input.CalculationMode().GetValue();
    const STermCounts start{input.CollocationPoints().GetValue(), input.GreenTerms().GetValue()};
    SScanStepApplied applied;
    applied.counts = {start, start};
    const int count = std::clamp(place.count, 0, 2);

    // The orders are counted only where a rule of the step (with or without the ranges' own L)
    // asks for them.
    bool needOrders = false;
    for (int dim = 0; dim < count; ++dim)
        needOrders = needOrders ||
                     TermCountRuleNeedsOrders(GetTermCountRule(place.group[dim], place.kind[dim]),
                                              false, mode);
    needOrders = needOrders && target != nullptr;
    const int ordersBefore = needOrders ? target->CountPropagatingOrders() : 0;

    for (int dim = 0; dim < count; ++dim) {
        const int group = place.group[dim];
        const int kind = place.kind[dim];
        STermStep t;
        t.rule = GetTermCountRule(group, kind);
        if (t.rule == TERM_RULE_NONE)
            continue;
        if (target && group == SCAN_GROUP_REAL)
            CheckRealUnit(plan, kind);
        SScanStepRange r;
        if (!ReadScanStepRange(plan, place, dim, EScanRangeUnit::Applied, &r))
            continue;
        const double value = r.start + r.step * place.step[dim];
        const int intValue =
            group == SCAN_GROUP_INT
                ? static_cast<int>(r.start) + static_cast<int>(r.step) * place.step[dim]
                : 0;
        t.rangeN = r.nOwn ? r.N : start.N;
        t.rangeL = r.lOwn ? r.L : start.L;
        t.lOwn = r.lOwn;
        t.scannedValue = intValue;
        t.ordersBefore = ordersBefore;
        if (target) {
            switch (group) {
            case SCAN_GROUP_REAL:
                WriteScanRealValue(*target, kind, value);
                break;
            case SCAN_GROUP_INT:
                // No step may have more terms than collocation points.
                if (kind == SCAN_INT_TERM_COUNT && t.rangeN < static_cast<int>(r.end))
                    throw CLvxException(LVX_OUT_OF_RANGE);
                WriteScanIntValue(*target, kind, intValue);
                break;
            default:
                WriteLayerBorderValue(plan, place, dim, r, value, *target);
                break;
            }
        }
        t.ordersNow = needOrders && TermCountRuleNeedsOrders(t.rule, false, mode)
                          ? target->CountPropagatingOrders()
                          : ordersBefore;
        applied.counts.current = ApplyTermCountRule(dim, t, applied.counts.current, mode);
        STermStep withoutOwn = t;
        withoutOwn.lOwn = false;
        applied.counts.withoutOwnL =
            ApplyTermCountRule(dim, withoutOwn, applied.counts.withoutOwnL, mode);
        if (target) {
            target->GreenTerms().SetValue(applied.counts.current.L);
            target->CollocationPoints().SetValue(applied.counts.current.N);
        }
        applied.rangeNumber = r.number;
    }
    if (target)
        UpdateScanStepDependents(*target);
    return applied;
}

} // namespace

int ScanningOfColumn(int column) {
    return column >= kScan2DBase ? column - kScan2DBase : 0;
}

SScanStepPlace ScanStepPlaceOf(const CTaskResult& context, int column) {
    SScanStepPlace place;
    place.count = std::clamp(context.contextCount, 0, 2);
    for (int i = 0; i < place.count; ++i) {
        place.group[i] = context.group[i];
        place.kind[i] = context.parameter[i];
        place.item[i] = context.item[i];
        place.range[i] = context.range[i];
        place.step[i] = context.step[i];
        if (column >= 0)
            place.scanning[i] = ScanningOfColumn(column);
        else
            place.scanning[i] = context.scan2D[i] > 0 ? context.scan2D[i] : 0;
    }
    return place;
}

bool ReadScanStepRange(CScanParams* plan, const SScanStepPlace& place, int dim, EScanRangeUnit unit,
                       SScanStepRange* out) {
    const int kind = place.kind[dim];
    const int range = place.range[dim];
    SScanStepRange& r = *out;
    switch (place.group[dim]) {
    case SCAN_GROUP_REAL: {
        const int applyUnit =
            unit == EScanRangeUnit::Applied ? ScanReal_GetApplyUnit(kind) : SCAN_UNIT_NONE;
        return applyUnit == SCAN_UNIT_NONE
                   ? ScanReal_GetRange(plan, kind, range, &r.start, &r.end, &r.step, &r.N, &r.L,
                                       &r.nOwn, &r.lOwn, &r.column, &r.number)
                   : ScanReal_GetRangeInUnit(plan, kind, range, applyUnit, &r.start, &r.end,
                                             &r.step, &r.N, &r.L, &r.nOwn, &r.lOwn, &r.column,
                                             &r.number);
    }
    case SCAN_GROUP_INT: {
        int start = 0, end = 0, step = 0;
        if (!ScanInt_GetRange(plan, kind, range, &start, &end, &step, &r.N, &r.L, &r.nOwn, &r.lOwn,
                              &r.column, &r.number))
            return false;
        r.start = start;
        r.end = end;
        r.step = step;
        return true;
    }
    case SCAN_GROUP_LB: {
        const int item = place.item[dim];
        const int scanning = place.scanning[dim];
        r.column = LayerBorderColumn(kind, scanning);
        const int applyUnit =
            unit == EScanRangeUnit::Applied ? ScanLB_GetApplyUnit(kind) : SCAN_UNIT_NONE;
        if (applyUnit == SCAN_UNIT_NONE) {
            bool used = false;
            return ScanLB_GetRange(plan, kind, item, range, &r.start, &r.end, &r.step, &r.N, &r.L,
                                   &r.nOwn, &r.lOwn, r.column, &r.number, &used);
        }
        return ScanLB_GetRangeInUnit(plan, kind, item, range, applyUnit, &r.start, &r.end, &r.step,
                                     &r.N, &r.L, &r.nOwn, &r.lOwn, scanning, &r.number);
    }
    default:
        // Group 4 has no ranges to read.
        return false;
    }
}

SScanStepApplied ApplyScanStepToInput(CScanParams* plan, const SScanStepPlace& place,
                                      CInParams& input) {
    return RunStep(plan, place, input, &input);
}

SStepTermCounts ScanStepTermCounts(CScanParams* plan, const SScanStepPlace& place,
                                   const CInParams& input) {
    return RunStep(plan, place, input, nullptr).counts;
}
