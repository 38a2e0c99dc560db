/*
 * Sends one stop request to the running Solver and turns the outcome into an exit code. The banner
 * and any start-up warnings come first, then the argument check, the search for the Solver, and
 * the request serialized through a storage stream into the bytes that are sent. Each failure
 * returns at once, so nothing is sent after a refused command line or a failed search.
 */
#include "quenchet/quenchet_main.h"

#include "common/program_start.h"
#include "common/solver_lookup.h"
#include "common/storage.h"
#include "common/task_records.h"
#include "platform/endpoint.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kBanner = "Lumavex Quenchet Version 6.7.1";

enum { QUENCHET_EXIT_OK = 0, QUENCHET_EXIT_COMMAND_LINE = 2, QUENCHET_EXIT_NO_SOLVER = 3 };

} // namespace

int QuenchetMain(int argc, const char* const* argv) {
    // The banner is printed with one leading space, so a rule two characters longer overhangs it
    // by one on each side: 30 characters give 32 signs.
    std::string rule(std::strlen(kBanner) + 2, '=');
    std::printf("%s\n %s\n%s\n\n", rule.c_str(), kBanner, rule.c_str());
    // Start-up problems are only reported; the run goes on.
    for (const std::string& problem : BeginSuiteProgram())
        std::printf("WARNING: %s\n", problem.c_str());
    // The program name plus one argument. A task name with spaces must be quoted: My Task unquoted
    // makes argc 3 and is refused.
    if (argc != 2) {
        std::printf("ERROR: Bad command line.\n\nThe format of the Quenchet command line:\n"
                    "\tQuenchet.exe <task name>\n");
        return QUENCHET_EXIT_COMMAND_LINE;
    }
    uint64_t solver = 0;
    if (!FindSolver(solver)) {
        std::printf("ERROR: Cannot find Lumavex Solver.\n");
        return QUENCHET_EXIT_NO_SOLVER;
    }
    // Fields not set here go out with the values CTaskRequest gives them by default.
    CTaskRequest request;
    request.window = 0; // no reply address: the Solver answers nothing
    request.id = -1;
    request.kind = 1; // carries the two mapping names, both empty
    request.clientType = CLIENT_CONSOLE;
    request.taskName = argv[1];
    CStorage stream(8192);
    request.Write(&stream);
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
    stream.CopyTo(bytes.data());
    platform::SendResult sent = platform::SendCopyData(solver, 0, STOP_TASK_BY_NAME, bytes);
    // A timed-out send counts as delivered and exits with 0.
    if (!sent.Ok() && sent.status != platform::SendStatus::TimedOut) {
        // The Solver ended between finding it and sending: nothing was stopped.
        std::printf("ERROR: Cannot find Lumavex Solver.\n");
        return QUENCHET_EXIT_NO_SOLVER;
    }
    std::printf("Stop command has been successfully sent.\n");
    return QUENCHET_EXIT_OK;
}
