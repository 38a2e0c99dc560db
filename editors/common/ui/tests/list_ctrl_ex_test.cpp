// The report list edited in place, as a person uses it under a display: where a click opens the
// editor, every way an edit ends and what the list's parent then learns, the editor growing
// with its text and the list scrolling a half-hidden column into view.
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/wx_text.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "editors/common/ui/tests/table_edit_fixture.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

using namespace std::chrono_literals;
using lvxtest::CTableEditFixture;

// Label column, then three value columns; the list is narrower than its columns.
const std::vector<int> kWidths = {40, 110, 110, 110};

// The field is a child of the rows' window, so its rectangle compares directly with the cell's. It
// starts 4 pixels in and is 3 narrower: a cell at x 40, 110 wide, gets a field at 44, 107 wide,
// ending one pixel past the cell.
TEST(ListCtrlEx, AClickOnAValueCellOpensTheEditorExactlyOverIt) {
    CTableEditFixture t(kWidths, 30);
    // Four columns are made; the label column doesn't count as data.
    EXPECT_EQ(t.List()->GetDataColumnCount(), 3);
    ASSERT_TRUE(t.ClickCell(2, 1));
    CInPlaceEdit* editor = t.Editor();
    const wxRect cell = t.CellRect(2, 1);
    const wxRect r = editor->GetRect();
    EXPECT_EQ(editor->GetParent(), t.Rows());
    EXPECT_EQ(r.x, cell.x + 4);
    EXPECT_EQ(r.width, cell.width - 3);
    EXPECT_EQ(r.y, cell.y);
    EXPECT_EQ(r.height, cell.height);
    EXPECT_EQ(editor->GetId(), CListCtrlEx::kDefaultEditorId);
    EXPECT_EQ(FromWx(editor->GetValue()), "r2c1");
    // The text the edit began with is kept apart from the field's current value; before any typing
    // the two agree.
    EXPECT_EQ(editor->GetInitialText(), "r2c1");
    EXPECT_TRUE(t.List()->IsEditInProgress());
    EXPECT_EQ(t.List()->GetEditRow(), 2);
    EXPECT_EQ(t.List()->GetEditColumn(), 1);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(t.Frame()), "list_ctrl_ex_editing");

    // HitTestEx names the cell under any point of it, and nothing below the last row.
    int column = -1;
    // The row is the return value and the column comes back through the pointer. Five pixels past
    // the right edge of the cell is already column 2 of the same row.
    EXPECT_EQ(t.List()->HitTestEx(wxPoint(cell.x + 1, cell.y + 1), &column), 2);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(t.List()->HitTestEx(wxPoint(cell.x + cell.width + 5, cell.y + 1), &column), 2);
    EXPECT_EQ(column, 2);
}

// Clicks and direct calls of EditSubLabel must refuse alike: a caller gets a null pointer and no
// edit begins.
TEST(ListCtrlEx, TheLabelColumnAndAPointBelowTheRowsOpenNothing) {
    CTableEditFixture t(kWidths, 3);
    EXPECT_FALSE(t.ClickCell(1, 0));
    const wxRect last = t.CellRect(2, 1);
    EXPECT_FALSE(t.ClickAt(wxPoint(last.x + 10, last.y + last.height + 10)));
    EXPECT_EQ(t.List()->EditSubLabel(1, 0), nullptr);
    // Row and column are checked against the end of the table: three rows end at row 2, and the
    // last column is 3.
    EXPECT_EQ(t.List()->EditSubLabel(3, 1), nullptr);
    EXPECT_EQ(t.List()->EditSubLabel(1, 4), nullptr);
    // A cell that exists is refused too when its column is too narrow: with the usual offsets, 4
    // pixels would leave a field 1 pixel wide.
    t.List()->SetColumnWidth(2, 4);
    EXPECT_EQ(t.List()->EditSubLabel(1, 2), nullptr);
    EXPECT_FALSE(t.List()->IsEditInProgress());
}

// Each case gets a table of its own, so `ended` starts empty and the count of one belongs to that
// case alone. A new way to end an edit needs only another entry here.
TEST(ListCtrlEx, EveryWayAnEditEndsReportsTheCellAndTheTextOnce) {
    struct SCase {
        const char* how;
        bool cancelled;
        std::function<void(CTableEditFixture&)> end;
    } cases[] = {
        {"Escape", true, [](CTableEditFixture& t) { t.PressKey(WXK_ESCAPE); }},
        {"Enter", false, [](CTableEditFixture& t) { t.PressKey(WXK_RETURN); }},
        {"keypad Enter", false, [](CTableEditFixture& t) { t.PressKey(WXK_NUMPAD_ENTER); }},
        {"focus lost", false,
         [](CTableEditFixture& t) {
             // The event is handed straight to the field, so this case doesn't depend on the
             // display really moving the focus.
             wxFocusEvent lost(wxEVT_KILL_FOCUS, t.Editor()->GetId());
             lost.SetEventObject(t.Editor());
             t.Editor()->HandleWindowEvent(lost);
         }},
        {"click on another cell", false, [](CTableEditFixture& t) { t.ClickCell(5, 2); }},
        {"wheel over the editor", false, [](CTableEditFixture& t) { t.TurnWheel(t.Editor()); }},
        {"wheel over the rows", false, [](CTableEditFixture& t) { t.TurnWheel(t.Rows()); }},
        {"vertical scroll", false,
         [](CTableEditFixture& t) {
             // Sent to the list itself, not to the rows' window: this is the list's own scrolling,
             // apart from the wheel cases above.
             wxScrollWinEvent scroll(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
             scroll.SetEventObject(t.List());
             t.List()->HandleWindowEvent(scroll);
         }},
        {"the list ends it", false, [](CTableEditFixture& t) { t.List()->EndEdit(); }},
        {"click on the header", false,
         [](CTableEditFixture& t) {
             // The pointer's own click on the heading of another column: the header takes no
             // focus, so only the list can end the edit.
             wxWindow* header = t.List()->GetHeaderWindow();
             // A failed assertion leaves only this lambda; the edit then stays open and the count
             // of ended edits fails the case as well.
             ASSERT_NE(header, nullptr);
             // Only the horizontal place is taken from the cell, as a heading stands above its
             // column; the height comes from the header's own window.
             const wxRect heading = t.CellRect(2, 2);
             const wxPoint at = header->ClientToScreen(
                 wxPoint(heading.x + heading.width / 2, header->GetClientSize().y / 2));
             wxUIActionSimulator mouse;
             mouse.MouseMove(at);
             lvxtest::Pump(30ms);
             mouse.MouseClick();
             // Simulated input arrives through the display some time later, so the test waits for
             // the result, one second at most. Running out of time is noticed by the count after
             // the call.
             lvxtest::PumpUntil([&t] { return !t.ended.empty(); }, 1000ms);
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.how);
        CTableEditFixture t(kWidths, 30);
        ASSERT_TRUE(t.ClickCell(2, 1));
        // A text unlike the cell's "r2c1" shows that the report carries what was typed, not what
        // the edit began with.
        t.Editor()->SetValue("0.75");
        // Kept for its address only: once the edit has ended it is compared but must not be used
        // to reach the field.
        CInPlaceEdit* editor = t.Editor();
        c.end(t);
        lvxtest::Pump(30ms);
        if (std::string(c.how) == "click on the header")
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(t.Frame()),
                                    "list_ctrl_ex_header_click_ended_edit");
        ASSERT_EQ(t.ended.size(), 1u);
        EXPECT_EQ(t.ended[0].row, 2);
        EXPECT_EQ(t.ended[0].column, 1);
        EXPECT_EQ(t.ended[0].cancelled, c.cancelled);
        // A cancelled edit reports an empty text, so the parent must look at the cancelled mark
        // before it stores anything.
        EXPECT_EQ(t.ended[0].text, c.cancelled ? "" : "0.75");
        EXPECT_EQ(t.ended[0].editorId, CListCtrlEx::kDefaultEditorId);
        EXPECT_NE(t.Editor(), editor); // gone (a click elsewhere opens the next one)
        // After a click on another cell a field with this id rightly exists again, so finding one
        // is a fault only when the fixture knows of no open editor.
        EXPECT_FALSE(t.Rows()->FindWindow(CListCtrlEx::kDefaultEditorId) != nullptr &&
                     t.Editor() == nullptr);
        // An edit never ends twice, whatever happens to the old field afterwards.
        lvxtest::Pump(30ms);
        EXPECT_EQ(t.ended.size(), 1u);
    }
}

// The field's size is read right after each change without running the event loop, so it has to
// grow within the change itself.
TEST(ListCtrlEx, TypingPastTheWidthWidensTheEditorUpToTheListsRightEdge) {
    CTableEditFixture t(kWidths, 5);
    ASSERT_TRUE(t.ClickCell(1, 1));
    CInPlaceEdit* editor = t.Editor();
    const int start = editor->GetSize().x;
    const int right = t.Rows()->GetClientSize().x;

    editor->SetValue("0.5");
    EXPECT_EQ(editor->GetSize().x, start) << "a short text keeps the field's width";

    editor->AppendText("123456789012");
    wxClientDC dc(editor);
    dc.SetFont(t.List()->GetFont());
    // The text is measured in the list's font, plus 5 pixels of room; the field takes this width
    // once it exceeds the cell's.
    const int needed = dc.GetTextExtent(editor->GetValue()).x + 5;
    // Without this the field might simply have kept its first width, and the next check would
    // prove nothing about growing.
    ASSERT_GT(needed, start);
    // The room left decides when it is smaller: for a field at x 44 in a view 250 wide, a text
    // needing 130 gets 130, and one needing 900 gets 206.
    EXPECT_EQ(editor->GetSize().x, std::min(needed, right - editor->GetPosition().x));

    editor->AppendText(std::string(200, '7'));
    EXPECT_EQ(editor->GetPosition().x + editor->GetSize().x, right)
        << "never past the list's right edge";
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(t.Frame()), "list_ctrl_ex_widened");
}

TEST(ListCtrlEx, ACellPartlyScrolledOutOfViewIsScrolledInBeforeItIsEdited) {
    CTableEditFixture t(kWidths, 5);
    const int right = t.Rows()->GetClientSize().x;
    // Column 1 begins at 40: scrolled by 60 pixels or more it is cut off at the left.
    int unitX = 0;
    int unitY = 0;
    t.List()->GetScrollPixelsPerUnit(&unitX, &unitY);
    ASSERT_GT(unitX, 0);
    // Rounded up to whole scroll units so that at least 60 pixels are scrolled: units of 10 give
    // 6, units of 25 give 3, which is 75 pixels. The -1 leaves the vertical position alone.
    t.List()->Scroll((60 + unitX - 1) / unitX, -1);
    lvxtest::Pump(30ms);
    ASSERT_LT(t.CellRect(1, 1).x, 0);
    ASSERT_TRUE(t.ClickCell(1, 1));
    wxRect r = t.Editor()->GetRect();
    // Measured only after the click, because opening the editor has moved the cells.
    const wxRect cell = t.CellRect(1, 1);
    EXPECT_GE(cell.x, 0);
    EXPECT_EQ(r.x, cell.x + 4);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, right);
    t.List()->EndEdit();
    lvxtest::Pump(30ms);

    // The last column reaches past the right edge: the editor stops at it.
    t.List()->Scroll(0, -1);
    lvxtest::Pump(30ms);
    // With these widths the last column runs from 40 + 110 + 110 = 260 to 370; the two assertions
    // make sure that the view's edge falls inside it.
    const wxRect third = t.CellRect(1, 3);
    ASSERT_GT(third.x + third.width, right);
    ASSERT_LT(third.x, right);
    // The click goes near the cell's left edge, as its middle may lie outside the view.
    ASSERT_TRUE(t.ClickAt(wxPoint(third.x + 5, third.y + 3)));
    r = t.Editor()->GetRect();
    EXPECT_EQ(r.x, t.CellRect(1, 3).x + 4);
    EXPECT_EQ(r.x + r.width, right);
}

TEST(ListCtrlEx, IndexellesFormOpensEveryDataCellWithItsOwnEditorId) {
    CTableEditFixture t({40, 80, 80, 80}, 4, {300, 160});
    // Replaces kDefaultEditorId for the edits opened from here on; both the field and the report
    // of its end carry the new id.
    t.List()->SetEditorId(1009);
    for (int row = 0; row < 4; ++row)
        for (int column = 1; column <= 3; ++column) {
            SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column);
            ASSERT_TRUE(t.ClickCell(row, column));
            EXPECT_EQ(t.Editor()->GetId(), 1009);
            EXPECT_EQ(t.Rows()->FindWindow(1009), t.Editor());
            t.PressKey(WXK_ESCAPE);
            lvxtest::Pump(10ms);
        }
    // Four rows of three data cells make 12 edits; Escape ends each one, and a cancelled edit is
    // reported too.
    EXPECT_EQ(t.ended.size(), 12u);
    for (const auto& e : t.ended)
        EXPECT_EQ(e.editorId, 1009);
}

// Here the focus really moves between two controls, unlike the focus event made by hand in the
// table of endings above.
TEST(ListCtrlEx, TheEditorTakesTheFocusAndLosingItToAnotherControlCommits) {
    CTableEditFixture t(kWidths, 5);
    auto* other = new wxTextCtrl(t.List()->GetParent(), wxID_ANY, "", wxPoint(0, 230));
    ASSERT_TRUE(t.ClickCell(3, 2));
    CInPlaceEdit* editor = t.Editor();
    // The focus may arrive only after some turns of the event loop; it must be in the field first,
    // or there would be none to lose.
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return wxWindow::FindFocus() == editor; }, 2s));
    editor->SetValue("2.5");
    other->SetFocus();
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return !t.ended.empty(); }, 2s));
    EXPECT_EQ(t.ended[0].row, 3);
    EXPECT_EQ(t.ended[0].column, 2);
    EXPECT_EQ(t.ended[0].text, "2.5");
    EXPECT_FALSE(t.ended[0].cancelled);
}

TEST(ListCtrlEx, EnterAndEscapeInTheEditorDoNotAnswerTheDialogAroundTheList) {
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Table dialog");
    auto* list = new CListCtrlEx(dialog, 1008, wxPoint(0, 0), wxSize(300, 150));
    // The two standard ids give the dialog something to answer with: Enter or Escape that got past
    // the editor could press one of these buttons.
    new wxButton(dialog, wxID_OK, "OK", wxPoint(0, 160));
    new wxButton(dialog, wxID_CANCEL, "Cancel", wxPoint(100, 160));
    dialog->SetClientSize(300, 200);
    list->InsertColumn(0, "No.", wxLIST_FORMAT_LEFT, 50);
    list->InsertColumn(1, "Value", wxLIST_FORMAT_LEFT, 120);
    list->InsertItem(0, "1");
    list->SetItem(0, 1, "0.5");
    int ended = 0;
    // The list's report travels up to the dialog as a command event, so it can be counted there.
    dialog->Bind(wxEVT_LIST_END_LABEL_EDIT, [&](wxListEvent&) { ++ended; });
    int answered = 0;
    dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++answered; });
    // Shown without being modal, so that the test goes on and drives the event loop itself.
    dialog->Show();
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return list->IsShownOnScreen(); }));
    for (int key : {WXK_RETURN, WXK_ESCAPE}) {
        CInPlaceEdit* editor = list->EditSubLabel(0, 1);
        ASSERT_NE(editor, nullptr);
        // This event goes to the window with the focus and then up through its parents, so the
        // editor has to consume it before the dialog sees it.
        wxKeyEvent press(wxEVT_CHAR_HOOK);
        press.m_keyCode = key;
        press.SetEventObject(editor);
        editor->HandleWindowEvent(press);
        lvxtest::Pump(30ms);
    }
    // Enter commits and Escape cancels, and both count as an end; no button may have been pressed
    // for either.
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(dialog->IsShown());
    dialog->Destroy();
}

TEST(ListCtrlEx, AScrollDuringAnEditClearsTheHostsFlag) {
    CTableEditFixture t(kWidths, 30);
    bool documentFlag = false;
    // The list keeps this pointer and writes through it: true while a cell is being edited, false
    // once the edit ends.
    t.List()->SetEditFlag(&documentFlag);
    CInPlaceEdit* editor = t.List()->EditSubLabel(4, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(documentFlag);
    wxScrollWinEvent scroll(wxEVT_SCROLLWIN_THUMBTRACK, 3, wxVERTICAL);
    scroll.SetEventObject(t.List());
    t.List()->HandleWindowEvent(scroll);
    EXPECT_FALSE(documentFlag);
    ASSERT_EQ(t.ended.size(), 1u);
    // Nothing was typed, yet the scroll commits rather than cancels, so the cell's old text is
    // reported.
    EXPECT_EQ(t.ended[0].text, "r4c2");
    // The flag is declared after the fixture and goes first at the end of the scope; the list must
    // let go of the pointer before that.
    t.List()->SetEditFlag(nullptr);
}

TEST(ListCtrlEx, TheHostsRuleDecidesWhichCellsOpen) {
    CTableEditFixture t(kWidths, 4);
    // The rule returns true for a cell that may open. Row 1 is refused by its row and (2, 3) by
    // its column, while (2, 2) passes both conditions.
    t.List()->SetCellRule([](int row, int column) { return row != 1 && column != 3; });
    EXPECT_FALSE(t.ClickCell(1, 1));
    EXPECT_FALSE(t.ClickCell(2, 3));
    EXPECT_TRUE(t.ClickCell(2, 2));
}

} // namespace
