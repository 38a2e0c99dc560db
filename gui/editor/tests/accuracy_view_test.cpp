// The accuracy view in the real main frame, beside the scanning view (view 5), over the
// program's project document, as a person uses it: a new project's options, the solver type
// with the number of terms L and the scanning plan it rewrites, the conductivity with the
// mountings it takes away, the spins of N and L, a task's busy state, the layout and bad input
// in both fields.
#include "common/storage.h"
#include "gui/editor/accuracy_view_rules.h"
#include "gui/editor/lvx_accuracy_dialog_view.h"
#include "gui/editor/tests/scanning_view_test_support.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/lvx_up_down.h"
#include "gui/view3d/picture/lvx3d_picture.h"
#include "model/param_codes.h"
#include "model/scan_int.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lvxtest::Pump;
using lvxtest::PumpUntil;
using V = CLvxAccuracyDialogView;

class AccuracyView : public lvxtest::ScanningViewTest {
protected:
    void RegisterViews(SViewFactories& views) override {
        ScanningViewTest::RegisterViews(views);
        views.rightPane[V::kViewId] = [](wxWindow* parent) { return new V(parent); };
    }
    void SetUp() override {
        ScanningViewTest::SetUp();
        if (HasFatalFailure())
            return;
        view = ShowAccuracy();
        ASSERT_NE(view, nullptr);
        // A new project posts notices of its own making; they are not this view's.
        reporter.shown.clear();
        frame->ClearStatusView();
    }

    // "Solver optimizing".
    V* ShowAccuracy() { return ShowGeneralItem<V>(0); }

    CLvxParamEdit* Field(int id) const { return view->GetField(id); }
    std::string Text(int id) const { return Field(id)->GetText(); }
    wxToggleButton* Button(int id) const { return view->GetButton(id); }
    bool Pressed(int id) const { return Button(id)->GetValue(); }
    int L() const { return Params().GreenTerms().GetValue(); }
    int N() const { return Params().CollocationPoints().GetValue(); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const SMessageBox& box : reporter.shown)
            texts.push_back(box.text);
        return texts;
    }

    // A click on a push-like button as the toolkit reports it: the button toggles, then its
    // handler runs.
    void Toggle(int id) {
        wxToggleButton* button = Button(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->IsEnabled()) << id;
        button->SetValue(!button->GetValue());
        wxCommandEvent click(wxEVT_TOGGLEBUTTON, id);
        click.SetEventObject(button);
        click.SetInt(button->GetValue() ? 1 : 0);
        button->ProcessWindowEvent(click);
        Pump(30ms);
    }
    // A click on a check box: its state turned and its click event.
    void Tick(int id) {
        wxCheckBox* box = view->GetCheck(id);
        ASSERT_NE(box, nullptr) << id;
        box->SetValue(!box->GetValue());
        wxCommandEvent click(wxEVT_CHECKBOX, id);
        click.SetInt(box->GetValue() ? 1 : 0);
        click.SetEventObject(box);
        box->ProcessWindowEvent(click);
        Pump(30ms);
    }
    // Focus into a field and its text replaced, as typed; then the focus goes to a button.
    void TypeAndLeave(int id, const std::string& text) {
        CLvxParamEdit* field = Field(id);
        field->GetEdit()->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == field->GetEdit(); }, 2s));
        field->GetEdit()->SelectAll();
        field->GetEdit()->WriteText(wxString::FromUTF8(text));
        wxToggleButton* away = Button(kAccuracyConvergence);
        const size_t messages = reporter.shown.size();
        away->SetFocus();
        PumpUntil([&] { return wxWindow::FindFocus() == away || reporter.shown.size() > messages; },
                  2s);
        Pump(150ms);
    }
    // One step of a field's spin, as a click on its arrow.
    void Spin(int id, int direction) {
        CLvxUpDown* spin = Field(id)->GetSpin();
        ASSERT_NE(spin, nullptr) << id;
        spin->Step(direction);
        Pump(30ms);
    }
    // The separating solver with the conductivity of the penetrating one kept perfect: no light
    // reaches the substrate, so only reflected orders count.
    void Separating() {
        if (!Pressed(kAccuracyPerfect))
            Toggle(kAccuracyPerfect);
        Toggle(kAccuracySeparating);
        ASSERT_EQ(Params().CalculationMode().GetValue(), CALCULATION_SEPARATING);
    }
    // A value the byte form of an input may carry below the field's own range.
    void ReadCollocationPoints(int n) {
        CStorage stream;
        stream << n;
        stream.Rewind();
        Params().CollocationPoints().Read(&stream);
    }
    bool WholeTextSelected(int id) const {
        wxTextCtrl* edit = Field(id)->GetEdit();
        long from = 0, to = 0;
        edit->GetSelection(&from, &to);
        return wxWindow::FindFocus() == edit && from == 0 && to == edit->GetLastPosition() &&
               to > 0;
    }

    V* view = nullptr;
};

TEST_F(AccuracyView, ANewProjectShowsItsOptionsAndNoPictureTools) {
    EXPECT_EQ(ShownView(), V::kViewId);
    // The penetrating solver with the finite conductivity, the Gauss algorithm only.
    EXPECT_TRUE(Pressed(kAccuracyPenetrating));
    EXPECT_FALSE(Pressed(kAccuracySeparating));
    EXPECT_TRUE(Pressed(kAccuracyFinite));
    EXPECT_FALSE(Pressed(kAccuracyPerfect));
    EXPECT_TRUE(Pressed(kAccuracyGauss));
    EXPECT_FALSE(Button(kAccuracyGauss)->IsEnabled());
    EXPECT_FALSE(Button(kAccuracyFom)->IsEnabled());
    EXPECT_TRUE(Pressed(kAccuracyConvergence));
    EXPECT_TRUE(Pressed(kAccuracyEqualS));
    EXPECT_FALSE(Pressed(kAccuracyEqualX));
    EXPECT_TRUE(view->GetCheck(kAccuracyCache)->GetValue());
    EXPECT_TRUE(view->GetCheck(kAccuracyParalleling)->GetValue());
    EXPECT_FALSE(view->GetCheck(kAccuracyNearField)->GetValue());
    EXPECT_EQ(Text(kAccuracyCollocation), "100");
    EXPECT_EQ(Text(kAccuracyTerms), "50");
    EXPECT_EQ(Field(kAccuracyCollocation)->GetSpin()->GetValue(), 100);
    EXPECT_EQ(Field(kAccuracyTerms)->GetSpin()->GetValue(), 50);
    EXPECT_EQ(Plan().defaultN, 100);
    EXPECT_EQ(Plan().defaultL, 50);

    // The switches change their parameters alone.
    Tick(kAccuracyNearField);
    EXPECT_EQ(Params().NearZoneOut().GetValue(), 1);
    Tick(kAccuracyCache);
    EXPECT_EQ(Params().EnableCache().GetValue(), SWITCH_OFF);
    Toggle(kAccuracyConvergence);
    EXPECT_EQ(Params().AcceleratingConvergence().GetValue(), SWITCH_OFF);
    Toggle(kAccuracyEqualX);
    EXPECT_EQ(Params().IntegrationStepType().GetValue(), INTEGRATION_EQUAL_X);
    EXPECT_TRUE(Pressed(kAccuracyEqualX));
    EXPECT_FALSE(Pressed(kAccuracyEqualS));
    EXPECT_TRUE(document->IsModified());

    // Shown after a view with a picture, it takes the picture tools away.
    ShowView(CMainFrame::kEmptyViewId);
    EnablePictureToolCommands(frame);
    ASSERT_EQ(frame->GetCommandState(CLvx3DPicture::kCommandRotate), 1);
    ShowAccuracy();
    for (int id : {32782, 32779, 32780, 32781, 32794, 32815})
        EXPECT_EQ(frame->GetCommandState(id), 0) << id;
    EXPECT_FALSE(frame->IsCommandEnabled(CLvx3DPicture::kCommandRotate));

    lvxtest::ExpectNotCutOff(view);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "accuracy_view");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// Each place follows its own rule for L: the Separating button the kernel's count of
// propagating orders, the Penetrating button half of N truncated, the N spin half of N rounded
// up.
TEST_F(AccuracyView, TheSolverTypesSetLByTheirRules) {
    // λ 800 nm at 40° on a period of 3.5 µm: sin θm = 0.643 + 0.229 m, reflected orders
    // -7 ... 1.
    Params().Period().SetValueIn(3.5, LENGTH_UNIT_MKM);
    Params().Frequency().SetValue(1000.0 / 3.5);
    Toggle(kAccuracyPerfect);
    ASSERT_EQ(Params().CountPropagatingOrders(), 7);
    Toggle(kAccuracySeparating);
    EXPECT_EQ(L(), 8);
    EXPECT_EQ(Text(kAccuracyTerms), "8");
    EXPECT_EQ(Plan().defaultL, 8);
    EXPECT_TRUE(Pressed(kAccuracySeparating));
    EXPECT_FALSE(Pressed(kAccuracyPenetrating));
    // The algorithm is free again, still Gauss.
    EXPECT_TRUE(Button(kAccuracyGauss)->IsEnabled());
    EXPECT_TRUE(Button(kAccuracyFom)->IsEnabled());
    EXPECT_TRUE(Pressed(kAccuracyGauss));
    EXPECT_EQ(Params().AlgorithmType().GetValue(), ALGORITHM_GAUSS);

    // 101 points, FOM, then Penetrating: L 50, Gauss again and no choice of algorithm.
    TypeAndLeave(kAccuracyCollocation, "101");
    ASSERT_EQ(N(), 101);
    Toggle(kAccuracyFom);
    ASSERT_EQ(Params().AlgorithmType().GetValue(), ALGORITHM_FOM);
    Toggle(kAccuracyPenetrating);
    EXPECT_EQ(L(), 50);
    EXPECT_EQ(Text(kAccuracyTerms), "50");
    EXPECT_EQ(Params().AlgorithmType().GetValue(), ALGORITHM_GAUSS);
    EXPECT_TRUE(Pressed(kAccuracyGauss));
    EXPECT_FALSE(Pressed(kAccuracyFom));
    EXPECT_FALSE(Button(kAccuracyGauss)->IsEnabled());
    EXPECT_FALSE(Button(kAccuracyFom)->IsEnabled());

    // The N spin: 102 gives 51, 103 gives 52; the plan follows both.
    for (int expected : {51, 52}) {
        Spin(kAccuracyCollocation, +1);
        EXPECT_EQ(L(), expected);
        EXPECT_EQ(Text(kAccuracyTerms), std::to_string(expected));
        EXPECT_EQ(Plan().defaultL, expected);
        EXPECT_EQ(Plan().defaultN, N());
    }
    EXPECT_EQ(N(), 103);
    EXPECT_EQ(Text(kAccuracyCollocation), "103");

    // A second click on the checked button changes nothing.
    Toggle(kAccuracyPenetrating);
    EXPECT_EQ(L(), 52);
    EXPECT_TRUE(Pressed(kAccuracyPenetrating));

    EXPECT_FALSE(view->IsSolverTypeGuarded());
    EXPECT_TRUE(Messages().empty()) << Messages().front();

    // Fewer points than propagating orders: L is N. (Five points, below the field's range, as
    // an input's byte form may carry them; the scanning view, whose default N follows, says
    // so.)
    ReadCollocationPoints(5);
    Toggle(kAccuracySeparating);
    EXPECT_EQ(L(), 5);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please enter a value between 10 and 10000"});
}

TEST_F(AccuracyView, TheConductivityCarriesOverBetweenTheSolverTypes) {
    for (int conductivity : {CONDUCTIVITY_FINITE, CONDUCTIVITY_PERFECT}) {
        SCOPED_TRACE(conductivity);
        const int button = conductivity == CONDUCTIVITY_FINITE ? kAccuracyFinite : kAccuracyPerfect;
        const int other = conductivity == CONDUCTIVITY_FINITE ? kAccuracyPerfect : kAccuracyFinite;
        // Both ways: the one not chosen first, then the one to keep.
        Toggle(other);
        Toggle(button);
        ASSERT_EQ(Params().ResonanceCalculationMode().GetValue(), conductivity);
        Toggle(kAccuracySeparating);
        EXPECT_EQ(Params().NormalCalculationMode().GetValue(), conductivity);
        EXPECT_TRUE(Pressed(button));
        EXPECT_FALSE(Pressed(other));
        Toggle(kAccuracyPenetrating);
        EXPECT_EQ(Params().ResonanceCalculationMode().GetValue(), conductivity);
        EXPECT_TRUE(Pressed(button));
    }
}

TEST_F(AccuracyView, PerfectConductivityTakesTheBraggAndBlazedMountingsAway) {
    for (int mounting : {MOUNTING_BRAGG, MOUNTING_BLAZED}) {
        SCOPED_TRACE(mounting);
        if (Pressed(kAccuracyPerfect))
            Toggle(kAccuracyFinite);
        // Both available, as over a lossless substrate with a blaze candidate.
        Params().SetControlFlag(CLvxInParams::FLAG_MOUNTING_BRAGG, 1);
        Params().SetControlFlag(CLvxInParams::FLAG_MOUNTING_BLAZED, 1);
        Params().MountingType().SetValue(mounting);
        frame->ClearStatusView();
        Toggle(kAccuracyPerfect);
        EXPECT_EQ(Params().GetControlFlag(CLvxInParams::FLAG_MOUNTING_BRAGG), 0);
        EXPECT_EQ(Params().GetControlFlag(CLvxInParams::FLAG_MOUNTING_BLAZED), 0);
        EXPECT_EQ(Params().MountingType().GetValue(), MOUNTING_GENERAL);
        const std::string status = StatusText();
        for (const char* notice : {"A Bragg optical mounting is not available now.",
                                   "A Blazed optical mounting is not available now.",
                                   "Optical mounting has been automatically set to General"})
            EXPECT_NE(status.find(notice), std::string::npos) << notice << " in\n" << status;
    }
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(AccuracyView, TheSpinsKeepLAtMostNAndNWithinItsRange) {
    Separating();
    TypeAndLeave(kAccuracyTerms, "8");
    TypeAndLeave(kAccuracyCollocation, "10");
    ASSERT_EQ(N(), 10);
    ASSERT_EQ(L(), 8);
    for (int expected : {9, 10, 10, 10}) {
        Spin(kAccuracyTerms, +1);
        EXPECT_EQ(L(), expected);
        EXPECT_EQ(Text(kAccuracyTerms), std::to_string(expected)) << "the field as the store";
        EXPECT_EQ(Field(kAccuracyTerms)->GetSpin()->GetValue(), expected);
    }
    EXPECT_EQ(Plan().defaultL, 10);
    Spin(kAccuracyTerms, -1);
    EXPECT_EQ(L(), 9);

    // N does not go below 10, nor, under the separating solver, below L.
    Spin(kAccuracyCollocation, -1);
    EXPECT_EQ(N(), 10);
    EXPECT_EQ(Text(kAccuracyCollocation), "10");
    TypeAndLeave(kAccuracyTerms, "10");
    TypeAndLeave(kAccuracyCollocation, "20");
    TypeAndLeave(kAccuracyTerms, "20");
    Spin(kAccuracyCollocation, -1);
    EXPECT_EQ(N(), 20);
    EXPECT_EQ(Text(kAccuracyCollocation), "20");
    // Nor above 10000.
    TypeAndLeave(kAccuracyCollocation, "10000");
    ASSERT_EQ(N(), 10000);
    Spin(kAccuracyCollocation, +1);
    EXPECT_EQ(N(), 10000);
    EXPECT_EQ(Text(kAccuracyCollocation), "10000");
    EXPECT_EQ(Plan().defaultN, 10000);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// The plan's ranges of "Number of collocation points" and of "Maximal number of +/- terms or
// orders" follow L, a scan of N keeps its steps, and the scanning view shows what changed.
TEST_F(AccuracyView, TheSolverTypeRewritesTheScanRangesOfNAndLAndTheScanningViewShowsThem) {
    const std::string terms = "1d scannings/Maximal number of  +/- terms or orders/Scan range 1";
    ReplacePlan([](CScanParams& plan) {
        // With its own N and L: the plan's defaults would stand for them otherwise.
        ASSERT_TRUE(ScanInt_InsertRange(&plan, SCAN_INT_COLLOCATION_POINTS, 100, 1000, 100, 150, 40,
                                        true, true, 18));
        ASSERT_TRUE(
            ScanInt_InsertRange(&plan, SCAN_INT_TERM_COUNT, 10, 20, 2, 150, 40, false, false, 19));
    });
    ASSERT_NE(ShowTheView(), nullptr);
    ASSERT_TRUE(Select(terms));
    EXPECT_EQ(ScanningViewTest::Text(CLvxScanningView::kStart), "10");
    ShowAccuracy();

    const auto expectRanges = [&](int L, bool termsShown) {
        int start = 0, end = 0, step = 0, n = 0, l = 0;
        ASSERT_TRUE(ScanInt_GetRange(&Plan(), SCAN_INT_TERM_COUNT, 0, &start, &end, &step, &n, &l,
                                     nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(start, L);
        EXPECT_EQ(end, L);
        EXPECT_EQ(l, L);
        int steps = 0;
        ASSERT_TRUE(ScanInt_GetRangeStepCount(&Plan(), SCAN_INT_TERM_COUNT, 0, &steps, nullptr));
        EXPECT_EQ(steps, 1);
        const ScanIntRange& points = Plan().intTables[SCAN_INT_COLLOCATION_POINTS].ranges[0];
        EXPECT_EQ(points.start, 100);
        EXPECT_EQ(points.end, 1000);
        EXPECT_EQ(points.N, L);
        ASSERT_TRUE(
            ScanInt_GetRangeStepCount(&Plan(), SCAN_INT_COLLOCATION_POINTS, 0, &steps, nullptr));
        EXPECT_EQ(steps, 10) << "N from 100 to 1000 by 100";
        if (!termsShown)
            return;
        // The scanning view, hidden, shows the range as it is now.
        EXPECT_EQ(ScanningViewTest::Text(CLvxScanningView::kStart), std::to_string(L));
        EXPECT_EQ(ScanningViewTest::Text(CLvxScanningView::kEnd), std::to_string(L));
    };
    Separating();
    {
        SCOPED_TRACE("Separating");
        expectRanges(L(), true);
    }
    Toggle(kAccuracyPenetrating);
    ASSERT_EQ(L(), 50);
    {
        SCOPED_TRACE("Penetrating");
        expectRanges(50, true);
    }
    // Shown again, the scanning view stores nothing older over them.
    ASSERT_NE(ShowTheView(), nullptr);
    ASSERT_TRUE(Select("1d scannings/Number of collocation points/Scan range 1"));
    expectRanges(50, false);
}

TEST_F(AccuracyView, WhileATaskRunsEveryControlIsDisabled) {
    Separating();
    SetChecking(true);
    Pump(50ms);
    for (int id :
         {kAccuracyPenetrating, kAccuracySeparating, kAccuracyGauss, kAccuracyFom, kAccuracyPerfect,
          kAccuracyFinite, kAccuracyConvergence, kAccuracyEqualS, kAccuracyEqualX})
        EXPECT_FALSE(Button(id)->IsEnabled()) << id;
    for (int id : {kAccuracyCache, kAccuracyParalleling, kAccuracyNearField})
        EXPECT_FALSE(view->GetCheck(id)->IsEnabled()) << id;
    for (int id : {kAccuracyCollocation, kAccuracyTerms}) {
        EXPECT_FALSE(Field(id)->GetEdit()->IsEditable()) << id;
        EXPECT_FALSE(Field(id)->GetSpin()->IsEnabled()) << id;
    }
    // A click the desktop would not let through changes nothing either.
    const int before = L();
    wxCommandEvent click(wxEVT_TOGGLEBUTTON, kAccuracyPenetrating);
    click.SetEventObject(Button(kAccuracyPenetrating));
    Button(kAccuracyPenetrating)->ProcessWindowEvent(click);
    EXPECT_EQ(Params().CalculationMode().GetValue(), CALCULATION_SEPARATING);
    EXPECT_EQ(L(), before);
    EXPECT_FALSE(Pressed(kAccuracyPenetrating));
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(view), "accuracy_view_busy");

    SetChecking(false);
    Pump(50ms);
    for (int id : {kAccuracyPenetrating, kAccuracySeparating, kAccuracyGauss, kAccuracyFom})
        EXPECT_TRUE(Button(id)->IsEnabled()) << id;
    EXPECT_TRUE(Field(kAccuracyTerms)->GetEdit()->IsEditable());
    Toggle(kAccuracyPenetrating);
    EXPECT_FALSE(Button(kAccuracyGauss)->IsEnabled()) << "the penetrating solver's algorithm";
    EXPECT_TRUE(Button(kAccuracyPerfect)->IsEnabled());
}

// One bad text in one field: the message it gets.
struct SBadInput {
    int id;
    const char* text;
    const char* message;
};

// A name after the number that is no unit is a format error as a text that is no number; a
// number of collocation points below L is not stored and not refused (the exchange's rule).
TEST_F(AccuracyView, BadInputInBothFieldsGetsItsMessageAndLosesNothing) {
    constexpr const char* kFormat = "Illegal format";
    constexpr const char* kRange = "Value out of range";
    const SBadInput cases[] = {
        {kAccuracyCollocation, "abc", kFormat},  {kAccuracyCollocation, "500 parsec", kFormat},
        {kAccuracyCollocation, "20000", kRange}, {kAccuracyTerms, "abc", kFormat},
        {kAccuracyTerms, "5 parsec", kFormat},   {kAccuracyTerms, "101", kRange},
        {kAccuracyTerms, "-1", kRange},
    };
    for (const SBadInput& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " \"" + c.text + "\"");
        const int n = N(), l = L();
        const std::string before = Text(c.id);
        reporter.shown.clear();
        TypeAndLeave(c.id, c.text);
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(N(), n);
        EXPECT_EQ(L(), l);
        EXPECT_EQ(Text(c.id), before);
        EXPECT_TRUE(WholeTextSelected(c.id));
    }
}

} // namespace
