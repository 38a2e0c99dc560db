// Vestrel: solves or checks the grating problem of an XML input file in the running Solver
// and writes the results as an XML file. The program's parts live in vestrel/app/.
#include "common/unhandled_exception_filter.h"
#include "vestrel/app/common_data.h"
#include "vestrel/app/vestrel_main.h"

#include <cstdio>

namespace {
CUnhandledExceptionFilter g_crashReport("Lumavex Vestrel Crash Report");
}

int main(int argc, char** argv) {
    int code = VestrelMain(argc, argv);
    // Everything the state holds goes back before the static objects of the libraries (the
    // kernel's memory manager among them) are destroyed at exit.
    GetCommonData().Reset();
    return code;
}
