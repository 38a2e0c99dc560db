#include "solver/debugger_output.h"

#include <cstdio>
#include <cstring>

namespace {

// Whether /proc/self/status names a tracer ("TracerPid:" followed by a non-zero pid).
bool TracerAttached() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr)
        return false;
    char line[256];
    bool traced = false;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            int pid = 0;
            traced = std::sscanf(line + 10, "%d", &pid) == 1 && pid != 0;
            break;
        }
    }
    std::fclose(f);
    return traced;
}

} // namespace

void DebuggerOutput(const char* text) {
    // Looked up once: a debugger attached later sees nothing, as cheap as the check can be
    // for texts written at every border of every plane wave.
    static const bool traced = TracerAttached();
    if (traced && text != nullptr)
        std::fputs(text, stderr);
}
