// The far-field results of one step (COutParams) as a client reads them from an output mapping and
// Lumavex from a task result file: a refusal or a record that writes back what it read, never
// a fault or a record that takes long to use.
#include "fuzz/result_record_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RecordRoundTrip<COutParams>(data, size);
    return 0;
}
