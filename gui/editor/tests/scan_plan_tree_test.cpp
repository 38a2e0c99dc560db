// The scanning-plan tree without a display: full builds of plans made by the plan's own
// functions, the edits of the plan through the tree, the renumbering of the 2D scannings, the
// guards' limits and the boxes of failed plan calls. After every edit the tree must still show
// the plan: each range node names a used slot in the column of the scanning it stands under.
#include "common/message_reporter.h"
#include "gui/core/item_ids.h"
#include "gui/editor/scan_plan_tree.h"
#include "gui/editor/tests/scan_plan_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace scantest;

// Tests fill `plan` directly through the plan's own functions, call Build, then edit through
// `tree` and compare both sides. The tree shows a direct change of the plan only after the next
// Build. `messages` records the boxes the code under test would show, so a test can also require
// that there were none.
class ScanPlanTree : public ::testing::Test {
protected:
    // The tree is given the plan's address once, here. Tests that run several cases therefore
    // assign a fresh plan into the same member instead of making another object, and the parameter
    // list stays filled across the cases.
    void SetUp() override {
        tree.SetPlan(&plan);
        tree.FillParameterList(list);
    }
    // The fixed middle argument asks for highlight only. It matters for a plan without scanning,
    // whose single root is then marked but not selected; HighlightOnlyMarksTheSingleComputation
    // runs both settings.
    void Build(bool with1D = true, bool with1DGroups = true) {
        tree.BuildSubtree(with1D, true, with1DGroups);
    }
    // The path is resolved by labels at the moment of the call, so after an edit that renumbers
    // anything the new labels must be used. A miss fails the test but does not stop it; the
    // failure prints the whole tree.
    ScanNode Node(const std::string& path) {
        const ScanNode node = Path(tree, path);
        EXPECT_NE(node, kNoScanNode) << path << " in\n" << Dump(tree);
        return node;
    }
    void Select(const std::string& path) { tree.Select(Node(path)); }
    // The list row says which parameter is added, the tree's selection says into which scanning,
    // so a node must be selected before this call. The result is the parameter's node, not its
    // first range, or kNoScanNode when the tree refuses.
    ScanNode AddRow(int row) {
        list.SelectRow(row);
        return tree.AddParameter(list, true);
    }
    // An empty string means that nothing is selected, because PathOf ends at once on kNoScanNode.
    std::string Selected() const { return PathOf(tree, tree.GetSelection()); }

    // Every node of the tree names what the plan holds, and the plan holds nothing else: a
    // range node's slot is used and lies in the column of its scanning, a layer group or
    // border node is an item (number, scanning) of the plan.
    void ExpectTreeShowsPlan() {
        // Counts range nodes only, those of global kinds and those inside layer groups and
        // borders, for the comparison with the plan's own count at the end.
        int shown = 0;
        for (ScanNode root : tree.GetChildren(CScanPlanTree::kTop)) {
            const int scanning = tree.GetScanningNumber(root);
            for (ScanNode parameter : tree.GetChildren(root)) {
                // The parameter's id alone tells its family and kind, and with them which of the
                // plan's tables the indices below it refer to.
                const SScanKindOf of = ScanKindOf(tree.GetItemId(parameter));
                for (ScanNode child : tree.GetChildren(parameter)) {
                    const std::string where = PathOf(tree, child);
                    if (!of.IsLayerOrBorder()) {
                        // For a range node the index in the id is the slot in the plan's table.
                        // The number in its label is a display number and may differ from the
                        // slot.
                        const int slot = tree.IndexOf(child);
                        const auto& r = of.IsInteger() ? plan.intTables[of.kind].ranges[slot].used
                                                       : plan.realTables[of.kind].ranges[slot].used;
                        EXPECT_TRUE(r) << where;
                        const int column =
                            of.IsInteger() ? plan.intTables[of.kind].ranges[slot].SquareScanIndex
                                           : plan.realTables[of.kind].ranges[slot].SquareScanIndex;
                        // A 2D scanning n owns the column 50 + n, so a range under "2d scanning 2"
                        // must lie in column 52. A one-dimensional range lies in its kind's own
                        // column; the check only requires that it is not beyond the base, where
                        // the 2D columns begin.
                        if (scanning > 0)
                            EXPECT_EQ(column, Column2D(scanning)) << where;
                        else
                            EXPECT_LE(column, kScan2DBase) << where;
                        ++shown;
                        continue;
                    }
                    // Unlike a range, a group or border node carries its item number as the index.
                    // The number alone is not unique: the same number may stand in several
                    // scannings, so the lookup needs both.
                    const ScanLBItem* item = ItemOf(plan, of.kind, tree.IndexOf(child), scanning);
                    // A fatal assertion leaves only this helper, before the null item would be
                    // read below; the calling test goes on with its next statement.
                    ASSERT_NE(item, nullptr) << where << " is no item of the plan";
                    for (ScanNode range : tree.GetChildren(child)) {
                        const ScanRange& r = item->table.ranges[tree.IndexOf(range)];
                        EXPECT_TRUE(r.used) << PathOf(tree, range);
                        EXPECT_EQ(r.SquareScanIndex, ScanLBItemColumn(of.kind, scanning))
                            << PathOf(tree, range);
                        ++shown;
                    }
                }
            }
        }
        // The loops above prove that each shown range is in the plan; the equal count proves the
        // other direction, that no range of the plan is absent from the tree. This holds only for
        // trees built with the one-dimensional part and its layer groups, since a partial build
        // leaves out ranges the plan has.
        EXPECT_EQ(shown, Scan_CountAllRanges(&plan)) << Dump(tree);
    }

    CScanParams plan;
    CScanPlanTree tree;
    CTestParamList list;
    // Declared before `reporting`, which points to it: members are destroyed in reverse order, so
    // the recorder outlives the scoped object that uses it.
    CRecordingMessageReporter messages;
    CScopedMessageReporter reporting{&messages};
};

// ---- full builds

struct SBuildCase {
    const char* name;
    // Receives an empty plan and fills it; the tree is built afterwards.
    std::function<void(CScanParams&)> make;
    bool with1D;
    bool with1DGroups;
    // The exact text of Dump. The images in brackets tell the nodes apart: 6 for the
    // one-dimensional root, 5 for a 2D root, 4 for "No scanning", 0 for a parameter, 1 for a
    // range, 2 for a layer group and 3 for a border.
    const char* dump;
    // The path of the node selected after the build, or "" when the build selects none.
    const char* selected;
};

// Puts layer items into two scannings and borders into one. Border 2 is in the plan but has no
// range, and the expected dumps do not contain it: a full build shows an item only through its
// ranges.
void LayersAndBorders(CScanParams& plan) {
    AddItem(plan, kIndexRe, 1, 0, 2);
    AddItem(plan, kIndexRe, 3, 2, 1);
    AddItem(plan, kDepth, 1, 0, 1);
    AddItem(plan, kDepth, 2, 0, 0); // a border without range
}

// AddReal numbers a new range by the count of the whole kind, whatever the column. The first range
// gets slot 0 and number 1, the second slot 1 and number 2, so a full build labels the only range
// under scanning 2 "Scan range 2".
void OwnColumnAndScanning2(CScanParams& plan) {
    AddReal(plan, kWavelength, kWavelength, 500e-9);
    AddReal(plan, kWavelength, Column2D(2), 600e-9);
}

const SBuildCase kBuilds[] = {
    {"the empty plan", [](CScanParams&) {}, true, true, "1d scannings [6]\n", "1d scannings"},
    {"a kind in its own column and in scanning 2", OwnColumnAndScanning2, true, true,
     "1d scannings [6]\n"
     "  Wavelength [0]\n"
     "    Scan range 1 [1]\n"
     "2d scanning 2 [5]\n"
     "  Wavelength [0]\n"
     "    Scan range 2 [1]\n",
     "1d scannings/Wavelength/Scan range 1"},
    {"a 2D-only kind", [](CScanParams& plan) { AddReal(plan, kPolarAngle, Column2D(3), 10); }, true,
     true,
     "1d scannings [6]\n"
     "2d scanning 3 [5]\n"
     "  Polar angle [0]\n"
     "    Scan range 1 [1]\n",
     "1d scannings"},
    {"layer groups and borders", LayersAndBorders, true, true,
     "1d scannings [6]\n"
     "  Real part of refractive index [0]\n"
     "    Layer group 1 (layers 1 to 1, step 0) [2]\n"
     "      Scan range 1 [1]\n"
     "      Scan range 2 [1]\n"
     "  Trapezoid or sine trapezoid depth [0]\n"
     "    Border 1 [3]\n"
     "      Scan range 1 [1]\n"
     "2d scanning 2 [5]\n"
     "  Real part of refractive index [0]\n"
     "    Layer group 3 (layers 3 to 3, step 0) [2]\n"
     "      Scan range 1 [1]\n",
     "1d scannings/Real part of refractive index/Layer group 1 (layers 1 to 1, step 0)/"
     "Scan range 1"},
    {"without the one-dimensional part", OwnColumnAndScanning2, false, false,
     "1d scannings [6]\n"
     "2d scanning 2 [5]\n"
     "  Wavelength [0]\n"
     "    Scan range 2 [1]\n",
     "1d scannings"},
    {"without one-dimensional layer groups", LayersAndBorders, true, false,
     "1d scannings [6]\n"
     "  Real part of refractive index [0]\n"
     "  Trapezoid or sine trapezoid depth [0]\n"
     "    Border 1 [3]\n"
     "      Scan range 1 [1]\n"
     "2d scanning 2 [5]\n"
     "  Real part of refractive index [0]\n"
     "    Layer group 3 (layers 3 to 3, step 0) [2]\n"
     "      Scan range 1 [1]\n",
     "1d scannings/Real part of refractive index"},
    {"a plan computed without scanning",
     [](CScanParams& plan) {
         // The range goes in before the plan is marked, so the case shows that a marked plan
         // builds to the single root with no range nodes below it.
         AddReal(plan, kWavelength, kWavelength, 500e-9);
         Scan_TestAndSetNoScanning(&plan);
     },
     true, true, "No scanning [4]\n", ""},
    // Parameters in table order under every root, the roots as the walk meets them.
    {"table order and the order of the roots",
     [](CScanParams& plan) {
         // Scanning 4 enters the plan before scanning 2, yet its root comes later: the walk meets
         // Beam turn (row 2) in scanning 2 before Wavelength (row 11) in scanning 4. The
         // own-column ranges of these two kinds were added second, hence their label "Scan range
         // 2", and the first leaf is the one under Beam turn.
         AddReal(plan, kPeriod, kPeriod, 1e-6);
         AddReal(plan, kWavelength, Column2D(4), 500e-9);
         AddReal(plan, kBeamTurn, Column2D(2), 1);
         AddReal(plan, kWavelength, kWavelength, 600e-9);
         AddReal(plan, kBeamTurn, kBeamTurn, 2);
         AddInt(plan, kSections, Column2D(2), 1, 3, 1);
     },
     true, true,
     "1d scannings [6]\n"
     "  Beam turn [0]\n"
     "    Scan range 2 [1]\n"
     "  Wavelength [0]\n"
     "    Scan range 2 [1]\n"
     "  Period [0]\n"
     "    Scan range 1 [1]\n"
     "2d scanning 2 [5]\n"
     "  Beam turn [0]\n"
     "    Scan range 1 [1]\n"
     "  Number of meridional plane sections [0]\n"
     "    Scan range 1 [1]\n"
     "2d scanning 4 [5]\n"
     "  Wavelength [0]\n"
     "    Scan range 1 [1]\n",
     "1d scannings/Beam turn/Scan range 2"},
};

TEST_F(ScanPlanTree, FullBuildsShowThePlan) {
    for (const SBuildCase& c : kBuilds) {
        SCOPED_TRACE(c.name);
        CScanParams fresh;
        // Assigned in place because the tree keeps the address of `plan`; the next Build then
        // replaces everything the previous case left in the tree.
        plan = fresh;
        c.make(plan);
        Build(c.with1D, c.with1DGroups);
        EXPECT_EQ(Dump(tree), c.dump);
        EXPECT_EQ(Selected(), c.selected);
    }
    // Checked once after the loop, so it covers the builds of all the cases together.
    EXPECT_TRUE(messages.shown.empty());
}

// A plan read from a file may carry an item's scanning outside the plan's columns: one beyond
// the 2D scannings is not shown, a negative one comes back from the item's ranges.
TEST_F(ScanPlanTree, OddScanningsOfAReadPlanBuildSafely) {
    // All three borders start as ordinary one-dimensional items with one range each; the lines
    // below then change the stored fields by hand, as no plan function would.
    AddItem(plan, kDepth, 1, 0);
    AddItem(plan, kDepth, 2, 0);
    AddItem(plan, kDepth, 3, 0);
    // Only the item's scanning is changed, its range keeps the one-dimensional column. The border
    // still vanishes from the tree, so for a scanning beyond the limit the build goes by the item
    // and not by its range.
    plan.lbItems[kDepth][1]->scanning = 75;
    // Here the item's scanning is of no use and the range's column decides: column 52 less the
    // base 50 gives scanning 2, where the dump shows border 3.
    plan.lbItems[kDepth][2]->scanning = -3;
    plan.lbItems[kDepth][2]->table.ranges[0].SquareScanIndex = Column2D(2);
    Build();
    EXPECT_EQ(Dump(tree), "1d scannings [6]\n"
                          "  Trapezoid or sine trapezoid depth [0]\n"
                          "    Border 1 [3]\n"
                          "      Scan range 1 [1]\n"
                          "2d scanning 2 [5]\n"
                          "  Trapezoid or sine trapezoid depth [0]\n"
                          "    Border 3 [3]\n"
                          "      Scan range 1 [1]\n");
    // Adding a scanning renumbers the 2D roots, so the lone scanning 2 becomes 1 and border 3 is
    // then found under (3, 1). Border 2 has no root in the tree and keeps its 75.
    ASSERT_TRUE(tree.Add2DScanning());
    EXPECT_NE(ItemOf(plan, kDepth, 3, 1), nullptr);
    EXPECT_NE(ItemOf(plan, kDepth, 2, 75), nullptr) << "left as it was";
}

TEST_F(ScanPlanTree, ItemsCarryTheIdsOfTheirKind) {
    LayersAndBorders(plan);
    // The order of these two calls fixes the slots: the range of scanning 5 takes slot 0 and the
    // one-dimensional range slot 1. The ids expected below carry these slots as their index.
    AddReal(plan, kWavelength, Column2D(5), 500e-9);
    AddReal(plan, kWavelength, kWavelength, 500e-9);
    Build();
    const uint32_t wavelength = GetScanParamItemId(kRowWavelength);
    EXPECT_EQ(tree.GetItemId(Node("1d scannings")), PackItemId(9, 3, 0, 0));
    // A 2D root carries its column as the index, 50 + 5 = 55, not the bare scanning number.
    EXPECT_EQ(tree.GetItemId(Node("2d scanning 5")), PackItemId(8, 3, 55, 0));
    EXPECT_EQ(tree.GetItemId(Node("1d scannings/Wavelength")), wavelength);
    EXPECT_EQ(tree.GetItemId(Node("2d scanning 5/Wavelength")), wavelength)
        << "a copy under a 2D root carries the parameter's own id";
    EXPECT_EQ(tree.GetItemId(Node("2d scanning 5/Wavelength/Scan range 1")),
              PackItemId(5, 3, 0, 0));
    EXPECT_EQ(tree.GetItemId(Node("1d scannings/Wavelength/Scan range 2")), PackItemId(5, 3, 1, 0))
        << "a range's index is its slot";
    // For a layer group or border the index is the item's number in the plan, here 3, although it
    // is the only group under this root.
    EXPECT_EQ(tree.GetItemId(Node("2d scanning 2/Real part of refractive index/"
                                  "Layer group 3 (layers 3 to 3, step 0)")),
              PackItemId(4, 2, 3, 0));
    EXPECT_EQ(tree.GetItemId(Node("1d scannings/Trapezoid or sine trapezoid depth/Border 1")),
              PackItemId(4, 3, 1, 0));
    EXPECT_EQ(tree.GetScanningNumber(Node("2d scanning 5/Wavelength/Scan range 1")), 5);
    EXPECT_EQ(tree.GetScanningNumber(Node("1d scannings/Wavelength")), 0);
    // The scanning is read from the digits at the end of the label; a label without digits gives
    // 0, the value that also stands for the one-dimensional part.
    EXPECT_EQ(ScanningNumberOfLabel("2d scanning 12"), 12);
    EXPECT_EQ(ScanningNumberOfLabel("2d scanning "), 0);
}

// "No scanning" is only marked with highlight only; a plan with scannings always gets its first
// leaf selected.
TEST_F(ScanPlanTree, HighlightOnlyMarksTheSingleComputation) {
    Scan_TestAndSetNoScanning(&plan);
    tree.BuildSubtree(true, true, true);
    EXPECT_EQ(tree.GetSelection(), kNoScanNode);
    EXPECT_EQ(tree.GetDropHighlight(), Node("No scanning"));
    // Built again on the same tree without highlight only, the root becomes the selection and the
    // mark left by the first build must be gone.
    tree.BuildSubtree(true, false, true);
    EXPECT_EQ(Selected(), "No scanning");
    EXPECT_EQ(tree.GetDropHighlight(), kNoScanNode);
}

TEST_F(ScanPlanTree, TheFirst2DLeafIsTheFirstRangeOfTheFirst2DRoot) {
    // Polar angle is added first but stands in row 12, after Wavelength in row 11, so the first
    // leaf follows the table and not the order of adding.
    AddReal(plan, kPolarAngle, Column2D(2), 10);
    AddReal(plan, kWavelength, Column2D(2), 500e-9);
    tree.BuildSubtree(false, true, false);
    tree.SelectFirst2DLeaf();
    EXPECT_EQ(Selected(), "2d scanning 2/Wavelength/Scan range 1");
}

// ---- the parameter list

TEST_F(ScanPlanTree, TheListHoldsTheTableInOrderWithTheFirstRowSelected) {
    ASSERT_EQ(list.rows.size(), static_cast<size_t>(kScanParamItemsUsed));
    for (int r = 0; r < kScanParamItemsUsed; ++r) {
        // The kind's long name from the plan's kind table of the row's family.
        const SScanParamItem& row = kScanParamItems[r];
        // The index of a row counts within its own family, so the family has to be settled first:
        // layer and border rows by their type, then integer kinds by their subtype, and the rest
        // are real kinds.
        const char* name = row.type != kItemTypeGlobal          ? kScanLBKindInfo[row.index].name
                           : row.subtype == kItemSubtypeInteger ? kScanIntKindInfo[row.index].name
                                                                : kScanRealKindInfo[row.index].name;
        EXPECT_EQ(list.rows[r].text, name) << r;
        EXPECT_EQ(list.rows[r].itemId, GetScanParamItemId(r)) << r;
    }
    EXPECT_EQ(list.rows[0].text, "Incedent beam width");
    EXPECT_EQ(list.rows[19].text, "Maximal number of  +/- terms or orders");
    EXPECT_EQ(list.rows[kRowPeriod].text, "Period");
    EXPECT_EQ(list.rows[37].text, "Sine trapezoid right frequency");
    EXPECT_EQ(list.selected, 0);
    // The row selected is the one at the top of the visible part.
    list.top = 7;
    // Filling again deletes the rows and clears the selection, but the test list keeps its `top`.
    // The new selection can therefore only come from the row asked for as the top one.
    tree.FillParameterList(list);
    EXPECT_EQ(list.selected, 7);
}

TEST_F(ScanPlanTree, AddingKeepsTheRowUnlessItIsTheLast) {
    Build();
    Select("1d scannings");
    ASSERT_TRUE(AddRow(kRowWavelength));
    EXPECT_EQ(list.selected, kRowWavelength);
    // Row 37 is the last of the list. Adding it moves the selection one row up to 36, whereas row
    // 11 above stayed selected.
    Select("1d scannings");
    ASSERT_TRUE(AddRow(37));
    EXPECT_EQ(list.selected, 36);
}

// ---- adding parameters

TEST_F(ScanPlanTree, AParameterGoesIntoTheScanningOfTheSelection) {
    AddReal(plan, kPolarAngle, Column2D(1), 10);
    Build();
    // The selection is a leaf two levels below the root; the scanning is found by going up from
    // it, so any node of the branch will do.
    Select("2d scanning 1/Polar angle/Scan range 1");
    const ScanNode wavelength = AddRow(kRowWavelength);
    ASSERT_TRUE(wavelength);
    EXPECT_EQ(PathOf(tree, wavelength), "2d scanning 1/Wavelength");
    EXPECT_EQ(tree.GetSelection(), wavelength);
    EXPECT_EQ(tree.GetIndexInParent(wavelength), 0) << "Wavelength stands before Polar angle";
    EXPECT_EQ(RealColumn(plan, kWavelength, 0), Column2D(1));
    EXPECT_EQ(tree.GetLastAddFailure(), kScanAddNoFailure);
    ExpectTreeShowsPlan();
    // A 2D scanning holds two parameters.
    EXPECT_FALSE(AddRow(kRowPeriod));
    EXPECT_EQ(tree.GetLastAddFailure(), kScanAddTwoParameters);
    // The limit counts layer and border kinds together with global ones, and it gives the same
    // answer whether a range, a parameter or the root itself is selected.
    Select("2d scanning 1");
    EXPECT_FALSE(AddRow(kRowDepth));
    EXPECT_EQ(tree.GetLastAddFailure(), kScanAddTwoParameters);
}

TEST_F(ScanPlanTree, AParameterStandsOnceInAScanning) {
    AddItem(plan, kIndexRe, 1, 0);
    AddReal(plan, kWavelength, kWavelength, 500e-9);
    Build();
    // The two refusals have different codes: a global kind is refused because its parameter is
    // already in the scanning, a layer or border kind because the plan has an item of it there.
    Select("1d scannings/Wavelength/Scan range 1");
    EXPECT_FALSE(AddRow(kRowWavelength));
    EXPECT_EQ(tree.GetLastAddFailure(), kScanAddGlobalThere);
    Select("1d scannings");
    EXPECT_FALSE(AddRow(kRowIndexRe));
    EXPECT_EQ(tree.GetLastAddFailure(), kScanAddItemInScanning);
    // Into a 2D scanning both may go: a parameter may scan in 1D and in 2D at once.
    ASSERT_TRUE(tree.Add2DScanning());
    Select("2d scanning 1");
    ASSERT_TRUE(AddRow(kRowWavelength));
    Select("2d scanning 1");
    const ScanNode layer = AddRow(kRowIndexRe);
    ASSERT_TRUE(layer);
    EXPECT_EQ(Dump(tree), "1d scannings [6]\n"
                          "  Wavelength [0]\n"
                          "    Scan range 1 [1]\n"
                          "  Real part of refractive index [0]\n"
                          "    Layer group 1 (layers 1 to 1, step 0) [2]\n"
                          "      Scan range 1 [1]\n"
                          "2d scanning 1 [5]\n"
                          "  Wavelength [0]\n"
                          "    Scan range 1 [1]\n"
                          "  Real part of refractive index [0]\n"
                          "    Layer group 1 (layers 1 to 1, step 0) [2]\n"
                          "      Scan range 1 [1]\n");
    EXPECT_EQ(tree.GetSelection(), layer);
    EXPECT_TRUE(tree.IsExpanded(layer));
    // The plan now holds two layer groups with the number 1, one in scanning 0 and one in scanning
    // 1. Number and scanning together are the key.
    EXPECT_NE(ItemOf(plan, kIndexRe, 1, 1), nullptr);
    // The range added through the tree lies in slot 1, because the one-dimensional range has slot
    // 0, but it is the first of its branch and so gets the number 1. A full build after a direct
    // insertion would have shown the kind-wide number instead.
    EXPECT_EQ(plan.realTables[kWavelength].ranges[1].number, 1) << "renumbered in its branch";
    ExpectTreeShowsPlan();
}

TEST_F(ScanPlanTree, ParametersStandInTableOrderHoweverAdded) {
    Build();
    Select("1d scannings");
    // The rows are added in the order 28, 11, 2, 5. The selection moves to the new parameter each
    // time, which is still in the one-dimensional part, so the root need not be selected again.
    for (int row : {kRowPeriod, kRowWavelength, kRowBeamTurn, kRowSections})
        ASSERT_TRUE(AddRow(row)) << row;
    EXPECT_EQ(Dump(tree), "1d scannings [6]\n"
                          "  Beam turn [0]\n"
                          "    Scan range 1 [1]\n"
                          "  Number of meridional plane sections [0]\n"
                          "    Scan range 1 [1]\n"
                          "  Wavelength [0]\n"
                          "    Scan range 1 [1]\n"
                          "  Period [0]\n"
                          "    Scan range 1 [1]\n");
    ExpectTreeShowsPlan();
}

// ---- layer groups, borders and ranges

TEST_F(ScanPlanTree, ANewLayerGroupTakesTheNextNumberOfItsScanning) {
    // The numbers 1 and 4 leave a gap, and the new group takes 5: the gap at 2 is not filled, and
    // the 9 of scanning 3 does not make it 10.
    AddItem(plan, kIndexRe, 1, 0);
    AddItem(plan, kIndexRe, 4, 0);
    AddItem(plan, kIndexRe, 9, 3); // another scanning's numbers do not count
    Build();
    Select("1d scannings/Real part of refractive index/Layer group 4 (layers 4 to 4, step 0)");
    ASSERT_TRUE(tree.CanAddLayerBorderItem());
    const ScanNode group = tree.AddLayerBorderItem(true);
    ASSERT_TRUE(group);
    EXPECT_EQ(PathOf(tree, group),
              "1d scannings/Real part of refractive index/Layer group 5 (layers 5 to 5, step 0)");
    EXPECT_EQ(tree.GetSelection(), group);
    EXPECT_EQ(Dump(tree, true)
                      .find("Layer group 5 (layers 5 to 5, step 0) [2] #5\n"
                            "      Scan range 1 [1] #0\n") != std::string::npos,
              true)
        << Dump(tree, true);
    const ScanLBItem* item = ItemOf(plan, kIndexRe, 5, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->table.count, 1);
    EXPECT_EQ(item->table.ranges[0].number, 1);
    // A border the same way, from its parameter.
    AddItem(plan, kDepth, 1, 0);
    // The border was put into the plan directly, so the tree must be built again before its
    // parameter can be selected.
    Build();
    Select("1d scannings/Trapezoid or sine trapezoid depth");
    EXPECT_EQ(PathOf(tree, tree.AddLayerBorderItem(true)),
              "1d scannings/Trapezoid or sine trapezoid depth/Border 2");
    ExpectTreeShowsPlan();
}

TEST_F(ScanPlanTree, RemovingKeepsTheLabelsUntilTheNextAddition) {
    // Gives slots 0, 1 and 2 the numbers 1, 2 and 3, so that slot and label can be told apart once
    // a range is gone.
    for (int r = 0; r < 3; ++r)
        AddReal(plan, kWavelength, kWavelength, 500e-9 + r * 1e-7);
    Build();
    Select("1d scannings/Wavelength/Scan range 2");
    ASSERT_TRUE(tree.RemoveRange(true));
    EXPECT_EQ(Dump(tree, true), "1d scannings [6] #0\n"
                                "  Wavelength [0] #1\n"
                                "    Scan range 1 [1] #0\n"
                                "    Scan range 3 [1] #2\n");
    EXPECT_EQ(Selected(), "1d scannings/Wavelength");
    // The new range reuses the free slot 1 but is placed last in the branch. Numbering then
    // follows the order of the nodes: slot 0 keeps 1, slot 2 goes from 3 to 2, and slot 1 gets 3.
    const ScanNode added = tree.AddRange(true);
    ASSERT_TRUE(added);
    EXPECT_EQ(Dump(tree, true), "1d scannings [6] #0\n"
                                "  Wavelength [0] #1\n"
                                "    Scan range 1 [1] #0\n"
                                "    Scan range 2 [1] #2\n"
                                "    Scan range 3 [1] #1\n");
    EXPECT_EQ(tree.GetSelection(), added);
    EXPECT_EQ(plan.realTables[kWavelength].ranges[2].number, 2);
    EXPECT_EQ(plan.realTables[kWavelength].ranges[1].number, 3);
    ExpectTreeShowsPlan();
}

TEST_F(ScanPlanTree, RangesOfAnItemAreAddedAndRemovedInTheItem) {
    AddItem(plan, kDepth, 1, 2, 2);
    AddReal(plan, kPolarAngle, Column2D(2), 10);
    Build();
    Select("2d scanning 2/Trapezoid or sine trapezoid depth/Border 1/Scan range 1");
    ASSERT_TRUE(tree.CanRemoveRange());
    ASSERT_TRUE(tree.RemoveRange(true));
    EXPECT_EQ(Selected(), "2d scanning 2/Trapezoid or sine trapezoid depth/Border 1");
    // The selection has moved up to the border, and the border has a single range left.
    EXPECT_FALSE(tree.CanRemoveRange());
    ASSERT_TRUE(tree.AddRange(true));
    // Polar angle (row 12) stands before the depth (row 30), so the text from "Border 1" to the
    // end holds just this border. The old range in slot 1 comes first and the new one in the freed
    // slot 0 second.
    EXPECT_EQ(Dump(tree, true).substr(Dump(tree, true).find("Border 1")),
              "Border 1 [3] #1\n"
              "      Scan range 1 [1] #1\n"
              "      Scan range 2 [1] #0\n");
    // The reused slot must get the column of the border's scanning again, 52 here, or the range
    // would no longer belong to the scanning it is shown under.
    EXPECT_EQ(ItemOf(plan, kDepth, 1, 2)->table.ranges[0].SquareScanIndex, Column2D(2));
    ExpectTreeShowsPlan();
}

TEST_F(ScanPlanTree, RemovingAnItemOrAParameterTakesItsRangesOutOfThePlan) {
    // Group 1 exists both in the one-dimensional part and in scanning 1, so a removal that looked
    // at the number alone would take out the wrong one or both.
    AddItem(plan, kIndexRe, 1, 0, 2);
    AddItem(plan, kIndexRe, 2, 0, 1);
    AddItem(plan, kIndexRe, 1, 1, 1);
    AddReal(plan, kWavelength, kWavelength, 500e-9);
    Build();
    const std::string layer = "1d scannings/Real part of refractive index/";
    Select(layer + "Layer group 1 (layers 1 to 1, step 0)");
    ASSERT_TRUE(tree.CanRemoveLayerBorderItem());
    ASSERT_TRUE(tree.RemoveLayerBorderItem(true));
    EXPECT_EQ(ItemOf(plan, kIndexRe, 1, 0), nullptr);
    EXPECT_NE(ItemOf(plan, kIndexRe, 1, 1), nullptr) << "the 2D scanning's group stays";
    EXPECT_EQ(Selected(), "1d scannings/Real part of refractive index");
    Select(layer + "Layer group 2 (layers 2 to 2, step 0)");
    EXPECT_FALSE(tree.CanRemoveLayerBorderItem()) << "the last item goes with its parameter";
    Select("1d scannings/Real part of refractive index");
    // RemoveParameter answers 0 when it has removed something and -1 when it refuses, so its
    // result must not be tested as a bool. Removing the parameter also removes its last group,
    // which could not be removed by itself.
    EXPECT_EQ(tree.RemoveParameter(true), 0);
    EXPECT_EQ(ItemOf(plan, kIndexRe, 2, 0), nullptr);
    EXPECT_EQ(tree.GetSelection(), kNoScanNode);
    Select("1d scannings/Wavelength");
    EXPECT_EQ(tree.RemoveParameter(true), 0);
    EXPECT_EQ(Dump(tree), "1d scannings [6]\n"
                          "2d scanning 1 [5]\n"
                          "  Real part of refractive index [0]\n"
                          "    Layer group 1 (layers 1 to 1, step 0) [2]\n"
                          "      Scan range 1 [1]\n");
    ExpectTreeShowsPlan();
}

TEST_F(ScanPlanTree, RebuildingABranchListsItsScanningOnly) {
    // The ranges of scanning 1 take slots 0 and 2, with the one-dimensional range between them in
    // slot 1. A rebuild must pick its own slots by column and not assume that they follow each
    // other.
    AddReal(plan, kWavelength, Column2D(1), 500e-9);
    AddReal(plan, kWavelength, kWavelength, 600e-9);
    AddReal(plan, kWavelength, Column2D(1), 700e-9);
    AddItem(plan, kDepth, 1, 1, 1);
    AddItem(plan, kDepth, 3, 1, 2);
    Build();
    tree.RebuildBranch(Node("2d scanning 1/Wavelength"));
    tree.RebuildBranch(Node("2d scanning 1/Trapezoid or sine trapezoid depth"));
    // The rebuilt branch counts afresh, so slot 2 changes from "Scan range 3" to "Scan range 2".
    // The one-dimensional branch was not rebuilt and keeps its kind-wide number 2. Borders keep 1
    // and 3, since an item's number is part of its key in the plan.
    EXPECT_EQ(Dump(tree, true), "1d scannings [6] #0\n"
                                "  Wavelength [0] #1\n"
                                "    Scan range 2 [1] #1\n"
                                "2d scanning 1 [5] #51\n"
                                "  Wavelength [0] #1\n"
                                "    Scan range 1 [1] #0\n"
                                "    Scan range 2 [1] #2\n"
                                "  Trapezoid or sine trapezoid depth [0] #8\n"
                                "    Border 1 [3] #1\n"
                                "      Scan range 1 [1] #0\n"
                                "    Border 3 [3] #3\n"
                                "      Scan range 1 [1] #0\n"
                                "      Scan range 2 [1] #1\n");
    EXPECT_TRUE(messages.shown.empty()) << "the end of the items (code 17) shows nothing";
}

// ---- 2D scannings

TEST_F(ScanPlanTree, ALoneScanning3BecomesScanning1WhenOneIsAdded) {
    AddReal(plan, kWavelength, Column2D(3), 500e-9);
    Build();
    EXPECT_EQ(tree.Get2DScanningCount(), 1);
    // Adding numbers the roots by position: the existing one goes from 3 to 1 and the new one gets
    // 2. The plan follows, and the wavelength's column changes from 53 to 51.
    const ScanNode added = tree.Add2DScanning();
    ASSERT_TRUE(added);
    EXPECT_EQ(Dump(tree), "1d scannings [6]\n"
                          "2d scanning 1 [5]\n"
                          "  Wavelength [0]\n"
                          "    Scan range 1 [1]\n"
                          "2d scanning 2 [5]\n");
    EXPECT_EQ(tree.GetLabel(added), "2d scanning 2");
    EXPECT_EQ(RealColumn(plan, kWavelength, 0), Column2D(1));
    EXPECT_EQ(tree.Get2DScanningCount(), 2);
    ExpectTreeShowsPlan();
}

TEST_F(ScanPlanTree, RemovingTheFirstOfThreeScanningsMovesTheOthersDown) {
    AddReal(plan, kWavelength, Column2D(1), 500e-9);
    AddItem(plan, kIndexRe, 1, 1, 1);
    AddReal(plan, kPolarAngle, Column2D(2), 10);
    AddItem(plan, kDepth, 1, 2, 2);
    AddReal(plan, kPeriod, Column2D(3), 1e-6);
    AddItem(plan, kIndexRe, 2, 3, 1);
    Build();
    ASSERT_EQ(tree.Get2DScanningCount(), 3);
    // As the scanning view removes a 2D scanning: its parameters, then the root.
    const ScanNode first = Node("2d scanning 1");
    // The root is selected afresh in each pass, since a removal may leave nothing selected. A
    // refusal ends the test through the assertion; otherwise the loop would never come to an end.
    while (tree.GetFirstChild(first)) {
        tree.Select(first);
        ASSERT_EQ(tree.RemoveParameter(false), 0);
    }
    tree.DeleteNode(first);
    // Must come after the root's deletion, because numbers are given by the position of the roots
    // that remain: 2 becomes 1 and 3 becomes 2, with columns 52 and 53 moving to 51 and 52.
    tree.Renumber2DScannings();
    EXPECT_EQ(Dump(tree), "1d scannings [6]\n"
                          "2d scanning 1 [5]\n"
                          "  Polar angle [0]\n"
                          "    Scan range 1 [1]\n"
                          "  Trapezoid or sine trapezoid depth [0]\n"
                          "    Border 1 [3]\n"
                          "      Scan range 1 [1]\n"
                          "      Scan range 2 [1]\n"
                          "2d scanning 2 [5]\n"
                          "  Real part of refractive index [0]\n"
                          "    Layer group 2 (layers 2 to 2, step 0) [2]\n"
                          "      Scan range 1 [1]\n"
                          "  Period [0]\n"
                          "    Scan range 1 [1]\n");
    EXPECT_EQ(RealColumn(plan, kPolarAngle, 0), Column2D(1));
    EXPECT_EQ(RealColumn(plan, kPeriod, 0), Column2D(2));
    EXPECT_NE(ItemOf(plan, kDepth, 1, 1), nullptr);
    // For layer groups and borders the scanning of the item itself must change too, not only the
    // columns of its ranges: group 2 moves from (2, 3) to (2, 2).
    EXPECT_NE(ItemOf(plan, kIndexRe, 2, 2), nullptr);
    EXPECT_EQ(ItemOf(plan, kIndexRe, 1, 1), nullptr);
    ExpectTreeShowsPlan();
}

// Built in the order the parameter walk meets them, the 2D roots may stand in any order of
// their numbers; renumbering them 1, 2, ... then moves root after root onto numbers other
// roots still use. Each root here holds border 1 of the depth and a global parameter of its
// own: the plan keys the borders by number and scanning, so a root moved onto a number still
// in use keeps its border in the old scanning while its global range moves.
struct SRenumberCase {
    const char* name;
    int beamTurn, wavelength, polarAngle; // the scanning of each, 0 for none
};

// The roots stand in the order of the global rows, Beam turn, Wavelength, Polar angle. In the
// first case that is 2, 1, so the first root must move to number 1 while the second still uses it.
// The cycles 3, 1, 2 and 2, 3, 1 have no root that could move first onto a free number from 1 to
// 3.
const SRenumberCase kRenumbers[] = {
    {"two in reverse order", 0, 2, 1},
    {"a cycle of three", 3, 1, 2},
    {"the other cycle of three", 2, 3, 1},
    {"with a gap", 0, 5, 2},
};

TEST_F(ScanPlanTree, RenumberedScanningsKeepTheirPairs) {
    for (const SRenumberCase& c : kRenumbers) {
        SCOPED_TRACE(c.name);
        CScanParams fresh;
        plan = fresh;
        // The pairs: each global kind with the border whose range starts at its scanning.
        const int kinds[] = {kBeamTurn, kWavelength, kPolarAngle};
        const int scannings[] = {c.beamTurn, c.wavelength, c.polarAngle};
        for (int i = 0; i < 3; ++i)
            if (scannings[i] > 0) {
                // Both starts serve as marks: the global range starts at 100 plus its kind, the
                // border's range at its first scanning number. As every border here has the number
                // 1, only its start tells which one it was.
                AddReal(plan, kinds[i], Column2D(scannings[i]), 100 + kinds[i]);
                AddItem(plan, kDepth, 1, scannings[i], 1, scannings[i]);
            }
        Build();
        // Called for the renumbering that goes with it; the new root itself is empty and is passed
        // over in the loop below.
        ASSERT_TRUE(tree.Add2DScanning());
        EXPECT_TRUE(messages.shown.empty());
        ExpectTreeShowsPlan();
        int number = 0;
        for (ScanNode root : tree.GetChildren(CScanPlanTree::kTop)) {
            if (tree.TypeOf(root) != kScanItem2DRoot)
                continue;
            // The count goes up for the empty root as well, so the labels must run 1, 2, ...
            // without a gap over all the 2D roots.
            EXPECT_EQ(tree.GetLabel(root), Scan2DRootLabel(++number));
            if (tree.GetChildren(root).empty())
                continue;
            // The first child is the global parameter, because its row (2, 11 or 12) comes before
            // the depth's row 30.
            const SScanKindOf global = ScanKindOf(tree.GetItemId(tree.GetFirstChild(root)));
            const int slot = tree.IndexOf(tree.GetFirstChild(tree.GetFirstChild(root)));
            EXPECT_EQ(RealStart(plan, global.kind, slot), 100 + global.kind) << "its range kept";
            // The border beside it is the one that was paired with it.
            int original = 0;
            for (int i = 0; i < 3; ++i)
                if (kinds[i] == global.kind)
                    original = scannings[i];
            const ScanLBItem* border = ItemOf(plan, kDepth, 1, number);
            ASSERT_NE(border, nullptr);
            // In the case "two in reverse order" the wavelength moves from scanning 2 to 1, so
            // border (1, 1) must now start at 2. A start of 1 would mean that the two roots had
            // swapped borders.
            EXPECT_EQ(border->table.ranges[0].start, original) << tree.GetLabel(root);
        }
    }
}

TEST_F(ScanPlanTree, AnItemWithAGapInItsSlotsMovesWhole) {
    AddReal(plan, kPolarAngle, Column2D(3), 10);
    AddItem(plan, kDepth, 1, 3, 3);
    Build();
    Select("2d scanning 3/Trapezoid or sine trapezoid depth/Border 1/Scan range 1");
    ASSERT_TRUE(tree.RemoveRange(true));
    ASSERT_TRUE(tree.Add2DScanning());
    const ScanLBItem* border = ItemOf(plan, kDepth, 1, 1);
    ASSERT_NE(border, nullptr);
    // The freed slot 0 stays free and the used slots 1 and 2 both move from column 53 to 51. A
    // move that stopped at the first unused slot would leave them behind.
    EXPECT_FALSE(border->table.ranges[0].used);
    EXPECT_EQ(border->table.ranges[1].SquareScanIndex, Column2D(1));
    EXPECT_EQ(border->table.ranges[2].SquareScanIndex, Column2D(1));
    ExpectTreeShowsPlan();
}

// ---- guards and refused edits

TEST_F(ScanPlanTree, TheGuardsKeepTheEditorsLimits) {
    // 98 ranges of a kind in all its scannings, 98 of one border, 99 layer groups.
    for (int r = 0; r < 97; ++r)
        AddReal(plan, kWavelength, kWavelength, 500e-9 + r * 1e-9);
    // The limit of a global kind counts the ranges of all its scannings: 97 in the kind's own
    // column and this one make 98, so exactly one more can be added.
    AddReal(plan, kWavelength, Column2D(1), 400e-9);
    AddItem(plan, kDepth, 1, 0, 98);
    for (int g = 1; g <= 99; ++g)
        AddItem(plan, kIndexRe, g, 0);
    Build();
    Select("1d scannings/Wavelength");
    ASSERT_TRUE(tree.CanAddRange());
    ASSERT_TRUE(tree.AddRange(true));
    EXPECT_FALSE(tree.CanAddRange()) << "99 ranges of the kind";
    EXPECT_FALSE(tree.AddRange(true));
    Select("1d scannings/Trapezoid or sine trapezoid depth/Border 1");
    ASSERT_TRUE(tree.AddRange(true));
    EXPECT_FALSE(tree.CanAddRange()) << "99 ranges of the border";
    EXPECT_FALSE(tree.AddRange(true));
    Select("1d scannings/Real part of refractive index");
    ASSERT_TRUE(tree.AddLayerBorderItem(true));
    EXPECT_FALSE(tree.CanAddLayerBorderItem()) << "100 layer groups";
    EXPECT_FALSE(tree.AddLayerBorderItem(true));
    // The loop brings the count from 1 to 48, one below the limit, so that the guard can be seen
    // to allow the 49th scanning and refuse the next.
    for (int n = 2; n < kScanEditorMax2D; ++n) // scanning 1 holds a range of the wavelength
        ASSERT_TRUE(tree.Add2DScanning()) << n;
    EXPECT_TRUE(tree.CanAdd2DScanning());
    ASSERT_TRUE(tree.Add2DScanning());
    EXPECT_EQ(tree.Get2DScanningCount(), 49);
    EXPECT_FALSE(tree.CanAdd2DScanning());
    EXPECT_FALSE(tree.Add2DScanning());
    EXPECT_EQ(tree.Get2DScanningCount(), 49);
    ExpectTreeShowsPlan();
    EXPECT_TRUE(messages.shown.empty());
}

struct SRefusal {
    const char* name;
    std::function<void(CScanParams&)> make;
    // The node selected after the build, which decides where the edit is tried.
    const char* select;                                        // a path, or "" for none
    std::function<bool(CScanPlanTree&, CTestParamList&)> edit; // true when it was refused
    // The failure code expected from AddParameter; -1 for the other edits, after which the code is
    // not looked at.
    int reason;
};

bool AddsNothing(CScanPlanTree& tree, CTestParamList& list, int row) {
    list.SelectRow(row);
    return tree.AddParameter(list, true) == kNoScanNode;
}

const SRefusal kRefusals[] = {
    {"a global parameter twice in one scanning",
     [](CScanParams& p) { AddReal(p, kWavelength, kWavelength, 5e-7); }, "1d scannings",
     [](CScanPlanTree& t, CTestParamList& l) { return AddsNothing(t, l, kRowWavelength); },
     kScanAddGlobalThere},
    {"a third parameter of a 2D scanning",
     [](CScanParams& p) {
         AddReal(p, kWavelength, Column2D(1), 5e-7);
         AddItem(p, kDepth, 1, 1);
     },
     "2d scanning 1",
     [](CScanPlanTree& t, CTestParamList& l) { return AddsNothing(t, l, kRowPolarAngle); },
     kScanAddTwoParameters},
    {"a layer kind with an item in the scanning",
     [](CScanParams& p) { AddItem(p, kIndexRe, 1, 0); }, "1d scannings",
     [](CScanPlanTree& t, CTestParamList& l) { return AddsNothing(t, l, kRowIndexRe); },
     kScanAddItemInScanning},
    {"a kind without a free slot below 99",
     [](CScanParams& p) {
         // Slots 0 to 98 are filled, all in the one-dimensional part, and the kind is then added
         // to a 2D scanning that has room for a second parameter. The refusal thus comes from the
         // slots alone, and it leaves the code at no failure.
         for (int r = 0; r < 99; ++r)
             AddReal(p, kPolarAngle, kPolarAngle, r);
         AddReal(p, kWavelength, Column2D(1), 5e-7);
     },
     "2d scanning 1",
     [](CScanPlanTree& t, CTestParamList& l) { return AddsNothing(t, l, kRowPolarAngle); },
     kScanAddNoFailure},
    {"a range beyond 99",
     [](CScanParams& p) {
         for (int r = 0; r < 99; ++r)
             AddReal(p, kPolarAngle, kPolarAngle, r);
     },
     "1d scannings/Polar angle/Scan range 5",
     [](CScanPlanTree& t, CTestParamList&) { return t.AddRange(true) == kNoScanNode; }, -1},
    {"a layer group beyond 100",
     [](CScanParams& p) {
         for (int g = 1; g <= 100; ++g)
             AddItem(p, kIndexRe, g, 0);
     },
     "1d scannings/Real part of refractive index",
     [](CScanPlanTree& t, CTestParamList&) { return t.AddLayerBorderItem(true) == kNoScanNode; },
     -1},
    {"the last range of a parameter",
     [](CScanParams& p) {
         // The kind has two ranges in the plan but one in each scanning. The refusal shows that
         // the last range is judged within its branch and not over the whole kind.
         AddReal(p, kWavelength, kWavelength, 5e-7);
         AddReal(p, kWavelength, Column2D(1), 6e-7);
     },
     "1d scannings/Wavelength/Scan range 1",
     [](CScanPlanTree& t, CTestParamList&) { return !t.RemoveRange(true); }, -1},
    {"the last border of a parameter", [](CScanParams& p) { AddItem(p, kDepth, 1, 0, 2); },
     "1d scannings/Trapezoid or sine trapezoid depth/Border 1",
     [](CScanPlanTree& t, CTestParamList&) { return !t.RemoveLayerBorderItem(true); }, -1},
    {"removing a range as a parameter", [](CScanParams& p) { AddItem(p, kDepth, 1, 0, 2); },
     "1d scannings/Trapezoid or sine trapezoid depth/Border 1/Scan range 2",
     [](CScanPlanTree& t, CTestParamList&) { return t.RemoveParameter(true) == -1; }, -1},
    {"a 50th 2D scanning",
     [](CScanParams& p) {
         // Scannings 1 to 49 are added in order, so the roots already have their final numbers and
         // the renumbering in the test has nothing to change.
         for (int n = 1; n <= 49; ++n)
             AddReal(p, kWavelength, Column2D(n), 5e-7 + n * 1e-9);
     },
     "2d scanning 7",
     [](CScanPlanTree& t, CTestParamList&) { return t.Add2DScanning() == kNoScanNode; }, -1},
    {"any edit of a plan computed without scanning",
     [](CScanParams& p) {
         AddReal(p, kWavelength, kWavelength, 5e-7);
         Scan_TestAndSetNoScanning(&p);
     },
     "No scanning",
     [](CScanPlanTree& t, CTestParamList& l) {
         // The calls are joined by &&, so each of them has to refuse for the case to pass. The
         // parameter row is a valid one, which leaves the state of the plan as the reason.
         l.SelectRow(kRowPeriod);
         return !t.AddParameter(l, false) && !t.AddRange(false) && !t.AddLayerBorderItem(false) &&
                !t.RemoveRange(false) && !t.RemoveLayerBorderItem(false) &&
                t.RemoveParameter(false) == -1 && !t.Add2DScanning() && !t.CanAddRange() &&
                !t.CanAdd2DScanning() && !t.IsParameterSelected();
     },
     -1},
};

TEST_F(ScanPlanTree, ARefusedEditLeavesPlanAndTreeAsTheyWere) {
    for (const SRefusal& c : kRefusals) {
        SCOPED_TRACE(c.name);
        CScanParams fresh;
        plan = fresh;
        c.make(plan);
        Build();
        if (*c.select)
            Select(c.select);
        list.SelectRow(0);
        // Dumped with indices so that a changed slot or item number shows even where the labels
        // stay the same. The stored bytes do the same for plan data that no label shows.
        const std::string tree0 = Dump(tree, true);
        const ScanNode selected0 = tree.GetSelection();
        const auto bytes0 = PlanBytes(plan);
        EXPECT_TRUE(c.edit(tree, list));
        if (c.reason >= 0) {
            EXPECT_EQ(tree.GetLastAddFailure(), c.reason);
        }
        // Has no effect only if the 2D roots are already numbered 1, 2, ... in their order; a new
        // case with a gap, such as a lone scanning 3, would fail here though its edit was refused.
        tree.Renumber2DScannings(); // what the view runs after every change of the 2D roots
        EXPECT_EQ(Dump(tree, true), tree0);
        EXPECT_EQ(tree.GetSelection(), selected0);
        EXPECT_EQ(PlanBytes(plan), bytes0);
        if (c.reason >= 0) {
            // A refused addition must leave a row of the list selected, so that the user can go on
            // from there.
            EXPECT_NE(list.selected, -1);
        }
    }
    EXPECT_TRUE(messages.shown.empty());
}

// ---- failed plan calls

TEST_F(ScanPlanTree, LookupsThatFindNothingShowNoBox) {
    // The second range makes the removal below allowed from the tree's side, as the last range of
    // a parameter is refused.
    AddReal(plan, kWavelength, kWavelength, 5e-7);
    AddReal(plan, kWavelength, kWavelength, 6e-7);
    Build();
    EXPECT_EQ(plan.errorCode, SCAN_ERR_NO_ITEM) << "the kinds without items were asked";
    // A tree out of step with its plan: the range went behind its back (code 11).
    ASSERT_TRUE(ScanReal_RemoveRange(&plan, kWavelength, 1));
    Select("1d scannings/Wavelength/Scan range 2");
    // The node goes and the call succeeds although the plan has nothing left to remove in that
    // slot. This brings the tree back in step, and the plan's error code is the only trace of the
    // failed call.
    EXPECT_TRUE(tree.RemoveRange(false));
    EXPECT_EQ(plan.errorCode, SCAN_ERR_RANGE_INDEX);
    EXPECT_EQ(Dump(tree), "1d scannings [6]\n  Wavelength [0]\n    Scan range 1 [1]\n");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ScanPlanTree, AFailedPlanCallWithATextShowsIt) {
    // A plan read back from a file may hold all 100 ranges of a kind, one more than the editor
    // makes: with one removed, adding the kind to a 2D scanning fills the plan again, and the
    // display numbers can no longer be stored.
    for (int r = 0; r < kScanRanges; ++r)
        AddReal(plan, kWavelength, kWavelength, 400e-9 + r * 1e-9);
    Build();
    Select("1d scannings/Wavelength/Scan range 50");
    ASSERT_TRUE(tree.RemoveRange(true));
    const ScanNode root = tree.Add2DScanning();
    tree.Select(root);
    ASSERT_TRUE(AddRow(kRowWavelength));
    // One box for the whole addition, and a fatal check because the first entry is read next.
    ASSERT_EQ(messages.shown.size(), 1u);
    const SMessageBox& box = messages.shown[0];
    EXPECT_EQ(box.text, "Scanning parameters error:\nThere is no more free ranges");
    EXPECT_EQ(box.caption, "Lumavex");
    EXPECT_EQ(box.icon, EMessageIcon::Error);
    EXPECT_EQ(box.owner, EMessageOwner::None);
    // The edit went on: the range is in the plan and in the tree.
    EXPECT_EQ(RealColumn(plan, kWavelength, 49), Column2D(1));
    ExpectTreeShowsPlan();
}

} // namespace
