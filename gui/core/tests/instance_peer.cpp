// One Lumavex instance as the registry tests see it: a process that registers at start, owns a
// main-window endpoint and takes orders on stdin, one a line, answering on stdout, one line an
// event. The test decides when it releases, hangs or dies.
//
//   instance_peer <send time-out ms>
//   prints "slot <n>" (-1 when refused), then for each order:
//     store                    StoreInstanceWindow(own endpoint)   -> "stored <ok> <handle hex>"
//     count                    CountRunningInstances               -> "count <n>"
//     sync <cmd> <self> <text> a command-and-text packet's Send    -> "sent <ok>"
//     message <id> <self>      SendToAllInstances(id, 7, -3)       -> "sentall <ok>"
//     hang                     packets received are never answered -> "hanging"
//     lock                     takes the registry's mutex and keeps it -> "locked"
//     release                  ReleaseInstance                     -> "released <ok>"
//   and for what its window receives:
//     "packet <kind hex> <param is own window 0|1> <bytes hex>"
//     "message <id> <wparam> <lparam>"
//   At the end of input it releases its slot and ends.
#include "gui/core/instance_registry.h"
#include "gui/core/mi_sync_packet.h"
#include "platform/endpoint.h"
#include "platform/message_queue.h"
#include "platform/named_mutex.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr uint32_t kOrder = 0x8001; // posted: an order line is waiting
constexpr uint32_t kEnd = 0x8002;   // posted: the input has ended

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string Hex(std::span<const uint8_t> bytes) {
    std::string text;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text;
}

class Peer {
public:
    Peer()
        : m_window([this](const platform::Message& m) { return Handle(m); }),
          m_reader([this] { Read(); }) {}
    ~Peer() { m_reader.join(); }

    int Run() { return platform::MessageQueue::ForThisThread()->Run(); }

private:
    void Read() {
        std::string line;
        while (std::getline(std::cin, line)) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_orders.push_back(line);
            }
            m_window.Post(kOrder);
        }
        m_window.Post(kEnd);
    }

    int64_t Handle(const platform::Message& m) {
        if (m.type == platform::MessageType::CopyData) {
            char head[64];
            std::snprintf(head, sizeof head, "packet %" PRIx64 " %d ", m.kind,
                          m.wparam == m.target ? 1 : 0);
            Say(head + Hex(m.data));
            if (m_hang)
                std::this_thread::sleep_for(std::chrono::hours(1));
            return 0;
        }
        if (m.type == platform::MessageType::Window) {
            Say("message " + std::to_string(m.id) + " " + std::to_string(m.wparam) + " " +
                std::to_string(m.lparam));
            return 0;
        }
        if (m.id == kEnd) {
            Say("released " + std::to_string(ReleaseInstance() ? 1 : 0));
            m_window.PostQuit(0);
        } else if (m.id == kOrder) {
            std::string order;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                order = m_orders.front();
                m_orders.pop_front();
            }
            Obey(order);
        }
        return 0;
    }

    void Obey(const std::string& order) {
        std::istringstream in(order);
        std::string verb;
        in >> verb;
        if (verb == "store") {
            char hex[32];
            std::snprintf(hex, sizeof hex, "%016" PRIx64, m_window.Handle());
            Say("stored " + std::to_string(StoreInstanceWindow(m_window.Handle()) ? 1 : 0) + " " +
                hex);
        } else if (verb == "count") {
            Say("count " + std::to_string(CountRunningInstances()));
        } else if (verb == "sync") {
            int command = 0, self = 0;
            std::string text;
            in >> command >> self;
            std::getline(in >> std::ws, text);
            Say("sent " +
                std::to_string(CMISyncP_CommandAndString(command, text).Send(self != 0) ? 1 : 0));
        } else if (verb == "message") {
            uint32_t id = 0;
            int self = 0;
            in >> id >> self;
            Say("sentall " + std::to_string(SendToAllInstances(id, 7, -3, self != 0) ? 1 : 0));
        } else if (verb == "hang") {
            m_hang = true;
            Say("hanging");
        } else if (verb == "lock") {
            m_held.Open(kInstanceMutexName);
            Say(m_held.Lock() ? "locked" : "not locked");
        } else if (verb == "release") {
            Say("released " + std::to_string(ReleaseInstance() ? 1 : 0));
        } else {
            Say("unknown " + order);
        }
    }

    platform::Endpoint m_window;
    platform::NamedMutex m_held;
    bool m_hang = false;
    std::mutex m_lock;
    std::deque<std::string> m_orders;
    std::thread m_reader;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "instance_peer: give the send time-out in milliseconds\n");
        return 64;
    }
    platform::SetSendTimeout(std::chrono::milliseconds(std::atoi(argv[1])));
    const bool registered = RegisterInstance();
    Say("slot " + std::to_string(registered ? GetOwnInstanceSlot() : -1));
    Peer peer;
    return peer.Run();
}
