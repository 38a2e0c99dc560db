/*
 * Works out from a block's current values how many bytes its table part takes in a stream, and
 * uses that figure to refuse a read that took a different amount. The size is computed after the
 * read, because the counts and text lengths just read decide it.
 */
#include "model/block_stream_size.h"

#include "common/storage.h"
#include "model/buffer_params.h"
#include "model/lvx_exception.h"
#include "model/params_block.h"
#include "model/scalar_params.h"

int64_t BlockStreamSize(const CParamsBlock& block) {
    int64_t size = 0;
    const SParamDesc* table = block.GetDescTable();
    for (int i = 0; i < block.GetCount(); ++i) {
        const SParamDesc& d = table[i];
        CParam* p = block.GetParam(i);
        if (d.IsArray()) {
            // A real array of 3 elements counts 8·3 + 4 = 28 bytes, an empty one still 4.
            if (const auto* reals = dynamic_cast<const CRealBufParam*>(p))
                size += 8 * static_cast<int64_t>(reals->GetCount()) + 4;
            else if (const auto* enums = dynamic_cast<const CEnumBufParam*>(p))
                size += 4 * static_cast<int64_t>(enums->GetCount()) + 4;
            continue;
        }
        switch (d.Kind()) {
        case PARAM_KIND_REAL:
            size += 8;
            break;
        case PARAM_KIND_STRING: {
            // As CStrData::Write: no text stands as length 0.
            const auto* s = dynamic_cast<const CStrParam*>(p);
            size += 4 + (s && s->GetString() ? s->GetLength() : 0);
            break;
        }
        default:
            size += 4;
            break;
        }
    }
    return size;
}

void ReadTablePartExactly(CParamsBlock& block, CStorage* stream) {
    const int before = stream->GetRemaining();
    // The qualified name bypasses an override of Read, so records nested behind the table part
    // stay in the stream for the caller.
    block.CParamsBlock::Read(stream);
    const int64_t taken = static_cast<int64_t>(before) - stream->GetRemaining();
    if (taken != BlockStreamSize(block))
        throw CLvxException(LVX_ILLEGAL_FORMAT);
}
