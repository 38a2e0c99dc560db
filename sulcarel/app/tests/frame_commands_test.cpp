// The main window's commands as the menus and buttons show and run them: enabling and check
// marks without a document and for each type, the commands still without a handler, help,
// copy and paste of a row, the row dialogs, the picture's View commands, the toolbars.
#include "common/ui/clipboard_text.h"
#include "editors/common/ui/row_dialogs.h"
#include "editors/common/ui/tests/editor_menus_walk.h"
#include "sulcarel/app/tests/sulcarel_test_files.h"
#include "sulcarel/app/tests/sulcarel_test_support.h"

#include <wx/aui/auibar.h>
#include <wx/clipbrd.h>

#include <sstream>

namespace {

using lvxtest::CEditorTestHome;
using lvxtest::CRunningSulcarel;
using Rows = std::vector<std::vector<std::string>>;
using namespace std::chrono_literals;

void Select(CListCtrlEx* list, int row) {
    for (long r = 0; r < list->GetItemCount(); ++r)
        list->SetItemState(r, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (row >= 0)
        list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// Answers the next row dialog with `text` and OK.
void AnswerRowDialog(const std::string& text, std::string* asked = nullptr) {
    lvxtest::OnNextModal([text, asked](wxDialog* dialog) {
        auto* rows = dynamic_cast<CRowNumberDialog*>(dialog);
        ASSERT_NE(rows, nullptr);
        auto* edit = lvxtest::FindChild<wxTextCtrl>(dialog, rows->GetEditId());
        ASSERT_NE(edit, nullptr);
        if (asked != nullptr) {
            *asked = FromWx(edit->GetValue());
        }
        edit->SetValue(ToWx(text));
        lvxtest::ClickButton(dialog, wxID_OK);
    });
}

// The commands whose state depends on the document, enabled (E) or not (-) for: no document,
// then the chooser's items 0 (trapezoid), 4 (sine trapezoid), 6 (series), 7 (polygon),
// 8 (spline). Printing has no handler yet: always disabled.
TEST(SulcarelCommands, EnablingWithoutADocumentAndForEachType) {
    struct SRow {
        int command;
        const char* states; // none, trapezoid, sine trapezoid, series, polygon, spline
    } table[] = {
        {kCmdEditCopy, "-EEEEE"},
        {kCmdEditPaste, "-EEEEE"},
        {kCmdInsertRow, "---EEE"},
        {kCmdDeleteRow, "---EEE"},
        {kCmdShowNodes, "----E-"},
        {kCmdNormalSize, "-EEEEE"},
        {kCmdExportCsv, "EEEEEE"},
        {kCmdExportExcel, "EEEEEE"},
        {kCmdImportCsv, "EEEEEE"},
        {kCmdImportExcel, "EEEEEE"},
        {kCmdHelpTopics, "EEEEEE"},
        {kCmdFileNew, "EEEEEE"},
        {kCmdFileOpen, "EEEEEE"},
        {kCmdAppAbout, "EEEEEE"},
        {kCmdFileSave, "-EEEEE"},
        {kCmdFileClose, "-EEEEE"},
        {kCmdArrow, "-EEEEE"},
        {kCmdHand, "-EEEEE"},
        {kCmdScissors, "----E-"},
        {kCmdZoom, "-EEEEE"},
        {kCmdFilePrint, "------"},
        {kCmdFilePrintPreview, "------"},
        {kCmdConvertToPolygon, "-EEEEE"},
        {kCmdConvertToTrig, "-E--E-"},
        {kCmdRandomize, "-EEEEE"},
        {kCmdRandomizeCorrelation, "----E-"},
        {kCmdConvertToSpline, "----E-"},
    };
    const int items[] = {-1, 0, 4, 6, 7, 8};
    for (int state = 0; state < 6; ++state) {
        SCOPED_TRACE(::testing::Message() << "chooser item " << items[state]);
        CEditorTestHome home;
        CRunningSulcarel run;
        if (items[state] >= 0) {
            ASSERT_NE(run.New(items[state]), nullptr);
        }
        for (const SRow& row : table) {
            SCOPED_TRACE(row.command);
            EXPECT_EQ(run.Shown(row.command).enabled, row.states[state] == 'E');
        }
        // The arrow is the tool of a new picture; no tool is checked while none can be chosen.
        // Show nodes shows the polygon's flag.
        EXPECT_EQ(run.Shown(kCmdArrow).checked, items[state] >= 0);
        EXPECT_FALSE(run.Shown(kCmdShowNodes).checked);
    }
}

TEST(SulcarelCommands, ShowNodesTogglesThePolygonsFlagAndNormalSizeRestoresTheView) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(7), nullptr);
    EXPECT_TRUE(run.Shown(kCmdShowNodes).checkable);
    EXPECT_FALSE(run.Shown(kCmdShowNodes).checked);
    run.Command(kCmdShowNodes);
    EXPECT_TRUE(run.Doc().GetGraph().IsShowingNodes());
    EXPECT_TRUE(run.Shown(kCmdShowNodes).checked);
    run.Command(kCmdShowNodes);
    EXPECT_FALSE(run.Shown(kCmdShowNodes).checked);

    CProfileGraph& graph = run.Doc().GetGraph();
    graph.SetCurrentView(SProfileView{0.2, 0.1, 0.4, 0.3});
    run.Command(kCmdNormalSize);
    EXPECT_EQ(graph.GetCurrentView(), graph.GetFullView());
}

TEST(SulcarelCommands, HelpOpensTheProgramsTopicAndTheDocumentWindowItsOwn) {
    CEditorTestHome home;
    CRunningSulcarel run;
    run.Command(kCmdHelpTopics);
    run.Command(kCmdHelp);        // F1
    run.Command(kCmdContextHelp); // Shift+F1
    EXPECT_EQ(run.helpTopics,
              (std::vector<std::string>{"Sulcarel.html", "Sulcarel.html", "Sulcarel.html"}));
    run.helpTopics.clear();
    ASSERT_NE(run.New(0), nullptr);
    run.Command(kCmdHelpTopics);
    run.Command(kCmdHelp);
    EXPECT_EQ(run.helpTopics,
              (std::vector<std::string>{"Editing-an-Existing-Border-Profile-Document.html",
                                        "Editing-an-Existing-Border-Profile-Document.html"}));
    // The row dialogs ask with their own topics.
    ASSERT_NE(run.New(7), nullptr);
    run.helpTopics.clear();
    lvxtest::OnNextModal([](wxDialog* dialog) {
        auto* rows = dynamic_cast<CRowNumberDialog*>(dialog);
        ASSERT_NE(rows, nullptr);
        rows->ShowHelp();
        lvxtest::ClickButton(dialog, wxID_CANCEL);
    });
    run.Command(kCmdDeleteRow);
    EXPECT_EQ(run.helpTopics,
              (std::vector<std::string>{"Editing-an-Existing-Border-Profile-Document.html"}));
}

TEST(SulcarelCommands, CopyAndPasteARowThroughTheCellProtocol) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(0), nullptr); // a common trapezoid
    CListCtrlEx* list = run.List();
    // Nothing selected: the clipboard is left empty.
    SetClipboardText("before");
    Select(list, -1);
    run.Command(kCmdEditCopy);
    EXPECT_FALSE(GetClipboardText().has_value() && !GetClipboardText()->empty());

    Select(list, 2);
    run.Command(kCmdEditCopy);
    EXPECT_EQ(GetClipboardText().value_or(""), "0.25");

    // An angle pasted with its degree sign enters the number.
    SetClipboardText("60\xC2\xB0");
    Select(list, 0);
    run.Command(kCmdEditPaste);
    EXPECT_EQ(run.Rows().at(0).at(1), "60\xC2\xB0");
    EXPECT_NEAR(run.Doc().GetGraph().GetRecord().GetTrapezoid()->left, 60.0, 1e-12);
    EXPECT_TRUE(run.Active()->IsModified());

    // A polygon row takes x and y between a tab; a refused y leaves the row and the node.
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kPolygonFile)), nullptr);
    run.ForgetMessages();
    const Rows before = run.Rows();
    SetClipboardText("0.7\t300");
    Select(run.List(), 1);
    run.Command(kCmdEditPaste);
    EXPECT_EQ(run.Texts(),
              (std::vector<std::string>{"Warning!\nYou entered an inadmissible value."}));
    EXPECT_EQ(run.Rows(), before);
    EXPECT_NEAR(run.Doc().GetGraph().GetRecord().GetPolygon()->nodes.at(0).x, 0.3, 1e-12);
}

TEST(SulcarelCommands, TheRowDialogsInsertAndDeleteThroughTheDocument) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(6), nullptr); // the series of three terms
    std::string asked;
    AnswerRowDialog("0", &asked);
    run.Command(kCmdInsertRow);
    EXPECT_EQ(asked, "1");
    // Before the first term: a cosine of the next harmonic, 0.5.
    EXPECT_EQ(run.Rows().at(0), (std::vector<std::string>{"1", "C", "2", "0.500000"}));
    EXPECT_EQ(run.Rows().size(), 4u);
    EXPECT_EQ(run.Rows().at(3).at(0), "4");

    AnswerRowDialog("abc");
    run.Command(kCmdInsertRow);
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{"The incorrect row number entered."}));
    EXPECT_EQ(run.Rows().size(), 4u);

    // Cancel changes nothing.
    lvxtest::OnNextModal([](wxDialog* dialog) { lvxtest::ClickButton(dialog, wxID_CANCEL); });
    run.Command(kCmdDeleteRow);
    EXPECT_EQ(run.Rows().size(), 4u);
    EXPECT_FALSE(run.Frame()->GetDeleteDialog()->IsCancelled());

    // A polygon: row 3 is its second node.
    ASSERT_NE(run.Open(home.File("p.ggp", lvxtest::kPolygonFile)), nullptr);
    AnswerRowDialog("3", &asked);
    run.Command(kCmdDeleteRow);
    EXPECT_EQ(asked, "2");
    EXPECT_EQ(run.Rows(), (Rows{{"1", "0", "0"}, {"2", "0.6", "0.4"}, {"3", "2", "0"}}));
    EXPECT_EQ(run.Doc().GetGraph().GetRecord().GetPolygon()->NodeCount(), 1);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
}

TEST(SulcarelCommands, TheToolbarsAndBarsStandInTheirRowsAndTheToolsAreCheckButtons) {
    CEditorTestHome home;
    CRunningSulcarel run;
    wxAuiManager& panes = run.Frame()->GetPaneManager();
    wxAuiToolBar* main = run.Frame()->GetToolBar(CMainFrame::kMainBar);
    wxAuiToolBar* tools = run.Frame()->GetToolBar(CMainFrame::kToolsBar);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(tools, nullptr);
    // One row at the top in the order main toolbar, tools toolbar, subtype bar; the period bar
    // on the row below.
    EXPECT_EQ(panes.GetPane(main).dock_row, 0);
    EXPECT_EQ(panes.GetPane(tools).dock_row, 0);
    EXPECT_EQ(panes.GetPane(run.SubtypeBar()).dock_row, 0);
    EXPECT_EQ(panes.GetPane(run.PeriodBar()).dock_row, 1);
    EXPECT_LT(main->GetPosition().x, tools->GetPosition().x);
    EXPECT_LT(tools->GetPosition().x, run.SubtypeBar()->GetPosition().x);
    EXPECT_GT(run.PeriodBar()->GetPosition().y, main->GetPosition().y);
    EXPECT_EQ(main->GetToolCount(), 11u); // 8 buttons, 3 separators
    const CToolkitIdTable& ids = SulcarelIds();
    for (int command : {kCmdArrow, kCmdHand, kCmdScissors, kCmdZoom})
        EXPECT_EQ(tools->FindTool(ids.ToToolkit(command))->GetKind(), wxITEM_CHECK) << command;
    EXPECT_EQ(tools->FindTool(ids.ToToolkit(kCmdShowNodes))->GetKind(), wxITEM_NORMAL);
    EXPECT_EQ(FromWx(tools->FindTool(ids.ToToolkit(kCmdDeleteRow))->GetShortHelp()),
              "Delete point/harmonic");

    // View, Toolbar hides both toolbars and shows them again.
    EXPECT_TRUE(run.Shown(kCmdViewToolBar).checked);
    run.Command(kCmdViewToolBar);
    EXPECT_FALSE(panes.GetPane(main).IsShown());
    EXPECT_FALSE(panes.GetPane(tools).IsShown());
    EXPECT_FALSE(run.Shown(kCmdViewToolBar).checked);
    run.Command(kCmdViewToolBar);
    EXPECT_TRUE(panes.GetPane(tools).IsShown());
}

} // namespace

namespace {

TEST(SulcarelMenus, EveryEnabledItemWithoutAndWithADocumentDoesSomethingAPersonSees) {
    CEditorTestHome home;
    {
        CRunningSulcarel run;
        ASSERT_TRUE(run.started);
        lvxtest::ExpectEveryEnabledItemDoesSomething(run, {}, {}, {}, SulcarelIds());
    }
    CRunningSulcarel run({home.File("grating.ggp", lvxtest::kPolygonFile)});
    ASSERT_TRUE(run.started);
    // The picture's view besides what every editor shows.
    const auto picture = [&run] {
        std::ostringstream view;
        if (run.Active() != nullptr) {
            const SProfileView v = run.Doc().GetGraph().GetCurrentView();
            view << "view " << v.xMin << " " << v.yMin << " " << v.xMax << " " << v.yMax << "\n";
            if (CGraphWnd* graph = run.Active()->GetGraphWnd())
                view << "tool " << graph->GetPicture().GetMode() << "\n";
        }
        return view.str();
    };
    // A person selects a row before Copy and Paste, with a row of other numbers on the
    // clipboard, has zoomed in before Normal size and holds another tool than the one chosen.
    const auto prepare = [&run](int command) {
        SetClipboardText("0.5\t0.5");
        if (run.Active() == nullptr)
            return;
        Select(run.List(), 1);
        run.Doc().GetGraph().SetCurrentView(SProfileView{0.2, 0.1, 0.4, 0.3});
        if (CGraphWnd* graph = run.Active()->GetGraphWnd())
            graph->SelectTool(command == kCmdArrow ? 1 : 0);
    };
    // Closing the document would take its window's menus away in the middle of the walk; the
    // recent file is the open document itself, whose window is in front already.
    lvxtest::ExpectEveryEnabledItemDoesSomething(run, picture, prepare, {kCmdFileClose, 57616},
                                                 SulcarelIds());
}

} // namespace
