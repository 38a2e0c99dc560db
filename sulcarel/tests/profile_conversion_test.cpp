// The conversions of a profile into a polygon, a series and a spline: the points against the
// closed forms of the shapes, the node-count rules, the refusals, and the files they give.
#include "sulcarel/profile_conversion.h"

#include "common/constants.h"
#include "sulcarel/profile_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns sample profiles into polygons, trigonometric series and cubic splines and compares the
// results with values worked out by hand. A test builds a record, takes the initial choices for
// it, changes a few, converts, and then checks nodes or terms in memory. Where a file is written,
// it is read back line by line, so rounding, end rows and line ends are checked as text. The
// subtype travels beside the record as a plain number and has meaning only together with the
// profile type, which is why the lamellar trapezoid and the sinusoid can both be 1.
constexpr int kCommon = 0, kLamellar = 1, kTriangular = 2, kSawtooth = 3, kSinusoidal = 1;

// The folder is the same on each call and is not emptied, so a file name belongs to one test; two
// tests writing the same name could read each other's output when run in parallel.
std::string TestFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path dir =
        std::filesystem::path(data ? data : ::testing::TempDir()) / "conversions";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The lines of a text file without their CR LF.
std::vector<std::string> FileLines(const std::string& path) {
    // Binary mode keeps the CR in the text on platforms whose text mode would turn CR LF into LF,
    // which would make the check below fail on correct files.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator make this a variable; without them the line
    // would declare a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::istringstream s(text);
    // Splitting happens at LF, so the CR is left at the end of the line for the check. A final LF
    // adds no empty line, and a file that cannot be opened gives an empty list, which the callers'
    // comparisons then report.
    for (std::string line; std::getline(s, line);) {
        // An EXPECT is needed here because the fatal ASSERT macros return without a value and do
        // not compile in a function that returns one.
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "line without CR LF: " << line;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The trapezoid of 45°, depth 0.2, ridge 0.3 and land 0.1: the right wall runs 0.4 wide.
STrapezoidProfile SampleTrapezoid() {
    // The four widths fill the period: the left wall is 0.2 / tan 45° = 0.2 wide, then 0.3 of
    // ridge, 0.4 of right wall and 0.1 of land make 1. The corners are therefore at x = 0.2, 0.5
    // and 0.9, the numbers used throughout the tests below.
    STrapezoidProfile t;
    t.left = 45.0;
    // Angles are stored in degrees, hence the division; atan(0.5) is about 26.57°.
    t.right = std::atan(0.2 / 0.4) / kRadiansPerDegree;
    t.ridge = 0.3;
    t.land = 0.1;
    t.depth = 0.2;
    return t;
}

// The nodes are the inner ones only: (0, 0) and (1, 0) are implied and must not be passed, or they
// would count as vertices. The record takes over ownership of the polygon.
CProfileRecord PolygonRecord(const std::vector<SGTNode>& nodes) {
    auto polygon = std::make_unique<CGTPolygon>();
    polygon->nodes = nodes;
    return CProfileRecord(std::move(polygon));
}

// A cosine term of harmonic 0 is the constant part of a series, since cos 0 = 1.
STrigTerm Term(bool cosine, int harmonic, double coefficient) {
    STrigTerm t;
    t.cosine = cosine;
    t.harmonic = harmonic;
    t.coefficient = coefficient;
    return t;
}

// The outline has three inner corners, so the file holds five rows with the two end rows, although
// the choices still carry their initial node count.
TEST(ConvertToPolygon, EffectNodesOnlyKeepsTheTrapezoidsOutline) {
    const CProfileRecord record(SampleTrapezoid());
    SConvertToPolyChoices choices = InitialConvertToPolyChoices(record);
    choices.effectNodesOnly = true;
    std::string message;
    const auto polygon = ConvertToPolygon(record, kCommon, choices, &message);
    ASSERT_TRUE(polygon);
    // This flag goes with the words "(was converted)" in the header below.
    EXPECT_TRUE(polygon->converted);
    EXPECT_FALSE(polygon->randomized);
    const std::string path = TestFolder() + "/effect_nodes.ggp";
    ASSERT_TRUE(polygon->SaveToFile(path, 1.0, 1.0));
    // The corners are (0.2, 0.2), (0.5, 0.2) and (0.9, 0). The land from 0.9 to 1 needs no node of
    // its own, because the closing row 1 0 completes it.
    const std::vector<std::string> want = {"3 0 - Polygonal type (was converted)",
                                           "Period: 1.000000 PSC: 1.000000",
                                           "0 0",
                                           "0.2 0.2",
                                           "0.5 0.2",
                                           "0.9 0",
                                           "1 0"};
    EXPECT_EQ(FileLines(path), want);
}

TEST(ConvertToPolygon, PlacesThePointsOfEveryProfileType) {
    // Each profile at equal steps of x, N = 16, against its closed form y(i/16).
    const int n = 16;
    // The height is a plain function pointer, so the lambdas below cannot capture anything and
    // repeat the numbers of their profile; change both together.
    struct SCase {
        const char* what;
        CProfileRecord record;
        int subtype;
        double (*height)(double x);
    };
    SSineTrapezoidProfile sinusoid;
    // With one full wave over the period and depth 0.25 the height is 0.125·(1 − cos 2πx): 0 at x
    // = 0 and the full 0.25 at x = 0.5.
    sinusoid.left = sinusoid.right = 1.0;
    sinusoid.depth = 0.25;
    STrigProfile series;
    // The two cosines of harmonic 3 must be summed, −0.01 + 0.03 = 0.02; a conversion that kept
    // just one of them would miss the closed form.
    series.terms = {Term(true, 0, 0.05), Term(false, 2, 0.07), Term(true, 3, -0.01),
                    Term(true, 3, 0.03)};
    std::vector<SCase> cases;
    cases.push_back({"sinusoid", CProfileRecord(sinusoid), kSinusoidal,
                     [](double x) { return 0.125 * (1.0 - std::cos(kTwoPi * x)); }});
    cases.push_back(
        {"series, two terms of harmonic 3 adding up", CProfileRecord(series), 0, [](double x) {
             return 0.05 + 0.07 * std::sin(2 * kTwoPi * x) + 0.02 * std::cos(3 * kTwoPi * x);
         }});
    // Three straight pieces, the first and last running to the implied ends (0, 0) and (1, 0).
    cases.push_back({"polygon", PolygonRecord({{0.375, 0.0625}, {0.625, 0.25}}), 0, [](double x) {
                         if (x <= 0.375)
                             return 0.0625 * x / 0.375;
                         if (x <= 0.625)
                             return 0.0625 + (0.25 - 0.0625) * (x - 0.375) / 0.25;
                         return 0.25 * (1.0 - x) / 0.375;
                     }});
    cases.push_back({"common trapezoid", CProfileRecord(SampleTrapezoid()), kCommon, [](double x) {
                         if (x <= 0.2)
                             return x;
                         if (x <= 0.5)
                             return 0.2;
                         return x <= 0.9 ? 0.2 * (0.9 - x) / 0.4 : 0.0;
                     }});
    for (const SCase& c : cases) {
        SConvertToPolyChoices choices = InitialConvertToPolyChoices(c.record);
        // The expected x values below hold for equal steps of x, not for equal steps along the
        // path, so the test stops if that is not the initial choice.
        ASSERT_TRUE(choices.equalXInterval) << c.what;
        choices.nodeCount = n;
        std::string message;
        const auto polygon = ConvertToPolygon(c.record, c.subtype, choices, &message);
        ASSERT_TRUE(polygon) << c.what;
        // The trapezoid family leaves out one point: the writer adds the end points itself.
        const int points = c.record.GetTrapezoid() ? n - 1 : n;
        ASSERT_EQ(polygon->NodeCount(), points) << c.what;
        for (int i = 0; i < points; ++i) {
            // The step is 1 / points, not 1 / N: the trapezoid has 15 points at i/15, the others
            // 16 at i/16. Trapezoid point 3 thus lies at x = 0.2, the top of its left wall, with
            // height 0.2.
            const double x = static_cast<double>(i) / points;
            EXPECT_NEAR(polygon->nodes[i].x, x, 1e-12) << c.what << ", point " << i;
            EXPECT_NEAR(polygon->nodes[i].y, c.height(x), 1e-12) << c.what << ", point " << i;
        }
    }
}

// A profile file has to begin at 0 0 even if the curve does not. The node in memory keeps its true
// height, and the difference appears only on saving.
TEST(ConvertToPolygon, ASeriesAboveTheBaseLineAtZeroStillStartsItsFileAtTheOrigin) {
    STrigProfile series;
    series.terms = {Term(true, 0, 0.05), Term(true, 1, 0.02)}; // 0.07 at x = 0
    const CProfileRecord record(series);
    SConvertToPolyChoices choices = InitialConvertToPolyChoices(record);
    std::string message;
    const auto polygon = ConvertToPolygon(record, 0, choices, &message);
    ASSERT_TRUE(polygon);
    ASSERT_EQ(polygon->NodeCount(), 10);
    EXPECT_NEAR(polygon->nodes[0].y, 0.07, 1e-15);
    const std::string path = TestFolder() + "/series.ggp";
    ASSERT_TRUE(polygon->SaveToFile(path, 1.0, 1.0));
    const std::vector<std::string> lines = FileLines(path);
    // Two heading lines, then eleven rows: 0 0, the nine points from x = 0.1 to 0.9, and 1 0. The
    // point at x = 0 gets no row of its own beside 0 0.
    ASSERT_EQ(lines.size(), 2u + 11u);
    EXPECT_EQ(lines[2], "0 0");
    // The blank is part of the comparison, so an x such as 0.1000001 would not pass.
    EXPECT_EQ(lines[3].substr(0, 4), "0.1 ");
    EXPECT_EQ(lines.back(), "1 0");
}

// The count foretold by TrapezoidConversionPointCount and the count really produced are both held
// to the same table, so a change to one without the other fails here.
TEST(ConvertToPolygon, TrapezoidPointCountsFollowTheChoices) {
    struct SCase {
        int subtype;
        bool includeNodes, halfStep, equalX;
        int points; // of N = 10
    };
    // The rows for the common, triangular and sawtooth shapes follow N − 1, plus 1 with the nodes
    // included, minus 1 with the half step: 10 − 1 + 1 − 1 = 9 in the fourth case. The lamellar
    // shape departs from this in two rows, where the half step costs no point and the count is 10.
    const SCase cases[] = {
        {kCommon, false, false, true, 9},     {kCommon, true, false, true, 10},
        {kCommon, false, true, true, 8},      {kCommon, true, true, false, 9},
        {kLamellar, true, true, true, 10},    {kLamellar, false, true, false, 10},
        {kLamellar, false, true, true, 8},    {kLamellar, false, false, false, 9},
        {kTriangular, false, true, false, 8}, {kSawtooth, true, false, true, 10},
    };
    STrapezoidProfile lamellar = SampleTrapezoid();
    // Lamellar walls are nearly upright: at depth 0.2 and 89.9999° a wall is only about 3.5e-7
    // wide.
    lamellar.left = lamellar.right = 89.9999;
    for (const SCase& c : cases) {
        // Starts from the structure's own defaults rather than from the initial choices for a
        // record, so the table alone decides the four values set here.
        SConvertToPolyChoices choices;
        choices.nodeCount = 10;
        choices.includeNodes = c.includeNodes;
        choices.halfStepShift = c.halfStep;
        choices.equalXInterval = c.equalX;
        EXPECT_EQ(TrapezoidConversionPointCount(c.subtype, choices), c.points)
            << "subtype " << c.subtype << ", include " << c.includeNodes << ", half step "
            << c.halfStep << ", equal x " << c.equalX;
        const CProfileRecord record(c.subtype == kLamellar ? lamellar : SampleTrapezoid());
        std::string message;
        const auto polygon = ConvertToPolygon(record, c.subtype, choices, &message);
        ASSERT_TRUE(polygon);
        EXPECT_EQ(polygon->NodeCount(), c.points) << "subtype " << c.subtype;
    }
}

// Included vertices count towards the requested 13 points and are not added on top. None of the
// four x values is a multiple of 1/13, so equal steps alone would not hit them by chance.
TEST(ConvertToPolygon, IncludedNodesAreAmongThePoints) {
    const std::vector<SGTNode> nodes = {{0.2, 0.1}, {0.35, 0.3}, {0.5, 0.05}, {0.7, 0.2}};
    const CProfileRecord record = PolygonRecord(nodes);
    SConvertToPolyChoices choices = InitialConvertToPolyChoices(record);
    choices.includeNodes = true;
    choices.nodeCount = 13;
    std::string message;
    const auto polygon = ConvertToPolygon(record, 0, choices, &message);
    ASSERT_TRUE(polygon);
    ASSERT_EQ(polygon->NodeCount(), 13);
    // Compares both coordinates with a small tolerance and does not rely on the position of a
    // vertex in the list.
    for (const SGTNode& v : nodes) {
        bool found = false;
        for (const SGTNode& p : polygon->nodes)
            found = found || (std::fabs(p.x - v.x) < 1e-12 && std::fabs(p.y - v.y) < 1e-12);
        EXPECT_TRUE(found) << "vertex (" << v.x << ", " << v.y << ")";
    }
}

// With its nodes included, a polygon of five vertices needs 5 + 2 = 7 points, so 6 is refused and
// 7 accepted. Without them 3 points are enough. The trapezoid has no such lower bound here, as its
// case with 1 point shows, but 0 and negative counts are refused.
TEST(ConvertToPolygon, RefusesTooFewPoints) {
    const CProfileRecord five =
        PolygonRecord({{0.1, 0.1}, {0.3, 0.2}, {0.5, 0.1}, {0.7, 0.2}, {0.9, 0.1}});
    struct SCase {
        // Points at records local to the test, which must outlive the table.
        const CProfileRecord* record;
        bool includeNodes;
        int nodeCount;
        bool refused;
    };
    const CProfileRecord trapezoid(SampleTrapezoid());
    const SCase cases[] = {
        {&five, true, 6, true},       {&five, true, 7, false},      {&five, false, 3, false},
        {&five, false, 0, true},      {&trapezoid, false, 0, true}, {&trapezoid, false, -4, true},
        {&trapezoid, true, 1, false},
    };
    for (const SCase& c : cases) {
        SConvertToPolyChoices choices = InitialConvertToPolyChoices(*c.record);
        choices.includeNodes = c.includeNodes;
        choices.nodeCount = c.nodeCount;
        std::string message;
        const auto polygon = ConvertToPolygon(*c.record, kCommon, choices, &message);
        // A refusal is a null pointer together with the message; a success must leave the message
        // empty.
        EXPECT_EQ(!polygon, c.refused) << "count " << c.nodeCount;
        EXPECT_EQ(message, c.refused ? kTooFewConversionPointsMessage : "")
            << "count " << c.nodeCount;
    }
}

TEST(ConvertToPolygon, TheDialogOffersWhatTheProfileAllows) {
    // The x values fall from 0.5 to 0.4, so the outline is not a function of x and equal steps of
    // x are not offered.
    const CProfileRecord backwards = PolygonRecord({{0.5, 0.1}, {0.4, 0.3}});
    const CProfileRecord trapezoid(SampleTrapezoid());
    const CProfileRecord series(kSulcarelTrigonometric);
    SConvertToPolyChoices c = InitialConvertToPolyChoices(trapezoid);
    EXPECT_TRUE(c.showEffectNodesOnly && c.enableIncludeNodes && c.equalXInterval);
    EXPECT_FALSE(c.effectNodesOnly || c.includeNodes || c.halfStepShift);
    EXPECT_EQ(c.nodeCount, 10);
    // c is replaced as a whole at each step, so no choice of the previous profile carries over.
    c = InitialConvertToPolyChoices(backwards);
    EXPECT_FALSE(c.showEffectNodesOnly || c.enableEqualXInterval || c.equalXInterval);
    EXPECT_TRUE(c.enableIncludeNodes);
    c = InitialConvertToPolyChoices(series);
    EXPECT_FALSE(c.showEffectNodesOnly || c.enableIncludeNodes);
    EXPECT_TRUE(c.equalXInterval);
    // Asked for equal steps of x all the same, a polygon running backwards is walked by its
    // arc length: every point lies on its path, none beyond the period.
    c.nodeCount = 20;
    std::string message;
    // c still holds the choices made for the series, with equal steps of x switched on, which the
    // dialog would not offer for this polygon.
    const auto polygon = ConvertToPolygon(backwards, 0, c, &message);
    ASSERT_TRUE(polygon);
    for (const SGTNode& p : polygon->nodes)
        EXPECT_TRUE(p.x >= 0.0 && p.x < 1.0 && p.y >= 0.0 && p.y <= 0.3) << p.x << " " << p.y;
}

TEST(ConvertToTrigSeries, TrapezoidWithoutHarmonicsIsItsMeanHeight) {
    // The area under the sample trapezoid: ridge 0.3·0.2 plus the two walls ½·0.2·(0.2 + 0.4).
    const CProfileRecord record(SampleTrapezoid());
    // With 0 harmonics the mean is the single term left. Over a period of 1 the mean equals the
    // area, 0.06 + 0.06 = 0.12.
    const std::vector<STrigTerm> terms = ConvertToTrigSeries(record, kCommon, 0);
    ASSERT_EQ(terms.size(), 1u);
    EXPECT_TRUE(terms[0].cosine);
    EXPECT_EQ(terms[0].harmonic, 0);
    EXPECT_NEAR(terms[0].coefficient, 0.12, 1e-15);
}

TEST(ConvertToTrigSeries, WritesTheTermsAndTheSourcesSettings) {
    // The settings all differ from one another, so two fields swapped by the writer would show in
    // the line.
    STrapezoidProfile shape = SampleTrapezoid();
    shape.randomize.rmsRoughness = 0.004;
    shape.randomize.randomizedPoints = 40;
    shape.randomize.shiftFromBegin = 0.1;
    shape.randomize.shiftFromEnd = 0.2;
    shape.randomize.maxDeviationToRms = 2;
    const CProfileRecord trapezoid(shape);
    const std::string path = TestFolder() + "/mean.ggp";
    const SConvertedSeriesSettings settings = ConvertedSeriesSettingsOf(trapezoid);
    ASSERT_TRUE(
        WriteConvertedSeriesFile(path, ConvertToTrigSeries(trapezoid, kCommon, 0), &settings));
    // The settings line runs rms, node count, points, shift from begin, shift from end, deviation.
    // Term rows end in a blank, and this writer gives the period without the six decimals of the
    // polygon writer.
    std::vector<std::string> want = {"2 0 - Trigonometric type (was converted)",
                                     "Randomize options: 0.004 0 40 0.1 0.2 2", "Period: 1 PSC: 1",
                                     "C 0 0.12 "};
    EXPECT_EQ(FileLines(path), want);

    // A polygon's line carries its node count where the trapezoid's has 0.
    auto polygon = std::make_unique<CGTPolygon>();
    polygon->nodes = {{0.5, 0.5}};
    polygon->rmsRoughness = 0.01;
    polygon->randomizedPoints = 31;
    polygon->maxDeviationToRms = 3;
    const CProfileRecord triangle(std::move(polygon));
    const SConvertedSeriesSettings polygonSettings = ConvertedSeriesSettingsOf(triangle);
    ASSERT_TRUE(
        WriteConvertedSeriesFile(path, ConvertToTrigSeries(triangle, 0, 2), &polygonSettings));
    // The triangle (0, 0), (0.5, 0.5): a_1 = −2/π², a_2 = 0, b_k = 0, mean 0.25.
    const std::vector<std::string> lines = FileLines(path);
    // Two harmonics give 2·2 + 1 = 5 terms after three heading lines. The path is the one written
    // above, so the count also shows that the earlier file was replaced and not appended to.
    ASSERT_EQ(lines.size(), 3u + 5u);
    EXPECT_EQ(lines[1], "Randomize options: 0.01 1 31 0 0 3");
    EXPECT_EQ(lines[3], "C 1 -0.202642367285 ");
    // The mean closes the list, after two cosines and two sines.
    EXPECT_EQ(lines[7], "C 0 0.25 ");
}

TEST(ConvertToTrigSeries, ListsCosinesThenSinesThenTheMean) {
    // The triangle (0, 0), (0.5, 0.2) of a sawtooth with 68.2°: a_k = −0.8/(πk)² for odd k.
    STrapezoidProfile triangle;
    // Each wall spans half the period, as 0.2 / 0.5 is the tangent of the angle, so the two meet
    // in a peak at x = 0.5.
    triangle.left = std::atan(0.2 / 0.5) / kRadiansPerDegree;
    triangle.right = triangle.left;
    triangle.depth = 0.2;
    const CProfileRecord record(triangle);
    const int b = 4;
    const std::vector<STrigTerm> terms = ConvertToTrigSeries(record, kTriangular, b);
    ASSERT_EQ(static_cast<int>(terms.size()), 2 * b + 1);
    for (int k = 1; k <= b; ++k) {
        // Cosine k is at index k − 1 and sine k at b + k − 1: with b = 4, harmonic 1 is at 0 and
        // 4, and the mean follows at 8.
        const STrigTerm& c = terms[k - 1];
        const STrigTerm& s = terms[b + k - 1];
        EXPECT_TRUE(c.cosine && c.harmonic == k);
        EXPECT_TRUE(!s.cosine && s.harmonic == k);
        // For k = 1 this is about −0.0811. Even harmonics vanish, and so do the sines below,
        // because the triangle is symmetric about x = 0.5.
        EXPECT_NEAR(c.coefficient, k % 2 ? -0.8 / (kPi * k * kPi * k) : 0.0, 1e-14);
        EXPECT_NEAR(s.coefficient, 0.0, 1e-14);
    }
    EXPECT_TRUE(terms.back().cosine && terms.back().harmonic == 0);
    EXPECT_NEAR(terms.back().coefficient, 0.1, 1e-15);
}

TEST(ConvertToTrigSeries, TakesTrapezoidsAndFunctionPolygonsOnly) {
    std::string message;
    EXPECT_TRUE(CanConvertToTrigSeries(CProfileRecord(SampleTrapezoid()), &message));
    EXPECT_TRUE(CanConvertToTrigSeries(PolygonRecord({{0.4, 0.1}}), &message));
    EXPECT_EQ(message, "");
    EXPECT_FALSE(CanConvertToTrigSeries(PolygonRecord({{0.5, 0.1}, {0.4, 0.3}}), &message));
    EXPECT_EQ(message, kNotFunctionConversionMessage);
    // These types are refused without a text. The message still holds the refusal from above, so
    // the first pass also shows that the call clears it.
    for (int type : {kSulcarelSineTrapezoidal, kSulcarelTrigonometric, kSulcarelCubicSpline,
                     kSulcarelNoProfile}) {
        EXPECT_FALSE(CanConvertToTrigSeries(CProfileRecord(type), &message)) << type;
        EXPECT_EQ(message, "") << type;
    }
}

TEST(ConvertToTrigSeries, ReadsAndKeepsTheHarmonicCount) {
    struct SCase {
        const char* text;
        int value; // −1: refused
    };
    // Only digits are taken, leading zeros included, and the largest count is 10001. The
    // eleven-digit text would overflow an int and has to be refused rather than wrapped round.
    const SCase cases[] = {{"0", 0},    {"10001", 10001}, {"10002", -1},       {"-1", -1}, {"", -1},
                           {"12a", -1}, {"007", 7},       {"99999999999", -1}, {" 5", -1}};
    for (const SCase& c : cases) {
        const std::optional<int> got = ReadHarmonicCount(c.text);
        EXPECT_EQ(got.value_or(-1), c.value) << '"' << c.text << '"';
    }
    // Not const, because storing a count changes the record; both start from 20, and the two
    // different numbers show that each keeps its own.
    CProfileRecord trapezoid(SampleTrapezoid());
    CProfileRecord polygon = PolygonRecord({{0.4, 0.1}});
    EXPECT_EQ(ProposedHarmonicCount(trapezoid), 20);
    EXPECT_EQ(ProposedHarmonicCount(polygon), 20);
    StoreHarmonicCount(trapezoid, 35);
    StoreHarmonicCount(polygon, 7);
    EXPECT_EQ(ProposedHarmonicCount(trapezoid), 35);
    EXPECT_EQ(ProposedHarmonicCount(polygon), 7);
}

TEST(ConvertToCubicSpline, RunsThroughTheEndsAndEveryNode) {
    auto polygon = std::make_unique<CGTPolygon>();
    polygon->nodes = {{0.375, 0.0625}, {0.625, 0.25}};
    const SCubicSplineCurve curve = ConvertToCubicSpline(*polygon);
    // Unlike a polygon, a spline stores its end points, so two inner nodes become four.
    ASSERT_EQ(curve.NodeCount(), 4);
    EXPECT_EQ(curve.nodes[0].x, 0.0);
    EXPECT_EQ(curve.nodes[3].x, 1.0);
    EXPECT_EQ(curve.nodes[3].y, 0.0);
    // Built: at the start of each segment the curve passes through its node.
    ASSERT_EQ(curve.ax.size(), 4u);
    // Four nodes bound three segments, so the last entry of the arrays starts none and is left out
    // of the comparison.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(curve.ax[k], curve.nodes[k].x, 1e-15);
        EXPECT_NEAR(curve.ay[k], curve.nodes[k].y, 1e-15);
    }
    const std::string path = TestFolder() + "/spline.ggp";
    ASSERT_TRUE(curve.SaveToFile(path, 1.0));
    // The spline's file has neither a PSC nor a note of the conversion in its header.
    const std::vector<std::string> want = {
        "4 0 - Cubic spline type", "Period: 1.000000", "0 0", "0.375 0.0625", "0.625 0.25", "1 0"};
    EXPECT_EQ(FileLines(path), want);
}

} // namespace
