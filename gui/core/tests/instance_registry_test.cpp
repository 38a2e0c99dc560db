// The instance registry between real processes (instance_peer) and threads, on the real named
// mutex and shared table.
#include "gui/core/instance_registry.h"
#include "gui/core/tests/instance_test_support.h"

#include "common/little_endian.h"
#include "platform/named_mutex.h"
#include "platform/shared_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <numeric>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using lvxtest::InstancePeer;

// The table as another program sees it: opened by name, read and written under the mutex.
class TableView {
public:
    // The view opens the table and does not create it, so the table must already exist when a view
    // is built. The mutex bears the registry's own name, which makes the reads and writes below
    // exclude those of the instances.
    TableView() : m_mutex(kInstanceMutexName) {
        m_mapping = platform::SharedMapping::Open(kInstanceTableName,
                                                  platform::SharedMapping::Access::ReadWrite);
    }
    // Has to hold before a slot is read or written, because At uses the mapping without checking
    // it for null.
    bool IsOpen() const { return m_mapping && m_mapping->Size() >= kInstanceTableBytes; }

    uint32_t Used(int slot) {
        platform::NamedMutexLock lock(m_mutex);
        return static_cast<uint32_t>(LoadLittleEndian(At(slot), 4));
    }
    uint64_t Window(int slot) {
        platform::NamedMutexLock lock(m_mutex);
        return LoadLittleEndian(At(slot) + 4, 8);
    }
    // Marks every free slot but the last `leave` ones taken; returns the slots marked.
    std::vector<int> FillAllBut(int leave) {
        platform::NamedMutexLock lock(m_mutex);
        std::vector<int> marked;
        // `leave` counts slots from the end of the table, free or not. With 1024 slots, slot 0
        // taken and leave = 1, the loop visits 0 to 1022 and marks 1 to 1022, so 1023 stays free.
        for (int slot = 0; slot < kInstanceSlotCount - leave; ++slot) {
            if (LoadLittleEndian(At(slot), 4) == 0) {
                StoreLittleEndian(At(slot), 1, 4);
                marked.push_back(slot);
            }
        }
        return marked;
    }
    void Free(const std::vector<int>& slots) {
        platform::NamedMutexLock lock(m_mutex);
        for (int slot : slots)
            StoreLittleEndian(At(slot), 0, 4);
    }
    void Close() { m_mapping.reset(); }

private:
    unsigned char* At(int slot) {
        return m_mapping->WritableData() + static_cast<size_t>(slot) * kInstanceSlotBytes;
    }
    platform::NamedMutex m_mutex;
    std::unique_ptr<platform::SharedMapping> m_mapping;
};

// The table is gone once no instance holds it: the next start begins with an empty one.
bool TableIsGone() {
    std::error_code error;
    auto mapping = platform::SharedMapping::Open(kInstanceTableName,
                                                 platform::SharedMapping::Access::ReadOnly, &error);
    // A null mapping alone proves little, since an open can fail for other reasons; only the
    // missing name shows that the table is gone.
    return mapping == nullptr && error == std::errc::no_such_file_or_directory;
}

// "packet ffff 1 <hex>" of a command-and-text packet, as its receiver prints it.
std::string PacketLine(int command, const std::string& text) {
    char head[64];
    // The bytes are two little-endian 32-bit numbers, 1 and the command, then the text and a zero.
    // Only the command's lowest byte is filled in, so this suits commands 0 to 255. PacketLine(2,
    // "Task 7") gives "packet ffff 1 01000000020000005461736b203700".
    std::snprintf(head, sizeof head, "packet ffff 1 01000000%02x000000", command);
    std::string line = head;
    // As a signed char, the first byte of a UTF-8 Ω, ce, would reach %02x as ffffffce and be cut
    // to "ff" in the three-byte buffer.
    for (unsigned char c : text) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", c);
        line += two;
    }
    return line + "00";
}

TEST(InstanceRegistry, SlotsAreTakenInOrderAndAFreedSlotIsTakenFirst) {
    {
        InstancePeer first, second;
        EXPECT_EQ(first.Slot(), 0);
        EXPECT_EQ(second.Slot(), 1);
        const uint64_t window = second.StoreWindow();

        TableView table;
        ASSERT_TRUE(table.IsOpen());
        EXPECT_EQ(table.Used(0), 1u);
        EXPECT_EQ(table.Used(1), 1u);
        EXPECT_EQ(table.Window(0), 0u) << "no window stored yet";
        EXPECT_EQ(table.Window(1), window) << "the handle at offset 4, little-endian";
        EXPECT_EQ(table.Used(2), 0u);

        // At the end of its input the peer releases its slot and exits with 0, while `second`
        // keeps the table alive. Slot 0 is now a gap below the taken slot 1, and the third start
        // must fill it rather than take slot 2.
        EXPECT_EQ(first.End(), 0);
        EXPECT_EQ(table.Used(0), 0u);
        EXPECT_EQ(second.Ask("count"), "count 1");
        InstancePeer third;
        EXPECT_EQ(third.Slot(), 0);
        EXPECT_EQ(second.Ask("count"), "count 2");
        table.Close();
    }
    EXPECT_TRUE(TableIsGone());
}

TEST(InstanceRegistry, AFullTableRefusesTheNextStart) {
    InstancePeer first;
    ASSERT_EQ(first.Slot(), 0);
    TableView table;
    ASSERT_TRUE(table.IsOpen());
    std::vector<int> filled = table.FillAllBut(1);
    EXPECT_EQ(filled.size(), static_cast<size_t>(kInstanceSlotCount - 2));

    InstancePeer last;
    EXPECT_EQ(last.Slot(), kInstanceSlotCount - 1);
    EXPECT_EQ(last.Ask("count"), "count 1024");
    EXPECT_EQ(first.Ask("count"), "count 1024");

    InstancePeer refused;
    EXPECT_EQ(refused.Slot(), -1);
    EXPECT_EQ(refused.Ask("count"), "count 0");
    CInstanceRegistry here;
    EXPECT_FALSE(here.RegisterInstance());
    EXPECT_EQ(here.GetOwnInstanceSlot(), -1);
    EXPECT_EQ(last.Ask("count"), "count 1024") << "a refused start leaves the table as it was";

    // Slots 0 and 1023 are not in the list, so the two real instances stay counted.
    table.Free(filled);
    EXPECT_EQ(last.Ask("count"), "count 2");
}

TEST(InstanceRegistry, AnInstanceKilledHoldingTheMutexLetsTheNextRegisterAtOnce) {
    {
        InstancePeer keeper, holder;
        ASSERT_EQ(keeper.Slot(), 0);
        ASSERT_EQ(holder.Slot(), 1);
        ASSERT_EQ(holder.Ask("lock"), "locked");

        // A start that waits on the held mutex goes on as soon as its holder dies.
        std::unique_ptr<InstancePeer> waiting;
        std::atomic<bool> started{false};
        // Constructing a peer waits until the new process reports its slot. On this thread that
        // would block for good, as the Kill below would never be reached. `waiting` is read only
        // after the join, so a plain pointer is enough; `started` is read earlier and has to be
        // atomic.
        std::thread starter([&] {
            waiting = std::make_unique<InstancePeer>();
            started = true;
        });
        std::this_thread::sleep_for(300ms);
        EXPECT_FALSE(started.load()) << "the start must wait while the mutex is held";
        const auto killed = Clock::now();
        // A killed process never gets to ReleaseInstance, so the mutex is left without an owner
        // and slot 1 stays marked.
        holder.Kill();
        starter.join();
        // Bounds far above a start on a loaded machine, far below "never".
        EXPECT_LT(Clock::now() - killed, 10s);
        // The dead instance's slot stays taken while another instance holds the table.
        EXPECT_EQ(waiting->Slot(), 2);

        const auto start = Clock::now();
        InstancePeer next;
        EXPECT_LT(Clock::now() - start, 10s);
        EXPECT_EQ(next.Slot(), 3);
        // The count goes by taken slots, not by live processes: keeper 0, the dead holder 1,
        // waiting 2 and next 3.
        EXPECT_EQ(keeper.Ask("count"), "count 4");
    }
    EXPECT_TRUE(TableIsGone());
    InstancePeer fresh;
    EXPECT_EQ(fresh.Slot(), 0) << "once all have ended the table starts empty";
}

TEST(InstanceRegistry, BroadcastsReachTheOthersAndTheSenderOnlyWhenAsked) {
    InstancePeer a, b, c;
    for (InstancePeer* p : {&a, &b, &c})
        ASSERT_NE(p->StoreWindow(), 0u);

    EXPECT_EQ(a.Ask("sync 2 0 Task 7"), "sent 1") << "the sender gets nothing of its own";
    EXPECT_EQ(b.NextLine(), PacketLine(2, "Task 7"));
    EXPECT_EQ(c.NextLine(), PacketLine(2, "Task 7"));

    // With the second argument 1 the sender's own window handles the packet while the send is
    // still running, so its packet line comes before "sent 1". The Ω checks that text beyond ASCII
    // arrives byte for byte.
    EXPECT_EQ(a.Ask("sync 4 1 Ω 2"), PacketLine(4, "Ω 2"));
    EXPECT_EQ(a.NextLine(), "sent 1");
    EXPECT_EQ(b.NextLine(), PacketLine(4, "Ω 2"));
    EXPECT_EQ(c.NextLine(), PacketLine(4, "Ω 2"));

    EXPECT_EQ(b.Ask("message 1025 0"), "sentall 1");
    EXPECT_EQ(a.NextLine(), "message 1025 7 -3");
    EXPECT_EQ(c.NextLine(), "message 1025 7 -3");
    EXPECT_EQ(b.Ask("message 1026 1"), "message 1026 7 -3");
    EXPECT_EQ(b.NextLine(), "sentall 1");
    EXPECT_EQ(a.NextLine(), "message 1026 7 -3");
    EXPECT_EQ(c.NextLine(), "message 1026 7 -3");

    // An instance whose window does not exist yet, and one that has ended, are passed over.
    InstancePeer windowless;
    // The kill leaves c's slot taken with its old handle, so the next send meets a window that no
    // longer exists and must still succeed.
    c.Kill();
    EXPECT_EQ(a.Ask("sync 1 0 Task 8"), "sent 1");
    EXPECT_EQ(b.NextLine(), PacketLine(1, "Task 8"));
    // Ask takes the next line printed, so a stray packet line would turn up here instead of the
    // count. The four are a, b, the dead c and windowless.
    EXPECT_EQ(windowless.Ask("count"), "count 4") << "no packet came before the answer";
}

TEST(InstanceRegistry, WithOnlyTheOwnSlotNothingIsSent) {
    InstancePeer alone;
    ASSERT_NE(alone.StoreWindow(), 0u);
    EXPECT_EQ(alone.Ask("sync 1 0 Task 7"), "sent 1");
    EXPECT_EQ(alone.Ask("message 1025 0"), "sentall 1");
    EXPECT_EQ(alone.NextLine(300ms), "");
    EXPECT_EQ(alone.Ask("sync 1 1 Task 7"), PacketLine(1, "Task 7"));
    EXPECT_EQ(alone.NextLine(), "sent 1");
}

TEST(InstanceRegistry, AnInstanceThatStopsAnsweringDelaysNoRegistration) {
    // The sender's time-out of 60 s is far above the 20 s limit below, so an operation that had to
    // wait for the send to time out would fail that check.
    InstancePeer hanging, sender(60s);
    ASSERT_NE(hanging.StoreWindow(), 0u);
    ASSERT_NE(sender.StoreWindow(), 0u);
    ASSERT_EQ(hanging.Ask("hang"), "hanging");
    // Order does not wait for an answer as Ask does, since this one comes only after the kill. The
    // packet line from the hanging peer then proves that the send is under way before the clock
    // starts.
    sender.Order("sync 2 0 Task 7");
    ASSERT_EQ(hanging.NextLine(), PacketLine(2, "Task 7")) << "the hanging one took the packet";

    // The sender now waits for its answer; a new start and the others' table operations go on.
    const auto start = Clock::now();
    InstancePeer newcomer;
    EXPECT_EQ(newcomer.Slot(), 2);
    EXPECT_EQ(newcomer.Ask("count"), "count 3");
    // Registering, counting and releasing all work on the shared table, so finishing them now
    // shows that a pending send does not hold the table's mutex.
    EXPECT_EQ(newcomer.Ask("release"), "released 1");
    EXPECT_LT(Clock::now() - start, 20s) << "the sender waits up to 60 s";
    EXPECT_EQ(sender.NextLine(100ms), "") << "the sender is still waiting";

    hanging.Kill();
    EXPECT_EQ(sender.NextLine(), "sent 1") << "a send to an instance that died is no failure";
    // The dead one's slot stays taken while the sender holds the table.
    EXPECT_EQ(sender.Ask("count"), "count 2");
}

TEST(InstanceRegistry, ThreadsRegisteringAtOnceTakeDistinctSlots) {
    constexpr int kThreads = 16;
    std::vector<std::unique_ptr<CInstanceRegistry>> instances;
    for (int i = 0; i < kThreads; ++i)
        instances.push_back(std::make_unique<CInstanceRegistry>());
    std::vector<std::thread> threads;
    std::atomic<int> registered{0};
    // `r` is a copy of the pointer because the loop's reference `instance` is gone once its pass
    // ends, perhaps before the thread runs. Adding the bool counts the successes.
    for (auto& instance : instances)
        threads.emplace_back([&, r = instance.get()] { registered += r->RegisterInstance(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(registered.load(), kThreads);
    std::vector<int> slots;
    for (auto& instance : instances)
        slots.push_back(instance->GetOwnInstanceSlot());
    // Which thread gets which slot is left open, hence the sort. Equality with 0 to 15 then rules
    // out both duplicates and gaps.
    std::sort(slots.begin(), slots.end());
    std::vector<int> expected(kThreads);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(slots, expected);
    EXPECT_EQ(instances.front()->CountRunningInstances(), kThreads);
    // The registry objects still exist when the table is looked for, so ReleaseInstance itself,
    // not the destructor, has to let go of it.
    for (auto& instance : instances)
        EXPECT_TRUE(instance->ReleaseInstance());
    EXPECT_TRUE(TableIsGone());
}

TEST(InstanceRegistry, OperationsOfAnUnregisteredInstanceFail) {
    CInstanceRegistry idle;
    const uint8_t byte = 0;
    EXPECT_EQ(idle.GetOwnInstanceSlot(), -1);
    EXPECT_FALSE(idle.StoreInstanceWindow(1));
    EXPECT_EQ(idle.CountRunningInstances(), 0);
    EXPECT_FALSE(idle.BroadcastToInstances(&byte, 1, true));
    EXPECT_FALSE(idle.SendToAllInstances(1025, 0, 0, true));
    EXPECT_FALSE(idle.ReleaseInstance());

    CInstanceRegistry instance;
    ASSERT_TRUE(instance.RegisterInstance());
    EXPECT_FALSE(instance.RegisterInstance()) << "one slot an instance";
    // Null data and a size of zero are refused even when registered, while a valid broadcast that
    // finds no receiver counts as a success.
    EXPECT_FALSE(instance.BroadcastToInstances(nullptr, 1, true));
    EXPECT_FALSE(instance.BroadcastToInstances(&byte, 0, true));
    EXPECT_TRUE(instance.BroadcastToInstances(&byte, 1, false));
    EXPECT_TRUE(instance.ReleaseInstance());
    EXPECT_FALSE(instance.ReleaseInstance());
}

TEST(InstanceRegistry, ATableOfThatNameTooSmallForTheSlotsIsRefused) {
    // `small` lives to the end of the test, so registration finds the name taken by a mapping one
    // byte short of what the slots need.
    auto small = platform::SharedMapping::Create(kInstanceTableName, kInstanceTableBytes - 1);
    ASSERT_NE(small, nullptr);
    CInstanceRegistry instance;
    EXPECT_FALSE(instance.RegisterInstance());
    EXPECT_EQ(instance.GetOwnInstanceSlot(), -1);
}

} // namespace
