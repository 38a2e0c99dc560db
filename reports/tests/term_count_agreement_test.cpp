// The input a report shows for a step is the one the task server computed the step with: every
// step of a table of plans is applied to the input as the server does it, and the report's
// input (every byte of it) and its numbers of collocation points and terms are compared with
// the result. A step the server refuses is refused by the report too.
#include "reports/step_in_params.h"
#include "reports/step_title_text.h"
#include "server/apply_scan_step.h"
#include "server/step_task.h"

#include "reports/in_params_copy.h"
#include "text_report_fixtures.h"

#include "model/lvx_exception.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// One row of the table. The build callable gets an empty plan and has to leave its step records
// created, because the test asserts that each step has a result. The text in what only labels
// failures.
struct AgreementCase {
    const char* what;
    int calculationMode;
    std::function<void(CScanParams&)> build; // ranges, records and, for 2D, their context
};

class TermCountAgreement : public ::testing::TestWithParam<AgreementCase> {};

// Cuts out the text from the first occurrence of the label up to the end of its line, without the
// newline. On a last line without a newline the length becomes huge and substr stops at the end of
// the text. A missing label gives an empty string, which then fails the comparison in the test.
std::string Line(const std::string& title, const std::string& label) {
    const size_t at = title.find(label);
    if (at == std::string::npos)
        return std::string();
    return title.substr(at, title.find('\n', at) - at);
}

TEST_P(TermCountAgreement, ReportShowsWhatTheServerUsed) {
    auto in = MakeGrating(4);
    in->CalculationMode().SetValue(GetParam().calculationMode);
    CScanParams plan;
    GetParam().build(plan);
    // The solver thread's preparation: the plan's defaults are the task input's N and L.
    Scan_SetDefaultN(&plan, in->CollocationPoints().GetValue());
    // MakeGrating sets 100 collocation points and 20 terms, so these are the defaults that ranges
    // without own flags are checked against.
    Scan_SetDefaultL(&plan, in->GreenTerms().GetValue());
    CStepTaskList list;
    BuildStepList(list, &plan, false);
    // An empty list would skip the loop below and let the row pass without a single comparison.
    ASSERT_FALSE(list.empty());
    for (CStepTask& step : list) {
        ASSERT_NE(step.result, nullptr);
        // Each step starts from a fresh copy of the input, so what one step sets cannot leak into
        // the next. The copy belongs to this loop pass; the step only borrows a pointer to it.
        auto server = CopyInParams(*in);
        step.input = server.get();
        ApplyScanStep(&plan, step, nullptr);
        // Read after the step was applied to the copy; these two numbers are the reference for the
        // checks that follow.
        const STermCounts used{server->CollocationPoints().GetValue(),
                               server->GreenTerms().GetValue()};

        SStepTermCounts shown;
        // The report is handed the unstepped input together with the step's record and column, not
        // the server's copy, so it has to arrive at the same values from the plan.
        auto report = MakeStepInParams(*step.result, &plan, in.get(), step.column, &shown);
        // Comparing the written form catches a difference in any field that Write stores,
        // including those no check below names.
        EXPECT_EQ(BytesOf(*report), BytesOf(*server))
            << GetParam().what << ", step " << step.ordinal;
        EXPECT_EQ(shown.current, used) << GetParam().what << ", step " << step.ordinal;
        EXPECT_EQ(report->CollocationPoints().GetValue(), used.N);
        EXPECT_EQ(report->GreenTerms().GetValue(), used.L);

        const int64_t seconds = 0;
        const std::string title = WriteReportTitle(*step.result, &plan, in.get(), "T", "S", "Task",
                                                   0, &seconds, step.column, false);
        // The whole line is compared, so extra text after the number fails too. A step computed
        // with 100 points must read "Current number of collocation points = 100".
        EXPECT_EQ(Line(title, "Current number of collocation points"),
                  "Current number of collocation points = " + std::to_string(used.N));
        EXPECT_EQ(Line(title, "Current Maximal number"),
                  "Current Maximal number of accountable +/- terms/orders = " +
                      std::to_string(used.L));
        // Without own L flags the default number is the one the step used as well.
        bool own = false;
        // A step may scan two parameters, and one of them with an own L is enough to set the flag.
        for (int i = 0; i < step.count; ++i) {
            bool lOwn = false;
            // The getter follows the group of the parameter. The layer and border one also needs
            // the number of the two-parameter scanning: column kScan2DBase + n gives n, a
            // one-dimensional column gives 0.
            if (step.group[i] == SCAN_GROUP_REAL)
                ScanReal_GetRangeLOwn(&plan, step.kind[i], step.range[i], &lOwn);
            else if (step.group[i] == SCAN_GROUP_INT)
                ScanInt_GetRangeLOwn(&plan, step.kind[i], step.range[i], &lOwn);
            else
                ScanLB_GetRangeLOwn(&plan, step.kind[i], step.item[i],
                                    step.column > kScan2DBase ? step.column - kScan2DBase : 0,
                                    step.range[i], &lOwn);
            own = own || lOwn;
        }
        // With an own L the number used may differ from the default, for example 40 against the
        // input's 20, so the default line is compared only when no parameter of the step has one.
        if (!own) {
            EXPECT_EQ(Line(title, "Default Maximal number"),
                      "Default Maximal number of accountable +/- terms/orders = " +
                          std::to_string(used.L))
                << GetParam().what << ", step " << step.ordinal;
        }
        // The copy dies at the end of this pass while the list lives on, so the borrowed pointer
        // is cleared first.
        step.input = nullptr;
    }
}

// A fatal assertion needs a function returning void and leaves only that function. After a failure
// here the test body still goes on to its own assertions.
void Records(CScanParams& plan) {
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
}

INSTANTIATE_TEST_SUITE_P(
    Plans, TermCountAgreement,
    ::testing::Values(
        // One more and one fewer propagating order than the input's one at 600 nm.
        AgreementCase{"wavelength, separating", 0,
                      [](CScanParams& p) {
                          // After the start, end and step come N = 100 and L = 20, both with the
                          // own flag off and equal to the input's numbers.
                          AddRealRange(p, 1, SCAN_UNIT_NM, 300, 900, 150, 100, 20, false, false);
                          Records(p);
                      }},
        AgreementCase{"wavelength, own N and L", 0,
                      [](CScanParams& p) {
                          // Both own flags are on, with 22 points and 40 terms against the input's
                          // 100 and 20, so showing the defaults by mistake would be noticed.
                          AddRealRange(p, 1, SCAN_UNIT_NM, 300, 600, 300, 22, 40, true, true);
                          Records(p);
                      }},
        AgreementCase{"polar angle, penetrating", 1,
                      [](CScanParams& p) {
                          AddRealRange(p, 2, SCAN_UNIT_DEG, 0, 40, 20, 150, 20, true, false);
                          Records(p);
                      }},
        AgreementCase{"period, separating", 0,
                      [](CScanParams& p) {
                          AddRealRange(p, 8, SCAN_UNIT_NM, 500, 2500, 1000, 100, 20, false, false);
                          Records(p);
                      }},
        AgreementCase{"points, separating", 0,
                      [](CScanParams& p) {
                          AddIntRange(p, 3, 50, 250, 100, 200, 20, true, false);
                          Records(p);
                      }},
        AgreementCase{"points, penetrating, own L", 1,
                      [](CScanParams& p) {
                          AddIntRange(p, 3, 50, 250, 100, 200, 30, true, true);
                          Records(p);
                      }},
        AgreementCase{"terms", 1,
                      [](CScanParams& p) {
                          AddIntRange(p, 4, 10, 50, 20, 300, 20, true, false);
                          Records(p);
                      }},
        AgreementCase{"top medium index, separating", 0,
                      [](CScanParams& p) {
                          // The unit of -1 makes AddLBRange skip setting a unit, since a
                          // refractive index is a plain number.
                          AddLBRange(p, 1, 1, -1, 1.0, 2.0, 0.5, 100, 20, false, false);
                          ScanLB_SetItemStart(&p, 1, 1, 0, 0);
                          ScanLB_SetItemEnd(&p, 1, 1, 0, 0);
                          Records(p);
                      }},
        AgreementCase{"border depth, penetrating", 1,
                      [](CScanParams& p) {
                          // Item number 2 in a kind that is still empty makes AddLBRange add item
                          // 1 first, which stays without ranges.
                          AddLBRange(p, 8, 2, SCAN_UNIT_NM, 100, 300, 100, 140, 20, true, false);
                          Records(p);
                      }},
        AgreementCase{"wavelength by polar angle", 0,
                      [](CScanParams& p) {
                          // The two ranges become one two-parameter scanning by sharing column 51.
                          // AddRealRange cannot be used here, because it puts a range into the
                          // column equal to its kind.
                          ASSERT_TRUE(ScanReal_SetUnit(&p, 1, SCAN_UNIT_NM));
                          ASSERT_TRUE(ScanReal_InsertRange(&p, 1, 300, 600, 300, 100, 20, false,
                                                           false, 51, 1));
                          ASSERT_TRUE(ScanReal_SetUnit(&p, 2, SCAN_UNIT_DEG));
                          ASSERT_TRUE(
                              ScanReal_InsertRange(&p, 2, 0, 30, 30, 160, 20, true, false, 51, 1));
                          Records(p);
                      }},
        AgreementCase{
            "polar angle by points, penetrating", 1, [](CScanParams& p) {
                ASSERT_TRUE(ScanReal_SetUnit(&p, 2, SCAN_UNIT_DEG));
                ASSERT_TRUE(ScanReal_InsertRange(&p, 2, 0, 30, 30, 120, 20, true, false, 52, 1));
                // Here only the second parameter has an own L, so the loop over the step's
                // parameters has to look past the first one.
                ASSERT_TRUE(ScanInt_InsertRange(&p, 3, 80, 160, 80, 90, 25, true, true, 52));
                Records(p);
            }}));

// Steps the task server refuses to compute: a report of such a step refuses it the same way
// instead of showing an input that was never computed.
struct RefusalCase {
    const char* what;
    std::function<void(CScanParams&)> build;
    int code; // the CLvxException both throw
};

class StepRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StepRefusal, TheReportRefusesWhatTheServerRefused) {
    auto in = MakeGrating(4);
    CScanParams plan;
    GetParam().build(plan);
    Scan_SetDefaultN(&plan, in->CollocationPoints().GetValue());
    Scan_SetDefaultL(&plan, in->GreenTerms().GetValue());
    CStepTaskList list;
    BuildStepList(list, &plan, false);
    ASSERT_FALSE(list.empty());
    // Only the first step of the list is tried, so a plan in this table has to be refused right
    // there.
    CStepTask& step = list.front();
    ASSERT_NE(step.result, nullptr);
    auto server = CopyInParams(*in);
    step.input = server.get();
    // Turns a refusal into a number that can be compared: the code of the exception, or -1 when
    // the call returns normally. Exceptions of other types pass through and fail the test.
    auto code = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const CLvxException& e) {
            return e.GetCode();
        }
        return -1;
    };
    EXPECT_EQ(code([&] { ApplyScanStep(&plan, step, nullptr); }), GetParam().code);
    // The report starts from the original input, as the server's copy may already be partly
    // changed when ApplyScanStep throws.
    EXPECT_EQ(code([&] { MakeStepInParams(*step.result, &plan, in.get(), step.column); }),
              GetParam().code);
    // The copy is declared after the list and is therefore destroyed before it, so the step must
    // not keep the pointer.
    step.input = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Refused, StepRefusal,
    ::testing::Values(
        // More terms than the range's collocation points.
        RefusalCase{"terms beyond the points",
                    [](CScanParams& p) {
                        AddIntRange(p, 4, 10, 50, 20, 30, 20, true, false);
                        Records(p);
                    },
                    LVX_OUT_OF_RANGE},
        // The medium of incidence scanned from a refractive index of 0.
        RefusalCase{"a void medium of incidence",
                    [](CScanParams& p) {
                        AddLBRange(p, 1, 1, -1, 0.0, 1.0, 0.5, 100, 20, false, false);
                        ScanLB_SetItemStart(&p, 1, 1, 0, 0);
                        ScanLB_SetItemEnd(&p, 1, 1, 0, 0);
                        Records(p);
                    },
                    LVX_OUT_OF_RANGE},
        // A polar angle kept in micrometres (as a damaged task file may hold it).
        RefusalCase{"a polar angle in micrometres",
                    [](CScanParams& p) {
                        AddRealRange(p, 2, SCAN_UNIT_DEG, 0, 2, 1, 100, 20, false, false);
                        Records(p);
                        // Written straight into the table once the plan is complete, because the
                        // helper sets the unit through ScanReal_SetUnit and expects that call to
                        // succeed.
                        p.realTables[2].unit = SCAN_UNIT_MKM;
                    },
                    LVX_SCAN_UNIT}));

} // namespace
