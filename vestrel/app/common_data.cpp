/*
 * Keeps the one shared state object and sends the program's text to `out`, which is either the
 * standard output or a log file that the object closes. VestrelPrint formats and flushes at once;
 * PrintStatusLine passes whole lines to it or, on a terminal, redraws a single row in place.
 */
#include "vestrel/app/common_data.h"

#include "platform/endpoint.h"
#include "platform/shared_mapping.h"

#include <cstdarg>
#include <cstring>
#include <unistd.h>

CCommonData::CCommonData() = default;

CCommonData::~CCommonData() {
    if (out != stdout && out != nullptr)
        std::fclose(out);
}

void CCommonData::Reset() {
    solverWindow = 0;
    commWindow.reset();
    inputMapping.reset();
    inParams.Release();
    Scan_Reset(&scanParams);
    finished = false;
    inputArgument.clear();
    inputFileName.clear();
    outputFileName.clear();
    taskName.clear();
    lastReply = CTaskReply();
    hasReply = false;
    lastMessageKind = 0;
    inputErrorText.clear();
    inputError = false;
    writeOutput = true;
    if (out != stdout && out != nullptr)
        std::fclose(out);
    out = stdout;
    force = rename = quiet = run = check = logToFile = false;
    logFileName.clear();
    exitCode = VESTREL_EXIT_OK;
}

// Made on the first call and destroyed at program exit, when the destructor closes an open log.
CCommonData& GetCommonData() {
    static CCommonData data;
    return data;
}

void VestrelPrint(const char* format, ...) {
    CCommonData& c = GetCommonData();
    if (c.quiet)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(c.out, format, args);
    va_end(args);
    std::fflush(c.out);
}

// The log option alone is enough, even while `out` is still stdout.
bool StatusAsLines() {
    CCommonData& c = GetCommonData();
    return c.logToFile || c.out != stdout || !isatty(fileno(stdout));
}

void PrintStatusLine(const char* text) {
    CCommonData& c = GetCommonData();
    if (c.quiet || text == nullptr)
        return;
    size_t n = std::strlen(text);
    // A text with its own "\n" gets no second one: "Done" and "Done\n" both give one line.
    bool endsLine = n > 0 && text[n - 1] == '\n';
    if (StatusAsLines()) {
        VestrelPrint(endsLine ? "%s" : "%s\n", text);
        return;
    }
    // Carriage return to column 0, erase the row to its end, then the text: the terminal's
    // form of blanking the cursor's row and writing the new text over it.
    std::fprintf(stdout, "\r\x1b[K%s", text);
    std::fflush(stdout);
}
