// A small client of the task server for the tests: its own endpoint on the test thread, the
// packets it receives, and helpers that build requests and input mappings as the clients do.
#pragma once
#include "common/task_records.h"
#include "platform/endpoint.h"
#include "platform/shared_mapping.h"
#include "server/task_server.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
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

// A CTaskServer on its own thread, stopped and joined on destruction. Invoke runs a call on
// that thread (the owner thread, where the window's operations belong) and returns its result.
class CServerThread {
public:
    explicit CServerThread(STaskServerOptions options = {});
    ~CServerThread();
    CTaskServer& Server() { return *m_server; }
    uint64_t Handle() const { return m_handle; }
    template <class F> auto Invoke(F call) -> decltype(call(std::declval<CTaskServer&>())) {
        using R = decltype(call(std::declval<CTaskServer&>()));
        auto task =
            std::make_shared<std::packaged_task<R()>>([this, call] { return call(*m_server); });
        std::future<R> result = task->get_future();
        Post([task] { (*task)(); });
        // The call may send to this thread's endpoints: serve them meanwhile.
        while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            ServeOnce();
        return result.get();
    }

private:
    void Post(std::function<void()> call);
    static void ServeOnce();

    std::thread m_thread;
    CTaskServer* m_server = nullptr;
    uint64_t m_handle = 0;
    std::mutex m_callsLock;
    std::deque<std::function<void()>> m_calls;
    platform::Endpoint* m_invoker = nullptr;
};
