// An Indexelle document without its windows: opening a file, the commit step, the in-place
// cell edit, the row commands and their messages, saving, and the graph each document keeps.
#include "common/message_reporter.h"
#include "indexelle/indexelle_doc.h"
#include "indexelle/ri_library_file.h"
#include "platform/tests/temp_folder.h"
#include "platform/tests/write_failure.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>; // every cell, the row number included

// Messages are compared as whole texts, so a change of wording or of the line break in the
// document's code fails these tests.
constexpr const char* kIncorrect = "The incorrect row number entered.";
constexpr const char* kDeleteWarning = "Warning!\nYou delete the point from the table.";

// Copies the whole table into plain vectors, so that one comparison covers the texts, the row
// numbers and the row count.
Rows CellsOf(const CTextTable& table) {
    Rows rows;
    for (int row = 0; row < table.GetRowCount(); ++row)
        rows.push_back(table.GetRow(row));
    return rows;
}

// What the windows were told, in order.
class CRecordingListener : public IIndexelleDocListener {
public:
    void TableChanged() override { events.push_back("table"); }
    void GraphChanged() override { events.push_back("graph"); }
    void GraphCreated() override { events.push_back("created"); }
    void GraphDestroyed() override { events.push_back("destroyed"); }
    void ModifiedChanged(bool modified) override {
        events.push_back(modified ? "modified" : "saved");
    }
    void LoadFailed() override { events.push_back("failed"); }
    // Tells whether an event came at all, not how often or in what order. Tests that care about
    // one step clear the events before it.
    bool Saw(const std::string& event) const {
        for (const auto& e : events)
            if (e == event)
                return true;
        return false;
    }
    std::vector<std::string> events;
};

// Gives each test a folder of its own, a reporter that records messages in place of showing them,
// and a listener. Documents are locals of the tests, so those given this listener are gone before
// it is destroyed.
class IndexelleDocTest : public testing::Test {
protected:
    // Binary mode keeps the line ends exactly as the test wrote them. The stream closes when the
    // function returns, so the whole file is on disk before a document opens it.
    std::string File(const std::string& name, const std::string& bytes) {
        const std::string path = folder.Path() + "/" + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        return path;
    }
    // A document read from a file of these rows.
    void Open(CIndexelleDoc& doc, const std::string& bytes, const std::string& name = "a.ri") {
        // The listener is attached before the read and its events are cleared after it, so a test
        // sees just what its own steps cause. A failed read ends this helper but not the calling
        // test.
        doc.OpenDocument(File(name, bytes));
        doc.SetListener(&listener);
        ASSERT_TRUE(doc.ReadTable());
        listener.events.clear();
    }
    // The texts in the order shown, without their captions. The reporter collects over the whole
    // test, so a test with several cases clears it between them or expects the sum.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : reporter.shown)
            texts.push_back(box.text);
        return texts;
    }
    // EndCellEdit takes a pointer because a null one stands for an edit ended with Escape; passing
    // an address here makes it typed text.
    bool Edit(CIndexelleDoc& doc, int row, int column, const std::string& text) {
        return doc.EndCellEdit(row, column, &text);
    }

    lvxtest::TempFolder folder;
    CRecordingMessageReporter reporter;
    // Declared after the reporter because it holds the reporter's address: members are destroyed
    // in reverse order, so the scope ends first.
    CScopedMessageReporter scope{&reporter};
    CRecordingListener listener;
};

// The .ari form holds 1 - n in its second column, so 0.2 is shown as 1 - 0.2 = 0.8. The name
// x.sari ends in the same three letters but lacks the dot before them, and its 0.2 stays as it is.
TEST_F(IndexelleDocTest, TheFileFormFollowsTheNameEndingInAnyCase) {
    struct SCase {
        const char* name;
        const char* n; // what the row 500 0.2 0 shows as n
    } cases[] = {{"data.ari", "0.8"}, {"DATA.ARI", "0.8"}, {"x.sari", "0.2"}, {"data.ri", "0.2"}};
    for (const SCase& c : cases) {
        CIndexelleDoc doc;
        doc.OpenDocument(File(c.name, "500 0.2 0\n"));
        ASSERT_TRUE(doc.ReadTable()) << c.name;
        EXPECT_EQ(doc.GetTable().GetCell(0, kRIColumnRe), c.n) << c.name;
    }
}

// The listener is attached before there is a file, so the first read shows that a document without
// one succeeds in silence, and the later read shows that the graph's creation is announced.
TEST_F(IndexelleDocTest, AFileReadFillsTableCommittedVersionRangesAndGraph) {
    CIndexelleDoc doc;
    doc.SetListener(&listener);
    EXPECT_FALSE(doc.HasTable());
    EXPECT_TRUE(doc.ReadTable()) << "a document without a file reads nothing";
    EXPECT_TRUE(listener.events.empty());

    const std::string path = File("glass.ri", "nm n k\n400 1.6 0.5\n500 1.5 2\n700 0.3 0\n");
    doc.OpenDocument(path);
    EXPECT_EQ(doc.GetTableSource(), ERITableSource::File);
    EXPECT_EQ(doc.GetTablePath(), path);
    ASSERT_TRUE(doc.ReadTable());
    EXPECT_EQ(
        CellsOf(doc.GetTable()),
        (Rows{{"1", "400", "1.6", "0.5"}, {"2", "500", "1.5", "2"}, {"3", "700", "0.3", "0"}}));
    EXPECT_EQ(doc.GetRowCount(), 3);
    EXPECT_EQ(doc.GetCommitted().n, (std::vector<double>{1.6, 1.5, 0.3}));
    // The value bounds cover n and k together: n runs from 0.3 to 1.6, but k brings in both the 0
    // of the last row and the 2 of the second.
    EXPECT_EQ(doc.GetReadRange(), (SRIRange{400, 0, 700, 2}));
    const CBrokenLineGraph& graph = doc.GetGraph();
    EXPECT_TRUE(graph.IsCreated());
    EXPECT_EQ(graph.GetPointCount(), 3);
    // Equal addresses: the graph points into the committed columns and holds no copy. Whatever
    // replaces or resizes those vectors must give the graph its points again.
    EXPECT_EQ(graph.GetWavelengths(), doc.GetCommitted().wavelength.data());
    EXPECT_EQ(graph.GetFullRange(), doc.GetReadRange());
    EXPECT_NEAR(graph.SplineValue(500).re, 1.5, 1e-12);
    EXPECT_TRUE(listener.Saw("created"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(reporter.shown.empty());
}

// The two rows share the wavelength 500, which breaks the strictly increasing order, so the file
// is refused as a whole and not cut to its first row. With no table left, CommitTable has nothing
// to check and answers true.
TEST_F(IndexelleDocTest, AFileWithErrorsIsReportedAndLeavesNoTable) {
    CIndexelleDoc doc;
    doc.SetListener(&listener);
    const std::string path = File("bad.ri", "500 1.5 0\n500 1.4 0\n");
    doc.OpenDocument(path);
    EXPECT_FALSE(doc.ReadTable());
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "The file " + path + " has errors!");
    EXPECT_EQ(reporter.shown[0].caption, "Indexelle");
    EXPECT_TRUE(listener.Saw("failed"));
    EXPECT_FALSE(doc.HasTable());
    EXPECT_EQ(doc.GetRowCount(), 0);
    EXPECT_FALSE(doc.GetGraph().IsCreated());
    // Nothing the window could still do writes the faulty file over.
    EXPECT_TRUE(doc.CommitTable());
    EXPECT_FALSE(doc.CanDeleteRow());
}

// With no rows yet, the three texts in the loop all count as row 0 and begin the table with the
// default row 100, 1, 0, while 2 is refused. A table that has rows is stricter and refuses abc.
TEST_F(IndexelleDocTest, InsertIntoANewDocumentBeginsTheTable) {
    for (const char* text : {"0", "abc", "65536"}) {
        SCOPED_TRACE(text);
        CIndexelleDoc doc;
        CRecordingListener seen;
        doc.SetListener(&seen);
        ASSERT_TRUE(doc.InsertRow(text));
        EXPECT_EQ(CellsOf(doc.GetTable()), (Rows{{"1", "100", "1", "0"}}));
        EXPECT_EQ(doc.GetTableSource(), ERITableSource::New);
        EXPECT_EQ(doc.GetRowCount(), 1);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(doc.IsTableReady());
        EXPECT_TRUE(seen.Saw("created"));
        EXPECT_EQ(doc.GetGraph().GetPointCount(), 1);
        // The single row gives a range of no width in wavelength, from 100 to 100, while the value
        // axis spans its k of 0 and its n of 1.
        EXPECT_EQ(doc.GetGraph().GetFullRange(), (SRIRange{100, 0, 100, 1}));
        EXPECT_EQ(doc.GetGraph().GetToolMode(), kBrokenLineAim);
    }
    CIndexelleDoc doc;
    EXPECT_FALSE(doc.InsertRow("2"));
    // The reporter was not cleared after the loop, so this single message also shows that the
    // three inserts above reported nothing.
    EXPECT_EQ(Texts(), (std::vector<std::string>{kIncorrect}));
    EXPECT_FALSE(doc.HasTable());
    EXPECT_FALSE(doc.IsModified());
}

// The number names the row after which the new one goes, 0 meaning before the first. Between two
// rows each value is the mean, so 500 and 600 give 550. At either end the wavelength lies 0.001 nm
// outside, and n and k are copied from the neighbouring row.
TEST_F(IndexelleDocTest, InsertPlacesTheRowBeforeBetweenOrAfter) {
    struct SCase {
        const char* text;
        Rows rows;
    } cases[] = {
        {"0",
         {{"1", "499.999", "1.5", "0.01"},
          {"2", "500", "1.5", "0.01"},
          {"3", "600", "1.7", "0.03"}}},
        {"1",
         {{"1", "500", "1.5", "0.01"}, {"2", "550", "1.6", "0.02"}, {"3", "600", "1.7", "0.03"}}},
        {"2",
         {{"1", "500", "1.5", "0.01"},
          {"2", "600", "1.7", "0.03"},
          {"3", "600.001", "1.7", "0.03"}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        CIndexelleDoc doc;
        Open(doc, "500 1.5 0.01\n600 1.7 0.03\n");
        ASSERT_TRUE(doc.InsertRow(c.text));
        EXPECT_EQ(CellsOf(doc.GetTable()), c.rows);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetRowCount(), 2) << "the list changes, the committed version waits";
        EXPECT_TRUE(listener.Saw("table"));
    }
    EXPECT_TRUE(reporter.shown.empty());
}

// The table has two rows, so 0 to 2 are the valid numbers and 3 is the first one too high. The
// text 00 is refused although 0 is accepted, so it is not enough that a text amounts to zero.
TEST_F(IndexelleDocTest, InsertRefusesRowNumbersOutOfTheTable) {
    for (const char* text : {"3", "-1", "abc", "00", "65535"}) {
        SCOPED_TRACE(text);
        reporter.shown.clear();
        CIndexelleDoc doc;
        Open(doc, "500 1.5 0.01\n600 1.7 0.03\n");
        // A copy by value, so the comparison after the refused insert covers every cell and not
        // just the row count.
        const CTextTable before = doc.GetTable();
        EXPECT_FALSE(doc.InsertRow(text));
        EXPECT_EQ(Texts(), (std::vector<std::string>{kIncorrect}));
        EXPECT_EQ(doc.GetTable(), before);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(IndexelleDocTest, AFullTableTakesNoRowAndWhatIsSavedOpensAgain) {
    // The longest table a library file may hold: 1999 rows, 400 to 2398 nm.
    std::string rows;
    // The limit is one below kRIMaxRows, because a library file of 2000 rows is already refused
    // when it is read.
    for (int w = 400; w < 400 + CIndexelleDoc::kMaxTableRows; ++w)
        rows += std::to_string(w) + " 1.5 0\r\n";
    CIndexelleDoc doc;
    Open(doc, rows, "full.ri");
    ASSERT_EQ(doc.GetRowCount(), 1999);
    const CTextTable before = doc.GetTable();
    for (const char* text : {"0", "1000", "1999"}) {
        SCOPED_TRACE(text);
        reporter.shown.clear();
        EXPECT_FALSE(doc.CanInsertRow());
        EXPECT_FALSE(doc.InsertRow(text));
        // The two calls above leave the message twice between them, which is why the reporter is
        // cleared for each case.
        EXPECT_EQ(Texts(),
                  (std::vector<std::string>{"Amount of points can't be greater than 1999.",
                                            "Amount of points can't be greater than 1999."}));
        EXPECT_EQ(doc.GetTable(), before);
        EXPECT_FALSE(doc.IsModified());
    }

    // Saved and opened again: the whole table.
    reporter.shown.clear();
    // The edit makes the saved table differ from the file that was opened, so reading 1.25 back
    // proves that the new contents were written.
    ASSERT_TRUE(Edit(doc, 0, kRIColumnRe, "1.25"));
    const std::string path = folder.Path() + "/saved.ri";
    ASSERT_TRUE(doc.SaveDocument(path));
    EXPECT_TRUE(reporter.shown.empty());
    CIndexelleDoc again;
    again.OpenDocument(path);
    ASSERT_TRUE(again.ReadTable()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(again.GetCommitted(), doc.GetCommitted());
    EXPECT_EQ(again.GetCommitted().n.front(), 1.25);

    // One row fewer takes one more.
    ASSERT_TRUE(doc.DeleteRow("1"));
    // The deletion left its warning in the reporter. It also took the table to 1998 rows, so
    // exactly one insert fits, and the one after row 1 falls between 401 and 402 nm.
    reporter.shown.clear();
    EXPECT_TRUE(doc.CanInsertRow());
    EXPECT_TRUE(doc.InsertRow("1"));
    EXPECT_EQ(doc.GetTable().GetRowCount(), 1999);
    EXPECT_TRUE(reporter.shown.empty());
    EXPECT_FALSE(doc.CanInsertRow());
}

// Rows to delete are counted from 1, so 0 is refused here although an insert takes it. After row 2
// is removed, the old row 3 must carry the number 2.
TEST_F(IndexelleDocTest, DeleteWarnsRemovesAndRenumbers) {
    CIndexelleDoc doc;
    Open(doc, "400 1.6 0\n500 1.5 0\n600 1.4 0\n");
    for (const char* text : {"0", "4", "abc"}) {
        EXPECT_FALSE(doc.DeleteRow(text)) << text;
        EXPECT_EQ(doc.GetTable().GetRowCount(), 3);
    }
    // One message for each of the three refused texts, and no deletion warning among them: the
    // number is checked before the warning is shown.
    EXPECT_EQ(Texts(), (std::vector<std::string>(3, kIncorrect)));
    reporter.shown.clear();

    ASSERT_TRUE(doc.DeleteRow("2"));
    EXPECT_EQ(Texts(), (std::vector<std::string>{kDeleteWarning}));
    EXPECT_EQ(CellsOf(doc.GetTable()), (Rows{{"1", "400", "1.6", "0"}, {"2", "600", "1.4", "0"}}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetRowCount(), 3) << "the committed version changes at the next commit";
    // The commit reads the shortened texts into the committed version. Until then the graph and
    // the row count still describe the three old rows.
    ASSERT_TRUE(doc.CommitTable());
    EXPECT_EQ(doc.GetCommitted().wavelength, (std::vector<double>{400, 600}));
}

// With more rows left, a deletion waits for the next commit. Removing the last one takes effect at
// once: the committed version and the graph go with it, and the document still counts as modified.
TEST_F(IndexelleDocTest, DeletingTheOnlyRowDiscardsTheTable) {
    CIndexelleDoc doc;
    Open(doc, "500 1.5 0.01\n");
    ASSERT_TRUE(doc.DeleteRow("1"));
    EXPECT_EQ(Texts(), (std::vector<std::string>{kDeleteWarning}));
    EXPECT_EQ(doc.GetTable().GetRowCount(), 0);
    EXPECT_FALSE(doc.HasTable());
    EXPECT_EQ(doc.GetRowCount(), 0);
    EXPECT_FALSE(doc.GetGraph().IsCreated());
    EXPECT_EQ(doc.GetGraph().GetPointCount(), 0);
    EXPECT_TRUE(listener.Saw("destroyed"));
    EXPECT_TRUE(doc.IsModified());

    // Nothing more to delete; the next insert begins a new table.
    reporter.shown.clear();
    EXPECT_FALSE(doc.CanDeleteRow());
    // Without a table the deletion is refused in silence, unlike a wrong row number in an existing
    // table, which gives a message.
    EXPECT_FALSE(doc.DeleteRow("1"));
    EXPECT_TRUE(reporter.shown.empty());
    // The insert starts from the default row and not from the deleted one, and it creates the
    // graph again.
    ASSERT_TRUE(doc.InsertRow("0"));
    EXPECT_EQ(CellsOf(doc.GetTable()), (Rows{{"1", "100", "1", "0"}}));
    EXPECT_TRUE(doc.GetGraph().IsCreated());
}

// Typed text is read as its longest leading number and written back with twelve digits, so
// 1.23456789012345 loses its last three and 7.5e2x becomes 750. An edit does not judge the value:
// nan stays in the cell until a commit refuses it.
TEST_F(IndexelleDocTest, CellEditsAreRewrittenAsTheirNumber) {
    CIndexelleDoc doc;
    Open(doc, "500 1.5 0.01\n600 1.4 0.02\n");
    struct SCase {
        const char* typed;
        const char* cell;
    } cases[] = {
        {"1.23456789012345", "1.23456789012"}, {"abc", "0"}, {"  7.5e2x", "750"}, {"nan", "nan"}};
    for (const SCase& c : cases) {
        ASSERT_TRUE(Edit(doc, 1, kRIColumnWavelength, c.typed));
        EXPECT_EQ(doc.GetTable().GetCell(1, kRIColumnWavelength), c.cell) << c.typed;
    }
    EXPECT_TRUE(doc.IsModified());
    // An edit ended with Escape rewrites the old text the same way.
    ASSERT_TRUE(doc.PasteRow(0, "500.50\t1.50", false));
    // Pasted texts are stored as they came, so the cell holds 1.50 until this edit rewrites it as
    // 1.5. The wavelength beside it was not edited and keeps its trailing zero.
    ASSERT_TRUE(doc.EndCellEdit(0, kRIColumnRe, nullptr));
    EXPECT_EQ(doc.GetTable().GetCell(0, kRIColumnRe), "1.5");
    EXPECT_EQ(doc.GetTable().GetCell(0, kRIColumnWavelength), "500.50");
    // The row number and cells outside the table are never edited.
    EXPECT_FALSE(Edit(doc, 0, kRIColumnNumber, "9"));
    EXPECT_FALSE(Edit(doc, 2, kRIColumnRe, "9"));
    EXPECT_FALSE(Edit(doc, 0, 4, "9"));
    EXPECT_EQ(doc.GetTable().GetCell(0, kRIColumnNumber), "1");
}

// A commit either takes over all rows or puts the last valid version back into the texts. The
// first half checks what a good commit hands to the graph, the second that a single bad cell
// changes nothing committed.
TEST_F(IndexelleDocTest, CommitTakesAValidTableAndGivesTheLastValidOneBackOtherwise) {
    CIndexelleDoc doc;
    Open(doc, "500 1.5 0.01\n600 1.4 0.02\n");
    // A valid edit: the graph draws it, over the new range.
    ASSERT_TRUE(Edit(doc, 1, kRIColumnRe, "2.5"));
    ASSERT_TRUE(Edit(doc, 0, kRIColumnIm, "5e-11"));
    ASSERT_TRUE(doc.CommitTable());
    EXPECT_EQ(doc.GetCommitted().n, (std::vector<double>{1.5, 2.5}));
    // 5e-11 lies below kRIZeroK, so it is committed as 0 while the cell keeps the typed text; a
    // successful commit does not rewrite the cells.
    EXPECT_EQ(doc.GetCommitted().k, (std::vector<double>{0, 0.02})) << "5e-11 is no absorption";
    EXPECT_EQ(doc.GetTable().GetCell(0, kRIColumnIm), "5e-11");
    EXPECT_EQ(doc.GetGraph().GetN(), doc.GetCommitted().n.data());
    EXPECT_EQ(doc.GetGraph().GetFullRange(), (SRIRange{500, 0, 600, 2.5}));
    EXPECT_EQ(doc.GetGraph().GetCurrentRange(), doc.GetGraph().GetFullRange());
    EXPECT_NEAR(doc.GetGraph().SplineValue(600).re, 2.5, 1e-12);
    EXPECT_TRUE(listener.Saw("graph"));
    // "Normal size" after zooming shows exactly the committed table's range again.
    CBrokenLineGraph& graph = doc.GetGraph();
    graph.SetCurrentRange(SRIRange{520, 1.6, 530, 1.7});
    // One step doubles the span about its middle, from 520 to 530 out to 515 to 535, which is
    // still far from the full range, so it is RestoreFullRange that brings back the bounds.
    graph.ZoomOut();
    graph.RestoreFullRange();
    EXPECT_EQ(graph.GetCurrentRange(), doc.GetCommitted().GetValueRange());
    // Built from the committed numbers after the good commit, so its first k is 0 and not 5e-11.
    // This is the text that a refused commit must restore.
    const CTextTable valid = RITextTableOf(doc.GetCommitted());

    // Each fault gives false and the last valid version back in the table.
    struct SCase {
        const char* what;
        int row, column;
        const char* typed;
    } cases[] = {
        {"a wavelength that is no number", 0, kRIColumnWavelength, "abc"},
        {"a wavelength out of order", 0, kRIColumnWavelength, "700"},
        {"an equal wavelength", 1, kRIColumnWavelength, "500"},
        {"an n above 10000", 1, kRIColumnRe, "10000.5"},
        {"a negative k", 0, kRIColumnIm, "-0.1"},
        {"an n that is no number", 0, kRIColumnRe, "nan"},
        {"an infinite k", 1, kRIColumnIm, "1e400"},
    };
    // The cases share one document: each refused commit restores the valid table, so the next case
    // starts with its own fault alone. The text abc reads as 0, below the smallest wavelength, and
    // 1e400 overflows to infinity.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Edit(doc, c.row, c.column, c.typed));
        // Cleared after the edit, so the table event expected below comes from the commit putting
        // the texts back.
        listener.events.clear();
        EXPECT_FALSE(doc.CommitTable());
        EXPECT_EQ(doc.GetTable(), valid);
        EXPECT_EQ(doc.GetCommitted().n, (std::vector<double>{1.5, 2.5}));
        EXPECT_TRUE(listener.Saw("table"));
        EXPECT_FALSE(listener.Saw("graph"));
    }
    // Pasted texts keep their digits; wavelengths that part only beyond fifteen digits would be
    // one wavelength in the saved file, which would not open again.
    ASSERT_TRUE(doc.PasteRow(0, "500.1234567890121", false));
    ASSERT_TRUE(doc.PasteRow(1, "500.123456789012345", false));
    // As doubles the two wavelengths still increase, but at fifteen digits both read
    // 500.123456789012, and the order is judged on those values.
    EXPECT_FALSE(doc.CommitTable());
    EXPECT_EQ(doc.GetTable(), valid);
    EXPECT_TRUE(reporter.shown.empty()) << "the callers word the message";
}

// A commit with fewer rows must give both the graph and its spline the new columns, hence the two
// address checks. One row makes a constant spline, so 650 nm gives the same 1.4 as the row at 600.
TEST_F(IndexelleDocTest, ACommitOfOneRowRebuildsTheSplineOverTheNewColumns) {
    CIndexelleDoc doc;
    Open(doc, "500 1.5 0.01\n600 1.4 0.02\n");
    const SRIRange range = doc.GetGraph().GetFullRange();
    ASSERT_TRUE(doc.DeleteRow("1"));
    ASSERT_TRUE(doc.CommitTable());
    EXPECT_EQ(doc.GetRowCount(), 1);
    EXPECT_EQ(doc.GetGraph().GetPointCount(), 1);
    EXPECT_EQ(doc.GetGraph().GetWavelengths(), doc.GetCommitted().wavelength.data());
    EXPECT_EQ(doc.GetGraph().GetSpline().x, doc.GetCommitted().wavelength.data());
    EXPECT_EQ(doc.GetGraph().SplineValue(650).re, 1.4);
    EXPECT_EQ(doc.GetGraph().GetFullRange(), range) << "one point has no range to show";
}

// A copied row leaves out its number and joins the other three cells with tabs. A paste overwrites
// the given row and adds none.
TEST_F(IndexelleDocTest, CopyAndPasteARow) {
    CIndexelleDoc doc;
    Open(doc, "500 1.5 0.01\n");
    EXPECT_EQ(doc.CopyRow(0), "500\t1.5\t0.01");
    EXPECT_EQ(doc.CopyRow(1), std::nullopt);
    EXPECT_EQ(doc.CopyRow(-1), std::nullopt);
    const std::string copied = *doc.CopyRow(0);

    struct SCase {
        const char* what;
        const char* table;
        int row;
        std::string text;
        // Whether the new wavelength must lie between those of the neighbouring rows. The copied
        // 500 fits between 400 and 600, but not after 510 and not before 480.
        bool check;
        // Both the expected answer of PasteRow and the expected modified flag: a refused paste
        // must leave the document unmodified.
        bool pasted;
        std::vector<std::string> cells; // of the row afterwards
    } cases[] = {
        {"between 400 and 600",
         "400 1 0\n450 1.2 0.3\n600 1.3 0\n",
         1,
         copied,
         true,
         true,
         {"2", "500", "1.5", "0.01"}},
        {"between 510 and 600",
         "400 1 0\n510 1.2 0\n520 1.1 0.3\n600 1.3 0\n",
         2,
         copied,
         true,
         false,
         {"3", "520", "1.1", "0.3"}},
        {"above the row after",
         "400 1 0\n450 1.2 0\n480 1.3 0\n",
         1,
         copied,
         true,
         false,
         {"2", "450", "1.2", "0"}},
        {"the last row: only the row before bounds it",
         "400 1 0\n450 1.2 0\n",
         1,
         "9000\t2\t0",
         true,
         true,
         {"2", "9000", "2", "0"}},
        {"Shift+Insert pastes without the check",
         "400 1 0\n510 1.2 0\n600 1.3 0\n",
         1,
         copied,
         false,
         true,
         {"2", "500", "1.5", "0.01"}},
        {"a text without tab goes whole to the wavelength",
         "400 1 0\n450 1.2 0\n600 1.3 0\n",
         1,
         "480 1.9",
         true,
         true,
         {"2", "480 1.9", "1.2", "0"}},
        {"an empty piece empties its cell, pieces after the third are dropped",
         "400 1 0\n450 1.2 0.5\n600 1.3 0\n",
         1,
         "480\t\t0.7\t99",
         true,
         true,
         {"2", "480", "", "0.7"}},
        {"no row selected", "400 1 0\n", -1, copied, true, false, {"1", "400", "1", "0"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CIndexelleDoc target;
        Open(target, c.table);
        EXPECT_EQ(target.PasteRow(c.row, c.text, c.check), c.pasted);
        // Where no row is selected, the first row is looked at instead, to show that the refused
        // paste did not land there.
        const int shown = c.row < 0 ? 0 : c.row;
        EXPECT_EQ(target.GetTable().GetRow(shown), c.cells);
        // Pasted rows are edits: closing must ask before they are lost.
        EXPECT_EQ(target.IsModified(), c.pasted);
    }
}

TEST_F(IndexelleDocTest, SaveCommitsWritesAndClearsTheModifiedFlag) {
    CIndexelleDoc doc;
    Open(doc, "500 1.5 0.01\n600 1.4 0.02\n");
    ASSERT_TRUE(Edit(doc, 1, kRIColumnRe, "1.45"));
    const std::string path = folder.Path() + "/saved.ri";
    ASSERT_TRUE(doc.SaveDocument(path));
    // Values are parted by one space and lines end in a carriage return and a line feed, although
    // the file that was opened had bare line feeds.
    EXPECT_EQ(lvxtest::FileState::Of(path).bytes, "500 1.5 0.01\r\n600 1.45 0.02\r\n");
    EXPECT_EQ(doc.GetCommitted().n, (std::vector<double>{1.5, 1.45}));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(listener.Saw("saved"));
    EXPECT_TRUE(reporter.shown.empty());

    // A table with errors saves the last valid version and shows it again.
    ASSERT_TRUE(Edit(doc, 1, kRIColumnWavelength, "450"));
    ASSERT_TRUE(doc.SaveDocument(path));
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "The table has errors!\nThe last correct version was saved."}));
    EXPECT_EQ(lvxtest::FileState::Of(path).bytes, "500 1.5 0.01\r\n600 1.45 0.02\r\n");
    EXPECT_EQ(doc.GetTable().GetCell(1, kRIColumnWavelength), "600");
    EXPECT_FALSE(doc.IsModified());
}

// The table holds one good and one bad edit, and the target is the very file the document was read
// from. A failed write must leave that file, both edits and the committed version as they were.
TEST_F(IndexelleDocTest, AFileThatCannotBeWrittenKeepsTheEditsAndTheOldFile) {
    CIndexelleDoc doc;
    Open(doc, "500 1.5 0.01\n600 1.4 0.02\n");
    const std::string path = folder.Path() + "/a.ri";
    const lvxtest::FileState before = lvxtest::FileState::Of(path);
    ASSERT_TRUE(Edit(doc, 1, kRIColumnRe, "1.45"));
    ASSERT_TRUE(Edit(doc, 0, kRIColumnWavelength, "700")); // an error the save would undo
    const CTextTable edited = doc.GetTable();
    {
        // The limit holds just for this block, so it is lifted before the checks below read the
        // file again.
        lvxtest::ScopedFileSizeLimit limit(4);
        EXPECT_FALSE(doc.SaveDocument(path));
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{"The file cannot be rewritten!"}));
    EXPECT_EQ(lvxtest::FileState::Of(path), before);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTable(), edited);
    // The good edit of n to 1.45 is not committed either, so the graph's data still match the file
    // on disk.
    EXPECT_EQ(doc.GetCommitted().n, (std::vector<double>{1.5, 1.4}));
}

TEST_F(IndexelleDocTest, SavedFilesReopenInTheFormOfTheirName) {
    // A new document without a row writes an empty file.
    {
        CIndexelleDoc empty;
        const std::string path = folder.Path() + "/empty.ri";
        ASSERT_TRUE(empty.SaveDocument(path));
        EXPECT_EQ(lvxtest::FileState::Of(path).bytes, "");
    }
    // A row after a last row at 1000 nm lies 0.001 nm beyond it; the saved file opens again
    // with both rows apart.
    CIndexelleDoc doc;
    // The .ari name makes the first n 1 - 0.2 = 0.8 in memory. In the second row 0.5 is the same
    // in both forms, so the first row is the one that tells them apart.
    Open(doc, "500 0.2 0\n1000 0.5 0.1\n", "metal.ari");
    ASSERT_TRUE(doc.InsertRow("2"));
    EXPECT_EQ(doc.GetTable().GetCell(2, kRIColumnWavelength), "1000.001");
    const std::string ari = folder.Path() + "/copy.ARI";
    const std::string ri = folder.Path() + "/copy.ri";
    // One document is saved under two names, and the ending of the target decides the form: .ARI
    // writes 1 - 0.8 as 0.2, and .ri writes 0.8 itself.
    ASSERT_TRUE(doc.SaveDocument(ari));
    ASSERT_TRUE(doc.SaveDocument(ri));
    EXPECT_EQ(lvxtest::FileState::Of(ari).bytes,
              "500 0.2 0\r\n1000 0.5 0.1\r\n1000.001 0.5 0.1\r\n");
    EXPECT_EQ(lvxtest::FileState::Of(ri).bytes,
              "500 0.8 0\r\n1000 0.5 0.1\r\n1000.001 0.5 0.1\r\n");
    for (const std::string& path : {ari, ri}) {
        CIndexelleDoc again;
        again.OpenDocument(path);
        ASSERT_TRUE(again.ReadTable()) << path;
        // The save committed the inserted row, so three rows are compared. Both forms must give
        // the same n, as the .ari reader turns 0.2 back into 0.8.
        EXPECT_EQ(again.GetCommitted(), doc.GetCommitted()) << path;
    }
}

// The second document commits last, before the first graph is read. If the two shared their spline
// data, the first would now answer with the second one's rows.
TEST_F(IndexelleDocTest, TwoDocumentsKeepTheirOwnSpline) {
    CIndexelleDoc first, second;
    Open(first, "500 1.5 0.01\n600 1.4 0.02\n700 1.2 0.05\n", "first.ri");
    Open(second, "300 2.5 1\n400 2.4 2\n", "second.ri");
    ASSERT_TRUE(Edit(first, 2, kRIColumnRe, "1.1"));
    ASSERT_TRUE(first.CommitTable());
    ASSERT_TRUE(Edit(second, 1, kRIColumnIm, "3"));
    ASSERT_TRUE(second.CommitTable());
    // The first graph still draws its own rows after the second one's commit.
    const double firstRows[][3] = {{500, 1.5, 0.01}, {600, 1.4, 0.02}, {700, 1.1, 0.05}};
    for (const auto& r : firstRows) {
        EXPECT_NEAR(first.GetGraph().SplineValue(r[0]).re, r[1], 1e-12);
        EXPECT_NEAR(first.GetGraph().SplineValue(r[0]).im, r[2], 1e-12);
    }
    EXPECT_NEAR(second.GetGraph().SplineValue(400).im, 3, 1e-12);
    // Compares addresses, not values: each spline must refer to storage of its own.
    EXPECT_NE(first.GetGraph().GetSpline().y, second.GetGraph().GetSpline().y);
}

} // namespace
