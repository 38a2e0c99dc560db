// The input parameters of a task as the Solver reads them from a client's input mapping and
// Lumavex from a task result file: any bytes must give the input or the model's refusal
// (CLvxException, CMemException), never a fault. An accepted input writes a form that reads
// back to the same bytes.
#include "fuzz/model_refusal.h"
#include "fuzz/storage_bytes.h"
#include "model/in_params.h"

#include <cstddef>
#include <cstdint>

namespace {

// Read, sized, written; false when the model refuses the bytes.
bool ReadAndWrite(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    CInParams params;
    params.Init();
    return fuzz::AcceptedByTheModel([&] {
        CStorage s;
        fuzz::LoadBytes(s, in);
        params.Read(&s);
        params.UpdateSizes();
        CStorage written;
        params.Write(&written);
        out = fuzz::Bytes(written);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    fuzz::CheckWritesBackTheSame(std::vector<uint8_t>(data, data + size), ReadAndWrite);
    return 0;
}
