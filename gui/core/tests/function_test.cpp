// Graph functions: unit conversion of the shared point lists, colours, and the text records
// of curves and grids, including records made to mislead the reader.

#include "common/archive.h"
#include "gui/core/function.h"
#include "gui/core/function_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::string Stored(CArchive& out) {
    const std::vector<uint8_t> bytes = out.GetStoredBytes();
    return std::string(bytes.begin(), bytes.end());
}

std::string WriteCurveText(const CFunction& fn) {
    CArchive out = CArchive::StoreToMemory();
    EXPECT_TRUE(fn.WriteCurve(out));
    return Stored(out);
}

std::string WriteGridText(const CFunction& fn) {
    CArchive out = CArchive::StoreToMemory();
    EXPECT_TRUE(fn.WriteGrid(out));
    return Stored(out);
}

bool ReadCurveText(CFunction& fn, const std::string& text) {
    CArchive in = CArchive::LoadFromMemory(text.data(), text.size());
    return fn.ReadCurve(in);
}

bool ReadGridText(CFunction& fn, const std::string& text) {
    CArchive in = CArchive::LoadFromMemory(text.data(), text.size());
    return fn.ReadGrid(in);
}

std::string Join(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// value stands in X and Z at once and expected is checked in both. Where converts is false, the
// conversion must leave the number and the unit as they were, so expected equals value.
struct SConversionCase {
    const char* what;
    int from;
    int to;
    double value;
    double expected;
    bool converts; // the unit is recorded
};

} // namespace

// P = 0.8 µm and W = 0.5 µm, as the open result would give them.
TEST(FunctionUnitsTest, ArgumentConversionsFollowTheUnitTables) {
    const double P = 0.8;
    const double W = 0.5;
    // A length in 1/period is the length divided by P, one in 1/wavelength the length divided by
    // W. So 2 periods are 2 * 0.8 µm = 1600 nm, 400 nm are 0.4 / 0.8 = 0.5 periods, and 1 period
    // is 0.8 / 0.5 = 1.6 wavelengths. The factors 1000 and 0.001 are there because P and W are in
    // µm.
    const SConversionCase cases[] = {
        {"nm to mkm", AXIS_UNIT_NM, AXIS_UNIT_MKM, 250.0, 0.25, true},
        {"nm to A", AXIS_UNIT_NM, AXIS_UNIT_A, 250.0, 2500.0, true},
        {"m to mm", AXIS_UNIT_M, AXIS_UNIT_MM, 2.0, 2000.0, true},
        {"1/period to nm", AXIS_UNIT_PER_PERIOD, AXIS_UNIT_NM, 2.0, 2.0 * 1000 * P, true},
        {"nm to 1/period", AXIS_UNIT_NM, AXIS_UNIT_PER_PERIOD, 400.0, 400.0 * 0.001 / P, true},
        {"1/period to 1/wavelength", AXIS_UNIT_PER_PERIOD, AXIS_UNIT_PER_WAVELENGTH, 1.0, P / W,
         true},
        {"1/wavelength to mkm", AXIS_UNIT_PER_WAVELENGTH, AXIS_UNIT_MKM, 3.0, 3.0 * W, true},
        {"deg to radian", AXIS_UNIT_DEG, AXIS_UNIT_RADIAN, 180.0, M_PI, true},
        {"radian to grad", AXIS_UNIT_RADIAN, AXIS_UNIT_GRAD, M_PI, 200.0, true},
        {"grad to deg", AXIS_UNIT_GRAD, AXIS_UNIT_DEG, 100.0, 90.0, true},
        // E = hc / lambda: 500 nm is 2.4797 eV.
        {"nm to eV", AXIS_UNIT_NM, AXIS_UNIT_EV, 500.0, 1239.85 / 500.0, true},
        {"eV to nm", AXIS_UNIT_EV, AXIS_UNIT_NM, 1239.85 / 500.0, 500.0, true},
        {"mkm to eV", AXIS_UNIT_MKM, AXIS_UNIT_EV, 0.5, 1239.85 / 500.0, true},
        {"eV to mkm", AXIS_UNIT_EV, AXIS_UNIT_MKM, 1239.85 / 500.0, 0.5, true},
        {"the unit already recorded", AXIS_UNIT_NM, AXIS_UNIT_NM, 123.0, 123.0, true},
        {"across families", AXIS_UNIT_NM, AXIS_UNIT_DEG, 123.0, 123.0, false},
        {"to no unit", AXIS_UNIT_MKM, AXIS_UNIT_NONE, 123.0, 123.0, false},
        {"to lines per mm", AXIS_UNIT_NM, AXIS_UNIT_PER_MM, 123.0, 123.0, false},
        {"percent to none", AXIS_UNIT_PERCENT, AXIS_UNIT_NONE, 12.0, 12.0, false},
    };
    for (const SConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        SFunctionPoints points(1, AXIS_UNIT_NONE, c.from, c.from);
        points.points[0].x = c.value;
        points.points[0].z = c.value;
        points.ConvertArgUnit(c.to, P, W);
        points.ConvertZUnit(c.to, P, W);
        // The tolerance is relative, since the expected values run from 0.25 to 2500. An expected
        // 0 would ask for an exact match.
        EXPECT_NEAR(points.points[0].x, c.expected, 1e-12 * std::fabs(c.expected));
        EXPECT_NEAR(points.points[0].z, c.expected, 1e-12 * std::fabs(c.expected));
        EXPECT_EQ(points.xUnit, c.converts ? c.to : c.from);
        EXPECT_EQ(points.zUnit, c.converts ? c.to : c.from);
    }
}

TEST(FunctionUnitsTest, ValuesAndGridArgumentsHaveNoElectronVolts) {
    SFunctionPoints points(2, AXIS_UNIT_NM, AXIS_UNIT_NM, AXIS_UNIT_NM);
    points.points[0].y = 500.0;
    points.points[0].x = 500.0;
    points.points[1].x = 600.0;
    // Y values in nm are not turned into eV: the call changes neither number nor unit. The grid
    // conversion of X refuses eV as well, though ConvertArgUnit does turn nm into eV.
    points.ConvertValueUnit(AXIS_UNIT_EV, 1.0, 1.0);
    EXPECT_EQ(points.yUnit, AXIS_UNIT_NM);
    EXPECT_EQ(points.points[0].y, 500.0);
    points.ConvertArgUnitGrid(AXIS_UNIT_EV, 1.0, 1.0, 1, 1);
    EXPECT_EQ(points.xUnit, AXIS_UNIT_NM);
    // A grid conversion reaches the first columns × rows points only and records the X unit.
    points.ConvertArgUnitGrid(AXIS_UNIT_MKM, 1.0, 1.0, 1, 1);
    EXPECT_DOUBLE_EQ(points.points[0].x, 0.5);
    // The second point lies outside 1 column by 1 row and still holds its nm number, while the one
    // X unit of the list now says mkm. The columns and rows passed have to cover the list for its
    // numbers to stay in one unit.
    EXPECT_EQ(points.points[1].x, 600.0);
    EXPECT_EQ(points.xUnit, AXIS_UNIT_MKM);
    EXPECT_EQ(points.yUnit, AXIS_UNIT_NM);
}

TEST(FunctionUnitsTest, AxisTypesAllowTheirUnits) {
    EXPECT_TRUE(IsUnitValidForAxisType(AXIS_UNIT_EV, AXIS_TYPE_LENGTH));
    EXPECT_TRUE(IsUnitValidForAxisType(AXIS_UNIT_PER_WAVELENGTH, AXIS_TYPE_LENGTH));
    EXPECT_FALSE(IsUnitValidForAxisType(AXIS_UNIT_PER_MM, AXIS_TYPE_LENGTH));
    EXPECT_TRUE(IsUnitValidForAxisType(AXIS_UNIT_GRAD, AXIS_TYPE_DIFFRACTION_ANGLE));
    EXPECT_TRUE(IsUnitValidForAxisType(AXIS_UNIT_PERCENT, AXIS_TYPE_DISCRETE));
    EXPECT_FALSE(IsUnitValidForAxisType(AXIS_UNIT_PERCENT, AXIS_TYPE_REAL));
    EXPECT_FALSE(IsUnitValidForAxisType(AXIS_UNIT_NONE, 6));
    const int defaults[] = {AXIS_UNIT_NM, AXIS_UNIT_DEG, AXIS_UNIT_PER_MM, 0, 0, AXIS_UNIT_DEG, 0};
    for (int type = 0; type <= 6; ++type)
        EXPECT_EQ(DefaultUnitForAxisType(type), defaults[type]) << type;
    // The plan's codes and the unit families' indices of each axis unit.
    EXPECT_EQ(ParamUnitFromAxisUnit(AXIS_UNIT_A), 1);
    EXPECT_EQ(ParamUnitFromAxisUnit(AXIS_UNIT_PER_MM), 11);
    EXPECT_EQ(ParamUnitFromAxisUnit(AXIS_UNIT_EV), 0);
    // A param code of 0 means that the axis unit has no counterpart in the plan, as with eV, so
    // there is nothing to turn back. The units that have one must survive the way there and back.
    for (int unit = 1; unit < kAxisUnitCount; ++unit) {
        if (ParamUnitFromAxisUnit(unit) != 0) {
            EXPECT_EQ(AxisUnitFromParamUnit(ParamUnitFromAxisUnit(unit)), unit) << unit;
        }
    }
    EXPECT_EQ(AxisUnitFromParamUnit(12), 0);
    // The numbers are places inside a unit's own family and repeat across families. Nm, unit 2,
    // gives 1, and deg, unit 10, gives 0 just as the empty unit does, so a 0 alone does not tell a
    // unit from none.
    const int groups[kAxisUnitCount] = {0, 1, 1, 0, 4, 3, 2, 0, 5, 6, 0, 2, 1, 0};
    for (int unit = 0; unit < kAxisUnitCount; ++unit)
        EXPECT_EQ(UnitKindGroup(unit), groups[unit]) << unit;
}

TEST(FunctionTest, CopiesShareTheirPointsAndConvertTogether) {
    CFunction a;
    a.AllocatePoints(2, 2, 1);
    a.GetPoints()->xUnit = AXIS_UNIT_NM;
    a.GetPoints()->points[0].x = 400.0;
    a.GetPoints()->points[1].x = 800.0;
    CFunction b;
    // Assignment and copy construction both hand on the pointers, to the points and to the grid.
    b = a;
    CFunction c(b);
    EXPECT_EQ(c.GetPoints(), a.GetPoints());
    EXPECT_EQ(c.GetGrid(), a.GetGrid());
    c.GetPoints()->ConvertArgUnit(AXIS_UNIT_MKM, 1.0, 1.0);
    // Converted through c and read through a: 800 nm is 0.8 mkm. The unit sits in the shared list
    // too, so a second call for mkm through another copy finds it already recorded and changes
    // nothing.
    EXPECT_DOUBLE_EQ(a.GetPoints()->points[1].x, 0.8);
    EXPECT_EQ(a.GetPoints()->xUnit, AXIS_UNIT_MKM);
    // Releasing one copy leaves the points to the others.
    a.ReleasePoints();
    EXPECT_FALSE(a.HasPoints());
    EXPECT_DOUBLE_EQ(b.GetPoints()->points[0].x, 0.4);
    // A new allocation through one copy keeps the list's units.
    b.AllocatePoints(3, 3, 1);
    // b and c still share one list and one grid, so the new size set through b shows in c. a gave
    // up its share before.
    EXPECT_EQ(c.GetPoints()->GetCount(), 3);
    EXPECT_EQ(c.GetPoints()->xUnit, AXIS_UNIT_MKM);
    EXPECT_EQ(c.GetGrid()->columns, 3);
}

TEST(FunctionTest, ValidPoints) {
    CFunction fn;
    EXPECT_FALSE(fn.HasValidPoints());
    fn.AllocatePoints(0, 0, 0);
    EXPECT_FALSE(fn.HasValidPoints());
    fn.AllocatePoints(2, 2, 1);
    for (SFunctionPoint& p : fn.GetPoints()->points)
        p.SetInvalid(true);
    EXPECT_FALSE(fn.HasValidPoints());
    fn.GetPoints()->points[1].SetInvalid(false);
    EXPECT_TRUE(fn.HasValidPoints());
}

TEST(FunctionRecordTest, CurveComesBackEqual) {
    CFunction fn;
    fn.firstKey = -72057589742960640; // fixed step -1: a negative key
    fn.secondKey = 0x0102030405060700;
    fn.xType = AXIS_TYPE_LENGTH;
    fn.zType = AXIS_TYPE_REAL;
    fn.yType = AXIS_TYPE_REAL;
    fn.SetColorIndex(4);
    fn.xScanKind = 2;
    fn.xScanIndex = 1;
    fn.quantityId = 23;
    fn.SetPoints(std::make_shared<SFunctionPoints>(3, AXIS_UNIT_NONE, AXIS_UNIT_MKM, 0));
    // 1/3 and 123456.789012345 have more digits than the 12 that are written. The last one comes
    // back as 123456.789012, off by about 3e-12 of its size, which the relative limit of 1e-11
    // below lets through.
    const double xs[] = {0.4, 1.0 / 3.0, 123456.789012345};
    for (int i = 0; i < 3; ++i) {
        fn.GetPoints()->points[i].x = xs[i];
        fn.GetPoints()->points[i].y = -xs[i] * 1e-7;
    }
    fn.GetPoints()->points[1].flags = kFunctionPointInvalid;

    const std::string text = WriteCurveText(fn);
    CFunction back;
    ASSERT_TRUE(ReadCurveText(back, text));
    EXPECT_EQ(back.firstKey, fn.firstKey);
    EXPECT_EQ(back.secondKey, fn.secondKey);
    EXPECT_EQ(back.xType, fn.xType);
    EXPECT_EQ(back.zType, fn.zType);
    EXPECT_EQ(back.yType, fn.yType);
    EXPECT_TRUE(back.HasColor());
    EXPECT_EQ(back.GetColorIndex(), 4);
    EXPECT_EQ(back.xScanKind, 2);
    EXPECT_EQ(back.xScanIndex, 1);
    EXPECT_EQ(back.quantityId, 23);
    ASSERT_TRUE(back.HasPoints());
    ASSERT_EQ(back.GetPoints()->GetCount(), 3);
    EXPECT_EQ(back.GetPoints()->xUnit, AXIS_UNIT_MKM);
    EXPECT_EQ(back.GetPoints()->yUnit, AXIS_UNIT_NONE);
    // Curve records carry no dimensions. The reader gives the curve a 1 by 1 grid whatever its
    // point count, here 3.
    EXPECT_EQ(back.GetGrid()->columns, 1);
    EXPECT_EQ(back.GetGrid()->rows, 1);
    for (int i = 0; i < 3; ++i) {
        const SFunctionPoint& p = back.GetPoints()->points[i];
        EXPECT_NEAR(p.x, xs[i], 1e-11 * std::fabs(xs[i])); // 12 significant digits
        EXPECT_NEAR(p.y, -xs[i] * 1e-7, 1e-11 * std::fabs(xs[i] * 1e-7));
        EXPECT_EQ(p.z, 0.0);
        EXPECT_EQ(p.flags, fn.GetPoints()->points[i].flags);
        // A curve line has a single flag, and the reader puts it in both flag fields. So the
        // second flags of point 1 come back set although the test set flags alone.
        EXPECT_EQ(p.secondFlags, p.flags);
    }
    // The same record with LF line ends reads the same.
    std::string lf;
    for (char ch : text)
        if (ch != '\r')
            lf += ch;
    CFunction fromLf;
    ASSERT_TRUE(ReadCurveText(fromLf, lf));
    // Writing what was read gives the CRLF text again, character for character. The first write
    // cut the numbers to 12 digits, and a second one does not change them further.
    EXPECT_EQ(WriteCurveText(fromLf), text);
}

TEST(FunctionRecordTest, GridIsLaidOutLineByLine) {
    CFunction fn;
    fn.firstKey = 5;
    fn.secondKey = 6;
    fn.xType = AXIS_TYPE_LENGTH;
    fn.zType = AXIS_TYPE_ANGLE;
    fn.yType = AXIS_TYPE_REAL;
    fn.SetColor(1);
    fn.xScanKind = 2;
    fn.zScanKind = 2;
    fn.xScanIndex = 1;
    fn.quantityId = 0;
    fn.AllocatePoints(2, 2, 1);
    SFunctionPoints& pts = *fn.GetPoints();
    pts.xUnit = AXIS_UNIT_NM;
    pts.zUnit = AXIS_UNIT_DEG;
    pts.yUnit = AXIS_UNIT_NONE;
    pts.points[0] = {400.0, 0.5, 10.0, 0, 1};
    pts.points[1] = {500.0, 0.25, 10.0, kFunctionPointInvalid, 0};
    // After FunctionBegin come the X, Z and Y types, the two keys, the colour, the scan kinds of X
    // and Z, the X scan index and the quantity. The units at the end follow the order X, Z, Y: 2,
    // 10, 0.
    const std::string expected =
        Join({"FunctionBegin", "0", "1", "3", "5", "6", "1", "2", "2", "1", "0", "2 2 1",
              "400 0.5 10 0 1", "500 0.25 10 1 0", "2", "10", "0", "FunctionEnd"});
    EXPECT_EQ(WriteGridText(fn), expected);
    CFunction back;
    ASSERT_TRUE(ReadGridText(back, expected));
    EXPECT_EQ(back.GetColor(), 1u);
    EXPECT_FALSE(back.HasColor()); // 1 is no palette colour
    EXPECT_EQ(back.zScanKind, 2);
    EXPECT_EQ(back.GetPoints()->points[0].secondFlags, 1);
    EXPECT_EQ(back.GetPoints()->zUnit, AXIS_UNIT_DEG);
    EXPECT_EQ(WriteGridText(back), expected);
}

TEST(FunctionRecordTest, PaletteColourReadAsItsIndex) {
    // The record holds the colour value 30208 and no index; the reader finds that it is palette
    // colour 6.
    const std::string record = Join({"FunctionBegin", "0", "3", "3", "1", "0", "30208", "2", "1",
                                     "0", "1", "1 2 0", "2", "0", "FunctionEnd"});
    CFunction fn;
    ASSERT_TRUE(ReadCurveText(fn, record));
    EXPECT_TRUE(fn.HasColor());
    EXPECT_EQ(fn.GetColorIndex(), 6);
    EXPECT_EQ(fn.GetColor(), 30208u);
}

// The first nine lines of a grid record with the count line that follows.
std::string GridHead(const std::string& countLine) {
    return Join({"FunctionBegin", "0", "0", "3", "1", "2", "0", "2", "2", "1", "0", countLine});
}

TEST(FunctionRecordTest, CraftedRecordsAreRefusedOrReadAsDecided) {
    struct SCase {
        const char* what;
        std::string text;
        bool ok;
        bool hasPoints;
    };
    const std::string pointLines =
        Join({"1 2 3 0 0", "1 2 3 0 0", "1 2 3 0 0", "1 2 3 0 0", "1 2 3 0 0", "1 2 3 0 0"});
    const std::string units = Join({"2", "2", "0", "FunctionEnd"});
    // Columns times rows may not exceed the count: 3 * 4 = 12 is refused for 6 points, while 1 * 1
    // passes. The product itself can overflow, as 2^63 - 1 columns by 2 rows show, so such a
    // record must be refused before the product is relied on. A count of 0 may be followed by
    // FunctionEnd at once or by unit lines and then FunctionEnd.
    const SCase cases[] = {
        {"3 x 4 dimensions with count 6", GridHead("6 3 4") + pointLines + units, false, false},
        {"negative column count", GridHead("6 -3 2") + pointLines + units, false, false},
        {"zero rows", GridHead("6 3 0") + pointLines + units, false, false},
        {"columns x rows beyond 64 bits", GridHead("6 9223372036854775807 2") + pointLines + units,
         false, false},
        {"a count of 2^31-1 in a short file", GridHead("2147483647 1 1") + pointLines + units,
         false, false},
        {"a count beyond int", GridHead("99999999999 1 1") + pointLines + units, false, false},
        {"negative count", GridHead("-1") + units, false, false},
        {"count 0, FunctionEnd at once", GridHead("0") + Join({"FunctionEnd"}), true, false},
        {"count 0 with unit lines", GridHead("0") + units, true, false},
        {"count 0 with unit lines, no FunctionEnd", GridHead("0") + Join({"2", "2", "0"}), false,
         false},
        {"no FunctionEnd", GridHead("6 3 2") + pointLines + Join({"2", "2", "0"}), false, false},
        {"something else than FunctionEnd",
         GridHead("6 3 2") + pointLines + Join({"2", "2", "0", "End"}), false, false},
        {"one number on the count line: 1 x 1", GridHead("6") + pointLines + units, true, true},
        {"not a record", Join({"FunctionSetBegin"}), false, false},
        {"empty", "", false, false},
        {"ends in the header", Join({"FunctionBegin", "0", "0"}), false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CFunction fn;
        fn.AllocatePoints(1, 1, 1); // whatever the function held goes first
        EXPECT_EQ(ReadGridText(fn, c.text), c.ok);
        // A refused record leaves no half-filled list: HasPoints is false in each case where ok is
        // false.
        EXPECT_EQ(fn.HasPoints(), c.hasPoints);
    }
    // The count line is "6" alone. Columns and rows default to 1 and do not follow the six points.
    CFunction oneByOne;
    ASSERT_TRUE(ReadGridText(oneByOne, GridHead("6") + pointLines + units));
    EXPECT_EQ(oneByOne.GetGrid()->columns, 1);
    EXPECT_EQ(oneByOne.GetGrid()->rows, 1);
}

TEST(FunctionRecordTest, UnparsablePointsAreInvalidWithZeros) {
    // A line that cannot be read in full makes its point invalid but not the record. What was read
    // before the break is kept and the rest is 0: "1.5 abc 0" gives X 1.5 and Y 0, while "7 8"
    // keeps both numbers and lacks its flag. The empty line counts as a point, so the unit lines
    // after it are still found in their place.
    const std::string record =
        Join({"FunctionBegin", "0", "3", "3", "1", "0", "0", "2", "1", "0", "4", "1.5 2.5 0",
              "1.5 abc 0", "", "7 8", "2", "0", "FunctionEnd"});
    CFunction fn;
    ASSERT_TRUE(ReadCurveText(fn, record));
    const std::vector<SFunctionPoint>& p = fn.GetPoints()->points;
    ASSERT_EQ(p.size(), 4u);
    EXPECT_FALSE(p[0].IsInvalid());
    EXPECT_EQ(p[0].y, 2.5);
    EXPECT_TRUE(p[1].IsInvalid());
    EXPECT_EQ(p[1].x, 1.5);
    EXPECT_EQ(p[1].y, 0.0);
    EXPECT_TRUE(p[2].IsInvalid());
    EXPECT_EQ(p[2].x, 0.0);
    EXPECT_TRUE(p[3].IsInvalid());
    EXPECT_EQ(p[3].x, 7.0);
    EXPECT_EQ(p[3].y, 8.0);
}

TEST(FunctionRecordTest, FunctionWithoutPointsWritesCountZero) {
    CFunction fn;
    const std::string text = WriteCurveText(fn);
    // Without a list the record goes from the count 0 straight to FunctionEnd, with no unit lines.
    // The three types are at their default 3, Real.
    EXPECT_EQ(text, Join({"FunctionBegin", "3", "3", "3", "0", "0", "0", "0", "0", "0", "0",
                          "FunctionEnd"}));
    CFunction back;
    EXPECT_TRUE(ReadCurveText(back, text));
    EXPECT_FALSE(back.HasPoints());
    // An empty list writes its units; read back it is no list either.
    fn.AllocatePoints(0, 0, 0);
    CFunction empty;
    EXPECT_TRUE(ReadCurveText(empty, WriteCurveText(fn)));
    EXPECT_FALSE(empty.HasPoints());
}
