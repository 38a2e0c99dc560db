/*
 * Generates series of randomized profiles on a worker thread, saves each to a numbered file and
 * turns progress counts into dialog text. Both workers own their job and one generator until they
 * return, so the profiles of a job draw on one continuing random stream. They test the stop flag
 * between profiles and report through the job's sink, where a done count equal to the total means
 * the end.
 */
#include "sulcarel/randomization_job.h"

#include "common/number_text.h"
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/plain_randomization.h"
#include "sulcarel/randgen_norm.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The profiles are written in period units: the document's period stays with the document.
constexpr double kBulkPeriod = 1.0;

bool Stopped(const SRandomizationJob& job) {
    // Relaxed order is enough because the flag only asks for a stop and publishes no other data. A
    // job without a flag runs to its end.
    return job.stop != nullptr && job.stop->load(std::memory_order_relaxed);
}

void ReportProgress(const SRandomizationJob& job, int done, int writeFailures) {
    if (job.progress != nullptr)
        job.progress->Progress(done, job.count, writeFailures);
}

void ReportFailures(const SRandomizationJob& job, int failures) {
    if (job.progress != nullptr)
        job.progress->Failures(failures);
}

} // namespace

std::string BulkProfileFileName(const std::string& directory, const std::string& nameTemplate,
                                int index) {
    return directory + nameTemplate + FormatC("%04d", index) + ".ggp";
}

int RandomizationReportPeriod(int points, int count) {
    // The product is taken in 64 bits so that it can't overflow an int. With 51 points and 1000
    // profiles b is 5 and the period 200; with 100 profiles b is 0, is raised to 1, and the period
    // is 100. The result is at least 1, so the workers can divide by it.
    const int64_t b = static_cast<int64_t>(points) * count / 10000;
    return std::max(1, static_cast<int>(count / std::max<int64_t>(1, b)));
}

int RandomizeProfilesThread(std::unique_ptr<SRandomizationJob> job) {
    RandgenNorm generator(job->seed, job->signSeed);
    // Needed because the loop below tests the count only after a profile is written, so a count of
    // 0 would still produce one file.
    if (job->count < 1) {
        ReportProgress(*job, job->count, 0);
        return 0;
    }
    const int period = RandomizationReportPeriod(job->points, job->count);
    int missing = 0;
    for (int i = 0; !Stopped(*job); ++i) {
        const std::string name = BulkProfileFileName(job->directory, job->nameTemplate, i);
        std::unique_ptr<CGTPolygon> polygon = BuildRandomizedPolygon(
            job->source, job->subtype, job->points, job->rms, job->shiftFromBegin,
            job->shiftFromEnd, job->maxDeviation, job->effectNodesOnly, generator);
        if (polygon != nullptr && polygon->randomizedPoints < 1)
            polygon->randomizedPoints = 1;
        // This worker sends no Failures report, so a profile that could not be built is counted
        // with the files that could not be saved.
        if (polygon == nullptr || !polygon->SaveToFile(name, job->psc, kBulkPeriod))
            ++missing;
        // Here i is below the count, so this report can't be taken for the end of the job.
        if (i % period == 0)
            ReportProgress(*job, i, missing);
        if (i + 1 >= job->count) {
            ReportProgress(*job, job->count, missing);
            break;
        }
    }
    return 0;
}

int RandomizeProfilesCLengthThread(std::unique_ptr<SRandomizationJob> job) {
    // Points into the job's own record, so it stays valid until the worker returns. When null,
    // every make fails and the job ends as failed.
    const CGTPolygon* source = job->source.GetPolygon();
    CGTPolygonCLengthRand polygon;
    polygon.SetPointsPerPeriod(job->points);
    polygon.SetRmsRoughness(job->rms);
    polygon.SetCorrelationLength(job->correlationLength);
    polygon.SetMaxDeviationToRms(job->maxDeviation);
    RandgenNorm generator(job->seed, job->signSeed);
    // A negative count would become a huge size for `made`.
    const int count = std::max(0, job->count);
    std::vector<bool> made(static_cast<size_t>(count), false);
    int period = RandomizationReportPeriod(job->points, count);
    int successes = 0, failures = 0, missing = 0;
    const double b = job->correlationShiftFromBegin, e = job->correlationShiftFromEnd;

    // Each call reuses the same `polygon`, so a successful make must be followed by its write
    // before the next make.
    auto make = [&] { return source != nullptr && polygon.Randomize(*source, generator, b, e); };
    auto write = [&](int index) {
        if (!polygon.SaveToFile(BulkProfileFileName(job->directory, job->nameTemplate, index),
                                job->psc, kBulkPeriod))
            ++missing;
    };

    // First pass: every profile once.
    for (int i = 0; i < count; ++i) {
        if (Stopped(*job))
            return 0;
        made[static_cast<size_t>(i)] = make();
        if (made[static_cast<size_t>(i)]) {
            write(i);
            ++successes;
        } else {
            ++failures;
            ReportFailures(*job, failures);
            // Set before the test below, so the failed profile itself is reported too.
            period = 1;
        }
        if (i % period == 0)
            ReportProgress(*job, successes, missing);
    }
    // Second pass: parameters that gave one profile give every one, given attempts enough.
    if (failures > 0 && successes > 0) {
        // Entered only after at least one success, as the inner loop has no limit on attempts and
        // only success or the stop flag ends it. Files keep the index of their first failed
        // attempt, so the numbering has no gaps from generation.
        for (int k = 0; k < count; ++k) {
            if (made[static_cast<size_t>(k)])
                continue;
            bool done = false;
            while (!done) {
                if (Stopped(*job))
                    return 0;
                done = make();
            }
            write(k);
            --failures;
            ++successes;
            // Failures goes first: the last repeat makes successes equal to count, which ends the
            // job, and the failure count must be 0 by then.
            ReportFailures(*job, failures);
            ReportProgress(*job, successes, missing);
        }
    }
    // An empty job reports 0 failures here and then 0 of 0, which shows as complete.
    ReportFailures(*job, successes > 0 ? 0 : count);
    ReportProgress(*job, count, missing);
    return 0;
}

SRandomizationProgressView RandomizationProgressView(int done, int count, int failures,
                                                     int writeFailures) {
    SRandomizationProgressView view;
    const std::string unwritten =
        writeFailures > 0 ? FormatC("\r\nCan't write %i profiles", writeFailures) : std::string();
    if (done == count) {
        view.finished = true;
        // Generation failures take precedence: the files not written are then left out of the
        // text.
        if (failures > 0) {
            view.text = "Can't randomize profiles with current parameters.\r\nPlease specify "
                        "another values of parameters.";
            view.position = 0;
        } else {
            view.text = "Randomization complete" + unwritten;
            view.position = count;
        }
        return view;
    }
    const std::string failed =
        failures > 0 ? FormatC("\r\nCan't generate %i profiles", failures) : std::string();
    view.text = FormatC("Randomization progress: %i of %i profiles%s", done, count,
                        (failed + unwritten).c_str());
    view.position = done;
    return view;
}
