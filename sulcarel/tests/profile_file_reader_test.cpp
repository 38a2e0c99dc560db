// Sulcarel's reader of profile files: files in every form their writers have left read into
// the expected table texts and records, and every refusal shows its message and gives no
// record.
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/profile_file_reader.h"
#include "sulcarel/profile_table.h"
#include "sulcarel/tests/profile_file_fixture.h"

#include <functional>

namespace {

using sulcareltest::Rows;
using sulcareltest::RowsOf;

// Writes small profile files byte by byte, has ReadProfileDocument read them, and checks the
// document, the record inside it and the message boxes shown. Accepted files and refused files
// each come from a table of cases walked by one test, and further tests cover row limits, missing
// files, imports and files under other endings. The fixture supplies a temporary folder and a
// reporter that records boxes instead of showing them; since its list grows over a whole test,
// loops clear it between cases. The table texts are in real units, scaled by period and PSC, while
// the record keeps the values as they stand in the file.
struct SReadCase {
    const char* what;
    const char* name; // the file's name in the folder
    std::string bytes;
    int type, subtype;
    double period, psc;
    Rows table;
    std::function<void(const SProfileDocumentFile&)> check;
};

// The arguments follow the order of the eight values in a polygon's "Randomize options:" line, so
// a line can be copied here number by number. The return fills the structure by position and
// depends on the order of its members.
SProfileRandomizeOptions Options(int segments, double begin, double end, int sections, int points,
                                 double rms, double step, int deviation) {
    return {segments, begin, end, sections, points, rms, step, deviation};
}

// Doubles are compared exactly: the reader must give the same value as the compiler does for the
// same decimal text.
void ExpectOptions(const SProfileRandomizeOptions& got, const SProfileRandomizeOptions& want) {
    EXPECT_EQ(got.segmentsBefore, want.segmentsBefore);
    EXPECT_EQ(got.shiftFromBegin, want.shiftFromBegin);
    EXPECT_EQ(got.shiftFromEnd, want.shiftFromEnd);
    EXPECT_EQ(got.sections, want.sections);
    EXPECT_EQ(got.points, want.points);
    EXPECT_EQ(got.rms, want.rms);
    EXPECT_EQ(got.step, want.step);
    EXPECT_EQ(got.maxDeviation, want.maxDeviation);
}

// Serves both trapezoid families through their shared shape; for the sine family left and right
// are frequencies, not angles.
void ExpectShape(const SGrooveShape& s, double l, double r, double ridge, double land,
                 double depth) {
    EXPECT_EQ(s.left, l);
    EXPECT_EQ(s.right, r);
    EXPECT_EQ(s.ridge, ridge);
    EXPECT_EQ(s.land, land);
    EXPECT_EQ(s.depth, depth);
}

// The lengths are checked first because the loop indexes both lists. The fatal check leaves only
// this helper, and the caller carries on.
void ExpectNodes(const std::vector<SGTNode>& got, const std::vector<SGTNode>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << i;
        EXPECT_EQ(got[i].y, want[i].y) << i;
    }
}

// What a record holds when the settings line of its file was absent or passed over.
const SRandomizeSettings kDefaultSettings;

// Lengths in the expected tables are the file's values times period and PSC; angles, frequencies
// and harmonics are not scaled. Each check tests its pointer before using it, since a record
// answers null for a type it does not hold.
std::vector<SReadCase> ReadCases() {
    std::vector<SReadCase> cases;
    // The degree sign is the single byte 0xB0 here and must not spoil the number before it. With a
    // period of 1000 the widths of 0.25 become 250 in the table.
    cases.push_back(
        {"common trapezoid of an old file: 0xB0 after the angles, settings not read back",
         "common.ggp",
         "0 0 - Common trapezoidal type\r\nRandomize options: 0.02 0 77 0.1 0.2\r\n"
         "Period: 1000\r\n45\xB0\r\n45\xB0\r\n0.25\r\n0.25\r\n0.25\r\n",
         0,
         0,
         1000,
         1,
         {{"Left angle", "45"},
          {"Right angle", "45"},
          {"Ridge", "250"},
          {"Land", "250"},
          {"Depth", "250"}},
         [](const SProfileDocumentFile& f) {
             const STrapezoidProfile* t = f.record.GetTrapezoid();
             ASSERT_NE(t, nullptr);
             ExpectShape(*t, 45, 45, 0.25, 0.25, 0.25);
             // 20 is the number kept when the header names no count of harmonics.
             EXPECT_EQ(t->typeTextNumber, 20);
             // The settings line gives 0.02 and 77, yet the record has the defaults: for this type
             // the line is stepped over.
             EXPECT_EQ(t->randomize, kDefaultSettings);
         }});
    // The degree sign takes two bytes here. The upper-case ending must be recognised as well, and
    // the angles must pass the stricter lamellar limit, which refuses 89.99 below. The ridge shows
    // as 0.499999 · 2 = 0.999998.
    cases.push_back(
        {"lamellar trapezoid under a .GGP name, UTF-8 degree signs, LF lines",
         "LAMELLAR.GGP",
         "0 1 - Lamellar trapezoidal type\nPeriod: 2\n89.9999\xC2\xB0\n89.99999\xC2\xB0\n"
         "0.499999\n0.25\n0.25\n",
         0,
         1,
         2,
         1,
         {{"Left angle", "89.9999"},
          {"Right angle", "89.99999"},
          {"Ridge", "0.999998"},
          {"Land", "0.5"},
          {"Depth", "0.5"}},
         [](const SProfileDocumentFile& f) {
             ASSERT_NE(f.record.GetTrapezoid(), nullptr);
             ExpectShape(*f.record.GetTrapezoid(), 89.9999, 89.99999, 0.499999, 0.25, 0.25);
         }});
    // The number in the header's text goes both to the document and to the record, and the two
    // must agree.
    cases.push_back({"triangular trapezoid whose header gives 35 harmonics, Lumavex's form",
                     "triangle.ggp",
                     "0 2 - 35 harmonics\r\nPeriod: 1\r\n25\r\n25\r\n0\r\n0\r\n0.233154\r\n",
                     0,
                     2,
                     1,
                     1,
                     {{"Left angle", "25"},
                      {"Right angle", "25"},
                      {"Ridge", "0"},
                      {"Land", "0"},
                      {"Depth", "0.233154"}},
                     [](const SProfileDocumentFile& f) {
                         EXPECT_EQ(f.typeTextNumber, 35);
                         ASSERT_NE(f.record.GetTrapezoid(), nullptr);
                         EXPECT_EQ(f.record.GetTrapezoid()->typeTextNumber, 35);
                     }});
    // The blank before each line end must not turn a number into a faulty row.
    cases.push_back({"sawtooth trapezoid saved by Sulcarel (blanks before the line ends)",
                     "sawtooth.ggp",
                     "0 3 - Sawtooth trapezoidal type\r\nRandomize options: 0.008 0 51 0 0\r\n"
                     "Period: 1\r\n15 \r\n75 \r\n0 \r\n0 \r\n0.25 \r\n",
                     0,
                     3,
                     1,
                     1,
                     {{"Left angle", "15"},
                      {"Right angle", "75"},
                      {"Ridge", "0"},
                      {"Land", "0"},
                      {"Depth", "0.25"}},
                     [](const SProfileDocumentFile& f) {
                         ASSERT_NE(f.record.GetTrapezoid(), nullptr);
                         ExpectShape(*f.record.GetTrapezoid(), 15, 75, 0, 0, 0.25);
                     }});
    // With a period of 2 the ridge, land and depth double to 0.5 in the table, while both
    // frequencies stay 2.
    cases.push_back({"common sine trapezoid",
                     "sine.ggp",
                     "1 0 - Common sine trapezoidal type\r\nPeriod: 2\r\n2\r\n2\r\n0.25\r\n0.25\r\n"
                     "0.25\r\n",
                     1,
                     0,
                     2,
                     1,
                     {{"Left freq.", "2"},
                      {"Right freq.", "2"},
                      {"Ridge", "0.5"},
                      {"Land", "0.5"},
                      {"Depth", "0.5"}},
                     [](const SProfileDocumentFile& f) {
                         ASSERT_NE(f.record.GetSineTrapezoid(), nullptr);
                         ExpectShape(*f.record.GetSineTrapezoid(), 2, 2, 0.25, 0.25, 0.25);
                         EXPECT_EQ(f.record.GetSineTrapezoid()->randomize, kDefaultSettings);
                     }});
    // The table comparison already covers the numbers, so the check asks only for the right kind
    // of record.
    cases.push_back(
        {"sinusoid",
         "sinusoid.ggp",
         "1 1 - Sinusoidal sine trapezoidal type\r\nPeriod: 1\r\n1\r\n1\r\n0\r\n0\r\n"
         "0.25\r\n",
         1,
         1,
         1,
         1,
         {{"Left freq.", "1"},
          {"Right freq.", "1"},
          {"Ridge", "0"},
          {"Land", "0"},
          {"Depth", "0.25"}},
         [](const SProfileDocumentFile& f) { ASSERT_NE(f.record.GetSineTrapezoid(), nullptr); }});
    // Coefficients scale by period times PSC, 4 · 0.5 = 2, so 0.25 shows as 0.5 and 0.125 as 0.25.
    cases.push_back({"converted series with the conversion's six-value settings line",
                     "converted.ggp",
                     "2 0 - Trigonometric type (was converted)\r\n"
                     "Randomize options: 0.01 7 60 0.1 0.2 4\r\nPeriod: 4 PSC: 0.5\r\nC 0 0.25 \r\n"
                     "S 1 0.125 \r\n",
                     2,
                     0,
                     4,
                     0.5,
                     {{"1", "C", "0", "0.5"}, {"2", "S", "1", "0.25"}},
                     [](const SProfileDocumentFile& f) {
                         const STrigProfile* s = f.record.GetTrig();
                         ASSERT_NE(s, nullptr);
                         EXPECT_TRUE(s->converted);
                         EXPECT_TRUE(f.converted);
                         ASSERT_EQ(s->TermCount(), 2);
                         EXPECT_EQ(s->terms[0], (STrigTerm{true, 0, 0.25}));
                         EXPECT_EQ(s->terms[1], (STrigTerm{false, 1, 0.125}));
                         // The members are in another order than the file: points, rms, the two
                         // shifts, deviation. The line's second value, 7, has no place among them.
                         EXPECT_EQ(s->randomize, (SRandomizeSettings{60, 0.01, 0.1, 0.2, 4}));
                     }});
    // The missing sixth value must leave the deviation at its default and not make the line
    // faulty.
    cases.push_back(
        {"converted series with Sulcarel's five-value line: the deviation stays 3",
         "converted5.ggp",
         "2 0 - Trigonometric type (was converted)\nRandomize options: 0.01 0 60 0.1 0.2\n"
         "Period: 1 PSC: 1\nC 3 -0.5 \n",
         2,
         0,
         1,
         1,
         {{"1", "C", "3", "-0.5"}},
         [](const SProfileDocumentFile& f) {
             ASSERT_NE(f.record.GetTrig(), nullptr);
             EXPECT_EQ(f.record.GetTrig()->randomize, (SRandomizeSettings{60, 0.01, 0.1, 0.2, 3}));
         }});
    // Without "(was converted)" in the header the settings line is not read, so its 0.5 and 9 must
    // not turn up in the record.
    cases.push_back({"plain series without PSC: its settings line is skipped",
                     "series.ggp",
                     "2 0 - Trigonometric type \r\nRandomize options: 0.5 0 9 0.3 0.3\r\n"
                     "Period: 1000\r\nC 0 0.0001\r\nS 1 0.07\r\nC 1 -0.0001\r\n",
                     2,
                     0,
                     1000,
                     1,
                     {{"1", "C", "0", "0.1"}, {"2", "S", "1", "70"}, {"3", "C", "1", "-0.1"}},
                     [](const SProfileDocumentFile& f) {
                         const STrigProfile* s = f.record.GetTrig();
                         ASSERT_NE(s, nullptr);
                         EXPECT_FALSE(s->converted);
                         EXPECT_EQ(s->randomize, kDefaultSettings);
                         ASSERT_EQ(s->TermCount(), 3);
                         EXPECT_EQ(s->terms[1].coefficient, 0.07);
                     }});
    // The end rows 0 0 and 1 0 are in the table but not among the polygon's nodes, so three rows
    // give one node.
    cases.push_back({"randomised polygon, eight values",
                     "randomized.ggp",
                     "3 0 - Polygonal type (was randomized)\r\n"
                     "Randomize options: 2 0.1 0.05 1 10 0.002 0.01 3\r\n"
                     "Period: 1000.000000 PSC: 1.000000\r\n0 0\r\n0.5 0.2\r\n1 0\r\n",
                     3,
                     0,
                     1000,
                     1,
                     {{"1", "0", "0"}, {"2", "500", "200"}, {"3", "1000", "0"}},
                     [](const SProfileDocumentFile& f) {
                         const CGTPolygon* p = f.record.GetPolygon();
                         ASSERT_NE(p, nullptr);
                         EXPECT_FALSE(p->IsCorrelationLengthRandomized());
                         EXPECT_TRUE(p->randomized);
                         EXPECT_EQ(p->typeTextNumber, 20);
                         ExpectNodes(p->nodes, {{0.5, 0.2}});
                         // The settings are kept twice, in the record and in the document, and
                         // both copies must match the line.
                         ExpectOptions(p->GetRandomizeOptions(),
                                       Options(2, 0.1, 0.05, 1, 10, 0.002, 0.01, 3));
                         ExpectOptions(f.settings, Options(2, 0.1, 0.05, 1, 10, 0.002, 0.01, 3));
                     }});
    // The blank after the eighth value must neither hide that value nor make the line look like
    // another form.
    cases.push_back(
        {"randomised polygon whose settings line ends in a blank",
         "blank.ggp",
         "3 0 - Polygonal type (was randomized)\r\n"
         "Randomize options: 4 0 0 3 51 0.004 0.015 3 \r\nPeriod: 1 PSC: 1\r\n0 0\r\n"
         "0.25 0.01\r\n0.75 -0.01\r\n1 0\r\n",
         3,
         0,
         1,
         1,
         {{"1", "0", "0"}, {"2", "0.25", "0.01"}, {"3", "0.75", "-0.01"}, {"4", "1", "0"}},
         [](const SProfileDocumentFile& f) {
             const CGTPolygon* p = f.record.GetPolygon();
             ASSERT_NE(p, nullptr);
             EXPECT_FALSE(p->IsCorrelationLengthRandomized());
             ExpectOptions(p->GetRandomizeOptions(), Options(4, 0, 0, 3, 51, 0.004, 0.015, 3));
         }});
    // Reading stops at the x. The 7 and 0.25 before it stay, and the other six values are the
    // defaults listed in the check.
    cases.push_back(
        {"randomised polygon whose settings stop after two values: the rest keep their defaults",
         "short_settings.ggp",
         "3 0 - Polygonal type (was randomized)\nRandomize options: 7 0.25 x\n"
         "Period: 1 PSC: 1\n0 0\n1 0\n",
         3,
         0,
         1,
         1,
         {{"1", "0", "0"}, {"2", "1", "0"}},
         [](const SProfileDocumentFile& f) {
             ASSERT_NE(f.record.GetPolygon(), nullptr);
             ExpectOptions(f.record.GetPolygon()->GetRandomizeOptions(),
                           Options(7, 0.25, 0, 0, 51, 0.008, 0, 3));
         }});
    // This line has the same eight places, but the seventh is the correlation length, 0.02, and
    // not a step. The PSC of 2 doubles the height of 0.1 to 0.2 and leaves x alone.
    cases.push_back({"Lumavex's correlation-length line",
                     "correlation.ggp",
                     "3 0 - Polygonal type (was randomized)\r\n"
                     "Correlation length randomize options: 2 0.1 0 1 51 0.004 0.02 5\r\n"
                     "Period: 1 PSC: 2\r\n0 0\r\n0.5 0.1\r\n1 0\r\n",
                     3,
                     0,
                     1,
                     2,
                     {{"1", "0", "0"}, {"2", "0.5", "0.2"}, {"3", "1", "0"}},
                     [](const SProfileDocumentFile& f) {
                         EXPECT_TRUE(f.correlation);
                         const CGTPolygon* p = f.record.GetPolygon();
                         ASSERT_NE(p, nullptr);
                         ASSERT_TRUE(p->IsCorrelationLengthRandomized());
                         // Casting to a reference throws if the type is wrong, so the assertion on
                         // the line before has to come first.
                         const auto& c = dynamic_cast<const CGTPolygonCLengthRand&>(*p);
                         EXPECT_EQ(c.GetRmsRoughness(), 0.004);
                         EXPECT_EQ(c.GetMaxDeviationToRms(), 5);
                         EXPECT_EQ(c.GetCorrelationLength(), 0.02);
                         EXPECT_EQ(c.GetPointsPerPeriod(), 51);
                         EXPECT_TRUE(c.randomized);
                         // The step of randomisation stays 0; the rest comes from the line.
                         ExpectOptions(c.GetRandomizeOptions(),
                                       Options(2, 0.1, 0, 1, 51, 0.004, 0, 5));
                         ExpectNodes(c.nodes, {{0.5, 0.1}});
                     }});
    // An rms of 0 and a deviation of 9 are dropped one by one and the defaults 0.008 and 3 stay,
    // while the length 0.3 is taken. The file itself is still accepted, in contrast to the plain
    // settings line with an rms of 11 among the refusals.
    cases.push_back({"correlation line whose rms and deviation the setters refuse",
                     "refused_settings.ggp",
                     "3 0 - Polygonal type (was randomized)\nCorrelation length randomize options: "
                     "2 0 0 1 51 0 0.3 9\nPeriod: 1 PSC: 1\n0 0\n1 0\n",
                     3,
                     0,
                     1,
                     1,
                     {{"1", "0", "0"}, {"2", "1", "0"}},
                     [](const SProfileDocumentFile& f) {
                         const auto* c =
                             dynamic_cast<const CGTPolygonCLengthRand*>(f.record.GetPolygon());
                         ASSERT_NE(c, nullptr);
                         EXPECT_EQ(c->GetRmsRoughness(), 0.008);
                         EXPECT_EQ(c->GetMaxDeviationToRms(), 3);
                         EXPECT_EQ(c->GetCorrelationLength(), 0.3);
                         EXPECT_EQ(c->NodeCount(), 0);
                     }});
    // A series does read a plain settings line when converted, but this form belongs to polygons:
    // neither the flag nor a value may reach the document.
    cases.push_back({"a correlation line in a series: a polygon's line, passed over",
                     "series_corr.ggp",
                     "2 0 - Trigonometric type (was converted)\n"
                     "Correlation length randomize options: 2 0 0 1 0 11 0.02 9\nPeriod: 1 PSC: 1\n"
                     "C 0 0.5\n",
                     2,
                     0,
                     1,
                     1,
                     {{"1", "C", "0", "0.5"}},
                     [](const SProfileDocumentFile& f) {
                         EXPECT_FALSE(f.correlation);
                         ASSERT_NE(f.record.GetTrig(), nullptr);
                         EXPECT_EQ(f.record.GetTrig()->randomize, kDefaultSettings);
                     }});
    // A line in this place that is no settings line is stepped over. The period is still found
    // after it, and the document and the record both keep the default options.
    cases.push_back({"a line starting with A in the settings line's place",
                     "plane.ggp",
                     "3 0 - Polygonal type \r\nAbsolute plane profile\r\nPeriod: 1 PSC: 1\r\n"
                     "0 0\r\n1 0\r\n",
                     3,
                     0,
                     1,
                     1,
                     {{"1", "0", "0"}, {"2", "1", "0"}},
                     [](const SProfileDocumentFile& f) {
                         ASSERT_NE(f.record.GetPolygon(), nullptr);
                         EXPECT_FALSE(f.record.GetPolygon()->randomized);
                         ExpectOptions(f.settings, DefaultDocumentRandomizeOptions());
                         ExpectOptions(f.record.GetPolygon()->GetRandomizeOptions(),
                                       DefaultDocumentRandomizeOptions());
                     }});
    // With no header and another ending than .ggp, the rows begin at the first line, and period
    // and PSC are taken as 1.
    cases.push_back({"older point file",
                     "points.xy",
                     "0 0\r\n0.3 0.1\r\n0.6 -0.1\r\n1 0\r\n",
                     3,
                     0,
                     1,
                     1,
                     {{"1", "0", "0"}, {"2", "0.3", "0.1"}, {"3", "0.6", "-0.1"}, {"4", "1", "0"}},
                     [](const SProfileDocumentFile& f) {
                         EXPECT_TRUE(f.pointFile);
                         ASSERT_NE(f.record.GetPolygon(), nullptr);
                         ExpectNodes(f.record.GetPolygon()->nodes, {{0.3, 0.1}, {0.6, -0.1}});
                     }});
    // A last X off by 1e-13 still counts as the full period and shows as 2; among the refusals,
    // one off by 1e-9 does not.
    cases.push_back(
        {"polygon with PSC 1 for want of \" PSC:\", a last X off in the fourteenth digit",
         "nopsc.ggp",
         "3 0 - Polygonal type (was converted)\nPeriod: 2\n0 0\n0.5 0.25\n1.0000000000001 0\n",
         3,
         0,
         2,
         1,
         {{"1", "0", "0"}, {"2", "1", "0.5"}, {"3", "2", "0"}},
         [](const SProfileDocumentFile& f) {
             const CGTPolygon* p = f.record.GetPolygon();
             ASSERT_NE(p, nullptr);
             EXPECT_FALSE(p->randomized);
             // The header says "(was converted)", but the reader leaves this flag false for the
             // polygon, whereas the converted series above has it set.
             EXPECT_FALSE(p->converted);
             EXPECT_EQ(p->typeTextNumber, 20);
             ExpectNodes(p->nodes, {{0.5, 0.25}});
         }});
    // The number is taken from the header although a note in brackets follows it, and the note is
    // still recognised.
    cases.push_back({"polygon whose header gives 12 harmonics",
                     "twelve.ggp",
                     "3 0 - 12 harmonics (was randomized)\nRandomize options: 1 0 0 1 51 0.008 "
                     "0.02 3\nPeriod: 1 PSC: 1\n0 0\n1 0\n",
                     3,
                     0,
                     1,
                     1,
                     {{"1", "0", "0"}, {"2", "1", "0"}},
                     [](const SProfileDocumentFile& f) {
                         ASSERT_NE(f.record.GetPolygon(), nullptr);
                         EXPECT_EQ(f.record.GetPolygon()->typeTextNumber, 12);
                         EXPECT_TRUE(f.record.GetPolygon()->randomized);
                     }});
    // A spline's record keeps its end points, so the four rows give four nodes; the polygon's
    // record would hold two. The height 0.0625 shows as 62.5 at a period of 1000.
    cases.push_back(
        {"cubic spline with six decimals of period and no PSC",
         "spline.ggp",
         "4 0 - Cubic spline type\r\nPeriod: 1000.000000\r\n0 0\r\n0.375 0.0625\r\n"
         "0.625 0.25\r\n1 0\r\n",
         4,
         0,
         1000,
         1,
         {{"1", "0", "0"}, {"2", "375", "62.5"}, {"3", "625", "250"}, {"4", "1000", "0"}},
         [](const SProfileDocumentFile& f) {
             const SCubicSplineCurve* c = f.record.GetSpline();
             ASSERT_NE(c, nullptr);
             ExpectNodes(c->nodes, {{0, 0}, {0.375, 0.0625}, {0.625, 0.25}, {1, 0}});
             // Built through its nodes.
             ASSERT_EQ(c->bx.size(), 4u);
             // Index 2 is the segment starting at the third node, so its constant term is that
             // node's x. This shows that the reader has built the curve and not just stored the
             // nodes.
             EXPECT_EQ(c->ax[2], 0.625);
             EXPECT_TRUE(c->IsFunction());
         }});
    // The PSC acts on heights only: 0.125 · 2 = 0.25, while x = 0.5 stays as it is.
    cases.push_back({"cubic spline with a PSC",
                     "spline_psc.ggp",
                     "4 0 - Cubic spline type\nPeriod: 1 PSC: 2\n0 0\n0.5 0.125\n1 0\n",
                     4,
                     0,
                     1,
                     2,
                     {{"1", "0", "0"}, {"2", "0.5", "0.25"}, {"3", "1", "0"}},
                     [](const SProfileDocumentFile& f) {
                         ASSERT_NE(f.record.GetSpline(), nullptr);
                         ExpectNodes(f.record.GetSpline()->nodes, {{0, 0}, {0.5, 0.125}, {1, 0}});
                     }});
    return cases;
}

// Gives the suite its name; as googletest makes a new fixture object for each test, folder and
// reporter start empty every time.
class ProfileFileReader : public sulcareltest::ProfileFileTest {};

TEST_F(ProfileFileReader, EveryFormReadsIntoItsTableAndRecord) {
    for (const SReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.what);
        // A new document for each case, so nothing read earlier can make a later comparison pass.
        SProfileDocumentFile f;
        ASSERT_TRUE(ReadProfileDocument(Put(c.name, c.bytes), false, f));
        // An accepted file must not show a box. The list is cleared afterwards so that a stray box
        // is reported for its own case and not again for those after it.
        EXPECT_TRUE(m_reporter.shown.empty());
        m_reporter.shown.clear();
        EXPECT_EQ(f.type, c.type);
        EXPECT_EQ(f.subtype, c.subtype);
        EXPECT_EQ(f.period, c.period);
        EXPECT_EQ(f.psc, c.psc);
        EXPECT_EQ(f.record.GetType(), c.type);
        EXPECT_EQ(RowsOf(f.table), c.table);
        // Runs last, once the values common to all types have been compared; it looks at what only
        // this type of record holds.
        c.check(f);
    }
}

// One faulty file with the box and the type expected of it. The table uses importing = false
// throughout, as imports have a test of their own.
struct SRefusal {
    const char* what;
    const char* name;
    std::string bytes;
    bool importing;
    const char* message; // "incorrect" or "errors": the message naming the path
    int type;            // the type the view goes on with
};

std::string Repeated(const std::string& row, int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += row;
    return s;
}

// A polygon file of `nodes` nodes between its end rows; a spline file of `rows` rows.
std::string PolygonOf(int nodes) {
    return "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\n" + Repeated("0.5 0.1\n", nodes) + "1 0\n";
}

// The count includes both end rows, so it must be at least 2, whereas PolygonOf counts the inner
// nodes only: SplineOf(10003) has 10001 rows in the middle, PolygonOf(10002) has 10004 rows in
// all.
std::string SplineOf(int rows) {
    return "4 0 - Cubic spline type\nPeriod: 1\n0 0\n" + Repeated("0.5 0.1\n", rows - 2) + "1 0\n";
}

// A plain character pointer, so its users wrap it in std::string before adding text to it.
const char* const kTrapezoidHead = "0 0 - Common trapezoidal type\nPeriod: 1\n";

// There are two stages of refusal. If the header gives no known pair of type and subtype, the text
// speaks of an incorrect type and the document goes on with type 5. Once the pair is accepted, any
// later fault "contains errors" and the type from the header is kept.
std::vector<SRefusal> Refusals() {
    // Many values lie just past a limit: harmonic 10002, 20004 terms, 10002 nodes. The nan rows
    // matter because comparisons such as < and > with NaN are false, so a check asking only
    // whether a value is too small or too large lets it through. In the last case the leading 0 0
    // under a .txt name is taken for a point, so the type is 3 and the words after it are the
    // fault.
    return {
        {"type 1 with subtype 2", "t1s2.ggp", "1 2 - Other\nPeriod: 1\n2\n2\n0.25\n0.25\n0.25\n",
         false, "incorrect", 5},
        {"type 3 with subtype 1", "t3s1.ggp", "3 1 - Polygonal type\nPeriod: 1\n0 0\n1 0\n", false,
         "incorrect", 5},
        {"a header without numbers", "words.ggp", "Polygonal\nPeriod: 1\n0 0\n1 0\n", false,
         "incorrect", 5},
        {"an empty file", "empty.ggp", "", false, "incorrect", 5},
        {"an angle of 90 degrees", "angle90.ggp",
         std::string(kTrapezoidHead) + "90\n45\n0.25\n0.25\n0.25\n", false, "errors", 0},
        {"a lamellar angle of 89.99", "lamellar.ggp",
         "0 1 - Lamellar trapezoidal type\nPeriod: 1\n89.99\n89.9999\n0.4\n0.5\n0.25\n", false,
         "errors", 0},
        {"a ridge of 1", "ridge.ggp", std::string(kTrapezoidHead) + "45\n45\n1\n0\n0.25\n", false,
         "errors", 0},
        {"a depth of 101", "depth.ggp", std::string(kTrapezoidHead) + "45\n45\n0\n0\n101\n", false,
         "errors", 0},
        {"a depth of nan", "depth_nan.ggp", std::string(kTrapezoidHead) + "45\n45\n0\n0\nnan\n",
         false, "errors", 0},
        {"a trapezoid of four values", "four.ggp", std::string(kTrapezoidHead) + "45\n45\n0\n0\n",
         false, "errors", 0},
        {"a frequency of 0.5", "frequency.ggp",
         "1 0 - Common sine trapezoidal type\nPeriod: 1\n0.5\n2\n0.25\n0.25\n0.25\n", false,
         "errors", 1},
        {"a sine term of harmonic 0", "s0.ggp",
         "2 0 - Trigonometric type\nPeriod: 1 PSC: 1\nC 0 0.1\nS 0 0.1\n", false, "errors", 2},
        {"a coefficient of 51", "c51.ggp", "2 0 - Trigonometric type\nPeriod: 1 PSC: 1\nC 1 51\n",
         false, "errors", 2},
        {"a harmonic of 10002", "h10002.ggp",
         "2 0 - Trigonometric type\nPeriod: 1 PSC: 1\nC 10002 0.1\n", false, "errors", 2},
        {"a term whose letter is no C or S", "letter.ggp",
         "2 0 - Trigonometric type\nPeriod: 1 PSC: 1\nX 1 0.1\n", false, "errors", 2},
        {"a series of 20004 terms", "terms.ggp",
         "2 0 - Trigonometric type\nPeriod: 1 PSC: 1\n" + Repeated("C 1 0.001\n", 20004), false,
         "errors", 2},
        {"a first row (0, 0.001)", "first.ggp",
         "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0.001\n0.5 0.1\n1 0\n", false, "errors", 3},
        {"a first row (0.001, 0)", "firstx.ggp",
         "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0.001 0\n0.5 0.1\n1 0\n", false, "errors", 3},
        {"a last X off the period in the tenth digit", "last.ggp",
         "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\n0.5 0.1\n1.000000001 0\n", false, "errors",
         3},
        {"a last Y other than 0", "lasty.ggp",
         "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\n0.5 0.1\n1 0.1\n", false, "errors", 3},
        {"a node outside the heights", "high.ggp",
         "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\n0.5 100.5\n1 0\n", false, "errors", 3},
        {"a node of nan", "nan.ggp", "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\nnan 0.1\n1 0\n",
         false, "errors", 3},
        {"an X without its Y", "lonex.ggp", "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\n1 0\n1",
         false, "errors", 3},
        {"a row of words", "wordrow.ggp",
         "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\nhalf way\n1 0\n", false, "errors", 3},
        {"10002 polygon nodes", "nodes.ggp", PolygonOf(10002), false, "errors", 3},
        {"10003 spline rows", "spline.ggp", SplineOf(10003), false, "errors", 4},
        {"a period of 0.004", "period.ggp", "3 0 - Polygonal type\nPeriod: 0.004\n0 0\n0.004 0\n",
         false, "errors", 3},
        {"a period of nan", "period_nan.ggp",
         std::string("0 0 - x\nPeriod: nan\n45\n45\n0\n0\n1\n"), false, "errors", 0},
        {"a PSC of 0", "psc.ggp", "3 0 - Polygonal type\nPeriod: 1 PSC: 0\n0 0\n1 0\n", false,
         "errors", 3},
        {"an rms of 11 in a read settings line", "rms.ggp",
         "3 0 - Polygonal type (was randomized)\nRandomize options: 2 0 0 1 51 11 0.01 3\n"
         "Period: 1 PSC: 1\n0 0\n1 0\n",
         false, "errors", 3},
        {"a deviation of 8 in a converted series' line", "deviation.ggp",
         "2 0 - Trigonometric type (was converted)\nRandomize options: 0.008 0 51 0 0 8\n"
         "Period: 1 PSC: 1\nC 0 0.1\n",
         false, "errors", 2},
        {"a common trapezoid under another ending: a point file", "trapezoid.txt",
         std::string(kTrapezoidHead) + "45\n45\n0.25\n0.25\n0.25\n", false, "errors", 3},
    };
}

TEST_F(ProfileFileReader, EveryRefusalShowsItsMessageAndGivesNoRecord) {
    for (const SRefusal& r : Refusals()) {
        SCOPED_TRACE(r.what);
        // Without this, the box at index 0 would belong to an earlier case.
        m_reporter.shown.clear();
        const std::string path = Put(r.name, r.bytes);
        SProfileDocumentFile f;
        EXPECT_FALSE(ReadProfileDocument(path, r.importing, f));
        // Exactly one box: a fault noticed at two levels of the reader must not be reported twice.
        // The check also guards the index below.
        ASSERT_EQ(m_reporter.shown.size(), 1u);
        const SMessageBox& box = m_reporter.shown[0];
        EXPECT_EQ(box.text, "The file " + path +
                                (std::string(r.message) == "incorrect" ? " has incorrect type!"
                                                                       : " contains errors!"));
        EXPECT_EQ(box.caption, "Sulcarel");
        EXPECT_EQ(box.buttons, EMessageButtons::Ok);
        // The record stays empty even where the type is known and some rows were good, so no
        // half-read profile can be used.
        EXPECT_TRUE(f.record.IsEmpty());
        EXPECT_EQ(f.type, r.type);
        // The view goes on with the table of the type and the default settings.
        CTextTable setUp;
        SetUpProfileTable(r.type, setUp);
        // The table must equal a newly set up one for the type, which shows that rows read before
        // the fault are not left behind.
        EXPECT_EQ(RowsOf(f.table), RowsOf(setUp));
        // This holds even if the settings line itself was read: the file with an rms of 11 also
        // gives 2 segments, and that value must not remain.
        ExpectOptions(f.settings, DefaultDocumentRandomizeOptions());
    }
}

// The accepting side of the limits whose next value is refused above.
TEST_F(ProfileFileReader, TheLimitsOfTheRowsAreInclusive) {
    // One document serves all three reads, so each must replace the table and record of the one
    // before.
    SProfileDocumentFile f;
    ASSERT_TRUE(ReadProfileDocument(Put("nodes.ggp", PolygonOf(10001)), false, f));
    EXPECT_EQ(f.record.GetPolygon()->NodeCount(), 10001);
    // 10001 inner nodes and the two end rows.
    EXPECT_EQ(f.table.GetRowCount(), 10003);
    ASSERT_TRUE(ReadProfileDocument(Put("spline.ggp", SplineOf(10002)), false, f));
    // Here the count includes the ends, so 10002 is the largest number of nodes, of which 10000
    // are inner ones.
    EXPECT_EQ(f.record.GetSpline()->NodeCount(), 10002);
    std::string series = "2 0 - Trigonometric type\nPeriod: 1 PSC: 1\nC 0 0.5\n";
    // One mean and a cosine and a sine for each harmonic up to 10001 make 1 + 2 · 10001 = 20003
    // terms, the full length at the highest harmonic.
    for (int k = 1; k <= 10001; ++k)
        series += "C " + std::to_string(k) + " 0.001\nS " + std::to_string(k) + " 0.001\n";
    ASSERT_TRUE(ReadProfileDocument(Put("terms.ggp", series), false, f));
    EXPECT_EQ(f.record.GetTrig()->TermCount(), 20003);
    EXPECT_TRUE(m_reporter.shown.empty());
}

TEST_F(ProfileFileReader, AFileThatCannotBeOpenedContainsErrors) {
    SProfileDocumentFile f;
    // Only the path is formed; nothing is written there. Unlike an empty file, which has an
    // incorrect type, a file that cannot be opened is said to contain errors.
    const std::string path = PathOf("missing.ggp");
    EXPECT_FALSE(ReadProfileDocument(path, false, f));
    ASSERT_EQ(m_reporter.shown.size(), 1u);
    EXPECT_EQ(m_reporter.shown[0].text, "The file " + path + " contains errors!");
    EXPECT_EQ(f.type, kSulcarelNoProfile);
}

TEST_F(ProfileFileReader, AnImportShowsItsOwnBoxForTheRowsOfPolygonsAndSplines) {
    // Two texts differ by their first word: a wrong first Y gives the one without "The", and a
    // wrong last X or a bad spline node the other. They are compared in full, so neither may be
    // changed to match the other.
    const struct {
        const char* name;
        std::string bytes;
        const char* text; // null: the box naming the file
    } cases[] = {
        {"y.ggp", "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0.5\n1 0\n",
         "Imported file contains errors!"},
        {"x.ggp", "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\n0.5 0.5\n0.9 0\n",
         "The imported file contains errors!"},
        {"spline.ggp", "4 0 - Cubic spline type\nPeriod: 1\n0 0\n0.5 300\n1 0\n",
         "The imported file contains errors!"},
        // Before the rows, and in the rows of other types, the usual box.
        {"psc.ggp", "3 0 - Polygonal type\nPeriod: 1 PSC: 0\n0 0\n1 0\n", nullptr},
        {"series.ggp", "2 0 - Trigonometric type\nPeriod: 1 PSC: 1\nC 1 51\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_reporter.shown.clear();
        const std::string path = Put(c.name, c.bytes);
        SProfileDocumentFile f;
        // True marks the read as an import. The same faults read with false show the box that
        // names the file.
        EXPECT_FALSE(ReadProfileDocument(path, true, f));
        EXPECT_TRUE(f.record.IsEmpty());
        ASSERT_EQ(m_reporter.shown.size(), 1u);
        const SMessageBox& box = m_reporter.shown[0];
        // The import box has its own caption, an error icon and the flag to stay above; a null
        // text means the usual box with the path.
        if (c.text) {
            EXPECT_EQ(box.text, c.text);
            EXPECT_EQ(box.caption, "Error");
            EXPECT_EQ(box.icon, EMessageIcon::Error);
            EXPECT_TRUE(box.keepAbove);
        } else {
            EXPECT_EQ(box.text, "The file " + path + " contains errors!");
            EXPECT_EQ(box.caption, "Sulcarel");
            EXPECT_FALSE(box.keepAbove);
        }
    }
}

// The ending and the first two numbers together choose the form. Here the text starts with 3 0,
// and since 3 is not near zero the file is not taken for points.
TEST_F(ProfileFileReader, APolygonFileUnderAnotherEndingIsReadByItsHeader) {
    // Not two numbers below 1e-10 at the start: the header decides, whatever the ending.
    SProfileDocumentFile f;
    ASSERT_TRUE(ReadProfileDocument(
        Put("profile.txt", "3 0 - Polygonal type\nPeriod: 1 PSC: 1\n0 0\n0.5 0.1\n1 0\n"), false,
        f));
    EXPECT_FALSE(f.pointFile);
    EXPECT_EQ(f.type, 3);
    // A point file's name may end in ".ggp" only as a profile file: there its first line is a
    // refused header.
    EXPECT_FALSE(ReadProfileDocument(Put("points.ggp", "0 0\n0.5 0.1\n1 0\n"), false, f));
    // One box in all, so the first read showed none. It speaks of errors and not of an incorrect
    // type; 0 0 is also the accepted pair of type and subtype of a common trapezoid.
    ASSERT_EQ(m_reporter.shown.size(), 1u);
    EXPECT_NE(m_reporter.shown[0].text.find("contains errors!"), std::string::npos);
}

} // namespace
