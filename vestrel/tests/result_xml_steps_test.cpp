// The Step elements: a task without scanning, one-dimensional ranges of the three families,
// two-dimensional scannings, the numbers of points and terms, and which step record each Step
// shows.

#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_real.h"
#include "result_xml_fixtures.h"

#include <cmath>

namespace {

// Checks which Step elements a scan plan produces, in which order and with which attributes. A
// test inserts ranges into a plan, creates the step records and, where it compares records, stamps
// each one with a marker through FillAllRecords; WriteSolved then writes the plan and ShownMarker
// reads the marker back from a Step. Ranges must be in the plan before the records are created,
// and the records must exist before they are filled. One-dimensional ranges use a group per kind,
// while the two ranges of a two-dimensional scanning share group 51.
class ResultSteps : public ResultXmlTest {
protected:
    // Writes the plan as a solved task and returns its Step elements.
    std::vector<xmlNode*> WriteSolved(CScanParams& plan, CInParams& in, ResultFile& file) {
        // Reply and state are members because the state is built on the address of the reply. The
        // file belongs to the caller and has to outlive the returned nodes.
        reply = SolvedReply();
        state = State(&in, &reply);
        Write(&plan, &state, file);
        return file.Steps();
    }

    // The order-0 efficiency of a Step's far field: the marker of the record it shows.
    static double ShownMarker(xmlNode* step) {
        // Looks for order 0 by its number and not by position, since orders may stand before it.
        // It reads Efficiency_TE, so it works only for records holding a TE result. A Step without
        // exactly one Far_field, or without order 0, gives -1.
        const auto far = ResultFile::Children(step, "Far_field");
        if (far.size() != 1)
            return -1;
        for (xmlNode* order : ResultFile::Children(far[0], "Order"))
            if (ResultFile::AttrOr(order, "Order_number") == "0")
                return ResultFile::Number(order, "Efficiency_TE");
        return -1;
    }

    CTaskReply reply;
    SVestrelResultState state;
};

using Names = std::vector<std::string>;

// The records belong to group 0, given by the last two arguments of the range. Although a
// wavelength of 500 is stored, the Step must show neither a value nor counts, only the words "no
// scanning".
TEST_F(ResultSteps, TaskWithoutScanningHasOneBareStep) {
    TaskInput input;
    CScanParams plan;
    // The Solver keeps a single point as the one step of a wavelength range.
    ScanReal_InsertRange(&plan, 1, 500, 500, 0, 100, 50, false, false, 0, 0);
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    // Turns the stored single step into a task without scanning. The marker check at the end shows
    // that the Step still finds its record, the first of group 0.
    Scan_TestAndSetNoScanning(&plan);
    FillAllRecords(plan);
    ResultFile file;
    const auto steps = WriteSolved(plan, input.in, file);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(ResultFile::AttrNames(steps[0]), Names{"Scanning_parameter"});
    EXPECT_EQ(ResultFile::AttrOr(steps[0], "Scanning_parameter"), "no scanning");
    EXPECT_NEAR(ShownMarker(steps[0]), Marker(0, 0), 1e-15);
}

// From 400 to 600 in steps of 100 gives three steps. Step_number counts from 1 but the records
// from 0, so the step at 500 is number 2 and shows Marker(1, 1).
TEST_F(ResultSteps, RealRangeStepsInOrderWithTheirRecords) {
    TaskInput input;
    CScanParams plan;
    ScanReal_InsertRange(&plan, 1, 400, 600, 100, 100, 50, false, false, 1, 1);
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    FillAllRecords(plan);
    ResultFile file;
    const auto steps = WriteSolved(plan, input.in, file);
    ASSERT_EQ(steps.size(), 3u);
    const char* values[] = {"400.000000000000", "500.000000000000", "600.000000000000"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The doubled s at the end of the last two names is part of the expected file format, so
        // correcting the spelling here would make the test fail.
        EXPECT_EQ(
            ResultFile::AttrNames(steps[i]),
            (Names{"Scanning_parameter", "Scan_range_start_value", "Scan_range_end_value",
                   "Scan_range_step_value", "Step_number", "Scanning_parameter_value",
                   "Default_number_of_collocation_points", "Current_number_of_collocation_points",
                   "Default_Maximal_number_of_accountable_terms_orderss",
                   "Current_Maximal_number_of_accountable_terms_orderss"}));
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Scanning_parameter"), "Wav.");
        // The start value is printed with more decimals than the end and step of the same range,
        // so the three texts cannot share one format.
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Scan_range_start_value"), "400.000000000000");
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Scan_range_end_value"), "600.000000");
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Scan_range_step_value"), "100.000000");
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Step_number"), std::to_string(i + 1));
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Scanning_parameter_value"), values[i]);
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Default_number_of_collocation_points"), "100");
        EXPECT_NEAR(ShownMarker(steps[i]), Marker(1, i), 1e-15);
    }
}

// G goes into the task's GreenTerms, Ngen into its CollocationPoints, and N is the range's own
// number of points. The third row scales down: 25·10/20 = 12.5, which rounds up to 13.
TEST_F(ResultSteps, PenetratingSolverScalesTermsWithThePoints) {
    // L·N_r / N rounded half up: 50·200/100 = 100, 25·30/20 = 37.5 → 38.
    struct {
        int G, N, Ngen, expected;
    } cases[] = {{50, 200, 100, 100}, {25, 30, 20, 38}, {25, 10, 20, 13}};
    for (const auto& c : cases) {
        TaskInput input;
        // Selects the solver whose terms scale with the points; the next test uses 0 for the other
        // rule.
        input.in.CalculationMode() = 1;
        input.in.GreenTerms() = c.G;
        input.in.CollocationPoints() = c.Ngen;
        CScanParams plan;
        // An azimuth range: its kind only scales the terms.
        ScanReal_InsertRange(&plan, 3, 0, 10, 10, c.N, 77, true, false, 3, 1);
        ASSERT_TRUE(Scan_CreateStepOuts(&plan));
        ResultFile file;
        const auto steps = WriteSolved(plan, input.in, file);
        ASSERT_EQ(steps.size(), 2u);
        for (xmlNode* step : steps) {
            // The default number of points comes from the task and the current one from the range,
            // and both are needed to compute the expected terms.
            EXPECT_EQ(ResultFile::AttrOr(step, "Default_number_of_collocation_points"),
                      std::to_string(c.Ngen));
            EXPECT_EQ(ResultFile::AttrOr(step, "Current_number_of_collocation_points"),
                      std::to_string(c.N));
            EXPECT_EQ(
                ResultFile::AttrOr(step, "Default_Maximal_number_of_accountable_terms_orderss"),
                std::to_string(c.expected));
            // Without an own L the step is computed with the default.
            EXPECT_EQ(
                ResultFile::AttrOr(step, "Current_Maximal_number_of_accountable_terms_orderss"),
                std::to_string(c.expected));
        }
    }
}

// The four steps give 50 + 2 - 2 = 50 terms at 400 nm and 50 + 1 - 2 = 49 at 550, 700 and 850 nm.
// The limit of 200 points is not reached in any of them.
TEST_F(ResultSteps, SeparatingSolverFollowsThePropagatingOrders) {
    // Normal incidence on a period of 1000 nm in vacuum: order m propagates while
    // |m·λ/d| ≤ 1, so the largest order is ⌊d/λ⌋: 2 at 500 nm (the task input), 2 at 400 nm,
    // 1 at 550 and 700 nm. Each order that stops propagating needs one term less:
    // L = min(N_r, L + P(λ) − P(500)).
    TaskInput input;
    input.in.CalculationMode() = 0;
    input.in.GreenTerms() = 50;
    CScanParams plan;
    ScanReal_InsertRange(&plan, 1, 400, 700, 150, 200, 70, true, false, 1, 1);
    // A second range of the same kind, numbered 2 by the last argument. Its second flag is set, so
    // its 70 terms count as its own.
    ScanReal_InsertRange(&plan, 1, 850, 850, 0, 200, 70, true, true, 1, 2);
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    ResultFile file;
    const auto steps = WriteSolved(plan, input.in, file);
    ASSERT_EQ(steps.size(), 4u);
    const int wavelengths[] = {400, 550, 700, 850};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(wavelengths[i]);
        // Integer division gives the floor: 1000/400 is 2 and 1000/550 is 1. The task's own
        // wavelength of 500 nm also gives 2, the number subtracted in the next line.
        const int orders = 1000 / wavelengths[i];
        const int expected = std::min(200, 50 + orders - 2);
        EXPECT_EQ(
            ResultFile::AttrOr(steps[i], "Default_Maximal_number_of_accountable_terms_orderss"),
            std::to_string(expected));
        // The second range has its own L: the step is computed with it.
        EXPECT_EQ(
            ResultFile::AttrOr(steps[i], "Current_Maximal_number_of_accountable_terms_orderss"),
            std::to_string(i == 3 ? 70 : expected));
    }
    // The task input is left as it was.
    EXPECT_DOUBLE_EQ(input.in.Wavelength().GetValueIn(LENGTH_UNIT_NM), 500.0);
    // The count depends on the wavelength, which differs from step to step. Still seeing 2 here
    // shows that no step's wavelength remained in the task input after writing.
    EXPECT_EQ(input.in.CountPropagatingOrders(), 2);
}

// Integer steps carry neither the range's start, end and step nor a step number, and their values
// are written without decimals. Here the group is 15 plus the kind: 18 for kind 3 and 19 for kind
// 4.
TEST_F(ResultSteps, IntegerRangesNameTheirValuesAndCounts) {
    TaskInput input;
    CScanParams plan;
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 3, 100, 300, 100, 100, 50, false, false, 18));
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 4, 10, 20, 10, 100, 50, false, false, 19));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    FillAllRecords(plan);
    ResultFile file;
    const auto steps = WriteSolved(plan, input.in, file);
    ASSERT_EQ(steps.size(), 5u);
    const Names attrs{"Scanning_parameter",
                      "Scanning_parameter_value",
                      "Default_number_of_collocation_points",
                      "Current_number_of_collocation_points",
                      "Default_Maximal_number_of_accountable_terms_orderss",
                      "Current_Maximal_number_of_accountable_terms_orderss"};
    // Three steps come from the first range, 100 to 300 by 100, and two from the second, 10 to 20
    // by 10. The second loop therefore starts at 3.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ResultFile::AttrNames(steps[i]), attrs);
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Scanning_parameter"), "N of coll. points");
        const std::string v = std::to_string(100 * (i + 1));
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Scanning_parameter_value"), v);
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Default_number_of_collocation_points"), "100");
        // The scanned number of points is the step's N.
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Current_number_of_collocation_points"), v);
        // Record indices start again at 0 in each group, so the fourth Step shows record 0 of
        // group 19, which is the i - 3 in the loop below.
        EXPECT_NEAR(ShownMarker(steps[i]), Marker(18, i), 1e-15);
    }
    for (int i = 3; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Maps step 3 to 10 and step 4 to 20.
        const std::string v = std::to_string(10 * (i - 2));
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Scanning_parameter"), "Max number of terms");
        // The scanned number of terms is the step's L.
        EXPECT_EQ(
            ResultFile::AttrOr(steps[i], "Current_Maximal_number_of_accountable_terms_orderss"), v);
        EXPECT_NEAR(ShownMarker(steps[i]), Marker(19, i - 3), 1e-15);
    }
}

// An item must be added before a range can be inserted for it, because the range refers to the
// item by the number AddItem returns. The layer range gives two steps, 1.5 and 1.75, and the
// border range one, so Step 2 is the depth.
TEST_F(ResultSteps, LayerItemsNameTheirIntervalAndBorderItemsTheirNumber) {
    TaskInput input(3);
    CScanParams plan;
    // Real part of the index of layers 1 and 2, then the depth of border 1.
    ASSERT_EQ(ScanLB_AddItem(&plan, 1, 0, 1), 1);
    // Extends the item from layer 1 to layer 2 and the next line sets its stride to 1; these
    // become End_layer and Step. The border item has no such interval and shows just its number.
    ASSERT_TRUE(ScanLB_SetItemEnd(&plan, 1, 1, 0, 2));
    ASSERT_TRUE(ScanLB_SetItemStep(&plan, 1, 1, 0, 1));
    ASSERT_TRUE(ScanLB_InsertRange(&plan, 1, 1, 1.5, 1.75, 0.25, 100, 50, false, false, 23, 1));
    ASSERT_EQ(ScanLB_AddItem(&plan, 8, 0, 1), 1);
    ASSERT_TRUE(ScanLB_InsertRange(&plan, 8, 1, 100, 100, 0, 100, 50, false, false, 30, 1));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    FillAllRecords(plan);
    ResultFile file;
    const auto steps = WriteSolved(plan, input.in, file);
    ASSERT_EQ(steps.size(), 3u);
    const Names common{"Scanning_parameter",
                       "Scanning_parameter_value",
                       "Default_number_of_collocation_points",
                       "Current_number_of_collocation_points",
                       "Default_Maximal_number_of_accountable_terms_orderss",
                       "Current_Maximal_number_of_accountable_terms_orderss"};
    // Both lists share the six common names; what follows them tells a layer step from a border
    // step.
    Names layer = common;
    layer.insert(layer.end(), {"Start_layer", "End_layer", "Step"});
    Names border = common;
    border.push_back("Border_number");
    EXPECT_EQ(ResultFile::AttrNames(steps[0]), layer);
    EXPECT_EQ(ResultFile::AttrOr(steps[0], "Scanning_parameter"), "Real part of RI");
    EXPECT_EQ(ResultFile::AttrOr(steps[0], "Scanning_parameter_value"), "1.500000000000000000");
    EXPECT_EQ(ResultFile::AttrOr(steps[1], "Scanning_parameter_value"), "1.750000000000000000");
    EXPECT_EQ(ResultFile::AttrOr(steps[0], "Start_layer"), "1");
    EXPECT_EQ(ResultFile::AttrOr(steps[0], "End_layer"), "2");
    EXPECT_EQ(ResultFile::AttrOr(steps[0], "Step"), "1");
    // The second layer step is record 1 of group 23, while the depth step below is record 0 of
    // group 30: the index counts within the group, not over the file.
    EXPECT_NEAR(ShownMarker(steps[1]), Marker(23, 1), 1e-15);
    EXPECT_EQ(ResultFile::AttrNames(steps[2]), border);
    EXPECT_EQ(ResultFile::AttrOr(steps[2], "Scanning_parameter"), "Depth");
    EXPECT_EQ(ResultFile::AttrOr(steps[2], "Border_number"), "1");
    EXPECT_NEAR(ShownMarker(steps[2]), Marker(30, 0), 1e-15);
}

// The ranges are inserted in the reverse of the expected order, so the order of the Steps must
// come from the family and kind and not from the insertion. Each range has equal start and end and
// hence one step.
TEST_F(ResultSteps, FamiliesFollowEachOtherRealIntegerBorder) {
    TaskInput input(3);
    CScanParams plan;
    ASSERT_EQ(ScanLB_AddItem(&plan, 8, 0, 1), 1);
    ASSERT_TRUE(ScanLB_InsertRange(&plan, 8, 1, 100, 100, 0, 100, 50, false, false, 30, 1));
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 0, 1, 1, 0, 100, 50, false, false, 15));
    ScanReal_InsertRange(&plan, 2, 10, 10, 0, 100, 50, false, false, 2, 1);
    ScanReal_InsertRange(&plan, 1, 500, 500, 0, 100, 50, false, false, 1, 1);
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    ResultFile file;
    const auto steps = WriteSolved(plan, input.in, file);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(ResultFile::AttrOr(steps[0], "Scanning_parameter"), "Wav.");
    EXPECT_EQ(ResultFile::AttrOr(steps[1], "Scanning_parameter"), "P. ang.");
    EXPECT_EQ(ResultFile::AttrOr(steps[2], "Scanning_parameter"), "N of mer. sect.");
    EXPECT_EQ(ResultFile::AttrOr(steps[3], "Scanning_parameter"), "Depth");
}

// ---- two-dimensional scannings

TEST_F(ResultSteps, RealByRealCountsTheFirstFromOneAndTheSecondFromZero) {
    // Two wavelengths by three angles give six steps. Step k belongs to wavelength k / 3 and angle
    // k % 3: for k = 4 these are 600 and 10, written with Step_number_1 = 2 and Step_number_2 = 1.
    TaskInput input;
    CScanParams plan;
    ScanReal_InsertRange(&plan, 1, 500, 600, 100, 100, 50, false, false, 51, 1); // 2 steps
    ScanReal_InsertRange(&plan, 2, 0, 20, 10, 120, 50, true, false, 51, 1);      // 3 steps
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    FillAllRecords(plan);
    ResultFile file;
    const auto steps = WriteSolved(plan, input.in, file);
    ASSERT_EQ(steps.size(), 6u);
    const Names group1{"Scanning_parameter_1",   "Scan_range_start_value_1",
                       "Scan_range_end_value_1", "Scan_range_step_value_1",
                       "Step_number_1",          "Scanning_parameter_value_1"};
    Names attrs = group1;
    for (const std::string& n : group1)
        attrs.push_back(n.substr(0, n.size() - 1) + "2");
    // With two real parameters only the points are written and not the terms, so a Step has 6 + 6
    // + 2 = 14 attributes.
    attrs.insert(attrs.end(),
                 {"Default_number_of_collocation_points", "Current_number_of_collocation_points"});
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const int i = k / 3, j = k % 3;
        EXPECT_EQ(ResultFile::AttrNames(steps[k]), attrs);
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Scanning_parameter_1"), "Wav.");
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Scanning_parameter_2"), "P. ang.");
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Step_number_1"), std::to_string(i + 1));
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Step_number_2"), std::to_string(j));
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Scanning_parameter_value_1"),
                  i == 0 ? "500.000000" : "600.000000");
        EXPECT_NEAR(ResultFile::Number(steps[k], "Scanning_parameter_value_2"), 10.0 * j, 1e-12);
        // Only the second range has its flag for its own number of points set, so its 120 applies
        // and not the 100 given with the first.
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Current_number_of_collocation_points"), "120");
        // The second parameter varies fastest in the records.
        EXPECT_NEAR(ShownMarker(steps[k]), Marker(51, k), 1e-15);
    }
}

// Step 4 is the single wavelength of the second range at the first angle, so i and j are both 0
// and its record is (2 + 0) · 2 + 0 = 4. A record index that started again with each range would
// show record 0 here.
TEST_F(ResultSteps, SecondRangeOfTheFirstParameterShowsItsOwnRecords) {
    // Two wavelength ranges (2 + 1 steps) by two polar angles: the records of the second
    // range follow all records of the first, (2 + i) × 2 + j.
    TaskInput input;
    CScanParams plan;
    ScanReal_InsertRange(&plan, 1, 500, 600, 100, 100, 50, false, false, 51, 1);
    ScanReal_InsertRange(&plan, 1, 800, 800, 0, 100, 50, false, false, 51, 2);
    ScanReal_InsertRange(&plan, 2, 0, 10, 10, 100, 50, false, false, 51, 1);
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    // Three wavelengths by two angles. Checked before filling, so a wrong layout fails here and
    // not as six wrong markers.
    ASSERT_EQ(plan.stepCounts[51], 6);
    FillAllRecords(plan);
    ResultFile file;
    const auto steps = WriteSolved(plan, input.in, file);
    ASSERT_EQ(steps.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(ShownMarker(steps[k]), Marker(51, k), 1e-15) << k;
    EXPECT_EQ(ResultFile::AttrOr(steps[4], "Scanning_parameter_value_1"), "800.000000");
    // Step_number_1 starts again at 1 in the second range, although the record index goes on.
    EXPECT_EQ(ResultFile::AttrOr(steps[4], "Step_number_1"), "1");
}

// The value names are not symmetric: Scanning_parameter_value_1, but Scanning_parameter_2_value.
// The test pins this spelling. Two by three values give six steps; k = 5 has 2 and 30.
TEST_F(ResultSteps, IntegerByIntegerGoesIntoTheStepsContainer) {
    TaskInput input;
    CScanParams plan;
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 0, 1, 2, 1, 100, 50, false, false, 51));
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 1, 10, 30, 10, 100, 50, false, false, 51));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    FillAllRecords(plan);
    ResultFile file;
    const auto steps = WriteSolved(plan, input.in, file);
    ASSERT_EQ(steps.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(
            ResultFile::AttrNames(steps[k]),
            (Names{"Scanning_parameter_1", "Scanning_parameter_value_1", "Scanning_parameter_2",
                   "Scanning_parameter_2_value", "Default_number_of_collocation_points",
                   "Current_number_of_collocation_points",
                   "Default_Maximal_number_of_accountable_terms_orderss",
                   "Current_Maximal_number_of_accountable_terms_orderss"}));
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Scanning_parameter_value_1"),
                  std::to_string(1 + k / 3));
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Scanning_parameter_2_value"),
                  std::to_string(10 * (1 + k % 3)));
        EXPECT_NEAR(ShownMarker(steps[k]), Marker(51, k), 1e-15);
    }
}

// The integer parameter is written in the manner of a real one, with range attributes and six
// decimals, because it follows a real first parameter. The single wavelength leaves three steps,
// so j is also the Step index.
TEST_F(ResultSteps, RealByIntegerPrintsTheIntegersAsReals) {
    TaskInput input;
    CScanParams plan;
    ScanReal_InsertRange(&plan, 1, 500, 500, 0, 100, 50, false, false, 51, 1);
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 3, 100, 200, 50, 100, 50, false, false, 51));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    FillAllRecords(plan);
    ResultFile file;
    const auto steps = WriteSolved(plan, input.in, file);
    ASSERT_EQ(steps.size(), 3u);
    const char* values[] = {"100.000000", "150.000000", "200.000000"};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(ResultFile::AttrOr(steps[j], "Scanning_parameter_2"), "N of coll. points");
        EXPECT_EQ(ResultFile::AttrOr(steps[j], "Scan_range_start_value_2"), "100.000000");
        EXPECT_EQ(ResultFile::AttrOr(steps[j], "Scan_range_end_value_2"), "200.000000");
        EXPECT_EQ(ResultFile::AttrOr(steps[j], "Scan_range_step_value_2"), "50.000000");
        EXPECT_EQ(ResultFile::AttrOr(steps[j], "Scanning_parameter_value_2"), values[j]);
    }
}

// The depth is added first, yet the layer parameter must lead. Since the layer has one value and
// the depth two, there are two steps, and only Step_number_2 changes between them.
TEST_F(ResultSteps, BorderOrLayerFirstAddsItsItemAfterTheTerms) {
    TaskInput input(3);
    CScanParams plan;
    // The depth of border 1 and the real part of the index of layers 1 and 2 in one scanning.
    ASSERT_EQ(ScanLB_AddItem(&plan, 8, 1, 1), 1);
    ASSERT_TRUE(ScanLB_InsertRange(&plan, 8, 1, 100, 200, 100, 100, 50, false, false, 51, 1));
    ASSERT_EQ(ScanLB_AddItem(&plan, 1, 1, 1), 1);
    ASSERT_TRUE(ScanLB_SetItemEnd(&plan, 1, 1, 1, 2));
    ASSERT_TRUE(ScanLB_InsertRange(&plan, 1, 1, 1.5, 1.5, 0, 100, 50, false, false, 51, 1));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    FillAllRecords(plan);
    ResultFile file;
    const auto steps = WriteSolved(plan, input.in, file);
    // The layer kind comes first in the kind order, so it is the first parameter: its item's
    // interval closes the attributes; the depth is the second parameter.
    ASSERT_EQ(steps.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const Names names = ResultFile::AttrNames(steps[k]);
        // Fatal, because the checks below index up to names[18]. The 19 names are twice six for
        // the parameters, four counts at 12 to 15 and the layer item's three at 16 to 18.
        ASSERT_EQ(names.size(), 19u);
        EXPECT_EQ(names[12], "Default_number_of_collocation_points");
        EXPECT_EQ(names[15], "Current_Maximal_number_of_accountable_terms_orderss");
        EXPECT_EQ((Names{names[16], names[17], names[18]}),
                  (Names{"Start_layer", "End_layer", "Step"}));
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Scanning_parameter_1"), "Real part of RI");
        // With a layer in front the first parameter is counted from 0, unlike a real first
        // parameter, which is counted from 1.
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Step_number_1"), "0");
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Scanning_parameter_2"), "Depth");
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Step_number_2"), std::to_string(k));
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "End_layer"), "2");
        EXPECT_NEAR(ShownMarker(steps[k]), Marker(51, k), 1e-15);
    }
}

// Two depths by two angles give four steps, with the angle changing fastest: k = 3 is depth 200
// and angle 40, written with Step_number_1 = 1.
TEST_F(ResultSteps, BorderFirstNamesTheBorder) {
    TaskInput input(3);
    CScanParams plan;
    // Real and integer kinds come before the border kinds, so a border leads a scanning only
    // with a border or layer kind of a later kind number: depth by left angle.
    ASSERT_EQ(ScanLB_AddItem(&plan, 8, 1, 1), 1);
    ASSERT_TRUE(ScanLB_InsertRange(&plan, 8, 1, 100, 200, 100, 100, 50, false, false, 51, 1));
    ASSERT_EQ(ScanLB_AddItem(&plan, 11, 1, 1), 1);
    ASSERT_TRUE(ScanLB_InsertRange(&plan, 11, 1, 30, 40, 10, 100, 50, false, false, 51, 1));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    FillAllRecords(plan);
    ResultFile file;
    const auto steps = WriteSolved(plan, input.in, file);
    ASSERT_EQ(steps.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Names names = ResultFile::AttrNames(steps[k]);
        // Twelve names for the two parameters, four counts and one for the border. A border item
        // thus adds a single attribute where a layer item adds three.
        ASSERT_EQ(names.size(), 17u);
        EXPECT_EQ(names.back(), "Border_number");
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Border_number"), "1");
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Step_number_1"), std::to_string(k / 2));
        EXPECT_EQ(ResultFile::AttrOr(steps[k], "Scanning_parameter_value_2"),
                  k % 2 == 0 ? "30.000000" : "40.000000");
        EXPECT_NEAR(ShownMarker(steps[k]), Marker(51, k), 1e-15);
    }
}

// A third spelling of the second value, Scanning_parameter2_value, belongs to an integer first
// parameter with a layer second. The last check makes sure that the integer-by-integer name is not
// written as well.
TEST_F(ResultSteps, IntegerFirstByLayerSpellsTheSecondValueWithoutUnderscore) {
    TaskInput input(3);
    CScanParams plan;
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 0, 1, 1, 0, 100, 50, false, false, 51));
    ASSERT_EQ(ScanLB_AddItem(&plan, 1, 1, 1), 1);
    // From 1.25 to 1.5 in steps of 0.25 gives two steps; the integer range before it has the
    // single value 1 and does not add to them.
    ASSERT_TRUE(ScanLB_InsertRange(&plan, 1, 1, 1.25, 1.5, 0.25, 100, 50, false, false, 51, 1));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    FillAllRecords(plan);
    ResultFile file;
    const auto steps = WriteSolved(plan, input.in, file);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(ResultFile::AttrOr(steps[0], "Scanning_parameter_2"), "Real part of RI");
    EXPECT_EQ(ResultFile::AttrOr(steps[0], "Scanning_parameter2_value"), "1.250000");
    EXPECT_EQ(ResultFile::AttrOr(steps[1], "Scanning_parameter2_value"), "1.500000");
    EXPECT_FALSE(ResultFile::Attr(steps[0], "Scanning_parameter_2_value"));
}

} // namespace
