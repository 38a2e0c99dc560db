// Linked into every test program (lvx_add_test): the program's tests keep their settings,
// data, documents and runtime objects in folders of their own, however the program is run.
// XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_DOCUMENTS_DIR and XDG_RUNTIME_DIR are pointed into a new
// private folder before the first test, and the folder goes when the tests end. Under ctest
// that folder lies in the build tree's test-home of the program (LVX_TEST_HOME); run any other
// way (by hand, from a debugger) it lies in the temporary folder. No test reads or writes the
// user's own settings or meets the user's running programs, and tests that ctest runs side by
// side do not meet each other either: each is a process of its own, and instances of the
// programs register with the runtime folder's instance table and tell each other of saved
// settings, which a test next door must not hear.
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

// The runner's test home when it set the four variables inside it, else empty.
std::string RunnersHome() {
    const char* home = std::getenv("LVX_TEST_HOME");
    if (home == nullptr || *home == '\0')
        return std::string();
    const std::string prefix = std::string(home) + "/";
    for (const auto& folder : kFolders) {
        const char* value = std::getenv(folder[0]);
        if (value == nullptr || std::string(value).rfind(prefix, 0) != 0)
            return std::string();
    }
    return home;
}

class CSettingsSandbox : public ::testing::Environment {
public:
    void SetUp() override {
        std::string parent = RunnersHome();
        // A second process a test starts to meet its first (two instances of a program) is
        // given the first's folders and told to keep them.
        if (!parent.empty() && std::getenv("LVX_TEST_KEEP_FOLDERS") != nullptr)
            return;
        if (parent.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            parent = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        }
        std::string pattern = parent + "/lvx-test-home-XXXXXX";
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
