#include "gui/core/instance_registry.h"

#include "common/little_endian.h"
#include "platform/endpoint.h"
#include "platform/endpoint_frame.h"
#include "platform/named_mutex.h"
#include "platform/shared_mapping.h"

#include <span>

const char* const kInstanceMutexName = "Lumavex MIDetector SyncMutex 6.5";
const char* const kInstanceTableName = "Lumavex MIDetector HWND Array 6.5";

namespace {

unsigned char* SlotAt(uint8_t* table, int slot) {
    return table + static_cast<size_t>(slot) * kInstanceSlotBytes;
}

bool SlotUsed(uint8_t* table, int slot) {
    return LoadLittleEndian(SlotAt(table, slot), 4) != 0;
}

platform::EndpointHandle SlotWindow(uint8_t* table, int slot) {
    return LoadLittleEndian(SlotAt(table, slot) + 4, 8);
}

void SetSlot(uint8_t* table, int slot, uint32_t used, platform::EndpointHandle window) {
    StoreLittleEndian(SlotAt(table, slot), used, 4);
    StoreLittleEndian(SlotAt(table, slot) + 4, window, 8);
}

} // namespace

CInstanceRegistry::CInstanceRegistry() = default;

CInstanceRegistry::~CInstanceRegistry() {
    if (m_ownSlot.load() != -1)
        ReleaseInstance();
}

template <class Work> bool CInstanceRegistry::WithTable(Work&& work) {
    if (m_ownSlot.load() == -1 || !m_mapping || !m_mutex)
        return false;
    platform::NamedMutexLock lock(*m_mutex);
    if (!lock.OwnsLock())
        return false;
    work(m_mapping->WritableData());
    return true;
}

bool CInstanceRegistry::RegisterInstance() {
    if (m_mutex || m_ownSlot.load() != -1)
        return false;
    auto mutex = std::make_unique<platform::NamedMutex>();
    if (!mutex->Open(kInstanceMutexName))
        return false;
    // From here on the mutex stays open whatever happens, as a refused start leaves it: this
    // registry then refuses any further registration.
    m_mutex = std::move(mutex);
    platform::NamedMutexLock lock(*m_mutex);
    if (!lock.OwnsLock())
        return false;
    std::unique_ptr<platform::SharedMapping> mapping = platform::SharedMapping::Create(
        kInstanceTableName, kInstanceTableBytes, nullptr, &m_tableError);
    // A live table of that name is opened with the size its creator gave it: one too small to
    // hold every slot is not ours to index.
    if (!mapping || mapping->Size() < kInstanceTableBytes || mapping->WritableData() == nullptr)
        return false;
    uint8_t* table = mapping->WritableData();
    for (int slot = 0; slot < kInstanceSlotCount; ++slot) {
        if (!SlotUsed(table, slot)) {
            SetSlot(table, slot, 1, 0);
            m_ownSlot.store(slot);
            m_mapping = std::move(mapping);
            return true;
        }
    }
    return false; // the table is full; the mapping closes before the mutex is released
}

bool CInstanceRegistry::StoreInstanceWindow(platform::EndpointHandle window) {
    return WithTable([&](uint8_t* table) { SetSlot(table, m_ownSlot.load(), 1, window); });
}

int CInstanceRegistry::CountRunningInstances() {
    int count = 0;
    bool done = WithTable([&](uint8_t* table) {
        for (int slot = 0; slot < kInstanceSlotCount; ++slot)
            count += SlotUsed(table, slot) ? 1 : 0;
    });
    return done ? count : 0;
}

bool CInstanceRegistry::CollectWindows(bool includeSelf,
                                       std::vector<platform::EndpointHandle>& windows) {
    windows.clear();
    return WithTable([&](uint8_t* table) {
        const int own = m_ownSlot.load();
        for (int slot = 0; slot < kInstanceSlotCount; ++slot) {
            if (!SlotUsed(table, slot) || (slot == own && !includeSelf))
                continue;
            // An instance whose main window does not exist yet has nothing to receive with.
            if (platform::EndpointHandle window = SlotWindow(table, slot))
                windows.push_back(window);
        }
    });
}

// The windows are collected under the mutex and sent to after it is released: a send waits up
// to the send time-out for an instance that hangs, and no other instance's table operation (a
// new start included) may wait behind it.
bool CInstanceRegistry::BroadcastToInstances(const uint8_t* bytes, size_t size, bool includeSelf) {
    if (bytes == nullptr || size == 0 || size > platform::kMaxPacketBytes)
        return false;
    std::vector<platform::EndpointHandle> windows;
    if (!CollectWindows(includeSelf, windows))
        return false;
    const std::span<const uint8_t> data(bytes, size);
    for (platform::EndpointHandle window : windows) {
        // The message parameter is the receiving window itself, which the transport accepts
        // as a reply address.
        platform::SendCopyData(window, window, MISYNC_MESSAGE, data);
    }
    return true;
}

bool CInstanceRegistry::SendToAllInstances(uint32_t message, uint64_t wParam, int64_t lParam,
                                           bool includeSelf) {
    std::vector<platform::EndpointHandle> windows;
    if (!CollectWindows(includeSelf, windows))
        return false;
    for (platform::EndpointHandle window : windows)
        platform::SendWindowMessage(window, message, wParam, lParam);
    return true;
}

bool CInstanceRegistry::ReleaseInstance() {
    bool done = WithTable([&](uint8_t* table) {
        SetSlot(table, m_ownSlot.load(), 0, 0);
        m_ownSlot.store(-1);
        // Closed while the mutex is held: an instance starting meanwhile either finds this
        // holder alive or a table that is gone, never one half closed.
        m_mapping.reset();
    });
    if (!done)
        return false;
    m_mutex.reset();
    return true;
}

bool CInstanceRegistry::ForgetRefusedRegistration() {
    if (m_ownSlot.load() != -1)
        return false;
    m_mapping.reset();
    m_mutex.reset();
    return true;
}

CInstanceRegistry& GetProgramInstanceRegistry() {
    static CInstanceRegistry registry;
    return registry;
}

bool RegisterInstance() {
    return GetProgramInstanceRegistry().RegisterInstance();
}

bool StoreInstanceWindow(platform::EndpointHandle window) {
    return GetProgramInstanceRegistry().StoreInstanceWindow(window);
}

int GetOwnInstanceSlot() {
    return GetProgramInstanceRegistry().GetOwnInstanceSlot();
}

int CountRunningInstances() {
    return GetProgramInstanceRegistry().CountRunningInstances();
}

bool BroadcastToInstances(const uint8_t* bytes, size_t size, bool includeSelf) {
    return GetProgramInstanceRegistry().BroadcastToInstances(bytes, size, includeSelf);
}

bool SendToAllInstances(uint32_t message, uint64_t wParam, int64_t lParam, bool includeSelf) {
    return GetProgramInstanceRegistry().SendToAllInstances(message, wParam, lParam, includeSelf);
}

bool ReleaseInstance() {
    return GetProgramInstanceRegistry().ReleaseInstance();
}
