// The allocator of display-list ids of the 3D primitives. A primitive's list name is its id
// plus 1024: names 1 to 1023 belong to the glyph lists of the 3D fonts (list bases 1, 129, 257,
// 385 with up to 224 glyphs), so primitives get names from 1025 upwards.
#pragma once

#include <cstdint>
#include <vector>

class CLvx3DListIdAllocator {
public:
    // At most 2^32 - 1026 ids, so that the largest list name, id + 1024, stays below
    // 0xFFFFFFFF, which marks a primitive in immediate mode.
    static constexpr uint32_t kIdLimit = 4294966270u;

    // `limit`: the number of ids that may be in use at once (kIdLimit for the process-wide
    // allocator; smaller in tests of the exhaustion rules).
    explicit CLvx3DListIdAllocator(uint32_t limit = kIdLimit) : m_limit(limit) {}

    // A new id: one above the largest in use, so an id freed below the largest is not handed
    // out again until the ids run out; then the first gap from below. 0 when `limit` ids are in
    // use.
    uint32_t Allocate();
    // Gives an id back; an id that is not in use (0 included) is ignored.
    void Release(uint32_t id);

    uint32_t GetCount() const { return m_count; }
    uint32_t GetCapacity() const { return uint32_t(m_ids.size()); }

private:
    uint32_t m_limit;
    // The slots: ids in use, 0 for a free slot; empty until the first allocation and again
    // once the last id is released.
    std::vector<uint32_t> m_ids;
    uint32_t m_count = 0;
};

// The process-wide allocator of the primitives (user-interface thread only).
uint32_t AllocateListId();
void ReleaseListId(uint32_t id);
