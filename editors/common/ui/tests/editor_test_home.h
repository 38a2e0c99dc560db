// The folders of one editor window test: settings and data of its own (XDG_CONFIG_HOME and
// XDG_DATA_HOME point there for the test's life), and the files it writes.
#pragma once

#include "platform/tests/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lvxtest {

class CEditorTestHome {
public:
    CEditorTestHome()
        : m_config(Make("config")), m_data(Make("data")), m_files(Make("files")),
          m_configEnv("XDG_CONFIG_HOME", m_config.c_str()),
          m_dataEnv("XDG_DATA_HOME", m_data.c_str()) {}

    // A file of these bytes in the test's folder; its path.
    std::string File(const std::string& name, const std::string& bytes) const {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    // The path of a file in the test's folder (not made).
    std::string Path(const std::string& name) const { return m_files + "/" + name; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static bool Exists(const std::string& path) {
        std::error_code error;
        return std::filesystem::exists(path, error);
    }
    const std::string& Files() const { return m_files; }

private:
    std::string Make(const char* name) {
        const std::string path = m_folder.Path() + "/" + name;
        std::filesystem::create_directories(path);
        return path;
    }

    TempFolder m_folder;
    std::string m_config;
    std::string m_data;
    std::string m_files;
    ScopedEnv m_configEnv;
    ScopedEnv m_dataEnv;
};

} // namespace lvxtest
