// The row and clipboard commands of a Sulcarel document: Insert row, Delete row, Copy and Paste
// with their messages, the new series term's harmonic that a file can hold, and a polygon of
// either class that keeps its class.
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/profile_file_reader.h"
#include "sulcarel/tests/sulcarel_doc_fixture.h"

#include <functional>

namespace {

using namespace sulcareltest;

// Drives the insert, delete, copy and paste commands of a document and compares what they leave in
// three places: the table's texts, the profile record, and the message boxes. A test makes its
// document with New or opens one from file text built by PolygonFile, then gives a command. Both
// ways of making a document clear the listener's calls, so what Saw finds afterwards comes from
// the command under test. Messages empties the reporter as it reads, so each check covers just the
// boxes shown since the one before. Row entries are texts counted from 1, while table indexes,
// CopyRow and PasteRow count from 0.
const char kIncorrectRow[] = "The incorrect row number entered.";

// A polygon file of period 1 with these nodes between its end rows.
std::string PolygonFile(const std::vector<SGTNode>& nodes, const std::string& settings = "") {
    // Settings decide the kind of file: with none the type line stays plain, otherwise it gains
    // the randomized mark and the settings stand before the Period line. The settings text must
    // bring its own line end, or the Period line would run on from it.
    std::string text = "3 0 - Polygonal type" +
                       std::string(settings.empty() ? "" : " (was randomized)") + "\r\n" +
                       settings + "Period: 1 PSC: 1\r\n0 0 \r\n";
    // The nodes are written in the order given, without sorting, so callers list them by rising x.
    // The end rows 0 0 and 1 0 are added here and must not be in the list.
    for (const SGTNode& n : nodes)
        text += FormatProfileNumber(n.x, EProfileNumberForm::General12) + " " +
                FormatProfileNumber(n.y, EProfileNumberForm::General12) + " \r\n";
    return text + "1 0 \r\n";
}

// With this line a file opens as the correlation length class of polygon instead of the plain one.
const std::string kCorrelationSettings =
    "Correlation length randomize options: 2 0.1 0 1 51 0.004 0.02 5\r\n";

// Gives a copy, which stays valid when a later command changes the polygon. A polygon's nodes
// leave out its two end points, so table index r shows nodes[r - 1]; a curve's nodes include its
// ends. Call it for polygon documents alone, since the pointer is not checked.
std::vector<SGTNode> Nodes(const CSulcarelDoc& doc) {
    return doc.GetGraph().GetRecord().GetPolygon()->nodes;
}

// The new coordinates are computed as halves of sums, so they are compared within a few units of
// the last place instead of bit for bit.
void ExpectNodes(const std::vector<SGTNode>& got, const std::vector<SGTNode>& want) {
    // Stops this helper before a shorter list is indexed past its end; the calling test still runs
    // on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i].x, want[i].x) << i;
        EXPECT_DOUBLE_EQ(got[i].y, want[i].y) << i;
    }
}

// The derived class gives these tests a suite name of their own. GoogleTest makes a new fixture
// object for each test, so no recorded call passes from one test to the next.
class SulcarelRows : public sulcareltest::SulcarelDocTest {};

// ---- Insert row

TEST_F(SulcarelRows, InsertZeroPutsANewCosineTermBeforeTheFirstRowOfASeries) {
    auto doc = New(kTrigonometric);
    // The entry names the row after which the new one goes, so 0 means before the first. A series
    // accepts it because it has no fixed end rows.
    EXPECT_TRUE(doc->InsertRow("0"));
    // One more than the largest harmonic, at least 2; the coefficient 0.5 of a period.
    EXPECT_EQ(RowsOf(doc->GetTable()), (Rows{{"1", "C", "2", "0.500000"},
                                             {"2", "C", "0", "0.0001"},
                                             {"3", "S", "1", "0.07"},
                                             {"4", "C", "1", "-0.0001"}}));
    const STrigProfile& series = *doc->GetGraph().GetRecord().GetTrig();
    ASSERT_EQ(series.TermCount(), 4);
    // The first member of a term is true for a cosine and false for a sine, the C and S of the
    // table.
    EXPECT_EQ(series.terms[0], (STrigTerm{true, 2, 0.5}));
    EXPECT_EQ(series.terms[1], (STrigTerm{true, 0, 0.0001}));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // The next one, after the last row, is of harmonic 3.
    EXPECT_TRUE(doc->InsertRow("4"));
    // The harmonics are now 2, 0, 1 and 1, so the largest plus one gives 3.
    EXPECT_EQ(doc->GetTable().GetRow(4), (std::vector<std::string>{"5", "C", "3", "0.500000"}));
}

TEST_F(SulcarelRows, ARowNumberThatIsNoNumberOrOutOfRangeIsRefused) {
    // Two kinds of refusal share one message. A text that does not read as a row number ends the
    // command before anything is redrawn; a number that is read but names no usable place still
    // has the table shown again, unchanged.
    struct SCase {
        const char* what;
        int type;
        std::string entry;
        // The command ends at once: the table and the picture are not shown again.
        bool endsAtOnce;
    };
    const SCase cases[] = {
        {"not a number", kTrigonometric, "abc", true},
        {"\"00\" reads as 0 but is not \"0\"", kTrigonometric, "00", true},
        {"negative", kTrigonometric, "-1", false},
        {"past the last row", kTrigonometric, "4", false},
        {"before the end point (0, 0) of a polygon", kPolygonal, "0", false},
        {"after the end point (1, 0) of a polygon", kPolygonal, "4", false},
        {"after the end node of a curve", kCubicSpline, "4", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = New(c.type);
        // A copy, not a reference, so that the comparison after the command can notice a change.
        const CTextTable table = doc->GetTable();
        const CProfileRecord record = doc->GetGraph().GetRecord();
        EXPECT_FALSE(doc->InsertRow(c.entry));
        EXPECT_EQ(Messages(), std::vector<std::string>{kIncorrectRow});
        EXPECT_EQ(doc->GetTable(), table);
        EXPECT_EQ(m_listener.Saw("table"), !c.endsAtOnce);
        m_listener.calls.clear();
    }
}

TEST_F(SulcarelRows, ATableOf10001RowsTakesNoMore) {
    std::vector<SGTNode> nodes;
    // 9999 nodes and the two end rows make 10001 rows. The x values run from 0.0001 to 0.9999, all
    // strictly between the end points.
    for (int k = 1; k <= 9999; ++k)
        nodes.push_back({k / 10000.0, 0.01});
    auto doc = Open("long.ggp", PolygonFile(nodes));
    ASSERT_EQ(doc->GetTable().GetRowCount(), 10001);
    // The question itself shows the message when the answer is no, so the box has to be taken out
    // before InsertRow is tried.
    EXPECT_FALSE(doc->CanInsertRow());
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Amount of points can't be greater than 10001."});
    // Row 5 is a valid place, so the refusal can come from the row count alone.
    EXPECT_FALSE(doc->InsertRow("5"));
    EXPECT_EQ(doc->GetTable().GetRowCount(), 10001);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Amount of points can't be greater than 10001."});
    // One row less takes one.
    EXPECT_TRUE(doc->DeleteRow("5"));
    // At 10000 rows the answer is yes, and no box appears.
    EXPECT_TRUE(doc->CanInsertRow());
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(SulcarelRows, ANewNodeLiesHalfwayBetweenItsNeighbours) {
    struct SCase {
        const char* what;
        std::string entry;
        std::vector<SGTNode> nodes;
        // Counted from 0, it equals the entry: a node inserted after row 2 stands at index 2 and
        // is numbered 3.
        int row; // of the new node
        std::vector<std::string> cells;
    };
    // The end points count as neighbours. After row 1 the node is ((0 + 0.2) / 2, (0 + 0.1) / 2) =
    // (0.1, 0.05); after row 3 it is ((0.6 + 1) / 2, (0.3 + 0) / 2) = (0.8, 0.15).
    const SCase cases[] = {
        {"after row 1: halfway from (0, 0) to the first node",
         "1",
         {{0.1, 0.05}, {0.2, 0.1}, {0.6, 0.3}},
         1,
         {"2", "0.100000", "0.050000"}},
        {"between two nodes",
         "2",
         {{0.2, 0.1}, {0.4, 0.2}, {0.6, 0.3}},
         2,
         {"3", "0.400000", "0.200000"}},
        {"after the last node: halfway to (1, 0)",
         "3",
         {{0.2, 0.1}, {0.6, 0.3}, {0.8, 0.15}},
         3,
         {"4", "0.800000", "0.150000"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = Open("two.ggp", PolygonFile({{0.2, 0.1}, {0.6, 0.3}}));
        EXPECT_TRUE(doc->InsertRow(c.entry));
        ExpectNodes(Nodes(*doc), c.nodes);
        EXPECT_EQ(doc->GetTable().GetRow(c.row), c.cells);
        // The rows after it are numbered on.
        EXPECT_EQ(doc->GetTable().GetCell(4, 0), "5");
        EXPECT_EQ(doc->GetTable().GetRowCount(), 5);
    }
    auto empty = Open("empty.ggp", PolygonFile({}));
    // With no nodes at all the two end points are the neighbours, which gives (0.5, 0).
    EXPECT_TRUE(empty->InsertRow("1"));
    ExpectNodes(Nodes(*empty), {{0.5, 0.0}});
}

TEST_F(SulcarelRows, ANewCurveNodeLiesHalfwayAndTheCurveIsBuiltAgain) {
    auto doc = New(kCubicSpline);
    EXPECT_TRUE(doc->InsertRow("3"));
    const SCubicSplineCurve& curve = *doc->GetGraph().GetRecord().GetSpline();
    // Four nodes, both ends among them, have become five.
    ASSERT_EQ(curve.NodeCount(), 5);
    EXPECT_DOUBLE_EQ(curve.nodes[3].x, 0.8125); // halfway from (0.625, 0.25) to (1, 0)
    EXPECT_DOUBLE_EQ(curve.nodes[3].y, 0.125);
    // The coefficients hold one entry per node. A curve not built again after the insertion would
    // still have four here.
    ASSERT_EQ(curve.ax.size(), 5u);
    EXPECT_DOUBLE_EQ(curve.ax[3], 0.8125);
    EXPECT_EQ(doc->GetTable().GetRow(3), (std::vector<std::string>{"4", "0.812500", "0.125000"}));
    EXPECT_EQ(doc->GetTable().GetRow(4), (std::vector<std::string>{"5", "1", "0"}));
}

TEST_F(SulcarelRows, ARowCommandReopensAnOpenEditorAndRedrawsTheTableAndThePicture) {
    auto doc = New(kPolygonal);
    *doc->GetGraph().EditInProgressFlag() = true;
    // The flag set above stands for a cell editor left open; that is what makes the reopen call
    // due.
    EXPECT_TRUE(doc->InsertRow("1"));
    EXPECT_TRUE(m_listener.Saw("table"));
    EXPECT_TRUE(m_listener.Saw("reopen"));
    EXPECT_TRUE(m_listener.Saw("graph"));
    EXPECT_TRUE(m_listener.Saw("depth"));
}

TEST_F(SulcarelRows, ACorrelationPolygonKeepsItsClassThroughInsertAndDelete) {
    auto doc = Open("correlated.ggp", PolygonFile({{0.2, 0.1}, {0.6, 0.3}}, kCorrelationSettings));
    const auto* before =
        dynamic_cast<const CGTPolygonCLengthRand*>(doc->GetGraph().GetRecord().GetPolygon());
    ASSERT_NE(before, nullptr);
    // The value is taken out now because a row command may put another polygon object in the
    // record, after which the old pointer must not be used.
    const double correlation = before->GetCorrelationLength();
    // The insertion puts (0.4, 0.2) between the two nodes as row 3; deleting row 2 then takes
    // (0.2, 0.1), not the new node.
    EXPECT_TRUE(doc->InsertRow("2"));
    EXPECT_TRUE(doc->DeleteRow("2"));
    const auto* after =
        dynamic_cast<const CGTPolygonCLengthRand*>(doc->GetGraph().GetRecord().GetPolygon());
    // The cast gives null if either command had replaced the polygon with one of the plain class,
    // losing its correlation settings.
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetCorrelationLength(), correlation);
    EXPECT_EQ(after->GetRmsRoughness(), 0.004);
    EXPECT_EQ(after->GetMaxDeviationToRms(), 5);
    // The file was marked as randomized, but nodes changed by hand clear the flag while the
    // settings stay.
    EXPECT_FALSE(after->randomized);
    ExpectNodes(after->nodes, {{0.4, 0.2}, {0.6, 0.3}});
}

// ---- the mend of the new harmonic

TEST_F(SulcarelRows, ANewTermPastHarmonic10001TakesTheSmallestFreeCosineAndTheFileOpensAgain) {
    auto doc = Open("high.ggp", "2 0 - Trigonometric type \r\nPeriod: 1 PSC: 1\r\n"
                                "C 0 0.1 \r\nC 2 0.1 \r\nS 3 0.1 \r\nC 10001 0.01 \r\n");
    ASSERT_EQ(doc->GetTable().GetRowCount(), 4);
    // The search for a free cosine begins at 2: harmonic 1 is not used in this series either, yet
    // the new term gets 3.
    EXPECT_TRUE(doc->InsertRow("4"));
    // 10002 would pass the harmonics a series may have; 2 is taken, 3 only as a sine.
    EXPECT_EQ(doc->GetGraph().GetRecord().GetTrig()->terms[4], (STrigTerm{true, 3, 0.5}));
    EXPECT_EQ(doc->GetTable().GetRow(4), (std::vector<std::string>{"5", "C", "3", "0.500000"}));
    const std::string path = PathOf("saved.ggp");
    ASSERT_TRUE(doc->SaveDocument(path));
    SProfileDocumentFile file;
    // Reading the saved file back shows that the replacement harmonic is one the reader accepts,
    // with the terms in the same order.
    ASSERT_TRUE(ReadProfileDocument(path, false, file));
    EXPECT_EQ(file.record.GetTrig()->terms, doc->GetGraph().GetRecord().GetTrig()->terms);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// ---- Delete row

TEST_F(SulcarelRows, DeleteRowTakesATermOrANodeButNeverAnEndPoint) {
    // A null message means that no box may appear. End points are refused silently, while a row
    // that does not exist is reported.
    struct SCase {
        const char* what;
        int type;
        std::string entry;
        bool deleted;
        const char* message;
        Rows rows;
    };
    const Rows polygonRows = {
        {"1", "0", "0"}, {"2", "0.375", "0.0625"}, {"3", "0.625", "0.25"}, {"4", "1", "0"}};
    const SCase cases[] = {
        {"polygon row 1, the end point (0, 0)", kPolygonal, "1", false, nullptr, polygonRows},
        {"polygon's last row, the end point (1, 0)", kPolygonal, "4", false, nullptr, polygonRows},
        {"polygon row 3, its second node",
         kPolygonal,
         "3",
         true,
         nullptr,
         {{"1", "0", "0"}, {"2", "0.375", "0.0625"}, {"3", "1", "0"}}},
        {"polygon row 5, no such row", kPolygonal, "5", false, kIncorrectRow, polygonRows},
        {"polygon row 0", kPolygonal, "0", false, kIncorrectRow, polygonRows},
        {"curve row 2",
         kCubicSpline,
         "2",
         true,
         nullptr,
         {{"1", "0", "0"}, {"2", "0.625", "0.25"}, {"3", "1", "0"}}},
        {"series row 1",
         kTrigonometric,
         "1",
         true,
         nullptr,
         {{"1", "S", "1", "0.07"}, {"2", "C", "1", "-0.0001"}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = New(c.type);
        EXPECT_EQ(doc->DeleteRow(c.entry), c.deleted);
        EXPECT_EQ(RowsOf(doc->GetTable()), c.rows);
        EXPECT_EQ(Messages(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    auto polygon = New(kPolygonal);
    ASSERT_TRUE(polygon->DeleteRow("3"));
    // Row 3 is the second node, because row 1 is the end point (0, 0).
    ExpectNodes(Nodes(*polygon), {{0.375, 0.0625}});
    auto curve = New(kCubicSpline);
    ASSERT_TRUE(curve->DeleteRow("2"));
    const SCubicSplineCurve& c = *curve->GetGraph().GetRecord().GetSpline();
    ASSERT_EQ(c.NodeCount(), 3);
    ASSERT_EQ(c.ax.size(), 3u); // built again
    auto series = New(kTrigonometric);
    ASSERT_TRUE(series->DeleteRow("1"));
    EXPECT_EQ(series->GetGraph().GetRecord().GetTrig()->terms,
              (std::vector<STrigTerm>{{false, 1, 0.07}, {true, 1, -0.0001}}));
}

// ---- Copy and Paste

TEST_F(SulcarelRows, CopyJoinsTheValueCellsOfTheSelectedRowWithTabs) {
    auto series = New(kTrigonometric);
    // The row number is left out, so the text can be pasted into any row of the same kind.
    EXPECT_EQ(series->CopyRow(1), std::optional<std::string>("S\t1\t0.07"));
    EXPECT_EQ(series->CopyRow(-1), std::nullopt);
    // The series has three rows, so index 3 is the first one past the end.
    EXPECT_EQ(series->CopyRow(3), std::nullopt);
    auto trapezoid = New(kTrapezoidal);
    // The degree sign is copied along with the angle, so pasting has to cope with it.
    EXPECT_EQ(trapezoid->CopyRow(0), std::optional<std::string>("45" + kDeg));
}

struct SPasteCase {
    const char* what;
    int type, subtype;
    int row;
    std::string text;
    bool accepted;
    // The row's value cells afterwards.
    std::vector<std::string> cells;
    // Looks at the record itself, since a refused paste could restore the cell's text and still
    // leave the new value in the profile.
    std::function<void(const CProfileRecord&)> check;
    const char* message = nullptr;
    // Done before the paste.
    std::function<void(CSulcarelDoc&)> prepare = nullptr;
};

// A cell typed into before the paste.
std::function<void(CSulcarelDoc&)> Typed(int row, int column, const char* text) {
    // The captures are copies, but of the text just the pointer is copied, so pass a string
    // literal or something that outlives the case.
    return [=](CSulcarelDoc& doc) {
        doc.BeginCellEdit(row, column);
        doc.SetCellText(row, column, text);
        ASSERT_TRUE(doc.ValidateCell(row, column));
    };
}

std::vector<SPasteCase> PasteCases() {
    // Refusals differ in their message. A row that takes no paste, such as row 2 of a lamellar
    // profile or a polygon's first row, is refused without a box; a value that fails its check,
    // even in a curve's first row, brings the warning. The byte B0 alone is the degree sign in a
    // single-byte text, unlike the two-byte UTF-8 form in kDeg.
    return {
        {"12.5° into the left angle of a shallow trapezoid enters 12.5",
         kTrapezoidal,
         kCommon,
         0,
         "12.5" + kDeg,
         true,
         {"12.5" + kDeg},
         [](const CProfileRecord& r) { EXPECT_EQ(r.GetTrapezoid()->left, 12.5); },
         nullptr,
         Typed(4, 1, "0.05")},
        {"12.5° into the left angle of the initial trapezoid leaves no room for the ridge",
         kTrapezoidal,
         kCommon,
         0,
         "12.5" + kDeg,
         false,
         {"45" + kDeg},
         [](const CProfileRecord& r) { EXPECT_EQ(r.GetTrapezoid()->left, 45.0); },
         kInadmissible},
        {"a sawtooth's depth, with the degree sign an older program's copy carries",
         kTrapezoidal,
         kSawtooth,
         4,
         "0.4\xB0",
         true,
         {"0.4"},
         [](const CProfileRecord& r) { EXPECT_EQ(r.GetTrapezoid()->depth, 0.4); }},
        {"row 2 of a lamellar profile takes no paste",
         kTrapezoidal,
         kLamellar,
         1,
         "30",
         false,
         {"89.9999" + kDeg},
         [](const CProfileRecord& r) { EXPECT_EQ(r.GetTrapezoid()->right, 89.9999); }},
        {"a polygon's first row takes no paste",
         kPolygonal,
         0,
         0,
         "0.1\t0.1",
         false,
         {"0", "0"},
         [](const CProfileRecord& r) { EXPECT_EQ(r.GetPolygon()->NodeCount(), 2); }},
        {"x and y of a polygon node",
         kPolygonal,
         0,
         1,
         "0.3\t0.05",
         true,
         {"0.3", "0.05"},
         [](const CProfileRecord& r) {
             EXPECT_EQ(r.GetPolygon()->nodes[0].x, 0.3);
             EXPECT_EQ(r.GetPolygon()->nodes[0].y, 0.05);
         }},
        {"x 0.3 with a refused y restores the row's x and the node",
         kPolygonal,
         0,
         1,
         "0.3\t500",
         false,
         {"0.375", "0.0625"},
         [](const CProfileRecord& r) {
             // The x of 0.3 is acceptable by itself and is entered first, so the refusal of 500
             // has to take it back.
             EXPECT_EQ(r.GetPolygon()->nodes[0].x, 0.375);
             EXPECT_EQ(r.GetPolygon()->nodes[0].y, 0.0625);
         },
         kInadmissible},
        {"a curve's first row: its end node stays",
         kCubicSpline,
         0,
         0,
         "0.1\t0.1",
         false,
         {"0", "0"},
         [](const CProfileRecord& r) { EXPECT_EQ(r.GetSpline()->nodes[0].x, 0.0); },
         kInadmissible},
        {"letter, harmonic and coefficient of a series term; what follows a third tab is left",
         kTrigonometric,
         0,
         1,
         "S\t5\t0.2\tleft over",
         true,
         {"S", "5", "0.2"},
         [](const CProfileRecord& r) {
             EXPECT_EQ(r.GetTrig()->terms[1], (STrigTerm{false, 5, 0.2}));
         }},
        {"a letter that would repeat a term is refused",
         kTrigonometric,
         0,
         1,
         "C\t1\t0.2",
         false,
         {"S", "1", "0.07"},
         [](const CProfileRecord& r) {
             // Values go in from left to right. Turning S into C while the harmonic is still 1
             // would repeat the cosine of harmonic 1 in the next row, so the paste ends at its
             // first value.
             EXPECT_EQ(r.GetTrig()->terms[1], (STrigTerm{false, 1, 0.07}));
         },
         kInadmissible},
        {"a refused coefficient leaves the harmonic taken before it as it was",
         kTrigonometric,
         0,
         1,
         "S\t5\t99",
         false,
         {"S", "1", "0.07"},
         [](const CProfileRecord& r) {
             // Letter and harmonic 5 had already been taken when 99 was refused; the whole term
             // returns, not just the coefficient.
             EXPECT_EQ(r.GetTrig()->terms[1], (STrigTerm{false, 1, 0.07}));
         },
         kInadmissible},
    };
}

TEST_F(SulcarelRows, PasteGoesValueByValueThroughTheCellProtocol) {
    for (const SPasteCase& c : PasteCases()) {
        SCOPED_TRACE(c.what);
        auto doc = New(c.type, c.subtype);
        if (c.prepare)
            c.prepare(*doc);
        EXPECT_EQ(doc->PasteRow(c.row, c.text), c.accepted);
        std::vector<std::string> cells = doc->GetTable().GetRow(c.row);
        // Drops the row number, which is not a value cell and is not listed in the cases.
        cells.erase(cells.begin());
        EXPECT_EQ(cells, c.cells);
        c.check(doc->GetGraph().GetRecord());
        // A refused paste shows its warning once, however many values the text held.
        EXPECT_EQ(Messages(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(SulcarelRows, ARefusedPasteLeavesTheRandomisedFlagOfThePolygon) {
    auto doc = Open("rough.ggp", PolygonFile({{0.2, 0.1}, {0.6, 0.3}},
                                             "Randomize options: 2 0 0 1 3 0.01 0.5 3\r\n"));
    // Without the flag set at the start, the check after the paste would prove nothing.
    ASSERT_TRUE(doc->GetGraph().GetRecord().GetPolygon()->randomized);
    EXPECT_FALSE(doc->PasteRow(1, "0.3\t500"));
    // The accepted x was a change to the nodes, so undoing it must bring back the flag as well as
    // the coordinates.
    EXPECT_TRUE(doc->GetGraph().GetRecord().GetPolygon()->randomized);
    EXPECT_EQ(doc->GetTable().GetCell(1, 1), "0.2");
    Messages();
}

} // namespace
