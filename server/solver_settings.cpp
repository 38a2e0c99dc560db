/*
 * Reads and writes the Solver's settings in the shared key and works out their defaults. One
 * process-wide state holds the open key and a count of nested opens; the readers and writers go
 * through WithKey, which takes that key or a temporary one. The load functions open a pair, read
 * with a default, and write the default back for values that must exist from the first start.
 * Folders get an extra test: a stored one is taken only if it exists.
 */
#include "server/solver_settings.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "common/data_folders.h"
#include "common/processor_count.h"
#include "common/registry.h"

namespace {

// The process-wide key of the layer: open while the count is above 0.
struct SKeyState {
    // Guards both key and openCount, so an open, a close and an access from different threads
    // cannot overlap.
    std::mutex mutex;
    std::unique_ptr<CRegistry> key;
    int openCount = 0;
};

SKeyState& KeyState() {
    // Built on the first call and then shared; C++ makes this initialisation thread-safe.
    static SKeyState state;
    return state;
}

// Runs `access` on the open key, or on a key opened for this one call when no pair is open.
template <class Access> bool WithKey(Access access) {
    SKeyState& state = KeyState();
    // The lock is held while access runs, and std::mutex is not recursive: access must not call a
    // Settings_ function, which would lock the same mutex again.
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.key != nullptr)
        return access(*state.key);
    CRegistry key;
    return access(key);
}

// The index of a path value of the key by its name; -1 for any other name.
int PathIndexOf(const char* name) {
    if (name == nullptr)
        return -1;
    for (int i = 0; i < CRegistry::kPathCount; ++i) {
        if (CRegistry::GetPathValueName(i) == name)
            return i;
    }
    return -1;
}

std::string WithSlash(std::string folder) {
    // An empty name stays empty, since a lone '/' would name the root folder.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The load rule shared by the two folders.
std::string LoadFolder(const char* valueName) {
    Settings_Open();
    const std::string fallback = GetSolverDefaultDataFolder();
    std::string folder;
    const bool read = Settings_ReadString(valueName, &folder, fallback);
    // Only the returned text gets its final '/'; the stored value is left as it was.
    if (read && FolderExists(folder)) {
        folder = WithSlash(folder);
    } else {
        folder = fallback;
        // The old stored path is overwritten here, so it does not come back when its folder
        // reappears.
        Settings_WriteString(valueName, folder);
        // False for a folder an earlier run created: the normal case, not a failure.
        CreateFolderPath(folder);
    }
    Settings_Close();
    return folder;
}

} // namespace

int Settings_Open() {
    SKeyState& state = KeyState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.openCount == 0)
        state.key = std::make_unique<CRegistry>();
    return ++state.openCount;
}

int Settings_Close() {
    SKeyState& state = KeyState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // A close without an open leaves the count at 0 instead of making it negative, which would
    // upset the next open.
    if (state.openCount > 0 && --state.openCount == 0)
        state.key.reset();
    return state.openCount;
}

int Settings_GetOpenCount() {
    SKeyState& state = KeyState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.openCount;
}

bool Settings_ReadDword(const char* name, uint32_t* value, uint32_t defaultValue) {
    if (value == nullptr)
        return false;
    *value = defaultValue;
    if (name == nullptr)
        return false;
    return WithKey([&](CRegistry& key) {
        int stored = 0;
        if (!key.ExchangeDword(false, name, &stored))
            return false;
        *value = static_cast<uint32_t>(stored);
        return true;
    });
}

bool Settings_WriteDword(const char* name, uint32_t value) {
    if (name == nullptr)
        return false;
    return WithKey([&](CRegistry& key) {
        int stored = static_cast<int>(value);
        return key.ExchangeDword(true, name, &stored);
    });
}

bool Settings_ReadString(const char* name, std::string* text, const std::string& defaultText) {
    if (text == nullptr)
        return false;
    *text = defaultText;
    const int index = PathIndexOf(name);
    if (index < 0)
        return false;
    return WithKey([&](CRegistry& key) {
        std::string stored;
        if (!key.ReadPath(index, stored))
            return false;
        *text = stored;
        return true;
    });
}

bool Settings_WriteString(const char* name, const std::string& text) {
    const int index = PathIndexOf(name);
    if (index < 0)
        return false;
    return WithKey([&](CRegistry& key) { return key.WritePath(index, text.c_str()); });
}

uint32_t DefaultSolversAmount(uint32_t logicalProcessors) {
    // Testing for more than 1 avoids the unsigned wrap of 0 - 1. So 0 and 1 processors give 1
    // thread, 8 give 7, and 64 give 63, which is clamped to 32.
    const uint32_t spare = logicalProcessors > 1 ? logicalProcessors - 1 : 1;
    return ClampSolversAmount(spare);
}

uint32_t ClampSolversAmount(uint32_t stored) {
    return std::clamp(stored, kMinSolversAmount, kMaxSolversAmount);
}

std::string GetSolverDefaultDataFolder() {
    return GetUserDataFolder() + "Results/";
}

std::string LoadResultsPath() {
    return LoadFolder(CRegistry::GetPathValueName(CRegistry::PathResults).c_str());
}

std::string LoadAutosavePath() {
    return LoadFolder(CRegistry::GetPathValueName(CRegistry::PathSolverAutosave).c_str());
}

SSolverSettings LoadSolverSettings() {
    SSolverSettings settings;
    // The pairs inside the two folder loads nest in this one, so a single key serves the whole
    // load.
    Settings_Open();

    uint32_t value = 0;
    // On a miss, value already holds the default, which is what gets written.
    if (!Settings_ReadDword(kSettingEnableReset, &value, 0))
        Settings_WriteDword(kSettingEnableReset, value);
    settings.enableReset = value != 0;

    if (!Settings_ReadDword(kSettingSendStatus, &value, 1))
        Settings_WriteDword(kSettingSendStatus, value);
    settings.sendStatus = value != 0;

    uint32_t logical = 0;
    CountLogicalProcessors(&logical, nullptr, nullptr);
    if (!Settings_ReadDword(kSettingSolversAmount, &value, DefaultSolversAmount(logical)))
        Settings_WriteDword(kSettingSolversAmount, value);
    settings.solversAmount = ClampSolversAmount(value);

    // Screen positions may lie left of or above the primary screen: the stored DWORD is a
    // signed 32-bit number.
    Settings_ReadDword(kSettingLeft, &value, 0);
    // The cast restores the sign: a stored 4294967286 becomes -10.
    settings.left = static_cast<int32_t>(value);
    Settings_ReadDword(kSettingTop, &value, 0);
    settings.top = static_cast<int32_t>(value);

    settings.resultsFolder = LoadResultsPath();
    settings.autosaveFolder = LoadAutosavePath();
    Settings_Close();
    return settings;
}

void SaveSolverSettingsOnClose(const SSolverSettings& settings) {
    Settings_Open();
    Settings_WriteDword(kSettingSendStatus, settings.sendStatus ? 1 : 0);
    Settings_WriteDword(kSettingLeft, static_cast<uint32_t>(settings.left));
    Settings_WriteDword(kSettingTop, static_cast<uint32_t>(settings.top));
    Settings_Close();
}

bool WriteSolverProgramPath(const std::string& programFile) {
    return Settings_WriteString(CRegistry::GetPathValueName(CRegistry::PathSolver).c_str(),
                                programFile);
}

bool ResetSolvedTaskCounter() {
    // Addresses the counter by its index in the key, and needs no open pair around it.
    return WithKey([](CRegistry& key) { return key.WriteDword(CRegistry::DwordSolvedTasks, 0); });
}
