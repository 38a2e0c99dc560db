// The light and optics view's rules over a project's input, without a display: what is enabled
// for a new project and while a task runs, the fields of each wave front shape, the
// polarizations, classical and conical diffraction with the Fix Focus mounting, the unit menus
// of the period and the wavelength, and the spins that stand for odd counts and orders.
#include "gui/core/param_edit_layout.h"
#include "gui/editor/optics_view_rules.h"
#include "gui/input/tests/input_test_support.h"
#include "model/param_codes.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using lvxtest::NewProject;
using lvxtest::RecordingStatusPane;

// Drives the view's rule functions directly on a project's parameters and checks both what they
// return and what they leave in the input. Most tests follow one path: build a fresh project,
// preset some values, call an Apply function, then ask ComputeOpticsViewEnables which controls,
// pages and lights that input allows. The enables are computed from the input at each call, so
// they have to be asked for again after a change. Notices to the user are caught by a
// RecordingStatusPane created just before the step under test. The spin and mounting functions
// need no project and are checked against tables of numbers.
constexpr double kPi = 3.14159265358979323846;

// A new project: air over one lossless layer on one border.
struct OpticsProject {
    // The document member is built before this body runs, so NewProject fills an existing input.
    // Tests that need the whole document, such as those calling UpdateDerivedGrooveDensity, pass
    // doc itself; the others work through in().
    OpticsProject() { NewProject(doc.in, 2); }
    CLvxInParams& in() { return doc.in; }
    lvxtest::TestDocument doc;
};

// Turns a unit mask into names, one for each set bit, from slot 0 upwards. The result is therefore
// in slot order, and the expected lists have to be written in that order. For example, 47 is bits
// 0 to 3 and 5, which gives A, nm, mkm, mm, m.
std::vector<std::string> UnitsOf(uint32_t mask) {
    std::vector<std::string> units;
    for (int slot = 0; slot < 32; ++slot)
        if (mask & (1u << slot))
            units.push_back(ParamEditUnitName(slot));
    return units;
}

TEST(OpticsViewRules, ANewProjectGivesTheFrequencyAndAPlaneFrontWithoutItsFields) {
    OpticsProject p;
    // The second argument says whether a task is running; false leaves the decision to the input
    // alone.
    const SOpticsViewEnables on = ComputeOpticsViewEnables(p.in(), false);
    EXPECT_TRUE(on.IsEnabled(kOpticsFrequency)) << "the frequency is the given quantity";
    EXPECT_FALSE(on.IsEnabled(kOpticsPeriod));
    EXPECT_FALSE(on.IsEnabled(kOpticsAzimuth)) << "classical diffraction has no azimuth";
    for (int id : {kOpticsWavelength, kOpticsClassical, kOpticsConical, kOpticsFrequencyButton,
                   kOpticsPeriodButton, kOpticsPlane, kOpticsGaussian, kOpticsNP})
        EXPECT_TRUE(on.IsEnabled(id)) << id;
    // A plane front: no radius, no divergence, one plane wave each way, each disabled and
    // showing so instead of its parameter.
    const std::pair<int, const char*> shown[] = {{kOpticsWaveFrontRadius, "Infinity"},
                                                 {kOpticsAngularDivergence, "0"},
                                                 {kOpticsMeridionalWaves, "1"},
                                                 {kOpticsSagittalWaves, "1"}};
    // Three separate rules are checked for each fixed field: it cannot be edited, it has a text to
    // show in place of a value, and it is left out of the exchange with its parameter. The last
    // one keeps a text like "Infinity" from being read back as a number.
    for (const auto& [id, text] : shown) {
        EXPECT_FALSE(on.IsEnabled(id)) << id;
        EXPECT_EQ(OpticsFieldPlaceholder(p.in(), id), text) << id;
        EXPECT_FALSE(IsOpticsFieldExchanged(p.in(), id)) << id;
    }
    // NP polarization: its angle and phase are fixed.
    EXPECT_FALSE(on.IsEnabled(kOpticsPolarizationAngle));
    EXPECT_FALSE(on.IsEnabled(kOpticsPhaseDifference));
    // Each page and its light by its mounting's flag.
    for (int page = 0; page < kMountingPageCount; ++page) {
        // The expected value is read from the project's own flag, so this loop tests the link
        // between flag, page and light and not which mountings a new project offers.
        const bool available = p.in().GetControlFlag(MountingPageFlag(page)) == 1;
        EXPECT_EQ(on.pagesUnlocked[static_cast<size_t>(page)], available) << page;
        EXPECT_EQ(on.lightsOn[static_cast<size_t>(page)], available) << page;
    }
    EXPECT_TRUE(on.pagesUnlocked[kPageGeneral]);
    // An unknown id answers false instead of failing, so a caller may ask about a control the
    // rules do not cover.
    EXPECT_FALSE(on.IsEnabled(9999)) << "an id the view does not enable";
}

TEST(OpticsViewRules, WhileATaskRunsNothingIsEnabledAndEveryLightIsDark) {
    OpticsProject p;
    // The most the input can enable: a general polarization, conical, a Gaussian front.
    ApplyPolarization(p.in(), OUT_POLARIZATION_GENERAL);
    ApplyConicalDiffraction(p.in());
    ApplyWaveFrontShape(p.in(), WAVE_FRONT_GAUSSIAN);
    // This has to come after the conical diffraction above, which takes the Fix Focus mounting
    // away; setting the flags first would leave that page locked in the idle result.
    for (int flag = 0; flag < CLvxInParams::kControlFlagCount; ++flag)
        p.in().SetControlFlag(flag, 1);
    // Both results come from the same input, so a difference between them is due to the task
    // argument alone.
    const SOpticsViewEnables idle = ComputeOpticsViewEnables(p.in(), false);
    const SOpticsViewEnables busy = ComputeOpticsViewEnables(p.in(), true);
    ASSERT_EQ(idle.controls.size(), 22u) << "twelve push-like buttons and ten fields";
    for (const auto& [id, enabled] : busy.controls) {
        EXPECT_FALSE(enabled) << id;
        // Of the period and the frequency only the given one is ever enabled.
        EXPECT_EQ(idle.IsEnabled(id), id != kOpticsPeriod) << id;
    }
    for (int page = 0; page < kMountingPageCount; ++page) {
        EXPECT_TRUE(idle.pagesUnlocked[static_cast<size_t>(page)]);
        EXPECT_FALSE(busy.pagesUnlocked[static_cast<size_t>(page)]) << page;
        EXPECT_FALSE(busy.lightsOn[static_cast<size_t>(page)]) << page;
    }
}

// A fan the shape does not use is forced to one plane wave, while a fan it uses keeps its count. A
// cylindrical front after 7 and 5 thus ends with 7 meridional waves and 1 sagittal wave.
TEST(OpticsViewRules, EachWaveFrontShapeHasItsFieldsAndAnOddFanOfPlaneWaves) {
    struct SCase {
        int shape;
        bool radius, divergence, meridional, sagittal;
        int meridionalCount, sagittalCount; // after 7 and 5 were set
    };
    const SCase cases[] = {
        {WAVE_FRONT_PLANE, false, false, false, false, 1, 1},
        {WAVE_FRONT_CYLINDRICAL, true, false, true, false, 7, 1},
        {WAVE_FRONT_SPHERICAL, true, false, true, true, 7, 5},
        {WAVE_FRONT_GAUSSIAN, false, true, true, true, 7, 5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.shape);
        OpticsProject p;
        // The counts are set before the shape because ApplyWaveFrontShape is what resets them.
        // They differ from each other so that a mix-up of the two fans would show, and both are
        // odd, as a fan's count has to be.
        p.in().WaveFrontMeridionalSections().SetValue(7);
        p.in().WaveFrontSagittalSections().SetValue(5);
        ApplyWaveFrontShape(p.in(), c.shape);
        EXPECT_EQ(p.in().WaveFrontShape().GetValue(), c.shape);
        const SOpticsViewEnables on = ComputeOpticsViewEnables(p.in(), false);
        EXPECT_EQ(on.IsEnabled(kOpticsWaveFrontRadius), c.radius);
        EXPECT_EQ(on.IsEnabled(kOpticsAngularDivergence), c.divergence);
        EXPECT_EQ(on.IsEnabled(kOpticsMeridionalWaves), c.meridional);
        EXPECT_EQ(on.IsEnabled(kOpticsSagittalWaves), c.sagittal);
        EXPECT_EQ(p.in().WaveFrontMeridionalSections().GetValue(), c.meridionalCount);
        EXPECT_EQ(p.in().WaveFrontSagittalSections().GetValue(), c.sagittalCount);
        // The radius field shows a radius wherever the front has one, the Gaussian waist's too.
        EXPECT_EQ(IsOpticsFieldExchanged(p.in(), kOpticsWaveFrontRadius),
                  c.shape != WAVE_FRONT_PLANE);
    }
    OpticsProject p;
    // A code that names no shape must not be stored; the project still has the plane front it
    // started with.
    ApplyWaveFrontShape(p.in(), 7);
    EXPECT_EQ(p.in().WaveFrontShape().GetValue(), WAVE_FRONT_PLANE) << "no such shape";
}

TEST(OpticsViewRules, AGaussianFrontTakesTheWaistThatSpreadsItOverTheGroovedWidth) {
    OpticsProject p;
    ApplyWaveFrontShape(p.in(), WAVE_FRONT_GAUSSIAN);
    // The defaults light a grooved width W = 10 mm / cos 40° at θ = 40°; a divergence of
    // α = 30° spreads a waist w over it when W·cos θ = 2·w·tan α: w = 10 mm / (2·tan 30°).
    const double waist = 10.0 / (2.0 * std::tan(30.0 * kPi / 180.0));
    // The incidence angle cancels out: W is about 13.054 mm, and W·cos 40° is 10 mm again, so the
    // waist depends on the 10 mm and the divergence alone. The value is read in mm whatever unit
    // the parameter is kept in.
    EXPECT_NEAR(p.in().WaveFrontRadius().GetValueIn(LENGTH_UNIT_MM), waist, 1e-5);
    // Pins the formula itself to a number worked out by hand, so that a slip in the expected
    // expression cannot hide behind the comparison above.
    EXPECT_NEAR(waist, 8.66025, 1e-5);
    EXPECT_EQ(OpticsFieldPlaceholder(p.in(), kOpticsWaveFrontRadius), "");
    EXPECT_FALSE(ComputeOpticsViewEnables(p.in(), false).IsEnabled(kOpticsWaveFrontRadius))
        << "computed, so not typed";
}

TEST(OpticsViewRules, EachPolarizationHasItsAngleAndOnlyTheGeneralOneIsTyped) {
    struct SCase {
        int type;
        double angle;
        bool typed;
    };
    const SCase cases[] = {{OUT_POLARIZATION_TE, 0.0, false},
                           {OUT_POLARIZATION_TM, 90.0, false},
                           {OUT_POLARIZATION_NON_POLARIZED, 45.0, false},
                           {OUT_POLARIZATION_GENERAL, 12.0, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        OpticsProject p;
        // Angle and phase start from values that none of the fixed polarizations has. A fixed one
        // must overwrite both, for example TM gives 90° and phase 0, while the general one must
        // leave 12° and 30° untouched.
        p.in().PolarizationAngle().SetValueIn(12.0, ANGLE_UNIT_DEG);
        p.in().PhaseDifference().SetValueIn(30.0, ANGLE_UNIT_DEG);
        ApplyPolarization(p.in(), c.type);
        EXPECT_EQ(p.in().PolarizationType().GetValue(), c.type);
        EXPECT_DOUBLE_EQ(p.in().PolarizationAngle().GetValueIn(ANGLE_UNIT_DEG), c.angle);
        EXPECT_DOUBLE_EQ(p.in().PhaseDifference().GetValueIn(ANGLE_UNIT_DEG), c.typed ? 30.0 : 0.0);
        const SOpticsViewEnables on = ComputeOpticsViewEnables(p.in(), false);
        EXPECT_EQ(on.IsEnabled(kOpticsPolarizationAngle), c.typed);
        EXPECT_EQ(on.IsEnabled(kOpticsPhaseDifference), c.typed);
    }
}

TEST(OpticsViewRules, ConicalDiffractionStartsAtTwentyFiveDegreesAndTakesFixFocusAway) {
    // An azimuth of 0 would still be the classical case, so it is replaced by 25°; 10° is already
    // conical and is kept.
    for (double azimuth : {0.0, 10.0}) {
        SCOPED_TRACE(azimuth);
        OpticsProject p;
        p.in().AzimuthAngle().SetValueIn(azimuth, ANGLE_UNIT_DEG);
        // Fix Focus is made the current mounting so that losing it forces the fallback to General
        // as well as the locked page.
        p.in().MountingType().SetValue(MOUNTING_FIX_FOCUS);
        // Created after the project is set up, so that notices from the setup do not get into the
        // compared lines.
        RecordingStatusPane pane;
        // The return value tells whether the azimuth was replaced: true from 0°, false from 10°.
        EXPECT_EQ(ApplyConicalDiffraction(p.in()), azimuth == 0.0);
        EXPECT_DOUBLE_EQ(p.in().AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG),
                         azimuth == 0.0 ? 25.0 : azimuth);
        EXPECT_EQ(p.in().DiffractionType().GetValue(), DIFFRACTION_CONICAL);
        const SOpticsViewEnables on = ComputeOpticsViewEnables(p.in(), false);
        EXPECT_TRUE(on.IsEnabled(kOpticsAzimuth));
        EXPECT_FALSE(on.pagesUnlocked[kPageFixFocus]);
        EXPECT_FALSE(on.lightsOn[kPageFixFocus]);
        EXPECT_EQ(p.in().MountingType().GetValue(), MOUNTING_GENERAL);
        // The whole list is compared, so the order matters, the loss first and then the change of
        // mounting, and an additional notice would fail the test.
        EXPECT_EQ(pane.lines, (std::vector<std::string>{
                                  "A Fix Focus optical mounting is not available now.",
                                  "Optical mounting has been automatically set to General"}));

        // Back to classical on the plane grating: azimuth 0, Fix Focus available again.
        pane.lines.clear();
        // Classical diffraction sets the azimuth to 0 from 25° and from 10° alike, so an azimuth
        // typed for the conical case is not remembered.
        ApplyClassicalDiffraction(p.in());
        EXPECT_DOUBLE_EQ(p.in().AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG), 0.0);
        EXPECT_FALSE(ComputeOpticsViewEnables(p.in(), false).IsEnabled(kOpticsAzimuth));
        EXPECT_TRUE(ComputeOpticsViewEnables(p.in(), false).pagesUnlocked[kPageFixFocus]);
        EXPECT_EQ(pane.lines, (std::vector<std::string>{
                                  "Now you are enabled to select a Fix Focus optical mounting."}));
    }
    // A curved grating keeps Fix Focus as its shape left it.
    OpticsProject p;
    // The conical step clears the Fix Focus flag, and on a concave grating the return to classical
    // must neither set it again nor announce it. The pane is created between the two calls so that
    // it sees the second one alone.
    p.in().GratingShapeType().SetValue(GRATING_CONCAVE);
    ApplyConicalDiffraction(p.in());
    RecordingStatusPane pane;
    ApplyClassicalDiffraction(p.in());
    EXPECT_EQ(p.in().GetControlFlag(CLvxInParams::FLAG_MOUNTING_FIX_FOCUS), 0);
    EXPECT_TRUE(pane.lines.empty());
}

TEST(OpticsViewRules, ThePeriodAndTheWavelengthAreNeverShownRelativeToEachOther) {
    OpticsProject p;
    const std::vector<std::string> lengths = {"A", "nm", "mkm", "mm", "m"};
    // Takes the list by value, so the shared lengths stay as they are for the later comparisons.
    // The additions go at the end because their slots, 6, 7 and 14, lie above those of the
    // lengths.
    const auto with = [&](std::vector<std::string> units, std::vector<std::string> more) {
        units.insert(units.end(), more.begin(), more.end());
        return units;
    };
    // 175 is 47 for the five lengths plus 128, bit 7, for "1/wavelength". 16495 is 47 plus 64, bit
    // 6, for "1/d", plus 16384, bit 14, for eV.
    EXPECT_EQ(PeriodUnitMask(p.in()), 175u);
    EXPECT_EQ(UnitsOf(PeriodUnitMask(p.in())), with(lengths, {"1/wavelength"}));
    EXPECT_EQ(WavelengthUnitMask(p.in()), 16495u);
    EXPECT_EQ(UnitsOf(WavelengthUnitMask(p.in())), with(lengths, {"1/d", "eV"}));

    p.in().Wavelength().SetUnit(LENGTH_UNIT_INVERSE_PERIOD);
    // With the wavelength given in 1/d, a period in 1/wavelength would define each by the other,
    // so bit 7 goes: 175 - 128 = 47.
    EXPECT_EQ(PeriodUnitMask(p.in()), 47u);
    EXPECT_EQ(UnitsOf(PeriodUnitMask(p.in())), lengths);
    EXPECT_EQ(WavelengthUnitMask(p.in()), 16495u) << "the wavelength keeps its own 1/d";

    // The wavelength gets an absolute unit first; otherwise both quantities would be relative for
    // the checks that follow.
    p.in().Wavelength().SetUnit(LENGTH_UNIT_NM);
    p.in().Period().SetUnit(LENGTH_UNIT_INVERSE_WAVELENGTH);
    // The reverse case drops bit 6 from the wavelength: 16495 - 64 = 16431. The photon energy unit
    // does not depend on the period and stays.
    EXPECT_EQ(WavelengthUnitMask(p.in()), 16431u);
    EXPECT_EQ(UnitsOf(WavelengthUnitMask(p.in())), with(lengths, {"eV"}));
    EXPECT_EQ(PeriodUnitMask(p.in()), 175u);
}

TEST(OpticsViewRules, APlaneWaveSpinNeverGivesAnEvenCount) {
    struct SCase {
        int code, n, position, expected;
    };
    // A spin position p stands for the count 2p + 1, so 17 gives 35 and 49 gives 99. A line step
    // moves the count by 2 and a page step by 8, both even, so it stays odd: 11 goes to 19, and 93
    // would reach 101 and stops at 99. Top means the largest count and bottom means 1, while the
    // end and thumb track codes keep the count whatever the position.
    const SCase cases[] = {
        {kScrollLineDown, 1, 0, 1},
        {kScrollLineUp, 97, 0, 99},
        {kScrollLineUp, 99, 0, 99},
        {kScrollLineUp, 1, 0, 3},
        {kScrollPageUp, 93, 0, 99},
        {kScrollPageUp, 11, 0, 19},
        {kScrollPageDown, 5, 0, 1},
        {kScrollPageDown, 19, 0, 11},
        {kScrollThumbPosition, 1, 0, 1},
        {kScrollThumbPosition, 1, 48, 97},
        {kScrollThumbPosition, 1, 49, 99},
        {kScrollThumbPosition, 1, 17, 35},
        {kScrollTop, 5, 0, 99},
        {kScrollBottom, 55, 0, 1},
        {kScrollEnd, 55, 3, 55},
        {kScrollThumbTrack, 55, 3, 55},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(PlaneWaveSpinCount(c.code, c.n, c.position), c.expected)
            << "code " << c.code << " from " << c.n << " at " << c.position;
    // Every code from every odd count and every position stays odd within 1 … 99.
    for (int code = kScrollLineUp; code <= kScrollEnd; ++code)
        for (int n = 1; n <= kMaxPlaneWaves; n += 2)
            for (int position = -1; position <= 50; ++position) {
                // Positions -1 and 50 lie just outside the spin's 0 to 49 and would give -1 and
                // 101, so they test the limits at both ends. The asserts stop at the first bad
                // combination instead of reporting thousands.
                const int next = PlaneWaveSpinCount(code, n, position);
                ASSERT_EQ(next % 2, 1) << code << " " << n << " " << position;
                ASSERT_GE(next, 1);
                ASSERT_LE(next, kMaxPlaneWaves);
            }
}

TEST(OpticsViewRules, AnOrderSpinStepsByOneAndByTenAndTakesSignedPositions) {
    struct SCase {
        int code, n, position, expected;
    };
    // Unlike the wave counts, an order may be zero or negative and is its own position, so no
    // conversion takes place. A page step is 10, taking -3 to 7 and 2 to -8. Top and end keep the
    // order 4 although the position says 7.
    const SCase cases[] = {
        {kScrollLineUp, -1, 0, 0},
        {kScrollLineDown, 0, 0, -1},
        {kScrollPageUp, -3, 0, 7},
        {kScrollPageDown, 2, 0, -8},
        {kScrollThumbPosition, 4, -9999, -9999},
        {kScrollThumbPosition, 4, 10000, 10000},
        {kScrollTop, 4, 7, 4},
        {kScrollEnd, 4, 7, 4},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(OrderSpinOrder(c.code, c.n, c.position), c.expected)
            << "code " << c.code << " from " << c.n;
}

TEST(OpticsViewRules, EachMountingHasItsPageItsFlagAndItsLight) {
    // "type of optical mounting" -> page and flag.
    const int pages[6] = {kPageGeneral, kPageConstantDeviation, kPageBragg, kPageEchelle,
                          kPageBlazed,  kPageFixFocus};
    // Mountings and pages are numbered differently: mounting 2 is Bragg and 3 is Echelle, while
    // the sheet shows Echelle before Bragg. The flags are written as plain numbers, so renumbering
    // them fails here.
    const int flags[6] = {22, 26, 24, 23, 25, 27};
    std::set<int> seen;
    for (int mounting = 0; mounting < 6; ++mounting) {
        EXPECT_EQ(MountingPageOf(mounting), pages[mounting]) << mounting;
        EXPECT_EQ(MountingOfPage(pages[mounting]), mounting);
        EXPECT_EQ(MountingPageFlag(pages[mounting]), flags[mounting]);
        // A set drops duplicates, so finding six ids at the end proves that no two pages share a
        // light.
        seen.insert(kMountingLights[static_cast<size_t>(pages[mounting])]);
    }
    EXPECT_EQ(seen, (std::set<int>{1125, 1126, 1129, 1133, 1138, 1139}));
    // Numbers just outside the range give -1 in all three lookups, so callers have to check the
    // result before using it as an index.
    EXPECT_EQ(MountingPageOf(6), -1);
    EXPECT_EQ(MountingOfPage(-1), -1);
    EXPECT_EQ(MountingPageFlag(6), -1);
}

TEST(OpticsViewRules, TheQuantityNotGivenFollowsTheGivenOne) {
    OpticsProject p;
    RecordingStatusPane pane;
    // The frequency given: the period is its inverse, 1/1200 mm.
    p.in().Frequency().SetValue(1200.0);
    UpdateDerivedGrooveDensity(&p.doc);
    // 1200 lines per mm give a period of 1/1200 mm, or about 833.333 nm, there being 1e6 nm in a
    // mm.
    EXPECT_NEAR(p.in().Period().GetValueIn(LENGTH_UNIT_NM), 1e6 / 1200.0, 1e-3);
    // The period given: the frequency follows it, and the variation across the sections
    // starts again from nothing.
    p.in().PeriodA().SetValue(0.5);
    // The choice is switched before the new period is set, because the next update derives
    // whichever quantity is not given. PeriodA holds 0.5 beforehand so that its reset to zero can
    // be seen.
    ApplyGivenQuantity(p.in(), true);
    EXPECT_EQ(p.in().PeriodFrequencyChoice().GetValue(), VARY_PERIOD);
    EXPECT_EQ(p.in().PeriodA().GetValue(), 0.0);
    p.in().Period().SetValueIn(2.0, LENGTH_UNIT_MKM);
    UpdateDerivedGrooveDensity(&p.doc);
    // 2 mkm is 0.002 mm, and 1 / 0.002 gives 500 lines per mm.
    EXPECT_NEAR(p.in().Frequency().GetValue(), 500.0, 1e-9);
    EXPECT_TRUE(ComputeOpticsViewEnables(p.in(), false).IsEnabled(kOpticsPeriod));
    EXPECT_FALSE(ComputeOpticsViewEnables(p.in(), false).IsEnabled(kOpticsFrequency));
    // Refreshing what already follows rescales nothing.
    pane.lines.clear();
    // The frequency becomes the given quantity again, with the 500 derived above, so the period
    // comes back as 1/500 mm, which is 2 mkm. The second update repeats the first to show that it
    // neither drifts nor writes a notice.
    ApplyGivenQuantity(p.in(), false);
    UpdateDerivedGrooveDensity(&p.doc);
    UpdateDerivedGrooveDensity(&p.doc);
    EXPECT_NEAR(p.in().Period().GetValueIn(LENGTH_UNIT_MKM), 2.0, 1e-9);
    // The streamed message is evaluated only when the check fails, that is, when there is a line,
    // so front() is not called on an empty list.
    EXPECT_TRUE(pane.lines.empty()) << pane.lines.front();
}

} // namespace
