// The Solver's settings in the shared settings key: a first start, stored values of the wrong
// type or out of range, the data folders, the nested open/close pairs and what a close writes.
#include "server/solver_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/registry.h"
#include "platform/settings_store.h"
#include "platform/tests/temp_folder.h"

using lvxtest::ScopedEnv;
using lvxtest::TempFolder;
using platform::SettingsStatus;
using platform::SettingsStore;
using platform::SettingType;
using platform::SettingValue;

namespace {

// Settings and data of one test in folders of its own.
class SolverSettingsTest : public ::testing::Test {
protected:
    TempFolder home;
    std::string config = home.Path() + "/config";
    std::string data = home.Path() + "/data";
    ScopedEnv configEnv{"XDG_CONFIG_HOME", config};
    ScopedEnv dataEnv{"XDG_DATA_HOME", data};
    SettingsStore store{CRegistry::kKeyName};

    std::string DefaultFolder() const { return data + "/BrenvikInc./Lumavex/6.7.1/Results/"; }

    bool Has(const std::string& name) {
        SettingValue v;
        return store.Get("", name, v) == SettingsStatus::Ok;
    }
    uint32_t Dword(const std::string& name) {
        SettingValue v;
        EXPECT_EQ(store.Get("", name, v), SettingsStatus::Ok) << name;
        EXPECT_EQ(v.type, SettingType::Dword) << name;
        return v.dword;
    }
    std::string Text(const std::string& name) {
        SettingValue v;
        EXPECT_EQ(store.Get("", name, v), SettingsStatus::Ok) << name;
        return v.text;
    }
};

TEST_F(SolverSettingsTest, FirstStartStoresEveryDefaultAndCreatesTheDataFolder) {
    ASSERT_FALSE(Has("Solver.SolversAmount"));
    const SSolverSettings s = LoadSolverSettings();

    uint32_t logical = 0;
    ASSERT_EQ(CountLogicalProcessors(&logical, nullptr, nullptr), 0);
    EXPECT_EQ(Dword("Solver.EnableReset"), 0u);
    EXPECT_EQ(Dword("Solver.SendStatus"), 1u);
    EXPECT_EQ(Dword("Solver.SolversAmount"), DefaultSolversAmount(logical));
    EXPECT_EQ(Text("Lumavex Results Path"), DefaultFolder());
    EXPECT_EQ(Text("Lumavex Solver Autosave Path"), DefaultFolder());
    EXPECT_TRUE(std::filesystem::is_directory(DefaultFolder()));
    // The window position appears only after the first close.
    EXPECT_FALSE(Has("Solver.left"));
    EXPECT_FALSE(Has("Solver.top"));

    EXPECT_FALSE(s.enableReset);
    EXPECT_TRUE(s.sendStatus);
    EXPECT_EQ(s.solversAmount, DefaultSolversAmount(logical));
    EXPECT_EQ(s.resultsFolder, DefaultFolder());
    EXPECT_EQ(s.autosaveFolder, DefaultFolder());
    EXPECT_EQ(Settings_GetOpenCount(), 0);

    // A second start finds everything and changes nothing.
    const SSolverSettings again = LoadSolverSettings();
    EXPECT_EQ(again.solversAmount, s.solversAmount);
    EXPECT_EQ(again.resultsFolder, DefaultFolder());
}

TEST(SolversAmount, DefaultLeavesOneProcessorAndStaysWithinTheDialogsRange) {
    // processors -> slots: a single processor, or a failed count reported as 0, still gives one
    // slot; a large machine is held to what the options dialog accepts.
    const struct {
        uint32_t processors;
        uint32_t slots;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {8, 7}, {32, 31}, {33, 32}, {256, 32}, {4294967295u, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(DefaultSolversAmount(c.processors), c.slots) << c.processors;
    EXPECT_EQ(ClampSolversAmount(0), 1u);
    EXPECT_EQ(ClampSolversAmount(4294967295u), 32u);
    EXPECT_EQ(ClampSolversAmount(12), 12u);
}

TEST_F(SolverSettingsTest, StoredSolversAmountOutsideTheRangeIsUsedClampedAndLeftStored) {
    ASSERT_EQ(store.Set("", "Solver.SolversAmount", SettingValue::Dword(0)), SettingsStatus::Ok);
    EXPECT_EQ(LoadSolverSettings().solversAmount, 1u);
    EXPECT_EQ(Dword("Solver.SolversAmount"), 0u);

    ASSERT_EQ(store.Set("", "Solver.SolversAmount", SettingValue::Dword(4294967295u)),
              SettingsStatus::Ok);
    EXPECT_EQ(LoadSolverSettings().solversAmount, 32u);

    ASSERT_EQ(store.Set("", "Solver.SolversAmount", SettingValue::Dword(5)), SettingsStatus::Ok);
    EXPECT_EQ(LoadSolverSettings().solversAmount, 5u);
}

TEST_F(SolverSettingsTest, AValueOfTheWrongTypeCountsAsMissingAndIsStoredBack) {
    ASSERT_EQ(store.Set("", "Solver.SendStatus", SettingValue::String("yes")), SettingsStatus::Ok);
    ASSERT_EQ(store.Set("", "Solver.EnableReset", SettingValue::Dword(7)), SettingsStatus::Ok);
    const SSolverSettings s = LoadSolverSettings();
    EXPECT_TRUE(s.sendStatus);
    EXPECT_EQ(Dword("Solver.SendStatus"), 1u);
    // Any value other than 0 means true.
    EXPECT_TRUE(s.enableReset);
    EXPECT_EQ(Dword("Solver.EnableReset"), 7u);
}

TEST_F(SolverSettingsTest, FolderValuesAreKeptWhileTheyExistAndReplacedWhenNot) {
    const std::string mine = home.Path() + "/my results";
    std::filesystem::create_directories(mine);
    ASSERT_EQ(store.Set("", "Lumavex Results Path", SettingValue::String(mine)),
              SettingsStatus::Ok);
    EXPECT_EQ(LoadResultsPath(), mine + "/");
    // Kept as stored: only a replacement is written.
    EXPECT_EQ(Text("Lumavex Results Path"), mine);

    std::filesystem::remove_all(mine);
    EXPECT_EQ(LoadResultsPath(), DefaultFolder());
    EXPECT_EQ(Text("Lumavex Results Path"), DefaultFolder());
    EXPECT_TRUE(std::filesystem::is_directory(DefaultFolder()));
}

TEST_F(SolverSettingsTest, AnOverLongFolderValueCountsAsMissing) {
    // 260 characters do not fit the 260-byte buffer with their terminator.
    std::string longFolder = home.Path() + "/";
    longFolder += std::string(260 - longFolder.size(), 'x');
    ASSERT_EQ(longFolder.size(), 260u);
    std::filesystem::create_directories(longFolder);
    ASSERT_EQ(store.Set("", "Lumavex Solver Autosave Path", SettingValue::String(longFolder)),
              SettingsStatus::Ok);
    EXPECT_EQ(LoadAutosavePath(), DefaultFolder());
    EXPECT_EQ(Text("Lumavex Solver Autosave Path"), DefaultFolder());
}

TEST_F(SolverSettingsTest, PairsNestAndTheKeyClosesWithTheOutermostClose) {
    EXPECT_EQ(Settings_Open(), 1);
    EXPECT_EQ(Settings_Open(), 2);
    EXPECT_EQ(Settings_Close(), 1);
    EXPECT_TRUE(Settings_WriteDword("Solver.top", 3));
    EXPECT_EQ(Settings_Close(), 0);
    // An unmatched close does not take the count below 0.
    EXPECT_EQ(Settings_Close(), 0);
    uint32_t v = 0;
    // Outside any pair an access still reaches the key.
    EXPECT_TRUE(Settings_ReadDword("Solver.top", &v, 9));
    EXPECT_EQ(v, 3u);
    EXPECT_FALSE(Settings_ReadDword("Solver.nothing", &v, 9));
    EXPECT_EQ(v, 9u);
}

TEST_F(SolverSettingsTest, TextValuesAreThePathValuesOfTheKey) {
    std::string text;
    EXPECT_FALSE(Settings_ReadString("Lumavex Solver Path", &text, "none"));
    EXPECT_EQ(text, "none");
    EXPECT_TRUE(WriteSolverProgramPath("/opt/lumavex/bin/lumavex-solver"));
    EXPECT_TRUE(Settings_ReadString("Lumavex Solver Path", &text, "none"));
    EXPECT_EQ(text, "/opt/lumavex/bin/lumavex-solver");
    // No text value of another name.
    EXPECT_FALSE(Settings_WriteString("Solver.Anything", "x"));
    EXPECT_FALSE(Has("Solver.Anything"));
}

TEST_F(SolverSettingsTest, ACloseWritesStatusSendingAndTheWindowPosition) {
    SSolverSettings s = LoadSolverSettings();
    s.sendStatus = false;
    s.left = -1200; // a screen left of the primary one
    s.top = 40;
    SaveSolverSettingsOnClose(s);
    EXPECT_EQ(Dword("Solver.SendStatus"), 0u);
    const SSolverSettings back = LoadSolverSettings();
    EXPECT_FALSE(back.sendStatus);
    EXPECT_EQ(back.left, -1200);
    EXPECT_EQ(back.top, 40);
}

TEST_F(SolverSettingsTest, ResetTaskCounterSetsTheClientsCounterToZero) {
    ASSERT_EQ(store.Set("", "Amount of solved tasks", SettingValue::Dword(41)), SettingsStatus::Ok);
    EXPECT_TRUE(ResetSolvedTaskCounter());
    EXPECT_EQ(Dword("Amount of solved tasks"), 0u);
}

} // namespace
