// Test support of the application's window tests: a private home (settings, data, documents)
// per test, the stored values read back, and the application started and closed in the test
// process as the program does it.
#pragma once

#include "common/registry.h"
#include "common/ui/tests/gui_test_support.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/project_app.h"
#include "platform/settings_store.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lvxtest {

// The folders of one test: tests of one program run side by side. The start moves the current
// folder into the documents, so the screenshots are sent to the folder the test began in, and
// the test ends back there.
class AppHome {
public:
    AppHome()
        : m_start(std::filesystem::current_path()), m_config(Make("config")), m_data(Make("data")),
          m_documents(Make("documents")), m_configEnv("XDG_CONFIG_HOME", m_config.c_str()),
          m_dataEnv("XDG_DATA_HOME", m_data.c_str()),
          m_documentsEnv("XDG_DOCUMENTS_DIR", m_documents.c_str()),
          m_screenshotEnv("LVX_SCREENSHOT_DIR", ScreenshotFolder(m_start)) {}
    ~AppHome() {
        std::error_code ignored;
        std::filesystem::current_path(m_start, ignored);
    }

    const std::string& Data() const { return m_data; }
    const std::string& Documents() const { return m_documents; }
    std::string Path() const { return m_folder.Path(); }

    // A stored DWORD of the product key.
    std::optional<uint32_t> Dword(const std::string& name) const {
        platform::SettingsStore key(CRegistry::kKeyName);
        platform::SettingValue value;
        if (key.Get("", name, value) != platform::SettingsStatus::Ok ||
            value.type != platform::SettingType::Dword)
            return std::nullopt;
        return value.dword;
    }
    std::vector<uint8_t> Binary(const std::string& name) const {
        platform::SettingsStore key(CRegistry::kKeyName);
        platform::SettingValue value;
        if (key.Get("", name, value) != platform::SettingsStatus::Ok)
            return {};
        return value.bytes;
    }
    void SetDword(const std::string& name, uint32_t value) const {
        platform::SettingsStore key(CRegistry::kKeyName);
        ASSERT_EQ(key.Set("", name, platform::SettingValue::Dword(value)),
                  platform::SettingsStatus::Ok);
    }

private:
    static std::string ScreenshotFolder(const std::filesystem::path& start) {
        if (const char* chosen = std::getenv("LVX_SCREENSHOT_DIR"))
            return chosen;
        return (start / "screenshots").string();
    }
    std::string Make(const char* name) {
        const std::string path = m_folder.Path() + "/" + name;
        std::filesystem::create_directories(path);
        return path;
    }

    std::filesystem::path m_start;
    TempFolder m_folder;
    std::string m_config;
    std::string m_data;
    std::string m_documents;
    ScopedEnv m_configEnv;
    ScopedEnv m_dataEnv;
    ScopedEnv m_documentsEnv;
    ScopedEnv m_screenshotEnv;
};

// Starts the application with the arguments after the program name; true when it runs with
// its window shown.
inline bool StartApp(CProjectApp& app, std::vector<std::string> args = {}) {
    std::vector<const char*> argv{"lumavex"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    if (!app.InitInstance(static_cast<int>(argv.size()) - 1, argv.data()))
        return false;
    return PumpUntil([&] { return app.GetMainFrame()->IsShownOnScreen(); });
}

// Closes the window as the user does and runs the shut-down; the exit code.
inline int CloseApp(CProjectApp& app) {
    if (CMainFrame* frame = app.GetMainFrame()) {
        frame->Close();
        EXPECT_TRUE(PumpUntil([&] { return app.GetMainFrame() == nullptr; }));
    }
    return app.ExitInstance();
}

} // namespace lvxtest
