// What the programs do as they start (the report of a damaged settings file or an unusable
// runtime folder) and the numbers of new tasks, which stay unique when the shared counter
// cannot be used.
#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>

#include "common/problem_number.h"
#include "common/program_start.h"
#include "common/registry.h"
#include "common/tests/services_fixture.h"

using lvxtest::PrivateHome;

namespace {

class ProgramStart : public PrivateHome {
protected:
    lvxtest::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", home.Path()};

    // Appends a line that is no value; returns its line number.
    int DamageSettings() {
        CRegistry key;
        EXPECT_TRUE(key.WriteDword(CRegistry::DwordSolvedTasks, 5));
        const std::string sound = lvxtest::ReadFile(SettingsFile());
        lvxtest::WriteFile(SettingsFile(), sound + "\"Broken\"=dword:\n");
        return static_cast<int>(std::count(sound.begin(), sound.end(), '\n')) + 1;
    }
};

TEST_F(ProgramStart, ASoundEnvironmentGivesNoProblem) {
    CRegistry key;
    ASSERT_TRUE(key.WriteDword(CRegistry::DwordSolvedTasks, 5));
    EXPECT_EQ(BeginSuiteProgram(), std::vector<std::string>());
}

TEST_F(ProgramStart, ADamagedSettingsFileIsReportedWithItsPathAndLineAndLeftAsItIs) {
    const int line = DamageSettings();
    const std::string before = lvxtest::ReadFile(SettingsFile());
    const std::vector<std::string> problems = BeginSuiteProgram();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(SettingsFile() + ":" + std::to_string(line) + ": "),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[0].find("run on their defaults"), std::string::npos) << problems[0];
    EXPECT_EQ(lvxtest::ReadFile(SettingsFile()), before);
}

TEST_F(ProgramStart, AnUnusableRuntimeFolderIsReportedWithItsPathAndTheReason) {
    // Where the runtime folder should be lies a plain file.
    lvxtest::WriteFile(home.Path() + "/lumavex", "");
    const std::vector<std::string> problems = BeginSuiteProgram();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(
        problems[0].find("The runtime folder " + home.Path() + "/lumavex: it is not a folder"),
        std::string::npos)
        << problems[0];
}

TEST_F(ProgramStart, ProblemNumbersComeFromTheCounterWhileItCanBeUsed) {
    CRegistry key;
    ASSERT_TRUE(key.WriteDword(CRegistry::DwordSolvedTasks, 41));
    EXPECT_EQ(TakeProblemNumber(), 41u);
    EXPECT_EQ(TakeProblemNumber(), 42u);
}

// A damaged settings file keeps the counter at nothing: the numbers of concurrent clients
// still differ, from each other and from any number the counter gives.
TEST_F(ProgramStart, ProblemNumbersStayUniqueWithoutTheCounter) {
    DamageSettings();
    const std::vector<unsigned long> taken =
        lvxtest::NumbersOfChildren("problem", 4, 100, home.Path());
    const std::set<unsigned long> numbers(taken.begin(), taken.end());
    EXPECT_EQ(taken.size(), 400u);
    EXPECT_EQ(numbers.size(), 400u) << "two clients got the same problem number";
    EXPECT_GE(*numbers.begin(), 0x80000000ul) << "a number a counter could give";
}

} // namespace
