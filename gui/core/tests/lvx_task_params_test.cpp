// The results store in memory: the names of the results, the graph and table lists with their
// current items and flags, the order ranges a computed step gives, the calculating-time text
// and the workbook task header read back from the file.
#include "gui/core/lvx_task_params.h"
#include "gui/core/result_file_names.h"
#include "gui/core/tests/results_folder_fixture.h"
#include "model/out_params.h"
#include "model/step_out_params.h"
#include "model/task_result_file.h"
#include "model/units.h"
#include "reports/excel_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <optional>

namespace {

using Names = std::vector<std::string>;

// The graph has nothing set but its name; everything else stays as the constructor left it,
// including the 2D kind that a later test relies on.
CFunctionSet Graph(const std::string& name) {
    CFunctionSet graph;
    graph.SetName(name);
    return graph;
}

// Gives the names in the order the store holds them, so one comparison checks both which graphs
// are there and how they are ordered.
Names GraphNames(const CLvxTaskParams& store) {
    Names names;
    for (const CFunctionSet& g : store.GetGraphs())
        names.push_back(g.GetName());
    return names;
}

// Tests on this fixture can put files into a results folder with Put and Path, which matters
// wherever the store checks a name against the task files lying there.
class TaskParamsNames : public ResultsFolderTest {};

// A UTC clock in the C locale's time forms for a scope.
class CUtcClock {
public:
    // The old locale's name is copied into a string before the next setlocale call, which may
    // overwrite the text the returned pointer refers to. By the time the body runs, m_zone has
    // been built by its initializer, so tzset reads the new TZ.
    CUtcClock() : m_locale(std::setlocale(LC_TIME, nullptr)) {
        std::setlocale(LC_TIME, "C");
        tzset();
    }
    // Members are destroyed only after this body, so the zone is ended by hand first; otherwise
    // tzset would read TZ while it still says UTC.
    ~CUtcClock() {
        m_zone.reset();
        tzset();
        std::setlocale(LC_TIME, m_locale.c_str());
    }

private:
    std::string m_locale;
    // Held in an optional only so that the destructor can end it before its own call of tzset.
    std::optional<lvxtest::ScopedEnv> m_zone{std::in_place, "TZ", "UTC"};
};

// Follows one list through adding, refusing, forgetting and renaming. The steps build on each
// other, so a new step in the middle changes the lists expected after it.
TEST_F(TaskParamsNames, AreAddedOnceForgottenAndRenamedInPlace) {
    CLvxTaskParams store;
    EXPECT_EQ(store.AddTaskName("Alpha"), RESULT_OK);
    EXPECT_EQ(store.GetTaskName(), "Alpha") << "the first name becomes the task name";
    EXPECT_EQ(store.AddTaskName("Beta"), RESULT_OK);
    EXPECT_EQ(store.AddTaskName("Gamma"), RESULT_OK);
    EXPECT_EQ(store.GetTaskName(), "Alpha");

    // A name whose task file lies in the folder is taken, and changes nothing.
    Put("Zeta.lvx", "x");
    EXPECT_EQ(store.CheckTaskName("Zeta"), RESULT_NAME_TAKEN);
    EXPECT_EQ(store.AddTaskName("Zeta"), RESULT_NAME_TAKEN);
    EXPECT_EQ(store.GetNames(), (Names{"Alpha", "Beta", "Gamma"}));
    // Once written, a new result's name is listed once.
    EXPECT_EQ(store.AddSavedTaskName("Zeta"), RESULT_OK);
    EXPECT_EQ(store.AddSavedTaskName("Zeta"), RESULT_OK);
    EXPECT_EQ(store.GetNames(), (Names{"Alpha", "Beta", "Gamma", "Zeta"}));
    // ... and cannot be forgotten while its task file is there.
    EXPECT_EQ(store.ForgetTaskName("Zeta"), RESULT_NAME_TAKEN);
    // The refused call left the list as it was, with Zeta still the fourth name.
    EXPECT_EQ(store.GetNames().size(), 4u);
    std::filesystem::remove(Path("Zeta.lvx"));
    EXPECT_EQ(store.ForgetTaskName("Zeta"), RESULT_OK);
    // Forgetting a name that was never listed counts as success, so a caller need not look it up
    // first.
    EXPECT_EQ(store.ForgetTaskName("never listed"), RESULT_OK);

    EXPECT_EQ(store.RenameTaskName("Beta", "Delta"), 1);
    EXPECT_EQ(store.GetNames(), (Names{"Alpha", "Delta", "Gamma"}));
    EXPECT_EQ(store.RenameTaskName("Alpha", "Omega"), 1);
    EXPECT_EQ(store.GetTaskName(), "Omega") << "the task name follows its rename";
    // Beta became Delta above, so there is nothing left to rename and the result is 0.
    EXPECT_EQ(store.RenameTaskName("Beta", "Epsilon"), 0);

    store.RebuildNameList();
    Names taken;
    // Four names are taken from a listing of three, so the last call shows what an exhausted
    // listing gives: the filler name instead of an empty text or a failure.
    for (int i = 0; i < 4; ++i)
        taken.push_back(store.TakeNextListedName());
    EXPECT_EQ(taken, (Names{"Omega", "Delta", "Gamma", "UnknownTask"}));
    EXPECT_EQ(store.GetNames().size(), 3u) << "the listing is a copy";
}

TEST_F(TaskParamsNames, GraphsAndTablesNamedLikeAResultAreRefused) {
    Put("Task 7.lvx", "x");
    CLvxTaskParams store;
    // The period and wavelength are set before any graph is added, because the graph kept by the
    // store is expected to carry them. They are given in different units on purpose: 500 nm must
    // come out as 0.5, in the same unit as the period's 2.
    store.GetInParams().Period().SetValueIn(2, LENGTH_UNIT_MKM);
    store.GetInParams().Wavelength().SetValueIn(500, LENGTH_UNIT_NM);
    CFunctionSet taken = Graph("Task 7");
    EXPECT_EQ(store.AddGraph(taken), 0);
    CTable table = CTable::MakeNew("Task 7");
    EXPECT_EQ(store.AddTable(table), 0);

    // The call below changes the graph it is given, so the test keeps a named variable to look at
    // afterwards. Checking for 2D first proves that the 3D kind comes from AddGraph3D.
    CFunctionSet graph = Graph("Efficiency");
    EXPECT_EQ(graph.GetKind(), kGraphKind2D);
    EXPECT_EQ(store.AddGraph3D(graph), 1);
    // A count of one also shows that the refused graph was not stored, and it must hold before the
    // first element is read.
    ASSERT_EQ(store.GetGraphs().size(), 1u);
    const CFunctionSet& kept = store.GetGraphs()[0];
    EXPECT_EQ(kept.GetKind(), kGraphKind3D);
    EXPECT_EQ(graph.GetKind(), kGraphKind3D) << "the caller's graph is set too";
    EXPECT_DOUBLE_EQ(kept.GetPeriod(), 2.0);
    EXPECT_DOUBLE_EQ(kept.GetWavelength(), 0.5);
    EXPECT_EQ(store.AddTable(CTable::MakeNew("Table 1")), 1);
    EXPECT_TRUE(store.GetTables().size() == 1 && store.HasTable("Table 1"));
}

// In each case the list starts as A, B, C, D with C current at position 2, and one move is made.
TEST(TaskParamsGraphs, MovesKeepTheCurrentGraphUnlessItMoves) {
    struct Case {
        const char* what;
        bool after;
        const char* name;
        const char* target;
        Names order;
        const char* current; // nullptr: none
    };
    // In the first case A leaves the front and lands behind C, giving B, C, A, D. C slides from
    // position 2 to 1 and must still be current, so the store has to follow the graph and not its
    // index. When C itself is moved, no graph is current afterwards. A missing target sends the
    // graph to one end, while a missing graph changes nothing.
    const Case cases[] = {
        {"after a later one", true, "A", "C", {"B", "C", "A", "D"}, "C"},
        {"before an earlier one", false, "D", "B", {"A", "D", "B", "C"}, "C"},
        {"after a missing target: to the end", true, "B", "none", {"A", "C", "D", "B"}, "C"},
        {"before a missing target: to the front", false, "D", "none", {"D", "A", "B", "C"}, "C"},
        {"the current one itself", true, "C", "A", {"A", "C", "B", "D"}, nullptr},
        {"a name that is not there", true, "X", "A", {"A", "B", "C", "D"}, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLvxTaskParams store;
        for (const char* name : {"A", "B", "C", "D"}) {
            CFunctionSet g = Graph(name);
            ASSERT_EQ(store.AddGraph(g), 1);
        }
        store.SetCurrentGraphPosition(store.FindGraph("C"));
        if (c.after)
            store.MoveGraphAfter(c.name, c.target);
        else
            store.MoveGraphBefore(c.name, c.target);
        EXPECT_EQ(GraphNames(store), c.order);
        // A null name in the case means that the move must leave no current graph; otherwise the
        // pointer is checked before its name is read.
        if (c.current == nullptr)
            EXPECT_EQ(store.GetCurrentGraph(), nullptr);
        else
            ASSERT_TRUE(store.GetCurrentGraph() != nullptr &&
                        store.GetCurrentGraph()->GetName() == c.current);
    }
}

// The steps share one store: the removals leave only B, and the flag checks after them work on
// that single graph.
TEST(TaskParamsGraphs, RemovalsFlagsAndDetaching) {
    CLvxTaskParams store;
    for (const char* name : {"A", "B", "C"}) {
        CFunctionSet g = Graph(name);
        ASSERT_EQ(store.AddGraph(g), 1);
    }
    store.SetCurrentGraphPosition(2);
    // With A gone, C moves from position 2 to 1, so the current position has to be adjusted for
    // the same graph to stay current.
    EXPECT_EQ(store.RemoveGraph("A"), 1);
    ASSERT_NE(store.GetCurrentGraph(), nullptr);
    EXPECT_EQ(store.GetCurrentGraph()->GetName(), "C") << "the current graph stays the same";
    EXPECT_EQ(store.RemoveGraph3D("C"), 1) << "either kind";
    EXPECT_EQ(store.GetCurrentGraph(), nullptr);
    EXPECT_EQ(store.RemoveGraph("C"), 0);
    // Only B is left, so position 5 is out of range and is turned into "no item" instead of being
    // kept.
    store.SetCurrentGraphPosition(5);
    EXPECT_EQ(store.GetCurrentGraphPosition(), CLvxTaskParams::kNoItem);

    // Adding and removing graphs has not raised the modified state so far, which makes this a
    // clean start for the flag checks.
    EXPECT_EQ(store.AreGraphsModified(), 0);
    store.SetCurrentGraphPosition(0);
    // With 1 as the second argument the call reaches the flag of B, the only graph left and also
    // the current one; the third argument is the value written. The later call with 1 as the first
    // argument leaves B's flag alone, so the list still counts as modified until the second
    // argument is used again.
    store.SetGraphsModified(0, 1, 1);
    EXPECT_TRUE(store.GetGraphs()[0].IsModified());
    EXPECT_EQ(store.AreGraphsModified(), 1);
    store.SetGraphsModified(1, 0, 0);
    EXPECT_EQ(store.AreGraphsModified(), 1) << "an item flag is still set";
    store.SetGraphsModified(0, 1, 0);
    EXPECT_EQ(store.AreGraphsModified(), 0);

    // The state was just shown to be unmodified, so the 1 after detaching comes from detaching
    // alone. It also drops the saved name, leaving nothing that ties the graph to a stored one.
    store.GetGraphAt(0).SetSavedName("B");
    store.DetachGraphsFromFile();
    EXPECT_EQ(store.AreGraphsModified(), 1);
    EXPECT_EQ(store.GetGraphs()[0].GetSavedName(), "");

    // Tables follow the same rule as graphs: adding one that has a saved name is no modification,
    // but detaching it is.
    CTable table = CTable::MakeNew("T");
    table.SetSavedName("T");
    ASSERT_EQ(store.AddTable(table), 1);
    EXPECT_EQ(store.AreTablesModified(), 0);
    store.DetachTablesFromFile();
    EXPECT_EQ(store.AreTablesModified(), 1);
    EXPECT_EQ(store.GetTables()[0].GetSavedName(), "");
}

TEST(TaskParamsTexts, CalculatingTimes) {
    // Days are split off first and the rest is printed as hours, minutes and seconds: 90061 =
    // 86400 + 3600 + 60 + 1 gives "1 day, 01:01:01". Below one day the day part is left out, and
    // two days take the plural.
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"},
                 {3661, "01:01:01"},
                 {86400, "1 day, 00:00:00"},
                 {90061, "1 day, 01:01:01"},
                 {172800, "2 days, 00:00:00"}};
    for (const auto& c : cases) {
        CLvxTaskParams store;
        const std::vector<uint8_t> blob;
        // The time of a result is the one its task file holds.
        lvxtest::TempFolder temp;
        const std::string path = temp.Path() + "/t.lvx";
        ASSERT_TRUE(CLvxTaskParams::WriteTaskFile(path, store.GetInParams(), *store.GetScanParams(),
                                                  blob, c.seconds));
        ASSERT_TRUE(store.LoadTaskFile(path));
        EXPECT_EQ(store.FormatDuration(), c.text) << c.seconds;
    }
}

TEST_F(TaskParamsNames, ThePrintedHeaderNamesTheTaskItsSolveTimeAndItsCalculatingTime) {
    // A result solved at 2023-11-14 22:13:20 UTC after 1 day, 1 hour, 1 minute and 1 second,
    // printed in the C locale's forms ("%x" 11/14/23, "%X" 22:13:20) of a UTC clock.
    CUtcClock clock;
    CLvxTaskParams store;
    // The name has to be added before its task file is written, since a name whose file already
    // lies in the folder is refused as taken.
    ASSERT_EQ(store.AddTaskName("Echelle 79 per mm"), RESULT_OK);
    const std::string path = Path("Echelle 79 per mm.lvx");
    // The file is put together from its parts here because the test needs a fixed solve time,
    // 1700000000, next to the calculating time of 90061 seconds.
    ASSERT_TRUE(WriteTaskResultFile(
        path,
        MakeTaskResultFile(MakeTaskResultPayload(store.GetInParams(), *store.GetScanParams(), {}),
                           1700000000, 90061),
        false));
    ASSERT_TRUE(store.LoadTaskFile(path));
    const STaskPrintTitles titles = store.GetPrintTitles();
    EXPECT_EQ(titles.title, "Echelle 79 per mm");
    EXPECT_EQ(titles.subtitle, "Solved at: 11/14/23, 22:13:20; calculating time: 1 day, 01:01:01");
}

TEST_F(TaskParamsNames, TheWorkbookHeaderLiesBelowTheLastRow) {
    CLvxTaskParams store;
    // The name differs from that of the file, t.lvx, so the header's "Task 7" can only come from
    // the store's own task name.
    ASSERT_EQ(store.AddTaskName("Task 7"), RESULT_OK);
    const std::string path = Path("t.lvx");
    ASSERT_TRUE(CLvxTaskParams::WriteTaskFile(path, store.GetInParams(), *store.GetScanParams(), {},
                                              90061));
    ASSERT_TRUE(store.LoadTaskFile(path));

    CExcelFile xls;
    ASSERT_NE(xls.CreateNew(Path("report.xlsx")), 0);
    // A cell in row 10 makes the sheet non-empty, so the header must start at row 11. It takes
    // rows 11 to 15 and leaves row 16 blank, which moves the row counter from 10 to 16.
    ASSERT_NE(xls.SetCellString(10, 0, "above"), 0);
    ASSERT_EQ(xls.GetMaxRow(), 10);
    ASSERT_TRUE(store.WriteTaskSheetHeader(&xls));
    EXPECT_EQ(xls.GetMaxRow(), 16) << "one row left after the header";
    ASSERT_NE(xls.Save(), 0);
    xls.Close();

    // The workbook is read back through a second object, so the checks see what was saved and not
    // what the first one held in memory.
    CExcelFile read;
    ASSERT_NE(read.OpenExisting(Path("report.xlsx")), 0);
    // A cell that does not exist gives a marker text, which keeps it apart from a cell holding an
    // empty string.
    auto text = [&](int row, int column) {
        const CExcelCell* cell = read.GetCell(row, column);
        return cell ? cell->ToText() : std::string("<empty>");
    };
    EXPECT_EQ(text(11, 0), "Lumavex 6.7.1 Grating Efficiency Data");
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(text(12, column), "<empty>");
    EXPECT_EQ(text(13, 0), "Task 7");
    EXPECT_EQ(text(14, 0), "Solved at");
    // The solve time is not fixed in this test, so the expected texts are formed from the store's
    // own save time, with the locale and time zone the process happens to have.
    const std::time_t saved = static_cast<std::time_t>(store.GetSaveTime());
    std::tm local{};
    localtime_r(&saved, &local);
    char date[64], time[64];
    std::strftime(date, sizeof date, "%x", &local);
    std::strftime(time, sizeof time, "%X", &local);
    EXPECT_EQ(text(14, 1), date);
    EXPECT_EQ(text(14, 2), time);
    EXPECT_EQ(text(15, 0), "Calculating time");
    ASSERT_NE(read.GetCell(15, 1), nullptr);
    // The time is stored as a number of seconds with a duration kind, not as text; the readable
    // form is made only when the cell is turned into text.
    EXPECT_EQ(read.GetCell(15, 1)->kind, CExcelCell::Kind::Duration);
    EXPECT_DOUBLE_EQ(read.GetCell(15, 1)->number, 90061);
    EXPECT_EQ(text(15, 1), "1 day, 01:01:01");
    EXPECT_EQ(text(16, 0), "<empty>");

    // A cell that cannot be written ends the header without moving the row counter.
    CExcelFile closed;
    EXPECT_FALSE(store.WriteTaskSheetHeader(&closed));
    EXPECT_EQ(closed.GetMaxRow(), -1);
}

// A step of orders -3..3 whose outer reflected orders are of kinds 3 (left out) and 2 (added),
// with transmitted orders -2..2 of which -2 does not exist.
struct OrdersStep {
    OrdersStep() {
        step.outParams = std::make_unique<COutParams>();
        step.outParams->Init();
        // The two outermost orders get different kinds, so each end of the reflected range is
        // trimmed for its own reason: -3 by kind 3 and 3 by kind 2.
        step.outParams->SetReflectedOrders(-3, 3, false);
        step.outParams->OrderFlag().GetAt(-3).SetValue(3);
        step.outParams->OrderFlag().GetAt(3).SetValue(2);
        step.transmittedOrders = std::make_unique<COutParamsForTransmittedOrders>();
        // Only the lower end is missing, which makes the expected range -1..2 lopsided; swapped or
        // mirrored ends would show.
        step.transmittedOrders->Allocate(-2, 2, false);
        step.transmittedOrders->SetExists(-2, 0);
    }
    CStepOutParams step;
};

TEST(TaskParamsOrders, RangesFromAComputedStep) {
    CLvxTaskParams store;
    // A reference into the store, so the checks after each later call see the new ranges without
    // fetching the selection again.
    CLvxOrderSelection& selection = store.GetOrderSelection();
    OrdersStep orders;
    store.SetOrderRangesFromOutput(&orders.step);
    // Neither bound is expected to be 0, so a GetRange that left them untouched would fail the
    // test.
    int lo = 0, hi = 0;
    selection.reflected.GetRange(lo, hi);
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(hi, 2) << "orders of kinds 2 and 3 are not in the range";
    selection.transmitted.GetRange(lo, hi);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 2);

    // Both ranges were filled just before, so this shows that a null step clears them instead of
    // leaving the old ones.
    store.SetOrderRangesFromOutput(nullptr);
    EXPECT_TRUE(selection.reflected.IsEmpty());
    EXPECT_TRUE(selection.transmitted.IsEmpty());
    // A step without transmitted orders is valid: the reflected range is filled and the
    // transmitted one stays empty.
    orders.step.transmittedOrders.reset();
    store.SetOrderRangesFromOutput(&orders.step);
    EXPECT_FALSE(selection.reflected.IsEmpty());
    EXPECT_TRUE(selection.transmitted.IsEmpty());
}

TEST(TaskParamsOrders, UpdateMovesASelectionOffAnEmptyLine) {
    // Without a step both ranges are empty, so a selection on either of them falls back to the
    // incident mode; with a step both have orders and the mode stays.
    const struct {
        int mode;
        bool withNames;
        bool withStep;
        int expected;
    } cases[] = {
        {ORDER_MODE_REFLECTED, true, false, ORDER_MODE_INCIDENT},
        {ORDER_MODE_TRANSMITTED, true, false, ORDER_MODE_INCIDENT},
        {ORDER_MODE_REFLECTED, true, true, ORDER_MODE_REFLECTED},
        {ORDER_MODE_TRANSMITTED, true, true, ORDER_MODE_TRANSMITTED},
        {ORDER_MODE_REFLECTED, false, false, ORDER_MODE_REFLECTED}, // no result: nothing
    };
    for (const auto& c : cases) {
        CLvxTaskParams store;
        if (c.withNames)
            store.AddSavedTaskName("Task 7");
        OrdersStep orders;
        store.GetOrderSelection().mode = c.mode;
        // Raised beforehand so that the reset is visible: the update clears it when a result is
        // listed, and leaves it at 1 when there is none.
        store.GetOrderSelection().changed = 1;
        store.UpdateOrderRanges(c.withStep ? &orders.step : nullptr);
        EXPECT_EQ(store.GetOrderSelection().mode, c.expected);
        EXPECT_EQ(store.GetOrderSelection().changed, c.withNames ? 0 : 1);
    }
}

} // namespace
