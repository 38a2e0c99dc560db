/*
 * Decides what the light and optics view enables, shows and changes, working on the input alone
 * without a window. Choosing a wave front, polarization or diffraction type writes the choice
 * together with the control flags of its dependent fields; ComputeOpticsViewEnables and
 * OpticsFieldPlaceholder read those flags back, so their results are a snapshot to be taken again
 * after a change. Two tables indexed by page tie the mounting pages to mounting codes and
 * availability flags. ApplyGivenQuantity only records whether period or frequency is given; the
 * other value follows when UpdateDerivedGrooveDensity is called.
 */
#include "gui/editor/optics_view_rules.h"

#include "gui/input/input_document.h"
#include "gui/input/input_edit.h"
#include "gui/input/lvx_in_params.h"
#include "model/param_codes.h"
#include "model/units.h"

#include <algorithm>

namespace {

// The flags of the mountings, by page.
constexpr std::array<int, kMountingPageCount> kPageFlags = {
    CLvxInParams::FLAG_MOUNTING_GENERAL, CLvxInParams::FLAG_MOUNTING_CONSTANT_DEVIATION,
    CLvxInParams::FLAG_MOUNTING_ECHELLE, CLvxInParams::FLAG_MOUNTING_BRAGG,
    CLvxInParams::FLAG_MOUNTING_BLAZED,  CLvxInParams::FLAG_MOUNTING_FIX_FOCUS};
// "type of optical mounting" by page.
constexpr std::array<int, kMountingPageCount> kPageMountings = {
    MOUNTING_GENERAL, MOUNTING_CONSTANT_DEVIATION, MOUNTING_ECHELLE, MOUNTING_BRAGG,
    MOUNTING_BLAZED,  MOUNTING_FIX_FOCUS};

// The flags of the fields and buttons that have one.
constexpr int kFlagMeridionalWaves = 11;
constexpr int kFlagSagittalWaves = 12;
constexpr int kFlagRadius = 13;
constexpr int kFlagAzimuth = 19;
constexpr int kFlagPolarizationAngle = 20;
constexpr int kFlagPhaseDifference = 21;
constexpr int kFlagDivergence = 33;

// Bits of the parameter edit fields' unit table (param_edit_units: 0 A, 1 nm, 2 mkm, 3 mm,
// 4 cm, 5 m, 6 1/d, 7 1/wavelength, 14 eV).
constexpr uint32_t kLengthUnitsBits = 1u << 0 | 1u << 1 | 1u << 2 | 1u << 3 | 1u << 5;
constexpr uint32_t kInversePeriodBit = 1u << 6;
constexpr uint32_t kInverseWavelengthBit = 1u << 7;
constexpr uint32_t kElectronVoltBit = 1u << 14;

bool Flag(const CLvxInParams& in, int flag) {
    return in.GetControlFlag(flag) != 0;
}

} // namespace

// Searches the table because pages and mounting codes are ordered differently: Bragg is code 2 but
// sits on page 3, and Echelle is code 3 on page 2. An unknown code gives -1, which must not be
// used as an index.
int MountingPageOf(int mounting) {
    const auto at = std::find(kPageMountings.begin(), kPageMountings.end(), mounting);
    return at == kPageMountings.end() ? -1 : static_cast<int>(at - kPageMountings.begin());
}

int MountingOfPage(int page) {
    return page >= 0 && page < kMountingPageCount ? kPageMountings[static_cast<size_t>(page)] : -1;
}

// The -1 for a page out of range is no flag number, so check the page before passing the result on
// to Flag.
int MountingPageFlag(int page) {
    return page >= 0 && page < kMountingPageCount ? kPageFlags[static_cast<size_t>(page)] : -1;
}

// Looks the id up with find, since operator[] would insert missing ids and cannot be used in a
// const method.
bool SOpticsViewEnables::IsEnabled(int controlId) const {
    const auto at = controls.find(controlId);
    return at != controls.end() && at->second;
}

SOpticsViewEnables ComputeOpticsViewEnables(const CLvxInParams& in, bool busy) {
    SOpticsViewEnables on;
    // Every entry goes through this test, so busy also turns off the controls passed as plain
    // true, such as Classical and the wavelength. The ids are still entered in the map, with
    // false.
    const auto set = [&](int id, bool enabled) { on.controls[id] = !busy && enabled; };
    set(kOpticsPlane, Flag(in, CLvxInParams::FLAG_WAVE_FRONT_PLANE));
    set(kOpticsCylindrical, Flag(in, CLvxInParams::FLAG_WAVE_FRONT_CYLINDRICAL));
    set(kOpticsSpherical, Flag(in, CLvxInParams::FLAG_WAVE_FRONT_SPHERICAL));
    set(kOpticsGaussian, Flag(in, CLvxInParams::FLAG_WAVE_FRONT_GAUSSIAN));
    set(kOpticsWaveFrontRadius, Flag(in, kFlagRadius));
    set(kOpticsAngularDivergence, Flag(in, kFlagDivergence));
    set(kOpticsMeridionalWaves, Flag(in, kFlagMeridionalWaves));
    set(kOpticsSagittalWaves, Flag(in, kFlagSagittalWaves));
    set(kOpticsTE, Flag(in, CLvxInParams::FLAG_POLARIZATION_TE));
    set(kOpticsTM, Flag(in, CLvxInParams::FLAG_POLARIZATION_TM));
    set(kOpticsNP, Flag(in, CLvxInParams::FLAG_POLARIZATION_NP));
    set(kOpticsGeneralPolarization, Flag(in, CLvxInParams::FLAG_POLARIZATION_GENERAL));
    set(kOpticsClassical, true);
    set(kOpticsConical, Flag(in, CLvxInParams::FLAG_CONICAL));
    set(kOpticsAzimuth, Flag(in, kFlagAzimuth));
    set(kOpticsPolarizationAngle, Flag(in, kFlagPolarizationAngle));
    set(kOpticsPhaseDifference, Flag(in, kFlagPhaseDifference));
    set(kOpticsWavelength, true);
    set(kOpticsFrequencyButton, true);
    set(kOpticsPeriodButton, true);
    // Period and frequency are complements: when not busy exactly one of the two fields can be
    // edited, the other being derived from it.
    const bool periodGiven = in.PeriodFrequencyChoice().GetValue() == VARY_PERIOD;
    set(kOpticsPeriod, periodGiven);
    set(kOpticsFrequency, !periodGiven);
    for (int page = 0; page < kMountingPageCount; ++page) {
        const bool available = !busy && Flag(in, MountingPageFlag(page));
        on.pagesUnlocked[static_cast<size_t>(page)] = available;
        on.lightsOn[static_cast<size_t>(page)] = available;
    }
    return on;
}

// An empty result means that the field shows its own parameter, whether enabled or not. The
// default case therefore covers fields such as the azimuth, which keep showing their value while
// disabled.
std::string OpticsFieldPlaceholder(const CLvxInParams& in, int controlId) {
    switch (controlId) {
    case kOpticsWaveFrontRadius:
        // A Gaussian beam's radius is its waist's, computed from the divergence and shown.
        if (Flag(in, kFlagRadius) || in.WaveFrontShape().GetValue() == WAVE_FRONT_GAUSSIAN)
            return {};
        return "Infinity";
    case kOpticsAngularDivergence:
        return Flag(in, kFlagDivergence) ? std::string() : "0";
    case kOpticsMeridionalWaves:
        return Flag(in, kFlagMeridionalWaves) ? std::string() : "1";
    case kOpticsSagittalWaves:
        return Flag(in, kFlagSagittalWaves) ? std::string() : "1";
    default:
        return {};
    }
}

// Leaving out a field that shows a placeholder keeps display text such as "Infinity" from being
// exchanged as if it were the parameter.
bool IsOpticsFieldExchanged(const CLvxInParams& in, int controlId) {
    return OpticsFieldPlaceholder(in, controlId).empty();
}

// The length bits add up to 1 + 2 + 4 + 8 + 32 = 47, centimetres (bit 4) being left out;
// 1/wavelength adds 128. If period and wavelength were each expressed through the other, neither
// would have an absolute length, so each mask checks the other quantity's current unit.
uint32_t PeriodUnitMask(const CLvxInParams& in) {
    const bool wavelengthInPeriods = in.Wavelength().GetUnit() == LENGTH_UNIT_INVERSE_PERIOD;
    return kLengthUnitsBits | (wavelengthInPeriods ? 0u : kInverseWavelengthBit);
}

uint32_t WavelengthUnitMask(const CLvxInParams& in) {
    const bool periodInWavelengths = in.Period().GetUnit() == LENGTH_UNIT_INVERSE_WAVELENGTH;
    return kLengthUnitsBits | kElectronVoltBit | (periodInWavelengths ? 0u : kInversePeriodBit);
}

int PlaneWaveSpinCount(int code, int n, int position) {
    // The odd counts of a fan symmetric about its central wave.
    return OddSpinCount(code, n, position);
}

// The result is not clamped, and orders may be negative: from order 3 a page down gives -7.
int OrderSpinOrder(int code, int n, int position) {
    switch (code) {
    case kScrollLineUp:
        return n + 1;
    case kScrollLineDown:
        return n - 1;
    case kScrollPageUp:
        return n + 10;
    case kScrollPageDown:
        return n - 10;
    case kScrollThumbPosition:
        return position;
    default:
        return n;
    }
}

void ApplyWaveFrontShape(CLvxInParams& in, int shape) {
    struct SShape {
        int radius, divergence, meridional, sagittal;
    };
    // By shape: which of its fields a front has.
    constexpr SShape kShapes[4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1}};
    // The shape indexes kShapes below, so anything outside its four rows is turned away before the
    // input is touched.
    if (shape < WAVE_FRONT_PLANE || shape > WAVE_FRONT_GAUSSIAN)
        return;
    const SShape& s = kShapes[shape];
    in.WaveFrontShape().SetValue(shape);
    in.SetControlFlag(kFlagRadius, s.radius);
    in.SetControlFlag(kFlagDivergence, s.divergence);
    in.SetControlFlag(kFlagMeridionalWaves, s.meridional);
    in.SetControlFlag(kFlagSagittalWaves, s.sagittal);
    // A count whose field is disabled goes back to 1, the value its placeholder shows. A spherical
    // front matches no branch and keeps both counts.
    if (shape == WAVE_FRONT_PLANE) {
        in.WaveFrontMeridionalSections().SetValue(1);
        in.WaveFrontSagittalSections().SetValue(1);
    } else if (shape == WAVE_FRONT_CYLINDRICAL) {
        // A cylindrical front is curved in the meridional plane only.
        in.WaveFrontSagittalSections().SetValue(1);
    } else if (shape == WAVE_FRONT_GAUSSIAN) {
        // The radius field is disabled for this shape, so its value has to be recomputed here from
        // the divergence.
        in.UpdateGaussianWaveFrontRadius();
    }
}

void ApplyPolarization(CLvxInParams& in, int type) {
    // The polarization angle δ of each pure state: TE 0°, TM 90°, unpolarized light as the
    // mean of the two, 45°.
    constexpr double kAngles[3] = {0.0, 90.0, 45.0};
    if (type < OUT_POLARIZATION_TE || type > OUT_POLARIZATION_GENERAL)
        return;
    in.PolarizationType().SetValue(type);
    const int general = type == OUT_POLARIZATION_GENERAL ? 1 : 0;
    in.SetControlFlag(kFlagPolarizationAngle, general);
    in.SetControlFlag(kFlagPhaseDifference, general);
    // General polarization must leave before the table is read: kAngles has entries for types 0 to
    // 2 only, and the angle and phase already in the input are to be kept.
    if (general)
        return;
    in.PolarizationAngle().SetValueIn(kAngles[type], ANGLE_UNIT_DEG);
    in.PhaseDifference().SetValueIn(0.0, ANGLE_UNIT_DEG);
}

void ApplyClassicalDiffraction(CLvxInParams& in) {
    in.DiffractionType().SetValue(DIFFRACTION_CLASSICAL);
    // A fixed focus needs the plane of incidence and a plane grating; a curved one decides
    // about it by its shape.
    if (in.GratingShapeType().GetValue() == GRATING_PLANE) {
        in.SetFixFocusAvailability(0);
        in.FallBackToGeneralMounting();
    }
    // Flag and value change together, so the disabled azimuth field shows 0° and not the angle of
    // an earlier conical setting.
    in.SetControlFlag(kFlagAzimuth, 0);
    in.AzimuthAngle().SetValueIn(0.0, ANGLE_UNIT_DEG);
}

bool ApplyConicalDiffraction(CLvxInParams& in) {
    in.DiffractionType().SetValue(DIFFRACTION_CONICAL);
    in.SetFixFocusAvailability(1);
    in.FallBackToGeneralMounting();
    in.SetControlFlag(kFlagAzimuth, 1);
    // An azimuth other than zero is kept. Since ApplyClassicalDiffraction clears it, going from
    // conical at 10° to classical and back ends at the default angle with true returned, not at
    // 10°.
    if (in.AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG) != 0.0)
        return false;
    in.SetDefaultConicalAzimuth();
    return true;
}

// Both variations are cleared even if the same quantity is chosen again. The period and frequency
// values themselves stay as they are here.
void ApplyGivenQuantity(CLvxInParams& in, bool period) {
    in.PeriodA().SetValue(0.0);
    in.PeriodB().SetValue(0.0);
    in.PeriodFrequencyChoice().SetValue(period ? VARY_PERIOD : VARY_FREQUENCY);
}

// The given quantity must not be zero, because its reciprocal is taken. A period of 0.001 mm gives
// 1000 lines per millimetre; a frequency of 500 gives a period of 0.002 mm.
void UpdateDerivedGrooveDensity(IInputDocument* doc) {
    CLvxInParams& in = doc->GetInParams();
    if (in.PeriodFrequencyChoice().GetValue() == VARY_PERIOD) {
        // Lines per millimetre from the period in millimetres.
        in.Frequency().SetValueIn(1.0 / in.Period().GetValueIn(LENGTH_UNIT_MM), 0);
        return;
    }
    SetPeriodAndRescale(doc, 1.0 / in.Frequency().GetValue(), LENGTH_UNIT_MM);
}
