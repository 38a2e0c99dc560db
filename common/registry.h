// CRegistry: typed access to the suite's per-user settings key.
//
// Every program of the suite keeps its settings under one key, so that what one program
// records the others find: the Solver records where its program file lies, the clients draw
// task numbers from one shared counter, the editors find the help folder. The key lives in the
// platform's settings store (one text file under the user's configuration folder); every read
// goes to the file, so a value written by another program is seen at the next read.
//
// A CRegistry is short-lived: construct it on the stack, make the calls, let it go. No call
// throws or shows anything: failures are reported by false and callers fall back to their
// defaults.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class SettingsStore;
}

// The 36-byte tool-bar record, field by field (all signed 32-bit, little-endian).
struct SToolBarState {
    int32_t visible = 0;                  // 1 when the bar's window is visible
    int32_t floating = 0;                 // 1 when the bar floats in its own frame
    int32_t floatWidth = 0;               // floating: width of its window rectangle
    int32_t floatLeft = 0;                // floating: left edge, screen coordinates
    int32_t floatTop = 0;                 // floating: top edge, screen coordinates
    int32_t dockedRect[4] = {0, 0, 0, 0}; // docked: left, top, right, bottom in the main
                                          // window's client coordinates
};

class CRegistry {
public:
    static constexpr const char* kKeyName = "Software\\Brenvik Inc.\\Lumavex 6.7.1";
    static constexpr int kPathCount = 11;
    static constexpr int kDwordCount = 7;
    // A path value is read into a buffer of this many bytes, its NUL included.
    static constexpr size_t kPathBufferSize = 260;
    static constexpr uint32_t kToolBarRecordSize = 36;

    enum EPathValue {
        PathSolver = 0,           // "Lumavex Solver Path": the Solver's program file
        PathResults = 1,          // "Lumavex Results Path"
        PathSolverAutosave = 2,   // "Lumavex Solver Autosave Path"
        PathIndexelle = 3,        // "Lumavex Indexelle Path": folder of the Indexelle program
        PathSulcarel = 4,         // "Lumavex Sulcarel Path": folder of the Sulcarel program
        PathRILibraries = 5,      // "Lumavex RI Libraries Path"
        PathProfileLibraries = 6, // "Lumavex Profile Libraries Path"
        PathHelp = 7,             // "Lumavex Help Path"
        PathExports = 8,          // "Lumavex Exports Path"
        PathProjects = 9,         // "Lumavex Projects Path"
        PathVestrel = 10,         // "Lumavex Vestrel Path"
    };
    enum EDwordValue {
        DwordSolvedTasks = 0,    // "Amount of solved tasks": the shared task counter
        DwordLeftMargin = 1,     // "Printing.Left margin"
        DwordRightMargin = 2,    // "Printing.Right margin"
        DwordTopMargin = 3,      // "Printing.Top margin"
        DwordBottomMargin = 4,   // "Printing.Bottom margin"
        DwordPrintOptions = 5,   // "Printing.Options"
        DwordOpenGLIndirect = 6, // "OpenGL.Indirect"
    };

    // Opens the key; a failure leaves the key closed (every call then reports false).
    CRegistry();
    virtual ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Opens the key afresh: 0 on success, else an errno value (EIO when the settings file is
    // damaged or unreadable, ENOENT when no configuration folder can be named). A damaged
    // file is left as it is and described by GetProblem().
    int Open();
    bool IsOpen() const { return m_key != nullptr; }
    // What went wrong at the last failure of the store (file, line and reason), for the
    // programs to show; empty when nothing did.
    std::string GetProblem() const;

    static std::string GetPathValueName(int index);
    static std::string GetDwordValueName(int index);

    // Text or unexpanded text of at most 259 characters; false (path unchanged) otherwise.
    bool ReadPath(int index, std::string& path);
    bool WritePath(int index, const char* path);
    void DeletePath(int index);

    bool ReadDword(int index, uint32_t* value);
    bool WriteDword(int index, uint32_t value);
    // Reads DWORD value `index` (0 when absent), stores it plus one and returns the number
    // read, all under the store's lock: two programs taking the task counter at once never
    // get the same number.
    bool IncrementDword(int index, uint32_t* previous);

    // Saving stores *value; loading presets *value from *defaultValue (when given) and
    // overwrites it only with a stored 32-bit number. False for a null value.
    bool ExchangeDword(bool save, const std::string& name, int* value,
                       const int* defaultValue = nullptr);
    // Saving stores `size` bytes; loading presets from defaultData (when given) and copies the
    // stored bytes, of whatever type, only when there are exactly `size` of them.
    bool ExchangeBinary(bool save, const std::string& name, void* data, uint32_t size,
                        const void* defaultData = nullptr);
    // "MainFrame.IsMaximized", "MainFrame.Width", "MainFrame.Height"; a null pointer skips
    // that value.
    void ExchangeMainFrame(bool save, int* isMaximized, int* width, int* height);
    // "Splitters.ShowStatus", "Splitters.Project", "Splitters.Status".
    void ExchangeSplitters(bool save, int* showStatus, int* projectPane, int* statusPane);
    // Stores a tool bar's record under `name` ("ToolBar.Main", ...).
    bool SaveBarState(const SToolBarState& state, const std::string& name);
    // Restores nothing and reports false: the main window then docks every bar in its default
    // place, so the stored records are written and never read back.
    bool LoadBarState(SToolBarState& state, const std::string& name);

    // The record's 36 bytes, field by field little-endian.
    static void EncodeToolBarState(const SToolBarState& state, uint8_t out[36]);

private:
    std::unique_ptr<platform::SettingsStore> m_key;
    std::string m_problem;
};
