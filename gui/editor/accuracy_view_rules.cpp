#include "gui/editor/accuracy_view_rules.h"

#include "gui/input/lvx_in_params.h"
#include "model/param_codes.h"
#include "model/scan_binary.h"
#include "model/scan_int.h"
#include "model/scan_params.h"

#include <algorithm>
#include <vector>

int TermsSpinValue(int step, int L, int N, int position) {
    switch (step) {
    case kScrollLineUp:
        return std::min(L + 1, N);
    case kScrollLineDown:
        return std::max(L - 1, 0);
    case kScrollPageUp:
        return std::min(L + 10, N);
    case kScrollPageDown:
        return std::max(L - 10, 0);
    case kScrollThumbPosition:
        return std::min(position, N);
    case kScrollTop:
        return N;
    case kScrollBottom:
        return 1;
    default:
        return L;
    }
}

int CollocationSpinValue(int step, int N, int position) {
    switch (step) {
    case kScrollLineUp:
        return std::min(N + 1, kMaxCollocationPoints);
    case kScrollLineDown:
        return std::max(N - 1, kMinCollocationPoints);
    case kScrollPageUp:
        return std::min(N + 10, kMaxCollocationPoints);
    case kScrollPageDown:
        return std::max(N - 10, kMinCollocationPoints);
    case kScrollThumbPosition:
        return position >= kMinCollocationPoints ? std::min(position, kMaxCollocationPoints)
                                                 : kMinCollocationPoints;
    case kScrollTop:
        return kMaxCollocationPoints;
    case kScrollBottom:
        return kMinCollocationPoints;
    default:
        return N;
    }
}

void RewriteSolverRanges(CScanParams& plan, int L, bool lastToFirst) {
    Scan_SetAllRangesL(&plan, L);

    // A removed range leaves its slot free and the others in place: the used slots are the
    // ranges, in slot order.
    const auto usedSlots = [&plan](int kind) {
        std::vector<int> slots;
        for (int slot = 0; slot < kScanRanges; ++slot)
            if (plan.intTables[kind].ranges[slot].used)
                slots.push_back(slot);
        return slots;
    };

    for (int slot : usedSlots(SCAN_INT_COLLOCATION_POINTS)) {
        // The step is stored plus one (ScanInt_SetRangeStep): read back and given as it was,
        // so that a scan of N from 100 to 1000 by 100 keeps its ten computations.
        int step = 0;
        const bool read =
            ScanInt_GetRange(&plan, SCAN_INT_COLLOCATION_POINTS, slot, nullptr, nullptr, &step,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        ScanInt_SetRangeN(&plan, SCAN_INT_COLLOCATION_POINTS, slot, L);
        if (read)
            ScanInt_SetRangeStep(&plan, SCAN_INT_COLLOCATION_POINTS, slot, step - 1);
    }

    std::vector<int> terms = usedSlots(SCAN_INT_TERM_COUNT);
    if (lastToFirst)
        std::reverse(terms.begin(), terms.end());
    for (int slot : terms) {
        ScanInt_SetRangeStart(&plan, SCAN_INT_TERM_COUNT, slot, L);
        ScanInt_SetRangeEnd(&plan, SCAN_INT_TERM_COUNT, slot, L);
        ScanInt_SetRangeStep(&plan, SCAN_INT_TERM_COUNT, slot, 0);
    }
}

bool ApplySeparatingSolver(CLvxInParams& in, CScanParams& plan) {
    if (in.CalculationMode().GetValue() == CALCULATION_SEPARATING)
        return false;
    in.NormalCalculationMode().SetValue(in.ResonanceCalculationMode().GetValue());
    // This rule counts the orders the kernel finds; the refresh takes the order table's, the
    // penetrating solver half of N (accuracy_view_rules.h).
    const int L = std::min(in.CollocationPoints().GetValue(), in.CountPropagatingOrders() + 1);
    in.GreenTerms().SetValue(L);
    RewriteSolverRanges(plan, L, false);
    in.CalculationMode().SetValue(CALCULATION_SEPARATING);
    return true;
}

bool ApplyPenetratingSolver(CLvxInParams& in, CScanParams& plan) {
    in.AlgorithmType().SetValue(ALGORITHM_GAUSS);
    if (in.CalculationMode().GetValue() == CALCULATION_PENETRATING)
        return false;
    in.ResonanceCalculationMode().SetValue(in.NormalCalculationMode().GetValue());
    // Half of N, truncated, on this button; the N spin and a typed N round up instead, and
    // the separating solver counts orders (accuracy_view_rules.h).
    const int L = in.CollocationPoints().GetValue() / 2;
    in.CalculationMode().SetValue(CALCULATION_PENETRATING);
    in.GreenTerms().SetValue(L);
    RewriteSolverRanges(plan, L, true);
    return true;
}

void ApplyConductivity(CLvxInParams& in, bool finite) {
    const int value = finite ? CONDUCTIVITY_FINITE : CONDUCTIVITY_PERFECT;
    if (in.CalculationMode().GetValue() == CALCULATION_PENETRATING) {
        in.ResonanceCalculationMode().SetValue(value);
    } else {
        in.NormalCalculationMode().SetValue(value);
        in.SetOrderTableStale(1);
    }
    if (finite) {
        in.UpdateMountingAvailability();
        in.UpdateEchelleBlazeLists();
    } else {
        // Bragg and Blazed mountings need light through the lowest border.
        in.SetBraggAvailability(1);
        in.SetBlazedAvailability(1);
    }
    in.FallBackToGeneralMounting();
}
