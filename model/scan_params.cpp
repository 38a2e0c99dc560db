/*
 * Constant tables describe the scannable parameters and hold the error and unit texts; around them
 * sit plan operations that concern no single range: resetting tables, handing out the default N
 * and L, and converting units. A unit name becomes a code, the code gives its group, and the group
 * selects the branch that yields the conversion factor. Rows and texts are found by enum value, so
 * their order must follow the enums in the header. Conversions to or from relative units read the
 * plan's period and wavelength, so a factor obtained before either changes no longer fits
 * afterwards.
 */
#include "model/scan_params.h"

#include "common/constants.h"
#include "model/scan_detail.h"

#include <cfloat>
#include <cmath>
#include <cstring>

// Kind tables. Minimum, maximum and width describe the input parameter each kind stands
// for; the plan itself only uses the default value and unit, the decimals and the group.
const ScanKindInfo kScanRealKindInfo[kScanRealKinds] = {
    {0.001, DBL_MAX, 1, 10, 5, SCAN_UNIT_GROUP_LENGTH, SCAN_UNIT_MM, 1.0, "Wave front radius",
     "Wave fr. rad."},
    {0.01, 1e11, 800, 12, 4, SCAN_UNIT_GROUP_LENGTH, SCAN_UNIT_NM, 1.0, "Wavelength", "Wav."},
    {-kGrazingDegrees, kGrazingDegrees, 40, 3, 6, SCAN_UNIT_GROUP_ANGLE, SCAN_UNIT_DEG, 1.0,
     "Polar angle", "P. ang."},
    {-kGrazingDegrees, kGrazingDegrees, 25, 3, 6, SCAN_UNIT_GROUP_ANGLE, SCAN_UNIT_DEG, 1.0,
     "Azimuth angle", "Az. ang."},
    {0, 90, 0, 3, 6, SCAN_UNIT_GROUP_ANGLE, SCAN_UNIT_DEG, 1.0, "Polarization angle",
     "Polariz. ang."},
    {-179.9999, 180, 0, 3, 6, SCAN_UNIT_GROUP_ANGLE, SCAN_UNIT_DEG, 1.0, "Phase difference",
     "Phase diff."},
    {0.001, DBL_MAX, 20, 10, 5, SCAN_UNIT_GROUP_LENGTH, SCAN_UNIT_MM, 1.0, "Meridional radius",
     "Mer. rad."},
    {0.001, DBL_MAX, 50, 10, 5, SCAN_UNIT_GROUP_LENGTH, SCAN_UNIT_MM, 1.0, "Sagittal radius",
     "Sag. rad."},
    {5e-06, 5e7, 1, 11, 4, SCAN_UNIT_GROUP_LENGTH, SCAN_UNIT_MKM, 1.0, "Period", "Period"},
    {2e-05, 1e6, 1000, 7, 8, SCAN_UNIT_GROUP_FREQUENCY, SCAN_UNIT_PER_MM, 1.0, "Frequency",
     "Freq."},
    {-179.9999, 179.9999, 0, 3, 6, SCAN_UNIT_GROUP_ANGLE, SCAN_UNIT_DEG, 1.0, "Deviation angle",
     "Dev. ang."},
    {0.001, 1000, 10, 10, 5, SCAN_UNIT_GROUP_LENGTH, SCAN_UNIT_MM, 1.0, "Incedent beam width",
     "Bm. width"},
    {0.001, 1000, 10, 10, 5, SCAN_UNIT_GROUP_LENGTH, SCAN_UNIT_MM, 1.0, "Incedent beam height",
     "Bm. height"},
    {-kGrazingDegrees, kGrazingDegrees, 0, 3, 6, SCAN_UNIT_GROUP_ANGLE, SCAN_UNIT_DEG, 1.0,
     "Beam turn", "Bm. turn"},
    {1e-06, 179.9999, 30, 3, 6, SCAN_UNIT_GROUP_ANGLE, SCAN_UNIT_DEG, 1.0, "Angular divergence",
     "Ang. diverg."},
};

// Rows follow the order of ScanIntKind. The names lie in fixed arrays of 40 and 20 characters
// including the terminator; "Max number of terms" fills its 20 exactly, and a longer text would
// not compile.
const ScanIntKindInfo kScanIntKindInfo[kScanIntKinds] = {
    {1, 99, 1, 3, "Number of meridional plane sections", "N of mer. sect."},
    {1, 99, 1, 3, "Number of sagittal plane sections", "N of sag. sect."},
    {-10000, 10000, 0, 4, "Constant A.D. or Bragg order number", "Ord. numb."},
    {10, 10000, 100, 5, "Number of collocation points", "N of coll. points"},
    {0, 10000, 5, 4, "Maximal number of  +/- terms or orders", "Max number of terms"},
    {1, 99, 1, 3, "Number of meridional plane waves", "N of mer. pl. waves"},
    {1, 99, 1, 3, "Number of sagittal plane waves", "N of sag. pl. waves"},
};

// Kinds 0..7 vary a parameter of a layer group, kinds 8..15 one of a border.
const ScanKindInfo kScanLBKindInfo[kScanLBKinds] = {
    {0.01, 5e12, 200, 10, 5, SCAN_UNIT_GROUP_LENGTH, SCAN_UNIT_NM, 1.0,
     "Vertical shift between borders", "Vert. shift"},
    {0, 10000, 1, 5, 12, SCAN_UNIT_GROUP_NONE, SCAN_UNIT_NONE, 1.0, "Real part of refractive index",
     "Real part of RI"},
    {0, 10000, 0, 5, 12, SCAN_UNIT_GROUP_NONE, SCAN_UNIT_NONE, 1.0,
     "Imaginary part of refractive index", "Imag. part of RI"},
    {-99999999.99999999, 1e8, 1, 9, 12, SCAN_UNIT_GROUP_NONE, SCAN_UNIT_NONE, 1.0,
     "Real part of electric permittivity", "Real part of EP"},
    {0, 2e8, 0, 9, 12, SCAN_UNIT_GROUP_NONE, SCAN_UNIT_NONE, 1.0,
     "Imaginary part of electric permittivity", "Imag. part of EP"},
    {-49999999500, 49999999500, 0, 10, 5, SCAN_UNIT_GROUP_LENGTH, SCAN_UNIT_NM, 1.0,
     "Upper profile horizontal offset", "Prof. offset"},
    {0, 1e8, 1, 8, 7, SCAN_UNIT_GROUP_NONE, SCAN_UNIT_NONE, 1.0,
     "Real part of magnetic permeability", "Real part of MP"},
    {0, 1e8, 1, 8, 7, SCAN_UNIT_GROUP_NONE, SCAN_UNIT_NONE, 1.0,
     "Imaginary part of magnetic permeability", "Imag. part of MP"},
    {0, 5e12, 250, 13, 2, SCAN_UNIT_GROUP_LENGTH, SCAN_UNIT_NM, 1.0,
     "Trapezoid or sine trapezoid depth", "Depth"},
    {0, 49999995000, 250, 11, 4, SCAN_UNIT_GROUP_LENGTH, SCAN_UNIT_NM, 1.0,
     "Trapezoid or sine trapezoid ridge", "Ridge"},
    {0, 49999995000, 250, 11, 4, SCAN_UNIT_GROUP_LENGTH, SCAN_UNIT_NM, 1.0,
     "Trapezoid or sine trapezoid land", "Land"},
    {0.0001, kGrazingDegrees, 45, 3, 6, SCAN_UNIT_GROUP_ANGLE, SCAN_UNIT_DEG, 1.0,
     "Trapezoid left angle", "Lef.ang."},
    {0.0001, kGrazingDegrees, 45, 3, 6, SCAN_UNIT_GROUP_ANGLE, SCAN_UNIT_DEG, 1.0,
     "Trapezoid right angle", "Rgt.ang."},
    {0.5001, 99999.9999, 2, 5, 4, SCAN_UNIT_GROUP_NONE, SCAN_UNIT_NONE, 1.0,
     "Sine trapezoid left frequency", "Left freq."},
    {0.5001, 99999.9999, 2, 5, 4, SCAN_UNIT_GROUP_NONE, SCAN_UNIT_NONE, 1.0,
     "Sine trapezoid right frequency", "Right freq."},
    {1e-06, 1e6, 1, 5, 4, SCAN_UNIT_GROUP_NONE, SCAN_UNIT_NONE, 1.0, "Profile scaling coefficient",
     "Scal. coeff."},
};

namespace {

// Indexed by ScanErrorCode. A new code needs its entry here, a larger array size and a higher
// upper bound in Scan_GetErrorText.
const char* const kErrorTexts[22] = {
    "",
    "Unknown error",
    "Invalid parameter identifier",
    "Value is out of range",
    "Invalid values of minimum, maximum or step",
    "Minimum is greater than maximum",
    "Minimum is out of range",
    "Maximum is out of range",
    "Step is out of range",
    "There is no more free ranges",
    "Ranges intersect",
    nullptr, // "Invalid range index": silent
    "Unknown unit type",
    nullptr, // "Unit types are different": silent
    "Null pointer",
    "Unknown unit string",
    "Output to the string failed",
    nullptr, // "Item not found": silent, also the normal outcome of a lookup
    "Item already exists",
    nullptr, // "Object is read-only": silent
    "Creation of output parameters failed",
    "Invalid step index",
};

// Indexed by ScanUnitCode and used in both directions, for showing a unit and for parsing one, so
// changing a name here also changes which text is accepted.
const char* const kUnitNames[12] = {
    "", "A", "nm", "mkm", "mm", "m", "1/period", "1/wavelength", "deg", "grad", "radian", "1/mm"};

// Assigning a fresh range restores the member defaults, N = 100 and L = 50 included, and not just
// the used flag. The plan's own defaults reach a range later, through Scan_ApplyDefaultNL.
void ResetIntTable(ScanIntTable& table) {
    for (ScanIntRange& r : table.ranges)
        r = ScanIntRange{};
    // The count has to agree with the used flags just cleared.
    table.count = 0;
    table.spare = 0;
}

// Units of a length per metre: 1e10 for A, 10^(15 - 3 code) for nm (2) to m (5).
double UnitsPerMetre(int code) {
    // The general formula would give 10^12 for code 1, because the Angstrom is one decade below
    // the nanometre and not three.
    if (code == SCAN_UNIT_A)
        return 1e10;
    return std::pow(10.0, 15 - 3 * code);
}

// Relies on codes 1 to 5 being consecutive. The relative units 6 and 7 are lengths too, but have
// no fixed size in metres and are left out.
bool IsMetricLength(int code) {
    return code >= SCAN_UNIT_A && code <= SCAN_UNIT_M;
}

} // namespace

// Covers the tables of the whole task only; border and layer items, step records, flags and the
// error code stay as they are.
void scan_detail::ResetPlanTables(CScanParams* plan) {
    for (int k = 0; k < kScanRealKinds; ++k)
        scan_detail::ResetTable(plan->realTables[k], kScanRealKindInfo[k], false);
    for (ScanIntTable& t : plan->intTables)
        ResetIntTable(t);
}

// The result can be null, both for the silent codes and for a value outside 0..21, so a caller
// must test it before printing. Reading the text does not clear the code.
const char* Scan_GetErrorText(const CScanParams* plan) {
    const int code = plan->errorCode;
    if (code < 0 || code > 21)
        return nullptr;
    return kErrorTexts[code];
}

int Scan_GetNoScanning(const CScanParams* plan) {
    return plan->noScanning;
}

// The first call after the flag was cleared returns 0 and later ones return 1, so a caller can
// tell whether it was the one that set it.
int Scan_TestAndSetNoScanning(CScanParams* plan) {
    const int previous = plan->noScanning;
    plan->noScanning = 1;
    return previous;
}

// Ranges keep a copy of N, so a new default must be pushed out at once. With the default going
// from 100 to 200, a used range without its own N changes to 200 and one with nOwn keeps its
// value.
bool Scan_SetDefaultN(CScanParams* plan, int N) {
    plan->defaultN = N;
    return Scan_ApplyDefaultNL(plan);
}

bool Scan_SetDefaultL(CScanParams* plan, int L) {
    plan->defaultL = L;
    return Scan_ApplyDefaultNL(plan);
}

namespace {

// One template serves ScanRange and ScanIntRange, which share these member names.
template <class Range> void ApplyDefaults(const CScanParams* plan, Range& r) {
    // Every used slot, not only those below the count: removing a range leaves a gap until
    // the plan is written and read, and the ranges behind the gap need the defaults too.
    if (!r.used)
        return;
    // N and L are owned separately: a range with only nOwn set keeps its N and still takes the
    // default L.
    if (!r.nOwn)
        r.N = plan->defaultN;
    if (!r.lOwn)
        r.L = plan->defaultL;
}

} // namespace

bool Scan_ApplyDefaultNL(CScanParams* plan) {
    for (ScanRealTable& t : plan->realTables)
        for (ScanRange& r : t.ranges)
            ApplyDefaults(plan, r);
    for (ScanIntTable& t : plan->intTables)
        for (ScanIntRange& r : t.ranges)
            ApplyDefaults(plan, r);
    for (auto& list : plan->lbItems)
        for (auto& item : list) {
            // The item's own N and L are overwritten whatever its nOwn and lOwn say; only the
            // ranges in its table are protected by their flags.
            item->N = plan->defaultN;
            item->L = plan->defaultL;
            for (ScanRange& r : item->table.ranges)
                ApplyDefaults(plan, r);
        }
    return true;
}

// A null or unmatched text gives false and the code -1. The plan is not touched, so its error code
// stays as it was.
bool Scan_ParseUnit(CScanParams* plan, int* code, const char* text) {
    (void)plan;
    int found = -1;
    if (text) {
        if (std::strcmp(text, "1/d") == 0)
            found = SCAN_UNIT_PER_PERIOD;
        // Starting at 1 means SCAN_UNIT_NONE is never a result; a match, the alias above included,
        // ends the loop.
        for (int c = 1; c < 12 && found < 0; ++c)
            if (std::strcmp(text, kUnitNames[c]) == 0)
                found = c;
    }
    if (code)
        *code = found;
    return found >= 0;
}

int Scan_GetUnitGroup(const CScanParams* plan, int code) {
    (void)plan;
    // The range runs to code 7, so fractions of the period or wavelength count as lengths and can
    // be converted to nm or mm.
    if (code >= SCAN_UNIT_A && code <= SCAN_UNIT_PER_WAVELENGTH)
        return SCAN_UNIT_GROUP_LENGTH;
    if (code >= SCAN_UNIT_DEG && code <= SCAN_UNIT_RADIAN)
        return SCAN_UNIT_GROUP_ANGLE;
    if (code == SCAN_UNIT_PER_MM)
        return SCAN_UNIT_GROUP_FREQUENCY;
    if (code == SCAN_UNIT_NONE)
        return SCAN_UNIT_GROUP_NONE;
    return SCAN_UNIT_GROUP_UNKNOWN;
}

const char* Scan_GetUnitName(int code) {
    if (code < 0 || code > 11)
        return "Unknown unit";
    return kUnitNames[code];
}

// A result of 0 means that no conversion exists, so it must not be used as a multiplier or
// divisor. The group comes from the caller and is not compared with the units. Period and
// wavelength must be nonzero when a relative unit takes part.
double Scan_GetUnitFactor(const CScanParams* plan, int from, int to, int group) {
    // Equal units must be caught first: 1/mm to 1/mm would otherwise reach the default branch and
    // give 0.
    if (group == SCAN_UNIT_GROUP_UNKNOWN || from == to)
        return 1;
    const double p = plan->period;
    const double w = plan->wavelength;
    switch (group) {
    case SCAN_UNIT_GROUP_LENGTH:
        // The relative units are fractions of the period p or of the wavelength w, both in
        // metres: x [1/period] = x_metres / p.
        if (from == SCAN_UNIT_PER_WAVELENGTH && to == SCAN_UNIT_PER_PERIOD)
            return w / p;
        if (from == SCAN_UNIT_PER_PERIOD && to == SCAN_UNIT_PER_WAVELENGTH)
            return p / w;
        // The two relative-to-relative pairs must be handled before this, since a relative source
        // is not metric and would give 0 here. With p = 1e-6 m, nm gives 1 / (1e9 * 1e-6) = 0.001,
        // so 500 nm is 0.5 of a period.
        if (to == SCAN_UNIT_PER_PERIOD)
            return IsMetricLength(from) ? 1 / (UnitsPerMetre(from) * p) : 0;
        if (from == SCAN_UNIT_PER_PERIOD)
            return IsMetricLength(to) ? UnitsPerMetre(to) * p : 0;
        if (to == SCAN_UNIT_PER_WAVELENGTH)
            return IsMetricLength(from) ? 1 / (UnitsPerMetre(from) * w) : 0;
        if (from == SCAN_UNIT_PER_WAVELENGTH)
            return IsMetricLength(to) ? UnitsPerMetre(to) * w : 0;
        if (!IsMetricLength(from) || !IsMetricLength(to))
            return 0;
        {
            // U(to) / U(from) as a power of ten, so that nm -> mkm is exactly 0.001; the
            // Angstrom sits two decades off the thousand-steps of the other units.
            double f = std::pow(10.0, 3 * from - 3 * to);
            // From nm to A the power is 10^(6 - 3) = 1000, and dividing by 100 leaves 10; from A
            // to nm it is 0.001 * 100 = 0.1.
            if (to == SCAN_UNIT_A)
                f /= 100;
            if (from == SCAN_UNIT_A)
                f *= 100;
            return f;
        }
    case SCAN_UNIT_GROUP_ANGLE: {
        // The flags ignore direction, so each pair of angle units needs one constant; the last
        // line of the branch restores the direction.
        const bool radian = from == SCAN_UNIT_RADIAN || to == SCAN_UNIT_RADIAN;
        const bool deg = from == SCAN_UNIT_DEG || to == SCAN_UNIT_DEG;
        const bool grad = from == SCAN_UNIT_GRAD || to == SCAN_UNIT_GRAD;
        double c;
        if (deg && radian)
            c = kRadiansPerDegree;
        else if (deg && grad)
            c = 1.1111111111111112; // 10 / 9 grad per degree
        else if (grad && radian)
            c = 0.015707963267948967; // pi / 200
        else
            return 0;
        // The constants lead from the lower code to the higher one (deg, grad, radian). 90 deg to
        // grad gives 90 * 1.111 = 100, and the way back takes the reciprocal.
        return from < to ? c : 1 / c;
    }
    // The remaining groups have one unit each, so two different codes arriving here cannot be
    // converted.
    default:
        return 0;
    }
}

int Scan_GetUnitDigitShift(const CScanParams* plan, int from, int to) {
    const int group = Scan_GetUnitGroup(plan, from);
    // Units of different groups give 0 without an error, the same answer as for units that need no
    // extra decimals.
    if (group != Scan_GetUnitGroup(plan, to))
        return 0;
    if (group == SCAN_UNIT_GROUP_LENGTH) {
        // Each step up the nm / mkm / mm / m ladder needs three more decimals; the Angstrom
        // is one decade below the nanometre.
        int shift = 3 * (to - from);
        // From A to nm the ladder gives 3 * (2 - 1) = 3; taking off 2 leaves the one extra decimal
        // that a factor of 0.1 calls for. From nm to mm the shift stays 6.
        if (from == SCAN_UNIT_A)
            shift -= 2;
        if (to == SCAN_UNIT_A)
            shift += 2;
        return shift;
    }
    if (group == SCAN_UNIT_GROUP_ANGLE) {
        const int d = (from == SCAN_UNIT_RADIAN || to == SCAN_UNIT_RADIAN) ? -2 : 0;
        return from < to ? -d : d;
    }
    return 0;
}
