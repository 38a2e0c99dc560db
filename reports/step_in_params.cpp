#include "reports/step_in_params.h"

#include "kernel/beam_footprint.h"
#include "model/base/mem_manager.h"
#include "model/border_params.h"
#include "model/check_exception.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/scan_apply_units.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/scan_step_values.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "reports/in_params_copy.h"

#include <algorithm>
#include <vector>

namespace {

// One scanned parameter of the step with its range and the value of the step.
struct SScanned {
    int index = 0; // 0 or 1 in the step's scan context
    int group = 0;
    int kind = 0;
    int item = 0;
    int scanning = 0;
    double value = 0; // real and layer/border kinds: nm, degrees or the kind's own unit
    int intValue = 0; // integer kinds
    STermStep term;
};

// The scanning (0 one-dimensional, n for column 50 + n) of parameter i.
int ScanningOf(const CTaskResult& s, int i, int column) {
    if (column > kScan2DBase)
        return column - kScan2DBase;
    if (column >= 0)
        return 0;
    return s.scan2D[i] > 0 ? s.scan2D[i] : 0;
}

// Reads the range of parameter i; false (the parameter is skipped) for a group without
// queries or a range the plan does not hold.
bool ReadScanned(CScanParams* plan, const CTaskResult& s, int i, int column, const CInParams& input,
                 SScanned* out) {
    out->index = i;
    out->group = s.group[i];
    out->kind = s.parameter[i];
    out->item = s.item[i];
    out->scanning = ScanningOf(s, i, column);
    out->term.rule = GetTermCountRule(out->group, out->kind);
    if (out->term.rule == TERM_RULE_NONE)
        return false;
    const int stepIndex = s.step[i];
    const int range = s.range[i];
    int N = 0, L = 0, squareScanIndex = 0, number = 0;
    bool nOwn = false, lOwn = false;
    if (out->group == SCAN_GROUP_INT) {
        int start = 0, end = 0, step = 0;
        if (!ScanInt_GetRange(plan, out->kind, range, &start, &end, &step, &N, &L, &nOwn, &lOwn,
                              &squareScanIndex, &number))
            return false;
        out->intValue = start + stepIndex * step;
        out->value = out->intValue;
    } else {
        double start = 0, end = 0, step = 0;
        bool ok = false;
        if (out->group == SCAN_GROUP_REAL) {
            // The units the task server applied the step in.
            const int unit = ScanReal_GetApplyUnit(out->kind);
            ok = unit == SCAN_UNIT_NONE
                     ? ScanReal_GetRange(plan, out->kind, range, &start, &end, &step, &N, &L, &nOwn,
                                         &lOwn, &squareScanIndex, &number)
                     : ScanReal_GetRangeInUnit(plan, out->kind, range, unit, &start, &end, &step,
                                               &N, &L, &nOwn, &lOwn, &squareScanIndex, &number);
        } else {
            const int unit = ScanLB_GetApplyUnit(out->kind);
            if (unit == SCAN_UNIT_NONE) {
                const int column2 =
                    out->scanning > 0 ? kScan2DBase + out->scanning : kScanLBColumnBase + out->kind;
                bool used = false;
                ok = ScanLB_GetRange(plan, out->kind, out->item, range, &start, &end, &step, &N, &L,
                                     &nOwn, &lOwn, column2, &number, &used);
            } else {
                ok = ScanLB_GetRangeInUnit(plan, out->kind, out->item, range, unit, &start, &end,
                                           &step, &N, &L, &nOwn, &lOwn, out->scanning, &number);
            }
        }
        if (!ok)
            return false;
        out->value = start + stepIndex * step;
    }
    // The task server sets the plan's defaults to the step input's N and L before it reads a
    // range, so a range without its own values takes the task input's.
    out->term.rangeN = nOwn ? N : input.CollocationPoints().GetValue();
    out->term.rangeL = lOwn ? L : input.GreenTerms().GetValue();
    out->term.lOwn = lOwn;
    out->term.scannedValue = out->intValue;
    return true;
}

// A layer kind writes into every layer of the item's interval, a border kind into the border of
// the item's number, as the task server does.
void WriteLBKind(CInParams& c, CScanParams* plan, const SScanned& p) {
    if (p.kind >= kScanFirstBorderKind) {
        const int slot = c.GetBorderIndexByNumber(p.item);
        // A border number beyond the stack: the pool refuses the negative slot (code 3).
        WriteScanBorderValue(*c.GetBorderPool().GetAt(slot), p.kind, p.value);
        return;
    }
    int start = p.item, end = p.item, step = 0, N = 0, L = 0;
    bool nOwn = false, lOwn = false;
    if (!ScanLB_GetItemHeader(plan, p.kind, p.item, p.scanning, &start, &end, &step, &N, &L, &nOwn,
                              &lOwn))
        start = end = p.item, step = 0;
    WriteScanLayerInterval(c, p.kind, start, end, step, p.value);
}

// Applies the step to `copy` (or, with a null copy, only runs the rule over the step's ranges
// without counting orders) and returns the counts.
SStepTermCounts ApplyStep(const CTaskResult& s, CScanParams* plan, const CInParams& input,
                          CInParams* copy, int column) {
    const int mode = input.CalculationMode().GetValue();
    const STermCounts start{input.CollocationPoints().GetValue(), input.GreenTerms().GetValue()};
    SStepTermCounts counts{start, start};

    std::vector<SScanned> scanned;
    const int n = std::min(s.contextCount, 2);
    for (int i = 0; i < n; ++i) {
        SScanned p;
        if (ReadScanned(plan, s, i, column, input, &p))
            scanned.push_back(p);
    }
    // The default chain ignores own L flags, so it may need the orders where the current one
    // does not.
    bool needOrders = false;
    for (const SScanned& p : scanned)
        needOrders = needOrders || TermCountRuleNeedsOrders(p.term.rule, false, mode);
    needOrders = needOrders && copy;
    const int before = needOrders ? copy->CountPropagatingOrders() : 0;

    for (SScanned& p : scanned) {
        if (copy) {
            if (p.group == SCAN_GROUP_REAL)
                WriteScanRealValue(*copy, p.kind, p.value);
            else if (p.group == SCAN_GROUP_INT)
                WriteScanIntValue(*copy, p.kind, p.intValue);
            else
                WriteLBKind(*copy, plan, p);
        }
        p.term.ordersBefore = before;
        p.term.ordersNow = needOrders && TermCountRuleNeedsOrders(p.term.rule, false, mode)
                               ? copy->CountPropagatingOrders()
                               : before;
        counts.current = ApplyTermCountRule(p.index, p.term, counts.current, mode);
        STermStep withoutOwn = p.term;
        withoutOwn.lOwn = false;
        counts.withoutOwnL = ApplyTermCountRule(p.index, withoutOwn, counts.withoutOwnL, mode);
        if (copy) {
            copy->GreenTerms().SetValue(counts.current.L);
            copy->CollocationPoints().SetValue(counts.current.N);
            if (ScanKindMovesBeam(p.group, p.kind))
                FitGroovedAreaToBeam(copy);
        }
    }
    return counts;
}

} // namespace

std::unique_ptr<CInParams> MakeStepInParams(const CStepOutParams& step, CScanParams* plan,
                                            const CInParams* input, int column,
                                            SStepTermCounts* counts) {
    if (!plan || !input)
        throw CLvxException(LVX_SYSTEM_ERROR);
    std::unique_ptr<CInParams> copy = CopyInParams(*input);
    const SStepTermCounts c = ApplyStep(step.status, plan, *input, copy.get(), column);
    if (counts)
        *counts = c;
    return copy;
}

SStepTermCounts ComputeStepTermCounts(const CStepOutParams& step, CScanParams* plan,
                                      const CInParams* input, int column) {
    return ComputeStepTermCounts(step.status, plan, input, column);
}

SStepTermCounts ComputeStepTermCounts(const CTaskResult& context, CScanParams* plan,
                                      const CInParams* input, int column) {
    if (!plan || !input)
        return SStepTermCounts{};
    try {
        std::unique_ptr<CInParams> copy = CopyInParams(*input);
        return ApplyStep(context, plan, *input, copy.get(), column);
    } catch (const CLvxException&) {
    } catch (const CMemException&) {
    } catch (const CCheckException&) {
    }
    return ApplyStep(context, plan, *input, nullptr, column);
}
