// The numbers of collocation points and terms that the result file shows for a step are those
// the task server computed the step with: every step of a table of plans is applied to the task
// input as the server applies it, and the file's "Current" numbers are compared with the
// result. The task input's numbers differ from the plan's own defaults, which a plan read back
// from the Solver's output keeps (they do not travel with the plan), so a range without its own
// numbers must take the input's.
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_real.h"
#include "model/term_count_rule.h"
#include "reports/in_params_copy.h"
#include "result_xml_fixtures.h"
#include "server/apply_scan_step.h"
#include "server/step_task.h"

#include <functional>

namespace {

// The input's N and L, neither of them the plan's default of 100.
constexpr int kInputPoints = 150;
constexpr int kInputTerms = 12;

struct STermCase {
    const char* what;
    int calculationMode; // 0 separating, 1 penetrating
    std::function<void(CScanParams&)> build;
};

void PrintTo(const STermCase& c, std::ostream* os) {
    *os << c.what;
}

class ResultTermCounts : public ResultXmlTest, public ::testing::WithParamInterface<STermCase> {};

TEST_P(ResultTermCounts, CurrentNumbersAreThoseTheServerComputedWith) {
    TaskInput input(3);
    input.in.CalculationMode() = GetParam().calculationMode;
    input.in.CollocationPoints() = kInputPoints;
    input.in.GreenTerms() = kInputTerms;
    CScanParams plan;
    GetParam().build(plan);
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    FillAllRecords(plan);

    // The server's numbers of every step, in the order of its steps.
    std::vector<STermCounts> used;
    CStepTaskList list;
    BuildStepList(list, &plan, true);
    Scan_SetDefaultN(&plan, kInputPoints);
    Scan_SetDefaultL(&plan, kInputTerms);
    for (CStepTask step : list) {
        auto copy = CopyInParams(input.in);
        step.input = copy.get();
        ApplyScanStep(&plan, step, nullptr);
        used.push_back({copy->CollocationPoints().GetValue(), copy->GreenTerms().GetValue()});
        copy->Release();
    }
    // As Vestrel holds the plan after the Solver's output was read.
    Scan_SetDefaultN(&plan, 100);
    Scan_SetDefaultL(&plan, 100);

    CTaskReply reply = SolvedReply();
    SVestrelResultState state = State(&input.in, &reply);
    ResultFile file;
    Write(&plan, &state, file);
    const std::vector<xmlNode*> steps = file.Steps();
    ASSERT_EQ(steps.size(), used.size()) << GetParam().what;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(std::string(GetParam().what) + ", step " + std::to_string(i + 1));
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Default_number_of_collocation_points"),
                  std::to_string(kInputPoints));
        EXPECT_EQ(ResultFile::AttrOr(steps[i], "Current_number_of_collocation_points"),
                  std::to_string(used[i].N));
        // Two-dimensional steps of a real first parameter show no terms.
        if (ResultFile::Attr(steps[i], "Current_Maximal_number_of_accountable_terms_orderss")) {
            EXPECT_EQ(
                ResultFile::AttrOr(steps[i], "Current_Maximal_number_of_accountable_terms_orderss"),
                std::to_string(used[i].L));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plans, ResultTermCounts,
    ::testing::Values(
        // 300 nm lets more orders propagate than 500 nm, 900 nm fewer.
        STermCase{"wavelength, separating", 0,
                  [](CScanParams& p) {
                      ASSERT_TRUE(ScanReal_SetUnit(&p, 1, SCAN_UNIT_NM));
                      ASSERT_TRUE(
                          ScanReal_InsertRange(&p, 1, 300, 900, 300, 100, 100, false, false, 1, 1));
                  }},
        STermCase{"wavelength, penetrating, own points", 1,
                  [](CScanParams& p) {
                      ASSERT_TRUE(ScanReal_SetUnit(&p, 1, SCAN_UNIT_NM));
                      ASSERT_TRUE(
                          ScanReal_InsertRange(&p, 1, 400, 600, 200, 200, 100, true, false, 1, 1));
                  }},
        STermCase{"azimuth, penetrating", 1,
                  [](CScanParams& p) {
                      ASSERT_TRUE(ScanReal_SetUnit(&p, 3, SCAN_UNIT_DEG));
                      ASSERT_TRUE(
                          ScanReal_InsertRange(&p, 3, 0, 10, 10, 100, 100, false, false, 3, 1));
                  }},
        STermCase{"points, penetrating", 1,
                  [](CScanParams& p) {
                      ASSERT_TRUE(
                          ScanInt_InsertRange(&p, 3, 60, 180, 60, 100, 100, false, false, 18));
                  }},
        STermCase{"border depth, separating, own terms", 0,
                  [](CScanParams& p) {
                      ASSERT_EQ(ScanLB_AddItem(&p, 8, 0, 1), 1);
                      ASSERT_TRUE(
                          ScanLB_InsertRange(&p, 8, 1, 100, 200, 100, 100, 20, false, true, 30, 1));
                  }},
        STermCase{"wavelength by polar angle, separating", 0, [](CScanParams& p) {
                      ASSERT_TRUE(ScanReal_SetUnit(&p, 1, SCAN_UNIT_NM));
                      ASSERT_TRUE(ScanReal_InsertRange(&p, 1, 300, 600, 300, 100, 100, false, false,
                                                       51, 1));
                      ASSERT_TRUE(ScanReal_SetUnit(&p, 2, SCAN_UNIT_DEG));
                      ASSERT_TRUE(
                          ScanReal_InsertRange(&p, 2, 0, 30, 30, 180, 100, true, false, 51, 1));
                  }}));

} // namespace
