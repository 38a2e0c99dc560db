// A small client of the task server for the tests: its own endpoint on the test thread, the
// packets it receives, and helpers that build requests and input mappings as the clients do.
#pragma once
#include "common/task_records.h"
#include "platform/endpoint.h"
#include "platform/shared_mapping.h"
#include "server/task_server.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct SReceived {
    uint64_t kind = 0;
    uint64_t sender = 0;
    std::vector<uint8_t> data;
};

class CTestClient {
public:
    CTestClient();
    platform::EndpointHandle Handle() const { return m_endpoint.Handle(); }
    // Sends raw bytes or a request record as a packet of `kind` to `server`.
    platform::SendResult SendBytes(uint64_t server, uint64_t kind,
                                   const std::vector<uint8_t>& bytes);
    platform::SendResult Send(uint64_t server, uint64_t kind, const CTaskRequest& request);
    // Serves this thread's queue until a packet of `kind` arrives (taken out of the received
    // list) or the time-out passes.
    std::optional<SReceived> Wait(uint64_t kind,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::optional<CTaskReply>
    WaitReply(uint64_t kind, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Serves the queue for a while, collecting whatever arrives.
    void Pump(std::chrono::milliseconds duration);
    std::vector<SReceived> received;

private:
    platform::Endpoint m_endpoint;
};

// A request as the clients build it: variant 1, both names set.
CTaskRequest MakeRequest(uint64_t window, const std::string& taskName, uint16_t action,
                         const std::string& inputName, uint16_t contentMask,
                         uint16_t clientType = CLIENT_INTERACTIVE);

// An input mapping of the form the clients write: per block a uint32 length and the bytes,
// then a 32-bit zero. `sizeOverride` > 0 makes the mapping that many bytes (cut short).
std::unique_ptr<platform::SharedMapping>
MakeInputMapping(const std::string& name, const std::vector<std::vector<uint8_t>>& blocks,
                 size_t sizeOverride = 0);

// The bytes of a freshly initialised input parameter block and of an empty scanning plan.
std::vector<uint8_t> DefaultInputBytes();
std::vector<uint8_t> EmptyPlanBytes();

// A name no other test process uses.
std::string UniqueMappingName(const char* what);

// A CTaskServer on its own thread, stopped and joined on destruction.
class CServerThread {
public:
    explicit CServerThread(STaskServerOptions options = {});
    ~CServerThread();
    CTaskServer& Server() { return *m_server; }
    uint64_t Handle() const { return m_handle; }

private:
    std::thread m_thread;
    CTaskServer* m_server = nullptr;
    uint64_t m_handle = 0;
};
