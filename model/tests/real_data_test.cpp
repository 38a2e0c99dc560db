// The real value view: rounding of entered values, the tolerant range check, text formatting
// and parsing with units, and the photon-energy form of the wavelength.

#include "common/storage.h"
#include "lvx_code.h"
#include "model/scalar_params.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// The wavelength of the input block: nm, 0.01 … 1e11, width 12, 4 decimals.
constexpr SParamDesc kWavelength = MakeParamDesc(InitLengthType(LENGTH_UNIT_NM, 0.01, 1e11, 12, 4),
                                                 InitScalarShape(), 0, "wavelength");
// A length that may be 0, for texts without a number.
constexpr SParamDesc kThickness =
    MakeParamDesc(InitLengthType(LENGTH_UNIT_NM, 0, 1e6, 12, 4), InitScalarShape(), 0, "thickness");
// The polar angle's range in degrees.
constexpr SParamDesc kPolar = MakeParamDesc(InitAngleType(ANGLE_UNIT_DEG, 1e-4, 89.9999, 3, 6),
                                            InitScalarShape(), 0, "angle");

SParamDesc Real(double min, double max, int width, int precision) {
    return MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, min, max, width, precision),
                         InitScalarShape(), 0, "real");
}

struct Bound {
    explicit Bound(const SParamDesc& d) : desc(d) {
        p.Attach(nullptr, &desc);
        p.Init();
    }
    SParamDesc desc;
    CRealParam p;
};

// The run-time factors are process-wide: every test that sets them puts them back.
class RealDataFactors : public ::testing::Test {
protected:
    void TearDown() override {
        SetInversePeriodUnitFactor(1);
        SetInverseWavelengthUnitFactor(1);
        SetElectronVoltUnitFactor(1);
    }
};

TEST(RealData, EnteredValuesAreRoundedToTheDisplayedDecimalsHalvesUpward) {
    struct Case {
        int precision;
        double entered;
        double stored;
    };
    const Case cases[] = {
        {4, 1.23456, 1.2346}, {1, 0.25, 0.3}, {1, -0.25, -0.2},
        {0, 2.5, 3},          {-1, 14.9, 10}, // a negative precision rounds to tens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        Bound b(Real(-100, 100, 3, c.precision));
        b.p.SetValue(c.entered);
        EXPECT_DOUBLE_EQ(b.p.GetStoredValue(), c.stored);
    }
}

TEST(RealData, RangeEndsAllowAnAbsoluteToleranceOf1e15) {
    struct Case {
        double x;
        bool accepted;
    };
    const Case cases[] = {{-1e-16, true},  {10, true},   {-2e-15, false},
                          {10.001, false}, {NAN, false}, {INFINITY, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Bound b(Real(0, 10, 3, 20));
        b.p.SetValue(5);
        EXPECT_EQ(LvxCode([&] { b.p.SetValue(c.x); }), c.accepted ? -1 : LVX_OUT_OF_RANGE);
        if (!c.accepted) {
            EXPECT_EQ(b.p.GetStoredValue(), 5);
        }
    }
}

TEST(RealData, SymmetricCheckAcceptsTheMirroredRange) {
    Bound b(kPolar);
    b.p.SetValue(-45, true);
    EXPECT_EQ(b.p.GetStoredValue(), -45);
    EXPECT_EQ(LvxCode([&] { b.p.SetValue(0, true); }), LVX_OUT_OF_RANGE);
    EXPECT_EQ(LvxCode([&] { b.p.SetValue(95, true); }), LVX_OUT_OF_RANGE);
    EXPECT_EQ(LvxCode([&] { b.p.SetValue(-45, false); }), LVX_OUT_OF_RANGE);
}

TEST(RealData, HugeValuesWithManyDecimalsAreStoredAsEntered) {
    // The condition number of the results: the whole double range, 20 decimals. Scaling
    // 1e300 by 10^20 overflows; the value must still be stored, not turned into infinity.
    Bound b(Real(-DBL_MAX, DBL_MAX, 20, 20));
    b.p.SetValue(1e300);
    EXPECT_EQ(b.p.GetStoredValue(), 1e300);
    b.p.SetValue(-DBL_MAX);
    EXPECT_EQ(b.p.GetStoredValue(), -DBL_MAX);
}

TEST(RealData, FormatCutsToThePrecisionAndAddsTheUnit) {
    Bound w(kWavelength);
    w.p.SetValue(632.8);
    EXPECT_STREQ(w.p.Format(), "632.8000");
    EXPECT_STREQ(w.p.FormatWithUnit(), "632.8000 nm");

    struct Case {
        int precision;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1, 2.55, "2.5"}, // cut, not rounded
        {0, 632.8, "632"},
        {3, -0.5, "-0.500"},
        {-2, 1234, "1234"}, // a negative precision prints whole numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Bound b(Real(-1e6, 1e6, 3, c.precision));
        b.p.SetValue(c.value);
        // SetValue rounds at the precision, which would hide the cut: store directly.
        CStorage s;
        s << c.value;
        b.p.Read(&s);
        EXPECT_STREQ(b.p.Format(), c.text);
    }
    Bound g(Real(0, 1e30, 3, 4));
    g.p.SetValue(1e26);
    EXPECT_STREQ(g.p.Format(true), "1e+26");
}

TEST(RealData, FormattedTextIsLimitedTo49Characters) {
    // 21 decimals printed: 1e26 takes 27 + 1 + 21 = 49 characters, 1e27 one more.
    Bound b(Real(0, 1e30, 1, 20));
    b.p.SetValue(1e26);
    const char* text = b.p.Format();
    EXPECT_EQ(std::strlen(text), 48u); // the extra decimal is cut after printing
    b.p.SetValue(1e27);
    EXPECT_EQ(LvxCode([&] { b.p.Format(); }), LVX_SMALL_BUFFER);
    // A field wider than the buffer cannot be printed either.
    Bound wide(Real(0, 1, 60, 2));
    EXPECT_EQ(LvxCode([&] { wide.p.Format(); }), LVX_SMALL_BUFFER);
    // Neither decimals nor width: no format at all.
    Bound none(Real(0, 1, -1, -1));
    EXPECT_EQ(LvxCode([&] { none.p.Format(); }), LVX_SYSTEM_ERROR);
}

TEST(RealData, ParseTakesANumberInTheDisplayUnitOrFollowedByAUnitName) {
    struct Case {
        const char* text;
        int code;
        double stored;    // nm, when accepted
        const char* unit; // display unit afterwards
    };
    const Case cases[] = {
        {"0.5 mkm", -1, 500, "mkm"},
        {"0.5 mkm   ", -1, 500, "mkm"},
        {"  0.5mkm", -1, 500, "mkm"},
        {"25", -1, 25, "nm"},
        {"1e3", -1, 1000, "nm"},
        {"", -1, 0, "nm"},
        {"nm", -1, 0, "nm"},
        {"2 A", -1, 0.2, "A"},
        {"0.5 MKM", LVX_ILLEGAL_FORMAT, 7, "nm"},
        {"0.5 mkm x", LVX_ILLEGAL_FORMAT, 7, "nm"},
        {"0,5", LVX_ILLEGAL_FORMAT, 7, "nm"},
        {"-1", LVX_OUT_OF_RANGE, 7, "nm"},
        // A refused value in a typed unit still switches the display to it.
        {"-1 mm", LVX_OUT_OF_RANGE, 7, "mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Bound b(kThickness);
        b.p.SetValue(7);
        EXPECT_EQ(LvxCode([&] { b.p.Parse(c.text); }), c.code);
        EXPECT_NEAR(b.p.GetStoredValue(), c.stored, 1e-12);
        EXPECT_STREQ(b.p.GetUnitName(), c.unit);
    }
}

TEST(RealData, SymmetricParseOfANegativeAngle) {
    for (const char* text : {"-30 deg", "-30"}) {
        SCOPED_TRACE(text);
        Bound b(kPolar);
        b.p.Parse(text, true);
        EXPECT_EQ(b.p.GetStoredValue(), -30);
    }
}

TEST(RealData, ParsingAndFormattingIgnoreTheProcessLocale) {
    const char* const candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    const char* chosen = nullptr;
    for (const char* name : candidates) {
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    }
    if (!chosen)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    Bound b(kThickness);
    b.p.Parse("0.5 mkm");
    const std::string shown = b.p.Format();
    std::setlocale(LC_ALL, "C");
    EXPECT_NEAR(b.p.GetStoredValue(), 500, 1e-12);
    EXPECT_EQ(shown, "0.5000000");
}

TEST(RealData, UnitSwitchAndValuesInOtherUnits) {
    Bound b(kWavelength);
    b.p.SetValue(500);
    EXPECT_EQ(b.p.GetUnit(), LENGTH_UNIT_NM);
    EXPECT_EQ(b.p.GetBaseUnit(), LENGTH_UNIT_NM);
    EXPECT_NEAR(b.p.GetValueIn(LENGTH_UNIT_MKM), 0.5, 1e-15);
    b.p.SetUnit(LENGTH_UNIT_MKM);
    EXPECT_NEAR(b.p.GetValue(), 0.5, 1e-15);
    EXPECT_EQ(b.p.GetFormat()->precision, 7);
    EXPECT_EQ(b.p.GetFormat()->width, 9);
    EXPECT_EQ(LvxCode([&] { b.p.SetUnit(8); }), LVX_ILLEGAL_UNIT);
    EXPECT_EQ(LvxCode([&] { b.p.SetUnit(-1); }), LVX_ILLEGAL_UNIT);

    // SetValueIn sets in another unit and comes back to the display unit.
    b.p.SetValueIn(3, LENGTH_UNIT_MM);
    EXPECT_NEAR(b.p.GetStoredValue(), 3e6, 1e-6);
    EXPECT_EQ(b.p.GetUnit(), LENGTH_UNIT_MKM);
    EXPECT_EQ(LvxCode([&] { b.p.CheckValueIn(1e3, LENGTH_UNIT_M); }), LVX_OUT_OF_RANGE);
    b.p.CheckValueIn(1, LENGTH_UNIT_M);
    EXPECT_EQ(LvxCode([&] { b.p.SetValueIn(1e3, LENGTH_UNIT_M); }), LVX_OUT_OF_RANGE);
    EXPECT_EQ(b.p.GetUnit(), LENGTH_UNIT_M);
    EXPECT_NEAR(b.p.GetStoredValue(), 3e6, 1e-6);
}

TEST_F(RealDataFactors, WavelengthShownAsPhotonEnergy) {
    // The input views set the factors from a wavelength of 500 nm.
    SetInverseWavelengthUnitFactor(1 / 500e-9);
    SetElectronVoltUnitFactor(kElectronVoltNanometre / 500 / 500e-9);
    Bound b(kWavelength);
    b.p.SetValue(500);
    b.p.SetUnit(LENGTH_UNIT_EV);
    EXPECT_NEAR(b.p.GetValue(), 2.4797, 1e-12);

    // A typed energy E gives lambda = 1239.85 / E nm, bare (eV shown) or with its unit.
    for (const char* text : {"2", "2 eV", "2eV  "}) {
        SCOPED_TRACE(text);
        b.p.ParseWavelength(text, true);
        EXPECT_NEAR(b.p.GetStoredValue(), 619.925, 1e-9);
        EXPECT_STREQ(b.p.GetUnitName(), "eV");
        EXPECT_NEAR(b.p.GetValue(), 2, 1e-12);
    }

    // Read back with its display unit, the wavelength gets its energy scale again.
    CStorage s;
    s << 413.2833333333333;
    b.p.Read(&s);
    b.p.UpdateEnergyScale();
    EXPECT_NEAR(b.p.GetValue(), 3, 1e-12);

    // Other units and bare numbers in nm parse as lengths.
    b.p.ParseWavelength("0.6 mkm", true);
    EXPECT_NEAR(b.p.GetStoredValue(), 600, 1e-9);
    EXPECT_STREQ(b.p.GetUnitName(), "mkm");
    b.p.SetUnit(LENGTH_UNIT_NM);
    b.p.ParseWavelength("550", false);
    EXPECT_NEAR(b.p.GetStoredValue(), 550, 1e-12);
}

TEST_F(RealDataFactors, RefusedEnergyKeepsTheDisplayedEnergyRight) {
    Bound b(kWavelength);
    b.p.SetValue(500);
    b.p.SetUnit(LENGTH_UNIT_EV);
    b.p.UpdateEnergyScale();
    // 0 eV is no wavelength at all, 1e-20 eV one far beyond the range.
    for (const char* text : {"0", "1e-20", "0 eV", "1e-20 eV"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LvxCode([&] { b.p.ParseWavelength(text, true); }), LVX_OUT_OF_RANGE);
        EXPECT_EQ(b.p.GetStoredValue(), 500);
        EXPECT_NEAR(b.p.GetValue(), 2.4797, 1e-12);
    }
}

} // namespace
