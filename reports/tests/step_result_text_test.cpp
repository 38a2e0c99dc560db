// Status and result texts of a step.
#include "reports/step_result_text.h"

#include "common/storage.h"
#include "model/check_exception.h"
#include "model/step_out_params.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Checks the two texts a step can carry: the status text, chosen by the category and sometimes the
// value of its status, and the result text shown with the step. A failed step gives a failure line
// followed by the status text. For a computed step the result text lists warnings about
// absorption, energy balance and extrapolation, and is empty when there are none. Steps are built
// directly in memory, without a plan or a solver.
struct StatusCase {
    int category;
    int value;
    std::string text;
};

class StatusText : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusText, NamesTheCategory) {
    CStepOutParams step;
    step.status.category = GetParam().category;
    step.status.value = GetParam().value;
    EXPECT_EQ(GetStatusText(step), GetParam().text);
}

// Categories with no text of their own, such as 10, 13, 99 and -1, give an empty string. The value
// 3 beside category 7 does not change its text.
INSTANTIATE_TEST_SUITE_P(
    Categories, StatusText,
    ::testing::Values(StatusCase{0, 0, "No errors"}, StatusCase{1, 0, "Unknown error"},
                      StatusCase{2, 0, "Can't determine input name"},
                      StatusCase{3, 0, "Can't determine output name"},
                      StatusCase{4, 0, "Can't determine task name"},
                      StatusCase{5, 0, "Can't map file"}, StatusCase{7, 3, "Value out of range"},
                      StatusCase{11, 0, "Output parameters creation failed"},
                      StatusCase{12, 0, "Output parameters aren't filled"}, StatusCase{10, 0, ""},
                      StatusCase{13, 0, ""}, StatusCase{99, 0, ""}, StatusCase{-1, 0, ""}));

TEST(StatusText, CheckAndMemoryCodesUseTheirTables) {
    CStepOutParams step;
    step.status.category = 8;
    step.status.value = CheckCode_Make(5, 2);
    EXPECT_EQ(GetStatusText(step), CheckCode_GetText(step.status.value));
    // Without this check the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(GetStatusText(step).empty());
    step.status.category = 6;
    step.status.value = 5;
    EXPECT_EQ(GetStatusText(step), "Memory allocation failed");
}

// A computed step with the given energy balance, absorption and extrapolation.
CStepOutParams Computed(double balance, double absorption, int extrapolated, int layer = 0) {
    CStepOutParams step;
    step.outParams = std::make_unique<COutParams>();
    step.outParams->Init();
    step.outParams->EnergyBalance().SetValue(balance);
    step.outParams->Absorption().SetValue(absorption);
    step.outParams->ExtrapolationFlag().SetValue(extrapolated);
    step.outParams->FirstExtrapolatedLayer().SetValue(layer);
    return step;
}

TEST(ResultText, FailedStepLeadsWithCalculationFailed) {
    CStepOutParams step;
    // The category stays at its default, which reads "No errors" even under a failure line.
    step.status.ok = 0;
    EXPECT_EQ(GetResultText(step), "Calculation failed\r\nNo errors");
    step.status.category = 12;
    EXPECT_EQ(GetResultText(step), "Calculation failed\r\nOutput parameters aren't filled");
}

TEST(ResultText, GoodStepHasNoText) {
    // Balances from 0.9 to 1.1 pass here without a warning, while 1.2 and 0.5 below give one.
    EXPECT_EQ(GetResultText(Computed(1.05, 0, 0)), "");
    EXPECT_EQ(GetResultText(Computed(0.9, 0.1, 0)), "");
    EXPECT_EQ(GetResultText(Computed(1.1, 0.1, 0)), "");
    // A default step counts as good and has no output parameters, so the text must cope with their
    // absence.
    EXPECT_EQ(GetResultText(CStepOutParams()), "");
}

TEST(ResultText, WarningsInOrder) {
    // Twenty decimals show the nearest double to 1.2, which lies slightly below it.
    EXPECT_EQ(GetResultText(Computed(1.2, 0, 0)), "Energy balance = 1.19999999999999995559\r\n");
    EXPECT_EQ(GetResultText(Computed(0.5, -0.25, 1, 3)),
              "Absorption = -0.25000000000000000000\r\n"
              "Energy balance = 0.50000000000000000000\r\n"
              "RI was extrapolated in layer #3\r\n");
}

TEST(ResultText, NotANumberIsAWarning) {
    // A value that went wrong numerically arrives from the Solver in the block's byte form,
    // which is read without range checks: mark the energy balance, swap in a NaN, read back.
    CStepOutParams step = Computed(1.0123456, 0, 0);
    CStorage s(8192);
    step.outParams->Write(&s);
    std::vector<unsigned char> bytes(s.GetSize());
    s.CopyTo(bytes.data());
    const double mark = 1.0123456;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    bool patched = false;
    // The mark may start at any byte, so the search moves byte by byte and copies with memcpy,
    // which needs no alignment.
    for (size_t k = 0; k + sizeof mark <= bytes.size(); ++k)
        if (std::memcmp(&bytes[k], &mark, sizeof mark) == 0) {
            std::memcpy(&bytes[k], &nan, sizeof nan);
            patched = true;
        }
    // If the mark were not found, the step would keep its good balance and the test would prove
    // nothing.
    ASSERT_TRUE(patched);
    CStorage back(8192);
    back.Load(bytes.data(), static_cast<int>(bytes.size()));
    step.outParams->Read(&back);
    ASSERT_TRUE(std::isnan(step.outParams->EnergyBalance().GetStoredValue()));
    // Comparisons with NaN are false, so a plain test for "too low" or "too high" would miss it.
    // Only the start of the line is checked, leaving open how the NaN itself is printed.
    EXPECT_EQ(GetResultText(step).rfind("Energy balance = ", 0), 0u);
}

} // namespace
