// The table of running Lumavex instances in shared memory as a starting instance finds it:
// any bytes (another instance's, or another program's under that name, of any size) must give
// a registration in the first free slot or a refusal, never a fault. A registered instance
// counts the taken slots, stores its window, sends to the windows the table names (handles of
// nothing here: the sends fail at once) and frees its slot, leaving every other byte as it was.
#include "fuzz/fuzz_support.h"
#include "fuzz/storage_bytes.h"
#include "gui/core/instance_registry.h"
#include "platform/endpoint.h"
#include "platform/shared_mapping.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

uint64_t Field(const uint8_t* table, int slot, size_t offset, size_t bytes) {
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value |= uint64_t(table[slot * kInstanceSlotBytes + offset + i]) << (8 * i);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 2 * kInstanceTableBytes)
        return 0;
    static const bool prepared = [] {
        fuzz::ScratchFolder(); // the runtime folder, where the named objects live
        platform::SetSendTimeout(std::chrono::milliseconds(100));
        return true;
    }();
    fuzz::Check(prepared);

    // The table as another holder left it; without bytes, none is there.
    std::unique_ptr<platform::SharedMapping> planted;
    if (size > 0) {
        planted = platform::SharedMapping::Create(kInstanceTableName, size);
        fuzz::Check(planted != nullptr && planted->Size() == size);
        std::memcpy(planted->WritableData(), data, size);
    }
    int firstFree = -1;
    int taken = 0;
    if (size == 0) {
        firstFree = 0;
    } else if (size >= kInstanceTableBytes) {
        for (int slot = 0; slot < kInstanceSlotCount; ++slot) {
            const bool used = Field(data, slot, 0, 4) != 0;
            taken += used ? 1 : 0;
            if (!used && firstFree < 0)
                firstFree = slot;
        }
    }

    {
        CInstanceRegistry registry;
        const bool registered = registry.RegisterInstance();
        fuzz::Check(registered == (firstFree >= 0));
        if (!registered) {
            fuzz::Check(registry.GetOwnInstanceSlot() == -1);
            fuzz::Check(size == 0 || std::memcmp(planted->Data(), data, size) == 0);
            return 0;
        }
        fuzz::Check(registry.GetOwnInstanceSlot() == firstFree);
        fuzz::Check(registry.CountRunningInstances() == taken + 1);
        const platform::EndpointHandle window = 0x69u + static_cast<uint64_t>(size);
        fuzz::Check(registry.StoreInstanceWindow(window));
        if (planted) {
            fuzz::Check(Field(planted->Data(), firstFree, 0, 4) == 1);
            fuzz::Check(Field(planted->Data(), firstFree, 4, 8) == window);
        }
        const uint8_t packet[] = {1, 0, 0, 0, 1, 0, 0, 0, 'x', 0};
        for (const bool self : {false, true}) {
            fuzz::Check(registry.BroadcastToInstances(packet, sizeof packet, self));
            fuzz::Check(registry.SendToAllInstances(0x8000u, 1, 2, self));
        }
        fuzz::Check(registry.ReleaseInstance());
        fuzz::Check(registry.GetOwnInstanceSlot() == -1);
    }
    // Every byte but the own slot's is as it was; the own slot is free again.
    if (planted) {
        const size_t own = static_cast<size_t>(firstFree) * kInstanceSlotBytes;
        fuzz::Check(std::memcmp(planted->Data(), data, own) == 0);
        fuzz::Check(std::memcmp(planted->Data() + own + kInstanceSlotBytes,
                                data + own + kInstanceSlotBytes,
                                size - own - kInstanceSlotBytes) == 0);
        fuzz::Check(Field(planted->Data(), firstFree, 0, 4) == 0 &&
                    Field(planted->Data(), firstFree, 4, 8) == 0);
    }
    return 0;
}
