/*
 * Acts as a client of the task server: it sends requests as copy-data messages, collects what
 * comes back and can run a server on a thread of its own. Messages are delivered only while the
 * receiving thread dispatches its queue, so the waiting methods take turns between dispatching and
 * a short poll. The input itself travels in named shared mappings made of blocks with a length in
 * front. CServerThread builds the server on the new thread, hands its pointer back through a
 * promise and runs posted calls there.
 */
#include "server/tests/test_client.h"

#include "common/storage.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "platform/message_queue.h"
#include "server/solve_in_params.h"

#include <atomic>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {
std::vector<uint8_t> Bytes(CStorage& s) {
    std::vector<uint8_t> out(static_cast<size_t>(s.GetSize()));
    // CopyTo is skipped for an empty storage because data() of an empty vector may be null.
    if (!out.empty())
        s.CopyTo(out.data());
    return out;
}
// Writes the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
} // namespace

CTestClient::CTestClient()
    : m_endpoint([this](const platform::Message& m) -> int64_t {
          // The payload is copied because the message is only lent to the handler. Messages of
          // other types are answered but not recorded.
          if (m.type == platform::MessageType::CopyData)
              received.push_back({m.kind, m.wparam, {m.data.begin(), m.data.end()}});
          return 1;
      }) {}

platform::SendResult CTestClient::SendBytes(uint64_t server, uint64_t kind,
                                            const std::vector<uint8_t>& bytes) {
    return platform::SendCopyData(server, Handle(), kind, bytes);
}

platform::SendResult CTestClient::Send(uint64_t server, uint64_t kind,
                                       const CTaskRequest& request) {
    CStorage s;
    request.Write(&s);
    return SendBytes(server, kind, Bytes(s));
}

void CTestClient::Pump(std::chrono::milliseconds duration) {
    auto queue = platform::MessageQueue::ForThisThread();
    const auto end = std::chrono::steady_clock::now() + duration;
    for (;;) {
        queue->DispatchPending();
        // The cast drops fractions, so with less than a millisecond left this is 0 and the loop
        // ends. The queue has been dispatched at least once by then, even for a duration of 0.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        pollfd p{queue->WaitFd(), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 20)));
    }
}

// Takes the oldest message of the kind and leaves the others for later calls, so replies of
// different kinds can be awaited in any order.
std::optional<SReceived> CTestClient::Wait(uint64_t kind, std::chrono::milliseconds timeout) {
    auto queue = platform::MessageQueue::ForThisThread();
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        queue->DispatchPending();
        for (auto it = received.begin(); it != received.end(); ++it)
            if (it->kind == kind) {
                // Moved out before the erase, which destroys the element and invalidates the
                // iterator.
                SReceived r = std::move(*it);
                received.erase(it);
                return r;
            }
        // The time is checked after the search, so a timeout of 0 still finds a message that is
        // already there.
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        pollfd p{queue->WaitFd(), POLLIN, 0};
        ::poll(&p, 1, 20);
    }
}

std::optional<CTaskReply> CTestClient::WaitReply(uint64_t kind, std::chrono::milliseconds timeout) {
    std::optional<SReceived> r = Wait(kind, timeout);
    if (!r)
        return std::nullopt;
    CStorage s;
    if (!r->data.empty())
        s.Load(r->data.data(), static_cast<int>(r->data.size()));
    CTaskReply reply;
    // A reply that cannot be read gives the same empty result as a timeout.
    if (!reply.Read(&s))
        return std::nullopt;
    return reply;
}

CTaskRequest MakeRequest(uint64_t window, const std::string& taskName, uint16_t action,
                         const std::string& inputName, uint16_t contentMask, uint16_t clientType) {
    CTaskRequest r;
    r.window = window;
    r.id = 7;
    r.kind = 1;
    r.action = action;
    r.contentMask = contentMask;
    r.namesMask = NAMES_INPUT;
    r.clientType = clientType;
    r.taskName = taskName;
    r.inputName = inputName;
    return r;
}

std::unique_ptr<platform::SharedMapping>
MakeInputMapping(const std::string& name, const std::vector<std::vector<uint8_t>>& blocks,
                 size_t sizeOverride) {
    std::vector<uint8_t> all;
    for (const auto& b : blocks) {
        uint8_t len[4];
        PutU32(len, static_cast<uint32_t>(b.size()));
        all.insert(all.end(), len, len + 4);
        all.insert(all.end(), b.begin(), b.end());
    }
    // A zero length ends the blocks: one block AA BB gives 02 00 00 00 AA BB 00 00 00 00.
    all.insert(all.end(), 4, 0);
    // An override of 0 means the exact size. A smaller one cuts the data, for example 6 of those
    // 10 bytes, and a larger one leaves room behind it; the copy below is limited to the shorter
    // of the two.
    const size_t size = sizeOverride > 0 ? sizeOverride : all.size();
    auto mapping = platform::SharedMapping::Create(name, size);
    if (mapping)
        std::memcpy(mapping->WritableData(), all.data(), std::min(size, all.size()));
    return mapping;
}

std::vector<uint8_t> DefaultInputBytes() {
    CSolveInParams in;
    in.Init();
    CStorage s;
    in.Write(&s);
    return Bytes(s);
}

std::vector<uint8_t> EmptyPlanBytes() {
    CScanParams plan;
    CStorage s;
    Scan_Write(&plan, &s, false);
    return Bytes(s);
}

std::string UniqueMappingName(const char* what) {
    // The counter keeps names apart within a process, and the process id keeps them apart between
    // test programs running at once.
    static std::atomic<int> counter{0};
    return std::string("h16 test ") + what + " " + std::to_string(::getpid()) + " " +
           std::to_string(counter++);
}

CServerThread::CServerThread(STaskServerOptions options) {
    std::promise<CTaskServer*> started;
    std::future<CTaskServer*> ready = started.get_future();
    m_thread = std::thread([this, &started, options]() mutable {
        std::unique_ptr<CTaskServer> server;
        std::unique_ptr<platform::Endpoint> invoker;
        try {
            server = std::make_unique<CTaskServer>(std::move(options));
            // Runs the calls that Invoke queues, on this thread.
            invoker = std::make_unique<platform::Endpoint>([this](const platform::Message& m) {
                if (m.type == platform::MessageType::Posted) {
                    std::function<void()> call;
                    {
                        // The lock covers only taking the call from the queue. The call runs after
                        // it is released, so it may itself post another one.
                        std::lock_guard<std::mutex> lock(m_callsLock);
                        if (m_calls.empty())
                            return int64_t(0);
                        call = std::move(m_calls.front());
                        m_calls.pop_front();
                    }
                    call();
                }
                return int64_t(0);
            });
        } catch (...) {
            started.set_exception(std::current_exception());
            return;
        }
        // Set before the promise is fulfilled, so Post has its endpoint as soon as the constructor
        // returns.
        m_invoker = invoker.get();
        started.set_value(server.get());
        server->Run();
    });
    m_server = ready.get();
    m_handle = m_server->Handle();
}

void CServerThread::ServeOnce() {
    auto queue = platform::MessageQueue::ForThisThread();
    // Handles what is waiting now, then sleeps for up to 5 ms; a message that ends the sleep is
    // handled by the next call.
    queue->DispatchPending();
    pollfd p{queue->WaitFd(), POLLIN, 0};
    ::poll(&p, 1, 5);
}

void CServerThread::Post(std::function<void()> call) {
    {
        std::lock_guard<std::mutex> lock(m_callsLock);
        // The call is queued before the message is posted, so the handler finds it. One message is
        // posted per call because the handler takes one call at a time.
        m_calls.push_back(std::move(call));
    }
    m_invoker->Post(1);
}

CServerThread::~CServerThread() {
    // Quit has to come before the join, which waits for Run to return. The server and the invoker
    // belong to the thread's function and are destroyed there, so neither pointer may be used
    // after the join.
    m_server->Quit();
    m_thread.join();
}
