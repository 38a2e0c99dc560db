// Units: the family tables, the conversion rules and the run-time length factors.

#include "lvx_code.h"
#include "model/scalar_params.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

// The three run-time length factors are shared by the whole process rather than held by a
// parameter. Tests that set them use this fixture, which puts each back to 1 afterwards, so that
// no test depends on which one ran before it.
class UnitsTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetInversePeriodUnitFactor(1);
        SetInverseWavelengthUnitFactor(1);
        SetElectronVoltUnitFactor(1);
    }
};

TEST_F(UnitsTest, FamiliesAndUnitNamesAreTheSystemsOwn) {
    // The order is that of the family indices, and the comparison is exact, including the two
    // blanks in "frequency  unit". The loop below runs to kUnitFamilyCount, so a new family needs
    // its name added here or the loop reads past the end.
    const char* const families[] = {"length unit",         "angle unit",  "frequency  unit",
                                    "inverse amount unit", "amount unit", "enumeration unit",
                                    "real unit",           "string unit"};
    for (int f = 0; f < kUnitFamilyCount; ++f)
        EXPECT_STREQ(GetUnitFamily(f).name, families[f]);
    const char* const lengths[] = {"A", "nm", "mkm", "mm", "m", "1/d", "1/wavelength", "eV"};
    // An ASSERT stops the test here, so the names are not compared if the count differs from the
    // eight listed.
    ASSERT_EQ(GetUnitCount(UNIT_FAMILY_LENGTH), 8);
    for (int u = 0; u < 8; ++u)
        EXPECT_STREQ(GetUnitName(UNIT_FAMILY_LENGTH, u), lengths[u]);
    EXPECT_STREQ(GetUnitName(UNIT_FAMILY_ANGLE, ANGLE_UNIT_RADIAN), "radian");
    EXPECT_STREQ(GetUnitName(UNIT_FAMILY_FREQUENCY, 0), "1/mm");
    EXPECT_STREQ(GetUnitName(UNIT_FAMILY_AMOUNT, 1), "%");
    EXPECT_STREQ(GetUnitName(UNIT_FAMILY_ENUMERATION, 0), "enum");
    EXPECT_STREQ(GetUnitName(UNIT_FAMILY_REAL, 0), "");
    // Families are numbered 0..7 and angle units 0..2, so 8 and 3 are the first invalid indices.
    EXPECT_EQ(LvxCode([] { GetUnitFamily(8); }), LVX_ILLEGAL_UNIT);
    EXPECT_EQ(LvxCode([] { GetUnitName(UNIT_FAMILY_ANGLE, 3); }), LVX_ILLEGAL_UNIT);
}

TEST_F(UnitsTest, ConversionRulesFollowTheFactorsAndShifts) {
    // 500 nm in the fixed length units; 90 deg in the angle units; 0.25 in percent.
    struct Case {
        int family, from, to;
        double value, converted;
    };
    const Case cases[] = {
        {UNIT_FAMILY_LENGTH, LENGTH_UNIT_NM, LENGTH_UNIT_A, 500, 5000},
        {UNIT_FAMILY_LENGTH, LENGTH_UNIT_NM, LENGTH_UNIT_MKM, 500, 0.5},
        {UNIT_FAMILY_LENGTH, LENGTH_UNIT_NM, LENGTH_UNIT_M, 500, 5e-07},
        {UNIT_FAMILY_ANGLE, ANGLE_UNIT_DEG, ANGLE_UNIT_GRAD, 90, 100},
        {UNIT_FAMILY_ANGLE, ANGLE_UNIT_DEG, ANGLE_UNIT_RADIAN, 90, 1.5707963267948966},
        {UNIT_FAMILY_REAL, REAL_UNIT_PLAIN, REAL_UNIT_PERCENT, 0.25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GetUnitName(c.family, c.to));
        // UnitScale is a plain multiplier from one unit to the other: 500 nm times 0.001 gives 0.5
        // mkm. The tolerance is relative, since the results range from 5e-07 to 5000.
        EXPECT_NEAR(c.value * UnitScale(c.family, c.from, c.to), c.converted,
                    std::fabs(c.converted) * 1e-15);
    }
    // Ten times larger numbers show one decimal less in a field one wider.
    EXPECT_EQ(UnitPrecisionShift(UNIT_FAMILY_LENGTH, LENGTH_UNIT_NM, LENGTH_UNIT_A), 1);
    // The shifts count what is taken away, so -1 means one more column, just as the 1 above means
    // one decimal fewer.
    EXPECT_EQ(UnitWidthShift(UNIT_FAMILY_LENGTH, LENGTH_UNIT_NM, LENGTH_UNIT_A), -1);
    // One degree is about 0.01745 radian, so radians need two more decimals to show the same
    // detail, hence the negative shift.
    EXPECT_EQ(UnitPrecisionShift(UNIT_FAMILY_ANGLE, ANGLE_UNIT_DEG, ANGLE_UNIT_RADIAN), -2);
}

TEST_F(UnitsTest, RunTimeFactorsShowLengthsInPeriodsWavelengthsAndElectronVolts) {
    const double lambdaNm = 500;
    const double periodM = 1.2e-6;
    // The factors are per metre, so nanometre values are first brought to metres: a 1200 nm period
    // gives 1 / 1.2e-6, and 600 nm then shows as 0.5 periods.
    SetInversePeriodUnitFactor(1 / periodM);
    SetInverseWavelengthUnitFactor(1 / (lambdaNm * 1e-9));
    // The photon energy at this wavelength is divided by the wavelength in metres, so that
    // multiplying by the length gives the energy back. The scale is linear while energy falls with
    // wavelength, so the reading is right only at the wavelength used here: 250 nm would show
    // 1.23985, not 4.9594. The factor must be set again whenever the wavelength changes.
    SetElectronVoltUnitFactor(kElectronVoltNanometre / lambdaNm / (lambdaNm * 1e-9));
    const auto shown = [](int unit, double nm) {
        return nm * UnitScale(UNIT_FAMILY_LENGTH, LENGTH_UNIT_NM, unit);
    };
    EXPECT_NEAR(shown(LENGTH_UNIT_INVERSE_WAVELENGTH, 500), 1, 1e-15);
    EXPECT_NEAR(shown(LENGTH_UNIT_INVERSE_PERIOD, 600), 0.5, 1e-15);
    // The photon energy of 500 nm: E = hc / lambda = 1239.85 eV·nm / 500 nm.
    EXPECT_NEAR(shown(LENGTH_UNIT_EV, 500), 2.4797, 1e-14);
    // Read by other threads, a factor is always one that was set.
    std::vector<std::thread> readers;
    // The vector gets its full size before the threads start and each thread writes only its own
    // element, so no lock is needed; the joins come before the values are read.
    std::vector<double> seen(4);
    for (int t = 0; t < 4; ++t)
        readers.emplace_back(
            [&seen, t] { seen[t] = GetUnitFactor(0, LENGTH_UNIT_INVERSE_PERIOD); });
    for (auto& r : readers)
        r.join();
    // The comparison is exact because a factor is handed back as it was set, with no arithmetic in
    // between.
    for (double f : seen)
        EXPECT_EQ(f, 1 / periodM);
}

// Every pair of units of every real family: a value set in one unit and read in the other,
// then set back from that reading, returns to itself within the digits both units show.
TEST_F(UnitsTest, ConversionBetweenEveryPairOfAFamilyRoundTrips) {
    // With real period and wavelength values the run-time units get scales of their own, so the
    // loops below exercise them like the fixed units.
    SetInversePeriodUnitFactor(1 / 0.8e-6);
    SetInverseWavelengthUnitFactor(1 / 632.8e-9);
    SetElectronVoltUnitFactor(kElectronVoltNanometre / 632.8 / 632.8e-9);
    struct Family {
        SParamDesc desc;
        double value; // in the base unit
    };
    // Each value must lie inside its description's range, or SetValue would refuse it before any
    // conversion is tested.
    const Family families[] = {
        {MakeParamDesc(InitLengthType(LENGTH_UNIT_NM, 0.01, 1e11, 12, 4), InitScalarShape(), 0,
                       "wavelength"),
         632.8},
        {MakeParamDesc(InitLengthType(LENGTH_UNIT_MKM, 5e-6, 5e7, 11, 11), InitScalarShape(), 0,
                       "period"),
         0.8333},
        {MakeParamDesc(InitAngleType(ANGLE_UNIT_DEG, -89.9999, 89.9999, 3, 6), InitScalarShape(), 0,
                       "polar angle"),
         -37.123456},
        {MakeParamDesc(InitFrequencyType(0, 2e-5, 2e8, 7, 8), InitScalarShape(), 0, "frequency"),
         1200},
        {MakeParamDesc(InitInverseAmountType(0, 0, 1e6, 7, 5), InitScalarShape(), 0, "inverse"),
         3.25},
        {MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 1000, 1, 20), InitScalarShape(), 0,
                       "efficiency"),
         0.123456789},
    };
    for (const Family& f : families) {
        const int family = f.desc.Family();
        for (int a = 0; a < GetUnitCount(family); ++a) {
            for (int b = 0; b < GetUnitCount(family); ++b) {
                SCOPED_TRACE(std::string(f.desc.name) + " " + GetUnitName(family, a) + " -> " +
                             GetUnitName(family, b));
                CRealParam p;
                p.Attach(nullptr, &f.desc);
                p.Init();
                p.SetUnit(a);
                // The value is given in the base unit and brought to unit a first: 632.8 nm
                // becomes 6328 when a is A.
                const double inA = f.value * UnitScale(family, f.desc.type.baseUnit.GetIndex(), a);
                p.SetValue(inA);
                // The starting point is read back after the first set, so rounding on the way into
                // unit a does not count against the round trip through b.
                const double start = p.GetStoredValue();
                const double inB = p.GetValueIn(b);
                p.SetValueIn(inB, b);
                // Half a displayed digit of each unit, in the base unit.
                const auto halfDigit = [&](int unit) {
                    // The precision and scale depend on the current unit, so it must be switched
                    // before GetFormat is read. This leaves p in another display unit, which is
                    // why the checks below use GetStoredValue and GetValueIn, which do not depend
                    // on it.
                    p.SetUnit(unit);
                    const double step = std::pow(10.0, -p.GetFormat()->precision);
                    // Dividing by the scale returns to the base unit. For the wavelength shown in
                    // A with 3 decimals and a scale of 10, this is 0.5 * 0.001 / 10 = 0.00005 nm,
                    // the same as half a digit of the 4 decimals in nm.
                    return 0.5 * step / p.GetFormat()->scale;
                };
                // Some units show more decimals than a double holds: allow its last bits too.
                const double tolerance =
                    halfDigit(a) + halfDigit(b) + 4 * DBL_EPSILON * std::fabs(start);
                EXPECT_NEAR(p.GetStoredValue(), start, tolerance);
                // The tolerance is in the base unit, so it is scaled to unit a before use; the
                // added relative term allows for rounding in the conversion itself.
                EXPECT_NEAR(p.GetValueIn(a), inA,
                            tolerance * UnitScale(family, f.desc.type.baseUnit.GetIndex(), a) +
                                1e-12 * std::fabs(inA));
            }
        }
    }
}

} // namespace
