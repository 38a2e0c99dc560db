/*
 * Checks a program's command id ranges once, in the constructor, then converts ids both ways by
 * walking them in list order. No offsets are stored: both conversions add up range sizes as they
 * go, and they agree because they walk the same list. Ids outside the mapping come back unchanged.
 */
#include "common/ui/toolkit_id_table.h"

#include <wx/defs.h>

#include <stdexcept>
#include <string>

static_assert(CToolkitIdTable::kFirstToolkitId > wxID_HIGHEST,
              "the block lies above the toolkit's standard ids");
static_assert(CToolkitIdTable::kLastToolkitId < 0x7fff, "menu-item ids stay below 0x7fff");

CToolkitIdTable::CToolkitIdTable(std::initializer_list<SRange> commands) : m_ranges(commands) {
    long long count = 0;
    for (size_t i = 0; i < m_ranges.size(); ++i) {
        const SRange& r = m_ranges[i];
        if (r.first > r.last)
            throw std::invalid_argument("command id range " + std::to_string(r.first) + " to " +
                                        std::to_string(r.last) + " is reversed");
        // Closed ranges overlap when each starts no later than the other ends; neighbours such as
        // 1 to 5 and 6 to 9 pass.
        for (size_t j = 0; j < i; ++j)
            if (r.first <= m_ranges[j].last && m_ranges[j].first <= r.last)
                throw std::invalid_argument("command id range " + std::to_string(r.first) + " to " +
                                            std::to_string(r.last) + " overlaps another");
        if (r.last >= kFirstToolkitId && r.first <= kLastToolkitId)
            throw std::invalid_argument("command id range " + std::to_string(r.first) + " to " +
                                        std::to_string(r.last) + " lies in the toolkit's id block");
        // Widened before subtracting, since a range starting near the lowest int would overflow
        // int.
        count += static_cast<long long>(r.last) - r.first + 1;
    }
    if (count > kLastToolkitId - kFirstToolkitId + 1)
        throw std::invalid_argument(std::to_string(count) +
                                    " command ids do not fit the toolkit's id block");
    m_count = static_cast<int>(count);
}

int CToolkitIdTable::ToToolkit(int commandId) const {
    int offset = kFirstToolkitId;
    for (const SRange& r : m_ranges) {
        if (commandId >= r.first && commandId <= r.last)
            return offset + (commandId - r.first);
        // With {121, 121} then {32771, 32914}, 32775 skips one id and gives 24001 + 4 = 24005.
        offset += r.last - r.first + 1;
    }
    return commandId;
}

int CToolkitIdTable::ToCommand(int toolkitId) const {
    // The upper bound comes from m_count, so unassigned ids at the block's end stay as they are.
    if (toolkitId < kFirstToolkitId || toolkitId >= kFirstToolkitId + m_count)
        return toolkitId;
    int offset = toolkitId - kFirstToolkitId;
    for (const SRange& r : m_ranges) {
        const int size = r.last - r.first + 1;
        if (offset < size)
            return r.first + offset;
        offset -= size;
    }
    return toolkitId;
}

bool CToolkitIdTable::HasCommand(int commandId) const {
    for (const SRange& r : m_ranges)
        if (commandId >= r.first && commandId <= r.last)
            return true;
    return false;
}
