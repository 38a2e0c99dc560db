/*
 * Writes the diagnostic log, one text file per component plus a common one. Making a session loads
 * levels and time-outs, creates the mutexes and publishes the session's component name. After
 * that, each log line object takes its component's mutex, gathers text in a fixed buffer, and on
 * flush writes the record and lets the mutex go. The file is opened and closed for every line, so
 * no descriptor is kept. Levels start at zero, so text logged before the settings are read is
 * dropped.
 */
#include "common/log_session.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "common/data_folders.h"
#include "common/registry.h"
#include "platform/crash_handler.h"
#include "platform/known_folders.h"
#include "platform/named_mutex.h"
#include "platform/settings_store.h"

// The position in this table is the index into g_levels and g_mutexes, and kCommon relies on the
// common log coming first. The names also form the file, mutex and settings names.
const char* const kLogComponentNames[kLogComponentCount] = {"BrenvikCommon", "Solver", "Lumavex"};

namespace {

constexpr int kCommon = 0;
constexpr const char* kProduct = "Lumavex";

// Per-process state, written only while a session is made (static initialisation, before
// other threads exist), read by every writer afterwards.
uint32_t g_levels[kLogComponentCount] = {0, 0, 0};
uint32_t g_timeout = 0;
uint32_t g_commonTimeout = 0;
std::unique_ptr<platform::NamedMutex> g_mutexes[kLogComponentCount];
// The component of the live session (its own name string), or null.
std::atomic<const char*> g_sessionComponent{nullptr};

// A session (re)makes the mutex of a component: one per program, made before any record.
void OpenMutex(int index) {
    if (index < 0)
        return;
    // The old mutex goes first. If the new one cannot be opened the slot stays empty, and CLogLine
    // then writes without a lock.
    g_mutexes[index].reset();
    auto mutex = std::make_unique<platform::NamedMutex>(std::string(kLogMutexPrefix) +
                                                        kLogComponentNames[index]);
    if (mutex->IsOpen())
        g_mutexes[index] = std::move(mutex);
}

// A log file is a text file of the Windows tradition: every line break is CR LF.
std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        // A line feed that already follows a carriage return is not doubled: "a\nb\r\n" becomes
        // "a\r\nb\r\n".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

// O_APPEND puts each write at the current end of the file, whoever wrote last. O_CLOEXEC keeps the
// descriptor out of programs started meanwhile.
int OpenForAppend(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

// Takes no lock itself: a CLogLine normally holds the mutex around this call, while the session's
// start and stop lines are written without it.
void WriteLine(const char* component, const std::string& text) {
    const int index = GetLogComponentIndex(component);
    // Leaving here, before the folder is touched, means a component that is off creates nothing on
    // disk.
    if (index < 0 || g_levels[index] == 0)
        return;
    const std::string folder = GetLogFolder();
    if (!FolderExists(folder))
        CreateLogFolder(folder);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char head[96];
    // tm_mon counts from 0 and tm_year from 1900, so 0 prints as 01 and 100 as 2000.
    std::snprintf(head, sizeof head, "%02i/%02i/%04i  %02i:%02i:%02i  PID:%X  TID:%X\t",
                  local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, local.tm_hour,
                  local.tm_min, local.tm_sec, static_cast<unsigned>(getpid()),
                  static_cast<unsigned>(platform::CurrentThreadId()));
    const std::string line = WithCrLf(head + text + "\n");

    // The name is joined without a separator, so the folder must already end with one.
    const std::string path = folder + component + ".log";
    int fd = OpenForAppend(path);
    if (fd < 0)
        return;
    struct stat st {};
    // The size is tested before the write, so a file can pass the limit by one line before the
    // next write deletes it. Its old content is not kept.
    if (fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) > kLogRollOverSize) {
        ::close(fd);
        ::unlink(path.c_str());
        fd = OpenForAppend(path);
        if (fd < 0)
            return;
    }
    // One write with O_APPEND: concurrent writers never interleave within a line.
    size_t done = 0;
    // A write may take only part of the line, and the loop then sends the rest. An error drops
    // what remains, and the caller is not told.
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

} // namespace

int GetLogComponentIndex(const char* component) {
    if (component == nullptr)
        return -1;
    for (int i = 0; i < kLogComponentCount; ++i) {
        if (std::strcmp(component, kLogComponentNames[i]) == 0)
            return i;
    }
    return -1;
}

uint32_t GetLogLevel(const char* component) {
    const int index = GetLogComponentIndex(component);
    return index < 0 ? 0 : g_levels[index];
}

bool ReadLogSettings() {
    platform::SettingsStore key(CRegistry::kKeyName);
    platform::SettingValue timeout, common;
    // Both time-outs are read into locals and must be Dwords before anything global changes, so a
    // false return leaves the earlier values in force.
    if (key.Get("Logging", "Timeout", timeout) != platform::SettingsStatus::Ok ||
        timeout.type != platform::SettingType::Dword ||
        key.Get("Logging", "CommonLog Timeout", common) != platform::SettingsStatus::Ok ||
        common.type != platform::SettingType::Dword)
        return false;
    g_timeout = timeout.dword;
    g_commonTimeout = common.dword;
    for (int i = 0; i < kLogComponentCount; ++i) {
        platform::SettingValue level;
        const bool read = key.Get("Logging", std::string(kLogComponentNames[i]) + " Level",
                                  level) == platform::SettingsStatus::Ok &&
                          level.type == platform::SettingType::Dword;
        // A missing or wrongly typed level only turns that component off; the call still succeeds.
        g_levels[i] = read ? level.dword : 0;
    }
    return true;
}

bool CreateLogFolder(const std::string& path) {
    return CreateFolderPath(path);
}

std::string GetLogFolder() {
    return GetUserDataFolder();
}

// The result points into the argument and lives as long as it does. "src/a/b.cpp" gives "b.cpp".
const char* LogSourceName(const char* file) {
    if (file == nullptr)
        return "";
    const char* base = file;
    for (const char* p = file; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\')
            base = p + 1;
    }
    return base;
}

std::string ReshapeLogRecord(const std::string& text) {
    const size_t mark = text.rfind("###");
    if (mark == std::string::npos)
        return text;
    std::string location = text.substr(mark + 3);
    // Only an occurrence that is a folder of the path (the product's name followed by a
    // separator) is cut, so a file named after the product ("LumavexDoc.cpp") stays whole.
    const size_t n = std::strlen(kProduct);
    // Searches from the right. In "/src/Lumavex/ui/LumavexDoc.cpp" the last match is followed by
    // 'D' and passed over, and the one before it leaves "ui/LumavexDoc.cpp". A match at 0 must end
    // the loop, because 0 - 1 would wrap to npos and start the search from the end again.
    for (size_t at = location.rfind(kProduct); at != std::string::npos;
         at = at == 0 ? std::string::npos : location.rfind(kProduct, at - 1)) {
        const size_t next = at + n;
        if (next < location.size() && (location[next] == '/' || location[next] == '\\')) {
            location.erase(0, next + 1);
            break;
        }
    }
    return text.substr(0, mark) + "###  " + location;
}

// The pointer belongs to the session's own string, so it must not be kept beyond the session's
// life.
const char* GetSessionLogComponent() {
    return g_sessionComponent.load();
}

void WriteLogText(const char* component, const char* text) {
    WriteLine(component, text != nullptr ? text : "");
}

void WriteLogRecord(const char* component, const char* text) {
    WriteLine(component, ReshapeLogRecord(text != nullptr ? text : ""));
}

// ---- CLogSession --------------------------------------------------------------------------

CLogSession::CLogSession(const char* component)
    : m_component(component != nullptr ? component : "") {
    // Must come first: with the levels still at zero the start lines below would be dropped.
    ReadLogSettings();
    OpenMutex(GetLogComponentIndex(m_component.c_str()));
    OpenMutex(kCommon);
    const std::string line = m_component + " started...";
    WriteLogText(kLogComponentNames[kCommon], line.c_str());
    WriteLogText(m_component.c_str(), line.c_str());
    // Published last, so code that asks for the component finds levels and mutexes ready.
    g_sessionComponent.store(m_component.c_str());
}

CLogSession::~CLogSession() {
    const char* mine = m_component.c_str();
    // Clears the name only if it is still this session's, so one published later by another
    // session stays.
    g_sessionComponent.compare_exchange_strong(mine, nullptr);
    const std::string line = m_component + " stopped...\n\n";
    WriteLogText(kLogComponentNames[kCommon], line.c_str());
    WriteLogText(m_component.c_str(), line.c_str());
}

// ---- CLogLine -----------------------------------------------------------------------------

CLogLine::CLogLine(const char* component) : m_component(component != nullptr ? component : "") {
    m_text[0] = '\0';
    const int index = GetLogComponentIndex(m_component.c_str());
    platform::NamedMutex* mutex = index >= 0 ? g_mutexes[index].get() : nullptr;
    if (mutex == nullptr)
        return; // no mutex made for this component: write unserialised, as without a handle
    // After a time-out the record is still written, but m_held stays null so that a lock owned by
    // another writer is not released.
    if (mutex->Lock(index == kCommon ? g_commonTimeout : g_timeout)) {
        m_held = mutex;
        return;
    }
    const std::string notice = "Timeout while waiting for " + m_component + " to free";
    if (index == kCommon) {
        // Waiting once more for the lock that just timed out could repeat without end: the
        // common log's own time-out is written straight away.
        WriteLogRecord(kLogComponentNames[kCommon], notice.c_str());
    } else {
        // The temporary takes the common lock for its own record. This nests only once, since a
        // time-out on the common log takes the branch above.
        CLogLine(kLogComponentNames[kCommon]) << notice << logend;
    }
}

CLogLine::~CLogLine() {
    Release();
}

// Both Flush and the destructor come here. Clearing m_held makes the second call do nothing, so
// the mutex is unlocked once.
void CLogLine::Release() {
    if (m_held != nullptr) {
        m_held->Unlock();
        m_held = nullptr;
    }
}

CLogLine& CLogLine::operator<<(const char* text) {
    if (m_done || text == nullptr)
        return *this;
    // Text beyond the record's limit is cut.
    const size_t n = std::min(std::strlen(text), kLogRecordLimit - m_length);
    std::memcpy(m_text + m_length, text, n);
    m_length += n;
    m_text[m_length] = '\0';
    return *this;
}

CLogLine& CLogLine::operator<<(const std::string& text) {
    // Going through c_str() ends the text at its first zero byte.
    return *this << text.c_str();
}

CLogLine& CLogLine::operator<<(int value) {
    // The longest int, "-2147483648", needs 12 bytes with its terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    return *this << digits;
}

CLogLine& CLogLine::operator<<(End) {
    Flush();
    return *this;
}

void CLogLine::Flush() {
    if (m_done)
        return;
    m_done = true;
    // The write comes before the release, so the mutex also covers the size check and the deletion
    // of a full file.
    WriteLogRecord(m_component.c_str(), m_text);
    Release();
}
