// Linked into every test program (lvx_add_test): the program's tests keep their settings,
// data, documents and runtime objects in folders of their own, however the program is run.
// Under ctest the runner points XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_DOCUMENTS_DIR and
// XDG_RUNTIME_DIR into the build tree's test-home of the program and names it in LVX_TEST_HOME;
// those folders are kept. Run any other way (the program started by hand, from a debugger),
// the four variables are pointed into a new private folder before the first test, and the
// folder goes when the tests end: no test reads or writes the user's own settings, or meets
// the user's running programs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kFolders[][2] = {{"XDG_CONFIG_HOME", "config"},
                                   {"XDG_DATA_HOME", "data"},
                                   {"XDG_DOCUMENTS_DIR", "documents"},
                                   {"XDG_RUNTIME_DIR", "run"}};

// True when every variable names a folder inside the runner's test home.
bool InRunnersHome() {
    const char* home = std::getenv("LVX_TEST_HOME");
    if (home == nullptr || *home == '\0')
        return false;
    const std::string prefix = std::string(home) + "/";
    for (const auto& folder : kFolders) {
        const char* value = std::getenv(folder[0]);
        if (value == nullptr || std::string(value).rfind(prefix, 0) != 0)
            return false;
    }
    return true;
}

class CSettingsSandbox : public ::testing::Environment {
public:
    void SetUp() override {
        if (InRunnersHome())
            return;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/lvx-test-home-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            // No private folder: no test may run against the user's own.
            std::fprintf(stderr, "test settings sandbox: no private folder can be made\n");
            std::_Exit(1);
        }
        m_folder = pattern;
        for (const auto& folder : kFolders) {
            const std::string path = m_folder + "/" + folder[1];
            ::mkdir(path.c_str(), 0700);
            ::setenv(folder[0], path.c_str(), 1);
        }
        ::setenv("LVX_TEST_HOME", m_folder.c_str(), 1);
    }
    void TearDown() override {
        if (m_folder.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::string m_folder;
};

[[maybe_unused]] ::testing::Environment* const kSandbox =
    ::testing::AddGlobalTestEnvironment(new CSettingsSandbox);

} // namespace
