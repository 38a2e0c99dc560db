// Bulk randomisation in a running Sulcarel: the part "Generate many profiles" of both dialogs
// (its fields, the count limit, the missing folder, "Browse..." with the folder prompt), and the
// jobs as the progress dialog runs them: the files, the texts, Cancel, a job right after a
// Cancel, the correlation jobs that fail everywhere or somewhere, files that cannot be written,
// 10001 points a period, and the main window disabled while a job runs.
#include "sulcarel/app/tests/tools_test_support.h"

#include "common/data_folders.h"
#include "common/ui/folder_prompt.h"

#include <wx/dirctrl.h>
#include <wx/gauge.h>

#include <unistd.h>

namespace {

using lvxtest::CEditorTestHome;
using lvxtest::CRunningSulcarel;
using namespace std::chrono_literals;
using B = CRandomizeDialogBase;
using P = CRandomizeProfileDialog;
using C = CProfCorrLengthRandDialog;

constexpr const char* kComplete = "Randomization complete";
constexpr const char* kFailedJob = "Can't randomize profiles with current parameters.\r\nPlease "
                                   "specify another values of parameters.";

std::vector<std::string> Numbered(int count, const char* name = "Rand_profile") {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(BulkProfileFileName("", name, i));
    return names;
}

// Ticks "Generate many profiles" and fills its part.
void FillBulk(wxDialog* dialog, const std::string& directory, int count,
              const std::string& name = "Rand_profile") {
    lvxtest::Tick(dialog, B::kGenerateManyId, true);
    lvxtest::TypeInto(dialog, B::kCountId, std::to_string(count));
    lvxtest::TypeInto(dialog, B::kNameTemplateId, name);
    lvxtest::TypeInto(dialog, B::kDirectoryId, directory);
}

// A plain bulk job of `count` profiles of `points` points into `directory`.
void AnswerPlainBulk(const std::string& directory, int count, const std::string& points = "51") {
    lvxtest::OnNextDialog<P>([=](P* dialog) {
        lvxtest::TypeInto(dialog, P::kRmsId, "0.008");
        lvxtest::TypeInto(dialog, P::kPointsId, points);
        lvxtest::TypeInto(dialog, P::kShiftFromBeginId, "0");
        lvxtest::TypeInto(dialog, P::kShiftFromEndId, "0");
        lvxtest::TypeInto(dialog, P::kMaxDeviationId, "3");
        FillBulk(dialog, directory, count);
        lvxtest::ClickButton(dialog, wxID_OK);
    });
}

// A correlation bulk job.
void AnswerCorrelationBulk(const std::string& directory, int count, const std::string& points,
                           const std::string& correlationLength, const std::string& deviation) {
    lvxtest::OnNextDialog<C>([=](C* dialog) {
        lvxtest::TypeInto(dialog, C::kShiftFromBeginId, "0");
        lvxtest::TypeInto(dialog, C::kShiftFromEndId, "0");
        lvxtest::TypeInto(dialog, C::kPointsId, points);
        lvxtest::TypeInto(dialog, C::kCorrelationLengthId, correlationLength);
        lvxtest::TypeInto(dialog, C::kMaxDeviationId, deviation);
        FillBulk(dialog, directory, count);
        lvxtest::ClickButton(dialog, wxID_OK);
    });
}

CRandProgressDialog* Progress(CRunningSulcarel& run) {
    return run.Frame()->GetProgressDialog();
}

// The job has ended: its last report shown (OK enabled) and its worker gone.
bool WaitForEnd(CRunningSulcarel& run, std::chrono::milliseconds timeout = 60s) {
    CRandProgressDialog* progress = Progress(run);
    return lvxtest::PumpUntil(
        [progress] {
            return !progress->IsWorkerRunning() && progress->FindWindow(wxID_OK)->IsEnabled();
        },
        timeout);
}

std::string MakeFolder(const CEditorTestHome& home, const std::string& name) {
    const std::string folder = home.Path(name);
    std::filesystem::create_directories(folder);
    return folder + "/";
}

// ---- the dialogs' part

TEST(SulcarelBulk, GenerateManyProfilesEnablesItsPartAndACountAbove1090Becomes1090) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(0), nullptr);
    const std::string folder = MakeFolder(home, "rough");
    bool looked = false;
    lvxtest::OnNextDialog<P>([&](P* dialog) {
        looked = true;
        const int part[] = {B::kCountId,     B::kCountLabelId, B::kNameTemplateId,
                            B::kNameLabelId, B::kDirectoryId,  B::kDirectoryLabelId,
                            B::kBrowseId};
        for (int id : part)
            EXPECT_FALSE(lvxtest::IsEnabledControl(dialog, id)) << id;
        // The defaults: 9 profiles "Rand_profile" in the border profiles folder.
        EXPECT_EQ(lvxtest::TextOf(dialog, B::kCountId), "9");
        EXPECT_EQ(lvxtest::TextOf(dialog, B::kNameTemplateId), "Rand_profile");
        std::string profiles;
        GetBorderProfilesFolder(profiles);
        EXPECT_EQ(lvxtest::TextOf(dialog, B::kDirectoryId), profiles);
        lvxtest::Tick(dialog, B::kGenerateManyId, true);
        for (int id : part)
            EXPECT_TRUE(lvxtest::IsEnabledControl(dialog, id)) << id;
        // Leaving the directory adds its final '/'; leaving an empty name fills it.
        lvxtest::TypeInto(dialog, B::kDirectoryId, home.Path("rough"));
        dialog->LeaveDirectory();
        EXPECT_EQ(lvxtest::TextOf(dialog, B::kDirectoryId), folder);
        lvxtest::TypeInto(dialog, B::kNameTemplateId, "");
        dialog->LeaveNameTemplate();
        EXPECT_EQ(lvxtest::TextOf(dialog, B::kNameTemplateId), "rough");
        lvxtest::TypeInto(dialog, B::kCountId, "5000");
        // A refused rms ends the command once the dialog has closed.
        lvxtest::TypeInto(dialog, P::kRmsId, "10.5");
        lvxtest::ClickButton(dialog, wxID_OK);
    });
    run.Command(kCmdRandomize);
    EXPECT_TRUE(looked);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"The Rms roughness is incorrect!"}));
    CRandomizeProfileDialog* dialog = run.Frame()->GetRandomizeDialog();
    EXPECT_EQ(dialog->GetProfileCount(), 1090);
    EXPECT_TRUE(dialog->IsGeneratingMany());
    EXPECT_EQ(dialog->GetNameTemplate(), "rough");
    // The entries stay for the next use.
    lvxtest::OnNextDialog<P>([&](P* shown) {
        EXPECT_EQ(lvxtest::TextOf(shown, B::kCountId), "1090");
        EXPECT_TRUE(lvxtest::IsCheckedControl(shown, B::kGenerateManyId));
        EXPECT_TRUE(lvxtest::IsEnabledControl(shown, B::kBrowseId));
        // The values come from the profile every time.
        EXPECT_EQ(lvxtest::TextOf(shown, P::kRmsId), "0.008");
        lvxtest::ClickButton(shown, wxID_CANCEL);
    });
    run.Command(kCmdRandomize);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(lvxtest::FilesIn(folder).empty());
}

TEST(SulcarelBulk, AMissingDirectoryIsAskedForAndMadeWithItsParents) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(0), nullptr);
    const std::string deep = home.Path("a/b/c") + "/";
    lvxtest::OnNextDialog<P>([&](P* dialog) {
        FillBulk(dialog, home.Path("a/b/c"), 2);
        // Cancel to the question: the dialog stays open, nothing is made.
        run.messages.answers = {EMessageAnswer::Cancel};
        lvxtest::ClickButton(dialog, wxID_OK);
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_FALSE(std::filesystem::exists(home.Path("a")));
        EXPECT_EQ(lvxtest::TextOf(dialog, B::kDirectoryId), deep);
        // A folder that cannot be made: said so, and the dialog stays open.
        lvxtest::TypeInto(dialog, B::kDirectoryId, "/proc/sulcarel/rough/");
        run.messages.answers = {EMessageAnswer::Ok};
        lvxtest::ClickButton(dialog, wxID_OK);
        EXPECT_TRUE(dialog->IsShown());
        // OK to the question: made, with its parents, and the job starts.
        lvxtest::TypeInto(dialog, B::kDirectoryId, deep);
        run.messages.answers = {EMessageAnswer::Ok};
        lvxtest::ClickButton(dialog, wxID_OK);
    });
    run.Command(kCmdRandomize);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    const std::string question = "The directory does not exists. Do you want to create it?";
    ASSERT_EQ(run.messages.shown.size(), 4u);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{question, question,
                                                     "Failed to create directory", question}));
    EXPECT_EQ(run.messages.shown[0].buttons, EMessageButtons::OkCancel);
    ASSERT_TRUE(WaitForEnd(run));
    EXPECT_EQ(lvxtest::FilesIn(deep), Numbered(2));
    Progress(run)->Ok();
}

TEST(SulcarelBulk, BrowseAsksTheFolderPromptAndLeavesTheCurrentDirectory) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(7), nullptr);
    const std::string chosen = MakeFolder(home, "chosen");
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    lvxtest::CScriptedFolderPrompt prompt;
    prompt.answers = {home.Path("chosen"), ""};
    lvxtest::OnNextDialog<C>([&](C* dialog) {
        lvxtest::Tick(dialog, B::kGenerateManyId, true);
        lvxtest::TypeInto(dialog, B::kDirectoryId, "/tmp/");
        lvxtest::ClickButton(dialog, B::kBrowseId);
        EXPECT_EQ(lvxtest::TextOf(dialog, B::kDirectoryId), chosen);
        // A cancelled question leaves the field.
        lvxtest::ClickButton(dialog, B::kBrowseId);
        EXPECT_EQ(lvxtest::TextOf(dialog, B::kDirectoryId), chosen);
        lvxtest::ClickButton(dialog, wxID_CANCEL);
    });
    run.Command(kCmdRandomizeCorrelation);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(prompt.titles,
              (std::vector<std::string>(
                  2, "Select the folder where you want to save randomized border profiles")));
    EXPECT_EQ(prompt.initials, (std::vector<std::string>{"/tmp/", chosen}));
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(after, before);
}

TEST(SulcarelBulk, TheProgramsFolderPromptChoosesTheDirectory) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(0), nullptr);
    const std::string chosen = MakeFolder(home, "by prompt");
    // The window form of the prompt, as the program registers it.
    IUserPrompt* previous = GetUserPrompt();
    CWxUserPrompt windows(run.Frame());
    SetUserPrompt(&windows);
    lvxtest::OnNextDialog<P>([&](P* dialog) {
        lvxtest::Tick(dialog, B::kGenerateManyId, true);
        lvxtest::TypeInto(dialog, B::kDirectoryId, home.Files() + "/");
        lvxtest::OnNextDialog<CFolderPromptDialog>([&](CFolderPromptDialog* folders) {
            EXPECT_EQ(FromWx(folders->GetTitle()),
                      "Select the folder where you want to save randomized border profiles");
            EXPECT_EQ(folders->GetSelectedFolder(), home.Files());
            EXPECT_TRUE(folders->SelectFolder(home.Path("by prompt")));
            lvxtest::LookAt(folders, "sulcarel_folder_prompt");
            lvxtest::ClickButton(folders, wxID_OK);
        });
        lvxtest::ClickButton(dialog, B::kBrowseId);
        EXPECT_EQ(lvxtest::TextOf(dialog, B::kDirectoryId), chosen);
        lvxtest::ClickButton(dialog, wxID_CANCEL);
    });
    run.Command(kCmdRandomize);
    SetUserPrompt(previous);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
}

// ---- jobs

TEST(SulcarelBulk, TwelveProfilesAreWrittenWhileTheMainWindowWaits) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("trapezoid.ggp", lvxtest::kTrapezoidFile)), nullptr);
    const std::string folder = MakeFolder(home, "twelve");
    AnswerPlainBulk(folder, 12);
    run.Command(kCmdRandomize);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    CRandProgressDialog* progress = Progress(run);
    EXPECT_TRUE(progress->IsShown());
    EXPECT_FALSE(run.Frame()->IsEnabled());
    ASSERT_TRUE(WaitForEnd(run));
    EXPECT_EQ(progress->GetStatusText(), kComplete);
    EXPECT_EQ(progress->GetPosition(), 12);
    EXPECT_FALSE(progress->FindWindow(wxID_CANCEL)->IsEnabled());
    // Until OK the main window waits.
    EXPECT_FALSE(run.Frame()->IsEnabled());
    lvxtest::LookAt(progress, "sulcarel_progress_172_finished");
    EXPECT_EQ(lvxtest::FilesIn(folder), Numbered(12));
    for (const std::string& name : lvxtest::FilesIn(folder)) {
        SProfileDocumentFile file;
        EXPECT_TRUE(lvxtest::ReadProfile(folder + name, file)) << name;
        EXPECT_EQ(file.type, kSulcarelPolygonal) << name;
    }
    lvxtest::ClickButton(progress, wxID_OK);
    EXPECT_FALSE(progress->IsShown());
    EXPECT_TRUE(run.Frame()->IsEnabled());
    EXPECT_TRUE(run.Texts().empty());
    EXPECT_EQ(run.DocumentCount(), 1);
    EXPECT_FALSE(run.Active()->IsModified());
}

TEST(SulcarelBulk, NoProfilesEndAtOnceAsComplete) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(4), nullptr);
    const std::string folder = MakeFolder(home, "none");
    AnswerPlainBulk(folder, 0);
    run.Command(kCmdRandomize);
    ASSERT_TRUE(WaitForEnd(run));
    EXPECT_EQ(Progress(run)->GetStatusText(), kComplete);
    EXPECT_TRUE(lvxtest::FilesIn(folder).empty());
    lvxtest::ClickButton(Progress(run), wxID_OK);
}

TEST(SulcarelBulk, CancelLeavesTheProfilesWrittenAndAJobRightAfterItRunsToItsEnd) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("trapezoid.ggp", lvxtest::kTrapezoidFile)), nullptr);
    const std::string many = MakeFolder(home, "many");
    // 10001 points a profile, reported after every one.
    AnswerPlainBulk(many, 1090, "10001");
    run.Command(kCmdRandomize);
    CRandProgressDialog* progress = Progress(run);
    ASSERT_TRUE(lvxtest::PumpUntil([progress] { return progress->GetPosition() >= 3; }));
    EXPECT_FALSE(run.Frame()->IsEnabled());
    EXPECT_TRUE(progress->FindWindow(wxID_CANCEL)->IsEnabled());
    EXPECT_FALSE(progress->FindWindow(wxID_OK)->IsEnabled());
    EXPECT_EQ(progress->GetStatusText().rfind("Randomization progress: ", 0), 0u)
        << progress->GetStatusText();
    EXPECT_NE(progress->GetStatusText().find(" of 1090 profiles"), std::string::npos);
    lvxtest::LookAt(progress, "sulcarel_progress_172_running");
    lvxtest::ClickButton(progress, wxID_CANCEL);
    EXPECT_FALSE(progress->IsShown());
    EXPECT_TRUE(run.Frame()->IsEnabled());

    // Started at once: it waits for the stopped worker, which its own stop flag cannot stop.
    const std::string next = MakeFolder(home, "next");
    AnswerPlainBulk(next, 12);
    run.Command(kCmdRandomize);
    ASSERT_TRUE(WaitForEnd(run));
    EXPECT_EQ(progress->GetStatusText(), kComplete);
    EXPECT_EQ(lvxtest::FilesIn(next), Numbered(12));
    // The stopped job's files are those it wrote before the Cancel, numbered from 0.
    const size_t written = lvxtest::FilesIn(many).size();
    EXPECT_GE(written, 3u);
    EXPECT_LT(written, 1090u);
    EXPECT_EQ(lvxtest::FilesIn(many), Numbered(static_cast<int>(written)));
    lvxtest::ClickButton(progress, wxID_OK);
    EXPECT_TRUE(run.Frame()->IsEnabled());
}

TEST(SulcarelBulk, ACorrelationJobFailingEverywhereWritesNothing) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kDefaultPolygonFile)), nullptr);
    const std::string folder = MakeFolder(home, "failed");
    // A correlation length of 1 is longer than the polygon's falling segment.
    AnswerCorrelationBulk(folder, 5, "51", "1", "3");
    run.Command(kCmdRandomizeCorrelation);
    EXPECT_TRUE(run.Texts().empty());
    ASSERT_TRUE(WaitForEnd(run));
    EXPECT_EQ(Progress(run)->GetStatusText(), kFailedJob);
    EXPECT_EQ(Progress(run)->GetPosition(), 0);
    EXPECT_TRUE(lvxtest::FilesIn(folder).empty());
    lvxtest::ClickButton(Progress(run), wxID_OK);
}

TEST(SulcarelBulk, ACorrelationJobWithSomeFailuresWritesEveryFile) {
    CEditorTestHome home;
    CRunningSulcarel run;
    // About half of these fail at first (the job's tests show it with the same seeds).
    run.Frame()->SetRandomSeeds(12345, 678);
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kDefaultPolygonFile)), nullptr);
    const std::string folder = MakeFolder(home, "some");
    AnswerCorrelationBulk(folder, 12, "51", "0.02", "1");
    run.Command(kCmdRandomizeCorrelation);
    ASSERT_TRUE(WaitForEnd(run));
    EXPECT_EQ(Progress(run)->GetStatusText(), kComplete);
    EXPECT_EQ(Progress(run)->GetFailures(), 0);
    EXPECT_EQ(lvxtest::FilesIn(folder), Numbered(12));
    lvxtest::ClickButton(Progress(run), wxID_OK);
    EXPECT_FALSE(run.Active()->IsModified());
}

TEST(SulcarelBulk, FilesThatCannotBeWrittenAreTold) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(6), nullptr);
    // No process may create a file in /proc.
    AnswerPlainBulk("/proc/", 12);
    run.Command(kCmdRandomize);
    ASSERT_TRUE(WaitForEnd(run));
    EXPECT_EQ(Progress(run)->GetStatusText(), "Randomization complete\r\nCan't write 12 profiles");
    lvxtest::ClickButton(Progress(run), wxID_OK);
    // A folder in the place of one name.
    const std::string folder = MakeFolder(home, "taken");
    std::filesystem::create_directory(folder + "Rand_profile0001.ggp");
    AnswerCorrelationBulk(folder, 3, "51", "0.015", "3");
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kDefaultPolygonFile)), nullptr);
    run.Command(kCmdRandomizeCorrelation);
    ASSERT_TRUE(WaitForEnd(run));
    EXPECT_EQ(Progress(run)->GetStatusText(), "Randomization complete\r\nCan't write 1 profiles");
    lvxtest::ClickButton(Progress(run), wxID_OK);
}

TEST(SulcarelBulk, TenThousandAndOnePointsACorrelationJobEndsAndCancelStopsOneWithinAProfile) {
    CEditorTestHome home;
    CRunningSulcarel run;
    run.Frame()->SetRandomSeeds(5, 6);
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kDefaultPolygonFile)), nullptr);
    const std::string folder = MakeFolder(home, "large");
    AnswerCorrelationBulk(folder, 3, "10001", "0.0001", "3");
    run.Command(kCmdRandomizeCorrelation);
    ASSERT_TRUE(WaitForEnd(run, 120s));
    EXPECT_EQ(Progress(run)->GetStatusText(), kComplete);
    EXPECT_EQ(lvxtest::FilesIn(folder), Numbered(3));
    SProfileDocumentFile file;
    ASSERT_TRUE(lvxtest::ReadProfile(folder + "Rand_profile0000.ggp", file));
    EXPECT_EQ(file.record.GetPolygon()->NodeCount(), 9999);
    lvxtest::ClickButton(Progress(run), wxID_OK);

    // The default correlation length fails at 10001 points, each profile after its 1001
    // attempts; a Cancel ends the job before the next profile.
    const std::string slow = MakeFolder(home, "slow");
    AnswerCorrelationBulk(slow, 20, "10001", "0.015", "3");
    run.Command(kCmdRandomizeCorrelation);
    CRandProgressDialog* progress = Progress(run);
    ASSERT_TRUE(progress->IsWorkerRunning());
    // The first profile begins; then the user gives up.
    lvxtest::Pump(200ms);
    const auto cancelled = std::chrono::steady_clock::now();
    lvxtest::ClickButton(progress, wxID_CANCEL);
    EXPECT_TRUE(run.Frame()->IsEnabled());
    ASSERT_TRUE(lvxtest::PumpUntil([progress] { return !progress->IsWorkerRunning(); }, 120s));
    const auto took = std::chrono::steady_clock::now() - cancelled;
    // A failing profile of 10001 points takes a few seconds here; twenty would take a minute.
    EXPECT_LT(took, 30s) << std::chrono::duration<double>(took).count() << " s";
    EXPECT_TRUE(lvxtest::FilesIn(slow).empty());
}

} // namespace
