// Graphs: how functions are put on a graph (the fit rule, conversions, keys), colours,
// captions, and the graph records laid out line by line.

#include "common/archive.h"
#include "common/message_reporter.h"
#include "gui/core/function_set.h"
#include "gui/core/function_units.h"
#include "gui/core/tests/open_result_fixture.h"
#include "model/scan_real.h"
#include "reports/tests/text_report_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The last line gets its end as well, so joined pieces can be added up to one longer record, as
// the record tests do with header, function records and end line.
std::string Join(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

std::string WithoutCr(const std::string& text) {
    std::string out;
    for (char ch : text)
        if (ch != '\r')
            out += ch;
    return out;
}

// Writing also leaves a trace in the graph: GetSavedName returns the graph's name afterwards. A
// failed write is reported by EXPECT_TRUE, since ASSERT_TRUE cannot be used in a function that
// returns a value, and the stored bytes are returned all the same.
std::string Written(CFunctionSet& graph, bool grid) {
    CArchive out = CArchive::StoreToMemory();
    EXPECT_TRUE(grid ? graph.WriteGraph3D(out) : graph.WriteGraph(out));
    const std::vector<uint8_t> bytes = out.GetStoredBytes();
    return std::string(bytes.begin(), bytes.end());
}

bool Read(CFunctionSet& graph, const std::string& text, bool grid) {
    CArchive in = CArchive::LoadFromMemory(text.data(), text.size());
    return grid ? graph.ReadGraph3D(in) : graph.ReadGraph(in);
}

// A curve over the wavelength with points (x, y), x in `xUnit`.
CFunction Curve(FunctionKey key, int quantityId, std::vector<std::pair<double, double>> xy,
                int xUnit = AXIS_UNIT_NM, int xType = AXIS_TYPE_LENGTH,
                int yType = AXIS_TYPE_REAL) {
    CFunction fn;
    fn.firstKey = key;
    fn.xType = xType;
    fn.yType = yType;
    fn.zType = AXIS_TYPE_REAL;
    fn.xScanKind = 2;
    fn.xScanIndex = SCAN_REAL_WAVELENGTH;
    fn.quantityId = quantityId;
    // After the count the units come as Y, X, Z, so the value unit is passed before the argument
    // unit.
    auto points =
        std::make_shared<SFunctionPoints>(static_cast<int>(xy.size()), AXIS_UNIT_NONE, xUnit, 0);
    for (size_t i = 0; i < xy.size(); ++i) {
        points->points[i].x = xy[i].first;
        points->points[i].y = xy[i].second;
    }
    // The function holds this list by shared pointer. Copies of the function share it, so a
    // conversion inside a graph reaches the caller's points too.
    fn.SetPoints(points);
    return fn;
}

// A 2 x 2 grid over wavelength (X, nm) and polar angle (Z, deg) of the energy balance.
CFunction Grid(FunctionKey first, FunctionKey second, int xType = AXIS_TYPE_LENGTH,
               int zType = AXIS_TYPE_ANGLE) {
    CFunction fn;
    fn.firstKey = first;
    fn.secondKey = second;
    fn.xType = xType;
    fn.zType = zType;
    fn.yType = AXIS_TYPE_REAL;
    fn.xScanKind = 2;
    fn.zScanKind = 2;
    fn.xScanIndex = SCAN_REAL_WAVELENGTH;
    fn.quantityId = 0;
    fn.AllocatePoints(4, 2, 2);
    SFunctionPoints& p = *fn.GetPoints();
    p.xUnit = AXIS_UNIT_NM;
    p.zUnit = AXIS_UNIT_DEG;
    p.yUnit = AXIS_UNIT_NONE;
    // A point is X, Y, Z, flags, second flags. X runs fastest: 400 and 500 at Z 0 fill the first
    // row, then the same two at Z 10. Point 1 has just the second flag set and point 3 just the
    // first, so swapped flag fields would show in the written record.
    p.points[0] = {400, 0.99, 0, 0, 0};
    p.points[1] = {500, 0.98, 0, 0, 1};
    p.points[2] = {400, 0.97, 10, 0, 0};
    p.points[3] = {500, 0.96, 10, kFunctionPointInvalid, 0};
    return fn;
}

// The fixed step -1 puts 0xFF in the top byte, which is -2^56 = -72057594037927936. Id 23 adds 23
// * 2^8, the real class 2^17 and the wavelength 2^19, together 661248, which gives kKeyB. Order -1
// adds 255 * 2^40 more for kKeyA.
const FunctionKey kKeyA = -71777218572183808;  // efficiency of refl. order -1 over the wavelength
const FunctionKey kKeyB = -72057594037266688;  // the same of order 0
// Here the id is 0 and scanning 1 adds 2^48. The polar angle is one kind further than the
// wavelength, so kGridZ is larger by 2^19 = 524288.
const FunctionKey kGridX = -71776119060561920; // energy balance, wavelength of 2D scanning 1
const FunctionKey kGridZ = -71776119060037632; // the same, polar angle

} // namespace

TEST(FunctionSetTest, NewGraphDefaults) {
    CFunctionSet graph;
    EXPECT_EQ(graph.GetName(), "Noname");
    EXPECT_EQ(graph.GetKind(), "Graph");
    EXPECT_EQ(graph.GetXType(), AXIS_TYPE_LENGTH);
    EXPECT_EQ(graph.GetXUnit(), AXIS_UNIT_NM);
    EXPECT_EQ(graph.GetYType(), AXIS_TYPE_REAL);
    EXPECT_EQ(graph.GetYUnit(), AXIS_UNIT_NONE);
    EXPECT_EQ(graph.GetZType(), AXIS_TYPE_LENGTH);
    EXPECT_EQ(graph.GetZUnit(), AXIS_UNIT_NM);
    EXPECT_EQ(graph.GetXCaption(), "");
    EXPECT_EQ(graph.GetYCaption(), "");
    EXPECT_EQ(graph.GetZCaption(), "");
    EXPECT_FALSE(graph.IsModified());
    EXPECT_EQ(graph.GetSavedName(), "");
}

// The constants are decimal numbers as the records store them. A layout change made in packing and
// unpacking alike would still pass a round trip, but it fails here.
TEST(FunctionSetTest, PacksKeysAsTheLayoutSays) {
    EXPECT_EQ(PackFunctionKeyReal(23, SCAN_REAL_WAVELENGTH, 0, 0, -1, 0, -1), kKeyA);
    EXPECT_EQ(PackFunctionKeyReal(23, SCAN_REAL_WAVELENGTH, 0, 0, 0, 0, -1), kKeyB);
    EXPECT_EQ(PackFunctionKeyReal(0, SCAN_REAL_WAVELENGTH, 1, 0, 0, 0, -1), kGridX);
    EXPECT_EQ(PackFunctionKeyReal(0, SCAN_REAL_POLAR_ANGLE, 1, 0, 0, 0, -1), kGridZ);
}

TEST(FunctionSetTest, CurvesFitByTheirAxisTypes) {
    CFunctionSet real;
    real.SetAxisTypes(AXIS_TYPE_REAL, AXIS_TYPE_REAL);
    // A curve over an integer parameter: X type Discrete, Z type Real fits a Real X axis.
    CFunction overInt = Curve(kKeyA, 23, {{1, 0.5}}, AXIS_UNIT_NONE, AXIS_TYPE_DISCRETE);
    overInt.zType = AXIS_TYPE_REAL;
    EXPECT_TRUE(real.AddCurveFunction(overInt));
    EXPECT_TRUE(real.HasFunction(kKeyA));

    CFunctionSet nm;
    EXPECT_TRUE(nm.AddCurveFunction(Curve(kKeyA, 23, {{400, 0.5}, {500, 0.6}})));
    EXPECT_EQ(nm.GetXUnit(), AXIS_UNIT_NM);
    // The first key is there: true, and nothing changes (the points are not converted).
    CFunction sameKey = Curve(kKeyA, 23, {{0.4, 0.1}}, AXIS_UNIT_MKM);
    EXPECT_TRUE(nm.AddCurveFunction(sameKey));
    EXPECT_EQ(sameKey.GetPoints()->points[0].x, 0.4);
    EXPECT_EQ(nm.FindFunction(kKeyA)->GetPoints()->GetCount(), 2);
    // A second curve in mkm is converted into the graph's nm, the caller's copy with it.
    CFunction mkm = Curve(kKeyB, 23, {{0.4, 0.1}, {0.55, 0.2}}, AXIS_UNIT_MKM);
    EXPECT_TRUE(nm.AddCurveFunction(mkm));
    EXPECT_DOUBLE_EQ(mkm.GetPoints()->points[1].x, 550.0);
    EXPECT_EQ(mkm.GetPoints()->xUnit, AXIS_UNIT_NM);
    EXPECT_EQ(nm.FindFunction(kKeyB)->GetPoints(), mkm.GetPoints());
    // An angle curve does not fit a length axis.
    CFunction angle =
        Curve(kKeyA + 0x100, 28, {{400, 10}}, AXIS_UNIT_NM, AXIS_TYPE_LENGTH, AXIS_TYPE_ANGLE);
    // Adding 0x100 raises the id in the key from 23 to 24. With kKeyA itself the call would return
    // true for a key already held, and the axis types would not be tested.
    EXPECT_FALSE(nm.AddCurveFunction(angle));
    EXPECT_EQ(nm.GetFunctionCount(), 2);
    // Nor a curve without points whose Z type is not the graph's X type.
    CFunction empty;
    empty.xType = AXIS_TYPE_LENGTH;
    EXPECT_FALSE(nm.AddCurveFunction(empty));
}

TEST(FunctionSetTest, GridsFitCrossedOnceWithANotice) {
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    CFunctionSet graph;
    graph.SetAxisTypes3(AXIS_TYPE_LENGTH, AXIS_TYPE_REAL, AXIS_TYPE_ANGLE);
    CFunction grid = Grid(kGridX, kGridZ);
    ASSERT_TRUE(graph.AddGridFunction(grid));
    EXPECT_EQ(graph.GetFunctionCount(), 2); // under both keys
    EXPECT_TRUE(reporter.shown.empty());

    // Crossed types: the graph's X and Z types follow, with the notice the first time only.
    CFunction crossed = Grid(kGridZ + 0x100, kGridX + 0x100, AXIS_TYPE_ANGLE, AXIS_TYPE_LENGTH);
    EXPECT_TRUE(graph.AddGridFunction(crossed));
    EXPECT_EQ(graph.GetXType(), AXIS_TYPE_ANGLE);
    EXPECT_EQ(graph.GetZType(), AXIS_TYPE_LENGTH);
    CFunction back = Grid(kGridX + 0x200, kGridZ + 0x200);
    EXPECT_TRUE(graph.AddGridFunction(back));
    EXPECT_EQ(graph.GetXType(), AXIS_TYPE_LENGTH);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "This function changed X and Z axis types");
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Information);

    // Without grid dimensions a grid cannot be drawn or written: refused.
    CFunction noGrid = Grid(kGridX + 0x300, kGridZ + 0x300);
    noGrid.SetGrid(nullptr);
    EXPECT_FALSE(graph.AddGridFunction(noGrid));
    // A Y type of its own: refused.
    CFunction angle = Grid(kGridX + 0x400, kGridZ + 0x400);
    angle.yType = AXIS_TYPE_ANGLE;
    EXPECT_FALSE(graph.AddGridFunction(angle));
    // Three grids were accepted, each filed under two keys. The two refused ones left nothing
    // behind.
    EXPECT_EQ(graph.GetFunctionCount(), 6);

    // Removing a grid's first key leaves the entry of its second key.
    EXPECT_TRUE(graph.RemoveFunction(kGridX));
    EXPECT_FALSE(graph.HasFunction(kGridX));
    EXPECT_TRUE(graph.HasFunction(kGridZ));
    EXPECT_FALSE(graph.RemoveFunction(kGridX));
}

TEST(FunctionSetTest, TakeColorIndexPicksTheLeastUsed) {
    struct SCase {
        std::vector<int> use;
        int expected;
    };
    // Among equal counts the lowest index wins: in the last case colours 1 and 2 are both used
    // twice and 1 is taken. In the first case 2 is the first of the unused colours.
    const SCase cases[] = {
        {{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
        {{1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 5},
        {{2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2}, 9},
        {{3, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 1},
    };
    for (const SCase& c : cases) {
        CFunctionSet graph;
        for (int i = 0; i < kFunctionPaletteSize; ++i)
            graph.SetColorUse(i, c.use[static_cast<size_t>(i)]);
        EXPECT_EQ(graph.TakeColorIndex(), c.expected);
        EXPECT_EQ(graph.GetColorUse(c.expected), c.use[static_cast<size_t>(c.expected)] + 1);
    }
    CFunctionSet graph;
    CFunction fn = Curve(kKeyA, 23, {{400, 0.5}});
    fn.SetColorIndex(graph.TakeColorIndex());
    ASSERT_TRUE(graph.AddCurveFunction(fn));
    EXPECT_TRUE(graph.RemoveFunctionAndColor(kKeyA));
    EXPECT_EQ(graph.GetColorUse(0), 0);
}

TEST(FunctionSetTest, YCaptionsMergeTheQuantities) {
    struct SCase {
        const char* what;
        std::vector<int> ids;
        int xType;
        const char* expected;
    };
    // The caption keeps what the curves' captions share. TE and TM of one side lose the part in
    // brackets; TE of two sides keeps it and loses the side. Ids 13 and 14 share nothing, so the
    // caption falls back to "Real", the Y axis type. X type Discrete turns "order" into "orders".
    const SCase cases[] = {
        {"TE and TM efficiency of one trans. order",
         {21, 22},
         AXIS_TYPE_LENGTH,
         "Efficiency of trans. order"},
        {"balance and absorption", {0, 3}, AXIS_TYPE_LENGTH, "Energy"},
        {"one curve", {21}, AXIS_TYPE_LENGTH, "Efficiency (TE) of trans. order"},
        {"one curve over the orders", {21}, AXIS_TYPE_DISCRETE, "Efficiency (TE) of trans. orders"},
        {"TE efficiency of both sides", {29, 21}, AXIS_TYPE_LENGTH, "Efficiency (TE)"},
        {"nothing in common", {13, 14}, AXIS_TYPE_LENGTH, "Real"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CFunctionSet graph;
        graph.SetAxisTypes(c.xType, AXIS_TYPE_REAL);
        FunctionKey key = kKeyA;
        for (int id : c.ids) {
            CFunction fn = Curve(key, id, {{1, 0.5}}, DefaultUnitForAxisType(c.xType), c.xType);
            ASSERT_TRUE(graph.AddCurveFunction(fn));
            // The next id in the key keeps the keys apart. The captions follow quantityId and not
            // this id: kKeyA holds 23, while the captions expected are those of the ids in the
            // case.
            key += 0x100;
        }
        EXPECT_EQ(graph.GetYCaption(), c.expected);
    }
}

TEST(FunctionSetTest, XCaptionsNameTheParameterOrItsCategory) {
    // This part must run before the fixture below exists, since the caption depends on an open
    // result.
    CFunctionSet none;
    ASSERT_TRUE(none.AddCurveFunction(Curve(kKeyA, 23, {{400, 0.5}})));
    EXPECT_EQ(none.GetXCaption(), ""); // no open result

    CFixtureOpenResult result;
    AddRealRange(result.plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 400, 500, 50, 100, 20, false,
                 false);
    CreateAndStampRecords(result.plan);
    // kind is stored in xScanKind and index in xScanIndex. Kinds 1, 2 and 3 go with integer, real
    // and item keys; 4 means that index names a category of parameters.
    struct SParameter {
        int kind;
        int index;
    };
    struct SCase {
        const char* what;
        std::vector<SParameter> parameters;
        const char* expected;
    };
    // Parameters of one category give its name, as two radii give "Radius". When a later one lies
    // outside the category, as the section count does, the caption drops to "Length", which is
    // also the graph's X axis type.
    const SCase cases[] = {
        {"one real parameter", {{2, SCAN_REAL_WAVELENGTH}}, "Wavelength"},
        {"two radii", {{2, SCAN_REAL_WAVE_FRONT_RADIUS}, {2, SCAN_REAL_SAGITTAL_RADIUS}}, "Radius"},
        {"wavelength and period", {{2, SCAN_REAL_WAVELENGTH}, {2, SCAN_REAL_PERIOD}}, "Length"},
        {"real parts of two families",
         {{3, SCAN_LB_INDEX_RE}, {3, SCAN_LB_PERMITTIVITY_RE}, {3, SCAN_LB_PERMEABILITY_RE}},
         "Real part"},
        {"a category met by a parameter it holds",
         {{2, SCAN_REAL_WAVE_FRONT_RADIUS},
          {2, SCAN_REAL_MERIDIONAL_RADIUS},
          {4, 1},
          {2, SCAN_REAL_SAGITTAL_RADIUS}},
         "Radius"},
        {"a category met by a parameter it does not hold",
         {{2, SCAN_REAL_WAVE_FRONT_RADIUS},
          {2, SCAN_REAL_MERIDIONAL_RADIUS},
          {1, SCAN_INT_MERIDIONAL_SECTIONS}},
         "Length"},
        {"kinds of two classes", {{2, SCAN_REAL_WAVELENGTH}, {1, SCAN_INT_TERM_COUNT}}, "Length"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CFunctionSet graph;
        for (const SParameter& p : c.parameters) {
            // The key names the same parameter, so the scan captions differ.
            FunctionKey key = kKeyA;
            if (p.kind == 1)
                key = PackFunctionKeyInt(23, p.index, 0, 0, -1, 0, -1);
            else if (p.kind == 2)
                key = PackFunctionKeyReal(23, p.index, 0, 0, -1, 0, -1);
            else if (p.kind == 3)
                key = PackFunctionKeyItem(23, p.index, 1, 0, 0, -1, 0, -1);
            CFunction fn = Curve(key, 23, {{1, 0.5}});
            fn.xScanKind = p.kind;
            fn.xScanIndex = p.index;
            // A key already held would return true as well and leave the graph unchanged. The
            // result therefore tells nothing about repeated keys; the keys within a case have to
            // differ.
            ASSERT_TRUE(graph.AddCurveFunction(fn));
        }
        EXPECT_EQ(graph.GetXCaption(), c.expected);
    }
    // One function filed under a category names its parameter and range as well.
    CFunctionSet category;
    CFunction fn = Curve(kKeyB, 23, {{400, 0.5}});
    // Kind 4 with index 0 is the category "Order number". The key still names the wavelength and
    // its first range, and from it come the words after the comma.
    fn.xScanKind = 4;
    fn.xScanIndex = 0;
    ASSERT_TRUE(category.AddCurveFunction(fn));
    EXPECT_EQ(category.GetXCaption(), "Order number, Wav.@ - from 400 nm to 500 nm by 50 nm");
    // Step index 2 in the key picks the third value of the range: 400 + 2 * 50 = 500 nm. The curve
    // needs no points for this.
    EXPECT_EQ(CFunctionSet::GetXRangeText(
                  Curve(PackFunctionKeyReal(23, SCAN_REAL_WAVELENGTH, 0, 0, 2, 1, -1), 23, {})),
              " - 500 nm");
}

TEST(FunctionSetTest, AssignmentCopiesTheGraphNotTheView) {
    CFunctionSet a;
    a.SetName("A");
    ASSERT_TRUE(a.AddCurveFunction(Curve(kKeyA, 23, {{400, 0.5}})));
    a.SetColorUse(3, 2);
    a.SetModified(true);
    // Rotation and period belong to the view. The assignment passes them by, so b keeps its own
    // 320 and 1.0 in place of 10 and 2.0.
    a.rotationY = 10;
    a.SetPeriodAndWavelength(2.0, 0.5);
    CFunctionSet b;
    ASSERT_TRUE(b.AddCurveFunction(Curve(kKeyB, 23, {{400, 0.5}})));
    // b's own function goes, and the functions taken over share their point lists with a. A later
    // unit conversion through either graph would reach both.
    b = a;
    EXPECT_EQ(b.GetName(), "A");
    EXPECT_FALSE(b.HasFunction(kKeyB));
    EXPECT_EQ(b.FindFunction(kKeyA)->GetPoints(), a.FindFunction(kKeyA)->GetPoints());
    EXPECT_EQ(b.GetColorUse(3), 2);
    EXPECT_TRUE(b.IsModified());
    EXPECT_EQ(b.GetYCaption(), a.GetYCaption());
    EXPECT_EQ(b.rotationY, 320.0);
    EXPECT_EQ(b.GetPeriod(), 1.0);
    const CFunctionSet c(a);
    EXPECT_EQ(c.GetFunctionCount(), 1);
    // Iteration in the order of adding.
    ASSERT_TRUE(b.AddCurveFunction(Curve(kKeyB, 23, {{400, 0.5}})));
    CFunction out;
    std::vector<FunctionKey> seen;
    int index = 0;
    for (b.GetFirstFunction(out, index); index < b.GetIterationCount();
         b.GetNextFunction(out, index))
        seen.push_back(out.firstKey);
    // kKeyB is the smaller number, so an order by key would give it first. The order seen is that
    // of adding.
    EXPECT_EQ(seen, std::vector<FunctionKey>({kKeyA, kKeyB}));
}

TEST(FunctionSetRecordTest, TwoDimensionalGraphLineByLine) {
    CFunctionSet graph;
    graph.SetName("Efficiency 2D");
    graph.logY = true;
    CFunction a = Curve(kKeyA, 23, {{400, 0.5}, {500, 0.25}});
    // An invalid point keeps its coordinates in the record: the line reads "500 0.25 1", with the
    // flag in the third place.
    a.GetPoints()->points[1].SetInvalid(true);
    a.SetColorIndex(graph.TakeColorIndex());
    CFunction b = Curve(kKeyB, 23, {{400, 0.125}, {500, 1.0 / 3.0}});
    b.SetColor(123456);
    ASSERT_TRUE(graph.AddCurveFunction(a));
    ASSERT_TRUE(graph.AddCurveFunction(b));
    // The header holds name, X and Y type, X and Y unit, logY, kind and the number of functions.
    // Each function gives its X, Z and Y types, two keys, colour, scan kind, scan index, quantity,
    // point count, points and the X and Y units.
    const std::string expected = Join(
        {"FunctionSetBegin", "Efficiency 2D", "0", "3", "2", "0", "1", "Graph", "2",
         // the palette colour 0
         "FunctionBegin", "0", "3", "3", "-71777218572183808", "0", "7865805", "2", "1", "23", "2",
         "400 0.5 0", "500 0.25 1", "2", "0", "FunctionEnd",
         // a colour of the user's own
         "FunctionBegin", "0", "3", "3", "-72057594037266688", "0", "123456", "2", "1", "23", "2",
         "400 0.125 0", "500 0.333333333333 0", "2", "0", "FunctionEnd", "FunctionSetEnd"});
    EXPECT_EQ(Written(graph, false), expected);
    EXPECT_EQ(graph.GetSavedName(), "Efficiency 2D");

    // Text with LF alone must read the same. Written out again it gives the CRLF form, which is
    // why the last check compares with expected in both rounds.
    for (const std::string& text : {expected, WithoutCr(expected)}) {
        CFunctionSet back;
        ASSERT_TRUE(Read(back, text, false));
        EXPECT_EQ(back.GetName(), "Efficiency 2D");
        EXPECT_EQ(back.GetSavedName(), "Efficiency 2D");
        EXPECT_EQ(back.GetKind(), "Graph");
        EXPECT_TRUE(back.logY);
        EXPECT_EQ(back.GetXType(), AXIS_TYPE_LENGTH);
        EXPECT_EQ(back.GetYType(), AXIS_TYPE_REAL);
        EXPECT_EQ(back.GetXUnit(), AXIS_UNIT_NM);
        EXPECT_EQ(back.GetYUnit(), AXIS_UNIT_NONE);
        ASSERT_EQ(back.GetFunctionCount(), 2);
        const CFunction& ra = *back.FindFunction(kKeyA);
        const CFunction& rb = *back.FindFunction(kKeyB);
        EXPECT_TRUE(ra.HasColor());
        // The record holds the colour value 7865805 and no index, so the index is recovered from
        // the value. 123456 matches no palette colour and stays a plain colour.
        EXPECT_EQ(ra.GetColorIndex(), 0);
        EXPECT_FALSE(rb.HasColor());
        EXPECT_EQ(rb.GetColor(), 123456u);
        // Reading counts the palette colours again, since the use counts are not part of the
        // record.
        EXPECT_EQ(back.GetColorUse(0), 1);
        EXPECT_TRUE(ra.GetPoints()->points[1].IsInvalid());
        EXPECT_NEAR(rb.GetPoints()->points[1].y, 1.0 / 3.0, 1e-12);
        EXPECT_EQ(back.GetYCaption(), "Efficiency of refl. order");
        EXPECT_EQ(Written(back, false), expected);
    }
}

TEST(FunctionSetRecordTest, ThreeDimensionalGraphWritesEachGridTwice) {
    CFunctionSet graph;
    graph.SetName("Balance 3D");
    graph.SetKind("Graph 3D");
    graph.SetAxisTypes3(AXIS_TYPE_LENGTH, AXIS_TYPE_REAL, AXIS_TYPE_ANGLE);
    CFunction grid = Grid(kGridX, kGridZ);
    grid.SetColorIndex(3);
    ASSERT_TRUE(graph.AddGridFunction(grid));
    // Grid records have lines that curves lack: a second scan kind, the Z unit, and columns and
    // rows after the count. The invalid flag is written as 1 in the fourth place of a point, and
    // the second flag follows.
    const std::vector<std::string> record = {"FunctionBegin",
                                             "0",
                                             "1",
                                             "3",
                                             "-71776119060561920",
                                             "-71776119060037632",
                                             "16740095",
                                             "2",
                                             "2",
                                             "1",
                                             "0",
                                             "4 2 2",
                                             "400 0.99 0 0 0",
                                             "500 0.98 0 0 1",
                                             "400 0.97 10 0 0",
                                             "500 0.96 10 1 0",
                                             "2",
                                             "10",
                                             "0",
                                             "FunctionEnd"};
    // The count is 2 because one grid is filed under two keys, and the whole record is written for
    // both. The two copies are equal, with both keys in each.
    const std::string expected = Join({"FunctionSetBegin", "Balance 3D", "0", "1", "3", "2", "10",
                                       "0", "0", "Graph 3D", "2"}) +
                                 Join(record) + Join(record) + Join({"FunctionSetEnd"});
    EXPECT_EQ(Written(graph, true), expected);

    for (const std::string& text : {expected, WithoutCr(expected)}) {
        CFunctionSet back;
        ASSERT_TRUE(Read(back, text, true));
        EXPECT_EQ(back.GetKind(), "Graph 3D");
        EXPECT_EQ(back.GetZType(), AXIS_TYPE_ANGLE);
        EXPECT_EQ(back.GetZUnit(), AXIS_UNIT_DEG);
        ASSERT_EQ(back.GetFunctionCount(), 2);
        EXPECT_EQ(back.FindFunction(kGridX)->GetPoints(), back.FindFunction(kGridZ)->GetPoints());
        EXPECT_EQ(back.FindFunction(kGridX)->GetGrid()->columns, 2);
        // Both records carry the palette colour: it counts twice.
        EXPECT_EQ(back.GetColorUse(3), 2);
        EXPECT_EQ(back.GetSavedName(), "Balance 3D");
        EXPECT_EQ(Written(back, true), expected);
    }
}

TEST(FunctionSetRecordTest, DamagedGraphRecords) {
    CFunctionSet source;
    ASSERT_TRUE(source.AddCurveFunction(Curve(kKeyA, 23, {{400, 0.5}})));
    const std::string good = Written(source, false);
    // Everything up to the function count, so that the cases can put their own count and records
    // after it.
    const std::string head = Join({"FunctionSetBegin", "G", "0", "3", "2", "0", "0", "Graph"});
    struct SCase {
        const char* what;
        std::string text;
        bool ok;
        int functions;
    };
    // A bad count or an unfinished series of records leaves the graph empty, even where the first
    // record is whole. If the counted records were read and just the end line is missing, the
    // result is false but the functions stay. A count of 0 is a valid graph.
    const SCase cases[] = {
        {"empty graph", head + Join({"0", "FunctionSetEnd"}), true, 0},
        {"negative count", head + Join({"-1", "FunctionSetEnd"}), false, 0},
        {"a count past the records", head + Join({"2"}) + good.substr(good.find("FunctionBegin")),
         false, 0},
        {"no FunctionSetEnd: the functions read stay", good.substr(0, good.rfind("FunctionSetEnd")),
         false, 1},
        {"not a graph", Join({"FunctionBegin"}), false, 0},
        {"ends in the header", Join({"FunctionSetBegin", "G", "0"}), false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CFunctionSet graph;
        // The graph starts with a function so that the checks can tell a cleared graph from one
        // left as it was.
        ASSERT_TRUE(graph.AddCurveFunction(Curve(kKeyB, 23, {{1, 1}})));
        EXPECT_EQ(Read(graph, c.text, false), c.ok);
        EXPECT_EQ(graph.GetFunctionCount(), c.functions);
        EXPECT_FALSE(graph.HasFunction(kKeyB)); // what the graph held went first
    }
}
