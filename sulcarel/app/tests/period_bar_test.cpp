// The period bar of the active document: the limits of the period and of the profile scaling
// coefficient, the rescaling of the table and the depth, the coefficient's edit for the types
// that keep one, Enter, and the bar's help.
#include "sulcarel/app/tests/sulcarel_test_files.h"
#include "sulcarel/app/tests/sulcarel_test_support.h"

namespace {

using lvxtest::CEditorTestHome;
using lvxtest::CRunningSulcarel;
using Rows = std::vector<std::vector<std::string>>;
using namespace std::chrono_literals;

std::string Shown(wxTextCtrl* edit) {
    return FromWx(edit->GetValue());
}

TEST(SulcarelPeriodBar, ThePeriodsLimitsAreTakenAndWhatLiesBeyondIsRefused) {
    struct SCase {
        const char* typed;
        bool taken;
    } cases[] = {{"0.005", true},   {"5e10", true}, {"0.0049", false},
                 {"5.1e10", false}, {"abc", false}, {"-2", false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.typed);
        CEditorTestHome home;
        CRunningSulcarel run;
        // A polygon of period 2: X 0.6 and 1.2, Y 0.4 and 0.8, depth 0.8.
        ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kPolygonFile)), nullptr);
        ASSERT_TRUE(run.PeriodBar()->GetPeriodEdit()->IsEnabled());
        run.TypePeriod(c.typed);
        EXPECT_TRUE(run.Active()->IsModified());
        if (!c.taken) {
            EXPECT_EQ(run.Texts(),
                      (std::vector<std::string>{"Attention!\nThe incorrect period entered.\nIt "
                                                "must be between 0.005 and 5e+10."}));
            // The old period again, "%.12lg"; nothing rescaled.
            EXPECT_EQ(Shown(run.PeriodBar()->GetPeriodEdit()), "2");
            EXPECT_EQ(run.Doc().GetGraph().GetPeriod(), 2.0);
            EXPECT_EQ(run.Rows().at(1), (std::vector<std::string>{"2", "0.6", "0.4"}));
            EXPECT_EQ(Shown(run.PeriodBar()->GetDepthEdit()), "0.8");
            continue;
        }
        EXPECT_TRUE(run.Texts().empty());
        const double p = ParseNumberC(c.typed, nullptr);
        EXPECT_EQ(run.Doc().GetGraph().GetPeriod(), p);
        // The cells and the depth in the new period's units.
        const double r = p / 2.0;
        EXPECT_EQ(run.Rows().at(1), (std::vector<std::string>{"2", FormatGeneralC(0.6 * r, 12),
                                                              FormatGeneralC(0.4 * r, 12)}));
        EXPECT_EQ(run.Rows().at(3).at(1), FormatGeneralC(2 * r, 12));
        EXPECT_EQ(Shown(run.PeriodBar()->GetDepthEdit()), FormatGeneralC(0.8 * r, 12));
    }
}

TEST(SulcarelPeriodBar, LeavingThePeriodUnchangedStillMarksTheDocumentModified) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kPolygonFile)), nullptr);
    ASSERT_FALSE(run.Active()->IsModified());
    const Rows before = run.Rows();
    run.TypePeriod("2");
    EXPECT_TRUE(run.Active()->IsModified());
    EXPECT_EQ(run.Rows(), before);
    EXPECT_TRUE(run.Texts().empty());
}

TEST(SulcarelPeriodBar, TheScalingCoefficientRescalesTheHeightsWithinItsLimits) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kPolygonFile)), nullptr);
    run.TypeScaling("3");
    EXPECT_TRUE(run.Texts().empty());
    EXPECT_EQ(run.Doc().GetGraph().GetScalingCoefficient(), 3.0);
    // Heights three times, lengths as they were; the depth 0.8 · 3.
    EXPECT_EQ(run.Rows().at(2), (std::vector<std::string>{"3", "1.2", "2.4"}));
    EXPECT_EQ(Shown(run.PeriodBar()->GetDepthEdit()), "2.4");

    for (const char* typed : {"1e-7", "1.1e6"}) {
        SCOPED_TRACE(typed);
        run.ForgetMessages();
        run.TypeScaling(typed);
        EXPECT_EQ(run.Texts(), (std::vector<std::string>{
                                   "Attention!\nThe incorrect scaling coefficient entered.\nIt "
                                   "must be between 1e-06 and 1e+06."}));
        EXPECT_EQ(Shown(run.PeriodBar()->GetScalingEdit()), "3");
        EXPECT_EQ(run.Rows().at(2), (std::vector<std::string>{"3", "1.2", "2.4"}));
    }
    for (const char* typed : {"1e-6", "1e6"}) {
        run.ForgetMessages();
        run.TypeScaling(typed);
        EXPECT_TRUE(run.Texts().empty()) << typed;
    }
}

TEST(SulcarelPeriodBar, TheCoefficientsEditServesTheSeriesAndThePolygonAlone) {
    // The chooser's items by type: 0 and 4 (the shapes), 6 series, 7 polygon, 8 spline.
    struct SCase {
        int item;
        bool scaling;
    } cases[] = {{0, false}, {3, false}, {4, false}, {5, false}, {6, true}, {7, true}, {8, false}};
    CEditorTestHome home;
    CRunningSulcarel run;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_NE(run.New(c.item), nullptr);
        lvxtest::Pump(30ms);
        EXPECT_TRUE(run.PeriodBar()->GetPeriodEdit()->IsEnabled());
        EXPECT_EQ(run.PeriodBar()->GetScalingEdit()->IsEnabled(), c.scaling);
        EXPECT_TRUE(run.SubtypeBar()->GetCombo()->IsEnabled());
    }
    // The last document closed: the edits and the subtype box are disabled, the depth empty.
    while (run.DocumentCount() > 0) {
        run.messages.answers.push_back(EMessageAnswer::No);
        run.Command(kCmdFileClose);
    }
    lvxtest::Pump(50ms);
    EXPECT_FALSE(run.PeriodBar()->GetPeriodEdit()->IsEnabled());
    EXPECT_FALSE(run.PeriodBar()->GetScalingEdit()->IsEnabled());
    EXPECT_FALSE(run.SubtypeBar()->GetCombo()->IsEnabled());
    EXPECT_EQ(run.SubtypeBar()->GetCombo()->GetCount(), 0u);
    EXPECT_EQ(Shown(run.PeriodBar()->GetDepthEdit()), "");
    // Without a document, leaving an edit does nothing.
    run.TypePeriod("0.001");
    EXPECT_TRUE(run.Texts().empty());
}

TEST(SulcarelPeriodBar, EnterHandsTheFocusToThePictureAndTakesTheValue) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kPolygonFile)), nullptr);
    wxTextCtrl* edit = run.PeriodBar()->GetPeriodEdit();
    edit->SetFocus();
    edit->SetValue("4");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, edit->GetId());
    enter.SetEventObject(edit);
    edit->HandleWindowEvent(enter);
    lvxtest::Pump(50ms);
    EXPECT_EQ(run.Doc().GetGraph().GetPeriod(), 4.0);
    EXPECT_EQ(run.Rows().at(3).at(1), "4");
    EXPECT_TRUE(run.Texts().empty());

    // F1 in the bar opens the bar's topic.
    wxKeyEvent f1(wxEVT_CHAR_HOOK);
    f1.m_keyCode = WXK_F1;
    f1.SetEventObject(edit);
    edit->HandleWindowEvent(f1);
    EXPECT_EQ(run.helpTopics, (std::vector<std::string>{"BP-The-Global-Parameters-Toolbar.html"}));
}

} // namespace
