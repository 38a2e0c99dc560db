// The rules of the user table view and its dialogs without a display: the default table names
// and the duplicate test, the row buttons' rule, the block moves of rows and columns with their
// wrap, the header's unit cycle, the digits and exponential edits, the zoom steps and widths,
// the colour of each cell, the rows "<" collects from the step tree of plans made by the plan's
// own functions, and the columns the columns dialog offers and makes.
#include "common/message_reporter.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/table_item_id.h"
#include "gui/core/tests/results_folder_fixture.h"
#include "gui/editor/scan_tree_items.h"
#include "gui/editor/tests/scan_plan_test_support.h"
#include "gui/results/table_view_rules.h"
#include "model/out_params.h"
#include "model/output_quantity.h"
#include "model/step_out_params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scantest::AddReal;
using scantest::Column2D;

TEST(TableViewRules, DefaultNamesCountUpAndACancelGivesItsNumberBack) {
    // The counter is state shared between calls and not an argument, so it is set to zero first.
    // Without this the proposed names would depend on whatever took a name earlier in the same
    // run.
    SetTableNameCounter(0);
    EXPECT_EQ(TakeNextTableName(), "Table 0");
    EXPECT_EQ(TakeNextTableName(), "Table 1");
    // Giving back steps the counter down by one: after "Table 0" and "Table 1" the next name is
    // "Table 1" again and not "Table 2".
    GiveBackTableName();
    EXPECT_EQ(TakeNextTableName(), "Table 1") << "a cancelled dialog's number is proposed again";
    EXPECT_EQ(TakeNextTableName(), "Table 2");
}

TEST(TableViewRules, ANameTheStoreHasIsRefusedWithItsMessage) {
    CLvxTaskParams store;
    // The store must really hold "Table 1" before the names are tried, so a failed add ends the
    // test here.
    ASSERT_EQ(store.AddTable(CTable::MakeNew("Table 1")), 1);
    CRecordingMessageReporter reporter;
    // While the scope lives, messages go to the recorder, where the test can read them. The
    // recorder is declared first so that it outlives the scope that points to it.
    CScopedMessageReporter scope(&reporter);
    EXPECT_TRUE(AcceptNewTableName(&store, "Table 2"));
    EXPECT_TRUE(reporter.shown.empty());
    EXPECT_FALSE(AcceptNewTableName(&store, "Table 1"));
    // Exactly one message is expected: the accepted name added none. The check is fatal because
    // the next lines index the first entry.
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text,
              "Table \"Table 1\" already exists.\nPlease specify another name");
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Information);
}

TEST(TableViewRules, UpAndDownNeedOneBlockOfRowsDeleteAnyRow) {
    // Nothing selected allows neither action. Rows 2, 3 and 5 can be deleted together but not
    // moved, because row 4 breaks the block; a single row counts as a block of one.
    const struct {
        std::vector<long> selected;
        bool deleteRows;
        bool upDown;
    } cases[] = {
        {{}, false, false},       {{4}, true, true},     {{2, 3}, true, true},
        {{2, 3, 5}, true, false}, {{0, 2}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.selected));
        EXPECT_EQ(!c.selected.empty(), c.deleteRows);
        EXPECT_EQ(AreConsecutive(c.selected), c.upDown);
    }
}

TEST(TableViewRules, BlocksMoveByOneAndRoundTheEndsKeepingBothIdsOfARow) {
    // Rows 0 … 4, each a 2D pair whose second id is 100 more than its first.
    const auto rows = [](std::vector<int> order) {
        // Both the table and the expected result come from this builder, so a move that carried
        // only one id of a pair would fail the comparison.
        std::vector<STableRow> made;
        for (int first : order)
            made.push_back(
                {static_cast<TableItemId>(first), static_cast<TableItemId>(first + 100)});
        return made;
    };
    // Blocks are given by their first and last index, both included. Moving 2..3 up puts row 1
    // below the block, giving 0 2 3 1 4 with the block at 1..2. A block already at an end goes
    // whole to the other end and keeps its inner order, and one that covers the whole table stays
    // as it is.
    const struct {
        bool up;
        STableBlock block;
        std::vector<int> after;
        STableBlock moved;
    } cases[] = {
        {true, {2, 3}, {0, 2, 3, 1, 4}, {1, 2}},
        {true, {0, 0}, {1, 2, 3, 4, 0}, {4, 4}}, // "Up" on the first row: to the end
        {true, {0, 1}, {2, 3, 4, 0, 1}, {3, 4}},
        {false, {1, 2}, {0, 3, 1, 2, 4}, {2, 3}},
        {false, {3, 4}, {3, 4, 0, 1, 2}, {0, 1}}, // "Down" on the last two: to the top, in order
        {false, {4, 4}, {4, 0, 1, 2, 3}, {0, 0}},
        {true, {0, 4}, {0, 1, 2, 3, 4}, {0, 4}},
        {false, {5, 6}, {0, 1, 2, 3, 4}, {5, 6}}, // outside the rows: nothing moves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.up ? "up " : "down ") << c.block.first << ".." << c.block.last);
        std::vector<STableRow> table = rows({0, 1, 2, 3, 4});
        // The move changes the table in place and returns where the block now lies, so both
        // results are checked. An out-of-range block comes back unchanged.
        const STableBlock moved =
            c.up ? MoveTableBlockUp(table, c.block) : MoveTableBlockDown(table, c.block);
        EXPECT_EQ(table, rows(c.after));
        EXPECT_EQ(moved, c.moved);
    }
    // The columns dialog moves its columns alike.
    const ColumnId a = MakeTableQuantityColumn(OUTPUT_EFFICIENCY, 0, -1);
    const ColumnId b = MakeTableQuantityColumn(OUTPUT_EFFICIENCY, 1, -1);
    const ColumnId c = MakeTableQuantityColumn(OUTPUT_ENERGY_BALANCE, 0, 0);
    std::vector<ColumnId> columns = {a, b, c};
    // With three columns, the first one moved up wraps to index 2. Moving it down from there wraps
    // it to index 0 and restores the order.
    EXPECT_EQ(MoveTableBlockUp(columns, {0, 0}), (STableBlock{2, 2}));
    EXPECT_EQ(columns, (std::vector<ColumnId>{b, c, a}));
    EXPECT_EQ(MoveTableBlockDown(columns, {2, 2}), (STableBlock{0, 0}));
    EXPECT_EQ(columns, (std::vector<ColumnId>{a, b, c}));

    std::vector<STableRow> table = rows({0, 1, 2, 3, 4, 5});
    // The indexes come unsorted and all refer to the table before any removal. Erasing 5, 2 and 3
    // one after the other as given would shift the later rows and leave 0 1 3 instead of 0 1 4.
    RemoveTableEntries(table, {5, 2, 3});
    EXPECT_EQ(table, rows({0, 1, 4}));
}

TEST(TableViewRules, TheHeaderStepsAnAngleUnitRoundAndLeavesOtherColumns) {
    const ColumnId angle = MakeTableQuantityColumn(OUTPUT_DIFFRACTION_ANGLE, 1, 2);
    // The cycle applies only to columns with a unit, so the rest of the test would mean nothing if
    // this key had none.
    ASSERT_FALSE(ColumnId_IsUnitless(angle));
    ColumnId clicked = angle;
    std::vector<int> units;
    std::vector<std::string> captions;
    for (int click = 0; click < 3; ++click) {
        // The key is edited in place and the result tells whether it changed. The unit is part of
        // the key, while the quantity it names must stay the same through each click.
        EXPECT_TRUE(CycleTableColumnUnit(clicked));
        units.push_back(ColumnId_GetAngleUnit(clicked));
        std::string caption;
        captions.push_back(ColumnId_FormatCaption(clicked, caption));
        EXPECT_TRUE(ColumnId_SameQuantity(clicked, angle));
    }
    // The starting unit is read from the key and not assumed. Were it 1, the three clicks would
    // give 2, 0 and 1.
    const int start = ColumnId_GetAngleUnit(angle);
    EXPECT_EQ(units, (std::vector<int>{(start + 1) % 3, (start + 2) % 3, start}));
    EXPECT_EQ(clicked, angle) << "three clicks bring the column back to its unit";
    // The first caption shows the next unit and the third the original one again, so they must
    // differ.
    EXPECT_NE(captions[0], captions[2]) << "the caption names the unit";

    for (ColumnId other :
         {CTable::ScanStepColumn(), MakeTableQuantityColumn(OUTPUT_EFFICIENCY, 0, 1),
          MakeTableQuantityColumn(OUTPUT_ENERGY_BALANCE, 0, 0)}) {
        // The function takes the key by reference, so a copy is passed and compared with the
        // untouched original.
        ColumnId same = other;
        EXPECT_FALSE(CycleTableColumnUnit(same));
        EXPECT_EQ(same, other);
    }
}

TEST(TableViewRules, DigitsAndTheExponentialFormatChangeOnlyTheFormat) {
    const ColumnId start = MakeTableQuantityColumn(OUTPUT_DIFFRACTION_ANGLE, 1, -3);
    // A new quantity column starts plain with 8 digits. The two settings are independent: toggling
    // keeps the digits, a second toggle undoes the first, and setting 16 digits leaves the
    // exponential format on.
    const struct {
        ColumnId column;
        bool exponential;
        int digits;
    } cases[] = {
        {start, false, 8},
        {ToggleTableColumnExponential(start), true, 8},
        {ToggleTableColumnExponential(ToggleTableColumnExponential(start)), false, 8},
        {SetTableColumnDigits(start, 0), false, 0},
        {SetTableColumnDigits(ToggleTableColumnExponential(start), 16), true, 16},
        {SetTableColumnDigits(CTable::ScanStepColumn(), 3), false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(ColumnId_IsExponential(c.column) != 0, c.exponential);
        EXPECT_EQ(ColumnId_GetDigits(c.column), c.digits);
    }
    // Cases 1 to 4 are edits of the same angle column and must keep its quantity and unit. Case 0
    // is that column unedited, and case 5 is the scan step, checked by itself below.
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_TRUE(ColumnId_SameQuantity(cases[i].column, start));
        EXPECT_EQ(ColumnId_GetAngleUnit(cases[i].column), ColumnId_GetAngleUnit(start));
    }
    EXPECT_TRUE(ColumnId_IsScanStep(cases[5].column)) << "the scan step takes formats too";
}

TEST(TableViewRules, ZoomRunsFromEightToTwentySixPointsAndScalesTheWidths) {
    // Sizes are in tenths of a point, so 80 and 260 are the limits of 8 and 26 points. Each click
    // changes the size by 20.
    int size = kTableFontStartSize;
    std::vector<int> sizes;
    for (int click = 0; click < 9; ++click)
        sizes.push_back(size = TableZoomIn(size));
    // Eight clicks reach 260 and the ninth leaves it there.
    EXPECT_EQ(sizes, (std::vector<int>{120, 140, 160, 180, 200, 220, 240, 260, 260}));
    sizes.clear();
    // The size carries on from the upper limit: nine clicks go from 260 down to 80, and the last
    // two change nothing.
    for (int click = 0; click < 11; ++click)
        sizes.push_back(size = TableZoomOut(size));
    EXPECT_EQ(sizes, (std::vector<int>{240, 220, 200, 180, 160, 140, 120, 100, 80, 80, 80}));

    // A width scales by the new size over the old one and ends as a whole number: 55 * 80 / 100 is
    // 44, and 101 * 100 / 120 is 84.17, which gives 84.
    const struct {
        int width, newSize, oldSize, expected;
    } zoomed[] = {{100, 120, 100, 120}, {55, 80, 100, 44}, {101, 100, 120, 84}};
    for (const auto& z : zoomed)
        EXPECT_EQ(TableZoomedWidth(z.width, z.newSize, z.oldSize), z.expected) << z.width;

    // The column count includes the scan step. The others share what it leaves: (500 - 100) / 2 is
    // 200 for three columns. A share below 100 is raised to 100, as with 399, where 299 / 3 is 99,
    // or with a client narrower than the scan step. A count of 1 leaves nothing to divide by, so
    // it needs its own answer.
    const struct {
        int client, scanStep, columns, expected;
    } widths[] = {
        {500, 100, 1, 100}, // the scan step alone
        {500, 100, 3, 200}, // the room shared
        {399, 100, 4, 100}, // 99 each: too narrow
        {400, 100, 4, 100}, {700, 100, 4, 200}, {50, 100, 2, 100},
    };
    for (const auto& w : widths)
        EXPECT_EQ(TableNewColumnWidth(w.client, w.scanStep, w.columns), w.expected)
            << w.client << " " << w.columns;
}

TEST(TableViewRules, EachCellIsColouredByItsRowsChecksAndItsColumn) {
    const ColumnId step = CTable::ScanStepColumn();
    const ColumnId balance = MakeTableQuantityColumn(OUTPUT_ENERGY_BALANCE, 0, 0);
    const ColumnId absorption = MakeTableQuantityColumn(OUTPUT_ABSORPTION, 0, 0);
    const ColumnId efficiency = MakeTableQuantityColumn(OUTPUT_EFFICIENCY, 0, -1);
    using L = ETableCellLook;
    // An invalid step outranks the other checks and marks the whole row. A balance away from one
    // marks the scan step and the balance; a negative result marks the absorption as well. The
    // efficiency column changes only for an invalid step.
    const struct {
        bool valid, nearOne, nonNegative;
        L step, balance, absorption, efficiency;
    } cases[] = {
        {false, true, true, L::Invalid, L::Invalid, L::Invalid, L::Invalid},
        {false, false, false, L::Invalid, L::Invalid, L::Invalid, L::Invalid},
        {true, false, true, L::Doubtful, L::Doubtful, L::Default, L::Default},
        {true, true, false, L::Doubtful, L::Doubtful, L::Doubtful, L::Default},
        {true, false, false, L::Doubtful, L::Doubtful, L::Doubtful, L::Default},
        {true, true, true, L::Default, L::Default, L::Default, L::Default},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.valid << c.nearOne << c.nonNegative);
        EXPECT_EQ(TableCellLook(c.valid, c.nearOne, c.nonNegative, step), c.step);
        EXPECT_EQ(TableCellLook(c.valid, c.nearOne, c.nonNegative, balance), c.balance);
        EXPECT_EQ(TableCellLook(c.valid, c.nearOne, c.nonNegative, absorption), c.absorption);
        EXPECT_EQ(TableCellLook(c.valid, c.nearOne, c.nonNegative, efficiency), c.efficiency);
    }
}

TEST(TableViewRules, TheColumnsDialogOffersThePolarizationsQuantitiesAndNoDuplicate) {
    // Type of polarization 1: TM.
    const std::vector<int> tm = OfferedTableQuantities(1);
    ASSERT_FALSE(tm.empty());
    for (int q : tm) {
        const std::string name = OutputQuantity_GetName(q);
        EXPECT_EQ(name.find("(TE)"), std::string::npos) << name;
    }
    // The names were tested above; here the quantity numbers themselves are tested, so a wrong
    // name could not hide a TE quantity in the list.
    for (int te : {OUTPUT_PHASE_TE, OUTPUT_AMPLITUDE_TE, OUTPUT_EFFICIENCY_TE})
        EXPECT_EQ(std::count(tm.begin(), tm.end(), te), 0) << te;
    // A count of 1 proves both that the quantity is offered and that it is not repeated.
    for (int offered : {OUTPUT_ENERGY_BALANCE_TM, OUTPUT_PHASE_TM, OUTPUT_EFFICIENCY_TM})
        EXPECT_EQ(std::count(tm.begin(), tm.end(), offered), 1) << offered;
    EXPECT_TRUE(std::is_sorted(tm.begin(), tm.end()));

    std::vector<ColumnId> columns;
    EXPECT_TRUE(AddTableColumn(columns, MakeTableQuantityColumn(OUTPUT_EFFICIENCY, 0, -1)));
    // This key differs from the first only in its side, which is enough to make it another column.
    // The third call repeats the first key, so it is refused and the list keeps its two entries.
    EXPECT_TRUE(AddTableColumn(columns, MakeTableQuantityColumn(OUTPUT_EFFICIENCY, 1, -1)));
    EXPECT_FALSE(AddTableColumn(columns, MakeTableQuantityColumn(OUTPUT_EFFICIENCY, 0, -1)));
    ASSERT_EQ(columns.size(), 2u);
    std::string name;
    // The side argument 0 reads as R and 1 as T in the name.
    EXPECT_EQ(ColumnId_FormatName(columns[0], name), "Efficiency of order (Order: -1, R)");
    EXPECT_EQ(ColumnId_FormatName(columns[1], name), "Efficiency of order (Order: -1, T)");
    // A quantity without orders keeps neither side nor order; the format is fixed, 8 digits.
    const ColumnId balance = MakeTableQuantityColumn(OUTPUT_ENERGY_BALANCE, 1, 7);
    // Side 1 and order 7 were passed in, but both are dropped, so two requests for the balance
    // cannot give different keys.
    EXPECT_EQ(ColumnId_GetOrder(balance), 0);
    EXPECT_FALSE(ColumnId_IsTransmitted(balance));
    EXPECT_EQ(ColumnId_GetDigits(balance), 8);
    EXPECT_FALSE(ColumnId_IsExponential(balance));
    // The order field's range is the orders a key keeps.
    for (int order : {kColumnOrderLowest, -1, 0, kColumnOrderHighest})
        EXPECT_EQ(ColumnId_GetOrder(MakeTableQuantityColumn(OUTPUT_EFFICIENCY, 0, order)), order);
    // An order the key cannot hold comes back as another number, with no error from the call.
    // Callers must therefore keep to the two limits tried above.
    EXPECT_NE(ColumnId_GetOrder(MakeTableQuantityColumn(OUTPUT_EFFICIENCY, 0, 6384)), 6384);
}

// ---- the rows "<" collects

// A record as the Solver leaves it for a lossless TE-polarised step, with the number of its
// scanned parameters.
void Computed(CStepOutParams& r, int contextCount) {
    // The record's output block is dereferenced below, so the records must have been made first.
    // The count passed is 0 without scanning, 1 for a 1D step and 2 for a 2D pair.
    r.status.ok = 1;
    r.status.category = CATEGORY_NO_ERRORS;
    r.status.contextCount = contextCount;
    COutParams& out = *r.outParams;
    out.EnergyBalance().SetValue(1.0);
    out.EnergyBalanceTE().SetValue(1.0);
    out.EnergyBalanceTM().SetValue(1.0);
    out.Absorption().SetValue(0);
    out.PolarizationType().SetValue(0);
}

// Each test follows the same order: add ranges to the plan, make the records, fill them, build the
// tree, and only then look up nodes and collect from them. The last test leaves out the records on
// purpose in its second half.
class CollectRowsTest : public ResultsFolderTest {
protected:
    void SetUp() override {
        ResultsFolderTest::SetUp();
        // The tree asks for its store through this callback, so it sees the fixture's own store
        // and the plan inside it.
        tree.SetResultsSource([this] { return &store; });
        ASSERT_EQ(store.AddTaskName("T"), RESULT_OK);
        // The selected step is kept by the class and not by one tree, so a choice made in an
        // earlier test could decide which fixed step a 2D row is paired with.
        CScanStepTree::ForgetSelectedStep();
        ASSERT_TRUE(ScanReal_SetUnit(&Plan(), SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM));
        ASSERT_TRUE(ScanReal_SetUnit(&Plan(), SCAN_REAL_POLAR_ANGLE, SCAN_UNIT_DEG));
    }
    // The 2D test selects a step; forgetting it here keeps that choice from reaching whatever runs
    // next.
    void TearDown() override { CScanStepTree::ForgetSelectedStep(); }

    CScanParams& Plan() { return *store.GetScanParams(); }
    // Call this once the ranges are in place, since the records follow the plan's steps. A failure
    // is reported with the plan's error code, but the fatal check leaves only this helper, not the
    // calling test.
    void MakeRecords() { ASSERT_TRUE(Scan_CreateStepOuts(&Plan())) << Plan().errorCode; }
    // Every record of a 2D column stamped with its pair, the first parameter slowest.
    void StampPairs(int scanning, int kind0, int kind1, int steps1) {
        // steps1 is the step count of the second parameter and must match the plan, because it
        // splits the flat record index into a pair. With 2 such steps, record 3 gets step 3 / 2 =
        // 1 of the first parameter and step 3 % 2 = 1 of the second.
        const int column = Column2D(scanning);
        for (int k = 0; k < Plan().stepCounts[column]; ++k) {
            CStepOutParams& r = Plan().stepOuts[column][k];
            Computed(r, 2);
            r.status.group[0] = SCAN_GROUP_REAL;
            r.status.parameter[0] = kind0;
            r.status.step[0] = k / steps1;
            r.status.group[1] = SCAN_GROUP_REAL;
            r.status.parameter[1] = kind1;
            r.status.step[1] = k % steps1;
        }
    }
    // Walks down from the top one label at a time. An empty list gives the top itself, and a label
    // that is not found gives kNoStepNode. Among children with the same label the last one wins.
    StepNode Node(const std::vector<std::string>& labels) const {
        StepNode at = CScanStepTree::kTop;
        for (const std::string& label : labels) {
            StepNode next = kNoStepNode;
            for (StepNode child : tree.GetChildren(at))
                if (tree.GetLabel(child) == label)
                    next = child;
            if (next == kNoStepNode)
                return kNoStepNode;
            at = next;
        }
        return at;
    }
    // Range and step count from zero here, while the row texts count from one: range 0, step 2 is
    // shown as "Range: 1, Step: 3".
    static TableItemId Real(int kind, int range, int step) {
        return PackTableItemId(true, SCAN_GROUP_REAL, kind, 0, range, step);
    }

    // Members are destroyed in reverse order, so declaring the store before the tree keeps it
    // alive for as long as the tree can ask for it.
    CLvxTaskParams store;
    CScanStepTree tree;
    CPendingTableRows pending;
};

TEST_F(CollectRowsTest, AOneDimensionalRangeAddsEachStepOnceWithItsText) {
    // 400 to 404 by 2 makes three steps and 500 to 502 by 2 makes two, so the parameter has five
    // steps over two ranges.
    AddReal(Plan(), SCAN_REAL_WAVELENGTH, SCAN_REAL_WAVELENGTH, 400, 404, 2);
    AddReal(Plan(), SCAN_REAL_WAVELENGTH, SCAN_REAL_WAVELENGTH, 500, 502, 2);
    MakeRecords();
    // A 1D scanning keeps its records in the column numbered by the parameter itself. Each is
    // marked as having one scanned parameter.
    for (int k = 0; k < Plan().stepCounts[SCAN_REAL_WAVELENGTH]; ++k)
        Computed(Plan().stepOuts[SCAN_REAL_WAVELENGTH][k], 1);
    tree.Build();
    const StepNode range = Node({"1d scannings", "Wavelength", "Scan range 1"});
    const StepNode parameter = Node({"1d scannings", "Wavelength"});
    ASSERT_NE(range, kNoStepNode);

    EXPECT_EQ(CollectTableRows(tree, range, pending), 3);
    EXPECT_EQ(pending.Texts(), (std::vector<std::string>{"Wavelength, Range: 1, Step: 1",
                                                         "Wavelength, Range: 1, Step: 2",
                                                         "Wavelength, Range: 1, Step: 3"}));
    EXPECT_EQ(pending.First(), (std::vector<TableItemId>{Real(SCAN_REAL_WAVELENGTH, 0, 0),
                                                         Real(SCAN_REAL_WAVELENGTH, 0, 1),
                                                         Real(SCAN_REAL_WAVELENGTH, 0, 2)}));
    EXPECT_EQ(pending.Second(), pending.First()) << "a 1D row holds its id twice";
    EXPECT_EQ(CollectTableRows(tree, range, pending), 0) << "chosen twice, added once";
    // The parameter adds the steps of its other range; those pending are left out.
    EXPECT_EQ(CollectTableRows(tree, parameter, pending), 2);
    // Three rows were pending and two of the five steps were new. The size is checked fatally
    // because the next line reads the fifth text.
    ASSERT_EQ(pending.Size(), 5u);
    EXPECT_EQ(pending.Texts()[4], "Wavelength, Range: 2, Step: 2");
    // A step and a folder add nothing.
    EXPECT_EQ(CollectTableRows(tree, tree.GetFirstChild(range), pending), 0);
    EXPECT_EQ(CollectTableRows(tree, Node({"1d scannings"}), pending), 0);

    // Every pending row removed leaves nothing to add (the dialog's OK goes off).
    pending.Remove({4, 0, 2, 1, 3});
    EXPECT_TRUE(pending.Empty());
    EXPECT_EQ(CollectTableRows(tree, range, pending), 3) << "removed rows can be added again";
}

TEST_F(CollectRowsTest, ALayerGroupAddsTheStepsOfItsRangesNamingTheItem) {
    // Layer group 2 of the real part of the index, in a 1D scanning: two ranges of a step each.
    scantest::AddItem(Plan(), SCAN_LB_INDEX_RE, 1, 0);
    scantest::AddItem(Plan(), SCAN_LB_INDEX_RE, 2, 0, 2, 1.5);
    MakeRecords();
    // Filling the records of each column spares the test from knowing which one the layer scanning
    // uses. Columns without steps are passed over by the inner loop.
    for (int column = 0; column < kScanColumns; ++column)
        for (int k = 0; k < Plan().stepCounts[column]; ++k)
            Computed(Plan().stepOuts[column][k], 1);
    tree.Build();
    // The parameter is reached by position, because its label is a kind name the test does not
    // spell out.
    const StepNode parameter = tree.GetFirstChild(Node({"1d scannings"}));
    ASSERT_NE(parameter, kNoStepNode);
    // The groups are children of the parameter in order, so index 1 is group 2. The type check
    // that follows makes sure this level holds groups and not ranges.
    const StepNode group = tree.GetChildren(parameter).at(1);
    ASSERT_EQ(tree.TypeOf(group), kScanItemLBItem);
    EXPECT_EQ(CollectTableRows(tree, group, pending), 2);
    char name[128] = "";
    // The expected texts are built from the name the plan's own function gives, so they hold
    // whatever that name is.
    ASSERT_TRUE(ScanLB_GetKindName(&Plan(), SCAN_LB_INDEX_RE, name, sizeof name));
    EXPECT_EQ(pending.Texts(),
              (std::vector<std::string>{std::string(name) + ", Item: 2, Range: 1, Step: 1",
                                        std::string(name) + ", Item: 2, Range: 2, Step: 1"}));
    // The item number is kept in the id as shown, 2 for "Item: 2", while range and step count from
    // zero: range 1, step 0 is "Range: 2, Step: 1".
    EXPECT_EQ(pending.First()[1], PackTableItemId(true, SCAN_GROUP_LB, SCAN_LB_INDEX_RE, 2, 1, 0));
    // The parameter adds group 1's step besides.
    EXPECT_EQ(CollectTableRows(tree, parameter, pending), 1);
    // Group 2's two steps are already pending and are skipped. Group 1's step goes to the end, so
    // rows stand in the order they were added and not in tree order.
    EXPECT_EQ(pending.Texts()[2], std::string(name) + ", Item: 1, Range: 1, Step: 1");
}

TEST_F(CollectRowsTest, ATwoDimensionalRangePairsItsStepsWithTheOtherParametersFixedStep) {
    // Scanning 1: the wavelength (3 steps, the records' first parameter) by the polar angle
    // (2 steps).
    AddReal(Plan(), SCAN_REAL_WAVELENGTH, Column2D(1), 500, 504, 2);
    // Three wavelengths by two angles make six records, which is why the stamping below is given 2
    // as the second parameter's step count.
    AddReal(Plan(), SCAN_REAL_POLAR_ANGLE, Column2D(1), 10, 11, 1);
    MakeRecords();
    StampPairs(1, SCAN_REAL_WAVELENGTH, SCAN_REAL_POLAR_ANGLE, 2);
    tree.Build();
    const StepNode angles = Node({"2d scanning 1", "Polar angle", "Scan range 1"});
    ASSERT_NE(angles, kNoStepNode);

    // The wavelength's first step is current: the angles pair with it, the wavelength first
    // as the records name it first.
    EXPECT_EQ(CollectTableRows(tree, angles, pending), 2);
    // The text begins with the parameter whose range was chosen, here the angle, while the ids
    // keep the records' order with the wavelength first. The two orders differ and must not be
    // derived from each other.
    EXPECT_EQ(pending.Texts(),
              (std::vector<std::string>{
                  "Polar angle, Range: 1, Step: 1, Wavelength, Range: 1, Step: 1",
                  "Polar angle, Range: 1, Step: 2, Wavelength, Range: 1, Step: 1"}));
    EXPECT_EQ(pending.First(), (std::vector<TableItemId>{Real(SCAN_REAL_WAVELENGTH, 0, 0),
                                                         Real(SCAN_REAL_WAVELENGTH, 0, 0)}));
    EXPECT_EQ(pending.Second(), (std::vector<TableItemId>{Real(SCAN_REAL_POLAR_ANGLE, 0, 0),
                                                          Real(SCAN_REAL_POLAR_ANGLE, 0, 1)}));
    EXPECT_EQ(CollectTableRows(tree, angles, pending), 2) << "chosen twice, added twice";
    // Pairs are not tested for duplicates as 1D rows are, so the second call grows the list from 2
    // to 4.
    EXPECT_EQ(pending.Size(), 4u);

    // The wavelengths pair with the angle the tree shows current, the wavelength first.
    tree.Select(tree.GetChildren(angles)[1]);
    // A fresh list drops the four angle rows, so the indexes below count only the wavelength rows.
    pending = CPendingTableRows();
    EXPECT_EQ(
        CollectTableRows(tree, Node({"2d scanning 1", "Wavelength", "Scan range 1"}), pending), 3);
    EXPECT_EQ(pending.Texts()[2], "Wavelength, Range: 1, Step: 3, Polar angle, Range: 1, Step: 2");
    // The third row joins wavelength step 3, index 2, with the selected angle step 2, index 1. Had
    // the selection been ignored, the angle's index would be 0.
    EXPECT_EQ(pending.First()[2], Real(SCAN_REAL_WAVELENGTH, 0, 2));
    EXPECT_EQ(pending.Second()[2], Real(SCAN_REAL_POLAR_ANGLE, 0, 1));
}

TEST_F(CollectRowsTest, NoScanningIsAddedOnceAndAMissingRecordAddsNothing) {
    // A range from 500 to 500 gives a single step, which is what lets the plan count as having no
    // scanning.
    ASSERT_TRUE(ScanReal_InsertRange(&Plan(), SCAN_REAL_WAVELENGTH, 500, 500, 0, 100, 50, false,
                                     false, 0, 0));
    MakeRecords();
    Computed(Plan().stepOuts[0][0], 0);
    // This must come before the tree is built, since the tree shows the single "no scanning" item
    // only for a plan marked so.
    Scan_TestAndSetNoScanning(&Plan());
    tree.Build();
    const StepNode single = tree.GetFirstTopItem();
    ASSERT_EQ(tree.GetLabel(single), kScanNoScanningLabel);
    EXPECT_EQ(CollectTableRows(tree, single, pending), 1);
    EXPECT_EQ(CollectTableRows(tree, single, pending), 0);
    EXPECT_EQ(pending.Texts(), (std::vector<std::string>{"No scanning"}));
    EXPECT_EQ(pending.First(), (std::vector<TableItemId>{6}));
    // Both ids are equal, as in a 1D row, and a second choice of the item adds nothing, again as
    // in 1D.
    EXPECT_EQ(pending.Second(), (std::vector<TableItemId>{6}));

    // A plan whose steps have no records: "<" cannot tell the rows and adds none.
    Scan_Reset(&Plan());
    // The plan was reset, so the unit is set again before the new range is added.
    ASSERT_TRUE(ScanReal_SetUnit(&Plan(), SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM));
    AddReal(Plan(), SCAN_REAL_WAVELENGTH, SCAN_REAL_WAVELENGTH, 400, 404, 2);
    tree.Build();
    const StepNode range = Node({"1d scannings", "Wavelength", "Scan range 1"});
    // The range has its node even without records, so the zero below comes from the missing
    // records and not from a failed lookup.
    ASSERT_NE(range, kNoStepNode);
    // A new list is used because the other still holds the "No scanning" row and could not show
    // that nothing was added.
    CPendingTableRows none;
    EXPECT_EQ(CollectTableRows(tree, range, none), 0);
    EXPECT_TRUE(none.Empty());
}

} // namespace
