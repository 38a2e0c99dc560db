// The records of the task protocol between the clients (Lumavex, Vestrel, Quenchet) and the
// Solver. Each record travels as the data of one copy-data packet, written field by field
// into a CStorage, little-endian and without padding. Strings travel as an int32 count of
// characters plus one, the characters and a NUL; time spans as four int32 (days, hours,
// minutes, seconds).
#pragma once

#include <cstdint>
#include <string>

class CStorage;
class CWireReader;

// Packet kinds (the dwData of the copy-data packet).
enum TaskMessageKind : uint32_t {
    // from a client
    NEW_TASK = 0,
    OUTPUT_READ = 1,
    STOP_TASK = 6,
    STOP_TASK_BY_NAME = 7,
    // from the Solver
    READ_NOTIFICATION = 1,
    CHECKED_NOTIFICATION = 2,
    OUTPUTREADY_NOTIFICATION = 3,
    TASK_REMOVED_NOTIFICATION = 4,
    STATUS_INFO = 9,
    TASK_RENAMED_NOTIFICATION = 10,
    // between running Lumavex instances
    MISYNC_MESSAGE = 0xffff,
};

enum TaskAction : uint16_t { TASK_ACTION_SOLVE = 1, TASK_ACTION_CHECK = 2 };

// What an input or output area holds.
enum TaskContent : uint16_t {
    CONTENT_INPUT_PARAMS = 1,
    CONTENT_RESULTS = 2,
    CONTENT_SCAN_PLAN = 4,
    CONTENT_EXTRA = 8,
};

enum TaskNames : uint16_t { NAMES_INPUT = 1, NAMES_OUTPUT = 2 };
enum TaskClientType : uint16_t { CLIENT_INTERACTIVE = 1, CLIENT_CONSOLE = 2 };
enum TaskTransfer : uint16_t { TRANSFER_MAPPING = 2 };

// Outcome categories of CTaskResult.
enum TaskCategory : int32_t {
    CATEGORY_NO_ERRORS = 0,
    CATEGORY_UNKNOWN = 1,
    CATEGORY_NO_INPUT_NAME = 2,
    CATEGORY_NO_OUTPUT_NAME = 3,
    CATEGORY_NO_TASK_NAME = 4,
    CATEGORY_MAP_FILE = 5,
    CATEGORY_MEMORY = 6,
    CATEGORY_LVX = 7,
    CATEGORY_CHECK = 8,
    CATEGORY_SOLVER = 9,
    CATEGORY_OUT_CREATION = 11,
    CATEGORY_OUT_NOT_FILLED = 12,
};

// Scan groups of the context pairs.
enum ScanGroup : int32_t {
    SCAN_GROUP_REAL = 1,
    SCAN_GROUP_INT = 2,
    SCAN_GROUP_LB = 3,
    SCAN_GROUP_4 = 4
};

// The outcome of a check or a computation: 67 bytes on the wire.
class CTaskResult {
public:
    static constexpr int kWireSize = 67;

    CTaskResult() = default;

    // Move the 67 bytes in wire order; return the number of bytes moved. A short stream leaves
    // the fields that were not delivered at their previous values.
    int Write(CStorage* s) const;
    int Read(CStorage* s);

    bool operator==(const CTaskResult&) const = default;

    uint8_t ok = 1;
    uint8_t stopped = 0;
    int32_t category = CATEGORY_NO_ERRORS;
    int32_t value = 0;
    // Scan context, one entry per scanned quantity.
    int32_t item[2] = {-1, -1};      // border or layer group scanned (layer/border quantities)
    int32_t parameter[2] = {-1, -1}; // index of the quantity within its group
    int32_t range[2] = {-1, -1};     // index of the scan range
    int32_t step[2] = {-1, -1};      // index of the step within that range
    int32_t group[2] = {-1, -1};     // ScanGroup
    // Memory estimates of a successful check, in KB.
    int32_t physicalMemory = 0;
    int32_t virtualMemoryWithCache = 0;
    int32_t virtualMemoryWithoutCache = 0;
    uint8_t separatingSolverUsable = 0;
    int32_t contextCount = -1; // pairs filled: 0, 1 or 2; -1 none
    // In memory only: per scanned quantity 0 for a one-dimensional scanning, else the number
    // n (1..49) of its two-dimensional scanning (plan column 50 + n). Written by the step
    // lookups of the scanning plan; meaningless before.
    int32_t scan2D[2] = {0, 0};

private:
    friend class CTaskRequest;
    friend class CTaskReply;
    bool ReadFrom(CWireReader& r);
};

// A client's request to the Solver.
class CTaskRequest {
public:
    CTaskRequest() = default;

    int Write(CStorage* s) const;
    // Parses a whole request; false (and the record unchanged) when the bytes are cut short or
    // a string count is negative or runs past the bytes present.
    bool Read(CStorage* s);

    bool operator==(const CTaskRequest&) const = default;

    uint64_t window = 0; // the client's window, to which the Solver replies (0: no reply)
    int32_t id = -1;     // the client's number of the task
    uint8_t returnInputs = 0;
    uint8_t enableCache = 1;
    uint8_t parallel = 1;
    uint8_t nearField = 0;
    uint16_t action = 0;      // TaskAction
    uint16_t contentMask = 0; // TaskContent
    uint16_t namesMask = 0;   // TaskNames
    uint16_t kind = 0;        // selects the optional fields after the task name
    uint16_t clientType = 0;  // TaskClientType
    CTaskResult result;
    std::string taskName;
    std::string inputName;  // kind 1
    std::string outputName; // kind 1
    std::string text1;      // kind 3
    std::string text2;      // kind 3
    int32_t kindValue = 0;  // kind 2
};

// The Solver's answer about a task.
class CTaskReply {
public:
    CTaskReply() = default;

    int Write(CStorage* s) const;
    bool Read(CStorage* s);

    bool operator==(const CTaskReply&) const = default;

    uint64_t window = 0; // the Solver's window
    int32_t id = -1;
    uint8_t inputsIncluded = 0;
    uint16_t contentMask = 0;   // TaskContent
    uint16_t transferFlags = 0; // TaskTransfer
    uint16_t kind = 0;
    CTaskResult result;         // of the check or computation
    CTaskResult transferResult; // of reading the request and its input area
    std::string taskName;
    std::string inputName;
    std::string outputName;
    std::string text1;
    std::string text2;
    int32_t kindValue = 0;
    int64_t elapsedSeconds = 0;
    // Counts of the finished computation.
    int32_t steps = 0; // -1 without scanning
    int32_t sections = 0;
    int32_t planeWaves = 0;
    int32_t stages = 0;
};

// Progress of a running task: 66 bytes on the wire.
class CStatusReport {
public:
    static constexpr int kWireSize = 66;

    CStatusReport() = default;

    int Write(CStorage* s) const;
    bool Read(CStorage* s);

    bool operator==(const CStatusReport&) const = default;

    uint64_t window = 0; // the Solver's window
    int32_t reserved = -1;
    int32_t steps = -1; // -1: no scanning
    int32_t step = 0;
    int32_t sections = -1;
    int32_t section = 0;
    int32_t planeWaves = -1; // -1: a single incident wave
    int32_t planeWave = 0;
    int32_t stages = 0;
    int32_t stage = 0;
    int32_t percent = 0;
    uint8_t stopping = 0;
    uint8_t paused = 0;
    int64_t elapsedSeconds = 0;
};

// The fixed text of an outcome category: the texts of categories 0 to 5, 11 and 12 (category 5
// with the value ENOSPC says that the system's shared memory is full), the solver message of
// category 9 for the given value; empty for any other category. Categories
// 6 to 8 take their text from the message tables of the parameter model and the kernel: they
// are answered by a lookup installed with SetCategoryMessageLookup, else empty.
std::string GetTaskCategoryText(int category, int value);

using CategoryMessageLookup = std::string (*)(int value);
// Installs the message-table lookup of category 6, 7 or 8 (other categories are ignored).
void SetCategoryMessageLookup(int category, CategoryMessageLookup lookup);

// "<label>: %.3lf Mb" below 1,048,576 KB (KB / 1024), else "<label>: %.3lf Gb"
// (KB / 1,048,576). The KB count is taken as unsigned, as it travels.
std::string FormatMemorySize(const char* label, uint32_t kilobytes);
