// The reports of a whole task: the walk over the plan's steps, the labels it gives the records
// of two-parameter scannings, the separators, the header and the base input.
#include "reports/step_reports.h"

#include "reports/report_text.h"
#include "text_capture.h"
#include "text_report_fixtures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Builds small scan plans in memory, runs the whole-task report writers over them and compares the
// text they produce. A test first adds ranges, then creates the step records and their labels, and
// only then writes a report, because the walk reads its steps from those records. For
// two-parameter scannings the labels start at -1 and the walk fills them in, so the plan is
// checked after the report as well as the text. One test replaces the text capture with a stream
// that runs out of room, to see where a report stops.
const int64_t kSeconds = 3661;

// The search resumes one character after each hit, so overlapping matches count separately: "aa"
// occurs twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The plan is not const because the walk writes range and step labels into its records. The check
// is an EXPECT since an ASSERT cannot be used in a function that returns a value.
std::string NearFieldReport(CScanParams& plan, const CInParams& in) {
    CTextCapture out;
    EXPECT_TRUE(WriteNearFieldReport(&plan, &in, out.File(), "Task", 0, kSeconds));
    return out.Text();
}

// Names the two parameters of every record of two-parameter scanning n, as the task server
// does; ranges and steps are left for the walk to label (-1 until then).
void StampContext(CScanParams& plan, int n, int group1, int kind1, int item1, int group2, int kind2,
                  int item2) {
    // Two-parameter scannings have their own columns after a common base; scanning 1 is the column
    // 51 that the tests read.
    const int column = kScan2DBase + n;
    for (int i = 0; i < plan.stepCounts[column]; ++i) {
        CTaskResult& s = plan.stepOuts[column][i].status;
        s.contextCount = 2;
        s.group[0] = group1;
        s.parameter[0] = kind1;
        // Callers pass -1 for a wavelength or an integer kind, which has no items, and the item
        // number for a layer or border kind.
        s.item[0] = item1;
        s.group[1] = group2;
        s.parameter[1] = kind2;
        s.item[1] = item2;
        // Real labels count from 0, so -1 cannot be mistaken for one. A record the walk skipped
        // would still show -1 in Labels.
        s.range[0] = s.range[1] = s.step[0] = s.step[1] = -1;
    }
}

// (range[0], step[0], range[1], step[1]) of each record of a column.
std::vector<std::vector<int>> Labels(const CScanParams& plan, int column) {
    std::vector<std::vector<int>> labels;
    for (int i = 0; i < plan.stepCounts[column]; ++i) {
        const CTaskResult& s = plan.stepOuts[column][i].status;
        // Each parameter gives its range and then its step, so {0, 1, 0, 2} is the second step of
        // the first parameter with the third step of the second.
        labels.push_back({s.range[0], s.step[0], s.range[1], s.step[1]});
    }
    return labels;
}

TEST(StepReports, HeaderLines) {
    CTextCapture out;
    // 90061 seconds are 86400 + 3600 + 60 + 1, which exercises the day part and each field of the
    // clock part at once.
    EXPECT_TRUE(WriteReportHeader(out.File(), "Task", 0, 90061));
    const std::string rule(70, '-');
    EXPECT_EQ(out.Text(), rule + "\nLumavex 6.7.1 Grating Efficiency Data  Task\n  Solved at: " +
                              FormatSolvedAt(0) + "\n  Calculating time: 1 day, 01:01:01\n" + rule +
                              "\n");
    // Without a file the header reports failure.
    EXPECT_FALSE(WriteReportHeader(nullptr, "Task", 0, 0));
}

TEST(StepReports, OneRangeGivesItsStepsWithABlankLineBetween) {
    auto in = MakeGrating();
    CScanParams plan;
    // 500 to 700 by 100 gives three steps in column 1: a first, a middle and a last one, enough to
    // see the separators.
    AddRealRange(plan, 1, SCAN_UNIT_NM, 500, 700, 100, 100, 20, false, false);
    CreateAndStampRecords(plan);
    // A failed step has a body of two fixed lines, which lets the test compare the report exactly
    // instead of searching for pieces. The category is left alone, hence "No errors" under the
    // failure line.
    for (int s = 0; s < 3; ++s)
        plan.stepOuts[1][s].status.ok = 0;
    CTextCapture out;
    EXPECT_TRUE(WriteFarFieldReport(&plan, in.get(), out.File(), "Task", 0, kSeconds));
    const std::string rule(70, '-');
    const std::string brief2 = rule +
                               "\nSCANNING PARAMETERS\nStep number: 2 (Wavelength = "
                               "600.000000 nm)\n" +
                               rule + "\n\n";
    const std::string brief3 = rule +
                               "\nSCANNING PARAMETERS\nStep number: 3 (Wavelength = "
                               "700.000000 nm)\n" +
                               rule + "\n\n";
    const std::string failed = "Calculation failed\nNo errors\n";
    const std::string text = out.Text();
    // A reverse search limited to position 0 is a test for "starts with".
    ASSERT_EQ(text.rfind(rule + "\nLumavex 6.7.1", 0), 0u) << "the first step, full title";
    const size_t second = text.find(brief2);
    ASSERT_NE(second, std::string::npos);
    // The characters just before the second title must be the first step's body and one line break
    // more, which is the blank line between steps.
    EXPECT_EQ(text.substr(second - failed.size() - 1, failed.size() + 1), failed + "\n");
    // This compares the whole rest of the report, so it also proves that no blank line follows the
    // last step.
    EXPECT_EQ(text.substr(second + brief2.size()), failed + "\n" + brief3 + failed);
}

TEST(StepReports, TaskWithoutScanningIsOneStep) {
    auto in = MakeGrating();
    CScanParams plan;
    // Equal ends with an increment of 0 make a range of exactly one step.
    AddRealRange(plan, 1, SCAN_UNIT_NM, 600, 600, 0, 100, 20, false, false);
    CreateAndStampRecords(plan);
    // The plan is marked as having no scanning once its single record exists. The report then has
    // the plain title and no scanning block.
    Scan_TestAndSetNoScanning(&plan);
    const std::string text = NearFieldReport(plan, *in);
    EXPECT_EQ(Count(text, "Near Field Parameters Report\n"), 1);
    EXPECT_EQ(Count(text, "SCANNING PARAMETERS"), 0);
}

TEST(StepReports, TwoParameterScanningIsWalkedWithItsFirstParameter) {
    // Wavelength (2 steps) by meridional sections (3 steps) in scanning 1.
    auto in = MakeGrating();
    CScanParams plan;
    ASSERT_TRUE(ScanReal_SetUnit(&plan, 1, SCAN_UNIT_NM));
    // The 51 puts this range into the column of scanning 1 instead of the wavelength's own column.
    // The integer range below names the same column, and that pairs the two parameters.
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 100, 100, 20, false, false, 51, 1));
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 0, 1, 3, 1, 100, 20, false, false, 51));
    // The records are created without the fixture's stamping, so their labels can come only from
    // StampContext and the walk.
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    StampContext(plan, 1, SCAN_GROUP_REAL, 1, -1, SCAN_GROUP_INT, 0, -1);
    const std::string text = NearFieldReport(plan, *in);
    // Two wavelengths by three section counts make 6 steps. If the walk also took the column from
    // the integer section, there would be 12.
    EXPECT_EQ(Count(text, "SCANNING PARAMETERS"), 6) << "visited once, in the real section";
    // The second parameter runs fastest: record i has first step i / 3 and second step i % 3.
    // Record 5 is therefore {0, 1, 0, 2}.
    EXPECT_EQ(
        Labels(plan, 51),
        (std::vector<std::vector<int>>{
            {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 2}, {0, 1, 0, 0}, {0, 1, 0, 1}, {0, 1, 0, 2}}));
    // Printed step numbers are the labels plus one. After the third section count the wavelength
    // moves to its second step and the section count starts again at 1.
    EXPECT_TRUE(
        ContainsInOrder(text, {"Step number: 1 (Wavelength = 500.000000 nm)",
                               "Step number: 3 (Number of meridional plane sections = 3)",
                               "Step number: 2 (Wavelength = 600.000000 nm)",
                               "Step number: 1 (Number of meridional plane sections = 1)"}));
}

TEST(StepReports, SecondParameterOfTheLayerAndBorderKinds) {
    auto in = MakeGrating(3);
    CScanParams plan;
    ASSERT_TRUE(ScanReal_SetUnit(&plan, 1, SCAN_UNIT_NM));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 100, 100, 20, false, false, 51, 1));
    // The returned number is the item that the unit, the range and the record labels refer to, so
    // the item has to be added before them.
    ASSERT_EQ(ScanLB_AddItem(&plan, 9, 1, 1), 1);
    ASSERT_TRUE(ScanLB_SetUnit(&plan, 9, 1, 1, SCAN_UNIT_NM));
    ASSERT_TRUE(ScanLB_InsertRange(&plan, 9, 1, 200, 400, 100, 100, 20, false, false, 51, 1));
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    // The second parameter now carries a real item number, 1, while the wavelength keeps -1.
    StampContext(plan, 1, SCAN_GROUP_REAL, 1, -1, SCAN_GROUP_LB, 9, 1);
    const std::string text = NearFieldReport(plan, *in);
    EXPECT_EQ(Count(text, "SCANNING PARAMETERS"), 6);
    EXPECT_EQ(
        Labels(plan, 51),
        (std::vector<std::vector<int>>{
            {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 2}, {0, 1, 0, 0}, {0, 1, 0, 1}, {0, 1, 0, 2}}));
    // The third step of 200 to 400 by 100 is 200 + 2 · 100 = 400.
    EXPECT_TRUE(ContainsInOrder(
        text, {"Step number: 3 (Trapezoid or sine trapezoid ridge = 400.000000 nm)"}));
}

TEST(StepReports, SecondParameterWithTwoRangesInTheScanning) {
    // The second parameter's ranges of 1 and 2 steps lie in slots 1 and 2; its slot 0 is a
    // one-parameter range of its own, visited in the integer section.
    auto in = MakeGrating();
    CScanParams plan;
    ASSERT_TRUE(ScanReal_SetUnit(&plan, 1, SCAN_UNIT_NM));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 100, 100, 20, false, false, 51, 1));
    // Column 15 is the integer kind's own one-parameter column. This range is inserted first and
    // so takes slot 0, pushing the two ranges of scanning 1 to slots 1 and 2.
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 0, 5, 6, 1, 100, 20, false, false, 15));
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 0, 1, 1, 0, 100, 20, false, false, 51));
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 0, 2, 3, 1, 100, 20, false, false, 51));
    CreateAndStampRecords(plan);
    // Two wavelengths by 1 + 2 steps of the second parameter.
    ASSERT_EQ(plan.stepCounts[51], 6);
    // Only column 51 is stamped again, which resets its ranges and steps to -1. The records of
    // column 15 keep the labels the fixture gave them.
    StampContext(plan, 1, SCAN_GROUP_REAL, 1, -1, SCAN_GROUP_INT, 0, -1);
    const std::string text = NearFieldReport(plan, *in);
    // The six steps of the two-parameter scanning and the two of the one-parameter range.
    EXPECT_EQ(Count(text, "SCANNING PARAMETERS"), 6 + 2);
    // The range label is the slot in the parameter's list, here 1 or 2, not a count within the
    // scanning. The step label starts again at 0 in each range: record 5 is the second wavelength
    // with the second step of slot 2, a section count of 3.
    EXPECT_EQ(
        Labels(plan, 51),
        (std::vector<std::vector<int>>{
            {0, 0, 1, 0}, {0, 0, 2, 0}, {0, 0, 2, 1}, {0, 1, 1, 0}, {0, 1, 2, 0}, {0, 1, 2, 1}}));
    // The one-parameter range comes after the two-parameter scanning (integer section).
    EXPECT_TRUE(
        ContainsInOrder(text, {"Step number: 2 (Number of meridional plane sections = 3)",
                               "Step number: 1 (Number of meridional plane sections = 5)",
                               "Step number: 2 (Number of meridional plane sections = 6)"}));
}

TEST(StepReports, FirstParameterOfTheLayerAndBorderKinds) {
    // Two items of layer kind 0 in scanning 1, each with a range of 2 steps, by the wavelength
    // (2 steps): records 0..3 belong to item 1, 4..7 to item 2.
    auto in = MakeGrating(4);
    CScanParams plan;
    ASSERT_TRUE(ScanReal_SetUnit(&plan, 1, SCAN_UNIT_NM));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 100, 100, 20, false, false, 51, 1));
    // Both items are of the same kind, and their numbers, 1 and 2, are what the loop below passes
    // to the unit and range calls.
    ASSERT_EQ(ScanLB_AddItem(&plan, 0, 1, 1), 1);
    ASSERT_EQ(ScanLB_AddItem(&plan, 0, 1, 2), 2);
    for (int item : {1, 2}) {
        ASSERT_TRUE(ScanLB_SetUnit(&plan, 0, item, 1, SCAN_UNIT_NM));
        ASSERT_TRUE(ScanLB_InsertRange(&plan, 0, item, 50, 60, 10, 100, 20, false, false, 51, 1));
    }
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    // Two items by two shifts by two wavelengths.
    ASSERT_EQ(plan.stepCounts[51], 8);
    // All eight records are stamped with item 1, including the four that belong to item 2. The
    // walk has to correct those.
    StampContext(plan, 1, SCAN_GROUP_LB, 0, 1, SCAN_GROUP_REAL, 1, -1);
    const std::string text = NearFieldReport(plan, *in);
    EXPECT_EQ(Count(text, "SCANNING PARAMETERS"), 8) << "visited in the layer section only";
    // Ranges and steps are counted within an item, so the second four labels repeat the first
    // four. Record 6 is item 2, second shift, first wavelength, and only its item number sets it
    // apart from record 2.
    EXPECT_EQ(Labels(plan, 51), (std::vector<std::vector<int>>{{0, 0, 0, 0},
                                                               {0, 0, 0, 1},
                                                               {0, 1, 0, 0},
                                                               {0, 1, 0, 1},
                                                               {0, 0, 0, 0},
                                                               {0, 0, 0, 1},
                                                               {0, 1, 0, 0},
                                                               {0, 1, 0, 1}}));
    // Records 4 to 7 were stamped with item 1, so a 2 here shows that the walk writes the item as
    // well as the range and step.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(plan.stepOuts[51][i].status.item[0], i < 4 ? 1 : 2) << i;
    EXPECT_TRUE(ContainsInOrder(text, {"Step number: 1 (Vertical shift between borders = "
                                       "50.000000 nm)",
                                       "Step number: 2 (Wavelength = 600.000000 nm)"}));
}

TEST(StepReports, LayerItemWithThreeRanges) {
    auto in = MakeGrating(3);
    CScanParams plan;
    // The three ranges have 2, 1 and 3 steps. Their different lengths would expose a walk that
    // used one range's step count for another.
    AddLBRange(plan, 0, 1, SCAN_UNIT_NM, 10, 20, 10, 100, 20, false, false);
    AddLBRange(plan, 0, 1, SCAN_UNIT_NM, 30, 30, 0, 100, 20, false, false);
    AddLBRange(plan, 0, 1, SCAN_UNIT_NM, 40, 60, 10, 100, 20, false, false);
    CreateAndStampRecords(plan);
    const std::string text = NearFieldReport(plan, *in);
    EXPECT_EQ(Count(text, "SCANNING PARAMETERS"), 6);
    // The step number starts again at 1 in each range, while the values show that the records are
    // still taken in sequence: 10, 20, 30, then up to 60.
    EXPECT_TRUE(ContainsInOrder(text, {"Step number: 1 (Vertical shift between borders = "
                                       "10.000000 nm)",
                                       "Step number: 2 (Vertical shift between borders = "
                                       "20.000000 nm)",
                                       "Step number: 1 (Vertical shift between borders = "
                                       "30.000000 nm)",
                                       "Step number: 3 (Vertical shift between borders = "
                                       "60.000000 nm)"}));
}

TEST(StepReports, FarFieldRestartsAtTheIntegerKinds) {
    auto in = MakeGrating();
    CScanParams plan;
    AddRealRange(plan, 1, SCAN_UNIT_NM, 500, 600, 100, 100, 20, false, false);
    AddIntRange(plan, 0, 1, 2, 1, 100, 20, false, false);
    // Two wavelengths and two section counts lie in two separate columns, four steps in all.
    CreateAndStampRecords(plan);
    CTextCapture far;
    EXPECT_TRUE(WriteFarFieldReport(&plan, in.get(), far.File(), "Task", 0, kSeconds));
    // The far-field report has two full titles for these four steps, one for each kind; the other
    // two steps get the brief form.
    EXPECT_EQ(Count(far.Text(), "Lumavex 6.7.1"), 2) << "full title again at the integer kind";
    // The near-field report keeps one first step for the whole report.
    EXPECT_EQ(Count(NearFieldReport(plan, *in), "Lumavex 6.7.1"), 1);
}

TEST(StepReports, InputReportWithTheBaseInput) {
    auto in = MakeGrating();
    CScanParams plan;
    AddRealRange(plan, 1, SCAN_UNIT_NM, 500, 600, 100, 100, 20, false, false);
    CreateAndStampRecords(plan);
    // The bytes of the input are kept so that the test can show that writing the report leaves the
    // caller's object unchanged.
    const auto before = BytesOf(*in);
    CTextCapture out;
    // With the last flag set, the full input is written once at the top and the steps add their
    // titles but no input of their own.
    EXPECT_TRUE(WriteInputParamsReport(&plan, in.get(), out.File(), "Task", 0, kSeconds, true));
    const std::string text = out.Text();
    EXPECT_EQ(Count(text, "ACCURACY PARAMETERS"), 1) << "only the base input";
    EXPECT_EQ(Count(text, "Input Parameters Report for scanning step"), 2);
    EXPECT_TRUE(ContainsInOrder(text, {"Lumavex 6.7.1 Grating Efficiency Data  Task", "",
                                       "Input Parameters Report", "", "ACCURACY PARAMETERS",
                                       "Input Parameters Report for scanning step",
                                       "Step number: 2 (Wavelength = 600.000000 nm)"}));
    EXPECT_EQ(BytesOf(*in), before);

    CTextCapture steps;
    // With the flag cleared there is no base input: both steps write their own parameters, and the
    // program's header is absent.
    EXPECT_TRUE(WriteInputParamsReport(&plan, in.get(), steps.File(), "Task", 0, kSeconds, false));
    EXPECT_EQ(Count(steps.Text(), "ACCURACY PARAMETERS"), 2) << "every step's own input";
    EXPECT_EQ(Count(steps.Text(), "Lumavex"), 0);
    EXPECT_FALSE(WriteInputParamsReport(&plan, in.get(), nullptr, "Task", 0, kSeconds, true));
}

// A stream that takes `room` bytes and fails every write after them.
struct SFullDisk {
    // Bytes still accepted. It shrinks only when a write succeeds.
    size_t room;
    std::string written;
};

ssize_t WriteLimited(void* cookie, const char* data, size_t size) {
    auto* disk = static_cast<SFullDisk*>(cookie);
    if (size > disk->room)
        return -1;
    disk->room -= size;
    disk->written.append(data, size);
    return static_cast<ssize_t>(size);
}

TEST(StepReports, AFailingStepEndsTheReport) {
    auto in = MakeGrating();
    CScanParams plan;
    AddRealRange(plan, 1, SCAN_UNIT_NM, 500, 700, 100, 100, 20, false, false);
    CreateAndStampRecords(plan);
    for (int s = 0; s < 3; ++s)
        plan.stepOuts[1][s].status.ok = 0;
    // The size of the first step's report, from a report written whole.
    CTextCapture whole;
    ASSERT_TRUE(WriteFarFieldReport(&plan, in.get(), whole.File(), "Task", 0, kSeconds));
    // The second step's title opens with a rule, so its position is the length of the first step's
    // report including the blank line after it.
    const size_t first = whole.Text().find(std::string(70, '-') + "\nSCANNING PARAMETERS\nStep "
                                                                  "number: 2");
    ASSERT_NE(first, std::string::npos);

    // Ten more bytes end inside the 70 dashes that open the second title, so the failure falls in
    // the second step and not on the border between two steps.
    SFullDisk disk{first + 10, {}};
    // The other callbacks stay null; the stream is only written to.
    cookie_io_functions_t io{};
    io.write = WriteLimited;
    FILE* f = fopencookie(&disk, "w", io);
    ASSERT_NE(f, nullptr);
    // Without buffering, a failed write is seen by the call that made it. In a buffer the text
    // could wait until fclose, after the report had already returned. The setting has to come
    // before the first output on the stream.
    setvbuf(f, nullptr, _IONBF, 0);
    EXPECT_FALSE(WriteFarFieldReport(&plan, in.get(), f, "Task", 0, kSeconds));
    std::fclose(f);
    // Only the first step's bytes are compared, since part of the second may also have been
    // accepted.
    EXPECT_EQ(disk.written.substr(0, first), whole.Text().substr(0, first))
        << "the first step stays written";
    EXPECT_EQ(Count(disk.written, "Step number: 3"), 0) << "nothing after the failing step";
}

TEST(StepReports, NullArguments) {
    auto in = MakeGrating();
    CScanParams plan;
    // The plan has no steps, so the failure comes from the missing file and not from a step.
    EXPECT_FALSE(WriteFarFieldReport(&plan, in.get(), nullptr, "Task", 0, 0));
    EXPECT_FALSE(WriteNearFieldReport(&plan, in.get(), nullptr, "Task", 0, 0));
    EXPECT_FALSE(ExportFarFieldReportXls(&plan, nullptr));
    EXPECT_FALSE(ExportNearFieldReportXls(&plan, nullptr));
    CTextCapture out;
    // The header is written along with a first step, so an empty plan succeeds and leaves the file
    // empty.
    EXPECT_TRUE(WriteNearFieldReport(&plan, in.get(), out.File(), "Task", 0, 0))
        << "an empty plan has no step to fail";
    EXPECT_EQ(out.Text(), "");
}

} // namespace
