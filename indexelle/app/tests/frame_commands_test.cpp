// The main window's commands through its windows: their enabling with and without a document
// as the menus and the buttons show it, the row commands asking through their dialogs, the
// graph's switches and tools, printing only from the graph, the help topics, the bars and
// their prompts, the keys, and files dropped on the window.
#include "common/ui/clipboard_text.h"
#include "common/ui/wx_text.h"
#include "editors/common/ui/row_dialogs.h"
#include "editors/common/ui/tests/editor_menus_walk.h"
#include "indexelle/app/ri_graph_view.h"
#include "indexelle/app/tests/indexelle_test_support.h"
#include "indexelle/indexelle_commands.h"

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <sstream>

namespace {

using lvxtest::CRunningIndexelle;
using lvxtest::IndexelleHome;
using Rows = std::vector<std::vector<std::string>>;
using namespace std::chrono_literals;

// Rows of wavelength, Re and Im. A .ri file keeps Re as written, so the tests can compare the
// cells with these very numbers.
constexpr const char* kTwoRows = "500 1.5 0.01\n600 1.4 0.02\n";
constexpr const char* kIncorrect = "The incorrect row number entered.";
constexpr const char* kWarning = "Warning!\nYou delete the point from the table.";

wxAuiToolBar* GraphBar(CRunningIndexelle& run) {
    return run.Frame()->GetToolBar(CMainFrame::kGraphBar);
}
// Reads the toggle of the button itself, while run.Shown gives the state of the command. The
// button follows the command at idle time, so call LetBarsUpdate first.
bool Pressed(CRunningIndexelle& run, int command) {
    return GraphBar(run)->GetToolToggled(IndexelleIds().ToToolkit(command));
}
bool ButtonEnabled(wxAuiToolBar* bar, int command) {
    return bar->GetToolEnabled(IndexelleIds().ToToolkit(command));
}
// The toolbars take their states from the commands when the program is idle.
void LetBarsUpdate() {
    // The idle pass runs the update handlers; the pumping after it handles the events they leave
    // behind.
    wxTheApp->ProcessIdle();
    lvxtest::Pump(60ms);
}

// Answers the next row dialog with `text` (OK), after noting what it showed.
void AnswerRowDialog(int editId, const std::string& text, std::string* shown = nullptr,
                     const char* screenshot = nullptr) {
    // The script has to be queued before the command is sent, since a modal dialog keeps
    // run.Command from returning until a button is clicked. It runs after this function has
    // returned, so it captures by value: the text is copied, but shown is a bare pointer whose
    // string must outlive the dialog.
    lvxtest::OnNextModal([=](wxDialog* d) {
        auto* edit = lvxtest::FindChild<wxTextCtrl>(d, editId);
        ASSERT_NE(edit, nullptr);
        // Taken before SetValue replaces it, so the caller gets the text the dialog proposed.
        if (shown != nullptr)
            *shown = FromWx(edit->GetValue());
        if (screenshot != nullptr)
            lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), screenshot);
        edit->SetValue(ToWx(text));
        lvxtest::ClickButton(d, wxID_OK);
    });
}
void CancelRowDialog() {
    lvxtest::OnNextModal([](wxDialog* d) { lvxtest::ClickButton(d, wxID_CANCEL); });
}

void PressF1(wxWindow* window) {
    // A character hook event climbs from the window to its parents, so F1 sent to the table's list
    // can be answered by a window around it.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_F1;
    key.SetEventObject(window);
    window->HandleWindowEvent(key);
}

// The toolkit may deliver the focus some time after SetFocus, so this waits up to two seconds and
// returns false when the focus has not come by then.
bool FocusOn(wxWindow* window) {
    window->SetFocus();
    return lvxtest::PumpUntil([&] { return wxWindow::FindFocus() == window; }, 2s);
}

TEST(IndexelleCommands, WithoutADocumentOnlyHelpAndTheFileCommandsAreEnabled) {
    IndexelleHome home;
    CRunningIndexelle run;
    // A command and whether it is expected to be enabled while no document is open.
    struct SCase {
        int id;
        bool enabled;
    } cases[] = {
        {kCmdImportExcel, true}, {kCmdImportCsv, true},         {kCmdHelpTopics, true},
        {kCmdContextHelp, true}, {kCmdFileNew, true},           {kCmdFileOpen, true},
        {kCmdAppAbout, true},    {kCmdExportExcel, false},      {kCmdExportCsv, false},
        {kCmdEditCopy, false},   {kCmdEditPaste, false},        {kCmdInsertRow, false},
        {kCmdDeleteRow, false},  {kCmdRefreshGraph, false},     {kCmdZoomOut, false},
        {kCmdNormalSize, false}, {kCmdLogarithmicView, false},  {kCmdSpline, false},
        {kCmdLegend, false},     {kCmdShowNodes, false},        {kCmdGrid, false},
        {kCmdAim, false},        {kCmdZoomCursor, false},       {kCmdCenter, false},
        {kCmdFilePrint, false},  {kCmdFilePrintPreview, false},
    };
    // The buttons checked below are brought up to date at idle time; without this they could still
    // show their initial states.
    LetBarsUpdate();
    for (const SCase& c : cases)
        EXPECT_EQ(run.Shown(c.id).enabled, c.enabled) << c.id;
    // The buttons show the same; the switches and tools are released.
    for (int id : {kCmdLogarithmicView, kCmdSpline, kCmdLegend, kCmdGrid, kCmdShowNodes, kCmdAim,
                   kCmdZoomCursor, kCmdCenter}) {
        EXPECT_FALSE(Pressed(run, id)) << id;
        EXPECT_FALSE(ButtonEnabled(GraphBar(run), id)) << id;
    }
    EXPECT_FALSE(ButtonEnabled(run.Frame()->GetToolBar(CMainFrame::kMainBar), kCmdEditCopy));
    EXPECT_TRUE(ButtonEnabled(run.Frame()->GetToolBar(CMainFrame::kMainBar), kCmdFileOpen));
    // A disabled command sent anyway (an accelerator) does nothing.
    EXPECT_TRUE(run.Command(kCmdInsertRow));
    // Command returns true for a disabled command too, so its result proves nothing. What counts
    // is that no document appeared and that no dialog was asked for, as none is scripted.
    EXPECT_EQ(run.DocumentCount(), 0);
}

TEST(IndexelleCommands, WithADocumentTheCommandsAreEnabledAndTheButtonsShowItsGraph) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("glass.ri", kTwoRows)});
    LetBarsUpdate();
    for (int id : {kCmdEditCopy, kCmdEditPaste, kCmdInsertRow, kCmdDeleteRow, kCmdRefreshGraph,
                   kCmdZoomOut, kCmdNormalSize})
        EXPECT_TRUE(run.Shown(id).enabled) << id;
    for (int id : {kCmdEditCopy, kCmdEditPaste, kCmdFileSave})
        EXPECT_TRUE(ButtonEnabled(run.Frame()->GetToolBar(CMainFrame::kMainBar), id)) << id;
    for (int id : {kCmdInsertRow, kCmdDeleteRow, kCmdRefreshGraph, kCmdZoomOut, kCmdNormalSize})
        EXPECT_TRUE(ButtonEnabled(GraphBar(run), id)) << id;
    // A new graph: logarithmic, spline, legend and grid on, nodes off, the aiming cursor.
    struct SCase {
        int id;
        bool checked;
    } cases[] = {{kCmdLogarithmicView, true}, {kCmdSpline, true},
                 {kCmdLegend, true},          {kCmdGrid, true},
                 {kCmdShowNodes, false},      {kCmdAim, true},
                 {kCmdZoomCursor, false},     {kCmdCenter, false}};
    for (const SCase& c : cases) {
        // Two sources are compared with the same expectation: the state the command reports and
        // the button's own toggle. A switch that works but is not carried over to its button fails
        // on the last check.
        const SIndexelleCommandState state = run.Shown(c.id);
        EXPECT_TRUE(state.enabled && state.checkable) << c.id;
        EXPECT_EQ(state.checked, c.checked) << c.id;
        EXPECT_EQ(Pressed(run, c.id), c.checked) << c.id;
    }
    // The document's window gone, the buttons are released again.
    ASSERT_TRUE(run.Command(kCmdFileClose));
    ASSERT_EQ(run.DocumentCount(), 0);
    // The release of the buttons is also left to the idle update, so the check must wait for it
    // after the window has closed.
    LetBarsUpdate();
    EXPECT_FALSE(Pressed(run, kCmdAim));
    EXPECT_FALSE(Pressed(run, kCmdGrid));
    EXPECT_FALSE(run.Shown(kCmdEditCopy).enabled);
}

TEST(IndexelleCommands, TheSwitchesAndToolsSteerTheActiveDocumentsGraph) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("glass.ri", kTwoRows)});
    // The graph belongs to the document's core, so this reference holds while the document stays
    // open; the commands below change this same object.
    CBrokenLineGraph& graph = run.Active()->Core().GetGraph();
    struct SCase {
        int id;
        // A pointer to the member that the command flips, so that one loop can serve all five
        // switches.
        bool SBrokenLineSwitches::*member;
    } switches[] = {{kCmdLogarithmicView, &SBrokenLineSwitches::logarithmic},
                    {kCmdSpline, &SBrokenLineSwitches::spline},
                    {kCmdLegend, &SBrokenLineSwitches::legend},
                    {kCmdShowNodes, &SBrokenLineSwitches::nodes},
                    {kCmdGrid, &SBrokenLineSwitches::grid}};
    for (const SCase& c : switches) {
        // A copy taken before the command. Comparing the whole structure afterwards shows that the
        // other four switches stayed as they were. The rounds build on one another, each starting
        // from what the last one left.
        const SBrokenLineSwitches before = graph.Switches();
        ASSERT_TRUE(run.Command(c.id));
        SBrokenLineSwitches expected = before;
        // For a new graph the logarithmic switch goes from on to off, while the nodes switch goes
        // from off to on.
        expected.*c.member = !(before.*c.member);
        EXPECT_EQ(graph.Switches(), expected) << c.id;
        LetBarsUpdate();
        EXPECT_EQ(run.Shown(c.id).checked, expected.*c.member) << c.id;
        EXPECT_EQ(Pressed(run, c.id), expected.*c.member) << c.id;
    }
    // One tool at a time, the check mark with it.
    for (const auto& [id, tool] :
         {std::pair{kCmdZoomCursor, kBrokenLineZoom}, std::pair{kCmdCenter, kBrokenLineCentre},
          std::pair{kCmdAim, kBrokenLineAim}}) {
        // A new graph already has the aiming tool, so Aim comes last in the list; put first, its
        // command would change nothing and the check would pass even if it did no work.
        ASSERT_TRUE(run.Command(id));
        EXPECT_EQ(graph.GetToolMode(), tool) << id;
        LetBarsUpdate();
        for (int other : {kCmdAim, kCmdZoomCursor, kCmdCenter}) {
            EXPECT_EQ(run.Shown(other).checked, other == id) << id << " " << other;
            EXPECT_EQ(Pressed(run, other), other == id) << id << " " << other;
        }
    }
    // Zoom out from a zoomed range; Normal size back to the table's full range.
    const SRIRange full{500, 0.01, 600, 1.5};
    // The range is given as x0, y0, x1, y1. Re and Im share the vertical axis: 0.01 is the
    // smallest Im and 1.5 the largest Re of the two rows, while 500 and 600 are the outer
    // wavelengths.
    ASSERT_EQ(graph.GetFullRange(), full);
    // Zooming out doubles the range about its centre. The wavelengths 540 to 560 have the centre
    // 550 and become 530 to 570; 1.42 to 1.46 has the centre 1.44 and becomes 1.40 to 1.48. The
    // checks allow for rounding in the last digits.
    graph.SetCurrentRange({540, 1.42, 560, 1.46});
    ASSERT_TRUE(run.Command(kCmdZoomOut));
    EXPECT_DOUBLE_EQ(graph.GetCurrentRange().x0, 530);
    EXPECT_DOUBLE_EQ(graph.GetCurrentRange().x1, 570);
    EXPECT_DOUBLE_EQ(graph.GetCurrentRange().y0, 1.4);
    EXPECT_DOUBLE_EQ(graph.GetCurrentRange().y1, 1.48);
    ASSERT_TRUE(run.Command(kCmdNormalSize));
    EXPECT_EQ(graph.GetCurrentRange(), full);
}

TEST(IndexelleCommands, WithoutATableTheGraphCommandsDoNothing) {
    IndexelleHome home;
    CRunningIndexelle run;
    ASSERT_TRUE(run.Command(kCmdFileNew));
    // The graph object exists from the start of the document, even though there is no table to
    // fill it yet.
    CBrokenLineGraph& graph = run.Active()->Core().GetGraph();
    const SBrokenLineSwitches before = graph.Switches();
    for (int id : {kCmdLogarithmicView, kCmdSpline, kCmdLegend, kCmdShowNodes, kCmdGrid,
                   kCmdZoomCursor, kCmdCenter, kCmdZoomOut, kCmdNormalSize}) {
        // The commands are enabled by the open document, not by its table, so they can be chosen
        // here and have to cope with the missing table themselves.
        EXPECT_TRUE(run.Shown(id).enabled) << id;
        ASSERT_TRUE(run.Command(id));
    }
    EXPECT_EQ(graph.Switches(), before);
    // The zoom and centre commands were both sent above, yet no tool was taken up; a tool comes
    // with the graph that the first row creates.
    EXPECT_EQ(graph.GetToolMode(), kBrokenLineNoTool);
    EXPECT_TRUE(run.messages.shown.empty());
}

TEST(IndexelleCommands, InsertAndDeleteAskForTheRowNumberThroughTheirDialogs) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("glass.ri", kTwoRows)});
    // The ids of the edit fields inside the two dialogs, by which the scripts find the field to
    // type into.
    const int insertId = run.Frame()->GetInsertDialog()->GetEditId();
    const int deleteId = run.Frame()->GetDeleteDialog()->GetEditId();
    EXPECT_EQ(insertId, 1002);
    EXPECT_EQ(deleteId, 1001);

    // In a table the insert dialog asks with "1"; 0 puts a row before the first.
    std::string shown;
    AnswerRowDialog(insertId, "0", &shown, "indexelle_insert_row");
    ASSERT_TRUE(run.Command(kCmdInsertRow));
    EXPECT_EQ(shown, "1");
    // A row put before the first takes the first row's Re and Im and a wavelength 0.001 below it:
    // 500 - 0.001 = 499.999. This keeps the wavelengths rising, which the library files require.
    EXPECT_EQ(run.Rows(), (Rows{{"1", "499.999", "1.5", "0.01"},
                                {"2", "500", "1.5", "0.01"},
                                {"3", "600", "1.4", "0.02"}}));
    EXPECT_TRUE(run.Active()->IsModified());
    // After the last row; between two rows the means.
    AnswerRowDialog(insertId, "3", &shown);
    // A number n inserts after row n. Row 3 is the last one here, so the new row copies its Re and
    // Im and lies 0.001 above it, at 600.001.
    ASSERT_TRUE(run.Command(kCmdInsertRow));
    // The dialog asks with "1" again although "0" was typed the last time: in an existing table
    // the proposal is set anew for each insert.
    EXPECT_EQ(shown, "1");
    AnswerRowDialog(insertId, "2");
    // Row 2 is 500 and row 3 is 600, so the new row gets the means: wavelength 550, Re (1.5 + 1.4)
    // / 2 = 1.45 and Im (0.01 + 0.02) / 2 = 0.015.
    ASSERT_TRUE(run.Command(kCmdInsertRow));
    EXPECT_EQ(run.Rows(), (Rows{{"1", "499.999", "1.5", "0.01"},
                                {"2", "500", "1.5", "0.01"},
                                {"3", "550", "1.45", "0.015"},
                                {"4", "600", "1.4", "0.02"},
                                {"5", "600.001", "1.4", "0.02"}}));
    // No number, or none of a row: refused with a message.
    for (const char* text : {"abc", "6", "-1", ""}) {
        // The table has five rows, so 0 to 5 are accepted and both 6 and -1 lie just outside. The
        // messages add up from command to command, hence the clearing in every round.
        run.ForgetMessages();
        AnswerRowDialog(insertId, text);
        ASSERT_TRUE(run.Command(kCmdInsertRow));
        EXPECT_EQ(run.Texts(), (std::vector<std::string>{kIncorrect})) << text;
        EXPECT_EQ(run.Rows().size(), 5u) << text;
    }
    // Cancel changes nothing and leaves the dialog ready for the next OK.
    run.ForgetMessages();
    CancelRowDialog();
    ASSERT_TRUE(run.Command(kCmdInsertRow));
    EXPECT_EQ(run.Rows().size(), 5u);
    // The command has to clear the flag after a cancelled dialog, or the next OK could be taken
    // for a cancel.
    EXPECT_FALSE(run.Frame()->GetInsertDialog()->IsCancelled());

    // Delete asks with an empty text first; the warning comes before the row goes.
    AnswerRowDialog(deleteId, "3", &shown, "indexelle_delete_row");
    ASSERT_TRUE(run.Command(kCmdDeleteRow));
    EXPECT_EQ(shown, "");
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{kWarning}));
    // The row of 550 is gone and the rows after it are renumbered, so 600 moves from number 4 to
    // number 3.
    EXPECT_EQ(run.Rows(), (Rows{{"1", "499.999", "1.5", "0.01"},
                                {"2", "500", "1.5", "0.01"},
                                {"3", "600", "1.4", "0.02"},
                                {"4", "600.001", "1.4", "0.02"}}));
    // Zero is a valid answer for inserting, where it means before the first row, but names no row
    // to delete. With four rows left, 5 is the first number past the end.
    for (const char* text : {"0", "5", "x"}) {
        run.ForgetMessages();
        AnswerRowDialog(deleteId, text, &shown);
        ASSERT_TRUE(run.Command(kCmdDeleteRow));
        EXPECT_EQ(run.Texts(), (std::vector<std::string>{kIncorrect})) << text;
        EXPECT_EQ(run.Rows().size(), 4u) << text;
    }
    // The last round typed "x", but its dialog opened with the "5" of the round before. An entry
    // is kept even when it was refused, unlike in the insert dialog.
    EXPECT_EQ(shown, "5") << "each showing starts with the last entry";
    run.ForgetMessages();
    CancelRowDialog();
    ASSERT_TRUE(run.Command(kCmdDeleteRow));
    // Cancel ends the command before the warning, so not even that message is expected.
    EXPECT_TRUE(run.messages.shown.empty());
    EXPECT_EQ(run.Rows().size(), 4u);
    // A script left over would mean that one of the dialogs expected above did not open.
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
}

TEST(IndexelleCommands, AFullTableSaysSoWithoutAskingForARow) {
    std::string rows;
    // The wavelengths run from 400 to 2398 in steps of 1. They have to rise from row to row, as a
    // file that is out of order is refused with a message and its window closes.
    for (int w = 400; w < 400 + CIndexelleDoc::kMaxTableRows; ++w)
        rows += std::to_string(w) + " 1.5 0\n";
    IndexelleHome home;
    CRunningIndexelle run({home.File("full.ri", rows)});
    ASSERT_EQ(run.Rows().size(), 1999u);
    run.ForgetMessages();
    // No dialog is scripted: one shown would fail the test.
    ASSERT_TRUE(run.Command(kCmdInsertRow));
    // The limit is checked before the dialog opens; otherwise a person would type a row number
    // only to have it refused.
    EXPECT_EQ(run.Texts(),
              (std::vector<std::string>{"Amount of points can't be greater than 1999."}));
    EXPECT_EQ(run.Rows().size(), 1999u);
    EXPECT_FALSE(run.Active()->IsModified());
}

TEST(IndexelleCommands, ANewDocumentBeginsItsTableAtTheFirstInsertAndLosesItWithItsLastRow) {
    IndexelleHome home;
    CRunningIndexelle run;
    ASSERT_TRUE(run.Command(kCmdFileNew));
    const int insertId = run.Frame()->GetInsertDialog()->GetEditId();
    CIndexelleDoc& doc = run.Active()->Core();
    // The graph object is there but holds no graph until the first row arrives.
    EXPECT_FALSE(doc.GetGraph().IsCreated());
    // Delete has nothing to ask for (an unscripted dialog would fail the test).
    ASSERT_TRUE(run.Command(kCmdDeleteRow));

    // The insert dialog of a new document asks with "0"; a text that is no number begins the
    // table as 0 does.
    for (const char* text : {"0", "abc"}) {
        // Adds the typed text to the report of a failure, which would otherwise not tell the two
        // rounds apart.
        SCOPED_TRACE(text);
        std::string shown;
        AnswerRowDialog(insertId, text, &shown);
        ASSERT_TRUE(run.Command(kCmdInsertRow));
        EXPECT_EQ(shown, "0");
        // The first row of a new table has fixed values: wavelength 100, Re 1 and Im 0.
        EXPECT_EQ(run.Rows(), (Rows{{"1", "100", "1", "0"}}));
        EXPECT_TRUE(doc.HasTable());
        EXPECT_TRUE(doc.GetGraph().IsCreated());
        EXPECT_EQ(doc.GetGraph().GetPointCount(), 1);
        EXPECT_TRUE(run.Active()->IsModified());
        LetBarsUpdate();
        // Creating the graph also chooses the aiming tool, where a document without a table has
        // none.
        EXPECT_TRUE(Pressed(run, kCmdAim));
        ASSERT_NE(run.Active()->GetGraphView(), nullptr);
        EXPECT_FALSE(run.Active()->GetGraphView()->GetChildren().empty()) << "its graph window";

        // Deleting the only row discards the table and its graph.
        run.ForgetMessages();
        AnswerRowDialog(run.Frame()->GetDeleteDialog()->GetEditId(), "1");
        ASSERT_TRUE(run.Command(kCmdDeleteRow));
        EXPECT_EQ(run.Texts(), (std::vector<std::string>{kWarning}));
        // With the last row the table itself goes, not just its contents: the document reports no
        // table, the graph is no longer created and the view loses its graph window.
        EXPECT_TRUE(run.Rows().empty());
        EXPECT_FALSE(doc.HasTable());
        EXPECT_FALSE(doc.GetGraph().IsCreated());
        EXPECT_TRUE(run.Active()->GetGraphView()->GetChildren().empty());
        // The program puts "0" there when a document is created. This document is not new in the
        // second round, so the test does it by hand.
        run.Frame()->GetInsertDialog()->SetNumberText("0"); // as a new document asks
    }
    // A number other than 0 begins nothing.
    run.ForgetMessages();
    // While there is no table, 0 is the one number that starts it. A text such as "abc" passes as
    // 0, as the loop above shows, but 2 is read as a number and refused.
    AnswerRowDialog(insertId, "2");
    ASSERT_TRUE(run.Command(kCmdInsertRow));
    EXPECT_EQ(run.Texts(), (std::vector<std::string>{kIncorrect}));
    EXPECT_FALSE(doc.HasTable());

    // Each new document asks with "0" again, after an existing table's "1".
    run.Frame()->GetInsertDialog()->SetNumberText("7");
    // The "7" set just before is neither of the program's own proposals, so a "0" found afterwards
    // must have come from creating the document.
    ASSERT_TRUE(run.Command(kCmdFileNew));
    EXPECT_EQ(run.Frame()->GetInsertDialog()->GetNumberText(), "0");
    EXPECT_EQ(run.Frame()->GetOpenDocumentCount(), 2);
}

TEST(IndexelleCommands, ImportsAreAlwaysEnabledAndPrintingNeedsTheGraphsFocus) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("glass.ri", kTwoRows)});
    // Printing depends on which pane has the focus, so the table gets it explicitly before the
    // first checks.
    ASSERT_TRUE(FocusOn(run.List()));
    for (int id : {kCmdFilePrint, kCmdFilePrintPreview})
        EXPECT_FALSE(run.Shown(id).enabled) << id;
    for (int id : {kCmdExportExcel, kCmdExportCsv, kCmdImportExcel, kCmdImportCsv})
        EXPECT_TRUE(run.Shown(id).enabled) << id;
    // Next pane (F6) moves the focus into the graph, where printing starts.
    ASSERT_TRUE(run.Command(kCmdNextPane));
    // The focus may rest on the view or on the graph window that covers it; HasFocusWithin accepts
    // both, which a comparison with one window would not.
    ASSERT_TRUE(
        lvxtest::PumpUntil([&] { return run.Active()->GetGraphView()->HasFocusWithin(); }, 2s));
    LetBarsUpdate();
    for (int id : {kCmdFilePrint, kCmdFilePrintPreview, kCmdExportCsv, kCmdImportCsv})
        EXPECT_TRUE(run.Shown(id).enabled) << id;
    EXPECT_TRUE(ButtonEnabled(run.Frame()->GetToolBar(CMainFrame::kMainBar), kCmdFilePrint));
    ASSERT_TRUE(run.Command(kCmdPreviousPane));
    ASSERT_TRUE(
        lvxtest::PumpUntil([&] { return !run.Active()->GetGraphView()->HasFocusWithin(); }, 2s));
}

TEST(IndexelleCommands, HelpOpensTheProgramsTopicAndInADocumentsWindowTheEditingTopic) {
    IndexelleHome home;
    CRunningIndexelle run;
    // Three ways lead to help: the topics command, the context help command and the F1 key. All
    // three are expected to open the same topic, which run.helpTopics records in order.
    ASSERT_TRUE(run.Command(kCmdHelpTopics));
    ASSERT_TRUE(run.Command(kCmdContextHelp));
    PressF1(run.Frame());
    EXPECT_EQ(run.helpTopics,
              (std::vector<std::string>{"Indexelle.html", "Indexelle.html", "Indexelle.html"}));

    run.helpTopics.clear();
    run.Open(home.File("glass.ri", kTwoRows));
    // The topic depends on the document's window, so the focus is put inside it before help is
    // asked for.
    ASSERT_TRUE(FocusOn(run.List()));
    ASSERT_TRUE(run.Command(kCmdHelpTopics));
    ASSERT_TRUE(run.Command(kCmdContextHelp));
    PressF1(run.List());
    EXPECT_EQ(run.helpTopics, (std::vector<std::string>{"Editing-an-Existing-RIL.html",
                                                        "Editing-an-Existing-RIL.html",
                                                        "Editing-an-Existing-RIL.html"}));

    // The row dialogs open their own topics.
    run.helpTopics.clear();
    for (CRowNumberDialog* dialog : std::initializer_list<CRowNumberDialog*>{
             run.Frame()->GetInsertDialog(), run.Frame()->GetDeleteDialog()}) {
        lvxtest::OnNextModal([](wxDialog* d) {
            PressF1(d);
            lvxtest::ClickButton(d, wxID_CANCEL);
        });
        // Shown directly rather than through its command, so that nothing but the dialog can
        // answer F1.
        dialog->ShowModal();
        // Cancel sets the flag, and here no command runs afterwards to clear it.
        dialog->SetCancelled(false);
    }
    // The insert dialog leads to the topic about creating a library, the delete dialog to the one
    // about editing.
    EXPECT_EQ(run.helpTopics, (std::vector<std::string>{"Creating-a-New-RIL.html",
                                                        "Editing-an-Existing-RIL.html"}));
}

TEST(IndexelleCommands, TheBarsShowTheirPromptsAndTheViewMenuHidesThem) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("glass.ri", kTwoRows)});
    CMainFrame* frame = run.Frame();
    wxAuiToolBar* main = frame->GetToolBar(CMainFrame::kMainBar);
    const int copy = IndexelleIds().ToToolkit(kCmdEditCopy);
    // The short help is the button's tooltip; the long help is the prompt for the status bar.
    EXPECT_EQ(FromWx(main->GetToolShortHelp(copy)), "Copy");
    EXPECT_EQ(FromWx(main->GetToolLongHelp(copy)), "Copy the selection to the Clipboard");
    const int refresh = IndexelleIds().ToToolkit(kCmdRefreshGraph);
    EXPECT_EQ(FromWx(GraphBar(run)->GetToolShortHelp(refresh)), "Refresh graph");
    EXPECT_EQ(FromWx(GraphBar(run)->GetToolShortHelp(IndexelleIds().ToToolkit(kCmdGrid))), "Grid");

    // A highlighted entry of the document window's menus puts its prompt into the first
    // pane; the menu closed, the pane is empty again.
    CChildFrame* child = frame->GetActiveChildFrame();
    // Sent to the document window, not to the main frame, because that window's menu bar is the
    // one showing while a document is open. The prompt still has to arrive in the main frame's
    // status bar.
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, IndexelleIds().ToToolkit(kCmdInsertRow));
    highlight.SetEventObject(child);
    child->GetEventHandler()->ProcessEvent(highlight);
    EXPECT_EQ(FromWx(frame->GetStatusBar()->GetStatusText(CMainFrame::kMessagePane)),
              "Insert a row in the table");
    // The closing event names the menu it belongs to; entry 1 of this bar is the Edit menu.
    wxMenuEvent closed(wxEVT_MENU_CLOSE, wxID_ANY, child->GetMenuBar()->GetMenu(1));
    closed.SetEventObject(child);
    child->GetEventHandler()->ProcessEvent(closed);
    // (The toolkit puts back an empty text as a lone NUL character, which shows nothing.)
    EXPECT_STREQ(FromWx(frame->GetStatusBar()->GetStatusText(CMainFrame::kMessagePane)).c_str(),
                 "");

    // "Toolbar" hides and shows the main toolbar only; "Status Bar" the status bar.
    ASSERT_TRUE(run.Shown(kCmdViewToolBar).checked);
    ASSERT_TRUE(run.Command(kCmdViewToolBar));
    EXPECT_FALSE(frame->GetPaneManager().GetPane(main).IsShown());
    EXPECT_TRUE(frame->GetPaneManager().GetPane(GraphBar(run)).IsShown());
    EXPECT_FALSE(run.Shown(kCmdViewToolBar).checked);
    ASSERT_TRUE(run.Command(kCmdViewToolBar));
    EXPECT_TRUE(frame->GetPaneManager().GetPane(main).IsShown());
    ASSERT_TRUE(run.Command(kCmdViewStatusBar));
    EXPECT_FALSE(frame->GetStatusBar()->IsShown());
    EXPECT_FALSE(run.Shown(kCmdViewStatusBar).checked);
    ASSERT_TRUE(run.Command(kCmdViewStatusBar));
    EXPECT_TRUE(frame->GetStatusBar()->IsShown());

    // The graph's context menu.
    std::vector<std::string> labels;
    // Separators are left out because they carry no label. GetItemLabelText drops the mnemonic
    // marks and the key names, so plain words remain to compare.
    for (wxMenuItem* item : frame->GetContextMenu()->GetMenuItems())
        if (!item->IsSeparator())
            labels.push_back(FromWx(item->GetItemLabelText()));
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Aim", "Center", "Zoom graph cursor", "Logarithmic view",
                                        "Spline approximation", "Legend", "Show nodes",
                                        "Normal size", "Zoom out", "Print", "Print preview"}));
}

TEST(IndexelleCommands, TheKeysReachTheirCommands) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("glass.ri", kTwoRows)});
    // This table holds the keys that the menu items do not show; the Ctrl combinations of the
    // menus are checked further down through the items themselves.
    const wxAcceleratorTable* keys = run.Frame()->GetAcceleratorTable();
    ASSERT_TRUE(keys != nullptr && keys->IsOk());
    struct SCase {
        int modifiers;
        int keyCode;
        int command; // 0: no command
    } cases[] = {
        {wxMOD_CONTROL, WXK_INSERT, kCmdEditCopy},
        {wxMOD_SHIFT, WXK_INSERT, kCmdEditPaste},
        {wxMOD_SHIFT, WXK_F1, kCmdContextHelp},
        {wxMOD_NONE, WXK_F6, kCmdNextPane},
        {wxMOD_SHIFT, WXK_F6, kCmdPreviousPane},
        {wxMOD_CONTROL, 'X', 0},
        {wxMOD_SHIFT, WXK_DELETE, 0},
        {wxMOD_CONTROL, 'Z', 0},
        {wxMOD_NONE, WXK_F1, 0},
        {wxMOD_NONE, WXK_INSERT, 0},
    };
    for (const SCase& c : cases) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.keyCode;
        key.m_controlDown = (c.modifiers & wxMOD_CONTROL) != 0;
        key.m_shiftDown = (c.modifiers & wxMOD_SHIFT) != 0;
        // GetCommand returns -1 when no entry fits. Plain F1 is expected to give -1 as well, since
        // it is handled as a key event and not as an accelerator.
        EXPECT_EQ(keys->GetCommand(key), c.command != 0 ? IndexelleIds().ToToolkit(c.command) : -1)
            << c.keyCode << " " << c.modifiers;
    }
    // The menus show the Ctrl combinations of New, Open, Save, Print, Copy and Paste.
    wxMenuBar* bar = run.Frame()->GetActiveChildFrame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    for (const auto& [command, letter] :
         {std::pair{kCmdFileNew, 'N'}, std::pair{kCmdFileOpen, 'O'}, std::pair{kCmdFileSave, 'S'},
          std::pair{kCmdFilePrint, 'P'}, std::pair{kCmdEditCopy, 'C'},
          std::pair{kCmdEditPaste, 'V'}}) {
        wxMenuItem* item = bar->FindItem(IndexelleIds().ToToolkit(command));
        ASSERT_NE(item, nullptr) << command;
        // GetAccel returns a new object that the caller has to delete, hence the unique_ptr.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        ASSERT_NE(accel, nullptr) << command;
        EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL) << command;
        EXPECT_EQ(accel->GetKeyCode(), letter) << command;
    }
}

TEST(IndexelleCommands, FilesDroppedOnTheWindowOpen) {
    IndexelleHome home;
    CRunningIndexelle run;
    // The event owns its names.
    auto* files = new wxString[2]{ToWx(home.File("a.ri", kTwoRows)),
                                  ToWx(home.File("b.ari", "500 0.2 0.01\n"))};
    // The event deletes the names with delete[], so they must come from new[] and must not be
    // freed here.
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 2, files);
    drop.SetEventObject(run.Frame());
    run.Frame()->GetEventHandler()->ProcessEvent(drop);
    lvxtest::Pump(50ms);
    EXPECT_EQ(run.DocumentCount(), 2);
    EXPECT_EQ(run.Frame()->GetOpenDocumentCount(), 2);
    // The files open in the order they were dropped, so the last one is in front.
    EXPECT_EQ(run.Active()->GetTitle(), "b.ari");
    // An .ari file stores 1 - n in place of n, so the 0.2 written there shows as 1 - 0.2 = 0.8.
    EXPECT_EQ(run.Rows().at(0), (std::vector<std::string>{"1", "500", "0.8", "0.01"}));
    EXPECT_TRUE(run.messages.shown.empty());
}

} // namespace

namespace {

TEST(IndexelleMenus, EveryEnabledItemWithoutAndWithADocumentDoesSomethingAPersonSees) {
    IndexelleHome home;
    {
        // The inner block ends this program before the second one starts, so that two do not run
        // at once.
        CRunningIndexelle run;
        ASSERT_TRUE(run.started);
        lvxtest::ExpectEveryEnabledItemDoesSomething(run, {}, {}, {}, IndexelleIds());
    }
    CRunningIndexelle run({home.File("glass.ri", kTwoRows)});
    ASSERT_TRUE(run.started);
    // The graph besides what every editor shows: its points, its range and its tool.
    const auto graph = [&run] {
        // For the file as read the text begins with the points 500/1.5/0.01 and 600/1.4/0.02,
        // followed by the range 500 0.01 600 1.5 and the tool.
        std::ostringstream text;
        if (run.Active() == nullptr)
            return text.str();
        const CBrokenLineGraph& g = run.Active()->Core().GetGraph();
        text << "points";
        for (int i = 0; i < g.GetPointCount(); ++i)
            text << " " << g.GetWavelengths()[i] << "/" << g.GetN()[i] << "/" << g.GetK()[i];
        const SRIRange& r = g.GetCurrentRange();
        text << "\nrange " << r.x0 << " " << r.y0 << " " << r.x1 << " " << r.y1 << "\ntool "
             << g.GetToolMode() << "\n";
        return text.str();
    };
    // What a person does before choosing an item: a row selected, a row of other numbers on
    // the clipboard, the graph zoomed in, a cell edited and not yet in the graph, another tool.
    const auto prepare = [&run](int command) {
        // The row differs from both rows of the file, so that pasting it over one of them is bound
        // to change the table.
        SetClipboardText("550\t1.45\t0.015");
        if (run.Active() == nullptr)
            return;
        CIndexelleDoc& core = run.Active()->Core();
        CListCtrlEx* list = run.List();
        // Selects the second row and deselects the others. The last argument is the mask of the
        // states to change, which is why 0 clears both of them.
        for (long r = 0; r < list->GetItemCount(); ++r)
            list->SetItemState(r, r == 1 ? wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED : 0,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        SRIRange zoomed = core.GetGraph().GetFullRange();
        // Halves the wavelengths shown, from 500 to 600 down to 500 to 550. At the full range,
        // Normal size would have nothing to do.
        zoomed.x1 = (zoomed.x0 + zoomed.x1) / 2;
        core.GetGraph().SetCurrentRange(zoomed);
        // The tool set here must differ from the one the command chooses. Aim therefore starts
        // from the centring tool, and the other commands start from Aim.
        core.GetGraph().SetToolMode(command == kCmdAim ? kBrokenLineCentre : kBrokenLineAim);
        if (command == kCmdRefreshGraph) {
            // 520 still lies below the second row's 600, so the table stays in order and the
            // refresh has a valid change to bring into the graph.
            const std::string text = "520";
            core.EndCellEdit(0, 1, &text);
        }
    };
    // Closing the document would take its window's menus away in the middle of the walk; the
    // recent file is the open document itself, whose window is in front already.
    lvxtest::ExpectEveryEnabledItemDoesSomething(run, graph, prepare, {kCmdFileClose, 57616},
                                                 IndexelleIds());
}

} // namespace
