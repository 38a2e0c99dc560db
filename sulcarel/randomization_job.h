// Bulk randomisation: the job a randomisation command hands to a worker thread, the two worker
// procedures that write a series of random rough profiles as numbered ".ggp" files, and the
// texts the progress dialog shows of their reports. Without the toolkit: the worker only
// reports to an IRandomizationProgress, which the progress dialog turns into events queued to
// itself, and stops when the job's own stop flag is set.
//
//   auto job = std::make_unique<SRandomizationJob>();
//   job->progress = &sink;  job->stop = flag;  job->source = record;  ...
//   std::thread worker(RandomizeProfilesThread, std::move(job));
//   ... flag->store(true);  worker.join();    // Cancel: ends before its next profile
//
// File i (from 0) is directory + name template + "%04d" + ".ggp"; the dialogs limit the count
// to 1090, so the numbers run from 0000 to 1089. Every file carries the period 1 and the
// document's profile scaling coefficient. A file that cannot be written is counted and
// reported with the progress (the profiles then are missing), apart from the profiles whose
// generation failed.
#pragma once

#include "sulcarel/profile_record.h"

#include <atomic>
#include <memory>
#include <string>

// Where a worker reports, from its own thread: the receiver must be safe to call from there
// and must outlive the worker.
class IRandomizationProgress {
public:
    virtual ~IRandomizationProgress() = default;
    // `done` of `count` profiles; done == count ends the job. `writeFailures`: files that could
    // not be written so far.
    virtual void Progress(int done, int count, int writeFailures) = 0;
    // The profiles whose generation has failed so far (correlation length only).
    virtual void Failures(int failures) = 0;
};

// The randomisation job, owned by its worker from its start.
struct SRandomizationJob {
    IRandomizationProgress* progress = nullptr;
    // Set by the user interface to stop the job; tested before each profile (and each repeated
    // generation). Every job has its own.
    std::shared_ptr<std::atomic<bool>> stop;
    // The worker's own copy of the document's profile record (a polygon for a correlation job).
    CProfileRecord source;
    double psc = 1.0;
    int type = 0;
    int subtype = 0;
    bool effectNodesOnly = false;
    int count = 0;
    std::string directory; // with a final '/'
    std::string nameTemplate;
    double correlationLength = 0.0;
    double rms = 0.008;
    // Plain job.
    double shiftFromBegin = 0.0;
    double shiftFromEnd = 0.0;
    int points = 51;
    int maxDeviation = 3;
    // Correlation job.
    double correlationShiftFromBegin = 0.0;
    double correlationShiftFromEnd = 0.0;
    // The seeds of the job's random generator (RandgenNorm); 0 takes them from the clock and
    // the system's entropy source.
    int seed = 0;
    unsigned signSeed = 0;
};

// The name of file `index` of a job.
std::string BulkProfileFileName(const std::string& directory, const std::string& nameTemplate,
                                int index);

// After how many profiles a worker reports: b = int(points · count / 10000), then
// max(1, count / max(1, b)).
int RandomizationReportPeriod(int points, int count);

// Plain randomisation (BuildRandomizedPolygon, plain_randomization.h) of the job's record,
// profile after profile, each written with CGTPolygon::SaveToFile. Reports (i, count) after
// every report period's profile and (count, count) at the end; a count below 1 reports
// (count, count) at once. A stop ends the job without a last report. Returns 0.
int RandomizeProfilesThread(std::unique_ptr<SRandomizationJob> job);

// Randomisation with a correlation length (CGTPolygonCLengthRand::Randomize) of the job's
// polygon. A first pass makes every profile once: a failure is counted, reported (Failures)
// and makes every later profile report; a success is written. When some succeeded and some
// failed, a second pass makes each failed profile again until it succeeds. It ends with
// Failures(0) and (count, count) when any profile succeeded, else with Failures(count) and
// (count, count), which the progress dialog shows as the failure of the job; a stop ends it
// at once without them. Returns 0.
int RandomizeProfilesCLengthThread(std::unique_ptr<SRandomizationJob> job);

// What the progress dialog shows of a report: the text, the bar's position, and whether the
// job has ended (OK enabled, Cancel disabled).
struct SRandomizationProgressView {
    std::string text;
    int position = 0;
    bool finished = false;
};
// While running: "Randomization progress: %i of %i profiles" with, after it, "\r\nCan't
// generate %i profiles" while some failed and "\r\nCan't write %i profiles" while some files
// could not be written. At the end: "Randomization complete" (position count), followed by the
// files not written when there are some; after failures "Can't randomize profiles with current
// parameters.\r\nPlease specify another values of parameters." (position 0).
SRandomizationProgressView RandomizationProgressView(int done, int count, int failures,
                                                     int writeFailures);
