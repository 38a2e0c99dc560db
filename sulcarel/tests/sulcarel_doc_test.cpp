// A Sulcarel document without its windows: the table view's set-up with every initial profile
// and with a file, the cell protocol with the rule of every type and subtype, and the subtype
// box.
#include "common/constants.h"
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/profile_file_reader.h"
#include "sulcarel/tests/sulcarel_doc_fixture.h"

#include <cmath>
#include <functional>

namespace {

using namespace sulcareltest;

// Takes degrees because the angle cells and the records of the trapezoidal type hold degrees,
// while std::tan expects radians.
double Tan(double degrees) {
    return std::tan(degrees * kRadiansPerDegree);
}

// Compares the five numbers one by one, so a failure names the field that differs. For a sine
// trapezoid left and right carry flank frequencies, not angles. The default tolerance absorbs the
// rounding of computed values; cases that pass 0 demand exactly the stored number, which suits
// values that were set or kept and not worked out.
void ExpectShape(const SGrooveShape& s, double left, double right, double ridge, double land,
                 double depth, double tolerance = 1e-12) {
    EXPECT_NEAR(s.left, left, tolerance);
    EXPECT_NEAR(s.right, right, tolerance);
    EXPECT_NEAR(s.ridge, ridge, tolerance);
    EXPECT_NEAR(s.land, land, tolerance);
    EXPECT_NEAR(s.depth, depth, tolerance);
}

// Every shape a trapezoid record holds keeps one period: ridge + land + both wall runs = 1.
void ExpectClosesThePeriod(const SGrooveShape& s) {
    // Valid for straight walls given in degrees only: a wall of angle a covers depth / tan a of
    // the period. With 45, 45, 0.25, 0.25 and depth 0.25 this is 0.25 + 0.25 + 0.25 + 0.25 = 1. A
    // sine flank covers 1 / (2 · frequency) instead, so sine records must not be passed here.
    EXPECT_NEAR(s.ridge + s.land + s.depth / Tan(s.left) + s.depth / Tan(s.right), 1.0, 1e-12);
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class SulcarelDocument : public sulcareltest::SulcarelDocTest {};

// ---- the initial profiles

struct SInitialCase {
    // Goes into SCOPED_TRACE, so a failure inside the loop tells which profile it belongs to.
    const char* what;
    int type, subtype;
    // The whole table as text, compared exactly. The form counts as well as the value: the
    // sawtooth's computed depth reads "0.250000", the common trapezoid's preset one "0.25".
    Rows rows;
    // Looks at the unrounded numbers of the record, which the six decimals of a cell cannot prove.
    std::function<void(const CProfileRecord&)> check;
};

std::vector<SInitialCase> InitialCases() {
    // The period covered by a lamellar wall per unit of depth, about 1.745e-6. The walls are not
    // quite vertical, so the ridge is 1 − 0.5 − 2 · 0.25 · cotWall = 0.49999913, shown as 0.499999
    // and not as 0.5. The lambdas capture the value by copy because they are called after this
    // function has returned.
    const double cotWall = 1.0 / Tan(89.9999);
    return {
        {"common trapezoid",
         kTrapezoidal,
         kCommon,
         {{"Left angle", "45" + kDeg},
          {"Right angle", "45" + kDeg},
          {"Ridge", "0.25"},
          {"Land", "0.25"},
          {"Depth", "0.25"}},
         [](const CProfileRecord& r) {
             // ASSERT_NE leaves only this lambda, which is enough to keep the next line from
             // dereferencing a null pointer; the test that called it goes on.
             ASSERT_NE(r.GetTrapezoid(), nullptr);
             ExpectShape(*r.GetTrapezoid(), 45, 45, 0.25, 0.25, 0.25, 0);
         }},
        {"lamellar: the ridge that closes the period",
         kTrapezoidal,
         kLamellar,
         {{"Left angle", "89.9999" + kDeg},
          {"Right angle", "89.9999" + kDeg},
          {"Ridge", "0.499999"},
          {"Land", "0.5"},
          {"Depth", "0.25"}},
         [cotWall](const CProfileRecord& r) {
             ASSERT_NE(r.GetTrapezoid(), nullptr);
             ExpectShape(*r.GetTrapezoid(), 89.9999, 89.9999, 0.5 - 0.5 * cotWall, 0.5, 0.25);
         }},
        {"triangular: depth tan 25° / 2",
         kTrapezoidal,
         kTriangular,
         {{"Left angle", "25" + kDeg},
          {"Right angle", "25" + kDeg},
          {"Ridge", "0"},
          {"Land", "0"},
          {"Depth", "0.233154"}},
         [](const CProfileRecord& r) {
             ASSERT_NE(r.GetTrapezoid(), nullptr);
             // Without flats the two wall runs must fill the period: 2 · depth / tan 25° = 1, so
             // depth = 0.466308 / 2 = 0.233154.
             ExpectShape(*r.GetTrapezoid(), 25, 25, 0, 0, Tan(25) / 2);
         }},
        {"sawtooth: depth sin 15° cos 15° = 1/4",
         kTrapezoidal,
         kSawtooth,
         {{"Left angle", "15" + kDeg},
          {"Right angle", "75" + kDeg},
          {"Ridge", "0"},
          {"Land", "0"},
          {"Depth", "0.250000"}},
         [](const CProfileRecord& r) {
             ASSERT_NE(r.GetTrapezoid(), nullptr);
             // The walls meet at a right angle, 15 + 75 = 90. The runs close the period: 0.25 /
             // tan 15° + 0.25 / tan 75° = 0.933 + 0.067 = 1.
             ExpectShape(*r.GetTrapezoid(), 15, 75, 0, 0, 0.25);
         }},
        {"common sine trapezoid",
         kSineTrapezoidal,
         kCommon,
         {{"Left freq.", "2"},
          {"Right freq.", "2"},
          {"Ridge", "0.25"},
          {"Land", "0.25"},
          {"Depth", "0.25"}},
         [](const CProfileRecord& r) {
             ASSERT_NE(r.GetSineTrapezoid(), nullptr);
             // Each flank of frequency 2 covers 1 / (2 · 2) = 0.25 of the period, which with ridge
             // and land of 0.25 makes 1.
             ExpectShape(*r.GetSineTrapezoid(), 2, 2, 0.25, 0.25, 0.25, 0);
         }},
        {"sinusoid",
         kSineTrapezoidal,
         kSinusoidal,
         {{"Left freq.", "1"},
          {"Right freq.", "1"},
          {"Ridge", "0"},
          {"Land", "0"},
          {"Depth", "0.25"}},
         [](const CProfileRecord& r) {
             ASSERT_NE(r.GetSineTrapezoid(), nullptr);
             // Frequency 1 on both sides gives two flanks of half a period each, so nothing is
             // left for ridge or land.
             ExpectShape(*r.GetSineTrapezoid(), 1, 1, 0, 0, 0.25, 0);
         }},
        {"series",
         kTrigonometric,
         0,
         {{"1", "C", "0", "0.0001"}, {"2", "S", "1", "0.07"}, {"3", "C", "1", "-0.0001"}},
         [](const CProfileRecord& r) {
             ASSERT_NE(r.GetTrig(), nullptr);
             // A term is cosine flag, harmonic, coefficient: "C" in the table is true, "S" is
             // false. The row number in the first column is not part of the record.
             const std::vector<STrigTerm> want = {
                 {true, 0, 0.0001}, {false, 1, 0.07}, {true, 1, -0.0001}};
             EXPECT_EQ(r.GetTrig()->terms, want);
             EXPECT_FALSE(r.GetTrig()->converted);
             EXPECT_EQ(r.GetTrig()->randomize, SRandomizeSettings{});
         }},
        {"polygon with the document's randomisation settings",
         kPolygonal,
         0,
         {{"1", "0", "0"}, {"2", "0.375", "0.0625"}, {"3", "0.625", "0.25"}, {"4", "1", "0"}},
         [](const CProfileRecord& r) {
             const CGTPolygon* p = r.GetPolygon();
             ASSERT_NE(p, nullptr);
             EXPECT_FALSE(p->IsCorrelationLengthRandomized());
             // The table has four rows but the record two nodes: the fixed ends (0, 0) and (1, 0)
             // are shown and not stored. Table row r is therefore nodes[r - 1].
             ASSERT_EQ(p->NodeCount(), 2);
             EXPECT_EQ(p->nodes[0].x, 0.375);
             EXPECT_EQ(p->nodes[0].y, 0.0625);
             EXPECT_EQ(p->nodes[1].x, 0.625);
             EXPECT_EQ(p->nodes[1].y, 0.25);
             EXPECT_FALSE(p->randomized);
             EXPECT_EQ(p->typeTextNumber, 20);
             const SProfileRandomizeOptions o = p->GetRandomizeOptions();
             EXPECT_EQ(o.points, 51);
             EXPECT_EQ(o.rms, 0.008);
             EXPECT_EQ(o.maxDeviation, 3);
             EXPECT_EQ(o.segmentsBefore + o.sections, 0);
             EXPECT_EQ(o.shiftFromBegin + o.shiftFromEnd + o.step, 0.0);
         }},
        {"cubic spline, built",
         kCubicSpline,
         0,
         {{"1", "0", "0"}, {"2", "0.375", "0.0625"}, {"3", "0.625", "0.25"}, {"4", "1", "0"}},
         [](const CProfileRecord& r) {
             const SCubicSplineCurve* c = r.GetSpline();
             ASSERT_NE(c, nullptr);
             // Unlike the polygon, the spline stores its end nodes too, so table row r is nodes[r]
             // here.
             ASSERT_EQ(c->NodeCount(), 4);
             EXPECT_EQ(c->nodes[0].x, 0.0);
             EXPECT_EQ(c->nodes[3].x, 1.0);
             EXPECT_EQ(c->nodes[2].y, 0.25);
             // Built: the coefficients belong to the nodes.
             ASSERT_EQ(c->ax.size(), 4u);
             // The coefficient belonging to a node equals that node's y, so this fails if the
             // curve was left unbuilt or was built from other nodes.
             EXPECT_EQ(c->ay[2], 0.25);
         }},
    };
}

// Runs each case through three stages: table and record as set up, the picture's units, then a
// save and a read of the saved file. The last stage ties the initial profiles to the reader:
// changing one so that it leaves the reader's limits breaks this test although the document itself
// would still show it.
TEST_F(SulcarelDocument, EveryTypeStartsWithItsInitialProfileThatSavesAndOpensAgain) {
    for (const SInitialCase& c : InitialCases()) {
        SCOPED_TRACE(c.what);
        auto doc = New(c.type, c.subtype);
        EXPECT_EQ(doc->GetType(), c.type);
        EXPECT_EQ(doc->GetSubtype(), c.subtype);
        EXPECT_EQ(RowsOf(doc->GetTable()), c.rows);
        c.check(doc->GetGraph().GetRecord());
        EXPECT_TRUE(doc->GetGraph().IsProfileReady());
        EXPECT_EQ(doc->GetGraph().GetPeriod(), 1.0);
        EXPECT_EQ(doc->GetGraph().GetScalingCoefficient(), 1.0);
        // Every initial profile lies within the limits the reader checks.
        const std::string path = PathOf("initial.ggp");
        ASSERT_TRUE(doc->SaveDocument(path));
        SProfileDocumentFile file;
        ASSERT_TRUE(ReadProfileDocument(path, false, file));
        EXPECT_EQ(file.type, c.type);
        EXPECT_EQ(file.subtype, c.subtype);
        // Neither the set-up nor the save may have raised a message for the user.
        EXPECT_EQ(Messages(), std::vector<std::string>{});
    }
}

TEST_F(SulcarelDocument, ACancelledTypeChooserLeavesNoProfile) {
    CSulcarelDoc doc;
    doc.SetListener(&m_listener);
    EXPECT_FALSE(doc.NewDocument(5, 0));
    // The refusal is announced by NewDocument itself, before SetUpTable is called.
    EXPECT_TRUE(m_listener.Saw("load failed"));
    doc.SetUpTable();
    // The type is kept as it was passed although it was refused, so a valid profile has to be
    // recognised by HasProfile and not by the type.
    EXPECT_EQ(doc.GetType(), 5);
    EXPECT_FALSE(doc.GetGraph().HasProfile());
    EXPECT_EQ(doc.GetTable().GetRowCount(), 0);
    // With no rows there is no cell (0, 1); the call must answer false rather than reach into an
    // empty table.
    EXPECT_FALSE(doc.ValidateCell(0, 1));
}

// ---- the set-up with a file

TEST_F(SulcarelDocument, TheFileGivesTypeTableRecordPeriodAndCoefficient) {
    auto doc = Open("series.ggp", "2 0 - Trigonometric type (was converted)\r\n"
                                  "Period: 2 PSC: 3\r\nC 0 0.5 \r\nS 4 -0.25 \r\n");
    EXPECT_EQ(doc->GetType(), kTrigonometric);
    // Coefficients are shown multiplied by period and scaling coefficient: 0.5 · 2 · 3 = 3 and
    // −0.25 · 2 · 3 = −1.5.
    EXPECT_EQ(RowsOf(doc->GetTable()), (Rows{{"1", "C", "0", "3"}, {"2", "S", "4", "-1.5"}}));
    ASSERT_NE(doc->GetGraph().GetRecord().GetTrig(), nullptr);
    // Comes from the words "(was converted)" in the header line, the only thing in this file that
    // could set it.
    EXPECT_TRUE(doc->GetGraph().GetRecord().GetTrig()->converted);
    EXPECT_EQ(doc->GetFilePeriod(), 2.0);
    EXPECT_EQ(doc->GetFileScalingCoefficient(), 3.0);
    // The picture works in the file's units.
    EXPECT_EQ(doc->GetGraph().GetPeriod(), 2.0);
    EXPECT_EQ(doc->GetGraph().GetScalingCoefficient(), 3.0);
    EXPECT_EQ(doc->GetPath(), PathOf("series.ggp"));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(SulcarelDocument, ARefusedFileLeavesTheInitialProfileOfItsTypeAndTheLoadFailedNotice) {
    CSulcarelDoc doc;
    doc.SetListener(&m_listener);
    // A triangle whose wall stands upright: its header names the type, its rows are refused.
    const std::string path = Put("upright.ggp", "0 2 - Triangular trapezoidal type\r\n"
                                                "Period: 1000\r\n90\r\n25\r\n0\r\n0\r\n0.2\r\n");
    // The result is not looked at here: the refusal is expected from SetUpTable, which must run
    // after OpenDocument.
    doc.OpenDocument(path);
    EXPECT_FALSE(doc.SetUpTable());
    EXPECT_EQ(Messages(), std::vector<std::string>{"The file " + path + " contains errors!"});
    EXPECT_TRUE(m_listener.Saw("load failed"));
    EXPECT_EQ(doc.GetType(), kTrapezoidal);
    EXPECT_EQ(doc.GetSubtype(), kTriangular);
    // The values of the initial triangle, not the file's 90 and 0.2: nothing of the refused rows
    // may leak into the table. Only type and subtype are taken over from the header.
    EXPECT_EQ(doc.GetTable().GetCell(0, 1), "25" + kDeg);
    EXPECT_EQ(doc.GetTable().GetCell(4, 1), "0.233154");
    // The document keeps no tie to the file it could not load.
    EXPECT_EQ(doc.GetPath(), "");
    EXPECT_EQ(doc.GetGraph().GetPeriod(), 1.0); // not the refused file's 1000
}

// Differs from a file with bad rows in that type 7 has no initial profile to fall back on, so the
// document stays empty and the message speaks of the type instead of errors.
TEST_F(SulcarelDocument, AHeaderOfNoTypeLeavesNoProfile) {
    CSulcarelDoc doc;
    doc.SetListener(&m_listener);
    const std::string path = Put("seven.ggp", "7 0 - Unknown type\r\nPeriod: 1\r\n");
    doc.OpenDocument(path);
    EXPECT_FALSE(doc.SetUpTable());
    EXPECT_EQ(Messages(), std::vector<std::string>{"The file " + path + " has incorrect type!"});
    EXPECT_TRUE(m_listener.Saw("load failed"));
    EXPECT_FALSE(doc.GetGraph().HasProfile());
}

// ---- the cell protocol

struct SCellCase {
    // Goes into SCOPED_TRACE, as in SInitialCase.
    const char* what;
    int type, subtype;
    // Both count from 0. Column 0 holds the label or the row number, so the edits start at column
    // 1.
    int row, column;
    std::string text;
    // The answer expected from the edit; it also decides whether the test expects no message or
    // exactly one warning. True means the text was admissible, not that it was kept: a lamellar
    // wall takes "45" and still shows 89.9999.
    bool accepted;
    // Cells as they stand afterwards.
    std::vector<std::tuple<int, int, std::string>> cells;
    // Receives the record after the edit. In refused cases it proves that the old values are still
    // there.
    std::function<void(const CProfileRecord&)> check;
    // Done before the edit (a period, a coefficient).
    std::function<void(CSulcarelDoc&)> prepare = nullptr;
};

// Dereferences without a check, so it may be used only in cases of the trapezoidal type.
const STrapezoidProfile& Trapezoid(const CProfileRecord& r) {
    return *r.GetTrapezoid();
}

// Every case edits a fresh initial profile, so the numbers can be worked out from the rows in
// InitialCases. The edited cell keeps the text as typed, with the degree sign added for angles,
// while cells that follow from it are written with six decimals. A case therefore shows by its
// text which cells were recomputed.
std::vector<SCellCase> CellCases() {
    const double cotWall = 1.0 / Tan(89.9999);
    std::vector<SCellCase> cases = {
        {"common trapezoid: 45 in the left angle shows 45° and the ridge with six decimals",
         kTrapezoidal,
         kCommon,
         0,
         1,
         "45",
         true,
         {{0, 1, "45" + kDeg}, {2, 1, "0.250000"}},
         [](const CProfileRecord& r) { ExpectShape(Trapezoid(r), 45, 45, 0.25, 0.25, 0.25); }},
        {"common trapezoid: a steeper left wall widens the ridge",
         kTrapezoidal,
         kCommon,
         0,
         1,
         "60",
         true,
         {{0, 1, "60" + kDeg}, {2, 1, "0.355662"}},
         [](const CProfileRecord& r) {
             // Land, depth and right wall stay, so the ridge takes what the left wall gives up: 1
             // − 0.25 − 0.25 − 0.25 / tan 60° = 0.5 − 0.144338 = 0.355662.
             ExpectShape(Trapezoid(r), 60, 45, 0.5 - 0.25 / Tan(60), 0.25, 0.25);
             ExpectClosesThePeriod(Trapezoid(r));
         }},
        {"common trapezoid: the ridge grows at the expense of the land",
         kTrapezoidal,
         kCommon,
         2,
         1,
         "0.3",
         true,
         {{2, 1, "0.3"}, {3, 1, "0.200000"}},
         [](const CProfileRecord& r) { ExpectShape(Trapezoid(r), 45, 45, 0.3, 0.2, 0.25); }},
        {"common trapezoid: a narrower land tilts the right wall",
         kTrapezoidal,
         kCommon,
         3,
         1,
         "0.1",
         true,
         {{3, 1, "0.1"}, {1, 1, "32.005383" + kDeg}},
         [](const CProfileRecord& r) {
             // tan right = depth / (1 − land − ridge − depth / tan left) = 0.25 / 0.4
             ExpectShape(Trapezoid(r), 45, std::atan(0.625) / kRadiansPerDegree, 0.25, 0.1, 0.25);
             // The ridge is not touched by a change of the land. The 0.15 the land gives up goes
             // to the run of the right wall, which grows from 0.25 to 0.4 and so becomes flatter.
             ExpectClosesThePeriod(Trapezoid(r));
         }},
        {"common trapezoid: a shallower groove keeps its wall runs",
         kTrapezoidal,
         kCommon,
         4,
         1,
         "0.1",
         true,
         {{4, 1, "0.1"}, {0, 1, "21.801409" + kDeg}, {1, 1, "21.801409" + kDeg}},
         [](const CProfileRecord& r) {
             // Each wall keeps its run of 0.25, so its tangent becomes 0.1 / 0.25 = 0.4, which is
             // 21.801409 degrees. As the runs do not change, ridge and land can stay and the
             // period still closes.
             const double a = std::atan(0.4) / kRadiansPerDegree;
             ExpectShape(Trapezoid(r), a, a, 0.25, 0.25, 0.1);
         }},
        {"common trapezoid: a wall of 90 degrees is refused",
         kTrapezoidal,
         kCommon,
         1,
         1,
         "90",
         false,
         {{1, 1, "45" + kDeg}, {2, 1, "0.25"}},
         [](const CProfileRecord& r) { ExpectShape(Trapezoid(r), 45, 45, 0.25, 0.25, 0.25, 0); }},
        {"lamellar: the walls stay upright",
         kTrapezoidal,
         kLamellar,
         0,
         1,
         "45",
         true,
         {{0, 1, "89.9999" + kDeg}, {2, 1, "0.499999"}},
         [cotWall](const CProfileRecord& r) {
             // The 45 is accepted and then overwritten by the fixed wall angle; the record ends
             // where it began.
             ExpectShape(Trapezoid(r), 89.9999, 89.9999, 0.5 - 0.5 * cotWall, 0.5, 0.25);
         }},
        {"lamellar: land 0.3 gives a ridge of about 0.7",
         kTrapezoidal,
         kLamellar,
         3,
         1,
         "0.3",
         true,
         {{3, 1, "0.3"}, {2, 1, "0.699999"}},
         [cotWall](const CProfileRecord& r) {
             // The ridge is the dependent value: 1 − 0.3 − 2 · 0.25 · cotWall = 0.69999913, shown
             // as 0.699999.
             ExpectShape(Trapezoid(r), 89.9999, 89.9999, 0.7 - 0.5 * cotWall, 0.3, 0.25);
         }},
        {"lamellar: a deeper groove narrows the ridge",
         kTrapezoidal,
         kLamellar,
         4,
         1,
         "0.4",
         true,
         {{4, 1, "0.4"}, {2, 1, "0.499999"}, {3, 1, "0.500000"}},
         [cotWall](const CProfileRecord& r) {
             // The cell cannot show this change: the ridge goes from 0.49999913 to 0.49999860, and
             // both read 0.499999. Only the record, compared to 1e-12, proves that the two runs
             // grew to 2 · 0.4 · cotWall.
             ExpectShape(Trapezoid(r), 89.9999, 89.9999, 0.5 - 0.8 * cotWall, 0.5, 0.4);
         }},
        {"triangular: an angle sets the depth of the two walls",
         kTrapezoidal,
         kTriangular,
         0,
         1,
         "45",
         true,
         {{0, 1, "45" + kDeg}, {4, 1, "0.318015"}},
         [](const CProfileRecord& r) {
             // The depth follows from depth · (1 / tan 45° + 1 / tan 25°) = 1, that is 0.466308 /
             // 1.466308 = 0.318015. The other angle keeps its value.
             ExpectShape(Trapezoid(r), 45, 25, 0, 0, Tan(25) / (1 + Tan(25)));
             ExpectClosesThePeriod(Trapezoid(r));
         }},
        {"triangular: the ridge stays 0",
         kTrapezoidal,
         kTriangular,
         2,
         1,
         "0.3",
         true,
         {{2, 1, "0"}},
         [](const CProfileRecord& r) { EXPECT_EQ(Trapezoid(r).ridge, 0.0); }},
        {"triangular: a depth scales both tangents",
         kTrapezoidal,
         kTriangular,
         4,
         1,
         "0.5",
         true,
         {{4, 1, "0.5"}, {0, 1, "45.000000" + kDeg}, {1, 1, "45.000000" + kDeg}},
         [](const CProfileRecord& r) {
             // Both tangents grow by the same factor, 0.5 / 0.233154 = 2.1445, and 0.466308 ·
             // 2.1445 = 1 gives 45 degrees. Scaling both alike leaves the runs as they were, so
             // the apex does not move sideways.
             ExpectShape(Trapezoid(r), 45, 45, 0, 0, 0.5);
             ExpectClosesThePeriod(Trapezoid(r));
         }},
        {"triangular: a depth past 100 periods is refused, as no file could hold it",
         kTrapezoidal,
         kTriangular,
         4,
         1,
         "1000",
         false,
         {{4, 1, "0.233154"}, {0, 1, "25" + kDeg}},
         [](const CProfileRecord& r) { ExpectShape(Trapezoid(r), 25, 25, 0, 0, Tan(25) / 2); }},
        {"sawtooth: 50 in the left angle gives 40 degrees and depth 0.492404",
         kTrapezoidal,
         kSawtooth,
         0,
         1,
         "50",
         true,
         {{0, 1, "50" + kDeg}, {1, 1, "40.000000" + kDeg}, {4, 1, "0.492404"}},
         [](const CProfileRecord& r) {
             // The right wall follows as 90 − 50 = 40, and the depth is sin 50° · cos 50° =
             // 0.492404.
             const double d = std::sin(50 * kRadiansPerDegree) * std::cos(50 * kRadiansPerDegree);
             ExpectShape(Trapezoid(r), 50, 40, 0, 0, d);
         }},
        {"sawtooth: the right angle turns the left one",
         kTrapezoidal,
         kSawtooth,
         1,
         1,
         "30",
         true,
         {{1, 1, "30" + kDeg}, {0, 1, "60.000000" + kDeg}, {4, 1, "0.433013"}},
         [](const CProfileRecord& r) {
             // sin 60° · cos 60° = √3 / 4 = 0.433013; the typed angle is the one that is kept and
             // the left one becomes 90 − 30.
             ExpectShape(Trapezoid(r), 60, 30, 0, 0, std::sqrt(3.0) / 4);
         }},
        {"sawtooth: depth 0.4 puts the apex on the half circle at x = 0.2",
         kTrapezoidal,
         kSawtooth,
         4,
         1,
         "0.4",
         true,
         {{4, 1, "0.4"}, {0, 1, "26.565051" + kDeg}, {1, 1, "63.434949" + kDeg}},
         [](const CProfileRecord& r) {
             // The left wall was the shallower one: the steep side atan(0.4 / 0.2) is the right.
             ExpectShape(Trapezoid(r), std::atan(0.5) / kRadiansPerDegree,
                         std::atan(2.0) / kRadiansPerDegree, 0, 0, 0.4);
             // For a right angle at the apex x · (1 − x) = depth², here 0.16, which both x = 0.2
             // and x = 0.8 solve. The choice keeps the shallower wall on its side: x = 0.8 gives
             // tan left = 0.5 and tan right = 2. Since x · (1 − x) never exceeds 0.25, a depth
             // past 0.5 has no solution, which is why 0.6 is refused.
             ExpectClosesThePeriod(Trapezoid(r));
         }},
        {"sawtooth: depth 0.6 has no apex and is refused",
         kTrapezoidal,
         kSawtooth,
         4,
         1,
         "0.6",
         false,
         {{4, 1, "0.250000"}, {0, 1, "15" + kDeg}, {1, 1, "75" + kDeg}},
         [](const CProfileRecord& r) { ExpectShape(Trapezoid(r), 15, 75, 0, 0, 0.25); }},
        {"sine trapezoid: a faster rising flank widens the ridge",
         kSineTrapezoidal,
         kCommon,
         0,
         1,
         "4",
         true,
         {{0, 1, "4"}, {2, 1, "0.375000"}},
         [](const CProfileRecord& r) {
             // The left flank shrinks from 1/4 to 1 / (2 · 4) = 0.125 of the period, and the ridge
             // gains that difference: 0.25 + 0.125 = 0.375.
             ExpectShape(*r.GetSineTrapezoid(), 4, 2, 0.375, 0.25, 0.25);
         }},
        {"sine trapezoid: the land sets the falling flank's frequency, not scaled",
         kSineTrapezoidal,
         kCommon,
         3,
         1,
         "0.2",
         true,
         {{3, 1, "0.2"}, {1, 1, "1.250000"}},
         [](const CProfileRecord& r) {
             // 1 / (2 · right) = 1 − 1/4 − 0.25 − 0.1 (the land typed in a period of 2)
             ExpectShape(*r.GetSineTrapezoid(), 2, 1.25, 0.25, 0.1, 0.25);
         },
         [](CSulcarelDoc& d) { d.SetPeriod(2); }},
        {"sinusoid: its frequencies stay 1",
         kSineTrapezoidal,
         kSinusoidal,
         1,
         1,
         "3",
         true,
         {{1, 1, "1"}},
         [](const CProfileRecord& r) { ExpectShape(*r.GetSineTrapezoid(), 1, 1, 0, 0, 0.25); }},
        {"sinusoid: its depth is free",
         kSineTrapezoidal,
         kSinusoidal,
         4,
         1,
         "0.5",
         true,
         {{4, 1, "0.5"}},
         [](const CProfileRecord& r) { ExpectShape(*r.GetSineTrapezoid(), 1, 1, 0, 0, 0.5); }},
        {"series: \"S 1\" made \"C\" beside \"C 1\" is refused",
         kTrigonometric,
         0,
         1,
         1,
         "C",
         false,
         {{1, 1, "S"}},
         [](const CProfileRecord& r) { EXPECT_FALSE(r.GetTrig()->terms[1].cosine); }},
        {"series: a harmonic no other term of its kind has",
         kTrigonometric,
         0,
         1,
         2,
         "7",
         true,
         {{1, 2, "7"}},
         [](const CProfileRecord& r) { EXPECT_EQ(r.GetTrig()->terms[1].harmonic, 7); }},
        {"series: a harmonic of a sine term must be at least 1",
         kTrigonometric,
         0,
         1,
         2,
         "0",
         false,
         {{1, 2, "1"}},
         [](const CProfileRecord& r) { EXPECT_EQ(r.GetTrig()->terms[1].harmonic, 1); }},
        {"series: a coefficient in units of period and coefficient",
         kTrigonometric,
         0,
         2,
         3,
         "0.6",
         true,
         {{2, 3, "0.6"}},
         [](const CProfileRecord& r) { EXPECT_DOUBLE_EQ(r.GetTrig()->terms[2].coefficient, 0.1); },
         [](CSulcarelDoc& d) {
             // The units are set before the edit, so the typed 0.6 is read in them and the record
             // gets 0.6 / (2 · 3) = 0.1.
             d.SetPeriod(2);
             d.SetScalingCoefficient(3);
         }},
        {"series: a coefficient past 50 is refused",
         kTrigonometric,
         0,
         0,
         3,
         "51",
         false,
         {{0, 3, "0.0001"}},
         [](const CProfileRecord& r) { EXPECT_EQ(r.GetTrig()->terms[0].coefficient, 0.0001); }},
        {"polygon: with P = 2 and PSC = 3, 0.6 in Y stores y 0.1",
         kPolygonal,
         0,
         1,
         2,
         "0.6",
         true,
         {{1, 2, "0.6"}, {1, 1, "0.75"}},
         [](const CProfileRecord& r) {
             // Heights are divided by period and coefficient, 0.6 / (2 · 3) = 0.1, but x by the
             // period alone: the cell shows 0.75 for the stored 0.375. Table row 1 is nodes[0]
             // because the left end is not stored.
             EXPECT_DOUBLE_EQ(r.GetPolygon()->nodes[0].y, 0.1);
             EXPECT_EQ(r.GetPolygon()->nodes[0].x, 0.375);
         },
         [](CSulcarelDoc& d) {
             d.SetPeriod(2);
             d.SetScalingCoefficient(3);
         }},
        {"polygon: a move that lets it cross itself is refused",
         kPolygonal,
         0,
         1,
         1,
         "0.95",
         false,
         {{1, 1, "0.375"}},
         [](const CProfileRecord& r) { EXPECT_EQ(r.GetPolygon()->nodes[0].x, 0.375); }},
        {"polygon: a height past 100 periods is refused",
         kPolygonal,
         0,
         2,
         2,
         "150",
         false,
         {{2, 2, "0.25"}},
         [](const CProfileRecord& r) { EXPECT_EQ(r.GetPolygon()->nodes[1].y, 0.25); }},
        {"cubic spline: a node's x, the curve built again",
         kCubicSpline,
         0,
         1,
         1,
         "0.25",
         true,
         {{1, 1, "0.25"}},
         [](const CProfileRecord& r) {
             EXPECT_EQ(r.GetSpline()->nodes[1].x, 0.25);
             // Proves the rebuild: were only the node changed, the coefficient would still hold
             // the old 0.375.
             EXPECT_EQ(r.GetSpline()->ax[1], 0.25);
         }},
        {"cubic spline: the end node (1, 0) stays, so that its file opens again",
         kCubicSpline,
         0,
         3,
         1,
         "0.8",
         false,
         {{3, 1, "1"}},
         [](const CProfileRecord& r) { EXPECT_EQ(r.GetSpline()->nodes[3].x, 1.0); }},
    };
    return cases;
}

TEST_F(SulcarelDocument, EveryRuleChangesTheRecordAndItsDependentCellsOrRefusesWithTheWarning) {
    for (const SCellCase& c : CellCases()) {
        SCOPED_TRACE(c.what);
        auto doc = New(c.type, c.subtype);
        if (c.prepare)
            c.prepare(*doc);
        // The document is new for each case, so no edit builds on the result of another.
        EXPECT_EQ(Type(*doc, c.row, c.column, c.text), c.accepted);
        // Covers the edited cell and those expected to follow from it; cells a case does not list
        // are not checked here.
        for (const auto& [row, column, text] : c.cells)
            EXPECT_EQ(doc->GetTable().GetCell(row, column), text) << row << ", " << column;
        c.check(doc->GetGraph().GetRecord());
        // Comparing the whole list also catches a second warning. It relies on Messages() handing
        // its entries over only once, since otherwise a refused case would spoil the accepted one
        // after it.
        EXPECT_EQ(Messages(), c.accepted ? std::vector<std::string>{}
                                         : std::vector<std::string>{kInadmissible});
        // Holds for refused edits too: a refusal restores cell and record but still leaves the
        // document marked as modified.
        EXPECT_TRUE(doc->IsModified());
        // Accepted or refused, the picture is drawn again.
        EXPECT_TRUE(m_listener.Saw("graph"));
        // The listener outlives the document of one case. Without this the "graph" of an earlier
        // case would satisfy the check of the next.
        m_listener.calls.clear();
    }
}

TEST_F(SulcarelDocument, TheSameTextAgainChangesNothingAndShowsNothing) {
    auto doc = New(kTrapezoidal, kSawtooth);
    // Table and shape are copied before the edit; references into the document would compare it
    // with itself.
    const CTextTable before = doc->GetTable();
    const STrapezoidProfile shape = *doc->GetGraph().GetRecord().GetTrapezoid();
    // Written back in its own form the angle would lose its degree sign; as it stands it is no
    // change at all.
    EXPECT_TRUE(Type(*doc, 0, 1, "15" + kDeg));
    EXPECT_EQ(doc->GetTable(), before);
    ExpectShape(*doc->GetGraph().GetRecord().GetTrapezoid(), shape.left, shape.right, shape.ridge,
                shape.land, shape.depth, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // Sets this apart from a refused edit, which does redraw. The check needs a log in which the
    // set-up has left no "graph" entry.
    EXPECT_FALSE(m_listener.Saw("graph"));
}

TEST_F(SulcarelDocument, AcceptedEditsClearTheConvertedAndTheRandomisedFlag) {
    auto series = Open("converted.ggp", "2 0 - Trigonometric type (was converted)\r\n"
                                        "Period: 1 PSC: 1\r\nC 0 0.5 \r\nC 1 0.25 \r\n");
    ASSERT_TRUE(series->GetGraph().GetRecord().GetTrig()->converted);
    // A refused edit keeps the flag.
    EXPECT_FALSE(Type(*series, 1, 2, "0"));
    EXPECT_TRUE(series->GetGraph().GetRecord().GetTrig()->converted);
    // A new coefficient makes the series differ from what the conversion produced, and the flag
    // must go.
    EXPECT_TRUE(Type(*series, 1, 3, "0.125"));
    EXPECT_FALSE(series->GetGraph().GetRecord().GetTrig()->converted);

    // The file has one inner node, (0.5, 0.1), which is table row 1 and nodes[0].
    auto polygon = Open("rough.ggp", "3 0 - Polygonal type (was randomized)\r\n"
                                     "Randomize options: 2 0 0 1 3 0.01 0.5 3\r\n"
                                     "Period: 1 PSC: 1\r\n0 0 \r\n0.5 0.1 \r\n1 0 \r\n");
    ASSERT_TRUE(polygon->GetGraph().GetRecord().GetPolygon()->randomized);
    // The limit of 100 periods holds for heights below zero as well.
    EXPECT_FALSE(Type(*polygon, 1, 2, "-200"));
    EXPECT_TRUE(polygon->GetGraph().GetRecord().GetPolygon()->randomized);
    EXPECT_TRUE(Type(*polygon, 1, 2, "0.2"));
    EXPECT_FALSE(polygon->GetGraph().GetRecord().GetPolygon()->randomized);
    // Takes away the warnings that the two refused edits raised; their text is not the subject
    // here.
    Messages();
}

TEST_F(SulcarelDocument, AnEditEndedWithEscapeKeepsTheCellAndTheRecord) {
    auto doc = New(kPolygonal);
    // An earlier edit of another cell leaves its old text behind.
    ASSERT_TRUE(Type(*doc, 1, 1, "0.4"));
    // The edit above has set the mark; cleared here, so the check below speaks only of the edit
    // that was ended with Escape.
    doc->SetModified(false);
    *doc->GetGraph().EditInProgressFlag() = true;
    // A null text means that the edit was given up. The call must still answer true and take back
    // the in-progress flag, and it must not put the old text remembered from cell (1, 1) into cell
    // (2, 2).
    EXPECT_TRUE(doc->EndCellEdit(2, 2, nullptr));
    EXPECT_FALSE(doc->GetGraph().IsEditInProgress());
    EXPECT_EQ(doc->GetTable().GetCell(2, 2), "0.25");
    EXPECT_FALSE(doc->IsModified());
    // With a text it is the protocol of the table panel.
    const std::string text = "0.3";
    // The same entry point with a text runs the full protocol: row 2 is nodes[1], and its y goes
    // from 0.25 to 0.3.
    EXPECT_TRUE(doc->EndCellEdit(2, 2, &text));
    EXPECT_EQ(doc->GetGraph().GetRecord().GetPolygon()->nodes[1].y, 0.3);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SulcarelDocument, TheListOpensEditorsOnlyWhereTheShapeLeavesAValueFree) {
    auto lamellar = New(kTrapezoidal, kLamellar);
    // The wall angle is fixed for this subtype, so no editor opens, although a text that reaches
    // the cell by the other path is accepted and overwritten.
    EXPECT_FALSE(lamellar->CanEditCell(0, 1));
    EXPECT_TRUE(lamellar->CanEditCell(3, 1));
    EXPECT_FALSE(lamellar->CanEditCell(3, 0)); // the label column
    auto polygon = New(kPolygonal);
    // Rows 0 and 3 are the fixed ends (0, 0) and (1, 0); only the inner nodes can be edited.
    EXPECT_FALSE(polygon->CanEditCell(0, 2));
    EXPECT_TRUE(polygon->CanEditCell(1, 2));
    EXPECT_FALSE(polygon->CanEditCell(3, 1));
    // The rows run from 0 to 3, so the index just past the end must be answered with false.
    EXPECT_FALSE(polygon->CanEditCell(4, 1)); // no such row
}

// ---- subtypes

TEST_F(SulcarelDocument, ATrapezoidMadeLamellarWritesUprightWallsInBothAngleRows) {
    auto doc = New(kTrapezoidal, kCommon);
    EXPECT_TRUE(doc->SetSubtype(kLamellar));
    EXPECT_EQ(doc->GetSubtype(), kLamellar);
    EXPECT_EQ(doc->GetTable().GetCell(0, 1), "89.9999" + kDeg);
    EXPECT_EQ(doc->GetTable().GetCell(1, 1), "89.9999" + kDeg);
    const double cotWall = 1.0 / Tan(89.9999);
    // The walls no longer take up 0.25 + 0.25 of the period: the ridge does.
    EXPECT_EQ(doc->GetTable().GetCell(2, 1), "0.749999");
    // The land keeps its 0.25 and the ridge is the dependent value: 1 − 0.25 − 2 · 0.25 · cotWall
    // = 0.74999913.
    ExpectShape(*doc->GetGraph().GetRecord().GetTrapezoid(), 89.9999, 89.9999, 0.75 - 0.5 * cotWall,
                0.25, 0.25);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(m_listener.Saw("graph"));
}

TEST_F(SulcarelDocument, SubtypeChangesAdaptTheShape) {
    struct SCase {
        const char* what;
        int type, from, to;
        // One single-cell row for each table row, holding column 1 only; the labels are left out.
        Rows values;
        std::function<void(const CProfileRecord&)> check;
    };
    const SCase cases[] = {
        {"common to triangular: no flats, the depth of the two walls",
         kTrapezoidal,
         kCommon,
         kTriangular,
         {{"45" + kDeg}, {"45" + kDeg}, {"0"}, {"0"}, {"0.500000"}},
         [](const CProfileRecord& r) { ExpectShape(*r.GetTrapezoid(), 45, 45, 0, 0, 0.5); }},
        {"triangular to sawtooth: the right wall at a right angle to the left",
         kTrapezoidal,
         kTriangular,
         kSawtooth,
         {{"25" + kDeg}, {"65.000000" + kDeg}, {"0"}, {"0"}, {"0.383022"}},
         [](const CProfileRecord& r) {
             // The left angle leads, so its cell keeps "25" while the right one is written anew as
             // 65.000000. The depth is sin 25° · cos 25° = 0.383022.
             const double d = std::sin(25 * kRadiansPerDegree) * std::cos(25 * kRadiansPerDegree);
             ExpectShape(*r.GetTrapezoid(), 25, 65, 0, 0, d);
         }},
        {"sawtooth to common: the shape stays",
         kTrapezoidal,
         kSawtooth,
         kCommon,
         {{"15" + kDeg}, {"75" + kDeg}, {"0"}, {"0"}, {"0.250000"}},
         [](const CProfileRecord& r) { ExpectShape(*r.GetTrapezoid(), 15, 75, 0, 0, 0.25); }},
        {"sine trapezoid to sinusoid",
         kSineTrapezoidal,
         kCommon,
         kSinusoidal,
         {{"1"}, {"1"}, {"0"}, {"0"}, {"0.25"}},
         [](const CProfileRecord& r) { ExpectShape(*r.GetSineTrapezoid(), 1, 1, 0, 0, 0.25, 0); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = New(c.type, c.from);
        EXPECT_TRUE(doc->SetSubtype(c.to));
        EXPECT_EQ(doc->GetSubtype(), c.to);
        Rows values;
        // Both trapezoid types have five rows: two flanks, ridge, land, depth. Subtype cases of
        // another type would not fit this loop.
        for (int row = 0; row < 5; ++row)
            values.push_back({doc->GetTable().GetCell(row, 1)});
        EXPECT_EQ(values, c.values);
        c.check(doc->GetGraph().GetRecord());
    }
}

TEST_F(SulcarelDocument, ARefusedSubtypeAnswersFalseAndAsksForTheOldSelection) {
    struct SCase {
        const char* what;
        std::string file;
        int to;
    };
    // First case: with land 0 the ridge would be 1 − 2 · 0.25 · cotWall = 0.99999913, above
    // 0.9999. Second case: without flats the depth would be tan 89.9999° / 2, about 286 479, far
    // past the 100 periods a depth may have.
    const SCase cases[] = {
        {"no land: upright walls would leave a ridge past 0.9999",
         "0 0 - Common trapezoidal type\r\nPeriod: 1\r\n45\r\n45\r\n0.5\r\n0\r\n0.25\r\n",
         kLamellar},
        {"upright walls: their triangle would be 286 000 periods deep",
         "0 1 - Lamellar trapezoidal type\r\nPeriod: 1\r\n89.9999\r\n89.9999\r\n0.499999\r\n"
         "0.5\r\n0.25\r\n",
         kTriangular},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = Open("shape.ggp", c.file);
        const int from = doc->GetSubtype();
        const CTextTable table = doc->GetTable();
        const STrapezoidProfile shape = *doc->GetGraph().GetRecord().GetTrapezoid();
        EXPECT_FALSE(doc->SetSubtype(c.to));
        // Compares the whole log, so a redraw would fail as well: the single expected call sends
        // the subtype box back to the old entry. It holds in the second round only if Open starts
        // with an empty log.
        EXPECT_EQ(m_listener.calls, std::vector<std::string>{"select " + std::to_string(from)});
        EXPECT_EQ(doc->GetSubtype(), from);
        EXPECT_EQ(doc->GetTable(), table);
        ExpectShape(*doc->GetGraph().GetRecord().GetTrapezoid(), shape.left, shape.right,
                    shape.ridge, shape.land, shape.depth, 0);
        // Unlike a refused cell edit, a refused subtype does not mark the document as modified.
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(SulcarelDocument, ASeriesIsShownAboutItsMiddle) {
    auto series = New(kTrigonometric);
    // A sum of sines and cosines can go below zero as well as above, so the height range is
    // symmetric, from −0.6 to 0.6. The polygon below keeps the default view instead.
    EXPECT_EQ(series->GetGraph().GetFullView(), (SProfileView{-0.1, -0.6, 1.1, 0.6}));
    // A new document starts with the full view, not zoomed in.
    EXPECT_EQ(series->GetGraph().GetCurrentView(), series->GetGraph().GetFullView());
    auto polygon = New(kPolygonal);
    EXPECT_EQ(polygon->GetGraph().GetFullView(), SProfileView{});
}

} // namespace
