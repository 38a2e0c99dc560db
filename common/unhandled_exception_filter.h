// CUnhandledExceptionFilter: the crash report of every program of the suite.
//
// Each program holds one static instance, made during static initialisation with the
// program's title. It reserves an empty report file "<title>_YYYY_MM_DD_hh_mm_ss.txt" in the
// program folder (or, when that folder is not writable, in the user data folder), readable by
// the user alone (0600), and installs the fatal-signal handler. When the program crashes
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) the handler writes a plain-text report into that
// file, tells the user on the standard error stream and lets the process end by its signal. A
// normal exit deletes the unused file, and so does an end by SIGINT or SIGTERM. Before it
// reserves its own, the start removes the empty reports of earlier runs of the program that no
// process holds any more (one ended by kill -9); a live instance's reservation is locked and
// stays.
//
// The report is written from the signal handler: every routine below that takes part in it
// uses only async-signal-safe calls and module-level buffers, never the heap or stdio.
//
// Report sections, each after a line of 70 '=': the build banner; "CRASH INFORMATION:"
// (address, exception code and name, flags, parameters); "CPU REGISTERS:"; "STACK TRACE:"
// (one line per frame: "0x<16 hex digits> (0x<8> 0x<8> 0x<8> 0x<8>) <module>");
// "SYSTEM INFORMATION:"; "OPERATING SYSTEM VERSION INFORMATION:"; "LIBRARIES VERSIONS:";
// "BINARY DUMP:" (a scrambled identification block); "SIGNATURE:" (folded from the text).
// The faults are named by the exception codes of the Windows tradition (GetExceptionCode)
// so that reports of all platforms read alike.
#pragma once

#include <cstdint>

namespace platform {
struct CrashContext;
}

class CUnhandledExceptionFilter {
public:
    explicit CUnhandledExceptionFilter(const char* title);
    virtual ~CUnhandledExceptionFilter();
    CUnhandledExceptionFilter(const CUnhandledExceptionFilter&) = delete;
    CUnhandledExceptionFilter& operator=(const CUnhandledExceptionFilter&) = delete;

    // The full path of the reserved report file (empty when none could be made).
    static const char* GetReportFileName();

    // The filter routine: writes the report of a crash. Signal-safe.
    static void WriteReport(const platform::CrashContext& context);
    // One line of the libraries section: "<name>: <major>.<minor>, Build <build>",
    // "<name> FOUND" or "<name> NOT FOUND". Signal-safe.
    static void WriteLibraryVersion(const char* library);
    // Folds the characters of a line (line breaks excluded) into the report's signature.
    static void AddToSignature(const char* line);
    static const char* GetExceptionName(uint32_t code);
    // The exception code a fault signal stands for (0xC0000005 for a memory fault, ...).
    static uint32_t GetExceptionCode(const platform::CrashContext& context);
    // The version of a shared library mapped into the process, taken from the numbers of its
    // file name behind ".so." (libc: the C library's own version). False when the library is
    // not loaded or its file name carries no major and minor number. Signal-safe.
    static bool GetDllVersion(const char* library, uint32_t* major, uint32_t* minor,
                              uint32_t* build);
    // Frame texts of the crashing thread's stack, null at the end. flags bit 1 adds the first
    // four parameters (known for the faulting frame only: its argument registers; 0 for the
    // callers), bit 2 the module name. Signal-safe.
    static const char* GetFirstStackFrameText(uint32_t flags, const platform::CrashContext* c);
    static const char* GetNextStackFrameText(uint32_t flags, const platform::CrashContext* c);
    // The register section's text (empty), or null without a context.
    static const char* GetRegisterText(const platform::CrashContext* context);
};
