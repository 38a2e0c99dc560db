// Message endpoints, named mappings and the single-instance token between real processes.
//
// Each test process runs with a runtime folder of its own (so that tests running side by side
// never meet); the other side of a test is ipc_test_peer, started as a separate program.
#include "ipc_test_protocol.h"
#include "platform/child_process.h"
#include "platform/endpoint.h"
#include "platform/endpoint_frame.h"
#include "platform/ipc_name.h"
#include "platform/message_queue.h"
#include "platform/runtime_dir.h"
#include "platform/shared_mapping.h"
#include "platform/single_instance.h"
#include "platform/tests/other_user.h"
#include "platform/tests/shm_objects.h"

#include "platform/tests/private_runtime_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace platform;
using platform::ChildResult;
using platform::RunInChildProcess;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

[[maybe_unused]] ::testing::Environment* const g_runtime =
    ::testing::AddGlobalTestEnvironment(new lvxtest::PrivateRuntimeFolder("lvx-ipc"));

std::vector<std::string> RuntimeEntries() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(RuntimeDir(), error))
        names.push_back(e.path().filename().string());
    return names;
}

std::vector<std::string> ShmEntries() {
    return lvxtest::OurSharedObjects();
}

// What a test leaves behind: nothing in the runtime folder, nothing of ours in /dev/shm.
void ExpectNothingLeft() {
    EXPECT_EQ(RuntimeEntries(), std::vector<std::string>());
    EXPECT_EQ(ShmEntries(), std::vector<std::string>());
}

// One run of ipc_test_peer with a pipe to its stdin and one from its stdout.
class PeerProcess {
public:
    explicit PeerProcess(const std::vector<std::string>& args) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<std::string> all{IPC_TEST_PEER};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = ::posix_spawn(&m_pid, IPC_TEST_PEER, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            ADD_FAILURE() << "posix_spawn: " << std::strerror(rc);
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~PeerProcess() {
        CloseInput();
        if (m_pid > 0) {
            // Give it a moment to end by itself, then make sure.
            for (int i = 0; i < 200 && m_pid > 0; ++i) {
                if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                    m_pid = -1;
                else
                    std::this_thread::sleep_for(10ms);
            }
            Kill();
        }
        if (m_out >= 0)
            ::close(m_out);
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    pid_t Pid() const { return m_pid; }

    // The next line of output; empty at end of output or after the time-out.
    std::string ReadLine(std::chrono::milliseconds timeout = 10s) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            if (size_t nl = m_buffer.find('\n'); nl != std::string::npos) {
                std::string line = m_buffer.substr(0, nl);
                m_buffer.erase(0, nl + 1);
                return line;
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return std::string();
            pollfd p{m_out, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char chunk[256];
            ssize_t n = ::read(m_out, chunk, sizeof chunk);
            if (n <= 0)
                return std::string();
            m_buffer.append(chunk, static_cast<size_t>(n));
        }
    }
    void WriteLine(const std::string& line) {
        std::string text = line + "\n";
        ASSERT_EQ(::write(m_in, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void CloseInput() {
        if (m_in >= 0)
            ::close(m_in);
        m_in = -1;
    }
    // Ends the process at once, as a crash would, and reaps it (a zombie would still look
    // alive to a check by process id).
    void Kill() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    int Wait() {
        int status = -1;
        if (m_pid > 0)
            ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return status;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
};

// A peer running an endpoint; its handle is read from its "ready" line.
struct Server {
    explicit Server(const std::string& title, int timeoutMs = 30000)
        : process({"serve", title, std::to_string(timeoutMs)}) {
        std::string line = process.ReadLine();
        unsigned long long h = 0;
        EXPECT_EQ(std::sscanf(line.c_str(), "ready %llx", &h), 1) << "peer said: " << line;
        handle = h;
    }
    // Ends the peer's loop the regular way, so that it removes its endpoint.
    void Quit() {
        EXPECT_TRUE(SendWindowMessage(handle, kMsgQuit, 0, 0).Ok());
        EXPECT_EQ(process.Wait(), 0);
    }
    // A test that stopped early still ends a live peer the regular way.
    ~Server() {
        if (process.Pid() > 0 && SendWindowMessage(handle, kMsgQuit, 0, 0).Ok())
            process.Wait();
    }
    PeerProcess process;
    EndpointHandle handle = 0;
};

std::span<const uint8_t> Bytes(const std::vector<uint8_t>& v) {
    return {v.data(), v.size()};
}

std::string SocketPath(EndpointHandle h) {
    char name[64];
    std::snprintf(name, sizeof name, "/ep-%016llx.sock", static_cast<unsigned long long>(h));
    return RuntimeDir() + name;
}

// ---- endpoints ----

TEST(Endpoints, FindByTitleFindsOnlyTheExactTitle) {
    {
        Server solver("Lumavex Solver");
        Server other("Lumavex Solver 2");
        EXPECT_NE(solver.handle, other.handle);
        EXPECT_EQ(FindEndpoint("Lumavex Solver"), solver.handle);
        EXPECT_EQ(FindEndpoint("Lumavex Solver 2"), other.handle);
        EXPECT_EQ(FindEndpoint("Lumavex Solve"), 0u);
        EXPECT_EQ(FindEndpoint("lumavex solver"), 0u);
        EXPECT_EQ(static_cast<uint32_t>(solver.handle), static_cast<uint32_t>(solver.process.Pid()))
            << "the low 32 bits of a handle are its process id";
        solver.Quit();
        EXPECT_EQ(FindEndpoint("Lumavex Solver"), 0u);
        other.Quit();
    }
    ExpectNothingLeft();
}

TEST(Endpoints, TitleOfAKilledProcessIsNotFoundAndIsRemoved) {
    {
        Server solver("Lumavex Solver");
        solver.process.Kill();
        EXPECT_EQ(FindEndpoint("Lumavex Solver"), 0u);
    }
    ExpectNothingLeft();
}

TEST(Endpoints, ATitleIsReplacedWholeAndReadableByTheUserAlone) {
    {
        Endpoint endpoint([](const Message&) -> int64_t { return 0; });
        char name[64];
        std::snprintf(name, sizeof name, "/tt-%016llx.title",
                      static_cast<unsigned long long>(endpoint.Handle()));
        const std::string path = RuntimeDir() + name;
        for (const std::string title : {"Lumavex Solver", "Lumavex Solver 2", "S"}) {
            ASSERT_TRUE(endpoint.SetTitle(title));
            EXPECT_EQ(FindEndpoint(title), endpoint.Handle());
            std::ifstream in(path);
            const std::string stored((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
            EXPECT_EQ(stored, title);
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << title;
        }
        // No temporary file of a replaced title stays behind in the runtime folder.
        for (const auto& entry : std::filesystem::directory_iterator(RuntimeDir()))
            EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
        ASSERT_TRUE(endpoint.SetTitle(""));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    ExpectNothingLeft();
}

TEST(Endpoints, SendReturnsTheReceiversValue) {
    {
        Server peer("-");
        struct Case {
            size_t size;
            uint8_t fill;
        };
        for (Case c : {Case{0, 0}, Case{1, 200}, Case{65536, 3}, Case{300001, 255}}) {
            std::vector<uint8_t> data(c.size, c.fill);
            SendResult r = SendCopyData(peer.handle, 0, kKindSum, Bytes(data));
            ASSERT_TRUE(r.Ok()) << "size " << c.size;
            EXPECT_EQ(r.value, static_cast<int64_t>(c.size) * c.fill);
        }
        SendResult w = SendWindowMessage(peer.handle, 0x111, 40, -7);
        ASSERT_TRUE(w.Ok());
        EXPECT_EQ(w.value, 40 - 14);
        peer.Quit();
    }
    ExpectNothingLeft();
}

TEST(Endpoints, BothSidesCompleteWhenTheReceiverSendsBackFromItsHandler) {
    {
        Server b("-");
        std::atomic<int> calls{0};
        Endpoint a([&](const Message& m) -> int64_t {
            ++calls;
            EXPECT_EQ(m.type, MessageType::CopyData);
            EXPECT_EQ(m.peer.pid, b.process.Pid());
            EXPECT_EQ(m.wparam, b.handle);
            return 1000 + ByteSum(m.data);
        });
        std::vector<uint8_t> data{1, 2, 3};
        // B's handler sends the bytes back to A (kind "sum") while A's send to B still waits;
        // A answers 1006 from inside its wait, B adds 1.
        SendResult r = SendCopyData(b.handle, a.Handle(), kKindCallBack, Bytes(data));
        ASSERT_TRUE(r.Ok()) << static_cast<int>(r.status);
        EXPECT_EQ(r.value, 1007);
        EXPECT_EQ(calls.load(), 1);
        b.Quit();
    }
    ExpectNothingLeft();
}

TEST(Endpoints, KilledReceiverFailsTheSendWithinASecond) {
    {
        Server peer("-");
        pid_t pid = peer.process.Pid();
        std::thread killer([pid] {
            std::this_thread::sleep_for(200ms);
            ::kill(pid, SIGKILL);
        });
        const auto start = Clock::now();
        SendResult r = SendCopyData(peer.handle, 0, kKindHang, {});
        const auto took = Clock::now() - start;
        killer.join();
        EXPECT_EQ(r.status, SendStatus::NoReceiver);
        EXPECT_LT(took, 1s);
        peer.process.Kill(); // reap

        // Sending to it afterwards fails at once, too, and clears what it left.
        EXPECT_EQ(SendWindowMessage(peer.handle, 1, 0, 0).status, SendStatus::NoReceiver);
    }
    ExpectNothingLeft();
}

TEST(Endpoints, HungReceiverTimesOut) {
    const auto saved = GetSendTimeout();
    SetSendTimeout(300ms);
    {
        Server peer("-");
        const auto start = Clock::now();
        SendResult r = SendCopyData(peer.handle, 0, kKindHang, {});
        const auto took = Clock::now() - start;
        EXPECT_EQ(r.status, SendStatus::TimedOut);
        EXPECT_GE(took, 300ms);
        EXPECT_LT(took, 10s);
        peer.process.Kill();
        EXPECT_EQ(FindEndpoint("anything"), 0u); // removes what the killed peer left
    }
    SetSendTimeout(saved);
    ExpectNothingLeft();
}

TEST(Endpoints, DefaultSendTimeoutIsThirtySeconds) {
    EXPECT_EQ(GetSendTimeout(), 30000ms);
}

TEST(Endpoints, ReplyAddressMustBeTheSendersOwnOrTheReceiversOrNone) {
    {
        Server b("-");
        Server c("-");
        Endpoint mine([](const Message&) -> int64_t { return 0; });
        std::vector<uint8_t> data{5};
        struct Case {
            const char* what;
            EndpointHandle wparam;
            SendStatus expected;
        };
        const Case cases[] = {
            {"no reply address", 0, SendStatus::Ok},
            {"the sender's own endpoint", mine.Handle(), SendStatus::Ok},
            {"the receiver's own handle (instance broadcast)", b.handle, SendStatus::Ok},
            {"another process's endpoint", c.handle, SendStatus::Refused},
            {"a made-up handle of this process", (EndpointHandle{77} << 32) | getpid(),
             SendStatus::Refused},
        };
        for (const Case& k : cases) {
            SendResult r = SendCopyData(b.handle, k.wparam, kKindSum, Bytes(data));
            EXPECT_EQ(r.status, k.expected) << k.what;
            if (k.expected == SendStatus::Ok) {
                EXPECT_EQ(r.value, 5) << k.what;
            }
        }
        // Window messages carry plain integers: nothing in them is an address.
        EXPECT_TRUE(SendWindowMessage(b.handle, 0x400, c.handle, 0).Ok());
        b.Quit();
        c.Quit();
    }
    ExpectNothingLeft();
}

TEST(Endpoints, EndpointOfPeerIsJudgedByTheConnectionsProcess) {
    Endpoint mine([](const Message&) -> int64_t { return 0; });
    Peer self{static_cast<uint32_t>(geteuid()), getpid()};
    Peer other{self.uid, self.pid + 1};
    EXPECT_TRUE(IsEndpointOfPeer(mine.Handle(), self));
    EXPECT_FALSE(IsEndpointOfPeer(mine.Handle(), other));
    EXPECT_FALSE(IsEndpointOfPeer(0, self));
    EXPECT_FALSE(IsEndpointOfPeer(mine.Handle() + (EndpointHandle{1} << 32), self));
}

TEST(Endpoints, SocketOfAnotherProcessUnderAHandleNotItsOwnIsRefused) {
    {
        Server b("-");
        Server c("-");
        // Make B's socket answer under a handle that names C's process.
        EndpointHandle fake = (EndpointHandle{0x7777} << 32) | static_cast<uint32_t>(c.handle);
        ASSERT_EQ(::rename(SocketPath(b.handle).c_str(), SocketPath(fake).c_str()), 0);
        EXPECT_EQ(SendWindowMessage(fake, 1, 2, 3).status, SendStatus::Refused);
        ASSERT_EQ(::rename(SocketPath(fake).c_str(), SocketPath(b.handle).c_str()), 0);
        b.Quit();
        c.Quit();
    }
    ExpectNothingLeft();
}

TEST(Endpoints, StalledSenderDoesNotHoldUpTheReceiver) {
    {
        Server peer("-");
        // A connection that sends half a header and then nothing.
        int raw = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::string path = SocketPath(peer.handle);
        ASSERT_LT(path.size(), sizeof addr.sun_path);
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(::connect(raw, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        uint8_t half[kFrameHeaderSize / 2] = {0x4C, 0x56, 0x58, 0x4D};
        ASSERT_EQ(::write(raw, half, sizeof half), static_cast<ssize_t>(sizeof half));

        SendResult r = SendWindowMessage(peer.handle, 9, 1, 1);
        EXPECT_TRUE(r.Ok());
        EXPECT_EQ(r.value, 3);
        ::close(raw);
        peer.Quit();
    }
    ExpectNothingLeft();
}

// The resident memory of a process, in bytes (VmRSS).
size_t ResidentBytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return static_cast<size_t>(std::strtoull(line.c_str() + 6, nullptr, 10)) * 1024;
    return 0;
}

// A connection to an endpoint's socket that sends `bytes` and then nothing.
int StallingConnection(EndpointHandle to, const std::vector<uint8_t>& bytes) {
    int raw = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = SocketPath(to);
    std::memcpy(addr.sun_path, path.c_str(), std::min(path.size() + 1, sizeof addr.sun_path));
    EXPECT_EQ(::connect(raw, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // A receiver that has no room closes at once: no SIGPIPE for that.
    (void)::send(raw, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return raw;
}

// A header that announces the largest packet costs the receiver nothing until the bytes come.
TEST(Endpoints, AnnouncedPacketSizesAreNotTakenBeforeTheirBytesArrive) {
    Server peer("-");
    FrameHeader h;
    h.type = FrameType::CopyData;
    h.target = peer.handle;
    h.size = kMaxPacketBytes;
    std::vector<uint8_t> header(kFrameHeaderSize);
    EncodeFrameHeader(h, header.data());
    // Served once: the peer's memory as it works.
    ASSERT_TRUE(SendWindowMessage(peer.handle, 9, 1, 1).Ok());
    const size_t before = ResidentBytes(peer.process.Pid());
    std::vector<int> stalled;
    for (int i = 0; i < 20; ++i)
        stalled.push_back(StallingConnection(peer.handle, header));
    // The peer has read every header once it answers a send that came after them.
    SendResult r = SendWindowMessage(peer.handle, 9, 1, 1);
    EXPECT_TRUE(r.Ok());
    const size_t after = ResidentBytes(peer.process.Pid());
    EXPECT_LT(after, before + (32u << 20))
        << "20 announced packets of 16 MiB made the receiver take " << (after - before) << " bytes";
    for (int fd : stalled)
        ::close(fd);
    peer.Quit();
}

// Senders that opened a connection and stopped half-way must not shut new clients out: once
// they have been silent a while, they give way.
TEST(Endpoints, IdleHalfSentConnectionsGiveWayToNewClients) {
    Server peer("-");
    std::vector<uint8_t> half = {0x4C, 0x56, 0x58, 0x4D, 1, 0, 0, 0};
    std::vector<int> stalled;
    for (int i = 0; i < 300; ++i)
        stalled.push_back(StallingConnection(peer.handle, half));
    std::this_thread::sleep_for(1500ms);
    const auto start = Clock::now();
    SendResult r = SendWindowMessage(peer.handle, 9, 1, 1);
    EXPECT_TRUE(r.Ok()) << "a new client was shut out by idle connections";
    EXPECT_EQ(r.value, 3);
    EXPECT_LT(Clock::now() - start, 5s);
    for (int fd : stalled)
        ::close(fd);
    peer.Quit();
}

// A program may hold an endpoint in a static object: it goes at exit, after the static
// objects made while the program ran, and must end cleanly (the address sanitizer saw it read
// the freed table of the process's endpoints).
TEST(Endpoints, AnEndpointHeldByAStaticObjectEndsCleanlyAtExit) {
    {
        PeerProcess peer({"static-endpoint"});
        ASSERT_EQ(peer.ReadLine(), "ready");
        const int status = peer.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    ExpectNothingLeft();
}

TEST(Endpoints, ConnectionOfAnotherUserIsRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    {
        Server peer("-");
        const std::string dir = RuntimeDir();
        const std::string path = SocketPath(peer.handle);
        // Open the way that the private folder normally bars, so that only the receiver's own
        // check stands between the other user and the endpoint.
        const std::string parent = std::filesystem::path(dir).parent_path().string();
        ASSERT_EQ(::chmod(parent.c_str(), 0711), 0);
        ASSERT_EQ(::chmod(dir.c_str(), 0711), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(10);
            int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
                ::_exit(11);
            FrameHeader h;
            h.type = FrameType::Window;
            h.target = peer.handle;
            h.id = 1;
            uint8_t frame[kFrameHeaderSize];
            EncodeFrameHeader(h, frame);
            // The receiver may answer and close before the frame is through: no SIGPIPE.
            (void)::send(fd, frame, sizeof frame, MSG_NOSIGNAL);
            uint8_t reply[kReplySize];
            size_t got = 0;
            while (got < sizeof reply) {
                ssize_t n = ::read(fd, reply + got, sizeof reply - got);
                if (n <= 0)
                    ::_exit(12); // closed without an answer
                got += static_cast<size_t>(n);
            }
            ReplyStatus status;
            int64_t value;
            if (!DecodeReply(reply, status, value))
                ::_exit(13);
            ::_exit(status == ReplyStatus::Refused ? 0 : 14);
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        ::chmod(dir.c_str(), 0700);
        ::chmod(parent.c_str(), 0700);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        peer.Quit();
    }
    ExpectNothingLeft();
}

TEST(Endpoints, DeepRuntimeFolderStillWorks) {
    // A socket address holds 108 bytes; build trees can be deeper than that.
    const std::string saved = std::getenv("XDG_RUNTIME_DIR");
    std::string deep = saved;
    while (deep.size() < 150)
        deep += "/a-rather-long-folder-name";
    std::filesystem::create_directories(deep);
    ::chmod(deep.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    {
        Server peer("Deep");
        EXPECT_EQ(FindEndpoint("Deep"), peer.handle);
        std::vector<uint8_t> data{9, 9};
        SendResult r = SendCopyData(peer.handle, 0, kKindSum, Bytes(data));
        EXPECT_TRUE(r.Ok());
        EXPECT_EQ(r.value, 18);
        peer.Quit();
    }
    ExpectNothingLeft();
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

// ---- the loop and posted messages (one process) ----

TEST(MessageLoop, PostedMessagesArriveInOrderAndQuitEndsTheLoopWithItsCode) {
    std::vector<uint32_t> seen;
    Endpoint window([&](const Message& m) -> int64_t {
        EXPECT_EQ(m.type, MessageType::Posted);
        EXPECT_EQ(m.peer.pid, getpid());
        seen.push_back(m.id);
        return 0;
    });
    std::thread poster([&] {
        for (uint32_t id = 1; id <= 50; ++id)
            window.Post(id, id, -static_cast<int64_t>(id));
        window.PostQuit(7);
        EXPECT_TRUE(PostToEndpoint(window.Handle(), 99));
    });
    poster.join();
    EXPECT_EQ(MessageQueue::ForThisThread()->Run(), 7);
    ASSERT_EQ(seen.size(), 50u);
    for (uint32_t i = 0; i < 50; ++i)
        EXPECT_EQ(seen[i], i + 1);
    // What was posted behind the quit waits for the next turn of the loop.
    window.PostQuit(8);
    EXPECT_EQ(MessageQueue::ForThisThread()->Run(), 8);
    EXPECT_EQ(seen.back(), 99u);
    EXPECT_FALSE(PostToEndpoint(0x1234, 1));
}

TEST(MessageLoop, PostedMessagesWaitWhileTheThreadIsInASend) {
    {
        Server b("-");
        std::vector<std::string> order;
        Endpoint a([&](const Message& m) -> int64_t {
            order.push_back(m.type == MessageType::Posted ? "posted" : "sent");
            return 0;
        });
        a.Post(1);
        std::vector<uint8_t> data{1};
        ASSERT_TRUE(SendCopyData(b.handle, a.Handle(), kKindCallBack, Bytes(data)).Ok());
        a.PostQuit(0);
        MessageQueue::ForThisThread()->Run();
        EXPECT_EQ(order, (std::vector<std::string>{"sent", "posted"}));
        b.Quit();
    }
    ExpectNothingLeft();
}

TEST(MessageLoop, SendToAnEndpointOfTheSameThreadCallsItsHandler) {
    Endpoint window([](const Message& m) -> int64_t { return static_cast<int64_t>(m.wparam) * 3; });
    SendResult r = SendWindowMessage(window.Handle(), 1, 14, 0);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.value, 42);
}

TEST(MessageLoop, GuiLoopSeesWorkOnTheWaitDescriptor) {
    auto queue = MessageQueue::ForThisThread();
    int calls = 0;
    Endpoint window([&](const Message&) -> int64_t { return ++calls; });
    pollfd p{queue->WaitFd(), POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0);
    std::thread([&] { window.Post(1); }).join();
    EXPECT_EQ(::poll(&p, 1, 1000), 1);
    EXPECT_FALSE(queue->DispatchPending());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(::poll(&p, 1, 0), 0);
}

// ---- named mappings ----

TEST(SharedMappings, NamesAreEncodedIntoPlainFileNames) {
    struct Case {
        const char* name;
        const char* encoded;
    };
    const Case cases[] = {
        {"Lumavex Solver Version MMF", "Lumavex%20Solver%20Version%20MMF"},
        {"../../etc/x", "%2E.%2F..%2Fetc%2Fx"},
        {"a%b", "a%25b"},
        {"in.out", "in.out"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeIpcName(c.name), c.encoded) << c.name;
}

TEST(SharedMappings, WrittenByOneProcessReadWithItsExactSizeAndLivesOnWithTheSecondHolder) {
    const std::string name = "Lumavex Output File for Problem 7";
    const size_t size = 100003; // not a multiple of the page size
    {
        PeerProcess creator({"map-create", name, std::to_string(size), "5"});
        ASSERT_EQ(creator.ReadLine(), "ready 100003 0");

        std::vector<uint8_t> expected(size);
        FillPattern(expected.data(), size, 5);
        auto reader = SharedMapping::Open(name, SharedMapping::Access::ReadOnly);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->Size(), size);
        EXPECT_EQ(std::memcmp(reader->Data(), expected.data(), size), 0);
        EXPECT_EQ(reader->WritableData(), nullptr);

        creator.WriteLine("close");
        ASSERT_EQ(creator.ReadLine(), "closed");
        creator.CloseInput();
        EXPECT_EQ(creator.Wait(), 0);

        // The creator is gone; the name lives on while this process holds it.
        EXPECT_EQ(std::memcmp(reader->Data(), expected.data(), size), 0);
        PeerProcess third({"map-open", name});
        EXPECT_EQ(third.ReadLine(), "ready 100003 " + std::to_string(ByteSum(expected)));
        third.CloseInput();
        EXPECT_EQ(third.Wait(), 0);

        reader.reset();
        std::error_code error;
        EXPECT_EQ(SharedMapping::Open(name, SharedMapping::Access::ReadOnly, &error), nullptr);
        EXPECT_EQ(error.value(), ENOENT);
    }
    ExpectNothingLeft();
}

TEST(SharedMappings, MappingOfAKilledCreatorIsGoneOnceNoHolderIsLeft) {
    const std::string name = "Lumavex Input File for Problem 12";
    {
        PeerProcess creator({"map-create", name, "5000", "1"});
        ASSERT_EQ(creator.ReadLine(), "ready 5000 0");
        auto holder = SharedMapping::Open(name, SharedMapping::Access::ReadWrite);
        ASSERT_TRUE(holder);
        creator.Kill();

        auto again = SharedMapping::Open(name, SharedMapping::Access::ReadOnly);
        ASSERT_TRUE(again) << "a holder is left";
        EXPECT_EQ(again->Data()[10], holder->Data()[10]);
        again.reset();
        holder.reset();
        EXPECT_EQ(ShmEntries(), std::vector<std::string>());
        EXPECT_EQ(SharedMapping::Open(name, SharedMapping::Access::ReadOnly), nullptr);
    }
    ExpectNothingLeft();
}

TEST(SharedMappings, NameOfAKilledSoleHolderIsStaleAndNeverReusedWithItsContent) {
    const std::string name = "Lumavex MIDetector HWND Array 6.5";
    {
        PeerProcess creator({"map-create", name, "12288", "9"});
        ASSERT_EQ(creator.ReadLine(), "ready 12288 0");
        creator.Kill();
        // The kernel has dropped the dead creator's hold: to everyone else the name is gone.
        PeerProcess opener({"map-open", name});
        EXPECT_EQ(opener.ReadLine(), "missing " + std::to_string(ENOENT));
        opener.CloseInput();
        EXPECT_EQ(opener.Wait(), 0);
        EXPECT_EQ(ShmEntries(), std::vector<std::string>());

        PeerProcess killed({"map-create", name, "12288", "9"});
        ASSERT_EQ(killed.ReadLine(), "ready 12288 0");
        killed.Kill();
        bool existed = true;
        auto fresh = SharedMapping::Create(name, 12288, &existed);
        ASSERT_TRUE(fresh);
        EXPECT_FALSE(existed);
        EXPECT_EQ(fresh->Size(), 12288u);
        bool allZero = true;
        for (size_t i = 0; i < fresh->Size(); ++i)
            allZero = allZero && fresh->Data()[i] == 0;
        EXPECT_TRUE(allZero) << "a stale block must not come back with its old content";
    }
    ExpectNothingLeft();
}

TEST(SharedMappings, CreateOfALiveNameOpensItWithItsOwnSize) {
    const std::string name = "Lumavex Solver Version MMF";
    {
        PeerProcess first({"map-create", name, "1024", "0"});
        ASSERT_EQ(first.ReadLine(), "ready 1024 0");
        PeerProcess second({"map-create", name, "100", "0"});
        EXPECT_EQ(second.ReadLine(), "ready 1024 1");

        bool existed = false;
        auto mine = SharedMapping::Create(name, 64, &existed);
        ASSERT_TRUE(mine);
        EXPECT_TRUE(existed);
        EXPECT_EQ(mine->Size(), 1024u) << "never write past the real size";
    }
    ExpectNothingLeft();
}

TEST(SharedMappings, CopyDataNamesAMappingThatTheReceiverReads) {
    const std::string name = "Lumavex Input File for Problem 3";
    {
        Server solver("-");
        auto input = SharedMapping::Create(name, 70000);
        ASSERT_TRUE(input);
        FillPattern(input->WritableData(), input->Size(), 11);
        std::vector<uint8_t> bytes(name.begin(), name.end());
        SendResult r = SendCopyData(solver.handle, 0, kKindReadMapping, Bytes(bytes));
        ASSERT_TRUE(r.Ok());
        EXPECT_EQ(r.value, static_cast<int64_t>(uint64_t{70000} << 20) ^
                               ByteSum({input->Data(), input->Size()}));
        solver.Quit();
    }
    ExpectNothingLeft();
}

TEST(SharedMappings, BadNamesAndSizesAreRefused) {
    std::error_code error;
    EXPECT_EQ(SharedMapping::Create("", 10, nullptr, &error), nullptr);
    EXPECT_EQ(error.value(), EINVAL);
    EXPECT_EQ(SharedMapping::Create("zero", 0, nullptr, &error), nullptr);
    EXPECT_EQ(error.value(), EINVAL);
    EXPECT_EQ(SharedMapping::Create(std::string(300, 'x'), 10, nullptr, &error), nullptr);
    EXPECT_EQ(error.value(), ENAMETOOLONG);
    // A name with folder parts stays an entry of the runtime folder.
    {
        auto m = SharedMapping::Create("../outside/x", 10);
        ASSERT_TRUE(m);
        for (const std::string& e : RuntimeEntries())
            EXPECT_EQ(e.find('/'), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(RuntimeDir() + "/../outside"));
    }
    ExpectNothingLeft();
}

// ---- what other users and killed holders leave ----

// Runs `work` in a child acting as `user`, with XDG_RUNTIME_DIR set to `xdg` when given; the
// child's exit code, or -1 when it did not exit by itself.
int RunAs(const lvxtest::SOtherUser& user, const std::string& xdg,
          const std::function<int(int fd)>& work, std::string* output = nullptr) {
    ChildResult r = RunInChildProcess(
        [&](int fd) {
            if (!xdg.empty())
                ::setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1);
            if (!lvxtest::BecomeUser(user))
                return 90;
            return work(fd);
        },
        20s, 1 << 20);
    if (output != nullptr)
        output->assign(r.output.begin(), r.output.end());
    return r.end == ChildResult::End::Exited ? r.code : -1;
}

// Makes each named object as the user that runs it (a child of another user).
int PlantObjects(const std::vector<std::string>& objects) {
    for (const std::string& object : objects) {
        const int fd = ::shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
        if (fd < 0 || ::ftruncate(fd, 64) != 0)
            return 1;
        ::close(fd);
    }
    return 0;
}

// A runtime folder of another user, made by this (root) process and given to that user.
class ForeignRuntime {
public:
    explicit ForeignRuntime(const lvxtest::SOtherUser& user) {
        char path[] = "/tmp/lvx-foreign-XXXXXX";
        if (::mkdtemp(path) == nullptr || ::chown(path, user.uid, user.gid) != 0)
            ADD_FAILURE() << "cannot make a folder for the other user";
        xdg = path;
        runtime = xdg + "/lumavex";
        prefix = "lumavex-" + std::to_string(user.uid) + "-" + RuntimeFolderTag(runtime) + "-";
    }
    ~ForeignRuntime() {
        // Whatever of its objects a test left (as root, /dev/shm's sticky bit does not bar us).
        std::error_code error;
        for (const auto& e : std::filesystem::directory_iterator("/dev/shm", error))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                ::shm_unlink(("/" + e.path().filename().string()).c_str());
        std::filesystem::remove_all(xdg, error);
    }
    ForeignRuntime(const ForeignRuntime&) = delete;
    ForeignRuntime& operator=(const ForeignRuntime&) = delete;

    std::vector<std::string> Objects() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& e : std::filesystem::directory_iterator("/dev/shm", error))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                names.push_back("/" + e.path().filename().string());
        return names;
    }

    std::string xdg;
    std::string runtime;
    std::string prefix; // of the user's objects in /dev/shm
};

// Another user can list /dev/shm and make objects there that the victim cannot remove. Names
// computed from the user's id and runtime folder, or read from the listing while a mapping
// lives, must not keep the victim's programs from making their mappings (the Solver's version
// mapping: "Cannot create MMF!"; every input mapping: "Creating file mapping.").
TEST(SharedMappings, NamesAnotherUserCanForeseeOrSeeDoNotKeepOursFromBeingMade) {
    lvxtest::SOtherUser victim, attacker;
    std::string why;
    if (!lvxtest::GetTestUser(victim, why) || !lvxtest::GetThirdUser(attacker, why))
        GTEST_SKIP() << why;
    ForeignRuntime home(victim);
    const std::string name = "Lumavex Solver Version MMF";
    auto makeAndOpen = [&](int fd) {
        bool existed = true;
        auto mapping = SharedMapping::Create(name, 1024, &existed);
        if (!mapping || existed)
            return 1;
        if (!SharedMapping::Open(name, SharedMapping::Access::ReadOnly))
            return 2;
        // What the attacker can read meanwhile: the listing of /dev/shm.
        std::string listed;
        std::error_code error;
        for (const auto& e : std::filesystem::directory_iterator("/dev/shm", error))
            listed += e.path().filename().string() + "\n";
        return platform::WriteAllToFd(fd, listed.data(), listed.size()) ? 0 : 3;
    };

    // Foreseen: the name computed from the user's id, the folder's tag and the mapping's name.
    const std::string foreseen = "/" + home.prefix + EncodeIpcName(name);
    EXPECT_EQ(RunAs(attacker, "", [&](int) { return PlantObjects({foreseen}); }), 0);
    std::string listing;
    EXPECT_EQ(RunAs(victim, home.xdg, makeAndOpen, &listing), 0)
        << "the victim could not make its mapping";

    // Seen: every name of the victim's that the listing showed, taken once the victim let it
    // go.
    std::vector<std::string> seen;
    for (size_t at = 0, nl; (nl = listing.find('\n', at)) != std::string::npos; at = nl + 1)
        if (listing.compare(at, home.prefix.size(), home.prefix) == 0 &&
            "/" + listing.substr(at, nl - at) != foreseen)
            seen.push_back("/" + listing.substr(at, nl - at));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(RunAs(attacker, "", [&](int) { return PlantObjects(seen); }), 0);
    EXPECT_EQ(RunAs(victim, home.xdg, makeAndOpen), 0)
        << "a name seen in the listing kept the victim from its mapping";
}

// An object of another user is never used as ours, whatever names it: the open reports it.
TEST(SharedMappings, AnObjectOfAnotherUserIsNeverTakenForOurs) {
    lvxtest::SOtherUser attacker;
    std::string why;
    if (!lvxtest::GetThirdUser(attacker, why))
        GTEST_SKIP() << why;
    const std::string name = "Lumavex Input File for Problem 5";
    {
        auto mine = SharedMapping::Create(name, 64);
        ASSERT_TRUE(mine);
        const std::string holders = RuntimeDir() + "/map-" + EncodeIpcName(name) + ".holders";
        std::string recorded;
        {
            std::ifstream in(holders);
            std::getline(in, recorded);
        }
        const std::string foreign = "/" + SharedMapping::ObjectPrefix() + "feedfacefeedface";
        ASSERT_EQ(RunAs(attacker, "", [&](int) { return PlantObjects({foreign}); }), 0);
        // As if the name our holders record had been taken over by the other user.
        {
            std::ofstream out(holders, std::ios::trunc);
            out << foreign;
        }
        std::error_code error;
        EXPECT_EQ(SharedMapping::Open(name, SharedMapping::Access::ReadOnly, &error), nullptr);
        EXPECT_EQ(error.value(), EPERM);
        bool existed = false;
        EXPECT_EQ(SharedMapping::Create(name, 64, &existed, &error), nullptr);
        EXPECT_EQ(error.value(), EPERM);
        {
            std::ofstream out(holders, std::ios::trunc);
            out << recorded;
        }
        ::shm_unlink(foreign.c_str());
    }
    ExpectNothingLeft();
}

TEST(SharedMappings, EachMappingGetsAFreshObjectNameThatTellsNothingOfIts) {
    const std::string name = "Lumavex Output File for Problem 7";
    std::vector<std::string> first, second;
    {
        auto m = SharedMapping::Create(name, 64);
        ASSERT_TRUE(m);
        first = ShmEntries();
    }
    {
        auto m = SharedMapping::Create(name, 64);
        ASSERT_TRUE(m);
        second = ShmEntries();
    }
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first, second);
    for (const std::string& object : {first[0], second[0]})
        EXPECT_EQ(object.find("Lumavex"), std::string::npos) << object;
    ExpectNothingLeft();
}

// What killed processes leave (their names, and an object no name records) goes at the next
// sweep, which every program runs as it starts; a live mapping stays.
TEST(SharedMappings, TheSweepRemovesWhatKilledHoldersLeftAndKeepsLiveMappings) {
    {
        PeerProcess live({"map-create", "Lumavex Input File for Problem 1", "4096", "3"});
        ASSERT_EQ(live.ReadLine(), "ready 4096 0");
        for (const char* name :
             {"Lumavex Input File for Problem 2", "Lumavex Solver Version MMF"}) {
            PeerProcess killed({"map-create", name, "4096", "1"});
            ASSERT_EQ(killed.ReadLine(), "ready 4096 0");
            killed.Kill();
        }
        // An object of ours that no holders file names, as a process killed between its steps
        // (or an older build) leaves one.
        const std::string orphan = "/" + SharedMapping::ObjectPrefix() + "0123456789abcdef";
        const int fd = ::shm_open(orphan.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ASSERT_EQ(ShmEntries().size(), 4u);

        EXPECT_EQ(SharedMapping::RemoveStale(), 3);
        EXPECT_EQ(ShmEntries().size(), 1u);
        PeerProcess reader({"map-open", "Lumavex Input File for Problem 1"});
        EXPECT_EQ(reader.ReadLine().rfind("ready 4096 ", 0), 0u);
        EXPECT_EQ(SharedMapping::RemoveStale(), 0);
    }
    ExpectNothingLeft();
}

// ---- single instance ----

TEST(SingleInstanceToken, OneHolderAtATimeAndACrashedHolderLeavesItFree) {
    {
        PeerProcess first({"instance", "Lumavex Solver"});
        ASSERT_EQ(first.ReadLine(), "held 1");
        {
            SingleInstance second("Lumavex Solver");
            EXPECT_FALSE(second.IsHeld());
        }
        first.Kill();
        SingleInstance third("Lumavex Solver");
        EXPECT_TRUE(third.IsHeld());
        PeerProcess fourth({"instance", "Lumavex Solver"});
        EXPECT_EQ(fourth.ReadLine(), "held 0");
    }
    ExpectNothingLeft();
}

} // namespace
