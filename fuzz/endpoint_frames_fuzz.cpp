// The bytes a message endpoint reads from a connection: a frame header and a copy-data packet,
// as any process of the user may send them. The header codec must refuse what is no frame of
// ours and write back exactly what it accepted; a live endpoint fed the bytes over a real
// connection must answer, refuse or drop it, never fault, hang or keep memory.
#include "fuzz/fuzz_support.h"
#include "platform/endpoint.h"
#include "platform/endpoint_frame.h"
#include "platform/message_queue.h"
#include "platform/runtime_dir.h"
#include "platform/scoped_fd.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

std::unique_ptr<platform::Endpoint> g_endpoint;
std::string g_address; // the endpoint's socket, reached through a descriptor of its folder
platform::ScopedFd g_folder;

void CheckHeaderCodec(const uint8_t* data, size_t size) {
    if (size < platform::kFrameHeaderSize)
        return;
    platform::FrameHeader header;
    if (!platform::DecodeFrameHeader(data, header))
        return;
    uint8_t again[platform::kFrameHeaderSize];
    platform::EncodeFrameHeader(header, again);
    if (std::memcmp(again, data, sizeof again) != 0)
        std::abort();
    if (header.size > platform::kMaxPacketBytes)
        std::abort();
}

// Sends the bytes over one connection, closes the sending side, and lets the endpoint's
// queue serve until the endpoint answers or closes.
void Feed(const uint8_t* data, size_t size) {
    platform::ScopedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", g_address.c_str());
    if (!fd.Valid() || ::connect(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        std::abort();
    ::fcntl(fd.Get(), F_SETFL, O_NONBLOCK);
    auto queue = platform::MessageQueue::ForThisThread();
    size_t sent = 0;
    bool closed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        if (sent < size) {
            const ssize_t n = ::send(fd.Get(), data + sent, size - sent, MSG_NOSIGNAL);
            if (n > 0)
                sent += static_cast<size_t>(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                sent = size; // the endpoint dropped us: nothing more goes through
        }
        if (sent == size && !closed) {
            ::shutdown(fd.Get(), SHUT_WR);
            closed = true;
        }
        queue->DispatchPending(nullptr);
        pollfd p{fd.Get(), POLLIN, 0};
        if (::poll(&p, 1, 1) > 0) {
            uint8_t reply[64];
            const ssize_t n = ::recv(fd.Get(), reply, sizeof reply, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                return; // answered and closed, or dropped
        }
        if (std::chrono::steady_clock::now() > deadline)
            std::abort(); // the endpoint neither answered nor let the connection go
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ScratchFolder();
    platform::SetSendTimeout(std::chrono::milliseconds(2000));
    g_endpoint = std::make_unique<platform::Endpoint>([](const platform::Message& m) -> int64_t {
        // Touch every byte the transport hands over.
        int64_t sum = 0;
        for (uint8_t b : m.data)
            sum += b;
        return sum + static_cast<int64_t>(m.id);
    });
    const std::string dir = platform::RuntimeDir();
    g_folder.Reset(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    char name[64];
    std::snprintf(name, sizeof name, "ep-%016llx.sock",
                  static_cast<unsigned long long>(g_endpoint->Handle()));
    g_address = "/proc/self/fd/" + std::to_string(g_folder.Get()) + "/" + name;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (256u << 10))
        return 0;
    CheckHeaderCodec(data, size);
    // A target handle of 0 stands for the endpoint under test, so that frames reach its
    // handler (no process can know another's handle in advance).
    std::vector<uint8_t> bytes(data, data + size);
    if (size >= 16 &&
        std::all_of(bytes.begin() + 8, bytes.begin() + 16, [](uint8_t b) { return b == 0; })) {
        const platform::EndpointHandle h = g_endpoint->Handle();
        for (int i = 0; i < 8; ++i)
            bytes[8 + static_cast<size_t>(i)] = static_cast<uint8_t>(h >> (8 * i));
    }
    Feed(bytes.data(), bytes.size());
    return 0;
}
