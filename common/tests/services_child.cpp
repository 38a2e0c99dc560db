// A program the common-services tests start as separate processes.
//   common_services_child counter <n> <file>     takes the task counter n times, one number a
//                                                line into <file>
//   common_services_child log <n>                writes n trace records to the "Lumavex" log
//   common_services_child args <file> <args...>  writes each argument and a NUL into <file>
//   common_services_child folders [<name>]       prints the refractive-index folder, the
//                                                program data folder and the shipped
//                                                libraries' folder, one a line, then the
//                                                file the library name stands for
//   common_services_child crash <how>            reserves a crash report, prints its name on
//                                                stdout, then: segv, abort, fpe, clean exit,
//                                                or wait (until a signal ends it)
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fenv.h>
#include <string>
#include <unistd.h>

#include "common/data_folders.h"
#include "common/log_session.h"
#include "common/problem_number.h"
#include "common/registry.h"
#include "common/unhandled_exception_filter.h"

namespace {

// The first page is never mapped: a write there faults. Not null, so that the undefined-
// behaviour checker of a sanitised build lets the fault itself happen.
volatile uintptr_t g_badAddress = 16;

__attribute__((noinline)) void WriteToBadAddress(volatile int* p) {
    *p = 42;
}
// Division by zero with the floating-point trap turned on: a hardware SIGFPE. (An integer
// division by zero is undefined behaviour that a sanitised build stops before it happens.)
__attribute__((noinline)) int Divide(double a, double b) {
    feenableexcept(FE_DIVBYZERO);
    volatile double dividend = a;
    volatile double divisor = b;
    return static_cast<int>(dividend / divisor);
}

int Crash(const char* how) {
    // A static object, as in the programs: made on first use here, destroyed at exit.
    static CUnhandledExceptionFilter filter("Lumavex Crash Report File");
    std::printf("%s\n", CUnhandledExceptionFilter::GetReportFileName());
    std::fflush(stdout);
    if (std::strcmp(how, "segv") == 0)
        WriteToBadAddress(reinterpret_cast<volatile int*>(g_badAddress));
    else if (std::strcmp(how, "abort") == 0)
        std::abort();
    else if (std::strcmp(how, "fpe") == 0)
        return Divide(1, 0);
    else if (std::strcmp(how, "wait") == 0)
        for (;;)
            pause(); // SIGINT or SIGTERM ends it, as they end the programs
    return 0;        // clean: exit() runs the filter's destructor
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "counter") == 0) {
        FILE* out = std::fopen(argv[3], "w");
        if (out == nullptr)
            return 2;
        const int n = std::atoi(argv[2]);
        for (int i = 0; i < n; ++i) {
            CRegistry registry;
            uint32_t number = 0;
            if (!registry.IncrementDword(CRegistry::DwordSolvedTasks, &number))
                return 3;
            std::fprintf(out, "%u\n", number);
        }
        return std::fclose(out) == 0 ? 0 : 4;
    }
    if (argc >= 4 && std::strcmp(argv[1], "problem") == 0) {
        FILE* out = std::fopen(argv[3], "w");
        if (out == nullptr)
            return 2;
        const int n = std::atoi(argv[2]);
        for (int i = 0; i < n; ++i)
            std::fprintf(out, "%u\n", TakeProblemNumber());
        return std::fclose(out) == 0 ? 0 : 4;
    }
    if (argc >= 3 && std::strcmp(argv[1], "log") == 0) {
        CLogSession session("Lumavex");
        const int n = std::atoi(argv[2]);
        for (int i = 0; i < n; ++i)
            LVX_LOG_TRACE("Lumavex", "record " << i << " of " << static_cast<int>(getpid()));
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "args") == 0) {
        FILE* f = std::fopen(argv[2], "wb");
        if (f == nullptr)
            return 2;
        for (int i = 3; i < argc; ++i)
            std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
        return std::fclose(f) == 0 ? 0 : 4;
    }
    if (argc >= 2 && std::strcmp(argv[1], "folders") == 0) {
        std::string folder;
        GetRefractiveIndicesFolder(folder);
        std::printf("%s\n%s\n%s\n", folder.c_str(), GetProgramDataFolder().c_str(),
                    GetShippedRefractiveIndicesFolder().c_str());
        if (argc >= 3)
            std::printf("%s\n", ResolveRefractiveIndexName(folder, argv[2]).c_str());
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "crash") == 0)
        return Crash(argv[2]);
    return 5;
}
