/*
 * Reads and writes named values through one SettingsStore, held in m_key only when the file passed
 * its check in Open. The index-based calls look the value name up in one of two tables, while the
 * Exchange calls take the name directly and use one function for both loading and saving. With
 * m_key null, reads and writes do nothing to the store. The window and splitter calls go through
 * ExchangeDword, and tool-bar records are saved through ExchangeBinary.
 */
#include "common/registry.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/settings_store.h"

using platform::SettingsStatus;
using platform::SettingsStore;
using platform::SettingType;
using platform::SettingValue;

namespace {

// Indexed by EPathValue, so the order here must follow the enum; a moved entry would make programs
// read and write another setting's value.
const char* const kPathNames[CRegistry::kPathCount] = {
    "Lumavex Solver Path",
    "Lumavex Results Path",
    "Lumavex Solver Autosave Path",
    "Lumavex Indexelle Path",
    "Lumavex Sulcarel Path",
    "Lumavex RI Libraries Path",
    "Lumavex Profile Libraries Path",
    "Lumavex Help Path",
    "Lumavex Exports Path",
    "Lumavex Projects Path",
    "Lumavex Vestrel Path",
};

// Indexed by EDwordValue, in the same order as that enum.
const char* const kDwordNames[CRegistry::kDwordCount] = {
    "Amount of solved tasks", "Printing.Left margin",   "Printing.Right margin",
    "Printing.Top margin",    "Printing.Bottom margin", "Printing.Options",
    "OpenGL.Indirect",
};

} // namespace

CRegistry::CRegistry() {
    Open();
}

// Defined here, where SettingsStore is a complete type, because the unique_ptr member cannot
// delete a type that is only forward-declared in the header.
CRegistry::~CRegistry() = default;

// The old key is dropped first and the new one is stored only after its check, so a failed
// reopening leaves the object closed instead of on its former key.
int CRegistry::Open() {
    m_key.reset();
    auto key = std::make_unique<SettingsStore>(kKeyName);
    if (key->FilePath().empty()) {
        m_problem = "no configuration folder (neither XDG_CONFIG_HOME nor HOME is set)";
        return ENOENT;
    }
    // A damaged file keeps the key closed: the programs run on their defaults and the file is
    // left for the user to repair, never emptied by a write.
    if (key->Check() != SettingsStatus::Ok) {
        m_problem = key->Problem();
        return EIO;
    }
    m_problem.clear();
    m_key = std::move(key);
    return 0;
}

// While the key is open, the store's own message comes first, since it can tell of a failure later
// than Open. With the key closed, m_problem holds the reason Open gave.
std::string CRegistry::GetProblem() const {
    if (m_key != nullptr && !m_key->Problem().empty())
        return m_key->Problem();
    return m_problem;
}

std::string CRegistry::GetPathValueName(int index) {
    // An index outside the table gives an empty name, which the calls below treat as a refusal.
    return index >= 0 && index < kPathCount ? kPathNames[index] : "";
}

std::string CRegistry::GetDwordValueName(int index) {
    return index >= 0 && index < kDwordCount ? kDwordNames[index] : "";
}

bool CRegistry::ReadPath(int index, std::string& path) {
    const std::string name = GetPathValueName(index);
    SettingValue v;
    if (m_key == nullptr || name.empty() || m_key->Get("", name, v) != SettingsStatus::Ok)
        return false;
    if (v.type != SettingType::String && v.type != SettingType::ExpandString)
        return false;
    // The text with its NUL must fit the path buffer.
    if (v.text.size() + 1 > kPathBufferSize)
        return false;
    // The length test above counts the whole stored text, but the caller gets only the part before
    // the first NUL. Without a NUL, find gives npos and substr keeps everything.
    path = v.text.substr(0, v.text.find('\0'));
    return true;
}

bool CRegistry::WritePath(int index, const char* path) {
    const std::string name = GetPathValueName(index);
    if (m_key == nullptr || path == nullptr || name.empty())
        return false;
    return m_key->Set("", name, SettingValue::String(path)) == SettingsStatus::Ok;
}

void CRegistry::DeletePath(int index) {
    const std::string name = GetPathValueName(index);
    if (m_key != nullptr && !name.empty())
        m_key->Remove("", name);
}

// A value of another type counts as absent; nothing is converted, and *value keeps what it held.
bool CRegistry::ReadDword(int index, uint32_t* value) {
    const std::string name = GetDwordValueName(index);
    SettingValue v;
    if (m_key == nullptr || value == nullptr || name.empty() ||
        m_key->Get("", name, v) != SettingsStatus::Ok || v.type != SettingType::Dword)
        return false;
    *value = v.dword;
    return true;
}

bool CRegistry::WriteDword(int index, uint32_t value) {
    const std::string name = GetDwordValueName(index);
    if (m_key == nullptr || name.empty())
        return false;
    return m_key->Set("", name, SettingValue::Dword(value)) == SettingsStatus::Ok;
}

bool CRegistry::IncrementDword(int index, uint32_t* previous) {
    const std::string name = GetDwordValueName(index);
    uint32_t taken = 0;
    if (m_key == nullptr || name.empty() || m_key->Increment("", name, taken) != SettingsStatus::Ok)
        return false;
    // The counter has already advanced here, so a caller that passes null still uses up a number.
    if (previous != nullptr)
        *previous = taken;
    return true;
}

bool CRegistry::ExchangeDword(bool save, const std::string& name, int* value,
                              const int* defaultValue) {
    if (value == nullptr)
        return false;
    if (save) {
        // The int is stored by its bit pattern: -1 goes in as 0xFFFFFFFF and the cast on loading
        // turns it back into -1.
        return m_key != nullptr &&
               m_key->Set("", name, SettingValue::Dword(static_cast<uint32_t>(*value))) ==
                   SettingsStatus::Ok;
    }
    // The default is set before the store is asked, so after a false result *value is still
    // usable.
    if (defaultValue != nullptr)
        *value = *defaultValue;
    SettingValue v;
    if (m_key == nullptr || m_key->Get("", name, v) != SettingsStatus::Ok ||
        v.type != SettingType::Dword)
        return false;
    *value = static_cast<int>(v.dword);
    return true;
}

bool CRegistry::ExchangeBinary(bool save, const std::string& name, void* data, uint32_t size,
                               const void* defaultData) {
    if (data == nullptr)
        return false;
    auto* bytes = static_cast<uint8_t*>(data);
    if (save) {
        return m_key != nullptr &&
               m_key->Set("", name,
                          SettingValue::Binary(std::vector<uint8_t>(bytes, bytes + size))) ==
                   SettingsStatus::Ok;
    }
    // defaultData must hold at least `size` bytes; they are copied before the key is looked at, so
    // they also serve when it is closed.
    if (defaultData != nullptr)
        std::memcpy(data, defaultData, size);
    SettingValue v;
    if (m_key == nullptr || m_key->Get("", name, v) != SettingsStatus::Ok)
        return false;
    // Whatever the stored type, its data must be exactly the record's size; a shorter or
    // longer value leaves the caller's bytes (its defaults) untouched.
    const std::vector<uint8_t> raw = v.RawBytes();
    if (raw.size() != size)
        return false;
    // An empty vector's data() may be null, which memcpy does not accept even for zero bytes.
    if (size != 0)
        std::memcpy(data, raw.data(), size);
    return true;
}

// The results are ignored: on loading, a value that is missing or of the wrong type leaves the
// caller's variable as it was, so callers set their defaults beforehand.
void CRegistry::ExchangeMainFrame(bool save, int* isMaximized, int* width, int* height) {
    if (isMaximized != nullptr)
        ExchangeDword(save, "MainFrame.IsMaximized", isMaximized);
    if (width != nullptr)
        ExchangeDword(save, "MainFrame.Width", width);
    if (height != nullptr)
        ExchangeDword(save, "MainFrame.Height", height);
}

void CRegistry::ExchangeSplitters(bool save, int* showStatus, int* projectPane, int* statusPane) {
    if (showStatus != nullptr)
        ExchangeDword(save, "Splitters.ShowStatus", showStatus);
    if (projectPane != nullptr)
        ExchangeDword(save, "Splitters.Project", projectPane);
    if (statusPane != nullptr)
        ExchangeDword(save, "Splitters.Status", statusPane);
}

// Shifting out each byte fixes the layout whatever the machine's byte order, and the unsigned cast
// keeps negative coordinates in two's complement. A floatWidth of 300 (0x12C) is field 2, so bytes
// 8 to 11 become 2C 01 00 00. The field order is part of the stored format.
void CRegistry::EncodeToolBarState(const SToolBarState& state, uint8_t out[36]) {
    const int32_t fields[9] = {state.visible,       state.floating,      state.floatWidth,
                               state.floatLeft,     state.floatTop,      state.dockedRect[0],
                               state.dockedRect[1], state.dockedRect[2], state.dockedRect[3]};
    for (int f = 0; f < 9; ++f) {
        const uint32_t u = static_cast<uint32_t>(fields[f]);
        for (int b = 0; b < 4; ++b)
            out[f * 4 + b] = static_cast<uint8_t>(u >> (8 * b));
    }
}

bool CRegistry::SaveBarState(const SToolBarState& state, const std::string& name) {
    // A floating bar records only its floating place, a docked one only its docked rectangle;
    // the other fields stay zero.
    SToolBarState kept;
    // Any nonzero flag is stored as 1, so the record does not depend on how the caller expresses
    // true.
    kept.visible = state.visible ? 1 : 0;
    kept.floating = state.floating ? 1 : 0;
    if (kept.floating) {
        kept.floatWidth = state.floatWidth;
        kept.floatLeft = state.floatLeft;
        kept.floatTop = state.floatTop;
    } else {
        for (int i = 0; i < 4; ++i)
            kept.dockedRect[i] = state.dockedRect[i];
    }
    uint8_t record[kToolBarRecordSize];
    EncodeToolBarState(kept, record);
    return ExchangeBinary(true, name, record, kToolBarRecordSize);
}

// The state is left untouched, so whatever the caller put there stands.
bool CRegistry::LoadBarState(SToolBarState&, const std::string&) {
    return false;
}
