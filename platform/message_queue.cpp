#include "platform/message_queue.h"

#include "platform/endpoint.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Connections being read at once by one thread. Beyond it new ones are closed unread, so a
// flood of stalled senders cannot exhaust the receiver's descriptors.
constexpr size_t kMaxIncoming = 256;

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void WatchFd(int epoll, int fd) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &ev) != 0)
        ThrowErrno("epoll_ctl");
}

void SendReply(int fd, ReplyStatus status, int64_t value) {
    uint8_t reply[kReplySize];
    EncodeReply(status, value, reply);
    // 13 bytes into an empty socket buffer never block; a sender that gave up meanwhile makes
    // this fail with EPIPE, which is no concern of the receiver.
    (void)::send(fd, reply, sizeof reply, MSG_NOSIGNAL | MSG_DONTWAIT);
}

} // namespace

// One accepted connection whose frame is being read.
struct MessageQueue::Incoming {
    ScopedFd fd;
    EndpointHandle target = 0; // the endpoint whose socket accepted it
    Peer peer;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kFrameHeaderSize);
    size_t have = 0;
    bool headerRead = false;
    FrameHeader header;
    Clock::time_point deadline;

    enum class Progress { More, Complete, Drop };

    Progress Read() {
        for (;;) {
            if (have == bytes.size()) {
                if (headerRead)
                    return Progress::Complete;
                if (!DecodeFrameHeader(bytes.data(), header))
                    return Progress::Drop;
                headerRead = true;
                bytes.resize(kFrameHeaderSize + header.size);
                continue;
            }
            ssize_t n = ::recv(fd.Get(), bytes.data() + have, bytes.size() - have, 0);
            if (n > 0) {
                have += static_cast<size_t>(n);
            } else if (n == 0) {
                return Progress::Drop; // the sender went away before finishing
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                return Progress::More;
            } else if (errno != EINTR) {
                return Progress::Drop;
            }
        }
    }
};

std::shared_ptr<MessageQueue> MessageQueue::ForThisThread() {
    thread_local std::shared_ptr<MessageQueue> queue;
    if (!queue)
        queue.reset(new MessageQueue());
    return queue;
}

MessageQueue::MessageQueue() {
    m_ioEpoll.Reset(epoll_create1(EPOLL_CLOEXEC));
    m_loopEpoll.Reset(epoll_create1(EPOLL_CLOEXEC));
    m_wake.Reset(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!m_ioEpoll.Valid() || !m_loopEpoll.Valid() || !m_wake.Valid())
        ThrowErrno("message queue");
    WatchFd(m_loopEpoll.Get(), m_ioEpoll.Get());
    WatchFd(m_loopEpoll.Get(), m_wake.Get());
}

MessageQueue::~MessageQueue() = default;

void MessageQueue::Attach(EndpointHandle handle, ScopedFd listener,
                          std::shared_ptr<const MessageHandler> handler) {
    int fd = listener.Get();
    WatchFd(m_ioEpoll.Get(), fd);
    m_endpoints[handle] = Entry{std::move(handler), listener.Release()};
    m_listeners[fd] = handle;
}

void MessageQueue::Detach(EndpointHandle handle) {
    auto it = m_endpoints.find(handle);
    if (it == m_endpoints.end())
        return;
    int fd = it->second.listenFd;
    m_listeners.erase(fd);
    m_endpoints.erase(it);
    epoll_ctl(m_ioEpoll.Get(), EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    // Connections still being read for it are answered "no such endpoint" once complete.
}

void MessageQueue::PushPosted(const Posted& posted) {
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        m_posted.push_back(posted);
    }
    uint64_t one = 1;
    (void)::write(m_wake.Get(), &one, sizeof one);
}

void MessageQueue::Post(EndpointHandle target, uint32_t id, uint64_t wparam, int64_t lparam) {
    Posted p;
    p.target = target;
    p.id = id;
    p.wparam = wparam;
    p.lparam = lparam;
    PushPosted(p);
}

void MessageQueue::PostQuit(int code) {
    Posted p;
    p.quit = true;
    p.code = code;
    PushPosted(p);
}

void MessageQueue::DrainWake() {
    uint64_t count = 0;
    (void)::read(m_wake.Get(), &count, sizeof count);
}

int64_t MessageQueue::Deliver(const Message& message, ReplyStatus& status) {
    auto it = m_endpoints.find(message.target);
    if (it == m_endpoints.end()) {
        status = ReplyStatus::NoEndpoint;
        return 0;
    }
    if (message.type == MessageType::CopyData && message.wparam != 0 &&
        message.wparam != message.target && !IsEndpointOfPeer(message.wparam, message.peer)) {
        status = ReplyStatus::Refused;
        return 0;
    }
    // Keep the handler alive through the call: it may destroy its own endpoint.
    std::shared_ptr<const MessageHandler> handler = it->second.handler;
    status = ReplyStatus::Handled;
    return (handler && *handler) ? (*handler)(message) : 0;
}

void MessageQueue::Accept(int listenFd, EndpointHandle target) {
    for (;;) {
        int raw = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (raw < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN: all taken; anything else: try again at the next readiness
        }
        ScopedFd fd(raw);
        ucred cred{};
        socklen_t len = sizeof cred;
        if (getsockopt(raw, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
            continue;
        if (cred.uid != geteuid()) {
            SendReply(raw, ReplyStatus::Refused, 0);
            continue;
        }
        if (m_incoming.size() >= kMaxIncoming)
            continue;
        auto c = std::make_unique<Incoming>();
        c->target = target;
        c->peer.uid = cred.uid;
        c->peer.pid = cred.pid;
        // However short the send time-out is set, a large packet gets a second to arrive.
        c->deadline = Clock::now() + std::max<std::chrono::milliseconds>(
                                         GetSendTimeout(), std::chrono::milliseconds(1000));
        WatchFd(m_ioEpoll.Get(), raw);
        c->fd = std::move(fd);
        m_incoming[raw] = std::move(c);
    }
}

void MessageQueue::Answer(Incoming& c) {
    const FrameHeader& h = c.header;
    if (h.target != c.target) {
        SendReply(c.fd.Get(), ReplyStatus::NoEndpoint, 0);
        return;
    }
    Message m;
    m.type = h.type == FrameType::CopyData ? MessageType::CopyData : MessageType::Window;
    m.target = h.target;
    m.id = h.id;
    m.wparam = h.wparam;
    m.lparam = h.lparam;
    m.kind = h.kind;
    m.data = std::span<const uint8_t>(c.bytes.data() + kFrameHeaderSize, h.size);
    m.peer = c.peer;
    ReplyStatus status = ReplyStatus::Handled;
    int64_t value = Deliver(m, status);
    SendReply(c.fd.Get(), status, value);
}

void MessageQueue::ExpireIncoming() {
    Clock::time_point now = Clock::now();
    for (auto it = m_incoming.begin(); it != m_incoming.end();) {
        if (it->second->deadline <= now) {
            epoll_ctl(m_ioEpoll.Get(), EPOLL_CTL_DEL, it->first, nullptr);
            it = m_incoming.erase(it);
        } else {
            ++it;
        }
    }
}

void MessageQueue::ServeIo() {
    epoll_event events[32];
    int n = epoll_wait(m_ioEpoll.Get(), events, 32, 0);
    // Read first, call handlers afterwards: a handler may send and so come back in here,
    // accepting and closing connections, and must not find this pass half done.
    std::vector<std::unique_ptr<Incoming>> ready;
    for (int i = 0; i < n; ++i) {
        int fd = events[i].data.fd;
        if (auto l = m_listeners.find(fd); l != m_listeners.end()) {
            Accept(fd, l->second);
            continue;
        }
        auto c = m_incoming.find(fd);
        if (c == m_incoming.end())
            continue;
        Incoming::Progress p = c->second->Read();
        if (p == Incoming::Progress::More)
            continue;
        epoll_ctl(m_ioEpoll.Get(), EPOLL_CTL_DEL, fd, nullptr);
        if (p == Incoming::Progress::Complete)
            ready.push_back(std::move(c->second));
        m_incoming.erase(c);
    }
    ExpireIncoming();
    for (auto& c : ready)
        Answer(*c);
}

bool MessageQueue::DispatchPosted(int* quitCode) {
    size_t count;
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        count = m_posted.size();
    }
    // Only what was there at the start: a handler that posts to itself must not keep the
    // loop from its sockets.
    for (size_t i = 0; i < count; ++i) {
        Posted p;
        {
            std::lock_guard<std::mutex> lock(m_postLock);
            if (m_posted.empty())
                break;
            p = m_posted.front();
            m_posted.pop_front();
        }
        if (p.quit) {
            if (quitCode)
                *quitCode = p.code;
            RewakeIfPending();
            return true;
        }
        auto it = m_endpoints.find(p.target);
        if (it == m_endpoints.end())
            continue; // the endpoint is gone
        std::shared_ptr<const MessageHandler> handler = it->second.handler;
        if (!handler || !*handler)
            continue;
        Message m;
        m.type = MessageType::Posted;
        m.target = p.target;
        m.id = p.id;
        m.wparam = p.wparam;
        m.lparam = p.lparam;
        m.peer.uid = geteuid();
        m.peer.pid = getpid();
        (*handler)(m);
    }
    RewakeIfPending();
    return false;
}

void MessageQueue::RewakeIfPending() {
    // Messages left behind (posted meanwhile, or behind a quit) must wake the next wait,
    // whose eventfd count this pass has already taken.
    bool left;
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        left = !m_posted.empty();
    }
    if (left) {
        uint64_t one = 1;
        (void)::write(m_wake.Get(), &one, sizeof one);
    }
}

bool MessageQueue::DispatchPending(int* quitCode) {
    DrainWake();
    ServeIo();
    return DispatchPosted(quitCode);
}

int MessageQueue::Run() {
    for (;;) {
        int code = 0;
        if (DispatchPending(&code))
            return code;
        epoll_event events[2];
        int n = epoll_wait(m_loopEpoll.Get(), events, 2, TimeoutMs(Clock::time_point::max()));
        if (n < 0 && errno != EINTR)
            ThrowErrno("epoll_wait");
    }
}

int MessageQueue::TimeoutMs(Clock::time_point limit) const {
    for (const auto& [fd, c] : m_incoming)
        limit = std::min(limit, c->deadline);
    if (limit == Clock::time_point::max())
        return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(limit - Clock::now()).count();
    if (left <= 0)
        return 0;
    return left > 60000 ? 60000 : static_cast<int>(left);
}

short MessageQueue::WaitServing(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p[2] = {{fd, events, 0}, {m_ioEpoll.Get(), POLLIN, 0}};
        int n = ::poll(p, 2, TimeoutMs(deadline));
        if (n < 0 && errno != EINTR)
            return POLLERR;
        if (n > 0 && p[0].revents != 0)
            return p[0].revents;
        if (n > 0 && p[1].revents != 0)
            ServeIo();
        if (Clock::now() >= deadline) {
            // The answer may have come while a nested handler ran past the deadline.
            pollfd last{fd, events, 0};
            return ::poll(&last, 1, 0) > 0 ? last.revents : 0;
        }
    }
}

} // namespace platform
