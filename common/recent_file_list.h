// CRecentFileList: the files a program opened last, newest first, kept in a section of the
// settings ("File1", "File2", ... as the document framework has always stored them).
//
//   CRecentFileList recent(4, "Indexelle\\Recent File List");
//   platform::SettingsStore settings(CRegistry::kKeyName);
//   recent.Load(settings);  ...  recent.Add(path);  ...  recent.Save(settings);
#pragma once

#include <string>
#include <vector>

namespace platform {
class SettingsStore;
}

class CRecentFileList {
public:
    static constexpr const char* kSection = "Recent File List";

    // At most `size` files, under `section` of the settings key (a sub-key's section
    // "Program\\Recent File List" for a program that shares its key with others).
    explicit CRecentFileList(size_t size = 10, std::string section = kSection)
        : m_size(size), m_section(std::move(section)) {}

    // Reads "File1" ... in order, up to the first missing one.
    void Load(platform::SettingsStore& settings);
    // Writes the list, removing the entries beyond it.
    void Save(platform::SettingsStore& settings) const;

    // Puts a file first (moving it when listed), by its absolute path; the oldest falls off the
    // end.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& GetFiles() const { return m_files; }
    size_t GetMaxSize() const { return m_size; }
    const std::string& GetSection() const { return m_section; }

private:
    size_t m_size;
    std::string m_section;
    std::vector<std::string> m_files;
};
