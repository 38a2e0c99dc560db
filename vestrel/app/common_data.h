// CCommonData: Vestrel's whole state, one global object, and the console output of the program.
//
// Vestrel runs on one thread; the command line, the conversation with the Solver and the XML
// result writer all read and write this object.
#pragma once

#include "common/task_records.h"
#include "model/in_params.h"
#include "model/scan_params.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {
class Endpoint;
class SharedMapping;
} // namespace platform

// Exit codes of Vestrel and Quenchet: 0 only when the job was done.
enum EVestrelExitCode : int {
    VESTREL_EXIT_OK = 0,
    VESTREL_EXIT_FATAL = 1,         // the program could not set itself up
    VESTREL_EXIT_COMMAND_LINE = 2,  // the command line was refused (usage shown)
    VESTREL_EXIT_NO_SOLVER = 3,     // no Solver of this build, or it went away during the task
    VESTREL_EXIT_INPUT_ERROR = 4,   // the input file could not be read
    VESTREL_EXIT_TASK_FAILED = 5,   // refused, failed, stopped or removed task; failed check
    VESTREL_EXIT_OUTPUT_FAILED = 6, // the result file could not be written
};

class CCommonData {
public:
    CCommonData();
    virtual ~CCommonData();
    CCommonData(const CCommonData&) = delete;
    CCommonData& operator=(const CCommonData&) = delete;

    uint64_t solverWindow = 0;
    // The hidden communication endpoint; its handle is the reply address of every request.
    std::unique_ptr<platform::Endpoint> commWindow;
    // The input mapping of the submitted task, held until the Solver has read it.
    std::unique_ptr<platform::SharedMapping> inputMapping;
    CInParams inParams;
    CScanParams scanParams;
    bool finished = false;
    // The input file's name as the command line gives it; inputFileName is where it is read
    // (a bare name is a file of the examples folder).
    std::string inputArgument;
    std::string inputFileName;
    std::string outputFileName;
    // The label under which the Solver lists the task: the output file name at submission,
    // the Solver's new name after a rename. The output file keeps the name the user chose.
    std::string taskName;
    CTaskReply lastReply;
    bool hasReply = false;
    uint32_t lastMessageKind = 0;
    std::string inputErrorText;
    bool inputError = false;
    bool writeOutput = true;
    FILE* out = stdout;
    bool force = false;
    bool rename = false;
    bool quiet = false;
    bool run = false;
    bool check = false;
    bool logToFile = false;
    std::string logFileName;

    // The exit code the program ends with; the first failure that sets it wins.
    int exitCode = VESTREL_EXIT_OK;
    void Fail(int code) {
        if (exitCode == VESTREL_EXIT_OK)
            exitCode = code;
    }

    // Puts every member back to its state at start (for tests that run the flow twice).
    void Reset();
};

CCommonData& GetCommonData();

// printf-style output to `out`; nothing with `quiet`.
void VestrelPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A progress or end text. On a terminal successive texts overwrite one another on one line
// (a text ending with "\n" leaves its line behind); into a log file, or when the standard
// output is a pipe or a file, each text is a line of its own; nothing with `quiet`.
void PrintStatusLine(const char* text);
// Whether progress goes out as lines (log file or no terminal) rather than in place.
bool StatusAsLines();
