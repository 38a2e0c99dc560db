// The other process of the message and mapping tests. It reports on stdout, one line per
// event, and waits for orders on stdin, so that the test decides when it closes or dies.
//
//   ipc_test_peer serve <title|-> <send time-out ms>
//       an endpoint (titled unless "-"); prints "ready <handle hex>", then runs its loop
//   ipc_test_peer map-create <name> <size> <seed>
//       creates the mapping, fills it with Pattern(seed); prints "ready <size> <existed>";
//       closes it at the line "close" (prints "closed") and exits at end of input
//   ipc_test_peer map-open <name>
//       opens the mapping read-only; prints "ready <size> <checksum>" or "missing <errno>";
//       closes and exits at end of input
//   ipc_test_peer instance <name>
//       takes the single-instance token; prints "held 1" or "held 0"; exits at end of input
//   ipc_test_peer static-endpoint
//       makes an endpoint held by a static object (destroyed at exit, after main); prints
//       "ready" and exits
#include "ipc_test_protocol.h"
#include "platform/endpoint.h"
#include "platform/message_queue.h"
#include "platform/shared_mapping.h"
#include "platform/single_instance.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace platform;

int Serve(const std::string& title, int timeoutMs) {
    SetSendTimeout(std::chrono::milliseconds(timeoutMs));
    Endpoint* self = nullptr;
    Endpoint endpoint([&](const Message& m) -> int64_t {
        if (m.type == MessageType::Window) {
            if (m.id == kMsgQuit)
                self->PostQuit(0);
            return static_cast<int64_t>(m.wparam) + 2 * m.lparam;
        }
        if (m.type != MessageType::CopyData)
            return 0;
        switch (m.kind) {
        case kKindSum:
            return ByteSum(m.data);
        case kKindCallBack: {
            // Answer the sender from inside our own handler, while its send still waits.
            SendResult r = SendCopyData(m.wparam, self->Handle(), kKindSum, m.data);
            return r.Ok() ? r.value + 1 : -1000 - static_cast<int64_t>(r.status);
        }
        case kKindHang:
            std::this_thread::sleep_for(std::chrono::hours(1));
            return 0;
        case kKindReadMapping: {
            std::string name(m.data.begin(), m.data.end());
            auto mapping = SharedMapping::Open(name, SharedMapping::Access::ReadOnly);
            if (!mapping)
                return -1;
            return static_cast<int64_t>(mapping->Size() << 20) ^
                   ByteSum({mapping->Data(), mapping->Size()});
        }
        }
        return 0;
    });
    self = &endpoint;
    if (title != "-" && !endpoint.SetTitle(title))
        return 2;
    std::printf("ready %016" PRIx64 "\n", endpoint.Handle());
    std::fflush(stdout);
    return MessageQueue::ForThisThread()->Run();
}

int MapCreate(const std::string& name, size_t size, int seed) {
    bool existed = false;
    auto mapping = SharedMapping::Create(name, size, &existed);
    if (!mapping)
        return 2;
    if (!existed)
        FillPattern(mapping->WritableData(), mapping->Size(), seed);
    std::printf("ready %zu %d\n", mapping->Size(), existed ? 1 : 0);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "close" && mapping) {
            mapping.reset();
            std::printf("closed\n");
            std::fflush(stdout);
        }
    }
    return 0;
}

int MapOpen(const std::string& name) {
    std::error_code error;
    auto mapping = SharedMapping::Open(name, SharedMapping::Access::ReadOnly, &error);
    if (mapping)
        std::printf("ready %zu %" PRId64 "\n", mapping->Size(),
                    ByteSum({mapping->Data(), mapping->Size()}));
    else
        std::printf("missing %d\n", error.value());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

int Instance(const std::string& name) {
    SingleInstance token(name);
    std::printf("held %d\n", token.IsHeld() ? 1 : 0);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

// Made before main, so destroyed after everything made during main.
std::unique_ptr<Endpoint> g_staticEndpoint;

int StaticEndpoint() {
    g_staticEndpoint = std::make_unique<Endpoint>([](const Message&) -> int64_t { return 0; });
    std::printf("ready\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "serve" && argc == 4)
        return Serve(argv[2], std::atoi(argv[3]));
    if (mode == "map-create" && argc == 5)
        return MapCreate(argv[2], std::strtoull(argv[3], nullptr, 10), std::atoi(argv[4]));
    if (mode == "map-open" && argc == 3)
        return MapOpen(argv[2]);
    if (mode == "instance" && argc == 3)
        return Instance(argv[2]);
    if (mode == "static-endpoint" && argc == 2)
        return StaticEndpoint();
    std::fprintf(stderr, "ipc_test_peer: bad arguments\n");
    return 64;
}
