#include "gui/view3d/list_id_allocator.h"

#include <cstddef>
#include <utility>

uint32_t CLvx3DListIdAllocator::Allocate() {
    if (m_count >= m_limit)
        return 0;
    if (m_ids.empty()) {
        m_ids.assign(2, 0);
        m_count = 0;
    }
    if (m_count == 0) {
        m_ids[0] = 1;
        m_count = 1;
        return 1;
    }
    // Bring the ids in use into the first `count` slots: every free slot among them takes the
    // next id found beyond them.
    size_t from = m_count;
    for (size_t j = 0; j < m_count; ++j) {
        if (m_ids[j] != 0)
            continue;
        while (from < m_ids.size() && m_ids[from] == 0)
            ++from;
        if (from == m_ids.size())
            break;
        m_ids[j] = m_ids[from];
        m_ids[from] = 0;
        ++from;
    }
    // Sort them ascending (bubble sort ending after a pass without exchange: the slots are
    // nearly sorted, a new id always being the largest).
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t j = 0; j + 1 < m_count; ++j) {
            if (m_ids[j] > m_ids[j + 1]) {
                std::swap(m_ids[j], m_ids[j + 1]);
                swapped = true;
            }
        }
    }
    const uint32_t largest = m_ids[m_count - 1];
    uint32_t id = largest + 1;
    if (largest >= m_limit - 1) {
        for (size_t j = 0; j + 1 < m_count; ++j) {
            if (m_ids[j + 1] - m_ids[j] > 1) {
                id = m_ids[j] + 1;
                break;
            }
        }
    }
    m_ids[m_count] = id;
    ++m_count;
    if (m_count + 1 >= m_ids.size())
        m_ids.resize(m_ids.size() * 2, 0);
    return id;
}

void CLvx3DListIdAllocator::Release(uint32_t id) {
    if (m_ids.empty() || id == 0)
        return;
    size_t slot = 0;
    while (slot < m_ids.size() && m_ids[slot] != id)
        ++slot;
    if (slot == m_ids.size())
        return;
    m_ids[slot] = 0;
    --m_count;
    if (m_count == 0) {
        m_ids.clear();
        m_ids.shrink_to_fit();
        return;
    }
    if (m_count >= 2 && m_count < m_ids.size() / 2) {
        std::vector<uint32_t> kept(m_ids.size() / 2, 0);
        size_t k = 0;
        for (uint32_t v : m_ids)
            if (v != 0)
                kept[k++] = v;
        m_ids = std::move(kept);
    }
}

namespace {

CLvx3DListIdAllocator& ProcessAllocator() {
    static CLvx3DListIdAllocator allocator;
    return allocator;
}

} // namespace

uint32_t AllocateListId() {
    return ProcessAllocator().Allocate();
}

void ReleaseListId(uint32_t id) {
    ProcessAllocator().Release(id);
}
