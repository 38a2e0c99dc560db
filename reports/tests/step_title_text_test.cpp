// The text title block of a step: header, step title, scanned parameters with their ranges,
// values and the step's numbers of collocation points and terms.
#include "reports/step_title_text.h"

#include "reports/report_text.h"
#include "text_capture.h"
#include "text_report_fixtures.h"

#include <gtest/gtest.h>

namespace {

// Checks the title block written above a step, mostly as a string from WriteReportTitle and
// finally through the three file writers. A full title has the program header, the report's title
// and, for each scanned parameter, its range, step number and value, with the counts of points and
// terms. A brief one keeps little more than the step lines. Each test fills a plan and stamps its
// records first, because the title finds its range and value through the labels in the record.
const std::string kRule(70, '-');
// 65 seconds print as 00:01:05, without a day part.
const int64_t kSeconds = 65;

std::string Header() {
    return kRule +
           "\nLumavex 6.7.1 Grating Efficiency Data  Task\n  Solved at: " + FormatSolvedAt(0) +
           "\n  Calculating time: 00:01:05\n" + kRule + "\n";
}

std::string Title(const CStepOutParams& step, CScanParams& plan, const CInParams& in, int column,
                  bool brief) {
    // The plain title and the step title are different words, so the result shows which of the two
    // was chosen.
    return WriteReportTitle(step, &plan, &in, "Title", "Step title", "Task", 0, &kSeconds, column,
                            brief);
}

TEST(StepTitleText, TaskWithoutScanningHasTheTitleOnly) {
    auto in = MakeGrating();
    CScanParams plan;
    AddRealRange(plan, 1, SCAN_UNIT_NM, 600, 600, 0, 100, 20, false, false);
    CreateAndStampRecords(plan);
    Scan_TestAndSetNoScanning(&plan);
    // The scanning block is missing entirely, and the plain title stands where a scanned step has
    // its step title.
    const std::string expected = Header() + "\nTitle\n\n" + kRule + "\n\n";
    EXPECT_EQ(Title(plan.stepOuts[1][0], plan, *in, 1, false), expected);
    EXPECT_EQ(Title(plan.stepOuts[1][0], plan, *in, 1, true), expected) << "brief or not";
}

TEST(StepTitleText, RealKindFullAndBrief) {
    auto in = MakeGrating();
    const auto before = BytesOf(*in);
    CScanParams plan;
    // The range brings its own 150 points and 33 terms, so the printed counts can be told apart
    // from each other.
    AddRealRange(plan, 1, SCAN_UNIT_NM, 500, 700, 100, 150, 33, true, true);
    CreateAndStampRecords(plan);
    // Record 1 is the second step, 500 + 100 = 600 nm. The points agree as default and current,
    // but the terms differ: 20 by default against the 33 set by the range.
    EXPECT_EQ(Title(plan.stepOuts[1][1], plan, *in, 1, false),
              Header() + "\nStep title\n\n" + kRule +
                  "\nSCANNING PARAMETERS\n"
                  "\nScanning over: Wavelength\n"
                  "In 1D-scan range number: 1 (from 500.0000 nm to 700.0000 nm by 100.0000 nm)\n"
                  "Step number: 2 (Wavelength = 600.000000 nm)\n"
                  "Default number of collocation points = 150\n"
                  "Current number of collocation points = 150\n"
                  "Default Maximal number of accountable +/- terms/orders = 20\n"
                  "Current Maximal number of accountable +/- terms/orders = 33\n" +
                  kRule + "\n\n");
    // The brief form drops the header, the step title, the range line and the counts.
    EXPECT_EQ(Title(plan.stepOuts[1][1], plan, *in, 1, true),
              kRule + "\nSCANNING PARAMETERS\nStep number: 2 (Wavelength = 600.000000 nm)\n" +
                  kRule + "\n\n");
    EXPECT_EQ(BytesOf(*in), before);
}

TEST(StepTitleText, DefaultTermsFollowTheStepsOrders) {
    // At 400 nm one more order propagates than at the input's 600 nm: the separating solver
    // computed the step with 21 terms, and that is the default as well as the current number.
    auto in = MakeGrating();
    CScanParams plan;
    // The range runs downwards, from 600 to 400 nm, so record 1 is the 400 nm step.
    AddRealRange(plan, 1, SCAN_UNIT_NM, 600, 400, 200, 100, 20, false, false);
    CreateAndStampRecords(plan);
    EXPECT_TRUE(ContainsInOrder(Title(plan.stepOuts[1][1], plan, *in, 1, false),
                                {"Step number: 2 (Wavelength = 400.000000 nm)",
                                 "Default number of collocation points = 100",
                                 "Current number of collocation points = 100",
                                 "Default Maximal number of accountable +/- terms/orders = 21",
                                 "Current Maximal number of accountable +/- terms/orders = 21"}));
}

TEST(StepTitleText, RangesAreNumberedWithinTheirScanning) {
    auto in = MakeGrating();
    CScanParams plan;
    AddRealRange(plan, 1, SCAN_UNIT_NM, 500, 700, 100, 100, 20, false, false);
    // This range belongs to the same wavelength kind but lies in column 53, so its two steps are
    // not among the records of column 1.
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 300, 400, 100, 100, 20, false, false, 53, 1));
    AddRealRange(plan, 1, SCAN_UNIT_NM, 800, 900, 100, 100, 20, false, false);
    // Column 1 holds three steps of the first range and two of the last, so record 3 is the first
    // step at 800 nm. Its slot is 2, but the printed range number is 2 because it is the second
    // range of its own column; counting slots from one would give 3.
    CreateAndStampRecords(plan);
    // The range in slot 2 follows one range of its column; the 2D range in slot 1 is not
    // counted.
    EXPECT_TRUE(ContainsInOrder(
        Title(plan.stepOuts[1][3], plan, *in, 1, false),
        {"In 1D-scan range number: 2 (from 800.0000 nm to 900.0000 nm by 100.0000 nm)",
         "Step number: 1 (Wavelength = 800.000000 nm)"}));
}

TEST(StepTitleText, NumberOfPointsPutsTheFirstCountInsideTheParentheses) {
    auto in = MakeGrating();
    in->CalculationMode().SetValue(1);
    CScanParams plan;
    // The scanned values are 100 and 300 points, while the range's own point count is 200. That
    // count is the base from which the default terms are scaled.
    AddIntRange(plan, 3, 100, 300, 200, 200, 20, true, false);
    CreateAndStampRecords(plan);
    // Integer kinds start at column 15, so kind 3 is in column 18.
    const std::string title = Title(plan.stepOuts[18][1], plan, *in, 18, false);
    // Points 300 against the range's 200: L = 20 · 300 / 200 = 30.
    EXPECT_TRUE(
        ContainsInOrder(title, {"Scanning over: Number of collocation points",
                                "In 1D-scan range number: 1 (from 100 to 300 by 200)",
                                "Step number: 2 (Number of collocation points = 300 ",
                                "Default number of collocation points = 300)",
                                "Current number of collocation points = 300",
                                "Default Maximal number of accountable +/- terms/orders = 30",
                                "Current Maximal number of accountable +/- terms/orders = 30"}));
    // The brief form has no counts, so the parenthesis closes directly after the value and its
    // space.
    EXPECT_TRUE(ContainsInOrder(Title(plan.stepOuts[18][1], plan, *in, 18, true),
                                {"Step number: 2 (Number of collocation points = 300 )"}));
}

TEST(StepTitleText, NumberOfTermsIsTheScannedValue) {
    auto in = MakeGrating();
    CScanParams plan;
    AddIntRange(plan, 4, 10, 30, 20, 180, 20, true, true);
    // Here the scanned value is the number of terms, 10 and then 30, and the range's 180 is the
    // number of points for both steps.
    CreateAndStampRecords(plan);
    // The default and current terms are both the scanned 30, not the 20 given with the range.
    EXPECT_TRUE(ContainsInOrder(Title(plan.stepOuts[19][1], plan, *in, 19, false),
                                {"Step number: 2 (Maximal number of  +/- terms or orders = 30 ",
                                 "Default number of collocation points = 180)",
                                 "Current number of collocation points = 180",
                                 "Default Maximal number of accountable +/- terms/orders = 30",
                                 "Current Maximal number of accountable +/- terms/orders = 30"}));
}

TEST(StepTitleText, OtherIntegerKindsKeepTheCountsOutside) {
    auto in = MakeGrating();
    CScanParams plan;
    AddIntRange(plan, 0, 1, 3, 2, 100, 20, false, false);
    CreateAndStampRecords(plan);
    // For this kind the parenthesis closes after the value, and the point count starts a line of
    // its own.
    EXPECT_TRUE(ContainsInOrder(Title(plan.stepOuts[15][1], plan, *in, 15, false),
                                {"Step number: 2 (Number of meridional plane sections = 3)",
                                 "Default number of collocation points = 100"}));
    EXPECT_TRUE(ContainsInOrder(Title(plan.stepOuts[15][1], plan, *in, 15, true),
                                {"Step number: 2 (Number of meridional plane sections = 3)"}));
}

TEST(StepTitleText, LayerAndBorderItems) {
    auto in = MakeGrating(4);
    CScanParams plan;
    // Unit -1 goes with values that have no length unit, such as a refractive index. Layer and
    // border kinds start at column 22, so kinds 1, 8 and 3 are read from columns 23, 30 and 25.
    AddLBRange(plan, 1, 1, -1, 1.2, 1.6, 0.2, 100, 20, false, false);
    AddLBRange(plan, 8, 2, SCAN_UNIT_NM, 100, 300, 200, 100, 20, false, false);
    AddLBRange(plan, 3, 1, -1, 2, 4, 2, 100, 20, false, false);
    CreateAndStampRecords(plan);
    // A layer kind names an interval of layers, here the single layer 1 with an increment of 0.
    // Values without a unit have twelve decimals in the range line and six in the step line.
    EXPECT_TRUE(ContainsInOrder(
        Title(plan.stepOuts[23][1], plan, *in, 23, false),
        {"Scanning over: Real part of refractive index", "Layer interval from 1 to 1 by 0",
         "In 1D-scan range number: 1 (from 1.200000000000 to 1.600000000000 by 0.200000000000)",
         "Step number: 2 (Real part of refractive index = 1.400000)"}));
    // A border kind names its border instead of a layer interval, and its range in nanometres is
    // printed with two decimals.
    EXPECT_TRUE(
        ContainsInOrder(Title(plan.stepOuts[30][1], plan, *in, 30, false),
                        {"Scanning over: Trapezoid or sine trapezoid depth", "Border number: 2",
                         "In 1D-scan range number: 1 (from 100.00 nm to 300.00 nm by 200.00 nm)",
                         "Step number: 2 (Trapezoid or sine trapezoid depth = 300.000000 nm)"}));
    // The permittivity kinds name no interval.
    const std::string permittivity = Title(plan.stepOuts[25][1], plan, *in, 25, false);
    EXPECT_EQ(permittivity.find("Layer interval"), std::string::npos);
}

TEST(StepTitleText, TwoParameterStepNamesTheBorderInItsOwnBlock) {
    auto in = MakeGrating(4);
    CScanParams plan;
    ASSERT_TRUE(ScanReal_SetUnit(&plan, 1, SCAN_UNIT_NM));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 100, 100, 20, false, false, 51, 1));
    ScanLB_AddItem(&plan, 9, 1, 1);
    ASSERT_TRUE(ScanLB_SetUnit(&plan, 9, 1, 1, SCAN_UNIT_NM));
    ASSERT_TRUE(ScanLB_InsertRange(&plan, 9, 1, 300, 400, 100, 100, 20, false, false, 51, 1));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    // Unlike a walk over the whole plan, a single title does not label the records, so both
    // parameters need their ranges and steps stamped here. Each has two steps.
    Stamp2D(plan, 1, SCAN_GROUP_REAL, 1, -1, 2, SCAN_GROUP_LB, 9, 1, 2);
    // With the second parameter running fastest, record 3 = 1 · 2 + 1 is the second step of both:
    // 600 nm and a ridge of 400 nm.
    const std::string title = Title(plan.stepOuts[51][3], plan, *in, 51, false);
    EXPECT_TRUE(ContainsInOrder(
        title, {"Scanning over: Wavelength",
                "In 2D-scan range number: 1 (from 500.0000 nm to 600.0000 nm by 100.0000 nm)",
                "Step number: 2 (Wavelength = 600.000000 nm)",
                "Scanning over: Trapezoid or sine trapezoid ridge", "Border number: 1",
                "In 2D-scan range number: 1 (from 300.0000 nm to 400.0000 nm by 100.0000 nm)",
                "Step number: 2 (Trapezoid or sine trapezoid ridge = 400.000000 nm)"}));
    // The first border line must come after the ridge's heading and there must be no other, so the
    // wavelength block cannot have picked up the second parameter's item.
    const size_t border = title.find("Border number");
    EXPECT_GT(border, title.find("Scanning over: Trapezoid")) << "only in the second block";
    EXPECT_EQ(title.find("Border number", border + 1), std::string::npos);
    // The brief form still gives one step line for each parameter, under a single heading.
    EXPECT_TRUE(
        ContainsInOrder(Title(plan.stepOuts[51][3], plan, *in, 51, true),
                        {"SCANNING PARAMETERS", "Step number: 2 (Wavelength = 600.000000 nm)",
                         "Step number: 2 (Trapezoid or sine trapezoid ridge = "
                         "400.000000 nm)"}));
}

TEST(StepTitleText, FileWritersChooseTheirTitles) {
    auto in = MakeGrating();
    CScanParams plan;
    AddRealRange(plan, 1, SCAN_UNIT_NM, 500, 700, 100, 100, 20, false, false);
    CreateAndStampRecords(plan);
    const CStepOutParams& step = plan.stepOuts[1][0];
    CTextCapture far, input, near;
    EXPECT_TRUE(
        WriteFarFieldTitle(step, &plan, in.get(), far.File(), "Task", 0, &kSeconds, 1, false));
    // The last flag works the other way round here: true asks for the full title, while in the
    // far-field and near-field writers false does.
    EXPECT_TRUE(
        WriteInputTitle(step, &plan, in.get(), input.File(), "Task", 0, &kSeconds, 1, true));
    EXPECT_TRUE(
        WriteNearFieldTitle(step, &plan, in.get(), near.File(), "Task", 0, &kSeconds, 1, false));
    EXPECT_TRUE(ContainsInOrder(far.Text(), {"Far Field Parameters Report for scanning step"}));
    // The input title is full when its flag is set.
    EXPECT_TRUE(ContainsInOrder(input.Text(), {"Input Parameters Report for scanning step"}));
    EXPECT_TRUE(ContainsInOrder(near.Text(), {"Near Field Parameters Report for scanning step"}));
    // A missing file makes the writer return false.
    EXPECT_FALSE(
        WriteFarFieldTitle(step, &plan, in.get(), nullptr, "Task", 0, &kSeconds, 1, false));
    CTextCapture brief;
    WriteInputTitle(step, &plan, in.get(), brief.File(), "Task", 0, &kSeconds, 1, false);
    // The brief input title is recognised by the absence of the program header.
    EXPECT_EQ(brief.Text().find("Lumavex"), std::string::npos);
}

} // namespace
