#include "vestrel/step_term_counts.h"

#include "common/solv_exception.h"
#include "common/storage.h"
#include "common/task_records.h"
#include "kernel/mem_manager.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/check_exception.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_apply_units.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/term_count_rule.h"
#include "model/units.h"

namespace {

// Frequencies are in lines per millimetre, periods in nanometres: f = 1e6 / p.
constexpr double kNmPerMm = 1e6;
// The frequency family's only unit, "1/mm".
constexpr int kFrequencyPerMm = 0;

int ScanningOfColumn(int column) {
    return column >= kScan2DBase ? column - kScan2DBase : 0;
}

} // namespace

CStepTermCounts::CStepTermCounts(CInParams* input, CScanParams* plan)
    : m_input(input), m_plan(plan) {}

CStepTermCounts::~CStepTermCounts() = default;

SStepTermCounts CStepTermCounts::Count(const SScanStepParameter* parameters, int count) {
    SStepTermCounts result;
    if (m_input == nullptr)
        return result;
    const int mode = m_input->CalculationMode().GetValue();
    const STermCounts start{m_input->CollocationPoints().GetValue(),
                            m_input->GreenTerms().GetValue()};
    STermCounts current = start;
    STermCounts defaults = start;

    // Orders are counted only where the rule reads them; the "Default" chain ignores own L, so
    // it needs them whenever the current chain could.
    bool needOrders = false;
    for (int i = 0; i < count; ++i)
        if (TermCountRuleNeedsOrders(GetTermCountRule(parameters[i].group, parameters[i].kind),
                                     false, mode))
            needOrders = true;

    CInParams* copy = needOrders ? FreshCopy() : nullptr;
    const int before = needOrders ? OrdersBefore() : 0;
    for (int i = 0; i < count; ++i) {
        const SScanStepParameter& p = parameters[i];
        STermStep t;
        t.rule = GetTermCountRule(p.group, p.kind);
        t.rangeN = p.rangeN;
        t.rangeL = p.rangeL;
        t.scannedValue = p.scannedValue;
        t.ordersBefore = before;
        t.ordersNow = before;
        if (copy != nullptr) {
            // The orders after this parameter's value, the earlier parameters' values kept.
            ApplyValue(*copy, p);
            if (TermCountRuleNeedsOrders(t.rule, false, mode))
                t.ordersNow = CountOrders(*copy, before);
        }
        t.lOwn = p.lOwn;
        current = ApplyTermCountRule(i, t, current, mode);
        t.lOwn = false;
        defaults = ApplyTermCountRule(i, t, defaults, mode);
    }
    result.currentN = current.N;
    result.currentL = current.L;
    result.defaultL = defaults.L;
    return result;
}

int CStepTermCounts::OrdersBefore() {
    if (!m_ordersBeforeKnown) {
        m_ordersBefore = CountOrders(*m_input, 0);
        m_ordersBeforeKnown = true;
    }
    return m_ordersBefore;
}

int CStepTermCounts::CountOrders(const CInParams& copy, int fallback) {
    try {
        return copy.CountPropagatingOrders();
    } catch (const CLvxException&) {
    } catch (const CMemException&) {
    } catch (const CCheckException&) {
    } catch (const CSolvException&) {
    }
    return fallback;
}

CInParams* CStepTermCounts::FreshCopy() {
    if (m_copyFailed)
        return nullptr;
    try {
        if (!m_snapshot) {
            // Blocks are copied through their byte form; writing changes nothing of the input
            // but the lengths of arrays whose counts moved.
            auto snapshot = std::make_unique<CStorage>(CStorage::kDefaultBlockSize);
            m_input->Write(snapshot.get());
            m_snapshot = std::move(snapshot);
            m_copy = std::make_unique<CInParams>();
            m_copy->Init();
        }
        m_snapshot->Rewind();
        m_copy->Read(m_snapshot.get());
        return m_copy.get();
    } catch (const CLvxException&) {
    } catch (const CMemException&) {
    }
    // Without a copy every count is the task input's own.
    m_copyFailed = true;
    return nullptr;
}

void CStepTermCounts::ApplyValue(CInParams& in, const SScanStepParameter& p) {
    try {
        switch (p.group) {
        case SCAN_GROUP_REAL: {
            const int unit = ScanReal_GetApplyUnit(p.kind);
            double start = 0, end = 0, step = 0;
            bool ok =
                unit == SCAN_UNIT_NONE
                    ? ScanReal_GetRange(m_plan, p.kind, p.range, &start, &end, &step, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr)
                    : ScanReal_GetRangeInUnit(m_plan, p.kind, p.range, unit, &start, &end, &step,
                                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
            if (!ok)
                return;
            const double v = start + p.step * step;
            switch (p.kind) {
            case 0:
                in.WaveFrontRadius().SetValueIn(v, LENGTH_UNIT_NM);
                break;
            case 1:
                in.Wavelength().SetValueIn(v, LENGTH_UNIT_NM);
                break;
            case 2:
                in.PolarAngle().SetValueIn(v, ANGLE_UNIT_DEG);
                break;
            case 3:
                in.AzimuthAngle().SetValueIn(v, ANGLE_UNIT_DEG);
                break;
            case 4:
                in.PolarizationAngle().SetValueIn(v, ANGLE_UNIT_DEG);
                break;
            case 5:
                in.PhaseDifference().SetValueIn(v, ANGLE_UNIT_DEG);
                break;
            case 6:
                in.MeridionalRadius().SetValueIn(v, LENGTH_UNIT_NM);
                break;
            case 7:
                in.SagittalRadius().SetValueIn(v, LENGTH_UNIT_NM);
                break;
            case 8:
                // Period and frequency describe one grating: f = 1e6 / p.
                in.Period().SetValueIn(v, LENGTH_UNIT_NM);
                in.Frequency().SetValueIn(kNmPerMm / v, kFrequencyPerMm);
                break;
            case 9:
                in.Period().SetValueIn(kNmPerMm / v, LENGTH_UNIT_NM);
                in.Frequency().SetValue(v);
                break;
            case 10:
                in.DeviationAngle().SetValueIn(v, ANGLE_UNIT_DEG);
                break;
            case 11:
                in.BeamWidth().SetValueIn(v, LENGTH_UNIT_NM);
                break;
            case 12:
                in.BeamHeight().SetValueIn(v, LENGTH_UNIT_NM);
                break;
            case 13:
                in.BeamTurn().SetValueIn(v, ANGLE_UNIT_DEG);
                break;
            case 14:
                in.AngularDivergence().SetValueIn(v, ANGLE_UNIT_DEG);
                break;
            default:
                break;
            }
            return;
        }
        case SCAN_GROUP_INT:
            switch (p.kind) {
            case 0:
                in.MeridionalSections().SetValue(p.scannedValue);
                break;
            case 1:
                in.SagittalSections().SetValue(p.scannedValue);
                break;
            case 2:
                in.OrderNumber().SetValue(p.scannedValue);
                break;
            case 5:
                in.WaveFrontMeridionalSections().SetValue(p.scannedValue);
                break;
            case 6:
                in.WaveFrontSagittalSections().SetValue(p.scannedValue);
                break;
            default: // 3 and 4 are N and L themselves
                break;
            }
            return;
        case SCAN_GROUP_LB: {
            const int unit = ScanLB_GetApplyUnit(p.kind);
            const int scanning = ScanningOfColumn(p.column);
            double start = 0, end = 0, step = 0;
            bool used = false;
            bool ok =
                unit == SCAN_UNIT_NONE
                    ? ScanLB_GetRange(m_plan, p.kind, p.item, p.range, &start, &end, &step, nullptr,
                                      nullptr, nullptr, nullptr, p.column, nullptr, &used)
                    : ScanLB_GetRangeInUnit(m_plan, p.kind, p.item, p.range, unit, &start, &end,
                                            &step, nullptr, nullptr, nullptr, nullptr, scanning,
                                            nullptr);
            if (!ok)
                return;
            const double v = start + p.step * step;
            if (p.kind <= 7) {
                int first = 0, last = 0, every = 0;
                if (!ScanLB_GetItemHeader(m_plan, p.kind, p.item, scanning, &first, &last, &every,
                                          nullptr, nullptr, nullptr, nullptr))
                    return;
                // The layers of the item's interval: first, first + every, ... up to last; the
                // first alone for an interval without a step (which would never reach last).
                auto set = [&](int k) {
                    CLayerParams* layer = in.GetLayerList().GetLayer(k);
                    switch (p.kind) {
                    case 0:
                        layer->Shift().SetValueIn(v, LENGTH_UNIT_NM);
                        break;
                    case 1:
                        layer->RefractiveIndexRe().SetValue(v);
                        break;
                    case 2:
                        layer->RefractiveIndexIm().SetValue(v);
                        break;
                    case 3:
                        layer->PermittivityRe().SetValue(v);
                        break;
                    case 4:
                        layer->PermittivityIm().SetValue(v);
                        break;
                    case 5:
                        layer->ProfileOffset().SetValueIn(v, LENGTH_UNIT_NM);
                        break;
                    case 6:
                        layer->PermeabilityRe().SetValue(v);
                        break;
                    case 7:
                        layer->PermeabilityIm().SetValue(v);
                        break;
                    default:
                        break;
                    }
                };
                if (every <= 0)
                    set(first);
                else
                    for (int64_t k = first; k <= last; k += every)
                        set(static_cast<int>(k));
                return;
            }
            const int slot = in.GetBorderIndexByNumber(p.item);
            if (slot < 0)
                return;
            CBorderParams* border = in.GetBorderPool().GetAt(slot);
            if (border == nullptr)
                return;
            switch (p.kind) {
            case 8: // both shapes of the trapezoid family keep their own depth, ridge, land
                border->Depth().SetValueIn(v, LENGTH_UNIT_NM);
                border->SintraDepth().SetValueIn(v, LENGTH_UNIT_NM);
                break;
            case 9:
                border->RidgeWidth().SetValueIn(v, LENGTH_UNIT_NM);
                border->SintraRidgeWidth().SetValueIn(v, LENGTH_UNIT_NM);
                break;
            case 10:
                border->BottomWidth().SetValueIn(v, LENGTH_UNIT_NM);
                border->SintraBottomWidth().SetValueIn(v, LENGTH_UNIT_NM);
                break;
            case 11:
                border->LeftAngle().SetValueIn(v, ANGLE_UNIT_DEG);
                break;
            case 12:
                border->RightAngle().SetValueIn(v, ANGLE_UNIT_DEG);
                break;
            case 13:
                border->LeftSineFrequency().SetValue(v);
                break;
            case 14:
                border->RightSineFrequency().SetValue(v);
                break;
            case 15:
                border->ScaleCoeffPoly().SetValue(v);
                border->ScaleCoeffTrig().SetValue(v);
                break;
            default:
                break;
            }
            return;
        }
        default:
            return;
        }
    } catch (const CLvxException&) {
        // A value the parameter refuses (the Solver refuses the step for it): the order count
        // goes on with the value the parameter had.
    } catch (const CMemException&) {
    }
}
