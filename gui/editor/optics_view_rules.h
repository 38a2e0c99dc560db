// The rules of the light and optics view (CLvxOpticsDialogView) and of its six mounting pages as
// plain code over the project's input (CLvxInParams), so that they hold without a window: which
// control is enabled and what a disabled field shows, which mounting page and light stand for
// which mounting, the units the period and the wavelength offer, the spins that stand for other
// values, and what the view's buttons change in the input.
//
// "Busy" is the main frame solving or checking a task: every control of the view is disabled,
// every page locked and every light dark then, and nothing in the input changes.
//
//   const SOpticsViewEnables on = ComputeOpticsViewEnables(in, IsFrameBusy(view));
//   field->Enable(on.IsEnabled(kOpticsWaveFrontRadius));
#pragma once

#include "gui/editor/scroll_codes.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class CLvxInParams;
class IInputDocument;

// ---- the controls of template 101

enum EOpticsControl : int {
    kOpticsPicture = 1017,
    kOpticsOrderStripPlace = 1109, // the order strip takes its rectangle
    kOpticsWavelengthFrame = 1102,
    kOpticsWavelength = 1024,
    kOpticsWaveFrontGroup = 1350,
    kOpticsPlane = 1000,
    kOpticsCylindrical = 1002,
    kOpticsSpherical = 1005,
    kOpticsGaussian = 1007,
    kOpticsWaveFrontParameters = 1103,
    kOpticsWaveFrontRadius = 1032,
    kOpticsAngularDivergence = 1033,
    kOpticsPlaneWavesGroup = 1104,
    kOpticsMeridionalWaves = 1315,
    kOpticsSagittalWaves = 1316,
    kOpticsDiffractionGroup = 1050,
    kOpticsClassical = 1086,
    kOpticsConical = 1087,
    kOpticsAzimuth = 1043,
    kOpticsPolarizationGroup = 1051,
    kOpticsTE = 1088,
    kOpticsTM = 1089,
    kOpticsNP = 1090,
    kOpticsGeneralPolarization = 1079,
    kOpticsPolarizationAngle = 1035,
    kOpticsPhaseDifference = 1039,
    kOpticsPeriodFrame = 1048,
    kOpticsFrequencyButton = 1014,
    kOpticsFrequency = 1022,
    kOpticsPeriodButton = 1013,
    kOpticsPeriod = 1019,
    kOpticsMountingGroup = 1044,
    kOpticsSheetPlace = 1057, // the mounting sheet takes its rectangle
};

// The ten parameter edit fields, in the order the view's exchange takes them.
inline constexpr std::array<int, 10> kOpticsFields = {
    kOpticsWavelength,        kOpticsMeridionalWaves,   kOpticsSagittalWaves,
    kOpticsWaveFrontRadius,   kOpticsAngularDivergence, kOpticsAzimuth,
    kOpticsPolarizationAngle, kOpticsPhaseDifference,   kOpticsPeriod,
    kOpticsFrequency};
// The push-like radio buttons, by group: wave front shape (by "incidence wave front shape"),
// polarization (by "type of polarization"), diffraction (by "type of diffraction"), and the
// choice between frequency and period (by "period frequency choice").
inline constexpr std::array<int, 4> kWaveFrontButtons = {kOpticsPlane, kOpticsCylindrical,
                                                         kOpticsSpherical, kOpticsGaussian};
inline constexpr std::array<int, 4> kPolarizationButtons = {kOpticsTE, kOpticsTM, kOpticsNP,
                                                            kOpticsGeneralPolarization};
inline constexpr std::array<int, 2> kDiffractionButtons = {kOpticsClassical, kOpticsConical};
inline constexpr std::array<int, 2> kGivenQuantityButtons = {kOpticsFrequencyButton,
                                                             kOpticsPeriodButton};

// ---- the mounting pages

inline constexpr int kMountingPageCount = 6;
// The pages in the order of the sheet: General, Const AD, Echelle, Bragg, Blazed, Fix Focus.
enum EMountingPage : int {
    kPageGeneral = 0,
    kPageConstantDeviation = 1,
    kPageEchelle = 2,
    kPageBragg = 3,
    kPageBlazed = 4,
    kPageFixFocus = 5,
};
// The lights above the sheet, one per page, in the order of the pages.
inline constexpr std::array<int, kMountingPageCount> kMountingLights = {1125, 1126, 1129,
                                                                        1133, 1138, 1139};

// The page of a "type of optical mounting" (0 General, 1 Constant A.D., 2 Bragg, 3 Echelle,
// 4 Blazed, 5 Fix Focus) and back; -1 for a value outside those.
int MountingPageOf(int mounting);
int MountingOfPage(int page);
// The control enable flag of the page's mounting (22, 26, 23, 24, 25, 27): its availability.
int MountingPageFlag(int page);

// ---- enable rules

// What the view shows enabled after its refresh.
struct SOpticsViewEnables {
    // By control id: the twelve push-like radio buttons and the ten parameter edit fields.
    std::map<int, bool> controls;
    // By page: the sheet lets the page be selected.
    std::array<bool, kMountingPageCount> pagesUnlocked{};
    // By page: its light is lit.
    std::array<bool, kMountingPageCount> lightsOn{};

    // False for an id the view does not enable or disable.
    bool IsEnabled(int controlId) const;
};

// Not busy: the wave front buttons by flags 7 to 10, 1032 by flag 13, 1033 by flag 33, 1315 and
// 1316 by flags 11 and 12, the polarization buttons by flags 14 to 17, Classical always,
// Conical by flag 18, 1043, 1035 and 1039 by flags 19 to 21, the wavelength and both buttons of
// the given quantity always, and of the period and the frequency the given one; each page and
// its light by its mounting's flag. Busy: nothing enabled, every page locked, every light dark.
SOpticsViewEnables ComputeOpticsViewEnables(const CLvxInParams& in, bool busy);

// The text a disabled field of the wave front shows in place of its parameter: "Infinity" for
// the radius of a plane, cylindrical or spherical front without flag 13, "0" for the
// divergence without flag 33, "1" for a plane-wave count without its flag; empty when the
// field shows its parameter (the radius of a Gaussian front, disabled, shows the radius
// computed from the divergence).
std::string OpticsFieldPlaceholder(const CLvxInParams& in, int controlId);
// Whether the view's exchange takes the field (it does unless it shows a placeholder).
bool IsOpticsFieldExchanged(const CLvxInParams& in, int controlId);

// ---- unit menus

// The units the period's field offers (bits of the parameter edit fields' unit table): A, nm,
// mkm, mm, m and 1/wavelength (175), without 1/wavelength while the wavelength is shown in
// "1/d" (47): the two are never shown relative to each other.
uint32_t PeriodUnitMask(const CLvxInParams& in);
// The wavelength's: A, nm, mkm, mm, m, 1/d and eV (16495), without 1/d while the period is
// shown in "1/wavelength" (16431).
uint32_t WavelengthUnitMask(const CLvxInParams& in);

// ---- spins

// The largest odd plane-wave count a spin reaches; positions 0 … 49 stand for 1 … 99.
inline constexpr int kMaxPlaneWaves = kMaxOddSpinCount;
// The new plane-wave count from count n: line steps of 2 and page steps of 8 within 1 … 99,
// position p gives 2p + 1, top 99, bottom 1; any other code keeps n. Always odd for odd n
// (OddSpinCount).
int PlaneWaveSpinCount(int code, int n, int position);
// The new order of a mounting page's order spin from order n: line steps of 1, page steps of
// 10, the (signed) position itself; any other code keeps n.
int OrderSpinOrder(int code, int n, int position);

// ---- what the buttons change

// A wave front shape (0 plane, 1 cylindrical, 2 spherical, 3 Gaussian) with the flags of the
// fields it has: radius (13), divergence (33), meridional and sagittal plane waves (11, 12);
// a plane front has one plane wave each way, a cylindrical one sagittally; a Gaussian front's
// radius follows from its divergence. Another shape changes nothing.
void ApplyWaveFrontShape(CLvxInParams& in, int shape);
// A polarization (0 TE, 1 TM, 2 NP, 3 general) with the flags of its angle and phase (20, 21):
// TE 0°, TM 90°, NP 45°, each with phase 0°; the general one keeps both and enables them.
void ApplyPolarization(CLvxInParams& in, int type);
// Classical diffraction: the azimuth 0° and disabled (flag 19); on a plane grating the Fix
// Focus mounting becomes available again (with its notice). A curved grating keeps it as it
// is.
void ApplyClassicalDiffraction(CLvxInParams& in);
// Conical diffraction: the Fix Focus mounting unavailable (a Fix Focus project falls back to
// General, with the notices), the azimuth enabled, and an azimuth of 0° becomes 25°; true when
// the azimuth was set so.
bool ApplyConicalDiffraction(CLvxInParams& in);
// Frequency (false) or period (true) as the given quantity; the variation across the
// sections ("period A", "period B") starts again from 0.
void ApplyGivenQuantity(CLvxInParams& in, bool period);
// The quantity that is not given follows the given one: the frequency := 1 / period in 1/mm,
// or the period := 1 / frequency in mm, rescaling every length shown relative to it.
void UpdateDerivedGrooveDensity(IInputDocument* doc);
