// Units of the described parameters.
//
// Every parameter belongs to one of eight unit families and stores its value in the family's
// base unit named by its description. Real parameters can be shown and typed in any unit of
// their family; the stored value never changes unit, only the display scale and the number of
// digits shown do. A unit's factor says how many of it make one reference quantity of its
// family (a metre for lengths, half a turn for angles), so a value in unit `to` is the value in
// unit `from` times factor[to] / factor[from].
//
// Three length units have factors that follow the current problem: "1/d" (lengths in grating
// periods), "1/wavelength" (lengths in wavelengths) and "eV" (photon energy). They are held by
// one process-wide object, CRunTimeUnitFactors, written by the interactive input views and read
// atomically, so that no thread ever sees a torn factor.
#pragma once

#include <atomic>
#include <cstdint>

// One unit of a family.
struct SUnitDef {
    double factor;          // units per reference quantity of the family
    int32_t widthShift;     // change of the printed field width in this unit
    int32_t precisionShift; // change of the number of decimals in this unit
    const char* name;       // shown after a value and typed after a number
};

// One family: its unit rows, their number and the family's name.
struct SUnitFamily {
    const SUnitDef* units;
    int32_t count;
    const char* name;
};

constexpr SUnitDef InitUnitDef(double factor, int widthShift, int precisionShift,
                               const char* name) {
    return SUnitDef{factor, widthShift, precisionShift, name};
}

constexpr SUnitFamily InitUnitFamily(const SUnitDef* units, int count, const char* name) {
    return SUnitFamily{units, count, name};
}

// Family numbers.
enum UnitFamilyNumber : int32_t {
    UNIT_FAMILY_LENGTH = 0,
    UNIT_FAMILY_ANGLE = 1,
    UNIT_FAMILY_FREQUENCY = 2,
    UNIT_FAMILY_INVERSE_AMOUNT = 3,
    UNIT_FAMILY_AMOUNT = 4,
    UNIT_FAMILY_ENUMERATION = 5,
    UNIT_FAMILY_REAL = 6,
    UNIT_FAMILY_STRING = 7,
};
constexpr int kUnitFamilyCount = 8;

// Unit indices of the families that have more than one unit (the row in the family's table).
enum LengthUnitIndex : int32_t {
    LENGTH_UNIT_A = 0,
    LENGTH_UNIT_NM = 1,
    LENGTH_UNIT_MKM = 2,
    LENGTH_UNIT_MM = 3,
    LENGTH_UNIT_M = 4,
    LENGTH_UNIT_INVERSE_PERIOD = 5,     // "1/d"
    LENGTH_UNIT_INVERSE_WAVELENGTH = 6, // "1/wavelength"
    LENGTH_UNIT_EV = 7,                 // "eV"
};
enum AngleUnitIndex : int32_t { ANGLE_UNIT_DEG = 0, ANGLE_UNIT_GRAD = 1, ANGLE_UNIT_RADIAN = 2 };
enum AmountUnitIndex : int32_t { AMOUNT_UNIT_PLAIN = 0, AMOUNT_UNIT_PERCENT = 1 };
enum RealUnitIndex : int32_t { REAL_UNIT_PLAIN = 0, REAL_UNIT_PERCENT = 1 };

// Photon energy times wavelength, h·c, in eV·nm: E[eV] = 1239.85 / lambda[nm]. The same
// constant is used everywhere the suite converts between the two.
constexpr double kElectronVoltNanometre = 1239.85;

// The identity of a unit: its row in the family's table, then the family number.
class CUnitId {
public:
    constexpr CUnitId() = default;
    constexpr CUnitId(int index, int family) : m_index(index), m_family(family) {}

    constexpr int GetIndex() const { return m_index; }
    constexpr void SetIndex(int index) { m_index = index; }
    constexpr int GetFamily() const { return m_family; }

    constexpr bool operator==(const CUnitId&) const = default;

private:
    int32_t m_index = 0;
    int32_t m_family = 0;
};

// The family table, indexed by family number; CLvxException 2 for a number outside 0..7.
const SUnitFamily& GetUnitFamily(int family);
// Number of units of a family.
int GetUnitCount(int family);
// True when unit is a row of the family.
bool IsValidUnit(int family, int unit);
// The name of a unit; CLvxException 2 for a unit outside its family.
const char* GetUnitName(int family, int unit);
// The factor of a unit, the run-time factor for "1/d", "1/wavelength" and "eV" (the factor
// stored in their table rows is only their starting value 1). CLvxException 2 for a unit
// outside its family.
double GetUnitFactor(int family, int unit);

// The three conversion rules between two units of one family (from is the base unit when the
// parameter model applies them): a value in `to` = value in `from` × UnitScale.
double UnitScale(int family, int from, int to);
int UnitPrecisionShift(int family, int from, int to);
int UnitWidthShift(int family, int from, int to);

// The factors of the three length units that follow the current grating and light. The one
// instance belongs to the unit table; the input views are its only writers. Each factor is an
// atomic, so a reader on another thread sees either the old or the new value, never a mix.
class CRunTimeUnitFactors {
public:
    static CRunTimeUnitFactors& Instance();

    void SetInversePeriod(double factor) { m_inversePeriod.store(factor); }
    void SetInverseWavelength(double factor) { m_inverseWavelength.store(factor); }
    void SetElectronVolt(double factor) { m_electronVolt.store(factor); }
    double GetInversePeriod() const { return m_inversePeriod.load(); }
    double GetInverseWavelength() const { return m_inverseWavelength.load(); }
    double GetElectronVolt() const { return m_electronVolt.load(); }

    CRunTimeUnitFactors(const CRunTimeUnitFactors&) = delete;
    CRunTimeUnitFactors& operator=(const CRunTimeUnitFactors&) = delete;

private:
    CRunTimeUnitFactors() = default;

    // All three are 1 until the input views first set them.
    std::atomic<double> m_inversePeriod{1.0};
    std::atomic<double> m_inverseWavelength{1.0};
    std::atomic<double> m_electronVolt{1.0};
};

// factor of "1/d" = 1 / (grating period in metres): a length shown in "1/d" is in periods.
void SetInversePeriodUnitFactor(double factor);
// factor of "1/wavelength" = 1 / (wavelength in metres): a length in wavelengths.
void SetInverseWavelengthUnitFactor(double factor);
// factor of "eV" = 1239.85 / (wavelength in nm) / (wavelength in m). With it the wavelength
// itself (base unit nm, factor 1e9) shows as 1239.85 / lambda[nm], its photon energy; every
// other length uses the same linear scale.
void SetElectronVoltUnitFactor(double factor);
