/*
 * Carries the client's extension bytes through a task unchanged. ReadExtra fills m_extra only once
 * the whole block has been read, so after an exception the object holds no block; WriteExtra puts
 * out the same form.
 */
#include "server/solve_in_params.h"

#include "common/storage.h"
#include "common/wire.h"
#include "model/lvx_exception.h"

void CSolveInParams::WriteExtra(CStorage* stream) {
    WireWriteI32(stream, static_cast<int32_t>(m_extra.size()));
    if (!m_extra.empty())
        stream->Write(m_extra.data(), 1, static_cast<int>(m_extra.size()));
}

void CSolveInParams::ReadExtra(CStorage* stream) {
    m_extra.clear();
    if (stream->GetRemaining() == 0)
        return;
    CWireReader reader(stream);
    int32_t length = 0;
    // A cut length field is as damaged as a cut block.
    if (!reader.I32(length) || length < 0 || length > stream->GetRemaining())
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    if (length == 0)
        return;
    // The length was checked against the remaining bytes above, so a damaged value cannot cause a
    // huge allocation.
    std::vector<uint8_t> extra(static_cast<size_t>(length));
    if (!reader.Bytes(extra.data(), length))
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    m_extra = std::move(extra);
}
