// CRecentFileList: the projects opened last, newest first, at most ten, kept in the program's
// profile key ("Software\Lumavex 6.7.1\Lumavex", section "Recent File List", values "File1" to
// "File10") beside the product's settings.
#pragma once

#include <string>
#include <vector>

namespace platform {
class SettingsStore;
}

class CRecentFileList {
public:
    static constexpr const char* kProfileKey = "Software\\Lumavex 6.7.1\\Lumavex";
    static constexpr const char* kSection = "Recent File List";

    explicit CRecentFileList(size_t size = 10) : m_size(size) {}

    // Reads "File1" ... in order, up to the first missing one.
    void Load(platform::SettingsStore& profile);
    // Writes the list, removing the entries beyond it.
    void Save(platform::SettingsStore& profile) const;

    // Puts a file first (moving it when listed); the oldest falls off the end.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& GetFiles() const { return m_files; }
    size_t GetMaxSize() const { return m_size; }

private:
    size_t m_size;
    std::vector<std::string> m_files;
};
