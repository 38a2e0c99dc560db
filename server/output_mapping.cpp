/*
 * Turns a finished task into the bytes its client reads. Each part is first serialised into its
 * own CStorage, and the mapping is created only afterwards, because its size is the sum of the
 * serialised sizes. A failure while serialising therefore leaves no mapping behind. The blocks are
 * then copied through one pointer that moves along the mapping, so the order of the calls is the
 * order the client reads.
 */
#include "server/output_mapping.h"

#include "common/storage.h"
#include "common/task_records.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/scan_binary.h"
#include "platform/shared_mapping.h"
#include "server/local_exception.h"
#include "server/solve_in_params.h"
#include "server/task.h"
#include "server/task_failure.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace {

// Writes the low byte first whatever the host's byte order, so 0x01020304 becomes 04 03 02 01, and
// leaves p behind the four bytes.
void PutLength(uint8_t*& p, uint32_t n) {
    for (int i = 0; i < 4; ++i)
        *p++ = static_cast<uint8_t>(n >> (8 * i));
}

// An empty storage gives just its zero length, so the reader still finds the next block.
void PutBlock(uint8_t*& p, const CStorage& s) {
    PutLength(p, static_cast<uint32_t>(s.GetSize()));
    if (s.GetSize() > 0)
        s.CopyTo(p);
    p += s.GetSize();
}

} // namespace

std::shared_ptr<platform::SharedMapping> WriteOutputMapping(CTask& task, CTaskReply& reply) {
    const bool inputs = task.returnInputs != 0 && task.outcome.ok != 0;
    const bool results = task.outcome.ok != 0;
    CStorage input, plan, blob, out, transmitted, nearField;
    try {
        if (inputs) {
            task.GetInput()->UpdateSizes();
            task.GetInput()->Write(&input);
            Scan_Write(task.GetScanPlan(), &plan, true);
            reply.contentMask |= CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN;
            if (task.GetBlobLength() != 0) {
                blob.Write(task.GetBlob().data(), 1, task.GetBlobLength());
                reply.contentMask |= CONTENT_EXTRA;
            }
            reply.inputsIncluded = 1;
        }
        if (results) {
            task.GetResults()->UpdateSizes();
            task.GetResults()->Write(&out);
            task.GetTransmittedOrders()->Store(&transmitted);
            task.GetNearField()->Store(&nearField);
            reply.contentMask |= CONTENT_RESULTS;
        }
    } catch (const CMemException& e) {
        LogTaskFailure(CATEGORY_MEMORY, e.GetCode(), e.GetOrigin());
        throw CLocalException(CATEGORY_MEMORY, e.GetCode());
    } catch (const CLvxException& e) {
        LogTaskFailure(CATEGORY_LVX, e.GetCode(), e.GetOrigin());
        throw CLocalException(CATEGORY_LVX, e.GetCode());
    }
    // For other variants the reply has its content mask filled but names no mapping.
    if (task.variant != 1)
        return nullptr;

    reply.transferFlags = TRANSFER_MAPPING;
    reply.outputName = task.GetOutputName();
    // The 8 covers the lengths of input and plan, the 16 those of blob, results, transmitted
    // orders and near field. With parts of 100, 40, 0, 200, 50 and 0 bytes this is 148 + 0 + 200 +
    // 50 + 0 + 16 = 414, exactly what the PutBlock calls write.
    const size_t size = (inputs ? size_t(input.GetSize()) + size_t(plan.GetSize()) + 8 : 0) +
                        size_t(task.GetBlobLength()) + size_t(out.GetSize()) +
                        size_t(transmitted.GetSize()) + size_t(nearField.GetSize()) + 16;
    bool existed = false;
    std::error_code error;
    std::shared_ptr<platform::SharedMapping> mapping =
        platform::SharedMapping::Create(task.GetOutputName(), size, &existed, &error);
    // The client learns why (a full /dev/shm reads as such); the Solver goes on with its other
    // tasks.
    if (mapping == nullptr)
        throw CLocalException(CATEGORY_MAP_FILE, error.value() != 0 ? error.value() : EIO);
    if (existed) {
        // An older task of the same name still waits for its client: its results stay.
        throw CLocalException(CATEGORY_MAP_FILE, 0);
    }
    uint8_t* p = mapping->WritableData();
    // PutBlock copies without bounds checks, so the room is verified here first.
    if (p == nullptr || mapping->Size() < size)
        throw CLocalException(CATEGORY_MAP_FILE, 0);
    if (inputs) {
        PutBlock(p, input);
        PutBlock(p, plan);
        PutBlock(p, blob);
    }
    PutBlock(p, out);
    PutBlock(p, transmitted);
    PutBlock(p, nearField);
    return mapping;
}
