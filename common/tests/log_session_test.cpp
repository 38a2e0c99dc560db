// The diagnostic log: its settings, line form, record reshaping, lock time-outs, roll-over and
// two programs logging into one component at once.
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <set>
#include <unistd.h>

#include "common/log_session.h"
#include "common/registry.h"
#include "common/tests/services_fixture.h"
#include "platform/named_mutex.h"
#include "platform/settings_store.h"

using lvxtest::PrivateHome;
using platform::SettingValue;

namespace {

class LogTest : public PrivateHome {
protected:
    platform::SettingsStore key{CRegistry::kKeyName};
    // Each test's locks in its own runtime folder.
    lvxtest::TempFolder run;
    lvxtest::ScopedEnv runEnv{"XDG_RUNTIME_DIR", run.Path()};

    void Set(const char* name, uint32_t value) {
        ASSERT_EQ(key.Set("Logging", name, SettingValue::Dword(value)),
                  platform::SettingsStatus::Ok);
    }
    void TurnOn(uint32_t timeout = 5000) {
        Set("Timeout", timeout);
        Set("CommonLog Timeout", timeout);
        Set("Lumavex Level", 1);
        Set("BrenvikCommon Level", 1);
    }
    std::string LogFile(const char* component) const { return UserData() + component + ".log"; }
    std::vector<std::string> LogLines(const char* component) const {
        return lvxtest::Lines(lvxtest::ReadFile(LogFile(component)), "\r\n");
    }
};

// "MM/DD/YYYY  hh:mm:ss  PID:<hex>  TID:<hex>\t<text>"
const std::regex kLineHead(
    R"((\d\d)/(\d\d)/(\d{4})  (\d\d):(\d\d):(\d\d)  PID:([0-9A-F]+)  TID:([0-9A-F]+)	(.*))");

std::string TextOf(const std::string& line) {
    std::smatch m;
    return std::regex_match(line, m, kLineHead) ? m[9].str() : "<malformed: " + line + ">";
}

} // namespace

TEST(LogComponents, TableAndExactNames) {
    EXPECT_EQ(GetLogComponentIndex("BrenvikCommon"), 0);
    EXPECT_EQ(GetLogComponentIndex("Solver"), 1);
    EXPECT_EQ(GetLogComponentIndex("Lumavex"), 2);
    EXPECT_EQ(GetLogComponentIndex("lumavex"), -1);
    EXPECT_EQ(GetLogComponentIndex("Sulcarel"), -1);
    EXPECT_EQ(GetLogComponentIndex(nullptr), -1);
    EXPECT_EQ(LogSourceName("/work/main/gui/view3d/scene.cpp"), std::string("scene.cpp"));
    EXPECT_EQ(LogSourceName("C:\\src\\View.cpp"), std::string("View.cpp"));
}

TEST(LogRecords, LocationReshaping) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"draw(): 3 items  ###  scene.cpp: 12", "draw(): 3 items  ###    scene.cpp: 12"},
        {"x###C:\\work\\Lumavex\\src\\View: 12", "x###  src\\View: 12"},
        {"x###/work/Lumavex/gui/view.cpp: 7", "x###  gui/view.cpp: 7"},
        {"a ### b ### /home/Lumavex/c.cpp: 1", "a ### b ###  c.cpp: 1"}, // the last "###"
        {"no location here", "no location here"},
        {"x### /Lumavex/a/Lumavex/b.cpp: 2", "x###  b.cpp: 2"}, // its last folder
        // A file named after the product is no folder of the path.
        {"x###  LumavexDoc.cpp: 9", "x###    LumavexDoc.cpp: 9"},
        {"x###  /src/Lumavex", "x###    /src/Lumavex"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReshapeLogRecord(c.text), c.written) << c.text;
}

TEST_F(LogTest, BothTimeoutsAreNeededOrNothingIsLogged) {
    Set("Timeout", 1000);
    Set("Lumavex Level", 1);
    Set("BrenvikCommon Level", 1);
    {
        CLogSession session("Lumavex");
        EXPECT_EQ(GetLogLevel("Lumavex"), 0u);
        LVX_LOG_TRACE("Lumavex", "lost");
    }
    EXPECT_FALSE(std::filesystem::exists(UserData()));
}

TEST_F(LogTest, OwnLogWithoutCommonLevelAndTheLineForm) {
    Set("Timeout", 1000);
    Set("CommonLog Timeout", 1000);
    Set("Lumavex Level", 1);
    Set("Solver Level", 0);
    {
        CLogSession session("Lumavex");
        LVX_LOG_TRACE("Lumavex", "view " << 3 << " drawn");
        const int line = __LINE__ - 1;
        CLogLine("Solver") << "off" << logend;
        // Text beyond the record's limit is cut.
        CLogLine("Lumavex") << std::string(3000, 'x') << logend;
        const std::vector<std::string> lines = LogLines("Lumavex");
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(TextOf(lines[0]), "Lumavex started...");
        EXPECT_EQ(TextOf(lines[1]),
                  "TestBody(): view 3 drawn  ###    log_session_test.cpp: " + std::to_string(line));
        EXPECT_EQ(TextOf(lines[2]), std::string(2047, 'x'));
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[0], m, kLineHead));
        EXPECT_EQ(std::stoul(m[7].str(), nullptr, 16), static_cast<unsigned long>(getpid()));
        const int month = std::stoi(m[1].str()), day = std::stoi(m[2].str());
        EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31) << lines[0];
    }
    EXPECT_FALSE(std::filesystem::exists(LogFile("BrenvikCommon")));
    EXPECT_FALSE(std::filesystem::exists(LogFile("Solver")));
    // The stop line ends with two empty lines; every line ends with CR LF.
    const std::string text = lvxtest::ReadFile(LogFile("Lumavex"));
    EXPECT_EQ(text.substr(text.size() - 24), "Lumavex stopped...\r\n\r\n\r\n");
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);
}

TEST_F(LogTest, TimeoutIsRecordedInTheCommonLogAndTheRecordStillWritten) {
    TurnOn(50);
    CLogSession session("Lumavex");
    {
        // Another holder of the component's lock (a second object excludes like another
        // process would).
        platform::NamedMutex other(std::string(kLogMutexPrefix) + "Lumavex");
        ASSERT_TRUE(other.Lock(0));
        CLogLine("Lumavex") << "late" << logend;
        other.Unlock();
    }
    const std::vector<std::string> common = LogLines("BrenvikCommon");
    ASSERT_EQ(common.size(), 2u);
    EXPECT_EQ(TextOf(common[0]), "Lumavex started...");
    EXPECT_EQ(TextOf(common[1]), "Timeout while waiting for Lumavex to free");
    const std::vector<std::string> own = LogLines("Lumavex");
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(TextOf(own[1]), "late");
}

TEST_F(LogTest, CommonLockTimeoutDoesNotWaitAgain) {
    TurnOn(50);
    CLogSession session("Lumavex");
    platform::NamedMutex other(std::string(kLogMutexPrefix) + "BrenvikCommon");
    ASSERT_TRUE(other.Lock(0));
    const auto t0 = std::chrono::steady_clock::now();
    CLogLine("BrenvikCommon") << "common record" << logend;
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    other.Unlock();
    const std::vector<std::string> common = LogLines("BrenvikCommon");
    ASSERT_EQ(common.size(), 3u);
    EXPECT_EQ(TextOf(common[1]), "Timeout while waiting for BrenvikCommon to free");
    EXPECT_EQ(TextOf(common[2]), "common record");
}

TEST_F(LogTest, AbandonedRecordReleasesItsLockAndIsNotWritten) {
    TurnOn();
    CLogSession session("Lumavex");
    try {
        CLogLine line("Lumavex");
        line << "half a record";
        throw std::runtime_error("failure while building the record");
    } catch (const std::runtime_error&) {
    }
    platform::NamedMutex other(std::string(kLogMutexPrefix) + "Lumavex");
    EXPECT_TRUE(other.Lock(0)) << "the abandoned record kept the lock";
    other.Unlock();
    EXPECT_EQ(LogLines("Lumavex").size(), 1u);
}

TEST_F(LogTest, FileBeyondTheLimitIsStartedAnew) {
    TurnOn();
    CLogSession session("Lumavex");
    const std::string file = LogFile("Lumavex");
    for (const uint64_t size : {kLogRollOverSize, kLogRollOverSize + 1}) {
        // A sparse file of the given size stands for a long-grown log.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
        ::close(fd);
        CLogLine("Lumavex") << "next" << logend;
        const uint64_t now = std::filesystem::file_size(file);
        if (size == kLogRollOverSize)
            EXPECT_GT(now, size) << "a file of exactly the limit is appended to";
        else
            EXPECT_LT(now, 200u) << "a file past the limit starts anew";
    }
    EXPECT_EQ(TextOf(LogLines("Lumavex")[0]), "next");
}

TEST_F(LogTest, TwoProgramsLoggingAtOnceLeaveEveryRecordIntact) {
    TurnOn();
    std::vector<int> pids;
    for (int p = 0; p < 2; ++p) {
        int pid = 0;
        ASSERT_TRUE(platform::StartProgram(lvxtest::kChild, {"log", "1000"}, false, &pid));
        pids.push_back(pid);
    }
    for (int pid : pids) {
        int code = -1;
        ASSERT_TRUE(platform::WaitProgram(pid, &code));
        EXPECT_EQ(code, 0);
    }
    const std::regex record(R"(main\(\): record (\d+) of (\d+)  ###    services_child\.cpp: \d+)");
    std::map<int, std::set<int>> seen;
    int starts = 0, stops = 0, empties = 0;
    for (const std::string& line : LogLines("Lumavex")) {
        if (line.empty()) {
            ++empties;
            continue;
        }
        const std::string text = TextOf(line);
        std::smatch m;
        if (text == "Lumavex started...")
            ++starts;
        else if (text == "Lumavex stopped...")
            ++stops;
        else if (std::regex_match(text, m, record))
            seen[std::stoi(m[2].str())].insert(std::stoi(m[1].str()));
        else
            ADD_FAILURE() << "damaged line: " << line;
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(empties, 4);
    ASSERT_EQ(seen.size(), 2u);
    for (const int pid : pids)
        EXPECT_EQ(seen[pid].size(), 1000u) << "records of " << pid;
    const std::vector<std::string> common = LogLines("BrenvikCommon");
    int commonStarts = 0;
    for (const std::string& line : common)
        commonStarts += TextOf(line) == "Lumavex started...";
    EXPECT_EQ(commonStarts, 2);
}
