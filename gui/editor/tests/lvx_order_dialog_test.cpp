// The order dialog inside an owner, as a view hosts it: clicks in the strips and "Select"
// choose what the pictures highlight, a strip's menu that hid the highlighted order falls back
// to the incident radiation, empty lines are disabled, the scroll bars move the strips, the
// keys never close it, and "Adjust..." opens the adjust dialog on its line.
#include "gui/editor/lvx_order_adjust_dialog.h"
#include "gui/editor/lvx_order_dialog.h"
#include "gui/editor/lvx_order_selector.h"
#include "gui/editor/tests/editor_test_support.h"
#include "gui/shell/lvx_command_ids.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/tglbtn.h>

#include <memory>

namespace {

using lvxtest::COrderSelectionFixture;
using lvxtest::CScriptedOrderPrompts;

using D = CLvxOrderDialog;
using A = CLvxOrderAdjustDialog;

// The owner view: its refresh rebuilds from the selection and calls the dialog back, as the
// views do.
class COwner : public wxPanel, public CDataExchangeBase {
public:
    explicit COwner(wxWindow* parent) : wxPanel(parent) {}
    // Acts only when data goes to the controls and once the dialog is known. The pointer is set
    // after the dialog's constructor has returned, so a refresh before that is harmless and is not
    // counted.
    bool UpdateData(bool save) override {
        if (!save && dialog) {
            ++refreshes;
            dialog->SyncScrollBars();
            dialog->UpdateData(false);
        }
        return true;
    }
    // Not owned here: the dialog is a child window of this panel and is destroyed with it.
    CLvxOrderDialog* dialog = nullptr;
    int refreshes = 0;
};

// The main window with an owner that holds the dialog; the main window counts the commands it
// receives.
class COrderDialogFixture : public ::testing::Test {
protected:
    // Builds the window chain from the main frame through the owner to the dialog, over a
    // selection with the given ranges. It is a plain function rather than SetUp because each test
    // needs other ranges. A failed assertion returns from here only, which can leave the members
    // null.
    void Make(int reflectedMin, int reflectedMax, int transmittedMin, int transmittedMax) {
        ASSERT_TRUE(lvxtest::GuiAvailable());
        CLvxOrderAdjustDialog::ForgetSavedStates();
        // The dialog keeps working on this selection through the pointer it is given, so the
        // fixture holds it for the whole test.
        f = std::make_unique<COrderSelectionFixture>(reflectedMin, reflectedMax, transmittedMin,
                                                     transmittedMax);
        main = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(500, 260));
        // Makes this frame the application's main window, the one that the commands sent by the
        // dialog are expected to reach.
        wxTheApp->SetTopWindow(main);
        // Records the id and the sender of each menu command that arrives at the frame, so a test
        // can check both what was sent and by whom.
        main->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            mainCommands.push_back(e.GetId());
            commandObject = e.GetEventObject();
        });
        owner = new COwner(main);
        dialog = new CLvxOrderDialog(owner, &f->selection);
        owner->dialog = dialog;
        dialog->SetResultOrdersChanged([this] { ++resultChanges; });
        dialog->Move(10, 10);
        main->Show();
        lvxtest::PumpUntil([&] { return dialog->IsShownOnScreen(); });
        // The first refresh, as a view does when it appears. It counts as one, which is why tests
        // compare against a count taken earlier instead of starting from zero.
        owner->UpdateData(false);
        lvxtest::Pump(std::chrono::milliseconds(50));
    }
    // The application lets go of the frame before it is destroyed, so no pointer to a dying window
    // stays behind. The frame takes the owner and the dialog with it.
    void TearDown() override {
        if (main) {
            wxTheApp->SetTopWindow(nullptr);
            main->Destroy();
        }
        CLvxOrderAdjustDialog::ForgetSavedStates();
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
        lvxtest::ForgetModalScript();
    }
    CLvxOrderSelection& Selection() { return f->selection; }
    // The "Select" toggle is down exactly while the incident radiation is what is highlighted.
    bool Pressed() { return lvxtest::FindChild<wxToggleButton>(dialog, D::kSelect)->GetValue(); }
    // The middle of a strip's cell of an order, in the strip's client coordinates.
    static wxPoint CellMiddle(CLvxOrderSelector* strip, int order) {
        // The geometry gives a cell's left edge in the coordinates of the whole strip. Adding 20
        // goes to the middle of the cell, and taking off the left edge of the view turns that into
        // a position in the window, so the result stays right after scrolling.
        const COrderStripGeometry& g = strip->Geometry();
        return wxPoint(g.OrderToX(order) + 20 - g.viewLeft, strip->GetClientSize().y / 2);
    }
    // A command the strip would queue after its menu changed its line.
    void PostStripChanged() {
        // The queue takes over the event and deletes it. It is handled only when events are
        // pumped, so a caller has to wait for its effect.
        auto* e = new wxCommandEvent(wxEVT_MENU, D::kStripChanged);
        wxQueueEvent(dialog, e);
    }

    std::unique_ptr<COrderSelectionFixture> f;
    wxFrame* main = nullptr;
    COwner* owner = nullptr;
    CLvxOrderDialog* dialog = nullptr;
    std::vector<int> mainCommands;
    wxObject* commandObject = nullptr;
    int resultChanges = 0;
};

using OrderDialog = COrderDialogFixture;

// Four choices in a row: a reflected order, a transmitted order, "Select", and "Select" again.
// Each has to switch the mode, light the right strip or none, and make the owner rebuild.
TEST_F(OrderDialog, ClicksInTheStripsAndSelectChooseWhatIsHighlighted) {
    Make(-3, 3, -2, 2);
    CLvxOrderSelector* reflected = dialog->GetReflectedStrip();
    CLvxOrderSelector* transmitted = dialog->GetTransmittedStrip();
    EXPECT_EQ(Selection().mode, ORDER_MODE_INCIDENT);
    EXPECT_TRUE(Pressed());
    EXPECT_EQ(reflected->GetScrollPosition(), 0) << "centred on the current order at first";
    Selection().changed = 0;

    lvxtest::MouseClickAt(reflected, CellMiddle(reflected, 1));
    // Mouse clicks are simulated and arrive through the event queue, so the new mode is waited for
    // rather than read at once.
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return Selection().mode == ORDER_MODE_REFLECTED; }));
    EXPECT_EQ(Selection().reflected.GetCurrentOrder(), 1);
    EXPECT_TRUE(reflected->IsHighlighted());
    EXPECT_FALSE(Pressed());
    EXPECT_EQ(Selection().changed, 1) << "the pictures rebuild from the new choice";
    const int refreshes = owner->refreshes;
    // One refresh came from the set-up, so at least one more must have followed the click.
    EXPECT_GE(refreshes, 2) << "the owner rebuilt";

    // The narrow transmitted strip shows the cell of its current order in the middle.
    lvxtest::MouseClickAt(transmitted, CellMiddle(transmitted, 0));
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return Selection().mode == ORDER_MODE_TRANSMITTED; }));
    EXPECT_EQ(Selection().transmitted.GetCurrentOrder(), 0);
    EXPECT_TRUE(transmitted->IsHighlighted());
    EXPECT_FALSE(reflected->IsHighlighted());
    EXPECT_GT(owner->refreshes, refreshes);

    wxWindow* select = dialog->FindWindow(D::kSelect);
    const wxPoint middle(select->GetClientSize().x / 2, select->GetClientSize().y / 2);
    lvxtest::MouseClickAt(select, middle);
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return Selection().mode == ORDER_MODE_INCIDENT; }));
    EXPECT_FALSE(reflected->IsHighlighted());
    EXPECT_FALSE(transmitted->IsHighlighted());
    EXPECT_TRUE(Pressed());
    // A click on the pressed button keeps it pressed.
    const int before = owner->refreshes;
    // A toggle button flips itself up on this click, so the dialog has to press it down again. The
    // mode does not change this time, so the refresh count is what shows that the click has been
    // handled.
    lvxtest::MouseClickAt(select, middle);
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return owner->refreshes > before; }));
    EXPECT_TRUE(Pressed());
    EXPECT_EQ(Selection().mode, ORDER_MODE_INCIDENT);
    // Every choice is one of the settings a result's orders file keeps: the two clicks in the
    // strips and the two on "Select".
    EXPECT_EQ(resultChanges, 4) << "each choice changes the owner's order settings";
}

// Only hiding the order that is highlighted right now leads to the fallback. Otherwise the mode
// stays and the strip of the other line goes dark. In incident mode nothing is decided again, so
// the highlights stay as they were, which the last case shows with both strips lit by hand.
TEST_F(OrderDialog, AStripChangeFallsBackToTheIncidentRadiationWhenTheCurrentOrderIsHidden) {
    struct SCase {
        OrderSelectionMode mode;
        bool hideCurrent;
        OrderSelectionMode after;
        bool reflectedLit, transmittedLit;
    };
    const SCase cases[] = {
        {ORDER_MODE_REFLECTED, true, ORDER_MODE_INCIDENT, false, false},
        {ORDER_MODE_REFLECTED, false, ORDER_MODE_REFLECTED, true, false},
        {ORDER_MODE_TRANSMITTED, true, ORDER_MODE_INCIDENT, false, false},
        {ORDER_MODE_TRANSMITTED, false, ORDER_MODE_TRANSMITTED, false, true},
        {ORDER_MODE_INCIDENT, true, ORDER_MODE_INCIDENT, true, true},
    };
    Make(-3, 3, -2, 2);
    for (const SCase& c : cases) {
        // The selection is shared by all cases, so orders hidden by the case before are shown
        // again first.
        Selection().reflected.ShowAllOrders();
        Selection().transmitted.ShowAllOrders();
        Selection().mode = c.mode;
        // Both strips are lit whatever the mode is, so that the check afterwards shows which of
        // them the dialog turned off.
        dialog->GetReflectedStrip()->SetHighlight(1, 0);
        dialog->GetTransmittedStrip()->SetHighlight(1, 0);
        if (c.hideCurrent) {
            // In incident mode neither line is highlighted; the reflected one is then used, just
            // to have some current order hidden.
            CLvxOrderSelectionLine& line =
                c.mode == ORDER_MODE_TRANSMITTED ? Selection().transmitted : Selection().reflected;
            line.SetOrderHidden(line.GetCurrentOrder(), 1);
        }
        // Cleared after the hiding above, so that the 1 expected below stems from the dialog's
        // reaction. The other two counters go on over the cases and are compared with the values
        // taken here.
        Selection().changed = 0;
        const int changes = resultChanges;
        const int refreshes = owner->refreshes;
        PostStripChanged();
        ASSERT_TRUE(lvxtest::PumpUntil([&] { return owner->refreshes > refreshes; }));
        EXPECT_EQ(Selection().mode, c.after) << c.mode << c.hideCurrent;
        EXPECT_EQ(dialog->GetReflectedStrip()->IsHighlighted(), c.reflectedLit) << c.mode;
        EXPECT_EQ(dialog->GetTransmittedStrip()->IsHighlighted(), c.transmittedLit) << c.mode;
        EXPECT_EQ(Selection().changed, 1) << "every selection marked modified";
        EXPECT_EQ(resultChanges, changes + 1) << "the owner's order settings changed";
        EXPECT_EQ(Pressed(), c.after == ORDER_MODE_INCIDENT);
    }
}

// A lowest order above the highest, here 10000 and -10000, stands for a line without orders. Its
// three controls are disabled while those of the other line stay usable.
TEST_F(OrderDialog, AnEmptyLineDisablesItsStripScrollBarAndAdjust) {
    Make(-3, 3, 10000, -10000);
    for (int id : {D::kReflectedStrip, D::kReflectedScroll, D::kReflectedAdjust})
        EXPECT_TRUE(dialog->FindWindow(id)->IsEnabled()) << id;
    for (int id : {D::kTransmittedStrip, D::kTransmittedScroll, D::kTransmittedAdjust})
        EXPECT_FALSE(dialog->FindWindow(id)->IsEnabled()) << id;
    // The line gets its orders: the owner's next refresh enables them.
    Selection().transmitted.SetRange(-1, 1);
    // Giving the line a range does not reach the dialog by itself; the refresh enables the
    // controls and sets the scroll limits to -1 and 1, with the position on order 0.
    owner->UpdateData(false);
    for (int id : {D::kTransmittedStrip, D::kTransmittedScroll, D::kTransmittedAdjust})
        EXPECT_TRUE(dialog->FindWindow(id)->IsEnabled()) << id;
    EXPECT_EQ(dialog->GetScroll(true).GetLow(), -1);
    EXPECT_EQ(dialog->GetScroll(true).GetHigh(), 1);
    EXPECT_EQ(dialog->GetScroll(true).GetPosition(), 0);
}

// The keys are real simulated input, so a button of the dialog needs the focus first; otherwise
// they would go to some other window.
TEST_F(OrderDialog, EscapeSendsThePreviousPaneCommandAndEnterIsSwallowed) {
    Make(-3, 3, -2, 2);
    wxWindow* adjust = dialog->FindWindow(D::kReflectedAdjust);
    adjust->SetFocus();
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return wxWindow::FindFocus() == adjust; },
                                   std::chrono::milliseconds(2000)));
    wxUIActionSimulator keys;
    keys.Char(WXK_ESCAPE);
    ASSERT_TRUE(
        lvxtest::PumpUntil([&] { return !mainCommands.empty(); }, std::chrono::milliseconds(2000)));
    // Exactly one command, so a single key press is not answered twice on its way through key hook
    // and dialog.
    ASSERT_EQ(mainCommands.size(), 1u);
    // The received id is a wx one and is turned back into the resource number before it is
    // compared.
    EXPECT_EQ(ResourceIdOfWx(mainCommands[0]), 32776) << "the main frame's previous pane";
    EXPECT_EQ(commandObject, dialog) << "the dialog says who sent it";
    EXPECT_TRUE(dialog->IsShownOnScreen()) << "the child dialog never closes itself";
    // Enter on the focused "Adjust..." presses nothing: no dialog is scripted, so one opening
    // would fail the test.
    keys.Char(WXK_RETURN);
    // Nothing is expected to happen, so there is no condition to wait for; a fixed 200 ms gives an
    // unwanted reaction time to show up.
    lvxtest::Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(mainCommands.size(), 1u);
    EXPECT_TRUE(dialog->IsShownOnScreen());
}

// Pressing "Adjust..." runs the modal dialog and comes back only when it has closed, so what the
// script stored can be checked right after the click. The owner must be refreshed afterwards, and
// the result callback must be passed on to the run.
TEST_F(OrderDialog, AdjustOpensTheAdjustDialogOnItsLine) {
    Make(-3, 3, -2, 2);
    Selection().mode = ORDER_MODE_TRANSMITTED;
    std::string title;
    lvxtest::OnNextModal([&](wxDialog* d) {
        title = d->GetTitle().utf8_string();
        auto* adjust = dynamic_cast<CLvxOrderAdjustDialog*>(d);
        ASSERT_NE(adjust, nullptr);
        EXPECT_EQ(adjust->GetStrip()->GetLine(), &Selection().transmitted);
        // Hiding -2 to -1 out of -2 to 2 leaves 0, 1 and 2.
        lvxtest::ClickRadio(d, A::kHide);
        lvxtest::SetFieldText(d, A::kMinOrder, "-2");
        lvxtest::SetFieldText(d, A::kMaxOrder, "-1");
        lvxtest::ClickButton(d, A::kModify);
        // Modify leaves the dialog open, so the script has to close it itself or the click below
        // would never return.
        lvxtest::ClickButton(d, wxID_OK);
    });
    const int refreshes = owner->refreshes;
    ASSERT_TRUE(lvxtest::ClickButton(dialog, D::kTransmittedAdjust));
    EXPECT_EQ(title, "Adjust shown transmitted orders");
    EXPECT_EQ(lvxtest::ShownOrders(Selection().transmitted), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(resultChanges, 1);
    EXPECT_GT(owner->refreshes, refreshes) << "the owner rebuilt after the run";

    // The first script is used up by the first dialog, so the second one needs its own. It closes
    // without changing anything, and the count of result changes has to stay at 1.
    lvxtest::OnNextModal([&](wxDialog* d) {
        title = d->GetTitle().utf8_string();
        lvxtest::ClickButton(d, wxID_OK);
    });
    ASSERT_TRUE(lvxtest::ClickButton(dialog, D::kReflectedAdjust));
    EXPECT_EQ(title, "Adjust shown reflected orders");
    EXPECT_EQ(resultChanges, 1) << "nothing changed";
}

// Each request starts where the one before it ended, so the order of the table matters. A line is
// one order, a page five, and the result is held within -20 to 20: from 17 a page down would give
// 22 and stops at 20.
TEST_F(OrderDialog, TheScrollBarsMoveTheirStripsByOrdersAndPages) {
    Make(-20, 20, -2, 2);
    CLvxOrderSelector* strip = dialog->GetReflectedStrip();
    wxWindow* bar = dialog->FindWindow(D::kReflectedScroll);
    struct SCase {
        wxEventType request;
        // Read only for the two thumb requests. It counts from 0 at the low end, so 37 means -20 +
        // 37 = 17.
        int thumb;
        int position; // of the strip and the bar afterwards
    };
    const SCase cases[] = {
        {wxEVT_SCROLL_LINEDOWN, 0, 1},       {wxEVT_SCROLL_PAGEDOWN, 0, 6},
        {wxEVT_SCROLL_LINEUP, 0, 5},         {wxEVT_SCROLL_PAGEUP, 0, 0},
        {wxEVT_SCROLL_THUMBTRACK, 37, 17}, // positions count from the range's low end
        {wxEVT_SCROLL_PAGEDOWN, 0, 20},      {wxEVT_SCROLL_LINEDOWN, 0, 20},
        {wxEVT_SCROLL_THUMBRELEASE, 0, -20}, {wxEVT_SCROLL_PAGEUP, 0, -20},
        {wxEVT_SCROLL_TOP, 30, -20}, // any other request does nothing
    };
    for (const SCase& c : cases) {
        wxScrollEvent e(c.request, D::kReflectedScroll, c.thumb, wxHORIZONTAL);
        e.SetEventObject(bar);
        bar->ProcessWindowEvent(e);
        EXPECT_EQ(strip->GetScrollPosition(), c.position) << c.request << " " << c.thumb;
        EXPECT_EQ(dialog->GetScroll(false).GetPosition(), c.position) << c.request;
        // The native bar counts from 0 as well, while the dialog's position is an order; the two
        // differ by 20 here.
        EXPECT_EQ(static_cast<wxScrollBar*>(bar)->GetThumbPosition(), c.position + 20);
    }
    // A highlighted current order out of view brings the strip back to it on the next refresh.
    Selection().reflected.SetCurrentOrder(5);
    // The table ended at -20, so order 5 is far out of view. Lighting the strip is part of the
    // condition, and nothing moves until the owner refreshes.
    strip->SetHighlight(1, 0);
    owner->UpdateData(false);
    EXPECT_EQ(strip->GetScrollPosition(), 5);
    EXPECT_EQ(dialog->GetScroll(false).GetPosition(), 5);
}

// Extra width goes to the strips and scroll bars, while the "Adjust..." buttons keep to the right
// edge and only move.
TEST_F(OrderDialog, ItGrowsWithItsPlaceAndFitsItsControls) {
    Make(-3, 3, -2, 2);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(dialog), "order_dialog");
    // The form's own size is set first, so that the positions taken below are a known base for the
    // 100 pixels added later.
    dialog->SetSize(dialog->GetFormSize());
    lvxtest::Pump(std::chrono::milliseconds(50));
    lvxtest::ExpectControlsInside(dialog);
    const wxRect strip = dialog->FindWindow(D::kReflectedStrip)->GetRect();
    const wxRect adjust = dialog->FindWindow(D::kReflectedAdjust)->GetRect();
    const wxRect bar = dialog->FindWindow(D::kTransmittedScroll)->GetRect();
    dialog->SetSize(dialog->GetFormSize() + wxSize(100, 0));
    lvxtest::Pump(std::chrono::milliseconds(50));
    EXPECT_EQ(dialog->FindWindow(D::kReflectedStrip)->GetRect().width, strip.width + 100);
    EXPECT_EQ(dialog->FindWindow(D::kTransmittedScroll)->GetRect().width, bar.width + 100);
    EXPECT_EQ(dialog->FindWindow(D::kReflectedAdjust)->GetRect().x, adjust.x + 100);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(dialog), "order_dialog_wider");
}

} // namespace
