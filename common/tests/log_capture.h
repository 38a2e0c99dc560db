// Test helper: the diagnostic log of one component turned on for a test's life, in private
// settings and data folders, under a log session of that component (as the program would
// have), and the texts of the records written.
#pragma once

#include "common/log_session.h"
#include "common/registry.h"
#include "platform/settings_store.h"
#include "platform/tests/temp_folder.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace lvxtest {

class CLogCapture {
public:
    explicit CLogCapture(const char* component) : m_component(component) {
        SetLevels(1);
        m_session = std::make_unique<CLogSession>(component);
    }
    ~CLogCapture() {
        m_session.reset();
        // The levels are process-wide: leave the log off for the tests that follow.
        SetLevels(0);
        ReadLogSettings();
    }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    // The text of every record of the component's log so far, in order (the date, process
    // and thread head cut off).
    std::vector<std::string> Texts() const {
        std::ifstream in(GetLogFolder() + m_component + ".log", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string all = ss.str();
        std::vector<std::string> texts;
        size_t start = 0;
        for (size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2) {
            const std::string line = all.substr(start, end - start);
            const size_t tab = line.find('\t');
            if (tab != std::string::npos)
                texts.push_back(line.substr(tab + 1));
        }
        return texts;
    }
    // The first record that holds `part`, or an empty text.
    std::string Find(const std::string& part) const {
        for (const std::string& t : Texts())
            if (t.find(part) != std::string::npos)
                return t;
        return std::string();
    }

private:
    void SetLevels(uint32_t level) {
        platform::SettingsStore key(CRegistry::kKeyName);
        key.Set("Logging", "Timeout", platform::SettingValue::Dword(5000));
        key.Set("Logging", "CommonLog Timeout", platform::SettingValue::Dword(5000));
        key.Set("Logging", m_component + " Level", platform::SettingValue::Dword(level));
    }

    std::string m_component;
    TempFolder m_home;
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_home.Path() + "/config"};
    ScopedEnv m_data{"XDG_DATA_HOME", m_home.Path() + "/data"};
    std::unique_ptr<CLogSession> m_session;
};

} // namespace lvxtest
