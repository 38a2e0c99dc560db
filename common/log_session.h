// The diagnostic log of the main program and the Solver.
//
// Logging is off unless the user turns it on in the "Logging" sub-key of the settings:
// "Timeout" and "CommonLog Timeout" (milliseconds a writer waits for the lock of a component,
// of the common component) must both be present, and "<component> Level" non-zero turns a
// component's log on. The settings are read once, when the program's CLogSession is made.
//
// Each component writes its own file "<component>.log" in the user data folder; the start and
// stop lines of every program and the lock time-outs go to the common log "BrenvikCommon.log".
// Writers of one component, in any thread or process, are serialised by the named mutex
// "LumavexMutexToProtectWritingToLog<component>". A line is
//     "MM/DD/YYYY  hh:mm:ss  PID:<hex>  TID:<hex>\t<text>" and CR LF,
// written with one append; a file past 500,000,000 bytes is deleted and started anew.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class NamedMutex;
}

constexpr int kLogComponentCount = 3;
// "BrenvikCommon" (the common log), "Solver", "Lumavex".
extern const char* const kLogComponentNames[kLogComponentCount];
constexpr const char* kLogMutexPrefix = "LumavexMutexToProtectWritingToLog";
constexpr uint64_t kLogRollOverSize = 500000000;
constexpr size_t kLogRecordLimit = 2047; // characters of one record's text

// The program's log session: one global object per program (component "Lumavex" or
// "Solver"), made during static initialisation. It reads the settings, makes the named
// mutexes of its component and of the common one, and writes "<component> started..." to the
// common log and to its own; at exit "<component> stopped..." followed by two empty lines.
class CLogSession {
public:
    explicit CLogSession(const char* component);
    ~CLogSession();
    CLogSession(const CLogSession&) = delete;
    CLogSession& operator=(const CLogSession&) = delete;

private:
    std::string m_component;
};

// One trace record under construction: holds its component's mutex from construction (when
// the wait succeeds) until it is flushed. Written as one expression:
//     CLogLine("Lumavex") << "text " << 12 << logend;
// A record abandoned before its end (an exception) is not written, and its mutex is released.
class CLogLine {
public:
    struct End {};

    explicit CLogLine(const char* component);
    ~CLogLine();
    CLogLine(const CLogLine&) = delete;
    CLogLine& operator=(const CLogLine&) = delete;

    CLogLine& operator<<(const char* text);
    CLogLine& operator<<(const std::string& text);
    CLogLine& operator<<(int value);
    CLogLine& operator<<(End);
    // Writes the record (WriteLogRecord) and releases the mutex; later inserts are ignored.
    void Flush();

private:
    void Release();

    std::string m_component;
    char m_text[kLogRecordLimit + 1];
    size_t m_length = 0;
    platform::NamedMutex* m_held = nullptr;
    bool m_done = false;
};

inline constexpr CLogLine::End logend{};

// The component of the program's CLogSession, for library code that logs on the program's
// behalf; null in a program without a session (and before or after its life).
const char* GetSessionLogComponent();

// Writes one line with the text as it is.
void WriteLogText(const char* component, const char* text);
// Writes one line after shortening the source location behind the text's last "###".
void WriteLogRecord(const char* component, const char* text);
// The text WriteLogRecord writes: split at the last "###"; a location that holds a source
// path through the product's folder ("...Lumavex/") keeps only the part below that folder;
// the result is the part before, "###", two blanks and the location.
std::string ReshapeLogRecord(const std::string& text);
// 0-2 for a component of the table (exact comparison), -1 otherwise.
int GetLogComponentIndex(const char* component);
uint32_t GetLogLevel(const char* component);
// Reads the "Logging" settings; false (levels unchanged) when a time-out is missing.
bool ReadLogSettings();
// Creates a folder with its missing parents.
bool CreateLogFolder(const std::string& path);
// The folder of the log files: the user data folder.
std::string GetLogFolder();
// The bare file name of a source path (as __FILE__ gives it).
const char* LogSourceName(const char* file);

// Trace records as the main program writes them: "Function(): message  ###  file.cpp: 12".
// `pieces` are inserted with <<: LVX_LOG_TRACE("Lumavex", "drawn " << n << " items").
// Nothing is formatted (and no lock is taken) while the component's log is off.
#define LVX_LOG_TRACE(component, pieces)                                                           \
    do {                                                                                           \
        if (GetLogLevel(component) != 0) {                                                         \
            CLogLine lvxLogLine_(component);                                                       \
            lvxLogLine_ << __func__ << "(): " << pieces << "  ###  " << LogSourceName(__FILE__)    \
                        << ": " << __LINE__ << logend;                                             \
        }                                                                                          \
    } while (0)

// Trace records as the Solver writes them: "message  ###  file.cpp: 12".
#define LVX_LOG_MESSAGE(component, pieces)                                                         \
    do {                                                                                           \
        if (GetLogLevel(component) != 0) {                                                         \
            CLogLine lvxLogLine_(component);                                                       \
            lvxLogLine_ << pieces << "  ###  " << LogSourceName(__FILE__) << ": " << __LINE__      \
                        << logend;                                                                 \
        }                                                                                          \
    } while (0)
