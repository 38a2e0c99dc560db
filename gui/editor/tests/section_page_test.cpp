// The section-dependent page in a border view with a stand-in of the profile type page: the
// kind and profile lists of the current section and the host's "Save profile", the custom load
// behind a list's last entry with its status texts, the folder fill from a scripted folder
// answer, the formula row and the variation coefficients, the preview of the current cell, bad
// input in every field that takes input, and the page's fit in its host.
#include "gui/editor/tests/border_view_test_support.h"

#include "common/user_prompt.h"
#include "gui/input/border_profile_files.h"
#include "gui/input/section_profiles.h"
#include "model/param_codes.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::CTestProfileHost;
using lvxtest::Pump;
using S = CLvxSectPropertyPage;

// The folder prompt answered by script: a folder (when the prompt's own test accepts it, as
// the dialog's OK would), or a cancel for an empty answer.
class CScriptedFolderPrompt : public IUserPrompt {
public:
    EFolderChoice ChooseFolder(const std::string& title, const std::string&,
                               const std::function<bool(const std::string&)>& acceptable,
                               std::string& folder) override {
        titles.push_back(title);
        if (answer.empty() || !acceptable(answer))
            return EFolderChoice::Cancelled;
        folder = answer;
        return EFolderChoice::Chosen;
    }
    std::string answer;
    std::vector<std::string> titles;
};

void Spill(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string PolygonFile(double h) {
    return "3 0 - Polygonal type\r\nPeriod: 1 PSC: 1\r\n0 0\r\n0.5 " + std::to_string(h) +
           "\r\n1 0\r\n";
}

std::string SeriesFile(double s1) {
    return "2 0 - Trigonometric type\r\nPeriod: 1 PSC: 1\r\nS 1 " + std::to_string(s1) + "\r\n";
}

class SectionPageTest : public lvxtest::ProfilePagesTest {
protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        m_cwd = cwd;
        m_promptBefore = GetUserPrompt();
        SetUserPrompt(&prompt);
        char pattern[] = "/tmp/lvx-section-page-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        ProfilePagesTest::SetUp();
        if (HasFatalFailure())
            return;
        ClickTab(CTestProfileHost::kSectionTab);
        ASSERT_EQ(Type(), BORDER_SECTION_DEPENDENT);
        reporter.shown.clear();
    }
    void TearDown() override {
        ProfilePagesTest::TearDown();
        SetUserPrompt(m_promptBefore);
        // The folder prompt makes the chosen folder the current one.
        EXPECT_EQ(chdir(m_cwd.c_str()), 0);
        const std::string command = "rm -rf '" + folder + "'";
        (void)std::system(command.c_str());
    }

    CLvxSectPropertyPage* Page() const { return host->sect; }
    wxChoice* List(int id) const { return wxDynamicCast(Page()->FindWindow(id), wxChoice); }
    std::vector<std::string> Entries(int id) const {
        std::vector<std::string> entries;
        for (unsigned k = 0; k < List(id)->GetCount(); ++k)
            entries.push_back(List(id)->GetString(k).utf8_string());
        return entries;
    }
    // An entry chosen in a list, as the list reports a person's choice.
    void Choose(int id, int index) {
        wxChoice* list = List(id);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->IsEnabled());
        list->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, list->GetId());
        event.SetEventObject(list);
        event.SetInt(index);
        list->GetEventHandler()->ProcessEvent(event);
        Pump(60ms);
    }
    std::string Text(int id) {
        wxWindow* w = Page()->FindWindow(id);
        if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
            return edit->GetValue().utf8_string();
        return w->GetLabel().utf8_string();
    }
    std::string StatusBarText() const {
        return frame->GetStatusBar()->GetStatusText(0).utf8_string();
    }
    SSectionCell Cell() {
        const CLvxInParams& in = Params();
        const int ni = in.MeridionalSections().GetValue(), nj = in.SagittalSections().GetValue();
        const int i = in.GetCurrentMeridionalSection() + ni / 2;
        const int j = in.GetCurrentSagittalSection() + nj / 2;
        return {Border().GetSectionKind(i, j, ni, nj), Border().GetSectionIndex(i, j, ni, nj)};
    }
    // The current section's cell set.
    void SetCell(int kind, int slot) {
        const CLvxInParams& in = Params();
        const int ni = in.MeridionalSections().GetValue(), nj = in.SagittalSections().GetValue();
        Border().SetSection(in.GetCurrentMeridionalSection() + ni / 2,
                            in.GetCurrentSagittalSection() + nj / 2, ni, nj, kind, slot);
    }
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    // A profile loaded into the next free slot of its kind, as the folder fill loads them.
    void LoadIntoList(const std::string& name, const std::string& text) {
        Spill(Path(name), text);
        ASSERT_NE(
            LoadSectionProfileFile(&Params(), Params().GetCurrentBorder(), Path(name).c_str()),
            SECTION_NONE);
    }
    bool BlackNear(double x, double y) {
        const wxImage image = view->graph->GetPictureImage();
        const SGrooveMapping& m = view->graph->GetMapping();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (lvxtest::IsInk(image, m.ToPixelX(x) + dx, m.ToPixelY(y) + dy, 60))
                    return true;
        return false;
    }

    CScriptedFolderPrompt prompt;
    std::string folder;

private:
    std::string m_cwd;
    IUserPrompt* m_promptBefore = nullptr;
};

// The lists of a new section-dependent border: its cells use the common polygon; the absolute
// plane entry turns "Save profile" off, the common entry on again.
TEST_F(SectionPageTest, TheAbsolutePlaneEntryTurnsSaveOffAndTheCommonProfileOn) {
    EXPECT_EQ(List(S::kKindList)->GetSelection(), SECTION_POLYGONAL);
    EXPECT_EQ(Entries(S::kProfileList),
              (std::vector<std::string>{"Common polygonal profile", "Absolute plane profile",
                                        kLoadPolygonalEntry}));
    EXPECT_EQ(List(S::kProfileList)->GetSelection(), 0);
    EXPECT_TRUE(host->IsSaveEnabled());
    Choose(S::kProfileList, 1);
    EXPECT_FALSE(host->IsSaveEnabled());
    EXPECT_EQ(Cell().kind, SECTION_POLYGONAL);
    EXPECT_EQ(Cell().index, 0);
    EXPECT_EQ(Text(S::kFileName), kAbsolutePlaneProfileFileName);
    EXPECT_TRUE(document->IsModified());
    // The host's own reload keeps it off.
    view->UpdateData(false);
    Pump(50ms);
    EXPECT_FALSE(host->IsSaveEnabled());
    Choose(S::kProfileList, 0);
    EXPECT_TRUE(host->IsSaveEnabled());
    EXPECT_EQ(Cell().index, -1);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// Custom polygon #2 (entry 3) and a border with one trigonometric profile: the kind changed to
// trigonometric takes the common series, entry 0.
TEST_F(SectionPageTest, AKindChangedPastItsProfilesTakesTheCommonProfile) {
    LoadIntoList("p1.ggp", PolygonFile(0.1));
    LoadIntoList("p2.ggp", PolygonFile(0.2));
    LoadIntoList("t1.ggp", SeriesFile(0.05));
    view->UpdateData(false);
    Pump(50ms);
    ASSERT_EQ(Entries(S::kProfileList).size(), 5u);
    Choose(S::kProfileList, 3);
    ASSERT_EQ(Cell().kind, SECTION_POLYGONAL);
    ASSERT_EQ(Cell().index, 2);
    EXPECT_EQ(Text(S::kFileName), Path("p2.ggp"));
    Choose(S::kKindList, SECTION_TRIGONOMETRIC);
    EXPECT_EQ(List(S::kProfileList)->GetSelection(), 0);
    EXPECT_EQ(Cell().kind, SECTION_TRIGONOMETRIC);
    EXPECT_EQ(Cell().index, -1);
    EXPECT_EQ(Entries(S::kProfileList), (std::vector<std::string>{"Common trigonometric profile",
                                                                  "Custom trigonometric profile #1",
                                                                  kLoadTrigonometricEntry}));
    // With the series kind the trigonometric coefficient is the editable one.
    EXPECT_TRUE(Editable(Page(), S::kScaleTrig));
    EXPECT_FALSE(Editable(Page(), S::kScalePoly));
    Choose(S::kProfileList, 1);
    EXPECT_EQ(Cell().index, 0);
    EXPECT_EQ(Text(S::kFileName), Path("t1.ggp"));
    EXPECT_TRUE(host->IsSaveEnabled()) << "the first custom series is no absolute plane";
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// One section-dependent and one trapezoidal border: the period cannot vary, A and B become 0
// and read-only. With every border section-dependent they may be edited.
TEST_F(SectionPageTest, ThePeriodVariesOnlyWhenEveryBorderIsSectionDependent) {
    CLvxInParams& in = Params();
    in.PeriodA() = 0.5;
    in.PeriodB() = -0.25;
    const int mine = in.GetCurrentBorder();
    CLayerParams* layer = in.GetLayerList().InsertLayer(1);
    ASSERT_NE(layer, nullptr);
    in.GetBorderPool().GetBorder(layer->GetBorderIndex())->ShapeType() = BORDER_TRAPEZOIDAL;
    in.SetCurrentBorder(mine);
    document->SetModifiedFlag(false);
    host->ShowTab(CTestProfileHost::kSectionTab);
    Pump(50ms);
    EXPECT_EQ(in.PeriodA().GetValue(), 0.0);
    EXPECT_EQ(in.PeriodB().GetValue(), 0.0);
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(Editable(Page(), S::kPeriodA));
    EXPECT_FALSE(Editable(Page(), S::kPeriodB));
    EXPECT_TRUE(Field(Page(), S::kPeriodA)->IsEnabled()) << "read-only, not off";
    EXPECT_EQ(Field(Page(), S::kPeriodA)->GetText(), in.PeriodA().Format());

    in.GetBorderPool().GetBorder(layer->GetBorderIndex())->ShapeType() = BORDER_SECTION_DEPENDENT;
    host->ShowTab(CTestProfileHost::kSectionTab);
    Pump(50ms);
    EXPECT_TRUE(Editable(Page(), S::kPeriodA));
    EXPECT_TRUE(Editable(Page(), S::kPeriodB));
    EXPECT_FALSE(Editable(Page(), S::kPeriod)) << "the grating's period is only shown";
    TypeAndLeave(Page(), S::kPeriodA, "0.125");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_DOUBLE_EQ(in.PeriodA().GetValue(), 0.125);
}

// The formula row: d = A x² + B x + d0 in mkm with the period given, f = ... in 1/mm with the
// frequency given, the last field showing the grating's value.
TEST_F(SectionPageTest, TheFormulaRowFollowsThePeriodOrFrequencyChoice) {
    CLvxInParams& in = Params();
    in.PeriodFrequencyChoice() = 0;
    view->UpdateData(false);
    Pump(50ms);
    EXPECT_EQ(Text(S::kFormulaStart), "f =");
    EXPECT_EQ(Text(S::kUnit), "1/mm");
    EXPECT_EQ(Field(Page(), S::kPeriod)->GetText(), in.Frequency().Format());
    EXPECT_EQ(Text(S::kFormulaX2), " x");
    EXPECT_EQ(Text(S::kFormulaSquare), "2");
    in.PeriodFrequencyChoice() = VARY_PERIOD;
    const int unit = in.Period().GetUnit();
    view->UpdateData(false);
    Pump(50ms);
    EXPECT_EQ(Text(S::kFormulaStart), "d =");
    EXPECT_EQ(Text(S::kUnit), "mkm");
    const std::string mkm = [&] {
        in.Period().SetUnit(LENGTH_UNIT_MKM);
        const std::string text = in.Period().Format();
        in.Period().SetUnit(unit);
        return text;
    }();
    EXPECT_EQ(Field(Page(), S::kPeriod)->GetText(), mkm);
    EXPECT_EQ(in.Period().GetUnit(), unit) << "the period's own unit is kept";
}

// The load entry: a file of another kind is refused with its message and assigns nothing; a
// good one becomes the cell's profile; a cancelled dialog puts the status bar back to "Ready".
TEST_F(SectionPageTest, TheLoadEntryLoadsAProfileOfItsKind) {
    Spill(Path("series.ggp"), SeriesFile(0.05));
    Spill(Path("polygon.ggp"), PolygonFile(0.3));
    const SSectionCell before = Cell();
    frame->SetStatusText("something else", 0);
    lvxtest::AnswerNextFileDialog(Path("series.ggp"));
    Choose(S::kProfileList, 2);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Can't load profile: it is not polygonal"});
    EXPECT_EQ(StatusBarText(), "Failed to load profile");
    EXPECT_EQ(Cell().kind, before.kind);
    EXPECT_EQ(Cell().index, before.index);
    EXPECT_EQ(Entries(S::kProfileList).size(), 3u) << "nothing was added";

    reporter.shown.clear();
    lvxtest::AnswerNextFileDialog(Path("polygon.ggp"));
    Choose(S::kProfileList, 2);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(StatusBarText(), "Profile loaded");
    EXPECT_EQ(Cell().kind, SECTION_POLYGONAL);
    EXPECT_EQ(Cell().index, 1);
    EXPECT_EQ(List(S::kProfileList)->GetSelection(), 2);
    EXPECT_EQ(Entries(S::kProfileList)[2], "Custom polygonal profile #1");
    EXPECT_EQ(Text(S::kFileName), Path("polygon.ggp"));
    EXPECT_TRUE(host->IsSaveEnabled());
    // The preview is the cell's polygon.
    ASSERT_EQ(view->graph->GetShapeKind(), 3);
    EXPECT_TRUE(BlackNear(0.5, 0.3 * Border().ScaleCoeffPoly().GetValue()));

    frame->SetStatusText("something else", 0);
    lvxtest::AnswerNextFileDialog("");
    Choose(S::kProfileList, 3);
    EXPECT_EQ(StatusBarText(), "Ready");
    EXPECT_EQ(Cell().index, 1);
    EXPECT_EQ(Entries(S::kProfileList).size(), 4u);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// The folder fill from a scripted folder answer: every section gets one of the folder's files;
// a cancelled prompt changes nothing.
TEST_F(SectionPageTest, TheFolderFillLoadsTheFolderIntoTheSections) {
    CLvxInParams& in = Params();
    in.MeridionalSections() = 3;
    in.SagittalSections() = 1;
    view->UpdateData(false);
    Pump(50ms);
    Spill(Path("a.ggp"), PolygonFile(0.1));
    Spill(Path("b.ggp"), PolygonFile(0.2));
    Spill(Path("c.GGP"), SeriesFile(0.05));
    Spill(Path("notes.txt"), "no profile");

    // Cancelled: nothing changes.
    prompt.answer.clear();
    document->SetModifiedFlag(false);
    ASSERT_TRUE(lvxtest::ClickButton(Page(), S::kLoadFolder));
    Pump(50ms);
    ASSERT_EQ(prompt.titles, std::vector<std::string>{"Select the folder with border profiles"});
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(Border().IsSectionKindMade(SECTION_TRIGONOMETRIC));
    EXPECT_EQ(Cell().index, -1);

    prompt.answer = folder;
    Page()->SetFolderFillSeed(11);
    ASSERT_TRUE(lvxtest::ClickButton(Page(), S::kLoadFolder));
    Pump(50ms);
    EXPECT_TRUE(document->IsModified());
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const int kind = Border().GetSectionKind(i, 0, 3, 1);
        const int slot = Border().GetSectionIndex(i, 0, 3, 1);
        ASSERT_GE(slot, 0) << i;
        names.insert(kind == SECTION_TRIGONOMETRIC
                         ? Border().GetSectionTrigProfile(slot)->FileName().GetString()
                         : Border().GetSectionPolyProfile(slot)->FileName().GetString());
    }
    EXPECT_EQ(names, (std::set<std::string>{Path("a.ggp"), Path("b.ggp"), Path("c.GGP")}));
    // The page shows the central section's profile.
    const SSectionCell c = Cell();
    EXPECT_EQ(List(S::kKindList)->GetSelection(), c.kind);
    EXPECT_EQ(List(S::kProfileList)->GetSelection(), c.index + 1);
    EXPECT_NE(Text(S::kFileName).find(folder), std::string::npos);

    // A folder without profile files cannot be chosen.
    const std::string empty = Path("empty");
    ASSERT_EQ(mkdir(empty.c_str(), 0700), 0);
    prompt.answer = empty;
    document->SetModifiedFlag(false);
    ASSERT_TRUE(lvxtest::ClickButton(Page(), S::kLoadFolder));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(Cell().index, c.index);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// The preview follows the section the navigator picks, and a common polygon is shown as it is,
// not reset by being shown.
TEST_F(SectionPageTest, ThePreviewIsTheCurrentSectionsProfile) {
    CLvxInParams& in = Params();
    in.MeridionalSections() = 3;
    in.SagittalSections() = 1;
    LoadIntoList("high.ggp", PolygonFile(0.4));
    LoadIntoList("wave.ggp", SeriesFile(0.08));
    Border().SetSection(0, 0, 3, 1, SECTION_POLYGONAL, 1);
    Border().SetSection(2, 0, 3, 1, SECTION_TRIGONOMETRIC, 0);
    // The common polygon (the central section's) is one of the border's own.
    CPolyProfile& own = Border().PolyProfile();
    own.SegmentCount() = 3;
    own.UpdateSizes();
    const double ownX[] = {0, 0.25, 1}, ownY[] = {0, 0.15, 0};
    for (int k = 0; k < 3; ++k) {
        own.X().GetAt(k).SetValue(ownX[k]);
        own.Y().GetAt(k).SetValue(ownY[k]);
    }
    own.FileName().SetString("own.ggp");
    const double psc = Border().ScaleCoeffPoly().GetValue();

    AtSection(0);
    ASSERT_EQ(Cell().index, -1);
    EXPECT_EQ(Text(S::kFileName), "own.ggp") << "the common polygon is kept";
    ASSERT_EQ(view->graph->GetShapeKind(), 3);
    EXPECT_TRUE(BlackNear(0.25, 0.15 * psc));

    AtSection(-1);
    EXPECT_EQ(Text(S::kFileName), Path("high.ggp"));
    ASSERT_EQ(view->graph->GetShapeKind(), 3);
    ASSERT_EQ(Page()->GetPreviewPolygon().nodes.size(), 3u);
    EXPECT_TRUE(BlackNear(0.5, 0.4 * psc));
    EXPECT_FALSE(BlackNear(0.25, 0.15 * psc));

    AtSection(1);
    ASSERT_EQ(view->graph->GetShapeKind(), 2);
    const double pst = Border().ScaleCoeffTrig().GetValue();
    for (double x : {0.125, 0.25, 0.6})
        EXPECT_TRUE(BlackNear(x, pst * 0.08 * std::sin(2 * 3.14159265358979 * x))) << x;
    EXPECT_EQ(own.SegmentCount().GetValue(), 3) << "still the border's own polygon";
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// Bad input in every field that takes input, with the border and the input left as they were;
// the read-only fields take no typing; while a task runs nothing can be edited.
TEST_F(SectionPageTest, BadInputInEveryFieldIsRefusedAndLosesNothing) {
    struct SCase {
        int id;
        const char* text;
        const char* message;
    };
    const SCase cases[] = {
        {S::kScalePoly, "abc", "Illegal format"}, {S::kScalePoly, "3e6", "Value out of range"},
        {S::kPeriodA, "x2", "Illegal format"},    {S::kPeriodA, "600000", "Value out of range"},
        {S::kPeriodB, "1..2", "Illegal format"},  {S::kPeriodB, "-7e5", "Value out of range"},
        {S::kScaleTrig, "one", "Illegal format"}, {S::kScaleTrig, "0", "Value out of range"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " \"" + c.text + "\"");
        // The trigonometric coefficient is edited with the series kind.
        const int kind = c.id == S::kScaleTrig ? SECTION_TRIGONOMETRIC : SECTION_POLYGONAL;
        if (List(S::kKindList)->GetSelection() != kind)
            Choose(S::kKindList, kind);
        CLvxParamEdit* field = Field(Page(), c.id);
        ASSERT_TRUE(Editable(Page(), c.id));
        const std::string before = field->GetText();
        const std::vector<double> values = {
            Border().ScaleCoeffPoly().GetValue(), Border().ScaleCoeffTrig().GetValue(),
            Params().PeriodA().GetValue(), Params().PeriodB().GetValue()};
        reporter.shown.clear();
        TypeAndLeave(Page(), c.id, c.text);
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
        EXPECT_EQ((std::vector<double>{
                      Border().ScaleCoeffPoly().GetValue(), Border().ScaleCoeffTrig().GetValue(),
                      Params().PeriodA().GetValue(), Params().PeriodB().GetValue()}),
                  values);
        EXPECT_EQ(field->GetText(), before);
        EXPECT_TRUE(WholeTextSelected(field->GetEdit())) << "the text is selected for mending";
    }

    for (int id : {S::kFileName, S::kPeriod}) {
        SCOPED_TRACE(id);
        wxTextCtrl* edit = id == S::kPeriod ? Field(Page(), id)->GetEdit()
                                            : wxDynamicCast(Page()->FindWindow(id), wxTextCtrl);
        ASSERT_NE(edit, nullptr);
        const wxString before = edit->GetValue();
        ClickAt(edit, wxPoint(4, edit->GetClientSize().y / 2));
        wxUIActionSimulator sim;
        sim.Text("55");
        sim.Char(WXK_BACK);
        Pump(60ms);
        EXPECT_EQ(edit->GetValue(), before);
    }

    document->SetModifiedFlag(false);
    SetChecking(true);
    Pump(60ms);
    for (int id : {S::kKindList, S::kProfileList, S::kLoadFolder})
        EXPECT_FALSE(Page()->FindWindow(id)->IsEnabled()) << id;
    for (int id : {S::kScalePoly, S::kScaleTrig, S::kPeriodA, S::kPeriodB})
        EXPECT_FALSE(Editable(Page(), id)) << id;
    Page()->OnLoadProfileFolder();
    Page()->OnKindSelChange();
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(prompt.titles.empty()) << "no folder is asked for";
    SetChecking(false);
    Pump(60ms);
}

// The page in its host at the border view's size in the 1280 × 1024 frame, with a loaded
// profile shown: every control whole and apart from the others, every entry of the lists
// readable whole; a screenshot.
TEST_F(SectionPageTest, ThePageFitsItsHost) {
    LoadIntoList("p1.ggp", PolygonFile(0.25));
    LoadIntoList("t1.ggp", SeriesFile(0.05));
    Choose(S::kProfileList, 2);
    ASSERT_EQ(Cell().index, 1);
    Pump(150ms);
    ASSERT_TRUE(view->graph->HasShape());
    lvxtest::ExpectNotCutOff(host);
    lvxtest::ExpectNotCutOff(Page());
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "border_page_section_dependent");
    // Each entry of both lists, shown in its closed list, is whole.
    for (int kind : {SECTION_POLYGONAL, SECTION_TRIGONOMETRIC, SECTION_CUBIC_SPLINE}) {
        List(S::kKindList)->SetSelection(kind);
        lvxtest::ExpectNotCutOff(Page());
        SetCell(kind, -1);
        view->UpdateData(false);
        Pump(30ms);
        for (unsigned k = 0; k < List(S::kProfileList)->GetCount(); ++k) {
            SCOPED_TRACE(List(S::kProfileList)->GetString(k).utf8_string());
            List(S::kProfileList)->SetSelection(static_cast<int>(k));
            lvxtest::ExpectNotCutOff(Page());
        }
    }
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

} // namespace
