// The scanning plan with the results of every step (Scan_Read), as the Solver reads a client's
// plan and Lumavex a plan that came back with its results: any bytes must give the plan or its
// refusal (0 bytes read, the plan reset), never a fault. An accepted plan writes a form that
// reads back to the same bytes.
#include "fuzz/model_refusal.h"
#include "fuzz/storage_bytes.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"

#include <cstddef>
#include <cstdint>

namespace {

bool ReadAndWrite(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    CScanParams plan;
    CStorage s;
    fuzz::LoadBytes(s, in);
    if (Scan_Read(&plan, &s) == 0)
        return false;
    CStorage written;
    Scan_Write(&plan, &written, true);
    out = fuzz::Bytes(written);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    // The plan reader keeps its errors in the plan; the result records inside it may still
    // refuse their bytes with the model's exceptions.
    fuzz::AcceptedByTheModel([&] {
        fuzz::CheckWritesBackTheSame(std::vector<uint8_t>(data, data + size), ReadAndWrite);
    });
    return 0;
}
