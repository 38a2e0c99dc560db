// A client process for the task-server tests, to be killed while its task runs:
//   server_client_child <server handle> <ready file> [console]
// submits a solve task (its own input mapping) as an interactive client, or as a console
// client with "console", waits for the read notification, writes the ready file and then waits
// until it is killed.
#include "server/tests/test_client.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "console"))
        return 2;
    const uint16_t clientType = argc == 4 ? CLIENT_CONSOLE : CLIENT_INTERACTIVE;
    const uint64_t server = std::strtoull(argv[1], nullptr, 10);
    CTestClient client;
    const std::string mapName = UniqueMappingName("child");
    auto input = MakeInputMapping(mapName, {DefaultInputBytes()});
    CTaskRequest r = MakeRequest(client.Handle(), "child", TASK_ACTION_SOLVE, mapName,
                                 CONTENT_INPUT_PARAMS, clientType);
    if (!client.Send(server, NEW_TASK, r).Ok())
        return 3;
    auto read = client.WaitReply(READ_NOTIFICATION);
    if (!read || read->transferResult.ok != 1)
        return 4;
    std::ofstream(argv[2]) << "accepted\n";
    for (;;)
        client.Pump(std::chrono::milliseconds(100));
}
