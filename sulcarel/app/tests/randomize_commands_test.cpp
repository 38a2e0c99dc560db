// The two randomisation commands in a running Sulcarel, one profile at a time: what their
// dialogs offer, the checks of the values in their order, the files written and opened, the
// Cancels that write nothing, and the source document left as it was.
#include "sulcarel/app/tests/tools_test_support.h"

#include "sulcarel/gt_polygon_clength_rand.h"

namespace {

using lvxtest::CEditorTestHome;
using lvxtest::CRunningSulcarel;
using namespace std::chrono_literals;
using P = CRandomizeProfileDialog;
using C = CProfCorrLengthRandDialog;

// Marks values that passed the checks. Outcome returns it inside a std::string, so the tables
// compare its text and not its address.
constexpr const char* kTaken = "taken";

// Answers dialog 170 with the five texts (rms, points, shift from beginning, shift from end,
// deviation) and OK; what it showed goes to `shown`.
void AnswerPlain(const SPlainRandomizeTexts& texts, SPlainRandomizeTexts* shown = nullptr) {
    // The answer is only queued here and runs when a later command opens the dialog. The texts are
    // therefore copied into the lambda, while `shown` stays a bare pointer whose target must live
    // until that command has returned.
    lvxtest::OnNextDialog<P>([texts, shown](P* dialog) {
        // Read before anything is typed, so that `shown` holds what the dialog offered and not the
        // test's own values.
        if (shown != nullptr)
            *shown = {lvxtest::TextOf(dialog, P::kRmsId), lvxtest::TextOf(dialog, P::kPointsId),
                      lvxtest::TextOf(dialog, P::kShiftFromBeginId),
                      lvxtest::TextOf(dialog, P::kShiftFromEndId),
                      lvxtest::TextOf(dialog, P::kMaxDeviationId)};
        lvxtest::TypeInto(dialog, P::kRmsId, texts.rms);
        // The points field is disabled while "Effect nodes only" is ticked; texts.points is then
        // left unused.
        if (lvxtest::IsEnabledControl(dialog, P::kPointsId))
            lvxtest::TypeInto(dialog, P::kPointsId, texts.points);
        lvxtest::TypeInto(dialog, P::kShiftFromBeginId, texts.shiftFromBegin);
        lvxtest::TypeInto(dialog, P::kShiftFromEndId, texts.shiftFromEnd);
        lvxtest::TypeInto(dialog, P::kMaxDeviationId, texts.maxDeviation);
        lvxtest::ClickButton(dialog, wxID_OK);
    });
}

// Answers dialog 171 with the six values (as texts) and OK.
struct SCorrelationTexts {
    // Filled by position, so the order matters: here the shifts come first and the rms fourth,
    // whereas SPlainRandomizeTexts begins with the rms and the points.
    std::string shiftFromBegin, shiftFromEnd, points, rms, correlationLength, maxDeviation;
};
// Queues the answer as AnswerPlain does, with the texts copied for the later call. All six fields
// are typed over, so nothing the dialog remembers from an earlier use can reach the result.
void AnswerCorrelation(const SCorrelationTexts& t) {
    lvxtest::OnNextDialog<C>([t](C* dialog) {
        lvxtest::TypeInto(dialog, C::kShiftFromBeginId, t.shiftFromBegin);
        lvxtest::TypeInto(dialog, C::kShiftFromEndId, t.shiftFromEnd);
        lvxtest::TypeInto(dialog, C::kPointsId, t.points);
        lvxtest::TypeInto(dialog, C::kRmsId, t.rms);
        lvxtest::TypeInto(dialog, C::kCorrelationLengthId, t.correlationLength);
        lvxtest::TypeInto(dialog, C::kMaxDeviationId, t.maxDeviation);
        lvxtest::ClickButton(dialog, wxID_OK);
    });
}

// The command's answer: the message shown, or "taken" when it went on to the save dialog
// (which is cancelled).
std::string Outcome(CRunningSulcarel& run, int command) {
    // Messages of an earlier command would otherwise be taken for this one's, since the first text
    // is the one returned.
    run.ForgetMessages();
    // The caller must have queued its answer to the settings dialog already: the script is used in
    // order, and the save dialog comes second.
    lvxtest::AnswerNextFileDialog("");
    run.Command(command);
    // An empty script means that the save dialog came up and used its answer. When a check refuses
    // the values, that answer is still waiting and `asked` is false.
    const bool asked = lvxtest::PendingModalScript() == 0;
    // Drops the unused file answer after a refusal, so that it cannot meet a dialog of the next
    // case.
    lvxtest::ForgetModalScript();
    // A message followed by a save dialog gets a suffix, so it can never equal the plain message a
    // table expects.
    if (!run.Texts().empty())
        return run.Texts().front() + (asked ? " (and a file asked for)" : "");
    return asked ? kTaken : "nothing";
}

TEST(SulcarelRandomize, PlainChecksInTheirOrderOnATrapezoid) {
    CEditorTestHome home;
    CRunningSulcarel run;
    run.Frame()->SetRandomSeeds(11, 12);
    ASSERT_NE(run.Open(home.File("trapezoid.ggp", lvxtest::kTrapezoidFile)), nullptr);
    // The first eight rows sit on the limits that are still accepted: rms 0 and 10, points 1 and
    // 10001, a shift of 1 from either side, deviation 1 and 7. The refused rows show the order:
    // the first has a wrong rms, points, shift and deviation and gets the rms message, and the
    // later ones put these right from the front, so each next check gets its turn.
    struct SCase {
        SPlainRandomizeTexts texts; // rms, points, shifts, deviation
        const char* outcome;
    } cases[] = {
        {{"0", "51", "0", "0", "3"}, kTaken},
        {{"10", "51", "0", "0", "3"}, kTaken},
        {{"0.008", "1", "0", "0", "3"}, kTaken},
        {{"0.008", "10001", "0", "0", "3"}, kTaken},
        {{"0.008", "51", "1", "0", "3"}, kTaken},
        {{"0.008", "51", "0", "1", "3"}, kTaken},
        {{"0.008", "51", "0", "0", "1"}, kTaken},
        {{"0.008", "51", "0", "0", "7"}, kTaken},
        {{"10.5", "0", "-0.1", "0", "8"}, "The Rms roughness is incorrect!"},
        {{"0.008", "0", "-0.1", "0", "8"}, "Amount of randomized points is incorrect!"},
        {{"0.008", "10002", "-0.1", "0", "8"}, "Amount of randomized points is incorrect!"},
        {{"0.008", "51", "-0.1", "0", "8"}, "X randomization shift is incorrect!"},
        {{"0.008", "51", "0", "0", "8"}, "Max deviation / Rms value is incorrect!"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.texts.rms + " " + c.texts.points + " " + c.texts.shiftFromBegin + " " +
                     c.texts.shiftFromEnd + " " + c.texts.maxDeviation);
        // Must come before Outcome, which queues the save dialog's answer behind this one.
        AnswerPlain(c.texts);
        EXPECT_EQ(Outcome(run, kCmdRandomize), c.outcome);
    }
    // Nothing was written, and the trapezoid is as it was.
    EXPECT_EQ(lvxtest::FilesIn(home.Files()), (std::vector<std::string>{"trapezoid.ggp"}));
    // The eight accepted rows ended in a cancelled save dialog, so no new document was opened for
    // them either.
    EXPECT_EQ(run.DocumentCount(), 1);
    EXPECT_FALSE(run.Active()->IsModified());
}

TEST(SulcarelRandomize, OnePlainProfileIsWrittenInTheDocumentsUnitsAndOpened) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kPolygonFile)), nullptr);
    CSulcarelDocument* source = run.Active();
    // One point is the smallest count the dialog accepts; 21 is an ordinary one.
    for (const char* points : {"1", "21"}) {
        SCOPED_TRACE(points);
        // The command works on the active document, and after the first round that is the profile
        // just made. Without this the second round would randomise the result of the first.
        source->Activate();
        // The activation may only take effect once events are handled, so the test pumps them
        // until the source is active.
        ASSERT_TRUE(lvxtest::PumpUntil([&] { return run.Active() == source; }));
        AnswerPlain({"0.01", points, "0", "0", "3"});
        const std::string target = home.Path(std::string("rough") + points + ".ggp");
        lvxtest::AnswerNextFileDialog(target);
        run.Command(kCmdRandomize);
        // Both queued answers were used, so the settings dialog and the save dialog did appear.
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
        EXPECT_TRUE(run.Texts().empty());
        ASSERT_NE(run.Active(), source);
        EXPECT_EQ(FromWx(run.Active()->GetTitle()), std::string("rough") + points + ".ggp");
        EXPECT_EQ(run.Doc().GetType(), kSulcarelPolygonal);
        // The subtype list can lag behind the newly opened document, hence the wait before its
        // content is compared.
        EXPECT_TRUE(lvxtest::PumpUntil([&] { return lvxtest::SubtypeEntries(run).size() == 1; }));
        EXPECT_EQ(lvxtest::SubtypeEntries(run), (std::vector<std::string>{"Polygonal"}));
        // The document's period stays with a single profile.
        EXPECT_EQ(run.Doc().GetFilePeriod(), 2.0);
        EXPECT_TRUE(run.Doc().GetGraph().GetRecord().GetPolygon()->randomized);
    }
    EXPECT_FALSE(source->IsModified());
    EXPECT_EQ(CEditorTestHome::Read(home.Path("p.ggp")), lvxtest::kPolygonFile);
}

TEST(SulcarelRandomize, ShiftsThatPassEachOtherOnThePolygonAreRefused) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kDefaultPolygonFile)), nullptr);
    // Each shift alone would fit. The default polygon is 1 wide, so 0.6 from the beginning and 0.6
    // from the end leave a stretch that would start at 0.6 and stop at 0.4.
    AnswerPlain({"0.008", "51", "0.6", "0.6", "3"});
    EXPECT_EQ(Outcome(run, kCmdRandomize), "X randomization shift is incorrect!");
    // So for a bulk job, before anything is started.
    const std::string folder = home.Path("bulk");
    lvxtest::OnNextDialog<P>([&](P* dialog) {
        lvxtest::TypeInto(dialog, P::kShiftFromBeginId, "0.6");
        lvxtest::TypeInto(dialog, P::kShiftFromEndId, "0.6");
        // The box has to be ticked before the folder is typed, because the directory field is
        // disabled until then.
        lvxtest::Tick(dialog, P::kGenerateManyId, true);
        lvxtest::TypeInto(dialog, P::kDirectoryId, folder + "/");
        lvxtest::ClickButton(dialog, wxID_OK);
    });
    // Clears the refusal of the single profile, so that the count of two below belongs to the bulk
    // job alone.
    run.ForgetMessages();
    run.messages.answers = {EMessageAnswer::Ok}; // the folder is made
    run.Command(kCmdRandomize);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    // The first text is the question about the folder, answered with Ok above; the second is the
    // refusal. The assertion also guards the index used next.
    ASSERT_EQ(run.Texts().size(), 2u);
    EXPECT_EQ(run.Texts()[1], "X randomization shift is incorrect!");
    // The folder may exist by now, but no profile was put into it.
    EXPECT_TRUE(lvxtest::FilesIn(folder).empty());
    EXPECT_FALSE(run.Frame()->GetProgressDialog()->IsShown());
    EXPECT_TRUE(run.Frame()->IsEnabled());
    EXPECT_FALSE(run.Active()->IsModified());
}

TEST(SulcarelRandomize, WhatDialog170OffersForEachProfile) {
    CEditorTestHome home;
    CRunningSulcarel run;
    // A spline has no settings of its own.
    ASSERT_NE(run.New(8), nullptr);
    SPlainRandomizeTexts shown;
    AnswerPlain({"0.008", "51", "0", "0", "3"}, &shown);
    EXPECT_EQ(Outcome(run, kCmdRandomize), kTaken);
    // The typed values equal the expected ones, so this comparison only means something because
    // AnswerPlain reads the fields before it types.
    EXPECT_EQ(shown, (SPlainRandomizeTexts{"0.008", "51", "0", "0", "3"}));

    // A randomised polygon's settings are offered.
    const char* rough = "3 0 - Polygonal type (was randomized)\r\n"
                        "Randomize options: 3 0.125 0.25 3 21 0.02 0.05 5\r\n"
                        "Period: 2 PSC: 1\r\n0 0\r\n0.3 0.2\r\n0.6 0.4\r\n1 0\r\n";
    ASSERT_NE(run.Open(home.File("rough.ggp", rough)), nullptr);
    // Shows that the handler ran. If the dialog never opened, the expectations inside it would be
    // skipped without a failure.
    bool looked = false;
    lvxtest::OnNextDialog<P>([&](P* dialog) {
        looked = true;
        // The expected texts come from the "Randomize options" line of the file above: shifts
        // 0.125 and 0.25, 21 points, rms 0.02 and deviation 5.
        EXPECT_EQ(lvxtest::TextOf(dialog, P::kRmsId), "0.02");
        EXPECT_EQ(lvxtest::TextOf(dialog, P::kPointsId), "21");
        EXPECT_EQ(lvxtest::TextOf(dialog, P::kShiftFromBeginId), "0.125");
        EXPECT_EQ(lvxtest::TextOf(dialog, P::kShiftFromEndId), "0.25");
        EXPECT_EQ(lvxtest::TextOf(dialog, P::kMaxDeviationId), "5");
        // The step: 1 / (21 − 1) / period 2.
        EXPECT_EQ(lvxtest::TextOf(dialog, P::kStepId), "0.025000000000");
        EXPECT_FALSE(lvxtest::IsEnabledControl(dialog, P::kStepId));
        lvxtest::TypeInto(dialog, P::kPointsId, "11");
        // Called by hand to stand for the focus leaving the field, after which the step is worked
        // out anew: 1 / (11 − 1) / 2 = 0.05.
        dialog->LeavePoints();
        EXPECT_EQ(lvxtest::TextOf(dialog, P::kStepId), "0.050000000000");
        // "Effect nodes only" is a polygon's; ticked, the points are not asked for.
        EXPECT_TRUE(lvxtest::IsEnabledControl(dialog, P::kEffectNodesId));
        lvxtest::Tick(dialog, P::kEffectNodesId, true);
        EXPECT_FALSE(lvxtest::IsEnabledControl(dialog, P::kPointsId));
        // The part of "Generate many profiles" waits for its box.
        for (int id : {P::kCountId, P::kNameTemplateId, P::kDirectoryId, P::kBrowseId})
            EXPECT_FALSE(lvxtest::IsEnabledControl(dialog, id)) << id;
        lvxtest::LookAt(dialog, "sulcarel_randomize_170");
        lvxtest::Tick(dialog, P::kEffectNodesId, false);
        EXPECT_TRUE(lvxtest::IsEnabledControl(dialog, P::kPointsId));
        lvxtest::ClickButton(dialog, wxID_CANCEL);
    });
    run.Command(kCmdRandomize);
    EXPECT_TRUE(looked);
    // Cancelling the settings must not leave this flag set.
    EXPECT_FALSE(run.Frame()->GetRandomizeDialog()->IsCancelled());

    // A trapezoid has no nodes to move.
    ASSERT_NE(run.New(0), nullptr);
    lvxtest::OnNextDialog<P>([&](P* dialog) {
        EXPECT_FALSE(lvxtest::IsEnabledControl(dialog, P::kEffectNodesId));
        EXPECT_FALSE(lvxtest::IsCheckedControl(dialog, P::kEffectNodesId));
        EXPECT_TRUE(lvxtest::IsEnabledControl(dialog, P::kPointsId));
        lvxtest::ClickButton(dialog, wxID_CANCEL);
    });
    run.Command(kCmdRandomize);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    // A Cancel, in the dialog or in the save dialog, writes nothing.
    EXPECT_EQ(lvxtest::FilesIn(home.Files()), (std::vector<std::string>{"rough.ggp"}));
    EXPECT_TRUE(run.Texts().empty());
}

TEST(SulcarelRandomize, APolygonOrSplineThatRunsBackIsNotRandomized) {
    CEditorTestHome home;
    CRunningSulcarel run;
    for (const char* file : {lvxtest::kBackwardPolygonFile, lvxtest::kBackwardSplineFile}) {
        // Compares pointers, not text, which works because the loop variable holds the very
        // pointer from the list. It gives the two profiles different file names.
        ASSERT_NE(
            run.Open(home.File(file == lvxtest::kBackwardSplineFile ? "s.ggp" : "p.ggp", file)),
            nullptr);
        run.ForgetMessages();
        // No dialog answer is queued, because the refusal has to come before the settings are
        // asked for.
        run.Command(kCmdRandomize);
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
        EXPECT_EQ(run.Texts(), (std::vector<std::string>{
                                   "This profile cannot be randomized (it isn't function)"}));
    }
}

TEST(SulcarelRandomize, CorrelationChecksInTheirOrderOnAPolygonOfFiveNodes) {
    CEditorTestHome home;
    CRunningSulcarel run;
    run.Frame()->SetRandomSeeds(21, 22);
    ASSERT_NE(run.Open(home.File("five.ggp", lvxtest::kFiveNodePolygonFile)), nullptr);
    const double length =
        CGTPolygonCLengthRand::GetProfileLength(*run.Doc().GetGraph().GetRecord().GetPolygon());
    // 17 significant digits bring a double back unchanged, so the typed shift equals the length
    // exactly and tests the limit itself; `more` lies just 1e-6 beyond it.
    const std::string whole = FormatC("%.17g", length);
    const std::string more = FormatC("%.17g", length + 1e-6);
    // For this polygon 13 points pass and 12 do not, and a shift of the whole length passes while
    // `more` does not. The other refused rows carry several wrong values to show the order:
    // shifts, then rms, then points, then deviation. Unlike the plain command, this one refuses an
    // rms of 0.
    struct SCase {
        SCorrelationTexts texts; // shifts, points, rms, correlation length, deviation
        const char* outcome;     // "taken" also when the generation then fails
    } cases[] = {
        {{"0", "0", "13", "0.008", "0.015", "3"}, kTaken},
        {{"0", "0", "12", "0.008", "0.015", "3"},
         "Number of random points per period must be not less than (number of polygonal "
         "profile segments) * 2 + 1"},
        {{whole, "0", "51", "0.008", "0.015", "3"}, kTaken},
        {{more, "0", "0", "0", "0.015", "0"},
         "The sum of \"shift from beginning\" and \"shift from end\" must be less than profile "
         "length"},
        {{"0", "0", "0", "0", "0.015", "0"}, "Rms roughness value is not valid"},
        {{"0", "0", "10002", "0.008", "0.015", "0"}, "Amount of randomized points is incorrect!"},
        {{"0", "0", "51", "0.008", "0.015", "8"}, "Max deviation / Rms value is not valid"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.texts.shiftFromBegin + " " + c.texts.points + " " + c.texts.rms + " " +
                     c.texts.maxDeviation);
        AnswerCorrelation(c.texts);
        std::string outcome = Outcome(run, kCmdRandomizeCorrelation);
        // The values passed the checks and only the generation failed, which is not what this
        // table is about. A failure reported together with a save dialog would carry Outcome's
        // suffix and not match here.
        if (outcome == std::string(kCannotRandomizeMessage))
            outcome = kTaken;
        EXPECT_EQ(outcome, c.outcome);
    }
    EXPECT_EQ(lvxtest::FilesIn(home.Files()), (std::vector<std::string>{"five.ggp"}));
    EXPECT_FALSE(run.Active()->IsModified());
}

TEST(SulcarelRandomize, OneProfileWithACorrelationLengthIsWrittenAndItsDialogShown) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kDefaultPolygonFile)), nullptr);
    bool looked = false;
    lvxtest::OnNextDialog<C>([&](C* dialog) {
        looked = true;
        // The new polygon's defaults, the length of the path through the nodes.
        EXPECT_EQ(lvxtest::TextOf(dialog, C::kPointsId), "51");
        EXPECT_EQ(lvxtest::TextOf(dialog, C::kRmsId), "0.008");
        EXPECT_EQ(lvxtest::TextOf(dialog, C::kCorrelationLengthId), "0.015");
        EXPECT_EQ(lvxtest::TextOf(dialog, C::kMaxDeviationId), "3");
        EXPECT_EQ(lvxtest::TextOf(dialog, C::kShiftFromBeginId), "0");
        EXPECT_FALSE(lvxtest::IsEnabledControl(dialog, C::kProfileLengthId));
        // The default polygon has three segments; their lengths are added up here independently of
        // the program's own function. The field is compared as a number, so its formatting does
        // not matter.
        const double length =
            std::hypot(0.375, 0.0625) + std::hypot(0.25, 0.1875) + std::hypot(0.375, 0.25);
        EXPECT_NEAR(std::stod(lvxtest::TextOf(dialog, C::kProfileLengthId)), length, 1e-12);
        lvxtest::LookAt(dialog, "sulcarel_correlation_171");
        // Only this shift is changed; the other fields are accepted as offered.
        lvxtest::TypeInto(dialog, C::kShiftFromBeginId, "0.1");
        lvxtest::ClickButton(dialog, wxID_OK);
    });
    lvxtest::AnswerNextFileDialog(home.Path("correlated.ggp"));
    run.Command(kCmdRandomizeCorrelation);
    EXPECT_TRUE(looked);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(run.Texts().empty());
    ASSERT_EQ(run.DocumentCount(), 2);
    EXPECT_EQ(FromWx(run.Active()->GetTitle()), "correlated.ggp");
    const CGTPolygon* polygon = run.Doc().GetGraph().GetRecord().GetPolygon();
    // Stops the test here, as the lines below dereference the pointer.
    ASSERT_NE(polygon, nullptr);
    EXPECT_TRUE(polygon->randomized);
    // Compared exactly: the typed 0.1 has to reach the opened document as the same double.
    EXPECT_EQ(polygon->shiftFromBegin, 0.1);

    // The shifts stay for the next use; a Cancel writes nothing.
    lvxtest::OnNextDialog<C>([&](C* dialog) {
        EXPECT_EQ(lvxtest::TextOf(dialog, C::kShiftFromBeginId), "0.1");
        lvxtest::ClickButton(dialog, wxID_CANCEL);
    });
    run.Command(kCmdRandomizeCorrelation);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(lvxtest::FilesIn(home.Files()),
              (std::vector<std::string>{"correlated.ggp", "p.ggp"}));
}

TEST(SulcarelRandomize, ANumericFieldWithoutANumberKeepsDialog171Open) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kDefaultPolygonFile)), nullptr);
    // One handler clicks OK twice and then Cancel, which is possible because a refused OK leaves
    // the dialog open.
    lvxtest::OnNextDialog<C>([&](C* dialog) {
        lvxtest::TypeInto(dialog, C::kRmsId, "rough");
        lvxtest::ClickButton(dialog, wxID_OK);
        EXPECT_TRUE(dialog->IsShown());
        // The rms is put right before the points are spoiled, so the second message can only come
        // from the points.
        lvxtest::TypeInto(dialog, C::kRmsId, "0.008");
        // 5.5 is a number but not a whole one, so it gets the other message.
        lvxtest::TypeInto(dialog, C::kPointsId, "5.5");
        lvxtest::ClickButton(dialog, wxID_OK);
        EXPECT_TRUE(dialog->IsShown());
        // Needed to end the dialog; with no further click the command would not return.
        lvxtest::ClickButton(dialog, wxID_CANCEL);
    });
    run.Command(kCmdRandomizeCorrelation);
    // One message for each refused OK, in that order. The Cancel adds none, although 5.5 is still
    // in the points field.
    EXPECT_EQ(run.Texts(),
              (std::vector<std::string>{"Please enter a number.", "Please enter an integer."}));
    EXPECT_EQ(lvxtest::FilesIn(home.Files()), (std::vector<std::string>{"p.ggp"}));
}

} // namespace
