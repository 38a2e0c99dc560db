// A Sulcarel document's files: every type saved and opened again, Save As followed by Save
// writing the new file and never the original, Save asking for a name, a save that cannot be
// written leaving the document modified, the question before a modified document closes.
#include "sulcarel/app/tests/sulcarel_test_files.h"
#include "sulcarel/app/tests/sulcarel_test_support.h"
#include "sulcarel/profile_cell_text.h"

namespace {

using lvxtest::CEditorTestHome;
using lvxtest::CRunningSulcarel;
using Rows = std::vector<std::vector<std::string>>;
using namespace std::chrono_literals;

// Closes the active document, answering `answer` to the question when it asks one.
void CloseActive(CRunningSulcarel& run, EMessageAnswer answer = EMessageAnswer::No) {
    run.messages.answers.push_back(answer);
    run.Command(kCmdFileClose);
    lvxtest::Pump(30ms);
    run.messages.answers.clear();
}

// The rows as numbers where a cell holds one (a series' letter stays a text).
void ExpectSameTable(const Rows& got, const Rows& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), want[r].size()) << "row " << r;
        for (size_t c = 0; c < got[r].size(); ++c) {
            if (want[r][c] == "C" || want[r][c] == "S" || c == 0)
                EXPECT_EQ(got[r][c], want[r][c]) << "row " << r << " column " << c;
            else
                EXPECT_NEAR(CellNumber(got[r][c]), CellNumber(want[r][c]), 1e-9)
                    << "row " << r << " column " << c << ": " << got[r][c];
        }
    }
}

TEST(SulcarelFiles, EveryTypeIsSavedAndOpensAgainAsItWas) {
    for (int item = 0; item < CStartupDialog::kItemCount; ++item) {
        SCOPED_TRACE(::testing::Message() << "chooser item " << item);
        CEditorTestHome home;
        CRunningSulcarel run;
        ASSERT_NE(run.New(item), nullptr);
        const int type = run.Doc().GetType();
        const int subtype = run.Doc().GetSubtype();
        // A period other than 1, so the units of the rows count.
        run.TypePeriod("2.5");
        const Rows before = run.Rows();
        const std::string path = home.Path("saved.ggp");
        lvxtest::AnswerNextFileDialog(path);
        run.Command(kCmdFileSave); // a new document: asks for the name
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
        ASSERT_TRUE(CEditorTestHome::Exists(path));
        EXPECT_FALSE(run.Active()->IsModified());
        EXPECT_EQ(FromWx(run.Active()->GetTitle()), "saved.ggp");
        CloseActive(run);
        ASSERT_EQ(run.DocumentCount(), 0);

        ASSERT_NE(run.Open(path), nullptr);
        EXPECT_TRUE(run.Texts().empty());
        EXPECT_EQ(run.Doc().GetType(), type);
        EXPECT_EQ(run.Doc().GetSubtype(), subtype);
        EXPECT_EQ(run.Doc().GetGraph().GetPeriod(), 2.5);
        ExpectSameTable(run.Rows(), before);
    }
}

TEST(SulcarelFiles, SaveAsThenSaveWritesTheNewFileAndLeavesTheOriginalAsItWas) {
    CEditorTestHome home;
    CRunningSulcarel run;
    const std::string original = home.File("original.ggp", lvxtest::kPolygonFile);
    ASSERT_NE(run.Open(original), nullptr);
    ASSERT_TRUE(run.Type(1, 2, "0.5"));
    const std::string copy = home.Path("copy.ggp");
    lvxtest::AnswerNextFileDialog(copy);
    run.Command(kCmdFileSaveAs);
    ASSERT_TRUE(CEditorTestHome::Exists(copy));
    // The document is the new file's now.
    EXPECT_EQ(FromWx(run.Active()->GetFilename()), copy);
    EXPECT_EQ(FromWx(run.Active()->GetTitle()), "copy.ggp");

    ASSERT_TRUE(run.Type(2, 2, "0.9"));
    run.Command(kCmdFileSave); // asks nothing: the file is there
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(CEditorTestHome::Read(original), lvxtest::kPolygonFile);
    const std::string written = CEditorTestHome::Read(copy);
    // Both edits in period units (period 2): 0.5 / 2 and 0.9 / 2.
    EXPECT_NE(written.find("0.3 0.25"), std::string::npos) << written;
    EXPECT_NE(written.find("0.6 0.45"), std::string::npos) << written;
    EXPECT_FALSE(run.Active()->IsModified());
}

TEST(SulcarelFiles, SaveAsksForANameWhenTheDocumentsFileIsGone) {
    CEditorTestHome home;
    CRunningSulcarel run;
    const std::string path = home.File("gone.ggp", lvxtest::kTrapezoidFile);
    ASSERT_NE(run.Open(path), nullptr);
    std::filesystem::remove(path);
    const std::string other = home.Path("other.ggp");
    lvxtest::AnswerNextFileDialog(other);
    run.Command(kCmdFileSave);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(CEditorTestHome::Exists(other));
    EXPECT_FALSE(CEditorTestHome::Exists(path));
    // A name typed without an ending takes ".ggp".
    lvxtest::AnswerNextFileDialog(home.Path("plain"));
    run.Command(kCmdFileSaveAs);
    EXPECT_TRUE(CEditorTestHome::Exists(home.Path("plain.ggp")));
}

TEST(SulcarelFiles, ASaveThatCannotBeWrittenIsReportedAndTheDocumentStaysModified) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(7), nullptr);
    ASSERT_TRUE(run.Type(1, 2, "0.1"));
    ASSERT_TRUE(run.Active()->IsModified());
    // No process may create a file in /proc.
    EXPECT_FALSE(run.Active()->DoSave("/proc/sulcarel-profile.ggp"));
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"The file cannot be rewritten!"}));
    EXPECT_TRUE(run.Active()->IsModified());
    EXPECT_EQ(FromWx(run.Active()->GetTitle()), "Profile1");
    // So the close still asks; Cancel keeps the document.
    run.ForgetMessages();
    CloseActive(run, EMessageAnswer::Cancel);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"Save changes to Profile1?"}));
    EXPECT_EQ(run.DocumentCount(), 1);
}

} // namespace
