/*
 * Answers from a snapshot of the main window's state whether a command is enabled and checked. Ids
 * are grouped by what they need: nothing, an open document, or for printing also a table and the
 * focus on the graph view. Marks are read from the graph in the context on each call, so no state
 * is kept here.
 */
#include "indexelle/indexelle_commands.h"

namespace {

// A display switch of the active document's graph.
bool SwitchOf(int commandId, const SBrokenLineSwitches& switches) {
    switch (commandId) {
    case kCmdLogarithmicView:
        return switches.logarithmic;
    case kCmdSpline:
        return switches.spline;
    case kCmdLegend:
        return switches.legend;
    case kCmdShowNodes:
        return switches.nodes;
    // Any id without a case lands here, so a new switch added only to the caller's group would
    // show the grid's mark.
    default: // kCmdGrid
        return switches.grid;
    }
}

int ToolOf(int commandId) {
    switch (commandId) {
    case kCmdAim:
        return kBrokenLineAim;
    case kCmdZoomCursor:
        return kBrokenLineZoom;
    default: // kCmdCenter
        return kBrokenLineCentre;
    }
}

} // namespace

bool GetIndexelleCommandState(int commandId, const SIndexelleCommandContext& context,
                              SIndexelleCommandState& state) {
    // Clears what an earlier call left, so a refused id also leaves the default state.
    state = SIndexelleCommandState();
    const bool open = context.openDocuments != 0;
    switch (commandId) {
    case kCmdImportExcel:
    case kCmdImportCsv:
    case kCmdHelpTopics:
    case kCmdContextHelp:
        state.enabled = true;
        return true;
    case kCmdExportExcel:
    case kCmdExportCsv:
    case kCmdEditCopy:
    case kCmdEditPaste:
    case kCmdInsertRow:
    case kCmdDeleteRow:
    case kCmdRefreshGraph:
    case kCmdZoomOut:
    case kCmdNormalSize:
        state.enabled = open;
        return true;
    case kCmdLogarithmicView:
    case kCmdSpline:
    case kCmdLegend:
    case kCmdShowNodes:
    case kCmdGrid:
        // Without a document the switches are off and their buttons released.
        state.enabled = open;
        state.checkable = true;
        state.checked =
            open && context.graph != nullptr && SwitchOf(commandId, context.graph->Switches());
        return true;
    case kCmdAim:
    case kCmdZoomCursor:
    case kCmdCenter:
        state.enabled = open;
        state.checkable = true;
        // Before Create the tool mode is -1, which ToolOf never returns, so no tool is marked; in
        // mode 2 only kCmdZoomCursor is.
        state.checked =
            open && context.graph != nullptr && context.graph->GetToolMode() == ToolOf(commandId);
        return true;
    case kCmdFilePrint:
    case kCmdFilePrintPreview:
        // The graph prints, and only the graph view shows which document's graph that is.
        state.enabled = open && context.activeHasTable && context.graphViewHasFocus;
        return true;
    default:
        return false;
    }
}
