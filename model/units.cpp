/*
 * Answers lookups of unit names, factors and shifts from constant tables, one table per family.
 * GetUnitFamily and the local UnitRow do the range checks for the throwing lookups, which then
 * index without further tests. GetUnitFactor is where the process-wide run-time factors replace
 * the table value for three length units, so UnitScale follows them too, while names and shifts
 * come from the rows alone.
 */
#include "model/units.h"

#include "common/constants.h"
#include "model/lvx_exception.h"

namespace {

// The unit rows are constant tables: they are complete before any code runs, so description
// tables and blocks built during start-up can already use them.

constexpr SUnitDef kLengthUnits[] = {
    InitUnitDef(1e10, -10, 10, "A"),
    InitUnitDef(1e9, -9, 9, "nm"),
    InitUnitDef(1e6, -6, 6, "mkm"),
    InitUnitDef(1000, -3, 3, "mm"),
    InitUnitDef(1, 0, 0, "m"),
    // Run-time factors (CRunTimeUnitFactors); 1 is their value until first set.
    InitUnitDef(1, 0, 0, "1/d"),
    InitUnitDef(1, 0, 0, "1/wavelength"),
    // An energy shows as many digits as a wavelength in nm.
    InitUnitDef(1, -9, 9, "eV"),
};

constexpr SUnitDef kAngleUnits[] = {
    InitUnitDef(180, -2, 2, "deg"),
    InitUnitDef(200, -2, 2, "grad"),
    InitUnitDef(kPi, 0, 0, "radian"),
};

constexpr SUnitDef kFrequencyUnits[] = {InitUnitDef(1, 0, 0, "1/mm")};
constexpr SUnitDef kInverseAmountUnits[] = {InitUnitDef(1, 0, 0, "")};
// Integers never convert, so the "%" of the amount family carries factor 1 like the plain unit.
constexpr SUnitDef kAmountUnits[] = {InitUnitDef(1, 0, 0, ""), InitUnitDef(1, 0, 0, "%")};
constexpr SUnitDef kEnumerationUnits[] = {InitUnitDef(1, 0, 0, "enum")};
constexpr SUnitDef kRealUnits[] = {InitUnitDef(1, 0, 0, ""), InitUnitDef(100, -2, 2, "%")};
constexpr SUnitDef kStringUnits[] = {InitUnitDef(1, 0, 0, "")};

// Takes the table by reference so that its length is deduced: a row added to a table is counted
// without another edit.
template <int N> constexpr int Count(const SUnitDef (&)[N]) {
    return N;
}

// The position here is the family number, so the order must follow UnitFamilyNumber, just as the
// rows of a table must follow its unit index enum.
constexpr SUnitFamily kFamilies[kUnitFamilyCount] = {
    InitUnitFamily(kLengthUnits, Count(kLengthUnits), "length unit"),
    InitUnitFamily(kAngleUnits, Count(kAngleUnits), "angle unit"),
    InitUnitFamily(kFrequencyUnits, Count(kFrequencyUnits), "frequency  unit"),
    InitUnitFamily(kInverseAmountUnits, Count(kInverseAmountUnits), "inverse amount unit"),
    InitUnitFamily(kAmountUnits, Count(kAmountUnits), "amount unit"),
    InitUnitFamily(kEnumerationUnits, Count(kEnumerationUnits), "enumeration unit"),
    InitUnitFamily(kRealUnits, Count(kRealUnits), "real unit"),
    InitUnitFamily(kStringUnits, Count(kStringUnits), "string unit"),
};

const SUnitDef& UnitRow(int family, int unit) {
    const SUnitFamily& f = GetUnitFamily(family);
    if (unit < 0 || unit >= f.count)
        throw CLvxException(LVX_ILLEGAL_UNIT);
    return f.units[unit];
}

} // namespace

const SUnitFamily& GetUnitFamily(int family) {
    if (family < 0 || family >= kUnitFamilyCount)
        throw CLvxException(LVX_ILLEGAL_UNIT);
    return kFamilies[family];
}

int GetUnitCount(int family) {
    return GetUnitFamily(family).count;
}

// The family is tested before it indexes kFamilies; a bad number gives false here instead of an
// exception.
bool IsValidUnit(int family, int unit) {
    return family >= 0 && family < kUnitFamilyCount && unit >= 0 && unit < kFamilies[family].count;
}

const char* GetUnitName(int family, int unit) {
    return UnitRow(family, unit).name;
}

// The row is fetched first even for a run-time unit, so an illegal index throws before the switch
// is reached.
double GetUnitFactor(int family, int unit) {
    const SUnitDef& row = UnitRow(family, unit);
    if (family == UNIT_FAMILY_LENGTH) {
        const CRunTimeUnitFactors& rt = CRunTimeUnitFactors::Instance();
        switch (unit) {
        case LENGTH_UNIT_INVERSE_PERIOD:
            return rt.GetInversePeriod();
        case LENGTH_UNIT_INVERSE_WAVELENGTH:
            return rt.GetInverseWavelength();
        case LENGTH_UNIT_EV:
            return rt.GetElectronVolt();
        default:
            break;
        }
    }
    return row.factor;
}

// From nm to mkm the scale is 1e6 / 1e9 = 0.001, so 500 nm gives 0.5. With "1/d" set to 5e5 (a
// period of 2 mkm), 1000 nm gives 1000 * 5e5 / 1e9 = 0.5 periods.
double UnitScale(int family, int from, int to) {
    return GetUnitFactor(family, to) / GetUnitFactor(family, from);
}

// Uses the fixed rows, so setting a run-time factor never alters the shift; between nm and eV it
// is 9 - 9 = 0.
int UnitPrecisionShift(int family, int from, int to) {
    return UnitRow(family, to).precisionShift - UnitRow(family, from).precisionShift;
}

int UnitWidthShift(int family, int from, int to) {
    return UnitRow(family, to).widthShift - UnitRow(family, from).widthShift;
}

// Built on the first call, which the language makes thread-safe, so code running during start-up
// can use it whatever the initialisation order.
CRunTimeUnitFactors& CRunTimeUnitFactors::Instance() {
    static CRunTimeUnitFactors instance;
    return instance;
}

// Each setter stores one factor by itself: a reader between two setter calls can meet a new period
// together with an old wavelength.
void SetInversePeriodUnitFactor(double factor) {
    CRunTimeUnitFactors::Instance().SetInversePeriod(factor);
}

void SetInverseWavelengthUnitFactor(double factor) {
    CRunTimeUnitFactors::Instance().SetInverseWavelength(factor);
}

void SetElectronVoltUnitFactor(double factor) {
    CRunTimeUnitFactors::Instance().SetElectronVolt(factor);
}
