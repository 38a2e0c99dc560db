#include "model/scan_step_values.h"

#include "common/task_records.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/units.h"

#include <cstdint>
#include <set>

namespace {

// Frequencies are in lines per millimetre, periods in nanometres: f = 1e6 / p.
constexpr double kNmPerMm = 1e6;

// Frequency unit index 0: "1/mm", the frequency family's only unit.
constexpr int kFrequencyPerMm = 0;

} // namespace

void RescaleBorders(CInParams& in, double oldPeriod, double newPeriod) {
    if (!(oldPeriod > 0) || oldPeriod == newPeriod)
        return;
    const double factor = newPeriod / oldPeriod;
    // Border numbers count a border shared by consecutive layers once; a border that returns
    // further down the stack has a second number, and is still one border to rescale.
    std::set<int> done;
    for (int n = 1;; ++n) {
        const int slot = in.GetBorderIndexByNumber(n);
        if (slot < 0)
            break;
        if (!done.insert(slot).second)
            continue;
        CBorderParams* border = in.GetBorderPool().GetAt(slot);
        if (border->ResizingForScanning().GetValue() != 1)
            continue;
        for (CRealParam* length :
             {&border->RidgeWidth(), &border->BottomWidth(), &border->Depth(),
              &border->SintraRidgeWidth(), &border->SintraBottomWidth(), &border->SintraDepth()})
            length->SetValueIn(length->GetValueIn(LENGTH_UNIT_NM) * factor, LENGTH_UNIT_NM);
    }
}

void WriteScanRealValue(CInParams& in, int kind, double v) {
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
        break;
    case 4:
        // The parameter's own step in its range: clients read the value back from the stamped
        // step, which names that step.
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
}

void WriteScanIntValue(CInParams& in, int kind, int v) {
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
    case 5:
        in.WaveFrontMeridionalSections().SetValue(v);
        break;
    case 6:
        in.WaveFrontSagittalSections().SetValue(v);
        break;
    default: // 3 and 4: N and L, set by the term count rule
        break;
    }
}

void WriteScanLayerValue(CLayerParams& layer, int kind, double v) {
    switch (kind) {
    case 0:
        layer.Shift().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case 1:
        layer.RefractiveIndexRe().SetValue(v);
        break;
    case 2:
        layer.RefractiveIndexIm().SetValue(v);
        break;
    case 3:
        layer.PermittivityRe().SetValue(v);
        break;
    case 4:
        layer.PermittivityIm().SetValue(v);
        break;
    case 5:
        layer.ProfileOffset().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case 6:
        layer.PermeabilityRe().SetValue(v);
        break;
    case 7:
        layer.PermeabilityIm().SetValue(v);
        break;
    default:
        break;
    }
}

void WriteScanLayerInterval(CInParams& in, int kind, int start, int end, int step, double v) {
    CLayerList& layers = in.GetLayerList();
    if (step <= 0) {
        WriteScanLayerValue(*layers.GetLayer(start), kind, v);
        return;
    }
    for (int64_t k = start; k <= end; k += step)
        WriteScanLayerValue(*layers.GetLayer(static_cast<int>(k)), kind, v);
}

void WriteScanBorderValue(CBorderParams& border, int kind, double v) {
    switch (kind) {
    case 8:
        border.Depth().SetValueIn(v, LENGTH_UNIT_NM);
        border.SintraDepth().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case 9:
        border.RidgeWidth().SetValueIn(v, LENGTH_UNIT_NM);
        border.SintraRidgeWidth().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case 10:
        border.BottomWidth().SetValueIn(v, LENGTH_UNIT_NM);
        border.SintraBottomWidth().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case 11:
        border.LeftAngle().SetValueIn(v, ANGLE_UNIT_DEG);
        break;
    case 12:
        border.RightAngle().SetValueIn(v, ANGLE_UNIT_DEG);
        break;
    case 13:
        border.LeftSineFrequency().SetValue(v);
        break;
    case 14:
        border.RightSineFrequency().SetValue(v);
        break;
    case 15:
        border.ScaleCoeffTrig().SetValue(v);
        border.ScaleCoeffPoly().SetValue(v);
        break;
    default:
        break;
    }
}

bool ScanKindMovesBeam(int group, int kind) {
    return group == SCAN_GROUP_REAL &&
           (kind == 2 || kind == 3 || kind == 11 || kind == 12 || kind == 13);
}
