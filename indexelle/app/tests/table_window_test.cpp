// The table of an Indexelle document in its window: cells typed through the in-place editor,
// Escape, the editor over a resized table, the column widths, the keys of the view's own
// window (copy and paste of a row) and Refresh graph with a faulty table.
#include "common/ui/clipboard_text.h"
#include "common/ui/wx_text.h"
#include "editors/common/ui/in_place_edit.h"
#include "editors/common/ui/tests/table_edit_fixture.h"
#include "indexelle/app/tests/indexelle_test_support.h"
#include "indexelle/indexelle_commands.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

namespace {

using lvxtest::CRunningIndexelle;
using lvxtest::IndexelleHome;
using Rows = std::vector<std::vector<std::string>>;
using namespace std::chrono_literals;

constexpr const char* kGold = "400 1.658 1.956\n"
                              "500 0.97 1.87\n"
                              "600 0.249 2.997\n";

// The screen's pixels under `window` as they stand: CaptureWindow raises the window first,
// which moves the focus and so ends an open edit.
wxImage ScreenUnder(wxWindow* window) {
    const wxRect area = window->GetScreenRect();
    wxBitmap shot(area.GetSize());
    {
        wxScreenDC screen;
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    return shot.ConvertToImage();
}

void Select(CListCtrlEx* list, int row) {
    for (long r = 0; r < list->GetItemCount(); ++r)
        list->SetItemState(r, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// A key pressed while the view's own window has the focus, as it receives it.
void PressOnView(CIndexelleView* view, int keyCode, int modifiers) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = keyCode;
    key.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    key.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    key.SetEventObject(view->GetViewWindow());
    view->GetViewWindow()->HandleWindowEvent(key);
    lvxtest::Pump(20ms);
}

TEST(IndexelleTable, ATypedCellIsRewrittenWithTwelveDigitsAndMarksTheDocumentModified) {
    struct SCase {
        int row, column;
        const char* typed;
        const char* shown;
    } cases[] = {
        {1, 2, "1.234567890123456", "1.23456789012"},
        {0, 1, "abc", "0"},            // no number: 0
        {2, 3, "2.5e-3xyz", "0.0025"}, // the longest leading number
        {1, 1, "  450", "450"},
        {0, 3, "", "0"},
        {2, 2, "-1e300", "-1e+300"}, // no range test in the cell
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.typed);
        IndexelleHome home;
        CRunningIndexelle run({home.File("gold.ri", kGold)});
        ASSERT_EQ(run.DocumentCount(), 1);
        CListCtrlEx* list = run.List();
        ASSERT_TRUE(lvxtest::ClickListCell(*list, c.row, c.column));
        CInPlaceEdit* editor = list->GetInPlaceEdit();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetId(), CTableDialog::kEditorId);
        EXPECT_TRUE(run.Active()->Core().IsEditInProgress());
        editor->SetValue(wxString::FromUTF8(c.typed));
        lvxtest::PressEditorKey(*list, WXK_RETURN);
        lvxtest::Pump(30ms);
        EXPECT_EQ(FromWx(list->GetItemText(c.row, c.column)), c.shown);
        EXPECT_EQ(run.Active()->Core().GetTable().GetCell(c.row, c.column), c.shown);
        EXPECT_TRUE(run.Active()->IsModified());
        EXPECT_FALSE(run.Active()->Core().IsEditInProgress());
        // The graph keeps the committed version until the table is committed.
        EXPECT_EQ(run.Active()->Core().GetGraph().GetPointCount(), 3);
        EXPECT_EQ(run.Active()->Core().GetGraph().GetN()[1], 0.97);
    }
}

TEST(IndexelleTable, EscapeRewritesTheOldTextAndTheNumberColumnNeverOpens) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("glass.ri", "500 1.234567890123456 0\n600 1.4 0\n")});
    CListCtrlEx* list = run.List();
    EXPECT_FALSE(lvxtest::ClickListCell(*list, 0, 0));
    EXPECT_EQ(list->GetInPlaceEdit(), nullptr);

    ASSERT_TRUE(lvxtest::ClickListCell(*list, 0, 2));
    list->GetInPlaceEdit()->SetValue("7");
    lvxtest::PressEditorKey(*list, WXK_ESCAPE);
    lvxtest::Pump(30ms);
    // The old text, read and written as a typed one.
    EXPECT_EQ(run.Rows(), (Rows{{"1", "500", "1.23456789012", "0"}, {"2", "600", "1.4", "0"}}));
    EXPECT_TRUE(run.Active()->IsModified());
    EXPECT_FALSE(run.Active()->Core().IsEditInProgress());
}

TEST(IndexelleTable, ResizingWithAnOpenEditorOpensItAgainOverItsCell) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("gold.ri", kGold)});
    CListCtrlEx* list = run.List();
    run.Frame()->SetSize(wxSize(900, 600));
    lvxtest::Pump(100ms);
    ASSERT_TRUE(lvxtest::ClickListCell(*list, 2, 3));
    lvxtest::Pump(200ms);
    lvxtest::SaveScreenshot(ScreenUnder(list), "indexelle_cell_editor");
    ASSERT_NE(list->GetInPlaceEdit(), nullptr);
    const int before = list->GetColumnWidth(3);

    run.Frame()->SetSize(wxSize(1300, 700));
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return list->GetColumnWidth(3) != before; }));
    ASSERT_TRUE(lvxtest::PumpUntil([&] {
        CInPlaceEdit* editor = list->GetInPlaceEdit();
        return editor != nullptr && editor->IsShown() &&
               lvxtest::CellRectOf(*list, 2, 3).Contains(editor->GetRect().GetTopLeft());
    })) << "the editor over row 3, column Im";
    EXPECT_TRUE(run.Active()->Core().IsEditInProgress());
    EXPECT_EQ(list->GetEditRow(), 2);
    EXPECT_EQ(list->GetEditColumn(), 3);

    // It edits that cell.
    list->GetInPlaceEdit()->SetValue("3.5");
    lvxtest::PressEditorKey(*list, WXK_RETURN);
    lvxtest::Pump(30ms);
    EXPECT_EQ(run.Rows().at(2), (std::vector<std::string>{"3", "600", "0.249", "3.5"}));
    EXPECT_EQ(run.Rows().at(1), (std::vector<std::string>{"2", "500", "0.97", "1.87"}));
}

TEST(IndexelleTable, TheColumnsShareTheTablesWidthLessTheScrollBarWhenItShows) {
    IndexelleHome home;
    std::string many;
    for (int i = 0; i < 80; ++i)
        many += std::to_string(400 + i) + " 1.5 0\n";
    struct SCase {
        const char* name;
        std::string bytes;
        bool scrolls;
    } cases[] = {{"few.ri", kGold, false}, {"many.ri", many, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRunningIndexelle run({home.File(c.name, c.bytes)});
        CListCtrlEx* list = run.List();
        for (const wxSize size : {wxSize(700, 500), wxSize(1240, 760), wxSize(1000, 640)}) {
            run.Frame()->SetSize(size);
            lvxtest::Pump(150ms);
            EXPECT_EQ(list->GetItemCount() > list->GetCountPerPage(), c.scrolls);
            const int cx = run.View()->GetTableDialog()->GetClientSize().x;
            EXPECT_EQ(list->GetSize().x, cx);
            const int w = cx - (c.scrolls ? 17 : 0) - 4;
            EXPECT_EQ(list->GetColumnWidth(0), w / 10) << size.x;
            EXPECT_EQ(list->GetColumnWidth(1), 2 * w / 5) << size.x;
            EXPECT_EQ(list->GetColumnWidth(2), w / 4) << size.x;
            EXPECT_EQ(list->GetColumnWidth(3), w / 4) << size.x;
        }
    }
}

TEST(IndexelleTable, CtrlInsertInTheViewCopiesTheRowAndShiftInsertPastesItWithoutTheOrderCheck) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("gold.ri", kGold)});
    CListCtrlEx* list = run.List();
    CIndexelleView* view = run.View();

    Select(list, 1);
    SetClipboardText("unchanged");
    PressOnView(view, WXK_INSERT, wxMOD_CONTROL);
    EXPECT_EQ(GetClipboardText().value_or("<none>"), "500\t0.97\t1.87");

    // Into the first row a wavelength above the second's: the view takes it...
    SetClipboardText("700\t1.1\t0.5");
    Select(list, 0);
    PressOnView(view, WXK_INSERT, wxMOD_SHIFT);
    EXPECT_EQ(run.Rows().at(0), (std::vector<std::string>{"1", "700", "1.1", "0.5"}));
    EXPECT_TRUE(run.Active()->IsModified()); // closing asks before a pasted row is lost

    // ...which the Paste command refuses.
    SetClipboardText("800\t2\t0.25");
    ASSERT_TRUE(run.Command(kCmdEditPaste));
    EXPECT_EQ(run.Rows().at(0), (std::vector<std::string>{"1", "700", "1.1", "0.5"}));
    // The Copy command copies the selected row as the view's key does; Paste puts a row
    // into the last one, bounded only by the row before it.
    Select(list, 2);
    ASSERT_TRUE(run.Command(kCmdEditCopy));
    EXPECT_EQ(GetClipboardText().value_or("<none>"), "600\t0.249\t2.997");
    SetClipboardText("550\t2\t0.25");
    ASSERT_TRUE(run.Command(kCmdEditPaste));
    EXPECT_EQ(run.Rows().at(2), (std::vector<std::string>{"3", "550", "2", "0.25"}));

    // Insert without Control or Shift, and other keys, change nothing.
    SetClipboardText("999\t9\t9");
    PressOnView(view, WXK_INSERT, 0);
    PressOnView(view, 'V', wxMOD_CONTROL);
    EXPECT_EQ(run.Rows().at(2), (std::vector<std::string>{"3", "550", "2", "0.25"}));
    EXPECT_EQ(GetClipboardText().value_or("<none>"), "999\t9\t9");
}

TEST(IndexelleTable, RefreshGraphWithAFaultyTableShowsTheErrorAndTheLastValidVersion) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("gold.ri", kGold)});
    CListCtrlEx* list = run.List();
    const CBrokenLineGraph& graph = run.Active()->Core().GetGraph();

    // A valid edit reaches the graph through Refresh graph.
    ASSERT_TRUE(lvxtest::ClickListCell(*list, 1, 2));
    list->GetInPlaceEdit()->SetValue("1.25");
    lvxtest::PressEditorKey(*list, WXK_RETURN);
    ASSERT_TRUE(run.Command(kCmdRefreshGraph));
    EXPECT_TRUE(run.messages.shown.empty());
    ASSERT_EQ(graph.GetPointCount(), 3);
    EXPECT_EQ(graph.GetN()[1], 1.25);

    // "abc" as a wavelength is 0: refused, and the table shows the last valid version.
    ASSERT_TRUE(lvxtest::ClickListCell(*list, 2, 1));
    list->GetInPlaceEdit()->SetValue("abc");
    lvxtest::PressEditorKey(*list, WXK_RETURN);
    lvxtest::Pump(30ms);
    EXPECT_EQ(run.Rows().at(2).at(1), "0");
    ASSERT_TRUE(run.Command(kCmdRefreshGraph));
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"The table has errors!"}));
    EXPECT_EQ(run.Rows(), (Rows{{"1", "400", "1.658", "1.956"},
                                {"2", "500", "1.25", "1.87"},
                                {"3", "600", "0.249", "2.997"}}));
    EXPECT_EQ(graph.GetWavelengths()[2], 600);
    EXPECT_EQ(graph.GetN()[1], 1.25);
}

} // namespace
