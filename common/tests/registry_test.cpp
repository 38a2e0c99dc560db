// CRegistry over the settings store: value names, typed reads with their size and type checks,
// the shared task counter across processes, tool-bar records and a damaged settings file.
#include <algorithm>
#include <cerrno>
#include <set>
#include <sys/stat.h>

#include "common/registry.h"
#include "common/tests/services_fixture.h"
#include "platform/settings_store.h"

using lvxtest::PrivateHome;
using platform::SettingsStore;
using platform::SettingValue;

namespace {

// Checks CRegistry from both sides: a test writes through it and reads the value back through a
// raw SettingsStore on the same key, or plants a value in the store and reads it through
// CRegistry. The damage test goes one level lower and edits the text of the settings file itself.
// PrivateHome gives each fixture test its own temporary folders, so a test starts with no stored
// values and may not rely on what another one wrote. The name tables touch no file and so need no
// fixture.
class RegistryTest : public PrivateHome {
protected:
    // Base members are built first, so XDG_CONFIG_HOME already points into the temporary folder
    // when this store is made.
    SettingsStore store{CRegistry::kKeyName};
};

} // namespace

TEST(RegistryNames, EveryPathAndDwordValueName) {
    const char* paths[] = {"Lumavex Solver Path",
                           "Lumavex Results Path",
                           "Lumavex Solver Autosave Path",
                           "Lumavex Indexelle Path",
                           "Lumavex Sulcarel Path",
                           "Lumavex RI Libraries Path",
                           "Lumavex Profile Libraries Path",
                           "Lumavex Help Path",
                           "Lumavex Exports Path",
                           "Lumavex Projects Path",
                           "Lumavex Vestrel Path"};
    // The bound is a literal, as is the 7 below: a name added to the array is compared only once
    // the bound and the out-of-range checks move with it.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(CRegistry::GetPathValueName(i), paths[i]);
    const char* dwords[] = {"Amount of solved tasks", "Printing.Left margin",
                            "Printing.Right margin",  "Printing.Top margin",
                            "Printing.Bottom margin", "Printing.Options",
                            "OpenGL.Indirect"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(CRegistry::GetDwordValueName(i), dwords[i]);
    // Valid indexes run from 0 to 10 for paths and 0 to 6 for numbers; one step outside gives an
    // empty name instead of reading past the table.
    EXPECT_EQ(CRegistry::GetPathValueName(-1), "");
    EXPECT_EQ(CRegistry::GetPathValueName(11), "");
    EXPECT_EQ(CRegistry::GetDwordValueName(7), "");
}

TEST_F(RegistryTest, PathsAreStoredUnderTheProductKeyAndReadBack) {
    CRegistry registry;
    ASSERT_TRUE(registry.IsOpen());
    ASSERT_TRUE(registry.WritePath(CRegistry::PathResults, "/home/u/Results/"));
    SettingValue v;
    // Read by its literal name through the store, so an error that CRegistry made alike in writing
    // and reading would still show.
    ASSERT_EQ(store.Get("", "Lumavex Results Path", v), platform::SettingsStatus::Ok);
    EXPECT_EQ(v.type, platform::SettingType::String);
    std::string path = "unchanged";
    ASSERT_TRUE(registry.ReadPath(CRegistry::PathResults, path));
    EXPECT_EQ(path, "/home/u/Results/");
    EXPECT_FALSE(registry.WritePath(CRegistry::PathResults, nullptr));
    EXPECT_FALSE(registry.WritePath(11, "/x/"));
    // Names stand in quotes in the file, so an empty one would appear as two quotes side by side.
    EXPECT_EQ(lvxtest::ReadFile(SettingsFile()).find("\"\""), std::string::npos)
        << "an index outside the table must not write a value with an empty name";
}

TEST_F(RegistryTest, PathReadsCheckTypeAndLength) {
    struct Case {
        const char* what;
        SettingValue stored;
        bool ok;
        std::string expected;
    };
    // The longest accepted path has 259 characters, and one more is refused whole, not cut. Text
    // with a variable in it comes back unexpanded.
    const std::vector<Case> cases = {
        {"empty text", SettingValue::String(""), true, ""},
        {"unexpanded text", SettingValue::ExpandString("%HOME%/x/"), true, "%HOME%/x/"},
        {"259 characters", SettingValue::String(std::string(259, 'a')), true,
         std::string(259, 'a')},
        {"260 characters", SettingValue::String(std::string(260, 'a')), false, ""},
        {"a number", SettingValue::Dword(5), false, ""},
        {"bytes", SettingValue::Binary({'/', 'x', 0}), false, ""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(store.Set("", "Lumavex Help Path", c.stored), platform::SettingsStatus::Ok);
        CRegistry registry;
        std::string path = "unchanged";
        EXPECT_EQ(registry.ReadPath(CRegistry::PathHelp, path), c.ok) << c.what;
        // A refused read must leave the caller's string as it was, which the preset "unchanged"
        // makes visible.
        EXPECT_EQ(path, c.ok ? c.expected : "unchanged") << c.what;
    }
}

TEST_F(RegistryTest, DeletingAPathIsSilentWhenAbsent) {
    CRegistry registry;
    // Nothing is stored yet, so this call meets an absent value; the later one removes a real
    // value.
    registry.DeletePath(CRegistry::PathSulcarel);
    ASSERT_TRUE(registry.WritePath(CRegistry::PathSulcarel, "/opt/s/"));
    registry.DeletePath(CRegistry::PathSulcarel);
    std::string path;
    EXPECT_FALSE(registry.ReadPath(CRegistry::PathSulcarel, path));
}

TEST_F(RegistryTest, DwordsRefuseOtherTypesAndExchangeKeepsTheDefault) {
    CRegistry registry;
    ASSERT_TRUE(registry.WriteDword(CRegistry::DwordOpenGLIndirect, 1));
    uint32_t value = 0;
    ASSERT_TRUE(registry.ReadDword(CRegistry::DwordOpenGLIndirect, &value));
    EXPECT_EQ(value, 1u);
    // The text "3" looks like a number, but the stored type decides: it is refused, not converted.
    ASSERT_EQ(store.Set("", "Printing.Options", SettingValue::String("3")),
              platform::SettingsStatus::Ok);
    EXPECT_FALSE(registry.ReadDword(CRegistry::DwordPrintOptions, &value));

    const int fallback = 17;
    int x = 0;
    // The result is false even though x receives the fallback, so a caller can tell a default from
    // a stored value.
    EXPECT_FALSE(registry.ExchangeDword(false, "Printing.Options", &x, &fallback));
    EXPECT_EQ(x, 17);
    x = 99;
    EXPECT_FALSE(registry.ExchangeDword(false, "Absent", &x));
    EXPECT_EQ(x, 99) << "without a default the caller's value stays";
    EXPECT_FALSE(registry.ExchangeDword(true, "Absent", nullptr));
    x = -5;
    ASSERT_TRUE(registry.ExchangeDword(true, "Splitters.Project", &x));
    int y = 0;
    // In 32 bits -5 is 0xFFFFFFFB and must come back signed. Had the read failed, y would hold the
    // fallback 17.
    ASSERT_TRUE(registry.ExchangeDword(false, "Splitters.Project", &y, &fallback));
    EXPECT_EQ(y, -5);
}

TEST_F(RegistryTest, MainFrameAndSplitterValuesSkipNullPointers) {
    CRegistry registry;
    int maximized = 1, width = 800, height = 600;
    registry.ExchangeMainFrame(true, &maximized, &width, &height);
    int show = 1, project = 250, status = 120;
    registry.ExchangeSplitters(true, &show, &project, &status);
    // With three null pointers this write must change nothing; the reads below still find 1, 800
    // and 600.
    registry.ExchangeMainFrame(true, nullptr, nullptr, nullptr);
    int m = 0;
    registry.ExchangeMainFrame(false, &m, nullptr, nullptr);
    EXPECT_EQ(m, 1);
    int w = 0, h = 0;
    registry.ExchangeMainFrame(false, nullptr, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    int s = 0, p = 0, t = 0;
    registry.ExchangeSplitters(false, &s, &p, &t);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(p, 250);
    EXPECT_EQ(t, 120);
}

TEST_F(RegistryTest, BinaryLoadsNeedExactlyTheRecordSize) {
    CRegistry registry;
    uint8_t defaults[36];
    for (int i = 0; i < 36; ++i)
        defaults[i] = static_cast<uint8_t>(i);
    // One byte short, one byte long and empty: a record of the wrong size is neither padded nor
    // cut.
    for (size_t stored : {35u, 37u, 0u}) {
        ASSERT_EQ(
            store.Set("", "ToolBar.View", SettingValue::Binary(std::vector<uint8_t>(stored, 0xEE))),
            platform::SettingsStatus::Ok);
        // Zeros here, 0xEE in the store and 0 to 35 in the defaults: the three patterns differ, so
        // the comparison shows which one ended up in data.
        uint8_t data[36] = {};
        EXPECT_FALSE(registry.ExchangeBinary(false, "ToolBar.View", data, 36, defaults)) << stored;
        EXPECT_TRUE(std::equal(data, data + 36, defaults)) << "the defaults must survive";
    }
    // The stored type is not checked: a number reads as its four little-endian bytes.
    ASSERT_EQ(store.Set("", "N", SettingValue::Dword(0x04030201)), platform::SettingsStatus::Ok);
    // 0x04030201 is stored as the bytes 1, 2, 3, 4, so checking the first and the last fixes the
    // byte order.
    uint8_t four[4] = {};
    ASSERT_TRUE(registry.ExchangeBinary(false, "N", four, 4));
    EXPECT_EQ(four[0], 1);
    EXPECT_EQ(four[3], 4);
    EXPECT_FALSE(registry.ExchangeBinary(false, "N", nullptr, 4));
}

TEST_F(RegistryTest, ToolBarRecordIsThirtySixLittleEndianBytes) {
    SToolBarState docked;
    docked.visible = 1;
    docked.floating = 0;
    docked.floatWidth = 77; // ignored for a docked bar
    docked.dockedRect[0] = -2;
    docked.dockedRect[1] = 0x01020304;
    docked.dockedRect[2] = 300;
    docked.dockedRect[3] = 30;
    CRegistry registry;
    ASSERT_TRUE(registry.SaveBarState(docked, "ToolBar.Main"));
    SettingValue v;
    ASSERT_EQ(store.Get("", "ToolBar.Main", v), platform::SettingsStatus::Ok);
    // Nine 4-byte fields: visible at byte 0, floating at 4, floatWidth at 8, floatLeft at 12,
    // floatTop at 16 and dockedRect from 20. A docked bar leaves bytes 8 to 19 zero, so the 77 is
    // gone. -2 becomes FE FF FF FF, and 300 becomes 44, 1, 0, 0 because 300 = 256 + 44.
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 0,  0, 0, 0, 0,    0,    0,    0,
                                           0, 0, 0, 0, 0,  0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF,
                                           4, 3, 2, 1, 44, 1, 0, 0, 30,   0,    0,    0};
    EXPECT_EQ(v.bytes, expected);

    SToolBarState floating;
    floating.visible = 0;
    floating.floating = 1;
    floating.floatWidth = 120;
    floating.floatLeft = -10;
    floating.floatTop = 5;
    floating.dockedRect[2] = 999; // ignored for a floating bar
    ASSERT_TRUE(registry.SaveBarState(floating, "ToolBar.Calc"));
    ASSERT_EQ(store.Get("", "ToolBar.Calc", v), platform::SettingsStatus::Ok);
    // The reverse case: 120, -10 (F6 FF FF FF) and 5 fill bytes 8 to 19, while the rectangle is
    // zeroed and the 999 dropped.
    const std::vector<uint8_t> expectedFloating = {
        0, 0, 0, 0, 1, 0, 0, 0, 120, 0, 0, 0, 0xF6, 0xFF, 0xFF, 0xFF, 5, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0, 0,    0,    0,    0,    0, 0};
    EXPECT_EQ(v.bytes, expectedFloating);
    SToolBarState loaded;
    EXPECT_FALSE(registry.LoadBarState(loaded, "ToolBar.Main"));
    EXPECT_EQ(loaded.visible, 0) << "nothing is restored";
}

TEST_F(RegistryTest, DamagedFileKeepsTheKeyClosedAndIsLeftAlone) {
    // Opened while the file is still sound and kept until the end, to show that a key already open
    // is stopped by later damage as well.
    CRegistry first;
    ASSERT_TRUE(first.WritePath(CRegistry::PathResults, "/r/"));
    const std::string damaged = lvxtest::ReadFile(SettingsFile()) + "\"Broken\"=dword:xyz\n";
    lvxtest::WriteFile(SettingsFile(), damaged);
    CRegistry registry;
    EXPECT_FALSE(registry.IsOpen());
    // Opening again does not get past the damage; the error is EIO, and GetProblem names the file.
    EXPECT_EQ(registry.Open(), EIO);
    EXPECT_NE(registry.GetProblem().find("Lumavex 6.7.1.conf:"), std::string::npos)
        << registry.GetProblem();
    std::string path;
    EXPECT_FALSE(registry.ReadPath(CRegistry::PathResults, path));
    EXPECT_FALSE(registry.WritePath(CRegistry::PathResults, "/other/"));
    uint32_t n = 0;
    EXPECT_FALSE(registry.IncrementDword(CRegistry::DwordSolvedTasks, &n));
    // A key opened before the damage now fails its writes too.
    EXPECT_FALSE(first.WritePath(CRegistry::PathExports, "/e/"));
    // The text must be identical after all the refused calls, so the user's other settings can
    // still be recovered by hand.
    EXPECT_EQ(lvxtest::ReadFile(SettingsFile()), damaged);
}

TEST_F(RegistryTest, FourProcessesTakingTheCounterGetDistinctNumbers) {
    // 4 clients each taking 250 task numbers at the same time.
    const std::vector<unsigned long> taken =
        lvxtest::NumbersOfChildren("counter", 4, 250, home.Path());
    // The set drops duplicates, so its size shows whether two clients shared a number, while the
    // size of the list shows whether each client delivered all of its 250.
    const std::set<unsigned long> numbers(taken.begin(), taken.end());
    EXPECT_EQ(taken.size(), 1000u);
    EXPECT_EQ(numbers.size(), 1000u) << "two clients got the same task number";
    // An absent counter starts at 0. With 1000 distinct numbers, a lowest of 0 and a highest of
    // 999 leave no room for a gap.
    EXPECT_EQ(*numbers.begin(), 0u);
    EXPECT_EQ(*numbers.rbegin(), 999u);
    CRegistry registry;
    uint32_t next = 0;
    ASSERT_TRUE(registry.ReadDword(CRegistry::DwordSolvedTasks, &next));
    // The stored value is the next number to hand out, not the last one taken.
    EXPECT_EQ(next, 1000u);
}
