/*
 * Turns a numeric quantity id into a name, an axis kind and a number read from one stored scan
 * step. Two constant tables drive it: one describes the quantities by id, the other lists the menu
 * entries that pair an id with a plot variant and a polarization mask. GetPlottableValue checks
 * the step and id, then hands over to ReadValue, which picks the global, transmitted or reflected
 * branch from the id and converts angles through StoreAngle. Failures come back as false, so one
 * step without a value need not stop a curve. The remaining functions judge a step's energy
 * balance and compose the texts for curves and scan steps.
 */
#include "gui/core/plottable_function.h"

#include "common/constants.h"
#include "common/number_text.h"
#include "gui/core/function_key.h"
#include "gui/core/function_units.h"
#include "gui/core/open_result.h"
#include "gui/input/report_exception.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "model/output_quantity.h"
#include "model/param_codes.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/units.h"

#include <cmath>

// clang-format off
const SPlottableFunction kPlottableFunctions[kPlottableFunctionCount] = {
    {0, 3, 0, 0, "Energy balance", 0, 0},
    {1, 3, 0, 0, "Energy balance (TE)", 0, 0},
    {2, 3, 0, 0, "Energy balance (TM)", 0, 0},
    {3, 3, 0, 0, "Absorption", 0, 0},
    {4, 3, 0, 0, "Absorption (TE)", 0, 0},
    {5, 3, 0, 0, "Absorption (TM)", 0, 0},
    {6, 3, 0, 0, "Reflected energy", 0, 0},
    {7, 3, 0, 0, "Reflected energy (TE)", 0, 0},
    {8, 3, 0, 0, "Reflected energy (TM)", 0, 0},
    {9, 3, 0, 0, "Transmited energy", 0, 0},
    {10, 3, 0, 0, "Transmited energy (TE)", 0, 0},
    {11, 3, 0, 0, "Transmited energy (TM)", 0, 0},
    {12, 1, 10, 0, "Phase of incident radiation", 0, 0},
    {13, 3, 0, 0, "Condition number", 0, 0},
    {14, 3, 0, 0, "Critical angles parameter", 0, 0},
    {15, 3, 0, 0, "Efficiency of trans. order", 1, 0},
    {16, 1, 10, 0, "Phase(TE) of trans. order", 1, 0},
    {17, 1, 10, 0, "Phase(TM) of trans. order", 1, 0},
    {18, 3, 0, 0, "Amplitude(TE) of trans. order", 1, 0},
    {19, 3, 0, 0, "Amplitude(TM) of trans. order", 1, 0},
    {20, 1, 10, 0, "Diffraction angle of trans. order", 1, 0},
    {21, 3, 0, 0, "Efficiency(TE) of trans. order", 1, 0},
    {22, 3, 0, 0, "Efficiency(TM) of trans. order", 1, 0},
    {23, 3, 0, 0, "Efficiency of refl. order", 1, 0},
    {24, 1, 10, 0, "Phase(TE) of refl. order", 1, 0},
    {25, 1, 10, 0, "Phase(TM) of refl. order", 1, 0},
    {26, 3, 0, 0, "Amplitude(TE) of refl. order", 1, 0},
    {27, 3, 0, 0, "Amplitude(TM) of refl. order", 1, 0},
    {28, 1, 10, 0, "Diffraction angle of refl. order", 1, 0},
    {29, 3, 0, 0, "Efficiency(TE) of refl. order", 1, 0},
    {30, 3, 0, 0, "Efficiency(TM) of refl. order", 1, 0},
    {31, 3, 0, 0, "Efficiency of trans. orders vs. theta", 2, 0},
    {32, 1, 10, 0, "Phase(TE) of trans. orders vs. theta", 2, 0},
    {33, 1, 10, 0, "Phase(TM) of trans. orders vs. theta", 2, 0},
    {34, 3, 0, 0, "Amplitude(TE) of trans. orders vs. theta", 2, 0},
    {35, 3, 0, 0, "Amplitude(TM) of trans. orders vs. theta", 2, 0},
    {36, 3, 0, 0, "Efficiency(TE) of trans. orders vs. theta", 2, 0},
    {37, 3, 0, 0, "Efficiency(TM) of trans. orders vs. theta", 2, 0},
    {38, 3, 0, 0, "Efficiency of refl. orders vs. theta", 2, 0},
    {39, 1, 10, 0, "Phase(TE) of refl. orders vs. theta", 2, 0},
    {40, 1, 10, 0, "Phase(TM) of refl. orders vs. theta", 2, 0},
    {41, 3, 0, 0, "Amplitude(TE) of refl. orders vs. theta", 2, 0},
    {42, 3, 0, 0, "Amplitude(TM) of refl. orders vs. theta", 2, 0},
    {43, 3, 0, 0, "Efficiency(TE) of refl. orders vs. theta", 2, 0},
    {44, 3, 0, 0, "Efficiency(TM) of refl. orders vs. theta", 2, 0},
};

// Columns are the label, quantity id, plot variant, polarization mask and a last column that is 0
// throughout. Variant 0 order entries carry only reflected ids (23 to 30), and GetOrderSideId
// derives the transmitted ones from them. Variant 1 entries name each side's id directly, and
// variant 2 entries use the separate "vs. theta" ids 31 to 44. An id changed in the quantity table
// must therefore be changed here and in the id ranges tested below.
const SPlotMenuItem kPlotMenuItems[kPlotMenuItemCount] = {
    {"Energy balance", 0, 0, 3, 0},
    {"Energy balance (TE)", 1, 0, 7, 0},
    {"Energy balance (TM)", 2, 0, 11, 0},
    {"Absorption", 3, 0, 3, 0},
    {"Absorption (TE)", 4, 0, 7, 0},
    {"Absorption (TM)", 5, 0, 11, 0},
    {"Reflected energy", 6, 0, 3, 0},
    {"Reflected energy (TE)", 7, 0, 7, 0},
    {"Reflected energy (TM)", 8, 0, 11, 0},
    {"Transmited energy", 9, 0, 3, 0},
    {"Transmited energy (TE)", 10, 0, 7, 0},
    {"Transmited energy (TM)", 11, 0, 11, 0},
    {"Phase of incident radiation", 12, 0, 15, 0},
    {"Condition number", 13, 0, 15, 0},
    {"Critical angles parameter", 14, 0, 15, 0},
    {"Efficiency", 23, 0, 3, 0},
    {"Efficiency vs. refl. order number", 23, 1, 3, 0},
    {"Efficiency vs. trans. order number", 15, 1, 3, 0},
    {"Efficiency vs. refl. order diffraction angle", 38, 2, 3, 0},
    {"Efficiency vs. trans. order diffraction angle", 31, 2, 3, 0},
    {"Efficiency (TE)", 29, 0, 7, 0},
    {"Efficiency (TE) vs. refl. order number", 29, 1, 7, 0},
    {"Efficiency (TE) vs. trans. order number", 21, 1, 7, 0},
    {"Efficiency (TE) vs. refl. order diffraction angle", 43, 2, 7, 0},
    {"Efficiency (TE) vs. trans. order diffraction angle", 36, 2, 7, 0},
    {"Efficiency (TM)", 30, 0, 11, 0},
    {"Efficiency (TM) vs. refl. order number", 30, 1, 11, 0},
    {"Efficiency (TM) vs. trans. order number", 22, 1, 11, 0},
    {"Efficiency (TM) vs. refl. order diffraction angle", 44, 2, 11, 0},
    {"Efficiency (TM) vs. trans. order diffraction angle", 37, 2, 11, 0},
    {"Phase (TE)", 24, 0, 4, 0},
    {"Phase (TE) vs. refl. order number", 24, 1, 4, 0},
    {"Phase (TE) vs. trans. order number", 16, 1, 4, 0},
    {"Phase (TE) vs. refl. order diffraction angle", 39, 2, 4, 0},
    {"Phase (TE) vs. trans. order diffraction angle", 32, 2, 4, 0},
    {"Phase (TM)", 25, 0, 8, 0},
    {"Phase (TM) vs. refl. order number", 25, 1, 8, 0},
    {"Phase (TM) vs. trans. order number", 17, 1, 8, 0},
    {"Phase (TM) vs. refl. order diffraction angle", 40, 2, 8, 0},
    {"Phase (TM) vs. trans. order diffraction angle", 33, 2, 8, 0},
    {"Amplitude (TE)", 26, 0, 4, 0},
    {"Amplitude (TE) vs. refl. order number", 26, 1, 4, 0},
    {"Amplitude (TE) vs. trans. order number", 18, 1, 4, 0},
    {"Amplitude (TE) vs. refl. order diffraction angle", 41, 2, 4, 0},
    {"Amplitude (TE) vs. trans. order diffraction angle", 34, 2, 4, 0},
    {"Amplitude (TM)", 27, 0, 8, 0},
    {"Amplitude (TM) vs. refl. order number", 27, 1, 8, 0},
    {"Amplitude (TM) vs. trans. order number", 19, 1, 8, 0},
    {"Amplitude (TM) vs. refl. order diffraction angle", 42, 2, 8, 0},
    {"Amplitude (TM) vs. trans. order diffraction angle", 35, 2, 8, 0},
    {"Diffraction angle", 28, 0, 15, 0},
    {"Diffraction angle vs. refl. order number", 28, 1, 15, 0},
    {"Diffraction angle vs. trans. order number", 20, 1, 15, 0},
};
// clang-format on

const SOrderSide kOrderSides[2] = {{"refl.", true}, {"trans.", false}};

// The mask is a set of bits, one bit per polarization type that may show the entry. For a type
// whose bit is 4, masks 4, 7 and 15 match while 3, 8 and 11 do not, so "Phase (TE)" is offered and
// "Phase (TM)" is not.
bool IsPlotMenuItemOffered(const SPlotMenuItem& item, int polarizationType) {
    return (item.polarizationMask & OutputQuantity_PolarizationBit(polarizationType)) != 0;
}

// For example 23 (efficiency, reflected) becomes 15 and 30 becomes 22. Ids outside 23 to 30 pass
// through unchanged, including the reflected "vs. theta" ids 38 to 44, whose transmitted rows lie
// 7 back rather than 8.
int GetOrderSideId(int id, bool reflected) {
    // The transmitted form of a reflected order quantity lies 8 rows before it.
    return !reflected && id >= 23 && id <= 30 ? id - 8 : id;
}

namespace {

// The stored angle (degrees) in the requested axis unit; false for a unit that is no angle,
// the degree value then being stored.
bool StoreAngle(double degrees, int unit, double* value) {
    *value = degrees;
    // The degree value is already in place here, so the degree case has nothing left to compute
    // and the default case still leaves a defined number.
    switch (unit) {
    case AXIS_UNIT_DEG:
        return true;
    case AXIS_UNIT_RADIAN:
        *value = degrees * kRadiansPerDegree;
        return true;
    // 90 degrees become 100 grad. The factor has to stay a floating-point division, as 10 / 9 in
    // integers would give 1.
    case AXIS_UNIT_GRAD:
        *value = degrees * (10.0 / 9.0);
        return true;
    default:
        return false;
    }
}

// Used after ids 0 to 14 have been handled, so of the valid ids a false answer leaves exactly the
// reflected ones, 23 to 30 and 38 to 44.
bool IsTransmittedOrderId(unsigned id) {
    return (id >= 15 && id <= 22) || (id >= 31 && id <= 37);
}

// Reads the value; throws the model's exceptions, which the caller turns into false.
bool ReadValue(CStepOutParams& step, unsigned id, double* value, int unit, int order) {
    // Quantities of the whole step: the order argument plays no part, and the unit matters only
    // for the one angle among them, id 12.
    if (id <= 14) {
        COutParams* out = step.outParams.get();
        if (!out) {
            *value = 0;
            return false;
        }
        switch (id) {
        case 0:
            *value = out->EnergyBalance().GetValue();
            return true;
        case 1:
            *value = out->EnergyBalanceTE().GetValue();
            return true;
        case 2:
            *value = out->EnergyBalanceTM().GetValue();
            return true;
        case 3:
            *value = out->Absorption().GetValue();
            return true;
        case 4:
            *value = out->AbsorptionTE().GetValue();
            return true;
        case 5:
            *value = out->AbsorptionTM().GetValue();
            return true;
        case 6:
            *value = out->ReflectedEnergy().GetValue();
            return true;
        case 7:
            *value = out->ReflectedEnergyTE().GetValue();
            return true;
        case 8:
            *value = out->ReflectedEnergyTM().GetValue();
            return true;
        case 9:
            *value = out->TransmittedEnergy().GetValue();
            return true;
        case 10:
            *value = out->TransmittedEnergyTE().GetValue();
            return true;
        case 11:
            *value = out->TransmittedEnergyTM().GetValue();
            return true;
        case 12:
            return StoreAngle(out->PhaseOfIncidence().GetValueIn(ANGLE_UNIT_DEG), unit, value);
        case 13:
            *value = out->ConditionNumber().GetValue();
            return true;
        // Only id 14 can arrive here, because the enclosing test admits nothing above 14 and 0 to
        // 13 have their own cases.
        default:
            *value = out->CriticalAngles().GetValue();
            return true;
        }
    }
    // Transmitted orders live in their own object of the step, which can be absent even when the
    // reflected results are there; the ids of this branch then have no value.
    if (IsTransmittedOrderId(id)) {
        const COutParamsForTransmittedOrders* trans = step.transmittedOrders.get();
        if (!trans) {
            *value = 0;
            return false;
        }
        // The initial 0 and -1 describe an empty range. Both ends of the range are valid orders,
        // and an order outside it returns false with *value left as the caller passed it, so
        // callers must go by the return value.
        int first = 0;
        int last = -1;
        if (!trans->GetExistingRange(&first, &last) || order < first || order > last)
            return false;
        switch (id) {
        case 16:
        case 17:
        case 32:
        case 33:
            // GetPhase takes only the order and cannot tell TE from TM. When the result holds both
            // polarizations, a phase asked for by a TE or TM id therefore has no value; the
            // amplitudes below follow the same rule.
            if (trans->IsBothPolarizations())
                return false;
            return StoreAngle(trans->GetPhase(order), unit, value);
        case 18:
        case 19:
        case 34:
        case 35:
            if (trans->IsBothPolarizations())
                return false;
            *value = trans->GetAmplitude(order);
            return true;
        case 20:
            // The polar angle needs no polarization test, since ids 20 and 28 are not split into
            // TE and TM.
            return StoreAngle(trans->GetPolarAngle(order), unit, value);
        case 21:
        case 36:
            *value = trans->GetEfficiencyTE(order);
            return true;
        case 22:
        case 37:
            *value = trans->GetEfficiencyTM(order);
            return true;
        default: // 15, 31
            *value = trans->GetEfficiency(order);
            return true;
        }
    }
    COutParams* out = step.outParams.get();
    if (!out) {
        *value = 0;
        return false;
    }
    // The order bounds are checked before any GetAt call, so the arrays below are indexed only
    // with orders from the minimum to the maximum reflected order, both included.
    if (order < out->GetMinReflectedOrder() || order > out->GetMaxReflectedOrder())
        return false;
    switch (id) {
    case 24:
    case 25:
    case 39:
    case 40:
        // The accessor is asked for degrees because StoreAngle converts from degrees only;
        // requesting the axis unit here would convert twice.
        return StoreAngle(out->Phase().GetAt(order).GetValueIn(ANGLE_UNIT_DEG), unit, value);
    case 28:
        return StoreAngle(out->DiffractionAngle().GetAt(order).GetValueIn(ANGLE_UNIT_DEG), unit,
                          value);
    case 26:
    case 27:
    case 41:
    case 42:
        *value = out->Amplitude().GetAt(order).GetValue();
        return true;
    case 29:
    case 43:
        *value = out->EfficiencyTE().GetAt(order).GetValue();
        return true;
    case 30:
    case 44:
        *value = out->EfficiencyTM().GetAt(order).GetValue();
        return true;
    default: // 23, 38
        *value = out->Efficiency().GetAt(order).GetValue();
        return true;
    }
}

// Both limits are included. A NaN fails the comparisons and so counts as outside, which
// HasBalanceWarning relies on in both of its uses.
bool Within(double value, double low, double high) {
    return value >= low && value <= high;
}

} // namespace

// Searches by the id stored in the row, not by position, so the lookup still works if rows are
// reordered. An unknown id gives null, which callers in this file test for.
const SPlottableFunction* GetPlottableFunction(int id) {
    for (const SPlottableFunction& row : kPlottableFunctions)
        if (row.id == id)
            return &row;
    return nullptr;
}

// The two outputs are written only when the id is found; on false they keep the caller's values.
bool FindPlottableFunction(int id, int* valueKind, int* defaultUnit) {
    const SPlottableFunction* row = GetPlottableFunction(id);
    if (!row)
        return false;
    *valueKind = row->valueKind;
    *defaultUnit = row->defaultUnit;
    return true;
}

bool GetPlottableValue(CPlot* /*plot*/, CStepOutParams* step, unsigned id, double* value, int unit,
                       int order) {
    // The null test must come first, as the next one reads the step. Since id is unsigned, a
    // negative number passed in turns into a huge one and is rejected by the same upper bound.
    if (!step || !step->status.ok || id >= kPlottableFunctionCount) {
        *value = 0;
        return false;
    }
    // Accessors may throw while reading a result. A model exception becomes value 0 and false
    // without a message, whereas a memory exception gives the same outcome after being reported.
    try {
        return ReadValue(*step, id, value, unit, order);
    } catch (const CLvxException&) {
        *value = 0;
        return false;
    } catch (const CMemException& e) {
        ReportMemException(e);
        *value = 0;
        return false;
    }
}

bool HasBalanceWarning(const CStepOutParams& step) {
    const COutParams* out = step.outParams.get();
    if (!out || !step.status.ok)
        return false;
    const double balance = out->EnergyBalance().GetValue();
    // A balance outside 0.1 to 9.99, or NaN, gets no warning at all: 0.05 returns false here,
    // although it is far from 1.
    if (!Within(balance, 0.1, 9.99))
        return false;
    // Only one polarized balance is examined: TE for a TE result, TM for every other type.
    const double polarized = out->PolarizationType().GetValue() == OUT_POLARIZATION_TE
                                 ? out->EnergyBalanceTE().GetValue()
                                 : out->EnergyBalanceTM().GetValue();
    // All three conditions must hold, so a total balance near 1 still warns when the absorption is
    // negative or the polarized balance strays from 1 by more than 0.1.
    const bool sound = Within(balance, 0.9, 1.1) && out->Absorption().GetValue() >= 0 &&
                       Within(polarized, 0.9, 1.1);
    return !sound;
}

// Global quantities return their bare name and ignore the order and axis arguments. An order
// quantity such as id 23 gives "Efficiency of refl. orders" over an order axis, and otherwise
// "Efficiency of refl. order #-1" for orderOrStep -1.
std::string GetFunctionName(int id, int variant, int orderOrStep, int xAxisType, int yAxisType) {
    const SPlottableFunction* row = GetPlottableFunction(id);
    if (!row)
        return "Unnamed";
    if (row->family == PLOTTABLE_GLOBAL)
        return row->name;
    // Over an order axis the curve shows every order of the step: the name is a plural.
    const bool overOrders =
        variant == PLOT_VS_ORDER &&
        ((yAxisType == AXIS_TYPE_REAL &&
          (xAxisType == AXIS_TYPE_DISCRETE || xAxisType == AXIS_TYPE_DIFFRACTION_ANGLE)) ||
         (yAxisType == AXIS_TYPE_ANGLE && xAxisType == AXIS_TYPE_DISCRETE));
    // The format appends an "s" to the singular names of the order family. The "vs. theta" names
    // already contain "orders" and are returned as they stand.
    if (overOrders)
        return row->family == PLOTTABLE_ORDER ? FormatC("%ss", row->name) : row->name;
    return FormatC("%s #%i", row->name, orderOrStep);
}

// With range number 2 and step 4, and no fixed step, the caption reads as the short name followed
// by " - Range #2, Step #5". The step is counted from 0 and shown from 1. The prefix appears only
// together with a fixed step, and item and squareScanIndex matter only for the layer/border class.
std::string GetScanStepCaption(int kind, int parameterClass, int withStep, int range, int step,
                               int fixedStep, int item, bool nameOnly, int squareScanIndex,
                               const std::string& prefix) {
    if (!IsOpenResultScanned())
        return "No scanning";
    CScanParams* plan = GetOpenScanParams();
    // The empty name and number 0 are what the caption falls back on for an unknown parameter
    // class. The buffer must remain an array in this function, since sizeof supplies its length to
    // the name lookups.
    char shortName[40] = "";
    int number = 0;
    switch (parameterClass) {
    case FUNCTION_KEY_CLASS_INT: {
        ScanInt_GetKindShortName(plan, kind, shortName, sizeof shortName);
        int start, end, stepValue, n, l, column;
        bool nOwn, lOwn;
        // Of everything the range lookup returns, only the last output, the range's number, goes
        // into the caption; the other variables just satisfy the call.
        ScanInt_GetRange(plan, kind, range, &start, &end, &stepValue, &n, &l, &nOwn, &lOwn, &column,
                         &number);
        break;
    }
    case FUNCTION_KEY_CLASS_REAL: {
        ScanReal_GetKindShortName(plan, kind, shortName, sizeof shortName);
        double start, end, stepValue;
        int n, l, column;
        bool nOwn, lOwn;
        ScanReal_GetRange(plan, kind, range, &start, &end, &stepValue, &n, &l, &nOwn, &lOwn,
                          &column, &number);
        break;
    }
    case FUNCTION_KEY_CLASS_ITEM: {
        ScanLB_GetKindShortName(plan, kind, shortName, sizeof shortName);
        double start, end, stepValue;
        int n, l;
        bool nOwn, lOwn, used;
        // Unlike the other two classes, a range is identified here by the item and the 2D scanning
        // index as well as by its kind and position.
        ScanLB_GetRange(plan, kind, item, range, &start, &end, &stepValue, &n, &l, &nOwn, &lOwn,
                        squareScanIndex, &number, &used);
        break;
    }
    default:
        break;
    }
    // This exit comes after the switch because it needs the short name found there; range, step
    // and prefix are left out of the result.
    if (nameOnly)
        return std::string(shortName) + "@";
    std::string caption;
    if (fixedStep != -1)
        caption = prefix + FormatC(" Step #%i", fixedStep);
    caption += shortName;
    caption += FormatC(" - Range #%i", number);
    if (withStep != 0)
        caption += FormatC(", Step #%i", step + 1);
    return caption;
}
