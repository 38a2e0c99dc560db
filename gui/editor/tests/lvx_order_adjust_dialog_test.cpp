// The adjust dialog run modally as every opener runs it, answered by script: Modify hides and
// shows ranges and colours them, the palettes are reset after the prompt, the settings are
// remembered and clamped into the next run's range, and "Done" closes without range checks.
#include "common/message_reporter.h"
#include "gui/editor/lvx_order_adjust_dialog.h"
#include "gui/editor/lvx_order_selector.h"
#include "gui/editor/lvx_owner_drawn_button.h"
#include "gui/editor/order_colors.h"
#include "gui/editor/tests/editor_test_support.h"
#include "gui/shell/lvx_up_down.h"
#include "gui/shell/view_help.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/scrolbar.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using lvxtest::ClickCheck;
using lvxtest::ClickRadio;
using lvxtest::COrderSelectionFixture;
using lvxtest::CScriptedOrderPrompts;
using lvxtest::FieldText;
using lvxtest::SetFieldText;
using lvxtest::ShownOrders;

using D = CLvxOrderAdjustDialog;

// Each test starts with nothing remembered, its own message reporter and prompts.
class OrderAdjustDialog : public ::testing::Test {
protected:
    // The remembered settings outlive a dialog, so they are dropped here as well as at the end: a
    // range stored by an earlier run would otherwise fill the fields a test expects to hold the
    // line's own range. The owner is really on screen before a test starts, since several tests
    // click, type or look for the focus.
    void SetUp() override {
        ASSERT_TRUE(lvxtest::GuiAvailable());
        CLvxOrderAdjustDialog::ForgetSavedStates();
        m_frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(300, 200));
        m_frame->Show();
        lvxtest::PumpUntil([&] { return m_frame->IsShownOnScreen(); });
    }
    // Runs even when an assertion stopped SetUp, so the frame may still be null. A script left
    // pending means a dialog that a test expected never opened; it fails this test and is then
    // dropped, so that it cannot answer a dialog of the next one.
    void TearDown() override {
        if (m_frame)
            m_frame->Destroy();
        CLvxOrderAdjustDialog::ForgetSavedStates();
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
        lvxtest::ForgetModalScript();
    }

    // Runs the dialog on a line as the openers do, `act` acting in it while it is shown.
    bool Run(CLvxOrderSelectionLine& line, bool transmitted,
             std::function<void(CLvxOrderAdjustDialog*)> act) {
        // The script is queued before the dialog opens, because the modal run below returns only
        // once the dialog has been closed.
        lvxtest::OnNextModal([act](wxDialog* d) {
            auto* dialog = dynamic_cast<CLvxOrderAdjustDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            act(dialog);
            // `act` may have closed the dialog itself, by Escape or "Done". Only a dialog that is
            // still modal gets the closing click, so a script that merely fills in fields needs no
            // closing step.
            if (dialog->IsModal())
                lvxtest::ClickButton(dialog, wxID_OK);
        });
        // Returns whether the run changed the line. The callback counts into `resultChanges`,
        // which adds up over all runs of a test.
        return RunOrderAdjustDialog(m_frame, line, transmitted, [&] { ++resultChanges; });
    }

    // Each scoped object below takes the address of the member declared just before it. Members
    // are destroyed in reverse order, so the reporter and the prompts outlive the objects that
    // point to them; keep this order.
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scopedReporter{&reporter};
    CScriptedOrderPrompts prompts;
    CScopedOrderPrompts scopedPrompts{&prompts};
    // Calls of the callback handed to each run. It is not reset between runs, so a test with a
    // table of cases compares the total.
    int resultChanges = 0;

private:
    wxFrame* m_frame = nullptr;
};

// Hide with 0 to 0 leaves every order but 0 shown, even -3, which was hidden beforehand, and the
// current order goes from 0 to 1. Show with 2 to 3 leaves just those two and makes 2 current. With
// -1 to 1 the current order 0 is still shown and stays.
TEST_F(OrderAdjustDialog, ModifyHidesOrShowsTheRangeAndMovesTheCurrentOrderOn) {
    struct SCase {
        int modeRadio;
        const char *min, *max;
        std::vector<int> shown;
        int current;
    };
    // The last case also has blanks around a number and a leading plus sign, which the fields must
    // accept.
    const SCase cases[] = {
        {D::kHide, "0", "0", {-3, -2, -1, 1, 2, 3}, 1},
        {D::kShow, "2", "3", {2, 3}, 2},
        {D::kShow, " -1 ", "+1", {-1, 0, 1}, 0},
    };
    for (const SCase& c : cases) {
        // Without this the second case would open with the first one's remembered 0 and 0 instead
        // of the -3 and 3 checked below.
        CLvxOrderAdjustDialog::ForgetSavedStates();
        COrderSelectionFixture f(-3, 3, -1, 1);
        CLvxOrderSelectionLine& line = f.selection.reflected;
        line.SetOrderHidden(-3, 1); // "Hide" shows the rest of the range again
        // Cleared after the set-up, so that the count of 1 expected below belongs to the dialog's
        // run alone.
        f.selection.changed = 0;
        const bool changed = Run(line, false, [&](CLvxOrderAdjustDialog* d) {
            EXPECT_EQ(FieldText(d, D::kMinOrder), "-3") << "the line's range to start with";
            EXPECT_EQ(FieldText(d, D::kMaxOrder), "3");
            ClickRadio(d, c.modeRadio);
            SetFieldText(d, D::kMinOrder, c.min);
            SetFieldText(d, D::kMaxOrder, c.max);
            lvxtest::ClickButton(d, D::kModify);
        });
        EXPECT_TRUE(changed) << c.min;
        EXPECT_EQ(ShownOrders(line), c.shown) << c.min;
        EXPECT_EQ(line.GetCurrentOrder(), c.current) << c.min;
        EXPECT_EQ(f.selection.changed, 1) << "every selection marked modified";
        EXPECT_TRUE(reporter.shown.empty());
    }
    // One call for each of the three cases.
    EXPECT_EQ(resultChanges, 3);
}

// The gradient runs from the full colour at both ends of the range to 40 % of it in the middle.
// For (200, 100, 50) over -2 to 2, order 0 gets 200 * 0.4 = 80 as red, and orders -1 and 1,
// halfway to the middle, get 200 * 0.7 = 140.
TEST_F(OrderAdjustDialog, AGradientColoursTheRangeAndTheButtonPreviewsIt) {
    COrderSelectionFixture f(-3, 3, -1, 1);
    CLvxOrderSelectionLine& line = f.selection.reflected;
    const ColorRef outside = line.GetColor(3);
    // One answer for the one colour prompt that pressing the button brings up; the prompt records
    // the colour it was opened with, which is checked after the run.
    prompts.colorAnswers = {MakeRgb(200, 100, 50)};
    wxImage preview;
    Run(line, false, [&](CLvxOrderAdjustDialog* d) {
        // Hide / Show is on in a fresh dialog. Turned off, Modify touches the colours only, which
        // the count of seven shown orders proves later.
        ClickCheck(d, D::kHideShow, false);
        ClickCheck(d, D::kChangeColor, true);
        lvxtest::FindChild<CLvxOwnerDrawnButton>(d, D::kSetColor)->Press();
        ClickRadio(d, D::kLightDarkLight);
        SetFieldText(d, D::kMinOrder, "-2");
        SetFieldText(d, D::kMaxOrder, "2");
        lvxtest::ClickButton(d, D::kModify);
        d->FindWindow(D::kSetColor)->SetFocus();
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "order_adjust_dialog_gradient");
        // The preview: row y of the button as an order at y of its height would be coloured.
        wxWindow* button = d->FindWindow(D::kSetColor);
        // The button is drawn into an image of its own client size while the dialog still exists;
        // the image is kept outside the script because the pixels are compared after the dialog
        // has closed.
        preview = lvxtest::Render(button->GetClientSize(), [&](wxDC& dc) {
            d->DrawColorButton(dc, wxRect(button->GetClientSize()), false);
        });
    });
    // A dialog with nothing remembered offers this colour as the preselection, and the prompt was
    // opened exactly once.
    ASSERT_EQ(prompts.preselected, std::vector<ColorRef>{MakeRgb(224, 224, 0)});
    EXPECT_EQ(line.GetColor(0), MakeRgb(80, 40, 20));
    EXPECT_EQ(line.GetColor(-1), MakeRgb(140, 70, 35));
    EXPECT_EQ(line.GetColor(1), MakeRgb(140, 70, 35));
    EXPECT_EQ(line.GetColor(-2), MakeRgb(200, 100, 50));
    EXPECT_EQ(line.GetColor(2), MakeRgb(200, 100, 50));
    EXPECT_EQ(line.GetColor(3), outside) << "outside the range";
    EXPECT_EQ(ShownOrders(line).size(), 7u) << "nothing hidden without Hide / Show";
    ASSERT_TRUE(preview.IsOk());
    const int h = preview.GetHeight();
    EXPECT_EQ(lvxtest::PixelAt(preview, 2, 0), wxColour(200, 100, 50)) << "light at the top";
    // The same function with the button's rows as the range: 0 to h in place of the lowest to the
    // highest order, and h / 2 as the order asked for.
    const ColorRef middle = CLvxOrderAdjustDialog::GradientColor(
        MakeRgb(200, 100, 50), CLvxOrderAdjustDialog::COLOR_MODE_LIGHT_DARK_LIGHT, 0, h, h / 2);
    EXPECT_EQ(lvxtest::PixelAt(preview, 2, h / 2), ToWxColour(middle)) << "dark in the middle";
    // The darkest red is 80. The bound leaves a little room, as a whole row number need not hit
    // the exact middle.
    EXPECT_LE(lvxtest::PixelAt(preview, 2, h / 2).Red(), 82);

    // A range of one order takes the colour itself.
    prompts.colorAnswers = {};
    // Only the range is typed here. The colour, the gradient mode and the state of both boxes come
    // from what the first run left remembered. Order 1 was (140, 70, 35) after that run, so the
    // full colour shows that a single order is not darkened.
    Run(line, false, [&](CLvxOrderAdjustDialog* d) {
        SetFieldText(d, D::kMinOrder, "1");
        SetFieldText(d, D::kMaxOrder, "1");
        lvxtest::ClickButton(d, D::kModify);
    });
    EXPECT_EQ(line.GetColor(1), MakeRgb(200, 100, 50));
}

// Each refusal gives one message, leaves the line as it was and reports no change. The lowest
// order is checked first against the line's range, then the highest against what remains: with 1
// as the lowest, 0 is refused as not being between 1 and 3. Text that is no integer gets a message
// without limits.
TEST_F(OrderAdjustDialog, ModifyWithNothingChosenOrARangeOutsideTheLineChangesNothing) {
    struct SCase {
        bool hideShow;
        const char *min, *max;
        std::string message;
        // Id of the field that must receive the focus, or 0 where no field is to blame and the
        // focus is not looked at.
        int focused;
    };
    const SCase cases[] = {
        {false, "-1", "1", "No settings to apply", 0},
        {true, "-4", "1", "Please enter an integer between -3 and 3.", D::kMinOrder},
        {true, "1", "0", "Please enter an integer between 1 and 3.", D::kMaxOrder},
        {true, "1x", "2", "Please enter an integer.", D::kMinOrder},
    };
    for (const SCase& c : cases) {
        // The reporter is shared by all cases, so it is emptied to make the count of one message
        // hold for this case.
        reporter.shown.clear();
        COrderSelectionFixture f(-3, 3, -1, 1);
        CLvxOrderSelectionLine& line = f.selection.reflected;
        const ColorRef color = line.GetColor(0);
        int focused = 0;
        const bool changed = Run(line, false, [&](CLvxOrderAdjustDialog* d) {
            // Both boxes are set outright, since a run starts with the boxes as the previous case
            // left them.
            ClickCheck(d, D::kChangeColor, false);
            ClickCheck(d, D::kHideShow, c.hideShow);
            SetFieldText(d, D::kMinOrder, c.min);
            SetFieldText(d, D::kMaxOrder, c.max);
            lvxtest::ClickButton(d, D::kModify);
            // The focus may arrive only after some events have been handled, so it is polled for
            // up to 1.5 seconds. The last id seen is kept for the check after the run, so a
            // timeout shows up there as a wrong id.
            if (c.focused != 0)
                lvxtest::PumpUntil(
                    [&] {
                        wxWindow* focus = wxWindow::FindFocus();
                        // No focused window counts as 0, which matches none of the awaited ids.
                        focused = focus ? focus->GetId() : 0;
                        return focused == c.focused;
                    },
                    std::chrono::milliseconds(1500));
            // Closed without reading, whatever the fields hold.
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            // Escape is handed straight to the dialog's key hook, so it does not depend on which
            // control has the focus. Once it has ended the modal run, the wrapper does not click
            // "Done" any more.
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(d);
            d->ProcessWindowEvent(escape);
        });
        EXPECT_FALSE(changed) << c.min;
        ASSERT_EQ(reporter.shown.size(), 1u) << c.min;
        EXPECT_EQ(reporter.shown[0].text, c.message);
        if (c.focused != 0) {
            EXPECT_EQ(focused, c.focused) << "the refused field has the focus";
        }
        EXPECT_EQ(ShownOrders(line).size(), 7u);
        EXPECT_EQ(line.GetColor(0), color);
    }
    EXPECT_EQ(resultChanges, 0);
}

// In a fresh dialog Hide / Show is on with Show chosen, and the colour modes are disabled although
// one of them is already chosen. Switching the boxes over must swap which group is enabled.
TEST_F(OrderAdjustDialog, TheBoxesEnableTheirModes) {
    COrderSelectionFixture f(-3, 3, -1, 1);
    Run(f.selection.reflected, false, [&](CLvxOrderAdjustDialog* d) {
        EXPECT_TRUE(d->FindWindow(D::kHide)->IsEnabled()) << "Hide / Show is checked at first";
        EXPECT_TRUE(d->FindWindow(D::kShow)->IsEnabled());
        EXPECT_TRUE(lvxtest::FindChild<wxRadioButton>(d, D::kShow)->GetValue());
        for (int id : {D::kSameForAll, D::kLightDarkLight, D::kDarkLightDark})
            EXPECT_FALSE(d->FindWindow(id)->IsEnabled()) << id;
        EXPECT_TRUE(lvxtest::FindChild<wxRadioButton>(d, D::kSameForAll)->GetValue());
        // A half-typed range does not stop the boxes.
        SetFieldText(d, D::kMinOrder, "-99");
        ClickCheck(d, D::kHideShow, false);
        ClickCheck(d, D::kChangeColor, true);
        EXPECT_FALSE(d->FindWindow(D::kHide)->IsEnabled());
        EXPECT_FALSE(d->FindWindow(D::kShow)->IsEnabled());
        for (int id : {D::kSameForAll, D::kLightDarkLight, D::kDarkLightDark})
            EXPECT_TRUE(d->FindWindow(id)->IsEnabled()) << id;
        // The typed text has to survive both clicks. -99 lies outside -3 to 3, so a range check on
        // the way would have shown a message or replaced it.
        EXPECT_EQ(FieldText(d, D::kMinOrder), "-99");
        EXPECT_TRUE(reporter.shown.empty());
    });
}

// Closing with "Done" is what stores the settings; no run here presses Modify, so the lines
// themselves stay untouched. The two lines use separate keys, and the runs alternate between them
// to show that neither overwrites the other.
TEST_F(OrderAdjustDialog, TheSettingsAreRememberedPerLineAndClampedIntoTheNextRange) {
    COrderSelectionFixture f(-5, 5, -4, 4);
    Run(f.selection.reflected, false, [&](CLvxOrderAdjustDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Adjust shown reflected orders");
        ClickRadio(d, D::kHide);
        ClickCheck(d, D::kChangeColor, true);
        ClickRadio(d, D::kDarkLightDark);
        SetFieldText(d, D::kMinOrder, "-4");
        SetFieldText(d, D::kMaxOrder, "4");
    });
    Run(f.selection.transmitted, true, [&](CLvxOrderAdjustDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Adjust shown transmitted orders");
        EXPECT_EQ(FieldText(d, D::kMinOrder), "-4") << "nothing remembered for key 1 yet";
        // The reflected run stored -4 as well, so the lowest order alone could not tell the keys
        // apart. Show does: the reflected run had chosen Hide.
        EXPECT_TRUE(lvxtest::FindChild<wxRadioButton>(d, D::kShow)->GetValue());
        SetFieldText(d, D::kMaxOrder, "1");
    });

    // The reflected range shrank to -2..2: the remembered -4..4 is clamped into it.
    f.selection.reflected.SetRange(-2, 2);
    Run(f.selection.reflected, false, [&](CLvxOrderAdjustDialog* d) {
        EXPECT_EQ(FieldText(d, D::kMinOrder), "-2");
        EXPECT_EQ(FieldText(d, D::kMaxOrder), "2");
        EXPECT_TRUE(lvxtest::FindChild<wxRadioButton>(d, D::kHide)->GetValue());
        EXPECT_TRUE(lvxtest::FindChild<wxCheckBox>(d, D::kChangeColor)->GetValue());
        EXPECT_TRUE(lvxtest::FindChild<wxRadioButton>(d, D::kDarkLightDark)->GetValue());
        EXPECT_TRUE(d->FindWindow(D::kDarkLightDark)->IsEnabled());
        // The limits of the spin control must shrink with the line's range too, and its value must
        // agree with the clamped field; otherwise the next arrow click would start from an order
        // outside the range.
        auto* spin = lvxtest::FindChild<CLvxUpDown>(d, D::kMinSpin);
        EXPECT_EQ(spin->GetMin(), -2);
        EXPECT_EQ(spin->GetMax(), 2);
        EXPECT_EQ(spin->GetValue(), -2);
        EXPECT_EQ(lvxtest::FindChild<CLvxUpDown>(d, D::kMaxSpin)->GetValue(), 2);
    });
    // The reflected runs in between left this key alone: the 1 typed earlier comes back, together
    // with the untouched -4.
    Run(f.selection.transmitted, true, [&](CLvxOrderAdjustDialog* d) {
        EXPECT_EQ(FieldText(d, D::kMinOrder), "-4");
        EXPECT_EQ(FieldText(d, D::kMaxOrder), "1");
    });
    EXPECT_EQ(resultChanges, 0) << "nothing changed";
}

// Clicks on the arrows take the lowest order from -3 up to -2 and -1 and back to -2. The arrow
// keys take the highest from a typed 2 to 3, where two further presses change nothing.
TEST_F(OrderAdjustDialog, TheSpinsSetTheirFieldsIntegerWithinTheLimits) {
    COrderSelectionFixture f(-3, 3, -1, 1);
    Run(f.selection.reflected, false, [&](CLvxOrderAdjustDialog* d) {
        auto* spin = lvxtest::FindChild<CLvxUpDown>(d, D::kMinSpin);
        ASSERT_NE(spin, nullptr);
        // The upper arrow fills the top half and the lower arrow the bottom half, so a quarter and
        // three quarters of the height hit their middles.
        const wxSize size = spin->GetClientSize();
        // Two clicks on the upper arrow, one on the lower.
        for (int y : {size.y / 4, size.y / 4, size.y * 3 / 4}) {
            // Each click is waited for by watching the text change, so that the next one starts
            // from a settled value and none is lost.
            const std::string before = FieldText(d, D::kMinOrder);
            lvxtest::MouseClickAt(spin, wxPoint(size.x / 2, y));
            lvxtest::PumpUntil([&] { return FieldText(d, D::kMinOrder) != before; },
                               std::chrono::milliseconds(1500));
        }
        EXPECT_EQ(FieldText(d, D::kMinOrder), "-2");
        // A typed value is where the spin goes on from; the arrow keys in the field turn it,
        // and it stops at the limit.
        SetFieldText(d, D::kMaxOrder, "2");
        auto* field = lvxtest::FindChild<wxTextCtrl>(d, D::kMaxOrder);
        field->SetFocus();
        // Simulated keys go to whichever window has the focus, so typing must not start before the
        // field has it.
        ASSERT_TRUE(lvxtest::PumpUntil([&] { return wxWindow::FindFocus() == field; },
                                       std::chrono::milliseconds(2000)));
        wxUIActionSimulator keys;
        for (int i = 0; i < 3; ++i) {
            keys.Char(WXK_UP);
            lvxtest::Pump(std::chrono::milliseconds(30));
        }
        EXPECT_TRUE(lvxtest::PumpUntil([&] { return FieldText(d, D::kMaxOrder) == "3"; },
                                       std::chrono::milliseconds(1500)));
        EXPECT_EQ(lvxtest::FindChild<CLvxUpDown>(d, D::kMaxSpin)->GetValue(), 3);
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(spin), "order_adjust_spin");
    });
    // A second dialog, never shown, reads back what "Done" stored under the reflected key. It gets
    // the same limits as the run before it loads, so the stored -2 and 3 fit, and it is gone again
    // as soon as the settings are copied out.
    const CLvxOrderAdjustDialog::SavedState s = [&] {
        CLvxOrderAdjustDialog probe(nullptr);
        probe.SetOrderLimits(-3, 3);
        probe.LoadState(CLvxOrderAdjustDialog::kReflectedKey);
        return probe.GetSettings();
    }();
    EXPECT_EQ(s.minOrder, -2);
    EXPECT_EQ(s.maxOrder, 3);
}

// "Done" neither checks nor alters the range; clamping happens only when a later run opens.
TEST_F(OrderAdjustDialog, DoneTakesAnOutOfRangeFieldWithoutAMessageAndRemembersIt) {
    COrderSelectionFixture f(-3, 3, -1, 1);
    Run(f.selection.reflected, false, [&](CLvxOrderAdjustDialog* d) {
        SetFieldText(d, D::kMinOrder, "-50");
        SetFieldText(d, D::kMaxOrder, "70");
        // Pressed inside the script, unlike in most tests, so that the next line can check that
        // the refused-looking values did not keep the dialog open.
        lvxtest::ClickButton(d, wxID_OK);
        EXPECT_FALSE(d->IsModal()) << "closed";
    });
    EXPECT_TRUE(reporter.shown.empty());
    // Remembered as typed: a wide enough range shows them, a narrower one clamps them.
    f.selection.reflected.SetRange(-100, 100);
    // -50 and 70 fit into -100 to 100 and appear unchanged. Had they been clamped when stored, -3
    // and 3 would be here.
    Run(f.selection.reflected, false, [&](CLvxOrderAdjustDialog* d) {
        EXPECT_EQ(FieldText(d, D::kMinOrder), "-50");
        EXPECT_EQ(FieldText(d, D::kMaxOrder), "70");
    });
}

// The button chooses which palette is used, while the line being edited is the one that gets it
// and the one the question names. So the reflected palette pressed for the transmitted line asks
// about transmitted orders and then gives them reflected colours. Answering No leaves the line and
// the result flag alone.
TEST_F(OrderAdjustDialog, APaletteResetFillsTheEditedLineAfterThePrompt) {
    struct SCase {
        bool transmittedLine;
        int button;
        EMessageAnswer answer;
        ColorRef plusOne; // the colour of order +1 afterwards
        const char* prompt;
    };
    const ColorRef reflectedPlusOne = MakeRgb(253, 150, 150);
    const ColorRef transmittedPlusOne = MakeRgb(253, 253, 150);
    // Differs from order +1 in both palettes, so a line that was refilled can be told from one
    // that was not.
    const ColorRef mine = MakeRgb(1, 1, 1);
    const char* reflectedPrompt =
        "The palette for reflected orders will be\ncompletely replaced. Are you sure?";
    const char* transmittedPrompt =
        "The palette for transmitted orders will be\ncompletely replaced. Are you sure?";
    const SCase cases[] = {
        {true, D::kReflectedPalette, EMessageAnswer::Yes, reflectedPlusOne, transmittedPrompt},
        {true, D::kReflectedPalette, EMessageAnswer::No, mine, transmittedPrompt},
        {false, D::kTransmittedPalette, EMessageAnswer::Yes, transmittedPlusOne, reflectedPrompt},
        {false, D::kReflectedPalette, EMessageAnswer::Yes, reflectedPlusOne, reflectedPrompt},
    };
    for (const SCase& c : cases) {
        reporter.shown.clear();
        reporter.answers = {c.answer};
        // Both lines span -3 to 3, so order 1 exists on each and can carry the marker colour.
        COrderSelectionFixture f(-3, 3, -3, 3);
        CLvxOrderSelectionLine& line =
            c.transmittedLine ? f.selection.transmitted : f.selection.reflected;
        CLvxOrderSelectionLine& other =
            c.transmittedLine ? f.selection.reflected : f.selection.transmitted;
        line.SetColor(1, mine);
        other.SetColor(1, mine);
        const bool changed = Run(line, c.transmittedLine, [&](CLvxOrderAdjustDialog* d) {
            lvxtest::ClickButton(d, c.button);
        });
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_EQ(reporter.shown[0].text, c.prompt);
        EXPECT_EQ(reporter.shown[0].buttons, EMessageButtons::YesNo);
        EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Question);
        EXPECT_EQ(line.GetColor(1), c.plusOne);
        EXPECT_EQ(other.GetColor(1), mine) << "the other line keeps its colours";
        EXPECT_EQ(changed, c.answer == EMessageAnswer::Yes);
    }
}

// A click in the dialog's own strip acts on the line at once, without Modify, and marks the run as
// changed.
TEST_F(OrderAdjustDialog, TheStripClickChangesTheLineAndItsBarFollowsTheStrip) {
    COrderSelectionFixture f(-20, 20, -1, 1);
    CLvxOrderSelectionLine& line = f.selection.reflected;
    const bool changed = Run(line, false, [&](CLvxOrderAdjustDialog* d) {
        CLvxOrderSelector* strip = d->GetStrip();
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->IsHighlighted());
        EXPECT_EQ(strip->GetLine(), &line);
        EXPECT_EQ(d->GetScroll().GetLow(), -20);
        EXPECT_EQ(d->GetScroll().GetHigh(), 20);
        EXPECT_EQ(d->GetScroll().GetPosition(), 0) << "centred on the current order";
        // A click on the cell right of the middle one.
        const int middle = strip->GetClientSize().x / 2;
        // The current order's cell lies centred, so 30 pixels to the right of the middle is
        // already in the next cell, that of order 1.
        lvxtest::MouseClickAt(strip, wxPoint(middle + 30, 5));
        EXPECT_TRUE(
            lvxtest::PumpUntil([&] { return d->IsChanged(); }, std::chrono::milliseconds(2000)));
        EXPECT_EQ(line.GetCurrentOrder(), 1);
        // The bar scrolls the strip by a page.
        wxScrollEvent page(wxEVT_SCROLL_PAGEDOWN, D::kScrollBar, 0, wxHORIZONTAL);
        page.SetEventObject(d->FindWindow(D::kScrollBar));
        d->FindWindow(D::kScrollBar)->ProcessWindowEvent(page);
        // Strip and scroll state must agree after the page; moving only one would leave the bar
        // showing a place the strip is not at.
        EXPECT_EQ(strip->GetScrollPosition(), 5);
        EXPECT_EQ(d->GetScroll().GetPosition(), 5);
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(resultChanges, 1);
}

TEST_F(OrderAdjustDialog, F1OpensItsTopic) {
    std::vector<std::string> topics;
    // The opener is global, and this one writes into a local vector. The previous one is put back
    // after the run, before that vector goes away.
    FHelpTopicOpener old = SetHelpTopicOpener([&](const std::string& topic) {
        topics.push_back(topic);
        return true;
    });
    COrderSelectionFixture f(-3, 3, -1, 1);
    Run(f.selection.reflected, false, [&](CLvxOrderAdjustDialog* d) {
        wxKeyEvent f1(wxEVT_CHAR_HOOK);
        f1.m_keyCode = WXK_F1;
        f1.SetEventObject(d);
        d->ProcessWindowEvent(f1);
    });
    SetHelpTopicOpener(old);
    EXPECT_EQ(topics, std::vector<std::string>{"Picture-of-Orders.html"});
}

// The whole dialog must fit a screen of 1280 by 1024, with no control cut off at its edges.
TEST_F(OrderAdjustDialog, EveryControlLiesInsideTheDialogOnTheScreen) {
    COrderSelectionFixture f(-3, 3, -1, 1);
    Run(f.selection.reflected, false, [&](CLvxOrderAdjustDialog* d) {
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "order_adjust_dialog");
        EXPECT_LE(d->GetSize().x, 1280);
        EXPECT_LE(d->GetSize().y, 1024);
        lvxtest::ExpectControlsInside(d);
    });
}

} // namespace
