/*
 * Puts one scanned value into an input block. The kind number picks the parameter in a switch, and
 * a number that a writer's switch doesn't handle changes nothing. Real kinds and integer kinds go
 * to the input itself, layer kinds to one layer or a run of layers, border kinds to one border.
 * Period and frequency are kept reciprocal: writing either one sets the other, then RescaleBorders
 * stretches the marked borders by the ratio of new to old period.
 */
#include "model/scan_step_values.h"

#include "common/task_records.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/scan_params.h"
#include "model/units.h"

#include <cstdint>
#include <set>

namespace {

// Frequencies are in lines per millimetre, periods in nanometres: f = 1e6 / p.
constexpr double kNmPerMm = 1e6;

// Frequency unit index 0: "1/mm", the frequency family's only unit.
constexpr int kFrequencyPerMm = 0;

} // namespace

// Goes through the border numbers and multiplies six lengths of each marked border by the period
// ratio. From 1000 nm to 1200 nm the factor is 1.2, so a depth of 200 nm becomes 240 nm. Angles,
// sine frequencies and scaling coefficients stay as they are. The lengths are changed in place, so
// a second call with the same two periods scales them again.
void RescaleBorders(CInParams& in, double oldPeriod, double newPeriod) {
    // Written as a negated comparison so that a NaN old period is turned away too, along with zero
    // and negative ones that would give a useless ratio.
    if (!(oldPeriod > 0) || oldPeriod == newPeriod)
        return;
    const double factor = newPeriod / oldPeriod;
    // Border numbers count a border shared by consecutive layers once; a border that returns
    // further down the stack has a second number, and is still one border to rescale.
    std::set<int> done;
    // Border numbers start at 1, and the loop has no count to stop at: the first number without a
    // slot ends it.
    for (int n = 1;; ++n) {
        const int slot = in.GetBorderIndexByNumber(n);
        if (slot < 0)
            break;
        // Without this test a border with two numbers would be scaled twice, by 1.44 instead of
        // 1.2 in the example above.
        if (!done.insert(slot).second)
            continue;
        CBorderParams* border = in.GetBorderPool().GetAt(slot);
        if (border->ResizingForScanning().GetValue() != RESIZE_WHOLE_PROFILE)
            continue;
        for (CRealParam* length :
             {&border->RidgeWidth(), &border->BottomWidth(), &border->Depth(),
              &border->SintraRidgeWidth(), &border->SintraBottomWidth(), &border->SintraDepth()})
            length->SetValueIn(length->GetValueIn(LENGTH_UNIT_NM) * factor, LENGTH_UNIT_NM);
    }
}

// Lengths and angles are handed over with the unit they come in, nm or degrees. The period and
// frequency kinds divide by v, so they need a nonzero one.
void WriteScanRealValue(CInParams& in, int kind, double v) {
    switch (kind) {
    case SCAN_REAL_WAVE_FRONT_RADIUS:
        in.WaveFrontRadius().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case SCAN_REAL_WAVELENGTH:
        in.Wavelength().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case SCAN_REAL_POLAR_ANGLE:
        in.PolarAngle().SetValueIn(v, ANGLE_UNIT_DEG);
        break;
    case SCAN_REAL_AZIMUTH_ANGLE:
        in.AzimuthAngle().SetValueIn(v, ANGLE_UNIT_DEG);
        break;
    case SCAN_REAL_POLARIZATION_ANGLE:
        // The parameter's own step in its range: clients read the value back from the stamped
        // step, which names that step.
        in.PolarizationAngle().SetValueIn(v, ANGLE_UNIT_DEG);
        break;
    case SCAN_REAL_PHASE_DIFFERENCE:
        in.PhaseDifference().SetValueIn(v, ANGLE_UNIT_DEG);
        break;
    case SCAN_REAL_MERIDIONAL_RADIUS:
        in.MeridionalRadius().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case SCAN_REAL_SAGITTAL_RADIUS:
        in.SagittalRadius().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case SCAN_REAL_PERIOD: {
        // The old period has to be read before it is overwritten; read afterwards, the ratio would
        // be 1 and the borders would not follow.
        const double oldPeriod = in.Period().GetValueIn(LENGTH_UNIT_NM);
        in.Period().SetValueIn(v, LENGTH_UNIT_NM);
        // A period of 500 nm gives 1e6 / 500 = 2000 lines per mm.
        in.Frequency().SetValueIn(kNmPerMm / v, kFrequencyPerMm);
        // The new period is read back from the parameter, so the ratio compares two values
        // obtained the same way.
        RescaleBorders(in, oldPeriod, in.Period().GetValueIn(LENGTH_UNIT_NM));
        break;
    }
    case SCAN_REAL_FREQUENCY: {
        const double oldPeriod = in.Period().GetValueIn(LENGTH_UNIT_NM);
        // The inverse of the period case: 1250 lines per mm give a period of 1e6 / 1250 = 800 nm.
        in.Period().SetValueIn(kNmPerMm / v, LENGTH_UNIT_NM);
        in.Frequency().SetValue(v);
        RescaleBorders(in, oldPeriod, in.Period().GetValueIn(LENGTH_UNIT_NM));
        break;
    }
    case SCAN_REAL_DEVIATION_ANGLE:
        in.DeviationAngle().SetValueIn(v, ANGLE_UNIT_DEG);
        break;
    case SCAN_REAL_BEAM_WIDTH:
        in.BeamWidth().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case SCAN_REAL_BEAM_HEIGHT:
        in.BeamHeight().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case SCAN_REAL_BEAM_TURN:
        in.BeamTurn().SetValueIn(v, ANGLE_UNIT_DEG);
        break;
    case SCAN_REAL_ANGULAR_DIVERGENCE:
        in.AngularDivergence().SetValueIn(v, ANGLE_UNIT_DEG);
        break;
    default:
        break;
    }
}

void WriteScanIntValue(CInParams& in, int kind, int v) {
    switch (kind) {
    case SCAN_INT_MERIDIONAL_SECTIONS:
        in.MeridionalSections().SetValue(v);
        break;
    case SCAN_INT_SAGITTAL_SECTIONS:
        in.SagittalSections().SetValue(v);
        break;
    case SCAN_INT_ORDER_NUMBER:
        in.OrderNumber().SetValue(v);
        break;
    case SCAN_INT_MERIDIONAL_WAVES:
        in.WaveFrontMeridionalSections().SetValue(v);
        break;
    case SCAN_INT_SAGITTAL_WAVES:
        in.WaveFrontSagittalSections().SetValue(v);
        break;
    default: // 3 and 4: N and L, set by the term count rule
        break;
    }
}

// Index and permittivity are separate parameters here: writing one part of either leaves the
// others untouched.
void WriteScanLayerValue(CLayerParams& layer, int kind, double v) {
    switch (kind) {
    case SCAN_LB_SHIFT:
        layer.Shift().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case SCAN_LB_INDEX_RE:
        layer.RefractiveIndexRe().SetValue(v);
        break;
    case SCAN_LB_INDEX_IM:
        layer.RefractiveIndexIm().SetValue(v);
        break;
    case SCAN_LB_PERMITTIVITY_RE:
        layer.PermittivityRe().SetValue(v);
        break;
    case SCAN_LB_PERMITTIVITY_IM:
        layer.PermittivityIm().SetValue(v);
        break;
    case SCAN_LB_PROFILE_OFFSET:
        layer.ProfileOffset().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case SCAN_LB_PERMEABILITY_RE:
        layer.PermeabilityRe().SetValue(v);
        break;
    case SCAN_LB_PERMEABILITY_IM:
        layer.PermeabilityIm().SetValue(v);
        break;
    default:
        break;
    }
}

// Start 2, end 9, step 3 writes layers 2, 5 and 8. With a positive step, a start beyond the end
// writes nothing, while a step of 0 or less writes the start layer whatever the end is. Layer
// pointers are dereferenced directly, so the indices must name existing layers.
void WriteScanLayerInterval(CInParams& in, int kind, int start, int end, int step, double v) {
    CLayerList& layers = in.GetLayerList();
    if (step <= 0) {
        WriteScanLayerValue(*layers.GetLayer(start), kind, v);
        return;
    }
    // The counter is 64 bits wide so that adding the step to an index near the int limit cannot
    // overflow before the comparison ends the loop.
    for (int64_t k = start; k <= end; k += step)
        WriteScanLayerValue(*layers.GetLayer(static_cast<int>(k)), kind, v);
}

// Each length is stored in the trapezoid field and in its sine-trapezoid twin, which makes the two
// equal. RescaleBorders, by contrast, scales each of them from its own value.
void WriteScanBorderValue(CBorderParams& border, int kind, double v) {
    switch (kind) {
    case SCAN_LB_DEPTH:
        border.Depth().SetValueIn(v, LENGTH_UNIT_NM);
        border.SintraDepth().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case SCAN_LB_RIDGE:
        border.RidgeWidth().SetValueIn(v, LENGTH_UNIT_NM);
        border.SintraRidgeWidth().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case SCAN_LB_LAND:
        border.BottomWidth().SetValueIn(v, LENGTH_UNIT_NM);
        border.SintraBottomWidth().SetValueIn(v, LENGTH_UNIT_NM);
        break;
    case SCAN_LB_LEFT_ANGLE:
        border.LeftAngle().SetValueIn(v, ANGLE_UNIT_DEG);
        break;
    case SCAN_LB_RIGHT_ANGLE:
        border.RightAngle().SetValueIn(v, ANGLE_UNIT_DEG);
        break;
    case SCAN_LB_LEFT_FREQUENCY:
        border.LeftSineFrequency().SetValue(v);
        break;
    case SCAN_LB_RIGHT_FREQUENCY:
        border.RightSineFrequency().SetValue(v);
        break;
    case SCAN_LB_SCALING_COEFFICIENT:
        border.ScaleCoeffTrig().SetValue(v);
        border.ScaleCoeffPoly().SetValue(v);
        break;
    default:
        break;
    }
}

// The group is tested first because kind numbers repeat between groups: 2 is the polar angle among
// the real kinds but the order number among the integer ones.
bool ScanKindMovesBeam(int group, int kind) {
    return group == SCAN_GROUP_REAL &&
           (kind == SCAN_REAL_POLAR_ANGLE || kind == SCAN_REAL_AZIMUTH_ANGLE ||
            kind == SCAN_REAL_BEAM_WIDTH || kind == SCAN_REAL_BEAM_HEIGHT ||
            kind == SCAN_REAL_BEAM_TURN);
}
