// Indexelle's documents and their files through the windows: a new document, Save and Save As
// with the file dialog answered by script, names without an ending, a save that cannot be
// written, and the question before a modified document closes.
#include "indexelle/app/ri_file_dialogs.h"
#include "indexelle/app/tests/indexelle_test_support.h"
#include "indexelle/indexelle_commands.h"
#include "indexelle/ri_library_file.h"

#include <wx/listctrl.h>

namespace {

using lvxtest::CRunningIndexelle;
using lvxtest::IndexelleHome;
using Rows = std::vector<std::vector<std::string>>;

std::vector<std::string> Headings(CListCtrlEx* list) {
    std::vector<std::string> headings;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, item);
        headings.push_back(std::string(item.GetText().utf8_str()));
    }
    return headings;
}

TEST(IndexelleFiles, ANewDocumentShowsTheFourColumnsAndSavesAnEmptyFileUnderANameWithRi) {
    IndexelleHome home;
    CRunningIndexelle run;
    ASSERT_TRUE(run.Command(kCmdFileNew));
    ASSERT_EQ(run.DocumentCount(), 1);
    EXPECT_EQ(run.Active()->GetTitle(), "Indexelle1");
    EXPECT_EQ(run.Frame()->GetOpenDocumentCount(), 1);
    ASSERT_NE(run.List(), nullptr);
    EXPECT_EQ(Headings(run.List()), (std::vector<std::string>{"No.", "Wavel.(nm)", "Re", "Im"}));
    EXPECT_EQ(run.List()->GetItemCount(), 0);
    EXPECT_FALSE(run.Active()->Core().HasTable());

    // Save asks for a name (the document's title proposed); typed without an ending, it
    // takes the first filter's.
    const std::string typed = home.Files() + "/empty";
    lvxtest::AnswerNextFileDialog(typed);
    ASSERT_TRUE(run.Command(kCmdFileSave));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    ASSERT_TRUE(std::filesystem::exists(typed + ".ri"));
    EXPECT_FALSE(std::filesystem::exists(typed));
    EXPECT_EQ(IndexelleHome::Read(typed + ".ri"), "");
    EXPECT_EQ(run.Active()->GetTitle(), "empty.ri");
    EXPECT_EQ(run.Active()->GetFilename().utf8_string(), typed + ".ri");
    lvxtest::Pump(std::chrono::milliseconds(50));
    EXPECT_EQ(run.Frame()->GetTitle(), "Indexelle - empty.ri");
    EXPECT_TRUE(run.messages.shown.empty());

    // The next new document has the next number.
    ASSERT_TRUE(run.Command(kCmdFileNew));
    EXPECT_EQ(run.Active()->GetTitle(), "Indexelle2");
}

TEST(IndexelleFiles, NamesWithoutAnEndingTakeTheChosenFilters) {
    // The ending rule behind the save dialog, filter by filter.
    struct SCase {
        std::string typed;
        int filter;
        const char* saved;
    } cases[] = {
        {"/d/glass", 0, "/d/glass.ri"},      {"/d/glass", 1, "/d/glass.ari"},
        {"/d/glass", 2, "/d/glass.ri"},      {"/d/glass.ri", 1, "/d/glass.ri"},
        {"/d/glass.txt", 0, "/d/glass.txt"}, {"/d.x/glass", 0, "/d.x/glass.ri"},
        {"/d/.ri", 0, "/d/.ri.ri"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.typed +
                      EndingFor(c.typed, kRILibraryFileFilter, c.filter, kRILibraryDefaultEnding),
                  c.saved)
            << c.typed << " " << c.filter;
}

TEST(IndexelleFiles, SaveAsTakesTheNewNameAndSaveThenWritesToIt) {
    IndexelleHome home;
    const std::string first = home.File("first.ri", "500 1.5 0.01\n600 1.4 0.02\n");
    CRunningIndexelle run({first});
    ASSERT_EQ(run.DocumentCount(), 1);
    CIndexelleDoc& doc = run.Active()->Core();
    const std::string edited = "1.45";
    ASSERT_TRUE(doc.EndCellEdit(0, 2, &edited));
    EXPECT_TRUE(run.Active()->IsModified());

    const std::string second = home.Files() + "/second.ari";
    lvxtest::AnswerNextFileDialog(second);
    ASSERT_TRUE(run.Command(kCmdFileSaveAs));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(run.Active()->GetFilename().utf8_string(), second);
    EXPECT_EQ(run.Active()->GetTitle(), "second.ari");
    EXPECT_FALSE(run.Active()->IsModified());
    // Written in the form of its ending (1 - n), its lines ended as the library files end them.
    EXPECT_EQ(IndexelleHome::Read(second), "500 -0.45 0.01\r\n600 -0.4 0.02\r\n");
    EXPECT_EQ(IndexelleHome::Read(first), "500 1.5 0.01\n600 1.4 0.02\n");
    EXPECT_EQ(run.app.GetRecentFiles().GetFiles().front(), second);

    // Save now writes there without asking (an unscripted dialog would fail the test).
    const std::string again = "1.3";
    ASSERT_TRUE(doc.EndCellEdit(1, 2, &again));
    ASSERT_TRUE(run.Command(kCmdFileSave));
    EXPECT_EQ(IndexelleHome::Read(second), "500 -0.45 0.01\r\n600 -0.3 0.02\r\n");
    EXPECT_EQ(IndexelleHome::Read(first), "500 1.5 0.01\n600 1.4 0.02\n");
    EXPECT_TRUE(run.messages.shown.empty());
}

TEST(IndexelleFiles, ASaveIntoAFolderThatTakesNoFileLeavesTheDocumentModified) {
    IndexelleHome home;
    CRunningIndexelle run;
    ASSERT_TRUE(run.Command(kCmdFileNew));
    run.Active()->Core().InsertRow("0");
    ASSERT_TRUE(run.Active()->IsModified());
    // No file can be made there, for root as for anyone.
    lvxtest::AnswerNextFileDialog("/proc/self/glass.ri");
    ASSERT_TRUE(run.Command(kCmdFileSaveAs));
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"The file cannot be rewritten!"}));
    EXPECT_TRUE(run.Active()->IsModified());
    EXPECT_EQ(run.Active()->GetTitle(), "Indexelle1");
    EXPECT_TRUE(run.app.GetRecentFiles().GetFiles().empty());

    // Closing it still asks; Cancel keeps it open.
    run.messages.answers = {EMessageAnswer::Cancel};
    ASSERT_TRUE(run.Command(kCmdFileClose));
    EXPECT_EQ(run.Texts().back(), "Save changes to Indexelle1?");
    EXPECT_EQ(run.DocumentCount(), 1);
    // No closes it without a second question.
    run.ForgetMessages();
    run.messages.answers = {EMessageAnswer::No};
    ASSERT_TRUE(run.Command(kCmdFileClose));
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"Save changes to Indexelle1?"}));
    EXPECT_EQ(run.DocumentCount(), 0);
    EXPECT_EQ(run.Frame()->GetOpenDocumentCount(), 0);
}

TEST(IndexelleFiles, ATableWithErrorsSavesTheLastCorrectVersion) {
    IndexelleHome home;
    const std::string path = home.File("glass.ri", "500 1.5 0\n600 1.4 0\n");
    CRunningIndexelle run({path});
    CIndexelleDoc& doc = run.Active()->Core();
    const std::string bad = "abc";
    ASSERT_TRUE(doc.EndCellEdit(1, 1, &bad)); // a wavelength of 0
    ASSERT_TRUE(run.Command(kCmdFileSave));
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{
                               "The table has errors!\nThe last correct version was saved."}));
    EXPECT_EQ(IndexelleHome::Read(path), "500 1.5 0\r\n600 1.4 0\r\n");
    EXPECT_EQ(run.Rows(), (Rows{{"1", "500", "1.5", "0"}, {"2", "600", "1.4", "0"}}));
}

} // namespace
