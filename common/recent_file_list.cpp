/*
 * Keeps the list in memory, newest first, and touches the settings only in Load and Save, so a
 * change made by Add or Remove lasts only once Save is called.
 */
#include "common/recent_file_list.h"

#include "common/data_folders.h"
#include "platform/settings_store.h"

#include <algorithm>

namespace {

std::string ValueName(size_t index) {
    return "File" + std::to_string(index + 1);
}

} // namespace

void CRecentFileList::Load(platform::SettingsStore& settings) {
    m_files.clear();
    for (size_t i = 0; i < m_size; ++i) {
        platform::SettingValue value;
        // An entry of another type or with empty text ends the list just as a missing one does.
        if (settings.Get(m_section, ValueName(i), value) != platform::SettingsStatus::Ok ||
            value.type != platform::SettingType::String || value.text.empty())
            break;
        m_files.push_back(value.text);
    }
}

void CRecentFileList::Save(platform::SettingsStore& settings) const {
    for (size_t i = 0; i < m_size; ++i) {
        if (i < m_files.size())
            settings.Set(m_section, ValueName(i), platform::SettingValue::String(m_files[i]));
        else
            settings.Remove(m_section, ValueName(i));
    }
}

void CRecentFileList::Add(const std::string& name) {
    if (name.empty() || m_size == 0)
        return;
    // A relative name would name another file once the current folder moves.
    const std::string path = MakeAbsolutePath(name);
    // Dropping the old entry first leaves this path listed once; Remove matches the exact text, so
    // it needs the absolute form.
    Remove(path);
    m_files.insert(m_files.begin(), path);
    if (m_files.size() > m_size)
        m_files.resize(m_size);
}

void CRecentFileList::Remove(const std::string& path) {
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
}
