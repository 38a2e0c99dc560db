// The table exchange commands: a document's table exported to CSV and to a workbook, and a
// two-column table imported as a new polygonal document, with the refusals of each.
#include "common/message_reporter.h"
#include "editors/common/table_exchange.h"
#include "editors/common/ui/csv_delimiter_dialog.h"
#include "sulcarel/app/tests/sulcarel_test_files.h"
#include "sulcarel/app/tests/sulcarel_test_support.h"

#include <wx/choice.h>

namespace {

using lvxtest::CEditorTestHome;
using lvxtest::CRunningSulcarel;
using Rows = std::vector<std::vector<std::string>>;
using namespace std::chrono_literals;

// Answers the delimiter dialog with entry `index` (0 blank, 1 comma, 2 semicolon).
void AnswerDelimiter(int index) {
    // The answer is only queued here and runs once a command opens the dialog, so this must be
    // called before Command. The index is captured by value because the handler outlives this
    // call. A failed ASSERT inside ends just the handler, not the test that queued it.
    lvxtest::OnNextModal([index](wxDialog* dialog) {
        auto* list = lvxtest::FindChild<wxChoice>(dialog, CCSVDelimiterDialog::kListId);
        ASSERT_NE(list, nullptr);
        list->SetSelection(index);
        lvxtest::ClickButton(dialog, wxID_OK);
    });
}

// A CSV import of `source` with `delimiter`, saved as `target`.
void ImportCsv(CRunningSulcarel& run, const std::string& source, int delimiter,
               const std::string& target) {
    // The answers are queued in the order the command asks for them: source file, delimiter, then
    // the name to save as. An export asks the other way round, delimiter first and file after, so
    // its tests queue them in that order.
    lvxtest::AnswerNextFileDialog(source);
    AnswerDelimiter(delimiter);
    // An empty target queues no answer for the save prompt. It is meant for imports that end
    // before a name is asked for, where an unused answer would keep PendingModalScript above 0.
    if (!target.empty())
        lvxtest::AnswerNextFileDialog(target);
    run.Command(kCmdImportCsv);
}

// Returns a copy of the inner nodes, without the end rows (0, 0) and (1, 0): the file with rows 0
// 0, 0.2 0.1, 1 0 gives one node. A document that holds no polygon gives an empty vector, so check
// the size before indexing.
std::vector<SGTNode> NodesOf(CRunningSulcarel& run) {
    const CGTPolygon* polygon = run.Doc().GetGraph().GetRecord().GetPolygon();
    return polygon != nullptr ? polygon->nodes : std::vector<SGTNode>{};
}

// The coefficient goes into the exported heights: the file's node (0.2, 0.1) with coefficient 2 is
// written as 0.2,0.2. The import then has 0.2 as the node's own height.
TEST(SulcarelExchange, APolygonExportedWithItsCoefficientImportsAsTheScaledPolygon) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("one.ggp", lvxtest::kOneNodePolygonFile)), nullptr);
    run.TypeScaling("2");
    const std::string csv = home.Path("table.csv");
    AnswerDelimiter(1);
    lvxtest::AnswerNextFileDialog(csv);
    run.Command(kCmdExportCsv);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"The table was successfully exported."}));
    // Lengths in period units, heights times the coefficient, the end rows included.
    EXPECT_EQ(CEditorTestHome::Read(csv), "0,0\r\n0.2,0.2\r\n1,0\r\n");

    // Drops the export's success message, so that the empty check after the import speaks for the
    // import alone.
    run.ForgetMessages();
    ImportCsv(run, csv, 1, home.Path("imported.ggp"));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(run.Texts().empty());
    // The target is a new file, so the import opens beside the exported document instead of
    // replacing it.
    ASSERT_EQ(run.DocumentCount(), 2);
    EXPECT_EQ(FromWx(run.Active()->GetTitle()), "imported.ggp");
    EXPECT_EQ(run.Doc().GetType(), 3);
    ASSERT_EQ(NodesOf(run).size(), 1u);
    EXPECT_EQ(NodesOf(run)[0].x, 0.2);
    EXPECT_EQ(NodesOf(run)[0].y, 0.2);
    // The rows on screen carry a row number and include both end rows, hence three rows for one
    // node.
    EXPECT_EQ(run.Rows(), (Rows{{"1", "0", "0"}, {"2", "0.2", "0.2"}, {"3", "1", "0"}}));
    EXPECT_FALSE(run.Frame()->IsImportOpening());
}

TEST(SulcarelExchange, AnImportedTableThatIsNoPolygonIsRefusedInTheImportsWords) {
    struct SCase {
        const char* what;
        const char* csv;
        const char* message;
    } cases[] = {
        {"first row above the base line", "0,0.1\n0.5,0.2\n1,0\n",
         "Imported file contains errors!"},
        {"no last row", "0,0\n0.5,0.2\n", "The imported file contains errors!"},
    };
    // Each case gets its own home and application, so no message or document of one case is
    // counted in the next.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CEditorTestHome home;
        CRunningSulcarel run;
        ImportCsv(run, home.File("t.csv", c.csv), 1, home.Path("t.ggp"));
        ASSERT_EQ(run.messages.shown.size(), 1u);
        EXPECT_EQ(run.messages.shown[0].text, c.message);
        EXPECT_EQ(run.messages.shown[0].caption, "Error");
        EXPECT_TRUE(run.messages.shown[0].keepAbove);
        // Waits for the count to reach 0 instead of reading it once, because the refused document
        // may need further events before it is gone.
        EXPECT_TRUE(lvxtest::PumpUntil([&] { return run.DocumentCount() == 0; }));
        EXPECT_FALSE(run.Frame()->IsImportOpening());
    }
}

TEST(SulcarelExchange, AnImportWithoutRowsWritesNothing) {
    CEditorTestHome home;
    CRunningSulcarel run;
    // A heading without a delimiter ends the table before its first row.
    ImportCsv(run, home.File("empty.csv", "x\n0 0\n1 0\n"), 0, "");
    // Zero shows that both the file and the delimiter answers were used, so the import got as far
    // as reading the table before it stopped.
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(run.Texts(),
              (std::vector<std::string>{"There were some errors during CSV importing!"}));
    EXPECT_EQ(run.DocumentCount(), 0);
    // A cancelled delimiter ends the import too.
    run.ForgetMessages();
    // This table has proper end rows, so the cancel is the one thing that can end the import, and
    // it does so without a message.
    lvxtest::AnswerNextFileDialog(home.File("t.csv", "0 0\n1 0\n"));
    lvxtest::OnNextModal([](wxDialog* dialog) { lvxtest::ClickButton(dialog, wxID_CANCEL); });
    run.Command(kCmdImportCsv);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(run.Texts().empty());
    // The frame's delimiter dialog can still be reached after the command, and its cancelled state
    // must not remain set there.
    EXPECT_FALSE(run.Frame()->GetDelimiterDialog()->IsCancelled());
}

TEST(SulcarelExchange, ACubicSplineExportsItsNodesAndImportsAsAPolygonThroughThem) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(8), nullptr);
    // A period other than 1 tells the two units apart: in real lengths the first node would be at
    // 0.375 · 3 = 1.125, but the file must hold 0.375.
    run.TypePeriod("3");
    const std::string csv = home.Path("spline.csv");
    AnswerDelimiter(0);
    lvxtest::AnswerNextFileDialog(csv);
    run.Command(kCmdExportCsv);
    // In period units whatever the period.
    EXPECT_EQ(CEditorTestHome::Read(csv), "0 0\r\n0.375 0.0625\r\n0.625 0.25\r\n1 0\r\n");
    ImportCsv(run, csv, 0, home.Path("from_spline.ggp"));
    // A table carries no profile type, so the spline's nodes come back as type 3, the polygon,
    // with the end rows again left out of the two nodes.
    ASSERT_EQ(run.Doc().GetType(), 3);
    ASSERT_EQ(NodesOf(run).size(), 2u);
    EXPECT_EQ(NodesOf(run)[0].x, 0.375);
    EXPECT_EQ(NodesOf(run)[1].y, 0.25);
}

TEST(SulcarelExchange, AWorkbookRoundTripAndACellOfTwoNumbersThatWritesNothing) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kPolygonFile)), nullptr);
    const std::string book = home.Path("table.xlsx");
    lvxtest::AnswerNextFileDialog(book);
    run.Command(kCmdExportExcel);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"The table was successfully exported."}));
    run.ForgetMessages();
    // A workbook has no delimiter to choose, so the import takes just two answers, the source and
    // the target.
    lvxtest::AnswerNextFileDialog(book);
    lvxtest::AnswerNextFileDialog(home.Path("from_book.ggp"));
    run.Command(kCmdImportExcel);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"The table was successfully imported."}));
    ASSERT_EQ(NodesOf(run).size(), 2u);
    EXPECT_EQ(NodesOf(run)[1].x, 0.6);
    EXPECT_EQ(NodesOf(run)[1].y, 0.4);

    // A cell holding "0.5 0.2" would give the file's reader three numbers on its line.
    CTextTable rows(3, 2);
    const char* cells[3][2] = {{"0", "0"}, {"0.5 0.2", "0.1"}, {"1", "0"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            rows.SetCell(r, c, cells[r][c]);
    const std::string bad = home.Path("bad.xlsx");
    {
        // The inner reporter keeps this direct export's message away from the test's own. It is
        // declared before the scope so that it outlives it, and the block ends before the import,
        // whose message must be recorded by run.
        CRecordingMessageReporter quiet;
        CScopedMessageReporter scope(&quiet);
        ASSERT_TRUE(ExportTableToExcel(rows, bad));
    }
    run.ForgetMessages();
    lvxtest::AnswerNextFileDialog(bad);
    // Documents from the round trip are still open, so the count is compared with its earlier
    // value and not with 0.
    const int before = run.DocumentCount();
    run.Command(kCmdImportExcel);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u); // no name asked for
    ASSERT_FALSE(run.Texts().empty());
    EXPECT_EQ(run.Texts().back(), "There were some errors during Excel importing!");
    EXPECT_EQ(run.DocumentCount(), before);
}

// One document goes through three imports onto its own file: unchanged, then modified with No,
// then modified with Yes. Each step builds on the state the one before left.
TEST(SulcarelExchange, AnImportIntoAnOpenFileIsWhatTheDocumentShowsAndSaves) {
    CEditorTestHome home;
    CRunningSulcarel run;
    const std::string one = home.File("one.ggp", lvxtest::kOneNodePolygonFile);
    const auto holds = [](const std::string& path, const char* text) {
        return CEditorTestHome::Read(path).find(text) != std::string::npos;
    };
    ASSERT_NE(run.Open(one), nullptr);
    // Unchanged, the document is read again from the new file without a question.
    ImportCsv(run, home.File("a.csv", "0,0\n0.5,0.3\n1,0\n"), 1, one);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(run.Texts().empty());
    // Still one document: importing onto the path of an open file must not open a second window on
    // it.
    ASSERT_EQ(run.DocumentCount(), 1);
    EXPECT_EQ(FromWx(run.Active()->GetTitle()), "one.ggp");
    ASSERT_EQ(NodesOf(run).size(), 1u);
    EXPECT_EQ(NodesOf(run)[0].x, 0.5);
    EXPECT_EQ(NodesOf(run)[0].y, 0.3);
    // A change then saved goes into the imported polygon, not the one the file held before.
    run.TypePeriod("3");
    ASSERT_TRUE(run.Active()->IsModified());
    run.Command(kCmdFileSave);
    EXPECT_TRUE(holds(one, "Period: 3"));
    EXPECT_TRUE(holds(one, "0.5 0.3"));
    EXPECT_FALSE(holds(one, "0.2 0.1"));

    // With unsaved changes the user is asked first; No writes nothing and keeps the changes.
    run.TypePeriod("4");
    ASSERT_TRUE(run.Active()->IsModified());
    // Taken while the period 4 is still unsaved, so this text holds period 3 and shows whether No
    // left the file untouched.
    const std::string saved = CEditorTestHome::Read(one);
    const std::string b = home.File("b.csv", "0,0\n0.4,0.2\n1,0\n");
    run.messages.answers.assign(1, EMessageAnswer::No);
    ImportCsv(run, b, 1, one);
    EXPECT_EQ(
        run.Texts(),
        (std::vector<std::string>{
            "one.ggp has unsaved changes.\nDo you want to replace it with the imported table?"}));
    EXPECT_EQ(run.messages.shown[0].caption, "Sulcarel");
    EXPECT_EQ(CEditorTestHome::Read(one), saved);
    ASSERT_EQ(run.DocumentCount(), 1);
    EXPECT_TRUE(run.Active()->IsModified());
    EXPECT_EQ(NodesOf(run)[0].x, 0.5);
    // Yes gives them up for the import.
    run.ForgetMessages();
    run.messages.answers.assign(1, EMessageAnswer::Yes);
    ImportCsv(run, b, 1, one);
    // The single text is the question. A CSV import that succeeds shows no message, unlike a
    // workbook import.
    EXPECT_EQ(run.Texts().size(), 1u);
    EXPECT_TRUE(holds(one, "0.4 0.2"));
    ASSERT_EQ(run.DocumentCount(), 1);
    // The document now matches the file just written, so the typed period 4 no longer counts as a
    // change.
    EXPECT_FALSE(run.Active()->IsModified());
    ASSERT_EQ(NodesOf(run).size(), 1u);
    EXPECT_EQ(NodesOf(run)[0].x, 0.4);
    EXPECT_FALSE(run.Frame()->IsImportOpening());
}

} // namespace
