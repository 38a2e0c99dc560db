#include "common/task_times.h"

#include "common/elapsed_time.h"
#include "common/task_records.h"

std::string FormatCalculatingTime(const CTaskReply& reply) {
    return "Total calculating time: " + FormatElapsedTime(reply.elapsedSeconds);
}

std::string FormatUnitTime(const char* label, int32_t t, int64_t divisor) {
    if (divisor == 0)
        divisor = 1;
    int64_t q = t / divisor;
    const int64_t centi = (t - divisor * q) * 100 / divisor;
    if (q < 0)
        q = 0;
    return std::string(label) + ": " +
           FormatElapsedTime(q, centi < 0 ? 0 : static_cast<int>(centi));
}
