// The enabling rule of Indexelle's main window: every command of its table, with no document,
// with a document without a table, with one whose graph has its switches and tools set, and
// printing only while the graph view has the focus.
#include "indexelle/indexelle_commands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Three rows whose n and k together run from 0.1 to 1.5, the value bounds that the tests hand to
// Create with these columns.
const double kWavelength[] = {400, 500, 600};
const double kN[] = {1.5, 1.4, 1.3};
const double kK[] = {0.1, 0.2, 0.3};

// One line of the expectation tables below; the three flags stand in the order enabled, checkable,
// checked.
struct SExpected {
    int id;
    bool enabled;
    bool checkable;
    bool checked;
};

// Asks the rule about each listed command and compares all three flags. Commands that are not
// listed go unchecked, so a test can name just the ones its context affects.
void ExpectStates(const SIndexelleCommandContext& context, const std::vector<SExpected>& expected,
                  const char* what) {
    for (const SExpected& e : expected) {
        SIndexelleCommandState state;
        state.enabled = !e.enabled; // the rule must set every field
        state.checkable = !e.checkable;
        state.checked = !e.checked;
        // False would mean that the rule does not know the command. The assertion then leaves this
        // helper but not the calling test, which goes on with its next group.
        ASSERT_TRUE(GetIndexelleCommandState(e.id, context, state)) << what << " " << e.id;
        EXPECT_EQ(state.enabled, e.enabled) << what << " " << e.id;
        EXPECT_EQ(state.checkable, e.checkable) << what << " " << e.id;
        EXPECT_EQ(state.checked, e.checked) << what << " " << e.id;
    }
}

// The number of open documents stays at its default here, while the graph, the table and the focus
// are all set as if a document were active. The toggles must stay checkable although they are
// disabled and unchecked.
TEST(IndexelleCommandRule, WithoutADocumentOnlyImportsAndHelpAreEnabledAndTheToolsReleased) {
    // The graph of a document that is gone must not show through.
    CBrokenLineGraph leftOver;
    // Create switches the aim tool on, and a new graph has its spline, legend and grid shown, so a
    // rule that still read this graph would give checked commands below.
    leftOver.Create(3, kWavelength, kN, kK, {400, 0.1, 600, 1.5});
    SIndexelleCommandContext context;
    context.graph = &leftOver;
    context.activeHasTable = true;
    context.graphViewHasFocus = true;
    ExpectStates(context,
                 {
                     {kCmdImportExcel, true, false, false},
                     {kCmdImportCsv, true, false, false},
                     {kCmdHelpTopics, true, false, false},
                     {kCmdContextHelp, true, false, false},
                     {kCmdExportExcel, false, false, false},
                     {kCmdExportCsv, false, false, false},
                     {kCmdEditCopy, false, false, false},
                     {kCmdEditPaste, false, false, false},
                     {kCmdInsertRow, false, false, false},
                     {kCmdDeleteRow, false, false, false},
                     {kCmdRefreshGraph, false, false, false},
                     {kCmdZoomOut, false, false, false},
                     {kCmdNormalSize, false, false, false},
                     {kCmdLogarithmicView, false, true, false},
                     {kCmdSpline, false, true, false},
                     {kCmdLegend, false, true, false},
                     {kCmdShowNodes, false, true, false},
                     {kCmdGrid, false, true, false},
                     {kCmdAim, false, true, false},
                     {kCmdZoomCursor, false, true, false},
                     {kCmdCenter, false, true, false},
                     {kCmdFilePrint, false, false, false},
                     {kCmdFilePrintPreview, false, false, false},
                 },
                 "no document");
}

// Three switches are turned away from their defaults and two are left alone, so the expected
// checks can come neither from constants nor from a new graph's state.
TEST(IndexelleCommandRule, WithADocumentTheChecksShowItsGraph) {
    CBrokenLineGraph graph;
    // Create has to come before SetToolMode, since a graph that was never created refuses a tool.
    // It selects the aim tool, which the centre tool then replaces, so kCmdAim is expected
    // unchecked.
    graph.Create(3, kWavelength, kN, kK, {400, 0.1, 600, 1.5});
    graph.Switches().logarithmic = false;
    graph.Switches().nodes = true;
    graph.Switches().grid = false;
    ASSERT_TRUE(graph.SetToolMode(kBrokenLineCentre));
    SIndexelleCommandContext context;
    context.openDocuments = 2;
    context.activeHasTable = true;
    context.graph = &graph;
    ExpectStates(context,
                 {
                     {kCmdImportCsv, true, false, false},
                     {kCmdExportExcel, true, false, false},
                     {kCmdExportCsv, true, false, false},
                     {kCmdEditCopy, true, false, false},
                     {kCmdEditPaste, true, false, false},
                     {kCmdInsertRow, true, false, false},
                     {kCmdDeleteRow, true, false, false},
                     {kCmdRefreshGraph, true, false, false},
                     {kCmdZoomOut, true, false, false},
                     {kCmdNormalSize, true, false, false},
                     {kCmdLogarithmicView, true, true, false},
                     {kCmdSpline, true, true, true},
                     {kCmdLegend, true, true, true},
                     {kCmdShowNodes, true, true, true},
                     {kCmdGrid, true, true, false},
                     {kCmdAim, true, true, false},
                     {kCmdZoomCursor, true, true, false},
                     {kCmdCenter, true, true, true},
                     // The table has the focus.
                     {kCmdFilePrint, false, false, false},
                     {kCmdFilePrintPreview, false, false, false},
                 },
                 "document, table focused");

    // The context is the same as above but for the focus, so the change from disabled to enabled
    // printing is due to that one field.
    context.graphViewHasFocus = true;
    ExpectStates(context,
                 {{kCmdFilePrint, true, false, false}, {kCmdFilePrintPreview, true, false, false}},
                 "graph focused");
    // The focus stays on the graph view; taking away the table alone disables printing again, so
    // both conditions are needed.
    context.activeHasTable = false;
    ExpectStates(
        context,
        {{kCmdFilePrint, false, false, false}, {kCmdFilePrintPreview, false, false, false}},
        "no table");
}

TEST(IndexelleCommandRule, ADocumentWithoutATableHasItsCommandsEnabledWithNoToolChecked) {
    // A new document: no table, its graph never created, so no tool.
    CBrokenLineGraph graph;
    // activeHasTable is not set here. Inserting a row stays enabled all the same, as an insert is
    // what begins the table of a new document.
    SIndexelleCommandContext context;
    context.openDocuments = 1;
    context.graph = &graph;
    ExpectStates(context,
                 {
                     {kCmdInsertRow, true, false, false},
                     {kCmdRefreshGraph, true, false, false},
                     {kCmdLogarithmicView, true, true, true}, // a new graph's switches
                     {kCmdShowNodes, true, true, false},
                     {kCmdAim, true, true, false},
                     {kCmdZoomCursor, true, true, false},
                     {kCmdCenter, true, true, false},
                 },
                 "no table");
    // And with no active document to read a graph from, nothing is checked.
    context.graph = nullptr;
    // A new graph has its spline switched on, so the unchecked spline here shows that a null graph
    // is taken as nothing checked. Both commands stay enabled because a document is still open.
    ExpectStates(context, {{kCmdSpline, true, true, false}, {kCmdAim, true, true, false}},
                 "no graph");
}

// A false answer means that the rule has no say about the command. A document is open, so the
// refusal cannot come from the lack of one.
TEST(IndexelleCommandRule, CommandsOutsideTheTableAreLeftToTheFramework) {
    SIndexelleCommandContext context;
    context.openDocuments = 1;
    // Cut and undo are in this list while copy and paste are not: the rule answers for those two,
    // as the tests above show.
    for (int id : {kCmdFileNew, kCmdFileOpen, kCmdFileClose, kCmdFileSave, kCmdFileSaveAs,
                   kCmdFilePrintSetup, kCmdFileMru1, kCmdEditCut, kCmdEditUndo, kCmdWindowSplit,
                   kCmdAppAbout, kCmdAppExit, kCmdHelp, kCmdNextPane, kCmdViewToolBar, 0, 32800}) {
        SIndexelleCommandState state;
        EXPECT_FALSE(GetIndexelleCommandState(id, context, state)) << id;
    }
}

} // namespace
