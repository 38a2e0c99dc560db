/*
 * Maps axis unit codes to display names, plan unit codes and unit-family indices, and rescales
 * coordinates between units. An enum value indexes the name and plan tables directly, so the order
 * of each table must match its enum. The range tests sort units into families; GetAxisUnitFactor
 * uses them to choose between a table factor, a route through micrometres and refusal.
 * ConvertAxisValue applies that factor and turns to the reciprocal energy relation where a factor
 * cannot exist. No state is kept between calls.
 */
#include "gui/core/function_units.h"

#include "model/scan_params.h"
#include "model/units.h"

namespace {

const char* const kAxisTypeNames[kAxisTypeCount] = {
    "Length", "Angle", "Inverse length", "Real", "Discrete", "Difraction angle",
};

const char* const kAxisUnitNames[kAxisUnitCount] = {
    "",     "%",        "nm",           "A",   "m",      "mm",   "mkm",
    "1/mm", "1/period", "1/wavelength", "deg", "radian", "grad", "eV",
};

// The plan's unit code of each axis unit (the plan has neither percent nor eV).
const int kParamUnitOfAxisUnit[kAxisUnitCount] = {
    SCAN_UNIT_NONE,       SCAN_UNIT_NONE,
    SCAN_UNIT_NM,         SCAN_UNIT_A,
    SCAN_UNIT_M,          SCAN_UNIT_MM,
    SCAN_UNIT_MKM,        SCAN_UNIT_PER_MM,
    SCAN_UNIT_PER_PERIOD, SCAN_UNIT_PER_WAVELENGTH,
    SCAN_UNIT_DEG,        SCAN_UNIT_RADIAN,
    SCAN_UNIT_GRAD,       SCAN_UNIT_NONE,
};

// Relies on nm, A, m, mm and mkm having consecutive codes (2 to 6); a code inserted or moved there
// changes what counts as an absolute length.
bool IsAbsoluteLength(int unit) {
    return unit >= AXIS_UNIT_NM && unit <= AXIS_UNIT_MKM;
}
// 1/mm (code 7) lies between the absolute and the relative lengths and is left out; a single range
// test from 2 to 9 would let it in.
bool IsLength(int unit) {
    return IsAbsoluteLength(unit) || unit == AXIS_UNIT_PER_PERIOD ||
           unit == AXIS_UNIT_PER_WAVELENGTH;
}
bool IsAngle(int unit) {
    return unit >= AXIS_UNIT_DEG && unit <= AXIS_UNIT_GRAD;
}

// The micrometres in one `unit` of length: an absolute unit by the unit table's factors, a
// relative one by the period or the wavelength (both in micrometres).
double MicrometresPer(int unit, double period, double wavelength) {
    if (unit == AXIS_UNIT_PER_PERIOD)
        return period;
    if (unit == AXIS_UNIT_PER_WAVELENGTH)
        return wavelength;
    return UnitScale(UNIT_FAMILY_LENGTH, UnitKindGroup(unit), LENGTH_UNIT_MKM);
}

} // namespace

const char* GetAxisTypeName(int axisType) {
    return axisType >= 0 && axisType < kAxisTypeCount ? kAxisTypeNames[axisType] : "";
}

const char* GetAxisUnitName(int axisUnit) {
    return axisUnit >= 0 && axisUnit < kAxisUnitCount ? kAxisUnitNames[axisUnit] : "";
}

bool IsUnitValidForAxisType(int unit, int axisType) {
    switch (axisType) {
    case AXIS_TYPE_LENGTH:
        // eV is allowed on a length axis, yet ConvertAxisValue moves between the two only when its
        // caller passes allowEnergy.
        return IsLength(unit) || unit == AXIS_UNIT_EV;
    case AXIS_TYPE_ANGLE:
    case AXIS_TYPE_DIFFRACTION_ANGLE:
        return IsAngle(unit);
    case AXIS_TYPE_INVERSE_LENGTH:
        return unit == AXIS_UNIT_PER_MM;
    case AXIS_TYPE_REAL:
        return unit == AXIS_UNIT_NONE;
    case AXIS_TYPE_DISCRETE:
        return unit == AXIS_UNIT_NONE || unit == AXIS_UNIT_PERCENT;
    default:
        return false;
    }
}

int DefaultUnitForAxisType(int axisType) {
    switch (axisType) {
    case AXIS_TYPE_LENGTH:
        return AXIS_UNIT_NM;
    case AXIS_TYPE_ANGLE:
    case AXIS_TYPE_DIFFRACTION_ANGLE:
        return AXIS_UNIT_DEG;
    case AXIS_TYPE_INVERSE_LENGTH:
        return AXIS_UNIT_PER_MM;
    default:
        return AXIS_UNIT_NONE;
    }
}

int AxisUnitFromParamUnit(int paramUnit) {
    // Unitless, percent and eV all map to SCAN_UNIT_NONE, so the search is limited to real plan
    // codes. Each of those occurs once in the table, which makes the first match the only one.
    if (paramUnit < SCAN_UNIT_A || paramUnit > SCAN_UNIT_PER_MM)
        return AXIS_UNIT_NONE;
    for (int unit = 0; unit < kAxisUnitCount; ++unit)
        if (kParamUnitOfAxisUnit[unit] == paramUnit)
            return unit;
    return AXIS_UNIT_NONE;
}

int ParamUnitFromAxisUnit(int axisUnit) {
    return axisUnit >= 0 && axisUnit < kAxisUnitCount ? kParamUnitOfAxisUnit[axisUnit]
                                                      : SCAN_UNIT_NONE;
}

// The result does not tell its family, so the caller has to settle that first, as
// GetAxisUnitFactor does with IsAbsoluteLength and IsAngle before calling UnitScale.
int UnitKindGroup(int axisUnit) {
    switch (axisUnit) {
    case AXIS_UNIT_PERCENT:
        return AMOUNT_UNIT_PERCENT;
    case AXIS_UNIT_NM:
        return LENGTH_UNIT_NM;
    case AXIS_UNIT_A:
        return LENGTH_UNIT_A;
    case AXIS_UNIT_M:
        return LENGTH_UNIT_M;
    case AXIS_UNIT_MM:
        return LENGTH_UNIT_MM;
    case AXIS_UNIT_MKM:
        return LENGTH_UNIT_MKM;
    case AXIS_UNIT_PER_PERIOD:
        return LENGTH_UNIT_INVERSE_PERIOD;
    case AXIS_UNIT_PER_WAVELENGTH:
        return LENGTH_UNIT_INVERSE_WAVELENGTH;
    case AXIS_UNIT_DEG:
        return ANGLE_UNIT_DEG;
    case AXIS_UNIT_RADIAN:
        return ANGLE_UNIT_RADIAN;
    case AXIS_UNIT_GRAD:
        return ANGLE_UNIT_GRAD;
    default:
        return 0;
    }
}

bool GetAxisUnitFactor(int from, int to, double period, double wavelength, double* factor) {
    *factor = 1.0;
    // Comes before the family tests so that units without any conversion, such as 1/mm, still
    // convert to themselves.
    if (from == to)
        return true;
    if (IsAbsoluteLength(from) && IsAbsoluteLength(to)) {
        *factor = UnitScale(UNIT_FAMILY_LENGTH, UnitKindGroup(from), UnitKindGroup(to));
        return true;
    }
    // Reached when at least one side is relative. With a period of 2 micrometres, 1/period to nm
    // gives 2 / 0.001 = 2000, so 1.5 becomes 3000 nm. The target's period or wavelength is the
    // divisor here and must not be zero.
    if (IsLength(from) && IsLength(to)) {
        // Through micrometres: a relative unit is one period (or wavelength) long.
        *factor = MicrometresPer(from, period, wavelength) / MicrometresPer(to, period, wavelength);
        return true;
    }
    if (IsAngle(from) && IsAngle(to)) {
        *factor = UnitScale(UNIT_FAMILY_ANGLE, UnitKindGroup(from), UnitKindGroup(to));
        return true;
    }
    return false;
}

bool ConvertAxisValue(double* value, int from, int to, double period, double wavelength,
                      bool allowEnergy) {
    double f = 1.0;
    if (GetAxisUnitFactor(from, to, period, wavelength, &f)) {
        *value *= f;
        return true;
    }
    if (!allowEnergy)
        return false;
    // E[eV] = 1239.85 / lambda[nm], and the way back is the same relation.
    if (to == AXIS_UNIT_EV && IsLength(from)) {
        // The result needs no check, since both units are lengths. For 0.5 mkm, f is 1000, giving
        // 500 nm and about 2.48 eV.
        GetAxisUnitFactor(from, AXIS_UNIT_NM, period, wavelength, &f);
        *value = kElectronVoltNanometre / (f * *value);
        return true;
    }
    if (from == AXIS_UNIT_EV && IsLength(to)) {
        // Here f leads from nm to the target, so dividing the energy by it scales the resulting
        // wavelength by f: 2 eV to mkm is 1239.85 / (2 / 0.001), about 0.62.
        GetAxisUnitFactor(AXIS_UNIT_NM, to, period, wavelength, &f);
        *value = kElectronVoltNanometre / (*value / f);
        return true;
    }
    return false;
}
