// The status-pane block writer, the helper-program launcher and the help opener.
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

#include "common/helper_programs.h"
#include "common/registry.h"
#include "common/status_pane.h"
#include "common/tests/services_fixture.h"
#include "common/ui_switches.h"
#include "common/user_prompt.h"

using lvxtest::PrivateHome;

namespace {

// Records the calls the block writer makes on the pane.
class RecordingPane : public IStatusPane {
public:
    std::vector<std::string> calls;
    void ShowNotice(const std::string& text, bool beep) override {
        calls.push_back("notice:" + text + (beep ? ":beep" : ""));
    }
    void AppendText(const std::string& text) override { calls.push_back("append:" + text); }
};

class StatusPaneTest : public ::testing::Test {
protected:
    RecordingPane pane;
    void SetUp() override { SetStatusPane(&pane); }
    void TearDown() override { SetStatusPane(nullptr); }
};

bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && st.st_size > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<std::string> SplitNul(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\0') {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

} // namespace

TEST_F(StatusPaneTest, LinesOutsideABlockAreDropped) {
    WriteStatusPane("lost", 0);
    WriteStatusPane(nullptr, 2);
    EXPECT_TRUE(pane.calls.empty());
}

TEST_F(StatusPaneTest, FirstLineOfABlockClearsThePane) {
    WriteStatusPane(nullptr, 1);
    WriteStatusPane("one", 0);
    WriteStatusPane("two", 0);
    WriteStatusPane(nullptr, 0);
    WriteStatusPane(nullptr, 2);
    EXPECT_EQ(pane.calls, (std::vector<std::string>{"notice:", "append:one", "append:two"}));
}

TEST_F(StatusPaneTest, NestedBlocksCollectIntoTheOutermost) {
    WriteStatusPane("Checking", 1);
    WriteStatusPane(nullptr, 1);
    WriteStatusPane("inner", 0);
    WriteStatusPane("not yet", 2); // closes the inner block only: no text appended
    WriteStatusPane("after", 0);
    WriteStatusPane("done", 2);
    WriteStatusPane("lost", 0);
    WriteStatusPane("ignored", 7);
    EXPECT_EQ(pane.calls, (std::vector<std::string>{"notice:Checking", "append:inner",
                                                    "append:after", "append:done"}));
}

TEST(StatusPane, WithoutAPaneNothingHappensAndDepthIsKept) {
    SetStatusPane(nullptr);
    WriteStatusPane("x", 1);
    WriteStatusPane("y", 0);
    std::ostringstream out;
    CConsoleStatusPane console(out);
    SetStatusPane(&console);
    WriteStatusPane("head", 1);
    WriteStatusPane("line", 0);
    WriteStatusPane(nullptr, 2);
    SetStatusPane(nullptr);
    EXPECT_EQ(out.str(), "head\nline\n");
}

TEST(UiSwitches, KillFocusSwitch) {
    EXPECT_EQ(KillFocusCheckEnabled(false, 5), 0);
    EXPECT_EQ(KillFocusCheckEnabled(true, 1), 1);
    EXPECT_EQ(KillFocusCheckEnabled(false, 0), 1);
    EXPECT_EQ(KillFocusCheckEnabled(true, 0), 0);
    EXPECT_TRUE(IsComCtl471OrLater());
}

namespace {

class ScriptedPrompt : public IUserPrompt {
public:
    std::vector<std::string> answers;
    std::vector<bool> verdicts;
    std::string title;
    int asked = 0;
    EFolderChoice ChooseFolder(const std::string& t, const std::string&,
                               const std::function<bool(const std::string&)>& acceptable,
                               std::string& folder) override {
        ++asked;
        title = t;
        for (const std::string& a : answers) {
            const bool ok = acceptable(a);
            verdicts.push_back(ok);
            if (ok) {
                folder = a;
                return EFolderChoice::Chosen;
            }
        }
        return EFolderChoice::Cancelled;
    }
};

// The launcher tests start the child program under the name of a sibling program.
class LauncherTest : public PrivateHome {
protected:
    ScriptedPrompt prompt;
    std::string programs = home.Path() + "/programs";
    std::string empty = home.Path() + "/empty";
    void SetUp() override {
        std::filesystem::create_directories(programs);
        std::filesystem::create_directories(empty);
        std::filesystem::copy_file(lvxtest::kChild, programs + "/sulcarel");
        SetUserPrompt(&prompt);
    }
    void TearDown() override { SetUserPrompt(nullptr); }
};

} // namespace

TEST_F(LauncherTest, PromptsForTheFolderStartsAndStoresIt) {
    const std::string out = home.Path() + "/args";
    prompt.answers = {empty, programs};
    const std::string arguments = "args " + out + " one  two";
    EXPECT_EQ(LaunchHelperProgram(CRegistry::PathSulcarel, "sulcarel", arguments.c_str(),
                                  "sulcarel", "Where is Sulcarel?"),
              LaunchStarted);
    EXPECT_EQ(prompt.title, "Where is Sulcarel?");
    EXPECT_EQ(prompt.verdicts, (std::vector<bool>{false, true}))
        << "a folder without the program must not be accepted";
    ASSERT_TRUE(WaitForFile(out));
    EXPECT_EQ(SplitNul(lvxtest::ReadFile(out)), (std::vector<std::string>{"one", "two"}));
    CRegistry registry;
    std::string stored;
    ASSERT_TRUE(registry.ReadPath(CRegistry::PathSulcarel, stored));
    EXPECT_EQ(stored, programs + "/");

    // Next time the stored folder is used without asking.
    prompt.asked = 0;
    const std::string again = "args " + home.Path() + "/again second";
    EXPECT_EQ(LaunchHelperProgram(CRegistry::PathSulcarel, "sulcarel", again.c_str(), "sulcarel",
                                  nullptr),
              LaunchStarted);
    EXPECT_EQ(prompt.asked, 0);
    EXPECT_TRUE(WaitForFile(home.Path() + "/again"));
}

TEST_F(LauncherTest, CancelledPromptStartsNothing) {
    prompt.answers = {empty};
    EXPECT_EQ(
        LaunchHelperProgram(CRegistry::PathIndexelle, "indexelle", nullptr, "indexelle", nullptr),
        LaunchCancelled);
    EXPECT_EQ(prompt.title, "Choose folder");
    SetUserPrompt(nullptr);
    EXPECT_EQ(
        LaunchHelperProgram(CRegistry::PathIndexelle, "indexelle", nullptr, "indexelle", nullptr),
        LaunchCancelled)
        << "without a prompt nobody can answer";
}

TEST_F(LauncherTest, SolverPathIsAFullProgramPathAndAChosenFolderIsNotStored) {
    std::filesystem::copy_file(lvxtest::kChild, programs + "/lumavex-solver");
    prompt.answers = {programs};
    const std::string out = home.Path() + "/solver-args";
    const std::string arguments = "args " + out + " /minimize";
    EXPECT_EQ(LaunchHelperProgram(CRegistry::PathSolver, nullptr, arguments.c_str(),
                                  "lumavex-solver", nullptr),
              LaunchStarted);
    ASSERT_TRUE(WaitForFile(out));
    EXPECT_EQ(SplitNul(lvxtest::ReadFile(out)), (std::vector<std::string>{"/minimize"}));
    CRegistry registry;
    std::string stored;
    EXPECT_FALSE(registry.ReadPath(CRegistry::PathSolver, stored))
        << "the Solver records its own path";
}

TEST_F(LauncherTest, StoredValuesThatNameNoExecutableFileFail) {
    const std::string marker = home.Path() + "/ran";
    lvxtest::WriteFile(programs + "/data.txt", "text");
    const std::vector<std::string> bad = {
        "C:\\Program Files\\Lumavex\\Solver.exe", programs + "/data.txt", programs,
        "/bin/sh -c 'touch " + marker + "'",      "touch " + marker,      "",
    };
    for (const std::string& value : bad) {
        CRegistry registry;
        ASSERT_TRUE(registry.WritePath(CRegistry::PathSolver, value.c_str()));
        EXPECT_EQ(LaunchHelperProgram(CRegistry::PathSolver, nullptr, "/minimize", "lumavex-solver",
                                      nullptr),
                  LaunchFailed)
            << value;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a setting must never run a command line";
    // The callers' recovery: delete the value and ask again.
    CRegistry registry;
    registry.DeletePath(CRegistry::PathSolver);
    prompt.answers = {empty};
    EXPECT_EQ(
        LaunchHelperProgram(CRegistry::PathSolver, nullptr, "/minimize", "lumavex-solver", nullptr),
        LaunchCancelled);
}

TEST_F(LauncherTest, AProgramBesideTheRunningOneStartsWithoutAQuestion) {
    // As an install lays them out: the editors and the Solver in the folder of Lumavex.
    std::filesystem::copy_file(lvxtest::kChild, programs + "/lumavex-solver");
    prompt.answers = {empty};
    struct SCase {
        int pathIndex;
        const char* programFile;
        const char* requiredFile;
    };
    const SCase cases[] = {{CRegistry::PathSulcarel, "sulcarel", "sulcarel"},
                           {CRegistry::PathSolver, nullptr, "lumavex-solver"}};
    for (const SCase& c : cases) {
        const std::string out = home.Path() + "/beside-" + c.requiredFile;
        const std::string arguments = "args " + out + " /minimize";
        prompt.asked = 0;
        EXPECT_EQ(LaunchHelperProgramBeside(programs, c.pathIndex, c.programFile, arguments.c_str(),
                                            c.requiredFile, nullptr),
                  LaunchStarted)
            << c.requiredFile;
        EXPECT_EQ(prompt.asked, 0) << c.requiredFile;
        EXPECT_TRUE(WaitForFile(out)) << c.requiredFile;
        CRegistry registry;
        std::string stored;
        EXPECT_FALSE(registry.ReadPath(c.pathIndex, stored)) << c.requiredFile;
    }
    // Not beside it: the user is asked, as before.
    EXPECT_EQ(LaunchHelperProgramBeside(programs, CRegistry::PathIndexelle, "indexelle", nullptr,
                                        "indexelle", nullptr),
              LaunchCancelled);
    EXPECT_EQ(prompt.asked, 1);
    // A folder the settings name comes first.
    const std::string other = home.Path() + "/other";
    std::filesystem::create_directories(other);
    std::filesystem::copy_file(lvxtest::kChild, other + "/sulcarel");
    ASSERT_TRUE(CRegistry().WritePath(CRegistry::PathSulcarel, (other + "/").c_str()));
    std::filesystem::remove(programs + "/sulcarel");
    const std::string out = home.Path() + "/from-settings";
    const std::string arguments = "args " + out + " settings";
    EXPECT_EQ(LaunchHelperProgramBeside(empty, CRegistry::PathSulcarel, "sulcarel",
                                        arguments.c_str(), "sulcarel", nullptr),
              LaunchStarted);
    EXPECT_TRUE(WaitForFile(out));
}

TEST_F(PrivateHome, HelpTopicResolvesToAFileUrlOfAnExistingPage) {
    const std::string help = home.Path() + "/help folder/";
    std::filesystem::create_directories(help + "Lumavex Help/html");
    lvxtest::WriteFile(help + "Lumavex Help/html/light.htm", "<html/>");
    std::string url;
    ASSERT_TRUE(ResolveHelpTopic(help, "html/light.htm#angles", "Lumavex Help", url));
    EXPECT_EQ(url, "file://" + home.Path() + "/help%20folder/Lumavex%20Help/html/light.htm#angles");
    EXPECT_FALSE(ResolveHelpTopic(help, "html/missing.htm", "Lumavex Help", url));
    EXPECT_FALSE(ResolveHelpTopic(help, "html/light.htm", "Sulcarel Help", url));
    EXPECT_FALSE(ResolveHelpTopic("", "html/light.htm", "Lumavex Help", url))
        << "a relative page is no page";
    EXPECT_FALSE(ResolveHelpTopic(help, nullptr, "Lumavex Help", url));

    // With the help folder set, ShowHelpTopic hands the URL to the desktop viewer.
    CRegistry registry;
    ASSERT_TRUE(registry.WritePath(CRegistry::PathHelp, help.c_str()));
    const std::string bin = home.Path() + "/bin";
    std::filesystem::create_directories(bin);
    lvxtest::WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"" + home.Path() +
                                              "/seen.tmp\"\n/bin/mv \"" + home.Path() +
                                              "/seen.tmp\" \"" + home.Path() + "/seen\"\n");
    chmod((bin + "/xdg-open").c_str(), 0755);
    lvxtest::ScopedEnv path("PATH", bin);
    EXPECT_FALSE(ShowHelpTopic("html/missing.htm"));
    ASSERT_TRUE(ShowHelpTopic("html/light.htm"));
    ASSERT_TRUE(WaitForFile(home.Path() + "/seen"));
    EXPECT_EQ(lvxtest::ReadFile(home.Path() + "/seen"),
              "file://" + home.Path() + "/help%20folder/Lumavex%20Help/html/light.htm\n");
}
