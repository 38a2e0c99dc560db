// The editor's block behind the input's byte form, as a task file or the Solver hands it back:
// any bytes must be refused with the parameter model's error and leave the editor state as it
// was, or be read; a block of length 192 read must write back as the same 196 bytes, and an
// empty or missing block must leave the state as it was.
#include "common/storage.h"
#include "gui/input/lvx_in_params.h"
#include "model/lvx_exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Block(CLvxInParams& in) {
    CStorage s;
    in.WriteExtra(&s);
    std::vector<uint8_t> out(static_cast<size_t>(s.GetSize()));
    s.CopyTo(out.data());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16))
        return 0;
    // Reading the block touches the editor state only: one block serves every input.
    static CLvxInParams* in = [] {
        auto* block = new CLvxInParams;
        block->Init();
        block->ResetToDefaults();
        return block;
    }();
    const std::vector<uint8_t> before = Block(*in);
    CStorage stream;
    if (size > 0)
        stream.Load(data, static_cast<int>(size));
    stream.Rewind();
    int32_t length = -1;
    if (size >= 4)
        std::memcpy(&length, data, 4); // the fuzzing hosts are little-endian
    try {
        in->ReadExtra(&stream);
    } catch (const CLvxException&) {
        if (Block(*in) != before)
            std::abort();
        return 0;
    }
    const std::vector<uint8_t> after = Block(*in);
    if (size < 4 || length == 0) {
        if (after != before)
            std::abort();
    } else if (length != CLvxInParams::kExtraLength ||
               !std::equal(after.begin(), after.end(), data)) {
        std::abort();
    }
    return 0;
}
