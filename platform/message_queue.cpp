#include "platform/message_queue.h"

#include "platform/endpoint.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Connections being read at once by one thread. Beyond it new ones are closed unread (once no
// idle one can make room), so a flood of stalled senders cannot exhaust the receiver's
// descriptors.
constexpr size_t kMaxIncoming = 256;
// The bytes all connections of one thread may hold before they are complete: four packets of
// the largest size. A buffer grows as its bytes arrive (never to the size a header merely
// announces), so only bytes really sent count.
constexpr size_t kMaxBytesInFlight = 4 * static_cast<size_t>(kMaxPacketBytes);
// A buffer grows by at least this much, and at least doubles, up to the frame's size.
constexpr size_t kGrowStep = 64 * 1024;
// A connection that has sent nothing for this long, with its frame unfinished, gives way when
// new connections or bytes need room: a sender of ours writes its whole frame at once.
constexpr std::chrono::milliseconds kIdleAfter(1000);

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
    Clock::time_point lastProgress;
    bool paused = false; // not watched until the thread's buffers have room again

    using Progress = ReadProgress;

    size_t Expected() const {
        return headerRead ? kFrameHeaderSize + static_cast<size_t>(header.size) : kFrameHeaderSize;
    }

    // Reads what has arrived. The buffer may grow by at most `room` bytes (lowered by what it
    // grew); NeedRoom when it must grow further before more can be read.
    Progress Read(size_t& room) {
        for (;;) {
            if (have == Expected()) {
                if (headerRead)
                    return Progress::Complete;
                if (!DecodeFrameHeader(bytes.data(), header))
                    return Progress::Drop;
                headerRead = true;
                continue;
            }
            if (have == bytes.size()) {
                // Grown only for bytes that are there: a sender that announced a large frame
                // and sends nothing more costs nothing more.
                uint8_t probe = 0;
                const ssize_t waiting = ::recv(fd.Get(), &probe, 1, MSG_PEEK | MSG_DONTWAIT);
                if (waiting < 0 && errno == EINTR)
                    continue;
                if (waiting < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    return Progress::More;
                if (waiting <= 0)
                    return Progress::Drop;
                const size_t want = std::min(Expected(), std::max(have * 2, have + kGrowStep));
                if (want - bytes.size() > room)
                    return Progress::NeedRoom;
                room -= want - bytes.size();
                bytes.resize(want);
            }
            ssize_t n = ::recv(fd.Get(), bytes.data() + have, bytes.size() - have, 0);
            if (n > 0) {
                have += static_cast<size_t>(n);
                lastProgress = Clock::now();
            } else if (n == 0) {
                return Progress::Drop; // the sender went away before finishing
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                return Progress::More;
            } else if (errno != EINTR) {
                return Progress::Drop;
            }
        }
    }

    // Idle: nothing arrived for a while and nothing waits unread in the socket.
    bool Idle(Clock::time_point now) const {
        if (paused || now - lastProgress < kIdleAfter)
            return false;
        uint8_t probe = 0;
        return ::recv(fd.Get(), &probe, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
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
        if (m_incoming.size() >= kMaxIncoming && !DropIdle(1, 0))
            continue;
        auto c = std::make_unique<Incoming>();
        c->target = target;
        c->peer.uid = cred.uid;
        c->peer.pid = cred.pid;
        // However short the send time-out is set, a large packet gets a second to arrive.
        c->lastProgress = Clock::now();
        c->deadline = c->lastProgress + std::max<std::chrono::milliseconds>(
                                            GetSendTimeout(), std::chrono::milliseconds(1000));
        WatchFd(m_ioEpoll.Get(), raw);
        c->fd = std::move(fd);
        m_inFlight += c->bytes.size();
        m_incoming[raw] = std::move(c);
    }
}

void MessageQueue::Forget(std::map<int, std::unique_ptr<Incoming>>::iterator it) {
    if (!it->second->paused)
        epoll_ctl(m_ioEpoll.Get(), EPOLL_CTL_DEL, it->first, nullptr);
    m_inFlight -= it->second->bytes.size();
    m_incoming.erase(it);
}

bool MessageQueue::DropIdle(size_t connections, size_t bytes) {
    const Clock::time_point now = Clock::now();
    std::vector<std::pair<Clock::time_point, int>> idle;
    for (const auto& [fd, c] : m_incoming)
        if (c->Idle(now))
            idle.emplace_back(c->lastProgress, fd);
    // The longest silent first.
    std::sort(idle.begin(), idle.end());
    size_t freedConnections = 0;
    size_t freedBytes = 0;
    for (const auto& [since, fd] : idle) {
        if (freedConnections >= connections && freedBytes >= bytes)
            break;
        auto it = m_incoming.find(fd);
        freedBytes += it->second->bytes.size();
        ++freedConnections;
        Forget(it);
    }
    return freedConnections >= connections && freedBytes >= bytes;
}

MessageQueue::ReadProgress MessageQueue::Advance(Incoming& c) {
    for (int attempt = 0;; ++attempt) {
        size_t room = kMaxBytesInFlight > m_inFlight ? kMaxBytesInFlight - m_inFlight : 0;
        const size_t before = c.bytes.size();
        const ReadProgress p = c.Read(room);
        m_inFlight += c.bytes.size() - before;
        if (p != ReadProgress::NeedRoom || attempt > 0)
            return p;
        // Make room from senders that have stopped sending; failing that, this one waits
        // (unwatched, its bytes stay in the socket) until a complete or dropped frame frees
        // some.
        const size_t grow =
            std::min(c.Expected(), std::max(c.have * 2, c.have + kGrowStep)) - c.bytes.size();
        const size_t left = kMaxBytesInFlight > m_inFlight ? kMaxBytesInFlight - m_inFlight : 0;
        c.paused = true; // not a candidate for its own room
        const bool made = DropIdle(0, grow > left ? grow - left : 0);
        c.paused = false;
        if (!made)
            return p;
    }
}

void MessageQueue::ResumePaused() {
    for (auto& [fd, c] : m_incoming) {
        if (!c->paused)
            continue;
        const size_t room = kMaxBytesInFlight > m_inFlight ? kMaxBytesInFlight - m_inFlight : 0;
        if (room < kGrowStep)
            return;
        c->paused = false;
        WatchFd(m_ioEpoll.Get(), fd);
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
        auto next = std::next(it);
        if (it->second->deadline <= now)
            Forget(it);
        it = next;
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
        if (c == m_incoming.end() || c->second->paused)
            continue;
        ReadProgress p = Advance(*c->second);
        if (p == ReadProgress::More)
            continue;
        if (p == ReadProgress::NeedRoom) {
            c->second->paused = true;
            epoll_ctl(m_ioEpoll.Get(), EPOLL_CTL_DEL, fd, nullptr);
            continue;
        }
        if (p == ReadProgress::Complete) {
            std::unique_ptr<Incoming> done = std::move(c->second);
            epoll_ctl(m_ioEpoll.Get(), EPOLL_CTL_DEL, fd, nullptr);
            m_inFlight -= done->bytes.size();
            m_incoming.erase(c);
            ready.push_back(std::move(done));
        } else {
            Forget(c);
        }
    }
    ExpireIncoming();
    ResumePaused();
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
