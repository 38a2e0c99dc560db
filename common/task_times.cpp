/*
 * Builds the progress, total time and unit time texts from a status report, a reply or a plain
 * count of seconds, leaving the day form to FormatElapsedTime.
 */
#include "common/task_times.h"

#include "common/elapsed_time.h"
#include "common/number_text.h"
#include "common/task_records.h"

// The order of the tests matters: a task both paused and stopping shows as paused, and either
// state hides the counters.
std::string FormatStatusProgress(const CStatusReport& r, const char* wave) {
    if (r.paused)
        return " Paused...";
    if (r.stopping)
        return " Trying to stop...";
    if (r.steps == -1 && r.planeWaves == -1)
        return FormatC(", Section %d of %d, stage %d of %d, %d%%", r.section, r.sections, r.stage,
                       r.stages, r.percent);
    if (r.steps == -1)
        return FormatC(", Section %d of %d, %s %d of %d, stage %d of %d, %d%%", r.section,
                       r.sections, wave, r.planeWave, r.planeWaves, r.stage, r.stages, r.percent);
    if (r.planeWaves == -1)
        return FormatC(", Step %d of %d, section %d of %d, stage %d of %d, %d%%", r.step, r.steps,
                       r.section, r.sections, r.stage, r.stages, r.percent);
    return FormatC(", Step %d of %d, section %d of %d, %s %d of %d, stage %d of %d, %d%%", r.step,
                   r.steps, r.section, r.sections, wave, r.planeWave, r.planeWaves, r.stage,
                   r.stages, r.percent);
}

std::string FormatCalculatingTime(const CTaskReply& reply) {
    return "Total calculating time: " + FormatElapsedTime(reply.elapsedSeconds);
}

std::string FormatUnitTime(const char* label, int32_t t, int64_t divisor) {
    if (divisor == 0)
        divisor = 1;
    // With t = 7 and divisor 2, q is 3 and the remainder 1 gives 50 hundredths. With t = -7 they
    // are -3 and -50, and both become 0.
    int64_t q = t / divisor;
    const int64_t centi = (t - divisor * q) * 100 / divisor;
    if (q < 0)
        q = 0;
    return std::string(label) + ": " +
           FormatElapsedTime(q, centi < 0 ? 0 : static_cast<int>(centi));
}
