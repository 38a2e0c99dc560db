// The stand-in Solver as a process of its own, for the tests in which the Solver's process
// dies: it accepts each task, prints "accepted" on its standard output and then stays silent
// until it is killed.
#include "common/task_records.h"
#include "vestrel/tests/fake_solver.h"

#include <cstdio>
#include <thread>
#include <unistd.h>

int main() {
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        CTaskReply accepted;
        accepted.kind = 1;
        s.Reply(task, READ_NOTIFICATION, accepted);
        std::printf("accepted\n");
        std::fflush(stdout);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
