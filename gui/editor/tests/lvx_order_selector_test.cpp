// The order strip as a person sees and uses it: its cells painted into a bitmap and checked by
// their pixels, clicks with the mouse, the menu of a right click and the colour dialog answered
// by script, and the commands the strip queues for its parent.
#include "common/message_reporter.h"
#include "gui/editor/lvx_order_selector.h"
#include "gui/editor/order_colors.h"
#include "gui/editor/tests/editor_test_support.h"

#include <gtest/gtest.h>

#include <wx/colordlg.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <map>

namespace {

using lvxtest::COrderSelectionFixture;
using lvxtest::CScriptedOrderPrompts;
using lvxtest::PixelAt;

constexpr int kClick = 1114;
constexpr int kChange = 119;

wxColour Sys(EOrderSysColor c) {
    return OrderSystemColour(c);
}

// A shown frame with one strip of `width` by 20 pixels on a panel that counts the commands it
// receives.
class CStripFrame {
public:
    explicit CStripFrame(CLvxOrderSelectionLine* line, int width = 120) {
        m_frame = new wxFrame(nullptr, wxID_ANY, "strip", wxDefaultPosition, wxSize(400, 120));
        panel = new wxPanel(m_frame);
        strip = new CLvxOrderSelector(panel, kClick, wxPoint(20, 20), wxSize(width, 20));
        strip->SetLine(line);
        strip->SetCommandIds(kClick, kChange);
        panel->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            commands[e.GetId()]++;
            EXPECT_EQ(e.GetEventObject(), strip);
        });
        m_frame->Show();
        lvxtest::PumpUntil([&] { return strip->IsShownOnScreen(); });
        lvxtest::Pump(std::chrono::milliseconds(50));
    }
    ~CStripFrame() { m_frame->Destroy(); }
    CStripFrame(const CStripFrame&) = delete;
    CStripFrame& operator=(const CStripFrame&) = delete;

    // The strip painted into a bitmap that starts in a colour of no desktop role, so that a
    // pixel the strip left alone shows.
    wxImage Painted() {
        return lvxtest::Render(
            strip->GetClientSize(), [&](wxDC& dc) { strip->Paint(dc); }, wxColour(255, 0, 255));
    }
    // Waits until the command has come `count` times (and then a little more, so that a
    // command that should not come has had its chance).
    bool Received(int id, int count) {
        const bool came = lvxtest::PumpUntil([&] { return commands[id] >= count; },
                                             std::chrono::milliseconds(2000));
        lvxtest::Pump(std::chrono::milliseconds(30));
        return came && commands[id] == count;
    }

    wxPanel* panel = nullptr;
    CLvxOrderSelector* strip = nullptr;
    std::map<int, int> commands;

private:
    wxFrame* m_frame = nullptr;
};

TEST(OrderSelector, CellsArePaintedInTheirKindsColoursAndFrames) {
    ASSERT_TRUE(lvxtest::GuiAvailable());
    COrderSelectionFixture f(-5, 5, -1, 1);
    CLvxOrderSelectionLine& line = f.selection.reflected;
    line.SetColor(-1, MakeRgb(250, 30, 40));
    line.SetColor(0, MakeRgb(10, 120, 200));
    line.SetColor(1, MakeRgb(60, 200, 90));
    line.SetOrderHidden(1, 1);
    line.SetCurrentOrder(0);
    CStripFrame s(&line);
    s.strip->ScrollToOrder(0); // cells -1, 0, 1 at 0, 40, 80
    s.strip->SetHighlight(1, 0);
    const wxImage image = s.Painted();
    lvxtest::SaveScreenshot(image, "order_strip_cells");
    const wxColour workspace = Sys(ORDER_COLOR_APPWORKSPACE);

    // The inner rectangle, away from the number: the order's colour, the lightened colour of
    // the pressed current order, the dark shadow of a hidden one.
    EXPECT_EQ(PixelAt(image, 3, 3), wxColour(250, 30, 40)) << "shown";
    const auto lighten = [](int c, int a) { return std::min(255, 4 * std::max(c, a / 2) / 3); };
    const wxColour pressed(lighten(10, workspace.Red()), lighten(120, workspace.Green()),
                           lighten(200, workspace.Blue()));
    EXPECT_EQ(PixelAt(image, 40 + 4, 4), pressed) << "pressed";
    EXPECT_EQ(PixelAt(image, 40 + 3, 3), pressed) << "pressed, its first inner pixel";
    EXPECT_EQ(PixelAt(image, 80 + 3, 3), Sys(ORDER_COLOR_3DDKSHADOW)) << "hidden";

    // The five pens of each frame at the corners they own: outer top-left, inner top-left,
    // then the bottom-right lines from the inside out.
    struct SPixel {
        int dx, dy;
        EOrderSysColor color;
    };
    const SPixel raised[] = {{0, 0, ORDER_COLOR_3DHIGHLIGHT},
                             {1, 1, ORDER_COLOR_3DLIGHT},
                             {37, 17, ORDER_COLOR_3DFACE},
                             {38, 18, ORDER_COLOR_3DSHADOW},
                             {39, 19, ORDER_COLOR_3DDKSHADOW}};
    const SPixel pushed[] = {{0, 0, ORDER_COLOR_3DDKSHADOW},
                             {1, 1, ORDER_COLOR_3DSHADOW},
                             {2, 2, ORDER_COLOR_3DFACE},
                             {38, 18, ORDER_COLOR_3DLIGHT},
                             {39, 19, ORDER_COLOR_3DHIGHLIGHT}};
    const SPixel flat[] = {{0, 0, ORDER_COLOR_3DFACE},
                           {1, 1, ORDER_COLOR_3DSHADOW},
                           {37, 17, ORDER_COLOR_3DDKSHADOW},
                           {38, 18, ORDER_COLOR_3DSHADOW},
                           {39, 19, ORDER_COLOR_3DFACE}};
    for (const SPixel& p : raised)
        EXPECT_EQ(PixelAt(image, p.dx, p.dy), Sys(p.color)) << "raised " << p.dx;
    for (const SPixel& p : pushed)
        EXPECT_EQ(PixelAt(image, 40 + p.dx, p.dy), Sys(p.color)) << "pressed " << p.dx;
    for (const SPixel& p : flat)
        EXPECT_EQ(PixelAt(image, 80 + p.dx, p.dy), Sys(p.color)) << "flat " << p.dx;

    // The number of each cell is drawn in the middle of its inner rectangle.
    EXPECT_GT(lvxtest::CountInk(image, wxRect(44, 4, 32, 12), 100), 0) << "0 in dark ink";
}

TEST(OrderSelector, CellsOutsideTheRangeAndAnEmptyLineShowTheWorkspace) {
    ASSERT_TRUE(lvxtest::GuiAvailable());
    COrderSelectionFixture f(-5, 5, 10000, -10000);
    CStripFrame s(&f.selection.reflected);
    s.strip->ScrollToOrder(-5); // the first cell in the middle: left of it lies no order
    const wxColour workspace = Sys(ORDER_COLOR_APPWORKSPACE);
    const wxImage left = s.Painted();
    for (int x = 0; x < 40; x += 13)
        for (int y = 0; y < 20; y += 6)
            EXPECT_EQ(PixelAt(left, x, y), workspace) << x << "," << y;
    EXPECT_NE(PixelAt(left, 45, 3), workspace) << "the first order's cell";

    // An empty line: nothing but the workspace, and both buttons do nothing.
    CScriptedOrderPrompts prompts;
    CScopedOrderPrompts scoped(&prompts);
    CStripFrame e(&f.selection.transmitted);
    const wxImage empty = e.Painted();
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 20; ++y)
            if (PixelAt(empty, x, y) != workspace)
                FAIL() << "pixel " << x << "," << y << " is not the workspace colour";
    lvxtest::MouseClickAt(e.strip, wxPoint(60, 10));
    lvxtest::MouseClickAt(e.strip, wxPoint(60, 10), wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(e.Received(kClick, 0));
    EXPECT_TRUE(prompts.menus.empty()) << "no menu on an empty line";
    EXPECT_FALSE(e.strip->IsHighlighted());
}

TEST(OrderSelector, ALeftClickOnAShownOrderMakesItCurrentAndTellsTheParent) {
    ASSERT_TRUE(lvxtest::GuiAvailable());
    COrderSelectionFixture f(-5, 5, -1, 1);
    CLvxOrderSelectionLine& line = f.selection.reflected;
    line.SetOrderHidden(-1, 1);
    CStripFrame s(&line, 200);
    s.strip->ScrollToOrder(0); // view 120..320: cells -2..2 at 0, 40, 80, 120, 160

    lvxtest::MouseClickAt(s.strip, wxPoint(125, 10));
    ASSERT_TRUE(s.Received(kClick, 1));
    EXPECT_EQ(line.GetCurrentOrder(), 1);
    EXPECT_TRUE(s.strip->IsHighlighted());
    EXPECT_EQ(s.strip->GetScrollPosition(), 0) << "well inside: the view stays";
    EXPECT_EQ(s.commands[kChange], 0);

    // A hidden order is not taken, and nothing is told.
    lvxtest::MouseClickAt(s.strip, wxPoint(45, 10));
    EXPECT_TRUE(s.Received(kClick, 1));
    EXPECT_EQ(line.GetCurrentOrder(), 1);

    // An order near the edge is brought to the middle.
    lvxtest::MouseClickAt(s.strip, wxPoint(185, 10));
    ASSERT_TRUE(s.Received(kClick, 2));
    EXPECT_EQ(line.GetCurrentOrder(), 2);
    EXPECT_EQ(s.strip->GetScrollPosition(), 2);
}

TEST(OrderSelector, LeftOfALineFromTheLowestOrderNoClickTakesAnOrder) {
    ASSERT_TRUE(lvxtest::GuiAvailable());
    CScriptedOrderPrompts prompts;
    CScopedOrderPrompts scoped(&prompts);
    COrderSelectionFixture f(-10000, -9990, -1, 1);
    CLvxOrderSelectionLine& line = f.selection.reflected;
    line.SetCurrentOrder(-9995);
    CStripFrame s(&line);
    s.strip->ScrollToOrder(-10000); // the first cell in the middle, the workspace left of it
    for (int button : {wxMOUSE_BTN_LEFT, wxMOUSE_BTN_RIGHT})
        lvxtest::MouseClickAt(s.strip, wxPoint(10, 10), button);
    EXPECT_TRUE(s.Received(kClick, 0));
    EXPECT_EQ(line.GetCurrentOrder(), -9995);
    EXPECT_TRUE(prompts.menus.empty());
    // The first cell itself is an order as any other.
    lvxtest::MouseClickAt(s.strip, wxPoint(65, 10));
    ASSERT_TRUE(s.Received(kClick, 1));
    EXPECT_EQ(line.GetCurrentOrder(), -10000);
}

TEST(OrderSelector, HidingTheCurrentOrderFromTheMenuMakesTheNextShownOneCurrent) {
    ASSERT_TRUE(lvxtest::GuiAvailable());
    CScriptedOrderPrompts prompts;
    CScopedOrderPrompts scoped(&prompts);
    COrderSelectionFixture f(-3, 3, -1, 1);
    CLvxOrderSelectionLine& line = f.selection.reflected;
    CStripFrame s(&line);
    s.strip->ScrollToOrder(0); // cells -1, 0, 1 at 0, 40, 80

    prompts.menuAnswers = {CLvxOrderSelector::kMenuShowHide};
    lvxtest::MouseClickAt(s.strip, wxPoint(50, 10), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(s.Received(kChange, 1));
    ASSERT_EQ(prompts.menus.size(), 1u);
    EXPECT_EQ(prompts.menus[0], (std::vector<std::string>{"Hide", "Change color"}));
    EXPECT_TRUE(line.IsOrderHidden(0));
    EXPECT_EQ(line.GetCurrentOrder(), 1);

    // On the hidden order the menu offers to show it again; the current order stays.
    prompts.menuAnswers = {CLvxOrderSelector::kMenuShowHide};
    lvxtest::MouseClickAt(s.strip, wxPoint(50, 10), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(s.Received(kChange, 2));
    EXPECT_EQ(prompts.menus[1][0], "Show");
    EXPECT_TRUE(line.IsOrderShown(0));
    EXPECT_EQ(line.GetCurrentOrder(), 1);

    // A dismissed menu changes nothing and tells nothing.
    prompts.menuAnswers = {wxID_NONE};
    lvxtest::MouseClickAt(s.strip, wxPoint(90, 10), wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(s.Received(kChange, 2));
    EXPECT_EQ(prompts.menus.size(), 3u);
}

TEST(OrderSelector, HidingTheOnlyShownOrderShowsTheOrderNearestZero) {
    ASSERT_TRUE(lvxtest::GuiAvailable());
    CScriptedOrderPrompts prompts;
    CScopedOrderPrompts scoped(&prompts);
    COrderSelectionFixture f(-3, 3, -1, 1);
    CLvxOrderSelectionLine& line = f.selection.reflected;
    for (int o = -3; o <= 3; ++o)
        line.SetOrderHidden(o, o == 2 ? 0 : 1);
    line.SetCurrentOrder(2);
    CStripFrame s(&line);
    s.strip->ScrollToOrder(2); // cells 1, 2, 3 at 0, 40, 80

    prompts.menuAnswers = {CLvxOrderSelector::kMenuShowHide};
    lvxtest::MouseClickAt(s.strip, wxPoint(60, 10), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(s.Received(kChange, 1));
    EXPECT_EQ(s.strip->GetMenuOrder(), 2);
    EXPECT_EQ(lvxtest::ShownOrders(line), std::vector<int>{0});
    EXPECT_EQ(line.GetCurrentOrder(), 0);
}

TEST(OrderSelector, TheColourDialogRecoloursAndACancelledOneStillTellsTheParent) {
    ASSERT_TRUE(lvxtest::GuiAvailable());
    CScriptedOrderPrompts prompts;
    CScopedOrderPrompts scoped(&prompts);
    COrderSelectionFixture f(-3, 3, -1, 1);
    CLvxOrderSelectionLine& line = f.selection.reflected;
    const ColorRef before = line.GetColor(-1);
    const ColorRef neighbour = line.GetColor(0);
    CStripFrame s(&line);
    s.strip->ScrollToOrder(0);

    prompts.menuAnswers = {CLvxOrderSelector::kMenuChangeColor};
    prompts.colorAnswers = {std::nullopt};
    lvxtest::MouseClickAt(s.strip, wxPoint(10, 10), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(s.Received(kChange, 1)) << "cancelled: the change command all the same";
    ASSERT_EQ(prompts.preselected.size(), 1u);
    EXPECT_EQ(prompts.preselected[0], before) << "the order's colour is preselected";
    EXPECT_EQ(line.GetColor(-1), before);
    EXPECT_EQ(prompts.customSeen, &GetOrderCustomColors());

    prompts.menuAnswers = {CLvxOrderSelector::kMenuChangeColor};
    prompts.colorAnswers = {MakeRgb(1, 2, 3)};
    lvxtest::MouseClickAt(s.strip, wxPoint(10, 10), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(s.Received(kChange, 2));
    EXPECT_EQ(line.GetColor(-1), MakeRgb(1, 2, 3));
    EXPECT_EQ(line.GetColor(0), neighbour) << "only that order";

    // Outside the range no menu is offered.
    s.strip->ScrollToOrder(-3);
    lvxtest::MouseClickAt(s.strip, wxPoint(5, 10), wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(s.Received(kChange, 2));
    EXPECT_EQ(prompts.menus.size(), 2u);
}

TEST(OrderSelector, TheDesktopColourDialogPreselectsAndSharesTheCustomColours) {
    ASSERT_TRUE(lvxtest::GuiAvailable());
    OrderCustomColors& custom = GetOrderCustomColors();
    const OrderCustomColors kept = custom;
    custom[3] = MakeRgb(9, 8, 7);
    wxColour shown;
    wxColour custom3;
    lvxtest::AnswerNextModal(wxID_OK, [&](wxDialog* d) {
        auto* dialog = dynamic_cast<wxColourDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->GetColourData().GetColour();
        custom3 = dialog->GetColourData().GetCustomColour(3);
    });
    // Confirmed as it opened: the colour it held is the one chosen.
    ColorRef color = MakeRgb(200, 100, 50);
    EXPECT_TRUE(ChooseOrderColor(nullptr, color));
    EXPECT_EQ(shown, wxColour(200, 100, 50));
    EXPECT_EQ(custom3, wxColour(9, 8, 7));
    EXPECT_EQ(color, MakeRgb(200, 100, 50));
    EXPECT_EQ(custom[3], MakeRgb(9, 8, 7)) << "the custom colours stay for the next dialog";

    lvxtest::AnswerNextModal(wxID_CANCEL);
    color = MakeRgb(1, 2, 3);
    EXPECT_FALSE(ChooseOrderColor(nullptr, color));
    EXPECT_EQ(color, MakeRgb(1, 2, 3)) << "cancelled: the colour stays";
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    custom = kept;
}

} // namespace
