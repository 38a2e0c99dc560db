#include "server/check_scan_plan.h"

#include "model/border_params.h"
#include "model/check_exception.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace {

bool RealScanned(CScanParams* plan, int kind) {
    int count = 0;
    return ScanReal_GetRangeCount(plan, kind, &count) && count > 0;
}

bool IntScanned(CScanParams* plan, int kind) {
    int count = 0;
    return ScanInt_GetRangeCount(plan, kind, &count) && count > 0;
}

// Calls visit(number, scanning) for every item of a layer/border kind in list order.
void ForEachItem(CScanParams* plan, int kind, const std::function<void(int, int)>& visit) {
    int number = -1, scanning = 0;
    if (!ScanLB_GetFirstItem(plan, kind, &number, &scanning))
        return;
    for (;;) {
        visit(number, scanning);
        int next = -1;
        if (!ScanLB_GetNextItem(plan, kind, number, &next, &scanning))
            return;
        number = next;
    }
}

// What the layers of an interval must use for their optical constant: a refractive index
// ("use custom electric permittivity" 0) or a permittivity (1).
enum PermittivityRule { NO_RULE, NEEDS_INDEX, NEEDS_PERMITTIVITY };

// The layer rows: the interval must lie within lowest .. nB - 1 - endMargin (start tested
// before end), then every layer of it must follow the rule.

void CheckLayerKind(const CInParams* input, CScanParams* plan, int kind, int lowest, int endMargin,
                    int boundsCode, PermittivityRule rule, int ruleCode) {
    const int layers = input->BorderCount().GetValue();
    ForEachItem(plan, kind, [&](int number, int scanning) {
        int start = 0, end = 0, step = 0;
        if (!ScanLB_GetItemHeader(plan, kind, number, scanning, &start, &end, &step, nullptr,
                                  nullptr, nullptr, nullptr))
            return;
        if (start < lowest)
            throw CCheckException(boundsCode, start);
        if (end > layers - 1 - endMargin)
            throw CCheckException(boundsCode, end);
        if (rule == NO_RULE)
            return;
        // An interval step of 0 names the start layer alone; so does a negative one, which
        // would otherwise walk away from the end for ever.
        const int64_t stride = step > 0 ? step : 0;
        for (int64_t k = start; k <= end; k += stride) {
            const int custom = input->GetLayerList()
                                   .GetLayer(static_cast<int>(k))
                                   ->UseCustomPermittivity()
                                   .GetValue();
            const bool fails = rule == NEEDS_INDEX ? custom != 0 : custom != 1;
            if (fails)
                throw CCheckException(ruleCode, static_cast<int>(k));
            if (stride == 0)
                break;
        }
    });
}

// The border rows: `refuses` tells from the groove type T, "depended parameter in tra" DT and
// "depended parameter in sintra" DS whether the kind cannot be scanned on that border.
void CheckBorderKind(const CInParams* input, CScanParams* plan, int kind, int code,
                     const std::function<bool(int T, int DT, int DS)>& refuses) {
    ForEachItem(plan, kind, [&](int number, int) {
        const int slot = input->GetBorderIndexByNumber(number);
        if (slot < 0)
            throw CCheckException(code, number);
        const CBorderParams* border = input->GetBorderPool().GetAt(slot);
        if (refuses(border->ShapeType().GetValue(), border->TraDependent().GetValue(),
                    border->SintraDependent().GetValue()))
            throw CCheckException(code, number);
    });
}

bool OneOf(int v, std::initializer_list<int> set) {
    for (int s : set)
        if (v == s)
            return true;
    return false;
}

} // namespace

void CheckScanPlan(const CInParams* input, CScanParams* plan) {
    const int waveFront = input->WaveFrontShape().GetValue();
    const int mounting = input->MountingType().GetValue();
    const int polarization = input->PolarizationType().GetValue();
    const int shape = input->GratingShapeType().GetValue();

    // Real and integer kinds, each against what the input says of its light and mounting.
    if (RealScanned(plan, SCAN_REAL_WAVE_FRONT_RADIUS) && waveFront == WAVE_FRONT_PLANE)
        throw CCheckException(CHECK_SCAN_WAVE_FRONT_RADIUS);
    if (RealScanned(plan, SCAN_REAL_ANGULAR_DIVERGENCE) && waveFront != WAVE_FRONT_GAUSSIAN)
        throw CCheckException(CHECK_SCAN_ANGULAR_DIVERGENCE);
    if (RealScanned(plan, SCAN_REAL_POLAR_ANGLE) && mounting != MOUNTING_GENERAL)
        throw CCheckException(CHECK_SCAN_POLAR_ANGLE);
    if (RealScanned(plan, SCAN_REAL_AZIMUTH_ANGLE) &&
        input->DiffractionType().GetValue() == DIFFRACTION_CLASSICAL)
        throw CCheckException(CHECK_SCAN_AZIMUTH_ANGLE);
    if (RealScanned(plan, SCAN_REAL_POLARIZATION_ANGLE) && polarization != OUT_POLARIZATION_GENERAL)
        throw CCheckException(CHECK_SCAN_POLARIZATION_ANGLE);
    if (RealScanned(plan, SCAN_REAL_PHASE_DIFFERENCE) && polarization != OUT_POLARIZATION_GENERAL)
        throw CCheckException(CHECK_SCAN_PHASE_DIFFERENCE);
    if (RealScanned(plan, SCAN_REAL_MERIDIONAL_RADIUS) && shape == GRATING_PLANE)
        throw CCheckException(CHECK_SCAN_MERIDIONAL_RADIUS);
    if (RealScanned(plan, SCAN_REAL_SAGITTAL_RADIUS) &&
        !(input->ConcaveShape().GetValue() == CONCAVE_ASPHERICAL && shape == GRATING_CONCAVE))
        throw CCheckException(CHECK_SCAN_SAGITTAL_RADIUS);
    if (RealScanned(plan, SCAN_REAL_DEVIATION_ANGLE) && mounting != MOUNTING_CONSTANT_DEVIATION &&
        mounting != MOUNTING_BRAGG)
        throw CCheckException(CHECK_SCAN_DEVIATION_ANGLE);
    if (IntScanned(plan, SCAN_INT_ORDER_NUMBER) && mounting != MOUNTING_CONSTANT_DEVIATION &&
        mounting != MOUNTING_BRAGG)
        throw CCheckException(CHECK_SCAN_ORDER_NUMBER);

    // Layer kinds: the layers exist (a vertical shift needs a layer between two borders, a
    // profile offset one below a border) and carry the optical constant scanned.
    CheckLayerKind(input, plan, SCAN_LB_SHIFT, 1, 1, CHECK_SCAN_LAYER_SHIFT, NO_RULE,
                   CHECK_NO_ERRORS);
    CheckLayerKind(input, plan, SCAN_LB_INDEX_RE, 0, 0, CHECK_SCAN_INDEX_RE_LAYER, NEEDS_INDEX,
                   CHECK_SCAN_INDEX_RE_PERMITTIVITY);
    CheckLayerKind(input, plan, SCAN_LB_INDEX_IM, 1, 0, CHECK_SCAN_INDEX_IM_LAYER, NEEDS_INDEX,
                   CHECK_SCAN_INDEX_IM_PERMITTIVITY);
    CheckLayerKind(input, plan, SCAN_LB_PERMITTIVITY_RE, 0, 0, CHECK_SCAN_PERMITTIVITY_RE_LAYER,
                   NEEDS_PERMITTIVITY, CHECK_SCAN_PERMITTIVITY_RE_INDEX);
    CheckLayerKind(input, plan, SCAN_LB_PERMITTIVITY_IM, 0, 0, CHECK_SCAN_PERMITTIVITY_IM_LAYER,
                   NEEDS_PERMITTIVITY, CHECK_SCAN_PERMITTIVITY_IM_INDEX);
    CheckLayerKind(input, plan, SCAN_LB_PROFILE_OFFSET, 1, 0, CHECK_SCAN_PROFILE_OFFSET, NO_RULE,
                   CHECK_NO_ERRORS);
    CheckLayerKind(input, plan, SCAN_LB_PERMEABILITY_RE, 0, 0, CHECK_SCAN_PERMEABILITY_RE_LAYER,
                   NO_RULE, CHECK_NO_ERRORS);
    CheckLayerKind(input, plan, SCAN_LB_PERMEABILITY_IM, 0, 0, CHECK_SCAN_PERMEABILITY_IM_LAYER,
                   NO_RULE, CHECK_NO_ERRORS);

    // Border kinds: the quantity must be one the groove type has, and not the one its shape
    // solver derives from the others (the "depended parameter").
    CheckBorderKind(input, plan, SCAN_LB_DEPTH, CHECK_SCAN_DEPTH, [](int T, int DT, int) {
        return T < BORDER_TRAPEZOIDAL || T > BORDER_SINUSOIDAL ||
               (T == BORDER_SAWTOOTH && DT != TRA_DERIVED_DEPTH) ||
               (OneOf(T, {BORDER_TRAPEZOIDAL, BORDER_TRIANGULAR}) && DT == TRA_DERIVED_DEPTH);
    });
    CheckBorderKind(input, plan, SCAN_LB_RIDGE, CHECK_SCAN_RIDGE, [](int T, int DT, int DS) {
        return !OneOf(T, {BORDER_TRAPEZOIDAL, BORDER_LAMELLAR, BORDER_SINE_TRAPEZOIDAL}) ||
               (T == BORDER_SINE_TRAPEZOIDAL && DS == SINTRA_DERIVED_RIDGE) ||
               (OneOf(T, {BORDER_TRAPEZOIDAL, BORDER_LAMELLAR}) && DT == TRA_DERIVED_RIDGE);
    });
    CheckBorderKind(input, plan, SCAN_LB_LAND, CHECK_SCAN_LAND, [](int T, int DT, int DS) {
        return !OneOf(T, {BORDER_TRAPEZOIDAL, BORDER_LAMELLAR, BORDER_SINE_TRAPEZOIDAL}) ||
               (T == BORDER_SINE_TRAPEZOIDAL && DS == SINTRA_DERIVED_BOTTOM) ||
               (OneOf(T, {BORDER_TRAPEZOIDAL, BORDER_LAMELLAR}) && DT == TRA_DERIVED_BOTTOM);
    });
    CheckBorderKind(input, plan, SCAN_LB_LEFT_ANGLE, CHECK_SCAN_LEFT_ANGLE, [](int T, int DT, int) {
        return !OneOf(T, {BORDER_TRAPEZOIDAL, BORDER_TRIANGULAR, BORDER_SAWTOOTH}) ||
               (T == BORDER_SAWTOOTH && DT != TRA_DERIVED_LEFT_ANGLE) ||
               (T != BORDER_SAWTOOTH && DT == TRA_DERIVED_LEFT_ANGLE);
    });
    CheckBorderKind(
        input, plan, SCAN_LB_RIGHT_ANGLE, CHECK_SCAN_RIGHT_ANGLE, [](int T, int DT, int) {
            return !OneOf(T, {BORDER_TRAPEZOIDAL, BORDER_TRIANGULAR, BORDER_SAWTOOTH}) ||
                   (T == BORDER_SAWTOOTH && DT != TRA_DERIVED_RIGHT_ANGLE) ||
                   (T != BORDER_SAWTOOTH && DT == TRA_DERIVED_RIGHT_ANGLE);
        });
    CheckBorderKind(input, plan, SCAN_LB_LEFT_FREQUENCY, CHECK_SCAN_LEFT_FREQUENCY,
                    [](int T, int, int DS) {
                        return T != BORDER_SINE_TRAPEZOIDAL || DS == SINTRA_DERIVED_LEFT_FREQUENCY;
                    });
    CheckBorderKind(input, plan, SCAN_LB_RIGHT_FREQUENCY, CHECK_SCAN_RIGHT_FREQUENCY,
                    [](int T, int, int DS) {
                        return T != BORDER_SINE_TRAPEZOIDAL || DS == SINTRA_DERIVED_RIGHT_FREQUENCY;
                    });
    CheckBorderKind(
        input, plan, SCAN_LB_SCALING_COEFFICIENT, CHECK_SCAN_SCALING_COEFFICIENT,
        [](int T, int, int) {
            return !OneOf(T, {BORDER_TRIGONOMETRIC, BORDER_POLYGONAL, BORDER_SECTION_DEPENDENT});
        });
}
