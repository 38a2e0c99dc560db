// Gives a test program a runtime folder of its own (XDG_RUNTIME_DIR under /tmp), removed when
// the program ends, so that the named objects of test programs running side by side never meet.
//   [[maybe_unused]] ::testing::Environment* const g_runtime =
//       ::testing::AddGlobalTestEnvironment(new lvxtest::PrivateRuntimeFolder("lvx-ipc"));
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace lvxtest {

class PrivateRuntimeFolder : public ::testing::Environment {
public:
    explicit PrivateRuntimeFolder(const char* prefix) : m_prefix(prefix) {}
    void SetUp() override {
        std::string pattern = "/tmp/" + m_prefix + "-XXXXXX";
        std::vector<char> path(pattern.begin(), pattern.end());
        path.push_back('\0');
        ASSERT_NE(::mkdtemp(path.data()), nullptr);
        m_dir = path.data();
        ::setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

private:
    std::string m_prefix;
    std::string m_dir;
};

} // namespace lvxtest
