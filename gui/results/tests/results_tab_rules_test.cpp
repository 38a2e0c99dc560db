// The Results tab's rules without a display, as tables: the view and popup of each kind, the
// children of an opened result, the questions on the way out of a modified result answered
// from outside, renaming a result's five files (and refusing names that are not file names),
// renaming graphs and tables, where a graph or a table may be dropped and how the store's list
// follows, and the enable table of the context menu with its edge cases.
#include "common/message_reporter.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/result_file_names.h"
#include "gui/core/tests/results_folder_fixture.h"
#include "gui/results/memory_results_tree.h"
#include "gui/results/results_menu.h"
#include "gui/results/results_tab_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The kind is left unset here. A test gets a 2D or a 3D graph by the call it adds it with,
// AddGraph or AddGraph3D, and GraphNames tells them apart afterwards.
CFunctionSet Graph(const std::string& name) {
    CFunctionSet graph;
    graph.SetName(name);
    return graph;
}

// The names of the graphs of one kind text, in the store's order.
Names GraphNames(const CLvxTaskParams& store, const char* kind) {
    Names names;
    // The store keeps both kinds in one list, so a 3D graph may stand between two 2D ones.
    // Filtering keeps the relative order, which the tests on order depend on.
    for (const CFunctionSet& g : store.GetGraphs())
        if (g.GetKind() == kind)
            names.push_back(g.GetName());
    return names;
}

// Tables have no kinds, so this is the whole list in the store's order, with nothing filtered out.
Names TableNames(const CLvxTaskParams& store) {
    Names names;
    for (const CTable& t : store.GetTables())
        names.push_back(t.GetName());
    return names;
}

// The texts of the children of an item.
Names ChildTexts(const IResultsTree& tree, TreeHandle parent) {
    Names names;
    // Follows the sibling links from the first child, so only direct children are listed, not
    // their own children. An item without children gives an empty list.
    for (TreeHandle c = tree.FirstChild(parent); c != kNoTreeItem; c = tree.NextSibling(c))
        names.push_back(tree.TextOf(c));
    return names;
}

// Walks a table of kinds through ResultItemView and ResultItemPopup, then checks which rows expand
// and how a group's icons depend on the kind selected.
TEST(ResultsTabRules, EachKindHasItsViewPopupAndIcons) {
    struct SCase {
        int kind;
        int view;
        int popup;
        // Null where the kind has no popup, which also keeps the loop from looking up popup -1.
        const char* popupText;
    };
    // The last two rows are kinds without an item: 4 is a gap among the kind numbers the tree dump
    // below shows (1 to 12) and 13 lies past them. Both fall back to view 1 and report popup -1.
    const SCase cases[] = {
        {kNoResultItem, 1, 1, "Results Folder"},
        {kResultItem, 1, 1, "Results Folder"},
        {kTextReportsItem, 10, 2, "Text Report"},
        {kOrdersItem, 1, 3, "Orders"},
        {kPictureItem, 9, 3, "Orders"},
        {kTableReportItem, 12, 4, "Table Report"},
        {kGraphsFolderItem, 1, 5, "Graphs Folder"},
        {kTablesFolderItem, 1, 6, "Tables Folder"},
        {kGraphItem, 11, 7, "Graph"},
        {kTableItem, 13, 8, "Table"},
        {kGraphs3DFolderItem, 1, 9, "2D Scanning Graphs Folder"},
        {kGraph3DItem, 14, 10, "3D Graph"},
        {4, 1, -1, nullptr},
        {13, 1, -1, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(ResultItemView(c.kind), c.view);
        EXPECT_EQ(ResultItemPopup(c.kind), c.popup);
        if (c.popupText != nullptr) {
            EXPECT_EQ(ResultsMenuPopup(c.popup).text, c.popupText);
        }
    }
    // Groups expand as they are chosen; the others do not.
    for (int kind : {kOrdersItem, kGraphsFolderItem, kTablesFolderItem, kGraphs3DFolderItem})
        EXPECT_TRUE(ResultItemRow(kind)->expands) << kind;
    // ResultItemRow returns a pointer that is dereferenced unchecked, so these loops may only list
    // kinds that have a row.
    for (int kind : {kResultItem, kTextReportsItem, kPictureItem, kGraphItem, kTableItem})
        EXPECT_FALSE(ResultItemRow(kind)->expands) << kind;

    // The group icons follow the kind selected: both graph folders open for either graph.
    struct SIcons {
        int group, selected;
        SItemIcons icons;
    };
    // The first number of a pair is the icon shown now and the second the open one. A matching
    // selection lifts the first to the second: Graphs goes from 173/174 to 174/174 for a selected
    // graph and stays at 173/174 for a table. Orders selected itself keeps 138; only its children
    // turn it to 184.
    const SIcons icons[] = {
        {kGraphsFolderItem, kGraphItem, {174, 174}},
        {kGraphsFolderItem, kGraph3DItem, {174, 174}},
        {kGraphs3DFolderItem, kGraphItem, {174, 174}},
        {kGraphsFolderItem, kTableItem, {173, 174}},
        {kTablesFolderItem, kTableItem, {174, 174}},
        {kTablesFolderItem, kGraphItem, {173, 174}},
        {kOrdersItem, kPictureItem, {184, 184}},
        {kOrdersItem, kTableReportItem, {184, 184}},
        {kOrdersItem, kOrdersItem, {138, 184}},
        {kOrdersItem, kNoResultItem, {138, 184}},
    };
    for (const SIcons& c : icons)
        EXPECT_EQ(GroupItemIcons(c.group, c.selected), c.icons) << c.group << " " << c.selected;
}

TEST(ResultsTabRules, TheContextPopupsHoldTheirEntriesInOrder) {
    // Every command entry of the ten popups, sub-popups included, and no id outside the
    // results range but the print entries.
    const std::map<int, std::vector<int>> expected = {
        {1, {32828, 32832, 32830, 32831, 32829}},
        {2, {32834, 32833, 32835, 32836, 32837, 32838, 57607, 57609}},
        {3, {32839, 32840, 57607, 57609}},
        {4, {32839, 32840, 32841, 57607, 57609}},
        {5, {32844, 32842, 32843, 32848}},
        {6, {32845, 32846, 32847, 32849}},
        {7, {32850, 32851, 57607, 57609, 32856, 32852}},
        {8, {32853, 32854, 57607, 57609, 32857, 32855}},
        {9, {32888, 32889, 32909, 32891}},
        {10, {32908, 32910, 32911, 32912, 32913, 32914}},
    };
    // Comparing vectors checks the order and the count as well as the ids, so an entry moved,
    // added or dropped in a popup fails here and the table must change with it.
    for (const auto& [popup, ids] : expected)
        EXPECT_EQ(MenuCommands(ResultsMenuPopup(popup).popup), ids) << popup;
    // Popup numbers run from 1 to 10. The numbers just outside give an empty popup instead of
    // failing.
    EXPECT_TRUE(ResultsMenuPopup(0).popup.empty());
    EXPECT_TRUE(ResultsMenuPopup(11).popup.empty());
}

// Takes one result through its life in the tree: built from the store, its icons updated for a
// selection, one folder rebuilt after a removal, and closed again. The steps share one tree and
// one store, so their order matters.
TEST(ResultsTabRules, AnOpenedResultHoldsItsGroupsWithTheStoresItemsInOrder) {
    CLvxTaskParams store;
    // B goes in before A, so a tree that sorted its items by name would fail the dump below.
    for (const char* name : {"B", "A"}) {
        CFunctionSet g = Graph(name);
        ASSERT_EQ(store.AddGraph(g), 1);
    }
    // The 3D graph is added between the 2D graphs A and C, so the builder has to split one mixed
    // list: B, A and C go under Graphs and Map under 3D Graphs.
    CFunctionSet map = Graph("Map");
    ASSERT_EQ(store.AddGraph3D(map), 1);
    CFunctionSet c = Graph("C");
    ASSERT_EQ(store.AddGraph(c), 1);
    ASSERT_EQ(store.AddTable(CTable::MakeNew("T2")), 1);
    ASSERT_EQ(store.AddTable(CTable::MakeNew("T1")), 1);

    CMemoryResultsTree tree;
    // A second top item that is never opened. It shows that building and closing a result leaves
    // its neighbours as they were.
    const TreeHandle other = tree.AddTop("Other");
    const TreeHandle result = tree.AddTop("Result");
    BuildResultChildren(tree, result, store);
    // Each line of the dump is text, kind in brackets, then the two icons; a plus marks an
    // expanded item. Graphs has children and no plus, while Orders is expanded as soon as it is
    // built. Opening the result also turns its icons from 147 to 148.
    EXPECT_EQ(tree.Dump(), "Other [1] 147/147\n"
                           "Result [1] 148/148 +\n"
                           "  Text reports [3] 164/164\n"
                           "  Orders [10] 138/184 +\n"
                           "    Table report [9] 186/186\n"
                           "    Picture [2] 183/183\n"
                           "  Graphs [5] 173/174\n"
                           "    B [7] 167/167\n"
                           "    A [7] 167/167\n"
                           "    C [7] 167/167\n"
                           "  Tables [11] 173/174\n"
                           "    T2 [12] 182/182\n"
                           "    T1 [12] 182/182\n"
                           "  3D Graphs [6] 173/174\n"
                           "    Map [8] 167/167\n");
    EXPECT_EQ(tree.TextOf(FindChildOfKind(tree, result, kGraphs3DFolderItem)), "3D Graphs");
    // Other has no children, and the search by kind then gives kNoTreeItem rather than a folder of
    // the neighbouring result.
    EXPECT_EQ(FindChildOfKind(tree, other, kGraphsFolderItem), kNoTreeItem);

    // Selecting a graph opens both graph folders' icons.
    UpdateGroupIcons(tree, result, kGraphItem);
    EXPECT_EQ(tree.Node(tree.Find("Graphs")).icon, 174);
    EXPECT_EQ(tree.Node(tree.Find("3D Graphs")).icon, 174);
    // Tables keeps its closed icon, since a graph is not one of its items.
    EXPECT_EQ(tree.Node(tree.Find("Tables")).icon, 173);

    // A folder made again follows the store's list as it is now.
    ASSERT_EQ(store.RemoveGraph("A"), 1);
    // The item A is still in the tree though its graph has left the store. Selecting it makes the
    // rebuild delete the selected item, the case in which the selection has to be moved first.
    tree.Select(tree.Find("A"));
    RebuildFolderItems(tree, tree.Find("Graphs"), store);
    EXPECT_EQ(ChildTexts(tree, tree.Find("Graphs")), (Names{"B", "C"}));
    EXPECT_EQ(tree.Selected(), tree.Find("Graphs")) << "the selection moved to the folder first";

    // Closing it: the selection inside moves to the result, which is closed and childless.
    tree.Select(tree.Find("T1"));
    // The same hazard one level up: T1 is selected two levels below the result, and all levels
    // below the result go away.
    CloseResultItem(tree, result);
    EXPECT_EQ(tree.Dump(), "Other [1] 147/147\nResult [1] 147/147\n");
    EXPECT_EQ(tree.Selected(), result);
}

// ---- in a results folder

class ResultsFolderRules : public ResultsFolderTest {
protected:
    void SetUp() override {
        ResultsFolderTest::SetUp();
        // Only registers the name R in the store and makes no files. Tests that need them on disk
        // call PutResult, and the others start from an empty listing.
        ASSERT_EQ(store.AddTaskName("R"), RESULT_OK);
    }
    // The five files of result `name`, each holding its own kind's text.
    void PutResult(const std::string& name) {
        // The text carries both the kind and the name, so after a rename the bytes show where a
        // file came from: "graphs R" found under T's name proves that R's file was moved there.
        Put(MakeTaskFileName(name), "task " + name);
        Put(MakeGraphsFileName(name), "graphs " + name);
        Put(MakeGraphs3DFileName(name), "3D " + name);
        Put(MakeOrdersFileName(name), "orders " + name);
        Put(MakeTablesFileName(name), "tables " + name);
    }
    // Every file in the folder and beside it, with its bytes.
    std::map<std::string, std::string> Everything() const {
        // Keyed by path, so comparing two such maps finds files that were added, removed, renamed
        // or rewritten. A file reached from both starting directories has one entry for the same
        // path.
        std::map<std::string, std::string> files;
        const std::filesystem::path results(folder);
        for (const auto& at : {results, results.parent_path().parent_path()})
            for (const auto& e : std::filesystem::recursive_directory_iterator(at)) {
                // Directories have no bytes to compare; the recursive iterator still descends into
                // them.
                if (!e.is_regular_file())
                    continue;
                // Binary mode keeps line ends as they are on disk, so a changed line end counts as
                // a difference.
                std::ifstream in(e.path(), std::ios::binary);
                files[e.path().string()] = {std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
            }
        return files;
    }

    CLvxTaskParams store;
    // Must stay declared before the scoped member, which is given its address. Members are
    // destroyed in reverse order, so the reporter outlives the object that points to it.
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scoped{&reporter};
};

// Runs SaveBeforeLeavingResult once for each row with prepared answers, then compares its verdict,
// the questions, the other messages and the files written.
TEST_F(ResultsFolderRules, LeavingAModifiedResultAsksInOrderAndSavesWhatIsAnswered) {
    using A = EMessageAnswer;
    const std::string graphs = "Graphs have been modified. Save?";
    const std::string tables = "Tables have been modified. Save?";
    const std::string orders = "Order report settings have been modified. Save?";
    struct SCase {
        const char* name;
        // Which parts of the result are modified in this case. Each true flag calls for one
        // question, in the order graphs, tables, order settings.
        bool graph3D, table, order;
        // Given out one for each question, in that order. A list that ends in Cancel may be
        // shorter than the number of modified parts, because nothing is asked after a Cancel.
        std::vector<A> answers;
        // A directory in the way of the side file of that name makes its save fail.
        std::string blocked;
        // True when the result may be left, false when it has to stay open.
        bool verdict;
        Names asked;
        Names told;
        // A set, because Listing gives names without regard to the order in which they were
        // written.
        std::set<std::string> written;
    };
    // Cancel ends the questions at once, but a failed save does not. In the row with the blocked
    // 3D file, the answers Yes and Yes still write the 2D graphs and the tables, the failure is
    // told once, and only the verdict turns to false. No counts as an answer that lets the user
    // leave, so three times No gives true and writes nothing.
    const SCase cases[] = {
        {"nothing modified", false, false, false, {}, "", true, {}, {}, {}},
        {"only a 3D graph, Yes: both graph files",
         true,
         false,
         false,
         {A::Yes},
         "",
         true,
         {graphs},
         {},
         {MakeGraphs3DFileName("R"), MakeGraphsFileName("R")}},
        {"only a 3D graph, Cancel: nothing",
         true,
         false,
         false,
         {A::Cancel},
         "",
         false,
         {graphs},
         {},
         {}},
        {"all three, No to each",
         true,
         true,
         true,
         {A::No, A::No, A::No},
         "",
         true,
         {graphs, tables, orders},
         {},
         {}},
        {"all three, Cancel at the tables",
         true,
         true,
         true,
         {A::No, A::Cancel},
         "",
         false,
         {graphs, tables},
         {},
         {}},
        {"the graph save fails: stays after the other questions",
         true,
         true,
         false,
         {A::Yes, A::Yes},
         MakeGraphs3DFileName("R"),
         false,
         {graphs, tables},
         {"Can't save graphs 3D!"},
         {MakeGraphsFileName("R"), MakeTablesFileName("R")}},
        {"the order settings save fails: stays",
         false,
         false,
         true,
         {A::Yes},
         MakeOrdersFileName("R"),
         false,
         {orders},
         {"Can't save order report settings!"},
         {}},
        {"orders, Yes",
         false,
         false,
         true,
         {A::Yes},
         "",
         true,
         {orders},
         {},
         {MakeOrdersFileName("R")}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty folder, so whatever is listed at the end was put there by
        // that case.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (!c.blocked.empty())
            std::filesystem::create_directory(Path(c.blocked));
        // A store of its own for each case instead of the fixture's, so modified marks and items
        // do not carry over from the row before.
        CLvxTaskParams s;
        ASSERT_EQ(s.AddTaskName("R"), RESULT_OK);
        // An unmodified 2D graph beside the modified 3D one.
        if (c.graph3D) {
            CFunctionSet g = Graph("G");
            ASSERT_EQ(s.AddGraph(g), 1);
            CFunctionSet m = Graph("Map");
            ASSERT_EQ(s.AddGraph3D(m), 1);
            // The last argument 0 marks the graphs as unmodified. Position 1 is then marked alone,
            // and that is the 3D graph because G was added first. Without the reset, the 2D graph
            // might count as modified too and the case would prove less.
            s.SetGraphsModified(1, 1, 0);
            s.GetGraphAt(1).SetModified(true);
        }
        if (c.table) {
            ASSERT_EQ(s.AddTable(CTable::MakeNew("T")), 1);
            // Here the last argument is 1, which marks the table as modified, unlike the call for
            // the graphs above.
            s.SetTablesModified(1, 0, 1);
        }
        if (c.order)
            s.SetOrderSettingsModified();
        // The reporter belongs to the fixture and lives through all cases, so both the messages
        // recorded and the answers waiting are replaced before each run.
        reporter.shown.clear();
        reporter.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(SaveBeforeLeavingResult(s), c.verdict);
        Names asked, told;
        for (const SMessageBox& box : reporter.shown) {
            // The buttons separate the two sorts of message: a box with Yes, No and Cancel is a
            // question, and anything else is a notice, such as a failed save.
            if (box.buttons == EMessageButtons::YesNoCancel) {
                EXPECT_EQ(box.icon, EMessageIcon::Question);
                asked.push_back(box.text);
            } else {
                told.push_back(box.text);
            }
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(told, c.told);
        std::set<std::string> written;
        // The directory put in the way is listed like a file, so it is left out here; otherwise
        // the blocked name would count as written.
        for (const std::string& name : Listing())
            if (name != c.blocked)
                written.insert(name);
        EXPECT_EQ(written, c.written);
    }
    // Only a selection towards another result leaves the open one.
    EXPECT_TRUE(LeavesOpenResult(true, kResultItem, false));
    // The third argument says that the item selected belongs to the open result. Then, or when the
    // item is no result, or when no result is open, there is nothing to leave and nothing to ask.
    EXPECT_FALSE(LeavesOpenResult(true, kResultItem, true));
    EXPECT_FALSE(LeavesOpenResult(true, kGraphItem, false));
    EXPECT_FALSE(LeavesOpenResult(false, kResultItem, false));
}

TEST_F(ResultsFolderRules, RenamingAResultRenamesItsFiveFilesAndTheStoresName) {
    // Q comes after R in the list, so the check on the names can tell a rename in place (T, Q)
    // from a removal followed by an append (Q, T).
    ASSERT_EQ(store.AddTaskName("Q"), RESULT_OK);
    PutResult("R");
    Put(MakeTaskFileName("Q"), "task Q");
    // A side file left from an earlier "T" is replaced by R's.
    Put(MakeGraphsFileName("T"), "old graphs");
    EXPECT_EQ(RenameResult(store, "R", "T"), EResultRename::Renamed);
    EXPECT_TRUE(reporter.shown.empty());
    // The whole folder is compared, so a file left under R's name would fail as surely as a
    // missing one. Q's file has to come through untouched.
    EXPECT_EQ(Listing(), (std::set<std::string>{"T.lvx", "T Graphs.dat", "3DT Graphs.dat",
                                                "T Orders.dat", "T Tables.dat", "Q.lvx"}));
    EXPECT_EQ(Bytes(MakeGraphsFileName("T")), "graphs R");
    EXPECT_EQ(Bytes(MakeGraphs3DFileName("T")), "3D R");
    EXPECT_EQ(store.GetNames(), (Names{"T", "Q"})) << "in the old name's place";
    EXPECT_EQ(store.GetTaskName(), "T");

    // A result without side files renames its task file alone.
    ASSERT_EQ(store.RenameTaskName("T", "Q2"), 1);
    EXPECT_EQ(RenameResult(store, "Q", "Q3"), EResultRename::Renamed);
    EXPECT_TRUE(std::filesystem::exists(Path("Q3.lvx")));
    EXPECT_EQ(store.GetNames(), (Names{"Q2", "Q3"}));
}

// Each refused or needless rename must leave the disk and the store exactly as they were, and tell
// the user at most one thing.
TEST_F(ResultsFolderRules, ANameThatIsNoFileNameOrIsTakenChangesNothing) {
    const std::string invalid = "Invalid file name, please specify another name for results";
    PutResult("R");
    // S exists as files only and is never added to the store, so the NameTaken outcome has to come
    // from looking in the folder.
    PutResult("S");
    // Files beside the folder named as "../x" would make them.
    std::filesystem::create_directories(Path("../x-folder"));
    // The stream is a temporary and closes at the end of the statement, so its bytes are on disk
    // before Everything takes its snapshot.
    std::ofstream(Path("../x Graphs.dat")) << "beside";
    struct SCase {
        std::string name;
        EResultRename outcome;
        // The pointers taken from the string "invalid" stay good because that string is declared
        // before the table and is not changed.
        const char* told; // null: nothing
        EMessageIcon icon;
    };
    // A new name equal to the old one and an empty name are no errors: both come back as Unchanged
    // without a message. A taken name gives a warning, while a name that cannot be a file name
    // gives an information box.
    const SCase cases[] = {
        {"S", EResultRename::NameTaken, "Results with specified name already exist!",
         EMessageIcon::Warning},
        {"../x", EResultRename::NameRefused, invalid.c_str(), EMessageIcon::Information},
        {"a?b", EResultRename::NameRefused, invalid.c_str(), EMessageIcon::Information},
        {"a*", EResultRename::NameRefused, invalid.c_str(), EMessageIcon::Information},
        {".", EResultRename::NameRefused, invalid.c_str(), EMessageIcon::Information},
        {"..", EResultRename::NameRefused, invalid.c_str(), EMessageIcon::Information},
        // One component, but longer than a file name may be.
        {std::string(300, 'n'), EResultRename::NameRefused, invalid.c_str(),
         EMessageIcon::Information},
        {"R", EResultRename::Unchanged, nullptr, EMessageIcon::None},
        {"", EResultRename::Unchanged, nullptr, EMessageIcon::None},
    };
    // Taken once, before the first case. Every case is held against the same state, so damage done
    // by one rename cannot become the baseline for the next.
    const auto before = Everything();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.shown.clear();
        EXPECT_EQ(RenameResult(store, "R", c.name), c.outcome);
        if (c.told == nullptr) {
            EXPECT_TRUE(reporter.shown.empty());
        } else {
            // An assertion that stops the test, since the lines below read the first message and
            // there must be one.
            ASSERT_EQ(reporter.shown.size(), 1u);
            EXPECT_EQ(reporter.shown[0].text, c.told);
            EXPECT_EQ(reporter.shown[0].icon, c.icon);
        }
        EXPECT_EQ(Everything(), before) << "every file inside and beside the folder as it was";
        EXPECT_EQ(store.GetNames(), (Names{"R"}));
        EXPECT_EQ(store.GetTaskName(), "R");
    }
}

TEST_F(ResultsFolderRules, ASideFileThatCannotMoveIsToldAndTheResultStillFollowsItsTaskFile) {
    PutResult("R");
    // A directory of the new name's tables file that holds a file cannot be replaced.
    std::filesystem::create_directories(Path(MakeTablesFileName("T")) + "/inside");
    // The outcome is neither a success nor a refusal: the task file and the other side files have
    // moved, and there is no going back to R for the sake of one file.
    EXPECT_EQ(RenameResult(store, "R", "T"), EResultRename::SideFileFailed);
    ASSERT_EQ(reporter.shown.size(), 1u);
    // Only the name of the file is looked for, so the wording around it can change without
    // breaking the test.
    EXPECT_NE(reporter.shown[0].text.find("R Tables.dat"), std::string::npos)
        << reporter.shown[0].text;
    EXPECT_TRUE(Exists("T.lvx"));
    EXPECT_TRUE(Exists("T Orders.dat"));
    EXPECT_TRUE(Exists("R Tables.dat")) << "left under the old name";
    // The store takes the new name in spite of the failure, because the task file is now T.lvx and
    // a store still saying R would point at nothing.
    EXPECT_EQ(store.GetTaskName(), "T");
}

// A new graph name is checked against the graphs of both kinds, and a new table name against the
// tables. A rename marks only the item it changed, and a refusal marks nothing.
TEST_F(ResultsFolderRules, GraphsAndTablesAreRenamedUniquelyOverBothKinds) {
    for (const char* name : {"G", "H"}) {
        CFunctionSet g = Graph(name);
        ASSERT_EQ(store.AddGraph(g), 1);
    }
    CFunctionSet map = Graph("Map");
    ASSERT_EQ(store.AddGraph3D(map), 1);
    ASSERT_EQ(store.AddTable(CTable::MakeNew("T")), 1);
    ASSERT_EQ(store.AddTable(CTable::MakeNew("U")), 1);
    // Clears the marks of graphs and tables, so that the counts checked below come from the
    // renames alone.
    store.SetGraphsModified(1, 1, 0);
    store.SetTablesModified(1, 1, 0);
    // GetGraphs gives a const list, so the cast is needed to set the saved names in place. Each
    // graph then looks as if it had been saved under its present name, which lets the test see
    // that a rename leaves the saved name alone.
    for (auto& g : const_cast<std::vector<CFunctionSet>&>(store.GetGraphs()))
        g.SetSavedName(g.GetName());

    // A graph named as a 3D graph, or as another graph: refused, nothing modified.
    for (const char* taken : {"Map", "H"}) {
        reporter.shown.clear();
        EXPECT_FALSE(RenameStoreGraph(store, "G", taken)) << taken;
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_EQ(reporter.shown[0].text, "Graph with specified name already exists!");
    }
    EXPECT_EQ(store.AreGraphsModified(), 0);
    // The same function renames a 3D graph, so the caller need not say which kind it has.
    EXPECT_TRUE(RenameStoreGraph(store, "Map", "Surface"));
    EXPECT_EQ(GraphNames(store, kGraphKind3D), (Names{"Surface"}));
    // The positions follow the order of adding: G is 0, H is 1 and the renamed 3D graph is 2.
    EXPECT_TRUE(store.GetGraphAt(2).IsModified());
    EXPECT_FALSE(store.GetGraphAt(0).IsModified());
    EXPECT_EQ(store.GetGraphAt(2).GetSavedName(), "Map") << "its record in the file keeps it";
    EXPECT_EQ(store.AreGraphsModified(), 1);

    reporter.shown.clear();
    EXPECT_FALSE(RenameStoreTable(store, "T", "U"));
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Table with specified name already exists!");
    EXPECT_TRUE(RenameStoreTable(store, "T", "V"));
    EXPECT_EQ(TableNames(store), (Names{"V", "U"}));
    EXPECT_EQ(store.AreTablesModified(), 1);
    // A table that is not in the store gives false, even though the new name W is free.
    EXPECT_FALSE(RenameStoreTable(store, "None", "W"));
}

TEST(ResultsTabRules, OnlyGraphsTablesAndTheOpenResultAloneTakeANewLabel) {
    struct SCase {
        int kind;
        bool open;
        // How many instances of the program run. Only exactly 1 lets a result be renamed: 2 means
        // another one may be using it, and 0, an unreadable instance table, is treated as just as
        // unsafe. Graphs and tables ignore the number.
        int instances;
        bool editable;
    };
    const SCase cases[] = {
        {kGraphItem, false, 2, true},        {kGraph3DItem, false, 2, true},
        {kTableItem, false, 2, true},        {kResultItem, true, 1, true},
        {kResultItem, true, 2, false},       {kResultItem, true, 0, false},
        {kResultItem, false, 1, false},      {kGraphsFolderItem, false, 1, false},
        {kOrdersItem, false, 1, false},      {kTextReportsItem, false, 1, false},
        {kTableReportItem, false, 1, false}, {kNoResultItem, false, 1, false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CanEditResultLabel(c.kind, c.open, c.instances), c.editable)
            << c.kind << " " << c.open << " " << c.instances;
}

TEST(ResultsTabRules, OnlyAGraphBesideAGraphOrATableBesideATableMayBeDropped) {
    // All 11 kinds are tried against each other at 3 positions, 363 combinations, of which 4 are
    // allowed: graph by graph and table by table, each before or after. A 3D graph cannot be
    // dropped even beside another 3D graph.
    const int kinds[] = {kResultItem,         kTextReportsItem, kOrdersItem,       kPictureItem,
                         kGraphsFolderItem,   kGraphItem,       kTablesFolderItem, kTableItem,
                         kGraphs3DFolderItem, kGraph3DItem,     kTableReportItem};
    for (int dragged : kinds)
        for (int target : kinds)
            for (int position : {kDropBefore, kDropInto, kDropAfter}) {
                // Dropping into an item is ruled out first, whatever the kinds, because neither
                // graphs nor tables hold items.
                const bool allowed =
                    position != kDropInto && ((dragged == kGraphItem && target == kGraphItem) ||
                                              (dragged == kTableItem && target == kTableItem));
                EXPECT_EQ(CanDropResultItem(dragged, target, position), allowed)
                    << dragged << " on " << target << " at " << position;
            }
}

// Moves items by way of the tree's handles and places and follows the effect in the store's list,
// in its modified marks and in the file saved next.
TEST_F(ResultsFolderRules, ADroppedGraphOrTableTakesItsPlaceInTheStoreAndTheNextSideFile) {
    for (const char* name : {"A", "B", "C"}) {
        CFunctionSet g = Graph(name);
        ASSERT_EQ(store.AddGraph(g), 1);
    }
    CFunctionSet map = Graph("Map");
    ASSERT_EQ(store.AddGraph3D(map), 1);
    for (const char* name : {"T", "U"})
        ASSERT_EQ(store.AddTable(CTable::MakeNew(name)), 1);
    CMemoryResultsTree tree;
    const TreeHandle result = tree.AddTop("R");
    BuildResultChildren(tree, result, store);
    const TreeHandle graphs = tree.Find("Graphs");
    const TreeHandle tables = tree.Find("Tables");
    auto item = [&](const char* text) { return tree.Find(text); };

    struct SCase {
        const char* dragged;
        TreeHandle parent;
        STreePlace place;
        bool moves;
        Names graphs;
    };
    // The cases build on each other, as the store is not reset between them: A, B, C becomes C, A,
    // B, then C, B, A, and the last two leave it so. The handles inside the places are looked up
    // while this table is made, before the first move.
    const SCase cases[] = {
        // C dropped before the first graph: first.
        {"C", graphs, STreePlace::First(), true, {"C", "A", "B"}},
        // A dropped after B.
        {"A", graphs, STreePlace::After(item("B")), true, {"C", "B", "A"}},
        // A dropped right after itself: nowhere.
        {"A", graphs, STreePlace::After(item("A")), false, {"C", "B", "A"}},
        // The folder itself is no graph or table.
        {"Graphs", result, STreePlace::First(), false, {"C", "B", "A"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.dragged);
        // Cleared before each move, so a mark found afterwards belongs to this case and not to the
        // one before.
        store.SetGraphsModified(1, 1, 0);
        EXPECT_EQ(MoveResultItemInStore(tree, store, item(c.dragged), c.parent, c.place), c.moves);
        EXPECT_EQ(GraphNames(store, kGraphKind2D), c.graphs);
        // A drop that moves nothing must not mark the graphs, or the user would be asked to save a
        // list that has not changed.
        EXPECT_EQ(store.AreGraphsModified(), c.moves ? 1 : 0);
        // The 3D graph shares the list with the graphs being moved and must be neither lost nor
        // turned into another kind.
        EXPECT_EQ(GraphNames(store, kGraphKind3D), (Names{"Map"}));
    }
    // The next save writes them in that order.
    ASSERT_EQ(store.SaveGraphs("R"), 1);
    const std::string written = Bytes(MakeGraphsFileName("R"));
    // Each name is searched for together with the line ends around it, so a C, B or A inside some
    // other text of the file is not taken for a graph's name.
    EXPECT_LT(written.find("\r\nC\r\n"), written.find("\r\nB\r\n"));
    EXPECT_LT(written.find("\r\nB\r\n"), written.find("\r\nA\r\n"));

    // A table after the item that follows it moves before the one after that.
    EXPECT_TRUE(
        MoveResultItemInStore(tree, store, item("T"), tables, STreePlace::After(item("U"))));
    // U is the last table, so no item follows it and T goes to the end of the list.
    EXPECT_EQ(TableNames(store), (Names{"U", "T"}));
    EXPECT_EQ(store.AreTablesModified(), 1);
}

// ---- the enable table

struct SStoreState {
    bool graphs2DModified = false; // the current 2D graph (kind 7) modified
    bool graph3DModified = false;  // the 3D graph modified, the current graph being the 2D one
    bool currentSaved = false;     // the current graph and table saved before
    // Concerns the only table, T, which is also the current one.
    bool tableModified = false;
    bool ordersModified = false;
};

// A store with a 2D graph "G" (current), a 3D graph "M" and a table "T" (current), all
// unmodified and never saved unless the state says otherwise.
void Prepare(CLvxTaskParams& store, const SStoreState& st) {
    // G takes position 0 and M position 1, and the calls below reach the graphs by those
    // positions. Adding them the other way round would swap the meaning of the state flags.
    CFunctionSet g = Graph("G");
    store.AddGraph(g);
    CFunctionSet m = Graph("M");
    store.AddGraph3D(m);
    store.AddTable(CTable::MakeNew("T"));
    // Both marks are cleared before the state is applied further down, so an item is modified only
    // where the state says so.
    store.SetGraphsModified(1, 1, 0);
    store.SetTablesModified(1, 1, 0);
    store.SetCurrentGraphPosition(0);
    store.SetCurrentTablePosition(0);
    if (st.currentSaved) {
        store.GetGraphAt(0).SetSavedName("G");
        store.GetGraphAt(1).SetSavedName("M");
        store.GetTableAt(0).SetSavedName("T");
    }
    store.GetGraphAt(0).SetModified(st.graphs2DModified);
    store.GetGraphAt(1).SetModified(st.graph3DModified);
    store.GetTableAt(0).SetModified(st.tableModified);
    // There is nothing to clear when the flag is off, since a new store starts with its order
    // settings unmodified.
    if (st.ordersModified)
        store.SetOrderSettingsModified();
}

// Each row joins a selection with a state of the store and names commands that must be on and
// commands that must be off. Ids a row does not name are not checked by it.
TEST(ResultsTabRules, TheContextMenuCommandsFollowTheEnableTable) {
    struct SCase {
        const char* name;
        SResultsSelection s;
        SStoreState st;
        std::vector<int> enabled;  // of the ids below
        std::vector<int> disabled; // of the ids below
    };
    // The defaults stand for the usual case: no children, one instance running and no table report
    // shown. A row spells out only what it is about.
    auto sel = [](bool open, int kind, bool children = false, int instances = 1,
                  bool tableReport = false) {
        SResultsSelection s;
        s.resultOpen = open;
        s.selectedKind = kind;
        s.selectedHasChildren = children;
        s.runningInstances = instances;
        s.tableReportShown = tableReport;
        return s;
    };
    const std::vector<int> resultsFolder = {32828, 32832, 32830, 32831, 32829};
    // Save (32850) needs the current graph modified, and Load (32851) needs it saved before as
    // well: modified and never saved gives Save alone. A modified 3D graph does not switch on Save
    // for the unmodified graph G. Order settings commands 32839 and 32840 follow the modified
    // mark, whereas 32841 follows whether the table report is shown. The folder commands look at
    // the selected folder too, so 32889 stays off under Graphs even with a 3D graph modified.
    const SCase cases[] = {
        {"an empty tree: only Obtain from",
         sel(false, kNoResultItem, false, 1),
         {},
         {32831},
         {32828, 32832, 32830, 32829}},
        {"the open result, one instance", sel(true, kResultItem, true, 1), {}, resultsFolder, {}},
        {"a second instance runs: Remove and Rename off",
         sel(true, kResultItem, true, 2),
         {},
         {32828, 32830, 32831},
         {32829, 32832}},
        {"the instance table unreadable",
         sel(true, kResultItem, true, 0),
         {},
         {32830},
         {32829, 32832}},
        {"the full reports with a result open",
         sel(true, kTextReportsItem),
         {},
         {32833, 32834, 32835, 32836, 32837, 32838},
         {}},
        {"the full reports without one",
         sel(false, kTextReportsItem),
         {},
         {},
         {32833, 32834, 32835, 32836, 32837, 32838}},
        {"orders settings unmodified", sel(true, kOrdersItem), {}, {}, {32839, 32840}},
        {"picture, settings unmodified", sel(true, kPictureItem), {}, {}, {32839, 32840}},
        {"table report, settings unmodified", sel(true, kTableReportItem), {}, {}, {32839, 32840}},
        {"table report, settings modified",
         sel(true, kTableReportItem),
         {false, false, false, false, true},
         {32839, 32840},
         {32841}},
        {"table report shown", sel(true, kTableReportItem, false, 1, true), {}, {32841}, {}},
        {"graphs folder, only a 3D graph modified: Save all graphs",
         sel(true, kGraphsFolderItem, true),
         {false, true},
         {32842, 32843, 32848},
         {32889}},
        {"graphs folder, nothing modified, no graphs",
         sel(true, kGraphsFolderItem, false),
         {},
         {32844},
         {32842, 32843, 32848}},
        {"a graph, modified, never saved: Save but not Load",
         sel(true, kGraphItem),
         {true, false, false},
         {32850, 32852, 32856},
         {32851, 32914}},
        {"a graph, modified and saved before: Load too",
         sel(true, kGraphItem),
         {true, false, true},
         {32850, 32851},
         {}},
        {"a graph, unmodified",
         sel(true, kGraphItem),
         {false, true, true},
         {32852},
         {32850, 32851}},
        {"3D folder, a 3D graph modified",
         sel(true, kGraphs3DFolderItem, true),
         {false, true},
         {32889, 32909, 32891, 32888},
         {}},
        {"a 3D graph: Remove", sel(true, kGraph3DItem), {}, {32914, 32913}, {32908, 32910, 32852}},
        {"tables folder, a table modified",
         sel(true, kTablesFolderItem, true),
         {false, false, false, true},
         {32846, 32847, 32849, 32845},
         {}},
        {"a table, modified, saved before",
         sel(true, kTableItem),
         {false, false, true, true},
         {32853, 32854, 32855},
         {32852}},
        {"a table, modified, never saved",
         sel(true, kTableItem),
         {false, false, false, true},
         {32853, 32855},
         {32854}},
        {"no open result: the store's modified graphs offer nothing",
         sel(false, kGraphItem),
         {true, true, true, true},
         {32856, 32831},
         {32850, 32851, 32852, 32853}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLvxTaskParams store;
        Prepare(store, c.st);
        for (int id : c.enabled)
            EXPECT_TRUE(IsResultsCommandEnabled(id, c.s, store)) << id;
        for (int id : c.disabled)
            EXPECT_FALSE(IsResultsCommandEnabled(id, c.s, store)) << id;
    }
    // Outside the range nothing.
    CLvxTaskParams store;
    // 32827 and 32915 lie one below and one above the ids handled here. 57607 does appear in the
    // popups, but this function does not decide on it and answers false.
    for (int id : {32827, 32915, 57607})
        EXPECT_FALSE(IsResultsCommandEnabled(id, SResultsSelection{true, kGraphItem}, store));
}

TEST(ResultsTabRules, ThePredicatesReadTheSelectedKindAndTheStoresFlags) {
    CLvxTaskParams store;
    // The 2D graph, the table and the order settings are modified and the 3D graph is not, so the
    // predicates that depend on a mark have something to find.
    Prepare(store, {true, false, false, true, true});
    struct SCase {
        int kind;
        bool addGraph, addGraph3D, addTable, removeGraph, removeGraph3D, removeTable;
        bool selectedModified, orderSettings;
    };
    // Adding is offered on a folder and on its items, removing only on an item. The modified mark
    // of the whole result is reported only while the result itself is selected, so the same store
    // gives true for it and false for its graph. The order settings count on Orders and on both
    // items under it.
    const SCase cases[] = {
        {kResultItem, false, false, false, false, false, false, true, false},
        {kGraphsFolderItem, true, false, false, false, false, false, false, false},
        {kGraphItem, true, false, false, true, false, false, false, false},
        {kGraphs3DFolderItem, false, true, false, false, false, false, false, false},
        {kGraph3DItem, false, true, false, false, true, false, false, false},
        {kTablesFolderItem, false, false, true, false, false, false, false, false},
        {kTableItem, false, false, true, false, false, true, false, false},
        {kOrdersItem, false, false, false, false, false, false, false, true},
        {kPictureItem, false, false, false, false, false, false, false, true},
        {kTableReportItem, false, false, false, false, false, false, false, true},
        {kTextReportsItem, false, false, false, false, false, false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        SResultsSelection s;
        s.resultOpen = true;
        s.selectedKind = c.kind;
        EXPECT_EQ(CanAddGraph(s), c.addGraph);
        EXPECT_EQ(CanAddGraph3D(s), c.addGraph3D);
        EXPECT_EQ(CanAddTable(s), c.addTable);
        EXPECT_EQ(CanRemoveGraph(s), c.removeGraph);
        EXPECT_EQ(CanRemoveGraph3D(s), c.removeGraph3D);
        EXPECT_EQ(CanRemoveTable(s), c.removeTable);
        EXPECT_EQ(IsSelectedResultModified(s, store), c.selectedModified);
        EXPECT_EQ(CanSaveOrderReportSettings(s, store), c.orderSettings);
        EXPECT_EQ(CanLoadOrderReportSettings(s, store), c.orderSettings);
        // Without an open result, or with nothing selected, none.
        s.resultOpen = false;
        // The store's marks are the same as above and only the open flag has changed, so these
        // predicates must look at that flag before the store or the kind.
        EXPECT_FALSE(CanAddGraph(s) || CanAddGraph3D(s) || CanAddTable(s) || CanRemoveGraph(s) ||
                     CanRemoveTable(s) || IsSelectedResultModified(s, store) ||
                     CanSaveOrderReportSettings(s, store));
    }
    // The table report needs a selection, not an open result.
    EXPECT_TRUE(IsTableReportShown({false, kTableReportItem, false, true}));
    // An open result does not make up for a missing selection.
    EXPECT_FALSE(IsTableReportShown({true, kNoResultItem, false, true}));
}

} // namespace
