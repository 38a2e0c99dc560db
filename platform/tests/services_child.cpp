// A small program the platform tests start as a separate process.
//   services_child args <file> <arguments...>   writes each argument and a NUL into <file>
//   services_child exit <code>                    ends with that exit code
//   services_child crash segv|abort <file>        installs the crash handler, which writes
//                                                 the signal and each frame's module into
//                                                 <file>, then crashes
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/crash_handler.h"
#include "platform/signal_safe_text.h"

namespace {

// The first page is never mapped: a write there faults. Not null, so that the undefined-
// behaviour checker of a sanitised build lets the fault itself happen.
volatile uintptr_t g_badAddress = 16;

int g_reportFd = -1;

void OnCrash(const platform::CrashContext& context, void*) {
    platform::SignalSafeText line;
    line.Append("signal ").AppendSigned(context.signal).Append("\n");
    platform::SignalSafeWrite(g_reportFd, line.Text(), line.Size());
    uintptr_t frames[64];
    const int n = platform::CaptureCrashStack(context, frames, 64);
    for (int i = 0; i < n; ++i) {
        char module[256];
        line.Clear();
        line.Append("0x").AppendHex(frames[i], 16, true).Append(" ");
        if (platform::FindModuleOfAddress(frames[i], module, sizeof module))
            line.Append(module);
        else
            line.Append("?");
        line.Append("\n");
        platform::SignalSafeWrite(g_reportFd, line.Text(), line.Size());
    }
}

// Kept out of line so that the crashing frame lies in this program's own code.
__attribute__((noinline)) void WriteToBadAddress(volatile int* p) {
    *p = 42;
}
__attribute__((noinline)) void Abort() {
    std::abort();
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "args") == 0) {
        FILE* f = std::fopen(argv[2], "wb");
        if (f == nullptr)
            return 2;
        for (int i = 3; i < argc; ++i)
            std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
        std::fclose(f);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "exit") == 0)
        return std::atoi(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "crash") == 0) {
        g_reportFd = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        platform::InstallCrashHandler(OnCrash, nullptr);
        if (std::strcmp(argv[2], "segv") == 0)
            WriteToBadAddress(reinterpret_cast<volatile int*>(g_badAddress));
        else
            Abort();
        return 0;
    }
    return 3;
}
