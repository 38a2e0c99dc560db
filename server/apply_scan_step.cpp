#include "server/apply_scan_step.h"

#include "kernel/scan_step_dependents.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/check_exception.h"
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
#include "model/step_out_params.h"
#include "model/term_count_rule.h"
#include "model/units.h"
#include "server/step_task.h"

namespace {

// What a range gives a step.
struct SRangeValues {
    double start = 0;
    double end = 0;
    double step = 0;
    int N = 0;
    int L = 0;
    bool lOwn = false;
    int number = 0;
};

// The scanning a column stands for (n for column 50 + n, else 0).
int ScanningOfColumn(int column) {
    return column >= kScan2DBase ? column - kScan2DBase : 0;
}

class CStepApplier {
public:
    CStepApplier(CScanParams* plan, CStepTask& step) : m_plan(plan), m_step(step) {
        m_input = step.input;
        m_ordersBefore = m_input->CountPropagatingOrders();
    }

    void ApplyParameter(int dim, int* rangeNumber) {
        SRangeValues r;
        r.N = m_input->CollocationPoints().GetValue();
        r.L = m_input->GreenTerms().GetValue();
        int scanned = 0;
        switch (m_step.group[dim]) {
        case SCAN_GROUP_REAL:
            ApplyReal(dim, r);
            break;
        case SCAN_GROUP_INT:
            scanned = ApplyInt(dim, r);
            break;
        case SCAN_GROUP_LB:
            ApplyLayerBorder(dim, r);
            break;
        default:
            return;
        }
        UpdateCounts(dim, r, scanned);
        if (rangeNumber != nullptr)
            *rangeNumber = r.number;
    }

    void UpdateDependents() {
        UpdateScanStepDependents(*m_input);
        if (CStepOutParams* record = m_step.result) {
            record->polarAngle = m_input->PolarAngle().GetValueIn(ANGLE_UNIT_RADIAN);
            record->minusAzimuth = -m_input->AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN);
            record->polarizationAngle = m_input->PolarizationAngle().GetValueIn(ANGLE_UNIT_RADIAN);
            record->phaseDifference = m_input->PhaseDifference().GetValueIn(ANGLE_UNIT_RADIAN);
        }
    }

private:
    double Value(const SRangeValues& r, int dim) const {
        return r.start + r.step * m_step.step[dim];
    }

    void ApplyReal(int dim, SRangeValues& r) {
        const int kind = m_step.kind[dim];
        int tableUnit = SCAN_UNIT_NONE;
        ScanReal_GetUnit(m_plan, kind, &tableUnit);
        if (tableUnit == SCAN_UNIT_NONE ||
            (kind == SCAN_REAL_POLAR_ANGLE && tableUnit == SCAN_UNIT_MKM))
            throw CLvxException(LVX_SCAN_UNIT);
        const int unit = ScanReal_GetApplyUnit(kind);
        int column = 0;
        bool nOwn = false;
        if (unit == SCAN_UNIT_NONE)
            ScanReal_GetRange(m_plan, kind, m_step.range[dim], &r.start, &r.end, &r.step, &r.N,
                              &r.L, &nOwn, &r.lOwn, &column, &r.number);
        else
            ScanReal_GetRangeInUnit(m_plan, kind, m_step.range[dim], unit, &r.start, &r.end,
                                    &r.step, &r.N, &r.L, &nOwn, &r.lOwn, &column, &r.number);
        WriteScanRealValue(*m_input, kind, Value(r, dim));
    }

    // Returns the scanned integer.
    int ApplyInt(int dim, SRangeValues& r) {
        const int kind = m_step.kind[dim];
        int start = 0, end = 0, step = 0, column = 0;
        bool nOwn = false;
        ScanInt_GetRange(m_plan, kind, m_step.range[dim], &start, &end, &step, &r.N, &r.L, &nOwn,
                         &r.lOwn, &column, &r.number);
        r.start = start;
        r.end = end;
        r.step = step;
        const int v = start + step * m_step.step[dim];
        // No step may have more terms than collocation points.
        if (kind == SCAN_INT_TERM_COUNT && r.N < end)
            throw CLvxException(LVX_OUT_OF_RANGE);
        WriteScanIntValue(*m_input, kind, v);
        return v;
    }

    void ApplyLayerBorder(int dim, SRangeValues& r) {
        const int kind = m_step.kind[dim];
        const int item = m_step.item[dim];
        const int unit = ScanLB_GetApplyUnit(kind);
        bool nOwn = false;
        if (unit == SCAN_UNIT_NONE) {
            bool used = false;
            ScanLB_GetRange(m_plan, kind, item, m_step.range[dim], &r.start, &r.end, &r.step, &r.N,
                            &r.L, &nOwn, &r.lOwn, m_step.column, &r.number, &used);
        } else {
            ScanLB_GetRangeInUnit(m_plan, kind, item, m_step.range[dim], unit, &r.start, &r.end,
                                  &r.step, &r.N, &r.L, &nOwn, &r.lOwn,
                                  ScanningOfColumn(m_step.column), &r.number);
        }
        const double v = Value(r, dim);
        if (kind < kScanFirstBorderKind)
            ApplyLayerKind(kind, item, r, v);
        else
            ApplyBorderKind(kind, item, v);
    }

    void ApplyLayerKind(int kind, int item, const SRangeValues& r, double v) {
        int start = 0, end = 0, step = 0;
        ScanLB_GetItemHeader(m_plan, kind, item, ScanningOfColumn(m_step.column), &start, &end,
                             &step, nullptr, nullptr, nullptr, nullptr);
        CInParams& in = *m_input;
        CLayerList& layers = in.GetLayerList();
        // A scan may not make the medium of incidence, or a substrate whose other part is 0
        // too, optically void: the range's first value is what is tested.
        const bool zeroStart = r.start == 0;
        const bool endIsSubstrate = in.BorderCount().GetValue() == end + 1;
        auto substratePart = [&](CRealParam& (CLayerParams::*part)()) {
            return (layers.GetLayer(end)->*part)().GetValue();
        };
        switch (kind) {
        case SCAN_LB_INDEX_RE:
            if ((start == 0 && zeroStart) || (endIsSubstrate && zeroStart &&
                                              substratePart(&CLayerParams::RefractiveIndexIm) == 0))
                throw CLvxException(LVX_OUT_OF_RANGE);
            break;
        case SCAN_LB_INDEX_IM:
            if (endIsSubstrate && zeroStart && substratePart(&CLayerParams::RefractiveIndexRe) == 0)
                throw CLvxException(LVX_OUT_OF_RANGE);
            break;
        case SCAN_LB_PERMEABILITY_RE:
            if ((start == 0 && zeroStart) ||
                (endIsSubstrate && zeroStart && substratePart(&CLayerParams::PermeabilityIm) == 0))
                throw CLvxException(LVX_OUT_OF_RANGE);
            break;
        case SCAN_LB_PERMEABILITY_IM:
            if (endIsSubstrate && zeroStart && substratePart(&CLayerParams::PermeabilityRe) == 0)
                throw CLvxException(LVX_OUT_OF_RANGE);
            break;
        default:
            break;
        }
        WriteScanLayerInterval(in, kind, start, end, step, v);
    }

    void ApplyBorderKind(int kind, int item, double v) {
        WriteScanBorderValue(*m_input->GetBorderPool().GetAt(m_input->GetBorderIndexByNumber(item)),
                             kind, v);
    }

    // N and L after parameter `dim`, by the rule of its kind.
    void UpdateCounts(int dim, const SRangeValues& r, int scanned) {
        STermStep t;
        t.rule = GetTermCountRule(m_step.group[dim], m_step.kind[dim]);
        t.rangeN = r.N;
        t.rangeL = r.L;
        t.lOwn = r.lOwn;
        t.scannedValue = scanned;
        t.ordersBefore = m_ordersBefore;
        const int mode = m_input->CalculationMode().GetValue();
        if (TermCountRuleNeedsOrders(t.rule, t.lOwn, mode))
            t.ordersNow = m_input->CountPropagatingOrders();
        STermCounts counts{m_input->CollocationPoints().GetValue(),
                           m_input->GreenTerms().GetValue()};
        counts = ApplyTermCountRule(dim, t, counts, mode);
        m_input->GreenTerms().SetValue(counts.L);
        m_input->CollocationPoints().SetValue(counts.N);
    }

    CScanParams* m_plan;
    CStepTask& m_step;
    CInParams* m_input = nullptr;
    int m_ordersBefore = 0;
};

} // namespace

bool ApplyScanStep(CScanParams* plan, CStepTask& step, int* rangeNumber) {
    CStepApplier applier(plan, step);
    for (int dim = 0; dim < step.count && dim < 2; ++dim)
        applier.ApplyParameter(dim, rangeNumber);
    applier.UpdateDependents();
    return true;
}
