// The settings store: typed values in a text file, fresh reads, atomic replace under a lock,
// and damaged files left alone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/settings_store.h"
#include "platform/tests/temp_folder.h"
#include "platform/tests/write_failure.h"

using platform::SettingsStatus;
using platform::SettingsStore;
using platform::SettingType;
using platform::SettingValue;

namespace {

// Checks the settings store both through its calls and through the text file beneath them. Some
// tests write with Set and read back through another store object or another process, so that the
// answer has to come from the file; others place hand-written text there first and check how it is
// parsed or refused. The fixture points XDG_CONFIG_HOME at a fresh folder, and a store built from
// kKey finds its file below it. Tests of refused or failed writes also check that earlier content
// survives.
const char kKey[] = "Software\\Brenvik Inc.\\Lumavex 6.7.1";

// Reads the exact bytes, so a changed line end would show in a comparison. A missing file reads as
// empty.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole content, but does not create the parent folder. The stream closes on return,
// so the text is in the file before the next store call.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Each test gets its own configuration folder.
class SettingsStoreTest : public ::testing::Test {
protected:
    lvxtest::TempFolder tmp;
    // Must stay declared after tmp: members are built in order, and this one needs the folder's
    // path. It is also destroyed first, before the folder object.
    lvxtest::ScopedEnv env{"XDG_CONFIG_HOME", tmp.Path()};
};

} // namespace

TEST_F(SettingsStoreTest, KeyBecomesFoldersAndFileUnderConfigHome) {
    SettingsStore store(kKey);
    // The leading "Software" is dropped, the middle part becomes a folder and the last part the
    // file name with .conf added.
    EXPECT_EQ(store.FilePath(), tmp.Path() + "/Brenvik Inc./Lumavex 6.7.1.conf");
    // Components that would climb out of the configuration folder are defused.
    EXPECT_EQ(SettingsStore::FileForKey("/c", "Software\\..\\a/b"), "/c/_../a_b.conf");
    // With nothing after it, "Software" is kept as the file name, since dropping it would leave
    // none.
    EXPECT_EQ(SettingsStore::FileForKey("/c", "Software"), "/c/Software.conf");
}

TEST_F(SettingsStoreTest, EveryTypeRoundTripsThroughTheFile) {
    // Picked to strain the file format: names and texts with its own quotes, backslashes and
    // equals signs, control characters, a byte that is not valid UTF-8, empty values and both ends
    // of the 32-bit range.
    const std::vector<std::pair<std::string, SettingValue>> values = {
        {"plain", SettingValue::String("/opt/lumavex/bin/lumavex-solver")},
        {"empty", SettingValue::String("")},
        {"awkward \"name\" \\ =", SettingValue::String("a\"b\\c\nd\re\tf\x01g\x7f h\xe9")},
        {"expand", SettingValue::ExpandString("%HOME%\\x")},
        {"zero", SettingValue::Dword(0)},
        {"max", SettingValue::Dword(0xFFFFFFFFu)},
        {"bytes", SettingValue::Binary({0, 1, 0x7f, 0x80, 0xff})},
        {"no bytes", SettingValue::Binary({})},
    };
    {
        SettingsStore writer(kKey);
        for (const auto& [name, value] : values)
            ASSERT_EQ(writer.Set("", name, value), SettingsStatus::Ok) << name;
        ASSERT_EQ(writer.Set("Logging", "Timeout", SettingValue::Dword(1000)), SettingsStatus::Ok);
    }
    // A second store object holds nothing from the writer, so every value has to come back through
    // the file.
    SettingsStore reader(kKey);
    for (const auto& [name, value] : values) {
        SettingValue got;
        ASSERT_EQ(reader.Get("", name, got), SettingsStatus::Ok) << name;
        EXPECT_EQ(got, value) << name;
    }
    SettingValue timeout;
    ASSERT_EQ(reader.Get("Logging", "Timeout", timeout), SettingsStatus::Ok);
    EXPECT_EQ(timeout.dword, 1000u);
    // A value of the key is not a value of its sub-key, and the reverse.
    EXPECT_EQ(reader.Get("", "Timeout", timeout), SettingsStatus::NotFound);
    EXPECT_EQ(reader.Get("Logging", "zero", timeout), SettingsStatus::NotFound);
}

TEST_F(SettingsStoreTest, RawBytesAreWhatARegistryReadDelivers) {
    // A string gains its terminating NUL, a number is laid out lowest byte first (0x01020304 gives
    // 4, 3, 2, 1), and binary data stays as it is.
    EXPECT_EQ(SettingValue::String("ab").RawBytes(), (std::vector<uint8_t>{'a', 'b', 0}));
    EXPECT_EQ(SettingValue::Dword(0x01020304).RawBytes(), (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(SettingValue::Binary({9, 8}).RawBytes(), (std::vector<uint8_t>{9, 8}));
}

TEST_F(SettingsStoreTest, ReadsHandWrittenFileWithCrLfCommentsAndAnyCase) {
    SettingsStore store(kKey);
    // No Set has run yet to create the folder, and WriteFile would fail without it.
    ASSERT_EQ(mkdir((tmp.Path() + "/Brenvik Inc.").c_str(), 0700), 0);
    WriteFile(store.FilePath(), "# comment\r\n"
                                "; another\r\n"
                                "  \"Lumavex Help Path\"=sz:\"/usr/share/doc/lumavex/\"  \r\n"
                                "\r\n"
                                "\"Amount of solved tasks\"=dword:2A\r\n"
                                "\"Amount of solved tasks\"=dword:2b\r\n"
                                "[logging]\r\n"
                                "\"LUMAVEX LEVEL\"=dword:1\r\n"
                                "\"ToolBar.Main\"=hex:01,fF\r\n");
    SettingValue v;
    ASSERT_EQ(store.Get("", "lumavex help path", v), SettingsStatus::Ok);
    EXPECT_EQ(v.text, "/usr/share/doc/lumavex/");
    ASSERT_EQ(store.Get("", "Amount of solved tasks", v), SettingsStatus::Ok);
    EXPECT_EQ(v.dword, 0x2Bu) << "a name given twice keeps its last value";
    // The file says [logging] and "LUMAVEX LEVEL", so both section and value names must match
    // without regard to case.
    ASSERT_EQ(store.Get("Logging", "Lumavex Level", v), SettingsStatus::Ok);
    EXPECT_EQ(v.dword, 1u);
    ASSERT_EQ(store.Get("Logging", "ToolBar.Main", v), SettingsStatus::Ok);
    // Hex digits may mix cases: "01,fF" is the two bytes 1 and 255.
    EXPECT_EQ(v.bytes, (std::vector<uint8_t>{1, 0xff}));
}

TEST_F(SettingsStoreTest, DamagedFileIsReportedAndNeverReplaced) {
    // One fault per entry. Blanks around a whole line are accepted elsewhere, but blanks around
    // the equals sign or after a comma in hex data are damage.
    const std::vector<std::string> damaged = {
        "\"a\"=dword:123456789\n", // nine digits do not fit 32 bits
        "\"a\"=dword:\n",          // no digits
        "\"a\"=dword:12 x\n",      // trailing garbage
        "\"a\"=sz:\"unterminated\n",
        "\"a\"=sz:\"bad \\q escape\"\n",
        "\"a\"=hex:1\n",
        "\"a\"=hex:01,\n",
        "\"a\"=hex:01, 02\n",
        "\"a\"=text\n",
        "\"a\" = sz:\"x\"\n",
        "a=sz:\"x\"\n",
        "[Logging\n",
        "\"a\"\n",
    };
    SettingsStore store(kKey);
    ASSERT_EQ(mkdir((tmp.Path() + "/Brenvik Inc.").c_str(), 0700), 0);
    for (const std::string& bad : damaged) {
        const std::string content = "\"good\"=dword:1\n" + bad;
        WriteFile(store.FilePath(), content);
        SettingValue v;
        // The value asked for is intact, yet one bad line makes the whole file unreadable; a
        // partial read could let a later write drop the rest.
        EXPECT_EQ(store.Get("", "good", v), SettingsStatus::Damaged) << bad;
        EXPECT_NE(store.Problem().find(":2:"), std::string::npos) << store.Problem();
        EXPECT_EQ(store.Set("", "new", SettingValue::Dword(2)), SettingsStatus::Damaged) << bad;
        uint32_t previous = 0;
        // Each call that changes the file has to read it first and must refuse here, otherwise the
        // user's damaged text would be lost.
        EXPECT_EQ(store.Increment("", "n", previous), SettingsStatus::Damaged) << bad;
        EXPECT_EQ(store.Remove("", "good"), SettingsStatus::Damaged) << bad;
        EXPECT_EQ(ReadFile(store.FilePath()), content) << "the damaged file must stay as it was";
    }
}

TEST_F(SettingsStoreTest, RemoveDeletesOnlyThatValueAndAbsentIsNotFound) {
    SettingsStore store(kKey);
    EXPECT_EQ(store.Remove("", "nothing"), SettingsStatus::NotFound);
    EXPECT_NE(access(store.FilePath().c_str(), F_OK), 0) << "removing nothing writes nothing";
    ASSERT_EQ(store.Set("", "a", SettingValue::Dword(1)), SettingsStatus::Ok);
    ASSERT_EQ(store.Set("", "b", SettingValue::Dword(2)), SettingsStatus::Ok);
    // Removing "A" must delete "a": names ignore case here just as in Get.
    ASSERT_EQ(store.Remove("", "A"), SettingsStatus::Ok);
    SettingValue v;
    EXPECT_EQ(store.Get("", "a", v), SettingsStatus::NotFound);
    EXPECT_EQ(store.Get("", "b", v), SettingsStatus::Ok);
    // A value "b" does exist, but directly under the key, so the sub-key must not find it.
    EXPECT_EQ(store.Remove("Logging", "b"), SettingsStatus::NotFound);
}

TEST_F(SettingsStoreTest, IncrementCountsFromZeroAndTreatsOtherTypesAsAbsent) {
    SettingsStore store(kKey);
    // Starts at 99 so that the 0 below can only have been written by Increment, which hands back
    // the value from before the addition.
    uint32_t previous = 99;
    ASSERT_EQ(store.Increment("", "n", previous), SettingsStatus::Ok);
    EXPECT_EQ(previous, 0u);
    ASSERT_EQ(store.Increment("", "n", previous), SettingsStatus::Ok);
    EXPECT_EQ(previous, 1u);
    ASSERT_EQ(store.Set("", "n", SettingValue::String("7")), SettingsStatus::Ok);
    ASSERT_EQ(store.Increment("", "n", previous), SettingsStatus::Ok);
    // The text "7" is not converted: the count restarts from 0 and the string is replaced by a
    // number.
    EXPECT_EQ(previous, 0u);
    ASSERT_EQ(store.Set("", "n", SettingValue::Dword(0xFFFFFFFFu)), SettingsStatus::Ok);
    ASSERT_EQ(store.Increment("", "n", previous), SettingsStatus::Ok);
    EXPECT_EQ(previous, 0xFFFFFFFFu);
    SettingValue v;
    ASSERT_EQ(store.Get("", "n", v), SettingsStatus::Ok);
    EXPECT_EQ(v.dword, 0u) << "the counter wraps like a 32-bit number";
}

TEST_F(SettingsStoreTest, EveryReadSeesWhatAnotherProcessWrote) {
    SettingsStore store(kKey);
    ASSERT_EQ(store.Set("", "v", SettingValue::Dword(1)), SettingsStatus::Ok);
    SettingValue v;
    // Reading once before the other process writes gives this object a chance to keep the old
    // value; the last Get shows that it did not.
    ASSERT_EQ(store.Get("", "v", v), SettingsStatus::Ok);
    const pid_t pid = fork();
    if (pid == 0) {
        SettingsStore child(kKey);
        // _exit skips the destructors and exit handlers of the copied test program, which could
        // otherwise clean up the folder the parent still uses. The exit code carries the result
        // back.
        _exit(child.Set("", "v", SettingValue::Dword(2)) == SettingsStatus::Ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(store.Get("", "v", v), SettingsStatus::Ok);
    EXPECT_EQ(v.dword, 2u);
}

TEST_F(SettingsStoreTest, ConcurrentWritersInSeveralProcessesLoseNothing) {
    constexpr int kProcesses = 4;
    constexpr int kValues = 40;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        if (pid == 0) {
            SettingsStore store(kKey);
            for (int i = 0; i < kValues; ++i) {
                // Each process writes names of its own, 160 in all. One missing at the end means
                // that a writer saved an older copy of the file over another's change.
                const std::string name = "p" + std::to_string(p) + " v" + std::to_string(i);
                // Odd numbers go to the sub-key and even ones to the key itself, so both sections
                // grow at once. The value tells its origin: process 3, number 39 stores 3039.
                if (store.Set(i % 2 ? "Logging" : "", name, SettingValue::Dword(p * 1000 + i)) !=
                    SettingsStatus::Ok)
                    _exit(1);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    // All writers must have ended before the check below, or values still on their way would count
    // as lost.
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsStore store(kKey);
    for (int p = 0; p < kProcesses; ++p) {
        for (int i = 0; i < kValues; ++i) {
            const std::string name = "p" + std::to_string(p) + " v" + std::to_string(i);
            SettingValue v;
            ASSERT_EQ(store.Get(i % 2 ? "Logging" : "", name, v), SettingsStatus::Ok) << name;
            EXPECT_EQ(v.dword, static_cast<uint32_t>(p * 1000 + i));
        }
    }
    // Nothing but the settings file and its lock file is left in the folder.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.Path() + "/Brenvik Inc.")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2);
}

TEST_F(SettingsStoreTest, RelativeXdgConfigHomeIsIgnored) {
    // Overrides the fixture's setting. A relative folder would make the file's place depend on the
    // current directory, so HOME decides instead.
    lvxtest::ScopedEnv rel("XDG_CONFIG_HOME", "relative/config");
    lvxtest::ScopedEnv home("HOME", tmp.Path());
    SettingsStore store(kKey);
    EXPECT_EQ(store.FilePath(), tmp.Path() + "/.config/Brenvik Inc./Lumavex 6.7.1.conf");
    // Neither .config nor the folder below it exists yet, so this Set has to create the whole
    // path.
    ASSERT_EQ(store.Set("", "x", SettingValue::Dword(1)), SettingsStatus::Ok);
}

TEST_F(SettingsStoreTest, UnwritableFolderFailsWithoutDamage) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    SettingsStore store(kKey);
    ASSERT_EQ(store.Set("", "x", SettingValue::Dword(1)), SettingsStatus::Ok);
    // Without write permission on the folder no new file can be created in it, although the
    // existing one can still be read.
    chmod((tmp.Path() + "/Brenvik Inc.").c_str(), 0500);
    EXPECT_EQ(store.Set("", "y", SettingValue::Dword(2)), SettingsStatus::IoError);
    // Restored before the test ends, because entries can only be deleted from a folder that is
    // writable.
    chmod((tmp.Path() + "/Brenvik Inc.").c_str(), 0700);
    SettingValue v;
    EXPECT_EQ(store.Get("", "x", v), SettingsStatus::Ok);
}

TEST_F(SettingsStoreTest, ASaveFailingPartWayLeavesTheOldFileAndNoTemporary) {
    SettingsStore store(kKey);
    ASSERT_EQ(store.Set("", "Amount of solved tasks", SettingValue::Dword(7)), SettingsStatus::Ok);
    const lvxtest::FileState before = lvxtest::FileState::Of(store.FilePath());
    // An empty starting state would make the comparison at the end prove very little.
    ASSERT_FALSE(before.bytes.empty());
    {
        // The new file outgrows what the disk has left.
        lvxtest::ScopedFileSizeLimit limit(before.bytes.size() + 16);
        // The text alone is 4096 bytes, while the limit allows only 16 more than the old file, so
        // the save is cut off after it has begun.
        EXPECT_EQ(store.Set("", "lumavex help path", SettingValue::String(std::string(4096, 'p'))),
                  SettingsStatus::IoError);
    }
    // Compared after the block, once the limit object is gone, so only the effect of the failed
    // save is measured.
    EXPECT_EQ(lvxtest::FileState::Of(store.FilePath()), before);
}
