// The output quantities: the 23 far-field results a result table can show as a column.
//
// Row i of the static table describes quantity i: its long and short name, whether it exists
// per diffraction order, whether it is an angle (its captions then name an angle unit) and for
// which polarizations of the incident light it exists. The names are shown in table headers
// and dialogs and stored in table definitions; they keep their historic spelling
// ("Transmited", "Trans.En").
#pragma once

#include <cstdint>

constexpr int kOutputQuantityCount = 23;

// Polarization bits of the quantity masks.
enum OutputPolarizationBit : int32_t {
    OUTPUT_POL_NON_POLARIZED = 1,
    OUTPUT_POL_GENERAL = 2,
    OUTPUT_POL_TE = 4,
    OUTPUT_POL_TM = 8,
};

// Quantity indices, the rows of the table.
enum OutputQuantityIndex : int32_t {
    OUTPUT_ENERGY_BALANCE = 0,
    OUTPUT_ENERGY_BALANCE_TE = 1,
    OUTPUT_ENERGY_BALANCE_TM = 2,
    OUTPUT_ABSORPTION = 3,
    OUTPUT_ABSORPTION_TE = 4,
    OUTPUT_ABSORPTION_TM = 5,
    OUTPUT_REFLECTED_ENERGY = 6,
    OUTPUT_REFLECTED_ENERGY_TE = 7,
    OUTPUT_REFLECTED_ENERGY_TM = 8,
    OUTPUT_TRANSMITTED_ENERGY = 9,
    OUTPUT_TRANSMITTED_ENERGY_TE = 10,
    OUTPUT_TRANSMITTED_ENERGY_TM = 11,
    OUTPUT_PHASE_OF_INCIDENCE = 12,
    OUTPUT_CONDITION_NUMBER = 13,
    OUTPUT_CRITICAL_ANGLES = 14,
    OUTPUT_DIFFRACTION_ANGLE = 15, // the quantities from here on exist per order
    OUTPUT_EFFICIENCY = 16,
    OUTPUT_PHASE_TE = 17,
    OUTPUT_PHASE_TM = 18,
    OUTPUT_AMPLITUDE_TE = 19,
    OUTPUT_AMPLITUDE_TM = 20,
    OUTPUT_EFFICIENCY_TE = 21,
    OUTPUT_EFFICIENCY_TM = 22,
};

struct OutputQuantityInfo {
    int32_t index;            // equal to the row number
    int32_t unitless;         // 1 without unit, 0 for an angle whose caption names its unit
    int32_t defaultAngleUnit; // 0 ("deg") in every row
    int32_t spare;            // 0 in every row
    const char* name;
    const char* shortName;
    bool hasOrder; // exists per diffraction order
    int32_t polarizationMask;
};

// The row of a quantity, or null outside 0 … 22.
const OutputQuantityInfo* OutputQuantity_GetInfo(int quantity);

// Accessors over the table. A quantity index outside 0 … 22 has no row: its names are
// "Unknown quantity" and "Unknown", it has no order, is unitless with angle unit 0 and is
// offered for no polarization.
const char* OutputQuantity_GetName(int quantity);
const char* OutputQuantity_GetShortName(int quantity);
bool OutputQuantity_HasOrder(int quantity);
int OutputQuantity_IsUnitless(int quantity);
int OutputQuantity_GetDefaultAngleUnit(int quantity);
int OutputQuantity_GetPolarizationMask(int quantity);

// The mask bit of the input's "type of polarization": 0 (TE) → 4, 1 (TM) → 8,
// 2 (non-polarised) → 1, 3 (general) → 2, any other value → 0.
int OutputQuantity_PolarizationBit(int polarizationType);
// True when the quantity is offered for a task of that polarization type.
bool OutputQuantity_IsOffered(int quantity, int polarizationType);
