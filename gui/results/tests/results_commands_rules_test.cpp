// The results commands' decisions and file work without a display: the default report names,
// where the selection goes after a removal, copying a result's files to a folder and taking
// one into the results folder (names refused, files to themselves, stale side files, failed
// copies), and a text report that cannot be written.
#include "gui/core/result_file_names.h"
#include "gui/core/tests/results_folder_fixture.h"
#include "gui/results/memory_results_tree.h"
#include "gui/results/results_commands_rules.h"
#include "platform/tests/write_failure.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, the same as an empty file, so the tests
// check that a file is absent with fs::exists, not with this.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The temporary stream is closed at the end of the statement, so
// the bytes are in the file before the next line runs. A failed write isn't reported.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ResultsCommandsRules, ReportNamesAreTheTaskNameAndTheKind) {
    struct SCase {
        std::string (*make)(const std::string&);
        const char* expected;
    };
    // The file names carry ".txt" and the export names carry no extension; otherwise the two names
    // of a pair are equal.
    const SCase cases[] = {
        {&MakeFarFieldReportFileName, "R1 Far Field Parameters.txt"},
        {&MakeFarFieldReportExportName, "R1 Far Field Parameters"},
        {&MakeNearFieldReportFileName, "R1 Near Field Parameters.txt"},
        {&MakeNearFieldReportExportName, "R1 Near Field Parameters"},
        {&MakeInputReportFileName, "R1 Input Parameters.txt"},
        {&MakeInputReportExportName, "R1 Input Parameters"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.make("R1"), c.expected);
}

TEST(ResultsCommandsRules, SelectionAfterARemovalIsNextElsePreviousElseTheFolder) {
    CMemoryResultsTree tree;
    const TreeHandle result = tree.AddTop("R");
    const TreeHandle folder =
        tree.Insert(result, kNoTreeItem, "Graphs", 173, 174, kGraphsFolderItem);
    const TreeHandle a = tree.Insert(folder, kNoTreeItem, "a", 167, 167, kGraphItem);
    const TreeHandle b = tree.Insert(folder, kNoTreeItem, "b", 167, 167, kGraphItem);
    const TreeHandle c = tree.Insert(folder, kNoTreeItem, "c", 167, 167, kGraphItem);
    // A second folder with a single item, for the case where no sibling is left to select.
    const TreeHandle lone = tree.Insert(result, kNoTreeItem, "Tables", 173, 174, kTablesFolderItem);
    const TreeHandle only = tree.Insert(lone, kNoTreeItem, "t", 182, 182, kTableItem);
    struct SCase {
        TreeHandle removed;
        TreeHandle expected;
    };
    // Nothing is removed from the tree, so every case sees the same siblings: a has b after it, c
    // is last and falls back to b, "t" is alone and gives its folder. No item in gives no item
    // out.
    const SCase cases[] = {{a, b}, {b, c}, {c, b}, {only, lone}, {kNoTreeItem, kNoTreeItem}};
    for (const SCase& k : cases)
        EXPECT_EQ(SelectionAfterRemoval(tree, k.removed), k.expected) << tree.TextOf(k.removed);
}

// Adds to the results folder fixture a second folder outside it, as the target of copies and the
// source of obtained results. The bytes of each file name the result they came from, so a copy
// under another name can still be traced to R1.
class ResultFilesRules : public ResultsFolderTest {
protected:
    void SetUp() override {
        ResultsFolderTest::SetUp();
        // Ends with a slash because the tests append file names directly.
        other = temp.Path() + "/other/";
        fs::create_directories(other);
        // R1 with graphs and orders, no 3D graphs and no tables.
        Put("R1.lvx", "task R1");
        Put("R1 Graphs.dat", "graphs R1");
        Put("R1 Orders.dat", "orders R1");
    }
    std::string other;
};

TEST_F(ResultFilesRules, ACopyOntoItsOwnTaskFileCopiesNothing) {
    const SResultCopy copy = CopyResultFiles(folder, "R1", folder + "R1.lvx");
    EXPECT_TRUE(copy.toItself);
    EXPECT_FALSE(copy.announce);
    EXPECT_EQ(Bytes("R1.lvx"), "task R1");
}

TEST_F(ResultFilesRules, ACopyThroughALinkToItselfLeavesEveryFileWhole) {
    // Another spelling of the same folder: the copy reads each file to its end before it
    // replaces it.
    const std::string alias = temp.Path() + "/alias";
    // The results folder's path ends with a slash, so parent_path() only strips that slash: the
    // link points to the results folder itself, not to the folder above it.
    fs::create_directory_symlink(fs::path(folder).parent_path(), alias);
    const SResultCopy copy = CopyResultFiles(folder, "R1", alias + "/R1.lvx");
    // The check for a copy onto itself doesn't see through the link, so the files really are
    // copied over themselves here.
    EXPECT_FALSE(copy.toItself);
    EXPECT_TRUE(copy.ok);
    EXPECT_FALSE(copy.announce);
    EXPECT_EQ(Bytes("R1.lvx"), "task R1");
    EXPECT_EQ(Bytes("R1 Graphs.dat"), "graphs R1");
    EXPECT_EQ(Bytes("R1 Orders.dat"), "orders R1");
    EXPECT_EQ(Listing(), (std::set<std::string>{"R1.lvx", "R1 Graphs.dat", "R1 Orders.dat"}));
}

TEST_F(ResultFilesRules, ACopyElsewhereTakesTheSideFilesAndDropsStaleOnes) {
    // R1 has neither tables nor 3D graphs, so nothing would overwrite these two. Left in place,
    // they would pass for side files of the new R2.
    Write(other + "R2 Tables.dat", "stale tables");
    Write(other + "3DR2 Graphs.dat", "stale 3D");
    const SResultCopy copy = CopyResultFiles(folder, "R1", other + "R2.lvx");
    EXPECT_TRUE(copy.ok);
    // The target lies outside the results folder, so there is no new result to announce.
    EXPECT_FALSE(copy.announce);
    EXPECT_EQ(copy.newName, "R2");
    EXPECT_EQ(Read(other + "R2.lvx"), "task R1");
    EXPECT_EQ(Read(other + "R2 Graphs.dat"), "graphs R1");
    EXPECT_EQ(Read(other + "R2 Orders.dat"), "orders R1");
    EXPECT_FALSE(fs::exists(other + "R2 Tables.dat"));
    EXPECT_FALSE(fs::exists(other + "3DR2 Graphs.dat"));
}

TEST_F(ResultFilesRules, ACopyIntoTheResultsFolderIsAnnouncedOnlyAsANewResult) {
    const SResultCopy fresh = CopyResultFiles(folder, "R1", folder + "R2.lvx");
    EXPECT_TRUE(fresh.ok);
    EXPECT_TRUE(fresh.announce);
    EXPECT_EQ(Bytes("R2 Graphs.dat"), "graphs R1");
    // Over a result that was there already: copied, not announced again.
    const SResultCopy again = CopyResultFiles(folder, "R1", folder + "R2.lvx");
    EXPECT_TRUE(again.ok);
    EXPECT_FALSE(again.announce);
}

TEST_F(ResultFilesRules, NamesTheResultsFolderCannotListCopyNothing) {
    // The first two names hold wildcard characters; the last is a lone dot before ".lvx".
    for (const char* file : {"a?b.lvx", "a*.lvx", "..lvx"}) {
        const SResultCopy copy = CopyResultFiles(folder, "R1", folder + file);
        EXPECT_TRUE(copy.refused) << file;
        EXPECT_FALSE(copy.ok) << file;
        EXPECT_FALSE(copy.announce) << file;
        // The source file exists, so the refusal comes from the name and not from a missing file.
        Write(other + file, "task");
        const SResultObtain obtain = ObtainResultFiles(folder, other + file);
        EXPECT_TRUE(obtain.refused) << file;
        EXPECT_FALSE(obtain.arrived) << file;
    }
    EXPECT_EQ(Listing(), (std::set<std::string>{"R1.lvx", "R1 Graphs.dat", "R1 Orders.dat"}));
}

TEST_F(ResultFilesRules, AnObtainTakesTheResultAndItsSideFilesOnce) {
    Write(other + "R3.lvx", "task R3");
    Write(other + "R3 Tables.dat", "tables R3");
    const SResultObtain obtain = ObtainResultFiles(folder, other + "R3.lvx");
    EXPECT_TRUE(obtain.arrived);
    EXPECT_TRUE(obtain.ok);
    EXPECT_EQ(Bytes("R3.lvx"), "task R3");
    EXPECT_EQ(Bytes("R3 Tables.dat"), "tables R3");
    EXPECT_FALSE(Exists("R3 Graphs.dat"));
    // Present now: nothing copied over it.
    Write(other + "R3.lvx", "newer R3");
    // The source now differs from the copy taken before, so an overwrite would show in the bytes.
    const SResultObtain again = ObtainResultFiles(folder, other + "R3.lvx");
    EXPECT_TRUE(again.exists);
    EXPECT_FALSE(again.arrived);
    EXPECT_EQ(Bytes("R3.lvx"), "task R3");
}

TEST_F(ResultFilesRules, AnObtainWhoseCopyFailsListsNothing) {
    // The task file cannot be written whole (as on a full disk).
    Write(other + "R4.lvx", std::string(4096, 'x'));
    // Declared outside the block so that the outcome is checked after the limit has ended. The
    // 4096-byte source is written before the limit of 1024 begins, or it would be cut short
    // itself.
    SResultObtain obtain;
    {
        lvxtest::ScopedFileSizeLimit limit(1024);
        obtain = ObtainResultFiles(folder, other + "R4.lvx");
    }
    EXPECT_FALSE(obtain.arrived);
    EXPECT_FALSE(obtain.ok);
    // An exact listing also catches a partial R4.lvx or a leftover temporary file.
    EXPECT_EQ(Listing(), (std::set<std::string>{"R1.lvx", "R1 Graphs.dat", "R1 Orders.dat"}));
}

TEST_F(ResultFilesRules, AReportThatCannotBeWrittenLeavesNoFileAndTheOldOneAsItWas) {
    const auto report = [](FILE* f) { return std::fputs("report\n", f) >= 0; };
    ASSERT_TRUE(WriteTextReportFile(other + "r.txt", report));
    EXPECT_EQ(Read(other + "r.txt"), "report\n");
    // A writer that fails keeps the old report.
    EXPECT_FALSE(WriteTextReportFile(other + "r.txt", [](FILE* f) {
        // Some output precedes the failure, so a report written straight into r.txt would now read
        // "half".
        std::fputs("half", f);
        return false;
    }));
    EXPECT_EQ(Read(other + "r.txt"), "report\n");
    // A report cut short by the disk: no new file, the old one as it was.
    const auto large = [](FILE* f) { return std::fputs(std::string(8192, 'r').c_str(), f) >= 0; };
    {
        // The report has 8192 bytes against a limit of 1024, tried once on a new name and once
        // over an existing report.
        lvxtest::ScopedFileSizeLimit limit(1024);
        EXPECT_FALSE(WriteTextReportFile(other + "new.txt", large));
        EXPECT_FALSE(WriteTextReportFile(other + "r.txt", large));
    }
    EXPECT_FALSE(fs::exists(other + "new.txt"));
    EXPECT_EQ(Read(other + "r.txt"), "report\n");
    // Only r.txt was written successfully in this folder, so one entry is expected.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(other))
        ++files;
    EXPECT_EQ(files, 1u) << "a temporary file was left";
    // A folder without write permission, for a user the system holds to permissions.
    ::chmod(other.c_str(), 0555);
    // Root passes this check despite mode 0555, and the writes below would then succeed, so the
    // test restores the mode and ends here.
    if (::access(other.c_str(), W_OK) == 0) {
        ::chmod(other.c_str(), 0755);
        return;
    }
    EXPECT_FALSE(WriteTextReportFile(other + "new.txt", report));
    // Only the folder's mode changed, so r.txt could still be opened and overwritten in place. The
    // expected failure comes from the folder, where no replacement file can be created.
    EXPECT_FALSE(WriteTextReportFile(other + "r.txt", report));
    ::chmod(other.c_str(), 0755);
    EXPECT_FALSE(fs::exists(other + "new.txt"));
    EXPECT_EQ(Read(other + "r.txt"), "report\n");
}

} // namespace
