// Sulcarel's writers of profile files: every form byte for byte, the round trips through the
// reader with the asymmetries the form keeps, numbers that no longer lose their digits, and
// failures that leave the old file.
#include "common/number_text.h"
#include "kernel/cubic_spline_curve.h"
#include "platform/tests/write_failure.h"
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/profile_file_reader.h"
#include "sulcarel/profile_file_writer.h"
#include "sulcarel/profile_table.h"
#include "sulcarel/tests/profile_file_fixture.h"

#include <cmath>
#include <functional>
#include <unistd.h>

namespace {

using sulcareltest::Rows;
using sulcareltest::RowsOf;

// The width comes from the first row, so the rows passed in should all be equally wide; an empty
// list gives a table of 0 rows and 0 columns. Inserting at GetRowCount() appends, which keeps the
// order of the list.
CTextTable TableOf(const Rows& rows) {
    CTextTable t(0, rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (const auto& r : rows)
        t.InsertRow(t.GetRowCount(), r);
    return t;
}

// Lengths here are fractions of the period: 0.25 is the 250 of kTrapezoidRows over a period of
// 1000. Of the settings, the line in the file takes 0.01, 60, 0.1 and 0.2, in that order and with
// a 0 after the first; the closing 4 is not written.
STrapezoidProfile Trapezoid() {
    STrapezoidProfile t;
    t.left = t.right = 45;
    t.ridge = t.land = t.depth = 0.25;
    t.randomize = {60, 0.01, 0.1, 0.2, 4};
    return t;
}

// The eight options appear in the file in this same order, so each has its own value to make a
// swap visible, the sixth being the roughness and the seventh the step. The node list holds just
// the inner node; the rows "0 0" and "1 0" are not part of it.
CGTPolygon RandomizedPolygon() {
    CGTPolygon p;
    p.nodes = {{0.5, 0.2}};
    p.randomized = true;
    p.SetRandomizeOptions({2, 0.1, 0.05, 1, 10, 0.002, 0.01, 3});
    return p;
}

// Assigning through the base class copies the polygon part alone, so this differs from
// RandomizedPolygon() by its type and its correlation length. The 0.02 is chosen apart from the
// step of 0.01, to show which of the two lands in the seventh place.
std::unique_ptr<CGTPolygonCLengthRand> CorrelationPolygon() {
    auto c = std::make_unique<CGTPolygonCLengthRand>();
    static_cast<CGTPolygon&>(*c) = RandomizedPolygon();
    c->SetCorrelationLength(0.02);
    return c;
}

// Unlike a polygon's, a spline's node list contains both ends of the period. Its file form adds no
// rows: these four nodes give four lines.
SCubicSplineCurve Curve() {
    SCubicSplineCurve c;
    c.nodes = {{0, 0}, {0.375, 0.0625}, {0.625, 0.25}, {1, 0}};
    c.Build();
    return c;
}

// The values are in the second column, in absolute units. The degree sign is the two UTF-8 bytes
// C2 B0, which the writer has to drop whole: "45\xC2\xB0" becomes "45".
const Rows kTrapezoidRows = {{"Left angle", "45\xC2\xB0"},
                             {"Right angle", "45\xC2\xB0"},
                             {"Ridge", "250"},
                             {"Land", "250"},
                             {"Depth", "250"}};
// The first column is a running number that does not reach the file. With a period of 1000 the
// middle row becomes 500 / 1000 = 0.5 and 200 / 1000 = 0.2.
const Rows kPolygonRows = {{"1", "0", "0"}, {"2", "500", "200"}, {"3", "1000", "0"}};

// The record is kept as a function and built when the case runs: a braced list copies its elements
// into the vector, and this way no record, nor a polygon it owns, has to be copied along.
struct SDocumentCase {
    const char* what;
    int type, subtype;
    Rows table;
    std::function<CProfileRecord()> record;
    double period, psc;
    std::string bytes;
};

// The tables hold what a user sees, the bytes hold normalised numbers. For the converted series
// the amplitudes are divided by period times PSC: 0.5 / (4 * 0.5) = 0.25 and 0.25 / 2 = 0.125.
std::vector<SDocumentCase> DocumentCases() {
    STrigProfile series;
    series.terms = {{true, 0, 0.25}, {false, 1, 0.125}};
    series.converted = true;
    const Rows seriesRows = {{"1", "C", "0", "0.5"}, {"2", "S", "1", "0.25"}};
    // The spline's table has the cells "x" and "y", which are no numbers, so its bytes can only
    // come from the curve. Its PSC of 2 must not show up in the file, as that form has no place
    // for it.
    return {
        {"common trapezoid: the degree signs go, the lengths are divided by the period", 0, 0,
         kTrapezoidRows, [] { return CProfileRecord(Trapezoid()); }, 1000, 1,
         "0 0 - Common trapezoidal type\r\nRandomize options: 0.01 0 60 0.1 0.2\r\n"
         "Period: 1000\r\n45 \r\n45 \r\n0.25 \r\n0.25 \r\n0.25 \r\n"},
        {"sinusoid",
         1,
         1,
         {{"Left freq.", "1"},
          {"Right freq.", "1"},
          {"Ridge", "0"},
          {"Land", "0"},
          {"Depth", "0.5"}},
         [] { return CProfileRecord(SSineTrapezoidProfile{}); },
         2,
         1,
         "1 1 - Sinusoidal sine trapezoidal type\r\nRandomize options: 0.008 0 51 0 0\r\n"
         "Period: 2\r\n1 \r\n1 \r\n0 \r\n0 \r\n0.25 \r\n"},
        {"converted series", 2, 0, seriesRows, [series] { return CProfileRecord(series); }, 4, 0.5,
         "2 0 - Trigonometric type (was converted)\r\nRandomize options: 0.008 0 51 0 0\r\n"
         "Period: 4 PSC: 0.5\r\nC 0 0.25 \r\nS 1 0.125 \r\n"},
        {"plain series", 2, 0, seriesRows,
         [series] {
             // The copy keeps the amplitudes 0.25 and 0.125 in the record, yet 0.5 and 0.25 are
             // expected: with a period and PSC of 1 these are the table's own numbers. This pins
             // down that a series is written from the table, while the record supplies the
             // settings and the "was converted" mark.
             STrigProfile plain = series;
             plain.converted = false;
             return CProfileRecord(plain);
         },
         1, 1,
         "2 0 - Trigonometric type \r\nRandomize options: 0.008 0 51 0 0\r\nPeriod: 1 PSC: 1\r\n"
         "C 0 0.5 \r\nS 1 0.25 \r\n"},
        {"plain polygon: no settings line, the end rows like any other", 3, 0, kPolygonRows,
         [] { return CProfileRecord(std::make_unique<CGTPolygon>()); }, 1000, 1,
         "3 0 - Polygonal type\r\nPeriod: 1000 PSC: 1\r\n0 0 \r\n0.5 0.2 \r\n1 0 \r\n"},
        {"randomised polygon", 3, 0, kPolygonRows,
         [] { return CProfileRecord(std::make_unique<CGTPolygon>(RandomizedPolygon())); }, 1000, 1,
         "3 0 - Polygonal type (was randomized)\r\n"
         "Randomize options: 2 0.1 0.05 1 10 0.002 0.01 3\r\nPeriod: 1000 PSC: 1\r\n0 0 \r\n"
         "0.5 0.2 \r\n1 0 \r\n"},
        {"correlation polygon: its length seventh, a blank before the line end", 3, 0, kPolygonRows,
         [] { return CProfileRecord(CorrelationPolygon()); }, 1000, 1,
         "3 0 - Polygonal type (was randomized)\r\n"
         "Randomize options: 2 0.1 0.05 1 10 0.002 0.02 3 \r\nPeriod: 1000 PSC: 1\r\n0 0 \r\n"
         "0.5 0.2 \r\n1 0 \r\n"},
        {"cubic spline: written by its curve, six decimals of period",
         4,
         0,
         {{"1", "0", "0"}, {"2", "x", "y"}},
         [] { return CProfileRecord(Curve()); },
         1000,
         2,
         "4 0 - Cubic spline type\r\nPeriod: 1000.000000\r\n0 0\r\n0.375 0.0625\r\n0.625 0.25\r\n"
         "1 0\r\n"},
    };
}

class ProfileFileWriter : public sulcareltest::ProfileFileTest {};

// Cases of the same type share a file name, so a later one is also written over the file of an
// earlier one and must leave nothing of it behind.
TEST_F(ProfileFileWriter, TheDocumentWriterByteForByte) {
    for (const SDocumentCase& c : DocumentCases()) {
        SCOPED_TRACE(c.what);
        const std::string path = PathOf(std::string("doc") + std::to_string(c.type) + ".ggp");
        ASSERT_TRUE(WriteProfileDocument(TableOf(c.table), c.type, c.subtype, c.record(), c.period,
                                         c.psc, path));
        EXPECT_EQ(Got(path), c.bytes);
    }
    // A successful write shows no message.
    EXPECT_TRUE(m_reporter.shown.empty());
}

// The subtype changes just the words of the first line, so the rest is not compared. The same
// table serves both types, because the writer goes by the position of the rows and not by their
// labels.
TEST_F(ProfileFileWriter, TheDocumentWriterNamesEverySubtype) {
    const struct {
        int type, subtype;
        const char* header;
    } cases[] = {{0, 0, "0 0 - Common trapezoidal type\r\n"},
                 {0, 1, "0 1 - Lamellar trapezoidal type\r\n"},
                 {0, 2, "0 2 - Triangular trapezoidal type\r\n"},
                 {0, 3, "0 3 - Sawtooth trapezoidal type\r\n"},
                 {1, 0, "1 0 - Common sine trapezoidal type\r\n"},
                 {1, 1, "1 1 - Sinusoidal sine trapezoidal type\r\n"}};
    for (const auto& c : cases) {
        const std::string path = PathOf("subtype.ggp");
        const CProfileRecord record =
            c.type == 0 ? CProfileRecord(Trapezoid()) : CProfileRecord(SSineTrapezoidProfile{});
        ASSERT_TRUE(
            WriteProfileDocument(TableOf(kTrapezoidRows), c.type, c.subtype, record, 1, 1, path));
        const std::string bytes = Got(path);
        // The cut includes the line feed, so the "\r\n" is checked too. Were there no line feed,
        // npos + 1 would wrap to 0 and the empty string would fail the comparison.
        EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1), c.header);
    }
}

TEST_F(ProfileFileWriter, TheCorrelationPolygonsOwnForm) {
    // In the third case 1e-9 is close to an end but not exactly on it, so both nodes are kept as
    // ordinary ones and the end rows are added around them: three nodes give five rows. No nodes
    // at all still give the two end rows.
    const struct {
        std::vector<SGTNode> nodes;
        std::string rows;
    } cases[] = {
        // End nodes exactly at (0, 0) and (1, 0) stand for the end rows; heights keep six digits.
        {{{0, 0}, {0.5, 0.123456789}, {1, 0}}, "0 0\r\n0.5 0.123457\r\n1 0\r\n"},
        {{{0.5, 0.1}}, "0 0\r\n0.5 0.1\r\n1 0\r\n"},
        {{{1e-9, 0}, {0.25, -0.01}, {1, 1e-9}},
         "0 0\r\n1e-09 0\r\n0.25 -0.01\r\n1 1e-09\r\n1 0\r\n"},
        {{}, "0 0\r\n1 0\r\n"},
    };
    for (const auto& c : cases) {
        CGTPolygonCLengthRand p;
        p.nodes = c.nodes;
        // These three come out first, fourth and fifth in the options line. The other numbers
        // expected there are the defaults of a new object.
        p.segmentsBeforeRandomization = 50;
        p.randomizedSections = 1;
        p.randomizedPoints = 51;
        const std::string path = PathOf("correlation.ggp");
        // SaveToFile takes the PSC before the period, the reverse of WriteProfileDocument. The
        // nodes are already in units of the period, so the 1000 appears in the header and changes
        // no row.
        ASSERT_TRUE(p.SaveToFile(path, 1.0, 1000.0));
        EXPECT_EQ(Got(path), "3 0 - Polygonal type (was randomized)\r\n"
                             "Randomize options: 50 0 0 1 51 0.008 0.015 3 \r\n"
                             "Period: 1000.000000 PSC: 1.000000\r\n" +
                                 c.rows);
    }
}

// Both forms have a fixed period and PSC of 1, so the amplitudes and coordinates pass through
// unscaled. The series must give the same rows with and without settings.
TEST_F(ProfileFileWriter, TheConversionAndImportForms) {
    const std::vector<STrigTerm> terms = {{true, 0, 0.1}, {false, 1, -0.05}, {true, 10001, 1e-13}};
    const std::string rows = "C 0 0.1 \r\nS 1 -0.05 \r\nC 10001 1e-13 \r\n";
    // The count is the second number of the options line; the others keep their defaults. This
    // line has six numbers, one more than the line WriteProfileDocument gives a converted series.
    SConvertedSeriesSettings settings;
    settings.unusedCount = 12;
    const std::string path = PathOf("converted.ggp");
    ASSERT_TRUE(WriteConvertedSeriesFile(path, terms, &settings));
    EXPECT_EQ(Got(path), "2 0 - Trigonometric type (was converted)\r\n"
                         "Randomize options: 0.008 12 51 0 0 3\r\nPeriod: 1 PSC: 1\r\n" +
                             rows);
    // A null pointer for the settings leaves out the whole options line, and the second write
    // replaces the first file.
    ASSERT_TRUE(WriteConvertedSeriesFile(path, terms, nullptr));
    EXPECT_EQ(Got(path), "2 0 - Trigonometric type (was converted)\r\nPeriod: 1 PSC: 1\r\n" + rows);

    const std::string imported = PathOf("imported.ggp");
    // The import copies the text of the cells: "1e-3" stays as it is, where formatting the number
    // anew would give 0.001.
    ASSERT_TRUE(
        WriteImportedPolygonFile(imported, TableOf({{"0", "0"}, {"0.5", "1e-3"}, {"1", "0"}})));
    EXPECT_EQ(Got(imported),
              "3 0 - Polygonal type\r\nPeriod: 1 PSC: 1\r\n0 0\r\n0.5 1e-3\r\n1 0\r\n");
    // A row of a single column has no height and is refused. The file of the write before must
    // survive the refusal, since it is read back just below.
    EXPECT_FALSE(WriteImportedPolygonFile(imported, TableOf({{"0"}})));
    // What the import writes, the reader takes back.
    SProfileDocumentFile f;
    ASSERT_TRUE(ReadProfileDocument(imported, true, f));
    ASSERT_NE(f.record.GetPolygon(), nullptr);
    // Node 0 is the middle row of the file: the reader does not keep the end rows "0 0" and "1 0"
    // as nodes.
    EXPECT_EQ(f.record.GetPolygon()->nodes[0].y, 1e-3);
    ASSERT_TRUE(ReadProfileDocument(path, false, f));
    ASSERT_NE(f.record.GetTrig(), nullptr);
    EXPECT_EQ(f.record.GetTrig()->terms, terms);
    EXPECT_TRUE(m_reporter.shown.empty());
}

// The relative difference of two numbers in a table's text, for the round trips to 12 digits.
void ExpectSameTo12Digits(const Rows& got, const Rows& want) {
    // The sizes are asserted first because the loops index both tables. A failed ASSERT leaves
    // this helper only; the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), want[r].size());
        for (size_t c = 0; c < got[r].size(); ++c) {
            const char* end = nullptr;
            const double g = ParseNumberC(got[r][c].c_str(), &end);
            // Nothing was parsed when the end stays at the start, as for "C" or "Left angle"; such
            // cells must match as text.
            if (end == got[r][c].c_str()) {
                EXPECT_EQ(got[r][c], want[r][c]) << r << ", " << c;
                continue;
            }
            const double w = ParseNumberC(want[r][c].c_str(), nullptr);
            // Rounding to 12 digits is off by at most 5e-12 of the value, the worst case being a
            // number just above a power of ten. A value rounded once in the file and once in the
            // table can thus be off by 1e-11. For a wanted 0 the bound is 0, so the result must be
            // exactly 0.
            EXPECT_LE(std::fabs(g - w), 1e-11 * std::fabs(w))
                << r << ", " << c << ": " << got[r][c] << " " << want[r][c];
        }
    }
}

// The table is both what is written and what must come back, so no separate expected value is
// needed.
struct SRoundTrip {
    const char* what;
    int type, subtype;
    Rows table;
    std::function<CProfileRecord()> record;
    double period, psc;
};

TEST_F(ProfileFileWriter, EveryTypeComesBackToTwelveDigits) {
    // Awkward numbers of every magnitude, a period and a PSC of more digits than "%lg" keeps.
    const double period = 1.23456789, psc = 1.4e-6;
    STrigProfile series;
    // The amplitudes are left at 0 on purpose of the check: if the writer took them from the
    // record and not from the table, zeros would come back and the comparison would fail.
    series.terms = {{true, 0, 0}, {false, 7, 0}, {true, 10001, 0}};
    // The trapezoids use a PSC of 1 because their form does not carry one, and 1 is what the
    // reader then reports. The polygon's last x equals the period and so becomes 1, while its
    // third x is negative: the points need not run from left to right.
    const SRoundTrip trips[] = {
        {"trapezoid",
         0,
         0,
         {{"Left angle", "33.3333333333"},
          {"Right angle", "71.2345678901"},
          {"Ridge", "0.123456789012"},
          {"Land", "0.2"},
          {"Depth", "0.345678901234"}},
         [] { return CProfileRecord(STrapezoidProfile{}); },
         period,
         1},
        {"sine trapezoid",
         1,
         0,
         {{"Left freq.", "2.71828182846"},
          {"Right freq.", "3.14159265359"},
          {"Ridge", "0.111111111111"},
          {"Land", "0.0123456789012"},
          {"Depth", "98.7654321098"}},
         [] { return CProfileRecord(SSineTrapezoidProfile{}); },
         period,
         1},
        {"series",
         2,
         0,
         {{"1", "C", "0", "1.23456789012e-08"},
          {"2", "S", "7", "-3.33333333333e-07"},
          {"3", "C", "10001", "6.54321098765e-11"}},
         [series] { return CProfileRecord(series); },
         period,
         psc},
        {"polygon",
         3,
         0,
         {{"1", "0", "0"},
          {"2", "0.123456789012", "1.11111111111e-07"},
          {"3", "-0.333333333333", "-9.87654321098e-08"},
          {"4", "1.23456789", "0"}},
         [] { return CProfileRecord(std::make_unique<CGTPolygon>()); },
         period,
         psc},
    };
    for (const SRoundTrip& t : trips) {
        SCOPED_TRACE(t.what);
        const std::string path = PathOf(std::string(t.what) + ".ggp");
        ASSERT_TRUE(WriteProfileDocument(TableOf(t.table), t.type, t.subtype, t.record(), t.period,
                                         t.psc, path));
        Got(path);
        SProfileDocumentFile f;
        ASSERT_TRUE(ReadProfileDocument(path, false, f));
        EXPECT_EQ(f.type, t.type);
        EXPECT_EQ(f.subtype, t.subtype);
        // Exactly: the normalised rows were divided by these very numbers.
        EXPECT_EQ(f.period, t.period);
        EXPECT_EQ(f.psc, t.psc);
        ExpectSameTo12Digits(RowsOf(f.table), t.table);
    }

    // A spline through its curve: the nodes in period units come back to 12 digits.
    SCubicSplineCurve curve;
    curve.nodes = {
        {0, 0}, {0.123456789012345, 0.0987654321098765}, {0.7, -0.3333333333333}, {1, 0}};
    curve.Build();
    const std::string path = PathOf("spline.ggp");
    // An empty table is enough for a spline, as the curve supplies the nodes.
    ASSERT_TRUE(WriteProfileDocument(CTextTable(), 4, 0, CProfileRecord(curve), period, 1, path));
    Got(path);
    SProfileDocumentFile f;
    ASSERT_TRUE(ReadProfileDocument(path, false, f));
    EXPECT_EQ(f.period, period);
    ASSERT_NE(f.record.GetSpline(), nullptr);
    // The count includes both end nodes, and it is asserted because the loop indexes that many.
    ASSERT_EQ(f.record.GetSpline()->NodeCount(), 4);
    for (int k = 0; k < 4; ++k) {
        // Twelve digits in the file, then the table's twelve digits of the absolute values.
        EXPECT_NEAR(f.record.GetSpline()->nodes[k].x, curve.nodes[k].x, 1e-11);
        EXPECT_NEAR(f.record.GetSpline()->nodes[k].y, curve.nodes[k].y, 1e-11);
    }
    EXPECT_TRUE(m_reporter.shown.empty());
}

TEST_F(ProfileFileWriter, WhatTheFormDoesNotCarryBack) {
    SProfileDocumentFile f;
    // The angles lose their degree signs; the settings of a trapezoid are written and skipped.
    const std::string trapezoid = PathOf("trapezoid.ggp");
    // The options line of this file holds 0.01, 60, 0.1 and 0.2, so the defaults expected after
    // reading show that the line was passed over, not that it was absent.
    ASSERT_TRUE(WriteProfileDocument(TableOf(kTrapezoidRows), 0, 0, CProfileRecord(Trapezoid()),
                                     1000, 1, trapezoid));
    ASSERT_TRUE(ReadProfileDocument(trapezoid, false, f));
    EXPECT_EQ(f.table.GetCell(0, 1), "45");
    EXPECT_EQ(f.record.GetTrapezoid()->randomize, SRandomizeSettings{});

    // A sine trapezoid's and a plain series' settings are not read back either; a converted
    // series' are, but for the largest deviation, which the line does not hold.
    SSineTrapezoidProfile sine;
    sine.randomize = {60, 0.01, 0.1, 0.2, 4};
    const std::string sinePath = PathOf("sine.ggp");
    // The labels "L" and "R" do as well as the full ones, since rows are told apart by their
    // position.
    ASSERT_TRUE(WriteProfileDocument(
        TableOf({{"L", "2"}, {"R", "2"}, {"Ridge", "0.25"}, {"Land", "0.25"}, {"Depth", "1"}}), 1,
        0, CProfileRecord(sine), 1, 1, sinePath));
    ASSERT_TRUE(ReadProfileDocument(sinePath, false, f));
    EXPECT_EQ(f.record.GetSineTrapezoid()->randomize, SRandomizeSettings{});
    for (const bool converted : {false, true}) {
        STrigProfile series;
        series.terms = {{true, 1, 0.1}};
        series.converted = converted;
        series.randomize = {60, 0.01, 0.1, 0.2, 4};
        const std::string path = PathOf("series.ggp");
        ASSERT_TRUE(WriteProfileDocument(TableOf({{"1", "C", "1", "0.1"}}), 2, 0,
                                         CProfileRecord(series), 1, 1, path));
        ASSERT_TRUE(ReadProfileDocument(path, false, f));
        EXPECT_EQ(f.record.GetTrig()->converted, converted);
        // The line reads "0.01 0 60 0.1 0.2". Its first, third, fourth and fifth numbers return to
        // their fields, and the last field falls back to its default of 3 in place of the 4 that
        // was set.
        const SRandomizeSettings readBack =
            converted ? SRandomizeSettings{60, 0.01, 0.1, 0.2, 3} : SRandomizeSettings{};
        EXPECT_EQ(f.record.GetTrig()->randomize, readBack);
    }

    // A correlation polygon saved by Sulcarel comes back a plain randomised polygon with its
    // correlation length as the step of randomisation.
    const std::string polygon = PathOf("correlation.ggp");
    ASSERT_TRUE(WriteProfileDocument(TableOf(kPolygonRows), 3, 0,
                                     CProfileRecord(CorrelationPolygon()), 1000, 1, polygon));
    ASSERT_TRUE(ReadProfileDocument(polygon, false, f));
    ASSERT_NE(f.record.GetPolygon(), nullptr);
    EXPECT_FALSE(f.record.GetPolygon()->IsCorrelationLengthRandomized());
    EXPECT_TRUE(f.record.GetPolygon()->randomized);
    EXPECT_EQ(f.record.GetPolygon()->randomizationStep, 0.02);
    EXPECT_EQ(f.record.GetPolygon()->rmsRoughness, 0.002);

    // A common trapezoid under another ending begins with "0 0": read as a point file, refused.
    const std::string other = PathOf("trapezoid.txt");
    ASSERT_TRUE(WriteProfileDocument(TableOf(kTrapezoidRows), 0, 0, CProfileRecord(Trapezoid()),
                                     1000, 1, other));
    // Checked before the read that must fail, so that the one message counted afterwards is known
    // to come from that read.
    EXPECT_TRUE(m_reporter.shown.empty());
    EXPECT_FALSE(ReadProfileDocument(other, false, f));
    EXPECT_EQ(f.type, 3);
    ASSERT_EQ(m_reporter.shown.size(), 1u);
    EXPECT_EQ(m_reporter.shown[0].text, "The file " + other + " contains errors!");
}

TEST_F(ProfileFileWriter, OrdinaryNumbersKeepTheirOldBytesAndOthersAllTheirDigits) {
    // The document writer: "%lg" where it is exact.
    const std::string doc = PathOf("doc.ggp");
    ASSERT_TRUE(WriteProfileDocument(TableOf(kPolygonRows), 3, 0,
                                     CProfileRecord(std::make_unique<CGTPolygon>()), 1, 1, doc));
    EXPECT_NE(Got(doc).find("\r\nPeriod: 1 PSC: 1\r\n"), std::string::npos);
    // Six significant digits would turn this period into 1.23457, so it has to be written longer.
    // The PSC fits into six digits and keeps its short form, 1.4e-06.
    ASSERT_TRUE(WriteProfileDocument(TableOf(kPolygonRows), 3, 0,
                                     CProfileRecord(std::make_unique<CGTPolygon>()), 1.23456789,
                                     1.4e-6, doc));
    EXPECT_NE(Got(doc).find("\r\nPeriod: 1.23456789 PSC: 1.4e-06\r\n"), std::string::npos);

    // The plain polygon's, the correlation polygon's and the spline's writers: "%f" where exact.
    const std::function<bool(const std::string&, double, double)> writers[] = {
        [](const std::string& p, double psc, double period) {
            return RandomizedPolygon().SaveToFile(p, psc, period);
        },
        [](const std::string& p, double psc, double period) {
            return CorrelationPolygon()->SaveToFile(p, psc, period);
        },
        [](const std::string& p, double, double period) { return Curve().SaveToFile(p, period); },
    };
    const char* const kOrdinary[] = {"Period: 1000.000000 PSC: 1.000000\r\n",
                                     "Period: 1000.000000 PSC: 1.000000\r\n",
                                     "Period: 1000.000000\r\n"};
    for (int w = 0; w < 3; ++w) {
        SCOPED_TRACE(w);
        const std::string path = PathOf("writer" + std::to_string(w) + ".ggp");
        ASSERT_TRUE(writers[w](path, 1.0, 1000.0));
        EXPECT_NE(Got(path).find(kOrdinary[w]), std::string::npos);
        // With six decimals these would shrink to 0.000001 and 0.005123. Exact equality after
        // reading proves that the writers switch to a longer form.
        ASSERT_TRUE(writers[w](path, 1.4e-6, 0.0051234));
        Got(path);
        SProfileDocumentFile f;
        ASSERT_TRUE(ReadProfileDocument(path, false, f));
        EXPECT_EQ(f.period, 0.0051234);
        EXPECT_EQ(f.psc, w < 2 ? 1.4e-6 : 1.0); // the spline's form has no PSC
    }
}

// In twelve digits the period is 54.2360000002, short of the real one by 4.57e-11. Plain division
// would make the last x 0.999999999999 and not 1, and the polygon would no longer end at its
// period; the writer has to recognise the end row in spite of that.
TEST_F(ProfileFileWriter, APeriodOfMoreThanTwelveDigitsStillEndsItsRows) {
    // The table shows the period in twelve digits; its last row still ends the period of the
    // file, which keeps every digit, and the file opens again.
    const double period = 54.2360000002457;
    SProfileDocumentFile f;
    // The input uses bare line feeds, which the reader accepts as well as the "\r\n" of the
    // writers.
    ASSERT_TRUE(ReadProfileDocument(
        Put("long.ggp", "3 0 - Polygonal type\nPeriod: 54.2360000002457\n0 0\n0.5 0.1\n1 0\n"),
        false, f));
    ASSERT_EQ(f.period, period);
    const std::string path = PathOf("long_saved.ggp");
    ASSERT_TRUE(WriteProfileDocument(f.table, 3, 0, f.record, f.period, f.psc, path));
    const std::string bytes = Got(path);
    EXPECT_NE(bytes.find("Period: 54.2360000002457 PSC: 1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n1 0 \r\n"), std::string::npos);
    SProfileDocumentFile back;
    ASSERT_TRUE(ReadProfileDocument(path, false, back));
    EXPECT_EQ(back.period, period);
    // The texts of the cells are compared, so saving and opening again must not shift a single
    // shown digit.
    EXPECT_EQ(RowsOf(back.table), RowsOf(f.table));

    // A spline keeps its end nodes at the ends of the period.
    ASSERT_TRUE(ReadProfileDocument(Put("long_spline.ggp",
                                        "4 0 - Cubic spline type\nPeriod: 54.2360000002457\n0 0\n"
                                        "0.5 0.1\n1 0\n"),
                                    false, f));
    ASSERT_NE(f.record.GetSpline(), nullptr);
    // Exactly 1, not within a tolerance: the reader too must not derive the last node from the
    // rounded period of the table.
    EXPECT_EQ(f.record.GetSpline()->nodes.back().x, 1.0);
    ASSERT_TRUE(WriteProfileDocument(f.table, 4, 0, f.record, f.period, f.psc, path));
    Got(path);
    ASSERT_TRUE(ReadProfileDocument(path, false, back));
    EXPECT_TRUE(m_reporter.shown.empty());
}

TEST_F(ProfileFileWriter, AFailedWriteLeavesTheOldFile) {
    const std::string path = Put("old.ggp", "3 0 - Polygonal type\r\nPeriod: 1 PSC: 1\r\n0 0\r\n"
                                            "1 0\r\n");
    const lvxtest::FileState before = lvxtest::FileState::Of(path);
    // Texts longer than the old file, cut off by the limit on the size of written files.
    Rows many = {{"1", "0", "0"}};
    std::vector<STrigTerm> terms;
    for (int i = 1; i < 200; ++i) {
        many.push_back({std::to_string(i + 1), std::to_string(i / 200.0), "0.1"});
        terms.push_back({true, i, 0.1});
    }
    many.push_back({"201", "1", "0"});
    CGTPolygon polygon;
    for (int i = 1; i < 200; ++i)
        polygon.nodes.push_back({i / 200.0, 0.1});
    CGTPolygonCLengthRand correlated;
    correlated.nodes = polygon.nodes;
    SCubicSplineCurve curve;
    curve.nodes = polygon.nodes;
    // The polygon's nodes leave out the ends, but a spline needs them in its list, so they are
    // added before Build().
    curve.nodes.insert(curve.nodes.begin(), SGTNode{0, 0});
    curve.nodes.push_back({1, 0});
    curve.Build();
    // The two uses of the document writer must stay first: the check on messages tells them from
    // the others by w < 2.
    const std::function<bool(const std::string&)> writers[] = {
        [&](const std::string& p) {
            return WriteProfileDocument(TableOf(many), 3, 0,
                                        CProfileRecord(std::make_unique<CGTPolygon>()), 1, 1, p);
        },
        [&](const std::string& p) {
            return WriteProfileDocument(CTextTable(), 4, 0, CProfileRecord(curve), 1, 1, p);
        },
        [&](const std::string& p) { return polygon.SaveToFile(p, 1, 1); },
        [&](const std::string& p) { return correlated.SaveToFile(p, 1, 1); },
        [&](const std::string& p) { return curve.SaveToFile(p, 1); },
        [&](const std::string& p) { return WriteConvertedSeriesFile(p, terms, nullptr); },
        [&](const std::string& p) { return WriteImportedPolygonFile(p, TableOf(many)); },
    };
    for (size_t w = 0; w < std::size(writers); ++w) {
        SCOPED_TRACE(w);
        m_reporter.shown.clear();
        {
            // The old file has 50 bytes, so a write breaks off at 66, after some text has already
            // gone out. The inner block lifts the limit again before the file is compared.
            lvxtest::ScopedFileSizeLimit limit(before.bytes.size() + 16);
            EXPECT_FALSE(writers[w](path));
        }
        EXPECT_EQ(lvxtest::FileState::Of(path), before);
        EXPECT_FALSE(writers[w](PathOf("no such folder/new.ggp")));
        // A folder the user may not write to (root writes anywhere, so only for others).
        size_t failures = 2;
        // The old file's own permissions are not touched, and a program could still open it for
        // writing in place. That the write must fail shows that a writer needs to create something
        // in the folder. The permissions are restored at once, as the comparison and later turns
        // of the loop need the folder; EXPECT, unlike ASSERT, lets that line run even after a
        // failure.
        if (geteuid() != 0) {
            std::filesystem::permissions(m_folder.Path(), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_exec);
            EXPECT_FALSE(writers[w](path));
            std::filesystem::permissions(m_folder.Path(), std::filesystem::perms::owner_all);
            EXPECT_EQ(lvxtest::FileState::Of(path), before);
            ++failures;
        }
        // The document writer says so; the others leave that to their commands.
        EXPECT_EQ(m_reporter.shown.size(), w < 2 ? failures : 0u);
        for (const SMessageBox& box : m_reporter.shown)
            EXPECT_EQ(box.text, "The file cannot be rewritten!");
    }
}

// Three ways not to fit: a trapezoid's record under the polygon type, subtype 4 where trapezoids
// have 0 to 3, and a type 5 that does not exist. Each shows one message, and none may leave even
// an empty file.
TEST_F(ProfileFileWriter, ARecordThatDoesNotFitTheTypeIsNotWritten) {
    const std::string path = PathOf("mismatch.ggp");
    EXPECT_FALSE(
        WriteProfileDocument(TableOf(kPolygonRows), 3, 0, CProfileRecord(Trapezoid()), 1, 1, path));
    EXPECT_FALSE(WriteProfileDocument(TableOf(kTrapezoidRows), 0, 4, CProfileRecord(Trapezoid()), 1,
                                      1, path));
    EXPECT_FALSE(WriteProfileDocument(CTextTable(), 5, 0, CProfileRecord(), 1, 1, path));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(m_reporter.shown.size(), 3u);
}

} // namespace
