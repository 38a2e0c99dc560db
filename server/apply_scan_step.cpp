#include "server/apply_scan_step.h"

#include "kernel/beam_footprint.h"
#include "kernel/ri_library_reader.h"
#include "model/base/cmpl.h"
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
#include "model/step_out_params.h"
#include "model/term_count_rule.h"
#include "model/units.h"
#include "server/step_task.h"

#include <cstdint>
#include <set>
#include <string>

namespace {

// Frequencies are in lines per millimetre, periods in nanometres: f = 1e6 / p.
constexpr double kNmPerMm = 1e6;

// Longest library file name handed to the reader (the reader's name buffer).
constexpr size_t kMaxFileName = 254;

// Frequency unit index 0: "1/mm", the frequency family's only unit.
constexpr int kFrequencyPerMm = 0;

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

// The six lengths of the trapezoid and sine-trapezoid shapes of every distinct border marked
// "resizing for scanning" follow the period: a grating scanned in period keeps its groove
// shape, scaled.
void RescaleBorders(CInParams& input, double oldPeriod, double newPeriod) {
    if (!(oldPeriod > 0))
        return;
    const double factor = newPeriod / oldPeriod;
    // Border numbers count a border shared by consecutive layers once; a border that returns
    // further down the stack has a second number, and is still one border to rescale.
    std::set<int> done;
    for (int n = 1;; ++n) {
        const int slot = input.GetBorderIndexByNumber(n);
        if (slot < 0)
            break;
        if (!done.insert(slot).second)
            continue;
        CBorderParams* border = input.GetBorderPool().GetAt(slot);
        if (border->ResizingForScanning().GetValue() != 1)
            continue;
        for (CRealParam* length :
             {&border->RidgeWidth(), &border->BottomWidth(), &border->Depth(),
              &border->SintraRidgeWidth(), &border->SintraBottomWidth(), &border->SintraDepth()})
            length->SetValueIn(length->GetValueIn(LENGTH_UNIT_NM) * factor, LENGTH_UNIT_NM);
    }
}

// The layers an item's interval names: start, start + step, ... up to end; the start layer
// alone for a step of 0 (and for a negative one, which would never reach the end).
template <class Visit> void ForEachIntervalLayer(int start, int end, int step, Visit visit) {
    if (step <= 0) {
        visit(start);
        return;
    }
    for (int64_t k = start; k <= end; k += step)
        visit(static_cast<int>(k));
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
        UpdateLayerOptics();
        // The mounting fixes the incidence for each wavelength (and order): recompute it for
        // the step's values. For the general mounting this is the step's polar angle itself.
        m_input->PolarAngle().SetValueIn(m_input->ComputeIncidenceAngle(0, 0), ANGLE_UNIT_RADIAN);
        FitGroovedAreaToBeam(m_input);
        if (m_input->WaveFrontShape().GetValue() != 0) {
            const int i = (m_input->MeridionalSections().GetValue() - 1) / 2;
            const int j = (m_input->SagittalSections().GetValue() - 1) / 2;
            m_input->WaveFrontRadius().SetValueIn(m_input->GetSourceDistance(i, j), LENGTH_UNIT_NM);
        }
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
        if (tableUnit == SCAN_UNIT_NONE || (kind == 2 && tableUnit == SCAN_UNIT_MKM))
            throw CLvxException(11);
        const int unit = ScanReal_GetApplyUnit(kind);
        int column = 0;
        bool nOwn = false;
        if (unit == SCAN_UNIT_NONE)
            ScanReal_GetRange(m_plan, kind, m_step.range[dim], &r.start, &r.end, &r.step, &r.N,
                              &r.L, &nOwn, &r.lOwn, &column, &r.number);
        else
            ScanReal_GetRangeInUnit(m_plan, kind, m_step.range[dim], unit, &r.start, &r.end,
                                    &r.step, &r.N, &r.L, &nOwn, &r.lOwn, &column, &r.number);
        const double v = Value(r, dim);
        CInParams& in = *m_input;
        switch (kind) {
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
            FitGroovedAreaToBeam(m_input);
            break;
        case 4:
            // The parameter's own step in its range: clients read the value back from the
            // stamped step, which names that step.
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
        case 8: {
            const double oldPeriod = in.Period().GetValueIn(LENGTH_UNIT_NM);
            in.Period().SetValueIn(v, LENGTH_UNIT_NM);
            in.Frequency().SetValueIn(kNmPerMm / v, kFrequencyPerMm);
            RescaleBorders(in, oldPeriod, in.Period().GetValueIn(LENGTH_UNIT_NM));
            break;
        }
        case 9: {
            const double oldPeriod = in.Period().GetValueIn(LENGTH_UNIT_NM);
            in.Period().SetValueIn(kNmPerMm / v, LENGTH_UNIT_NM);
            in.Frequency().SetValue(v);
            RescaleBorders(in, oldPeriod, in.Period().GetValueIn(LENGTH_UNIT_NM));
            break;
        }
        case 10:
            in.DeviationAngle().SetValueIn(v, ANGLE_UNIT_DEG);
            FitGroovedAreaToBeam(m_input);
            break;
        case 11:
            in.BeamWidth().SetValueIn(v, LENGTH_UNIT_NM);
            FitGroovedAreaToBeam(m_input);
            break;
        case 12:
            in.BeamHeight().SetValueIn(v, LENGTH_UNIT_NM);
            FitGroovedAreaToBeam(m_input);
            break;
        case 13:
            in.BeamTurn().SetValueIn(v, ANGLE_UNIT_DEG);
            FitGroovedAreaToBeam(m_input);
            break;
        case 14:
            in.AngularDivergence().SetValueIn(v, ANGLE_UNIT_DEG);
            break;
        default:
            break;
        }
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
        CInParams& in = *m_input;
        switch (kind) {
        case 0:
            in.MeridionalSections().SetValue(v);
            break;
        case 1:
            in.SagittalSections().SetValue(v);
            break;
        case 2:
            in.OrderNumber().SetValue(v);
            break;
        case 4:
            // No step may have more terms than collocation points.
            if (r.N < end)
                throw CLvxException(LVX_OUT_OF_RANGE);
            break;
        case 5:
            in.WaveFrontMeridionalSections().SetValue(v);
            break;
        case 6:
            in.WaveFrontSagittalSections().SetValue(v);
            break;
        default: // 3: N itself, written with the counts
            break;
        }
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
        if (kind <= 7)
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
        case 1:
            if ((start == 0 && zeroStart) || (endIsSubstrate && zeroStart &&
                                              substratePart(&CLayerParams::RefractiveIndexIm) == 0))
                throw CLvxException(LVX_OUT_OF_RANGE);
            break;
        case 2:
            if (endIsSubstrate && zeroStart && substratePart(&CLayerParams::RefractiveIndexRe) == 0)
                throw CLvxException(LVX_OUT_OF_RANGE);
            break;
        case 6:
            if ((start == 0 && zeroStart) ||
                (endIsSubstrate && zeroStart && substratePart(&CLayerParams::PermeabilityIm) == 0))
                throw CLvxException(LVX_OUT_OF_RANGE);
            break;
        case 7:
            if (endIsSubstrate && zeroStart && substratePart(&CLayerParams::PermeabilityRe) == 0)
                throw CLvxException(LVX_OUT_OF_RANGE);
            break;
        default:
            break;
        }
        ForEachIntervalLayer(start, end, step, [&](int k) {
            CLayerParams* layer = layers.GetLayer(k);
            switch (kind) {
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
        });
    }

    void ApplyBorderKind(int kind, int item, double v) {
        CBorderParams* border =
            m_input->GetBorderPool().GetAt(m_input->GetBorderIndexByNumber(item));
        switch (kind) {
        case 8:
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
            border->ScaleCoeffTrig().SetValue(v);
            border->ScaleCoeffPoly().SetValue(v);
            break;
        default:
            break;
        }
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

    // The refractive index of every layer computed with: from its library file at the step's
    // wavelength, or n + ik = sqrt(ε) from its permittivity.
    void UpdateLayerOptics() {
        CInParams& in = *m_input;
        const int layers = in.BorderCount().GetValue();
        int treated = layers;
        // The penetrating solver with a perfectly conducting substrate never looks at the
        // substrate's optics.
        if (in.CalculationMode().GetValue() == 1 && in.ResonanceCalculationMode().GetValue() == 0)
            --treated;
        const double wavelength = in.Wavelength().GetValueIn(LENGTH_UNIT_NM);
        for (int i = 0; i < treated; ++i) {
            CLayerParams* layer = in.GetLayerList().GetLayer(i);
            double n = 1.0, k = 0.0;
            if (layer->UseCustomRI().GetValue() == 0) {
                const char* stored = layer->FileName().GetString();
                std::string name = stored != nullptr ? stored : "";
                if (name.size() > kMaxFileName)
                    name.resize(kMaxFileName);
                const int result =
                    ReadRefractiveIndexFile(name.c_str(), wavelength, i, layers - 1, &n, &k,
                                            layer->InterpolationType().GetValue());
                // A file that cannot be read leaves the layer transparent for this step; the
                // step's own input check reports the file.
                if (result >= RI_READ_NO_FILE && result <= RI_READ_BAD_KIND) {
                    n = 1.0;
                    k = 0.0;
                }
            } else if (layer->UseCustomPermittivity().GetValue() == 1) {
                // n + ik = sqrt(ε' + iε''), the principal root (k ≥ 0 for ε'' ≥ 0).
                const Cmpl root = SqrtCmpl(
                    Cmpl(layer->PermittivityRe().GetValue(), layer->PermittivityIm().GetValue()));
                n = root.re;
                k = root.im;
                // The medium of incidence must carry the incident wave unattenuated.
                if (i == 0 && n == 0)
                    throw CCheckException(18);
                if (i == 0 && k > 0)
                    throw CCheckException(16);
            } else {
                continue;
            }
            layer->RefractiveIndexRe().SetValue(n);
            layer->RefractiveIndexIm().SetValue(k);
        }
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
