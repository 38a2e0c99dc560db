// The bulk randomisation workers, run on threads of their own as the program runs them: the
// files they write and their names, what they report and when, a stop, the first pass that
// fails everywhere and the one that fails somewhere, files that cannot be written, and the
// progress texts of their reports. Also the small point counts and the 10001-point profiles
// the commands take, which the generator and the reader must handle.
#include "platform/tests/temp_folder.h"
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/plain_randomization.h"
#include "sulcarel/profile_file_reader.h"
#include "sulcarel/randgen_norm.h"
#include "sulcarel/randomization_job.h"

#include "common/message_reporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using lvxtest::TempFolder;

const std::vector<SGTNode> kDefaultNodes = {{0.375, 0.0625}, {0.625, 0.25}};

// Every report a worker made, from its thread.
class CRecordingProgress : public IRandomizationProgress {
public:
    struct SReport {
        bool failuresOnly;
        int done;
        int count;
        int writeFailures;
        int failures;
    };
    void Progress(int done, int count, int writeFailures) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        reports.push_back({false, done, count, writeFailures, 0});
        if (onProgress)
            onProgress(done);
    }
    void Failures(int failures) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        reports.push_back({true, 0, 0, 0, failures});
    }
    // The progress reports' done values.
    std::vector<int> Done() const {
        std::vector<int> done;
        for (const SReport& r : reports)
            if (!r.failuresOnly)
                done.push_back(r.done);
        return done;
    }
    // What the progress dialog shows after all reports, as it folds them.
    SRandomizationProgressView Shown() const {
        int failures = 0;
        SRandomizationProgressView view;
        for (const SReport& r : reports) {
            if (r.failuresOnly)
                failures = r.failures;
            else
                view = RandomizationProgressView(r.done, r.count, failures, r.writeFailures);
        }
        return view;
    }
    int MostFailures() const {
        int most = 0;
        for (const SReport& r : reports)
            if (r.failuresOnly)
                most = std::max(most, r.failures);
        return most;
    }

    std::vector<SReport> reports;
    std::function<void(int done)> onProgress;

private:
    std::mutex m_mutex;
};

class RandomizationJobTest : public ::testing::Test {
protected:
    std::unique_ptr<SRandomizationJob> Job(CProfileRecord source, int count) {
        auto job = std::make_unique<SRandomizationJob>();
        job->progress = &progress;
        job->stop = stop;
        job->source = std::move(source);
        job->count = count;
        job->directory = m_folder.Path() + "/";
        job->nameTemplate = "Rand_profile";
        job->correlationLength = 0.015;
        job->seed = 12345;
        job->signSeed = 678;
        return job;
    }
    static CProfileRecord Polygon(const std::vector<SGTNode>& nodes) {
        auto polygon = std::make_unique<CGTPolygon>();
        polygon->nodes = nodes;
        return CProfileRecord(std::move(polygon));
    }
    static CProfileRecord Trapezoid() {
        // 45° walls 0.2 deep, ridge 0.3, land 0.1.
        STrapezoidProfile t;
        t.left = t.right = 45.0;
        t.depth = 0.2;
        t.ridge = 0.3;
        t.land = 0.1;
        return CProfileRecord(t);
    }
    // Runs the worker on a thread of its own, as the progress dialog does.
    template <class F> void Run(F worker, std::unique_ptr<SRandomizationJob> job) {
        std::thread thread(worker, std::move(job));
        thread.join();
    }
    // The files of the folder, by name.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> Numbered(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(BulkProfileFileName("", "Rand_profile", i));
        return names;
    }
    std::string Path(const std::string& name) const { return m_folder.Path() + "/" + name; }

    CRecordingProgress progress;
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    TempFolder m_folder;
};

TEST(RandomizationJob, FileNamesAndReportPeriods) {
    EXPECT_EQ(BulkProfileFileName("/d/", "Rand_profile", 0), "/d/Rand_profile0000.ggp");
    EXPECT_EQ(BulkProfileFileName("/d/", "x", 1089), "/d/x1089.ggp");
    struct SCase {
        int points, count, period;
    } cases[] = {{51, 12, 12},     {51, 1090, 218}, {5000, 10, 2},
                 {10001, 1090, 1}, {10001, 1, 1},   {51, 0, 1}};
    for (const SCase& c : cases)
        EXPECT_EQ(RandomizationReportPeriod(c.points, c.count), c.period)
            << c.points << " points, " << c.count << " profiles";
}

TEST(RandomizationJob, ProgressTexts) {
    struct SCase {
        int done, count, failures, writeFailures;
        const char* text;
        int position;
        bool finished;
    } cases[] = {
        {3, 12, 0, 0, "Randomization progress: 3 of 12 profiles", 3, false},
        {3, 12, 2, 0, "Randomization progress: 3 of 12 profiles\r\nCan't generate 2 profiles", 3,
         false},
        {3, 12, 0, 1, "Randomization progress: 3 of 12 profiles\r\nCan't write 1 profiles", 3,
         false},
        {12, 12, 0, 0, "Randomization complete", 12, true},
        {0, 0, 0, 0, "Randomization complete", 0, true},
        {12, 12, 0, 4, "Randomization complete\r\nCan't write 4 profiles", 12, true},
        {12, 12, 12, 0,
         "Can't randomize profiles with current parameters.\r\nPlease specify another values of "
         "parameters.",
         0, true},
    };
    for (const SCase& c : cases) {
        const SRandomizationProgressView v =
            RandomizationProgressView(c.done, c.count, c.failures, c.writeFailures);
        EXPECT_EQ(v.text, c.text);
        EXPECT_EQ(v.position, c.position) << c.text;
        EXPECT_EQ(v.finished, c.finished) << c.text;
    }
}

TEST_F(RandomizationJobTest, APlainJobOfTwelveWritesItsNumberedFilesEachAProfileTheReaderTakes) {
    auto job = Job(Trapezoid(), 12);
    job->psc = 2.0;
    job->rms = 0.01;
    job->points = 31;
    Run(RandomizeProfilesThread, std::move(job));
    EXPECT_EQ(Files(), Numbered(12));
    for (const std::string& name : Files()) {
        CRecordingMessageReporter quiet;
        CScopedMessageReporter scope(&quiet);
        SProfileDocumentFile file;
        ASSERT_TRUE(ReadProfileDocument(Path(name), false, file)) << name;
        EXPECT_EQ(file.type, 3);
        EXPECT_EQ(file.period, 1.0);
        EXPECT_EQ(file.psc, 2.0);
        ASSERT_NE(file.record.GetPolygon(), nullptr);
        EXPECT_TRUE(file.record.GetPolygon()->randomized);
        // The nodes between the fixed end points.
        EXPECT_EQ(file.record.GetPolygon()->NodeCount(), 29);
    }
    // 31 points of 12 profiles report every 12th profile (the first), then the end.
    EXPECT_EQ(progress.Done(), (std::vector<int>{0, 12}));
    EXPECT_EQ(progress.Shown().text, "Randomization complete");
}

TEST_F(RandomizationJobTest, ReportsComeAtTheReportPeriod) {
    // 5000 points of 10 profiles: every second profile.
    auto job = Job(Trapezoid(), 10);
    job->points = 5000;
    Run(RandomizeProfilesThread, std::move(job));
    EXPECT_EQ(progress.Done(), (std::vector<int>{0, 2, 4, 6, 8, 10}));
}

TEST_F(RandomizationJobTest, NoProfilesEndsAtOnceAsComplete) {
    Run(RandomizeProfilesThread, Job(Trapezoid(), 0));
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(progress.Done(), (std::vector<int>{0}));
    EXPECT_EQ(progress.Shown().text, "Randomization complete");
    Run(RandomizeProfilesCLengthThread, Job(Polygon(kDefaultNodes), 0));
    EXPECT_EQ(progress.Shown().text, "Randomization complete");
}

TEST_F(RandomizationJobTest, AStopLeavesTheFilesWrittenSoFarAndNoOthers) {
    // 10001 points of 1090 profiles report every profile; the third report stops the job.
    auto job = Job(Trapezoid(), 1090);
    job->points = 10001;
    progress.onProgress = [this](int done) {
        if (done == 2)
            stop->store(true);
    };
    Run(RandomizeProfilesThread, std::move(job));
    EXPECT_EQ(Files(), Numbered(3));
    // No last report after a stop.
    EXPECT_EQ(progress.Done(), (std::vector<int>{0, 1, 2}));

    // A correlation job stopped before it begins writes nothing.
    progress.reports.clear();
    TempFolder other;
    auto correlated = Job(Polygon(kDefaultNodes), 5);
    correlated->directory = other.Path() + "/";
    stop->store(true);
    Run(RandomizeProfilesCLengthThread, std::move(correlated));
    EXPECT_TRUE(std::filesystem::is_empty(other.Path()));
    EXPECT_TRUE(progress.reports.empty());
}

TEST_F(RandomizationJobTest, ACorrelationJobFailingEverywhereWritesNothingAndSaysSo) {
    // A correlation length of 1 is longer than the falling segment of the polygon.
    auto job = Job(Polygon(kDefaultNodes), 5);
    job->correlationLength = 1.0;
    Run(RandomizeProfilesCLengthThread, std::move(job));
    EXPECT_TRUE(Files().empty());
    // Every failure is told and reported at once; the end tells every profile failed.
    EXPECT_EQ(progress.Done(), (std::vector<int>{0, 0, 0, 0, 0, 5}));
    ASSERT_FALSE(progress.reports.empty());
    EXPECT_EQ(progress.reports[0].failures, 1);
    EXPECT_EQ(progress.MostFailures(), 5);
    const SRandomizationProgressView shown = progress.Shown();
    EXPECT_EQ(shown.text, "Can't randomize profiles with current parameters.\r\nPlease specify "
                          "another values of parameters.");
    EXPECT_EQ(shown.position, 0);
}

TEST_F(RandomizationJobTest, ACorrelationJobWithSomeFailuresMakesThemAgainAndWritesEveryFile) {
    // With a largest deviation of one rms about half the profiles of these settings fail at
    // first (the seeds are fixed).
    auto job = Job(Polygon(kDefaultNodes), 12);
    job->points = 51;
    job->correlationLength = 0.02;
    job->maxDeviation = 1;
    Run(RandomizeProfilesCLengthThread, std::move(job));
    EXPECT_GT(progress.MostFailures(), 0);
    EXPECT_LT(progress.MostFailures(), 12);
    EXPECT_EQ(Files(), Numbered(12));
    EXPECT_EQ(progress.Shown().text, "Randomization complete");
    for (const std::string& name : Files()) {
        SProfileDocumentFile file;
        ASSERT_TRUE(ReadProfileDocument(Path(name), false, file)) << name;
        ASSERT_NE(file.record.GetPolygon(), nullptr);
        // Read back as a randomised polygon that keeps the correlation length in its seventh
        // setting.
        EXPECT_TRUE(file.record.GetPolygon()->randomized) << name;
        EXPECT_EQ(file.record.GetPolygon()->randomizationStep, 0.02) << name;
    }
}

TEST_F(RandomizationJobTest, FilesThatCannotBeWrittenAreCountedAndTold) {
    // Folders in the place of two of the names.
    std::filesystem::create_directory(Path("Rand_profile0003.ggp"));
    std::filesystem::create_directory(Path("Rand_profile0007.ggp"));
    Run(RandomizeProfilesThread, Job(Trapezoid(), 12));
    EXPECT_EQ(progress.Shown().text, "Randomization complete\r\nCan't write 2 profiles");
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 11})
        EXPECT_TRUE(
            std::filesystem::is_regular_file(Path(BulkProfileFileName("", "Rand_profile", i))));

    progress.reports.clear();
    auto correlated = Job(Polygon(kDefaultNodes), 12);
    Run(RandomizeProfilesCLengthThread, std::move(correlated));
    EXPECT_EQ(progress.Shown().text, "Randomization complete\r\nCan't write 2 profiles");

    // No process may create a file in /proc.
    progress.reports.clear();
    auto nowhere = Job(Trapezoid(), 4);
    nowhere->directory = "/proc/";
    Run(RandomizeProfilesThread, std::move(nowhere));
    EXPECT_EQ(progress.Shown().text, "Randomization complete\r\nCan't write 4 profiles");
}

TEST_F(RandomizationJobTest, TenThousandAndOnePointsAProfileReadBack) {
    // The largest count the commands take: the files must open again.
    auto job = Job(Trapezoid(), 2);
    job->points = 10001;
    Run(RandomizeProfilesThread, std::move(job));
    auto correlated = Job(Polygon(kDefaultNodes), 1);
    correlated->nameTemplate = "Correlated";
    correlated->points = 10001;
    correlated->correlationLength = 0.0001;
    Run(RandomizeProfilesCLengthThread, std::move(correlated));
    ASSERT_EQ(Files().size(), 3u);
    for (const std::string& name : Files()) {
        SProfileDocumentFile file;
        ASSERT_TRUE(ReadProfileDocument(Path(name), false, file)) << name;
        EXPECT_EQ(file.record.GetPolygon()->NodeCount(), 9999) << name;
    }
}

TEST(PlainRandomization, OneOrTwoPointsAPeriodLeaveTheProfilesEndsAndWhatLiesOutsideTheWindow) {
    RandgenNorm generator(3, 3);
    for (int points : {1, 2}) {
        SCOPED_TRACE(points);
        STrapezoidProfile t;
        auto flat =
            BuildRandomizedPolygon(CProfileRecord(t), 0, points, 0.008, 0, 0, 3, false, generator);
        ASSERT_NE(flat, nullptr);
        EXPECT_EQ(flat->NodeCount(), 2);
        auto polygon = std::make_unique<CGTPolygon>();
        polygon->nodes = kDefaultNodes;
        // The window from 0.5 on: the first node lies before it and stays.
        auto kept = BuildRandomizedPolygon(CProfileRecord(std::move(polygon)), 0, points, 0.008,
                                           0.5, 0, 3, false, generator);
        ASSERT_NE(kept, nullptr);
        ASSERT_EQ(kept->NodeCount(), 3);
        EXPECT_EQ(kept->nodes[1].x, 0.375);
        EXPECT_EQ(kept->nodes[1].y, 0.0625);
        EXPECT_EQ(kept->nodes.back().x, 1.0);
    }
}

} // namespace
