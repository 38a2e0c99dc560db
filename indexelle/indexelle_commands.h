// The commands of Indexelle's main window and when each is available, without the toolkit.
//
// Command ids are the program's own numbers (its menus, toolbars and accelerators carry them
// through the toolkit-id table of the window layer); the document framework's standard ones are
// both editors' (editors/common/framework_commands.h). Every command works on the active
// document; the main window tells the rule below what it knows of it, and the rule answers
// whether a command is enabled and, for the graph's switches and tools, whether it is checked.
#pragma once

#include "editors/common/framework_commands.h"
#include "indexelle/broken_line_graph.h"

// ---- the main window's own commands
inline constexpr int kCmdLogarithmicView = 32773;
inline constexpr int kCmdZoomCursor = 32774;
inline constexpr int kCmdSpline = 32776;
inline constexpr int kCmdZoomOut = 32777;
inline constexpr int kCmdNormalSize = 32778;
inline constexpr int kCmdCenter = 32779;
inline constexpr int kCmdAim = 32780;
inline constexpr int kCmdLegend = 32782;
inline constexpr int kCmdDeleteRow = 32783;
inline constexpr int kCmdInsertRow = 32784;
inline constexpr int kCmdShowNodes = 32785;
inline constexpr int kCmdExportExcel = 32786;
inline constexpr int kCmdImportExcel = 32787;
inline constexpr int kCmdExportCsv = 32790;
inline constexpr int kCmdImportCsv = 32791;
inline constexpr int kCmdRefreshGraph = 32793;
inline constexpr int kCmdGrid = 32799;

// The recent-file list holds this many files.
inline constexpr int kIndexelleRecentFiles = 4;

// Help topics: the program's, and the one of a document's window and the delete dialog.
inline constexpr const char* kIndexelleHelpTopic = "Indexelle.html";
inline constexpr const char* kEditingHelpTopic = "Editing-an-Existing-RIL.html";

// What the main window knows when it asks.
struct SIndexelleCommandContext {
    // Documents that exist (the open-document count); 0 disables what needs one.
    int openDocuments = 0;
    // The active document has a table (its table source is not empty).
    bool activeHasTable = false;
    // The window with the focus is the active document's graph view.
    bool graphViewHasFocus = false;
    // The active document's graph (null: no active document to read it from).
    const CBrokenLineGraph* graph = nullptr;
};

// A switch or a tool is checkable: `checked` is its mark.
using SIndexelleCommandState = SEditorCommandState;

// The state of a command of the main window's table (the imports, exports, Edit, View and
// Tools commands, print and help); false for any other id, which the document framework and
// the application serve.
bool GetIndexelleCommandState(int commandId, const SIndexelleCommandContext& context,
                              SIndexelleCommandState& state);
