// The transport between the programs: the round trip of a copy-data packet to another
// process, and the passing of a large block through a named mapping (create, fill, let the
// other process open and read all of it, close).
//
// The other process is a child forked before the benchmarks start; both run with a private
// runtime folder that is removed at the end.
#include "platform/endpoint.h"
#include "platform/message_queue.h"
#include "platform/shared_mapping.h"

#include <benchmark/benchmark.h>

#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace platform;

constexpr uint64_t kKindEcho = 1;        // returns the packet size
constexpr uint64_t kKindReadMapping = 2; // the bytes name a mapping; returns the sum of its words
constexpr uint32_t kMsgQuit = 1;

// Set in the parent from the handle the child reports through the pipe, before the first benchmark
// runs; the child's own copy stays 0.
EndpointHandle g_peer = 0;

// Adds whole 8-byte words modulo 2^64, then the leftover bytes one by one: 20 bytes give two words
// plus bytes 16 to 19. Both processes use this same function, so their sums can be compared
// directly.
uint64_t WordSum(const uint8_t* data, size_t size) {
    uint64_t sum = 0;
    size_t words = size / 8;
    for (size_t i = 0; i < words; ++i) {
        uint64_t w;
        std::memcpy(&w, data + 8 * i, 8);
        sum += w;
    }
    for (size_t i = words * 8; i < size; ++i)
        sum += data[i];
    return sum;
}

[[noreturn]] void RunPeer(int reportFd) {
    // The handler needs the endpoint it is being passed to, so it goes through this pointer. The
    // pointer is filled in before the handle is reported, so the parent cannot ask for a quit
    // while it is still null.
    Endpoint* self = nullptr;
    Endpoint endpoint([&](const Message& m) -> int64_t {
        if (m.type == MessageType::Window && m.id == kMsgQuit) {
            self->PostQuit(0);
            return 0;
        }
        if (m.type != MessageType::CopyData)
            return 0;
        if (m.kind == kKindEcho)
            return static_cast<int64_t>(m.data.size());
        if (m.kind == kKindReadMapping) {
            // The name travels without a terminator; the packet's length delimits it.
            std::string name(m.data.begin(), m.data.end());
            auto mapping = SharedMapping::Open(name, SharedMapping::Access::ReadOnly);
            // The child's mapping is local to this block, so it is released before the handler
            // returns. A failed open gives -1, which the parent sees as 2^64 - 1 and rejects as a
            // wrong sum.
            return mapping ? static_cast<int64_t>(WordSum(mapping->Data(), mapping->Size())) : -1;
        }
        return 0;
    });
    self = &endpoint;
    EndpointHandle h = endpoint.Handle();
    if (::write(reportFd, &h, sizeof h) != static_cast<ssize_t>(sizeof h))
        ::_exit(2);
    ::close(reportFd);
    // The loop's result becomes the exit status through _exit, which skips the exit handlers and
    // stdio buffers inherited from the parent.
    int code = MessageQueue::ForThisThread()->Run();
    ::_exit(code);
}

void BM_CopyDataRoundTrip(benchmark::State& state) {
    std::vector<uint8_t> packet(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state) {
        SendResult r = SendCopyData(g_peer, 0, kKindEcho, packet);
        if (!r.Ok() || r.value != static_cast<int64_t>(packet.size())) {
            state.SkipWithError("send failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyDataRoundTrip)->Arg(0)->Arg(64 << 10)->Unit(benchmark::kMicrosecond);

void BM_PassThroughMapping(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> source(size);
    // 131 is odd, so each run of 256 bytes holds every byte value once: 7, 138, 13 and so on.
    for (size_t i = 0; i < size; ++i)
        source[i] = static_cast<uint8_t>(i * 131 + 7);
    const uint64_t expected = WordSum(source.data(), size);
    const std::string name = "Lumavex Output File for Problem 1";
    const std::vector<uint8_t> nameBytes(name.begin(), name.end());
    for (auto _ : state) {
        // Created anew in each iteration and destroyed at its end, so setup and teardown are timed
        // too. The reply arrives after the child has summed the block, so the mapping outlives the
        // reading.
        auto mapping = SharedMapping::Create(name, size);
        if (!mapping) {
            state.SkipWithError("cannot create the mapping");
            break;
        }
        std::memcpy(mapping->WritableData(), source.data(), size);
        SendResult r = SendCopyData(g_peer, 0, kKindReadMapping, nameBytes);
        if (!r.Ok() || static_cast<uint64_t>(r.value) != expected) {
            state.SkipWithError("the other process did not read the block back");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PassThroughMapping)->Arg(100 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    char folder[] = "/tmp/lvx-ipc-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    ::setenv("XDG_RUNTIME_DIR", folder, 1);

    int report[2];
    if (::pipe(report) != 0)
        return 1;
    // Forked after the runtime folder is set, so that both processes inherit the same one.
    pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        // Does not return, so the child never reaches the parent's code below.
        RunPeer(report[1]);
    }
    ::close(report[1]);
    // Blocks until the child's endpoint exists. With the parent's write end closed, a child that
    // dies early, or a failed fork, gives end of file here instead of a hang.
    if (::read(report[0], &g_peer, sizeof g_peer) != static_cast<ssize_t>(sizeof g_peer)) {
        std::fprintf(stderr, "the peer process did not start\n");
        return 1;
    }
    ::close(report[0]);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The child is told to quit and waited for before the runtime folder it uses is removed.
    SendWindowMessage(g_peer, kMsgQuit, 0, 0);
    ::waitpid(child, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
