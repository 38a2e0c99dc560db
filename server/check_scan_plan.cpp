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
    if (RealScanned(plan, 0) && waveFront == 0)
        throw CCheckException(30);
    if (RealScanned(plan, 14) && waveFront != 3)
        throw CCheckException(31);
    if (RealScanned(plan, 2) && mounting != 0)
        throw CCheckException(32);
    if (RealScanned(plan, 3) && input->DiffractionType().GetValue() == 0)
        throw CCheckException(33);
    if (RealScanned(plan, 4) && polarization != 3)
        throw CCheckException(34);
    if (RealScanned(plan, 5) && polarization != 3)
        throw CCheckException(35);
    if (RealScanned(plan, 6) && shape == 0)
        throw CCheckException(36);
    if (RealScanned(plan, 7) && !(input->ConcaveShape().GetValue() == 2 && shape == 1))
        throw CCheckException(37);
    if (RealScanned(plan, 10) && mounting != 1 && mounting != 2)
        throw CCheckException(38);
    if (IntScanned(plan, 2) && mounting != 1 && mounting != 2)
        throw CCheckException(41);

    // Layer kinds: the layers exist (a vertical shift needs a layer between two borders, a
    // profile offset one below a border) and carry the optical constant scanned.
    CheckLayerKind(input, plan, 0, 1, 1, 42, NO_RULE, 0);
    CheckLayerKind(input, plan, 1, 0, 0, 43, NEEDS_INDEX, 50);
    CheckLayerKind(input, plan, 2, 1, 0, 44, NEEDS_INDEX, 51);
    CheckLayerKind(input, plan, 3, 0, 0, 45, NEEDS_PERMITTIVITY, 52);
    CheckLayerKind(input, plan, 4, 0, 0, 46, NEEDS_PERMITTIVITY, 53);
    CheckLayerKind(input, plan, 5, 1, 0, 49, NO_RULE, 0);
    CheckLayerKind(input, plan, 6, 0, 0, 47, NO_RULE, 0);
    CheckLayerKind(input, plan, 7, 0, 0, 48, NO_RULE, 0);

    // Border kinds: the quantity must be one the groove type has, and not the one its shape
    // solver derives from the others (the "depended parameter").
    CheckBorderKind(input, plan, 8, 54, [](int T, int DT, int) {
        return T < 0 || T > 5 || (T == 3 && DT != 4) || (OneOf(T, {0, 2}) && DT == 4);
    });
    CheckBorderKind(input, plan, 9, 55, [](int T, int DT, int DS) {
        return !OneOf(T, {0, 1, 4}) || (T == 4 && DS == 2) || (OneOf(T, {0, 1}) && DT == 2);
    });
    CheckBorderKind(input, plan, 10, 56, [](int T, int DT, int DS) {
        return !OneOf(T, {0, 1, 4}) || (T == 4 && DS == 3) || (OneOf(T, {0, 1}) && DT == 3);
    });
    CheckBorderKind(input, plan, 11, 57, [](int T, int DT, int) {
        return !OneOf(T, {0, 2, 3}) || (T == 3 && DT != 0) || (T != 3 && DT == 0);
    });
    CheckBorderKind(input, plan, 12, 58, [](int T, int DT, int) {
        return !OneOf(T, {0, 2, 3}) || (T == 3 && DT != 1) || (T != 3 && DT == 1);
    });
    CheckBorderKind(input, plan, 13, 59, [](int T, int, int DS) { return T != 4 || DS == 0; });
    CheckBorderKind(input, plan, 14, 60, [](int T, int, int DS) { return T != 4 || DS == 1; });
    CheckBorderKind(input, plan, 15, 62, [](int T, int, int) { return !OneOf(T, {6, 7, 9}); });
}
