// One profile of each of Sulcarel's bulk randomisation workers, at 51 and at 10001 points a
// period: the worker run on a job of one profile, as the progress dialog's thread runs it
// (generation and the file written), into a temporary folder.
//
//   plain:       a common trapezoid (45° walls, 0.2 deep, ridge 0.3, land 0.1), rms 0.008,
//                largest deviation 3 rms, no window shifts;
//   correlation: the new document's polygon (0.375, 0.0625), (0.625, 0.25), rms 0.008,
//                largest deviation 3 rms; at 51 points the default correlation length 0.015,
//                at 10001 points 0.0001 (the default one fails at that count after its 1001
//                attempts a segment, also timed, as the failing first pass).
#include "platform/tests/temp_folder.h"
#include "sulcarel/profile_record.h"
#include "sulcarel/randomization_job.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

class CCountingProgress : public IRandomizationProgress {
public:
    void Progress(int done, int count, int writeFailures) override {
        last = done;
        total = count;
        missing = writeFailures;
    }
    void Failures(int count) override { failures = count; }
    int last = 0, total = 0, missing = 0, failures = 0;
};

CProfileRecord Trapezoid() {
    STrapezoidProfile t;
    t.left = t.right = 45.0;
    t.depth = 0.2;
    t.ridge = 0.3;
    t.land = 0.1;
    return CProfileRecord(t);
}

CProfileRecord DefaultPolygon() {
    auto polygon = std::make_unique<CGTPolygon>();
    polygon->nodes = {{0.375, 0.0625}, {0.625, 0.25}};
    return CProfileRecord(std::move(polygon));
}

std::unique_ptr<SRandomizationJob> OneProfile(CProfileRecord source, int points,
                                              const std::string& folder,
                                              CCountingProgress* progress) {
    auto job = std::make_unique<SRandomizationJob>();
    job->progress = progress;
    job->stop = std::make_shared<std::atomic<bool>>(false);
    job->source = std::move(source);
    job->count = 1;
    job->directory = folder + "/";
    job->nameTemplate = "Bench";
    job->points = points;
    job->seed = 1;
    job->signSeed = 1;
    return job;
}

void BM_PlainWorkerOneProfile(benchmark::State& state) {
    lvxtest::TempFolder folder;
    CCountingProgress progress;
    const int points = static_cast<int>(state.range(0));
    for (auto _ : state)
        RandomizeProfilesThread(OneProfile(Trapezoid(), points, folder.Path(), &progress));
    if (progress.last != 1 || progress.missing != 0)
        state.SkipWithError("the profile was not written");
}
BENCHMARK(BM_PlainWorkerOneProfile)->Arg(51)->Arg(10001)->Unit(benchmark::kMillisecond);

void CorrelationProfile(benchmark::State& state, double correlationLength, bool succeeds) {
    lvxtest::TempFolder folder;
    CCountingProgress progress;
    const int points = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto job = OneProfile(DefaultPolygon(), points, folder.Path(), &progress);
        job->type = kSulcarelPolygonal;
        job->correlationLength = correlationLength;
        RandomizeProfilesCLengthThread(std::move(job));
    }
    if ((progress.failures == 0) != succeeds || progress.missing != 0)
        state.SkipWithError(succeeds ? "the profile failed" : "the profile did not fail");
}

void BM_CorrelationWorkerOneProfile(benchmark::State& state) {
    CorrelationProfile(state, state.range(0) > 51 ? 0.0001 : 0.015, true);
}
BENCHMARK(BM_CorrelationWorkerOneProfile)->Arg(51)->Arg(10001)->Unit(benchmark::kMillisecond);

void BM_CorrelationWorkerOneFailingProfile(benchmark::State& state) {
    CorrelationProfile(state, 0.015, false);
}
BENCHMARK(BM_CorrelationWorkerOneFailingProfile)
    ->Arg(10001)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
