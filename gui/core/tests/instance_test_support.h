// What the instance tests share: instance_peer, run as a separate process and driven through
// its stdin and stdout. Linking this file also gives the test program a private runtime folder
// (XDG_RUNTIME_DIR, inherited by the instances it starts): tests running side by side must not
// meet in one table.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

namespace lvxtest {

class InstancePeer {
public:
    // Starts instance_peer with the given send time-out and reads its "slot" line.
    explicit InstancePeer(std::chrono::milliseconds sendTimeout = std::chrono::seconds(30));
    // Ends it the regular way (end of input: it releases its slot), or kills it after a while.
    ~InstancePeer();
    InstancePeer(const InstancePeer&) = delete;
    InstancePeer& operator=(const InstancePeer&) = delete;

    // The slot it took at start, -1 when refused; -2 when it said nothing.
    int Slot() const { return m_slot; }
    pid_t Pid() const { return m_pid; }

    void Order(const std::string& line);
    // The next line it prints; empty at the end of its output or after the time-out.
    std::string NextLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Order, then the answer.
    std::string Ask(const std::string& line);
    // Stores its window and returns the handle it stored, 0 on failure.
    uint64_t StoreWindow();

    // Closes its input and waits for it to release and end; its exit status.
    int End();
    // Ends it at once, as a crash would, and reaps it.
    void Kill();

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_slot = -2;
    std::string m_buffer;
};

} // namespace lvxtest
