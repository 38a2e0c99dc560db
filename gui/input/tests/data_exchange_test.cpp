// The exchange context: the prepared control, failure recording and focus, RunDataExchange.
#include "gui/input/data_exchange.h"
#include "gui/input/tests/fake_data_exchange.h"

#include <gtest/gtest.h>

#include <stdexcept>

using lvxtest::FakeDataExchange;

// Fail leaves the routine at once, so the second increment is skipped, and RunDataExchange turns
// that into false. The failed control is the last one prepared: 1024, not the missing 1019.
TEST(DataExchange, FailGivesTheFocusToThePreparedFieldAndStopsTheRoutine) {
    FakeDataExchange dx(true);
    dx.Field(1024).text = "500";
    int reached = 0;
    const bool ok = RunDataExchange(dx, [&](CDataExchange* pDX) {
        EXPECT_TRUE(pDX->IsSaving());
        // A missing field gives null and is no failure, so the routine goes on.
        EXPECT_EQ(pDX->PrepareParamEdit(1019), nullptr) << "the view has no field 1019";
        ++reached;
        IParamEditField* f = pDX->PrepareParamEdit(1024);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetText(), "500");
        pDX->Fail();
        ++reached; // never
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(dx.HasFailed());
    EXPECT_EQ(dx.GetFailedControl(), 1024);
    EXPECT_EQ(dx.focused, std::vector<int>{1024});
}

TEST(DataExchange, MissingFieldIsNullButStillPrepared) {
    FakeDataExchange dx(false);
    EXPECT_FALSE(dx.IsSaving());
    EXPECT_EQ(dx.GetParamEdit(7), nullptr);
    EXPECT_EQ(dx.GetPreparedControl(), 0) << "GetParamEdit prepares nothing";
    EXPECT_EQ(dx.PrepareParamEdit(7), nullptr);
    EXPECT_EQ(dx.GetPreparedControl(), 7);
    // A routine that ends without Fail gives true, and the failed control stays 0 although 7 is
    // still prepared.
    EXPECT_TRUE(RunDataExchange(dx, [](CDataExchange*) {}));
    EXPECT_EQ(dx.GetFailedControl(), 0);
}

TEST(DataExchange, OtherExceptionsAreNotSwallowed) {
    FakeDataExchange dx(true);
    // Only the stop made by Fail becomes a false result; a runtime_error must reach the caller.
    EXPECT_THROW(RunDataExchange(dx, [](CDataExchange*) { throw std::runtime_error("x"); }),
                 std::runtime_error);
}
