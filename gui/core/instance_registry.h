// The registry of running Lumavex instances.
//
// Several Lumavex programs may run at once and share the results folder. Each takes one slot of
// a table in named shared memory at start-up and frees it at exit. The table limits how many may
// run (1024), numbers them (the slot makes per-instance temporary file names) and lets one send
// a packet or a message to all the others. Every read and write of the table happens under a
// named mutex shared by the instances.
//
// The table, "Lumavex MIDetector HWND Array 6.5", is 1024 slots of 12 bytes, little-endian,
// packed:
//   0  u32 used: 0 free, 1 taken
//   4  u64 the instance's main window (its endpoint handle); 0 until the window exists
// It is zero when first created and vanishes with its last holder, so the first instance after
// all have ended starts with an empty table. A slot of an instance that ended without releasing
// it stays taken until every instance has ended; sends to its window fail silently.
//
// The mutex "Lumavex MIDetector SyncMutex 6.5" is released by the kernel when its holder dies:
// the next waiter then holds it and goes on.
#pragma once

#include "common/task_records.h" // MISYNC_MESSAGE, the copy-data kind of a sync packet
#include "platform/message.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <system_error>
#include <vector>

namespace platform {
class NamedMutex;
class SharedMapping;
} // namespace platform

inline constexpr int kInstanceSlotCount = 1024;
inline constexpr size_t kInstanceSlotBytes = 12;
inline constexpr size_t kInstanceTableBytes = kInstanceSlotCount * kInstanceSlotBytes;

extern const char* const kInstanceMutexName;
extern const char* const kInstanceTableName;

// One instance's hold on the table. A program has one (the functions below use it); tests may
// make several, one per simulated instance. Not for use by several threads at once.
class CInstanceRegistry {
public:
    CInstanceRegistry();
    // Releases the slot when it is still held.
    ~CInstanceRegistry();
    CInstanceRegistry(const CInstanceRegistry&) = delete;
    CInstanceRegistry& operator=(const CInstanceRegistry&) = delete;

    // Takes the first free slot. False when there is none, when the named objects cannot be
    // used, or when this registry already took part in a registration.
    bool RegisterInstance();
    // Writes the main window's handle into the own slot.
    bool StoreInstanceWindow(platform::EndpointHandle window);
    // The own slot, -1 when none; takes no lock.
    int GetOwnInstanceSlot() const { return m_ownSlot.load(); }
    // The number of taken slots; 0 on failure.
    int CountRunningInstances();
    // Sends the bytes as a MISYNC_MESSAGE packet to the window of every taken slot, in slot
    // order, the own one only when includeSelf. False for no bytes or when the table cannot be
    // read; sends that fail (an ended or hanging instance) do not count as failure.
    bool BroadcastToInstances(const uint8_t* bytes, size_t size, bool includeSelf);
    // Sends a plain window message the same way.
    bool SendToAllInstances(uint32_t message, uint64_t wParam, int64_t lParam, bool includeSelf);
    // Frees the own slot and closes the named objects.
    bool ReleaseInstance();
    // Why the table could not be made or opened in the last RegisterInstance (ENOSPC: the
    // system's shared memory is full); clear when it was, or when that registration failed
    // for another reason.
    const std::error_code& GetTableError() const { return m_tableError; }
    // For tests that refuse a start within their process: the mutex a refused registration
    // keeps open is closed, and the registry may register again. False while a slot is held.
    bool ForgetRefusedRegistration();

private:
    // Runs `work` on the table under the mutex; false when not registered or the mutex fails.
    template <class Work> bool WithTable(Work&& work);
    // The windows of the taken slots to send to, collected under the mutex.
    bool CollectWindows(bool includeSelf, std::vector<platform::EndpointHandle>& windows);

    std::atomic<int> m_ownSlot{-1};
    std::unique_ptr<platform::NamedMutex> m_mutex;
    std::unique_ptr<platform::SharedMapping> m_mapping;
    std::error_code m_tableError;
};

// The program's own registry.
CInstanceRegistry& GetProgramInstanceRegistry();

// The operations of the program's registry.
bool RegisterInstance();
bool StoreInstanceWindow(platform::EndpointHandle window);
int GetOwnInstanceSlot();
int CountRunningInstances();
bool BroadcastToInstances(const uint8_t* bytes, size_t size, bool includeSelf);
bool SendToAllInstances(uint32_t message, uint64_t wParam, int64_t lParam, bool includeSelf);
bool ReleaseInstance();
