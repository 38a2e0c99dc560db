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
    CCommonData& c = GetCommonData();
    if (c.out != stdout && c.out != nullptr) {
        std::fclose(c.out);
        c.out = stdout;
    }
    return code;
}
