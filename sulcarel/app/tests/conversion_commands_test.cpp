// The three conversions of the Tools menu in a running Sulcarel: the dialogs prepared for each
// profile type, their refusals, the files written and opened as new documents, and the source
// document left as it was.
#include "sulcarel/app/tests/tools_test_support.h"

namespace {

using lvxtest::CEditorTestHome;
using lvxtest::CRunningSulcarel;
using namespace std::chrono_literals;
using D = CConvertToPolyDialog;

// What dialog 177 offers when it opens.
struct SOffer {
    // True in the table for the trapezoid opened from a file and for no other case, so the "Effect
    // nodes only" box is expected there alone.
    bool effectShown;
    bool includeEnabled;
    // False for the two curves that run back: one x can then have several heights, so equal steps
    // in x do not fix the nodes and the choice falls to equal S.
    bool equalXEnabled;
    bool equalXChosen;
};

// Reads the state of the controls as they stand, so it has to run before the script ticks
// anything: "Effect nodes only" alone already disables the other choices.
SOffer OfferOf(wxDialog* dialog) {
    return {lvxtest::IsShownControl(dialog, D::kEffectNodesId),
            lvxtest::IsEnabledControl(dialog, D::kIncludeNodesId),
            lvxtest::IsEnabledControl(dialog, D::kEqualXId),
            lvxtest::IsCheckedControl(dialog, D::kEqualXId)};
}

// Takes one running program through all the cases and cancels each conversion. The checks sit
// inside the script that answers the dialog, so `asked` has to prove that the script ran at all.
TEST(SulcarelConversions, ThePolygonDialogIsPreparedForEachProfileType) {
    CEditorTestHome home;
    CRunningSulcarel run;
    struct SCase {
        const char* what;
        int chooserItem; // -1: the file
        const char* file;
        // The braces follow the field order of SOffer. For the polygon, {false, true, true, true}
        // means no effect box, "Include nodes" enabled, and equal X both enabled and chosen.
        SOffer offer;
    } cases[] = {
        {"trapezoid", -1, lvxtest::kTrapezoidFile, {true, true, true, true}},
        {"sine trapezoid", 4, nullptr, {false, false, true, true}},
        {"series", 6, nullptr, {false, false, true, true}},
        {"polygon", -1, lvxtest::kPolygonFile, {false, true, true, true}},
        {"polygon running back", -1, lvxtest::kBackwardPolygonFile, {false, true, false, false}},
        {"spline", 8, nullptr, {false, false, true, true}},
        {"spline running back", -1, lvxtest::kBackwardSplineFile, {false, false, false, false}},
    };
    // Numbers the files, not the cases: the four profiles that come from a file become 1.ggp to
    // 4.ggp, so no case overwrites or reopens the file of an earlier one.
    int opened = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.chooserItem >= 0)
            ASSERT_NE(run.New(c.chooserItem), nullptr);
        else
            ASSERT_NE(run.Open(home.File(std::to_string(++opened) + ".ggp", c.file)), nullptr);
        ASSERT_TRUE(run.Shown(kCmdConvertToPolygon).enabled);
        bool asked = false;
        lvxtest::OnNextDialog<D>([&](D* dialog) {
            asked = true;
            const SOffer offer = OfferOf(dialog);
            EXPECT_EQ(offer.effectShown, c.offer.effectShown);
            EXPECT_EQ(offer.includeEnabled, c.offer.includeEnabled);
            EXPECT_EQ(offer.equalXEnabled, c.offer.equalXEnabled);
            EXPECT_EQ(offer.equalXChosen, c.offer.equalXChosen);
            // Equal X and equal S are alternatives, so exactly one is expected to be chosen. The
            // backward curves must start with equal S.
            EXPECT_EQ(lvxtest::IsCheckedControl(dialog, D::kEqualSId), !c.offer.equalXChosen);
            // Every box clear and 10 nodes, whatever the last use left.
            EXPECT_FALSE(lvxtest::IsCheckedControl(dialog, D::kIncludeNodesId));
            EXPECT_FALSE(lvxtest::IsCheckedControl(dialog, D::kHalfStepId));
            EXPECT_FALSE(lvxtest::IsCheckedControl(dialog, D::kEffectNodesId));
            EXPECT_EQ(lvxtest::TextOf(dialog, D::kCountId), "10");
            // From here the script changes the boxes and the count on purpose. The next case
            // checks for clear boxes and 10 again, which shows that these entries do not carry
            // over.
            if (c.offer.includeEnabled)
                lvxtest::Tick(dialog, D::kIncludeNodesId, true);
            lvxtest::Tick(dialog, D::kHalfStepId, true);
            lvxtest::TypeInto(dialog, D::kCountId, "25");
            // Compared as a std::string because `what` is a plain pointer, and == between two
            // pointers would compare addresses instead of text.
            if (std::string(c.what) == "trapezoid") {
                lvxtest::LookAt(dialog, "sulcarel_convert_to_polygon_177");
                // "Effect nodes only" leaves nothing else to choose.
                lvxtest::Tick(dialog, D::kEffectNodesId, true);
                for (int id :
                     {D::kCountId, D::kIncludeNodesId, D::kEqualXId, D::kEqualSId, D::kHalfStepId})
                    EXPECT_FALSE(lvxtest::IsEnabledControl(dialog, id)) << id;
                // Clearing the box must give back all five controls. This can be asked of the
                // trapezoid because its offer had none of them disabled.
                lvxtest::Tick(dialog, D::kEffectNodesId, false);
                for (int id :
                     {D::kCountId, D::kIncludeNodesId, D::kEqualXId, D::kEqualSId, D::kHalfStepId})
                    EXPECT_TRUE(lvxtest::IsEnabledControl(dialog, id)) << id;
            }
            // Cancel ends the command here, so no file name has to be prepared and no document is
            // added to the count checked at the end.
            lvxtest::ClickButton(dialog, wxID_CANCEL);
        });
        run.Command(kCmdConvertToPolygon);
        EXPECT_TRUE(asked);
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
        // The script pressed Cancel, yet the flag must read false once the command has returned.
        EXPECT_FALSE(run.Frame()->GetConvertToPolyDialog()->IsCancelled());
    }
    EXPECT_TRUE(run.Texts().empty());
    // Seven cases give seven documents, the sources themselves. A cancelled conversion that still
    // opened something would raise the number.
    EXPECT_EQ(run.DocumentCount(), static_cast<int>(std::size(cases)));
}

// Answers dialog 177 with "Include nodes" and a node count.
void AnswerIncludingNodes(const std::string& count) {
    // The count is captured by value: the script runs later, inside the command, when the string
    // made for this function's argument no longer exists.
    lvxtest::OnNextDialog<D>([count](D* dialog) {
        lvxtest::Tick(dialog, D::kIncludeNodesId, true);
        lvxtest::TypeInto(dialog, D::kCountId, count);
        lvxtest::ClickButton(dialog, wxID_OK);
    });
}

// Five inner nodes and the two end points make 7 points and 6 segments. The count must be greater
// than the segments, so 6 is refused and 7 is the smallest count taken.
TEST(SulcarelConversions, FiveNodesKeptNeedSevenPointsAndTheNewPolygonReadsBackTheSame) {
    CEditorTestHome home;
    CRunningSulcarel run;
    const std::string source = home.File("five.ggp", lvxtest::kFiveNodePolygonFile);
    ASSERT_NE(run.Open(source), nullptr);
    // Kept because the active document changes after the conversion, and the source still has to
    // be checked at the end.
    CSulcarelDocument* five = run.Active();
    AnswerIncludingNodes("6");
    run.Command(kCmdConvertToPolygon);
    EXPECT_EQ(run.Texts(),
              (std::vector<std::string>{
                  "You must specify the number of points greater than amount of segments."}));
    EXPECT_EQ(run.DocumentCount(), 1);

    // What the conversion makes of the document's record.
    SConvertToPolyChoices choices = InitialConvertToPolyChoices(run.Doc().GetGraph().GetRecord());
    // The same choices as the script enters below, so the direct call and the command can be
    // compared node by node.
    choices.includeNodes = true;
    choices.nodeCount = 7;
    std::string message;
    // Must be worked out before the command runs: afterwards run.Doc() is the new polygon and no
    // longer the source.
    const auto expected = ConvertToPolygon(run.Doc().GetGraph().GetRecord(), 0, choices, &message);
    ASSERT_NE(expected, nullptr);

    // Drops the refusal of the first attempt; otherwise the check for no messages after the second
    // would fail on it.
    run.ForgetMessages();
    const std::string target = home.Path("seven.ggp");
    // The two answers are queued in the order in which the dialogs open, first the choices and
    // then the file name.
    AnswerIncludingNodes("7");
    lvxtest::AnswerNextFileDialog(target);
    run.Command(kCmdConvertToPolygon);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(run.Texts().empty());
    ASSERT_EQ(run.DocumentCount(), 2);
    ASSERT_NE(run.Active(), five);
    EXPECT_EQ(FromWx(run.Active()->GetTitle()), "seven.ggp");
    EXPECT_EQ(run.Doc().GetType(), kSulcarelPolygonal);
    // The subtype bar may be filled only after the command has returned, so events are pumped
    // until its single entry is there.
    EXPECT_TRUE(lvxtest::PumpUntil([&] { return lvxtest::SubtypeEntries(run).size() == 1; }));
    EXPECT_EQ(lvxtest::SubtypeEntries(run), (std::vector<std::string>{"Polygonal"}));
    EXPECT_EQ(run.SubtypeBar()->GetSubtype(), 0);
    const CGTPolygon* polygon = run.Doc().GetGraph().GetRecord().GetPolygon();
    ASSERT_NE(polygon, nullptr);
    // rfind with position 0 can match only at the start, so a result of 0 means that the file
    // begins with this line.
    EXPECT_EQ(CEditorTestHome::Read(target).rfind("3 0 - Polygonal type (was converted)\r\n", 0),
              0u);
    // The file's nodes are the converted ones (within the file's 12 digits), the end points
    // being the file's fixed rows.
    std::vector<SGTNode> inner;
    for (const SGTNode& node : expected->nodes)
        if (!(std::fabs(node.x) < 1e-6 || std::fabs(node.x - 1.0) < 1e-6))
            inner.push_back(node);
    // An ASSERT, because the loop below indexes the opened polygon by the size of `inner` and
    // would read past its end if it had fewer nodes.
    ASSERT_EQ(polygon->NodeCount(), static_cast<int>(inner.size()));
    for (size_t i = 0; i < inner.size(); ++i) {
        EXPECT_NEAR(polygon->nodes[i].x, inner[i].x, 1e-12) << i;
        EXPECT_NEAR(polygon->nodes[i].y, inner[i].y, 1e-12) << i;
    }
    // The five nodes are among them, and the source is as it was.
    EXPECT_FALSE(five->IsModified());
    EXPECT_EQ(five->Core().GetGraph().GetRecord().GetPolygon()->NodeCount(), 5);
    EXPECT_EQ(CEditorTestHome::Read(source), lvxtest::kFiveNodePolygonFile);
}

// Answers dialog 163 with `count` (what it showed goes to `shown`).
void AnswerHarmonics(const std::string& count, std::string* shown = nullptr) {
    // Reads the proposed count before typing over it. `shown` is captured as a pointer, so the
    // caller's string must live until the dialog has been answered.
    lvxtest::OnNextDialog<CHarmonicsNumberDialog>([count, shown](CHarmonicsNumberDialog* dialog) {
        if (shown != nullptr)
            *shown = lvxtest::TextOf(dialog, CHarmonicsNumberDialog::kCountId);
        lvxtest::TypeInto(dialog, CHarmonicsNumberDialog::kCountId, count);
        lvxtest::ClickButton(dialog, wxID_OK);
    });
}

// Tries both sides of each limit: -1 and 10002 are refused, 0 and 10001 are taken. A series up to
// harmonic n has 2n + 1 terms, so 0 gives 1 and 10001 gives 20003.
TEST(SulcarelConversions, HarmonicCountsWithinZeroAndTenThousandAndOneAreTaken) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("trapezoid.ggp", lvxtest::kTrapezoidFile)), nullptr);
    CSulcarelDocument* trapezoid = run.Active();
    struct SCase {
        const char* count;
        bool taken;
        size_t terms;
    } cases[] = {{"-1", false, 0}, {"10002", false, 0}, {"0", true, 1}, {"10001", true, 20003}};
    // Starts at 1 for the trapezoid and grows with each count taken, so the two series bring the
    // documents to 2 and then 3.
    int opened = 1;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.count);
        run.ForgetMessages();
        // A taken count leaves the new series active, and a series does not offer this conversion,
        // so the trapezoid has to come to the front before the next case.
        trapezoid->Activate();
        ASSERT_TRUE(lvxtest::PumpUntil([&] { return run.Active() == trapezoid; }));
        bool showed = false;
        lvxtest::OnNextDialog<CHarmonicsNumberDialog>([&](CHarmonicsNumberDialog* dialog) {
            showed = true;
            if (std::string(c.count) == "0")
                lvxtest::LookAt(dialog, "sulcarel_harmonics_163");
            // The focus is in the count.
            EXPECT_EQ(wxWindow::FindFocus(), dialog->FindWindow(CHarmonicsNumberDialog::kCountId));
            lvxtest::TypeInto(dialog, CHarmonicsNumberDialog::kCountId, c.count);
            lvxtest::ClickButton(dialog, wxID_OK);
        });
        const std::string target = home.Path(std::string("series") + c.count + ".ggp");
        // A refused count must not reach the file dialog. An answer queued for it would stay
        // unused and fail the check on pending scripts.
        if (c.taken)
            lvxtest::AnswerNextFileDialog(target);
        run.Command(kCmdConvertToTrig);
        EXPECT_TRUE(showed);
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
        if (!c.taken) {
            EXPECT_EQ(run.Texts(),
                      (std::vector<std::string>{"The harmonic's number is incorrect!"}));
            EXPECT_FALSE(CEditorTestHome::Exists(target));
            continue;
        }
        EXPECT_TRUE(run.Texts().empty());
        ASSERT_EQ(run.DocumentCount(), ++opened);
        EXPECT_EQ(run.Doc().GetType(), kSulcarelTrigonometric);
        EXPECT_TRUE(lvxtest::PumpUntil([&] { return !lvxtest::SubtypeEntries(run).empty(); }));
        EXPECT_EQ(lvxtest::SubtypeEntries(run), (std::vector<std::string>{"Trigonometric"}));
        ASSERT_NE(run.Doc().GetGraph().GetRecord().GetTrig(), nullptr);
        EXPECT_EQ(run.Doc().GetGraph().GetRecord().GetTrig()->terms.size(), c.terms);
        EXPECT_TRUE(run.Doc().GetGraph().GetRecord().GetTrig()->converted);
    }
    // The mean height of the trapezoid, its one term of harmonic 0: its area (0.75 + 0.25) / 2
    // · 0.25 over the period 1.
    SProfileDocumentFile zero;
    // Read back from the file, not from the open document, so this also checks what was written.
    ASSERT_TRUE(lvxtest::ReadProfile(home.Path("series0.ggp"), zero));
    ASSERT_EQ(zero.record.GetTrig()->terms.size(), 1u);
    EXPECT_NEAR(zero.record.GetTrig()->terms[0].coefficient, 0.125, 1e-12);
    EXPECT_FALSE(trapezoid->IsModified());
}

// No answer is queued, as the refusal has to come before the harmonics dialog opens.
TEST(SulcarelConversions, APolygonThatRunsBackHasNoSeries) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("back.ggp", lvxtest::kBackwardPolygonFile)), nullptr);
    run.Command(kCmdConvertToTrig);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(run.Texts(),
              (std::vector<std::string>{"This profile cannot be converted (it isn't function)"}));
    EXPECT_EQ(run.DocumentCount(), 1);
}

TEST(SulcarelConversions, TheCountEnteredStaysWithTheProfileAfterACancelledSave) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kPolygonFile)), nullptr);
    std::string shown;
    AnswerHarmonics("7", &shown);
    // The count is confirmed with OK and the conversion is given up only at the file name, so the
    // 7 has been accepted although nothing is written.
    lvxtest::AnswerNextFileDialog("");
    run.Command(kCmdConvertToTrig);
    EXPECT_EQ(shown, "20"); // a polygon's own count
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(run.DocumentCount(), 1);
    EXPECT_EQ(lvxtest::FilesIn(home.Files()), (std::vector<std::string>{"p.ggp"}));
    // The record itself remembers the count, but this does not mark the document as modified, so
    // closing it would not ask about saving.
    EXPECT_EQ(run.Doc().GetGraph().GetRecord().GetPolygon()->typeTextNumber, 7);
    EXPECT_FALSE(run.Active()->IsModified());
    // The next conversion proposes it; a Cancel in the dialog writes nothing either.
    lvxtest::OnNextDialog<CHarmonicsNumberDialog>([&](CHarmonicsNumberDialog* dialog) {
        shown = lvxtest::TextOf(dialog, CHarmonicsNumberDialog::kCountId);
        lvxtest::ClickButton(dialog, wxID_CANCEL);
    });
    run.Command(kCmdConvertToTrig);
    // `shown` still held "20" from the first dialog, so "7" proves both that the dialog opened
    // again and that it proposed the remembered count.
    EXPECT_EQ(shown, "7");
    EXPECT_FALSE(run.Frame()->GetHarmonicsDialog()->IsCancelled());
    EXPECT_EQ(lvxtest::FilesIn(home.Files()), (std::vector<std::string>{"p.ggp"}));
    EXPECT_TRUE(run.Texts().empty());
}

TEST(SulcarelConversions, AFileNamedAsTheActiveDocumentTakesItsWindow) {
    CEditorTestHome home;
    CRunningSulcarel run;
    const std::string source = home.File("p.ggp", lvxtest::kPolygonFile);
    ASSERT_NE(run.Open(source), nullptr);
    AnswerHarmonics("3");
    // The target is the file of the polygon being converted, so the source document cannot stay
    // open beside the result.
    lvxtest::AnswerNextFileDialog(source);
    run.Command(kCmdConvertToTrig);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    // The polygon's window has gone; the series written over its file is the one shown.
    ASSERT_EQ(run.DocumentCount(), 1);
    EXPECT_EQ(run.Doc().GetType(), kSulcarelTrigonometric);
    // Harmonics up to 3 give 2 · 3 + 1 = 7 terms, which shows that the window holds the new series
    // and not the old polygon.
    EXPECT_EQ(run.Doc().GetGraph().GetRecord().GetTrig()->terms.size(), 7u);
}

TEST(SulcarelConversions, ASplineThroughThePolygonsNodes) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kPolygonFile)), nullptr);
    CSulcarelDocument* polygon = run.Active();
    // The one answer queued: this conversion has no choices dialog and asks just for the file
    // name.
    lvxtest::AnswerNextFileDialog(home.Path("curve.ggp"));
    run.Command(kCmdConvertToSpline);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_TRUE(run.Texts().empty());
    ASSERT_EQ(run.DocumentCount(), 2);
    EXPECT_EQ(run.Doc().GetType(), kSulcarelCubicSpline);
    const SCubicSplineCurve* curve = run.Doc().GetGraph().GetRecord().GetSpline();
    ASSERT_NE(curve, nullptr);
    // The polygon stores two inner nodes and its ends are implied, while the spline lists the ends
    // (0, 0) and (1, 0) as nodes of its own, four in all. Coordinates are in units of the period.
    const std::vector<SGTNode> expected = {{0, 0}, {0.3, 0.2}, {0.6, 0.4}, {1, 0}};
    ASSERT_EQ(curve->nodes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Compared exactly, without a tolerance: the nodes must come through the conversion and
        // the file unchanged.
        EXPECT_EQ(curve->nodes[i].x, expected[i].x) << i;
        EXPECT_EQ(curve->nodes[i].y, expected[i].y) << i;
    }
    EXPECT_FALSE(polygon->IsModified());
}

TEST(SulcarelConversions, ASplineThatCannotBeWrittenIsSaidSoAndNothingOpens) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kPolygonFile)), nullptr);
    // No process may create a file in /proc.
    lvxtest::AnswerNextFileDialog("/proc/sulcarel-curve.ggp");
    run.Command(kCmdConvertToSpline);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"The file cannot be rewritten!"}));
    // Gives a document that would open late the time to appear, so the count below does not pass
    // too early.
    lvxtest::Pump(100ms);
    EXPECT_EQ(run.DocumentCount(), 1);
    EXPECT_FALSE(run.Active()->IsModified());
}

TEST(SulcarelConversions, APolygonThatCannotBeWrittenIsSaidSo) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(0), nullptr);
    // Confirms the dialog as prepared, so the failure can come only from writing the file.
    lvxtest::OnNextDialog<D>([](D* dialog) { lvxtest::ClickButton(dialog, wxID_OK); });
    lvxtest::AnswerNextFileDialog("/proc/sulcarel-polygon.ggp");
    run.Command(kCmdConvertToPolygon);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"The file cannot be rewritten!"}));
    // The trapezoid alone remains: a polygon that could not be written must not open as a
    // document.
    EXPECT_EQ(run.DocumentCount(), 1);
}

} // namespace
