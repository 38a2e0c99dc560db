// Message endpoints, named mappings and the single-instance token between real processes.
//
// Each test process runs with a runtime folder of its own (so that tests running side by side
// never meet); the other side of a test is ipc_test_peer, started as a separate program.
#include "ipc_test_protocol.h"
#include "platform/endpoint.h"
#include "platform/endpoint_frame.h"
#include "platform/ipc_name.h"
#include "platform/message_queue.h"
#include "platform/runtime_dir.h"
#include "platform/shared_mapping.h"
#include "platform/single_instance.h"

#include <gtest/gtest.h>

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
#include <poll.h>
#include <spawn.h>
#include <string>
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
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class PrivateRuntimeFolder : public ::testing::Environment {
public:
    void SetUp() override {
        char path[] = "/tmp/lvx-ipc-XXXXXX";
        ASSERT_NE(::mkdtemp(path), nullptr);
        m_dir = path;
        ::setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

private:
    std::string m_dir;
};

[[maybe_unused]] ::testing::Environment* const g_runtime =
    ::testing::AddGlobalTestEnvironment(new PrivateRuntimeFolder);

std::vector<std::string> RuntimeEntries() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(RuntimeDir(), error))
        names.push_back(e.path().filename().string());
    return names;
}

std::vector<std::string> ShmEntries() {
    std::vector<std::string> names;
    const std::string prefix = SharedMapping::ObjectPrefix();
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator("/dev/shm", error)) {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    }
    return names;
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
