// The rules of the two add-function dialogs without a display, over scanning-plan trees built
// from plans of the tests' own: the menu rows a graph is offered, the rows of the step list,
// when OK may be pressed, and the builder calls of OK for each place in the tree, recorded.
#include "gui/graphs/plot_dialog_rules.h"

#include "common/message_reporter.h"
#include "gui/core/item_ids.h"
#include "gui/core/plottable_function.h"
#include "gui/core/tests/open_result_fixture.h"
#include "gui/editor/scan_tree_items.h"
#include "gui/editor/tests/scan_plan_test_support.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "reports/tests/text_report_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scantest::Column2D;

// Axis types.
constexpr int kLength = 0;
constexpr int kAngle = 1;
constexpr int kReal = 3;
constexpr int kDiscrete = 4;
// Kept apart from kAngle because the two behave differently as an X axis: in the 3D table below
// this type alone brings up the rows of variant 2.
constexpr int kDiffractionAngle = 5;
// Types of polarization.
constexpr int kTE = 0;
constexpr int kTM = 1;
// The value is a polarization code, not a bit position: the 3D table below tests bit 0 of
// polarizationMask for a computation of this type, although the code is 2.
constexpr int kNonPolarized = 2;
constexpr int kGeneral = 3;

constexpr int kSections = SCAN_INT_MERIDIONAL_SECTIONS;
// These four are rows of the table behind GetScanParamItemId, not rows of the plot menu. They pass
// through Id() to give the partner's node argument that a builder call is expected to carry.
constexpr int kRowSections = 5;
constexpr int kRowWavelength = 11;
constexpr int kRowIndexRe = 21;
constexpr int kRowDepth = 30;

// The menu row of a name.
int Row(const std::string& name) {
    // The whole name must match, since many names begin alike: "Efficiency" is a row of its own
    // beside "Efficiency (TE)" and "Efficiency vs. refl. order number".
    for (int row = 0; row < kPlotMenuItemCount; ++row)
        if (name == kPlotMenuItems[row].name)
            return row;
    // A fatal ASSERT can't be used in a function that returns a value, so the failure is recorded
    // and the caller goes on. The record matters because some cases below pass -1 on purpose to
    // mean "no function"; without it a misspelled name would look like one of them.
    ADD_FAILURE() << "no menu row " << name;
    return -1;
}

// The order of the rows is kept, so a comparison with a list of names checks the order of the menu
// as well as its content. Each row must be a valid index, because the table is read without a
// check.
std::vector<std::string> Names(const std::vector<int>& rows) {
    std::vector<std::string> names;
    for (int row : rows)
        names.push_back(kPlotMenuItems[row].name);
    return names;
}

// Takes a table row and gives the item id as an int, the type in which the builder methods receive
// it.
int Id(int tableRow) {
    return static_cast<int>(GetScanParamItemId(tableRow));
}

// One call of a builder, as text: "Real(23, 1, 0, ...)".
class CRecordingBuilder : public IPlotBuilder {
public:
    // The arguments are recorded in the order of the signature, so an expected call reads off the
    // same list: function id, kind, range, three values for the partner, order or step, variant,
    // scanning, fixed step.
    void BuildForRealScan(int id, int kind, int range, int otherRange, int otherItem, int otherNode,
                          int orderOrStep, int variant, int scanning, int fixedStep) override {
        Record("Real", {id, kind, range, otherRange, otherItem, otherNode, orderOrStep, variant,
                        scanning, fixedStep});
    }
    void BuildForIntScan(int id, int kind, int range, int otherRange, int otherItem, int otherNode,
                         int orderOrStep, int variant, int scanning, int fixedStep) override {
        Record("Int", {id, kind, range, otherRange, otherItem, otherNode, orderOrStep, variant,
                       scanning, fixedStep});
    }
    // Takes eleven arguments where the other two take ten: the number of the layer group or border
    // comes third, which moves the range and what follows one place to the right.
    void BuildForItemScan(int id, int kind, int item, int range, int otherRange, int otherItem,
                          int otherNode, int orderOrStep, int variant, int scanning,
                          int fixedStep) override {
        Record("Item", {id, kind, item, range, otherRange, otherItem, otherNode, orderOrStep,
                        variant, scanning, fixedStep});
    }
    // Calls are appended and never cleared here, so a test that loops over cases has to empty the
    // list before each one.
    std::vector<std::string> calls;

private:
    // The text has to match that of Call() character for character, since the tests compare the
    // two as strings. A change of separator or brackets here must be made there too.
    void Record(const char* builder, const std::vector<int>& args) {
        std::ostringstream out;
        out << builder << "(";
        // The separator goes before each argument but the first, so {23, 1, 0} becomes "23, 1, 0"
        // with no trailing comma.
        for (size_t i = 0; i < args.size(); ++i)
            out << (i ? ", " : "") << args[i];
        out << ")";
        calls.push_back(out.str());
    }
};

// Builds the expected side of a comparison in the format that CRecordingBuilder records:
// Call("Real", {23, 1, 0}) gives "Real(23, 1, 0)". Comparing text lets a failed test print both
// argument lists in full.
std::string Call(const char* builder, const std::vector<int>& args) {
    std::ostringstream out;
    out << builder << "(";
    for (size_t i = 0; i < args.size(); ++i)
        out << (i ? ", " : "") << args[i];
    out << ")";
    return out.str();
}

// The node reached along children whose labels begin as the parts of `path` ("a/b/c").
ScanNode Find(const CScanPlanTree& tree, const std::string& path) {
    // The search goes down one level for each part of the path, so an empty path gives the top
    // node itself.
    ScanNode at = CScanPlanTree::kTop;
    std::istringstream parts(path);
    // The path is split at every slash, so a label can be named only by a beginning that comes
    // before any slash of its own.
    for (std::string part; std::getline(parts, part, '/');) {
        ScanNode next = kNoScanNode;
        for (ScanNode child : tree.GetChildren(at))
            if (tree.GetLabel(child).rfind(part, 0) == 0) {
                // The first child that fits wins, in tree order. "Scan range" is therefore enough
                // where a parameter has one range, whatever number its label bears, while a
                // beginning shared by two siblings always gives the earlier one.
                next = child;
                break;
            }
        if (!next) {
            // The dump of the tree goes into the message because a failed path is mostly a matter
            // of a label that differs, and the labels aren't visible from the test.
            ADD_FAILURE() << "no " << path << " in\n" << scantest::Dump(tree);
            return kNoScanNode;
        }
        at = next;
    }
    return at;
}

// If the path isn't found, Find() has already recorded the failure, and the tree is told to select
// kNoScanNode instead of keeping an earlier selection that might let the test pass by chance.
void Select(CScanPlanTree& tree, const std::string& path) {
    tree.Select(Find(tree, path));
}

void AddLB(CScanParams& plan, int kind, int number, int scanning, double start, double end,
           double step) {
    // The item is added before its range, and the returned number must be the one asked for, as
    // the range below is put on that same number. A failed ASSERT leaves only this helper, not the
    // SetUp() that called it.
    ASSERT_EQ(ScanLB_AddItem(&plan, kind, scanning, number), number);
    // The column depends on the scanning: scanning 0 uses the kind's own column, kScanLBColumnBase
    // + kind, and a 2D scanning uses the column it shares with its partner, Column2D(scanning).
    ASSERT_TRUE(ScanLB_InsertRange(&plan, kind, number, start, end, step, 100, 20, false, false,
                                   scanning > 0 ? Column2D(scanning) : kScanLBColumnBase + kind, 1))
        << plan.errorCode;
}

// The plan of most tests, every step computed:
//   1d scannings    Polar angle 0, 5, 10 deg; Number of meridional plane sections 1, 3, 5;
//                   Vertical shift between borders of layer group 1, 10 and 20 nm
//   2d scanning 1   Wavelength 400, 402, 404 nm (first) by the real part of the refractive
//                   index of layer group 1, 1.30, 1.31, 1.32
//   2d scanning 2   Number of meridional plane sections 2, 3, 4 (first) by the depth of
//                   border 1, 100, 150, 200 nm
class PlotDialogRules : public ::testing::Test {
protected:
    // The order matters: the ranges are entered first, then the records are created and stamped
    // from them, and the trees are built last from the finished plan. A range added after the
    // trees would need Build2D() and Build3D() again.
    void SetUp() override {
        CScanParams& plan = open.plan;
        open.polarizationType = kNonPolarized;
        ASSERT_TRUE(ScanReal_SetUnit(&plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM));
        // A real kind's own column is its kind.
        scantest::AddReal(plan, SCAN_REAL_POLAR_ANGLE, SCAN_REAL_POLAR_ANGLE, 0, 10, 5);
        // Start, end and step: 1, 5 and 2 give the three steps 1, 3, 5. This is the first range of
        // the sections, so the one added for scanning 2 further down takes slot 1, which the
        // expected calls show as range 1.
        scantest::AddInt(plan, kSections, kScanIntColumnBase + kSections, 1, 5, 2);
        AddLB(plan, SCAN_LB_SHIFT, 1, 0, 10, 20, 10);
        ASSERT_TRUE(ScanLB_SetUnit(&plan, SCAN_LB_SHIFT, 1, 0, SCAN_UNIT_NM));
        scantest::AddReal(plan, SCAN_REAL_WAVELENGTH, Column2D(1), 400, 404, 2);
        AddLB(plan, SCAN_LB_INDEX_RE, 1, 1, 1.3, 1.32, 0.01);
        scantest::AddInt(plan, kSections, Column2D(2), 2, 4, 1);
        AddLB(plan, SCAN_LB_DEPTH, 1, 2, 100, 200, 50);
        CreateAndStampRecords(plan);
        // The parameter named first is the one the scanning runs first, and the 3D dialog builds
        // along it. The -1 stands where a layer parameter has its item number, since a global
        // parameter has none.
        Stamp2D(plan, 1, SCAN_GROUP_REAL, SCAN_REAL_WAVELENGTH, -1, 3, SCAN_GROUP_LB,
                SCAN_LB_INDEX_RE, 1, 3);
        Stamp2D(plan, 2, SCAN_GROUP_INT, kSections, -1, 3, SCAN_GROUP_LB, SCAN_LB_DEPTH, 1, 3);
        Build2D();
        Build3D();
    }
    // The trees as the dialogs build them.
    static void Build(CScanPlanTree& t, CScanParams* plan, const SPlotTreeBuild& how) {
        // The plan has to be set before the subtree is built, because the build reads its nodes
        // from it. Both dialogs go through here and differ only in the flags of `how`.
        t.SetPlan(plan);
        t.BuildSubtree(how.with1D, how.highlightOnly, how.with1DLayerGroups);
    }
    void Build2D() {
        Build(tree, &open.plan, kPlotTreeBuild);
        tree.SelectFirstLeaf(false);
    }
    // Only the left tree gets a selection. The right one is left without, so that a test can show
    // what SelectRightTreeStart() does, or select a path itself.
    void Build3D() {
        Build(left, &open.plan, kPlotTree3DBuild);
        left.SelectFirstLeaf(true);
        Build(right, &open.plan, kPlotTree3DBuild);
    }

    CRecordingMessageReporter reporter;
    // Declared after the reporter it points to, so it is destroyed first and the reporter outlives
    // its use. From here on messages land in reporter.shown, where the tests can count them.
    CScopedMessageReporter scope{&reporter};
    // Declared before the trees, which are given a pointer to its plan, so the plan is still there
    // when they are destroyed.
    CFixtureOpenResult open;
    CScanPlanTree tree;
    CScanPlanTree left;
    CScanPlanTree right;
    CRecordingBuilder builder;
};

// ---- the rows offered

TEST_F(PlotDialogRules, WithoutScanningADiscreteGraphOffersTheOrdersOfItsPolarization) {
    struct SCase {
        int polarization;
        std::vector<std::string> rows;
    };
    const SCase cases[] = {
        {kNonPolarized,
         {"Efficiency vs. refl. order number", "Efficiency vs. trans. order number",
          "Efficiency (TE) vs. refl. order number", "Efficiency (TE) vs. trans. order number",
          "Efficiency (TM) vs. refl. order number", "Efficiency (TM) vs. trans. order number"}},
        {kTE,
         {"Efficiency (TE) vs. refl. order number", "Efficiency (TE) vs. trans. order number",
          "Amplitude (TE) vs. refl. order number", "Amplitude (TE) vs. trans. order number"}},
        {kTM,
         {"Efficiency (TM) vs. refl. order number", "Efficiency (TM) vs. trans. order number",
          "Amplitude (TM) vs. refl. order number", "Amplitude (TM) vs. trans. order number"}},
    };
    CScanParams plan; // a computation without scanning
    plan.noScanning = 1;
    for (const SCase& c : cases) {
        // A fresh object for each polarization, so that no list of rows can carry over from the
        // case before.
        CPlotDialogRules rules;
        rules.InitForGraph(kDiscrete, kReal, c.polarization, &plan);
        EXPECT_FALSE(rules.HasScanResults());
        EXPECT_EQ(Names(rules.AllowedRows()), c.rows) << c.polarization;
    }

    // "No scanning" is ready with a function of the orders and no step, and builds step 0.
    CScanPlanTree single;
    Build(single, &plan, kPlotTreeBuild);
    single.SelectFirstLeaf(false);
    ASSERT_EQ(scantest::Dump(single), "No scanning [4]\n");
    CPlotDialogRules rules;
    // The arguments are the type of the X axis, the type of the Y axis, the polarization and the
    // plan. With discrete X and real Y, the first row offered is "Efficiency vs. refl. order
    // number".
    rules.InitForGraph(kDiscrete, kReal, kNonPolarized, &plan);
    const int row = rules.AllowedRows().front();
    // Without scanning there is no step list to click, so a step of -1 doesn't hold back a
    // function of the orders.
    EXPECT_TRUE(rules.IsReady(single, row, -1));
    EXPECT_FALSE(rules.IsReady(single, Row("Efficiency"), -1)) << "no range to plot against";
    EXPECT_FALSE(rules.IsReady(single, -1, -1)) << "no function";
    // The order 7 is put in to show that it is dropped: the expected call has 0 as order or step,
    // followed by variant 1, scanning 0 and -1 for no fixed step.
    ASSERT_TRUE(rules.Accept(single, {row, 7, true}, -1, builder));
    EXPECT_EQ(builder.calls,
              (std::vector<std::string>{Call("Real", {23, 1, 0, 0, 0, 0, 0, 1, 0, -1})}));
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(PlotDialogRules, AScannedParameterAxisNeverOffersTheOrdersOfAStep) {
    // Four polarizations by two Y types make eight graphs. Variant 0 marks a function that runs
    // along the scanned range, variant 1 one that runs over the orders of a single step.
    for (int polarization : {kTE, kTM, kNonPolarized, kGeneral})
        for (int yType : {kAngle, kReal}) {
            CPlotDialogRules rules;
            rules.InitForGraph(kLength, yType, polarization, &open.plan);
            // Without this check an empty list would pass the loop below without testing a single
            // row.
            ASSERT_FALSE(rules.AllowedRows().empty());
            for (int row : rules.AllowedRows())
                EXPECT_EQ(kPlotMenuItems[row].variant, 0) << kPlotMenuItems[row].name;
        }
}

TEST_F(PlotDialogRules, ATEComputationOffersItsOwnEnergyBalance) {
    CPlotDialogRules rules;
    rules.InitForGraph(kLength, kReal, kTE, &open.plan);
    const std::vector<std::string> names = Names(rules.AllowedRows());
    // Compares whole names in the list taken above. That list is a copy, so after the second
    // InitForGraph() the test asks the rules directly.
    const auto has = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(has("Energy balance (TE)"));
    EXPECT_TRUE(has("Efficiency (TE)"));
    EXPECT_FALSE(has("Energy balance"));
    EXPECT_FALSE(has("Energy balance (TM)"));
    EXPECT_FALSE(has("Phase (TE)")) << "an angle, on a graph of reals";
    // The same object is set up again for another Y axis, and the new rows replace the old: "Phase
    // (TE)" was refused for reals and is allowed for angles.
    rules.InitForGraph(kLength, kAngle, kTE, &open.plan);
    EXPECT_TRUE(rules.IsFunctionAllowed(Row("Phase (TE)")));
    EXPECT_FALSE(rules.IsFunctionAllowed(Row("Phase (TM)")));
}

TEST_F(PlotDialogRules, NoRowIsAllowedBeforeTheGraphIsKnown) {
    const CPlotDialogRules rules;
    const CPlotDialog3DRules rules3D;
    EXPECT_TRUE(rules.AllowedRows().empty());
    EXPECT_TRUE(rules3D.AllowedRows().empty());
    // The row before the first and the row after the last have to be refused by a range check, as
    // neither is a valid index into the menu table.
    EXPECT_FALSE(rules.IsFunctionAllowed(-1));
    EXPECT_FALSE(rules.IsFunctionAllowed(kPlotMenuItemCount));
}

TEST_F(PlotDialogRules, A3DDiscreteAxisOffersTheScannedRowsOnceAnIntegerKindHasResults) {
    struct SCase {
        const char* what;
        int xType;
        bool integerComputed;
        int variants; // bit v: a row of variant v is listed
    };
    const SCase cases[] = {
        {"Discrete, integer steps computed", kDiscrete, true, 0b011},
        {"Discrete, no integer step computed", kDiscrete, false, 0b010},
        {"Difraction angle", kDiffractionAngle, true, 0b100},
        {"Length", kLength, false, 0b001},
    };
    for (const SCase& c : cases) {
        // The sections are the only integer kind in the plan, and they have steps in two columns:
        // their own and that of scanning 2. Both have to be set, or results left in one would
        // still count as computed. Each case writes every flag, so the cases don't depend on their
        // order.
        for (int column : {kScanIntColumnBase + kSections, Column2D(2)})
            for (int s = 0; s < open.plan.stepCounts[column]; ++s)
                open.plan.stepOuts[column][s].status.ok = c.integerComputed ? 1 : 0;
        CPlotDialog3DRules rules;
        rules.InitForGraph(c.xType, kReal, kLength, kNonPolarized, &open.plan);
        int variants = 0;
        // Each row sets the bit of its variant: rows of variants 0 and 1 together give 0b011, and
        // rows of variant 2 alone give 0b100.
        for (int row : rules.AllowedRows())
            variants |= 1 << kPlotMenuItems[row].variant;
        EXPECT_EQ(variants, c.variants) << c.what;
        // Every row of an allowed variant that fits Y and the polarization is listed.
        for (int row = 0; row < kPlotMenuItemCount; ++row) {
            const SPlotMenuItem& item = kPlotMenuItems[row];
            int valueKind = 0, unit = 0;
            FindPlottableFunction(item.id, &valueKind, &unit);
            // The expected answer is worked out from the menu table itself: the function gives a
            // real value, bit 0 of its polarization mask is set, and its variant is among those of
            // the case. For 0b010, a row of variant 1 passes the last test and one of variant 0
            // doesn't.
            const bool fits = valueKind == kReal && (item.polarizationMask & 1) != 0 &&
                              ((c.variants >> item.variant) & 1) != 0;
            // Asked for every row of the table, so a row offered wrongly fails as well as one that
            // is left out.
            EXPECT_EQ(rules.IsFunctionAllowed(row), fits) << c.what << ": " << item.name;
        }
    }
}

// ---- the step list

TEST_F(PlotDialogRules, TheStepListShowsEachStepOfTheRangeInItsUnit) {
    struct SCase {
        const char* path;
        std::vector<std::string> rows;
    };
    const SCase cases[] = {
        {"1d scannings/Polar angle/Scan range 1",
         {"0.0000000000 deg", "5.0000000000 deg", "10.0000000000 deg"}},
        {"1d scannings/Number of meridional plane sections/Scan range 1", {"1", "3", "5"}},
        {"1d scannings/Vertical shift/Layer group 1/Scan range 1",
         {"10.0000000000 nm", "20.0000000000 nm"}},
        {"2d scanning 1/Wavelength/Scan range 1",
         {"400.0000000000 nm", "402.0000000000 nm", "404.0000000000 nm"}},
        // A dimensionless parameter has no unit: its rows end in a blank.
        {"2d scanning 1/Real part of refractive index/Layer group 1/Scan range 1",
         {"1.3000000000 ", "1.3100000000 ", "1.3200000000 "}},
        {"2d scanning 2/Trapezoid or sine trapezoid depth/Border 1/Scan range 1",
         {"100.0000000000 nm", "150.0000000000 nm", "200.0000000000 nm"}},
        {"2d scanning 2/Number of meridional plane sections/Scan range", {"2", "3", "4"}},
        {"2d scanning 1/Wavelength", {}},
        {"2d scanning 1", {}},
    };
    // No InitForGraph() here: the rows of the step list depend on the tree and the node, not on
    // the graph. A node that isn't a range gives an empty list and no message.
    CPlotDialogRules rules;
    for (const SCase& c : cases)
        EXPECT_EQ(rules.StepRows(tree, Find(tree, c.path)), c.rows) << c.path;
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(PlotDialogRules, TheStepClickedLastIsTheStepAndTheOneBeforeThePrevious) {
    CPlotDialogRules rules;
    rules.InitForGraph(kDiscrete, kReal, kNonPolarized, &open.plan);
    // After the clicks on 3 and 5 the current step is 5 and the previous one 3. In the call below,
    // 5 arrives as order or step and 3 as the fixed step of the partner. Both lie past the three
    // steps of the range, numbered 0 to 2, and reach the builder unchanged.
    rules.StepSelected(3);
    rules.StepSelected(5);
    EXPECT_EQ(rules.GetCurrentStep(), 5);
    EXPECT_EQ(rules.GetPreviousStep(), 3);
    Select(tree, "2d scanning 1/Wavelength/Scan range 1");
    ASSERT_TRUE(
        rules.Accept(tree, {Row("Efficiency vs. refl. order number"), 0, true}, 5, builder));
    // The orders of wavelength step 5 at the index step clicked before.
    EXPECT_EQ(builder.calls, (std::vector<std::string>{
                                 Call("Real", {23, 1, 0, 0, 1, Id(kRowIndexRe), 5, 1, 1, 3})}));
}

// ---- OK

TEST_F(PlotDialogRules, OkIsReadyForARangeWithAStepOrAFunctionAlongIt) {
    // The rules are not set up for a graph, so they allow no rows, and yet a case can be ready:
    // IsReady() looks at the selection, the function and the step, not at the list of allowed
    // rows.
    CPlotDialogRules rules;
    const int along = Row("Efficiency");
    const int orders = Row("Efficiency vs. refl. order number");
    struct SCase {
        const char* path;
        int row;
        int step;
        bool ready;
    };
    const SCase cases[] = {
        {"1d scannings/Polar angle/Scan range 1", along, -1, true},
        {"1d scannings/Polar angle/Scan range 1", orders, -1, false},
        {"1d scannings/Polar angle/Scan range 1", orders, 0, true},
        {"1d scannings/Polar angle", along, 0, false},
        {"2d scanning 1", along, 0, false},
        {"2d scanning 1/Wavelength/Scan range 1", -1, 0, false},
    };
    for (const SCase& c : cases) {
        Select(tree, c.path);
        EXPECT_EQ(rules.IsReady(tree, c.row, c.step), c.ready) << c.path << " " << c.row;
    }
    // The selection is taken away as the last thing, after the loop, with a function and a step
    // still given, so only the missing node can make the answer false.
    tree.SelectSilently(kNoScanNode);
    EXPECT_FALSE(rules.IsReady(tree, along, 0)) << "nothing selected";
}

TEST_F(PlotDialogRules, OkCallsTheBuilderOfTheSelectedRangeWithItsScanningPartner) {
    CPlotDialogRules rules;
    // Two clicks are needed for a previous step of 1. The step of each case is passed to Accept()
    // by itself, so the two sources of a fixed step can be told apart: a function along the range
    // holds the partner at the step of the case, a function of the orders holds it at the previous
    // step.
    rules.StepSelected(1);
    rules.StepSelected(2); // previous step 1
    // The flag in the choice picks the function id for this row: 23 when true, the id of
    // "Efficiency vs. refl. order number", and 15 when false, that of the transmitted one. A
    // function of the orders has its side in its name, so `orders` gives 15 even with the flag
    // true.
    const int efficiency = Row("Efficiency");
    const int orders = Row("Efficiency vs. trans. order number");
    struct SCase {
        const char* path;
        SPlotFunctionChoice choice;
        int step;
        std::string call;
    };
    const SCase cases[] = {
        // One-dimensional scannings: no partner, nothing held fixed.
        {"1d scannings/Polar angle/Scan range 1",
         {efficiency, 2, false},
         1,
         Call("Real", {15, 2, 0, 0, 0, 0, 2, 0, 0, -1})},
        {"1d scannings/Number of meridional plane sections/Scan range 1",
         {efficiency, -3, true},
         -1,
         Call("Int", {23, kSections, 0, 0, 0, 0, -3, 0, 0, -1})},
        {"1d scannings/Vertical shift/Layer group 1/Scan range 1",
         {orders, 0, true},
         1,
         Call("Item", {15, SCAN_LB_SHIFT, 1, 0, 0, 0, 0, 1, 1, 0, -1})},
        // A global parameter whose partner is its next sibling (a layer item: its first item
        // and that item's first range), held at the chosen step.
        {"2d scanning 1/Wavelength/Scan range 1",
         {efficiency, -1, true},
         2,
         Call("Real", {23, 1, 0, 0, 1, Id(kRowIndexRe), -1, 0, 1, 2})},
        // A layer item whose partner is the first child of its scanning.
        {"2d scanning 1/Real part of refractive index/Layer group 1/Scan range 1",
         {efficiency, -1, true},
         0,
         Call("Item", {23, SCAN_LB_INDEX_RE, 1, 0, 0, 0, Id(kRowWavelength), -1, 0, 1, 0})},
        // An integer kind whose partner is a border; its range in scanning 2 is its second
        // slot.
        {"2d scanning 2/Number of meridional plane sections/Scan range",
         {orders, 0, true},
         2,
         Call("Int", {15, kSections, 1, 0, 1, Id(kRowDepth), 2, 1, 2, 1})},
        // A border whose partner (first child) is the integer kind, at that kind's range slot.
        {"2d scanning 2/Trapezoid or sine trapezoid depth/Border 1/Scan range 1",
         {efficiency, 4, false},
         1,
         Call("Item", {15, SCAN_LB_DEPTH, 1, 0, 1, 0, Id(kRowSections), 4, 0, 2, 1})},
    };
    for (const SCase& c : cases) {
        // The recorder only appends, so without this the second case would be compared with two
        // calls.
        builder.calls.clear();
        Select(tree, c.path);
        ASSERT_TRUE(rules.Accept(tree, c.choice, c.step, builder)) << c.path;
        EXPECT_EQ(builder.calls, std::vector<std::string>{c.call}) << c.path;
    }
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(PlotDialogRules, OkRefusesWhileNotReadyAndA2DRangeWithoutAStep) {
    CPlotDialogRules rules;
    struct SCase {
        const char* path;
        int row;
    };
    const SCase cases[] = {
        {"2d scanning 1", Row("Efficiency")},
        {"2d scanning 1/Wavelength/Scan range 1", Row("Efficiency")}, // no step chosen
        {"1d scannings/Polar angle/Scan range 1", Row("Efficiency vs. refl. order number")},
    };
    // One refusal must show exactly one message, so the list is emptied before each case.
    for (const SCase& c : cases) {
        reporter.shown.clear();
        Select(tree, c.path);
        EXPECT_FALSE(rules.Accept(tree, {c.row, 0, true}, -1, builder)) << c.path;
        ASSERT_EQ(reporter.shown.size(), 1u) << c.path;
        EXPECT_EQ(reporter.shown[0].text, "Can't create plot. Please specify correct parameters");
        EXPECT_EQ(reporter.shown[0].caption, "Lumavex");
        EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Information);
    }
    // Checked once after the loop: the recorder isn't cleared in this test, so a call made by any
    // of the refused cases would still be there.
    EXPECT_TRUE(builder.calls.empty());
}

// ---- the 3D dialog

TEST_F(PlotDialogRules, TheRightTreeStartsInTheFirst2DScanningTheLeftAtItsFirstLeaf) {
    // The 3D trees hold "1d scannings" without children, which makes that root the first leaf. It
    // has no range, so nothing can be plotted until the user picks one in the left tree.
    EXPECT_EQ(scantest::PathOf(left, left.GetSelection()), "1d scannings");
    CPlotDialog3DRules::SelectRightTreeStart(right);
    // The 2D roots stand in the order the tree meets their parameters: the sections before
    // the wavelength.
    EXPECT_EQ(scantest::PathOf(right, right.GetSelection()),
              "2d scanning 2/Number of meridional plane sections/Scan range 2");

    CScanParams single;
    single.noScanning = 1;
    CScanPlanTree t;
    Build(t, &single, kPlotTree3DBuild);
    CPlotDialog3DRules::SelectRightTreeStart(t);
    EXPECT_EQ(scantest::PathOf(t, t.GetSelection()), "No scanning");

    CScanPlanTree empty;
    // A tree with no plan and no nodes has to come through the call with nothing selected.
    CPlotDialog3DRules::SelectRightTreeStart(empty);
    EXPECT_EQ(empty.GetSelection(), kNoScanNode);
}

TEST_F(PlotDialogRules, A3DFunctionNeedsTwoParametersOfOneScanning) {
    CPlotDialog3DRules rules;
    rules.InitForGraph(kLength, kReal, kReal, kNonPolarized, &open.plan);
    const int efficiency = Row("Efficiency");
    struct SCase {
        const char* left;
        const char* right;
        int row;
        bool canPlot;
    };
    const char* wavelength = "2d scanning 1/Wavelength/Scan range 1";
    const char* index = "2d scanning 1/Real part of refractive index/Layer group 1/Scan range 1";
    const char* sections = "2d scanning 2/Number of meridional plane sections/Scan range";
    const SCase cases[] = {
        {index, wavelength, efficiency, true},
        {wavelength, index, efficiency, true},
        {wavelength, wavelength, efficiency, false},
        {index, sections, efficiency, false},
        {index, "2d scanning 1", efficiency, false},
        {"1d scannings", wavelength, efficiency, false},
        {index, wavelength, -1, false},
    };
    // Both trees are selected anew for each case, since the answer depends on the pair. The first
    // two cases swap the same two ranges and must agree; the third picks one range twice and must
    // fail, though it lies in a single scanning.
    for (const SCase& c : cases) {
        Select(left, c.left);
        Select(right, c.right);
        EXPECT_EQ(rules.CanPlot(left, right, c.row), c.canPlot) << c.left << " | " << c.right;
    }
    // Two parameters of one-dimensional scannings share scanning 0.
    CScanPlanTree a, b;
    // Built with the 1D parameters, unlike the trees of the 3D dialog, because the paths selected
    // below lie under "1d scannings", which has no children there.
    for (CScanPlanTree* t : {&a, &b}) {
        t->SetPlan(&open.plan);
        t->BuildSubtree(true, true, true);
    }
    Select(a, "1d scannings/Polar angle/Scan range 1");
    Select(b, "1d scannings/Number of meridional plane sections/Scan range 1");
    EXPECT_TRUE(rules.CanPlot(a, b, efficiency));
}

TEST_F(PlotDialogRules, A3DFunctionIsBuiltAlongTheParameterTheScanningRunsFirst) {
    CPlotDialog3DRules rules;
    rules.InitForGraph(kLength, kReal, kReal, kNonPolarized, &open.plan);
    const char* wavelength = "2d scanning 1/Wavelength/Scan range 1";
    const char* index = "2d scanning 1/Real part of refractive index/Layer group 1/Scan range 1";
    const char* sections = "2d scanning 2/Number of meridional plane sections/Scan range";
    const char* depth = "2d scanning 2/Trapezoid or sine trapezoid depth/Border 1/Scan range 1";
    // The side picks the id for this row too: 22 with the flag false and 30 with it true, as the
    // first and third cases show.
    const int tm = Row("Efficiency (TM)");
    const int phase = Row("Phase (TE) vs. refl. order number");
    struct SCase {
        const char* left;
        const char* right;
        SPlotFunctionChoice choice;
        std::string call;
    };
    // The last argument is -1 throughout: both parameters of the scanning vary in a 3D graph, so
    // no partner is held at a step.
    const SCase cases[] = {
        // The wavelength leads the records of scanning 1, in whichever tree it is picked. The
        // wavelength (real kind 1) and the index (layer kind 1) share their kind index: only
        // the record's group tells them apart.
        {wavelength,
         index,
         {tm, -1, false},
         Call("Real", {22, 1, 0, 0, 1, Id(kRowIndexRe), -1, 0, 1, -1})},
        {index,
         wavelength,
         {tm, -1, false},
         Call("Real", {22, 1, 0, 0, 1, Id(kRowIndexRe), -1, 0, 1, -1})},
        // The sections lead scanning 2; their range there is their second slot.
        {depth,
         sections,
         {tm, 3, true},
         Call("Int", {30, kSections, 1, 0, 1, Id(kRowDepth), 3, 0, 2, -1})},
        // A function of the orders has no order and no side.
        {sections,
         depth,
         {phase, 5, false},
         Call("Int", {24, kSections, 1, 0, 1, Id(kRowDepth), 0, 1, 2, -1})},
    };
    for (const SCase& c : cases) {
        builder.calls.clear();
        Select(left, c.left);
        Select(right, c.right);
        ASSERT_TRUE(rules.Accept(left, right, c.choice, builder)) << c.left;
        EXPECT_EQ(builder.calls, std::vector<std::string>{c.call}) << c.left << " | " << c.right;
    }
    // The order controls follow the same split as the calls above: `phase` loses its order 5 and
    // is built with 0, while `tm` keeps its order 3.
    EXPECT_FALSE(ShowsOrderControls(phase));
    EXPECT_TRUE(ShowsOrderControls(tm));
    EXPECT_TRUE(reporter.shown.empty());
}

TEST_F(PlotDialogRules, A3DFunctionOfALayerFirstScanningIsBuiltAlongTheLayer) {
    // The same scanning run the other way round: the index first.
    Stamp2D(open.plan, 1, SCAN_GROUP_LB, SCAN_LB_INDEX_RE, 1, 3, SCAN_GROUP_REAL,
            SCAN_REAL_WAVELENGTH, -1, 3);
    // Only the records were stamped again; the trees are still those of SetUp(). The switch from a
    // "Real" call to an "Item" call therefore comes from the records and not from the order of the
    // nodes.
    CPlotDialog3DRules rules;
    rules.InitForGraph(kLength, kReal, kReal, kNonPolarized, &open.plan);
    const char* wavelength = "2d scanning 1/Wavelength/Scan range 1";
    const char* index = "2d scanning 1/Real part of refractive index/Layer group 1/Scan range 1";
    // Both ways of picking the pair must give the same call, along the index with the wavelength
    // as partner, so the side on which a parameter is picked has no influence.
    for (const auto& [l, r] : {std::pair{wavelength, index}, std::pair{index, wavelength}}) {
        builder.calls.clear();
        Select(left, l);
        Select(right, r);
        ASSERT_TRUE(rules.Accept(left, right, {Row("Efficiency"), -1, true}, builder));
        EXPECT_EQ(builder.calls,
                  std::vector<std::string>{Call("Item", {23, SCAN_LB_INDEX_RE, 1, 0, 0, 0,
                                                         Id(kRowWavelength), -1, 0, 1, -1})})
            << l;
    }
}

TEST_F(PlotDialogRules, A3DOkRefusesWithoutTwoRangesAndWithoutAScanningNoScanningBuildsStep0) {
    CPlotDialog3DRules rules;
    rules.InitForGraph(kLength, kReal, kReal, kNonPolarized, &open.plan);
    Select(left, "2d scanning 1/Wavelength/Scan range 1");
    // The same range in both trees stands for one parameter, not two, so Accept() refuses with a
    // message and calls no builder.
    Select(right, "2d scanning 1/Wavelength/Scan range 1");
    EXPECT_FALSE(rules.Accept(left, right, {Row("Efficiency"), 0, true}, builder));
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Can't create plot. Please specify correct parameters");
    EXPECT_TRUE(builder.calls.empty());

    CScanParams single;
    single.noScanning = 1;
    CScanPlanTree a, b;
    for (CScanPlanTree* t : {&a, &b}) {
        Build(*t, &single, kPlotTree3DBuild);
        CPlotDialog3DRules::SelectRightTreeStart(*t);
    }
    // Sets up the same rules object again, now for a plan without scanning and discrete axes.
    // "Efficiency" still can't be plotted, because it needs ranges to run along, while a function
    // of the orders needs only the single computed step.
    rules.InitForGraph(kDiscrete, kReal, kDiscrete, kNonPolarized, &single);
    EXPECT_FALSE(rules.CanPlot(a, b, Row("Efficiency")));
    const int orders = Row("Efficiency vs. trans. order number");
    ASSERT_TRUE(rules.CanPlot(a, b, orders));
    // The order 9 is dropped as in the 2D dialog: the call carries 0 as order or step, variant 1
    // and scanning 0. The refusal above made no call, so this is the only one recorded.
    ASSERT_TRUE(rules.Accept(a, b, {orders, 9, true}, builder));
    EXPECT_EQ(builder.calls,
              (std::vector<std::string>{Call("Real", {15, 1, 0, 0, 0, 0, 0, 1, 0, -1})}));
}

} // namespace
