/*
 * Builds the time and progress texts and estimates how long a running task will take in total. The
 * functions keep no state and work only on the values passed in. The estimate is the largest of
 * the elapsed time and three projections, so a projection that has no data yet counts as 0 and
 * drops out.
 */
#include "server/progress_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Quotient of an estimate; 0 when its divisor is not positive (nothing done yet to go by).
double Ratio(double numerator, double divisor) {
    return divisor > 0 ? numerator / divisor : 0.0;
}

} // namespace

std::string FormatEstimatedTime(int64_t seconds) {
    // A negative time shows as 00:00:00; 90061 seconds show as 25:01:01.
    const int64_t s = std::max<int64_t>(0, seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d", static_cast<long long>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return text;
}

std::string FormatSolvedTime(int64_t seconds) {
    // Taking the time modulo a day first turns 90061 seconds into 3661, shown as 01:01:01.
    return FormatEstimatedTime(std::max<int64_t>(0, seconds) % 86400);
}

int64_t EstimateTaskSeconds(const SEstimateInputs& in) {
    const double T = in.elapsed;
    const double D = in.doneCounter, n = in.stepCount, e = in.currentStep;
    const double W = in.reportedSections;
    const double s = in.progress.section, g = in.progress.stages, k = in.progress.stage;
    const int64_t p = in.progress.step, q = in.progress.stepsInStage;
    const double E1 = Ratio(T * D * n, (D + s) * e);
    const double M = (D + s - 1) * g + k - 1;
    const double E2 = Ratio(T * g * W, M);
    const double P = 100 * M + static_cast<double>(q > 0 ? 100 * p / q : 0);
    // P is at least 100 * M when p is not negative, so E3 exceeds E2 only while M is 0, in the
    // first stage of the first section. With T = 100, g = 4, W = 10, p = 50 and q = 100, E2 is 0
    // there and E3 = 400000 / 50 = 8000 seconds.
    const double E3 = Ratio(T * 100 * W * g, P);
    const double a = std::max(T, E1);
    const double b = std::max(std::trunc(a), E2);
    const double r = std::max(std::trunc(b), E3);
    // An estimate far beyond any real run (a nearly empty divisor) is held where the
    // conversion stays defined.
    const double S = std::min(std::trunc(r), 9.0e15);
    const double floor = std::trunc(T) + 5;
    return static_cast<int64_t>(S < floor ? floor : S);
}

int32_t StagePercent(const STaskProgress& progress) {
    if (progress.stepsInStage == 0)
        return 0;
    // Widening before the multiplication avoids overflow; multiplying before dividing makes 1 of 3
    // steps 33 rather than 0.
    return static_cast<int32_t>(int64_t(progress.step) * 100 / progress.stepsInStage);
}

std::string FormatProgressLine(const STaskProgress& p, bool scanning, int32_t step, int32_t steps) {
    char text[256];
    const int percent = StagePercent(p);
    if (scanning)
        std::snprintf(text, sizeof text,
                      "Step %d of %d, section %d of %d, plane wave %d of %d, stage %d of %d, %d%%",
                      step, steps, p.section, p.sections, p.planeWave, p.planeWaves, p.stage,
                      p.stages, percent);
    else
        std::snprintf(text, sizeof text,
                      "Section %d of %d, plane wave %d of %d, stage %d of %d, %d%%", p.section,
                      p.sections, p.planeWave, p.planeWaves, p.stage, p.stages, percent);
    return text;
}
