// The commands of Sulcarel's main window and when each is available, without the toolkit.
//
// Command ids are the program's own numbers (its menus, toolbars and accelerators carry them
// through the toolkit-id table of the window layer; the framework's standard ones are in
// editors/common/framework_commands.h). Every command works on the active document; the main
// window tells the rule below what it knows of it, and the rule answers whether a command is
// enabled and, for the picture's tools and the node switch, whether it is checked.
#pragma once

#include "editors/common/framework_commands.h"

// ---- the main window's own commands
inline constexpr int kCmdArrow = 32771;
inline constexpr int kCmdHand = 32772;
inline constexpr int kCmdScissors = 32773;
inline constexpr int kCmdShowNodes = 32774;
inline constexpr int kCmdNormalSize = 32777;
inline constexpr int kCmdDeleteRow = 32779;
inline constexpr int kCmdInsertRow = 32780;
inline constexpr int kCmdConvertToPolygon = 32781;
inline constexpr int kCmdExportExcel = 32783;
inline constexpr int kCmdExportCsv = 32784;
inline constexpr int kCmdZoom = 32787;
inline constexpr int kCmdConvertToTrig = 32788;
inline constexpr int kCmdImportCsv = 32790;
inline constexpr int kCmdImportExcel = 32791;
inline constexpr int kCmdRandomize = 32792;
inline constexpr int kCmdRandomizeCorrelation = 32793;
inline constexpr int kCmdConvertToSpline = 32797;

// The recent-file list holds this many files.
inline constexpr int kSulcarelRecentFiles = 4;

// Help topics: the program's, a document's window, the type chooser's, the period bar's.
inline constexpr const char* kSulcarelHelpTopic = "Sulcarel.html";
inline constexpr const char* kEditingProfileHelpTopic =
    "Editing-an-Existing-Border-Profile-Document.html";
inline constexpr const char* kNewProfileHelpTopic = "Creating-a-New-Border-Profile-Document.html";
inline constexpr const char* kPeriodBarHelpTopic = "BP-The-Global-Parameters-Toolbar.html";

// The picture's tool modes: 0 arrow, 1 and 2 the hand (2 while it drags), 3 to 6 the arrow's
// handles being dragged, 7 the scissors, 8 the zoom.
inline constexpr int kPictureArrow = 0;
inline constexpr int kPictureScissors = 7;
inline constexpr int kPictureZoom = 8;

// What the main window knows when it asks.
struct SSulcarelCommandContext {
    // The open-document count; 0 disables what needs a document.
    int openDocuments = 0;
    // The active document's profile type (the picture's, 0 … 4; 5 for none or no document),
    // whether its table view is set up, the picture's tool mode and its show-nodes flag.
    int type = 5;
    bool profileReady = false;
    int pictureMode = kPictureArrow;
    bool showNodes = false;
    // The keyboard focus is on the view that holds the active document's picture.
    bool pictureHasFocus = false;
};

// The rule sets the check mark when `checkable`: `checked` is it. False leaves the mark as it is
// (the scissors while the profile is not ready), or the command has none.
using SSulcarelCommandState = SEditorCommandState;

// The state of a command of the main window's table (the tools, View, Edit, the conversions
// and randomisations, the exports and imports, print and help); false for any other id, which
// the document framework and the application serve.
bool GetSulcarelCommandState(int commandId, const SSulcarelCommandContext& context,
                             SSulcarelCommandState& state);
