/*
 * Packs a task's input into a named shared mapping and splits a returned output mapping back into
 * its blocks. Both directions use the same form, a 4-byte count followed by that many bytes, with
 * no tag to say which block is which, so writer and reader must agree on order and content mask.
 * The output blocks are views, so the mapping must outlive them.
 */
#include "common/task_mappings.h"

#include "common/little_endian.h"
#include "common/storage.h"
#include "common/task_records.h"
#include "platform/shared_mapping.h"

#include <cstdio>
#include <limits>

namespace {

std::string ProblemName(const char* pattern, uint32_t problem) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, static_cast<unsigned>(problem));
    return text;
}

} // namespace

std::string TaskInputMappingName(uint32_t problem) {
    return ProblemName("Lumavex Input File for Problem %u", problem);
}

std::string TaskOutputMappingName(uint32_t problem) {
    return ProblemName("Lumavex Output File for Problem %u", problem);
}

std::unique_ptr<platform::SharedMapping>
CreateTaskInputMapping(const std::string& name, std::initializer_list<const CStorage*> blocks,
                       std::error_code* error) {
    // The same sizes are summed here and written below, so the blocks must not change in between.
    // A 10-byte block and a null one need 4 + 10 + 4 = 18 bytes.
    size_t total = 0;
    for (const CStorage* block : blocks)
        total += 4 + (block != nullptr ? static_cast<size_t>(block->GetSize()) : 0);
    bool existed = false;
    std::error_code why;
    std::unique_ptr<platform::SharedMapping> mapping =
        platform::SharedMapping::Create(name, total, &existed, &why);
    // Checked before the first write, so another task's mapping is let go untouched; one that is
    // too small or not writable reports the same error.
    if (mapping && (existed || mapping->Size() < total || mapping->WritableData() == nullptr)) {
        mapping.reset();
        why = std::make_error_code(std::errc::file_exists);
    }
    if (error != nullptr)
        *error = why;
    if (!mapping)
        return nullptr;
    uint8_t* at = mapping->WritableData();
    for (const CStorage* block : blocks) {
        const auto n = block != nullptr ? static_cast<uint32_t>(block->GetSize()) : 0u;
        StoreLittleEndian(at, n, 4);
        at += 4;
        if (n > 0)
            block->CopyTo(at);
        at += n;
    }
    return mapping;
}

bool ReadTaskOutputBlocks(std::span<const uint8_t> mapping, uint16_t contentMask,
                          STaskOutputBlocks& blocks) {
    blocks = STaskOutputBlocks();
    size_t at = 0;
    auto take = [&](std::span<const uint8_t>& into) {
        // The offset never passes the end, so this subtraction cannot wrap.
        if (mapping.size() - at < 4)
            return false;
        const auto n = static_cast<uint32_t>(LoadLittleEndian(mapping.data() + at, 4));
        at += 4;
        // Comparing the count with the bytes left, not adding it to the offset, keeps a huge count
        // from overflowing the check.
        if (n > mapping.size() - at || n > static_cast<uint32_t>(std::numeric_limits<int>::max()))
            return false;
        into = mapping.subspan(at, n);
        at += n;
        return true;
    };
    // A clear bit skips take altogether and consumes no bytes: with mask 9 the blob is read
    // straight after the input.
    if ((contentMask & CONTENT_INPUT_PARAMS) != 0 && !take(blocks.input))
        return false;
    if ((contentMask & CONTENT_SCAN_PLAN) != 0 && !take(blocks.plan))
        return false;
    if ((contentMask & CONTENT_EXTRA) != 0 && !take(blocks.blob))
        return false;
    return true;
}
