#include "server/input_mapping.h"

#include "common/storage.h"
#include "common/task_records.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "platform/shared_mapping.h"
#include "server/local_exception.h"
#include "server/solve_in_params.h"
#include "server/task.h"

#include <cerrno>
#include <memory>
#include <system_error>

namespace {

// A cursor over the mapped bytes that hands out length-prefixed blocks only when they lie
// completely inside the mapping.
class CBlockCursor {
public:
    CBlockCursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // The next block: its first byte and length; CLocalException 5 when the length field or
    // the bytes it announces run past the end, or the length is beyond the limit.
    const uint8_t* Next(uint32_t* length) {
        if (m_size - m_offset < 4)
            throw CLocalException(CATEGORY_MAP_FILE, EINVAL);
        const uint8_t* p = m_data + m_offset;
        const uint32_t n =
            uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        m_offset += 4;
        if (n > kMaxInputBlockBytes || n > m_size - m_offset)
            throw CLocalException(CATEGORY_MAP_FILE, EINVAL);
        const uint8_t* block = m_data + m_offset;
        m_offset += n;
        *length = n;
        return block;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

} // namespace

void ReadInputMapping(const std::string& name, uint16_t contentMask, CTask& task) {
    if (name.empty())
        throw CLocalException(CATEGORY_MAP_FILE, ENOENT);
    std::error_code error;
    std::unique_ptr<platform::SharedMapping> mapping =
        platform::SharedMapping::Open(name, platform::SharedMapping::Access::ReadOnly, &error);
    if (mapping == nullptr)
        throw CLocalException(CATEGORY_MAP_FILE, error.value() != 0 ? error.value() : EIO);
    ReadInputBlocks(mapping->Data(), mapping->Size(), contentMask, task);
    // The mapping closes here; from now on the client may drop its own handle.
}

void ReadInputBlocks(const uint8_t* data, size_t size, uint16_t contentMask, CTask& task) {
    CBlockCursor cursor(data, size);
    CStorage stream;
    uint32_t n = 0;
    if ((contentMask & CONTENT_INPUT_PARAMS) != 0) {
        const uint8_t* block = cursor.Next(&n);
        stream.Load(block, static_cast<int>(n));
        task.GetInput()->Read(&stream);
        task.GetInput()->UpdateSizes();
        stream.Clear();
    }
    if ((contentMask & CONTENT_SCAN_PLAN) != 0) {
        const uint8_t* block = cursor.Next(&n);
        stream.Load(block, static_cast<int>(n));
        // A damaged plan reads as 0 bytes and leaves the plan reset: refuse it rather than
        // run the task without the scanning the client asked for.
        if (Scan_Read(task.GetScanPlan(), &stream) == 0)
            throw CLocalException(CATEGORY_MAP_FILE, EINVAL);
        stream.Clear();
    }
    if ((contentMask & CONTENT_EXTRA) != 0) {
        const uint8_t* block = cursor.Next(&n);
        task.SetBlob(std::vector<uint8_t>(block, block + n));
    }
}
