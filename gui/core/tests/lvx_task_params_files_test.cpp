// The files of the results store in a results folder of the test's own: the task file written
// and read back, refused files that leave the store as it was, the text side files with their
// frame, single-item saves and reloads, the orders file, whole results and the listing of the
// folder, and writes that fail part way.
#include "common/message_reporter.h"
#include "common/storage.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/result_file_names.h"
#include "gui/core/side_file.h"
#include "gui/core/tests/computed_task_fixture.h"
#include "gui/core/tests/results_folder_fixture.h"
#include "gui/input/orders_file.h"
#include "model/base/mem_manager.h"
#include "model/task_result_file.h"
#include "platform/tests/write_failure.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using Names = std::vector<std::string>;

const std::string kHeader = " Grating Efficiency Data";

// What a result in the store is, for "the store is as it was".
struct SSnapshot {
    std::vector<uint8_t> payload;
    bool hasBlob = false;
    int64_t saveTime = 0;
    int64_t calculatingTime = 0;
    std::string taskName;
    Names names;
    Names graphs;
    Names tables;
    int32_t mode = 0;
    bool operator==(const SSnapshot&) const = default;

    static SSnapshot Of(CLvxTaskParams& store) {
        SSnapshot s;
        s.payload =
            MakeTaskResultPayload(store.GetInParams(), *store.GetScanParams(), store.GetBlob());
        s.hasBlob = store.HasBlob();
        s.saveTime = store.GetSaveTime();
        s.calculatingTime = store.GetCalculatingTime();
        s.taskName = store.GetTaskName();
        s.names = store.GetNames();
        for (const CFunctionSet& g : store.GetGraphs())
            s.graphs.push_back(g.GetName() + "/" + g.GetKind());
        for (const CTable& t : store.GetTables())
            s.tables.push_back(t.GetName());
        s.mode = store.GetOrderSelection().mode;
        return s;
    }
};

CFunctionSet Graph(const std::string& name) {
    CFunctionSet graph;
    graph.SetName(name);
    return graph;
}

// The record of a graph without functions, as the graph writes it.
std::string GraphRecord(const std::string& name, bool grid) {
    CFunctionSet graph = Graph(name);
    graph.SetKind(grid ? kGraphKind3D : kGraphKind2D);
    CArchive out = CArchive::StoreToMemory();
    EXPECT_TRUE(grid ? graph.WriteGraph3D(out) : graph.WriteGraph(out));
    const std::vector<uint8_t> bytes = out.GetStoredBytes();
    return std::string(bytes.begin(), bytes.end());
}

std::string SideFile(int count, const std::vector<std::string>& records,
                     const std::string& header = kHeader) {
    std::string text = std::to_string(count) + "\r\n" + header + "\r\n";
    for (const std::string& r : records)
        text += r;
    return text;
}

Names GraphNames(const CLvxTaskParams& store, const char* kind) {
    Names names;
    for (const CFunctionSet& g : store.GetGraphs())
        if (g.GetKind() == kind)
            names.push_back(g.GetName());
    return names;
}

class TaskParamsFiles : public ResultsFolderTest {
protected:
    // Writes the task file of a result as a new result's task file is written.
    void WriteResult(const std::string& name, SComputedTask& task,
                     const std::vector<uint8_t>& blob = {}, int64_t seconds = 5) {
        std::error_code error;
        ASSERT_TRUE(CLvxTaskParams::WriteTaskFile(Path(MakeTaskFileName(name)), task.input,
                                                  task.plan, blob, seconds, &error))
            << error.message();
    }
    // A store with the result "Task 7" loaded, its graphs "G2" (2D) and "G3" (3D), saved, and
    // then changed here without being saved again.
    void LoadTask7WithGraphs(CLvxTaskParams& store) {
        SComputedTask task;
        WriteResult("Task 7", task);
        ASSERT_EQ(store.LoadTaskResults(), RESULT_OK);
        ASSERT_EQ(store.GetTaskName(), "Task 7");
        CFunctionSet g2 = Graph("G2"), g3 = Graph("G3");
        ASSERT_EQ(store.AddGraph(g2), 1);
        ASSERT_EQ(store.AddGraph3D(g3), 1);
        ASSERT_EQ(store.SaveGraphs("Task 7"), 1);
        ASSERT_EQ(store.SaveGraphs3D("Task 7"), 1);
        for (int i = 0; i < 2; ++i) {
            store.SetCurrentGraphPosition(i);
            store.SetGraphsModified(0, 1, 1);
        }
        store.SetCurrentGraphPosition(CLvxTaskParams::kNoItem);
    }

    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope{&reporter};
};

// ---- the task file

TEST_F(TaskParamsFiles, ATaskFileGivesBackTheInputTheStepsAndTheBlob) {
    SComputedTask task;
    const std::vector<uint8_t> blob = {0xde, 0xad, 0xbe, 0xef, 0};
    const int64_t before = std::time(nullptr);
    WriteResult("Task 7", task, blob, 90061);
    const int64_t after = std::time(nullptr);
    std::error_code error;
    EXPECT_FALSE(
        CLvxTaskParams::WriteTaskFile(Path("Task 7.lvx"), task.input, task.plan, {}, 1, &error))
        << "never over an existing result";
    EXPECT_EQ(error, std::errc::file_exists);

    CLvxTaskParams store;
    ASSERT_TRUE(store.LoadTaskFile(Path("Task 7.lvx")));
    EXPECT_EQ(MakeTaskResultPayload(store.GetInParams(), *store.GetScanParams(), store.GetBlob()),
              MakeTaskResultPayload(task.input, task.plan, blob));
    EXPECT_TRUE(store.HasBlob());
    EXPECT_EQ(store.GetBlob(), blob);
    const CStepOutParams& step = store.GetScanParams()->stepOuts[1][1];
    ASSERT_NE(step.outParams, nullptr);
    EXPECT_DOUBLE_EQ(step.outParams->Efficiency().GetAt(0).GetValue(), 0.375);
    EXPECT_DOUBLE_EQ(step.polarAngle, 0.125);
    EXPECT_DOUBLE_EQ(store.GetWavelength(), 600e-9);
    EXPECT_EQ(store.GetCalculatingTime(), 90061);
    EXPECT_GE(store.GetSaveTime(), before);
    EXPECT_LE(store.GetSaveTime(), after);
    EXPECT_EQ(store.GetTaskName(), kNoResultName) << "the file names no result by itself";

    // A file without blob keeps the blob bytes of the file before, but not their flag.
    SComputedTask plain(700);
    WriteResult("Plain", plain);
    ASSERT_TRUE(store.LoadTaskFile(Path("Plain.lvx")));
    EXPECT_FALSE(store.HasBlob());
    EXPECT_EQ(store.GetBlob(), blob);
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(TaskParamsFiles, ARefusedTaskFileLeavesTheStoreAsItWas) {
    SComputedTask shown;
    WriteResult("Shown", shown, {1, 2, 3});
    CLvxTaskParams store;
    ASSERT_TRUE(store.LoadTaskFile(Path("Shown.lvx")));
    const SSnapshot before = SSnapshot::Of(store);

    SComputedTask other(750, 0.5);
    WriteResult("Other", other, {9, 9});
    const std::string good = Bytes("Other.lvx");
    // Every cut of the file fails its frame, the only reading before the store is touched.
    const auto* bytes = reinterpret_cast<const uint8_t*>(good.data());
    for (size_t length = 0; length < good.size(); ++length) {
        STaskResultFile frame;
        ASSERT_FALSE(ParseTaskResultFile(bytes, length, &frame)) << length;
    }
    // Through the store, the cuts at and around every field's ends and a stride through the
    // payload (the file is some 80 kB: every cut as a file would take minutes).
    const size_t payloadEnd = good.size() - 16;
    std::set<size_t> cuts;
    for (const size_t end : {size_t(0), size_t(6), size_t(10), payloadEnd, payloadEnd + 4,
                             payloadEnd + 12, good.size()})
        for (size_t d = 0; d < 3; ++d) {
            cuts.insert(end > d ? end - d : 0);
            cuts.insert(end + d);
        }
    for (size_t length = 11; length < payloadEnd; length += 1009)
        cuts.insert(length);
    for (const size_t length : cuts) {
        if (length >= good.size())
            continue;
        Put("cut.lvx", good.substr(0, length));
        ASSERT_FALSE(store.LoadTaskFile(Path("cut.lvx"))) << length;
        ASSERT_EQ(SSnapshot::Of(store), before) << length;
    }
    std::string foreign = good;
    foreign[0] = 'X';
    Put("foreign.lvx", foreign);
    EXPECT_FALSE(store.LoadTaskFile(Path("foreign.lvx")));
    EXPECT_FALSE(store.LoadTaskFile(Path("missing.lvx")));
    EXPECT_EQ(SSnapshot::Of(store), before);
    EXPECT_TRUE(reporter.shown.empty()) << "a cut file is refused without a message";

    // A damaged plan: the first column's record count far beyond what the payload holds.
    CStorage inputBytes;
    other.input.Write(&inputBytes);
    std::string damaged = good;
    const size_t counts = 10 + static_cast<size_t>(inputBytes.GetSize()) + 8 + 8 + 4 + 4;
    for (int i = 0; i < 4; ++i)
        damaged[counts + i] = '\x7f';
    Put("damaged.lvx", damaged);
    EXPECT_FALSE(store.LoadTaskFile(Path("damaged.lvx")));
    EXPECT_EQ(SSnapshot::Of(store), before);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "LVX Kernel ERROR:\nIllegal format");
}

TEST_F(TaskParamsFiles, ATaskFileTheMemoryManagerCannotHoldLeavesTheStoreAsItWas) {
    SComputedTask shown;
    WriteResult("Shown", shown, {1, 2, 3});
    CLvxTaskParams store;
    ASSERT_TRUE(store.LoadTaskFile(Path("Shown.lvx")));
    const SSnapshot before = SSnapshot::Of(store);
    SComputedTask other(750, 0.5);
    WriteResult("Other", other, {9, 9});

    // Every array of the task's input and plan larger than a few numbers finds no memory.
    const int64_t previous = MemSetRequestLimit(16);
    const bool loaded = store.LoadTaskFile(Path("Other.lvx"));
    MemSetRequestLimit(previous);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(SSnapshot::Of(store), before);
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Memory manager reports:\nMemory allocation failed");

    // With memory again the same file loads.
    ASSERT_TRUE(store.LoadTaskFile(Path("Other.lvx")));
    EXPECT_DOUBLE_EQ(store.GetWavelength(), 750e-9);
}

// ---- text side files

TEST_F(TaskParamsFiles, SideFilesHoldTheCountTheHeaderAndTheRecords) {
    CLvxTaskParams store;
    CFunctionSet a = Graph("A"), b = Graph("B"), c = Graph("C");
    ASSERT_EQ(store.AddGraph(a), 1);
    ASSERT_EQ(store.AddGraph3D(b), 1);
    ASSERT_EQ(store.AddGraph(c), 1);
    store.SetGraphsModified(1, 0, 1);
    ASSERT_EQ(store.SaveGraphs("T"), 1);
    EXPECT_EQ(Bytes("T Graphs.dat"),
              SideFile(2, {GraphRecord("A", false), GraphRecord("C", false)}));
    EXPECT_EQ(store.AreGraphsModified(), 0);
    EXPECT_EQ(store.GetGraphs()[0].GetSavedName(), "A");
    EXPECT_EQ(store.GetGraphs()[1].GetSavedName(), "") << "the 3D graph is not in that file";
    ASSERT_EQ(store.SaveGraphs3D("T"), 1);
    EXPECT_EQ(Bytes("3DT Graphs.dat"), SideFile(1, {GraphRecord("B", true)}));
    ASSERT_EQ(store.SaveTables("T"), 1);
    EXPECT_EQ(Bytes("T Tables.dat"), SideFile(0, {})) << "no tables: the count 0 and the header";

    // Read back, LF-only lines as well, with blanks before the count.
    std::string lf = "  2\n" + kHeader + "\n";
    for (const char* name : {"A", "C"})
        for (const char ch : GraphRecord(name, false))
            if (ch != '\r')
                lf += ch;
    Put("T Graphs.dat", lf);
    CLvxTaskParams read;
    ASSERT_TRUE(read.ReadGraphs3DFile(Path("3DT Graphs.dat")));
    ASSERT_TRUE(read.ReadGraphsFile(Path("T Graphs.dat")));
    EXPECT_EQ(GraphNames(read, kGraphKind3D), (Names{"B"}));
    EXPECT_EQ(GraphNames(read, kGraphKind2D), (Names{"A", "C"}));
    EXPECT_EQ(read.GetGraphs()[2].GetSavedName(), "C");
    EXPECT_EQ(read.AreGraphsModified(), 0);
}

TEST_F(TaskParamsFiles, DamagedAndForeignGraphFiles) {
    struct Case {
        const char* what;
        std::string file;
        bool ok;
        Names graphs; // 2D graphs after the read
        int modified;
    };
    const std::string rec = GraphRecord("New", false);
    const Case cases[] = {
        {"two records", SideFile(2, {rec, GraphRecord("Newer", false)}), true, {"New", "Newer"}, 0},
        {"a negative count", SideFile(-1, {rec}), false, {"Old"}, 1},
        {"another header", SideFile(1, {rec}, "Other Data"), true, {"Old"}, 1},
        {"no header line", "1\r\n", false, {"Old"}, 1},
        {"an empty file", "", false, {"Old"}, 1},
        {"fewer records than counted", SideFile(2, {rec}), false, {"Old"}, 1},
        {"a count that is no number", SideFile(0, {rec}).replace(0, 1, "x"), true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLvxTaskParams store;
        CFunctionSet old = Graph("Old"), old3D = Graph("Old 3D");
        ASSERT_EQ(store.AddGraph(old), 1);
        ASSERT_EQ(store.AddGraph3D(old3D), 1);
        store.SetCurrentGraphPosition(1);
        store.SetGraphsModified(1, 1, 1);
        Put("T Graphs.dat", c.file);
        EXPECT_EQ(store.LoadGraphs("T"), c.ok ? 1 : 0);
        EXPECT_EQ(GraphNames(store, kGraphKind2D), c.graphs);
        EXPECT_EQ(GraphNames(store, kGraphKind3D), (Names{"Old 3D"})) << "the other kind stays";
        EXPECT_EQ(store.AreGraphsModified(), 1) << "the unsaved 3D graph still counts";
        // The list flag is what the file read leaves.
        store.SetGraphsModified(0, 1, 0);
        EXPECT_EQ(store.AreGraphsModified(), c.modified);
    }
}

TEST_F(TaskParamsFiles, ABrokenThirdRecordLeavesBothGraphListsAsTheyWere) {
    CLvxTaskParams store;
    CFunctionSet mine = Graph("Mine"), mine3D = Graph("Mine 3D");
    ASSERT_EQ(store.AddGraph(mine), 1);
    ASSERT_EQ(store.AddGraph3D(mine3D), 1);
    store.SetCurrentGraphPosition(0);
    std::string third = GraphRecord("C", true);
    third.replace(third.find("FunctionSetEnd"), 14, "FunctionSetEnx");
    Put("3DT Graphs.dat", SideFile(3, {GraphRecord("A", true), GraphRecord("B", true), third}));
    EXPECT_EQ(store.LoadGraphs3D("T"), 0);
    EXPECT_EQ(GraphNames(store, kGraphKind2D), (Names{"Mine"}));
    EXPECT_EQ(GraphNames(store, kGraphKind3D), (Names{"Mine 3D"}));
    ASSERT_NE(store.GetCurrentGraph(), nullptr);
    EXPECT_EQ(store.GetCurrentGraph()->GetName(), "Mine");

    // A good file replaces only the 3D graphs, and the current 2D graph stays current.
    Put("3DT Graphs.dat", SideFile(2, {GraphRecord("A", true), GraphRecord("B", true)}));
    EXPECT_EQ(store.LoadGraphs3D("T"), 1);
    EXPECT_EQ(GraphNames(store, kGraphKind2D), (Names{"Mine"}));
    EXPECT_EQ(GraphNames(store, kGraphKind3D), (Names{"A", "B"}));
    ASSERT_NE(store.GetCurrentGraph(), nullptr);
    EXPECT_EQ(store.GetCurrentGraph()->GetName(), "Mine");
    // A missing file: no graphs of that kind.
    EXPECT_EQ(store.LoadGraphs("none"), 1);
    EXPECT_EQ(GraphNames(store, kGraphKind2D), Names{});
    EXPECT_EQ(store.GetCurrentGraph(), nullptr);
}

TEST_F(TaskParamsFiles, SavingAKindWithoutGraphsDeletesItsFile) {
    CLvxTaskParams store;
    CFunctionSet g2 = Graph("G2"), g3 = Graph("G3");
    ASSERT_EQ(store.AddGraph(g2), 1);
    ASSERT_EQ(store.AddGraph3D(g3), 1);
    ASSERT_EQ(store.SaveGraphs("T"), 1);
    ASSERT_EQ(store.SaveGraphs3D("T"), 1);
    ASSERT_TRUE(Exists("3DT Graphs.dat"));
    ASSERT_EQ(store.RemoveGraph3D("G3"), 1);
    EXPECT_EQ(store.SaveGraphs3D("T"), 1);
    EXPECT_FALSE(Exists("3DT Graphs.dat"));
    EXPECT_TRUE(Exists("T Graphs.dat"));
    EXPECT_EQ(store.SaveGraphs3D("T"), 1) << "a missing file is no failure";
}

TEST_F(TaskParamsFiles, SavingTheCurrentGraphReplacesItsRecordOrAddsIt) {
    CLvxTaskParams store;
    for (const char* name : {"A", "B"}) {
        CFunctionSet g = Graph(name);
        ASSERT_EQ(store.AddGraph(g), 1);
    }
    EXPECT_EQ(store.SaveCurrentGraph("T"), 0) << "no current graph";
    ASSERT_EQ(store.SaveGraphs("T"), 1);
    CFunctionSet n = Graph("N");
    ASSERT_EQ(store.AddGraph(n), 1);

    // Never saved: appended, one more record.
    store.SetCurrentGraphPosition(2);
    store.SetGraphsModified(0, 1, 1);
    ASSERT_EQ(store.SaveCurrentGraph("T"), 1);
    EXPECT_EQ(Bytes("T Graphs.dat"), SideFile(3, {GraphRecord("A", false), GraphRecord("B", false),
                                                  GraphRecord("N", false)}));
    EXPECT_FALSE(store.GetCurrentGraph()->IsModified());
    EXPECT_EQ(store.GetCurrentGraph()->GetSavedName(), "N");

    // Renamed since it was saved: exactly its record is replaced.
    store.SetCurrentGraphPosition(0);
    store.GetCurrentGraph()->SetName("A2");
    ASSERT_EQ(store.SaveCurrentGraph("T"), 1);
    EXPECT_EQ(Bytes("T Graphs.dat"), SideFile(3, {GraphRecord("A2", false), GraphRecord("B", false),
                                                  GraphRecord("N", false)}));
    EXPECT_EQ(store.GetCurrentGraph()->GetSavedName(), "A2");

    // Its stored name is no longer in the file: nothing written, no temporary left.
    Put("T Graphs.dat", SideFile(1, {GraphRecord("B", false)}));
    const std::string file = Bytes("T Graphs.dat");
    const std::set<std::string> listing = Listing();
    EXPECT_EQ(store.SaveCurrentGraph("T"), 0);
    EXPECT_EQ(Bytes("T Graphs.dat"), file);
    EXPECT_EQ(Listing(), listing);
    EXPECT_EQ(store.GetCurrentGraph()->GetSavedName(), "A2");

    // A file of another origin is left as it is.
    Put("T Graphs.dat", SideFile(1, {GraphRecord("B", false)}, "Other"));
    EXPECT_EQ(store.SaveCurrentGraph("T"), 1);
    EXPECT_EQ(Bytes("T Graphs.dat"), SideFile(1, {GraphRecord("B", false)}, "Other"));
}

TEST_F(TaskParamsFiles, ReloadingTheCurrentItemTakesItsStoredRecord) {
    CLvxTaskParams store;
    CFunctionSet g = Graph("Efficiency");
    ASSERT_EQ(store.AddGraph(g), 1);
    store.SetCurrentGraphPosition(0);
    EXPECT_EQ(store.LoadGraph("T"), 0) << "never saved";
    ASSERT_EQ(store.SaveCurrentGraph("T"), 1);
    CFunctionSet& current = *store.GetCurrentGraph();
    current.SetName("Renamed");
    current.logY = true;
    current.SetModified(true);
    ASSERT_EQ(store.LoadGraph("T"), 1);
    EXPECT_EQ(current.GetName(), "Efficiency");
    EXPECT_FALSE(current.logY);
    EXPECT_FALSE(current.IsModified());
    Put("T Graphs.dat", SideFile(1, {GraphRecord("Other", false)}));
    EXPECT_EQ(store.LoadGraph("T"), 0) << "no record of its name";

    // Tables the same way.
    CTable table = CTable::MakeNew("Table 1");
    ASSERT_EQ(store.AddTable(table), 1);
    store.SetCurrentTablePosition(0);
    ASSERT_EQ(store.SaveCurrentTable("T"), 1);
    store.GetCurrentTable()->Columns().clear();
    store.GetCurrentTable()->SetModified(true);
    ASSERT_EQ(store.LoadTable("T"), 1);
    EXPECT_EQ(store.GetCurrentTable()->Columns().size(), 1u);
    EXPECT_FALSE(store.GetCurrentTable()->IsModified());
    CTable second = CTable::MakeNew("Table 2");
    ASSERT_EQ(store.AddTable(second), 1);
    store.SetCurrentTablePosition(1);
    ASSERT_EQ(store.SaveCurrentTable("T"), 1);
    CLvxTaskParams other;
    ASSERT_EQ(other.LoadTables("T"), 1);
    ASSERT_EQ(other.GetTables().size(), 2u);
    EXPECT_EQ(other.GetTables()[1].GetName(), "Table 2");
}

// Two instances show the same result; the other one saves its version of a graph and a table,
// this one declines to load them. Its own versions, saved later, go in beside the other's.
TEST_F(TaskParamsFiles, ItemsDetachedFromTheirFilesAreSavedBesideTheOthersVersion) {
    {
        CLvxTaskParams first;
        CFunctionSet g = Graph("Efficiency");
        ASSERT_EQ(first.AddGraph(g), 1);
        ASSERT_EQ(first.SaveGraphs("T"), 1);
        CTable t = CTable::MakeNew("Table 1");
        ASSERT_EQ(first.AddTable(t), 1);
        ASSERT_EQ(first.SaveTables("T"), 1);
    }
    CLvxTaskParams mine, other;
    for (CLvxTaskParams* store : {&mine, &other}) {
        ASSERT_EQ(store->LoadGraphs("T"), 1);
        ASSERT_EQ(store->LoadTables("T"), 1);
        store->SetCurrentGraphPosition(0);
        store->SetCurrentTablePosition(0);
    }
    other.GetCurrentGraph()->logY = true;
    ASSERT_EQ(other.SaveCurrentGraph("T"), 1);
    other.GetCurrentTable()->Columns().push_back(other.GetCurrentTable()->Columns()[0]);
    ASSERT_EQ(other.SaveCurrentTable("T"), 1);

    mine.DetachGraphsFromFile();
    mine.DetachTablesFromFile();
    ASSERT_EQ(mine.SaveCurrentGraph("T"), 1);
    ASSERT_EQ(mine.SaveCurrentTable("T"), 1);

    CLvxTaskParams reader;
    ASSERT_EQ(reader.LoadGraphs("T"), 1);
    ASSERT_EQ(reader.LoadTables("T"), 1);
    ASSERT_EQ(reader.GetGraphs().size(), 2u);
    EXPECT_TRUE(reader.GetGraphs()[0].logY) << "the other's version, where it was";
    EXPECT_FALSE(reader.GetGraphs()[1].logY) << "this one's, added";
    ASSERT_EQ(reader.GetTables().size(), 2u);
    EXPECT_EQ(reader.GetTables()[0].Columns().size(), 2u);
    EXPECT_EQ(reader.GetTables()[1].Columns().size(), 1u);
    EXPECT_EQ(reader.GetGraphs()[1].GetName(), "Efficiency");
    EXPECT_EQ(reader.GetTables()[1].GetName(), "Table 1");
    EXPECT_EQ(mine.GetCurrentGraph()->GetSavedName(), "Efficiency");
}

TEST_F(TaskParamsFiles, ADamagedTablesFileKeepsTheTables) {
    CLvxTaskParams store;
    CTable mine = CTable::MakeNew("Mine");
    ASSERT_EQ(store.AddTable(mine), 1);
    store.SetTablesModified(1, 0, 1);
    Put("T Tables.dat", SideFile(1, {"TableBegin\r\nX\r\nColumns = 9\r\n"}));
    EXPECT_EQ(store.LoadTables("T"), 0);
    ASSERT_EQ(store.GetTables().size(), 1u);
    EXPECT_EQ(store.GetTables()[0].GetName(), "Mine");
    EXPECT_EQ(store.AreTablesModified(), 1);
    std::filesystem::remove(Path("T Tables.dat"));
    EXPECT_EQ(store.LoadTables("T"), 1);
    EXPECT_TRUE(store.GetTables().empty());
    EXPECT_EQ(store.AreTablesModified(), 0);
}

// ---- writes that fail part way

TEST_F(TaskParamsFiles, AFailedSideFileWriteLeavesTheOldFileAndNoTemporary) {
    CLvxTaskParams store;
    CFunctionSet a = Graph("A");
    ASSERT_EQ(store.AddGraph(a), 1);
    ASSERT_EQ(store.SaveGraphs("T"), 1);
    const lvxtest::FileState before = lvxtest::FileState::Of(Path("T Graphs.dat"));
    // Every failure below leaves the folder as it was: no temporary stays beside the file.
    const std::set<std::string> saved = Listing();

    // A record writer that fails after writing part of the file.
    EXPECT_FALSE(WriteSideFile(Path("T Graphs.dat"), 2, [](CArchive& out) {
        out.WriteLineCrLf("FunctionSetBegin");
        return false;
    }));
    EXPECT_EQ(lvxtest::FileState::Of(Path("T Graphs.dat")), before);
    EXPECT_EQ(Listing(), saved);

    // A disk that fills up part way, under a graph renamed since its save.
    store.GetGraphAt(0).SetName("A renamed");
    CFunctionSet big = Graph(std::string(64 * 1024, 'b'));
    ASSERT_EQ(store.AddGraph(big), 1);
    store.SetGraphsModified(1, 0, 1);
    {
        lvxtest::ScopedFileSizeLimit limit(before.bytes.size() + 16);
        EXPECT_EQ(store.SaveGraphs("T"), 0);
    }
    EXPECT_EQ(lvxtest::FileState::Of(Path("T Graphs.dat")), before);
    EXPECT_EQ(Listing(), saved);
    EXPECT_EQ(store.GetGraphs()[0].GetSavedName(), "A") << "the file still holds it as A";
    EXPECT_EQ(store.GetGraphs()[1].GetSavedName(), "");
    EXPECT_EQ(store.AreGraphsModified(), 1);

    // A folder where the file should be: the rename is refused.
    std::filesystem::create_directories(Path("U Tables.dat/inside"));
    const std::set<std::string> listing = Listing();
    EXPECT_EQ(store.SaveTables("U"), 0);
    EXPECT_EQ(Listing(), listing);
    EXPECT_TRUE(std::filesystem::is_directory(Path("U Tables.dat/inside")));
}

// ---- the orders file

TEST_F(TaskParamsFiles, OrdersFilesDefaultAndFull) {
    CLvxTaskParams store;
    // No file: the default settings.
    store.GetOrderSelection().columns[3].visible = false;
    store.GetReflectedPalette()[kHighestOrder - 1] = 0x123456;
    store.SetOrderSettingsModified();
    store.ordersViewRefreshPending = 0;
    EXPECT_EQ(store.LoadOrders("T"), 1);
    EXPECT_TRUE(store.GetOrderSelection().columns[3].visible);
    EXPECT_NE(store.GetReflectedPalette()[kHighestOrder - 1], 0x123456u);
    EXPECT_EQ(store.IsOrderSettingsModified(), 0);
    EXPECT_EQ(store.ordersViewRefreshPending, 1);

    // The default file of a new TE result: the record only; the colours stay.
    ASSERT_TRUE(WriteDefaultOrdersFile(Path("T Orders.dat"), ORDER_POLARIZATION_TE));
    ASSERT_EQ(Bytes("T Orders.dat").size(), 4220u);
    store.GetReflectedPalette()[0] = 0x010203;
    store.GetTransmittedPalette()[5] = 0x040506;
    ASSERT_EQ(store.LoadOrders("T"), 1);
    EXPECT_EQ(store.GetReflectedPalette()[0], 0x010203u);
    EXPECT_EQ(store.GetTransmittedPalette()[5], 0x040506u);
    EXPECT_FALSE(store.GetOrderSelection().columns[2].visible) << "TE hides Eff.(TM)";

    // The full file round-trips, the colours of the orders up to 0 with it.
    store.GetReflectedPalette()[7] = 0x0a0b0c;
    store.GetOrderSelection().reflected.SetRange(-3, 3);
    store.GetOrderSelection().reflected.SetOrderHidden(-2, 1);
    store.SetOrderSettingsModified();
    ASSERT_EQ(store.SaveOrders("T"), 1);
    EXPECT_EQ(store.IsOrderSettingsModified(), 0);
    EXPECT_EQ(Bytes("T Orders.dat").size(), 84228u);
    CLvxTaskParams other;
    other.GetReflectedPalette()[kHighestOrder + 1] = 0x777777; // order +1, not in the file
    ASSERT_EQ(other.LoadOrders("T"), 1);
    EXPECT_EQ(other.GetReflectedPalette()[7], 0x0a0b0cu);
    EXPECT_EQ(other.GetReflectedPalette()[kHighestOrder + 1], 0x777777u);
    EXPECT_TRUE(other.GetOrderSelection().reflected.IsOrderHidden(-2));
    ASSERT_EQ(other.SaveOrders("U"), 1);
    EXPECT_EQ(Bytes("U Orders.dat"), Bytes("T Orders.dat"));

    // A cut record is refused and changes nothing.
    Put("T Orders.dat", Bytes("T Orders.dat").substr(0, 4000));
    other.SetOrderSettingsModified();
    EXPECT_EQ(other.LoadOrders("T"), 0);
    EXPECT_TRUE(other.GetOrderSelection().reflected.IsOrderHidden(-2));
    EXPECT_EQ(other.IsOrderSettingsModified(), 1);
}

// ---- whole results

TEST_F(TaskParamsFiles, LoadAllTakesEveryFileOfAResult) {
    SComputedTask task(650);
    WriteResult("Task 7", task, {4, 2});
    CLvxTaskParams writer;
    CFunctionSet g2 = Graph("G2"), g3 = Graph("G3");
    ASSERT_EQ(writer.AddGraph(g2), 1);
    ASSERT_EQ(writer.AddGraph3D(g3), 1);
    CTable table = CTable::MakeNew("Table 1");
    ASSERT_EQ(writer.AddTable(table), 1);
    ASSERT_EQ(writer.SaveGraphs("Task 7"), 1);
    ASSERT_EQ(writer.SaveGraphs3D("Task 7"), 1);
    ASSERT_EQ(writer.SaveTables("Task 7"), 1);
    writer.GetOrderSelection().mode = ORDER_MODE_INCIDENT;
    writer.GetOrderSelection().columns[11].visible = false;
    ASSERT_EQ(writer.SaveOrders("Task 7"), 1);

    CLvxTaskParams store;
    EXPECT_EQ(store.LoadAll("Task 8"), RESULT_NO_TASK_FILE);
    store.reportViewRefreshPending = 0;
    ASSERT_EQ(store.LoadAll("Task 7"), RESULT_OK);
    EXPECT_EQ(store.GetTaskName(), "Task 7");
    EXPECT_DOUBLE_EQ(store.GetWavelength(), 650e-9);
    EXPECT_EQ(store.GetBlob(), (std::vector<uint8_t>{4, 2}));
    EXPECT_EQ(GraphNames(store, kGraphKind3D), (Names{"G3"}));
    EXPECT_EQ(GraphNames(store, kGraphKind2D), (Names{"G2"}));
    ASSERT_EQ(store.GetTables().size(), 1u);
    EXPECT_EQ(store.GetTables()[0].GetSavedName(), "Table 1");
    EXPECT_FALSE(store.GetOrderSelection().columns[11].visible);
    EXPECT_EQ(store.AreGraphsModified() + store.AreTablesModified(), 0);
    EXPECT_EQ(store.reportViewRefreshPending, 1);
    EXPECT_EQ(store.stepSelectionResetPending, 1);
    // The graphs read convert with the period and wavelength of their result.
    EXPECT_DOUBLE_EQ(store.GetGraphs()[0].GetWavelength(), 0.65);
}

TEST_F(TaskParamsFiles, AResultThatFailsToLoadLeavesTheShownOne) {
    CLvxTaskParams store;
    LoadTask7WithGraphs(store);
    const SSnapshot before = SSnapshot::Of(store);

    SComputedTask other(800);
    WriteResult("Broken", other);
    Put("Broken Tables.dat", SideFile(1, {"TableBegin\r\n"}));
    EXPECT_EQ(store.LoadAll("Broken"), RESULT_READ_FAILED);
    EXPECT_EQ(SSnapshot::Of(store), before);
    EXPECT_EQ(store.AreGraphsModified(), 1) << "its unsaved changes are still there";

    // Graphs that would be saved now go into the shown result's files.
    ASSERT_EQ(store.SaveGraphs(store.GetTaskName()), 1);
    EXPECT_FALSE(Exists("Broken Graphs.dat"));
}

TEST_F(TaskParamsFiles, TheListOfResultsComesFromTheFolder) {
    CLvxTaskParams store;
    EXPECT_EQ(store.LoadTaskResults(), RESULT_OK) << "an empty folder";
    EXPECT_EQ(store.GetTaskName(), kNoResultName);
    EXPECT_TRUE(store.GetNames().empty());

    // A, found first, cannot be read: B is loaded, A leaves the list, and the answer says so.
    Put("A.lvx", "LVBTPF");
    SComputedTask b(610), c(620);
    WriteResult("B", b);
    WriteResult("C", c);
    // Files that are no results of this program.
    Put("D.LVX", "x");
    Put("notes.txt", "x");
    Put(".lvx", "x");
    std::filesystem::create_directories(Path("E.lvx"));
    std::vector<CLvxTaskParams::SPassedOverResult> passedOver;
    EXPECT_EQ(store.LoadTaskResults(&passedOver), RESULT_OK) << "a result loaded";
    EXPECT_EQ(store.GetTaskName(), "B");
    EXPECT_EQ(store.GetNames(), (Names{"B", "C"}));
    EXPECT_DOUBLE_EQ(store.GetWavelength(), 610e-9);
    EXPECT_EQ(passedOver, (std::vector<CLvxTaskParams::SPassedOverResult>{
                              {"A.lvx", "it is not a task result file"}}));

    // The loaded result is tried first while its task file exists.
    ASSERT_EQ(store.LoadAll("C"), RESULT_OK);
    EXPECT_EQ(store.LoadTaskResults(), RESULT_OK);
    EXPECT_EQ(store.GetTaskName(), "C");
    EXPECT_EQ(store.GetNames(), (Names{"A", "B", "C"})) << "A was not tried";
    std::filesystem::remove(Path("A.lvx"));
    EXPECT_EQ(store.LoadTaskResults(), RESULT_OK);
    EXPECT_EQ(store.GetTaskName(), "C");
    EXPECT_EQ(store.GetNames(), (Names{"B", "C"}));
    // Once the loaded result's file is gone, the first name is loaded.
    std::filesystem::remove(Path("C.lvx"));
    EXPECT_EQ(store.LoadTaskResults(), RESULT_OK);
    EXPECT_EQ(store.GetTaskName(), "B");
    EXPECT_EQ(store.GetNames(), (Names{"B"}));
}

TEST_F(TaskParamsFiles, TheFilesPassedOverAreNamedWithWhyAndShowNothing) {
    // A task file written from a plain input (no editor state behind it): its plan would be
    // read from where the state begins. The plan's period decides what stands there: the low
    // half of 1e-6 m is no length the state has, that of 0.5 m is 0 (an empty state).
    std::vector<std::string> plainNames;
    for (const double period : {1e-6, 0.5}) {
        SComputedTask task;
        task.plan.period = period;
        CInParams plain;
        plain.Init();
        const std::string name = "Plain " + std::to_string(plainNames.size() + 1);
        std::error_code error;
        ASSERT_TRUE(CLvxTaskParams::WriteTaskFile(Path(MakeTaskFileName(name)), plain, task.plan,
                                                  {}, 5, &error));
        plain.Release();
        plainNames.push_back(name);
    }
    SComputedTask good;
    WriteResult("Good", good);
    const std::string goodBytes = Bytes("Good.lvx");
    Put("Cut.lvx", goodBytes.substr(0, goodBytes.size() - 5));
    // The plan's first column count far beyond what the payload holds.
    std::string damaged = goodBytes;
    CStorage inputBytes;
    good.input.Write(&inputBytes);
    const size_t counts = 10 + static_cast<size_t>(inputBytes.GetSize()) + 8 + 8 + 4 + 4;
    for (int i = 0; i < 4; ++i)
        damaged[counts + i] = '\x7f';
    Put("Damaged.lvx", damaged);
    Put("Junk.lvx", std::string(4096, '\0'));
    WriteResult("Tables", good);
    Put("Tables Tables.dat", SideFile(1, {"TableBegin\r\n"}));

    const std::string notOurs = "it is not a result of Lumavex (its input holds no editor state)";
    const std::vector<CLvxTaskParams::SPassedOverResult> expected = {
        {"Cut.lvx", "it is cut short: it holds " + std::to_string(goodBytes.size() - 5) +
                        " bytes, fewer than its header declares"},
        {"Damaged.lvx", "its contents are damaged (Illegal format)"},
        {"Junk.lvx", "it is not a task result file"},
        {"Plain 1.lvx", notOurs},
        {"Plain 2.lvx", notOurs},
        {"Tables.lvx", "its tables file Tables Tables.dat cannot be read"},
    };
    CLvxTaskParams store;
    std::vector<CLvxTaskParams::SPassedOverResult> passedOver;
    EXPECT_EQ(store.LoadTaskResults(&passedOver), RESULT_OK);
    EXPECT_EQ(store.GetTaskName(), "Good");
    EXPECT_EQ(passedOver, (std::vector<CLvxTaskParams::SPassedOverResult>(expected.begin(),
                                                                          expected.begin() + 2)))
        << "tried in order until one loaded";

    std::filesystem::remove(Path("Good.lvx"));
    EXPECT_EQ(store.LoadTaskResults(&passedOver), RESULT_READ_FAILED);
    EXPECT_EQ(store.GetTaskName(), kNoResultName);
    EXPECT_TRUE(store.GetNames().empty());
    EXPECT_EQ(passedOver, expected);
    EXPECT_TRUE(reporter.shown.empty()) << reporter.shown.front().text;

    // Read on their own, the files of another writer are refused as foreign ones are.
    for (const std::string& name : plainNames)
        EXPECT_FALSE(store.LoadTaskFile(Path(MakeTaskFileName(name)))) << name;
    EXPECT_TRUE(reporter.shown.empty()) << reporter.shown.front().text;
}

TEST_F(TaskParamsFiles, DeletingAResultRemovesItsFilesAndItsName) {
    CLvxTaskParams store;
    SComputedTask task;
    WriteResult("Lone", task);
    WriteResult("Full", task);
    ASSERT_EQ(store.LoadTaskResults(), RESULT_OK);
    Put("Keep.txt", "x");
    for (const std::string& file : {MakeGraphsFileName("Full"), MakeGraphs3DFileName("Full"),
                                    MakeTablesFileName("Full"), MakeOrdersFileName("Full")})
        Put(file, "x");
    const SSnapshot loaded = SSnapshot::Of(store);

    EXPECT_EQ(store.DeleteTaskFiles("Lone"), RESULT_OK);
    EXPECT_EQ(store.DeleteTaskFiles("Full"), RESULT_OK);
    EXPECT_EQ(Listing(), (std::set<std::string>{"Keep.txt"}));
    EXPECT_TRUE(store.GetNames().empty());
    SSnapshot after = SSnapshot::Of(store);
    EXPECT_EQ(after.payload, loaded.payload) << "the loaded contents stay";

    // A file that cannot be deleted: a folder holding a file, in its place.
    WriteResult("Stuck", task);
    ASSERT_EQ(store.AddSavedTaskName("Stuck"), RESULT_OK);
    std::filesystem::create_directories(Path("Stuck Tables.dat/inside"));
    EXPECT_EQ(store.DeleteTaskFiles("Stuck"), RESULT_DELETE_FAILED);
    EXPECT_EQ(store.GetNames(), (Names{"Stuck"}));
}

} // namespace
