#include "platform/endpoint.h"

#include "platform/endpoint_frame.h"
#include "platform/message_queue.h"
#include "platform/runtime_dir.h"
#include "platform/scoped_fd.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxTitleBytes = 4096;

std::atomic<int64_t> g_sendTimeoutMs{30000};
std::atomic<uint32_t> g_nextSerial{1};

// The endpoints of this process, for posting by handle from any thread. Never destroyed: an
// endpoint held by a static object of a program is destroyed at exit, possibly after any
// static table would be.
std::mutex g_localLock;
std::map<EndpointHandle, std::weak_ptr<MessageQueue>>& LocalEndpoints() {
    static auto* endpoints = new std::map<EndpointHandle, std::weak_ptr<MessageQueue>>();
    return *endpoints;
}

int32_t PidOf(EndpointHandle h) {
    return static_cast<int32_t>(static_cast<uint32_t>(h));
}
uint32_t SerialOf(EndpointHandle h) {
    return static_cast<uint32_t>(h >> 32);
}

bool WellFormed(EndpointHandle h) {
    return SerialOf(h) != 0 && PidOf(h) > 0;
}

std::string Hex16(EndpointHandle h) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string SocketName(EndpointHandle h) {
    return "ep-" + Hex16(h) + ".sock";
}
std::string TitleName(EndpointHandle h) {
    return "tt-" + Hex16(h) + ".title";
}

// Parses "<prefix><16 hex digits><suffix>"; 0 when the name has another form.
EndpointHandle HandleFromName(const char* name, const char* prefix, const char* suffix) {
    size_t np = std::strlen(prefix), ns = std::strlen(suffix), n = std::strlen(name);
    if (n != np + 16 + ns || std::strncmp(name, prefix, np) != 0 ||
        std::strcmp(name + np + 16, suffix) != 0)
        return 0;
    EndpointHandle h = 0;
    for (size_t i = np; i < np + 16; ++i) {
        char c = name[i];
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        if (d < 0)
            return 0;
        h = (h << 4) | static_cast<EndpointHandle>(d);
    }
    return h;
}

[[noreturn]] void ThrowErrno(int error, const char* what) {
    throw std::system_error(error, std::generic_category(), what);
}

// A socket address for `dir`/`name`. sun_path holds 108 bytes; a runtime folder deeper than
// that (build trees can be) is reached through this process's descriptor of the folder.
class UnixAddress {
public:
    bool Make(const std::string& dir, const std::string& name) {
        std::string path = dir + "/" + name;
        if (path.size() >= sizeof m_addr.sun_path) {
            m_dir.Reset(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!m_dir.Valid())
                return false;
            path = "/proc/self/fd/" + std::to_string(m_dir.Get()) + "/" + name;
            if (path.size() >= sizeof m_addr.sun_path)
                return false;
        }
        std::memset(&m_addr, 0, sizeof m_addr);
        m_addr.sun_family = AF_UNIX;
        std::memcpy(m_addr.sun_path, path.c_str(), path.size() + 1);
        m_len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        return true;
    }
    const sockaddr* Addr() const { return reinterpret_cast<const sockaddr*>(&m_addr); }
    socklen_t Len() const { return m_len; }

private:
    sockaddr_un m_addr{};
    socklen_t m_len = 0;
    ScopedFd m_dir;
};

void RemoveEntries(const std::string& dir, EndpointHandle h) {
    ::unlink((dir + "/" + TitleName(h)).c_str());
    ::unlink((dir + "/" + SocketName(h)).c_str());
}

bool ProcessGone(int32_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

enum class Probe { Live, Gone, Impostor, Error };

// Connects to the endpoint's socket and checks who listens there. The returned connection
// (when Live) is ready for a frame.
Probe Connect(const std::string& dir, EndpointHandle to, ScopedFd& fd, Clock::time_point deadline,
              MessageQueue& queue) {
    UnixAddress address;
    if (!address.Make(dir, SocketName(to)))
        return Probe::Error;
    fd.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid())
        return Probe::Error;
    for (;;) {
        if (::connect(fd.Get(), address.Addr(), address.Len()) == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno == ENOENT || errno == ECONNREFUSED) {
            // The socket file is only renamed into place once it listens, and removed before
            // its listener closes: refused means its process has ended.
            if (errno == ECONNREFUSED)
                RemoveEntries(dir, to);
            return Probe::Gone;
        }
        if (errno != EAGAIN)
            return Probe::Error;
        // The receiver's backlog is full: it lives but is behind. Serve our own endpoints a
        // moment and try again, within the send's time.
        if (Clock::now() >= deadline)
            return Probe::Error;
        queue.WaitServing(-1, 0, std::min(deadline, Clock::now() + std::chrono::milliseconds(2)));
    }
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd.Get(), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return Probe::Error;
    if (cred.uid != geteuid() || cred.pid != PidOf(to))
        return Probe::Impostor;
    return Probe::Live;
}

SendResult Fail(SendStatus status) {
    return SendResult{status, 0};
}

SendResult FromReply(ReplyStatus status, int64_t value) {
    switch (status) {
    case ReplyStatus::Handled:
        return SendResult{SendStatus::Ok, value};
    case ReplyStatus::Refused:
        return Fail(SendStatus::Refused);
    case ReplyStatus::NoEndpoint:
        break;
    }
    return Fail(SendStatus::NoReceiver);
}

SendResult Send(const FrameHeader& header, std::span<const uint8_t> data) {
    EndpointHandle to = header.target;
    if (!WellFormed(to))
        return Fail(SendStatus::NoReceiver);
    if (data.size() > kMaxPacketBytes)
        return Fail(SendStatus::Failed);
    std::shared_ptr<MessageQueue> queue = MessageQueue::ForThisThread();

    // An endpoint of this very thread is called directly, as the owner of a window calls its
    // own window procedure: there is nobody else to serve the socket.
    if (queue->Owns(to)) {
        Message m;
        m.type = header.type == FrameType::CopyData ? MessageType::CopyData : MessageType::Window;
        m.target = to;
        m.id = header.id;
        m.wparam = header.wparam;
        m.lparam = header.lparam;
        m.kind = header.kind;
        m.data = data;
        m.peer.uid = geteuid();
        m.peer.pid = getpid();
        ReplyStatus status = ReplyStatus::Handled;
        int64_t value = queue->Deliver(m, status);
        return FromReply(status, value);
    }

    std::string dir = RuntimeDir();
    if (dir.empty())
        return Fail(SendStatus::Failed);
    Clock::time_point deadline = Clock::now() + GetSendTimeout();
    ScopedFd fd;
    switch (Connect(dir, to, fd, deadline, *queue)) {
    case Probe::Live:
        break;
    case Probe::Gone:
        return Fail(SendStatus::NoReceiver);
    case Probe::Impostor:
        return Fail(SendStatus::Refused);
    case Probe::Error:
        return Fail(Clock::now() >= deadline ? SendStatus::TimedOut : SendStatus::Failed);
    }

    uint8_t head[kFrameHeaderSize];
    EncodeFrameHeader(header, head);
    // Written without blocking, between turns of serving our own endpoints: two programs that
    // send large packets to each other at once must not both stall in write().
    size_t total = kFrameHeaderSize + data.size(), sent = 0;
    while (sent < total) {
        iovec iov[2];
        int count = 0;
        if (sent < kFrameHeaderSize) {
            iov[count++] = {head + sent, kFrameHeaderSize - sent};
            if (!data.empty())
                iov[count++] = {const_cast<uint8_t*>(data.data()), data.size()};
        } else {
            size_t off = sent - kFrameHeaderSize;
            iov[count++] = {const_cast<uint8_t*>(data.data()) + off, data.size() - off};
        }
        msghdr msg{};
        msg.msg_iov = iov;
        msg.msg_iovlen = static_cast<size_t>(count);
        ssize_t n = ::sendmsg(fd.Get(), &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return Fail(SendStatus::NoReceiver); // EPIPE, ECONNRESET: the receiver ended
        short ready = queue->WaitServing(fd.Get(), POLLOUT, deadline);
        if (ready == 0)
            return Fail(SendStatus::TimedOut);
        if ((ready & POLLOUT) == 0)
            return Fail(SendStatus::NoReceiver);
    }

    uint8_t reply[kReplySize];
    size_t got = 0;
    while (got < kReplySize) {
        ssize_t n = ::recv(fd.Get(), reply + got, kReplySize - got, MSG_DONTWAIT);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        if (n == 0)
            return Fail(SendStatus::NoReceiver); // closed unanswered: the receiver ended
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Fail(SendStatus::NoReceiver);
        if (queue->WaitServing(fd.Get(), POLLIN, deadline) == 0)
            return Fail(SendStatus::TimedOut);
    }
    ReplyStatus status;
    int64_t value;
    if (!DecodeReply(reply, status, value))
        return Fail(SendStatus::Failed);
    return FromReply(status, value);
}

bool WriteFileAtomically(const std::string& path, const std::string& content) {
    // Only the user reads the titles of the user's endpoints.
    return WriteWholeFile(
        path,
        [&content](int fd, const std::string&) {
            if (::fchmod(fd, 0600) != 0)
                return errno;
            size_t done = 0;
            while (done < content.size()) {
                const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return n < 0 ? errno : EIO;
                done += static_cast<size_t>(n);
            }
            return 0;
        },
        true);
}

// The title stored for an endpoint; false when the entry is unreadable or oversized.
bool ReadTitle(const std::string& path, std::string& title) {
    ScopedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.Valid())
        return false;
    title.clear();
    char buffer[1024];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        title.append(buffer, static_cast<size_t>(n));
        if (title.size() > kMaxTitleBytes)
            return false;
    }
}

} // namespace

Endpoint::Endpoint(MessageHandler handler) {
    m_queue = MessageQueue::ForThisThread();
    std::string dir = RuntimeDir();
    if (dir.empty())
        ThrowErrno(EACCES, "runtime folder");
    m_handle = (static_cast<EndpointHandle>(g_nextSerial.fetch_add(1)) << 32) |
               static_cast<uint32_t>(getpid());

    ScopedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid())
        ThrowErrno(errno, "endpoint socket");
    // Bound under a temporary name and renamed once listening, so that a socket file under
    // its final name always has a listener while its process lives (senders take "refused"
    // for "ended").
    std::string temp = dir + "/ep-" + Hex16(m_handle) + ".new";
    std::string final = dir + "/" + SocketName(m_handle);
    ::unlink(temp.c_str());
    // A title left by an ended process that had this same handle must not name us.
    ::unlink((dir + "/" + TitleName(m_handle)).c_str());
    UnixAddress address;
    if (!address.Make(dir, "ep-" + Hex16(m_handle) + ".new"))
        ThrowErrno(ENAMETOOLONG, "endpoint socket");
    if (::bind(fd.Get(), address.Addr(), address.Len()) != 0)
        ThrowErrno(errno, "endpoint bind");
    if (::chmod(temp.c_str(), 0600) != 0 || ::listen(fd.Get(), 128) != 0 ||
        ::rename(temp.c_str(), final.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        ThrowErrno(error, "endpoint listen");
    }
    m_queue->Attach(m_handle, std::move(fd),
                    std::make_shared<const MessageHandler>(std::move(handler)));
    std::lock_guard<std::mutex> lock(g_localLock);
    LocalEndpoints()[m_handle] = m_queue;
}

Endpoint::~Endpoint() {
    {
        std::lock_guard<std::mutex> lock(g_localLock);
        LocalEndpoints().erase(m_handle);
    }
    std::string dir = RuntimeDir();
    if (!dir.empty())
        RemoveEntries(dir, m_handle); // before the listener closes: see the constructor
    m_queue->Detach(m_handle);
}

bool Endpoint::SetTitle(const std::string& title) {
    if (title.size() > kMaxTitleBytes)
        return false;
    std::string dir = RuntimeDir();
    if (dir.empty())
        return false;
    std::string path = dir + "/" + TitleName(m_handle);
    if (title.empty()) {
        ::unlink(path.c_str());
    } else if (!WriteFileAtomically(path, title)) {
        return false;
    }
    m_title = title;
    return true;
}

void Endpoint::Post(uint32_t id, uint64_t wparam, int64_t lparam) {
    m_queue->Post(m_handle, id, wparam, lparam);
}

void Endpoint::PostQuit(int code) {
    m_queue->PostQuit(code);
}

EndpointHandle FindEndpoint(const std::string& title) {
    if (title.empty())
        return 0;
    std::string dir = RuntimeDir();
    if (dir.empty())
        return 0;
    std::vector<EndpointHandle> titled;
    std::vector<EndpointHandle> ended;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            EndpointHandle h = HandleFromName(e->d_name, "tt-", ".title");
            if (h == 0)
                h = HandleFromName(e->d_name, "ep-", ".sock");
            if (h == 0 || !WellFormed(h))
                continue;
            if (ProcessGone(PidOf(h))) {
                ended.push_back(h);
                continue;
            }
            std::string text;
            if (e->d_name[0] == 't' && ReadTitle(dir + "/" + e->d_name, text) && text == title)
                titled.push_back(h);
        }
        ::closedir(d);
    }
    for (EndpointHandle h : ended)
        RemoveEntries(dir, h);

    std::sort(titled.begin(), titled.end());
    std::shared_ptr<MessageQueue> queue = MessageQueue::ForThisThread();
    for (EndpointHandle h : titled) {
        {
            std::lock_guard<std::mutex> lock(g_localLock);
            if (LocalEndpoints().count(h))
                return h;
        }
        // A process of that id lives, but it may be another one that reused the id: only a
        // listener of that process on the socket proves the entry alive.
        ScopedFd probe;
        Probe p = Connect(dir, h, probe, Clock::now() + GetSendTimeout(), *queue);
        if (p == Probe::Live)
            return h;
        if (p == Probe::Gone || p == Probe::Impostor)
            ::unlink((dir + "/" + TitleName(h)).c_str());
    }
    return 0;
}

SendResult SendCopyData(EndpointHandle to, EndpointHandle sender, uint64_t kind,
                        std::span<const uint8_t> data) {
    FrameHeader h;
    h.type = FrameType::CopyData;
    h.target = to;
    h.wparam = sender;
    h.kind = kind;
    h.size = static_cast<uint32_t>(std::min<size_t>(data.size(), UINT32_MAX));
    return Send(h, data);
}

SendResult SendWindowMessage(EndpointHandle to, uint32_t id, uint64_t wparam, int64_t lparam) {
    FrameHeader h;
    h.type = FrameType::Window;
    h.target = to;
    h.id = id;
    h.wparam = wparam;
    h.lparam = lparam;
    return Send(h, {});
}

bool PostToEndpoint(EndpointHandle to, uint32_t id, uint64_t wparam, int64_t lparam) {
    std::shared_ptr<MessageQueue> queue;
    {
        std::lock_guard<std::mutex> lock(g_localLock);
        auto it = LocalEndpoints().find(to);
        if (it == LocalEndpoints().end())
            return false;
        queue = it->second.lock();
    }
    if (!queue)
        return false;
    queue->Post(to, id, wparam, lparam);
    return true;
}

bool IsEndpointOfPeer(EndpointHandle handle, const Peer& peer) {
    if (!WellFormed(handle) || PidOf(handle) != peer.pid)
        return false;
    if (peer.pid == getpid()) {
        std::lock_guard<std::mutex> lock(g_localLock);
        return LocalEndpoints().count(handle) != 0;
    }
    std::string dir = RuntimeDir();
    struct stat st {};
    return !dir.empty() && ::lstat((dir + "/" + SocketName(handle)).c_str(), &st) == 0 &&
           S_ISSOCK(st.st_mode);
}

void SetSendTimeout(std::chrono::milliseconds timeout) {
    g_sendTimeoutMs.store(std::max<int64_t>(0, timeout.count()));
}

std::chrono::milliseconds GetSendTimeout() {
    return std::chrono::milliseconds(g_sendTimeoutMs.load());
}

} // namespace platform
