/*
 * Answers questions about the far-field quantities from one constant table in which the position
 * of a row is the quantity index. The accessors for single fields go through RowOf, which
 * substitutes a fallback row for an index outside the table; only OutputQuantity_GetInfo hands the
 * caller a null. A quantity is offered when its polarization mask shares a bit with the single bit
 * derived from the task's polarization type. The data is constant, so the calls need no set-up and
 * no particular order.
 */
#include "model/output_quantity.h"

#include <array>
#include <cstddef>

namespace {

// Masks: the totals exist for non-polarised and general light (their TE and TM parts also for
// that single polarization), amplitudes and phases only for a single polarization.
constexpr int32_t kNpGen = OUTPUT_POL_NON_POLARIZED | OUTPUT_POL_GENERAL;
// With the header's bits, kNpGen is 1 | 2 = 3, this mask 7, the TM one 11 and kAll 15.
constexpr int32_t kNpGenTE = kNpGen | OUTPUT_POL_TE;
constexpr int32_t kNpGenTM = kNpGen | OUTPUT_POL_TM;
constexpr int32_t kAll = kNpGen | OUTPUT_POL_TE | OUTPUT_POL_TM;

// The initialiser is positional and must follow the field order of OutputQuantityInfo. The angle
// flag is stored inverted, as unitless, and the two literal zeros fill defaultAngleUnit and spare.
constexpr OutputQuantityInfo Row(int index, bool angle, const char* name, const char* shortName,
                                 bool hasOrder, int32_t mask) {
    return OutputQuantityInfo{index, angle ? 0 : 1, 0, 0, name, shortName, hasOrder, mask};
}

// Lookup goes by position and never compares the index field, so a row must stand where its first
// argument says. A surplus row does not compile, but a missing one would leave a zeroed last entry
// with null names.
constexpr std::array<OutputQuantityInfo, kOutputQuantityCount> kQuantities = {
    Row(0, false, "Energy balance", "Bal.", false, kNpGen),
    Row(1, false, "Energy balance (TE)", "Bal.(TE)", false, kNpGenTE),
    Row(2, false, "Energy balance (TM)", "Bal.(TM)", false, kNpGenTM),
    Row(3, false, "Absorption", "Abs.", false, kNpGen),
    Row(4, false, "Absorption (TE)", "Abs.(TE)", false, kNpGenTE),
    Row(5, false, "Absorption (TM)", "Abs.(TM)", false, kNpGenTM),
    Row(6, false, "Reflected energy", "Refl.En.", false, kNpGen),
    Row(7, false, "Reflected energy (TE)", "Refl.En.(TE)", false, kNpGenTE),
    Row(8, false, "Reflected energy (TM)", "Refl.En.(TM)", false, kNpGenTM),
    Row(9, false, "Transmited energy", "Trans.En", false, kNpGen),
    Row(10, false, "Transmited energy (TE)", "Trans.En.(TE)", false, kNpGenTE),
    Row(11, false, "Transmited energy (TM)", "Trans.En.(TM)", false, kNpGenTM),
    Row(12, true, "Phase of incident radiation", "Phase of i.r.", false, kAll),
    Row(13, false, "Condition number", "Cond.num.", false, kAll),
    Row(14, false, "Critical angles parameter", "Crit.ang.par.", false, kAll),
    Row(15, true, "Diffraction angle of order", "Theta", true, kAll),
    Row(16, false, "Efficiency of order", "Eff.", true, kNpGen),
    Row(17, true, "Phase (TE) of order", "Phase TE", true, OUTPUT_POL_TE),
    Row(18, true, "Phase (TM) of order", "Phase TM", true, OUTPUT_POL_TM),
    Row(19, false, "Amplitude (TE) of order", "Ampl.TE", true, OUTPUT_POL_TE),
    Row(20, false, "Amplitude (TM) of order", "Ampl.TM", true, OUTPUT_POL_TM),
    Row(21, false, "Efficiency (TE) of order", "Eff.TE", true, kNpGenTE),
    Row(22, false, "Efficiency (TM) of order", "Eff.TM", true, kNpGenTM),
};

// Callers make keys only for the rows of the table; a key read from a damaged table file may
// still name another index, and is shown with these names.
constexpr OutputQuantityInfo kUnknown = {-1, 1, 0, 0, "Unknown quantity", "Unknown", false, 0};

const OutputQuantityInfo& RowOf(int quantity) {
    const OutputQuantityInfo* info = OutputQuantity_GetInfo(quantity);
    return info ? *info : kUnknown;
}

} // namespace

const OutputQuantityInfo* OutputQuantity_GetInfo(int quantity) {
    // The check must precede the cast, which would turn a negative index into a huge one.
    if (quantity < 0 || quantity >= kOutputQuantityCount)
        return nullptr;
    return &kQuantities[static_cast<size_t>(quantity)];
}

const char* OutputQuantity_GetName(int quantity) {
    return RowOf(quantity).name;
}

const char* OutputQuantity_GetShortName(int quantity) {
    return RowOf(quantity).shortName;
}

bool OutputQuantity_HasOrder(int quantity) {
    return RowOf(quantity).hasOrder;
}

int OutputQuantity_IsUnitless(int quantity) {
    return RowOf(quantity).unitless;
}

int OutputQuantity_GetDefaultAngleUnit(int quantity) {
    return RowOf(quantity).defaultAngleUnit;
}

int OutputQuantity_GetPolarizationMask(int quantity) {
    return RowOf(quantity).polarizationMask;
}

int OutputQuantity_PolarizationBit(int polarizationType) {
    switch (polarizationType) {
    case 0:
        return OUTPUT_POL_TE;
    case 1:
        return OUTPUT_POL_TM;
    case 2:
        return OUTPUT_POL_NON_POLARIZED;
    case 3:
        return OUTPUT_POL_GENERAL;
    default:
        return 0;
    }
}

bool OutputQuantity_IsOffered(int quantity, int polarizationType) {
    // Quantity 21 has mask 7: type 0 gives 7 & 4 = 4, offered; type 1 gives 7 & 8 = 0, not
    // offered. An unknown type or quantity contributes 0, so the result is false.
    return (OutputQuantity_GetPolarizationMask(quantity) &
            OutputQuantity_PolarizationBit(polarizationType)) != 0;
}
