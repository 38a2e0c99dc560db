// The tree of a result's computed steps on plans made by the plan's own functions, with step
// records stamped as the Solver stamps them, without a display: the builds, the step images,
// the selection with its status texts and result texts, the partner of a 2D step, the report
// names, and the remembered step across loads of results written to a results folder.
#include "common/task_records.h"
#include "gui/core/item_ids.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/result_file_names.h"
#include "gui/core/tests/results_folder_fixture.h"
#include "gui/editor/scan_step_tree.h"
#include "gui/editor/tests/scan_plan_test_support.h"
#include "gui/input/lvx_in_params.h"
#include "model/out_params.h"
#include "model/step_out_params.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scantest::AddInt;
using scantest::AddItem;
using scantest::AddReal;
using scantest::Column2D;

// What the tree asks of its window: the status texts, the notifications, work to run later.
class CRecordingWindow : public IScanStepTreeWindow {
public:
    void NodeInserted(StepNode) override { ++inserted; }
    void NodeDeleting(StepNode) override {}
    void AllNodesDeleting() override {}
    void NodeImageChanged(StepNode) override {}
    void NodeSelected(StepNode) override {}
    void NodeExpanded(StepNode) override {}
    void ShowStatusText(const std::string& text) override { status = text; }
    void ShowIdleStatusText() override { status = "Ready"; }
    void NotifyStepChanged() override {
        ++notifications;
        if (onNotify)
            onNotify();
    }
    void RunLater(std::function<void()> work) override { later.push_back(std::move(work)); }
    void RunPending() {
        while (!later.empty()) {
            auto work = std::move(later.front());
            later.pop_front();
            work();
        }
    }

    std::string status;
    int notifications = 0;
    int inserted = 0;
    std::function<void()> onNotify;
    std::deque<std::function<void()>> later;
};

class CRecordingResultWindow : public IStepResultWindow {
public:
    void SetResultText(const std::string& text) override { text_ = text; }
    std::string text_ = "(none)";
};

// A record as the Solver leaves it: computed with the given energy balance (a lossless,
// TE-polarised step: the balance of its polarization is the same), or failed.
void Computed(CStepOutParams& r, double balance = 1.0) {
    r.status.ok = 1;
    r.status.category = CATEGORY_NO_ERRORS;
    COutParams& out = *r.outParams;
    out.EnergyBalance().SetValue(balance);
    out.EnergyBalanceTE().SetValue(balance);
    out.EnergyBalanceTM().SetValue(balance);
    out.Absorption().SetValue(0);
    out.PolarizationType().SetValue(0);
}

void Failed(CStepOutParams& r) {
    r.status.ok = 0;
    r.status.category = CATEGORY_UNKNOWN;
}

// Every record of a 2D column stamped with its pair (the first parameter slowest), as the
// Solver stamps the pairs of a scanning of two parameters.
void StampPairs(CScanParams& plan, int scanning, int group0, int kind0, int group1, int kind1,
                int steps1) {
    const int column = Column2D(scanning);
    for (int k = 0; k < plan.stepCounts[column]; ++k) {
        CStepOutParams& r = plan.stepOuts[column][k];
        Computed(r);
        r.status.contextCount = 2;
        r.status.group[0] = group0;
        r.status.parameter[0] = kind0;
        r.status.step[0] = k / steps1;
        r.status.group[1] = group1;
        r.status.parameter[1] = kind1;
        r.status.step[1] = k % steps1;
    }
}

class StepTreeTest : public ResultsFolderTest {
protected:
    void SetUp() override {
        ResultsFolderTest::SetUp();
        tree.SetResultsSource([this] { return &store; });
        tree.SetWindow(&window);
        tree.SetResultWindow(&result);
        ASSERT_EQ(store.AddTaskName("T"), RESULT_OK);
        CScanStepTree::ForgetSelectedStep();
    }
    void TearDown() override { CScanStepTree::ForgetSelectedStep(); }

    CScanParams& Plan() { return *store.GetScanParams(); }
    void Units() {
        ASSERT_TRUE(ScanReal_SetUnit(&Plan(), SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM));
        ASSERT_TRUE(ScanReal_SetUnit(&Plan(), SCAN_REAL_POLAR_ANGLE, SCAN_UNIT_DEG));
    }
    void MakeRecords() { ASSERT_TRUE(Scan_CreateStepOuts(&Plan())) << Plan().errorCode; }

    // The tree as text: a line an item, two blanks of indent a level, the label and the image.
    std::string Dump() const {
        std::ostringstream out;
        auto walk = [&](auto&& self, StepNode node, int depth) -> void {
            for (StepNode child : tree.GetChildren(node)) {
                out << std::string(static_cast<size_t>(2 * depth), ' ') << tree.GetLabel(child)
                    << " [" << tree.GetImage(child) << "]\n";
                self(self, child, depth + 1);
            }
        };
        walk(walk, CScanStepTree::kTop, 0);
        return out.str();
    }
    // The node reached from the top along children of these labels; none when there is none.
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
    // The j-th child of a node.
    StepNode Child(StepNode node, size_t j) const {
        const auto& children = tree.GetChildren(node);
        return j < children.size() ? children[j] : kNoStepNode;
    }
    std::vector<std::string> Labels(StepNode node) const {
        std::vector<std::string> labels;
        for (StepNode child : tree.GetChildren(node))
            labels.push_back(tree.GetLabel(child));
        return labels;
    }
    // The record the tree shows for its current step: the pair's in a 2D scanning.
    const CStepOutParams* Shown() const {
        const StepNode current = tree.GetCurrentStep();
        const CStepOutParams* own = tree.GetStepResult(current);
        if (own != nullptr && own->status.contextCount == 2 && tree.GetPartnerStep() != kNoStepNode)
            return tree.GetStepResult2D(current, tree.GetPartnerStep());
        return own;
    }

    CLvxTaskParams store;
    CScanStepTree tree;
    CRecordingWindow window;
    CRecordingResultWindow result;
};

TEST_F(StepTreeTest, AResultWithoutScanningShowsOnlyNoScanning) {
    // The Solver's single point: one range of the wavelength in column 0, and the flag.
    const struct {
        bool ok;
        std::string dump;
        bool current;
    } cases[] = {
        {true, "No scanning [5]\n", true},
        {false, "No scanning [6]\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ok);
        Scan_Reset(&Plan());
        ASSERT_TRUE(ScanReal_InsertRange(&Plan(), SCAN_REAL_WAVELENGTH, 500, 500, 0, 100, 50, false,
                                         false, 0, 0));
        MakeRecords();
        CStepOutParams& single = Plan().stepOuts[0][0];
        c.ok ? Computed(single) : Failed(single);
        Scan_TestAndSetNoScanning(&Plan());
        tree.Build();
        EXPECT_EQ(Dump(), c.dump);
        const StepNode item = tree.GetFirstTopItem();
        EXPECT_EQ(tree.TypeOf(item), kScanItemStep);
        EXPECT_EQ(tree.GetCurrentStep(), c.current ? item : kNoStepNode);
        EXPECT_EQ(tree.GetSelection(), c.current ? item : kNoStepNode);
        // Whatever item is asked about, the plan's single record answers.
        EXPECT_EQ(tree.GetStepResult(item), &single);
        EXPECT_EQ(tree.GetStepResult2D(item, kNoStepNode), &single);
    }
}

TEST_F(StepTreeTest, ParametersOfTwoDimensionalScanningsOnlyLeaveTheFirstRootEmpty) {
    Units();
    AddReal(Plan(), SCAN_REAL_WAVELENGTH, Column2D(1), 500, 502, 2);
    AddReal(Plan(), SCAN_REAL_POLAR_ANGLE, Column2D(1), 10, 12, 1);
    MakeRecords();
    StampPairs(Plan(), 1, SCAN_GROUP_REAL, SCAN_REAL_WAVELENGTH, SCAN_GROUP_REAL,
               SCAN_REAL_POLAR_ANGLE, 3);
    tree.Build();
    // The first 2D root is searched: its first step is current, with the first step of the
    // other parameter as its partner.
    EXPECT_EQ(Dump(), "1d scannings [11]\n"
                      "2d scanning 1 [10]\n"
                      "  Wavelength [0]\n"
                      "    Scan range 1 [1]\n"
                      "      500.0000000000 nm [5]\n"
                      "      502.0000000000 nm [4]\n"
                      "  Polar angle [0]\n"
                      "    Scan range 1 [1]\n"
                      "      10.0000000000 deg [5]\n"
                      "      11.0000000000 deg [4]\n"
                      "      12.0000000000 deg [4]\n");
    EXPECT_EQ(tree.GetCurrentStep(),
              Node({"2d scanning 1", "Wavelength", "Scan range 1", "500.0000000000 nm"}));
    EXPECT_EQ(tree.GetPartnerStep(),
              Node({"2d scanning 1", "Polar angle", "Scan range 1", "10.0000000000 deg"}));
    EXPECT_EQ(Shown(), &Plan().stepOuts[Column2D(1)][0]);
    EXPECT_TRUE(tree.IsExpanded(Node({"2d scanning 1"})));
    EXPECT_EQ(tree.TypeOf(Node({"2d scanning 1"})), kScanItem2DRoot);
    EXPECT_EQ(tree.IndexOf(Node({"2d scanning 1"})), 1) << "a 2D root's index is its number";
}

TEST_F(StepTreeTest, AParameterWithBothKindsOfRangesStandsUnderBothRootsAlike) {
    Units();
    AddReal(Plan(), SCAN_REAL_WAVELENGTH, SCAN_REAL_WAVELENGTH, 400, 404, 2);
    AddReal(Plan(), SCAN_REAL_WAVELENGTH, Column2D(1), 500, 502, 2);
    AddReal(Plan(), SCAN_REAL_POLAR_ANGLE, Column2D(1), 10, 11, 1);
    // A layer group in the 1D scanning and one in the 2D scanning of the same kind.
    AddItem(Plan(), scantest::kIndexRe, 1, 0, 1, 1.5);
    AddItem(Plan(), scantest::kIndexRe, 2, 2, 1, 1.6);
    AddReal(Plan(), SCAN_REAL_POLAR_ANGLE, Column2D(2), 20, 20, 0);
    MakeRecords();
    tree.Build();
    const StepNode oneD = Node({"1d scannings", "Wavelength"});
    const StepNode twoD = Node({"2d scanning 1", "Wavelength"});
    ASSERT_NE(oneD, kNoStepNode);
    ASSERT_NE(twoD, kNoStepNode);
    EXPECT_EQ(tree.GetItemId(oneD), tree.GetItemId(twoD));
    EXPECT_EQ(
        Labels(Node({"1d scannings", "Wavelength", "Scan range 1"})),
        (std::vector<std::string>{"400.0000000000 nm", "402.0000000000 nm", "404.0000000000 nm"}));
    EXPECT_EQ(Labels(twoD), (std::vector<std::string>{"Scan range 2"}));
    EXPECT_EQ(Labels(Node({"2d scanning 1", "Wavelength", "Scan range 2"})),
              (std::vector<std::string>{"500.0000000000 nm", "502.0000000000 nm"}));
    // The layer kind likewise, each with its layer groups of that scanning; a value without
    // unit ends with the blank before the empty unit.
    const std::string index = "Real part of refractive index";
    EXPECT_EQ(Labels(Node({"1d scannings", index})),
              (std::vector<std::string>{"Layer group 1 (layers 1 to 1, step 0)"}));
    EXPECT_EQ(Labels(Node({"2d scanning 2", index})),
              (std::vector<std::string>{"Layer group 2 (layers 2 to 2, step 0)"}));
    EXPECT_EQ(Labels(Node({"1d scannings", index, "Layer group 1 (layers 1 to 1, step 0)",
                           "Scan range 1"})),
              (std::vector<std::string>{"1.5000000000 "}));
}

TEST_F(StepTreeTest, RootsFollowTheOrderInWhichTheParametersFirstUseThem) {
    // The beam turn comes first in the parameter table and uses scanning 2; the wavelength,
    // later, scanning 1.
    Units();
    AddReal(Plan(), SCAN_REAL_BEAM_TURN, Column2D(2), 1, 1, 0);
    AddReal(Plan(), SCAN_REAL_WAVELENGTH, Column2D(1), 500, 500, 0);
    AddReal(Plan(), SCAN_REAL_WAVELENGTH, SCAN_REAL_WAVELENGTH, 400, 400, 0);
    AddReal(Plan(), SCAN_REAL_POLAR_ANGLE, Column2D(2), 10, 10, 0);
    MakeRecords();
    tree.Build();
    EXPECT_EQ(Labels(CScanStepTree::kTop),
              (std::vector<std::string>{"1d scannings", "2d scanning 2", "2d scanning 1"}));
    EXPECT_EQ(Labels(Node({"2d scanning 2"})),
              (std::vector<std::string>{"Beam turn", "Polar angle"}));
    // Only the wavelength has a 1D range: the beam turn left "1d scannings" again.
    EXPECT_EQ(Labels(Node({"1d scannings"})), (std::vector<std::string>{"Wavelength"}));
}

TEST_F(StepTreeTest, StepsThatPrintAlikeWithTenDecimalsAreListedOnce) {
    Units();
    // 1 nm by 4e-11 nm: five values, of which the ten-decimal labels give three.
    ASSERT_TRUE(ScanReal_InsertRange(&Plan(), SCAN_REAL_WAVELENGTH, 1, 1.00000000016, 4e-11, 100,
                                     50, false, false, SCAN_REAL_WAVELENGTH, 1));
    int steps = 0;
    ASSERT_TRUE(ScanReal_GetRangeStepCount(&Plan(), SCAN_REAL_WAVELENGTH, 0, &steps, nullptr));
    ASSERT_EQ(steps, 5);
    MakeRecords();
    tree.Build();
    const StepNode range = Node({"1d scannings", "Wavelength", "Scan range 1"});
    EXPECT_EQ(Labels(range),
              (std::vector<std::string>{"1.0000000000 nm", "1.0000000001 nm", "1.0000000002 nm"}));
    // Each stands for the first of its values, and its record is that step's.
    std::vector<int> indices;
    for (StepNode step : tree.GetChildren(range))
        indices.push_back(tree.IndexOf(step));
    EXPECT_EQ(indices, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(tree.GetStepResult(Child(range, 1)), &Plan().stepOuts[SCAN_REAL_WAVELENGTH][2]);
}

TEST_F(StepTreeTest, IntegerStepsEndWithTheBlankBeforeTheirEmptyUnit) {
    AddInt(Plan(), scantest::kSections, SCAN_INT_MERIDIONAL_SECTIONS + kScanIntColumnBase, 1, 5, 2);
    MakeRecords();
    tree.Build();
    const StepNode parameter = Node({"1d scannings", "Number of meridional plane sections"});
    ASSERT_NE(parameter, kNoStepNode);
    EXPECT_EQ(tree.SubtypeOf(parameter), kItemSubtypeInteger);
    EXPECT_EQ(Labels(Child(parameter, 0)), (std::vector<std::string>{"1 ", "3 ", "5 "}));
}

TEST_F(StepTreeTest, StepImagesFollowTheOkFlagAndTheBalanceWarning) {
    Units();
    AddReal(Plan(), SCAN_REAL_WAVELENGTH, SCAN_REAL_WAVELENGTH, 400, 406, 2);
    MakeRecords();
    CStepOutParams* r = Plan().stepOuts[SCAN_REAL_WAVELENGTH].get();
    Failed(r[0]);        // not computed: 6, and the first branch's first computed step is next
    Computed(r[1]);      // 4
    Computed(r[2], 1.5); // a balance outside 0.9 ... 1.1: 7
    Computed(r[3], 10);  // a diverged solution shows no warning: 4
    tree.Build();
    const StepNode range = Node({"1d scannings", "Wavelength", "Scan range 1"});
    const auto images = [&] {
        std::vector<int> shown;
        for (StepNode step : tree.GetChildren(range))
            shown.push_back(tree.GetImage(step));
        return shown;
    };
    EXPECT_EQ(images(), (std::vector<int>{6, 5, 7, 4})) << "the first computed step is current";
    EXPECT_EQ(tree.GetCurrentStep(), Child(range, 1));
    EXPECT_EQ(window.status, "Ready");
    EXPECT_EQ(result.text_, "");

    // A person selects each step in turn: the current forms follow, the status bar and the
    // result window tell of the step.
    const struct {
        size_t step;
        std::vector<int> images;
        std::string status;
        std::string text;
    } turns[] = {
        {0, {9, 4, 7, 4}, "Bad step: Unknown error", "Calculation failed\r\nUnknown error"},
        {2, {6, 4, 8, 4}, "Ready", "Energy balance = 1.50000000000000000000\r\n"},
        {3, {6, 4, 7, 5}, "Ready", "Energy balance = 10.00000000000000000000\r\n"},
        {1, {6, 5, 7, 4}, "Ready", ""},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.step);
        const int before = window.notifications;
        tree.Select(Child(range, t.step));
        EXPECT_EQ(images(), t.images);
        EXPECT_EQ(tree.GetCurrentStep(), Child(range, t.step));
        EXPECT_EQ(window.status, t.status);
        EXPECT_EQ(result.text_, t.text);
        EXPECT_EQ(window.notifications, before + 1) << "the host hears of the new step once";
    }
    // Items that are no steps change nothing of the current step.
    tree.Select(range);
    EXPECT_EQ(tree.GetCurrentStep(), Child(range, 1));
    EXPECT_EQ(images(), (std::vector<int>{6, 5, 7, 4}));
}

class PairedParameterTest : public StepTreeTest {
protected:
    // Scanning 1: the wavelength (3 steps) by the polar angle (2 steps); scanning 2: the
    // azimuth (2 steps) by the polarization angle (2 steps).
    void SetUp() override {
        StepTreeTest::SetUp();
        Units();
        AddReal(Plan(), SCAN_REAL_WAVELENGTH, Column2D(1), 500, 504, 2);
        AddReal(Plan(), SCAN_REAL_POLAR_ANGLE, Column2D(1), 10, 11, 1);
        AddReal(Plan(), SCAN_REAL_AZIMUTH_ANGLE, Column2D(2), 0, 5, 5);
        AddReal(Plan(), SCAN_REAL_POLARIZATION_ANGLE, Column2D(2), 0, 45, 45);
        MakeRecords();
        StampPairs(Plan(), 1, SCAN_GROUP_REAL, SCAN_REAL_WAVELENGTH, SCAN_GROUP_REAL,
                   SCAN_REAL_POLAR_ANGLE, 2);
        StampPairs(Plan(), 2, SCAN_GROUP_REAL, SCAN_REAL_AZIMUTH_ANGLE, SCAN_GROUP_REAL,
                   SCAN_REAL_POLARIZATION_ANGLE, 2);
        tree.Build();
    }
    StepNode Step(int scanning, const std::string& parameter, size_t step) const {
        return Child(Node({"2d scanning " + std::to_string(scanning), parameter, "Scan range 1"}),
                     step);
    }
    const CStepOutParams* Pair(int scanning, int first, int second) {
        return &Plan().stepOuts[Column2D(scanning)][first * 2 + second];
    }
};

TEST_F(PairedParameterTest, TheOtherParameterOfAPairIsPickedWithIt) {
    const StepNode wavelength0 = Step(1, "Wavelength", 0);
    const StepNode wavelength2 = Step(1, "Wavelength", 2);
    const StepNode polar1 = Step(1, "Polar angle", 1);
    const StepNode polar0 = Step(1, "Polar angle", 0);
    ASSERT_EQ(tree.GetCurrentStep(), wavelength0);
    ASSERT_EQ(tree.GetPartnerStep(), polar0);

    // A step of the other parameter: the step before it becomes the partner.
    tree.Select(polar1);
    EXPECT_EQ(tree.GetCurrentStep(), polar1);
    EXPECT_EQ(tree.GetPartnerStep(), wavelength0);
    EXPECT_EQ(Shown(), Pair(1, 0, 1));
    EXPECT_EQ(tree.GetImage(polar1), kStepImageComputedCurrent);
    EXPECT_EQ(tree.GetImage(wavelength0), kStepImageComputedCurrent);
    EXPECT_EQ(tree.GetImage(polar0), kStepImageComputed);

    // Another step of the first parameter: the pair's other member (the polar angle's step)
    // stays the partner.
    tree.Select(wavelength2);
    EXPECT_EQ(tree.GetPartnerStep(), polar1);
    EXPECT_EQ(Shown(), Pair(1, 2, 1));
    EXPECT_EQ(tree.GetImage(wavelength0), kStepImageComputed);
    EXPECT_EQ(tree.GetImage(wavelength2), kStepImageComputedCurrent);
    tree.Select(Step(1, "Wavelength", 1));
    EXPECT_EQ(tree.GetPartnerStep(), polar1);
    EXPECT_EQ(Shown(), Pair(1, 1, 1));

    // Another 2D scanning: the first step of its other parameter.
    tree.Select(Step(2, "Azimuth angle", 1));
    EXPECT_EQ(tree.GetPartnerStep(), Step(2, "Polarization angle", 0));
    EXPECT_EQ(Shown(), Pair(2, 1, 0));
    EXPECT_EQ(tree.GetImage(polar1), kStepImageComputed) << "the old pair shows plain again";
}

TEST_F(PairedParameterTest, ThePairsOfTheChosenStepMarkTheOtherParametersSteps) {
    // Of the pairs with the wavelength's second step, the one with the polar angle's first
    // step carries a balance warning and the one with its second step failed.
    Computed(Plan().stepOuts[Column2D(1)][1 * 2 + 0], 1.5);
    Failed(Plan().stepOuts[Column2D(1)][1 * 2 + 1]);
    tree.Select(Step(1, "Wavelength", 1));
    // The pair shown (with the partner, the polar angle's first step) has the warning.
    EXPECT_EQ(tree.GetPartnerStep(), Step(1, "Polar angle", 0));
    EXPECT_EQ(tree.GetImage(Step(1, "Wavelength", 1)), kStepImageWarningCurrent);
    EXPECT_EQ(tree.GetImage(Step(1, "Polar angle", 0)), kStepImageWarningCurrent);
    EXPECT_EQ(tree.GetImage(Step(1, "Polar angle", 1)), kStepImageBad);
    EXPECT_EQ(tree.GetImage(Step(1, "Wavelength", 0)), kStepImageComputed);
    EXPECT_EQ(result.text_, "Energy balance = 1.50000000000000000000\r\n");
    // The failed pair: the chosen step in its bad form, the wavelength's steps marked by
    // their pairs with it.
    tree.Select(Step(1, "Polar angle", 1));
    EXPECT_EQ(tree.GetPartnerStep(), Step(1, "Wavelength", 1));
    EXPECT_EQ(tree.GetImage(Step(1, "Polar angle", 1)), kStepImageBadCurrent);
    EXPECT_EQ(tree.GetImage(Step(1, "Wavelength", 1)), kStepImageBad);
    EXPECT_EQ(tree.GetImage(Step(1, "Wavelength", 0)), kStepImageComputed);
    EXPECT_EQ(result.text_, "Calculation failed\r\nUnknown error");
    EXPECT_EQ(Shown(), Pair(1, 1, 1));
}

TEST_F(StepTreeTest, ATwoDimensionalScanningOfOneParameterSelectsOneParameterSteps) {
    // The Solver stamps one parameter in the column of a scanning that has one; a damaged
    // result may still carry two-parameter records there.
    for (const int stamped : {1, 2}) {
        SCOPED_TRACE(stamped);
        Scan_Reset(&Plan());
        Units();
        AddReal(Plan(), SCAN_REAL_WAVELENGTH, Column2D(1), 500, 504, 2);
        MakeRecords();
        for (int k = 0; k < 3; ++k) {
            CStepOutParams& r = Plan().stepOuts[Column2D(1)][k];
            Computed(r, k == 2 ? 1.5 : 1.0);
            r.status.contextCount = stamped;
        }
        tree.Build();
        const StepNode range = Node({"2d scanning 1", "Wavelength", "Scan range 1"});
        ASSERT_EQ(tree.GetChildren(range).size(), 3u);
        EXPECT_EQ(tree.GetCurrentStep(), Child(range, 0));
        tree.Select(Child(range, 2));
        EXPECT_EQ(tree.GetPartnerStep(), kNoStepNode) << "no other parameter, no partner";
        EXPECT_EQ(Shown(), &Plan().stepOuts[Column2D(1)][2]) << "the step's own record";
        EXPECT_EQ(tree.GetImage(Child(range, 2)), kStepImageWarningCurrent);
        EXPECT_EQ(tree.GetImage(Child(range, 0)), kStepImageComputed);
        EXPECT_EQ(result.text_, "Energy balance = 1.50000000000000000000\r\n");
    }
}

TEST_F(StepTreeTest, ReportNamesDescribeTheCurrentStep) {
    Units();
    AddReal(Plan(), SCAN_REAL_WAVELENGTH, SCAN_REAL_WAVELENGTH, 400, 410, 2);
    AddInt(Plan(), SCAN_INT_TERM_COUNT, SCAN_INT_TERM_COUNT + kScanIntColumnBase, 10, 10, 0);
    AddItem(Plan(), scantest::kDepth, 1, 0, 2, 0.25);
    MakeRecords();
    tree.Build();
    const struct {
        std::vector<std::string> path;
        size_t step;
        std::string farField;
        std::string reflected;
    } cases[] = {
        {{"1d scannings", "Wavelength", "Scan range 1"},
         4,
         "T Far Field Parameters (Wavelength, Range 1, Step 5).txt",
         "T Reflected orders (Wavelength, Range 1, Step 5)"},
        // The '/' of the kind's name is no part of a file name.
        {{"1d scannings", "Maximal number of  +/- terms or orders", "Scan range 1"},
         0,
         "T Far Field Parameters (Maximal number of  +- terms or orders, Range 1, Step 1).txt",
         "T Reflected orders (Maximal number of  +- terms or orders, Range 1, Step 1)"},
        {{"1d scannings", "Trapezoid or sine trapezoid depth", "Border 1", "Scan range 2"},
         0,
         "T Far Field Parameters (Trapezoid or sine trapezoid depth, Item 1, Range 2, Step 1).txt",
         "T Reflected orders (Trapezoid or sine trapezoid depth, Item 1, Range 2, Step 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.farField);
        const StepNode step = Child(Node(c.path), c.step);
        ASSERT_NE(step, kNoStepNode);
        tree.Select(step);
        ASSERT_EQ(tree.GetCurrentStep(), step);
        EXPECT_EQ(tree.GetFarFieldReportFileName(), c.farField);
        EXPECT_EQ(tree.GetReflectedOrdersExportName(), c.reflected);
    }
    // The others of the last step, by their kind texts and extensions.
    const std::string item = " (Trapezoid or sine trapezoid depth, Item 1, Range 2, Step 1)";
    EXPECT_EQ(tree.GetFarFieldReportExportName(), "T Far Field Parameters" + item);
    EXPECT_EQ(tree.GetInputReportFileName(), "T Input Parameters" + item + ".txt");
    EXPECT_EQ(tree.GetInputReportExportName(), "T Input Parameters" + item);
    EXPECT_EQ(tree.GetNearFieldReportFileName(), "T Near Field Parameters" + item + ".txt");
    EXPECT_EQ(tree.GetNearFieldReportExportName(), "T Near Field Parameters" + item);
    EXPECT_EQ(tree.GetTransmittedOrdersExportName(), "T Transmitted orders" + item);

    // No current step: every name is empty.
    tree.ClearCurrentStep(true, true);
    const std::string names[] = {
        tree.GetFarFieldReportFileName(),    tree.GetFarFieldReportExportName(),
        tree.GetInputReportFileName(),       tree.GetInputReportExportName(),
        tree.GetNearFieldReportFileName(),   tree.GetNearFieldReportExportName(),
        tree.GetReflectedOrdersExportName(), tree.GetTransmittedOrdersExportName()};
    for (const std::string& name : names)
        EXPECT_EQ(name, "");
}

TEST_F(StepTreeTest, TheSingleStepOfAResultWithoutScanningHasTheShortNames) {
    ASSERT_TRUE(ScanReal_InsertRange(&Plan(), SCAN_REAL_WAVELENGTH, 500, 500, 0, 100, 50, false,
                                     false, 0, 0));
    MakeRecords();
    Scan_TestAndSetNoScanning(&Plan());
    tree.Build();
    EXPECT_EQ(tree.GetFarFieldReportFileName(), MakeFarFieldReportFileName("T"));
    EXPECT_EQ(tree.GetNearFieldReportExportName(), MakeNearFieldReportExportName("T"));
    EXPECT_EQ(tree.GetInputReportFileName(), MakeInputReportFileName("T"));
    EXPECT_EQ(tree.GetReflectedOrdersExportName(), "T Reflected orders");
}

TEST_F(StepTreeTest, AHostThatRebuildsOnTheNotificationGetsItOnceTheSelectionIsDone) {
    Units();
    AddReal(Plan(), SCAN_REAL_WAVELENGTH, SCAN_REAL_WAVELENGTH, 400, 404, 2);
    MakeRecords();
    tree.Build();
    const StepNode range = Node({"1d scannings", "Wavelength", "Scan range 1"});
    const StepNode last = Child(range, 2);
    bool rebuild = true;
    window.onNotify = [&] {
        if (rebuild) {
            rebuild = false;
            tree.Build();
        }
    };
    tree.Select(last);
    // The selection went through on the nodes it began with.
    EXPECT_EQ(tree.GetCurrentStep(), last);
    EXPECT_EQ(window.later.size(), 1u) << "the build waits for the next turn of the loop";
    window.RunPending();
    EXPECT_FALSE(tree.Exists(last)) << "rebuilt: new nodes";
    EXPECT_EQ(tree.GetCurrentStep(),
              Child(Node({"1d scannings", "Wavelength", "Scan range 1"}), 0));
}

// ---- results in a folder: plans written and read as the program keeps them

class StepTreeFilesTest : public StepTreeTest {
protected:
    // A result of a wavelength scanning: each given range of three steps, each record's
    // energy balance naming it (1 + range / 100 + step / 1000).
    void WriteResult(const std::string& name, const std::vector<double>& starts, int removed) {
        CLvxInParams input;
        input.Init();
        CScanParams plan;
        ASSERT_TRUE(ScanReal_SetUnit(&plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM));
        for (double start : starts)
            AddReal(plan, SCAN_REAL_WAVELENGTH, SCAN_REAL_WAVELENGTH, start, start + 4, 2);
        if (removed >= 0) {
            ASSERT_TRUE(ScanReal_RemoveRange(&plan, SCAN_REAL_WAVELENGTH, removed));
        }
        ASSERT_TRUE(Scan_CreateStepOuts(&plan));
        int k = 0;
        for (int r = 0; r < static_cast<int>(starts.size()); ++r) {
            if (r == removed)
                continue;
            for (int s = 0; s < 3; ++s)
                Computed(plan.stepOuts[SCAN_REAL_WAVELENGTH][k++], 1 + r / 100.0 + s / 1000.0);
        }
        ASSERT_TRUE(
            CLvxTaskParams::WriteTaskFile(Path(MakeTaskFileName(name)), input, plan, {}, 0));
    }
    double BalanceOf(const CStepOutParams* record) const {
        return record != nullptr ? record->outParams->EnergyBalance().GetValue() : -1;
    }
};

TEST_F(StepTreeFilesTest, ARangeRemovedBeforeTheResultWasWrittenLeavesTheOthersInPlace) {
    WriteResult("Scan", {400, 500, 600}, 1);
    ASSERT_EQ(store.LoadAll("Scan"), RESULT_OK);
    tree.Build();
    const StepNode parameter = Node({"1d scannings", "Wavelength"});
    // The ranges keep their display numbers; read by index, the plan's slots 0 and 1.
    EXPECT_EQ(Labels(parameter), (std::vector<std::string>{"Scan range 1", "Scan range 3"}));
    const StepNode third = Node({"1d scannings", "Wavelength", "Scan range 3"});
    EXPECT_EQ(Labels(third), (std::vector<std::string>{"600.0000000000 nm", "602.0000000000 nm",
                                                       "604.0000000000 nm"}));
    EXPECT_DOUBLE_EQ(BalanceOf(tree.GetStepResult(Child(third, 1))), 1.021);
    EXPECT_DOUBLE_EQ(BalanceOf(tree.GetStepResult(Child(Child(parameter, 0), 2))), 1.002);
    // Its names count the ranges by index.
    tree.Select(Child(third, 1));
    EXPECT_EQ(tree.GetInputReportFileName(),
              "Scan Input Parameters (Wavelength, Range 2, Step 2).txt");
}

TEST_F(StepTreeFilesTest, LoadingAnotherResultForgetsTheRememberedStep) {
    WriteResult("A", {400}, -1);
    WriteResult("B", {500}, -1);
    ASSERT_EQ(store.LoadAll("A"), RESULT_OK);
    tree.Build();
    EXPECT_EQ(store.stepSelectionResetPending, 0) << "the build's selection looked at the flag";
    const StepNode range = Node({"1d scannings", "Wavelength", "Scan range 1"});
    tree.Select(Child(range, 2));
    const CStepOutParams* chosen = tree.GetStepResult(Child(range, 2));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(tree.GetRememberedStep(), chosen);
    // Another tree on the same result selects it again (its own build selects its first step,
    // which it then remembers).
    CScanStepTree other;
    other.SetResultsSource([this] { return &store; });
    const CStepOutParams* remembered = tree.GetRememberedStep();
    other.Build();
    EXPECT_TRUE(other.SelectStepByResult(other.GetFirstTopItem(), remembered));
    EXPECT_EQ(other.GetStepResult(other.GetCurrentStep()), chosen);
    EXPECT_EQ(other.GetRememberedStep(), chosen);

    ASSERT_EQ(store.LoadAll("B"), RESULT_OK);
    EXPECT_EQ(tree.GetRememberedStep(), nullptr) << "the records it was among are gone";
    EXPECT_EQ(store.stepSelectionResetPending, 0);
    // Forgetting by hand, as well.
    tree.Build();
    tree.Select(Child(Node({"1d scannings", "Wavelength", "Scan range 1"}), 1));
    EXPECT_NE(tree.GetRememberedStep(), nullptr);
    CScanStepTree::ForgetSelectedStep();
    EXPECT_EQ(tree.GetRememberedStep(), nullptr);
}

} // namespace
