// The Solver's settings: its small layer over the product's settings key, every value it reads
// or writes with its default, its two data folders and the default number of solver threads
// (from the processor count of common/processor_count.h).
//
// The Solver shares the suite's one settings key (CRegistry) and its one user data folder
// (data_folders.h). Accesses are grouped between Settings_Open and Settings_Close; the pairs
// nest and the key stays open until the outermost close. A reader or writer called outside any
// pair opens the key for its own call, so no access silently fails for want of an open key.
// Nothing here throws or shows anything: reads fall back to their defaults, failed writes are
// not reported.
#pragma once

#include "common/processor_count.h"

#include <cstdint>
#include <string>

// Value names of the Solver's own settings.
inline constexpr const char* kSettingEnableReset = "Solver.EnableReset";
inline constexpr const char* kSettingSendStatus = "Solver.SendStatus";
inline constexpr const char* kSettingSolversAmount = "Solver.SolversAmount";
inline constexpr const char* kSettingLeft = "Solver.left";
inline constexpr const char* kSettingTop = "Solver.top";

// The number of solver threads the options dialog accepts; a stored or derived count outside
// it is brought inside.
inline constexpr uint32_t kMinSolversAmount = 1;
inline constexpr uint32_t kMaxSolversAmount = 32;

// Opens the key when no pair is open; returns the new open count.
int Settings_Open();
// Closes one pair; the key is closed when the count reaches 0. Returns the new count (never
// below 0).
int Settings_Close();
// The open count.
int Settings_GetOpenCount();

// A stored 32-bit number: true with *value set; otherwise *value = defaultValue, false.
bool Settings_ReadDword(const char* name, uint32_t* value, uint32_t defaultValue);
bool Settings_WriteDword(const char* name, uint32_t value);
// A stored text (or unexpanded text, taken as stored) of at most 259 characters: true with
// *text set; otherwise *text = defaultText, false. The Solver's text values are the path
// values of the key ("Lumavex Solver Path", "Lumavex Results Path", "Lumavex Solver Autosave
// Path", ...); any other name reads as missing and cannot be written.
bool Settings_ReadString(const char* name, std::string* text, const std::string& defaultText);
bool Settings_WriteString(const char* name, const std::string& text);

// The number of solver threads when none is stored: one less than the logical processors, so
// that the user interface and the check thread keep a processor, but at least 1 (a single
// processor, or a failed count reported as 0) and at most kMaxSolversAmount.
uint32_t DefaultSolversAmount(uint32_t logicalProcessors);
// A stored count brought into kMinSolversAmount .. kMaxSolversAmount.
uint32_t ClampSolversAmount(uint32_t stored);

// The default of both data folders: the user data folder followed by "Results/" (the program
// folder followed by "Results/" when no user data folder can be named).
std::string GetSolverDefaultDataFolder();
// Loads, tests and creates the results folder ("Lumavex Results Path") or the autosave folder
// ("Lumavex Solver Autosave Path"): a stored folder that exists is taken (with a final '/');
// a missing or over-long value, or one naming a folder that does not exist, is replaced by the
// default, which is stored and created. Returns the folder.
std::string LoadResultsPath();
std::string LoadAutosavePath();

// What the Solver keeps between runs, as its main window's creation loads it.
struct SSolverSettings {
    bool enableReset = false;   // "Solver.EnableReset": the Reset Task Counter command is offered
    bool sendStatus = true;     // "Solver.SendStatus": progress records go to the clients
    uint32_t solversAmount = 1; // "Solver.SolversAmount": thread slots, 1 .. 32
    int32_t left = 0;           // "Solver.left", "Solver.top": the window's last position
    int32_t top = 0;
    std::string resultsFolder;  // with a final '/'
    std::string autosaveFolder; // with a final '/'
};

// The start of the Solver: every value with its default; "Solver.EnableReset",
// "Solver.SendStatus" and "Solver.SolversAmount" are stored back when missing (so a first start
// creates them), "Solver.left" and "Solver.top" are not (only a close writes them); both folders
// are loaded. A stored number of solver threads outside 1 .. 32 is used clamped and left stored
// as it is.
SSolverSettings LoadSolverSettings();
// The end of a close: the status-sending flag and the window position.
void SaveSolverSettingsOnClose(const SSolverSettings& settings);
// "Lumavex Solver Path": the full path of the Solver's program file, written at every start so
// that the clients can start it.
bool WriteSolverProgramPath(const std::string& programFile);
// The Reset Task Counter command: the clients' "Amount of solved tasks" back to 0.
bool ResetSolvedTaskCounter();
