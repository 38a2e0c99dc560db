// Quenchet: stops a console task of the running Solver by its name.
#include "common/unhandled_exception_filter.h"
#include "quenchet/quenchet_main.h"

#include <cstdio>

namespace {
CUnhandledExceptionFilter g_crashReport("Lumavex Quenchet Crash Report");
}

int main(int argc, char** argv) {
    int code = QuenchetMain(argc, argv);
    std::fflush(stdout);
    return code;
}
