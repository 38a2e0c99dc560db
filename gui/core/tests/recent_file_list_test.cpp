// The recent-file list: newest first, ten at most, kept in the profile key and read back.
#include "gui/core/recent_file_list.h"
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RecentFileList, KeepsTheNewestTenAndSurvivesTheProfile) {
    CRecentFileList list;
    for (int i = 1; i <= 12; ++i)
        list.Add("/p/" + std::to_string(i) + ".grt");
    list.Add("/p/5.grt"); // opened again: first, and listed once
    ASSERT_EQ(list.GetFiles().size(), 10u);
    EXPECT_EQ(list.GetFiles()[0], "/p/5.grt");
    EXPECT_EQ(list.GetFiles()[1], "/p/12.grt");
    EXPECT_EQ(list.GetFiles()[8], "/p/4.grt"); // 1 and 2 fell off, 5 moved up
    EXPECT_EQ(list.GetFiles()[9], "/p/3.grt");

    platform::SettingsStore profile(CRecentFileList::kProfileKey);
    list.Save(profile);
    CRecentFileList back;
    back.Load(profile);
    EXPECT_EQ(back.GetFiles(), list.GetFiles());

    // A shorter list removes the entries it no longer has.
    CRecentFileList shorter;
    shorter.Add("/q/only.grt");
    shorter.Save(profile);
    back.Load(profile);
    EXPECT_EQ(back.GetFiles(), std::vector<std::string>{"/q/only.grt"});
    platform::SettingValue value;
    EXPECT_EQ(profile.Get(CRecentFileList::kSection, "File2", value),
              platform::SettingsStatus::NotFound);
}

} // namespace
