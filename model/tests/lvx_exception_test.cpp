// The parameter model's error and the outcome texts of categories 6 and 7.

#include "common/task_records.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LvxException, MessagesComeFromTheTableAndUnknownCodesAreNamedAsSuch) {
    EXPECT_STREQ(CLvxException::GetMessageText(0), "Initialization failed");
    EXPECT_STREQ(CLvxException::GetMessageText(3), "Value out of range");
    EXPECT_STREQ(CLvxException::GetMessageText(9), "Wrong parameters, check failed");
    // The scan functions raise 11, which the table does not hold.
    for (int code : {10, 11, -1, 1 << 30}) {
        SCOPED_TRACE(code);
        EXPECT_STREQ(CLvxException::GetMessageText(code), "Unknown parameter model error code");
    }
    CLvxException e(5);
    EXPECT_STREQ(e.GetMessage(), "Small buffer size");
    EXPECT_EQ(e.SetCode(11), 5);
    EXPECT_EQ(e.GetCode(), 11);
}

TEST(LvxException, OutcomeCategoriesOfTheModelAndTheMemoryManagerHaveTheirTexts) {
    // Installed at start-up by linking the library; nothing here installs them.
    EXPECT_EQ(GetTaskCategoryText(CATEGORY_LVX, 3), "Value out of range");
    EXPECT_EQ(GetTaskCategoryText(CATEGORY_LVX, 11), "Unknown parameter model error code 11");
    EXPECT_EQ(GetTaskCategoryText(CATEGORY_MEMORY, 5), "Memory allocation failed");
    EXPECT_EQ(GetTaskCategoryText(CATEGORY_MEMORY, 12),
              "The task needs more memory than is available");
    EXPECT_EQ(GetTaskCategoryText(CATEGORY_MEMORY, 13), "Unknown memory manager error code 13");
    InstallModelMessageLookups();
    EXPECT_EQ(GetTaskCategoryText(CATEGORY_LVX, 7), "Registration failed");
}

} // namespace
