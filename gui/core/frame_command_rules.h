// The enabling and check rules of the main frame's commands, as one function of the frame's
// state: which commands the task state, the tab the project pane shows, the results tab's
// answers and the command-state map allow, and which carry a check mark.
//
// The frame fills the state at each update of a command (menus when they open, tool buttons at
// idle time, every command again the moment it comes, accelerators included) and applies the
// answer; a command the frame does not decide goes on to the next command target (the views,
// then the application), and is disabled when none of them handles it.
//
//   SFrameCommandState state;  state.tab = 2;  state.resultSelected = true;  ...
//   const SCommandUpdate update = GetFrameCommandUpdate(32810, state);
//   if (update.decided) { enable(update.enabled); if (update.check) check(*update.check); }
#pragma once

#include <functional>
#include <map>
#include <optional>

// What the results tab answers about the selected result (all false without a results tab).
struct SResultsTabAnswers {
    bool canAddGraph = false;
    bool canAddTable = false;
    bool canAddGraph3D = false;
    bool canRemoveGraph = false;
    bool canRemoveTable = false;
    bool canRemoveGraph3D = false;
    bool canLoadGraphs = false;
    bool canLoadGraphs3D = false;
    bool canLoadTables = false;
    bool canSaveGraphs = false;
    bool canSaveGraphs3D = false;
    bool canSaveTables = false;
    // The selected result's graphs or tables are modified.
    bool selectedResultModified = false;
};

struct SFrameCommandState {
    // The project pane's tab: 0 General, 1 Layers, 2 Results (-1: none).
    int tab = -1;
    // A solve task or a check task of this window is under way.
    bool solving = false;
    bool checking = false;
    // An item is selected in the results tree; the results tab has a result open.
    bool resultSelected = false;
    bool resultOpen = false;
    // Lumavex instances running on the machine (this one included; 0 when the table cannot
    // be read).
    int runningInstances = 0;
    // Set while Restore input runs the New command.
    bool restoringInput = false;
    // The right pane shows the text report view (view 10), whose report Select All selects.
    bool textReportShown = false;
    SResultsTabAnswers results;
    // For the results tree's commands: the results tab's IsCommandEnabled (empty: false).
    std::function<bool(int commandId)> resultsCommandEnabled;
    // The command-state map (absent entries read 0; null: every entry 0).
    const std::map<int, int>* commandStates = nullptr;
    // What the check marks follow.
    bool statusPaneShown = false;
    bool statusBarShown = false;
    bool headerOn = false;
    bool footerOn = false;
    bool indirectPainting = false;
    // The toolbars Main, Picture, Grating, Graphs & Tables, Calculations & Results shown.
    bool toolBarShown[5] = {false, false, false, false, false};
};

struct SCommandUpdate {
    // False: the frame leaves the command to the next command target.
    bool decided = false;
    bool enabled = false;
    // The check mark to show; absent: the command's check mark is left as it is (or it has
    // none).
    std::optional<bool> check;
};

// The rule of one command (a resource id) in that state.
SCommandUpdate GetFrameCommandUpdate(int commandId, const SFrameCommandState& state);

// The commands of the results tree's menus that the frame hands to the project pane: 32828 to
// 32914 but those with a row of their own.
bool IsForwardedResultsCommand(int commandId);
