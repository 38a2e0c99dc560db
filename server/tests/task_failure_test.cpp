// Where a failure came from: an exception of each of the suite's families that becomes a task
// outcome keeps its category and code, and the Solver's log names the source line that raised
// it; a check refused deep in the input check names the rule's own file and function.
#include "server/task_failure.h"

#include "common/solv_exception.h"
#include "common/storage.h"
#include "common/task_records.h"
#include "common/tests/log_capture.h"
#include "model/base/mem_manager.h"
#include "model/check_exception.h"
#include "model/lvx_exception.h"
#include "server/check_task.h"
#include "server/solve_in_params.h"
#include "server/solver_computation.h"
#include "server/task.h"
#include "server/tests/server_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <string>

namespace {

struct SFamilyCase {
    const char* name;
    std::function<void()> raise; // throws, keeping the line of its throw in g_throwLine
    int32_t category;
    int32_t value;
};

// gtest names a case by this in the test list, rather than by the struct's bytes.
void PrintTo(const SFamilyCase& c, std::ostream* os) {
    *os << c.name;
}

int g_throwLine = 0;

void RaiseMemory() {
    g_throwLine = __LINE__ + 1;
    throw CMemException(MEM_ALLOC_FAILED);
}
void RaiseModel() {
    g_throwLine = __LINE__ + 1;
    throw CLvxException(LVX_ILLEGAL_FORMAT);
}
void RaiseCheck() {
    g_throwLine = __LINE__ + 1;
    throw CCheckException(CHECK_TERM_COUNT);
}
void RaiseSolver() {
    g_throwLine = __LINE__ + 1;
    throw CSolvException(3);
}

class FailureOrigin : public ::testing::TestWithParam<SFamilyCase> {};

TEST_P(FailureOrigin, ReachesTheLogWithTheOutcome) {
    const lvxtest::CLogCapture log("Solver");
    const SFamilyCase& c = GetParam();
    CTaskResult outcome;
    try {
        c.raise();
    } catch (...) {
        StoreTaskFailure(outcome, true);
    }
    EXPECT_EQ(outcome.ok, 0);
    EXPECT_EQ(outcome.category, c.category);
    EXPECT_EQ(outcome.value, c.value);
    const std::string where = "task_failure_test.cpp: " + std::to_string(g_throwLine);
    const std::string entry = log.Find(where);
    ASSERT_FALSE(entry.empty()) << "no record names " << where;
    EXPECT_NE(
        entry.find("category " + std::to_string(c.category) + ", value " + std::to_string(c.value)),
        std::string::npos)
        << entry;
    EXPECT_NE(entry.find("Raise" + std::string(c.name) + "  ###"), std::string::npos) << entry;
}

INSTANTIATE_TEST_SUITE_P(
    EveryFamily, FailureOrigin,
    ::testing::Values(SFamilyCase{"Memory", RaiseMemory, CATEGORY_MEMORY, MEM_ALLOC_FAILED},
                      SFamilyCase{"Model", RaiseModel, CATEGORY_LVX, LVX_ILLEGAL_FORMAT},
                      SFamilyCase{"Check", RaiseCheck, CATEGORY_CHECK,
                                  CheckCode_Make(CHECK_TERM_COUNT, kCheckNoNumber)},
                      SFamilyCase{"Solver", RaiseSolver, CATEGORY_SOLVER, 3}),
    [](const ::testing::TestParamInfo<SFamilyCase>& info) { return info.param.name; });

// The log stays silent while it is off: the outcome alone is stored.
TEST(FailureOriginLogOff, StoresTheOutcomeOnly) {
    CTaskResult outcome;
    try {
        RaiseModel();
    } catch (...) {
        StoreTaskFailure(outcome, true);
    }
    EXPECT_EQ(outcome.category, CATEGORY_LVX);
    EXPECT_EQ(outcome.value, LVX_ILLEGAL_FORMAT);
}

// Memory the system refuses (std::bad_alloc, from a matrix of a large solve) is a memory failure
// with a text that says why: it was category 1, "Unknown error".
TEST(FailureOriginMemory, MemoryTheSystemRefusesIsTheMemoryCategory) {
    CTaskResult outcome;
    try {
        throw std::bad_alloc();
    } catch (...) {
        StoreTaskFailure(outcome, true);
    }
    EXPECT_EQ(outcome.ok, 0);
    EXPECT_EQ(outcome.category, CATEGORY_MEMORY);
    EXPECT_EQ(outcome.value, MEM_OUT_OF_MEMORY);
    EXPECT_EQ(GetTaskCategoryText(outcome.category, outcome.value),
              "The task needs more memory than is available");
}

// A real check: an even number of meridional plane sections is refused by the input check's
// section rule, and the log names that rule rather than the place that caught it.
TEST(FailureOriginCheck, NamesTheRuleThatRefused) {
    const lvxtest::CLogCapture log("Solver");
    CTask task;
    task.AllocParams();
    servertest::CStack stack(2);
    stack.in.MeridionalSections() = 2;
    CStorage bytes;
    stack.in.Write(&bytes);
    task.GetInput()->Read(&bytes);
    CSolverComputation computation;
    CheckTask(task, computation);
    ASSERT_EQ(task.outcome.ok, 0);
    EXPECT_EQ(task.outcome.category, CATEGORY_CHECK);
    EXPECT_EQ(CheckCode_GetIndex(task.outcome.value), CHECK_EVEN_SECTIONS);
    const std::string entry = log.Find("input_check_rules.cpp: ");
    EXPECT_NE(entry.find(", in CheckSectionCounts"), std::string::npos) << entry;
}

} // namespace
