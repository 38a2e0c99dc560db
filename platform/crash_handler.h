// Fatal-signal handling: the place where a crash report is written.
//
// InstallCrashHandler catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an alternate
// stack (so that a stack overflow can still be reported) and calls one callback with what the
// kernel tells about the fault. The callback runs in signal context: it may only make
// async-signal-safe calls (write, open, read, close, the helpers below), never allocate or use
// stdio. The handler is entered again when the callback itself crashes, so the callback can
// notice the recursion. When the callback returns, the signal's default action is restored
// and the signal raised again: the process ends as the signal would have ended it (with its
// core dump), and a parent sees the true cause in its wait status.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct CrashContext {
    int signal = 0;
    int code = 0;                // si_code: how the kernel classes the fault
    bool fromProcess = false;    // sent by kill/raise/abort rather than raised by a fault
    uintptr_t faultAddress = 0;  // si_addr: the bad address of a memory fault, else the pc
    uintptr_t instruction = 0;   // program counter at the fault
    uintptr_t stack = 0;         // stack pointer at the fault
    uintptr_t frame = 0;         // frame pointer register at the fault
    uintptr_t arguments[4] = {}; // the first four argument registers at the fault
    bool isWrite = false;        // memory faults on x86-64: the access was a write
    long thread = 0;             // kernel thread id of the crashing thread
};

using CrashCallback = void (*)(const CrashContext& context, void* user);

// Installs the handlers (replacing earlier ones, which RemoveCrashHandler puts back). Also
// loads the stack unwinder now, so that the first stack walk in a handler needs no loading.
bool InstallCrashHandler(CrashCallback callback, void* user);
void RemoveCrashHandler();

// Walks the stack of the crashing thread from inside the handler. frames[0] is the faulting
// instruction, then the return addresses of its callers. Returns the number of frames.
int CaptureCrashStack(const CrashContext& context, uintptr_t* frames, int maxFrames);

// The module (mapped file) that holds `address`, as the base name of the file, read from
// /proc/self/maps with plain system calls. False when no file mapping holds the address
// (anonymous or unmapped memory). Signal-safe.
bool FindModuleOfAddress(uintptr_t address, char* name, size_t size);

// Looks for a mapped shared library whose file's base name is `soname` or begins with
// `soname` followed by '.' ("libstdc++.so.6" finds "libstdc++.so.6.0.30"), and copies that
// base name. Signal-safe.
bool FindMappedLibrary(const char* soname, char* fileName, size_t size);

// The kernel thread id of the calling thread. Signal-safe.
long CurrentThreadId();

// Work to do when SIGINT or SIGTERM ends the process (a session that ends, Ctrl+C, kill):
// where either signal still ends the process by its default action, a handler first calls
// `cleanup` (signal context: async-signal-safe calls only), then lets the signal end the
// process as before, so a parent sees the same wait status. A signal the program ignores
// stays ignored. A program that takes the signals itself (TerminationSignals) replaces the
// handler while it does, and gives it back for its last resort. Removed, the earlier
// dispositions come back.
bool InstallTerminationCleanup(void (*cleanup)());
void RemoveTerminationCleanup();

} // namespace platform
