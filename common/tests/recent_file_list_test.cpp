// The recent-file list: newest first, at most its size, kept in its section of a settings key
// and read back.
#include "common/recent_file_list.h"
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

    platform::SettingsStore profile("Software\\Lumavex 6.7.1\\Lumavex");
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

TEST(RecentFileList, EachProgramKeepsItsOwnSectionOfAKeyItShares) {
    platform::SettingsStore settings("Software\\Lumavex 6.7.1");
    CRecentFileList first(4, "Indexelle\\Recent File List");
    for (const char* path : {"/a.ri", "/b.ri", "/c.ari", "/d.ri", "/e.ri"})
        first.Add(path);
    EXPECT_EQ(first.GetFiles(), (std::vector<std::string>{"/e.ri", "/d.ri", "/c.ari", "/b.ri"}));
    first.Save(settings);
    CRecentFileList second(4, "Sulcarel\\Recent File List");
    second.Add("/p.prf");
    second.Save(settings);

    CRecentFileList back(4, "Indexelle\\Recent File List");
    back.Load(settings);
    EXPECT_EQ(back.GetFiles(), first.GetFiles());
    platform::SettingValue value;
    ASSERT_EQ(settings.Get("Indexelle\\Recent File List", "File4", value),
              platform::SettingsStatus::Ok);
    EXPECT_EQ(value.text, "/b.ri");
    EXPECT_EQ(settings.Get("Recent File List", "File1", value), platform::SettingsStatus::NotFound);
    // A removed file leaves the list; the others keep their order.
    back.Remove("/d.ri");
    EXPECT_EQ(back.GetFiles(), (std::vector<std::string>{"/e.ri", "/c.ari", "/b.ri"}));
}

} // namespace
