// The sandbox every test program links: tests that ctest runs side by side are processes of one
// program under one runner's environment, and each must still get settings, data, documents and
// runtime folders of its own, or one test's program instances hear another's (a saved setting
// announced to every instance of the runtime folder, say) and its dialogs ask what no script
// answers.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

const char* const kVariables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR",
                                  "XDG_RUNTIME_DIR"};
const char* const kProbe = "LVX_TEST_SANDBOX_PROBE";

// In a probing run: the four folders this process was given, one "name=path" line each.
TEST(TestSandbox, ShowsItsFoldersWhenProbed) {
    if (std::getenv(kProbe) == nullptr)
        GTEST_SKIP() << "run by EachTestProcessHasFoldersOfItsOwn";
    for (const char* name : kVariables)
        std::printf("sandbox %s=%s\n", name, std::getenv(name));
}

// This program run as ctest runs one of its tests, with this process's environment; the folders
// the run was given.
std::map<std::string, std::string> FoldersOfARun() {
    std::array<char, PATH_MAX> self{};
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    EXPECT_GT(n, 0);
    const std::string command = std::string(kProbe) + "=1 '" +
                                std::string(self.data(), n > 0 ? size_t(n) : 0) +
                                "' --gtest_filter=TestSandbox.ShowsItsFoldersWhenProbed 2>&1";
    std::map<std::string, std::string> folders;
    FILE* out = ::popen(command.c_str(), "r");
    EXPECT_NE(out, nullptr);
    if (out == nullptr)
        return folders;
    char line[4096];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        std::string text(line);
        if (text.rfind("sandbox ", 0) != 0)
            continue;
        text = text.substr(8);
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        const size_t eq = text.find('=');
        if (eq != std::string::npos)
            folders[text.substr(0, eq)] = text.substr(eq + 1);
    }
    EXPECT_EQ(::pclose(out), 0);
    return folders;
}

TEST(TestSandbox, EachTestProcessHasFoldersOfItsOwn) {
    const auto first = FoldersOfARun();
    const auto second = FoldersOfARun();
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 4u);
    for (const char* name : kVariables) {
        const std::string mine = std::getenv(name);
        SCOPED_TRACE(name);
        EXPECT_NE(first.at(name), mine);
        EXPECT_NE(second.at(name), first.at(name));
        // Inside this process's own folders (under ctest, the build tree's test home), and gone
        // with the run that used them.
        EXPECT_EQ(first.at(name).rfind(std::string(std::getenv("LVX_TEST_HOME")) + "/", 0), 0u);
        EXPECT_FALSE(std::filesystem::exists(first.at(name)));
        EXPECT_FALSE(std::filesystem::exists(second.at(name)));
    }
}

} // namespace
